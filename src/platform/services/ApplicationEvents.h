#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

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
// have taken the name first and would then receive the user's pushes and payment results.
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
    // True when the folder of `socketPath` belongs to the user and no one else may enter it.
    static bool isPrivateLocation(const QString& socketPath);

    enum class Listen {
        Listening,       // the channel is open
        InstanceRunning, // the user's running instance holds the name
        NotPrivate,      // the socket's folder is not the user's alone: nothing listens there
        Failed,          // the socket could not be made (a path too long, a folder not writable)
    };
    // Starts listening under `name`. A name left behind by an instance that ended without closing
    // is taken over.
    Listen listen(const QString& name = defaultServerName());
    bool isListening() const;
    QString serverName() const;
    void close();

    // Hands a message to the instance listening under `name` and waits, at most `timeoutMs`,
    // for its answer: true once it has taken the message. Nothing is sent to a socket outside a
    // private folder. Blocks: for a process that only sends.
    static bool sendPush(const QVariantMap& payload, const QString& name = defaultServerName(), int timeoutMs = 3000);
    static bool sendOpenURL(const QUrl& url, const QString& name = defaultServerName(), int timeoutMs = 3000);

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
    static bool send(const QJsonObject& message, const QString& name, int timeoutMs);
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};
