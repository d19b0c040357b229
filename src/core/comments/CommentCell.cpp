#include "core/comments/CommentCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "core/tools/ReplyMarkup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QCache>
#include <QPlainTextEdit>

#include <cmath>
#include <limits>

namespace {

constexpr double kMargin = 10;
constexpr double kHeadSize = 32;
constexpr double kTextLeft = 50;
constexpr double kNameFontSize = 12;
constexpr double kTimeFontSize = 10;
constexpr double kLineGap = 9;
constexpr double kLineHeight = 0.5;

// The measured height of the rendered comment in points, rounded up to a whole point the way the
// row has always rounded it: through single precision.
double roundedTextHeight(const AttributedString& styled)
{
    const qreal measured = styled.boundingHeight(CommentCell::textWidth(), std::numeric_limits<float>::max());
    return std::ceil(float(measured));
}

// A comment's text and the width it is laid out at: what its measured height depends on.
struct MeasuredComment
{
    QString content;
    double width = 0;
    friend bool operator==(const MeasuredComment& a, const MeasuredComment& b) { return a.width == b.width && a.content == b.content; }
    friend size_t qHash(const MeasuredComment& key, size_t seed = 0) { return qHashMulti(seed, key.content, key.width); }
};

// Every reload of a comment list asks every row's height again (a further page, a pull to refresh,
// a comment sent), and lists repeat short comments: each text is laid out once and then its
// height is kept, for the few hundred texts seen last.
constexpr int kMeasuredCommentsKept = 512;

double measuredTextHeight(const QString& content)
{
    static QCache<MeasuredComment, double> measured(kMeasuredCommentsKept);
    const MeasuredComment key{ content, CommentCell::textWidth() };
    if (const double* height = measured.object(key))
        return *height;
    const double height = roundedTextHeight(ReplyMarkup::formatContentConversion(content));
    measured.insert(key, new double(height));
    return height;
}

} // namespace

CommentCell::CommentCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), 0));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    buildViews();
}

double CommentCell::textWidth() { return Screen::width() - 70; }

void CommentCell::buildViews()
{
    const double w = Screen::width();
    View* content = contentView();

    m_headBtn = new Button(QRectF(kMargin, kMargin, kHeadSize, kHeadSize), content);
    m_headBtn->setObjectName(QStringLiteral("headBtn"));
    m_headBtn->setBackgroundColor(Qt::transparent);
    m_headBtn->setCornerRadius(kHeadSize / 2);
    m_headBtn->setClipsToBounds(true);

    m_nameLab = makeLabel(content, QRectF(kTextLeft, kMargin, textWidth(), 12),
        { .fontSize = kNameFontSize, .bold = true, .color = Palette::kCommentMeta, .name = "nameLab", .text = QStringLiteral("名字") });
    m_publishTimeLab = makeLabel(content, QRectF(kTextLeft, m_nameLab->bottom() + 8, textWidth(), 10),
        { .fontSize = kTimeFontSize, .color = Palette::kCommentMeta, .name = "publishTimeLab", .text = QStringLiteral("2016-11-11  11：11") });

    // The text view's own line padding (5 points each side) is taken out of its frame, so that the
    // lines are laid out exactly textWidth() wide from x 50: the width the row height is measured
    // at. Measured and drawn text then break at the same places and no line is cut off.
    const double padding = TextView::kLinePadding;
    m_commentTextView = new TextView(QRectF(kTextLeft - padding, kTextTop, textWidth() + 2 * padding, 50), content);
    m_commentTextView->setObjectName(QStringLiteral("commentTextView"));
    m_commentTextView->setEditable(false);
    m_commentTextView->setSelectable(false);
    m_commentTextView->setScrollEnabled(false);
    m_commentTextView->setUserInteractionEnabled(false);
    m_commentTextView->setTextContainerInset(QMarginsF(0, 0, 0, 0));
    m_commentTextView->setFontSize(ReplyMarkup::kFontSize);
    m_commentTextView->setTextColor(ReplyMarkup::kTextColor);
    m_commentTextView->setTextAlignment(Qt::AlignLeft);
    m_commentTextView->setBackgroundColor(Qt::transparent);
    // The rendered comment wraps between any two characters, as it is measured.
    m_commentTextView->plainTextEdit()->setWordWrapMode(QTextOption::WrapAnywhere);
    m_commentTextView->plainTextEdit()->setFrameShape(QFrame::NoFrame);

    m_bottomLine = new View(QRectF(0, 0, w, kLineHeight), content);
    m_bottomLine->setObjectName(QStringLiteral("bottomLine"));
    m_bottomLine->setBackgroundColor(Palette::kCommentLine);
}

void CommentCell::setValueForCell(const CommentModel& model) { fill(model.createDate, model.nickName, model.headImgURL, model.content); }

void CommentCell::setData(const BarrageModel& model) { fill(model.createTime, model.nickName, model.headImgURL, model.content); }

void CommentCell::fill(const QString& time, const QString& name, const QString& headAddress, const QString& content)
{
    m_publishTimeLab->setText(time);
    m_nameLab->setText(name);
    m_headBtn->setBackgroundImageWithURL(headAddress, Button::Normal, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    const AttributedString styled = ReplyMarkup::formatContentConversion(content);
    m_commentTextView->setAttributedText(styled);
    layoutText(styled);
}

void CommentCell::layoutText(const AttributedString& styled)
{
    const double height = roundedTextHeight(styled);
    m_commentTextView->setHeight(height);
    // The line starts under the head picture and keeps the row's full width, so it runs on past
    // the right edge.
    m_bottomLine->setOrigin(QPointF(kMargin, m_commentTextView->bottom() + kLineGap));
}

double CommentCell::getCellHeight(const CommentModel& model) { return heightForContent(model.content); }

double CommentCell::getCellHeightByBarrage(const BarrageModel& model) { return heightForContent(model.content); }

double CommentCell::heightForContent(const QString& content) { return measuredTextHeight(content) + kHeightBesideText; }
