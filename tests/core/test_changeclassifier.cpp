// The rules that name what became of an indexed file, one case per way a
// file changes, each built from the same recorded file so that a case differs
// from it only in what its name says. The order of the rules matters as much
// as the rules: rot must win over damage (a rotten file may well decode
// badly), an unreadable file must not read as new, and a file whose bytes
// are the recorded ones is unchanged whatever its stat says.
#include "index/changeclassifier.h"

#include "model/jfifheader.h"

#include <gtest/gtest.h>

namespace {

TIndexRecord Recorded()
{
    TIndexRecord record;
    record.Path = "2024/photo.jpg";
    record.Stat = {1, 100, 5000, 1'700'000'000'000'000'000, 1'700'000'000'000'000'000};
    record.Figures.CRC32 = 0x11111111;
    record.Figures.ImageCRC32 = 0x22222222;
    record.Figures.SHA256 = std::string(64, 'a');
    record.Figures.Decode = dvClean;
    return record;
}

struct TCase {
    const char* Name;
    bool HasRecord;
    bool Unreadable;
    bool SameContent;
    bool SameSizeAndTime;
    bool SameImageData;
    uint8_t Verdict;  // dvVerdictCount: not decoded
    TChange Expected;
};

TEST(ChangeClassifier, NamesEachChange)
{
    const TCase cases[] = {
        {"a path the index does not hold", false, false, true, true, true, dvClean, chNew},
        {"a new file that cannot be read", false, true, true, true, true, dvVerdictCount, chUnreadable},
        {"an indexed file that cannot be read", true, true, true, true, true, dvVerdictCount, chUnreadable},
        {"same bytes, same stat", true, false, true, true, true, dvVerdictCount, chUnchanged},
        {"same bytes, touched", true, false, true, false, true, dvClean, chUnchanged},
        {"same bytes that now decode badly", true, false, true, true, true, dvDamaged, chDamaged},
        {"other bytes under the same size and time", true, false, false, true, false, dvVerdictCount, chRot},
        {"rot that also decodes badly", true, false, false, true, false, dvDamaged, chRot},
        {"rot in the metadata alone", true, false, false, true, true, dvClean, chRot},
        {"cut short with a new time", true, false, false, false, false, dvDamaged, chDamaged},
        {"overwritten with no JPEG file", true, false, false, false, false, dvNotJPEG, chDamaged},
        {"new metadata, same picture", true, false, false, false, true, dvClean, chRetagged},
        {"new metadata, decoder warnings only", true, false, false, false, true, dvIrregular, chRetagged},
        {"a new picture that decodes clean", true, false, false, false, false, dvClean, chEdited},
        {"a new picture the decoder cannot decode", true, false, false, false, false, dvNotDecodable, chEdited},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TIndexRecord record = Recorded();
        TFileIdentity now = record.Stat;
        now.ChangedNs += 1;
        if (!c.SameSizeAndTime) {
            now.Size += 10;
            now.ModifiedNs += 1'000'000'000;
        }
        TReadOutcome read;
        read.Unreadable = c.Unreadable;
        if (!c.Unreadable) {
            read.Figures = record.Figures;
            read.Figures.Decode.reset();
            if (c.Verdict != dvVerdictCount)
                read.Figures.Decode = c.Verdict;
            if (!c.SameContent) {
                read.Figures.CRC32 = 0x33333333;
                read.Figures.SHA256 = std::string(64, 'b');
            }
            if (!c.SameImageData)
                read.Figures.ImageCRC32 = 0x44444444;
        }
        EXPECT_EQ(ChangeNames[ClassifyChange(c.HasRecord ? &record : nullptr, now, read)], ChangeNames[c.Expected]);
    }
}

// Content is the SHA-256's to decide: a CRC-32 that collides is no proof.
TEST(ChangeClassifier, AgreeingCrcWithAnotherHashIsNoSameContent)
{
    const TIndexRecord record = Recorded();
    TReadOutcome read;
    read.Figures = record.Figures;
    read.Figures.SHA256 = std::string(64, 'c');
    EXPECT_EQ(ClassifyChange(&record, record.Stat, read), chRot);
}

// A file without image data (no JPEG file) has no image-data CRC to agree on:
// two such contents are never a re-tag of each other.
TEST(ChangeClassifier, NoImageDataIsNoRetag)
{
    TIndexRecord record = Recorded();
    record.Figures.ImageCRC32.reset();
    TFileIdentity now = record.Stat;
    now.ModifiedNs += 1;
    TReadOutcome read;
    read.Figures = record.Figures;
    read.Figures.SHA256 = std::string(64, 'd');
    read.Figures.Decode = dvClean;
    EXPECT_EQ(ClassifyChange(&record, now, read), chEdited);
}

} // namespace
