/*
 * Resolves real paths and works out where a collection's index file goes and which folder its
 * stored paths are relative to.
 */
#include "index/indexplace.h"

#include <cstdlib>
#include <memory>

std::string RealPath(const std::string& path)
{
    // realpath allocates its result with malloc, so the pointer is held with std::free as deleter.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

std::string FolderOf(const std::string& file)
{
    const size_t slash = file.rfind('/');
    // "a/b" gives "a", "/x" gives "/", and "x" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

std::optional<std::string> RelativeTo(const std::string& path, const std::string& top)
{
    if (path == top)
        return std::string();
    // For top "/" the lead is "/" itself, so "/a" gives "a" rather than failing to match "//".
    const std::string lead = top == "/" ? top : top + "/";
    if (path.compare(0, lead.size(), lead) != 0)
        return std::nullopt;
    return path.substr(lead.size());
}

namespace {

// The deepest folder holding every one of folders (real paths).
std::string CommonFolder(const std::vector<std::string>& folders)
{
    std::string common = folders.front();
    // Climbs one folder at a time until each folder lies below common: "/p/2019" and "/p/2020"
    // give "/p".
    for (const std::string& folder : folders)
        while (!RelativeTo(folder, common))
            common = FolderOf(common);
    return common;
}

} // namespace

TIndexPlace PlaceIndex(const std::vector<std::string>& Dirs, const std::string& IndexOption)
{
    std::vector<std::string> real;
    for (const std::string& dir : Dirs)
        real.push_back(RealPath(dir));
    const std::string common = CommonFolder(real);
    TIndexPlace place;
    // One directory keeps the user's spelling; several take the resolved common folder.
    place.Top = Dirs.size() == 1 ? Dirs.front() : common;
    place.IndexFile = IndexOption.empty() ? place.Top + "/" + DefaultIndexName : IndexOption;
    if (!IndexOption.empty()) {
        const std::string indexFolder = FolderOf(IndexOption);
        // With dirs "/p/2019" and "/p/2020" and index "/p/i.sqlite", common "/p" lies within "/p",
        // so paths start from "/p".
        if (RelativeTo(common, RealPath(indexFolder)))
            place.Top = indexFolder;
    }
    return place;
}
