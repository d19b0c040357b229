#include "platform/foundation/DateText.h"

#include <QRegularExpression>

QString DateText::minuteText(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<QDateTime> DateText::parseUtcSeconds(const QString& text)
{
    // QDateTime::fromString accepts one-digit fields and surrounding space; the server's form has
    // fixed widths, so the shape is checked first.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto field = [&match](int index) { return match.capturedView(index).toInt(); };
    const QDate day(field(1), field(2), field(3));
    const QTime time(field(4), field(5), field(6));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

QString DateText::weekdayName(const QDateTime& date)
{
    static const char16_t* const names[] = { u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六" };
    if (!date.isValid())
        return {};
    // dayOfWeek() counts Monday as 1 and Sunday as 7; the names start on Sunday.
    return QString::fromUtf16(names[date.toUTC().date().dayOfWeek() % 7]);
}
