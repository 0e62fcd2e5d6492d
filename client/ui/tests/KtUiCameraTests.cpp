/*
 * Checks the camera that maps the UI root's pixel coordinates to the screen, its projection of
 * world points, and the culler that gathers the quads under that root. A camera takes the current
 * renderer when it is constructed and sizes its orthographic frustum from it, so the tests create
 * the renderer first. The root's translation depends on the same screen height and has to change
 * together with the frustum. World positions are valid only after Update on the node or camera
 * concerned.
 */
#include "client/ui/KtUiCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/ui/KtUiCullingProcess.h"
#include "client/ui/KtUiQuad.h"
#include "client/ui/tests/UiRenderTestSupport.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

// Compares with a tolerance, because transformed vectors need not come out as exact floats.
void ExpectPoint(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f);
}

TEST_F(UiRenderTest, TheCameraSeesTheScreenInPixelsWithYDownwards) {
    const struct {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
    } akScreens[] = {{1024, 768}, {800, 600}};
    for (const auto& kScreen : akScreens) {
        SCOPED_TRACE(kScreen.uiWidth);
        NiRefPtr<ScreenRenderer> spRenderer = new ScreenRenderer(kScreen.uiWidth, kScreen.uiHeight);
        NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
        // The constructor is given no renderer; the camera finds the one created just before it.
        EXPECT_EQ(spCamera->GetRenderer(), spRenderer);
        const float fW = static_cast<float>(kScreen.uiWidth);
        const float fH = static_cast<float>(kScreen.uiHeight);

        const NiFrustum& kFrustum = spCamera->GetViewFrustum();
        // The window is shifted by half a pixel but keeps the full size: for 1024 x 768 it runs
        // from 0.5 to 1024.5 across and from -0.5 to 767.5 upwards.
        EXPECT_FLOAT_EQ(kFrustum.m_fLeft, 0.5f);
        EXPECT_FLOAT_EQ(kFrustum.m_fRight, fW + 0.5f);
        EXPECT_FLOAT_EQ(kFrustum.m_fTop, fH - 0.5f);
        EXPECT_FLOAT_EQ(kFrustum.m_fBottom, -0.5f);
        EXPECT_FLOAT_EQ(kFrustum.m_fNear, 1.0f);
        EXPECT_FLOAT_EQ(kFrustum.m_fFar, 10000.0f);
        EXPECT_TRUE(kFrustum.m_bOrtho);

        ExpectPoint(spCamera->GetWorldLocation(), NiPoint3(0, 0, 0));
        ExpectPoint(spCamera->GetWorldDirection(), NiPoint3(0, 0, 1));
        // With up along -y, a growing y moves down the screen, as pixel rows do.
        ExpectPoint(spCamera->GetWorldUpVector(), NiPoint3(0, -1, 0));
        ExpectPoint(spCamera->GetWorldRightVector(), NiPoint3(1, 0, 0));

        NiNode* pkRoot = spCamera->GetUiRoot();
        ASSERT_NE(pkRoot, nullptr);
        // Moving the root by -height puts its y = 0 at the top edge, and z = 1 puts its children
        // at z = 0 on the near plane.
        ExpectPoint(pkRoot->GetTranslate(), NiPoint3(0, -fH, 1));

        // A point of the root at (100, 200) is at that pixel (less the half-pixel offset of
        // the frustum); the root's corners are the screen's corners.
        pkRoot->Update(0.0f);
        NiPoint3 kScreenPoint;
        // For 768 rows, root point (100, 200, 10) becomes world (100, -568, 11), which is 568 up
        // in the camera's view. The row is then 767.5 - 568 = 199.5 and the column 100 - 0.5 =
        // 99.5.
        const NiPoint3 kWorld = pkRoot->GetWorldTransform().TimesPoint(NiPoint3(100, 200, 10));
        ASSERT_TRUE(KtUiCamera::WorldToScreen(spCamera, fW, fH, kWorld, kScreenPoint));
        EXPECT_NEAR(kScreenPoint.x, 99.5f, 1e-3f);
        EXPECT_NEAR(kScreenPoint.y, 199.5f, 1e-3f);
        const NiPoint3 kCorner = pkRoot->GetWorldTransform().TimesPoint(NiPoint3(fW, fH, 10));
        ASSERT_TRUE(KtUiCamera::WorldToScreen(spCamera, fW, fH, kCorner, kScreenPoint));
        EXPECT_NEAR(kScreenPoint.x, fW - 0.5f, 1e-3f);
        EXPECT_NEAR(kScreenPoint.y, fH - 0.5f, 1e-3f);
    }
}

TEST_F(UiRenderTest, TheRootDrawsWithoutDepthAndInWhiteLight) {
    NiRefPtr<ScreenRenderer> spRenderer = new ScreenRenderer(1024, 768);
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    auto* pkDepth =
        static_cast<NiZBufferProperty*>(spCamera->GetUiRoot()->GetProperty(NiProperty::ZBUFFER));
    ASSERT_NE(pkDepth, nullptr);
    // With neither depth test nor depth write, overlapping elements are stacked by the order in
    // which they are drawn.
    EXPECT_FALSE(pkDepth->GetZBufferTest());
    EXPECT_FALSE(pkDepth->GetZBufferWrite());
    auto* pkMaterial =
        static_cast<NiMaterialProperty*>(spCamera->GetUiRoot()->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(1, 1, 1));
}

TEST_F(UiRenderTest, SetScreenFrustumFollowsTheNewDisplaySize) {
    NiRefPtr<ScreenRenderer> spRenderer = new ScreenRenderer(1024, 768);
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    spRenderer->SetScreenSize(800, 600);
    // Resizing the renderer does not reach the camera by itself; the old right edge stays until
    // SetScreenFrustum is called.
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fRight, 1024.5f);
    spCamera->SetScreenFrustum();
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fRight, 800.5f);
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fTop, 599.5f);
    // The root must move with the frustum. Left at -768 on a screen 600 high, its y = 0 would lie
    // 168 pixels above the top edge.
    ExpectPoint(spCamera->GetUiRoot()->GetTranslate(), NiPoint3(0, -600, 1));
    // The screen the camera spans is the display's.
    float fWidth = -1.0f;
    float fHeight = -1.0f;
    // The results agree with the frustum's span: 800.5 - 0.5 and 599.5 + 0.5. The -1 start values
    // show that both outputs are written.
    KtUiCamera::GetScreenSize(spCamera, fWidth, fHeight);
    EXPECT_FLOAT_EQ(fWidth, 800.0f);
    EXPECT_FLOAT_EQ(fHeight, 600.0f);
    // A null camera also writes both outputs, with zeros, so the sizes from the call before do not
    // linger.
    KtUiCamera::GetScreenSize(nullptr, fWidth, fHeight);
    EXPECT_EQ(fWidth, 0.0f);
    EXPECT_EQ(fHeight, 0.0f);
}

TEST_F(UiRenderTest, WithoutARendererTheScreenHasNoSize) {
    // The renderer is global, so this test depends on none being left over from another test.
    ASSERT_EQ(NiRenderer::GetRenderer(), nullptr);
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    EXPECT_EQ(spCamera->GetRenderer(), nullptr);
    // A size of 0 leaves just the half-pixel shift in the frustum and no offset in the root's y.
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fRight, 0.5f);
    ExpectPoint(spCamera->GetUiRoot()->GetTranslate(), NiPoint3(0, 0, 1));
}

TEST_F(UiRenderTest, WorldToScreenDepthRunsFromOneAtNearToTenThousandAtFar) {
    // A perspective camera at the origin looking along +x, near 1 and far 10000.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f, false);
    spCamera->Update(0.0f);
    const struct {
        float fDistance;
        float fDepth;
    } akCases[] = {
        {1.0f, 1.0f},
        {2.0f, 10000.0f / (2.0f * 9999.0f) * 9999.0f + 1.0f},
        {100.0f, (10000.0f / 9999.0f * 100.0f - 10000.0f / 9999.0f) / 100.0f * 9999.0f + 1.0f},
        {10000.0f, 10000.0f},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fDistance);
        NiPoint3 kOut;
        ASSERT_TRUE(
            KtUiCamera::WorldToScreen(spCamera, 640, 480, NiPoint3(kCase.fDistance, 0, 0), kOut));
        // A point on the viewing axis lands in the middle of the 640 x 480 screen at any distance.
        EXPECT_NEAR(kOut.x, 320.0f, 1e-2f);
        EXPECT_NEAR(kOut.y, 240.0f, 1e-2f);
        // The tolerance grows with the depth, since float error at 10000 is far larger than at 1.
        EXPECT_NEAR(kOut.z, kCase.fDepth, kCase.fDepth * 1e-4f);
    }
}

TEST_F(UiRenderTest, WorldToScreenRefusesWhatDoesNotProject) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f, false);
    spCamera->Update(0.0f);
    NiPoint3 kOut(7, 8, 9);
    // Refused in turn: no camera, a point behind the camera, and a point beside the view, which at
    // distance 5 reaches just 2.5 from the axis.
    EXPECT_FALSE(KtUiCamera::WorldToScreen(nullptr, 640, 480, NiPoint3(5, 0, 0), kOut));
    EXPECT_FALSE(KtUiCamera::WorldToScreen(spCamera, 640, 480, NiPoint3(-5, 0, 0), kOut));
    EXPECT_FALSE(KtUiCamera::WorldToScreen(spCamera, 640, 480, NiPoint3(5, 50, 0), kOut));
    // An orthographic camera sees a point at its own place but gives it no depth.
    NiRefPtr<NiCamera> spOrtho = new NiCamera;
    spOrtho->SetViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);
    spOrtho->Update(0.0f);
    // The point at the camera's own position is refused, while the point one unit ahead, on the
    // near plane, projects.
    EXPECT_FALSE(KtUiCamera::WorldToScreen(spOrtho, 640, 480, NiPoint3(0, 0, 0), kOut));
    ASSERT_TRUE(KtUiCamera::WorldToScreen(spOrtho, 640, 480, NiPoint3(1, 0, 0), kOut));
    // The successful call has overwritten kOut, so it is marked again to show that a refusal
    // leaves the output untouched.
    kOut = NiPoint3(7, 8, 9);
    EXPECT_FALSE(KtUiCamera::WorldToScreen(spOrtho, 640, 480, NiPoint3(0, 0, 0), kOut));
    ExpectPoint(kOut, NiPoint3(7, 8, 9));
}

TEST_F(UiRenderTest, TheUiCullerCollectsEverythingShownWithoutAFrustumTest) {
    NiRefPtr<ScreenRenderer> spRenderer = new ScreenRenderer(1024, 768);
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    NiNode* pkRoot = spCamera->GetUiRoot();
    // One quad on the screen, one far outside it, one hidden.
    NiRefPtr<KtUiQuad> aspQuads[3];
    // 50000 lies far beyond the 1024-pixel screen, so a culler that tested the frustum would drop
    // the second quad.
    const float afX[3] = {10.0f, 50000.0f, 20.0f};
    for (int i = 0; i < 3; i++) {
        NiRefPtr<NiScreenElementsData> spData =
            new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
        spData->SetRectangle(spData->Insert(4), 0, 0, 16, 16);
        spData->UpdateBound();
        aspQuads[i] = new KtUiQuad(spData);
        aspQuads[i]->SetTranslate(afX[i], 10.0f, 0.0f);
        pkRoot->AttachChild(aspQuads[i]);
    }
    aspQuads[2]->SetAppCulled(true);
    // Refreshes the world transforms and bounds, so that the second quad really is off the screen
    // when the culler runs.
    pkRoot->Update(0.0f);

    NiVisibleArray kOwn;
    NiVisibleArray kGiven;
    KtUiCullingProcess kCuller(&kOwn);
    // A given array replaces the culler's own for this one call. Afterwards the own array is back
    // in place and still empty, and the camera is cleared, so the culler keeps no pointer to it.
    kCuller.Cull(spCamera, pkRoot, &kGiven);
    ASSERT_EQ(kGiven.GetCount(), 2u);
    EXPECT_EQ(kGiven.GetAt(0), aspQuads[0]);
    EXPECT_EQ(kGiven.GetAt(1), aspQuads[1]);
    EXPECT_EQ(kOwn.GetCount(), 0u);
    EXPECT_EQ(kCuller.GetVisibleArray(), &kOwn);
    EXPECT_EQ(kCuller.GetCamera(), nullptr);

    // Without a given array the quads go to the array from the constructor.
    kCuller.Cull(spCamera, pkRoot, nullptr);
    EXPECT_EQ(kOwn.GetCount(), 2u);
    // A null camera or a null scene makes the call do nothing: the array keeps the two entries of
    // the last real pass.
    kCuller.Cull(nullptr, pkRoot, nullptr);
    kCuller.Cull(spCamera, nullptr, nullptr);
    EXPECT_EQ(kOwn.GetCount(), 2u);
}

} // namespace
