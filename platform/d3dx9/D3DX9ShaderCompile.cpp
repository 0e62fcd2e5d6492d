// D3DXCompileShader and D3DXCompileShaderFromFileA: this platform has no high-level shader
// compiler, so they answer only the results tests installed.

#include <string>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9CompiledShaders.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/detail/D3DX9BufferFactory.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableObject.h"
#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"
#include "platform/d3dx9/detail/D3DX9ShaderFiles.h"

namespace {

void ClearOutputs(LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                  LPD3DXCONSTANTTABLE* ppConstantTable) {
    if (ppShader != nullptr) {
        *ppShader = nullptr;
    }
    if (ppErrorMsgs != nullptr) {
        *ppErrorMsgs = nullptr;
    }
    if (ppConstantTable != nullptr) {
        *ppConstantTable = nullptr;
    }
}

void GiveError(LPD3DXBUFFER* ppErrorMsgs, const std::string& name, const std::string& message) {
    if (ppErrorMsgs != nullptr) {
        std::string errors;
        d3dx9::AppendShaderError(errors, name, 1, message);
        *ppErrorMsgs = d3dx9::MakeTextBuffer(errors);
    }
}

// Compile
//   The installed result for the source, or the failure that says why there is none; the out
//   pointers are already cleared.
HRESULT Compile(const std::string& name, std::string_view source, LPCSTR pFunctionName,
                LPCSTR pProfile, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                LPD3DXCONSTANTTABLE* ppConstantTable) {
    const d3dx9::CompiledShader* compiled =
        d3dx9::FindCompiledShader(source, pFunctionName, pProfile);
    if (compiled == nullptr) {
        GiveError(ppErrorMsgs, name,
                  std::string("high-level shaders cannot be compiled on this platform "
                              "(entry point '") +
                      pFunctionName + "', profile '" + pProfile + "')");
        return E_FAIL;
    }
    ID3DXBuffer* code =
        d3dx9::MakeBuffer(compiled->Code.data(), compiled->Code.size() * sizeof(DWORD));
    if (code == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (ppConstantTable != nullptr) {
        const HRESULT hr =
            d3dx9::FindConstantTable(compiled->Code.data(), compiled->Code.size(), ppConstantTable);
        if (hr == E_OUTOFMEMORY) {
            code->Release();
            return E_OUTOFMEMORY;
        }
    }
    *ppShader = code;
    return D3D_OK;
}

} // namespace

HRESULT D3DXCompileShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                          LPD3DXINCLUDE pInclude, LPCSTR pFunctionName, LPCSTR pProfile,
                          DWORD Flags, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                          LPD3DXCONSTANTTABLE* ppConstantTable) {
    // The out pointers are cleared first, also for a call that fails.
    ClearOutputs(ppShader, ppErrorMsgs, ppConstantTable);
    return d3d9::Call("D3DXCompileShader", pSrcData, SrcDataLen, pDefines, pInclude, pFunctionName,
                      pProfile, Flags, ppShader, ppErrorMsgs, ppConstantTable)
        .Run([&] {
            if (pSrcData == nullptr || pFunctionName == nullptr || pProfile == nullptr ||
                ppShader == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            return Compile("memory", std::string_view(pSrcData, SrcDataLen), pFunctionName,
                           pProfile, ppShader, ppErrorMsgs, ppConstantTable);
        });
}

HRESULT D3DXCompileShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                   LPD3DXINCLUDE pInclude, LPCSTR pFunctionName, LPCSTR pProfile,
                                   DWORD Flags, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                                   LPD3DXCONSTANTTABLE* ppConstantTable) {
    // The out pointers are cleared first, also for a call that fails.
    ClearOutputs(ppShader, ppErrorMsgs, ppConstantTable);
    return d3d9::Call("D3DXCompileShaderFromFileA", pSrcFile, pDefines, pInclude, pFunctionName,
                      pProfile, Flags, ppShader, ppErrorMsgs, ppConstantTable)
        .Run([&] {
            if (pSrcFile == nullptr || pFunctionName == nullptr || pProfile == nullptr ||
                ppShader == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            const std::string name = pSrcFile;
            std::string text;
            if (!d3dx9::ReadShaderFile(name, text)) {
                GiveError(ppErrorMsgs, name, "cannot open the file");
                return D3DXERR_INVALIDDATA;
            }
            return Compile(name, text, pFunctionName, pProfile, ppShader, ppErrorMsgs,
                           ppConstantTable);
        });
}
