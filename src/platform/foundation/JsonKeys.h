#pragma once

#include <QLatin1StringView>
#include <QtGlobal>

#include <array>
#include <vector>

// The member names a record reads, named once, so that the objects of a list can be read without
// searching their keys (see JsonMembers).
//
// A record names its keys as members of a struct derived from JsonKeys, each by add("name"_L1),
// and keeps one static instance; the names are literals, which outlive the set.
class JsonKeys
{
public:
    // A name's place in its set.
    struct Key
    {
        int index = -1;
    };

    // Where each key of a set was found in the last object read with these places: one per list,
    // made by whoever walks the list. A place is only a first guess, checked before it is used.
    class Places
    {
    public:
        Places() { m_at.fill(-1); }
        // The member index to try for `key`, or -1.
        qsizetype at(Key key) const { return holds(key) ? m_at[std::size_t(key.index)] : -1; }
        void remember(Key key, qsizetype index)
        {
            if (holds(key))
                m_at[std::size_t(key.index)] = index;
        }

    private:
        // Keys past the last place are searched for every time.
        static constexpr int kPlaces = 64;
        static bool holds(Key key) { return key.index >= 0 && key.index < kPlaces; }
        std::array<qsizetype, kPlaces> m_at;
    };

    // (Named so that a record's keys, which are members of the derived set, hide neither.)
    QLatin1StringView nameOf(Key key) const { return m_names[std::size_t(key.index)]; }

    // Names one more key.
    Key add(QLatin1StringView name);

private:
    std::vector<QLatin1StringView> m_names;
};
