#pragma once

#include <QString>

#include <span>

class StoredText;

// The texts of records kept in a few large allocations that they share.
//
// A record read from a list reply holds a dozen texts, each read into its own QString: a dozen
// small heap blocks per record, allocated in turn and, when the list is replaced, freed one by
// one from memory that has long left the cache. Copied into blocks filled one after the other,
// a list's texts cost a few allocations to keep and a few to free, and sit together in memory.
//
// Each text stays an ordinary QString: it holds a reference to its block and views its own part
// of it, ended by a null character as every QString's data is. Changing a text while the block
// is shared copies it out first, as for any shared QString; a block is freed with the last text
// that views it. A text kept longer than its record keeps its whole block.
//
// Counting references costs an atomic instruction, which stalls the processor far longer than
// its count of instructions says. A block is therefore counted for every text it could hold when
// it is made, and the counts not handed out are taken back in one step when the next block is
// made or the TextBlock goes; release() lets a record's texts go with one step per block.
class TextBlock
{
public:
    // Blocks start at `firstSize` characters and double up to kLargestBlock: a single record
    // takes one small block, a long list large ones.
    explicit TextBlock(qsizetype firstSize = 512);
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    ~TextBlock();

    // `text` takes the value of `read`. A text read that owns its memory alone is copied into
    // the block and its own memory freed at once, while the allocator can still hand it to the
    // next text read. Null and empty texts, literals and texts shared with others are kept as
    // they are.
    void add(QString& text, QString read);
    // `text` takes the value of a parsed document's text, decoded straight into the block; null
    // when `stored` holds no text.
    void add(QString& text, const StoredText& stored);

    // For a record's destructor: lets go of `texts` (leaving them null) with one count-down for
    // the texts that view the same memory, instead of one each; memory is freed with the last
    // text anywhere that views it, as before.
    static void release(std::span<QString* const> texts);

    // Well under the size at which the allocator maps memory of its own for a block.
    static constexpr qsizetype kLargestBlock = 16 * 1024;

private:
    // Room for `size` characters and their null at m_free, in a new block when this one is full.
    void makeRoom(qsizetype size);
    // `text` views the `size` characters written at m_free.
    void hand(QString& text, qsizetype size);
    // Takes back the counts of the current block not handed out to texts.
    void settle();

    QTypedArrayData<char16_t>* m_block = nullptr;
    char16_t* m_free = nullptr;
    qsizetype m_left = 0;
    // Counts the block was made with, and counts handed to texts so far.
    int m_counted = 0;
    int m_handed = 0;
    qsizetype m_nextSize;
};
