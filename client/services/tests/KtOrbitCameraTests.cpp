/*
 * Drives a KtOrbitCamera through its public calls and checks the angles, distances and positions
 * it reports. Rates or queued yaw steps are set first and take effect in the next Update, which
 * writes the camera position into the point passed to it; zooming only sets a wanted distance,
 * which Smooth approaches with time. The tests build their own cameras, so they share no state.
 * The expected numbers follow by hand from the inputs, so a changed step size, band edge or
 * conversion factor shows up here.
 */
#include "client/services/KtOrbitCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Turns the camera to a pitch from 0 through one update.
void PitchTo(KtOrbitCamera& kCamera, float fPitch) {
    // The rate is added to the current pitch, so it equals the wanted pitch only on a camera still
    // at 0. A failed ASSERT here leaves just this helper, and the calling test runs on.
    NiPoint3 kPosition;
    kCamera.SetRates(0.0f, fPitch);
    kCamera.Update(kPosition);
    ASSERT_FLOAT_EQ(kCamera.GetPitch(), fPitch);
}

} // namespace

TEST(KtOrbitCameraTest, PitchStepIntoTheBandIsRefusedWhole) {
    const struct {
        float start;
        float rate;
        float upperEdge;
        float expected;
    } kCases[] = {
        {80.0f, 20.0f, 270.0f, 80.0f},   // 100 lies in the band
        {350.0f, 20.0f, 270.0f, 10.0f},  // 370 wraps to 10
        {10.0f, -20.0f, 270.0f, 350.0f}, // -10 wraps to 350
        {10.0f, -20.0f, 355.0f, 10.0f},  // 350 is refused by the world's narrower band
        {80.0f, 9.0f, 270.0f, 89.0f},    // the edges themselves are allowed
        {300.0f, -30.0f, 270.0f, 270.0f},
        {80.0f, 200.0f, 270.0f, 280.0f}, // a step over the whole band lands outside it
    };
    for (const auto& c : kCases) {
        KtOrbitCamera kCamera;
        PitchTo(kCamera, c.start);
        // Set after PitchTo, so the case's edge governs only the second step; the start is reached
        // in one jump under the camera's default edge.
        kCamera.SetPitchUpperEdge(c.upperEdge);
        NiPoint3 kPosition;
        kCamera.SetRates(0.0f, c.rate);
        kCamera.Update(kPosition);
        // A refused step leaves the pitch where it was and does not stop at the edge: 80 + 20
        // stays at 80, not 89.
        EXPECT_FLOAT_EQ(kCamera.GetPitch(), c.expected) << c.start << " + " << c.rate;
    }
}

TEST(KtOrbitCameraTest, ZoomMovesTheWantedDistanceAndSmoothEasesToIt) {
    KtOrbitCamera kCamera;
    kCamera.SetDistance(300.0f);
    kCamera.Zoom(120);
    EXPECT_FLOAT_EQ(kCamera.GetWantedDistance(), 264.0f);
    EXPECT_FLOAT_EQ(kCamera.GetDistance(), 300.0f);

    kCamera.Smooth(0.05f); // half a full step: 40 % of the gap
    EXPECT_FLOAT_EQ(kCamera.GetDistance(), 300.0f - 36.0f * 0.4f);
    kCamera.Smooth(0.05f); // the same time again changes nothing
    EXPECT_FLOAT_EQ(kCamera.GetDistance(), 300.0f - 36.0f * 0.4f);
    // Smooth takes a point in time, not an interval: what counts is the difference from the last
    // call, here 0.95. 80 % of the remaining 21.6 is closed, so the distance goes from 285.6 to
    // 268.32.
    kCamera.Smooth(1.0f); // a long interval closes 80 % at most
    EXPECT_FLOAT_EQ(kCamera.GetDistance(), 264.0f + 21.6f * 0.2f);

    KtOrbitCamera kOut;
    kOut.SetDistance(300.0f);
    kOut.Zoom(-120);
    EXPECT_FLOAT_EQ(kOut.GetWantedDistance(), 336.0f);
    kOut.Smooth(0.1f);
    EXPECT_FLOAT_EQ(kOut.GetDistance(), 300.0f + 36.0f * 0.8f);
}

TEST(KtOrbitCameraTest, DistanceLimitsBindTheWantedDistanceExactly) {
    KtOrbitCamera kCamera;
    // Sets the current and the wanted distance together, so no easing is left over.
    kCamera.SetDistance(500.0f);
    kCamera.SetDistanceLimits(40.0f, 600.0f);
    EXPECT_EQ(kCamera.GetDistance(), 500.0f); // limits alone move nothing
    EXPECT_EQ(kCamera.GetWantedDistance(), 500.0f);

    kCamera.Zoom(-100000);
    EXPECT_EQ(kCamera.GetWantedDistance(), 600.0f);
    kCamera.Zoom(100000);
    EXPECT_EQ(kCamera.GetWantedDistance(), 40.0f);

    kCamera.SetDistanceClamped(5.0f);
    EXPECT_EQ(kCamera.GetDistance(), 40.0f);
    EXPECT_EQ(kCamera.GetWantedDistance(), 40.0f);
    kCamera.SetDistanceClamped(700.0f);
    EXPECT_EQ(kCamera.GetDistance(), 600.0f);
    EXPECT_EQ(kCamera.GetWantedDistance(), 600.0f);
    kCamera.SetDistance(5.0f); // without limits
    EXPECT_EQ(kCamera.GetDistance(), 5.0f);

    kCamera.SetMinDistance(10.0f);
    kCamera.SetMaxDistance(20.0f);
    EXPECT_EQ(kCamera.GetMinDistance(), 10.0f);
    EXPECT_EQ(kCamera.GetMaxDistance(), 20.0f);
}

TEST(KtOrbitCameraTest, TurnsOfPlusAndMinus540AndOfZeroQueueTheirSteps) {
    const struct {
        std::int32_t units;
        std::size_t entries;
        float step;
        float last;
        float yawAfter;
    } kCases[] = {
        {540, 15, 13.041f, 6.426f, 360.0f - 189.0f}, // 189 degrees over 15 updates
        {-540, 14, -13.041f, -13.041f, 182.574f},    // the negative remainder is dropped
        {0, 1, 0.0f, 0.0f, 0.0f},                    // one entry 0, no 0 / 0
    };
    for (const auto& c : kCases) {
        KtOrbitCamera kCamera;
        // A unit is 0.35 degrees, so 540 units make 189. Fourteen full steps of 13.041 give
        // 182.574, and the rest, 6.426, is the fifteenth entry.
        kCamera.QueueYawTurn(c.units);
        const std::deque<float>& kSteps = kCamera.GetYawSteps();
        ASSERT_EQ(kSteps.size(), c.entries) << c.units;
        for (std::size_t i = 0; i + 1 < kSteps.size(); i++) {
            EXPECT_FLOAT_EQ(kSteps[i], c.step) << c.units << " step " << i;
        }
        EXPECT_NEAR(kSteps.back(), c.last, 1e-4f) << c.units;
        EXPECT_FALSE(std::isnan(kSteps.back()));

        NiPoint3 kPosition;
        for (std::size_t i = 0; i < c.entries; i++) {
            kCamera.Update(kPosition);
        }
        EXPECT_TRUE(kCamera.GetYawSteps().empty());
        // The yaw runs against the steps: +189 ends at 360 - 189 = 171, while -182.574 ends at
        // +182.574.
        EXPECT_NEAR(kCamera.GetYaw(), c.yawAfter, 1e-3f) << c.units;
    }
}

TEST(KtOrbitCameraTest, QueuedTurnLocksTheRatesOut) {
    KtOrbitCamera kCamera;
    kCamera.QueueYawTurn(540);
    kCamera.SetRatesFromMouse(50, 50);
    EXPECT_EQ(kCamera.GetYawRate(), 0.0f);
    EXPECT_EQ(kCamera.GetPitchRate(), 0.0f);
    kCamera.SetRates(5.0f, 5.0f);
    EXPECT_EQ(kCamera.GetYawRate(), 0.0f);
    EXPECT_EQ(kCamera.GetPitchRate(), 0.0f);

    NiPoint3 kPosition;
    // An Update uses up one queued step, so the loop ends and the lock with it. Then the mouse
    // counts again at 0.35 degrees a unit.
    while (!kCamera.GetYawSteps().empty()) {
        kCamera.Update(kPosition);
    }
    kCamera.SetRatesFromMouse(50, -20);
    EXPECT_FLOAT_EQ(kCamera.GetYawRate(), 17.5f);
    EXPECT_FLOAT_EQ(kCamera.GetPitchRate(), -7.0f);
}

TEST(KtOrbitCameraTest, RatesActForOneUpdateOnly) {
    KtOrbitCamera kCamera;
    NiPoint3 kPosition;
    kCamera.SetRates(30.0f, 20.0f);
    kCamera.Update(kPosition);
    EXPECT_FLOAT_EQ(kCamera.GetYaw(), 330.0f); // the yaw turns against the rate
    EXPECT_FLOAT_EQ(kCamera.GetPitch(), 20.0f);
    EXPECT_EQ(kCamera.GetYawRate(), 0.0f);
    EXPECT_EQ(kCamera.GetPitchRate(), 0.0f);
    kCamera.Update(kPosition);
    EXPECT_FLOAT_EQ(kCamera.GetYaw(), 330.0f);
    EXPECT_FLOAT_EQ(kCamera.GetPitch(), 20.0f);

    kCamera.SetYawRate(0.0f, 12.0f);
    EXPECT_EQ(kCamera.GetYawRate(), 0.0f);
    kCamera.SetYawRate(1.0f, 12.0f);
    EXPECT_EQ(kCamera.GetYawRate(), 12.0f);
}

TEST(KtOrbitCameraTest, HugeRatesWrapWithoutRunningOn) {
    KtOrbitCamera kCamera;
    NiPoint3 kPosition;
    // Near 1e12 neighbouring floats lie 65536 apart, so taking off 360 at a time would leave the
    // value unchanged and loop forever. Only the range is checked, as the exact angle is lost in
    // rounding.
    kCamera.SetRates(-1.0e12f, 0.0f);
    kCamera.Update(kPosition);
    EXPECT_GE(kCamera.GetYaw(), 0.0f);
    EXPECT_LT(kCamera.GetYaw(), 360.0f);
}

TEST(KtOrbitCameraTest, UpdatePlacesTheCameraAroundTheTarget) {
    KtOrbitCamera kCamera;
    // The last three numbers are the view direction: the camera stands at the target minus 100
    // times (0, 0, 1), so z is 3 - 100 = -97. 100 is the distance of a new camera.
    kCamera.SetAxes(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    kCamera.SetTarget(1.0f, 2.0f, 3.0f);
    NiPoint3 kPosition;
    kCamera.Update(kPosition);
    EXPECT_FLOAT_EQ(kPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(kPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(kPosition.z, -97.0f);

    // A yaw of 90 turns by 90 x 3.14 / 180 radians, a little short of a quarter turn: the
    // offset (0, 0, -100) turns right-handed about y.
    const float fYaw = 90.0f * KtOrbitCamera::kDegreesToRadians;
    kCamera.SetRates(-90.0f, 0.0f);
    kCamera.Update(kPosition);
    EXPECT_FLOAT_EQ(kCamera.GetYaw(), 90.0f);
    EXPECT_NEAR(kPosition.x, 1.0f - 100.0f * std::sin(fYaw), 1e-4f);
    EXPECT_NEAR(kPosition.y, 2.0f, 1e-4f);
    EXPECT_NEAR(kPosition.z, 3.0f - 100.0f * std::cos(fYaw), 1e-4f);
    // 100 x cos(1.57) is about 0.08, so z ends near 2.92, below the bound of 2.93.
    EXPECT_LT(kPosition.z, 3.0f - 0.07f); // pi / 180 would leave about 0
}

TEST(KtOrbitCameraTest, PitchTurnsAboutTheNegatedPitchAxis) {
    KtOrbitCamera kCamera; // view (0, 1, 0): the camera starts at (0, -100, 0) from the target
    kCamera.SetTarget(0.0f, 0.0f, 0.0f);
    const float fPitch = 45.0f * KtOrbitCamera::kDegreesToRadians;
    kCamera.SetRates(0.0f, 45.0f);
    NiPoint3 kPosition;
    kCamera.Update(kPosition);
    EXPECT_NEAR(kPosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(kPosition.y, -100.0f * std::cos(fPitch), 1e-3f);
    // A right-handed turn about +x would carry (0, -100, 0) towards negative z; the positive z,
    // about 70.7, shows that the turn runs about -x.
    EXPECT_NEAR(kPosition.z, 100.0f * std::sin(fPitch), 1e-3f);
}
