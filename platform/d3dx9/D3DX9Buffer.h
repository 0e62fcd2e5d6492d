#pragma once

// ID3DXBuffer: a block of bytes D3DX hands out (assembled code, error texts), owning itself
// through its reference count. D3DXCreateBuffer makes one for the caller.

#include "platform/system/ComBase.h"

inline constexpr IID IID_ID3DXBuffer = {
    0x8BA5FB08, 0x5195, 0x40E2, {0xAC, 0x58, 0x0D, 0x98, 0x9C, 0x3A, 0x01, 0x02}};

class ID3DXBuffer : public IUnknown {
public:
    // GetBufferPointer, GetBufferSize
    //   The bytes (never null, also for an empty buffer) and their number.
    virtual LPVOID GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};

using LPD3DXBUFFER = ID3DXBuffer*;

// The largest buffer D3DXCreateBuffer makes; larger requests answer E_OUTOFMEMORY.
constexpr DWORD D3DX_LARGEST_BUFFER = 256u << 20;

// D3DXCreateBuffer
//   A new buffer of NumBytes zero bytes in *ppBuffer; D3DERR_INVALIDCALL for a null
//   ppBuffer, E_OUTOFMEMORY above D3DX_LARGEST_BUFFER or when memory runs out.
HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);
