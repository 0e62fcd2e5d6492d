#pragma once

// The Direct3D 9 device: it makes resources, keeps every state it is given (each can be read
// back), validates draws against what is bound and records them (DeviceControl.h reads the
// records), and can be lost and reset. The getters of bound objects hand out a new reference.
// While the device is lost, Present, GetRenderTargetData and GetFrontBufferData answer
// D3DERR_DEVICELOST, drawing, clearing and copying do nothing and answer D3D_OK, and states,
// creation and locks work as usual.

#include "platform/d3d9/Buffer9.h"
#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9RenderStates.h"
#include "platform/d3d9/D3D9Results.h"
#include "platform/d3d9/Shader9.h"
#include "platform/d3d9/SwapChain9.h"
#include "platform/d3d9/Texture9.h"

// A palette colour: red, green, blue and, in peFlags, alpha. The structure comes with the
// system's graphics headers; the device reads its four bytes in that order.

class IDirect3DDevice9 : public IUnknown {
public:
    // TestCooperativeLevel
    //   D3D_OK while usable; D3DERR_DEVICELOST while lost and not yet resettable,
    //   D3DERR_DEVICENOTRESET once Reset may be tried.
    virtual HRESULT TestCooperativeLevel() = 0;

    // GetAvailableTextureMem, EvictManagedResources
    //   The adapter's video memory not taken by default-pool and managed resources, in bytes
    //   rounded down to a MB; evicting does nothing (D3D_OK).
    virtual UINT GetAvailableTextureMem() = 0;
    virtual HRESULT EvictManagedResources() = 0;

    // GetDirect3D, GetDeviceCaps, GetDisplayMode, GetCreationParameters
    //   The Direct3D object that made the device (with a reference), the device's caps, the
    //   display mode swap chain iSwapChain shows on, and the creation arguments; INVALIDCALL
    //   for a null out or a swap chain other than 0.
    virtual HRESULT GetDirect3D(IDirect3D9** ppD3D9) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* pCaps) = 0;
    virtual HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) = 0;

    // SetCursorProperties, SetCursorPosition, ShowCursor
    //   The hardware cursor: its image (copied from an A8R8G8B8 surface whose sides are powers
    //   of two; INVALIDCALL for any other or a hot spot outside it), position and visibility;
    //   ShowCursor answers the visibility before the call.
    virtual HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot,
                                        IDirect3DSurface9* pCursorBitmap) = 0;
    virtual void SetCursorPosition(int X, int Y, DWORD Flags) = 0;
    virtual BOOL ShowCursor(BOOL bShow) = 0;

    // CreateAdditionalSwapChain, GetSwapChain, GetNumberOfSwapChains
    //   A further windowed swap chain (a default-pool resource: it must go before a Reset);
    //   the device's own swap chain 0 with a reference; the count of the device's own (1).
    virtual HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters,
                                              IDirect3DSwapChain9** ppSwapChain) = 0;
    virtual HRESULT GetSwapChain(UINT iSwapChain, IDirect3DSwapChain9** ppSwapChain) = 0;
    virtual UINT GetNumberOfSwapChains() = 0;

    // Reset
    //   New presentation parameters (resolved in place as CreateDevice does) and every state
    //   back to its default. D3DERR_DEVICELOST while lost and not resettable; INVALIDCALL,
    //   leaving the device to be reset, while any default-pool resource or a reference to a
    //   back buffer or the automatic depth buffer lives, or for bad parameters (a failure the
    //   call log injects leaves it to be reset too). Managed, system-memory and scratch
    //   resources, declarations and shaders survive.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;

    // Present, GetBackBuffer, GetRasterStatus
    //   Swap chain 0's operations (IDirect3DSwapChain9), with the swap chain number in front.
    virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect,
                            HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) = 0;
    virtual HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                  IDirect3DSurface9** ppBackBuffer) = 0;
    virtual HRESULT GetRasterStatus(UINT iSwapChain, D3DRASTER_STATUS* pRasterStatus) = 0;

    // SetGammaRamp, GetGammaRamp
    //   The swap chain's gamma ramp (identity at the start); other swap chains are ignored.
    virtual void SetGammaRamp(UINT iSwapChain, DWORD Flags, const D3DGAMMARAMP* pRamp) = 0;
    virtual void GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp) = 0;

    // CreateTexture, CreateVolumeTexture, CreateCubeTexture
    //   A new texture with real memory for every level (Levels 0: the whole chain down to
    //   1 x 1). INVALIDCALL for sizes 0 or above the caps, more levels than the chain has,
    //   sizes the caps' power-of-two rules refuse, a usage or format the device refuses for
    //   the pool, or a shared handle; D3DERR_OUTOFVIDEOMEMORY when the adapter's memory runs
    //   out, E_OUTOFMEMORY when the program's does.
    virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                  D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                                  HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels,
                                        DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DVolumeTexture9** ppVolumeTexture,
                                        HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                      D3DPOOL Pool, IDirect3DCubeTexture9** ppCubeTexture,
                                      HANDLE* pSharedHandle) = 0;

    // CreateVertexBuffer, CreateIndexBuffer
    //   A new buffer of Length bytes; INVALIDCALL for a length below one vertex (or index), a
    //   usage a buffer cannot have, an index format other than 16 or 32 bits.
    virtual HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                       IDirect3DVertexBuffer9** ppVertexBuffer,
                                       HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                      IDirect3DIndexBuffer9** ppIndexBuffer,
                                      HANDLE* pSharedHandle) = 0;

    // CreateRenderTarget, CreateDepthStencilSurface, CreateOffscreenPlainSurface
    //   A new stand-alone surface (the first two in the default pool). INVALIDCALL for a format
    //   the device refuses in that role, multisampling it does not support, a lockable
    //   multisampled target, an off-screen surface in the managed pool.
    virtual HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                                       D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                       BOOL Lockable, IDirect3DSurface9** ppSurface,
                                       HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                              D3DMULTISAMPLE_TYPE MultiSample,
                                              DWORD MultisampleQuality, BOOL Discard,
                                              IDirect3DSurface9** ppSurface,
                                              HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                D3DPOOL Pool, IDirect3DSurface9** ppSurface,
                                                HANDLE* pSharedHandle) = 0;

    // UpdateSurface, UpdateTexture
    //   Copy from system memory into the default pool: a rectangle of a surface to a point of
    //   another of the same format, or every level of a texture into one of the same type and
    //   format whose top level matches one of the source's. INVALIDCALL for other pools,
    //   formats, sizes or a rectangle that leaves either surface.
    virtual HRESULT UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                  IDirect3DSurface9* pDestinationSurface,
                                  const POINT* pDestPoint) = 0;
    virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* pSourceTexture,
                                  IDirect3DBaseTexture9* pDestinationTexture) = 0;

    // GetRenderTargetData, GetFrontBufferData
    //   Copy a (not multisampled) render target into a system-memory surface of its size and
    //   format, or the screen into a system-memory A8R8G8B8 surface of the display mode's size;
    //   INVALIDCALL for any other pair, D3DERR_DEVICELOST while lost.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                        IDirect3DSurface9* pDestSurface) = 0;
    virtual HRESULT GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface) = 0;

    // StretchRect, ColorFill
    //   Copy (scaling by the nearest pixel, converting between the colour formats it knows) a
    //   rectangle between default-pool surfaces into a render target or off-screen surface, or
    //   fill a rectangle of one with a colour; INVALIDCALL for other surfaces, rectangles that
    //   leave them, an overlapping copy within one surface or a filter the caps lack.
    virtual HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                                D3DTEXTUREFILTERTYPE Filter) = 0;
    virtual HRESULT ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) = 0;

    // SetRenderTarget, GetRenderTarget, SetDepthStencilSurface, GetDepthStencilSurface
    //   Bind a render-target surface at an index below the caps' simultaneous targets (index 0
    //   cannot be emptied; binding it sets the viewport and scissor to the whole target) or a
    //   depth surface (null unbinds); the getters answer D3DERR_NOTFOUND for an empty slot.
    virtual HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) = 0;
    virtual HRESULT GetRenderTarget(DWORD RenderTargetIndex,
                                    IDirect3DSurface9** ppRenderTarget) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) = 0;

    // BeginScene, EndScene
    //   Open and close the scene that draws must lie in; INVALIDCALL when already open or not
    //   open.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;

    // Clear
    //   Fill the viewport (or the given rectangles within it) of render target 0 with Color,
    //   and of the depth buffer with Z and Stencil. INVALIDCALL for rectangles without a count
    //   or the other way round, depth without a depth buffer, stencil without stencil bits.
    virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                          DWORD Stencil) = 0;

    // SetTransform, GetTransform, MultiplyTransform
    //   The view, projection, texture 0-7 and world 0-255 matrices (identity at the start);
    //   MultiplyTransform makes the state pMatrix times the state. INVALIDCALL for other
    //   states or a null matrix.
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) = 0;
    virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;

    // SetViewport, GetViewport
    //   The viewport; INVALIDCALL when it leaves render target 0 or its depth range leaves 0-1.
    virtual HRESULT SetViewport(const D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* pViewport) = 0;

    // SetMaterial, GetMaterial
    //   The fixed-function material (all zero at the start); INVALIDCALL for a null pointer.
    virtual HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* pMaterial) = 0;

    // SetLight, GetLight, LightEnable, GetLightEnable
    //   Lights by any index. INVALIDCALL for a light of an unknown type, a negative or too long
    //   range, a zero direction, spot angles outside 0 <= Theta <= Phi <= pi, or an index never
    //   set for the getters; enabling an index never set first sets the default light (white,
    //   directional, pointing along +z).
    virtual HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) = 0;
    virtual HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) = 0;
    virtual HRESULT LightEnable(DWORD Index, BOOL Enable) = 0;
    virtual HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) = 0;

    // SetClipPlane, GetClipPlane
    //   User clip plane Index (a, b, c, d); INVALIDCALL at or above the caps' plane count.
    virtual HRESULT SetClipPlane(DWORD Index, const float* pPlane) = 0;
    virtual HRESULT GetClipPlane(DWORD Index, float* pPlane) = 0;

    // SetRenderState, GetRenderState
    //   A render state (each starts at its documented default); INVALIDCALL for a number that
    //   is no Direct3D 9 render state.
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) = 0;

    // GetTexture, SetTexture
    //   The texture of sampler Stage (0-15, D3DDMAPSAMPLER or the four vertex samplers);
    //   INVALIDCALL for any other sampler or a texture of another device.
    virtual HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) = 0;
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;

    // GetTextureStageState, SetTextureStageState
    //   A texture-stage state of stage 0-7; INVALIDCALL for other stages or state numbers.
    virtual HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD* pValue) = 0;
    virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD Value) = 0;

    // GetSamplerState, SetSamplerState
    //   A sampler state of a sampler as for SetTexture; INVALIDCALL for other state numbers.
    virtual HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;

    // ValidateDevice
    //   D3D_OK and one pass: every stage set-up is accepted.
    virtual HRESULT ValidateDevice(DWORD* pNumPasses) = 0;

    // SetPaletteEntries, GetPaletteEntries
    //   The 256 entries of palette PaletteNumber (below 65536), which P8 and A8P8 textures
    //   read while it is the current palette (A8P8 takes its alpha from the texel); getting
    //   a palette never set, a number out of range or a null pointer is INVALIDCALL.
    virtual HRESULT SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) = 0;
    virtual HRESULT GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) = 0;

    // SetCurrentTexturePalette, GetCurrentTexturePalette
    //   The palette every palettised texture reads; INVALIDCALL for a palette never set (or a
    //   null out). Until one is set, palettised textures read an opaque grey ramp.
    virtual HRESULT SetCurrentTexturePalette(UINT PaletteNumber) = 0;
    virtual HRESULT GetCurrentTexturePalette(UINT* PaletteNumber) = 0;

    // SetScissorRect, GetScissorRect
    //   The scissor rectangle (the whole render target after it is bound).
    virtual HRESULT SetScissorRect(const RECT* pRect) = 0;
    virtual HRESULT GetScissorRect(RECT* pRect) = 0;

    // SetSoftwareVertexProcessing, GetSoftwareVertexProcessing
    //   Switch a mixed device between software and hardware vertex processing (INVALIDCALL on
    //   other devices); the getter answers the processing in force.
    virtual HRESULT SetSoftwareVertexProcessing(BOOL bSoftware) = 0;
    virtual BOOL GetSoftwareVertexProcessing() = 0;

    // SetNPatchMode, GetNPatchMode
    //   The segments of N-patch tessellation (0 at the start; below 1 it is off). Only kept:
    //   draws are not tessellated.
    virtual HRESULT SetNPatchMode(float nSegments) = 0;
    virtual float GetNPatchMode() = 0;

    // DrawPrimitive, DrawIndexedPrimitive, DrawPrimitiveUP, DrawIndexedPrimitiveUP
    //   Validate a draw against what is bound and record it. INVALIDCALL outside a scene,
    //   for a count of 0, an unknown primitive type, no vertex code or declaration, a stream
    //   the layout reads without a buffer, vertices or indices beyond the buffers, an index
    //   outside MinVertexIndex .. MinVertexIndex + NumVertices - 1, or a 3.0 shader paired with
    //   anything but a 3.0 shader. The UP forms read the caller's memory and leave stream 0
    //   (and the indices) unbound afterwards.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                  UINT PrimitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                         UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
                                         UINT primCount) = 0;
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                    const void* pVertexStreamZeroData,
                                    UINT VertexStreamZeroStride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                           UINT NumVertices, UINT PrimitiveCount,
                                           const void* pIndexData, D3DFORMAT IndexDataFormat,
                                           const void* pVertexStreamZeroData,
                                           UINT VertexStreamZeroStride) = 0;

    // CreateVertexDeclaration, SetVertexDeclaration, GetVertexDeclaration
    //   A declaration from elements ending in D3DDECL_END() (INVALIDCALL for an unknown type,
    //   method or usage, a stream beyond the caps, an offset not a multiple of 4, a usage and
    //   index given twice, or more than 64 elements); binding one replaces the vertex code.
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                            IDirect3DVertexDeclaration9** ppDecl) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) = 0;

    // SetFVF, GetFVF
    //   The fixed-function vertex code; binding one replaces the declaration, and GetFVF
    //   answers 0 while a declaration is bound.
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    virtual HRESULT GetFVF(DWORD* pFVF) = 0;

    // CreateVertexShader, SetVertexShader, GetVertexShader
    //   A shader from a token stream that starts with a vertex-shader version the device runs
    //   and ends with the end token (INVALIDCALL otherwise); binding it (null: fixed function).
    virtual HRESULT CreateVertexShader(const DWORD* pFunction,
                                       IDirect3DVertexShader9** ppShader) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) = 0;
    virtual HRESULT GetVertexShader(IDirect3DVertexShader9** ppShader) = 0;

    // SetVertexShaderConstantF/I/B, GetVertexShaderConstantF/I/B
    //   Float (four per register), integer (four per register) and boolean constants from
    //   StartRegister on; INVALIDCALL when they run past the registers of the processing in
    //   force (float: the caps' count, 8192 in software; integer and boolean: 16).
    virtual HRESULT SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData,
                                             UINT Vector4fCount) = 0;
    virtual HRESULT GetVertexShaderConstantF(UINT StartRegister, float* pConstantData,
                                             UINT Vector4fCount) = 0;
    virtual HRESULT SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData,
                                             UINT Vector4iCount) = 0;
    virtual HRESULT GetVertexShaderConstantI(UINT StartRegister, int* pConstantData,
                                             UINT Vector4iCount) = 0;
    virtual HRESULT SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData,
                                             UINT BoolCount) = 0;
    virtual HRESULT GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData,
                                             UINT BoolCount) = 0;

    // SetStreamSource, GetStreamSource, SetStreamSourceFreq, GetStreamSourceFreq
    //   The vertex buffer, byte offset and stride of a stream below the caps' stream count
    //   (INVALIDCALL for an offset the caps refuse or not a multiple of 4, or a stride above
    //   the caps'), and its frequency setting (1 at the start): D3DSTREAMSOURCE_INDEXEDDATA | n
    //   on the geometry streams draws an indexed draw's geometry n times, and
    //   D3DSTREAMSOURCE_INSTANCEDATA | k on another stream advances it one element every k
    //   instances. INVALIDCALL for 0, for both flags at once and for instance data on stream 0.
    virtual HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData,
                                    UINT OffsetInBytes, UINT Stride) = 0;
    virtual HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                                    UINT* pOffsetInBytes, UINT* pStride) = 0;
    virtual HRESULT SetStreamSourceFreq(UINT StreamNumber, UINT Setting) = 0;
    virtual HRESULT GetStreamSourceFreq(UINT StreamNumber, UINT* pSetting) = 0;

    // SetIndices, GetIndices
    //   The index buffer of indexed draws.
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) = 0;

    // CreatePixelShader, SetPixelShader, GetPixelShader
    //   As for vertex shaders, with pixel-shader versions.
    virtual HRESULT CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) = 0;
    virtual HRESULT GetPixelShader(IDirect3DPixelShader9** ppShader) = 0;

    // SetPixelShaderConstantF/I/B, GetPixelShaderConstantF/I/B
    //   As for vertex shaders; the float registers are those of the pixel-shader version
    //   (8 for 1.x, 32 for 2.0, 224 for 3.0).
    virtual HRESULT SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData,
                                            UINT Vector4fCount) = 0;
    virtual HRESULT GetPixelShaderConstantF(UINT StartRegister, float* pConstantData,
                                            UINT Vector4fCount) = 0;
    virtual HRESULT SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData,
                                            UINT Vector4iCount) = 0;
    virtual HRESULT GetPixelShaderConstantI(UINT StartRegister, int* pConstantData,
                                            UINT Vector4iCount) = 0;
    virtual HRESULT SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData,
                                            UINT BoolCount) = 0;
    virtual HRESULT GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData,
                                            UINT BoolCount) = 0;
};
