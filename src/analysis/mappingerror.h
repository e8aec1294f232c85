// The failure a TFileMapping raises: its message is the text the reader gives
// the user, naming the file and, where it is more than a missing file, the
// cause; Kind tells the failures apart without parsing the text.
#pragma once

#include "model/fileidentity.h"

#include <cstdint>
#include <stdexcept>
#include <string>

enum TMappingFailure : uint8_t {
    mfNotFound,     // cannot be opened, or is not a regular file
    mfNoMapping,    // empty
    mfNoView,       // its bytes could not all be read: a read failed or the file shrank
    mfPastEnd,      // a bounded read would pass the end of the file
};

class TMappingError final : public std::runtime_error {
public:
    TMappingError(TMappingFailure Kind, const std::string& Message, const TFileIdentity& Identity = {})
        : std::runtime_error(Message), Kind(Kind), Identity(Identity)
    {
    }

    TMappingFailure Kind;
    // The file as it was opened, when opening got that far before the failure;
    // not known otherwise.
    TFileIdentity Identity;
};
