// The search history file as found on the device: the input is the whole "mirelo.db" (a database,
// a foreign schema, odd values, or no database at all). Reading, storing and emptying must answer
// without failing; a history read back never holds more than five keywords after a store that
// succeeded, and the keyword just stored comes first.
#include "platform/sqlite/SqliteDatabase.h"
#include "search/history/DBHandle.h"
#include "search/history/DBManager.h"
#include "support/FuzzSupport.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    QFile file(folder.filePath(QStringLiteral("mirelo.db")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    DBHandle::setDataFolder(folder.path());

    DBManager::querySearchHistoryTableByDesc();
    const QString keyWord = QStringLiteral("x' OR '1'='1");
    if (DBManager::insertKeyWordToSearchHistoryTable(keyWord)) {
        const std::optional<QStringList> history = DBManager::querySearchHistoryTableByDesc();
        // A foreign table may keep its rows from being read back at all; what is read starts with
        // the keyword and holds no more than five.
        if (history && !history->isEmpty() && (history->first() != keyWord || history->size() > DBManager::kHistoryLength))
            FuzzSupport::fail("a successful store left a history that does not start with its keyword or holds more than five");
    }
    DBManager::deleteAllSearchHistory();
    if (DBHandle::getDBHandle()->isOpen())
        FuzzSupport::fail("an operation left the database open");
    DBHandle::setDataFolder({});
    return 0;
}
