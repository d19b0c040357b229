/*
 * Builds one row of the live list and fills it for each room: a cover scaled to the screen width
 * with a stretchable state tag in its corner, then a band holding the title, the date and city
 * with their icons, and a subscribe button. The constructor lays everything out once, in fixed
 * points derived from the screen width. setData only swaps images, texts and the button's state,
 * so a reused cell shows only the new room's values. rowHeight is the height the list gives every
 * row.
 */
#include "live/list/LiveCell.h"

#include "core/style/Palette.h"
#include "live/records/LiveModel.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kTagFontSize = 12;
constexpr double kTitleFontSize = 15;
constexpr double kMetaFontSize = 14;
// The tag's pointed end keeps its shape however long the tag is drawn.
constexpr EdgeInsets kTagCaps{ 0, 0, 0, 20 };
// The placeholder is shown until a room's cover loads, and it is the image each new cell starts
// with.
const char* const kCoverPlaceholder = "act_cover_default.png";

// Makes a small centered icon with no background, used for the date and place markers, which never
// change after construction.
ImageView* icon(const QRectF& frame, QWidget* parent, const char* picture)
{
    auto* view = new ImageView(frame, parent);
    view->setContentMode(ContentMode::Center);
    view->setBackgroundColor(Qt::transparent);
    view->setImage(ImageLibrary::named(QLatin1String(picture)));
    return view;
}

// Makes a meta label in the secondary text color at 14 points, with no background.
Label* metaLabel(const QRectF& frame, QWidget* parent, const char* name)
{
    auto* label = new Label(frame, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextColor(Palette::kSecondaryText);
    label->setFontSize(kMetaFontSize);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

// Keeps a 375:200 aspect at any width: 375 gives 200, and 414 gives 220.8.
double LiveCell::coverHeight() { return Screen::width() * 200 / 375; }

// The cover plus the 59-high band plus the 8-high gap: 267 on a screen 375 wide.
double LiveCell::rowHeight() { return coverHeight() + kBandHeight + kGapHeight; }

LiveCell::LiveCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    View* content = contentView();
    content->setBackgroundColor(Qt::transparent);

    m_imgView = new ImageView(QRectF(0, 0, w, coverHeight()), content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setContentMode(ContentMode::AspectFill);
    m_imgView->setClipsToBounds(true);
    m_imgView->setImage(ImageLibrary::named(QLatin1String(kCoverPlaceholder)));

    // The tag sits 6 down on the cover's left edge and is 80 by 18; its label is centered across x
    // 10 to 60 inside it.
    m_tagImgView = new ImageView(QRectF(0, 6, 80, 18), m_imgView);
    m_tagImgView->setObjectName(QStringLiteral("tagImgView"));
    m_tagImgView->setBackgroundColor(Qt::transparent);
    m_tagImgView->setContentMode(ContentMode::ScaleToFill);
    m_tagImgView->setImage(ImageLibrary::named(QStringLiteral("live_playback.png")), kTagCaps);

    m_tagLab = new Label(QRectF(10, 0, 50, 18), m_tagImgView);
    m_tagLab->setObjectName(QStringLiteral("tagLab"));
    m_tagLab->setTextColor(Palette::kTextOnAccent);
    m_tagLab->setTextAlignment(Qt::AlignCenter);
    m_tagLab->setFontSize(kTagFontSize);
    m_tagLab->setBackgroundColor(Qt::transparent);

    auto* band = new View(QRectF(0, coverHeight(), w, kBandHeight), content);
    band->setObjectName(QStringLiteral("bandView"));
    band->setBackgroundColor(Palette::kPageBackground);

    m_titleLab = new Label(QRectF(10, 5, w - 20, 25), band);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setFontSize(kTitleFontSize);
    m_titleLab->setNumberOfLines(1);
    m_titleLab->setBackgroundColor(Qt::transparent);

    // The subscribe button is pinned 10 from the right edge, on the band's lower line beside the
    // meta labels.
    m_rssBtn = new Button(QRectF(w - 50, 30, 40, 24), band);
    m_rssBtn->setObjectName(QStringLiteral("rssBtn"));
    m_rssBtn->setImage(ImageLibrary::named(QStringLiteral("live_subscribe.png")), Button::Normal);
    m_rssBtn->setImage(ImageLibrary::named(QStringLiteral("live_subscribed.png")), Button::Selected);

    icon(QRectF(10, 30, 14, 24), band, "trail_icon_date.png")->setObjectName(QStringLiteral("dateIcon"));
    m_dateLab = metaLabel(QRectF(29, 30, 70, 24), band, "dateLab");
    icon(QRectF(109, 30, 14, 24), band, "trail_icon_locatio.png")->setObjectName(QStringLiteral("addressIcon"));
    // The address runs from x 128 to 10 short of the button: on a screen 375 wide the button
    // starts at 325, leaving a width of 187.
    m_addressLab = metaLabel(QRectF(128, 30, m_rssBtn->left() - 10 - 128, 24), band, "addressLab");
}

void LiveCell::setData(const LiveModel& model)
{
    // The placeholder shows until the room's cover arrives from its URL.
    m_imgView->setImageWithURL(model.imgURL, ImageLibrary::imageNamed(QLatin1String(kCoverPlaceholder)));
    // State 0 is an upcoming room and 1 a live one; every other value takes the replay tag.
    const qint64 state = model.stateValue();
    switch (state) {
    case 0:
        setTag(QStringLiteral("live_notice.png"), QStringLiteral("预告"));
        break;
    case 1:
        setTag(QStringLiteral("live_ing.png"), QStringLiteral("正在直播"));
        break;
    default:
        // A state the list does not know reads as a replay, as the room's own header shows it:
        // a reused row never keeps the tag of the room it showed before.
        setTag(QStringLiteral("live_playback.png"), QStringLiteral("回放"));
        break;
    }
    m_titleLab->setText(model.title);
    m_dateLab->setText(model.startTime);
    m_addressLab->setText(model.city);
    // The button shows its selected image when the room's subscribe text reads as set, and it is
    // visible only for state 0 rooms.
    m_rssBtn->setSelected(JsonText::flagFromText(model.isSubscibe));
    m_rssBtn->setHidden(state != 0);
}

void LiveCell::setTag(const QString& picture, const QString& text)
{
    // The caps are passed with every new picture, so each tag image stretches the same way.
    m_tagImgView->setImage(ImageLibrary::named(picture), kTagCaps);
    m_tagLab->setText(text);
}
