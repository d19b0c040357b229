// The application's folders and files on real disk under a umask that lets everything through:
// each store makes its folder 0700 and its file 0600, and closes ones an earlier run left open.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/foundation/KeychainStore.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/image/ImageCache.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "support/FileModes.h"

namespace {

std::string octal(int mode) { return mode < 0 ? "missing" : "0" + QString::number(mode, 8).toStdString(); }

#define EXPECT_MODE(path, mode) EXPECT_EQ(octal(fileMode(path)), octal(mode)) << (path).toStdString()

// Writes a file left open to everyone, as a run before the permissions were kept might have.
void writeOpenFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(setFileMode(path, 0666));
}

} // namespace

TEST(PrivateFilesTest, FoldersAreMadePrivateDownFromTheFirstMissingOneAndFilesToo)
{
    ScopedUmask permissive(0);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(setFileMode(root.path(), 0755));
    const QString top = root.filePath(QStringLiteral("app"));
    const QString leaf = top + QStringLiteral("/cache/images");

    ASSERT_TRUE(PrivateFiles::makeFolder(leaf));
    EXPECT_MODE(root.path(), 0755); // not the application's: left as it was
    for (const QString& made : { top, top + QStringLiteral("/cache"), leaf })
        EXPECT_MODE(made, 0700);

    const QString file = leaf + QStringLiteral("/a");
    ASSERT_TRUE(PrivateFiles::makeFile(file));
    EXPECT_MODE(file, 0600);
    EXPECT_TRUE(PrivateFiles::restrictFile(leaf + QStringLiteral("/missing")));
    EXPECT_FALSE(QFile::exists(leaf + QStringLiteral("/missing")));

    // Left open before: tightened, their contents kept.
    ASSERT_TRUE(setFileMode(leaf, 0777));
    writeOpenFile(file, "kept");
    ASSERT_TRUE(PrivateFiles::makeFolder(leaf));
    ASSERT_TRUE(PrivateFiles::makeFile(file));
    EXPECT_MODE(leaf, 0700);
    EXPECT_MODE(file, 0600);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    // A file where a folder should be, and a folder where a file should be, are left alone.
    EXPECT_FALSE(PrivateFiles::makeFolder(file));
    EXPECT_FALSE(PrivateFiles::makeFile(leaf));
    EXPECT_MODE(leaf, 0700);
}

// A link planted where one of the application's folders or files should be (another local user
// can plant one in the shared temporary folder) leads to a folder or file of the user's that is
// not the application's: neither it nor the link is tightened, and the call says so.
TEST(PrivateFilesTest, ALinkWhereAFolderOrFileShouldBeIsLeftAloneAndSoIsWhatItLeadsTo)
{
    ScopedUmask permissive(0);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("photos"));
    const QString file = root.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(setFileMode(folder, 0755));
    writeOpenFile(file, "mine");
    ASSERT_TRUE(setFileMode(file, 0644));
    const QString folderLink = root.filePath(QStringLiteral("app-folder"));
    const QString fileLink = root.filePath(QStringLiteral("app-file"));
    const QString dangling = root.filePath(QStringLiteral("app-new-file"));
    ASSERT_TRUE(QFile::link(folder, folderLink));
    ASSERT_TRUE(QFile::link(file, fileLink));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("not-yet")), dangling));

    EXPECT_FALSE(PrivateFiles::makeFolder(folderLink));
    EXPECT_FALSE(PrivateFiles::makeFolder(folderLink + QStringLiteral("/"))); // the same name
    EXPECT_FALSE(PrivateFiles::makeFile(fileLink));
    EXPECT_FALSE(PrivateFiles::restrictFile(fileLink));
    QFile opened(fileLink);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_FALSE(PrivateFiles::restrictFile(opened));
    EXPECT_FALSE(PrivateFiles::makeFile(dangling));
    EXPECT_FALSE(PrivateFiles::makeFolder(dangling));

    EXPECT_MODE(folder, 0755);
    EXPECT_MODE(file, 0644);
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("not-yet"))));
    for (const QString& link : { folderLink, fileLink, dangling })
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
}

namespace {

// One of the application's stores: where it keeps its file, and what it does with it.
struct Store
{
    const char* name;
    std::function<QString(const QString& scratch)> folder;
    std::function<QString(const QString& folder)> file;
    // Writes through the store (and reads the file back where the store reads).
    std::function<void(const QString& folder)> use;
};

const Store kStores[] = {
    { "settings", [](const QString&) { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); },
        [](const QString& folder) { return folder + QStringLiteral("/defaults.ini"); },
        [](const QString&) {
            UserDefaults::reloadForTesting();
            UserDefaults::standard().setString(QStringLiteral("SESSION"), QStringLiteral("session"));
            UserDefaults::standard().synchronize();
        } },
    { "keychain", [](const QString&) { return QFileInfo(KeychainStore::filePath()).path(); },
        [](const QString&) { return KeychainStore::filePath(); },
        [](const QString&) {
            KeychainStore::passwordForService(QStringLiteral("s"), QStringLiteral("a"));
            KeychainStore::setPassword(QStringLiteral("UUID"), QStringLiteral("s"), QStringLiteral("a"));
        } },
    { "picture cache", [](const QString& scratch) { return scratch + QStringLiteral("/cache/images"); },
        [](const QString& folder) { return ImageCache(folder).cachePathForKey(QStringLiteral("http://p/a.png")); },
        [](const QString& folder) {
            ImageCache cache(folder);
            cache.dataFromDisk(QStringLiteral("http://p/a.png"));
            cache.storeDataOnDisk(QStringLiteral("http://p/a.png"), QByteArray("png"));
        } },
    { "database", [](const QString& scratch) { return scratch; }, [](const QString& folder) { return folder + QStringLiteral("/t.db"); },
        [](const QString& folder) {
            SqliteDatabase db(folder + QStringLiteral("/t.db"));
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TABLE IF NOT EXISTS t(v TEXT)")));
            // The journal of a transaction under way is as private as the file.
            ASSERT_TRUE(db.beginTransaction());
            ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t VALUES('k')")));
            EXPECT_MODE(folder + QStringLiteral("/t.db-journal"), 0600);
            ASSERT_TRUE(db.commit());
        } },
};

void PrintTo(const Store& store, std::ostream* os) { *os << store.name; }

class PrivateStoreTest : public ::testing::TestWithParam<Store>
{
protected:
    void TearDown() override { UserDefaults::reloadForTesting(); }
};

} // namespace

TEST_P(PrivateStoreTest, KeepsItsFolderAndFileTheUsersAloneAndClosesOnesLeftOpen)
{
    const Store& store = GetParam();
    ScopedUmask permissive(0);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString folder = store.folder(scratch.path());
    const QString file = store.file(folder);

    // A first run: the store makes its folder (but for the database, whose folder its owner makes).
    if (folder != scratch.path())
        QDir(folder).removeRecursively();
    store.use(folder);
    if (folder != scratch.path()) {
        EXPECT_MODE(folder, 0700);
    }
    EXPECT_MODE(file, 0600);

    // A run after one that left both open to everyone.
    ASSERT_TRUE(setFileMode(folder, 0777));
    ASSERT_TRUE(setFileMode(file, 0666));
    store.use(folder);
    if (folder != scratch.path()) {
        EXPECT_MODE(folder, 0700);
    }
    EXPECT_MODE(file, 0600);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrivateStoreTest, ::testing::ValuesIn(kStores), [](const ::testing::TestParamInfo<Store>& info) {
    return QString::fromLatin1(info.param.name).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
});
