/*
 * Tests how oriented box trees are built, searched and rebuilt. Trees come from MakeMeshTree or
 * NiOBBTreeRoot::Create over small meshes, or are put together by hand through NiOBBTreeTestAccess
 * when a test needs a certain box or split; helpers then walk the nodes and compare leaves, boxes
 * and stamps. The search tests run Test and Find on two roots and read the reported contacts from
 * the shared ContactLog, which has to be reset between searches whose counts matter. The last
 * tests look at the memory block the nodes lie in and at when a rebuild may use it again. Leaves
 * point into the mesh and world vertex arrays, so those arrays must be complete before a build and
 * outlive the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/collision/NiOBBTree.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/collision/tests/RoutineTestSupport.h"
#include "engine/collision/tests/TriangleTreeTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

class NiOBBTreeTest : public CollisionTest {
protected:
    // ContactLog::Get() hands out one log for the whole program, so contacts heard in an earlier
    // test would otherwise be counted in this one.
    void SetUp() override {
        CollisionTest::SetUp();
        ContactLog::Get().Reset();
    }
};

// A rotation of fAngle about the unit axis kAxis.
NiMatrix3 Rotation(float fAngle, const NiPoint3& kAxis) {
    NiMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, kAxis);
    return kRotate;
}

// An inner node of kRoot with kBox and no children.
std::unique_ptr<NiOBBNode> BoxNode(NiOBBTreeRoot& kRoot, const NiBox& kBox) {
    // The node is tied to kRoot because BoxesOverlap is given nodes alone: the velocity and
    // interval it works with are those set on their roots.
    std::unique_ptr<NiOBBNode> spNode(new NiOBBNode(&kRoot));
    NiOBBTreeTestAccess::SetBox(*spNode, kBox);
    return spNode;
}

// An axis-aligned box.
NiBox AlignedBox(const NiPoint3& kCenter, float fX, float fY, float fZ) {
    // fX, fY and fZ are half lengths: a box of 1, 1, 1 at the origin reaches from -1 to 1 and
    // touches its like centred at x = 2. The axes are left as a default NiBox has them.
    NiBox kBox;
    kBox.m_kCenter = kCenter;
    kBox.m_afExtent[0] = fX;
    kBox.m_afExtent[1] = fY;
    kBox.m_afExtent[2] = fZ;
    return kBox;
}

// TriangleArea
//   Twice the area of kLeaf's model triangle.
float TriangleArea(NiOBBLeaf& kLeaf) {
    // The leaf hands out three pointers to its corners, hence the double dereference. The length
    // comes to exactly 0 for a repeated corner, where one edge is the zero vector.
    NiPoint3** ppkCorner = kLeaf.GetModelTriangle();
    return NiPoint3::Cross(*ppkCorner[1] - *ppkCorner[0], *ppkCorner[2] - *ppkCorner[0]).Length();
}

// Each triangle of kTree in exactly one leaf (-1 entries for none); the count of leaves per
// triangle.
std::vector<int> LeavesPerTriangle(const MeshTree& kTree) {
    std::vector<int> kCount(kTree.m_kMesh.TriangleCount(), 0);
    for (NiOBBLeaf* pkLeaf : TreeLeaves(kTree.m_spRoot->GetTopNode())) {
        const int iTriangle = kTree.TriangleOf(*pkLeaf);
        // The expectation does not stop the loop, so the test below is still needed: -1 cast to an
        // unsigned index would write far outside kCount.
        EXPECT_GE(iTriangle, 0);
        if (iTriangle >= 0) {
            kCount[static_cast<std::size_t>(iTriangle)]++;
        }
    }
    return kCount;
}

// ExpectBoxesHoldTheirTriangles
//   Every node's model box holds the model vertices of every leaf triangle below it.
void ExpectBoxesHoldTheirTriangles(const MeshTree& kTree, float fSlack) {
    for (NiOBBNode* pkNode : TreeNodes(kTree.m_spRoot->GetTopNode())) {
        // The leaves are gathered again for every node, so a triangle is checked against each box
        // from its leaf up to the top. A childless node that is no leaf yields nothing here; its
        // box has to be checked by other means.
        for (NiOBBLeaf* pkLeaf : TreeLeaves(pkNode)) {
            for (int k = 0; k < 3; k++) {
                EXPECT_TRUE(
                    BoxHolds(pkNode->GetModelBox(), *pkLeaf->GetModelTriangle()[k], fSlack));
            }
        }
    }
}

TEST_F(NiOBBTreeTest, OneTriangleIsALeafAndTwoAreANodeWithTwoLeaves) {
    MeshTree kOne = MakeMeshTree(RowMesh(1));
    ASSERT_TRUE(kOne.m_spRoot);
    NiOBBNode* pkTop = kOne.m_spRoot->GetTopNode();
    ASSERT_TRUE(pkTop->IsLeaf());
    EXPECT_FALSE(pkTop->HasChildren());
    // The cast relies on the ASSERT above: a top node is a leaf only when the tree holds a single
    // triangle.
    NiOBBLeaf* pkLeaf = static_cast<NiOBBLeaf*>(pkTop);
    EXPECT_EQ(kOne.TriangleOf(*pkLeaf), 0);
    // Addresses are compared, not values: the leaf refers to the mesh's own vertices and keeps no
    // copy.
    EXPECT_EQ(pkLeaf->GetModelTriangle()[1], &kOne.m_kMesh.m_kVertices[1]);
    // The leaf's box lies along the first edge and across the plane, flat along the normal.
    const NiBox& kBox = pkLeaf->GetModelBox();
    ExpectPointNear(kBox.m_akAxis[0], NiPoint3::UNIT_X, 1e-6f);
    ExpectPointNear(kBox.m_akAxis[1], NiPoint3::UNIT_Y, 1e-6f);
    ExpectPointNear(kBox.m_akAxis[2], NiPoint3::UNIT_Z, 1e-6f);
    // The triangle spans 0 to 1 in x and in y at z = 0, so the centre is halfway, the extents are
    // half the spans, and nothing is left along the normal.
    ExpectPointNear(kBox.m_kCenter, NiPoint3(0.5f, 0.5f, 0.0f), 1e-6f);
    EXPECT_NEAR(kBox.m_afExtent[0], 0.5f, 1e-6f);
    EXPECT_NEAR(kBox.m_afExtent[1], 0.5f, 1e-6f);
    EXPECT_EQ(kBox.m_afExtent[2], 0.0f);
    // Stamp 0 matches the root's first stamp, so the world box must already be usable, and under
    // the identity it equals the model box.
    EXPECT_EQ(pkLeaf->GetWorldBox(), kBox);
    EXPECT_EQ(pkLeaf->GetWorldStamp(), 0u);
    EXPECT_EQ(pkLeaf->GetRoot(), kOne.m_spRoot.get());

    MeshTree kTwo = MakeMeshTree(RowMesh(2));
    ASSERT_TRUE(kTwo.m_spRoot);
    pkTop = kTwo.m_spRoot->GetTopNode();
    ASSERT_FALSE(pkTop->IsLeaf());
    ASSERT_TRUE(pkTop->HasChildren());
    ASSERT_TRUE(pkTop->GetChild(0)->IsLeaf());
    ASSERT_TRUE(pkTop->GetChild(1)->IsLeaf());
    // Which triangle goes to which child is up to the split, so the pair is compared as a set. Two
    // leaves with the same triangle would shrink the set to one entry and fail.
    std::set<int> kTriangles = {kTwo.TriangleOf(*static_cast<NiOBBLeaf*>(pkTop->GetChild(0))),
                                kTwo.TriangleOf(*static_cast<NiOBBLeaf*>(pkTop->GetChild(1)))};
    EXPECT_EQ(kTriangles, (std::set<int>{0, 1}));
    EXPECT_EQ(kTwo.m_spRoot->GetUpdateStamp(), 0u);
    EXPECT_EQ(kTwo.m_spRoot->GetWorldTransform(), NiTransform());
    EXPECT_EQ(kTwo.m_spRoot->GetVelocity(), NiPoint3::ZERO);
    EXPECT_EQ(kTwo.m_spRoot->GetInterval(), 0.0f);
}

TEST_F(NiOBBTreeTest, CreateRefusesWhatItCannotBuild) {
    TriangleMesh kMesh = RowMesh(3);
    std::vector<NiPoint3> kWorld = kMesh.m_kVertices;
    std::vector<std::uint16_t> kBadList = kMesh.m_kList;
    // Entry 7 is the second corner of triangle 2 (3 * 2 + 1), and VertexCount() is the first index
    // past the vertices. A count of 3 reads this entry; a count of 2 stops at entry 5.
    kBadList[7] = kMesh.VertexCount();
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usTriangles;
        const std::uint16_t* m_pusList;
        NiPoint3* m_pkModel;
        NiPoint3* m_pkWorld;
    };
    const Case akCases[] = {
        {"no triangles", 0, kMesh.m_kList.data(), kMesh.m_kVertices.data(), kWorld.data()},
        {"an index past the vertices", 3, kBadList.data(), kMesh.m_kVertices.data(), kWorld.data()},
        {"no list", 3, nullptr, kMesh.m_kVertices.data(), kWorld.data()},
        {"no model vertices", 3, kMesh.m_kList.data(), nullptr, kWorld.data()},
        {"no world vertices", 3, kMesh.m_kList.data(), kMesh.m_kVertices.data(), nullptr},
    };
    for (const Case& kCase : akCases) {
        // A refusal is an empty pointer. Each case spoils a single argument and leaves the others
        // usable, so a failure points to the one check that is missing.
        EXPECT_FALSE(NiOBBTreeRoot::Create(kCase.m_usTriangles, kCase.m_pusList,
                                           kMesh.VertexCount(), kCase.m_pkModel, kCase.m_pkWorld,
                                           1))
            << kCase.m_pcName;
    }
    // The bad index is fine once the list is cut before it.
    EXPECT_TRUE(NiOBBTreeRoot::Create(2, kBadList.data(), kMesh.VertexCount(),
                                      kMesh.m_kVertices.data(), kWorld.data(), 1));
}

TEST_F(NiOBBTreeTest, GeneratedMeshesPutEachTriangleInOneLeafUnderBoxesThatHoldIt) {
    struct Case {
        const char* m_pcName;
        TriangleMesh m_kMesh;
    };
    TriangleMesh kDegenerate = GridMesh(3, 3, 1.0f, false);
    // A triangle with a repeated vertex and one with three points on a line.
    kDegenerate.m_kList.insert(kDegenerate.m_kList.end(), {0, 0, 5, 0, 1, 2});
    std::vector<Case> kCases;
    kCases.push_back({"wavy grid", GridMesh(9, 7, 1.0f, true)});
    kCases.push_back({"flat grid", GridMesh(6, 6, 0.5f, false)});
    kCases.push_back({"row", RowMesh(37)});
    kCases.push_back({"degenerate", kDegenerate});
    for (std::uint32_t uiSeed = 1; uiSeed <= 4; uiSeed++) {
        // The soups grow with the seed, from 60 triangles to 240.
        kCases.push_back({"soup", SoupMesh(uiSeed, 60 * uiSeed, 10.0f, 1.5f)});
    }
    for (Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        MeshTree kTree = MakeMeshTree(kCase.m_kMesh);
        ASSERT_TRUE(kTree.m_spRoot);
        // Exactly one leaf each, the triangles without area included: the build may neither drop
        // them nor leave them unsplit at a threshold of 1.
        EXPECT_EQ(LeavesPerTriangle(kTree), std::vector<int>(kTree.m_kMesh.TriangleCount(), 1));
        ExpectBoxesHoldTheirTriangles(kTree, 1e-4f);
        for (NiOBBNode* pkNode : TreeNodes(kTree.m_spRoot->GetTopNode())) {
            // Inner nodes of threshold 1 always have both children; every box starts valid
            // for the identity.
            EXPECT_EQ(pkNode->IsLeaf(), !pkNode->HasChildren());
            // One child alone is not allowed; a node has both or neither.
            EXPECT_EQ(pkNode->GetChild(0) != nullptr, pkNode->GetChild(1) != nullptr);
            EXPECT_EQ(pkNode->GetWorldStamp(), 0u);
            EXPECT_EQ(pkNode->GetWorldBox(), pkNode->GetModelBox());
            EXPECT_EQ(pkNode->GetRoot(), kTree.m_spRoot.get());
            // Unit axes, except for a leaf of a triangle without area.
            const bool bFlat =
                pkNode->IsLeaf() && TriangleArea(*static_cast<NiOBBLeaf*>(pkNode)) == 0.0f;
            // The flag sits in the loop condition, so a leaf without area skips all three axes. It
            // has no normal to set its box by, and its axes need not have unit length.
            for (int k = 0; k < 3 && !bFlat; k++) {
                EXPECT_NEAR(pkNode->GetModelBox().m_akAxis[k].Length(), 1.0f, 1e-4f);
            }
        }
    }
}

// A centroid beyond the plane goes left, filling pusOut from iFirst upward; one on the near side
// goes right, filling from iLast downward, hence the reversed order. One on the plane goes by its
// position in the range. In the mixed case the middle is position 2: triangles 0 and 2 go left
// with 1, then 3 is put at position 4 and 4 at position 3, giving 0, 1, 2, 4, 3 with the left part
// ending at 2.
TEST_F(NiOBBTreeTest, SplitTakesTheFirstAxisThatLeavesTwoParts) {
    struct Case {
        const char* m_pcName;
        std::vector<NiPoint3> m_kCentroids;
        std::vector<std::uint16_t> m_kIndex;
        std::int32_t m_iFirst;
        std::int32_t m_iLast;
        std::vector<std::uint16_t> m_kOut;
        std::int32_t m_iLeftEnd;
        std::int32_t m_iRightStart;
    };
    const Case akCases[] = {
        {"far side left in order, near side right reversed",
         {{1, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {-2, 0, 0}},
         {0, 1, 2, 3},
         0,
         3,
         {0, 2, 3, 1},
         1,
         2},
        {"all on one side of every axis: halved in order",
         {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}},
         {3, 1, 4, 0, 2},
         0,
         4,
         {3, 1, 4, 0, 2},
         2,
         3},
        {"all on the plane: left up to the middle, right after",
         {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 4}, {0, 5, 5}},
         {4, 3, 2, 1, 0},
         0,
         4,
         {4, 3, 2, 0, 1},
         2,
         3},
        {"on the plane mixed with both sides",
         {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 0, 0}},
         {0, 1, 2, 3, 4},
         0,
         4,
         {0, 1, 2, 4, 3},
         2,
         3},
        {"first axis one-sided, second splits",
         {{1, 1, 0}, {1, -1, 0}, {1, 2, 0}},
         {0, 1, 2},
         0,
         2,
         {0, 2, 1},
         1,
         2},
        {"a range inside the arrays",
         {{9, 9, 9}, {9, 9, 9}, {-1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {9, 9, 9}},
         {0, 1, 2, 3, 4, 5},
         2,
         4,
         {7, 7, 3, 4, 2, 7},
         3,
         4},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // The filler 7 is no triangle of any case, so entries outside the range must still read 7
        // afterwards. The last case shows this at positions 0, 1 and 5.
        std::vector<std::uint16_t> kOut(kCase.m_kIndex.size(), 7);
        // No split can give -9, so a result that is never written shows up as a mismatch.
        std::int32_t iLeftEnd = -9;
        std::int32_t iRightStart = -9;
        // A default box puts its centre at the origin with its axes along x, y and z, so the signs
        // of the coordinates in the table are the sides of the planes. The first and last
        // positions are both inclusive.
        NiOBBNode::SplitTriangles(NiBox(), kCase.m_kCentroids.data(), kCase.m_iFirst, kCase.m_iLast,
                                  kCase.m_kIndex.data(), kOut.data(), iLeftEnd, iRightStart);
        EXPECT_EQ(kOut, kCase.m_kOut);
        EXPECT_EQ(iLeftEnd, kCase.m_iLeftEnd);
        EXPECT_EQ(iRightStart, kCase.m_iRightStart);
    }
}

TEST_F(NiOBBTreeTest, ThresholdsAboveOneLeaveChildlessNodesThatAnswerForTheirBoxes) {
    const TriangleMesh kGrid = GridMesh(4, 4, 1.0f, true);
    // The values go from just above a single triangle, over both sides of the grid's 32, to far
    // beyond it.
    for (std::int32_t iThreshold : {2, 3, 5, 8, 31, 32, 100}) {
        SCOPED_TRACE(iThreshold);
        MeshTree kTree = MakeMeshTree(kGrid, iThreshold);
        ASSERT_TRUE(kTree.m_spRoot);
        NiOBBNode* pkTop = kTree.m_spRoot->GetTopNode();
        ExpectBoxesHoldTheirTriangles(kTree, 1e-4f);
        // A range is split only while it holds more than the threshold: the whole grid of
        // 32 is one childless node from a threshold of 32 on.
        EXPECT_EQ(pkTop->HasChildren(), iThreshold < 32);
        std::vector<int> kInLeaf = LeavesPerTriangle(kTree);
        std::vector<NiOBBNode*> kChildless;
        for (NiOBBNode* pkNode : TreeNodes(pkTop)) {
            // These nodes stand for a range that was small enough to leave alone. They are not
            // leaves, so they have no triangle to hand out.
            if (!pkNode->IsLeaf() && !pkNode->HasChildren()) {
                kChildless.push_back(pkNode);
            }
        }
        EXPECT_FALSE(kChildless.empty());
        for (std::uint32_t ui = 0; ui < kGrid.TriangleCount(); ui++) {
            // A triangle that a split left by itself still gets a leaf, so the count is 0 or 1
            // above a threshold of 1, never more.
            EXPECT_LE(kInLeaf[ui], 1);
            if (kInLeaf[ui] == 0) {
                // A triangle without a leaf lies in a childless node's box.
                bool bHeld = false;
                for (NiOBBNode* pkNode : kChildless) {
                    // The three corners have to lie in the same box; being spread over several
                    // childless boxes does not count.
                    bHeld = bHeld || (BoxHolds(pkNode->GetModelBox(), kGrid.Corner(ui, 0), 1e-4f) &&
                                      BoxHolds(pkNode->GetModelBox(), kGrid.Corner(ui, 1), 1e-4f) &&
                                      BoxHolds(pkNode->GetModelBox(), kGrid.Corner(ui, 2), 1e-4f));
                }
                EXPECT_TRUE(bHeld) << ui;
            }
        }
    }

    // A childless top node answers Test as soon as its box overlaps, on either side, and
    // Find reports box contacts there.
    MeshTree kWhole = MakeMeshTree(kGrid, 100);
    // The same grid split down to single triangles. Shifted by half a cell more than one cell in x
    // and y, it still overlaps the whole grid's box.
    MeshTree kSplit = MakeMeshTree(GridMesh(4, 4, 1.0f, true), 1);
    kSplit.Place(NiTransform(NiMatrix3::IDENTITY, NiPoint3(1.5f, 1.5f, 0.0f), 1.0f));
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    Listen(spA);
    // Neither a depth limit nor its absence may change the answer, because the childless top has
    // nothing below it to go down into.
    for (std::int32_t iDepth : {-1, 1, 5}) {
        EXPECT_TRUE(kWhole.m_spRoot->Test(kSplit.m_spRoot.get(), nullptr, nullptr, iDepth, iDepth));
        EXPECT_TRUE(kSplit.m_spRoot->Test(kWhole.m_spRoot.get(), nullptr, nullptr, iDepth, iDepth));
    }
    bool bContact = false;
    EXPECT_EQ(
        kWhole.m_spRoot->Find(kSplit.m_spRoot.get(), spA, spB, nullptr, nullptr, -1, -1, bContact),
        0);
    EXPECT_TRUE(bContact);
    // Called on the childless tree, the search reports one box contact and is done, even though
    // the other tree could be followed further down.
    ASSERT_EQ(ContactLog::Get().m_kHeard.size(), 1u);
    // A contact between boxes carries no triangles, so a listener has to expect null here.
    EXPECT_EQ(ContactLog::Get().m_kHeard[0].m_ppkTriangleA, nullptr);
    EXPECT_EQ(ContactLog::Get().m_kHeard[0].m_ppkTriangleB, nullptr);
    ContactLog::Get().Reset();
    bContact = false;
    EXPECT_EQ(
        kSplit.m_spRoot->Find(kWhole.m_spRoot.get(), spA, spB, nullptr, nullptr, -1, -1, bContact),
        0);
    EXPECT_TRUE(bContact);
    // Called on the split tree, the same pair gives several contacts: its parts are met one by one
    // against the single box, and still without triangles.
    EXPECT_GT(ContactLog::Get().m_kHeard.size(), 1u);
    for (const HeardContact& kHeard : ContactLog::Get().m_kHeard) {
        EXPECT_EQ(kHeard.m_ppkTriangleA, nullptr);
        EXPECT_EQ(kHeard.m_ppkTriangleB, nullptr);
    }
}

TEST_F(NiOBBTreeTest, WorldBoxesFollowTheStampOnce) {
    MeshTree kA = MakeMeshTree(GridMesh(4, 3, 1.0f, true));
    MeshTree kB = MakeMeshTree(GridMesh(3, 3, 1.0f, true));
    NiOBBTreeRoot& kRoot = *kA.m_spRoot;

    // One step per changed transform, whichever part changes; none for the same one.
    const NiTransform kMoved(Rotation(0.3f, NiPoint3::UNIT_Z), NiPoint3(0.5f, 0.25f, 0.0f), 1.0f);
    // Each transform differs from the one before in one part: scale, then rotation, then the z of
    // the translation. A comparison that left one of them out would miss a step of the stamp.
    NiTransform kScaled = kMoved;
    kScaled.m_fScale = 1.5f;
    NiTransform kTurned = kScaled;
    kTurned.m_kRotate = Rotation(0.4f, NiPoint3::UNIT_Z);
    NiTransform kShifted = kTurned;
    kShifted.m_kTranslate.z = 0.125f;
    const struct {
        const NiTransform* m_pkTransform;
        std::uint32_t m_uiStamp;
    } akSteps[] = {{&kMoved, 1},   {&kMoved, 1},   {&kScaled, 2}, {&kTurned, 3},
                   {&kShifted, 4}, {&kShifted, 4}, {&kMoved, 5}};
    // The stamp counts changes and does not recognise earlier transforms: going back to kMoved
    // after kShifted is a change like any other and gives 5, not 1.
    for (const auto& kStep : akSteps) {
        kRoot.SetWorldTransform(*kStep.m_pkTransform);
        EXPECT_EQ(kRoot.GetUpdateStamp(), kStep.m_uiStamp);
        EXPECT_EQ(kRoot.GetWorldTransform(), *kStep.m_pkTransform);
    }

    // A search brings every box it visits to the geometry's transform once.
    NiRefPtr<NiNode> spGeometry = new NiNode;
    // The root is already at kMoved with stamp 5, so the geometry and the root agree and the
    // nodes, still at stamp 0, are the ones out of date.
    spGeometry->SetWorldTransform(kMoved);
    kA.Place(kMoved);
    EXPECT_TRUE(kRoot.Test(kB.m_spRoot.get(), spGeometry, nullptr, -1, -1));
    std::vector<NiBox> kBoxes;
    std::uint32_t uiVisited = 0;
    for (NiOBBNode* pkNode : TreeNodes(kRoot.GetTopNode())) {
        if (pkNode->GetWorldStamp() == kRoot.GetUpdateStamp()) {
            uiVisited++;
            NiBox kExpected;
            kExpected.Transform(pkNode->GetModelBox(), kMoved);
            // Exact equality holds because a world box is made from the model box in one step; it
            // is not carried on from the last world box, which would gather rounding.
            EXPECT_EQ(pkNode->GetWorldBox(), kExpected);
        } else {
            // A node the search never reached keeps stamp 0 and its box from the build, so it is
            // brought up to date only when some later search visits it.
            EXPECT_EQ(pkNode->GetWorldStamp(), 0u);
        }
        kBoxes.push_back(pkNode->GetWorldBox());
    }
    EXPECT_GT(uiVisited, 0u);

    // An unchanged stamp keeps the cached boxes even though the geometry has moved since.
    spGeometry->SetWorldTransform(kTurned);
    // Unlike Pick, Test does not carry the geometry's transform over to the root. Whoever moves
    // the geometry must call SetWorldTransform on the root before the search, or the old boxes
    // answer.
    EXPECT_TRUE(kRoot.Test(kB.m_spRoot.get(), spGeometry, nullptr, -1, -1));
    std::size_t uiIndex = 0;
    for (NiOBBNode* pkNode : TreeNodes(kRoot.GetTopNode())) {
        EXPECT_EQ(pkNode->GetWorldBox(), kBoxes[uiIndex++]);
    }
    // The next changed transform brings them along again.
    kRoot.SetWorldTransform(kTurned);
    // Depth 0 on both sides ends the search at the top nodes, so the top box is the one that is
    // sure to have been renewed and the one checked below.
    EXPECT_TRUE(kRoot.Test(kB.m_spRoot.get(), spGeometry, nullptr, 0, 0));
    NiBox kExpected;
    kExpected.Transform(kRoot.GetTopNode()->GetModelBox(), kTurned);
    EXPECT_EQ(kRoot.GetTopNode()->GetWorldBox(), kExpected);
    EXPECT_EQ(kRoot.GetTopNode()->GetWorldStamp(), kRoot.GetUpdateStamp());
}

// The boxes at 0 and 5 reach 1 each, so the gap is 3. Closing by 2.5 leaves 0.5 and they stay
// separated; closing by 3 makes them touch, which counts as overlap. Closing by 10 puts B on the
// other side at the end, so they must have met on the way; with an interval of 0.2 the same
// velocity closes only 2.
TEST_F(NiOBBTreeTest, MovingBoxesAreSeparatedOnlyWhenApartOnOneSideAtBothEnds) {
    struct Case {
        const char* m_pcName;
        NiBox m_kB;
        NiPoint3 m_kVelocityA;
        NiPoint3 m_kVelocityB;
        float m_fInterval;
        bool m_bOverlap;
    };
    const NiBox kFarRight = AlignedBox(NiPoint3(5, 0, 0), 1, 1, 1);
    NiBox kTurned = AlignedBox(NiPoint3(2.3f, 2.3f, 0), 1, 1, 1);
    // Turned 45 degrees about z its corner points at A's corner along the diagonal: apart
    // only along an axis of B.
    kTurned.m_akAxis[0] = NiPoint3(0.70710678f, 0.70710678f, 0);
    kTurned.m_akAxis[1] = NiPoint3(-0.70710678f, 0.70710678f, 0);
    const Case akCases[] = {
        {"apart, still", kFarRight, NiPoint3::ZERO, NiPoint3::ZERO, 1.0f, false},
        {"apart, moving together", kFarRight, NiPoint3(1, 0, 0), NiPoint3(1, 0, 0), 1.0f, false},
        {"apart, closing but short", kFarRight, NiPoint3::ZERO, NiPoint3(-2.5f, 0, 0), 1.0f, false},
        {"apart, meeting at the end", kFarRight, NiPoint3::ZERO, NiPoint3(-3, 0, 0), 1.0f, true},
        {"apart, crossing through", kFarRight, NiPoint3::ZERO, NiPoint3(-10, 0, 0), 1.0f, true},
        {"apart, both moving to cross", kFarRight, NiPoint3(5, 0, 0), NiPoint3(-5, 0, 0), 1.0f,
         true},
        {"apart, interval too short", kFarRight, NiPoint3::ZERO, NiPoint3(-10, 0, 0), 0.2f, false},
        {"touching faces", AlignedBox(NiPoint3(2, 0, 0), 1, 1, 1), NiPoint3::ZERO, NiPoint3::ZERO,
         1.0f, true},
        {"overlapping", AlignedBox(NiPoint3(0.5f, 0.5f, 0), 1, 1, 1), NiPoint3::ZERO,
         NiPoint3::ZERO, 0.0f, true},
        {"turned, apart along its own axis", kTurned, NiPoint3::ZERO, NiPoint3::ZERO, 1.0f, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        std::unique_ptr<NiOBBTreeRoot> spRootA = NiOBBTreeTestAccess::NewRoot();
        std::unique_ptr<NiOBBTreeRoot> spRootB = NiOBBTreeTestAccess::NewRoot();
        spRootA->SetVelocity(kCase.m_kVelocityA);
        spRootA->SetInterval(kCase.m_fInterval);
        spRootB->SetVelocity(kCase.m_kVelocityB);
        // The interval is taken from the first node's root, so this one must have no effect. If it
        // were used, "closing but short" would close by 247.5 and count as an overlap.
        spRootB->SetInterval(99.0f);
        std::unique_ptr<NiOBBNode> spA = BoxNode(*spRootA, AlignedBox(NiPoint3::ZERO, 1, 1, 1));
        std::unique_ptr<NiOBBNode> spB = BoxNode(*spRootB, kCase.m_kB);
        // This comes before SetTop, which takes the nodes over and leaves spA and spB empty.
        EXPECT_EQ(NiOBBNode::BoxesOverlap(*spA, *spB), kCase.m_bOverlap);
        NiOBBTreeTestAccess::SetTop(*spRootA, std::move(spA));
        NiOBBTreeTestAccess::SetTop(*spRootB, std::move(spB));
        // Neither top node has children, so the answer of the whole search is the answer of this
        // one pair of boxes.
        EXPECT_EQ(spRootA->Test(spRootB.get(), nullptr, nullptr, -1, -1), kCase.m_bOverlap);
    }
}

TEST_F(NiOBBTreeTest, DepthsDecideHowFarFindGoesAndWhatItReports) {
    MeshTree kA = MakeMeshTree(SoupMesh(7, 80, 3.0f, 1.0f));
    MeshTree kB = MakeMeshTree(SoupMesh(8, 80, 3.0f, 1.0f));
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    Listen(spA);
    ContactLog& kLog = ContactLog::Get();

    struct Case {
        std::int32_t m_iDepthA;
        std::int32_t m_iDepthB;
        bool m_bOneTopContact;
        bool m_bTriangles;
    };
    // A depth of 0 on either side ends the search at the top. A positive depth on either side goes
    // further down but reports boxes without triangles. Triangles are reported when both depths
    // are negative, and -7 with -3 shows that any negative number works like -1.
    const Case akCases[] = {
        {0, -1, true, false},   {-1, 0, true, false},   {0, 0, true, false},
        {-1, -1, false, true},  {-1, 40, false, false}, {40, -1, false, false},
        {40, 40, false, false}, {-7, -3, false, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_iDepthA) + ", " + std::to_string(kCase.m_iDepthB));
        kLog.Reset();
        bool bContact = false;
        EXPECT_EQ(kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, nullptr, nullptr, kCase.m_iDepthA,
                                    kCase.m_iDepthB, bContact),
                  0);
        EXPECT_TRUE(bContact);
        // This stops the test before a case with no contacts could pass the loop below without
        // checking anything.
        ASSERT_FALSE(kLog.m_kHeard.empty());
        if (kCase.m_bOneTopContact) {
            // Still trees: time 0 at the midpoint of the two top boxes.
            ASSERT_EQ(kLog.m_kHeard.size(), 1u);
            EXPECT_EQ(kLog.m_kHeard[0].m_fTime, 0.0f);
            ExpectPointNear(kLog.m_kHeard[0].m_kPoint,
                            (kA.m_spRoot->GetTopNode()->GetWorldBox().m_kCenter +
                             kB.m_spRoot->GetTopNode()->GetWorldBox().m_kCenter) *
                                0.5f,
                            1e-6f);
        }
        for (const HeardContact& kHeard : kLog.m_kHeard) {
            // The triangles come for both sides or for neither, even when just one of the two
            // depths is limited.
            EXPECT_EQ(kHeard.m_ppkTriangleA != nullptr, kCase.m_bTriangles);
            EXPECT_EQ(kHeard.m_ppkTriangleB != nullptr, kCase.m_bTriangles);
            EXPECT_EQ(kHeard.m_ppkModelTriangleA != nullptr, kCase.m_bTriangles);
            EXPECT_EQ(kHeard.m_pkRegisteredA, spA);
            EXPECT_EQ(kHeard.m_pkRegisteredB, spB);
        }
    }
}

TEST_F(NiOBBTreeTest, TheFirstAnswerOfOneOrTwoEndsTheSearch) {
    MeshTree kA = MakeMeshTree(GridMesh(6, 6, 1.0f, true));
    MeshTree kB = MakeMeshTree(GridMesh(6, 6, 1.0f, true));
    // The second grid is tilted about x and shifted a little, so the two surfaces cross in many
    // places rather than coincide.
    kB.Place(NiTransform(Rotation(0.2f, NiPoint3::UNIT_X), NiPoint3(0.3f, 0.2f, 0.0f), 1.0f));
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    Listen(spA);
    ContactLog& kLog = ContactLog::Get();

    bool bContact = false;
    EXPECT_EQ(kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, nullptr, nullptr, -1, -1, bContact),
              0);
    const std::size_t uiAll = kLog.m_kHeard.size();
    // More than three contacts are needed, or stopping after the third could not be told from
    // running out of contacts.
    ASSERT_GT(uiAll, 3u);
    for (std::int32_t iAnswer : {1, 2}) {
        SCOPED_TRACE(iAnswer);
        kLog.Reset();
        // The listener answers 0 twice, which lets the search go on, and then iAnswer. Find must
        // return that number unchanged and report no fourth contact.
        kLog.m_kAnswers = {0, 0, iAnswer};
        bContact = false;
        EXPECT_EQ(
            kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, nullptr, nullptr, -1, -1, bContact),
            iAnswer);
        EXPECT_TRUE(bContact);
        EXPECT_EQ(kLog.m_kHeard.size(), 3u);
    }
    // Apart: nothing reported and the flag left alone.
    kB.Place(NiTransform(NiMatrix3::IDENTITY, NiPoint3(0, 0, 50), 1.0f));
    kLog.Reset();
    bContact = false;
    EXPECT_EQ(kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, nullptr, nullptr, -1, -1, bContact),
              0);
    EXPECT_FALSE(bContact);
    EXPECT_TRUE(kLog.m_kHeard.empty());
    EXPECT_FALSE(kA.m_spRoot->Test(kB.m_spRoot.get(), nullptr, nullptr, -1, -1));
}

TEST_F(NiOBBTreeTest, ATreeAgainstItselfOrNothingFindsNothing) {
    MeshTree kA = MakeMeshTree(GridMesh(3, 3, 1.0f, false));
    NiRefPtr<NiNode> spA = new NiNode;
    Listen(spA);
    bool bContact = false;
    // Every box overlaps itself, so without a check for the same root this would answer true.
    EXPECT_FALSE(kA.m_spRoot->Test(kA.m_spRoot.get(), spA, spA, -1, -1));
    EXPECT_EQ(kA.m_spRoot->Find(kA.m_spRoot.get(), spA, spA, spA, spA, -1, -1, bContact), 0);
    EXPECT_FALSE(kA.m_spRoot->Test(nullptr, spA, spA, -1, -1));
    EXPECT_EQ(kA.m_spRoot->Find(nullptr, spA, spA, spA, spA, -1, -1, bContact), 0);
    // One flag serves both calls of Find, so neither the tree itself nor a null tree may have set
    // it.
    EXPECT_FALSE(bContact);
    EXPECT_TRUE(ContactLog::Get().m_kHeard.empty());
}

// PeelLast / PeelFirst
//   Partitions that leave one triangle on one side: the last on the right (the left part goes
//   on in the build's pending list) or the first on the left (the right part goes on in the
//   build's loop).
void PeelLast(const NiBox&, const NiPoint3*, std::int32_t iFirst, std::int32_t iLast,
              const std::uint16_t* pusIndex, std::uint16_t* pusOut, std::int32_t& iLeftEnd,
              std::int32_t& iRightStart) {
    // iLast is inclusive, hence the + 1. For the range 0..3 the left part is 0..2 and the right
    // part is 3 alone. The range must hold at least two triangles, or the left part would be
    // empty.
    std::copy(pusIndex + iFirst, pusIndex + iLast + 1, pusOut + iFirst);
    iLeftEnd = iLast - 1;
    iRightStart = iLast;
}
void PeelFirst(const NiBox&, const NiPoint3*, std::int32_t iFirst, std::int32_t iLast,
               const std::uint16_t* pusIndex, std::uint16_t* pusOut, std::int32_t& iLeftEnd,
               std::int32_t& iRightStart) {
    // The mirror image: for the range 0..3 the left part is 0 alone and the right part is 1..3.
    std::copy(pusIndex + iFirst, pusIndex + iLast + 1, pusOut + iFirst);
    iLeftEnd = iFirst;
    iRightStart = iFirst + 1;
}

TEST_F(NiOBBTreeTest, MostSkewedSplitsBuildOnBothSides) {
    // Each level fits all the triangles below it, so a chain costs the square of its length:
    // a few thousand levels show the shape without the wait.
    const std::uint32_t uiCount = 1000;
    for (NiOBBTreeTestAccess::SplitFunction pfnSplit : {&PeelLast, &PeelFirst}) {
        MeshTree kTree;
        kTree.m_kMesh = RowMesh(uiCount / 2);
        const TriangleMesh kMore = RowMesh(uiCount / 2);
        // The second half uses the vertices of the first.
        for (std::uint16_t usIndex : kMore.m_kList) {
            // The indices are repeated without new vertices, so triangle 500 has the same corners
            // as triangle 0 and every position in the row is taken twice.
            kTree.m_kMesh.m_kList.push_back(static_cast<std::uint16_t>(usIndex));
        }
        // The world vertices are copied once the mesh is complete, since the leaves of the build
        // below point into both arrays.
        kTree.m_kWorld = kTree.m_kMesh.m_kVertices;
        kTree.m_spRoot =
            NiOBBTreeTestAccess::BuildWithSplit(kTree.m_kMesh, kTree.m_kWorld, 1, pfnSplit);
        ASSERT_TRUE(kTree.m_spRoot);
        std::uint32_t uiDepth = 0;
        // PeelLast leaves the long part on the left, so the chain runs through child 0; PeelFirst
        // leaves it on the right, through child 1.
        const int iSpine = pfnSplit == &PeelLast ? 0 : 1;
        for (NiOBBNode* pkNode = kTree.m_spRoot->GetTopNode(); !pkNode->IsLeaf();
             pkNode = pkNode->GetChild(iSpine)) {
            EXPECT_TRUE(pkNode->GetChild(1 - iSpine)->IsLeaf());
            uiDepth++;
        }
        // Each inner node on the chain splits off one triangle, and the last one leaves two
        // leaves, so 1,000 triangles give 999 inner nodes.
        EXPECT_EQ(uiDepth, uiCount - 1);
        std::vector<int> kLeaves(uiCount / 2, 0);
        for (NiOBBLeaf* pkLeaf : TreeLeaves(kTree.m_spRoot->GetTopNode())) {
            // Both halves use the same vertices: a leaf's corners tell its vertex triple only.
            kLeaves[static_cast<std::size_t>(pkLeaf->GetModelTriangle()[0] -
                                             kTree.m_kMesh.m_kVertices.data()) /
                    3]++;
        }
        // RowMesh gives each triangle three vertices of its own, so the first corner's offset
        // divided by 3 is its place in the row. Both copies land on the same place, hence 2
        // everywhere.
        EXPECT_EQ(kLeaves, std::vector<int>(uiCount / 2, 2));
    }
}

} // namespace

TEST_F(NiOBBTreeTest, EveryNodeLiesInTheBlockInDescentOrder) {
    struct Case {
        const char* m_pcName;
        TriangleMesh m_kMesh;
        std::int32_t m_iThreshold;
    };
    std::vector<Case> kCases;
    kCases.push_back({"one triangle", RowMesh(1), 1});
    kCases.push_back({"two triangles", RowMesh(2), 1});
    kCases.push_back({"grid, split to single triangles", GridMesh(9, 7, 1.0f, true), 1});
    kCases.push_back({"soup, ranges of up to four left unsplit", SoupMesh(5, 97, 4.0f, 1.0f), 4});
    for (Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        MeshTree kTree = MakeMeshTree(kCase.m_kMesh, kCase.m_iThreshold);
        ASSERT_TRUE(kTree.m_spRoot);
        const std::vector<NiOBBNode*> kNodes = TreeNodes(kTree.m_spRoot->GetTopNode());
        // The nodes reached from the top must be as many as the block counts: none lost, none
        // visited twice.
        ASSERT_EQ(kNodes.size(), kTree.m_spRoot->GetNodeCount());
        // Each node starts where the one before it in descent order ends.
        const auto* pucNext = reinterpret_cast<const unsigned char*>(kNodes.front());
        std::uint32_t uiLeaves = 0;
        for (NiOBBNode* pkNode : kNodes) {
            EXPECT_EQ(reinterpret_cast<const unsigned char*>(pkNode), pucNext);
            EXPECT_EQ(pkNode->GetRoot(), kTree.m_spRoot.get());
            // Leaves and inner nodes have different sizes, so the block cannot be indexed like an
            // array; the step depends on the kind of node just passed. Two triangles, for
            // instance, give one NiOBBNode followed by two NiOBBLeaf.
            pucNext += pkNode->IsLeaf() ? sizeof(NiOBBLeaf) : sizeof(NiOBBNode);
            uiLeaves += pkNode->IsLeaf() ? 1u : 0u;
        }
        EXPECT_EQ(static_cast<std::size_t>(pucNext -
                                           reinterpret_cast<const unsigned char*>(kNodes.front())),
                  kTree.m_spRoot->GetNodeBlockBytes());
        // With a higher threshold some triangles stay in unsplit nodes, so the leaves are then
        // fewer than the triangles.
        if (kCase.m_iThreshold == 1) {
            EXPECT_EQ(uiLeaves, kCase.m_kMesh.TriangleCount());
        }
    }
}

TEST_F(NiOBBTreeTest, ATreeBuiltAgainHasABlockOfItsOwnOverTheNewVertices) {
    // The collision data builds a tree again when its geometry's data changes: the new tree
    // must not share nodes with the old one, nor point at the old vertices.
    MeshTree kFirst = MakeMeshTree(GridMesh(6, 5, 1.0f, true));
    ASSERT_TRUE(kFirst.m_spRoot);
    const NiOBBNode* pkOldTop = kFirst.m_spRoot->GetTopNode();
    const std::size_t uiOldBytes = kFirst.m_spRoot->GetNodeBlockBytes();
    // The first tree is still alive here, so the two blocks exist side by side and comparing their
    // addresses means something.
    MeshTree kSecond = MakeMeshTree(GridMesh(6, 5, 2.0f, false));
    ASSERT_TRUE(kSecond.m_spRoot);
    const auto* pucOld = reinterpret_cast<const unsigned char*>(pkOldTop);
    for (NiOBBNode* pkNode : TreeNodes(kSecond.m_spRoot->GetTopNode())) {
        const auto* pucNode = reinterpret_cast<const unsigned char*>(pkNode);
        // A node inside the old block's range of bytes would be lost with the old tree.
        EXPECT_FALSE(pucNode >= pucOld && pucNode < pucOld + uiOldBytes);
        EXPECT_EQ(pkNode->GetRoot(), kSecond.m_spRoot.get());
    }
    for (NiOBBLeaf* pkLeaf : TreeLeaves(kSecond.m_spRoot->GetTopNode())) {
        EXPECT_EQ(kSecond.TriangleOf(*pkLeaf), pkLeaf->GetTriangle());
    }
    // The old tree goes, and the new one still picks what its own triangles give.
    kFirst.m_spRoot.reset();
    NiRefPtr<NiNode> spGeometry = new NiNode;
    RecordingPickSink kSink(false, false);
    bool bHit = false;
    // The new grid is flat where the old one was wavy, so a hit at exactly z = 0 comes from the
    // new vertices.
    kSecond.m_spRoot->Pick(NiPoint3(5.1f, 3.3f, 4.0f), NiPoint3(0.0f, 0.0f, -1.0f), kSink,
                           spGeometry, bHit);
    ASSERT_EQ(kSink.m_kHits.size(), 1u);
    EXPECT_EQ(kSink.m_kHits[0].m_kPoint.z, 0.0f);
}

namespace {

// ExpectSameBox
//   kBox and kOther are equal to the bit, as the same build makes them.
void ExpectSameBox(const NiBox& kBox, const NiBox& kOther) {
    EXPECT_EQ(kBox.m_kCenter, kOther.m_kCenter);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(kBox.m_akAxis[k], kOther.m_akAxis[k]);
        EXPECT_EQ(kBox.m_afExtent[k], kOther.m_afExtent[k]);
    }
}

// ExpectSameTree
//   kTree and kFresh (built over the same mesh and world vertices) hold the same nodes in the
//   same order: kinds, boxes, stamps, triangles, each node of its own root.
void ExpectSameTree(NiOBBTreeRoot& kTree, NiOBBTreeRoot& kFresh) {
    EXPECT_EQ(kTree.GetNodeCount(), kFresh.GetNodeCount());
    EXPECT_EQ(kTree.GetNodeBlockBytes(), kFresh.GetNodeBlockBytes());
    EXPECT_EQ(kTree.GetUpdateStamp(), kFresh.GetUpdateStamp());
    EXPECT_TRUE(kTree.GetWorldTransform() == kFresh.GetWorldTransform());
    const std::vector<NiOBBNode*> kNodes = TreeNodes(kTree.GetTopNode());
    const std::vector<NiOBBNode*> kFreshNodes = TreeNodes(kFresh.GetTopNode());
    // The two lists are walked by one index below, so a difference in length has to end the helper
    // here.
    ASSERT_EQ(kNodes.size(), kFreshNodes.size());
    for (std::size_t ui = 0; ui < kNodes.size(); ui++) {
        NiOBBNode& kNode = *kNodes[ui];
        NiOBBNode& kOther = *kFreshNodes[ui];
        // The root is the one thing that must differ between the trees: a node copied together
        // with its owner would point at the wrong root.
        EXPECT_EQ(kNode.GetRoot(), &kTree);
        // This has to be an ASSERT, as the casts below treat both nodes as leaves on the word of
        // the first one.
        ASSERT_EQ(kNode.IsLeaf(), kOther.IsLeaf());
        ExpectSameBox(kNode.GetModelBox(), kOther.GetModelBox());
        ExpectSameBox(kNode.GetWorldBox(), kOther.GetWorldBox());
        EXPECT_EQ(kNode.GetWorldStamp(), kOther.GetWorldStamp());
        if (kNode.IsLeaf()) {
            auto& kLeaf = static_cast<NiOBBLeaf&>(kNode);
            auto& kOtherLeaf = static_cast<NiOBBLeaf&>(kOther);
            EXPECT_EQ(kLeaf.GetTriangle(), kOtherLeaf.GetTriangle());
            for (int k = 0; k < 3; k++) {
                // The pointers are compared, not the points, so both trees must be built over the
                // very same vertex arrays; equal copies would fail.
                EXPECT_EQ(kLeaf.GetWorldTriangle()[k], kOtherLeaf.GetWorldTriangle()[k]);
                EXPECT_EQ(kLeaf.GetModelTriangle()[k], kOtherLeaf.GetModelTriangle()[k]);
            }
        }
    }
}

} // namespace

TEST_F(NiOBBTreeTest, ATreeBuiltAgainFromTheOldOneUsesItsBlockWhenItFits) {
    // A caller that builds its tree again hands in the old one: the new tree is the one Create
    // makes over the new triangles, in the old block when that holds it without being more
    // than twice too large, in a block of its own size otherwise.
    struct Case {
        const char* m_pcName;
        TriangleMesh m_kNew;
        bool m_bSameBlock;
    };
    std::vector<Case> kCases;
    // A tree split to single triangles has one inner node fewer than leaves. The old grid gives 60
    // leaves and 59 inner nodes; 50 triangles need 50 and 49, more than half of that, so the block
    // stays. 3 triangles need 3 and 2, so it is too large by far, and 90 do not fit.
    kCases.push_back({"same count, other vertices", GridMesh(6, 5, 2.0f, false), true});
    kCases.push_back({"fewer triangles", GridMesh(5, 5, 1.0f, true), true});
    kCases.push_back({"far fewer triangles", RowMesh(3), false});
    kCases.push_back({"one triangle", RowMesh(1), false});
    kCases.push_back({"more triangles", SoupMesh(3, 90, 4.0f, 1.0f), false});
    for (Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        MeshTree kOld = MakeMeshTree(GridMesh(6, 5, 1.0f, true));
        ASSERT_TRUE(kOld.m_spRoot);
        // The old tree has searched under a transform of its own.
        NiTransform kMoved;
        kMoved.m_kTranslate = NiPoint3(3.0f, -2.0f, 1.0f);
        kOld.Place(kMoved);
        NiRefPtr<NiNode> spGeometry = new NiNode;
        spGeometry->SetTranslate(kMoved.m_kTranslate);
        // Update brings the world transform in line with the new translation, and the world
        // transform is what Pick reads.
        spGeometry->Update(0.0f, false);
        RecordingPickSink kOldSink(false, false);
        bool bHit = false;
        kOld.m_spRoot->Pick(NiPoint3(5.1f, 1.3f, 9.0f), NiPoint3(0.0f, 0.0f, -1.0f), kOldSink,
                            spGeometry, bHit);
        // Without a stamp other than 0 the old tree would have no search state that the rebuild
        // could fail to clear.
        ASSERT_NE(kOld.m_spRoot->GetUpdateStamp(), 0u);
        // The addresses and the capacity are noted now because the pointer is handed over below
        // and is empty afterwards.
        const NiOBBTreeRoot* pkOldRoot = kOld.m_spRoot.get();
        const NiOBBNode* pkOldTop = kOld.m_spRoot->GetTopNode();
        const std::size_t uiOldCapacity = kOld.m_spRoot->GetNodeBlockCapacity();

        MeshTree kNew;
        kNew.m_kMesh = kCase.m_kNew;
        kNew.m_kWorld = kNew.m_kMesh.m_kVertices;
        kNew.m_spRoot = NiOBBTreeRoot::Create(
            kNew.m_kMesh.TriangleCount(), kNew.m_kMesh.m_kList.data(), kNew.m_kMesh.VertexCount(),
            kNew.m_kMesh.m_kVertices.data(), kNew.m_kWorld.data(), 1, std::move(kOld.m_spRoot));
        ASSERT_TRUE(kNew.m_spRoot);
        EXPECT_FALSE(kOld.m_spRoot);
        // The root object is kept in every case, even where its block is replaced; what varies is
        // the block alone.
        EXPECT_EQ(kNew.m_spRoot.get(), pkOldRoot);
        if (kCase.m_bSameBlock) {
            EXPECT_EQ(kNew.m_spRoot->GetTopNode(), pkOldTop);
            // The capacity is the size of the block, not of the nodes in it: with fewer triangles
            // it stays as it was while GetNodeBlockBytes shrinks.
            EXPECT_EQ(kNew.m_spRoot->GetNodeBlockCapacity(), uiOldCapacity);
        } else {
            EXPECT_NE(kNew.m_spRoot->GetNodeBlockCapacity(), uiOldCapacity);
            // Split to single triangles, a tree fills its own block.
            EXPECT_EQ(kNew.m_spRoot->GetNodeBlockCapacity(), kNew.m_spRoot->GetNodeBlockBytes());
        }
        // Node for node the tree a first build makes, every leaf on the new vertices.
        std::unique_ptr<NiOBBTreeRoot> spFresh = NiOBBTreeRoot::Create(
            kNew.m_kMesh.TriangleCount(), kNew.m_kMesh.m_kList.data(), kNew.m_kMesh.VertexCount(),
            kNew.m_kMesh.m_kVertices.data(), kNew.m_kWorld.data(), 1);
        ASSERT_TRUE(spFresh);
        ExpectSameTree(*kNew.m_spRoot, *spFresh);
        for (NiOBBLeaf* pkLeaf : TreeLeaves(kNew.m_spRoot->GetTopNode())) {
            EXPECT_EQ(kNew.TriangleOf(*pkLeaf), pkLeaf->GetTriangle());
        }
        // Its search state is new: a pick under the old transform brings the boxes to it.
        EXPECT_EQ(kNew.m_spRoot->GetUpdateStamp(), 0u);
        kNew.Place(kMoved);
        RecordingPickSink kSink(false, false);
        // The weights 0.5, 0.25 and 0.25 add up to 1, so the point lies inside triangle 0. kMoved
        // only translates, so adding its translation places the point and the normal needs no
        // change.
        const NiPoint3 kAt = kMoved.m_kTranslate + kNew.m_kMesh.Corner(0, 0) * 0.5f +
                             kNew.m_kMesh.Corner(0, 1) * 0.25f + kNew.m_kMesh.Corner(0, 2) * 0.25f;
        const NiPoint3 kNormal =
            NiPoint3::NormalizedCross(kNew.m_kMesh.Corner(0, 1) - kNew.m_kMesh.Corner(0, 0),
                                      kNew.m_kMesh.Corner(0, 2) - kNew.m_kMesh.Corner(0, 0));
        // Starting 5 out along the normal and aiming back meets triangle 0 head on whichever way
        // it faces, which matters for the soup.
        kNew.m_spRoot->Pick(kAt + 5.0f * kNormal, -kNormal, kSink, spGeometry, bHit);
        EXPECT_EQ(kNew.m_spRoot->GetUpdateStamp(), 1u);
        ASSERT_FALSE(kSink.m_kHits.empty());
        bool bFound = false;
        for (const PickHit& kHit : kSink.m_kHits) {
            // Other triangles may lie on the same ray, so it is enough that one of the hits is at
            // kAt.
            bFound = bFound || (kHit.m_kPoint - kAt).Length() < 1e-4f;
        }
        EXPECT_TRUE(bFound);
    }
}

TEST_F(NiOBBTreeTest, ATreeBuiltAgainFromARootWithoutABlockOrFromNothingIsANewOne) {
    TriangleMesh kMesh = GridMesh(4, 3, 1.0f, true);
    std::vector<NiPoint3> kWorld = kMesh.m_kVertices;
    std::unique_ptr<NiOBBTreeRoot> spHandMade = NiOBBTreeTestAccess::NewRoot();
    // This root has a top node of its own but no block, so there is nothing in it that a build
    // could use again.
    NiOBBTreeTestAccess::SetTop(*spHandMade, std::make_unique<NiOBBNode>(spHandMade.get()));
    const NiOBBTreeRoot* pkHandMade = spHandMade.get();
    std::unique_ptr<NiOBBTreeRoot> spTree =
        NiOBBTreeRoot::Create(kMesh.TriangleCount(), kMesh.m_kList.data(), kMesh.VertexCount(),
                              kMesh.m_kVertices.data(), kWorld.data(), 1, std::move(spHandMade));
    ASSERT_TRUE(spTree);
    EXPECT_NE(spTree.get(), pkHandMade);
    // Passing nullptr for the old tree means the same as having none: a first build.
    std::unique_ptr<NiOBBTreeRoot> spFresh =
        NiOBBTreeRoot::Create(kMesh.TriangleCount(), kMesh.m_kList.data(), kMesh.VertexCount(),
                              kMesh.m_kVertices.data(), kWorld.data(), 1, nullptr);
    ASSERT_TRUE(spFresh);
    ExpectSameTree(*spTree, *spFresh);

    // What Create refuses it refuses with an old tree too, and the old tree goes.
    const std::uint16_t ausBad[3] = {0, 1, kMesh.VertexCount()};
    // Create takes the old tree over before the outcome is known, so a caller cannot fall back on
    // it after a refusal.
    EXPECT_FALSE(NiOBBTreeRoot::Create(1, ausBad, kMesh.VertexCount(), kMesh.m_kVertices.data(),
                                       kWorld.data(), 1, std::move(spTree)));
    EXPECT_FALSE(spTree);
}
