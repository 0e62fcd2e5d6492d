// The window manager's drawing through the Direct3D 9 renderer on the headless device, read
// back from the back buffer: three overlapping textured windows of layer 5, layer 0 and the
// background layer are drawn in the UI root's order (background first, the others in the order
// they were shown, whatever their layer).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"

namespace {

class KtWindowManagerDrawTest : public HeadlessRendererTest {
protected:
    // The application installs the image converter that converts textures made in memory.
    static void SetUpTestSuite() {
        HeadlessRendererTest::SetUpTestSuite();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        HeadlessRendererTest::TearDown();
    }

    // Window
    //   A registered top-level window at (x, y) of size x size, showing one texel of the colour.
    static KtWin* Window(std::int32_t iX, std::int32_t iY, std::uint32_t uiSize, std::uint8_t ucRed,
                         std::uint8_t ucGreen, std::uint8_t ucBlue) {
        KtWin* pkWin = KtCreateWin<KtWin>(
            [&](KtWin& kWin) { return kWin.Create(iX, iY, uiSize, uiSize, nullptr, nullptr, 0); });
        NiRefPtr<NiScreenElementsData> spData =
            KtScreenQuad::CreateTexturedQuad(1, 1, 0, 0, uiSize, uiSize);
        spData->SetColors(0, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(spData);
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(KtScreenQuad::CreateSolidTexture(ucRed, ucGreen, ucBlue, 255));
        spQuad->AttachPropertyRef(pkTexturing);
        pkWin->AttachChild(spQuad);
        return pkWin;
    }

    // ReadBack
    //   The 64 x 64 back buffer's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
    std::vector<std::uint32_t> ReadBack() const {
        IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
        IDirect3DSurface9* pkBack = nullptr;
        IDirect3DSurface9* pkCopy = nullptr;
        std::vector<std::uint32_t> kPixels;
        if (SUCCEEDED(pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack)) &&
            SUCCEEDED(pkDevice->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_X8R8G8B8,
                                                            D3DPOOL_SYSTEMMEM, &pkCopy, nullptr)) &&
            SUCCEEDED(pkDevice->GetRenderTargetData(pkBack, pkCopy))) {
            D3DLOCKED_RECT kLocked{};
            if (SUCCEEDED(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
                for (std::uint32_t uiY = 0; uiY < kSize; uiY++) {
                    const std::uint8_t* pucRow = static_cast<const std::uint8_t*>(kLocked.pBits) +
                                                 static_cast<std::ptrdiff_t>(uiY) * kLocked.Pitch;
                    for (std::uint32_t uiX = 0; uiX < kSize; uiX++) {
                        std::uint32_t uiPixel = 0;
                        std::memcpy(&uiPixel, pucRow + uiX * 4, 4);
                        kPixels.push_back(uiPixel & 0xFFFFFF);
                    }
                }
                pkCopy->UnlockRect();
            }
        }
        if (pkCopy) {
            pkCopy->Release();
        }
        if (pkBack) {
            pkBack->Release();
        }
        return kPixels;
    }

    static constexpr std::uint32_t kSize = 64;
};

TEST_F(KtWindowManagerDrawTest, TheBackgroundIsDrawnFirstAndTheOthersInTheOrderTheyWereShown) {
    MakeRenderer();
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    EXPECT_EQ(KtGetScreenSize().m_uiWidth, 64u);

    KtWin* pkLayer5 = Window(8, 8, 32, 0, 0, 255);   // blue
    KtWin* pkLayer0 = Window(16, 16, 32, 0, 255, 0); // green
    KtWin* pkBack = Window(0, 0, 48, 255, 0, 0);     // red
    pkLayer5->SetLayer(5);
    ASSERT_TRUE(kManager.ShowWindow(pkLayer5));
    ASSERT_TRUE(kManager.ShowWindow(pkLayer0));
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBack));
    kManager.Update(0.0f);

    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    kManager.Render(m_spRenderer);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    const std::vector<std::uint32_t> kPixels = ReadBack();
    ASSERT_EQ(kPixels.size(), kSize * kSize);
    const auto Pixel = [&kPixels](std::uint32_t uiX, std::uint32_t uiY) {
        return kPixels[uiY * kSize + uiX];
    };
    EXPECT_EQ(Pixel(2, 2), 0xFF0000u);   // the background alone
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu); // layer 5 over the background
    EXPECT_EQ(Pixel(20, 20), 0x00FF00u); // layer 0, shown later, over layer 5
    EXPECT_EQ(Pixel(44, 44), 0x00FF00u); // layer 0 past the background's edge
    EXPECT_EQ(Pixel(60, 4), 0x000000u);  // nothing
}

} // namespace
