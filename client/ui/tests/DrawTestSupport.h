#pragma once

// What the window library's picture tests share: a background window that fills the screen
// with one teal texel, so that a window's own edges show against it, and one frame of the
// window manager read back from the back buffer.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace DrawTestSupport {

// MakeTealBackground
//   A registered window of uiWidth x uiHeight at (0, 0) showing one teal texel over all of it;
//   null when it cannot be made.
inline KtWin* MakeTealBackground(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    KtWin* pkWin = KtCreateWin<KtWin>([uiWidth, uiHeight](KtWin& kWin) {
        return kWin.Create(0, 0, uiWidth, uiHeight, nullptr, nullptr, 0);
    });
    if (pkWin == nullptr) {
        return nullptr;
    }
    NiRefPtr<NiScreenElementsData> spData =
        KtScreenQuad::CreateTexturedQuad(1, 1, 0, 0, uiWidth, uiHeight);
    spData->SetColors(0, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(spData);
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(KtScreenQuad::CreateSolidTexture(48, 112, 104, 255));
    spQuad->AttachPropertyRef(pkTexturing);
    pkWin->AttachChild(spQuad);
    return pkWin;
}

// DrawWindowsOnBlack
//   One frame of the window manager over a black clear, read back from the renderer's back
//   buffer into rkImage; a failing step fails the test.
inline void DrawWindowsOnBlack(NiDX9Renderer* pkRenderer, d3d9test::RgbaImage& rkImage) {
    pkRenderer->SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(pkRenderer->BeginFrame());
    ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    KtWindowManager::GetInstance().Render(pkRenderer);
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    NiDX92DBufferData* pkBack = NiDX92DBufferData::FromBuffer(pkRenderer->GetDefaultBackBuffer());
    ASSERT_NE(pkBack, nullptr);
    ASSERT_TRUE(d3d9test::ReadTarget(pkRenderer->GetD3DDevice(), pkBack->GetSurface(), rkImage));
    ASSERT_TRUE(pkRenderer->EndFrame());
}

} // namespace DrawTestSupport
