// A folder held open from its check: only a folder of the user's own that no one else may enter
// is held, and what is reached through it stays that folder when its name is later turned into a
// link or given to another folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include "platform/foundation/PrivateFolder.h"
#include "support/FileModes.h"
#include "support/WaitUntil.h"

#include <iostream>

#include <unistd.h>

TEST(PrivateFolderTest, OnlyAFolderItselfThatIsTheUsersAloneIsHeld)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString privateFolder = root.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkdir(privateFolder));
    ASSERT_TRUE(setFileMode(privateFolder, 0700));
    ASSERT_TRUE(QFile::link(privateFolder, root.filePath(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("link")), root.filePath(QStringLiteral("link-to-link"))));
    QFile file(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(setFileMode(file.fileName(), 0600));

    struct Case
    {
        const char* name;
        QString path;
        int mode; // given to a folder of that name first; 0: left as it is
        bool held;
    };
    const Case cases[] = {
        { "the user's alone", privateFolder, 0, true },
        { "open to the group to read", root.filePath(QStringLiteral("g")), 0750, false },
        { "open to everyone to enter", root.filePath(QStringLiteral("o")), 0701, false },
        { "open to everyone", root.filePath(QStringLiteral("w")), 0777, false },
        { "a link to a private folder", root.filePath(QStringLiteral("link")), 0, false },
        { "a link to a link to it", root.filePath(QStringLiteral("link-to-link")), 0, false },
        { "a file", file.fileName(), 0, false },
        { "nothing", root.filePath(QStringLiteral("missing")), 0, false },
        { "no name", QString(), 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode != 0) {
            ASSERT_TRUE(QDir().mkdir(c.path));
            ASSERT_TRUE(setFileMode(c.path, c.mode));
        }
        const PrivateFolder folder = PrivateFolder::open(c.path);
        EXPECT_EQ(folder.isValid(), c.held);
        EXPECT_EQ(folder.filePath(QStringLiteral("s")).isEmpty(), !c.held);
    }
    // Another user's folder, closed to everyone else: only the superuser can give one away.
    if (::geteuid() == 0) {
        const QString theirs = root.filePath(QStringLiteral("theirs"));
        ASSERT_TRUE(QDir().mkdir(theirs));
        ASSERT_TRUE(setFileMode(theirs, 0700));
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        EXPECT_FALSE(PrivateFolder::open(theirs).isValid());
    }
}

// The user's runtime folder, checked and held; then, before the socket in it is reached, its
// name is given to a link to a stranger's folder, where a socket of the same name listens.
TEST(PrivateFolderTest, TheFolderHeldIsReachedWhateverItsNameLeadsToAfterTheCheck)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QString strangers = root.filePath(QStringLiteral("strangers"));
    for (const QString& path : { runtime, strangers }) {
        ASSERT_TRUE(QDir().mkdir(path));
        ASSERT_TRUE(setFileMode(path, 0700));
    }
    QLocalServer own;
    ASSERT_TRUE(own.listen(runtime + QStringLiteral("/events"))) << own.errorString().toStdString();
    QLocalServer stranger;
    ASSERT_TRUE(stranger.listen(strangers + QStringLiteral("/events"))) << stranger.errorString().toStdString();

    const PrivateFolder held = PrivateFolder::open(runtime);
    ASSERT_TRUE(held.isValid());
    ASSERT_TRUE(QDir().rename(runtime, root.filePath(QStringLiteral("moved"))));
    ASSERT_TRUE(QFile::link(strangers, runtime));

    QLocalSocket socket;
    socket.connectToServer(held.filePath(QStringLiteral("events")));
    ASSERT_TRUE(socket.waitForConnected(patienceMs())) << socket.errorString().toStdString();
    EXPECT_TRUE(waitUntil([&] { return own.hasPendingConnections(); }));
    EXPECT_FALSE(stranger.hasPendingConnections());
    // Checked again by its name, the folder is a link now and is not held.
    EXPECT_FALSE(PrivateFolder::open(runtime).isValid());
}

// What a private folder holds under a name is looked at itself, not through a link: only a socket
// of the user's own counts as one.
TEST(PrivateFolderTest, OnlyASocketItselfOfTheUsersOwnIsTheUsersSocket)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(setFileMode(root.path(), 0700));
    QLocalServer own;
    ASSERT_TRUE(own.listen(root.filePath(QStringLiteral("own"))));
    QLocalServer given;
    ASSERT_TRUE(given.listen(root.filePath(QStringLiteral("given"))));
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        ASSERT_EQ(::lchown(QFile::encodeName(given.fullServerName()).constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(QFile::link(own.fullServerName(), root.filePath(QStringLiteral("link"))));
    QFile file(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkdir(root.filePath(QStringLiteral("folder"))));
    const PrivateFolder folder = PrivateFolder::open(root.path());
    ASSERT_TRUE(folder.isValid());

    using Entry = PrivateFolder::Entry;
    struct Case
    {
        const char* name;
        QString entry;
        Entry found;
    };
    const Case cases[] = {
        { "the user's socket", QStringLiteral("own"), Entry::UsersSocket },
        { "nothing", QStringLiteral("missing"), Entry::None },
        { "a link to the user's socket", QStringLiteral("link"), Entry::Other },
        { "a file", QStringLiteral("file"), Entry::Other },
        { "a folder", QStringLiteral("folder"), Entry::Other },
        { "a name with a folder in it", QStringLiteral("folder/own"), Entry::Other },
        { "no name", QString(), Entry::Other },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folder.entry(c.entry), c.found);
    }
    if (superuser) {
        EXPECT_EQ(folder.entry(QStringLiteral("given")), Entry::Other) << "another user's socket";
    } else {
        std::cerr << "[ SKIP ROW ] another user's socket: only the superuser can give a socket to another user\n";
    }
    EXPECT_EQ(PrivateFolder().entry(QStringLiteral("own")), Entry::Other);
}
