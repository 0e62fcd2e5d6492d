// Compiled high-level programs drawn by the device headless and read back: matrices in both
// packings, flow control on bool and int registers, every sampling function, VPOS and VFACE,
// depth and point-size outputs, and scenes compared with reviewed reference pictures (a
// high-level pair, a high-level vertex program before the fixed-function stages, an assembly
// vertex program before a high-level pixel program, and a render to texture).

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

namespace {

using d3d9test::RgbaImage;
using d3dx9test::Ref;

// On a target this size, clip x maps to pixel (x + 1) * 32 and clip y to pixel (1 - y) * 32, so
// clip (0, 0) is pixel (32, 32). The expected pixel positions in the tests follow from this.
constexpr UINT kSize = 64;
// Opaque, with three different colour channels. The tests look for it where nothing may have been
// drawn.
constexpr D3DCOLOR kBackground = 0xFF203040;

// A vertex in clip space with a texture coordinate.
struct ClipVertex {
    // Four floats of position, then two of texture coordinate: U starts at byte 16 and the vertex
    // is 24 bytes long. kClipElements repeats these offsets by hand, so the two must change
    // together.
    float X, Y, Z, W;
    float U, V;
};

constexpr D3DVERTEXELEMENT9 kClipElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

// A vertex of a lit, textured object.
struct LitVertex {
    // Position at byte 0, normal at 12, texture coordinate at 24, 32 bytes in all. kLitElements
    // states the same offsets, and DrawCube uses sizeof(LitVertex) as the stream's stride.
    float X, Y, Z;
    float NX, NY, NZ;
    float U, V;
};

// POSITION has three floats here, so a program that reads it as a four-component register gets w =
// 1. The assembly program's m4x4 on v0 needs that 1 for the translation to act.
constexpr D3DVERTEXELEMENT9 kLitElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

// The vertex program that hands clip-space positions and texture coordinates on.
constexpr const char* kPassVertex = R"(
struct Out { float4 Position : POSITION; float2 Uv : TEXCOORD0; };
Out main(float4 p : POSITION, float2 uv : TEXCOORD0)
{
    Out o;
    o.Position = p;
    o.Uv = uv;
    return o;
}
)";

// The lit, textured object's vertex program: the light's colour by the normal's angle to it,
// over an ambient colour.
constexpr const char* kLitVertex = R"(
float4x4 WorldViewProjection;
float3x3 World;
float3 LightColor;
float3 ToLight;
float3 Ambient = {0.15, 0.15, 0.2};
struct Out { float4 Position : POSITION; float4 Color : COLOR0; float2 Uv : TEXCOORD0; };
Out main(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0)
{
    Out o;
    o.Position = mul(float4(p, 1), WorldViewProjection);
    float light = max(dot(mul(n, World), ToLight), 0);
    o.Color = float4(LightColor * light + Ambient, 1);
    o.Uv = uv;
    return o;
}
)";

// ---- Row-vector matrices as Direct3D keeps them ----

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    // With row vectors the left factor acts first: a point times Product(a, b) goes through a and
    // then through b.
    D3DXMATRIX r;
    D3DXMatrixMultiply(&r, &a, &b);
    return r;
}

D3DXMATRIX Translation(float x, float y, float z) {
    // The offsets go in the last row because points are row vectors: (p, 1) times this matrix adds
    // x, y and z to p.
    D3DXMATRIX m = Identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

D3DXMATRIX RotationX(float a) {
    // For row vectors the positive sine sits above the diagonal: the y axis (0, 1, 0) turns into
    // (0, cos a, sin a).
    D3DXMATRIX m = Identity();
    m.m[1][1] = std::cos(a);
    m.m[1][2] = std::sin(a);
    m.m[2][1] = -std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
}

D3DXMATRIX RotationY(float a) {
    D3DXMATRIX m = Identity();
    m.m[0][0] = std::cos(a);
    m.m[0][2] = -std::sin(a);
    m.m[2][0] = std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
}

// A left-handed projection that sees 60 degrees high (cot 30 degrees = the square root of 3).
D3DXMATRIX Perspective(float zn, float zf) {
    // The 1 in m[2][3] copies view z into w, so the later divide is by depth. Depth zn comes out
    // as 0 and zf as 1. With 1 and 20, a point at z = 2.5 gives (2.5 - 1) * 20 / 19 / 2.5, about
    // 0.63. zn and zf must differ, or the division is by zero.
    D3DXMATRIX m;
    std::memset(&m, 0, sizeof(m));
    m.m[0][0] = 1.7320508f;
    m.m[1][1] = 1.7320508f;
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
        // u and v are the two axes that span the face. For a normal along x they are z and y, for
        // one along y they are x and z, and for one along z they are x and y. So n + s * u + t *
        // v, with s and t at -1 or 1, reaches the face's four corners.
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
        // The corners go round the edge of the face, so the two triangles below share the diagonal
        // from corner 0 to corner 2 and cover the face without overlap.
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
            // The u and v axes do not give the same winding on opposite faces, so it is measured.
            // In left-handed space a clockwise triangle has e1 x e2 along the outward normal. On
            // the +z face the first triangle gives a cross product along -z, the dot product is
            // negative, and swapping b and c turns the triangle round. Without this, culling would
            // drop some faces.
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

// The cube turned towards the camera, 2.5 in front of it.
D3DXMATRIX CubeWorld() {
    // Rotations without the translation, because the vertex programs also turn normals by this
    // matrix. Its upper 3x3 needs no inverse transpose, as a rotation keeps lengths and angles.
    return Product(RotationY(-0.7f), RotationX(0.4f));
}

D3DXMATRIX CubeWorldViewProjection() {
    // World first, then the move away from the camera, then the projection. The unit cube's
    // corners lie about 0.87 from its centre, so at 2.5 it stays between roughly 1.6 and 3.4, well
    // inside the planes at 1 and 20.
    return Product(Product(CubeWorld(), Translation(0, 0, 2.5f)), Perspective(1.0f, 20.0f));
}

// Shared ground for the drawing tests. SetUp leaves a cleared target bound and a scene open; a
// test then sets programs and constants, draws, and calls Picture, which closes the scene before
// reading. Tests that read back several times do not use Picture: they call EndScene, ReadTarget
// and BeginScene in their own loop, so that the next case finds a scene open again.
class CompiledDraws : public d3dx9test::ShaderTest {
protected:
    void SetUp() override {
        // The base class goes first because the calls below need m_device. A failed ASSERT in
        // SetUp makes GoogleTest skip the test's body, so the tests can rely on the state set
        // here.
        d3dx9test::ShaderTest::SetUp();
        ASSERT_EQ(m_device->CreateRenderTarget(kSize, kSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE,
                                               0, FALSE, m_target.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->CreateDepthStencilSurface(kSize, kSize, D3DFMT_D24S8,
                                                      D3DMULTISAMPLE_NONE, 0, FALSE, m_depth.Out(),
                                                      nullptr),
                  D3D_OK);
        // Both surfaces are bound before the Clear below, since Clear works on whatever is bound
        // at the time. Depth starts at 1, the farthest value.
        ASSERT_EQ(m_device->SetRenderTarget(0, m_target.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetDepthStencilSurface(m_depth.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(
            m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0),
            D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    void TearDown() override {
        // The surfaces are released before the base class takes down what it set up.
        m_target.Reset();
        m_depth.Reset();
        d3dx9test::ShaderTest::TearDown();
    }

    // Code
    //   The compiled tokens of a function (and its table into table when given); empty with
    //   a failure when it does not compile.
    std::vector<DWORD> Code(const std::string& source, const char* profile,
                            Ref<ID3DXConstantTable>* table = nullptr, DWORD flags = 0) {
        // ADD_FAILURE records the error and lets the function return a value, which an ASSERT
        // cannot do in a non-void function. Callers must therefore test for an empty result. The
        // entry point is fixed as "main", so each source passed in has to define it.
        Ref<ID3DXBuffer> code;
        Ref<ID3DXBuffer> errors;
        Ref<ID3DXConstantTable> constants;
        if (FAILED(D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), nullptr,
                                     nullptr, "main", profile, flags, code.Out(), errors.Out(),
                                     constants.Out()))) {
            ADD_FAILURE() << "does not compile for " << profile << ":\n"
                          << d3dx9test::TextOf(errors.Get()) << source;
            return {};
        }
        // Reached only after a successful compile: on failure the caller's table keeps whatever it
        // held.
        if (table != nullptr) {
            *table = std::move(constants);
        }
        return d3dx9test::TokensOf(code.Get());
    }

    // UseVertex, UsePixel
    //   Compiles the function and sets it as the device's program; false when either fails.
    bool UseVertex(const std::string& source, const char* profile,
                   Ref<ID3DXConstantTable>* table = nullptr, DWORD flags = 0) {
        // When the compile fails, the && stops before UseVertexTokens, so the vertex program
        // already set stays in place. The caller's ASSERT_TRUE is what ends the test.
        const std::vector<DWORD> tokens = Code(source, profile, table, flags);
        return !tokens.empty() && UseVertexTokens(tokens);
    }

    bool UseVertexTokens(const std::vector<DWORD>& tokens) {
        // Also the way in for assembled tokens, which have no source to compile. It does not look
        // for an empty vector; UseVertex and the assembly test both check that before calling.
        m_vertex.Reset();
        return m_device->CreateVertexShader(tokens.data(), m_vertex.Out()) == D3D_OK &&
               m_device->SetVertexShader(m_vertex.Get()) == D3D_OK;
    }

    bool UsePixel(const std::string& source, const char* profile,
                  Ref<ID3DXConstantTable>* table = nullptr) {
        const std::vector<DWORD> tokens = Code(source, profile, table);
        // The fixture's reference to the earlier pixel program is dropped even when the compile
        // has failed. Tests call this repeatedly to change the pixel program while the vertex
        // program stays set.
        m_pixel.Reset();
        return !tokens.empty() &&
               m_device->CreatePixelShader(tokens.data(), m_pixel.Out()) == D3D_OK &&
               m_device->SetPixelShader(m_pixel.Get()) == D3D_OK;
    }

    // DrawClipQuad
    //   A quad from (x0, y0) to (x1, y1) in clip space at depth z, texture 0..1 from its top
    //   left; clockwise on the screen unless flipped.
    void DrawClipQuad(float x0, float y0, float x1, float y1, float z = 0.5f,
                      bool flipped = false) {
        // An ASSERT that fails in here returns from this helper only. The failure is recorded, but
        // the calling test goes on to its next statement.
        Ref<IDirect3DVertexDeclaration9> declaration;
        ASSERT_EQ(m_device->CreateVertexDeclaration(kClipElements, declaration.Out()), D3D_OK);
        ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
        // Strip order: top left, top right, bottom left, bottom right. Clip y points up, so y0 is
        // the upper edge and (-1, 1, 1, -1) fills the target, where pixel x then has u = x / 64. W
        // is 1, so these values are already the final positions.
        std::array<ClipVertex, 4> quad = {{{x0, y0, z, 1, 0, 0},
                                           {x1, y0, z, 1, 1, 0},
                                           {x0, y1, z, 1, 0, 1},
                                           {x1, y1, z, 1, 1, 1}}};
        if (flipped) {
            // Exchanging the middle two vertices reverses the winding of both triangles. Each
            // vertex keeps its own position and texture coordinate, so the quad covers the same
            // area with the same mapping.
            std::swap(quad[1], quad[2]);
        }
        ASSERT_EQ(
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(ClipVertex)),
            D3D_OK);
    }

    // DrawCube
    //   The lit cube's 12 triangles from a vertex buffer.
    void DrawCube() {
        Ref<IDirect3DVertexDeclaration9> declaration;
        ASSERT_EQ(m_device->CreateVertexDeclaration(kLitElements, declaration.Out()), D3D_OK);
        const std::vector<LitVertex> cube = CubeVertices();
        Ref<IDirect3DVertexBuffer9> buffer;
        // 36 vertices of 32 bytes make 1152.
        const auto bytes = static_cast<UINT>(cube.size() * sizeof(LitVertex));
        ASSERT_EQ(m_device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                               buffer.Out(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer. The copy has to be finished and unlocked
        // before the draw reads it.
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, cube.data(), bytes);
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetStreamSource(0, buffer.Get(), 0, sizeof(LitVertex)), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12), D3D_OK);
    }

    // SetLitConstants
    //   The lit cube's constants through the vertex program's table.
    void SetLitConstants(ID3DXConstantTable* table) {
        // The matrices are passed in row-vector form without a transpose; the table arranges them
        // in registers as the program's packing asks. The vectors have four components while the
        // program declares float3, so their w plays no part in the lighting.
        const D3DXMATRIX all = CubeWorldViewProjection();
        const D3DXMATRIX world = CubeWorld();
        const D3DXVECTOR4 color(0.9f, 0.8f, 0.6f, 1.0f);
        const D3DXVECTOR4 toLight(-0.3f, 0.5f, -0.8f, 0.0f);
        // Sends Ambient, the one variable in kLitVertex with an initialiser, which nothing below
        // sets. Coming first, it cannot overwrite the values that follow.
        ASSERT_EQ(table->SetDefaults(m_device.Get()), D3D_OK);
        ASSERT_EQ(table->SetMatrix(m_device.Get(), "WorldViewProjection", &all), D3D_OK);
        ASSERT_EQ(table->SetMatrix(m_device.Get(), "World", &world), D3D_OK);
        ASSERT_EQ(table->SetVector(m_device.Get(), "LightColor", &color), D3D_OK);
        ASSERT_EQ(table->SetVector(m_device.Get(), "ToLight", &toLight), D3D_OK);
    }

    // A texture of one format: its levels filled by level(level, x, y) as A8R8G8B8.
    Ref<IDirect3DTexture9> Texture(UINT width, UINT height, UINT levels,
                                   const std::function<D3DCOLOR(UINT, UINT, UINT)>& texel) {
        // levels must be at least 1: CreateTexture takes 0 as a request for the full chain, but
        // the loop below would then fill nothing. EXPECT stands in for ASSERT because the function
        // returns a value, so the loop condition also checks that the texture exists.
        Ref<IDirect3DTexture9> texture;
        EXPECT_EQ(m_device->CreateTexture(width, height, levels, 0, D3DFMT_A8R8G8B8,
                                          D3DPOOL_MANAGED, texture.Out(), nullptr),
                  D3D_OK);
        for (UINT level = 0; texture && level < levels; ++level) {
            D3DLOCKED_RECT locked{};
            if (texture->LockRect(level, &locked, nullptr, 0) != D3D_OK) {
                ADD_FAILURE() << "no texture level";
                break;
            }
            // Each level halves the one before and stops at 1: a width of 64 gives 32 at level 1,
            // and a height of 1 stays 1.
            const UINT w = std::max(1u, width >> level);
            const UINT h = std::max(1u, height >> level);
            for (UINT y = 0; y < h; ++y) {
                // Pitch is in bytes and may be more than width * 4, so rows are found through it.
                // Dividing by 4 turns it into a step in D3DCOLOR units.
                auto* row =
                    static_cast<D3DCOLOR*>(locked.pBits) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch) / 4;
                for (UINT x = 0; x < w; ++x) {
                    row[x] = texel(level, x, y);
                }
            }
            texture->UnlockRect(level);
        }
        return texture;
    }

    // Picture
    //   Ends the scene and reads the target back.
    RgbaImage Picture(IDirect3DSurface9* target = nullptr) {
        // The read-back needs the scene closed. Nothing here opens it again, so a test calls this
        // once, after its last draw.
        EXPECT_EQ(m_device->EndScene(), D3D_OK);
        RgbaImage image;
        EXPECT_TRUE(d3d9test::ReadTarget(m_device.Get(),
                                         target != nullptr ? target : m_target.Get(), image));
        return image;
    }

    static D3DCOLOR PixelOf(const RgbaImage& image, UINT x, UINT y) {
        // The image stores bytes as red, green, blue, alpha. They are packed in D3DCOLOR order, so
        // the bytes 20 30 40 FF in hex become 0xFF203040 and compare directly with the colour
        // constants.
        const std::uint8_t* p = image.At(x, y);
        return static_cast<D3DCOLOR>(p[3]) << 24 | static_cast<D3DCOLOR>(p[0]) << 16 |
               static_cast<D3DCOLOR>(p[1]) << 8 | p[2];
    }

    // ExpectNear
    //   Each channel of the pixel within tolerance of the colour's.
    static void ExpectNear(const RgbaImage& image, UINT x, UINT y, D3DCOLOR color,
                           int tolerance = 2) {
        const D3DCOLOR got = PixelOf(image, x, y);
        // Shifts 0, 8, 16 and 24 pick blue, green, red and alpha in turn. Comparing channel by
        // channel keeps a rounding step in one of them from looking like a large difference in the
        // packed number. The default of 2 lets 0.5 come out as 127 or 128.
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>(got >> shift & 0xFF);
            const int b = static_cast<int>(color >> shift & 0xFF);
            EXPECT_LE(std::abs(a - b), tolerance)
                << std::hex << "at (" << std::dec << x << ", " << y << ") " << std::hex << got
                << " for " << color;
        }
    }

    // Held by the fixture so that tests can go back to the main target after drawing elsewhere.
    Ref<IDirect3DSurface9> m_target;
    Ref<IDirect3DSurface9> m_depth;
    Ref<IDirect3DVertexShader9> m_vertex;
    Ref<IDirect3DPixelShader9> m_pixel;
};

// Takes no inputs, so it works behind a vertex program that outputs nothing but a position.
constexpr const char* kYellow = "float4 main() : COLOR { return float4(1, 1, 0, 1); }";

// A matrix with a translation, set through the table, lands in c0 to c3 as the packing says
// and moves the quad on the screen in both packings.
TEST_F(CompiledDraws, AMatrixWithATranslationInBothPackings) {
    const char* kMoved = "float4x4 World;\n"
                         "float4 main(float4 p : POSITION) : POSITION { return mul(p, World); }\n";
    struct Case {
        const char* Name;
        DWORD Flags;
        // The register and component that hold the x translation.
        UINT Register;
        UINT Component;
    };
    // World starts at c0. In column-major packing a register holds one column, so the x
    // translation m[3][0] is the fourth component of c0, float 3 of those read back. In row-major
    // packing a register holds one row, so it is the first component of c3, float 12.
    const Case cases[] = {{"column-major", 0, 0, 3},
                          {"row-major", D3DXSHADER_PACKMATRIX_ROWMAJOR, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The quad covers only a small part of the target, so the last case's picture has to be
        // wiped: it would otherwise satisfy the checks even if this case drew nothing.
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
        Ref<ID3DXConstantTable> table;
        ASSERT_TRUE(UseVertex(kMoved, "vs_2_0", &table, c.Flags));
        ASSERT_TRUE(UsePixel(kYellow, "ps_2_0"));
        const D3DXMATRIX moved = Translation(-0.5f, 0.5f, 0.0f);
        ASSERT_EQ(table->SetMatrix(m_device.Get(), "World", &moved), D3D_OK);
        // Reading c0 to c3 back checks the layout apart from the picture. Exact comparison works
        // because -0.5 has an exact float value and is only copied.
        float registers[16] = {};
        ASSERT_EQ(m_device->GetVertexShaderConstantF(0, registers, 4), D3D_OK);
        EXPECT_EQ(registers[c.Register * 4 + c.Component], -0.5f);
        // From (0, 0)-(0.25, -0.25) in clip space to (-0.5, 0.5)-(-0.25, 0.25): pixels 16-23
        // across and down instead of 32-39.
        DrawClipQuad(0.0f, 0.0f, 0.25f, -0.25f);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        RgbaImage image;
        ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), m_target.Get(), image));
        ExpectNear(image, 16, 16, 0xFFFFFF00);
        ExpectNear(image, 23, 23, 0xFFFFFF00);
        // Just past the right edge, just above the top edge, and then a pixel that the quad would
        // cover had it not been moved.
        ExpectNear(image, 24, 20, kBackground);
        ExpectNear(image, 20, 15, kBackground);
        ExpectNear(image, 35, 35, kBackground);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }
}

// Flow control on the device's registers: a loop over i0 and a branch on b0.
TEST_F(CompiledDraws, AStaticBranchOnABoolInB0AndALoopOverAnIntInI0) {
    // Direct3D 9 pairs ps_3_0 with vs_3_0, so the pass-through program is compiled for the higher
    // profile here.
    ASSERT_TRUE(UseVertex(kPassVertex, "vs_3_0"));
    ASSERT_TRUE(UsePixel("bool Invert;\nint Steps;\n"
                         "float4 main(float2 uv : TEXCOORD0) : COLOR {\n"
                         "    float4 c = float4(0, 0, 0, 1);\n"
                         "    for (int i = 0; i < Steps; i++) { c.r += 0.25; }\n"
                         "    if (Invert) { c.g = 1; }\n"
                         "    return c;\n"
                         "}\n",
                         "ps_3_0"));
    struct Case {
        int Steps;
        BOOL Invert;
        D3DCOLOR Expected;
    };
    // Each step adds 0.25 to red: none leaves black, two give 0.5 or 0x80, and four give full red.
    // In the last case the branch also adds green, which makes yellow.
    const Case cases[] = {{0, FALSE, 0xFF000000}, {2, FALSE, 0xFF800000}, {4, TRUE, 0xFFFFFF00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Steps);
        // An integer register is four ints wide and the loop count goes in the first. The test
        // writes i0 and b0 directly, without a constant table, so it also depends on the compiler
        // placing Steps and Invert there.
        const int steps[4] = {c.Steps, 0, 0, 0};
        ASSERT_EQ(m_device->SetPixelShaderConstantI(0, steps, 1), D3D_OK);
        ASSERT_EQ(m_device->SetPixelShaderConstantB(0, &c.Invert, 1), D3D_OK);
        // Fills the whole target, so the previous case's picture is overwritten and needs no
        // clear.
        DrawClipQuad(-1, 1, 1, -1);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        RgbaImage image;
        ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), m_target.Get(), image));
        ExpectNear(image, 30, 30, c.Expected);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }
}

// Each sampling function reads what its texture holds where it says.
TEST_F(CompiledDraws, EverySamplingFunctionReadsItsTexture) {
    // Two levels: red, then blue.
    Ref<IDirect3DTexture9> mips = Texture(kSize, kSize, 2, [](UINT level, UINT, UINT) {
        return level == 0 ? D3DCOLOR{0xFFFF0000} : D3DCOLOR{0xFF0000FF};
    });
    // Red on the left, green on the right.
    Ref<IDirect3DTexture9> halves = Texture(2, 1, 1, [](UINT, UINT x, UINT) {
        // With two texels across, the colour changes at u = 0.5, which is pixel 32 of a
        // full-target quad.
        return x == 0 ? D3DCOLOR{0xFFFF0000} : D3DCOLOR{0xFF00FF00};
    });
    Ref<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(
        m_device->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube.Out(), nullptr),
        D3D_OK);
    // In the order of D3DCUBEMAP_FACES: +x, -x, +y, -y, +z, -z. Six different colours show which
    // face a lookup reached.
    const D3DCOLOR faces[6] = {0xFF00FF00, 0xFFFF0000, 0xFF0000FF,
                               0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    for (UINT face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0),
                  D3D_OK);
        *static_cast<D3DCOLOR*>(locked.pBits) = faces[face];
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
    }
    // Two slices: blue, then white.
    Ref<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(m_device->CreateVolumeTexture(1, 1, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            volume.Out(), nullptr),
              D3D_OK);
    // SlicePitch is the distance in bytes from one slice to the next, so the second slice's single
    // texel is found by adding it to a byte pointer.
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    *static_cast<D3DCOLOR*>(box.pBits) = 0xFF0000FF;
    *reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(box.pBits) + box.SlicePitch) = 0xFFFFFFFF;
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);

    // Sampler and Value are pasted into a one-line pixel program. X is the column to check, in row
    // 30.
    struct Case {
        const char* Name;
        const char* Sampler;
        const char* Value;
        IDirect3DBaseTexture9* Texture;
        UINT X;
        D3DCOLOR Expected;
    };
    // The 64-texel mip texture on 64 pixels naturally gives level 0, red, so blue shows that the
    // lod or bias of 1 took effect. At pixel 20, u is 0.3125: tex2Dproj must divide the doubled
    // coordinate by w = 2 to stay on red, as 0.625 would read green. A cube lookup goes to the
    // face of the largest component, so (0.1, -1, 0.3) reads -y, yellow. In the volume, 0.75 falls
    // in the second slice and 0.25 in the first.
    const Case cases[] = {
        {"tex2D", "sampler2D", "tex2D(S, uv)", halves.Get(), 8, 0xFFFF0000},
        {"tex2D right", "sampler2D", "tex2D(S, uv)", halves.Get(), 40, 0xFF00FF00},
        {"tex2Dproj divides by w", "sampler2D", "tex2Dproj(S, float4(uv, 0, 1) * 2)", halves.Get(),
         20, 0xFFFF0000},
        {"tex2Dlod takes its level", "sampler2D", "tex2Dlod(S, float4(uv, 0, 1))", mips.Get(), 30,
         0xFF0000FF},
        {"tex2Dbias moves the level", "sampler2D", "tex2Dbias(S, float4(uv, 0, 1))", mips.Get(), 30,
         0xFF0000FF},
        {"tex2D at level 0", "sampler2D", "tex2D(S, uv)", mips.Get(), 30, 0xFFFF0000},
        {"texCUBE", "samplerCUBE", "texCUBE(S, float3(1, 0.2, 0.3))", cube.Get(), 30, 0xFF00FF00},
        {"texCUBE -y", "samplerCUBE", "texCUBE(S, float3(0.1, -1, 0.3))", cube.Get(), 30,
         0xFFFFFF00},
        {"tex3D", "sampler3D", "tex3D(S, float3(uv, 0.75))", volume.Get(), 30, 0xFFFFFFFF},
        {"tex3D front", "sampler3D", "tex3D(S, float3(uv, 0.25))", volume.Get(), 30, 0xFF0000FF},
    };
    ASSERT_TRUE(UseVertex(kPassVertex, "vs_3_0"));
    // Point sampling within and between levels returns single texels. Linear filtering would blend
    // neighbouring colours, and the exact expected values would not hold.
    for (DWORD state : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER}) {
        ASSERT_EQ(
            m_device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(state), D3DTEXF_POINT),
            D3D_OK);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string source = std::string(c.Sampler) +
                                   " S;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR { return " +
                                   c.Value + "; }\n";
        ASSERT_TRUE(UsePixel(source, "ps_3_0"));
        // S is the program's one sampler and sits at index 0, the same index the point filters
        // were set on.
        ASSERT_EQ(m_device->SetTexture(0, c.Texture), D3D_OK);
        DrawClipQuad(-1, 1, 1, -1);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        RgbaImage image;
        ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), m_target.Get(), image));
        ExpectNear(image, c.X, 30, c.Expected);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }
}

// VPOS counts pixels from the top left with Direct3D's whole-number centres; VFACE is +1 on
// the front (clockwise) face and -1 on the back.
TEST_F(CompiledDraws, VposAndVfaceInPs30) {
    ASSERT_TRUE(UseVertex(kPassVertex, "vs_3_0"));
    // Multiplying by 4 / 255 makes a channel's byte four times the coordinate: pixel (5, 9) gives
    // 20 and 36. The largest coordinate, 63, gives 252, which still fits.
    ASSERT_TRUE(UsePixel("float4 main(float2 pos : VPOS, float face : VFACE) : COLOR {\n"
                         "    return float4(pos.x * 4 / 255, pos.y * 4 / 255, face > 0, 1);\n"
                         "}\n",
                         "ps_3_0"));
    // One of the quads below faces away, and culling would remove it before VFACE could be read.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    // The left half, pixels 0 to 31, faces front and gets blue 255. The flipped quad fills the
    // right half, so pixel (40, 2) gives 160, 8 and no blue.
    DrawClipQuad(-1, 1, 0, -1);
    DrawClipQuad(0, 1, 1, -1, 0.5f, true);
    const RgbaImage image = Picture();
    ExpectNear(image, 0, 0, 0xFF0000FF, 1);
    ExpectNear(image, 5, 9, D3DCOLOR_ARGB(0xFF, 20, 36, 0xFF), 1);
    ExpectNear(image, 31, 63, D3DCOLOR_ARGB(0xFF, 124, 252, 0xFF), 1);
    ExpectNear(image, 40, 2, D3DCOLOR_ARGB(0xFF, 160, 8, 0), 1);
}

// DEPTH replaces the depth the rasteriser gave: a later quad nearer than the rasterised depth
// but farther than the written one stays hidden.
TEST_F(CompiledDraws, DepthWrittenByThePixelProgramHidesWhatIsBehind) {
    ASSERT_TRUE(UseVertex(kPassVertex, "vs_2_0"));
    ASSERT_TRUE(UsePixel("float4 main(float2 uv : TEXCOORD0, out float depth : DEPTH) : COLOR {\n"
                         "    depth = uv.x < 0.5 ? 0.25 : 0.9;\n"
                         "    return float4(1, 0, 0, 1);\n"
                         "}\n",
                         "ps_2_0"));
    // Depth testing is set before the first draw, because that draw has to store the depths that
    // the second is compared with.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL), D3D_OK);
    // Rasterised at 0.9, but the program writes 0.25 on the left half and 0.9 on the right. The
    // yellow quad at 0.5 therefore fails on the left and passes on the right. If the written depth
    // were ignored, yellow would show on both sides.
    DrawClipQuad(-1, 1, 1, -1, 0.9f);
    ASSERT_TRUE(UsePixel(kYellow, "ps_2_0"));
    DrawClipQuad(-1, 1, 1, -1, 0.5f);
    const RgbaImage image = Picture();
    ExpectNear(image, 10, 30, 0xFFFF0000);
    ExpectNear(image, 50, 30, 0xFFFFFF00);
}

// PSIZE sets the size of the points drawn.
TEST_F(CompiledDraws, PointSizeFromTheVertexProgram) {
    ASSERT_TRUE(UseVertex("float Size;\n"
                          "float4 main(float4 p : POSITION, out float size : PSIZE) : POSITION {\n"
                          "    size = Size;\n"
                          "    return p;\n"
                          "}\n",
                          "vs_2_0"));
    ASSERT_TRUE(UsePixel(kYellow, "ps_2_0"));
    // Size is the program's one constant and is set straight into c0. Only the first component is
    // read.
    const float size[4] = {9.0f, 0, 0, 0};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, size, 1), D3D_OK);
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(kClipElements, declaration.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    // Clip (0, 0) is pixel (32, 32). A size of 9 reaches 4.5 to each side and so takes in pixels
    // 28 to 36 both ways.
    const ClipVertex point = {0.0f, 0.0f, 0.5f, 1.0f, 0, 0};
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ClipVertex)), D3D_OK);
    const RgbaImage image = Picture();
    int lit = 0;
    for (UINT y = 0; y < kSize; ++y) {
        for (UINT x = 0; x < kSize; ++x) {
            // Counts exact yellow, with no tolerance, so a point with blended edges would come up
            // short.
            lit += PixelOf(image, x, y) == 0xFFFFFF00 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 81) << "a point of 9 by 9 pixels";
}

// Points drawn as sprites give a compiled pixel program the sprite's texture coordinates,
// (0, 0) at its top left.
TEST_F(CompiledDraws, PointSpritesGiveTheirCoordinatesToACompiledPixelProgram) {
    // The program writes a texture coordinate of its own, (0.5, 0.5). If the sprite's coordinates
    // did not replace it, the point would have one flat colour with red and green near 128.
    ASSERT_TRUE(UseVertex("float4 main(float4 p : POSITION, out float size : PSIZE,\n"
                          "            out float2 uv : TEXCOORD0) : POSITION {\n"
                          "    size = 16;\n"
                          "    uv = float2(0.5, 0.5);\n"
                          "    return p;\n"
                          "}\n",
                          "vs_2_0"));
    ASSERT_TRUE(UsePixel("float4 main(float2 uv : TEXCOORD0) : COLOR { return float4(uv, 0, 1); }",
                         "ps_2_0"));
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE), D3D_OK);
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(kClipElements, declaration.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    const ClipVertex point = {0.0f, 0.0f, 0.5f, 1.0f, 0, 0};
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ClipVertex)), D3D_OK);
    const RgbaImage image = Picture();
    // The sprite covers pixels 24 to 39, its coordinate 0 at the first and 1/16 more at each
    // pixel after it, as the device gives sprites to any pixel program; the vertex program's
    // (0.5, 0.5) reaches none.
    ExpectNear(image, 24, 24, D3DCOLOR_ARGB(0xFF, 0, 0, 0), 2);
    // The last pixel is 15 after the first: 15 / 16 of 255 is 239.
    ExpectNear(image, 39, 24, D3DCOLOR_ARGB(0xFF, 239, 0, 0), 2);
    ExpectNear(image, 24, 39, D3DCOLOR_ARGB(0xFF, 0, 239, 0), 2);
    ExpectNear(image, 22, 30, kBackground);
}

// The device's user clip planes cut what a compiled vertex program draws, in its clip space.
TEST_F(CompiledDraws, UserClipPlanesCutACompiledVertexProgram) {
    ASSERT_TRUE(UseVertex(kPassVertex, "vs_2_0"));
    ASSERT_TRUE(UsePixel(kYellow, "ps_2_0"));
    const float plane[4] = {-1.0f, 0.0f, 0.0f, 0.0f}; // keeps x <= 0
    // A point is kept when its dot product with the plane is not negative, here -x >= 0. With a
    // vertex program set, Direct3D 9 takes the plane in clip space, so no view or projection
    // matrix enters into it.
    ASSERT_EQ(m_device->SetClipPlane(0, plane), D3D_OK);
    // The value is a bit mask: bit 0 turns on plane 0.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1), D3D_OK);
    DrawClipQuad(-1, 1, 1, -1);
    const RgbaImage image = Picture();
    // Pixel 10 lies at clip x of about -0.69 and is kept; pixel 50 lies at about 0.56 and is cut.
    ExpectNear(image, 10, 30, 0xFFFFFF00);
    ExpectNear(image, 50, 30, kBackground);
}

// A high-level pair: the lit cube, its texture modulated and a constant added per pixel.
TEST_F(CompiledDraws, AHighLevelPair) {
    Ref<ID3DXConstantTable> vertexTable;
    Ref<ID3DXConstantTable> pixelTable;
    ASSERT_TRUE(UseVertex(kLitVertex, "vs_2_0", &vertexTable));
    // Added comes after the product, so it lifts red and blue even where the texture or the light
    // is dark.
    ASSERT_TRUE(UsePixel("sampler2D Base;\nfloat4 Added;\n"
                         "float4 main(float4 c : COLOR0, float2 uv : TEXCOORD0) : COLOR {\n"
                         "    return tex2D(Base, uv) * c + Added;\n"
                         "}\n",
                         "ps_2_0", &pixelTable));
    SetLitConstants(vertexTable.Get());
    const D3DXVECTOR4 added(0.05f, 0.0f, 0.1f, 0.0f);
    ASSERT_EQ(pixelTable->SetVector(m_device.Get(), "Added", &added), D3D_OK);
    Ref<IDirect3DTexture9> texture = Texture(4, 4, 1, [](UINT, UINT x, UINT y) {
        return (x + y) % 2 == 0 ? D3DCOLOR{0xFFFFFFFF} : D3DCOLOR{0xFF4080FF};
    });
    // The sampler's number is taken from the table, so the test does not depend on where the
    // compiler puts Base.
    ASSERT_EQ(m_device->SetTexture(pixelTable->GetSamplerIndex("Base"), texture.Get()), D3D_OK);
    DrawCube();
    const RgbaImage image = Picture();
    // Two quick checks before the reference picture: the corner must be untouched and the centre
    // covered. They tell a missing cube, or one that fills the target, from a small difference in
    // shading.
    EXPECT_EQ(PixelOf(image, 0, 0), kBackground);
    EXPECT_NE(PixelOf(image, 32, 32), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "hlsl_pair"));
}

// A high-level vertex program before the fixed-function stages: its colour and texture
// coordinate reach the stage's modulation.
TEST_F(CompiledDraws, AHighLevelVertexProgramWithFixedFunctionStages) {
    Ref<ID3DXConstantTable> table;
    // A 1.1 vertex program can be followed by the fixed-function stages; a 3.0 one would need a
    // 3.0 pixel program behind it.
    ASSERT_TRUE(UseVertex(kLitVertex, "vs_1_1", &table));
    SetLitConstants(table.Get());
    // With no pixel program set, the texture stages colour the pixels. Stage 0 multiplies the
    // texture by the interpolated vertex colour, so the program's COLOR0 and TEXCOORD0 both show
    // in the result.
    ASSERT_EQ(m_device->SetPixelShader(nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    Ref<IDirect3DTexture9> texture = Texture(8, 8, 1, [](UINT, UINT x, UINT y) {
        // Integer division splits the 8 by 8 texture into four 4 by 4 blocks: white at the top
        // left and bottom right, green in the other two.
        return x / 4 == y / 4 ? D3DCOLOR{0xFFFFFFFF} : D3DCOLOR{0xFF30C030};
    });
    ASSERT_EQ(m_device->SetTexture(0, texture.Get()), D3D_OK);
    DrawCube();
    const RgbaImage image = Picture();
    EXPECT_NE(PixelOf(image, 32, 32), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "hlsl_vertex_fixed_stages"));
}

// An assembly vertex program before a high-level pixel program: stripes across the texture
// coordinate in the lit colour.
TEST_F(CompiledDraws, AnAssemblyVertexProgramWithAHighLevelPixelProgram) {
    // The same lighting as kLitVertex with registers chosen by hand: c0 to c3 hold the full
    // transform, c4 the light's colour, c5 the direction to it, c6 the ambient colour and c8 to
    // c10 the world rotation. c7 is defined in the program as the zero that max clamps against.
    // The uploads below must keep to this layout.
    const std::vector<DWORD> vs = d3dx9test::Assemble("vs_2_0\n"
                                                      "def c7, 0, 0, 0, 0\n"
                                                      "dcl_position v0\n"
                                                      "dcl_normal v1\n"
                                                      "dcl_texcoord0 v2\n"
                                                      "m4x4 oPos, v0, c0\n"
                                                      "m3x3 r0.xyz, v1, c8\n"
                                                      "dp3 r1.x, r0, c5\n"
                                                      "max r1.x, r1.x, c7.x\n"
                                                      "mad oD0, c4, r1.x, c6\n"
                                                      "mov oT0, v2\n")
                                      .Tokens;
    ASSERT_FALSE(vs.empty());
    ASSERT_TRUE(UseVertexTokens(vs));
    // With Stripes at 6, band depends on the fraction of (u + v) * 3. A sum of 0.1 gives 0.3 and
    // full brightness; a sum of 0.2 gives 0.6 and the factor 0.4.
    ASSERT_TRUE(UsePixel("float Stripes = 6;\n"
                         "float4 main(float4 c : COLOR0, float2 uv : TEXCOORD0) : COLOR {\n"
                         "    float band = frac((uv.x + uv.y) * Stripes * 0.5) < 0.5 ? 1 : 0.4;\n"
                         "    return float4(c.rgb * band, 1);\n"
                         "}\n",
                         "ps_2_0"));
    D3DXMATRIX all;
    D3DXMATRIX world;
    const D3DXMATRIX allRows = CubeWorldViewProjection();
    const D3DXMATRIX worldRows = CubeWorld();
    // m4x4 and m3x3 take the dot product of the vector with one register after another, so each
    // register must hold a column of the row-vector matrix. No constant table does that here,
    // hence the transposes.
    D3DXMatrixTranspose(&all, &allRows);
    D3DXMatrixTranspose(&world, &worldRows);
    const float colors[12] = {0.9f,  0.8f, 0.6f,  1.0f,  -0.3f, 0.5f,
                              -0.8f, 0.0f, 0.15f, 0.15f, 0.2f,  1.0f};
    const float stripes[4] = {6.0f, 0, 0, 0};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, &all.m[0][0], 4), D3D_OK);
    // Three registers, c4 to c6, which stops short of the c7 defined by the program.
    ASSERT_EQ(m_device->SetVertexShaderConstantF(4, colors, 3), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShaderConstantF(8, &world.m[0][0], 3), D3D_OK);
    // An initialiser such as Stripes = 6 reaches the device through a constant table's
    // SetDefaults. No table is kept here, so the test writes the value to c0 itself.
    ASSERT_EQ(m_device->SetPixelShaderConstantF(0, stripes, 1), D3D_OK);
    DrawCube();
    const RgbaImage image = Picture();
    EXPECT_NE(PixelOf(image, 32, 32), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "asm_vertex_hlsl_pixel"));
}

// A high-level pair drawn into a texture, which a second pixel program samples on the screen
// with its channels turned.
TEST_F(CompiledDraws, RenderToTextureAndSampleItBack) {
    constexpr UINT kInner = 32;
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(kInner, kInner, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, texture.Out(), nullptr),
              D3D_OK);
    Ref<IDirect3DSurface9> level;
    ASSERT_EQ(texture->GetSurfaceLevel(0, level.Out()), D3D_OK);
    // Setting a render target also resets the viewport to its full size, so clip space now spans
    // 32 by 32 pixels. The scene opened in SetUp stays open across the change.
    ASSERT_EQ(m_device->SetRenderTarget(0, level.Get()), D3D_OK);
    // This pass needs no depth, so the surface is unbound and testing turned off. The Clear below
    // names the colour target alone, as there is no depth buffer to clear.
    ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0), D3D_OK);
    ASSERT_TRUE(UseVertex(kPassVertex, "vs_2_0"));
    ASSERT_TRUE(UsePixel("float4 main(float2 uv : TEXCOORD0) : COLOR {\n"
                         "    return float4(uv, 1 - uv.x * uv.y, 1);\n"
                         "}\n",
                         "ps_2_0"));
    // Covers texels 4 to 27 and leaves a border of the clear colour four texels wide.
    DrawClipQuad(-0.75f, 0.75f, 0.75f, -0.75f);

    // The texture must stop being the render target before the second pass can sample it.
    ASSERT_EQ(m_device->SetRenderTarget(0, m_target.Get()), D3D_OK);
    Ref<ID3DXConstantTable> table;
    // Only the pixel program changes; the pass-through vertex program stays set. The swizzle puts
    // green in red, blue in green and red in blue.
    ASSERT_TRUE(UsePixel("sampler2D Scene;\n"
                         "float4 main(float2 uv : TEXCOORD0) : COLOR {\n"
                         "    return tex2D(Scene, uv).gbra;\n"
                         "}\n",
                         "ps_2_0", &table));
    ASSERT_EQ(m_device->SetTexture(table->GetSamplerIndex("Scene"), texture.Get()), D3D_OK);
    // Covers pixels 16 to 47, 32 each way, which shows the texture at one texel per pixel.
    DrawClipQuad(-0.5f, 0.5f, 0.5f, -0.5f);
    const RgbaImage image = Picture();
    // Pixel (17, 17) falls within the texture's border. The clear colour is grey, so turning the
    // channels leaves it the same and the comparison can be exact. Pixel (5, 5) lies outside the
    // quad and keeps the main target's background.
    EXPECT_EQ(PixelOf(image, 17, 17), 0xFF404040u) << "the texture's clear colour";
    EXPECT_EQ(PixelOf(image, 5, 5), kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "hlsl_render_to_texture"));
}

} // namespace
