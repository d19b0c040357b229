#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "search/history/DBHandle.h"

// A fresh data folder for the search history of one test, handed back when the test ends.
class SearchHistoryFolder
{
public:
    SearchHistoryFolder() { DBHandle::setDataFolder(m_dir.path()); }
    ~SearchHistoryFolder() { DBHandle::setDataFolder({}); }
    QString path() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("mirelo.db")); }

private:
    QTemporaryDir m_dir;
};
