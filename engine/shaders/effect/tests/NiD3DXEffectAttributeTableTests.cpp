// The effect attribute table: one add per type with its range rules, names unique without
// regard to case, the upper 3 x 3 of a matrix, and the walk that Find shares.

#include "engine/shaders/effect/NiD3DXEffectAttributeTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Attribute = NiShaderAttributeInfo;

// Names
//   The names of the table's attributes in walk order.
std::vector<std::string> Names(NiD3DXEffectAttributeTable& kTable) {
    // Uses the cursor kept in the table itself, so a call here ends any walk a test already has
    // open; WalksInOrderAndFindMovesTheWalk therefore calls Names before it starts its own walk.
    std::vector<std::string> kNames;
    for (NiShaderAttributeInfo* pkAttribute = kTable.GetFirst(); pkAttribute;
         pkAttribute = kTable.GetNext()) {
        kNames.push_back(pkAttribute->GetName());
    }
    return kNames;
}

TEST(NiD3DXEffectAttributeTable, NamesAreUniqueIgnoringCase) {
    NiD3DXEffectAttributeTable kTable;
    EXPECT_TRUE(kTable.AddAttribDesc_Float("Gloss", false, 1.0f, 0.0f, 0.0f));
    // The second add differs from the first in the case of its name and in its value, so the 1.0
    // read back further down proves that a refused add does not overwrite what is stored.
    EXPECT_FALSE(kTable.AddAttribDesc_Float("gloss", false, 2.0f, 0.0f, 0.0f));
    // Another type of the same name is refused too; the first attribute stays.
    EXPECT_FALSE(kTable.AddAttribDesc_Bool("GLOSS", true, true));
    EXPECT_EQ(kTable.GetCount(), 1u);
    NiShaderAttributeInfo* pkGloss = kTable.Find("gLoSs");
    ASSERT_NE(pkGloss, nullptr);
    // The lookup uses a fourth spelling, yet the name comes back as first added: case is ignored
    // for comparing and kept for storing.
    EXPECT_STREQ(pkGloss->GetName(), "Gloss");
    float fValue = 0.0f;
    EXPECT_TRUE(pkGloss->GetValue_Float(fValue));
    EXPECT_EQ(fValue, 1.0f);
    EXPECT_FALSE(pkGloss->IsHidden());
}

// Runs the same rule for floats and unsigned integers. The maximum alone decides whether a range
// exists, and an attribute without one reads back as 0 to 0, not as the bounds it was given.
TEST(NiD3DXEffectAttributeTable, ScalarRangesFollowTheMaximum) {
    struct Case {
        float m_fMin;
        float m_fMax;
        bool m_bRanged;
    };
    const Case akCases[] = {
        {0.5f, 0.0f, false}, // a maximum of 0.0 means no range, whatever the minimum
        {0.0f, 0.0f, false},
        {0.5f, 2.0f, true},
        {-1.0f, -0.5f, true},
    };
    for (const Case& kCase : akCases) {
        NiD3DXEffectAttributeTable kTable;
        ASSERT_TRUE(kTable.AddAttribDesc_Float("f", false, 1.0f, kCase.m_fMin, kCase.m_fMax));
        // The unsigned maximum is derived from the float one: 9 when that is not 0.0, otherwise 0,
        // with the minimum fixed at 7. The row {0.5, 0.0} thus adds 7 to 0, which must read back
        // as 0 to 0, while {-1.0, -0.5} adds 7 to 9 and is ranged.
        ASSERT_TRUE(
            kTable.AddAttribDesc_UnsignedInt("u", false, 3, 7, kCase.m_fMax != 0.0f ? 9u : 0u));
        NiShaderAttributeInfo* pkFloat = kTable.Find("f");
        EXPECT_EQ(pkFloat->IsRanged(), kCase.m_bRanged) << kCase.m_fMax;
        // The 99s are values no row uses. They show that GetRange_Float succeeds and writes both
        // zeros for an attribute without a range, where a getter that left its outputs alone would
        // be caught.
        float fMin = 99.0f;
        float fMax = 99.0f;
        ASSERT_TRUE(pkFloat->GetRange_Float(fMin, fMax));
        EXPECT_EQ(fMin, kCase.m_bRanged ? kCase.m_fMin : 0.0f);
        EXPECT_EQ(fMax, kCase.m_bRanged ? kCase.m_fMax : 0.0f);

        NiShaderAttributeInfo* pkUnsigned = kTable.Find("u");
        EXPECT_EQ(pkUnsigned->IsRanged(), kCase.m_bRanged);
        std::uint32_t uiMin = 99;
        std::uint32_t uiMax = 99;
        ASSERT_TRUE(pkUnsigned->GetRange_UnsignedInt(uiMin, uiMax));
        EXPECT_EQ(uiMin, kCase.m_bRanged ? 7u : 0u);
        EXPECT_EQ(uiMax, kCase.m_bRanged ? 9u : 0u);
    }
}

// The five adders share one signature, so a member pointer lets one body check them. Unlike the
// scalar adders, they take the range from the presence of a maximum address, not from its values.
TEST(NiD3DXEffectAttributeTable, PointAndColourRangesFollowAGivenMaximum) {
    using AddPoint = bool (NiD3DXEffectAttributeTable::*)(const char*, bool, const float*,
                                                          const float*, const float*);
    struct Case {
        AddPoint m_pfnAdd;
        std::uint32_t m_uiType;
        // How many floats the adder takes from each address. It is what tells AddAttribDesc_Color
        // from AddAttribDesc_ColorA below, since both give ATTRIB_TYPE_COLOR.
        std::uint32_t m_uiFloats;
    };
    const Case akCases[] = {
        {&NiD3DXEffectAttributeTable::AddAttribDesc_Point2, Attribute::ATTRIB_TYPE_POINT2, 2},
        {&NiD3DXEffectAttributeTable::AddAttribDesc_Point3, Attribute::ATTRIB_TYPE_POINT3, 3},
        {&NiD3DXEffectAttributeTable::AddAttribDesc_Point4, Attribute::ATTRIB_TYPE_POINT4, 4},
        {&NiD3DXEffectAttributeTable::AddAttribDesc_Color, Attribute::ATTRIB_TYPE_COLOR, 3},
        {&NiD3DXEffectAttributeTable::AddAttribDesc_ColorA, Attribute::ATTRIB_TYPE_COLOR, 4},
    };
    // The fourth value is 0.125 and not 1, so that an alpha copied from the input can be told from
    // the alpha of 1 filled in for a colour of three floats.
    const float afValue[4] = {0.25f, 0.5f, 0.75f, 0.125f};
    const float afMin[4] = {-1.0f, -2.0f, -3.0f, -4.0f};
    const float afZero[4] = {};
    for (const Case& kCase : akCases) {
        NiD3DXEffectAttributeTable kTable;
        ASSERT_TRUE((kTable.*kCase.m_pfnAdd)("plain", true, afValue, nullptr, nullptr));
        // A maximum address gives the range even when every value is 0.
        ASSERT_TRUE((kTable.*kCase.m_pfnAdd)("zeros", false, afZero, afZero, afZero));
        ASSERT_TRUE((kTable.*kCase.m_pfnAdd)("ranged", false, afValue, afMin, afValue));

        NiShaderAttributeInfo* pkPlain = kTable.Find("plain");
        EXPECT_EQ(pkPlain->GetType(), kCase.m_uiType);
        EXPECT_TRUE(pkPlain->IsHidden());
        EXPECT_FALSE(pkPlain->IsRanged());
        EXPECT_TRUE(kTable.Find("zeros")->IsRanged()) << kCase.m_uiFloats;

        NiShaderAttributeInfo* pkRanged = kTable.Find("ranged");
        EXPECT_TRUE(pkRanged->IsRanged());
        float afReadMin[4] = {};
        float afReadMax[4] = {};
        // The count passed must match the floats the adder took: 2 for a point2, 3 for a colour
        // without alpha. Entries of the two arrays beyond that count are not checked.
        ASSERT_TRUE(pkRanged->GetRange_Floats(afReadMin, afReadMax, kCase.m_uiFloats));
        for (std::uint32_t ui = 0; ui < kCase.m_uiFloats; ui++) {
            EXPECT_EQ(afReadMin[ui], afMin[ui]);
            EXPECT_EQ(afReadMax[ui], afValue[ui]);
        }
        // GetValue_Color fills four floats for both colour forms. With the values above,
        // AddAttribDesc_Color gives an alpha of 1.0 and AddAttribDesc_ColorA gives 0.125.
        if (kCase.m_uiType == Attribute::ATTRIB_TYPE_COLOR) {
            float afRead[4] = {};
            ASSERT_TRUE(pkRanged->GetValue_Color(afRead));
            EXPECT_EQ(afRead[2], afValue[2]);
            EXPECT_EQ(afRead[3], kCase.m_uiFloats == 3 ? 1.0f : afValue[3]);
        }
    }
}

// The matrix adders have no parameters for bounds. Both are given the same 16 floats, numbered 1
// to 16, so a value read back names the element it came from.
TEST(NiD3DXEffectAttributeTable, MatricesAreNeverRanged) {
    float afMatrix[16];
    for (int i = 0; i < 16; i++) {
        afMatrix[i] = static_cast<float>(i + 1);
    }
    NiD3DXEffectAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Matrix3("m3", false, afMatrix));
    ASSERT_TRUE(kTable.AddAttribDesc_Matrix4("m4", true, afMatrix));

    NiShaderAttributeInfo* pkMatrix3 = kTable.Find("m3");
    EXPECT_EQ(pkMatrix3->GetType(), Attribute::ATTRIB_TYPE_MATRIX3);
    EXPECT_FALSE(pkMatrix3->IsRanged());
    float afUpper[9] = {};
    ASSERT_TRUE(pkMatrix3->GetValue_Matrix3(afUpper));
    // The 3 x 3 is cut out of four-float rows: elements 0 to 2, 4 to 6 and 8 to 10 of the input.
    // The fourth column (4, 8, 12) and the fourth row are dropped; taking the first nine floats
    // would give 4 in fourth place instead of 5.
    const float afExpected[9] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(afUpper[i], afExpected[i]) << i;
    }

    NiShaderAttributeInfo* pkMatrix4 = kTable.Find("m4");
    EXPECT_EQ(pkMatrix4->GetType(), Attribute::ATTRIB_TYPE_MATRIX4);
    EXPECT_FALSE(pkMatrix4->IsRanged());
    EXPECT_TRUE(pkMatrix4->IsHidden());
    float afRead[16] = {};
    ASSERT_TRUE(pkMatrix4->GetValue_Matrix4(afRead, sizeof(afRead)));
    EXPECT_EQ(std::memcmp(afRead, afMatrix, sizeof(afRead)), 0);
}

TEST(NiD3DXEffectAttributeTable, BoolAndTexture) {
    NiD3DXEffectAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Bool("b", true, true));
    ASSERT_TRUE(kTable.AddAttribDesc_Texture("t", false, 3, "stone.dds"));
    ASSERT_TRUE(kTable.AddAttribDesc_Texture("none", false, 0, nullptr));

    bool bValue = false;
    ASSERT_TRUE(kTable.Find("b")->GetValue_Bool(bValue));
    EXPECT_TRUE(bValue);
    EXPECT_TRUE(kTable.Find("b")->IsHidden());
    EXPECT_FALSE(kTable.Find("b")->IsRanged());

    std::uint32_t uiMap = 0;
    const char* pcFile = nullptr;
    ASSERT_TRUE(kTable.Find("t")->GetValue_Texture(uiMap, pcFile));
    EXPECT_EQ(uiMap, 3u);
    EXPECT_STREQ(pcFile, "stone.dds");
    // uiMap and pcFile still hold 3 and "stone.dds" from the read before, so the null below shows
    // that the getter writes a missing file name as null and does not leave the output as it was.
    ASSERT_TRUE(kTable.Find("none")->GetValue_Texture(uiMap, pcFile));
    EXPECT_EQ(pcFile, nullptr);
}

TEST(NiD3DXEffectAttributeTable, ArraysAreRangedOnlyWithBothBounds) {
    float afValue[16];
    float afMin[16];
    float afMax[16];
    for (int i = 0; i < 16; i++) {
        afValue[i] = static_cast<float>(i);
        afMin[i] = -1.0f;
        afMax[i] = 100.0f;
    }
    struct Case {
        // Serves as the attribute's name too. One table is used for all rows, so two rows of the
        // same name would make the second add fail.
        const char* m_pcName;
        const float* m_pfMin;
        const float* m_pfMax;
        bool m_bRanged;
    };
    const Case akCases[] = {
        {"none", nullptr, nullptr, false},
        {"no minimum", nullptr, afMax, false},
        {"no maximum", afMin, nullptr, false},
        {"both", afMin, afMax, true},
    };
    NiD3DXEffectAttributeTable kTable;
    // Eight elements of 8 bytes are 64 bytes, the size of the 16 floats in afValue, so the memcmp
    // below covers the whole array.
    for (const Case& kCase : akCases) {
        // Eight point2 elements of 8 bytes.
        ASSERT_TRUE(kTable.AddAttribDesc_Array(kCase.m_pcName, false, afValue, 8, 8,
                                               Attribute::ATTRIB_TYPE_POINT2, kCase.m_pfMin,
                                               kCase.m_pfMax));
        NiShaderAttributeInfo* pkArray = kTable.Find(kCase.m_pcName);
        EXPECT_EQ(pkArray->GetType(), Attribute::ATTRIB_TYPE_ARRAY);
        EXPECT_EQ(pkArray->IsRanged(), kCase.m_bRanged) << kCase.m_pcName;
        const void* pvData = nullptr;
        std::uint32_t uiType = 0;
        std::uint32_t uiSize = 0;
        std::uint32_t uiCount = 0;
        ASSERT_TRUE(pkArray->GetValue_Array(pvData, uiType, uiSize, uiCount));
        EXPECT_EQ(uiType, Attribute::ATTRIB_TYPE_POINT2);
        EXPECT_EQ(uiSize, 8u);
        EXPECT_EQ(uiCount, 8u);
        EXPECT_EQ(std::memcmp(pvData, afValue, sizeof(afValue)), 0);
        const void* pvMin = nullptr;
        const void* pvMax = nullptr;
        // The call succeeds for an array without a range as well and reports that by null
        // addresses. A row with just one bound must give null too: half a range is not kept.
        ASSERT_TRUE(pkArray->GetRange_Array(pvMin, pvMax));
        EXPECT_EQ(pvMin != nullptr, kCase.m_bRanged);
    }
}

TEST(NiD3DXEffectAttributeTable, RefusesMissingNamesAndValues) {
    NiD3DXEffectAttributeTable kTable;
    const float afValue[16] = {};
    EXPECT_FALSE(kTable.AddAttribDesc_Float(nullptr, false, 1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(kTable.AddAttribDesc_Point3("p", false, nullptr));
    EXPECT_FALSE(kTable.AddAttribDesc_Matrix3("m", false, nullptr));
    EXPECT_FALSE(kTable.AddAttribDesc_Array("a", false, nullptr, 2, 4, Attribute::ATTRIB_TYPE_FLOAT,
                                            afValue, afValue));
    // A null attribute is refused like a null name or value. The count of 0 afterwards shows that
    // none of the failed adds left an entry behind.
    EXPECT_FALSE(kTable.Add(nullptr));
    EXPECT_EQ(kTable.GetCount(), 0u);
    EXPECT_EQ(kTable.GetFirst(), nullptr);
    EXPECT_EQ(kTable.Find(nullptr), nullptr);
}

TEST(NiD3DXEffectAttributeTable, WalksInOrderAndFindMovesTheWalk) {
    NiD3DXEffectAttributeTable kTable;
    for (const char* pcName : {"a", "b", "c", "d"}) {
        ASSERT_TRUE(kTable.AddAttribDesc_Bool(pcName, false, false));
    }
    EXPECT_EQ(Names(kTable), (std::vector<std::string>{"a", "b", "c", "d"}));

    // GetFirst puts the walk on "a" and Find then moves it to "c", so "b" is never returned and
    // the next step gives "d". Code that calls Find inside a walk loses its place in the same way.
    ASSERT_STREQ(kTable.GetFirst()->GetName(), "a");
    ASSERT_NE(kTable.Find("C"), nullptr);
    // The walk goes on behind the attribute found.
    NiShaderAttributeInfo* pkNext = kTable.GetNext();
    ASSERT_NE(pkNext, nullptr);
    EXPECT_STREQ(pkNext->GetName(), "d");
    EXPECT_EQ(kTable.GetNext(), nullptr);
    // A search without a match does not start the walk again: the GetNext after it still gives
    // null.
    EXPECT_EQ(kTable.Find("missing"), nullptr);
    EXPECT_EQ(kTable.GetNext(), nullptr);

    // Add takes a finished attribute, which needs its name first. Find then returns the very same
    // object, so the table holds the attribute itself and not a copy.
    NiShaderAttributeInfoPtr spOwn = new Attribute;
    spOwn->SetName("own");
    ASSERT_TRUE(kTable.Add(spOwn));
    EXPECT_EQ(kTable.Find("OWN"), spOwn);
}

} // namespace
