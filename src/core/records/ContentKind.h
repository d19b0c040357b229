#pragma once

#include <QString>

#include <optional>

// What a comment, a collect or a share is about, as the server codes it in `type` or `destType`:
// "0" activity, "1" star trail, "2" news; shares also know "3" live room and "10" a star's
// itinerary. (The performer list of a detail screen numbers its kinds its own way.)
class ContentKind
{
public:
    enum class Value { Activity, StarTrail, News, LiveRoom, StarItinerary };

    constexpr ContentKind(Value value)
        : m_value(value)
    {
    }

    static constexpr ContentKind activity() { return Value::Activity; }
    static constexpr ContentKind starTrail() { return Value::StarTrail; }
    static constexpr ContentKind news() { return Value::News; }
    static constexpr ContentKind liveRoom() { return Value::LiveRoom; }
    static constexpr ContentKind starItinerary() { return Value::StarItinerary; }

    // The kind a server code names; none for any other text.
    static std::optional<ContentKind> fromCode(const QString& code);

    constexpr Value value() const { return m_value; }
    // The code sent to the server.
    QString code() const;

    constexpr bool operator==(const ContentKind&) const = default;

private:
    Value m_value;
};
