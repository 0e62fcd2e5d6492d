// The icon-sheet shader drawn on the headless Direct3D 9 device: its pass's states, the texture
// matrix each "*icon" cell gives (and none without one) as the device's draw log holds them, the
// geometry's own sheet on the stage, and one shared instance drawing different cells in a frame.

#include "client/characters/DynaminUV.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "client/services/tests/HeadlessRenderer.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "platform/d3d9/DeviceControl.h"

namespace {

// SetUp asks the device to watch these for stage 0, and the first test reads the same eight back
// from its draw record. A state added to that test's table belongs here too.
constexpr D3DTEXTURESTAGESTATETYPE kStageStates[] = {
    D3DTSS_TEXCOORDINDEX, D3DTSS_TEXTURETRANSFORMFLAGS,
    D3DTSS_COLOROP,       D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,     D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,     D3DTSS_ALPHAARG2};

constexpr D3DRENDERSTATETYPE kRenderStates[] = {
    D3DRS_CULLMODE,        D3DRS_ZENABLE,   D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE,
    D3DRS_SRCBLEND,        D3DRS_DESTBLEND, D3DRS_FOGENABLE,    D3DRS_LIGHTING,
    D3DRS_ALPHATESTENABLE, D3DRS_ALPHAFUNC, D3DRS_ALPHAREF};

// The matrix of a cell's offsets (u scale and v scale 1/8 on the diagonal).
D3DMATRIX CellMatrix(float fU, float fV) {
    // Value initialisation makes each element that is not set below exactly 0, which matters
    // because SameMatrix compares bytes.
    D3DMATRIX kMatrix{};
    for (int i = 0; i < 4; i++) {
        kMatrix.m[i][i] = 1.0f;
    }
    // A cell is one eighth of the sheet each way, so the sheet holds 8 x 8 cells.
    kMatrix.m[0][0] = 0.125f;
    kMatrix.m[1][1] = 0.125f;
    // The offsets go in the third row, not the fourth: Direct3D 9 extends a two-component
    // coordinate to (u, v, 1), so that row acts as the translation. For cell 9 a u of 0 to 1
    // becomes 0.125 to 0.25.
    kMatrix.m[2][0] = fU;
    kMatrix.m[2][1] = fV;
    return kMatrix;
}

D3DMATRIX Identity() {
    D3DMATRIX kMatrix{};
    for (int i = 0; i < 4; i++) {
        kMatrix.m[i][i] = 1.0f;
    }
    return kMatrix;
}

// Comparing bytes is stricter than comparing floats: 0.0f and -0.0f differ here, so a zero in the
// shader's matrix must have the expected sign as well.
bool SameMatrix(const D3DMATRIX& kA, const D3DMATRIX& kB) {
    return std::memcmp(&kA, &kB, sizeof(D3DMATRIX)) == 0;
}

// Sheet
//   A 4 x 4 texture of one colour.
NiRefPtr<NiSourceTexture> Sheet(std::uint8_t ucRed) {
    // One mip level of 4 x 4 pixels at four bytes each, which the loop below fills as 16 pixels.
    NiPixelDataPtr spPixels = new NiPixelData(4, 4, NiPixelFormat::BGRA32, 1);
    std::uint8_t* pucPixels = spPixels->GetPixels();
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        // BGRA32 stores blue first, so the red argument lands in the third byte and the opaque
        // alpha in the fourth.
        pucPixels[4 * ui + 0] = 40;
        pucPixels[4 * ui + 1] = 80;
        pucPixels[4 * ui + 2] = ucRed;
        pucPixels[4 * ui + 3] = 255;
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

IDirect3DBaseTexture9* DeviceTexture(NiTexture* pkTexture) {
    // The cast relies on the renderer being the Direct3D 9 one. The result is null while the
    // texture has no renderer data, so the tests ask for it only after a draw.
    auto* pkData = static_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    return pkData ? pkData->GetD3DTexture() : nullptr;
}

// Square
//   A 32 x 32 square of two triangles with one coordinate set.
NiRefPtr<NiTriShape> Square() {
    // The arrays come from new[] and are not freed here, because the NiTriShapeData takes
    // ownership of them.
    auto* pkVertex = new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(32, 0, 0), NiPoint3(32, 32, 0),
                                     NiPoint3(0, 32, 0)};
    auto* pkTexture =
        new NiPoint2[4]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1)};
    // Both triangles share the diagonal from corner 0 to corner 2 and run the same way round, so
    // culling treats them alike.
    auto* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, pkTexture, 1, 0, 2, pusTriangles));
}

// The cell of a square: none, or the integer "*icon".
constexpr std::int32_t kNoCell = -1000;

// The fixture holds one shader and one sheet for all the squares of a test. Mesh builds a square
// and attaches the shared shader, Draw renders squares in one frame, and the device control hands
// back a record for each draw with the states SetUp chose to watch.
class DynaminUVTest : public HeadlessRendererTest {
protected:
    void SetUp() override {
        // The order counts: the base fixture comes first, then the renderer, whose device is
        // needed to reach the control.
        HeadlessRendererTest::SetUp();
        MakeRenderer();
        m_pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
        ASSERT_NE(m_pkControl, nullptr);
        // The log and the watches are set before anything is drawn, so that the first record
        // already holds them.
        m_pkControl->SetDrawLogEnabled(true);
        for (D3DTEXTURESTAGESTATETYPE eState : kStageStates) {
            m_pkControl->WatchTextureStageState(0, eState);
        }
        m_pkControl->WatchTexture(0);
        for (D3DRENDERSTATETYPE eState : kRenderStates) {
            m_pkControl->WatchRenderState(eState);
        }
        m_pkControl->WatchTransform(D3DTS_TEXTURE0);
        m_spShader = new DynaminUV;
        m_spSheet = Sheet(200);
    }

    void TearDown() override {
        // The squares refer to the shader and the sheet, so they go first, and all three are let
        // go before the base fixture's TearDown.
        m_kSquares.clear();
        m_spSheet = nullptr;
        m_spShader = nullptr;
        HeadlessRendererTest::TearDown();
    }

    // Mesh
    //   A square textured with the sheet (none without one) and the cell, drawn by the shader.
    NiTriShape* Mesh(std::int32_t iCell, NiTexture* pkSheet) {
        NiRefPtr<NiTriShape> spSquare = Square();
        if (pkSheet != nullptr) {
            auto* pkTexturing = new NiTexturingProperty;
            pkTexturing->SetBaseTexture(pkSheet);
            spSquare->AttachPropertyRef(pkTexturing);
        }
        // kNoCell lies far outside the cells tested, which leaves -1 free to be used as a real
        // cell value.
        if (iCell != kNoCell) {
            EXPECT_TRUE(spSquare->AddExtraData(kIconExtraDataName, new NiIntegerExtraData(iCell)));
        }
        // This follows the attaching of the property: UpdateProperties builds the property state
        // that the shader later reads the sheet from.
        spSquare->Update(0.0f);
        spSquare->UpdateProperties();
        EXPECT_TRUE(NiShaderFactory::AttachShaderToGeometry(spSquare, m_spShader));
        // This reference keeps the returned raw pointer valid until TearDown.
        m_kSquares.push_back(spSquare);
        return spSquare;
    }

    // Draw
    //   One frame drawing the meshes in order; the draw records it added.
    std::vector<d3d9::DrawRecord> Draw(std::initializer_list<NiTriShape*> kMeshes) {
        // Earlier draws are dropped first, so record i belongs to mesh i of this call.
        m_pkControl->ClearDraws();
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        for (NiTriShape* pkMesh : kMeshes) {
            pkMesh->RenderImmediate(m_spRenderer);
        }
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        return m_pkControl->Draws();
    }

    d3d9::DeviceControl* m_pkControl = nullptr;
    DynaminUVPtr m_spShader;
    NiRefPtr<NiSourceTexture> m_spSheet;
    std::vector<NiRefPtr<NiTriShape>> m_kSquares;
};

TEST_F(DynaminUVTest, DrawsOnePassOfOneModulatingStageWithItsRenderStates) {
    EXPECT_STREQ(m_spShader->GetName(), "BRDynamicUV");
    EXPECT_STREQ(m_spShader->GetTypeRecord()->GetName(), "DynaminUV");
    EXPECT_TRUE(NiIsKindOf(NiD3DDefaultShader::GetStaticTypeRecord(),
                           static_cast<NiD3DShader*>(m_spShader)));
    // This has to stay ahead of Mesh and Draw, since the pass exists once the square has been
    // drawn.
    EXPECT_EQ(m_spShader->GetIconPass(), nullptr) << "the pass comes with Initialize";

    const std::vector<d3d9::DrawRecord> kDraws = Draw({Mesh(9, m_spSheet)});
    ASSERT_EQ(kDraws.size(), 1u) << "one pass";
    EXPECT_EQ(m_spShader->GetPassCount(), 1u);
    ASSERT_NE(m_spShader->GetIconPass(), nullptr);
    EXPECT_EQ(m_spShader->GetIconPass()->GetStageCount(), 1u);
    const d3d9::DrawRecord& kDraw = kDraws[0];

    // With GREATEREQUAL and a reference of 16, a pixel of alpha 15 is dropped and one of 16 is
    // kept, then blended by its source alpha.
    const struct {
        D3DRENDERSTATETYPE m_eState;
        DWORD m_uiValue;
    } kStates[] = {
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_ZENABLE, 1},
        {D3DRS_ZWRITEENABLE, 1},
        {D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_FOGENABLE, 1},
        {D3DRS_LIGHTING, 1},
        {D3DRS_ALPHATESTENABLE, 1},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHAREF, 16},
    };
    for (const auto& kState : kStates) {
        EXPECT_EQ(kDraw.RenderState(kState.m_eState), kState.m_uiValue)
            << "render state " << kState.m_eState;
    }
    // COUNT2 makes the stage use two transformed coordinates, which suits a matrix with its
    // offsets in the third row.
    const struct {
        D3DTEXTURESTAGESTATETYPE m_eState;
        DWORD m_uiValue;
    } kStageValues[] = {
        {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2},
        {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    };
    for (const auto& kValue : kStageValues) {
        EXPECT_EQ(kDraw.TextureStageState(0, kValue.m_eState), kValue.m_uiValue)
            << "stage state " << kValue.m_eState;
    }
    // Without this check two null pointers would compare equal below and pass.
    ASSERT_NE(DeviceTexture(m_spSheet), nullptr);
    EXPECT_EQ(kDraw.Texture(0), DeviceTexture(m_spSheet)) << "the geometry's own sheet";
}

TEST_F(DynaminUVTest, EachCellOffsetsTheSheetByWholeCellsOneSharedInstanceInOneFrame) {
    // The offsets follow C++ integer division: u is (cell % 8) / 8 and v is (cell / 8) / 8 with
    // the inner quotient cut toward zero. Cell 63 gives 7 and 7, so 0.875 twice; -1 gives -1 and
    // 0, so -0.125 and 0; 64 gives 0 and 8, so a v of 1.0. Nothing is clamped or wrapped.
    const struct {
        std::int32_t m_iCell;
        float m_fU;
        float m_fV;
    } kCells[] = {
        {0, 0.0f, 0.0f},   {9, 0.125f, 0.125f}, {63, 0.875f, 0.875f}, {7, 0.875f, 0.0f},
        {8, 0.0f, 0.125f}, {-1, -0.125f, 0.0f}, {64, 0.0f, 1.0f},
    };
    // The frame is written out here because Draw takes an initializer list, which cannot be made
    // from a vector.
    std::vector<NiTriShape*> kMeshes;
    for (const auto& kCell : kCells) {
        kMeshes.push_back(Mesh(kCell.m_iCell, m_spSheet));
    }
    m_pkControl->ClearDraws();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    for (NiTriShape* pkMesh : kMeshes) {
        pkMesh->RenderImmediate(m_spRenderer);
    }
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    const std::vector<d3d9::DrawRecord>& kDraws = m_pkControl->Draws();
    ASSERT_EQ(kDraws.size(), std::size(kCells));
    for (std::size_t i = 0; i < std::size(kCells); i++) {
        SCOPED_TRACE(kCells[i].m_iCell);
        ASSERT_TRUE(kDraws[i].Transform(D3DTS_TEXTURE0).has_value());
        EXPECT_TRUE(SameMatrix(*kDraws[i].Transform(D3DTS_TEXTURE0),
                               CellMatrix(kCells[i].m_fU, kCells[i].m_fV)));
    }
}

TEST_F(DynaminUVTest, AGeometryWithoutACellShowsTheWholeSheetAfterOneWithACell) {
    NiRefPtr<NiSourceTexture> spOther = Sheet(20);
    NiTriShape* pkCell = Mesh(9, m_spSheet);
    NiTriShape* pkPlain = Mesh(kNoCell, spOther);
    NiTriShape* pkWrongKind = Mesh(kNoCell, m_spSheet);
    // The name matches but the type is a string, so the shader has to check the type and treat the
    // square as having no cell.
    pkWrongKind->AddExtraData(kIconExtraDataName, new NiStringExtraData("9"));
    const std::vector<d3d9::DrawRecord> kDraws = Draw({pkCell, pkPlain, pkWrongKind});
    ASSERT_EQ(kDraws.size(), 3u);
    // Record 0 has the matrix of cell 9; the two after it must be back at the identity, or the
    // shared shader would carry one square's cell into the next.
    for (std::size_t i = 1; i < 3; i++) {
        ASSERT_TRUE(kDraws[i].Transform(D3DTS_TEXTURE0).has_value());
        EXPECT_TRUE(SameMatrix(*kDraws[i].Transform(D3DTS_TEXTURE0), Identity())) << i;
    }
    EXPECT_EQ(kDraws[0].Texture(0), DeviceTexture(m_spSheet));
    EXPECT_EQ(kDraws[1].Texture(0), DeviceTexture(spOther)) << "each geometry its own sheet";

    // The answers of the step itself, and no texture without a texturing property.
    NiTriShape* pkBare = Mesh(3, nullptr);
    // The step returns 1 when it found a cell and 0 when it did not, whether or not there is a
    // texture: the bare square has cell 3 and no sheet, and still gives 1.
    EXPECT_EQ(m_spShader->SetupIconTransform(pkCell, pkCell->GetPropertyState()), 1u);
    EXPECT_EQ(m_spShader->SetupIconTransform(pkPlain, pkPlain->GetPropertyState()), 0u);
    EXPECT_EQ(m_spShader->SetupIconTransform(pkBare, pkBare->GetPropertyState()), 1u);
    // This reads what the call for the bare square left on the stage, so no other call may come
    // between them. The sheet of the earlier squares must be gone.
    EXPECT_EQ(m_spShader->GetIconPass()->GetStage(0)->GetTexture(), nullptr);
    EXPECT_EQ(m_spShader->SetupIconTransform(nullptr, nullptr), 0u);
}

} // namespace
