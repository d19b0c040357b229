/*
 * Builds and lays out the news row. The constructor makes the views once at kRowHeight. Each fill
 * then goes through setValueForCellByNews: it sets the cover width with setCoverWidth, which moves
 * the text column and its labels with it. It then sets the texts, sizes the title to its laid-out
 * height, and moves the foot items to the height getNewsCellHeight gives for the item. That height
 * comes from a static operation, so a table can ask for it without a row, and the row uses the
 * very same value.
 */
#include "content/news/cells/NewsCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <cmath>

namespace {

constexpr double kMargin = 10;
constexpr double kCoverTop = 14;
constexpr double kCoverHeight = 80;
constexpr double kTitleTop = 17;
constexpr double kTitleLines = 3;
constexpr double kIconSize = 14;
constexpr double kIconFromBottom = 28;
constexpr double kCountGap = 4;
constexpr double kMetaFontSize = 14;

// The height of a headline in a box `width` wide and three lines high, rounded up to a point.
double titleHeight(const QString& title, double width)
{
    // A headline longer than three lines measures at most the box's height, which is the height
    // the title label is built with.
    const double height
        = TextMetrics::sizeInBox(title, Metrics::kBodyFontSize, QSizeF(width, kTitleLines * Label::laidOutLineHeight(Metrics::kBodyFontSize)))
              .height();
    return std::ceil(static_cast<float>(height));
}

Label* makeMetaLabel(View* parent, Qt::Alignment alignment, const char* name)
{
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setFontSize(kMetaFontSize);
    label->setTextColor(Palette::kNewsMetaText);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

NewsCell::NewsCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    buildViews();
}

void NewsCell::buildViews()
{
    const double w = Screen::width();
    View* content = contentView();

    m_imgView = new ImageView(QRectF(kMargin, kCoverTop, kCoverWidth, kCoverHeight), content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setContentMode(ContentMode::AspectFill);
    m_imgView->setClipsToBounds(true);
    m_imgView->setBackgroundColor(Qt::transparent);

    // The text column starts kMargin right of the cover and ends kMargin short of the screen edge.
    // On a 375-wide screen the cover ends at 10 + 112 = 122, so the column starts at 132 and is
    // 375 - 122 - 20 = 233 wide.
    m_rightView = new View(QRectF(m_imgView->right() + kMargin, 0, w - m_imgView->right() - 2 * kMargin, kRowHeight), content);
    m_rightView->setObjectName(QStringLiteral("rightView"));
    m_rightView->setBackgroundColor(Qt::transparent);
    const double columnWidth = m_rightView->frameWidth();
    const double columnHeight = m_rightView->frameHeight();

    m_titleLab = new Label(QRectF(0, kTitleTop, columnWidth, kTitleLines * Label::laidOutLineHeight(Metrics::kBodyFontSize)), m_rightView);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setFontSize(Metrics::kBodyFontSize);
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setTextAlignment(Qt::AlignLeft);
    m_titleLab->setNumberOfLines(static_cast<int>(kTitleLines));
    m_titleLab->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    m_titleLab->setBackgroundColor(Qt::transparent);

    // The icon sits kIconFromBottom above the column's foot, at 108 - 28 = 80 for a full-height
    // row; each fill moves it when the column's height changes.
    auto* eye = new ImageView(QRectF(m_titleLab->left(), columnHeight - kIconFromBottom, kIconSize, kIconSize), m_rightView);
    eye->setTag(kEyeIconTag);
    eye->setContentMode(ContentMode::AspectFit);
    eye->setBackgroundColor(Qt::transparent);
    eye->setImage(ImageLibrary::named(QStringLiteral("icon_news_attention.png")));
    m_eyeIcon = eye;

    // The channel name and view count are made without a frame; setCoverWidth places them. The
    // preset channel text is replaced by classifyName on each fill.
    m_sourceLab = makeMetaLabel(m_rightView, Qt::AlignRight, "sourceLab");
    m_sourceLab->setText(QStringLiteral("爱看电影"));
    m_scanNumLab = makeMetaLabel(m_rightView, Qt::AlignLeft, "scanNumLab");

    m_separator = new View(QRectF(m_imgView->left(), kRowHeight - 0.5, w - 2 * kMargin, 0.5), content);
    m_separator->setTag(kSeparatorTag);
    m_separator->setBackgroundColor(Palette::kRowSeparator);

    // Running setCoverWidth once here gives the channel name and view count their first frames.
    setCoverWidth(kCoverWidth);
}

void NewsCell::setCoverWidth(double width)
{
    m_imgView->setWidth(width);
    // With no cover the gap goes too, so the column starts at the cover's left edge (kMargin) and
    // spans the screen less two margins: 375 - 0 - 20 - 0 = 355.
    const double gap = width != 0 ? kMargin : 0;
    const double columnWidth = Screen::width() - width - 2 * kMargin - gap;
    m_rightView->setFrame(QRectF(m_imgView->right() + gap, m_rightView->top(), columnWidth, m_rightView->frameHeight()));
    m_titleLab->setWidth(columnWidth);
    const double half = m_titleLab->frameWidth() / 2;
    m_sourceLab->setFrame(QRectF(columnWidth - half, m_eyeIcon->top(), half, kIconSize));
    // With a cover on a 375 screen, the column is 233 and half is 116.5. The name then lies at x
    // 116.5, 116.5 wide. The count starts at the icon's right, 0 + 14, plus 4, which is 18, and it
    // is 116.5 - 14 - 8 = 94.5 wide.
    const double countLeft = m_eyeIcon->right() + kCountGap;
    m_scanNumLab->setFrame(QRectF(countLeft, m_eyeIcon->top(), half - m_eyeIcon->right() - 2 * kCountGap, m_eyeIcon->frameHeight()));
}

double NewsCell::getNewsCellHeight(const NewsModel& news)
{
    // A row with a cover takes the full height, whatever the length of its title.
    if (!news.coverImgURL.isEmpty())
        return kRowHeight;
    // The title is measured across the screen less two margins, the width the title label has when
    // there is no cover. For example, if three lines measure 60 and a one-line title lays out at
    // 20, the row is 108 - 60 + 20 = 68.
    const double fullHeight = kTitleLines * Label::laidOutLineHeight(Metrics::kBodyFontSize);
    const double height = TextMetrics::sizeInBox(news.title, Metrics::kBodyFontSize, QSizeF(Screen::width() - 2 * kMargin, fullHeight)).height();
    // Lower by the three lines' height, higher again by the title's own height as it is laid out
    // (rounded up to a whole point, as the title label's height is).
    return kRowHeight - fullHeight + std::ceil(static_cast<float>(height));
}

void NewsCell::setValueForCellByNews(const NewsModel& news)
{
    // The cover width is set before the title is measured, because titleHeight reads the label's
    // width, which setCoverWidth has just set for this item. A reused row would otherwise measure
    // at the last item's width.
    if (!news.coverImgURL.isEmpty()) {
        setCoverWidth(kCoverWidth);
        m_imgView->setImageWithURL(news.coverImgURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    } else {
        setCoverWidth(0);
    }

    m_titleLab->setText(news.title);
    // The title label becomes exactly as tall as its text, three lines at most.
    m_titleLab->setHeight(titleHeight(news.title, m_titleLab->frameWidth()));
    m_sourceLab->setText(news.classifyName);
    m_scanNumLab->setText(news.scanCount);

    // Every frame that depends on the item is set from this one height on each fill. A row reused
    // from a taller or shorter item therefore moves its separator, icon and foot labels to this
    // item's foot.
    const double columnHeight = getNewsCellHeight(news);
    m_rightView->setHeight(columnHeight);
    m_separator->setTop(columnHeight - 0.5);
    m_eyeIcon->setTop(columnHeight - kIconFromBottom);
    m_sourceLab->setTop(m_eyeIcon->top());
    m_scanNumLab->setTop(m_eyeIcon->top());
}
