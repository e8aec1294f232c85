// Feeds arbitrary lines to the line parser in every layout and option set. The
// first byte picks the options; the rest is the line. Besides memory safety it
// checks what an accepted line promises: a size above 100, dimensions above 0
// (or "0 x 0", no dimensions) when the list carries them, a name that holds a "."; an SFV line promises a
// name, a CRC-32 and nothing else (no size, no dimensions); a hash list's line
// a name and a whole hash of one kind's length, whose leading 32 bits are its
// figure, and nothing else.
#include "lists/listline.h"
#include "model/checklist.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TListOptions options;
    options.Format = TListFormat(data[0] % lfCount);
    options.AllowSpacedNames = data[0] & 0x04;
    options.HasDimensions = data[0] & 0x08;
    options.HasCheckFigure = data[0] & 0x10;
    options.DecodeEntities = data[0] & 0x20;
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

    TParsedLine parsed;
    if (!ParseListLine(line, options, parsed))
        return 0;
    if (options.Format == lfHashSum) {
        if (parsed.Size != SizeNotListed || parsed.Width != 0 || parsed.Height != 0 || parsed.Name.empty()
            || !HashKindOfHexLength(parsed.Hash.size()) || parsed.CheckFigure != HashPrefixFigure(parsed.Hash))
            std::abort();
        return 0;
    }
    if (!parsed.Hash.empty())
        std::abort();
    if (options.Format == lfSfv) {
        if (parsed.Size != SizeNotListed || parsed.Width != 0 || parsed.Height != 0 || parsed.Name.empty())
            std::abort();
        return 0;
    }
    if (parsed.Size <= 100 || parsed.Name.find('.') == std::string::npos)
        std::abort();
    // "0 x 0" is how a list writes a file without a frame size: no dimensions.
    const bool sized = parsed.Width > 0 && parsed.Height > 0;
    const bool unsized = parsed.Width == 0 && parsed.Height == 0;
    if (options.HasDimensions ? !(sized || unsized) : !unsized)
        std::abort();
    if (!options.HasCheckFigure && parsed.CheckFigure != 0)
        std::abort();
    return 0;
}
