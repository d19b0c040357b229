/*
 * Settings-table cell whose constructor builds every subview once. loadCellViewWithIconArr fills
 * the cell for a section and row. Because cells are reused, it sets the visibility of each
 * decoration every time. The cache-size label stays hidden except on the "清除缓存" row, where it
 * shows the disk size of the shared image cache.
 */
#include "account/settings/SetViewCell.h"

#include "core/style/Palette.h"
#include "platform/net/image/ImageCache.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
const QString kCleanTitle = QStringLiteral("清除缓存");
const QString kReviewTitle = QStringLiteral("给个好评");
} // namespace

// Subviews are placed for 47-point rows: the icon at 12, text at 15.5, and the separator in the
// last half point at 46.5. The cache label fills the right half up to 30 points before the edge,
// so it stays clear of the arrow at w − 20.
SetViewCell::SetViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setSelectionStyle(SelectionStyle::None);
    m_iconImg = new ImageView(QRectF(10, 12, 23, 23), contentView());
    m_iconLabel = new Label(QRectF(43, 15.5, 64, 16), contentView());
    m_iconLabel->setFontSize(16);
    m_iconLabel->setTextColor(Palette::kRowTitleText);
    m_rightArrowheadImg = new ImageView(QRectF(w - 20, 15.5, 10, 16), contentView());
    m_rightArrowheadImg->setImage(ImageLibrary::imageNamed(QStringLiteral("my_cell_arrow")));
    m_separateLine = new View(QRectF(10, 46.5, w - 20, 0.5), contentView());
    m_separateLine->setBackgroundColor(Palette::kSeparator);
    m_cacheSizeLabel = new Label(QRectF(w / 2, 15.5, w / 2 - 30, 16), contentView());
    m_cacheSizeLabel->setTag(kCacheSizeTag);
    m_cacheSizeLabel->setObjectName(QStringLiteral("cacheSizeLabel"));
    m_cacheSizeLabel->setFontSize(16);
    m_cacheSizeLabel->setTextColor(Palette::kSettingsHint);
    m_cacheSizeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cacheSizeLabel->setHidden(true);
}

// Converts bytes to mebibytes with one decimal. For example, 3,670,016 bytes gives "3.5M" and 0
// gives "0.0M".
QString SetViewCell::cacheSizeText(qint64 bytes) { return QString::asprintf("%.1fM", double(bytes) / 1024.0 / 1024.0); }

// Null while the label is hidden, so only a cell last filled as the cache row returns it.
Label* SetViewCell::cacheSizeLabel() const { return m_cacheSizeLabel->isHidden() ? nullptr : m_cacheSizeLabel; }

// A section missing from either list, or a row missing from the titles, returns early and leaves
// the cell as it was last filled. A row without an icon name gets an empty image rather than the
// previous one. In a section of two titles, row 1 hides its separator.
void SetViewCell::loadCellViewWithIconArr(const QList<QStringList>& iconArr, const QList<QStringList>& labelArr, int secton, int row)
{
    if (secton < 0 || secton >= labelArr.size() || secton >= iconArr.size())
        return;
    const QStringList& titles = labelArr.at(secton);
    const QStringList& icons = iconArr.at(secton);
    if (row < 0 || row >= titles.size())
        return;
    const QString title = titles.at(row);
    m_iconImg->setImage(row < icons.size() ? ImageLibrary::imageNamed(icons.at(row)) : QImage());
    m_iconLabel->setText(title);
    m_separateLine->setHidden(row == titles.size() - 1);
    m_rightArrowheadImg->setHidden(title == kReviewTitle);
    const bool clean = title == kCleanTitle;
    m_cacheSizeLabel->setHidden(!clean);
    // Reads the disk size each time the row is filled, so a table reload shows the current value.
    if (clean)
        m_cacheSizeLabel->setText(cacheSizeText(ImageCache::shared()->diskCacheSize()));
}
