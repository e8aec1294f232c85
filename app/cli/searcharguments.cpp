/*
 * Builds the option form that the searching subcommands share, and checks their directories before
 * any search starts. SearchForm adds the recursion switch, the pattern option and the "--" marker
 * after the caller's own options, and sends the operands to Search.Dirs. The pattern's setter
 * keeps a reference to Search, so Search must outlive the parsing.
 */
#include "searcharguments.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <utility>

TCliForm SearchForm(TSearchArguments& Search, std::vector<TCliOption> Options)
{
    Options.push_back(SwitchOption("--no-recurse", "search the named directories only, not the directories below them",
                                   Search.Recurse, false));
    Options.push_back({"--pattern", "P", "the names to take, with * and ? (default *.JPG*, letter case ignored)", "",
                       opOptional, [&Search](const std::string& value) {
                           Search.Pattern = value;
                           return true;
                       }});
    Options.push_back(
        {"--", "", "every later argument is a directory, also one whose name begins with --", "", opOptional, nullptr});
    TCliForm form;
    form.Options = std::move(Options);
    form.Operands = "DIR...";
    form.OperandsTo = &Search.Dirs;
    return form;
}

bool SearchDirectoriesExist(const TSearchArguments& search)
{
    bool allExist = true;
    for (const std::string& dir : search.Dirs) {
        struct stat status {};
        // stat follows symbolic links, so a link to a directory passes, while a regular file gives
        // ENOTDIR.
        const int error = ::stat(dir.c_str(), &status) != 0 ? errno : S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
        // Any other failure (no search permission on a parent, say) leaves a
        // directory that may exist: the search then says it could not read it.
        if (error != ENOENT && error != ENOTDIR)
            continue;
        std::fprintf(stderr, "quillon-cli: %s: %s\n", dir.c_str(), std::strerror(error));
        // The loop keeps going after a failure, so every missing directory is reported in one run.
        allExist = false;
    }
    return allExist;
}
