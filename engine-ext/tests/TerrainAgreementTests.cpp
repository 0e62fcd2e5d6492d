// Every triangle of a generated terrain: the shapes, the height query and the decal patch
// describe the same surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "engine-ext/tests/TerrainTestFixture.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"

namespace {

using namespace terrain_test;
using Triangle = std::array<std::array<float, 3>, 3>;

// Orders the corners by x, then y, then z, so two triangles with the same corners compare equal
// whatever corner they start from and whichever way they wind. The floats are compared exactly,
// with no tolerance.
Triangle Sorted(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kC) {
    Triangle k = {{{kA.x, kA.y, kA.z}, {kB.x, kB.y, kB.z}, {kC.x, kC.y, kC.z}}};
    std::sort(k.begin(), k.end());
    return k;
}

class TerrainAgreementTest : public TerrainFixture {};

TEST_F(TerrainAgreementTest, ShapesQueryAndDecalPatchAgreeOnEveryTriangle) {
    Grid kGrid;
    // Nine vertices a side make eight quads, and four quads to a tile give two tiles a side, hence
    // the four tiles expected after loading.
    kGrid.uiW = kGrid.uiH = 9;
    kGrid.uiQw = kGrid.uiQh = 4;
    kGrid.fQuad = 1.5f;
    kGrid.kLayers = {FullLayer(kGrid)};
    WriteBlend("blend0.tga", 8, 0);
    std::vector<float> kHeights(81), kOffsets(81);
    for (std::size_t i = 0; i < 81; i++) {
        // Neighbouring heights differ irregularly, so a quad split along the wrong diagonal would
        // give another surface. For i = 1, 37 % 11 is 4, giving 4 * 0.75 - 2 = 1.
        kHeights[i] = float((i * 37) % 11) * 0.75f - 2.0f;
        kOffsets[i] = float(i % 3) * 0.5f;
    }
    ASSERT_TRUE(m_kFolder.WriteFile("map.HTDG", CountedFloats(81, kOffsets)));
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid, kHeights).c_str()));
    ASSERT_EQ(m_kTerrain.m_uiTileCount, 4u);

    std::set<Triangle> kMesh;
    std::size_t uiChecked = 0;
    for (NiTriShape* pkShape : Shapes()) {
        const auto* pkData = static_cast<NiTriShapeData*>(pkShape->GetModelData());
        const NiPoint3* pkV = pkData->GetVertices();
        const std::uint16_t* pus = pkData->GetTriList();
        for (std::uint16_t t = 0; t < pkData->GetTriangleCount(); t++) {
            const NiPoint3& kA = pkV[pus[3 * t]];
            const NiPoint3& kB = pkV[pus[3 * t + 1]];
            const NiPoint3& kC = pkV[pus[3 * t + 2]];
            // The insertion fails when the same three corners were seen before, in this shape or
            // in another tile's.
            EXPECT_TRUE(kMesh.insert(Sorted(kA, kB, kC)).second) << "drawn twice";
            // The cross product is compared as it stands, with no normalising step here, so the
            // length of the query's normal matters as well as its direction. It is turned to point
            // up first, because its sign depends on the winding.
            NiPoint3 kPlane = NiPoint3::Cross(kB - kA, kC - kA);
            if (kPlane.z < 0.0f) {
                kPlane = -kPlane;
            }
            // Points well inside the triangle, away from its edges.
            const float afWeights[4][3] = {{1.0f / 3, 1.0f / 3, 1.0f / 3},
                                           {0.6f, 0.2f, 0.2f},
                                           {0.2f, 0.6f, 0.2f},
                                           {0.2f, 0.2f, 0.6f}};
            // Each row of weights adds up to 1, so the point lies in the triangle's plane and its
            // z is the height the query must return.
            for (const auto& afW : afWeights) {
                const NiPoint3 kP = kA * afW[0] + kB * afW[1] + kC * afW[2];
                NiPoint3 kGround, kNormal;
                ASSERT_TRUE(m_kTerrain.GetGroundPoint(kP.x, kP.y, kGround, &kNormal));
                EXPECT_NEAR(kGround.z, kP.z, 1e-4f) << kP.x << " " << kP.y;
                EXPECT_NEAR(kNormal.x, kPlane.x, 1e-4f);
                EXPECT_NEAR(kNormal.y, kPlane.y, 1e-4f);
                EXPECT_NEAR(kNormal.z, kPlane.z, 1e-4f);
                uiChecked++;
            }
        }
    }
    EXPECT_EQ(kMesh.size(), 128u); // 8 x 8 quads of two triangles
    EXPECT_EQ(uiChecked, 128u * 4);

    // The decal patch over the whole grid has exactly the shapes' triangles.
    NiRefPtr<NiTriShape> spPatch = new NiTriShape(
        new NiTriShapeDynamicData(3, new NiPoint3[3], nullptr, new NiColorRGBA[3], new NiPoint2[3],
                                  1, 0, 1, new std::uint16_t[3](), 0, 0));
    // Eight quads of 1.5 make the grid 12 units wide, so a patch of 40 by 40 around (6, 6) covers
    // all of it. The shape starts with room for one triangle, and its data is fetched only after
    // the build.
    ASSERT_TRUE(m_kTerrain.BuildDecalMesh(6.0f, 6.0f, 40.0f, 40.0f, spPatch));
    const auto* pkPatch = static_cast<NiTriShapeDynamicData*>(spPatch->GetModelData());
    ASSERT_EQ(pkPatch->GetActiveTriangleCount(), 128u);
    std::set<Triangle> kDecal;
    for (std::uint16_t t = 0; t < pkPatch->GetActiveTriangleCount(); t++) {
        const std::uint16_t* pus = pkPatch->GetTriList() + 3 * t;
        const NiPoint3* pkV = pkPatch->GetVertices();
        kDecal.insert(Sorted(pkV[pus[0]], pkV[pus[1]], pkV[pus[2]]));
    }
    // With 128 active triangles and 128 different ones in the mesh, equal sets also mean that the
    // patch repeats none.
    EXPECT_EQ(kDecal, kMesh);
}

} // namespace
