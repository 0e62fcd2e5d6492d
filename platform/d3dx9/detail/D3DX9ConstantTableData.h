#pragma once

// The constants of a shader's constant table, read from the bytes of its 'CTAB' comment into
// a tree: the top-level constants first, then the elements of arrays and the members of
// structures, each with the registers it takes and the size of its value.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx9/D3DX9ShaderValues.h"

namespace d3dx9 {

constexpr std::size_t kNoDefault = static_cast<std::size_t>(-1);

// No node: the top level where a parent is asked for, else nothing found.
constexpr std::size_t kNoConstant = static_cast<std::size_t>(-1);

struct ConstantNode {
    std::string Name; // an element has its array's name
    D3DXREGISTER_SET RegisterSet = D3DXRS_FLOAT4;
    UINT RegisterIndex = 0;
    UINT RegisterCount = 0;
    D3DXPARAMETER_CLASS Class = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE Type = D3DXPT_VOID;
    UINT Rows = 0;
    UINT Columns = 0;
    UINT Elements = 1;
    UINT StructMembers = 0;
    UINT Bytes = 0;
    UINT RegistersPerElement = 0;           // registers one element of the type takes in its set
    std::size_t DefaultOffset = kNoDefault; // of the value within the table's bytes
    bool IsElement = false;
    // The elements of an array, else the members of a structure, as node numbers.
    std::vector<std::size_t> Children;
};

struct ConstantTableData {
    std::vector<BYTE> Bytes; // the table as the comment holds it, after the code
    std::string Creator;
    std::string Target;
    DWORD Version = 0;
    DWORD Flags = 0;
    std::size_t TopLevel = 0;        // nodes 0 .. TopLevel - 1 are the table's constants
    std::vector<ConstantNode> Nodes; // every constant, element and member
};

// The most nodes a table may unfold into, and the deepest nesting of structures.
constexpr std::size_t kMostConstantNodes = 1u << 16;
constexpr unsigned kDeepestConstantNesting = 16;

// ReadConstantTable
//   The table in size bytes at data; false when a record, text or default value lies outside
//   the bytes (or a text is not terminated inside them), a register set, class or type is
//   unknown, a number has no rows or columns or more than four, a structure has no members,
//   structures nest deeper than kDeepestConstantNesting or the table unfolds into more than
//   kMostConstantNodes records and nodes.
bool ReadConstantTable(const BYTE* data, std::size_t size, ConstantTableData& table);

// HasConstantMembers
//   True for a structure that is no array (an array of structures has elements instead).
bool HasConstantMembers(const ConstantNode& node);

// ConstantElement
//   Element index of an array node; a node that is no array is its own element 0. kNoConstant
//   beyond the elements.
std::size_t ConstantElement(const ConstantTableData& table, std::size_t node, std::size_t index);

// ConstantMember
//   The member of that name of a structure node, or the top-level constant for a parent of
//   kNoConstant; kNoConstant when there is none.
std::size_t ConstantMember(const ConstantTableData& table, std::size_t parent,
                           std::string_view name);

// FindConstant
//   The constant named among the members of parent (the top level for kNoConstant): the whole
//   name first, else a path of member names and element indexes ("a.b[2].c").
std::size_t FindConstant(const ConstantTableData& table, std::size_t parent, std::string_view name);

} // namespace d3dx9
