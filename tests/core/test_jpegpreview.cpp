// The reduced decode behind the details pane's preview: the scale chosen for
// a photo's size, the rows of a whole photo and of one cut short, from a file
// and from memory, the cancellation a newer request brings, and the files
// that give no picture at all.
#include "analysis/jpegpreview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string TestFile(const char* name)
{
    return std::string(QUILLON_TESTDATA_DIR "/") + name;
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TScaleCase {
    int32_t Width, Height, Side;
    unsigned Num;
};

class ScaleNumTest : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(ScaleNumTest, SmallestScaleThatReachesTheSide)
{
    const TScaleCase& c = GetParam();
    EXPECT_EQ(JPEGPreview::ScaleNum(c.Width, c.Height, c.Side), c.Num);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleNumTest,
                         ::testing::Values(TScaleCase{6000, 4000, 480, 1},  // 24 megapixels: 1/8
                                           TScaleCase{4000, 6000, 480, 1},  // upright: the longer side counts
                                           TScaleCase{3840, 2160, 480, 1},  // exactly 480 at 1/8
                                           TScaleCase{3839, 2160, 480, 2},
                                           TScaleCase{1200, 800, 480, 4},
                                           TScaleCase{227, 149, 480, 8},    // smaller than the side: whole
                                           TScaleCase{0, 0, 480, 8}));

TEST(JPEGPreviewTest, WholePhotoFromFileAndMemoryAlike)
{
    const std::string path = TestFile("Pillow/Tests/images/app13-multiple.jpg");  // larger than one read
    const TPreviewImage fromFile = JPEGPreview::Decode(path, 128);
    ASSERT_TRUE(fromFile.Ok()) << fromFile.Error;
    EXPECT_EQ(fromFile.ImageWidth, 256);
    EXPECT_EQ(fromFile.ImageHeight, 160);
    EXPECT_EQ(fromFile.Width, 128);  // 4/8
    EXPECT_EQ(fromFile.Height, 80);
    EXPECT_EQ(fromFile.RowsDecoded, 80);
    EXPECT_TRUE(fromFile.Error.empty());
    ASSERT_EQ(fromFile.Rgb.size(), size_t(128 * 80 * 3));
    const std::vector<uint8_t> bytes = Bytes(path);
    const TPreviewImage fromMemory = JPEGPreview::Decode(bytes.data(), bytes.size(), 128);
    EXPECT_EQ(fromMemory.Rgb, fromFile.Rgb);
}

TEST(JPEGPreviewTest, PhotoCutShortKeepsItsTopAndGreysTheRest)
{
    std::vector<uint8_t> bytes = Bytes(TestFile("libjpeg-turbo/testimages/testorig.jpg"));
    const TPreviewImage whole = JPEGPreview::Decode(bytes.data(), bytes.size(), 480);
    ASSERT_TRUE(whole.Ok());
    bytes.resize(3000);
    const TPreviewImage cut = JPEGPreview::Decode(bytes.data(), bytes.size(), 480);
    ASSERT_TRUE(cut.Ok()) << cut.Error;
    EXPECT_EQ(cut.Width, 227);
    EXPECT_EQ(cut.Height, 149);
    // The rows above the end are the whole photo's; the last row is grey.
    const size_t rowBytes = size_t(cut.Width) * 3;
    EXPECT_TRUE(std::equal(cut.Rgb.begin(), cut.Rgb.begin() + std::ptrdiff_t(rowBytes) * 16, whole.Rgb.begin()));
    const std::vector<uint8_t> grey(rowBytes, JPEGPreview::MissingGrey);
    EXPECT_TRUE(std::equal(grey.begin(), grey.end(), cut.Rgb.end() - std::ptrdiff_t(rowBytes)));
}

TEST(JPEGPreviewTest, CancelledDecodeEndsWithoutAPicture)
{
    int asked = 0;
    const TPreviewImage image = JPEGPreview::Decode(TestFile("libjpeg-turbo/testimages/testorig.jpg"), 480,
                                                    [&asked] { return ++asked > 3; });
    EXPECT_TRUE(image.Cancelled);
    EXPECT_FALSE(image.Ok());
}

TEST(JPEGPreviewTest, FilesWithoutAPicture)
{
    const TPreviewImage missing = JPEGPreview::Decode(TestFile("no such file.jpg"), 480);
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error, "No such file or directory");
    for (const char* name : {"crafted/empty.jpg", "crafted/soi_eoi.jpg", "crafted/junk_to_eof_no_marker.jpg"}) {
        const TPreviewImage image = JPEGPreview::Decode(TestFile(name), 480);
        EXPECT_FALSE(image.Ok()) << name;
        EXPECT_FALSE(image.Error.empty()) << name;
    }
    const TPreviewImage none = JPEGPreview::Decode(nullptr, 0, 480);
    EXPECT_FALSE(none.Ok());
}

} // namespace
