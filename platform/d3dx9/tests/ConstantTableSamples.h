#pragma once

// The constant tables the constant-table tests read and set: one of a vertex shader with a
// constant of every kind (matrices of both orders, arrays, a structure array, booleans,
// integers, a sampler, a constant the compiler cut short, a default value), and one of a pixel
// shader.

#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

namespace d3dx9test {

using Writer = ConstantTableWriter;

// VertexConstants
//   The vertex table's constants, in table order:
//   WorldViewProj float4x4 (column-major) c0-c3; LightColor float3 c4 with a default;
//   $Scale float c5; Bones float3x4[3] (row-major) c10-c18; Lights { float3 Position;
//   float Range; float4 Color; }[2] c20-c25; UseFog bool b3; Counts int4 i1; Diffuse sampler2D
//   s2; Trimmed float4[4] c30-c31 (two registers of four); Flags bool[3] b4-b6.
inline std::vector<Writer::Constant> VertexConstants() {
    Writer::Type light = Writer::Struct(2, {{"Position", Writer::Vector(3)},
                                            {"Range", Writer::Scalar()},
                                            {"Color", Writer::Vector(4)}});
    light.Columns = 8;
    const Writer::Type sampler = Writer::Object(D3DXPT_SAMPLER2D);
    return {
        {"WorldViewProj", D3DXRS_FLOAT4, 0, 4, Writer::Matrix(D3DXPC_MATRIX_COLUMNS, 4, 4), {}},
        {"LightColor", D3DXRS_FLOAT4, 4, 1, Writer::Vector(3), {1.0f, 0.5f, 0.25f}},
        {"$Scale", D3DXRS_FLOAT4, 5, 1, Writer::Scalar(), {}},
        {"Bones",
         D3DXRS_FLOAT4,
         10,
         9,
         Writer::ArrayOf(Writer::Matrix(D3DXPC_MATRIX_ROWS, 3, 4), 3),
         {}},
        {"Lights", D3DXRS_FLOAT4, 20, 6, light, {}},
        {"UseFog", D3DXRS_BOOL, 3, 1, Writer::Scalar(D3DXPT_BOOL), {}},
        {"Counts", D3DXRS_INT4, 1, 1, Writer::Vector(4, D3DXPT_INT), {}},
        {"Diffuse", D3DXRS_SAMPLER, 2, 1, sampler, {}},
        {"Trimmed", D3DXRS_FLOAT4, 30, 2, Writer::ArrayOf(Writer::Vector(4), 4), {}},
        {"Flags", D3DXRS_BOOL, 4, 3, Writer::ArrayOf(Writer::Scalar(D3DXPT_BOOL), 3), {}},
    };
}

inline std::vector<BYTE> VertexTable() {
    return Writer::Write(VertexConstants(), 0xFFFE0300);
}

// VertexCode
//   A vs_3_0 program carrying the vertex table.
inline std::vector<DWORD> VertexCode() {
    return WithConstantTable({0xFFFE0300, 0x0200001F, 0x80000000, 0xE00F0000, 0x02000001,
                              0xE00F0000, 0xA0E40000, 0x0000FFFF},
                             VertexTable());
}

// PixelCode
//   A ps_3_0 program whose table has Tint float4 c2 and Mask bool b1.
inline std::vector<DWORD> PixelCode() {
    const std::vector<BYTE> table =
        Writer::Write({{"Tint", D3DXRS_FLOAT4, 2, 1, Writer::Vector(4), {}},
                       {"Mask", D3DXRS_BOOL, 1, 1, Writer::Scalar(D3DXPT_BOOL), {}}},
                      0xFFFF0300, "Zorvik shader tests", "ps_3_0");
    return WithConstantTable({0xFFFF0300, 0x02000001, 0x800F0800, 0xA0E40002, 0x0000FFFF}, table);
}

// TableOf
//   The constant table of the code (D3DXGetShaderConstantTable must succeed).
inline Ref<ID3DXConstantTable> TableOf(const std::vector<DWORD>& code) {
    Ref<ID3DXConstantTable> table;
    EXPECT_EQ(D3DXGetShaderConstantTable(code.data(), table.Out()), D3D_OK);
    return table;
}

} // namespace d3dx9test
