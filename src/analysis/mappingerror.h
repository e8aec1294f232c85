// The failure a TFileMapping raises: its message is the text the reader has
// always given; Kind tells the failures apart without parsing the text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

enum TMappingFailure : uint8_t {
    mfNotFound,     // cannot be opened, or is not a regular file
    mfNoMapping,    // empty
    mfNoView,       // its bytes could not all be read
    mfPastEnd,      // a bounded read would pass the end of the file
};

class TMappingError final : public std::runtime_error {
public:
    TMappingError(TMappingFailure Kind, const std::string& Message)
        : std::runtime_error(Message), Kind(Kind)
    {
    }

    TMappingFailure Kind;
};
