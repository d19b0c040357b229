#include "platform/services/ApplicationEvents.h"

#include "platform/foundation/LocalSocketPeer.h"
#include "platform/foundation/PrivateFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {
const QString kPushKey = QStringLiteral("push");
const QString kOpenURLKey = QStringLiteral("openURL");
} // namespace

ApplicationEvents::ApplicationEvents(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Only the user who runs the application may hand it notices.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ApplicationEvents::accept);
}

ApplicationEvents::~ApplicationEvents() { close(); }

QString ApplicationEvents::defaultServerName()
{
    const QString configured = qEnvironmentVariable("MIRELO_APP_EVENTS_NAME").trimmed();
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("mirelo-events");
}

QString ApplicationEvents::socketPath(const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    QString folder;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    } else {
        // Qt would make a folder of the same kind, warning at every call that the variable is
        // missing, as it is in many containers and services.
        folder = QDir::tempPath() + QStringLiteral("/mirelo-runtime-%1").arg(::geteuid());
        PrivateFiles::makeFolder(folder);
    }
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + QLatin1Char('/') + name);
}

bool ApplicationEvents::isPrivateLocation(const QString& socketPath)
{
    return !socketPath.isEmpty() && PrivateFolder::open(QFileInfo(socketPath).absolutePath()).isValid();
}

ApplicationEvents::Listen ApplicationEvents::listen(const QString& name)
{
    close();
    const QString path = socketPath(name);
    PrivateFolder folder = path.isEmpty() ? PrivateFolder() : PrivateFolder::open(QFileInfo(path).absolutePath());
    if (!folder.isValid()) {
        qWarning().noquote() << "application events: not listening on" << path << "- its folder is not the user's alone";
        return Listen::NotPrivate;
    }
    // Anything but a socket of the user's own under the name (another user's socket, a link, a
    // file) is neither talked to nor removed.
    const QString fileName = QFileInfo(path).fileName();
    if (folder.entry(fileName) == PrivateFolder::Entry::Other) {
        qWarning().noquote() << "application events: not listening on" << path << "- what is there is not a socket of the user's own";
        return Listen::NotPrivate;
    }
    // The socket is made and reached through the folder checked, whatever its path leads to now.
    const QString held = folder.filePath(fileName);
    // Asked before listening: a private socket is put in place over any file of the same name,
    // so listening itself would take the name away from a running instance.
    QLocalSocket probe;
    probe.connectToServer(held);
    if (probe.waitForConnected(300)) {
        const bool usersOwn = LocalSocketPeer::isUsersOwn(probe.socketDescriptor());
        probe.abort();
        if (!usersOwn) {
            qWarning().noquote() << "application events: not listening on" << path << "- another user answers there";
            return Listen::NotPrivate;
        }
        return Listen::InstanceRunning;
    }
    // Nobody answers: the name is free, or left behind by an instance that ended without closing.
    QLocalServer::removeServer(held);
    if (!m_server->listen(held)) {
        qWarning().noquote() << "application events: cannot listen on" << path << ":" << m_server->errorString();
        return Listen::Failed;
    }
    m_folder = std::move(folder);
    m_socketPath = path;
    return Listen::Listening;
}

bool ApplicationEvents::isListening() const { return m_server->isListening(); }

QString ApplicationEvents::serverName() const { return m_server->isListening() ? m_socketPath : QString(); }

void ApplicationEvents::close()
{
    // The socket goes while its folder is still held: its name leads through the folder.
    if (m_server->isListening())
        m_server->close();
    m_folder = PrivateFolder();
    m_socketPath.clear();
}

void ApplicationEvents::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Only the user's own processes may hand the application a notice, whoever could reach
        // the socket's file.
        if (!LocalSocketPeer::isUsersOwn(socket->socketDescriptor())) {
            qWarning() << "application events: a connection from another user is refused";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A sender that never finishes its line must not hold the socket for ever.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        read(socket);
    }
}

void ApplicationEvents::read(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            qWarning() << "application events: a message longer than" << kMaxMessageBytes << "bytes is refused";
            socket->abort();
        }
        return;
    }
    const auto [push, url] = messageFromLine(socket->readLine(kMaxMessageBytes + 1));
    // Answer first: what the message sets off (an alert, a screen) must not keep the sender waiting.
    socket->write(push || url ? "ok\n" : "refused\n");
    socket->flush();
    socket->disconnectFromServer();
    if (push)
        Q_EMIT pushReceived(*push);
    else if (url)
        Q_EMIT urlOpened(*url);
    else
        qWarning() << "application events: a message of no known kind is refused";
}

ApplicationEvents::Message ApplicationEvents::messageFromLine(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject message = document.object();
    if (message.value(kPushKey).isObject())
        return { message.value(kPushKey).toObject().toVariantMap(), std::nullopt };
    if (const QUrl opened(message.value(kOpenURLKey).toString()); opened.isValid() && !opened.isEmpty())
        return { std::nullopt, opened };
    return {};
}

std::optional<QVariantMap> ApplicationEvents::payloadFromText(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

ApplicationEvents::Delivery ApplicationEvents::sendPush(const QVariantMap& payload, const QString& name, int timeoutMs)
{
    return send({ { kPushKey, QJsonObject::fromVariantMap(payload) } }, name, timeoutMs);
}

ApplicationEvents::Delivery ApplicationEvents::sendOpenURL(const QUrl& url, const QString& name, int timeoutMs)
{
    return send({ { kOpenURLKey, url.toString(QUrl::FullyEncoded) } }, name, timeoutMs);
}

ApplicationEvents::Delivery ApplicationEvents::send(const QJsonObject& message, const QString& name, int timeoutMs)
{
    const QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
    if (line.size() > kMaxMessageBytes)
        return Delivery::Refused;
    const QString path = socketPath(name);
    const PrivateFolder folder = path.isEmpty() ? PrivateFolder() : PrivateFolder::open(QFileInfo(path).absolutePath());
    if (!folder.isValid()) {
        qWarning().noquote() << "application events: nothing handed to" << path << "- its folder is not the user's alone";
        return Delivery::NotPrivate;
    }
    const QString fileName = QFileInfo(path).fileName();
    switch (folder.entry(fileName)) {
    case PrivateFolder::Entry::None:
        return Delivery::NoInstance;
    case PrivateFolder::Entry::Other:
        qWarning().noquote() << "application events: nothing handed to" << path << "- what is there is not a socket of the user's own";
        return Delivery::NotPrivate;
    case PrivateFolder::Entry::UsersSocket:
        break;
    }
    QLocalSocket socket;
    socket.connectToServer(folder.filePath(fileName));
    if (!socket.waitForConnected(timeoutMs))
        return Delivery::NoInstance;
    // Told before anything is sent: the server's user is the one who made it listen, whoever
    // owns the socket's file now.
    if (!LocalSocketPeer::isUsersOwn(socket.socketDescriptor())) {
        socket.abort();
        qWarning().noquote() << "application events: nothing handed to" << path << "- another user answers there";
        return Delivery::NotPrivate;
    }
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs))
        return Delivery::Refused;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return Delivery::Refused;
    }
    return socket.readLine().trimmed() == "ok" ? Delivery::Taken : Delivery::Refused;
}
