#pragma once

// What the D3DX tests of images, textures and surfaces share: a fixture with a device of the
// Direct3D layer and the test image reader installed, and ways to read pixels back.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/D3DX9ImageDecoder.h"
#include "platform/d3dx9/tests/D3DX9TestImages.h"

namespace d3dx9test {

using d3d9test::Ref;

class D3DXTest : public d3d9test::LayerTest {
protected:
    // SetUp, TearDown
    //   A device of 64 x 64 with padded pitches (so that code ignoring the pitch fails) and
    //   the test reader installed; afterwards no reader is left installed.
    void SetUp() override {
        LayerTest::SetUp();
        d3d9::SetPitchPadding(12);
        ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(64, 64)), D3D_OK);
        d3dx9::InstallImageDecoder(&m_decoder);
    }

    void TearDown() override {
        d3dx9::UninstallImageDecoder(&m_decoder);
        EXPECT_EQ(d3dx9::InstalledImageDecoderCount(), 0u);
        LayerTest::TearDown();
    }

    // Remakes the Direct3D object and device under another system description.
    void UseSystem(const d3d9::SystemDescription& system) {
        m_device.Reset();
        m_d3d.Reset();
        d3d9::SetSystemDescription(system);
        m_d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_TRUE(m_d3d);
        ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(64, 64)), D3D_OK);
    }

    // The pixel at (x, y) of a lockable surface as 0xAARRGGBB.
    static DWORD PixelAt(IDirect3DSurface9* surface, UINT x, UINT y) {
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        d3d9::FormatLayout layout{};
        d3d9::GetFormatLayout(desc.Format, layout);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        if (locked.pBits == nullptr) {
            return 0;
        }
        const DWORD color =
            d3d9::ReadColor(desc.Format, static_cast<const std::uint8_t*>(locked.pBits) +
                                             std::size_t{y} * static_cast<UINT>(locked.Pitch) +
                                             std::size_t{x} * layout.BlockBytes);
        surface->UnlockRect();
        return color;
    }

    // The pixel at (x, y) of a level of a lockable texture.
    static DWORD PixelAt(IDirect3DTexture9* texture, UINT level, UINT x, UINT y) {
        Ref<IDirect3DSurface9> surface;
        EXPECT_EQ(texture->GetSurfaceLevel(level, surface.Out()), D3D_OK);
        return surface ? PixelAt(surface.Get(), x, y) : 0;
    }

    // The rows of a lockable surface packed without padding.
    static std::vector<std::uint8_t> Bytes(IDirect3DSurface9* surface) {
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const UINT rowBytes = d3d9::RowBytes(desc.Format, desc.Width);
        const UINT rows = d3d9::RowCount(desc.Format, desc.Height);
        std::vector<std::uint8_t> bytes(std::size_t{rowBytes} * rows);
        for (UINT row = 0; row < rows && locked.pBits != nullptr; ++row) {
            std::memcpy(bytes.data() + std::size_t{row} * rowBytes,
                        static_cast<const std::uint8_t*>(locked.pBits) +
                            std::size_t{row} * static_cast<UINT>(locked.Pitch),
                        rowBytes);
        }
        surface->UnlockRect();
        return bytes;
    }

    static std::vector<std::uint8_t> Bytes(IDirect3DTexture9* texture, UINT level) {
        Ref<IDirect3DSurface9> surface;
        EXPECT_EQ(texture->GetSurfaceLevel(level, surface.Out()), D3D_OK);
        return surface ? Bytes(surface.Get()) : std::vector<std::uint8_t>();
    }

    // A system-memory surface of one colour.
    Ref<IDirect3DSurface9> SolidSurface(UINT width, UINT height, D3DFORMAT format, DWORD color) {
        Ref<IDirect3DSurface9> surface;
        EXPECT_EQ(m_device->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM,
                                                        surface.Out(), nullptr),
                  D3D_OK);
        Fill(surface.Get(), [color](UINT, UINT) { return color; });
        return surface;
    }

    // Sets every pixel of a lockable surface of a colour format to color(x, y).
    template <class ColorOf>
    static void Fill(IDirect3DSurface9* surface, ColorOf color) {
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        d3d9::FormatLayout layout{};
        d3d9::GetFormatLayout(desc.Format, layout);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < desc.Height; ++y) {
            for (UINT x = 0; x < desc.Width; ++x) {
                d3d9::WriteColor(desc.Format,
                                 static_cast<std::uint8_t*>(locked.pBits) +
                                     std::size_t{y} * static_cast<UINT>(locked.Pitch) +
                                     std::size_t{x} * layout.BlockBytes,
                                 color(x, y));
            }
        }
        surface->UnlockRect();
    }

    TestDecoder m_decoder;
};

// ChannelsNear
//   True when each 8-bit channel of the two colours differs by at most tolerance.
inline bool ChannelsNear(DWORD a, DWORD b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>(a >> shift & 0xFF);
        const int cb = static_cast<int>(b >> shift & 0xFF);
        if (ca - cb > tolerance || cb - ca > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace d3dx9test
