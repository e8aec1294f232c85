/*
 * Prints one line per examined entry in list order: FormatInOrder splits the index range into
 * blocks formatted on every usable processor, and the second callback writes each block out.
 */
#include "entrylines.h"

#include "orderedblocks.h"
#include "workers/io/usableprocessors.h"

#include <cstdio>

bool PrintExaminedEntryLines(const TFileList& Files, const TAppendEntryLine& AppendLine)
{
    bool written = true;
    OrderedBlocks::FormatInOrder(
        Files.size(), UsableProcessors(),
        [&](size_t first, size_t last, std::string& text) {
            for (size_t i = first; i < last; ++i)
                if (Files[i]->Header)
                    AppendLine(*Files[i], text);
        },
        [&](std::string& text) {
            // After one failed write, the && skips every later fwrite, and false is returned.
            written = written && std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        });
    return written;
}
