/*
 * Checks the helper functions for shader files: splitting paths into caller buffers, keeping a
 * heap text in a reusable buffer, reading and writing length-prefixed texts and blocks, logging,
 * and looking up mapping names and object semantics. The stream tests compare the exact bytes in
 * both byte orders, then read them back. Many cases concern limits: buffers one byte too small,
 * lengths beyond the end of the stream, and names that almost match. Texts and blocks are
 * allocated with new[] and passed by reference, so a call may free and replace them, and the test
 * frees what is left at the end.
 */
#include "engine/renderer/shader/NiD3DUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiPathParts.h"
#include "testkit/ByteBuilder.h"

namespace {

// A memory stream that cannot tell how much is left, as some file streams cannot: only the
// read itself finds the end.
class UntoldMemStream : public NiMemStream {
public:
    UntoldMemStream(const void* pvBuffer, std::uint32_t uiSize) : NiMemStream(pvBuffer, uiSize) {}
    // The largest value makes every comparison of a length with the bytes left succeed, so the
    // reader has to notice the short read itself.
    std::uint64_t GetRemainingBytes() override { return UINT64_MAX; }
};

// The bytes a writing stream holds.
std::vector<std::uint8_t> WrittenBytes(NiMemStream& kStream) {
    const std::uint32_t uiSize = kStream.GetSize();
    // GetBuffer returns an owning pointer whose bytes are freed when this function ends, so they
    // are copied into the vector first.
    std::unique_ptr<char[]> spBuffer = kStream.GetBuffer();
    const std::uint8_t* pucBytes = reinterpret_cast<const std::uint8_t*>(spBuffer.get());
    return std::vector<std::uint8_t>(pucBytes, pucBytes + uiSize);
}

// Copies the bytes out, so the result may outlive a temporary builder, as in the case table of the
// refused lengths.
std::vector<std::uint8_t> Bytes(const ByteBuilder& kBuilder) {
    return std::vector<std::uint8_t>(kBuilder.Data(), kBuilder.Data() + kBuilder.Size());
}

// --- Paths ---

TEST(NiD3DUtilityPaths, SplitGivesTheFourParts) {
    struct Case {
        const char* m_pcPath;
        const char* m_pcDrive;
        const char* m_pcDir;
        const char* m_pcName;
        const char* m_pcExt;
    };
    // The drive keeps its colon, the directory its last separator and the extension its dot.
    // Either slash separates directories. Only the last dot of the name starts an extension, so
    // a.b.c gives a.b and .c, and the dot in dir.v2 belongs to the directory.
    const Case akCases[] = {
        {"C:\\Shaders\\Water.nsb", "C:", "\\Shaders\\", "Water", ".nsb"},
        {"Data/shaders/sky.fx", "", "Data/shaders/", "sky", ".fx"},
        {"plain", "", "", "plain", ""},
        {"a.b.c", "", "", "a.b", ".c"},
        {"dir.v2\\name", "", "dir.v2\\", "name", ""},
        {"", "", "", "", ""},
    };
    for (const Case& kCase : akCases) {
        // Each buffer starts with a question mark, so a part that is missing from the path must be
        // written as an empty text; leaving the buffer alone would fail.
        char acDrive[NiPathParts::MAX_DRIVE] = "?";
        char acDir[NiPathParts::MAX_DIR] = "?";
        char acName[NiPathParts::MAX_FNAME] = "?";
        char acExt[NiPathParts::MAX_EXT] = "?";
        EXPECT_TRUE(NiD3DUtility::GetSplitPath(kCase.m_pcPath, acDrive, acDir, acName, acExt));
        EXPECT_STREQ(acDrive, kCase.m_pcDrive) << kCase.m_pcPath;
        EXPECT_STREQ(acDir, kCase.m_pcDir) << kCase.m_pcPath;
        EXPECT_STREQ(acName, kCase.m_pcName) << kCase.m_pcPath;
        EXPECT_STREQ(acExt, kCase.m_pcExt) << kCase.m_pcPath;
    }
    // Unwanted parts may be left out.
    char acExt[NiPathParts::MAX_EXT] = "";
    EXPECT_TRUE(NiD3DUtility::GetSplitPath("x\\y.vsh", nullptr, nullptr, nullptr, acExt));
    EXPECT_STREQ(acExt, ".vsh");
}

TEST(NiD3DUtilityPaths, FilePathIsDriveAndDirectory) {
    char acOut[64];
    EXPECT_TRUE(NiD3DUtility::GetFilePath("C:\\Shaders\\Water.nsb", acOut, sizeof(acOut)));
    EXPECT_STREQ(acOut, "C:\\Shaders\\");
    // A bare file name is not an error: the path part is empty and the call still succeeds.
    EXPECT_TRUE(NiD3DUtility::GetFilePath("Water.nsb", acOut, sizeof(acOut)));
    EXPECT_STREQ(acOut, "");
}

TEST(NiD3DUtilityPaths, ResultsThatDoNotFitLeaveTheBufferUntouched) {
    // "C:\ab\" is 6 characters: it needs 7 bytes.
    char acOut[8];
    // All eight bytes are compared after the refused call, so even a lone terminator written into
    // the buffer would be found.
    std::memset(acOut, 'x', sizeof(acOut));
    // The size passed, not the array's real size, is the limit. With 6 the characters would fit
    // but not the terminator.
    EXPECT_FALSE(NiD3DUtility::GetFilePath("C:\\ab\\f.txt", acOut, 6));
    EXPECT_EQ(std::string(acOut, sizeof(acOut)), std::string(8, 'x'));
    EXPECT_TRUE(NiD3DUtility::GetFilePath("C:\\ab\\f.txt", acOut, 7));
    EXPECT_STREQ(acOut, "C:\\ab\\");

    // "Water" needs 6 bytes.
    std::memset(acOut, 'x', sizeof(acOut));
    EXPECT_FALSE(NiD3DUtility::GetFileName("dir\\Water.nsb", acOut, 5));
    EXPECT_EQ(std::string(acOut, sizeof(acOut)), std::string(8, 'x'));
    EXPECT_TRUE(NiD3DUtility::GetFileName("dir\\Water.nsb", acOut, 6));
    EXPECT_STREQ(acOut, "Water");
}

// Unlike the path and name functions, this one shortens a result that does not fit and still
// returns true.
TEST(NiD3DUtilityPaths, ExtensionIsTheLastDotOnAndIsCutToTheBuffer) {
    char acOut[16];
    EXPECT_TRUE(NiD3DUtility::GetFileExtension("shader.vso", acOut, sizeof(acOut)));
    EXPECT_STREQ(acOut, ".vso");
    EXPECT_TRUE(NiD3DUtility::GetFileExtension("a.tar.gz", acOut, sizeof(acOut)));
    EXPECT_STREQ(acOut, ".gz");
    EXPECT_TRUE(NiD3DUtility::GetFileExtension("Makefile", acOut, sizeof(acOut)));
    EXPECT_STREQ(acOut, "");
    // Cut at size - 1 characters, still true.
    EXPECT_TRUE(NiD3DUtility::GetFileExtension("x.longext", acOut, 4));
    EXPECT_STREQ(acOut, ".lo");
    // A size of 0 writes nothing.
    acOut[0] = 'q';
    // Not even a terminator may be written, as there is no room for one; the marker q must
    // survive.
    EXPECT_TRUE(NiD3DUtility::GetFileExtension("x.psh", acOut, 0));
    EXPECT_EQ(acOut[0], 'q');
}

// --- SetString ---

TEST(NiD3DUtilitySetString, NullOrEmptySourceFreesTheText) {
    for (const char* pcSource : {static_cast<const char*>(nullptr), ""}) {
        char* pcText = nullptr;
        // SetString returns the size of the buffer, not the length of the text: three characters
        // and the terminator make 4. The caller passes that size back in the next call.
        EXPECT_EQ(NiD3DUtility::SetString(pcText, 0, "old"), 4u);
        EXPECT_EQ(NiD3DUtility::SetString(pcText, 4, pcSource), 0u);
        EXPECT_EQ(pcText, nullptr);
    }
}

TEST(NiD3DUtilitySetString, ReusesOnlyABufferLargerThanTheText) {
    char* pcText = nullptr;
    // No text yet: a buffer of length + 1, whatever size is claimed.
    EXPECT_EQ(NiD3DUtility::SetString(pcText, 50, "abcd"), 5u);
    ASSERT_NE(pcText, nullptr);
    EXPECT_STREQ(pcText, "abcd");

    // A size of exactly length + 1 reallocates and reports the new size.
    EXPECT_EQ(NiD3DUtility::SetString(pcText, 5, "wxyz"), 5u);
    EXPECT_STREQ(pcText, "wxyz");

    // A larger buffer is reused and its size kept.
    char* pcBig = nullptr;
    // Sixteen characters and the terminator give 17.
    EXPECT_EQ(NiD3DUtility::SetString(pcBig, 0, "a long name here"), 17u);
    // Remembers the address, so the test can tell a reused buffer from a new one of the same size.
    const char* pcBuffer = pcBig;
    // The returned size stays 17 although short needs only 6 bytes. It describes the buffer, so a
    // later text of up to 15 characters can use it again.
    EXPECT_EQ(NiD3DUtility::SetString(pcBig, 17, "short"), 17u);
    EXPECT_EQ(pcBig, pcBuffer);
    EXPECT_STREQ(pcBig, "short");
    EXPECT_EQ(NiD3DUtility::SetString(pcBig, 17, "again"), 17u);
    EXPECT_EQ(pcBig, pcBuffer);
    EXPECT_STREQ(pcBig, "again");

    // A longer text than the buffer holds gets a new one.
    EXPECT_EQ(NiD3DUtility::SetString(pcText, 5, "longer text"), 12u);
    EXPECT_STREQ(pcText, "longer text");

    // A null source is the way to free a text held by this function, so nothing is left allocated.
    NiD3DUtility::SetString(pcText, 12, nullptr);
    NiD3DUtility::SetString(pcBig, 17, nullptr);
}

// --- Stream texts and blocks ---

TEST(NiD3DUtilityStream, TextLayoutIsLengthThenCharacters) {
    struct Case {
        bool m_bSwap;
        std::vector<std::uint8_t> m_kExpected;
    };
    // The length is four bytes and does not count a terminator, since none is written. Swapping
    // the byte order turns 5 0 0 0 into 0 0 0 5 and leaves the characters as they are.
    const Case akCases[] = {
        {false, {5, 0, 0, 0, 'W', 'a', 't', 'e', 'r'}},
        {true, {0, 0, 0, 5, 'W', 'a', 't', 'e', 'r'}},
    };
    for (const Case& kCase : akCases) {
        NiMemStream kOut;
        kOut.SetEndianSwap(kCase.m_bSwap);
        EXPECT_TRUE(NiD3DUtility::WriteString(kOut, "Water"));
        const std::vector<std::uint8_t> kBytes = WrittenBytes(kOut);
        EXPECT_EQ(kBytes, kCase.m_kExpected) << "swap " << kCase.m_bSwap;

        NiMemStream kIn(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
        // The reader needs the same setting as the writer; otherwise the length 5 would be read as
        // 0x05000000.
        kIn.SetEndianSwap(kCase.m_bSwap);
        char* pcText = nullptr;
        std::uint32_t uiSize = 0;
        EXPECT_TRUE(NiD3DUtility::ReadString(kIn, pcText, uiSize));
        ASSERT_NE(pcText, nullptr);
        EXPECT_STREQ(pcText, "Water");
        // The size is that of the new buffer, one more than the stored length, because the reader
        // adds the terminator.
        EXPECT_EQ(uiSize, 6u);
        EXPECT_EQ(kIn.GetRemainingBytes(), 0u);
        // The text belongs to the caller, who frees it with delete[].
        delete[] pcText;
    }
}

TEST(NiD3DUtilityStream, NullAndEmptyTextsAreALengthOfZero) {
    // Both sources give the same four zero bytes, so a reader cannot tell a null text from an
    // empty one.
    for (const char* pcText : {static_cast<const char*>(nullptr), ""}) {
        NiMemStream kOut;
        EXPECT_TRUE(NiD3DUtility::WriteString(kOut, pcText));
        const std::vector<std::uint8_t> kBytes = WrittenBytes(kOut);
        EXPECT_EQ(kBytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));

        // Reading it gives no text, frees the one held and leaves the size alone.
        NiMemStream kIn(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
        char* pcRead = new char[4]{'o', 'l', 'd', '\0'};
        std::uint32_t uiSize = 4;
        EXPECT_TRUE(NiD3DUtility::ReadString(kIn, pcRead, uiSize));
        EXPECT_EQ(pcRead, nullptr);
        // The size still says 4 although the text is gone. After reading an empty text the pointer
        // therefore has to be checked, not the size; ReadData, by contrast, sets its size to 0.
        EXPECT_EQ(uiSize, 4u);
    }
}

TEST(NiD3DUtilityStream, ReadStringReplacesTheTextItHolds) {
    ByteBuilder kBytes;
    kBytes.SizedText("first").SizedText("second one");
    NiMemStream kIn(kBytes.Data(), static_cast<std::uint32_t>(kBytes.Size()));
    char* pcText = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(NiD3DUtility::ReadString(kIn, pcText, uiSize));
    EXPECT_STREQ(pcText, "first");
    // Passes in the text from the first read, which ReadString has to free before it stores the
    // second.
    ASSERT_TRUE(NiD3DUtility::ReadString(kIn, pcText, uiSize));
    EXPECT_STREQ(pcText, "second one");
    // Ten characters and the terminator.
    EXPECT_EQ(uiSize, 11u);
    delete[] pcText; // the sanitizer reports the first text if it leaked
}

TEST(NiD3DUtilityStream, BlockLayoutAndRoundTripOnBothByteOrders) {
    // Includes a zero and bytes above 0x7F, which would go wrong if the block were handled as
    // text.
    const std::uint8_t aucData[] = {0x01, 0x02, 0x03, 0xFE, 0xFF, 0x00};
    for (bool bSwap : {false, true}) {
        NiMemStream kOut;
        kOut.SetEndianSwap(bSwap);
        EXPECT_TRUE(NiD3DUtility::WriteData(kOut, aucData, sizeof(aucData)));
        // A null pointer is allowed together with size 0 and is written as a bare length of zero.
        EXPECT_TRUE(NiD3DUtility::WriteData(kOut, nullptr, 0));
        const std::vector<std::uint8_t> kBytes = WrittenBytes(kOut);
        // Six data bytes between two four-byte lengths make 14 bytes. The first of the five
        // closing zeros still belongs to the data; the other four are the length of the empty
        // block.
        const std::vector<std::uint8_t> kExpected =
            bSwap ? std::vector<std::uint8_t>{0, 0, 0, 6, 1, 2, 3, 0xFE, 0xFF, 0, 0, 0, 0, 0}
                  : std::vector<std::uint8_t>{6, 0, 0, 0, 1, 2, 3, 0xFE, 0xFF, 0, 0, 0, 0, 0};
        EXPECT_EQ(kBytes, kExpected) << "swap " << bSwap;

        NiMemStream kIn(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
        kIn.SetEndianSwap(bSwap);
        std::uint8_t* pucData = nullptr;
        std::uint32_t uiSize = 0;
        ASSERT_TRUE(NiD3DUtility::ReadData(kIn, pucData, uiSize));
        // Unlike with a text, nothing is added to the size: a block has no terminator.
        ASSERT_EQ(uiSize, sizeof(aucData));
        EXPECT_EQ(std::memcmp(pucData, aucData, sizeof(aucData)), 0);
        // The empty block frees the one held.
        ASSERT_TRUE(NiD3DUtility::ReadData(kIn, pucData, uiSize));
        EXPECT_EQ(pucData, nullptr);
        EXPECT_EQ(uiSize, 0u);
    }
}

TEST(NiD3DUtilityStream, ReadDataFreesTheBlockItReplaces) {
    ByteBuilder kBytes;
    // Two blocks of different sizes, so the second one's size and contents cannot be mistaken for
    // those of the first.
    kBytes.U32(2).U8(7).U8(8).U32(3).U8(9).U8(10).U8(11);
    NiMemStream kIn(kBytes.Data(), static_cast<std::uint32_t>(kBytes.Size()));
    std::uint8_t* pucData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(NiD3DUtility::ReadData(kIn, pucData, uiSize));
    ASSERT_TRUE(NiD3DUtility::ReadData(kIn, pucData, uiSize));
    ASSERT_EQ(uiSize, 3u);
    EXPECT_EQ(pucData[0], 9);
    EXPECT_EQ(pucData[2], 11);
    delete[] pucData; // the sanitizer reports the first block if it leaked
}

// A refused read leaves the text and its size as they were.
void ExpectStringRefused(NiBinaryStream& kStream, const char* pcCase) {
    // Allocated with new[], as a successful read would be entitled to free it. The value k must
    // survive, which means that the reader may not let go of the old text before the new one has
    // been read in full.
    char* pcText = new char[2]{'k', '\0'};
    std::uint32_t uiBufferSize = 2;
    EXPECT_FALSE(NiD3DUtility::ReadString(kStream, pcText, uiBufferSize)) << pcCase;
    ASSERT_NE(pcText, nullptr) << pcCase;
    EXPECT_STREQ(pcText, "k") << pcCase;
    EXPECT_EQ(uiBufferSize, 2u) << pcCase;
    delete[] pcText;
}

// A refused read leaves the block and its size as they were.
void ExpectDataRefused(NiBinaryStream& kStream, const char* pcCase) {
    // Holds one known byte, so both a freed block and an overwritten one would be noticed.
    std::uint8_t* pucData = new std::uint8_t[1]{42};
    std::uint32_t uiSize = 1;
    EXPECT_FALSE(NiD3DUtility::ReadData(kStream, pucData, uiSize)) << pcCase;
    ASSERT_NE(pucData, nullptr) << pcCase;
    EXPECT_EQ(pucData[0], 42) << pcCase;
    EXPECT_EQ(uiSize, 1u) << pcCase;
    delete[] pucData;
}

TEST(NiD3DUtilityStream, LengthsBeyondTheStreamAreRefused) {
    struct Case {
        const char* m_pcName;
        std::vector<std::uint8_t> m_kBytes;
        // Whether a stream that cannot tell what is left gets the case too: a huge length
        // there would be allocated before the read finds the end.
        bool m_bUntoldToo;
    };
    // The cases cover a length whose size plus terminator wraps to 0 in 32 bits (0xFFFFFFFF + 1),
    // a length of 2 GiB with nothing behind it, a length of 4 with three bytes left, a length cut
    // off after two of its four bytes, and an empty stream.
    const Case akCases[] = {
        {"all ones", Bytes(ByteBuilder().U32(0xFFFFFFFFu).Text("abc")), false},
        {"huge", Bytes(ByteBuilder().U32(0x80000000u)), false},
        {"one past the end", Bytes(ByteBuilder().U32(4).Text("abc")), true},
        {"no length", Bytes(ByteBuilder().U8(1).U8(0)), true},
        {"nothing", {}, true},
    };
    for (const Case& kCase : akCases) {
        const std::uint32_t uiSize = static_cast<std::uint32_t>(kCase.m_kBytes.size());
        {
            // Each read gets a stream of its own, since even a refused one may have moved the
            // position past the length.
            NiMemStream kText(kCase.m_kBytes.data(), uiSize);
            ExpectStringRefused(kText, kCase.m_pcName);
            NiMemStream kData(kCase.m_kBytes.data(), uiSize);
            ExpectDataRefused(kData, kCase.m_pcName);
        }
        if (kCase.m_bUntoldToo) {
            // With no count of what is left, the refusal has to come from the read falling short,
            // and the old text must still be kept.
            UntoldMemStream kText(kCase.m_kBytes.data(), uiSize);
            ExpectStringRefused(kText, kCase.m_pcName);
            UntoldMemStream kData(kCase.m_kBytes.data(), uiSize);
            ExpectDataRefused(kData, kCase.m_pcName);
        }
    }
}

// The other side of the limit: a length of 3 with exactly three bytes left is valid, so the check
// must refuse only lengths greater than what remains.
TEST(NiD3DUtilityStream, LengthThatFillsTheStreamExactlyIsRead) {
    ByteBuilder kBytes;
    kBytes.U32(3).Text("abc");
    NiMemStream kIn(kBytes.Data(), static_cast<std::uint32_t>(kBytes.Size()));
    char* pcText = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(NiD3DUtility::ReadString(kIn, pcText, uiSize));
    EXPECT_STREQ(pcText, "abc");
    delete[] pcText;
}

// Holds no expectation: the test passes if both calls return. The long argument is meant to exceed
// the buffer the message is formatted in.
TEST(NiD3DUtilityLog, LongTextsAreCutWithoutHarm) {
    const std::string kLong(5000, 'z');
    NiD3DUtility::Log("%s %d\n", kLong.c_str(), 7);
    NiD3DUtility::Log("plain");
}

// --- Mappings ---

TEST(NiD3DUtilityMappings, PredefinedNamesWithAnIndexSuffix) {
    struct Case {
        const char* m_pcName;
        bool m_bFound;
        std::uint32_t m_uiId;
        std::uint32_t m_uiExtra; // 99: left alone
    };
    // A single digit after the first underscore is split off as the index: LightPosWS_1 gives ID
    // 69 and index 1. World_12 and World_1_2 have more than one character there, so they are
    // looked up whole and not found. Glow_1 and _1 do have an index, but the name in front of it
    // is not in the table.
    const Case akCases[] = {
        {"Proj", true, 1, 99},
        {"PROJECTION", true, 1, 99},
        {"InvWorldViewProjectionTranspose", true, 24, 99},
        {"Invalid", true, 0, 99},
        {"LightPosWS_1", true, 69, 1},
        {"time_7", true, 82, 7},
        // The first underscore decides: these are looked up whole.
        {"sin_time", true, 83, 99},
        {"time_sin_cos_tan", true, 86, 99},
        {"World_12", false, 0, 99},
        {"World_1_2", false, 0, 99},
        {"sin_time_1", false, 0, 99},
        {"Glow_1", false, 0, 99},
        {"_1", false, 0, 99},
        {"", false, 0, 99},
    };
    for (const Case& kCase : akCases) {
        // Both start with values that no found case expects, so a failed lookup that writes to
        // either is noticed. Invalid is a real entry with ID 0, which is why success is read from
        // the return value and not from the ID.
        std::uint32_t uiId = 1234;
        std::uint32_t uiExtra = 99;
        EXPECT_EQ(NiD3DUtility::GetPredefinedMapping(kCase.m_pcName, uiId, uiExtra), kCase.m_bFound)
            << kCase.m_pcName;
        EXPECT_EQ(uiId, kCase.m_bFound ? kCase.m_uiId : 1234u) << kCase.m_pcName;
        EXPECT_EQ(uiExtra, kCase.m_uiExtra) << kCase.m_pcName;
    }
    std::uint32_t uiId = 0;
    std::uint32_t uiExtra = 0;
    EXPECT_FALSE(NiD3DUtility::GetPredefinedMapping(nullptr, uiId, uiExtra));
    // Names longer than the table's limit are not looked up.
    const std::string kLong = "World" + std::string(NiD3DUtility::MAX_MAPPING_NAME, ' ');
    EXPECT_FALSE(NiD3DUtility::GetPredefinedMapping(kLong.c_str(), uiId, uiExtra));
}

TEST(NiD3DUtilityMappings, ObjectSemanticsByObjectType) {
    // Per mapping, the object types 1 to 8 that take it.
    struct Case {
        std::uint32_t m_uiMapping;
        bool m_abValid[8];
    };
    // Short names for true and false keep the table below readable as a grid, one column for each
    // object type.
    constexpr bool L = true;
    constexpr bool x = false;
    // Each mapping falls into one of four groups: valid for types 1 to 4, for types 5 to 8, for
    // all eight, or for none. Mapping 8, for example, fits every type, while 16 fits only the last
    // four and 0 fits none.
    const Case akCases[] = {
        {1, {L, L, L, L, x, x, x, x}},  {5, {L, L, L, L, x, x, x, x}},
        {7, {L, L, L, L, x, x, x, x}},  {8, {L, L, L, L, L, L, L, L}},
        {9, {L, L, L, L, L, L, L, L}},  {10, {L, L, L, L, x, x, x, x}},
        {13, {L, L, L, L, L, L, L, L}}, {14, {L, L, L, L, x, x, x, x}},
        {15, {L, L, L, L, x, x, x, x}}, {16, {x, x, x, x, L, L, L, L}},
        {22, {x, x, x, x, L, L, L, L}}, {0, {x, x, x, x, x, x, x, x}},
        {23, {x, x, x, x, x, x, x, x}},
    };
    for (const Case& kCase : akCases) {
        for (std::uint32_t uiType = 1; uiType <= 8; uiType++) {
            EXPECT_EQ(NiD3DUtility::IsObjectSemanticValid(kCase.m_uiMapping, uiType),
                      kCase.m_abValid[uiType - 1])
                << kCase.m_uiMapping << " on " << uiType;
        }
        // Types 0 and 9 lie just outside the range and must be refused even for mappings such as 8
        // that accept all eight types.
        EXPECT_FALSE(NiD3DUtility::IsObjectSemanticValid(kCase.m_uiMapping, 0));
        EXPECT_FALSE(NiD3DUtility::IsObjectSemanticValid(kCase.m_uiMapping, 9));
    }
}

} // namespace
