#pragma once

// Writing a constant table in the 'CTAB' layout that D3DX9ConstantTableData reads: the header,
// one record per constant, and after them the names, type records and default values, every
// offset counted from the start of the table.

#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9ShaderValues.h"

namespace d3dx9 {

struct ConstantTableEntry {
    std::string Name;
    D3DXREGISTER_SET RegisterSet = D3DXRS_FLOAT4;
    UINT RegisterIndex = 0;
    UINT RegisterCount = 0;
    D3DXPARAMETER_CLASS Class = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE Type = D3DXPT_FLOAT;
    UINT Rows = 1;
    UINT Columns = 1;
    UINT Elements = 1;
    // The default value, one 32-bit value per number in value order (float bits for floats);
    // none when empty.
    std::vector<DWORD> Default;
};

// WriteConstantTable
//   The bytes of the table of those constants for a shader of that version token.
std::vector<BYTE> WriteConstantTable(const std::vector<ConstantTableEntry>& constants,
                                     DWORD version, const std::string& creator,
                                     const std::string& target, DWORD flags);

// ConstantTableComment
//   The table as a comment token stream: the comment token, 'CTAB' and the bytes (padded to
//   whole tokens); empty when it is too long for one comment.
std::vector<DWORD> ConstantTableComment(const std::vector<BYTE>& table);

} // namespace d3dx9
