// The directories a search could not list whole (no access, removed while
// searched, a read error). Their photos are not among the files found, so a
// command must say so rather than pass them over in silence.
#pragma once

#include "scansession.h"

#include <cstdint>
#include <string>
#include <vector>

// Appends one JSON line per such directory to out:
// {"unreadable_directory": PATH, "error": the system's text}. Returns how many.
int64_t AppendUnreadableDirectories(const TScanSession& session, std::string& out);
// The same for directories a search outside a session found.
int64_t AppendUnreadableDirectories(const std::vector<TUnreadableDirectory>& directories, std::string& out);

// Writes "quillon-cli: PATH: error" to standard error per such directory, for
// commands whose standard output is not JSON. Returns how many.
int64_t WarnUnreadableDirectories(const TScanSession& session);

// True when every directory of dirs (as named on the command line) is among
// those the search could not read: nothing at all was searched.
bool NoDirectorySearched(const TScanSession& session, const std::vector<std::string>& dirs);
