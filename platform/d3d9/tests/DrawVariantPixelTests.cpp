// Pixel tests of the program variants a draw's state picks: ps 1.x programs sampling the type
// of texture bound to a stage and dividing projected stages, the projective divide of
// fixed-function pixels fed by a vertex program, and point sprites drawn with pixel programs.

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/d3d9/tests/TargetScene.h"
#include "platform/d3dx9/D3DX9Shader.h"

namespace {

using d3d9test::LayerTest;
using d3d9test::Ref;
using d3d9test::RgbaImage;

constexpr D3DCOLOR kBackground = 0xFF203040;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kQuadrants[4] = {kRed, kGreen, kBlue, kWhite}; // 2 x 2, rows top first

// A pre-transformed vertex with one four-component texture coordinate.
struct ScreenVertex {
    float X, Y, Z, Rhw;
    float U, V, S, Q;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE4(0);

// Assembled
//   The tokens of an assembler source; empty (with a test failure) when it does not assemble.
std::vector<DWORD> Assembled(const std::string& text) {
    Ref<ID3DXBuffer> code;
    Ref<ID3DXBuffer> errors;
    if (FAILED(D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), nullptr, nullptr, 0,
                                  code.Out(), errors.Out()))) {
        ADD_FAILURE() << "does not assemble: " << text << "\n"
                      << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        return {};
    }
    std::vector<DWORD> tokens(code->GetBufferSize() / sizeof(DWORD));
    std::memcpy(tokens.data(), code->GetBufferPointer(), tokens.size() * sizeof(DWORD));
    return tokens;
}

// WriteTexel
//   A D3DCOLOR into A8R8G8B8 memory.
void WriteTexel(void* at, D3DCOLOR c) {
    auto* p = static_cast<std::uint8_t*>(at);
    p[0] = static_cast<std::uint8_t>(c & 0xFF);
    p[1] = static_cast<std::uint8_t>(c >> 8 & 0xFF);
    p[2] = static_cast<std::uint8_t>(c >> 16 & 0xFF);
    p[3] = static_cast<std::uint8_t>(c >> 24 & 0xFF);
}

// QuadOf
//   A screen-space strip from (x0, y0) to (x1, y1) whose coordinate is corner(u, v) at the
//   corner u, v (0 or 1) of the quad.
template <class Corner>
std::array<ScreenVertex, 4> QuadOf(float x0, float y0, float x1, float y1, Corner corner) {
    std::array<ScreenVertex, 4> quad{};
    const float xs[2] = {x0, x1};
    const float ys[2] = {y0, y1};
    for (int i = 0; i < 4; ++i) {
        const int u = i & 1;
        const int v = i >> 1;
        const std::array<float, 4> c = corner(static_cast<float>(u), static_cast<float>(v));
        quad[static_cast<std::size_t>(i)] = {xs[u], ys[v], 0.5f, 1.0f, c[0], c[1], c[2], c[3]};
    }
    return quad;
}

class DrawVariants : public d3d9test::TargetScene {
protected:
    D3DCOLOR Background() const override { return kBackground; }

    // Quadrants
    //   A 2 x 2 texture of kQuadrants, point sampled.
    Ref<IDirect3DTexture9> Quadrants() {
        Ref<IDirect3DTexture9> texture;
        EXPECT_EQ(m_device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          texture.Out(), nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        if (!texture || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
            ADD_FAILURE() << "no texture";
            return texture;
        }
        for (UINT y = 0; y < 2; ++y) {
            auto* row = static_cast<std::uint8_t*>(locked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
            for (UINT x = 0; x < 2; ++x) {
                WriteTexel(row + x * 4, kQuadrants[y * 2 + x]);
            }
        }
        texture->UnlockRect(0);
        return texture;
    }

    // Program
    //   A pixel (or vertex) shader of an assembler source; null with a failure otherwise.
    Ref<IDirect3DPixelShader9> PixelProgram(const std::string& text) {
        Ref<IDirect3DPixelShader9> shader;
        const std::vector<DWORD> tokens = Assembled(text);
        if (!tokens.empty()) {
            EXPECT_EQ(m_device->CreatePixelShader(tokens.data(), shader.Out()), D3D_OK);
        }
        return shader;
    }
    Ref<IDirect3DVertexShader9> VertexProgram(const std::string& text) {
        Ref<IDirect3DVertexShader9> shader;
        const std::vector<DWORD> tokens = Assembled(text);
        if (!tokens.empty()) {
            EXPECT_EQ(m_device->CreateVertexShader(tokens.data(), shader.Out()), D3D_OK);
        }
        return shader;
    }

    // DrawQuad
    //   A screen-space quad from the caller's memory.
    void DrawQuad(const std::array<ScreenVertex, 4>& quad) {
        ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
        ASSERT_EQ(
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(ScreenVertex)),
            D3D_OK);
    }

    // Picture
    //   Ends the scene and reads the target back.
    RgbaImage Picture() {
        EXPECT_EQ(m_device->EndScene(), D3D_OK);
        RgbaImage image;
        EXPECT_TRUE(d3d9test::ReadTarget(m_device.Get(), m_target.Get(), image));
        return image;
    }

    // PixelOf
    //   The D3DCOLOR of an image's pixel.
    static D3DCOLOR PixelOf(const RgbaImage& image, UINT x, UINT y) {
        const std::uint8_t* p = image.At(x, y);
        return static_cast<D3DCOLOR>(p[3]) << 24 | static_cast<D3DCOLOR>(p[0]) << 16 |
               static_cast<D3DCOLOR>(p[1]) << 8 | p[2];
    }

    // ExpectQuadrants
    //   The 2 x 2 texture spans the square of side at (x, y) once, each quadrant a colour.
    static void ExpectQuadrants(const RgbaImage& image, UINT x, UINT y, UINT side) {
        const UINT q = side / 4;
        for (UINT i = 0; i < 4; ++i) {
            const UINT px = x + q + (i % 2) * side / 2;
            const UINT py = y + q + (i / 2) * side / 2;
            EXPECT_EQ(PixelOf(image, px, py), kQuadrants[i]) << "at " << px << ", " << py;
        }
    }

    // Links
    //   The programs the device has linked so far.
    std::uint64_t Links() { return d3d9::AsDevice(m_device.Get())->Pipelines().Links(); }
};

} // namespace

// tex t0 of ps_1_1 samples the cube or volume texture bound to stage 0: the top row points
// at four faces of a cube map, the bottom row at four slices of a volume.
TEST_F(DrawVariants, Ps11TexSamplesTheBoundCubeAndVolume) {
    constexpr D3DCOLOR kFaces[6] = {kRed,        kGreen,      kBlue,
                                    0xFFFFFF00u, 0xFFFF00FFu, 0xFF00FFFFu}; // +X -X +Y -Y +Z -Z
    Ref<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(
        m_device->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube.Out(), nullptr),
        D3D_OK);
    for (UINT face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0),
                  D3D_OK);
        WriteTexel(locked.pBits, kFaces[face]);
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
    }
    constexpr D3DCOLOR kSlices[4] = {0xFF800000u, 0xFF008000u, 0xFF000080u, 0xFF808080u};
    Ref<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(m_device->CreateVolumeTexture(1, 1, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            volume.Out(), nullptr),
              D3D_OK);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    for (UINT slice = 0; slice < 4; ++slice) {
        WriteTexel(static_cast<std::uint8_t*>(box.pBits) +
                       static_cast<std::size_t>(slice) * static_cast<std::size_t>(box.SlicePitch),
                   kSlices[slice]);
    }
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);

    Ref<IDirect3DPixelShader9> pixel = PixelProgram("ps_1_1\ntex t0\nmov r0, t0\n");
    ASSERT_TRUE(pixel);
    ASSERT_EQ(m_device->SetPixelShader(pixel.Get()), D3D_OK);
    const std::array<float, 4> directions[4] = {
        {1.0f, 0.2f, 0.1f, 1.0f},  // +X
        {-1.0f, 0.1f, 0.2f, 1.0f}, // -X
        {0.1f, 1.0f, -0.2f, 1.0f}, // +Y
        {0.2f, 0.1f, -1.0f, 1.0f}, // -Z
    };
    ASSERT_EQ(m_device->SetTexture(0, cube.Get()), D3D_OK);
    for (int i = 0; i < 4; ++i) {
        const float x = static_cast<float>(i * 16) - 0.5f;
        DrawQuad(QuadOf(x, -0.5f, x + 16.0f, 31.5f, [&](float, float) { return directions[i]; }));
    }
    ASSERT_EQ(m_device->SetTexture(0, volume.Get()), D3D_OK);
    for (int i = 0; i < 4; ++i) {
        const float x = static_cast<float>(i * 16) - 0.5f;
        const float w = (static_cast<float>(i) + 0.5f) / 4.0f;
        DrawQuad(QuadOf(x, 31.5f, x + 16.0f, 63.5f, [&](float, float) {
            return std::array<float, 4>{0.5f, 0.5f, w, 1.0f};
        }));
    }
    const RgbaImage image = Picture();
    const D3DCOLOR faces[4] = {kFaces[0], kFaces[1], kFaces[2], kFaces[5]};
    for (UINT i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelOf(image, i * 16 + 8, 16), faces[i]) << "face " << i;
        EXPECT_EQ(PixelOf(image, i * 16 + 8, 48), kSlices[i]) << "slice " << i;
    }
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_ps11_cube_volume"));
}

// tex t0 of ps_1_1 divides a projected stage's coordinates by the last of its count, the
// fourth without a count: both halves carry (2u, 2v) times a factor in the dividing component
// and a wrong value in the other, so only the right division spans the texture once. A stage
// without D3DTTFF_PROJECTED (the bottom strip) takes (2u, 2v) as they are: the texture twice.
TEST_F(DrawVariants, Ps11TexDividesProjectedStages) {
    Ref<IDirect3DTexture9> texture = Quadrants();
    Ref<IDirect3DPixelShader9> pixel = PixelProgram("ps_1_1\ntex t0\nmov r0, t0\n");
    ASSERT_TRUE(pixel);
    ASSERT_EQ(m_device->SetPixelShader(pixel.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    struct Case {
        DWORD Flags;
        float X;
        float Y0, Y1;
        int Divisor; // the component holding the factor 2
    } const cases[] = {
        {D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, -0.5f, -0.5f, 31.5f, 2},
        {D3DTTFF_PROJECTED, 31.5f, -0.5f, 31.5f, 3},
        {D3DTTFF_DISABLE, -0.5f, 31.5f, 47.5f, 3},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.Flags), D3D_OK);
        const float width = c.Flags == D3DTTFF_DISABLE ? 64.0f : 32.0f;
        DrawQuad(QuadOf(c.X, c.Y0, c.X + width, c.Y1, [&](float u, float v) {
            std::array<float, 4> coord{2.0f * u, 2.0f * v, 5.0f, 7.0f};
            coord[static_cast<std::size_t>(c.Divisor)] = 2.0f;
            return coord;
        }));
    }
    const RgbaImage image = Picture();
    ExpectQuadrants(image, 0, 0, 32);
    ExpectQuadrants(image, 32, 0, 32);
    // Unprojected, u runs 0..2 across 64 pixels: red, green, red, green along the top.
    EXPECT_EQ(PixelOf(image, 8, 33), kRed);
    EXPECT_EQ(PixelOf(image, 24, 33), kGreen);
    EXPECT_EQ(PixelOf(image, 40, 33), kRed);
    EXPECT_EQ(PixelOf(image, 56, 33), kGreen);
    EXPECT_EQ(PixelOf(image, 8, 56), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_ps11_projected"));
}

// Fixed-function pixels fed by a vs_2_0 program keep the projective divide of
// D3DTTFF_PROJECTED: by w with no count (as the renderer sets it for vertex programs), by the
// count's last component with one. The program writes (2u, 2v) times 2 in the dividing
// component; the texture transform matrix, a fixed-vertex matter, is left out.
TEST_F(DrawVariants, VertexProgramFeedsProjectedFixedFunctionPixels) {
    Ref<IDirect3DTexture9> texture = Quadrants();
    Ref<IDirect3DVertexShader9> vertex = VertexProgram("vs_2_0\n"
                                                       "dcl_position v0\n"
                                                       "dcl_texcoord0 v1\n"
                                                       "mov oPos, v0\n"
                                                       "mov oT0, v1\n");
    ASSERT_TRUE(vertex);
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(vertex.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    D3DMATRIX scale{}; // would halve the coordinates if the fixed vertex transform ran
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = scale.m[3][3] = 0.5f;
    ASSERT_EQ(m_device->SetTransform(D3DTS_TEXTURE0, &scale), D3D_OK);
    struct Vertex {
        float X, Y, Z, W;
        float U, V, S, Q;
    };
    struct Case {
        DWORD Flags;
        float X0, X1, Y0, Y1; // clip space
        int Divisor;
    } const cases[] = {
        {D3DTTFF_PROJECTED, -1.0f, 0.0f, 1.0f, 0.0f, 3},
        {D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, 0.0f, 1.0f, 1.0f, 0.0f, 2},
        {D3DTTFF_COUNT4, -1.0f, 1.0f, 0.0f, -0.5f, 3}, // no divide: the texture twice
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.Flags), D3D_OK);
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            const float u = static_cast<float>(i & 1);
            const float v = static_cast<float>(i >> 1);
            float coord[4] = {2.0f * u, 2.0f * v, 5.0f, 7.0f};
            coord[c.Divisor] = 2.0f;
            quad[i] = {u == 0 ? c.X0 : c.X1,
                       v == 0 ? c.Y0 : c.Y1,
                       0.5f,
                       1.0f,
                       coord[0],
                       coord[1],
                       coord[2],
                       coord[3]};
        }
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    }
    const RgbaImage image = Picture();
    ExpectQuadrants(image, 0, 0, 32);
    ExpectQuadrants(image, 32, 0, 32);
    EXPECT_EQ(PixelOf(image, 8, 33), kRed);
    EXPECT_EQ(PixelOf(image, 24, 33), kGreen);
    EXPECT_EQ(PixelOf(image, 40, 33), kRed);
    EXPECT_EQ(PixelOf(image, 56, 33), kGreen);
    EXPECT_EQ(PixelOf(image, 8, 56), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_vs_projected_fixed_pixels"));
}

// Point sprites drawn with pixel programs: the coordinates a ps_2_0 program (top left, with
// fixed-function vertices) and a ps_3_0 program (top right, with a vs_3_0 program) read span
// the sprite, the quadrants across each 16-pixel sprite, whatever the vertices carry. The same
// ps_2_0 program draws a quad (bottom left) and a plain point (bottom right) by the vertices'
// coordinates.
TEST_F(DrawVariants, PointSpritesWithPixelPrograms) {
    Ref<IDirect3DTexture9> texture = Quadrants();
    Ref<IDirect3DPixelShader9> ps2 = PixelProgram("ps_2_0\n"
                                                  "dcl t0.xy\n"
                                                  "dcl_2d s0\n"
                                                  "texld r0, t0, s0\n"
                                                  "mov oC0, r0\n");
    Ref<IDirect3DPixelShader9> ps3 = PixelProgram("ps_3_0\n"
                                                  "dcl_texcoord0 v0.xy\n"
                                                  "dcl_2d s0\n"
                                                  "texld r0, v0, s0\n"
                                                  "mov oC0, r0\n");
    Ref<IDirect3DVertexShader9> vs3 = VertexProgram("vs_3_0\n"
                                                    "dcl_position v0\n"
                                                    "dcl_texcoord0 v1\n"
                                                    "dcl_position o0\n"
                                                    "dcl_texcoord0 o1\n"
                                                    "dcl_psize o2\n"
                                                    "mov o0, v0\n"
                                                    "mov o1, v1\n"
                                                    "mov o2.x, c0.x\n");
    ASSERT_TRUE(ps2 && ps3 && vs3);
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSIZE, 0x41800000), D3D_OK); // 16.0f
    ASSERT_EQ(m_device->SetPixelShader(ps2.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
    // Texel (1, 1), white, by the vertex's coordinates.
    const ScreenVertex point = {15.5f, 15.5f, 0.5f, 1.0f, 0.9f, 0.9f, 0.0f, 1.0f};
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ScreenVertex)), D3D_OK);
    // Sprites are of points alone: a quad keeps its coordinates.
    DrawQuad(QuadOf(-0.5f, 31.5f, 31.5f, 63.5f, [](float u, float v) {
        return std::array<float, 4>{u, v, 0.0f, 1.0f};
    }));
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE), D3D_OK);
    const ScreenVertex plain = {47.5f, 47.5f, 0.5f, 1.0f, 0.9f, 0.1f, 0.0f, 1.0f}; // green
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &plain, sizeof(ScreenVertex)), D3D_OK);

    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE), D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    const float size[4] = {16.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, size, 1), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(vs3.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(ps3.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    // Pixel (47.5, 15.5) in clip space, the vertex coordinates naming the white texel.
    const float clipPoint[8] = {0.5f, 0.5f, 0.5f, 1.0f, 0.9f, 0.9f, 0.0f, 1.0f};
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, clipPoint, sizeof(clipPoint)), D3D_OK);

    const RgbaImage image = Picture();
    ExpectQuadrants(image, 8, 8, 16);
    ExpectQuadrants(image, 40, 8, 16);
    ExpectQuadrants(image, 0, 32, 32);
    EXPECT_EQ(PixelOf(image, 7, 12), kBackground);
    EXPECT_EQ(PixelOf(image, 24, 12), kBackground);
    EXPECT_EQ(PixelOf(image, 39, 12), kBackground);
    EXPECT_EQ(PixelOf(image, 56, 12), kBackground);
    // The plain point: one texel across the render state's size.
    EXPECT_EQ(PixelOf(image, 40, 40), kGreen);
    EXPECT_EQ(PixelOf(image, 55, 55), kGreen);
    EXPECT_EQ(PixelOf(image, 39, 47), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_pixel_program_point_sprites"));
}

// The texture types bound change the program of a ps 1.x pairing only: a ps_2_0 program,
// whose samplers declare their types, links once whatever is bound to the other stages,
// while a ps_1_1 program links once per type of the stage it samples, and finds each again.
TEST_F(DrawVariants, BoundTextureTypesRelinkPs1xPairingsOnly) {
    Ref<IDirect3DTexture9> flat = Quadrants();
    Ref<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(
        m_device->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube.Out(), nullptr),
        D3D_OK);
    Ref<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(m_device->CreateVolumeTexture(1, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            volume.Out(), nullptr),
              D3D_OK);
    IDirect3DBaseTexture9* const kinds[5] = {flat.Get(), cube.Get(), volume.Get(), nullptr,
                                             flat.Get()};
    Ref<IDirect3DPixelShader9> ps2 = PixelProgram("ps_2_0\n"
                                                  "dcl t0.xy\n"
                                                  "dcl_2d s0\n"
                                                  "texld r0, t0, s0\n"
                                                  "mov oC0, r0\n");
    Ref<IDirect3DPixelShader9> ps1 = PixelProgram("ps_1_1\ntex t1\nmov r0, t1\n");
    ASSERT_TRUE(ps2 && ps1);
    const auto quad = QuadOf(-0.5f, -0.5f, 15.5f, 15.5f, [](float u, float v) {
        return std::array<float, 4>{u, v, 0.5f, 1.0f};
    });
    struct Case {
        IDirect3DPixelShader9* Shader;
        DWORD Stage;
        std::uint64_t Links;
    } const cases[] = {{ps2.Get(), 1, 1}, {ps1.Get(), 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stage);
        ASSERT_EQ(m_device->SetPixelShader(c.Shader), D3D_OK);
        ASSERT_EQ(m_device->SetTexture(0, flat.Get()), D3D_OK);
        const std::uint64_t before = Links();
        for (IDirect3DBaseTexture9* kind : kinds) {
            ASSERT_EQ(m_device->SetTexture(c.Stage, kind), D3D_OK);
            DrawQuad(quad);
        }
        EXPECT_EQ(Links() - before, c.Links);
    }
    // Sprite coordinates are a variant of point draws with sprites on alone.
    ASSERT_EQ(m_device->SetPixelShader(ps2.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE), D3D_OK);
    const std::uint64_t before = Links();
    DrawQuad(quad);
    EXPECT_EQ(Links(), before);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, quad.data(), sizeof(ScreenVertex)),
              D3D_OK);
    EXPECT_EQ(Links(), before + 1);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
}
