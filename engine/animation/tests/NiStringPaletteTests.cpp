/*
 * Checks that NiStringPalette packs zero-terminated texts end to end in one buffer and hands out
 * byte offsets in place of pointers. Two lengths matter throughout: the used length, which bounds
 * what can be read, and the capacity, which grows when a text does not fit. Some tests fill a
 * palette through AddString and read it back directly. Others go through a stream, by a round trip
 * or from bytes laid out by hand with PaletteFile.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/animation/NiStringPalette.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using StringPaletteTest = AnimationTest;

// PaletteFile
//   A 20.0.0.4 file of one palette with the given buffer length, buffer bytes and used length.
SceneFile PaletteFile(std::uint32_t uiLength, const std::string& kBuffer, std::uint32_t uiUsed) {
    // The length field is not derived from the bytes, so a caller can make the two disagree to
    // build a broken file.
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiStringPalette"});
    kFile.BeginObject(0).Bytes().U32(uiLength).Bytes(kBuffer.data(), kBuffer.size()).U32(uiUsed);
    return kFile;
}

TEST_F(StringPaletteTest, EqualTextsAreStoredOnceAndFoundByOffset) {
    NiStringPalettePtr spPalette = new NiStringPalette(32);
    // An offset is the sum of the earlier texts with their terminators: "Bip01" takes 5 + 1 bytes,
    // so "Spine" starts at 6 and ends the used part at 12.
    EXPECT_EQ(spPalette->AddString("Bip01"), 0u);
    EXPECT_EQ(spPalette->AddString("Spine"), 6u);
    EXPECT_EQ(spPalette->GetUsed(), 12u);
    EXPECT_EQ(spPalette->AddString("Bip01"), 0u);
    EXPECT_EQ(spPalette->AddString("Spine"), 6u);
    EXPECT_EQ(spPalette->GetUsed(), 12u);
    // Case-sensitive: a different text.
    EXPECT_EQ(spPalette->AddString("spine"), 12u);

    std::uint32_t uiOffset = 99;
    EXPECT_TRUE(spPalette->FindString("Spine", uiOffset));
    EXPECT_EQ(uiOffset, 6u);
    // A stored text must match up to its terminator, so a prefix of "Spine" is not found.
    EXPECT_FALSE(spPalette->FindString("Spin", uiOffset));
    EXPECT_FALSE(spPalette->FindString(nullptr, uiOffset));
    EXPECT_STREQ(spPalette->GetString(6), "Spine");
    // Offset 8 is two bytes into "Spine", which starts at 6. GetString does not require the start
    // of a text.
    EXPECT_STREQ(spPalette->GetString(8), "ine");
}

TEST_F(StringPaletteTest, OffsetsAtOrPastTheUsedLengthReadAsNoString) {
    NiStringPalettePtr spPalette = new NiStringPalette(16);
    spPalette->AddString("ab");
    // "ab" uses bytes 0 to 2. Offset 2 is its terminator and reads as an empty text, while 3 is
    // the used length and gives null, as does 15, though it lies within the capacity of 16.
    EXPECT_STREQ(spPalette->GetString(2), "");
    EXPECT_EQ(spPalette->GetString(3), nullptr);
    EXPECT_EQ(spPalette->GetString(15), nullptr);
    EXPECT_EQ(spPalette->GetString(0xFFFFFFFF), nullptr);

    NiStringPalettePtr spEmpty = new NiStringPalette;
    std::uint32_t uiOffset = 0;
    EXPECT_FALSE(spEmpty->FindString("", uiOffset));
    EXPECT_EQ(spEmpty->GetString(0), nullptr);
}

TEST_F(StringPaletteTest, GrowthDoublesUntilTheTextFits) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiCapacity;
        std::vector<const char*> m_kTexts;
        std::uint32_t m_uiCapacityAfter;
        std::uint32_t m_uiUsedAfter;
    };
    // Each text needs its length plus one. "abc" and "defg" need 4 + 5 = 9, so 8 doubles to 16;
    // the 21 letters need 22, so 2 goes through 4, 8 and 16 to 32. Doubling zero would stay at
    // zero, hence the start from one: 1, 2, 4 for "abc".
    const Case akCases[] = {
        {"exact fit keeps the buffer", 8, {"abc", "def"}, 8, 8},
        {"one past doubles once", 8, {"abc", "defg"}, 16, 9},
        {"empty grows from one", 0, {"abc"}, 4, 4},
        {"empty text in empty palette", 0, {""}, 1, 1},
        {"long text doubles several times", 2, {"abcdefghijklmnopqrstu"}, 32, 22},
    };
    for (const Case& kCase : akCases) {
        NiStringPalettePtr spPalette = new NiStringPalette(kCase.m_uiCapacity);
        std::vector<std::uint32_t> kOffsets;
        for (const char* pcText : kCase.m_kTexts) {
            kOffsets.push_back(spPalette->AddString(pcText));
        }
        EXPECT_EQ(spPalette->GetCapacity(), kCase.m_uiCapacityAfter) << kCase.m_pcLabel;
        EXPECT_EQ(spPalette->GetUsed(), kCase.m_uiUsedAfter) << kCase.m_pcLabel;
        // Every text stays readable at its offset after the growth.
        for (std::size_t ui = 0; ui < kOffsets.size(); ui++) {
            EXPECT_STREQ(spPalette->GetString(kOffsets[ui]), kCase.m_kTexts[ui]) << kCase.m_pcLabel;
        }
    }
}

TEST_F(StringPaletteTest, RoundTripKeepsTheTextsWithoutSpareCapacity) {
    NiStringPalettePtr spPalette = new NiStringPalette(64);
    spPalette->AddString("Bip01 Head");
    // The empty text takes a byte of its own at 11, after the 11 bytes of "Bip01 Head", which puts
    // the next text at 12 and the used length at 34.
    spPalette->AddString("");
    spPalette->AddString("NiTransformController");
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spPalette);
    ASSERT_FALSE(kBytes.empty());

    NiRefPtr<NiObject> spLoaded = RoundTrip(spPalette);
    NiStringPalette* pkLoaded = NiDynamicCast<NiStringPalette>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetCapacity(), spPalette->GetUsed());
    EXPECT_EQ(pkLoaded->GetUsed(), spPalette->GetUsed());
    EXPECT_STREQ(pkLoaded->GetString(12), "NiTransformController");
    // The source has spare capacity, so it differs; a second trip is equal.
    EXPECT_FALSE(pkLoaded->IsEqual(spPalette));
    NiRefPtr<NiObject> spAgain = RoundTrip(pkLoaded);
    EXPECT_TRUE(pkLoaded->IsEqual(spAgain));
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);

    // A palette is shared, never copied.
    NiRefPtr<NiObject> spClone = spPalette->Clone();
    EXPECT_EQ(spClone, static_cast<NiObject*>(spPalette));

    ExpectEveryCutFails(kBytes);
    NiStringPalettePtr spEmpty = new NiStringPalette;
    ExpectEveryCutFails(SaveToBytes(spEmpty));
}

TEST_F(StringPaletteTest, LoadedBuffersAreCheckedAndTerminated) {
    {
        // No buffer: nothing to find.
        NiObjectStream kStream;
        ASSERT_TRUE(PaletteFile(0, "", 0).Load(kStream));
        NiStringPalette* pkPalette = NiDynamicCast<NiStringPalette>(kStream.GetObjectAt(0));
        ASSERT_NE(pkPalette, nullptr);
        EXPECT_EQ(pkPalette->GetCapacity(), 0u);
        std::uint32_t uiOffset = 0;
        EXPECT_FALSE(pkPalette->FindString("", uiOffset));
    }
    {
        // A buffer without its final zero gets one past the bytes read.
        NiObjectStream kStream;
        // The explicit size keeps the zero inside the string; without it the constructor would
        // stop after "ab".
        ASSERT_TRUE(PaletteFile(6, std::string("ab\0cde", 6), 6).Load(kStream));
        NiStringPalette* pkPalette = NiDynamicCast<NiStringPalette>(kStream.GetObjectAt(0));
        ASSERT_NE(pkPalette, nullptr);
        EXPECT_EQ(pkPalette->GetCapacity(), 7u);
        EXPECT_EQ(pkPalette->GetUsed(), 7u);
        EXPECT_STREQ(pkPalette->GetString(3), "cde");
        std::uint32_t uiOffset = 0;
        EXPECT_TRUE(pkPalette->FindString("cde", uiOffset));
        EXPECT_EQ(uiOffset, 3u);
        // The added zero counts as used, so "f" goes in at 7. Placed at 6 it would overwrite the
        // terminator and turn "cde" into "cdef".
        EXPECT_EQ(pkPalette->AddString("f"), 7u);
        EXPECT_STREQ(pkPalette->GetString(3), "cde");
    }
    {
        // A used length past the buffer fails the load.
        NiObjectStream kStream;
        EXPECT_FALSE(PaletteFile(4, std::string("ab\0\0", 4), 5).Load(kStream));
    }
    {
        // A buffer length past the file fails before anything is allocated.
        NiObjectStream kStream;
        // The used length of 2 is below the claimed length, so comparing those two cannot be what
        // refuses this file.
        EXPECT_FALSE(PaletteFile(0xFFFFFFF0, "ab", 2).Load(kStream));
    }
}

} // namespace
