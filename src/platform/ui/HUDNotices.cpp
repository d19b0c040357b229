#include "platform/ui/HUDNotices.h"

HUDNotices* HUDNotices::shared()
{
    // Made once and never destroyed: a notice may come while the application shuts down.
    static auto* const notices = new HUDNotices;
    return notices;
}
