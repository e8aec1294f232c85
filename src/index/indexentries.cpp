/*
 * Builds file entries, with a header already filled from the recorded figures, for every index
 * record at or below a folder, without touching the files. Paths, size, times and checksums come
 * straight from each record, and records whose state is not good are counted as they pass.
 */
#include "index/indexentries.h"

#include "platform/dosdatetime.h"

TIndexEntries EntriesFromIndex(TIndexDatabase& Index, const std::string& Top, const std::string& Below)
{
    TIndexEntries entries;
    // A trailing slash is trimmed except for "/" itself, so "/photos/" and "/photos" both join as
    // "/photos/2019".
    const std::string top = Top.size() > 1 && Top.back() == '/' ? Top.substr(0, Top.size() - 1) : Top;
    Index.ForEachRecord([&](TIndexRecord&& record) {
        // Keeps only paths starting with Below plus a slash: with Below "2019", "2019/a.jpg" stays
        // and "20190/b.jpg" is skipped.
        if (!Below.empty() && record.Path.compare(0, Below.size() + 1, Below + "/") != 0)
            return;
        auto entry = std::make_unique<TFileEntry>();
        const size_t slash = record.Path.rfind('/');
        // "2019/a.jpg" under top "/photos" gives Path "/photos/2019" and Name "a.jpg"; a bare
        // "a.jpg" gets Path "/photos".
        entry->Path = slash == std::string::npos ? top : top + "/" + record.Path.substr(0, slash);
        entry->Name = record.Path.substr(slash == std::string::npos ? 0 : slash + 1);
        entry->Size = record.Stat.Size;
        // Integer division drops the fraction of a second before the DOS time is made.
        entry->Time = DosDateTime(time_t(record.Stat.ModifiedNs / 1000000000));
        entry->Device = record.Stat.Device;
        entry->Inode = record.Stat.Inode;
        entry->ModifiedNs = record.Stat.ModifiedNs;
        entry->ChangedNs = record.Stat.ChangedNs;
        auto header = std::make_unique<TJFIFHeader>();
        const TContentFigures& f = record.Figures;
        header->FFileName = entry->FullPath();
        header->FStatus = uint8_t(f.HeaderStatus);
        header->FWidth = f.Width;
        header->FHeight = f.Height;
        header->FFileSize = record.Stat.Size;
        header->FCRC32 = f.CRC32;
        header->FChecksum = f.Checksum;
        header->FChecksum32K = f.Checksum32K;
        header->FHasImageCRC = f.ImageCRC32.has_value();
        header->FImageCRC32 = f.ImageCRC32.value_or(0);
        header->FHashes.Hex[hkSHA256] = f.SHA256;
        entry->Header = std::move(header);
        entries.NotGood += record.State != isGood;
        entries.Files.push_back(std::move(entry));
    });
    return entries;
}
