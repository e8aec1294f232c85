// FormatInOrder: text made for many items, block by block, on every usable
// processor, and handed on in item order. The command line prints a line per
// file; on a large scan formatting the lines takes a noticeable share of the
// whole run, and the processors are idle by then.
//
// Blocks are formatted at most Window blocks ahead of the one handed on, so
// the text held at once stays small however slowly it is taken (a pipe into
// a slow reader). The calling thread hands each block on as soon as it is
// ready, in order, and formats the next one itself rather than wait.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace OrderedBlocks {

inline constexpr size_t BlockItems = 256;
inline constexpr size_t Window = 8;

// Appends the text of items [First, Last) to Text. Called on several threads
// at once for different blocks: it may only read what the blocks share.
using TFormat = std::function<void(size_t First, size_t Last, std::string& Text)>;
// Takes the text of the next block, in item order; on the calling thread.
using THandOn = std::function<void(std::string& Text)>;

// Formats items [0, Count) in blocks of BlockItems on up to Threads threads
// (the calling one included) and hands each block's text on in order. An
// exception from Format or HandOn stops the formatting and is thrown here,
// once every thread has stopped; the blocks after it are not handed on.
void FormatInOrder(size_t Count, unsigned Threads, const TFormat& Format, const THandOn& HandOn);

} // namespace OrderedBlocks
