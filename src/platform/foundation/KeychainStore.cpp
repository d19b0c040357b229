#include "platform/foundation/KeychainStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString itemKey(const QString& service, const QString& account) { return service + QLatin1Char('\n') + account; }

QJsonObject readItems()
{
    QFile file(KeychainStore::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A damaged file reads as empty: the items are made again rather than the launch failing.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeItems(const QJsonObject& items)
{
    const QString path = KeychainStore::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace

QString KeychainStore::filePath() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/keychain.json"); }

std::optional<QString> KeychainStore::passwordForService(const QString& service, const QString& account)
{
    const QJsonValue value = readItems().value(itemKey(service, account));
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
    if (!items.contains(itemKey(service, account)))
        return false;
    items.remove(itemKey(service, account));
    return writeItems(items);
}
