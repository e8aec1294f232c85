#include "model/statustext.h"

#include "model/fileentry.h"

const char* FileStatusText(uint8_t status, uint8_t listCheckKind)
{
    // No default: the compiler names a status that has no text here.
    switch (static_cast<TFileStatus>(status)) {
    case fsUnchecked:
        return "-";
    case fsUnlisted:
        return "unlisted";
    case fsSizeDiffers:
        return "size";
    case fsDimensionDiffers:
        return "dimension";
    case fsCheckDiffers:
        switch (listCheckKind) {
        case 1:
            return "CRC";
        case 2:
            return "checksum";
        case 3:
            return "32K checksum";
        case 4:
            return "MD5";
        case 5:
            return "SHA-1";
        case 6:
            return "SHA-256";
        case 7:
            return "SHA-512";
        default:
            return "";
        }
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
    return "";  // a code outside TFileStatus
}
