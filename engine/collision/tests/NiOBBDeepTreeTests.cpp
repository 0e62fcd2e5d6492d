#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/collision/NiOBBTree.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/collision/tests/TriangleTreeTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

class NiOBBDeepTreeTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        ContactLog::Get().Reset();
    }
};

// The most triangles a 16-bit mesh holds, and so the deepest tree it can give.
constexpr std::uint32_t DEEPEST = 65535;

// ZigzagMesh
//   A band of uiCount triangles (i, i + 1, i + 2) over vertices zig-zagging along x in the
//   z = 0 plane, the last two triangles laid again over the start; 65,535 vertices at most.
TriangleMesh ZigzagMesh(std::uint32_t uiCount) {
    TriangleMesh kMesh;
    const std::uint32_t uiVertices = std::min<std::uint32_t>(uiCount + 2, 65535);
    for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
        kMesh.m_kVertices.emplace_back(static_cast<float>(ui / 2), static_cast<float>(ui % 2),
                                       0.0f);
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const std::uint32_t uiFirst = ui + 2 < uiVertices ? ui : ui - (uiVertices - 2);
        kMesh.m_kList.insert(kMesh.m_kList.end(), {static_cast<std::uint16_t>(uiFirst),
                                                   static_cast<std::uint16_t>(uiFirst + 1),
                                                   static_cast<std::uint16_t>(uiFirst + 2)});
    }
    return kMesh;
}

// LeftSpineTree
//   The most skewed tree of kMesh: node k holds triangles 0..k with node k - 1 as child 0 and
//   the leaf of triangle k as child 1, each under the box of its triangles along the world
//   axes; the top node holds them all.
std::unique_ptr<NiOBBTreeRoot> LeftSpineTree(TriangleMesh& kMesh, std::vector<NiPoint3>& kWorld) {
    std::unique_ptr<NiOBBTreeRoot> spRoot = NiOBBTreeTestAccess::NewRoot();
    const auto kLeaf = [&](std::uint32_t ui) {
        return std::unique_ptr<NiOBBNode>(new NiOBBLeaf(spRoot.get(), kMesh.m_kList.data(),
                                                        kMesh.m_kVertices.data(), kWorld.data(),
                                                        static_cast<std::uint16_t>(ui)));
    };
    std::unique_ptr<NiOBBNode> spBelow = kLeaf(0);
    NiPoint3 kMin(FLT_MAX, FLT_MAX, FLT_MAX);
    NiPoint3 kMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (std::uint32_t ui = 0; ui < kMesh.TriangleCount(); ui++) {
        for (std::uint32_t k = 0; k < 3; k++) {
            const NiPoint3& kCorner = kMesh.Corner(ui, k);
            kMin = NiPoint3(std::min(kMin.x, kCorner.x), std::min(kMin.y, kCorner.y),
                            std::min(kMin.z, kCorner.z));
            kMax = NiPoint3(std::max(kMax.x, kCorner.x), std::max(kMax.y, kCorner.y),
                            std::max(kMax.z, kCorner.z));
        }
        if (ui == 0) {
            continue;
        }
        std::unique_ptr<NiOBBNode> spNode(new NiOBBNode(spRoot.get()));
        NiBox kBox;
        kBox.m_kCenter = (kMin + kMax) * 0.5f;
        kBox.m_afExtent[0] = (kMax.x - kMin.x) * 0.5f;
        kBox.m_afExtent[1] = (kMax.y - kMin.y) * 0.5f;
        kBox.m_afExtent[2] = (kMax.z - kMin.z) * 0.5f;
        NiOBBTreeTestAccess::SetBox(*spNode, kBox);
        NiOBBTreeTestAccess::SetChildren(*spNode, std::move(spBelow), kLeaf(ui));
        spBelow = std::move(spNode);
    }
    NiOBBTreeTestAccess::SetTop(*spRoot, std::move(spBelow));
    return spRoot;
}

TEST_F(NiOBBDeepTreeTest, ATreeAsDeepAsASixteenBitMeshIsSearchedAndPickedWhole) {
    MeshTree kDeep;
    kDeep.m_kMesh = ZigzagMesh(DEEPEST);
    ASSERT_EQ(kDeep.m_kMesh.TriangleCount(), DEEPEST);
    kDeep.m_kWorld = kDeep.m_kMesh.m_kVertices;
    kDeep.m_spRoot = LeftSpineTree(kDeep.m_kMesh, kDeep.m_kWorld);
    std::uint32_t uiDepth = 0;
    for (NiOBBNode* pkNode = kDeep.m_spRoot->GetTopNode(); pkNode; pkNode = pkNode->GetChild(0)) {
        uiDepth++;
    }
    EXPECT_EQ(uiDepth, DEEPEST);

    // A ray through the start of the band passes every box on the way down.
    NiRefPtr<NiNode> spGeometry = new NiNode;
    const NiPoint3 kOrigin(0.3f, 0.4f, 5.0f);
    const NiPoint3 kDirection(0, 0, -1);
    RecordingPickSink kSink(false, true);
    bool bHit = false;
    EXPECT_EQ(kDeep.m_spRoot->Pick(kOrigin, kDirection, kSink, spGeometry, bHit), 0);
    std::multiset<float> kExpected;
    for (std::uint32_t ui = 0; ui < DEEPEST; ui++) {
        NiPoint3 kPoint;
        float fT = 0.0f;
        float fU = 0.0f;
        float fV = 0.0f;
        if (IntersectRayTriangle(kOrigin, kDirection, kDeep.m_kMesh.Corner(ui, 0),
                                 kDeep.m_kMesh.Corner(ui, 1), kDeep.m_kMesh.Corner(ui, 2), false,
                                 kPoint, fT, fU, fV)) {
            kExpected.insert(fT);
        }
    }
    ASSERT_GE(kExpected.size(), 2u);
    std::multiset<float> kPicked;
    for (const PickHit& kHit : kSink.m_kHits) {
        kPicked.insert(kHit.m_fT);
    }
    EXPECT_EQ(kPicked, kExpected);

    // An upright triangle through the start of the band: the contact descent goes down the
    // whole spine from either side and reports exactly the pairs that touch.
    TriangleMesh kPin;
    kPin.m_kVertices = {{0.3f, 0.4f, -1}, {0.3f, 0.4f, 1}, {0.8f, 0.6f, 0}};
    kPin.m_kList = {0, 1, 2};
    MeshTree kPinTree = MakeMeshTree(kPin);
    NiOBBLeaf& kPinLeaf = *static_cast<NiOBBLeaf*>(kPinTree.m_spRoot->GetTopNode());
    std::set<NiPoint3**> kTouching;
    for (NiOBBLeaf* pkLeaf : TreeLeaves(kDeep.m_spRoot->GetTopNode())) {
        float fTime = 0.0f;
        NiPoint3 kPoint;
        if (NiOBBLeaf::FirstTriangleContact(*pkLeaf, kPinLeaf, fTime, kPoint)) {
            kTouching.insert(pkLeaf->GetWorldTriangle());
        }
    }
    ASSERT_FALSE(kTouching.empty());

    NiRefPtr<NiNode> spDeep = new NiNode;
    NiRefPtr<NiNode> spPin = new NiNode;
    Listen(spDeep);
    ContactLog& kLog = ContactLog::Get();
    bool bContact = false;
    EXPECT_EQ(kDeep.m_spRoot->Find(kPinTree.m_spRoot.get(), spDeep, spPin, nullptr, nullptr, -1, -1,
                                   bContact),
              0);
    std::set<NiPoint3**> kFound;
    for (const HeardContact& kHeard : kLog.m_kHeard) {
        kFound.insert(kHeard.m_ppkTriangleA);
    }
    EXPECT_EQ(kFound, kTouching);
    EXPECT_EQ(kLog.m_kHeard.size(), kTouching.size());

    kLog.Reset();
    EXPECT_EQ(kPinTree.m_spRoot->Find(kDeep.m_spRoot.get(), spDeep, spPin, nullptr, nullptr, -1, -1,
                                      bContact),
              0);
    kFound.clear();
    for (const HeardContact& kHeard : kLog.m_kHeard) {
        kFound.insert(kHeard.m_ppkTriangleB);
    }
    EXPECT_EQ(kFound, kTouching);

    EXPECT_TRUE(kDeep.m_spRoot->Test(kPinTree.m_spRoot.get(), nullptr, nullptr, -1, -1));
    EXPECT_TRUE(kPinTree.m_spRoot->Test(kDeep.m_spRoot.get(), nullptr, nullptr, -1, -1));
    // Lifted off the band, the pin passes every box of the spine and touches no leaf.
    kPinTree.Place(NiTransform(NiMatrix3::IDENTITY, NiPoint3(0, 0, 1.5f), 1.0f));
    EXPECT_FALSE(kDeep.m_spRoot->Test(kPinTree.m_spRoot.get(), nullptr, nullptr, -1, -1));
    EXPECT_FALSE(kPinTree.m_spRoot->Test(kDeep.m_spRoot.get(), nullptr, nullptr, -1, -1));
    // The tree goes without recursion when the test ends.
}

} // namespace
