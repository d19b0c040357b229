/*
 * Lays out one comic row. The picture spans the full width at 8/15 of it in height, and a one-line
 * title sits below it. rowHeight gives the same total for every row. refreshDataWithModel loads
 * the cover's full-size address, with the thumbnail mark removed, and sets the item's title.
 */
#include "news/lists/MireloCartoonCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "news/lists/CoverAddress.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kTitleGap = 14.5;
constexpr double kTitleHeight = 15;
constexpr double kBelowPicture = 46;
} // namespace

MireloCartoonCell::MireloCartoonCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    // The row height depends only on the screen width. At w = 375 the picture is about 200 high,
    // plus 46 gives about 246.
    setFrame(QRectF(0, 0, w, rowHeight()));
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();

    m_imgView = new ImageView(QRectF(0, 0, w, CoverAddress::coverHeight(w)), content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setContentMode(ContentMode::ScaleToFill);

    // The title sits 14.5 below the picture and is 15 high. It ends 29.5 points below the picture,
    // leaving 16.5 of the 46 points under it.
    m_titleLab = new Label(QRectF(10, m_imgView->bottom() + kTitleGap, w - 20, kTitleHeight), content);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setFontSize(Metrics::kBodyFontSize);
    m_titleLab->setNumberOfLines(1);
    m_titleLab->setBackgroundColor(Qt::transparent);
    // This fixed text is shown until refreshDataWithModel sets the item's title.
    m_titleLab->setText(QStringLiteral("澜叶漫画"));
}

QString MireloCartoonCell::getHeadOriginalImgUrl(const QString& address) { return CoverAddress::originalOf(address); }

double MireloCartoonCell::rowHeight() { return CoverAddress::coverHeight(Screen::width()) + kBelowPicture; }

void MireloCartoonCell::refreshDataWithModel(const NewsModel& model)
{
    // The loaded picture is the full-size one, with the "_224-160" mark removed from the cover
    // address. The placeholder shows until it arrives.
    m_imgView->setImageWithURL(getHeadOriginalImgUrl(model.coverImgURL), ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    m_titleLab->setText(model.title);
}
