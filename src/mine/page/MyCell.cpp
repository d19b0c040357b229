/*
 * Builds a menu row with an icon, a title and a right arrow at a fixed height, and refreshes it
 * for a given index path. Each refresh removes any divider left from an earlier use of the cell. A
 * new divider is added only when the row is not the last of its section in the menu array.
 */
#include "mine/page/MyCell.h"

#include "core/chrome/SeparateLine.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

MyCell::MyCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    View* content = contentView();
    m_iconImg = new ImageView(QRectF(10, 12, 23, 23), content);
    m_iconImg->setObjectName(QStringLiteral("iconImg"));
    // Starts 10 points right of the 23-point icon, at x 43.
    m_iconLabel = new Label(QRectF(m_iconImg->right() + 10, 15.5, 164, 16), content);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setFontSize(16);
    m_iconLabel->setTextColor(Palette::kRowTitleText);
    m_iconLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_iconLabel->setBackgroundColor(Qt::transparent);
    // 20 points from the right edge; the image is fixed and never refreshed.
    m_rightArrowheadImg = new ImageView(QRectF(w - 20, 15.5, 10, 16), content);
    m_rightArrowheadImg->setImage(ImageLibrary::named(QStringLiteral("my_cell_arrow")));
}

// The trailing bool is ignored.
void MyCell::refreshCellWithIconImg(const QString& iconImg, const QString& iconLab, const QList<QStringList>& array, const IndexPath& index, bool)
{
    m_iconImg->setImage(ImageLibrary::named(iconImg));
    m_iconLabel->setText(iconLab);
    // A reused row may have been a middle row before: one divider at most, and none on the last.
    if (m_separator) {
        // Hidden at once as well, since deleteLater removes it only later.
        m_separator->deleteLater();
        m_separator->hide();
        m_separator = nullptr;
    }
    // Example: section 1 holds three rows, so row 2 is last (3 == 2 + 1) and gets no divider. A
    // section outside the array counts as not last.
    const bool last = index.section < array.size() && array.at(index.section).size() == index.row + 1;
    if (!last)
        m_separator = SeparateLine::addSeparateLineWithFrame(this, QRectF(10, 46.7, Screen::width() - 20, 0.3));
}
