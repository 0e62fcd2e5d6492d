// Geometry instancing: indexed draws repeated by the stream frequencies, instance data stepping
// per instance (or per pair of instances), the draws that ignore the frequencies, and what
// SetStreamSourceFreq refuses.

#include <epoxy/gl.h>

#include <algorithm>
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

constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr UINT kIndexed = D3DSTREAMSOURCE_INDEXEDDATA;
constexpr UINT kInstance = D3DSTREAMSOURCE_INSTANCEDATA;

// A vertex in clip space.
struct ClipVertex {
    float X, Y, Z, W;
};

// One instance: an offset added to the clip-space position, and a colour.
struct InstanceData {
    float DX, DY, DZ, DW;
    D3DCOLOR Color;
};

// A vertex in screen space.
struct ScreenVertex {
    float X, Y, Z, Rhw;
};

constexpr WORD kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// The clip-space quad over pixels 8-24 of both axes.
constexpr std::array<ClipVertex, 4> kCornerQuad = {{{-0.75f, 0.75f, 0.5f, 1.0f},
                                                    {-0.25f, 0.75f, 0.5f, 1.0f},
                                                    {-0.75f, 0.25f, 0.5f, 1.0f},
                                                    {-0.25f, 0.25f, 0.5f, 1.0f}}};

// InstanceOffset
//   The offset of instance i of four: a 2 x 2 grid of 32-pixel steps.
InstanceData InstanceOffset(int i, D3DCOLOR color) {
    return {static_cast<float>(i % 2), -static_cast<float>(i / 2), 0.0f, 0.0f, color};
}

// A scene on a black 64 x 64 target without depth, the draw log on, in a scene.
class InstancedDraws : public d3d9test::TargetScene {
protected:
    void SetUp() override {
        TargetScene::SetUp();
        Control().SetDrawLogEnabled(true);
    }

    D3DCOLOR Background() const override { return kBlack; }

    // Buffer
    //   A vertex buffer of the pool holding the bytes.
    Ref<IDirect3DVertexBuffer9> Buffer(const void* bytes, std::size_t size,
                                       D3DPOOL pool = D3DPOOL_MANAGED) {
        Ref<IDirect3DVertexBuffer9> buffer;
        EXPECT_EQ(m_device->CreateVertexBuffer(static_cast<UINT>(size), 0, 0, pool, buffer.Out(),
                                               nullptr),
                  D3D_OK);
        void* data = nullptr;
        if (!buffer || buffer->Lock(0, 0, &data, 0) != D3D_OK) {
            ADD_FAILURE() << "no vertex buffer";
            return buffer;
        }
        std::memcpy(data, bytes, size);
        buffer->Unlock();
        return buffer;
    }

    // BindQuadIndices
    //   An index buffer of the quad's two triangles, bound.
    void BindQuadIndices() {
        ASSERT_EQ(m_device->CreateIndexBuffer(sizeof(kQuadIndices), 0, D3DFMT_INDEX16,
                                              D3DPOOL_MANAGED, m_indices.Out(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(m_indices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, kQuadIndices, sizeof(kQuadIndices));
        ASSERT_EQ(m_indices->Unlock(), D3D_OK);
        ASSERT_EQ(m_device->SetIndices(m_indices.Get()), D3D_OK);
    }

    // Declare
    //   A declaration of the elements (the end marker added), bound.
    void Declare(std::vector<D3DVERTEXELEMENT9> elements) {
        elements.push_back(D3DDECL_END());
        ASSERT_EQ(m_device->CreateVertexDeclaration(elements.data(), m_declaration.Out()), D3D_OK);
        ASSERT_EQ(m_device->SetVertexDeclaration(m_declaration.Get()), D3D_OK);
    }

    // UseOffsetProgram
    //   A vs_2_0 program adding texture set 0 to the position and passing colour 0 on.
    void UseOffsetProgram() {
        const std::string text = "vs_2_0\n"
                                 "dcl_position v0\n"
                                 "dcl_texcoord0 v1\n"
                                 "dcl_color v2\n"
                                 "add oPos, v0, v1\n"
                                 "mov oD0, v2\n";
        Ref<ID3DXBuffer> code;
        Ref<ID3DXBuffer> errors;
        ASSERT_EQ(D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), nullptr, nullptr,
                                     0, code.Out(), errors.Out()),
                  D3D_OK);
        ASSERT_EQ(m_device->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()),
                                               m_program.Out()),
                  D3D_OK);
        ASSERT_EQ(m_device->SetVertexShader(m_program.Get()), D3D_OK);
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

    const std::vector<d3d9::DrawRecord>& Log() { return Control().Draws(); }

    Ref<IDirect3DIndexBuffer9> m_indices;
    Ref<IDirect3DVertexDeclaration9> m_declaration;
    Ref<IDirect3DVertexShader9> m_program;
};

} // namespace

// One quad drawn four times, each instance moved and coloured by its element of stream 1. The
// geometry sits four vertices into its buffer (base vertex 4) and the instance data one element
// into its own (the stream offset): the base vertex moves the geometry alone.
TEST_F(InstancedDraws, EachInstanceReadsItsOwnOffsetAndColour) {
    constexpr D3DCOLOR kColors[4] = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040};
    std::vector<ClipVertex> geometry = {{-1.0f, 1.0f, 0.5f, 1.0f},
                                        {1.0f, 1.0f, 0.5f, 1.0f},
                                        {-1.0f, -1.0f, 0.5f, 1.0f},
                                        {1.0f, -1.0f, 0.5f, 1.0f}}; // the whole target, unused
    geometry.insert(geometry.end(), kCornerQuad.begin(), kCornerQuad.end());
    std::vector<InstanceData> instances = {{0.2f, 0.2f, 0.0f, 0.0f, 0xFFFFFFFF}}; // unused
    for (int i = 0; i < 4; ++i) {
        instances.push_back(InstanceOffset(i, kColors[i]));
    }
    Ref<IDirect3DVertexBuffer9> geometryBuffer =
        Buffer(geometry.data(), geometry.size() * sizeof(ClipVertex));
    Ref<IDirect3DVertexBuffer9> instanceBuffer =
        Buffer(instances.data(), instances.size() * sizeof(InstanceData));
    UseOffsetProgram();
    Declare({{0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
             {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
             {1, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0}});
    BindQuadIndices();
    ASSERT_EQ(m_device->SetStreamSource(0, geometryBuffer.Get(), 0, sizeof(ClipVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(1, instanceBuffer.Get(), sizeof(InstanceData),
                                        sizeof(InstanceData)),
              D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | 4), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(1, kInstance | 1), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].Instances, 4u);
    EXPECT_EQ(Log()[0].BaseVertexIndex, 4);

    const RgbaImage image = Picture();
    for (UINT i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelOf(image, 16 + 32 * (i % 2), 16 + 32 * (i / 2)), kColors[i])
            << "instance " << i;
    }
    EXPECT_EQ(PixelOf(image, 32, 32), kBlack);
    EXPECT_EQ(PixelOf(image, 2, 2), kBlack);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_instances_divisor_1"));
}

// Offsets step every instance (stream 1) and colours every second one (stream 2, two
// elements): the four quads come in two colours, pairs sharing theirs. Stream 2 holds two
// elements for four vertices and four instances, which only a check by instance accepts; the
// instance data come from system memory through the streaming buffer.
TEST_F(InstancedDraws, InstancePairsShareTheirElementWithDivisorTwo) {
    constexpr D3DCOLOR kPairColors[2] = {0xFFE08020, 0xFF2080E0};
    std::array<InstanceData, 4> offsets{};
    for (int i = 0; i < 4; ++i) {
        offsets[static_cast<std::size_t>(i)] = InstanceOffset(i, 0);
    }
    Ref<IDirect3DVertexBuffer9> geometryBuffer = Buffer(kCornerQuad.data(), sizeof(kCornerQuad));
    Ref<IDirect3DVertexBuffer9> offsetBuffer =
        Buffer(offsets.data(), sizeof(offsets), D3DPOOL_SYSTEMMEM);
    Ref<IDirect3DVertexBuffer9> colorBuffer =
        Buffer(kPairColors, sizeof(kPairColors), D3DPOOL_SYSTEMMEM);
    UseOffsetProgram();
    Declare({{0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
             {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
             {2, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0}});
    BindQuadIndices();
    ASSERT_EQ(m_device->SetStreamSource(0, geometryBuffer.Get(), 0, sizeof(ClipVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(1, offsetBuffer.Get(), 0, sizeof(InstanceData)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(2, colorBuffer.Get(), 0, sizeof(D3DCOLOR)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | 4), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(1, kInstance | 1), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(2, kInstance | 2), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    // Five instances would want a third colour.
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | 5), D3D_OK);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Log().size(), 1u);

    const RgbaImage image = Picture();
    for (UINT i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelOf(image, 16 + 32 * (i % 2), 16 + 32 * (i / 2)), kPairColors[i / 2])
            << "instance " << i;
    }
    EXPECT_EQ(PixelOf(image, 32, 32), kBlack);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_instances_divisor_2"));
}

// A stream of stride 0 holds one element for every vertex of every instance: the four quads
// moved by their instance data all take its colour.
TEST_F(InstancedDraws, AStrideZeroStreamFeedsEveryInstance) {
    constexpr D3DCOLOR kColor = 0xFF20C0A0;
    std::array<InstanceData, 4> offsets{};
    for (int i = 0; i < 4; ++i) {
        offsets[static_cast<std::size_t>(i)] = InstanceOffset(i, 0);
    }
    Ref<IDirect3DVertexBuffer9> geometryBuffer = Buffer(kCornerQuad.data(), sizeof(kCornerQuad));
    Ref<IDirect3DVertexBuffer9> offsetBuffer = Buffer(offsets.data(), sizeof(offsets));
    Ref<IDirect3DVertexBuffer9> colorBuffer = Buffer(&kColor, sizeof(kColor));
    UseOffsetProgram();
    Declare({{0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
             {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
             {2, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0}});
    BindQuadIndices();
    ASSERT_EQ(m_device->SetStreamSource(0, geometryBuffer.Get(), 0, sizeof(ClipVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(1, offsetBuffer.Get(), 0, sizeof(InstanceData)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(2, colorBuffer.Get(), 0, 0), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | 4), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(1, kInstance | 1), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    const RgbaImage image = Picture();
    for (UINT i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelOf(image, 16 + 32 * (i % 2), 16 + 32 * (i / 2)), kColor) << "instance " << i;
    }
    EXPECT_EQ(PixelOf(image, 32, 32), kBlack);
}

// Additive quads count how often each draw ran, 0x30 a time: an instanced indexed draw runs
// once an instance, the same states drawn by DrawPrimitive and the UP forms run once (the
// colour stream read by vertex, purple), and so does the indexed draw after the frequencies go
// back to 1. Quad q (base vertex 4q) sits in column q % 3, row q / 3.
TEST_F(InstancedDraws, OnlyIndexedBufferDrawsFollowTheFrequencies) {
    constexpr D3DCOLOR kStep = 0xFF303030;
    constexpr D3DCOLOR kVertexStep = 0xFF300030;
    constexpr int kQuads = 6;
    std::vector<ScreenVertex> quads;
    for (int q = 0; q < kQuads; ++q) {
        const float x = 4.0f + 20.0f * static_cast<float>(q % 3);
        const float y = 8.0f + 28.0f * static_cast<float>(q / 3);
        for (const ScreenVertex& v :
             {ScreenVertex{x, y, 0.5f, 1.0f}, ScreenVertex{x + 16, y, 0.5f, 1.0f},
              ScreenVertex{x, y + 16, 0.5f, 1.0f}, ScreenVertex{x + 16, y + 16, 0.5f, 1.0f}}) {
            quads.push_back(v);
        }
    }
    // Elements 0-2 for the instances, the others (purple) for reads by vertex.
    std::vector<D3DCOLOR> colors(quads.size(), kVertexStep);
    std::fill(colors.begin(), colors.begin() + 3, kStep);
    Ref<IDirect3DVertexBuffer9> quadBuffer = Buffer(quads.data(), quads.size() * sizeof(quads[0]));
    Ref<IDirect3DVertexBuffer9> colorBuffer =
        Buffer(colors.data(), colors.size() * sizeof(D3DCOLOR));
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
    Declare({{0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
             {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0}});
    BindQuadIndices();
    ASSERT_EQ(m_device->SetStreamSource(0, quadBuffer.Get(), 0, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(1, colorBuffer.Get(), 0, sizeof(D3DCOLOR)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | 3), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(1, kInstance | 1), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
    // Two instances stepping every second one read the one colour twice.
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | 2), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(1, kInstance | 2), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 8, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, 1), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(1, 1), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 12, 0, 4, 0, 2), D3D_OK);

    // The UP forms read stream 0 alone, of a vertex code, with geometry marked indexed.
    struct ColoredVertex {
        ScreenVertex Position;
        D3DCOLOR Color;
    };
    std::array<ColoredVertex, 4> up{};
    for (std::size_t v = 0; v < 4; ++v) {
        up[v] = {quads[16 + v], kStep};
    }
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | 3), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, up.data(), sizeof(ColoredVertex)),
              D3D_OK);
    for (std::size_t v = 0; v < 4; ++v) {
        up[v].Position = quads[20 + v];
    }
    ASSERT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices,
                                               D3DFMT_INDEX16, up.data(), sizeof(ColoredVertex)),
              D3D_OK);

    ASSERT_EQ(Log().size(), 6u);
    const UINT instances[kQuads] = {3, 1, 2, 1, 1, 1};
    for (int q = 0; q < kQuads; ++q) {
        EXPECT_EQ(Log()[static_cast<std::size_t>(q)].Instances, instances[q])
            << Log()[static_cast<std::size_t>(q)].Call;
    }
    const RgbaImage image = Picture();
    const D3DCOLOR expected[kQuads] = {0xFF909090,  kVertexStep, 0xFF606060,
                                       kVertexStep, kStep,       kStep};
    for (UINT q = 0; q < kQuads; ++q) {
        EXPECT_EQ(PixelOf(image, 12 + 20 * (q % 3), 16 + 28 * (q / 3)), expected[q])
            << "quad " << q;
    }
    EXPECT_EQ(PixelOf(image, 2, 2), kBlack);
    EXPECT_TRUE(d3d9test::MatchesReference(image, "draw_instances_ignored"));
}

// What SetStreamSourceFreq refuses: no setting of 0, instance data neither on stream 0 nor
// marked indexed as well, no stream past the caps'. A refused setting leaves the one before.
TEST_F(InstancedDraws, FrequencySettingsAreCheckedAsDirect3DDoes) {
    struct Case {
        UINT Stream;
        UINT Setting;
        HRESULT Expected;
    };
    const Case cases[] = {
        {0, 1, D3D_OK},
        {0, kIndexed | 4, D3D_OK},
        {1, kIndexed | 4, D3D_OK}, // geometry in more than one stream
        {1, kInstance | 1, D3D_OK},
        {15, kInstance | 3, D3D_OK},
        {1, kInstance | 0, D3D_OK}, // a flag with no count is kept as it is
        {0, kIndexed | 0, D3D_OK},
        {2, 5, D3D_OK}, // a plain divider is stored
        {0, 0, D3DERR_INVALIDCALL},
        {1, 0, D3DERR_INVALIDCALL},
        {0, kInstance | 1, D3DERR_INVALIDCALL},
        {1, kIndexed | kInstance | 1, D3DERR_INVALIDCALL},
        {0, kIndexed | kInstance | 1, D3DERR_INVALIDCALL},
        {16, 1, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stream " << c.Stream << ", setting 0x" << std::hex << c.Setting);
        if (c.Stream < 16) {
            ASSERT_EQ(m_device->SetStreamSourceFreq(c.Stream, 7), D3D_OK);
        }
        EXPECT_EQ(m_device->SetStreamSourceFreq(c.Stream, c.Setting), c.Expected);
        UINT setting = 0;
        if (c.Stream < 16) {
            ASSERT_EQ(m_device->GetStreamSourceFreq(c.Stream, &setting), D3D_OK);
            EXPECT_EQ(setting, c.Expected == D3D_OK ? c.Setting : 7u);
        }
    }

    // The call log sees refused and injected calls alike; an injected failure stores nothing.
    ASSERT_EQ(m_device->SetStreamSourceFreq(3, 7), D3D_OK);
    d3d9::Calls().Clear();
    d3d9::Calls().SetRecording(true);
    d3d9::Calls().FailNext("IDirect3DDevice9::SetStreamSourceFreq", E_FAIL);
    EXPECT_EQ(m_device->SetStreamSourceFreq(3, kInstance | 2), E_FAIL);
    EXPECT_EQ(m_device->SetStreamSourceFreq(0, kInstance | 2), D3DERR_INVALIDCALL);
    const auto calls = d3d9::Calls().RecordsOf("IDirect3DDevice9::SetStreamSourceFreq");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Args, (std::vector<std::uint64_t>{0, kInstance | 2}));
    EXPECT_EQ(calls[1].Result, D3DERR_INVALIDCALL);
    UINT setting = 0;
    ASSERT_EQ(m_device->GetStreamSourceFreq(3, &setting), D3D_OK);
    EXPECT_EQ(setting, 7u);
}

// Instance streams are checked by the instances read from the stream's offset, the other
// streams by the vertices; DrawPrimitive reads every stream by vertex.
TEST_F(InstancedDraws, DrawsCheckInstanceStreamsByInstance) {
    const std::array<ClipVertex, 8> vertices{};
    const std::array<D3DCOLOR, 3> colors{};
    Ref<IDirect3DVertexBuffer9> geometryBuffer = Buffer(vertices.data(), sizeof(vertices));
    Ref<IDirect3DVertexBuffer9> colorBuffer = Buffer(colors.data(), sizeof(colors));
    Declare({{0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
             {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0}});
    BindQuadIndices();
    ASSERT_EQ(m_device->SetStreamSource(0, geometryBuffer.Get(), 0, sizeof(ClipVertex)), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSourceFreq(1, kInstance | 1), D3D_OK);
    struct Case {
        const char* What;
        UINT Instances; // INDEXEDDATA's count on stream 0
        UINT Step;      // INSTANCEDATA's count on stream 1
        UINT Offset;    // stream 1's offset in bytes
        INT BaseVertex;
        HRESULT Expected;
    };
    const Case cases[] = {
        {"three instances, three colours", 3, 1, 0, 4, D3D_OK},
        {"four instances, three colours", 4, 1, 0, 0, D3DERR_INVALIDCALL},
        {"five instances, three pairs", 5, 2, 0, 4, D3D_OK},
        {"seven instances, three pairs", 7, 2, 0, 0, D3DERR_INVALIDCALL},
        {"two instances after the offset", 2, 1, 4, 4, D3D_OK},
        {"three instances after the offset", 3, 1, 4, 0, D3DERR_INVALIDCALL},
        {"no instances", 0, 1, 12, 0, D3D_OK},
        {"a step of 0 as 1", 3, 0, 0, 4, D3D_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_EQ(m_device->SetStreamSource(1, colorBuffer.Get(), c.Offset, sizeof(D3DCOLOR)),
                  D3D_OK);
        ASSERT_EQ(m_device->SetStreamSourceFreq(0, kIndexed | c.Instances), D3D_OK);
        ASSERT_EQ(m_device->SetStreamSourceFreq(1, kInstance | c.Step), D3D_OK);
        EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, c.BaseVertex, 0, 4, 0, 2),
                  c.Expected);
    }
    // By vertex: four of them want four colours.
    ASSERT_EQ(m_device->SetStreamSource(1, colorBuffer.Get(), 0, sizeof(D3DCOLOR)), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
}
