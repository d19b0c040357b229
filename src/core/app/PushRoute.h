#pragma once

#include <QVariantMap>
#include <optional>

#include "core/navigation/Route.h"

// Where a push notice leads.
//
// The payload carries under "custom" a JSON text with `type` (the route number) and `content`
// (an id, a keyword or an address), and for some types `seekType`, `starName` and `headImg`.
class PushRoute
{
public:
    // The route of a payload. Nothing for a type that opens no screen (6, or outside 0 to 7) and
    // for a payload that cannot be read: no "custom" text, a text that is no JSON object, no
    // `type` or `content`. Each refusal is logged. (A web page's address is checked where every
    // route is opened, in Router.)
    static std::optional<Route> fromPayload(const QVariantMap& payload);
};
