/*
 * Exercises a shader attribute that holds one typed value at a time, together with an optional
 * range and a set of flag bits. Setting a value switches the type, and a value getter returns
 * false when the type is not its own. Setting a range works the other way round: it never switches
 * the type and is refused when the type does not fit. Each test builds its own attribute, drives
 * it through matching setters and getters, and looks at what stays behind after a switch, a
 * refusal or a copy.
 */
#include "engine/renderer/shader/NiShaderAttributeInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Attr = NiShaderAttributeInfo;

// The new object goes straight into a smart pointer, so each test releases its attribute simply by
// leaving scope, even when an ASSERT returns early.
NiRefPtr<Attr> MakeAttribute() {
    return new Attr;
}

TEST(NiShaderAttributeInfo, NewAttributeIsUndefined) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    EXPECT_EQ(spAttr->GetType(), Attr::ATTRIB_TYPE_UNDEFINED);
    EXPECT_EQ(spAttr->GetFlags(), 0u);
    bool bValue = true;
    EXPECT_FALSE(spAttr->GetValue_Bool(bValue));
}

// Each setter gives its type, and only that type's getter answers.
TEST(NiShaderAttributeInfo, EachSetterSwitchesTheTypeAndOnlyItsGetterAnswers) {
    // Sixteen floats satisfy the largest setter, the 4 x 4 matrix, and the smaller ones read only
    // the start of the same array.
    const float afFloats[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct Case {
        const char* m_pcName;
        std::function<bool(Attr&)> m_kSet;
        std::uint32_t m_uiType;
    };
    // The table pairs each setter with the type it must produce. Color and ColorA are two ways to
    // fill one type, so both rows expect ATTRIB_TYPE_COLOR. The lambdas that use afFloats capture
    // it by reference, which holds because the array outlives the table.
    const Case akCases[] = {
        {"bool", [](Attr& a) { return a.SetValue_Bool(true); }, Attr::ATTRIB_TYPE_BOOL},
        {"string", [](Attr& a) { return a.SetValue_String("text"); }, Attr::ATTRIB_TYPE_STRING},
        {"uint", [](Attr& a) { return a.SetValue_UnsignedInt(7); }, Attr::ATTRIB_TYPE_UNSIGNEDINT},
        {"float", [](Attr& a) { return a.SetValue_Float(0.5f); }, Attr::ATTRIB_TYPE_FLOAT},
        {"point2", [&](Attr& a) { return a.SetValue_Point2(afFloats); }, Attr::ATTRIB_TYPE_POINT2},
        {"point3", [&](Attr& a) { return a.SetValue_Point3(afFloats); }, Attr::ATTRIB_TYPE_POINT3},
        {"point4", [&](Attr& a) { return a.SetValue_Point4(afFloats); }, Attr::ATTRIB_TYPE_POINT4},
        {"matrix3", [&](Attr& a) { return a.SetValue_Matrix3(afFloats); },
         Attr::ATTRIB_TYPE_MATRIX3},
        {"matrix4", [&](Attr& a) { return a.SetValue_Matrix4(afFloats); },
         Attr::ATTRIB_TYPE_MATRIX4},
        {"color", [&](Attr& a) { return a.SetValue_Color(afFloats); }, Attr::ATTRIB_TYPE_COLOR},
        {"colora", [&](Attr& a) { return a.SetValue_ColorA(afFloats); }, Attr::ATTRIB_TYPE_COLOR},
        {"texture", [](Attr& a) { return a.SetValue_Texture(3, "BaseMap"); },
         Attr::ATTRIB_TYPE_TEXTURE},
        {"array", [&](Attr& a) { return a.SetValue_Array(afFloats, 4, 4, 4); },
         Attr::ATTRIB_TYPE_ARRAY},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<Attr> spAttr = MakeAttribute();
        // Start from a string so that each switch has one to free.
        spAttr->SetValue_String("previous");
        ASSERT_TRUE(kCase.m_kSet(*spAttr)) << kCase.m_pcName;
        EXPECT_EQ(spAttr->GetType(), kCase.m_uiType) << kCase.m_pcName;

        bool bValue = false;
        const char* pcText = nullptr;
        std::uint32_t uiValue = 0;
        float fValue = 0;
        float afOut[16] = {};
        const std::uint32_t uiType = kCase.m_uiType;
        // Each result is compared with whether the getter's own type is the current one. In the
        // float row GetValue_Float must return true and the other nine must return false; in the
        // texture and array rows all ten must return false.
        EXPECT_EQ(spAttr->GetValue_Bool(bValue), uiType == Attr::ATTRIB_TYPE_BOOL);
        EXPECT_EQ(spAttr->GetValue_String(pcText), uiType == Attr::ATTRIB_TYPE_STRING);
        EXPECT_EQ(spAttr->GetValue_UnsignedInt(uiValue), uiType == Attr::ATTRIB_TYPE_UNSIGNEDINT);
        EXPECT_EQ(spAttr->GetValue_Float(fValue), uiType == Attr::ATTRIB_TYPE_FLOAT);
        EXPECT_EQ(spAttr->GetValue_Point2(afOut), uiType == Attr::ATTRIB_TYPE_POINT2);
        EXPECT_EQ(spAttr->GetValue_Point3(afOut), uiType == Attr::ATTRIB_TYPE_POINT3);
        EXPECT_EQ(spAttr->GetValue_Point4(afOut), uiType == Attr::ATTRIB_TYPE_POINT4);
        EXPECT_EQ(spAttr->GetValue_Matrix3(afOut), uiType == Attr::ATTRIB_TYPE_MATRIX3);
        EXPECT_EQ(spAttr->GetValue_Matrix4(afOut, sizeof(afOut)),
                  uiType == Attr::ATTRIB_TYPE_MATRIX4);
        EXPECT_EQ(spAttr->GetValue_Color(afOut), uiType == Attr::ATTRIB_TYPE_COLOR);
    }
}

TEST(NiShaderAttributeInfo, ValuesReadBackInTheirLayouts) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    const float afIn[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    float afOut[16];

    spAttr->SetValue_Point3(afIn);
    std::memset(afOut, 0, sizeof(afOut));
    ASSERT_TRUE(spAttr->GetValue_Point3(afOut));
    // One float more than the point has is compared. The buffer was zeroed first, so the trailing
    // 0 shows that the getter wrote three floats and left the fourth alone.
    EXPECT_EQ(std::vector<float>(afOut, afOut + 4), (std::vector<float>{1, 2, 3, 0}));

    // A 3 x 3 matrix keeps its nine floats through the row-of-four storage.
    spAttr->SetValue_Matrix3(afIn);
    std::memset(afOut, 0, sizeof(afOut));
    ASSERT_TRUE(spAttr->GetValue_Matrix3(afOut));
    // The tenth float must still be 0: the padding of the stored rows may neither appear between
    // the nine values nor be written after them.
    EXPECT_EQ(std::vector<float>(afOut, afOut + 10),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));

    spAttr->SetValue_Matrix4(afIn);
    ASSERT_TRUE(spAttr->GetValue_Matrix4(afOut, sizeof(afOut)));
    EXPECT_EQ(std::memcmp(afOut, afIn, sizeof(afIn)), 0);

    std::uint32_t uiSlot = 0;
    const char* pcMap = nullptr;
    // The slot number and the map name are set together and come back from one call, so both
    // outputs are checked against the same setter.
    spAttr->SetValue_Texture(5, "NormalMap");
    ASSERT_TRUE(spAttr->GetValue_Texture(uiSlot, pcMap));
    EXPECT_EQ(uiSlot, 5u);
    EXPECT_STREQ(pcMap, "NormalMap");
}

TEST(NiShaderAttributeInfo, ColorGetsAlphaOne) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    // The fourth float is a probe. SetValue_Color must ignore it and store an alpha of 1, while
    // SetValue_ColorA, given the same array, must keep the 0.25.
    const float afRgb[4] = {0.5f, 0.5f, 0.5f, 0.25f};
    float afOut[4] = {};
    ASSERT_TRUE(spAttr->SetValue_Color(afRgb));
    ASSERT_TRUE(spAttr->GetValue_Color(afOut));
    EXPECT_EQ(std::vector<float>(afOut, afOut + 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    ASSERT_TRUE(spAttr->SetValue_ColorA(afRgb));
    ASSERT_TRUE(spAttr->GetValue_Color(afOut));
    EXPECT_EQ(afOut[3], 0.25f);

    // Both ends have just three floats, so the setter has to supply the alpha without reading a
    // fourth. It is 1 at both ends: the minimum reads back as {0, 0, 0, 1} and the maximum as {1,
    // 0.5, 0.25, 1}.
    const float afMin[3] = {0, 0, 0};
    const float afMax[3] = {1, 0.5f, 0.25f};
    ASSERT_TRUE(spAttr->SetRange_Color(afMin, afMax));
    float afGotMin[4];
    float afGotMax[4];
    ASSERT_TRUE(spAttr->GetRange_Floats(afGotMin, afGotMax, 4));
    EXPECT_EQ(afGotMin[3], 1.0f);
    EXPECT_EQ(afGotMax[3], 1.0f);
    EXPECT_EQ(afGotMax[1], 0.5f);
}

TEST(NiShaderAttributeInfo, FloatOverAStringFreesItAndSwitches) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    spAttr->SetValue_String("a string that must be freed");
    ASSERT_TRUE(spAttr->SetValue_Float(2.5f));
    EXPECT_EQ(spAttr->GetType(), Attr::ATTRIB_TYPE_FLOAT);
    const char* pcText = nullptr;
    // The type check has to refuse here, because the text set earlier was freed by the switch and
    // a pointer to it would dangle.
    EXPECT_FALSE(spAttr->GetValue_String(pcText));
    float fValue = 0;
    ASSERT_TRUE(spAttr->GetValue_Float(fValue));
    EXPECT_EQ(fValue, 2.5f);
    // Back to a string: the old text is gone.
    spAttr->SetType(Attr::ATTRIB_TYPE_STRING);
    // Changing the type alone supplies no value. The getter still returns true because the type
    // matches, so a caller has to test the pointer as well as the result.
    ASSERT_TRUE(spAttr->GetValue_String(pcText));
    EXPECT_EQ(pcText, nullptr);
}

TEST(NiShaderAttributeInfo, StringReusesALargerBufferAndClearsOnEmpty) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    const char* pcFirst = nullptr;
    const char* pcNow = nullptr;
    spAttr->SetValue_String("a longer text");
    spAttr->GetValue_String(pcFirst);
    spAttr->SetValue_String("short");
    spAttr->GetValue_String(pcNow);
    // The same address shows that the buffer was reused: "short" needs 6 bytes and the first text
    // took 14. A pointer obtained earlier therefore sees the new text, and must not be kept across
    // a set as if it were a snapshot.
    EXPECT_EQ(pcNow, pcFirst);
    EXPECT_STREQ(pcNow, "short");
    spAttr->SetValue_String("a text longer than the first one");
    spAttr->GetValue_String(pcNow);
    // This text does not fit in the first buffer, so only its content is checked and not its
    // address. From here on pcFirst may point to freed memory and is not used again.
    EXPECT_STREQ(pcNow, "a text longer than the first one");
    spAttr->SetValue_String("");
    spAttr->GetValue_String(pcNow);
    EXPECT_EQ(pcNow, nullptr);
    EXPECT_EQ(spAttr->GetType(), Attr::ATTRIB_TYPE_STRING);
}

// A range setter answers only for its own types, and marks the attribute ranged.
TEST(NiShaderAttributeInfo, RangeSettersAnswerOnlyForTheirTypes) {
    const float afMin[4] = {0, 0, 0, 0};
    const float afMax[4] = {1, 1, 1, 1};
    // Holds one range setter and the types it must accept; each type not listed must be refused.
    struct Range {
        const char* m_pcName;
        std::function<bool(Attr&)> m_kSet;
        std::vector<std::uint32_t> m_kTypes;
    };
    // The integer range is the one setter that accepts two types, since a string attribute can
    // carry an integer range too. Color and ColorA ranges again share one type.
    const Range akRanges[] = {
        {"uint",
         [](Attr& a) { return a.SetRange_UnsignedInt(1, 9); },
         {Attr::ATTRIB_TYPE_STRING, Attr::ATTRIB_TYPE_UNSIGNEDINT}},
        {"float", [](Attr& a) { return a.SetRange_Float(0, 1); }, {Attr::ATTRIB_TYPE_FLOAT}},
        {"point2",
         [&](Attr& a) { return a.SetRange_Point2(afMin, afMax); },
         {Attr::ATTRIB_TYPE_POINT2}},
        {"point3",
         [&](Attr& a) { return a.SetRange_Point3(afMin, afMax); },
         {Attr::ATTRIB_TYPE_POINT3}},
        {"point4",
         [&](Attr& a) { return a.SetRange_Point4(afMin, afMax); },
         {Attr::ATTRIB_TYPE_POINT4}},
        {"color",
         [&](Attr& a) { return a.SetRange_Color(afMin, afMax); },
         {Attr::ATTRIB_TYPE_COLOR}},
        {"colora",
         [&](Attr& a) { return a.SetRange_ColorA(afMin, afMax); },
         {Attr::ATTRIB_TYPE_COLOR}},
    };
    // All 13 types are tried against each of the 7 setters, 91 pairs in all. A type added to the
    // attribute needs an entry here, or its refusals go untested.
    const std::uint32_t auiTypes[] = {
        Attr::ATTRIB_TYPE_UNDEFINED,   Attr::ATTRIB_TYPE_BOOL,   Attr::ATTRIB_TYPE_STRING,
        Attr::ATTRIB_TYPE_UNSIGNEDINT, Attr::ATTRIB_TYPE_FLOAT,  Attr::ATTRIB_TYPE_POINT2,
        Attr::ATTRIB_TYPE_POINT3,      Attr::ATTRIB_TYPE_POINT4, Attr::ATTRIB_TYPE_MATRIX3,
        Attr::ATTRIB_TYPE_MATRIX4,     Attr::ATTRIB_TYPE_COLOR,  Attr::ATTRIB_TYPE_TEXTURE,
        Attr::ATTRIB_TYPE_ARRAY,
    };
    for (const Range& kRange : akRanges) {
        for (std::uint32_t uiType : auiTypes) {
            // A fresh attribute for each pair keeps the ranged flag of an accepted call from
            // leaking into the next check.
            NiRefPtr<Attr> spAttr = MakeAttribute();
            spAttr->SetType(uiType);
            bool bAllowed = false;
            for (std::uint32_t uiAllowed : kRange.m_kTypes) {
                bAllowed = bAllowed || uiAllowed == uiType;
            }
            // The return value and the ranged flag must agree. The integer setter on a string
            // gives true and sets the flag; on a float it gives false and leaves the flag clear.
            EXPECT_EQ(kRange.m_kSet(*spAttr), bAllowed) << kRange.m_pcName << " on " << uiType;
            EXPECT_EQ(spAttr->IsRanged(), bAllowed) << kRange.m_pcName << " on " << uiType;
            // Accepted or refused, a range setter must leave the type as it was.
            EXPECT_EQ(spAttr->GetType(), uiType);
        }
    }
}

TEST(NiShaderAttributeInfo, RefusedFloatRangeChangesNothing) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    spAttr->SetValue_UnsignedInt(4);
    spAttr->SetRange_UnsignedInt(2, 8);
    // The accepted range has just set the flag, so it is cleared by hand; otherwise a refused call
    // that wrongly set it would go unnoticed. Clearing it does not erase the ends, which is why 2
    // and 8 still read back below.
    spAttr->SetRanged(false);
    // Value and range are read after this refusal because a setter that wrote before checking the
    // type would overwrite the 4, the 2 or the 8.
    EXPECT_FALSE(spAttr->SetRange_Float(0.0f, 1.0f));
    EXPECT_EQ(spAttr->GetType(), Attr::ATTRIB_TYPE_UNSIGNEDINT);
    EXPECT_FALSE(spAttr->IsRanged());
    std::uint32_t uiValue = 0;
    std::uint32_t uiMin = 0;
    std::uint32_t uiMax = 0;
    ASSERT_TRUE(spAttr->GetValue_UnsignedInt(uiValue));
    ASSERT_TRUE(spAttr->GetRange_UnsignedInt(uiMin, uiMax));
    EXPECT_EQ(uiValue, 4u);
    EXPECT_EQ(uiMin, 2u);
    EXPECT_EQ(uiMax, 8u);
}

TEST(NiShaderAttributeInfo, Matrix4IntoASmallBufferCopiesNothing) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    float afIn[16];
    for (int i = 0; i < 16; i++) {
        afIn[i] = static_cast<float>(i + 1);
    }
    spAttr->SetValue_Matrix4(afIn);
    float afOut[16];
    // No input value is negative, so any element that is not -1 afterwards was written by the
    // getter.
    for (float& f : afOut) {
        f = -1.0f;
    }
    // The size is in bytes, and the matrix needs 16 floats of 4 bytes, 64 in all. With 32, and
    // even with 63, nothing may be written, not even the rows that would fit. The result is still
    // true because it reports the matching type, not a finished copy.
    EXPECT_TRUE(spAttr->GetValue_Matrix4(afOut, 32));
    EXPECT_TRUE(spAttr->GetValue_Matrix4(afOut, 63));
    for (float f : afOut) {
        EXPECT_EQ(f, -1.0f);
    }
    EXPECT_TRUE(spAttr->GetValue_Matrix4(afOut, 64));
    EXPECT_EQ(afOut[15], 16.0f);
}

TEST(NiShaderAttributeInfo, FlagsBits) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    spAttr->SetHidden(true);
    EXPECT_EQ(spAttr->GetFlags(), Attr::FLAG_HIDDEN);
    spAttr->SetRanged(true);
    // Each setter touches its own bit: setting ranged keeps hidden, and clearing hidden below
    // keeps ranged.
    EXPECT_EQ(spAttr->GetFlags(), Attr::FLAG_HIDDEN | Attr::FLAG_RANGED);
    spAttr->SetHidden(false);
    EXPECT_TRUE(spAttr->IsRanged());
    EXPECT_FALSE(spAttr->IsHidden());
    // This replaces the whole word instead of adding to it. The ranged bit was still set before
    // the call, yet exactly 0x10 must remain.
    spAttr->SetFlags(0x10);
    EXPECT_EQ(spAttr->GetFlags(), 0x10u);
}

TEST(NiShaderAttributeInfo, ArrayCopiesElementSizeTimesCountBytes) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    // Three elements of 2 bytes: exactly 6 bytes are read, value and range alike (the
    // sanitizer catches a read past these arrays).
    const std::uint8_t aucValue[6] = {1, 2, 3, 4, 5, 6};
    // The range ends are as long as the value, one byte for each value byte, and differ from each
    // other so that swapped ends would show.
    const std::uint8_t aucMin[6] = {0, 0, 0, 0, 0, 0};
    const std::uint8_t aucMax[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(spAttr->SetValue_Array(aucValue, Attr::ATTRIB_TYPE_UNSIGNEDINT, 2, 3));
    const void* pvData = nullptr;
    std::uint32_t uiElementType = 0;
    std::uint32_t uiElementSize = 0;
    std::uint32_t uiCount = 0;
    ASSERT_TRUE(spAttr->GetValue_Array(pvData, uiElementType, uiElementSize, uiCount));
    // A different address shows that the attribute keeps its own copy, so the caller's array need
    // not outlive the call.
    EXPECT_NE(pvData, aucValue);
    EXPECT_EQ(std::memcmp(pvData, aucValue, 6), 0);
    EXPECT_EQ(uiElementType, Attr::ATTRIB_TYPE_UNSIGNEDINT);
    EXPECT_EQ(uiElementSize, 2u);
    EXPECT_EQ(uiCount, 3u);

    // The range must match the array's shape.
    EXPECT_FALSE(spAttr->SetRange_Array(2, 4, aucMin, aucMax));
    // The arguments are element size, then count. A refusal has to come before any read, since a 3
    // by 3 shape would take nine bytes from arrays of six.
    EXPECT_FALSE(spAttr->SetRange_Array(3, 3, aucMin, aucMax));
    ASSERT_TRUE(spAttr->SetRange_Array(2, 3, aucMin, aucMax));
    EXPECT_TRUE(spAttr->IsRanged());
    const void* pvMin = nullptr;
    const void* pvMax = nullptr;
    ASSERT_TRUE(spAttr->GetRange_Array(pvMin, pvMax));
    ASSERT_NE(pvMin, nullptr);
    ASSERT_NE(pvMax, nullptr);
    EXPECT_EQ(std::memcmp(pvMin, aucMin, 6), 0);
    EXPECT_EQ(std::memcmp(pvMax, aucMax, 6), 0);

    // One end missing clears both.
    ASSERT_TRUE(spAttr->SetRange_Array(2, 3, aucMin, nullptr));
    // Both pointers still hold the ends read earlier, so the nulls below must come from this call.
    // It succeeds even without a range, so a caller has to test the pointers before reading
    // through them.
    ASSERT_TRUE(spAttr->GetRange_Array(pvMin, pvMax));
    EXPECT_EQ(pvMin, nullptr);
    EXPECT_EQ(pvMax, nullptr);

    // A range setter of another type is refused on an array.
    EXPECT_FALSE(spAttr->SetRange_UnsignedInt(0, 1));
}

TEST(NiShaderAttributeInfo, BadArraysAreRefusedAndLeaveItEmpty) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    const std::uint8_t aucValue[4] = {1, 2, 3, 4};
    // Null data is refused because the count is 1; with a count of 0 the same null is accepted at
    // the end of this test.
    EXPECT_FALSE(spAttr->SetValue_Array(nullptr, 3, 4, 1));
    // 0x10000 times 0x10000 is 2 to the power of 32, which wraps to 0 in 32 bits. A size check on
    // the wrapped product would take this for an empty array, so the overflow has to be caught
    // before the sizes are used.
    EXPECT_FALSE(spAttr->SetValue_Array(aucValue, 3, 0x10000, 0x10000));
    // A refused value still switches the type, unlike a refused range, and leaves an array with no
    // elements.
    EXPECT_EQ(spAttr->GetType(), Attr::ATTRIB_TYPE_ARRAY);
    // The outputs start as non-null and 9, so a null pointer and a zero count can only have been
    // written by the getter.
    const void* pvData = aucValue;
    std::uint32_t uiElementType = 9;
    std::uint32_t uiElementSize = 9;
    std::uint32_t uiCount = 9;
    ASSERT_TRUE(spAttr->GetValue_Array(pvData, uiElementType, uiElementSize, uiCount));
    EXPECT_EQ(pvData, nullptr);
    EXPECT_EQ(uiCount, 0u);
    // An empty array is a valid one.
    EXPECT_TRUE(spAttr->SetValue_Array(nullptr, 3, 4, 0));
}

TEST(NiShaderAttributeInfo, CopyFromCopiesEveryTypeWithItsRange) {
    const float afValue[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float afMin[4] = {-1, -2, -3, -4};
    const float afMax[4] = {10, 20, 30, 40};
    const std::uint8_t aucArray[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint8_t aucArrayMin[8] = {};
    const std::uint8_t aucArrayMax[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // Each row fills the source with a value and, where the type takes one, a range. The rows
    // without a range check that the copy does not gain one.
    struct Case {
        const char* m_pcName;
        std::function<void(Attr&)> m_kFill;
    };
    const Case akCases[] = {
        {"bool", [](Attr& a) { a.SetValue_Bool(true); }},
        {"string",
         [](Attr& a) {
             a.SetValue_String("hello");
             a.SetRange_UnsignedInt(1, 5);
         }},
        {"uint",
         [](Attr& a) {
             a.SetValue_UnsignedInt(3);
             a.SetRange_UnsignedInt(0, 7);
         }},
        {"float",
         [](Attr& a) {
             a.SetValue_Float(0.5f);
             a.SetRange_Float(0.0f, 1.0f);
         }},
        {"point2",
         [&](Attr& a) {
             a.SetValue_Point2(afValue);
             a.SetRange_Point2(afMin, afMax);
         }},
        {"point3",
         [&](Attr& a) {
             a.SetValue_Point3(afValue);
             a.SetRange_Point3(afMin, afMax);
         }},
        {"point4",
         [&](Attr& a) {
             a.SetValue_Point4(afValue);
             a.SetRange_Point4(afMin, afMax);
         }},
        {"color",
         [&](Attr& a) {
             a.SetValue_ColorA(afValue);
             a.SetRange_ColorA(afMin, afMax);
         }},
        {"matrix3", [&](Attr& a) { a.SetValue_Matrix3(afValue); }},
        {"matrix4", [&](Attr& a) { a.SetValue_Matrix4(afValue); }},
        {"texture", [](Attr& a) { a.SetValue_Texture(2, "GlossMap"); }},
        {"array",
         [&](Attr& a) {
             a.SetValue_Array(aucArray, 4, 4, 2);
             a.SetRange_Array(4, 2, aucArrayMin, aucArrayMax);
         }},
        {"unranged float", [](Attr& a) { a.SetValue_Float(0.25f); }},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<Attr> spSource = MakeAttribute();
        spSource->SetName("Source");
        spSource->SetDescription("What is copied");
        kCase.m_kFill(*spSource);
        // Set after the fill, so the flags that must be copied are hidden and ranged for the rows
        // with a range and hidden alone for the rest.
        spSource->SetHidden(true);

        NiRefPtr<Attr> spCopy = MakeAttribute();
        // Something to replace: a string and a texture-map name.
        spCopy->SetValue_Texture(7, "OldMap");
        // The string comes last, so the copy starts with string as its type while the map name was
        // set under an earlier type. The copy must replace both, whatever type the source has.
        spCopy->SetValue_String("old");
        spCopy->CopyFrom(*spSource);

        EXPECT_STREQ(spCopy->GetName(), "Source") << kCase.m_pcName;
        EXPECT_STREQ(spCopy->GetDescription(), "What is copied") << kCase.m_pcName;
        EXPECT_EQ(spCopy->GetType(), spSource->GetType()) << kCase.m_pcName;
        EXPECT_EQ(spCopy->GetFlags(), spSource->GetFlags()) << kCase.m_pcName;

        // From here on the same getters run on both attributes for each row. Where the type does
        // not match, both calls return false and the paired outputs stay equal, so most checks
        // need no branch on the type.
        bool b1 = false;
        bool b2 = false;
        EXPECT_EQ(spCopy->GetValue_Bool(b1), spSource->GetValue_Bool(b2));
        EXPECT_EQ(b1, b2) << kCase.m_pcName;
        const char* pc1 = nullptr;
        const char* pc2 = nullptr;
        // Strings need a branch: without a text both pointers would be null, and the check that
        // they differ would fail.
        if (spSource->GetValue_String(pc2)) {
            ASSERT_TRUE(spCopy->GetValue_String(pc1));
            EXPECT_STREQ(pc1, pc2);
            // Equal text at different addresses means a deep copy. With a shared buffer, freeing
            // or changing one attribute's text would also hit the other.
            EXPECT_NE(pc1, pc2);
        }
        std::uint32_t ui1 = 0;
        std::uint32_t ui2 = 0;
        std::uint32_t uiMax1 = 0;
        std::uint32_t uiMax2 = 0;
        EXPECT_EQ(spCopy->GetValue_UnsignedInt(ui1), spSource->GetValue_UnsignedInt(ui2));
        EXPECT_EQ(ui1, ui2) << kCase.m_pcName;
        EXPECT_EQ(spCopy->GetRange_UnsignedInt(ui1, uiMax1),
                  spSource->GetRange_UnsignedInt(ui2, uiMax2));
        EXPECT_EQ(ui1, ui2) << kCase.m_pcName;
        EXPECT_EQ(uiMax1, uiMax2) << kCase.m_pcName;

        // One array gathers the results of several getters so that a single comparison covers
        // them: the float at 0, the lower end of its range at 1, Point4 at 2 to 5, Color at 6 to
        // 9, Point2 at 10 and 11, and Point3 at 12 to 14. A getter added here needs elements of
        // its own, or it overwrites an earlier result.
        float af1[16] = {};
        float af2[16] = {};
        float afMax1[4] = {};
        float afMax2[4] = {};
        EXPECT_EQ(spCopy->GetValue_Float(af1[0]), spSource->GetValue_Float(af2[0]));
        EXPECT_EQ(spCopy->GetRange_Float(af1[1], afMax1[0]),
                  spSource->GetRange_Float(af2[1], afMax2[0]));
        EXPECT_EQ(spCopy->GetValue_Point4(af1 + 2), spSource->GetValue_Point4(af2 + 2));
        EXPECT_EQ(spCopy->GetValue_Color(af1 + 6), spSource->GetValue_Color(af2 + 6));
        EXPECT_EQ(spCopy->GetValue_Point2(af1 + 10), spSource->GetValue_Point2(af2 + 10));
        EXPECT_EQ(spCopy->GetValue_Point3(af1 + 12), spSource->GetValue_Point3(af2 + 12));
        EXPECT_EQ(std::memcmp(af1, af2, sizeof(af1)), 0) << kCase.m_pcName;
        float afMin1[4] = {};
        float afMin2[4] = {};
        // Reads the range as four floats, whatever the type. Element 0 of the maximum arrays may
        // already hold the result of GetRange_Float, but it does so on both sides alike.
        EXPECT_EQ(spCopy->GetRange_Floats(afMin1, afMax1, 4),
                  spSource->GetRange_Floats(afMin2, afMax2, 4));
        EXPECT_EQ(std::memcmp(afMin1, afMin2, sizeof(afMin1)), 0) << kCase.m_pcName;
        EXPECT_EQ(std::memcmp(afMax1, afMax2, sizeof(afMax1)), 0) << kCase.m_pcName;

        // The 25 floats are 9 for the 3 x 3 matrix and 16 for the 4 x 4 one, which starts at index
        // 9. The 64 bytes passed as its buffer size are exactly what is left of the array.
        float afM1[25] = {};
        float afM2[25] = {};
        EXPECT_EQ(spCopy->GetValue_Matrix3(afM1), spSource->GetValue_Matrix3(afM2));
        EXPECT_EQ(spCopy->GetValue_Matrix4(afM1 + 9, 64), spSource->GetValue_Matrix4(afM2 + 9, 64))
            << kCase.m_pcName;
        EXPECT_EQ(std::memcmp(afM1, afM2, sizeof(afM1)), 0) << kCase.m_pcName;

        const char* pcMap1 = nullptr;
        const char* pcMap2 = nullptr;
        EXPECT_EQ(spCopy->GetValue_Texture(ui1, pcMap1), spSource->GetValue_Texture(ui2, pcMap2));
        // Slot and name are compared only when the source returned a map name; for the other rows
        // pcMap2 keeps its null.
        if (pcMap2) {
            EXPECT_EQ(ui1, ui2);
            EXPECT_STREQ(pcMap1, pcMap2);
        }

        const void* pv1 = nullptr;
        const void* pv2 = nullptr;
        std::uint32_t auiShape1[3] = {};
        std::uint32_t auiShape2[3] = {};
        if (spSource->GetValue_Array(pv2, auiShape2[0], auiShape2[1], auiShape2[2])) {
            ASSERT_TRUE(spCopy->GetValue_Array(pv1, auiShape1[0], auiShape1[1], auiShape1[2]));
            EXPECT_EQ(std::memcmp(auiShape1, auiShape2, sizeof(auiShape1)), 0);
            // Eight bytes is the whole array of this row, element size 4 times count 2.
            EXPECT_EQ(std::memcmp(pv1, pv2, 8), 0);
            const void* pvMin = nullptr;
            const void* pvMax = nullptr;
            // The range has to arrive as data of its own, not merely as the ranged flag compared
            // above.
            ASSERT_TRUE(spCopy->GetRange_Array(pvMin, pvMax));
            ASSERT_NE(pvMax, nullptr);
            EXPECT_EQ(std::memcmp(pvMax, aucArrayMax, 8), 0);
        }
    }
}

TEST(NiShaderAttributeInfo, CopyFromItselfKeepsEverything) {
    NiRefPtr<Attr> spAttr = MakeAttribute();
    spAttr->SetName("Self");
    spAttr->SetValue_String("kept");
    // Source and target are the same object here. A copy that freed its old text before reading
    // the source would lose "kept", so the copy has to notice this case or read before it frees.
    spAttr->CopyFrom(*spAttr);
    const char* pcText = nullptr;
    ASSERT_TRUE(spAttr->GetValue_String(pcText));
    EXPECT_STREQ(pcText, "kept");
    EXPECT_STREQ(spAttr->GetName(), "Self");
}

} // namespace
