// The effect shader at render time on effects compiled by the layer: passes begun and ended,
// the declaration from the vertex shaders' inputs, the stages an effect leaves empty, sampler
// states reaching the device once, the time controller and the time it feeds the effect, the
// transforms, the device-loss notices once per reset count, and a shader kept after its file
// went.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTimeSyncController.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "engine/shaders/effect/tests/NiD3DXEffectTestSupport.h"

namespace {

// A square of four vertices as two triangles.
NiRefPtr<NiTriShape> Square() {
    // The triangles 0, 1, 2 and 0, 2, 3 share the diagonal between corners 0 and 2. The index
    // array holds six entries for the two triangles passed to the data below.
    NiPoint3* pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles));
}

class NiD3DXEffectShaderTest : public ni_effect_test::EffectFileTest {
protected:
    // The base fixture is set up first; the property and effect states made here are empty ones
    // and serve just to fill the arguments of the draw steps.
    void SetUp() override {
        ni_effect_test::EffectFileTest::SetUp();
        m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
        m_spState = new NiPropertyState;
        m_spEffects = new NiDynamicEffectState;
    }

    // The references made here are let go before the base TearDown runs, the shader ahead of the
    // geometry and states it was drawn with.
    void TearDown() override {
        m_spShader = nullptr;
        m_spGeometry = nullptr;
        m_spState = nullptr;
        m_spEffects = nullptr;
        ni_effect_test::EffectFileTest::TearDown();
    }

    // Make
    //   The fixture's file of kSource and the initialised shader of its set pcSet, held by the
    //   fixture; the test stops when there is none.
    void Make(const std::string& kSource, const char* pcSet) {
        // A fatal assertion leaves only the function it stands in. The wrapper passes a failure of
        // LoadFile on, and the tests wrap Make in the same way; for the same reason Make returns
        // void and leaves its result in m_spShader.
        ASSERT_NO_FATAL_FAILURE(LoadFile(kSource));
        NiD3DXEffectTechniqueSet* pkSet = Set(pcSet);
        ASSERT_TRUE(pkSet);
        m_spShader = pkSet->GetShader(m_spRenderer, 0);
        ASSERT_TRUE(m_spShader);
        // A shader taken from a set is not ready to draw until it has been initialised for the
        // renderer, so this belongs to making it.
        ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    }

    // The per-draw steps with the fixture's arguments.
    std::uint32_t PreProcess() {
        return m_spShader->PreProcessPipeline(m_spGeometry, nullptr, nullptr, m_spState,
                                              m_spEffects, m_kWorld, m_kBound);
    }
    std::uint32_t Transformations() {
        return m_spShader->SetupTransformations(m_spGeometry, nullptr, nullptr, nullptr, m_spState,
                                                m_spEffects, m_kWorld, m_kBound);
    }
    std::uint32_t Programs() {
        return m_spShader->SetupShaderPrograms(m_spGeometry, nullptr, nullptr, nullptr, m_spState,
                                               m_spEffects, m_kWorld, m_kBound);
    }
    void PostRender() {
        m_spShader->PostRender(m_spGeometry, nullptr, nullptr, nullptr, m_spState, m_spEffects,
                               m_kWorld, m_kBound);
    }

    // Draw
    //   One draw's shader steps, every pass, without the draw calls; the number of passes.
    std::uint32_t Draw() {
        // PreProcess runs once for the draw, ahead of the first pass. EXPECT is used because an
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(PreProcess(), 0u);
        std::uint32_t uiPasses = 0;
        // FirstPass and NextPass return 0 when nothing is left to draw. A technique of three
        // passes gives three turns; one without passes gives none, though the effect is still
        // begun and ended.
        for (std::uint32_t uiLeft = m_spShader->FirstPass(); uiLeft != 0;
             uiLeft = m_spShader->NextPass()) {
            // The transforms are set before the programs in every pass, and PostRender closes the
            // pass before NextPass moves on.
            Transformations();
            Programs();
            PostRender();
            uiPasses++;
        }
        return uiPasses;
    }

    // Texture
    //   A 4 x 4 texture of the device (the fixture keeps it).
    IDirect3DTexture9* Texture() {
        // The local reference ends with the function, so the copy put into m_kTextures is what
        // keeps the returned raw pointer valid for the rest of the test.
        d3d9::ComRef<IDirect3DTexture9> spTexture;
        EXPECT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            spTexture.Out(), nullptr),
                  D3D_OK);
        m_kTextures.push_back(spTexture);
        return spTexture.Get();
    }

    NiD3DXEffectShaderPtr m_spShader;
    // Made when the fixture is constructed, before SetUp runs, so tests can use it or attach it to
    // a scene straight away.
    NiRefPtr<NiTriShape> m_spGeometry = Square();
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    NiTransform m_kWorld;
    NiBound m_kBound;
    std::vector<d3d9::ComRef<IDirect3DTexture9>> m_kTextures;
};

TEST_F(NiD3DXEffectShaderTest, ATechniqueWithoutPassesEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Make("technique Empty { }\n", "Empty"));
    Record();
    EXPECT_EQ(Draw(), 0u);
    // FirstPass begins the effect even with no pass to run, and it has to end it as well: the loop
    // body is not entered, so nobody else would.
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::Begin"), 1u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::End"), 1u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::BeginPass"), 0u);
    // Nothing has a vertex shader: no declaration.
    EXPECT_EQ(m_spShader->GetShaderDecl(), nullptr);
    // With no passes "all have one" holds for an empty set while "any has one" does not, so the
    // first answer alone does not prove that a vertex shader exists.
    EXPECT_TRUE(m_spShader->GetVSPresentAllPasses());
    EXPECT_FALSE(m_spShader->GetVSPresentAnyPass());
}

TEST_F(NiD3DXEffectShaderTest, PassesRunBetweenBeginAndEnd) {
    // The source breaks lines inside both asm blocks because instructions are separated by them.
    // The string is used three times in one technique.
    const std::string kPass = "pass { VertexShader = asm {\nvs_1_1\ndcl_position v0\nmov oPos, "
                              "v0\n}; PixelShader = asm {\nps_1_1\ndef c0, 1, 0, 0, 1\nmov r0, "
                              "c0\n}; }\n";
    ASSERT_NO_FATAL_FAILURE(Make("technique Three {\n" + kPass + kPass + kPass + "}\n", "Three"));
    EXPECT_TRUE(m_spShader->GetVSPresentAllPasses());
    EXPECT_TRUE(m_spShader->GetPSPresentAnyPass());
    Record();
    EXPECT_EQ(Draw(), 3u);
    // The technique is chosen and the effect begun once for the draw, while beginning, committing
    // and ending a pass happen three times, once for each pass.
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::SetTechnique"), 1u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::Begin"), 1u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::BeginPass"), 3u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::CommitChanges"), 3u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::EndPass"), 3u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::End"), 1u);
    const std::vector<d3d9::CallRecord> kBegins = d3d9::Calls().RecordsOf("ID3DXEffect::Begin");
    ASSERT_EQ(kBegins.size(), 1u);
    ASSERT_EQ(kBegins[0].Args.size(), 2u);
    // ID3DXEffect::Begin takes the place for the pass count and then its flags, so the second
    // recorded argument is the flag word handed to the effect.
    EXPECT_EQ(kBegins[0].Args[1], 7u);
}

TEST_F(NiD3DXEffectShaderTest, TheDeclarationTakesEachInputOfThePassesOnce) {
    // Position is read by both vertex shaders, from register v0 in the first and v1 in the second,
    // and may appear in the declaration once. The third pass has no vertex shader and adds
    // nothing.
    const std::string kSource = R"(
technique Inputs
{
    pass { VertexShader = asm {
        vs_1_1
        dcl_position v0
        dcl_texcoord0 v1
        mov oPos, v0
        mov oT0, v1
    }; }
    pass { VertexShader = asm {
        vs_1_1
        dcl_normal v0
        dcl_position v1
        mov oPos, v1
        mov oD0, v0
    }; }
    pass { ZEnable = true; }
}
)";
    ASSERT_NO_FATAL_FAILURE(Make(kSource, "Inputs"));
    NiD3DShaderDeclaration* pkDecl = m_spShader->GetShaderDecl();
    ASSERT_TRUE(pkDecl);
    EXPECT_FALSE(pkDecl->GetSoftwareProcessing());
    IDirect3DVertexDeclaration9* pkD3DDecl = pkDecl->GetD3DDeclaration();
    ASSERT_TRUE(pkD3DDecl);
    // One element more than the longest declaration, because GetDeclaration also writes the
    // closing element.
    D3DVERTEXELEMENT9 akElements[MAXD3DDECLLENGTH + 1];
    UINT uiCount = MAXD3DDECLLENGTH + 1;
    ASSERT_EQ(pkD3DDecl->GetDeclaration(akElements, &uiCount), D3D_OK);
    // Position, the texture coordinates, the normal; then the end.
    ASSERT_EQ(uiCount, 4u);
    // The elements stand in the order the passes first name them. The first pass brings position
    // and texture coordinates; the second adds just the normal, which comes third although it is
    // in v0 there.
    const BYTE aucUsages[] = {D3DDECLUSAGE_POSITION, D3DDECLUSAGE_TEXCOORD, D3DDECLUSAGE_NORMAL};
    for (UINT ui = 0; ui < 3; ui++) {
        SCOPED_TRACE(ui);
        EXPECT_EQ(akElements[ui].Stream, 0);
        EXPECT_EQ(akElements[ui].Usage, aucUsages[ui]);
        EXPECT_EQ(akElements[ui].UsageIndex, 0);
    }
    // Stream 0xFF marks the end of a Direct3D 9 vertex declaration. It is the fourth element
    // counted above.
    EXPECT_EQ(akElements[3].Stream, 0xFF);

    // Set up for a geometry, the shader keeps its declaration.
    ASSERT_TRUE(m_spShader->SetupGeometry(m_spGeometry));
    EXPECT_EQ(m_spShader->GetShaderDecl(), pkDecl);
    // A null geometry is refused with false and not taken as a geometry without data.
    EXPECT_FALSE(m_spShader->SetupGeometry(nullptr));
}

TEST_F(NiD3DXEffectShaderTest, TheStagesAboveTheEffectsTexturesAreEmptied) {
    // The effect fills stages 0 and 1 and says nothing of the higher ones, so whatever an earlier
    // draw left there is for the shader to remove.
    const std::string kSource = R"(
texture First;
texture Second;
technique TwoStages
{
    pass
    {
        Texture[0] = <First>;
        Texture[1] = <Second>;
        MinFilter[1] = Anisotropic;
    }
}
)";
    ASSERT_NO_FATAL_FAILURE(Make(kSource, "TwoStages"));
    IDirect3DTexture9* pkFirst = Texture();
    IDirect3DTexture9* pkSecond = Texture();
    IDirect3DTexture9* pkOld = Texture();
    ASSERT_EQ(m_spShader->GetEffect()->SetTexture("First", pkFirst), D3D_OK);
    ASSERT_EQ(m_spShader->GetEffect()->SetTexture("Second", pkSecond), D3D_OK);
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    const std::uint32_t uiTextures = NiD3DTextureStage::GetMaxSimultaneousTextures();
    // Guarantees that stages 2 and 3 exist; with fewer, the loop that looks for emptied stages
    // would have little or nothing to check.
    ASSERT_GT(uiTextures, 3u);
    // Plays the part of an earlier draw: the old texture in every stage and coordinate index 5
    // throughout. A null texture or another index found later must then come from the draw below.
    for (std::uint32_t uiStage = 0; uiStage < uiTextures; uiStage++) {
        pkCache->SetTexture(uiStage, pkOld);
        pkCache->SetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, 5, false);
    }

    Record();
    EXPECT_EQ(Draw(), 1u);
    // The textures were given to the effect, not to the cache. Finding them here shows that the
    // effect's own settings pass through the render state cache, which would otherwise hold stale
    // pointers.
    EXPECT_EQ(pkCache->GetTexture(0), pkFirst);
    EXPECT_EQ(pkCache->GetTexture(1), pkSecond);
    for (std::uint32_t uiStage = 2; uiStage < uiTextures; uiStage++) {
        EXPECT_EQ(pkCache->GetTexture(uiStage), nullptr) << uiStage;
    }
    for (std::uint32_t uiStage = 0; uiStage < NiD3DTextureStage::GetMaxTextureBlendStages();
         uiStage++) {
        // Each stage reads the coordinate set of its own number again; stage 2, for example, goes
        // from 5 back to 2. This covers the stages the effect uses too, so the loop starts at 0.
        EXPECT_EQ(pkCache->GetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX), uiStage);
    }
}

TEST_F(NiD3DXEffectShaderTest, AnUnchangedSamplerStateReachesTheDeviceOnce) {
    // Both passes ask for the same two states on sampler 2. Two draws of two passes make four
    // requests for each state, and one is expected to reach the device.
    const std::string kPass = "pass { MinFilter[2] = Anisotropic; AddressU[2] = Border; }\n";
    ASSERT_NO_FATAL_FAILURE(Make("technique Samplers {\n" + kPass + kPass + "}\n", "Samplers"));
    Record();
    EXPECT_EQ(Draw(), 2u);
    EXPECT_EQ(Draw(), 2u);
    std::size_t uiMinFilter = 0;
    std::size_t uiAddressU = 0;
    for (const d3d9::CallRecord& kCall :
         d3d9::Calls().RecordsOf("IDirect3DDevice9::SetSamplerState")) {
        ASSERT_EQ(kCall.Args.size(), 3u);
        // The recorded arguments are the sampler, the state and the value. Other samplers and
        // states may be set during a draw, so just the two in question are counted.
        if (kCall.Args[0] == 2 && kCall.Args[1] == D3DSAMP_MINFILTER) {
            EXPECT_EQ(kCall.Args[2], static_cast<std::uint64_t>(D3DTEXF_ANISOTROPIC));
            uiMinFilter++;
        }
        if (kCall.Args[0] == 2 && kCall.Args[1] == D3DSAMP_ADDRESSU) {
            uiAddressU++;
        }
    }
    EXPECT_EQ(uiMinFilter, 1u);
    EXPECT_EQ(uiAddressU, 1u);
    // Read from the device itself, to show that the value sent once is still in force after the
    // later passes were filtered out.
    DWORD uiValue = 0;
    m_pkDevice->GetSamplerState(2, D3DSAMP_MINFILTER, &uiValue);
    EXPECT_EQ(uiValue, static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
}

TEST_F(NiD3DXEffectShaderTest, ATimeReadingTechniqueFeedsTheSceneTimeToTheEffect) {
    // Timed uses the Time parameter in its vertex shader and Still does not, although both share
    // one file. The flag belongs to the technique, not to the file.
    const std::string kSource = R"(
float Time : time;
float4 V(float4 p : POSITION) : POSITION { return p * Time; }
technique Timed { pass { VertexShader = compile vs_2_0 V(); } }
technique Still { pass { VertexShader = asm {
    vs_1_1
    dcl_position v0
    mov oPos, v0
}; } }
)";
    ASSERT_NO_FATAL_FAILURE(Make(kSource, "Timed"));
    ASSERT_TRUE(m_spShader->GetTechnique()->GetTimeParameterPresent());
    EXPECT_FALSE(m_spFile->GetTechnique("Still", 0)->GetTimeParameterPresent());

    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkParent = new NiNode;
    spRoot->AttachChild(pkParent);
    pkParent->AttachChild(m_spGeometry);
    // An extra data of that name already there is the one the controller drives.
    NiRefPtr<NiFloatExtraData> spTime = new NiFloatExtraData;
    // A start value no update in this test produces, so the comparisons after Update show that the
    // controller wrote to this very object.
    spTime->SetValue(-1.0f);
    ASSERT_TRUE(m_spGeometry->AddExtraData(NiD3DTimeSyncController::UPDATE_TIME_NAME, spTime));

    // Setting up the geometry is what attaches the controller, so it has to come before the first
    // scene update. It finds the extra data by its name and takes it over.
    ASSERT_TRUE(m_spShader->SetupGeometry(m_spGeometry));
    auto* pkController = NiDynamicCast<NiD3DTimeSyncController>(m_spGeometry->GetControllers());
    ASSERT_TRUE(pkController);
    EXPECT_EQ(pkController->GetExtraData(), spTime);
    // The flag is needed on the geometry and on its ancestors up to the root; setting it on the
    // geometry alone would leave the parent and root checks failing.
    EXPECT_TRUE(m_spGeometry->GetSelectiveUpdate());
    EXPECT_TRUE(pkParent->GetSelectiveUpdate());
    EXPECT_TRUE(spRoot->GetSelectiveUpdate());

    for (float fTime : {2.5f, 7.0f}) {
        SCOPED_TRACE(fTime);
        // The time makes two steps: the update of the scene writes it to the extra data, and the
        // draw copies it from there into the effect. A draw without an update would feed the old
        // time again.
        spRoot->Update(fTime);
        EXPECT_EQ(spTime->GetValue(), fTime);
        EXPECT_EQ(Draw(), 1u);
        // Starts at a value outside the tested times, so a read that leaves it alone cannot pass
        // for a match. The times 2.5 and 7 are exact in a float, which allows comparing for
        // equality.
        FLOAT fEffect = -9.0f;
        ASSERT_EQ(m_spShader->GetEffect()->GetFloat("Time", &fEffect), D3D_OK);
        EXPECT_EQ(fEffect, fTime);
    }

    // A technique that reads no time attaches no controller.
    NiD3DXEffectShader* pkStill = Set("Still")->GetShader(m_spRenderer, 0);
    ASSERT_TRUE(pkStill);
    // A fresh square, because the fixture's geometry already carries the controller from the first
    // half of the test.
    NiRefPtr<NiTriShape> spOther = Square();
    ASSERT_TRUE(pkStill->SetupGeometry(spOther));
    EXPECT_EQ(spOther->GetControllers(), nullptr);
    EXPECT_FALSE(spOther->GetSelectiveUpdate());
}

TEST_F(NiD3DXEffectShaderTest, TransformsGoToTheProgramsOrTheFixedFunction) {
    const std::string kSource = R"(
technique Programs { pass { VertexShader = asm {
    vs_1_1
    dcl_position v0
    mov oPos, v0
}; } }
technique Fixed { pass { Lighting = false; } }
)";
    ASSERT_NO_FATAL_FAILURE(Make(kSource, "Programs"));
    // The x translation 3 should turn up in m[3][0], since Direct3D matrices for row vectors keep
    // the translation in the fourth row.
    m_kWorld.m_kTranslate = NiPoint3(3, 4, 5);
    // An all-zero matrix is put on the device first. If the shader set the world matrix there,
    // m[3][0] would change from 0 to 3.
    D3DMATRIX kDevice{};
    ASSERT_EQ(m_pkDevice->SetTransform(D3DTS_WORLD, &kDevice), D3D_OK);

    ASSERT_EQ(PreProcess(), 0u);
    ASSERT_EQ(m_spShader->FirstPass(), 1u);
    EXPECT_EQ(Transformations(), 0u);
    // The renderer's world matrix changed, the device's did not.
    EXPECT_EQ(m_spRenderer->GetD3DWorld().m[3][0], 3.0f);
    ASSERT_EQ(m_pkDevice->GetTransform(D3DTS_WORLD, &kDevice), D3D_OK);
    EXPECT_EQ(kDevice.m[3][0], 0.0f);
    Programs();
    PostRender();
    // The single pass is closed by this call. Its 0 also ends the effect, which has to happen
    // before another shader takes over.
    EXPECT_EQ(m_spShader->NextPass(), 0u);

    // Without a vertex shader the fixed-function world matrix is set.
    m_spShader = Set("Fixed")->GetShader(m_spRenderer, 0);
    ASSERT_TRUE(m_spShader);
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    // A translation different from the first half, so the 6 read from the device cannot be left
    // over from the earlier draw.
    m_kWorld.m_kTranslate = NiPoint3(6, 7, 8);
    ASSERT_EQ(PreProcess(), 0u);
    ASSERT_EQ(m_spShader->FirstPass(), 1u);
    // Now the same call has to reach the device, because a pass without a vertex shader relies on
    // the fixed-function transform.
    Transformations();
    ASSERT_EQ(m_pkDevice->GetTransform(D3DTS_WORLD, &kDevice), D3D_OK);
    EXPECT_EQ(kDevice.m[3][0], 6.0f);
    Programs();
    PostRender();
    EXPECT_EQ(m_spShader->NextPass(), 0u);
}

TEST_F(NiD3DXEffectShaderTest, EachFileHearsALostOrResetNoticeOncePerResetCount) {
    // Two implementations of one shader name in one file make two shaders that share a single
    // effect, so each notice could reach that effect twice.
    const std::string kSource = R"(
technique A < string shadername = "S"; int implementation = 0; > { pass { ZEnable = true; } }
technique B < string shadername = "S"; int implementation = 1; > { pass { ZEnable = false; } }
)";
    ASSERT_NO_FATAL_FAILURE(LoadFile(kSource));
    // The factory passes the notices to the files it knows.
    NiD3DXEffectFactory::GetFactory(true)->AddEffectFile(m_spFile.get());
    NiD3DXEffectShaderPtr spA = Set("S")->GetShader(m_spRenderer, 0);
    NiD3DXEffectShaderPtr spB = Set("S")->GetShader(m_spRenderer, 1);
    ASSERT_TRUE(spA && spB && spA != spB);
    ASSERT_TRUE(spA->Initialize(m_spRenderer));
    ASSERT_TRUE(spB->Initialize(m_spRenderer));

    Record();
    // Both shaders pass the loss on under the same reset count, and the file lets the first
    // through. The resets below work alike, even with the third call from the first shader.
    spA->OnDeviceLost();
    spB->OnDeviceLost();
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::OnLostDevice"), 1u);
    spA->OnDeviceReset();
    spB->OnDeviceReset();
    spA->OnDeviceReset();
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::OnResetDevice"), 1u);

    // The next reset count is heard again.
    const std::uint32_t uiNext = m_spRenderer->GetResetCounter() + 1;
    NiD3DXEffectFactory::OnLostDevice(uiNext);
    NiD3DXEffectFactory::OnLostDevice(uiNext);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::OnLostDevice"), 2u);
    // Loss and reset are remembered separately: this call has the number the loss notice already
    // used and still gets through.
    NiD3DXEffectFactory::OnResetDevice(uiNext);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::OnResetDevice"), 2u);
}

TEST_F(NiD3DXEffectShaderTest, AShaderKeptAfterItsFileWentDrawsNothing) {
    const std::string kSource = R"(
float4 Tint;
float4 V(float4 p : POSITION) : POSITION { return p * Tint; }
technique Kept { pass { VertexShader = compile vs_2_0 V(); } }
)";
    ASSERT_NO_FATAL_FAILURE(Make(kSource, "Kept"));
    // An extra reference, so the technique can still be asked after the file is gone and the
    // shader's own link to it can be compared.
    NiD3DXEffectTechniquePtr spTechnique = m_spShader->GetTechnique();
    ASSERT_TRUE(spTechnique);
    EXPECT_EQ(spTechnique->GetParameterCount(), 1u);
    EXPECT_EQ(spTechnique->GetShader(), m_spShader);

    // Deleting the file cuts the technique's links to the file and the shader and empties its
    // parameter list. The shader's link to the technique remains, so the shader must cope with a
    // technique that leads nowhere.
    m_spFile.reset();
    EXPECT_EQ(spTechnique->GetFile(), nullptr);
    EXPECT_EQ(spTechnique->GetShader(), nullptr);
    EXPECT_EQ(spTechnique->GetParameterCount(), 0u);
    EXPECT_EQ(m_spShader->GetTechnique(), spTechnique);
    EXPECT_EQ(m_spShader->GetEffect(), nullptr);
    EXPECT_FALSE(m_spShader->IsInitialized());
    EXPECT_FALSE(m_spShader->Initialize(m_spRenderer));

    Record();
    // The draw steps are called without Initialize having succeeded. They have to pass without
    // touching an effect, and the count of Begin calls below stays at 0.
    m_spShader->PreProcessPipeline(m_spGeometry, nullptr, nullptr, m_spState, m_spEffects, m_kWorld,
                                   m_kBound);
    EXPECT_EQ(m_spShader->FirstPass(), 0u);
    Transformations();
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::Begin"), 0u);
    // Releasing, loading and the loss notice must each tolerate the missing file. LoadEffect in
    // particular has nothing to load from and cannot bring the effect back.
    m_spShader->ReleaseEffect();
    m_spShader->LoadEffect();
    EXPECT_EQ(m_spShader->GetEffect(), nullptr);
    m_spShader->OnDeviceLost();
    // The technique goes with the shader.
    spTechnique = nullptr;
    m_spShader = nullptr;
}

} // namespace
