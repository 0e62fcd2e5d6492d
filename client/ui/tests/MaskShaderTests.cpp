// The mask shaders drawn on the headless Direct3D 9 device: the pass's render states, both
// stages' states, textures and the portrait's texture matrix as the device's draw log holds
// them, and the shared instances' life.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/MaskShader.h"
#include "client/ui/tests/PortraitTestSupport.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/system/LittleEndian.h"

namespace {

// Draws meshes through the shared mask shaders on a headless device and compares what the draw log
// recorded for each draw with the expected device state. The fixture first tells the log which
// states, textures and transforms to record, Mesh then builds a shaded mesh, and Draw renders one
// frame and hands back its records in mesh order. Device state carries over from one draw to the
// next, and some tests depend on that, so the order of meshes within a frame matters. The bare
// mesh pointers that tests hold are kept alive by the fixture's mesh list and end when that list
// is cleared.
constexpr D3DTEXTURESTAGESTATETYPE kStageStates[] = {
    D3DTSS_TEXCOORDINDEX, D3DTSS_TEXTURETRANSFORMFLAGS,
    D3DTSS_COLOROP,       D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,     D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,     D3DTSS_ALPHAARG2};

// SetUp registers these with the draw log and the first test looks up the same eleven, so a state
// added to that test's table belongs here too.
constexpr D3DRENDERSTATETYPE kRenderStates[] = {
    D3DRS_CULLMODE,        D3DRS_ZENABLE,   D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE,
    D3DRS_SRCBLEND,        D3DRS_DESTBLEND, D3DRS_FOGENABLE,    D3DRS_LIGHTING,
    D3DRS_ALPHATESTENABLE, D3DRS_ALPHAFUNC, D3DRS_ALPHAREF};

// TexMatData
//   "*texmat" extra data of uiSize bytes whose first floats are the values given.
NiRefPtr<NiBinaryExtraData> TexMatData(std::uint32_t uiSize, std::vector<float> kValues) {
    // The trailing parentheses zero the buffer, so bytes that no value covers read as 0.
    std::unique_ptr<char[]> pcData(new char[uiSize]());
    // The bound admits only floats that fit whole: with 12 bytes, index 2 ends at 4 * 2 + 4 = 12
    // and is stored, while a fourth value would end at 16 and is dropped.
    for (std::size_t ui = 0; ui < kValues.size() && 4 * ui + 4 <= uiSize; ui++) {
        LittleEndian::Store(pcData.get() + 4 * ui, kValues[ui]);
    }
    // The buffer's ownership moves into the extra data. A caller passing the result straight to
    // Mesh holds it only until that statement ends, so the mesh must have taken its own reference
    // by then.
    return new NiBinaryExtraData(uiSize, std::move(pcData));
}

D3DMATRIX Identity() {
    D3DMATRIX kMatrix{};
    for (int i = 0; i < 4; i++) {
        kMatrix.m[i][i] = 1.0f;
    }
    return kMatrix;
}

// Compares bytes, not values, so there is no tolerance and 0.0 differs from -0.0. The expected
// entries, such as 0.125 and 0.75, are exact in binary, which is why this strictness works.
bool SameMatrix(const D3DMATRIX& kA, const D3DMATRIX& kB) {
    return std::memcmp(&kA, &kB, sizeof(D3DMATRIX)) == 0;
}

// Gives null while the texture has no renderer data. Tests ask after drawing, and where a null
// could hide a failure they assert the result first. The cast holds only for textures prepared by
// the DX9 renderer.
IDirect3DBaseTexture9* DeviceTexture(NiTexture* pkTexture) {
    auto* pkData = static_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    return pkData ? pkData->GetD3DTexture() : nullptr;
}

class MaskShaderTest : public HeadlessRendererTest {
protected:
    // The renderer has to exist before its device can be asked for the control, and the watches
    // have to be set before a test draws. A failed assertion here makes gtest skip the test body
    // but still run TearDown.
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        MakeRenderer();
        m_pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
        ASSERT_NE(m_pkControl, nullptr);
        m_pkControl->SetDrawLogEnabled(true);
        // The pass has two stages; the third is watched as well so that a test can see it
        // disabled, which ends the texture cascade.
        for (DWORD uiStage = 0; uiStage < 3; uiStage++) {
            for (D3DTEXTURESTAGESTATETYPE eState : kStageStates) {
                m_pkControl->WatchTextureStageState(uiStage, eState);
            }
            m_pkControl->WatchTexture(uiStage);
        }
        for (D3DRENDERSTATETYPE eState : kRenderStates) {
            m_pkControl->WatchRenderState(eState);
        }
        m_pkControl->WatchSamplerState(0, D3DSAMP_MINFILTER);
        m_pkControl->WatchSamplerState(0, D3DSAMP_MAGFILTER);
        m_pkControl->WatchTransform(D3DTS_TEXTURE0);
        m_pkControl->WatchTransform(D3DTS_TEXTURE1);
        // Two separate textures, so a portrait and a mask bound to the wrong stages show up as
        // different device pointers.
        m_spPortrait = PortraitTexture(200, 100, 50, 255);
        m_spMask = PortraitTexture(255, 255, 255, 128);
    }

    // Meshes refer to shaders and textures, so they go first, then the fixture's own textures,
    // then the shared shader instances. The base class is torn down last, after everything made on
    // top of it. Releasing the shared shaders here also lets the next test start without them.
    void TearDown() override {
        m_kMeshes.clear();
        m_spPortrait = nullptr;
        m_spMask = nullptr;
        ReleaseMaskShaders();
        HeadlessRendererTest::TearDown();
    }

    // Mesh
    //   A mesh with the shader, a texturing property of the base and (when given) dark
    //   texture, and the extra data when given.
    NiTriShape* Mesh(MaskShader* pkShader, NiTexture* pkBase, NiTexture* pkDark,
                     NiBinaryExtraData* pkTexMat = nullptr, bool bTexturing = true) {
        NiRefPtr<NiTriShape> spMesh = PortraitMesh();
        // With bTexturing false the mesh has no texturing property at all, which is a different
        // case from a property holding neither map, as null textures give.
        if (bTexturing) {
            auto* pkTexturing = new NiTexturingProperty;
            if (pkBase) {
                pkTexturing->SetBaseTexture(pkBase);
            }
            if (pkDark) {
                pkTexturing->SetDarkMap(new NiTexturingProperty::Map(pkDark, 1));
            }
            spMesh->AttachPropertyRef(pkTexturing);
        }
        if (pkTexMat) {
            EXPECT_TRUE(spMesh->AddExtraData(kTexMatExtraDataName, pkTexMat));
        }
        // UpdateProperties has to follow the attaching above, because it gathers the attached
        // properties into the state the mesh is drawn with.
        spMesh->Update(0.0f);
        spMesh->UpdateProperties();
        EXPECT_TRUE(NiShaderFactory::AttachShaderToGeometry(spMesh, pkShader));
        // This reference keeps the mesh alive once spMesh goes out of scope; without it the
        // returned bare pointer would dangle.
        m_kMeshes.push_back(spMesh);
        return spMesh;
    }

    // Draw
    //   One frame drawing the meshes in order; the draw records it added.
    std::vector<d3d9::DrawRecord> Draw(std::initializer_list<NiTriShape*> kMeshes) {
        // Emptying the log first makes the result hold this frame's draws alone, so index i
        // belongs to the i-th mesh as long as each mesh takes one pass.
        m_pkControl->ClearDraws();
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        for (NiTriShape* pkMesh : kMeshes) {
            pkMesh->RenderImmediate(m_spRenderer);
        }
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        // The records are returned by value, so a test can keep them across a later Draw that
        // clears the log.
        return m_pkControl->Draws();
    }

    d3d9::DeviceControl* m_pkControl = nullptr;
    NiRefPtr<NiSourceTexture> m_spPortrait;
    NiRefPtr<NiSourceTexture> m_spMask;
    std::vector<NiRefPtr<NiTriShape>> m_kMeshes;
};

// One row per shared shader. m_bBlend selects the getter and is also the expected alpha blend
// state; the two strings are the expected shader name and runtime type name.
struct ShaderCase {
    const char* m_pcLabel;
    bool m_bBlend;
    const char* m_pcName;
    const char* m_pcType;
};

const ShaderCase kShaderCases[] = {
    {"blended", true, "BRPortrait", "MaskShader"},
    {"opaque", false, "BRPortrait22", "MaskShader_NoAlphaBlend"},
};

// Runs the same checks on both shaders; the names and the alpha blend enable are the only
// expectations that differ between the rows.
TEST_F(MaskShaderTest, BothShadersDrawOnePassOfTwoStagesWithTheirRenderStates) {
    for (const ShaderCase& kCase : kShaderCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        MaskShader* pkShader = kCase.m_bBlend ? GetMaskShader() : GetMaskShaderNoAlphaBlend();
        ASSERT_NE(pkShader, nullptr);
        EXPECT_STREQ(pkShader->GetName(), kCase.m_pcName);
        EXPECT_STREQ(pkShader->GetTypeRecord()->GetName(), kCase.m_pcType);
        EXPECT_TRUE(NiIsKindOf(MaskShader::GetStaticTypeRecord(), pkShader));
        EXPECT_EQ(pkShader->IsAlphaBlend(), kCase.m_bBlend);

        NiTriShape* pkMesh = Mesh(pkShader, m_spPortrait, m_spMask);
        const std::vector<d3d9::DrawRecord> kDraws = Draw({pkMesh});
        ASSERT_EQ(kDraws.size(), 1u) << "one pass";
        EXPECT_EQ(pkShader->GetPassCount(), 1u);
        const d3d9::DrawRecord& kDraw = kDraws[0];

        // The blend factors are expected in the opaque case too, where blending is off and they
        // have no effect. A greater-or-equal alpha test against reference 0 lets every pixel
        // through, even one with alpha 0.
        const struct {
            D3DRENDERSTATETYPE m_eState;
            DWORD m_uiValue;
        } kStates[] = {
            {D3DRS_CULLMODE, D3DCULL_CW},
            {D3DRS_ZENABLE, 0},
            {D3DRS_ZWRITEENABLE, 0},
            {D3DRS_ALPHABLENDENABLE, kCase.m_bBlend ? 1u : 0u},
            {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
            {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
            {D3DRS_FOGENABLE, 0},
            {D3DRS_LIGHTING, 0},
            {D3DRS_ALPHATESTENABLE, 1},
            {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
            {D3DRS_ALPHAREF, 0},
        };
        for (const auto& kState : kStates) {
            EXPECT_EQ(kDraw.RenderState(kState.m_eState), kState.m_uiValue)
                << "render state " << kState.m_eState;
        }

        // Stage 0 passes on the portrait's colour and alpha, and stage 1 multiplies both by the
        // mask's: portrait alpha 1.0 with mask alpha 0.5 leaves 0.5. Stage 0's second alpha
        // argument is left out of the table because SELECTARG1 does not use it.
        const struct {
            DWORD m_uiStage;
            D3DTEXTURESTAGESTATETYPE m_eState;
            DWORD m_uiValue;
        } kStageValues[] = {
            {0, D3DTSS_TEXCOORDINDEX, 0},
            {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2},
            {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
            {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
            {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
            {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
            {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
            {1, D3DTSS_TEXCOORDINDEX, 1},
            {1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
            {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
            {1, D3DTSS_COLORARG1, D3DTA_TEXTURE},
            {1, D3DTSS_COLORARG2, D3DTA_CURRENT},
            {1, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
            {1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
            {1, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
            {2, D3DTSS_COLOROP, D3DTOP_DISABLE},
            {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        };
        for (const auto& kValue : kStageValues) {
            EXPECT_EQ(kDraw.TextureStageState(kValue.m_uiStage, kValue.m_eState), kValue.m_uiValue)
                << "stage " << kValue.m_uiStage << " state " << kValue.m_eState;
        }

        // The expected filters come from the renderer's own table, minification first and
        // magnification second, so the test follows the renderer's mapping rather than fixed
        // values.
        const std::uint32_t* puiFilter =
            m_spRenderer->GetTextureFilter(NiTexturingProperty::FILTER_TRILERP);
        ASSERT_NE(puiFilter, nullptr);
        EXPECT_EQ(kDraw.SamplerState(0, D3DSAMP_MINFILTER), puiFilter[0]);
        EXPECT_EQ(kDraw.SamplerState(0, D3DSAMP_MAGFILTER), puiFilter[1]);

        // Without these two checks a texture that never reached the device would compare equal to
        // an empty stage, null against null.
        ASSERT_NE(DeviceTexture(m_spPortrait), nullptr);
        ASSERT_NE(DeviceTexture(m_spMask), nullptr);
        EXPECT_EQ(kDraw.Texture(0), DeviceTexture(m_spPortrait));
        EXPECT_EQ(kDraw.Texture(1), DeviceTexture(m_spMask));
        // Stage 0 has its coordinate transform switched on even for a mesh without a matrix, so
        // the identity must be set for the coordinates to pass unchanged.
        ASSERT_TRUE(kDraw.Transform(D3DTS_TEXTURE0).has_value());
        EXPECT_TRUE(SameMatrix(*kDraw.Transform(D3DTS_TEXTURE0), Identity()));
    }
}

TEST_F(MaskShaderTest, TheShaderBuildsItsPassOnceAndKeepsItAcrossMeshes) {
    MaskShader* pkShader = GetMaskShader();
    // The pass is already there before anything is drawn; its address and those of its stages are
    // the reference for the checks after the frame.
    NiD3DPass* pkPass = pkShader->GetMaskPass();
    ASSERT_NE(pkPass, nullptr);
    EXPECT_EQ(pkPass->GetStageCount(), 2u);
    ASSERT_NE(pkPass->GetRenderStateGroup(), nullptr);
    // Eleven matches the number of render states the first test checks.
    EXPECT_EQ(pkPass->GetRenderStateGroup()->GetStateCount(), 11u);
    EXPECT_EQ(pkPass->GetRenderStateGroup()->GetSavedStateCount(), 0u) << "plain states only";
    NiD3DTextureStage* pkStage0 = pkPass->GetStage(0);
    NiD3DTextureStage* pkStage1 = pkPass->GetStage(1);

    NiTriShape* pkFirst = Mesh(pkShader, m_spPortrait, m_spMask);
    // The textures are swapped so that the second mesh needs other stage textures, yet has to
    // reuse the same pass and stage objects.
    NiTriShape* pkSecond = Mesh(pkShader, m_spMask, m_spPortrait);
    EXPECT_EQ(Draw({pkFirst, pkSecond}).size(), 2u);
    EXPECT_EQ(pkShader->GetMaskPass(), pkPass);
    EXPECT_EQ(pkShader->GetPass(0), pkPass);
    EXPECT_EQ(pkPass->GetStage(0), pkStage0);
    EXPECT_EQ(pkPass->GetStage(1), pkStage1);
    EXPECT_EQ(GetMaskShader(), pkShader) << "the shared instance";
}

TEST_F(MaskShaderTest, TheTextureMatrixPlacesScalesOnTheDiagonalAndOffsetsInTheThirdRow) {
    MaskShader* pkShader = GetMaskShaderNoAlphaBlend();
    // u offset a, v offset b, u scale c, v scale d.
    NiTriShape* pkMoved =
        Mesh(pkShader, m_spPortrait, m_spMask, TexMatData(16, {0.25f, 0.5f, 0.125f, 0.75f}));
    NiTriShape* pkPlain = Mesh(pkShader, m_spPortrait, m_spMask);
    // Twelve bytes hold three floats, one short of a full set. The values are far from an
    // identity, so even a partial read would change the matrix.
    NiTriShape* pkOddSize =
        Mesh(pkShader, m_spPortrait, m_spMask, TexMatData(12, {0.25f, 0.5f, 0.125f}));
    // The plain mesh comes directly after the moved one, so a matrix left over from the previous
    // draw would be caught.
    const std::vector<d3d9::DrawRecord> kDraws = Draw({pkMoved, pkPlain, pkOddSize});
    ASSERT_EQ(kDraws.size(), 3u);

    // Two-component coordinates are multiplied as the row (u, v, 1), so the third row is added as
    // the offset: u' = 0.125u + 0.25 and v' = 0.75v + 0.5. The point (0.5, 0.5) lands on (0.3125,
    // 0.875).
    D3DMATRIX kExpected = Identity();
    kExpected.m[0][0] = 0.125f;
    kExpected.m[1][1] = 0.75f;
    kExpected.m[2][0] = 0.25f;
    kExpected.m[2][1] = 0.5f;
    ASSERT_TRUE(kDraws[0].Transform(D3DTS_TEXTURE0).has_value());
    EXPECT_TRUE(SameMatrix(*kDraws[0].Transform(D3DTS_TEXTURE0), kExpected));
    // The mask's coordinates are never transformed.
    EXPECT_EQ(kDraws[0].TextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE);

    ASSERT_TRUE(kDraws[1].Transform(D3DTS_TEXTURE0).has_value());
    EXPECT_TRUE(SameMatrix(*kDraws[1].Transform(D3DTS_TEXTURE0), Identity()))
        << "a mesh without \"*texmat\" right after one with it";
    ASSERT_TRUE(kDraws[2].Transform(D3DTS_TEXTURE0).has_value());
    EXPECT_TRUE(SameMatrix(*kDraws[2].Transform(D3DTS_TEXTURE0), Identity()))
        << "\"*texmat\" of another size is not read";
}

// The two stages treat a missing texture differently: the portrait stage is cleared, while the
// mask stage keeps whatever the previous draw bound. What an unmasked mesh shows therefore depends
// on what was drawn before it.
TEST_F(MaskShaderTest, AMeshWithoutAMaskKeepsTheMaskStageTextureItFinds) {
    MaskShader* pkShader = GetMaskShader();
    NiRefPtr<NiSourceTexture> spOther = PortraitTexture(10, 20, 30, 255);
    NiTriShape* pkMasked = Mesh(pkShader, m_spPortrait, m_spMask);
    NiTriShape* pkUnmasked = Mesh(pkShader, spOther, nullptr);
    NiTriShape* pkBare = Mesh(pkShader, nullptr, nullptr, nullptr, false);
    // The masked mesh must come first, since it binds the mask that the other two are expected to
    // find.
    const std::vector<d3d9::DrawRecord> kDraws = Draw({pkMasked, pkUnmasked, pkBare});
    ASSERT_EQ(kDraws.size(), 3u);
    EXPECT_EQ(kDraws[1].Texture(0), DeviceTexture(spOther));
    EXPECT_EQ(kDraws[1].Texture(1), DeviceTexture(m_spMask)) << "no dark map: the mask stays";
    // Without a texturing property of its own the mesh draws with the default one, which has
    // no base map: no portrait, and the mask stays.
    EXPECT_EQ(kDraws[2].Texture(0), nullptr) << "no texturing property";
    EXPECT_EQ(kDraws[2].Texture(1), DeviceTexture(m_spMask));
}

TEST_F(MaskShaderTest, ReleasingTheSharedShadersLetsTheGettersMakeNewOnes) {
    // Holds only because every test releases the shared shaders in its TearDown.
    EXPECT_FALSE(HaveMaskShaders());
    // These references keep the old shaders alive past the release. A new shader therefore cannot
    // be given the same address, which makes the pointer comparison below meaningful.
    NiRefPtr<MaskShader> spBlend = GetMaskShader();
    NiRefPtr<MaskShader> spOpaque = GetMaskShaderNoAlphaBlend();
    EXPECT_TRUE(HaveMaskShaders());
    EXPECT_NE(static_cast<MaskShader*>(spBlend), static_cast<MaskShader*>(spOpaque));
    const std::uint32_t uiHeld = spBlend->GetRefCount();
    ReleaseMaskShaders();
    EXPECT_FALSE(HaveMaskShaders());
    // The release gives up exactly one reference, the shared one; other holders keep theirs.
    EXPECT_EQ(spBlend->GetRefCount(), uiHeld - 1);
    EXPECT_NE(GetMaskShader(), static_cast<MaskShader*>(spBlend));
    EXPECT_NE(
        NiIsKindOf(MaskShader_NoAlphaBlend::GetStaticTypeRecord(), GetMaskShaderNoAlphaBlend()),
        nullptr);
    // The second call finds nothing to release and has to leave things as they are.
    ReleaseMaskShaders();
    ReleaseMaskShaders();
    EXPECT_FALSE(HaveMaskShaders());
}

TEST_F(MaskShaderTest, AShaderMadeAfterTheReleaseAttachesWhileMeshesHoldTheOldOne) {
    for (const ShaderCase& kCase : kShaderCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // The first call after a release makes a new instance; further calls return that one until
        // the next release.
        const auto Shared = [&] {
            return kCase.m_bBlend ? GetMaskShader() : GetMaskShaderNoAlphaBlend();
        };
        // Besides keeping the old shader usable, this reference stops its address from being
        // reused, so the inequality below proves that a new one was made.
        NiRefPtr<MaskShader> spOld = Shared();
        NiTriShape* pkOldMesh = Mesh(spOld, m_spPortrait, m_spMask);
        ReleaseMaskShaders();
        // The old mesh still draws with the old shader; a new mesh takes the new one.
        MaskShader* pkNew = Shared();
        ASSERT_NE(pkNew, static_cast<MaskShader*>(spOld));
        // The textures are the reverse of the old mesh's, so the second draw record shows that the
        // new mesh bound its own.
        NiTriShape* pkNewMesh = Mesh(pkNew, m_spMask, m_spPortrait);
        EXPECT_EQ(pkNewMesh->GetShader(), pkNew);
        EXPECT_EQ(pkOldMesh->GetShader(), static_cast<MaskShader*>(spOld));
        const std::vector<d3d9::DrawRecord> kDraws = Draw({pkOldMesh, pkNewMesh});
        ASSERT_EQ(kDraws.size(), 2u);
        EXPECT_EQ(kDraws[1].Texture(0), DeviceTexture(m_spMask));
        EXPECT_EQ(kDraws[1].Texture(1), DeviceTexture(m_spPortrait));
        // The old shader going last leaves the new one attachable by its name.
        m_kMeshes.clear();
        // Clearing the list also ended both mesh pointers above. With this last reference gone the
        // old shader is destroyed, while the new one lives on through the shared reference.
        spOld = nullptr;
        EXPECT_EQ(Mesh(pkNew, nullptr, nullptr)->GetShader(), pkNew);
        // The shared reference goes first and the remaining mesh after it, so the next row starts
        // with neither a shader nor a mesh left over.
        ReleaseMaskShaders();
        m_kMeshes.clear();
    }
}

} // namespace
