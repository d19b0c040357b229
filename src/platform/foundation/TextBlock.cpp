#include "platform/foundation/TextBlock.h"

#include <algorithm>

namespace {

// A text read from a reply owns a block of its own; a literal ("0", "(null)") or the empty text
// owns none, and a text shared with another is not ours to move.
bool ownsItsMemory(const QString& text) { return !text.isEmpty() && text.isDetached(); }

} // namespace

void TextBlock::gather(std::initializer_list<QString*> texts)
{
    qsizetype length = 0;
    int owners = 0;
    for (const QString* text : texts) {
        if (ownsItsMemory(*text)) {
            length += text->size() + 1;
            ++owners;
        }
    }
    // One text is in a block of its own already.
    if (owners < 2)
        return;
    auto [block, start] = QTypedArrayData<char16_t>::allocate(length);
    Q_CHECK_PTR(block);
    // Every text gathered holds one reference; the block goes with the last of them.
    block->ref_.storeRelaxed(owners);
    char16_t* at = start;
    for (QString* text : texts) {
        if (!ownsItsMemory(*text))
            continue;
        const qsizetype size = text->size();
        std::copy_n(reinterpret_cast<const char16_t*>(text->constData()), size, at);
        at[size] = u'\0';
        *text = QString(QString::DataPointer(block, at, size));
        at += size + 1;
    }
}
