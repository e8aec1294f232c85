#include "searcharguments.h"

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
