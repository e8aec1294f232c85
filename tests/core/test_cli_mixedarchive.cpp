// Everything real archives do to a list at once, through quillon-cli: names
// swapped and renumbered, a namesake in another folder, two names differing
// in letter case, a sidecar the default pattern takes, a list naming one file
// twice, photos kept twice, a photo without its end marker, and damage of
// every kind (tables, after the first EOI, scan data before and after the list
// was written, a zero-filled and an emptied file). No intact photo may read
// bad or be deleted or trashed; every damaged one needs attention and goes
// where the desktop can restore it from. A list of another kind than the one
// asked for changes nothing.
#include "clirun.h"
#include "trashrestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const TBytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The offset of the FF of the first Code segment, or of the SOS when none
// comes before it.
size_t SegmentAt(const TBytes& b, uint8_t code)
{
    size_t at = 2;
    while (b[at + 1] != code && b[at + 1] != 0xDA)
        at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
    return at;
}

size_t ScanDataAt(const TBytes& b)
{
    const size_t sos = SegmentAt(b, 0xDA);
    return sos + 2 + (size_t(b[sos + 2]) << 8 | b[sos + 3]);
}

// What verify --decode must say of each file: intact ones are never bad.
const std::map<std::string, std::string> IntactStatuses = {
    {"2019/IMG_0001.JPG", ""},
    {"2020/IMG_0001.JPG", "unlisted"},  // a namesake put there after the list
    {"case/img_0001.jpg", ""},
    {"dup/A.JPG", ""},
    {"intact/no_eoi.JPG", ""},
    {"renum/IMG_0001.JPG", "renamed"},
    // Kept twice: the other copy (damage/table.JPG) was damaged, so its
    // content fits two lines no file agrees with.
    {"renum/IMG_0002.JPG", "ambiguous"},
    {"sidecar/IMG_0002.JPG", "metadata changed"},
    {"sidecar/IMG_0002.JPG.xmp", "unlisted"},
    {"swap/IMG_0003.JPG", "ambiguous"},  // likewise, beside damage/empty.JPG
    {"swap/IMG_0004.JPG", "renamed"},
};

const std::map<std::string, std::string> DamagedStatuses = {
    {"case/IMG_0001.JPG", "CRC"},
    {"damage/empty.JPG", "size"},
    {"damage/flipped.JPG", "CRC"},
    {"damage/flipped_before_list.JPG", "damaged"},
    {"damage/second_picture.JPG", "CRC"},
    {"damage/table.JPG", "CRC"},
    {"damage/zero.JPG", "CRC"},
};

class MixedArchive : public CliTest {
protected:
    void MakeFiles() override
    {
        const std::string turbo = "libjpeg-turbo/testimages/";
        const std::string pillow = "Pillow/Tests/images/";
        const std::pair<const char*, std::string> photos[] = {
            {"swap/IMG_0003.JPG", turbo + "testorig.jpg"},
            {"swap/IMG_0004.JPG", turbo + "testimgint.jpg"},
            {"renum/IMG_0001.JPG", pillow + "flower.jpg"},
            {"renum/IMG_0002.JPG", pillow + "flower2.jpg"},
            {"renum/IMG_0003.JPG", pillow + "pil_sample_rgb.jpg"},
            {"2019/IMG_0001.JPG", pillow + "hopper.jpg"},
            {"case/IMG_0001.JPG", pillow + "iptc.jpg"},
            {"case/img_0001.jpg", pillow + "hopper_orientation_3.jpg"},
            {"sidecar/IMG_0002.JPG", pillow + "rgb.jpg"},
            {"dup/A.JPG", turbo + "testorig.jpg"},
            {"intact/no_eoi.JPG", pillow + "flower2.jpg"},
            {"damage/table.JPG", pillow + "pil_sample_rgb.jpg"},
            {"damage/second_picture.JPG", pillow + "frozenpond.mpo"},  // an MPO saved as .JPG
            {"damage/flipped_before_list.JPG", turbo + "testorig.jpg"},
            {"damage/flipped.JPG", pillow + "flower.jpg"},
            {"damage/zero.JPG", pillow + "hopper.jpg"},
            {"damage/empty.JPG", turbo + "testimgint.jpg"},
        };
        for (const auto& [relative, source] : photos) {
            fs::create_directories((Tree() / relative).parent_path());
            fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / source, Tree() / relative);
        }

        // Before the list: a photo that lost only its end marker, and one whose
        // scan data lost 64 bytes, so its line agrees with the damage.
        Change("intact/no_eoi.JPG", [](TBytes& b) { b.resize(b.size() - 2); });
        Change("damage/flipped_before_list.JPG", [](TBytes& b) {
            for (size_t k = 0; k < 64; ++k)
                b[b.size() / 2 + k] ^= 0xFF;
        });
        ASSERT_EQ(RunQuillonCli("generate --image-crc --out " + Quoted(List()) + " " + Quoted(Tree())).ExitCode, 0);
        AddWrongLineBefore("A.JPG");

        fs::rename(Tree() / "swap/IMG_0003.JPG", Tree() / "swap/swap");
        fs::rename(Tree() / "swap/IMG_0004.JPG", Tree() / "swap/IMG_0003.JPG");
        fs::rename(Tree() / "swap/swap", Tree() / "swap/IMG_0004.JPG");
        fs::remove(Tree() / "renum/IMG_0001.JPG");
        fs::rename(Tree() / "renum/IMG_0002.JPG", Tree() / "renum/IMG_0001.JPG");
        fs::rename(Tree() / "renum/IMG_0003.JPG", Tree() / "renum/IMG_0002.JPG");
        fs::create_directories(Tree() / "2020");
        fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / pillow / "exif_gps.jpg", Tree() / "2020/IMG_0001.JPG");
        Change("case/IMG_0001.JPG", [](TBytes& b) { b[ScanDataAt(b) + 500] ^= 0x01; });
        Change("sidecar/IMG_0002.JPG", [](TBytes& b) {
            const TBytes comment{0xFF, 0xFE, 0x00, 0x08, 'r', 'e', 't', 'a', 'g', '!'};
            b.insert(b.begin() + 2, comment.begin(), comment.end());
        });
        std::ofstream(Tree() / "sidecar/IMG_0002.JPG.xmp") << "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>\n";
        Change("damage/table.JPG", [](TBytes& b) { b[SegmentAt(b, 0xDB) + 10] ^= 0x01; });
        Change("damage/second_picture.JPG", [](TBytes& b) { b[b.size() * 3 / 4] ^= 0x20; });
        Change("damage/flipped.JPG", [](TBytes& b) {
            const size_t scan = ScanDataAt(b);
            for (size_t k = 1; k <= 3; ++k)
                b[scan + (b.size() - scan) * k / 5] ^= 0x10;
        });
        Change("damage/zero.JPG", [](TBytes& b) { b.assign(b.size(), 0); });
        Change("damage/empty.JPG", [](TBytes& b) { b.clear(); });
    }

    fs::path Tree() const { return root / "tree"; }
    fs::path List() const { return root / "list.crc"; }

    template <typename TChange>
    void Change(const std::string& relative, TChange change) const
    {
        TBytes bytes = ReadBytes(Tree() / relative);
        change(bytes);
        WriteBytes(Tree() / relative, bytes);
    }

    // A second line of Name, with a wrong CRC, put before the right one.
    void AddWrongLineBefore(const std::string& name) const
    {
        const TBytes bytes = ReadBytes(List());
        std::string list(bytes.begin(), bytes.end());
        const size_t at = list.find("\r\n" + name + " ") + 2;
        ASSERT_NE(at, std::string::npos + 2) << list;
        const size_t end = list.find("\r\n", at) + 2;
        std::string wrong = list.substr(at, end - at);
        const size_t crc = wrong.find("  ", wrong.find(" x ")) + 2;
        wrong.replace(crc, 8, "11111111");
        list.insert(at, wrong);
        WriteBytes(List(), TBytes(list.begin(), list.end()));
    }

    TCliRun Cli(const std::string& arguments, const std::string& environment = {}) const
    {
        return RunShellCommand(environment + Quoted(QUILLON_CLI_PATH) + " " + arguments + " 2>/dev/null");
    }

    // Every file below the tree with its bytes.
    std::map<std::string, TBytes> Files() const
    {
        std::map<std::string, TBytes> files;
        for (const auto& entry : fs::recursive_directory_iterator(Tree()))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), Tree()).string()] = ReadBytes(entry.path());
        return files;
    }

    // The intact files with their bytes: what every command must leave.
    std::map<std::string, TBytes> IntactFiles() const
    {
        std::map<std::string, TBytes> files = Files();
        for (const auto& damaged : DamagedStatuses)
            files.erase(damaged.first);
        return files;
    }

    std::string StatusOf(const std::string& out, const std::string& relative) const
    {
        const std::string line = LineNaming(out, "tree", relative);
        const std::string key = "\"status_text\": \"";
        const size_t at = line.find(key);
        if (at == std::string::npos)
            return "<no line>";
        const size_t from = at + key.size();
        return line.substr(from, line.find('"', from) - from);
    }
};

TEST_F(MixedArchive, NothingIntactIsBadAndEveryDamagedFileNeedsAttention)
{
    const TCliRun verify = Cli("verify --decode --list " + Quoted(List()) + " " + Quoted(Tree()));
    EXPECT_EQ(verify.ExitCode, 1);
    for (const auto& expected : {IntactStatuses, DamagedStatuses})
        for (const auto& [relative, status] : expected)
            EXPECT_EQ(StatusOf(verify.Out, relative), status) << relative << "\n" << verify.Out;
    const std::string noEndMarker = LineNaming(verify.Out, "tree", "intact/no_eoi.JPG");
    EXPECT_NE(noEndMarker.find("\"decode\": \"irregular\""), std::string::npos) << noEndMarker;
    EXPECT_NE(OutputLines(verify.Out).back().find("\"bad\": 7,"), std::string::npos) << verify.Out;
}

TEST_F(MixedArchive, DeleteRemovesOnlyTheDamagedFiles)
{
    const std::map<std::string, TBytes> intact = IntactFiles();
    const TCliRun mark = Cli("mark --decode --action delete --yes --list " + Quoted(List()) + " " + Quoted(Tree()));
    EXPECT_EQ(mark.ExitCode, 1) << mark.Out;  // the unlisted and ambiguous files still need a look
    EXPECT_NE(OutputLines(mark.Out).back().find("\"changed\": 7,"), std::string::npos) << mark.Out;
    EXPECT_TRUE(Files() == intact) << mark.Out;
}

// The Trash of a user whose data folder is root/share: each damaged file is
// in its files/ with an info naming where it was, and moving it back restores
// the tree as it was.
TEST_F(MixedArchive, TrashKeepsEveryRemovedFileRestorable)
{
    const std::map<std::string, TBytes> before = Files();
    const std::map<std::string, TBytes> intact = IntactFiles();
    const TCliRun mark = Cli("mark --decode --action trash --yes --list " + Quoted(List()) + " " + Quoted(Tree()),
                             "XDG_DATA_HOME=" + Quoted(root / "share") + " ");
    EXPECT_EQ(mark.ExitCode, 1) << mark.Out;
    EXPECT_TRUE(Files() == intact) << mark.Out;

    const fs::path trash = root / "share/Trash";
    const fs::path tree = fs::canonical(Tree());
    for (const auto& damaged : DamagedStatuses) {
        const std::string& relative = damaged.first;
        SCOPED_TRACE(relative);
        const std::string name = fs::path(relative).filename().string();
        ASSERT_TRUE(fs::exists(trash / "files" / name));
        EXPECT_TRUE(ReadBytes(trash / "files" / name) == before.at(relative));
        ExpectTrashInfoAndRestore(trash, tree, relative);
    }
    EXPECT_TRUE(Files() == before);
}

// A list of checksums: read as CRC-32 lists it would make every file bad.
// Named against its heading it is refused; without a heading, marking by it
// refuses since every file differs; read as its heading says, all agree.
TEST_F(MixedArchive, AListOfAnotherKindChangesNothing)
{
    const fs::path sums = root / "sums.txt";
    ASSERT_EQ(RunQuillonCli("generate --kind checksum --out " + Quoted(sums) + " " + Quoted(Tree())).ExitCode, 0);
    const TBytes bytes = ReadBytes(sums);
    std::string withoutHeading;
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(lines, line);)
        if (line.find(" x ") != std::string::npos && line.find("W x H") == std::string::npos)
            withoutHeading += line + "\n";
    const fs::path bare = root / "bare.txt";
    WriteBytes(bare, TBytes(withoutHeading.begin(), withoutHeading.end()));

    const std::map<std::string, TBytes> before = Files();
    const std::string tree = Quoted(Tree());
    for (const std::string& command :
         {"verify --kind crc --list " + Quoted(sums) + " " + tree,
          "mark --kind crc --action delete --yes --list " + Quoted(sums) + " " + tree,
          "mark --action delete --yes --list " + Quoted(bare) + " " + tree,
          "mark --action trash --yes --list " + Quoted(bare) + " " + tree}) {
        SCOPED_TRACE(command);
        const TCliRun run = Cli(command, "XDG_DATA_HOME=" + Quoted(root / "share") + " ");
        EXPECT_EQ(run.ExitCode, 2) << run.Out;
        EXPECT_TRUE(Files() == before);
    }
    const TCliRun verify = Cli("verify --list " + Quoted(sums) + " " + tree);
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out;
}

} // namespace
