#pragma once

#include <QFileDevice>
#include <QString>

// The application's own folders and files are the user's alone: folders 0700, files 0600, made so
// whatever the umask, and tightened when the application opens ones an earlier run (or another
// program) left more open. Folders above those the application makes (the home, the user's data
// folder) are not its own and stay as they are. A link where one of the application's folders or
// files should be is not the application's either: its mode, and that of what it leads to, is
// never changed, and the call answers false. What is private already is only looked at (one
// lstat): stores that open their file for every operation pay for a change of mode only when one
// is due, the first time for a path, after another program loosened it or after it was made anew.
class PrivateFiles
{
public:
    PrivateFiles() = delete;

    static constexpr QFileDevice::Permissions kFolderPermissions{ QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner };
    static constexpr QFileDevice::Permissions kFilePermissions{ QFileDevice::ReadOwner | QFileDevice::WriteOwner };

    // Makes the folder and every missing folder above it private; a folder `path` that exists
    // already is tightened. False when it cannot be made or is no folder (a link to one included).
    static bool makeFolder(const QString& path);
    // Makes an empty private file where none exists; an existing file is tightened. False when
    // the file can be neither made nor tightened.
    static bool makeFile(const QString& path);
    // Tightens the file at `path`; a missing one, or something that is no file (a link to one
    // included), is left alone.
    static bool restrictFile(const QString& path);
    // Tightens an open file through its handle, such as the temporary file behind a QSaveFile that
    // becomes the file; a file opened through a link under its name is left alone.
    static bool restrictFile(QFileDevice& file);
};
