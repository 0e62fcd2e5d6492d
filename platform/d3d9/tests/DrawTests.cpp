/*
 * Checks when a Direct3D 9 device accepts a draw call and what its draw log then holds. The
 * fixture sets up a device with the log enabled, ten vertices and twelve indices bound and a scene
 * open, so a test can draw at once and change one condition at a time. Draws that succeed are
 * compared with their records in call order, while refused ones must return D3DERR_INVALIDCALL and
 * add nothing to the log. The expected results depend on bound state, so the order of the calls
 * within a test matters.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE; // 16 bytes
// Must equal the size of a kFvf vertex: three position floats (12) plus a DWORD colour (4). A
// stride of 12 is expected to make draws fail.
constexpr UINT kStride = 16;

// A device with 10 vertices in stream 0 and the indices given, in a scene.
class Draws : public LayerTest {
protected:
    // The device comes first because everything below uses it, and BeginScene comes last. After
    // this a test can draw straight away; one that needs other indices calls SetIndices again.
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
        Control().SetDrawLogEnabled(true);
        // 10 * 16 = 160 bytes, vertices 0..9. Their contents are never written, since the tests
        // look at counts, ranges and bindings and not at pixels.
        ASSERT_EQ(m_device->CreateVertexBuffer(10 * kStride, D3DUSAGE_WRITEONLY, kFvf,
                                               D3DPOOL_MANAGED, m_vertices.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.Get(), 0, kStride), D3D_OK);
        ASSERT_EQ(m_device->SetFVF(kFvf), D3D_OK);
        // Indices 0..5 stay within vertices 0..3 and indices 6..11 within 4..9. Several tests rely
        // on this split to choose a vertex range that fits or misses.
        SetIndices({0, 1, 2, 2, 1, 3, 4, 5, 6, 7, 8, 9});
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    // The buffers come from the inherited m_device, so they are let go before the base fixture
    // tears down.
    void TearDown() override {
        m_vertices.Reset();
        m_indices.Reset();
        LayerTest::TearDown();
    }

    // Creates a 16-bit index buffer of exactly the given length and binds it, replacing the one
    // bound before. The exact length matters: tests count on the first index after the list being
    // out of bounds.
    void SetIndices(const std::vector<std::uint16_t>& indices) {
        const auto bytes = static_cast<UINT>(indices.size() * 2);
        ASSERT_EQ(m_device->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                              m_indices.Out(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        // Offset 0 and size 0 lock the whole buffer.
        ASSERT_EQ(m_indices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices.data(), bytes);
        m_indices->Unlock();
        ASSERT_EQ(m_device->SetIndices(m_indices.Get()), D3D_OK);
    }

    // Gives a reference and not a copy, so a record taken from it must not be used after
    // ClearDraws.
    const std::vector<d3d9::DrawRecord>& Log() { return Control().Draws(); }

    Ref<IDirect3DVertexBuffer9> m_vertices;
    Ref<IDirect3DIndexBuffer9> m_indices;
};

} // namespace

TEST_F(Draws, AcceptedDrawsAreRecorded) {
    Control().WatchRenderState(D3DRS_CULLMODE);
    Control().WatchTextureStageState(0, D3DTSS_COLOROP);
    Control().WatchSamplerState(0, D3DSAMP_MINFILTER);
    Control().WatchTexture(0);
    Control().WatchTransform(D3DTS_WORLD);
    // Watched twice on purpose: the record must still hold one transform, as the size check below
    // expects.
    Control().WatchTransform(D3DTS_WORLD);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATRIX world{};
    world.m[3][0] = 7.0f;
    m_device->SetTransform(D3DTS_WORLD, &world);

    // Two triangles from vertex 3 take six vertices, 3..8, which is the NumVertices of 6 expected
    // below.
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 3, 2), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    // Changed between draws to show that a record keeps the state at the time of its call: the
    // first must still read D3DCULL_NONE, the third D3DCULL_CW.
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // Three lines take six indices, 6..11, whose values 4..9 match the range of six vertices
    // starting at 4.
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_LINELIST, 0, 4, 6, 6, 3), D3D_OK);

    ASSERT_EQ(Log().size(), 3u);
    const d3d9::DrawRecord& plain = Log()[0];
    EXPECT_EQ(plain.Call, "DrawPrimitive");
    EXPECT_EQ(plain.PrimitiveType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(plain.PrimitiveCount, 2u);
    EXPECT_EQ(plain.StartVertex, 3u);
    EXPECT_EQ(plain.NumVertices, 6u);
    EXPECT_EQ(plain.FVF, kFvf);
    EXPECT_EQ(plain.Declaration, nullptr);
    EXPECT_EQ(plain.VertexShader, nullptr);
    ASSERT_EQ(plain.Streams.size(), 1u);
    EXPECT_EQ(plain.Streams[0].Buffer, m_vertices.Get());
    EXPECT_EQ(plain.Streams[0].Stride, kStride);
    EXPECT_EQ(plain.RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    // Not watched, so there is no value at all. Compare Texture(0) below, which is watched with
    // nothing bound and so holds a null pointer.
    EXPECT_EQ(plain.RenderState(D3DRS_ZENABLE), std::nullopt);
    // Never set by the test: this and the sampler filter below are the Direct3D defaults for stage
    // 0, so watching also captures untouched state.
    EXPECT_EQ(plain.TextureStageState(0, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));
    EXPECT_EQ(plain.SamplerState(0, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_POINT));
    EXPECT_EQ(plain.Texture(0), std::optional<IDirect3DBaseTexture9*>(nullptr));
    ASSERT_EQ(plain.Transforms.size(), 1u);
    EXPECT_EQ(plain.Transform(D3DTS_WORLD)->m[3][0], 7.0f);

    const d3d9::DrawRecord& indexed = Log()[1];
    EXPECT_EQ(indexed.Call, "DrawIndexedPrimitive");
    EXPECT_EQ(indexed.Indices, m_indices.Get());
    EXPECT_EQ(indexed.IndexFormat, D3DFMT_INDEX16);
    EXPECT_EQ(indexed.NumVertices, 4u);
    EXPECT_EQ(Log()[2].RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(Log()[2].StartIndex, 6u);

    // Ends the life of the records that plain and indexed refer to, so it has to follow the last
    // use of them.
    Control().ClearDraws();
    EXPECT_TRUE(Log().empty());
}

TEST_F(Draws, StripsDrawFromSuccessiveIndexRuns) {
    // Two strips of 5 and 4 indices: 3 and 2 triangles, starting at index 0 and 5.
    SetIndices({0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 10, 0, 3), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 10, 5, 2), D3D_OK);
    // A strip of n triangles takes n + 2 indices: three from index 5 need 5..9, but the last one
    // is 8.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 10, 5, 3),
              D3DERR_INVALIDCALL)
        << "one index past the buffer";
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1].PrimitiveCount, 2u);
    EXPECT_EQ(Log()[1].StartIndex, 5u);
}

TEST_F(Draws, ArgumentsBeyondWhatIsBoundAreRefused) {
    struct Case {
        const char* What;
        // A plain function pointer is enough because the lambdas capture nothing; the device is
        // passed in.
        HRESULT (*Draw)(IDirect3DDevice9*);
    };
    const Case cases[] = {
        {"no primitives",
         [](IDirect3DDevice9* d) { return d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0); }},
        {"unknown type",
         [](IDirect3DDevice9* d) {
             // D3DPRIMITIVETYPE runs from 1 to 6, so 7 is the first value past it.
             return d->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(7), 0, 1);
         }},
        {"vertices past the buffer",
         [](IDirect3DDevice9* d) { return d->DrawPrimitive(D3DPT_TRIANGLELIST, 8, 1); }},
        {"a strip too long",
         [](IDirect3DDevice9* d) { return d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 9); }},
        {"indices past the buffer",
         [](IDirect3DDevice9* d) {
             // Four triangles from index 3 need indices 3..14, and the buffer ends at 11.
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 3, 4);
         }},
        {"vertex range past the buffer",
         [](IDirect3DDevice9* d) {
             // Base 1 moves the range 0..9 to 1..10, one past the last vertex. The indices read,
             // 0, 1 and 2, would fit by themselves; the declared range is what fails.
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 10, 0, 1);
         }},
        {"an index below the range",
         [](IDirect3DDevice9* d) {
             // The range is 1..4, but the first index read is 0.
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 1, 4, 0, 1);
         }},
        {"an index above the range",
         [](IDirect3DDevice9* d) {
             // The range is 0..2, but indices 3..5 hold 2, 1 and 3.
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 3, 1);
         }},
        {"no vertices",
         [](IDirect3DDevice9* d) {
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 0, 0, 1);
         }},
        {"negative base",
         [](IDirect3DDevice9* d) {
             return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 1);
         }},
        {"no user vertices",
         [](IDirect3DDevice9* d) {
             return d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, kStride);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Draw(m_device.Get()), D3DERR_INVALIDCALL) << c.What;
        // Stream 0 is bound again after each case so that no later draw is refused merely for
        // lacking vertices; an accepted DrawPrimitiveUP leaves that stream empty.
        m_device->SetStreamSource(0, m_vertices.Get(), 0, kStride);
    }
    // A base vertex moves the range: indices 0..3 from vertex 6 reach vertex 9.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 6, 0, 4, 0, 2), D3D_OK);
    // From base 7 the same range would reach vertex 10.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 7, 0, 4, 0, 2),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(Draws, IndicesWrittenAfterADrawAreCheckedAgain) {
    // The same draw of the same indices, with the buffer rewritten between: each lock (a
    // read-only one too, whose bytes may be written) lets the next draw see the new indices,
    // and a draw while a lock is open reads them as they are.
    struct Case {
        // Each case starts from the index the one before it left. The expected results alternate
        // between refused and accepted, so an answer kept from the previous case would show up as
        // a failure.
        const char* What;
        DWORD Flags;
        std::uint16_t Index; // written at index 1
        bool Unlocked;       // the lock closed before the draw
        HRESULT Drawn;
    };
    const Case cases[] = {
        {"an index past the range", 0, 9, true, D3DERR_INVALIDCALL},
        {"back in the range", 0, 3, true, D3D_OK},
        {"read-only, past the range", D3DLOCK_READONLY, 9, true, D3DERR_INVALIDCALL},
        {"read-only, back in the range", D3DLOCK_READONLY, 1, true, D3D_OK},
        {"past the range, lock open", 0, 9, false, D3DERR_INVALIDCALL},
        {"back in the range, lock open", 0, 2, false, D3D_OK},
    };
    // Indices 0..5 of vertices 0..3.
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    for (const Case& c : cases) {
        void* data = nullptr;
        ASSERT_EQ(m_indices->Lock(0, 0, &data, c.Flags), D3D_OK) << c.What;
        // Two bytes in is index 1, the second corner of the first triangle. Writing 9 there leaves
        // the range 0..3 that both draws declare.
        std::memcpy(static_cast<std::uint8_t*>(data) + 2, &c.Index, sizeof(c.Index));
        if (c.Unlocked) {
            m_indices->Unlock();
        }
        EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), c.Drawn)
            << c.What;
        // Nothing is written between the two draws, so the repeat must give the same answer,
        // whether it is refused or accepted.
        EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), c.Drawn)
            << c.What << ", again";
        if (!c.Unlocked) {
            m_indices->Unlock();
        }
    }
    // Other indices of the same buffer are their own question: indices 6..11 are 4..9.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 6, 2),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 6, 6, 2), D3D_OK);
}

TEST_F(Draws, WhatIsBoundDecides) {
    // A stride below the vertex code's size.
    ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.Get(), 0, 12), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);
    // An offset eats into the buffer.
    ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.Get(), 32, kStride), D3D_OK);
    // 160 - 32 leaves 128 bytes, which is eight vertices of 16; the ninth is refused.
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 8), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 9), D3DERR_INVALIDCALL);
    // No buffer, no vertex code, no indices.
    ASSERT_EQ(m_device->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.Get(), 0, kStride), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(0), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);
    // The vertex code is restored first, so that only the missing index buffer can make the next
    // draw fail.
    ASSERT_EQ(m_device->SetFVF(kFvf), D3D_OK);
    ASSERT_EQ(m_device->SetIndices(nullptr), D3D_OK);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_POINTLIST, 0, 0, 1, 0, 1), D3DERR_INVALIDCALL);

    // A declaration reads every stream it names.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {1, 4, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    // Stream 1 is named by the declaration but has no buffer yet, so the draw fails although
    // stream 0 holds all ten vertices.
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 10), D3DERR_INVALIDCALL);
    Ref<IDirect3DVertexBuffer9> second;
    ASSERT_EQ(m_device->CreateVertexBuffer(12 * 10, 0, 0, D3DPOOL_MANAGED, second.Out(), nullptr),
              D3D_OK);
    // The stream 1 element starts at byte 4 and takes 8, so it ends at 12. Stride 12 just fits,
    // and 120 bytes give ten vertices; stride 8 below is too short.
    ASSERT_EQ(m_device->SetStreamSource(1, second.Get(), 0, 12), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 10), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(1, second.Get(), 0, 8), D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL)
        << "the stride is below the element's end";
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1].Declaration, declaration.Get());
    // Setting a declaration replaces the vertex code, so the record shows 0 and not kFvf.
    EXPECT_EQ(Log()[1].FVF, 0u);
    EXPECT_EQ(Log()[1].Streams.size(), 2u);
}

TEST_F(Draws, OnlyInsideAScene) {
    // SetUp has already opened a scene, so the first EndScene succeeds and the second has nothing
    // to close.
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    EXPECT_EQ(m_device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    EXPECT_EQ(m_device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
}

// Steps through the pairings one change at a time. A 3.0 vertex shader is refused with no pixel
// shader or a 2.0 one and accepted with a 3.0 one; a 3.0 pixel shader is refused without a vertex
// shader, while a 2.0 one is accepted.
TEST_F(Draws, ShaderModel3ComesInPairs) {
    const DWORD vs30[] = {0xFFFE0300, 0x0000FFFF};
    const DWORD ps30[] = {0xFFFF0300, 0x0000FFFF};
    const DWORD ps20[] = {0xFFFF0200, 0x0000FFFF};
    Ref<IDirect3DVertexShader9> vs;
    Ref<IDirect3DPixelShader9> ps3;
    Ref<IDirect3DPixelShader9> ps2;
    ASSERT_EQ(m_device->CreateVertexShader(vs30, vs.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(ps30, ps3.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(ps20, ps2.Out()), D3D_OK);

    m_device->SetVertexShader(vs.Get());
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);
    m_device->SetPixelShader(ps2.Get());
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);
    m_device->SetPixelShader(ps3.Get());
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3D_OK);
    m_device->SetVertexShader(nullptr);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);
    m_device->SetPixelShader(ps2.Get());
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3D_OK);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].VertexShader, vs.Get());
    EXPECT_EQ(Log()[0].PixelShader, ps3.Get());
    EXPECT_EQ(Log()[1].VertexShader, nullptr);
    EXPECT_EQ(Log()[1].PixelShader, ps2.Get());
}

TEST_F(Draws, UserMemoryDrawsKeepACopyAndEmptyTheStream) {
    // Has the layout kFvf describes, so sizeof(Vertex) is 16 and serves as the stride.
    struct Vertex {
        float X, Y, Z;
        DWORD Color;
    };
    const Vertex quad[4] = {
        {0, 0, 0, 0xFF0000FF}, {1, 0, 0, 0xFF00FF00}, {1, 1, 0, 0xFFFF0000}, {0, 1, 0, 0xFFFFFFFF}};
    // A fan of two triangles takes 2 + 2 = 4 vertices, the whole of quad.
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
    Ref<IDirect3DVertexBuffer9> stream;
    UINT offset = 1;
    // Starts non-zero, so the 0 checked below must have come from GetStreamSource.
    UINT stride = 1;
    ASSERT_EQ(m_device->GetStreamSource(0, stream.Out(), &offset, &stride), D3D_OK);
    EXPECT_FALSE(stream);
    EXPECT_EQ(stride, 0u);

    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                               quad, sizeof(Vertex)),
              D3D_OK);
    Ref<IDirect3DIndexBuffer9> bound;
    // SetUp bound an index buffer, so finding none here shows that the indexed draw from user
    // memory unbound it.
    ASSERT_EQ(m_device->GetIndices(bound.Out()), D3D_OK);
    EXPECT_FALSE(bound);

    // Four vertices are declared, 0..3, so index 4 is one too many.
    const std::uint16_t outside[3] = {0, 1, 4};
    EXPECT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, outside, D3DFMT_INDEX16,
                                               quad, sizeof(Vertex)),
              D3DERR_INVALIDCALL);
    // The indices would be accepted as in the draw above; only the format, which is not an index
    // format, is different.
    EXPECT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, indices,
                                               D3DFMT_A8R8G8B8, quad, sizeof(Vertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, 12), D3DERR_INVALIDCALL)
        << "stride below the vertex code's size";

    ASSERT_EQ(Log().size(), 2u);
    const d3d9::DrawRecord& fan = Log()[0];
    EXPECT_EQ(fan.Call, "DrawPrimitiveUP");
    EXPECT_EQ(fan.VertexStride, sizeof(Vertex));
    // The log must hold the bytes themselves: 4 * 16 = 64 for the vertices here, and 6 * 2 = 12
    // for the indices below.
    ASSERT_EQ(fan.VertexData.size(), sizeof(quad));
    EXPECT_EQ(std::memcmp(fan.VertexData.data(), quad, sizeof(quad)), 0);
    const d3d9::DrawRecord& list = Log()[1];
    EXPECT_EQ(list.IndexFormat, D3DFMT_INDEX16);
    ASSERT_EQ(list.IndexData.size(), sizeof(indices));
    EXPECT_EQ(std::memcmp(list.IndexData.data(), indices, sizeof(indices)), 0);
}
