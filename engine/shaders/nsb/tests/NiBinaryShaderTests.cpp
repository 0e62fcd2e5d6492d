// The binary shader at render time, on hand-made passes and stages: programs loaded by file
// name, each stage's texture picked per object from the texturing property and the dynamic
// effects, the sampler states that take a map's modes, the alpha property and time controller
// the geometry gets, vertex processing and the skinning-aware transformations.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DTimeSyncController.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "engine/shaders/nsb/NiBinaryShader.h"

namespace {

constexpr const char* kVertexSource = "vs_1_1\ndcl_position v0\nmov oPos, v0\n";
constexpr const char* kPixelSource = "ps_2_0\ndef c0, 1, 0, 0, 1\nmov oC0, c0\n";
// The HLSL function is named main although the pass that loads Skin.hlsl sets no entry point;
// InitializeLoadsEveryPassProgramByFileNameOnce expects the program to be made all the same, so
// renaming the function would break that test.
constexpr const char* kHlslVertexSource =
    "float4 main(float4 kPos : POSITION) : POSITION { return kPos; }\n";

// The sampler slots (Direct3D sampler state - 1).
constexpr std::uint32_t SLOT_ADDRESSU = D3DSAMP_ADDRESSU - 1;
constexpr std::uint32_t SLOT_ADDRESSV = D3DSAMP_ADDRESSV - 1;
// Direct3D numbers magnification 5 and minification 6, so these two slots are 4 and 5. The
// renderer's filter table has them the other way round (min, mag, mip), which is why the sampler
// test pairs slots with table places by hand.
constexpr std::uint32_t SLOT_MAGFILTER = D3DSAMP_MAGFILTER - 1;
constexpr std::uint32_t SLOT_MINFILTER = D3DSAMP_MINFILTER - 1;
constexpr std::uint32_t SLOT_MIPFILTER = D3DSAMP_MIPFILTER - 1;
constexpr std::uint32_t SLOT_MAXANISOTROPY = D3DSAMP_MAXANISOTROPY - 1;

// A texture of one texel.
NiRefPtr<NiTexture> Texel() {
    // The texel's colour is never written, because the tests compare textures by address. What
    // matters is that two calls give two different objects.
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(1, 1, NiPixelFormat::RGBA32, 1);
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    // The cast to a plain pointer lets the result be built as a NiRefPtr of the base class. That
    // result takes its own reference before spTexture goes out of scope, so the texture survives
    // the return.
    return static_cast<NiSourceTexture*>(spTexture);
}

// A square of four vertices as two triangles.
NiRefPtr<NiTriShape> Square() {
    // Both arrays are allocated afresh for each call, and their only pointers go to the
    // NiTriShapeData. Nothing here deletes them, and two squares never share an array.
    NiPoint3* pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    // The triangles 0-1-2 and 0-2-3 share the diagonal from vertex 0 to vertex 2 and both run
    // counterclockwise seen from +z. The six indices have to agree with the counts of 4 vertices
    // and 2 triangles passed below.
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles));
}

// A texture effect of that kind showing the texture.
NiRefPtr<NiTextureEffect> Effect(NiTextureEffect::TextureType eType, NiTexture* pkTexture) {
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    spEffect->SetTextureType(eType);
    spEffect->SetEffectTexture(pkTexture);
    // These two modes are what the projected-light row of the sampler test expects. The clamp mode
    // differs from that of the base map and of the dark map, so a stage that took its modes from
    // the wrong source would show.
    spEffect->SetTextureClamp(NiTexturingProperty::CLAMP_S_WRAP_T);
    spEffect->SetTextureFilter(NiTexturingProperty::FILTER_NEAREST);
    // The effect is not attached to a scene graph, so no parent will ever update it. This call
    // brings its world data up to date before a shader reads it.
    spEffect->Update(0.0f);
    return spEffect;
}

// Fixture with one binary shader, one square and the object side of the pipeline. The texturing
// property, the property state and the effect state stay null until a test calls
// MakeObjectTextures, so a test that needs object textures has to call it before Update. The
// renderer comes from the base fixture.
class NiBinaryShaderTest : public ni_shader_test::ProgramTest {
protected:
    void SetUp() override {
        // The base is set up before anything of this fixture is made, and TearDown runs the other
        // way round: the shader and the two vectors let go of their references before the base is
        // taken down.
        ni_shader_test::ProgramTest::SetUp();
        m_spShader = new NiBinaryShader;
        m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
    }

    void TearDown() override {
        m_spShader = nullptr;
        m_kEffects.clear();
        m_kTextures.clear();
        ni_shader_test::ProgramTest::TearDown();
    }

    // AddPass
    //   A new pass stored as the shader's pass uiIndex.
    NiD3DPass* AddPass(std::uint32_t uiIndex) {
        // The local smart pointer ends with this method, so the plain pointer handed back stays
        // valid only as long as the shader keeps the pass. Indices may leave gaps: some tests fill
        // 0 and 3, or 0 and 5.
        NiRefPtr<NiD3DPass> spPass = NiD3DPass::CreateNewPass();
        m_spShader->InsertPass(uiIndex, spPass);
        return spPass;
    }

    // AddStage
    //   A new stage uiStage of the pass with those texture flags, object selector and texture.
    NiD3DTextureStage* AddStage(NiD3DPass* pkPass, std::uint32_t uiStage, std::uint32_t uiFlags,
                                std::uint16_t usSelector, NiTexture* pkTexture) {
        // The stage number is given twice, to the stage itself and as its place in the pass, and
        // the two have to agree. Adding a stage at a number already used replaces the one there,
        // which the table tests rely on; pointers to the replaced stage should not be used
        // afterwards.
        NiRefPtr<NiD3DTextureStage> spStage = NiD3DTextureStage::CreateNewStage();
        spStage->SetStage(uiStage);
        spStage->SetTextureFlags(uiFlags);
        // The two selectors are separate: the texture flags name a map of the texturing property,
        // the object selector a dynamic effect. When the selector is not 0 it is used and the
        // flags' choice of map is ignored.
        spStage->SetObjTextureFlags(usSelector);
        spStage->SetTexture(pkTexture);
        pkPass->SetStage(uiStage, spStage);
        return spStage;
    }

    // MakeObjectTextures
    //   Textures 0 to 14 on a texturing property (base, dark, detail, gloss, glow, bump, two
    //   decals, two shader maps; base and first decal with UV set 3) and in effects (an
    //   environment map, two projected shadows, one projected light, a fog map).
    void MakeObjectTextures() {
        // A texture's position in this vector is the number the test tables expect, so the order
        // of the assignments below must not change without changing the tables. For example, 7 in
        // a table means the second decal and 14 the fog map.
        for (int i = 0; i < 15; i++) {
            m_kTextures.push_back(Texel());
        }
        m_spTexturing = new NiTexturingProperty;
        // UV set 3 and the clamped, nearest modes are chosen to differ from what the dark map has.
        // A stage that merely kept defaults could not pass for one that read the base map.
        m_spTexturing->SetBaseMap(
            new NiTexturingProperty::Map(m_kTextures[0], 3, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                         NiTexturingProperty::FILTER_NEAREST));
        // No modes are given here. The sampler test expects the dark map to come out wrapped and
        // bilinear, so it depends on what this shorter constructor sets.
        m_spTexturing->SetDarkMap(new NiTexturingProperty::Map(m_kTextures[1], 0));
        m_spTexturing->SetDetailMap(new NiTexturingProperty::Map(m_kTextures[2], 0));
        m_spTexturing->SetGlossMap(new NiTexturingProperty::Map(m_kTextures[3], 0));
        m_spTexturing->SetGlowMap(new NiTexturingProperty::Map(m_kTextures[4], 0));
        NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
        pkBump->SetTexture(m_kTextures[5]);
        m_spTexturing->SetBumpMap(pkBump);
        // The six fixed maps and the two decals make up the 8 map slots that
        // EachStageTakesTheTextureItsSelectorNames asserts. The shader maps set below do not add
        // to that count. A third decal here would turn the "decal 2" row from a miss into a hit.
        m_spTexturing->SetDecalMap(0, new NiTexturingProperty::Map(m_kTextures[6], 3));
        m_spTexturing->SetDecalMap(1, new NiTexturingProperty::Map(m_kTextures[7], 0));
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            m_spTexturing->SetShaderMap(
                ui, new NiTexturingProperty::ShaderMap(m_kTextures[8 + ui], 0,
                                                       NiTexturingProperty::WRAP_S_WRAP_T,
                                                       NiTexturingProperty::FILTER_BILERP, ui));
        }
        // The property goes into a property state and is not attached to the square. The pipeline
        // is handed this state, so the textures it finds can only have come from the argument.
        m_spState = new NiPropertyState;
        m_spState->SetProperty(m_spTexturing);

        m_spEffects = new NiDynamicEffectState;
        // The order within one type gives the index a selector uses: the first projected shadow is
        // number 0 (texture 11), the second number 1 (texture 12). There is a single projected
        // light, so index 1 of that type finds nothing.
        const std::pair<NiTextureEffect::TextureType, std::size_t> akEffects[] = {
            {NiTextureEffect::ENVIRONMENT_MAP, 10},
            {NiTextureEffect::PROJECTED_SHADOW, 11},
            {NiTextureEffect::PROJECTED_SHADOW, 12},
            {NiTextureEffect::PROJECTED_LIGHT, 13},
            {NiTextureEffect::FOG_MAP, 14}};
        for (const auto& kEffect : akEffects) {
            // The fixture keeps a reference of its own to each effect, so the effects live until
            // TearDown whatever the effect state does with them.
            m_kEffects.push_back(Effect(kEffect.first, m_kTextures[kEffect.second]));
            m_spEffects->AddEffect(m_kEffects.back());
        }
    }

    // Update
    //   UpdatePipeline for the square with the object's textures and effects.
    void Update() {
        // The fixture's state and effects are passed as they are, so a test has to fill them
        // first. The case without a property or effects calls UpdatePipeline directly with nulls
        // instead.
        m_spShader->UpdatePipeline(m_spGeometry, nullptr, nullptr, m_spState, m_spEffects, m_kWorld,
                                   m_kBound);
    }

    NiRefPtr<NiBinaryShader> m_spShader;
    // This initialiser runs when the fixture is constructed, before SetUp. The square therefore
    // has to be makeable without the renderer and the shader, which do not exist yet at that
    // point.
    NiRefPtr<NiTriShape> m_spGeometry = Square();
    std::vector<NiRefPtr<NiTexture>> m_kTextures;
    NiRefPtr<NiTexturingProperty> m_spTexturing;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    std::vector<NiRefPtr<NiTextureEffect>> m_kEffects;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

} // namespace

// Plain TEST without the fixture, since both functions are static and need no shader or renderer.
// The file name is the last part of the path, with the default extension added only when there is
// none. The program name keeps the whole path as given and adds "##" and the entry point when
// there is one.
TEST(NiBinaryShaderNames, ProgramFilesAndNames) {
    struct Case {
        const char* m_pcName;
        const char* m_pcEntryPoint;
        const char* m_pcDefault;
        const char* m_pcFile;
        const char* m_pcProgram;
    };
    // The rows cover both kinds of slash, a name with and without an extension, and a null and an
    // empty entry point, which must behave alike. In the last row ".ps" stays although the default
    // is ".psh": an extension that is there is never replaced.
    const Case akCases[] = {
        {"shaders/Skin", "main", ".vsh", "Skin.vsh", "shaders/Skin##main"},
        {"Skin.hlsl", nullptr, ".vsh", "Skin.hlsl", "Skin.hlsl"},
        {"Skin.hlsl", "", ".vsh", "Skin.hlsl", "Skin.hlsl"},
        {"c:\\data\\shader\\Glow", nullptr, ".psh", "Glow.psh", "c:\\data\\shader\\Glow"},
        {"dir/Glow.ps", "entry", ".psh", "Glow.ps", "dir/Glow.ps##entry"},
    };
    for (const Case& kCase : akCases) {
        char acFile[NiBinaryShader::PROGRAM_FILE_SIZE];
        NiBinaryShader::MakeProgramFileName(kCase.m_pcName, kCase.m_pcDefault, acFile,
                                            sizeof(acFile));
        EXPECT_STREQ(acFile, kCase.m_pcFile) << kCase.m_pcName;
        EXPECT_EQ(NiBinaryShader::MakeProgramName(kCase.m_pcName, kCase.m_pcEntryPoint),
                  kCase.m_pcProgram)
            << kCase.m_pcName;
    }

    // A file name never passes 259 characters.
    const std::string kLong = "dir/" + std::string(300, 'a') + "." + std::string(200, 'x');
    char acFile[NiBinaryShader::PROGRAM_FILE_SIZE];
    // The buffer is filled with a visible character first, so the length measured below comes from
    // a terminator that the call wrote and not from zeros that happened to be there.
    std::memset(acFile, '#', sizeof(acFile));
    NiBinaryShader::MakeProgramFileName(kLong.c_str(), ".vsh", acFile, sizeof(acFile));
    // Without the directory the name has 300 + 1 + 200 = 501 characters, so it has to be cut to
    // 259 plus the terminator. The directory goes before the cut: the result starts with "aaaa"
    // and not with "dir/".
    EXPECT_EQ(std::strlen(acFile), 259u);
    EXPECT_EQ(std::string(acFile, 4), "aaaa");
}

TEST_F(NiBinaryShaderTest, InitializeLoadsEveryPassProgramByFileNameOnce) {
    // The files have to exist before Initialize, which does the loading. They carry no directory,
    // while the passes name "shaders/Skin" and "programs\\Tint", so the programs are found only if
    // the directory part is dropped for the search.
    Write("Skin.vsh", kVertexSource);
    Write("Skin.hlsl", kHlslVertexSource);
    Write("Tint.psh", kPixelSource);

    NiD3DPass* pkFirst = AddPass(0);
    pkFirst->SetVertexShaderProgramFileName("shaders/Skin");
    pkFirst->SetVertexShaderProgramEntryPoint("main");
    pkFirst->SetPixelShaderProgramFileName("programs\\Tint");
    NiD3DPass* pkSecond = AddPass(1);
    // This name has its own extension and no entry point, so both the file name and the program
    // name stay "Skin.hlsl". The pixel program of the same pass has no file, which puts a success
    // and a failure into one pass.
    pkSecond->SetVertexShaderProgramFileName("Skin.hlsl");
    pkSecond->SetPixelShaderProgramFileName("Missing");
    NiD3DPass* pkThird = AddPass(2);

    // Initialize succeeds although the program "Missing" cannot be made. A missing program shows
    // only as a null shader on its pass, so a caller cannot learn of it from the return value.
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    EXPECT_TRUE(m_spShader->IsInitialized());

    NiD3DVertexShader* pkSkin = pkFirst->GetVertexShader();
    ASSERT_TRUE(pkSkin);
    EXPECT_STREQ(pkSkin->GetName(), "shaders/Skin##main");
    ASSERT_TRUE(pkSkin->GetFileName());
    // Only the end of the file name is compared, so any folder in front of it is accepted.
    EXPECT_TRUE(std::string(pkSkin->GetFileName()).ends_with("Skin.vsh")) << pkSkin->GetFileName();
    // The factory knows the program by its full program name, with path and entry point, and
    // returns the very object the pass holds. Two passes with different entry points in one file
    // therefore need different names.
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("shaders/Skin##main"), pkSkin);
    NiD3DPixelShader* pkTint = pkFirst->GetPixelShader();
    ASSERT_TRUE(pkTint);
    EXPECT_STREQ(pkTint->GetName(), "programs\\Tint");

    NiD3DVertexShader* pkHlsl = pkSecond->GetVertexShader();
    ASSERT_TRUE(pkHlsl);
    EXPECT_STREQ(pkHlsl->GetName(), "Skin.hlsl");
    ASSERT_TRUE(pkHlsl->GetFileName());
    EXPECT_TRUE(std::string(pkHlsl->GetFileName()).ends_with("Skin.hlsl"));
    // A program that cannot be made leaves the pass without one.
    EXPECT_EQ(pkSecond->GetPixelShader(), nullptr);
    EXPECT_EQ(pkThird->GetVertexShader(), nullptr);
    EXPECT_EQ(pkThird->GetPixelShader(), nullptr);

    // Once initialised, nothing is loaded again.
    pkFirst->SetVertexShader(nullptr);
    EXPECT_TRUE(m_spShader->Initialize(m_spRenderer));
    // The null renderer makes no difference here because the shader is already initialised. The
    // same call on a fresh shader fails, as the next test shows. The vertex shader cleared above
    // would be back if either call had loaded again.
    EXPECT_TRUE(m_spShader->Initialize(nullptr));
    EXPECT_EQ(pkFirst->GetVertexShader(), nullptr);
}

TEST_F(NiBinaryShaderTest, AShaderWithoutRendererDoesNotInitialize) {
    // A good program file is written, so the missing renderer is the only thing that can make
    // Initialize fail. The pass must be left without a program.
    Write("Skin.vsh", kVertexSource);
    AddPass(0)->SetVertexShaderProgramFileName("Skin");
    EXPECT_FALSE(m_spShader->Initialize(nullptr));
    EXPECT_FALSE(m_spShader->IsInitialized());
    EXPECT_EQ(m_spShader->GetPass(0)->GetVertexShader(), nullptr);
}

TEST_F(NiBinaryShaderTest, EachStageTakesTheTextureItsSelectorNames) {
    MakeObjectTextures();
    NiRefPtr<NiTexture> spOwn = Texel();
    struct Case {
        std::uint32_t m_uiFlags;
        std::uint16_t m_usSelector;
        int m_iTexture; // -1: the stage's own texture
    };
    // In the flags, bits 20-23 name a fixed map (2 base up to 7 bump), bits 24-27 a list (1
    // decals, 2 shader maps), with the index in the low bits. In the selector the high byte is the
    // kind of effect and the low byte its index. So 0x01000001 is decal 1, texture 7, and 0x0601
    // is projected shadow 1, texture 12.
    const Case akCases[] = {
        {0, 0, -1},
        {0x00200000, 0, 0},
        {0x00300000, 0, 1},
        {0x00400000, 0, 2},
        {0x00500000, 0, 3},
        {0x00600000, 0, 4},
        {0x00700000, 0, 5},
        {0x10200000, 0, 0},
        {0x00100000, 0, -1},
        {0x00800000, 0, -1},
        {0x01000000, 0, 6},
        {0x01000001, 0, 7},
        // Decal 2 of a property of 8 map slots (two decals).
        {0x01000002, 0, -1},
        {0x02000001, 0, 9},
        {0x02000002, 0, -1},
        {0x03000000, 0, -1},
        {0, 0x0500, 10},
        {0, 0x0600, 11},
        {0, 0x0601, 12},
        {0, 0x0602, -1},
        {0, 0x0700, 13},
        // Projected light 1 with one projected light.
        {0, 0x0701, -1},
        {0, 0x0800, 14},
        {0, 0x0400, -1},
        // The selector goes before the flags, also when it finds nothing.
        {0x00200000, 0x0700, 13},
        {0x00200000, 0x0900, -1},
    };
    ASSERT_EQ(m_spTexturing->GetMaps().GetSize(), 8u);
    // The shader is initialised while it has no pass. These passes name no programs, so there is
    // nothing that would have to be loaded for them later.
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    NiD3DPass* pkPass = AddPass(0);
    for (const Case& kCase : akCases) {
        // A new stage is made for each row because the update overwrites the stage's texture. A
        // reused stage would still hold the last row's texture, and the rows that expect the
        // stage's own one would fail.
        NiD3DTextureStage* pkStage =
            AddStage(pkPass, 0, kCase.m_uiFlags, kCase.m_usSelector, spOwn);
        Update();
        NiTexture* pkExpected =
            kCase.m_iTexture < 0
                ? static_cast<NiTexture*>(spOwn)
                : static_cast<NiTexture*>(m_kTextures[static_cast<std::size_t>(kCase.m_iTexture)]);
        EXPECT_EQ(pkStage->GetTexture(), pkExpected)
            << std::hex << kCase.m_uiFlags << " " << kCase.m_usSelector;
    }

    // Without a texturing property or effects the maps and effects find nothing.
    NiD3DTextureStage* pkMapStage = AddStage(pkPass, 0, 0x00200000, 0, spOwn);
    // The map goes on stage 0 and the effect on stage 1, so one update checks the null property
    // state and the null effect state together. Both stages must keep the texture they were given.
    NiD3DTextureStage* pkEffectStage = AddStage(pkPass, 1, 0, 0x0500, spOwn);
    m_spShader->UpdatePipeline(m_spGeometry, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                               m_kBound);
    EXPECT_EQ(pkMapStage->GetTexture(), spOwn);
    EXPECT_EQ(pkEffectStage->GetTexture(), spOwn);
}

TEST_F(NiBinaryShaderTest, EveryStageOfEveryPassIsUpdated) {
    MakeObjectTextures();
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    // The passes sit at 0 and 3 and the stages at 1 and 2, so the update has to step over empty
    // places. Stopping at the first gap would leave at least one of these two textures null.
    NiD3DTextureStage* pkFirst = AddStage(AddPass(0), 1, 0x00300000, 0, nullptr);
    NiD3DTextureStage* pkSecond = AddStage(AddPass(3), 2, 0, 0x0800, nullptr);
    Update();
    EXPECT_EQ(pkFirst->GetTexture(), m_kTextures[1]);
    EXPECT_EQ(pkSecond->GetTexture(), m_kTextures[14]);
}

TEST_F(NiBinaryShaderTest, AMapWithItsSettingsGivesTheStageItsCoordinateSet) {
    MakeObjectTextures();
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    NiD3DPass* pkPass = AddPass(0);
    struct Case {
        std::uint32_t m_uiFlags;
        // When this is false the stage has no coordinate index at all before the update, and the
        // two fields after it describe only what is expected or ignored.
        bool m_bHeld; // the stage holds a coordinate index before
        std::uint32_t m_uiHeld;
        bool m_bSave;
        std::uint32_t m_uiExpected;
    };
    // The base map and decal 0 use set 3; the dark map set 0.
    const Case akCases[] = {
        {0x10200000, true, 0x00010001, true, 0x00010003},
        {0x11000000, true, 0x00020007, false, 0x00020003},
        {0x10300000, true, 0x00030002, false, 0x00030000},
        // Without an index of its own the stage's number is kept in the upper bits (none).
        {0x10200000, false, 0, false, 3},
        // Without bits 28-31 = 1 the index stays.
        {0x00200000, true, 0x00010001, true, 0x00010001},
    };
    for (const Case& kCase : akCases) {
        // Stage 2 is used because its number differs from both coordinate sets, 3 and 0. If the
        // stage's number were written in place of the map's set, the result would be 2 and the row
        // would fail.
        NiD3DTextureStage* pkStage = AddStage(pkPass, 2, kCase.m_uiFlags, 0, nullptr);
        if (kCase.m_bHeld) {
            pkStage->SetStageState(D3DTSS_TEXCOORDINDEX, kCase.m_uiHeld, kCase.m_bSave);
        }
        Update();
        std::uint32_t uiValue = 0;
        bool bSave = false;
        // The state has to exist after the update even in the row that set none before, so a
        // failed lookup ends the test instead of comparing the zeros above.
        ASSERT_TRUE(
            pkStage->GetTextureStageGroup()->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSave))
            << std::hex << kCase.m_uiFlags;
        EXPECT_EQ(uiValue, kCase.m_uiExpected) << std::hex << kCase.m_uiFlags;
        EXPECT_EQ(bSave, kCase.m_bSave) << std::hex << kCase.m_uiFlags;
    }
}

TEST_F(NiBinaryShaderTest, AnEffectWithItsSettingsGivesTheStageItsProjection) {
    MakeObjectTextures();
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    NiD3DPass* pkPass = AddPass(0);
    // Both stages take the same projected light and differ only in bit 28 of the flags. That bit
    // decides whether the effect's projection is taken over along with the texture.
    NiD3DTextureStage* pkPlain = AddStage(pkPass, 0, 0, 0x0700, nullptr);
    NiD3DTextureStage* pkProjected = AddStage(pkPass, 1, 0x10000000, 0x0700, nullptr);
    Update();
    EXPECT_FALSE(pkPlain->GetUseTextureTransformation());
    EXPECT_TRUE(pkProjected->GetUseTextureTransformation());
    EXPECT_EQ(pkProjected->GetTexture(), m_kTextures[13]);
}

TEST_F(NiBinaryShaderTest, SamplerStatesThatUseTheMapTakeItsModesFromTheRendererTables) {
    MakeObjectTextures();
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    NiD3DPass* pkPass = AddPass(0);
    struct Case {
        std::uint32_t m_uiFlags;
        std::uint16_t m_usSelector;
        // The clamp and filter fields are indices into the renderer's tables, not Direct3D values.
        // The expected sampler values are looked up there, so the test does not depend on what the
        // tables contain.
        std::uint32_t m_uiClamp;
        std::uint32_t m_uiFilter;
    };
    const Case akCases[] = {
        // The base map: clamped, nearest.
        {0x00200000, 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST},
        // The dark map: wrapped, bilinear.
        {0x00300000, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP},
        // The projected light.
        {0, 0x0700, NiTexturingProperty::CLAMP_S_WRAP_T, NiTexturingProperty::FILTER_NEAREST},
        // Nothing found, or the stage's own texture: modes 0.
        {0x01000005, 0, 0, 0},
        {0, 0, 0, 0},
    };
    for (const Case& kCase : akCases) {
        NiD3DTextureStage* pkStage =
            AddStage(pkPass, 0, kCase.m_uiFlags, kCase.m_usSelector, nullptr);
        const std::uint32_t auiSlots[] = {SLOT_ADDRESSU,  SLOT_ADDRESSV,  SLOT_MAGFILTER,
                                          SLOT_MINFILTER, SLOT_MIPFILTER, SLOT_MAXANISOTROPY};
        for (std::uint32_t uiSlot : auiSlots) {
            // 0x7FFFFFFF marks a value that was not replaced. The last argument says that the
            // state uses the map. The third is the save flag, set for magnification alone, so that
            // a flag lost or copied to another slot shows.
            pkStage->SetSamplerState(uiSlot, 0x7FFFFFFF, uiSlot == SLOT_MAGFILTER, true);
        }
        // A state that does not use the map is left alone.
        pkStage->SetSamplerState(D3DSAMP_MIPMAPLODBIAS - 1, 5, false, false);
        Update();

        const std::uint32_t* puiClamp = m_spRenderer->GetTextureClamp(kCase.m_uiClamp);
        const std::uint32_t* puiFilter = m_spRenderer->GetTextureFilter(kCase.m_uiFilter);
        ASSERT_TRUE(puiClamp && puiFilter);
        // Anisotropy is marked as using the map as well, yet its marker must survive: the update
        // has clamp and filter modes to give, and no anisotropy among them. The LOD bias of 5
        // stays because it was not marked.
        const std::pair<std::uint32_t, std::uint32_t> akExpected[] = {
            {SLOT_ADDRESSU, puiClamp[0]},   {SLOT_ADDRESSV, puiClamp[1]},
            {SLOT_MINFILTER, puiFilter[0]}, {SLOT_MAGFILTER, puiFilter[1]},
            {SLOT_MIPFILTER, puiFilter[2]}, {SLOT_MAXANISOTROPY, 0x7FFFFFFF},
            {D3DSAMP_MIPMAPLODBIAS - 1, 5}};
        for (const auto& kExpected : akExpected) {
            std::uint32_t uiValue = 0;
            bool bSave = false;
            bool bMap = false;
            ASSERT_TRUE(pkStage->GetTextureStageGroup()->GetSamplerState(kExpected.first, uiValue,
                                                                         bSave, bMap));
            EXPECT_EQ(uiValue, kExpected.second)
                << std::hex << kCase.m_uiFlags << " slot " << kExpected.first;
            // An update changes values only. The save flag and the map flag have to be as they
            // were set, so that the next update with another object can replace the values again.
            EXPECT_EQ(bSave, kExpected.first == SLOT_MAGFILTER);
            EXPECT_EQ(bMap, kExpected.first != D3DSAMP_MIPMAPLODBIAS - 1);
        }
    }
}

TEST_F(NiBinaryShaderTest, BlendingOrTestingStatesGiveTheGeometryAnAlphaProperty) {
    // The alpha property the geometry holds before the setup. PLAIN is a property with blending
    // and testing both off, which counts as if nothing were held; BLENDING and TESTING have
    // exactly one of them on.
    enum Held { NONE, PLAIN, BLENDING, TESTING };
    struct Case {
        const char* m_pcName;
        // Blending is set in the shader's own group and testing in the pass's group, so the rows
        // show that both places are searched and that their answers are combined.
        std::uint32_t m_uiShaderBlend; // 0xFFFFFFFF: not in the group
        std::uint32_t m_uiPassTest;
        Held m_eHeld;
        bool m_bAttached;
        bool m_bBlend;
        bool m_bTest;
    };
    constexpr std::uint32_t NOT_SET = 0xFFFFFFFF;
    // A new property is attached only when a state is switched on and the one held neither blends
    // nor tests. In the fourth row the states ask for testing but the object already blends, so
    // its own property is left as it is, without testing being added.
    const Case akCases[] = {
        {"testing onto none", NOT_SET, 1, NONE, true, false, true},
        {"blending onto none", 1, NOT_SET, NONE, true, true, false},
        {"both onto a plain one", 1, 1, PLAIN, true, true, true},
        {"testing next to a blending one", NOT_SET, 1, BLENDING, false, false, false},
        {"blending next to a testing one", 1, NOT_SET, TESTING, false, false, false},
        {"switched off", 0, 0, NONE, false, false, false},
        {"no states", NOT_SET, NOT_SET, NONE, false, false, false},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiBinaryShader> spShader = new NiBinaryShader;
        NiRefPtr<NiD3DPass> spPass = NiD3DPass::CreateNewPass();
        spShader->InsertPass(0, spPass);
        if (kCase.m_uiShaderBlend != NOT_SET) {
            // A group is made only for a row that sets the state. NOT_SET thus means no group at
            // all, which the setup has to cope with, while 0 means a group that switches the state
            // off.
            NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
            pkGroup->SetRenderState(D3DRS_ALPHABLENDENABLE, kCase.m_uiShaderBlend, true);
            spShader->SetRenderStateGroup(pkGroup);
        }
        if (kCase.m_uiPassTest != NOT_SET) {
            NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
            pkGroup->SetRenderState(D3DRS_ALPHATESTENABLE, kCase.m_uiPassTest, false);
            spPass->SetRenderStateGroup(pkGroup);
        }
        NiRefPtr<NiTriShape> spGeometry = Square();
        NiRefPtr<NiAlphaProperty> spHeld;
        if (kCase.m_eHeld != NONE) {
            spHeld = new NiAlphaProperty;
            spHeld->SetAlphaBlending(kCase.m_eHeld == BLENDING);
            spHeld->SetAlphaTesting(kCase.m_eHeld == TESTING);
            spGeometry->AttachPropertyRef(spHeld);
        }

        ASSERT_TRUE(spShader->SetupGeometry(spGeometry)) << kCase.m_pcName;
        NiAlphaProperty* pkAlpha =
            NiDynamicCast<NiAlphaProperty>(spGeometry->GetProperty(NiProperty::ALPHA));
        if (!kCase.m_bAttached) {
            // With nothing held spHeld is null, so this one comparison covers both outcomes: no
            // property was added, or the held one is still the one in place.
            EXPECT_EQ(pkAlpha, static_cast<NiAlphaProperty*>(spHeld)) << kCase.m_pcName;
            continue;
        }
        ASSERT_TRUE(pkAlpha) << kCase.m_pcName;
        // The geometry must get a new object. A held property that had simply been changed in
        // place would pass the two checks on the flags but fail here.
        EXPECT_NE(pkAlpha, static_cast<NiAlphaProperty*>(spHeld)) << kCase.m_pcName;
        EXPECT_EQ(pkAlpha->GetAlphaBlending(), kCase.m_bBlend) << kCase.m_pcName;
        EXPECT_EQ(pkAlpha->GetAlphaTesting(), kCase.m_bTest) << kCase.m_pcName;
        // The new property takes the place of the one held: one alpha property.
        int iAlphas = 0;
        const NiAVObject::PropertyList& kList = spGeometry->GetPropertyList();
        // GetNext returns the current element and moves the position on, which is why the loop has
        // no step of its own. The position becomes null after the last element.
        for (auto kPos = kList.GetHeadPos(); kPos;) {
            NiProperty* pkProperty = kList.GetNext(kPos);
            iAlphas += pkProperty && pkProperty->GetType() == NiProperty::ALPHA ? 1 : 0;
        }
        EXPECT_EQ(iAlphas, 1) << kCase.m_pcName;
    }
}

TEST_F(NiBinaryShaderTest, ATimeConstantGivesTheGeometryATimeController) {
    enum Where { SHADER_VERTEX, SHADER_PIXEL, PASS_VERTEX, PASS_PIXEL };
    struct Case {
        const char* m_pcKey;
        Where m_eWhere;
        bool m_bTime;
    };
    // The four places a constant map can sit in, vertex or pixel on the shader or on the pass, are
    // each used by at least one time constant. The last row has a map with an entry that is not
    // about time, so having a map is not enough to get a controller.
    const Case akCases[] = {
        {"sin_time", PASS_PIXEL, true},         {"time", SHADER_VERTEX, true},
        {"cos_time", SHADER_PIXEL, true},       {"tan_time", PASS_VERTEX, true},
        {"time_sin_cos_tan", PASS_PIXEL, true}, {"WorldViewProj", PASS_PIXEL, false},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiBinaryShader> spShader = new NiBinaryShader;
        NiRefPtr<NiD3DPass> spPass = NiD3DPass::CreateNewPass();
        spShader->InsertPass(0, spPass);
        NiRefPtr<NiDX9ShaderConstantMap> spMap = new NiDX9ShaderConstantMap(m_spRenderer);
        ASSERT_EQ(spMap->AddPredefinedEntry(kCase.m_pcKey, 0, 0, nullptr), 0u) << kCase.m_pcKey;
        // Only one of the four maps is set in a row, so the setup also has to pass over the three
        // that are null.
        switch (kCase.m_eWhere) {
        case SHADER_VERTEX:
            spShader->SetVertexConstantMap(spMap);
            break;
        case SHADER_PIXEL:
            spShader->SetPixelConstantMap(spMap);
            break;
        case PASS_VERTEX:
            spPass->SetVertexConstantMap(spMap);
            break;
        case PASS_PIXEL:
            spPass->SetPixelConstantMap(spMap);
            break;
        }
        // Two nodes stand above the geometry so that the test can tell whether selective update is
        // switched on all the way to the root or only on the direct parent. Without it on every
        // ancestor an update could stop above the controller.
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiNode* pkParent = new NiNode;
        spRoot->AttachChild(pkParent);
        NiRefPtr<NiTriShape> spGeometry = Square();
        pkParent->AttachChild(spGeometry);

        ASSERT_TRUE(spShader->SetupGeometry(spGeometry));
        auto* pkController = NiDynamicCast<NiD3DTimeSyncController>(spGeometry->GetControllers());
        EXPECT_EQ(pkController != nullptr, kCase.m_bTime) << kCase.m_pcKey;
        EXPECT_EQ(spGeometry->GetSelectiveUpdate(), kCase.m_bTime) << kCase.m_pcKey;
        EXPECT_EQ(pkParent->GetSelectiveUpdate(), kCase.m_bTime) << kCase.m_pcKey;
        EXPECT_EQ(spRoot->GetSelectiveUpdate(), kCase.m_bTime) << kCase.m_pcKey;
        if (pkController) {
            // The controller has to be aimed at this geometry, and the extra data it writes the
            // time to must already be there after the setup, before any update has run.
            EXPECT_EQ(pkController->GetTarget(), static_cast<NiObjectNET*>(spGeometry));
            EXPECT_TRUE(NiDynamicCast<NiFloatExtraData>(
                spGeometry->GetExtraData(NiD3DTimeSyncController::UPDATE_TIME_NAME)));
        }
    }
}

TEST_F(NiBinaryShaderTest, AnySoftwarePassPutsTheDeclarationOnSoftwareProcessing) {
    NiD3DShaderDeclarationPtr spDecl = NiD3DShaderDeclaration::Create(m_spRenderer, 1, 1);
    ASSERT_TRUE(spDecl);
    m_spShader->SetShaderDecl(spDecl);
    EXPECT_EQ(m_spShader->GetShaderDecl(), spDecl);
    AddPass(0);
    NiD3DPass* pkSecond = AddPass(1);

    // The flag starts on, and the setup has to switch it off because no pass asks for software
    // processing. It is worked out anew in each setup and not merely switched on when needed.
    spDecl->SetSoftwareProcessing(true);
    ASSERT_TRUE(m_spShader->SetupGeometry(m_spGeometry));
    EXPECT_FALSE(spDecl->GetSoftwareProcessing());

    // Only the second pass asks for it, so looking at the first pass alone would not be enough.
    // One such pass decides for the whole declaration, which the passes share.
    pkSecond->SetSoftwareVertexProcessing(true);
    ASSERT_TRUE(m_spShader->SetupGeometry(m_spGeometry));
    EXPECT_TRUE(spDecl->GetSoftwareProcessing());

    // No geometry: nothing to set up.
    EXPECT_FALSE(m_spShader->SetupGeometry(nullptr));
    m_spShader->SetShaderDecl(nullptr);
    EXPECT_EQ(m_spShader->GetShaderDecl(), nullptr);
}

namespace {

// A skin of two bones under a root parent, and one partition of it.
struct Skin {
    Skin() {
        spRoot = new NiNode;
        // The root parent is moved 10 along x, so it is not the identity. The bones stay where a
        // new node is.
        spRoot->SetWorldTransform(NiTransform(NiMatrix3::IDENTITY, NiPoint3(10, 0, 0), 1.0f));
        spBone0 = new NiNode;
        spBone1 = new NiNode;
        auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(2);
        NiRefPtr<NiSkinData> spSkinData = new NiSkinData(2, std::move(spBoneData), NiTransform());
        // The instance gets the bones as plain pointers. The struct therefore holds a reference to
        // each bone, and as members are destroyed in reverse order the instance goes before the
        // nodes it points at.
        auto spBones = std::make_unique<NiAVObject*[]>(2);
        spBones[0] = spBone0;
        spBones[1] = spBone1;
        spInstance = new NiSkinInstance(spSkinData, spRoot, std::move(spBones));
        // Three bones per vertex need two stored weights, since the third is what remains to 1.
        // This is why rows with a partition expect D3DVBF_2WEIGHTS.
        kPartition.m_usBonesPerVertex = 3;
    }
    NiRefPtr<NiNode> spRoot;
    NiRefPtr<NiNode> spBone0;
    NiRefPtr<NiNode> spBone1;
    NiRefPtr<NiSkinInstance> spInstance;
    NiSkinPartition::Partition kPartition;
};

} // namespace

TEST_F(NiBinaryShaderTest, TransformationsFollowBonesAndPrograms) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiBonesPerPartition;
        std::uint32_t m_uiRegisters;
        std::uint32_t m_uiCalcMethod;
        bool m_bProgram;
        bool m_bPartition;
        // What the bone matrices are like: as CalculateBoneMatrices makes them with these
        // arguments, or not made at all.
        bool m_bBones;
        bool m_bTransposed;
        std::uint32_t m_uiRows;
        bool m_bSeparateRoot;
        std::uint32_t m_uiVertexBlend;
        bool m_bSecondPassWorld; // the world transform is set on the second pass too
    };
    // With a partition, a program or more than 4 bones gives transposed matrices with the register
    // count as rows, and method 1 keeps the root matrix apart. Fixed function ignores both
    // settings: its row asks for 3 registers and method 1 but expects 4 rows, not transposed, and
    // no separate root. Without a partition no bone matrices are made and blending is off.
    const Case akCases[] = {
        {"many bones", 8, 3, 1, false, true, true, true, 3, true, D3DVBF_2WEIGHTS, true},
        {"many bones with a program", 8, 4, 0, true, true, true, true, 4, false, D3DVBF_2WEIGHTS,
         true},
        {"a program and a partition", 4, 4, 1, true, true, true, true, 4, true, D3DVBF_2WEIGHTS,
         true},
        {"a program without partition", 8, 4, 0, true, false, false, false, 0, false,
         D3DVBF_DISABLE, true},
        {"fixed function", 4, 3, 1, false, true, true, false, 4, false, D3DVBF_2WEIGHTS, true},
        {"fixed function without partition", 8, 4, 0, false, false, false, false, 0, false,
         D3DVBF_DISABLE, false},
    };
    const NiTransform kWorld(NiMatrix3::IDENTITY, NiPoint3(0, 5, 0), 1.0f);
    const NiTransform kOther(NiMatrix3::IDENTITY, NiPoint3(7, 0, 0), 1.0f);
    // The program is never loaded. For the choice of transformations it counts only whether a pass
    // has one, so a single object can serve all passes and rows.
    NiRefPtr<NiD3DVertexShader> spProgram = new NiD3DVertexShader(m_spRenderer);
    for (const Case& kCase : akCases) {
        NiRefPtr<NiBinaryShader> spShader = new NiBinaryShader;
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            NiRefPtr<NiD3DPass> spPass = NiD3DPass::CreateNewPass();
            spPass->SetVertexShader(kCase.m_bProgram ? static_cast<NiD3DVertexShader*>(spProgram)
                                                     : nullptr);
            spShader->InsertPass(ui, spPass);
        }
        spShader->SetBonesPerPartition(kCase.m_uiBonesPerPartition);
        spShader->SetBoneMatrixRegisters(kCase.m_uiRegisters);
        spShader->SetBoneCalcMethod(kCase.m_uiCalcMethod);
        ASSERT_TRUE(spShader->Initialize(m_spRenderer));
        // A fresh skin starts without bone matrices, so finding them after the setup proves that
        // this row made them.
        Skin kSkin;
        NiSkinPartition::Partition* pkPartition = kCase.m_bPartition ? &kSkin.kPartition : nullptr;
        m_spRenderer->GetVBManager()->AdvanceFrame();

        // FirstPass gives the number of passes to draw and NextPass below the number left, here 2
        // and then 1. Both also choose the pass that SetupTransformations works on, so the order
        // of these calls matters.
        ASSERT_EQ(spShader->FirstPass(), 2u);
        EXPECT_EQ(spShader->SetupTransformations(m_spGeometry, kSkin.spInstance, pkPartition,
                                                 nullptr, nullptr, nullptr, kWorld, m_kBound),
                  0u)
            << kCase.m_pcName;
        // Direct3D keeps the translation in the fourth row of the matrix, so m[3][1] is the y
        // offset: kWorld moves by 5 there. The second pass uses kOther, which moves by 7 along x,
        // so that a repeated set can be told from the first one.
        EXPECT_EQ(m_spRenderer->GetD3DWorld().m[3][1], 5.0f) << kCase.m_pcName;
        EXPECT_EQ(m_spRenderer->GetRenderState()->GetRenderState(D3DRS_VERTEXBLEND),
                  kCase.m_uiVertexBlend)
            << kCase.m_pcName;
        EXPECT_EQ(kSkin.spInstance->GetBoneMatrices() != nullptr, kCase.m_bBones) << kCase.m_pcName;
        if (kCase.m_bBones) {
            Skin kReference;
            // A second, identical skin is given matrices with the arguments this row expects. The
            // two skins are then compared by the form recorded with their matrices, which tells
            // the arguments apart without comparing single elements.
            ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(kReference.spInstance, kWorld,
                                                            kCase.m_bTransposed, kCase.m_uiRows,
                                                            kCase.m_bSeparateRoot));
            EXPECT_EQ(kSkin.spInstance->GetBoneMatrixForm(),
                      kReference.spInstance->GetBoneMatrixForm())
                << kCase.m_pcName;
            EXPECT_EQ(kSkin.spInstance->GetRootMatrix() != nullptr, kCase.m_bSeparateRoot)
                << kCase.m_pcName;
        }

        ASSERT_EQ(spShader->NextPass(), 1u);
        spShader->SetupTransformations(m_spGeometry, kSkin.spInstance, pkPartition, nullptr,
                                       nullptr, nullptr, kOther, m_kBound);
        // Only the last row expects false: with neither a program nor a partition the world
        // transform is set on the first pass and not again. The 7 must then be absent although
        // another transform was handed in.
        EXPECT_EQ(m_spRenderer->GetD3DWorld().m[3][0] == 7.0f, kCase.m_bSecondPassWorld)
            << kCase.m_pcName;
    }
}

TEST_F(NiBinaryShaderTest, PassUserDataSetsGrowWithTheirIndex) {
    NiRefPtr<NSBUserDefinedDataSet> spSet = new NSBUserDefinedDataSet;
    m_spShader->SetPassUserDefinedDataSet(3, spSet);
    EXPECT_EQ(m_spShader->GetPassUserDefinedDataSet(3), spSet);
    // Index 2 lies in the part that grew without being set, and index 4 beyond the end. Both give
    // null, so a caller need not know how far the sets reach.
    EXPECT_EQ(m_spShader->GetPassUserDefinedDataSet(2), nullptr);
    EXPECT_EQ(m_spShader->GetPassUserDefinedDataSet(4), nullptr);
    AddPass(0);
    AddPass(5);
    // The count is of passes that are there, not of places: indices 0 and 5 give 2 and not 6. It
    // cannot be used as the upper limit of a loop over pass indices.
    EXPECT_EQ(m_spShader->GetPassCount(), 2u);
    EXPECT_EQ(m_spShader->GetPass(5) != nullptr, true);
}
