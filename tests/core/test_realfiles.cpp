// The examination of every file of the shared JPEG test folder must give every
// field that expected.jsonl records for it. The files come from public JPEG
// test suites and a few crafted edge cases; none may differ.
#include "analysis/jfifparser.h"
#include "expectedfiles.h"

#include <gtest/gtest.h>

namespace {

// Each record gives a path relative to ExpectedDir and the recorded value of each header field.
TEST(RealFiles, EveryFieldOfEveryFileMatches)
{
    const auto files = ReadExpectedFiles();
    // More than 300 records are required, so a missing or truncated expectation file fails instead
    // of passing over nothing.
    ASSERT_GT(files.size(), 300u);
    // One read buffer serves every parser in turn.
    TReadBuffer buffer;
    for (const auto& expected : files) {
        const std::string path = ExpectedDir() + "/" + expected["path"];
        // The trace names the file on each failing field.
        SCOPED_TRACE(expected["path"]);
        // Result is read right after construction, so constructing the parser is what examines the
        // file.
        const TJFIFParser parser(path, buffer);
        const TJFIFHeader& h = parser.Result;
        EXPECT_EQ(h.FFileName, path);
        EXPECT_EQ(h.FStatus, expected.Number("status"));
        EXPECT_EQ(h.FHeight, expected.Number("height"));
        EXPECT_EQ(h.FWidth, expected.Number("width"));
        EXPECT_EQ(h.FComponents, expected.Number("components"));
        EXPECT_EQ(h.FPrecision, expected.Number("precision"));
        EXPECT_EQ(h.FProcess, expected.Number("process"));
        // Comments are compared as hex strings, the form the expectations list them in, so every
        // byte in them compares exactly.
        std::vector<std::string> comments;
        for (const auto& comment : h.FComments)
            comments.push_back(Hex(comment));
        EXPECT_EQ(comments, expected.Lists.at("comments"));
        EXPECT_EQ(h.FHasJFIF, expected.Flag("has_jfif"));
        EXPECT_EQ(h.FHasThumbnail, expected.Flag("has_thumbnail"));
        EXPECT_EQ(h.FThumbnailSize, expected.Number("thumbnail_size"));
        EXPECT_EQ(h.FDensityUnits, expected.Number("density_units"));
        EXPECT_EQ(h.FXDensity, expected.Number("x_density"));
        EXPECT_EQ(h.FYDensity, expected.Number("y_density"));
        EXPECT_EQ(h.FHasAdobe, expected.Flag("has_adobe"));
        EXPECT_EQ(h.FAdobeVersion, expected.Number("adobe_version"));
        EXPECT_EQ(h.FAdobeTransform, expected.Number("adobe_transform"));
        EXPECT_EQ(h.FJunkBeforeMarker, expected.Flag("junk_before_marker"));
        EXPECT_EQ(h.FFileSize, expected.Number("file_size"));
        EXPECT_EQ(h.FCRC32, expected.Number("crc32"));
        EXPECT_EQ(h.FChecksum, expected.Number("checksum"));
        EXPECT_EQ(h.FChecksum32K, expected.Number("checksum32k"));
        // Every file in the folder must be readable, whatever its status.
        EXPECT_FALSE(parser.Result.FUnreadable);
    }
}

} // namespace
