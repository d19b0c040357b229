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
// address the application is opened with. The running application listens on a local socket
// named per user; a second start of the program with a message hands it over and ends.
//
// Each message is one line of compact JSON, {"push": {...payload...}} or {"openURL": "..."};
// the application answers "ok" once it has taken the message, or "refused".
class ApplicationEvents : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationEvents(QObject* parent = nullptr);
    ~ApplicationEvents() override;

    // "mirelo-events-<user id>"; MIRELO_APP_EVENTS_NAME overrides it (tests, several instances).
    static QString defaultServerName();

    // Starts listening under `name`. False when a running instance holds the name already; a
    // name left behind by an instance that ended without closing is taken over.
    bool listen(const QString& name = defaultServerName());
    bool isListening() const;
    QString serverName() const;
    void close();

    // Hands a message to the instance listening under `name` and waits, at most `timeoutMs`,
    // for its answer: true once it has taken the message. Blocks: for a process that only sends.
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
