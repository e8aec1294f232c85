// TStreamHashes takes the strong hashes of one file after another from the
// chunks the file reader already folds its 32-bit figures over (a TChunkSink
// of the reader), so asking for a hash costs no second read. The digests come from OpenSSL's EVP interface,
// which picks the processor's SHA and AVX code paths at run time.
//
// One is made per worker: each asked kind keeps its EVP_MD_CTX for the
// worker's life and is only reset between files, so a file allocates nothing.
#pragma once

#include "analysis/chunksink.h"
#include "model/filehashes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

typedef struct evp_md_ctx_st EVP_MD_CTX;
typedef struct evp_md_st EVP_MD;

class TStreamHashes final : public TChunkSink {
public:
    // Takes the hashes of Kinds; with none it does nothing at all.
    explicit TStreamHashes(THashKinds Kinds);
    TStreamHashes(const TStreamHashes&) = delete;
    TStreamHashes& operator=(const TStreamHashes&) = delete;

    THashKinds Kinds() const { return m_kinds; }

    // Starts the hashes of a new file, forgetting any bytes fed before.
    void Begin() override;
    // Feeds the next Length bytes of the file.
    void Update(const uint8_t* Data, size_t Length) override;
    // Stores the hash of every kind taken, of the bytes fed since Begin, in
    // Hashes (lower-case hexadecimal); the other kinds are left as they are.
    void Finish(TFileHashes& Hashes);

private:
    struct TContextFree {
        void operator()(EVP_MD_CTX* Context) const;
    };

    THashKinds m_kinds = 0;
    std::array<std::unique_ptr<EVP_MD_CTX, TContextFree>, hkCount> m_contexts;
    std::array<const EVP_MD*, hkCount> m_digests{};
};
