#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "platform/foundation/PrivateFolder.h"

class QJsonObject;
class QLocalServer;
class QLocalSocket;

// How the outside world reaches the running application: a push notice that arrives and an
// address the application is opened with. The running application listens on a local socket in a
// folder that is the user's alone; a second start of the program with a message hands it over and
// ends.
//
// The socket's folder is what makes a peer trustworthy: nobody but the user can make a socket in
// it, so whatever answers there is the user's own instance. A socket in a folder that other users
// can reach (the shared temporary folder) is neither listened on nor talked to: another user could
// have taken the name first and would then receive the user's pushes and payment results. Nor is
// one whose folder is a link, which another user can plant in the temporary folder and turn
// elsewhere at any moment: the folder is held open (PrivateFolder) from its check until the socket
// is made or reached, so what is checked is what is used.
//
// A private folder may still hold what another user put in it while it was open to others (the
// runtime folder in the temporary folder is tightened when found open): a socket that is not the
// user's own, or a link, is neither talked to nor removed. And each side asks the kernel who is
// at the other end of a connection (LocalSocketPeer): the application takes no message from
// another user's process, and a sender hands nothing to a server another user made listen.
//
// Each message is one line of compact JSON, {"push": {...payload...}} or {"openURL": "..."};
// the application answers "ok" once it has taken the message, or "refused".
class ApplicationEvents : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationEvents(QObject* parent = nullptr);
    ~ApplicationEvents() override;

    // "mirelo-events"; MIRELO_APP_EVENTS_NAME overrides it (tests, several instances).
    static QString defaultServerName();
    // Where the socket of `name` lives: a bare name in the user's runtime folder, a full path as
    // it is. The runtime folder is XDG_RUNTIME_DIR (as Qt finds it), else a folder of the user's
    // own in the temporary folder, made 0700. Empty when there is no runtime folder.
    static QString socketPath(const QString& name);
    // True when the folder of `socketPath` is a folder itself, not a link, belongs to the user and
    // no one else may enter it.
    static bool isPrivateLocation(const QString& socketPath);

    enum class Listen {
        Listening,       // the channel is open
        InstanceRunning, // the user's running instance holds the name
        NotPrivate,      // the socket's folder is not the user's alone, or another user's socket holds the name
        Failed,          // the socket could not be made (a path too long, a folder not writable)
    };
    // Starts listening under `name`. A name left behind by an instance that ended without closing
    // is taken over.
    Listen listen(const QString& name = defaultServerName());
    bool isListening() const;
    // The path of the socket listened on; empty when not listening.
    QString serverName() const;
    void close();

    enum class Delivery {
        Taken,      // the running instance has the message
        NoInstance, // nobody listens under the name
        NotPrivate, // the socket's folder is not the user's alone, or another user's socket or
                    // process is there: nothing is sent
        Refused,    // the instance did not take it, or did not answer in time
    };
    // Hands a message to the instance listening under `name` and waits, at most `timeoutMs`,
    // for its answer. Nothing is sent to a socket outside a private folder. Blocks: for a
    // process that only sends.
    static Delivery sendPush(const QVariantMap& payload, const QString& name = defaultServerName(), int timeoutMs = 3000);
    static Delivery sendOpenURL(const QUrl& url, const QString& name = defaultServerName(), int timeoutMs = 3000);

    // A push payload written as a JSON object; nothing for any other text.
    static std::optional<QVariantMap> payloadFromText(const QString& text);

    // What one message line asks for: a push (its payload), an address to open, or neither, when
    // the line is refused.
    struct Message
    {
        std::optional<QVariantMap> push;
        std::optional<QUrl> url;
    };
    static Message messageFromLine(const QByteArray& line);

    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;

Q_SIGNALS:
    void pushReceived(const QVariantMap& payload);
    void urlOpened(const QUrl& url);

private:
    static Delivery send(const QJsonObject& message, const QString& name, int timeoutMs);
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    // The socket's folder, held while the socket is listened on: closing removes the socket
    // through it.
    PrivateFolder m_folder;
    QString m_socketPath;
};
