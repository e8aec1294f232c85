// Manifest lines of a BagIt bag, one fault per case: the hash of the
// manifest's kind, the blanks that part it from the path, the three
// percent-encoded bytes (and every other "%" left alone), and the paths that
// would leave the bag by their letters alone.
#include "lists/bagmanifest.h"

#include <gtest/gtest.h>

namespace {

const std::string Sha1(40, 'A');

struct TLineCase {
    const char* Name;
    std::string Text;
    const char* Path;   // the decoded path, or nullptr when the line is refused
};

class BagManifestLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(BagManifestLine, ReadsThePathOrRefusesTheLine)
{
    const TLineCase& c = GetParam();
    TBagManifestLine line;
    const std::string fault = ParseBagManifestLine(c.Text, hkSHA1, line);
    if (c.Path == nullptr) {
        EXPECT_FALSE(fault.empty());
        return;
    }
    EXPECT_EQ(fault, "");
    EXPECT_EQ(line.Path, c.Path);
    EXPECT_EQ(line.Hash, std::string(40, 'a'));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BagManifestLine,
    ::testing::Values(TLineCase{"two_spaces", Sha1 + "  data/a.jpg", "data/a.jpg"},
                      TLineCase{"one_tab", Sha1 + "\tdata/a b.jpg", "data/a b.jpg"},
                      TLineCase{"trailing_blank_kept", Sha1 + " data/a.jpg ", "data/a.jpg "},
                      TLineCase{"encoded_bytes", Sha1 + " data/a%0Ab%0dc%25d.jpg", "data/a\nb\rc%d.jpg"},
                      TLineCase{"other_percent_kept", Sha1 + " data/100%.jpg%4", "data/100%.jpg%4"},
                      TLineCase{"hash_too_short", Sha1.substr(1) + " data/a.jpg", nullptr},
                      TLineCase{"hash_of_another_kind", std::string(64, 'a') + " data/a.jpg", nullptr},
                      TLineCase{"no_blank", Sha1 + "data/a.jpg", nullptr},
                      TLineCase{"no_path", Sha1 + "   ", nullptr},
                      TLineCase{"climbs_out", Sha1 + " data/../../a.jpg", nullptr},
                      TLineCase{"encoded_climb", Sha1 + " data/%2e%2e/a.jpg", "data/%2e%2e/a.jpg"},
                      TLineCase{"absolute", Sha1 + " /data/a.jpg", nullptr},
                      TLineCase{"dot_part", Sha1 + " ./data/a.jpg", nullptr},
                      TLineCase{"empty_part", Sha1 + " data//a.jpg", nullptr}),
    [](const ::testing::TestParamInfo<TLineCase>& info) { return info.param.Name; });

TEST(BagManifestKind, NamesOnlyTheKnownAlgorithms)
{
    EXPECT_EQ(BagManifestKind("manifest-sha512.txt", "manifest-"), hkSHA512);
    EXPECT_EQ(BagManifestKind("tagmanifest-md5.txt", "tagmanifest-"), hkMD5);
    EXPECT_EQ(BagManifestKind("manifest-sha384.txt", "manifest-"), std::nullopt);
    EXPECT_EQ(BagManifestKind("manifest-.txt", "manifest-"), std::nullopt);
    EXPECT_EQ(BagManifestKind("manifest-sha256.md", "manifest-"), std::nullopt);
}

} // namespace
