/*
 * Builds one history row, laying out its icon, keyword label and bottom line against the screen
 * width and the 45-point row. setClearRow switches between the keyword look and the clear-row
 * look. A reused row keeps its last look until setClearRow is called again.
 */
#include "search/page/SearchRecordCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

SearchRecordCell::SearchRecordCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    m_iconImgView = new ImageView(QRectF(10, 0, 14, kRowHeight), contentView());
    m_iconImgView->setObjectName(QStringLiteral("iconImgView"));
    m_iconImgView->setContentMode(ContentMode::Center);
    m_iconImgView->setImage(ImageLibrary::named(QStringLiteral("icon_search_history.png")));
    m_searchRecordLab = new Label(QRectF(30, 0, w - 34, kRowHeight), contentView());
    m_searchRecordLab->setObjectName(QStringLiteral("searchRecordLab"));
    m_searchRecordLab->setFontSize(15);
    m_searchRecordLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_searchRecordLab->setText(QStringLiteral("搜索记录"));
    // The 1-point line sits at y 44, the last point of the 45-point row, inset 10 on both sides.
    auto* line = new View(QRectF(10, 44, w - 20, 1), contentView());
    line->setBackgroundColor(Palette::kLightLine);
    // A new row starts in the keyword look: grey text with the icon shown.
    setClearRow(false);
}

void SearchRecordCell::setValueForCell(const QString& text) { m_searchRecordLab->setText(text); }

void SearchRecordCell::setClearRow(bool clearRow)
{
    m_searchRecordLab->setTextColor(clearRow ? Palette::kLinkTitle : Palette::kDarkDetailText);
    m_iconImgView->setHidden(clearRow);
}
