// The lines of md5sum/sha*sum files as coreutils writes them: every form the
// tools write reads back to the same name and hash, the escaped names in both
// directions, and the lines the tools themselves would refuse are refused.
// Files read whole: a byte-order mark and CR LF ends, and the hash kind
// settled by the first line.
#include "lists/hashsumline.h"
#include "lists/listreader.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Only the hex length tells the kinds apart: 32 digits for MD5, 40 for SHA-1, 64 for SHA-256 and
// 128 for SHA-512.
const std::string Md5(32, 'a');
const std::string Sha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string Sha256(64, 'b');
const std::string Sha512(128, 'c');

// One line to read. Chosen is the kind handed in, where nullopt lets the line settle it, and Kind
// is what the parser leaves there after an accepted line. Refused rows keep the default Kind,
// which is never checked for them.
struct TLineCase {
    const char* Label;
    std::string Line;
    std::optional<THashKind> Chosen;  // the list's kind before the line
    bool Accepted;
    std::string Name;                 // as the list keeps it
    std::string Hash;
    THashKind Kind = hkMD5;           // the kind after the line
};

std::vector<TLineCase> LineCases()
{
    // The accepted rows show how the name is cut. With three blanks after the hash, the two-byte
    // separator is taken and the name starts with the third blank. Escapes are undone only when
    // the line starts with a backslash. A leading "./" is dropped, and a CR left at the end is
    // ignored.
    return {
        {"text mode", Md5 + "  photo.jpg", std::nullopt, true, "photo.jpg", Md5, hkMD5},
        {"binary mode", Sha1 + " *photo.jpg", std::nullopt, true, "photo.jpg", Sha1, hkSHA1},
        {"upper-case hash", "A9993E364706816ABA3E25717850C26C9CD0D89D  x.jpg", std::nullopt, true, "x.jpg", Sha1,
         hkSHA1},
        {"blanks kept in the name", Sha256 + "   two  blanks .jpg", std::nullopt, true, " two  blanks .jpg", Sha256,
         hkSHA256},
        {"path below the list", Sha256 + "  sub/dir/p.jpg", std::nullopt, true, "sub/dir/p.jpg", Sha256, hkSHA256},
        {"dot-slash dropped", Sha256 + "  ./sub/p.jpg", std::nullopt, true, "sub/p.jpg", Sha256, hkSHA256},
        {"CR left by a split at LF", Md5 + "  p.jpg\r", std::nullopt, true, "p.jpg", Md5, hkMD5},
        {"tagged", "SHA512 (a (1) = b.jpg) = " + Sha512, std::nullopt, true, "a (1) = b.jpg", Sha512, hkSHA512},
        {"tagged dot-slash", "SHA256 (./p.jpg) = " + Sha256, hkSHA256, true, "p.jpg", Sha256, hkSHA256},
        {"escaped line break", "\\" + Md5 + "  a\\nb.jpg", std::nullopt, true, "a\nb.jpg", Md5, hkMD5},
        {"escaped backslash", "\\" + Md5 + "  a\\\\b.jpg", std::nullopt, true, "a\\b.jpg", Md5, hkMD5},
        {"escaped tagged", "\\MD5 (a\\nb.jpg) = " + Md5, std::nullopt, true, "a\nb.jpg", Md5, hkMD5},
        {"no escape flag: backslash is a name byte", Md5 + "  a\\nb.jpg", std::nullopt, true, "a\\nb.jpg", Md5,
         hkMD5},
        {"comment", "# " + Md5 + "  p.jpg", std::nullopt, false, "", "", hkMD5},
        {"one blank only", Md5 + " p.jpg", std::nullopt, false, "", "", hkMD5},
        {"no name", Md5 + "  ", std::nullopt, false, "", "", hkMD5},
        {"no hash length", std::string(33, 'a') + "  p.jpg", std::nullopt, false, "", "", hkMD5},
        {"not hexadecimal", std::string(31, 'a') + "g  p.jpg", std::nullopt, false, "", "", hkMD5},
        {"another kind than the list's", Sha1 + "  p.jpg", hkMD5, false, "", "", hkMD5},
        {"tag and length disagree", "SHA256 (p.jpg) = " + Md5, std::nullopt, false, "", "", hkMD5},
        {"unknown escape", "\\" + Md5 + "  a\\tb.jpg", std::nullopt, false, "", "", hkMD5},
        {"SFV line", "photo.jpg 0A1B2C3D", std::nullopt, false, "", "", hkMD5},
    };
}

// The fixture adds nothing. Each LineCases row becomes one test instance.
class HashSumLineTest : public ::testing::TestWithParam<TLineCase> {};

TEST_P(HashSumLineTest, ReadsOrRefuses)
{
    const TLineCase& c = GetParam();
    std::optional<THashKind> kind = c.Chosen;
    TParsedLine parsed;
    // The kind is passed by reference. An accepted line may set it, so a refused line must leave
    // it as it came in.
    ASSERT_EQ(ParseHashSumLine(c.Line, kind, parsed), c.Accepted);
    if (!c.Accepted) {
        EXPECT_EQ(kind, c.Chosen) << "a refused line leaves the kind";
        return;
    }
    EXPECT_EQ(parsed.Name, c.Name);
    EXPECT_EQ(parsed.Hash, c.Hash);
    // Hash-sum lines carry no file size, so every accepted line reports SizeNotListed. Its check
    // figure is taken from the hash alone.
    EXPECT_EQ(parsed.Size, SizeNotListed);
    EXPECT_EQ(parsed.CheckFigure, HashPrefixFigure(c.Hash));
    EXPECT_EQ(kind, c.Kind);
}

// Test names may hold only letters, digits and underscores. Every other label byte becomes '_', so
// "dot-slash dropped" becomes dot_slash_dropped.
INSTANTIATE_TEST_SUITE_P(Forms, HashSumLineTest, ::testing::ValuesIn(LineCases()),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.Label))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Each name is written in both untagged and tagged form and then parsed back. A line break or
// backslash in the name makes the writer put a backslash before the line and escape those bytes,
// as the parser's escaped rows expect.
TEST(HashSumLine, WritesWhatTheToolsWriteAndReadsItBack)
{
    const struct {
        std::string Name;
        bool Tagged;
        std::string Line;
    } cases[] = {
        {"sub/a b.jpg", false, Sha256 + "  sub/a b.jpg"},
        {"sub/a b.jpg", true, "SHA256 (sub/a b.jpg) = " + Sha256},
        {"a\nb.jpg", false, "\\" + Sha256 + "  a\\nb.jpg"},
        {"back\\slash.jpg", true, "\\SHA256 (back\\\\slash.jpg) = " + Sha256},
    };
    for (const auto& c : cases) {
        const std::string line = HashSumLine(hkSHA256, Sha256, c.Name, c.Tagged);
        EXPECT_EQ(line, c.Line);
        std::optional<THashKind> kind;
        TParsedLine parsed;
        ASSERT_TRUE(ParseHashSumLine(line, kind, parsed)) << line;
        EXPECT_EQ(parsed.Name, c.Name);
        EXPECT_EQ(parsed.Hash, Sha256);
    }
}

TEST(HashSumList, FileWithMarkAndCrLfTakesTheKindOfItsFirstLine)
{
    const ScratchDir dir;
    // The SHA-1 line after the first MD5 one belongs to no MD5 list.
    const std::string path = dir.Write("MD5SUMS", "\xEF\xBB\xBF" + Md5 + "  first.jpg\r\n# a comment\r\n" + Sha1
                                                     + "  other.jpg\r\n" + Md5 + " *sub/second.jpg\r\n");
    TListOptions options;
    options.Format = lfHashSum;
    TCheckList list;
    const TListReadResult read = ReadVerificationList(path, options, list);
    ASSERT_TRUE(read.Loaded());
    EXPECT_EQ(read.Kind, lkMD5);
    // Only two entries are kept: the comment and the SHA-1 line are skipped. The binary-mode star
    // before sub/second.jpg is not part of the name.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Name(0), "first.jpg");
    EXPECT_EQ(list.Name(1), "sub/second.jpg");
    EXPECT_EQ(list.Entry(1).Hash, Md5);
    EXPECT_EQ(list.Entry(1).Size, SizeNotListed);

    // With SHA-256 chosen, every 32-digit line is refused, so the same file yields no lines at
    // all.
    options.CheckKind = lkSHA256;
    EXPECT_EQ(ReadVerificationList(path, options, list).Outcome, lrNoLines) << "a chosen kind takes no other";
}

} // namespace
