// The demo server's log lines: one per request, never with parameters (they carry session
// tokens, passwords and the upload token). Tests turn the info lines off by the category.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDemoServer)
