// Effect parameters: registration as attributes or global constants, and the values they put
// into effects compiled by the layer - extra data and global constants by shape, predefined
// values from the renderer and the geometry, light and texture-effect properties, and
// textures from files, maps and texture effects.

#include "engine/shaders/effect/NiD3DXEffectParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTextureTransform.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/shaders/effect/NiD3DXEffectAttributeTable.h"
#include "engine/shaders/effect/tests/NiD3DXEffectTestSupport.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "testkit/ImageFileWriter.h"

namespace {

using Attribute = NiShaderAttributeInfo;
using Parameter = NiD3DXEffectParameter;
using ParameterPtr = std::unique_ptr<NiD3DXEffectParameter>;

// The result for a parameter that found no usable value. MissingOrWrongDataKeepsTheOldValue also
// compares it with the literal 0x80000010, so a change of the constant's value is noticed there.
constexpr std::uint32_t kNotSet = Parameter::RESULT_NOT_SET;

// Floats
//   The floats of a vector or matrix.
std::vector<float> Floats(const D3DXVECTOR4& kVector) {
    return {kVector.x, kVector.y, kVector.z, kVector.w};
}
std::vector<float> Floats(const D3DXMATRIX& kMatrix) {
    // Copies the sixteen floats from m[0][0] on, row after row, so element [row][column] lands at
    // 4 * row + column. The expected lists in the tests are written in that order; index 12, for
    // example, is the start of the fourth row.
    return std::vector<float>(&kMatrix.m[0][0], &kMatrix.m[0][0] + 16);
}

// Bits
//   The bit pattern of a float.
std::uint32_t Bits(float fValue) {
    std::uint32_t uiBits = 0;
    // memcpy reads the representation without breaking the aliasing rules, which a cast of the
    // float's address would do.
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

// A texture of one texel.
NiRefPtr<NiTexture> Texel() {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(1, 1, NiPixelFormat::RGBA32, 1);
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    // The cast to a plain pointer lets the result be built as a reference to the base class. The
    // returned NiRefPtr takes its reference before spTexture gives its own up at the end of the
    // function, so the texture survives.
    return static_cast<NiSourceTexture*>(spTexture);
}

// A square of four vertices as two triangles.
NiRefPtr<NiTriShape> Square() {
    NiPoint3* pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    // Two triangles, 0-1-2 and 0-2-3, sharing the diagonal from vertex 0 to vertex 2. Both arrays
    // come from new[] and are handed to the NiTriShapeData; nothing here deletes them.
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles));
}

// FloatsData
//   A floats extra data of those values.
NiRefPtr<NiFloatsExtraData> FloatsData(const std::vector<float>& kValues) {
    // The count is in floats, whatever the parameter's shape: FloatsData({1, 2}) for a float2
    // passes 2, not 1.
    return new NiFloatsExtraData(static_cast<std::uint32_t>(kValues.size()), kValues.data());
}

// The tests follow one path through this fixture: Load compiles a source, Make turns one of its
// parameters into a Parameter, extra data, properties or lights are put on the fixture's members,
// Set applies the parameter, and Vector, Matrix, Float or TextureOf reads the value back from the
// effect.
class NiD3DXEffectParameterTest : public ni_effect_test::EffectTest {
protected:
    void SetUp() override {
        // The base class is set up first. The property state and the effect state start empty, so
        // a test that adds nothing checks the behaviour for missing materials, maps and lights.
        ni_effect_test::EffectTest::SetUp();
        m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
        m_spState = new NiPropertyState;
        m_spEffects = new NiDynamicEffectState;
    }

    void TearDown() override {
        // The bone scratch is static and shared by all parameters, so its size would carry over
        // into the next test if it were not released here. The effect and the scene objects are
        // let go next, before the base class takes down its own part.
        Parameter::ReleaseBoneMatrixScratch();
        m_spEffect.Reset();
        m_spGeometry = nullptr;
        m_spState = nullptr;
        m_spEffects = nullptr;
        ni_effect_test::EffectTest::TearDown();
    }

    // Load
    //   Compiles the source as the fixture's effect.
    void Load(std::string_view kSource) {
        // ASSERT_TRUE may stand only in a function that returns nothing, so the compiled effect is
        // handed over through m_spEffect. A second Load in a test would replace the effect that
        // parameters made before are linked to.
        m_spEffect = Compile(kSource);
        ASSERT_TRUE(m_spEffect);
    }

    // Make
    //   A parameter made from the fixture effect's parameter pcName, its attribute added to the
    //   fixture's table and its handle linked; null when it does not initialise.
    ParameterPtr Make(const char* pcName) {
        // Each call makes a new parameter, also for a name made before. That works although the
        // table refuses a second attribute of the same name: ExtraDataByShape makes "Pair" twice
        // and uses both.
        NiD3DXEffectParameterDesc* pkDesc = Parse(m_spEffect, pcName);
        ParameterPtr spParameter = std::make_unique<Parameter>();
        if (!spParameter->Initialize(pkDesc, &m_kTable)) {
            return nullptr;
        }
        // Initialize fixes the shape and the source of the value, while the handle comes from the
        // effect given here. Some tests call LinkHandle once more to point the same parameter at
        // another effect.
        spParameter->LinkHandle(m_spEffect);
        return spParameter;
    }

    // Set
    //   SetParameter with the fixture's geometry, skin, state and effects.
    std::uint32_t Set(Parameter& kParameter, NiGeometry* pkGeometry) {
        // m_pkSkin and m_pkPartition are null unless a test sets them, so most calls run as for
        // geometry without a skin.
        return kParameter.SetParameter(m_spEffect, pkGeometry, m_pkSkin, m_pkPartition, nullptr,
                                       m_spState, m_spEffects, m_kWorld, m_kBound, 0);
    }
    // Uses the fixture's square. The longer form exists beside it because a null geometry has to
    // be passed explicitly to test that case.
    std::uint32_t Set(Parameter& kParameter) { return Set(kParameter, m_spGeometry); }

    // Vector / Matrix / Float
    //   The effect's value of a parameter.
    std::vector<float> Vector(const char* pcName) {
        // The value starts at -9, which no test expects, so a read that fails shows up as such and
        // cannot pass for a parameter holding zeros. The check is an EXPECT because an ASSERT
        // cannot be used in a function that returns a value.
        D3DXVECTOR4 kValue(-9, -9, -9, -9);
        EXPECT_EQ(m_spEffect->GetVector(pcName, &kValue), D3D_OK) << pcName;
        return Floats(kValue);
    }
    std::vector<float> Matrix(const char* pcName) {
        D3DXMATRIX kValue;
        D3DXMatrixIdentity(&kValue);
        EXPECT_EQ(m_spEffect->GetMatrix(pcName, &kValue), D3D_OK) << pcName;
        return Floats(kValue);
    }
    float Float(const char* pcName) {
        FLOAT fValue = -9.0f;
        EXPECT_EQ(m_spEffect->GetFloat(pcName, &fValue), D3D_OK) << pcName;
        return fValue;
    }

    // AddExtra
    //   Gives the fixture's geometry an extra data of that name.
    void AddExtra(const char* pcName, NiExtraData* pkExtraData) {
        // The add has to succeed. A test that gives a name new data takes the old data off with
        // RemoveExtraData first, as SetTime does.
        ASSERT_TRUE(m_spGeometry->AddExtraData(pcName, pkExtraData));
    }

    // SetTime
    //   The geometry's "RUD_UpdateTime".
    void SetTime(float fTime) {
        // Removing first lets a test move the time on, as from 0 to 2; on the first call there is
        // nothing to remove.
        m_spGeometry->RemoveExtraData("RUD_UpdateTime");
        NiRefPtr<NiFloatExtraData> spTime = new NiFloatExtraData;
        spTime->SetValue(fTime);
        AddExtra("RUD_UpdateTime", spTime);
    }

    // D3DTexture
    //   The Direct3D texture the renderer draws a texture with.
    IDirect3DBaseTexture9* D3DTexture(NiTexture* pkTexture) {
        // The call requires these three flags as outputs. They are not looked at, since the tests
        // only compare the returned address.
        bool bChanged = false;
        bool bMipmap = false;
        bool bNonPow2 = false;
        return m_spRenderer->GetTextureManager()->PrepareTextureForRendering(pkTexture, bChanged,
                                                                             bMipmap, bNonPow2);
    }

    // TextureOf
    //   The texture the effect holds for a parameter (no reference kept).
    IDirect3DBaseTexture9* TextureOf(const char* pcName) {
        // GetTexture adds a reference, which the ComRef drops on return. The address is therefore
        // meant for comparing, and stays valid only while somebody else, such as the effect or the
        // renderer, holds the texture.
        d3d9::ComRef<IDirect3DBaseTexture9> spTexture;
        EXPECT_EQ(m_spEffect->GetTexture(pcName, spTexture.Out()), D3D_OK);
        return spTexture.Get();
    }

    d3d9::ComRef<ID3DXEffect> m_spEffect;
    NiD3DXEffectAttributeTable m_kTable;
    // GoogleTest builds a new fixture object for every test, so each one starts with a fresh
    // square that carries no extra data.
    NiRefPtr<NiTriShape> m_spGeometry = Square();
    // Plain pointers without ownership. A test points them at its own locals and has to set them
    // back to null before those go.
    NiSkinInstance* m_pkSkin = nullptr;
    NiSkinPartition::Partition* m_pkPartition = nullptr;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

// --- Registration ---

TEST_F(NiD3DXEffectParameterTest, AttributesTakeTheirFormAndRange) {
    // The annotations decide what an attribute becomes. uimin and uimax, or min and max, give the
    // range; uiwidget "color", or color = true on an array, turns floats into a colour; hidden
    // sets the hidden flag. An int is filed as an unsigned integer, and a float4x3 as a matrix4.
    Load(R"(
float Equal < float uimin = 1; float uimax = 1; > = 0.5;
float Ranged < float uimin = 0; float uimax = 2; bool hidden = true; > = 0.5;
int Counter < int min = 1; int max = 5; > = 3;
bool Switch = true;
float3 Tint < string uiwidget = "color"; float3 uimin = {0, 0, 0}; float3 uimax = {1, 1, 1}; >
    = {0.5, 0.25, 1};
float4 TintA < string uiwidget = "color"; > = {0.5, 0.25, 1, 0.75};
float2 Offset < float2 uimin = {1, 1}; float2 uimax = {1, 1}; > = {3, 4};
float3 Place = {1, 2, 3};
float4 Plane = {1, 2, 3, 4};
float3x3 Turn = {1, 2, 3, 4, 5, 6, 7, 8, 9};
float4x4 Move;
float4x3 Skew;
float2 Pairs[8];
float4 Colours[2] < bool color = true; >;
technique T { pass P { } }
)");
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiType;
        bool m_bRanged;
        bool m_bHidden;
        // For a single value this is the number of its components, for an array the number of its
        // elements: a float3x3 gives 9 and a float4x3 gives 12, but float2 Pairs[8] gives 8 and
        // float4 Colours[2] gives 2.
        std::uint32_t m_uiElementCount;
    };
    const Case akCases[] = {
        // Minimum equal to maximum: no range.
        {"Equal", Attribute::ATTRIB_TYPE_FLOAT, false, false, 1},
        {"Ranged", Attribute::ATTRIB_TYPE_FLOAT, true, true, 1},
        {"Counter", Attribute::ATTRIB_TYPE_UNSIGNEDINT, true, false, 1},
        {"Switch", Attribute::ATTRIB_TYPE_BOOL, false, false, 1},
        {"Tint", Attribute::ATTRIB_TYPE_COLOR, true, false, 3},
        {"TintA", Attribute::ATTRIB_TYPE_COLOR, false, false, 4},
        {"Offset", Attribute::ATTRIB_TYPE_POINT2, false, false, 2},
        {"Place", Attribute::ATTRIB_TYPE_POINT3, false, false, 3},
        {"Plane", Attribute::ATTRIB_TYPE_POINT4, false, false, 4},
        {"Turn", Attribute::ATTRIB_TYPE_MATRIX3, false, false, 9},
        {"Move", Attribute::ATTRIB_TYPE_MATRIX4, false, false, 16},
        {"Skew", Attribute::ATTRIB_TYPE_MATRIX4, false, false, 12},
        {"Pairs", Attribute::ATTRIB_TYPE_ARRAY, false, false, 8},
        {"Colours", Attribute::ATTRIB_TYPE_ARRAY, false, false, 2},
    };
    // The parameters are kept until the test ends, so the table is checked below while every one
    // of them is alive.
    std::vector<ParameterPtr> kParameters;
    for (const Case& kCase : akCases) {
        kParameters.push_back(Make(kCase.m_pcName));
        ASSERT_TRUE(kParameters.back()) << kCase.m_pcName;
        EXPECT_STREQ(kParameters.back()->GetName(), kCase.m_pcName);
        EXPECT_NE(kParameters.back()->GetHandle(), nullptr);
        EXPECT_EQ(kParameters.back()->GetElementCount(), kCase.m_uiElementCount) << kCase.m_pcName;
        NiShaderAttributeInfo* pkAttribute = m_kTable.Find(kCase.m_pcName);
        ASSERT_NE(pkAttribute, nullptr) << kCase.m_pcName;
        EXPECT_EQ(pkAttribute->GetType(), kCase.m_uiType) << kCase.m_pcName;
        EXPECT_EQ(pkAttribute->IsRanged(), kCase.m_bRanged) << kCase.m_pcName;
        EXPECT_EQ(pkAttribute->IsHidden(), kCase.m_bHidden) << kCase.m_pcName;
    }
    // One attribute for each row and no more: linking a handle or reading a parameter adds nothing
    // to the table.
    EXPECT_EQ(m_kTable.GetCount(), std::size(akCases));

    float afColor[4] = {};
    ASSERT_TRUE(m_kTable.Find("Tint")->GetValue_Color(afColor));
    // Tint has three components, so its alpha reads as 1. TintA has four and brings its own alpha
    // of 0.75.
    EXPECT_EQ(std::vector<float>(afColor, afColor + 4), (std::vector<float>{0.5f, 0.25f, 1, 1}));
    ASSERT_TRUE(m_kTable.Find("TintA")->GetValue_Color(afColor));
    EXPECT_EQ(afColor[3], 0.75f);
    float afTurn[9] = {};
    // The nine values come back as 1 to 9 without a gap, so no padding of a four-column layout is
    // mistaken for an element.
    ASSERT_TRUE(m_kTable.Find("Turn")->GetValue_Matrix3(afTurn));
    EXPECT_EQ(std::vector<float>(afTurn, afTurn + 9),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const void* pvData = nullptr;
    std::uint32_t uiType = 0;
    std::uint32_t uiSize = 0;
    std::uint32_t uiCount = 0;
    // The element size is in bytes: 8 for the float2 of Pairs and 16 for the float4 of Colours.
    // The type is that of one element, while the attribute itself has the type ATTRIB_TYPE_ARRAY.
    ASSERT_TRUE(m_kTable.Find("Pairs")->GetValue_Array(pvData, uiType, uiSize, uiCount));
    EXPECT_EQ(uiType, Attribute::ATTRIB_TYPE_POINT2);
    EXPECT_EQ(uiSize, 8u);
    EXPECT_EQ(uiCount, 8u);
    ASSERT_TRUE(m_kTable.Find("Colours")->GetValue_Array(pvData, uiType, uiSize, uiCount));
    EXPECT_EQ(uiType, Attribute::ATTRIB_TYPE_COLOR);
    EXPECT_EQ(uiSize, 16u);
}

// A parameter with the semantic GLOBAL registers a constant by its name in a store that all
// parameters share, and adds nothing to the attribute table. The store counts the users, and the
// constant goes with the last of them.
TEST_F(NiD3DXEffectParameterTest, GlobalsAreSharedConstants) {
    Load(R"(
float Wind : GLOBAL = 2.5;
float4 Sun : GLOBAL = {1, 2, 3, 4};
float3 Haze : GLOBAL < string uiwidget = "color"; > = {1, 2, 3};
bool Night : GLOBAL = true;
int Season : GLOBAL = 3;
float3x3 Turn : GLOBAL;
float4x4 Move : GLOBAL;
float4 Waves[2] : GLOBAL;
technique T { pass P { } }
)");
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiType;
        // The constant's size in bytes. A bool takes 1, a float3 colour 12, and the two float4 of
        // Waves 32. The float3x3 takes 48, which is three rows of four floats and not nine floats
        // packed together.
        std::uint32_t m_uiSize;
    };
    const Case akCases[] = {
        {"Wind", Attribute::ATTRIB_TYPE_FLOAT, 4},
        {"Sun", Attribute::ATTRIB_TYPE_POINT4, 16},
        {"Haze", Attribute::ATTRIB_TYPE_COLOR, 12},
        {"Night", Attribute::ATTRIB_TYPE_BOOL, 1},
        {"Season", Attribute::ATTRIB_TYPE_UNSIGNEDINT, 4},
        {"Turn", Attribute::ATTRIB_TYPE_MATRIX3, 48},
        {"Move", Attribute::ATTRIB_TYPE_MATRIX4, 64},
        {"Waves", Attribute::ATTRIB_TYPE_ARRAY, 32},
    };
    for (const Case& kCase : akCases) {
        // The count is followed through a whole life: 1 after the first parameter, 2 after the
        // second, 1 when the second is destroyed, and no constant at all once the first is gone.
        // Both must be destroyed inside the loop for the last check to hold.
        ParameterPtr spFirst = Make(kCase.m_pcName);
        ASSERT_TRUE(spFirst) << kCase.m_pcName;
        EXPECT_TRUE(spFirst->IsGlobal());
        std::uint32_t uiSize = 0;
        const void* pvData = nullptr;
        ASSERT_TRUE(NiD3DShaderFactory::GetGlobalConstant(kCase.m_pcName, uiSize, pvData))
            << kCase.m_pcName;
        EXPECT_EQ(uiSize, kCase.m_uiSize) << kCase.m_pcName;
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(kCase.m_pcName), 1u);
        // A constant of the same name and type gains a user; each parameter lets its go.
        ParameterPtr spSecond = Make(kCase.m_pcName);
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(kCase.m_pcName), 2u);
        spSecond.reset();
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(kCase.m_pcName), 1u);
        spFirst.reset();
        EXPECT_FALSE(NiD3DShaderFactory::GetGlobalConstant(kCase.m_pcName, uiSize, pvData));
    }
    EXPECT_EQ(m_kTable.GetCount(), 0u);

    float fDefault = 0.0f;
    // spWind is the constant's one user at this point, so it has to stay alive while pvData is
    // read. The value is the default written in the effect source.
    ParameterPtr spWind = Make("Wind");
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiD3DShaderFactory::GetGlobalConstant("Wind", uiSize, pvData));
    std::memcpy(&fDefault, pvData, sizeof(fDefault));
    EXPECT_EQ(fDefault, 2.5f);

    // A constant of another type under the name is neither replaced nor released.
    ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("Sun", Attribute::ATTRIB_TYPE_FLOAT, 4,
                                                           &fDefault));
    {
        // The effect declares Sun as a float4 while the name is already taken by a float. The
        // parameter is still made; it just does not become a user of that constant.
        ParameterPtr spSun = Make("Sun");
        ASSERT_TRUE(spSun);
    }
    // The one user left is the test's own registration. Had the destroyed parameter released the
    // name, the count would be 0 here.
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("Sun"), 1u);
    // The store is static, so a registration made by hand has to be released by hand, or the next
    // test would find it.
    NiD3DShaderFactory::ReleaseGlobalConstant("Sun");
}

TEST_F(NiD3DXEffectParameterTest, TexturesBySource) {
    // The content is no image, and the parameters that name the file are still made: Initialize
    // does not load the texture. That happens at the first SetParameter, as
    // TextureFilesLoadByKindAndRetryWhenMissing shows.
    Write("stone.dds", "opened only");
    Load(R"(
texture BaseMap < string NTM = "Base"; >;
texture DarkMap < string NTM = "dark"; >;
texture DetailMap < string NTM = "DETAIL"; >;
texture GlossMap < string NTM = "gloss"; >;
texture GlowMap < string NTM = "glow"; >;
texture BumpMap < string NTM = "bump"; >;
texture Decal < string NTM = "DECAL"; int NTMIndex = 1; >;
texture Named < string NTM = "custom"; int NTMIndex = 3; string name = "stone.dds"; >;
texture FirstShader;
texture File < string name = "stone.dds"; string type = "cube"; >;
texture Noise < string function = "Noise"; string type = "volume"; >;
texture Marble < string function = "Marble"; string target = "tx_2_0"; >;
texture Shadow < string Object = "ProjectedShadowMap"; int ObjectIndex = 1; >;
texture Stranger < string Object = "Cloud"; >;
technique T { pass P { } }
)");
    // A texture has one kind of source, and the fields that belong to the others stay empty: a map
    // has a selector but no texture name, a file or function has a name but selector 0, and an
    // object has an object type and an index.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiSelector;
        const char* m_pcTexture;
        const char* m_pcTarget;
        std::uint32_t m_uiTextureType;
        std::uint32_t m_uiObjectType;
        std::uint32_t m_uiIndex;
    };
    // The map names match without regard to case ("Base", "dark", "DETAIL"). A selector is the
    // kind of map combined with its index, so the decal of NTMIndex 1 is MAP_DECAL | 1 while
    // GetIndex stays 0. An NTM that names none of the known maps, such as "custom", gives a shader
    // map, and so does a texture without annotations.
    const Case akCases[] = {
        {"BaseMap", Parameter::MAP_BASE, nullptr, nullptr, 0, 0, 0},
        {"DarkMap", Parameter::MAP_DARK, nullptr, nullptr, 0, 0, 0},
        {"DetailMap", Parameter::MAP_DETAIL, nullptr, nullptr, 0, 0, 0},
        {"GlossMap", Parameter::MAP_GLOSS, nullptr, nullptr, 0, 0, 0},
        {"GlowMap", Parameter::MAP_GLOW, nullptr, nullptr, 0, 0, 0},
        {"BumpMap", Parameter::MAP_BUMP, nullptr, nullptr, 0, 0, 0},
        {"Decal", Parameter::MAP_DECAL | 1, nullptr, nullptr, 0, 0, 0},
        {"Named", Parameter::MAP_SHADER | 3, nullptr, nullptr, 0, 0, 0},
        {"FirstShader", Parameter::MAP_SHADER | 0, nullptr, nullptr, 0, 0, 0},
        {"File", 0, "stone.dds", nullptr, 3, 0, 0},
        {"Noise", 0, "Noise", "tx_1_0", 2, 0, 0},
        {"Marble", 0, "Marble", "tx_2_0", 1, 0, 0},
        {"Shadow", 0, nullptr, nullptr, 0, 6, 1},
    };
    std::vector<ParameterPtr> kParameters;
    for (const Case& kCase : akCases) {
        kParameters.push_back(Make(kCase.m_pcName));
        const Parameter* pkParameter = kParameters.back().get();
        ASSERT_NE(pkParameter, nullptr) << kCase.m_pcName;
        EXPECT_EQ(pkParameter->GetParameterType(), NiD3DXEffectParameterDesc::PT_TEXTURE);
        EXPECT_EQ(pkParameter->GetMapSelector(), kCase.m_uiSelector) << kCase.m_pcName;
        EXPECT_STREQ(pkParameter->GetTextureName(), kCase.m_pcTexture) << kCase.m_pcName;
        EXPECT_STREQ(pkParameter->GetTextureTarget(), kCase.m_pcTarget) << kCase.m_pcName;
        EXPECT_EQ(pkParameter->GetTextureType(), kCase.m_uiTextureType) << kCase.m_pcName;
        EXPECT_EQ(pkParameter->GetObjectType(), kCase.m_uiObjectType) << kCase.m_pcName;
        EXPECT_EQ(pkParameter->GetIndex(), kCase.m_uiIndex) << kCase.m_pcName;
        EXPECT_EQ(pkParameter->GetElementCount(), 1u);
    }
    // Only the shader maps are attributes, with their map index and default file.
    EXPECT_EQ(m_kTable.GetCount(), 2u);
    // For a shader map the name annotation is just the attribute's default file: the attribute
    // returns "stone.dds" here, while the parameter's own GetTextureName was null in the row
    // above.
    std::uint32_t uiMap = 99;
    const char* pcFile = nullptr;
    ASSERT_TRUE(m_kTable.Find("Named")->GetValue_Texture(uiMap, pcFile));
    EXPECT_EQ(uiMap, 3u);
    EXPECT_STREQ(pcFile, "stone.dds");
    ASSERT_TRUE(m_kTable.Find("FirstShader")->GetValue_Texture(uiMap, pcFile));
    EXPECT_EQ(uiMap, 0u);

    // An unknown object leaves the texture with no source at all.
    EXPECT_EQ(Make("Stranger"), nullptr);
    // This parameter never gets a description or a handle. Setting it must report that nothing was
    // set and not reach into the effect.
    Parameter kUnset;
    EXPECT_FALSE(kUnset.Initialize(nullptr, &m_kTable));
    EXPECT_EQ(Set(kUnset), kNotSet);
}

TEST_F(NiD3DXEffectParameterTest, PredefinedAndObjectParametersKeepTheirMapping) {
    Load(R"(
float4x4 Bones[20] : BoneMatrix4 < int NTMIndex = 2; >;
float4x4 Dark : InvTexTransformDark < int NTMIndex = 1; >;
float4 Light : Position < string Object = "SpotLight"; int ObjectIndex = 2; >;
technique T { pass P { } }
)");
    // The array's length is kept in GetArrayCount, so the element count stays 1 for the twenty
    // matrices, unlike the plain arrays of AttributesTakeTheirFormAndRange.
    ParameterPtr spBones = Make("Bones");
    ASSERT_TRUE(spBones);
    EXPECT_EQ(spBones->GetPredefinedMapping(), 34u);
    EXPECT_EQ(spBones->GetArrayCount(), 20u);
    EXPECT_EQ(spBones->GetIndex(), 2u);
    EXPECT_EQ(spBones->GetElementCount(), 1u);
    ParameterPtr spDark = Make("Dark");
    EXPECT_EQ(spDark->GetPredefinedMapping(), 42u);
    EXPECT_EQ(spDark->GetIndex(), 1u);
    // GetIndex serves both kinds of annotation: it was filled from NTMIndex for the two parameters
    // above and comes from ObjectIndex here.
    ParameterPtr spLight = Make("Light");
    EXPECT_EQ(spLight->GetObjectMapping(), 8u);
    EXPECT_EQ(spLight->GetObjectType(), 4u);
    EXPECT_EQ(spLight->GetIndex(), 2u);
    // Values that the renderer, the geometry or a light supplies are no attributes, so the table
    // stays empty.
    EXPECT_EQ(m_kTable.GetCount(), 0u);
}

// --- Attribute values ---

TEST_F(NiD3DXEffectParameterTest, ExtraDataByShape) {
    Load(R"(
float Gain;
float2 Pair;
float3 Place;
float4 Plane;
float3 Tint;
float4 TintA;
int Count;
bool Flag;
technique T { pass P { } }
)");
    struct Case {
        const char* m_pcName;
        NiRefPtr<NiExtraData> m_spExtra;
        std::uint32_t m_uiResult;
        // What GetVector gives for the parameter: components the declared type does not have read
        // as 0, whatever was passed when it was set.
        std::vector<float> m_kValue; // the vector read back
    };
    // Plane gets five floats for four components. Surplus floats are accepted and the fifth is
    // ignored; too few are refused, as MissingOrWrongDataKeepsTheOldValue shows.
    const Case akCases[] = {
        {"Pair", FloatsData({1, 2}), 0, {1, 2, 0, 0}},
        {"Place", FloatsData({1, 2, 3}), 0, {1, 2, 3, 0}},
        {"Plane", FloatsData({1, 2, 3, 4, 5}), 0, {1, 2, 3, 4}},
        // A colour gives alpha 1 to a parameter of three components, its own to four.
        {"Tint", new NiColorExtraData(0.5f, 0.25f, 0.125f, 0.75f), 0, {0.5f, 0.25f, 0.125f, 0}},
        {"TintA",
         new NiColorExtraData(0.5f, 0.25f, 0.125f, 0.75f),
         0,
         {0.5f, 0.25f, 0.125f, 0.75f}},
    };
    std::vector<ParameterPtr> kKeep;
    for (const Case& kCase : akCases) {
        kKeep.push_back(Make(kCase.m_pcName));
        AddExtra(kCase.m_pcName, kCase.m_spExtra);
        EXPECT_EQ(Set(*kKeep.back()), kCase.m_uiResult) << kCase.m_pcName;
        EXPECT_EQ(Vector(kCase.m_pcName), kCase.m_kValue) << kCase.m_pcName;
    }

    // The widened forms as set: a float3 holds three, so look at them through a float4.
    d3d9::ComRef<ID3DXEffect> spWide = Compile(R"(
float4 Pair; float4 Place; float4 Tint; technique T { pass P { } }
)",
                                               "wide.fx");
    // SetParameter widens a short vector to four components with 0 for z and 1 for w. A float2
    // given {1, 2} is set as (1, 2, 0, 1), but stores just 1 and 2 and reads back as (1, 2, 0, 0).
    // The float4 parameters of the second effect keep the last two as well.
    const std::pair<const char*, std::vector<float>> akWide[] = {
        {"Pair", {1, 2, 0, 1}},
        {"Place", {1, 2, 3, 1}},
        {"Tint", {0.5f, 0.25f, 0.125f, 1}},
    };
    for (const auto& [pcName, kValue] : akWide) {
        // The parameter takes its shape from the fixture's effect, where Pair is a float2, and
        // LinkHandle then moves it to the float4 of the same name. The extra data added in the
        // loop above is still on the geometry and is used again.
        ParameterPtr spParameter = Make(pcName);
        spParameter->LinkHandle(spWide);
        EXPECT_EQ(spParameter->SetParameter(spWide, m_spGeometry, nullptr, nullptr, nullptr,
                                            m_spState, m_spEffects, m_kWorld, m_kBound, 0),
                  0u);
        D3DXVECTOR4 kRead;
        ASSERT_EQ(spWide->GetVector(pcName, &kRead), D3D_OK);
        EXPECT_EQ(Floats(kRead), kValue) << pcName;
    }

    // The scalar types each read an extra data class of their own: float, integer and boolean.
    // Each value is read back with the getter of its type, because GetVector would not show
    // whether the right setter was used.
    ParameterPtr spGain = Make("Gain");
    NiRefPtr<NiFloatExtraData> spGain2 = new NiFloatExtraData;
    spGain2->SetValue(2.5f);
    AddExtra("Gain", spGain2);
    EXPECT_EQ(Set(*spGain), 0u);
    EXPECT_EQ(Float("Gain"), 2.5f);

    ParameterPtr spCount = Make("Count");
    NiRefPtr<NiIntegerExtraData> spCountData = new NiIntegerExtraData;
    spCountData->SetValue(7);
    AddExtra("Count", spCountData);
    EXPECT_EQ(Set(*spCount), 0u);
    INT iCount = 0;
    EXPECT_EQ(m_spEffect->GetInt("Count", &iCount), D3D_OK);
    EXPECT_EQ(iCount, 7);

    ParameterPtr spFlag = Make("Flag");
    NiRefPtr<NiBooleanExtraData> spFlagData = new NiBooleanExtraData;
    spFlagData->SetValue(true);
    AddExtra("Flag", spFlagData);
    EXPECT_EQ(Set(*spFlag), 0u);
    BOOL bFlag = FALSE;
    EXPECT_EQ(m_spEffect->GetBool("Flag", &bFlag), D3D_OK);
    EXPECT_TRUE(bFlag);
}

TEST_F(NiD3DXEffectParameterTest, MissingOrWrongDataKeepsTheOldValue) {
    Load(R"(
float Gain = 1.5;
float4 Plane = {1, 2, 3, 4};
int Count = 3;
technique T { pass P { } }
)");
    // The effect gives all three parameters defaults that differ from the data offered later, so a
    // write that should not have happened becomes visible.
    ParameterPtr spGain = Make("Gain");
    ParameterPtr spPlane = Make("Plane");
    ParameterPtr spCount = Make("Count");
    // No extra data of the name: not set (0x80000010), the effect keeps its value.
    EXPECT_EQ(Set(*spGain), 0x80000010u);
    EXPECT_EQ(Float("Gain"), 1.5f);
    // No geometry at all.
    EXPECT_EQ(Set(*spPlane, nullptr), kNotSet);
    // Extra data of the wrong class, or too few floats.
    AddExtra("Gain", new NiColorExtraData(1, 1, 1, 1));
    EXPECT_EQ(Set(*spGain), kNotSet);
    // One float for a float4. The check below expects the first component to be 1 still and not 9:
    // data that is too short is refused whole and not written in part.
    AddExtra("Plane", FloatsData({9}));
    EXPECT_EQ(Set(*spPlane), kNotSet);
    EXPECT_EQ(Vector("Plane"), (std::vector<float>{1, 2, 3, 4}));
    AddExtra("Count", FloatsData({9}));
    EXPECT_EQ(Set(*spCount), kNotSet);
    EXPECT_EQ(Float("Gain"), 1.5f);
}

TEST_F(NiD3DXEffectParameterTest, MatricesFromFloats) {
    // The parameters take their shapes from the first effect; the values go into 4 x 4
    // matrices of a second, which shows every element set.
    Load(R"(
float3x3 Turn;
float4x3 Place;
float3x4 Rows;
float4x4 Full;
float2x2 Small;
technique T { pass P { } }
)");
    d3d9::ComRef<ID3DXEffect> spWide = Compile(R"(
float4x4 Turn; float4x4 Place; float4x4 Rows; float4x4 Full; float4x4 Small;
technique T { pass P { } }
)",
                                               "wide.fx");
    struct Case {
        const char* m_pcName;
        std::vector<float> m_kFloats;
        std::uint32_t m_uiResult;
        // Left empty where the result is kNotSet, since the matrix is not read back in those rows.
        std::vector<float> m_kMatrix;
    };
    // Rows shorter than four floats are filled up with 0, and the last row ends in 1. The float4x3
    // Place turns its twelve floats into four rows of three, the last one (10, 11, 12, 1); the
    // float3x4 Rows keeps three rows of four and gains (0, 0, 0, 1). Nine floats are too few for
    // either, and a float2x2 is not set even with its full four.
    const Case akCases[] = {
        // Nine floats of a 3 x 3: the fourth row (0, 0, 0, 1), the fourth column zero but
        // the corner.
        {"Turn", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1}},
        {"Place",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         0,
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}},
        {"Rows",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1}},
        {"Full",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"Place", {1, 2, 3, 4, 5, 6, 7, 8, 9}, kNotSet, {}},
        {"Rows", {1, 2, 3, 4, 5, 6, 7, 8, 9}, kNotSet, {}},
        {"Small", {1, 2, 3, 4}, kNotSet, {}},
    };
    for (const Case& kCase : akCases) {
        ParameterPtr spParameter = Make(kCase.m_pcName);
        spParameter->LinkHandle(spWide);
        // Place and Rows appear twice with different data, so the old data of the name has to go
        // before the new can be added. For a name's first row there is nothing to remove.
        m_spGeometry->RemoveExtraData(kCase.m_pcName);
        AddExtra(kCase.m_pcName, FloatsData(kCase.m_kFloats));
        EXPECT_EQ(spParameter->SetParameter(spWide, m_spGeometry, nullptr, nullptr, nullptr,
                                            m_spState, m_spEffects, m_kWorld, m_kBound, 0),
                  kCase.m_uiResult)
            << kCase.m_pcName;
        if (kCase.m_uiResult == 0) {
            D3DXMATRIX kValue;
            ASSERT_EQ(spWide->GetMatrix(kCase.m_pcName, &kValue), D3D_OK);
            EXPECT_EQ(Floats(kValue), kCase.m_kMatrix) << kCase.m_pcName;
        }
    }
}

TEST_F(NiD3DXEffectParameterTest, GlobalValuesBySize) {
    Load(R"(
float Wind : GLOBAL;
float4 Sun : GLOBAL;
bool Night : GLOBAL;
int Season : GLOBAL;
float4x4 Move : GLOBAL;
technique T { pass P { } }
)");
    // Making the parameters registers the constants that SetGlobalConstant fills below, and each
    // goes with its last user, so all five parameters have to live through the test.
    ParameterPtr spWind = Make("Wind");
    ParameterPtr spSun = Make("Sun");
    ParameterPtr spNight = Make("Night");
    ParameterPtr spSeason = Make("Season");
    ParameterPtr spMove = Make("Move");

    const float fWind = 3.5f;
    ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("Wind", 4, &fWind));
    EXPECT_EQ(Set(*spWind), 0u);
    EXPECT_EQ(Float("Wind"), 3.5f);

    // A bool constant is a single byte in the store, whereas the effect reads it back as a BOOL of
    // four bytes. Passing the address of a BOOL with size 1 would give just its first byte.
    const std::uint8_t ucNight = 1;
    ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("Night", 1, &ucNight));
    EXPECT_EQ(Set(*spNight), 0u);
    BOOL bNight = FALSE;
    EXPECT_EQ(m_spEffect->GetBool("Night", &bNight), D3D_OK);
    EXPECT_TRUE(bNight);

    const std::int32_t iSeason = 2;
    ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("Season", 4, &iSeason));
    EXPECT_EQ(Set(*spSeason), 0u);
    INT iRead = 0;
    EXPECT_EQ(m_spEffect->GetInt("Season", &iRead), D3D_OK);
    EXPECT_EQ(iRead, 2);

    // Sixteen different values in row order, 0 to 15, so that a transposed or shifted matrix would
    // not compare equal.
    float afMove[16];
    for (int i = 0; i < 16; i++) {
        afMove[i] = static_cast<float>(i);
    }
    ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("Move", 64, afMove));
    EXPECT_EQ(Set(*spMove), 0u);
    EXPECT_EQ(Matrix("Move"), std::vector<float>(afMove, afMove + 16));

    // Vectors by the constant's size.
    struct Case {
        std::vector<float> m_kData;
        std::uint32_t m_uiResult;
        std::vector<float> m_kValue;
    };
    // The rows depend on their order. The last one offers five floats, is refused, and so expects
    // the value (7, 8, 9, 1) which the row before it left in the effect.
    const Case akCases[] = {
        {{1, 2, 3, 4}, 0, {1, 2, 3, 4}},
        {{5, 6}, 0, {5, 6, 0, 1}},
        {{7, 8, 9}, 0, {7, 8, 9, 1}},
        {{1, 2, 3, 4, 5}, kNotSet, {7, 8, 9, 1}},
    };
    for (const Case& kCase : akCases) {
        // The store keeps the size last set when it is not larger than its buffer.
        NiD3DShaderFactory::ReleaseGlobalConstant("Sun");
        // Registering anew gives the constant the exact size of the row's data: 16, 8, 12 and then
        // 20 bytes. Sizes up to four floats are widened with 0 for z and 1 for w, so {5, 6}
        // becomes (5, 6, 0, 1).
        ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant(
            "Sun", Attribute::ATTRIB_TYPE_POINT4,
            static_cast<std::uint32_t>(4 * kCase.m_kData.size()), kCase.m_kData.data()));
        EXPECT_EQ(Set(*spSun), kCase.m_uiResult) << kCase.m_kData.size();
        EXPECT_EQ(Vector("Sun"), kCase.m_kValue) << kCase.m_kData.size();
    }
    // A global without its constant is not set.
    NiD3DShaderFactory::ReleaseGlobalConstant("Sun");
    // The parameter looks its constant up by name at each call. It was set in the rows above, and
    // reports not set as soon as the name is gone from the store.
    EXPECT_EQ(Set(*spSun), kNotSet);
    // spSun is still alive and gives up its registration when it is destroyed. Registering the
    // name again leaves it one to release, so the users are balanced at the end of the test.
    ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("Sun", Attribute::ATTRIB_TYPE_POINT4, 16,
                                                           afMove));
}

TEST_F(NiD3DXEffectParameterTest, ArraysFromFloats) {
    Load(R"(
float Weights[4];
float4 Quads[2];
float3 Triples[3];
float2 Pairs[4];
technique T { pass P { } }
)");
    ParameterPtr spWeights = Make("Weights");
    AddExtra("Weights", FloatsData({1, 2, 3, 4}));
    EXPECT_EQ(Set(*spWeights), 0u);
    std::vector<float> kRead(4);
    ASSERT_EQ(m_spEffect->GetFloatArray("Weights", kRead.data(), 4), D3D_OK);
    EXPECT_EQ(kRead, (std::vector<float>{1, 2, 3, 4}));

    ParameterPtr spQuads = Make("Quads");
    AddExtra("Quads", FloatsData({1, 2, 3, 4, 5, 6, 7, 8}));
    // Eight floats are cut into elements of four, so the second element starts at the fifth float
    // and reads 5, 6, 7, 8.
    EXPECT_EQ(Set(*spQuads), 0u);
    std::vector<D3DXVECTOR4> kQuads(2);
    ASSERT_EQ(m_spEffect->GetVectorArray("Quads", kQuads.data(), 2), D3D_OK);
    EXPECT_EQ(Floats(kQuads[1]), (std::vector<float>{5, 6, 7, 8}));

    ParameterPtr spTriples = Make("Triples");
    AddExtra("Triples", FloatsData({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Set(*spTriples), 0u);
    // The float3 elements are read as four-component vectors. The third one is made of floats 7 to
    // 9, and its w reads 0 because the element has no fourth component.
    std::vector<D3DXVECTOR4> kTriples(3);
    ASSERT_EQ(m_spEffect->GetVectorArray("Triples", kTriples.data(), 3), D3D_OK);
    EXPECT_EQ(Floats(kTriples[2]), (std::vector<float>{7, 8, 9, 0}));

    // More values than the array has elements: only its elements are widened (and nothing
    // beyond the scratch's twenty).
    ParameterPtr spPairs = Make("Pairs");
    // Sixty floats would make thirty pairs, more than the four elements of the array and also more
    // than twenty. The four elements use up the first eight floats, so the last one holds 7 and 8.
    std::vector<float> kMany(60);
    for (std::size_t ui = 0; ui < kMany.size(); ui++) {
        kMany[ui] = static_cast<float>(ui + 1);
    }
    AddExtra("Pairs", FloatsData(kMany));
    EXPECT_EQ(Set(*spPairs), 0u);
    std::vector<D3DXVECTOR4> kPairs(4);
    ASSERT_EQ(m_spEffect->GetVectorArray("Pairs", kPairs.data(), 4), D3D_OK);
    EXPECT_EQ(Floats(kPairs[0]), (std::vector<float>{1, 2, 0, 0}));
    EXPECT_EQ(Floats(kPairs[3]), (std::vector<float>{7, 8, 0, 0}));

    // Fewer values than elements: the elements they fill.
    m_spGeometry->RemoveExtraData("Pairs");
    AddExtra("Pairs", FloatsData({10, 20, 30}));
    // Three floats fill one float2 completely, (10, 20), and that is the element checked; the 30
    // has no partner.
    EXPECT_EQ(Set(*spPairs), 0u);
    ASSERT_EQ(m_spEffect->GetVectorArray("Pairs", kPairs.data(), 4), D3D_OK);
    EXPECT_EQ(Floats(kPairs[0]), (std::vector<float>{10, 20, 0, 0}));

    // A floats extra data is the only source of an array.
    m_spGeometry->RemoveExtraData("Weights");
    AddExtra("Weights", new NiColorExtraData(1, 1, 1, 1));
    // A colour also consists of four floats, the number Weights has, yet an array does not accept
    // it: the class of the extra data decides, not the amount of data.
    EXPECT_EQ(Set(*spWeights), kNotSet);
}

// --- Predefined values ---

TEST_F(NiD3DXEffectParameterTest, TransformsTheirProductsAndForms) {
    Load(R"(
row_major float4x4 World : World;
row_major float4x4 InvWorld : InvWorld;
row_major float4x4 WorldT : WorldTranspose;
row_major float4x4 InvWorldT : InvWorldTranspose;
row_major float4x4 View : View;
row_major float4x4 Proj : Projection;
row_major float4x4 WorldView : WorldView;
row_major float4x4 ViewProj : ViewProjection;
row_major float4x4 Wvp : WorldViewProjection;
row_major float4x4 WvpIT : WorldViewProjectionInverseTranspose;
technique T { pass P { } }
)");
    // Rotation, translation and a scale other than 1 together make the world matrix differ from
    // its inverse, its transpose and its inverse transpose. With an identity those rows of the
    // table could not be told apart.
    NiTransform kWorld;
    kWorld.m_kRotate.MakeZRotation(0.5f);
    kWorld.m_kTranslate = NiPoint3(1, 2, 3);
    kWorld.m_fScale = 2.0f;
    m_spRenderer->SetModelTransform(kWorld, false);
    m_spRenderer->SetCameraData(NiPoint3(0, -5, 1), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1),
                                NiPoint3(1, 0, 0), NiFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1, 100),
                                NiViewportRect(0, 1, 1, 0));
    // Copies of the renderer's matrices, taken after both the model transform and the camera are
    // set; a later change of either would leave the expected values behind.
    const D3DXMATRIX kW(m_spRenderer->GetD3DWorld());
    const D3DXMATRIX kV(m_spRenderer->GetD3DView());
    const D3DXMATRIX kP(m_spRenderer->GetD3DProj());
    D3DXMATRIX kWV;
    // The products are built in the order of row vectors: world first, then view, then projection.
    // The other order gives a different matrix and the rows for WorldView and Wvp would fail.
    D3DXMatrixMultiply(&kWV, &kW, &kV);
    D3DXMATRIX kVP;
    D3DXMatrixMultiply(&kVP, &kV, &kP);
    D3DXMATRIX kWVP;
    D3DXMatrixMultiply(&kWVP, &kWV, &kP);
    D3DXMATRIX kInvW;
    D3DXMatrixInverse(&kInvW, nullptr, &kW);
    D3DXMATRIX kWT;
    D3DXMatrixTranspose(&kWT, &kW);
    D3DXMATRIX kInvWT;
    D3DXMatrixTranspose(&kInvWT, &kInvW);
    D3DXMATRIX kWvpIT;
    // The inverse of the full product, then transposed in place; D3DX allows the output of both
    // functions to be the input.
    D3DXMatrixInverse(&kWvpIT, nullptr, &kWVP);
    D3DXMatrixTranspose(&kWvpIT, &kWvpIT);

    struct Case {
        const char* m_pcName;
        // The number the semantic is mapped to. It is checked apart from the matrix, so a wrong
        // mapping is reported as such and not just as sixteen wrong elements.
        std::uint32_t m_uiMapping;
        D3DXMATRIX m_kExpected;
    };
    const Case akCases[] = {
        {"World", 5, kW},  {"InvWorld", 6, kInvW}, {"WorldT", 17, kWT},   {"InvWorldT", 18, kInvWT},
        {"View", 3, kV},   {"Proj", 1, kP},        {"WorldView", 7, kWV}, {"ViewProj", 9, kVP},
        {"Wvp", 11, kWVP}, {"WvpIT", 24, kWvpIT},
    };
    for (const Case& kCase : akCases) {
        ParameterPtr spParameter = Make(kCase.m_pcName);
        ASSERT_TRUE(spParameter);
        EXPECT_EQ(spParameter->GetPredefinedMapping(), kCase.m_uiMapping) << kCase.m_pcName;
        EXPECT_EQ(Set(*spParameter), 0u) << kCase.m_pcName;
        D3DXMATRIX kRead;
        ASSERT_EQ(m_spEffect->GetMatrix(kCase.m_pcName, &kRead), D3D_OK);
        const std::vector<float> kGot = Floats(kRead);
        const std::vector<float> kWant = Floats(kCase.m_kExpected);
        // Compared with a tolerance, because an inverse or a product may be computed by other
        // steps than the ones above and then differ in the last digits.
        for (std::size_t i = 0; i < 16; i++) {
            EXPECT_NEAR(kGot[i], kWant[i], 1e-4f) << kCase.m_pcName << " element " << i;
        }
    }
}

TEST_F(NiD3DXEffectParameterTest, TextureTransformsFollowTheirMaps) {
    Load(R"(
float4x4 Dark : TexTransformDark;
float4x4 InvDarkT : InvTexTransformDarkTranspose;
float4x4 Base : TexTransformBase;
float4x4 Decal : TexTransformDecal < int NTMIndex = 1; >;
float4x4 FarDecal : TexTransformDecal < int NTMIndex = 2; >;
technique T { pass P { } }
)");
    // The property gets a dark map with a transform, a first decal without one and a second decal
    // with one. No base map is set. Choosing the wrong decal for NTMIndex 1 would therefore give
    // the identity, and with two decals NTMIndex 2 lies beyond the count.
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    auto* pkDark = new NiTexturingProperty::Map(Texel(), 0);
    pkDark->SetTextureTransform(new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.0f,
                                                       NiPoint2(2.0f, 4.0f), NiPoint2(0, 0), 0));
    spTexturing->SetDarkMap(pkDark);
    spTexturing->SetDecalMap(0, new NiTexturingProperty::Map(Texel(), 0));
    auto* pkDecal = new NiTexturingProperty::Map(Texel(), 0);
    pkDecal->SetTextureTransform(
        new NiTextureTransform(NiPoint2(0.5f, 0.5f), 0.0f, NiPoint2(1, 1), NiPoint2(0, 0), 0));
    spTexturing->SetDecalMap(1, pkDecal);
    m_spState->SetProperty(spTexturing);

    D3DXMATRIX kDark;
    // The expected matrices come from the shared builder, once plain and once with both flags set
    // for the inverse transpose. The two scale checks below test the builder itself, so the
    // comparison does not rest on it alone.
    NiD3DShaderConstantMap::BuildTextureTransformMatrix(kDark, pkDark->GetTextureTransform(), false,
                                                        false);
    D3DXMATRIX kInvDarkT;
    NiD3DShaderConstantMap::BuildTextureTransformMatrix(kInvDarkT, pkDark->GetTextureTransform(),
                                                        true, true);
    D3DXMATRIX kDecal;
    NiD3DShaderConstantMap::BuildTextureTransformMatrix(kDecal, pkDecal->GetTextureTransform(),
                                                        false, false);
    D3DXMATRIX kIdentity;
    D3DXMatrixIdentity(&kIdentity);
    // The dark map scales by (2, 4) and moves by its translation.
    EXPECT_EQ(kDark.m[0][0], 2.0f);
    EXPECT_EQ(kDark.m[1][1], 4.0f);

    struct Case {
        const char* m_pcName;
        // A reference, so the matrices above must outlive the table and keep their values while
        // the loop runs. kDark is built anew only after the loop.
        const D3DXMATRIX& m_kExpected;
    };
    const Case akCases[] = {
        {"Dark", kDark},
        {"InvDarkT", kInvDarkT},
        // No transform, or a decal at or beyond the decal count: the identity.
        {"Base", kIdentity},
        {"Decal", kDecal},
        {"FarDecal", kIdentity},
    };
    for (const Case& kCase : akCases) {
        ParameterPtr spParameter = Make(kCase.m_pcName);
        EXPECT_EQ(Set(*spParameter), 0u) << kCase.m_pcName;
        EXPECT_EQ(Matrix(kCase.m_pcName), Floats(kCase.m_kExpected)) << kCase.m_pcName;
    }

    // A changed transform is followed at the next draw.
    pkDark->GetTextureTransform()->SetTranslate(NiPoint2(0.75f, 0.0f));
    ParameterPtr spDark = Make("Dark");
    EXPECT_EQ(Set(*spDark), 0u);
    const std::vector<float> kMoved = Matrix("Dark");
    NiD3DShaderConstantMap::BuildTextureTransformMatrix(kDark, pkDark->GetTextureTransform(), false,
                                                        false);
    EXPECT_EQ(kMoved, Floats(kDark));
    EXPECT_NE(kMoved[12], 0.25f);
}

TEST_F(NiD3DXEffectParameterTest, TaylorTimeMaterialAndAmbientValues) {
    Load(R"(
float4 Sin : TaylorSin;
float4 Cos : TaylorCos;
float Time : time;
float SinTime : sin_time;
float CosTime : cos_time;
float TanTime : tan_time;
float4 All : time_sin_cos_tan;
float4 Diffuse : MaterialDiffuse;
float4 Emissive : MaterialEmissive;
float Power : SpecularPower;
float4 Ambient : AmbientLight;
float4 LightPos : LightPosWS;
float4 Eye : EyePos = {7, 7, 7, 7};
technique T { pass P { } }
)");
    ParameterPtr spSin = Make("Sin");
    ParameterPtr spCos = Make("Cos");
    EXPECT_EQ(Set(*spSin), 0u);
    EXPECT_EQ(Set(*spCos), 0u);
    D3DXVECTOR4 kSin;
    D3DXVECTOR4 kCos;
    ASSERT_EQ(m_spEffect->GetVector("Sin", &kSin), D3D_OK);
    ASSERT_EQ(m_spEffect->GetVector("Cos", &kCos), D3D_OK);
    // The coefficients are fixed constants and are compared by their bit patterns, so even a
    // difference in the last bit fails and the message shows the exact pattern.
    EXPECT_EQ(Bits(kSin.x), 0x3F800000u);
    EXPECT_EQ(Bits(kSin.y), 0xBE257EB5u);
    EXPECT_EQ(Bits(kSin.z), 0x3C088865u);
    EXPECT_EQ(Bits(kSin.w), 0xB9500C47u);
    EXPECT_EQ(Bits(kCos.x), 0xBF000000u);
    EXPECT_EQ(Bits(kCos.y), 0xBD2AAAAAu);
    EXPECT_EQ(Bits(kCos.z), 0xBAB60B61u);
    EXPECT_EQ(Bits(kCos.w), 0x37D00D01u);

    // Time values need the geometry's "RUD_UpdateTime".
    ParameterPtr spAll = Make("All");
    // A missing time is reported as RESULT_UNSUPPORTED and not as the kNotSet that missing
    // attribute data gives, so a caller can tell the two apart.
    EXPECT_EQ(Set(*spAll), Parameter::RESULT_UNSUPPORTED);
    SetTime(0.0f);
    EXPECT_EQ(Set(*spAll), 0u);
    // The order is time, sine, cosine, tangent; at time 0 that is (0, 0, 1, 0).
    EXPECT_EQ(Vector("All"), (std::vector<float>{0, 0, 1, 0}));
    SetTime(2.0f);
    struct Case {
        const char* m_pcName;
        float m_fValue;
    };
    const Case akCases[] = {{"Time", 2.0f},
                            {"SinTime", std::sin(2.0f)},
                            {"CosTime", std::cos(2.0f)},
                            {"TanTime", std::tan(2.0f)}};
    for (const Case& kCase : akCases) {
        ParameterPtr spParameter = Make(kCase.m_pcName);
        EXPECT_EQ(Set(*spParameter), 0u) << kCase.m_pcName;
        EXPECT_FLOAT_EQ(Float(kCase.m_pcName), kCase.m_fValue) << kCase.m_pcName;
    }

    // Without a material nothing is set, and that is no failure.
    ParameterPtr spDiffuse = Make("Diffuse");
    ParameterPtr spEmissive = Make("Emissive");
    ParameterPtr spPower = Make("Power");
    // The result is 0 although nothing was written: the vector still reads as zeros, the state of
    // a parameter without a default. With a material the same call sets the colour.
    EXPECT_EQ(Set(*spDiffuse), 0u);
    EXPECT_EQ(Vector("Diffuse"), (std::vector<float>{0, 0, 0, 0}));
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetDiffuseColor(NiColor(0.5f, 0.25f, 0.125f));
    spMaterial->SetEmittance(NiColor(1.0f, 0.5f, 0.0f));
    spMaterial->SetAlpha(0.75f);
    spMaterial->SetShininess(12.0f);
    m_spState->SetProperty(spMaterial);
    EXPECT_EQ(Set(*spDiffuse), 0u);
    // The fourth component is the material's alpha of 0.75. The emissive colour below gets the
    // same alpha, although the material stores it once.
    EXPECT_EQ(Vector("Diffuse"), (std::vector<float>{0.5f, 0.25f, 0.125f, 0.75f}));
    EXPECT_EQ(Set(*spEmissive), 0u);
    EXPECT_EQ(Vector("Emissive"), (std::vector<float>{1.0f, 0.5f, 0.0f, 0.75f}));
    EXPECT_EQ(Set(*spPower), 0u);
    EXPECT_EQ(Float("Power"), 12.0f);

    // The ambient lights' colours times their dimmers; other lights add nothing.
    NiRefPtr<NiAmbientLight> spFirst = new NiAmbientLight;
    spFirst->SetAmbientColor(NiColor(0.5f, 0.25f, 0.0f));
    spFirst->SetDimmer(0.5f);
    NiRefPtr<NiAmbientLight> spSecond = new NiAmbientLight;
    spSecond->SetAmbientColor(NiColor(0.25f, 0.25f, 0.25f));
    // A point light with a white ambient colour. If its ambient part were counted, every component
    // of the sum would come out greater by 1.
    NiRefPtr<NiPointLight> spPoint = new NiPointLight;
    spPoint->SetAmbientColor(NiColor(1, 1, 1));
    m_spEffects->AddEffect(spFirst);
    m_spEffects->AddEffect(spSecond);
    m_spEffects->AddEffect(spPoint);
    ParameterPtr spAmbient = Make("Ambient");
    EXPECT_EQ(Set(*spAmbient), 0u);
    // The first light gives (0.5, 0.25, 0) times its dimmer 0.5, that is (0.25, 0.125, 0). The
    // second adds (0.25, 0.25, 0.25) with its dimmer left as made. The sum is (0.5, 0.375, 0.25),
    // with alpha 1.
    EXPECT_EQ(Vector("Ambient"), (std::vector<float>{0.5f, 0.375f, 0.25f, 1.0f}));

    // Recognised values with nothing to set.
    ParameterPtr spLightPos = Make("LightPos");
    ParameterPtr spEye = Make("Eye");
    EXPECT_EQ(Set(*spLightPos), 0u);
    // The default of 7s makes the point: the call reports success, yet the effect keeps its value,
    // so 0 does not prove that something was written.
    EXPECT_EQ(Set(*spEye), 0u);
    EXPECT_EQ(Vector("Eye"), (std::vector<float>{7, 7, 7, 7}));
}

TEST_F(NiD3DXEffectParameterTest, BoneMatricesFromThePartition) {
    Load(R"(
float4x4 Bones3[1] : BoneMatrix3;
float4x4 Bones4[1] : SkinBoneMatrix4;
float4x4 SkinWv : SkinWorldView;
technique T { pass P { } }
)");
    ParameterPtr spBones3 = Make("Bones3");
    ParameterPtr spBones4 = Make("Bones4");
    ParameterPtr spSkinWv = Make("SkinWv");
    ASSERT_EQ(spBones3->GetArrayCount(), 1u);
    // Without a skin nothing is set.
    EXPECT_EQ(Set(*spBones3), 0u);
    EXPECT_EQ(Set(*spSkinWv), 0u);

    // Three bones of three rows each in the skin's buffer; a partition of 30 bones (more than
    // the parameter's one element) takes bone 2 first.
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance;
    // Filled with 1 to 36, twelve floats for each bone, so a value names its place: bone 2 starts
    // at index 24 and holds 25 to 36.
    float* pfBuffer = new float[3 * 12];
    for (int i = 0; i < 36; i++) {
        pfBuffer[i] = static_cast<float>(i + 1);
    }
    spSkin->SetBoneMatrices(pfBuffer, 3);
    // 0x103 goes with bones of three rows, and 0x104 further down with bones of four. The root
    // matrix is null on purpose: the last check on SkinWv depends on it.
    spSkin->SetRootMatrix(nullptr, 0x103);
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 30;
    // make_unique sets all thirty entries to 0, so the ones not named below refer to bone 0, which
    // exists.
    kPartition.m_pusBones = std::make_unique<std::uint16_t[]>(30);
    kPartition.m_pusBones[0] = 2;
    kPartition.m_pusBones[1] = 40; // beyond the buffer: the identity
    m_pkSkin = spSkin;
    m_pkPartition = &kPartition;

    EXPECT_EQ(Set(*spBones3), 0u);
    // The scratch has to hold the matrices of the whole partition, so it grows to at least 30
    // although the parameter takes only one of them. An array of the parameter's size would be too
    // small here.
    EXPECT_GE(Parameter::GetBoneMatrixScratchSize(), 30u);
    // Set transposed: the read-back is the transpose of bone 2's rows with (0, 0, 0, 1).
    EXPECT_EQ(Matrix("Bones3"),
              (std::vector<float>{25, 29, 33, 0, 26, 30, 34, 0, 27, 31, 35, 0, 28, 32, 36, 1}));
    // A four-row id on a buffer of three rows takes the three it has.
    EXPECT_EQ(Set(*spBones4), 0u);
    // The rows of bone 2 are 25 to 28, 29 to 32 and 33 to 36, completed by (0, 0, 0, 1).
    // Transposed, the first row read back is 25, 29, 33, 0 and the last is 28, 32, 36, 1.
    EXPECT_EQ(Matrix("Bones4"),
              (std::vector<float>{25, 29, 33, 0, 26, 30, 34, 0, 27, 31, 35, 0, 28, 32, 36, 1}));

    // Four-row bones.
    float* pfBuffer4 = new float[2 * 16];
    for (int i = 0; i < 32; i++) {
        pfBuffer4[i] = static_cast<float>(i + 1);
    }
    // The first buffer is freed by the test just before the skin is given the second one. Between
    // these two lines the skin's pointer is stale, so nothing may set a bone parameter there.
    delete[] pfBuffer;
    spSkin->SetBoneMatrices(pfBuffer4, 2);
    spSkin->SetRootMatrix(nullptr, 0x104);
    kPartition.m_pusBones[0] = 1;
    EXPECT_EQ(Set(*spBones4), 0u);
    // Bone 1 now starts at index 16 and holds 17 to 32 in four full rows, so the transpose begins
    // with 17, 21, 25, 29 and no row is filled in.
    EXPECT_EQ(Matrix("Bones4"),
              (std::vector<float>{17, 21, 25, 29, 18, 22, 26, 30, 19, 23, 27, 31, 20, 24, 28, 32}));
    // The opposite mix: a three-row id on bones of four rows. It steps through the buffer by 16
    // floats, takes the first three rows of bone 1 and replaces the fourth, 29 to 32, by (0, 0, 0,
    // 1).
    EXPECT_EQ(Set(*spBones3), 0u);
    EXPECT_EQ(Matrix("Bones3"),
              (std::vector<float>{17, 21, 25, 0, 18, 22, 26, 0, 19, 23, 27, 0, 20, 24, 28, 1}));

    // Without the skin's root matrix the skin transforms set nothing.
    EXPECT_EQ(Set(*spSkinWv), 0u);

    // The scratch belongs to the class and not to one parameter, so releasing it takes the size to
    // 0 while the parameters here are still alive.
    Parameter::ReleaseBoneMatrixScratch();
    EXPECT_EQ(Parameter::GetBoneMatrixScratchSize(), 0u);
    // The skin and the partition are locals of this test. The fixture's pointers are cleared
    // before they go, so TearDown does not run with addresses of destroyed objects.
    m_pkSkin = nullptr;
    m_pkPartition = nullptr;
}

// --- Object values ---

TEST_F(NiD3DXEffectParameterTest, LightPropertiesAndMissingLights) {
    Load(R"(
float4 Color : Diffuse < string Object = "PointLight"; >;
float4 Second : Diffuse < string Object = "PointLight"; >;
float Dim : Dimmer < string Object = "PointLight"; int ObjectIndex = 0; >;
float4x4 Where : World < string Object = "PointLight"; int ObjectIndex = 0; >;
technique T { pass P { } }
)");
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    spLight->SetDiffuseColor(NiColor(0.5f, 0.25f, 0.125f));
    spLight->SetDimmer(0.5f);
    spLight->SetTranslate(NiPoint3(1, 2, 3));
    // The light's world transform is worked out by Update; without it the translation set above
    // would not yet be part of the world values the parameters read.
    spLight->Update(0.0f);
    m_spEffects->AddEffect(spLight);

    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiResult;
        // The light the value is expected from. Null stands for a missing light, for which
        // ComputeObjectValue gives the default.
        const NiDynamicEffect* m_pkLight;
    };
    // Color and Second carry no ObjectIndex, so they ask for the first and the second point light
    // in the order of their declaration. Dim and Where name index 0 and so share the first light
    // with Color.
    const Case akCases[] = {
        {"Color", 0, spLight},
        // The second point light is missing: its default is set.
        {"Second", Parameter::RESULT_EFFECT_NOT_FOUND, nullptr},
        {"Dim", 0, spLight},
        {"Where", 0, spLight},
    };
    for (const Case& kCase : akCases) {
        ParameterPtr spParameter = Make(kCase.m_pcName);
        ASSERT_TRUE(spParameter);
        // A missing light is reported, but unlike missing extra data it does not leave the
        // effect's old value: the comparison below expects the default to have been written.
        EXPECT_EQ(Set(*spParameter), kCase.m_uiResult) << kCase.m_pcName;
        float afExpected[16] = {};
        // The expected value is computed from the parameter's own mapping, and the layout then
        // says how to read it back: one float for the dimmer, four for a colour, otherwise a whole
        // matrix.
        NiDX9ShaderConstantMap::ComputeObjectValue(spParameter->GetObjectMapping(), kCase.m_pkLight,
                                                   m_kWorld, m_kBound, afExpected);
        std::uint32_t uiRegisters = 0;
        std::uint32_t uiFloats = 0;
        NiD3DShaderConstantMap::GetObjectConstantLayout(spParameter->GetObjectMapping(),
                                                        uiRegisters, uiFloats);
        if (uiFloats == 1) {
            EXPECT_EQ(Float(kCase.m_pcName), afExpected[0]) << kCase.m_pcName;
        } else if (uiFloats == 4) {
            EXPECT_EQ(Vector(kCase.m_pcName), std::vector<float>(afExpected, afExpected + 4))
                << kCase.m_pcName;
        } else {
            EXPECT_EQ(Matrix(kCase.m_pcName), std::vector<float>(afExpected, afExpected + 16))
                << kCase.m_pcName;
        }
    }
}

// --- Textures ---

TEST_F(NiD3DXEffectParameterTest, TexturesFromMapsAndTextureEffects) {
    Load(R"(
texture BaseMap < string NTM = "base"; >;
texture BumpMap < string NTM = "bump"; >;
texture Decal < string NTM = "DECAL"; int NTMIndex = 1; >;
texture FarDecal < string NTM = "decal"; int NTMIndex = 2; >;
texture FirstShader;
texture SecondShader;
texture Env < string Object = "EnvironmentMap"; >;
texture Shadow < string Object = "ProjectedShadowMap"; int ObjectIndex = 1; >;
texture Fog < string Object = "FogMap"; >;
technique T { pass P { } }
)");
    // Every texture is a separate object, so comparing addresses tells exactly which map or
    // texture effect a parameter took.
    std::vector<NiRefPtr<NiTexture>> kTextures;
    for (int i = 0; i < 8; i++) {
        kTextures.push_back(Texel());
    }
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(kTextures[0], 0));
    spTexturing->SetDecalMap(0, new NiTexturingProperty::Map(kTextures[1], 0));
    spTexturing->SetDecalMap(1, new NiTexturingProperty::Map(kTextures[2], 0));
    spTexturing->SetShaderMap(
        0, new NiTexturingProperty::ShaderMap(kTextures[3], 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                              NiTexturingProperty::FILTER_BILERP, 0));
    m_spState->SetProperty(spTexturing);
    // Each entry pairs a kind of texture effect with an index into kTextures. An ObjectIndex
    // counts effects of the same kind: index 1 of the projected shadows is the last entry with
    // texture 6. Counting across kinds would give texture 5.
    const std::pair<NiTextureEffect::TextureType, int> akEffects[] = {
        {NiTextureEffect::ENVIRONMENT_MAP, 4},
        {NiTextureEffect::PROJECTED_SHADOW, 5},
        {NiTextureEffect::PROJECTED_SHADOW, 6},
    };
    std::vector<NiRefPtr<NiTextureEffect>> kEffects;
    for (const auto& kEffect : akEffects) {
        NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
        spEffect->SetTextureType(kEffect.first);
        spEffect->SetEffectTexture(kTextures[static_cast<std::size_t>(kEffect.second)]);
        spEffect->Update(0.0f);
        m_spEffects->AddEffect(spEffect);
        // Keeps a reference to each texture effect until the test ends, so none can go while a
        // parameter is being set from the effect state.
        kEffects.push_back(spEffect);
    }

    struct Case {
        const char* m_pcName;
        NiTexture* m_pkTexture; // null: none, not set
    };
    // FirstShader and SecondShader have no annotations and take shader maps in the order of their
    // declaration. Only shader map 0 is set, so SecondShader finds nothing and must not fall back
    // to the first. The bump and fog rows have no map or effect of their kind either.
    const Case akCases[] = {
        {"BaseMap", kTextures[0]},
        {"BumpMap", nullptr},
        // The second decal; a decal at or beyond the count gives none.
        {"Decal", kTextures[2]},
        {"FarDecal", nullptr},
        {"FirstShader", kTextures[3]},
        {"SecondShader", nullptr},
        {"Env", kTextures[4]},
        {"Shadow", kTextures[6]},
        {"Fog", nullptr},
    };
    for (const Case& kCase : akCases) {
        ParameterPtr spParameter = Make(kCase.m_pcName);
        ASSERT_TRUE(spParameter) << kCase.m_pcName;
        // Where there is no texture, the result is kNotSet and the effect's texture stays null.
        EXPECT_EQ(Set(*spParameter), kCase.m_pkTexture ? 0u : kNotSet) << kCase.m_pcName;
        EXPECT_EQ(TextureOf(kCase.m_pcName),
                  kCase.m_pkTexture ? D3DTexture(kCase.m_pkTexture) : nullptr)
            << kCase.m_pcName;
    }
}

TEST_F(NiD3DXEffectParameterTest, TextureFilesLoadByKindAndRetryWhenMissing) {
    TgaWriteOptions kTga;
    kTga.width = 2;
    kTga.height = 2;
    // Two by two pixels of three bytes each are 12 bytes.
    kTga.pixels = std::vector<std::uint8_t>(12, 0x80);
    Write("stone.tga", WriteTga(kTga));
    Write("later.tga", WriteTga(kTga));
    Load(R"(
texture Stone < string name = "stone.tga"; >;
texture Later < string name = "later.tga"; >;
texture Other < string name = "stone.tga"; string type = "2D"; >;
texture Noise < string function = "Noise"; >;
technique T { pass P { } }
)");
    ParameterPtr spStone = Make("Stone");
    ASSERT_TRUE(spStone);
    // Initialize only keeps the file's name; the texture is null until the first SetParameter
    // loads it.
    EXPECT_EQ(spStone->GetTexture(), nullptr);
    EXPECT_EQ(Set(*spStone), 0u);
    ASSERT_NE(spStone->GetTexture(), nullptr);
    EXPECT_EQ(spStone->GetTexture()->GetType(), D3DRTYPE_TEXTURE);
    EXPECT_EQ(TextureOf("Stone"), spStone->GetTexture());
    // Loaded once; released with the effect and loaded again on the next draw.
    IDirect3DBaseTexture9* pkFirst = spStone->GetTexture();
    EXPECT_EQ(Set(*spStone), 0u);
    EXPECT_EQ(spStone->GetTexture(), pkFirst);
    spStone->ReleaseTexture();
    EXPECT_EQ(spStone->GetTexture(), nullptr);
    EXPECT_EQ(Set(*spStone), 0u);
    // Checked only for not being null: the new texture may well be created at the address the
    // released one had, so a comparison with pkFirst would prove nothing.
    EXPECT_NE(spStone->GetTexture(), nullptr);

    // A file that went missing after the parse is tried at every draw until it loads.
    ParameterPtr spLater = Make("Later");
    ASSERT_TRUE(spLater);
    // Removed only after Make, so the file was still there when the effect was parsed and the
    // parameter was set up with it.
    std::filesystem::remove(m_kFolder.PathOf("later.tga"));
    EXPECT_EQ(Set(*spLater), kNotSet);
    // The second failure and the success that follows once the file is back show that a failed
    // load is not remembered; no call is needed to reset the parameter.
    EXPECT_EQ(Set(*spLater), kNotSet);
    Write("later.tga", WriteTga(kTga));
    EXPECT_EQ(Set(*spLater), 0u);

    // A texture kind of another type, or a procedural texture, loads nothing.
    ParameterPtr spOther = Make("Other");
    // The file is the same one that Stone loads, so the type annotation "2D" alone makes the
    // difference.
    EXPECT_EQ(Set(*spOther), kNotSet);
    ParameterPtr spNoise = Make("Noise");
    // The parameter was made, so a function texture is a valid source; it just never yields a
    // texture, and the effect is told nothing.
    EXPECT_EQ(Set(*spNoise), kNotSet);
    EXPECT_EQ(spNoise->GetTexture(), nullptr);
}

} // namespace
