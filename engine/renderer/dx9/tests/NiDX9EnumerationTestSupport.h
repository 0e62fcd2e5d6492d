#pragma once

// What the enumeration tests share: a fixture that starts each test with the Direct3D 9 layer
// in its start state and the renderer library freshly started, a second adapter to describe
// beside the default one, and readers that turn the description's lists into vectors.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/renderer/dx9/NiDX9AdapterSet.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"

namespace ni_dx9_test {

class EnumerationTest : public testing::Test {
protected:
    // SetUp, TearDown
    //   The layer's start state and a renderer library started once; afterwards both undone.
    void SetUp() override {
        d3d9::ResetLayer();
        NiDX9RendererShutdown();
        NiDX9RendererInit();
    }

    void TearDown() override {
        NiDX9RendererShutdown();
        d3d9::ResetLayer();
    }

    // Describe
    //   The renderer's description of a machine described so.
    static const NiDX9AdapterSet* Describe(d3d9::SystemDescription kSystem) {
        d3d9::SetSystemDescription(std::move(kSystem));
        return NiDX9Renderer::GetSystemDesc();
    }
};

// SecondAdapter
//   Adapter 1: desktop 1024 x 768 X8R8G8B8; X8R8G8B8 modes 1024 x 768 at 60, 75 and 60 Hz and
//   1280 x 1024 at 70, 60 and 80 Hz, X1R5G5B5 800 x 600 and R5G6B5 640 x 480, listed mixed. Its
//   HAL device refuses D24S8 with an A8R8G8B8 target and multisamples only: X8R8G8B8
//   non-maskable (3 levels) and 2 samples windowed only; D24S8 non-maskable (2 levels) and 2
//   samples; D16 non-maskable (0x105 levels) and 4 samples. It has a reference device too.
inline d3d9::AdapterDescription SecondAdapter() {
    d3d9::AdapterDescription kAdapter;
    std::strcpy(kAdapter.Identifier.Description, "Second Test Adapter");
    kAdapter.Modes = {
        {1024, 768, 60, D3DFMT_X8R8G8B8},  {640, 480, 60, D3DFMT_R5G6B5},
        {1024, 768, 75, D3DFMT_X8R8G8B8},  {800, 600, 60, D3DFMT_X1R5G5B5},
        {1024, 768, 60, D3DFMT_X8R8G8B8},  {1280, 1024, 70, D3DFMT_X8R8G8B8},
        {1280, 1024, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 80, D3DFMT_X8R8G8B8},
    };
    kAdapter.DesktopMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
    kAdapter.VideoMemoryBytes = 128ull * 1024 * 1024;
    kAdapter.Hal = d3d9::DefaultHalDevice(1);
    kAdapter.Hal.DepthStencilMismatches = {{D3DFMT_A8R8G8B8, D3DFMT_D24S8}};
    kAdapter.Hal.MultiSamples = {
        {D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONMASKABLE, 3, true, true},
        {D3DFMT_X8R8G8B8, D3DMULTISAMPLE_2_SAMPLES, 1, true, false},
        {D3DFMT_D24S8, D3DMULTISAMPLE_NONMASKABLE, 2, true, true},
        {D3DFMT_D24S8, D3DMULTISAMPLE_2_SAMPLES, 1, true, true},
        {D3DFMT_D16, D3DMULTISAMPLE_NONMASKABLE, 0x105, true, true},
        {D3DFMT_D16, D3DMULTISAMPLE_4_SAMPLES, 1, true, true},
    };
    kAdapter.Ref = d3d9::ReferenceDevice(1);
    return kAdapter;
}

// TwoAdapters
//   The default adapter as adapter 0 and SecondAdapter as adapter 1.
inline d3d9::SystemDescription TwoAdapters() {
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    kSystem.Adapters.push_back(SecondAdapter());
    return kSystem;
}

// RefreshRates
//   A mode's refresh list in order.
inline std::vector<std::uint32_t> RefreshRates(const NiDX9ModeInfo& kMode) {
    std::vector<std::uint32_t> kRates;
    NiPointerList<std::uint32_t>::Position kPos = kMode.m_kRefreshRates.GetHeadPos();
    while (kPos) {
        kRates.push_back(kMode.m_kRefreshRates.GetNext(kPos));
    }
    return kRates;
}

// DisplayFormats
//   A device's display formats in order.
inline std::vector<D3DFORMAT> DisplayFormats(const NiDX9DeviceInfo& kDevice) {
    std::vector<D3DFORMAT> kFormats;
    NiPointerList<NiDX9DisplayFormatInfo*>::Position kPos = kDevice.m_kDisplayFormats.GetHeadPos();
    while (kPos) {
        kFormats.push_back(kDevice.m_kDisplayFormats.GetNext(kPos)->m_eFormat);
    }
    return kFormats;
}

} // namespace ni_dx9_test
