/*
 * Builds the highlight thumbnail. The constructor creates the picture, the veil and the badge in
 * that order. layoutSubviews stretches all three over the item's bounds. Each fill sets only the
 * picture and whether the badge shows, so the veil and badge image never change after
 * construction.
 */
#include "content/stars/cells/HighlightsCollectionViewCell.h"

#include "core/style/Palette.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"

HighlightsCollectionViewCell::HighlightsCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    View* content = contentView();

    m_imgView = new ImageView(content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setContentMode(ContentMode::AspectFill);
    m_imgView->setClipsToBounds(true);

    // Over every thumbnail, pictures and videos alike.
    m_veilView = new View(content);
    m_veilView->setObjectName(QStringLiteral("veilView"));
    m_veilView->setBackgroundColor(Palette::kThumbnailVeil);

    m_videoLogoImgView = new ImageView(content);
    m_videoLogoImgView->setObjectName(QStringLiteral("videoLogoImgView"));
    m_videoLogoImgView->setContentMode(ContentMode::Center);
    m_videoLogoImgView->setBackgroundColor(Qt::transparent);
    m_videoLogoImgView->setImage(ImageLibrary::named(QLatin1String(kVideoBadgeImage)));
    // Called once here so that the three views match whatever bounds the item has when it is made,
    // before its owner sets a size.
    layoutSubviews();
}

void HighlightsCollectionViewCell::setValueForCellWithHighlightsModel(const HighlightsModel& model)
{
    m_imgView->setImageWithURL(model.imgURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    // Only a picture hides the badge; every other highlight shows it, so a reused item never keeps
    // the last highlight's badge state.
    m_videoLogoImgView->setHidden(model.isPicture());
}

// The picture, the veil and the badge cover the item at whatever size its owner gives it.
void HighlightsCollectionViewCell::layoutSubviews()
{
    const QRectF item(QPointF(0, 0), bounds().size());
    m_imgView->setFrame(item);
    m_veilView->setFrame(item);
    m_videoLogoImgView->setFrame(item);
}
