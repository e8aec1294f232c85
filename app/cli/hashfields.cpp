/*
 * Turns the --hash value into a set of hash kinds, and adds one JSON member per kind in such a set
 * to a file's line. The option's handler stores the parsed set in the caller's variable.
 */
#include "hashfields.h"

std::optional<THashKinds> HashKindsFromOption(std::string_view names)
{
    THashKinds kinds = 0;
    for (;;) {
        const size_t comma = names.find(',');
        // Each comma-separated piece, including an empty one left by a trailing comma, must be a
        // known name; the first unknown one refuses the whole value.
        const std::optional<THashKind> kind = HashKindNamed(names.substr(0, comma));
        if (!kind)
            return std::nullopt;
        kinds |= HashKindBit(*kind);
        if (comma == std::string_view::npos)
            return kinds;
        names.remove_prefix(comma + 1);
    }
}

void AddHashFields(TJsonWriter& line, const TJFIFHeader* header, THashKinds kinds)
{
    for (int kind = 0; kind < hkCount; ++kind) {
        if ((kinds & HashKindBit(THashKind(kind))) == 0)
            continue;
        // A null header, an unreadable file or a kind not taken each give null.
        if (header != nullptr && !header->FUnreadable && header->FHashes.Has(THashKind(kind)))
            line.AddString(HashNames[kind], header->FHashes.Hex[size_t(kind)]);
        else
            line.AddNull(HashNames[kind]);
    }
}

TCliOption HashOption(THashKinds& Kinds, const std::string& MoreHelp)
{
    return {"--hash", "H,...",
            "also take these hashes (md5, sha1, sha256, sha512) and add each to the line\n"
            "under its name, in lower-case hexadecimal (null for a file not read)"
                + (MoreHelp.empty() ? "" : '\n' + MoreHelp),
            "", opOptional, [&Kinds](const std::string& value) {
                const std::optional<THashKinds> kinds = HashKindsFromOption(value);
                // A refused value leaves Kinds empty rather than partly filled.
                Kinds = kinds.value_or(0);
                return kinds.has_value();
            }};
}
