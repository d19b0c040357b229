#pragma once

#include <QString>

#include <initializer_list>

// The texts of one record moved into a single allocation that they share.
//
// A record read from a list reply holds a dozen texts, each read into its own QString: a dozen
// small heap blocks per record, allocated in turn and, when the list is replaced, freed one by one
// from memory that has long left the cache. Copied into one block, a record's texts cost one
// allocation to keep and one to free, and sit together in memory.
//
// Each text stays an ordinary QString: it holds a reference to the block and views its own part
// of it, ended by a null character as every QString's data is. Changing a text while the block is
// shared copies it out first, as for any shared QString; the block is freed with the last text
// that views it. A text kept longer than its record keeps the whole block.
class TextBlock
{
public:
    // Moves into one block every text that owns its memory alone; null and empty texts, literals
    // and texts shared with others are left as they are.
    static void gather(std::initializer_list<QString*> texts);
};
