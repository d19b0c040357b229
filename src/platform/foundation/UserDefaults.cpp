/*
 * Keeps one settings object, made on first use and held in a function-local static slot, that
 * reads and writes an INI file in the application's data folder. The constructor makes the folder
 * and the file before QSettings opens it. Reads and writes go straight to QSettings. synchronize()
 * and the destructor flush to disk and then narrow the file's permissions. reloadForTesting()
 * destroys the instance, so the next standard() builds a new one that reads the file again.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/PrivateFiles.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
// The slot lives outside standard() so that reloadForTesting() can empty it.
std::unique_ptr<UserDefaults>& instanceSlot()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}
} // namespace

UserDefaults& UserDefaults::standard()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new UserDefaults);
    return *slot;
}

UserDefaults::UserDefaults()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    PrivateFiles::makeFolder(folder);
    const QString path = folder + QStringLiteral("/defaults.ini");
    // Made empty and private (or tightened) before the first write: the saving of the settings
    // replaces the file with one that keeps the permissions of the file it replaces.
    PrivateFiles::makeFile(path);
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

UserDefaults::~UserDefaults()
{
    // Flushed before the object goes, so a reset by reloadForTesting() leaves every write on disk
    // for the next instance to read.
    m_settings->sync();
    restrictFilePermissions();
}

QVariant UserDefaults::objectForKey(const QString& key) const { return m_settings->value(key); }

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    return value.isValid() ? value.toString() : QString();
}

bool UserDefaults::boolForKey(const QString& key) const { return m_settings->value(key).toBool(); }

bool UserDefaults::contains(const QString& key) const { return m_settings->contains(key); }

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    // An invalid value is taken as a request to drop the key, not stored.
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    m_settings->setValue(key, value);
}

void UserDefaults::setString(const QString& value, const QString& key) { m_settings->setValue(key, value); }

void UserDefaults::setBool(bool value, const QString& key) { m_settings->setValue(key, value); }

void UserDefaults::removeObject(const QString& key) { m_settings->remove(key); }

void UserDefaults::synchronize()
{
    m_settings->sync();
    restrictFilePermissions();
}

QString UserDefaults::filePath() const { return m_settings->fileName(); }

// Destroying the instance runs its destructor, which syncs and restricts the file before the next
// standard() reads it.
void UserDefaults::reloadForTesting() { instanceSlot().reset(); }

void UserDefaults::clearForTesting()
{
    m_settings->clear();
    // The sync writes the emptied file at once, so a reload right after finds no keys.
    m_settings->sync();
}

void UserDefaults::restrictFilePermissions()
{
    // The file holds the session token: only its owner may read it.
    PrivateFiles::restrictFile(m_settings->fileName());
}
