// quillon-cli verify against lists that carry the image-data CRC: a photo
// whose metadata alone was edited reads "metadata changed" and does not fail,
// while a change to its tables, headers or anything after its first EOI reads
// as the changed figure it is. Lists of earlier versions carry the CRC of the
// entropy-coded data alone ("image:"); against such a list an unchanged photo
// is still verified and a re-tagged one still "metadata changed".
#include "clirun.h"

#include "analysis/jfifparser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadBytes(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& Path, const TBytes& Bytes)
{
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), long(Bytes.size()));
}

// The offset of the FF of the first Code segment before the scan data.
size_t SegmentAt(const TBytes& b, uint8_t Code)
{
    size_t at = 2;
    while (at + 4 <= b.size() && b[at + 1] != Code && b[at + 1] != 0xDA)
        at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
    return at;
}

TBytes Retagged(const TBytes& b)
{
    const TBytes comment{0xFF, 0xFE, 0x00, 0x08, 'r', 'e', 't', 'a', 'g', 's'};
    TBytes copy = b;
    copy.insert(copy.begin() + 2, comment.begin(), comment.end());
    return copy;
}

enum TListKind { lkCurrent, lkEarlier };

struct TChangeCase {
    const char* Name;
    TBytes (*Change)(const TBytes&);
    TListKind List;
    const char* Status;  // the status text verify gives the changed photo
    int ExitCode;
};

const TChangeCase ChangeCases[] = {
    {"unchanged", [](const TBytes& b) { return b; }, lkCurrent, "", 0},
    {"retagged", Retagged, lkCurrent, "metadata changed", 0},
    {"quantization table",
     [](const TBytes& b) {
         TBytes copy = b;
         copy[SegmentAt(b, 0xDB) + 10] ^= 0x01;
         return copy;
     },
     lkCurrent, "CRC", 1},
    {"retagged and frame header",
     [](const TBytes& b) {
         TBytes copy = Retagged(b);
         copy[SegmentAt(copy, 0xC0) + 5] ^= 0x01;
         return copy;
     },
     lkCurrent, "size", 1},
    {"second picture",
     [](const TBytes& b) {
         TBytes copy = b;
         copy[b.size() * 3 / 4] ^= 0x20;
         return copy;
     },
     lkCurrent, "CRC", 1},
    {"unchanged, earlier list", [](const TBytes& b) { return b; }, lkEarlier, "", 0},
    {"retagged, earlier list", Retagged, lkEarlier, "metadata changed", 0},
    {"scan data, earlier list",
     [](const TBytes& b) {
         TBytes copy = b;
         copy[b.size() / 4] ^= 0x20;
         return copy;
     },
     lkEarlier, "CRC", 1},
};

class CliImageCRC : public CliTest {
protected:
    // The list as an earlier version wrote it: each "image2:" field replaced by
    // "image:" and the CRC of the file's entropy-coded data alone.
    void MakeEarlierList(const fs::path& Photo) const
    {
        std::ifstream in(root / "list.crc", std::ios::binary);
        std::string list((std::istreambuf_iterator<char>(in)), {});
        const TJFIFParser parser(Photo.string());
        char earlier[16];
        std::snprintf(earlier, sizeof earlier, "image:%08X", parser.Result.FScanDataCRC32);
        list = std::regex_replace(list, std::regex("image2:[0-9A-F]{8}"), earlier);
        ASSERT_NE(list.find(earlier), std::string::npos) << list;
        std::ofstream(root / "list.crc", std::ios::binary) << list;
    }
};

TEST_F(CliImageCRC, OnlyMetadataChangesReadAsMetadataChanged)
{
    for (const TChangeCase& change : ChangeCases) {
        RenewRoot();
        // A photo with a second picture after its first EOI, as an MPO file.
        CopyImage("testorig.jpg", "tree/photo.jpg");
        const fs::path photo = root / "tree/photo.jpg";
        TBytes twice = ReadBytes(photo);
        twice.insert(twice.end(), twice.begin(), twice.end());
        WriteBytes(photo, twice);
        ASSERT_EQ(RunQuillonCli("generate --image-crc --out " + Quoted(root / "list.crc") + " " + Quoted(root / "tree"))
                      .ExitCode,
                  0);
        if (change.List == lkEarlier)
            MakeEarlierList(photo);
        WriteBytes(photo, change.Change(ReadBytes(photo)));

        const TCliRun verify =
            RunQuillonCli("verify --list " + Quoted(root / "list.crc") + " " + Quoted(root / "tree"));
        EXPECT_EQ(verify.ExitCode, change.ExitCode) << change.Name << "\n" << verify.Out;
        EXPECT_NE(verify.Out.find("\"status_text\": \"" + std::string(change.Status) + "\""), std::string::npos)
            << change.Name << "\n" << verify.Out;
    }
}

} // namespace
