#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// Where a push notice leads: the screen to open (by class name), the inputs to set on it, and
// whether it is presented in a navigation stack of its own instead of pushed.
//
// The payload carries under "custom" a JSON text with `type` (the route number) and `content`
// (an id, a keyword or an address), and for some types `seekType`, `starName` and `headImg`.
class PushRoute
{
public:
    QString screen;
    QVariantMap inputs;
    bool presented = false;

    // The route of a payload. Nothing for a type that opens no screen (6, or outside 0 to 7) and
    // for a payload that cannot be read: no "custom" text, a text that is no JSON object, no
    // `type` or `content`, or a web address that is not http or https. Each refusal is logged.
    static std::optional<PushRoute> fromPayload(const QVariantMap& payload);
};
