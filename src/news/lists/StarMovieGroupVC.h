#pragma once

#include "news/lists/CoverPageListController.h"

// The star movie group ("星影团", news type "5") when `type` is 2, the star activities ("明星活动",
// news type "4") for any other value: full-width pictures with the title and, when the item has
// them, its date and place.
class StarMovieGroupVC : public CoverPageListController
{
    Q_OBJECT
public:
    explicit StarMovieGroupVC(QObject* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    static constexpr int kStarMovieGroupType = 2;
    static QString titleForType(int type);
    static QString newsTypeIdForType(int type);

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    QString listTitle() const override { return titleForType(m_type); }
    QString newsTypeId() const override { return newsTypeIdForType(m_type); }
    QColor backgroundColor() const override;
    void registerCells(TableView* table) override;

private:
    int m_type = 0;
};
