#pragma once

#include "content/news/records/NewsModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "stars/detail/StarDetailView.h"
#include "stars/records/ConcernedStarModel.h"
#include "stars/records/StarDetailModel.h"
#include "stars/records/StarFansModel.h"

#include <QList>
#include <QPointer>
#include <array>
#include <optional>

class ApiReply;
class RefreshFooter;

// A star's page: the header with the star (StarDetailView), a bar of four tabs (资讯 news, 图库
// albums, 视频 video collections, 粉丝 fans) floating over one list that shows the selected tab,
// ten records a page. The user follows the star and its fans here and opens the star's itinerary
// by "更多". The page hides the navigation bar and draws its own: a back button and the header's
// white bar, which fades in as the list scrolls up; the tab bar pins under it.
//
// The opener sets `concernedStar` and pushes the page.
class StarDetailViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    enum SourceType { News = 0, Albums = 1, Videos = 2, Fans = 3 };

    // One tab's list: the offset of its next request and its records (news or fans; the album and
    // video tabs keep none).
    struct TabData
    {
        QString page = QStringLiteral("0");
        QList<NewsModel> news;
        QList<StarFansModel> fans;
        qsizetype count() const { return news.size() + fans.size(); }
    };

    explicit StarDetailViewController(QObject* parent = nullptr);
    ~StarDetailViewController() override;

    const ConcernedStarModel& concernedStar() const { return m_concernedStar; }
    void setConcernedStar(const ConcernedStarModel& star) { m_concernedStar = star; }

    // Empty until the first successful star reply.
    const std::optional<StarDetailModel>& starDetailModel() const { return m_starDetailModel; }
    StarDetailView* starDetailView() const { return m_starDetailView.data(); }
    View* sectionView() const { return m_sectionView.data(); }
    View* cursorView() const { return m_cursorView.data(); }
    Button* tagBtn() const { return m_tagBtn.data(); }
    Button* backButton() const { return m_backButton.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }
    int sourceType() const { return m_sourceType; }
    QString selectedKey() const;
    const TabData& tabData(int sourceType) const { return m_dataDic.at(size_t(sourceType)); }

    // Keys of the tabs in `dataDic`, in tab order.
    static QString keyForSourceType(int sourceType);

    void getStarDetailData();
    void getStarResource();
    void endLoadData();
    void showNoNetView(bool show);

    // Actions.
    void backButtonClick();
    void concernBtnClick();
    void moreBtnClick();
    void btnClick(Button* button);
    void attentionUserBtnClick(Button* button);
    void reloadNetworkBtnClick() override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

    static constexpr int kPageSize = 10;
    static constexpr double kTabBarHeight = 45;
    static constexpr double kNewsRowHeight = 100;
    static constexpr int kFirstTabTag = 100;
    static constexpr int kFirstFanTag = 100;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void makeStarDetailView();
    void makeSectionView();
    void starDidArrive(const ApiReply& reply, ServerToggle::Mark asked);
    void loadTab(int sourceType, bool pullUp);
    void tabDidArrive(const ApiReply& reply, int sourceType, const QString& page, ServerToggle::Mark asked);
    // A failed load of the star or of a tab: the spinner, the header and the footer it began end.
    void endRefreshing();
    // The no-network view while there is no star yet, and a notice.
    void loadFailed();
    void attentionStar();
    void attentionUser(const StarFansModel& fan);
    void turnStarFollow();
    void turnFanFollow(const QString& userID);
    void toastUnsteadyNetwork();
    void placeSectionView();
    RefreshFooter* footer() const;

    ConcernedStarModel m_concernedStar;
    std::optional<StarDetailModel> m_starDetailModel;
    QPointer<StarDetailView> m_starDetailView;
    QPointer<View> m_sectionView;
    QPointer<View> m_cursorView;
    QPointer<Button> m_tagBtn;
    QPointer<Button> m_backButton;
    QPointer<NoNetworkView> m_noNetView;
    int m_sourceType = News;
    std::array<TabData, 4> m_dataDic;
    RequestScope m_requests;
    // The star's follow, and the fans' follows keyed by the fan's id.
    ServerToggle m_starFollow{ m_requests };
    ServerToggle m_fanFollow{ m_requests };
    // The pages of each tab's list, in tab order: one on the wire at a time.
    std::array<ListPages, 4> m_pages;
};
