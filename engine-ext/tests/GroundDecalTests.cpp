// The ground decal: meshes copied from the map geometries under the decal box and the terrain
// patch, meshes reused and hidden, the patch clipped to the grid, and the projected texture
// coordinates.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine-ext/GroundDecal.h"
#include "engine-ext/tests/TerrainTestFixture.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"

namespace {

using namespace terrain_test;

// A flat square of two triangles from (x0, y0) to (x1, y1) at height z, in model space.
NiRefPtr<NiTriShape> MakeSquare(float fX0, float fY0, float fX1, float fY1, float fZ) {
    // The arrays are handed over to the shape's data and not freed here, so they must come from
    // new[].
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(fX0, fY0, fZ), NiPoint3(fX1, fY0, fZ),
                                         NiPoint3(fX0, fY1, fZ), NiPoint3(fX1, fY1, fZ)};
    NiPoint3* pkNormal = new NiPoint3[4];
    for (int i = 0; i < 4; i++) {
        pkNormal[i] = NiPoint3(0.0f, 0.0f, 1.0f);
    }
    // Both triangles share the diagonal from vertex 1 to vertex 2 and run counter-clockwise seen
    // from above, which agrees with the upward normals.
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, pkNormal, nullptr, nullptr, 0, 0, 2, pusList));
}

// Null when the child is no triangle shape or its data is not of the dynamic kind, so a test that
// reads through the result checks it first or relies on the mesh being the decal's own.
NiTriShapeDynamicData* DataOf(NiAVObject* pkChild) {
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkChild);
    return pkShape ? NiDynamicCast<NiTriShapeDynamicData>(pkShape->GetModelData()) : nullptr;
}

// Holds a scene to project onto, a node that receives the decal's meshes and the decal itself; the
// terrain comes from the base fixture.
class GroundDecalTest : public TerrainFixture {
protected:
    void SetUp() override {
        TerrainFixture::SetUp();
        m_spScene = new NiNode;
        m_spOutput = new NiNode;
    }
    // The decal is reset while the scene and the terrain it points to still exist.
    void TearDown() override { m_kDecal.Reset(); }

    // A flat 9 x 9 terrain of one layer at height 0, sample spacing 1.
    void LoadTerrain(std::uint32_t uiSide = 9) {
        Grid kGrid;
        kGrid.uiW = kGrid.uiH = uiSide;
        // Quads lie between samples, so there is one fewer each way: 9 samples make 8 quads.
        kGrid.uiQw = kGrid.uiQh = uiSide - 1;
        kGrid.kLayers = {FullLayer(kGrid)};
        WriteBlend("blend0.tga", 4, 255);
        ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));
    }

    // Adds a square to the scene at a translation and scale.
    NiTriShape* AddSquare(float fX0, float fY0, float fX1, float fY1, const NiPoint3& kMove,
                          float fScale = 1.0f) {
        NiRefPtr<NiTriShape> spSquare = MakeSquare(fX0, fY0, fX1, fY1, 0.5f);
        spSquare->SetTranslate(kMove);
        spSquare->SetScale(fScale);
        m_spScene->AttachChild(spSquare);
        // The plain pointer stays valid after spSquare is gone because the scene holds a reference
        // to the attached child.
        return spSquare;
    }

    // Builds a decal of 4 x 4 over the scene and the terrain.
    void BuildDecal(bool bTerrain = true) {
        // The world transforms must be current before the decal is tested against the scene, so
        // squares have to be added before this call.
        m_spScene->Update(0.0f);
        m_kDecal.m_pkTerrain = bTerrain ? &m_kTerrain : nullptr;
        m_kDecal.m_spScene = static_cast<NiNode*>(m_spScene);
        m_kDecal.m_fWidth = 4.0f;
        m_kDecal.m_fDepth = 4.0f;
        m_kDecal.Build();
    }

    // One flag per child in the order of the output node; true means culled by the application,
    // which is how the decal hides a mesh it does not need.
    std::vector<bool> Hidden() const {
        std::vector<bool> kHidden;
        for (std::uint32_t i = 0; i < m_spOutput->GetChildCount(); i++) {
            kHidden.push_back(m_spOutput->GetAt(i)->GetAppCulled());
        }
        return kHidden;
    }

    NiRefPtr<NiNode> m_spScene;
    NiRefPtr<NiNode> m_spOutput;
    GroundDecal m_kDecal;
};

TEST_F(GroundDecalTest, TwoGeometriesAndTheTerrainThenOneHidesTheSurplus) {
    LoadTerrain();
    AddSquare(2.5f, 3.0f, 3.5f, 5.0f, NiPoint3::ZERO);
    AddSquare(0.5f, 3.0f, 1.5f, 5.0f, NiPoint3(4.0f, 0.0f, 0.0f)); // world x 4.5 to 5.5
    AddSquare(20.0f, 20.0f, 21.0f, 21.0f, NiPoint3::ZERO);         // far away
    BuildDecal();

    // A decal of 4 x 4 at (4, 4) covers 2 to 6 each way, which takes in the first square and the
    // moved second one but not the one at 20.
    ASSERT_TRUE(m_kDecal.TestAt(0.0f, m_spOutput, NiPoint3(4.0f, 4.0f, 0.0f)));
    EXPECT_EQ(m_kDecal.m_uiGeometryCount, 2u);
    ASSERT_EQ(m_spOutput->GetChildCount(), 3u);
    EXPECT_EQ(Hidden(), std::vector<bool>({false, false, false}));
    for (std::uint32_t i = 0; i < 2; i++) {
        NiTriShapeDynamicData* pkData = DataOf(m_spOutput->GetAt(i));
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetActiveTriangleCount(), 2u) << i;
        // The gathered triangles share no vertices, so two triangles need 6. The arrays have room
        // for 12 vertices and 4 triangles, which leaves space for a later position with more
        // geometry.
        EXPECT_EQ(pkData->GetActiveVertexCount(), 6u) << i;
        EXPECT_EQ(pkData->GetVertexCount(), 12u) << "capacity of twice the vertices";
        EXPECT_EQ(pkData->GetTriangleCount(), 4u);
    }
    // The second mesh lies where its geometry lies: model vertices under its world transform.
    EXPECT_EQ(m_spOutput->GetAt(1)->GetTranslate(), NiPoint3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_spOutput->GetAt(2)->GetTranslate(), NiPoint3::ZERO);
    NiTriShapeDynamicData* pkPatch = DataOf(m_spOutput->GetAt(2));
    ASSERT_NE(pkPatch, nullptr);
    // The patch runs one column and row past the decal's edge at 6. That is 6 x 6 = 36 vertices
    // and 5 x 5 quads of two triangles, 50 in all.
    EXPECT_EQ(pkPatch->GetActiveVertexCount(), 36u); // columns and rows 2 to 7
    EXPECT_EQ(pkPatch->GetActiveTriangleCount(), 50u);

    // Over the first geometry only: its mesh, the terrain in the old second mesh, one hidden.
    ASSERT_TRUE(m_kDecal.TestAt(0.0f, m_spOutput, NiPoint3(2.0f, 4.0f, 0.0f)));
    EXPECT_EQ(m_kDecal.m_uiGeometryCount, 1u);
    // The surplus mesh stays attached and is merely culled, so the child count does not shrink.
    ASSERT_EQ(m_spOutput->GetChildCount(), 3u);
    EXPECT_EQ(Hidden(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(DataOf(m_spOutput->GetAt(1))->GetActiveVertexCount(), 36u); // columns 0 to 5
    // This mesh was at (4, 0, 0) for the second square. The patch's vertices are in world space,
    // so a reused mesh has to be moved back to the origin or the patch would be drawn 4 units off.
    EXPECT_EQ(m_spOutput->GetAt(1)->GetTranslate(), NiPoint3::ZERO);

    // Back over both: the hidden mesh is taken again and shown.
    ASSERT_TRUE(m_kDecal.TestAt(0.0f, m_spOutput, NiPoint3(4.0f, 4.0f, 0.0f)));
    EXPECT_EQ(Hidden(), std::vector<bool>({false, false, false}));
}

TEST_F(GroundDecalTest, ThreeGeometriesOnAFreshNodeMakeFourMeshes) {
    LoadTerrain();
    // Three different placements inside the box: none, a move, and a move with a scale. The third
    // covers x 3 to 4 and y 4.5 to 5.5, at height 0.5 * 2 - 0.5 = 0.5.
    NiTriShape* apkSquares[3] = {
        AddSquare(2.5f, 2.5f, 3.0f, 3.0f, NiPoint3::ZERO),
        AddSquare(0.0f, 0.0f, 0.5f, 0.5f, NiPoint3(4.0f, 4.0f, 0.0f)),
        AddSquare(0.0f, 0.0f, 0.5f, 0.5f, NiPoint3(3.0f, 4.5f, -0.5f), 2.0f)};
    BuildDecal();
    ASSERT_TRUE(m_kDecal.TestAt(0.0f, m_spOutput, NiPoint3(4.0f, 4.0f, 0.0f)));
    EXPECT_EQ(m_kDecal.m_uiGeometryCount, 3u);
    ASSERT_EQ(m_spOutput->GetChildCount(), 4u);
    EXPECT_EQ(Hidden(), std::vector<bool>(4, false));
    for (std::uint32_t i = 0; i < 3; i++) {
        NiAVObject* pkMesh = m_spOutput->GetAt(i);
        const NiTriShapeDynamicData* pkData = DataOf(pkMesh);
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetActiveTriangleCount(), 2u) << i;
        // The placement is carried by the mesh's own transform, which must match the source's
        // world transform as the vertices stay in model space.
        EXPECT_EQ(pkMesh->GetTranslate(), apkSquares[i]->GetWorldTranslate()) << i;
        EXPECT_EQ(pkMesh->GetScale(), apkSquares[i]->GetWorldScale()) << i;
        // Model vertices copied as they are, the triangle list counting up.
        EXPECT_EQ(pkData->GetVertices()[0].z, 0.5f);
        // With no shared vertices, the index of each corner is its own position in the list.
        for (std::uint16_t k = 0; k < 6; k++) {
            EXPECT_EQ(pkData->GetTriList()[k], k);
        }
    }
    // The terrain patch always follows the gathered meshes, here as the fourth child.
    EXPECT_EQ(DataOf(m_spOutput->GetAt(3))->GetActiveTriangleCount(), 50u);
}

// Only USE_OBB collidees give triangles: a square tested by its triangles (USE_TRI) under the
// decal adds nothing.
TEST_F(GroundDecalTest, NothingWithoutAnOutputNodeAndNoPatchWithoutATerrain) {
    AddSquare(3.0f, 3.0f, 5.0f, 5.0f, NiPoint3::ZERO);
    // Lies 0.2 above the first square and inside the decal's area, so its position cannot be why
    // it is left out.
    NiTriShape* pkTriangles = AddSquare(3.0f, 3.0f, 5.0f, 5.0f, NiPoint3(0.0f, 0.0f, 0.2f));
    NiCollisionData* pkData = new NiCollisionData(pkTriangles);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetCollisionMode(NiCollisionData::USE_TRI);
    BuildDecal(false);
    // Without an output node there is nowhere to put the meshes and the call fails.
    EXPECT_FALSE(m_kDecal.TestAt(0.0f, nullptr, NiPoint3(4.0f, 4.0f, 0.0f)));
    ASSERT_TRUE(m_kDecal.TestAt(0.0f, m_spOutput, NiPoint3(4.0f, 4.0f, 0.0f)));
    EXPECT_EQ(m_kDecal.m_uiGeometryCount, 1u);
    ASSERT_EQ(m_spOutput->GetChildCount(), 2u);
    EXPECT_EQ(DataOf(m_spOutput->GetAt(0))->GetActiveTriangleCount(), 2u);
    // Without a terrain the patch's mesh is still made, but with no active triangles, so code that
    // counts the children must not take the last one for visible ground.
    EXPECT_EQ(DataOf(m_spOutput->GetAt(1))->GetActiveTriangleCount(), 0u);
}

TEST_F(GroundDecalTest, PatchClippedToTheLastFullCell) {
    LoadTerrain(5); // quads 0 to 3 each way
    struct Case {
        const char* pcName;
        float fX, fY;
        bool bBuilt;
        std::uint16_t usVertices;
        float fMaxX;
    };
    // The terrain spans 0 to 4. At 3.5 the decal covers 1.5 to 5.5, which leaves columns 1 to 4
    // and 4 x 4 = 16 vertices. At -1 it covers -3 to 1, which leaves columns 0 to 2 and 3 x 3 = 9.
    // At 10 and at -3 nothing overlaps.
    const Case kCases[] = {
        {"inside", 2.0f, 2.0f, true, 25, 4.0f},
        {"past the far edges", 3.5f, 3.5f, true, 16, 4.0f},
        {"past the near edges", -1.0f, -1.0f, true, 9, 2.0f},
        {"beyond the far edges", 10.0f, 10.0f, false, 0, 0.0f},
        {"before the near edges", -3.0f, -3.0f, false, 0, 0.0f},
    };
    for (const Case& kCase : kCases) {
        NiRefPtr<NiTriShape> spMesh = MakeSquare(0, 0, 1, 1, 0);
        // Room for 4 vertices and 2 triangles is less than the built cases need, so the call also
        // has to enlarge the mesh.
        spMesh->SetModelData(new NiTriShapeDynamicData(4, new NiPoint3[4], nullptr,
                                                       new NiColorRGBA[4], new NiPoint2[4], 1, 0, 2,
                                                       new std::uint16_t[6](), 0, 0));
        ASSERT_EQ(m_kTerrain.BuildDecalMesh(kCase.fX, kCase.fY, 4.0f, 4.0f, spMesh), kCase.bBuilt)
            << kCase.pcName;
        // Fetched after the call, since the shape may have been given new data by then.
        const NiTriShapeDynamicData* pkData = DataOf(spMesh);
        EXPECT_EQ(pkData->GetActiveVertexCount(), kCase.usVertices) << kCase.pcName;
        // Starts at 0, which is also the expected value when nothing was built and the loop has no
        // vertices to visit.
        float fMaxX = 0.0f;
        for (std::uint16_t k = 0; k < pkData->GetActiveVertexCount(); k++) {
            fMaxX = std::max(fMaxX, pkData->GetVertices()[k].x);
        }
        EXPECT_EQ(fMaxX, kCase.fMaxX) << kCase.pcName;
    }
    NiRefPtr<NiTriShape> spStrips = new NiTriShape;
    EXPECT_FALSE(m_kTerrain.BuildDecalMesh(2.0f, 2.0f, 4.0f, 4.0f, spStrips)) << "no data";
    // A terrain that never loaded a file refuses as well, though the mesh passed to it is usable.
    KtRdTerrain kUnloaded;
    EXPECT_FALSE(kUnloaded.BuildDecalMesh(2.0f, 2.0f, 4.0f, 4.0f, MakeSquare(0, 0, 1, 1, 0)));
}

TEST_F(GroundDecalTest, TextureCoordinatesHalfAtTheCentreAndZeroAndOneAtTheEdges) {
    LoadTerrain();
    AddSquare(4.0f, 4.0f, 6.0f, 6.0f, NiPoint3::ZERO); // its first corner at the centre
    BuildDecal();
    ASSERT_TRUE(m_kDecal.TestAt(0.0f, m_spOutput, NiPoint3(4.0f, 4.0f, 0.0f)));
    ASSERT_EQ(m_spOutput->GetChildCount(), 2u);
    const NiTriShapeDynamicData* pkGathered = DataOf(m_spOutput->GetAt(0));
    const NiTriShapeDynamicData* pkPatch = DataOf(m_spOutput->GetAt(1));
    ASSERT_NE(pkGathered, nullptr);
    ASSERT_NE(pkPatch, nullptr);
    // One formula serves both meshes because the square has no transform, so its model coordinates
    // are also world coordinates.
    for (const NiTriShapeDynamicData* pkData : {pkGathered, pkPatch}) {
        for (std::uint16_t k = 0; k < pkData->GetActiveVertexCount(); k++) {
            const NiPoint3& kP = pkData->GetVertices()[k];
            const NiPoint2& kUV = pkData->GetTextures()[k];
            // Across the width of 4 the coordinate goes from 0 at x = 2 over 0.5 at 4 to 1 at 6.
            // The patch's outermost column at 7 gets 1.25, so values beyond 1 are expected there.
            EXPECT_FLOAT_EQ(kUV.x, (kP.x - 4.0f) / 4.0f + 0.5f);
            EXPECT_FLOAT_EQ(kUV.y, (kP.y - 4.0f) / 4.0f + 0.5f);
            if (kP.x == 4.0f && kP.y == 4.0f) {
                EXPECT_EQ(kUV.x, 0.5f);
                EXPECT_EQ(kUV.y, 0.5f);
            }
            // The corner at (2, 6) belongs to the patch alone, as the square begins at 4. It
            // checks the low edge of one axis and the high edge of the other at once.
            if (pkData == pkPatch && kP.x == 2.0f && kP.y == 6.0f) {
                EXPECT_EQ(kUV.x, 0.0f);
                EXPECT_EQ(kUV.y, 1.0f);
            }
            EXPECT_EQ(pkData->GetColors()[k], NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
}

// The probe's box half-extents (x, y, z), or none without a probe.
std::vector<float> ProbeExtents(const GroundDecal& kDecal) {
    if (!kDecal.m_spProbe) {
        return {};
    }
    // A missing collision object or a volume that is not a box ends in an empty vector, so a
    // comparison with expected extents fails instead of reading through null.
    auto* pkData = NiDynamicCast<NiCollisionData>(kDecal.m_spProbe->GetCollisionObject());
    auto* pkBox = pkData ? dynamic_cast<NiBoxBV*>(pkData->GetModelVolume()) : nullptr;
    if (!pkBox) {
        return {};
    }
    const float* pfExtent = pkBox->GetBox().m_afExtent;
    return {pfExtent[0], pfExtent[1], pfExtent[2]};
}

TEST_F(GroundDecalTest, SetSizeBuildsAgainOnlyABuiltDecalWhoseBoxChanges) {
    m_kDecal.SetSize(6.0f, 8.0f);
    EXPECT_EQ(m_kDecal.m_fWidth, 6.0f);
    EXPECT_EQ(m_kDecal.m_fDepth, 8.0f);
    EXPECT_EQ(m_kDecal.m_spProbe, nullptr) << "an unbuilt decal stays unbuilt";

    m_kDecal.Build();
    // The box takes half the width and half the depth, but the full depth as its half-height: 6 x
    // 8 gives 3, 4 and 8, and 10 x 2 below gives 5, 1 and 2.
    EXPECT_EQ(ProbeExtents(m_kDecal), std::vector<float>({3.0f, 4.0f, 8.0f}));
    const NiNode* pkProbe = m_kDecal.m_spProbe;
    // An unchanged size must not replace the probe, so calling this repeatedly with the same
    // values costs no rebuild.
    m_kDecal.SetSize(6.0f, 8.0f);
    EXPECT_EQ(m_kDecal.m_spProbe, pkProbe) << "the same size keeps the probe";
    m_kDecal.SetSize(10.0f, 2.0f);
    EXPECT_NE(m_kDecal.m_spProbe, pkProbe);
    EXPECT_EQ(ProbeExtents(m_kDecal), std::vector<float>({5.0f, 1.0f, 2.0f}));
}

TEST_F(GroundDecalTest, SetTargetTakesTheGeometryItFollowsOrNone) {
    AddSquare(3.0f, 3.0f, 5.0f, 5.0f, NiPoint3::ZERO);
    m_spScene->Update(0.0f);
    // The size is set before the first target because SetTarget builds the probe from it; Build is
    // not called in this test.
    m_kDecal.SetSize(4.0f, 4.0f);
    struct Case {
        const char* pcName;
        bool bTarget;
        std::uint32_t uiGeometries;
    };
    // The scene is set again after none, to show that dropping the target does not leave the decal
    // unable to gather.
    const Case kCases[] = {{"the scene", true, 1}, {"none", false, 0}, {"again", true, 1}};
    for (const Case& kCase : kCases) {
        m_kDecal.SetTarget(kCase.bTarget ? static_cast<NiNode*>(m_spScene) : nullptr);
        ASSERT_NE(m_kDecal.m_spProbe, nullptr) << kCase.pcName;
        // Both sides are cast to the same base pointer type so that they can be compared, with
        // null standing for no target.
        EXPECT_EQ(static_cast<NiAVObject*>(m_kDecal.m_spScene),
                  kCase.bTarget ? static_cast<NiAVObject*>(m_spScene) : nullptr)
            << kCase.pcName;
        // Succeeds without a target too: having nothing to gather is not a failure, and the count
        // then drops back to 0.
        ASSERT_TRUE(m_kDecal.TestAt(0.0f, m_spOutput, NiPoint3(4.0f, 4.0f, 0.0f)));
        EXPECT_EQ(m_kDecal.m_uiGeometryCount, kCase.uiGeometries) << kCase.pcName;
    }
}

} // namespace
