/*
 * Loads every property class from hand-built files of several versions and checks how old data is
 * converted. A case supplies the version, the old flags word, the class's own bytes and a check;
 * the fixture turns them into a file with a second property behind the first. That file is loaded
 * and checked, loaded and saved again for a second check, and cut short at every length to see
 * that loading fails cleanly. The versions lie on both sides of the points where the flags or
 * their layout change.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiRendererSpecificProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/core/texture/tests/PropertyTestFiles.h"

namespace {

// One property read from a file of a given version: the old flags word (written only where
// the version has it), the class's own fields after it, and what the loaded property holds.
struct VersionCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
    const char* pcClass;
    // The word as the file holds it, before any conversion. Cases from FLAGS_VERSION on give 0
    // here and put the class's own flags, where it has them, first in kFields.
    std::uint16_t usOldFlags;
    std::function<void(ByteBuilder&)> kFields;
    // Runs on the property loaded from the case's file and again after a save and a second load,
    // so it may only check what both must share.
    std::function<void(NiProperty*)> kCheck;
};

void PrintTo(const VersionCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

constexpr std::uint32_t V4_2_1_0 = NiStreamVersion(4, 2, 1, 0);
constexpr std::uint32_t V5_0_0_21 = NiStreamVersion(5, 0, 0, 21);
constexpr std::uint32_t V5_0_0_22 = NiStreamVersion(5, 0, 0, 22);
constexpr std::uint32_t V10_0_1_0 = NiStreamVersion(10, 0, 1, 0);
constexpr std::uint32_t V10_0_1_2 = NiStreamVersion(10, 0, 1, 2);
constexpr std::uint32_t V20_0_0_4 = NiStreamVersion(20, 0, 0, 4);

// The number is captured by value, so the returned check stays valid in the case table after this
// call has ended.
template <class T>
std::function<void(NiProperty*)> FlagsAre(std::uint16_t usFlags) {
    return [usFlags](NiProperty* pk) { EXPECT_EQ(static_cast<T*>(pk)->GetFlags(), usFlags); };
}

void StencilFields(ByteBuilder& k) {
    // In file order: the enable byte, test function, reference, mask, the fail, depth-fail and
    // pass actions, and the draw mode. Neighbouring values differ, so reading two adjacent fields
    // in the wrong order would show.
    k.U8(1).U32(7).U32(3).U32(0x0F).U32(1).U32(2).U32(5).U32(3);
}

void CheckStencilFields(NiProperty* pk) {
    NiStencilProperty* p = static_cast<NiStencilProperty*>(pk);
    EXPECT_TRUE(p->GetStencilOn());
    EXPECT_EQ(p->GetStencilFunction(), NiStencilProperty::TEST_ALWAYS);
    EXPECT_EQ(p->GetStencilReference(), 3u);
    EXPECT_EQ(p->GetStencilMask(), 0x0Fu);
    EXPECT_EQ(p->GetStencilFailAction(), NiStencilProperty::ACTION_ZERO);
    EXPECT_EQ(p->GetStencilPassZFailAction(), NiStencilProperty::ACTION_REPLACE);
    EXPECT_EQ(p->GetStencilPassAction(), NiStencilProperty::ACTION_INVERT);
    EXPECT_EQ(p->GetDrawMode(), NiStencilProperty::DRAW_BOTH);
}

void MaterialFields(ByteBuilder& k) {
    // The twelve colour components are all different, so a swapped colour or channel is noticed.
    // They run ambient, diffuse, specular, emittance, followed by shininess and alpha.
    k.Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
    k.Float(7).Float(8).Float(9).Float(10).Float(11).Float(12);
    k.Float(20).Float(0.5f);
}

void CheckMaterialFields(NiProperty* pk) {
    NiMaterialProperty* p = static_cast<NiMaterialProperty*>(pk);
    EXPECT_EQ(p->GetAmbientColor(), NiColor(1, 2, 3));
    EXPECT_EQ(p->GetDiffuseColor(), NiColor(4, 5, 6));
    EXPECT_EQ(p->GetSpecularColor(), NiColor(7, 8, 9));
    EXPECT_EQ(p->GetEmittance(), NiColor(10, 11, 12));
    EXPECT_EQ(p->GetShininess(), 20.0f);
    EXPECT_EQ(p->GetAlpha(), 0.5f);
    // Loading is not a change the renderer has to see.
    EXPECT_EQ(p->GetRevisionID(), 1u);
}

void FogFields(ByteBuilder& k) {
    // The depth comes first, then the colour. All four are exact in binary, so the check can
    // compare for equality.
    k.Float(2.0f).Float(0.5f).Float(0.25f).Float(0.125f);
}

std::function<void(NiProperty*)> FogIs(std::uint16_t usFlags) {
    return [usFlags](NiProperty* pk) {
        NiFogProperty* p = static_cast<NiFogProperty*>(pk);
        EXPECT_EQ(p->GetFlags(), usFlags);
        EXPECT_EQ(p->GetDepth(), 2.0f);
        EXPECT_EQ(p->GetFogColor(), NiColor(0.5f, 0.25f, 0.125f));
    };
}

const VersionCase akCases[] = {
    {"AlphaOldFlagsLoseBits14And15", V10_0_1_0, "NiAlphaProperty", 0xC0ED,
     [](ByteBuilder& k) { k.U8(9); },
     [](NiProperty* pk) {
         NiAlphaProperty* p = static_cast<NiAlphaProperty*>(pk);
         // Old alpha flags keep the low 14 bits: 0xC0ED & 0x3FFF = 0x00ED.
         EXPECT_EQ(p->GetFlags(), 0x00ED);
         EXPECT_EQ(p->GetTestRef(), 9);
     }},
    {"AlphaOldestFile", V4_2_1_0, "NiAlphaProperty", 0x3FFF, [](ByteBuilder& k) { k.U8(0); },
     FlagsAre<NiAlphaProperty>(0x3FFF)},
    {"AlphaOwnFlagsTakenWhole", V10_0_1_2, "NiAlphaProperty", 0,
     [](ByteBuilder& k) { k.U16(0xC0ED).U8(255); },
     [](NiProperty* pk) {
         NiAlphaProperty* p = static_cast<NiAlphaProperty*>(pk);
         // The same word as in the old file above, but as the class's own flags it keeps bits 14
         // and 15.
         EXPECT_EQ(p->GetFlags(), 0xC0ED);
         EXPECT_EQ(p->GetTestRef(), 255);
     }},
    {"ZBufferOldFlagsKeepTwoBits", V10_0_1_0, "NiZBufferProperty", 0xFFFE,
     [](ByteBuilder& k) { k.U32(1); },
     [](NiProperty* pk) {
         NiZBufferProperty* p = static_cast<NiZBufferProperty*>(pk);
         // 0xFFFE & 0x0003 = 2, so the depth test is off and writing is on.
         EXPECT_EQ(p->GetFlags(), 2);
         EXPECT_EQ(p->GetTestFunction(), NiZBufferProperty::TEST_LESS);
     }},
    {"ZBufferOwnFlags", V10_0_1_2, "NiZBufferProperty", 0,
     [](ByteBuilder& k) { k.U16(0xFFFF).U32(7); }, FlagsAre<NiZBufferProperty>(0xFFFF)},
    {"ZBufferTestOutsideTheTableIsKept", V20_0_0_4, "NiZBufferProperty", 0,
     [](ByteBuilder& k) { k.U16(3).U32(99); },
     [](NiProperty* pk) {
         // The loader neither rejects nor clamps a number the enum has no name for, and saving has
         // to carry it through too.
         EXPECT_EQ(static_cast<NiZBufferProperty*>(pk)->GetTestFunction(), 99u);
     }},
    {"StencilIgnoresOldFlags", V10_0_1_0, "NiStencilProperty", 0xFFFF, StencilFields,
     CheckStencilFields},
    {"StencilOldestFile", V4_2_1_0, "NiStencilProperty", 0, StencilFields, CheckStencilFields},
    {"StencilNewest", V20_0_0_4, "NiStencilProperty", 0, StencilFields, CheckStencilFields},
    {"StencilValuesOutsideTheTablesAreKept", V20_0_0_4, "NiStencilProperty", 0,
     [](ByteBuilder& k) { k.U8(2).U32(8).U32(0).U32(0).U32(6).U32(100).U32(0xFFFFFFFF).U32(4); },
     [](NiProperty* pk) {
         NiStencilProperty* p = static_cast<NiStencilProperty*>(pk);
         // The file's byte is 2; anything other than 0 counts as on.
         EXPECT_TRUE(p->GetStencilOn());
         EXPECT_EQ(p->GetStencilFunction(), 8u);
         EXPECT_EQ(p->GetStencilFailAction(), 6u);
         EXPECT_EQ(p->GetStencilPassZFailAction(), 100u);
         EXPECT_EQ(p->GetStencilPassAction(), 0xFFFFFFFFu);
         EXPECT_EQ(p->GetDrawMode(), 4u);
     }},
    {"FogOldLayoutBefore5_0_0_22", V5_0_0_21, "NiFogProperty", 10, FogFields, FogIs(3)},
    {"FogOldLayoutMovesBits3And4", V4_2_1_0, "NiFogProperty", 0x001A, FogFields, FogIs(7)},
    {"FogOldLayoutDropsBit0", V4_2_1_0, "NiFogProperty", 0xFFE5, FogFields, FogIs(0)},
    {"FogOldFlagsFrom5_0_0_22", V5_0_0_22, "NiFogProperty", 10, FogFields, FogIs(2)},
    {"FogOldFlagsKeepThreeBits", V10_0_1_0, "NiFogProperty", 0xFFFF, FogFields, FogIs(7)},
    {"FogOwnFlags", V10_0_1_2, "NiFogProperty", 0,
     [](ByteBuilder& k) {
         // The own flags word stands ahead of the fields that older files have, so those can be
         // appended unchanged.
         k.U16(0xFFFF);
         FogFields(k);
     },
     FogIs(0xFFFF)},
    {"MaterialIgnoresOldFlags", V10_0_1_0, "NiMaterialProperty", 0xFFFF, MaterialFields,
     CheckMaterialFields},
    {"MaterialOldestFile", V4_2_1_0, "NiMaterialProperty", 0x1234, MaterialFields,
     CheckMaterialFields},
    {"VertexColorOldFlagsKeepThreeBits", V10_0_1_0, "NiVertexColorProperty", 0xFFFF,
     [](ByteBuilder& k) { k.U32(1).U32(0); },
     [](NiProperty* pk) {
         NiVertexColorProperty* p = static_cast<NiVertexColorProperty*>(pk);
         // Three bits of the old 0xFFFF are left. The two modes come from their own 32-bit fields
         // and not from the flags.
         EXPECT_EQ(p->GetFlags(), 7);
         EXPECT_EQ(p->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
         EXPECT_EQ(p->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
     }},
    {"VertexColorOwnFlags", V10_0_1_2, "NiVertexColorProperty", 0,
     [](ByteBuilder& k) { k.U16(0x00F0).U32(7).U32(9); },
     [](NiProperty* pk) {
         NiVertexColorProperty* p = static_cast<NiVertexColorProperty*>(pk);
         // None of the low three bits is set, so masking as for an old file would give 0 here.
         EXPECT_EQ(p->GetFlags(), 0x00F0);
         EXPECT_EQ(p->GetSourceMode(), 7u);
         EXPECT_EQ(p->GetLightingMode(), 9u);
     }},
    {"DitherOldFlagsKeepBit0", V10_0_1_0, "NiDitherProperty", 0xFFFF, [](ByteBuilder&) {},
     FlagsAre<NiDitherProperty>(1)},
    {"ShadeOldFlagsKeepBit0", V10_0_1_0, "NiShadeProperty", 0xFFFE, [](ByteBuilder&) {},
     FlagsAre<NiShadeProperty>(0)},
    {"SpecularOldFlagsKeepBit0", V4_2_1_0, "NiSpecularProperty", 0x0003, [](ByteBuilder&) {},
     FlagsAre<NiSpecularProperty>(1)},
    {"WireframeOldFlagsKeepBit0", V5_0_0_22, "NiWireframeProperty", 0x8000, [](ByteBuilder&) {},
     FlagsAre<NiWireframeProperty>(0)},
    {"WireframeOwnFlags", V10_0_1_2, "NiWireframeProperty", 0,
     [](ByteBuilder& k) { k.U16(0x8001); }, FlagsAre<NiWireframeProperty>(0x8001)},
    {"RendererSpecificReadsOnlyOldFlags", V10_0_1_0, "NiRendererSpecificProperty", 0xFFFF,
     [](ByteBuilder&) {}, [](NiProperty*) {}},
    {"RendererSpecificNewest", V20_0_0_4, "NiRendererSpecificProperty", 0, [](ByteBuilder&) {},
     [](NiProperty*) {}},
};

// The parameter interface is added by itself because PropertyTest is already a fixture;
// TestWithParam would bring in a second ::testing::Test base.
class NiPropertyVersions : public PropertyTest, public ::testing::WithParamInterface<VersionCase> {
protected:
    // Build
    //   The case's file: the property and, behind it, an alpha property whose test reference
    //   shows that the property took exactly its own bytes.
    ByteBuilder Build() const {
        const VersionCase& kCase = GetParam();
        PropertyFile kFile(kCase.uiVersion, {kCase.pcClass, "NiAlphaProperty"});
        // The first property's bytes must be complete before the second is begun, as the file is
        // built front to back.
        kCase.kFields(kFile.BeginProperty(0, "Prop", kCase.usOldFlags));
        ByteBuilder& kNext = kFile.BeginProperty(1, "Next", 0);
        // Mirrors the loader's rule: only files from FLAGS_VERSION on have this word. Written into
        // an older file, it would push the 77 out of place and the check on the test reference
        // would fail.
        if (kCase.uiVersion >= NiProperty::FLAGS_VERSION) {
            kNext.U16(0x00EC);
        }
        // If the first property read a byte too many or too few, the loader would be out of step
        // by now and would not find 77 here.
        kNext.U8(77);
        return kFile.Finish({0, 1});
    }
};

TEST_P(NiPropertyVersions, LoadsAndConvertsAsTheVersionSays) {
    const ByteBuilder kBytes = Build();
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                             static_cast<std::uint32_t>(kBytes.Size())))
        << kStream.GetErrorText();
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    NiAlphaProperty* pkNext = NiDynamicCast<NiAlphaProperty>(kStream.GetObjectAt(1));
    ASSERT_NE(pkNext, nullptr);
    EXPECT_EQ(pkNext->GetTestRef(), 77);
    // In an older file the flags come from the 0 given to BeginProperty.
    EXPECT_EQ(pkNext->GetFlags(), GetParam().uiVersion < NiProperty::FLAGS_VERSION ? 0 : 0x00EC);
    NiProperty* pkProperty = NiDynamicCast<NiProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkProperty, nullptr);
    EXPECT_STREQ(NiGetClassName(pkProperty), GetParam().pcClass);
    EXPECT_STREQ(pkProperty->GetName(), "Prop");
    GetParam().kCheck(pkProperty);
    // Old files leave the second property's 0 behind, even where the first one's flags were
    // 0xFFFF.
    if (GetParam().uiVersion < NiProperty::FLAGS_VERSION) {
        // Each property base leaves its old flags for the subclass; the last read stays.
        EXPECT_EQ(kStream.GetSavedPropertyFlags(), 0);
    }
}

// Saves only the first property. Its old flags have been converted once by then and must not be
// converted again: fog's 0x001A has to read as 7 after both loads.
TEST_P(NiPropertyVersions, SavingTheLoadedPropertyWritesTheNewestForm) {
    const ByteBuilder kBytes = Build();
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                             static_cast<std::uint32_t>(kBytes.Size())));
    // The pointer takes no reference of its own, so kStream has to stay in scope until the last
    // comparison.
    NiProperty* pkOld = NiDynamicCast<NiProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkOld, nullptr);
    NiObjectStream kAgain;
    ASSERT_TRUE(LoadFromBytes(kAgain, SaveToBytes(pkOld))) << kAgain.GetErrorText();
    NiProperty* pkNew = NiDynamicCast<NiProperty>(kAgain.GetObjectAt(0));
    ASSERT_NE(pkNew, nullptr);
    EXPECT_TRUE(pkNew->IsEqual(pkOld));
    // IsEqual alone would miss a value that both loads got wrong in the same way; the case's check
    // compares with fixed numbers.
    GetParam().kCheck(pkNew);
}

TEST_P(NiPropertyVersions, EveryShortenedFileFailsToLoad) {
    const ByteBuilder kBytes = Build();
    // Starts with an empty file and ends one byte short of the full one, where only the second
    // property's test reference is missing.
    for (std::size_t uiSize = 0; uiSize < kBytes.Size(); uiSize++) {
        SCOPED_TRACE(uiSize);
        // A new stream for each length, so that nothing from an earlier attempt can affect the
        // count.
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                                  static_cast<std::uint32_t>(uiSize)));
        // Also holds where the first property was complete and only the second was cut: a failed
        // load leaves no objects behind.
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
}

// The case table is defined earlier in the same file, so it is filled before this line reads it.
INSTANTIATE_TEST_SUITE_P(Files, NiPropertyVersions, ::testing::ValuesIn(akCases),
                         [](const ::testing::TestParamInfo<VersionCase>& kInfo) {
                             return std::string(kInfo.param.pcLabel);
                         });

} // namespace
