/*
 * Drives a texture stage against a Direct3D 9 test device and reads back what the device then
 * holds. A test makes a renderer, fills a stage through its setters and calls ConfigureStage,
 * which is the step that pushes sampler states, stage states and the texture matrix out. The
 * matrix mathematics and the projection setups are also checked directly, against matrices worked
 * out by hand. Two kinds of shared state outlast a stage, the global constant store with its user
 * counts and the stage pools, so those tests count users and free items before and after a stage
 * goes away.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DTextureTransforms.h"
#include "platform/d3d9/SystemDescription.h"

namespace {

// A matrix from its rows.
D3DMATRIX Rows(std::initializer_list<std::initializer_list<float>> kRows) {
    // Value-initialised, so cells the caller does not list are 0. The indices are not checked: at
    // most four rows of at most four values may be passed.
    D3DMATRIX kMatrix{};
    int i = 0;
    for (const auto& kRow : kRows) {
        int j = 0;
        for (float f : kRow) {
            kMatrix.m[i][j++] = f;
        }
        i++;
    }
    return kMatrix;
}

// Uses EXPECT rather than ASSERT, so one run reports each differing cell with its row and column
// instead of stopping at the first.
void ExpectMatrix(const D3DMATRIX& kActual, const D3DMATRIX& kExpected) {
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            EXPECT_FLOAT_EQ(kActual.m[i][j], kExpected.m[i][j]) << "[" << i << "][" << j << "]";
        }
    }
}

// Adds read-back helpers to the renderer fixture. They ask the device itself, not the stage or the
// renderer's state cache, so a state that was recorded but not sent shows up as a failure.
class NiD3DTextureStageTest : public ni_dx9_test::RendererTargetTest {
protected:
    void SetUp() override { ni_dx9_test::RendererTargetTest::SetUp(); }

    // MakeConditionalRenderer
    //   A renderer whose device takes non-power-of-two textures only conditionally.
    void MakeConditionalRenderer() {
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        // In Direct3D 9 the POW2 bit alone demands power-of-two sizes; together with
        // NONPOW2CONDITIONAL it allows other sizes under conditions, among them clamped
        // addressing. Both bits must be set before MakeRenderer is given the description.
        kSystem.Adapters[0].Hal.Caps.TextureCaps |=
            D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
        MakeRenderer(kSystem);
    }

    // Texture
    //   A source texture of that size, with or without mip levels.
    static NiRefPtr<NiSourceTexture> Texture(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                             bool bMipmap) {
        // The level count and the mipmap preference are set together: two levels with MIP_YES, one
        // level with MIP_NO. The mip filter tests depend on that difference.
        NiPixelDataPtr spPixels =
            new NiPixelData(uiWidth, uiHeight, NiPixelFormat::BGRX32, bMipmap ? 2u : 1u);
        NiTexture::FormatPrefs kPrefs(
            NiTexture::FormatPrefs::PIX_DEFAULT, NiTexture::FormatPrefs::ALPHA_DEFAULT,
            bMipmap ? NiTexture::FormatPrefs::MIP_YES : NiTexture::FormatPrefs::MIP_NO);
        return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    }

    DWORD Sampler(DWORD uiStage, D3DSAMPLERSTATETYPE eType) const {
        // The result of the call is not checked. If it fails and writes nothing, this starting
        // value comes back and the caller's comparison fails, where a start of 0 could pass for a
        // real state.
        DWORD uiValue = 0xDEADBEEF;
        m_pkDevice->GetSamplerState(uiStage, eType, &uiValue);
        return uiValue;
    }
    DWORD StageState(DWORD uiStage, D3DTEXTURESTAGESTATETYPE eType) const {
        DWORD uiValue = 0xDEADBEEF;
        m_pkDevice->GetTextureStageState(uiStage, eType, &uiValue);
        return uiValue;
    }
    DWORD RenderState(D3DRENDERSTATETYPE eState) const {
        DWORD uiValue = 0xDEADBEEF;
        m_pkDevice->GetRenderState(eState, &uiValue);
        return uiValue;
    }
    // The texture transform states are consecutive values from D3DTS_TEXTURE0, so stage 1 is
    // D3DTS_TEXTURE0 + 1. The cast is needed because the sum is an integer.
    D3DMATRIX Transform(DWORD uiStage) const {
        D3DMATRIX kMatrix{};
        m_pkDevice->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + uiStage),
                                 &kMatrix);
        return kMatrix;
    }
};

// Stage 1 is used with texture coordinate index 0 so that the two numbers differ: the test can
// then tell an index set on purpose from one taken from the stage number.
TEST_F(NiD3DTextureStageTest, ConfigureStagePreparesTheTextureAndTurnsTheMipFilterOff) {
    MakeRenderer();
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    ASSERT_TRUE(spStage);
    spStage->SetStage(1);
    spStage->SetFilterMode(NiTexturingProperty::FILTER_TRILERP);
    spStage->SetClampMode(NiTexturingProperty::CLAMP_S_WRAP_T);
    // Recorded in the stage's group; it reaches the device when ConfigureStage runs.
    spStage->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
    NiRefPtr<NiSourceTexture> spTexture = Texture(8, 8, false);
    spStage->SetTexture(spTexture);
    EXPECT_TRUE(spStage->ConfigureStage());

    IDirect3DBaseTexture9* pkBound = nullptr;
    ASSERT_EQ(m_pkDevice->GetTexture(1, &pkBound), D3D_OK);
    ASSERT_NE(pkBound, nullptr);
    // GetTexture adds a reference for the caller. It is given back at once, because the pointer is
    // only compared with null.
    pkBound->Release();
    EXPECT_EQ(spStage->GetTexCoordIndex(), 0u);
    EXPECT_EQ(StageState(1, D3DTSS_TEXCOORDINDEX), 0u);
    // The expected values come from the renderer's own tables, so the test holds whatever they
    // contain. A filter entry is ordered min, mag, mip; a clamp entry is ordered U, V.
    const std::uint32_t* puiFilter =
        m_spRenderer->GetTextureFilter(NiTexturingProperty::FILTER_TRILERP);
    const std::uint32_t* puiClamp =
        m_spRenderer->GetTextureClamp(NiTexturingProperty::CLAMP_S_WRAP_T);
    EXPECT_EQ(Sampler(1, D3DSAMP_MINFILTER), puiFilter[0]);
    EXPECT_EQ(Sampler(1, D3DSAMP_MAGFILTER), puiFilter[1]);
    // Without mip levels the mip filter is forced off.
    EXPECT_EQ(Sampler(1, D3DSAMP_MIPFILTER), DWORD{D3DTEXF_NONE});
    EXPECT_EQ(Sampler(1, D3DSAMP_ADDRESSU), puiClamp[0]);
    EXPECT_EQ(Sampler(1, D3DSAMP_ADDRESSV), puiClamp[1]);
    // No texture transform was set on this stage, so configuring it must leave transforms
    // disabled.
    EXPECT_EQ(StageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), DWORD{D3DTTFF_DISABLE});

    // A mipmapped texture keeps the table's mip filter.
    spStage->SetTexture(Texture(8, 8, true));
    EXPECT_TRUE(spStage->ConfigureStage());
    EXPECT_EQ(Sampler(1, D3DSAMP_MIPFILTER), puiFilter[2]);
    // Without a texture the stage keeps its own index and binds nothing.
    spStage->SetTexture(nullptr);
    // Drops the explicit index 0 recorded above. With no index recorded, ConfigureStage falls back
    // to the stage's own number, which is why 1 is expected below.
    spStage->GetTextureStageGroup()->RemoveAllStageStates();
    EXPECT_TRUE(spStage->ConfigureStage());
    // Nothing needs releasing this time: a null texture carries no reference.
    ASSERT_EQ(m_pkDevice->GetTexture(1, &pkBound), D3D_OK);
    EXPECT_EQ(pkBound, nullptr);
    EXPECT_EQ(StageState(1, D3DTSS_TEXCOORDINDEX), 1u);
}

TEST_F(NiD3DTextureStageTest, ConditionalNonPowerOfTwoTexturesAreClampedWithoutWrapping) {
    MakeConditionalRenderer();
    // Checks the precondition: of the two flags only the conditional one may be set. With
    // CAPS_NONPOW2_TEXT as well, the clamping looked for below would not be required.
    ASSERT_EQ(m_spRenderer->GetFlags() &
                  (NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT | NiRenderer::CAPS_NONPOW2_TEXT),
              std::uint32_t{NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT});
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    // Both states start out non-zero, so reading 0 later proves that ConfigureStage cleared them.
    // Direct3D 9 numbers WRAP0 to WRAP7 and WRAP8 to WRAP15 in two separate ranges; one state from
    // each is tried, so a loop over the first range alone would fail.
    pkCache->SetRenderState(D3DRS_WRAP3, D3DWRAP_U, false);
    pkCache->SetRenderState(D3DRS_WRAP12, D3DWRAP_V, false);
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    spStage->SetClampMode(NiTexturingProperty::WRAP_S_WRAP_T);
    // Neither 6 nor 10 is a power of two. The stage still asks for wrapping in both directions, so
    // the clamp read back below has to come from the texture's size.
    spStage->SetTexture(Texture(6, 10, false));
    EXPECT_TRUE(spStage->ConfigureStage());
    EXPECT_EQ(Sampler(0, D3DSAMP_ADDRESSU), DWORD{D3DTADDRESS_CLAMP});
    EXPECT_EQ(Sampler(0, D3DSAMP_ADDRESSV), DWORD{D3DTADDRESS_CLAMP});
    EXPECT_EQ(RenderState(D3DRS_WRAP3), 0u);
    EXPECT_EQ(RenderState(D3DRS_WRAP12), 0u);

    // A power-of-two texture keeps its wrap modes.
    pkCache->SetRenderState(D3DRS_WRAP3, D3DWRAP_U, false);
    spStage->SetTexture(Texture(8, 8, false));
    EXPECT_TRUE(spStage->ConfigureStage());
    EXPECT_EQ(Sampler(0, D3DSAMP_ADDRESSU), DWORD{D3DTADDRESS_WRAP});
    EXPECT_EQ(RenderState(D3DRS_WRAP3), DWORD{D3DWRAP_U});
}

TEST_F(NiD3DTextureStageTest, AnyNonPowerOfTwoDeviceKeepsTheStageAddressModes) {
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    // With both bits cleared the device states no size restriction at all, which the renderer must
    // report as CAPS_NONPOW2_TEXT.
    kSystem.Adapters[0].Hal.Caps.TextureCaps &=
        ~static_cast<DWORD>(D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    MakeRenderer(kSystem);
    ASSERT_NE(m_spRenderer->GetFlags() & NiRenderer::CAPS_NONPOW2_TEXT, 0u);
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    spStage->SetClampMode(NiTexturingProperty::WRAP_S_WRAP_T);
    // The same size and clamp mode as in the conditional test, so the device's capabilities are
    // what makes the result wrap here and clamp there.
    spStage->SetTexture(Texture(6, 10, false));
    EXPECT_TRUE(spStage->ConfigureStage());
    EXPECT_EQ(Sampler(0, D3DSAMP_ADDRESSU), DWORD{D3DTADDRESS_WRAP});
}

// No renderer is made here: CalculateTextureTransform works on its arguments alone. Modes 1 and 2
// carry the translation of the first matrix through the second, modes 3, 5 and 6 drop it, and mode
// 4 gives the sphere-map matrix.
TEST_F(NiD3DTextureStageTest, CalculateTextureTransformFollowsTheModes) {
    // A quarter turn about z plus a translation. Swapping the factors would show: V x M starts
    // with row (4 5 6), while M x V would start with (-2 1 3).
    const D3DMATRIX kV = Rows({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}});
    const D3DMATRIX kM = Rows({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}});
    // V x M upper 3x3: rows (4 5 6), (-1 -2 -3), (7 8 9).
    const D3DMATRIX kRotated = Rows({{4, 5, 6, 0}, {-1, -2, -3, 0}, {7, 8, 9, 0}, {0, 0, 0, 0}});
    D3DMATRIX kParallel = kRotated;
    // (5 6 7) x M + (10 11 12) = (78 + 10, 96 + 11, 114 + 12).
    kParallel.m[3][0] = 88;
    kParallel.m[3][1] = 107;
    kParallel.m[3][2] = 126;
    D3DMATRIX kRotatedOnly = kRotated;
    // Without the translation of V, the last row is just that of M.
    kRotatedOnly.m[3][0] = 10;
    kRotatedOnly.m[3][1] = 11;
    kRotatedOnly.m[3][2] = 12;
    // For a row vector (x y z 1) this gives u = z/2 + 1/2 and v = y/2 + 1/2, so components from -1
    // to 1 land in 0 to 1: z = -1 gives u = 0 and z = 1 gives u = 1.
    const D3DMATRIX kSphere =
        Rows({{0, 0, 0, 0}, {0, 0.5f, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 0.5f, 0, 0}});

    struct Case {
        std::uint32_t uiMode;
        D3DMATRIX kExpected;
    };
    for (const Case& kCase : {Case{1, kParallel}, Case{2, kParallel}, Case{3, kRotatedOnly},
                              Case{4, kSphere}, Case{5, kRotatedOnly}, Case{6, kRotatedOnly}}) {
        SCOPED_TRACE(kCase.uiMode);
        // Filled with 9, a value that no expected matrix above holds in its last column, so a cell
        // the function forgets to write, such as one there, is caught.
        D3DMATRIX kResult = Rows({{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}});
        ASSERT_TRUE(CalculateTextureTransform(kCase.uiMode, kV, kM, kResult));
        ExpectMatrix(kResult, kCase.kExpected);
    }
    // 0 and 7 lie just outside the modes 1 to 6. A refused mode must return false and leave the
    // result as it was, so the matrix starts with known contents.
    D3DMATRIX kUntouched = kM;
    EXPECT_FALSE(CalculateTextureTransform(0, kV, kV, kUntouched));
    EXPECT_FALSE(CalculateTextureTransform(7, kV, kV, kUntouched));
    ExpectMatrix(kUntouched, kM);
}

TEST_F(NiD3DTextureStageTest, StageTransformsReachTheDevice) {
    MakeRenderer();
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    spStage->SetTexture(Texture(4, 4, false));
    // The bottom row and the unequal cells make a transposed or partly copied matrix visible.
    const D3DMATRIX kOwn = Rows({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}});
    spStage->SetTextureTransformation(kOwn);

    // Source 0: the stage's matrix as it is.
    spStage->SetTextureTransformFlags(0x1, nullptr);
    EXPECT_TRUE(spStage->GetUseTextureTransformation());
    // Source 0 with mode 0 asks for no calculation. The stage's matrix must still reach the device
    // after the flags go back to 0.
    spStage->SetTextureTransformFlags(0, nullptr);
    EXPECT_TRUE(spStage->ConfigureStage());
    ExpectMatrix(Transform(0), kOwn);

    // Source 2, mode 4: the calculated sphere-map matrix.
    spStage->SetTextureTransformFlags((2u << 28) | 4u, nullptr);
    EXPECT_TRUE(spStage->ConfigureStage());
    ExpectMatrix(Transform(0),
                 Rows({{0, 0, 0, 0}, {0, 0.5f, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 0.5f, 0, 0}}));

    // An unknown source sets nothing.
    spStage->SetTextureTransformFlags(3u << 28, nullptr);
    // Read after the flags change but before ConfigureStage, so the comparison covers that call
    // alone. At this point the device still holds the sphere-map matrix of the previous step.
    const D3DMATRIX kBefore = Transform(0);
    EXPECT_TRUE(spStage->ConfigureStage());
    ExpectMatrix(Transform(0), kBefore);

    // No transform in force: the flags are disabled.
    spStage->SetUseTextureTransformation(false);
    // Puts a different value on the device first. Otherwise a DISABLE left from earlier would
    // satisfy the check even if ConfigureStage wrote nothing.
    m_spRenderer->GetRenderState()->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS,
                                                         D3DTTFF_COUNT2, false);
    EXPECT_TRUE(spStage->ConfigureStage());
    EXPECT_EQ(StageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), DWORD{D3DTTFF_DISABLE});
}

// Source 1 takes its matrix from a global constant, which the stage holds while it uses it.
TEST_F(NiD3DTextureStageTest, GlobalConstantsSupplySourceOneMatrices) {
    MakeRenderer();
    const char* pcName = "StageGlobalMatrix";
    const D3DMATRIX kGlobal = Rows({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 1, 0}, {0.25f, 0.5f, 0, 1}});
    // The registration itself counts as one user. That is why the counts below are 2 while a stage
    // holds the constant and 1 when none does.
    ASSERT_TRUE(
        NiD3DGlobalConstantStore::RegisterGlobalConstant(pcName, 7, sizeof(kGlobal), &kGlobal));
    {
        // The inner block ends the stage's life before the final count is taken.
        NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
        spStage->SetTexture(Texture(4, 4, false));
        spStage->SetTextureTransformFlags(1u << 28, pcName);
        EXPECT_EQ(spStage->GetGlobalConstantName(), pcName);
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(pcName), 2u);
        // Setting the same name again holds it once.
        spStage->SetTextureTransformFlags(1u << 28, pcName);
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(pcName), 2u);
        EXPECT_TRUE(spStage->ConfigureStage());
        ExpectMatrix(Transform(0), kGlobal);

        // Mode 4 runs the constant through the sphere-map calculation, as for source 2.
        spStage->SetTextureTransformFlags((1u << 28) | 4u, pcName);
        // Computed by the function that the mode test checks by hand, with the renderer's inverse
        // view as first matrix. This step is therefore about which inputs the stage passes on.
        D3DMATRIX kExpected{};
        ASSERT_TRUE(CalculateTextureTransform(4, m_spRenderer->GetInvView(), kGlobal, kExpected));
        EXPECT_TRUE(spStage->ConfigureStage());
        ExpectMatrix(Transform(0), kExpected);

        // A constant too small for a matrix sets nothing.
        const float afShort[4] = {9, 9, 9, 9};
        ASSERT_TRUE(NiD3DGlobalConstantStore::RegisterGlobalConstant("StageShortConstant", 7,
                                                                     sizeof(afShort), afShort));
        spStage->SetTextureTransformFlags(1u << 28, "StageShortConstant");
        // Switching to another name releases the old constant, leaving only its registration.
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(pcName), 1u);
        const D3DMATRIX kBefore = Transform(0);
        EXPECT_TRUE(spStage->ConfigureStage());
        ExpectMatrix(Transform(0), kBefore);

        // Another source lets the constant go; an unknown name holds nothing.
        spStage->SetTextureTransformFlags(2u << 28, "StageShortConstant");
        // The name passed along with source 2 is ignored, since only source 1 reads a constant.
        // The count of 1 below confirms that the earlier hold on it is gone.
        EXPECT_TRUE(spStage->GetGlobalConstantName().empty());
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("StageShortConstant"), 1u);
        spStage->SetTextureTransformFlags(1u << 28, "NoSuchConstant");
        EXPECT_TRUE(spStage->GetGlobalConstantName().empty());

        // Going back to the pool releases it too.
        spStage->SetTextureTransformFlags(1u << 28, pcName);
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(pcName), 2u);
    }
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers(pcName), 1u);
    // The constants are registered in the store, not in the stage, so the test removes both itself
    // and leaves none behind for another test.
    EXPECT_TRUE(NiD3DGlobalConstantStore::ReleaseGlobalConstant(pcName));
    EXPECT_TRUE(NiD3DGlobalConstantStore::ReleaseGlobalConstant("StageShortConstant"));
}

TEST_F(NiD3DTextureStageTest, ProjectionSetupsFillTheStage) {
    MakeRenderer();
    // A camera at (5, 6, 7) looking down +x with up +y: its inverse view is known by hand below.
    const NiFrustum kFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f);
    m_spRenderer->SetCameraData(NiPoint3(5, 6, 7), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0),
                                NiPoint3(0, 0, -1), kFrustum, NiViewportRect());
    // The expected matrices below are built from this one, so its translation row is checked
    // first: a wrong camera stops the test here instead of showing up as wrong projections.
    const D3DMATRIX& kV = m_spRenderer->GetInvView();
    ASSERT_FLOAT_EQ(kV.m[3][0], 5.0f);
    ASSERT_FLOAT_EQ(kV.m[3][1], 6.0f);
    ASSERT_FLOAT_EQ(kV.m[3][2], 7.0f);

    // The rows are (0 0 1), (0 2 0) and (3 0 0). The different factors 1, 2 and 3 show which row
    // ended up in which column.
    const NiMatrix3 kR(0, 0, 1, 0, 2, 0, 3, 0, 0);
    const NiPoint3 kT(0.25f, 0.5f, 0.75f);
    // [i][j] = V row i . R row j.
    D3DMATRIX kUpper{};
    for (int i = 0; i < 3; i++) {
        // The dot product with (0 0 1) picks the third cell of the row; the next two lines follow
        // in the same way from (0 2 0) and (3 0 0).
        kUpper.m[i][0] = kV.m[i][2];
        kUpper.m[i][1] = 2 * kV.m[i][1];
        kUpper.m[i][2] = 3 * kV.m[i][0];
    }
    D3DMATRIX kProjected = kUpper;
    // The camera position (5 6 7) times the rows of kR gives 7, 2*6 = 12 and 3*5 = 15; the
    // matching part of kT is added to each.
    kProjected.m[3][0] = 7 + 0.25f;
    kProjected.m[3][1] = 12 + 0.5f;
    kProjected.m[3][2] = 15 + 0.75f;
    D3DMATRIX kTranslated = kUpper;
    // The reflection and normal projections work on directions, so the camera's position must not
    // enter and kT stands alone.
    kTranslated.m[3][0] = 0.25f;
    kTranslated.m[3][1] = 0.5f;
    kTranslated.m[3][2] = 0.75f;

    // These flags are asked of the renderer, so the perspective case has to follow its answer. The
    // transform is expected in use unless the flags are 0 or D3DTTFF_PROJECTED with no coordinate
    // count.
    const std::uint32_t uiProjected = m_spRenderer->GetProjectedTextureFlags();
    struct Case {
        std::uint32_t uiIndex;
        std::uint32_t uiTexCoord;
        std::uint32_t uiFlags;
        bool bUse;
        const D3DMATRIX* pkMatrix;
    };
    const Case akCases[] = {
        {PROJECTION_WORLD_PARALLEL, D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2, true,
         &kProjected},
        {PROJECTION_WORLD_PERSPECTIVE, D3DTSS_TCI_CAMERASPACEPOSITION, uiProjected,
         uiProjected != 0 && uiProjected != D3DTTFF_PROJECTED, &kProjected},
        {PROJECTION_SPHERE_MAP, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2, true,
         &kTranslated},
        {PROJECTION_SPECULAR_CUBE_MAP, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT3, true,
         &kTranslated},
        {PROJECTION_DIFFUSE_CUBE_MAP, D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3, true,
         &kTranslated},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiIndex);
        NiD3DProjectionSetup pfnSetup = GetProjectionSetup(kCase.uiIndex);
        ASSERT_NE(pfnSetup, nullptr);
        NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
        // Starts from the opposite of the expected value, so a setup that fails to write the
        // switch is caught.
        spStage->SetUseTextureTransformation(!kCase.bUse);
        // The true argument is the save flag. It must come back with the recorded texture
        // coordinate index, which the bSave check below confirms.
        pfnSetup(kR, kT, spStage, true, m_spRenderer);
        ExpectMatrix(spStage->GetTextureTransformation(), *kCase.pkMatrix);
        EXPECT_EQ(spStage->GetUseTextureTransformation(), kCase.bUse);
        std::uint32_t uiValue = 0;
        bool bSave = false;
        ASSERT_TRUE(
            spStage->GetTextureStageGroup()->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSave));
        EXPECT_EQ(uiValue, kCase.uiTexCoord);
        EXPECT_TRUE(bSave);
        ASSERT_TRUE(spStage->GetTextureStageGroup()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS,
                                                                   uiValue, bSave));
        EXPECT_EQ(uiValue, kCase.uiFlags);
    }
    // PROJECTION_SETUP_COUNT is the first index past the table and must give null, not a read
    // beyond its end.
    EXPECT_EQ(GetProjectionSetup(PROJECTION_SETUP_COUNT), nullptr);
}

TEST_F(NiD3DTextureStageTest, StagesReturnToTheirPoolCleared) {
    NiD3DPool<NiD3DTextureStage>* pkPool = NiD3DTextureStage::GetPool();
    ASSERT_NE(pkPool, nullptr);
    NiD3DTextureStage* pkRaw = nullptr;
    {
        NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
        ASSERT_TRUE(spStage);
        EXPECT_TRUE(spStage->IsPooled());
        // With one stage taken, the pool holds eight items and seven are free. The later check for
        // eight free ones rests on no other stage being in use.
        EXPECT_EQ(pkPool->GetItemCount(), 8u);
        EXPECT_EQ(pkPool->GetFreeCount(), 7u);
        // Everything set from here on differs from the cleared state that is checked after the
        // stage has gone back.
        spStage->SetStage(3);
        spStage->SetTextureFlags(5);
        spStage->SetTextureTransformFlags(2u << 28, nullptr);
        spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, true);
        spStage->SetSamplerState(0, 1, false);
        // Kept to look at the stage after its last smart pointer is gone. That works because a
        // pooled stage is returned to the pool and not deleted; with a stage made by new this
        // pointer would dangle.
        pkRaw = spStage;
    }
    EXPECT_EQ(pkPool->GetFreeCount(), 8u);
    EXPECT_EQ(pkRaw->GetStage(), 0u);
    EXPECT_EQ(pkRaw->GetTextureFlags(), 0u);
    EXPECT_EQ(pkRaw->GetTextureTransformFlags(), 0u);
    EXPECT_FALSE(pkRaw->GetUseTextureTransformation());
    // A cleared stage must still have a group, and that group must be empty of saved states, stage
    // states and sampler states.
    ASSERT_NE(pkRaw->GetTextureStageGroup(), nullptr);
    EXPECT_EQ(pkRaw->GetTextureStageGroup()->GetSavedStageStateCount(), 0u);
    EXPECT_EQ(pkRaw->GetTextureStageGroup()->GetStageStateCount(), 0u);
    EXPECT_EQ(pkRaw->GetTextureStageGroup()->GetSamplerStateCount(), 0u);

    // A stage made directly is deleted with its group given back.
    NiD3DPool<NiD3DTextureStageGroup>* pkGroups = NiD3DTextureStageGroup::GetPool();
    // Compares groups in use, the total minus the free ones, so the check still holds if the pool
    // grows to serve the new stage.
    const std::uint32_t uiGroupsInUse = pkGroups->GetItemCount() - pkGroups->GetFreeCount();
    {
        // Such a stage is not pooled: losing its last reference deletes it, and the stage pool's
        // free count stays at 8.
        NiD3DTextureStagePtr spOwn = new NiD3DTextureStage;
        EXPECT_FALSE(spOwn->IsPooled());
    }
    EXPECT_EQ(pkGroups->GetItemCount() - pkGroups->GetFreeCount(), uiGroupsInUse);
    EXPECT_EQ(pkPool->GetFreeCount(), 8u);
}

} // namespace
