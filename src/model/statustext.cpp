#include "model/statustext.h"

namespace {

// The name of a differing figure of kind; empty for a list without one.
const char* CheckKindText(TListCheckKind kind)
{
    switch (kind) {
    case lkCRC32: return "CRC";
    case lkChecksum: return "checksum";
    case lkChecksum32K: return "32K checksum";
    case lkMD5: return "MD5";
    case lkSHA1: return "SHA-1";
    case lkSHA256: return "SHA-256";
    case lkSHA512: return "SHA-512";
    case lkNone:
    case lkCount:
        break;
    }
    return "";
}

} // namespace

const char* FileStatusText(TFileStatus status, TListCheckKind listCheckKind)
{
    // No default: the compiler names a status that has no text here.
    switch (status) {
    case fsUnchecked:
        return "-";
    case fsUnlisted:
        return "unlisted";
    case fsSizeDiffers:
        return "size";
    case fsDimensionDiffers:
        return "dimension";
    case fsCheckDiffers:
        return CheckKindText(listCheckKind);
    case fsVerified:
        return "";
    case fsUnreadable:
        return "unreadable";
    case fsDamaged:
        return "damaged";
    case fsRenamed:
        return "renamed";
    case fsMetadataChanged:
        return "metadata changed";
    case fsAmbiguous:
        return "ambiguous";
    case fsStatusCount:
        break;
    }
    return "";  // fsStatusCount names no status
}
