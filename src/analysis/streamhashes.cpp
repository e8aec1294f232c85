/*
 * Keeps one OpenSSL digest context for each requested hash kind, made once in the constructor,
 * then runs Begin, Update and Finish over each file in turn. Kinds not requested keep a null
 * context, which every loop skips.
 */
#include "analysis/streamhashes.h"

#include <openssl/evp.h>

#include <new>

namespace {

// hkCount only counts the kinds and has no digest, so it gives null, as any other value does.
const EVP_MD* DigestOf(THashKind kind)
{
    switch (kind) {
    case hkMD5: return EVP_md5();
    case hkSHA1: return EVP_sha1();
    case hkSHA256: return EVP_sha256();
    case hkSHA512: return EVP_sha512();
    case hkCount: break;
    }
    return nullptr;
}

} // namespace

TStreamHashes::TStreamHashes(THashKinds Kinds)
    : m_kinds(Kinds)
{
    for (int kind = 0; kind < hkCount; ++kind) {
        if ((m_kinds & HashKindBit(THashKind(kind))) == 0)
            continue;
        m_digests[size_t(kind)] = DigestOf(THashKind(kind));
        m_contexts[size_t(kind)].reset(EVP_MD_CTX_new());
        // A failed allocation raises bad_alloc, because otherwise the loops would skip this kind
        // without notice.
        if (!m_contexts[size_t(kind)])
            throw std::bad_alloc();
    }
}

void TStreamHashes::TContextFree::operator()(EVP_MD_CTX* Context) const
{
    EVP_MD_CTX_free(Context);
}

void TStreamHashes::Begin()
{
    // Initializing the same context again with its digest drops the earlier file's state without
    // allocating.
    for (size_t kind = 0; kind < hkCount; ++kind)
        if (m_contexts[kind])
            EVP_DigestInit_ex(m_contexts[kind].get(), m_digests[kind], nullptr);
}

void TStreamHashes::Update(const uint8_t* Data, size_t Length)
{
    for (const auto& context : m_contexts)
        if (context)
            EVP_DigestUpdate(context.get(), Data, Length);
}

void TStreamHashes::Finish(TFileHashes& Hashes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (size_t kind = 0; kind < hkCount; ++kind) {
        if (!m_contexts[kind])
            continue;
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(m_contexts[kind].get(), digest, &length);
        std::string& hex = Hashes.Hex[kind];
        hex.resize(2 * size_t(length));
        // Each byte gives two digits, high nibble first: 0x3f becomes "3f", so a 16-byte MD5 gives
        // 32 characters.
        for (unsigned int i = 0; i < length; ++i) {
            hex[2 * i] = Digits[digest[i] >> 4];
            hex[2 * i + 1] = Digits[digest[i] & 15];
        }
    }
}
