/*
 * Drives the base renderer through a recording test double and checks the rules it enforces
 * itself: the order of frame steps, one render-target group at a time, the lock depth around a
 * group, which draws and camera settings reach the device, and the global renderer pointer. Each
 * test builds a FrameRenderer on the stack, calls the NiRenderer interface, then compares results,
 * state getters and the recorded hook calls. A call refused by the base leaves no hook in the
 * record, while one refused by the device does, and that tells the two cases apart. Work on a
 * group runs BeginFrame, begin group, end group, EndFrame, DisplayFrame, or uses the off-screen
 * flag instead of a frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "platform/system/DebugOutput.h"

namespace {

// The test renderer with a group of its own and a record of the depth/stencil format
// question.
class FrameRenderer : public TestRenderer {
public:
    // Without OWN_DEFAULT_GROUP the default group would be null, and the tests that bind it would
    // have nothing to begin.
    FrameRenderer() : TestRenderer(OWN_DEFAULT_GROUP) {}

    // Echoes the format it was given, so a null question gets a null answer, and keeps the
    // arguments so that a test can see what the base class asked for.
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* pkFormat,
                                                       std::uint32_t uiDepth,
                                                       std::uint32_t uiStencil) const override {
        m_kFormatQuestion = {pkFormat, uiDepth, uiStencil};
        return pkFormat;
    }

    struct FormatQuestion {
        const NiPixelFormat* m_pkFormat = nullptr;
        std::uint32_t m_uiDepth = 0;
        std::uint32_t m_uiStencil = 0;
    };
    // Mutable because the override that fills it is const.
    mutable FormatQuestion m_kFormatQuestion;
};

// A shape and its data for drawing.
NiRefPtr<NiTriShape> MakeShape() {
    // One triangle with three corners and the indices 0, 1, 2. Both arrays are heap arrays handed
    // over as raw pointers, and nothing in these tests deletes them afterwards.
    NiPoint3* pkVertices = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
}

// Captures the system debugger output while it lives.
class DebugCapture {
public:
    // Installing a sink returns the one before it, which the destructor puts back. Captures that
    // overlap must therefore end in reverse order, as nested scopes do.
    DebugCapture() {
        m_kPrevious =
            SetDebugOutputSink([this](const char* pcText) { m_kTexts.push_back(pcText); });
    }
    ~DebugCapture() { SetDebugOutputSink(m_kPrevious); }
    // The installed sink holds this object's address. A copy would not receive any texts, and its
    // destructor would restore the previous sink while the first object still expected to listen.
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Each text is copied into a string, so it can be compared after the call that produced it has
    // returned.
    std::vector<std::string> m_kTexts;

private:
    DebugOutputSink m_kPrevious;
};

class NiRendererTest : public CoreLibraryTest {};

// Tries both valid and invalid steps in each of the three frame states. A refused step must leave
// the state as it was, so that the next valid step still works.
TEST_F(NiRendererTest, FramesRunIdleToFrameToEndedToIdle) {
    FrameRenderer kRenderer;
    EXPECT_EQ(kRenderer.GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    // Out of order: refused, and no hook is called.
    EXPECT_FALSE(kRenderer.EndFrame());
    EXPECT_FALSE(kRenderer.DisplayFrame());
    EXPECT_TRUE(kRenderer.m_kCalls.empty());
    EXPECT_EQ(kRenderer.GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);

    EXPECT_TRUE(kRenderer.BeginFrame());
    EXPECT_EQ(kRenderer.GetFrameState(), NiRenderer::FRAMESTATE_INSIDE_FRAME);
    EXPECT_FALSE(kRenderer.BeginFrame());
    EXPECT_FALSE(kRenderer.DisplayFrame());
    EXPECT_TRUE(kRenderer.EndFrame());
    EXPECT_EQ(kRenderer.GetFrameState(), NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    EXPECT_FALSE(kRenderer.BeginFrame());
    EXPECT_FALSE(kRenderer.EndFrame());
    // The counter moves when a frame is displayed, not when it ends: still 0 after EndFrame, 1
    // after DisplayFrame, and still 1 after the refused second display.
    EXPECT_EQ(kRenderer.GetFrameCounter(), 0u);
    EXPECT_TRUE(kRenderer.DisplayFrame());
    EXPECT_EQ(kRenderer.GetFrameCounter(), 1u);
    EXPECT_FALSE(kRenderer.DisplayFrame());
    EXPECT_EQ(kRenderer.GetFrameCounter(), 1u);
    // Ten frame calls were made above and seven were refused, so just the three accepted ones may
    // appear in the record.
    EXPECT_EQ(kRenderer.CallNames(),
              (std::vector<std::string>{"OnBeginFrame", "OnEndFrame", "OnDisplayFrame"}));
}

// The state may advance only after the hook has agreed. Each case brings a new renderer to the
// state its step needs and then lets the device refuse that step.
TEST_F(NiRendererTest, ADeviceThatRefusesKeepsTheFrameState) {
    struct Case {
        const char* m_pcStep;
        // Serves both as the number of set-up steps and as the expected state value, so the test
        // relies on the states being numbered 0, 1 and 2 in frame order.
        std::uint32_t m_uiStateBefore;
    };
    // For "display" the set-up begins and ends a frame, the device then refuses, and the state
    // must still be 2 with the counter at 0.
    for (const Case& kCase : {Case{"begin", 0}, Case{"end", 1}, Case{"display", 2}}) {
        FrameRenderer kRenderer;
        if (kCase.m_uiStateBefore >= 1) {
            ASSERT_TRUE(kRenderer.BeginFrame());
        }
        if (kCase.m_uiStateBefore >= 2) {
            ASSERT_TRUE(kRenderer.EndFrame());
        }
        // Switched off only after the set-up, since those steps need an agreeing device to reach
        // the starting state.
        kRenderer.m_bDeviceAgrees = false;
        const std::string kStep = kCase.m_pcStep;
        const bool bResult = kStep == "begin" ? kRenderer.BeginFrame()
                             : kStep == "end" ? kRenderer.EndFrame()
                                              : kRenderer.DisplayFrame();
        EXPECT_FALSE(bResult) << kStep;
        EXPECT_EQ(kRenderer.GetFrameState(), kCase.m_uiStateBefore) << kStep;
        EXPECT_EQ(kRenderer.GetFrameCounter(), 0u);
    }
}

// A group can be begun only inside a frame and only while no other is in use. Lock counts are
// checked beside the results because an active group holds the render lock.
TEST_F(NiRendererTest, GroupsAreUsedOneAtATimeInsideAFrame) {
    FrameRenderer kRenderer;
    // Outside a frame: refused before any hook.
    EXPECT_FALSE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_FALSE(kRenderer.EndUsingRenderTargetGroup());
    EXPECT_TRUE(kRenderer.m_kCalls.empty());

    ASSERT_TRUE(kRenderer.BeginFrame());
    // Being in a frame is not enough to end a group; one must have been begun.
    EXPECT_FALSE(kRenderer.EndUsingRenderTargetGroup());
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_TRUE(kRenderer.IsTargetGroupActive());
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 1u);

    // A second group while one is in use: no hook, no change to the lock.
    kRenderer.m_kCalls.clear();
    // This is the very group already in use, so beginning the same one again is refused just like
    // beginning a different one.
    EXPECT_FALSE(kRenderer.BeginUsingRenderTargetGroup(kRenderer.m_spDefaultGroup, 0));
    EXPECT_TRUE(kRenderer.m_kCalls.empty());
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 1u);

    EXPECT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    EXPECT_FALSE(kRenderer.IsTargetGroupActive());
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 0u);
    // Again, any number of times within the frame.
    EXPECT_TRUE(kRenderer.BeginUsingRenderTargetGroup(kRenderer.m_spDefaultGroup,
                                                      NiRenderer::CLEAR_ZBUFFER));
    EXPECT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    EXPECT_TRUE(kRenderer.EndFrame());
    EXPECT_TRUE(kRenderer.DisplayFrame());
}

// Compares two counts: the lock depth, which follows every lock and unlock, and the hook calls,
// which happen only when the depth leaves or returns to zero.
TEST_F(NiRendererTest, TheLockHooksRunAtTheOutermostDepthOnly) {
    FrameRenderer kRenderer;
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    EXPECT_EQ(kRenderer.CallsOf("OnLockRenderer").size(), 1u);
    kRenderer.LockRenderer();
    // The group holds the first level and LockRenderer adds a second, taking the precache lock as
    // well. The group alone does not hold the precache lock, which is why that count falls back to
    // 0 below.
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 2u);
    EXPECT_EQ(kRenderer.GetPrecacheLock().GetLockCount(), 1u);
    kRenderer.UnlockRenderer();
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 1u);
    EXPECT_EQ(kRenderer.GetPrecacheLock().GetLockCount(), 0u);
    EXPECT_EQ(kRenderer.CallsOf("OnLockRenderer").size(), 1u);
    EXPECT_TRUE(kRenderer.CallsOf("OnUnlockRenderer").empty());
    // Ending the group gives up the last level, and only now does the unlock hook run.
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    EXPECT_EQ(kRenderer.CallsOf("OnUnlockRenderer").size(), 1u);

    // Outside any group LockRenderer runs the hooks itself.
    kRenderer.LockRenderer();
    // The record is not cleared in this test, so the counts add up: one call from the group above
    // and one from this lock.
    EXPECT_EQ(kRenderer.CallsOf("OnLockRenderer").size(), 2u);
    kRenderer.UnlockRenderer();
    EXPECT_EQ(kRenderer.CallsOf("OnUnlockRenderer").size(), 2u);
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 0u);
}

// A begin that fails must return exactly the lock level it took, whether or not the caller already
// held the lock.
TEST_F(NiRendererTest, ARefusedGroupGivesTheLockBack) {
    FrameRenderer kRenderer;
    ASSERT_TRUE(kRenderer.BeginFrame());
    kRenderer.LockRenderer();
    kRenderer.m_bDeviceAgrees = false;
    EXPECT_FALSE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_FALSE(kRenderer.IsTargetGroupActive());
    // The one level left belongs to the LockRenderer call above. A count of 2 would mean that the
    // failed begin leaked its level, and 0 that it gave away the caller's.
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 1u);
    kRenderer.UnlockRenderer();

    // At depth 1 the unlock hook runs before the lock is left.
    kRenderer.m_kCalls.clear();
    EXPECT_FALSE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    // The lock is taken before the device is asked, so a refusal still shows a matching pair of
    // lock hooks around the failed begin.
    EXPECT_EQ(kRenderer.CallNames(),
              (std::vector<std::string>{"OnLockRenderer", "OnBeginUsingRenderTargetGroup",
                                        "OnUnlockRenderer"}));
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 0u);

    // A device that refuses to end the group keeps it in use and the lock held.
    kRenderer.m_bDeviceAgrees = true;
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    // Refusal starts after the begin has succeeded, so that only the end is affected.
    kRenderer.m_bDeviceAgrees = false;
    EXPECT_FALSE(kRenderer.EndUsingRenderTargetGroup());
    EXPECT_TRUE(kRenderer.IsTargetGroupActive());
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 1u);
    kRenderer.m_bDeviceAgrees = true;
    // Since the refused end changed nothing, the same call can be repeated and succeeds once the
    // device agrees.
    EXPECT_TRUE(kRenderer.EndUsingRenderTargetGroup());
}

// The null check must come before the lock and the hook, so a refused null leaves the lock count
// at 0 and no begin in the record.
TEST_F(NiRendererTest, ANullGroupIsRefusedWithItsText) {
    FrameRenderer kRenderer;
    ASSERT_TRUE(kRenderer.BeginFrame());
    // Created after BeginFrame, so it collects only texts from the calls below.
    DebugCapture kCapture;
    EXPECT_FALSE(kRenderer.BeginUsingRenderTargetGroup(nullptr, NiRenderer::CLEAR_ALL));
    EXPECT_EQ(kCapture.m_kTexts,
              std::vector<std::string>{
                  "NiRenderer::BeginUsingRenderTargetGroup> Failed - NULL pointer for render "
                  "target. Call BeginUsingDefaultRenderTargetGroup if you intended to use the "
                  "backbuffer instead."});
    EXPECT_EQ(kRenderer.GetRenderLock().GetLockCount(), 0u);
    EXPECT_TRUE(kRenderer.CallsOf("OnBeginUsingRenderTargetGroup").empty());

    // Outside a frame the state test comes first: no text.
    ASSERT_TRUE(kRenderer.EndFrame());
    EXPECT_FALSE(kRenderer.BeginUsingRenderTargetGroup(nullptr, NiRenderer::CLEAR_ALL));
    // Still just the one text from the first attempt.
    EXPECT_EQ(kCapture.m_kTexts.size(), 1u);
}

// With the off-screen flag set, groups may be used and rendering is allowed although no frame was
// begun, while BeginFrame and EndFrame are both refused.
TEST_F(NiRendererTest, AnOffscreenFrameActsAsAFrame) {
    FrameRenderer kRenderer;
    kRenderer.SetOffscreenFrame(true);
    EXPECT_FALSE(kRenderer.BeginFrame());
    EXPECT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_TRUE(kRenderer.IsRenderingAllowed());
    EXPECT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    EXPECT_FALSE(kRenderer.EndFrame());
    kRenderer.SetOffscreenFrame(false);
}

// Repeats one pair of draws in four situations. Drawing needs both an open frame and an active
// group, but the current states are set in all of them.
TEST_F(NiRendererTest, BatchedGeometryDrawsOnlyInAFrameWithAGroup) {
    FrameRenderer kRenderer;
    NiRefPtr<NiTriShape> spShape = MakeShape();
    // Gives the shape the property state that is compared with the renderer's near the end of the
    // test.
    spShape->UpdateProperties();
    NiRefPtr<NiDynamicEffectState> spEffects = new NiDynamicEffectState;
    spShape->PushEffects(spEffects);
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips(new NiTriStripsData);

    struct Step {
        const char* m_pcName;
        // Applies to both draws of a step: each is expected once, or neither at all.
        bool m_bDraws;
    };
    auto fnDraw = [&](const Step& kStep) {
        kRenderer.m_kCalls.clear();
        // Cleared first so that states left by an earlier step cannot satisfy the check.
        kRenderer.SetCurrentStates(nullptr, nullptr);
        // The shape goes first and the strips second, so the strips' effect state must have
        // replaced the shape's by the time it is checked.
        kRenderer.BatchRenderShape(spShape);
        kRenderer.BatchRenderStrips(spStrips);
        // The geometry's own states become current whether or not it is drawn.
        EXPECT_EQ(kRenderer.GetEffectState(), spStrips->GetEffectState()) << kStep.m_pcName;
        EXPECT_EQ(kRenderer.CallsOf("RenderShape").size(), kStep.m_bDraws ? 1u : 0u)
            << kStep.m_pcName;
        EXPECT_EQ(kRenderer.CallsOf("RenderStrips").size(), kStep.m_bDraws ? 1u : 0u)
            << kStep.m_pcName;
    };
    fnDraw({"idle", false});
    ASSERT_TRUE(kRenderer.BeginFrame());
    fnDraw({"in a frame without a group", false});
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    fnDraw({"in a group", true});
    // The device must receive the shape itself, so the recorded address is compared as well as the
    // count.
    EXPECT_EQ(kRenderer.CallsOf("RenderShape"), std::vector<const void*>{spShape});
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    ASSERT_TRUE(kRenderer.EndFrame());
    fnDraw({"frame ended", false});

    // The frame has ended and nothing is drawn here, yet the shape's own property and effect
    // states must still become current.
    kRenderer.SetCurrentStates(nullptr, nullptr);
    kRenderer.BatchRenderShape(spShape);
    EXPECT_EQ(kRenderer.GetPropertyState(), spShape->GetPropertyState());
    EXPECT_EQ(kRenderer.GetEffectState(), spEffects);

    NiRefPtr<NiPropertyState> spState = new NiPropertyState;
    // BeginBatch sets both states directly, without any geometry.
    kRenderer.BeginBatch(spState, spEffects);
    EXPECT_EQ(kRenderer.GetPropertyState(), spState);
    EXPECT_EQ(kRenderer.GetEffectState(), spEffects);
    // The renderer was declared first and so outlives the local states; this leaves it with none
    // of them set.
    kRenderer.SetCurrentStates(nullptr, nullptr);
}

TEST_F(NiRendererTest, CameraDataReachesTheDeviceOnlyInAGroup) {
    FrameRenderer kRenderer;
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    kRenderer.SetCameraData(spCamera);
    ASSERT_TRUE(kRenderer.BeginFrame());
    kRenderer.SetCameraData(spCamera);
    // Neither the call before the frame nor the one in a frame without a group may get through.
    EXPECT_TRUE(kRenderer.CallsOf("SetCameraData").empty());
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    kRenderer.SetCameraData(spCamera);
    kRenderer.SetCameraData(static_cast<const NiCamera*>(nullptr));
    // Of the four calls in this test only the third counts: the first two had no group and the
    // last had no camera.
    EXPECT_EQ(kRenderer.CallsOf("SetCameraData").size(), 1u);
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
}

// Constructing a renderer makes it the global one, replacing the one before. The static forwarders
// act on whichever is current and must also cope with there being none.
TEST_F(NiRendererTest, OneGlobalRendererReachedByTheForwarders) {
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    NiRefPtr<NiTriShapeData> spOrphan = new NiTriShapeData;
    // Without a renderer the forwarders do nothing.
    NiRenderer::RemoveGeometryData(spOrphan);
    NiRenderer::RemoveSkinInstance(nullptr);
    // Releases the data while no renderer exists, so its destructor also runs without one.
    spOrphan = nullptr;
    {
        FrameRenderer kFirst;
        EXPECT_EQ(NiRenderer::GetRenderer(), &kFirst);
        {
            FrameRenderer kSecond;
            EXPECT_EQ(NiRenderer::GetRenderer(), &kSecond);
            // The null material is passed on to the current renderer, and the record shows that
            // only the newest one received it.
            NiRenderer::RemoveMaterial(nullptr);
            EXPECT_EQ(kSecond.CallNames(), std::vector<std::string>{"PurgeMaterial"});
            EXPECT_TRUE(kFirst.m_kCalls.empty());
        }
        // A renderer going clears the pointer, though the first one lives on.
        EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
        FrameRenderer kThird;
        // Clears the pointer while two renderers are still alive. Their destructors run afterwards
        // and must leave it null.
        NiRenderer::ClearRenderer();
        EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    }
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
}

TEST_F(NiRendererTest, DestructorsPurgeTheirRendererData) {
    // Declared outside the block so that it is still there to record the purges when the objects
    // die.
    FrameRenderer kRenderer;
    // Plain addresses for comparison only. The objects are gone when they are checked, so these
    // must not be dereferenced.
    const void* pvData = nullptr;
    const void* pvSkin = nullptr;
    const void* pvPartition = nullptr;
    {
        NiRefPtr<NiTriShape> spShape = MakeShape();
        pvData = spShape->GetModelData();
        auto spBones = std::make_unique<NiSkinData::BoneData[]>(1);
        NiRefPtr<NiSkinData> spSkinData = new NiSkinData(1, std::move(spBones), NiTransform());
        auto spBoneArray = std::make_unique<NiAVObject*[]>(1);
        // The shape is both the skin's only bone and the object it is attached to. The shape must
        // die with the block, which a counted reference from the skin back to it would prevent.
        spBoneArray[0] = spShape;
        NiRefPtr<NiSkinInstance> spSkin =
            new NiSkinInstance(spSkinData, spShape, std::move(spBoneArray));
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        spSkin->SetSkinPartition(spPartition);
        spShape->SetSkinInstance(spSkin);
        pvSkin = spSkin;
        pvPartition = spPartition;
    }
    // Comparing with a one-element list checks the address and also that the purge happened
    // exactly once.
    EXPECT_EQ(kRenderer.CallsOf("PurgeGeometryData"), std::vector<const void*>{pvData});
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinInstance"), std::vector<const void*>{pvSkin});
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinPartitionRendererData"),
              std::vector<const void*>{pvPartition});
}

TEST_F(NiRendererTest, BaseAnswersOfTheInterface) {
    FrameRenderer kRenderer;
    NiRefPtr<NiTriShape> spShape = MakeShape();
    EXPECT_FALSE(kRenderer.PrecacheGeometry(spShape, 4, 4));
    EXPECT_TRUE(kRenderer.SetReservedSetting(7));
    // Starts from 0, so the 32 and 8 expected below can only come from the base class asking for
    // them.
    kRenderer.m_kFormatQuestion.m_uiDepth = 0;
    EXPECT_EQ(kRenderer.GetDefaultDepthStencilFormat(nullptr), nullptr);
    EXPECT_EQ(kRenderer.m_kFormatQuestion.m_uiDepth, 32u);
    EXPECT_EQ(kRenderer.m_kFormatQuestion.m_uiStencil, 8u);

    // A value no successful conversion is expected to leave, used to show that a failed call does
    // not write its output.
    float fX = -1.0f;
    float fY = -1.0f;
    // No group is in use yet, so there is nothing to measure the pixel against.
    EXPECT_FALSE(kRenderer.PixelToViewportPoint(1, 1, fX, fY));
    // A group without buffers has no size to divide by.
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    EXPECT_FALSE(kRenderer.PixelToViewportPoint(1, 1, fX, fY));
    EXPECT_EQ(fX, -1.0f);
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());

    NiDebugStringArray kStrings;
    kRenderer.GetDebugStrings(kStrings);
    // Must stop the test on failure, because the index GetSize() - 1 below needs at least one
    // entry.
    ASSERT_GT(kStrings.GetSize(), 0u);
    EXPECT_STREQ(kStrings.GetAt(0), "--- NiObject ---");
    // The root class comes first and NiRenderer last; the test classes add no entry of their own.
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- NiRenderer ---");
}

TEST_F(NiRendererTest, TheAccumulatorIsHeldByReference) {
    class CountingAccumulator : public NiAccumulator {
    public:
        void AddVisibleArray(NiVisibleArray&) override {}
    };
    FrameRenderer kRenderer;
    NiRefPtr<NiAccumulator> spAccumulator = new CountingAccumulator;
    kRenderer.SetAccumulator(spAccumulator);
    // One reference is the local pointer's and the other the renderer's.
    EXPECT_EQ(spAccumulator->GetRefCount(), 2u);
    // Setting the same accumulator again must neither add a reference nor drop the one held.
    kRenderer.SetAccumulator(spAccumulator);
    EXPECT_EQ(spAccumulator->GetRefCount(), 2u);
    EXPECT_EQ(kRenderer.GetAccumulator(), spAccumulator);
    kRenderer.SetAccumulator(nullptr);
    // Setting null releases the renderer's reference and leaves just the local one.
    EXPECT_EQ(spAccumulator->GetRefCount(), 1u);
}

} // namespace
