// Arbitrary bytes as compiled shader code (a token stream, as the renderer loads ".vso" and
// ".pso" files) and as the constant table of its 'CTAB' comment. The reads stay inside the
// bytes (the sanitizers watch), and a table that reads answers every constant, member and
// element it has, whose registers it can set on a device.
//
// The input is a script, a NUL, and the bytes. Each script line is a setter letter, an
// optional count and a constant name ("M3 Bones", "v Lights[1].Color", "f >.Range" for a name
// below the constant the line before found), looked up by GetConstantByName and also passed
// as the handle itself, as callers may; both must give the same result. The values set are
// the bytes read as numbers, in arrays exactly as long as the count, so a setter that reads
// past what it was given is caught.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Math.h"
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

// The setter calls of one script line, as many values as count (the values cycle through the
// bytes); D3D_OK or D3DERR_INVALIDCALL, anything else aborts.
class Setters {
public:
    Setters(const BYTE* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    HRESULT Run(ID3DXConstantTable* table, char op, UINT count, bool nullLast,
                D3DXHANDLE handle) const {
        IDirect3DDevice9* device = Device();
        HRESULT hr = E_FAIL;
        switch (op) {
        case 'b':
            hr = table->SetBool(device, handle, static_cast<BOOL>(Word(0)));
            break;
        case 'B': {
            const std::vector<BOOL> values = Numbers<BOOL>(count);
            hr = table->SetBoolArray(device, handle, Data(values), count);
            break;
        }
        case 'i':
            hr = table->SetInt(device, handle, static_cast<INT>(Word(0)));
            break;
        case 'I': {
            const std::vector<INT> values = Numbers<INT>(count);
            hr = table->SetIntArray(device, handle, Data(values), count);
            break;
        }
        case 'f':
            hr = table->SetFloat(device, handle, std::bit_cast<float>(Word(0)));
            break;
        case 'F': {
            const std::vector<float> values = Floats(count);
            hr = table->SetFloatArray(device, handle, Data(values), count);
            break;
        }
        case 'v': {
            const std::vector<D3DXVECTOR4> vectors = Vectors(1);
            hr = table->SetVector(device, handle, vectors.data());
            break;
        }
        case 'V': {
            const std::vector<D3DXVECTOR4> vectors = Vectors(count);
            hr = table->SetVectorArray(device, handle, Data(vectors), count);
            break;
        }
        case 'm':
        case 't': {
            const std::vector<D3DXMATRIX> matrices = Matrices(1);
            hr = op == 'm' ? table->SetMatrix(device, handle, matrices.data())
                           : table->SetMatrixTranspose(device, handle, matrices.data());
            break;
        }
        case 'M':
        case 'T': {
            const std::vector<D3DXMATRIX> matrices = Matrices(count);
            hr = op == 'M' ? table->SetMatrixArray(device, handle, Data(matrices), count)
                           : table->SetMatrixTransposeArray(device, handle, Data(matrices), count);
            break;
        }
        case 'p':
        case 'P': {
            const std::vector<D3DXMATRIX> matrices = Matrices(count);
            std::vector<const D3DXMATRIX*> pointers;
            for (const D3DXMATRIX& matrix : matrices) {
                pointers.push_back(&matrix);
            }
            if (nullLast && !pointers.empty()) {
                pointers.back() = nullptr;
            }
            const D3DXMATRIX** first = pointers.empty() ? nullptr : pointers.data();
            hr = op == 'p' ? table->SetMatrixPointerArray(device, handle, first, count)
                           : table->SetMatrixTransposePointerArray(device, handle, first, count);
            break;
        }
        case 's': {
            std::vector<BYTE> value(count);
            for (UINT i = 0; i < count; ++i) {
                value[i] = m_size == 0 ? 0 : m_bytes[i % m_size];
            }
            hr = table->SetValue(device, handle, Data(value), count);
            break;
        }
        default:
            return D3D_OK; // a look-up only
        }
        if (hr != D3D_OK && hr != D3DERR_INVALIDCALL) {
            std::abort();
        }
        return hr;
    }

private:
    // An array's data; null for an empty one, as a caller with nothing to give passes.
    template <typename T>
    static const T* Data(const std::vector<T>& values) {
        return values.empty() ? nullptr : values.data();
    }

    DWORD Word(std::size_t index) const {
        if (m_size < 4) {
            return static_cast<DWORD>(index * 0x3F800001u);
        }
        return LittleEndian::LoadU32(m_bytes + (index * 4) % (m_size - 3));
    }

    template <typename T>
    std::vector<T> Numbers(UINT count) const {
        std::vector<T> values(count);
        for (UINT i = 0; i < count; ++i) {
            values[i] = static_cast<T>(Word(i));
        }
        return values;
    }

    std::vector<float> Floats(std::size_t count) const {
        std::vector<float> values(count);
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = std::bit_cast<float>(Word(i));
        }
        return values;
    }

    std::vector<D3DXVECTOR4> Vectors(UINT count) const {
        const std::vector<float> values = Floats(std::size_t{count} * 4);
        std::vector<D3DXVECTOR4> vectors;
        for (UINT i = 0; i < count; ++i) {
            vectors.emplace_back(values.data() + i * 4);
        }
        return vectors;
    }

    std::vector<D3DXMATRIX> Matrices(UINT count) const {
        const std::vector<float> values = Floats(std::size_t{count} * 16);
        std::vector<D3DXMATRIX> matrices;
        for (UINT i = 0; i < count; ++i) {
            matrices.emplace_back(values.data() + i * 16);
        }
        return matrices;
    }

    const BYTE* m_bytes;
    std::size_t m_size;
};

// Runs the script lines on the table: each finds its constant by name (below the one found
// before when the name starts with '>') and calls its setter through the handle found and
// through the name as the handle.
void RunScript(ID3DXConstantTable* table, std::string_view script, const Setters& setters) {
    constexpr UINT kMostValues = 256;
    constexpr const char* kSetters = "bBiIfFvVmtMTpPs";
    D3DXHANDLE previous = nullptr;
    std::size_t lines = 0;
    while (!script.empty() && lines++ < 64) {
        const std::size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        const char op = line[0];
        std::size_t at = 1;
        UINT count = 1;
        if (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            count = 0;
            while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
                count = count * 10 + static_cast<UINT>(line[at++] - '0');
                if (count > kMostValues) {
                    count = kMostValues;
                }
            }
        }
        const bool nullLast = at < line.size() && line[at] == '!';
        if (nullLast) {
            ++at;
        }
        if (at < line.size() && line[at] == ' ') {
            ++at;
        }
        const bool below = at < line.size() && line[at] == '>';
        const std::string name(line.substr(below ? at + 1 : at));
        const D3DXHANDLE handle =
            table->GetConstantByName(below ? previous : nullptr, name.c_str());
        if (handle != nullptr) {
            D3DXCONSTANT_DESC desc{};
            UINT descs = 1;
            if (FAILED(table->GetConstantDesc(handle, &desc, &descs)) || desc.Name == nullptr) {
                std::abort(); // a handle the table gave out must describe
            }
            table->GetSamplerIndex(handle);
        }
        const HRESULT byHandle = setters.Run(table, op, count, nullLast, handle);
        if (handle == nullptr && std::strchr(kSetters, op) != nullptr &&
            byHandle != D3DERR_INVALIDCALL) {
            std::abort(); // nothing found, nothing set
        }
        if (!below) {
            // A name is a handle too, and stands for what the look-up found.
            const HRESULT byName = setters.Run(table, op, count, nullLast, name.c_str());
            if (byName != byHandle) {
                std::abort();
            }
        }
        if (handle != nullptr) {
            previous = handle;
        }
    }
}

void ReadTable(const BYTE* bytes, std::size_t size, DWORD version, std::string_view script) {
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
    RunScript(table, script, Setters(bytes, size));
    table->SetDefaults(Device());
    table->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
    const void* nul = std::memchr(input, 0, inputSize);
    if (nul == nullptr) {
        return 0;
    }
    const std::string_view script(
        reinterpret_cast<const char*>(input),
        static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - input));
    const std::uint8_t* data = input + script.size() + 1;
    const std::size_t size = inputSize - script.size() - 1;

    // The bytes as a constant table, for vertex and pixel registers.
    ReadTable(data, size, 0xFFFE0300, script);
    ReadTable(data, size, 0xFFFF0200, script);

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
