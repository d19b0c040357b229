#pragma once

#include <QString>
#include <optional>

// One secret text per service and account, kept across launches in a file of the application's
// data folder that only its owner can read or write.
class KeychainStore
{
public:
    static std::optional<QString> passwordForService(const QString& service, const QString& account);
    static bool setPassword(const QString& password, const QString& service, const QString& account);
    static bool deletePassword(const QString& service, const QString& account);

    static QString filePath();
};
