/*
 * Checks a list line's hash against the file's hash of the same kind, which the length of the
 * line's hex text decides.
 */
#include "lists/linehash.h"

#include <optional>

namespace {

const std::string* FileHashFor(const TJFIFHeader& header, const TCheckEntry& line)
{
    // A length that names no kind, or a kind not computed for this file, gives null.
    const std::optional<THashKind> kind = HashKindOfHexLength(line.Hash.size());
    return kind && header.FHashes.Has(*kind) ? &header.FHashes.Hex[*kind] : nullptr;
}

} // namespace

bool LineHashAgrees(const TJFIFHeader& header, const TCheckEntry& line)
{
    if (line.Hash.empty())
        return true;
    const std::string* hash = FileHashFor(header, line);
    return hash != nullptr && *hash == line.Hash;
}

bool LineHashTaken(const TJFIFHeader& header, const TCheckEntry& line)
{
    return line.Hash.empty() || FileHashFor(header, line) != nullptr;
}
