#pragma once

// What a device keeps of each draw it accepted. The object pointers only say which object was
// bound; the record holds no reference to them. The UP forms keep a copy of the caller's
// vertices and indices.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d9/Device9.h"

namespace d3d9 {

struct StreamRecord {
    UINT Stream;
    IDirect3DVertexBuffer9* Buffer;
    UINT Offset;
    UINT Stride;
};

struct WatchedValue {
    DWORD Slot; // the stage or sampler, 0 for render states and transforms
    DWORD Type; // the state or transform number
    DWORD Value;
};

struct DrawRecord {
    std::string Call; // "DrawPrimitive", "DrawIndexedPrimitive", "DrawPrimitiveUP", ...
    D3DPRIMITIVETYPE PrimitiveType = D3DPT_TRIANGLELIST;
    UINT PrimitiveCount = 0;
    UINT StartVertex = 0;              // DrawPrimitive
    INT BaseVertexIndex = 0;           // DrawIndexedPrimitive
    UINT MinVertexIndex = 0;           // indexed forms
    UINT NumVertices = 0;              // indexed forms; vertices read by the others
    UINT StartIndex = 0;               // DrawIndexedPrimitive
    UINT Instances = 1;                // DrawIndexedPrimitive: the geometry instances drawn
    std::vector<StreamRecord> Streams; // the streams the layout reads
    IDirect3DIndexBuffer9* Indices = nullptr;
    D3DFORMAT IndexFormat = D3DFMT_UNKNOWN;
    DWORD FVF = 0;
    IDirect3DVertexDeclaration9* Declaration = nullptr;
    IDirect3DVertexShader9* VertexShader = nullptr;
    IDirect3DPixelShader9* PixelShader = nullptr;
    std::vector<std::uint8_t> VertexData; // UP forms: the vertices read, stride apart
    std::vector<std::uint8_t> IndexData;  // DrawIndexedPrimitiveUP: the indices read
    UINT VertexStride = 0;                // UP forms
    std::vector<WatchedValue> RenderStates;
    std::vector<WatchedValue> TextureStageStates;
    std::vector<WatchedValue> SamplerStates;
    std::vector<std::pair<DWORD, IDirect3DBaseTexture9*>> Textures;
    std::vector<std::pair<D3DTRANSFORMSTATETYPE, D3DMATRIX>> Transforms;

    // RenderState, TextureStageState, SamplerState, Texture, Transform
    //   The watched value at the draw; empty for one that was not watched.
    std::optional<DWORD> RenderState(D3DRENDERSTATETYPE state) const;
    std::optional<DWORD> TextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const;
    std::optional<DWORD> SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const;
    std::optional<IDirect3DBaseTexture9*> Texture(DWORD sampler) const;
    std::optional<D3DMATRIX> Transform(D3DTRANSFORMSTATETYPE state) const;
};

} // namespace d3d9
