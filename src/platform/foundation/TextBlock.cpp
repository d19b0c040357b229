#include "platform/foundation/TextBlock.h"

#include "platform/foundation/StoredText.h"

#include <algorithm>
#include <utility>

namespace {

using Header = QTypedArrayData<char16_t>;

// A text read from a reply owns a block of its own; a literal ("0", "(null)") or the empty text
// owns none, and a text shared with another is not ours to move.
bool ownsItsMemory(const QString& text) { return !text.isEmpty() && text.isDetached(); }

// Makes a text null without counting its reference down: the caller accounts for it.
Header* letGo(QString& text)
{
    QString::DataPointer& data = text.data_ptr();
    Header* header = std::exchange(data.d, nullptr);
    data.ptr = nullptr;
    data.size = 0;
    return header;
}

// Counts `count` references to `header` down at once and frees it when none is left.
void countDown(Header* header, int count)
{
    if (count > 0 && header->ref_.fetchAndSubOrdered(count) == count)
        Header::deallocate(header);
}

} // namespace

TextBlock::TextBlock(qsizetype firstSize)
    : m_nextSize(std::clamp<qsizetype>(firstSize, 2, kLargestBlock))
{
}

TextBlock::~TextBlock() { settle(); }

void TextBlock::settle()
{
    if (m_block)
        countDown(std::exchange(m_block, nullptr), m_counted - m_handed);
    m_left = 0;
}

void TextBlock::add(QString& text, QString read)
{
    if (!ownsItsMemory(read)) {
        text = std::move(read);
        return;
    }
    const qsizetype size = read.size();
    makeRoom(size);
    std::copy_n(reinterpret_cast<const char16_t*>(read.constData()), size, m_free);
    // The text read was ours alone: nobody else can be counting its references.
    Header::deallocate(letGo(read));
    hand(text, size);
}

void TextBlock::add(QString& text, const StoredText& stored)
{
    // Only a text of one character or more may take room: the block's counts are made for texts
    // of at least two characters with the null.
    if (!stored.isText()) {
        text = QString();
        return;
    }
    makeRoom(stored.mostLength());
    hand(text, stored.writeTo(m_free));
}

void TextBlock::makeRoom(qsizetype size)
{
    if (size + 1 <= m_left)
        return;
    settle();
    const qsizetype blockSize = std::max(m_nextSize, size + 1);
    m_nextSize = std::min(m_nextSize * 2, kLargestBlock);
    auto [block, start] = Header::allocate(blockSize);
    Q_CHECK_PTR(block);
    // Every text takes at least two characters (one and its null), so the block holds no more
    // texts than half its size; the counts not used are taken back by settle(). A block larger
    // than kLargestBlock holds the one text it was made for.
    m_counted = int(std::min(blockSize / 2 + 1, kLargestBlock));
    m_handed = 0;
    block->ref_.storeRelaxed(m_counted);
    m_block = block;
    m_free = start;
    m_left = blockSize;
}

void TextBlock::hand(QString& text, qsizetype size)
{
    m_free[size] = u'\0';
    ++m_handed;
    text = QString(QString::DataPointer(m_block, m_free, size));
    m_free += size + 1;
    m_left -= size + 1;
}

void TextBlock::release(std::span<QString* const> texts)
{
    for (auto first = texts.begin(); first != texts.end(); ++first) {
        Header* const header = (*first)->data_ptr().d_ptr();
        if (!header)
            continue;
        int holders = 0;
        for (auto text = first; text != texts.end(); ++text) {
            if ((*text)->data_ptr().d_ptr() == header) {
                letGo(**text);
                ++holders;
            }
        }
        countDown(header, holders);
    }
}
