/*
 * Builds and fills the row of one star movie group or activity item. The constructor creates every
 * subview once, with sample texts and a frame that ends at the grey gap's foot (picture + 71 with
 * these constants). Each time the cell is reused, refreshDataWithModel sets the texts, sizes the
 * date and place labels to their text, hides what the item lacks, and moves the gap and hairline
 * to fit rowHeight. Layout and height both come from rowHeight, so a table that asks rowHeight for
 * the same item and last-flag gets a row the cell fills exactly.
 */
#include "news/lists/StarMovieGroupCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "news/lists/CoverAddress.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kTitleGap = 10;
constexpr double kLineGap = 12;
constexpr double kIconSize = 14;
constexpr double kIconToText = 5;
constexpr double kDateToPlace = 35;
constexpr double kTitleHeight = 15;
constexpr double kHairline = 0.5;
constexpr double kWithDateLine = 72;
constexpr double kWithoutDateLine = 47;

// A one-line label in the detail font size and secondary colour, shared by the date and the place.
Label* metaLabel(const QRectF& frame, QWidget* parent, const QString& text, const char* name)
{
    return makeLabel(parent, frame, { .fontSize = Metrics::kDetailFontSize, .color = Palette::kSecondaryText, .name = name, .text = text });
}

// An icon view showing a named library image. The date icon stretches to its square; the place
// icon keeps its aspect.
ImageView* icon(const QRectF& frame, QWidget* parent, const char* image, ContentMode mode, const char* name)
{
    auto* view = new ImageView(frame, parent);
    view->setObjectName(QLatin1String(name));
    view->setImage(ImageLibrary::named(QLatin1String(image)));
    view->setContentMode(mode);
    return view;
}

} // namespace

StarMovieGroupCell::StarMovieGroupCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();

    // The picture spans the full width at the cover height for that width, and shows the
    // placeholder from the start.
    m_movieImg = new ImageView(QRectF(0, 0, w, CoverAddress::coverHeight(w)), content);
    m_movieImg->setObjectName(QStringLiteral("movieImg"));
    m_movieImg->setContentMode(ContentMode::ScaleToFill);
    m_movieImg->setImage(ImageLibrary::named(QLatin1String(kPlaceholderImage)));

    m_titleLab = new Label(QRectF(10, m_movieImg->bottom() + kTitleGap, w - 20, kTitleHeight), content);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setFontSize(Metrics::kBodyFontSize);
    m_titleLab->setNumberOfLines(1);
    m_titleLab->setBackgroundColor(Qt::transparent);

    m_dateImgView = icon(QRectF(10, m_titleLab->bottom() + kLineGap, kIconSize, kIconSize), content, "trail_icon_date", ContentMode::ScaleToFill,
        "dateImgView");
    // Created with width 0; the real width is measured from the text on each refresh.
    m_dateLab = metaLabel(QRectF(m_dateImgView->right() + kIconToText, m_dateImgView->top(), 0, kIconSize), content,
        QStringLiteral("2016-03-04 22:00至22:30"), "dateLab");
    m_addressImgView = icon(QRectF(m_dateLab->right() + kDateToPlace, m_dateLab->top(), kIconSize, kIconSize), content, "trail_icon_locatio",
        ContentMode::AspectFit, "addressImgView");
    m_addressLab = metaLabel(QRectF(m_addressImgView->right() + kIconToText, m_addressImgView->top(), 0, kIconSize), content,
        QStringLiteral("深圳"), "addressLab");

    // The gap starts 10 below the date line. The hairline is created at the top and is only put in
    // place by refreshDataWithModel.
    m_gapView = new View(QRectF(0, m_dateLab->bottom() + 10, w, kGapHeight), content);
    m_gapView->setObjectName(QStringLiteral("gapView"));
    m_gapView->setBackgroundColor(Palette::kGreyPageBackground);
    m_separateLine = new View(QRectF(0, 0, w, kHairline), content);
    m_separateLine->setObjectName(QStringLiteral("separateLine"));
    m_separateLine->setBackgroundColor(Palette::kSeparator);
    setFrame(QRectF(0, 0, w, m_gapView->bottom()));
}

QString StarMovieGroupCell::getHeadOriginalImgUrl(const QString& address) { return CoverAddress::originalOf(address); }

// Worked example: an item with a date but no place, not last, is picture + 72; as the last row it
// is picture + 62. An item with neither date nor place is picture + 47 even as the last row.
double StarMovieGroupCell::rowHeight(const NewsModel& model, bool isLastCell)
{
    const double picture = CoverAddress::coverHeight(Screen::width());
    if (model.actBeginTime.isEmpty() && model.town.isEmpty())
        return picture + kWithoutDateLine;
    return picture + kWithDateLine - (isLastCell ? kGapHeight : 0);
}

void StarMovieGroupCell::refreshDataWithModel(const NewsModel& model, bool isLastCell)
{
    const double w = Screen::width();
    const double height = rowHeight(model, isLastCell);
    m_movieImg->setImageWithURL(getHeadOriginalImgUrl(model.coverImgURL), ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    m_titleLab->setText(model.title);

    m_dateLab->setText(model.actBeginTime);
    // The measured width lets the place icon follow the date's actual text instead of a fixed
    // column.
    m_dateLab->setWidth(TextMetrics::singleLineWidth(model.actBeginTime, Metrics::kDetailFontSize));
    m_dateLab->setHeight(kIconSize);
    // The place icon is placed 35 past the date label's right edge even when the date is hidden,
    // so a place without a date does not move to the left margin.
    m_addressImgView->setLeft(m_dateLab->right() + kDateToPlace);
    m_addressImgView->setTop(m_dateLab->top());
    m_addressLab->setText(model.town);
    m_addressLab->setFrame(QRectF(m_addressImgView->right() + kIconToText, m_addressImgView->top(),
        TextMetrics::singleLineWidth(model.town, Metrics::kDetailFontSize), kIconSize));

    const bool noDate = model.actBeginTime.isEmpty();
    const bool noPlace = model.town.isEmpty();
    m_dateImgView->setHidden(noDate);
    m_dateLab->setHidden(noDate);
    m_addressImgView->setHidden(noPlace);
    m_addressLab->setHidden(noPlace);

    // The gap fills the row's last 10 points. The list controller hides it on the last row.
    m_gapView->setTop(height - kGapHeight);
    // Trace for a dated row that is not last: height = picture + 72, gap top = picture + 62,
    // hairline at picture + 61.5. As the last row, height is picture + 62, so the hairline lands
    // at the same picture + 61.5.
    m_separateLine->setFrame(QRectF(0, isLastCell ? height - kHairline : m_gapView->top() - kHairline, w, kHairline));
}
