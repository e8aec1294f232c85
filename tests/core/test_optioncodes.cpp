// The option codes of the core: every code a menu item or a command line can
// carry converts to its enum and back to the same number, and a number outside
// the table is refused rather than bent into range, so a stray code can never
// choose an option the user did not.
#include "lists/listoptions.h"
#include "lists/markfiles.h"
#include "workers/algorithms/sortorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>

namespace {

struct TCodeSpan {
    const char* Title;
    int First;
    int Last;
    std::function<std::optional<int>(int)> FromCode;
};

template <typename TEnum>
std::function<std::optional<int>(int)> AsInt(std::optional<TEnum> (*fromCode)(int))
{
    return [fromCode](int code) -> std::optional<int> {
        const std::optional<TEnum> value = fromCode(code);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    };
}

const TCodeSpan Spans[] = {
    {"ListFormat", lfText, lfBag, AsInt(&ListFormatFromCode)},
    {"ListCheckKind", lkNone, lkSHA512, AsInt(&ListCheckKindFromCode)},
    {"GeneratedKind", gkCRC32, gkChecksum32K, AsInt(&GeneratedKindFromCode)},
    {"MarkAction", maRenameToBad, maTrash, AsInt(&MarkActionFromCode)},
    {"SortOrder", soNameThenPath, soStatus, AsInt(&SortOrderFromCode)},
    {"HashKind", hkMD5, hkSHA512, AsInt(&HashKindFromCode)},
};

class OptionCodes : public ::testing::TestWithParam<TCodeSpan> {};

TEST_P(OptionCodes, EveryCodeInTheTableRoundTrips)
{
    const TCodeSpan& span = GetParam();
    for (int code = span.First; code <= span.Last; ++code)
        EXPECT_EQ(span.FromCode(code), code) << "code " << code;
}

TEST_P(OptionCodes, CodesOutsideTheTableAreRefused)
{
    const TCodeSpan& span = GetParam();
    for (const int code : {span.First - 1, span.Last + 1, 255, 256 + span.First, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(span.FromCode(code), std::nullopt) << "code " << code;
}

INSTANTIATE_TEST_SUITE_P(Table, OptionCodes, ::testing::ValuesIn(Spans),
                         [](const auto& info) { return std::string(info.param.Title); });

// A list written with one figure reads back as the list of the same figure,
// and a list read is written again with its own figure.
TEST(OptionCodes, WrittenKindReadsBackAsTheSameFigure)
{
    const struct {
        TGeneratedKind Written;
        TListCheckKind Read;
    } cases[] = {{gkCRC32, lkCRC32}, {gkChecksum, lkChecksum}, {gkChecksum32K, lkChecksum32K}};
    for (const auto& c : cases) {
        EXPECT_EQ(ListCheckKindOf(c.Written), c.Read) << "written kind " << int(c.Written);
        EXPECT_EQ(GeneratedKindOf(c.Read), c.Written) << "read kind " << int(c.Read);
    }
}

} // namespace
