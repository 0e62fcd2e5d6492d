#pragma once

// What the tests of the renderer's copies, screen shots and target checks share: a fixture
// that makes a windowed 800 x 600 renderer on a chosen machine, colour buffers backed by
// render-target textures or by any surface, fills and pixel reads through the device, and
// a switch for the renderer's device-lost flag.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"

namespace ni_dx9_test {

// TargetWindow
//   The window handle the renderers draw into.
inline HWND TargetWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// Writes the renderer's device-lost flag and render-target limit, which otherwise only a lost
// device or other device caps change.
struct RendererFlags : NiDX9Renderer {
    static void SetDeviceLost(NiDX9Renderer& kRenderer, bool bLost) {
        kRenderer.*(&RendererFlags::m_bDeviceLost) = bLost;
    }
    static void SetMaxRenderTargets(NiDX9Renderer& kRenderer, std::uint32_t uiCount) {
        kRenderer.*(&RendererFlags::m_uiMaxNumRenderTargets) = uiCount;
    }
};

// Buffer data of the kind TBase around any surface (a multisampled render target, a depth
// surface ...), which the texture-backed data cannot give.
template <class TBase>
class SurfaceData : public TBase {
public:
    // Make
    //   Data holding pkSurface (a reference added) and its pixel format, without an owner;
    //   null when the surface has no description.
    static NiRefPtr<SurfaceData> Make(IDirect3DSurface9* pkSurface) {
        NiRefPtr<SurfaceData> spData = new SurfaceData;
        spData->m_spSurface = pkSurface;
        D3DSURFACE_DESC kDesc{};
        return spData->ReadSurfaceDesc(kDesc) ? spData : nullptr;
    }

    // SetOwner
    //   The buffer the data belongs to (the buffer holds the data).
    void SetOwner(Ni2DBuffer* pkBuffer) { this->m_pkBuffer = pkBuffer; }
};

class RendererTargetTest : public EnumerationTest {
protected:
    void TearDown() override {
        d3d9::Calls().StopAllFailures();
        m_spRenderer = nullptr;
        EnumerationTest::TearDown();
    }

    // MakeRenderer
    //   A windowed 800 x 600 renderer on the machine described so (lockable back buffer for
    //   multisample argument 1; a 16-bit back buffer with the creation flag USE_16BITBUFFERS);
    //   the test stops when none is made.
    void MakeRenderer(d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription(),
                      std::uint32_t uiMultiSample = 0, std::uint32_t uiFlags = 0) {
        d3d9::SetSystemDescription(std::move(kSystem));
        m_spRenderer =
            NiDX9Renderer::Create(800, 600, uiFlags, TargetWindow(), TargetWindow(), 0,
                                  NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, uiMultiSample, 1, 0);
        ASSERT_TRUE(m_spRenderer);
        m_pkDevice = m_spRenderer->GetD3DDevice();
    }

    // MakeTarget
    //   A colour buffer of that size and format on a render-target texture; null on failure.
    Ni2DBufferPtr MakeTarget(UINT uiWidth, UINT uiHeight, D3DFORMAT eFormat) {
        IDirect3DTexture9* pkTexture = nullptr;
        if (FAILED(m_pkDevice->CreateTexture(uiWidth, uiHeight, 1, D3DUSAGE_RENDERTARGET, eFormat,
                                             D3DPOOL_DEFAULT, &pkTexture, nullptr))) {
            return nullptr;
        }
        Ni2DBufferPtr spBuffer;
        NiDX9TextureBufferData* pkData = NiDX9TextureBufferData::Create(pkTexture, spBuffer);
        pkTexture->Release();
        return pkData ? spBuffer : nullptr;
    }

    // MakeSurfaceTarget
    //   A colour buffer on a new render-target surface with that multisampling; null on
    //   failure.
    Ni2DBufferPtr MakeSurfaceTarget(UINT uiWidth, UINT uiHeight, D3DFORMAT eFormat,
                                    D3DMULTISAMPLE_TYPE eType, DWORD uiQuality) {
        IDirect3DSurface9* pkSurface = nullptr;
        if (FAILED(m_pkDevice->CreateRenderTarget(uiWidth, uiHeight, eFormat, eType, uiQuality,
                                                  FALSE, &pkSurface, nullptr))) {
            return nullptr;
        }
        NiRefPtr<SurfaceData<NiDX92DBufferData>> spData =
            SurfaceData<NiDX92DBufferData>::Make(pkSurface);
        pkSurface->Release();
        if (!spData) {
            return nullptr;
        }
        Ni2DBufferPtr spBuffer = Ni2DBuffer::Create(uiWidth, uiHeight);
        spBuffer->SetRendererData(spData);
        spData->SetOwner(spBuffer);
        return spBuffer;
    }

    // MakeDepth
    //   A depth/stencil buffer on a new depth surface with that multisampling; null on
    //   failure.
    NiDepthStencilBufferPtr MakeDepth(UINT uiWidth, UINT uiHeight, D3DFORMAT eFormat,
                                      D3DMULTISAMPLE_TYPE eType, DWORD uiQuality) {
        IDirect3DSurface9* pkSurface = nullptr;
        if (FAILED(m_pkDevice->CreateDepthStencilSurface(uiWidth, uiHeight, eFormat, eType,
                                                         uiQuality, FALSE, &pkSurface, nullptr))) {
            return nullptr;
        }
        NiRefPtr<SurfaceData<NiDX9DepthStencilBufferData>> spData =
            SurfaceData<NiDX9DepthStencilBufferData>::Make(pkSurface);
        pkSurface->Release();
        if (!spData) {
            return nullptr;
        }
        NiDepthStencilBufferPtr spBuffer = NiDepthStencilBuffer::Create(uiWidth, uiHeight, spData);
        spData->SetOwner(spBuffer);
        return spBuffer;
    }

    // SurfaceOf
    //   The surface behind a buffer's Direct3D 9 data; null without one.
    static IDirect3DSurface9* SurfaceOf(const Ni2DBuffer* pkBuffer) {
        const auto* pkData = dynamic_cast<const NiDX92DBufferData*>(pkBuffer->GetRendererData());
        return pkData ? pkData->GetSurface() : nullptr;
    }

    // Fill
    //   Colours a rectangle (left, top, right, bottom) of the buffer, or all of it.
    void Fill(const Ni2DBuffer* pkBuffer, D3DCOLOR uiColor, const RECT* pkRect = nullptr) {
        ASSERT_EQ(m_pkDevice->ColorFill(SurfaceOf(pkBuffer), pkRect, uiColor), D3D_OK);
    }

    // ReadPixels
    //   The buffer's pixels row by row as 32-bit words (16-bit formats widened), read through
    //   a system-memory copy; empty when the copy fails.
    std::vector<std::uint32_t> ReadPixels(const Ni2DBuffer* pkBuffer) {
        IDirect3DSurface9* pkSurface = SurfaceOf(pkBuffer);
        D3DSURFACE_DESC kDesc{};
        IDirect3DSurface9* pkCopy = nullptr;
        if (!pkSurface || FAILED(pkSurface->GetDesc(&kDesc)) ||
            FAILED(m_pkDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format,
                                                           D3DPOOL_SYSTEMMEM, &pkCopy, nullptr))) {
            return {};
        }
        std::vector<std::uint32_t> kPixels;
        D3DLOCKED_RECT kLocked{};
        if (SUCCEEDED(m_pkDevice->GetRenderTargetData(pkSurface, pkCopy)) &&
            SUCCEEDED(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
            const std::uint32_t uiBytes = NiDX9Renderer::GetFormatSize(kDesc.Format) / 8u;
            for (UINT y = 0; y < kDesc.Height; ++y) {
                const auto* pucRow = static_cast<const std::uint8_t*>(kLocked.pBits) +
                                     static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
                for (UINT x = 0; x < kDesc.Width; ++x) {
                    std::uint32_t uiPixel = 0;
                    std::memcpy(&uiPixel, pucRow + x * uiBytes, uiBytes);
                    kPixels.push_back(uiPixel);
                }
            }
            pkCopy->UnlockRect();
        }
        pkCopy->Release();
        return kPixels;
    }

    NiDX9RendererPtr m_spRenderer;
    IDirect3DDevice9* m_pkDevice = nullptr;
};

} // namespace ni_dx9_test
