/*
 * Turns a constant's values into device register writes in two steps. AppendConstantSlots walks
 * the constant's node tree and gives each value a register and component; UploadConstants pairs
 * values with slots by position, gathers them by register and sends each unbroken run in one call.
 * A value is converted twice on the way, first to the constant's type and then to the register
 * set's.
 */
#include "platform/d3dx9/detail/D3DX9ConstantUpload.h"

#include <array>
#include <cmath>
#include <map>

namespace d3dx9 {
namespace {

// RoundToInt
//   The nearest integer, held inside the range of INT; 0 for NaN.
INT RoundToInt(double value) {
    // NaN and values outside the range are answered before the cast, whose result would otherwise
    // be undefined.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return 2147483647;
    }
    if (value <= -2147483648.0) {
        return -2147483647 - 1;
    }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<INT>(std::round(value));
}

// AsType
//   The value as the constant's type holds it.
double AsType(double value, D3DXPARAMETER_TYPE type) {
    // The conversion shows even in a float register: 2.6 for an integer constant arrives as 3.0,
    // and 5.0 for a boolean as 1.0.
    switch (type) {
    case D3DXPT_BOOL:
        return value != 0.0 ? 1.0 : 0.0;
    case D3DXPT_INT:
        return RoundToInt(value);
    default:
        return static_cast<float>(value);
    }
}

bool IsNumberType(D3DXPARAMETER_TYPE type) {
    return type == D3DXPT_BOOL || type == D3DXPT_INT || type == D3DXPT_FLOAT;
}

HRESULT Write(IDirect3DDevice9* device, bool vertex, D3DXREGISTER_SET set, UINT start,
              const std::vector<float>& floats, const std::vector<INT>& ints,
              const std::vector<BOOL>& bools, UINT count) {
    switch (set) {
    case D3DXRS_BOOL:
        return vertex ? device->SetVertexShaderConstantB(start, bools.data(), count)
                      : device->SetPixelShaderConstantB(start, bools.data(), count);
    case D3DXRS_INT4:
        return vertex ? device->SetVertexShaderConstantI(start, ints.data(), count)
                      : device->SetPixelShaderConstantI(start, ints.data(), count);
    case D3DXRS_FLOAT4:
        return vertex ? device->SetVertexShaderConstantF(start, floats.data(), count)
                      : device->SetPixelShaderConstantF(start, floats.data(), count);
    default:
        return D3DERR_INVALIDCALL;
    }
}

} // namespace

bool AppendConstantSlots(const ConstantTableData& table, std::size_t at,
                         std::vector<ConstantSlot>& slots) {
    const ConstantNode& node = table.Nodes[at];
    if (node.Elements > 1 || node.Class == D3DXPC_STRUCT) {
        // Arrays and structures have no slots of their own. When a child fails, the slots already
        // appended stay in the list.
        for (std::size_t child : node.Children) {
            if (!AppendConstantSlots(table, child, slots)) {
                return false;
            }
        }
        return true;
    }
    if (node.Class == D3DXPC_OBJECT || !IsNumberType(node.Type) ||
        node.RegisterSet == D3DXRS_SAMPLER) {
        return false;
    }
    for (UINT row = 0; row < node.Rows; ++row) {
        for (UINT column = 0; column < node.Columns; ++column) {
            UINT reg = row;
            UINT component = column;
            if (node.RegisterSet == D3DXRS_BOOL) {
                reg = row * node.Columns + column;
                component = 0;
            } else if (node.Class == D3DXPC_MATRIX_COLUMNS) {
                // In a column matrix the value at row 2, column 1 goes to the second register,
                // component 2.
                reg = column;
                component = row;
            }
            // A slot is added even for a register the constant lacks, so that slot and value
            // numbers stay in step.
            slots.push_back(
                {node.RegisterIndex + reg, component, node.Type, reg < node.RegisterCount});
        }
    }
    return true;
}

HRESULT UploadConstants(IDirect3DDevice9* device, bool vertex, D3DXREGISTER_SET set,
                        const std::vector<ConstantSlot>& slots, const std::vector<double>& values) {
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::map<UINT, std::array<double, 4>> registers;
    for (std::size_t i = 0; i < values.size() && i < slots.size(); ++i) {
        if (slots[i].Present) {
            auto it = registers.try_emplace(slots[i].Register, std::array<double, 4>{}).first;
            it->second[slots[i].Component] = AsType(values[i], slots[i].Type);
        }
    }
    // The map is ordered by register, so runs come out ascending: registers 4, 5 and 7 make one
    // call for 4 with count 2 and one for 7.
    auto it = registers.begin();
    while (it != registers.end()) {
        const UINT start = it->first;
        std::vector<float> floats;
        std::vector<INT> ints;
        std::vector<BOOL> bools;
        UINT count = 0;
        for (; it != registers.end() && it->first == start + count; ++it, ++count) {
            for (double component : it->second) {
                floats.push_back(static_cast<float>(component));
                ints.push_back(RoundToInt(component));
            }
            // A boolean register holds one value, taken from component 0.
            bools.push_back(it->second[0] != 0.0 ? TRUE : FALSE);
        }
        const HRESULT hr = Write(device, vertex, set, start, floats, ints, bools, count);
        // Runs written before the failure stay on the device.
        if (FAILED(hr)) {
            return hr;
        }
    }
    return D3D_OK;
}

} // namespace d3dx9
