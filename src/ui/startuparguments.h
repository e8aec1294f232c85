// The window program's command line: "quillon [--search] [--reset] [DIRECTORY | FILE]...".
// Each directory named joins the directory list, a file adds the directory
// that holds it (as when it is dropped), and --search starts the file search
// at once; --reset starts with the design's defaults instead of what the last
// run left; --help and --version answer on the terminal without a window.
//
// Parsing is kept apart from the program's entry so that it runs without a
// display (the help must answer over a plain terminal) and so tests can
// drive it without starting the event loop. Names are file system bytes, as
// the command line gives them.
#pragma once

#include <string>
#include <vector>

class TFrmRecurDir;

struct TStartupArguments {
    enum TRequest {
        srOpenWindow,  // show the window, with Names and Search
        srHelp,        // --help: print HelpText
        srVersion,     // --version
        srBadUsage,    // an option the program does not know: BadOption
    };
    TRequest Request = srOpenWindow;
    bool Search = false;
    bool Reset = false;  // --reset: start with the design's defaults, forgetting the last run
    std::vector<std::string> Names;
    std::string BadOption;
};

namespace StartupArguments {

// What Arguments (the command line without the program's name) ask for.
// --help or --version anywhere before a "--" answers that alone; after "--"
// every argument is a name, even one that starts with "-".
TStartupArguments Parse(const std::vector<std::string>& Arguments);

// The text --help prints.
const char* HelpText();

// The directory each existing name adds, in order: a directory itself, any
// other file the directory that holds it. A relative name is taken from the
// current directory, and "." and ".." steps are resolved without following
// links. Names of nothing are left out and put in *Missing.
std::vector<std::string> DirectoriesOf(const std::vector<std::string>& Names, std::vector<std::string>* Missing);

// Adds the directories of Arguments' names to Window's directory list, then
// starts the file search when asked. Returns the names of nothing, which
// added no directory.
std::vector<std::string> Apply(TFrmRecurDir& Window, const TStartupArguments& Arguments);

} // namespace StartupArguments
