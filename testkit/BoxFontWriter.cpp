/*
 * Builds a TrueType font in memory whose glyphs are plain rectangles, and writes it into a
 * temporary folder. MakeBoxFont checks the description, scales its pixel sizes to font units, has
 * one function build the bytes of each table, then joins them behind a directory and patches in
 * the file's checksum. A glyph's index in the shared vector is its glyph id, so the metrics, the
 * character map and the outlines must all walk that vector in the same order. A description that
 * fails the check gives an empty string, and nothing is written.
 */
#include "testkit/BoxFontWriter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "testkit/TempFolder.h"

namespace {

// Font units per pixel: the em is P * 64 units, so every pixel edge is a whole 26.6 value.
constexpr int kUnitsPerPixel = 64;

// TrueType's fields are big-endian; one table is built at a time.
class BigEndian {
public:
    // Keeps the lowest byte only, which lets U16 pass its whole value for the second byte: 0x1234
    // is written as 0x12, 0x34.
    BigEndian& U8(unsigned uiValue) {
        m_kBytes.push_back(static_cast<char>(uiValue & 0xFF));
        return *this;
    }
    BigEndian& U16(unsigned uiValue) { return U8(uiValue >> 8).U8(uiValue); }
    // Negative values go out in two's complement: -64 becomes 0xFFC0.
    BigEndian& I16(int iValue) { return U16(static_cast<unsigned>(iValue) & 0xFFFF); }
    BigEndian& U32(std::uint32_t uiValue) { return U16(uiValue >> 16).U16(uiValue & 0xFFFF); }
    BigEndian& Zeros(std::size_t uiCount) {
        m_kBytes.append(uiCount, '\0');
        return *this;
    }
    BigEndian& Text(std::string_view kText) {
        m_kBytes.append(kText);
        return *this;
    }
    const std::string& Bytes() const { return m_kBytes; }
    std::size_t Size() const { return m_kBytes.size(); }

private:
    std::string m_kBytes;
};

// The tag must have four characters, as the table directory copies exactly four.
struct Table {
    const char* Tag;
    std::string Bytes;
};

// Adds the bytes as big-endian words, wrapping at 32 bits, and counts missing bytes at the end as
// zero. So 01 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304, the same as with its
// padding.
std::uint32_t CheckSum(const std::string& kBytes) {
    std::uint32_t uiSum = 0;
    for (std::size_t i = 0; i < kBytes.size(); i += 4) {
        std::uint32_t uiWord = 0;
        for (std::size_t j = 0; j < 4; j++) {
            const std::uint8_t uiByte =
                i + j < kBytes.size() ? static_cast<std::uint8_t>(kBytes[i + j]) : 0;
            uiWord = (uiWord << 8) | uiByte;
        }
        uiSum += uiWord;
    }
    return uiSum;
}

// The largest power of two not above n, and its exponent (the binary-search fields).
void SearchFields(unsigned uiCount, unsigned uiUnit, BigEndian& kOut) {
    unsigned uiPower = 1;
    unsigned uiExponent = 0;
    while (uiPower * 2 <= uiCount) {
        uiPower *= 2;
        uiExponent++;
    }
    kOut.U16(uiPower * uiUnit).U16(uiExponent).U16((uiCount - uiPower) * uiUnit);
}

// The limits keep every scaled size within a signed 16-bit field: 255 * 64 = 16320. Code point
// 0xFFFF is refused because the character map needs it for its closing segment.
bool IsValid(const BoxFontDesc& kDesc) {
    if (kDesc.PixelSize < 1 || kDesc.PixelSize > 255 || kDesc.Family.empty() ||
        kDesc.Family.size() > 31) {
        return false;
    }
    // Printable ASCII only, so Name can widen each byte to one 16-bit character.
    for (const char c : kDesc.Family) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            return false;
        }
    }
    for (const auto& kEntry : kDesc.Glyphs) {
        const BoxGlyph& kGlyph = kEntry.second;
        if (kEntry.first > 0xFFFE || kGlyph.Advance < 0 || kGlyph.Advance > 255 ||
            kGlyph.Width < 0 || kGlyph.Width > 255 || kGlyph.Height < 0 ||
            kGlyph.Height > kDesc.PixelSize) {
            return false;
        }
    }
    return true;
}

// A glyph in design units; the glyph ids follow the code points' order after glyph 0.
struct Glyph {
    std::uint32_t Code = 0;
    int Advance = 0;
    int Width = 0;
    int Height = 0;
    // A glyph such as the space has an advance but no box, and gets no outline data.
    bool HasBox() const { return Width > 0 && Height > 0; }
};

std::string Head(int iUnitsPerEm, int iMaxWidth, int iMaxHeight) {
    BigEndian k;
    // The third value, at byte 8, is the checksum adjustment. It must be 0 here, because
    // MakeBoxFont sums the file first and fills it in afterwards.
    k.U32(0x00010000).U32(0x00010000).U32(0).U32(0x5F0F3CF5);
    // Baseline at y 0, left side bearing at x 0, whole-pixel sizes.
    k.U16(0x000B).U16(static_cast<unsigned>(iUnitsPerEm));
    k.Zeros(16); // created, modified
    k.I16(0).I16(0).I16(iMaxWidth).I16(iMaxHeight);
    k.U16(0).U16(8).I16(2).I16(1).I16(0); // macStyle, lowest size, direction, long loca
    return k.Bytes();
}

std::string Hhea(int iAscent, int iMaxAdvance, int iMaxWidth, unsigned uiMetrics) {
    BigEndian k;
    k.U32(0x00010000).I16(iAscent).I16(0).I16(0);
    k.U16(static_cast<unsigned>(iMaxAdvance)).I16(0).I16(0).I16(iMaxWidth);
    // The last field says how many full advance entries hmtx holds; it is the glyph count, as Hmtx
    // writes one for every glyph.
    k.I16(1).I16(0).I16(0).Zeros(8).I16(0).U16(uiMetrics);
    return k.Bytes();
}

std::string Maxp(unsigned uiGlyphs) {
    BigEndian k;
    // The 4 and the 1 after the glyph count are the most points and contours a glyph has: one box.
    k.U32(0x00010000).U16(uiGlyphs).U16(4).U16(1).U16(0).U16(0).U16(2);
    k.Zeros(16); // twilight points to component depth
    return k.Bytes();
}

std::string Os2(int iAscent, int iAverage, unsigned uiFirst, unsigned uiLast) {
    BigEndian k;
    k.U16(4).I16(iAverage).U16(400).U16(5).U16(0);
    k.Zeros(16);                                     // sub- and superscript sizes and offsets
    k.I16(0).I16(0).I16(0);                          // strike-out size and position, family class
    k.Zeros(10);                                     // panose
    k.U32(0x00000001).U32(0x01000000).U32(0).U32(0); // Latin, Hangul syllables
    k.Text("ZRVK").U16(0x0040).U16(uiFirst).U16(uiLast);
    // The ascent takes the whole em while descent and line gap stay 0, so a line is exactly
    // PixelSize pixels high.
    k.I16(iAscent).I16(0).I16(0).U16(static_cast<unsigned>(iAscent)).U16(0);
    k.U32(0x00080001).U32(0); // code pages 1252 and 949
    k.I16(0).I16(0).U16(0).U16(0x20).U16(1);
    return k.Bytes();
}

std::string Hmtx(const std::vector<Glyph>& kGlyphs) {
    BigEndian k;
    for (const Glyph& kGlyph : kGlyphs) {
        k.U16(static_cast<unsigned>(kGlyph.Advance)).I16(0);
    }
    return k.Bytes();
}

// Format 4: one segment for each run of consecutive code points, then the closing segment.
std::string Cmap(const std::vector<Glyph>& kGlyphs) {
    struct Segment {
        unsigned Start;
        unsigned End;
        unsigned FirstGlyph;
    };
    std::vector<Segment> kSegments;
    // Starts at 1 because glyph 0 stands for missing characters and has no code. Runs are found
    // only if the codes ascend.
    for (std::size_t i = 1; i < kGlyphs.size(); i++) {
        const unsigned uiCode = kGlyphs[i].Code;
        if (!kSegments.empty() && kSegments.back().End + 1 == uiCode) {
            kSegments.back().End = uiCode;
        } else {
            kSegments.push_back({uiCode, uiCode, static_cast<unsigned>(i)});
        }
    }
    kSegments.push_back({0xFFFF, 0xFFFF, 0});
    const unsigned uiCount = static_cast<unsigned>(kSegments.size());
    BigEndian kSub;
    // The length is 16 fixed bytes and four 2-byte values per segment. The default font has the
    // run 0x20 to 0x7E, five single syllables and the closing segment: 7 segments, so 16 + 56 = 72
    // bytes.
    kSub.U16(4).U16(16 + uiCount * 8).U16(0).U16(uiCount * 2);
    SearchFields(uiCount, 2, kSub);
    for (const Segment& kSegment : kSegments) {
        kSub.U16(kSegment.End);
    }
    kSub.U16(0);
    for (const Segment& kSegment : kSegments) {
        kSub.U16(kSegment.Start);
    }
    // The delta is added to a code modulo 65536 to give its glyph. A run starting at 0x20 with
    // glyph 1 gets 0xFFE1, and 0x20 + 0xFFE1 wraps to 1.
    for (const Segment& kSegment : kSegments) {
        // The closing segment maps 0xFFFF to glyph 0: a delta of 1 wraps it round.
        const unsigned uiDelta =
            kSegment.FirstGlyph == 0 ? 1 : (kSegment.FirstGlyph - kSegment.Start) & 0xFFFF;
        kSub.U16(uiDelta);
    }
    for (std::size_t i = 0; i < kSegments.size(); i++) {
        // A range offset of 0 means that the delta alone gives the glyph, so no glyph array
        // follows.
        kSub.U16(0);
    }
    // Both Unicode encodings name the one subtable.
    BigEndian k;
    k.U16(0).U16(2);
    // The subtable starts at byte 20, after the 4-byte header and two 8-byte records.
    k.U16(0).U16(3).U32(20);
    k.U16(3).U16(1).U32(20);
    k.Text(kSub.Bytes());
    return k.Bytes();
}

// The boxes as one clockwise contour each; loca gets the long offsets.
void GlyfLoca(const std::vector<Glyph>& kGlyphs, std::string& kGlyf, std::string& kLoca) {
    BigEndian kData;
    BigEndian kOffsets;
    for (const Glyph& kGlyph : kGlyphs) {
        // Written for glyphs without a box too: two equal offsets in a row mean no outline. A box
        // takes 34 bytes, so empty, box, empty, box gives 0, 0, 34, 34 and the closing 68.
        kOffsets.U32(static_cast<std::uint32_t>(kData.Size()));
        if (!kGlyph.HasBox()) {
            continue;
        }
        kData.I16(1).I16(0).I16(0).I16(kGlyph.Width).I16(kGlyph.Height);
        kData.U16(3).U16(0); // last point, no instructions
        // Flag 1 marks a point on the curve whose deltas are both stored as 16-bit values.
        kData.U8(1).U8(1).U8(1).U8(1);
        // Points (0, 0), (0, h), (w, h), (w, 0) as x deltas then y deltas.
        kData.I16(0).I16(0).I16(kGlyph.Width).I16(0);
        kData.I16(0).I16(kGlyph.Height).I16(0).I16(-kGlyph.Height);
    }
    kOffsets.U32(static_cast<std::uint32_t>(kData.Size()));
    kGlyf = kData.Bytes();
    kLoca = kOffsets.Bytes();
}

std::string Name(const std::string& kFamily) {
    const std::string kPostScript = [&kFamily] {
        std::string kOut;
        for (const char c : kFamily) {
            // A PostScript name may not contain spaces, so "Box Sans" becomes "BoxSans".
            if (c != ' ') {
                kOut += c;
            }
        }
        return kOut;
    }();
    const std::string kStrings[] = {kFamily, "Regular", kFamily, kPostScript};
    const unsigned kIds[] = {1, 2, 4, 6};
    BigEndian kText;
    BigEndian k;
    // The text starts after the 6-byte header and four 12-byte records, at byte 54. The offsets in
    // the records count from there, and the lengths are in bytes, two per character.
    k.U16(0).U16(4).U16(6 + 4 * 12);
    for (std::size_t i = 0; i < 4; i++) {
        const unsigned uiOffset = static_cast<unsigned>(kText.Size());
        for (const char c : kStrings[i]) {
            kText.U16(static_cast<unsigned char>(c));
        }
        k.U16(3).U16(1).U16(0x409).U16(kIds[i]);
        k.U16(static_cast<unsigned>(kStrings[i].size() * 2)).U16(uiOffset);
    }
    k.Text(kText.Bytes());
    return k.Bytes();
}

std::string Post() {
    BigEndian k;
    k.U32(0x00030000).U32(0).I16(0).I16(0).U32(0).Zeros(16);
    return k.Bytes();
}

} // namespace

BoxFontDesc DefaultBoxFont() {
    BoxFontDesc kDesc;
    kDesc.Family = kDefaultBoxFamily;
    kDesc.PixelSize = kDefaultBoxPixelSize;
    kDesc.Glyphs[0x20] = BoxGlyph{4, 0, 0};
    for (std::uint32_t c = 0x21; c <= 0x7E; c++) {
        kDesc.Glyphs[c] = BoxGlyph{8, 6, 10};
    }
    // Has to come after the loop, which gives 'W' the common size first.
    kDesc.Glyphs['W'] = BoxGlyph{12, 10, 10};
    for (const std::uint32_t c : {0xAC00u, 0xAE00u, 0xB098u, 0xB2E4u, 0xD55Cu}) {
        kDesc.Glyphs[c] = BoxGlyph{16, 14, 14};
    }
    return kDesc;
}

std::string MakeBoxFont(const BoxFontDesc& kDesc) {
    if (!IsValid(kDesc)) {
        return std::string();
    }
    const int iPixel = kDesc.PixelSize;
    const int iUnitsPerEm = iPixel * kUnitsPerPixel;
    std::vector<Glyph> kGlyphs;
    // Halving before scaling keeps the advance a whole number of pixels: a pixel size of 15 gives
    // 7 * 64 = 448 units.
    kGlyphs.push_back(Glyph{0, iPixel / 2 * kUnitsPerPixel, 0, 0});
    int iMaxAdvance = kGlyphs[0].Advance;
    int iMaxWidth = 0;
    int iMaxHeight = 0;
    // Summed in pixels, not units, so that the average can be rounded to a whole pixel: advances
    // of 4, 8 and 8 give (20 + 1) / 3 = 7, or 448 units.
    long lAdvanceSum = 0;
    long lAdvanceCount = 0;
    for (const auto& kEntry : kDesc.Glyphs) {
        Glyph kGlyph;
        kGlyph.Code = kEntry.first;
        kGlyph.Advance = kEntry.second.Advance * kUnitsPerPixel;
        kGlyph.Width = kEntry.second.Width * kUnitsPerPixel;
        kGlyph.Height = kEntry.second.Height * kUnitsPerPixel;
        // A box with only one side is dropped entirely, so it cannot raise the maximum width or
        // height.
        if (!kGlyph.HasBox()) {
            kGlyph.Width = 0;
            kGlyph.Height = 0;
        }
        kGlyphs.push_back(kGlyph);
        iMaxAdvance = std::max(iMaxAdvance, kGlyph.Advance);
        iMaxWidth = std::max(iMaxWidth, kGlyph.Width);
        iMaxHeight = std::max(iMaxHeight, kGlyph.Height);
        if (kGlyph.Advance > 0) {
            lAdvanceSum += kEntry.second.Advance;
            lAdvanceCount++;
        }
    }
    // The average width in whole pixels, so that GDI's average character width is exact.
    const int iAverage =
        lAdvanceCount > 0
            ? static_cast<int>((lAdvanceSum + lAdvanceCount / 2) / lAdvanceCount) * kUnitsPerPixel
            : iPixel / 2 * kUnitsPerPixel;
    const unsigned uiFirst = kDesc.Glyphs.empty() ? 0x20 : kDesc.Glyphs.begin()->first;
    const unsigned uiLast = kDesc.Glyphs.empty() ? 0x20 : kDesc.Glyphs.rbegin()->first;
    const unsigned uiCount = static_cast<unsigned>(kGlyphs.size());

    std::string kGlyf;
    std::string kLoca;
    GlyfLoca(kGlyphs, kGlyf, kLoca);
    // In tag order, as the table directory wants them.
    std::vector<Table> kTables = {
        {"OS/2", Os2(iUnitsPerEm, iAverage, uiFirst, uiLast)},
        {"cmap", Cmap(kGlyphs)},
        {"glyf", kGlyf},
        {"head", Head(iUnitsPerEm, iMaxWidth, iMaxHeight)},
        {"hhea", Hhea(iUnitsPerEm, iMaxAdvance, iMaxWidth, uiCount)},
        {"hmtx", Hmtx(kGlyphs)},
        {"loca", kLoca},
        {"maxp", Maxp(uiCount)},
        {"name", Name(kDesc.Family)},
        {"post", Post()},
    };
    const unsigned uiTables = static_cast<unsigned>(kTables.size());
    BigEndian kFile;
    kFile.U32(0x00010000).U16(uiTables);
    SearchFields(uiTables, 16, kFile);
    // The first table follows the 12-byte header and ten 16-byte directory entries, at byte 172.
    std::size_t uiOffset = 12 + 16 * kTables.size();
    std::size_t uiHeadOffset = 0;
    for (const Table& kTable : kTables) {
        kFile.Text(std::string_view(kTable.Tag, 4)).U32(CheckSum(kTable.Bytes));
        kFile.U32(static_cast<std::uint32_t>(uiOffset));
        kFile.U32(static_cast<std::uint32_t>(kTable.Bytes.size()));
        if (std::string_view(kTable.Tag) == "head") {
            uiHeadOffset = uiOffset;
        }
        // Tables start on 4-byte boundaries: 34 bytes move the offset on by 36. The padding
        // written below must round the same way, or the directory would point to the wrong places.
        uiOffset += (kTable.Bytes.size() + 3) & ~std::size_t{3};
    }
    for (const Table& kTable : kTables) {
        // The outer remainder keeps a table that already ends on a boundary from getting four
        // extra bytes.
        kFile.Text(kTable.Bytes).Zeros((4 - kTable.Bytes.size() % 4) % 4);
    }
    // The head table's adjustment makes the whole file sum to the magic value.
    std::string kBytes = kFile.Bytes();
    const std::uint32_t uiAdjust = 0xB1B0AFBAu - CheckSum(kBytes);
    for (std::size_t i = 0; i < 4; i++) {
        // Stored big-endian at byte 8 of the head table, the field that Head left at 0. The
        // directory's checksum for head stays the one taken with that 0.
        kBytes[uiHeadOffset + 8 + i] = static_cast<char>((uiAdjust >> (24 - 8 * i)) & 0xFF);
    }
    return kBytes;
}

bool WriteBoxFont(const TempFolder& kFolder, std::string_view relative, const BoxFontDesc& kDesc) {
    const std::string kBytes = MakeBoxFont(kDesc);
    return !kBytes.empty() && kFolder.WriteFile(relative, kBytes);
}

bool WriteDefaultBoxFont(const TempFolder& kFolder, std::string_view relative) {
    return WriteBoxFont(kFolder, relative, DefaultBoxFont());
}
