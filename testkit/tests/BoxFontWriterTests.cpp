#include "testkit/BoxFontWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testkit/TempFolder.h"

namespace {

std::uint32_t Big32(const std::string& kBytes, std::size_t uiAt) {
    std::uint32_t uiValue = 0;
    for (std::size_t i = 0; i < 4; i++) {
        uiValue = (uiValue << 8) | static_cast<std::uint8_t>(kBytes.at(uiAt + i));
    }
    return uiValue;
}

unsigned Big16(const std::string& kBytes, std::size_t uiAt) {
    return (static_cast<unsigned>(static_cast<std::uint8_t>(kBytes.at(uiAt))) << 8) |
           static_cast<std::uint8_t>(kBytes.at(uiAt + 1));
}

} // namespace

TEST(BoxFontWriterTest, WritesAWholeTrueTypeFile) {
    const std::string kBytes = MakeBoxFont(DefaultBoxFont());
    ASSERT_GE(kBytes.size(), 12u);
    ASSERT_EQ(kBytes.size() % 4, 0u);
    EXPECT_EQ(Big32(kBytes, 0), 0x00010000u);
    const unsigned uiTables = Big16(kBytes, 4);
    ASSERT_EQ(uiTables, 10u);
    // The tables in tag order, inside the file, each with its checksum; the whole file sums to
    // TrueType's magic value.
    std::string kPrevious;
    std::string kTags;
    for (unsigned i = 0; i < uiTables; i++) {
        const std::size_t uiRecord = 12 + 16 * i;
        const std::string kTag = kBytes.substr(uiRecord, 4);
        EXPECT_LT(kPrevious, kTag);
        kPrevious = kTag;
        kTags += kTag + " ";
        const std::uint32_t uiOffset = Big32(kBytes, uiRecord + 8);
        const std::uint32_t uiLength = Big32(kBytes, uiRecord + 12);
        ASSERT_LE(std::uint64_t{uiOffset} + uiLength, kBytes.size()) << kTag;
        EXPECT_EQ(uiOffset % 4, 0u) << kTag;
        if (kTag == "head") {
            EXPECT_EQ(Big16(kBytes, uiOffset + 18), 16u * 64u); // units per em
            EXPECT_EQ(Big32(kBytes, uiOffset + 12), 0x5F0F3CF5u);
        }
    }
    EXPECT_EQ(kTags, "OS/2 cmap glyf head hhea hmtx loca maxp name post ");
    std::uint32_t uiSum = 0;
    for (std::size_t i = 0; i < kBytes.size(); i += 4) {
        uiSum += Big32(kBytes, i);
    }
    EXPECT_EQ(uiSum, 0xB1B0AFBAu);

    TempFolder kFolder;
    ASSERT_TRUE(WriteDefaultBoxFont(kFolder, "fonts/box.ttf"));
    std::string kWritten;
    ASSERT_TRUE(kFolder.ReadFile("fonts/box.ttf", kWritten));
    EXPECT_EQ(kWritten, kBytes);
}

TEST(BoxFontWriterTest, RefusesValuesOutOfRange) {
    struct Case {
        const char* Name;
        void (*Change)(BoxFontDesc&);
    };
    const Case kCases[] = {
        {"pixel size 0", [](BoxFontDesc& k) { k.PixelSize = 0; }},
        {"pixel size 256", [](BoxFontDesc& k) { k.PixelSize = 256; }},
        {"box taller than the em", [](BoxFontDesc& k) { k.Glyphs['A'].Height = 17; }},
        {"advance 256", [](BoxFontDesc& k) { k.Glyphs['A'].Advance = 256; }},
        {"negative width", [](BoxFontDesc& k) { k.Glyphs['A'].Width = -1; }},
        {"beyond the BMP",
         [](BoxFontDesc& k) {
             k.Glyphs[0x10000] = BoxGlyph{8, 8, 8};
         }},
        {"no family", [](BoxFontDesc& k) { k.Family.clear(); }},
        {"non-ASCII family", [](BoxFontDesc& k) { k.Family = "\xC7\xD1"; }},
        {"long family", [](BoxFontDesc& k) { k.Family = std::string(32, 'x'); }},
    };
    for (const Case& kCase : kCases) {
        BoxFontDesc kDesc = DefaultBoxFont();
        kCase.Change(kDesc);
        EXPECT_TRUE(MakeBoxFont(kDesc).empty()) << kCase.Name;
    }
    // The edges themselves are taken; so is a font of blanks only.
    BoxFontDesc kEdges;
    kEdges.Family = "Edges";
    kEdges.PixelSize = 255;
    kEdges.Glyphs[0xFFFE] = BoxGlyph{255, 255, 255};
    EXPECT_FALSE(MakeBoxFont(kEdges).empty());
    BoxFontDesc kBlanks;
    kBlanks.Family = "Blanks";
    kBlanks.Glyphs[0x20] = BoxGlyph{4, 0, 0};
    EXPECT_FALSE(MakeBoxFont(kBlanks).empty());
}
