#include "workers/verifyfiles.h"

#include "workers/listkey.h"

namespace {

uint32_t FigureOf(const TJFIFHeader& header, uint8_t kind)
{
    switch (kind) {
    case 2: return header.FChecksum;
    case 3: return header.FChecksum32K;
    default: return header.FCRC32;
    }
}

uint8_t StatusOf(const TFileEntry& file, const TCheckEntry& line, const TVerifyOptions& options)
{
    if (options.CompareSizes && file.Size != line.Size)
        return fsSizeDiffers;
    if (!options.CompareFigures)
        return fsVerified;
    if (!file.Header)
        return fsUnchecked;
    return FigureOf(*file.Header, options.FigureKind) == line.CheckFigure ? fsVerified
                                                                          : fsCheckDiffers;
}

} // namespace

void ResetStatuses(TFileList& files, TCheckList& checks)
{
    for (auto& file : files)
        file->Status = fsUnchecked;
    for (auto& line : checks)
        line.Entry->FileIndex = -1;
}

void VerifyFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options)
{
    std::string key;
    for (size_t i = 0; i < files.size(); ++i) {
        TFileEntry& file = *files[i];
        if (!ListKey(file.Name, key)) {
            file.Status = fsUnlisted;
            continue;
        }
        const int found = checks.Find(key);
        if (found < 0) {
            file.Status = fsUnlisted;
            file.ListIndex = -1;
            file.Description.clear();
            continue;
        }
        TCheckEntry& line = checks.Entry(found);
        file.ListIndex = found;
        line.FileIndex = int32_t(i);
        if (!line.Description.empty())
            file.Description = line.Description;
        file.Status = StatusOf(file, line, options);
    }
}
