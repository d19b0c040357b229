/*
 * Lays out and fills a comment row whose text block grows with the comment. The constructor places
 * every view for a text height of zero inside an 82-point row. reloadDataWithModel then stores the
 * record, sets the row to heightForRow, gives the text label the measured height and moves the
 * title band, date and separator down by that same height. setAttributeWithContent styles the
 * worded row text, colouring "我" and the name that rowKey reports.
 */
#include "mine/messages/MyCommentCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

using namespace Qt::Literals::StringLiterals;

MyCommentCell::MyCommentCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, 82));
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();

    m_headImg = new ImageView(QRectF(10, 10, 45, 45), content);
    m_headImg->setObjectName(u"headImg"_s);
    m_headImg->setBackgroundColor(Palette::kPicturePlaceholder);
    m_headImg->setCornerRadius(22);
    m_headImg->setClipsToBounds(true);

    // Zero height until a record arrives. The width w - 75 equals MyCommentModel::textWidth, the
    // width commentTextHeight was measured at, so the measured lines fit.
    m_commentLabel = new Label(QRectF(65, 10, w - 75, 0), content);
    m_commentLabel->setObjectName(u"commentLabel"_s);
    m_commentLabel->setNumberOfLines(0);
    m_commentLabel->setFontSize(MyCommentModel::kFontSize);
    m_commentLabel->setTextColor(Palette::kHintText);
    m_commentLabel->setBackgroundColor(Qt::transparent);

    m_titleBgView = new View(QRectF(65, 20, w - 75, 30), content);
    m_titleBgView->setObjectName(u"titleBgView"_s);
    m_titleBgView->setBackgroundColor(Palette::kMessageBand);
    m_titleLabel = new Label(QRectF(5, 0, m_titleBgView->frameWidth() - 5, 30), m_titleBgView);
    m_titleLabel->setObjectName(u"titleLabel"_s);
    m_titleLabel->setFontSize(17);
    m_titleLabel->setTextColor(Palette::kRowTitleText);
    m_titleLabel->setBackgroundColor(Qt::transparent);

    m_dateLabel = new Label(QRectF(65, 60, m_titleBgView->frameWidth(), 10), content);
    m_dateLabel->setObjectName(u"dateLabel"_s);
    m_dateLabel->setFontSize(10);
    m_dateLabel->setTextColor(Palette::kHintText);
    m_dateLabel->setBackgroundColor(Qt::transparent);

    m_separateLine = new View(QRectF(65, 81.5, w - 75, 0.5), content);
    m_separateLine->setObjectName(u"separateLine"_s);
    m_separateLine->setBackgroundColor(Palette::kSeparator);
}

void MyCommentCell::reloadDataWithModel(const MyCommentModel& model)
{
    m_model = model;
    const double h = model.commentTextHeight;
    // heightForRow adds the fixed 82 points to the same height that shifts the views below, so the
    // row and its views stay in step.
    setHeight(heightForRow(model));
    m_headImg->setImageWithURL(model.headImgUrl, ImageLibrary::imageNamed(u"User_Head_Default"_s));

    m_commentLabel->setHeight(h);
    const QString key = model.rowKey();
    const QString text = model.rowText();
    // AsStored rows have an empty key and show the comment as stored, so they get plain text with
    // no coloured runs.
    if (model.rowForm() != MyCommentModel::RowForm::AsStored)
        m_commentLabel->setAttributedText(setAttributeWithContent(text, key));
    else
        m_commentLabel->setText(text);

    // Example: a text 36 high gives a 118-point row, the band at 56, the date at 96 and the
    // separator at 117.5, each 36 below its constructor position.
    m_titleBgView->setTop(h + 20);
    m_titleLabel->setText(model.title);
    m_dateLabel->setTop(h + 60);
    m_dateLabel->setText(model.createDate);
    m_separateLine->setTop(h + 81.5);
}

AttributedString MyCommentCell::setAttributeWithContent(const QString& content, const QString& key)
{
    AttributedString styled(content);
    // The base run sets colour and size over the whole text; the runs added by `colour` carry only
    // a start, a length and kKeyColor.
    AttributedString::Run whole;
    whole.length = int(content.size());
    whole.color = Palette::kHintText;
    whole.fontSize = MyCommentModel::kFontSize;
    styled.addRun(whole);

    const auto colour = [&styled](qsizetype start, qsizetype length) {
        AttributedString::Run run;
        run.start = int(start);
        run.length = int(length);
        run.color = kKeyColor;
        styled.addRun(run);
    };
    // "我" and the name stand where the row's wording puts them ("我回复NAME：…" or "NAME回复我：…"),
    // whatever the name or the text hold: a name such as "复" or "我是谁" is not looked for.
    const QString iReplied = u"我回复"_s + key + u"："_s;
    const QString repliedToMe = key + u"回复我："_s;
    // Example with key "ab": "我回复ab：hi" gets runs (0,1) and (3,2); "ab回复我：hi" gets (4,1) for "我"
    // and (0,2) for the name. With an empty key only "我" is coloured.
    if (content.startsWith(iReplied)) {
        colour(0, 1);
        if (!key.isEmpty())
            colour(3, key.size());
    } else if (content.startsWith(repliedToMe)) {
        colour(key.size() + 2, 1);
        if (!key.isEmpty())
            colour(0, key.size());
    }
    return styled;
}
