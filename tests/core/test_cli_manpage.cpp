// The manual page's option list is written by hand, for a reader, while
// --help and the parser come from each command's option table: this test
// holds the two together, so an option added, renamed or dropped in a table
// fails here until the page says the same. Under OPTIONS, a subsection named
// after a command, or naming the commands it serves in parentheses, lists its
// options as .TP entries whose first line is the option and its value.
#include "cli/clicommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using TOptionsByCommand = std::map<std::string, std::set<std::string>>;

// "\-\-pattern" as typed: "--pattern"; the font escapes and quotes of
// ".BI \-\-pattern " P"" dropped.
std::string Plain(std::string text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
            plain += '-';
            ++i;
        } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'f')
            i += 2;
        else if (text[i] != '"')
            plain += text[i];
    }
    // ".BI --pattern  P" leaves two blanks where the quote was
    std::string single;
    for (const char c : plain)
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    while (!single.empty() && single.back() == ' ')
        single.pop_back();
    return single;
}

// The commands a subsection heading serves: "scan", "generate --from-index"
// (generate), "Reading a list (verify, report, mark)"; none for the rest.
std::vector<std::string> HeadingCommands(const std::string& heading)
{
    std::vector<std::string> commands;
    const size_t open = heading.find('(');
    std::istringstream names(open == std::string::npos ? heading.substr(0, heading.find(' '))
                                                        : heading.substr(open + 1, heading.find(')') - open - 1));
    for (std::string name; std::getline(names >> std::ws, name, ',');)
        for (const TCliCommand& command : CliCommands())
            if (name == command.Name)
                commands.push_back(name);
    return commands;
}

TOptionsByCommand ManPageOptions()
{
    std::ifstream page(QUILLON_CLI_MAN_PAGE);
    EXPECT_TRUE(page.good()) << QUILLON_CLI_MAN_PAGE;
    TOptionsByCommand options;
    std::vector<std::string> commands;
    bool inOptions = false;
    bool entryStarts = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH", 0) == 0)
            inOptions = line == ".SH OPTIONS";
        else if (!inOptions)
            continue;
        else if (line.rfind(".SS ", 0) == 0)
            commands = HeadingCommands(Plain(line.substr(4)));
        else if (line == ".TP")
            entryStarts = true;
        else if (entryStarts) {
            entryStarts = false;
            const size_t space = line.find(' ');
            for (const std::string& command : commands)
                options[command].insert(Plain(line.substr(space + 1)));
        }
    }
    return options;
}

TOptionsByCommand TableOptions()
{
    TOptionsByCommand options;
    for (const TCliCommand& command : CliCommands())
        for (const TCliForm& form : command.Syntax())
            for (const TCliOption& option : form.Options)
                options[command.Name].insert(option.Value.empty() ? option.Name : option.Name + ' ' + option.Value);
    return options;
}

TEST(CliManPage, ListsTheOptionsOfEveryCommandAsItsTableDoes)
{
    const TOptionsByCommand page = ManPageOptions();
    const TOptionsByCommand tables = TableOptions();
    for (const auto& [command, options] : tables) {
        SCOPED_TRACE(command);
        const auto found = page.find(command);
        ASSERT_NE(found, page.end()) << "the page lists no option of " << command;
        for (const std::string& option : options)
            EXPECT_TRUE(found->second.count(option)) << "the page lacks " << option;
        for (const std::string& option : found->second)
            EXPECT_TRUE(options.count(option)) << "the table lacks " << option;
    }
    EXPECT_EQ(page.size(), tables.size()) << "the page names a command that has no table";
}

} // namespace
