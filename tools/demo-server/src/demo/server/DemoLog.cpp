/*
 * Declares the storage for the logging category that the server's log lines are written under.
 */
#include "demo/server/DemoLog.h"

Q_LOGGING_CATEGORY(lcDemoServer, "mirelo.demo")
