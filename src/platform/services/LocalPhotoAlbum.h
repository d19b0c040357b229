#pragma once

#include "platform/services/PhotoAlbum.h"

// The album on this machine is a folder: MIRELO_ALBUM_DIR, or "Mirelo" in the user's pictures
// folder. Each picture is written there as a PNG under a name of its own making (the time and a
// random part), never one taken from the picture's address, and never over an existing file.
// Tests script the user's refusal of the album; a folder that cannot be made or written is a
// failure. Writes to the service log ("album").
class LocalPhotoAlbum : public PhotoAlbum
{
    Q_OBJECT
public:
    explicit LocalPhotoAlbum(QObject* parent = nullptr);

    void saveImage(const QImage& image, Completion completion) override;

    // The folder pictures go to.
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }
    static QString defaultFolder();

    // The user refuses the album to the application (as the phone's privacy setting would).
    bool refusesAccess() const { return m_refusesAccess; }
    void setRefusesAccess(bool refuses) { m_refusesAccess = refuses; }

    // The file the last successful save wrote, for tests and the log.
    QString lastSavedPath() const { return m_lastSavedPath; }

    static constexpr const char* kRefusedError = "the album is not open to the application";
    static constexpr const char* kWriteError = "the picture could not be written";

private:
    // The error, or empty with the file written.
    QString write(const QImage& image);

    QString m_folder;
    QString m_lastSavedPath;
    bool m_refusesAccess = false;
};
