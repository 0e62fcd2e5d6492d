#pragma once

// The Direct3D 9 renderer's data behind the engine's 2D buffers: the back buffer, the device's
// automatic depth/stencil surface, the depth/stencil surfaces made for render-target groups and
// the rendered level of a texture or cube face. Each holds its surface and the surface's pixel
// format, binds the surface as a render target or as the depth/stencil surface (a process-wide
// cache of what is bound skips repeated calls), lets go of the surface when the device is lost
// and takes a new one after the reset. Everything runs on the frame thread; only the list of
// additional depth/stencil data is locked.

#include <cstdint>
#include <memory>

#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiDepthStencilBuffer.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Device9.h"

class NiDX9AdditionalDepthStencilBufferData;

// What the buffer data takes from the renderer that made the device: its render-target limit,
// its independent-bit-depths flag and its format check. The renderer implements this and
// installs itself with NiDX92DBufferData::SetRendererLink once its device exists (and removes
// itself before it goes); until one is installed the limit stays unrecorded and additional
// depth/stencil surfaces cannot be made.
class NiDX92DBufferRendererLink {
public:
    // GetMaxBuffersPerRenderTargetGroup
    //   The most colour buffers one render-target group binds at once.
    virtual std::uint32_t GetMaxBuffersPerRenderTargetGroup() const = 0;

    // GetIndependentBufferBitDepths
    //   Whether the buffers of one group may have different bit depths.
    virtual bool GetIndependentBufferBitDepths() const = 0;

    // CheckDeviceFormat
    //   IDirect3D9::CheckDeviceFormat's answer for the renderer's adapter, device type and
    //   adapter format with that usage, resource type and format.
    virtual HRESULT CheckDeviceFormat(DWORD uiUsage, D3DRESOURCETYPE eType,
                                      D3DFORMAT eFormat) const = 0;

protected:
    NiDX92DBufferRendererLink() = default;
    NiDX92DBufferRendererLink(const NiDX92DBufferRendererLink&) = default;
    NiDX92DBufferRendererLink& operator=(const NiDX92DBufferRendererLink&) = default;
    ~NiDX92DBufferRendererLink() = default;
};

// The base of the family: the owner buffer, the surface and its pixel format.
class NiDX92DBufferData : public Ni2DBuffer::RendererData {
    NiDeclareRootTypeRecord(NiDX92DBufferData);

public:
    // The render-target indices the bound-surface cache covers.
    static constexpr std::uint32_t MAX_RENDER_TARGETS = 4;

    // ~NiDX92DBufferData
    //   Releases the surface and frees the pixel format.
    ~NiDX92DBufferData() override;

    // GetWidth / GetHeight
    //   The owner's size; 0 without an owner.
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    // GetPixelFormat
    //   The surface's pixel format; null while there is no surface.
    const NiPixelFormat* GetPixelFormat() const override;

    // CanDisplayFrame
    //   Whether DisplayFrame presents anything: false.
    virtual bool CanDisplayFrame() const;

    // DisplayFrame
    //   Presents the surface: false, nothing here can.
    virtual bool DisplayFrame();

    // Shutdown
    //   Lets go of the surface (and what the kind adds) for a lost device; true.
    virtual bool Shutdown();

    // Recreate
    //   Takes a new surface from the reset device: false, nothing here can.
    virtual bool Recreate(IDirect3DDevice9* pkDevice);

    // SetRenderTarget
    //   Binds the surface as render target uiIndex. False without a surface or device, for an
    //   index at or above the renderer's limit (or the cache) and when the device refuses (the
    //   cache keeps what it had); true without a call when the surface is bound there already.
    virtual bool SetRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex);

    // SetDepthTarget
    //   Binds the surface as the depth/stencil surface: false, only depth/stencil data can.
    virtual bool SetDepthTarget(IDirect3DDevice9* pkDevice);

    // ReleaseReferences
    //   Releases the surface and frees the pixel format (both null afterwards).
    virtual void ReleaseReferences();

    // HasDepth / HasStencil
    //   True when there is a surface and a pixel format whose depth (stencil) component has
    //   bits; the renderer's clear asks before clearing either.
    bool HasDepth() const;
    bool HasStencil() const;

    // FromBuffer
    //   The buffer's renderer data when it is this renderer's buffer data; null for a null
    //   buffer, a buffer without data and data of another renderer.
    static NiDX92DBufferData* FromBuffer(const Ni2DBuffer* pkBuffer) {
        return pkBuffer ? dynamic_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
    }

    // GetSurface / GetBuffer
    //   The surface (no reference added; null while lost) and the owner buffer.
    IDirect3DSurface9* GetSurface() const { return m_spSurface; }
    Ni2DBuffer* GetBuffer() const { return m_pkBuffer; }

    // ClearRenderTarget
    //   For an index from 1 to 3 whose cache entry is set: binds no surface there and clears
    //   the entry. Index 0 is never emptied.
    static void ClearRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex);

    // ClearDepthStencil
    //   When a depth/stencil surface is cached, binds none: false (the cache kept) when the
    //   device refuses, else the cache cleared and true. True when nothing was cached.
    static bool ClearDepthStencil(IDirect3DDevice9* pkDevice);

    // ShutdownAll / RecreateAll
    //   Shutdown, or Recreate on that device, for every live additional depth/stencil data,
    //   under the list's lock.
    static void ShutdownAll();
    static void RecreateAll(IDirect3DDevice9* pkDevice);

    // SetRendererLink / GetRendererLink
    //   The renderer the data asks for its limit and its format check; null when none is.
    static void SetRendererLink(const NiDX92DBufferRendererLink* pkLink);
    static const NiDX92DBufferRendererLink* GetRendererLink();

    // GetMaxRenderTargets / GetIndependentBitDepths
    //   The renderer's limit and flag as the first back-buffer data recorded them (0 and false
    //   before).
    static std::uint32_t GetMaxRenderTargets();
    static bool GetIndependentBitDepths();

    // GetCurrentRenderTarget / GetCurrentDepthStencil
    //   The cached bound surfaces (null for none and for an index past the cache); they are
    //   compared, never used.
    static IDirect3DSurface9* GetCurrentRenderTarget(std::uint32_t uiIndex);
    static IDirect3DSurface9* GetCurrentDepthStencil();

protected:
    // NiDX92DBufferData
    //   No owner, surface or pixel format.
    NiDX92DBufferData();

    // ReadSurfaceDesc
    //   The surface's description, and a new pixel format made from its format; false (no
    //   format made) when the surface has none to give or the format cannot be allocated.
    bool ReadSurfaceDesc(D3DSURFACE_DESC& kDesc);

    // BindDepthTarget
    //   The depth/stencil classes' SetDepthTarget: false without a surface or device or when
    //   the device refuses; true without a call when the surface is the cached one.
    bool BindDepthTarget(IDirect3DDevice9* pkDevice);

    // The buffer that holds this data (a back pointer: the buffer holds the reference).
    Ni2DBuffer* m_pkBuffer;
    d3d9::ComRef<IDirect3DSurface9> m_spSurface;
    std::unique_ptr<NiPixelFormat> m_spPixelFormat;

    static IDirect3DSurface9* ms_apkCurrentRenderTargets[MAX_RENDER_TARGETS];
    static IDirect3DSurface9* ms_pkCurrentDepthStencil;
    static std::uint32_t ms_uiMaxRenderTargets;
    static bool ms_bIndependentBitDepths;
    static const NiDX92DBufferRendererLink* ms_pkRendererLink;
    static NiPointerList<NiDX9AdditionalDepthStencilBufferData*> ms_kAdditionalDepthStencils;
    static NiCriticalSection ms_kAdditionalDepthStencilLock;
};

// The rendered level 0 of a texture, or level 0 of one face of a cube texture.
class NiDX9TextureBufferData : public NiDX92DBufferData {
    NiDeclareTypeRecord(NiDX9TextureBufferData, NiDX92DBufferData);

public:
    // ~NiDX9TextureBufferData
    //   Releases the texture as well.
    ~NiDX9TextureBufferData() override;

    // Create
    //   Data for the texture's level 0 (the texture gets a reference), attached to spBuffer or,
    //   when that is null, to a new buffer of the level's size stored there; null for a null
    //   texture or when the level or its description cannot be had.
    static NiDX9TextureBufferData* Create(IDirect3DTexture9* pkTexture, Ni2DBufferPtr& spBuffer);

    // Create
    //   The same for level 0 of face uiFace of a cube texture.
    static NiDX9TextureBufferData* Create(IDirect3DCubeTexture9* pkCubeTexture,
                                          std::uint32_t uiFace, Ni2DBufferPtr& spBuffer);

    // ReleaseReferences
    //   The base's, and the texture released.
    void ReleaseReferences() override;

    // GetTexture
    //   The texture or cube texture (no reference added); null after Shutdown.
    IDirect3DBaseTexture9* GetTexture() const { return m_spTexture; }

protected:
    NiDX9TextureBufferData();

    // Attach
    //   Describes the surface taken and attaches the data to the buffer; false when either
    //   fails.
    bool Attach(Ni2DBufferPtr& spBuffer);

    d3d9::ComRef<IDirect3DBaseTexture9> m_spTexture;
};

// The depth/stencil kinds: they alone bind their surface as the depth/stencil surface.
class NiDX9DepthStencilBufferData : public NiDX92DBufferData {
    NiDeclareTypeRecord(NiDX9DepthStencilBufferData, NiDX92DBufferData);

public:
    ~NiDX9DepthStencilBufferData() override;

protected:
    NiDX9DepthStencilBufferData();
};

// The device's automatic depth/stencil surface.
class NiDX9ImplicitDepthStencilBufferData : public NiDX9DepthStencilBufferData {
    NiDeclareTypeRecord(NiDX9ImplicitDepthStencilBufferData, NiDX9DepthStencilBufferData);

public:
    ~NiDX9ImplicitDepthStencilBufferData() override;

    // Create
    //   Data for the device's current depth/stencil surface, which becomes the cached one,
    //   attached to spBuffer or, when that is null, to a new depth/stencil buffer of the
    //   surface's size stored there; null without a device or when the surface or its
    //   description cannot be had.
    static NiDX9ImplicitDepthStencilBufferData* Create(IDirect3DDevice9* pkDevice,
                                                       NiDepthStencilBufferPtr& spBuffer);

    // Recreate
    //   The reset device's depth/stencil surface and its pixel format, the owner resized to it;
    //   false when either cannot be had.
    bool Recreate(IDirect3DDevice9* pkDevice) override;

    // SetDepthTarget
    //   Binds the surface as the depth/stencil surface (see BindDepthTarget).
    bool SetDepthTarget(IDirect3DDevice9* pkDevice) override;

protected:
    NiDX9ImplicitDepthStencilBufferData();
};

// A depth/stencil surface the renderer makes for a render-target group's depth/stencil buffer.
// Each lives in a process-wide list so that a device reset can shut all of them down and make
// them again.
class NiDX9AdditionalDepthStencilBufferData : public NiDX9DepthStencilBufferData {
    NiDeclareTypeRecord(NiDX9AdditionalDepthStencilBufferData, NiDX9DepthStencilBufferData);

public:
    // ~NiDX9AdditionalDepthStencilBufferData
    //   Leaves the list.
    ~NiDX9AdditionalDepthStencilBufferData() override;

    // Create
    //   A surface of spBuffer's size in pkFormat's Direct3D format, without multisampling, that
    //   becomes spBuffer's data. Null for a null buffer or format, a format without a Direct3D
    //   format, one the renderer's check refuses (or no renderer to check with) and when the
    //   surface or its description cannot be had.
    static NiDX9AdditionalDepthStencilBufferData* Create(IDirect3DDevice9* pkDevice,
                                                         NiDepthStencilBufferPtr& spBuffer,
                                                         const NiPixelFormat* pkFormat);

    // Recreate
    //   A new surface of the owner's current size in the kept format; false without one, when
    //   the check or the creation fails, or without a description.
    bool Recreate(IDirect3DDevice9* pkDevice) override;

    // SetDepthTarget
    //   Binds the surface as the depth/stencil surface (see BindDepthTarget).
    bool SetDepthTarget(IDirect3DDevice9* pkDevice) override;

    // GetD3DFormat
    //   The Direct3D format the surface is made in.
    D3DFORMAT GetD3DFormat() const { return m_eD3DFormat; }

protected:
    // NiDX9AdditionalDepthStencilBufferData
    //   Joins the head of the list.
    NiDX9AdditionalDepthStencilBufferData();

    // CreateSurface
    //   The renderer's check and a discardable surface of the owner's size in the kept format;
    //   the failing call's result, or D3D_OK.
    HRESULT CreateSurface(IDirect3DDevice9* pkDevice);

    D3DFORMAT m_eD3DFormat;
};

// The kept presentation parameters of a device or swap chain.
class NiDX9OnscreenBufferData : public NiDX92DBufferData {
    NiDeclareTypeRecord(NiDX9OnscreenBufferData, NiDX92DBufferData);

public:
    ~NiDX9OnscreenBufferData() override;

    // GetPresentParams
    //   The presentation parameters as copied at creation; the renderer resets the device with
    //   them and writes new ones in place.
    D3DPRESENT_PARAMETERS& GetPresentParams() { return m_kD3DPresentParams; }
    const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_kD3DPresentParams; }

protected:
    NiDX9OnscreenBufferData();

    D3DPRESENT_PARAMETERS m_kD3DPresentParams;
};

// The device's back buffer (render target 0).
class NiDX9ImplicitBufferData : public NiDX9OnscreenBufferData {
    NiDeclareTypeRecord(NiDX9ImplicitBufferData, NiDX9OnscreenBufferData);

public:
    // ~NiDX9ImplicitBufferData
    //   Releases the device as well.
    ~NiDX9ImplicitBufferData() override;

    // Create
    //   Data for the device's render target 0 with a copy of the parameters (the device gets a
    //   reference), attached to spBuffer or, when that is null, to a new buffer of the
    //   surface's size stored there. The first one records the renderer's limit and flag.
    //   Null without a device or when the surface or its description cannot be had.
    static NiDX9ImplicitBufferData* Create(IDirect3DDevice9* pkDevice,
                                           const D3DPRESENT_PARAMETERS& kPresentParams,
                                           Ni2DBufferPtr& spBuffer);

    // CanDisplayFrame
    //   True: the back buffer is presented.
    bool CanDisplayFrame() const override;

    // DisplayFrame
    //   Presents the whole back buffer of the kept device; true when the device reports
    //   success, false without a device.
    bool DisplayFrame() override;

    // Recreate
    //   Forgets the cached render target 0 and depth/stencil surface, keeps the reset device
    //   and reads its render target 0 again, resizing the owner; false when the surface or its
    //   description cannot be had.
    bool Recreate(IDirect3DDevice9* pkDevice) override;

    // ReleaseReferences
    //   The base's, and the device released.
    void ReleaseReferences() override;

    // GetDevice
    //   The kept device (no reference added); null after Shutdown.
    IDirect3DDevice9* GetDevice() const { return m_spD3DDevice; }

protected:
    NiDX9ImplicitBufferData();

    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
};

// Registered names of the swap-chain kinds; no additional swap chains are made.
class NiDX9SwapChainBufferData : public NiDX9OnscreenBufferData {
    NiDeclareTypeRecord(NiDX9SwapChainBufferData, NiDX9OnscreenBufferData);

public:
    ~NiDX9SwapChainBufferData() override;

protected:
    NiDX9SwapChainBufferData();
};

class NiDX9SwapChainDepthStencilBufferData : public NiDX9DepthStencilBufferData {
    NiDeclareTypeRecord(NiDX9SwapChainDepthStencilBufferData, NiDX9DepthStencilBufferData);

public:
    ~NiDX9SwapChainDepthStencilBufferData() override;

protected:
    NiDX9SwapChainDepthStencilBufferData();
};
