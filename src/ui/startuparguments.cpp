/*
 * Turns the window program's command line into a request, maps the names it gives to directories
 * and hands them to the window. Parse walks the arguments once, and DirectoriesOf checks each name
 * on the file system. Apply adds those directories to the window and only then triggers the search
 * action.
 */
#include "ui/startuparguments.h"

#include "ui/models/dropnames.h"
#include "ui/frmrecurdir.h"

#include <QAction>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace StartupArguments {
namespace {

// Builds arguments that carry the request alone, dropping any names or flags gathered so far.
TStartupArguments Only(TStartupArguments::TRequest request)
{
    TStartupArguments arguments;
    arguments.Request = request;
    return arguments;
}

} // namespace

TStartupArguments Parse(const std::vector<std::string>& Arguments)
{
    TStartupArguments result;
    // Cleared by the first "--"; any later "--" is then taken as a name.
    bool options = true;
    for (const std::string& argument : Arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            return Only(TStartupArguments::srHelp);
        } else if (options && argument == "--version") {
            return Only(TStartupArguments::srVersion);
        } else if (options && argument == "--search") {
            result.Search = true;
        } else if (options && argument == "--reset") {
            result.Reset = true;
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            // Kept looking: a later --help still answers.
            if (result.BadOption.empty())
                result.BadOption = argument;
        } else {
            // A lone "-" also lands here as a name, since only arguments longer than one character
            // count as options.
            result.Names.push_back(argument);
        }
    }
    // An unknown option becomes bad usage only after the loop, so a --help or --version after it
    // still wins; the names and flags stay filled in.
    if (!result.BadOption.empty())
        result.Request = TStartupArguments::srBadUsage;
    return result;
}

const char* HelpText()
{
    return "usage: quillon [--search] [--reset] [DIRECTORY | FILE]...\n"
           "\n"
           "Opens the window of The JPEG Quillon, which checks collections of JPEG files\n"
           "against verification lists. Each DIRECTORY named joins the list of directories\n"
           "to search; a FILE adds the directory that holds it, as when it is dropped on\n"
           "the window. The window remembers its directories, options, size and place\n"
           "and the folders of the last lists between runs.\n"
           "\n"
           "  --search           start the file search at once\n"
           "  --reset            start with the default options, forgetting the directories,\n"
           "                     options, window size and folders the last run left\n"
           "  --help             print this help\n"
           "  --version          print the version\n"
           "\n"
           "quillon-cli does the same work without a window.\n";
}

std::vector<std::string> DirectoriesOf(const std::vector<std::string>& Names, std::vector<std::string>* Missing)
{
    std::vector<std::string> directories;
    for (const std::string& name : Names) {
        std::error_code error;
        // absolute only builds a path from the current directory; the stat below decides whether
        // the name exists, following links.
        const std::filesystem::path absolute = std::filesystem::absolute(name, error);
        struct stat info;
        if (name.empty() || error || ::stat(name.c_str(), &info) != 0) {
            if (Missing)
                Missing->push_back(name);
            continue;
        }
        // lexically_normal resolves "." and ".." on the text alone, so /a/b/../c becomes /a/c.
        const std::string path = absolute.lexically_normal().string();
        directories.push_back(S_ISDIR(info.st_mode) ? DropNames::DirectoryItself(path) : DropNames::DirectoryOf(path));
    }
    return directories;
}

std::vector<std::string> Apply(TFrmRecurDir& Window, const TStartupArguments& Arguments)
{
    std::vector<std::string> missing;
    // The directories are added first, so a search started below already covers them.
    Window.AddDirectories(DirectoriesOf(Arguments.Names, &missing));
    if (Arguments.Search)
        Window.MiPerformFileSearch->trigger();
    return missing;
}

} // namespace StartupArguments
