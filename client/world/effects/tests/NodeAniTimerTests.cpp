// The one-shot scene: attached under its parent at Start, its controllers started at the game
// time, and detached at the first update after the longest of them has run out.

#include "client/world/effects/NodeAniTimer.h"

#include <gtest/gtest.h>

#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenQuad.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/core/texture/NiMaterialProperty.h"

namespace {

// A node with a pulsing material whose keys end at 1.4 s.
struct PulsingNode {
    // The timer under test is handed only the node, so the pulse has to sit on a property of that
    // node for Start to reach it.
    PulsingNode() {
        spNode = new NiNode;
        spMaterial = new NiMaterialProperty;
        spNode->AttachPropertyRef(spMaterial);
        spPulse = KtScreenQuad::CreatePulseAlphaController();
        spPulse->SetTarget(spMaterial);
    }
    NiNodePtr spNode;
    NiRefPtr<NiMaterialProperty> spMaterial;
    NiRefPtr<NiAlphaController> spPulse;
};

// Started at 2.0 with keys ending at 1.4, the scene runs out at 3.4, so the update at 3.3 leaves
// it attached and the one at 3.45 detaches it.
TEST(NodeAniTimerTest, ASceneStaysUpUntilItsLongestAnimationHasRunOut) {
    PulsingNode kScene;
    NiNodePtr spParent = new NiNode;
    NodeAniTimer kTimer(kScene.spNode);
    // Start takes no time argument and uses the published frame time, so the time has to be
    // published before the call.
    PublishFrameTime(2.0f);
    kTimer.Start(spParent);
    EXPECT_TRUE(kTimer.IsRunning());
    EXPECT_EQ(kScene.spNode->GetParent(), spParent);
    EXPECT_TRUE(kScene.spPulse->GetActive());
    EXPECT_FLOAT_EQ(kScene.spPulse->GetStartTime(), 2.0f);
    for (float fTime : {2.0f, 2.7f, 3.3f}) {
        kTimer.Update(fTime);
        EXPECT_EQ(kScene.spNode->GetParent(), spParent) << fTime;
    }
    kTimer.Update(3.45f);
    EXPECT_FALSE(kTimer.IsRunning());
    EXPECT_EQ(kScene.spNode->GetParent(), nullptr);
    EXPECT_EQ(kTimer.GetNode(), kScene.spNode) << "kept for the next start";

    // A restart plays it again from the new time.
    PublishFrameTime(10.0f);
    kTimer.Start(spParent);
    EXPECT_EQ(kScene.spNode->GetParent(), spParent);
    EXPECT_FLOAT_EQ(kScene.spPulse->GetStartTime(), 10.0f);
    // The second run ends at 11.4 (10.0 + 1.4): 11.0 falls inside it and 11.5 after it.
    kTimer.Update(11.0f);
    EXPECT_TRUE(kTimer.IsRunning());
    kTimer.Update(11.5f);
    EXPECT_FALSE(kTimer.IsRunning());
}

// With no controller there is nothing to wait for, yet the node must outlast an update at the
// start time itself: 5.0 leaves it attached and 5.016 takes it off.
TEST(NodeAniTimerTest, ANodeWithoutControllersGoesAtTheFirstUpdateAfterItsStart) {
    NiNodePtr spNode = new NiNode;
    NiNodePtr spParent = new NiNode;
    NodeAniTimer kTimer(spNode);
    PublishFrameTime(5.0f);
    kTimer.Start(spParent);
    kTimer.Update(5.0f);
    EXPECT_EQ(spNode->GetParent(), spParent) << "no time has passed yet";
    kTimer.Update(5.016f);
    EXPECT_EQ(spNode->GetParent(), nullptr);
    EXPECT_FALSE(kTimer.IsRunning());
}

TEST(NodeAniTimerTest, HeldScenesStayAndLostParentsAreNotTouched) {
    PulsingNode kScene;
    NodeAniTimer kTimer(kScene.spNode);
    PublishFrameTime(1.0f);
    {
        // This is the test's only pointer to the parent, so the parent goes at the end of the
        // block while the timer still runs.
        NiNodePtr spParent = new NiNode;
        kTimer.Start(spParent);
        kTimer.SetHeld(true);
        // Without the hold the run would have ended at 2.4 (1.0 + 1.4), long before this update.
        kTimer.Update(9.0f);
        EXPECT_TRUE(kTimer.IsRunning()) << "held";
        EXPECT_EQ(kScene.spNode->GetParent(), spParent);
        kTimer.SetHeld(false);
    }
    // The parent is gone; the end only stops the timer.
    EXPECT_EQ(kScene.spNode->GetParent(), nullptr);
    kTimer.Update(9.5f);
    EXPECT_FALSE(kTimer.IsRunning());
}

TEST(NodeAniTimerTest, WithoutANodeOrBeforeAStartNothingHappens) {
    NodeAniTimer kEmpty;
    NiNodePtr spParent = new NiNode;
    PublishFrameTime(1.0f);
    kEmpty.Start(spParent);
    kEmpty.Update(5.0f);
    EXPECT_FALSE(kEmpty.IsRunning());
    EXPECT_EQ(spParent->GetEffectiveChildCount(), 0u);

    NiNodePtr spNode = new NiNode;
    // Here the node is given but Start is never called; Update alone must neither run the timer
    // nor attach the node.
    NodeAniTimer kIdle(spNode);
    kIdle.Update(5.0f);
    EXPECT_FALSE(kIdle.IsRunning());
    EXPECT_EQ(spNode->GetParent(), nullptr);
}

} // namespace
