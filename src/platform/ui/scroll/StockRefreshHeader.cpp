/*
 * A pull-to-refresh header made of a state label, a last-updated label, a spinner and a painted
 * arrow. prepare creates the subviews; until it has run, placeSubviews, setState and updateTexts
 * return early because m_stateLabel is null. Each state change starts or stops the spinner and
 * resets the texts, and paintEvent draws the arrow in every state except Refreshing and
 * WillRefresh, turned round while Pulling. The text for each state comes from m_titles, which
 * setTitle replaces one state at a time.
 */
#include "platform/ui/scroll/StockRefreshHeader.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/scroll/RefreshSpinner.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kTextColor = SystemColors::kRefreshText;
constexpr double kArrowOffsetFromCentre = 100; // the arrow sits left of the centred texts

QLabel* makeLabel(QWidget* parent, double fontSize)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // titles are set by callers, never markup
    // Sizes of 14 and up are bold: the state label is bold at 14, the time label plain at 13.
    label->setFont(fontSize >= 14 ? SystemFont::boldOfSize(fontSize) : SystemFont::ofSize(fontSize));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kTextColor);
    label->setPalette(palette);
    // Mouse events go through the labels to what lies under them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

StockRefreshHeader::StockRefreshHeader(std::function<void()> refreshingCallback, QWidget* parent)
    : RefreshHeader(std::move(refreshingCallback), parent)
{
    // Default titles for three states; any other state shows the Idle title (see updateTexts).
    m_titles.insert(State::Idle, QStringLiteral("下拉可以刷新"));
    m_titles.insert(State::Pulling, QStringLiteral("松开立即刷新"));
    m_titles.insert(State::Refreshing, QStringLiteral("正在刷新数据中..."));
}

void StockRefreshHeader::prepare()
{
    // Runs the base preparation before adding the subviews.
    RefreshHeader::prepare();
    m_stateLabel = makeLabel(this, 14);
    m_timeLabel = makeLabel(this, 13);
    m_spinner = new RefreshSpinner(this);
    // Fills the labels at once, so that they are not blank before the first state change.
    updateTexts();
}

void StockRefreshHeader::placeSubviews()
{
    if (!m_stateLabel)
        return;
    const int w = width();
    const int h = height();
    if (m_timeHidden) {
        m_stateLabel->setGeometry(0, 0, w, h);
    } else {
        m_stateLabel->setGeometry(0, 0, w, h / 2);
        // The time label gets the odd pixel: with a height of 55, the state label gets 27 rows and
        // the time label 28.
        m_timeLabel->setGeometry(0, h / 2, w, h - h / 2);
    }
    // Centres the spinner on the point where paintEvent draws the arrow, 100 points left of the
    // header's centre.
    m_spinner->move(qRound(w / 2.0 - kArrowOffsetFromCentre - RefreshSpinner::kSize / 2.0), (h - RefreshSpinner::kSize) / 2);
}

void StockRefreshHeader::setTitle(const QString& title, State state)
{
    m_titles.insert(state, title);
    updateTexts();
}

void StockRefreshHeader::setLastUpdatedTimeHidden(bool hidden)
{
    m_timeHidden = hidden;
    // Before prepare there is no time label yet; the flag is still kept for when placeSubviews
    // lays the labels out.
    if (m_timeLabel)
        m_timeLabel->setVisible(!hidden);
    placeSubviews();
}

void StockRefreshHeader::setState(State state)
{
    // Read before the base call, which changes the state.
    const State old = this->state();
    RefreshHeader::setState(state);
    // The base class always gets the state; the spinner and texts change only on a real change,
    // after prepare.
    if (state == old || !m_stateLabel)
        return;
    if (state == State::Refreshing)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    updateTexts();
    update();
}

void StockRefreshHeader::updateTexts()
{
    if (!m_stateLabel)
        return;
    // A state without its own title shows the Idle title.
    m_stateLabel->setText(m_titles.value(state(), m_titles.value(State::Idle)));
    const QDateTime last = lastUpdatedTime();
    QString when = QStringLiteral("无记录");
    if (last.isValid()) {
        // An update made today shows only the hour and minute after a prefix; one made earlier
        // also shows the month and day.
        const bool today = last.date() == QDate::currentDate();
        when = today ? QStringLiteral("今天 ") + last.toString(QStringLiteral("HH:mm")) : last.toString(QStringLiteral("MM-dd HH:mm"));
    }
    m_timeLabel->setText(QStringLiteral("最后更新：") + when);
}

void StockRefreshHeader::paintEvent(QPaintEvent* event)
{
    RefreshHeader::paintEvent(event);
    // No arrow while refreshing or about to refresh.
    if (state() == State::Refreshing || state() == State::WillRefresh)
        return;
    // A down arrow; pulled far enough it points up: let go.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the arrow's centre, the same point the spinner is centred on.
    painter.translate(width() / 2.0 - kArrowOffsetFromCentre, height() / 2.0);
    if (state() == State::Pulling)
        painter.rotate(180);
    QPen pen(kTextColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // A shaft from -12 to 12, with the head's two wings meeting at the lower tip (0, 12).
    painter.drawLine(QPointF(0, -12), QPointF(0, 12));
    QPainterPath head;
    head.moveTo(-7, 5);
    head.lineTo(0, 12);
    head.lineTo(7, 5);
    painter.drawPath(head);
}
