#pragma once

// A fixture for tests that draw: the Direct3D 9 layer in its start state, the engine and the
// renderer library started, and a windowed Direct3D 9 renderer on the layer's headless device.

#include <gtest/gtest.h>

#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/LayerSettings.h"

class HeadlessRendererTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        d3d9::ResetLayer();
        NiDX9RendererShutdown();
        NiDX9RendererInit();
    }

    void TearDown() override {
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        d3d9::ResetLayer();
    }

    // MakeRenderer
    //   A renderer of the size (64 x 64 unless given) with a 32-bit back buffer; the test stops
    //   when none is made.
    void MakeRenderer(unsigned int uiWidth = 64, unsigned int uiHeight = 64) {
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(
            uiWidth, uiHeight, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        ASSERT_TRUE(m_spRenderer);
    }

    NiDX9RendererPtr m_spRenderer;
};
