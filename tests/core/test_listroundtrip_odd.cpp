// A list the generator writes without complaint must verify the unchanged
// tree it came from, whatever the files are: not only photos with a frame
// size, but an empty file, bytes that are no JPEG, a file cut before its frame
// header, headers whose height or width is 0, and files of 100 bytes or less.
// Each is written, read back with nothing but the layout named (the list's
// column heading says the rest) and verified, for every layout, check kind
// and include option.
#include "analysis/jfifparser.h"
#include "lists/listgenerator.h"
#include "lists/listreader.h"
#include "lists/localeformat.h"
#include "workers/algorithms/verifyfiles.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct OddFile {
    const char* name;
    const char* source;  // below the test data folder; nullptr: bytes below
    const char* bytes;
};

const OddFile OddFiles[] = {
    {"PHOTO.JPG", "libjpeg-turbo/testimages/testorig.jpg", nullptr},
    {"EMPTY.JPG", nullptr, ""},
    {"NOT A JPEG.JPG", nullptr, "This is a text file that somebody saved with the name of a photo; "
                                "it is long enough to be taken for one of any size in a list."},
    {"TINY.JPG", nullptr, "tiny"},
    {"CUT IN HEADER.JPG", "crafted/jfif_cut_in_header.jpg", nullptr},      // 15 bytes, no frame
    {"SMALL 8X8.JPG", "crafted/adobe_short_ignored.jpg", nullptr},        // 40 bytes, 8 x 8
    {"HEIGHT 0.JPG", "jpeg-decoder/tests/crashtest/images/invalid-dimensions.jpg", nullptr},  // 3360 x 0
    {"WIDTH 0.JPG", "jpeg-decoder/tests/crashtest/images/null_height.jpg", nullptr},          // 0 x 800
};

const char* const LayoutNames[llHashSum] = {"text", "html", "html-table", "sfv"};

class OddFilesRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const OddFile& odd : OddFiles) {
            const fs::path target = fs::path(m_scratch.Path()) / odd.name;
            if (odd.source)
                fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / odd.source, target);
            else
                std::ofstream(target, std::ios::binary) << odd.bytes;
            auto entry = std::make_unique<TFileEntry>();
            entry->Path = m_scratch.Path();
            entry->Name = odd.name;
            entry->Size = int64_t(fs::file_size(target));
            entry->Description = std::string("about ") + odd.name;
            entry->Header = std::make_unique<TJFIFHeader>(TJFIFParser(target.string()).Result);
            m_files.push_back(std::move(entry));
        }
        m_stamp.Date = FormatListDateNow(m_stamp.Locale);
    }

    ScratchDir m_scratch;
    TFileList m_files;
    TListStamp m_stamp;
    const std::string m_list = (fs::path(m_scratch.Path()) / "list.crc").string();
};

TEST_F(OddFilesRoundTrip, EveryLayoutKindAndOptionVerifiesEveryFile)
{
    int combinations = 0;
    for (const TListLayoutKind layout : {llText, llPreHtml, llTableHtml, llSfv})
        for (const TGeneratedKind kind : {gkCRC32, gkChecksum, gkChecksum32K})
            for (int include = 0; include < 16; ++include) {
                TGenerateOptions generate;
                generate.CheckKind = kind;
                generate.IncludeSize = include & 1;
                generate.IncludeDimension = include & 2;
                generate.IncludeDescriptions = include & 4;
                generate.IncludeImageCRC = include & 8;
                generate.Layout = layout;
                if (layout == llSfv && (kind != gkCRC32 || include != 0))
                    continue;  // SFV carries CRC-32s and nothing else
                SCOPED_TRACE(testing::Message() << LayoutNames[layout] << " kind " << int(kind) << " size "
                                                << generate.IncludeSize << " dimension "
                                                << generate.IncludeDimension << " descriptions "
                                                << generate.IncludeDescriptions << " image CRC "
                                                << generate.IncludeImageCRC);
                ++combinations;
                const TListSelection selection = SelectListedEntries(m_files, generate, m_scratch.Path());
                ASSERT_EQ(selection.LeftOut(), 0);
                ASSERT_TRUE(GenerateList(m_files, selection, m_list, generate, m_stamp, {}).Ok());

                TListOptions read;
                read.Format = layout == llTableHtml ? lfHtmlTable : layout == llSfv ? lfSfv : lfText;
                TCheckList checks;
                const TListReadResult result = ReadVerificationList(m_list, read, checks);
                ASSERT_TRUE(result.Loaded()) << result.Io.Message;
                ASSERT_EQ(size_t(checks.Count()), m_files.size());

                for (auto& file : m_files)
                    file->Description.clear();
                TVerifyOptions verify;
                verify.CompareSizes = true;
                verify.CompareFigures = true;
                verify.FigureKind = result.Kind;
                ResetStatuses(m_files, checks);
                VerifyFiles(m_files, checks, verify);
                for (const auto& file : m_files) {
                    EXPECT_EQ(file->Status, fsVerified) << file->Name;
                    if (generate.IncludeDescriptions && layout != llSfv) {
                        EXPECT_EQ(file->Description, "about " + file->Name);
                    }
                    file->Description = "about " + file->Name;
                }
            }
    EXPECT_EQ(combinations, 3 * 3 * 16 + 1);
}

// The dimension cell of a file whose header gave no frame size is "0 x 0",
// width and height alike, so a reader that needs both above 0 (as other
// programs do) rejects no line of it for a height of 0 and a width of 3360.
TEST_F(OddFilesRoundTrip, FileWithoutFullDimensionsIsWrittenZeroByZero)
{
    TGenerateOptions generate;
    ASSERT_TRUE(GenerateList(m_files, SelectListedEntries(m_files, generate, m_scratch.Path()), m_list,
                             generate, m_stamp, {})
                    .Ok());
    std::ifstream in(m_list, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* name : {"EMPTY.JPG ", "HEIGHT 0.JPG ", "WIDTH 0.JPG ", "CUT IN HEADER.JPG "}) {
        const size_t line = text.find(std::string("\n") + name);
        ASSERT_NE(line, std::string::npos) << name;
        EXPECT_NE(text.substr(line, text.find('\r', line) - line).find("     0 x    0  "), std::string::npos)
            << name;
    }
    EXPECT_NE(text.find("    8 x    8  "), std::string::npos);
}

// Each locale groups thousands in its own way, and the reader follows none:
// a list written under any of them verifies under any other (the reader
// uses no locale at all). Sizes of several thousand bytes carry a separator
// in every layout, the totals too.
TEST_F(OddFilesRoundTrip, ListWrittenUnderAnyLocaleVerifies)
{
    const struct {
        const char* like;
        std::string separator;
    } locales[] = {
        {"en_US", ","},
        {"de_DE", "."},
        {"de_CH", "'"},
        {"de_CH typographic", "\xE2\x80\x99"},
        {"fr_FR", "\xE2\x80\xAF"},
        {"ru_RU, sv_SE", "\xC2\xA0"},
        {"a locale grouping with a blank", WrittenThousandsSeparator(" ", "UTF-8")},
        {"the same in Latin-1", WrittenThousandsSeparator(" ", "ISO-8859-1")},
    };
    ASSERT_EQ(WrittenThousandsSeparator(" ", "UTF-8"), "\xC2\xA0");
    ASSERT_EQ(WrittenThousandsSeparator("\xE2\x80\xAF", "UTF-8"), "\xE2\x80\xAF");
    ASSERT_GT(m_files[0]->Size, 1000);
    for (const auto& locale : locales)
        for (const TListLayoutKind layout : {llText, llPreHtml, llTableHtml}) {
            SCOPED_TRACE(testing::Message() << locale.like << " " << LayoutNames[layout]);
            m_stamp.Locale.ThousandsSeparator = locale.separator;
            TGenerateOptions generate;
            generate.Layout = layout;
            ASSERT_TRUE(GenerateList(m_files, SelectListedEntries(m_files, generate, m_scratch.Path()), m_list,
                                     generate, m_stamp, {})
                            .Ok());
            TListOptions read;
            read.Format = layout == llTableHtml ? lfHtmlTable : lfText;
            TCheckList checks;
            ASSERT_TRUE(ReadVerificationList(m_list, read, checks).Loaded());
            const int photo = checks.Find("PHOTO.JPG");
            ASSERT_GE(photo, 0);
            EXPECT_EQ(checks.Entry(photo).Size, m_files[0]->Size);
            TVerifyOptions verify;
            verify.CompareSizes = true;
            verify.CompareFigures = true;
            ResetStatuses(m_files, checks);
            VerifyFiles(m_files, checks, verify);
            for (const auto& file : m_files)
                EXPECT_EQ(file->Status, fsVerified) << file->Name;
        }
}

// SFV readers take a backslash for a folder separator, so a name holding one
// would read back as another file: SFV leaves it out and counts it; the
// other layouts write it.
TEST_F(OddFilesRoundTrip, SfvLeavesOutNamesWithBackslashes)
{
    m_files[1]->Name = "A\\B.JPG";
    TGenerateOptions generate;
    generate.Layout = llSfv;
    EXPECT_EQ(SelectListedEntries(m_files, generate, m_scratch.Path()).Unnameable, 1);
    generate.Layout = llText;
    EXPECT_EQ(SelectListedEntries(m_files, generate, m_scratch.Path()).Unnameable, 0);
}

} // namespace
