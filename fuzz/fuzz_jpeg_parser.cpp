// Feeds arbitrary bytes to the examination as a file (an in-memory file made
// with memfd_create, opened by its /proc path, so the whole reading path runs).
// Whatever the bytes, the examination must end in one of its statuses with the
// file's true size and CRC, without a crash, a hang or a read outside the file
// (the sanitizers watch the reads).
#include "analysis/crc32.h"
#include "analysis/jfifparser.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const int fd = ::memfd_create("fuzz.jpg", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    static TReadBuffer buffer;
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, Data, Size, 0) != ssize_t(Size))
        std::abort();

    const TJFIFParser parser(path, buffer);
    const TJFIFHeader& h = parser.Result;
    const bool knownStatus = h.FStatus < jsExpectedSOI;  // code 5 is never the outcome
    const bool sizeRight = h.FFileSize == int64_t(Size);
    const bool crcRight = Size == 0 || h.FCRC32 == CheckFigures::Crc32ByteWise(0, Data, Size);
    if (!knownStatus || !sizeRight || !crcRight || parser.Result.FUnreadable)
        std::abort();
    return 0;
}
