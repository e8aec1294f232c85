// Where a collection's integrity index lives, and the folder its paths start
// from. By default the index is DefaultIndexName in the collection's top
// folder (the directory named, or the folder all the named ones share), so it
// travels with a disk. Its paths start from the folder that holds it when
// every directory named lies in that folder, so that a part of a collection
// is checked against the index of the whole; else from the top folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* DefaultIndexName = ".quillon-index.sqlite";

// The path with links, "." and ".." resolved; empty when it cannot be.
std::string RealPath(const std::string& path);
// The folder File is in: "." for a bare name, "/" for a file of the root.
std::string FolderOf(const std::string& file);
// "a/b" when path is top/a/b, "" for top itself; nullopt for a path outside
// top. Both are real paths.
std::optional<std::string> RelativeTo(const std::string& path, const std::string& top);

struct TIndexPlace {
    std::string IndexFile;
    std::string Top;  // as the user reaches it
};

// The place for Dirs (which exist), with the index named by IndexOption, or
// the default one when that is empty.
TIndexPlace PlaceIndex(const std::vector<std::string>& Dirs, const std::string& IndexOption);
