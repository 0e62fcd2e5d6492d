// The values the constant map computes: the renderer's transforms in their inverse and
// transpose forms, skin transforms and bone matrices, texture transforms, material, time,
// ambient light and the Taylor tables, and the object constants of each light and texture
// effect kind with their defaults; all read back from the device's registers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiSpotLight.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTextureTransform.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/shader/tests/NiD3DShaderConstantMapTestSupport.h"

namespace {

using namespace ni_cmap_test;

// Fixture for the value tests. SetUp gives the renderer one known camera and world transform; a
// test then adds map entries at chosen registers, calls Upload and compares what Registers reads
// back with values it works out itself. Upload answers true on failure, so an upload that should
// succeed is written EXPECT_FALSE. Tests that need a simpler model space assign m_kWorld anew
// before they upload.
class NiD3DShaderConstantMapValueTest : public ConstantMapTest {
protected:
    void SetUp() override {
        ConstantMapTest::SetUp();
        // A camera away from the origin, and a world transform that turns, scales and moves.
        m_spRenderer->SetCameraData(NiPoint3(1.0f, 2.0f, -5.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                    NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                                    NiFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 100.0f),
                                    NiViewportRect());
        // The scale of 2 matters as much as the turn: for a pure rotation the inverse equals the
        // transpose, so a mix-up of the two forms would not show in the 3x3 part.
        m_kWorld.m_kRotate.MakeZRotation(0.5f);
        m_kWorld.m_kTranslate = NiPoint3(3.0f, -1.0f, 2.0f);
        m_kWorld.m_fScale = 2.0f;
        m_spRenderer->SetModelTransform(m_kWorld, false);
    }

    // AddDefined
    //   A defined entry; the test stops when it is refused.
    void AddDefined(const char* pcKey, std::uint32_t uiRegister, std::uint32_t uiExtra = 0) {
        // The helper takes the register before the extra value, AddPredefinedEntry the other way
        // round. A result of 0 means the entry was accepted. ASSERT_EQ leaves its function with a
        // bare return, so the helper has to stay void.
        ASSERT_EQ(m_spMap->AddPredefinedEntry(pcKey, uiExtra, uiRegister, nullptr), 0u) << pcKey;
    }

    // AddObjectConstant
    //   An object entry of that type and index.
    void AddObjectConstant(const char* pcKey, std::uint32_t uiType, std::uint32_t uiIndex,
                           std::uint32_t uiRegister) {
        ASSERT_EQ(m_spMap->AddObjectEntry(pcKey, uiRegister, nullptr, uiIndex, uiType), 0u)
            << pcKey;
    }

    // AddLight
    //   Puts a light into the effect state after updating its world data.
    template <class TLIGHT>
    TLIGHT* AddLight(TLIGHT* pkLight) {
        // World values are derived from the local ones here, so a test that moves or turns the
        // light afterwards calls Update again. Colours and dimmer are set later without a second
        // call.
        pkLight->Update(0.0f);
        m_spEffects->AddEffect(pkLight);
        m_kKeep.push_back(pkLight);
        return pkLight;
    }

    std::vector<NiRefPtr<NiDynamicEffect>> m_kKeep;
};

// Uploads thirteen matrices at once, each in four registers of its own (0 to 51), and checks them
// against products built from the renderer's three D3D matrices. The keys mix short and long
// spellings, such as Proj and Projection, so both are covered.
TEST_F(NiD3DShaderConstantMapValueTest, TransformsInEveryForm) {
    const Matrix kP = FromD3D(m_spRenderer->GetD3DProj());
    const Matrix kV = FromD3D(m_spRenderer->GetD3DView());
    const Matrix kW = FromD3D(m_spRenderer->GetD3DWorld());
    // The world matrix holds scale x rotation transposed (row vectors) and the translation.
    EXPECT_NEAR(kW[12], 3.0f, 1e-6f);
    EXPECT_NEAR(kW[0], 2.0f * std::cos(0.5f), 1e-5f);

    struct Case {
        const char* m_pcKey;
        Matrix m_kValue;
        bool m_bInverse;
        bool m_bTranspose;
    };
    const Matrix kWV = Multiply(kW, kV);
    const Matrix kVP = Multiply(kV, kP);
    const Matrix kWVP = Multiply(kWV, kP);
    const Case akCases[] = {
        {"Proj", kP, false, false},
        {"ProjectionTranspose", kP, false, true},
        {"View", kV, false, false},
        {"InvView", kV, true, false},
        {"World", kW, false, false},
        {"InvWorldTranspose", kW, true, true},
        {"WorldView", kWV, false, false},
        {"InvWorldView", kWV, true, false},
        {"ViewProjection", kVP, false, false},
        {"InvViewProjTranspose", kVP, true, true},
        {"WorldViewProj", kWVP, false, false},
        {"WorldViewProjTranspose", kWVP, false, true},
        {"InvWorldViewProjection", kWVP, true, false},
    };
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : akCases) {
        AddDefined(kCase.m_pcKey, uiRegister);
        // A 4x4 matrix fills four registers. The loop that reads back repeats the same steps from
        // 0, so both have to walk the table in the same order.
        uiRegister += 4;
    }
    EXPECT_FALSE(Upload());

    uiRegister = 0;
    for (const Case& kCase : akCases) {
        Matrix kRead = Registers(uiRegister, 4);
        uiRegister += 4;
        // The transpose is undone first: InvWorldTranspose comes back as the transposed inverse,
        // turns into the plain inverse here, and multiplied by the world matrix must then give the
        // identity.
        if (kCase.m_bTranspose) {
            kRead = Transpose(kRead);
        }
        if (kCase.m_bInverse) {
            ExpectNear(Multiply(kRead, kCase.m_kValue), Identity(), kCase.m_pcKey, 1e-3f);
        } else {
            ExpectNear(kRead, kCase.m_kValue, kCase.m_pcKey, 1e-3f);
        }
    }
}

// The _3 keys write three registers instead of four. The marker of -7 that Fill leaves in
// registers 0 to 7 shows whether a fourth row was written: register 3 follows the first matrix,
// register 7 the second. The three world rows themselves are not compared here.
TEST_F(NiD3DShaderConstantMapValueTest, ThreeRegisterTransformsTakeThreeRows) {
    Fill(0, 8);
    AddDefined("WorldViewProjTranspose_3", 0);
    AddDefined("World_3", 4);
    EXPECT_FALSE(Upload());
    const Matrix kWVPT = Transpose(Multiply(
        Multiply(FromD3D(m_spRenderer->GetD3DWorld()), FromD3D(m_spRenderer->GetD3DView())),
        FromD3D(m_spRenderer->GetD3DProj())));
    ExpectNear(Registers(0, 3), Matrix(kWVPT.begin(), kWVPT.begin() + 12), "three rows", 1e-3f);
    ExpectNear(Registers(3, 1), {-7, -7, -7, -7}, "fourth row left alone");
    ExpectNear(Registers(7, 1), {-7, -7, -7, -7}, "fourth world row left alone");
}

// Uploads the same three entries twice: first without a skin, where the registers keep their -7,
// then with a skin instance and a partition. The skin's root takes the place of the world
// transform, so m_kWorld has no part in the expected values.
TEST_F(NiD3DShaderConstantMapValueTest, SkinTransformsAndBoneMatrices) {
    Fill(0, 16);
    AddDefined("SkinWorldView", 0);
    AddDefined("InvSkinWorldViewProjTranspose", 4);
    // The extra value carries 2 in its upper half word, matching the two bones of the partition
    // below. Two matrices of four rows fill registers 8 to 15, the end of the range that Fill
    // marked.
    AddDefined("BoneMatrix4", 8, 2 << 16);
    // Without a skin nothing goes up and nothing fails.
    EXPECT_FALSE(Upload());
    ExpectNear(Registers(0, 1), {-7, -7, -7, -7}, "no skin");
    ExpectNear(Registers(8, 1), {-7, -7, -7, -7}, "no bones");

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetTranslate(0.0f, 4.0f, 0.0f);
    spRoot->SetScale(0.5f);
    spRoot->Update(0.0f);
    NiRefPtr<NiNode> spBone = new NiNode;
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(2);
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(2, std::move(spBoneData), NiTransform());
    auto spBones = std::make_unique<NiAVObject*[]>(2);
    // Both bones can share one node because the matrices are set by hand below; the node's own
    // transform does not enter the expected values.
    spBones[0] = spBone;
    spBones[1] = spBone;
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, spRoot, std::move(spBones));
    // Two 4x4 bone matrices of distinct values, in the untransposed form (4 rows).
    float* pfMatrices = new float[32];
    for (int i = 0; i < 32; i++) {
        pfMatrices[i] = static_cast<float>(i);
    }
    spSkin->SetBoneMatrices(pfMatrices, 2);
    spSkin->SetRootMatrix(nullptr, 4);
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 2;
    kPartition.m_pusBones = std::make_unique<std::uint16_t[]>(2);
    // With the list 1, 0 the upload order differs from the storage order, so copying the matrices
    // straight through without the list would fail.
    kPartition.m_pusBones[0] = 1;
    kPartition.m_pusBones[1] = 0;

    EXPECT_FALSE(Upload(spSkin, &kPartition));
    Matrix kS = Identity();
    kS[0] = kS[5] = kS[10] = 0.5f;
    kS[13] = 4.0f;
    const Matrix kSV = Multiply(kS, FromD3D(m_spRenderer->GetD3DView()));
    ExpectNear(Registers(0, 4), kSV, "skin world view", 1e-3f);
    const Matrix kSVP = Multiply(kSV, FromD3D(m_spRenderer->GetD3DProj()));
    ExpectNear(Multiply(Transpose(Registers(4, 4)), kSVP), Identity(), "inverse skin wvp", 1e-3f);
    // The partition's bone list picks bone 1 first, then bone 0.
    const std::vector<float> kBones = Registers(8, 8);
    // Register 8 therefore starts with 16 and register 12 with 0. The values are small whole
    // numbers that a float holds exactly, so EXPECT_EQ is usable.
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(kBones[static_cast<std::size_t>(i)], static_cast<float>(16 + i));
        EXPECT_EQ(kBones[static_cast<std::size_t>(16 + i)], static_cast<float>(i));
    }
}

// Covers the map states side by side: base with move and scale, dark without a transform, decal
// with a turn, gloss and shader map absent. None of them makes the upload fail; where there is no
// transform the identity goes up.
TEST_F(NiD3DShaderConstantMapValueTest, TextureTransformsOfEachMap) {
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(
        nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP,
        new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.0f, NiPoint2(2.0f, 3.0f),
                               NiPoint2(0.0f, 0.0f), 0)));
    spTexturing->SetDarkMap(new NiTexturingProperty::Map(nullptr, 0));
    spTexturing->SetDecalMap(
        0, new NiTexturingProperty::Map(
               nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP,
               new NiTextureTransform(NiPoint2(0.0f, 0.0f), 1.5707963f, NiPoint2(1.0f, 1.0f),
                                      NiPoint2(0.0f, 0.0f), 0)));
    m_spState->SetProperty(spTexturing);

    AddDefined("TexTransformBase", 0);
    AddDefined("TexTransformBaseTranspose", 4);
    AddDefined("InvTexTransformBase", 8);
    AddDefined("TexTransformDark", 12);
    AddDefined("TexTransformGloss", 16);
    // For decal and shader maps the extra value is the index of the map: decal 0 is set above,
    // shader map 3 is not.
    AddDefined("TexTransformDecal", 20, 0);
    AddDefined("TexTransformShader", 24, 3);
    EXPECT_FALSE(Upload());

    // (u, v) -> (2u + 0.25, 3v + 0.5): u in row 0, v in row 1, the offset in row 3.
    const Matrix kBase = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0, 0};
    ExpectNear(Registers(0, 4), kBase, "base");
    ExpectNear(Registers(4, 4), Transpose(kBase), "base transposed");
    // The matrix has no inverse (its third and fourth diagonal are 0): it stays as it is.
    ExpectNear(Registers(8, 4), kBase, "base inverse");
    // A map without a transform, a missing map, a missing shader map: the identity.
    ExpectNear(Registers(12, 4), Identity(), "dark");
    ExpectNear(Registers(16, 4), Identity(), "gloss");
    ExpectNear(Registers(24, 4), Identity(), "shader map");
    // A quarter turn: (u, v) -> (-v, u).
    ExpectNear(Registers(20, 4), {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "decal", 1e-5f);
}

// Three stages: no sources at all, then material and lights, then a second map for the time
// values. The first stage must leave -7 in the material, light and eye registers, while the Taylor
// tables and a black ambient light go up without any source.
TEST_F(NiD3DShaderConstantMapValueTest, MaterialTimeAmbientAndTaylorTables) {
    Fill(0, 16);
    AddDefined("MaterialDiffuse", 0);
    AddDefined("Ambient", 1);
    AddDefined("Specular", 2);
    AddDefined("MaterialEmissive", 3);
    AddDefined("SpecularPower", 4);
    AddDefined("TaylorSin", 5);
    AddDefined("TaylorCos", 6);
    AddDefined("AmbientLight", 7);
    AddDefined("LightPosWS", 8);
    AddDefined("EyePos", 9);
    // Without material, lights or time: the material values and light values upload nothing;
    // the ambient light is black.
    EXPECT_FALSE(Upload());
    ExpectNear(Registers(0, 1), {-7, -7, -7, -7}, "no material");
    ExpectNear(Registers(7, 1), {0, 0, 0, 1}, "no ambient lights");
    ExpectNear(Registers(8, 2), std::vector<float>(8, -7.0f), "light and eye values");
    // The tables are compared bit for bit, so a coefficient that differs only in rounding already
    // fails.
    EXPECT_EQ(Words(Registers(5, 1)),
              (std::vector<std::uint32_t>{0x3F800000, 0xBE257EB5, 0x3C088865, 0xB9500C47}));
    EXPECT_EQ(Words(Registers(6, 1)),
              (std::vector<std::uint32_t>{0xBF000000, 0xBD2AAAAA, 0xBAB60B61, 0x37D00D01}));

    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    spMaterial->SetAmbientColor(NiColor(0.4f, 0.5f, 0.6f));
    spMaterial->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    spMaterial->SetEmittance(NiColor(1.0f, 0.5f, 0.0f));
    spMaterial->SetShininess(12.0f);
    // Alpha is set once and returns as the fourth component of all four colours.
    spMaterial->SetAlpha(0.75f);
    m_spState->SetProperty(spMaterial);
    NiAmbientLight* pkAmbient = AddLight(new NiAmbientLight);
    pkAmbient->SetAmbientColor(NiColor(0.2f, 0.4f, 0.8f));
    // Each ambient light counts with its dimmer: red is 0.2 x 0.5 + 0.1 x 2 = 0.3, green 0.4 x 0.5
    // + 0.2 = 0.4, blue 0.8 x 0.5 + 0.2 = 0.6.
    pkAmbient->SetDimmer(0.5f);
    NiAmbientLight* pkSecond = AddLight(new NiAmbientLight);
    pkSecond->SetAmbientColor(NiColor(0.1f, 0.1f, 0.1f));
    pkSecond->SetDimmer(2.0f);
    NiPointLight* pkPoint = AddLight(new NiPointLight);
    // A point light's ambient colour must stay out of the ambient sum, which the expected 0.3,
    // 0.4, 0.6 confirms.
    pkPoint->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(Upload());
    ExpectNear(Registers(0, 1), {0.1f, 0.2f, 0.3f, 0.75f}, "diffuse");
    ExpectNear(Registers(1, 1), {0.4f, 0.5f, 0.6f, 0.75f}, "ambient");
    ExpectNear(Registers(2, 1), {0.7f, 0.8f, 0.9f, 0.75f}, "specular");
    ExpectNear(Registers(3, 1), {1.0f, 0.5f, 0.0f, 0.75f}, "emissive");
    ExpectNear(Registers(4, 1), {12, 12, 12, 12}, "power");
    ExpectNear(Registers(7, 1), {0.3f, 0.4f, 0.6f, 1.0f}, "ambient light sum");

    // Time values need "RUD_UpdateTime".
    NiDX9ShaderConstantMapPtr spTime = new NiDX9ShaderConstantMap(m_spRenderer);
    const char* apcKeys[] = {"time", "sin_time", "cos_time", "tan_time", "time_sin_cos_tan"};
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        ASSERT_EQ(spTime->AddPredefinedEntry(apcKeys[ui], 0, 10 + ui, nullptr), 0u);
    }
    m_spMap = spTime;
    Fill(10, 5);
    // Unlike a missing material, a missing time counts as a failure; the registers still keep
    // their marker.
    EXPECT_TRUE(Upload());
    ExpectNear(Registers(10, 5), std::vector<float>(20, -7.0f), "no time");
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant time has "
                             "unknown entry 0x      52\n"));
    // The time is read from the geometry's extra data under this name. The one-value keys repeat
    // their result in all four components, while time_sin_cos_tan packs time, sine, cosine and
    // tangent into a single register.
    m_spGeometry->AddExtraData("RUD_UpdateTime", new NiFloatExtraData(0.5f));
    EXPECT_FALSE(Upload());
    const float fS = std::sin(0.5f);
    const float fC = std::cos(0.5f);
    const float fT = std::tan(0.5f);
    ExpectNear(Registers(10, 5), {0.5f, 0.5f, 0.5f, 0.5f, fS, fS, fS,   fS, fC, fC,
                                  fC,   fC,   fT,   fT,   fT, fT, 0.5f, fS, fC, fT},
               "time values", 1e-5f);
}

// A point, a directional and a spot light, plus a point light that is switched off. An object
// entry names its light by type and index, and the index counts just the lights of that type that
// are on.
TEST_F(NiD3DShaderConstantMapValueTest, LightConstantsOfEachKind) {
    NiPointLight* pkPoint = AddLight(new NiPointLight);
    pkPoint->SetTranslate(1.0f, 2.0f, 3.0f);
    pkPoint->Update(0.0f);
    // Diffuse comes out dimmed, 0.4 x 0.5 = 0.2, while the Undimmed keys return the colour as set.
    pkPoint->SetDimmer(0.5f);
    pkPoint->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    pkPoint->SetDiffuseColor(NiColor(0.4f, 0.6f, 0.8f));
    pkPoint->SetSpecularColor(NiColor(1.0f, 1.0f, 0.0f));
    pkPoint->SetConstantAttenuation(1.0f);
    pkPoint->SetLinearAttenuation(0.5f);
    pkPoint->SetQuadraticAttenuation(0.25f);
    NiPointLight* pkOff = AddLight(new NiPointLight);
    // Were this light counted, the sun would be general light 2 instead of 1 and the spot light 3
    // instead of 2.
    pkOff->SetSwitch(false);
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707963f);
    NiDirectionalLight* pkSun = AddLight(new NiDirectionalLight);
    pkSun->SetRotate(kTurn);
    pkSun->Update(0.0f);
    NiSpotLight* pkSpot = AddLight(new NiSpotLight);
    // The angle goes up as its cosine, cos 60 degrees = 0.5, in the second component of
    // SpotAttenuation; the exponent 2 follows it in the third.
    pkSpot->SetSpotAngle(60.0f);
    pkSpot->SetSpotExponent(2.0f);
    pkSpot->SetConstantAttenuation(2.0f);
    pkSpot->SetLinearAttenuation(0.0f);
    pkSpot->SetQuadraticAttenuation(0.0f);
    pkSpot->Update(0.0f);
    // The expected direction of the point light runs from the light to the centre of this bound:
    // (1, 2, 7) - (1, 2, 3) = (0, 0, 4), normalized (0, 0, 1).
    m_kBound.SetCenterAndRadius(NiPoint3(1.0f, 2.0f, 7.0f), 1.0f);
    m_kWorld = NiTransform();
    // Model space is shifted by one unit along x and nothing else, so the light at (1, 2, 3) has
    // the model position (0, 2, 3).
    m_kWorld.m_kTranslate = NiPoint3(1.0f, 0.0f, 0.0f);

    using E = Entry;
    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiType;
        std::uint32_t m_uiIndex;
        std::vector<float> m_kValue;
    };
    // The sun's direction is its turned x axis.
    const NiPoint3 kSunDir = pkSun->GetWorldDirection();
    EXPECT_NEAR(std::fabs(kSunDir.y), 1.0f, 1e-5f);
    // A directional light has no position of its own; the expected one lies 1048576 units against
    // its direction. The factor is a power of two, so the product is exact and the 1e-3 tolerance
    // holds even at that size.
    const float fFar = -1048576.0f;
    // The type argument picks the light, not the letter after @@: Attenuation@@s is asked for as
    // general light 2 and still yields the spot light's values.
    const std::vector<Case> kCases = {
        {"Dimmer@@p", E::OBJECT_POINTLIGHT, 0, {0.5f, 0, 0, 0}},
        {"UndimmedDiffuse@@p", E::OBJECT_POINTLIGHT, 0, {0.4f, 0.6f, 0.8f, 1}},
        {"UndimmedAmbient@@p", E::OBJECT_POINTLIGHT, 0, {0.2f, 0.2f, 0.2f, 1}},
        {"Diffuse@@p", E::OBJECT_POINTLIGHT, 0, {0.2f, 0.3f, 0.4f, 1}},
        {"Specular@@p", E::OBJECT_GENERALLIGHT, 0, {0.5f, 0.5f, 0, 1}},
        {"WorldPosition@@p", E::OBJECT_POINTLIGHT, 0, {1, 2, 3, 1}},
        {"ModelPosition@@p", E::OBJECT_POINTLIGHT, 0, {0, 2, 3, 1}},
        {"WorldDirection@@p", E::OBJECT_POINTLIGHT, 0, {0, 0, 1, 1}},
        {"Attenuation@@p", E::OBJECT_POINTLIGHT, 0, {1, 0.5f, 0.25f, 0}},
        {"SpotAttenuation@@p", E::OBJECT_POINTLIGHT, 0, {-1, -1, 0, 0}},
        {"WorldPosition@@d",
         E::OBJECT_DIRECTIONALLIGHT,
         0,
         {kSunDir.x * fFar, kSunDir.y * fFar, kSunDir.z * fFar, 1}},
        {"WorldDirection@@d", E::OBJECT_DIRECTIONALLIGHT, 0, {kSunDir.x, kSunDir.y, kSunDir.z, 1}},
        {"Attenuation@@d", E::OBJECT_DIRECTIONALLIGHT, 0, {1, 0, 0, 0}},
        // The general lights in order: point (on), point (off, skipped), sun, spot.
        {"WorldDirection@@g", E::OBJECT_GENERALLIGHT, 1, {kSunDir.x, kSunDir.y, kSunDir.z, 1}},
        {"SpotAttenuation@@s", E::OBJECT_SPOTLIGHT, 0, {1, 0.5f, 2, 0}},
        {"Attenuation@@s", E::OBJECT_GENERALLIGHT, 2, {2, 0, 0, 0}},
        {"WorldDirection@@s", E::OBJECT_SPOTLIGHT, 0, {1, 0, 0, 1}},
    };
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : kCases) {
        AddObjectConstant(kCase.m_pcKey, kCase.m_uiType, kCase.m_uiIndex, uiRegister++);
    }
    AddObjectConstant("WorldTransform@@p", E::OBJECT_POINTLIGHT, 0, 40);
    AddObjectConstant("ModelTransform@@d", E::OBJECT_DIRECTIONALLIGHT, 0, 44);
    EXPECT_FALSE(Upload());

    uiRegister = 0;
    for (const Case& kCase : kCases) {
        ExpectNear(Registers(uiRegister++, 1), kCase.m_kValue, kCase.m_pcKey, 1e-3f);
    }
    // The shader form: rotation with the translation in the fourth column.
    ExpectNear(Registers(40, 4), {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1},
               "point light transform");
    // The sun at its far point, brought into model space (one unit to the left).
    const std::vector<float> kModel = Registers(44, 4);
    // Indices 3 and 7 are the fourth column of the first two rows, where the shader form keeps the
    // translation. Around 1048576 neighbouring floats are a sixteenth to an eighth apart, so the
    // tolerance is far wider than for the rotation entries.
    EXPECT_NEAR(kModel[3], kSunDir.x * fFar - 1.0f, 1.0f);
    EXPECT_NEAR(kModel[7], kSunDir.y * fFar, 1.0f);
    EXPECT_NEAR(kModel[0], kTurn.GetEntry(0, 0), 1e-5f);
    EXPECT_NEAR(kModel[1], kTurn.GetEntry(0, 1), 1e-5f);
}

// An index or kind without a switched-on effect still uploads a neutral value, and Upload answers
// true. A missing material is the opposite case: it leaves the registers alone and is no failure.
TEST_F(NiD3DShaderConstantMapValueTest, MissingEffectsUploadDefaults) {
    AddLight(new NiPointLight);
    NiPointLight* pkOff = AddLight(new NiPointLight);
    pkOff->SetSwitch(false);
    using E = Entry;
    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiType;
        std::uint32_t m_uiIndex;
        std::vector<float> m_kValue;
    };
    const std::vector<Case> kCases = {
        // Only one point light is on: index 1 names none.
        {"Diffuse@@p1", E::OBJECT_POINTLIGHT, 1, {0, 0, 0, 1}},
        {"Dimmer@@s", E::OBJECT_SPOTLIGHT, 0, {0, 0, 0, 0}},
        {"WorldDirection@@d", E::OBJECT_DIRECTIONALLIGHT, 0, {1, 0, 0, 1}},
        {"SpotAttenuation@@d", E::OBJECT_DIRECTIONALLIGHT, 0, {-1, -1, 0, 0}},
        {"Attenuation@@d", E::OBJECT_DIRECTIONALLIGHT, 0, {1, 0, 0, 0}},
        {"WorldClippingPlane@@f", E::OBJECT_FOGMAP, 0, {1, 0, 0, 0}},
        {"ModelProjectionTranslation@@e", E::OBJECT_ENVIRONMENTMAP, 0, {0, 0, 0, 1}},
        {"TexCoordGen@@sh", E::OBJECT_PROJECTEDSHADOWMAP, 0, {0, 0, 0, 0}},
    };
    // The marker covers all registers read below, so a default that was not written would show as
    // -7.
    Fill(0, 20);
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : kCases) {
        AddObjectConstant(kCase.m_pcKey, kCase.m_uiType, kCase.m_uiIndex, uiRegister++);
    }
    AddObjectConstant("WorldProjectionMatrix@@l", E::OBJECT_PROJECTEDLIGHTMAP, 0, 12);
    AddObjectConstant("ModelTransform@@s", E::OBJECT_SPOTLIGHT, 3, 16);
    // The defaults go up all the same; the upload reports the failure without a text.
    EXPECT_TRUE(Upload());
    EXPECT_TRUE(m_kDebug.empty());
    uiRegister = 0;
    for (const Case& kCase : kCases) {
        ExpectNear(Registers(uiRegister++, 1), kCase.m_kValue, kCase.m_pcKey);
    }
    ExpectNear(Registers(12, 3), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, "projection identity");
    ExpectNear(Registers(16, 4), Identity(), "transform identity");
}

// Three effects of different types, each found under its own object type at index 0 although they
// share one effect state. The setters come before Update, since the world values compared below
// are derived there.
TEST_F(NiD3DShaderConstantMapValueTest, TextureEffectConstants) {
    NiRefPtr<NiTextureEffect> spEnv = new NiTextureEffect;
    spEnv->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    spEnv->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    spEnv->SetTranslate(0.0f, 0.0f, 2.0f);
    spEnv->Update(0.0f);
    m_spEffects->AddEffect(spEnv);
    NiRefPtr<NiTextureEffect> spShadow = new NiTextureEffect;
    spShadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    spShadow->SetTextureCoordGen(NiTextureEffect::WORLD_PERSPECTIVE);
    spShadow->SetClippingPlaneEnable(true);
    spShadow->SetModelClippingPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), 2.0f));
    spShadow->Update(0.0f);
    m_spEffects->AddEffect(spShadow);
    NiRefPtr<NiTextureEffect> spFog = new NiTextureEffect;
    spFog->SetTextureType(NiTextureEffect::FOG_MAP);
    spFog->SetTextureCoordGen(NiTextureEffect::DIFFUSE_CUBE_MAP);
    spFog->Update(0.0f);
    m_spEffects->AddEffect(spFog);
    m_kWorld = NiTransform();
    m_kWorld.m_kTranslate = NiPoint3(0.0f, 0.0f, 1.0f);

    using E = Entry;
    AddObjectConstant("TexCoordGen@@e", E::OBJECT_ENVIRONMENTMAP, 0, 0);
    AddObjectConstant("TexCoordGen@@s", E::OBJECT_PROJECTEDSHADOWMAP, 0, 1);
    AddObjectConstant("TexCoordGen@@f", E::OBJECT_FOGMAP, 0, 2);
    AddObjectConstant("WorldClippingPlane@@e", E::OBJECT_ENVIRONMENTMAP, 0, 3);
    AddObjectConstant("WorldClippingPlane@@s", E::OBJECT_PROJECTEDSHADOWMAP, 0, 4);
    AddObjectConstant("ModelClippingPlane@@s", E::OBJECT_PROJECTEDSHADOWMAP, 0, 5);
    AddObjectConstant("WorldProjectionTranslation@@e", E::OBJECT_ENVIRONMENTMAP, 0, 6);
    AddObjectConstant("WorldPosition@@e", E::OBJECT_ENVIRONMENTMAP, 0, 7);
    AddObjectConstant("WorldProjectionMatrix@@e", E::OBJECT_ENVIRONMENTMAP, 0, 8);
    EXPECT_FALSE(Upload());

    ExpectNear(Registers(0, 1), {3, 0, 0, 0}, "sphere map");
    ExpectNear(Registers(1, 1), {2, 0, 0, 0}, "perspective");
    ExpectNear(Registers(2, 1), {1, 0, 0, 0}, "diffuse cube map");
    // An effect that is present with clipping off gives four zeros, not the (1, 0, 0, 0) of a
    // missing effect.
    ExpectNear(Registers(3, 1), {0, 0, 0, 0}, "no clipping");
    const NiPlane& kPlane = spShadow->GetWorldClippingPlane();
    ExpectNear(
        Registers(4, 1),
        {kPlane.GetNormal().x, kPlane.GetNormal().y, kPlane.GetNormal().z, kPlane.GetConstant()},
        "world plane");
    // z = 2 in the world is z = 1 in a model moved up by one.
    ExpectNear(Registers(5, 1), {0, 0, 1, kPlane.GetConstant() - 1.0f}, "model plane");
    const NiPoint3& kT = spEnv->GetWorldProjectionTranslation();
    ExpectNear(Registers(6, 1), {kT.x, kT.y, kT.z, 1}, "projection translation");
    ExpectNear(Registers(7, 1), {0, 0, 2, 1}, "effect position");
    const NiMatrix3& kP = spEnv->GetWorldProjectionMatrix();
    ExpectNear(Registers(8, 3),
               {kP.GetEntry(0, 0), kP.GetEntry(0, 1), kP.GetEntry(0, 2), 0, kP.GetEntry(1, 0),
                kP.GetEntry(1, 1), kP.GetEntry(1, 2), 0, kP.GetEntry(2, 0), kP.GetEntry(2, 1),
                kP.GetEntry(2, 2), 0},
               "projection rows");
}

} // namespace

namespace {

// Light, effect and geometry share one turn of 0.7, so taking the geometry's turn back out leaves
// trivial values. Applying it a second time instead would give a turn of 1.4, and the direction's
// x would be about 0.17 rather than 1.
TEST_F(NiD3DShaderConstantMapValueTest, ModelSpaceValuesUndoTheGeometrysTurn) {
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.7f);
    NiDirectionalLight* pkSun = AddLight(new NiDirectionalLight);
    pkSun->SetRotate(kTurn);
    pkSun->Update(0.0f);
    NiRefPtr<NiTextureEffect> spEnv = new NiTextureEffect;
    spEnv->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    spEnv->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    spEnv->SetRotate(kTurn);
    spEnv->Update(0.0f);
    m_spEffects->AddEffect(spEnv);
    // The geometry turns as the sun does: in model space the sun shines along x.
    m_kWorld = NiTransform();
    m_kWorld.m_kRotate = kTurn;

    AddObjectConstant("ModelDirection@@d", Entry::OBJECT_DIRECTIONALLIGHT, 0, 0);
    AddObjectConstant("ModelProjectionMatrix@@e", Entry::OBJECT_ENVIRONMENTMAP, 0, 1);
    AddObjectConstant("ModelTransform@@e", Entry::OBJECT_ENVIRONMENTMAP, 0, 4);
    EXPECT_FALSE(Upload());
    ExpectNear(Registers(0, 1), {1, 0, 0, 1}, "model direction", 1e-5f);
    // A model point is first turned into the world and then projected, so with column vectors the
    // turn stands on the right of the world projection.
    const NiMatrix3 kModelProj = spEnv->GetWorldProjectionMatrix() * kTurn;
    std::vector<float> kRows;
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            kRows.push_back(kModelProj.GetEntry(uiRow, uiCol));
        }
        kRows.push_back(0.0f);
    }
    ExpectNear(Registers(1, 3), kRows, "model projection", 1e-5f);
    // The effect turns with the geometry: relative to it, no turn at all.
    ExpectNear(Registers(4, 4), Identity(), "model transform", 1e-5f);
}

} // namespace
