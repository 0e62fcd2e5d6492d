#pragma once

// The layer's effect objects over an effect's description: the effect made for a device
// (its shaders made on the device, its passes run on it or through a state manager) and the
// effect compiler, which only describes it. Also the creation of either from effect source.

#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/detail/D3DX9EffectParser.h"

namespace d3dx9 {

// MakeEffect
//   A new effect (one reference, the caller's) of the description on the device: each shader
//   made on it (one the device refuses stays unmade, and its passes do not validate); null when
//   memory runs out.
ID3DXEffect* MakeEffect(IDirect3DDevice9* device, EffectData data);

// MakeEffectCompiler
//   A new effect compiler (one reference, the caller's) of the description; null when memory
//   runs out.
ID3DXEffectCompiler* MakeEffectCompiler(EffectData data);

// CompileEffect
//   The description of an effect source, its errors in *errors (when given) on failure: E_FAIL
//   for source that does not read as an effect or compile, E_OUTOFMEMORY when the error
//   buffer cannot be made.
HRESULT CompileEffect(const SourceFile& source, const D3DXMACRO* defines, IncludeSource* includes,
                      const EffectBuildOptions& options, EffectData& effect, ID3DXBuffer** errors);

// CreateEffect, CreateEffectCompiler
//   An effect for the device, or a compiler, from source in memory or read from a file; the
//   results of D3DXCreateEffectFromFileA and D3DXCreateEffectCompilerFromFileA after their
//   checks of the arguments.
HRESULT CreateEffect(IDirect3DDevice9* device, const SourceFile& source, const D3DXMACRO* defines,
                     IncludeSource* includes, DWORD flags, ID3DXEffect** effect,
                     ID3DXBuffer** errors);
HRESULT CreateEffectCompiler(const SourceFile& source, const D3DXMACRO* defines,
                             IncludeSource* includes, DWORD flags, ID3DXEffectCompiler** compiler,
                             ID3DXBuffer** errors);

} // namespace d3dx9
