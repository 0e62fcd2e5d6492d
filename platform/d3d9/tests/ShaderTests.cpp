/*
 * Feeds hand-assembled token streams and vertex element arrays to a device and checks what it
 * keeps, what it refuses and what a reset leaves. The fixture creates the device before a test
 * body runs, and the streams below are shared by the tests. A stream goes in through a Create call
 * and comes back through FunctionOf, so comparing two vectors checks length and content at once.
 * The test of refused versions also builds devices from a system description with lowered caps,
 * because the limits depend on the card and on the kind of vertex processing.
 */
#include <cstring>
#include <vector>

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::LayerTest;
using d3d9test::PresentParameters;
using d3d9test::Ref;

namespace {

// A fatal failure in SetUp keeps the test body from running, so the tests use m_device without
// checking it.
class Shaders : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }
};

// vs_1_1: dcl_position v0; m4x4 oPos, v0, c0; end.
const std::vector<DWORD> kVs11 = {0xFFFE0101, 0x0000001F, 0x80000000, 0x900F0000, 0x00000014,
                                  0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF};
// vs_3_0 with a comment: dcl_position v0; dcl_position o0; mov o0, v0; end.
const std::vector<DWORD> kVs30 = {0xFFFE0300, 0x0001FFFE, 0x42415443, 0x0200001F, 0x80000000,
                                  0x900F0000, 0x0200001F, 0x80000000, 0xE00F0000, 0x02000001,
                                  0xE00F0000, 0x90E40000, 0x0000FFFF};
// ps_2_0: def c0, 1, 0, 0, 1; mov oC0, c0; end.
const std::vector<DWORD> kPs20 = {0xFFFF0200, 0x05000051, 0xA00F0000, 0x3F800000,
                                  0x00000000, 0x00000000, 0x3F800000, 0x02000001,
                                  0x800F0800, 0xA0E40000, 0x0000FFFF};

// The first call, without a buffer, yields the size in bytes and the second copies: kVs11 has nine
// tokens, so 36. Expectations are non-fatal here because gtest's ASSERT macros need a function
// that returns void.
template <class Shader>
std::vector<DWORD> FunctionOf(Shader* shader) {
    UINT size = 0;
    EXPECT_EQ(shader->GetFunction(nullptr, &size), D3D_OK);
    std::vector<DWORD> tokens(size / sizeof(DWORD));
    EXPECT_EQ(shader->GetFunction(tokens.data(), &size), D3D_OK);
    return tokens;
}

} // namespace

TEST_F(Shaders, KeepTheirTokenStreams) {
    // The caller's buffer runs on past the end token; the shader keeps only its program.
    std::vector<DWORD> buffer = kVs11;
    buffer.push_back(0xDEADBEEF);
    Ref<IDirect3DVertexShader9> vs11;
    ASSERT_EQ(m_device->CreateVertexShader(buffer.data(), vs11.Out()), D3D_OK);
    EXPECT_EQ(FunctionOf(vs11.Get()), kVs11);

    Ref<IDirect3DVertexShader9> vs30;
    ASSERT_EQ(m_device->CreateVertexShader(kVs30.data(), vs30.Out()), D3D_OK);
    // The comment token 0x0001FFFE announces one token of payload, and both must come back along
    // with the instructions.
    EXPECT_EQ(FunctionOf(vs30.Get()), kVs30);

    Ref<IDirect3DPixelShader9> ps20;
    ASSERT_EQ(m_device->CreatePixelShader(kPs20.data(), ps20.Out()), D3D_OK);
    EXPECT_EQ(FunctionOf(ps20.Get()), kPs20);

    // Eight bytes hold two tokens while the program takes 44, so the call has to fail instead of
    // copying a part.
    UINT small = 8;
    std::vector<DWORD> tooSmall(2);
    EXPECT_EQ(ps20->GetFunction(tooSmall.data(), &small), D3DERR_INVALIDCALL);
    EXPECT_EQ(ps20->GetFunction(nullptr, nullptr), D3DERR_INVALIDCALL);

    Ref<IDirect3DDevice9> device;
    ASSERT_EQ(ps20->GetDevice(device.Out()), D3D_OK);
    EXPECT_EQ(device.Get(), m_device.Get());
}

TEST_F(Shaders, VersionsTheDeviceCannotRunAreRefused) {
    Ref<IDirect3DVertexShader9> vs;
    Ref<IDirect3DPixelShader9> ps;
    // The upper half of the version token tells the stage, 0xFFFE for vertex and 0xFFFF for pixel,
    // so each stream is refused by the other stage's call.
    EXPECT_EQ(m_device->CreateVertexShader(kPs20.data(), vs.Out()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreatePixelShader(kVs11.data(), ps.Out()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateVertexShader(nullptr, vs.Out()), D3DERR_INVALIDCALL);
    std::vector<DWORD> future = kVs30;
    // Only the version changes, to 4.0; the body is still the one that is accepted as vs_3_0.
    future[0] = 0xFFFE0400;
    EXPECT_EQ(m_device->CreateVertexShader(future.data(), vs.Out()), D3DERR_INVALIDCALL);

    // A card of shader model 1.4 runs no ps_2_0, and no vs_3_0 in hardware.
    d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
    system.Adapters[0].Hal.Caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    system.Adapters[0].Hal.Caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    // Must come before Direct3DCreate9, so that the object made next sees the lowered caps.
    d3d9::SetSystemDescription(system);
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
    D3DPRESENT_PARAMETERS pp = PresentParameters(64, 64);
    Ref<IDirect3DDevice9> old;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, old.Out()),
              D3D_OK);
    EXPECT_EQ(old->CreatePixelShader(kPs20.data(), ps.Out()), D3DERR_INVALIDCALL);
    EXPECT_EQ(old->CreateVertexShader(kVs30.data(), vs.Out()), D3DERR_INVALIDCALL);
    // Shows that the two refusals above come from the versions and not from a device that refuses
    // everything.
    EXPECT_EQ(old->CreateVertexShader(kVs11.data(), vs.Out()), D3D_OK);
    // A Direct3D 9 shader keeps its device alive, so it is let go first; the old device is then
    // gone before another is made on the same window.
    vs.Reset();
    old.Reset();
    // Filled afresh because CreateDevice may write into the parameters it is given.
    pp = PresentParameters(64, 64);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, old.Out()),
              D3D_OK);
    EXPECT_EQ(old->CreateVertexShader(kVs30.data(), vs.Out()), D3D_OK)
        << "software processing runs every vertex shader";
}

TEST_F(Shaders, DeclarationsKeepTheirElements) {
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {1, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {1, 8, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    UINT count = 0;
    ASSERT_EQ(declaration->GetDeclaration(nullptr, &count), D3D_OK);
    // Four elements and the closing D3DDECL_END, which is counted too.
    EXPECT_EQ(count, 5u);
    D3DVERTEXELEMENT9 read[5] = {};
    ASSERT_EQ(declaration->GetDeclaration(read, &count), D3D_OK);
    // The structure is two WORDs and four BYTEs without padding, so comparing its bytes is exact.
    EXPECT_EQ(std::memcmp(read, elements, sizeof(read)), 0);
    EXPECT_EQ(declaration->GetDeclaration(read, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(Shaders, BadDeclarationsAreRefused) {
    struct Case {
        const char* What;
        D3DVERTEXELEMENT9 Element;
    };
    // Each row spoils one field: 18, 7 and 14 are the first values past the known types, methods
    // and usages, and stream 16 lies past the last index, 15.
    const Case cases[] = {
        {"unknown type", {0, 0, 18, 0, D3DDECLUSAGE_POSITION, 0}},
        {"unused type", {0, 0, D3DDECLTYPE_UNUSED, 0, D3DDECLUSAGE_POSITION, 0}},
        {"unknown method", {0, 0, D3DDECLTYPE_FLOAT3, 7, D3DDECLUSAGE_POSITION, 0}},
        {"unknown usage", {0, 0, D3DDECLTYPE_FLOAT3, 0, 14, 0}},
        {"stream beyond the caps", {16, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}},
        {"unaligned offset", {0, 2, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}},
        {"usage given twice", {0, 16, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}},
    };
    for (const Case& c : cases) {
        // The leading element is valid and takes NORMAL 0, which is what turns the last row into a
        // duplicate.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            c.Element,
            D3DDECL_END()};
        Ref<IDirect3DVertexDeclaration9> declaration;
        EXPECT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()),
                  D3DERR_INVALIDCALL)
            << c.What;
    }
    // Sixty-four elements with no D3DDECL_END. Usage i % 14 with index i / 14 never repeats (i =
    // 15 gives usage 1, index 1) and the offsets are multiples of 4, so the missing end is what
    // remains to refuse.
    std::vector<D3DVERTEXELEMENT9> endless(64);
    for (UINT i = 0; i < 64; ++i) {
        endless[i] = {0, static_cast<WORD>(i * 4),  D3DDECLTYPE_FLOAT1,
                      0, static_cast<BYTE>(i % 14), static_cast<BYTE>(i / 14)};
    }
    Ref<IDirect3DVertexDeclaration9> declaration;
    EXPECT_EQ(m_device->CreateVertexDeclaration(endless.data(), declaration.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateVertexDeclaration(nullptr, declaration.Out()), D3DERR_INVALIDCALL);
}

TEST_F(Shaders, SurviveAReset) {
    Ref<IDirect3DPixelShader9> ps;
    ASSERT_EQ(m_device->CreatePixelShader(kPs20.data(), ps.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetPixelShader(ps.Get()), D3D_OK);
    D3DPRESENT_PARAMETERS pp = PresentParameters(320, 240);
    // The shader is still referenced here; unlike resources of the default pool, it does not stop
    // a reset.
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    Ref<IDirect3DPixelShader9> bound;
    ASSERT_EQ(m_device->GetPixelShader(bound.Out()), D3D_OK);
    EXPECT_FALSE(bound) << "the reset unbinds it";
    EXPECT_EQ(FunctionOf(ps.Get()), kPs20);
    EXPECT_EQ(m_device->SetPixelShader(ps.Get()), D3D_OK);
}
