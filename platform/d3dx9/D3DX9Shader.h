#pragma once

// The shader functions of D3DX: assembling shader assembly into token streams, compiling
// high-level shaders (HLSL of shader models 1 to 3, through glslang and SPIRV-Cross, into
// streams that carry their GLSL for this process's devices), and reading a token stream's
// version, inputs and constant table.
//
// The functions that make buffers set every out pointer they are given to null first; error
// texts are NUL-terminated, one line per error: "name(line): error: message", where the name
// is "memory" for source in memory and the path for files.

#include "platform/d3dx9/D3DX9Buffer.h"
#include "platform/d3dx9/D3DX9ConstantTable.h"
#include "platform/d3dx9/D3DX9Results.h"
#include "platform/d3dx9/D3DX9ShaderValues.h"

// D3DXAssembleShader
//   The token stream of SrcDataLen bytes of assembly (a NUL ends it earlier) in *ppShader,
//   after preprocessing with the defines (ending in a null Name) and includes from pInclude
//   (without one, #include fails). D3DXSHADER_SKIPVALIDATION leaves out the checks against
//   the shader model; the other flags change nothing. D3DXERR_INVALIDDATA with the error
//   texts in *ppErrorMsgs (when given) for bad source; D3DERR_INVALIDCALL for null source or
//   ppShader; E_OUTOFMEMORY when memory runs out.
HRESULT D3DXAssembleShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                           LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXBUFFER* ppShader,
                           LPD3DXBUFFER* ppErrorMsgs);

// D3DXAssembleShaderFromFileA, D3DXAssembleShaderFromFile
//   As D3DXAssembleShader for a file (through the client path mapping); without pInclude,
//   #include opens files beside the including file. D3DXERR_INVALIDDATA with an error text
//   when the file cannot be read.
HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                    LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXBUFFER* ppShader,
                                    LPD3DXBUFFER* ppErrorMsgs);
inline HRESULT D3DXAssembleShaderFromFile(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                          LPD3DXINCLUDE pInclude, DWORD Flags,
                                          LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs) {
    return D3DXAssembleShaderFromFileA(pSrcFile, pDefines, pInclude, Flags, ppShader, ppErrorMsgs);
}

// D3DXCompileShader
//   The function pFunctionName of SrcDataLen bytes of HLSL (a NUL ends it earlier) compiled for
//   the profile ("vs_1_1" to "vs_3_0", "vs_2_a", "ps_1_1" to "ps_3_0", "ps_2_a", "ps_2_b") after
//   preprocessing as for D3DXAssembleShader: its token stream in *ppShader and, when
//   ppConstantTable is given, the table of the constants its code reads (uniform parameters of
//   the function are constants named "$name"). Of the flags, D3DXSHADER_PACKMATRIX_ROWMAJOR and
//   D3DXSHADER_PACKMATRIX_COLUMNMAJOR choose the packing of matrices that name none; the others
//   change nothing. E_FAIL with the error texts in *ppErrorMsgs (when given) for source that
//   does not compile for the profile (or needs more float registers or samplers than it has);
//   D3DERR_INVALIDCALL for null source, function name, profile or ppShader; E_OUTOFMEMORY when
//   memory runs out.
HRESULT D3DXCompileShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                          LPD3DXINCLUDE pInclude, LPCSTR pFunctionName, LPCSTR pProfile,
                          DWORD Flags, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                          LPD3DXCONSTANTTABLE* ppConstantTable);

// D3DXCompileShaderFromFileA, D3DXCompileShaderFromFile
//   As D3DXCompileShader for a file (through the client path mapping); without pInclude,
//   #include opens files beside the including file. D3DXERR_INVALIDDATA with an error text
//   when the file cannot be read.
HRESULT D3DXCompileShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                   LPD3DXINCLUDE pInclude, LPCSTR pFunctionName, LPCSTR pProfile,
                                   DWORD Flags, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                                   LPD3DXCONSTANTTABLE* ppConstantTable);
inline HRESULT D3DXCompileShaderFromFile(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                         LPD3DXINCLUDE pInclude, LPCSTR pFunctionName,
                                         LPCSTR pProfile, DWORD Flags, LPD3DXBUFFER* ppShader,
                                         LPD3DXBUFFER* ppErrorMsgs,
                                         LPD3DXCONSTANTTABLE* ppConstantTable) {
    return D3DXCompileShaderFromFileA(pSrcFile, pDefines, pInclude, pFunctionName, pProfile, Flags,
                                      ppShader, ppErrorMsgs, ppConstantTable);
}

// D3DXGetShaderVersion
//   The version token the stream starts with; 0 for null or a first token that is no vertex
//   or pixel shader version.
DWORD D3DXGetShaderVersion(const DWORD* pFunction);

// D3DXGetShaderInputSemantics
//   The number of inputs in *pCount and, when pSemantics is given, the inputs (at most
//   MAXD3DDECLLENGTH, so an array of that many always suffices): the usages of the input
//   declarations of vertex and 3.0 pixel shaders; for 2.x pixel shaders COLOR n for a
//   declared v#n and TEXCOORD n for t#n; for 1.x pixel shaders the same for the registers the
//   instructions name. D3DERR_INVALIDCALL for null pFunction; D3DXERR_INVALIDDATA for a
//   stream that does not read (no version token, no end token, an instruction past the end).
HRESULT D3DXGetShaderInputSemantics(const DWORD* pFunction, D3DXSEMANTIC* pSemantics, UINT* pCount);

// D3DXGetShaderConstantTable
//   The constant table of the stream's 'CTAB' comment in *ppConstantTable; D3DERR_INVALIDCALL
//   for null arguments, D3DXERR_INVALIDDATA for a stream that does not read, has no such
//   comment or a table that does not read.
HRESULT D3DXGetShaderConstantTable(const DWORD* pFunction, LPD3DXCONSTANTTABLE* ppConstantTable);
