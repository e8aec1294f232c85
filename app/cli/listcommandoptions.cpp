#include "listcommandoptions.h"

#include "lists/listreader.h"

#include <cstdio>

namespace {

// "crc", "checksum", "32k" as the generator's kind (0 to 2); -1 for anything else.
int KindOf(const std::string& name)
{
    if (name == "crc")
        return gkCRC32;
    if (name == "checksum")
        return gkChecksum;
    if (name == "32k")
        return gkChecksum32K;
    return -1;
}

bool SetReadLayout(const std::string& name, TListOptions& read)
{
    const char* const names[lfCount] = {"text", "html", "csv", "tab"};
    for (int format = 0; format < lfCount; ++format)
        if (name == names[format]) {
            read.Format = TListFormat(format);
            return true;
        }
    return false;
}

bool SetWriteLayout(const std::string& name, TGenerateOptions& generate)
{
    if (name != "text" && name != "html" && name != "html-table")
        return false;
    generate.Html = name != "text";
    generate.HtmlTables = name == "html-table";
    return true;
}

} // namespace

bool ParseListCommandArguments(const std::vector<std::string>& arguments, TListCommandKind kind,
                               TListCommandOptions& options)
{
    const bool reads = kind != lcGenerate;
    const bool writes = kind != lcVerify;  // the report takes the generator's size and description options
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--list" && reads && hasValue) {
            options.List = arguments[++i];
        } else if (argument == "--out" && kind == lcGenerate && hasValue) {
            options.Out = arguments[++i];
        } else if (argument == "--layout" && hasValue) {
            const std::string& layout = arguments[++i];
            if (reads ? !SetReadLayout(layout, options.Read) : !SetWriteLayout(layout, options.Generate))
                return false;
        } else if (argument == "--kind" && hasValue) {
            const int figure = KindOf(arguments[++i]);
            if (figure < 0)
                return false;
            options.Generate.CheckKind = uint8_t(figure);
            options.ListCheckKind = uint8_t(figure + 1);
        } else if (argument == "--no-dimensions" && reads) {
            options.Read.HasDimensions = false;
        } else if (argument == "--no-check-figure" && reads) {
            options.Read.HasCheckFigure = false;
        } else if (argument == "--no-spaced-names" && reads) {
            options.Read.AllowSpacedNames = false;
        } else if (argument == "--no-size-check" && reads) {
            options.CheckSizes = false;
        } else if (argument == "--no-size" && writes) {
            options.Generate.IncludeSize = false;
        } else if (argument == "--no-dimension" && kind == lcGenerate) {
            options.Generate.IncludeDimension = false;
        } else if (argument == "--no-descriptions" && writes) {
            options.Generate.IncludeDescriptions = false;
        } else if (argument == "--no-recurse") {
            options.Recurse = false;
        } else if (argument == "--pattern" && hasValue) {
            options.Pattern = arguments[++i];
        } else if (argument == "--") {
            options.Dirs.insert(options.Dirs.end(), arguments.begin() + long(i) + 1, arguments.end());
            break;
        } else if (argument.rfind("--", 0) == 0) {
            return false;
        } else {
            options.Dirs.push_back(argument);
        }
    }
    const bool target = reads ? !options.List.empty() : !options.Out.empty();
    return target && !options.Dirs.empty();
}

bool LoadListAndSearch(const TListCommandOptions& options, TScanSession& session)
{
    const TIoResult read = ReadVerificationList(options.List, options.Read, session.Checks());
    if (!read.Ok()) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.List.c_str(), read.Message.c_str());
        return false;
    }
    TPipelineSettings& settings = session.Settings();
    settings.FRecurse = options.Recurse;
    settings.FCheckSizes = options.CheckSizes;
    settings.FListCheckKind = options.ListCheckKind;
    settings.FListHasCheckFigure = options.Read.HasCheckFigure;
    session.Search(options.Dirs, options.Pattern);
    return true;
}
