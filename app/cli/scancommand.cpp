#include "scancommand.h"

#include "clicommand.h"
#include "fileentryjson.h"
#include "jsonwriter.h"
#include "scansession.h"

#include "workers/duplicatefinder.h"

#include <cstdio>

namespace {

struct TScanOptions {
    bool Recurse = true;
    std::string Pattern = "*.JPG*";
    uint8_t SortOrder = 2;
    uint8_t DuplicateMode = dmNone;
    std::vector<std::string> Dirs;
};

// Fills options from the arguments; false on anything it does not know.
bool ParseScanArguments(const std::vector<std::string>& arguments, TScanOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--no-recurse") {
            options.Recurse = false;
        } else if (argument == "--pattern" && hasValue) {
            options.Pattern = arguments[++i];
        } else if (argument == "--sort" && hasValue) {
            const std::string& order = arguments[++i];
            if (order.size() != 1 || order[0] < '1' || order[0] > '4')
                return false;
            options.SortOrder = uint8_t(order[0] - '0');
        } else if (argument == "--duplicates" && hasValue) {
            const std::string& mode = arguments[++i];
            if (mode == "none")
                options.DuplicateMode = dmNone;
            else if (mode == "name")
                options.DuplicateMode = dmByName;
            else if (mode == "size")
                options.DuplicateMode = dmBySize;
            else
                return false;
        } else if (argument == "--") {
            options.Dirs.insert(options.Dirs.end(), arguments.begin() + long(i) + 1, arguments.end());
            break;
        } else if (argument.rfind("--", 0) == 0) {
            return false;
        } else {
            options.Dirs.push_back(argument);
        }
    }
    return !options.Dirs.empty();
}

} // namespace

int RunScanCommand(const std::vector<std::string>& Arguments)
{
    TScanOptions options;
    if (!ParseScanArguments(Arguments, options))
        return ReportUsage("scan");

    TScanSession session;
    session.Settings().FRecurse = options.Recurse;
    session.Settings().FSortOrder = options.SortOrder;
    session.Search(options.Dirs, options.Pattern);
    if (options.DuplicateMode != dmNone)
        session.DetectDuplicates(options.DuplicateMode);

    std::string out;
    for (const auto& entry : session.Files()) {
        out += FileEntryLine(*entry, session.Settings().FListCheckKind);
        if (out.size() >= 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    out += TJsonWriter().AddNumber("duplicates", session.DuplicateCount()).Line();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? ceSuccess : ceFileError;
}
