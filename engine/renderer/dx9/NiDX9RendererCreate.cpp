/*
 * Brings a D3D9 renderer up to the point where it can draw, takes it apart again, and answers
 * queries about the device in use. Create gets the shared D3D9 interface, and Initialize then
 * picks the adapter and device type, creates the device, reads its caps, wraps the default
 * targets, sets texture defaults and builds the draw helpers. Later steps read members that
 * earlier ones filled, so the order matters. A failing step returns false up the chain, Create
 * hands back null, and the destructor releases what exists, so it has to cope with a half-built
 * object.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/renderer/dx9/NiDX9AdapterSet.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9LightManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"
#include "engine/renderer/shader/NiD3DShaderSystem.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr UINT kD3DSDKVersion = 32;
// The bits that choose how vertices are processed. MapDeviceType clears them as a group before it
// sets a new choice, so falling back from one device type to the next cannot leave two processing
// modes set at once.
constexpr std::uint32_t kVertexProcessingFlags =
    D3DCREATE_PUREDEVICE | D3DCREATE_SOFTWARE_VERTEXPROCESSING |
    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;
// Top bit of the multisample argument. When it is set, the other bits are a quality level for
// nonmaskable antialiasing instead of a sample count: 0x80000002 asks for nonmaskable quality 2,
// plain 2 asks for two samples.
constexpr std::uint32_t kNonMaskableBit = 0x80000000u;

// Fail
//   Leaves the last-error text and the debug text of a failing creation step; false.
bool Fail(const char* pcError, const char* pcDebug) {
    // A null error text leaves the last-error string as it was, so a more exact message from an
    // earlier step survives when the caller only adds debug output.
    if (pcError) {
        NiDX9Renderer::SetLastErrorString(pcError);
    }
    OutputDebugStringA(pcDebug);
    return false;
}

} // namespace

// Creates no device objects. That work is left to Initialize, which can report a failure through
// its return value.
NiDX9Renderer::NiDX9Renderer() {
    InitializeFormatSizeTable();
    // The world matrix's fourth column is never written after this.
    m_kD3DWorld.m[3][3] = 1.0f;
    // One pixel over the full 0 to 1 depth range, so the viewport is not empty before a real one
    // is set.
    m_kD3DPort.Width = 1;
    m_kD3DPort.Height = 1;
    m_kD3DPort.MinZ = 0.0f;
    m_kD3DPort.MaxZ = 1.0f;
}

// The interface is a static member, so only the first successful call loads the entry point and
// later renderers get 0 at once. The result is 0 when the interface is ready and -1 when it is
// not; after a failure the pointer stays null and the next call tries again.
int NiDX9Renderer::CreateDirect3D() {
    if (ms_spD3D9) {
        return 0;
    }
    const D3DCreate9Function pfnCreate = LoadDirect3DEntry();
    if (pfnCreate) {
        // Direct3DCreate9 returns an object that already carries one reference. That reference is
        // adopted, because counting it again would keep the interface alive after the last
        // release.
        ms_spD3D9 = d3d9::AdoptRef(pfnCreate(kD3DSDKVersion));
    }
    if (!ms_spD3D9) {
        OutputDebugStringA("Create D3D9 instance...FAILED\n");
        return -1;
    }
    OutputDebugStringA("Create D3D9 instance...SUCCESSFUL\n");
    return 0;
}

// The renderer sits in a counted pointer from the start, so the early return after a failed
// Initialize destroys it and runs the destructor over the parts already built. The caller sees
// null, and the last-error string holds the reason if the failing step gave one.
NiRefPtr<NiDX9Renderer>
NiDX9Renderer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
                      HWND hDeviceWnd, HWND hFocusWnd, std::uint32_t uiAdapter,
                      std::uint32_t uiDevice, std::uint32_t uiFrameBufferFormat,
                      std::uint32_t uiDepthStencilFormat, std::uint32_t uiPresentationInterval,
                      std::uint32_t uiSwapEffect, std::uint32_t uiMultiSample,
                      std::uint32_t uiBackBufferCount, std::uint32_t uiRefreshRate) {
    if (CreateDirect3D() == -1) {
        Fail("Creation failed: Could not initialize DirectX9",
             "NiDX9Renderer::Create> Invalid device ID specified - FAILING\n");
        return nullptr;
    }
    NiRefPtr<NiDX9Renderer> spRenderer = new NiDX9Renderer;
    if (!spRenderer->Initialize(uiWidth, uiHeight, uiFlags, hDeviceWnd, hFocusWnd, uiAdapter,
                                uiDevice, uiFrameBufferFormat, uiDepthStencilFormat,
                                uiPresentationInterval, uiSwapEffect, uiMultiSample,
                                uiBackBufferCount, uiRefreshRate)) {
        return nullptr;
    }
    return spRenderer;
}

// Turns a device index into a D3D9 device type and its creation flags. The two tables are parallel
// and run from the pure hardware device down to software processing, followed by the reference
// devices. An index out of range returns false and leaves both outputs untouched.
bool NiDX9Renderer::MapDeviceType(std::uint32_t uiDevice, std::uint32_t& uiDevType,
                                  std::uint32_t& uiBehaviorFlags) {
    if (uiDevice >= DEVDESC_NUM) {
        return false;
    }
    static constexpr std::uint32_t s_auiTypes[DEVDESC_NUM] = {
        DEVTYPE_HAL, DEVTYPE_HAL, DEVTYPE_HAL, DEVTYPE_HAL, DEVTYPE_REF, DEVTYPE_REF, DEVTYPE_REF};
    static constexpr std::uint32_t s_auiProcessing[DEVDESC_NUM] = {
        D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
        D3DCREATE_HARDWARE_VERTEXPROCESSING,
        D3DCREATE_MIXED_VERTEXPROCESSING,
        D3DCREATE_SOFTWARE_VERTEXPROCESSING,
        D3DCREATE_SOFTWARE_VERTEXPROCESSING,
        D3DCREATE_HARDWARE_VERTEXPROCESSING,
        D3DCREATE_MIXED_VERTEXPROCESSING};
    // Bits outside the vertex processing mask are kept. With multithreaded, hardware and pure set,
    // moving to index 1 leaves multithreaded and hardware: pure is cleared with the mask and not
    // put back.
    uiBehaviorFlags = (uiBehaviorFlags & ~kVertexProcessingFlags) | s_auiProcessing[uiDevice];
    uiDevType = s_auiTypes[uiDevice];
    return true;
}

// Depends on m_pkAdapterInfo and m_uiDevType, so the answer can change whenever MapDeviceType has
// chosen another type. D3D9 device types start at 1 for HAL, so a DeviceType of 0 in the caps
// marks an entry that was not filled and counts as no device.
const NiDX9DeviceInfo* NiDX9Renderer::GetUsableDeviceInfo() const {
    if (!m_pkAdapterInfo) {
        return nullptr;
    }
    const NiDX9DeviceInfo* pkInfo = m_uiDevType == DEVTYPE_HAL ? m_pkAdapterInfo->m_pkHALDeviceInfo
                                                               : m_pkAdapterInfo->m_pkREFDeviceInfo;
    if (!pkInfo || pkInfo->m_kD3DCaps9.DeviceType == 0) {
        return nullptr;
    }
    return pkInfo;
}

namespace {
constexpr const char* s_pcInvalidType = "Creation failed: Invalid 3D device type";
constexpr const char* s_pcInvalidTypeDebug =
    "NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n";
} // namespace

bool NiDX9Renderer::Initialize(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
                               HWND hDeviceWnd, HWND hFocusWnd, std::uint32_t uiAdapter,
                               std::uint32_t uiDevice, std::uint32_t uiFrameBufferFormat,
                               std::uint32_t uiDepthStencilFormat,
                               std::uint32_t uiPresentationInterval, std::uint32_t uiSwapEffect,
                               std::uint32_t uiMultiSample, std::uint32_t uiBackBufferCount,
                               std::uint32_t uiRefreshRate) {
    // Holds the request unchanged while CreateD3DDevice retries, so each attempt starts from the
    // caller's values and not from those adjusted for the attempt before.
    const CreationArgs kArgs{uiWidth,
                             uiHeight,
                             uiFlags,
                             hDeviceWnd,
                             uiDevice,
                             uiFrameBufferFormat,
                             uiDepthStencilFormat,
                             uiPresentationInterval,
                             uiSwapEffect,
                             uiMultiSample,
                             uiBackBufferCount,
                             uiRefreshRate};
    // The adapter index and focus window are not part of kArgs. The steps below read them from
    // these members, so they have to be set first.
    m_uiAdapter = uiAdapter;
    m_hDeviceWnd = hDeviceWnd;
    m_hFocusWnd = hFocusWnd;

    // CreateD3DDevice fills this with the settings the device was really made with. The caps and
    // target steps need those and not the request, since formats, buffer count and antialiasing
    // may have been changed on the way.
    D3DPRESENT_PARAMETERS kParams{};
    if (!ChooseAdapterAndDevice(kArgs) || !CreateD3DDevice(kArgs, kParams) ||
        !InitializeDeviceCaps(kParams)) {
        return false;
    }
    // Worked out only after the device exists, because a fallback may have changed the behavior
    // flags. A mixed device sets both members, since its flags lack the hardware bit.
    m_bSWVertexProcessing = (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0;
    m_bMixedVertexProcessing = (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;

    if (!CreateDefaultTargets(kParams)) {
        return false;
    }
    if (!InitializeTextureDefaults()) {
        return Fail(nullptr,
                    "NiDX9Renderer::Initialize> Could not initialize texture defaults - FAILING\n");
    }
    if (!CreateDrawHelpers()) {
        return false;
    }

    // A starting camera at the origin with the unit axes as its directions, so camera data is in
    // place before a caller supplies its own.
    SetCameraData(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                  NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                  NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.1f, 1.0f),
                  NiViewportRect(0.0f, 1.0f, 1.0f, 0.0f));
    return true;
}

// Checks the request and picks the description entries without creating any D3D object. It leaves
// m_uiDevType, m_uiBehaviorFlags, m_pkAdapterInfo and m_pkDeviceInfo set for CreateD3DDevice.
bool NiDX9Renderer::ChooseAdapterAndDevice(const CreationArgs& kArgs) {
    if (!MapDeviceType(kArgs.m_uiDevice, m_uiDevType, m_uiBehaviorFlags)) {
        return Fail(s_pcInvalidType, s_pcInvalidTypeDebug);
    }
    // This bit and the multithreaded one lie outside the mask that MapDeviceType clears, so adding
    // them once here is enough for all later attempts.
    if (kArgs.m_uiFlags & USE_FPU_PRESERVE) {
        m_uiBehaviorFlags |= D3DCREATE_FPU_PRESERVE;
    }
    if (kArgs.m_uiFlags & USE_MULTITHREADED) {
        m_uiBehaviorFlags |= D3DCREATE_MULTITHREADED;
    }

    const NiDX9AdapterSet* pkSystemDesc = GetSystemDesc();
    // Cleared first, so a missing system description and an index past the end both end in the
    // failure below. With two adapters, 0 and 1 are accepted and 2 is refused.
    m_pkAdapterInfo = nullptr;
    if (pkSystemDesc && m_uiAdapter < pkSystemDesc->m_uiNumAdapters) {
        m_pkAdapterInfo = pkSystemDesc->GetAdapter(m_uiAdapter);
    }
    if (!m_pkAdapterInfo) {
        return Fail("Creation failed: Invalid Adapter",
                    "NiDX9Renderer::Initialize> Invalid Adapter specified - FAILING\n");
    }
    m_pkDeviceInfo = GetUsableDeviceInfo();
    if (!m_pkDeviceInfo) {
        return Fail(s_pcInvalidType, s_pcInvalidTypeDebug);
    }
    return true;
}

// Tries the requested device type and, after a failure, steps to the next index until one works.
// Arriving at DEVDESC_REF by stepping ends the search, so the slow reference device is used only
// when it was asked for. On success m_uiDevType, m_uiBehaviorFlags and kParams describe the device
// that was made, which may be a lesser one than requested.
bool NiDX9Renderer::CreateD3DDevice(const CreationArgs& kArgs, D3DPRESENT_PARAMETERS& kParams) {
    std::uint32_t uiDevice = kArgs.m_uiDevice;
    for (;;) {
        OutputDebugStringA("NiDX9Renderer::Initialize> Attempting to create rendering device\n");
        // Looked up again on each attempt because the type may have changed. It must come before
        // InitializePresentParams, which reads its formats and caps from m_pkDeviceInfo.
        m_pkDeviceInfo = GetUsableDeviceInfo();
        bool bCreated = false;
        if (!m_pkDeviceInfo) {
            Fail("Creation failed: Requested device not valid",
                 "NiDX9Renderer::Initialize> No device of specified type \n");
        } else if (InitializePresentParams(kArgs.m_hDeviceWnd, kArgs.m_uiWidth, kArgs.m_uiHeight,
                                           kArgs.m_uiFlags, kArgs.m_uiMultiSample,
                                           kArgs.m_uiFrameBufferFormat,
                                           kArgs.m_uiDepthStencilFormat, kArgs.m_uiBackBufferCount,
                                           kArgs.m_uiSwapEffect, kArgs.m_uiRefreshRate,
                                           kArgs.m_uiPresentationInterval, kParams)) {
            // When too many back buffers are asked for, CreateDevice fails and writes a workable
            // count into kParams. Comparing with the saved count tells this case from other
            // failures: 3 asked and 2 written back leads to a second call with 2, while an
            // unchanged 3 goes straight on to the next device type.
            const UINT uiAskedBuffers = kParams.BackBufferCount;
            const D3DDEVTYPE eType = static_cast<D3DDEVTYPE>(m_uiDevType);
            HRESULT hr = ms_spD3D9->CreateDevice(m_uiAdapter, eType, m_hFocusWnd, m_uiBehaviorFlags,
                                                 &kParams, m_spD3DDevice9.Out());
            if (FAILED(hr) && kParams.BackBufferCount != uiAskedBuffers) {
                OutputDebugStringA("NiDX9Renderer::Initialize> Specified number of backbuffers "
                                   "was invalid - trying fewer backbuffers\n");
                hr = ms_spD3D9->CreateDevice(m_uiAdapter, eType, m_hFocusWnd, m_uiBehaviorFlags,
                                             &kParams, m_spD3DDevice9.Out());
            }
            bCreated = SUCCEEDED(hr);
        }
        if (bCreated) {
            break;
        }
        // Tested before the increment, so it catches only a request for the reference device
        // itself. The same test after the increment catches a hardware search that has run out; it
        // passes a null error, so text left by an earlier attempt stays readable.
        if (uiDevice == DEVDESC_REF) {
            return Fail("Creation failed: Could not create reference device",
                        "NiDX9Renderer::Initialize> Could not create requested reference device "
                        "- FAILING\n");
        }
        uiDevice++;
        if (uiDevice == DEVDESC_REF) {
            return Fail(nullptr, "NiDX9Renderer::Initialize> Could not create hardware device of "
                                 "any type - FAILING\n");
        }
        OutputDebugStringA("NiDX9Renderer::Initialize> Could not create device of desired type - "
                           "trying next-lower device type\n");
        if (!MapDeviceType(uiDevice, m_uiDevType, m_uiBehaviorFlags)) {
            return Fail(s_pcInvalidType, s_pcInvalidTypeDebug);
        }
    }
    if (!m_spD3DDevice9) {
        return Fail("Creation failed: Could not create hardware device",
                    "NiDX9Renderer::Initialize> Could not create device of any type - FAILING\n");
    }
    return true;
}

// Wraps the buffers the device made along with itself into the default render target group,
// registers that group under the device window and makes it current. The device must exist, and
// kParams must be the parameters it was created with.
bool NiDX9Renderer::CreateDefaultTargets(const D3DPRESENT_PARAMETERS& kParams) {
    // The buffer data asks this renderer for its limits from here on.
    NiDX92DBufferData::SetRendererLink(this);
    Ni2DBufferPtr spBackBuffer;
    m_pkBackBufferData = NiDX9ImplicitBufferData::Create(m_spD3DDevice9, kParams, spBackBuffer);
    if (!m_pkBackBufferData) {
        return false;
    }
    NiDepthStencilBufferPtr spDepthBuffer;
    // Without automatic depth/stencil the device has no such surface to wrap. spDepthBuffer then
    // stays null and the group is left without a depth buffer.
    if (kParams.EnableAutoDepthStencil) {
        m_pkDepthBufferData =
            NiDX9ImplicitDepthStencilBufferData::Create(m_spD3DDevice9, spDepthBuffer);
    }
    m_spDefaultGroup = NiRenderTargetGroup::Create(1, this);
    if (!m_spDefaultGroup || !m_spDefaultGroup->SetBuffer(spBackBuffer, 0)) {
        return false;
    }
    m_spDefaultGroup->SetDepthStencilBuffer(spDepthBuffer);
    // The window map stores a plain pointer, so this count belongs to the map entry. The
    // destructor gives it back with one DecRefCount per entry; without it the group would be
    // released once too often.
    m_spDefaultGroup->IncRefCount();
    m_kOnscreenGroups.SetAt(m_hDeviceWnd, m_spDefaultGroup);

    // The display format is worked back from the back buffer's pixel format. CheckDeviceFormat
    // passes m_eAdapterFormat to D3D9, so its answers mean nothing before this step has run.
    const NiPixelFormat* pkBackFormat = m_spDefaultGroup->GetPixelFormat(0);
    m_eAdapterFormat = pkBackFormat
                           ? GetDisplayFormat(NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(
                                 DetermineD3DFormat(*pkBackFormat)))
                           : D3DFMT_UNKNOWN;
    m_pkCurrentGroup = m_spDefaultGroup;
    m_pkCurrentOnscreenGroup = m_spDefaultGroup;
    return true;
}

// The order follows what the helpers need: the group manager is given the vertex buffer manager,
// and the light manager is given the render state cache. The caps must have been read before,
// since m_kD3DCaps9 and m_uiRendFlags are used here. A failure returns at once and leaves the
// helpers already made to the destructor.
bool NiDX9Renderer::CreateDrawHelpers() {
    // The forced failure is tested first, so in that case no cache is created and m_pkRenderState
    // stays null. The assignment inside the condition catches a null from Create as well.
    if (HelperFails(HELPER_RENDER_STATE) ||
        !(m_pkRenderState = NiDX9RenderStateCache::Create(this, &m_kD3DCaps9, true))) {
        return FailHelper(HELPER_RENDER_STATE);
    }
    // m_pkRenderState is a plain pointer, so its reference is counted by hand and returned in the
    // destructor.
    m_pkRenderState->IncRefCount();

    AttachShaderSystem(this);

    if (HelperFails(HELPER_DEFAULT_SHADER)) {
        return FailHelper(HELPER_DEFAULT_SHADER);
    }
    m_spDefaultShader = new NiD3DDefaultShader;
    m_spDefaultShader->Initialize(this);

    if (HelperFails(HELPER_VERTEX_BUFFERS)) {
        return FailHelper(HELPER_VERTEX_BUFFERS);
    }
    m_pkVBManager = std::make_unique<NiDX9VertexBufferManager>(m_spD3DDevice9);
    if (HelperFails(HELPER_INDEX_BUFFERS)) {
        return FailHelper(HELPER_INDEX_BUFFERS);
    }
    m_spIBManager = new NiDX9IndexBufferManager(m_spD3DDevice9);
    if (HelperFails(HELPER_TEXTURES)) {
        return FailHelper(HELPER_TEXTURES);
    }
    m_spTextureManager = new NiDX9TextureManager(this);

    if (HelperFails(HELPER_PACKING_GROUPS)) {
        return FailHelper(HELPER_PACKING_GROUPS);
    }
    // Receives the raw pointer of the vertex buffer manager, which therefore has to outlive it.
    m_pkPGManager =
        std::make_unique<NiDX9GeometryGroupManager>(m_spD3DDevice9, m_pkVBManager.get());
    // The bit was set by InitializeDeviceCaps if the device can blend at least four bones in a
    // pass.
    m_pkPGManager->SetHardwareSkinning((m_uiRendFlags & CAPS_HARDWARESKINNING) != 0);
    // AddToPackingGroup picks one of these two groups for each geometry, so both are required.
    m_pkStaticGroup = m_pkPGManager->GetPackingGroup(NiPackingGroupManager::STATIC_GROUP);
    m_pkVolatileGroup = m_pkPGManager->GetPackingGroup(NiPackingGroupManager::VOLATILE_GROUP);
    if (!m_pkStaticGroup || !m_pkVolatileGroup) {
        return FailHelper(HELPER_PACKING_GROUPS);
    }

    if (HelperFails(HELPER_LIGHTS)) {
        return FailHelper(HELPER_LIGHTS);
    }
    m_pkLightManager = std::make_unique<NiDX9LightManager>(m_pkRenderState, m_spD3DDevice9);
    return true;
}

// ms_eFailingHelper names one creation step that is to fail. CreateDrawHelpers asks before each
// step, so the failure path of any helper can be run on a machine where its creation would
// succeed.
bool NiDX9Renderer::HelperFails(Helper eHelper) {
    return ms_eFailingHelper == eHelper;
}

// Rows follow the Helper values from 1 on: value 1 reads row 0, the render state cache. A value of
// 0 would index before the table and must not be passed. The result is always false, so callers
// can return it directly.
bool NiDX9Renderer::FailHelper(Helper eHelper) {
    struct HelperTexts {
        const char* m_pcError;
        const char* m_pcDebug;
    };
    static constexpr HelperTexts s_akTexts[] = {
        {"Creation failed: Could not create render state cache",
         "NiDX9Renderer::Initialize> Could not create render state cache - FAILING\n"},
        {"Creation failed: Could not create default shader",
         "NiDX9Renderer::Initialize> Could not create default shader - FAILING\n"},
        {"Creation failed: Could not create vertex buffer manager",
         "NiDX9Renderer::Initialize> Could not create vertex buffer manager - FAILING\n"},
        {"Creation failed: Could not create index buffer manager",
         "NiDX9Renderer::Initialize> Could not create index buffer manager - FAILING\n"},
        {"Creation failed: Could not create texture manager",
         "NiDX9Renderer::Initialize> Could not create texture manager - FAILING\n"},
        {"Creation failed: Could not create packing group manager",
         "NiDX9Renderer::Initialize> Could not create packing group manager - FAILING\n"},
        {"Creation failed: Could not create light manager",
         "NiDX9Renderer::Initialize> Could not create light manager - FAILING\n"},
    };
    // Stops the build when a Helper value is added without its texts. It compares only the number
    // of rows, so their order has to be kept by hand.
    static_assert(std::size(s_akTexts) == HELPER_COUNT - 1);
    const HelperTexts& kTexts = s_akTexts[eHelper - 1];
    return Fail(kTexts.m_pcError, kTexts.m_pcDebug);
}

// RenderGeometry asks this before it touches shaders or packing groups, so a renderer whose setup
// stopped halfway draws nothing.
bool NiDX9Renderer::HasDrawHelpers() const {
    return m_spD3DDevice9 && m_pkRenderState && m_spDefaultShader && m_pkVBManager &&
           m_spIBManager && m_spTextureManager && m_pkPGManager && m_pkStaticGroup &&
           m_pkVolatileGroup && m_pkLightManager;
}

// Translates the caller's request into D3D9 present parameters, replacing what the adapter or
// device does not support where a substitute exists. It returns false only when no frame buffer
// format, depth/stencil format or fullscreen mode fits. m_pkDeviceInfo, m_pkAdapterInfo and
// m_uiDevType must be set.
bool NiDX9Renderer::InitializePresentParams(
    HWND hWnd, std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
    std::uint32_t uiMultiSample, std::uint32_t uiFrameBufferFormat,
    std::uint32_t uiDepthStencilFormat, std::uint32_t uiBackBufferCount, std::uint32_t uiSwapEffect,
    std::uint32_t uiRefreshRate, std::uint32_t uiPresentationInterval,
    D3DPRESENT_PARAMETERS& kParams) const {
    const bool bWindowed = (uiFlags & USE_FULLSCREEN) == 0;
    const std::uint32_t uiBPP = (uiFlags & USE_16BITBUFFERS) ? 16 : 32;

    // Frame buffer formats travel as indices into the display format table, not as D3DFORMAT
    // values. Index 0 means "choose one" in the request and "none found" in the answer.
    if (uiFrameBufferFormat == 0) {
        uiFrameBufferFormat = m_pkDeviceInfo->GetFrameBufferFormat(bWindowed, uiBPP);
        if (uiFrameBufferFormat == 0) {
            return Fail("Creation failed: Could not find desired framebuffer format",
                        "NiDX9Renderer::Initialize> No matching framebuffer format available\n");
        }
    }
    const D3DFORMAT eFrameBuffer =
        NiDX9DisplayFormatInfo::FrameBufferFormatOfIndex(uiFrameBufferFormat);

    // Unlike the frame buffer argument, this one is a D3DFORMAT value, and D3DFMT_UNKNOWN asks for
    // a search. The search needs the final frame buffer format, so it has to follow that choice.
    D3DFORMAT eDepthStencil = static_cast<D3DFORMAT>(uiDepthStencilFormat);
    if (eDepthStencil == D3DFMT_UNKNOWN) {
        eDepthStencil = m_pkDeviceInfo->FindDepthStencilFormat(
            bWindowed, GetDisplayFormat(uiFrameBufferFormat), eFrameBuffer, uiBPP,
            (uiFlags & USE_STENCIL) ? 8 : 0);
        if (eDepthStencil == D3DFMT_UNKNOWN) {
            return Fail("Creation failed: Could not find desired depth/stencil format",
                        "NiDX9Renderer::Initialize> No matching depth/stencil format available\n");
        }
    }

    // Starts from zero on each call, so nothing written during a failed attempt reaches the next
    // one.
    kParams = D3DPRESENT_PARAMETERS{};
    kParams.BackBufferWidth = uiWidth;
    kParams.BackBufferHeight = uiHeight;
    kParams.BackBufferFormat = eFrameBuffer;
    // With the top bit set, the rest is the quality. From 2 to 16 the number is itself the D3D9
    // sample type, so 4 gives four samples. Everything else, such as 0, 1 or 17, means no
    // antialiasing.
    const bool bNonMaskable = (uiMultiSample & kNonMaskableBit) != 0;
    if (bNonMaskable) {
        kParams.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
        kParams.MultiSampleQuality = uiMultiSample & ~kNonMaskableBit;
    } else if (uiMultiSample >= 2 && uiMultiSample <= 16) {
        kParams.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(uiMultiSample);
    } else {
        kParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    }
    kParams.BackBufferCount = uiBackBufferCount;
    kParams.EnableAutoDepthStencil = (uiFlags & USE_MANUALDEPTHSTENCIL) ? FALSE : TRUE;
    kParams.AutoDepthStencilFormat = eDepthStencil;
    kParams.Windowed = bWindowed ? TRUE : FALSE;
    // D3D9 allows multisampling only with the discard effect. Flip and copy are therefore honored
    // only for the requests 0 and 1, neither of which asks for antialiasing.
    kParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    if (uiMultiSample == 0 || uiMultiSample == 1) {
        if (uiSwapEffect == 2) {
            kParams.SwapEffect = D3DSWAPEFFECT_FLIP;
        } else if (uiSwapEffect == 3) {
            kParams.SwapEffect = D3DSWAPEFFECT_COPY;
        }
    }
    kParams.hDeviceWindow = hWnd;
    // A multisample request of 1 means no antialiasing but a back buffer that can be locked. D3D9
    // does not allow a lockable back buffer together with multisampling.
    kParams.Flags = uiMultiSample == 1 ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0;
    kParams.FullScreen_RefreshRateInHz = uiRefreshRate;
    kParams.PresentationInterval = GetPresentInterval(uiPresentationInterval);

    // D3D9 reports how many quality levels exist, and the valid ones run from 0 to that count
    // minus 1. With 4 levels a request for 7 becomes 3 and a request for 2 stays. An unsupported
    // type turns antialiasing off instead of failing the creation.
    DWORD uiQualityLevels = 0;
    if (FAILED(ms_spD3D9->CheckDeviceMultiSampleType(
            m_uiAdapter, static_cast<D3DDEVTYPE>(m_uiDevType), eFrameBuffer, kParams.Windowed,
            kParams.MultiSampleType, &uiQualityLevels))) {
        OutputDebugStringA("NiDX9Renderer::Initialize> Could not support requested antialiasing "
                           "mode - disabling\n");
        kParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    } else if (uiQualityLevels <= kParams.MultiSampleQuality) {
        kParams.MultiSampleQuality = uiQualityLevels > 0 ? uiQualityLevels - 1 : 0;
    }

    // Keeps the count between 1 and 3, the most D3D9 accepts: 0 becomes 1 and 5 becomes 3.
    if (kParams.BackBufferCount == 0) {
        kParams.BackBufferCount = 1;
    } else if (kParams.BackBufferCount > 3) {
        kParams.BackBufferCount = 3;
    }

    // D3D9 requires a refresh rate of 0 for a windowed device. The requested presentation interval
    // is replaced as well, so a window always presents immediately.
    if (bWindowed) {
        kParams.FullScreen_RefreshRateInHz = 0;
        kParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    } else {
        // Goes in as the requested rate and is read back as the rate that was matched. A missing
        // mode fails the creation, while a different rate is only reported.
        std::uint32_t uiRefresh = uiRefreshRate;
        if (!m_pkAdapterInfo->FindMode(eFrameBuffer, uiWidth, uiHeight, uiRefresh)) {
            return Fail("Creation failed: Could not match desired fullscreen mode",
                        "NiDX9Renderer::Initialize> Could not find matching fullscreen display "
                        "mode\n");
        }
        if (uiRefresh != uiRefreshRate) {
            OutputDebugStringA("NiDX9Renderer::Initialize> Could not match requested fullscreen "
                               "refresh rate - using closest\n");
        }
        kParams.FullScreen_RefreshRateInHz = uiRefresh;
        // Falls back to one vertical blank when the caps lack the requested interval. A request
        // for every second blank on a device that lists only one and immediate ends up as one.
        if ((m_pkDeviceInfo->m_kD3DCaps9.PresentationIntervals & kParams.PresentationInterval) ==
                0 ||
            kParams.PresentationInterval == D3DPRESENT_INTERVAL_DEFAULT) {
            kParams.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        }
    }
    return true;
}

// Reads the caps of the created device and derives from them the limits and flags used later. It
// runs before CreateDrawHelpers, which needs the skinning flag, and takes kParams because
// antialiasing affects the render target count.
bool NiDX9Renderer::InitializeDeviceCaps(const D3DPRESENT_PARAMETERS& kParams) {
    if (FAILED(m_spD3DDevice9->GetDeviceCaps(&m_kD3DCaps9))) {
        return Fail("Creation failed: Could not query device caps",
                    "NiDX9Renderer::Initialize> Could not query device caps - FAILING\n");
    }
    if (m_kD3DCaps9.MaxTextureBlendStages < 2 || m_kD3DCaps9.MaxSimultaneousTextures < 2) {
        return Fail("Creation failed: Device does not support single-pass multi-texture",
                    "NiDX9Renderer::Initialize> Device does not support single-pass "
                    "multi-texture - FAILING\n");
    }
    m_uiRendFlags = 0;
    // POW2 absent means textures of any size. POW2 together with NONPOW2CONDITIONAL allows other
    // sizes with restrictions, and POW2 alone sets neither flag.
    if ((m_kD3DCaps9.TextureCaps & D3DPTEXTURECAPS_POW2) == 0) {
        m_uiRendFlags |= CAPS_NONPOW2_TEXT;
    } else if (m_kD3DCaps9.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) {
        m_uiRendFlags |= CAPS_NONPOW2_CONDITIONAL_TEXT;
    }
    // Software-only processing uses a fixed limit of 4 bones instead of the blend matrix count
    // from the caps. A hardware or mixed device that reports 2 matrices gets a limit of 2 and no
    // hardware skinning flag.
    const bool bSoftwareOnly = (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0 &&
                               (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) == 0;
    m_uiMaxNumBonesPerPass = bSoftwareOnly ? 4 : m_kD3DCaps9.MaxVertexBlendMatrices;
    if (m_uiMaxNumBonesPerPass >= 4) {
        m_uiRendFlags |= CAPS_HARDWARESKINNING;
    }
    m_bMipmapCubeMaps = (m_kD3DCaps9.TextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0;
    m_bDynamicTexturesCapable = (m_kD3DCaps9.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    m_uiMaxStreams = m_kD3DCaps9.MaxStreams;
    m_uiMaxPixelShaderVersion = m_kD3DCaps9.PixelShaderVersion;
    m_uiMaxVertexShaderVersion = m_kD3DCaps9.VertexShaderVersion;
    // D3D9 cannot combine antialiasing with several render targets, so a multisampled device is
    // limited to one.
    m_uiMaxNumRenderTargets =
        kParams.MultiSampleType != D3DMULTISAMPLE_NONE ? 1 : m_kD3DCaps9.NumSimultaneousRTs;
    m_bIndependentBitDepths =
        (m_kD3DCaps9.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    m_bMRTPostPixelShaderBlending =
        (m_kD3DCaps9.PrimitiveMiscCaps & D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING) != 0;

    // The limits the shader framework's texture stages are checked against.
    NiD3DTextureStage::SetMaxTextureBlendStages(m_kD3DCaps9.MaxTextureBlendStages);
    NiD3DTextureStage::SetMaxSimultaneousTextures(m_kD3DCaps9.MaxSimultaneousTextures);
    // Pixel shader 2.0 defines 16 samplers; below that the count follows the blend stages.
    // Versions compare as plain numbers because the major part sits above the minor one.
    NiD3DTextureStage::SetMaxSamplerStages(
        m_uiMaxPixelShaderVersion >= D3DPS_VERSION(2, 0) ? 16 : m_kD3DCaps9.MaxTextureBlendStages);

    // Filter modes as (minification, magnification, mip) filters, clamp modes as (u, v)
    // addresses, in the order of the texturing property's modes.
    static constexpr std::uint32_t kaauiFilters[TEXTURE_FILTER_MODES][3] = {
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
    };
    static constexpr std::uint32_t kaauiClamps[TEXTURE_CLAMP_MODES][2] = {
        {D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
        {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
        {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
        {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
    };
    // The sizes come from the local tables, so the member tables must have the same element type
    // and at least the same dimensions.
    std::memcpy(m_aauiTextureFilters, kaauiFilters, sizeof(kaauiFilters));
    std::memcpy(m_aauiTextureClamps, kaauiClamps, sizeof(kaauiClamps));
    // Projected textures need a third coordinate to divide by. Without that cap only two
    // coordinates are passed and no division is requested.
    m_uiProjectedTextureFlags = (m_kD3DCaps9.TextureCaps & D3DPTEXTURECAPS_PROJECTED)
                                    ? (D3DTTFF_COUNT3 | D3DTTFF_PROJECTED)
                                    : D3DTTFF_COUNT2;
    return true;
}

// Also runs after a failed Initialize, so members may still be null. Users go before what they
// use: bindings, shaders and textures first, then the target groups and managers, and the device
// after them. The static D3D9 interface is not released here, since other renderers may share it.
NiDX9Renderer::~NiDX9Renderer() {
    if (m_spD3DDevice9) {
        // Nothing stays bound to the device: textures, vertex streams, indices.
        if (m_pkRenderState) {
            for (std::uint32_t uiStage = 0; uiStage < 16; uiStage++) {
                m_pkRenderState->SetTexture(uiStage, nullptr);
            }
        }
        for (std::uint32_t uiStream = 0; uiStream < m_kD3DCaps9.MaxStreams; uiStream++) {
            m_spD3DDevice9->SetStreamSource(uiStream, nullptr, 0, 0);
        }
        m_spD3DDevice9->SetIndices(nullptr);
    }
    // The formats are deleted through the tables. The default format pointers are only cleared,
    // without a delete of their own.
    for (std::uint32_t uiTable = 0; uiTable < TEX_TABLE_COUNT; uiTable++) {
        for (NiPixelFormat*& pkFormat : m_aapkTextureFormats[uiTable]) {
            delete pkFormat;
            pkFormat = nullptr;
        }
        m_apkDefaultTextureFormat[uiTable] = nullptr;
        m_aspDefaultTextureData[uiTable] = nullptr;
    }
    EndBatchCleanUp();
    FreeBatchNodes();
    ClearPrecacheQueue();
    m_spScreenTexturePropertyState = nullptr;
    m_spDefaultShader = nullptr;
    PurgeAllD3DShaders();
    DetachShaderSystem();
    NiDX92DBufferData::ShutdownAll();

    // The texture data the maps track drops out of them as it is destroyed.
    PurgeAllTextures(true);
    m_kRenderedTextures.RemoveAll();
    m_kRenderedCubeMaps.RemoveAll();
    m_kDynamicTextures.RemoveAll();
    NiHashMap<HWND, NiRenderTargetGroup*>::Position kPos = m_kOnscreenGroups.GetFirstPos();
    while (kPos) {
        HWND hWnd = nullptr;
        NiRenderTargetGroup* pkGroup = nullptr;
        m_kOnscreenGroups.GetNext(kPos, hWnd, pkGroup);
        // Buffers may be held elsewhere and outlive the renderer, so their renderer data is
        // detached before the map's reference to the group is given back.
        for (std::uint32_t ui = 0; ui < pkGroup->GetBufferCount(); ui++) {
            if (Ni2DBuffer* pkBuffer = pkGroup->GetBuffer(ui)) {
                pkBuffer->SetRendererData(nullptr);
            }
        }
        if (NiDepthStencilBuffer* pkDepth = pkGroup->GetDepthStencilBuffer()) {
            pkDepth->SetRendererData(nullptr);
        }
        pkGroup->DecRefCount();
    }
    m_kOnscreenGroups.RemoveAll();
    m_spDefaultGroup = nullptr;
    m_pkBackBufferData = nullptr;
    m_pkDepthBufferData = nullptr;
    m_pkCurrentGroup = nullptr;
    m_pkCurrentOnscreenGroup = nullptr;
    m_pkStaticGroup = nullptr;
    m_pkVolatileGroup = nullptr;
    // The group manager was built on the vertex buffer manager and has to go before it. For the
    // same reason the light manager goes before the render state cache below.
    m_pkPGManager.reset();
    m_pkVBManager.reset();
    m_spIBManager = nullptr;
    m_spTextureManager = nullptr;
    m_pkLightManager.reset();
    if (m_pkRenderState) {
        m_pkRenderState->DecRefCount();
        m_pkRenderState = nullptr;
    }
    // The link is static and another renderer may have taken it over since, so it is cleared only
    // if it still points here.
    if (NiDX92DBufferData::GetRendererLink() == this) {
        NiDX92DBufferData::SetRendererLink(nullptr);
    }
    m_spD3DDevice9.Reset();
    m_kResetNotifications.clear();
    m_kLostDeviceNotifications.clear();
    // Each list entry holds a counted reference, which is returned as the entry is removed.
    while (!m_kDisplayList.IsEmpty()) {
        m_kDisplayList.RemoveHead()->DecRefCount();
    }
    m_spDefaultTexture = nullptr;
}

// Builds text such as "Name (HAL-PURE HWVP)" in a member buffer and returns that buffer. The next
// call overwrites it, and it goes away with the renderer. If the adapter cannot be queried the
// result is an empty string, never null.
const char* NiDX9Renderer::GetDriverInfo() const {
    char* pcText = const_cast<char*>(m_acDriverDesc);
    pcText[0] = '\0';
    D3DADAPTER_IDENTIFIER9 kIdentifier{};
    if (!ms_spD3D9 || FAILED(ms_spD3D9->GetAdapterIdentifier(m_uiAdapter, 0, &kIdentifier))) {
        return m_acDriverDesc;
    }
    const char* pcType = "???";
    if (m_uiDevType == 1) {
        pcType = "HAL";
    } else if (m_uiDevType == 2) {
        pcType = "REF";
    } else if (m_uiDevType == 3) {
        pcType = "SW";
    }
    kIdentifier.Description[sizeof(kIdentifier.Description) - 1] = '\0';
    std::string kText = kIdentifier.Description;
    kText += " (";
    kText += pcType;
    kText += "-";
    kText += const_cast<NiDX9Renderer*>(this)->GetDeviceBehaviorText();
    kText += ")";
    // Leaves room for the terminator, so a long driver description is cut at the end and the
    // closing parenthesis may be lost.
    const std::size_t uiLength = std::min<std::size_t>(kText.size(), MAX_DRIVER_INFO - 1);
    std::memcpy(pcText, kText.data(), uiLength);
    pcText[uiLength] = '\0';
    return m_acDriverDesc;
}

// Rebuilds m_acBehavior from the behavior flags on each call. The parts after PURE carry their own
// leading space, so pure, multithreaded and hardware give "PURE MT HWVP".
const char* NiDX9Renderer::GetDeviceBehaviorText() {
    m_acBehavior[0] = '\0';
    // Writes behind the current end with the space that is left. Text that does not fit is cut and
    // the buffer stays terminated.
    auto Append = [this](const char* pcPart) {
        const std::size_t uiUsed = std::strlen(m_acBehavior);
        std::snprintf(m_acBehavior + uiUsed, MAX_BEHAVIOR_TEXT - uiUsed, "%s", pcPart);
    };
    if (m_uiBehaviorFlags & D3DCREATE_PUREDEVICE) {
        Append("PURE");
    }
    if (m_uiBehaviorFlags & D3DCREATE_MULTITHREADED) {
        Append(" MT");
    }
    if (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        Append(" HWVP");
    }
    if (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) {
        Append(" MIXVP");
    }
    if (m_uiBehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
        Append(" SWVP");
    }
    return m_acBehavior;
}

// Null when the window has no registered group. The pointer comes straight from the map without an
// added reference, so a caller that keeps it must count its own.
NiRenderTargetGroup* NiDX9Renderer::GetOnscreenRenderTargetGroup(HWND hWnd) const {
    NiRenderTargetGroup* pkGroup = nullptr;
    return m_kOnscreenGroups.GetAt(hWnd, pkGroup) ? pkGroup : nullptr;
}

// Asks about the adapter, device type and display format in use, so it depends on
// CreateDefaultTargets having set m_eAdapterFormat. Without a D3D9 interface it reports the format
// as not available.
HRESULT NiDX9Renderer::CheckDeviceFormat(DWORD uiUsage, D3DRESOURCETYPE eType,
                                         D3DFORMAT eFormat) const {
    if (!ms_spD3D9) {
        return D3DERR_NOTAVAILABLE;
    }
    return ms_spD3D9->CheckDeviceFormat(m_uiAdapter, static_cast<D3DDEVTYPE>(m_uiDevType),
                                        m_eAdapterFormat, uiUsage, eType, eFormat);
}
