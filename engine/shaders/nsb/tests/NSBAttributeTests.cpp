// Attribute descriptions and tables: the value and range records per type, the table's adds
// with their range rules and name checks, the framework description, and records that do not
// read.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/shaders/nsb/NSBAttributeDesc.h"
#include "engine/shaders/nsb/NSBAttributeTable.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"

namespace {

using namespace nsb_test;
using Desc = NSBAttributeDesc;

// The bytes of an attribute's header: name, no description, flags and type.
ByteBuilder Header(const char* pcName, std::uint32_t uiFlags, std::uint32_t uiType) {
    ByteBuilder kBuilder;
    // SizedText writes a four-byte length and then the characters, so the U32(0) after it stands
    // for an empty description.
    kBuilder.SizedText(pcName).U32(0).U32(uiFlags).U32(uiType);
    return kBuilder;
}

Bytes Record(const Desc& kDesc, bool bSwap = false) {
    return Written(bSwap, [&](NiMemStream& k) { return kDesc.SaveBinary(k); });
}

// The record's bytes after a header of that name with no description.
Bytes ValueBytes(const Bytes& kRecord, const char* pcName) {
    // Name length word, name, description length word, flags and type: for "Lit" that is 4 + 3 + 4
    // + 4 + 4 = 19 bytes. A record with a description would be cut at the wrong place.
    const std::size_t uiHeader = 4 + std::strlen(pcName) + 4 + 4 + 4;
    return Bytes(kRecord.begin() + static_cast<std::ptrdiff_t>(uiHeader), kRecord.end());
}

TEST(NSBAttributeTest, BoolsAreStoredAsOneAndAnyNonzeroWordReadsTrue) {
    NSBAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Bool("Lit", nullptr, false, true));
    // The stored form is a full four-byte word, low byte first, even though the value is a single
    // bool.
    EXPECT_EQ(ValueBytes(Record(*kTable.GetAttributeByName("Lit")), "Lit"), (Bytes{1, 0, 0, 0}));

    struct Case {
        std::uint32_t m_uiStored;
        bool m_bValue;
    };
    for (const Case& kCase : {Case{0, false}, Case{1, true}, Case{5, true}}) {
        ByteBuilder kBuilder = Header("Lit", 0, Desc::ATTRIB_TYPE_BOOL);
        kBuilder.U32(kCase.m_uiStored);
        Reader kReader(BytesOf(kBuilder));
        Desc kDesc;
        ASSERT_TRUE(kDesc.LoadBinary(kReader.Stream()));
        // Starts as the opposite of the expected value, so the check below fails if the getter
        // returns true without writing.
        bool bValue = !kCase.m_bValue;
        ASSERT_TRUE(kDesc.GetValue_Bool(bValue));
        EXPECT_EQ(bValue, kCase.m_bValue) << kCase.m_uiStored;
    }
}

TEST(NSBAttributeTest, TheTableAddsRangeEachTypeByItsOwnRule) {
    const float afValue[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float afLow[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    const float afZeroHigh[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Only the third component is above zero. PointRanged is still expected to be ranged, so one
    // nonzero high component is enough for a point.
    const float afHigh[4] = {0.0f, 0.0f, 2.0f, 0.0f};
    NSBAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Float("FloatZeroHigh", nullptr, false, 1.5f, -1.0f, 0.0f));
    ASSERT_TRUE(kTable.AddAttribDesc_Float("FloatRanged", nullptr, false, 1.5f, -1.0f, 2.0f));
    // Both bounds are zero, yet the table below expects this attribute to be ranged: unsigned ints
    // do not follow the zero-high rule that floats and points do.
    ASSERT_TRUE(kTable.AddAttribDesc_UnsignedInt("UInt", nullptr, false, 3, 0, 0));
    ASSERT_TRUE(
        kTable.AddAttribDesc_Point3("PointZeroHigh", nullptr, false, afValue, afLow, afZeroHigh));
    ASSERT_TRUE(kTable.AddAttribDesc_Point3("PointRanged", nullptr, false, afValue, afLow, afHigh));
    ASSERT_TRUE(kTable.AddAttribDesc_Point4("PointNoBounds", nullptr, false, afValue));
    ASSERT_TRUE(kTable.AddAttribDesc_ColorA("ColorNoBounds", nullptr, false, afValue));
    // The high bound has no nonzero component, the same input that leaves PointZeroHigh unranged,
    // but a colour given bounds is expected to keep them. This is also the one hidden attribute of
    // the test.
    ASSERT_TRUE(
        kTable.AddAttribDesc_Color("ColorRanged", nullptr, true, afValue, afLow, afZeroHigh));
    float afMatrix[16] = {};
    afMatrix[0] = 1.0f;
    ASSERT_TRUE(kTable.AddAttribDesc_Matrix4("Matrix", nullptr, false, afMatrix));
    ASSERT_TRUE(kTable.AddAttribDesc_Texture("Texture", nullptr, false, 2, "base.dds"));

    struct Case {
        const char* m_pcName;
        bool m_bRanged;
        std::size_t m_uiValueBytes; // the record after the header
    };
    // A ranged record is three times the plain one, for value, low and high: a float grows from 4
    // to 12 bytes, a point3 from 12 to 36, a colour from 16 to 48. The texture has a slot word, a
    // length word and the 8 characters of "base.dds".
    const Case akCases[] = {
        {"FloatZeroHigh", false, 4},   {"FloatRanged", true, 12}, {"UInt", true, 12},
        {"PointZeroHigh", false, 12},  {"PointRanged", true, 36}, {"PointNoBounds", false, 16},
        {"ColorNoBounds", false, 16},  {"ColorRanged", true, 48}, {"Matrix", false, 64},
        {"Texture", false, 4 + 4 + 8},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const Desc* pkDesc = kTable.GetAttributeByName(kCase.m_pcName);
        ASSERT_NE(pkDesc, nullptr);
        EXPECT_EQ(pkDesc->IsRanged(), kCase.m_bRanged);
        EXPECT_EQ(ValueBytes(Record(*pkDesc), kCase.m_pcName).size(), kCase.m_uiValueBytes);
    }
    // A float's record holds the value, then low and high when ranged.
    const Bytes kFloat =
        ValueBytes(Record(*kTable.GetAttributeByName("FloatRanged")), "FloatRanged");
    EXPECT_EQ(FloatAt(kFloat, 0), 1.5f);
    EXPECT_EQ(FloatAt(kFloat, 4), -1.0f);
    EXPECT_EQ(FloatAt(kFloat, 8), 2.0f);
    EXPECT_TRUE(kTable.GetAttributeByName("ColorRanged")->IsHidden());
}

TEST(NSBAttributeTest, ColoursFromThreeFloatsHaveAlphaOneOnTheValueAndBothBounds) {
    // Three floats each, so the fourth component checked below cannot come from the caller and has
    // to be supplied by the add.
    const float afValue[3] = {0.2f, 0.4f, 0.6f};
    const float afLow[3] = {0.0f, 0.1f, 0.2f};
    const float afHigh[3] = {0.7f, 0.8f, 0.9f};
    NSBAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Color("Tint", "tint", false, afValue, afLow, afHigh));
    const Desc* pkDesc = kTable.GetAttributeByName("Tint");
    ASSERT_NE(pkDesc, nullptr);
    // Zeroed first, so an alpha of 1 can only have been written by the getters.
    float afRead[4] = {};
    float afReadLow[4] = {};
    float afReadHigh[4] = {};
    ASSERT_TRUE(pkDesc->GetValue_Color(afRead));
    ASSERT_TRUE(pkDesc->GetRange_Floats(afReadLow, afReadHigh, 4));
    EXPECT_EQ(afRead[3], 1.0f);
    EXPECT_EQ(afReadLow[3], 1.0f);
    EXPECT_EQ(afReadHigh[3], 1.0f);
    EXPECT_EQ(afRead[1], 0.4f);

    // The same alpha has to survive the step into the framework description, which is checked
    // through its own getters.
    const NiShaderAttributeInfoPtr spInfo = pkDesc->GetShaderAttributeDesc();
    ASSERT_NE(spInfo, nullptr);
    EXPECT_TRUE(spInfo->IsRanged());
    float afInfo[4] = {};
    float afInfoLow[4] = {};
    float afInfoHigh[4] = {};
    ASSERT_TRUE(spInfo->GetValue_Color(afInfo));
    ASSERT_TRUE(spInfo->GetRange_Floats(afInfoLow, afInfoHigh, 4));
    EXPECT_EQ(afInfo[3], 1.0f);
    EXPECT_EQ(afInfoLow[3], 1.0f);
    EXPECT_EQ(afInfoHigh[3], 1.0f);
    EXPECT_EQ(afInfoHigh[0], 0.7f);
    EXPECT_STREQ(spInfo->GetDescription(), "tint");
}

TEST(NSBAttributeTest, TypesWithoutAValueStoreTheHeaderAloneAndGiveNoFrameworkDescription) {
    // Four type numbers whose records hold nothing after the header.
    for (std::uint32_t uiType : {0u, 12u, 13u, 15u}) {
        SCOPED_TRACE(uiType);
        Desc kDesc("Spare", uiType, false);
        kDesc.SetDescription("unused");
        // The flag is set on purpose: it must be stored in the flags word without any bounds
        // following it, and must not make the reader look for them.
        kDesc.SetRanged(true);
        ByteBuilder kExpected;
        kExpected.SizedText("Spare").SizedText("unused").U32(Desc::FLAG_RANGED).U32(uiType);
        EXPECT_EQ(Record(kDesc), BytesOf(kExpected));
        EXPECT_EQ(kDesc.GetShaderAttributeDesc(), nullptr);

        Reader kReader(BytesOf(kExpected));
        Desc kRead;
        ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
        EXPECT_EQ(kRead.GetType(), uiType);
        // Nothing may be left over, since in a table the next attribute starts right where this
        // one ends.
        EXPECT_EQ(kReader.Left(), 0u);
    }
}

TEST(NSBAttributeTest, NamesAreFoundIgnoringCaseAndAddsRefuseThem) {
    NSBAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Float("BumpScale", nullptr, false, 1.0f, 0.0f, 0.0f));
    // Comparing pointers shows that both spellings reach the same attribute, not two equal ones.
    EXPECT_EQ(kTable.GetAttributeByName("bumpscale"), kTable.GetAttributeByName("BumpScale"));
    EXPECT_NE(kTable.GetAttributeByName("BUMPSCALE"), nullptr);
    // A leading part of a stored name does not count as a match.
    EXPECT_EQ(kTable.GetAttributeByName("Bump"), nullptr);
    EXPECT_EQ(kTable.GetAttributeByName(nullptr), nullptr);

    const float afValue[16] = {};
    // The name clash is refused across types as well: a bool, a matrix and a texture all collide
    // with the stored float, and the count stays at 1.
    EXPECT_FALSE(kTable.AddAttribDesc_Bool("BUMPSCALE", nullptr, false, true));
    EXPECT_FALSE(kTable.AddAttribDesc_Matrix3("bumpScale", nullptr, false, afValue));
    EXPECT_FALSE(kTable.AddAttribDesc_Texture("bumpscale", nullptr, false, 0, "x.dds"));
    EXPECT_EQ(kTable.GetAttributeCount(), 1u);
    float fValue = 0.0f;
    // The getter succeeds only while the attribute is still a float, so this shows that the
    // refused adds did not replace it.
    EXPECT_TRUE(kTable.GetAttributeByName("BumpScale")->GetValue_Float(fValue));
}

TEST(NSBAttributeTest, ArraysOfPoint3StoreTwelveFloatsAndTheirBoundsHighThenLow) {
    std::vector<float> kValue(12);
    std::vector<float> kLow(12);
    std::vector<float> kHigh(12);
    for (std::size_t ui = 0; ui < 12; ui++) {
        kValue[ui] = static_cast<float>(ui);
        // Low runs from -100 down to -111 and high from 100 up to 111, so a single float read from
        // the record tells which bound it belongs to and where in it.
        kLow[ui] = -static_cast<float>(ui) - 100.0f;
        kHigh[ui] = static_cast<float>(ui) + 100.0f;
    }
    Desc kDesc("Offsets", Desc::ATTRIB_TYPE_ARRAY, false);
    // The last two arguments are the element size in bytes and the element count: 4 points of 12
    // bytes are 48 bytes, the 12 floats of kValue.
    ASSERT_TRUE(kDesc.SetValue_Array(kValue.data(), Desc::ATTRIB_TYPE_POINT3, 12, 4));

    const Bytes kPlain = ValueBytes(Record(kDesc), "Offsets");
    // Three words come before the data, count, element type and element size, so the record is 12
    // + 48 = 60 bytes and its last float lies at offset 56.
    ASSERT_EQ(kPlain.size(), 12u + 12 * 4);
    EXPECT_EQ(U32At(kPlain, 0), 4u);
    EXPECT_EQ(U32At(kPlain, 4), std::uint32_t{Desc::ATTRIB_TYPE_POINT3});
    EXPECT_EQ(U32At(kPlain, 8), 12u);
    EXPECT_EQ(FloatAt(kPlain, 12 + 11 * 4), 11.0f);

    ASSERT_TRUE(kDesc.SetRange_Array(kLow.data(), kHigh.data()));
    kDesc.SetRanged(true);
    const Bytes kRanged = ValueBytes(Record(kDesc), "Offsets");
    // Value and two bounds make 12 + 3 * 48 = 156 bytes. The high bound starts at 60, the low
    // bound at 108, and the last low float is at 152.
    ASSERT_EQ(kRanged.size(), 12u + 3 * 12 * 4);
    EXPECT_EQ(FloatAt(kRanged, 12 + 12 * 4), 100.0f);      // the high bound first
    EXPECT_EQ(FloatAt(kRanged, 12 + 2 * 12 * 4), -100.0f); // then the low bound
    EXPECT_EQ(FloatAt(kRanged, 12 + 3 * 12 * 4 - 4), -111.0f);

    const NiShaderAttributeInfoPtr spInfo = kDesc.GetShaderAttributeDesc();
    ASSERT_NE(spInfo, nullptr);
    const void* pvData = nullptr;
    std::uint32_t uiType = 0;
    std::uint32_t uiSize = 0;
    std::uint32_t uiCount = 0;
    ASSERT_TRUE(spInfo->GetValue_Array(pvData, uiType, uiSize, uiCount));
    EXPECT_EQ(uiType, std::uint32_t{Desc::ATTRIB_TYPE_POINT3});
    EXPECT_EQ(uiSize, 12u);
    EXPECT_EQ(uiCount, 4u);
    EXPECT_EQ(std::memcmp(pvData, kValue.data(), 48), 0);
    const void* pvMin = nullptr;
    const void* pvMax = nullptr;
    // The getter hands back low before high, the reverse of the order in the record, so a reader
    // that mixed up the two would be caught here.
    ASSERT_TRUE(spInfo->GetRange_Array(pvMin, pvMax));
    EXPECT_EQ(std::memcmp(pvMin, kLow.data(), 48), 0);
    EXPECT_EQ(std::memcmp(pvMax, kHigh.data(), 48), 0);
    EXPECT_TRUE(spInfo->IsRanged());
}

// A table holding an attribute of every type with a value, ranged where the type has ranges.
void FillEveryType(NSBAttributeTable& kTable) {
    // One array serves all the types, each taking as many floats as it needs: a point3 reads 1 to
    // 3, a 3x3 matrix 1 to 9. A failed ASSERT in this helper returns from the helper only, and the
    // calling test carries on.
    const float afValue[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float afLow[4] = {-1, -2, -3, -4};
    const float afHigh[4] = {10, 20, 30, 40};
    ASSERT_TRUE(kTable.AddAttribDesc_Bool("Bool", "a bool", true, true));
    ASSERT_TRUE(kTable.AddAttribDesc_UnsignedInt("UInt", nullptr, false, 7, 1, 9));
    ASSERT_TRUE(kTable.AddAttribDesc_Float("Float", nullptr, false, 0.5f, 0.25f, 0.75f));
    ASSERT_TRUE(kTable.AddAttribDesc_Point2("Point2", nullptr, false, afValue, afLow, afHigh));
    ASSERT_TRUE(kTable.AddAttribDesc_Point3("Point3", nullptr, false, afValue, afLow, afHigh));
    ASSERT_TRUE(kTable.AddAttribDesc_Point4("Point4", nullptr, false, afValue, afLow, afHigh));
    ASSERT_TRUE(kTable.AddAttribDesc_Matrix3("Matrix3", nullptr, false, afValue));
    ASSERT_TRUE(kTable.AddAttribDesc_Matrix4("Matrix4", nullptr, false, afValue));
    ASSERT_TRUE(kTable.AddAttribDesc_ColorA("Color", nullptr, false, afValue, afLow, afHigh));
    ASSERT_TRUE(kTable.AddAttribDesc_Texture("Texture", nullptr, false, 3, "detail.dds"));
}

TEST(NSBAttributeTest, EveryTypeWritesAndReadsBackEqualInBothByteOrders) {
    NSBAttributeTable kTable;
    FillEveryType(kTable);
    // Strings and arrays, which the table has no adds for.
    NSBAttributeTable kMore;
    // Wraps a single record as a table with a count of 1 and loads it. Loading adds to what the
    // table already holds: kMore is filled by two such loads, and the string from the first is
    // still found at the end.
    auto AddTo = [](NSBAttributeTable& kTo, const Bytes& kRecord) {
        ByteBuilder kOne;
        kOne.U32(1).Bytes(kRecord.data(), kRecord.size());
        Reader kReader(BytesOf(kOne));
        return kTo.LoadBinary(kReader.Stream());
    };
    Desc kString("String", Desc::ATTRIB_TYPE_STRING, false);
    kString.SetValue_String("linear");
    // A string takes its range as two unsigned ints.
    ASSERT_TRUE(kString.SetRange_UnsignedInt(0, 32));
    kString.SetRanged(true);
    ASSERT_TRUE(AddTo(kMore, Record(kString)));
    const float afArray[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Desc kArray("Array", Desc::ATTRIB_TYPE_ARRAY, false);
    ASSERT_TRUE(kArray.SetValue_Array(afArray, Desc::ATTRIB_TYPE_POINT2, 8, 4));
    ASSERT_TRUE(kArray.SetRange_Array(afArray, afArray));
    kArray.SetRanged(true);
    ASSERT_TRUE(AddTo(kMore, Record(kArray)));

    for (NSBAttributeTable* pkTable : {&kTable, &kMore}) {
        for (bool bSwap : {false, true}) {
            SCOPED_TRACE(bSwap ? "big-endian" : "little-endian");
            // The same swap setting has to be used for writing and reading, because nothing in the
            // compared bytes is used here to detect the order.
            const Bytes kBytes =
                Written(bSwap, [&](NiMemStream& k) { return pkTable->SaveBinary(k); });
            Reader kReader(kBytes, bSwap);
            NSBAttributeTable kRead;
            ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
            EXPECT_EQ(kReader.Left(), 0u);
            ASSERT_EQ(kRead.GetAttributeCount(), pkTable->GetAttributeCount());
            // Saving the loaded table again must give identical bytes, which covers values and
            // bounds without a getter for each type.
            EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return kRead.SaveBinary(k); }), kBytes);

            // Names, flags and types come back with the values.
            const Desc* pkOriginal = pkTable->GetFirstAttribute();
            // Both tables are walked in step. GetNextAttribute takes no position, so each table
            // keeps its own place, and a second walk of either table inside this loop would
            // disturb it.
            for (const Desc* pkDesc = kRead.GetFirstAttribute(); pkDesc;
                 pkDesc = kRead.GetNextAttribute()) {
                ASSERT_NE(pkOriginal, nullptr);
                EXPECT_STREQ(pkDesc->GetName(), pkOriginal->GetName());
                EXPECT_EQ(pkDesc->GetFlags(), pkOriginal->GetFlags());
                EXPECT_EQ(pkDesc->GetType(), pkOriginal->GetType());
                pkOriginal = pkTable->GetNextAttribute();
            }
        }
    }
    // A swapped record turns every 4-byte unit around but leaves the characters.
    const Bytes kBig = Record(*kTable.GetAttributeByName("UInt"), true);
    EXPECT_EQ(Prefix(kBig, 8), (Bytes{0, 0, 0, 4, 'U', 'I', 'n', 't'}));
    // The last word of an unsigned int record is its high bound, here 9, unlike an array record,
    // which ends with the low bound.
    EXPECT_EQ(Bytes(kBig.end() - 4, kBig.end()), (Bytes{0, 0, 0, 9}));

    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = 0;
    // Asked for in lower case although it was stored as "String".
    const Desc* pkString = kMore.GetAttributeByName("string");
    ASSERT_NE(pkString, nullptr);
    ASSERT_TRUE(pkString->GetRange_UnsignedInt(uiLow, uiHigh));
    EXPECT_EQ(uiHigh, 32u);
    const char* pcText = nullptr;
    ASSERT_TRUE(pkString->GetValue_String(pcText));
    EXPECT_STREQ(pcText, "linear");
}

TEST(NSBAttributeTest, TheFrameworkDescriptionCopiesValuesAndTheRangesOfRangedTypes) {
    NSBAttributeTable kTable;
    FillEveryType(kTable);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiType;
        bool m_bRanged;
    };
    // Bool, the two matrices and the texture are expected unranged, matching the adds in
    // FillEveryType that take no bounds. The numbers are the type codes the framework description
    // must report unchanged.
    const Case akCases[] = {
        {"Bool", 1, false},  {"UInt", 3, true},      {"Float", 4, true},    {"Point2", 5, true},
        {"Point3", 6, true}, {"Point4", 7, true},    {"Matrix3", 8, false}, {"Matrix4", 9, false},
        {"Color", 10, true}, {"Texture", 11, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const NiShaderAttributeInfoPtr spInfo =
            kTable.GetAttributeByName(kCase.m_pcName)->GetShaderAttributeDesc();
        ASSERT_NE(spInfo, nullptr);
        EXPECT_STREQ(spInfo->GetName(), kCase.m_pcName);
        EXPECT_EQ(spInfo->GetType(), kCase.m_uiType);
        EXPECT_EQ(spInfo->IsRanged(), kCase.m_bRanged);
    }
    bool bValue = false;
    EXPECT_TRUE(kTable.GetAttributeByName("Bool")->GetShaderAttributeDesc()->GetValue_Bool(bValue));
    EXPECT_TRUE(bValue);
    EXPECT_TRUE(kTable.GetAttributeByName("Bool")->GetShaderAttributeDesc()->IsHidden());
    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = 0;
    ASSERT_TRUE(kTable.GetAttributeByName("UInt")->GetShaderAttributeDesc()->GetRange_UnsignedInt(
        uiLow, uiHigh));
    EXPECT_EQ(uiLow, 1u);
    EXPECT_EQ(uiHigh, 9u);
    float afLow[3] = {};
    float afHigh[3] = {};
    ASSERT_TRUE(kTable.GetAttributeByName("Point3")->GetShaderAttributeDesc()->GetRange_Floats(
        afLow, afHigh, 3));
    // Index 2 is the last component of a point3, so a copy that stopped short would leave the zero
    // from the initialiser.
    EXPECT_EQ(afLow[2], -3.0f);
    EXPECT_EQ(afHigh[2], 30.0f);
    float afMatrix[9] = {};
    ASSERT_TRUE(
        kTable.GetAttributeByName("Matrix3")->GetShaderAttributeDesc()->GetValue_Matrix3(afMatrix));
    EXPECT_EQ(afMatrix[8], 9.0f);
    std::uint32_t uiSlot = 0;
    const char* pcMap = nullptr;
    // Held in a variable because pcMap comes back as a bare pointer and is still read after the
    // getter's statement has ended.
    const NiShaderAttributeInfoPtr spTexture =
        kTable.GetAttributeByName("Texture")->GetShaderAttributeDesc();
    ASSERT_TRUE(spTexture->GetValue_Texture(uiSlot, pcMap));
    EXPECT_EQ(uiSlot, 3u);
    EXPECT_STREQ(pcMap, "detail.dds");
}

TEST(NSBAttributeTest, ArrayRecordsOfABadShapeFailBeforeAnythingIsMade) {
    struct Case {
        const char* m_pcWhat;
        std::uint32_t m_uiCount;
        std::uint32_t m_uiElementType;
        std::uint32_t m_uiElementSize;
        std::uint32_t m_uiFlags;
        std::size_t m_uiFloatsGiven;
    };
    // The first rows supply enough floats for the count and size they state, so the type or the
    // element size is the only reason to refuse them. The later ones are short of data: 3 elements
    // of 16 bytes need 48 but 11 floats give 44, and one ranged element of 8 bytes needs 24 but 4
    // floats give 16.
    const Case akCases[] = {
        {"element type 8", 1, 8, 36, 0, 9},
        {"element type 3", 1, 3, 4, 0, 1},
        {"size 0", 1, 4, 0, 0, 0},
        {"size 6", 1, 4, 6, 0, 2},
        {"size 8 for point3", 2, 6, 8, 0, 4},
        {"size 16 for a float", 1, 4, 16, 0, 4},
        {"count beyond the bytes", 3, 7, 16, 0, 11},
        {"bounds beyond the bytes", 1, 5, 8, Desc::FLAG_RANGED, 4},
        {"huge count", 0x40000000, 7, 16, 0, 4},
        {"count x size past 4 GB", 0x80000000, 7, 16, Desc::FLAG_RANGED, 4},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // The header itself is well formed, so a failure has to come from the three array words or
        // the data after them.
        ByteBuilder kBuilder = Header("A", kCase.m_uiFlags, Desc::ATTRIB_TYPE_ARRAY);
        kBuilder.U32(kCase.m_uiCount).U32(kCase.m_uiElementType).U32(kCase.m_uiElementSize);
        for (std::size_t ui = 0; ui < kCase.m_uiFloatsGiven; ui++) {
            kBuilder.Float(1.0f);
        }
        Reader kReader(BytesOf(kBuilder));
        Desc kDesc;
        // For the two largest counts, count times 16 is 2^34 and 2^35, which both become 0 in 32
        // bits. A size check done in that width would let them through.
        EXPECT_FALSE(kDesc.LoadBinary(kReader.Stream()));
    }
    // A writer does not write what a reader refuses: an array of another element type fails
    // after its three words.
    Desc kDesc("A", Desc::ATTRIB_TYPE_ARRAY, false);
    const float afData[9] = {};
    EXPECT_FALSE(kDesc.SetValue_Array(afData, Desc::ATTRIB_TYPE_MATRIX3, 36, 1));
    // A point3 element has to be 12 bytes; 16 is refused even though afData is large enough to
    // supply it.
    EXPECT_FALSE(kDesc.SetValue_Array(afData, Desc::ATTRIB_TYPE_POINT3, 16, 1));
    NiMemStream kStream;
    EXPECT_FALSE(kDesc.SaveBinary(kStream));
    // The header takes 17 bytes for the one-letter name and the three words take 12, so 29 bytes
    // remain in the stream. A failed save does not take back what it wrote, and the caller has to
    // discard it.
    EXPECT_EQ(kStream.GetSize(), 4u + 1 + 4 + 4 + 4 + 12);
}

TEST(NSBAttributeTest, ShortAndOversizedRecordsFailCleanly) {
    NSBAttributeTable kTable;
    FillEveryType(kTable);
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kTable.SaveBinary(k); });
    // Tries each length from nothing up to one byte short of the whole, so a cut inside a count, a
    // name, a value or a bound must fail in the same way. The full length is left out because it
    // would load.
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        Reader kReader(Prefix(kBytes, uiCut));
        NSBAttributeTable kRead;
        EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiCut;
    }
    // A count the bytes left cannot hold makes nothing.
    Reader kHuge(Bytes{0xFF, 0xFF, 0xFF, 0x0F, 1, 2, 3, 4});
    NSBAttributeTable kRead;
    EXPECT_FALSE(kRead.LoadBinary(kHuge.Stream()));
    EXPECT_EQ(kRead.GetAttributeCount(), 0u);
    // A name longer than the record.
    ByteBuilder kLongName;
    // The count of 1 is believable, so the reader gets as far as the name, whose stated length
    // runs far past the end of the data.
    kLongName.U32(1).U32(0xFFFFFFF0).Text("Name").U32(0).U32(0).U32(0);
    Reader kLong(BytesOf(kLongName));
    EXPECT_FALSE(kRead.LoadBinary(kLong.Stream()));
}

TEST(NSBAttributeTest, AFailedAttributeStaysInTheTableWhichFails) {
    ByteBuilder kBuilder;
    kBuilder.U32(2);
    kBuilder.SizedText("Good").U32(0).U32(0).U32(Desc::ATTRIB_TYPE_FLOAT).Float(2.0f);
    // A 4x4 matrix needs 64 bytes and gets 4, so this attribute fails after its name, flags and
    // type have been read.
    kBuilder.SizedText("Bad").U32(0).U32(0).U32(Desc::ATTRIB_TYPE_MATRIX4).Float(1.0f);
    Reader kReader(BytesOf(kBuilder));
    NSBAttributeTable kTable;
    EXPECT_FALSE(kTable.LoadBinary(kReader.Stream()));
    // The count includes the attribute that failed, so it says nothing about success; a caller has
    // to go by the result of LoadBinary. The attribute read before the failure keeps its value.
    EXPECT_EQ(kTable.GetAttributeCount(), 2u);
    float fValue = 0.0f;
    ASSERT_NE(kTable.GetAttributeByName("Good"), nullptr);
    EXPECT_TRUE(kTable.GetAttributeByName("Good")->GetValue_Float(fValue));
    EXPECT_EQ(fValue, 2.0f);
    EXPECT_NE(kTable.GetAttributeByName("Bad"), nullptr);
}

TEST(NSBAttributeTest, TheTransformGetterCopiesOnlyIntoAWholeBuffer) {
    float afValue[16];
    for (int i = 0; i < 16; i++) {
        afValue[i] = static_cast<float>(i);
    }
    NSBAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Matrix4("M", nullptr, false, afValue));
    float afRead[16] = {};
    // One byte short of 16 floats: the call still returns true but copies nothing. A true result
    // alone therefore does not mean the buffer was filled.
    EXPECT_TRUE(kTable.GetAttributeByName("M")->GetValue_Matrix4(afRead, 63));
    // The source holds 15 in this place, so zero shows that not even part of the matrix arrived at
    // the end of the buffer.
    EXPECT_EQ(afRead[15], 0.0f);
    EXPECT_TRUE(kTable.GetAttributeByName("M")->GetValue_Matrix4(afRead, 64));
    EXPECT_EQ(afRead[15], 15.0f);
    float fValue = 0.0f;
    // A getter of another type refuses instead of handing out the first float of the matrix.
    EXPECT_FALSE(kTable.GetAttributeByName("M")->GetValue_Float(fValue));
}

} // namespace
