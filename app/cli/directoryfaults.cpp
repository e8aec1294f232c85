/*
 * Reports the directories a search could not read, each with the strerror text of its error
 * number, and returns how many there were. They go either as JSON lines appended to an output
 * buffer or as messages on standard error. NoDirectorySearched tells whether every named directory
 * was itself among the unreadable ones.
 */
#include "directoryfaults.h"

#include "jsonwriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int64_t AppendUnreadableDirectories(const TScanSession& session, std::string& out)
{
    return AppendUnreadableDirectories(session.UnreadableDirectories(), out);
}

int64_t AppendUnreadableDirectories(const std::vector<TUnreadableDirectory>& directories, std::string& out)
{
    for (const auto& directory : directories)
        out += TJsonWriter()
                   .AddName("unreadable_directory", directory.Dir)
                   .AddString("error", std::strerror(directory.Error))
                   .Line();
    // The count returned lets a caller turn any unreadable directory into ceAttention.
    return int64_t(directories.size());
}

int64_t WarnUnreadableDirectories(const TScanSession& session)
{
    for (const auto& directory : session.UnreadableDirectories())
        std::fprintf(stderr, "quillon-cli: %s: %s\n", directory.Dir.c_str(), std::strerror(directory.Error));
    return int64_t(session.UnreadableDirectories().size());
}

bool NoDirectorySearched(const TScanSession& session, const std::vector<std::string>& dirs)
{
    // True when each directory in dirs appears as unreadable once its trailing slashes are
    // dropped, so "photos/" matches "photos". An empty dirs gives true, as all_of does on an empty
    // range.
    return std::all_of(dirs.begin(), dirs.end(), [&session](std::string dir) {
        // The search names a directory without the separators it was given with.
        while (!dir.empty() && dir.back() == '/')
            dir.pop_back();
        const auto& unreadable = session.UnreadableDirectories();
        return std::any_of(unreadable.begin(), unreadable.end(),
                           [&dir](const auto& directory) { return directory.Dir == dir; });
    });
}
