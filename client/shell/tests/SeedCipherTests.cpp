#include "client/shell/SeedCipher.h"

#include <gtest/gtest.h>
#include <openssl/provider.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "client/shell/LauncherHandOff.h"
#include "client/shell/tests/SeedTestSupport.h"

namespace {

using Block = std::array<std::uint8_t, 16>;

// The four test vectors of RFC 4269, Appendix B, as the RFC writes them (big-endian words).
struct Vector {
    Block m_kKey;
    Block m_kPlain;
    Block m_kCipher;
};

const Vector kVectors[] = {
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00},
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
      0x0F},
     {0x5E, 0xBA, 0xC6, 0xE0, 0x05, 0x4E, 0x16, 0x68, 0x19, 0xAF, 0xF1, 0xCC, 0x6D, 0x34, 0x6C,
      0xDB}},
    {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
      0x0F},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00},
     {0xC1, 0x1F, 0x22, 0xF2, 0x01, 0x40, 0x50, 0x50, 0x84, 0x48, 0x35, 0x97, 0xE4, 0x37, 0x0F,
      0x43}},
    {{0x47, 0x06, 0x48, 0x08, 0x51, 0xE6, 0x1B, 0xE8, 0x5D, 0x74, 0xBF, 0xB3, 0xFD, 0x95, 0x61,
      0x85},
     {0x83, 0xA2, 0xF8, 0xA2, 0x88, 0x64, 0x1F, 0xB9, 0xA4, 0xE9, 0xA5, 0xCC, 0x2F, 0x13, 0x1C,
      0x7D},
     {0xEE, 0x54, 0xD1, 0x3E, 0xBC, 0xAE, 0x70, 0x6D, 0x22, 0x6B, 0xC3, 0x14, 0x2C, 0xD4, 0x0D,
      0x4A}},
    {{0x28, 0xDB, 0xC3, 0xBC, 0x49, 0xFF, 0xD8, 0x7D, 0xCF, 0xA5, 0x09, 0xB1, 0x1D, 0x42, 0x2B,
      0xE7},
     {0xB4, 0x1E, 0x6B, 0xE2, 0xEB, 0xA8, 0x4A, 0x14, 0x8E, 0x2E, 0xED, 0x84, 0x59, 0x3C, 0x5E,
      0xC7},
     {0x9B, 0x9B, 0x7B, 0xFC, 0xD1, 0x81, 0x3C, 0xB9, 0x5D, 0x0B, 0x36, 0x18, 0xF4, 0x0F, 0x51,
      0x22}},
};

// The bytes of each 32-bit word reversed: the RFC's words as the little-endian convention
// stores them.
Block Swapped(const Block& kBlock) {
    Block kOut;
    SwapWordBytes(kBlock.data(), kOut.data());
    return kOut;
}

TEST(SeedCipher, SwapWordBytesReversesEachWord) {
    Block kBlock;
    for (std::size_t i = 0; i < kBlock.size(); i++) {
        kBlock[i] = static_cast<std::uint8_t>(i);
    }
    const Block kExpected = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};
    EXPECT_EQ(Swapped(kBlock), kExpected);
    SwapWordBytes(kBlock.data(), kBlock.data());
    EXPECT_EQ(kBlock, kExpected);
}

TEST(SeedCipher, DecryptsTheRfcVectorsInLittleEndianWords) {
    for (const Vector& kVector : kVectors) {
        const Block kKey = Swapped(kVector.m_kKey);
        SeedRoundKeys kKeys;
        ASSERT_TRUE(SeedKeySchedule(kKey.data(), kKeys));
        EXPECT_TRUE(kKeys.IsReady());
        const Block kCipher = Swapped(kVector.m_kCipher);
        Block kPlain{};
        ASSERT_TRUE(SeedDecryptBlock(kKeys, kCipher.data(), kPlain.data()));
        EXPECT_EQ(kPlain, Swapped(kVector.m_kPlain));
        // In place too.
        Block kInPlace = kCipher;
        ASSERT_TRUE(SeedDecryptBlock(kKeys, kInPlace.data(), kInPlace.data()));
        EXPECT_EQ(kInPlace, Swapped(kVector.m_kPlain));

        // The tests' encryption is the same cipher the other way.
        Block kEncrypted{};
        ASSERT_TRUE(SeedEncryptBlockForTesting(kKey.data(), Swapped(kVector.m_kPlain).data(),
                                               kEncrypted.data()));
        EXPECT_EQ(kEncrypted, kCipher);
    }
}

TEST(SeedCipher, DecryptingWithoutRoundKeysFails) {
    SeedRoundKeys kKeys;
    EXPECT_FALSE(kKeys.IsReady());
    Block kBlock{};
    EXPECT_FALSE(SeedDecryptBlock(kKeys, kBlock.data(), kBlock.data()));
}

TEST(SeedCipherDeathTest, WithoutTheLegacyProviderTheHandOffFailsWithAReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child starts afresh: the provider has not been loaded there, and its search path
    // leads nowhere.
    EXPECT_EXIT(
        {
            OSSL_PROVIDER_set_default_search_path(nullptr, "/nonexistent/ossl-modules");
            const std::string kHex(32, '0');
            char acOut[64];
            const int iResult = DecryptHexText(kHex.c_str(), "key", acOut, sizeof(acOut));
            const bool bDecoded = DecodeLauncherText(kHex.c_str(), "key", acOut, sizeof(acOut));
            std::exit(iResult == -2 && !bDecoded ? 0 : 1);
        },
        testing::ExitedWithCode(0), "legacy provider cannot be loaded");
}

} // namespace
