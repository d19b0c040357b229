/*
 * Lays out and measures one post row. The constructor builds the head picture, timeline line,
 * bubble, text label and picture once, and setDataByTitle resizes them for each title and picture
 * address. heightForTitle works out the row height from the same screen-width measures without a
 * cell, so the table can size a row before filling it; the two must change together. The model
 * setters and height functions read only the title and the picture address from their model.
 */
#include "live/cells/LiveImageTextCell.h"

#include "content/trails/records/StarTrailDetailModel.h"
#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "core/tools/MyTools.h"
#include "live/records/ImageTextModel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QtMath>

namespace {

constexpr double kTitleFontSize = 14;
constexpr double kHeadSide = 27;
constexpr double kBubbleLeft = 43;
constexpr double kBubbleTop = 10;
constexpr double kInnerLeft = 14;
constexpr double kInnerTop = 8;
// The bubble's width and the text's width are the screen's less these.
constexpr double kBubbleInset = 53;
constexpr double kTextInset = 77;
constexpr EdgeInsets kBubbleCaps{ 25, 15, 10, 15 };

} // namespace

// Scales the picture at 150 points per 375 of screen width: 150 on a 375-point screen, 165.6 on a
// 414-point one.
double LiveImageTextCell::pictureHeight() { return Screen::width() * 150 / 375; }

double LiveImageTextCell::titleHeight(const QString& title)
{
    // Measured at the width the label gets in the constructor (screen less 77), so the measured
    // and the laid-out text wrap alike.
    return MyTools::heightForTextWithTextWidth(Screen::width() - kTextInset, title, kTitleFontSize);
}

LiveImageTextCell::LiveImageTextCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double width = Screen::width();
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    View* content = contentView();
    content->setBackgroundColor(Qt::transparent);

    // Behind the head picture, so that the rows' lines join into one timeline.
    m_separateLine = new View(QRectF(10 + kHeadSide / 2, 0, 0.5, 0), content);
    m_separateLine->setObjectName(QStringLiteral("separateLine"));
    m_separateLine->setBackgroundColor(Palette::kRowSeparator);

    m_headImgView = new ImageView(QRectF(10, 13, kHeadSide, kHeadSide), content);
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    m_headImgView->setCornerRadius(kHeadSide / 2);
    m_headImgView->setClipsToBounds(true);
    m_headImgView->setBackgroundColor(Qt::transparent);
    m_headImgView->setImage(ImageLibrary::named(QStringLiteral("icon_mireloCartoon.png")));

    // The bubble is 0 high until setDataByTitle; the label and picture are its children, so their
    // frames count from the bubble's corner, 14 points in and 8 down.
    m_bgImgView = new ImageView(QRectF(kBubbleLeft, kBubbleTop, width - kBubbleInset, 0), content);
    m_bgImgView->setObjectName(QStringLiteral("bgImgView"));
    m_bgImgView->setContentMode(ContentMode::ScaleToFill);
    m_bgImgView->setImage(ImageLibrary::named(QStringLiteral("live_detail_bg.png")), kBubbleCaps);

    m_contentLab = new Label(QRectF(kInnerLeft, kInnerTop, width - kTextInset, 0), m_bgImgView);
    m_contentLab->setObjectName(QStringLiteral("contentLab"));
    m_contentLab->setTextColor(Palette::kTitleText);
    m_contentLab->setFontSize(kTitleFontSize);
    m_contentLab->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLab->setNumberOfLines(0);
    m_contentLab->setBackgroundColor(Qt::transparent);

    m_imgView = new ImageView(QRectF(kInnerLeft, 0, width - kTextInset, pictureHeight()), m_bgImgView);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setContentMode(ContentMode::AspectFill);
    m_imgView->setClipsToBounds(true);
    m_imgView->setBackgroundColor(Qt::transparent);
}

void LiveImageTextCell::setDataByImageTextModel(const ImageTextModel& model) { setDataByTitle(model.title, model.imgURL); }

void LiveImageTextCell::setDataByStarTrailDetailModel(const StarTrailDetailModel& model) { setDataByTitle(model.title, model.imgCoverURL); }

void LiveImageTextCell::setDataByTitle(const QString& title, const QString& imgURL)
{
    const double picture = pictureHeight();
    // The label takes the measured height rounded up to a whole point; heightForTitle rounds the
    // same way when a picture follows.
    const double text = qCeil(titleHeight(title));
    m_contentLab->setText(title);
    double bubble = 0;
    bool loadsPicture = true;
    // Without a title the picture fills the bubble; without an address as well, the placeholder
    // does, so that the bubble fits the row measured for an empty title.
    if (title.isEmpty()) {
        m_contentLab->setHeight(0);
        m_imgView->setFrame(QRectF(kInnerLeft, kInnerTop, m_imgView->frameWidth(), picture));
        bubble = picture + 16;
    } else if (!title.isEmpty() && imgURL.isEmpty()) {
        // Title without picture: the bubble ends 8 points under the label, so a 34-point title
        // gives 8 + 34 + 8 = 50.
        m_contentLab->setHeight(text);
        m_imgView->setFrame(QRectF(kInnerLeft, m_contentLab->bottom() + 8, m_imgView->frameWidth(), 0));
        bubble = m_contentLab->bottom() + 8;
        loadsPicture = false;
    } else {
        // Title and picture, on a 375-point screen with a title measuring 33.4: label 34, picture
        // at 50, bubble 50 + 150 + 8 = 208, row 218.
        m_contentLab->setHeight(text);
        m_imgView->setFrame(QRectF(kInnerLeft, m_contentLab->bottom() + 8, m_imgView->frameWidth(), picture));
        bubble = m_imgView->bottom() + 8;
    }
    m_bgImgView->setHeight(bubble);
    // Clearing the image keeps a reused cell from showing the picture of the row it last held.
    m_imgView->setHidden(!loadsPicture);
    if (loadsPicture)
        m_imgView->setImageWithURL(imgURL, ImageLibrary::imageNamed(QStringLiteral("act_cover_default.png")));
    else
        m_imgView->setImage(QPixmap());
    // With a picture the bubble's bottom equals heightForTitle's row height, so each row's line
    // runs to its row's end and meets the next one.
    m_separateLine->setHeight(m_bgImgView->bottom());
}

double LiveImageTextCell::heightForImageTextModel(const ImageTextModel& model) { return heightForTitle(model.title, model.imgURL); }

double LiveImageTextCell::heightForStarTrailModel(const StarTrailDetailModel& model) { return heightForTitle(model.title, model.imgCoverURL); }

// Empty title gives picture + 26, title with picture gives rounded title + picture + 34; both are
// the 10 points above the bubble plus the bubble setDataByTitle builds.
double LiveImageTextCell::heightForTitle(const QString& title, const QString& imgURL)
{
    const double picture = pictureHeight();
    if (title.isEmpty())
        return picture + 26;
    if (!imgURL.isEmpty())
        return qCeil(titleHeight(title)) + picture + 34;
    return titleHeight(title) + 26;
}
