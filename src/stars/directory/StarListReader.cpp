#include "stars/directory/StarListReader.h"

#include <QJsonArray>
#include <QJsonDocument>

// Errors are read from each result; nothing may throw.
#define SIMDJSON_EXCEPTIONS 0
#include <simdjson.h>

using namespace simdjson;

namespace {

// Qt's reader refuses deeper documents.
constexpr int kDeepest = 1024;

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

// The text of a value already walked: from its first character to where the reader stands after
// it, which is a separator or a closing bracket.
bool textUpToHere(ondemand::document& document, const char* start, std::string_view* text)
{
    const char* end = nullptr;
    if (document.current_location().get(end))
        return false;
    *text = std::string_view(start, size_t(end - start));
    return true;
}

// A member of the envelope as Qt's reader reads it, or nothing where it refuses it.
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

QJsonObject qtObject(QByteArrayView text) { return QJsonDocument::fromJson(text.toByteArray()).object(); }

// One star: its element's text and its heading, read from a name that is a text and a follow flag
// that is the number 0 or 1 each given once (nearly every star); any other star's heading is the
// one its element read by Qt gives.
bool fileStar(ondemand::document& document, ondemand::value value, QString* heading, std::string_view* text)
{
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    if (type != ondemand::json_type::object) {
        *text = {};
        *heading = QString();
        return walk(value, 3);
    }
    const char* start = value.raw_json_token().data();
    ondemand::object object;
    if (value.get_object().get(object))
        return false;
    std::string_view name;
    double flag = -1;
    int names = 0;
    int flags = 0;
    bool plain = true;
    for (auto field : object) {
        std::string_view key;
        ondemand::value member;
        if (field.unescaped_key().get(key) || field.value().get(member))
            return false;
        if (key == "starName") {
            ++names;
            if (member.get_string().get(name)) {
                plain = false;
                if (!walk(member, 4))
                    return false;
            }
        } else if (key == "isAttention") {
            ++flags;
            ondemand::json_type memberType;
            if (member.type().get(memberType))
                return false;
            if (memberType != ondemand::json_type::number || !readNumber(member, &flag)) {
                plain = false;
                if (!walk(member, 4))
                    return false;
            }
        } else if (!walk(member, 4)) {
            return false;
        }
    }
    if (!textUpToHere(document, start, text))
        return false;
    if (plain && names <= 1 && flags == 1 && (flag == 0 || flag == 1)) {
        const bool followed = flag == 1;
        *heading = StarModel::headingOfName(followed || names == 0 ? QString() : QString::fromUtf8(name.data(), qsizetype(name.size())), followed);
    } else {
        *heading = StarModel::headingOf(qtObject(QByteArrayView(text->data(), qsizetype(text->size()))));
    }
    return true;
}

} // namespace

StarListReader StarListReader::read(const QByteArray& body)
{
    StarListReader result;
    if (result.readFast(body))
        return result;
    // A body the fast reader refuses is Qt's reader's to judge: it gives the refusal its words, and
    // the few bodies it takes (a lone surrogate escaped in a text, say) are read from its document.
    result = StarListReader();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        result.m_parseError = error;
        return result;
    }
    if (!document.isObject()) {
        result.m_body = Body::NotObject;
        return result;
    }
    result.m_body = Body::Object;
    result.m_envelope = document.object();
    const auto list = result.m_envelope.constFind(QLatin1StringView("datastr"));
    if (list != result.m_envelope.constEnd() && list->isArray()) {
        result.m_hasList = true;
        result.m_list = list->toArray();
        result.m_headings.reserve(result.m_list.size());
        for (const QJsonValue& element : std::as_const(result.m_list))
            result.m_headings.append(StarModel::headingOf(element));
        result.m_envelope.insert(QLatin1StringView("datastr"), QJsonArray());
    }
    return result;
}

bool StarListReader::readFast(const QByteArray& body)
{
    m_bytes = body;
    // The reader needs some readable bytes past the end of its input.
    const padded_string padded(body.constData(), size_t(body.size()));
    thread_local ondemand::parser parser;
    ondemand::document document;
    ondemand::json_type type;
    if (parser.iterate(padded).get(document) || document.type().get(type))
        return false;
    // A document that is no object is left to Qt's reader, which tells a list from no JSON.
    if (type != ondemand::json_type::object)
        return false;
    ondemand::object top;
    if (document.get_object().get(top))
        return false;
    QList<std::string_view> elements;
    for (auto field : top) {
        std::string_view key;
        ondemand::value value;
        if (field.unescaped_key().get(key) || field.value().get(value))
            return false;
        const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
        // Of a key given twice, Qt's reader keeps the last value.
        ondemand::array list;
        if (key == "datastr" && !value.get_array().get(list)) {
            m_headings.clear();
            elements.clear();
            for (auto element : list) {
                ondemand::value item;
                QString heading;
                std::string_view text;
                if (element.get(item) || !fileStar(document, item, &heading, &text))
                    return false;
                m_headings.append(heading);
                elements.append(text);
            }
            m_hasList = true;
            m_envelope.insert(name, QJsonArray());
            continue;
        }
        const char* start = value.raw_json_token().data();
        std::string_view text;
        if (!walk(value, 2) || !textUpToHere(document, start, &text))
            return false;
        const std::optional<QJsonValue> member = qtValue(text);
        if (!member)
            return false;
        if (key == "datastr") {
            m_hasList = false;
            m_headings.clear();
            elements.clear();
        }
        m_envelope.insert(name, *member);
    }
    // Nothing may follow the object.
    const char* rest = nullptr;
    if (document.current_location().get(rest) != OUT_OF_BOUNDS)
        return false;
    // The texts lie in the padded copy: each is kept as the same place in the body.
    m_elements.reserve(elements.size());
    for (const std::string_view text : elements)
        m_elements.append(
            text.empty() ? QByteArrayView() : QByteArrayView(m_bytes.constData() + (text.data() - padded.data()), qsizetype(text.size())));
    m_body = Body::Object;
    return true;
}

StarModel StarListReader::recordAt(qsizetype i) const
{
    if (!m_list.isEmpty())
        return StarModel::instanceFromDict(m_list.at(i));
    const QByteArrayView element = m_elements.value(i);
    return element.isEmpty() ? StarModel() : StarModel::instanceFromDict(qtObject(element));
}
