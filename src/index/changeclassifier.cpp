/*
 * Sorts one file into a change by testing the read, then the record, then content, stat and decode
 * verdict in turn.
 */
#include "index/changeclassifier.h"

#include "model/jfifheader.h"

namespace {

// Decoded, and the picture does not come out whole.
bool DecodesBadly(const TContentFigures& figures)
{
    // A read that was not decoded has no verdict and never counts as bad.
    return figures.Decode && (*figures.Decode == dvDamaged || *figures.Decode == dvNotJPEG);
}

} // namespace

TChange ClassifyRecordedContent(const TReadOutcome& Read)
{
    return DecodesBadly(Read.Figures) ? chDamaged : chUnchanged;
}

TChange ClassifyChange(const TIndexRecord* Record, const TFileIdentity& Now, const TReadOutcome& Read)
{
    if (Read.Unreadable)
        return chUnreadable;
    if (!Record)
        return chNew;
    const TContentFigures& was = Record->Figures;
    const TContentFigures& is = Read.Figures;
    if (is.SameContent(was))
        return ClassifyRecordedContent(Read);
    // Inode and change time are not compared.
    if (Now.Size == Record->Stat.Size && Now.ModifiedNs == Record->Stat.ModifiedNs)
        return chRot;
    if (DecodesBadly(is))
        return chDamaged;
    // A read without an image checksum never matches, so it falls to edited.
    if (is.ImageCRC32 && is.ImageCRC32 == was.ImageCRC32)
        return chRetagged;
    return chEdited;
}
