#include "stars/directory/StarListReader.h"

#include "content/stars/index/InitialLetters.h"
#include "core/network/ApiReply.h"
#include "platform/foundation/JsonText.h"

#include <QJsonDocument>

#include <algorithm>
#include <bit>
#include <limits>

// Errors are read from each result; nothing may throw.
#define SIMDJSON_EXCEPTIONS 0
#include <simdjson.h>

using namespace simdjson;

namespace {

// Qt's reader refuses deeper documents.
constexpr int kDeepest = 1024;

// The keys of a star's fields, in the order of StarListReader's slots.
constexpr std::string_view kFieldKeys[] = { "starInfoId", "starName", "headImg", "attentionedCount", "isAttention", "trailCount" };

// A number as Qt's reader takes it; one too small to be told from zero, which it refuses, is not
// taken.
bool readNumber(ondemand::value value, double* number)
{
    const std::string_view token = value.raw_json_token();
    if (value.get_double().get(*number))
        return false;
    return *number != 0 || token.substr(0, token.find_first_of("eE")).find_first_of("123456789") == std::string_view::npos;
}

// The value read to its end, every scalar checked; depth is its level in the document (the
// envelope 1), deeper than Qt's reader goes is refused.
bool walk(ondemand::value value, int depth)
{
    if (depth > kDeepest)
        return false;
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    switch (type) {
    case ondemand::json_type::object: {
        ondemand::object object;
        if (value.get_object().get(object))
            return false;
        for (auto field : object) {
            std::string_view key;
            ondemand::value member;
            if (field.unescaped_key().get(key) || field.value().get(member) || !walk(member, depth + 1))
                return false;
        }
        return true;
    }
    case ondemand::json_type::array: {
        ondemand::array array;
        if (value.get_array().get(array))
            return false;
        for (auto element : array) {
            ondemand::value item;
            if (element.get(item) || !walk(item, depth + 1))
                return false;
        }
        return true;
    }
    case ondemand::json_type::number: {
        double number;
        return readNumber(value, &number);
    }
    case ondemand::json_type::string: {
        std::string_view text;
        return !value.get_string().get(text);
    }
    case ondemand::json_type::boolean: {
        bool truth;
        return !value.get_bool().get(truth);
    }
    case ondemand::json_type::null: {
        bool null = false;
        return !value.is_null().get(null) && null;
    }
    }
    return false;
}

// A value as Qt's reader reads it from its text, or nothing where it refuses it.
std::optional<QJsonValue> qtValue(std::string_view text)
{
    QByteArray wrapped;
    wrapped.reserve(qsizetype(text.size()) + 2);
    wrapped.append('[').append(text.data(), qsizetype(text.size())).append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.array().at(0);
}

// The first UTF-16 code unit of valid UTF-8 text (simdjson has checked the whole body).
char16_t firstUnit(QByteArrayView text)
{
    const auto byte = [&](qsizetype i) { return char32_t(quint8(text[i])); };
    const char32_t lead = byte(0);
    char32_t codePoint = lead;
    if (lead >= 0xF0 && text.size() >= 4)
        codePoint = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    else if (lead >= 0xE0 && text.size() >= 3)
        codePoint = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    else if (lead >= 0xC0 && text.size() >= 2)
        codePoint = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
    return codePoint >= 0x10000 ? QChar::highSurrogate(codePoint) : char16_t(codePoint);
}

} // namespace

// One reading of a body: the envelope and the stars, written into the reader as they come.
class StarListReader::Pass
{
public:
    Pass(StarListReader& out, ondemand::document& document)
        : m_out(out)
        , m_document(document)
    {
    }

    bool readEnvelope(QJsonObject* envelope)
    {
        ondemand::object top;
        if (m_document.get_object().get(top))
            return false;
        for (auto field : top) {
            std::string_view key;
            ondemand::value value;
            if (field.unescaped_key().get(key) || field.value().get(value))
                return false;
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            // Of a key given twice, Qt's reader keeps the last value.
            ondemand::json_type type;
            if (value.type().get(type))
                return false;
            if (key == "datastr" && type == ondemand::json_type::array) {
                clearStars();
                if (!readStars(value))
                    return false;
                envelope->insert(name, QJsonArray());
                continue;
            }
            std::optional<QJsonValue> member = readAsQt(value, 2);
            if (!member)
                return false;
            if (key == "datastr")
                clearStars();
            envelope->insert(name, *member);
        }
        // Nothing may follow the object.
        const char* rest = nullptr;
        return m_document.current_location().get(rest) == OUT_OF_BOUNDS;
    }

private:
    void clearStars()
    {
        m_out.m_headings.clear();
        m_out.m_fields.clear();
    }

    bool readStars(ondemand::value value)
    {
        ondemand::array list;
        if (value.get_array().get(list))
            return false;
        for (auto element : list) {
            ondemand::value item;
            if (element.get(item) || !readStar(item))
                return false;
        }
        return true;
    }

    bool readStar(ondemand::value value)
    {
        ondemand::json_type type;
        if (value.type().get(type))
            return false;
        Fields fields;
        if (type != ondemand::json_type::object) {
            if (!walk(value, 3))
                return false;
            m_out.m_headings.push_back(kNoRecord);
            m_out.m_fields.push_back(fields);
            return true;
        }
        ondemand::object object;
        if (value.get_object().get(object))
            return false;
        for (auto field : object) {
            std::string_view key;
            ondemand::value member;
            if (field.unescaped_key().get(key) || field.value().get(member))
                return false;
            const auto slot = std::find(std::begin(kFieldKeys), std::end(kFieldKeys), key) - std::begin(kFieldKeys);
            if (slot == kSlots ? !walk(member, 4) : !readField(member, &fields[size_t(slot)]))
                return false;
        }
        m_out.m_headings.push_back(m_out.headingOf(fields));
        m_out.m_fields.push_back(fields);
        return true;
    }

    bool readField(ondemand::value value, Field* field)
    {
        ondemand::json_type type;
        if (value.type().get(type))
            return false;
        switch (type) {
        case ondemand::json_type::string: {
            // Taken as a string even when kept in place: a value the pass steps over is not
            // checked for what follows it.
            const std::string_view token = value.raw_json_token();
            ondemand::raw_json_string quoted;
            if (value.get_raw_json_string().get(quoted))
                return false;
            if (keepInPlace(token, field))
                return true;
            std::string_view text;
            if (value.get_string().get(text))
                return false;
            return keep(text, Kind::Text, field);
        }
        case ondemand::json_type::number: {
            double number;
            if (!readNumber(value, &number))
                return false;
            *field = numberField(number);
            return true;
        }
        case ondemand::json_type::boolean: {
            bool truth;
            if (value.get_bool().get(truth))
                return false;
            *field = Field{ 0, 0, truth ? Kind::True : Kind::False };
            return true;
        }
        case ondemand::json_type::null: {
            bool null = false;
            if (value.is_null().get(null) || !null)
                return false;
            *field = Field{ 0, 0, Kind::Null };
            return true;
        }
        case ondemand::json_type::array:
        case ondemand::json_type::object: {
            // Rare: kept as the text the records' rules give it.
            const std::optional<QJsonValue> member = readAsQt(value, 4);
            return member && keep(JsonText::describe(*member).toUtf8().toStdString(), Kind::Composite, field);
        }
        }
        return false;
    }

    // A text without escapes is the bytes between its quotes where it stands in the body: the
    // whole body's UTF-8 was checked as it was read, and nothing else is left to unescape or check.
    // The token runs from the opening quote to the next value, spaces included.
    bool keepInPlace(std::string_view token, Field* field) const
    {
        const size_t closing = token.rfind('"');
        if (closing == std::string_view::npos || closing == 0)
            return false;
        const std::string_view text = token.substr(1, closing - 1);
        if (text.find('\\') != std::string_view::npos)
            return false;
        *field = Field{ quint32(text.data() - m_out.m_body.constData()), quint32(text.size()), Kind::BodyText };
        return true;
    }

    // Appends the bytes to the reader's buffer as the field's.
    bool keep(std::string_view bytes, Kind kind, Field* field)
    {
        QByteArray& texts = m_out.m_texts;
        if (quint64(texts.size()) + bytes.size() > std::numeric_limits<quint32>::max())
            return false;
        *field = Field{ quint32(texts.size()), quint32(bytes.size()), kind };
        texts.append(bytes.data(), qsizetype(bytes.size()));
        return true;
    }

    // A member of the envelope, or an array or object in a star, as Qt's reader gives it: every
    // value is checked by the pass, then the value's own text is read by Qt's reader.
    std::optional<QJsonValue> readAsQt(ondemand::value value, int depth)
    {
        const char* start = value.raw_json_token().data();
        const char* end = nullptr;
        if (!walk(value, depth) || m_document.current_location().get(end))
            return std::nullopt;
        // The pass stands on the separator or bracket after the value.
        return qtValue(std::string_view(start, size_t(end - start)));
    }

    StarListReader& m_out;
    ondemand::document& m_document;
};

QString StarListReader::headingTitle(quint8 heading)
{
    static const std::array<QString, kHeadingCount> titles = [] {
        std::array<QString, kHeadingCount> made;
        made[kFollowed] = InitialLetters::followedGroup();
        for (int letter = kLetterA; letter <= kLetterZ; ++letter)
            made[size_t(letter)] = QString(QChar(u'A' + (letter - kLetterA)));
        made[kNoLetter] = QStringLiteral("#");
        return made;
    }();
    return heading < kHeadingCount ? titles[heading] : QString();
}

std::optional<QJsonObject> StarListReader::read(const QByteArray& body)
{
    *this = StarListReader();
    // Offsets into the body are kept as 32 bits.
    if (quint64(body.size()) + SIMDJSON_PADDING > std::numeric_limits<quint32>::max())
        return std::nullopt;
    // The reader needs readable bytes past the end of its input; the fields' places are in this
    // copy, which the reader keeps.
    m_body.reserve(body.size() + SIMDJSON_PADDING);
    m_body.append(body).append(QByteArray(SIMDJSON_PADDING, '\0'));
    // The pass refuses what is deeper than Qt's reader goes; the parser keeps room for a level
    // past that, so that the refusal is the pass's (an unbalanced body reaches simdjson's own
    // bound otherwise).
    ondemand::parser parser;
    if (parser.allocate(size_t(std::max<qsizetype>(body.size(), 1)), kDeepest + 2)) {
        *this = StarListReader();
        return std::nullopt;
    }
    ondemand::document document;
    ondemand::json_type type;
    if (parser.iterate(m_body.constData(), size_t(body.size()), size_t(m_body.size())).get(document) || document.type().get(type)
        || type != ondemand::json_type::object) {
        *this = StarListReader();
        return std::nullopt;
    }
    QJsonObject envelope;
    if (!Pass(*this, document).readEnvelope(&envelope)) {
        *this = StarListReader();
        return std::nullopt;
    }
    return envelope;
}

StarListReader StarListReader::fromElements(const QJsonArray& elements)
{
    StarListReader stars;
    stars.m_records = ApiReply::recordsOf<StarModel>(elements);
    stars.m_headings.reserve(size_t(elements.size()));
    for (const StarModel& star : std::as_const(stars.m_records)) {
        const QString& title = star.nameFirstLetter;
        quint8 heading = kNoRecord;
        if (title == InitialLetters::followedGroup())
            heading = kFollowed;
        else if (title.size() == 1 && title.front() >= u'A' && title.front() <= u'Z')
            heading = quint8(kLetterA + (title.front().unicode() - u'A'));
        else if (title == QLatin1StringView("#"))
            heading = kNoLetter;
        stars.m_headings.push_back(heading);
    }
    return stars;
}

StarModel StarListReader::recordAt(qsizetype i) const
{
    if (!m_records.isEmpty())
        return m_records.at(i);
    StarModel record;
    if (m_headings[size_t(i)] == kNoRecord)
        return record;
    const Fields& fields = m_fields[size_t(i)];
    record.starInfoID = describe(fields[kStarInfoId]);
    record.starName = asSent(fields[kStarName]);
    record.headImgURL = asSent(fields[kHeadImg]);
    record.attentionedCount = describe(fields[kAttentionedCount]);
    record.isAttention = describe(fields[kIsAttention]);
    record.trailCount = describe(fields[kTrailCount]);
    record.nameFirstLetter = headingTitle(m_headings[size_t(i)]);
    return record;
}

QByteArrayView StarListReader::bytesOf(const Field& field) const
{
    const QByteArray& buffer = field.kind == Kind::BodyText ? m_body : m_texts;
    return QByteArrayView(buffer.constData() + field.offset, field.size);
}

StarListReader::Field StarListReader::numberField(double number)
{
    const auto bits = std::bit_cast<quint64>(number);
    return Field{ quint32(bits), quint32(bits >> 32), Kind::Number };
}

double StarListReader::numberOf(const Field& field) const { return std::bit_cast<double>(quint64(field.offset) | quint64(field.size) << 32); }

// The text forms by the records' own rules (JsonText).
QString StarListReader::describe(const Field& field) const
{
    switch (field.kind) {
    case Kind::BodyText:
    case Kind::Text:
    case Kind::Composite:
        return QString::fromUtf8(bytesOf(field));
    case Kind::Number:
        return JsonText::describe(QJsonValue(numberOf(field)));
    case Kind::True:
    case Kind::False:
        return JsonText::describe(QJsonValue(field.kind == Kind::True));
    case Kind::Null:
        return JsonText::describe(QJsonValue(QJsonValue::Null));
    case Kind::Missing:
        break;
    }
    return JsonText::describe(QJsonValue(QJsonValue::Undefined));
}

QString StarListReader::asSent(const Field& field) const
{
    switch (field.kind) {
    case Kind::BodyText:
    case Kind::Text:
        return QString::fromUtf8(bytesOf(field));
    case Kind::Number:
    case Kind::True:
    case Kind::False:
        return describe(field);
    case Kind::Composite:
    case Kind::Null:
    case Kind::Missing:
        break;
    }
    return QString();
}

// The heading InitialLetters::nameFirstLetter gives the record, from the name and the follow flag
// alone: a flag whose integer value is 1 files the star as followed, any other star goes under the
// initial of its name's first code unit.
quint8 StarListReader::headingOf(const Fields& fields) const
{
    const Field& flag = fields[kIsAttention];
    bool followed = flag.kind == Kind::True;
    if (flag.kind == Kind::Number) {
        const double number = numberOf(flag);
        followed = number == 1 || (number != 0 && JsonText::integerFromText(describe(flag)) == 1);
    } else if (flag.kind == Kind::Text || flag.kind == Kind::BodyText) {
        const QByteArrayView text = bytesOf(flag);
        followed = text == "1" || (text != "0" && JsonText::integerFromText(describe(flag)) == 1);
    }
    if (followed)
        return kFollowed;
    // A name sent as a number or a truth value starts with a digit or a sign; anything but a text
    // has no initial.
    const Field& name = fields[kStarName];
    if ((name.kind != Kind::Text && name.kind != Kind::BodyText) || name.size == 0)
        return kNoLetter;
    const char letter = InitialLetters::hanziInitialLetter(firstUnit(bytesOf(name)));
    if (letter >= 'a' && letter <= 'z')
        return quint8(kLetterA + (letter - 'a'));
    if (letter >= 'A' && letter <= 'Z')
        return quint8(kLetterA + (letter - 'A'));
    return kNoLetter;
}
