#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// The user's small persistent settings: one file in the application's data folder, readable by
// the user alone. Writes reach the file when the settings are flushed by Qt or by synchronize().
class UserDefaults
{
public:
    static UserDefaults& standard();

    QVariant objectForKey(const QString& key) const;
    // The text under `key`, or a null text when the key is missing.
    QString stringForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    bool contains(const QString& key) const;

    void setObject(const QVariant& value, const QString& key);
    void setString(const QString& value, const QString& key);
    void setBool(bool value, const QString& key);
    void removeObject(const QString& key);

    void synchronize();

    QString filePath() const;

    // Forgets the in-memory state and reads the file again, as a new launch of the program would.
    static void reloadForTesting();
    // Removes every key (tests start from a first launch).
    void clearForTesting();

    ~UserDefaults();

private:
    UserDefaults();
    void restrictFilePermissions();

    std::unique_ptr<QSettings> m_settings;
};
