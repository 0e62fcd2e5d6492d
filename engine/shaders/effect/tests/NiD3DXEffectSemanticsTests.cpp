// The effect parameter semantics: object parameters with their types, automatic indices,
// modifier annotations and the incompatibility report, and the predefined mappings with the
// inverse and transpose forms and the column-major flip.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/shaders/effect/NiD3DXEffectParser.h"
#include "engine/shaders/effect/tests/NiD3DXEffectTestSupport.h"

namespace {

using Desc = NiD3DXEffectParameterDesc;
using Parser = NiD3DXEffectParser;

// IncompatibleReport
//   The report of an incompatible object semantic on a parameter.
std::string IncompatibleReport(const char* pcName) {
    // The quotes around the name and the closing newline belong to the expected text, so a change
    // in the parser's wording has to be repeated here or the reported cases below fail.
    return std::string("NiD3DXEffectParser Error: Semantic specified for incompatible object "
                       "type on \"") +
           pcName + "\" parameter\n";
}

// Adds nothing to the shared fixture; the name groups the tests that compile an effect, while the
// suites further down call the parser's static lookups without one.
class NiD3DXEffectSemantics : public ni_effect_test::EffectTest {};

TEST_F(NiD3DXEffectSemantics, ObjectIndicesCountPerType) {
    // Declaration order carries the expectation, because parsing in this order draws the automatic
    // indices. First takes point light 0 and Second 1, Spot starts its own type at 0, Given brings
    // its 5, and Third, spelled in capitals, still counts as a point light and takes 2.
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float4 First : Diffuse < string Object = "PointLight"; >;
float4 Second : Diffuse < string Object = "PointLight"; >;
float4 Spot : Diffuse < string Object = "SpotLight"; >;
float4 Given : Diffuse < string Object = "PointLight"; int ObjectIndex = 5; >;
float4 Third : Diffuse < string Object = "POINTLIGHT"; >;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    // One row for each parameter, in the order of the source, since the loop uses the parameter
    // number as the row number.
    struct Case {
        std::uint32_t m_uiType;
        std::uint32_t m_uiIndex;
    };
    // The given index leaves the point-light counter at 2.
    const Case akCases[] = {{2, 0}, {2, 1}, {4, 0}, {2, 5}, {2, 2}};
    std::uint32_t uiParameters = 0;
    std::uint32_t uiTechniques = 0;
    ASSERT_TRUE(Parser::GetEffectDesc(spEffect, uiParameters, uiTechniques));
    // Fatal on purpose of bounds: akCases has five rows, and a larger count would let the loop
    // read past its end.
    ASSERT_EQ(uiParameters, 5u);
    EXPECT_EQ(uiTechniques, 1u);
    // Parsing has a side effect, as an automatic object parameter draws the next index of its
    // type. The loop therefore asks for each parameter once and in ascending order.
    for (std::uint32_t ui = 0; ui < uiParameters; ui++) {
        Desc* pkDesc = Parser::GetParameterDesc(spEffect, ui);
        ASSERT_EQ(KindOf(pkDesc), Desc::PT_OBJECT) << ui;
        // The cast is unchecked, so the kind has to be asserted first; a descriptor of another
        // kind would be read as an object.
        const auto* pkObject = static_cast<NiD3DXEffectParameterObjectDesc*>(pkDesc);
        EXPECT_EQ(pkObject->m_uiMapping, 6u);
        EXPECT_EQ(pkObject->m_uiObjectType, akCases[ui].m_uiType) << ui;
        EXPECT_EQ(pkObject->m_uiObjectIndex, akCases[ui].m_uiIndex) << ui;
        EXPECT_FALSE(pkObject->m_bGlobal);
        EXPECT_EQ(pkObject->m_pcDesc, nullptr);
    }
    // This parses First a second time and draws another point-light index, which does no harm
    // because only the name is compared and the counters are reset further down.
    EXPECT_STREQ(Parser::GetParameterDesc(spEffect, 0)->m_pcName, "First");
    // Five parameters have the numbers 0 to 4, so 5 is the first number out of range and has to
    // give null.
    EXPECT_EQ(Parser::GetParameterDesc(spEffect, 5), nullptr);

    // A new file starts counting again.
    Parser::ResetIndices();
    // Third had index 2 in the loop. With the counters reset and no other parameter parsed before
    // it, the same declaration now gets 0.
    const auto* pkAgain = static_cast<NiD3DXEffectParameterObjectDesc*>(Parse(spEffect, "Third"));
    EXPECT_EQ(pkAgain->m_uiObjectIndex, 0u);
}

TEST_F(NiD3DXEffectSemantics, ObjectSemanticsAndTheirModifiers) {
    // Semantics, object names and annotation values appear in mixed case, such as position with
    // pointlight, and are expected to match all the same. The annotations Space, Usage and
    // Attenuation choose between mappings of one semantic.
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float4 Pos : position < string Object = "pointlight"; >;
float4 ModelPos : Position < string Object = "PointLight"; string Space = "model"; >;
float4 OtherSpace : Position < string Object = "PointLight"; string Space = "World"; >;
float4 Undimmed : Ambient < string Object = "PointLight"; string Usage = "Undimmed"; >;
float4 Dimmed : AMBIENT < string Object = "DirectionalLight"; >;
float Dim : Dimmer < string Object = "GeneralLight"; string Usage = "Undimmed"; >;
float4 SpotAtt : Attenuation < string Object = "SpotLight"; string Attenuation = "spot"; >;
float4 Att : Attenuation < string Object = "SpotLight"; >;
float4 Dir : Direction < string Object = "DirectionalLight"; string Space = "Model"; >;
float4x4 Fog : World < string Object = "FogMap"; >;
float4x4 Env : world < string Object = "EnvironmentMap"; int ObjectIndex = 3; >;
float4x4 Shadow : Projection < string Object = "ProjectedShadowMap"; string Space = "Model"; >;
float4 LightTrans : ProjectionTranslation < string Object = "ProjectedLightMap"; >;
float4 Clip : ClippingPlane < string Object = "ProjectedLightMap"; string Space = "Model"; >;
float4 Gen : TexCoordGen < string Object = "EnvironmentMap"; >;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiMapping;
        std::uint32_t m_uiType;
        std::uint32_t m_uiIndex;
    };
    // Position gives 8 and turns into 9 with Space "model", while Space "World" leaves it at 8.
    // Ambient gives 5, or 2 with Usage "Undimmed"; Attenuation gives 15, or 14 with the "spot"
    // modifier. Env is the one row with an index of its own, 3.
    const Case akCases[] = {
        {"Pos", 8, 2, 0},         {"ModelPos", 9, 2, 0}, {"OtherSpace", 8, 2, 0},
        {"Undimmed", 2, 2, 0},    {"Dimmed", 5, 3, 0},   {"Dim", 1, 1, 0},
        {"SpotAtt", 14, 4, 0},    {"Att", 15, 4, 0},     {"Dir", 11, 3, 0},
        {"Fog", 12, 8, 0},        {"Env", 12, 5, 3},     {"Shadow", 17, 6, 0},
        {"LightTrans", 18, 7, 0}, {"Clip", 21, 7, 0},    {"Gen", 22, 5, 0},
    };
    for (const Case& kCase : akCases) {
        // Without a reset for each row the indices would depend on the rows before: ModelPos would
        // get point light 1, because Pos has already taken 0.
        Parser::ResetIndices();
        Desc* pkDesc = Parse(spEffect, kCase.m_pcName);
        ASSERT_EQ(KindOf(pkDesc), Desc::PT_OBJECT) << kCase.m_pcName;
        const auto* pkObject = static_cast<NiD3DXEffectParameterObjectDesc*>(pkDesc);
        EXPECT_STREQ(pkObject->m_pcName, kCase.m_pcName);
        EXPECT_EQ(pkObject->m_uiMapping, kCase.m_uiMapping) << kCase.m_pcName;
        EXPECT_EQ(pkObject->m_uiObjectType, kCase.m_uiType) << kCase.m_pcName;
        EXPECT_EQ(pkObject->m_uiObjectIndex, kCase.m_uiIndex) << kCase.m_pcName;
    }
    // The list is not cleared inside the loop, so this one check covers the fifteen parses
    // together.
    EXPECT_TRUE(ni_shader_test::Reports().empty());
}

// A parameter is tried as an object first, then as a predefined name, and ends as a plain
// attribute when both fail. The rows stop at different steps of that chain.
TEST_F(NiD3DXEffectSemantics, FailedObjectTestsFallThrough) {
    // EnvAmbient and SpotProjection pair a known object type with a semantic it does not support.
    // Lamp names no known type, and Glowing names a valid type but a semantic that neither lookup
    // knows.
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float4 EnvAmbient : Ambient < string Object = "EnvironmentMap"; string Usage = "Undimmed"; >;
float4x4 SpotProjection : Projection < string Object = "SpotLight"; >;
float4 Lamp : Ambient < string Object = "Lamp"; >;
float4 Glowing : Glow_1 < string Object = "PointLight"; >;
float4 AfterGlow : Diffuse < string Object = "PointLight"; >;
float4 NoObject : Diffuse;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiKind;
        std::uint32_t m_uiMapping; // predefined mapping
        bool m_bReported;
    };
    const Case akCases[] = {
        // Incompatible object semantics are reported, then the names are predefined ones.
        {"EnvAmbient", Desc::PT_PREDEFINED, 74, true},
        {"SpotProjection", Desc::PT_PREDEFINED, 1, true},
        // An object name outside the table gives no object, without a report.
        {"Lamp", Desc::PT_PREDEFINED, 74, false},
        // Neither an object semantic nor a predefined name: an attribute.
        {"Glowing", Desc::PT_VECTOR, 0, false},
        {"NoObject", Desc::PT_PREDEFINED, 73, false},
    };
    for (const Case& kCase : akCases) {
        // Cleared for each row, so that the report count at the end of the turn speaks of this
        // parameter alone.
        ni_shader_test::Reports().clear();
        // The index counters are left running here, unlike in the test above. Glowing is the one
        // row that draws a point light, index 0, which is why AfterGlow is expected at 1 after the
        // loop.
        Desc* pkDesc = Parse(spEffect, kCase.m_pcName);
        ASSERT_EQ(KindOf(pkDesc), kCase.m_uiKind) << kCase.m_pcName;
        EXPECT_STREQ(pkDesc->m_pcName, kCase.m_pcName);
        // Only the predefined descriptor is cast and has its mapping compared; the 0 in the
        // Glowing row is a filler that is not looked at.
        if (kCase.m_uiKind == Desc::PT_PREDEFINED) {
            EXPECT_EQ(static_cast<NiD3DXEffectParameterPredefinedDesc*>(pkDesc)->m_uiMapping,
                      kCase.m_uiMapping)
                << kCase.m_pcName;
        }
        // The text and the number of reports are checked together: a report with other wording
        // fails the first check or raises the count past the expected 0 or 1.
        EXPECT_EQ(ni_shader_test::HasReport(IncompatibleReport(kCase.m_pcName)), kCase.m_bReported)
            << kCase.m_pcName;
        EXPECT_EQ(ni_shader_test::Reports().size(), kCase.m_bReported ? 1u : 0u);
    }
    // The point light drawn by "Glowing" stays drawn.
    const auto* pkAfter =
        static_cast<NiD3DXEffectParameterObjectDesc*>(Parse(spEffect, "AfterGlow"));
    ASSERT_EQ(KindOf(pkAfter), Desc::PT_OBJECT);
    EXPECT_EQ(pkAfter->m_uiObjectIndex, 1u);
}

// The counters are static state of the parser and this test has no fixture, so it resets them
// itself before the first lookup.
TEST(NiD3DXEffectObjectTypes, NamesCountersAndGivenIndices) {
    Parser::ResetIndices();
    struct Case {
        const char* m_pcName;
        bool m_bGiven;
        std::uint32_t m_uiType;
        std::uint32_t m_uiIndex;
    };
    // The rows depend on their order. GeneralLight goes from 0 to 1 whatever its case, and
    // ProjectedShadowMap does the same, but EnvironmentMap answers 0 twice. The SpotLight row with
    // a given index keeps its 9 without moving the counter, so the next automatic SpotLight gets
    // 1, not 10.
    const Case akCases[] = {
        {"GeneralLight", false, 1, 0},
        {"generallight", false, 1, 1},
        {"PointLight", false, 2, 0},
        {"DirectionalLight", false, 3, 0},
        {"SpotLight", false, 4, 0},
        {"EnvironmentMap", false, 5, 0},
        {"EnvironmentMap", false, 5, 0},
        {"ProjectedShadowMap", false, 6, 0},
        {"ProjectedShadowMap", false, 6, 1},
        {"ProjectedLightMap", false, 7, 0},
        {"FogMap", false, 8, 0},
        {"SpotLight", true, 4, 9},
        {"SpotLight", false, 4, 1},
        {"Sun", false, 0, 77},
    };
    for (const Case& kCase : akCases) {
        // The index is passed in and out. Starting from 77 shows whether the lookup wrote it: a
        // known type replaces the 77 with its counter, and the unknown name Sun leaves it
        // standing.
        std::uint32_t uiIndex = kCase.m_bGiven ? 9 : 77;
        EXPECT_EQ(Parser::LookUpObjectType(kCase.m_pcName, uiIndex, kCase.m_bGiven), kCase.m_uiType)
            << kCase.m_pcName;
        EXPECT_EQ(uiIndex, kCase.m_uiIndex) << kCase.m_pcName;
    }
    std::uint32_t uiIndex = 4;
    // A null name behaves like an unknown one: type 0, with the caller's index untouched.
    EXPECT_EQ(Parser::LookUpObjectType(nullptr, uiIndex, false), 0u);
    EXPECT_EQ(uiIndex, 4u);
}

TEST(NiD3DXEffectPredefined, InverseAndTransposeForms) {
    struct Case {
        const char* m_pcSemantic;
        bool m_bColumnMajor;
        std::uint32_t m_uiElements;
        std::uint32_t m_uiMapping; // 0: no record
        std::uint32_t m_uiCount;
    };
    // Column-major swaps an inverse form with its inverse transpose: WorldIT goes from 18 to 6 and
    // ViewInverse from 4 to 16, the number InvViewTrans has in row-major. WorldViewProjection
    // stays 11 and the plain transpose 17 either way. The element count reaches the record for the
    // bone matrices, 30 and 20, but WorldViewProj with 30 elements still counts 1. An affix alone,
    // "it" or "Inv", names nothing.
    const Case akCases[] = {
        {"WorldViewProjectionInverseTranspose", false, 0, 24, 1},
        {"WorldViewProjectionInverseTranspose", true, 0, 12, 1},
        {"WorldIT", false, 0, 18, 1},
        {"WorldIT", true, 0, 6, 1},
        {"WorldViewProjection", false, 0, 11, 1},
        {"WorldViewProjection", true, 0, 11, 1},
        {"worldtrans", false, 0, 17, 1},
        {"WorldTranspose", true, 0, 17, 1},
        {"ViewInverse", false, 0, 4, 1},
        {"ViewInverse", true, 0, 16, 1},
        {"ViewI", false, 0, 4, 1},
        {"InvViewTrans", false, 0, 16, 1},
        {"invviewprojection", false, 0, 10, 1},
        {"BoneMatrix3", false, 30, 33, 30},
        {"SkinBoneMatrix4", true, 20, 36, 20},
        {"WorldViewProj", false, 30, 11, 1},
        {"LightPosWS_1", false, 0, 69, 1},
        {"time", false, 0, 82, 1},
        {"TIME_SIN_COS_TAN", false, 0, 86, 1},
        {"Glow_1", false, 0, 0, 0},
        {"Glow", false, 0, 0, 0},
        {"it", false, 0, 0, 0},
        {"Inv", false, 0, 0, 0},
    };
    for (const Case& kCase : akCases) {
        NiD3DXEffectParameterPredefinedDesc* pkDesc = Parser::LookUpPredefinedMapping(
            kCase.m_pcSemantic, kCase.m_bColumnMajor, kCase.m_uiElements);
        // Rows with mapping 0 expect no record at all, so the turn ends here, before the pointer
        // is used.
        if (kCase.m_uiMapping == 0) {
            EXPECT_EQ(pkDesc, nullptr) << kCase.m_pcSemantic;
            continue;
        }
        ASSERT_NE(pkDesc, nullptr) << kCase.m_pcSemantic;
        EXPECT_EQ(pkDesc->m_eParamType, Desc::PT_PREDEFINED);
        // The record keeps the spelling it was asked with, such as "worldtrans" or "ViewI", and
        // does not replace it with a table name.
        EXPECT_STREQ(pkDesc->m_pcPredefined, kCase.m_pcSemantic);
        EXPECT_EQ(pkDesc->m_uiMapping, kCase.m_uiMapping)
            << kCase.m_pcSemantic << (kCase.m_bColumnMajor ? " column-major" : "");
        EXPECT_EQ(pkDesc->m_uiArrayCount, kCase.m_uiCount) << kCase.m_pcSemantic;
        EXPECT_EQ(pkDesc->m_uiTextureMapIndex, 0u);
    }
    EXPECT_EQ(Parser::LookUpPredefinedMapping(nullptr, false, 0), nullptr);
}

TEST_F(NiD3DXEffectSemantics, PredefinedParametersTakeTheirMajorityAndCount) {
    // HLSL packs a matrix column-major unless told otherwise, so ColumnWvpIT, which has no
    // keyword, takes the swapped mapping 12 where the row_major RowWvpIT takes 24.
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
row_major float4x4 RowWvpIT : WorldViewProjectionInverseTranspose;
float4x4 ColumnWvpIT : WorldViewProjectionInverseTranspose;
row_major float4x4 RowWorldIT : WorldIT;
float4x4 Wvp : WorldViewProjection;
row_major float4x4 RowWvp : WorldViewProjection;
float4x4 Bones[30] : BoneMatrix3;
float4x4 Single : WorldViewProj;
float4 Light : LightPosWS_1 < int NTMIndex = 3; >;
float Time : time;
float4 Glowing : Glow_1;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiMapping; // 0: an attribute
        std::uint32_t m_uiCount;
        std::uint32_t m_uiMapIndex;
    };
    // The same numbers as in the direct lookup, now with the majority and element count read from
    // the compiled parameter: Bones[30] gives a count of 30. The NTMIndex annotation of Light
    // arrives as map index 3, and the rows without it have 0.
    const Case akCases[] = {
        {"RowWvpIT", 24, 1, 0}, {"ColumnWvpIT", 12, 1, 0}, {"RowWorldIT", 18, 1, 0},
        {"Wvp", 11, 1, 0},      {"RowWvp", 11, 1, 0},      {"Bones", 33, 30, 0},
        {"Single", 11, 1, 0},   {"Light", 69, 1, 3},       {"Time", 82, 1, 0},
        {"Glowing", 0, 0, 0},
    };
    for (const Case& kCase : akCases) {
        Desc* pkDesc = Parse(spEffect, kCase.m_pcName);
        // Glow_1 is neither a predefined name nor, without an Object annotation, an object
        // semantic, so the float4 stays a vector attribute with no mapping to compare.
        if (kCase.m_uiMapping == 0) {
            EXPECT_EQ(KindOf(pkDesc), Desc::PT_VECTOR) << kCase.m_pcName;
            continue;
        }
        ASSERT_EQ(KindOf(pkDesc), Desc::PT_PREDEFINED) << kCase.m_pcName;
        const auto* pkPredefined = static_cast<NiD3DXEffectParameterPredefinedDesc*>(pkDesc);
        EXPECT_STREQ(pkPredefined->m_pcName, kCase.m_pcName);
        EXPECT_EQ(pkPredefined->m_uiMapping, kCase.m_uiMapping) << kCase.m_pcName;
        EXPECT_EQ(pkPredefined->m_uiArrayCount, kCase.m_uiCount) << kCase.m_pcName;
        EXPECT_EQ(pkPredefined->m_uiTextureMapIndex, kCase.m_uiMapIndex) << kCase.m_pcName;
    }
}

} // namespace
