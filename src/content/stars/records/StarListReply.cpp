/*
 * Reads a star list reply without parsing every star. One JsonScanner pass checks the body and
 * records the byte range of each element of `datastr`. The envelope is then parsed with that list
 * cut out, and keepStars marks each element as not an object, plain or unusual. Later, headingAt
 * and recordAt parse an element's bytes only when its plain name and flag are not enough. Every
 * accessor indexes m_stars, which only read fills, so a reply must come from read.
 */
#include "content/stars/records/StarListReply.h"

#include "platform/foundation/JsonScanner.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

const auto kListKey = "datastr"_L1;
constexpr QByteArrayView kNameKey("starName");
constexpr QByteArrayView kFlagKey("isAttention");

} // namespace

StarListReply StarListReply::read(const QByteArray& body)
{
    StarListReply reply;
    reply.m_body = body;
    JsonScanner scanner;
    // The scanner first says whether the body is JSON at all; isObject is asked only after that.
    reply.m_isJson = scanner.scan(body, kListKey);
    reply.m_isObject = reply.m_isJson && scanner.isObject();
    if (!reply.m_isObject)
        return reply;
    if (!scanner.hasList()) {
        // No list to leave out: the envelope is what there is.
        reply.m_envelope = QJsonDocument::fromJson(body).object();
        return reply;
    }
    // The envelope's few members are parsed with the list taken out of the bytes.
    const JsonScanner::Range list = scanner.listRange();
    QByteArray envelope;
    // The envelope is the body minus the list's bytes plus the two of "[]": for a 1000-byte body
    // with the list at 100..900, that is 1000 - 800 + 2 = 202 bytes.
    envelope.reserve(body.size() - (list.end - list.begin) + 2);
    // "[]" is put where the list was, so `datastr` still parses as a list (an empty one) and every
    // other member keeps its value.
    envelope.append(QByteArrayView(body).first(list.begin)).append("[]").append(QByteArrayView(body).sliced(list.end));
    reply.m_envelope = QJsonDocument::fromJson(envelope).object();
    reply.m_hasList = true;
    // This runs after m_body is set, since keepStars reads keys and values out of m_body.
    reply.keepStars(scanner);
    return reply;
}

void StarListReply::keepStars(const JsonScanner& scanner)
{
    const QList<JsonScanner::Member>& members = scanner.members();
    m_stars.reserve(scanner.elements().size());
    for (const JsonScanner::Element& element : scanner.elements()) {
        Star star;
        star.begin = element.value.begin;
        star.end = element.value.end;
        // Only an element starting with '{' is an object; any other stays NotObject, with no
        // heading and an empty record.
        if (m_body.at(star.begin) == '{') {
            // Filed from its two members only when each is given once, under a plain key, the
            // name as a plain text and the flag as the bare 0 or 1 it nearly always is.
            bool plain = true;
            bool flagSeen = false;
            bool nameSeen = false;
            for (qsizetype m = element.firstMember; plain && m < element.firstMember + element.memberCount; ++m) {
                const JsonScanner::Member& member = members.at(m);
                if (member.keyEscaped) {
                    plain = false;
                    break;
                }
                const QByteArrayView key(m_body.constData() + member.key.begin, member.key.end - member.key.begin);
                const QByteArrayView value(m_body.constData() + member.value.begin, member.value.end - member.value.begin);
                if (key == kNameKey) {
                    // A repeated name, a name that is not a string, or one with an escape makes
                    // the element unusual. The bounds skip the quotes: a value `"Li"` at bytes
                    // 50..54 gives 51..53.
                    plain = !nameSeen && value.front() == '"' && !value.contains('\\');
                    nameSeen = true;
                    star.nameBegin = member.value.begin + 1;
                    star.nameEnd = member.value.end - 1;
                } else if (key == kFlagKey) {
                    // Only a bare 0 or 1 is taken; true, 1.0 or "1" send the element to the full
                    // parse, where headingOf reads them.
                    plain = !flagSeen && (value == "0" || value == "1");
                    flagSeen = true;
                    star.followed = value == "1";
                }
            }
            // Without a flag the element is unusual even when plain, because the flag's described
            // text then decides its heading.
            star.kind = plain && flagSeen ? Star::Kind::Plain : Star::Kind::Unusual;
        }
        m_stars.append(star);
    }
}

QJsonParseError StarListReply::parseError() const
{
    // Asked for only when the body is refused: Qt's reader says why in its own words.
    QJsonParseError error{};
    // The whole body is parsed again only to fill in the error.
    QJsonDocument::fromJson(m_body, &error);
    return error;
}

QJsonValue StarListReply::elementAt(qsizetype i) const
{
    const Star& star = m_stars.at(i);
    if (star.kind == Star::Kind::NotObject)
        return QJsonValue();
    // fromRawData wraps the element's bytes in m_body without copying them, and m_body outlives
    // this parse.
    return QJsonDocument::fromJson(QByteArray::fromRawData(m_body.constData() + star.begin, star.end - star.begin)).object();
}

QString StarListReply::headingAt(qsizetype i) const
{
    const Star& star = m_stars.at(i);
    switch (star.kind) {
    case Star::Kind::NotObject:
        return QString();
    case Star::Kind::Plain: {
        // A plain star without a name key keeps nameBegin -1 and is headed by an empty name,
        // unless it is followed.
        const QString name = star.nameBegin < 0 ? QString() : QString::fromUtf8(m_body.constData() + star.nameBegin, star.nameEnd - star.nameBegin);
        return StarModel::headingOfName(name, star.followed);
    }
    case Star::Kind::Unusual:
        break;
    }
    // An unusual element is parsed in full, so its heading is exactly what StarModel::headingOf
    // gives.
    return StarModel::headingOf(elementAt(i));
}

StarModel StarListReply::recordAt(qsizetype i) const
{
    // A non-object skips the parse and gives an empty record, as instanceFromDict does for one.
    if (m_stars.at(i).kind == Star::Kind::NotObject)
        return StarModel();
    return StarModel::instanceFromDict(elementAt(i));
}
