// D3DXAssembleShader and D3DXAssembleShaderFromFileA: preprocess, assemble, hand out the code
// or the error texts.

#include <string>
#include <vector>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/detail/D3DX9Assembler.h"
#include "platform/d3dx9/detail/D3DX9BufferFactory.h"
#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"
#include "platform/d3dx9/detail/D3DX9ShaderFiles.h"

namespace {

// Assemble
//   Assembles a source whose out pointers are already cleared.
HRESULT Assemble(const d3dx9::SourceFile& source, const D3DXMACRO* pDefines,
                 d3dx9::IncludeSource* includes, DWORD Flags, LPD3DXBUFFER* ppShader,
                 LPD3DXBUFFER* ppErrorMsgs) {
    d3dx9::PreprocessedSource lines;
    std::string errors;
    std::vector<DWORD> tokens;
    // Both stages share the errors string, so one exit serves either failure. The || keeps the
    // assembler from running on lines that did not preprocess.
    if (!d3dx9::PreprocessShaderSource(source, pDefines, includes, lines, errors) ||
        !d3dx9::AssembleShader(lines, Flags, tokens, errors)) {
        if (ppErrorMsgs != nullptr) {
            *ppErrorMsgs = d3dx9::MakeTextBuffer(errors);
        }
        return D3DXERR_INVALIDDATA;
    }
    *ppShader = d3dx9::MakeBuffer(tokens.data(), tokens.size() * sizeof(DWORD));
    // A null buffer is reported as memory running out, and *ppShader then stays null. The size
    // passed above is in bytes: 10 tokens make 40.
    return *ppShader != nullptr ? D3D_OK : E_OUTOFMEMORY;
}

// Runs before the arguments are checked, so either pointer may be null here.
void ClearOutputs(LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs) {
    if (ppShader != nullptr) {
        *ppShader = nullptr;
    }
    if (ppErrorMsgs != nullptr) {
        *ppErrorMsgs = nullptr;
    }
}

} // namespace

HRESULT D3DXAssembleShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                           LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXBUFFER* ppShader,
                           LPD3DXBUFFER* ppErrorMsgs) {
    // The out pointers are cleared first, also for a call that fails.
    ClearOutputs(ppShader, ppErrorMsgs);
    return d3d9::Call("D3DXAssembleShader", pSrcData, SrcDataLen, pDefines, pInclude, Flags,
                      ppShader, ppErrorMsgs)
        .Run([&] {
            // Has to come before the std::string below, which may not be built from a null
            // pointer; Assemble also writes through ppShader unchecked.
            if (pSrcData == nullptr || ppShader == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            // Copies exactly SrcDataLen bytes, embedded NULs included, so the text needs no
            // terminator but must be readable for that length. The last field keeps the caller's
            // own pointer, not the copy's.
            d3dx9::SourceFile source{"memory", std::string(pSrcData, SrcDataLen), pSrcData};
            d3dx9::CallerIncludeSource includes(pInclude);
            // The wrapper is built even for a null pInclude, but a null source is then passed on,
            // which is how includes are turned off for source in memory.
            return Assemble(source, pDefines, pInclude != nullptr ? &includes : nullptr, Flags,
                            ppShader, ppErrorMsgs);
        });
}

HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                    LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXBUFFER* ppShader,
                                    LPD3DXBUFFER* ppErrorMsgs) {
    // The out pointers are cleared first, also for a call that fails.
    ClearOutputs(ppShader, ppErrorMsgs);
    return d3d9::Call("D3DXAssembleShaderFromFileA", pSrcFile, pDefines, pInclude, Flags, ppShader,
                      ppErrorMsgs)
        .Run([&] {
            if (pSrcFile == nullptr || ppShader == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            d3dx9::SourceFile source;
            source.Name = pSrcFile;
            if (!d3dx9::ReadShaderFile(source.Name, source.Text)) {
                if (ppErrorMsgs != nullptr) {
                    std::string errors;
                    d3dx9::AppendShaderError(errors, source.Name, 1, "cannot open the file");
                    *ppErrorMsgs = d3dx9::MakeTextBuffer(errors);
                }
                return D3DXERR_INVALIDDATA;
            }
            // Taken only after the read has filled Text, since growing a string can move its
            // characters. Text must not change from here on, or Data would dangle.
            source.Data = source.Text.data();
            d3dx9::CallerIncludeSource callerIncludes(pInclude);
            d3dx9::FileIncludeSource fileIncludes;
            d3dx9::IncludeSource* includes = &fileIncludes;
            // Lookup through files is the default, and a caller's handler replaces it outright;
            // the two are not chained.
            if (pInclude != nullptr) {
                includes = &callerIncludes;
            }
            return Assemble(source, pDefines, includes, Flags, ppShader, ppErrorMsgs);
        });
}
