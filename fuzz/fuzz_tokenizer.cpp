// Runs every tokenizer operation over arbitrary bytes. Besides memory safety it
// checks the promises the list reader's loops rely on: each take makes
// progress on a non-empty line, and the field is a piece of the line it came from.
#include "lists/tokenizer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborts instead of asserting, so the checks hold whatever NDEBUG is.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// An empty field passes wherever it points; any other field must lie inside whole by address.
bool IsPieceOf(std::string_view field, std::string_view whole)
{
    return field.empty() || (field.data() >= whole.data() &&
                              field.data() + field.size() <= whole.data() + whole.size());
}

template <typename Take>
void TakeAll(std::string_view line, Take take)
{
    // Kept because take shrinks line in place.
    const std::string_view whole = line;
    while (!line.empty()) {
        const size_t before = line.size();
        const std::string_view field = take(line);
        // Strictly shorter, or the reader's loop would never end.
        Check(line.size() < before);
        Check(IsPieceOf(field, whole));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    TakeAll(text, [](std::string_view& l) { return TakeBlankField(l); });
    TakeAll(text, [](std::string_view& l) { return TakeTabField(l); });
    TakeAll(text, [](std::string_view& l) { return TakeCsvField(l); });
    TakeAll(text, [](std::string_view& l) { return TakeSpacedName(l, ".JPG"); });
    TakeAll(text, [](std::string_view& l) { return TakeHtmlToken(l); });
    {
        // The cached position of the next '>' must match a fresh search after every take.
        std::string_view line = text;
        size_t nextClose = line.find('>');
        while (!line.empty()) {
            TakeHtmlToken(line, nextClose);
            Check(nextClose == line.find('>'));
        }
    }

    // The start is 0 to 7, possibly past the end: size 3 with data[0] 5 skips the loop, and a
    // position equal to size is taken too.
    size_t position = size > 0 ? data[0] % 8 : 0;
    while (position <= text.size()) {
        const size_t before = position;
        TakeDelimitedField(text, position, '.');
        Check(position > before);
    }

    // The result width is exact both ways: size 10 gives 5 and 20.
    Check(CenterText(text, size / 2).size() == size / 2);
    Check(CenterText(text, size * 2).size() == size * 2);
    Check(IsPieceOf(CutAfterSuffix(text, ".JPG"), text));
    Check(IsPieceOf(NamePart(text), text));

    // CleanNumber edits in place, so it gets a copy; only digits may remain.
    std::string number(text);
    CleanNumber(number);
    for (const char c : number)
        Check(c >= '0' && c <= '9');

    // IsHexText and ParseHexNumber must agree; any exception other than EHexDigitError escapes and
    // is reported as a crash.
    if (IsHexText(text))
        ParseHexNumber(text);
    else {
        try {
            ParseHexNumber(text);
            std::abort();  // an invalid digit must be refused
        } catch (const EHexDigitError&) {
        }
    }

    Check(ZeroFillBlanks(text).size() == size);
    Check(CapitalizeWords(text).size() == size);
    Check(TrimControls(text).size() <= size);
    return 0;
}
