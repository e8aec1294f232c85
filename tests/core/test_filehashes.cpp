// The strong hashes taken in the examination's one read: each kind against
// the published test vectors, over a file of one chunk, of many chunks (the
// million "a"s of the standard vectors, read in 128 KiB pieces) and an empty
// file; one TStreamHashes reused from file to file gives each file its own
// hashes; a file that cannot be read has none; kinds not asked stay empty.
#include "analysis/jfifparser.h"
#include "analysis/streamhashes.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct TVector {
    const char* Label;
    std::string Content;
    const char* Hex[hkCount];
};

const TVector Vectors[] = {
    {"abc",
     "abc",
     {"900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
      "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e"
      "2a9ac94fa54ca49f"}},
    {"a million a",
     std::string(1000000, 'a'),
     {"7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
      "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
      "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4"
      "eadb217ad8cc09b"}},
};

constexpr THashKinds AllKinds = HashKindBit(hkMD5) | HashKindBit(hkSHA1) | HashKindBit(hkSHA256) | HashKindBit(hkSHA512);

TEST(FileHashes, EveryKindMatchesTheTestVectorsWithOneReusedContext)
{
    const ScratchDir dir;
    TReadBuffer buffer;
    TStreamHashes hashes(AllKinds);
    // Twice over: a context left with the bytes of the file before would show.
    for (int round = 0; round < 2; ++round)
        for (const TVector& vector : Vectors) {
            const std::string path = dir.Write(vector.Label, vector.Content);
            const TJFIFParser parser(path, buffer, false, nullptr, &hashes);
            ASSERT_FALSE(parser.Result.FUnreadable);
            for (int kind = 0; kind < hkCount; ++kind)
                EXPECT_EQ(parser.Result.FHashes.Hex[size_t(kind)], vector.Hex[kind])
                    << vector.Label << " " << HashNames[kind];
        }
}

TEST(FileHashes, EmptyFileHasTheHashOfNoBytesAndUnreadableFileNone)
{
    const ScratchDir dir;
    TReadBuffer buffer;
    TStreamHashes hashes(HashKindBit(hkSHA256) | HashKindBit(hkMD5));
    // Fed a file's bytes first, so a stale context would show in what follows.
    TJFIFParser(dir.Write("some", "some bytes"), buffer, false, nullptr, &hashes);

    const std::string empty = dir.Full("empty.jpg");
    { std::ofstream touch(empty); }
    const TJFIFParser parser(empty, buffer, false, nullptr, &hashes);
    EXPECT_FALSE(parser.Result.FUnreadable);
    EXPECT_EQ(parser.Result.FHashes.Hex[hkSHA256], "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(parser.Result.FHashes.Hex[hkMD5], "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_FALSE(parser.Result.FHashes.Has(hkSHA1)) << "a kind not asked for is not taken";

    const TJFIFParser missing(dir.Full("missing.jpg"), buffer, false, nullptr, &hashes);
    EXPECT_TRUE(missing.Result.FUnreadable);
    for (int kind = 0; kind < hkCount; ++kind)
        EXPECT_FALSE(missing.Result.FHashes.Has(THashKind(kind))) << HashNames[kind];
}

TEST(FileHashes, SmallListedFileReadInOneCallIsHashedToo)
{
    const ScratchDir dir;
    const std::string path = dir.Write("abc.jpg", "abc");
    TReadBuffer buffer;
    TStreamHashes hashes(HashKindBit(hkSHA1));
    const TJFIFParser examined(path, buffer);
    const TFileIdentity listed = examined.Result.FIdentity;
    ASSERT_TRUE(listed.Known());
    const TJFIFParser parser(path, buffer, false, &listed, &hashes);
    EXPECT_EQ(parser.Result.FHashes.Hex[hkSHA1], Vectors[0].Hex[hkSHA1]);
}

} // namespace
