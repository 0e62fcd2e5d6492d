#pragma once

// The Direct3D 9 object: what the machine's adapters offer, and device creation. Its answers
// come from the system description (SystemDescription.h) that was in force when it was made.

#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9Ids.h"
#include "platform/d3d9/D3D9Results.h"
#include "platform/d3d9/D3D9Structures.h"

class IDirect3D9 : public IUnknown {
public:
    // RegisterSoftwareDevice
    //   D3DERR_NOTAVAILABLE: no plug-in rasterisers here.
    virtual HRESULT RegisterSoftwareDevice(void* pInitializeFunction) = 0;

    // GetAdapterCount
    //   The number of adapters; 0 when the call is made to fail.
    virtual UINT GetAdapterCount() = 0;

    // GetAdapterIdentifier
    //   The adapter's driver, description, ids and WHQL level; INVALIDCALL for an adapter
    //   out of range, unknown flags or a null out.
    virtual HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                         D3DADAPTER_IDENTIFIER9* pIdentifier) = 0;

    // GetAdapterModeCount, EnumAdapterModes
    //   The display modes of exactly that format (0 for formats no mode has), and mode number
    //   Mode of them; INVALIDCALL for an adapter or mode out of range.
    virtual UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) = 0;
    virtual HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode,
                                     D3DDISPLAYMODE* pMode) = 0;

    // GetAdapterDisplayMode
    //   The desktop's mode; INVALIDCALL for an adapter out of range or a null out.
    virtual HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;

    // CheckDeviceType, CheckDeviceFormat, CheckDeviceMultiSampleType, CheckDepthStencilMatch,
    // CheckDeviceFormatConversion
    //   D3D_OK when the device type on that adapter supports the combination, as the system
    //   description says; D3DERR_NOTAVAILABLE when it does not or the adapter lacks the device
    //   type, INVALIDCALL for an adapter out of range or an unknown device type. The
    //   multisample check gives the number of quality levels when pQualityLevels is not null.
    virtual HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                    D3DFORMAT BackBufferFormat, BOOL bWindowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                      DWORD Usage, D3DRESOURCETYPE RType,
                                      D3DFORMAT CheckFormat) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType,
                                               D3DFORMAT SurfaceFormat, BOOL Windowed,
                                               D3DMULTISAMPLE_TYPE MultiSampleType,
                                               DWORD* pQualityLevels) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                           D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                           D3DFORMAT DepthStencilFormat) = 0;
    virtual HRESULT CheckDeviceFormatConversion(UINT Adapter, D3DDEVTYPE DeviceType,
                                                D3DFORMAT SourceFormat, D3DFORMAT TargetFormat) = 0;

    // GetDeviceCaps
    //   The device type's capabilities; D3DERR_NOTAVAILABLE for a type the adapter lacks,
    //   INVALIDCALL for an adapter out of range or a null out.
    virtual HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) = 0;

    // GetAdapterMonitor
    //   A handle that stands for the adapter's monitor; null for an adapter out of range.
    virtual HMONITOR GetAdapterMonitor(UINT Adapter) = 0;

    // CreateDevice
    //   A new device in *ppReturnedDeviceInterface. The presentation parameters are resolved
    //   in place: a windowed width or height of 0 becomes the window's client size, an unknown
    //   windowed format the desktop's, a back-buffer count of 0 one. INVALIDCALL for bad
    //   arguments (a back-buffer count above 3 is lowered to 3 in the parameters first),
    //   D3DERR_NOTAVAILABLE for a device type the adapter lacks.
    virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                 DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) = 0;
};

// Direct3DCreate9
//   A new Direct3D object (one reference) for SDK version 32 (D3D_SDK_VERSION); null for any
//   other version or when the call is made to fail.
IDirect3D9* Direct3DCreate9(UINT SDKVersion);
