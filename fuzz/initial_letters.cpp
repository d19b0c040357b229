// InitialLetters: the group and first Latin character of a star's name as the server sends it. The
// group is always one letter A to Z, "#" or the followed heading; the first character is at most
// one character of the name's first non-mark character, never a lone half of a pair it was given
// whole.
#include "content/stars/index/InitialLetters.h"
#include "support/FuzzSupport.h"

namespace {

bool isGroup(const QString& group)
{
    if (group == InitialLetters::followedGroup() || group == u"#") {
        return true;
    }
    return group.size() == 1 && group.front() >= u'A' && group.front() <= u'Z';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    const QString isAttention = QString::fromUtf8(input.takeLine());
    // UTF-16 as it comes, so that lone surrogates and unpaired halves reach the readers too.
    const QByteArray rest = input.takeRest();
    const QString name(reinterpret_cast<const QChar*>(rest.constData()), rest.size() / 2);

    if (!isGroup(InitialLetters::nameFirstLetter(name, isAttention)))
        FuzzSupport::fail("a name falls into no group of the index");
    if (!isGroup(InitialLetters::indexLetter(name)) || InitialLetters::indexLetter(name) == InitialLetters::followedGroup())
        FuzzSupport::fail("a name's index letter is no letter or #");

    const QString first = InitialLetters::firstCharactor(name);
    if (first.size() > 2 || (name.isEmpty() && !first.isEmpty()))
        FuzzSupport::fail("the first character is longer than one character");
    if (first.size() == 2 && !(first.at(0).isHighSurrogate() && first.at(1).isLowSurrogate()))
        FuzzSupport::fail("the first character is two characters");
    return 0;
}
