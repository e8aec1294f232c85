#include "workers/algorithms/wildcard.h"

#include "model/asciicase.h"

// Greedy walk with one back-track point: on a mismatch after a "*", the star
// takes one more byte and the match resumes there. This is linear for the one
// star of the usual patterns and never worse than quadratic.
bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    size_t p = 0;
    size_t n = 0;
    size_t starAt = std::string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size()
                   && (pattern[p] == '?' || AsciiCase::Upper(pattern[p]) == AsciiCase::Upper(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
