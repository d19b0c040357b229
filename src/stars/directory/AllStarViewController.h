#pragma once

#include "content/stars/records/StarModel.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextFieldDelegate.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "stars/directory/AllStarView.h"
#include "stars/directory/StarListReader.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class ApiReply;

// "星星", the star directory: every star of one region as one long list grouped under initial
// letters, the stars the user follows first ("已关注") and names without a Latin initial last
// ("#"), searchable by name, with a letter index at the right edge. A row opens the star's
// itinerary. Each region's first unfiltered list is kept, so returning to it asks nothing.
//
// A list of thousands of stars is filed under its headings at once (titles, index and row counts
// are right from the first paint), but only the rows on screen are read into records before that
// paint; the rest are made off the UI thread right after it, or on it as soon as anything asks for
// them. The reply's body is read once, where every reply is read, by StarListReader, which files
// every star and keeps its fields for its record.
class AllStarViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public AllStarViewDelegate,
                              public TextFieldDelegate
{
    Q_OBJECT
public:
    using Groups = QList<QList<StarModel>>;
    // A list's stars filed under their headings in the order shown: the headings, a group of empty
    // records per heading (each made when its row is wanted), and the star each row shows.
    struct Filing
    {
        QStringList titles;
        Groups blanks;
        QList<QList<qsizetype>> elementOfRow;
    };
    // Files the stars ("已关注", "A" to "Z", "#"), the server's order within each heading. A list at
    // the reply's size limit takes the UI thread a frame or more to file: the directory's request
    // files its list where the reply is read.
    static Filing fileStars(const StarListReader& stars);

    explicit AllStarViewController(QObject* parent = nullptr);
    ~AllStarViewController() override;

    AllStarView* starView() const { return m_starView.data(); }
    // The groups of the list shown, every record read.
    const Groups& dataArr();
    // Whether records of the list shown are still to be made (off the UI thread, after its first
    // paint), without making them.
    bool hasUnreadStars() const { return m_unread.stars != nullptr; }
    const QStringList& titleArr() const { return m_titleArr; }
    QString keyword() const { return m_keyword; }
    // The area code of the region shown (0 all regions).
    int index() const { return m_index; }
    int pageSize() const { return m_pageSize; }
    // The kept list of a region by area code; empty until one was stored.
    Groups regionGroups(int areaCode);
    QStringList regionTitles(int areaCode);

    // The area code of a tab: 全部 0, 内地 1, 港台 2, 日本 5, 韩国 3, 其他 4.
    static int areaCodeForTab(int tab);

    void requestData();
    // What the star list's reply does: a refusal toasts the server's message, a list replaces the
    // groups (and is kept as the region's list when it was asked for without a keyword). The
    // stars are those the reader read from the reply's body.
    // `filing`: the stars as filed where the reply was read, if they were.
    void starListDidArrive(
        const ApiReply& reply, std::shared_ptr<const StarListReader> stars, const QString& sentKeyword, std::optional<Filing> filing = {});
    // Files the list's stars in heading order ("已关注", "A" to "Z", "#"), their headings to
    // titleArr; the records of the rows are made later (starAt, readRemainingStars).
    void makeGroupWithStars(std::shared_ptr<const StarListReader> stars, std::optional<Filing> filing = {});
    void changeIndexTableViewFrame();

    // AllStarViewDelegate
    void itemBtnClick(int index) override;
    // TextFieldDelegate
    bool textFieldShouldReturn(TextField* textField) override;
    void textFieldDidEndEditing(TextField* textField) override;

    // Both tables.
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    static constexpr int kPageStep = 3000;
    static constexpr const char* kStarCellID = "StarCellID";
    static constexpr const char* kIndexCellID = "IndexCellID";

protected:
    void viewDidLoad() override;

private:
    struct RegionCopy
    {
        Groups groups;
        QStringList titles;
    };

    void leftBarButtonItemClick();
    void loadMoreStars();
    void requestPage(int pageSize);
    // A failed load: the spinner and the footer it began end; the rows shown stay.
    void starListLoadEnded();
    void endFooterRefreshing();
    qsizetype heldRows() const;
    // The record of a row, read from its list element the first time it is asked for.
    const StarModel& starAt(int section, int row);
    // Reads every record still unread, then keeps the list as its region's copy if it was to be.
    void readRemainingStars();
    // The same off the UI thread: the records of every row are made from the list's stars on a
    // pool thread and handed back (remainingStarsMade).
    void makeRemainingStarsElsewhere();
    // The list's records made elsewhere, for the list `stars` if it is still the one shown.
    void remainingStarsMade(const StarListReader* stars, Groups groups);
    // Before the list shown is replaced.
    void letUnreadStarsGo();
    bool getOldArrayWithArray(Groups* groups, QStringList* titles) const;
    void reloadBothTables();
    void placeFooterForRows(qsizetype rows);
    void scrollToSection(int section);
    void openStar(const IndexPath& indexPath);
    QString searchText() const;

    QPointer<AllStarView> m_starView;
    Groups m_dataArr;
    QStringList m_titleArr;
    QString m_keyword;
    int m_index = 0;
    // The page size of the last list taken; a pull-up asks for the rows held and a step more.
    int m_pageSize = 0;
    QHash<int, RegionCopy> m_copies;
    // The list whose records are not all made yet: its stars and, row by row in each group, the
    // star the row shows (-1 once made).
    struct UnreadStars
    {
        std::shared_ptr<const StarListReader> stars;
        QList<QList<qsizetype>> elementOfRow;
        // The same as filed, before any row was made.
        QList<QList<qsizetype>> filed;
        // The region whose copy the list becomes once read (-1: none).
        int keptForRegion = -1;
    };
    UnreadStars m_unread;
    QTimer m_readRest;
    // Where a pool thread hands the records it made back: nowhere once the screen is gone.
    struct HandBack;
    std::shared_ptr<HandBack> m_handBack;
    RequestScope m_requests;
};
