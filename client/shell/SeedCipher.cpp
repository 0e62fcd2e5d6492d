/*
 * Wraps OpenSSL's SEED so that a key is scheduled once and then used for any number of single
 * blocks. SeedKeySchedule must succeed before SeedDecryptBlock; it stores a decryption context in
 * SeedRoundKeys, which owns and frees it. Key, input and output all pass through SwapWordBytes.
 * The provider and cipher are kept in statics and shared by all keys.
 */
#include "client/shell/SeedCipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstring>

#include "platform/system/DebugOutput.h"

namespace {

constexpr int kBlockSize = 16;

// SeedCipher
//   OpenSSL's SEED in ECB mode, fetched once from the legacy provider (loaded for it); null
//   when either is missing, tried again on the next call.
EVP_CIPHER* SeedCipher() {
    static OSSL_PROVIDER* s_pkLegacy = nullptr;
    static EVP_CIPHER* s_pkCipher = nullptr;
    if (s_pkCipher != nullptr) {
        return s_pkCipher;
    }
    // A provider that loaded is kept even if the fetch below fails, so a later call repeats only
    // the fetch.
    if (s_pkLegacy == nullptr) {
        s_pkLegacy = OSSL_PROVIDER_load(nullptr, "legacy");
        if (s_pkLegacy == nullptr) {
            OutputDebugStringA("SEED: OpenSSL's legacy provider cannot be loaded\n");
            return nullptr;
        }
    }
    s_pkCipher = EVP_CIPHER_fetch(nullptr, "SEED-ECB", nullptr);
    if (s_pkCipher == nullptr) {
        OutputDebugStringA("SEED: OpenSSL has no SEED-ECB cipher\n");
    }
    return s_pkCipher;
}

} // namespace

SeedRoundKeys::SeedRoundKeys() = default;
SeedRoundKeys::~SeedRoundKeys() = default;

void SeedRoundKeys::ContextDeleter::operator()(evp_cipher_ctx_st* pkContext) const {
    EVP_CIPHER_CTX_free(pkContext);
}

void SwapWordBytes(const std::uint8_t* pucIn, std::uint8_t* pucOut) {
    std::uint8_t aucSwapped[kBlockSize];
    for (int i = 0; i < kBlockSize; i++) {
        // i & ~3 is the start of the word and 3 - (i & 3) the mirrored place in it: byte 5 comes
        // from 4 + 3 - 1 = 6.
        aucSwapped[i] = pucIn[(i & ~3) + 3 - (i & 3)];
    }
    std::memcpy(pucOut, aucSwapped, kBlockSize);
}

bool SeedKeySchedule(const std::uint8_t* pucKey, SeedRoundKeys& kKeys) {
    // Dropping the old context first means a failed schedule leaves kKeys not ready instead of
    // holding the previous key.
    kKeys.m_pkContext.reset();
    EVP_CIPHER* pkCipher = SeedCipher();
    if (pkCipher == nullptr) {
        return false;
    }
    std::unique_ptr<evp_cipher_ctx_st, SeedRoundKeys::ContextDeleter> pkContext(
        EVP_CIPHER_CTX_new());
    std::uint8_t aucKey[kBlockSize];
    SwapWordBytes(pucKey, aucKey);
    // Padding must be off: with it on, OpenSSL holds back the last full block when decrypting, and
    // SeedDecryptBlock would get 0 bytes instead of 16. ECB takes no IV, hence the null.
    const bool bMade =
        pkContext != nullptr &&
        EVP_DecryptInit_ex2(pkContext.get(), pkCipher, aucKey, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(pkContext.get(), 0) == 1;
    OPENSSL_cleanse(aucKey, sizeof(aucKey));
    if (!bMade) {
        OutputDebugStringA("SEED: the key schedule failed\n");
        return false;
    }
    kKeys.m_pkContext = std::move(pkContext);
    return true;
}

bool SeedDecryptBlock(SeedRoundKeys& kKeys, const std::uint8_t* pucIn, std::uint8_t* pucOut) {
    if (kKeys.m_pkContext == nullptr) {
        return false;
    }
    std::uint8_t aucIn[kBlockSize];
    std::uint8_t aucOut[kBlockSize];
    SwapWordBytes(pucIn, aucIn);
    int iLength = 0;
    if (EVP_DecryptUpdate(kKeys.m_pkContext.get(), aucOut, &iLength, aucIn, kBlockSize) != 1 ||
        iLength != kBlockSize) {
        return false;
    }
    SwapWordBytes(aucOut, pucOut);
    OPENSSL_cleanse(aucOut, sizeof(aucOut));
    return true;
}
