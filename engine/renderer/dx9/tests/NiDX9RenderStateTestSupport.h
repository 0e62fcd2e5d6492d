#pragma once

// What the state caches' tests share: a renderer stand-in that hands the caches a device of
// the Direct3D 9 layer, and a fixture that runs the core library, makes that device with the
// chosen vertex processing and reads the layer's call log.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/dx9/NiDX9RenderStateHost.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/LayerSettings.h"

// The renderer as the caches see it.
class TestStateHost : public NiDX9RenderStateHost {
public:
    IDirect3DDevice9* GetD3DDevice() const override { return m_pkDevice; }
    bool GetSWVertexProcessing() const override { return m_bSoftware; }
    bool GetMixedVertexProcessing() const override { return m_bMixed; }
    std::uint32_t GetTextureStageCount() const override { return m_uiStages; }

    IDirect3DDevice9* m_pkDevice = nullptr;
    bool m_bSoftware = false;
    bool m_bMixed = false;
    std::uint32_t m_uiStages = 8;
};

class DeviceStateTest : public CoreLibraryTest {
protected:
    // StartTestLibraries / StopTestLibraries
    //   The layer's start state and a Direct3D object; the device goes again at the end.
    void StartTestLibraries() override {
        d3d9::ResetLayer();
        m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_pkD3D, nullptr);
    }
    void StopTestLibraries() override {
        ReleaseDevice();
        if (m_pkD3D != nullptr) {
            m_pkD3D->Release();
            m_pkD3D = nullptr;
        }
        d3d9::Calls().SetRecording(false);
        d3d9::ResetLayer();
    }

    // MakeDevice
    //   A windowed 64x64 HAL device with a D24S8 depth buffer and the given vertex processing
    //   into the host; false when the layer refuses it.
    bool MakeDevice(DWORD uiBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        static int s_iWindow = 0;
        D3DPRESENT_PARAMETERS kParams{};
        kParams.BackBufferWidth = 64;
        kParams.BackBufferHeight = 64;
        kParams.BackBufferFormat = D3DFMT_UNKNOWN;
        kParams.BackBufferCount = 1;
        kParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kParams.hDeviceWindow = &s_iWindow;
        kParams.Windowed = TRUE;
        kParams.EnableAutoDepthStencil = TRUE;
        kParams.AutoDepthStencilFormat = D3DFMT_D24S8;
        kParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        m_kParams = kParams;
        ReleaseDevice();
        if (m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, &s_iWindow, uiBehavior, &kParams,
                                  &m_kHost.m_pkDevice) != D3D_OK) {
            return false;
        }
        m_kHost.m_bSoftware = (uiBehavior & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                             D3DCREATE_MIXED_VERTEXPROCESSING)) != 0;
        m_kHost.m_bMixed = (uiBehavior & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
        return m_kHost.m_pkDevice->GetDeviceCaps(&m_kCaps) == D3D_OK;
    }

    void ReleaseDevice() {
        if (m_kHost.m_pkDevice != nullptr) {
            m_kHost.m_pkDevice->Release();
            m_kHost.m_pkDevice = nullptr;
        }
    }

    // Record
    //   Clears the call log and keeps every call from now on.
    static void Record() {
        d3d9::Calls().SetRecording(true);
        d3d9::Calls().Clear();
    }

    // ArgsOf
    //   The arguments of every recorded call of that device method, in order.
    static std::vector<std::vector<std::uint64_t>> ArgsOf(const std::string& kMethod) {
        std::vector<std::vector<std::uint64_t>> kArgs;
        for (const d3d9::CallRecord& kRecord :
             d3d9::Calls().RecordsOf("IDirect3DDevice9::" + kMethod)) {
            kArgs.push_back(kRecord.Args);
        }
        return kArgs;
    }

    // Count
    //   How often that device method was called since the last Record.
    static std::size_t Count(const std::string& kMethod) {
        return d3d9::Calls().Count("IDirect3DDevice9::" + kMethod);
    }

    // DeviceRenderState
    //   The device's value of a render state (0xDEADBEEF when it answers none).
    std::uint32_t DeviceRenderState(std::uint32_t uiState) const {
        DWORD uiValue = 0xDEADBEEF;
        m_kHost.m_pkDevice->GetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), &uiValue);
        return uiValue;
    }

    IDirect3D9* m_pkD3D = nullptr;
    TestStateHost m_kHost;
    D3DCAPS9 m_kCaps{};
    D3DPRESENT_PARAMETERS m_kParams{};
};
