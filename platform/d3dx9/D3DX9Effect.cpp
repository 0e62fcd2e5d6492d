// D3DXCreateEffectFromFileA and D3DXCreateEffectCompilerFromFileA: an effect file read through
// the client path mapping and compiled by the layer's effect parser.

#include <string>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/detail/D3DX9BufferFactory.h"
#include "platform/d3dx9/detail/D3DX9EffectObject.h"
#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"
#include "platform/d3dx9/detail/D3DX9ShaderFiles.h"

namespace {

// ReadSource
//   The file's text into source; false (with an error text in *errors when given) when it
//   cannot be read.
bool ReadSource(LPCSTR path, d3dx9::SourceFile& source, LPD3DXBUFFER* errors) {
    // The path is used untested, so both callers refuse a null one before they get here.
    source.Name = path;
    if (!d3dx9::ReadShaderFile(source.Name, source.Text)) {
        if (errors != nullptr) {
            std::string text;
            d3dx9::AppendShaderError(text, source.Name, 1, "cannot open the file");
            *errors = d3dx9::MakeTextBuffer(text);
        }
        return false;
    }
    // Taken only after the read has filled Text, since Data refers to its characters: Text must
    // stay unchanged for as long as the source is in use.
    source.Data = source.Text.data();
    return true;
}

} // namespace

// Checks the arguments, reads the file, picks where #include files come from and leaves the
// compiling to CreateEffect, whose result is returned as it is.
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile,
                                  const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude, DWORD Flags,
                                  LPD3DXEFFECTPOOL pPool, LPD3DXEFFECT* ppEffect,
                                  LPD3DXBUFFER* ppCompilationErrors) {
    // The out pointers are cleared first, also for a call that fails.
    if (ppEffect != nullptr) {
        *ppEffect = nullptr;
    }
    // With this cleared up front, a buffer found here afterwards comes from this call and not from
    // an earlier one.
    if (ppCompilationErrors != nullptr) {
        *ppCompilationErrors = nullptr;
    }
    return d3d9::Call("D3DXCreateEffectFromFileA", pDevice, pSrcFile, pDefines, pInclude, Flags,
                      pPool, ppEffect, ppCompilationErrors)
        .Run([&] {
            // A non-null pool is refused rather than ignored, so a caller that asks for shared
            // parameters gets an error instead of an effect without them.
            if (pDevice == nullptr || pSrcFile == nullptr || ppEffect == nullptr ||
                pPool != nullptr) {
                return D3DERR_INVALIDCALL;
            }
            d3dx9::SourceFile source;
            // An unreadable file gives D3DXERR_INVALIDDATA, which sets it apart from the
            // D3DERR_INVALIDCALL of bad arguments.
            if (!ReadSource(pSrcFile, source, ppCompilationErrors)) {
                return D3DXERR_INVALIDDATA;
            }
            d3dx9::CallerIncludeSource callerIncludes(pInclude);
            d3dx9::FileIncludeSource fileIncludes;
            // Both include sources are locals of this lambda, so the chosen pointer stays valid
            // throughout CreateEffect but not after it. The caller's handler is chosen only when
            // there is one; otherwise includes are read from files.
            d3dx9::IncludeSource* includes = &fileIncludes;
            if (pInclude != nullptr) {
                includes = &callerIncludes;
            }
            return d3dx9::CreateEffect(pDevice, source, pDefines, includes, Flags, ppEffect,
                                       ppCompilationErrors);
        });
}

// Follows the same steps as D3DXCreateEffectFromFileA, but takes no device or pool and ends in an
// effect compiler instead of an effect.
HRESULT D3DXCreateEffectCompilerFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                          LPD3DXINCLUDE pInclude, DWORD Flags,
                                          LPD3DXEFFECTCOMPILER* ppCompiler,
                                          LPD3DXBUFFER* ppParseErrors) {
    // The out pointers are cleared first, also for a call that fails.
    if (ppCompiler != nullptr) {
        *ppCompiler = nullptr;
    }
    if (ppParseErrors != nullptr) {
        *ppParseErrors = nullptr;
    }
    return d3d9::Call("D3DXCreateEffectCompilerFromFileA", pSrcFile, pDefines, pInclude, Flags,
                      ppCompiler, ppParseErrors)
        .Run([&] {
            if (pSrcFile == nullptr || ppCompiler == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            d3dx9::SourceFile source;
            // A failed read ends the call before any parsing, with its message in the same buffer
            // that would carry parse errors.
            if (!ReadSource(pSrcFile, source, ppParseErrors)) {
                return D3DXERR_INVALIDDATA;
            }
            d3dx9::CallerIncludeSource callerIncludes(pInclude);
            d3dx9::FileIncludeSource fileIncludes;
            d3dx9::IncludeSource* includes = &fileIncludes;
            if (pInclude != nullptr) {
                includes = &callerIncludes;
            }
            return d3dx9::CreateEffectCompiler(source, pDefines, includes, Flags, ppCompiler,
                                               ppParseErrors);
        });
}
