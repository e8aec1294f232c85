// Text formatted block by block on several threads comes out whole and in
// item order, never more than the window ahead of what was handed on, and a
// failure on either side ends the run with that failure, after the blocks
// before it.
#include "cli/orderedblocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

using OrderedBlocks::BlockItems;
using OrderedBlocks::FormatInOrder;
using OrderedBlocks::Window;

std::string Sequential(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += std::to_string(i) + '\n';
    return text;
}

void FormatItems(size_t first, size_t last, std::string& text)
{
    for (size_t i = first; i < last; ++i)
        text += std::to_string(i) + '\n';
}

TEST(OrderedBlocks, EveryItemOnceInOrderWithinTheWindow)
{
    for (const size_t count : {size_t(0), size_t(1), BlockItems - 1, BlockItems, BlockItems + 1,
                               (3 * Window + 1) * BlockItems + 7}) {
        for (const unsigned threads : {1u, 2u, 4u}) {
            SCOPED_TRACE(std::to_string(count) + " items on " + std::to_string(threads) + " threads");
            std::atomic<size_t> handedOn{0};
            std::atomic<bool> beyondWindow{false};
            std::string out;
            size_t pieces = 0;
            FormatInOrder(
                count, threads,
                [&](size_t first, size_t last, std::string& text) {
                    // The block handed on may be one ahead of the count taken here.
                    if (first / BlockItems > handedOn + Window)
                        beyondWindow = true;
                    FormatItems(first, last, text);
                },
                [&](std::string& text) {
                    ++handedOn;
                    ++pieces;
                    out += text;
                });
            EXPECT_EQ(out, Sequential(count));
            EXPECT_EQ(pieces, (count + BlockItems - 1) / BlockItems);
            EXPECT_FALSE(beyondWindow);
        }
    }
}

TEST(OrderedBlocks, AFailureEndsTheRunAfterTheBlocksBeforeIt)
{
    constexpr size_t count = 10 * BlockItems, failing = 4;
    for (const bool inFormat : {true, false}) {
        SCOPED_TRACE(inFormat ? "format fails" : "hand-on fails");
        std::string out;
        size_t handed = 0;
        try {
            FormatInOrder(
                count, 2,
                [&](size_t first, size_t last, std::string& text) {
                    if (inFormat && first == failing * BlockItems)
                        throw std::runtime_error("format");
                    FormatItems(first, last, text);
                },
                [&](std::string& text) {
                    if (!inFormat && handed == failing)
                        throw std::runtime_error("hand-on");
                    ++handed;
                    out += text;
                });
            FAIL() << "no failure came out";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), inFormat ? "format" : "hand-on");
        }
        EXPECT_EQ(handed, failing);
        EXPECT_EQ(out, Sequential(failing * BlockItems));
    }
}

} // namespace
