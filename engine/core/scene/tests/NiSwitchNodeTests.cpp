/*
 * Drives switch and LOD nodes through update, cull, streaming, cloning and debug output, and
 * checks which child is shown. A switch node stamps the children its update reaches; when a cull
 * meets an active child whose stamp lags behind the node's counter, that child is updated first
 * and then reported. For an LOD node the cull also picks the index, from range or screen data
 * whose world values come from the node's update, so the tests update before they cull. Leaves
 * report themselves through a static pointer that the culling helper sets for the length of one
 * cull.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiLODNode.h"
#include "engine/core/scene/NiRangeLODData.h"
#include "engine/core/scene/NiScreenLODData.h"
#include "engine/core/scene/NiSwitchNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

using NiSwitchNodeTest = SceneTest;

// Culls pkScene with a camera at the origin looking along +X and returns the leaves reported.
std::vector<NiAVObject*> CullFromOrigin(NiAVObject* pkScene, NiCamera* pkCamera = nullptr) {
    NiRefPtr<NiCamera> spDefault = new NiCamera;
    // The far distance of 10000 leaves room for a node at x = 5000. In the range test an empty
    // result there therefore comes from the level choice and not from the far plane.
    spDefault->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f));
    NiCamera* pkUsed = pkCamera ? pkCamera : static_cast<NiCamera*>(spDefault);
    // The camera's world values must be current before the cull uses them, also for a camera
    // passed in by the caller.
    pkUsed->Update(0.0f);
    std::vector<NiAVObject*> kVisible;
    TestLeaf::ms_pkVisible = &kVisible;
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    kCuller.Cull(pkUsed, pkScene, &kArray);
    // kVisible is local to this call, so the static pointer is cleared before returning. Left set,
    // it would dangle and a leaf culled later would write through it.
    TestLeaf::ms_pkVisible = nullptr;
    return kVisible;
}

// A switch node with three leaves at x = 5 (local), each a unit sphere.
struct SwitchScene {
    SwitchScene() : m_spSwitch(new NiSwitchNode) {
        for (int i = 0; i < 3; i++) {
            NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
            // The y offset tells the leaves apart: once updated, child 1 stands at world (5, 1, 0)
            // and child 2 at (5, 2, 0).
            spLeaf->SetTranslate(NiPoint3(5.0f, static_cast<float>(i), 0.0f));
            m_kLeaves.push_back(spLeaf);
            m_spSwitch->AttachChild(spLeaf);
        }
    }
    NiRefPtr<NiSwitchNode> m_spSwitch;
    // Raw pointers: the switch node's references keep the leaves alive after the loop's own
    // pointer is gone. Once a child is detached, its entry here may be used only while something
    // else still holds the leaf.
    std::vector<TestLeaf*> m_kLeaves;
};

TEST_F(NiSwitchNodeTest, DefaultsAndActiveChild) {
    SwitchScene kScene;
    EXPECT_EQ(kScene.m_spSwitch->GetIndex(), -1);
    EXPECT_TRUE(kScene.m_spSwitch->GetUpdateOnlyActiveChild());
    EXPECT_EQ(kScene.m_spSwitch->GetActiveChild(), nullptr);
    EXPECT_TRUE(CullFromOrigin(kScene.m_spSwitch).empty());
    kScene.m_spSwitch->SetIndex(2);
    EXPECT_EQ(kScene.m_spSwitch->GetActiveChild(), kScene.m_kLeaves[2]);
    // An index past the three children is accepted by the setter, and the lookup answers with null
    // instead of reading beyond the list.
    kScene.m_spSwitch->SetIndex(7);
    EXPECT_EQ(kScene.m_spSwitch->GetActiveChild(), nullptr);
}

TEST_F(NiSwitchNodeTest, AStaleChildIsBroughtUpToDateWhenItIsShown) {
    SwitchScene kScene;
    std::vector<std::string> kLog;
    // The controller sits on child 1 and records the time of each update that reaches it, which
    // shows both whether and with what time the child was updated.
    NiRefPtr<TestController> spController = new TestController(false, &kLog);
    spController->SetTarget(kScene.m_kLeaves[1]);
    kScene.m_spSwitch->SetIndex(0);
    kScene.m_spSwitch->Update(2.5f);

    // Only the active child moved and bounds the node; child 1 was left alone.
    EXPECT_EQ(kScene.m_kLeaves[0]->GetWorldTranslate(), NiPoint3(5, 0, 0));
    EXPECT_EQ(kScene.m_kLeaves[1]->GetWorldTranslate(), NiPoint3(0, 0, 0));
    // The node's bound is that of child 0 alone; a child that was not updated has no current world
    // bound to merge in.
    EXPECT_EQ(kScene.m_spSwitch->GetWorldBound(), kScene.m_kLeaves[0]->GetWorldBound());
    EXPECT_TRUE(kLog.empty());

    kScene.m_spSwitch->SetIndex(1);
    const std::vector<NiAVObject*> kVisible = CullFromOrigin(kScene.m_spSwitch);
    ASSERT_EQ(kVisible.size(), 1u);
    EXPECT_EQ(kVisible[0], kScene.m_kLeaves[1]);
    EXPECT_EQ(kScene.m_kLeaves[1]->GetWorldTranslate(), NiPoint3(5, 1, 0));
    // The late update runs with 2.5, the time of the node's last Update, although the culling
    // helper passes no such time. The node therefore has to remember it for children that are
    // shown later.
    EXPECT_EQ(spController->m_kUpdates, (std::vector<float>{2.5f}));
    // A stamp equal to the node's counter marks the child as current, which is what lets the next
    // cull skip it.
    EXPECT_EQ(kScene.m_spSwitch->GetChildStamp(1), kScene.m_spSwitch->GetUpdateCounter());

    // A second cull finds it current: no second update.
    CullFromOrigin(kScene.m_spSwitch);
    EXPECT_EQ(spController->m_kUpdates.size(), 1u);
}

TEST_F(NiSwitchNodeTest, WithEveryChildUpdatedOnlyTheActiveOneIsCulled) {
    SwitchScene kScene;
    kScene.m_spSwitch->SetUpdateOnlyActiveChild(false);
    kScene.m_spSwitch->SetIndex(2);
    kScene.m_spSwitch->Update(0.0f);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(kScene.m_kLeaves[static_cast<std::size_t>(i)]->GetWorldTranslate(),
                  NiPoint3(5, static_cast<float>(i), 0));
    }
    // The bound covers all three spheres (y from -1 to 3).
    const NiBound& kBound = kScene.m_spSwitch->GetWorldBound();
    // Unit spheres at y = 0, 1 and 2 reach from -1 to 3, so the centre is (-1 + 3) / 2 = 1 and the
    // radius 4 / 2 = 2.
    EXPECT_NEAR(kBound.GetCenter().y, 1.0f, 1e-5f);
    EXPECT_NEAR(kBound.GetRadius(), 2.0f, 1e-5f);
    const std::vector<NiAVObject*> kVisible = CullFromOrigin(kScene.m_spSwitch);
    ASSERT_EQ(kVisible.size(), 1u);
    EXPECT_EQ(kVisible[0], kScene.m_kLeaves[2]);
}

TEST_F(NiSwitchNodeTest, ControllersRunOnlyWithAnActiveIndex) {
    SwitchScene kScene;
    std::vector<std::string> kLog;
    NiRefPtr<TestController> spOwn = new TestController(false, &kLog);
    spOwn->SetTarget(kScene.m_spSwitch);
    // The index is still -1 here, so not even the node's own controller may run. With index 0 the
    // same call logs one entry.
    kScene.m_spSwitch->UpdateControllers(1.0f);
    EXPECT_TRUE(kLog.empty());
    kScene.m_spSwitch->SetIndex(0);
    kScene.m_spSwitch->UpdateControllers(1.0f);
    EXPECT_EQ(kLog.size(), 1u);
}

TEST_F(NiSwitchNodeTest, ChangingTheChildrenMakesEveryChildStaleAndDropsABadIndex) {
    SwitchScene kScene;
    kScene.m_spSwitch->SetIndex(2);
    kScene.m_spSwitch->Update(0.0f);
    kScene.m_spSwitch->Update(0.0f);
    // Two updates take the counter from 1 to 3. The active child is stamped with the new value
    // each time, so its stamp is 3 as well.
    EXPECT_EQ(kScene.m_spSwitch->GetUpdateCounter(), 3u);
    EXPECT_EQ(kScene.m_spSwitch->GetChildStamp(2), 3u);

    // Holding the returned child keeps leaf 2 alive, so that comparing it with the raw pointer in
    // m_kLeaves stays valid.
    NiRefPtr<NiAVObject> spDetached = kScene.m_spSwitch->DetachChildAt(2);
    EXPECT_EQ(spDetached, kScene.m_kLeaves[2]);
    // Changing the child list puts the counter back to 1 and the stamps to 0. The two then differ,
    // so the children count as stale until they are next updated.
    EXPECT_EQ(kScene.m_spSwitch->GetUpdateCounter(), 1u);
    EXPECT_EQ(kScene.m_spSwitch->GetChildStamp(2), 0u);
    // Index 2 pointed at the child just removed, so it falls back to -1, meaning no active child.
    EXPECT_EQ(kScene.m_spSwitch->GetIndex(), -1);

    kScene.m_spSwitch->SetIndex(0);
    // Removing a child other than the active one leaves the index alone. From here on m_kLeaves[1]
    // must not be used.
    kScene.m_spSwitch->DetachChild(kScene.m_kLeaves[1]);
    EXPECT_EQ(kScene.m_spSwitch->GetIndex(), 0);
    kScene.m_spSwitch->SetAt(4, new TestLeaf);
    EXPECT_EQ(kScene.m_spSwitch->GetChildStamp(4), 0u);
    // The count is of slots, not of children: after two removals only slots 0 and 4 are filled,
    // yet setting slot 4 makes it 5.
    EXPECT_EQ(kScene.m_spSwitch->GetChildCount(), 5u);
}

TEST_F(NiSwitchNodeTest, ModelBoundUpdatesStaleChildrenFirst) {
    SwitchScene kScene;
    kScene.m_spSwitch->SetIndex(0);
    kScene.m_spSwitch->Update(0.0f);
    kScene.m_spSwitch->UpdateModelBound();
    // Update reached child 0 only, but the model bound needs all the children. Each leaf is asked
    // exactly once, and leaf 2 has its world position afterwards, which shows that it was updated
    // on the way.
    for (TestLeaf* pkLeaf : kScene.m_kLeaves) {
        EXPECT_EQ(pkLeaf->m_uiModelBoundCalls, 1u);
    }
    EXPECT_EQ(kScene.m_kLeaves[2]->GetWorldTranslate(), NiPoint3(5, 2, 0));
}

TEST_F(NiSwitchNodeTest, RangeLevelsFollowTheDistanceAlongTheView) {
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    std::vector<TestLeaf*> kLeaves;
    // Two children for three ranges, so that level 2 has no child of its own and the fallback can
    // be tested.
    for (int i = 0; i < 2; i++) {
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        kLeaves.push_back(spLeaf);
        spLOD->AttachChild(spLeaf);
    }
    NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
    spRanges->SetNumRanges(3);
    spRanges->SetRange(0, 0.0f, 10.0f);
    spRanges->SetRange(1, 10.0f, 100.0f);
    spRanges->SetRange(2, 100.0f, 1000.0f);
    spLOD->SetLODData(spRanges);

    struct Case {
        float m_fX;
        std::int32_t m_iIndex;
        TestLeaf* m_pkShown;
    };
    // Level 2 has no child: the nearest lower one (1) is shown; beyond every range nothing is.
    const Case kCases[] = {
        {5.0f, 0, kLeaves[0]},
        {50.0f, 1, kLeaves[1]},
        {500.0f, 1, kLeaves[1]},
        {5000.0f, -1, nullptr},
    };
    for (const Case& kCase : kCases) {
        spLOD->SetTranslate(NiPoint3(kCase.m_fX, 0, 0));
        // The range centre in world space is refreshed by this update. Without it the cull would
        // measure the distance to the position of the previous case.
        spLOD->Update(0.0f);
        EXPECT_EQ(spRanges->GetWorldCenter(), NiPoint3(kCase.m_fX, 0, 0));
        const std::vector<NiAVObject*> kVisible = CullFromOrigin(spLOD);
        // The index is read after the cull because the level is chosen there. At x = 500 the
        // distance lies in range 2 (100 to 1000), but the index ends as 1, the last one with a
        // child.
        EXPECT_EQ(spLOD->GetIndex(), kCase.m_iIndex) << "x " << kCase.m_fX;
        if (kCase.m_pkShown) {
            ASSERT_EQ(kVisible.size(), 1u) << "x " << kCase.m_fX;
            EXPECT_EQ(kVisible[0], kCase.m_pkShown);
        } else {
            EXPECT_TRUE(kVisible.empty());
        }
    }

    // A forced level picks by index instead of distance.
    NiLODNode::SetGlobalLOD(0);
    spLOD->SetTranslate(NiPoint3(50.0f, 0, 0));
    spLOD->Update(0.0f);
    CullFromOrigin(spLOD);
    // The forced level is static and shared by all LOD nodes. It has to be put back, or later
    // tests would be held at level 0 too.
    NiLODNode::SetGlobalLOD(-1);
    EXPECT_EQ(spLOD->GetIndex(), 0);
}

TEST_F(NiSwitchNodeTest, RangeWorldValuesFollowTheNodeScale) {
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
    spRanges->SetCenter(NiPoint3(1, 0, 0));
    spRanges->SetNumRanges(1);
    spRanges->SetRange(0, 2.0f, 4.0f);
    spLOD->SetLODData(spRanges);
    spLOD->SetScale(3.0f);
    spLOD->SetTranslate(NiPoint3(0, 10, 0));
    spLOD->Update(0.0f);
    // The centre is scaled and then moved: (1, 0, 0) * 3 + (0, 10, 0) = (3, 10, 0). The range
    // limits only scale: 2 * 3 = 6 and 4 * 3 = 12.
    EXPECT_EQ(spRanges->GetWorldCenter(), NiPoint3(3, 10, 0));
    EXPECT_EQ(spRanges->GetRange(0)->m_fWorldNear, 6.0f);
    EXPECT_EQ(spRanges->GetRange(0)->m_fWorldFar, 12.0f);
}

TEST_F(NiSwitchNodeTest, ForcedLevelIndices) {
    NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
    // With no ranges there is no level to clamp to, so the answer is -1 even for level 0.
    EXPECT_EQ(spRanges->GetLODIndex(0), -1);
    spRanges->SetNumRanges(3);
    spRanges->SetRange(0, 0.0f, 1.0f);
    spRanges->SetRange(1, 1.0f, 2.0f);
    spRanges->SetRange(2, 2.0f, 3.0f);
    for (int iLevel : {-5, 0, 1, 2, 9}) {
        // A forced level is clamped to the ranges that exist: -5 gives 0 and 9 gives 2, the last
        // of three.
        EXPECT_EQ(spRanges->GetLODIndex(iLevel), std::min(std::max(iLevel, 0), 2));
    }
    NiRefPtr<NiScreenLODData> spScreen = new NiScreenLODData;
    spScreen->SetNumProportions(2);
    // Two proportions separate three levels, so the highest index is 2, equal to the number of
    // proportions and not one less as with ranges.
    const std::pair<int, int> kScreenCases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}};
    for (const auto& kCase : kScreenCases) {
        EXPECT_EQ(spScreen->GetLODIndex(kCase.first), kCase.second) << kCase.first;
    }
}

TEST_F(NiSwitchNodeTest, ScreenLevelsCountTheProportionsAboveTheProjectedSize) {
    // The default frustum's half-extents are 0.5, so the projected size is 2 * radius / d.
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    spLOD->SetTranslate(NiPoint3(10, 0, 0));
    spLOD->Update(0.0f);
    NiRefPtr<NiScreenLODData> spScreen = new NiScreenLODData;
    spScreen->SetNumProportions(2);
    spScreen->SetProportion(0, 0.5f);
    spScreen->SetProportion(1, 0.2f);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);

    // With d = 10 the projected sizes are 0.6, 0.3, 0.1 and 4. Against 0.5 and 0.2, no proportion
    // is above 0.6, one is above 0.3 and both are above 0.1, hence levels 0, 1 and 2. Radius 20
    // puts the camera inside the sphere and still gives level 0.
    const std::pair<float, int> kCases[] = {{3.0f, 0}, {1.5f, 1}, {0.5f, 2}, {20.0f, 0}};
    for (const auto& kCase : kCases) {
        spScreen->SetBound(NiBound(NiPoint3::ZERO, kCase.first));
        // The data is not attached to the node in this test, so the node's update can't refresh
        // its world bound. It has to be done by hand after each change of the bound.
        spScreen->UpdateWorldData(spLOD);
        EXPECT_EQ(spScreen->GetLODLevel(spCamera, spLOD), kCase.second) << kCase.first;
    }
}

TEST_F(NiSwitchNodeTest, ScreenBoundOfRadiusZeroComesFromTheChildren) {
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf(NiBound(NiPoint3::ZERO, 2.0f));
    spLeaf->SetTranslate(NiPoint3(0, 4, 0));
    spLOD->AttachChild(spLeaf);
    // A second, empty slot and a child inside the first add nothing.
    spLOD->SetAt(2, new TestLeaf(NiBound(NiPoint3::ZERO, 0.5f)));
    // This sphere's farthest point is 0.5 + 0.5 = 1 from the first one's centre, well within its
    // radius of 2, so the merged bound stays that of the first child.
    spLOD->GetAt(2)->SetTranslate(NiPoint3(0, 4.5f, 0));
    NiRefPtr<NiScreenLODData> spScreen = new NiScreenLODData;
    spLOD->SetLODData(spScreen);
    spLOD->SetTranslate(NiPoint3(10, 0, 0));
    spLOD->Update(0.0f);
    EXPECT_EQ(spScreen->GetWorldBound(), NiBound(NiPoint3(10, 4, 0), 2.0f));
    // The bound kept in the data is in the node's own space: the world centre (10, 4, 0) without
    // the node's translation (10, 0, 0).
    EXPECT_EQ(spScreen->GetBound(), NiBound(NiPoint3(0, 4, 0), 2.0f));
}

TEST_F(NiSwitchNodeTest, SwitchAndLODNodesComeBackEqual) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    spSwitch->AttachChild(new TestLeaf);
    spSwitch->SetIndex(0);
    spSwitch->SetUpdateOnlyActiveChild(false);
    spRoot->AttachChild(spSwitch);

    NiRefPtr<NiLODNode> spRangeNode = new NiLODNode;
    NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
    spRanges->SetCenter(NiPoint3(1, 2, 3));
    spRanges->SetNumRanges(2);
    spRanges->SetRange(0, 0.0f, 5.0f);
    spRanges->SetRange(1, 5.0f, 50.0f);
    spRangeNode->SetLODData(spRanges);
    spRoot->AttachChild(spRangeNode);

    NiRefPtr<NiLODNode> spScreenNode = new NiLODNode;
    NiRefPtr<NiScreenLODData> spScreen = new NiScreenLODData;
    spScreen->SetBound(NiBound(NiPoint3(0, 0, 1), 4.0f));
    spScreen->SetNumProportions(3);
    spScreen->SetProportion(0, 0.5f);
    spScreen->SetProportion(1, 0.25f);
    spScreen->SetProportion(2, 0.1f);
    spScreenNode->SetLODData(spScreen);
    spRoot->AttachChild(spScreenNode);
    // An LOD node without data covers the null data link in the saved file.
    spRoot->AttachChild(new NiLODNode);

    NiRefPtr<NiObject> spLoaded = RoundTrip(spRoot);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spRoot->IsEqual(spLoaded));
    auto* pkLoadedRoot = NiDynamicCast<NiNode>(static_cast<NiObject*>(spLoaded));
    ASSERT_TRUE(pkLoadedRoot);
    auto* pkLoadedSwitch = NiDynamicCast<NiSwitchNode>(pkLoadedRoot->GetAt(0));
    ASSERT_TRUE(pkLoadedSwitch);
    EXPECT_EQ(pkLoadedSwitch->GetIndex(), 0);
    EXPECT_FALSE(pkLoadedSwitch->GetUpdateOnlyActiveChild());

    // Different range bounds, index or data kind make them unequal.
    spRanges->SetRange(1, 5.0f, 60.0f);
    EXPECT_FALSE(spRoot->IsEqual(spLoaded));
    // Each change is undone before the next one, so every comparison fails because of a single
    // difference.
    spRanges->SetRange(1, 5.0f, 50.0f);
    spSwitch->SetIndex(-1);
    EXPECT_FALSE(spRoot->IsEqual(spLoaded));
    spSwitch->SetIndex(0);
    spRangeNode->SetLODData(new NiScreenLODData);
    EXPECT_FALSE(spRoot->IsEqual(spLoaded));
}

TEST_F(NiSwitchNodeTest, CloneDuplicatesTheLODData) {
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
    spRanges->SetNumRanges(1);
    spRanges->SetRange(0, 1.0f, 2.0f);
    spLOD->SetLODData(spRanges);
    spLOD->SetIndex(0);
    NiRefPtr<NiObject> spClone = spLOD->Clone();
    auto* pkClone = NiDynamicCast<NiLODNode>(static_cast<NiObject*>(spClone));
    ASSERT_TRUE(pkClone);
    ASSERT_TRUE(pkClone->GetLODData());
    // The clone owns a separate data object with equal contents, so editing the ranges of one node
    // does not alter the other.
    EXPECT_NE(pkClone->GetLODData(), spRanges);
    EXPECT_TRUE(spLOD->IsEqual(pkClone));
}

TEST_F(NiSwitchNodeTest, OldFilesKeepSwitchFlagsInTheObjectFlagsAndRangesInline) {
    // 10.0.1.0: switch flags from the high byte of the old flags; inline ranges.
    {
        // Only the node's class is listed because the ranges are part of the node here. The loader
        // has to create the NiRangeLODData object itself.
        SceneFile kFile(NiStreamVersion(10, 0, 1, 0), {"NiLODNode"});
        SceneFile::AVFields kFields;
        kFields.m_usFlags = 0x0010; // high byte 0: update every child
        kFile.BeginObjectNET(0, "lod").AVObject(kFields).Node({});
        kFile.Bytes().I32(1);
        kFile.Point(NiPoint3(1, 2, 3));
        // The count comes first, then a near and far pair for each range: 0 to 10 and 10 to 20.
        kFile.Bytes().U32(2).Float(0).Float(10).Float(10).Float(20);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkLOD = NiDynamicCast<NiLODNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkLOD);
        EXPECT_FALSE(pkLOD->GetUpdateOnlyActiveChild());
        EXPECT_EQ(pkLOD->GetIndex(), 1);
        auto* pkRanges = NiDynamicCast<NiRangeLODData>(pkLOD->GetLODData());
        ASSERT_TRUE(pkRanges);
        EXPECT_EQ(pkRanges->GetCenter(), NiPoint3(1, 2, 3));
        ASSERT_EQ(pkRanges->GetNumRanges(), 2u);
        EXPECT_EQ(pkRanges->GetRange(1)->m_fFar, 20.0f);
    }
    // 10.0.1.12: the switch flags are read and the data is a link.
    {
        SceneFile kFile(NiStreamVersion(10, 0, 1, 12), {"NiLODNode", "NiRangeLODData"});
        kFile.BeginObjectNET(0, "lod").AVObject({}).Node({});
        // Switch flags, index and data link, in that order. Flag value 1 means that only the
        // active child is updated, and link 1 refers to the second object, written next.
        kFile.Bytes().U16(1).I32(0).U32(1);
        kFile.BeginObject(1).Point(NiPoint3(0, 0, 0));
        kFile.Bytes().U32(1).Float(0).Float(100);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkLOD = NiDynamicCast<NiLODNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkLOD);
        EXPECT_TRUE(pkLOD->GetUpdateOnlyActiveChild());
        auto* pkRanges = NiDynamicCast<NiRangeLODData>(pkLOD->GetLODData());
        ASSERT_TRUE(pkRanges);
        EXPECT_EQ(pkRanges->GetRange(0)->m_fFar, 100.0f);
    }
}

TEST_F(NiSwitchNodeTest, DamagedRangeCountsFailTheLoad) {
    SceneFile kFile(NiStreamVersion(10, 0, 1, 0), {"NiLODNode"});
    kFile.BeginObjectNET(0, "lod").AVObject({}).Node({});
    kFile.Bytes().I32(0);
    kFile.Point(NiPoint3(1, 2, 3));
    // The count claims 2^30 ranges while only one pair follows. At 8 bytes a pair that is 2^33
    // bytes, which becomes 0 in 32-bit arithmetic, so a size check done in 32 bits would not
    // notice it.
    kFile.Bytes().U32(0x40000000).Float(0).Float(10);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

TEST_F(NiSwitchNodeTest, DebugStrings) {
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    // A new LOD node starts with index 0, unlike a plain switch node, which starts with -1.
    EXPECT_EQ(DebugLinesAfter(spLOD, "NiSwitchNode"),
              (std::vector<std::string>{"m_iIndex = 0", "m_bUpdateOnlyActive = true",
                                        "--- NiLODNode ---", "NULL LOD Data"}));
    NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
    spRanges->SetNumRanges(1);
    spRanges->SetRange(0, 1.5f, 20.0f);
    const std::vector<std::string> kLines = DebugLinesAfter(spRanges, "NiRangeLODData");
    ASSERT_EQ(kLines.size(), 3u);
    EXPECT_EQ(kLines[2], "range[0] = 1.5   20");
    NiRefPtr<NiScreenLODData> spScreen = new NiScreenLODData;
    spScreen->SetNumProportions(1);
    spScreen->SetProportion(0, 0.25f);
    const std::vector<std::string> kScreen = DebugLinesAfter(spScreen, "NiScreenLODData");
    ASSERT_EQ(kScreen.size(), 3u);
    EXPECT_EQ(kScreen[2], "Proportion[0] = 0.25");
}

} // namespace
