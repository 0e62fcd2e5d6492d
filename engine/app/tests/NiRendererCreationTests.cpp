#include "engine/app/NiRendererCreation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/NiApplication.h"
#include "engine/app/NiDeviceSelection.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/D3D9Module.h"
#include "platform/system/DynamicLibrary.h"
#include "platform/win32/Win32Testing.h"

namespace {

std::vector<NiRendererCreateArgs> g_kCalls;

// RecordCreate
//   Records the arguments and fails, as a machine without a device would.
NiRefPtr<NiDX9Renderer> RecordCreate(const NiRendererCreateArgs& kArgs) {
    g_kCalls.push_back(kArgs);
    return nullptr;
}

HWND const kMain = reinterpret_cast<HWND>(0x100);
HWND const kRender = reinterpret_cast<HWND>(0x200);

class NiRendererCreationTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        EnumerationTest::SetUp();
        g_kCalls.clear();
        NiDeviceSelection::Reset();
        m_pfnOld = NiSetRendererCreateFunction(RecordCreate);
    }
    void TearDown() override {
        NiSetRendererCreateFunction(m_pfnOld);
        NiDeviceSelection::Reset();
        EnumerationTest::TearDown();
    }

    // Expected
    //   The arguments of a call: the caller's seven first ones, the rest as every road here
    //   passes them (formats 0, interval 0, swap effect 0, multisample, one back buffer,
    //   default refresh rate).
    static NiRendererCreateArgs Expected(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                         std::uint32_t uiFlags, HWND hDevice, HWND hFocus,
                                         std::uint32_t uiAdapter, std::uint32_t uiDevice,
                                         std::uint32_t uiMultiSample = 0) {
        NiRendererCreateArgs kArgs;
        kArgs.m_uiWidth = uiWidth;
        kArgs.m_uiHeight = uiHeight;
        kArgs.m_uiFlags = uiFlags;
        kArgs.m_hDeviceWnd = hDevice;
        kArgs.m_hFocusWnd = hFocus;
        kArgs.m_uiAdapter = uiAdapter;
        kArgs.m_uiDevice = uiDevice;
        kArgs.m_uiMultiSample = uiMultiSample;
        return kArgs;
    }

    NiRendererCreateFunction m_pfnOld = nullptr;
};

// WithPerfHUDAdapter
//   The default adapter, then a second one whose description names NVPerfHUD.
d3d9::SystemDescription WithPerfHUDAdapter() {
    d3d9::SystemDescription kSystem = ni_dx9_test::TwoAdapters();
    std::strcpy(kSystem.Adapters[1].Identifier.Description, "NVIDIA NVPerfHUD");
    return kSystem;
}

} // namespace

TEST_F(NiRendererCreationTest, EachRoadPassesItsFourteenArguments) {
    NiDeviceSelection::Get().m_pkSystemDesc = NiDX9Renderer::GetSystemDesc();
    struct Case {
        std::uint32_t m_uiDepth;
        bool m_bStencil;
        bool m_bMultiThread;
        bool m_bRefRast;
        bool m_bSWVertex;
        bool m_bNVPerf;
        bool m_bFullscreen;
        NiRendererCreateArgs m_kExpected;
    };
    const Case akCases[] = {
        // Colour depth 32: full screen at the render size.
        {32, false, false, false, false, false, false, Expected(1024, 768, 4, kMain, kMain, 0, 0)},
        // 16 adds the 16-bit search; stencil and multithreading add their flags.
        {16, true, true, false, false, false, false,
         Expected(1024, 768, 4 | 8 | 0x10 | 0x20, kMain, kMain, 0, 0)},
        // The full-screen switch without a colour depth: 640 x 480.
        {0, false, false, false, false, false, true, Expected(640, 480, 4, kMain, kMain, 0, 0)},
        // Windowed: size 0 on the render window.
        {0, true, false, false, false, false, false, Expected(0, 0, 8, kRender, kRender, 0, 0)},
        // The reference and software-vertex switches alone change nothing.
        {0, false, false, true, true, false, false, Expected(0, 0, 0, kRender, kRender, 0, 0)},
        // NVPerfHUD without such an adapter: adapter 0, device 0.
        {0, false, false, true, false, true, false, Expected(0, 0, 0, kRender, kRender, 0, 0)},
        // Depth 8 is neither 16 nor 32: windowed.
        {8, false, false, false, false, false, false, Expected(0, 0, 0, kRender, kRender, 0, 0)},
    };
    for (const Case& kCase : akCases) {
        g_kCalls.clear();
        EXPECT_FALSE(NiCreateRendererWithoutDialog(
            kMain, kRender, kCase.m_uiDepth, 1024, 768, kCase.m_bStencil, kCase.m_bMultiThread,
            kCase.m_bRefRast, kCase.m_bSWVertex, kCase.m_bNVPerf, kCase.m_bFullscreen));
        ASSERT_EQ(g_kCalls.size(), 1u);
        EXPECT_EQ(g_kCalls[0], kCase.m_kExpected) << kCase.m_uiDepth << " " << kCase.m_bFullscreen;
    }
}

TEST_F(NiRendererCreationTest, NVPerfHUDAdapterChoosesAReferenceDevice) {
    NiDeviceSelection::Get().m_pkSystemDesc = Describe(WithPerfHUDAdapter());
    ASSERT_NE(NiDeviceSelection::Get().m_pkSystemDesc, nullptr);
    struct Case {
        bool m_bRefRast;
        bool m_bSWVertex;
        std::uint32_t m_uiDevice;
    };
    const Case akCases[] = {{true, true, 4}, {true, false, 4}, {false, true, 6}, {false, false, 5}};
    for (const Case& kCase : akCases) {
        g_kCalls.clear();
        NiCreateRendererWithoutDialog(kMain, kRender, 32, 800, 600, false, false, kCase.m_bRefRast,
                                      kCase.m_bSWVertex, true, false);
        ASSERT_EQ(g_kCalls.size(), 1u);
        EXPECT_EQ(g_kCalls[0], Expected(800, 600, 4, kMain, kMain, 1, kCase.m_uiDevice));
    }
    // Without the NVPerfHUD switch the adapter is not looked at.
    g_kCalls.clear();
    NiCreateRendererWithoutDialog(kMain, kRender, 0, 800, 600, false, false, true, false, false,
                                  false);
    ASSERT_EQ(g_kCalls.size(), 1u);
    EXPECT_EQ(g_kCalls[0], Expected(0, 0, 0, kRender, kRender, 0, 0));
}

TEST_F(NiRendererCreationTest, MultisampleComesFromTheSelectionAtTheCall) {
    NiDeviceSelection::Get().m_uiMultisample = 0x80000001;
    NiCreateRendererWithoutDialog(kMain, kRender, 0, 1024, 768, false, false, false, false, false,
                                  false);
    NiDeviceSelection::Get().m_uiMultisample = 4;
    NiCreateRendererWithoutDialog(kMain, kRender, 32, 1024, 768, false, false, false, false, false,
                                  false);
    ASSERT_EQ(g_kCalls.size(), 2u);
    EXPECT_EQ(g_kCalls[0].m_uiMultiSample, 0x80000001u);
    EXPECT_EQ(g_kCalls[1].m_uiMultiSample, 4u);
}

TEST_F(NiRendererCreationTest, FromOptionsPicksTheRoadAndNeedsADescription) {
    bool bNVPerf = false;
    bool bFullscreen = false;
    // The dialog is allowed only without a colour depth; unscripted, it is cancelled.
    ResetWin32ForTesting();
    EXPECT_FALSE(NiApplication::CreateRendererFromOptions(
        kMain, kRender, true, 0, 1024, 768, false, false, false, false, bNVPerf, bFullscreen));
    EXPECT_TRUE(g_kCalls.empty());
    EXPECT_NE(NiDeviceSelection::Get().m_pkSystemDesc, nullptr);

    // A colour depth takes the road without the dialog even when the dialog is allowed.
    EXPECT_FALSE(NiApplication::CreateRendererFromOptions(
        kMain, kRender, true, 32, 1024, 768, true, false, false, false, bNVPerf, bFullscreen));
    ASSERT_EQ(g_kCalls.size(), 1u);
    EXPECT_EQ(g_kCalls[0], Expected(1024, 768, 4 | 8, kMain, kMain, 0, 0));

    // Without Direct3D there is no description and no creation.
    g_kCalls.clear();
    NiDX9Renderer::ReleaseDirect3D();
    ASSERT_TRUE(UnregisterBuiltInModule("D3D9.DLL"));
    EXPECT_FALSE(NiApplication::CreateRendererFromOptions(
        kMain, kRender, false, 0, 1024, 768, false, false, false, false, bNVPerf, bFullscreen));
    EXPECT_TRUE(g_kCalls.empty());
    d3d9::RegisterDirect3D9Module();
}

TEST_F(NiRendererCreationTest, TheWindowedRoadDrawsInTheDesktopsDepth) {
    // The road the game takes: windowed, without the 16-bit flag, on the render window. The
    // device would convert a 16-bit back buffer (listed first) onto the 32-bit desktop; the
    // back buffer is the desktop's format all the same. A 16-bit colour depth goes full screen.
    NiSetRendererCreateFunction(nullptr);
    struct Case {
        const char* pcWhat;
        std::uint32_t uiColorDepth;
        D3DFORMAT eBackBuffer;
    };
    const Case akCases[] = {{"windowed", 0, D3DFMT_X8R8G8B8},
                            {"16-bit full screen", 16, D3DFMT_R5G6B5},
                            {"32-bit full screen", 32, D3DFMT_X8R8G8B8}};
    static int s_iWindow = 0;
    HWND const hWindow = &s_iWindow;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        NiDeviceSelection::Get().m_pkSystemDesc = NiDX9Renderer::GetSystemDesc();
        NiDX9RendererPtr spRenderer =
            NiCreateRendererWithoutDialog(hWindow, hWindow, kCase.uiColorDepth, 800, 600, true,
                                          false, false, false, false, false);
        ASSERT_TRUE(spRenderer) << NiDX9Renderer::GetLastErrorString();
        D3DSURFACE_DESC kDesc{};
        IDirect3DSurface9* pkBack = nullptr;
        ASSERT_EQ(spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
                  D3D_OK);
        ASSERT_EQ(pkBack->GetDesc(&kDesc), D3D_OK);
        pkBack->Release();
        EXPECT_EQ(kDesc.Format, kCase.eBackBuffer);
        EXPECT_EQ(spRenderer->GetAdapterFormat(), kCase.eBackBuffer);
    }
}
