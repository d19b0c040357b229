/*
 * Builds one cell of the follow guide's grid and keeps its parts sized to the cell's width on
 * every resize. refreshDataWithModel stores a copy of the record and its index path. A tap on the
 * head picture flips the copy's pick and the mask, then passes the stored index path to the
 * delegate, which keeps its own record.
 */
#include "stars/guide/AfterExitCollectionViewCell.h"

#include "core/style/Palette.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kTickSide = 36;
const QString kPlaceholder = QStringLiteral("User_Head_Default");
} // namespace

AfterExitCollectionViewCell::AfterExitCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    View* content = contentView();
    m_headImg = new ImageView(content);
    m_headImg->setObjectName(QStringLiteral("headImg"));
    m_headImg->setClipsToBounds(true);
    m_headImg->setBorderWidth(1);
    m_headImg->setBorderColor(Palette::kLightLine);
    m_headImg->setUserInteractionEnabled(true);
    m_headImg->addGestureRecognizer(new TapGestureRecognizer([this](TapGestureRecognizer*) { headClick(); }));

    m_maskView = new View(m_headImg);
    m_maskView->setObjectName(QStringLiteral("maskView"));
    m_maskView->setBackgroundColor(Palette::kGuidePickMask);
    // The mask takes no touches of its own; the head picture under it carries the tap recognizer.
    m_maskView->setUserInteractionEnabled(false);
    m_maskView->setHidden(true);
    m_maskImg = new ImageView(m_maskView);
    m_maskImg->setContentMode(ContentMode::AspectFit);
    m_maskImg->setImage(ImageLibrary::named(QStringLiteral("icon_followed")));

    m_nameLab = new Label(content);
    m_nameLab->setObjectName(QStringLiteral("nameLab"));
    m_nameLab->setFontSize(14);
    m_nameLab->setTextColor(Palette::kRowTitleText);
    m_nameLab->setTextAlignment(Qt::AlignHCenter);
    layoutParts();
}

void AfterExitCollectionViewCell::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    layoutParts();
}

void AfterExitCollectionViewCell::layoutParts()
{
    const double w = frameWidth();
    m_headImg->setFrame(QRectF(0, 0, w, w));
    // A corner radius of half the side makes the square picture round.
    m_headImg->setCornerRadius(w / 2);
    m_maskView->setFrame(QRectF(0, 0, w, w));
    // The tick is centred: for a width of 100 it sits at (100 − 36) / 2 = 32 on both axes.
    m_maskImg->setFrame(QRectF((w - kTickSide) / 2, (w - kTickSide) / 2, kTickSide, kTickSide));
    // The 14-point name line starts 10 points below the picture.
    m_nameLab->setFrame(QRectF(0, w + 10, w, 14));
}

void AfterExitCollectionViewCell::refreshDataWithModel(const MyStarModel& model, const IndexPath& indexPath)
{
    m_tempModel = model;
    m_tempIndexPath = indexPath;
    // The mask shows exactly when notHiden is true.
    m_maskView->setHidden(!model.notHiden);
    m_headImg->setImageWithURL(model.headImgUrl, ImageLibrary::imageNamed(kPlaceholder));
    m_nameLab->setText(model.starName);
}

void AfterExitCollectionViewCell::headClick()
{
    // Only the cell's copy flips here; the owner's record changes in the delegate's handler.
    m_tempModel.notHiden = !m_tempModel.notHiden;
    m_maskView->setHidden(!m_tempModel.notHiden);
    if (AfterExitCellDelegate* delegate = m_delegate.get())
        delegate->starHeadClick(m_tempIndexPath);
}
