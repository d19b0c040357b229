/*
 * Builds the share sheet as a dialog overlay with one button per target, in the given order,
 * followed by a cancel button. buildPanel() lays those buttons out as a bottom panel: a header, a
 * grid of icon tiles, and the cancel row below a hairline. It also records the panel's height.
 * placePanel() then slides that panel according to a progress value, and does nothing while there
 * is no panel.
 */
#include "platform/services/ShareSheet.h"

#include "platform/services/ShareContent.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr qreal kHairline = 0.5;
constexpr qreal kTileLabelHeight = 20;
constexpr QColor kPanelBackground{ 255, 255, 255 };
constexpr QColor kHeaderText{ 102, 102, 102 };
constexpr QColor kTileText{ 51, 51, 51 };
constexpr QColor kCancelText{ 51, 51, 51 };

// The picture of one target: its display name, its disc colour and its glyph.
struct TargetLook
{
    QString name;
    QColor fill;
    QString glyph; // drawn in white on the round icon
};

// Known targets get fixed names, colours and glyphs. Any other name stands for itself: "douban"
// shows as "douban" on a grey disc with the glyph "D".
TargetLook lookOf(const QString& target)
{
    if (target == ShareContent::kSina)
        return { QStringLiteral("新浪微博"), QColor(230, 22, 45), QStringLiteral("微") };
    if (target == ShareContent::kWeChatSession)
        return { QStringLiteral("微信好友"), QColor(7, 193, 96), QStringLiteral("聊") };
    if (target == ShareContent::kWeChatTimeline)
        return { QStringLiteral("朋友圈"), QColor(46, 160, 80), QStringLiteral("圈") };
    if (target == ShareContent::kQQ)
        return { QStringLiteral("QQ好友"), QColor(18, 160, 235), QStringLiteral("Q") };
    if (target == ShareContent::kQZone)
        return { QStringLiteral("QQ空间"), QColor(250, 180, 20), QStringLiteral("空") };
    // A target this sheet has no picture for shows its platform name on a grey disc.
    return { target, QColor(150, 150, 150), target.left(1).toUpper() };
}

} // namespace

// tileForTarget() takes a target's place in m_targets as its button index, so the target buttons
// are added first and in that order, with the cancel button after them.
ShareSheet::ShareSheet(const QStringList& targets, QWidget* parent)
    : DialogOverlay(parent)
    , m_targets(targets)
{
    setObjectName(QStringLiteral("shareSheet"));
    setTitle(QStringLiteral("分享到"));
    for (const QString& target : targets)
        addButtonWithTitle(displayName(target));
    addButton(QStringLiteral("取消"), ButtonRole::Cancel);
}

QPushButton* ShareSheet::tileForTarget(const QString& target) const { return buttonAtIndex(int(m_targets.indexOf(target))); }

// An empty rectangle until buildPanel() has made the panel.
QRectF ShareSheet::panelRect() const { return m_panel ? QRectF(m_panel->geometry()) : QRectF(); }

QString ShareSheet::displayName(const QString& target) { return lookOf(target).name; }

// Draws at twice the logical size with a device-pixel ratio of 2, so a side of 44 gives an 88×88
// pixmap that paints as 44×44; the glyph's font is 0.42 of the side.
QIcon ShareSheet::targetIcon(const QString& target, int side)
{
    const TargetLook look = lookOf(target);
    const qreal ratio = 2;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawEllipse(QRectF(0, 0, side, side));
    // A lighter crescent at the top gives the disc some depth.
    QPainterPath shine;
    shine.addEllipse(QRectF(side * 0.12, side * 0.06, side * 0.76, side * 0.46));
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawPath(shine);
    painter.setPen(Qt::white);
    painter.setFont(SystemFont::boldOfSize(side * 0.42));
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, look.glyph);
    painter.end();
    return QIcon(pixmap);
}

void ShareSheet::buildPanel()
{
    auto* panel = new View(this);
    panel->setObjectName(QStringLiteral("shareSheetPanel"));
    panel->setBackgroundColor(kPanelBackground);
    m_panel = panel;
    const qreal width = this->width();

    auto* header = new QLabel(title(), panel);
    header->setTextFormat(Qt::PlainText);
    header->setAlignment(Qt::AlignCenter);
    header->setFont(SystemFont::ofSize(14));
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::WindowText, kHeaderText);
    header->setPalette(headerPalette);
    header->setGeometry(QRectF(0, 0, width, kHeaderHeight).toRect());

    // The tiles share the width equally, five to a row.
    const int perRow = 5;
    const qreal tileWidth = width / perRow;
    const QList<int> tiles = nonCancelIndices();
    // Rows round up: 5 targets make one row, 6 make two, and none make zero. Tile i sits in column
    // i % 5 and row i / 5, so on a 375-wide sheet tile 6 starts at x 75 in the second row.
    const int rows = tiles.isEmpty() ? 0 : int((tiles.size() + perRow - 1) / perRow);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const int index = tiles.at(i);
        const QRectF tileRect(tileWidth * (i % perRow), kHeaderHeight + kTileHeight * (i / perRow), tileWidth, kTileHeight);
        QPushButton* tile = makeButton(index, panel, 12, false);
        tile->setObjectName(QStringLiteral("shareTarget_%1").arg(targetAtIndex(index)));
        // The button's own title is cleared because the icon and name labels draw the tile. Both
        // labels let mouse events through, so a press on them still reaches the button.
        tile->setText(QString());
        tile->setGeometry(tileRect.toRect());
        auto* icon = new QLabel(tile);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setPixmap(targetIcon(targetAtIndex(index), kIconSide).pixmap(kIconSide, kIconSide, QIcon::Normal));
        icon->setGeometry(QRectF((tileWidth - kIconSide) / 2, 8, kIconSide, kIconSide).toRect());
        auto* name = new QLabel(buttonTitleAtIndex(index), tile);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignCenter);
        name->setFont(SystemFont::ofSize(12));
        QPalette namePalette = name->palette();
        namePalette.setColor(QPalette::WindowText, kTileText);
        name->setPalette(namePalette);
        name->setGeometry(QRectF(0, 8 + kIconSide + 6, tileWidth, kTileLabelHeight).toRect());
    }

    // The cancel row starts under the last row of tiles, or right under the header when there are
    // no targets; m_panelHeight ends at the bottom of that row.
    const qreal cancelTop = kHeaderHeight + rows * kTileHeight;
    auto* line = new View(QRectF(0, cancelTop, width, kHairline), panel);
    line->setBackgroundColor(SystemColors::kHairline);
    QPushButton* cancel = makeButton(cancelButtonIndex(), panel, 17, false);
    cancel->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:pressed { background: rgba(0, 0, 0, 24); }")
                              .arg(kCancelText.name()));
    cancel->setGeometry(QRectF(0, cancelTop, width, kCancelHeight).toRect());
    m_panelHeight = cancelTop + kCancelHeight;
}

void ShareSheet::placePanel(qreal progress)
{
    if (!m_panel)
        return;
    // Slides from just below the window's bottom edge to rest on it.
    const qreal top = height() - progress * m_panelHeight;
    m_panel->setGeometry(QRectF(0, top, width(), m_panelHeight).toRect());
}

// A tap outside the panel ends the sheet by clicking the cancel button.
void ShareSheet::tappedOutsidePanel() { clickButtonAtIndex(cancelButtonIndex()); }
