#pragma once

#include <QString>

// The addresses of a list cover: the server names a cover's thumbnail with "_224-160" before the
// extension; the address without it is the full-size picture.
namespace CoverAddress {

// The address with the first "_224-160" taken out; any other address unchanged.
QString originalOf(const QString& address);

// The height of a full-width cover: W × 8/15, the ratio taken in single precision.
double coverHeight(double width);

} // namespace CoverAddress
