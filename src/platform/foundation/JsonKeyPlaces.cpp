#include "platform/foundation/JsonKeyPlaces.h"

#include <QCborMap>

#include <cstdint>
#include <string_view>

namespace {

// Keys are told apart by where their text lies, which costs no hashing of the text: the
// application names its keys as literals. Open addressing over a power of two; the application
// names about a hundred and fifty keys, and a reader handed keys from outside cannot grow the
// table, which starts over when half full.
constexpr int kSlotBits = 9;
constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;

// Fibonacci hashing: literals lie a few bytes apart, so the address's low bits alone would crowd
// neighbouring slots.
std::size_t slotOf(const char* data)
{
    return std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(data)) * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
}

} // namespace

JsonKeyPlaces::JsonKeyPlaces()
    : m_places(kSlots)
{
}

QJsonObject::const_iterator JsonKeyPlaces::find(const QJsonObject& object, QLatin1StringView key)
{
    if (!key.data())
        return object.constFind(key);
    Place& place = placeOf(key);
    if (place.index >= 0 && place.index < object.size()) {
        // The key at a place is read through QCborMap, which shares the object's storage:
        // QJsonObject hands out keys only as new QStrings, an allocation for each.
        const QCborMap members = QCborMap::fromJsonObject(object);
        if ((members.constBegin() + place.index).key() == place.key)
            return object.constBegin() + place.index;
    }
    const auto member = object.constFind(key);
    if (member != object.constEnd())
        place.index = member - object.constBegin();
    return member;
}

JsonKeyPlaces::Place& JsonKeyPlaces::placeOf(QLatin1StringView key)
{
    const std::string_view text(key.data(), std::size_t(key.size()));
    for (std::size_t slot = slotOf(key.data());; slot = (slot + 1) & (kSlots - 1)) {
        Place& place = m_places[slot];
        if (place.data == key.data() && place.size == key.size()) {
            if (place.text != text)
                remember(place, key);
            return place;
        }
        if (place.data)
            continue;
        if (m_used >= kSlots / 2) {
            m_places.assign(kSlots, Place());
            m_used = 0;
            return placeOf(key);
        }
        ++m_used;
        remember(place, key);
        return place;
    }
}

void JsonKeyPlaces::remember(Place& place, QLatin1StringView key)
{
    place.data = key.data();
    place.size = key.size();
    place.text.assign(key.data(), std::size_t(key.size()));
    place.key = QCborValue(key);
    place.index = -1;
}
