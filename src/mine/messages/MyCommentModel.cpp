#include "mine/messages/MyCommentModel.h"

#include "core/tools/MyTools.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/Screen.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kOpenTag = u"<font color="_s;
const QString kCloseTag = u"</font>"_s;
const QString kReplyPrefix = u"回复"_s;
// The comment writer puts this mark right after a "<" that a user typed in front of a tag; the
// reader takes one away to give the text as it was typed.
constexpr QChar kInertMark(u'\u2060');

QString restore(const QString& text)
{
    QString restored;
    restored.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        restored.append(text.at(i));
        if (text.at(i) == u'<' && i + 1 < text.size() && text.at(i + 1) == kInertMark)
            ++i;
    }
    return restored;
}

} // namespace

MyCommentModel MyCommentModel::instanceFromDict(const QJsonValue& value)
{
    MyCommentModel record;
    record.setAttributeFromDic(value);
    return record;
}

void MyCommentModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    headImgUrl = JsonText::asSent(object, "headImg"_L1);
    nickName = JsonText::asSent(object, "nickName"_L1);
    type = JsonText::asSent(object, "type"_L1);
    title = JsonText::asSent(object, "title"_L1);
    createDate = JsonText::asSent(object, "createDate"_L1);
    unionId = JsonText::describe(object, "unionId"_L1);
    unionType = JsonText::describe(object, "unionType"_L1);
    // A missing or non-text comment is an empty one: there is nothing to take apart.
    const QJsonValue stored = object.value("content"_L1);
    originalContent = stored.isString() ? stored.toString() : u""_s;
    const CutUp parts = stringCutUpWithString(originalContent);
    content = parts.contentStr;
    atPeople = parts.atPeople;
    // What the row shows, prefix and name included, so that its last line is never cut off.
    commentTextHeight = MyTools::heightForTextWithTextWidth(textWidth(), rowText(), kFontSize);
}

MyCommentModel::CutUp MyCommentModel::stringCutUpWithString(const QString& text)
{
    // A text that is not there is taken apart as an empty one: the parts are always texts.
    const CutUp whole{ text.isNull() ? u""_s : text, u""_s };
    const qsizetype open = text.indexOf(kOpenTag);
    if (open < 0)
        return whole;
    const qsizetype tagEnd = text.indexOf(u'>', open + kOpenTag.size());
    if (tagEnd < 0)
        return whole;
    const qsizetype close = text.indexOf(kCloseTag, tagEnd + 1);
    if (close < 0)
        return whole;
    // "@name:" between the tags; the name ends at the last ":", so a name holding ":" stays whole.
    QString namePart = text.mid(tagEnd + 1, close - tagEnd - 1);
    if (namePart.startsWith(u'@'))
        namePart.remove(0, 1);
    const qsizetype colon = namePart.lastIndexOf(u':');
    if (colon >= 0)
        namePart.truncate(colon);
    if (namePart.isEmpty())
        return whole;
    // The text is everything after the first closing tag, ">" and all.
    return { restore(text.mid(close + kCloseTag.size())), restore(namePart) };
}

MyCommentModel::RowForm MyCommentModel::rowForm() const
{
    const qint64 kind = JsonText::integerFromText(type);
    if (kind == 0 && (originalContent.startsWith(kReplyPrefix) || !atPeople.isEmpty()))
        return RowForm::IReplied;
    if (kind == 1 && originalContent.startsWith(kReplyPrefix))
        return RowForm::RepliedToMe;
    return RowForm::AsStored;
}

QString MyCommentModel::rowText() const
{
    switch (rowForm()) {
    case RowForm::IReplied:
        return u"我回复%1：%2"_s.arg(atPeople, content);
    case RowForm::RepliedToMe:
        return u"%1回复我：%2"_s.arg(nickName, content);
    case RowForm::AsStored:
        break;
    }
    return originalContent;
}

QString MyCommentModel::rowKey() const
{
    switch (rowForm()) {
    case RowForm::IReplied:
        return atPeople;
    case RowForm::RepliedToMe:
        return nickName;
    case RowForm::AsStored:
        break;
    }
    return {};
}

double MyCommentModel::textWidth() { return Screen::width() - 75; }
