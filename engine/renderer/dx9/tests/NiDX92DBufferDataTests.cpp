#include "engine/renderer/dx9/NiDX92DBufferData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/NiRefObject.h"
#include "engine/renderer/dx9/NiDX9FormatTables.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/LayerSettings.h"
#include "testkit/DebugOutputCapture.h"

namespace {

constexpr UINT kSDKVersion = 32;
// The limit the tests' renderer gives: below the device's four targets, so that the limit, not
// the device, refuses index 2.
constexpr std::uint32_t kRendererLimit = 2;

// TestWindow
//   The window handle the devices are made for.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// PresentParams
//   Windowed parameters of that size with a D24S8 automatic depth/stencil surface.
D3DPRESENT_PARAMETERS PresentParams(UINT uiWidth, UINT uiHeight) {
    D3DPRESENT_PARAMETERS kParams{};
    kParams.BackBufferWidth = uiWidth;
    kParams.BackBufferHeight = uiHeight;
    kParams.BackBufferFormat = D3DFMT_UNKNOWN;
    kParams.BackBufferCount = 1;
    kParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kParams.hDeviceWindow = TestWindow();
    kParams.Windowed = TRUE;
    kParams.EnableAutoDepthStencil = TRUE;
    kParams.AutoDepthStencilFormat = D3DFMT_D24S8;
    kParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return kParams;
}

// RefCount
//   The platform object's reference count now.
ULONG RefCount(IUnknown* pkObject) {
    pkObject->AddRef();
    return pkObject->Release();
}

// The renderer as the buffer data sees it: the layer's own format answers for adapter 0's HAL
// device on the desktop format, a limit, a flag, and a switch that makes every check refuse.
class TestRendererLink : public NiDX92DBufferRendererLink {
public:
    TestRendererLink(IDirect3D9* pkD3D, std::uint32_t uiLimit, bool bIndependent)
        : m_pkD3D(pkD3D), m_uiLimit(uiLimit), m_bIndependent(bIndependent) {}
    virtual ~TestRendererLink() = default;

    std::uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return m_uiLimit; }
    bool GetIndependentBufferBitDepths() const override { return m_bIndependent; }
    HRESULT CheckDeviceFormat(DWORD uiUsage, D3DRESOURCETYPE eType,
                              D3DFORMAT eFormat) const override {
        m_uiChecks++;
        if (m_bRefuse) {
            return D3DERR_NOTAVAILABLE;
        }
        return m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, uiUsage, eType,
                                          eFormat);
    }

    IDirect3D9* m_pkD3D;
    std::uint32_t m_uiLimit;
    bool m_bIndependent;
    bool m_bRefuse = false;
    mutable std::uint32_t m_uiChecks = 0;
};

// A depth/stencil buffer without renderer data, as the renderer's render-target groups hand
// them to the additional depth/stencil data.
class EmptyDepthBuffer : public NiDepthStencilBuffer {
public:
    static NiDepthStencilBufferPtr Make(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        NiDepthStencilBufferPtr spBuffer = new EmptyDepthBuffer;
        spBuffer->SetSize(uiWidth, uiHeight);
        return spBuffer;
    }
};

class NiDX92DBufferDataTest : public testing::Test {
protected:
    // SetUp
    //   The layer's start state, an 800 x 600 device, the renderer link installed, the back
    //   buffer and the automatic depth/stencil surface as buffer data, the bound-surface cache
    //   emptied of what earlier tests left, and a clear call log.
    void SetUp() override {
        d3d9::ResetLayer();
        m_pkD3D = Direct3DCreate9(kSDKVersion);
        ASSERT_NE(m_pkD3D, nullptr);
        D3DPRESENT_PARAMETERS kParams = PresentParams(800, 600);
        ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING, &kParams, &m_pkDevice),
                  D3D_OK);
        m_kPresentParams = kParams;
        m_spLink = std::make_unique<TestRendererLink>(m_pkD3D, kRendererLimit, true);
        NiDX92DBufferData::SetRendererLink(m_spLink.get());

        // The limit is recorded once a process: when an earlier test of this process made a
        // back buffer, its renderer's limit is the one in force.
        m_bLimitRecordedBefore = NiDX92DBufferData::GetMaxRenderTargets() != 0;
        m_pkBackData = NiDX9ImplicitBufferData::Create(m_pkDevice, m_kPresentParams, m_spBack);
        ASSERT_NE(m_pkBackData, nullptr);
        m_uiLimit = NiDX92DBufferData::GetMaxRenderTargets();
        // A surface of an earlier test may share an address with one of this test: re-reading
        // the back buffer forgets target 0 and the depth/stencil surface, the rest is unbound.
        ASSERT_TRUE(m_pkBackData->Recreate(m_pkDevice));
        for (std::uint32_t ui = 1; ui < NiDX92DBufferData::MAX_RENDER_TARGETS; ui++) {
            NiDX92DBufferData::ClearRenderTarget(m_pkDevice, ui);
        }
        m_pkDepthData = NiDX9ImplicitDepthStencilBufferData::Create(m_pkDevice, m_spDepth);
        ASSERT_NE(m_pkDepthData, nullptr);
        d3d9::Calls().Clear();
        d3d9::Calls().SetRecording(true);
    }

    // TearDown
    //   Every buffer and platform object released; the device must be gone.
    void TearDown() override {
        NiDX92DBufferData::SetRendererLink(nullptr);
        m_spBack = nullptr;
        m_spDepth = nullptr;
        if (m_pkDevice) {
            EXPECT_EQ(m_pkDevice->Release(), 0u) << "a reference to the device was kept";
        }
        if (m_pkD3D) {
            m_pkD3D->Release();
        }
        d3d9::ResetLayer();
    }

    // Count
    //   How often the named device call was made since the last clear.
    static std::size_t Count(const char* pcName) { return d3d9::Calls().Count(pcName); }

    // NewRenderTexture
    //   A default-pool render-target texture of that size in A8R8G8B8.
    IDirect3DTexture9* NewRenderTexture(UINT uiWidth, UINT uiHeight) {
        IDirect3DTexture9* pkTexture = nullptr;
        EXPECT_EQ(m_pkDevice->CreateTexture(uiWidth, uiHeight, 1, D3DUSAGE_RENDERTARGET,
                                            D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTexture, nullptr),
                  D3D_OK);
        return pkTexture;
    }

    // NewAdditional
    //   Additional depth/stencil data of that Direct3D format for a new buffer of that size.
    NiDX9AdditionalDepthStencilBufferData* NewAdditional(D3DFORMAT eFormat, std::uint32_t uiWidth,
                                                         std::uint32_t uiHeight,
                                                         NiDepthStencilBufferPtr& spBuffer) {
        spBuffer = EmptyDepthBuffer::Make(uiWidth, uiHeight);
        const std::unique_ptr<NiPixelFormat> spFormat = NewPixelFormatFromD3DFormat(eFormat);
        return NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spBuffer, spFormat.get());
    }

    // ResetDevice
    //   Allows the lost device's reset and resets it to that size.
    HRESULT ResetDevice(UINT uiWidth, UINT uiHeight) {
        D3DPRESENT_PARAMETERS kParams = PresentParams(uiWidth, uiHeight);
        return m_pkDevice->Reset(&kParams);
    }

    d3d9::DeviceControl& Control() { return *d3d9::ControlOf(m_pkDevice); }

    // Keeps the back-buffer messages of every set-up off the test's output.
    DebugOutputCapture m_kQuiet;
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    D3DPRESENT_PARAMETERS m_kPresentParams{};
    std::unique_ptr<TestRendererLink> m_spLink;
    Ni2DBufferPtr m_spBack;
    NiDepthStencilBufferPtr m_spDepth;
    NiDX9ImplicitBufferData* m_pkBackData = nullptr;
    bool m_bLimitRecordedBefore = false;
    std::uint32_t m_uiLimit = 0;
    NiDX9ImplicitDepthStencilBufferData* m_pkDepthData = nullptr;
};

} // namespace

TEST(NiDX92DBufferDataTypes, RecordsFormTheClassTree) {
    struct TypeCase {
        const NiTypeRecord* m_pkRecord;
        const char* m_pcName;
        const NiTypeRecord* m_pkParent;
    };
    const TypeCase akCases[] = {
        {&NiDX92DBufferData::ms_kTypeRecord, "NiDX92DBufferData", nullptr},
        {&NiDX9TextureBufferData::ms_kTypeRecord, "NiDX9TextureBufferData",
         &NiDX92DBufferData::ms_kTypeRecord},
        {&NiDX9DepthStencilBufferData::ms_kTypeRecord, "NiDX9DepthStencilBufferData",
         &NiDX92DBufferData::ms_kTypeRecord},
        {&NiDX9ImplicitDepthStencilBufferData::ms_kTypeRecord,
         "NiDX9ImplicitDepthStencilBufferData", &NiDX9DepthStencilBufferData::ms_kTypeRecord},
        {&NiDX9AdditionalDepthStencilBufferData::ms_kTypeRecord,
         "NiDX9AdditionalDepthStencilBufferData", &NiDX9DepthStencilBufferData::ms_kTypeRecord},
        {&NiDX9SwapChainDepthStencilBufferData::ms_kTypeRecord,
         "NiDX9SwapChainDepthStencilBufferData", &NiDX9DepthStencilBufferData::ms_kTypeRecord},
        {&NiDX9OnscreenBufferData::ms_kTypeRecord, "NiDX9OnscreenBufferData",
         &NiDX92DBufferData::ms_kTypeRecord},
        {&NiDX9ImplicitBufferData::ms_kTypeRecord, "NiDX9ImplicitBufferData",
         &NiDX9OnscreenBufferData::ms_kTypeRecord},
        {&NiDX9SwapChainBufferData::ms_kTypeRecord, "NiDX9SwapChainBufferData",
         &NiDX9OnscreenBufferData::ms_kTypeRecord},
    };
    for (const TypeCase& kCase : akCases) {
        EXPECT_STREQ(kCase.m_pkRecord->GetName(), kCase.m_pcName);
        EXPECT_EQ(kCase.m_pkRecord->GetParent(), kCase.m_pkParent) << kCase.m_pcName;
    }
}

TEST_F(NiDX92DBufferDataTest, BackBufferDataDescribesRenderTargetZero) {
    // The owner is made at the surface's size; the format is the desktop's, which the device
    // chose for the unknown back-buffer format.
    ASSERT_NE(m_spBack, nullptr);
    EXPECT_EQ(m_spBack->GetRendererData(), m_pkBackData);
    EXPECT_EQ(m_pkBackData->GetBuffer(), m_spBack);
    EXPECT_EQ(m_spBack->GetWidth(), 800u);
    EXPECT_EQ(m_spBack->GetHeight(), 600u);
    EXPECT_EQ(m_pkBackData->GetWidth(), 800u);
    ASSERT_NE(m_pkBackData->GetPixelFormat(), nullptr);
    EXPECT_EQ(m_pkBackData->GetPixelFormat()->GetRendererHint(), D3DFMT_X8R8G8B8);
    EXPECT_TRUE(NiIsKindOf(NiDX9OnscreenBufferData::GetStaticTypeRecord(), m_pkBackData));
    EXPECT_TRUE(m_pkBackData->CanDisplayFrame());
    EXPECT_FALSE(m_pkBackData->HasDepth());
    EXPECT_EQ(m_pkBackData->GetDevice(), m_pkDevice);
    const D3DPRESENT_PARAMETERS& kKept = m_pkBackData->GetPresentParams();
    EXPECT_EQ(kKept.BackBufferWidth, 800u);
    EXPECT_EQ(kKept.hDeviceWindow, TestWindow());
    EXPECT_EQ(kKept.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(kKept.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);

    IDirect3DSurface9* pkTarget = nullptr;
    ASSERT_EQ(m_pkDevice->GetRenderTarget(0, &pkTarget), D3D_OK);
    EXPECT_EQ(m_pkBackData->GetSurface(), pkTarget);
    pkTarget->Release();

    // The first creation recorded the renderer's limit and flag; a later one keeps them.
    if (m_bLimitRecordedBefore) {
        GTEST_SKIP() << "an earlier test of this process recorded the limit";
    }
    EXPECT_EQ(NiDX92DBufferData::GetMaxRenderTargets(), kRendererLimit);
    EXPECT_TRUE(NiDX92DBufferData::GetIndependentBitDepths());
    TestRendererLink kOther(m_pkD3D, 4, false);
    NiDX92DBufferData::SetRendererLink(&kOther);
    DebugOutputCapture kOutput;
    Ni2DBufferPtr spGiven = Ni2DBuffer::Create(16, 8);
    NiDX9ImplicitBufferData* pkSecond =
        NiDX9ImplicitBufferData::Create(m_pkDevice, m_kPresentParams, spGiven);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(kOutput.Text(), "NiDX9Renderer::Create> Using D3DFMT_X8R8G8B8 backbuffer format\n");
    EXPECT_EQ(NiDX92DBufferData::GetMaxRenderTargets(), kRendererLimit);
    EXPECT_TRUE(NiDX92DBufferData::GetIndependentBitDepths());
    // A given owner takes the data and keeps its own size.
    EXPECT_EQ(spGiven->GetRendererData(), pkSecond);
    EXPECT_EQ(pkSecond->GetWidth(), 16u);
    NiDX92DBufferData::SetRendererLink(m_spLink.get());
}

TEST_F(NiDX92DBufferDataTest, FailedCreationsLeaveNothingBehind) {
    // Each failure gives null, makes no owner and leaves no object or platform reference.
    struct FailureCase {
        const char* m_pcCall;
        int m_iKind; // 0 back buffer, 1 automatic depth/stencil, 2 texture level
    };
    const FailureCase akCases[] = {
        {"IDirect3DDevice9::GetRenderTarget", 0},
        {"IDirect3DSurface9::GetDesc", 0},
        {"IDirect3DDevice9::GetDepthStencilSurface", 1},
        {"IDirect3DSurface9::GetDesc", 1},
        {"IDirect3DSurface9::GetDesc", 2},
    };
    IDirect3DTexture9* pkTexture = NewRenderTexture(32, 32);
    ASSERT_NE(pkTexture, nullptr);
    const ULONG uiDeviceRefs = RefCount(m_pkDevice);
    const ULONG uiTextureRefs = RefCount(pkTexture);
    const std::uint32_t uiObjects = NiRefObject::GetLiveObjectCount();
    for (const FailureCase& kCase : akCases) {
        d3d9::Calls().FailNext(kCase.m_pcCall, D3DERR_INVALIDCALL);
        Ni2DBufferPtr spBuffer;
        NiDepthStencilBufferPtr spDepth;
        bool bMade = false;
        switch (kCase.m_iKind) {
        case 0:
            bMade = NiDX9ImplicitBufferData::Create(m_pkDevice, m_kPresentParams, spBuffer);
            break;
        case 1:
            bMade = NiDX9ImplicitDepthStencilBufferData::Create(m_pkDevice, spDepth);
            break;
        default:
            bMade = NiDX9TextureBufferData::Create(pkTexture, spBuffer);
            break;
        }
        EXPECT_FALSE(bMade) << kCase.m_pcCall << " " << kCase.m_iKind;
        EXPECT_EQ(spBuffer, nullptr);
        EXPECT_EQ(spDepth, nullptr);
        EXPECT_EQ(RefCount(m_pkDevice), uiDeviceRefs) << kCase.m_pcCall << " " << kCase.m_iKind;
        EXPECT_EQ(RefCount(pkTexture), uiTextureRefs) << kCase.m_pcCall << " " << kCase.m_iKind;
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiObjects);
        d3d9::Calls().StopAllFailures();
    }
    Ni2DBufferPtr spBuffer;
    EXPECT_EQ(NiDX9TextureBufferData::Create(static_cast<IDirect3DTexture9*>(nullptr), spBuffer),
              nullptr);
    EXPECT_EQ(NiDX9ImplicitBufferData::Create(nullptr, m_kPresentParams, spBuffer), nullptr);
    pkTexture->Release();
}

TEST_F(NiDX92DBufferDataTest, TextureDataTakesLevelZeroOrACubeFace) {
    IDirect3DTexture9* pkTexture = NewRenderTexture(64, 32);
    ASSERT_NE(pkTexture, nullptr);
    const ULONG uiRefs = RefCount(pkTexture);
    Ni2DBufferPtr spBuffer;
    NiDX9TextureBufferData* pkData = NiDX9TextureBufferData::Create(pkTexture, spBuffer);
    ASSERT_NE(pkData, nullptr);
    ASSERT_NE(spBuffer, nullptr);
    EXPECT_EQ(spBuffer->GetWidth(), 64u);
    EXPECT_EQ(spBuffer->GetHeight(), 32u);
    EXPECT_EQ(pkData->GetPixelFormat()->GetRendererHint(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(pkData->GetTexture(), pkTexture);
    EXPECT_FALSE(pkData->CanDisplayFrame());
    EXPECT_FALSE(pkData->DisplayFrame());
    EXPECT_FALSE(pkData->HasDepth());
    // The texture and its level are held (a level shares its texture's count).
    EXPECT_EQ(RefCount(pkTexture), uiRefs + 2);
    // Shutdown lets both go; the texture data cannot make them again.
    EXPECT_TRUE(pkData->Shutdown());
    EXPECT_EQ(RefCount(pkTexture), uiRefs);
    EXPECT_EQ(pkData->GetTexture(), nullptr);
    EXPECT_EQ(pkData->GetPixelFormat(), nullptr);
    EXPECT_FALSE(pkData->Recreate(m_pkDevice));
    spBuffer = nullptr;
    pkTexture->Release();

    IDirect3DCubeTexture9* pkCube = nullptr;
    ASSERT_EQ(m_pkDevice->CreateCubeTexture(16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                            D3DPOOL_DEFAULT, &pkCube, nullptr),
              D3D_OK);
    Ni2DBufferPtr spGiven = Ni2DBuffer::Create(16, 16);
    pkData = NiDX9TextureBufferData::Create(pkCube, 3, spGiven);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(spGiven->GetRendererData(), pkData);
    IDirect3DSurface9* pkFace = nullptr;
    ASSERT_EQ(pkCube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &pkFace), D3D_OK);
    EXPECT_EQ(pkData->GetSurface(), pkFace);
    pkFace->Release();

    // A face the cube does not have: the message names the platform's answer.
    DebugOutputCapture kOutput;
    Ni2DBufferPtr spNone;
    EXPECT_EQ(NiDX9TextureBufferData::Create(pkCube, 6, spNone), nullptr);
    EXPECT_EQ(spNone, nullptr);
    EXPECT_EQ(kOutput.Text(),
              "NiDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - D3DERR_INVALIDCALL");
    kOutput.Clear();
    d3d9::Calls().FailNext("IDirect3DTexture9::GetSurfaceLevel", E_OUTOFMEMORY);
    pkTexture = NewRenderTexture(8, 8);
    EXPECT_EQ(NiDX9TextureBufferData::Create(pkTexture, spNone), nullptr);
    EXPECT_EQ(kOutput.Text(),
              "NiDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - E_OUTOFMEMORY");
    pkTexture->Release();
    spGiven = nullptr;
    pkCube->Release();
}

TEST_F(NiDX92DBufferDataTest, BindingTheBoundSurfaceAgainMakesNoCall) {
    // The automatic depth/stencil data's creation recorded the bound surface, and re-reading
    // the back buffer in SetUp forgot target 0.
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(0), nullptr);
    EXPECT_TRUE(m_pkBackData->SetRenderTarget(m_pkDevice, 0));
    EXPECT_TRUE(m_pkBackData->SetRenderTarget(m_pkDevice, 0));
    EXPECT_EQ(Count("IDirect3DDevice9::SetRenderTarget"), 1u);
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(0), m_pkBackData->GetSurface());

    IDirect3DTexture9* pkTexture = NewRenderTexture(800, 600);
    Ni2DBufferPtr spBuffer;
    NiDX9TextureBufferData* pkData = NiDX9TextureBufferData::Create(pkTexture, spBuffer);
    ASSERT_NE(pkData, nullptr);
    // An index at the renderer's limit (2 in a process of its own) is refused although the
    // device has four targets.
    d3d9::Calls().Clear();
    EXPECT_FALSE(pkData->SetRenderTarget(m_pkDevice, m_uiLimit));
    EXPECT_FALSE(pkData->SetRenderTarget(m_pkDevice, 7));
    EXPECT_EQ(Count("IDirect3DDevice9::SetRenderTarget"), 0u);
    EXPECT_TRUE(pkData->SetRenderTarget(m_pkDevice, 1));
    EXPECT_TRUE(pkData->SetRenderTarget(m_pkDevice, 1));
    EXPECT_EQ(Count("IDirect3DDevice9::SetRenderTarget"), 1u);
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(1), pkData->GetSurface());

    // A refused binding leaves the cache as it was.
    d3d9::Calls().FailNext("IDirect3DDevice9::SetRenderTarget", D3DERR_INVALIDCALL);
    EXPECT_FALSE(pkData->SetRenderTarget(m_pkDevice, 0));
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(0), m_pkBackData->GetSurface());
    EXPECT_TRUE(pkData->SetRenderTarget(m_pkDevice, 0));
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(0), pkData->GetSurface());
    EXPECT_TRUE(m_pkBackData->SetRenderTarget(m_pkDevice, 0));

    // Without a surface there is nothing to bind.
    d3d9::Calls().Clear();
    pkData->Shutdown();
    EXPECT_FALSE(pkData->SetRenderTarget(m_pkDevice, 0));
    EXPECT_EQ(Count("IDirect3DDevice9::SetRenderTarget"), 0u);
    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 1);
    spBuffer = nullptr;
    pkTexture->Release();
}

TEST_F(NiDX92DBufferDataTest, ClearRenderTargetEmptiesOnlyTheHigherIndices) {
    IDirect3DTexture9* pkTexture = NewRenderTexture(800, 600);
    Ni2DBufferPtr spBuffer;
    NiDX9TextureBufferData* pkData = NiDX9TextureBufferData::Create(pkTexture, spBuffer);
    ASSERT_NE(pkData, nullptr);
    ASSERT_TRUE(m_pkBackData->SetRenderTarget(m_pkDevice, 0));
    ASSERT_TRUE(pkData->SetRenderTarget(m_pkDevice, 1));
    d3d9::Calls().Clear();

    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 0);
    EXPECT_EQ(Count("IDirect3DDevice9::SetRenderTarget"), 0u);
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(0), m_pkBackData->GetSurface());

    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 1);
    const std::vector<d3d9::CallRecord> kCalls =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::SetRenderTarget");
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_EQ(kCalls[0].Args, (std::vector<std::uint64_t>{1, 0}));
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(1), nullptr);
    IDirect3DSurface9* pkBound = nullptr;
    EXPECT_EQ(m_pkDevice->GetRenderTarget(1, &pkBound), D3DERR_NOTFOUND);

    // Entries already empty, and those past the cache, make no call.
    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 1);
    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 2);
    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 9);
    EXPECT_EQ(Count("IDirect3DDevice9::SetRenderTarget"), 1u);
    spBuffer = nullptr;
    pkTexture->Release();
}

TEST_F(NiDX92DBufferDataTest, OnlyDepthStencilDataBindsAsTheDepthSurface) {
    IDirect3DTexture9* pkTexture = NewRenderTexture(32, 32);
    Ni2DBufferPtr spBuffer;
    NiDX9TextureBufferData* pkData = NiDX9TextureBufferData::Create(pkTexture, spBuffer);
    ASSERT_NE(pkData, nullptr);
    EXPECT_FALSE(pkData->SetDepthTarget(m_pkDevice));
    EXPECT_FALSE(m_pkBackData->SetDepthTarget(m_pkDevice));
    // The automatic surface is bound by the device and cached by its data's creation.
    EXPECT_EQ(NiDX92DBufferData::GetCurrentDepthStencil(), m_pkDepthData->GetSurface());
    EXPECT_TRUE(m_pkDepthData->SetDepthTarget(m_pkDevice));
    EXPECT_EQ(Count("IDirect3DDevice9::SetDepthStencilSurface"), 0u);

    NiDepthStencilBufferPtr spDepth;
    NiDX9AdditionalDepthStencilBufferData* pkAdded = NewAdditional(D3DFMT_D24S8, 800, 600, spDepth);
    ASSERT_NE(pkAdded, nullptr);
    d3d9::Calls().FailNext("IDirect3DDevice9::SetDepthStencilSurface", D3DERR_INVALIDCALL);
    EXPECT_FALSE(pkAdded->SetDepthTarget(m_pkDevice));
    EXPECT_EQ(NiDX92DBufferData::GetCurrentDepthStencil(), m_pkDepthData->GetSurface());
    EXPECT_TRUE(pkAdded->SetDepthTarget(m_pkDevice));
    EXPECT_TRUE(pkAdded->SetDepthTarget(m_pkDevice));
    EXPECT_EQ(Count("IDirect3DDevice9::SetDepthStencilSurface"), 2u);
    EXPECT_EQ(NiDX92DBufferData::GetCurrentDepthStencil(), pkAdded->GetSurface());
    IDirect3DSurface9* pkBound = nullptr;
    ASSERT_EQ(m_pkDevice->GetDepthStencilSurface(&pkBound), D3D_OK);
    EXPECT_EQ(pkBound, pkAdded->GetSurface());
    pkBound->Release();

    // ClearDepthStencil: a refusal keeps the cache; then none is bound; then nothing to do.
    d3d9::Calls().Clear();
    d3d9::Calls().FailNext("IDirect3DDevice9::SetDepthStencilSurface", D3DERR_INVALIDCALL);
    EXPECT_FALSE(NiDX92DBufferData::ClearDepthStencil(m_pkDevice));
    EXPECT_EQ(NiDX92DBufferData::GetCurrentDepthStencil(), pkAdded->GetSurface());
    EXPECT_TRUE(NiDX92DBufferData::ClearDepthStencil(m_pkDevice));
    EXPECT_EQ(NiDX92DBufferData::GetCurrentDepthStencil(), nullptr);
    EXPECT_EQ(m_pkDevice->GetDepthStencilSurface(&pkBound), D3DERR_NOTFOUND);
    EXPECT_TRUE(NiDX92DBufferData::ClearDepthStencil(m_pkDevice));
    EXPECT_EQ(Count("IDirect3DDevice9::SetDepthStencilSurface"), 2u);
    spBuffer = nullptr;
    pkTexture->Release();
}

TEST_F(NiDX92DBufferDataTest, AdditionalDepthStencilDataIsMadeAtTheOwnersSize) {
    struct FormatCase {
        D3DFORMAT m_eFormat;
        bool m_bStencil;
    };
    const FormatCase akCases[] = {{D3DFMT_D24S8, true}, {D3DFMT_D24X8, false}, {D3DFMT_D16, false}};
    for (const FormatCase& kCase : akCases) {
        NiDepthStencilBufferPtr spDepth;
        NiDX9AdditionalDepthStencilBufferData* pkData =
            NewAdditional(kCase.m_eFormat, 256, 128, spDepth);
        ASSERT_NE(pkData, nullptr) << NiDX9FormatName(kCase.m_eFormat);
        EXPECT_EQ(spDepth->GetRendererData(), pkData);
        EXPECT_EQ(pkData->GetBuffer(), spDepth);
        EXPECT_EQ(pkData->GetD3DFormat(), kCase.m_eFormat);
        EXPECT_TRUE(pkData->HasDepth());
        EXPECT_EQ(pkData->HasStencil(), kCase.m_bStencil) << NiDX9FormatName(kCase.m_eFormat);
        D3DSURFACE_DESC kDesc{};
        ASSERT_EQ(pkData->GetSurface()->GetDesc(&kDesc), D3D_OK);
        EXPECT_EQ(kDesc.Width, 256u);
        EXPECT_EQ(kDesc.Height, 128u);
        EXPECT_EQ(kDesc.Format, kCase.m_eFormat);
        EXPECT_EQ(kDesc.MultiSampleType, D3DMULTISAMPLE_NONE);
    }
    const std::vector<d3d9::CallRecord> kCalls =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::CreateDepthStencilSurface");
    ASSERT_EQ(kCalls.size(), 3u);
    EXPECT_EQ(kCalls[0].Args[4], 0u); // no multisample quality
    EXPECT_EQ(kCalls[0].Args[5], 1u); // discard
    EXPECT_EQ(m_spLink->m_uiChecks, 3u);
    // The automatic surface tells its depth and stencil too.
    EXPECT_TRUE(m_pkDepthData->HasDepth());
    EXPECT_TRUE(m_pkDepthData->HasStencil());
}

TEST_F(NiDX92DBufferDataTest, RejectedDepthStencilRequestsGiveNullAndNoListEntry) {
    DebugOutputCapture kOutput;
    NiDepthStencilBufferPtr spDepth;
    // D32: the device refuses it as a depth/stencil surface.
    EXPECT_EQ(NewAdditional(D3DFMT_D32, 64, 64, spDepth), nullptr);
    EXPECT_EQ(spDepth->GetRendererData(), nullptr);
    EXPECT_EQ(kOutput.Text(), "NiDX9AdditionalDepthStencilBufferData::Create> FAILED "
                              "D3DERR_NOTAVAILABLE");
    kOutput.Clear();
    // The surface itself refused: the same message with the surface's answer.
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(NewAdditional(D3DFMT_D24S8, 64, 64, spDepth), nullptr);
    EXPECT_EQ(spDepth->GetRendererData(), nullptr);
    EXPECT_EQ(kOutput.Text(), "NiDX9AdditionalDepthStencilBufferData::Create> FAILED "
                              "D3DERR_OUTOFVIDEOMEMORY");
    kOutput.Clear();
    d3d9::Calls().FailNext("IDirect3DSurface9::GetDesc", D3DERR_INVALIDCALL);
    EXPECT_EQ(NewAdditional(D3DFMT_D24S8, 64, 64, spDepth), nullptr);
    // No Direct3D format, no format, no owner, no renderer: null without a word.
    EXPECT_EQ(NewAdditional(D3DFMT_UNKNOWN, 64, 64, spDepth), nullptr);
    spDepth = EmptyDepthBuffer::Make(64, 64);
    const std::unique_ptr<NiPixelFormat> spFormat = NewPixelFormatFromD3DFormat(D3DFMT_D24S8);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spDepth, nullptr), nullptr);
    NiDepthStencilBufferPtr spNoOwner;
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spNoOwner, spFormat.get()),
              nullptr);
    NiDX92DBufferData::SetRendererLink(nullptr);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spDepth, spFormat.get()),
              nullptr);
    NiDX92DBufferData::SetRendererLink(m_spLink.get());
    EXPECT_EQ(kOutput.Text(), "");

    // None of them joined the list: re-creating all of them makes no surface.
    d3d9::Calls().Clear();
    NiDX92DBufferData::ShutdownAll();
    NiDX92DBufferData::RecreateAll(m_pkDevice);
    EXPECT_EQ(Count("IDirect3DDevice9::CreateDepthStencilSurface"), 0u);
}

TEST_F(NiDX92DBufferDataTest, ShutDownDataHasNoDepthOrFormatUntilRecreated) {
    NiDepthStencilBufferPtr spDepth;
    NiDX9AdditionalDepthStencilBufferData* pkData = NewAdditional(D3DFMT_D24S8, 128, 64, spDepth);
    ASSERT_NE(pkData, nullptr);
    NiDX92DBufferData* const apkData[] = {pkData, m_pkDepthData};
    for (NiDX92DBufferData* pkEach : apkData) {
        EXPECT_TRUE(pkEach->Shutdown());
        EXPECT_FALSE(pkEach->HasDepth());
        EXPECT_FALSE(pkEach->HasStencil());
        EXPECT_EQ(pkEach->GetPixelFormat(), nullptr);
        EXPECT_EQ(pkEach->GetSurface(), nullptr);
        EXPECT_FALSE(pkEach->SetDepthTarget(m_pkDevice));
        // The owner keeps the data through the loss.
        EXPECT_EQ(pkEach->GetBuffer()->GetRendererData(), pkEach);
    }

    // A recreated additional surface follows the owner's size of the moment.
    spDepth->SetSize(96, 48);
    EXPECT_TRUE(pkData->Recreate(m_pkDevice));
    EXPECT_TRUE(m_pkDepthData->Recreate(m_pkDevice));
    for (NiDX92DBufferData* pkEach : apkData) {
        EXPECT_TRUE(pkEach->HasDepth());
        EXPECT_TRUE(pkEach->HasStencil());
        ASSERT_NE(pkEach->GetPixelFormat(), nullptr);
        EXPECT_EQ(pkEach->GetPixelFormat()->GetRendererHint(), D3DFMT_D24S8);
    }
    D3DSURFACE_DESC kDesc{};
    ASSERT_EQ(pkData->GetSurface()->GetDesc(&kDesc), D3D_OK);
    EXPECT_EQ(kDesc.Width, 96u);
    EXPECT_EQ(kDesc.Height, 48u);

    // Recreating while a surface is held lets the old one go first: one surface at a time.
    const UINT uiLive = Control().LiveDefaultPoolResources();
    EXPECT_TRUE(pkData->Recreate(m_pkDevice));
    EXPECT_EQ(Control().LiveDefaultPoolResources(), uiLive);
}

TEST_F(NiDX92DBufferDataTest, FailedRecreationKeepsNoSurfaceAndSaysWhy) {
    NiDepthStencilBufferPtr spDepth;
    NiDX9AdditionalDepthStencilBufferData* pkData = NewAdditional(D3DFMT_D24S8, 64, 64, spDepth);
    ASSERT_NE(pkData, nullptr);
    DebugOutputCapture kOutput;

    m_spLink->m_bRefuse = true;
    EXPECT_FALSE(pkData->Recreate(m_pkDevice));
    EXPECT_EQ(kOutput.Text(),
              "NiDX9AdditionalDepthStencilBufferData::Recreate> FAILED D3DERR_NOTAVAILABLE");
    EXPECT_EQ(pkData->GetSurface(), nullptr);
    m_spLink->m_bRefuse = false;
    kOutput.Clear();

    d3d9::Calls().FailNext("IDirect3DDevice9::CreateDepthStencilSurface", E_OUTOFMEMORY);
    EXPECT_FALSE(pkData->Recreate(m_pkDevice));
    EXPECT_EQ(kOutput.Text(),
              "NiDX9AdditionalDepthStencilBufferData::Recreate> FAILED E_OUTOFMEMORY");
    kOutput.Clear();

    d3d9::Calls().FailNext("IDirect3DSurface9::GetDesc", D3DERR_INVALIDCALL);
    EXPECT_FALSE(pkData->Recreate(m_pkDevice));
    EXPECT_EQ(pkData->GetSurface(), nullptr);
    EXPECT_FALSE(pkData->HasDepth());
    EXPECT_EQ(kOutput.Text(), "");

    // The back buffer and the automatic depth/stencil surface fail without a message.
    d3d9::Calls().FailNext("IDirect3DDevice9::GetRenderTarget", D3DERR_INVALIDCALL);
    EXPECT_FALSE(m_pkBackData->Recreate(m_pkDevice));
    EXPECT_EQ(m_pkBackData->GetSurface(), nullptr);
    d3d9::Calls().FailNext("IDirect3DSurface9::GetDesc", D3DERR_INVALIDCALL);
    EXPECT_FALSE(m_pkDepthData->Recreate(m_pkDevice));
    EXPECT_EQ(m_pkDepthData->GetSurface(), nullptr);
    EXPECT_EQ(kOutput.Text(), "");

    // A later recreation succeeds.
    EXPECT_TRUE(pkData->Recreate(m_pkDevice));
    EXPECT_TRUE(m_pkBackData->Recreate(m_pkDevice));
    EXPECT_TRUE(m_pkDepthData->Recreate(m_pkDevice));
    EXPECT_EQ(kOutput.Text(), "NiDX9Renderer::Recreate> Using D3DFMT_X8R8G8B8 backbuffer format\n");
}

TEST_F(NiDX92DBufferDataTest, DisplayFramePresentsTheWholeBackBuffer) {
    const UINT uiPresents = Control().PresentCount();
    EXPECT_TRUE(m_pkBackData->DisplayFrame());
    EXPECT_EQ(Control().PresentCount(), uiPresents + 1);
    const std::vector<d3d9::CallRecord> kCalls =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::Present");
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_EQ(kCalls[0].Args, (std::vector<std::uint64_t>{0, 0, 0, 0}));

    d3d9::Calls().FailNext("IDirect3DDevice9::Present", E_FAIL);
    EXPECT_FALSE(m_pkBackData->DisplayFrame());
    Control().LoseDevice();
    EXPECT_FALSE(m_pkBackData->DisplayFrame());
    EXPECT_EQ(Control().PresentCount(), uiPresents + 1);
    // The depth/stencil data presents nothing.
    EXPECT_FALSE(m_pkDepthData->CanDisplayFrame());
    EXPECT_FALSE(m_pkDepthData->DisplayFrame());
    // After Shutdown no device is kept to present with.
    m_pkBackData->Shutdown();
    EXPECT_EQ(m_pkBackData->GetDevice(), nullptr);
    EXPECT_FALSE(m_pkBackData->DisplayFrame());
}

TEST_F(NiDX92DBufferDataTest, DeviceResetWithShutdownAllAndRecreateAll) {
    NiDepthStencilBufferPtr spFirst;
    NiDepthStencilBufferPtr spSecond;
    NiDX9AdditionalDepthStencilBufferData* pkFirst = NewAdditional(D3DFMT_D24S8, 800, 600, spFirst);
    NiDX9AdditionalDepthStencilBufferData* pkSecond = NewAdditional(D3DFMT_D16, 320, 240, spSecond);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    ASSERT_TRUE(m_pkBackData->SetRenderTarget(m_pkDevice, 0));
    ASSERT_TRUE(pkFirst->SetDepthTarget(m_pkDevice));
    Control().LoseDevice();
    Control().AllowReset();

    // The back buffer and automatic depth/stencil data hold the device's own surfaces, the
    // additional data default-pool surfaces: each of them blocks the reset.
    EXPECT_EQ(ResetDevice(640, 480), D3DERR_INVALIDCALL);
    EXPECT_TRUE(m_pkBackData->Shutdown());
    EXPECT_TRUE(m_pkDepthData->Shutdown());
    EXPECT_EQ(ResetDevice(640, 480), D3DERR_INVALIDCALL);
    NiDX92DBufferData::ShutdownAll();
    EXPECT_EQ(pkFirst->GetSurface(), nullptr);
    EXPECT_EQ(pkSecond->GetSurface(), nullptr);
    ASSERT_EQ(ResetDevice(640, 480), D3D_OK);

    // The implicit data follow the new size; the additional data keep their owners' sizes.
    DebugOutputCapture kOutput;
    EXPECT_TRUE(m_pkBackData->Recreate(m_pkDevice));
    EXPECT_TRUE(m_pkDepthData->Recreate(m_pkDevice));
    NiDX92DBufferData::RecreateAll(m_pkDevice);
    EXPECT_EQ(kOutput.Text(), "NiDX9Renderer::Recreate> Using D3DFMT_X8R8G8B8 backbuffer format\n");
    EXPECT_EQ(m_spBack->GetWidth(), 640u);
    EXPECT_EQ(m_spBack->GetHeight(), 480u);
    EXPECT_EQ(m_spDepth->GetWidth(), 640u);
    EXPECT_EQ(m_spDepth->GetHeight(), 480u);
    EXPECT_EQ(m_pkBackData->GetDevice(), m_pkDevice);
    EXPECT_TRUE(pkFirst->HasStencil());
    EXPECT_TRUE(pkSecond->HasDepth());
    D3DSURFACE_DESC kDesc{};
    ASSERT_EQ(pkSecond->GetSurface()->GetDesc(&kDesc), D3D_OK);
    EXPECT_EQ(kDesc.Width, 320u);
    EXPECT_EQ(kDesc.Format, D3DFMT_D16);
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 2u);

    // The cache forgot what the reset unbound, so binding again reaches the device.
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(0), nullptr);
    EXPECT_EQ(NiDX92DBufferData::GetCurrentDepthStencil(), nullptr);
    d3d9::Calls().Clear();
    EXPECT_TRUE(m_pkBackData->SetRenderTarget(m_pkDevice, 0));
    EXPECT_TRUE(pkFirst->SetDepthTarget(m_pkDevice));
    EXPECT_EQ(Count("IDirect3DDevice9::SetRenderTarget"), 1u);
    EXPECT_EQ(Count("IDirect3DDevice9::SetDepthStencilSurface"), 1u);
    EXPECT_TRUE(m_pkBackData->DisplayFrame());

    // A data object that goes leaves the list.
    spSecond = nullptr;
    NiDX92DBufferData::ShutdownAll();
    d3d9::Calls().Clear();
    NiDX92DBufferData::RecreateAll(m_pkDevice);
    EXPECT_EQ(Count("IDirect3DDevice9::CreateDepthStencilSurface"), 1u);
}

TEST_F(NiDX92DBufferDataTest, TheDataOutlivesNoneOfItsReferences) {
    // Dropping the owners lets every data object and its platform references go.
    IDirect3DTexture9* pkTexture = NewRenderTexture(16, 16);
    const ULONG uiTextureRefs = RefCount(pkTexture);
    Ni2DBufferPtr spBuffer;
    ASSERT_NE(NiDX9TextureBufferData::Create(pkTexture, spBuffer), nullptr);
    NiDepthStencilBufferPtr spDepth;
    ASSERT_NE(NewAdditional(D3DFMT_D24S8, 16, 16, spDepth), nullptr);
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 2u);
    spBuffer = nullptr;
    spDepth = nullptr;
    EXPECT_EQ(RefCount(pkTexture), uiTextureRefs);
    pkTexture->Release();
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 0u);
}
