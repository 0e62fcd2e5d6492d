#pragma once

// What the layer's tests share: the layer's holder of COM references, and a fixture that starts
// every test from the layer's start state with a Direct3D object and, when asked, a device.

#include <gtest/gtest.h>

#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/LayerSettings.h"

namespace d3d9test {

// One COM reference, released when the holder goes or is filled again.
template <class T>
using Ref = d3d9::ComRef<T>;

// TestWindow
//   The window handle the tests make their devices for; never null.
inline HWND TestWindow() {
    static int window = 0;
    return &window;
}

// PresentParameters
//   Windowed parameters of that size (0: the window's) with a D24S8 automatic depth buffer.
inline D3DPRESENT_PARAMETERS PresentParameters(UINT width = 0, UINT height = 0) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = TestWindow();
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

class LayerTest : public testing::Test {
protected:
    // SetUp, TearDown
    //   The layer's start state and a Direct3D object; afterwards no device may be left.
    void SetUp() override {
        d3d9::ResetLayer();
        m_d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_TRUE(m_d3d);
    }

    void TearDown() override {
        m_device.Reset();
        m_d3d.Reset();
        EXPECT_EQ(d3d9::NewestDevice(), nullptr) << "a device outlived its test";
        d3d9::ResetLayer();
    }

    // CreateDevice
    //   A HAL device on adapter 0 into m_device; the result of CreateDevice.
    HRESULT CreateDevice(D3DPRESENT_PARAMETERS pp = PresentParameters(800, 600),
                         DWORD behavior = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        return m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(), behavior, &pp, m_device.Out());
    }

    // Control
    //   The test hooks of m_device.
    d3d9::DeviceControl& Control() { return *d3d9::ControlOf(m_device.Get()); }

    Ref<IDirect3D9> m_d3d;
    Ref<IDirect3DDevice9> m_device;
};

} // namespace d3d9test
