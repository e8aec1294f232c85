// The argument walk the searching subcommands (scan, verify, generate, report)
// share. An argument beginning with "--" is an option; "--" alone makes every
// later argument a plain one, so a directory whose name begins with "--" can
// still be given; plain arguments are the directories to search. The search's
// own options, --no-recurse and --pattern P, are taken here; every other
// option goes to the subcommand.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TSearchArguments {
    bool Recurse = true;            // --no-recurse
    std::string Pattern = "*.JPG*"; // --pattern
    std::vector<std::string> Dirs;
};

// Hands an option its value: the argument after it, once.
class TOptionValue final {
public:
    TOptionValue(const std::vector<std::string>& arguments, size_t& at) : m_arguments(arguments), m_at(at) {}

    // False when the option is the last argument.
    bool Take(std::string& value)
    {
        if (m_at + 1 >= m_arguments.size())
            return false;
        value = m_arguments[++m_at];
        return true;
    }

private:
    const std::vector<std::string>& m_arguments;
    size_t& m_at;
};

// Takes one of the subcommand's options; false for an unknown option or a
// missing or bad value.
using TTakeOption = std::function<bool(const std::string& option, TOptionValue& value)>;

// Walks arguments into search and the subcommand's options; false when an
// option is refused or no directory is named.
bool WalkSearchArguments(const std::vector<std::string>& arguments, TSearchArguments& search,
                         const TTakeOption& takeOption);

// True when every directory of search exists (a link to one counts). Else
// writes "quillon-cli: DIR: reason" to standard error for each one that does
// not, or is no directory, and returns false: the command must then stop
// before it searches or writes anything, since a search over a missing
// directory finds nothing and would read as a tree that lost all its files.
bool SearchDirectoriesExist(const TSearchArguments& search);
