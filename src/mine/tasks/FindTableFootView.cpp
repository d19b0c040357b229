/*
 * Draws the footer that explains what points are for: a bold title, a four-item numbered list with
 * 16-point line spacing, and a notice, all inside a thin box. The constructor lays out the labels
 * and sets the box's bottom from the notice's bottom. drawContent then strokes framePath as an
 * open polyline, which leaves a gap in the top edge where the title sits.
 */
#include "mine/tasks/FindTableFootView.h"

#include "core/style/Palette.h"
#include "core/style/PaletteMine.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/widgets/Label.h"

#include <QPainter>
#include <QPolygonF>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kLineY = 23.5;
constexpr double kNoticeTop = 179;

Label* footLabel(const QRectF& frame, QWidget* parent, const QColor& color, const char* name)
{
    auto* label = new Label(frame, parent);
    label->setObjectName(QLatin1String(name));
    label->setFontSize(14);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

FindTableFootView::FindTableFootView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    setBackgroundColor(Qt::transparent);
    setDrawsContent(true);
    const double w = frame.width();
    m_titleLab = footLabel(QRectF(26, 18, 84, 14), this, Palette::kDarkDetailText, "titleLab");
    m_titleLab->setFontSize(14, true);
    m_titleLab->setText(u"澜叶积分用途"_s);
    // Down to just above the notice: the system face's lines are a little taller than the phone's,
    // and four of them with their spacing need more than the phone's 115 points.
    m_detailLab = footLabel(QRectF(26, 48, w - 52, kNoticeTop - 3 - 48), this, Palette::kDarkDetailText, "detailLab");
    m_detailLab->setNumberOfLines(0);
    AttributedString detail = setLineSpaceWithText(QStringList{ u"1、免费兑换明星见面活动入场券"_s, u"2、免费兑换澜叶主办活动的VIP区域名额"_s,
        u"3、兑换明星签名礼品可享受一定优惠"_s, u"4、参与打榜，为偶像助威"_s }
                                                       .join(u'\n'));
    AttributedString::Run look;
    // The run covers the whole text, so every item gets the same colour and size on top of the
    // paragraph style.
    look.length = int(detail.text().size());
    look.color = Palette::kDarkDetailText;
    look.fontSize = 14;
    detail.addRun(look);
    m_detailLab->setAttributedText(detail);
    m_noticeLab = footLabel(QRectF(26, kNoticeTop, w - 52, 14), this, Palette::kTaskQuietText, "noticeLab");
    m_noticeLab->setText(u"注：最终解释权归MIRELO澜叶APP所有"_s);
    // The notice spans 179 to 193, so the box's bottom lands at 216, 11 points above kHeight.
    m_lineBottom = m_noticeLab->bottom() + 23;
}

AttributedString FindTableFootView::setLineSpaceWithText(const QString& text)
{
    AttributedString styled(text);
    styled.setParagraphStyle({ .lineSpacing = 16, .wrapAtCharacterBoundaries = false });
    return styled;
}

QPolygonF FindTableFootView::framePath() const
{
    // The path starts at x 21 and runs left, down, across and up, then back left only to x 115.
    // The top edge therefore skips 21 to 115, around the title's 26 to 110.
    const double right = frameWidth() - 10;
    return QPolygonF({ QPointF(21, kLineY), QPointF(10, kLineY), QPointF(10, m_lineBottom), QPointF(right, m_lineBottom), QPointF(right, kLineY),
        QPointF(115, kLineY) });
}

void FindTableFootView::drawContent(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-point separator-coloured pen, antialiased, gives the thin box; the view has no fill of
    // its own because its background is transparent.
    painter.setPen(QPen(Palette::kSeparator, 1));
    painter.drawPolyline(framePath());
}
