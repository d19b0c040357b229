// The stored text of a comment, written and read by ReplyMarkup. The whole input is read as a
// stored text (a reply "回复<font color='#00377F'>@name:</font>answer", with <br/>, or anything a
// server may hold), and written back as what a user typed: the whole input as a plain comment,
// and its first line as a nickname replied to with the rest as the answer.
//
// Rules: every styled run lies inside the text; only a text that starts with the reply the app
// writes colours a name, and then everything after the first closing tag is shown; what a user
// typed reads back exactly as typed, without a coloured name in a plain comment and with exactly
// the replied name coloured in a reply; a reply without tags in it keeps its wire form.
#include "core/tools/ReplyMarkup.h"
#include "support/FuzzSupport.h"

namespace {

const QString kPrefix = QStringLiteral("回复");
const QString kOpenSingle = QStringLiteral("<font color='#00377F'>");
const QString kOpenDouble = QStringLiteral("<font color=\"#00377F\">");
const QString kClose = QStringLiteral("</font>");

void checkRunsInside(const AttributedString& styled)
{
    for (const AttributedString::Run& run : styled.runs()) {
        if (run.start < 0 || run.length < 0 || run.start + qint64(run.length) > styled.text().size())
            FuzzSupport::fail("a styled run reaches outside the text");
    }
    styled.formatRanges();
}

// The part of the shown text drawn as the replied user's name (coloured and linked).
QString linkedPart(const AttributedString& styled)
{
    QString linked;
    for (int i = 0; i < styled.text().size(); ++i) {
        if (styled.attributesAt(i).link)
            linked += styled.text().at(i);
    }
    return linked;
}

void readStored(const QString& stored)
{
    const AttributedString styled = ReplyMarkup::formatContentConversion(stored);
    checkRunsInside(styled);
    const QString text = QString(stored).remove(QStringLiteral("<br/>"));
    const bool leadingReply = text.startsWith(kPrefix + kOpenSingle) || text.startsWith(kPrefix + kOpenDouble);
    if (!leadingReply && !linkedPart(styled).isEmpty())
        FuzzSupport::fail("a text that does not start with the reply tag coloured a name");
    const qsizetype close = leadingReply ? text.indexOf(kClose, kPrefix.size() + kOpenSingle.size()) : -1;
    // Without inert marks the answer is shown as stored: nothing after the first closing tag is lost.
    if (close >= 0 && !text.contains(QChar(ReplyMarkup::kInertMark)) && !styled.text().endsWith(text.mid(close + kClose.size())))
        FuzzSupport::fail("text after the first closing tag of a reply was lost");
}

void writeTyped(const QString& nickName, const QString& typed, const QString& whole)
{
    const AttributedString plain = ReplyMarkup::formatContentConversion(ReplyMarkup::plainContent(whole));
    checkRunsInside(plain);
    if (plain.text() != whole)
        FuzzSupport::fail("a plain comment does not read back as typed");
    if (!linkedPart(plain).isEmpty())
        FuzzSupport::fail("a plain comment coloured a name");

    const QString stored = ReplyMarkup::replyContent(nickName, typed);
    const AttributedString reply = ReplyMarkup::formatContentConversion(stored);
    checkRunsInside(reply);
    const QString name = QLatin1Char('@') + nickName + QLatin1Char(':');
    if (reply.text() != kPrefix + name + typed)
        FuzzSupport::fail("a reply does not read back as typed");
    if (linkedPart(reply) != name)
        FuzzSupport::fail("a reply did not colour exactly the replied name");
    if (!nickName.contains(QLatin1Char('<')) && !typed.contains(QLatin1Char('<')) && stored != kPrefix + kOpenSingle + name + kClose + typed)
        FuzzSupport::fail("a reply without tags lost its wire form");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QString whole = QString::fromUtf8(input.all());
    readStored(whole);
    const QString nickName = QString::fromUtf8(input.takeLine());
    const QString typed = QString::fromUtf8(input.takeRest());
    writeTyped(nickName, typed, whole);
    return 0;
}
