#pragma once

// The base of everything a device makes that holds memory: surfaces, volumes, textures and
// buffers.

#include "platform/d3d9/D3D9Ids.h"
#include "platform/d3d9/D3D9ResourceValues.h"

class IDirect3DResource9 : public IUnknown {
public:
    // GetDevice
    //   The device that made the resource, with a new reference; INVALIDCALL for a null out.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;

    // SetPriority, GetPriority, PreLoad
    //   A managed resource's eviction priority (SetPriority answers the previous one); other
    //   pools keep 0. PreLoad does nothing: every resource is resident.
    virtual DWORD SetPriority(DWORD PriorityNew) = 0;
    virtual DWORD GetPriority() = 0;
    virtual void PreLoad() = 0;

    // GetType
    //   The resource type: surface, volume, texture, volume or cube texture, or a buffer.
    virtual D3DRESOURCETYPE GetType() = 0;
};
