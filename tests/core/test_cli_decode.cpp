// quillon-cli with --decode, run as a process: the deep check's members on
// every line, damage found without a list, and verify and mark counting a
// damaged file as bad although its list line agrees with it.
#include "clirun.h"
#include "expectedfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using TBytes = std::vector<uint8_t>;

// The value of Key in a JSON line, as written (strings keep their quotes).
std::string Member(const std::string& Line, const std::string& Key)
{
    const std::string start = "\"" + Key + "\": ";
    const size_t at = Line.find(start);
    if (at == std::string::npos)
        return "<none>";
    const size_t from = at + start.size();
    const size_t end = Line[from] == '"' ? Line.find('"', from + 1) + 1 : Line.find_first_of(",}", from);
    return Line.substr(from, end - from);
}

// Each test starts from three files in root that MakeFiles writes: the whole photo, a copy with a
// comment segment added, and a copy cut short.
class CliDecode : public CliTest {
protected:
    void MakeFiles() override
    {
        std::ifstream in(ExpectedDir() + "/Pillow/Tests/images/hopper.jpg", std::ios::binary);
        const TBytes photo(std::istreambuf_iterator<char>(in), {});
        // ASSERT_GT returns from MakeFiles alone, so a short or unreadable photo leaves the files
        // unwritten and the tests then fail on their output.
        ASSERT_GT(photo.size(), 2000u);
        TBytes retagged = photo;
        // The marker FF FE, then a big-endian length of 8 that counts its own two bytes plus the
        // six of "edited". The explicit length 10 keeps the embedded zero byte in the string.
        const std::string comment("\xFF\xFE\x00\x08" "edited", 10);  // a COM segment
        // Offset 2 is just after the SOI marker, so only metadata grows and the picture data stays
        // byte for byte, which is why image_crc32 is expected to match the whole photo.
        retagged.insert(retagged.begin() + 2, comment.begin(), comment.end());
        WriteBytes("whole.jpg", photo);
        WriteBytes("retagged.jpg", retagged);
        // Two thirds keeps the headers but drops the tail of the scan data and the end marker. For
        // example, 3000 bytes become 2000.
        WriteBytes("cut.jpg", TBytes(photo.begin(), photo.begin() + long(photo.size() * 2 / 3)));
    }

    // Quoted because every path is pasted into a shell command line.
    std::string Path(const std::string& Name) const { return Quoted((root / Name).string()); }

    void WriteBytes(const std::string& Name, const TBytes& Bytes) const
    {
        std::ofstream(root / Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                                           std::streamsize(Bytes.size()));
    }
};

// Without --decode the lines carry no decode member at all; with it every line carries one, and a
// file that cannot be opened gets null members.
TEST_F(CliDecode, ExamineAndScanTellTheVerdictAndThePictureCRC)
{
    const TCliRun plain = RunQuillonCli("examine " + Path("whole.jpg") + " " + Path("retagged.jpg"));
    EXPECT_EQ(plain.ExitCode, 0);
    const auto plainLines = OutputLines(plain.Out);
    ASSERT_EQ(plainLines.size(), 2u);
    EXPECT_EQ(Member(plainLines[0], "decode"), "<none>");
    // The picture CRC needs no decoding: a retagged copy shows it unchanged.
    EXPECT_NE(Member(plainLines[0], "image_crc32"), "null");
    EXPECT_NE(Member(plainLines[1], "crc32"), Member(plainLines[0], "crc32"));
    EXPECT_EQ(Member(plainLines[1], "image_crc32"), Member(plainLines[0], "image_crc32"));

    // missing.jpg is never written, so the fourth line shows how an absent file is reported, and
    // it is one cause of exit code 1.
    const TCliRun examined = RunQuillonCli("examine --decode " + Path("whole.jpg") + " " + Path("retagged.jpg") +
                                           " " + Path("cut.jpg") + " " + Path("missing.jpg"));
    EXPECT_EQ(examined.ExitCode, 1);
    const auto lines = OutputLines(examined.Out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Member(lines[0], "decode"), "\"clean\"");
    EXPECT_EQ(Member(lines[0], "decode_message"), "\"\"");
    EXPECT_EQ(Member(lines[0], "intact_rows"), Member(lines[0], "height"));
    EXPECT_EQ(Member(lines[0], "image_rows"), Member(lines[0], "height"));
    EXPECT_EQ(Member(lines[1], "decode"), "\"clean\"");
    EXPECT_NE(Member(lines[1], "crc32"), Member(lines[0], "crc32"));
    EXPECT_EQ(Member(lines[1], "image_crc32"), Member(lines[0], "image_crc32"));
    EXPECT_EQ(Member(lines[2], "decode"), "\"damaged\"");
    EXPECT_EQ(Member(lines[2], "decode_message"), "\"Premature end of JPEG file\"");
    EXPECT_LT(std::stoi(Member(lines[2], "intact_rows")), std::stoi(Member(lines[2], "image_rows")));
    EXPECT_NE(Member(lines[2], "image_crc32"), Member(lines[0], "image_crc32"));
    EXPECT_EQ(Member(lines[0], "image_crc32"), Member(plainLines[0], "image_crc32"));
    for (const char* key : {"decode", "decode_message", "intact_rows", "image_rows", "image_crc32"})
        EXPECT_EQ(Member(lines[3], key), "null") << key;

    // Lines without a name member, such as the summary, are skipped by the else-if below.
    const TCliRun scanned = RunQuillonCli("scan --decode " + Quoted(root.string()));
    EXPECT_EQ(scanned.ExitCode, 1);
    int damaged = 0;
    for (const std::string& line : OutputLines(scanned.Out)) {
        if (Member(line, "name") == "\"cut.jpg\"") {
            EXPECT_EQ(Member(line, "status_text"), "\"damaged\"");
            EXPECT_EQ(Member(line, "decode"), "\"damaged\"");
            ++damaged;
        } else if (Member(line, "name") != "<none>") {
            EXPECT_EQ(Member(line, "decode"), "\"clean\"") << line;
        }
    }
    EXPECT_EQ(damaged, 1);

    int retagged = 0;
    // A plain scan, without --decode, must still report the picture CRC, and it must match the
    // unretagged photo.
    for (const std::string& line : OutputLines(RunQuillonCli("scan " + Quoted(root.string())).Out)) {
        if (Member(line, "name") == "\"retagged.jpg\"") {
            EXPECT_EQ(Member(line, "image_crc32"), Member(plainLines[0], "image_crc32"));
            ++retagged;
        }
    }
    EXPECT_EQ(retagged, 1);
}

// A list made after the damage agrees with the damaged file: only the deep
// check finds it bad, and only it is marked.
TEST_F(CliDecode, VerifyAndMarkCountTheDamagedFileAsBad)
{
    // The list is made after the cut, so cut.jpg's recorded figures match its damaged bytes. A
    // plain verify then finds 0 bad, while --decode finds 1. The last output line is the summary.
    const std::string list = root.string() + "/list.txt";
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(list) + " " + Quoted(root.string())).ExitCode, 0);
    const std::string listed = "--list " + Quoted(list) + " ";
    EXPECT_EQ(Member(OutputLines(RunQuillonCli("verify " + listed + Quoted(root.string())).Out).back(), "bad"), "0");
    const TCliRun verified = RunQuillonCli("verify --decode " + listed + Quoted(root.string()));
    EXPECT_EQ(verified.ExitCode, 1);
    EXPECT_EQ(Member(OutputLines(verified.Out).back(), "bad"), "1");

    // Only cut.jpg is expected to gain a .BAD counterpart; the clean whole and retagged files must
    // still exist under their own names.
    const TCliRun marked = RunQuillonCli("mark --decode --action add-bad --yes " + listed + Quoted(root.string()));
    EXPECT_EQ(marked.ExitCode, 0) << marked.Out;
    EXPECT_TRUE(std::filesystem::exists(root.string() + "/cut.jpg.BAD"));
    EXPECT_TRUE(std::filesystem::exists(root.string() + "/whole.jpg"));
    EXPECT_TRUE(std::filesystem::exists(root.string() + "/retagged.jpg"));
}

// Damage of the kind a crash leaves, and a file that lacks only its end
// marker, each alone in a folder: the verdict, and whether scan --decode asks
// for attention. A file that is no JPEG file, or breaks the rules of one,
// does; one whose every row decodes does not.
struct TCrashCase {
    // Selects how the file's bytes are built in the loop below, and is also the file's name.
    const char* Name;
    // The expected decode member, without quotes.
    const char* Verdict;
    // Expected of both scan --decode and examine --decode.
    int ExitCode;
};

// Walks the segments from offset 2, just after SOI. b[at+1] is the marker code, and b[at+2..3] is
// a big-endian length that counts itself but not the marker, so an APP0 of length 16 at offset 2
// moves at to 20. The walk stops at SOF0, where at+4 is the sample-precision byte. The photo must
// contain an SOF0 marker.
TBytes WithPrecision(TBytes b, uint8_t Precision)
{
    size_t at = 2;
    while (b[at + 1] != 0xC0)
        at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
    b[at + 4] = Precision;
    return b;
}

TEST_F(CliDecode, CrashDamageNeedsAttention)
{
    std::ifstream in(ExpectedDir() + "/Pillow/Tests/images/hopper.jpg", std::ios::binary);
    const TBytes photo(std::istreambuf_iterator<char>(in), {});
    // No branch builds empty.JPG, so its bytes stay empty and a zero-length file is written.
    const TCrashCase cases[] = {
        {"zero_filled.JPG", "not a JPEG", 1},
        {"empty.JPG", "not a JPEG", 1},
        {"precision_0.jpg", "damaged", 1},
        {"precision_9.jpg", "damaged", 1},
        {"precision_136.jpg", "damaged", 1},
        {"precision_12.jpg", "not decodable", 0},
        {"no_end_marker.jpg", "irregular", 0},
    };
    for (const TCrashCase& crash : cases) {
        RenewRoot();
        const std::string name = crash.Name;
        TBytes bytes;
        if (name == "zero_filled.JPG")
            bytes.assign(photo.size(), 0);
        else if (name.rfind("precision_", 0) == 0)
            bytes = WithPrecision(photo, uint8_t(std::stoi(name.substr(10))));
        else if (name == "no_end_marker.jpg")
            bytes.assign(photo.begin(), photo.end() - 2);
        // The case's file is left alone in the folder, so the first scan line belongs to it.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        WriteBytes(name, bytes);

        const TCliRun scanned = RunQuillonCli("scan --decode " + Quoted(root.string()));
        EXPECT_EQ(scanned.ExitCode, crash.ExitCode) << name << "\n" << scanned.Out;
        const std::string line = OutputLines(scanned.Out).front();
        EXPECT_EQ(Member(line, "decode"), "\"" + std::string(crash.Verdict) + "\"") << line;
        if (name == "no_end_marker.jpg") {
            EXPECT_EQ(Member(line, "decode_message"), "\"The file ends without its end marker (EOI)\"");
            EXPECT_EQ(Member(line, "intact_rows"), Member(line, "image_rows"));
            EXPECT_EQ(Member(line, "intact_rows"), Member(line, "height"));
        }
        // examine --decode on the single file must reach the same exit code as the scan of its
        // folder.
        const TCliRun examined = RunQuillonCli("examine --decode " + Path(name));
        EXPECT_EQ(examined.ExitCode, crash.ExitCode) << name;
    }
}

} // namespace
