#pragma once

#include <QtGlobal>

#include <functional>

class QNetworkReply;

// Holds a reply that is read only once it has finished to a number of body bytes. The length the
// headers announce is checked as soon as they arrive, before any of the body, and the bytes held
// unread on every arrival: a server that announces too much, streams without end or trickles is
// given up at the first arrival that passes the limit, so what is held never passes it by more
// than that one arrival. Qt's progress signal alone comes at most every tenth of a second, by
// which time megabytes more may have come in.
class ReplySizeLimit
{
public:
    // From the reply's own signals, when the limit is passed: `passed` runs, then the reply is
    // aborted (its owner sees it finish with OperationCanceledError). A body that came in one piece
    // has nothing left to stop; `passed` still runs, so the owner can refuse it all the same.
    static void apply(QNetworkReply* reply, qint64 maxBytes, std::function<void()> passed);
};
