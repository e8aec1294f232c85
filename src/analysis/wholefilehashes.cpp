#include "analysis/wholefilehashes.h"

#include "platform/readonlyfile.h"

#include <cerrno>
#include <vector>

TWholeFileHashes HashWholeFile(const std::string& path, TStreamHashes& hashes)
{
    TWholeFileHashes result;
    TReadOnlyFile file;
    result.Io = file.Open(path);
    if (!result.Io.Ok())
        return result;
    file.AdviseSequential();
    // Large enough that the calls cost little beside the hashing, small
    // enough to stay in cache while each kind folds over it.
    std::vector<uint8_t> buffer(256 * 1024);
    hashes.Begin();
    for (;;) {
        const int64_t count = file.Read(buffer.data(), buffer.size());
        if (count < 0) {
            result.Io = TIoResult::FromErrno(errno);
            return result;
        }
        hashes.Update(buffer.data(), size_t(count));
        if (size_t(count) < buffer.size())
            break;
    }
    hashes.Finish(result.Hashes);
    return result;
}
