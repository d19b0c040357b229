/*
 * Builds the default options: framedrop 1, nothing else set.
 */
#include "platform/media/StreamPlayerOptions.h"

StreamPlayerOptions StreamPlayerOptions::defaults()
{
    StreamPlayerOptions options;
    options.setPlayerOption(QStringLiteral("framedrop"), 1);
    return options;
}
