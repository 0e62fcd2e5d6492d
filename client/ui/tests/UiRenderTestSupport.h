#pragma once

// What the UI render-node tests share: the test renderer with a default render target of a
// given size, recording the frustum and viewport of every camera set, and a fixture that runs
// the core library with a leak check.

#include <cstdint>
#include <vector>

#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/startup/tests/CoreLibraryTest.h"

class ScreenRenderer : public TestRenderer {
public:
    // ScreenRenderer
    //   A renderer whose default render target is uiWidth x uiHeight.
    ScreenRenderer(std::uint32_t uiWidth, std::uint32_t uiHeight)
        : TestRenderer(OWN_DEFAULT_GROUP) {
        SetScreenSize(uiWidth, uiHeight);
    }

    // SetScreenSize
    //   A new back buffer of that size in the default group.
    void SetScreenSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        m_spDefaultGroup->SetBuffer(Ni2DBuffer::Create(uiWidth, uiHeight), 0);
    }

    struct CameraData {
        NiPoint3 m_kLocation;
        NiFrustum m_kFrustum;
        NiViewportRect m_kPort;
    };

    void SetCameraData(const NiPoint3& kLocation, const NiPoint3& kDirection, const NiPoint3& kUp,
                       const NiPoint3& kRight, const NiFrustum& kFrustum,
                       const NiViewportRect& kPort) override {
        TestRenderer::SetCameraData(kLocation, kDirection, kUp, kRight, kFrustum, kPort);
        m_kCameraData.push_back({kLocation, kFrustum, kPort});
    }
    using TestRenderer::SetCameraData;

    std::vector<CameraData> m_kCameraData;
};

using UiRenderTest = CoreLibraryTest;
