/*
 * Runs whole frames through NiDrawScene and compares the names of the shapes that reach the
 * recording renderer. A typical test builds a scene, calls Prepare on it, draws it with a culler
 * and a visible array, then reads m_kRenderer.Drawn(). The first tests cover drawing without an
 * accumulator, where culling order decides. Later ones set an accumulator on the renderer and look
 * at blended sorting, and at how sort-adjust, switch and level-of-detail nodes change what is
 * drawn. Tests that draw repeatedly call Forget in between, since the renderer's record would
 * otherwise mix the draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiLODNode.h"
#include "engine/core/scene/NiRangeLODData.h"
#include "engine/core/scene/NiScreenLODData.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/core/scene/NiSwitchNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/DrawingTestSupport.h"

namespace {

using NiDrawSceneTest = DrawTest;

// A root with three opaque balls in front of the camera (x = 3, 4, 5) and one behind it.
NiRefPtr<NiNode> MakeRow() {
    // The balls are attached in the order b, behind, a, c, which is neither nearest first nor
    // farthest first. A drawn list of b, a, c can therefore come from culling order alone, not
    // from a sort by depth.
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AttachChild(MakeBall("b", {4, 0, 0}));
    spRoot->AttachChild(MakeBall("behind", {-6, 0, 0}));
    spRoot->AttachChild(MakeBall("a", {3, 0, 0}));
    spRoot->AttachChild(MakeBall("c", {5, 0, 0}));
    Prepare(spRoot);
    return spRoot;
}

TEST_F(NiDrawSceneTest, WithoutAnArrayNothingIsDrawnAndTheCameraIsNotSet) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiNode> spRoot = MakeRow();
    // Neither the culler nor the call below supplies an array, so there is nowhere to collect
    // visible geometry.
    NiFrustumPlaneSet kCuller(nullptr);
    NiDrawScene(spCamera, spRoot, kCuller, nullptr);
    EXPECT_TRUE(m_kRenderer.m_kCalls.empty());

    // Nor without a camera or a scene.
    NiVisibleArray kArray;
    NiDrawScene(nullptr, spRoot, kCuller, &kArray);
    NiDrawScene(spCamera, nullptr, kCuller, &kArray);
    EXPECT_TRUE(m_kRenderer.m_kCalls.empty());
}

TEST_F(NiDrawSceneTest, WithoutAnAccumulatorVisibleGeometryIsDrawnInCullingOrder) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiNode> spRoot = MakeRow();
    // Two slots with a growth step of 2: the three visible balls force the array to grow during
    // the cull.
    NiVisibleArray kOwn(2, 2);
    NiFrustumPlaneSet kCuller(&kOwn);
    // Left over from an earlier frame: emptied before the cull.
    NiRefPtr<NiTriShape> spStale = MakeBall("stale", {4, 0, 0});
    kOwn.Add(*spStale);

    NiDrawScene(spCamera, spRoot, kCuller);
    // The camera data has to reach the renderer before the first shape is drawn.
    EXPECT_EQ(m_kRenderer.CallNames().front(), "SetCameraData");
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"b", "a", "c"}));
    // Three, not four: the stale entry is gone and the ball behind the camera was never added.
    EXPECT_EQ(kOwn.GetCount(), 3u);

    // A target replaces the culler's array for the call.
    m_kRenderer.Forget();
    NiVisibleArray kTarget;
    NiDrawScene(spCamera, spRoot, kCuller, &kTarget);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(kTarget.GetCount(), 3u);
    // The culler must get its own array back once the call with a target is over.
    EXPECT_EQ(kCuller.GetVisibleArray(), &kOwn);
}

// A frame through the alpha accumulator, twice over: opaque shapes drawn in culling order as
// they are met, then the blended ones farthest first; the shape behind the camera never.
// Groups turned about the view axis keep their shapes' depths exact, so the order is known.
TEST_F(NiDrawSceneTest, AlphaAccumulatorFrameKeepsItsOrderAndCounts) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiNode> spRoot = new NiNode;
    std::vector<std::string> kOpaque;
    std::vector<std::pair<float, std::string>> kBlended;
    for (int iGroup = 0; iGroup < 3; iGroup++) {
        NiRefPtr<NiNode> spGroup = new NiNode;
        // The groups sit at x = 10, 20 and 30. Shape depths inside a group run from 0 to 5, so the
        // groups' depth ranges do not overlap.
        spGroup->SetTranslate(10.0f + 10.0f * static_cast<float>(iGroup), 0.0f, 0.0f);
        const float fAngle = 0.3f * static_cast<float>(iGroup + 1);
        // A turn about x changes y and z but leaves x alone, so a ball's depth is exactly the
        // group's x plus fDepth. The expected order can then be computed without rounding trouble.
        const NiMatrix3 kTurn(1.0f, 0.0f, 0.0f, 0.0f, std::cos(fAngle), -std::sin(fAngle), 0.0f,
                              std::sin(fAngle), std::cos(fAngle));
        spGroup->SetRotate(kTurn);
        spRoot->AttachChild(spGroup);
        for (int i = 0; i < 6; i++) {
            const std::string kName = "g" + std::to_string(iGroup) + "b" + std::to_string(i);
            // Depth order inside a group runs against the order of attachment.
            const float fDepth = static_cast<float>(5 - i);
            NiRefPtr<NiTriShape> spBall =
                MakeBall(kName.c_str(), {fDepth, 0.5f * static_cast<float>(i), 1.0f}, 0.25f);
            // Since 6 is a multiple of 3, this picks i = 0 and i = 3 in each group, giving six
            // blended and twelve opaque balls. Their depths are 15 and 12 in the first group, 25
            // and 22 in the second, 35 and 32 in the third.
            if ((iGroup * 6 + i) % 3 == 0) {
                SetAlpha(*spBall, true);
                kBlended.push_back({10.0f + 10.0f * static_cast<float>(iGroup) + fDepth, kName});
            } else {
                kOpaque.push_back(kName);
            }
            spGroup->AttachChild(spBall);
        }
    }
    spRoot->AttachChild(MakeBall("behind", {-20, 0, 0}));
    Prepare(spRoot);
    // Farthest first. The six depths all differ, so the unstable std::sort still gives a single
    // possible order: g2b0, g2b3, g1b0, g1b3, g0b0, g0b3.
    std::sort(kBlended.begin(), kBlended.end(),
              [](const auto& kA, const auto& kB) { return kA.first > kB.first; });
    // Opaque shapes were collected in attachment order, which is also culling order, and they all
    // come before the blended ones.
    std::vector<std::string> kExpected = kOpaque;
    for (const auto& kEntry : kBlended) {
        kExpected.push_back(kEntry.second);
    }

    NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
    m_kRenderer.SetAccumulator(spAccumulator);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    // The second frame reuses the same array and accumulator, so anything left over from the first
    // would show up as extra draws or a larger count.
    for (int iFrame = 0; iFrame < 2; iFrame++) {
        SCOPED_TRACE(iFrame);
        m_kRenderer.Forget();
        spRoot->Update(0.016f * static_cast<float>(iFrame + 1));
        NiDrawScene(spCamera, spRoot, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), kExpected);
        // Three groups of six balls; the one behind the camera is not counted.
        EXPECT_EQ(kArray.GetCount(), 18u);
        // The accumulator keeps the six blended shapes alone, as opaque ones are drawn when met.
        // The count may still be read after the draw has ended.
        EXPECT_EQ(spAccumulator->GetItemCount(), static_cast<std::int32_t>(kBlended.size()));
    }
    m_kRenderer.SetAccumulator(nullptr);
}

// An accumulator that logs the calls it receives.
class LoggingAccumulator : public NiAlphaAccumulator {
public:
    // The log is kept by reference, so the accumulator must not be called once the caller's vector
    // is gone.
    explicit LoggingAccumulator(std::vector<std::string>& kLog) : m_kLog(kLog) {}
    void BeginAccumulation(NiCamera* pkCamera) override {
        m_kLog.push_back("begin");
        NiAlphaAccumulator::BeginAccumulation(pkCamera);
    }
    void AddVisibleArray(NiVisibleArray& kArray) override {
        // The count is logged before the base class runs, so the entry shows what was handed over
        // whatever the base does with the array.
        m_kLog.push_back("add " + std::to_string(kArray.GetCount()));
        NiAlphaAccumulator::AddVisibleArray(kArray);
    }
    void EndAccumulation() override {
        m_kLog.push_back("end");
        NiAlphaAccumulator::EndAccumulation();
    }

private:
    std::vector<std::string>& m_kLog;
};

TEST_F(NiDrawSceneTest, TheRenderersAccumulatorGetsOneAccumulationPerDraw) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiNode> spRoot = MakeRow();
    std::vector<std::string> kLog;
    m_kRenderer.SetAccumulator(new LoggingAccumulator(kLog));
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiDrawScene(spCamera, spRoot, kCuller);
    // One begin, one add holding all three visible balls and one end, in that order. Adding the
    // balls in several batches would fail here even if the drawn result were the same.
    EXPECT_EQ(kLog, (std::vector<std::string>{"begin", "add 3", "end"}));
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"b", "a", "c"}));

    // Without a camera the array is not drawn.
    kLog.clear();
    // The array still holds the three balls of the last draw, so an empty log is due to the
    // missing camera and not to an empty array.
    NiDrawVisibleArray(nullptr, kArray);
    EXPECT_TRUE(kLog.empty());
}

// Two alpha balls under a sort-adjust node, added near first.
struct SortScene {
    // Culling meets near (x = 3) before far (x = 8), while blended sorting draws far before near.
    // The drawn order therefore tells directly whether sorting took place.
    explicit SortScene(std::int32_t iMode)
        : m_spRoot(new NiNode), m_spAdjust(new NiSortAdjustNode) {
        m_spAdjust->SetSortingMode(iMode);
        m_spRoot->AttachChild(m_spAdjust);
        for (const auto& kBall : {std::make_pair("near", 3.0f), std::make_pair("far", 8.0f)}) {
            NiRefPtr<NiTriShape> spBall = MakeBall(kBall.first, {kBall.second, 0, 0});
            SetAlpha(*spBall, true);
            m_spAdjust->AttachChild(spBall);
        }
    }
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiSortAdjustNode> m_spAdjust;
};

TEST_F(NiDrawSceneTest, SortAdjustNodeSwitchesSortingOffBelowIt) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    m_kRenderer.SetAccumulator(new NiAlphaAccumulator);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    // The value 7 is neither named mode and must behave like SORTING_ON, leaving the balls sorted.
    const struct {
        std::int32_t m_iMode;
        std::vector<std::string> m_kDrawn;
        bool m_bDisabled;
    } akCases[] = {{NiSortAdjustNode::SORTING_OFF, {"near", "far"}, true},
                   {NiSortAdjustNode::SORTING_ON, {"far", "near"}, false},
                   {7, {"far", "near"}, false}};
    for (const auto& kCase : akCases) {
        m_kRenderer.Forget();
        // The scene is freed at the end of each pass, while the array holds bare addresses.
        // GetAt(0) below is valid because it is read while kScene still exists; the next cull
        // empties the array before using it.
        SortScene kScene(kCase.m_iMode);
        Prepare(kScene.m_spRoot);
        NiDrawScene(spCamera, kScene.m_spRoot, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), kCase.m_kDrawn) << kCase.m_iMode;
        // The choice is also recorded on the geometry itself, so it can be read back after the
        // draw.
        EXPECT_EQ(kArray.GetAt(0)->GetSortingDisabled(), kCase.m_bDisabled);
    }
}

TEST_F(NiDrawSceneTest, NestedSortAdjustNodesLeaveTheOuterNodesChoice) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    m_kRenderer.SetAccumulator(new NiAlphaAccumulator);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    const struct {
        std::int32_t m_iOuter;
        std::int32_t m_iInner;
        std::vector<std::string> m_kDrawn;
    } akCases[] = {
        // The outer pass runs last: off inside on ends sorted, on inside off ends unsorted.
        {NiSortAdjustNode::SORTING_ON, NiSortAdjustNode::SORTING_OFF, {"far", "near"}},
        {NiSortAdjustNode::SORTING_OFF, NiSortAdjustNode::SORTING_ON, {"near", "far"}},
    };
    for (const auto& kCase : akCases) {
        m_kRenderer.Forget();
        SortScene kInner(kCase.m_iInner);
        NiRefPtr<NiSortAdjustNode> spOuter = new NiSortAdjustNode;
        spOuter->SetSortingMode(kCase.m_iOuter);
        // This gives the chain outer node, plain root, inner node, balls. The plain node between
        // the two shows that the outer choice reaches through other nodes.
        spOuter->AttachChild(kInner.m_spRoot);
        Prepare(spOuter);
        NiDrawScene(spCamera, spOuter, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), kCase.m_kDrawn) << kCase.m_iOuter << kCase.m_iInner;
    }
}

TEST_F(NiDrawSceneTest, SwitchNodeDrawsItsActiveChildOnly) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    for (const char* pcName : {"zero", "one", "two"}) {
        // All three balls share one position, so the camera sees them equally and the index alone
        // decides which is drawn.
        spSwitch->AttachChild(MakeBall(pcName, {5, 0, 0}));
    }
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    // Indices -1 and 3 lie just outside the children 0 to 2 and select nothing. Index 1 comes
    // after 2 to show that the switch can also go back.
    const std::pair<std::int32_t, std::vector<std::string>> akCases[] = {
        {-1, {}}, {0, {"zero"}}, {2, {"two"}}, {1, {"one"}}, {3, {}}};
    for (const auto& kCase : akCases) {
        m_kRenderer.Forget();
        spSwitch->SetIndex(kCase.first);
        Prepare(spSwitch);
        NiDrawScene(spCamera, spSwitch, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), kCase.second) << kCase.first;
    }
}

// A level-of-detail node with one ball per level, at kPosition.
NiRefPtr<NiLODNode> MakeLevels(NiLODData* pkData, std::uint32_t uiLevels) {
    // A child's position is its level number, so the children must be attached in order from level
    // 0 upwards.
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    for (std::uint32_t ui = 0; ui < uiLevels; ui++) {
        spLOD->AttachChild(MakeBall(("level " + std::to_string(ui)).c_str(), NiPoint3::ZERO));
    }
    // The node works with the caller's data object, so a test can change that object later and see
    // the effect in the next draw.
    spLOD->SetLODData(pkData);
    return spLOD;
}

TEST_F(NiDrawSceneTest, RangeLevelOfDetailSwitchesAtTheRangeBounds) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
    // The number of ranges is set before the ranges are filled in by index. The two share the
    // bound 10, leaving neither a gap nor an overlap between them.
    spRanges->SetNumRanges(2);
    spRanges->SetRange(0, 0.0f, 10.0f);
    spRanges->SetRange(1, 10.0f, 100.0f);
    NiRefPtr<NiLODNode> spLOD = MakeLevels(spRanges, 2);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    // A range holds its near distance and excludes its far one.
    const std::pair<float, std::vector<std::string>> akCases[] = {
        {9.99f, {"level 0"}}, {10.0f, {"level 1"}}, {99.99f, {"level 1"}}, {100.0f, {}}};
    // The node's x is its distance from the camera. At 9.99 it is inside 0 to 10, at exactly 10 it
    // belongs to the second range, and at 100 it has left both, so nothing is drawn.
    for (const auto& kCase : akCases) {
        m_kRenderer.Forget();
        spLOD->SetTranslate(kCase.first, 0, 0);
        Prepare(spLOD);
        NiDrawScene(spCamera, spLOD, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), kCase.second) << kCase.first;
    }
}

TEST_F(NiDrawSceneTest, ScreenLevelOfDetailSwitchesAtTheProportions) {
    // The frustum's half-extents are 1, so the projected size is radius / distance.
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiScreenLODData> spScreen = new NiScreenLODData;
    spScreen->SetNumProportions(2);
    spScreen->SetProportion(0, 0.5f);
    spScreen->SetProportion(1, 0.2f);
    // Three levels for two proportions: the last level is used when the projected size is below
    // both.
    NiRefPtr<NiLODNode> spLOD = MakeLevels(spScreen, 3);
    spLOD->SetTranslate(10, 0, 0);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    // A proportion not above the projected size picks its level.
    const std::pair<float, std::vector<std::string>> akCases[] = {
        {5.0f, {"level 0"}}, {4.99f, {"level 1"}}, {2.0f, {"level 1"}}, {1.99f, {"level 2"}}};
    // At distance 10, radius 5 gives 0.5 and still earns level 0, while 4.99 gives 0.499 and drops
    // to level 1. Radius 2 gives 0.2 for level 1, and 1.99 gives 0.199, which falls through to
    // level 2.
    for (const auto& kCase : akCases) {
        m_kRenderer.Forget();
        // The size is taken from the bound set on the data, not from the balls. Its centre is
        // relative to the node, so it stays at distance 10 while the radius varies.
        spScreen->SetBound(NiBound(NiPoint3::ZERO, kCase.first));
        Prepare(spLOD);
        NiDrawScene(spCamera, spLOD, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), kCase.second) << kCase.first;
    }
}

} // namespace
