// quillon-cli over trees where a name no longer says which line a photo is:
// swapped and renumbered names, a bare list meeting the same name in another
// folder, two names differing in letter case, a sidecar beside its photo, a
// list naming one file twice. Each tree is verified, then marked with
// --action delete --yes, and only the photo that really lost data may go.
#include "clirun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every test shares one list at root/list.crc and one tree at root/tree. Generate writes the list
// over any folder, but Run always checks the whole tree against it. That is how a list made over
// tree/2019 meets files in tree/2020 that it never saw.
class CliPairing : public CliTest {
protected:
    TCliRun Run(const std::string& command) const
    {
        return RunQuillonCli(command + " --list " + Quoted(root / "list.crc") + " " + Quoted(root / "tree"));
    }

    void Generate(const std::string& options, const fs::path& folder) const
    {
        ASSERT_EQ(RunQuillonCli("generate " + options + " --out " + Quoted(root / "list.crc") + " " + Quoted(folder))
                      .ExitCode,
                  0);
    }

    std::vector<std::string> Tree() const { return FilesBelow("tree"); }
    std::string LineOf(const std::string& out, const std::string& relative) const
    {
        return LineNaming(out, "tree", relative);
    }

    // The match is a substring search on the one output line for that file. listedAs defaults to
    // the bare JSON null, which checks that the file has no list name. A caller expecting a name
    // must pass it with its quotes, as in "\"IMG_0004.JPG\"".
    void ExpectStatus(const std::string& out, const std::string& relative, const std::string& status,
                      const std::string& listedAs = "null") const
    {
        const std::string line = LineOf(out, relative);
        EXPECT_NE(line.find("\"status_text\": \"" + status + "\""), std::string::npos) << relative << ": " << line;
        EXPECT_NE(line.find("\"listed_as\": " + listedAs), std::string::npos) << relative << ": " << line;
    }

    // One byte of the picture data changed: same size, other CRC.
    void Damage(const std::string& relative) const
    {
        // The file is opened for both input and output, so it keeps its size and is not truncated.
        // The file must be longer than 1000 bytes. XOR with 0x5A always changes the byte, for
        // example 0x00 becomes 0x5A.
        std::fstream file(root / "tree" / relative, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(1000);
        const char old = char(file.get());
        file.seekp(1000);
        file.put(char(old ^ 0x5A));
    }

    // Deletes every bad file; returns the files left.
    std::vector<std::string> DeleteBad(int expectedExit) const
    {
        // --yes makes mark really delete. The tests then compare the returned relative names of
        // what is left with what should survive.
        const TCliRun mark = Run("mark --action delete --yes");
        EXPECT_EQ(mark.ExitCode, expectedExit) << mark.Out;
        return Tree();
    }
};

TEST_F(CliPairing, SwappedNamesAreRenamedKeptAndSwappedBack)
{
    CopyImage("testorig.jpg", "tree/IMG_0003.JPG");
    CopyImage("testimgint.jpg", "tree/IMG_0004.JPG");
    Generate("", root / "tree");
    // A temporary name is used because renaming straight onto the other photo's name would replace
    // it and lose one of the two files.
    fs::rename(root / "tree/IMG_0003.JPG", root / "tree/swap");
    fs::rename(root / "tree/IMG_0004.JPG", root / "tree/IMG_0003.JPG");
    fs::rename(root / "tree/swap", root / "tree/IMG_0004.JPG");

    const TCliRun verify = Run("verify");
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out;
    ExpectStatus(verify.Out, "IMG_0003.JPG", "renamed", "\"IMG_0004.JPG\"");
    ExpectStatus(verify.Out, "IMG_0004.JPG", "renamed", "\"IMG_0003.JPG\"");
    // Both files match a line, only under each other's name, so nothing is bad and delete leaves
    // both.
    EXPECT_EQ(DeleteBad(0), (std::vector<std::string>{"IMG_0003.JPG", "IMG_0004.JPG"}));

    // rename-to-list must exchange two names, each of which is the other file's current name.
    const TCliRun settle = Run("mark --action rename-to-list --yes");
    EXPECT_EQ(settle.ExitCode, 0) << settle.Out;
    EXPECT_EQ(Tree(), (std::vector<std::string>{"IMG_0003.JPG", "IMG_0004.JPG"}));
    EXPECT_NE(OutputLines(Run("verify").Out).back().find("\"verified\": 2, \"bad\": 0"), std::string::npos);
}

TEST_F(CliPairing, RenumberedNamesFollowTheirLinesAlongTheChain)
{
    CopyImage("testorig.jpg", "tree/IMG_0001.JPG");
    CopyImage("testimgint.jpg", "tree/IMG_0002.JPG");
    CopyImage("testimgari.jpg", "tree/IMG_0003.JPG");
    CopyImage("monkey12.jpg", "tree/IMG_0004.JPG");
    Generate("", root / "tree");
    // After this, the line IMG_0001.JPG has no file and is counted missing. The files now named
    // IMG_0001 and IMG_0002 match the lines IMG_0002 and IMG_0003, and IMG_0004 is untouched. The
    // exit code stays 1 for as long as the missing line remains.
    fs::remove(root / "tree/IMG_0001.JPG");
    fs::rename(root / "tree/IMG_0002.JPG", root / "tree/IMG_0001.JPG");
    fs::rename(root / "tree/IMG_0003.JPG", root / "tree/IMG_0002.JPG");

    const TCliRun verify = Run("verify");
    EXPECT_EQ(verify.ExitCode, 1) << verify.Out;  // IMG_0001.JPG is missing
    ExpectStatus(verify.Out, "IMG_0001.JPG", "renamed", "\"IMG_0002.JPG\"");
    ExpectStatus(verify.Out, "IMG_0002.JPG", "renamed", "\"IMG_0003.JPG\"");
    EXPECT_NE(OutputLines(verify.Out).back().find("\"missing\": 1"), std::string::npos) << verify.Out;
    EXPECT_EQ(DeleteBad(1), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0004.JPG"}));

    EXPECT_EQ(Run("mark --action rename-to-list --yes").ExitCode, 1);  // the missing line remains
    EXPECT_EQ(Tree(), (std::vector<std::string>{"IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG"}));
    EXPECT_NE(OutputLines(Run("verify").Out).back().find("\"verified\": 3, \"bad\": 0"), std::string::npos);
}

TEST_F(CliPairing, ABareListMeetsAnotherPhotoOfTheNameInAnotherFolder)
{
    CopyImage("testorig.jpg", "tree/2019/IMG_0001.JPG");
    CopyImage("testimgint.jpg", "tree/2019/IMG_0002.JPG");
    // The list covers tree/2019 only. The photo added in 2020 afterwards has a name the list knows
    // but is not listed, so it stays "unlisted" and is kept. Only the damaged 2019 copy fails its
    // CRC and is deleted.
    Generate("", root / "tree/2019");
    CopyImage("testimgari.jpg", "tree/2020/IMG_0001.JPG");
    Damage("2019/IMG_0001.JPG");

    const TCliRun verify = Run("verify");
    ExpectStatus(verify.Out, "2019/IMG_0001.JPG", "CRC");
    ExpectStatus(verify.Out, "2020/IMG_0001.JPG", "unlisted");
    EXPECT_EQ(DeleteBad(1), (std::vector<std::string>{"2019/IMG_0002.JPG", "2020/IMG_0001.JPG"}));
}

TEST_F(CliPairing, NamesDifferingInLetterCaseAreTwoFiles)
{
    CopyImage("testorig.jpg", "tree/IMG_0001.JPG");
    CopyImage("testimgint.jpg", "tree/img_0001.jpg");
    Generate("", root / "tree");
    // Only the upper-case name is damaged. The lower-case file is verified against its own line
    // (empty status) and must not be deleted.
    Damage("IMG_0001.JPG");

    const TCliRun verify = Run("verify");
    ExpectStatus(verify.Out, "IMG_0001.JPG", "CRC");
    ExpectStatus(verify.Out, "img_0001.jpg", "");
    EXPECT_EQ(DeleteBad(0), (std::vector<std::string>{"img_0001.jpg"}));
}

// A comment inserted after the start marker: the metadata changed, the
// picture did not, and the editor's sidecar appeared beside it.
TEST_F(CliPairing, ASidecarBesideARetaggedPhotoIsNeitherBad)
{
    CopyImage("testorig.jpg", "tree/IMG_0002.JPG");
    Generate("--image-crc", root / "tree");
    std::ifstream in(root / "tree/IMG_0002.JPG", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The length field 0x0008 counts its own two bytes plus the six letters, so the string holds
    // 10 bytes. It is spliced in after the first two bytes of the file.
    const std::string comment("\xFF\xFE\x00\x08retag!", 10);
    std::ofstream(root / "tree/IMG_0002.JPG", std::ios::binary | std::ios::trunc)
        << bytes.substr(0, 2) << comment << bytes.substr(2);
    // The sidecar is not in the list, so it is reported unlisted and survives the delete.
    std::ofstream(root / "tree/IMG_0002.JPG.xmp") << "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>\n";

    const TCliRun verify = Run("verify");
    ExpectStatus(verify.Out, "IMG_0002.JPG", "metadata changed", "\"IMG_0002.JPG\"");
    ExpectStatus(verify.Out, "IMG_0002.JPG.xmp", "unlisted");
    EXPECT_EQ(DeleteBad(1), (std::vector<std::string>{"IMG_0002.JPG", "IMG_0002.JPG.xmp"}));
}

// The list names A.JPG twice, the wrong line first: the line that agrees is
// the photo's, the other is missing, whatever their order.
TEST_F(CliPairing, TheLineThatAgreesWinsOverAnotherOfTheSameName)
{
    CopyImage("testorig.jpg", "tree/A.JPG");
    CopyImage("testimgint.jpg", "tree/B.JPG");
    Generate("", root / "tree");
    std::ifstream in(root / "list.crc", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string list = text.str();
    // Searching with the preceding CRLF finds A.JPG only at the start of a line. Adding 2 skips
    // that CRLF, and end includes the line's own CRLF. Line A.JPG therefore must not be the first
    // line of the list.
    const size_t a = list.find("\r\nA.JPG") + 2;
    const size_t end = list.find("\r\n", a) + 2;
    std::string wrong = list.substr(a, end - a);
    // These eight characters are swapped for others of the same length, so the copied line keeps
    // its shape but no longer agrees with the file.
    wrong.replace(wrong.find("805FFAFA"), 8, "11111111");

    // Each pass rewrites the list from the untouched text. The wrong copy goes before the right
    // line (at a) or after it (at end), and the two passes never add up. The wrong line has no
    // file, so each pass sees one missing line and an exit code of 1.
    for (const bool wrongFirst : {true, false}) {
        SCOPED_TRACE(wrongFirst ? "wrong line first" : "wrong line last");
        std::ofstream(root / "list.crc", std::ios::binary | std::ios::trunc)
            << list.substr(0, wrongFirst ? a : end) + wrong + list.substr(wrongFirst ? a : end);
        const TCliRun verify = Run("verify");
        ExpectStatus(verify.Out, "A.JPG", "");
        EXPECT_NE(OutputLines(verify.Out).back().find("\"verified\": 2, \"bad\": 0"), std::string::npos)
            << verify.Out;
        EXPECT_NE(OutputLines(verify.Out).back().find("\"missing\": 1"), std::string::npos) << verify.Out;
        EXPECT_EQ(DeleteBad(1), (std::vector<std::string>{"A.JPG", "B.JPG"}));
    }
}

// Two other photos of one bare line, both one byte off: nothing tells which
// is the listed one, so neither is bad, and both need a look.
TEST_F(CliPairing, FilesThatFitALineEquallyAreAmbiguousAndKept)
{
    CopyImage("testorig.jpg", "tree/2019/IMG_0001.JPG");
    Generate("", root / "tree/2019");
    CopyImage("testorig.jpg", "tree/2020/IMG_0001.JPG");
    Damage("2019/IMG_0001.JPG");
    Damage("2020/IMG_0001.JPG");
    // Only the 2020 copy gets this extra write at offset 1200, on top of the damage at offset 1000
    // that both copies received.
    std::fstream other(root / "tree/2020/IMG_0001.JPG", std::ios::in | std::ios::out | std::ios::binary);
    other.seekp(1200);
    other.put('\x11');
    other.close();

    const TCliRun verify = Run("verify");
    // Two files claiming one line cannot be settled, so verify reports both as ambiguous. The
    // ambiguity alone keeps the exit code at 1, and mark deletes neither file.
    EXPECT_EQ(verify.ExitCode, 1) << verify.Out;
    ExpectStatus(verify.Out, "2019/IMG_0001.JPG", "ambiguous");
    ExpectStatus(verify.Out, "2020/IMG_0001.JPG", "ambiguous");
    EXPECT_NE(OutputLines(verify.Out).back().find("\"ambiguous\": 2"), std::string::npos) << verify.Out;
    EXPECT_EQ(DeleteBad(1), (std::vector<std::string>{"2019/IMG_0001.JPG", "2020/IMG_0001.JPG"}));
}

} // namespace
