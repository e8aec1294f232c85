#include "workers/passes/examinefile.h"

#include "analysis/jfifparser.h"
#include "analysis/readbuffer.h"
#include "analysis/streamhashes.h"

TExaminedFile ExamineFile(const TFileEntry& Entry, TReadBuffer& Buffer, TStreamHashes& Hashes, bool DecodeImages,
                          bool TrustListing)
{
    const TFileIdentity listed = Entry.Listed();
    TJFIFParser parser(Entry.FullPath(), Buffer, DecodeImages, TrustListing && listed.Known() ? &listed : nullptr,
                       Hashes.Kinds() != 0 ? &Hashes : nullptr);
    return {std::make_unique<const TJFIFHeader>(std::move(parser.Result))};
}

void TakeExamination(TFileEntry& Entry, TExaminedFile&& Examined)
{
    // Size and figures come from the one file read: the size the search
    // listed may belong to an earlier state of it. A file that could not be
    // read keeps the listed size, the only one known.
    const bool unreadable = Examined.Header->FUnreadable;
    if (!unreadable)
        Entry.Size = Examined.Header->FFileSize;
    Entry.Header = std::move(Examined.Header);
    // Shown as such at once, list or none; a verification keeps it so.
    if (unreadable)
        Entry.Status = fsUnreadable;
    else
        Entry.Status = Entry.WithDamage(Entry.Status);
}
