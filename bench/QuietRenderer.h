#pragma once

// A renderer for the interface benchmarks: a 1024 x 768 default target inside one open frame,
// that records nothing and draws nothing, and counts the shapes it is handed.

#include <cstdint>

#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiRenderTargetGroup.h"

class QuietRenderer : public TestRenderer {
public:
    QuietRenderer() : TestRenderer(OWN_DEFAULT_GROUP) {
        m_spDefaultGroup->SetBuffer(Ni2DBuffer::Create(1024, 768), 0);
        BeginTestFrame();
        m_kCalls.clear();
    }

    bool Clear(const NiViewportRect*, std::uint32_t) override { return true; }
    void SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                       const NiFrustum&, const NiViewportRect&) override {}
    using TestRenderer::SetCameraData;
    void RenderShape(NiTriShape*) override { m_uiShapes++; }

    std::uint64_t m_uiShapes = 0;
};
