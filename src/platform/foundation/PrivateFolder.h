#pragma once

#include <QString>

// A folder that is the user's alone, held open from the moment it was checked. What is reached
// through it is what was checked: a name in a shared folder (the temporary folder) can be turned
// into a link, or swapped for another folder, between a check by path and a use of that path, but
// not the folder held open. Linux: a file inside is named through the process's own descriptor
// table (/proc/self/fd), which leads to the opened folder whatever its path has become.
class PrivateFolder
{
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Opens `path` when it is a folder itself (a link, even to a private folder, is refused),
    // owned by the user, and closed to the group and to everyone else. Not valid otherwise.
    static PrivateFolder open(const QString& path);

    bool isValid() const { return m_descriptor >= 0; }
    // A path of `name` inside the folder that was opened, which leads there and nowhere else
    // while this object lives; empty when it is not valid.
    QString filePath(const QString& name) const;

    enum class Entry {
        None,        // nothing of that name
        UsersSocket, // a socket, itself (not a link to one), of the user's own
        Other,       // anything else: another user's socket, a link, a file, a folder
    };
    // What the folder holds under `name`, looked at without following a link. A folder that was
    // open to others once may hold what another user put there before it was closed: a socket
    // of theirs answers whoever connects to it.
    Entry entry(const QString& name) const;

private:
    explicit PrivateFolder(int descriptor);
    void reset();

    int m_descriptor = -1;
};
