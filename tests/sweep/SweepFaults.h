// The faults the scripted server plays on every action during a sweep: broken transports, broken
// envelopes, refused and expired replies, and payloads of every wrong shape, filled with the keys
// the records read.
#pragma once

#include <QList>
#include <QStringList>

#include "support/ScriptedReply.h"

struct SweepFault
{
    enum class Timing { InTime, SlowerThanTheStay };

    const char* name;
    ScriptedReply reply;
    Timing timing = Timing::InTime;
};

// The keys the application's records read, gathered from its sources when the build is configured.
const QStringList& recordKeys();
// Every fault, in a fixed order.
const QList<SweepFault>& sweepFaults();
// The markup that the markup payloads carry in every text.
QString sweepMarkup();
