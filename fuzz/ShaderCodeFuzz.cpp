// Arbitrary bytes as compiled shader code (a token stream, as the renderer loads ".vso" and
// ".pso" files) and as the constant table of its 'CTAB' comment. The reads stay inside the
// bytes (the sanitizers watch), and a table that reads answers every constant, member and
// element it has, whose registers it can set on a device.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableData.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableObject.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"
#include "platform/system/LittleEndian.h"

namespace {

// A device made once for every input.
IDirect3DDevice9* Device() {
    static IDirect3DDevice9* device = [] {
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        static int window = 0;
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = &window;
        pp.Windowed = TRUE;
        IDirect3DDevice9* made = nullptr;
        if (d3d == nullptr ||
            FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &made))) {
            std::abort();
        }
        return made;
    }();
    return device;
}

// Visits a constant and, within a budget, what lies below it.
void Visit(ID3DXConstantTable* table, D3DXHANDLE handle, unsigned& budget) {
    if (handle == nullptr || budget == 0) {
        return;
    }
    --budget;
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    if (FAILED(table->GetConstantDesc(handle, &desc, &count)) || desc.Name == nullptr) {
        std::abort(); // a handle the table gave out must describe
    }
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    table->SetFloatArray(Device(), handle, values, 16);
    table->SetValue(Device(), handle, values, desc.Bytes < sizeof(values) ? desc.Bytes : 0);
    table->GetSamplerIndex(handle);
    for (UINT i = 0; i < desc.StructMembers && i < 8; ++i) {
        Visit(table, table->GetConstant(handle, i), budget);
    }
    for (UINT i = 0; desc.Elements > 1 && i < desc.Elements && i < 8; ++i) {
        Visit(table, table->GetConstantElement(handle, i), budget);
    }
}

void ReadTable(const BYTE* bytes, std::size_t size, DWORD version) {
    d3dx9::ConstantTableData data;
    if (!d3dx9::ReadConstantTable(bytes, size, data)) {
        return;
    }
    ID3DXConstantTable* table = d3dx9::MakeConstantTable(std::move(data), version);
    if (table == nullptr) {
        std::abort();
    }
    D3DXCONSTANTTABLE_DESC desc{};
    table->GetDesc(&desc);
    unsigned budget = 256;
    for (UINT i = 0; i < desc.Constants && budget > 0; ++i) {
        Visit(table, table->GetConstant(nullptr, i), budget);
    }
    table->SetDefaults(Device());
    table->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes as a constant table, for vertex and pixel registers.
    ReadTable(data, size, 0xFFFE0300);
    ReadTable(data, size, 0xFFFF0200);

    // The bytes as a token stream.
    if (size < 4) {
        return 0;
    }
    std::vector<DWORD> tokens(size / 4);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        tokens[i] = LittleEndian::LoadU32(data + i * 4);
    }
    const std::size_t measured = d3dx9::MeasureShader(tokens.data(), tokens.size());
    if (measured > tokens.size()) {
        std::abort();
    }
    if (measured != 0) {
        std::vector<D3DXSEMANTIC> inputs;
        if (!d3dx9::ReadInputSemantics(tokens.data(), measured, inputs)) {
            std::abort(); // a stream that measures reads
        }
        ID3DXConstantTable* table = nullptr;
        if (SUCCEEDED(d3dx9::FindConstantTable(tokens.data(), measured, &table))) {
            table->Release();
        }
    }
    return 0;
}
