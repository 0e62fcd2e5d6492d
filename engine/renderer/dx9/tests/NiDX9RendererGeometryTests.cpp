/*
 * Packs small hand-built meshes with NiDX9Renderer::PackGeometryBuffer and checks two things: the
 * description left in the NiDX9GeometryBufferData, and how often vertex and index buffers were
 * locked to write it. The fixture makes a renderer on the logging d3d9 layer and clears the log,
 * so a lock count starts from zero in a test. BufferDataOf must come before the packing, since
 * adding the data to a group is what gives it its buffer data. The lock counts then show which
 * changes, frames and consistency settings lead to a new write.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"

namespace {

// The address of a static int serves as a window handle: it is non-null and the same on each call,
// so both window arguments of Create agree.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// A square of four vertices with normals and one texture set, as two triangles.
NiRefPtr<NiTriShapeData> Square() {
    // The arrays come from new[] and are not deleted here, because the data object takes them.
    // Both triangles, (0, 1, 2) and (0, 2, 3), share the diagonal from vertex 0 to vertex 2.
    NiPoint3* pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    NiPoint3* pkNormal =
        new NiPoint3[4]{NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)};
    NiPoint2* pkTexture =
        new NiPoint2[4]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1)};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkTexture, 1, 0, 2, pusTriangles);
}

// Shares one renderer and its group manager with the tests. Tests read lock counts as differences
// or from the cleared log, so the order of calls inside a test matters.
class NiDX9RendererGeometryTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow());
        ASSERT_TRUE(m_spRenderer);
        m_pkGroups = m_spRenderer->GetPackingGroupManager();
        // Cleared last, so that buffer locks made while the renderer starts are not counted as
        // packing.
        d3d9::Calls().Clear();
    }

    void TearDown() override {
        // Injected failures end before the renderer is released, so they cannot reach its release
        // calls or the next test.
        d3d9::Calls().StopAllFailures();
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // BufferDataOf
    //   The data's buffer data in the renderer's static (unshared) group.
    NiDX9GeometryBufferData* BufferDataOf(NiGeometryData* pkData) {
        NiDX9GeometryGroup* pkGroup = m_pkGroups->CreateGroup(NiDX9GeometryGroupManager::UNSHARED);
        // EXPECT and not ASSERT, because the fatal macros need a function that returns void. After
        // a failure here the returned pointer may be null.
        EXPECT_TRUE(m_pkGroups->AddObjectToGroup(pkData, pkGroup));
        return static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData());
    }

    // Counts run from the last Clear of the log, not from the last packing.
    static std::size_t VertexLocks() { return d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"); }
    static std::size_t IndexLocks() { return d3d9::Calls().Count("IDirect3DIndexBuffer9::Lock"); }

    NiDX9RendererPtr m_spRenderer;
    NiDX9GeometryGroupManager* m_pkGroups = nullptr;
};

TEST_F(NiDX9RendererGeometryTest, StaticDataIsPackedOnceWithItsDrawDescription) {
    NiRefPtr<NiTriShapeData> spData = Square();
    spData->SetConsistency(NiGeometryData::STATIC);
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(spData);
    ASSERT_NE(pkBuffData, nullptr);

    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, nullptr, nullptr, false));
    EXPECT_TRUE(pkBuffData->IsComplete());
    // Bit 24 goes with the square's one texture set. The strips below have no texture set, and
    // their flags are HAS_COLORS alone.
    EXPECT_EQ(pkBuffData->GetFlags(), (1u << 24) | NiDX9GeometryBufferData::HAS_NORMALS);
    EXPECT_EQ(pkBuffData->GetVertCount(), 4u);
    EXPECT_EQ(pkBuffData->GetTotalVertCount(), 4u);
    EXPECT_EQ(pkBuffData->GetType(), D3DPT_TRIANGLELIST);
    EXPECT_EQ(pkBuffData->GetTriCount(), 2u);
    EXPECT_EQ(pkBuffData->GetNumArrays(), 1u);
    // Two separate triangles of three indices each.
    EXPECT_EQ(pkBuffData->GetIndexCount(), 6u);
    EXPECT_NE(pkBuffData->GetIB(), nullptr);
    // No shader declaration is passed, so the vertex format follows from the arrays the data has:
    // positions, normals and one texture set.
    EXPECT_EQ(pkBuffData->GetFVF(),
              static_cast<std::uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    EXPECT_EQ(spData->GetDirtyFlags(), 0u);
    EXPECT_EQ(VertexLocks(), 1u);
    EXPECT_EQ(IndexLocks(), 1u);

    // Changed or not, static data is left as packed; forcing packs it again.
    spData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, nullptr, nullptr, false));
    EXPECT_EQ(VertexLocks(), 1u);
    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, nullptr, nullptr, true));
    EXPECT_EQ(VertexLocks(), 2u);
    // Only the vertices were marked, yet forcing writes the indices too.
    EXPECT_EQ(IndexLocks(), 2u);
}

TEST_F(NiDX9RendererGeometryTest, ChangesRepackOnlyWhatTheyTouch) {
    NiRefPtr<NiTriShapeData> spData = Square();
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(spData);
    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, nullptr, nullptr, false));
    // The first packing fills both buffers, so the baseline is read after it.
    const std::size_t uiVertexLocks = VertexLocks();
    const std::size_t uiIndexLocks = IndexLocks();

    // Nothing changed: nothing is written.
    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, nullptr, nullptr, false));
    EXPECT_EQ(VertexLocks(), uiVertexLocks);
    EXPECT_EQ(IndexLocks(), uiIndexLocks);

    // New index values alone leave the vertices; a new triangle count repacks both.
    struct Case {
        std::uint16_t usChange;
        std::size_t uiVertexLocks;
        std::size_t uiIndexLocks;
    };
    const Case akCases[] = {
        {NiGeometryData::TRIANGLE_INDEX_MASK, 0, 1},
        {NiGeometryData::TRIANGLE_COUNT_MASK, 1, 1},
        {NiGeometryData::VERTEX_MASK, 1, 0},
        {NiGeometryData::COLOR_MASK, 1, 0},
    };
    // The cases run one after another on the same data and buffers, so each relies on the one
    // before having left no dirty flags.
    for (const Case& kCase : akCases) {
        const std::size_t uiV = VertexLocks();
        const std::size_t uiI = IndexLocks();
        spData->MarkAsChanged(kCase.usChange);
        ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, nullptr, nullptr, false));
        EXPECT_EQ(VertexLocks() - uiV, kCase.uiVertexLocks) << kCase.usChange;
        EXPECT_EQ(IndexLocks() - uiI, kCase.uiIndexLocks) << kCase.usChange;
        // A flag left over would spoil the next case: with the triangle count still marked,
        // VERTEX_MASK would lock the index buffer once instead of not at all.
        EXPECT_EQ(spData->GetDirtyFlags(), 0u);
    }

    // Volatile data is packed whole at every draw.
    spData->SetConsistency(NiGeometryData::VOLATILE);
    // Nothing is marked as changed in this loop; the consistency alone causes the lock.
    for (int i = 0; i < 3; i++) {
        const std::size_t uiV = VertexLocks();
        ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, nullptr, nullptr, false));
        EXPECT_EQ(VertexLocks() - uiV, 1u);
    }
}

TEST_F(NiDX9RendererGeometryTest, SkinnedDataIsRepackedOnceAFrame) {
    NiRefPtr<NiTriShapeData> spData = Square();
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spBone = new NiNode;
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(1);
    auto spVertWeights = std::make_unique<NiSkinData::BoneVertData[]>(4);
    // One bone moves the whole square, so its weight of 1 is each vertex's full weight.
    for (std::uint16_t ui = 0; ui < 4; ui++) {
        spVertWeights[ui].m_usVert = ui;
        spVertWeights[ui].m_fWeight = 1.0f;
    }
    spBoneData[0].m_pkBoneVertData = std::move(spVertWeights);
    spBoneData[0].m_usVerts = 4;
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(1, std::move(spBoneData), NiTransform());
    // The array holds plain pointers. spBone keeps the node alive, and being declared before
    // spSkin it is also destroyed after it.
    auto spBones = std::make_unique<NiAVObject*[]>(1);
    spBones[0] = spBone;
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, spRoot, std::move(spBones));

    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(spData);
    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, spSkin, nullptr, false));
    const std::size_t uiLocks = VertexLocks();
    // Same frame as the packing before, so the skinned vertices already written still serve.
    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, spSkin, nullptr, false));
    EXPECT_EQ(VertexLocks(), uiLocks);
    // Moving the manager's frame number on is what makes the skinned vertices stale; neither the
    // data nor the bone has changed.
    m_spRenderer->GetVBManager()->AdvanceFrame();
    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spData, spSkin, nullptr, false));
    EXPECT_EQ(VertexLocks(), uiLocks + 1);
    // Packing stamps the skin instance with the frame it was done for, and a later call in that
    // frame can compare against it.
    EXPECT_EQ(spSkin->GetFrameID(),
              static_cast<std::int32_t>(m_spRenderer->GetVBManager()->GetFrameID()));
}

TEST_F(NiDX9RendererGeometryTest, StripsAndDeclarationsShapeTheBuffers) {
    // One strip of four indices gives 4 - 2 = 2 triangles, (0, 1, 3) and (1, 3, 2). The vertices
    // run around the square, so the order 0, 1, 2, 3 would give overlapping triangles and leave a
    // gap.
    std::uint16_t* pusLengths = new std::uint16_t[1]{4};
    std::uint16_t* pusStrips = new std::uint16_t[4]{0, 1, 3, 2};
    NiPoint3* pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    // Only the presence of colours matters here; their values are not checked.
    NiColorRGBA* pkColor = new NiColorRGBA[4];
    NiRefPtr<NiTriStripsData> spStrips = new NiTriStripsData(4, pkVertex, nullptr, pkColor, nullptr,
                                                             0, 0, 2, 1, pusLengths, pusStrips);
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(spStrips);

    // Positions in stream 0, colours in stream 1.
    NiRefPtr<NiD3DShaderDeclaration> spDecl = NiD3DShaderDeclaration::Create(m_spRenderer, 2, 2);
    ASSERT_TRUE(spDecl);
    ASSERT_TRUE(spDecl->SetEntryForParameter(0, 0, 0, D3DDECLTYPE_FLOAT3, 0));
    ASSERT_TRUE(spDecl->SetEntryForParameter(0, 0, 4, D3DDECLTYPE_D3DCOLOR, 1));

    ASSERT_TRUE(m_spRenderer->PackGeometryBuffer(pkBuffData, spStrips, nullptr, spDecl, false));
    EXPECT_EQ(pkBuffData->GetType(), D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(pkBuffData->GetTriCount(), 2u);
    EXPECT_EQ(pkBuffData->GetNumArrays(), 1u);
    ASSERT_NE(pkBuffData->GetArrayLengths(), nullptr);
    EXPECT_EQ(pkBuffData->GetArrayLengths()[0], 4u);
    EXPECT_EQ(pkBuffData->GetIndexCount(), 4u);
    EXPECT_EQ(pkBuffData->GetFlags(), NiDX9GeometryBufferData::HAS_COLORS);
    ASSERT_EQ(pkBuffData->GetStreamCount(), 2u);
    // Three floats take 12 bytes and a packed colour 4. Sharing one stream they would have a
    // stride of 16, so the two values show that the declaration split them.
    EXPECT_EQ(pkBuffData->GetStride(0), 12u);
    EXPECT_EQ(pkBuffData->GetStride(1), 4u);
    EXPECT_TRUE(pkBuffData->IsComplete());
    EXPECT_NE(pkBuffData->GetVertexDeclaration(), nullptr);

    // A failed lock fails the packing.
    spStrips->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    // The vertices were marked just before, because unchanged data would be accepted without
    // reaching the failing lock.
    d3d9::Calls().FailAlways("IDirect3DVertexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_FALSE(m_spRenderer->PackGeometryBuffer(pkBuffData, spStrips, nullptr, spDecl, false));
    d3d9::Calls().StopAllFailures();
    // The injected failure is off by now, so these two results come from the null arguments
    // themselves.
    EXPECT_FALSE(m_spRenderer->PackGeometryBuffer(nullptr, spStrips, nullptr, spDecl, false));
    EXPECT_FALSE(m_spRenderer->PackGeometryBuffer(pkBuffData, nullptr, nullptr, spDecl, false));
}

} // namespace
