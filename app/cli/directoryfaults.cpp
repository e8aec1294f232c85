#include "directoryfaults.h"

#include "jsonwriter.h"

#include <cstdio>
#include <cstring>

int64_t AppendUnreadableDirectories(const TScanSession& session, std::string& out)
{
    for (const auto& directory : session.UnreadableDirectories())
        out += TJsonWriter()
                   .AddName("unreadable_directory", directory.Dir)
                   .AddString("error", std::strerror(directory.Error))
                   .Line();
    return int64_t(session.UnreadableDirectories().size());
}

int64_t WarnUnreadableDirectories(const TScanSession& session)
{
    for (const auto& directory : session.UnreadableDirectories())
        std::fprintf(stderr, "quillon-cli: %s: %s\n", directory.Dir.c_str(), std::strerror(directory.Error));
    return int64_t(session.UnreadableDirectories().size());
}
