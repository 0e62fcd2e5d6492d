// D3DXGetShaderVersion, D3DXGetShaderInputSemantics and D3DXGetShaderConstantTable: reads of a
// token stream that is handed over by pointer only, so it is walked up to its end token.

#include <vector>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableObject.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"

DWORD D3DXGetShaderVersion(const DWORD* pFunction) {
    return d3d9::Call("D3DXGetShaderVersion", pFunction).Run(0u, [&]() -> DWORD {
        if (pFunction == nullptr) {
            return 0;
        }
        // Just the first DWORD is read, so this works without a complete stream. 0xFFFE0300
        // (vertex shader 3.0) comes back unchanged.
        const DWORD token = pFunction[0];
        return d3dx9::IsVertexShaderVersion(token) || d3dx9::IsPixelShaderVersion(token) ? token
                                                                                         : 0;
    });
}

HRESULT D3DXGetShaderInputSemantics(const DWORD* pFunction, D3DXSEMANTIC* pSemantics,
                                    UINT* pCount) {
    return d3d9::Call("D3DXGetShaderInputSemantics", pFunction, pSemantics, pCount).Run([&] {
        if (pFunction == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<D3DXSEMANTIC> inputs;
        const std::size_t tokens = d3dx9::MeasureShader(pFunction);
        // A length of 0 means the walk found no readable stream; testing it first keeps
        // ReadInputSemantics from running without a usable bound.
        if (tokens == 0 || !d3dx9::ReadInputSemantics(pFunction, tokens, inputs)) {
            return D3DXERR_INVALIDDATA;
        }
        // Both outputs are written only after the inputs have been read, so a failed call leaves
        // them untouched and *pCount is not zeroed. No capacity is passed for pSemantics, so a
        // caller can pass null first, take the count and then allocate: with 3 inputs, 3 elements
        // are written.
        if (pSemantics != nullptr) {
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                pSemantics[i] = inputs[i];
            }
        }
        if (pCount != nullptr) {
            *pCount = static_cast<UINT>(inputs.size());
        }
        return D3D_OK;
    });
}

HRESULT D3DXGetShaderConstantTable(const DWORD* pFunction, LPD3DXCONSTANTTABLE* ppConstantTable) {
    // The out pointers are cleared first, also for a call that fails.
    if (ppConstantTable != nullptr) {
        *ppConstantTable = nullptr;
    }
    return d3d9::Call("D3DXGetShaderConstantTable", pFunction, ppConstantTable).Run([&] {
        if (pFunction == nullptr || ppConstantTable == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        const std::size_t tokens = d3dx9::MeasureShader(pFunction);
        if (tokens == 0) {
            return D3DXERR_INVALIDDATA;
        }
        // The result goes out as it is, so a stream without a table fails here, whereas
        // D3DXCompileShader passes over that result and still succeeds.
        return d3dx9::FindConstantTable(pFunction, tokens, ppConstantTable);
    });
}
