// Its own program: it links the allocation counter, which replaces the global operator new,
// and the other tests of the layer should not run under that.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FixedFunctionCache.h"
#include "platform/d3d9/detail/FixedFunctionKey.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "testkit/AllocationCounter.h"

namespace {

// Fixture whose tests prepare every program they use, read the global allocation counter, repeat
// the same work with fresh uniform values, and expect the counter not to have moved. It sets up a
// device that can draw at once: one texture on stage 0, a lit vertex format and one enabled point
// light. Each test also checks the number of programs or generated entries, so a zero count can't
// come from drawing with fewer variants than intended.
class FixedFunctionAllocations : public d3d9test::LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
        ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          m_texture.Out(), nullptr),
                  D3D_OK);
        // One vertex of this format takes 12 + 12 + 4 + 8 = 36 bytes, in the order of the Vertex
        // structs that the tests declare. Change the two together, since those structs give the
        // stride.
        ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1),
                  D3D_OK);
        ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
        // The zeroed fields leave the light black and at the origin, which is enough because no
        // pixel is read here. Attenuation0 must not stay zero: attenuation is the reciprocal of
        // the three-term sum, and all three would be zero.
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_POINT;
        light.Range = 10.0f;
        light.Attenuation0 = 1.0f;
        ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
    }
    void TearDown() override {
        // Drops the fixture's texture reference before the base class tears down its own state.
        m_texture.Reset();
        LayerTest::TearDown();
    }

    d3d9test::Ref<IDirect3DTexture9> m_texture;
};

} // namespace

TEST_F(FixedFunctionAllocations, KeyingAndLookingUpAllocateNothingOnceWarm) {
    // A reference, not a snapshot: the state calls made on the device below are seen by the next
    // key built from it.
    const d3d9::DeviceStates& states = d3d9::AsDevice(m_device.Get())->States();
    // The test's own cache, apart from the one the device draws with, so Generations() counts just
    // the lookups made here.
    d3d9::FixedFunctionCache cache;
    d3d9::FixedFunctionKey key;
    // Three colour operations of stage 0 that must give three different keys, and so three
    // generations.
    const DWORD ops[] = {D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_LERP};
    // Warm: every key once.
    for (DWORD op : ops) {
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, op), D3D_OK);
        ASSERT_TRUE(d3d9::BuildFixedFunctionKey(states, key));
        cache.Find(key);
    }
    ASSERT_EQ(cache.Generations(), 3u);
    // Draws with those states again; only keying and looking up are counted.
    unsigned long during = 0;
    // Walks the three operations in turn, 100 times each: draw 0 modulates, draw 1 adds, draw 2
    // lerps, draw 3 modulates again.
    for (int draw = 0; draw < 300; ++draw) {
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, ops[draw % 3]), D3D_OK);
        // The texture factor differs on every pass. It must stay out of the key, or the generation
        // count would climb past 3.
        ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(draw)), D3D_OK);
        // Read after the two state calls, so whatever those allocate stays out of the sum.
        const std::uint64_t before = AllocationCounter::GetAllocationCount();
        ASSERT_TRUE(d3d9::BuildFixedFunctionKey(states, key));
        cache.Find(key);
        during += AllocationCounter::GetAllocationCount() - before;
    }
    EXPECT_EQ(during, 0u);
    EXPECT_EQ(cache.Generations(), 3u);
}

// Draws with the draw log off, once their programs are linked: fixed-function draws from
// buffers and from the caller's memory, state changes between them that only feed uniforms.
TEST_F(FixedFunctionAllocations, WarmDrawsAllocateNothing) {
    struct Vertex {
        float X, Y, Z, NX, NY, NZ;
        D3DCOLOR Color;
        float U, V;
    };
    const Vertex quad[4] = {{-1, -1, 2, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                            {1, -1, 2, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                            {-1, 1, 2, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                            {1, 1, 2, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
    // Triangles 0-1-2 and 2-1-3 share the edge 1-2 and cover the same quad as the four vertices
    // drawn as a strip.
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    d3d9test::Ref<IDirect3DVertexBuffer9> vertices;
    d3d9test::Ref<IDirect3DIndexBuffer9> indexBuffer;
    ASSERT_EQ(
        m_device->CreateVertexBuffer(sizeof(quad), 0, 0, D3DPOOL_MANAGED, vertices.Out(), nullptr),
        D3D_OK);
    ASSERT_EQ(m_device->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                          indexBuffer.Out(), nullptr),
              D3D_OK);
    void* data = nullptr;
    // A size of 0 locks the whole buffer.
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad, sizeof(quad));
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    ASSERT_EQ(indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, indices, sizeof(indices));
    ASSERT_EQ(indexBuffer->Unlock(), D3D_OK);
    // One scene spans the warm-up and the counted rounds, so beginning and ending it is never part
    // of the count.
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    // A failed ASSERT in here returns from the lambda alone, so the test goes on with its next
    // round. The assertions run inside the counted window as well and must not allocate when they
    // pass.
    const auto draws = [&](int round) {
        ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(round)), D3D_OK);
        // Bound anew each round because the draws from the caller's memory below leave stream 0
        // unset, and the indexed one leaves the index buffer unset too.
        ASSERT_EQ(m_device->SetStreamSource(0, vertices.Get(), 0, sizeof(Vertex)), D3D_OK);
        ASSERT_EQ(m_device->SetIndices(indexBuffer.Get()), D3D_OK);
        ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
        // The buffer draw above is lit, the two draws from memory are not. That switch is what
        // makes two programs per round.
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        ASSERT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices,
                                                   D3DFMT_INDEX16, quad, sizeof(Vertex)),
                  D3D_OK);
        // Turned back on so that the next round's buffer draw finds its lit program again.
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, TRUE), D3D_OK);
    };
    // Links the programs; GL compiles its own code for the first draws of a kind as well
    // (llvmpipe takes a few rounds).
    for (int round = 0; round < 4; ++round) {
        draws(round);
    }
    const std::size_t linked = d3d9::AsDevice(m_device.Get())->Pipelines().Size();
    // One lit and one unlit program. The source of the vertices and the texture factor must not
    // add another.
    EXPECT_EQ(linked, 2u);
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    // 46 rounds of three draws. Numbering goes on from the warm-up, so each round sets a texture
    // factor not used before.
    for (int round = 4; round < 50; ++round) {
        draws(round);
    }
    EXPECT_EQ(AllocationCounter::GetAllocationCount() - before, 0u);
    EXPECT_EQ(d3d9::AsDevice(m_device.Get())->Pipelines().Size(), linked);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
}

// Instanced draws with the draw log off, once warm: the divisors of an instance stream go on
// and off between instanced and plain draws of one declaration without allocating.
TEST_F(FixedFunctionAllocations, WarmInstancedDrawsAllocateNothing) {
    const float positions[4][3] = {{-1, -1, 2}, {1, -1, 2}, {-1, 1, 2}, {1, 1, 2}};
    const D3DCOLOR colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    // Position comes from stream 0 and colour from stream 1, so the colour can advance per
    // instance or per vertex without a change of declaration.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    d3d9test::Ref<IDirect3DVertexDeclaration9> declaration;
    d3d9test::Ref<IDirect3DVertexBuffer9> geometry;
    d3d9test::Ref<IDirect3DVertexBuffer9> instances;
    d3d9test::Ref<IDirect3DIndexBuffer9> indexBuffer;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreateVertexBuffer(sizeof(positions), 0, 0, D3DPOOL_MANAGED, geometry.Out(),
                                           nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->CreateVertexBuffer(sizeof(colors), 0, 0, D3DPOOL_SYSTEMMEM, instances.Out(),
                                           nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                          indexBuffer.Out(), nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(geometry->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, positions, sizeof(positions));
    ASSERT_EQ(geometry->Unlock(), D3D_OK);
    ASSERT_EQ(instances->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, colors, sizeof(colors));
    ASSERT_EQ(instances->Unlock(), D3D_OK);
    ASSERT_EQ(indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, indices, sizeof(indices));
    ASSERT_EQ(indexBuffer->Unlock(), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    // 12 bytes is one row of positions, three floats.
    ASSERT_EQ(m_device->SetStreamSource(0, geometry.Get(), 0, 12), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(1, instances.Get(), 0, sizeof(D3DCOLOR)), D3D_OK);
    ASSERT_EQ(m_device->SetIndices(indexBuffer.Get()), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    const auto draws = [&](int round) {
        ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(round)), D3D_OK);
        // Four instances of the indexed geometry. With stream 1 stepping once per instance,
        // instance 0 takes the red entry, instance 1 the green, and so on through the four
        // colours.
        ASSERT_EQ(m_device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 4), D3D_OK);
        ASSERT_EQ(m_device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3D_OK);
        ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
        // Drawn while the instancing frequencies are still set. Direct3D 9 instances indexed
        // draws, so this one exercises a plain draw between two indexed ones.
        ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        // A frequency of 1 is the default. Both streams are reset, so the next draw reads one
        // colour per vertex, and the four colours are just enough for four vertices.
        ASSERT_EQ(m_device->SetStreamSourceFreq(0, 1), D3D_OK);
        ASSERT_EQ(m_device->SetStreamSourceFreq(1, 1), D3D_OK);
        ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    };
    for (int round = 0; round < 4; ++round) {
        draws(round);
    }
    const std::size_t linked = d3d9::AsDevice(m_device.Get())->Pipelines().Size();
    // Instanced and plain draws share one program: stepping a stream per instance must not select
    // a variant.
    EXPECT_EQ(linked, 1u);
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (int round = 4; round < 50; ++round) {
        draws(round);
    }
    EXPECT_EQ(AllocationCounter::GetAllocationCount() - before, 0u);
    EXPECT_EQ(d3d9::AsDevice(m_device.Get())->Pipelines().Size(), linked);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
}

// Draws of the program variants a draw's state picks, once linked: a ps_1_1 program sampling
// a 2D and a cube texture in turn through a projected stage, and ps_2_0 point sprites.
TEST_F(FixedFunctionAllocations, WarmShaderVariantDrawsAllocateNothing) {
    // Returns an empty vector when assembly fails, which the ASSERT_FALSE checks after the calls
    // turn into a stop. It uses EXPECT because ASSERT can't be used in a function that returns a
    // value.
    const auto assembled = [](const char* text) {
        d3d9test::Ref<ID3DXBuffer> code;
        EXPECT_EQ(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr,
                                     0, code.Out(), nullptr),
                  D3D_OK);
        std::vector<DWORD> tokens(code ? code->GetBufferSize() / sizeof(DWORD) : 0);
        if (code) {
            std::memcpy(tokens.data(), code->GetBufferPointer(), tokens.size() * sizeof(DWORD));
        }
        return tokens;
    };
    const std::vector<DWORD> ps1 = assembled("ps_1_1\ntex t0\nmov r0, t0\n");
    const std::vector<DWORD> ps2 =
        assembled("ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n");
    ASSERT_FALSE(ps1.empty());
    ASSERT_FALSE(ps2.empty());
    d3d9test::Ref<IDirect3DPixelShader9> projecting;
    d3d9test::Ref<IDirect3DPixelShader9> sprites;
    ASSERT_EQ(m_device->CreatePixelShader(ps1.data(), projecting.Out()), D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(ps2.data(), sprites.Out()), D3D_OK);
    d3d9test::Ref<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(
        m_device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube.Out(), nullptr),
        D3D_OK);
    struct Vertex {
        float X, Y, Z, NX, NY, NZ;
        D3DCOLOR Color;
        float U, V;
    };
    const Vertex quad[4] = {{-1, -1, 2, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                            {1, -1, 2, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                            {-1, 1, 2, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                            {1, 1, 2, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
    // No vertex program is set in this test, so fixed-function vertices feed both pixel programs.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS,
                                             D3DTTFF_COUNT2 | D3DTTFF_PROJECTED),
              D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    const auto draws = [&](int round) {
        ASSERT_EQ(m_device->SetPixelShader(projecting.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        ASSERT_EQ(m_device->SetTexture(0, cube.Get()), D3D_OK);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        ASSERT_EQ(m_device->SetPixelShader(sprites.Get()), D3D_OK);
        // The cube is still bound from the draw before, while the ps_2_0 program declares s0 as
        // 2D, so the flat texture has to go back first.
        ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(round)), D3D_OK);
        // The quad's four vertices drawn as four separate points. With sprites enabled, this is
        // the draw that needs the sprite variant.
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_POINTLIST, 4, quad, sizeof(Vertex)), D3D_OK);
    };
    for (int round = 0; round < 4; ++round) {
        draws(round);
    }
    const std::size_t linked = d3d9::AsDevice(m_device.Get())->Pipelines().Size();
    // The ps_1_1 program once for the 2D texture and once for the cube, plus the ps_2_0 program
    // for sprites.
    EXPECT_EQ(linked, 3u);
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (int round = 4; round < 50; ++round) {
        draws(round);
    }
    EXPECT_EQ(AllocationCounter::GetAllocationCount() - before, 0u);
    EXPECT_EQ(d3d9::AsDevice(m_device.Get())->Pipelines().Size(), linked);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    // Unbinds the program and the texture while the local references are still alive.
    ASSERT_EQ(m_device->SetPixelShader(nullptr), D3D_OK);
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
}
