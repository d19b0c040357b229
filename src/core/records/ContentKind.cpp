/*
 * Maps content kinds to the server's codes and back: `code` switches over the kind, and `fromCode`
 * checks each kind's code in turn.
 */
#include "core/records/ContentKind.h"

std::optional<ContentKind> ContentKind::fromCode(const QString& code)
{
    // For "10" the loop matches at the fifth kind; "4" or an empty text matches none and gives no
    // kind.
    for (const ContentKind kind : { activity(), starTrail(), news(), liveRoom(), starItinerary() }) {
        if (kind.code() == code)
            return kind;
    }
    return std::nullopt;
}

QString ContentKind::code() const
{
    switch (m_value) {
    case Value::Activity:
        return QStringLiteral("0");
    case Value::StarTrail:
        return QStringLiteral("1");
    case Value::News:
        return QStringLiteral("2");
    case Value::LiveRoom:
        return QStringLiteral("3");
    case Value::StarItinerary:
        return QStringLiteral("10");
    }
    return QString();
}
