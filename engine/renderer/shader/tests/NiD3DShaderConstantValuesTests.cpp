/*
 * Checks the two conversions that turn typed data into the 32-bit words of shader registers:
 * ConstantFromExtraData for extra-data objects and ConstantFromEntryData for the data an entry
 * carries itself. Both are driven by tables whose rows give a source, an entry type and the
 * expected words, where an empty list stands for a null result. Results are compared as raw words,
 * so integers and floats share the same code and a float must match to the bit. A result may sit
 * in storage that the next conversion reuses, so the table loops copy it out before converting
 * again.
 */
#include "engine/renderer/shader/NiD3DShaderConstantValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;
using Words = std::vector<std::uint32_t>;

// F
//   The bits of a float, so that integer and float results compare as words.
std::uint32_t F(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// FloatWords
//   The words of the given floats.
Words FloatWords(std::initializer_list<float> kFloats) {
    Words kWords;
    for (float f : kFloats) {
        kWords.push_back(F(f));
    }
    return kWords;
}

// ResultWords
//   The first uiCount words of a conversion's result; empty for null.
Words ResultWords(const void* pvResult, std::size_t uiCount) {
    if (!pvResult) {
        return {};
    }
    // The caller answers for uiCount: nothing here knows how long the result is, so asking for
    // more words than the conversion wrote would read past it.
    Words kWords(uiCount);
    std::memcpy(kWords.data(), pvResult, uiCount * sizeof(std::uint32_t));
    return kWords;
}

// The sixteen floats 1 to 16.
const float SIXTEEN[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The extra-data objects of the conversion table, one of each kind the conversion reads and
// some it must refuse.
enum ExtraKind {
    EXTRA_BOOL,     // true
    EXTRA_INTEGER,  // -2
    EXTRA_FLOAT,    // 0.5
    EXTRA_FLOATS2,  // (7, 8)
    EXTRA_FLOATS3,  // (1, 2, 3)
    EXTRA_FLOATS9,  // 1 to 9
    EXTRA_FLOATS16, // 1 to 16
    EXTRA_COLOR,    // (0.25, 0.5, 0.75, 1)
    EXTRA_PLAIN,    // a bare NiExtraData
    // Serves as the loop bound, so it has to stay last. A new kind also needs its own case in
    // MakeExtra; without one it falls to the default and is built as a plain object.
    EXTRA_KIND_COUNT
};

NiRefPtr<NiExtraData> MakeExtra(ExtraKind eKind) {
    switch (eKind) {
    case EXTRA_BOOL:
        return new NiBooleanExtraData(true);
    case EXTRA_INTEGER:
        return new NiIntegerExtraData(-2);
    case EXTRA_FLOAT:
        return new NiFloatExtraData(0.5f);
    case EXTRA_FLOATS2: {
        const float af[2] = {7, 8};
        return new NiFloatsExtraData(2, af);
    }
    case EXTRA_FLOATS3:
        return new NiFloatsExtraData(3, SIXTEEN);
    case EXTRA_FLOATS9:
        return new NiFloatsExtraData(9, SIXTEEN);
    case EXTRA_FLOATS16:
        return new NiFloatsExtraData(16, SIXTEEN);
    case EXTRA_COLOR:
        return new NiColorExtraData(0.25f, 0.5f, 0.75f, 1.0f);
    default:
        return new NiExtraData("plain");
    }
}

// One conversion that gives a value; every other pair of extra-data kind and entry type
// gives null.
struct ExtraCase {
    ExtraKind m_eKind;
    std::uint32_t m_uiType;
    Words m_kExpected;
};

// Nine floats laid out as three registers: each row of three gets a 0 as its fourth word, so the
// source's 4 stands at index 4, not 3.
const Words ROWS_OF_NINE = FloatWords({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0});

const std::vector<ExtraCase>& ExtraCases() {
    // Short sources are stretched to a whole register: one number repeats four times, two give x,
    // y, x, y, and three get a 1 as the fourth. Longer arrays serve the smaller types with their
    // first floats. The integer -2 appears as its two's complement bits, 0xFFFFFFFE. The table is
    // built on the first call, from a running test, when ROWS_OF_NINE is already initialized.
    static const std::vector<ExtraCase> s_kCases = {
        {EXTRA_BOOL, Entry::ATTRIB_TYPE_BOOL, {1}},
        {EXTRA_INTEGER,
         Entry::ATTRIB_TYPE_UNSIGNEDINT,
         {0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE}},
        {EXTRA_FLOAT, Entry::ATTRIB_TYPE_FLOAT, FloatWords({0.5f, 0.5f, 0.5f, 0.5f})},
        {EXTRA_FLOATS2, Entry::ATTRIB_TYPE_POINT2, FloatWords({7, 8, 7, 8})},
        {EXTRA_FLOATS3, Entry::ATTRIB_TYPE_POINT2, FloatWords({1, 2, 1, 2})},
        {EXTRA_FLOATS3, Entry::ATTRIB_TYPE_POINT3, FloatWords({1, 2, 3, 1})},
        {EXTRA_FLOATS9, Entry::ATTRIB_TYPE_POINT2, FloatWords({1, 2, 1, 2})},
        {EXTRA_FLOATS9, Entry::ATTRIB_TYPE_POINT3, FloatWords({1, 2, 3, 1})},
        {EXTRA_FLOATS9, Entry::ATTRIB_TYPE_POINT4, FloatWords({1, 2, 3, 4})},
        {EXTRA_FLOATS9, Entry::ATTRIB_TYPE_MATRIX3, ROWS_OF_NINE},
        {EXTRA_FLOATS16, Entry::ATTRIB_TYPE_POINT2, FloatWords({1, 2, 1, 2})},
        {EXTRA_FLOATS16, Entry::ATTRIB_TYPE_POINT3, FloatWords({1, 2, 3, 1})},
        {EXTRA_FLOATS16, Entry::ATTRIB_TYPE_POINT4, FloatWords({1, 2, 3, 4})},
        {EXTRA_FLOATS16, Entry::ATTRIB_TYPE_MATRIX3, ROWS_OF_NINE},
        {EXTRA_FLOATS16, Entry::ATTRIB_TYPE_MATRIX4,
         FloatWords({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
        {EXTRA_COLOR, Entry::ATTRIB_TYPE_COLOR, FloatWords({0.25f, 0.5f, 0.75f, 1.0f})},
    };
    return s_kCases;
}

// Every extra-data kind against every entry type 0 to 13 (and a type byte past the table):
// the listed pairs give their value, all others null.
TEST(ConstantFromExtraData, ConvertsEachExtraDataKindForEachEntryType) {
    // Nine kinds by fifteen types make 135 pairs. A pair that is missing from the table leaves
    // kExpected empty, which asks for null.
    for (int iKind = 0; iKind < EXTRA_KIND_COUNT; iKind++) {
        const ExtraKind eKind = static_cast<ExtraKind>(iKind);
        NiRefPtr<NiExtraData> spExtra = MakeExtra(eKind);
        for (std::uint32_t uiType = 0; uiType <= 14; uiType++) {
            Words kExpected;
            for (const ExtraCase& kCase : ExtraCases()) {
                if (kCase.m_eKind == eKind && kCase.m_uiType == uiType) {
                    kExpected = kCase.m_kExpected;
                }
            }
            Entry kEntry;
            kEntry.SetFlags(0x30000000 | uiType);
            const void* pvResult = ConstantFromExtraData(&kEntry, spExtra);
            const std::string kWhere =
                "extra kind " + std::to_string(iKind) + ", type " + std::to_string(uiType);
            // This check is needed beside the next one: for a refused pair the count is 0, and
            // ResultWords then gives an empty list even for a non-null pointer, so the comparison
            // alone would pass.
            ASSERT_EQ(pvResult == nullptr, kExpected.empty()) << kWhere;
            EXPECT_EQ(ResultWords(pvResult, kExpected.size()), kExpected) << kWhere;
        }
    }
}

TEST(ConstantFromExtraData, MatrixResultsHaveTheirShape) {
    Entry kEntry;
    NiRefPtr<NiFloatsExtraData> spFloats = new NiFloatsExtraData(16, SIXTEEN);

    // A 4x4 matrix is the extra data's own array, not a copy.
    kEntry.SetAttributeType(Entry::ATTRIB_TYPE_MATRIX4);
    // Since the pointer leads into spFloats, it is valid only as long as that object keeps its
    // array.
    EXPECT_EQ(ConstantFromExtraData(&kEntry, spFloats), spFloats->GetArray());

    // A 3x3 matrix reads the first nine floats row by row, wherever the array is longer.
    kEntry.SetAttributeType(Entry::ATTRIB_TYPE_MATRIX3);
    EXPECT_EQ(ResultWords(ConstantFromExtraData(&kEntry, spFloats), 12), ROWS_OF_NINE);

    EXPECT_EQ(ConstantFromExtraData(nullptr, spFloats), nullptr);
    EXPECT_EQ(ConstantFromExtraData(&kEntry, nullptr), nullptr);
}

TEST(ConstantFromExtraData, BooleanFalseIsZero) {
    Entry kEntry;
    kEntry.SetAttributeType(Entry::ATTRIB_TYPE_BOOL);
    NiRefPtr<NiBooleanExtraData> spBool = new NiBooleanExtraData(false);
    // A null result would give an empty list rather than one zero word, so this also shows that
    // false is a value and not a refusal.
    EXPECT_EQ(ResultWords(ConstantFromExtraData(&kEntry, spBool), 1), Words{0});
}

// The entry's own data: its bytes, element size and type, and the words it gives (none for
// null).
struct EntryCase {
    const char* m_pcName;
    std::uint32_t m_uiType;
    std::vector<std::uint8_t> m_kData;
    // The byte size divided by this gives the element count, which decides the result's form: 16
    // bytes are four values at size 4 but a single one at size 16.
    std::uint32_t m_uiStride;
    Words m_kExpected;
};

std::vector<std::uint8_t> Bytes(const Words& kWords) {
    std::vector<std::uint8_t> kBytes(kWords.size() * 4);
    std::memcpy(kBytes.data(), kWords.data(), kBytes.size());
    return kBytes;
}

std::vector<std::uint8_t> FloatBytes(std::size_t uiCount) {
    std::vector<std::uint8_t> kBytes(uiCount * 4);
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        const std::uint32_t uiWord = F(static_cast<float>(ui + 1));
        std::memcpy(kBytes.data() + ui * 4, &uiWord, 4);
    }
    return kBytes;
}

Words FirstFloats(std::size_t uiCount, std::size_t uiZeros) {
    Words kWords;
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        kWords.push_back(F(static_cast<float>(ui + 1)));
    }
    // A zero word is also the bit pattern of 0.0f, so the padding fits float results:
    // FirstFloats(8, 8) is 1 to 8 and then eight zeros.
    kWords.insert(kWords.end(), uiZeros, 0u);
    return kWords;
}

const std::vector<EntryCase>& EntryCases() {
    using E = Entry;
    // One to four elements fill one register as in the extra-data table; eight, nine, twelve and
    // sixteen give sixteen words, with zeros for what the data lacks. A bool takes the first byte
    // as it stands, 0xAB, without turning it into 1. With 4 bytes at element size 8 the division
    // leaves 0 elements, hence null. Four one-byte elements have a valid count, yet reading them
    // as four 32-bit values would need 16 bytes where there are 4.
    static const std::vector<EntryCase> s_kCases = {
        {"bool byte", E::ATTRIB_TYPE_BOOL, {0x01}, 1, {1}},
        {"bool in a word", E::ATTRIB_TYPE_BOOL, {0xAB, 0xCD, 0, 0}, 4, {0xAB}},
        {"one uint", E::ATTRIB_TYPE_UNSIGNEDINT, Bytes({7}), 4, {7, 7, 7, 7}},
        {"one float", E::ATTRIB_TYPE_FLOAT, Bytes({F(0.5f)}), 4,
         FloatWords({0.5f, 0.5f, 0.5f, 0.5f})},
        {"one element of sixteen bytes", E::ATTRIB_TYPE_POINT4, FloatBytes(4), 16,
         FloatWords({1, 1, 1, 1})},
        {"two uints", E::ATTRIB_TYPE_UNSIGNEDINT, Bytes({3, 4}), 4, {3, 4, 3, 4}},
        {"two floats", E::ATTRIB_TYPE_POINT2, FloatBytes(2), 4, FloatWords({1, 2, 1, 2})},
        {"three uints", E::ATTRIB_TYPE_UNSIGNEDINT, Bytes({5, 6, 7}), 4, {5, 6, 7, 1}},
        {"three floats", E::ATTRIB_TYPE_POINT3, FloatBytes(3), 4, FloatWords({1, 2, 3, 1})},
        {"four uints", E::ATTRIB_TYPE_UNSIGNEDINT, Bytes({5, 6, 7, 8}), 4, {5, 6, 7, 8}},
        {"four floats", E::ATTRIB_TYPE_COLOR, FloatBytes(4), 4, FloatWords({1, 2, 3, 4})},
        {"eight floats", E::ATTRIB_TYPE_MATRIX4, FloatBytes(8), 4, FirstFloats(8, 8)},
        {"3x3 identity", E::ATTRIB_TYPE_MATRIX3, Bytes(FloatWords({1, 0, 0, 0, 1, 0, 0, 0, 1})), 4,
         FloatWords({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0})},
        {"nine floats", E::ATTRIB_TYPE_MATRIX3, FloatBytes(9), 4,
         FloatWords({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0})},
        {"twelve floats", E::ATTRIB_TYPE_MATRIX3, FloatBytes(12), 4, FirstFloats(12, 4)},
        {"sixteen floats", E::ATTRIB_TYPE_MATRIX4, FloatBytes(16), 4, FirstFloats(16, 0)},
        {"three-row matrix in one element", E::ATTRIB_TYPE_MATRIX3, FloatBytes(12), 48,
         FloatWords({1, 1, 1, 1})},
        // Counts without a register form.
        {"five floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(5), 4, {}},
        {"six floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(6), 4, {}},
        {"seven floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(7), 4, {}},
        {"ten floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(10), 4, {}},
        {"eleven floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(11), 4, {}},
        {"thirteen floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(13), 4, {}},
        {"fifteen floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(15), 4, {}},
        {"seventeen floats", E::ATTRIB_TYPE_FLOAT, FloatBytes(17), 4, {}},
        {"less than one element", E::ATTRIB_TYPE_FLOAT, FloatBytes(1), 8, {}},
        {"element size 0", E::ATTRIB_TYPE_MATRIX4, FloatBytes(16), 0, {}},
        {"no data", E::ATTRIB_TYPE_FLOAT, {}, 4, {}},
        // Elements too small for the 32-bit values the count reads.
        {"four one-byte floats", E::ATTRIB_TYPE_POINT4, {1, 2, 3, 4}, 1, {}},
        {"two bool bytes", E::ATTRIB_TYPE_BOOL, {1, 0}, 1, {}},
        {"one two-byte float", E::ATTRIB_TYPE_FLOAT, {1, 2}, 2, {}},
    };
    return s_kCases;
}

TEST(ConstantFromEntryData, ConvertsEachElementCount) {
    for (const EntryCase& kCase : EntryCases()) {
        Entry kEntry;
        kEntry.SetFlags(0x10000000 | kCase.m_uiType);
        // A copy of exactly the case's bytes, so that the sanitizer sees any read past them.
        std::vector<std::uint8_t> kData = kCase.m_kData;
        // An empty case passes null outright, because data() of an empty vector may or may not be
        // null.
        kEntry.SetData(static_cast<std::uint32_t>(kData.size()), kCase.m_uiStride,
                       kData.empty() ? nullptr : kData.data(), true);

        const void* pvResult = ConstantFromEntryData(&kEntry);
        // As with the extra data, the null check has to stand apart, since a count of 0 makes the
        // word comparison pass for any pointer.
        ASSERT_EQ(pvResult == nullptr, kCase.m_kExpected.empty()) << kCase.m_pcName;
        EXPECT_EQ(ResultWords(pvResult, kCase.m_kExpected.size()), kCase.m_kExpected)
            << kCase.m_pcName;
    }
}

TEST(ConstantFromEntryData, ElementSizeZeroAnswersNull) {
    float afData[4] = {1, 2, 3, 4};
    Entry kEntry;
    kEntry.SetAttributeType(Entry::ATTRIB_TYPE_POINT4);
    // The 16 bytes are valid data; the element size 0 alone has to lead to null, as it cannot
    // serve as a divisor.
    kEntry.SetData(sizeof(afData), 0, afData, false);
    EXPECT_EQ(ConstantFromEntryData(&kEntry), nullptr);
    EXPECT_EQ(ConstantFromEntryData(nullptr), nullptr);
}

// The results are scratch storage: the next conversion overwrites them.
TEST(ConstantFromEntryData, TheNextConversionOverwritesTheResult) {
    float afFirst[4] = {1, 2, 3, 4};
    float afSecond[4] = {5, 6, 7, 8};
    Entry kFirst;
    Entry kSecond;
    kFirst.SetData(16, 4, afFirst, false);
    kSecond.SetData(16, 4, afSecond, false);
    const void* pvFirst = ConstantFromEntryData(&kFirst);
    const void* pvSecond = ConstantFromEntryData(&kSecond);
    // Both calls return the same address, so after the second one pvFirst reads 5 to 8 and the
    // first values are gone. Code that needs two results at once has to copy the first before
    // converting again.
    EXPECT_EQ(pvFirst, pvSecond);
    EXPECT_EQ(ResultWords(pvFirst, 4), FloatWords({5, 6, 7, 8}));
}

} // namespace
