/*
 * Relabels the inherited edit toolbar for a live room. The write button gets only a title. The
 * second and third buttons each get a title plus a normal and a selected icon, so selecting them
 * swaps the picture.
 */
#include "live/room/LiveToolbar.h"

#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"

LiveToolbar::LiveToolbar(const QRectF& frame, QWidget* parent)
    : EditToolbar(frame, parent)
{
    editBtn()->setTitle(QStringLiteral("发弹幕"));
    attentionBtn()->setTitle(QStringLiteral("鸡腿"));
    attentionBtn()->setImage(ImageLibrary::named(QStringLiteral("live_leg.png")), Button::Normal);
    attentionBtn()->setImage(ImageLibrary::named(QStringLiteral("live_leg_pre.png")), Button::Selected);
    shareBtn()->setTitle(QStringLiteral("弹幕"));
    shareBtn()->setImage(ImageLibrary::named(QStringLiteral("live_barrage.png")), Button::Normal);
    shareBtn()->setImage(ImageLibrary::named(QStringLiteral("live_barrage_selected.png")), Button::Selected);
}
