/*
 * Checks the scrambled byte format and the buffers that carry it to and from disk. The expected
 * bytes come from a plain xor-and-sum loop kept here, so Encode is compared with an independent
 * result and not just with Decode, where a shared mistake would cancel out. Tests fill a
 * ByteBuffer from a string, pass it through the scrambler or a file, and turn the result back into
 * a string to compare. Output buffers often hold known contents before a call that must fail,
 * which shows that a refusal leaves them alone.
 */
#include "client/services/KeyTextScrambler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/ByteBuffer.h"
#include "client/services/FontKey.h"
#include "testkit/TempFolder.h"

namespace {

// A failed assert here returns from Fill alone; the calling test is marked as failed but runs on.
void Fill(ByteBuffer& kBuffer, const std::string& kBytes) {
    ASSERT_TRUE(kBuffer.Resize(static_cast<std::uint32_t>(kBytes.size())));
    // An empty buffer's GetData is null, and memcpy must not be given a null pointer even for zero
    // bytes.
    if (!kBytes.empty()) {
        std::memcpy(kBuffer.GetData(), kBytes.data(), kBytes.size());
    }
}

// Built from pointer and size, so zero bytes inside the data are kept. The null check covers a
// buffer without contents.
std::string BytesOf(const ByteBuffer& kBuffer) {
    return kBuffer.GetData() == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(kBuffer.GetData()), kBuffer.GetSize());
}

// The format written out byte by byte: each byte xor the key repeated, then the sum.
std::string Reference(const std::string& kPlain, const std::string& kKey) {
    // Traced for "abc" and "k" (0x6B): 0x61, 0x62, 0x63 become 0x0A, 0x09, 0x08 and the sum byte
    // is 0x1B, four bytes in all. The sum runs over the scrambled bytes, not the plain ones. The
    // key must not be empty, since its size is the divisor of the index.
    std::string kOut;
    unsigned uiSum = 0;
    for (std::size_t i = 0; i < kPlain.size(); i++) {
        const char c = static_cast<char>(kPlain[i] ^ kKey[i % kKey.size()]);
        uiSum += static_cast<unsigned char>(c);
        kOut += c;
    }
    kOut += static_cast<char>(uiSum & 0xFF);
    return kOut;
}

// Repeatable test bytes: the start state is fixed, so a failure shows the same data on each run
// and a shorter pattern is a prefix of a longer one. The bytes come from bits 16 to 23 because the
// low bits of such a generator repeat after short cycles. The first state is 3554416254, which
// gives 0xDC.
std::string Pattern(std::size_t uiSize) {
    std::string kBytes(uiSize, '\0');
    unsigned uiState = 12345;
    for (char& c : kBytes) {
        uiState = uiState * 1103515245u + 12345u;
        c = static_cast<char>(uiState >> 16);
    }
    return kBytes;
}

} // namespace

TEST(KeyTextScramblerTest, EncodesAbcWithOneLetterAndDecodesItBack) {
    const KeyTextScrambler kScrambler("k");
    ByteBuffer kPlain;
    Fill(kPlain, "abc");
    ByteBuffer kScrambled;
    ASSERT_TRUE(kScrambler.Encode(kScrambled, kPlain));
    ASSERT_EQ(kScrambled.GetSize(), 4u);
    const std::uint8_t* puc = kScrambled.GetData();
    EXPECT_EQ(puc[0], 'a' ^ 'k');
    EXPECT_EQ(puc[1], 'b' ^ 'k');
    EXPECT_EQ(puc[2], 'c' ^ 'k');
    // The additions are done as int, so the cast brings the sum back to one byte before the
    // comparison.
    EXPECT_EQ(puc[3], static_cast<std::uint8_t>(puc[0] + puc[1] + puc[2]));
    ByteBuffer kBack;
    ASSERT_TRUE(kScrambler.Decode(kBack, kScrambled));
    EXPECT_EQ(BytesOf(kBack), "abc");
}

TEST(KeyTextScramblerTest, MatchesTheByteByByteFormatAtEveryLengthAndKey) {
    // Lengths around the eight-byte words and the repeated-key blocks of the fast path.
    for (const std::string& kKey :
         {std::string("k"), std::string("ab"), std::string(kFontKeyText), std::string(31, 'z')}) {
        // Each of the four keys meets each of the nine lengths. The lengths are mostly no multiple
        // of the key's size, so the data often ends partway through a repeat of the key.
        for (const std::size_t uiSize : {1u, 7u, 8u, 9u, 159u, 160u, 161u, 1000u, 5000u}) {
            const std::string kPlainBytes = Pattern(uiSize);
            ByteBuffer kPlain;
            Fill(kPlain, kPlainBytes);
            const KeyTextScrambler kScrambler(kKey.c_str());
            ByteBuffer kScrambled;
            ASSERT_TRUE(kScrambler.Encode(kScrambled, kPlain));
            // Comparing with Reference pins the stored format itself; the round trip below would
            // also pass for two halves that are wrong in the same way.
            EXPECT_EQ(BytesOf(kScrambled), Reference(kPlainBytes, kKey))
                << kKey.size() << " " << uiSize;
            ByteBuffer kBack;
            ASSERT_TRUE(kScrambler.Decode(kBack, kScrambled));
            EXPECT_EQ(BytesOf(kBack), kPlainBytes);
        }
    }
}

TEST(KeyTextScramblerTest, SumsLongRunsOfHighBytesWithoutLosingCarries) {
    // 0xFF bytes fill the lanes of the word-wise sum fastest.
    for (const std::size_t uiSize : {1023u, 1024u, 1025u, 4096u, 70001u}) {
        const std::vector<std::uint8_t> kBytes(uiSize, 0xFF);
        // 0xFF counts as -1 modulo 256, so n such bytes sum to -n: 1023 bytes give 1, 1024 give 0,
        // 1025 give 0xFF and 70001 give 0x8F. A carry lost between lanes would change these
        // results.
        EXPECT_EQ(SumBytes(kBytes.data(), kBytes.size()),
                  static_cast<std::uint8_t>((uiSize * 0xFF) & 0xFF))
            << uiSize;
    }
    // A null pointer gives 0 even with a size of 5, so the size alone does not cause a read.
    EXPECT_EQ(SumBytes(nullptr, 5), 0);
}

TEST(KeyTextScramblerTest, RefusesEmptyInputsKeysAndDamagedCheckBytes) {
    const KeyTextScrambler kScrambler(kFontKeyText);
    const KeyTextScrambler kNoKey("");
    const KeyTextScrambler kNullKey(nullptr);
    ByteBuffer kEmpty;
    ByteBuffer kPlain;
    Fill(kPlain, "font file bytes");
    ByteBuffer kOut;
    // The known contents are checked once after the refused calls; a call that cleared or resized
    // its output before testing its input would be caught there.
    Fill(kOut, "kept");
    EXPECT_FALSE(kScrambler.Encode(kOut, kEmpty));
    EXPECT_FALSE(kScrambler.Decode(kOut, kEmpty));
    EXPECT_FALSE(kNoKey.Encode(kOut, kPlain));
    EXPECT_FALSE(kNoKey.Decode(kOut, kPlain));
    EXPECT_FALSE(kNullKey.Encode(kOut, kPlain));
    // Output and input may not be the same buffer. The successful Encode further down still needs
    // kPlain as it was.
    EXPECT_FALSE(kScrambler.Encode(kPlain, kPlain));
    EXPECT_EQ(BytesOf(kOut), "kept");

    ByteBuffer kScrambled;
    ASSERT_TRUE(kScrambler.Encode(kScrambled, kPlain));
    // A changed last byte, and a changed body byte, are both refused; the output stays.
    for (const std::uint32_t uiAt : {kScrambled.GetSize() - 1, 0u, 5u}) {
        ByteBuffer kDamaged;
        Fill(kDamaged, BytesOf(kScrambled));
        kDamaged.GetData()[uiAt] ^= 0x01;
        EXPECT_FALSE(kScrambler.Decode(kOut, kDamaged)) << uiAt;
        EXPECT_EQ(BytesOf(kOut), "kept");
    }
}

// A lone zero byte is an empty body followed by its sum, 0, so Decode accepts it. Encode does not
// produce this form, because it refuses empty input.
TEST(KeyTextScramblerTest, DecodesOneZeroByteToAnEmptyBuffer) {
    const KeyTextScrambler kScrambler(kFontKeyText);
    ByteBuffer kOne;
    Fill(kOne, std::string(1, '\0'));
    ByteBuffer kOut;
    Fill(kOut, "old");
    ASSERT_TRUE(kScrambler.Decode(kOut, kOne));
    EXPECT_EQ(kOut.GetSize(), 0u);
    EXPECT_EQ(kOut.GetData(), nullptr);
    // The sum of no bytes is 0, which does not match a check byte of 1.
    Fill(kOne, std::string(1, '\x01'));
    EXPECT_FALSE(kScrambler.Decode(kOut, kOne));
}

TEST(KeyTextScramblerTest, UsesAFortyCharacterKeyAsItsFirstThirtyOne) {
    const std::string kLong = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    ASSERT_EQ(kLong.size(), 40u);
    const KeyTextScrambler kScrambler(kLong.c_str());
    // Thirty-one characters are the 26 small letters and "ABCDE".
    EXPECT_STREQ(kScrambler.GetKeyText(), kLong.substr(0, 31).c_str());
    // One hundred bytes run past the key's end. The cut first shows at index 31, where the key
    // starts again at 'a' instead of going on to 'F'.
    const std::string kPlainBytes = Pattern(100);
    ByteBuffer kPlain;
    Fill(kPlain, kPlainBytes);
    ByteBuffer kScrambled;
    ASSERT_TRUE(kScrambler.Encode(kScrambled, kPlain));
    EXPECT_EQ(BytesOf(kScrambled), Reference(kPlainBytes, kLong.substr(0, 31)));
}

TEST(KeyTextScramblerTest, XorWithKeyTextLeavesTheOutputForAnEmptyKeyOrInput) {
    std::uint8_t aucIn[3] = {1, 2, 3};
    std::uint8_t aucOut[3] = {9, 9, 9};
    // An empty key, a null key, a zero count and a null input each return before writing, so the
    // 9s stay.
    XorWithKeyText(aucOut, aucIn, 3, "");
    XorWithKeyText(aucOut, aucIn, 3, nullptr);
    XorWithKeyText(aucOut, aucIn, 0, "key");
    XorWithKeyText(aucOut, nullptr, 3, "key");
    EXPECT_EQ(aucOut[0], 9);
    EXPECT_EQ(aucOut[2], 9);
    // The key wraps at index 2, which is xored with 'a' again.
    XorWithKeyText(aucOut, aucIn, 3, "ab");
    EXPECT_EQ(aucOut[0], 1 ^ 'a');
    EXPECT_EQ(aucOut[1], 2 ^ 'b');
    EXPECT_EQ(aucOut[2], 3 ^ 'a');
}

TEST(ByteBufferTest, SavesLoadsAndRefusesWhatItCannotDo) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    ByteBuffer kEmpty;
    EXPECT_EQ(kEmpty.GetSize(), 0u);
    EXPECT_EQ(kEmpty.GetData(), nullptr);
    // An empty buffer makes no file.
    const std::string kEmptyPath = kFolder.PathOf("empty.bin");
    EXPECT_FALSE(kEmpty.SaveFile(kEmptyPath.c_str()));
    std::string kRead;
    EXPECT_FALSE(kFolder.ReadFile("empty.bin", kRead));

    ByteBuffer kBytes;
    // The explicit length of 14 keeps the zero byte and the "end" after it; without it the string
    // would stop after ten bytes.
    Fill(kBytes, std::string("line\none\r\n\0end", 14));
    const std::string kPath = kFolder.PathOf("Data/bytes.bin");
    // SaveFile does not create folders, as the refused path under no/such/folder shows, so Data
    // has to exist first.
    ASSERT_TRUE(kFolder.MakeFolder("Data"));
    ASSERT_TRUE(kBytes.SaveFile(kPath.c_str()));
    ASSERT_TRUE(kFolder.ReadFile("Data/bytes.bin", kRead));
    EXPECT_EQ(kRead, BytesOf(kBytes)); // binary: no line-end translation

    ByteBuffer kLoaded;
    // The path mapping finds the file in any letter case.
    ASSERT_TRUE(kLoaded.LoadFile(kFolder.PathOf("DATA/Bytes.BIN").c_str()));
    EXPECT_EQ(BytesOf(kLoaded), BytesOf(kBytes));

    // A file that does not open leaves the buffer as it was.
    EXPECT_FALSE(kLoaded.LoadFile(kFolder.PathOf("missing.bin").c_str()));
    EXPECT_EQ(BytesOf(kLoaded), BytesOf(kBytes));
    EXPECT_FALSE(kBytes.SaveFile(kFolder.PathOf("no/such/folder/x.bin").c_str()));
    // A folder's path is refused too, and the bytes loaded before remain.
    EXPECT_FALSE(kLoaded.LoadFile(kFolder.Path().c_str())); // a folder
    EXPECT_EQ(BytesOf(kLoaded), BytesOf(kBytes));

    // An empty file loads as an empty buffer.
    ASSERT_TRUE(kFolder.WriteFile("zero.bin", ""));
    // Loading is not the mirror of saving here: a file of zero bytes is a success that replaces
    // the old contents, while an empty buffer is refused by SaveFile.
    ASSERT_TRUE(kLoaded.LoadFile(kFolder.PathOf("zero.bin").c_str()));
    EXPECT_EQ(kLoaded.GetSize(), 0u);
}

TEST(ByteBufferTest, SavesAndLoadsScrambledFiles) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const KeyTextScrambler kScrambler(kFontKeyText);
    const std::string kPlainBytes = Pattern(3000);
    ByteBuffer kPlain;
    Fill(kPlain, kPlainBytes);
    const std::string kPath = kFolder.PathOf("npctext.dat");
    ASSERT_TRUE(kPlain.SaveScrambled(kPath.c_str(), kScrambler));
    std::string kOnDisk;
    ASSERT_TRUE(kFolder.ReadFile("npctext.dat", kOnDisk));
    // The file holds just the scrambled bytes and the check byte, 3001 bytes for 3000 plain ones,
    // with no header.
    EXPECT_EQ(kOnDisk, Reference(kPlainBytes, kFontKeyText));

    ByteBuffer kBack;
    ASSERT_TRUE(kBack.LoadScrambled(kPath.c_str(), kScrambler));
    EXPECT_EQ(BytesOf(kBack), kPlainBytes);

    // Damaged on disk, missing, or written from an empty buffer: all refused.
    kOnDisk.back() = static_cast<char>(kOnDisk.back() + 1);
    ASSERT_TRUE(kFolder.WriteFile("npctext.dat", kOnDisk));
    EXPECT_FALSE(kBack.LoadScrambled(kPath.c_str(), kScrambler));
    EXPECT_EQ(BytesOf(kBack), kPlainBytes);
    EXPECT_FALSE(kBack.LoadScrambled(kFolder.PathOf("missing.dat").c_str(), kScrambler));
    ByteBuffer kEmpty;
    // The refusal comes before the file is made, so no empty.dat is left behind.
    EXPECT_FALSE(kEmpty.SaveScrambled(kFolder.PathOf("empty.dat").c_str(), kScrambler));
    std::string kRead;
    EXPECT_FALSE(kFolder.ReadFile("empty.dat", kRead));
}

// The seeds of the scrambled-font fuzz target, written into $SCRAMBLED_FONT_FUZZ_SEEDS when it
// is set (fuzz/seeds/scrambled_font holds what this wrote).
TEST(KeyTextScramblerTest, WritesTheFuzzSeedsWhenAsked) {
    // The folder must already exist, since fopen creates files but not folders. Seeds already
    // there are overwritten.
    const char* pcFolder = std::getenv("SCRAMBLED_FONT_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "SCRAMBLED_FONT_FUZZ_SEEDS is not set";
    }
    const std::string kPlain = "\x00\x01\x00\x00\x00\x0c\x00\x80" + Pattern(200);
    std::string kDamaged = Reference(kPlain, kFontKeyText);
    // Flipping one bit of the check byte makes it differ from the sum whatever its value was.
    kDamaged.back() = static_cast<char>(kDamaged.back() ^ 0x40);
    const struct {
        const char* pcName;
        std::string kBytes;
    } akSeeds[] = {
        {"font.dat", Reference(kPlain, kFontKeyText)},
        {"one-zero.dat", std::string(1, '\0')},
        {"short.dat", Reference("ab", kFontKeyText)},
        {"damaged.dat", kDamaged},
    };
    for (const auto& kSeed : akSeeds) {
        std::FILE* pkFile = std::fopen((std::string(pcFolder) + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        // EXPECT instead of ASSERT lets the loop reach fclose after a short write.
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}
