/*
 * Checks how a quad that clips draws itself: it swaps a narrowed frustum and viewport into the
 * renderer, draws, then puts the clip camera's own back. The recording renderer logs its calls by
 * name and stores the camera data it is given, and the tests compare that log with the expected
 * order. The clip camera is set through a static method and so is shared by the quads, which is
 * why the fixture resets it after each test. Clipping needs an open frame, the clip flag, a
 * rectangle, a clip camera and a target with a size; the later tests take these away one at a
 * time.
 */
#include "client/ui/KtUiQuad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/KtUiCamera.h"
#include "client/ui/tests/UiRenderTestSupport.h"

namespace {

// A 100 x 20 quad.
NiRefPtr<KtUiQuad> MakeQuad() {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    // Insert returns the index of the new four-vertex polygon, which SetRectangle then fills; the
    // bound is updated last because it depends on those vertices.
    spData->SetRectangle(spData->Insert(4), 0, 0, 100, 20);
    spData->UpdateBound();
    return new KtUiQuad(spData);
}

// The draws and camera changes, in order.
std::vector<std::string> DrawSteps(const TestRenderer& kRenderer) {
    std::vector<std::string> kSteps;
    for (const std::string& kName : kRenderer.CallNames()) {
        // Other renderer calls are dropped, so the tests pin only the order of draws against
        // camera changes.
        if (kName == "RenderShape" || kName == "SetCameraData") {
            kSteps.push_back(kName);
        }
    }
    return kSteps;
}

class KtUiQuadTest : public UiRenderTest {
protected:
    void TearDown() override {
        // The clip camera is static state and would otherwise carry over into the next test; it is
        // cleared before the base fixture tears down.
        KtUiQuad::SetClipCamera(nullptr);
        UiRenderTest::TearDown();
    }
};

TEST_F(KtUiQuadTest, AQuadStartsWithTheScreenAsItsRectangleAndClippingOff) {
    NiRefPtr<KtUiQuad> spQuad = MakeQuad();
    ASSERT_NE(spQuad->GetClipRect(), nullptr);
    EXPECT_EQ(std::vector<std::int32_t>(spQuad->GetClipRect(), spQuad->GetClipRect() + 4),
              (std::vector<std::int32_t>{0, 0, 1024, 768}));
    EXPECT_FALSE(spQuad->GetClip());

    const std::int32_t aiRect[4] = {1, 2, 3, 4};
    spQuad->SetClipRect(aiRect);
    EXPECT_EQ(std::vector<std::int32_t>(spQuad->GetClipRect(), spQuad->GetClipRect() + 4),
              (std::vector<std::int32_t>{1, 2, 3, 4}));
    // Null is a value of its own, "no rectangle", and does not bring back the screen default.
    spQuad->SetClipRect(nullptr);
    EXPECT_EQ(spQuad->GetClipRect(), nullptr);
    spQuad->SetClipRect(aiRect);
    EXPECT_EQ(spQuad->GetClipRect()[3], 4);
}

TEST_F(KtUiQuadTest, AClippedQuadNarrowsTheFrustumAndViewportForItsOwnDraw) {
    // The quad's rectangle (0, 0, 100, 20) at (10, 30) of the UI root is the screen's pixels
    // 10 to 110 by 30 to 50.
    const struct {
        // Two sizes show that the results follow the actual screen and not the 1024 x 768 default
        // rectangle.
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
    } akScreens[] = {{1024, 768}, {800, 600}};
    for (const auto& kScreen : akScreens) {
        SCOPED_TRACE(kScreen.uiWidth);
        NiRefPtr<ScreenRenderer> spRenderer = new ScreenRenderer(kScreen.uiWidth, kScreen.uiHeight);
        NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
        KtUiQuad::SetClipCamera(spCamera);
        NiRefPtr<KtUiQuad> spQuad = MakeQuad();
        const std::int32_t aiRect[4] = {0, 0, 100, 20};
        spQuad->SetClipRect(aiRect);
        spQuad->SetClip(true);
        // The fractions show that positions are cut to whole pixels: 30.7 counts as 30, where
        // rounding would give 31.
        spQuad->SetTranslate(10.4f, 30.7f, 0.0f);
        spCamera->GetUiRoot()->AttachChild(spQuad);
        // The quad's world position comes from the root's update, so attaching and updating must
        // precede the draw.
        spCamera->GetUiRoot()->Update(0.0f);

        ASSERT_TRUE(spRenderer->BeginTestFrame());
        // Drops what opening the frame logged, leaving only the calls of the draw itself.
        spRenderer->m_kCalls.clear();
        spQuad->RenderImmediate(spRenderer);
        EXPECT_EQ(DrawSteps(*spRenderer),
                  (std::vector<std::string>{"SetCameraData", "RenderShape", "SetCameraData"}));
        ASSERT_EQ(spRenderer->m_kCameraData.size(), 2u);

        const float fW = static_cast<float>(kScreen.uiWidth);
        const float fH = static_cast<float>(kScreen.uiHeight);
        const NiFrustum& kNarrow = spRenderer->m_kCameraData[0].m_kFrustum;
        EXPECT_FLOAT_EQ(kNarrow.m_fLeft, 10.5f);
        EXPECT_FLOAT_EQ(kNarrow.m_fRight, 110.5f);
        // Screen y runs down but the frustum's runs up, so y is subtracted from the height: at 768
        // the top is 737.5 and the bottom 718.5.
        EXPECT_FLOAT_EQ(kNarrow.m_fTop, fH - 30.0f - 0.5f);
        EXPECT_FLOAT_EQ(kNarrow.m_fBottom, fH - 50.0f + 0.5f);
        EXPECT_FLOAT_EQ(kNarrow.m_fNear, 1.0f);
        EXPECT_FLOAT_EQ(kNarrow.m_fFar, 1000.0f);
        EXPECT_TRUE(kNarrow.m_bOrtho);
        const NiViewportRect& kPort = spRenderer->m_kCameraData[0].m_kPort;
        EXPECT_FLOAT_EQ(kPort.m_left, 10.0f / fW);
        EXPECT_FLOAT_EQ(kPort.m_right, 110.0f / fW);
        // The viewport is a fraction of the screen without the half pixel: 738 / 768 here.
        EXPECT_FLOAT_EQ(kPort.m_top, (fH - 30.0f) / fH);
        EXPECT_FLOAT_EQ(kPort.m_bottom, (fH - 50.0f) / fH);

        // The camera's own frustum and viewport go back afterwards.
        const NiFrustum& kBack = spRenderer->m_kCameraData[1].m_kFrustum;
        EXPECT_FLOAT_EQ(kBack.m_fRight, fW + 0.5f);
        EXPECT_FLOAT_EQ(kBack.m_fFar, 10000.0f);
        EXPECT_TRUE(spRenderer->m_kCameraData[1].m_kPort == spCamera->GetViewPort());
        // The camera object itself must not keep the narrowed values either.
        EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fRight, fW + 0.5f);
    }
}

TEST_F(KtUiQuadTest, AQuadThatCannotClipDrawsPlainly) {
    NiRefPtr<ScreenRenderer> spRenderer = new ScreenRenderer(1024, 768);
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    const std::int32_t aiRect[4] = {0, 0, 50, 10};
    ASSERT_TRUE(spRenderer->BeginTestFrame());
    // Each case lacks exactly one condition for clipping, so none can pass because of another.
    const struct {
        const char* pcCase;
        bool bClip;
        bool bRect;
        NiCamera* pkCamera;
    } akCases[] = {
        {"clipping off", false, true, spCamera},
        {"no rectangle", true, false, spCamera},
        {"no clip camera", true, true, nullptr},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiRefPtr<KtUiQuad> spQuad = MakeQuad();
        spQuad->SetClip(kCase.bClip);
        spQuad->SetClipRect(kCase.bRect ? aiRect : nullptr);
        KtUiQuad::SetClipCamera(kCase.pkCamera);
        spRenderer->m_kCalls.clear();
        spQuad->RenderImmediate(spRenderer);
        EXPECT_EQ(DrawSteps(*spRenderer), (std::vector<std::string>{"RenderShape"}));
    }

    // A default target without size.
    spRenderer->SetScreenSize(0, 0);
    // This quad keeps its default rectangle, and the camera is set again because the last case
    // left it null; only the zero screen size now prevents clipping.
    NiRefPtr<KtUiQuad> spQuad = MakeQuad();
    spQuad->SetClip(true);
    KtUiQuad::SetClipCamera(spCamera);
    spRenderer->m_kCalls.clear();
    spQuad->RenderImmediate(spRenderer);
    EXPECT_EQ(DrawSteps(*spRenderer), (std::vector<std::string>{"RenderShape"}));
}

TEST_F(KtUiQuadTest, OutsideAFrameAClippedQuadTouchesNothing) {
    NiRefPtr<ScreenRenderer> spRenderer = new ScreenRenderer(1024, 768);
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    KtUiQuad::SetClipCamera(spCamera);
    NiRefPtr<KtUiQuad> spQuad = MakeQuad();
    // Everything needed for clipping is present except an open frame, so neither a draw nor a
    // camera change may reach the renderer.
    spQuad->SetClip(true);
    spQuad->RenderImmediate(spRenderer);
    EXPECT_TRUE(DrawSteps(*spRenderer).empty());
    EXPECT_TRUE(spRenderer->m_kCameraData.empty());
}

} // namespace
