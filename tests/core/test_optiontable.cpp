// The option tables the command line is parsed and described from: what an
// argument list is taken as (operands where, a value missing, a required
// option left out, a form chosen by its option), and the usage line and help
// rows made from the same table.
#include "cli/optiontable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two forms as a real command has them: the usual one searches directories,
// the other, chosen by --bag, takes no operand.
struct TFixtureOptions {
    bool Quick = false;
    std::string Out;
    std::string Level;
    std::string Bag;
    std::vector<std::string> Dirs;
};

TCliSyntax FixtureSyntax(TFixtureOptions& options, bool optionsFirst = false)
{
    const auto take = [](std::string& to) {
        return [&to](const std::string& value) {
            to = value;
            return value != "bad";
        };
    };
    TCliForm usual;
    usual.Options = {
        {"--out", "FILE", "where to write", "", opRequired, take(options.Out)},
        SwitchOption("--quick", "go quickly", options.Quick),
        {"--low", "N", "a low level", "", opOptional, take(options.Level)},
        {"--high", "N", "a high level\nsecond line", "1|2", opOr, take(options.Level)},
        {"--", "", "the end of the options", "", opOptional, nullptr},
    };
    usual.Operands = "DIR...";
    usual.OptionsFirst = optionsFirst;
    usual.OperandsTo = &options.Dirs;
    TCliForm bag;
    bag.Selector = "--bag";
    bag.Options = {{"--bag", "DIR", "a bag whose help label is wide", "", opRequired, take(options.Bag)},
                   SwitchOption("--quick", "go quickly", options.Quick)};
    bag.MinOperands = 0;
    bag.MaxOperands = 0;
    return {usual, bag};
}

TCliSyntax UsualSyntax(TFixtureOptions& options)
{
    return FixtureSyntax(options);
}

struct TParseCase {
    const char* Title;
    std::vector<std::string> Arguments;
    bool OptionsFirst;
    int Form;  // -1: refused
    std::vector<std::string> Dirs;
};

const TParseCase ParseCases[] = {
    {"options and operands mixed", {"a", "--out", "o", "b", "--quick"}, false, 0, {"a", "b"}},
    {"a value that looks like an option", {"--out", "--quick", "a"}, false, 0, {"a"}},
    {"after -- every word is an operand", {"--out", "o", "--", "--quick", "a"}, false, 0, {"--quick", "a"}},
    {"the first operand ends the options", {"--out", "o", "a", "--quick"}, true, 0, {"a", "--quick"}},
    {"required option missing", {"--quick", "a"}, false, -1, {}},
    {"value missing at the end", {"a", "--out"}, false, -1, {}},
    {"value refused", {"--out", "bad", "a"}, false, -1, {}},
    {"unknown option", {"--out", "o", "--slow", "a"}, false, -1, {}},
    {"no operand", {"--out", "o"}, false, -1, {}},
    {"the selector chooses its form", {"--quick", "--bag", "b"}, false, 1, {}},
    {"an option of the other form", {"--bag", "b", "--low", "1"}, false, -1, {}},
    {"too many operands for the form", {"--bag", "b", "a"}, false, -1, {}},
    {"a selector after -- is an operand", {"--out", "o", "--", "--bag"}, false, 0, {"--bag"}},
};

TEST(OptionTable, TakesArgumentsAsTheTableSays)
{
    for (const TParseCase& test : ParseCases) {
        SCOPED_TRACE(test.Title);
        TFixtureOptions options;
        const TCliSyntax syntax = FixtureSyntax(options, test.OptionsFirst);
        const TCliForm* form = ParseCliArguments(syntax, test.Arguments);
        EXPECT_EQ(form ? int(form - syntax.data()) : -1, test.Form);
        if (form) {
            EXPECT_EQ(options.Dirs, test.Dirs);
        }
    }
}

TEST(OptionTable, SetsWhatTheOptionsName)
{
    TFixtureOptions options;
    ASSERT_NE(ParseCliArguments(FixtureSyntax(options), {"--quick", "--high", "2", "--out", "o", "d"}), nullptr);
    EXPECT_TRUE(options.Quick);
    EXPECT_EQ(options.Level, "2");
    EXPECT_EQ(options.Out, "o");
}

TEST(OptionTable, MakesTheUsageAndHelpFromTheTable)
{
    const TCliSyntax syntax = DescribedSyntax<TFixtureOptions, UsualSyntax>();
    // Required options first, alternatives in one pair of brackets, choices
    // where the table gives them.
    EXPECT_EQ(UsageText("fix", syntax[0]), "fix --out FILE [--quick] [--low N | --high 1|2] [--] DIR...");
    EXPECT_EQ(UsageText("fix", syntax[1]), "fix --bag DIR [--quick]");
    // Rows of the second form only for what the first did not show.
    EXPECT_EQ(OptionRows(syntax), "  --out FILE         where to write\n"
                                  "  --quick            go quickly\n"
                                  "  --low N            a low level\n"
                                  "  --high N           a high level\n"
                                  "                     second line\n"
                                  "  --                 the end of the options\n"
                                  "  --bag DIR          a bag whose help label is wide\n");
    EXPECT_EQ(OptionRow("--a-label-too-wide V", "help"), "  --a-label-too-wide V\n                     help\n");
}

} // namespace
