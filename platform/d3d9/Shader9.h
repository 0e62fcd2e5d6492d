#pragma once

// Vertex declarations and shader programs. They are not pool resources: they outlive a device
// reset. A shader keeps the token stream it was made from, end token included.

#include "platform/d3d9/D3D9Ids.h"
#include "platform/d3d9/D3D9VertexValues.h"

class IDirect3DVertexDeclaration9 : public IUnknown {
public:
    // GetDevice
    //   The device that made it, with a new reference; INVALIDCALL for a null out.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;

    // GetDeclaration
    //   The elements, end marker included: with a null pElement only their count in
    //   *pNumElements, else that many copied. INVALIDCALL for a null pNumElements.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* pElement, UINT* pNumElements) = 0;
};

class IDirect3DVertexShader9 : public IUnknown {
public:
    // GetDevice, GetFunction
    //   The device; the token stream's size in bytes in *pSizeOfData, and with a non-null pData
    //   the tokens (INVALIDCALL when *pSizeOfData is too small for them).
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetFunction(void* pData, UINT* pSizeOfData) = 0;
};

class IDirect3DPixelShader9 : public IUnknown {
public:
    // GetDevice, GetFunction
    //   As for vertex shaders.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetFunction(void* pData, UINT* pSizeOfData) = 0;
};
