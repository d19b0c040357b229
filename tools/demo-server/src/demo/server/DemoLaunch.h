// The server's start-up from its command line: the options read, a warning on stderr when it is
// bound beyond this machine, the kept accounts forgotten when --fresh asks, the content loaded,
// the port taken, the codes shown and the demo video begun.
// main() runs the event loop over what this starts.
#pragma once

#include "demo/server/DemoServer.h"

#include <QString>
#include <QStringList>

#include <memory>

class DemoLaunch
{
public:
    DemoLaunch() = delete;

    struct Started
    {
        std::unique_ptr<DemoServer> server; // none when the server could not start
        int exitCode = 0;                   // what the program ends with then
    };

    // `arguments` as the program got them, its name first; `stateFile` is where the accounts are
    // kept across runs (the program passes DemoOptions::defaultStateFile()). Asking for help, or
    // an option the server does not know, ends the program as a command-line tool does.
    static Started start(const QStringList& arguments, const QString& stateFile);
};
