#pragma once

// The vertex component packers: each converts one per-vertex array of a geometry (positions,
// normals, colours, texture coordinates, blend weights and indices, additional data) from its
// engine kind (NiAdditionalGeometryData::Types) into the Direct3D declaration type of an
// element, writing it into a locked vertex buffer at the element's offset and stride. The
// packer registry (NiD3DPackerRegistry.h) chooses the packer for a pair (type, kind).
//
// Every packer walks the vertex count, advancing the source by the source stride and the
// destination by the destination stride, and writes exactly the type's size per vertex:
// components the source lacks become 0, components the destination lacks are dropped, and only
// the components the destination takes are read. Without a source every vertex is written
// with zeros (opaque white for D3DCOLOR). A packer answers the bytes it wrote, the vertex count
// times the destination size, or 0 when it packed nothing: no destination, a destination size
// other than the type's, a source element larger than the source's bytes per vertex, or a
// pair of type and kind it does not convert.

#include <cstdint>

// The arguments every packer takes.
struct NiD3DPackRequest {
    std::uint32_t m_uiDestType = 0;                // D3DDECLTYPE
    std::uint16_t m_usSourceKind = 0;              // NiAdditionalGeometryData::Types
    std::uint16_t m_usVertexCount = 0;             // vertices to write
    const std::uint16_t* m_pusVertexMap = nullptr; // destination vertex -> source vertex
    const void* m_pvSource = nullptr;              // first source element, or none
    std::uint32_t m_uiSourceBytesPerVertex = 0;    // bytes of one source element
    std::uint32_t m_uiSourceStride = 0;            // bytes from one source element to the next
    std::uint32_t m_uiDestSize = 0;                // bytes of the destination type
    std::uint32_t m_uiDestStride = 0;              // bytes from one vertex to the next
    void* m_pvDest = nullptr;                      // first destination element
};

// NiD3DDeclTypeSize
//   The bytes of a Direct3D declaration type: FLOAT1 4, FLOAT2 8, FLOAT3 12, FLOAT4 16,
//   D3DCOLOR 4, UBYTE4 4, SHORT2 4, SHORT4 8, UBYTE4N 4, SHORT2N 4, SHORT4N 8, USHORT2N 4,
//   USHORT4N 8, UDEC3 4, DEC3N 4, FLOAT16_2 4, FLOAT16_4 8; 0 for UNUSED and any other value.
std::uint32_t NiD3DDeclTypeSize(std::uint32_t uiType);

// A packer: the bytes written.
using NiD3DPackerFunction = std::uint32_t (*)(const NiD3DPackRequest& kRequest);

// NiD3DPackNothing
//   The packer of the invalid kind: writes nothing and answers 0.
std::uint32_t NiD3DPackNothing(const NiD3DPackRequest& kRequest);

// NiD3DPackFloatToFloat
//   FLOAT1-4 or BLEND1-4 into FLOAT1-4: the source floats copied, missing ones 0. When the
//   destination has at least as many components as the source, a vertex map makes vertex i
//   read the source element map[i] of a tightly packed source (map[i] x components x 4 bytes
//   from the start).
std::uint32_t NiD3DPackFloatToFloat(const NiD3DPackRequest& kRequest);

// NiD3DPackIntegerToFloat
//   LONG, ULONG, SHORT, USHORT, BYTE and UBYTE 1-4 into FLOAT1-4: LONG x * 2^-31 - 1, ULONG
//   x * 2^-32, SHORT x / 32767 - 1, USHORT x / 65535, BYTE (read unsigned) x / 127 - 1, UBYTE
//   x / 255. ULONG and USHORT are read unsigned. The vertex map is ignored.
std::uint32_t NiD3DPackIntegerToFloat(const NiD3DPackRequest& kRequest);

// NiD3DPackFloatToColor
//   FLOAT3, FLOAT4 or BLEND1-4 (r, g, b, a order) into D3DCOLOR: each channel the component
//   clamped to 0..1 times 255, rounded to nearest; a missing colour channel is 0 and a
//   missing alpha 0xFF.
std::uint32_t NiD3DPackFloatToColor(const NiD3DPackRequest& kRequest);

// NiD3DPackLongToColor
//   LONG1 or ULONG1 into D3DCOLOR: the 32-bit value unchanged.
std::uint32_t NiD3DPackLongToColor(const NiD3DPackRequest& kRequest);

// NiD3DPackShortToColor
//   SHORT4 or USHORT4 (r, g, b, a order) into D3DCOLOR: each channel the high byte of its
//   16-bit component.
std::uint32_t NiD3DPackShortToColor(const NiD3DPackRequest& kRequest);

// NiD3DPackByteToColor
//   BYTE1-4 or UBYTE1-4 into D3DCOLOR: the bytes copied in memory order, missing bytes 0.
std::uint32_t NiD3DPackByteToColor(const NiD3DPackRequest& kRequest);

// NiD3DPackToUByte4
//   FLOAT, LONG, ULONG, SHORT, USHORT, BYTE or UBYTE 1-4 into UBYTE4: floats truncated to an
//   integer and integers alike give their low 8 bits (a float out of the 32-bit range gives
//   0); bytes are copied.
std::uint32_t NiD3DPackToUByte4(const NiD3DPackRequest& kRequest);

// NiD3DPackToShort
//   FLOAT, LONG, ULONG, SHORT, USHORT, BYTE or UBYTE 1-4 into SHORT2 (two components) or
//   SHORT4 (four): floats truncated to an integer and 32-bit integers give their low 16 bits
//   (a float out of the 32-bit range gives 0), 16-bit components are copied, bytes
//   zero-extended.
std::uint32_t NiD3DPackToShort(const NiD3DPackRequest& kRequest);
