// An effect drawn by the device headless and read back: two passes over one texture through
// two samplers whose sampler_state filters differ (point for the base, linear for the
// overlay), the second blended over the first, with parameters set between and inside the
// passes. Compared with a reviewed reference picture.

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/tests/D3DX9EffectSources.h"
#include "platform/d3dx9/tests/D3DX9EffectTestSupport.h"

namespace {

using d3d9test::RgbaImage;
using d3dx9test::Ref;

constexpr UINT kSize = 64;
constexpr D3DCOLOR kBackground = 0xFF203040;
constexpr D3DCOLOR kWarm = 0xFFE04020;
constexpr D3DCOLOR kCool = 0xFF2060D0;

struct ClipVertex {
    float X, Y, Z, W;
    float U, V;
};

constexpr D3DVERTEXELEMENT9 kClipElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

class EffectPictures : public d3dx9test::EffectTest {
protected:
    void SetUp() override {
        d3dx9test::EffectTest::SetUp();
        ASSERT_EQ(m_device->CreateRenderTarget(kSize, kSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE,
                                               0, FALSE, m_target.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->SetRenderTarget(0, m_target.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), D3D_OK);
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    void TearDown() override {
        m_target.Reset();
        d3dx9test::EffectTest::TearDown();
    }

    // DrawQuad
    //   A quad over all of clip space, texture 0..1 from its top left.
    void DrawQuad() {
        Ref<IDirect3DVertexDeclaration9> declaration;
        ASSERT_EQ(m_device->CreateVertexDeclaration(kClipElements, declaration.Out()), D3D_OK);
        ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
        const std::array<ClipVertex, 4> quad = {{{-1, 1, 0.5f, 1, 0, 0},
                                                 {1, 1, 0.5f, 1, 1, 0},
                                                 {-1, -1, 0.5f, 1, 0, 1},
                                                 {1, -1, 0.5f, 1, 1, 1}}};
        ASSERT_EQ(
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(ClipVertex)),
            D3D_OK);
    }

    // Checker
    //   A 4 x 4 texture of warm and cool texels in a checker pattern.
    Ref<IDirect3DTexture9> Checker() {
        Ref<IDirect3DTexture9> texture;
        EXPECT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          texture.Out(), nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        if (!texture || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
            ADD_FAILURE() << "no texture";
            return texture;
        }
        for (UINT y = 0; y < 4; ++y) {
            auto* row = static_cast<D3DCOLOR*>(locked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch) / 4;
            for (UINT x = 0; x < 4; ++x) {
                row[x] = (x + y) % 2 == 0 ? kWarm : kCool;
            }
        }
        texture->UnlockRect(0);
        return texture;
    }

    static D3DCOLOR PixelOf(const RgbaImage& image, UINT x, UINT y) {
        const std::uint8_t* p = image.At(x, y);
        return static_cast<D3DCOLOR>(p[3]) << 24 | static_cast<D3DCOLOR>(p[0]) << 16 |
               static_cast<D3DCOLOR>(p[1]) << 8 | p[2];
    }

    Ref<IDirect3DSurface9> m_target;
};

// The base pass shows the checker point-sampled, square by square; the overlay pass, half the
// size in the middle, blends the linearly filtered checker over it by the glaze's alpha, which
// is set inside the pass and committed before the draw.
TEST_F(EffectPictures, TwoPassesWithBlendingAndSamplerStateFilters) {
    Ref<ID3DXEffect> effect = Effect(d3dx9test::kTwoPassEffect);
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->ValidateTechnique("TwoPasses"), D3D_OK);
    Ref<IDirect3DTexture9> checker = Checker();
    ASSERT_EQ(effect->SetTexture("Checker", checker.Get()), D3D_OK);
    D3DXMATRIX placement;
    D3DXMatrixIdentity(&placement);
    ASSERT_EQ(effect->SetMatrix("Placement", &placement), D3D_OK);

    // The base pass's sampler_state must turn the device's filters back to point.
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                         D3DXFX_DONOTSAVESAMPLERSTATE),
              D3D_OK);
    ASSERT_EQ(passes, 2u);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    DrawQuad();
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    // Half the size, in the middle.
    placement.m[0][0] = 0.5f;
    placement.m[1][1] = 0.5f;
    ASSERT_EQ(effect->SetMatrix("Placement", &placement), D3D_OK);
    ASSERT_EQ(effect->BeginPass(1), D3D_OK);
    const D3DXVECTOR4 glaze(1.0f, 0.9f, 0.6f, 0.75f);
    ASSERT_EQ(effect->SetVector("Glaze", &glaze), D3D_OK);
    ASSERT_EQ(effect->CommitChanges(), D3D_OK);
    DrawQuad();
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);

    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), m_target.Get(), image));
    // Outside the overlay the base is exact: a whole texel a 16-pixel square.
    EXPECT_EQ(PixelOf(image, 1, 1), kWarm);
    EXPECT_EQ(PixelOf(image, 14, 1), kWarm);
    EXPECT_EQ(PixelOf(image, 17, 1), kCool);
    EXPECT_EQ(PixelOf(image, 62, 62), kWarm);
    // Near the overlay's corner its filter reads the corner texel alone (the address clamps):
    // the warm texel glazed, blended by the glaze's alpha over the warm base (alpha included:
    // 0.75 * 0.75 + 0.25).
    const std::uint8_t* corner = image.At(17, 17);
    const int expected[4] = {224, 59, 22, 207};
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_LE(std::abs(static_cast<int>(corner[channel]) - expected[channel]), 2) << channel;
    }
    EXPECT_TRUE(d3d9test::MatchesReference(image, "effect_two_passes"));
}

} // namespace
