// Every list the tool writes must read back: for each layout, check kind and
// include option that a list can be read back with, a list generated from a
// real tree of JPEG files (examined by the header scan), read with the
// matching options and verified, gives every file fsVerified and its
// description back. Lists of other programs with the same columns read too.
#include "analysis/jfifparser.h"
#include "lists/listgenerator.h"
#include "lists/listreader.h"
#include "lists/localeformat.h"
#include "lists/tokenizer.h"
#include "model/asciicase.h"
#include "model/listkey.h"
#include "workers/algorithms/verifyfiles.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names a file system allows and lists must carry through every layout.
const char* const OddNames[] = {"my holiday pic.jpg", "a&b<c>.jpg", "say \"hi\".JPG", "caf\xC3\xA9.Jpg"};
const char* const Descriptions[] = {"", "Sunset at the beach", "Tom & Jerry <1997>", "\"quoted\" text"};

class RoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<ScratchDir>();
        s_dir = s_scratch->Path();
        fs::create_directories(s_dir / "a");
        fs::create_directories(s_dir / "b");
        std::set<std::string> keys;
        std::vector<fs::path> sources;
        for (const auto& item : fs::recursive_directory_iterator(QUILLON_TESTDATA_DIR))
            if (item.is_regular_file())
                sources.push_back(item.path());
        std::sort(sources.begin(), sources.end());
        size_t odd = 0;
        for (const fs::path& source : sources) {
            std::string name = source.filename().string();
            std::string key;
            // A list names a file by what comes up to ".JPG"; only files whose
            // key is that name can be found by it, and each key only once.
            if (!ListKey(name, key) || AsciiCase::ToUpper(CutAfterSuffix(name, ".JPG")) != key)
                continue;
            if (fs::file_size(source) <= 100)  // a list size must be above 100
                continue;
            // A list with dimensions holds only lines whose width and height are above 0.
            const TJFIFHeader header = TJFIFParser(source.string()).Result;
            if (header.FWidth <= 0 || header.FHeight <= 0)
                continue;
            if (odd < std::size(OddNames) && keys.size() % 7 == 3) {
                name = OddNames[odd++];
                ListKey(name, key);
            }
            if (!keys.insert(key).second)
                continue;
            const fs::path target = s_dir / (keys.size() % 2 ? "a" : "b") / name;
            fs::copy_file(source, target);
        }
        ASSERT_EQ(odd, std::size(OddNames));
    }

    static void TearDownTestSuite() { s_scratch.reset(); }

    void SetUp() override
    {
        size_t index = 0;
        for (const char* sub : {"a", "b"}) {
            for (const auto& item : fs::directory_iterator(s_dir / sub)) {
                auto entry = std::make_unique<TFileEntry>();
                entry->Path = (s_dir / sub).string();
                entry->Name = item.path().filename().string();
                entry->Size = int64_t(fs::file_size(item.path()));
                entry->Description = Descriptions[index++ % std::size(Descriptions)];
                entry->Header = std::make_unique<TJFIFHeader>(TJFIFParser(entry->FullPath()).Result);
                m_files.push_back(std::move(entry));
            }
        }
        ASSERT_GT(m_files.size(), 200u);
        m_stamp.Date = FormatListDateNow(m_stamp.Locale);
    }

    // Reads the list back, verifies the files against it, and checks that every
    // file is verified and got its description back (when the list holds them).
    void ExpectEveryFileVerified(const TListOptions& options, TListCheckKind figureKind, bool descriptions)
    {
        TCheckList checks;
        const TListReadResult read = ReadVerificationList(m_list, options, checks);
        ASSERT_TRUE(read.Loaded()) << read.Io.Message;
        ASSERT_EQ(size_t(checks.Count()), m_files.size());

        std::vector<std::string> written;
        for (auto& file : m_files) {
            written.push_back(file->Description);
            file->Description.clear();
        }
        TVerifyOptions verify;
        verify.CompareSizes = true;
        verify.FigureKind = figureKind;
        verify.CompareFigures = true;
        ResetStatuses(m_files, checks);
        VerifyFiles(m_files, checks, verify);
        for (size_t i = 0; i < m_files.size(); ++i) {
            const TFileEntry& file = *m_files[i];
            EXPECT_EQ(file.Status, fsVerified) << file.Name;
            EXPECT_EQ(file.Description, descriptions ? written[i] : "") << file.Name;
            m_files[i]->Description = written[i];
        }
    }

    static std::unique_ptr<ScratchDir> s_scratch;  // one tree for the whole suite
    static fs::path s_dir;
    TFileList m_files;
    TListStamp m_stamp;
    const std::string m_list = (s_dir / "list.crc").string();
};

std::unique_ptr<ScratchDir> RoundTrip::s_scratch;
fs::path RoundTrip::s_dir;

TEST_F(RoundTrip, EveryLayoutKindAndIncludeOptionVerifiesEveryFile)
{
    for (const TListLayoutKind layout : {llText, llPreHtml, llTableHtml}) {
        for (const TGeneratedKind kind : {gkCRC32, gkChecksum, gkChecksum32K}) {
            for (const bool dimension : {true, false}) {
                for (const bool descriptions : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "layout " << int(layout) << " kind " << int(kind)
                                                    << " dimension " << dimension << " descriptions "
                                                    << descriptions);
                    TGenerateOptions generate;
                    generate.CheckKind = kind;
                    generate.IncludeDimension = dimension;
                    generate.IncludeDescriptions = descriptions;
                    generate.Layout = layout;
                    const TIoResult written =
                        GenerateList(m_files, SelectListedEntries(m_files, generate, s_dir.string()), m_list,
                                     generate, m_stamp, {});
                    ASSERT_TRUE(written.Ok()) << written.Message;

                    TListOptions read;
                    read.Format = layout == llTableHtml ? lfHtmlTable : lfText;
                    read.HasDimensions = dimension;
                    ExpectEveryFileVerified(read, ListCheckKindOf(kind), descriptions);
                }
            }
        }
    }
}

TEST_F(RoundTrip, OtherProgramsNameSizeCrcListVerifies)
{
    // name, size and an upper-case CRC-32 per line, LF ends, no heading.
    std::ofstream list(m_list, std::ios::binary);
    list << "; made by another checker\n";
    for (const auto& file : m_files)
        list << file->Name << " " << file->Size << " " << FormatCheckFigure(file->Header->FCRC32) << "\n";
    list.close();

    TListOptions read;
    read.HasDimensions = false;
    ExpectEveryFileVerified(read, lkCRC32, false);
}

TEST_F(RoundTrip, OurSfvVerifiesEveryFileWithoutSizes)
{
    TGenerateOptions generate;
    generate.Layout = llSfv;
    const TListSelection selection = SelectListedEntries(m_files, generate, s_dir.string());
    ASSERT_EQ(selection.LeftOut(), 0);
    ASSERT_TRUE(GenerateList(m_files, selection, m_list, generate, m_stamp, {}).Ok());
    TListOptions read;
    read.Format = lfSfv;
    ExpectEveryFileVerified(read, lkCRC32, false);
}

// An SFV file as a few lines of Python write it (lower-case hexadecimal, LF
// ends, no comments): every file verifies, though size comparison is on.
TEST_F(RoundTrip, PythonZlibSfvVerifiesEveryFile)
{
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed; the test writes its SFV file with Python's zlib";
    const std::string script =
        "import os, sys, zlib\n"
        "root, out = sys.argv[1], sys.argv[2]\n"
        "with open(out, 'wb') as sfv:\n"
        "    for sub in ('a', 'b'):\n"
        "        for name in sorted(os.listdir(os.path.join(root, sub))):\n"
        "            data = open(os.path.join(root, sub, name), 'rb').read()\n"
        "            sfv.write(os.fsencode(name) + b' %08x\\n' % zlib.crc32(data))\n";
    const std::string scriptPath = (s_dir / "sfv.py").string();
    std::ofstream(scriptPath) << script;
    const std::string command = "python3 '" + scriptPath + "' '" + s_dir.string() + "' '" + m_list + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    TListOptions read;
    read.Format = lfSfv;
    ExpectEveryFileVerified(read, lkCRC32, false);
}

// Written with the image-CRC column in each layout that carries it, every
// line reads back the image CRC of its file, and only the files that have one.
TEST_F(RoundTrip, ImageCrcColumnReadsBackInEveryLayout)
{
    for (size_t i = 0; i < m_files.size(); i += 2) {
        auto header = std::make_unique<TJFIFHeader>(*m_files[i]->Header);
        header->FHasImageCRC = true;
        header->FImageCRC32 = header->FCRC32 ^ uint32_t(0x9E3779B9u * (i + 1));
        m_files[i]->Header = std::move(header);
    }
    for (const TListLayoutKind layout : {llText, llPreHtml, llTableHtml}) {
        SCOPED_TRACE(int(layout));
        TGenerateOptions generate;
        generate.IncludeImageCRC = true;
        generate.Layout = layout;
        ASSERT_TRUE(GenerateList(m_files, SelectListedEntries(m_files, generate, s_dir.string()), m_list, generate,
                                 m_stamp, {})
                        .Ok());
        TListOptions read;
        read.Format = layout == llTableHtml ? lfHtmlTable : lfText;
        ExpectEveryFileVerified(read, lkCRC32, true);

        TCheckList checks;
        ASSERT_TRUE(ReadVerificationList(m_list, read, checks).Loaded());
        TVerifyOptions verify;
        verify.FigureKind = lkCRC32;
        verify.CompareFigures = true;
        ResetStatuses(m_files, checks);
        VerifyFiles(m_files, checks, verify);
        for (const auto& file : m_files) {
            ASSERT_GE(file->ListIndex, 0) << file->Name;
            const TCheckEntry& line = checks.Entry(file->ListIndex);
            EXPECT_EQ(line.HasImageCRC, file->Header->FHasImageCRC) << file->Name;
            EXPECT_EQ(line.ImageCRC32, file->Header->FHasImageCRC ? file->Header->FImageCRC32 : 0) << file->Name;
        }
    }
}

// Cameras count IMG_0001.JPG again in every folder. A list of such a tree
// must tell the photos apart: each verifies as itself, a changed one alone is
// bad, and a list that knows only one of them (by its bare name) calls the
// others unlisted, never bad.
class CameraNames : public ::testing::Test {
protected:
    static constexpr const char* Folders[] = {"2019", "2020", "2021"};

    void SetUp() override
    {
        const char* const sources[] = {"libjpeg-turbo/testimages/testorig.jpg",
                                       "libjpeg-turbo/testimages/testimgint.jpg",
                                       "Pillow/Tests/images/hopper.jpg"};
        for (size_t i = 0; i < std::size(Folders); ++i) {
            fs::create_directories(m_root / Folders[i]);
            fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / sources[i], m_root / Folders[i] / "IMG_0001.JPG");
        }
        m_stamp.Date = FormatListDateNow(m_stamp.Locale);
    }

    TFileList Examine(std::initializer_list<const char*> folders) const
    {
        TFileList files;
        for (const char* folder : folders) {
            auto entry = std::make_unique<TFileEntry>();
            entry->Path = (m_root / folder).string();
            entry->Name = "IMG_0001.JPG";
            entry->Header = std::make_unique<TJFIFHeader>(TJFIFParser(entry->FullPath()).Result);
            entry->Size = entry->Header->FFileSize;
            files.push_back(std::move(entry));
        }
        return files;
    }

    std::vector<uint8_t> Verify(TFileList& files, const std::string& list, const TListOptions& read) const
    {
        TCheckList checks;
        EXPECT_TRUE(ReadVerificationList(list, read, checks).Loaded());
        TVerifyOptions verify;
        verify.FigureKind = lkCRC32;
        verify.CompareFigures = true;
        verify.CommonFolder = m_root.string();
        ResetStatuses(files, checks);
        VerifyFiles(files, checks, verify);
        std::vector<uint8_t> statuses;
        for (const auto& file : files)
            statuses.push_back(file->Status);
        return statuses;
    }

    std::string Write(const TFileList& files, const TGenerateOptions& options) const
    {
        const std::string list = (m_root / "list.crc").string();
        EXPECT_TRUE(GenerateList(files, SelectListedEntries(files, options, m_root.string()), list, options,
                                 m_stamp, {})
                        .Ok());
        return list;
    }

    ScratchDir m_scratch;
    fs::path m_root = m_scratch.Path();
    TListStamp m_stamp;
};

TEST_F(CameraNames, EachPhotoVerifiesAsItselfAndOnlyTheChangedOneIsBad)
{
    for (const TListLayoutKind layout : {llText, llTableHtml}) {
        SCOPED_TRACE(int(layout));
        TGenerateOptions generate;
        generate.Layout = layout;
        TListOptions read;
        read.Format = layout == llTableHtml ? lfHtmlTable : lfText;
        TFileList files = Examine({"2019", "2020", "2021"});
        const std::string list = Write(files, generate);
        EXPECT_EQ(Verify(files, list, read), (std::vector<uint8_t>{fsVerified, fsVerified, fsVerified}));

        // One byte of the 2020 photo changes; its size does not.
        const fs::path changed = m_root / "2020" / "IMG_0001.JPG";
        std::fstream bytes(changed, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(200);
        bytes.put('\x55');
        bytes.close();
        files = Examine({"2019", "2020", "2021"});
        EXPECT_EQ(Verify(files, list, read), (std::vector<uint8_t>{fsVerified, fsCheckDiffers, fsVerified}));
        fs::copy_file(QUILLON_TESTDATA_DIR "/libjpeg-turbo/testimages/testimgint.jpg", changed,
                      fs::copy_options::overwrite_existing);
    }
}

TEST_F(CameraNames, ABareLineIsTheFileThatAgreesWithIt)
{
    TFileList only2020 = Examine({"2020"});
    const std::string list = Write(only2020, {});
    TFileList files = Examine({"2019", "2020", "2021"});
    EXPECT_EQ(Verify(files, list, {}), (std::vector<uint8_t>{fsUnlisted, fsVerified, fsUnlisted}));

    // When none of them agrees, the line goes to the one that fits it best
    // (2019 has the listed dimensions, 2021 not) and is compared with it; the
    // other is another photo of that name.
    TFileList others = Examine({"2019", "2021"});
    EXPECT_EQ(Verify(others, list, {}), (std::vector<uint8_t>{fsSizeDiffers, fsUnlisted}));
}

// A file of 3 GiB (a real JPEG at its start, the rest a hole, so it costs no
// disk) must survive its own list: every size above 2^31 - 1 once read as 0
// and dropped the line, and damage in such a file then passed unnoticed.
TEST(LargeFile, ListOfAThreeGibibyteFileVerifiesAndDamagePastTwoGibibytesShows)
{
    constexpr int64_t Size = 3LL << 30;
    const ScratchDir temp{spMemory};
    const fs::path dir = temp.Path();
    const std::string photo = (dir / "big.jpg").string();
    fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / "Pillow/Tests/images/app13-multiple.jpg", photo);
    ASSERT_EQ(::truncate(photo.c_str(), Size), 0);

    TFileList files;
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = dir.string();
    entry->Name = "big.jpg";
    entry->Header = std::make_unique<TJFIFHeader>(TJFIFParser(photo).Result);
    entry->Size = entry->Header->FFileSize;
    ASSERT_EQ(entry->Size, Size);
    ASSERT_EQ(entry->Header->FWidth, 256);
    files.push_back(std::move(entry));

    const std::string list = (dir / "list.crc").string();
    TListStamp stamp;
    ASSERT_TRUE(GenerateList(files, SelectListedEntries(files, TGenerateOptions{}, dir.string()), list, {}, stamp, {})
                    .Ok());
    TCheckList checks;
    ASSERT_TRUE(ReadVerificationList(list, {}, checks).Loaded());
    ASSERT_EQ(checks.Count(), 1);
    EXPECT_EQ(checks.Entry(0).Size, Size);

    TVerifyOptions verify;
    verify.FigureKind = lkCRC32;
    verify.CompareFigures = true;
    VerifyFiles(files, checks, verify);
    EXPECT_EQ(files[0]->Status, fsVerified);

    // One byte changed 2.5 GiB into the file: the size stays, the CRC-32 moves.
    const int fd = ::open(photo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "x", 1, (5LL << 30) / 2), 1);
    ::close(fd);
    files[0]->Header = std::make_unique<TJFIFHeader>(TJFIFParser(photo).Result);
    ASSERT_EQ(files[0]->Header->FFileSize, Size);
    ResetStatuses(files, checks);
    VerifyFiles(files, checks, verify);
    EXPECT_EQ(files[0]->Status, fsCheckDiffers);
}

} // namespace
