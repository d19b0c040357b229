#include "platform/foundation/RandomText.h"

#include <QRandomGenerator>

namespace {
// The order matters only for compatibility of the draw: a random number modulo 36 indexes it.
constexpr char kUpperAlphabet[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kLowerAlphabet[] = "1234567890abcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetSize = 36;
static_assert(sizeof(kUpperAlphabet) == kAlphabetSize + 1 && sizeof(kLowerAlphabet) == kAlphabetSize + 1);

QString draw(const char* alphabet, int length)
{
    QString text;
    text.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(alphabet[QRandomGenerator::system()->generate() % kAlphabetSize]));
    return text;
}
} // namespace

QString RandomText::upperCase(int length) { return draw(kUpperAlphabet, length); }
QString RandomText::lowerCase(int length) { return draw(kLowerAlphabet, length); }
