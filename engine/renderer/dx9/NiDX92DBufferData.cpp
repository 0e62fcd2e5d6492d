/*
 * Ties Direct3D 9 surfaces to the engine's 2D buffers. Each Create fetches or makes a surface,
 * reads its description into a pixel format and hands the data to a buffer, whose reference then
 * keeps it alive. Binding goes through static caches shared by all instances, so an unchanged
 * target costs no device call. Around a device reset, Shutdown drops the references and Recreate,
 * in the kinds that support it, obtains a surface again; the owner pointer survives in between. No
 * render target can be bound until a renderer link is installed and back-buffer data is created
 * after it.
 */
#include "engine/renderer/dx9/NiDX92DBufferData.h"

#include <cstdarg>
#include <new>

#include "engine/core/object/NiBoundedString.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9FormatTables.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "platform/system/DebugOutput.h"

namespace {

// The component codes of depth and stencil bits in the renderer's depth/stencil formats.
constexpr std::uint32_t COMP_DEPTH = 17;
constexpr std::uint32_t COMP_STENCIL = 18;

// AttachData
//   Makes pkData the renderer data of spBuffer or, when that is null, of a new buffer of the
//   description's size (of TBuffer's kind) stored there; false when no buffer can be made.
template <class TBuffer>
bool AttachData(NiRefPtr<TBuffer>& spBuffer, Ni2DBuffer::RendererData* pkData,
                const D3DSURFACE_DESC& kDesc) {
    // An existing buffer only has its data replaced and keeps its own size; kDesc's size is used
    // just for a new one.
    if (!spBuffer) {
        spBuffer = TBuffer::Create(kDesc.Width, kDesc.Height, pkData);
        return spBuffer != nullptr;
    }
    spBuffer->SetRendererData(pkData);
    return true;
}

} // namespace

// Raw pointers without a reference: they say what was last bound through this class and do not
// keep a surface alive.
IDirect3DSurface9* NiDX92DBufferData::ms_apkCurrentRenderTargets[MAX_RENDER_TARGETS] = {};
IDirect3DSurface9* NiDX92DBufferData::ms_pkCurrentDepthStencil = nullptr;
// While this is 0, SetRenderTarget refuses every index, since uiIndex >= 0 always holds.
// NiDX9ImplicitBufferData::Create fills it.
std::uint32_t NiDX92DBufferData::ms_uiMaxRenderTargets = 0;
bool NiDX92DBufferData::ms_bIndependentBitDepths = false;
const NiDX92DBufferRendererLink* NiDX92DBufferData::ms_pkRendererLink = nullptr;
// Holds plain pointers, not references, so being listed does not keep a data object alive.
NiPointerList<NiDX9AdditionalDepthStencilBufferData*>
    NiDX92DBufferData::ms_kAdditionalDepthStencils;
NiCriticalSection NiDX92DBufferData::ms_kAdditionalDepthStencilLock;

// ---------------------------------------------------------------------------------------------
// NiDX92DBufferData

NiDX92DBufferData::NiDX92DBufferData() : m_pkBuffer(nullptr) {}

NiDX92DBufferData::~NiDX92DBufferData() = default;

// Read from the owner and not from the surface, so the size is still known after Shutdown;
// CreateSurface depends on that to make a replacement of the same size.
std::uint32_t NiDX92DBufferData::GetWidth() const {
    return m_pkBuffer ? m_pkBuffer->GetWidth() : 0;
}

std::uint32_t NiDX92DBufferData::GetHeight() const {
    return m_pkBuffer ? m_pkBuffer->GetHeight() : 0;
}

const NiPixelFormat* NiDX92DBufferData::GetPixelFormat() const {
    return m_spPixelFormat.get();
}

bool NiDX92DBufferData::CanDisplayFrame() const {
    return false;
}

bool NiDX92DBufferData::DisplayFrame() {
    return false;
}

bool NiDX92DBufferData::Shutdown() {
    // A virtual call, so a derived kind also drops its texture or device here. The owner pointer
    // stays, because Recreate needs it.
    ReleaseReferences();
    return true;
}

bool NiDX92DBufferData::Recreate(IDirect3DDevice9* /*pkDevice*/) {
    return false;
}

bool NiDX92DBufferData::SetRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex) {
    if (!m_spSurface || !pkDevice) {
        return false;
    }
    // Both limits apply. With a recorded limit of 2, indices 0 and 1 pass; with a limit of 8,
    // index 4 is still refused because the cache has only four entries.
    if (uiIndex >= ms_uiMaxRenderTargets || uiIndex >= MAX_RENDER_TARGETS) {
        return false;
    }
    if (ms_apkCurrentRenderTargets[uiIndex] == m_spSurface) {
        return true;
    }
    if (FAILED(pkDevice->SetRenderTarget(uiIndex, m_spSurface))) {
        return false;
    }
    // Written only after the device accepted the surface, so a refused call leaves the entry
    // naming the earlier target.
    ms_apkCurrentRenderTargets[uiIndex] = m_spSurface;
    return true;
}

bool NiDX92DBufferData::SetDepthTarget(IDirect3DDevice9* /*pkDevice*/) {
    return false;
}

// Frees the pixel format too, so a pointer obtained from GetPixelFormat must not be kept across a
// Shutdown or Recreate.
void NiDX92DBufferData::ReleaseReferences() {
    m_spSurface.Reset();
    m_spPixelFormat.reset();
}

bool NiDX92DBufferData::HasDepth() const {
    return m_spSurface && m_spPixelFormat && m_spPixelFormat->GetBits(COMP_DEPTH) > 0;
}

bool NiDX92DBufferData::HasStencil() const {
    return m_spSurface && m_spPixelFormat && m_spPixelFormat->GetBits(COMP_STENCIL) > 0;
}

void NiDX92DBufferData::ClearRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex) {
    // Direct3D 9 does not accept a null surface for render target 0, hence the exclusion. An index
    // with an empty entry needs no device call.
    if (uiIndex == 0 || uiIndex >= MAX_RENDER_TARGETS || !ms_apkCurrentRenderTargets[uiIndex]) {
        return;
    }
    // Without a device the entry is still forgotten, which makes the next SetRenderTarget on this
    // index issue a real call.
    if (pkDevice) {
        pkDevice->SetRenderTarget(uiIndex, nullptr);
    }
    ms_apkCurrentRenderTargets[uiIndex] = nullptr;
}

bool NiDX92DBufferData::ClearDepthStencil(IDirect3DDevice9* pkDevice) {
    if (!ms_pkCurrentDepthStencil) {
        return true;
    }
    // Returns before the cache is touched, so the entry goes on naming the surface that is still
    // bound.
    if (!pkDevice || FAILED(pkDevice->SetDepthStencilSurface(nullptr))) {
        return false;
    }
    ms_pkCurrentDepthStencil = nullptr;
    return true;
}

void NiDX92DBufferData::ShutdownAll() {
    // Direct3D 9 will not reset a device while default-pool surfaces such as these exist, so this
    // belongs before the reset and RecreateAll after it. The lock is held for the whole walk so
    // that no data joins or leaves the list while kPos points into it.
    ms_kAdditionalDepthStencilLock.Lock();
    NiPointerList<NiDX9AdditionalDepthStencilBufferData*>::Position kPos =
        ms_kAdditionalDepthStencils.GetHeadPos();
    while (kPos) {
        ms_kAdditionalDepthStencils.GetNext(kPos)->Shutdown();
    }
    ms_kAdditionalDepthStencilLock.Unlock();
}

void NiDX92DBufferData::RecreateAll(IDirect3DDevice9* pkDevice) {
    ms_kAdditionalDepthStencilLock.Lock();
    NiPointerList<NiDX9AdditionalDepthStencilBufferData*>::Position kPos =
        ms_kAdditionalDepthStencils.GetHeadPos();
    while (kPos) {
        // Results are not collected: one failure does not stop the walk. Data that failed keeps
        // its owner and format, so a later RecreateAll tries it again.
        ms_kAdditionalDepthStencils.GetNext(kPos)->Recreate(pkDevice);
    }
    ms_kAdditionalDepthStencilLock.Unlock();
}

void NiDX92DBufferData::SetRendererLink(const NiDX92DBufferRendererLink* pkLink) {
    ms_pkRendererLink = pkLink;
}

const NiDX92DBufferRendererLink* NiDX92DBufferData::GetRendererLink() {
    return ms_pkRendererLink;
}

std::uint32_t NiDX92DBufferData::GetMaxRenderTargets() {
    return ms_uiMaxRenderTargets;
}

bool NiDX92DBufferData::GetIndependentBitDepths() {
    return ms_bIndependentBitDepths;
}

IDirect3DSurface9* NiDX92DBufferData::GetCurrentRenderTarget(std::uint32_t uiIndex) {
    return uiIndex < MAX_RENDER_TARGETS ? ms_apkCurrentRenderTargets[uiIndex] : nullptr;
}

IDirect3DSurface9* NiDX92DBufferData::GetCurrentDepthStencil() {
    return ms_pkCurrentDepthStencil;
}

bool NiDX92DBufferData::ReadSurfaceDesc(D3DSURFACE_DESC& kDesc) {
    if (!m_spSurface || FAILED(m_spSurface->GetDesc(&kDesc))) {
        return false;
    }
    // Replaces, and thereby frees, any earlier format. kDesc is already filled at this point, even
    // when the format turns out null and the result is false.
    m_spPixelFormat = NewPixelFormatFromD3DFormat(kDesc.Format);
    return m_spPixelFormat != nullptr;
}

bool NiDX92DBufferData::BindDepthTarget(IDirect3DDevice9* pkDevice) {
    if (!m_spSurface || !pkDevice) {
        return false;
    }
    // Compares addresses only. This is why the cached pointer has to be forgotten after a reset,
    // when a new surface could be given an old address.
    if (ms_pkCurrentDepthStencil == m_spSurface) {
        return true;
    }
    if (FAILED(pkDevice->SetDepthStencilSurface(m_spSurface))) {
        return false;
    }
    ms_pkCurrentDepthStencil = m_spSurface;
    return true;
}

// ---------------------------------------------------------------------------------------------
// NiDX9TextureBufferData

NiDX9TextureBufferData::NiDX9TextureBufferData() = default;

NiDX9TextureBufferData::~NiDX9TextureBufferData() = default;

// The returned pointer carries no reference of its own: spData lets go at the end, and the data
// lives on through the reference of the buffer it was attached to. On a failing path spData held
// the sole reference, so the half-made data is destroyed.
NiDX9TextureBufferData* NiDX9TextureBufferData::Create(IDirect3DTexture9* pkTexture,
                                                       Ni2DBufferPtr& spBuffer) {
    if (!pkTexture) {
        return nullptr;
    }
    NiRefPtr<NiDX9TextureBufferData> spData = new NiDX9TextureBufferData;
    spData->m_spTexture = pkTexture;
    const HRESULT hr = pkTexture->GetSurfaceLevel(0, spData->m_spSurface.Out());
    if (FAILED(hr)) {
        spData->m_spSurface = nullptr;
        NiDX9DebugText("NiDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - %s",
                       GetD3DErrorName(hr));
        return nullptr;
    }
    return spData->Attach(spBuffer) ? static_cast<NiDX9TextureBufferData*>(spData) : nullptr;
}

NiDX9TextureBufferData* NiDX9TextureBufferData::Create(IDirect3DCubeTexture9* pkCubeTexture,
                                                       std::uint32_t uiFace,
                                                       Ni2DBufferPtr& spBuffer) {
    if (!pkCubeTexture) {
        return nullptr;
    }
    NiRefPtr<NiDX9TextureBufferData> spData = new NiDX9TextureBufferData;
    spData->m_spTexture = pkCubeTexture;
    // uiFace has to be a D3DCUBEMAP_FACES value, from 0 for positive X to 5 for negative Z. The 0
    // after it is the mip level.
    const HRESULT hr = pkCubeTexture->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(uiFace), 0,
                                                        spData->m_spSurface.Out());
    if (FAILED(hr)) {
        spData->m_spSurface = nullptr;
        NiDX9DebugText("NiDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - %s",
                       GetD3DErrorName(hr));
        return nullptr;
    }
    return spData->Attach(spBuffer) ? static_cast<NiDX9TextureBufferData*>(spData) : nullptr;
}

// The inherited Recreate returns false, so data of this kind does not come back after a Shutdown;
// the rendered texture needs a new Create.
void NiDX9TextureBufferData::ReleaseReferences() {
    NiDX92DBufferData::ReleaseReferences();
    m_spTexture.Reset();
}

bool NiDX9TextureBufferData::Attach(Ni2DBufferPtr& spBuffer) {
    D3DSURFACE_DESC kDesc;
    if (!ReadSurfaceDesc(kDesc) || !AttachData(spBuffer, this, kDesc)) {
        return false;
    }
    // Set last, because AttachData may only just have created the buffer that spBuffer names.
    m_pkBuffer = spBuffer;
    return true;
}

// ---------------------------------------------------------------------------------------------
// NiDX9DepthStencilBufferData and NiDX9ImplicitDepthStencilBufferData

NiDX9DepthStencilBufferData::NiDX9DepthStencilBufferData() = default;

NiDX9DepthStencilBufferData::~NiDX9DepthStencilBufferData() = default;

NiDX9ImplicitDepthStencilBufferData::NiDX9ImplicitDepthStencilBufferData() = default;

NiDX9ImplicitDepthStencilBufferData::~NiDX9ImplicitDepthStencilBufferData() = default;

NiDX9ImplicitDepthStencilBufferData*
NiDX9ImplicitDepthStencilBufferData::Create(IDirect3DDevice9* pkDevice,
                                            NiDepthStencilBufferPtr& spBuffer) {
    if (!pkDevice) {
        return nullptr;
    }
    NiRefPtr<NiDX9ImplicitDepthStencilBufferData> spData = new NiDX9ImplicitDepthStencilBufferData;
    // Adds a reference that m_spSurface takes over. A device that has no depth/stencil surface
    // bound answers with a failure, and Create then gives null.
    if (FAILED(pkDevice->GetDepthStencilSurface(spData->m_spSurface.Out()))) {
        spData->m_spSurface = nullptr;
        return nullptr;
    }
    D3DSURFACE_DESC kDesc;
    if (!spData->ReadSurfaceDesc(kDesc) || !AttachData(spBuffer, spData, kDesc)) {
        return nullptr;
    }
    spData->m_pkBuffer = spBuffer;
    // The device binds its own depth/stencil surface already.
    ms_pkCurrentDepthStencil = spData->m_spSurface;
    return spData;
}

// Expects the device to have its automatic surface bound, as it does right after a reset. It
// leaves the bound-surface cache alone, so the next SetDepthTarget makes a real call if the cache
// was emptied.
bool NiDX9ImplicitDepthStencilBufferData::Recreate(IDirect3DDevice9* pkDevice) {
    // Skipped when Shutdown already ran before the reset.
    if (m_spSurface) {
        Shutdown();
    }
    if (!pkDevice) {
        return false;
    }
    if (FAILED(pkDevice->GetDepthStencilSurface(m_spSurface.Out()))) {
        m_spSurface = nullptr;
        return false;
    }
    D3DSURFACE_DESC kDesc;
    if (!ReadSurfaceDesc(kDesc)) {
        ReleaseReferences();
        return false;
    }
    // The reset may have changed the size: going from 800x600 to 1024x768, the owner reports
    // 1024x768 from here on.
    if (m_pkBuffer) {
        m_pkBuffer->SetSize(kDesc.Width, kDesc.Height);
    }
    return true;
}

bool NiDX9ImplicitDepthStencilBufferData::SetDepthTarget(IDirect3DDevice9* pkDevice) {
    return BindDepthTarget(pkDevice);
}

// ---------------------------------------------------------------------------------------------
// NiDX9AdditionalDepthStencilBufferData

NiDX9AdditionalDepthStencilBufferData::NiDX9AdditionalDepthStencilBufferData()
    : m_eD3DFormat(D3DFMT_UNKNOWN) {
    // Until Create stores a format and an owner, a listed object is harmless to RecreateAll: its
    // Recreate stops at the D3DFMT_UNKNOWN test.
    ms_kAdditionalDepthStencilLock.Lock();
    ms_kAdditionalDepthStencils.AddHead(this);
    ms_kAdditionalDepthStencilLock.Unlock();
}

NiDX9AdditionalDepthStencilBufferData::~NiDX9AdditionalDepthStencilBufferData() {
    // Without this removal the list would keep a dangling pointer, and the next ShutdownAll or
    // RecreateAll would call through it.
    ms_kAdditionalDepthStencilLock.Lock();
    ms_kAdditionalDepthStencils.Remove(this);
    ms_kAdditionalDepthStencilLock.Unlock();
}

NiDX9AdditionalDepthStencilBufferData* NiDX9AdditionalDepthStencilBufferData::Create(
    IDirect3DDevice9* pkDevice, NiDepthStencilBufferPtr& spBuffer, const NiPixelFormat* pkFormat) {
    // Unlike the other kinds, this one needs an existing buffer, since the buffer supplies the
    // surface's size.
    if (!pkDevice || !spBuffer || !pkFormat) {
        return nullptr;
    }
    const D3DFORMAT eFormat = DetermineD3DFormat(*pkFormat);
    // Without the renderer there is no adapter to check the format against.
    if (eFormat == D3DFMT_UNKNOWN || !ms_pkRendererLink) {
        return nullptr;
    }
    HRESULT hr =
        ms_pkRendererLink->CheckDeviceFormat(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, eFormat);
    if (FAILED(hr)) {
        NiDX9DebugText("NiDX9AdditionalDepthStencilBufferData::Create> FAILED %s",
                       GetD3DErrorName(hr));
        return nullptr;
    }
    // Construction already puts the data in the list; each failing return below destroys it, which
    // takes it out again.
    NiRefPtr<NiDX9AdditionalDepthStencilBufferData> spData =
        new NiDX9AdditionalDepthStencilBufferData;
    // The TRUE argument allows the contents to be discarded once another depth/stencil surface is
    // bound, so depth values must not be expected to survive a rebind.
    hr = pkDevice->CreateDepthStencilSurface(spBuffer->GetWidth(), spBuffer->GetHeight(), eFormat,
                                             D3DMULTISAMPLE_NONE, 0, TRUE,
                                             spData->m_spSurface.Out(), nullptr);
    if (FAILED(hr)) {
        spData->m_spSurface = nullptr;
        NiDX9DebugText("NiDX9AdditionalDepthStencilBufferData::Create> FAILED %s",
                       GetD3DErrorName(hr));
        return nullptr;
    }
    D3DSURFACE_DESC kDesc;
    if (!spData->ReadSurfaceDesc(kDesc)) {
        return nullptr;
    }
    // Kept so that Recreate can make the same kind of surface without the caller's NiPixelFormat.
    spData->m_eD3DFormat = eFormat;
    spBuffer->SetRendererData(spData);
    spData->m_pkBuffer = spBuffer;
    return spData;
}

bool NiDX9AdditionalDepthStencilBufferData::Recreate(IDirect3DDevice9* pkDevice) {
    if (m_spSurface) {
        Shutdown();
    }
    // These tests are also CreateSurface's preconditions, as it uses the device, the owner and the
    // link unchecked. The old surface is gone by now, even when this returns false.
    if (m_eD3DFormat == D3DFMT_UNKNOWN || !pkDevice || !m_pkBuffer || !ms_pkRendererLink) {
        return false;
    }
    const HRESULT hr = CreateSurface(pkDevice);
    if (FAILED(hr)) {
        NiDX9DebugText("NiDX9AdditionalDepthStencilBufferData::Recreate> FAILED %s",
                       GetD3DErrorName(hr));
        return false;
    }
    D3DSURFACE_DESC kDesc;
    if (!ReadSurfaceDesc(kDesc)) {
        ReleaseReferences();
        return false;
    }
    return true;
}

bool NiDX9AdditionalDepthStencilBufferData::SetDepthTarget(IDirect3DDevice9* pkDevice) {
    return BindDepthTarget(pkDevice);
}

HRESULT NiDX9AdditionalDepthStencilBufferData::CreateSurface(IDirect3DDevice9* pkDevice) {
    // Asked again on each recreation because the answer depends on the adapter format, which a
    // reset can change.
    HRESULT hr =
        ms_pkRendererLink->CheckDeviceFormat(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, m_eD3DFormat);
    if (FAILED(hr)) {
        return hr;
    }
    hr = pkDevice->CreateDepthStencilSurface(m_pkBuffer->GetWidth(), m_pkBuffer->GetHeight(),
                                             m_eD3DFormat, D3DMULTISAMPLE_NONE, 0, TRUE,
                                             m_spSurface.Out(), nullptr);
    if (FAILED(hr)) {
        m_spSurface = nullptr;
    }
    return hr;
}

// ---------------------------------------------------------------------------------------------
// NiDX9OnscreenBufferData and NiDX9ImplicitBufferData

NiDX9OnscreenBufferData::NiDX9OnscreenBufferData() : m_kD3DPresentParams{} {}

NiDX9OnscreenBufferData::~NiDX9OnscreenBufferData() = default;

NiDX9ImplicitBufferData::NiDX9ImplicitBufferData() = default;

NiDX9ImplicitBufferData::~NiDX9ImplicitBufferData() = default;

NiDX9ImplicitBufferData*
NiDX9ImplicitBufferData::Create(IDirect3DDevice9* pkDevice,
                                const D3DPRESENT_PARAMETERS& kPresentParams,
                                Ni2DBufferPtr& spBuffer) {
    if (!pkDevice) {
        return nullptr;
    }
    NiRefPtr<NiDX9ImplicitBufferData> spData = new NiDX9ImplicitBufferData;
    // Assigned whole: the record holds a window handle, so it is wider on 64 bits.
    spData->m_kD3DPresentParams = kPresentParams;
    spData->m_spD3DDevice = pkDevice;
    // Gives whatever is bound at index 0, so Create has to run while that is still the back
    // buffer. The cache is not filled here; the first SetRenderTarget for index 0 makes a real
    // call.
    if (FAILED(pkDevice->GetRenderTarget(0, spData->m_spSurface.Out()))) {
        spData->m_spSurface = nullptr;
        return nullptr;
    }
    D3DSURFACE_DESC kDesc;
    if (!spData->ReadSurfaceDesc(kDesc)) {
        return nullptr;
    }
    NiDX9DebugText("NiDX9Renderer::Create> Using %s backbuffer format\n",
                   NiDX9FormatName(kDesc.Format));
    // Recorded once: a later back buffer keeps the first non-zero limit, even if another link has
    // been installed. With no link the values stay unset and a later Create tries again.
    if (ms_uiMaxRenderTargets == 0 && ms_pkRendererLink) {
        ms_uiMaxRenderTargets = ms_pkRendererLink->GetMaxBuffersPerRenderTargetGroup();
        ms_bIndependentBitDepths = ms_pkRendererLink->GetIndependentBufferBitDepths();
    }
    if (!AttachData(spBuffer, spData, kDesc)) {
        return nullptr;
    }
    spData->m_pkBuffer = spBuffer;
    return spData;
}

bool NiDX9ImplicitBufferData::CanDisplayFrame() const {
    return true;
}

bool NiDX9ImplicitBufferData::DisplayFrame() {
    // The four nulls mean the whole source, the whole destination, the window from the
    // presentation parameters and no dirty region. A lost device makes Present fail, which comes
    // back as false.
    return m_spD3DDevice && SUCCEEDED(m_spD3DDevice->Present(nullptr, nullptr, nullptr, nullptr));
}

bool NiDX9ImplicitBufferData::Recreate(IDirect3DDevice9* pkDevice) {
    if (m_spSurface) {
        // Also releases the kept device, which is why m_spD3DDevice is assigned again below.
        Shutdown();
    }
    // The reset unbound every surface the cache names.
    ms_apkCurrentRenderTargets[0] = nullptr;
    // The depth/stencil kinds do not clear this in their own Recreate, so this has to run before a
    // depth target is bound on the reset device. Otherwise a new surface at the old address would
    // look bound already and its call would be skipped.
    ms_pkCurrentDepthStencil = nullptr;
    m_spD3DDevice = pkDevice;
    if (!pkDevice) {
        return false;
    }
    if (FAILED(pkDevice->GetRenderTarget(0, m_spSurface.Out()))) {
        m_spSurface = nullptr;
        return false;
    }
    D3DSURFACE_DESC kDesc;
    if (!ReadSurfaceDesc(kDesc)) {
        // The base version is named on purpose: it drops the surface and format but keeps the
        // device just stored, which this class's override would release.
        NiDX92DBufferData::ReleaseReferences();
        return false;
    }
    if (m_pkBuffer) {
        m_pkBuffer->SetSize(kDesc.Width, kDesc.Height);
    }
    NiDX9DebugText("NiDX9Renderer::Recreate> Using %s backbuffer format\n",
                   NiDX9FormatName(kDesc.Format));
    return true;
}

// From here until a Recreate stores a device again, DisplayFrame returns false.
void NiDX9ImplicitBufferData::ReleaseReferences() {
    NiDX92DBufferData::ReleaseReferences();
    m_spD3DDevice.Reset();
}

// ---------------------------------------------------------------------------------------------
// The swap-chain kinds

NiDX9SwapChainBufferData::NiDX9SwapChainBufferData() = default;

// This kind inherits the base's CanDisplayFrame, DisplayFrame and Recreate, which all return
// false; only NiDX9ImplicitBufferData overrides them among the on-screen kinds.
NiDX9SwapChainBufferData::~NiDX9SwapChainBufferData() = default;

NiDX9SwapChainDepthStencilBufferData::NiDX9SwapChainDepthStencilBufferData() = default;

// SetDepthTarget is inherited from the base and returns false, because only the implicit and
// additional kinds forward it to BindDepthTarget.
NiDX9SwapChainDepthStencilBufferData::~NiDX9SwapChainDepthStencilBufferData() = default;
