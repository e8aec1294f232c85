// The field tokenizer: every operation over a table of the cases the list
// layouts depend on, and the loops a list reader runs over a whole line.
#include "lists/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One "take" operation applied once: the field returned and the rest left.
struct TakeCase {
    // The function narrows the view passed by reference to what is left and returns the field it
    // took.
    const char* label;
    std::string_view (*take)(std::string_view&);
    std::string line;
    std::string field;
    std::string rest;
};

// TakeSpacedName needs a suffix and TakeHtmlToken also takes an offset, so these one-argument
// wrappers fit the table's function pointer.
std::string_view TakeSpacedJpg(std::string_view& line) { return TakeSpacedName(line, ".JPG"); }
std::string_view TakeHtml(std::string_view& line) { return TakeHtmlToken(line); }

// Worked rows: a blank field ends at the first blank and skips the run of blanks and tabs after
// it, while a leading blank gives an empty field. Tab fields keep their blanks. A CSV field skips
// leading blanks; a quoted one ends at its closing quote and drops everything up to the comma, so
// "\"a\"junk" gives "a" with nothing left, and a doubled quote is not an escape. A spaced name
// runs through the word holding the suffix in either case; with no such word it falls back to the
// first blank field.
const TakeCase takeCases[] = {
    {"blank single", TakeBlankField, "A", "A", ""},
    {"blank trailing", TakeBlankField, "AB ", "AB", ""},
    {"blank leading", TakeBlankField, " AB", "", "AB"},
    {"blank run", TakeBlankField, "AB  C", "AB", "C"},
    {"blank tab run", TakeBlankField, "AB\t \tC D", "AB", "C D"},
    {"blank empty", TakeBlankField, "", "", ""},
    {"tab first", TakeTabField, "a\tb\t", "a", "b\t"},
    {"tab last", TakeTabField, "b\t", "b", ""},
    {"tab leading", TakeTabField, "\tx", "", "x"},
    {"tab no trim", TakeTabField, " a \tb", " a ", "b"},
    {"tab none", TakeTabField, "a b", "a b", ""},
    {"csv quoted", TakeCsvField, "  \"my pic.jpg\" ,12345", "my pic.jpg", "12345"},
    {"csv empty field", TakeCsvField, ",x", "", "x"},
    {"csv unclosed quote", TakeCsvField, "\"abc", "abc", ""},
    {"csv plain", TakeCsvField, "\tabc ,d", "abc ", "d"},
    {"csv no comma", TakeCsvField, "abc", "abc", ""},
    {"csv quote no comma", TakeCsvField, "\"a\"junk", "a", ""},
    {"csv doubled quote", TakeCsvField, "\"a\"\"b\",c", "a", "c"},
    {"csv blanks only", TakeCsvField, "  ", "", ""},
    {"spaced name", TakeSpacedJpg, "MY PIC.JPG 12345 640 x 480", "MY PIC.JPG", "12345 640 x 480"},
    {"spaced name lower", TakeSpacedJpg, "  my pic.jpg\t 1", "  my pic.jpg", "1"},
    {"spaced name without suffix", TakeSpacedJpg, "MY PIC 12345", "MY", "PIC 12345"},
    {"spaced name leading blank no suffix", TakeSpacedJpg, " AB", "", "AB"},
    {"spaced name whole line", TakeSpacedJpg, "A B.JPG", "A B.JPG", ""},
    {"spaced name suffix later", TakeSpacedJpg, "X.JPG.BAD 1", "X.JPG.BAD", "1"},
    {"html tag", TakeHtml, "<TD ALIGN=\"LEFT\">x</TD>", "<TD ALIGN=\"LEFT\">", "x</TD>"},
    {"html text", TakeHtml, "x</TD>", "x", "</TD>"},
    {"html end tag", TakeHtml, "</TD>", "</TD>", ""},
    {"html whole text", TakeHtml, "abc", "abc", ""},
    {"html text before tag", TakeHtml, "a<b>", "a", "<b>"},
    {"html short tag", TakeHtml, "<b>", "<", "b>"},
    {"html blank after lt", TakeHtml, "< b>x", "<", " b>x"},
    {"html unclosed", TakeHtml, "<abcd", "<", "abcd"},
    {"html lt alone", TakeHtml, "<", "<", ""},
};

// Parameterized fixture that runs one test for every row of takeCases.
class TakeTest : public ::testing::TestWithParam<TakeCase> {};

// Checks the returned field and what is left in the view after one call.
TEST_P(TakeTest, ReturnsFieldAndLeavesRest)
{
    const TakeCase& c = GetParam();
    std::string_view line = c.line;
    EXPECT_EQ(c.take(line), c.field);
    EXPECT_EQ(line, c.rest);
}

// gtest test names cannot contain blanks, so each label's spaces become underscores.
INSTANTIATE_TEST_SUITE_P(Tokenizer, TakeTest, ::testing::ValuesIn(takeCases),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// Searches for the first '>' only once and passes that offset along, so each call updates it
// instead of scanning again. The loop ends only because every call consumes at least one
// character.
std::vector<std::string> AllHtmlTokens(std::string_view line)
{
    std::vector<std::string> tokens;
    size_t nextClose = line.find('>');
    while (!line.empty())
        tokens.emplace_back(TakeHtmlToken(line, nextClose));
    return tokens;
}

TEST(TakeHtmlToken, CutsARowIntoTagsAndText)
{
    EXPECT_EQ(AllHtmlTokens("<TD ALIGN=\"LEFT\">x</TD>"),
              (std::vector<std::string>{"<TD ALIGN=\"LEFT\">", "x", "</TD>"}));
    // A '>' outside a tag stays inside the text token "a>b", while each '<' that does not open a
    // closed tag becomes a token of its own.
    EXPECT_EQ(AllHtmlTokens("a>b<c> <<d"),
              (std::vector<std::string>{"a>b", "<c>", " ", "<", "<", "d"}));
}

TEST(TakeHtmlToken, EndsOnALongLineOfUnclosedTags)
{
    // Every "<" is its own token; the line is searched for ">" only once.
    const std::string line(1 << 20, '<');
    // This gives 1<<20 (1048576) one-character tokens; a fresh search for '>' on each call would
    // scan the remaining line every time.
    EXPECT_EQ(AllHtmlTokens(line).size(), line.size());
}

TEST(TakeHtmlToken, KeptCloseOffsetMatchesAFreshSearch)
{
    // Each token from the kept offset must equal the one-argument overload's token, and after each
    // call the offset must equal a fresh search of what remains.
    std::string_view kept = "x><a>b>c<<d>e";
    size_t nextClose = kept.find('>');
    std::string_view fresh = kept;
    while (!kept.empty()) {
        EXPECT_EQ(TakeHtmlToken(kept, nextClose), TakeHtmlToken(fresh));
        EXPECT_EQ(nextClose, kept.find('>'));
    }
}

// start is where the take begins, and position is the value that variable holds after the call.
struct DelimitedCase {
    std::string text;
    size_t start;
    char separator;
    std::string field;
    size_t position;
};

TEST(TakeDelimitedField, FromZeroKeepsTheSeparator)
{
    // Positions look one-based: starting at 1 in "Pic001.JPG" gives "Pic001" and 8, one past the
    // '.' at 7. Starting at 0 keeps the separator in the field. A start beyond the text gives ""
    // and leaves the position unchanged.
    const DelimitedCase cases[] = {
        {"Pic001.JPG", 0, '.', "Pic001.", 8},
        {"Pic001.JPG", 1, '.', "Pic001", 8},
        {"Pic001.JPG", 8, '.', "JPG", 11},
        {"Pic001", 0, '.', "Pic001", 7},
        {".JPG", 1, '.', "", 2},
        {"ab", 5, '.', "", 5},
        {"", 0, '.', "", 1},
        {"a;b;c", 3, ';', "b", 5},
    };
    for (const auto& c : cases) {
        size_t position = c.start;
        EXPECT_EQ(TakeDelimitedField(c.text, position, c.separator), c.field) << c.text << " " << c.start;
        EXPECT_EQ(position, c.position) << c.text << " " << c.start;
    }
}

// An odd amount of padding puts the extra blank at the front: "abc" at width 6 pads 2 in front and
// 1 behind. Text longer than the width keeps its first width characters.
TEST(CenterText, PadsFrontFirstOrCuts)
{
    const struct {
        std::string text;
        size_t width;
        std::string result;
    } cases[] = {
        {"W x H", 11, "   W x H   "},
        {"Filesize", 10, " Filesize "},
        {"CRC-32", 8, " CRC-32 "},
        {"Checksum", 8, "Checksum"},
        {"abc", 6, "  abc "},
        {"Description", 4, "Desc"},
        {"", 3, "   "},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CenterText(c.text, c.width), c.result) << c.text << " " << c.width;
}

// Cuts right after the first ".JPG" in either case. "PIC.JPEG" holds no ".JPG" and stays whole,
// while ".JPG " loses its trailing blank.
TEST(CutAfterSuffix, KeepsTextUpToTheFirstSuffix)
{
    const struct {
        std::string text, result;
    } cases[] = {
        {"pic.jpg.bad", "pic.jpg"}, {"PIC.JPGX", "PIC.JPG"}, {"PIC.JPG", "PIC.JPG"},
        {"PIC.JPEG", "PIC.JPEG"},   {"A.JPG.B.JPG", "A.JPG"}, {"", ""},
        {".JPG ", ".JPG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutAfterSuffix(c.text, ".JPG"), c.result) << c.text;
}

// Only '/' separates here: a backslash stays in the name, and a trailing '/' leaves an empty name.
TEST(NamePart, TakesWhatFollowsTheLastSeparator)
{
    EXPECT_EQ(NamePart("/home/u/lists/BEACH.CRC"), "BEACH.CRC");
    EXPECT_EQ(NamePart("BEACH.CRC"), "BEACH.CRC");
    EXPECT_EQ(NamePart("/home/u/"), "");
    EXPECT_EQ(NamePart("a\\b"), "a\\b");
}

// Grouping marks may fall anywhere among the digits. A blank or a multi-byte separator counts only
// before exactly three digits, so "12 3" and "12 3456" stop at "12". A sequence that is not taken
// as a separator ends the number.
TEST(CleanNumber, KeepsTheDigitsOfTheFirstNumber)
{
    const struct {
        std::string text, result;
    } cases[] = {
        {"1,234,567", "1234567"}, {"1.234.567 bytes", "1234567"}, {"(1'024)", "1024"},
        {"640x480", "640"},       {"abc", ""},
        {"", ""},                 {",.'", ""},                    {"x9,", "9"},
        // Blanks and the other separators of locales group digits in threes only.
        {"12 345", "12345"},      {"12 3", "12"},                 {"12 3456", "12"},
        {"1 234 567 bytes", "1234567"},                           {"12 345x", "12345"},
        {"9\xC2\xA0" "395", "9395"},  {"9\xA0" "395", "9395"},      {"1\xE2\x80\xAF" "234\xE2\x80\xAF" "567", "1234567"},
        {"1\xE2\x80\x99" "234", "1234"}, {"1\xE2\x80\x99" "23", "1"},   {"12\xE2\x80\x9C" "345", "12"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        CleanNumber(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

// Only '0' to '9' and upper-case 'A' to 'F' count as hex digits, and empty text passes.
TEST(Hex, OnlyUpperCaseDigitsCount)
{
    EXPECT_TRUE(IsHexText("0001A2B3"));
    EXPECT_FALSE(IsHexText("0001a2b3"));
    EXPECT_TRUE(IsHexText(""));
    EXPECT_FALSE(IsHexText("ABCDEFG"));
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('A'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
}

TEST(Hex, ParsesWrappingAndRejectsBadDigits)
{
    // Values wrap at 32 bits: 0x1FFFFFFFF keeps its low 32 bits, 0xFFFFFFFF. Empty text gives 0.
    EXPECT_EQ(ParseHexNumber("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseHexNumber("1FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseHexNumber("0A1B2C3D"), 0x0A1B2C3Du);
    EXPECT_EQ(ParseHexNumber(""), 0u);
    // The error message names the bad character: 'a' for "0a" and 'G' for the other two.
    for (const char* bad : {"0G", "G0000000000", "0a"}) {
        try {
            ParseHexNumber(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const EHexDigitError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("Not a hexadecimal digit: ") + (bad[1] == 'a' ? 'a' : 'G'));
        }
    }
}

// Leading blanks become '0' so that padded hex reads as eight digits.
TEST(ZeroFillBlanks, FillsPaddedHex)
{
    EXPECT_EQ(ZeroFillBlanks("   1A2B3"), "0001A2B3");
    EXPECT_EQ(ZeroFillBlanks("FFFFFFFF"), "FFFFFFFF");
    EXPECT_EQ(ZeroFillBlanks(""), "");
}

// Digits, commas and blanks all mark the next letter as a word start, which is why "1st" becomes
// "1St" and "a,b" becomes "A,B".
TEST(CapitalizeWords, UpperCasesWordStarts)
{
    EXPECT_EQ(CapitalizeWords("wed, 24 sep 1997 19:29:26"), "Wed, 24 Sep 1997 19:29:26");
    EXPECT_EQ(CapitalizeWords("1st place"), "1St Place");
    EXPECT_EQ(CapitalizeWords("a,b c"), "A,B C");
    EXPECT_EQ(CapitalizeWords("Abc"), "ABc");  // an upper-case letter leaves the word start pending
    EXPECT_EQ(CapitalizeWords(""), "");
}

// A control byte such as \x01 is trimmed like a blank at either end, while inner blanks stay.
TEST(TrimControls, DropsControlsAndBlanksAtBothEnds)
{
    EXPECT_EQ(TrimControls(" \t\r a b\x01 "), "a b");
    EXPECT_EQ(TrimControls("\x01\x02"), "");
}

} // namespace
