/*
 * Drives a camera through its whole life against values worked out by hand: defaults, projection
 * of world points, rays from view points and window pixels, aiming, cloning, comparison, debug
 * text and streaming. Small helpers build a camera with a known pose and frustum, and expected
 * numbers are exact or within a shared tolerance. The pose and the frustum reach the projection
 * matrix through an update, so most projection tests set fields, update, then project. Window
 * picking also needs a renderer with a target, which a derived fixture supplies. The file tests
 * write raw camera bytes by version and load them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiRenderTargetGroup.h"

namespace {

using NiCameraTest = SceneTest;

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);
constexpr float EPSILON = 1e-5f;

// A rotation whose columns are the camera's direction (+y), up (+z) and right (+x).
NiMatrix3 LookAlongY() {
    NiMatrix3 kRotate;
    kRotate.FromColumns(NiPoint3::UNIT_Y, NiPoint3::UNIT_Z, NiPoint3::UNIT_X);
    return kRotate;
}

// A camera at (1, 2, 3) looking along +y, updated, with the given frustum.
NiRefPtr<NiCamera> MakeMovedCamera(const NiFrustum& kFrustum) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(1, 2, 3);
    spCamera->SetRotate(LookAlongY());
    spCamera->SetViewFrustum(kFrustum);
    // The world axes, the world location and the matrix come from the update. Without it, callers
    // would test the setters' input against a matrix still built for the identity pose.
    spCamera->Update(0.0f);
    return spCamera;
}

// Row r of the camera's matrix applied to (p, 1).
float Row(const NiCamera& kCamera, unsigned int uiRow, const NiPoint3& kPoint) {
    // The result is not divided by w. Row 3 gives w itself, so perspective callers divide rows 0
    // to 2 by it, while orthographic callers can use the rows as they are.
    const float(&aafMatrix)[4][4] = kCamera.GetWorldToCameraMatrix();
    return aafMatrix[uiRow][0] * kPoint.x + aafMatrix[uiRow][1] * kPoint.y +
           aafMatrix[uiRow][2] * kPoint.z + aafMatrix[uiRow][3];
}

// Uses the non-fatal EXPECT form so that one call reports each component that is off; pcWhat tells
// apart several calls in one test.
void ExpectPointNear(const NiPoint3& kActual, const NiPoint3& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, EPSILON) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, EPSILON) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, EPSILON) << pcWhat;
}

TEST_F(NiCameraTest, NewCameraHasTheDefaultFrustumPortAndLimits) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    const NiFrustum& kFrustum = spCamera->GetViewFrustum();
    EXPECT_EQ(kFrustum.m_fLeft, -0.5f);
    EXPECT_EQ(kFrustum.m_fRight, 0.5f);
    EXPECT_EQ(kFrustum.m_fTop, 0.5f);
    EXPECT_EQ(kFrustum.m_fBottom, -0.5f);
    EXPECT_EQ(kFrustum.m_fNear, 1.0f);
    EXPECT_EQ(kFrustum.m_fFar, 2.0f);
    EXPECT_FALSE(kFrustum.GetOrtho());
    EXPECT_EQ(spCamera->GetViewPort(), NiViewportRect(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(spCamera->GetMinNearPlaneDist(), 0.1f);
    EXPECT_EQ(spCamera->GetMaxFarNearRatio(), 10000.0f);
    EXPECT_EQ(spCamera->GetLodScale(), 1.0f);

    // The matrix of a new camera is already that of the identity transform.
    float fX = 0.0f;
    // An unrotated camera looks along +x with +y up and +z to its right, so (10, 0, 0) is straight
    // ahead and lands in the middle of the screen. No update is called before this check.
    float fY = 0.0f;
    EXPECT_TRUE(spCamera->WorldPointToScreen(NiPoint3(10, 0, 0), fX, fY));
    EXPECT_FLOAT_EQ(fX, 0.5f);
    EXPECT_FLOAT_EQ(fY, 0.5f);

    // Making the object by its class name goes through the loader registry, so this fails if the
    // camera is not registered there under "NiCamera".
    NiRefPtr<NiObject> spMade = NiLoaderRegistry::CreateObjectByName("NiCamera");
    EXPECT_TRUE(NiDynamicCast<NiCamera>(static_cast<NiObject*>(spMade)));
}

TEST_F(NiCameraTest, SetViewFrustumKeepsTheNearPlaneWithinTheLimitsItIsGiven) {
    // The stored near distance is the largest of three values: the one passed in, the least
    // allowed, and far divided by the greatest ratio. For the second row that is max(0.05, 0.1,
    // 5000 / 10000) = 0.5; for the last it is max(0.5, 0.1, 100 / 100) = 1.
    struct Case {
        float m_fMinNear;
        float m_fMaxRatio;
        float m_fNear;
        float m_fFar;
        float m_fStored;
    };
    const Case akCases[] = {
        {0.1f, 10000.0f, 0.01f, 1000.0f, 0.1f}, {0.1f, 10000.0f, 0.05f, 5000.0f, 0.5f},
        {0.1f, 10000.0f, 2.0f, 100.0f, 2.0f},   {1.0f, 10000.0f, 0.5f, 100.0f, 1.0f},
        {0.1f, 100.0f, 0.5f, 100.0f, 1.0f},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        // The limits go in before the frustum, so that the call below is held to this row's limits
        // and not to the defaults.
        spCamera->SetMinNearPlaneDist(kCase.m_fMinNear);
        spCamera->SetMaxFarNearRatio(kCase.m_fMaxRatio);
        spCamera->SetViewFrustum(-1, 2, 3, -4, kCase.m_fNear, kCase.m_fFar, true);
        const NiFrustum& kFrustum = spCamera->GetViewFrustum();
        EXPECT_FLOAT_EQ(kFrustum.m_fNear, kCase.m_fStored) << kCase.m_fNear;
        EXPECT_EQ(kFrustum.m_fFar, kCase.m_fFar);
        // The four sides have different magnitudes, so two swapped arguments could not pass
        // unnoticed. Only the near distance is adjusted; the far distance and the sides are stored
        // exactly.
        EXPECT_EQ(kFrustum.m_fLeft, -1.0f);
        EXPECT_EQ(kFrustum.m_fRight, 2.0f);
        EXPECT_EQ(kFrustum.m_fTop, 3.0f);
        EXPECT_EQ(kFrustum.m_fBottom, -4.0f);
        EXPECT_TRUE(kFrustum.GetOrtho());
    }
}

TEST_F(NiCameraTest, DefaultCameraProjectsPointsInFrontAndRejectsTheOthers) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    // Screen values run from 0 to 1, left to right and bottom to top. For (4, 1, 1) the offset per
    // unit of depth is 1 / 4 = 0.25, and (0.25 + 0.5) / 1 = 0.75. A point in front but outside
    // yields the clip value instead: (4, 0, 3) gives 0.75 / 0.5 = 1.5.
    struct Case {
        NiPoint3 m_kPoint;
        bool m_bVisible;
        float m_fX;
        float m_fY;
    };
    // Outputs that a rejection leaves untouched are given as the -7 they start with.
    const Case akCases[] = {
        {NiPoint3(10, 0, 0), true, 0.5f, 0.5f},     {NiPoint3(4, 1, 1), true, 0.75f, 0.75f},
        {NiPoint3(10, 0, -5), true, 0.0f, 0.5f},    // on the left edge
        {NiPoint3(10, 5, 5), true, 1.0f, 1.0f},     // top right corner
        {NiPoint3(-10, 0, 0), false, -7.0f, -7.0f}, // behind
        {NiPoint3(0, 1, 1), false, -7.0f, -7.0f},   // in the camera's plane
        {NiPoint3(4, 0, 3), false, 1.5f, 0.0f},     // right of the frustum: clip values kept
        {NiPoint3(4, -3, 0), false, 0.0f, -1.5f},   // below it
    };
    for (const Case& kCase : akCases) {
        // Reset for each case, since a point behind the camera must leave the outputs as they
        // were, and a value from the previous case would hide a stray write.
        float fX = -7.0f;
        float fY = -7.0f;
        EXPECT_EQ(spCamera->WorldPointToScreen(kCase.m_kPoint, fX, fY), kCase.m_bVisible)
            << kCase.m_kPoint.x << "," << kCase.m_kPoint.y << "," << kCase.m_kPoint.z;
        EXPECT_NEAR(fX, kCase.m_fX, EPSILON) << kCase.m_kPoint.z;
        EXPECT_NEAR(fY, kCase.m_fY, EPSILON) << kCase.m_kPoint.z;
    }

    // Just inside the tolerance counts as behind.
    float fX = -7.0f;
    float fY = -7.0f;
    EXPECT_FALSE(spCamera->WorldPointToScreen(NiPoint3(1e-6f, 0, 0), fX, fY));
    // The last argument is the tolerance on the depth. With 0 the point, 1e-6 ahead, counts as in
    // front.
    EXPECT_TRUE(spCamera->WorldPointToScreen(NiPoint3(1e-6f, 0, 0), fX, fY, 0.0f));
}

TEST_F(NiCameraTest, PerspectiveMatrixOfAMovedCameraMatchesHandComputedValues) {
    // Direction +y, up +z, right +x from (1, 2, 3); an off-centre frustum.
    NiRefPtr<NiCamera> spCamera = MakeMovedCamera(NiFrustum(-1, 3, 2, -1, 1, 11));
    // These are the columns of the world rotation in the order direction, up, right; the matrix
    // rows checked below are built on this frame.
    ExpectPointNear(spCamera->GetWorldDirection(), NiPoint3::UNIT_Y, "direction");
    ExpectPointNear(spCamera->GetWorldUpVector(), NiPoint3::UNIT_Z, "up");
    ExpectPointNear(spCamera->GetWorldRightVector(), NiPoint3::UNIT_X, "right");
    EXPECT_EQ(spCamera->GetWorldLocation(), NiPoint3(1, 2, 3));

    // (2, 6, 4) is 4 ahead, 1 right and 1 up: 0.25 across in both, which the frustum puts at
    // x = 2 * 1.25 / 4 - 1 and y = 2 * 1.25 / 3 - 1; depth 11 * 3 / 10 / 4.
    const NiPoint3 kPoint(2, 6, 4);
    // In perspective, w is the distance along the viewing direction, here 6 - 2 = 4.
    const float fW = Row(*spCamera, 3, kPoint);
    EXPECT_NEAR(fW, 4.0f, EPSILON);
    EXPECT_NEAR(Row(*spCamera, 0, kPoint) / fW, -0.375f, EPSILON);
    EXPECT_NEAR(Row(*spCamera, 1, kPoint) / fW, -1.0f / 6.0f, EPSILON);
    EXPECT_NEAR(Row(*spCamera, 2, kPoint) / fW, 0.825f, EPSILON);
    // Near and far planes map to depth 0 and 1.
    EXPECT_NEAR(Row(*spCamera, 2, NiPoint3(1, 3, 3)) / Row(*spCamera, 3, NiPoint3(1, 3, 3)), 0.0f,
                EPSILON);
    // The camera stands at y = 2, so y = 13 is 11 ahead, the far distance, just as y = 3 above is
    // 1 ahead, the near distance.
    EXPECT_NEAR(Row(*spCamera, 2, NiPoint3(1, 13, 3)) / Row(*spCamera, 3, NiPoint3(1, 13, 3)), 1.0f,
                EPSILON);

    // Into the viewport (0.2, 0.6, 0.9, 0.1).
    spCamera->SetViewPort(NiViewportRect(0.2f, 0.6f, 0.9f, 0.1f));
    float fX = 0.0f;
    float fY = 0.0f;
    ASSERT_TRUE(spCamera->WorldPointToScreen(kPoint, fX, fY));
    // The viewport is applied at the time of the call, with no update after it was set. Clip x of
    // -0.375 is 0.3125 of the way across, so 0.2 + 0.3125 * 0.4 = 0.325. Clip y of -1/6 is 5/12 of
    // the way up, so 0.1 + 0.8 * 5/12 = 0.4333.
    EXPECT_NEAR(fX, 0.325f, EPSILON);
    EXPECT_NEAR(fY, 0.5f - 0.4f / 6.0f, EPSILON);
}

TEST_F(NiCameraTest, OrthographicMatrixMapsTheBoxOntoTheScreen) {
    NiRefPtr<NiCamera> spCamera = MakeMovedCamera(NiFrustum(-2, 6, 3, -3, 1, 11, true));
    // 2 right, 1.5 up and 5 ahead of the camera.
    const NiPoint3 kPoint(3, 7, 4.5f);
    // With the box from -2 to 6 and -3 to 3, x is 2 * (2 + 2) / 8 - 1 = 0 and y is 2 * (1.5 + 3) /
    // 6 - 1 = 0.5. Depth is linear here: (5 - 1) / (11 - 1) = 0.4.
    EXPECT_NEAR(Row(*spCamera, 3, kPoint), 1.0f, EPSILON);
    EXPECT_NEAR(Row(*spCamera, 0, kPoint), 0.0f, EPSILON);
    EXPECT_NEAR(Row(*spCamera, 1, kPoint), 0.5f, EPSILON);
    EXPECT_NEAR(Row(*spCamera, 2, kPoint), 0.4f, EPSILON);
    const float(&aafMatrix)[4][4] = spCamera->GetWorldToCameraMatrix();
    // A bottom row of exactly (0, 0, 0, 1) keeps w at 1 for any point, which is why distance has
    // no effect on an orthographic picture.
    EXPECT_EQ(aafMatrix[3][0], 0.0f);
    EXPECT_EQ(aafMatrix[3][1], 0.0f);
    EXPECT_EQ(aafMatrix[3][2], 0.0f);
    EXPECT_EQ(aafMatrix[3][3], 1.0f);

    float fX = 0.0f;
    float fY = 0.0f;
    ASSERT_TRUE(spCamera->WorldPointToScreen(kPoint, fX, fY));
    EXPECT_NEAR(fX, 0.5f, EPSILON);
    EXPECT_NEAR(fY, 0.75f, EPSILON);
    // Size does not shrink with distance; only the box's sides bound it.
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiPoint3(7, 100, 6), fX, fY));
    // The point is 6 right and 3 up, the box's top right corner, and 98 ahead, well past the far
    // distance of 11. It is still accepted, so a true result says nothing about the near and far
    // planes.
    EXPECT_NEAR(fX, 1.0f, EPSILON);
    EXPECT_NEAR(fY, 1.0f, EPSILON);
    // This one is 6.5 to the right, past the side at 6.
    EXPECT_FALSE(spCamera->WorldPointToScreen(NiPoint3(7.5f, 5, 3), fX, fY));
}

TEST_F(NiCameraTest, MatrixFollowsTheWorldUpdateNotSetViewFrustum) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    spCamera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1, 2));
    float fX = 0.0f;
    float fY = 0.0f;
    // The frustum is already the new one, but the matrix still holds the old one, so the result
    // stays at (0.25 + 0.5) / 1 = 0.75.
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiPoint3(4, 1, 1), fX, fY));
    EXPECT_NEAR(fX, 0.75f, EPSILON);
    // The update rebuilds the matrix from the stored frustum, which is twice as wide: (0.25 + 1) /
    // 2 = 0.625. Code that changes the frustum has to update the camera before it projects.
    spCamera->Update(0.0f);
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiPoint3(4, 1, 1), fX, fY));
    EXPECT_NEAR(fX, 0.625f, EPSILON);

    // The world bound is a point at the world translation.
    spCamera->SetTranslate(1, 2, 3);
    spCamera->Update(0.0f);
    EXPECT_EQ(spCamera->GetWorldBound().GetCenter(), NiPoint3(1, 2, 3));
    EXPECT_EQ(spCamera->GetWorldBound().GetRadius(), 0.0f);
}

TEST_F(NiCameraTest, ViewPointsBecomeRaysFromTheCameraOrAlongItsDirection) {
    NiRefPtr<NiCamera> spCamera = MakeMovedCamera(NiFrustum(-1, 3, 2, -1, 1, 11));
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    spCamera->ViewPointToRay(0.5f, -1.0f, kOrigin, kDir);
    EXPECT_EQ(kOrigin, NiPoint3(1, 2, 3));
    // The view point lies on the plane one unit ahead, so the ray is direction + 0.5 * right - 1 *
    // up = (0.5, 1, -1). Its length is sqrt(0.25 + 1 + 1) = 1.5, and the result is normalized.
    ExpectPointNear(kDir, NiPoint3(0.5f, 1.0f, -1.0f) * (1.0f / 1.5f), "perspective");

    // No update follows. Unlike projection, which waits for the matrix, making a ray reads the
    // frustum and its orthographic flag directly.
    spCamera->SetViewFrustum(NiFrustum(-1, 3, 2, -1, 1, 11, true));
    spCamera->ViewPointToRay(0.5f, -1.0f, kOrigin, kDir);
    // Orthographic rays are parallel, so the view point moves the origin instead: (1, 2, 3) plus
    // 0.5 along +x and -1 along +z.
    ExpectPointNear(kOrigin, NiPoint3(1.5f, 2.0f, 2.0f), "orthographic origin");
    ExpectPointNear(kDir, NiPoint3::UNIT_Y, "orthographic");
}

// A renderer drawing into a target of the given size.
class PickingTest : public NiCameraTest {
protected:
    // Picking takes no renderer as an argument, so the camera finds this one by itself, and the
    // target's size comes through the renderer's current group. A failed ASSERT here leaves only
    // this helper; the calling test carries on.
    void UseTarget(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        m_spRenderer = new TestRenderer;
        m_spBuffer = Ni2DBuffer::Create(uiWidth, uiHeight);
        m_spGroup = NiRenderTargetGroup::Create(m_spBuffer, m_spRenderer, nullptr);
        ASSERT_TRUE(m_spGroup);
        m_spRenderer->m_pkCurrentGroup = m_spGroup;
    }
    // Lets go in the reverse order of creation, since the group was made from the buffer and the
    // renderer. It happens before the base fixture's teardown; members left to their destructors
    // would outlive that.
    void TearDown() override {
        m_spGroup = nullptr;
        m_spBuffer = nullptr;
        m_spRenderer = nullptr;
        NiCameraTest::TearDown();
    }

    // Empty until UseTarget runs, so a test can begin with no renderer at all.
    NiRefPtr<TestRenderer> m_spRenderer;
    NiRefPtr<Ni2DBuffer> m_spBuffer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
};

TEST_F(PickingTest, WindowPointsBecomeRaysThroughTheFrustum) {
    UseTarget(640, 480);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    // Pixel rows count down from the top while view y points up. Pixel (480, 120) is 480 / 640 =
    // 0.75 across, giving -0.5 + 0.75 = 0.25, and 120 / 480 = 0.25 down, giving 0.5 - 0.25 = 0.25.
    struct Case {
        unsigned int m_uiX;
        unsigned int m_uiY;
        float m_fViewX;
        float m_fViewY;
    };
    const Case akCases[] = {
        {0, 0, -0.5f, 0.5f},      // top left: the frustum's left and top
        {480, 120, 0.25f, 0.25f}, // three quarters across and up
        {640, 480, 0.5f, -0.5f},  // the far edges count as inside
    };
    for (const Case& kCase : akCases) {
        // Starts away from the expected zero, so the check below proves that the call wrote the
        // origin.
        NiPoint3 kOrigin(9, 9, 9);
        NiPoint3 kDir;
        ASSERT_TRUE(spCamera->WindowPointToRay(kCase.m_uiX, kCase.m_uiY, kOrigin, kDir))
            << kCase.m_uiX;
        EXPECT_EQ(kOrigin, NiPoint3::ZERO);
        // World order for an unrotated camera: direction on x, up on y, right on z. That puts the
        // view y before the view x.
        NiPoint3 kExpected(1.0f, kCase.m_fViewY, kCase.m_fViewX);
        kExpected.Normalize();
        ExpectPointNear(kDir, kExpected, "ray");
    }

    // The ray through a pixel meets the screen where the pixel is.
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    ASSERT_TRUE(spCamera->WindowPointToRay(480, 120, kOrigin, kDir));
    float fX = 0.0f;
    float fY = 0.0f;
    // Any positive distance along the ray would project to the same place. Pixel row 120 of 480
    // comes back as 0.75 because screen y grows upwards.
    ASSERT_TRUE(spCamera->WorldPointToScreen(kOrigin + kDir * 1.5f, fX, fY));
    EXPECT_NEAR(fX, 0.75f, EPSILON);
    EXPECT_NEAR(fY, 0.75f, EPSILON);
}

TEST_F(PickingTest, PixelsOutsideTheViewportGiveNoRay) {
    UseTarget(640, 480);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // On a 640 by 480 target this covers columns 320 to 640 and rows 0 to 360, since a bottom of
    // 0.25 is (1 - 0.25) * 480 = 360 rows down. The pixels tested below sit on those edges or one
    // step beyond: 319 and 361 are out, 320 and 360 are in.
    spCamera->SetViewPort(NiViewportRect(0.5f, 1.0f, 1.0f, 0.25f));
    spCamera->Update(0.0f);
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    EXPECT_FALSE(spCamera->WindowPointToRay(0, 0, kOrigin, kDir));
    EXPECT_FALSE(spCamera->WindowPointToRay(319, 100, kOrigin, kDir));
    EXPECT_FALSE(spCamera->WindowPointToRay(400, 361, kOrigin, kDir));
    // x = 320 is the viewport's left edge: the frustum's left.
    ASSERT_TRUE(spCamera->WindowPointToRay(320, 0, kOrigin, kDir));
    // The left edge of the viewport, not of the window, maps to the frustum's left, and row 0 to
    // its top: 0.5 up and -0.5 right.
    NiPoint3 kExpected(1.0f, 0.5f, -0.5f);
    kExpected.Normalize();
    ExpectPointNear(kDir, kExpected, "left edge");
    EXPECT_TRUE(spCamera->WindowPointToRay(400, 360, kOrigin, kDir));

    // A viewport of no width holds its edge pixels but gives no ray through them.
    spCamera->SetViewPort(NiViewportRect(0.5f, 0.5f, 1.0f, 0.0f));
    // A refused pixel must leave the origin alone, so it is given a value no ray here would
    // produce.
    kOrigin = NiPoint3(9, 9, 9);
    EXPECT_FALSE(spCamera->WindowPointToRay(320, 240, kOrigin, kDir));
    EXPECT_EQ(kOrigin, NiPoint3(9, 9, 9));
    // The same for no height: top and bottom both fall on row 240. A pixel's position is taken as
    // a fraction of the viewport's extent, which does not exist when that extent is zero.
    spCamera->SetViewPort(NiViewportRect(0.0f, 1.0f, 0.5f, 0.5f));
    EXPECT_FALSE(spCamera->WindowPointToRay(320, 240, kOrigin, kDir));
}

TEST_F(PickingTest, OrthographicPickingMovesTheOriginAcrossTheBox) {
    UseTarget(200, 100);
    NiRefPtr<NiCamera> spCamera = MakeMovedCamera(NiFrustum(-2, 6, 3, -3, 1, 11, true));
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    // A quarter across and a quarter down: 2 * 0.25 * 8 - 2 = 0 right, 1.5 up.
    ASSERT_TRUE(spCamera->WindowPointToRay(50, 25, kOrigin, kDir));
    // In box units the pixel is -2 + 0.25 * 8 = 0 to the right and 3 - 0.25 * 6 = 1.5 up. Added to
    // the camera's (1, 2, 3), that leaves x at 1 and raises z to 4.5; the near distance is not
    // added along y.
    ExpectPointNear(kOrigin, NiPoint3(1.0f, 2.0f, 4.5f), "origin");
    ExpectPointNear(kDir, NiPoint3::UNIT_Y, "direction");
}

TEST_F(PickingTest, NoRayWithoutARendererOrATarget) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    NiPoint3 kOrigin(9, 9, 9);
    NiPoint3 kDir(9, 9, 9);
    EXPECT_FALSE(spCamera->WindowPointToRay(1, 1, kOrigin, kDir));

    // A renderer now exists but no target group has been given to it.
    m_spRenderer = new TestRenderer;
    EXPECT_FALSE(spCamera->WindowPointToRay(1, 1, kOrigin, kDir));
    // The group itself can be made with a width of 0, so it is the camera that has to turn the
    // empty target down.
    UseTarget(0, 480);
    EXPECT_FALSE(spCamera->WindowPointToRay(1, 1, kOrigin, kDir));
    // Checked once at the end because it covers all three refusals: none of them may write either
    // output.
    EXPECT_EQ(kOrigin, NiPoint3(9, 9, 9));
    EXPECT_EQ(kDir, NiPoint3(9, 9, 9));
}

TEST_F(NiCameraTest, LookAtWorldPointTurnsTheCameraTowardsTheTarget) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(1, 1, 1);
    spCamera->Update(0.0f);
    ASSERT_TRUE(spCamera->LookAtWorldPoint(NiPoint3(1, 1, 11), NiPoint3::UNIT_Y));
    // No update is called after aiming, so LookAtWorldPoint must bring the world axes and the
    // matrix up to date itself; the projection below relies on it too.
    ExpectPointNear(spCamera->GetWorldDirection(), NiPoint3::UNIT_Z, "direction");
    ExpectPointNear(spCamera->GetWorldUpVector(), NiPoint3::UNIT_Y, "up");
    // Right is direction x up, and +z x +y is -x.
    ExpectPointNear(spCamera->GetWorldRightVector(), NiPoint3(-1, 0, 0), "right");
    EXPECT_EQ(spCamera->GetTranslate(), NiPoint3(1, 1, 1));
    float fX = 0.0f;
    float fY = 0.0f;
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiPoint3(1, 1, 11), fX, fY));
    EXPECT_NEAR(fX, 0.5f, EPSILON);
    EXPECT_NEAR(fY, 0.5f, EPSILON);

    // An up vector off the right angle is straightened.
    ASSERT_TRUE(spCamera->LookAtWorldPoint(NiPoint3(11, 1, 1), NiPoint3(1, 1, 0)));
    // The part of (1, 1, 0) that lies along the new direction +x is removed, which leaves +y as
    // the up vector. Right then follows as +x x +y = +z.
    ExpectPointNear(spCamera->GetWorldDirection(), NiPoint3::UNIT_X, "second direction");
    ExpectPointNear(spCamera->GetWorldUpVector(), NiPoint3::UNIT_Y, "second up");
    ExpectPointNear(spCamera->GetWorldRightVector(), NiPoint3::UNIT_Z, "second right");
}

TEST_F(NiCameraTest, LookAtWorldPointUnderARotatedParentSetsTheLocalRotation) {
    NiRefPtr<NiNode> spParent = new NiNode;
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.7f);
    spParent->SetRotate(kTurn);
    spParent->SetTranslate(5, 0, 0);
    // A plain pointer is enough because the parent holds the reference once the camera is
    // attached, and spParent lives to the end of the test.
    NiCamera* pkCamera = new NiCamera;
    spParent->AttachChild(pkCamera);
    // Aiming starts from the camera's world position, which is (5, 0, 0) only after the parent's
    // transform has been passed down.
    spParent->Update(0.0f);

    ASSERT_TRUE(pkCamera->LookAtWorldPoint(NiPoint3(5, 0, 10), NiPoint3::UNIT_Y));
    ExpectPointNear(pkCamera->GetWorldDirection(), NiPoint3::UNIT_Z, "direction");
    ExpectPointNear(pkCamera->GetWorldUpVector(), NiPoint3::UNIT_Y, "up");
    // World rotation is parent times local, so the stored local rotation has to contain the
    // inverse of the parent's turn. Storing the wanted world rotation as the local one would look
    // right only under an unrotated parent.
    const NiMatrix3 kWorld = kTurn * pkCamera->GetRotate();
    ExpectPointNear(kWorld.GetCol(0), NiPoint3::UNIT_Z, "parent x local");
    EXPECT_EQ(pkCamera->GetWorldBound().GetCenter(), NiPoint3(5, 0, 0));
}

TEST_F(NiCameraTest, LookAtWorldPointFailsWithoutAViewLineOrAFrame) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    NiMatrix3 kTurn;
    // A turn other than the identity, so that a failed call which reset the rotation would be
    // noticed.
    kTurn.MakeYRotation(0.3f);
    spCamera->SetRotate(kTurn);
    spCamera->SetTranslate(1, 1, 1);
    spCamera->Update(0.0f);
    // Five ways to have no frame: a target at the camera, one about 1e-6 away, targets along the
    // up vector and against it, and an up vector of zero length.
    EXPECT_FALSE(spCamera->LookAtWorldPoint(NiPoint3(1, 1, 1), NiPoint3::UNIT_Y));
    EXPECT_FALSE(spCamera->LookAtWorldPoint(NiPoint3(1, 1.000001f, 1), NiPoint3::UNIT_Y));
    EXPECT_FALSE(spCamera->LookAtWorldPoint(NiPoint3(1, 11, 1), NiPoint3::UNIT_Y));
    EXPECT_FALSE(spCamera->LookAtWorldPoint(NiPoint3(1, -9, 1), NiPoint3::UNIT_Y));
    EXPECT_FALSE(spCamera->LookAtWorldPoint(NiPoint3(1, 1, 11), NiPoint3::ZERO));
    // A refused call must leave both the local and the world rotation exactly as they were.
    EXPECT_EQ(spCamera->GetRotate(), kTurn);
    EXPECT_EQ(spCamera->GetWorldRotate(), kTurn);
}

// A camera whose every streamed and copied field differs from the defaults.
NiRefPtr<NiCamera> MakeSetCamera() {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetName("eye");
    spCamera->SetTranslate(1, 2, 3);
    spCamera->SetRotate(LookAlongY());
    // The near distance of 0.5 is above both limits, 0.1 and 11 / 10000, so it is stored
    // unchanged. The limits themselves stay at their defaults, which lets a loaded copy compare
    // equal although the stream does not carry them.
    spCamera->SetViewFrustum(NiFrustum(-1, 3, 2, -1, 0.5f, 11, true));
    spCamera->SetViewPort(NiViewportRect(0.1f, 0.9f, 0.8f, 0.2f));
    spCamera->SetLodScale(2.5f);
    return spCamera;
}

TEST_F(NiCameraTest, CloneCopiesFrustumPortLimitsMatrixAndWorldTranslation) {
    NiRefPtr<NiCamera> spCamera = MakeSetCamera();
    spCamera->SetMinNearPlaneDist(0.25f);
    spCamera->SetMaxFarNearRatio(50.0f);
    // The update comes before cloning so that there is a matrix and a world translation belonging
    // to this pose for the clone to take over.
    spCamera->Update(0.0f);
    NiRefPtr<NiCamera> spClone = NiDynamicCast<NiCamera>(spCamera->Clone());
    ASSERT_TRUE(spClone);
    // Clones are named by the cloning settings; the rest must match.
    spClone->SetName(spCamera->GetName());
    EXPECT_TRUE(spClone->IsEqual(spCamera));
    // Checked on its own because IsEqual ignores the orthographic flag.
    EXPECT_TRUE(spClone->GetViewFrustum().GetOrtho());
    EXPECT_EQ(spClone->GetMinNearPlaneDist(), 0.25f);
    EXPECT_EQ(spClone->GetMaxFarNearRatio(), 50.0f);
    // Usable before its own update: it projects like the original.
    EXPECT_EQ(spClone->GetWorldLocation(), NiPoint3(1, 2, 3));
    float fX = 0.0f;
    float fY = 0.0f;
    float fCloneX = 0.0f;
    float fCloneY = 0.0f;
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiPoint3(2, 6, 4), fX, fY));
    ASSERT_TRUE(spClone->WorldPointToScreen(NiPoint3(2, 6, 4), fCloneX, fCloneY));
    // Exact equality is meant: the clone projects through the same matrix values, without an
    // update of its own.
    EXPECT_EQ(fCloneX, fX);
    EXPECT_EQ(fCloneY, fY);
}

TEST_F(NiCameraTest, ComparisonLooksAtEveryFieldButTheOrthographicFlag) {
    // One row changes one property of a camera from MakeSetCamera. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Change {
        const char* m_pcName;
        void (*m_pfnChange)(NiCamera& kCamera);
        bool m_bStillEqual;
    };
    // The frustum rows repeat MakeSetCamera's numbers except for the one under test. If that
    // helper's frustum changes, these rows must follow, or they would alter several values at once
    // and prove less. The translation row shows that the base object's fields are compared as
    // well.
    const Change akChanges[] = {
        {"orthographic flag", [](NiCamera& k) { k.SetViewFrustum(-1, 3, 2, -1, 0.5f, 11, false); },
         true},
        {"left", [](NiCamera& k) { k.SetViewFrustum(-2, 3, 2, -1, 0.5f, 11, true); }, false},
        {"right", [](NiCamera& k) { k.SetViewFrustum(-1, 4, 2, -1, 0.5f, 11, true); }, false},
        {"top", [](NiCamera& k) { k.SetViewFrustum(-1, 3, 3, -1, 0.5f, 11, true); }, false},
        {"bottom", [](NiCamera& k) { k.SetViewFrustum(-1, 3, 2, -2, 0.5f, 11, true); }, false},
        {"near", [](NiCamera& k) { k.SetViewFrustum(-1, 3, 2, -1, 0.75f, 11, true); }, false},
        {"far", [](NiCamera& k) { k.SetViewFrustum(-1, 3, 2, -1, 0.5f, 12, true); }, false},
        {"port", [](NiCamera& k) { k.SetViewPort(NiViewportRect(0.1f, 0.9f, 0.8f, 0.3f)); }, false},
        {"lod scale", [](NiCamera& k) { k.SetLodScale(3.0f); }, false},
        {"least near", [](NiCamera& k) { k.SetMinNearPlaneDist(0.2f); }, false},
        {"greatest ratio", [](NiCamera& k) { k.SetMaxFarNearRatio(20.0f); }, false},
        {"translation", [](NiCamera& k) { k.SetTranslate(0, 0, 0); }, false},
    };
    for (const Change& kChange : akChanges) {
        // A fresh pair for each row keeps one change from carrying over into the next.
        NiRefPtr<NiCamera> spCamera = MakeSetCamera();
        NiRefPtr<NiCamera> spOther = MakeSetCamera();
        ASSERT_TRUE(spOther->IsEqual(spCamera));
        kChange.m_pfnChange(*spOther);
        // Asked in both directions, since a comparison that skips a field on one side only would
        // otherwise pass.
        EXPECT_EQ(spOther->IsEqual(spCamera), kChange.m_bStillEqual) << kChange.m_pcName;
        EXPECT_EQ(spCamera->IsEqual(spOther), kChange.m_bStillEqual) << kChange.m_pcName;
    }
    NiRefPtr<NiCamera> spCamera = MakeSetCamera();
    NiRefPtr<NiNode> spNode = new NiNode;
    EXPECT_FALSE(spCamera->IsEqual(spNode));
    EXPECT_FALSE(spCamera->IsEqual(nullptr));
}

TEST_F(NiCameraTest, DebugStringsShowFrustumPortAxesAndLimits) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetRotate(LookAlongY());
    spCamera->SetViewPort(NiViewportRect(0.25f, 1.0f, 0.75f, 0.0f));
    // The axes printed are the world ones, so they show the rotation only after an update.
    spCamera->Update(0.0f);
    // Whole lists are compared, so the order, the wording and the number of lines are all fixed by
    // this test.
    EXPECT_EQ(DebugLinesAfter(spCamera, "NiCamera"),
              (std::vector<std::string>{
                  "m_kViewFrustum = (N=1,F=2,L=-0.5,R=0.5,T=0.5,B=-0.5,O=0)",
                  "m_kPort = (L=0.25,R=1,T=0.75,B=0)",
                  "m_kWorldDir = (0,1,0)",
                  "m_kWorldUp = (0,0,1)",
                  "m_kWorldRight = (1,0,0)",
                  "m_fMinNearPlaneDist = 0.1",
                  "m_fMaxFarNearRatio = 10000",
              }));
    // The frustum line shows the stored fields, hence no update before reading it again.
    spCamera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1, 2, true));
    EXPECT_EQ(DebugLinesAfter(spCamera, "NiCamera").front(),
              "m_kViewFrustum = (N=1,F=2,L=-1,R=1,T=1,B=-1,O=1)");
    // The scene object's lines come first.
    EXPECT_FALSE(DebugLinesAfter(spCamera, "NiAVObject").empty());
}

TEST_F(NiCameraTest, SavedCameraComesBackEqualWithDefaultLimits) {
    NiRefPtr<NiCamera> spCamera = MakeSetCamera();
    NiRefPtr<NiCamera> spLoaded = NiDynamicCast<NiCamera>(RoundTrip(spCamera));
    ASSERT_TRUE(spLoaded);
    // This has to come before the limits are changed: IsEqual compares them, yet they do not
    // survive a save.
    EXPECT_TRUE(spLoaded->IsEqual(spCamera));
    EXPECT_TRUE(spLoaded->GetViewFrustum().GetOrtho());
    EXPECT_STREQ(spLoaded->GetName(), "eye");

    // The limits are not streamed; the loaded camera has the defaults.
    spCamera->SetMinNearPlaneDist(0.3f);
    spCamera->SetMaxFarNearRatio(99.0f);
    spLoaded = NiDynamicCast<NiCamera>(RoundTrip(spCamera));
    ASSERT_TRUE(spLoaded);
    EXPECT_FLOAT_EQ(spLoaded->GetMinNearPlaneDist(), 0.1f);
    EXPECT_EQ(spLoaded->GetMaxFarNearRatio(), 10000.0f);

    // The matrix comes with the first update.
    spCamera->Update(0.0f);
    // Both cameras are updated, because MakeSetCamera leaves the original without a matrix for its
    // pose as well.
    spLoaded->Update(0.0f);
    float fX = 0.0f;
    float fY = 0.0f;
    float fLoadedX = 0.0f;
    float fLoadedY = 0.0f;
    ASSERT_TRUE(spCamera->WorldPointToScreen(NiPoint3(2, 6, 4), fX, fY));
    ASSERT_TRUE(spLoaded->WorldPointToScreen(NiPoint3(2, 6, 4), fLoadedX, fLoadedY));
    EXPECT_EQ(fLoadedX, fX);
    EXPECT_EQ(fLoadedY, fY);
}

// The camera fields of a file of any version, after the scene object's.
struct CameraFields {
    // Set by default, so a reader that skips the byte in a version that has it would be caught by
    // the loading test.
    std::uint8_t m_ucOrtho = 1;
    // Links are indices into the file's object table, or NULL_LINK for none.
    std::uint32_t m_uiScene = NULL_LINK;
    std::vector<std::uint32_t> m_kFirst;
    std::vector<std::uint32_t> m_kSecond;
    std::vector<std::uint32_t> m_kThird;
};

// Writes the fields strictly in the order the loader reads them. There are no tags or sizes
// between them, so a field written for the wrong version shifts all that follows.
void WriteCamera(SceneFile& kFile, const CameraFields& kFields) {
    const std::uint32_t uiVersion = kFile.GetVersion();
    ByteBuilder& kBytes = kFile.Bytes();
    if (uiVersion >= NiStreamVersion(10, 0, 1, 2)) {
        kBytes.U16(0xBEEF);
    }
    // A near distance below the limits: the file's frustum is kept as it is.
    kBytes.Float(-1).Float(3).Float(2).Float(-1).Float(0.001f).Float(1000);
    // Older files have no flag at all, and their cameras are expected to load as perspective ones.
    if (uiVersion >= NiStreamVersion(10, 0, 1, 5)) {
        kBytes.U8(kFields.m_ucOrtho);
    }
    // The port's first byte is not zero, so a stray flag byte would show.
    kBytes.Float(0.1f).Float(0.9f).Float(0.8f).Float(0.2f).Float(2.5f);
    kBytes.U32(kFields.m_uiScene);
    kFile.Links(kFields.m_kFirst);
    if (uiVersion >= NiStreamVersion(4, 1, 0, 4)) {
        kFile.Links(kFields.m_kSecond);
    }
    if (uiVersion >= NiStreamVersion(10, 0, 1, 7) && uiVersion < NiStreamVersion(10, 0, 1, 15)) {
        kFile.Links(kFields.m_kThird);
    }
}

TEST_F(NiCameraTest, CamerasOfEveryVersionLoadTheirFieldsAndDropTheirLinks) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bOrtho;
    };
    const Case akCases[] = {
        {NiStreamVersion(4, 2, 1, 0), false},  {NiStreamVersion(5, 0, 0, 19), false},
        {NiStreamVersion(10, 0, 1, 4), false}, {NiStreamVersion(10, 0, 1, 5), true},
        {NiStreamVersion(10, 0, 1, 7), true},  {NiStreamVersion(10, 0, 1, 14), true},
        {NiStreamVersion(10, 0, 1, 15), true}, {V20, true},
    };
    for (const Case& kCase : akCases) {
        // The camera is object 0 and the nodes are 1 and 2, which makes the links 1 and 2 below
        // valid. The objects must be written in this same order.
        SceneFile kFile(kCase.m_uiVersion, {"NiCamera", "NiNode", "NiNode"});
        kFile.BeginObjectNET(0, "eye").AVObject({});
        CameraFields kFields;
        kFields.m_uiScene = 1;
        kFields.m_kFirst = {1, 2};
        // A null entry inside a list must not stop the load.
        kFields.m_kSecond = {2, NULL_LINK};
        kFields.m_kThird = {1};
        WriteCamera(kFile, kFields);
        kFile.BeginObjectNET(1, "scene").AVObject({}).Node({});
        kFile.BeginObjectNET(2, "other").AVObject({}).Node({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream))
            << std::hex << kCase.m_uiVersion << ": " << kStream.GetErrorText();
        NiCamera* pkCamera = NiDynamicCast<NiCamera>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkCamera) << std::hex << kCase.m_uiVersion;
        const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
        EXPECT_EQ(kFrustum.GetOrtho(), kCase.m_bOrtho) << std::hex << kCase.m_uiVersion;
        EXPECT_EQ(kFrustum.m_fLeft, -1.0f);
        EXPECT_EQ(kFrustum.m_fBottom, -1.0f);
        // SetViewFrustum would have raised this to max(0.1, 1000 / 10000) = 0.1. Loading keeps the
        // file's value, so a loaded camera can hold a near distance below its own limits.
        EXPECT_EQ(kFrustum.m_fNear, 0.001f);
        EXPECT_EQ(kFrustum.m_fFar, 1000.0f);
        EXPECT_EQ(pkCamera->GetViewPort(), NiViewportRect(0.1f, 0.9f, 0.8f, 0.2f))
            << std::hex << kCase.m_uiVersion;
        EXPECT_EQ(pkCamera->GetLodScale(), 2.5f) << std::hex << kCase.m_uiVersion;
        EXPECT_STREQ(pkCamera->GetName(), "eye");
    }
}

TEST_F(NiCameraTest, DamagedCameraFilesFailToLoad) {
    struct Case {
        const char* m_pcName;
        // Writes only the camera's part; the loop below has already written the header and the
        // base fields. The first two writers spell out the layout of V20 by hand and would not fit
        // another version.
        void (*m_pfnWrite)(SceneFile& kFile);
    };
    const Case akCases[] = {
        {"cut after the frustum",
         [](SceneFile& kFile) {
             // Stops just where the orthographic flag is due.
             kFile.Bytes().U16(0).Float(-1).Float(1).Float(1).Float(-1).Float(1).Float(2);
         }},
        {"object list longer than the file",
         [](SceneFile& kFile) {
             ByteBuilder& kBytes = kFile.Bytes();
             kBytes.U16(0).Float(-1).Float(1).Float(1).Float(-1).Float(1).Float(2).U8(0);
             // The count has no entries behind it. At four bytes a link, 0x40000000 links take
             // 2^32 bytes, which wraps to 0 in 32-bit arithmetic, so a size check done in 32 bits
             // would let this count through.
             kBytes.Float(0).Float(1).Float(1).Float(0).Float(1).U32(NULL_LINK).U32(0x40000000);
         }},
        {"link past the objects",
         [](SceneFile& kFile) {
             CameraFields kFields;
             // The file holds one object, so 0 is the only valid index. Everything else is well
             // formed, which pins the failure on the link.
             kFields.m_kFirst = {7};
             WriteCamera(kFile, kFields);
         }},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(V20, {"NiCamera"});
        kFile.BeginObjectNET(0, "eye").AVObject({});
        kCase.m_pfnWrite(kFile);
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream)) << kCase.m_pcName;
    }
}

} // namespace
