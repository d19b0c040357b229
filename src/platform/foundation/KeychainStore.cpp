/*
 * Keeps each secret as one text member of a JSON object in a single file, keyed by service and
 * account. Every call reads the whole file afresh, and every change writes the whole object back,
 * so nothing is held between calls.
 */
#include "platform/foundation/KeychainStore.h"

#include "platform/foundation/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Service "mail" with account "ann" gives the key "mail\nann".
QString itemKey(const QString& service, const QString& account) { return service + QLatin1Char('\n') + account; }

QJsonObject readItems()
{
    QFile file(KeychainStore::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One left open to others by an earlier run is closed to them at the first look.
    PrivateFiles::restrictFile(file);
    // A damaged file reads as empty: the items are made again rather than the launch failing.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeItems(const QJsonObject& items)
{
    const QString path = KeychainStore::filePath();
    PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file is closed to others before any secret is written into it.
    PrivateFiles::restrictFile(file);
    file.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
    // The real file is replaced only here, and a failed write leaves the earlier one as it was.
    return file.commit();
}

} // namespace

QString KeychainStore::filePath() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/keychain.json"); }

std::optional<QString> KeychainStore::passwordForService(const QString& service, const QString& account)
{
    const QJsonValue value = readItems().value(itemKey(service, account));
    // A missing key and a member that is no text both answer nothing.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool KeychainStore::setPassword(const QString& password, const QString& service, const QString& account)
{
    QJsonObject items = readItems();
    items.insert(itemKey(service, account), password);
    return writeItems(items);
}

bool KeychainStore::deletePassword(const QString& service, const QString& account)
{
    QJsonObject items = readItems();
    // An absent item writes nothing and answers false.
    if (!items.contains(itemKey(service, account)))
        return false;
    items.remove(itemKey(service, account));
    return writeItems(items);
}
