#include "client/shell/tests/SeedTestSupport.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstring>
#include <memory>

#include "client/shell/SeedCipher.h"

bool SeedEncryptBlockForTesting(const std::uint8_t* pucKey, const std::uint8_t* pucIn,
                                std::uint8_t* pucOut) {
    static OSSL_PROVIDER* s_pkLegacy = OSSL_PROVIDER_load(nullptr, "legacy");
    if (s_pkLegacy == nullptr) {
        return false;
    }
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> pkCipher(
        EVP_CIPHER_fetch(nullptr, "SEED-ECB", nullptr), &EVP_CIPHER_free);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> pkContext(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    std::uint8_t aucKey[16];
    std::uint8_t aucBlock[16];
    SwapWordBytes(pucKey, aucKey);
    SwapWordBytes(pucIn, aucBlock);
    int iLength = 0;
    if (pkCipher == nullptr || pkContext == nullptr ||
        EVP_EncryptInit_ex2(pkContext.get(), pkCipher.get(), aucKey, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(pkContext.get(), 0) != 1 ||
        EVP_EncryptUpdate(pkContext.get(), aucBlock, &iLength, aucBlock, 16) != 1 ||
        iLength != 16) {
        return false;
    }
    SwapWordBytes(aucBlock, pucOut);
    return true;
}

std::string EncryptLauncherField(std::string_view kPlain, std::string_view kKey, bool bUppercase) {
    std::uint8_t aucKey[16] = {};
    std::memcpy(aucKey, kKey.data(), kKey.size() < 16 ? kKey.size() : 16);
    const char* pcDigits = bUppercase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string kHex;
    for (std::size_t uiAt = 0; uiAt < kPlain.size(); uiAt += 16) {
        std::uint8_t aucBlock[16] = {};
        const std::size_t uiTake = kPlain.size() - uiAt < 16 ? kPlain.size() - uiAt : 16;
        std::memcpy(aucBlock, kPlain.data() + uiAt, uiTake);
        if (!SeedEncryptBlockForTesting(aucKey, aucBlock, aucBlock)) {
            return std::string();
        }
        for (const std::uint8_t ucByte : aucBlock) {
            kHex += pcDigits[ucByte >> 4];
            kHex += pcDigits[ucByte & 15];
        }
    }
    return kHex;
}
