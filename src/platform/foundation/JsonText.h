#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// How the application reads the loosely typed values of server replies. Records keep texts; the
// server sends a field as text one day and as a number the next, so every reader goes through
// these rules instead of QJsonValue's strict accessors.
//
// A member can be named by a QString or by a Latin-1 key ("title"_L1); the Latin-1 form is found a
// little faster, which counts for records built by the thousand from one list reply.
class JsonText
{
public:
    // The "%@" text of a value: a text unchanged, an integral number its digits, another number
    // its shortest form, true/false "1"/"0", null "<null>", an array or object its compact JSON,
    // a missing key "(null)".
    static QString describe(const QJsonValue& value);
    static QString describe(QJsonValueConstRef value);
    static QString describe(const QJsonObject& object, const QString& key);
    static QString describe(const QJsonObject& object, QLatin1StringView key);

    // The value as it arrives, for fields stored without formatting: a text unchanged, a number
    // or a truth value as its "%@" text, and a missing key, null, array or object as a null text.
    static QString asSent(const QJsonValue& value);
    static QString asSent(QJsonValueConstRef value);
    static QString asSent(const QJsonObject& object, const QString& key);
    static QString asSent(const QJsonObject& object, QLatin1StringView key);

    // A value read as an integer the way the server's clients always have: numbers truncated,
    // texts by their leading digits ("12abc" is 12, "abc" is 0), true 1, anything else 0.
    static qint64 integer(const QJsonValue& value);
    static qint64 integer(QJsonValueConstRef value);
    static qint64 integer(const QJsonObject& object, const QString& key);
    static qint64 integer(const QJsonObject& object, QLatin1StringView key);
    // The same rule for a text.
    static qint64 integerFromText(const QString& text);

    // A value read as a truth value: numbers not 0; texts that start (after blanks and zeros or a
    // sign) with Y, y, T, t or a digit 1-9; true; anything else false.
    static bool flag(const QJsonValue& value);
    static bool flag(QJsonValueConstRef value);
    static bool flag(const QJsonObject& object, const QString& key);
    static bool flag(const QJsonObject& object, QLatin1StringView key);
    static bool flagFromText(const QString& text);
};
