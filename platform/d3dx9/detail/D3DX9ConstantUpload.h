#pragma once

// Setting a constant's values on a device: where each value of the constant goes (its
// registers by class and register set, with the type the value takes on the way), and the
// writes of whole registers in runs of neighbouring registers.

#include <vector>

#include "platform/d3d9/Device9.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableData.h"

namespace d3dx9 {

// Where one value of a constant goes: a component of a register, and the type it takes on the
// way. Values of registers the constant does not have (Present false) are dropped.
struct ConstantSlot {
    UINT Register;
    UINT Component;
    D3DXPARAMETER_TYPE Type;
    bool Present;
};

// AppendConstantSlots
//   The slots of every value of the node in value order (elements and members in order, a
//   matrix row by row): a matrix with columns takes a register per column, other numbers a
//   register per row, booleans a register per value. False when one holds no number.
bool AppendConstantSlots(const ConstantTableData& table, std::size_t node,
                         std::vector<ConstantSlot>& slots);

// UploadConstants
//   Writes the values (in slot order; fewer values leave the later slots) as their slot's type
//   and then the register set's, to the vertex or pixel registers: whole registers with 0 in
//   the components no value names, one device call per run of registers. D3DERR_INVALIDCALL
//   for a null device or a sampler set; a device call's failure is passed on.
HRESULT UploadConstants(IDirect3DDevice9* device, bool vertex, D3DXREGISTER_SET set,
                        const std::vector<ConstantSlot>& slots, const std::vector<double>& values);

} // namespace d3dx9
