// The world camera: the projection from the field of view, the camera's creation, the pull-in
// in front of what the segment pick meets, the occluder fading, the refused pitch band, the
// camera-locked word with the shake, and the camera answers the characters get.

#include <gtest/gtest.h>

#include <cmath>

#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "client/world/tests/WorldPickTestSupport.h"
#include "engine-ext/RdFadeNode.h"

using world_pick_test::Box;
using world_pick_test::MakeTriangle;
using world_pick_test::MakeVolumeNode;
using world_pick_test::Sphere;
using world_pick_test::WorldPickTest;

namespace {

// Adds the undisturbed first frame to the picking fixture. The tests place obstacles at m_kTarget
// + kUnit * distance, which puts them exactly on the line from the target to the camera.
class WorldCameraTest : public WorldPickTest {
protected:
    // FirstFrame
    //   The first update at fTime without obstacles: the camera's place, 300 from the target,
    //   into kPosition and the unit direction from the target to it into kUnit.
    void FirstFrame(float fTime, NiPoint3& kPosition, NiPoint3& kUnit) {
        // The scene's transforms must be current before the camera update picks against them.
        UpdateScene();
        TheWorld().UpdateCamera(fTime);
        kPosition = TheWorld().GetMainCamera()->GetWorldTranslate();
        // Read only after the update, because the update is what sets the target.
        m_kTarget = TheWorld().GetCameraTarget();
        kUnit = kPosition - m_kTarget;
        // The length is checked before the vector is normalized, since afterwards it is 1 whatever
        // the distance was.
        EXPECT_NEAR(kUnit.Length(), 300.0f, 1e-3f);
        kUnit.Normalize();
    }

    // The point the camera orbits (the player's look-at point, or where it was last).
    NiPoint3 m_kTarget;
};

// Each axis is compared on its own, so a failure names the axis that is off. The tolerance is per
// axis and not a limit on the distance between the points.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// The corner distance of the 1024 x 768 near plane times near (10) times 1.5.
const float kClearance = std::sqrt(0.62178f * 0.62178f + 0.46631f * 0.46631f) * 10.0f * 1.5f;

} // namespace

TEST_F(WorldCameraTest, TheProjectionTakesTheFieldOfViewAlongTheShorterSide) {
    World& kWorld = TheWorld();
    // The shorter side takes t, the tangent of half the angle, and the longer side takes t times
    // the aspect ratio. For 60 degrees at 1600 x 900, t = 0.57735 goes to the top and 0.57735 x 16
    // / 9 = 1.0264 to the right. At 768 x 1024 the two swap places.
    const struct {
        float fFieldOfView, fWidth, fHeight, fRight, fTop;
    } kCases[] = {
        {50.0f, 1024.0f, 768.0f, 0.62178f, 0.46631f}, // t = tan(25 degrees)
        {50.0f, 768.0f, 1024.0f, 0.46631f, 0.62178f},
        {90.0f, 600.0f, 600.0f, 1.0f, 1.0f},
        {60.0f, 1600.0f, 900.0f, 1.02640f, 0.57735f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.fWidth);
        kWorld.SetProjection(kCase.fFieldOfView, kCase.fWidth, kCase.fHeight);
        // Sky and scene share the sides and the near distance; they differ only in the far
        // distance, checked after this loop.
        for (const NiFrustum* pkFrustum : {&kWorld.GetSkyFrustum(), &kWorld.GetSceneFrustum()}) {
            EXPECT_NEAR(pkFrustum->m_fRight, kCase.fRight, 1e-4f);
            EXPECT_NEAR(pkFrustum->m_fLeft, -kCase.fRight, 1e-4f);
            EXPECT_NEAR(pkFrustum->m_fTop, kCase.fTop, 1e-4f);
            EXPECT_NEAR(pkFrustum->m_fBottom, -kCase.fTop, 1e-4f);
            EXPECT_FLOAT_EQ(pkFrustum->m_fNear, 10.0f);
        }
        EXPECT_FLOAT_EQ(kWorld.GetSkyFrustum().m_fFar, 1000000.0f);
        EXPECT_FLOAT_EQ(kWorld.GetSceneFrustum().m_fFar, 6000.0f);
        // The right side of the frustum scaled to a distance of 15: 0.62178 x 15 is about 9.33 in
        // the first case.
        EXPECT_NEAR(kWorld.GetSideExtent15(), kCase.fRight * 15.0f, 1e-3f);
    }

    // The screen size projects with the world's field of view; a size of nothing does not.
    const float fWidth = kWorld.GetScreenWidth();
    // Width and height are kept so that the size can be put back after the checks.
    const float fHeight = kWorld.GetScreenHeight();
    kWorld.SetScreenSize(768.0f, 1024.0f);
    EXPECT_FLOAT_EQ(kWorld.GetScreenWidth(), 768.0f);
    // The last case above projected with 60 degrees, yet this result belongs to 50: 0.46631 x 4 /
    // 3 is about 0.6217, where 60 degrees would give 0.7698. SetProjection therefore does not
    // replace the field of view that SetScreenSize uses.
    EXPECT_NEAR(kWorld.GetSceneFrustum().m_fTop, 0.62178f, 1e-4f);
    // The aspect ratio of this size would be 0 / 0. The call has to leave the last frustum in
    // place, and the finite check below would catch a NaN that slipped through.
    kWorld.SetScreenSize(0.0f, 0.0f);
    EXPECT_NEAR(kWorld.GetSceneFrustum().m_fTop, 0.62178f, 1e-4f);
    EXPECT_TRUE(std::isfinite(kWorld.GetSideExtent15()));
    kWorld.SetScreenSize(fWidth, fHeight);

    // The map loader's far distance.
    kWorld.SetSceneFar(World::kMapSceneFar);
    EXPECT_FLOAT_EQ(kWorld.GetSceneFrustum().m_fFar, 5000.0f);
    // Puts the far distance back after the map value.
    kWorld.SetSceneFar(World::kInitialSceneFar);
}

TEST_F(WorldCameraTest, CreationSetsUpTheCamerasTheShakeNodeAndTheOrbit) {
    World& kWorld = TheWorld();
    NiCamera* pkMain = kWorld.GetMainCamera();
    ASSERT_NE(pkMain, nullptr);
    EXPECT_NEAR(pkMain->GetViewFrustum().m_fRight, 0.62178f, 1e-4f);
    EXPECT_NEAR(pkMain->GetViewFrustum().m_fTop, 0.46631f, 1e-4f);
    EXPECT_FLOAT_EQ(pkMain->GetViewFrustum().m_fFar, 6000.0f);
    // The viewport covers the whole target; its top is 1 and its bottom 0, as the engine counts
    // upwards.
    EXPECT_FLOAT_EQ(pkMain->GetViewPort().m_left, 0.0f);
    EXPECT_FLOAT_EQ(pkMain->GetViewPort().m_right, 1.0f);
    EXPECT_FLOAT_EQ(pkMain->GetViewPort().m_top, 1.0f);
    EXPECT_FLOAT_EQ(pkMain->GetViewPort().m_bottom, 0.0f);
    ASSERT_NE(kWorld.GetSpareCamera(), nullptr);
    // Two separate cameras with the same frustum, so that either can serve as the main one.
    EXPECT_NE(kWorld.GetSpareCamera(), pkMain);
    EXPECT_FLOAT_EQ(kWorld.GetSpareCamera()->GetViewFrustum().m_fRight,
                    pkMain->GetViewFrustum().m_fRight);
    ASSERT_NE(kWorld.GetShakeNode(), nullptr);
    // The shake moves this parent node, so the camera's own translation stays free of it.
    EXPECT_EQ(pkMain->GetParent(), kWorld.GetShakeNode());

    const KtOrbitCamera& kOrbit = kWorld.GetOrbitCamera();
    EXPECT_FLOAT_EQ(kOrbit.GetMinDistance(), 40.0f);
    EXPECT_FLOAT_EQ(kOrbit.GetMaxDistance(), 600.0f);
    EXPECT_FLOAT_EQ(kOrbit.GetDistance(), 300.0f);
    EXPECT_FLOAT_EQ(kOrbit.GetWantedDistance(), 300.0f);
    // The starting pitch is queued as a rate and is not yet the pitch. The first update below
    // turns it into one.
    EXPECT_FLOAT_EQ(kOrbit.GetPitchRate(), 35.0f);
    EXPECT_FLOAT_EQ(kOrbit.GetYawRate(), 0.0f);
    EXPECT_FALSE(kWorld.GetCamOscillator().IsActive());
    EXPECT_EQ(kWorld.GetCameraOffset(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kWorld.GetLastManualTurn(), 0u);

    // The first update takes the queued pitch and looks at the target from 300 away.
    NiPoint3 kPosition;
    NiPoint3 kUnit;
    FirstFrame(1.0f, kPosition, kUnit);
    EXPECT_FLOAT_EQ(kOrbit.GetPitch(), 35.0f);
    // kUnit points from the target to the camera, so the view direction is its opposite.
    ExpectNear(pkMain->GetWorldDirection(), -kUnit, 1e-4f);
    // Looking down by 35 degrees tilts the up vector by the same angle, which leaves a z of cos(35
    // degrees), about 0.819.
    EXPECT_NEAR(pkMain->GetWorldUpVector().z, std::cos(35.0f * KtOrbitCamera::kDegreesToRadians),
                1e-3f);

    kWorld.ReleaseCamera();
    EXPECT_EQ(kWorld.GetMainCamera(), nullptr);
    EXPECT_EQ(kWorld.GetShakeNode(), nullptr);
    // Must return quietly: both the camera and its shake node are gone by now.
    kWorld.UpdateCamera(2.0f); // nothing without a camera
}

TEST_F(WorldCameraTest, WhatStandsBetweenPullsTheCameraInWithinOneAndAHalfLengths) {
    World& kWorld = TheWorld();
    NiPoint3 kPosition;
    NiPoint3 kUnit;
    // Gives the clear line of sight on which the obstacles below are placed.
    FirstFrame(1.0f, kPosition, kUnit);
    // len = 300 - near = 290; hits up to 1.5 x 290 = 435 from the target count.
    const struct {
        // Three outcomes: a hit nearer than 290 puts the camera on the hit, one from 290 to 435
        // puts it at 290, and anything farther leaves it at 300. So 150 gives 150, 350 gives 290
        // and 440 gives 300.
        const char* pcWhat;
        float fHit;
        float fCamera;
    } kCases[] = {
        {"in front of the camera: on the hit", 150.0f, 150.0f},
        {"just behind the camera", 295.0f, 290.0f},
        {"between len and 1.5 x len", 350.0f, 290.0f},
        {"just within 1.5 x len", 430.0f, 290.0f},
        {"beyond 1.5 x len", 440.0f, 300.0f},
        {"at twice the distance", 600.0f, 300.0f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // A sphere's hit has no normal: the camera goes to the hit point itself.
        NiRefPtr<NiNode> spBall =
            MakeVolumeNode(m_kTarget + kUnit * (kCase.fHit + 5.0f), Sphere(5.0f));
        // The ball's centre lies 5 beyond the wanted hit and its radius is 5, so the line from the
        // target first meets it at fHit: for 150 the centre is at 155.
        kWorld.GetGroundObjectLayer()->AttachChild(spBall);
        UpdateScene();
        // The time stays at 1.0 in each case, so nothing but the ball differs from the first
        // frame.
        kWorld.UpdateCamera(1.0f);
        ExpectNear(kWorld.GetMainCamera()->GetWorldTranslate(), m_kTarget + kUnit * kCase.fCamera,
                   2e-3f);
        // Removed again so that the next case meets only its own ball.
        kWorld.GetGroundObjectLayer()->DetachChild(spBall);
    }

    // A surface with a normal keeps the camera off it by the near plane's corner distance: a
    // wall across y, 100 from the target, its face towards the target.
    const NiPoint3 kHit = m_kTarget + kUnit * (100.0f / -kUnit.y);
    // The hit point is scaled to lie 100 from the target along y: with a unit y of -0.8 the factor
    // is 125, and 125 x -0.8 = -100. The box is centred 1 behind that point and is 1 deep each
    // way, so its near face passes through the point.
    NiRefPtr<NiNode> spWall =
        MakeVolumeNode(kHit - NiPoint3(0.0f, 1.0f, 0.0f), Box(500.0f, 1.0f, 500.0f));
    kWorld.GetGroundObjectLayer()->AttachChild(spWall);
    UpdateScene();
    kWorld.UpdateCamera(1.0f);
    // The clearance is about 0.7772 x 15 = 11.66, applied along the wall's normal, which is +y and
    // leads back towards the target. It is not applied along the line of sight.
    ExpectNear(kWorld.GetMainCamera()->GetWorldTranslate(), kHit + NiPoint3(0.0f, kClearance, 0.0f),
               2e-3f);
    kWorld.GetGroundObjectLayer()->DetachChild(spWall);

    // The offset is added to wherever the camera ends up.
    kWorld.SetCameraOffset(NiPoint3(0.0f, 0.0f, 7.0f));
    kWorld.UpdateCamera(1.0f);
    // The wall is gone, so the camera is back at its undisturbed place, plus 7 in height.
    ExpectNear(kWorld.GetMainCamera()->GetWorldTranslate(), kPosition + NiPoint3(0, 0, 7), 2e-3f);
}

TEST_F(WorldCameraTest, OccludersFadeOutOnceAndBackInFromTheirAlpha) {
    World& kWorld = TheWorld();
    NiPoint3 kPosition;
    NiPoint3 kUnit;
    FirstFrame(1.0f, kPosition, kUnit);

    // A placed object wrapped in its fade node below "[PN]", 100 from the target; another one
    // beyond the camera (400), which stays as it is.
    const auto Place = [&kWorld](const NiPoint3& kAt) {
        NiRefPtr<RdFadeNode> spFade = new RdFadeNode(false);
        // The plain node near the end of this test carries the same name, to show what happens
        // when a node so named cannot fade.
        spFade->SetName("Scene Root");
        NiRefPtr<NiNode> spModel = MakeVolumeNode(kAt, Sphere(5.0f));
        spFade->AttachChild(spModel);
        kWorld.GetStaticGridNode()->AttachChild(spFade);
        return spFade;
    };
    // Only what stands between the target and the camera at 300 may fade, so the object at 100
    // does and the one at 400 does not.
    NiRefPtr<RdFadeNode> spNear = Place(m_kTarget + kUnit * 100.0f);
    NiRefPtr<RdFadeNode> spFar = Place(m_kTarget + kUnit * 400.0f);
    UpdateScene(); // prepares the fade nodes

    // Each step publishes the same time that it then passes to the camera update, so the fades and
    // the camera agree on the time.
    PublishFrameTime(10.0f);
    kWorld.UpdateCamera(10.0f);
    EXPECT_EQ(spNear->m_iFadeState, RdFadeNode::FADE_OUT);
    EXPECT_FALSE(spNear->m_bControlVisibility) << "a faded occluder stays drawn";
    // Two sets are kept: the occluders held faded, and the fades still in progress. Their keys are
    // counted base class pointers, hence the conversion for the lookup.
    EXPECT_EQ(kWorld.GetFadedOccluders().count(NiRefPtr<NiAVObject>(spNear)), 1u);
    EXPECT_EQ(kWorld.GetRunningFades().count(NiRefPtr<NiAVObject>(spNear)), 1u);
    EXPECT_EQ(spFar->m_iFadeState, RdFadeNode::FADE_NONE);
    EXPECT_EQ(kWorld.GetFadedOccluders().size(), 1u);

    // Still in the way a second later: the fade is not started again, it goes on to 0.6.
    PublishFrameTime(11.0f);
    kWorld.UpdateCamera(11.0f);
    // One second has taken the alpha from 1 to 0.6. A fade started again in this update would not
    // have got that far.
    EXPECT_NEAR(spNear->GetAlpha(), 0.6f, 1e-4f);
    // The second argument is the way from the target to the camera and not a point. The occluder
    // is already held in the set, so the call starts nothing and returns false.
    EXPECT_FALSE(kWorld.FadeOccluders(kWorld.GetCameraTarget(), kUnit * 300.0f));
    EXPECT_EQ(kWorld.GetFadedOccluders().size(), 1u);

    // Out of the way: back in from 0.6, with visibility control, and off the sets when done.
    spNear->GetAt(0)->SetTranslate(NiPoint3(0.0f, 0.0f, -1000.0f));
    UpdateScene(11.0f);
    PublishFrameTime(11.5f);
    kWorld.UpdateCamera(11.5f);
    EXPECT_EQ(spNear->m_iFadeState, RdFadeNode::FADE_IN);
    EXPECT_TRUE(spNear->m_bControlVisibility);
    // The object leaves this set as soon as it starts to come back, but stays among the running
    // fades until the fade is over.
    EXPECT_TRUE(kWorld.GetFadedOccluders().empty());
    EXPECT_NEAR(spNear->GetAlpha(), 0.6f, 1e-4f);
    PublishFrameTime(12.5f);
    kWorld.UpdateCamera(12.5f);
    // One second of fading in adds 0.2, so full alpha is reached at 11.5 + 2 = 13.5.
    EXPECT_NEAR(spNear->GetAlpha(), 0.8f, 1e-4f);
    EXPECT_EQ(kWorld.GetRunningFades().size(), 1u);
    // Both times lie past the end at 13.5, so after these updates the fade must be finished and
    // out of the running set.
    for (const float fTime : {13.6f, 13.7f}) {
        PublishFrameTime(fTime);
        kWorld.UpdateCamera(fTime);
    }
    EXPECT_EQ(spNear->m_iFadeState, RdFadeNode::FADE_NONE);
    EXPECT_TRUE(kWorld.GetRunningFades().empty());
    EXPECT_FALSE(spNear->GetAppCulled());

    // A "Scene Root" that is no fade node is listed as running once and dropped.
    NiRefPtr<NiNode> spPlain = new NiNode;
    spPlain->SetName("Scene Root");
    // At 50 it stands in the line, while the first object is still moved away, so this node is the
    // only one met between target and camera.
    spPlain->AttachChild(MakeVolumeNode(m_kTarget + kUnit * 50.0f, Sphere(5.0f)));
    kWorld.GetStaticGridNode()->AttachChild(spPlain);
    UpdateScene(13.7f);
    EXPECT_FALSE(kWorld.FadeOccluders(kWorld.GetCameraTarget(), kUnit * 300.0f));
    EXPECT_EQ(kWorld.GetRunningFades().count(NiRefPtr<NiAVObject>(spPlain)), 1u);
    EXPECT_TRUE(kWorld.GetFadedOccluders().empty());
    // The node has not moved and still blocks the line, yet after a full update it is no longer
    // listed as running.
    kWorld.UpdateCamera(13.8f);
    EXPECT_EQ(kWorld.GetRunningFades().count(NiRefPtr<NiAVObject>(spPlain)), 0u);

    // The table reset empties the sets.
    spNear->GetAt(0)->SetTranslate(m_kTarget + kUnit * 100.0f);
    // The first object is back in the way, so that the sets hold something before the reset.
    // Otherwise the empty checks would prove nothing.
    UpdateScene(13.8f);
    kWorld.UpdateCamera(14.0f);
    EXPECT_FALSE(kWorld.GetFadedOccluders().empty());
    kWorld.ResetTables();
    EXPECT_TRUE(kWorld.GetFadedOccluders().empty());
    EXPECT_TRUE(kWorld.GetRunningFades().empty());
}

TEST_F(WorldCameraTest, APitchIntoTheBandBetween89And295IsRefused) {
    World& kWorld = TheWorld();
    // Each change is added to a pitch of 35. 35 - 70 = -35 wraps to 325, 35 - 100 = -65 wraps to
    // 295 and is just allowed, and 35 - 105 = -70 wraps to 290, which is refused.
    const struct {
        float fChange;
        float fPitch;
    } kCases[] = {
        {65.0f, 35.0f},                      // 100: refused
        {54.0f, 89.0f},                      // the band's edge is allowed
        {54.5f, 35.0f},                      // 89.5: refused
        {-70.0f, 325.0f},                    // below zero wraps round
        {-100.0f, 295.0f}, {-105.0f, 35.0f}, // 290: refused
        {20.0f, 55.0f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.fChange);
        // A fresh orbit and a new camera queue the pitch of 35 again, so no case builds on the
        // result of the one before.
        kWorld.GetOrbitCamera() = KtOrbitCamera();
        ASSERT_TRUE(kWorld.CreateCamera(1024.0f, 768.0f));
        kWorld.UpdateCamera(1.0f);
        ASSERT_FLOAT_EQ(kWorld.GetOrbitCamera().GetPitch(), 35.0f);
        // The yaw rate comes first and the pitch rate second.
        kWorld.GetOrbitCamera().SetRates(0.0f, kCase.fChange);
        // The time has not moved since the last update, yet the whole change is applied: the rate
        // counts per update and is not scaled by the elapsed time.
        kWorld.UpdateCamera(1.0f);
        // A refused change leaves the pitch at 35; it is not moved to the nearest edge of the
        // band.
        EXPECT_NEAR(kWorld.GetOrbitCamera().GetPitch(), kCase.fPitch, 1e-3f);
    }

    // The mouse turns by 0.35 degrees a unit; a queued turn locks it out.
    kWorld.RotateCamera(10, 20);
    // 10 x 0.35 = 3.5 for the yaw and 20 x 0.35 = 7 for the pitch.
    EXPECT_FLOAT_EQ(kWorld.GetOrbitCamera().GetYawRate(), 3.5f);
    EXPECT_FLOAT_EQ(kWorld.GetOrbitCamera().GetPitchRate(), 7.0f);
    kWorld.GetOrbitCamera().QueueYawTurn(100);
    kWorld.RotateCamera(10, 20);
    // The locked-out call does not merely skip its own change: the 7 left by the earlier turn is
    // gone as well.
    EXPECT_FLOAT_EQ(kWorld.GetOrbitCamera().GetPitchRate(), 0.0f);
}

TEST_F(WorldCameraTest, TheZoomSettersAndTheWheel) {
    World& kWorld = TheWorld();
    kWorld.SetCameraMinDistance(50.0f);
    kWorld.SetCameraMaxDistance(400.0f);
    kWorld.SetCameraDistance(200.0f);
    kWorld.SetCameraZoomSpeed(0.01f);
    const KtOrbitCamera& kOrbit = kWorld.GetOrbitCamera();
    EXPECT_FLOAT_EQ(kOrbit.GetZoomFactor(), 0.01f);
    EXPECT_FLOAT_EQ(kOrbit.GetDistance(), 200.0f);
    // The wanted distance is 200 x (1 - step x 0.01), held between 50 and 400. A step of 10 gives
    // 180 and -40 gives 280; -500 would give 1200 and ends at 400, and 500 would give -800 and
    // ends at 50.
    const struct {
        std::int32_t iStep;
        float fWanted;
    } kCases[] = {{10, 180.0f}, {-40, 280.0f}, {-500, 400.0f}, {500, 50.0f}};
    for (const auto& kCase : kCases) {
        // Puts the distance back to 200, because the last case moved the wanted distance.
        kWorld.SetCameraDistance(200.0f);
        kWorld.ZoomCamera(kCase.iStep);
        // No update runs here, so it is the wanted distance that shows the wheel's effect.
        EXPECT_FLOAT_EQ(kOrbit.GetWantedDistance(), kCase.fWanted) << kCase.iStep;
    }
}

TEST_F(WorldCameraTest, TheLockedCameraStaysWhileTheOrbitAndTheShakeRun) {
    World& kWorld = TheWorld();
    // Axis mode 1 shakes along the camera's up vector; 0 and 2 both shake along its right vector.
    const struct {
        std::uint32_t uiLocked;
        std::uint32_t uiAxisMode;
    } kCases[] = {{0, 1}, {0, 0}, {1, 1}, {1, 2}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.uiLocked * 10 + kCase.uiAxisMode);
        kWorld.GetOrbitCamera() = KtOrbitCamera();
        ASSERT_TRUE(kWorld.CreateCamera(1024.0f, 768.0f));
        NiCamera* pkCamera = kWorld.GetMainCamera();
        const NiPoint3 kParked(5.0f, 6.0f, 7.0f);
        // A place the orbit would not choose: the unlocked camera must be moved away from it, the
        // locked one must still be there at the end.
        pkCamera->SetTranslate(kParked);
        kWorld.SetCameraLocked(kCase.uiLocked);
        kWorld.GetCamOscillator().StartWithValues(2.0f, 0.1f, 0.5f, kCase.uiAxisMode, 1.0f);
        for (const float fTime : {1.01f, 1.04f, 1.07f}) {
            kWorld.UpdateCamera(fTime);
            const float fOffset = kWorld.GetCamOscillator().m_fOffset;
            // With an offset of zero the comparisons below would hold even if nothing shook.
            EXPECT_NE(fOffset, 0.0f);
            // Read after the update, since an unlocked camera has just been turned by it.
            const NiPoint3 kAxis = kCase.uiAxisMode == 1 ? pkCamera->GetWorldUpVector()
                                                         : pkCamera->GetWorldRightVector();
            ExpectNear(kWorld.GetShakeNode()->GetTranslate(), kAxis * fOffset, 1e-4f);
            // The shake reaches the camera through its parent only: world place = own translation
            // + axis x offset. This holds for the locked camera too.
            ExpectNear(pkCamera->GetWorldTranslate(), pkCamera->GetTranslate() + kAxis * fOffset,
                       1e-3f);
        }
        EXPECT_FLOAT_EQ(kWorld.GetOrbitCamera().GetPitch(), 35.0f) << "the orbit runs";
        if (kCase.uiLocked != 0) {
            // Exact equality is right here: a locked camera's translation and rotation are not
            // written at all.
            EXPECT_EQ(pkCamera->GetTranslate(), kParked);
            EXPECT_EQ(pkCamera->GetRotate(), NiMatrix3::IDENTITY);
        } else {
            // Uses the camera's own translation, because its world place includes the shake and
            // would not be exactly 300 away.
            EXPECT_NEAR((pkCamera->GetTranslate() - kWorld.GetCameraTarget()).Length(), 300.0f,
                        1e-3f);
        }
    }
}

TEST_F(WorldCameraTest, ResetCameraTakesTheSpareCamera) {
    World& kWorld = TheWorld();
    NiPoint3 kPosition;
    NiPoint3 kUnit;
    FirstFrame(1.0f, kPosition, kUnit);
    // A counted pointer keeps the spare camera alive while the world changes which camera it uses.
    NiRefPtr<NiCamera> spSpare = kWorld.GetSpareCamera();
    // With 1 the spare camera becomes the main one and takes the orbit's place; with 0, below, it
    // is put on the target itself.
    kWorld.ResetCamera(1);
    EXPECT_EQ(kWorld.GetMainCamera(), spSpare);
    ExpectNear(spSpare->GetWorldTranslate(), kPosition, 1e-3f);
    kWorld.ResetCamera(0);
    ExpectNear(spSpare->GetWorldTranslate(), kWorld.GetCameraTarget(), 1e-3f);
}

TEST_F(WorldCameraTest, TheCharactersAskTheRealCamera) {
    World& kWorld = TheWorld();
    CharWorldAnswers& kAnswers = CharWorldAnswers::Instance();
    NiPoint3 kPosition;
    NiPoint3 kUnit;
    FirstFrame(1.0f, kPosition, kUnit);
    NiPoint3 kTranslation;
    float fLodScale = 0.0f;
    kWorld.GetMainCamera()->SetLodScale(1.5f);
    // The answers come back through the reference arguments, and the return value tells whether
    // there was a camera to ask.
    ASSERT_TRUE(kAnswers.GetCamera(kTranslation, fLodScale));
    ExpectNear(kTranslation, kPosition, 1e-4f);
    EXPECT_FLOAT_EQ(fLodScale, 1.5f);
    NiMatrix3 kRotation;
    ASSERT_TRUE(kAnswers.GetCameraRotation(kRotation));
    // The first column of the camera's rotation is its view direction, which is opposite to kUnit.
    ExpectNear(kRotation.GetCol(0), -kUnit, 1e-4f);
    ASSERT_TRUE(kAnswers.GetCameraTargetTranslation(kTranslation));
    EXPECT_EQ(kTranslation, kWorld.GetCameraTarget());

    EXPECT_FALSE(kAnswers.IsCameraShaking());
    // A null argument must not start a shake. The oscillator is then started directly to show the
    // other answer.
    kAnswers.ShakeCamera(nullptr);
    EXPECT_FALSE(kAnswers.IsCameraShaking());
    kWorld.GetCamOscillator().StartWithValues(2.0f, 0.1f, 0.5f, 1, 1.0f);
    EXPECT_TRUE(kAnswers.IsCameraShaking());

    // The shake started above is still fresh, but without a camera the answer must be no, just as
    // the three getters must all refuse.
    kWorld.ReleaseCamera();
    EXPECT_FALSE(kAnswers.GetCamera(kTranslation, fLodScale));
    EXPECT_FALSE(kAnswers.GetCameraRotation(kRotation));
    EXPECT_FALSE(kAnswers.GetCameraTargetTranslation(kTranslation));
    EXPECT_FALSE(kAnswers.IsCameraShaking());
}

TEST_F(WorldCameraTest, TheCameraOrbitsThePlayersLookAtPointAndKeepsItWithoutAPlayer) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    g_PKMAINCHAR->SetPosition(NiPoint3(40.0f, -20.0f, 3.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    // Kept as a copy, because the player is removed later while the camera must still orbit this
    // point.
    const NiPoint3 kLookAt = g_PKMAINCHAR->GetLookAtPosition();
    kWorld.UpdateCamera(1.0f);
    EXPECT_EQ(kWorld.GetCameraTarget(), kLookAt);
    NiCamera* pkCamera = kWorld.GetMainCamera();
    EXPECT_NEAR((pkCamera->GetWorldTranslate() - kLookAt).Length(), 300.0f, 1e-3f);
    // The view direction is compared with the line from the camera to the look-at point, so both
    // the place and the turn of the camera are checked.
    NiPoint3 kToTarget = kLookAt - pkCamera->GetWorldTranslate();
    kToTarget.Normalize();
    ExpectNear(pkCamera->GetWorldDirection(), kToTarget, 1e-4f);

    // The player gone, the camera goes on orbiting the last point.
    CharManager::GetInstance().RemoveEverything();
    ASSERT_EQ(g_PKMAINCHAR, nullptr);
    // With the global null there is no look-at point to ask for, so the update has to reuse the
    // stored target.
    kWorld.UpdateCamera(2.0f);
    EXPECT_EQ(kWorld.GetCameraTarget(), kLookAt);
    EXPECT_NEAR((pkCamera->GetWorldTranslate() - kLookAt).Length(), 300.0f, 1e-3f);
    // The reset also works from the stored target, so the camera lands on the last look-at point
    // although the player no longer exists.
    kWorld.ResetCamera(0);
    ExpectNear(kWorld.GetMainCamera()->GetWorldTranslate(), kLookAt, 1e-4f);
}
