#pragma once

#include <QCborValue>
#include <QJsonObject>
#include <QLatin1StringView>

#include <string>
#include <vector>

// Where each Latin-1 key was last found, so that the next object of a list is read without a search.
//
// QJsonObject::constFind is a binary search over the object's keys that compares texts at every
// step (about 700 instructions a lookup); a record of fourteen fields built by the thousand from
// one reply spent nearly half its time there. The objects of one list come from one query and hold
// the same keys in the same (sorted) places, so the place a key was found at last is tried first,
// with a single comparison; the search stays for anything else, so every object reads as before.
// One table serves one thread.
class JsonKeyPlaces
{
public:
    JsonKeyPlaces();

    // The member of `object` under `key`, or object.constEnd(): what constFind answers.
    QJsonObject::const_iterator find(const QJsonObject& object, QLatin1StringView key);

private:
    struct Place
    {
        // The key as the caller passes it: where its text lies, and the text itself, since a key
        // built in a buffer may give way to another text in the same buffer.
        const char* data = nullptr;
        qsizetype size = 0;
        std::string text;
        QCborValue key;
        qsizetype index = -1;
    };

    Place& placeOf(QLatin1StringView key);
    static void remember(Place& place, QLatin1StringView key);

    std::vector<Place> m_places;
    std::size_t m_used = 0;
};
