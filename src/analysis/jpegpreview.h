// A photo decoded small enough to look at: libjpeg-turbo's scaled decoding
// (scale_num/8) turns each 8 x 8 block into as few as one pixel, so a
// 24-megapixel photo costs the entropy decoding and little more. The rows come
// out as plain RGB bytes; whoever shows them makes their own picture of them.
//
// A damaged file still gives a preview: the decode keeps every row it put out
// before the loss and leaves the rest grey, which is what a viewer shows too.
// Where the picture really breaks is the deep check's to say (jpegdecodecheck.h),
// not this decode's: corrupt data is noticed rows after it began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TPreviewImage {
    int32_t Width = 0;         // of the reduced picture
    int32_t Height = 0;
    int32_t ImageWidth = 0;    // of the frame at full size
    int32_t ImageHeight = 0;
    int32_t RowsDecoded = 0;   // rows from the top the decoder put out; the rest are grey
    std::vector<uint8_t> Rgb;  // Height rows of Width x 3 bytes, red, green, blue
    std::string Error;         // the fault that ended the decode early; empty when none did
    bool Cancelled = false;    // the caller no longer wanted it: whatever rows there are, unfinished

    // There is a picture to show, whole or (with Error) up to where it broke.
    bool Ok() const { return !Cancelled && Width > 0 && Height > 0; }
};

namespace JPEGPreview {

// The grey the rows a decode never reached are left in.
inline constexpr uint8_t MissingGrey = 128;

// The numerator over 8 of the smallest scale libjpeg offers (1/8 to 8/8) whose
// longer side still reaches Side pixels, or the full size for a smaller photo.
unsigned ScaleNum(int32_t Width, int32_t Height, int32_t Side);

// Decodes the JPEG file at Path (file system bytes) at ScaleNum(..., Side)/8.
// Cancelled is asked between rows; when it says yes the decode ends, marked
// Cancelled. A file that cannot be opened, or whose header cannot be read,
// ends with the reason in Error and no picture.
TPreviewImage Decode(const std::string& Path, int32_t Side, const std::function<bool()>& Cancelled = {});
// The same over Length bytes at Data.
TPreviewImage Decode(const uint8_t* Data, size_t Length, int32_t Side, const std::function<bool()>& Cancelled = {});

} // namespace JPEGPreview
