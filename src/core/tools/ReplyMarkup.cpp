#include "core/tools/ReplyMarkup.h"

namespace {
const QString kLineBreakTag = QStringLiteral("<br/>");
const QString kOpenTagSingle = QStringLiteral("<font color='#00377F'>");
const QString kOpenTagDouble = QStringLiteral("<font color=\"#00377F\">");
const QString kCloseTag = QStringLiteral("</font>");
const QString kReplyPrefix = QStringLiteral("回复");

struct Parsed
{
    QString display;
    QString name; // the replied user's part ("@name:"), empty when there is none
};

Parsed parse(QString text)
{
    text.remove(kLineBreakTag);

    QString openTag = kOpenTagSingle;
    qsizetype open = text.indexOf(openTag);
    if (open < 0) {
        openTag = kOpenTagDouble;
        open = text.indexOf(openTag);
    }
    if (open < 0)
        return { text, {} };

    const qsizetype nameStart = open + openTag.size();
    const qsizetype close = text.indexOf(kCloseTag, nameStart);
    if (close < 0) {
        // An opening tag that is never closed: the reply is shown as plain text without the
        // markup, so that neither a dangling tag nor a guessed name part reaches the screen.
        text.remove(kOpenTagSingle);
        text.remove(kOpenTagDouble);
        text.remove(kCloseTag);
        return { text, {} };
    }
    const QString name = text.mid(nameStart, close - nameStart);
    const QString rest = text.mid(text.lastIndexOf(kCloseTag) + kCloseTag.size());
    // Whatever stood before the opening tag is replaced by the reply prefix.
    return { kReplyPrefix + name + rest, name };
}
} // namespace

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
