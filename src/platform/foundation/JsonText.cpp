#include "platform/foundation/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

bool isIntegral(double number) { return std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9.2e18; }

QString numberText(double number)
{
    // Counts and flags sent as numbers are mostly 0 or 1: their texts are shared, not made.
    if (number == 0)
        return QStringLiteral("0");
    if (number == 1)
        return QStringLiteral("1");
    if (isIntegral(number))
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// The text of a key the object does not have.
QString missingText() { return QStringLiteral("(null)"); }

// The readers below take a QJsonValue or a reference into a parsed object alike. A member read in
// place (QJsonObject::constFind) costs neither the QJsonValue copy of QJsonObject::value nor the
// reference counting that comes with it; a list reply reads thousands of members.
// The "%@" text of a value that is no text, by its type.
template<typename Value>
QString describeOther(const Value& value, QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return missingText();
}

// Most values are texts, so a value is first read as one and its type asked for only when that
// gives nothing (an empty text may read as a null one: then the type still decides).
template<typename Value>
QString describeValue(const Value& value)
{
    QString text = value.toString();
    if (!text.isNull())
        return text;
    const QJsonValue::Type type = value.type();
    return type == QJsonValue::String ? text : describeOther(value, type);
}

template<typename Value>
QString asSentValue(const Value& value)
{
    QString text = value.toString();
    if (!text.isNull())
        return text;
    switch (const QJsonValue::Type type = value.type()) {
    case QJsonValue::String:
        return text;
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return describeOther(value, type);
    default:
        return QString();
    }
}

template<typename Value>
qint64 integerValue(const Value& value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return 0;
        if (number >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (number <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(number);
    }
    case QJsonValue::String:
        return JsonText::integerFromText(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

template<typename Value>
bool flagValue(const Value& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble() != 0;
    case QJsonValue::String:
        return JsonText::flagFromText(value.toString());
    case QJsonValue::Bool:
        return value.toBool();
    default:
        return false;
    }
}

// The same rules for a member of an object, looked up by a key of either kind. The parser keeps
// ASCII keys one byte a character, so a Latin-1 key is compared without widening either side.
template<typename Key>
QString describeMember(const QJsonObject& object, const Key& key)
{
    const auto member = object.constFind(key);
    return member == object.constEnd() ? missingText() : describeValue(*member);
}

template<typename Key>
QString asSentMember(const QJsonObject& object, const Key& key)
{
    const auto member = object.constFind(key);
    return member == object.constEnd() ? QString() : asSentValue(*member);
}

template<typename Key>
qint64 integerMember(const QJsonObject& object, const Key& key)
{
    const auto member = object.constFind(key);
    return member == object.constEnd() ? 0 : integerValue(*member);
}

template<typename Key>
bool flagMember(const QJsonObject& object, const Key& key)
{
    const auto member = object.constFind(key);
    return member != object.constEnd() && flagValue(*member);
}

} // namespace

QString JsonText::describe(const QJsonValue& value) { return describeValue(value); }

QString JsonText::describe(QJsonValueConstRef value) { return describeValue(value); }

QString JsonText::describe(const QJsonObject& object, const QString& key) { return describeMember(object, key); }

QString JsonText::describe(const QJsonObject& object, QLatin1StringView key) { return describeMember(object, key); }

QString JsonText::asSent(const QJsonValue& value) { return asSentValue(value); }

QString JsonText::asSent(QJsonValueConstRef value) { return asSentValue(value); }

QString JsonText::asSent(const QJsonObject& object, const QString& key) { return asSentMember(object, key); }

QString JsonText::asSent(const QJsonObject& object, QLatin1StringView key) { return asSentMember(object, key); }

qint64 JsonText::integer(const QJsonValue& value) { return integerValue(value); }

qint64 JsonText::integer(QJsonValueConstRef value) { return integerValue(value); }

qint64 JsonText::integer(const QJsonObject& object, const QString& key) { return integerMember(object, key); }

qint64 JsonText::integer(const QJsonObject& object, QLatin1StringView key) { return integerMember(object, key); }

qint64 JsonText::integerFromText(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // The digits are gathered towards the sign's own end of the range, so that the minimum, one
    // farther from zero than the maximum, is read exactly; a text past either end clamps to it.
    constexpr qint64 maximum = std::numeric_limits<qint64>::max();
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    qint64 result = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int digit = c.unicode() - '0';
        if (negative) {
            if (result < (minimum + digit) / 10)
                return minimum;
            result = result * 10 - digit;
        } else {
            if (result > (maximum - digit) / 10)
                return maximum;
            result = result * 10 + digit;
        }
    }
    return result;
}

bool JsonText::flag(const QJsonValue& value) { return flagValue(value); }

bool JsonText::flag(QJsonValueConstRef value) { return flagValue(value); }

bool JsonText::flag(const QJsonObject& object, const QString& key) { return flagMember(object, key); }

bool JsonText::flag(const QJsonObject& object, QLatin1StringView key) { return flagMember(object, key); }

bool JsonText::flagFromText(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < n && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= n)
        return false;
    const QChar c = text.at(i);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
           || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}
