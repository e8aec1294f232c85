// TIndexSnapshot: what the integrity index of the searched folders says of
// each of its files, read once, read-only, for a display that looks files up
// one by one (a hint, a details pane) without touching the database again.
//
// The index of a search is the one a check of the same folders would use
// without --index: DefaultIndexName in the first searched folder, or in the
// nearest folder above it, that holds one.
#pragma once

#include "index/indexrecord.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// What a display tells of one indexed file.
struct TIndexFacts {
    TIndexState State = isGood;
    int64_t LastVerifiedNs = 0;  // last found good; 0 when never
    std::string LastChange;      // "new", "edited", ... as the check named it
    int64_t LastChangeNs = 0;
};

class TIndexSnapshot final {
public:
    // The index file for a search of Dirs; empty when there is none.
    static std::string IndexFor(const std::vector<std::string>& Dirs);
    // Reads every record of IndexFile, opened read-only; throws TIndexError.
    static TIndexSnapshot Load(const std::string& IndexFile);

    bool Empty() const { return m_facts.empty(); }
    // The facts of the file at FullPath (as the search reached it); nullptr
    // for a file outside the index's folder or one it does not hold.
    const TIndexFacts* Find(const std::string& FullPath) const;

private:
    std::string m_top;  // real path of the folder the index's paths start from
    std::unordered_map<std::string, TIndexFacts> m_facts;
};
