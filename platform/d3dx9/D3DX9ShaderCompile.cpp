// D3DXCompileShader and D3DXCompileShaderFromFileA: the layer's high-level compiler on source
// in memory or in a file, handing out the code, the error texts and the constant table.

#include <string>
#include <vector>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/detail/D3DX9BufferFactory.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableObject.h"
#include "platform/d3dx9/detail/D3DX9HlslCompiler.h"
#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"
#include "platform/d3dx9/detail/D3DX9ShaderFiles.h"

namespace {

// Lets each pointer be null, since it runs ahead of the argument checks. Compile's failure paths
// rely on it and return without touching *ppShader.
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

// Compile
//   Compiles a source whose out pointers are already cleared.
HRESULT Compile(const d3dx9::SourceFile& source, const D3DXMACRO* pDefines,
                d3dx9::IncludeSource* includes, LPCSTR pFunctionName, LPCSTR pProfile, DWORD Flags,
                LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                LPD3DXCONSTANTTABLE* ppConstantTable) {
    // Entry and Profile are not checked here; both public functions have already turned null away.
    d3dx9::HlslCompileOptions options;
    options.Entry = pFunctionName;
    options.Profile = pProfile;
    options.Flags = Flags;
    std::vector<DWORD> tokens;
    std::string errors;
    if (!d3dx9::CompileHlslSource(source, pDefines, includes, options, tokens, errors)) {
        if (ppErrorMsgs != nullptr) {
            *ppErrorMsgs = d3dx9::MakeTextBuffer(errors);
        }
        // E_FAIL marks source that was read but did not compile. A file that cannot be read gets
        // D3DXERR_INVALIDDATA instead, so the result alone tells the two apart.
        return E_FAIL;
    }
    // Kept in a local until the table is settled, so that *ppShader is set on success only. The
    // byte count is four per token: 25 tokens give 100.
    ID3DXBuffer* code = d3dx9::MakeBuffer(tokens.data(), tokens.size() * sizeof(DWORD));
    if (code == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The table is read back out of the finished tokens, not returned by the compiler. Only memory
    // running out fails the call here: any other result, such as D3DXERR_INVALIDDATA, is passed
    // over and the code is still handed out, so D3D_OK alone does not prove that a table was made.
    if (ppConstantTable != nullptr &&
        d3dx9::FindConstantTable(tokens.data(), tokens.size(), ppConstantTable) == E_OUTOFMEMORY) {
        // The caller has not been given this buffer yet, so its reference must be dropped here or
        // it would leak.
        code->Release();
        return E_OUTOFMEMORY;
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
            // ppErrorMsgs and ppConstantTable are left out because both are optional. The four
            // tested here are used unchecked further down, starting with the string built from
            // pSrcData.
            if (pSrcData == nullptr || pFunctionName == nullptr || pProfile == nullptr ||
                ppShader == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            d3dx9::SourceFile source{"memory", std::string(pSrcData, SrcDataLen), pSrcData};
            d3dx9::CallerIncludeSource includes(pInclude);
            return Compile(source, pDefines, pInclude != nullptr ? &includes : nullptr,
                           pFunctionName, pProfile, Flags, ppShader, ppErrorMsgs, ppConstantTable);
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
            d3dx9::SourceFile source;
            source.Name = pSrcFile;
            // A failed read ends the call before Compile is reached, so the error text has to be
            // made here.
            if (!d3dx9::ReadShaderFile(source.Name, source.Text)) {
                if (ppErrorMsgs != nullptr) {
                    std::string errors;
                    d3dx9::AppendShaderError(errors, source.Name, 1, "cannot open the file");
                    *ppErrorMsgs = d3dx9::MakeTextBuffer(errors);
                }
                return D3DXERR_INVALIDDATA;
            }
            // Points into source.Text, so it has to be set after the read, and source.Text must
            // stay unchanged until Compile returns.
            source.Data = source.Text.data();
            d3dx9::CallerIncludeSource callerIncludes(pInclude);
            d3dx9::FileIncludeSource fileIncludes;
            // Unlike the call for source in memory, this one always has an include source. Both
            // candidates are locals of the lambda and outlive the Compile call that uses the
            // pointer.
            d3dx9::IncludeSource* includes = &fileIncludes;
            if (pInclude != nullptr) {
                includes = &callerIncludes;
            }
            return Compile(source, pDefines, includes, pFunctionName, pProfile, Flags, ppShader,
                           ppErrorMsgs, ppConstantTable);
        });
}
