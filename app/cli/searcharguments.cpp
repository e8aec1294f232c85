#include "searcharguments.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

bool WalkSearchArguments(const std::vector<std::string>& arguments, TSearchArguments& search,
                         const TTakeOption& takeOption)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        TOptionValue value(arguments, i);
        if (argument == "--") {
            search.Dirs.insert(search.Dirs.end(), arguments.begin() + long(i) + 1, arguments.end());
            break;
        }
        if (argument.rfind("--", 0) != 0)
            search.Dirs.push_back(argument);
        else if (argument == "--no-recurse")
            search.Recurse = false;
        else if (argument == "--pattern") {
            if (!value.Take(search.Pattern))
                return false;
        } else if (!takeOption(argument, value))
            return false;
    }
    return !search.Dirs.empty();
}

bool SearchDirectoriesExist(const TSearchArguments& search)
{
    bool allExist = true;
    for (const std::string& dir : search.Dirs) {
        struct stat status {};
        const int error = ::stat(dir.c_str(), &status) != 0 ? errno : S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
        // Any other failure (no search permission on a parent, say) leaves a
        // directory that may exist: the search then says it could not read it.
        if (error != ENOENT && error != ENOTDIR)
            continue;
        std::fprintf(stderr, "quillon-cli: %s: %s\n", dir.c_str(), std::strerror(error));
        allExist = false;
    }
    return allExist;
}
