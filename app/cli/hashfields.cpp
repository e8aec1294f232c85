#include "hashfields.h"

std::optional<THashKinds> HashKindsFromOption(std::string_view names)
{
    THashKinds kinds = 0;
    for (;;) {
        const size_t comma = names.find(',');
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
        if (header != nullptr && !header->FUnreadable && header->FHashes.Has(THashKind(kind)))
            line.AddString(HashNames[kind], header->FHashes.Hex[size_t(kind)]);
        else
            line.AddNull(HashNames[kind]);
    }
}
