#pragma once

// The SEED block cipher (128-bit block and key, 16 rounds) as the launcher uses it: block by
// block, no chaining. The cipher is OpenSSL's, from its legacy provider (loaded on first use).
// A key or block passes as 16 bytes read as four 32-bit words, word i from bytes 4i to 4i+3
// little-endian; results come back the same way. The cipher itself reads its words
// big-endian, so each word is byte-swapped on the way in and out.

#include <cstdint>
#include <memory>

struct evp_cipher_ctx_st;

// The round keys of one key, ready to decrypt.
class SeedRoundKeys {
public:
    SeedRoundKeys();
    ~SeedRoundKeys();
    SeedRoundKeys(const SeedRoundKeys&) = delete;
    SeedRoundKeys& operator=(const SeedRoundKeys&) = delete;

    // IsReady
    //   True once SeedKeySchedule has made the round keys.
    bool IsReady() const { return m_pkContext != nullptr; }

private:
    friend bool SeedKeySchedule(const std::uint8_t* pucKey, SeedRoundKeys& kKeys);
    friend bool SeedDecryptBlock(SeedRoundKeys& kKeys, const std::uint8_t* pucIn,
                                 std::uint8_t* pucOut);

    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* pkContext) const;
    };
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> m_pkContext;
};

// SwapWordBytes
//   Copies 16 bytes reversing the order of the bytes of each 32-bit word (in and out may be
//   the same).
void SwapWordBytes(const std::uint8_t* pucIn, std::uint8_t* pucOut);

// SeedKeySchedule
//   The round keys of the 16-byte key into kKeys; false (with a logged reason) when the
//   cipher is not available, such as without OpenSSL's legacy provider.
bool SeedKeySchedule(const std::uint8_t* pucKey, SeedRoundKeys& kKeys);

// SeedDecryptBlock
//   Decrypts the 16 bytes of pucIn into pucOut (they may be the same); false when kKeys were
//   not made or the cipher fails.
bool SeedDecryptBlock(SeedRoundKeys& kKeys, const std::uint8_t* pucIn, std::uint8_t* pucOut);
