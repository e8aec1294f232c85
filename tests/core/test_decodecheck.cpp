// The deep check against an independent judge: djpeg, the decoder's own
// command-line program, decodes every test file and every damaged copy made
// here, and a file is clean exactly where djpeg decodes it without a word.
// The damage is what real archives suffer: copies cut short, a bad sector
// read back as zeros, a run of bytes overwritten, junk between segments; and
// a rewritten metadata segment, which must change nothing about the picture.
// The check decodes at 1/8 of the size; that it finds the same as a full-size
// decode on every one of these files is what allows it.
#include "analysis/jpegdecodecheck.h"
#include "expectedfiles.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>

#include <csetjmp>
#include <jpeglib.h>

namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

bool HaveDjpeg()
{
    return std::system("djpeg -version >/dev/null 2>&1") == 0;
}

// Whether djpeg decodes Path without an error or a warning.
bool DjpegClean(const std::string& Path)
{
    const std::string command = "djpeg -outfile /dev/null '" + Path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run djpeg");
    std::string said;
    char text[256];
    while (std::fgets(text, sizeof text, pipe) != nullptr)
        said += text;
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty();
}

// Offset of the first byte of entropy-coded data: after the first scan header.
size_t EntropyStart(const TBytes& Bytes)
{
    size_t at = 2;
    while (at + 4 <= Bytes.size()) {
        const uint8_t marker = Bytes[at + 1];
        const size_t length = size_t(Bytes[at + 2]) << 8 | Bytes[at + 3];
        at += 2 + length;
        if (marker == 0xDA)
            return at;
    }
    throw std::runtime_error("no scan");
}

// Offset of the marker that follows the first segment after SOI.
size_t SecondSegment(const TBytes& Bytes)
{
    return 4 + (size_t(Bytes[4]) << 8 | Bytes[5]);
}

// Files of each kind the decoder takes: baseline, restart markers, greyscale,
// YCCK, progressive, non-interleaved scans, arithmetic coding.
const char* const Originals[] = {
    "libjxl-testdata/flower/flower.png.im_q85_rgb.jpg",
    "Pillow/Tests/images/rgb.jpg",
    "libjxl-testdata/flower/flower.png.im_q85_gray.jpg",
    "jpeg-decoder/tests/reftest/images/ycck.jpg",
    "libjxl-testdata/flower/flower.png.im_q85_420_progr.jpg",
    "libjxl-testdata/flower/flower_small.q85_420_non_interleaved.jpg",
    "libjpeg-turbo/testimages/testimgari.jpg",
};

enum TExpect { exDamaged, exIrregular, exNoEndMarker, exAsOriginal, exAsDjpeg };

struct TDamage {
    const char* Name;
    std::function<TBytes(TBytes)> Apply;
    TExpect Expect;
};

TBytes CutTo(TBytes Bytes, size_t Length)
{
    Bytes.resize(Length);
    return Bytes;
}

// Within the entropy-coded data, Share of the way from its start to the end.
size_t InScan(const TBytes& Bytes, double Share)
{
    const size_t start = EntropyStart(Bytes);
    return start + size_t(double(Bytes.size() - 2 - start) * Share);
}

const TDamage Damages[] = {
    {"cut_in_first_scan_rows", [](TBytes b) { return CutTo(b, InScan(b, 0.05)); }, exDamaged},
    {"cut_half_way", [](TBytes b) { return CutTo(b, InScan(b, 0.5)); }, exDamaged},
    {"cut_near_end", [](TBytes b) { return CutTo(b, InScan(b, 0.95)); }, exDamaged},
    {"cut_at_eoi", [](TBytes b) { return CutTo(b, b.size() - 2); }, exNoEndMarker},
    {"cut_in_eoi", [](TBytes b) { return CutTo(b, b.size() - 1); }, exNoEndMarker},
    {"cut_before_last_byte", [](TBytes b) { return CutTo(b, b.size() - 3); }, exDamaged},
    {"overwritten_run",
     [](TBytes b) {
         const size_t at = InScan(b, 0.4);
         for (size_t i = 0; i < 48 && at + i < b.size() - 2; ++i)
             b[at + i] = uint8_t(0x3C + 7 * i);
         return b;
     },
     exAsDjpeg},
    {"zeroed_sector",
     [](TBytes b) {
         const size_t sector = InScan(b, 0.5) / 512 * 512;
         for (size_t i = sector; i < sector + 512 && i < b.size() - 2; ++i)
             b[i] = 0;
         return b;
     },
     exAsDjpeg},
    {"junk_before_marker",
     [](TBytes b) {
         const TBytes junk{'j', 'u', 'n', 'k'};
         b.insert(b.begin() + long(SecondSegment(b)), junk.begin(), junk.end());
         return b;
     },
     exIrregular},
    {"exif_rewritten",
     [](TBytes b) {
         const std::string text = "Exif\0\0MM rewritten by a photo organiser";
         TBytes app1{0xFF, 0xE1, 0, uint8_t(text.size() + 2)};
         app1.insert(app1.end(), text.begin(), text.end());
         b.insert(b.begin() + 2, app1.begin(), app1.end());
         return b;
     },
     exAsOriginal},
};

// A file read 61 bytes at a time.
class TSmallPieces final : public TJPEGByteSource {
public:
    explicit TSmallPieces(const TBytes& Bytes) : m_bytes(Bytes) {}
    const uint8_t* Next(size_t& Length) override
    {
        Length = std::min<size_t>(61, m_bytes.size() - m_at);
        const uint8_t* piece = m_bytes.data() + m_at;
        m_at += Length;
        return Length > 0 ? piece : nullptr;
    }
    bool Rewind() override
    {
        m_at = 0;
        return true;
    }

private:
    const TBytes& m_bytes;
    size_t m_at = 0;
};

class DecodeCheckTest : public ::testing::Test {
protected:
    void SetUp() override { m_djpeg = HaveDjpeg(); }

    // The verdict at the check's scale, compared with djpeg and the full size.
    TDecodeResult CheckAgainstJudges(const std::string& Label, const TBytes& Bytes)
    {
        const TDecodeResult result = JPEGDecodeCheck::Decode(Bytes.data(), Bytes.size());
        const TDecodeResult full = JPEGDecodeCheck::Decode(Bytes.data(), Bytes.size(), 1);
        EXPECT_EQ(result.Verdict, full.Verdict) << Label << ": " << result.Message << " / " << full.Message;
        EXPECT_EQ(result.Message, full.Message) << Label;
        // Where the decoder noticed damage late, the row where it starts is
        // read from the picture decoded, which differs with the scale; both
        // are at most the row the message names as noticed.
        if (result.Message.find("it may start earlier") == std::string::npos) {
            EXPECT_EQ(result.IntactRows, full.IntactRows) << Label;
        } else {
            const int32_t noticed = std::stoi(result.Message.substr(result.Message.find("noticed at row ") + 15));
            EXPECT_LE(result.IntactRows, noticed) << Label;
            EXPECT_LE(full.IntactRows, noticed) << Label;
        }
        EXPECT_LE(result.IntactRows, result.ImageRows) << Label;
        if (result.Verdict != dvDamaged) {
            EXPECT_EQ(result.IntactRows, result.Verdict >= dvNotDecodable ? 0 : result.ImageRows) << Label;
        }
        if (m_djpeg) {
            EXPECT_EQ(result.Verdict == dvClean, DjpegClean(m_dir.WriteBytes("copy.jpg", Bytes)))
                << Label << ": " << result.VerdictName() << " " << result.Message;
        }
        return result;
    }

    ScratchDir m_dir{spMemory};
    bool m_djpeg = false;
};

TEST_F(DecodeCheckTest, EveryTestFileAsDjpegJudgesIt)
{
    if (!m_djpeg)
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    // Kinds the library does not decode, and broken files that only look like them.
    const std::map<std::string, uint8_t> known{
        {"libjpeg-turbo/testimages/monkey12.jpg", dvNotDecodable},                            // 12-bit
        {"jpeg-decoder/tests/reftest/images/lossless/1/jpeg_lossless_sel1.jpg", dvNotDecodable},
        {"crafted/sof11_lossless_arith.jpg", dvNotDecodable},
        {"crafted/empty.jpg", dvNotJPEG},                     // a file of a JPEG name with nothing in it
        {"crafted/two_frames_last_wins.jpg", dvDamaged},      // two frame headers
        {"libjpeg-turbo/testimages/testimgari.jpg", dvClean}, // arithmetic coding
    };
    int counts[dvVerdictCount] = {};
    for (const TExpectedFile& file : ReadExpectedFiles()) {
        const TDecodeResult result = CheckAgainstJudges(file["path"], ReadBytes(ExpectedDir() + "/" + file["path"]));
        ++counts[result.Verdict];
        if (const auto verdict = known.find(file["path"]); verdict != known.end()) {
            EXPECT_EQ(result.Verdict, verdict->second) << file["path"] << ": " << result.Message;
        }
    }
    // The corpus holds every kind: the comparison above compared something.
    for (int verdict = 0; verdict < dvVerdictCount; ++verdict)
        EXPECT_GT(counts[verdict], 0) << DecodeVerdictNames[verdict];
}

class DamagedCopyTest : public DecodeCheckTest,
                        public ::testing::WithParamInterface<std::tuple<const char*, TDamage>> {};

TEST_P(DamagedCopyTest, VerdictAgreesWithDjpeg)
{
    const auto& [name, damage] = GetParam();
    const TBytes original = ReadBytes(ExpectedDir() + "/" + name);
    ASSERT_FALSE(original.empty()) << name;
    const TDecodeResult before = JPEGDecodeCheck::Decode(original.data(), original.size());
    ASSERT_EQ(before.Verdict, dvClean) << name << ": " << before.Message;

    const TBytes copy = damage.Apply(original);
    const TDecodeResult after = CheckAgainstJudges(damage.Name, copy);
    EXPECT_EQ(after.ImageRows, before.ImageRows);
    // The verdict, message and row are the file's, not the read's: the whole
    // file at once, and pieces of 61 bytes, give the same.
    TSmallPieces pieces(copy);
    const TDecodeResult pieced = JPEGDecodeCheck::Decode(pieces);
    EXPECT_EQ(pieced.Verdict, after.Verdict);
    EXPECT_EQ(pieced.Message, after.Message);
    EXPECT_EQ(pieced.IntactRows, after.IntactRows);
    switch (damage.Expect) {
    case exDamaged:
        EXPECT_EQ(after.Verdict, dvDamaged) << after.Message;
        EXPECT_LT(after.IntactRows, after.ImageRows);
        EXPECT_EQ(after.Message, "Premature end of JPEG file");
        break;
    case exIrregular:
        EXPECT_EQ(after.Verdict, dvIrregular) << after.Message;
        EXPECT_EQ(after.IntactRows, after.ImageRows);
        break;
    case exNoEndMarker:
        // Every row decodes: only the marker is missing. The arithmetic
        // decoder cannot tell, and calls it damaged.
        if (std::string(name).find("ari") != std::string::npos) {
            EXPECT_EQ(after.Verdict, dvDamaged) << after.Message;
            break;
        }
        EXPECT_EQ(after.Verdict, dvIrregular) << after.Message;
        EXPECT_EQ(after.Message, "The file ends without its end marker (EOI)");
        EXPECT_EQ(after.IntactRows, after.ImageRows);
        break;
    case exAsOriginal:
        EXPECT_EQ(after.Verdict, before.Verdict) << after.Message;
        break;
    case exAsDjpeg:
        break;
    }
}

std::string CaseName(const ::testing::TestParamInfo<DamagedCopyTest::ParamType>& Info)
{
    std::string name = std::get<0>(Info.param);
    name = name.substr(name.rfind('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + std::get<1>(Info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedCopyTest,
                         ::testing::Combine(::testing::ValuesIn(Originals), ::testing::ValuesIn(Damages)), CaseName);

// A cut of a one-scan file loses exactly the rows after it: the rows above
// the cut stay whole, the share falls as the cut moves up, and the summary
// says where it breaks.
TEST(DecodeCheck, CutFileTellsWhereItBreaks)
{
    const TBytes original = ReadBytes(ExpectedDir() + "/" + Originals[0]);
    int32_t previous = 0;
    for (const double share : {0.1, 0.3, 0.6, 0.9}) {
        const TBytes cut = CutTo(original, InScan(original, share));
        const TDecodeResult result = JPEGDecodeCheck::Decode(cut.data(), cut.size());
        ASSERT_EQ(result.Verdict, dvDamaged);
        EXPECT_GT(result.IntactRows, previous) << share;
        // Rows are told in whole rows of MCUs (16 rows at most).
        EXPECT_EQ(result.IntactRows % 8, 0);
        previous = result.IntactRows;
        const int percent = int(int64_t(result.IntactRows) * 100 / result.ImageRows);
        EXPECT_EQ(result.Summary(), "damaged from row " + std::to_string(result.IntactRows) + " of " +
                                        std::to_string(result.ImageRows) + ", " + std::to_string(percent) +
                                        "% intact");
    }
}

// Inputs the fuzzer found: a loss reported between two scans; corrupt
// Huffman data that libjpeg-turbo's fast path takes silently while its
// careful path reports it, once with the stream out of step and once with it
// back in step by the end of the scan, so that nothing else betrays the bad
// code; a second frame header, taller than the first, which the library reads
// before refusing it. Whole or in small pieces, each decodes alike, and no
// more rows are whole than the frame has.
TEST(DecodeCheck, FuzzFindingsDecodeAlikeHoweverRead)
{
    const std::string seeds = ExpectedDir() + "/../../../fuzz/seeds/fuzz_jpeg_decode/";
    for (const char* name : {"huffman_fast_and_careful_paths", "bad_code_back_in_step", "loss_between_scans",
                             "second_frame_header"}) {
        const TBytes bytes = ReadBytes(seeds + name);
        ASSERT_FALSE(bytes.empty()) << name;
        const TDecodeResult whole = JPEGDecodeCheck::Decode(bytes.data(), bytes.size());
        TSmallPieces pieces(bytes);
        const TDecodeResult pieced = JPEGDecodeCheck::Decode(pieces);
        EXPECT_EQ(whole.Verdict, dvDamaged) << name;
        EXPECT_EQ(pieced.Verdict, whole.Verdict) << name;
        EXPECT_EQ(pieced.Message, whole.Message) << name;
        EXPECT_EQ(pieced.IntactRows, whole.IntactRows) << name;
        EXPECT_GE(whole.IntactRows, 0) << name;
        EXPECT_LE(whole.IntactRows, whole.ImageRows) << name;
    }
}

// A cut progressive file misses the later scans of every row: nothing is whole.
TEST(DecodeCheck, CutProgressiveFileHasNoIntactRows)
{
    const TBytes original = ReadBytes(ExpectedDir() + "/" + Originals[4]);
    const TBytes cut = CutTo(original, original.size() / 2);
    const TDecodeResult result = JPEGDecodeCheck::Decode(cut.data(), cut.size());
    EXPECT_EQ(result.Verdict, dvDamaged);
    EXPECT_EQ(result.IntactRows, 0);
}

// Input built to make a decoder work or allocate without end still ends in a
// verdict: a frame of 65535 x 65535 pixels, whether its data is cut off or a
// stream of the shortest codes, and a progressive frame of the largest size
// the library allows, whose coefficients would need gigabytes.
TEST(DecodeCheck, AbsurdDimensionsEndInAVerdict)
{
    TBytes original = ReadBytes(ExpectedDir() + "/" + Originals[0]);
    TBytes progressive = ReadBytes(ExpectedDir() + "/" + Originals[4]);
    auto setSize = [](TBytes& b, uint16_t Size) {
        for (size_t at = 2; at + 9 < b.size();) {
            const uint8_t marker = b[at + 1];
            if (marker == 0xC0 || marker == 0xC2) {
                b[at + 5] = b[at + 7] = uint8_t(Size >> 8);
                b[at + 6] = b[at + 8] = uint8_t(Size);
                return;
            }
            at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
        }
    };
    setSize(original, 65535);
    TDecodeResult result = JPEGDecodeCheck::Decode(original.data(), original.size());
    EXPECT_TRUE(result.Verdict == dvDamaged || result.Verdict == dvNotDecodable) << result.Message;

    setSize(original, 65500);
    result = JPEGDecodeCheck::Decode(original.data(), original.size());
    EXPECT_EQ(result.Verdict, dvDamaged) << result.Message;

    setSize(progressive, 65500);
    result = JPEGDecodeCheck::Decode(progressive.data(), progressive.size());
    EXPECT_EQ(result.Verdict, dvNotDecodable) << result.Message;
}

// The bytes can come piece by piece, as the examination reads them; a read
// that fails leaves the decode as the exception it raised.
TEST(DecodeCheck, PiecesDecodeLikeOneBuffer)
{
    struct TPieces final : TJPEGByteSource {
        const TBytes& Bytes;
        size_t At = 0;
        size_t FailAt;
        TPieces(const TBytes& B, size_t F) : Bytes(B), FailAt(F) {}
        const uint8_t* Next(size_t& Length) override
        {
            if (At >= FailAt)
                throw std::runtime_error("read failed");
            Length = std::min<size_t>(4093, Bytes.size() - At);
            const uint8_t* piece = Bytes.data() + At;
            At += Length;
            return Length ? piece : nullptr;
        }
    };
    for (const char* name : Originals) {
        const TBytes bytes = ReadBytes(ExpectedDir() + "/" + name);
        for (const TBytes& input : {bytes, CutTo(bytes, bytes.size() * 2 / 3)}) {
            TPieces pieces(input, SIZE_MAX);
            const TDecodeResult whole = JPEGDecodeCheck::Decode(input.data(), input.size());
            const TDecodeResult pieced = JPEGDecodeCheck::Decode(pieces);
            EXPECT_EQ(pieced.Verdict, whole.Verdict) << name;
            EXPECT_EQ(pieced.IntactRows, whole.IntactRows) << name;
            EXPECT_EQ(pieced.Message, whole.Message) << name;
        }
        TPieces failing(bytes, bytes.size() / 2);
        EXPECT_THROW(JPEGDecodeCheck::Decode(failing), std::runtime_error) << name;
    }
}

// Damage noticed late is traced on a second reading of the file. Pieces that
// cannot be had again leave the same verdict and message, and no row vouched for.
// A file whose bytes cannot be had a second time.
struct TOnce final : TJPEGByteSource {
    const TBytes& Bytes;
    bool Given = false;
    explicit TOnce(const TBytes& B) : Bytes(B) {}
    const uint8_t* Next(size_t& Length) override
    {
        Length = Given ? 0 : Bytes.size();
        Given = true;
        return Length ? Bytes.data() : nullptr;
    }
};

TEST(DecodeCheck, DamageNoticedLateIsTracedOnASecondReading)
{
    TBytes copy = ReadBytes(ExpectedDir() + "/Pillow/Tests/images/flower.jpg");
    const size_t middle = EntropyStart(copy) + (copy.size() - EntropyStart(copy)) / 2;
    std::fill(copy.begin() + long(middle), copy.begin() + long(middle) + 512, 0);
    const TDecodeResult traced = JPEGDecodeCheck::Decode(copy.data(), copy.size());
    ASSERT_EQ(traced.Verdict, dvDamaged);
    EXPECT_NE(traced.Message.find("; it may start earlier)"), std::string::npos) << traced.Message;
    EXPECT_GT(traced.IntactRows, 0);
    TOnce once(copy);
    const TDecodeResult untraced = JPEGDecodeCheck::Decode(once);
    EXPECT_EQ(untraced.Verdict, traced.Verdict);
    EXPECT_EQ(untraced.Message, traced.Message);
    EXPECT_EQ(untraced.IntactRows, 0);
}

// Whether a file can be read a second time decides only how far damage
// noticed late is traced: on damaged copies of every kind, a file read once
// and one that can be read again come to the same verdict and message.
TEST(DecodeCheck, ReadingAgainChangesNeitherVerdictNorMessage)
{
    std::mt19937 random(99);
    int differing = 0;
    for (const char* photo : {"Pillow/Tests/images/flower.jpg", "Pillow/Tests/images/iptc.jpg",
                              "Pillow/Tests/images/rgb.jpg", "libjpeg-turbo/testimages/testorig.jpg"}) {
        const TBytes original = ReadBytes(ExpectedDir() + "/" + photo);
        const size_t start = EntropyStart(original), end = original.size() - 2;
        for (int i = 0; i < 60; ++i) {
            TBytes copy = original;
            if (i % 3 == 0) {
                const size_t at = start + random() % (end - start - 64);
                for (size_t j = 0; j < 64; ++j)
                    copy[at + j] = uint8_t(random());
            } else {
                copy[start + random() % (end - start)] ^= uint8_t(1u << (random() % 8));
            }
            const TDecodeResult readAgain = JPEGDecodeCheck::Decode(copy.data(), copy.size());
            TOnce once(copy);
            const TDecodeResult readOnce = JPEGDecodeCheck::Decode(once);
            differing += readAgain.Verdict != readOnce.Verdict || readAgain.Message != readOnce.Message;
            EXPECT_EQ(readAgain.Verdict, readOnce.Verdict) << photo << " copy " << i << ": " << readOnce.Message;
            EXPECT_EQ(readAgain.Message, readOnce.Message) << photo << " copy " << i;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Hands Take the picture's rows as a plain full-size decode gives them (no
// fancy upsampling, which blends the chroma of neighbouring rows), as far as
// the decoder gets or until Take returns false.
void ForEachPlainRow(const TBytes& Bytes, const std::function<bool(const std::vector<uint8_t>&)>& Take)
{
    struct TErrors {
        jpeg_error_mgr Manager;
        std::jmp_buf Jump;
    };
    jpeg_decompress_struct info{};
    TErrors errors{};
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = [](j_common_ptr Info) { std::longjmp(reinterpret_cast<TErrors*>(Info->err)->Jump, 1); };
    errors.Manager.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&info);
    if (setjmp(errors.Jump) == 0) {
        jpeg_mem_src(&info, Bytes.data(), static_cast<unsigned long>(Bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&info);
        std::vector<uint8_t> row(size_t(info.output_width) * size_t(info.output_components));
        bool more = true;
        while (more && info.output_scanline < info.output_height) {
            JSAMPROW pointer = row.data();
            jpeg_read_scanlines(&info, &pointer, 1);
            more = Take(row);
        }
    }
    jpeg_destroy_decompress(&info);
}

using TRows = std::vector<std::vector<uint8_t>>;

// How many of a damaged copy's rows, from the top, are those of the intact
// original: the reference for what a verdict may claim.
int32_t TrulyIntactRows(const TBytes& Copy, const TRows& Original)
{
    int32_t intact = 0;
    ForEachPlainRow(Copy, [&](const std::vector<uint8_t>& Row) {
        if (size_t(intact) >= Original.size() || Row != Original[size_t(intact)])
            return false;
        ++intact;
        return true;
    });
    return intact;
}

// The photos that where damage starts is measured on, of several sizes and
// levels of detail.
const char* const TracedPhotos[] = {
    "Pillow/Tests/images/flower.jpg",
    "Pillow/Tests/images/flower2.jpg",
    "Pillow/Tests/images/exif_gps_typeerror.jpg",
    "Pillow/Tests/images/iptc.jpg",
    "Pillow/Tests/images/exif-72dpi-int.jpg",
    "Pillow/Tests/images/rgb.jpg",  // restart markers
    "libjxl-testdata/flower/flower.png.im_q85_rgb.jpg",
};

// Copies of Original damaged as archives suffer it, drawn from Random: single
// flipped bits, sectors read back as zeros, overwritten runs and cuts.
std::vector<std::pair<std::string, TBytes>> DamagedCopies(const TBytes& Original, std::mt19937& Random)
{
    const size_t start = EntropyStart(Original), end = Original.size() - 2;
    std::vector<std::pair<std::string, TBytes>> copies;
    for (int i = 0; i < 16; ++i) {
        TBytes copy = Original;
        copy[start + Random() % (end - start)] ^= uint8_t(1u << (Random() % 8));
        copies.emplace_back("bit flip", copy);
    }
    for (int i = 0; i < 4; ++i) {
        TBytes copy = Original;
        const size_t sector = std::max(start, (start + Random() % (end - start)) / 512 * 512);
        std::fill(copy.begin() + long(sector), copy.begin() + long(std::min(sector + 512, end)), 0);
        copies.emplace_back("zeroed sector", copy);
        copy = Original;
        const size_t at = start + Random() % (end - start - 64);
        for (size_t j = 0; j < 64; ++j)
            copy[at + j] = uint8_t(Random());
        copies.emplace_back("overwritten run", copy);
        copies.emplace_back("cut", CutTo(Original, start + Random() % (end - start)));
    }
    return copies;
}

// How the intact rows told of damaged copies compare with the truth.
struct TDamageStartFigures {
    int Damaged = 0;   // copies found damaged
    int Exceeded = 0;  // ... of them claiming more intact rows than there are
    int Close = 0;     // ... of them within 16 rows of the truth
    int Unseen = 0;    // copies found clean
    int64_t Shortfall = 0;
    // What each copy that claimed too much was and claimed, and its bytes.
    std::vector<std::pair<std::string, TBytes>> Exceeding;

    void Add(const TDamageStartFigures& More)
    {
        Damaged += More.Damaged;
        Exceeded += More.Exceeded;
        Close += More.Close;
        Unseen += More.Unseen;
        Shortfall += More.Shortfall;
        Exceeding.insert(Exceeding.end(), More.Exceeding.begin(), More.Exceeding.end());
    }

    std::string Line() const
    {
        char text[200];
        std::snprintf(text, sizeof text,
                      "damaged %d, more rows than intact %d, within 16 rows %d (%.1f%%), mean shortfall %.1f rows, "
                      "undetected %d",
                      Damaged, Exceeded, Close, 100.0 * Close / std::max(Damaged, 1),
                      double(Shortfall) / std::max(Damaged, 1), Unseen);
        return text;
    }
};

// The figures of the damaged copies of every traced photo that Seed makes.
// A flipped bit the decoder takes without a word (a coefficient changed, the
// stream still in step) is no damage a decoder can see; those are counted.
TDamageStartFigures MeasureDamageStart(uint32_t Seed)
{
    std::mt19937 random(Seed);
    TDamageStartFigures figures;
    for (const char* photo : TracedPhotos) {
        const TBytes original = ReadBytes(ExpectedDir() + "/" + photo);
        EXPECT_EQ(JPEGDecodeCheck::Decode(original.data(), original.size()).Verdict, dvClean) << photo;
        TRows originalRows;
        ForEachPlainRow(original, [&](const std::vector<uint8_t>& Row) {
            originalRows.push_back(Row);
            return true;
        });
        int number = 0;
        for (const auto& [kind, copy] : DamagedCopies(original, random)) {
            ++number;
            const TDecodeResult result = JPEGDecodeCheck::Decode(copy.data(), copy.size());
            if (result.Verdict != dvDamaged) {
                figures.Unseen += result.Verdict == dvClean;
                continue;
            }
            const int32_t truth = TrulyIntactRows(copy, originalRows);
            ++figures.Damaged;
            figures.Close += truth - result.IntactRows <= 16;
            figures.Shortfall += truth - result.IntactRows;
            if (result.IntactRows > truth) {
                ++figures.Exceeded;
                figures.Exceeding.emplace_back("seed " + std::to_string(Seed) + ", " + photo + ", copy " +
                                                   std::to_string(number) + " (" + kind + "): " +
                                                   std::to_string(result.IntactRows) + " rows told, " +
                                                   std::to_string(truth) + " intact; " + result.Message,
                                               copy);
            }
        }
    }
    return figures;
}

// Where damage starts, on damaged copies of photos made from a few seeds:
// against the rows of the intact original that a plain decode of the copy
// still gives, a damaged verdict never claims a row intact that is not, and
// is mostly within two rows of blocks (16 pixel rows) of the truth. Seeds 3
// and 7 make copies whose decoder slipped a whole MCU and read on in step to
// the end of the data. Seed 32 makes two of a flat sky read a level wrong and
// slipped, whose faint shift the horizon further down outdoes; seed 28 one
// misread in the last MCU of a row that shows only from the next row's third
// MCU on. Where the decoder noticed the damage late and the row is traced in
// the blocks, a break too faint to tell from the photo's own edges is placed
// early: the share within 16 rows below is what the tracing achieves on these
// copies, so that it cannot get worse unnoticed.
TEST(DecodeCheck, WhereDamageStartsIsNearTheTruth)
{
    TDamageStartFigures figures;
    for (const uint32_t seed : {2024u, 3u, 7u, 28u, 32u})
        figures.Add(MeasureDamageStart(seed));
    std::printf("%s\n", figures.Line().c_str());
    for (const auto& [copy, bytes] : figures.Exceeding)
        ADD_FAILURE() << copy;
    EXPECT_GT(figures.Damaged, 240);
    EXPECT_EQ(figures.Exceeded, 0);
    EXPECT_GE(figures.Close * 100, figures.Damaged * 84);  // 84 in a hundred at least
}

// The same figures over a range of seeds, to see what a change of the
// tracing does on many more copies than the test above can afford:
//   QUILLON_DAMAGE_SEEDS=1-40 test_decodecheck --gtest_also_run_disabled_tests
//       --gtest_filter='*WhereDamageStartsOverManySeeds'
// prints the figures of each seed, their total, and each copy that claimed
// more intact rows than it has; with QUILLON_DAMAGE_KEEP naming a folder, it
// writes those copies there to be looked into.
TEST(DecodeCheck, DISABLED_WhereDamageStartsOverManySeeds)
{
    const char* range = std::getenv("QUILLON_DAMAGE_SEEDS");
    const char* keep = std::getenv("QUILLON_DAMAGE_KEEP");
    uint32_t first = 1, last = 40;
    if (range != nullptr && std::sscanf(range, "%u-%u", &first, &last) < 2)
        last = first;
    TDamageStartFigures total;
    for (uint32_t seed = first; seed <= last; ++seed) {
        const TDamageStartFigures figures = MeasureDamageStart(seed);
        std::printf("seed %u: %s\n", seed, figures.Line().c_str());
        std::fflush(stdout);
        total.Add(figures);
    }
    for (size_t i = 0; i < total.Exceeding.size(); ++i) {
        std::printf("%s\n", total.Exceeding[i].first.c_str());
        if (keep != nullptr) {
            std::ofstream out(std::string(keep) + "/exceeding" + std::to_string(i) + ".jpg", std::ios::binary);
            out.write(reinterpret_cast<const char*>(total.Exceeding[i].second.data()),
                      std::streamsize(total.Exceeding[i].second.size()));
        }
    }
    std::printf("seeds %u-%u: %s\n", first, last, total.Line().c_str());
}

} // namespace
