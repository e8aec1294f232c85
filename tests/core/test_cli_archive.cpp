// A photo archive reorganised after its list was written: photos renamed in
// their folders, moved to another folder, re-tagged by exiftool, and one
// damaged. Verifying against the old list (written with the image-data CRC)
// must tell each of these apart, and rename-to-list must give every renamed
// or moved photo its list name in the folder where it now is, and change
// nothing else on disk.
#include "clirun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

const fs::path TestData = QUILLON_TESTDATA_DIR;

// Where each photo of the archive comes from, by its place in the tree. The
// DSC_ names are in both folders, so the list names those photos by path.
const std::map<std::string, std::string> Archive = {
    {"a/testorig.jpg", "libjpeg-turbo/testimages/testorig.jpg"},
    {"a/testimgint.jpg", "libjpeg-turbo/testimages/testimgint.jpg"},
    {"a/testimgari.jpg", "libjpeg-turbo/testimages/testimgari.jpg"},
    {"a/hopper.jpg", "Pillow/Tests/images/hopper.jpg"},
    {"a/DSC_0001.jpg", "Pillow/Tests/images/hopper_gray.jpg"},
    {"a/DSC_0002.jpg", "Pillow/Tests/images/rgb.jpg"},
    {"b/flower.jpg", "Pillow/Tests/images/flower.jpg"},
    {"b/flower2.jpg", "Pillow/Tests/images/flower2.jpg"},
    {"b/DSC_0001.jpg", "Pillow/Tests/images/pil_sample_rgb.jpg"},
    {"b/exif-72dpi-int.jpg", "Pillow/Tests/images/exif-72dpi-int.jpg"},
    {"b/iptc.jpg", "Pillow/Tests/images/iptc.jpg"},
    {"b/DSC_0002.jpg", "Pillow/Tests/images/app13-multiple.jpg"},
};

struct TMove {
    std::string From, To, ListedAs;
};
// Five renamed in their folder, three moved to another (the last under a new
// name too): each reads "renamed", listed as its line's name.
const TMove Moves[] = {
    {"a/testimgint.jpg", "a/IMG_0001.jpg", "testimgint.jpg"},
    {"a/testimgari.jpg", "a/IMG_0002.jpg", "testimgari.jpg"},
    {"a/DSC_0002.jpg", "a/IMG_0003.jpg", "a/DSC_0002.jpg"},
    {"b/flower2.jpg", "b/IMG_0004.jpg", "flower2.jpg"},
    {"b/iptc.jpg", "b/IMG_0005.jpg", "iptc.jpg"},
    {"a/DSC_0001.jpg", "c/DSC_0001.jpg", "a/DSC_0001.jpg"},
    {"b/DSC_0001.jpg", "d/DSC_0001.jpg", "b/DSC_0001.jpg"},
    {"b/DSC_0002.jpg", "c/sunset.jpg", "b/DSC_0002.jpg"},
};
const char* const Retagged[] = {"a/testorig.jpg", "b/flower.jpg"};
const char* const Damaged = "a/hopper.jpg";
// Listed by its name alone, which it keeps: the list cannot tell its folder.
const TMove MovedUnderItsListName = {"b/exif-72dpi-int.jpg", "c/exif-72dpi-int.jpg", ""};

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliArchive : public CliTest {
protected:
    void MakeFiles() override
    {
        for (const auto& [place, source] : Archive) {
            fs::create_directories((root / "tree" / place).parent_path());
            fs::copy_file(TestData / source, root / "tree" / place);
        }
        ASSERT_EQ(RunQuillonCli("generate --image-crc --out " + Quoted(root / "list.crc") + " " +
                                Quoted(root / "tree"))
                      .ExitCode,
                  0);
    }

    TCliRun Run(const std::string& command) const
    {
        return RunQuillonCli(command + " --list " + Quoted(root / "list.crc") + " " + Quoted(root / "tree"));
    }

    // Every file below tree with its bytes, by path relative to it.
    std::map<std::string, std::string> OnDisk() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / "tree"))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), root / "tree").string()] = Bytes(entry.path());
        return files;
    }

    // The status text of the file's line, and its "listed_as" field as written.
    std::pair<std::string, std::string> Verdict(const std::string& out, const std::string& relative) const
    {
        const std::string path = "\"path\": \"" + (root / "tree" / relative).string() + "\"";
        for (const std::string& line : OutputLines(out)) {
            if (line.find(path) == std::string::npos)
                continue;
            const auto field = [&](const std::string& name) {
                const size_t at = line.find("\"" + name + "\": ");
                if (at == std::string::npos)
                    return std::string("?");
                const size_t start = at + name.size() + 4;
                return line.substr(start, line.find_first_of(",}", start) - start);
            };
            return {field("status_text"), field("listed_as")};
        }
        return {"no line", ""};
    }
};

TEST_F(CliArchive, ReorganisedArchiveVerifiesAndGetsItsListNamesBack)
{
    if (std::system("exiftool -ver >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "exiftool (Debian package libimage-exiftool-perl) is not installed";

    for (const TMove& move : Moves) {
        fs::create_directories((root / "tree" / move.To).parent_path());
        fs::rename(root / "tree" / move.From, root / "tree" / move.To);
    }
    fs::rename(root / "tree" / MovedUnderItsListName.From, root / "tree" / MovedUnderItsListName.To);
    for (const char* photo : Retagged)
        ASSERT_EQ(std::system(("exiftool -q -overwrite_original -Artist=Someone -Comment=Edited " +
                               Quoted(root / "tree" / photo))
                                  .c_str()),
                  0);
    {
        // Sixteen bytes of the picture data overwritten, the size kept.
        std::fstream file(root / "tree" / Damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-400, std::ios::end);
        file.write("UUUUUUUUUUUUUUUU", 16);
    }

    const TCliRun verify = Run("verify");
    EXPECT_EQ(verify.ExitCode, 1) << verify.Out;  // the damaged photo
    for (const TMove& move : Moves)
        EXPECT_EQ(Verdict(verify.Out, move.To), std::make_pair(std::string("\"renamed\""), "\"" + move.ListedAs + "\""))
            << move.To;
    for (const char* photo : Retagged)
        EXPECT_EQ(Verdict(verify.Out, photo).first, "\"metadata changed\"") << photo;
    EXPECT_EQ(Verdict(verify.Out, Damaged).first, "\"CRC\"");
    EXPECT_EQ(Verdict(verify.Out, MovedUnderItsListName.To).first, "\"\"");  // verified
    EXPECT_EQ(OutputLines(verify.Out).back(),
              "{\"list\": 12, \"verified\": 1, \"bad\": 1, \"unreadable\": 0, \"unlisted\": 0, \"renamed\": 8, "
              "\"metadata_changed\": 2, \"ambiguous\": 0, \"missing\": 0, \"unreadable_directories\": 0}");

    std::map<std::string, std::string> expected = OnDisk();
    for (const TMove& move : Moves) {
        const std::string listName = fs::path(move.From).filename().string();
        const std::string there = (fs::path(move.To).parent_path() / listName).string();
        auto node = expected.extract(move.To);
        node.key() = there;
        expected.insert(std::move(node));
    }
    const TCliRun act = Run("mark --action rename-to-list --yes");
    EXPECT_EQ(act.ExitCode, 0) << act.Out;
    EXPECT_EQ(OnDisk(), expected);
}

} // namespace
