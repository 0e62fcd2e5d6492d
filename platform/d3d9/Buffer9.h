#pragma once

// Vertex and index buffers: a run of bytes with a usage and a pool.

#include "platform/d3d9/D3D9Structures.h"
#include "platform/d3d9/Resource9.h"

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
public:
    // Lock, Unlock
    //   Lock SizeToLock bytes from OffsetToLock (size 0: to the end) and hand out their first
    //   byte; locks nest and each needs its Unlock. INVALIDCALL for a range past the end, a
    //   null out, D3DLOCK_DISCARD or D3DLOCK_NOOVERWRITE on a buffer without dynamic usage, or
    //   an Unlock without a lock.
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;

    // GetDesc
    //   D3DFMT_VERTEXDATA, the type, usage, pool, size and vertex code it was made with.
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;
};

class IDirect3DIndexBuffer9 : public IDirect3DResource9 {
public:
    // Lock, Unlock, GetDesc
    //   As for vertex buffers; the format is D3DFMT_INDEX16 or D3DFMT_INDEX32.
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;
};
