#pragma once

// The layer's constant-table object over the constants read from a shader's 'CTAB' comment.

#include "platform/d3dx9/D3DX9ConstantTable.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableData.h"

namespace d3dx9 {

// MakeConstantTable
//   A new table (one reference, the caller's) of the constants of a shader with that version
//   token, which decides whether its setters write vertex or pixel shader registers; null when
//   memory runs out.
ID3DXConstantTable* MakeConstantTable(ConstantTableData data, DWORD shaderVersion);

// FindConstantTable
//   The constant table of a token stream of that many tokens in *table (null when the stream
//   has no 'CTAB' comment): S_OK with a table, D3DXERR_INVALIDDATA for a stream without a
//   table or with one that does not read, E_OUTOFMEMORY when memory runs out.
HRESULT FindConstantTable(const DWORD* code, std::size_t tokens, ID3DXConstantTable** table);

} // namespace d3dx9
