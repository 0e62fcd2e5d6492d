#pragma once

// ID3DXConstantTable: the constants of a compiled shader as its 'CTAB' comment describes them,
// found by handle, name, index or element, described, and set on a device: each setter turns
// its values into the constant's type and then into its register set (float, integer or
// boolean registers of the vertex or pixel shader the table belongs to), writing whole
// registers (components the constant does not use get 0) and none beyond the registers the
// constant has. Every handle argument may also be a constant's name ("a", "a.b", "a[2]").
// The setters answer D3DERR_INVALIDCALL for a null device or data, an unknown constant, or a
// constant that holds no numbers (samplers and other objects); a device call's failure is
// passed on.

#include "platform/d3d9/Device9.h"
#include "platform/d3dx9/D3DX9Buffer.h"
#include "platform/d3dx9/D3DX9ShaderValues.h"

// The math records, declared with the math functions; here they are only passed on.
struct D3DXVECTOR4;
struct D3DXMATRIX;

inline constexpr IID IID_ID3DXConstantTable = {
    0xAB3C758F, 0x093E, 0x4356, {0xB7, 0x62, 0x4D, 0xB1, 0x8F, 0x1B, 0x3A, 0x01}};

// The table is also a buffer of its bytes as the comment holds them (after the 'CTAB' code).
class ID3DXConstantTable : public ID3DXBuffer {
public:
    // GetDesc
    //   The creator's name, the version token and the number of top-level constants;
    //   D3DERR_INVALIDCALL for a null pDesc.
    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* pDesc) = 0;

    // GetConstantDesc
    //   The constant's description in pDesc[0] when pDesc is given and *pCount is at least 1,
    //   and 1 in *pCount; D3DERR_INVALIDCALL for an unknown constant or a null pCount.
    virtual HRESULT GetConstantDesc(D3DXHANDLE hConstant, D3DXCONSTANT_DESC* pConstantDesc,
                                    UINT* pCount) = 0;

    // GetSamplerIndex
    //   The sampler register of a sampler constant; (UINT)-1 for any other.
    virtual UINT GetSamplerIndex(D3DXHANDLE hConstant) = 0;

    // GetConstant
    //   Top-level constant Index (null hConstant) or member Index of a structure; null when
    //   there is none.
    virtual D3DXHANDLE GetConstant(D3DXHANDLE hConstant, UINT Index) = 0;

    // GetConstantByName
    //   The constant of that name among the top-level constants (null hConstant) or the
    //   members of a structure; the name may go on into members and elements ("a.b[1].c").
    //   Null when there is none.
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE hConstant, LPCSTR pName) = 0;

    // GetConstantElement
    //   Element Index of an array; index 0 of a constant that is no array is the constant
    //   itself. Null beyond the elements.
    virtual D3DXHANDLE GetConstantElement(D3DXHANDLE hConstant, UINT Index) = 0;

    // SetDefaults
    //   Sets every top-level constant that has a default value to it.
    virtual HRESULT SetDefaults(IDirect3DDevice9* pDevice) = 0;

    // SetValue
    //   Sets the first Bytes / 4 values of the constant (4-byte values in its own types, the
    //   values of a matrix row by row, members and elements in order); D3DERR_INVALIDCALL for
    //   null data, more bytes than the constant's or a count not a multiple of 4.
    virtual HRESULT SetValue(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, LPCVOID pData,
                             UINT Bytes) = 0;

    // SetBool, SetBoolArray, SetInt, SetIntArray, SetFloat, SetFloatArray
    //   The first Count values of the constant, as for SetValue (extra values are ignored).
    virtual HRESULT SetBool(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, BOOL b) = 0;
    virtual HRESULT SetBoolArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, const BOOL* pb,
                                 UINT Count) = 0;
    virtual HRESULT SetInt(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, INT n) = 0;
    virtual HRESULT SetIntArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, const INT* pn,
                                UINT Count) = 0;
    virtual HRESULT SetFloat(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, FLOAT f) = 0;
    virtual HRESULT SetFloatArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, const FLOAT* pf,
                                  UINT Count) = 0;

    // SetVector, SetVectorArray
    //   Each vector fills one row of the constant (a scalar or vector element, or a matrix
    //   row) with its first Columns components; D3DERR_INVALIDCALL for structures.
    virtual HRESULT SetVector(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                              const D3DXVECTOR4* pVector) = 0;
    virtual HRESULT SetVectorArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                   const D3DXVECTOR4* pVector, UINT Count) = 0;

    // SetMatrix, SetMatrixArray, SetMatrixPointerArray
    //   Each matrix fills one element of a matrix constant with its top-left Rows x Columns
    //   values; of a scalar or vector constant, each matrix row fills one element.
    //   D3DERR_INVALIDCALL for structures.
    virtual HRESULT SetMatrix(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                              const D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT SetMatrixArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                   const D3DXMATRIX* pMatrix, UINT Count) = 0;
    virtual HRESULT SetMatrixPointerArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                          const D3DXMATRIX** ppMatrix, UINT Count) = 0;

    // SetMatrixTranspose, SetMatrixTransposeArray, SetMatrixTransposePointerArray
    //   As the matrix setters, with each matrix transposed first.
    virtual HRESULT SetMatrixTranspose(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                       const D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT SetMatrixTransposeArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                            const D3DXMATRIX* pMatrix, UINT Count) = 0;
    virtual HRESULT SetMatrixTransposePointerArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                                   const D3DXMATRIX** ppMatrix, UINT Count) = 0;
};

using LPD3DXCONSTANTTABLE = ID3DXConstantTable*;
