/*
 * Shows one joined activity's order. viewDidLoad sets up the bar and calls getOrderDetail, which
 * raises a spinner, asks the server under the "order" ticket of m_requests and, on success, stores
 * the record and lays it out in two steps: buildGoodsBlock for the tappable top block, then
 * buildApplicantPanel, which places itself under that block, so the order of the two is required.
 * A set m_goodsBlock marks the layout as done; later replies and failures check it so a laid-out
 * order is neither built twice nor covered by the no-network view.
 */
#include "activities/order/ApplyViewController.h"

#include <cmath>

#include "core/chrome/BackBarButton.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

namespace {

// The gap kept at every edge and between the cover and the title.
constexpr double kMargin = 10;
// Eight blanks after a caption, as the order detail has always set its longer rows apart.
const QString kCaptionGap = QString(8, QLatin1Char(' '));

// A label of any number of lines whose height is its text's, rounded up, and 10 points more.
Label* makeFittedLabel(QWidget* parent, double left, double top, double width, const QString& text)
{
    // Made with zero height; the real height is set once the text has been measured.
    auto* label = makeLabel(parent, QRectF(left, top, width, 0), { .fontSize = 14, .color = Palette::kDarkDetailText });
    label->setNumberOfLines(0);
    label->setText(text);
    // The box is 1e7 tall, so only the width limits the text; a measured 39.2 becomes 40 and then
    // 50.
    const double height = std::ceil(TextMetrics::sizeInBox(text, 14, QSizeF(width, 1e7)).height()) + 10;
    label->setHeight(height);
    return label;
}

} // namespace

ApplyViewController::ApplyViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("ApplyViewController"));
}

void ApplyViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("订单详情")));
    // There is no navigation controller when the screen was not pushed, so the swipe-back setting
    // is skipped.
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    getOrderDetail();
}

ApplyViewController::~ApplyViewController()
{
    // A spinner still up for the order's loading must not outlive the screen.
    MyTools::dismissHUDShownFor(this);
}

void ApplyViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ApplyViewController::getOrderDetail()
{
    // The spinner is tied to this screen as its owner, so each reply path and the destructor can
    // take down exactly this one.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const RequestTicket ticket = m_requests.renew(QStringLiteral("order"));
    // Every call, a reload from the no-network button included, renews the "order" ticket and
    // guards both callbacks with it. The failure path dismisses the spinner and shows the
    // placeholder unless the order is already laid out.
    ticket.keep(NetworkManager::getRequestForActOrderDetailWithActID(m_actID, ticket.guard([this](const ApiReply& reply) {
        // The spinner goes first, on a failed reply as well as a good one.
        MyTools::dismissHUDShownFor(this);
        // The order is laid out once; a second answer (a reload raced by a late reply) adds nothing.
        if (reply.isSuccess() && !m_goodsBlock) {
            m_orderDetailModel = ActOrderDetailModel::instanceFromDict(reply.data());
            createOrderDetailView();
        }
        // A good reply hides the placeholder; a failed one shows it only while nothing is laid
        // out.
        showNoNetView(!reply.isSuccess() && !m_goodsBlock);
    }),
        ticket.guardFailure([this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { showNoNetView(!m_goodsBlock); })));
}

void ApplyViewController::createOrderDetailView()
{
    // Only called right after the optional was set, so dereferencing it here is safe.
    const ActOrderDetailModel& order = *m_orderDetailModel;
    // The goods block must exist first: the applicant panel's heading is placed at its bottom.
    buildGoodsBlock(order);
    buildApplicantPanel(order);
}

void ApplyViewController::buildGoodsBlock(const ActOrderDetailModel& order)
{
    const double w = Screen::width();
    // The whole 100-point block is a button: 10 of margin, the 80-point cover and 10 more.
    m_goodsBlock = new Button(QRectF(0, 0, w, 100), view());
    m_goodsBlock->setObjectName(QStringLiteral("goodsBlock"));
    m_goodsBlock->setBackgroundColor(Palette::kPanelBackground);
    m_goodsBlock->onTouchUpInside(guardedCallback(this, [this](Button*) { goodsInfoBtnClick(); }));

    m_coverImgView = new ImageView(QRectF(kMargin, kMargin, 126, 80), m_goodsBlock);
    m_coverImgView->setContentMode(ContentMode::AspectFit);
    m_coverImgView->setBackgroundColor(QColor(Qt::transparent));
    // The bundled default picture stands in for a cover that is missing or has not loaded.
    m_coverImgView->setImageWithURL(order.imgCover, ImageLibrary::imageNamed(QStringLiteral("news_list_default.png")));

    const double titleLeft = m_coverImgView->right() + kMargin;
    // The title fills what lies right of the cover, less a margin on each side: on a 375-point
    // screen the cover ends at 136, the title starts at 146 and is 375 - 136 - 20 = 219 wide,
    // ending at 365.
    const double titleWidth = m_goodsBlock->frameWidth() - m_coverImgView->right() - 2 * kMargin;
    // Two lines high whatever the title's length, so the rows under it stay in place.
    m_titleLab = makeLabel(m_goodsBlock, QRectF(titleLeft, m_coverImgView->top(), titleWidth, 2 * Label::lineHeight(17)),
        { .fontSize = 17, .color = Palette::kTitleText });
    m_titleLab->setNumberOfLines(2);
    m_titleLab->setText(order.title);

    const double captionHeight = Label::lineHeight(14);
    // Captions are 45 points wide; each value label starts at its caption's right edge.
    auto* quantityCaption
        = makeLabel(m_goodsBlock, QRectF(titleLeft, m_titleLab->bottom() + 8, 45, captionHeight), { .fontSize = 14, .color = Palette::kTitleText });
    quantityCaption->setText(QStringLiteral("数量："));
    // Its width, titleWidth less the caption, makes it end at the title's right edge.
    m_quantityLab = makeLabel(m_goodsBlock, QRectF(quantityCaption->right(), quantityCaption->top(), titleWidth - 45, captionHeight),
        { .fontSize = 14, .color = Palette::kTitleText });
    m_quantityLab->setText(order.ticketCount);
    auto* totalCaption
        = makeLabel(m_goodsBlock, QRectF(titleLeft, quantityCaption->bottom(), 45, captionHeight), { .fontSize = 14, .color = Palette::kTitleText });
    totalCaption->setText(QStringLiteral("合计："));
    // The total uses the quantity label's width and sits one caption row lower.
    m_totalLab = makeLabel(m_goodsBlock, QRectF(totalCaption->right(), totalCaption->top(), m_quantityLab->frameWidth(), captionHeight),
        { .fontSize = 14, .color = Palette::kOrderTotalText });
    m_totalLab->setText(order.totalText());
}

void ApplyViewController::buildApplicantPanel(const ActOrderDetailModel& order)
{
    const double w = Screen::width();
    // A 40-point heading right under the goods block, at y 100.
    m_headingLab = makeLabel(view(), QRectF(kMargin, m_goodsBlock->bottom(), m_goodsBlock->frameWidth() - 2 * kMargin, 40),
        { .fontSize = 17, .color = Palette::kTitleText });
    m_headingLab->setText(QStringLiteral("报名信息"));
    // The panel starts with no height and grows to the bottom of each row as it is added.
    m_applicantPanel = new View(QRectF(0, m_headingLab->bottom(), w, 0), view());
    m_applicantPanel->setBackgroundColor(Palette::kPanelBackground);

    const double rowWidth = m_applicantPanel->frameWidth() - 2 * kMargin;
    // Name and phone share one bold row, two blanks apart.
    m_nameLab = makeLabel(m_applicantPanel, QRectF(kMargin, 0, rowWidth, 35), { .fontSize = 15, .bold = true, .color = Palette::kTitleText });
    m_nameLab->setText(order.realName + QStringLiteral("  ") + order.phone);
    // A fitted label, so a long address wraps onto as many lines as it needs.
    m_addressLab = makeFittedLabel(m_applicantPanel, kMargin, m_nameLab->bottom(), rowWidth, QStringLiteral("地址：") + kCaptionGap + order.address);
    m_applicantPanel->setHeight(m_addressLab->bottom());
    // The optional rows stack under the address, each only when its detail was given.
    if (ActOrderDetailModel::isGiven(order.cardID)) {
        // The card number is one line of fixed 20-point height, placed at the panel's current
        // bottom.
        m_cardLab = makeLabel(
            m_applicantPanel, QRectF(kMargin, m_applicantPanel->frameHeight(), rowWidth, 20), { .fontSize = 14, .color = Palette::kDarkDetailText });
        m_cardLab->setText(QStringLiteral("身份证号：") + order.cardID);
        m_applicantPanel->setHeight(m_cardLab->bottom());
    }
    if (ActOrderDetailModel::isGiven(order.memo)) {
        // The memo wraps like the address and goes below the card row when there is one, else
        // below the address.
        m_memoLab = makeFittedLabel(
            m_applicantPanel, kMargin, m_applicantPanel->frameHeight(), rowWidth, QStringLiteral("备注：") + kCaptionGap + order.memo);
        m_applicantPanel->setHeight(m_memoLab->bottom());
    }
}

// Opens the detail screen of the same activity this order belongs to.
void ApplyViewController::goodsInfoBtnClick() { Router::open(Route::activityDetail(m_actID), navigationController()); }

void ApplyViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

// Asks again from the start, spinner included.
void ApplyViewController::reloadNetworkBtnClick() { getOrderDetail(); }
