/*
 * Turns a cover thumbnail's address into its full-size address, and gives the height of a
 * full-width cover.
 */
#include "news/lists/CoverAddress.h"

namespace CoverAddress {

QString originalOf(const QString& address)
{
    static const QString thumbnailMark = QStringLiteral("_224-160");
    const qsizetype at = address.indexOf(thumbnailMark);
    if (at < 0)
        return address;
    // The mark is removed from a copy, so the caller's string stays as it was.
    return QString(address).remove(at, thumbnailMark.size());
}

double coverHeight(double width)
{
    // For example, a width of 375 gives a height of about 200.
    const float ratio = 8.0f / 15.0f;
    return width * double(ratio);
}

} // namespace CoverAddress
