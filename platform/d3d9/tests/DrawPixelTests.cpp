// Pixel tests of draws: small scenes drawn headless through the fixed-function pipeline and
// through shader programs, read back and compared with reviewed reference pictures.

#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/GLFormats.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/D3DX9TextureValues.h"

namespace {

using d3d9test::LayerTest;
using d3d9test::Ref;
using d3d9test::RgbaImage;

constexpr UINT kSize = 64;
constexpr D3DCOLOR kBackground = 0xFF203040;
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct ScreenVertex {
    float X, Y, Z, Rhw;
    D3DCOLOR Color;
    float U, V;
};

struct LitVertex {
    float X, Y, Z;
    float NX, NY, NZ;
    float U, V;
};

// Bits
//   A float as a render state takes it.
DWORD Bits(float value) {
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// ---- Row-vector matrices as Direct3D keeps them ----

D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
    return m;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                r.m[i][j] += a.m[i][k] * b.m[k][j];
            }
        }
    }
    return r;
}

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

D3DMATRIX RotationX(float a) {
    D3DMATRIX m = Identity();
    m.m[1][1] = std::cos(a);
    m.m[1][2] = std::sin(a);
    m.m[2][1] = -std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
}

D3DMATRIX RotationY(float a) {
    D3DMATRIX m = Identity();
    m.m[0][0] = std::cos(a);
    m.m[0][2] = -std::sin(a);
    m.m[2][0] = std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
}

// The cotangent of 30 degrees (the square root of 3): the cameras here see 60 degrees high. A
// constant, not 1 / tan: the optimiser folds tanf of a constant at compile time, correctly
// rounded, where an unoptimised build calls the C library's, one unit in the last place off,
// and a texture projected from the camera must take the projection's very value.
constexpr float kCotHalfFov = 1.7320508f;

// A left-handed perspective projection whose vertical field of view has the half-angle
// cotangent cotHalfFov.
D3DMATRIX Perspective(float cotHalfFov, float aspect, float zn, float zf) {
    D3DMATRIX m{};
    const float y = cotHalfFov;
    m.m[0][0] = y / aspect;
    m.m[1][1] = y;
    m.m[2][2] = zf / (zf - zn);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zn * zf / (zf - zn);
    return m;
}

// A unit cube's 36 vertices (two triangles a face, clockwise from outside), texture 0..1 a face.
std::vector<LitVertex> CubeVertices() {
    std::vector<LitVertex> out;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : faces) {
        // Two axes across the face.
        const float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, 0.0f, n[0] != 0 ? 1.0f : 0.0f};
        const float v[3] = {0.0f, n[1] == 0 ? 1.0f : 0.0f, n[1] != 0 ? 1.0f : 0.0f};
        const auto corner = [&](float s, float t) {
            return LitVertex{0.5f * (n[0] + s * u[0] + t * v[0]),
                             0.5f * (n[1] + s * u[1] + t * v[1]),
                             0.5f * (n[2] + s * u[2] + t * v[2]),
                             n[0],
                             n[1],
                             n[2],
                             (s + 1.0f) / 2.0f,
                             (1.0f - t) / 2.0f};
        };
        const LitVertex quad[4] = {corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
        const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& tri : triangles) {
            LitVertex a = quad[tri[0]];
            LitVertex b = quad[tri[1]];
            LitVertex c = quad[tri[2]];
            const float e1[3] = {b.X - a.X, b.Y - a.Y, b.Z - a.Z};
            const float e2[3] = {c.X - a.X, c.Y - a.Y, c.Z - a.Z};
            const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                    e1[0] * e2[1] - e1[1] * e2[0]};
            // Clockwise seen from outside: the edges' cross product points outwards.
            if (cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] < 0.0f) {
                std::swap(b, c);
            }
            out.push_back(a);
            out.push_back(b);
            out.push_back(c);
        }
    }
    return out;
}

// A screen-space quad as a strip from (x0, y0) to (x1, y1), texture 0..1 across it.
std::array<ScreenVertex, 4> Quad(float x0, float y0, float x1, float y1, D3DCOLOR color,
                                 float z = 0.5f) {
    return {{{x0, y0, z, 1.0f, color, 0.0f, 0.0f},
             {x1, y0, z, 1.0f, color, 1.0f, 0.0f},
             {x0, y1, z, 1.0f, color, 0.0f, 1.0f},
             {x1, y1, z, 1.0f, color, 1.0f, 1.0f}}};
}

class DrawPixels : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
        if (OfferFormats(system)) {
            d3d9::SetSystemDescription(system);
            m_d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
        }
        ASSERT_EQ(CreateDevice(), D3D_OK);
        ASSERT_EQ(m_device->CreateRenderTarget(kSize, kSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE,
                                               0, FALSE, m_target.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->CreateDepthStencilSurface(kSize, kSize, D3DFMT_D24S8,
                                                      D3DMULTISAMPLE_NONE, 0, FALSE, m_depth.Out(),
                                                      nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->SetRenderTarget(0, m_target.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetDepthStencilSurface(m_depth.Get()), D3D_OK);
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                  kBackground, 1.0f, 0),
                  D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    void TearDown() override {
        // Every GL call the draws made was one GL took.
        if (m_device && d3d9::AsDevice(m_device.Get())->MakeGLCurrent()) {
            EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        }
        m_target.Reset();
        m_depth.Reset();
        LayerTest::TearDown();
    }

    // OfferFormats
    //   Adds formats to the adapter the scene's device is made on; true when it did.
    virtual bool OfferFormats(d3d9::SystemDescription& /*system*/) { return false; }

    // Texture
    //   A managed texture of one level whose texel (x, y) is texel(x, y) as A8R8G8B8 (or the
    //   format's own bits through write for other formats).
    Ref<IDirect3DTexture9> Texture(UINT width, UINT height,
                                   const std::function<D3DCOLOR(UINT, UINT)>& texel) {
        Ref<IDirect3DTexture9> texture;
        EXPECT_EQ(m_device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          texture.Out(), nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        if (!texture || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
            ADD_FAILURE() << "no texture";
            return texture;
        }
        for (UINT y = 0; y < height; ++y) {
            auto* row = static_cast<std::uint8_t*>(locked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
            for (UINT x = 0; x < width; ++x) {
                const D3DCOLOR c = texel(x, y);
                row[x * 4 + 0] = static_cast<std::uint8_t>(c & 0xFF);
                row[x * 4 + 1] = static_cast<std::uint8_t>(c >> 8 & 0xFF);
                row[x * 4 + 2] = static_cast<std::uint8_t>(c >> 16 & 0xFF);
                row[x * 4 + 3] = static_cast<std::uint8_t>(c >> 24 & 0xFF);
            }
        }
        texture->UnlockRect(0);
        return texture;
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
    RgbaImage Picture(IDirect3DSurface9* target = nullptr) {
        EXPECT_EQ(m_device->EndScene(), D3D_OK);
        RgbaImage image;
        EXPECT_TRUE(d3d9test::ReadTarget(m_device.Get(),
                                         target != nullptr ? target : m_target.Get(), image));
        return image;
    }

    // PixelOf
    //   The D3DCOLOR of an image's pixel.
    static D3DCOLOR PixelOf(const RgbaImage& image, UINT x, UINT y) {
        const std::uint8_t* p = image.At(x, y);
        return static_cast<D3DCOLOR>(p[3]) << 24 | static_cast<D3DCOLOR>(p[0]) << 16 |
               static_cast<D3DCOLOR>(p[1]) << 8 | p[2];
    }

    // SetCamera
    //   The world, a view from the origin looking down +z, and a 60-degree projection.
    void SetCamera(const D3DMATRIX& world) {
        const D3DMATRIX view = Identity();
        const D3DMATRIX projection = Perspective(kCotHalfFov, 1.0f, 1.0f, 20.0f);
        ASSERT_EQ(m_device->SetTransform(D3DTS_WORLD, &world), D3D_OK);
        ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
        ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    }

    Ref<IDirect3DSurface9> m_target;
    Ref<IDirect3DSurface9> m_depth;
};

// A 64 x 64 texture of distinct texels: red and green count x and y, blue a checker.
D3DCOLOR PatternTexel(UINT x, UINT y) {
    return D3DCOLOR_ARGB(0xFF, x * 4, y * 4, ((x / 8 + y / 8) % 2) * 0xFF);
}

TEST_F(DrawPixels, PreTransformedQuadMapsTexelsToPixels) {
    Ref<IDirect3DTexture9> texture = Texture(kSize, kSize, PatternTexel);
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    // Direct3D's pixel centres are on whole coordinates: the texels' edges sit half a pixel
    // before them, and even linear filtering then reads each texel alone.
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    DrawQuad(Quad(-0.5f, -0.5f, kSize - 0.5f, kSize - 0.5f, 0xFFFFFFFF));
    const RgbaImage image = Picture();
    for (UINT y = 0; y < kSize; ++y) {
        for (UINT x = 0; x < kSize; ++x) {
            ASSERT_EQ(PixelOf(image, x, y), PatternTexel(x, y)) << "at " << x << ", " << y;
        }
    }
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_texel_quad"));
}

// Each draw samples the texture its stage holds now, however the textures changed between
// draws: rewritten (an upload binds it outside the draws), released with another made in its
// place (GL may give the new one the old one's name), and moved from stage to stage.
// Draws of one program each see the fixed-function values of their own states: changed since
// the program's last draw, back to an earlier value, or the same as the draw before.
TEST_F(DrawPixels, EachDrawOfAProgramSeesItsOwnFixedFunctionValues) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR), D3D_OK);
    const D3DCOLOR factors[] = {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF};
    const float band = static_cast<float>(kSize) / 5.0f;
    for (std::size_t i = 0; i < std::size(factors); ++i) {
        ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, factors[i]), D3D_OK);
        const float left = band * static_cast<float>(i) - 0.5f;
        DrawQuad(Quad(left, -0.5f, left + band, kSize - 0.5f, 0xFFFFFFFF));
    }
    const RgbaImage image = Picture();
    for (std::size_t i = 0; i < std::size(factors); ++i) {
        const auto x = static_cast<UINT>(band * (static_cast<float>(i) + 0.5f));
        EXPECT_EQ(PixelOf(image, x, kSize / 2), factors[i]) << "band " << i;
    }
}

// A program draws again after one of the states its values come from changed, each kind of
// state in turn: the second frame shows the new value, not the one GL held from the first.
TEST_F(DrawPixels, AProgramsValuesFollowEveryKindOfStateTheyComeFrom) {
    constexpr D3DCOLOR kRed = 0xFFFF0000;
    constexpr D3DCOLOR kGreen = 0xFF00FF00;
    constexpr D3DCOLOR kBlue = 0xFF0000FF;
    const D3DCOLORVALUE red{1.0f, 0.0f, 0.0f, 1.0f};
    const D3DCOLORVALUE green{0.0f, 1.0f, 0.0f, 1.0f};
    const D3DCOLORVALUE black{0.0f, 0.0f, 0.0f, 1.0f};
    const D3DCOLORVALUE white{1.0f, 1.0f, 1.0f, 1.0f};
    // The quad fills the target's left half, lit head-on by a white light: it shows its
    // material's diffuse colour.
    const D3DMATRIX moveRight = Translation(1.0f, 0.0f, 0.0f);
    const auto base = [&] {
        const D3DMATRIX identity = Identity();
        for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
            ASSERT_EQ(m_device->SetTransform(t, &identity), D3D_OK);
        }
        D3DVIEWPORT9 viewport{0, 0, kSize, kSize, 0.0f, 1.0f};
        ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
        D3DMATERIAL9 material{};
        material.Diffuse = red;
        material.Ambient = black;
        ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = white;
        light.Direction = {0.0f, 0.0f, 1.0f};
        ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, TRUE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_AMBIENT, 0), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_CONSTANT, kGreen), D3D_OK);
    };
    struct Case {
        const char* Name;
        std::function<void()> Change;
        D3DCOLOR Left;                 // the left half's colour after the change
        D3DCOLOR Right;                // the right half's
        bool ConstantArgument = false; // stage 0 selects its constant colour
    };
    const Case cases[] = {
        {"material",
         [&] {
             D3DMATERIAL9 material{};
             material.Diffuse = green;
             material.Ambient = black;
             ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
         },
         kGreen, kBackground},
        {"light",
         [&] {
             D3DLIGHT9 light{};
             light.Type = D3DLIGHT_DIRECTIONAL;
             light.Diffuse = black;
             light.Direction = {0.0f, 0.0f, 1.0f};
             ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
         },
         0xFF000000, kBackground},
        {"ambient render state",
         [&] {
             D3DMATERIAL9 material{};
             material.Diffuse = black;
             material.Ambient = white;
             ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
             ASSERT_EQ(m_device->SetRenderState(D3DRS_AMBIENT, kBlue), D3D_OK);
         },
         kBlue, kBackground},
        {"world", [&] { ASSERT_EQ(m_device->SetTransform(D3DTS_WORLD, &moveRight), D3D_OK); },
         kBackground, kRed},
        {"view", [&] { ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &moveRight), D3D_OK); },
         kBackground, kRed},
        {"projection",
         [&] { ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &moveRight), D3D_OK); },
         kBackground, kRed},
        // The quad's half of the right half; the clear keeps to the viewport, so the left
        // half stays as the first frame left it.
        {"viewport",
         [&] {
             D3DVIEWPORT9 viewport{kSize / 2, 0, kSize / 2, kSize, 0.0f, 1.0f};
             ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
         },
         kRed, kRed},
        {"stage constant",
         [&] { ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_CONSTANT, kBlue), D3D_OK); },
         kBlue, kBackground, true},
        {"light turned off", [&] { ASSERT_EQ(m_device->LightEnable(0, FALSE), D3D_OK); },
         0xFF000000, kBackground},
    };
    // Corners of the left half in clip space, facing the light.
    std::array<LitVertex, 4> quad = {{{-1.0f, 1.0f, 0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
                                      {0.0f, 1.0f, 0.5f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f},
                                      {-1.0f, -1.0f, 0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f},
                                      {0.0f, -1.0f, 0.5f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f}}};
    ASSERT_EQ(m_device->EndScene(), D3D_OK); // each frame below begins its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        base();
        if (c.ConstantArgument) {
            ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CONSTANT), D3D_OK);
        }
        const D3DCOLOR before = c.ConstantArgument ? kGreen : kRed;
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 1) {
                c.Change();
            }
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground,
                                      1.0f, 0),
                      D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
            ASSERT_EQ(m_device->SetFVF(kLitFvf), D3D_OK);
            ASSERT_EQ(
                m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(LitVertex)),
                D3D_OK);
            const RgbaImage image = Picture();
            EXPECT_EQ(PixelOf(image, kSize / 8, kSize / 2), frame == 0 ? before : c.Left)
                << "frame " << frame;
            EXPECT_EQ(PixelOf(image, 5 * kSize / 8, kSize / 2), frame == 0 ? kBackground : c.Right)
                << "frame " << frame;
        }
    }
}

// Draws after a state that picks the program changed, each kind in turn (a stage state, a
// render state, the texture bound, the vertex code): the second frame is drawn by the program
// of the new states, not by the one the first frame found.
TEST_F(DrawPixels, EachDrawFindsTheProgramOfTheStatesItsKeyReads) {
    constexpr D3DCOLOR kRed = 0xFFFF0000;
    constexpr D3DCOLOR kGreen = 0xFF00FF00;
    constexpr D3DCOLOR kBlue = 0xFF0000FF;
    struct PlainVertex {
        float X, Y, Z, Rhw;
        float U, V;
    };
    const std::array<ScreenVertex, 4> quad = Quad(-0.5f, -0.5f, kSize - 0.5f, kSize - 0.5f, kRed);
    std::array<PlainVertex, 4> plain{};
    for (std::size_t v = 0; v < 4; ++v) {
        plain[v] = {quad[v].X, quad[v].Y, quad[v].Z, quad[v].Rhw, quad[v].U, quad[v].V};
    }
    const Ref<IDirect3DTexture9> blue = Texture(1, 1, [&](UINT, UINT) { return kBlue; });
    bool plainVertices = false;
    struct Case {
        const char* Name;
        std::function<void()> Change;
        D3DCOLOR After;
    };
    const Case cases[] = {
        {"stage state",
         [&] {
             ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
         },
         kGreen},
        {"render state",
         [&] {
             ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
             ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS), D3D_OK);
             ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
         },
         kBackground},
        {"texture",
         [&] {
             ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
             ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE), D3D_OK);
             ASSERT_EQ(m_device->SetTexture(0, blue.Get()), D3D_OK);
         },
         0xFF000000},
        {"vertex code", [&] { plainVertices = true; }, 0xFFFFFFFF},
    };
    ASSERT_EQ(m_device->EndScene(), D3D_OK); // each frame below begins its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        plainVertices = false;
        ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, kGreen), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE), D3D_OK);
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 1) {
                c.Change();
            }
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
            if (plainVertices) {
                ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1), D3D_OK);
                ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, plain.data(),
                                                    sizeof(PlainVertex)),
                          D3D_OK);
            } else {
                ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
                ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(),
                                                    sizeof(ScreenVertex)),
                          D3D_OK);
            }
            const RgbaImage image = Picture();
            EXPECT_EQ(PixelOf(image, kSize / 2, kSize / 2), frame == 0 ? kRed : c.After)
                << "frame " << frame;
        }
    }
}

TEST_F(DrawPixels, DrawsSampleTheTexturesTheyHoldAfterUploadsAndReleases) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    const auto plain = [&](D3DCOLOR colour) {
        return Texture(4, 4, [colour](UINT, UINT) { return colour; });
    };
    const auto drawAt = [&](float left) {
        DrawQuad(Quad(left - 0.5f, -0.5f, left + 7.5f, 7.5f, 0xFFFFFFFF));
    };
    Ref<IDirect3DTexture9> red = plain(0xFFFF0000);
    ASSERT_EQ(m_device->SetTexture(0, red.Get()), D3D_OK);
    drawAt(0);

    // Rewritten between draws.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(red->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 4; ++y) {
        auto* row = static_cast<std::uint8_t*>(locked.pBits) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
        for (UINT x = 0; x < 4; ++x) {
            const std::uint8_t yellow[4] = {0x00, 0xFF, 0xFF, 0xFF};
            std::memcpy(row + x * 4, yellow, 4);
        }
    }
    ASSERT_EQ(red->UnlockRect(0), D3D_OK);
    drawAt(8);

    // Released, another made in its place and set in the same stage.
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    red.Reset();
    Ref<IDirect3DTexture9> green = plain(0xFF00FF00);
    ASSERT_EQ(m_device->SetTexture(0, green.Get()), D3D_OK);
    drawAt(16);

    // A stage without a texture, then the texture in stage 1 read through it.
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(1, green.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0), D3D_OK);
    drawAt(24);

    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(image, 11, 3), 0xFFFFFF00u);
    EXPECT_EQ(PixelOf(image, 19, 3), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(image, 27, 3), 0xFF00FF00u);
    ASSERT_EQ(m_device->SetTexture(1, nullptr), D3D_OK);
}

// The lit cube of each light type: a textured cube turned to show three faces, one white light
// and a dim ambient term.
TEST_F(DrawPixels, LitTexturedCubeForEachLightType) {
    Ref<IDirect3DTexture9> texture = Texture(8, 8, [](UINT x, UINT y) {
        return (x + y) % 2 == 0 ? D3DCOLOR{0xFFFFFFFF} : D3DCOLOR{0xFFE08020};
    });
    const std::vector<LitVertex> cube = CubeVertices();
    struct Case {
        const char* Name;
        D3DLIGHTTYPE Type;
    };
    const Case cases[] = {{"draw_cube_directional", D3DLIGHT_DIRECTIONAL},
                          {"draw_cube_point", D3DLIGHT_POINT},
                          {"draw_cube_spot", D3DLIGHT_SPOT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Type != D3DLIGHT_DIRECTIONAL) {
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground,
                                      1.0f, 0),
                      D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        }
        SetCamera(Multiply(Multiply(RotationY(0.6f), RotationX(0.5f)), Translation(0, 0, 2.5f)));
        D3DMATERIAL9 material{};
        material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
        D3DLIGHT9 light{};
        light.Type = c.Type;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        light.Direction = {0.4f, -0.6f, 1.0f};
        light.Position = {-1.0f, 1.5f, 0.0f};
        light.Range = 20.0f;
        light.Attenuation0 = 0.5f;
        light.Attenuation1 = 0.2f;
        if (c.Type == D3DLIGHT_SPOT) {
            light.Position = {0.0f, 0.0f, 0.0f};
            light.Direction = {0.0f, 0.0f, 1.0f};
            light.Theta = 0.15f;
            light.Phi = 0.35f;
            light.Falloff = 1.0f;
        }
        ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_AMBIENT, 0xFF303030), D3D_OK);
        ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetFVF(kLitFvf), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 12, cube.data(), sizeof(LitVertex)),
                  D3D_OK);
        const RgbaImage image = Picture();
        EXPECT_EQ(PixelOf(image, 0, 0), kBackground);
        EXPECT_TRUE(d3d9test::MatchesReference(image, c.Name));
    }
}

// Quads blended back to front over each other: source alpha over the inverse.
TEST_F(DrawPixels, SortedAlphaBlendedQuads) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    DrawQuad(Quad(4, 4, 40, 40, 0x80FF0000));
    DrawQuad(Quad(16, 16, 52, 52, 0x8000FF00));
    DrawQuad(Quad(28, 28, 60, 60, 0xC00000FF));
    const RgbaImage image = Picture();
    // Red at half over the background: (0xFF + 0x20) / 2 and so on.
    const std::uint8_t* red = image.At(8, 8);
    EXPECT_NEAR(red[0], (0xFF * 0x80 + 0x20 * 0x7F) / 0xFF, 1);
    EXPECT_NEAR(red[1], (0x30 * 0x7F) / 0xFF, 1);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_alpha_blend"));
}

// The alpha test drops the pixels whose alpha fails the reference: the texture's alpha rises
// left to right, so the left half goes.
TEST_F(DrawPixels, AlphaTestDropsFailingPixels) {
    Ref<IDirect3DTexture9> texture = Texture(
        kSize, kSize, [](UINT x, UINT y) { return D3DCOLOR_ARGB(x * 4, 0xFF, y * 4, 0x40); });
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL), D3D_OK);
    DrawQuad(Quad(-0.5f, -0.5f, kSize - 0.5f, kSize / 2 - 0.5f, 0xFFFFFFFF));
    // The lower half: only alpha below 0x40 passes.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0x40), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS), D3D_OK);
    auto lower = Quad(-0.5f, kSize / 2 - 0.5f, kSize - 0.5f, kSize - 0.5f, 0xFFFFFFFF);
    for (ScreenVertex& v : lower) {
        v.V = v.V * 0.5f + 0.5f;
    }
    DrawQuad(lower);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 31, 5), kBackground);
    EXPECT_NE(PixelOf(image, 32, 5), kBackground);
    EXPECT_NE(PixelOf(image, 15, 40), kBackground);
    EXPECT_EQ(PixelOf(image, 16, 40), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_alpha_test"));
}

// A quad writes 1 into the stencil buffer and no colour; the next covers the target and only
// passes where the stencil holds 1.
TEST_F(DrawPixels, StencilMaskLimitsALaterDraw) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_STENCILENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_STENCILREF, 1), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_COLORWRITEENABLE, 0), D3D_OK);
    // A diamond as a fan.
    const ScreenVertex diamond[4] = {{32, 4, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                     {60, 32, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                     {32, 60, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                     {4, 32, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, diamond, sizeof(ScreenVertex)),
              D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP), D3D_OK);
    DrawQuad(Quad(0, 0, kSize, kSize, 0xFFF0C020));
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 32, 32), 0xFFF0C020u);
    EXPECT_EQ(PixelOf(image, 4, 4), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_stencil_mask"));
}

// Four quads going away from the camera, fogged per vertex and per pixel in each mode, and per
// vertex by the distance from the camera (range fog: more fog towards the edges).
TEST_F(DrawPixels, VertexAndTableFog) {
    struct Case {
        const char* Name;
        D3DRENDERSTATETYPE Mode;
        DWORD Fog;
        DWORD Range;
    };
    const Case cases[] = {
        {"draw_fog_vertex_linear", D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR, FALSE},
        {"draw_fog_table_exp2", D3DRS_FOGTABLEMODE, D3DFOG_EXP2, FALSE},
        {"draw_fog_vertex_exp", D3DRS_FOGVERTEXMODE, D3DFOG_EXP, FALSE},
        {"draw_fog_table_linear", D3DRS_FOGTABLEMODE, D3DFOG_LINEAR, FALSE},
        {"draw_fog_vertex_range", D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR, TRUE},
    };
    struct Vertex {
        float X, Y, Z;
        D3DCOLOR Color;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (&c != &cases[0]) {
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground,
                                      1.0f, 0),
                      D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        }
        ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_RANGEFOGENABLE, c.Range), D3D_OK);
        SetCamera(Identity());
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGENABLE, TRUE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGCOLOR, 0xFFC0C0C0), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGSTART, Bits(2.0f)), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGEND, Bits(12.0f)), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGDENSITY, Bits(0.15f)), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(c.Mode, c.Fog), D3D_OK);
        ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
        for (int i = 0; i < 4; ++i) {
            // Each quad at its own depth, placed so that it covers a quarter column.
            const float z = 2.0f + 3.0f * static_cast<float>(i);
            const float half = z * std::tan(3.14159265f / 6.0f);
            const float x0 = -half + 2.0f * half * static_cast<float>(i) / 4.0f;
            const float x1 = x0 + 2.0f * half / 4.0f;
            const Vertex quad[4] = {{x0, half, z, 0xFF2060E0},
                                    {x1, half, z, 0xFF2060E0},
                                    {x0, -half, z, 0xFF2060E0},
                                    {x1, -half, z, 0xFF2060E0}};
            ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)),
                      D3D_OK);
        }
        const RgbaImage image = Picture();
        EXPECT_TRUE(d3d9test::MatchesReference(image, c.Name));
    }
}

// A table of the texture-stage operations: each 16 x 16 cell one operation of the texture (red
// and alpha rising left to right, green top to bottom) with the diffuse colour and TFACTOR.
TEST_F(DrawPixels, TextureStageOperations) {
    constexpr UINT kCell = 16;
    Ref<IDirect3DTexture9> texture = Texture(kCell, kCell, [](UINT x, UINT y) {
        return D3DCOLOR_ARGB(x * 16 + 8, x * 16 + 8, y * 16 + 8, 0x80);
    });
    struct Case {
        DWORD Op;
        DWORD Arg0;
        DWORD Arg1;
        DWORD Arg2;
    };
    const Case cases[16] = {
        {D3DTOP_MODULATE, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_MODULATE2X, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_MODULATE4X, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_ADD, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_ADDSIGNED, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_ADDSIGNED2X, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_SUBTRACT, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_ADDSMOOTH, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_BLENDTEXTUREALPHA, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_BLENDDIFFUSEALPHA, 0, D3DTA_TEXTURE, D3DTA_TFACTOR},
        {D3DTOP_BLENDFACTORALPHA, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_DOTPRODUCT3, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_MULTIPLYADD, D3DTA_TFACTOR, D3DTA_TEXTURE, D3DTA_DIFFUSE},
        {D3DTOP_LERP, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTA_TFACTOR, D3DTA_DIFFUSE},
        {D3DTOP_SELECTARG1, 0, D3DTA_TEXTURE | D3DTA_COMPLEMENT, 0},
        {D3DTOP_MODULATEALPHA_ADDCOLOR, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE | D3DTA_COMPLEMENT},
    };
    constexpr D3DCOLOR kDiffuse = 0xC04080C0;
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x60FF8000), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE), D3D_OK);
    for (UINT i = 0; i < 16; ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, c.Op), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG0, c.Arg0), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, c.Arg1), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG2, c.Arg2), D3D_OK);
        const float x = static_cast<float>(i % 4 * kCell) - 0.5f;
        const float y = static_cast<float>(i / 4 * kCell) - 0.5f;
        DrawQuad(Quad(x, y, x + kCell, y + kCell, kDiffuse));
    }
    const RgbaImage image = Picture();
    // MODULATE2X at texel (3, 5) of cell 1: 2 * texture * diffuse, clamped.
    const std::uint8_t* p = image.At(kCell + 3, 5);
    EXPECT_NEAR(p[0], std::min(2 * (3 * 16 + 8) * 0x40 / 255, 255), 2);
    EXPECT_NEAR(p[1], std::min(2 * (5 * 16 + 8) * 0x80 / 255, 255), 2);
    EXPECT_NEAR(p[2], std::min(2 * 0x80 * 0xC0 / 255, 255), 2);
    EXPECT_EQ(p[3], 0xC0);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_stage_operations"));
}

// A scene drawn into a texture's level and that texture drawn onto the target, texel for pixel.
TEST_F(DrawPixels, RenderToTextureAndSampleItBack) {
    constexpr UINT kInner = 32;
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(kInner, kInner, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, texture.Out(), nullptr),
              D3D_OK);
    Ref<IDirect3DSurface9> level;
    ASSERT_EQ(texture->GetSurfaceLevel(0, level.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(0, level.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    const ScreenVertex triangle[3] = {{16, 2, 0.5f, 1, 0xFFFF0000, 0, 0},
                                      {30, 28, 0.5f, 1, 0xFF0000FF, 0, 0},
                                      {2, 28, 0.5f, 1, 0xFF00FF00, 0, 0}};
    ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)),
              D3D_OK);

    ASSERT_EQ(m_device->SetRenderTarget(0, m_target.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    DrawQuad(Quad(15.5f, 15.5f, 15.5f + kInner, 15.5f + kInner, 0xFFFFFFFF));
    const RgbaImage image = Picture();
    RgbaImage inner;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), level.Get(), inner));
    for (UINT y = 0; y < kInner; ++y) {
        for (UINT x = 0; x < kInner; ++x) {
            ASSERT_EQ(PixelOf(image, x + 16, y + 16), PixelOf(inner, x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(PixelOf(image, 17, 17), 0xFF404040u);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_render_to_texture"));
}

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

// Transposed
//   A matrix as four constant registers that m4x4 multiplies by.
std::array<float, 16> Transposed(const D3DMATRIX& m) {
    std::array<float, 16> out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[static_cast<std::size_t>(i * 4 + j)] = m.m[j][i];
        }
    }
    return out;
}

// A vs_2_0 / ps_2_0 pair: the textured cube lit in the vertex program by a constant direction,
// the texture modulated and a constant added in the pixel program.
TEST_F(DrawPixels, ShaderModel2ProgramPair) {
    const std::vector<DWORD> vs = Assembled("vs_2_0\n"
                                            "def c7, 0, 0, 0, 0\n"
                                            "dcl_position v0\n"
                                            "dcl_normal v1\n"
                                            "dcl_texcoord0 v2\n"
                                            "m4x4 oPos, v0, c0\n"
                                            "m3x3 r0.xyz, v1, c8\n"
                                            "dp3 r1.x, r0, c5\n"
                                            "max r1.x, r1.x, c7.x\n"
                                            "mad oD0, c4, r1.x, c6\n"
                                            "mov oT0, v2\n");
    const std::vector<DWORD> ps = Assembled("ps_2_0\n"
                                            "dcl t0.xy\n"
                                            "dcl v0\n"
                                            "dcl_2d s0\n"
                                            "texld r0, t0, s0\n"
                                            "mul r0, r0, v0\n"
                                            "add r0, r0, c0\n"
                                            "mov oC0, r0\n");
    ASSERT_FALSE(vs.empty());
    ASSERT_FALSE(ps.empty());
    Ref<IDirect3DVertexShader9> vertex;
    Ref<IDirect3DPixelShader9> pixel;
    ASSERT_EQ(m_device->CreateVertexShader(vs.data(), vertex.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(ps.data(), pixel.Out()), D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);

    const std::vector<LitVertex> cube = CubeVertices();
    Ref<IDirect3DVertexBuffer9> buffer;
    const auto bytes = static_cast<UINT>(cube.size() * sizeof(LitVertex));
    ASSERT_EQ(m_device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                           buffer.Out(), nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, cube.data(), bytes);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    Ref<IDirect3DTexture9> texture = Texture(4, 4, [](UINT x, UINT y) {
        return (x + y) % 2 == 0 ? D3DCOLOR{0xFFFFFFFF} : D3DCOLOR{0xFF4080FF};
    });

    const D3DMATRIX world = Multiply(RotationY(-0.7f), RotationX(0.4f));
    const D3DMATRIX all = Multiply(Multiply(world, Translation(0, 0, 2.5f)),
                                   Perspective(kCotHalfFov, 1.0f, 1.0f, 20.0f));
    const std::array<float, 16> position = Transposed(all);
    const std::array<float, 16> normal = Transposed(world);
    const float colors[12] = {0.9f,  0.8f,  0.6f,  1.0f,  // c4: light colour
                              -0.3f, 0.5f,  -0.8f, 0.0f,  // c5: towards the light
                              0.15f, 0.15f, 0.2f,  1.0f}; // c6: ambient
    const float added[4] = {0.05f, 0.0f, 0.1f, 0.0f};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, position.data(), 4), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShaderConstantF(4, colors, 3), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShaderConstantF(8, normal.data(), 3), D3D_OK);
    ASSERT_EQ(m_device->SetPixelShaderConstantF(0, added, 1), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(vertex.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(pixel.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, buffer.Get(), 0, sizeof(LitVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12), D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 0, 0), kBackground);
    EXPECT_NE(PixelOf(image, 32, 32), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_shader_model_2"));
}

// A vs_3_0 / ps_3_0 pair with flow control: the vertex program sums three constants in a loop,
// the pixel program takes that colour or its complement on either side of u = 0.5, indexed by
// a vertical strip drawn through an index buffer.
TEST_F(DrawPixels, ShaderModel3ProgramPairWithFlowControl) {
    const std::vector<DWORD> vs = Assembled("vs_3_0\n"
                                            "defi i0, 3, 0, 1, 0\n"
                                            "def c10, 0, 0, 0, 0\n"
                                            "dcl_position v0\n"
                                            "dcl_texcoord0 v1\n"
                                            "dcl_position o0\n"
                                            "dcl_texcoord0 o1\n"
                                            "dcl_color0 o2\n"
                                            "m4x4 o0, v0, c0\n"
                                            "mov o1, v1\n"
                                            "mov r0, c10\n"
                                            "loop aL, i0\n"
                                            "add r0, r0, c4[aL]\n"
                                            "endloop\n"
                                            "mov o2, r0\n");
    const std::vector<DWORD> ps = Assembled("ps_3_0\n"
                                            "def c0, 0.5, 0.25, 0, 0\n"
                                            "def c1, 1, 1, 1, 1\n"
                                            "dcl_texcoord0 v0.xy\n"
                                            "dcl_color0 v1\n"
                                            "if_gt v0.x, c0.x\n"
                                            "mov oC0, v1\n"
                                            "else\n"
                                            "if_lt v0.y, c0.y\n"
                                            "mov oC0, c1\n"
                                            "else\n"
                                            "sub oC0, c1, v1\n"
                                            "endif\n"
                                            "endif\n");
    ASSERT_FALSE(vs.empty());
    ASSERT_FALSE(ps.empty());
    Ref<IDirect3DVertexShader9> vertex;
    Ref<IDirect3DPixelShader9> pixel;
    ASSERT_EQ(m_device->CreateVertexShader(vs.data(), vertex.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(ps.data(), pixel.Out()), D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    struct Vertex {
        float X, Y, Z, U, V;
    };
    // Clip-space positions straight through an identity matrix.
    const Vertex vertices[4] = {{-0.75f, 0.75f, 0.5f, 0, 0},
                                {0.75f, 0.75f, 0.5f, 1, 0},
                                {-0.75f, -0.75f, 0.5f, 0, 1},
                                {0.75f, -0.75f, 0.5f, 1, 1}};
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    const std::array<float, 16> identity = Transposed(Identity());
    const float parts[12] = {0.8f, 0.0f, 0.0f, 0.3f, 0.0f, 0.5f,
                             0.0f, 0.3f, 0.0f, 0.0f, 0.2f, 0.4f};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, identity.data(), 4), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShaderConstantF(4, parts, 3), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(vertex.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(pixel.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                               vertices, sizeof(Vertex)),
              D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 2, 2), kBackground);
    EXPECT_NEAR(image.At(48, 32)[0], 0xCC, 2); // the summed colour
    EXPECT_NEAR(image.At(48, 32)[1], 0x80, 2);
    EXPECT_NEAR(image.At(48, 32)[2], 0x33, 2);
    EXPECT_EQ(PixelOf(image, 16, 12), 0xFFFFFFFFu); // the nested branch
    EXPECT_NEAR(image.At(16, 40)[0], 0x33, 2);      // the complement
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_shader_model_3"));
}

// Texture coordinates made from camera-space normals and positions, and a texture projected
// from the camera: its texels land on the cube where they would on the screen.
TEST_F(DrawPixels, GeneratedAndProjectedTextureCoordinates) {
    const auto texel = [](UINT x, UINT y) {
        return D3DCOLOR_ARGB(0xFF, x * 16 + 8, y * 16 + 8, ((x / 4 + y / 4) % 2) * 0xC0);
    };
    Ref<IDirect3DTexture9> texture = Texture(16, 16, texel);
    const std::vector<LitVertex> cube = CubeVertices();
    struct Case {
        const char* Name;
        DWORD Index;
        DWORD Flags;
        D3DMATRIX Matrix;
    };
    // Every mapping below is shifted off the texels' edges, so that each pixel samples inside a
    // texel and no rounding of the last bit picks a neighbour: a normal or position component
    // of 0 (the view's middle) lands half a texel in, a pixel centre projected from the camera
    // an eighth of a texel in (half a pixel).
    constexpr float kHalfTexel = 1.0f / 32.0f;
    D3DMATRIX half = Identity(); // -1..1 to 0..1, y down
    half.m[0][0] = 0.5f;
    half.m[1][1] = -0.5f;
    half.m[3][0] = 0.5f + kHalfTexel;
    half.m[3][1] = 0.5f + kHalfTexel;
    D3DMATRIX spread = half; // camera-space positions about the cube's middle
    spread.m[0][0] = 0.6f;
    spread.m[1][1] = -0.6f;
    // The camera's projection, in texture space: u = 0.5 + 0.5 x / (z tan 30) and so on.
    const float cot = kCotHalfFov;
    D3DMATRIX projector{};
    projector.m[0][0] = 0.5f * cot;
    projector.m[1][1] = -0.5f * cot;
    projector.m[2][0] = 0.5f + kHalfTexel / 4.0f;
    projector.m[2][1] = 0.5f + kHalfTexel / 4.0f;
    projector.m[2][2] = 1.0f;
    const Case cases[] = {
        {"draw_texgen_normal", D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT2, half},
        {"draw_texgen_position", D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2, spread},
        {"draw_texture_projected", D3DTSS_TCI_CAMERASPACEPOSITION,
         D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, projector},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (&c != &cases[0]) {
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground,
                                      1.0f, 0),
                      D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        }
        SetCamera(Multiply(Multiply(RotationY(0.6f), RotationX(0.5f)), Translation(0, 0, 2.5f)));
        if (&c == &cases[1]) {
            // Positions relative to the cube: move the origin of the generated coordinates.
            D3DMATRIX centred = c.Matrix;
            centred.m[3][0] = 0.5f + kHalfTexel;
            centred.m[3][1] = 0.5f + kHalfTexel;
            centred.m[2][0] = 0.0f;
            ASSERT_EQ(m_device->SetTransform(D3DTS_TEXTURE0, &centred), D3D_OK);
        } else {
            ASSERT_EQ(m_device->SetTransform(D3DTS_TEXTURE0, &c.Matrix), D3D_OK);
        }
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, c.Index), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.Flags), D3D_OK);
        ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
        ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP), D3D_OK);
        ASSERT_EQ(m_device->SetFVF(kLitFvf), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 12, cube.data(), sizeof(LitVertex)),
                  D3D_OK);
        const RgbaImage image = Picture();
        if (&c == &cases[2]) {
            // Projected from the camera, every pixel (x, y) of the cube shows texel (x / 4, y / 4).
            unsigned covered = 0;
            unsigned wrong = 0;
            for (UINT y = 0; y < kSize; ++y) {
                for (UINT x = 0; x < kSize; ++x) {
                    const D3DCOLOR pixel = PixelOf(image, x, y);
                    if (pixel == kBackground) {
                        continue;
                    }
                    ++covered;
                    if (pixel != texel(x / 4, y / 4) && wrong++ == 0) {
                        ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << pixel
                                      << ", texel " << texel(x / 4, y / 4);
                    }
                }
            }
            EXPECT_GT(covered, kSize * kSize / 8);
            EXPECT_EQ(wrong, 0u);
        }
        EXPECT_TRUE(d3d9test::MatchesReference(image, c.Name));
    }
}

// A bar of quads bent by vertex blending between three world matrices with two weights a
// vertex: the weights move from the first matrix (left) to the third (right).
TEST_F(DrawPixels, VertexBlendingWithTwoWeights) {
    struct Vertex {
        float X, Y, Z;
        float W0, W1;
        D3DCOLOR Color;
    };
    std::vector<Vertex> strip;
    for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        const float w0 = t < 0.5f ? 1.0f - 2.0f * t : 0.0f;
        const float w1 = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
        const D3DCOLOR color = D3DCOLOR_ARGB(0xFF, static_cast<DWORD>(0x40 + i * 0x14), 0xC0,
                                             static_cast<DWORD>(0xFF - i * 0x14));
        const float x = -1.2f + 2.4f * t;
        strip.push_back({x, 0.25f, 0.0f, w0, w1, color});
        strip.push_back({x, -0.25f, 0.0f, w0, w1, color});
    }
    const D3DMATRIX view = Translation(0, 0, 3.0f);
    const D3DMATRIX projection = Perspective(kCotHalfFov, 1.0f, 1.0f, 20.0f);
    const D3DMATRIX first = Identity();
    const D3DMATRIX second = Translation(0.0f, 0.6f, 0.0f);
    D3DMATRIX third = Multiply(RotationX(0.0f), Translation(0.2f, -0.6f, 0.0f));
    third.m[1][1] = 2.0f; // taller at the right end
    ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLDMATRIX(0), &first), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLDMATRIX(1), &second), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLDMATRIX(2), &third), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_2WEIGHTS), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZB2 | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 16, strip.data(), sizeof(Vertex)),
              D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_NE(PixelOf(image, 32, 32 - 12), kBackground) << "the middle goes up with matrix 1";
    EXPECT_EQ(PixelOf(image, 32, 32), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_vertex_blend"));
}

// Texture
//   A one-level managed texture of the format with the bytes of its level given row by row
//   (block rows for compressed formats).
Ref<IDirect3DTexture9> RawTexture(IDirect3DDevice9* device, UINT width, UINT height,
                                  D3DFORMAT format, const std::vector<std::uint8_t>& rows,
                                  UINT rowBytes, UINT rowCount) {
    Ref<IDirect3DTexture9> texture;
    EXPECT_EQ(
        device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, texture.Out(), nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    if (!texture || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
        ADD_FAILURE() << "no texture of format " << format;
        return texture;
    }
    for (UINT y = 0; y < rowCount; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch),
                    rows.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    texture->UnlockRect(0);
    return texture;
}

// A DXT1 texture (four blocks, one with the transparent colour), an R5G6B5 and an A4R4G4B4 one,
// each drawn four times magnified with point sampling; alpha blending shows the 4444 alpha.
TEST_F(DrawPixels, CompressedAndSixteenBitTextures) {
    // DXT1 blocks: colour 0 and 1 (565, little-endian) and 2-bit indices, rows of 4 pixels.
    const auto block = [](std::uint16_t c0, std::uint16_t c1, std::uint32_t indices) {
        return std::array<std::uint8_t, 8>{static_cast<std::uint8_t>(c0),
                                           static_cast<std::uint8_t>(c0 >> 8),
                                           static_cast<std::uint8_t>(c1),
                                           static_cast<std::uint8_t>(c1 >> 8),
                                           static_cast<std::uint8_t>(indices),
                                           static_cast<std::uint8_t>(indices >> 8),
                                           static_cast<std::uint8_t>(indices >> 16),
                                           static_cast<std::uint8_t>(indices >> 24)};
    };
    std::vector<std::uint8_t> dxt;
    // Four-colour blocks (c0 > c1): red to blue ramps by columns; the last block three-colour
    // (c0 <= c1) with index 3 transparent black in its middle.
    const std::array<std::uint8_t, 8> blocks[4] = {
        block(0xF800, 0x001F, 0x00000000 | 0xE4E4E4E4), block(0x07E0, 0xF800, 0x1B1B1B1B),
        block(0xFFE0, 0x001F, 0x55AA55AA), block(0x0010, 0xFFFF, 0x003CC300 | 0x10000001)};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const auto& b = blocks[row * 2 + column];
            dxt.insert(dxt.end(), b.begin(), b.end());
        }
    }
    Ref<IDirect3DTexture9> compressed = RawTexture(m_device.Get(), 8, 8, D3DFMT_DXT1, dxt, 16, 2);

    std::vector<std::uint8_t> r565;
    std::vector<std::uint8_t> a4444;
    for (UINT y = 0; y < 8; ++y) {
        for (UINT x = 0; x < 8; ++x) {
            const auto rgb = static_cast<std::uint16_t>((x * 4) << 11 | (y * 9) << 5 | 0x10);
            r565.push_back(static_cast<std::uint8_t>(rgb));
            r565.push_back(static_cast<std::uint8_t>(rgb >> 8));
            const auto argb = static_cast<std::uint16_t>((x * 2 + 1) << 12 | 0xF << 8 | y * 2 << 4);
            a4444.push_back(static_cast<std::uint8_t>(argb));
            a4444.push_back(static_cast<std::uint8_t>(argb >> 8));
        }
    }
    Ref<IDirect3DTexture9> wide = RawTexture(m_device.Get(), 8, 8, D3DFMT_R5G6B5, r565, 16, 8);
    Ref<IDirect3DTexture9> alpha = RawTexture(m_device.Get(), 8, 8, D3DFMT_A4R4G4B4, a4444, 16, 8);

    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
    const struct {
        IDirect3DTexture9* Texture;
        float X;
        float Y;
    } quads[3] = {{compressed.Get(), 0, 0}, {wide.Get(), 32, 0}, {alpha.Get(), 16, 32}};
    for (const auto& q : quads) {
        ASSERT_EQ(m_device->SetTexture(0, q.Texture), D3D_OK);
        DrawQuad(Quad(q.X - 0.5f, q.Y - 0.5f, q.X + 31.5f, q.Y + 31.5f, 0xFFFFFFFF));
    }
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 1, 1), 0xFFFF0000u) << "DXT1 colour 0 of the first block";
    EXPECT_EQ(PixelOf(image, 32 + 1, 1), 0xFF000084u) << "565 texel (0, 0)";
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_dxt1_16bit"));
}

// Frames on the device's own back buffer before and after a Reset to another size, and the
// last frame shown read back with GetFrontBufferData.
TEST_F(DrawPixels, ResetBetweenFramesAndFrontBufferData) {
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    m_target.Reset();
    m_depth.Reset();
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(48, 32);
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    const auto frame = [&](D3DCOLOR color, float inset) {
        ASSERT_EQ(
            m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0),
            D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        D3DVIEWPORT9 viewport{};
        ASSERT_EQ(m_device->GetViewport(&viewport), D3D_OK);
        DrawQuad(Quad(inset, inset, static_cast<float>(viewport.Width) - inset,
                      static_cast<float>(viewport.Height) - inset, color));
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
    };
    frame(0xFFE04020, 4.0f);
    Ref<IDirect3DSurface9> back;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    RgbaImage before;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), back.Get(), before));
    EXPECT_TRUE(d3d9test::MatchesReference(before, "draw_before_reset"));
    back.Reset();

    pp = d3d9test::PresentParameters(64, 40);
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    frame(0xFF20C0E0, 8.0f);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
    Ref<IDirect3DSurface9> screen;
    ASSERT_EQ(m_device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                    D3DPOOL_SYSTEMMEM, screen.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->GetFrontBufferData(0, screen.Get()), D3D_OK);
    // The window's frame sits at the top left of the screen picture.
    RgbaImage shown;
    shown.Width = 64;
    shown.Height = 40;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < shown.Height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
        for (UINT x = 0; x < shown.Width; ++x) {
            shown.Pixels.push_back(row[x * 4 + 2]);
            shown.Pixels.push_back(row[x * 4 + 1]);
            shown.Pixels.push_back(row[x * 4 + 0]);
            shown.Pixels.push_back(row[x * 4 + 3]);
        }
    }
    ASSERT_EQ(screen->UnlockRect(), D3D_OK);
    EXPECT_EQ(PixelOf(shown, 32, 20), 0xFF20C0E0u);
    EXPECT_EQ(PixelOf(shown, 7, 7), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(shown, "draw_after_reset_front_buffer"));
}

// A user clip plane cuts the lit cube along a plane in world space: what lies above y = 0.1
// goes. Without clipping the cube's top reaches above that line.
TEST_F(DrawPixels, UserClipPlaneCutsTheCube) {
    const std::vector<LitVertex> cube = CubeVertices();
    SetCamera(Multiply(Multiply(RotationY(0.6f), RotationX(0.5f)), Translation(0, 0, 2.5f)));
    D3DMATERIAL9 material{};
    material.Diffuse = {0.9f, 0.6f, 0.3f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {0.4f, -0.6f, 1.0f};
    ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_AMBIENT, 0xFF303030), D3D_OK);
    // Kept where -y + 0.1 >= 0, in world space.
    const float plane[4] = {0.0f, -1.0f, 0.0f, 0.1f};
    ASSERT_EQ(m_device->SetClipPlane(0, plane), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(kLitFvf), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 12, cube.data(), sizeof(LitVertex)),
              D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 32, 16), kBackground) << "the top is cut away";
    EXPECT_NE(PixelOf(image, 32, 44), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_clip_plane"));
}

// A pixel shader's colour still goes through Direct3D's fog and alpha test: the vertex program
// writes its fog factor from u (fogged on the left), the pixel program its alpha from v, and
// the alpha test keeps the lower half.
TEST_F(DrawPixels, PixelShaderOutputIsFoggedAndAlphaTested) {
    const std::vector<DWORD> vs = Assembled("vs_2_0\n"
                                            "dcl_position v0\n"
                                            "dcl_texcoord0 v1\n"
                                            "m4x4 oPos, v0, c0\n"
                                            "mov oT0, v1\n"
                                            "mov oD0, c4\n"
                                            "mov oFog, v1.x\n");
    const std::vector<DWORD> ps = Assembled("ps_2_0\n"
                                            "dcl t0.xy\n"
                                            "dcl v0\n"
                                            "mov r0, v0\n"
                                            "mov r0.w, t0.y\n"
                                            "mov oC0, r0\n");
    ASSERT_FALSE(vs.empty());
    ASSERT_FALSE(ps.empty());
    Ref<IDirect3DVertexShader9> vertex;
    Ref<IDirect3DPixelShader9> pixel;
    ASSERT_EQ(m_device->CreateVertexShader(vs.data(), vertex.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(ps.data(), pixel.Out()), D3D_OK);
    struct Vertex {
        float X, Y, Z, U, V;
    };
    const Vertex quad[4] = {
        {-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    const std::array<float, 16> identity = Transposed(Identity());
    const float color[4] = {0.1f, 0.3f, 0.9f, 1.0f};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, identity.data(), 4), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShaderConstantF(4, color, 1), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(vertex.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(pixel.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGCOLOR, 0xFFE0E0E0), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 32, 16), kBackground) << "alpha below the reference";
    const std::uint8_t* left = image.At(0, 48);
    const std::uint8_t* right = image.At(63, 48);
    EXPECT_NEAR(left[0], 0xE0, 3) << "fully fogged";
    EXPECT_NEAR(right[2], 0.9 * 255, 6) << "no fog";
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_shader_fog_alpha_test"));
}

// Programs on one side only: fixed-function vertices (pre-transformed, left) with a pixel
// shader sampling the texture through the stage's coordinates, and a vertex shader (right)
// with the fixed-function texture stage modulating the texture by the shader's colour.
TEST_F(DrawPixels, ProgramsPairWithTheFixedFunctionOtherSide) {
    const std::vector<DWORD> ps = Assembled("ps_2_0\n"
                                            "dcl t0.xy\n"
                                            "dcl_2d s0\n"
                                            "texld r0, t0, s0\n"
                                            "mov oC0, r0\n");
    const std::vector<DWORD> vs = Assembled("vs_2_0\n"
                                            "dcl_position v0\n"
                                            "dcl_texcoord0 v1\n"
                                            "m4x4 oPos, v0, c0\n"
                                            "mov oT0, v1\n"
                                            "mov oD0, c4\n");
    ASSERT_FALSE(vs.empty());
    ASSERT_FALSE(ps.empty());
    Ref<IDirect3DVertexShader9> vertex;
    Ref<IDirect3DPixelShader9> pixel;
    ASSERT_EQ(m_device->CreateVertexShader(vs.data(), vertex.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(ps.data(), pixel.Out()), D3D_OK);
    Ref<IDirect3DTexture9> texture = Texture(kSize, kSize, PatternTexel);
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);

    // Left: fixed-function vertices, the pixel shader; texel for pixel over the left half.
    ASSERT_EQ(m_device->SetPixelShader(pixel.Get()), D3D_OK);
    auto left = Quad(-0.5f, -0.5f, kSize / 2 - 0.5f, kSize - 0.5f, 0xFFFFFFFF);
    for (ScreenVertex& v : left) {
        v.U *= 0.5f;
    }
    DrawQuad(left);

    // Right: the vertex shader, the fixed-function stage.
    ASSERT_EQ(m_device->SetPixelShader(nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(vertex.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    const std::array<float, 16> identity = Transposed(Identity());
    const float color[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, identity.data(), 4), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShaderConstantF(4, color, 1), D3D_OK);
    struct Vertex {
        float X, Y, Z, U, V;
    };
    const Vertex quad[4] = {
        {0, 1, 0.5f, 0.5f, 0}, {1, 1, 0.5f, 1, 0}, {0, -1, 0.5f, 0.5f, 1}, {1, -1, 0.5f, 1, 1}};
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 10, 20), PatternTexel(10, 20));
    const std::uint8_t* p = image.At(50, 12);
    const D3DCOLOR texel = PatternTexel(50, 12);
    EXPECT_NEAR(p[0], texel >> 16 & 0xFF, 2);
    EXPECT_NEAR(p[1], (texel >> 8 & 0xFF) / 2, 2);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_mixed_pairs"));
}

// A clear between two draws of the same states sets GL's write masks for itself; the second
// draw still writes no colour when the render states say so.
TEST_F(DrawPixels, DrawsAfterAClearKeepTheirWriteMasks) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED), D3D_OK);
    DrawQuad(Quad(0, 0, kSize, kSize, 0xFFFFFFFF));
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), D3D_OK);
    DrawQuad(Quad(0, 0, kSize / 2, kSize, 0xFFFFFFFF));
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 8, 8), 0xFFFF2030u) << "red written, the rest kept";
    EXPECT_EQ(PixelOf(image, 40, 8), 0xFF102030u);
}

// A clear between two draws of the same scissor rectangle sets GL's scissor test for its own
// rectangles and leaves it off: the second draw is clipped to the rectangle again.
TEST_F(DrawPixels, DrawsAfterAClearKeepTheirScissorRectangle) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    const RECT left{0, 0, kSize / 2, kSize};
    ASSERT_EQ(m_device->SetScissorRect(&left), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE), D3D_OK);
    DrawQuad(Quad(-0.5f, -0.5f, kSize - 0.5f, kSize - 0.5f, 0xFFFF0000));
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE), D3D_OK);
    DrawQuad(Quad(-0.5f, -0.5f, kSize - 0.5f, kSize - 0.5f, 0xFF00FF00));
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 8, 8), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(image, 3 * kSize / 4, 8), kBackground) << "clipped to the rectangle";
}

// A vertex code with every element there is (five betas, the last the blend indices, normal,
// point size, both colours, eight texture sets) lays out where Direct3D puts them: the diffuse
// colour comes out of its place.
TEST_F(DrawPixels, EveryElementOfAVertexCodeIsFoundInPlace) {
    struct Vertex {
        float X, Y, Z;
        float Betas[4];
        DWORD Indices;
        float NX, NY, NZ;
        float Size;
        D3DCOLOR Diffuse;
        D3DCOLOR Specular;
        float Sets[8][2];
    };
    const DWORD fvf = D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_PSIZE |
                      D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX8;
    std::array<Vertex, 4> quad{};
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i].X = corners[i][0] * 4.0f;
        quad[i].Y = corners[i][1] * 4.0f;
        quad[i].Z = 3.0f;
        quad[i].Size = 1.0f;
        quad[i].Diffuse = 0xFF30A050;
        quad[i].Specular = 0xFFFFFFFF;
    }
    SetCamera(Identity());
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(fvf), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(Vertex)),
              D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 32, 32), 0xFF30A050u);
}

// Buffers in the managed and the system-memory pool (which GL reads through the device's
// streaming buffer), read from a start vertex, a stream offset, a start index and a base
// vertex: each draw shows the quad it names, and only that one.
TEST_F(DrawPixels, BufferDrawsReadFromTheirStartsAndOffsets) {
    constexpr D3DCOLOR kColors[3] = {0xFFE04040, 0xFF40E040, 0xFF4040E0};
    for (D3DPOOL pool : {D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM}) {
        SCOPED_TRACE(pool == D3DPOOL_MANAGED ? "managed" : "system memory");
        if (pool == D3DPOOL_SYSTEMMEM) {
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        }
        // Quad q (strip order) covers the q-th column of 16 pixels, rows 8-24, in colour q.
        std::vector<ScreenVertex> vertices;
        for (int q = 0; q < 3; ++q) {
            const float x = 16.0f * static_cast<float>(q);
            for (const ScreenVertex& v : Quad(x, 8, x + 16, 24, kColors[q])) {
                vertices.push_back(v);
            }
        }
        const WORD indices[9] = {0xFFFF, 0xFFFF, 0xFFFF, 0, 1, 2, 2, 1, 3};
        Ref<IDirect3DVertexBuffer9> buffer;
        Ref<IDirect3DIndexBuffer9> indexBuffer;
        const auto bytes = static_cast<UINT>(vertices.size() * sizeof(ScreenVertex));
        ASSERT_EQ(m_device->CreateVertexBuffer(bytes, 0, kScreenFvf, pool, buffer.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, pool,
                                              indexBuffer.Out(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), bytes);
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        ASSERT_EQ(indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices, sizeof(indices));
        ASSERT_EQ(indexBuffer->Unlock(), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
        ASSERT_EQ(m_device->SetIndices(indexBuffer.Get()), D3D_OK);
        constexpr UINT kStride = sizeof(ScreenVertex);
        // Quad 1 from its start vertex.
        ASSERT_EQ(m_device->SetStreamSource(0, buffer.Get(), 0, kStride), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
        // Quad 0 through the indices after three unused ones; quad 2 through the same
        // indices from a stream offset of four vertices and base vertex 4.
        ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3D_OK);
        ASSERT_EQ(m_device->SetStreamSource(0, buffer.Get(), 4 * kStride, kStride), D3D_OK);
        ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 3, 2), D3D_OK);
        const RgbaImage image = Picture();
        for (UINT q = 0; q < 3; ++q) {
            EXPECT_EQ(PixelOf(image, 16 * q + 8, 16), kColors[q]) << "quad " << q;
        }
        EXPECT_EQ(PixelOf(image, 56, 16), kBackground);
        EXPECT_EQ(PixelOf(image, 8, 30), kBackground);
    }
}

// Small static buffers share the device's GL buffers, each in a slice of its own: every
// shape draws its own vertices whether or not its stream starts at a whole vertex of the shared
// buffer, with positions and colours in one stream or two, indexed or not; a shape whose
// buffer is written again, and one whose buffer was let go and made anew (taking the freed
// slice), show their new colours.
TEST_F(DrawPixels, ShapesInSlicesOfSharedBuffersDrawTheirOwnVertices) {
    struct Case {
        const char* Name;
        UINT StreamOffset; // bytes before the vertices in each buffer
        bool Indexed;
        bool ColorStream; // the colours in stream 1
    };
    const Case cases[] = {
        {"indexed", 0, true, false},
        {"arrays", 0, false, false},
        {"indexed, a stream offset short of a vertex", 4, true, false},
        {"arrays, a stream offset short of a vertex", 4, false, false},
        {"indexed, colours in a stream of their own", 0, true, true},
        {"arrays, colours in a stream of their own", 8, false, true},
    };
    struct PositionT {
        float X, Y, Z, Rhw;
    };
    const D3DVERTEXELEMENT9 twoStreams[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
        {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(twoStreams, declaration.Out()), D3D_OK);
    constexpr int kShapes = 4;
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(m_device->EndScene(), D3D_OK); // each case draws frames of its own

    // Fills a new managed buffer with bytes after offset bytes.
    const auto vertexBuffer = [&](const void* bytes, UINT size, UINT offset) {
        Ref<IDirect3DVertexBuffer9> buffer;
        EXPECT_EQ(m_device->CreateVertexBuffer(offset + size, D3DUSAGE_WRITEONLY, 0,
                                               D3DPOOL_MANAGED, buffer.Out(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        if (buffer && buffer->Lock(offset, size, &data, 0) == D3D_OK) {
            std::memcpy(data, bytes, size);
            EXPECT_EQ(buffer->Unlock(), D3D_OK);
        }
        return buffer;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Shape s covers the s-th column of 16 pixels in its colour.
        struct Shape {
            Ref<IDirect3DVertexBuffer9> Vertices;
            Ref<IDirect3DVertexBuffer9> Colors;
            Ref<IDirect3DIndexBuffer9> Indices;
        };
        const auto makeShape = [&](int s, D3DCOLOR color) {
            Shape shape;
            const float x = 16.0f * static_cast<float>(s);
            const std::array<ScreenVertex, 4> quad = Quad(x, 8, x + 16, 24, color);
            if (c.ColorStream) {
                PositionT positions[4];
                D3DCOLOR colors[4];
                for (std::size_t v = 0; v < 4; ++v) {
                    positions[v] = {quad[v].X, quad[v].Y, quad[v].Z, quad[v].Rhw};
                    colors[v] = quad[v].Color;
                }
                shape.Vertices = vertexBuffer(positions, sizeof(positions), c.StreamOffset);
                shape.Colors = vertexBuffer(colors, sizeof(colors), c.StreamOffset);
            } else {
                shape.Vertices = vertexBuffer(quad.data(), sizeof(quad), c.StreamOffset);
            }
            EXPECT_EQ(m_device->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY,
                                                  D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                                  shape.Indices.Out(), nullptr),
                      D3D_OK);
            void* data = nullptr;
            if (shape.Indices && shape.Indices->Lock(0, 0, &data, 0) == D3D_OK) {
                std::memcpy(data, indices, sizeof(indices));
                EXPECT_EQ(shape.Indices->Unlock(), D3D_OK);
            }
            return shape;
        };
        const auto drawShapes = [&](const Shape* shapes) {
            ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
            if (c.ColorStream) {
                ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
            } else {
                ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
            }
            for (int s = 0; s < kShapes; ++s) {
                const Shape& shape = shapes[s];
                ASSERT_EQ(m_device->SetStreamSource(0, shape.Vertices.Get(), c.StreamOffset,
                                                    c.ColorStream ? sizeof(PositionT)
                                                                  : sizeof(ScreenVertex)),
                          D3D_OK);
                if (c.ColorStream) {
                    ASSERT_EQ(m_device->SetStreamSource(1, shape.Colors.Get(), c.StreamOffset,
                                                        sizeof(D3DCOLOR)),
                              D3D_OK);
                }
                if (c.Indexed) {
                    ASSERT_EQ(m_device->SetIndices(shape.Indices.Get()), D3D_OK);
                    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2),
                              D3D_OK);
                } else {
                    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
                }
            }
        };
        const auto expectColors = [&](const D3DCOLOR* colors) {
            const RgbaImage image = Picture();
            for (UINT s = 0; s < kShapes; ++s) {
                EXPECT_EQ(PixelOf(image, 16 * s + 8, 16), colors[s]) << "shape " << s;
            }
            EXPECT_EQ(PixelOf(image, 8, 30), kBackground);
        };
        const auto nextFrame = [&] {
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        };

        D3DCOLOR colors[kShapes] = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040};
        Shape shapes[kShapes];
        for (int s = 0; s < kShapes; ++s) {
            shapes[s] = makeShape(s, colors[s]);
        }
        nextFrame();
        drawShapes(shapes);
        expectColors(colors);

        // Shape 1 made anew in another colour, shape 2's buffer written again.
        colors[1] = 0xFF40E0E0;
        shapes[1] = Shape{};
        shapes[1] = makeShape(1, colors[1]);
        colors[2] = 0xFFE040E0;
        const float x = 32.0f;
        const std::array<ScreenVertex, 4> quad = Quad(x, 8, x + 16, 24, colors[2]);
        if (c.ColorStream) {
            void* data = nullptr;
            ASSERT_EQ(shapes[2].Colors->Lock(c.StreamOffset, 4 * sizeof(D3DCOLOR), &data, 0),
                      D3D_OK);
            for (int v = 0; v < 4; ++v) {
                static_cast<D3DCOLOR*>(data)[v] = colors[2];
            }
            ASSERT_EQ(shapes[2].Colors->Unlock(), D3D_OK);
        } else {
            void* data = nullptr;
            ASSERT_EQ(shapes[2].Vertices->Lock(c.StreamOffset, sizeof(quad), &data, 0), D3D_OK);
            std::memcpy(data, quad.data(), sizeof(quad));
            ASSERT_EQ(shapes[2].Vertices->Unlock(), D3D_OK);
        }
        nextFrame();
        drawShapes(shapes);
        expectColors(colors);
        ASSERT_EQ(m_device->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
        ASSERT_EQ(m_device->SetStreamSource(1, nullptr, 0, 0), D3D_OK);
        ASSERT_EQ(m_device->SetIndices(nullptr), D3D_OK);
    }
}

// A pixel shader writing two colours draws into both render targets bound.
TEST_F(DrawPixels, APixelShaderFillsMultipleRenderTargets) {
    const std::vector<DWORD> ps = Assembled("ps_2_0\n"
                                            "mov oC0, c0\n"
                                            "mov oC1, c1\n");
    ASSERT_FALSE(ps.empty());
    Ref<IDirect3DPixelShader9> pixel;
    ASSERT_EQ(m_device->CreatePixelShader(ps.data(), pixel.Out()), D3D_OK);
    Ref<IDirect3DSurface9> second;
    ASSERT_EQ(m_device->CreateRenderTarget(kSize, kSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                           FALSE, second.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(1, second.Get()), D3D_OK);
    ASSERT_EQ(m_device->ColorFill(second.Get(), nullptr, 0xFF000000), D3D_OK);
    const float colors[8] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    ASSERT_EQ(m_device->SetPixelShaderConstantF(0, colors, 2), D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(pixel.Get()), D3D_OK);
    DrawQuad(Quad(0, 0, kSize / 2, kSize, 0xFFFFFFFF));
    const RgbaImage first = Picture();
    RgbaImage other;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), second.Get(), other));
    EXPECT_EQ(PixelOf(first, 8, 8), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(other, 8, 8), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(first, 40, 8), kBackground);
    EXPECT_EQ(PixelOf(other, 40, 8), 0xFF000000u);
    ASSERT_EQ(m_device->SetRenderTarget(1, nullptr), D3D_OK);
}

// ---- Palettised textures ----

// PaletteOf
//   A palette whose entry i is colour(i), as SetPaletteEntries takes it.
std::array<PALETTEENTRY, 256> PaletteOf(const std::function<D3DCOLOR(UINT)>& colour) {
    std::array<PALETTEENTRY, 256> entries{};
    for (UINT i = 0; i < 256; ++i) {
        const D3DCOLOR c = colour(i);
        entries[i] = {static_cast<BYTE>(c >> 16 & 0xFF), static_cast<BYTE>(c >> 8 & 0xFF),
                      static_cast<BYTE>(c & 0xFF), static_cast<BYTE>(c >> 24 & 0xFF)};
    }
    return entries;
}

// The palettes are kept by number, read back as set, and only palettes that were set can be
// made current.
TEST_F(DrawPixels, PalettesAreKeptByNumber) {
    const auto palette = PaletteOf([](UINT i) { return D3DCOLOR_ARGB(0xFF, i, 255 - i, i / 2); });
    std::array<PALETTEENTRY, 256> back{};
    EXPECT_EQ(m_device->GetPaletteEntries(3, back.data()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetCurrentTexturePalette(3), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetPaletteEntries(3, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetPaletteEntries(65536, palette.data()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->GetCurrentTexturePalette(nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetPaletteEntries(3, palette.data()), D3D_OK);
    ASSERT_EQ(m_device->GetPaletteEntries(3, back.data()), D3D_OK);
    EXPECT_EQ(std::memcmp(back.data(), palette.data(), sizeof(back)), 0);
    EXPECT_EQ(m_device->GetPaletteEntries(3, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetCurrentTexturePalette(3), D3D_OK);
    UINT current = 0;
    ASSERT_EQ(m_device->GetCurrentTexturePalette(&current), D3D_OK);
    EXPECT_EQ(current, 3u);
}

// The scenes on an adapter that offers palettised textures, which the default card does not.
class PalettisedDrawPixels : public DrawPixels {
protected:
    bool OfferFormats(d3d9::SystemDescription& system) override {
        for (D3DFORMAT format : {D3DFMT_P8, D3DFMT_A8P8}) {
            system.Adapters[0].Hal.Formats.push_back({format, D3DRTYPE_TEXTURE, 0});
        }
        return true;
    }
};

// P8 and A8P8 textures read the current palette at each draw: a texture drawn four times
// shows the first palette, the second, the second's new entries, and (A8P8, blended) the
// texels' own alpha over the background.
TEST_F(PalettisedDrawPixels, TexturesFollowTheCurrentPalette) {
    // Texel (x, y) of the 4 x 4 textures holds index y * 4 + x (and A8P8 alpha 0x80).
    const auto make = [&](D3DFORMAT format, D3DPOOL pool = D3DPOOL_MANAGED) {
        Ref<IDirect3DTexture9> texture;
        EXPECT_EQ(m_device->CreateTexture(4, 4, 1, 0, format, pool, texture.Out(), nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        if (!texture || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
            ADD_FAILURE() << "no texture";
            return texture;
        }
        const UINT bytes = format == D3DFMT_A8P8 ? 2 : 1;
        for (UINT y = 0; y < 4; ++y) {
            auto* row = static_cast<std::uint8_t*>(locked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
            for (UINT x = 0; x < 4; ++x) {
                row[x * bytes] = static_cast<std::uint8_t>(y * 4 + x);
                if (bytes == 2) {
                    row[x * bytes + 1] = 0x80;
                }
            }
        }
        texture->UnlockRect(0);
        return texture;
    };
    Ref<IDirect3DTexture9> p8 = make(D3DFMT_P8);
    Ref<IDirect3DTexture9> a8p8 = make(D3DFMT_A8P8);
    ASSERT_TRUE(p8 && a8p8);
    const auto warm = PaletteOf([](UINT i) { return D3DCOLOR_ARGB(0xFF, 0xF0, i * 16, 0x20); });
    const auto cold = PaletteOf([](UINT i) { return D3DCOLOR_ARGB(0xFF, 0x20, i * 16, 0xF0); });
    const auto grey = PaletteOf([](UINT i) { return D3DCOLOR_ARGB(0xFF, i * 16, i * 16, i * 16); });
    ASSERT_EQ(m_device->SetPaletteEntries(1, warm.data()), D3D_OK);
    ASSERT_EQ(m_device->SetPaletteEntries(2, cold.data()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, p8.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetCurrentTexturePalette(1), D3D_OK);
    DrawQuad(Quad(0, 0, 32, 32, 0xFFFFFFFF));
    ASSERT_EQ(m_device->SetCurrentTexturePalette(2), D3D_OK);
    DrawQuad(Quad(32, 0, 64, 32, 0xFFFFFFFF));
    ASSERT_EQ(m_device->SetPaletteEntries(2, grey.data()), D3D_OK);
    DrawQuad(Quad(0, 32, 32, 64, 0xFFFFFFFF));
    ASSERT_EQ(m_device->SetTexture(0, a8p8.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    DrawQuad(Quad(32, 32, 64, 64, 0xFFFFFFFF));
    const RgbaImage image = Picture();
    // Index 5 is texel (1, 1): pixels 8-15 of each 32-pixel quad.
    EXPECT_EQ(PixelOf(image, 12, 12), 0xFFF05020u);
    EXPECT_EQ(PixelOf(image, 44, 12), 0xFF2050F0u);
    EXPECT_EQ(PixelOf(image, 12, 44), 0xFF505050u);
    // Half of grey 0x50 over the background 0x203040.
    const std::uint8_t* blended = image.At(44, 44);
    EXPECT_NEAR(blended[0], (0x50 + 0x20) / 2, 2);
    EXPECT_NEAR(blended[1], (0x50 + 0x30) / 2, 2);
    EXPECT_NEAR(blended[2], (0x50 + 0x40) / 2, 2);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_palettised"));

    // A default-pool texture loaded by UpdateTexture expands through the palette too.
    Ref<IDirect3DTexture9> staged = make(D3DFMT_P8, D3DPOOL_SYSTEMMEM);
    Ref<IDirect3DTexture9> loaded;
    ASSERT_EQ(
        m_device->CreateTexture(4, 4, 1, 0, D3DFMT_P8, D3DPOOL_DEFAULT, loaded.Out(), nullptr),
        D3D_OK);
    ASSERT_EQ(m_device->UpdateTexture(staged.Get(), loaded.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetCurrentTexturePalette(1), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, loaded.Get()), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    DrawQuad(Quad(0, 0, 32, 32, 0xFFFFFFFF));
    EXPECT_EQ(PixelOf(Picture(), 12, 12), 0xFFF05020u);
}

// ---- Points ----

// Sprites span every stage's texture: stage 0's quadrants show across each sprite at its
// per-vertex size, and stage 1, whose vertex coordinates name its left texel only, darkens the
// right half of each sprite. The second sprite is half the first's size.
TEST_F(DrawPixels, PointSpritesSpanEveryStageTexture) {
    Ref<IDirect3DTexture9> quadrants = Texture(2, 2, [](UINT x, UINT y) {
        constexpr D3DCOLOR kColors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        return kColors[y * 2 + x];
    });
    Ref<IDirect3DTexture9> halves =
        Texture(2, 1, [](UINT x, UINT) { return x == 0 ? D3DCOLOR{0xFFFFFFFF} : 0xFF808080u; });
    struct SpriteVertex {
        float X, Y, Z, Rhw, Size;
        D3DCOLOR Color;
        float U0, V0, U1, V1;
    };
    const SpriteVertex points[2] = {
        {15.5f, 15.5f, 0.5f, 1.0f, 16.0f, 0xFFFFFFFF, 0.1f, 0.1f, 0.1f, 0.1f},
        {43.5f, 15.5f, 0.5f, 1.0f, 8.0f, 0xFFFFFFFF, 0.1f, 0.1f, 0.1f, 0.1f}};
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, quadrants.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(1, halves.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_TEX2),
              D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 2, points, sizeof(SpriteVertex)), D3D_OK);
    // The same points as plain points: one texel across each, at the render state's size.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSIZE, Bits(6.0f)), D3D_OK);
    struct PlainVertex {
        float X, Y, Z, Rhw;
        D3DCOLOR Color;
        float U0, V0, U1, V1;
    };
    const PlainVertex plain = {15.5f, 47.5f, 0.5f, 1.0f, 0xFFFFFFFF, 0.9f, 0.9f, 0.1f, 0.1f};
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &plain, sizeof(PlainVertex)), D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 10, 10), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(image, 20, 10), 0xFF008000u);
    EXPECT_EQ(PixelOf(image, 10, 20), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(image, 20, 20), 0xFF808080u);
    EXPECT_EQ(PixelOf(image, 7, 10), kBackground);
    EXPECT_EQ(PixelOf(image, 24, 10), kBackground);
    // The half-size sprite covers pixels 40-47.
    EXPECT_EQ(PixelOf(image, 40, 12), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(image, 47, 19), 0xFF808080u);
    EXPECT_EQ(PixelOf(image, 39, 12), kBackground);
    EXPECT_EQ(PixelOf(image, 48, 19), kBackground);
    // The plain point is white (texel (1, 1) of stage 0 by the left texel of stage 1) over
    // pixels 13-18.
    EXPECT_EQ(PixelOf(image, 13, 45), 0xFFFFFFFFu);
    EXPECT_EQ(PixelOf(image, 18, 50), 0xFFFFFFFFu);
    EXPECT_EQ(PixelOf(image, 12, 47), kBackground);
    EXPECT_EQ(PixelOf(image, 19, 47), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_point_sprites"));
}

// Scaled points: the size is viewport height * POINTSIZE * sqrt(1 / (A + B d + C d^2)) for
// camera distance d, then held to POINTSIZE_MIN and POINTSIZE_MAX.
TEST_F(DrawPixels, PointSizesScaleWithDistance) {
    SetCamera(Identity());
    struct Vertex {
        float X, Y, Z;
        D3DCOLOR Color;
    };
    // A 60-degree view: x / z = 0.2887 is 16 pixels off the centre.
    const float k = 0.288675f;
    const Vertex points[3] = {{-k * 2.0f, k * 2.0f, 2.0f, 0xFFE0E040}, // d 2.16: 14.8, held to 12
                              {k * 4.0f, k * 4.0f, 4.0f, 0xFF40E0E0},  // d 4.32: 7.4
                              {0.0f, -k * 16.0f, 16.0f, 0xFFE040E0}};  // d 16.5: 1.9, held to 4
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSIZE, Bits(0.5f)), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSCALE_A, Bits(0.0f)), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSCALE_C, Bits(1.0f)), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSIZE_MIN, Bits(4.0f)), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSIZE_MAX, Bits(12.0f)), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 3, points, sizeof(Vertex)), D3D_OK);
    const RgbaImage image = Picture();
    // The run of pixels of a point's colour along row y.
    const auto width = [&image](UINT y, D3DCOLOR colour) {
        int count = 0;
        for (UINT x = 0; x < kSize; ++x) {
            count += PixelOf(image, x, y) == colour ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(width(16, 0xFFE0E040), 12);
    EXPECT_NEAR(width(16, 0xFF40E0E0), 7.4, 1.0);
    EXPECT_EQ(width(48, 0xFFE040E0), 4);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_point_scale"));
}

// ---- sRGB ----

// SrgbToLinear, LinearToSrgb
//   An 8-bit value decoded from sRGB and encoded to it, as 0..255 floats.
double SrgbToLinear(double value) {
    const double c = value / 255.0;
    return 255.0 * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

double LinearToSrgb(double value) {
    const double c = value / 255.0;
    return 255.0 * (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// A grey ramp drawn four ways: decoded on sampling (top left), as stored (top right), decoded
// and encoded again on writing (bottom right, the stored ramp back); the bottom left quad
// encodes its diffuse colour. A clear while encoding is on writes its colour as it is.
TEST_F(DrawPixels, SrgbTexturesDecodeAndTargetsEncode) {
    ASSERT_TRUE(d3d9::AsDevice(m_device.Get())->MakeGLCurrent());
    if (!d3d9::GLSamplerDecodesSrgb()) {
        GTEST_SKIP() << "GL cannot switch sRGB decoding";
    }
    Ref<IDirect3DTexture9> ramp = Texture(32, 1, [](UINT x, UINT) {
        const auto v = static_cast<DWORD>(x * 8 + 4);
        return D3DCOLOR_ARGB(0xFF, v, v, v);
    });
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, ramp.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, TRUE), D3D_OK);
    DrawQuad(Quad(0, 0, 32, 32, 0xFFFFFFFF));
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, FALSE), D3D_OK);
    DrawQuad(Quad(32, 0, 64, 32, 0xFFFFFFFF));
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRGBWRITEENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, TRUE), D3D_OK);
    DrawQuad(Quad(32, 32, 64, 64, 0xFFFFFFFF));
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
    DrawQuad(Quad(0, 32, 32, 64, 0xFF373737));
    const D3DRECT corner = {0, 60, 4, 64};
    ASSERT_EQ(m_device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF373737, 1.0f, 0), D3D_OK);
    const RgbaImage image = Picture();
    for (UINT x = 0; x < 32; x += 5) {
        SCOPED_TRACE(x);
        const double stored = x * 8 + 4;
        EXPECT_NEAR(image.At(x, 8)[1], SrgbToLinear(stored), 2.0);
        EXPECT_NEAR(image.At(32 + x, 8)[1], stored, 1.0);
        EXPECT_NEAR(image.At(32 + x, 40)[1], stored, 2.0);
    }
    EXPECT_NEAR(image.At(16, 40)[0], LinearToSrgb(0x37), 2.0);
    EXPECT_EQ(PixelOf(image, 1, 62), 0xFF373737u);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_srgb"));

    // An X8R8G8B8 target encodes as well.
    Ref<IDirect3DSurface9> opaque;
    ASSERT_EQ(m_device->CreateRenderTarget(kSize, kSize, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                           FALSE, opaque.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(0, opaque.Get()), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    DrawQuad(Quad(0, 0, 32, 32, 0xFF373737));
    // DXT1 blocks decode as well, where GL has sRGB S3TC: one block of 0x848284.
    const bool srgbBlocks = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc") &&
                            (epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc_srgb") ||
                             epoxy_has_gl_extension("GL_EXT_texture_sRGB"));
    Ref<IDirect3DTexture9> block;
    ASSERT_EQ(
        m_device->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, block.Out(), nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(block->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const std::uint8_t bits[8] = {0x10, 0x84, 0x10, 0x84, 0, 0, 0, 0};
    std::memcpy(locked.pBits, bits, sizeof(bits));
    ASSERT_EQ(block->UnlockRect(0), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRGBWRITEENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, block.Get()), D3D_OK);
    DrawQuad(Quad(32, 0, 64, 32, 0xFFFFFFFF));
    const RgbaImage encoded = Picture(opaque.Get());
    EXPECT_NEAR(encoded.At(16, 16)[2], LinearToSrgb(0x37), 2.0);
    if (srgbBlocks) {
        EXPECT_NEAR(encoded.At(48, 16)[0], SrgbToLinear(0x84), 2.0);
        EXPECT_NEAR(encoded.At(48, 16)[1], SrgbToLinear(0x82), 2.0);
    }
    ASSERT_EQ(m_device->SetRenderTarget(0, m_target.Get()), D3D_OK);
}

} // namespace

// A triangle drawn into a four-sample target and resolved by StretchRect: its slanted edge
// gets pixels between the two colours, which one sample per pixel cannot give.
TEST_F(DrawPixels, AMultisampledTargetResolvesSmoothEdges) {
    Ref<IDirect3DSurface9> multisampled;
    ASSERT_EQ(m_device->CreateRenderTarget(kSize, kSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES,
                                           0, FALSE, multisampled.Out(), nullptr),
              D3D_OK);
    Ref<IDirect3DSurface9> depth;
    ASSERT_EQ(m_device->CreateDepthStencilSurface(kSize, kSize, D3DFMT_D24S8,
                                                  D3DMULTISAMPLE_4_SAMPLES, 0, FALSE, depth.Out(),
                                                  nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(0, multisampled.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetDepthStencilSurface(depth.Get()), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0),
              D3D_OK);
    const ScreenVertex triangle[3] = {{8.0f, 8.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                      {56.0f, 20.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                      {20.0f, 56.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f}};
    ASSERT_EQ(m_device->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)),
              D3D_OK);
    ASSERT_EQ(
        m_device->StretchRect(multisampled.Get(), nullptr, m_target.Get(), nullptr, D3DTEXF_NONE),
        D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_multisample_resolve"));
    // Along the long edge some pixels are partly covered.
    int partial = 0;
    for (UINT x = 8; x < 56; ++x) {
        for (UINT y = 8; y < 56; ++y) {
            const std::uint8_t red = image.At(x, y)[0];
            partial += red > 0x20 && red < 0xFF ? 1 : 0;
        }
    }
    EXPECT_GT(partial, 20);
    EXPECT_EQ(PixelOf(image, 24, 24), 0xFFFFFFFFu);
    EXPECT_EQ(PixelOf(image, 60, 60), kBackground);
}

// A vertex in clip space with a colour, and a vs_2_0 program that passes both on.
struct ClipVertex {
    float X, Y, Z, W;
    D3DCOLOR Color;
};

class PassThroughProgram : public DrawPixels {
protected:
    void SetUp() override {
        DrawPixels::SetUp();
        const std::vector<DWORD> vs = Assembled("vs_2_0\n"
                                                "dcl_position v0\n"
                                                "dcl_color v1\n"
                                                "mov oPos, v0\n"
                                                "mov oD0, v1\n");
        ASSERT_FALSE(vs.empty());
        ASSERT_EQ(m_device->CreateVertexShader(vs.data(), m_program.Out()), D3D_OK);
    }
    void TearDown() override {
        m_program.Reset();
        DrawPixels::TearDown();
    }
    Ref<IDirect3DVertexShader9> m_program;
};

// With a vertex program the planes are in its clip space: a plane x >= 0 keeps the right half
// of a quad that covers the whole target.
TEST_F(PassThroughProgram, ClipPlanesOfAVertexProgramAreInClipSpace) {
    const ClipVertex quad[4] = {{-1.0f, 1.0f, 0.5f, 1.0f, 0xFFFF8000},
                                {1.0f, 1.0f, 0.5f, 1.0f, 0xFFFF8000},
                                {-1.0f, -1.0f, 0.5f, 1.0f, 0xFFFF8000},
                                {1.0f, -1.0f, 0.5f, 1.0f, 0xFFFF8000}};
    ASSERT_EQ(m_device->SetVertexShader(m_program.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZW | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    const float plane[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_EQ(m_device->SetClipPlane(0, plane), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ClipVertex)), D3D_OK);
    const RgbaImage clipped = Picture();
    EXPECT_TRUE(d3d9test::MatchesReference(clipped, "draw_vertex_program_clip_plane"));
    EXPECT_EQ(PixelOf(clipped, 8, 32), kBackground);
    EXPECT_EQ(PixelOf(clipped, 56, 32), 0xFFFF8000u);
}

// Flat shading with a vertex program and fixed-function pixels: the triangle takes its first
// vertex's colour, as without a program.
TEST_F(PassThroughProgram, FlatShadingHoldsWithAVertexProgram) {
    const ClipVertex triangle[3] = {{-0.9f, 0.9f, 0.5f, 1.0f, 0xFF20C040},
                                    {0.9f, 0.9f, 0.5f, 1.0f, 0xFFFF0000},
                                    {-0.9f, -0.9f, 0.5f, 1.0f, 0xFF0000FF}};
    ASSERT_EQ(m_device->SetVertexShader(m_program.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZW | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ClipVertex)),
              D3D_OK);
    const RgbaImage image = Picture();
    EXPECT_EQ(PixelOf(image, 10, 10), 0xFF20C040u);
    EXPECT_EQ(PixelOf(image, 40, 10), 0xFF20C040u);
    EXPECT_EQ(PixelOf(image, 10, 40), 0xFF20C040u);
    EXPECT_EQ(PixelOf(image, 60, 60), kBackground);
}
