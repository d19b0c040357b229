#include "core/tools/ReplyMarkup.h"

namespace {
const QString kLineBreakTag = QStringLiteral("<br/>");
const QString kOpenTagSingle = QStringLiteral("<font color='#00377F'>");
const QString kOpenTagDouble = QStringLiteral("<font color=\"#00377F\">");
const QString kCloseTag = QStringLiteral("</font>");
const QString kReplyPrefix = QStringLiteral("回复");

// Whether the "<" at `at` needs the mark: it opens a tag the reader knows, or a mark follows it.
bool needsMark(const QString& text, qsizetype at)
{
    if (at + 1 < text.size() && text.at(at + 1) == QChar(ReplyMarkup::kInertMark))
        return true;
    const QStringView from = QStringView(text).mid(at);
    for (const QString& tag : { kLineBreakTag, kOpenTagSingle, kOpenTagDouble, kCloseTag }) {
        if (from.startsWith(tag))
            return true;
    }
    return false;
}

QString makeInert(const QString& text)
{
    if (!text.contains(QLatin1Char('<')))
        return text;
    QString inert;
    inert.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        inert.append(text.at(i));
        if (text.at(i) == QLatin1Char('<') && needsMark(text, i))
            inert.append(QChar(ReplyMarkup::kInertMark));
    }
    return inert;
}

// Takes one mark away after every "<": the text as the user wrote it.
QString restore(const QString& text)
{
    QString restored;
    restored.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        restored.append(text.at(i));
        if (text.at(i) == QLatin1Char('<') && i + 1 < text.size() && text.at(i + 1) == QChar(ReplyMarkup::kInertMark))
            ++i;
    }
    return restored;
}

struct Parsed
{
    QString display;
    QString name; // the replied user's part ("@name:"), empty when there is none
};

Parsed parse(QString text)
{
    text.remove(kLineBreakTag);

    // Only the tag the app writes, right after the reply prefix at the start, makes a reply.
    QString openTag;
    if (text.startsWith(kReplyPrefix)) {
        const QStringView afterPrefix = QStringView(text).sliced(kReplyPrefix.size());
        for (const QString& tag : { kOpenTagSingle, kOpenTagDouble }) {
            if (afterPrefix.startsWith(tag))
                openTag = tag;
        }
    }
    if (openTag.isEmpty())
        return { restore(text), {} };

    const qsizetype nameStart = kReplyPrefix.size() + openTag.size();
    const qsizetype close = text.indexOf(kCloseTag, nameStart);
    if (close < 0) {
        // An opening tag that is never closed: no name part is guessed, and the tag itself does
        // not reach the screen.
        return { kReplyPrefix + restore(text.mid(nameStart)), {} };
    }
    // The name ends at the first closing tag: the answer after it is shown whole, closing tags
    // and all.
    const QString name = restore(text.mid(nameStart, close - nameStart));
    const QString rest = restore(text.mid(close + kCloseTag.size()));
    return { kReplyPrefix + name + rest, name };
}
} // namespace

QString ReplyMarkup::plainContent(const QString& typed) { return makeInert(typed); }

QString ReplyMarkup::replyContent(const QString& nickName, const QString& typed)
{
    return kReplyPrefix + kOpenTagSingle + QLatin1Char('@') + makeInert(nickName) + QLatin1Char(':') + kCloseTag + makeInert(typed);
}

QUrl ReplyMarkup::productSite()
{
    const QUrl configured(qEnvironmentVariable("MIRELO_PRODUCT_SITE"), QUrl::StrictMode);
    if (configured.isValid() && !configured.scheme().isEmpty())
        return configured;
    return QUrl(QStringLiteral("http://www.mirelo.example/"));
}

AttributedString ReplyMarkup::formatContentConversion(const QString& stored)
{
    const Parsed parsed = parse(stored);
    AttributedString styled(parsed.display);
    AttributedString::Run whole;
    whole.length = int(parsed.display.size());
    whole.color = kTextColor;
    whole.fontSize = kFontSize;
    styled.addRun(whole);
    // The name stands right after the reply prefix. Searching the display text for it would find
    // an earlier copy when the name also occurs in the prefix ("复"), and colour the wrong part.
    if (!parsed.name.isEmpty()) {
        AttributedString::Run name;
        name.start = int(kReplyPrefix.size());
        name.length = int(parsed.name.size());
        name.color = kNameColor;
        name.link = productSite();
        styled.addRun(name);
    }
    AttributedString::ParagraphStyle paragraph;
    paragraph.wrapAtCharacterBoundaries = true;
    styled.setParagraphStyle(paragraph);
    return styled;
}
