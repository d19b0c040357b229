/*
 * Declares the comics list as a CoverPageListController. Its overrides give the base class the
 * title, the news type "8", the background and the rows. The base class handles all the paging and
 * the taps.
 */
#pragma once

#include "news/lists/CoverPageListController.h"

// The comics ("澜叶漫画"): the news items of type "8", each a full-width picture with its title.
class MireloCartoonVC : public CoverPageListController
{
    Q_OBJECT
public:
    explicit MireloCartoonVC(QObject* parent = nullptr);

    static QString screenTitle() { return QStringLiteral("澜叶漫画"); }
    // The base class sends this type id, through newsTypeId, with every page request.
    static QString comicsTypeId() { return QStringLiteral("8"); }

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    // The navigation title and the static screen title are the same string.
    QString listTitle() const override { return screenTitle(); }
    QString newsTypeId() const override { return comicsTypeId(); }
    QColor backgroundColor() const override;
    void registerCells(TableView* table) override;
};
