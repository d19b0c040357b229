// Fictional stars for the star directory, made from a fixed seed so that every run of the demo
// server lists the same ones: Chinese names (some starting with a digit or a Latin letter), spread
// over the five regions, with ids that no hand-made star uses.
#pragma once

#include "demo/content/StarRecord.h"

#include <QList>
#include <QSet>

class StarGenerator
{
public:
    static constexpr int kDefaultCount = 3200;
    static constexpr quint32 kDefaultSeed = 20261213;
    static constexpr int kFirstId = 20001;

    static QList<StarRecord> generate(int count, quint32 seed, const QSet<QString>& takenIds);
};
