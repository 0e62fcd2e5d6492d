#pragma once

// The layer's device. Its users hold it by the COM count; every object it makes holds an
// inner count on it as well, so the device's memory outlives its objects. When the users' count
// falls to 0 the device shuts down (unbinds everything, lets go of its swap chain and depth
// buffer) and is freed once its last object is gone.
//
// The member functions are spread over files by what they do: DeviceCore.cpp (lifetime, caps,
// inner services, test hooks), DeviceStates.cpp (states and their getters), DeviceResources.cpp
// (creation), DeviceTargets.cpp (render targets, swap chains, copies, clears, the cursor),
// DeviceDraw.cpp (draws), DeviceReset.cpp (loss and reset) and DeviceGL.cpp (the GL context,
// GL clears, the draw framebuffer and the uploads before a draw).

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/d3d9/SystemDescription.h"
#include <epoxy/gl.h>

#include "platform/d3d9/detail/CastMemo.h"
#include "platform/d3d9/detail/FixedFunctionUniforms.h"
#include "platform/d3d9/detail/GLBufferArena.h"
#include "platform/d3d9/detail/GLContext.h"
#include "platform/d3d9/detail/GLPipeline.h"
#include "platform/d3d9/detail/GLProgram.h"
#include "platform/d3d9/detail/GLRenderStates.h"

namespace d3d9 {

class BufferStorage;
class Surface;
class SwapChain;
class TextureStorage;
class VertexDeclaration;

constexpr UINT kMaxStreams = 16;
constexpr UINT kMaxRenderTargets = 4;
constexpr UINT kMaxTextureStages = 8;
constexpr UINT kSamplerSlots = 21; // 16 pixel samplers, the displacement sampler, 4 vertex ones
constexpr UINT kMaxClipPlanes = 32;
constexpr UINT kSoftwareVertexConstants = 8192;
constexpr UINT kIntegerConstants = 16;
constexpr UINT kBooleanConstants = 16;
constexpr UINT kPaletteCount = 65536;
constexpr std::size_t kPaletteBytes = 256 * 4; // 256 entries of red, green, blue, alpha

struct StreamSlot {
    IDirect3DVertexBuffer9* Buffer = nullptr;
    UINT Offset = 0;
    UINT Stride = 0;
    UINT Frequency = 1;
};

struct LightSlot {
    D3DLIGHT9 Light;
    bool Enabled;
};

// Everything SetXxx stores. The pointers hold a reference each.
struct DeviceStates {
    DWORD RenderStates[256];
    DWORD StageStates[kMaxTextureStages][33];
    DWORD SamplerStates[kSamplerSlots][14];
    IDirect3DBaseTexture9* Textures[kSamplerSlots];
    D3DMATRIX Transforms[512];
    D3DMATERIAL9 Material;
    std::map<DWORD, LightSlot> Lights;
    D3DVIEWPORT9 Viewport;
    RECT Scissor;
    float ClipPlanes[kMaxClipPlanes][4];
    StreamSlot Streams[kMaxStreams];
    IDirect3DIndexBuffer9* Indices;
    DWORD FVF;
    IDirect3DVertexDeclaration9* Declaration;
    IDirect3DVertexShader9* VertexShader;
    IDirect3DPixelShader9* PixelShader;
    std::vector<float> VertexFloats;
    int VertexInts[kIntegerConstants * 4];
    BOOL VertexBools[kBooleanConstants];
    std::vector<float> PixelFloats;
    int PixelInts[kIntegerConstants * 4];
    BOOL PixelBools[kBooleanConstants];
    BOOL SoftwareVertexProcessing;
    float NPatchSegments;
    IDirect3DSurface9* RenderTargets[kMaxRenderTargets];
    IDirect3DSurface9* DepthStencil;
};

class Device final : public IDirect3DDevice9, public DeviceControl {
public:
    // Create
    //   A new device as IDirect3D9::CreateDevice makes it, the arguments checked and the
    //   presentation parameters resolved there already; E_OUTOFMEMORY when memory runs out.
    static HRESULT Create(IDirect3D9* direct3d, std::shared_ptr<const SystemDescription> system,
                          UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
                          const D3DPRESENT_PARAMETERS& resolved, IDirect3DDevice9** out);

    // IUnknown and IDirect3DDevice9, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT EvictManagedResources() override;
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
    HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot,
                                IDirect3DSurface9* pCursorBitmap) override;
    void SetCursorPosition(int X, int Y, DWORD Flags) override;
    BOOL ShowCursor(BOOL bShow) override;
    HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters,
                                      IDirect3DSwapChain9** ppSwapChain) override;
    HRESULT GetSwapChain(UINT iSwapChain, IDirect3DSwapChain9** ppSwapChain) override;
    UINT GetNumberOfSwapChains() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;
    HRESULT GetRasterStatus(UINT iSwapChain, D3DRASTER_STATUS* pRasterStatus) override;
    void SetGammaRamp(UINT iSwapChain, DWORD Flags, const D3DGAMMARAMP* pRamp) override;
    void GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                          D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                          HANDLE* pSharedHandle) override;
    HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage,
                                D3DFORMAT Format, D3DPOOL Pool,
                                IDirect3DVolumeTexture9** ppVolumeTexture,
                                HANDLE* pSharedHandle) override;
    HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format,
                              D3DPOOL Pool, IDirect3DCubeTexture9** ppCubeTexture,
                              HANDLE* pSharedHandle) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer,
                               HANDLE* pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer,
                              HANDLE* pSharedHandle) override;
    HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                               D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                               BOOL Lockable, IDirect3DSurface9** ppSurface,
                               HANDLE* pSharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                      D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                      BOOL Discard, IDirect3DSurface9** ppSurface,
                                      HANDLE* pSharedHandle) override;
    HRESULT UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                          IDirect3DSurface9* pDestinationSurface, const POINT* pDestPoint) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture9* pSourceTexture,
                          IDirect3DBaseTexture9* pDestinationTexture) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                IDirect3DSurface9* pDestSurface) override;
    HRESULT GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface) override;
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                        IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                        D3DTEXTUREFILTERTYPE Filter) override;
    HRESULT ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface,
                                        HANDLE* pSharedHandle) override;
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                  DWORD Stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override;
    HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override;
    HRESULT SetClipPlane(DWORD Index, const float* pPlane) override;
    HRESULT GetClipPlane(DWORD Index, float* pPlane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                 DWORD* pValue) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT ValidateDevice(DWORD* pNumPasses) override;
    HRESULT SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) override;
    HRESULT GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) override;
    HRESULT SetCurrentTexturePalette(UINT PaletteNumber) override;
    HRESULT GetCurrentTexturePalette(UINT* PaletteNumber) override;
    HRESULT SetScissorRect(const RECT* pRect) override;
    HRESULT GetScissorRect(RECT* pRect) override;
    HRESULT SetSoftwareVertexProcessing(BOOL bSoftware) override;
    BOOL GetSoftwareVertexProcessing() override;
    HRESULT SetNPatchMode(float nSegments) override;
    float GetNPatchMode() override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                          UINT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                 UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
                                 UINT primCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                            const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                   UINT NumVertices, UINT PrimitiveCount, const void* pIndexData,
                                   D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData,
                                   UINT VertexStreamZeroStride) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                    IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;
    HRESULT CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** ppShader) override;
    HRESULT SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData,
                                     UINT Vector4fCount) override;
    HRESULT GetVertexShaderConstantF(UINT StartRegister, float* pConstantData,
                                     UINT Vector4fCount) override;
    HRESULT SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData,
                                     UINT Vector4iCount) override;
    HRESULT GetVertexShaderConstantI(UINT StartRegister, int* pConstantData,
                                     UINT Vector4iCount) override;
    HRESULT SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData,
                                     UINT BoolCount) override;
    HRESULT GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData,
                                     UINT BoolCount) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData,
                            UINT OffsetInBytes, UINT Stride) override;
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                            UINT* pOffsetInBytes, UINT* pStride) override;
    HRESULT SetStreamSourceFreq(UINT StreamNumber, UINT Setting) override;
    HRESULT GetStreamSourceFreq(UINT StreamNumber, UINT* pSetting) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) override;
    HRESULT CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** ppShader) override;
    HRESULT SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData,
                                    UINT Vector4fCount) override;
    HRESULT GetPixelShaderConstantF(UINT StartRegister, float* pConstantData,
                                    UINT Vector4fCount) override;
    HRESULT SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData,
                                    UINT Vector4iCount) override;
    HRESULT GetPixelShaderConstantI(UINT StartRegister, int* pConstantData,
                                    UINT Vector4iCount) override;
    HRESULT SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData,
                                    UINT BoolCount) override;
    HRESULT GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData,
                                    UINT BoolCount) override;

    // DeviceControl, as DeviceControl.h describes it.
    void LoseDevice() override;
    void AllowReset() override;
    DeviceCondition Condition() const override;
    void SetDrawLogEnabled(bool enabled) override;
    bool IsDrawLogEnabled() const override;
    const std::vector<DrawRecord>& Draws() const override;
    void ClearDraws() override;
    void WatchRenderState(D3DRENDERSTATETYPE state) override;
    void WatchTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) override;
    void WatchSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) override;
    void WatchTexture(DWORD sampler) override;
    void WatchTransform(D3DTRANSFORMSTATETYPE state) override;
    UINT LiveDefaultPoolResources() const override;
    UINT PresentCount() const override;
    UINT ResetCount() const override;
    CursorState Cursor() const override;

    // AddInternalRef, ReleaseInternalRef
    //   The inner count the device's objects hold; the device is freed when it and the
    //   users' count are both 0.
    void AddInternalRef();
    void ReleaseInternalRef();

    // CountDefaultPool
    //   A default-pool resource (or additional swap chain) came (+1) or went (-1).
    void CountDefaultPool(int delta);

    // ReserveVideoMemory, ReturnVideoMemory
    //   Takes bytes of the adapter's video memory for a default-pool or managed resource;
    //   false when they are not there. Returning gives them back.
    bool ReserveVideoMemory(std::uint64_t bytes);
    void ReturnVideoMemory(std::uint64_t bytes);

    // Caps, AdapterFormat, Adapter, Description, IsLost
    //   The device's caps, the display format its format checks are made against, the
    //   adapter and device descriptions, and whether it is lost or waiting for Reset.
    const D3DCAPS9& Caps() const { return m_caps; }
    D3DFORMAT AdapterFormat() const { return m_adapterFormat; }
    const AdapterDescription& Adapter() const { return *m_adapterDesc; }
    const DeviceDescription& Description() const { return *m_deviceDesc; }
    bool IsLost() const { return m_condition != DeviceCondition::Operational; }

    // NotePresent
    //   A swap chain showed a frame.
    void NotePresent() {
        ++m_presents;
        m_drawsSincePresent = 0;
    }

    // ---- Read access for the fixed-function program key (FixedFunctionKey.cpp) ----
    // States
    //   Everything SetXxx stored, read-only.
    const DeviceStates& States() const { return m_states; }

    // MakeGLCurrent, GL
    //   Makes the device's GL context current (false when GL refuses), and the context.
    bool MakeGLCurrent();
    GLContext& GL() { return *m_gl; }

    // ForgetGLBindings
    //   Forgets the attribute pointers, element buffer, program, viewport and scissor GL was
    //   last given, so the next draw sets them all (after a buffer or program was deleted or
    //   made).
    void ForgetGLBindings();

    // NoteStatesChanged, StatesChangedSince, StateSerial
    //   A stored state of the kinds (kInput* bits) took a new value; whether one of the kinds
    //   changed after serial; the serial of the last change of any kind.
    void NoteStatesChanged(std::uint32_t kinds);
    bool StatesChangedSince(std::uint32_t kinds, std::uint64_t serial) const {
        for (std::uint32_t left = kinds & kAllInputs; left != 0; left &= left - 1) {
            if (m_inputSerials[std::countr_zero(left)] > serial) {
                return true;
            }
        }
        return false;
    }
    std::uint64_t StateSerial() const { return m_stateSerial; }

    // BufferArena
    //   The GL buffers the small static vertex and index buffers share.
    GLBufferArena& BufferArena() { return m_bufferArena; }

    // GLGeneration
    //   Counts the resets and evictions of managed resources; a managed resource whose GL
    //   objects are of an older generation uploads again at its next use.
    UINT GLGeneration() const { return m_managedGeneration; }

    // CurrentPalette, PaletteSerial
    //   The 256 RGBA entries of the current texture palette (null while none is set), and a
    //   count that moves whenever what CurrentPalette answers changes, so palettised textures
    //   know to expand again.
    const std::uint8_t* CurrentPalette() const;
    std::uint64_t PaletteSerial() const { return m_paletteSerial; }

    // PrepareForDraw
    //   Brings the GL objects of what a draw reads up to their memory: the bound textures,
    //   the vertex streams and the index buffer. A draw binds its program, vertex layout and
    //   states after this. False (nothing done) when the context cannot be made current.
    bool PrepareForDraw();

    // BindDrawFramebuffer
    //   Binds, as GL's draw framebuffer, the device's framebuffer with the bound render targets
    //   (colour attachments 0-3) and depth buffer attached and brought up to their memory, and
    //   sets GL's viewport, depth range and scissor from Direct3D's; false when GL refuses or
    //   the framebuffer is not complete.
    bool BindDrawFramebuffer();

    // BindDrawFramebufferCurrent
    //   BindDrawFramebuffer with the context already current.
    bool BindDrawFramebufferCurrent();

    // ApplyRenderStates
    //   Sets GL's depth, blend, colour-write, stencil, cull, fill and depth-bias state from the
    //   render states for the bound targets; the context must be current.
    void ApplyRenderStates();

    // ApplyDrawRenderStates
    //   ApplyRenderStates for a draw, skipped when the render states and targets are those
    //   set last and nothing else changed that GL state since.
    void ApplyDrawRenderStates();

    // TargetsBound
    //   What ApplyRenderStates needs to know of the bound depth buffer.
    GLTargetsBound TargetsBound() const;

    // BindSamplers
    //   Binds each sampler slot's texture (slot = GL texture unit: 0-15 the pixel samplers,
    //   16 the displacement sampler, 17-20 the vertex samplers) with a GL sampler object of
    //   that slot's Direct3D sampler states (address modes, border colour, filters, level-of-
    //   detail bias, largest level, anisotropy); an empty slot binds no texture. The textures
    //   must be prepared (PrepareForDraw) and the context current.
    void BindSamplers();

    // SetSamplerStates
    //   Gives slot's sampler object the slot's Direct3D sampler states when they differ from
    //   those it holds.
    void SetSamplerStates(UINT slot);

    // Programs
    //   The device's cache of linked GL programs, by the key of what they were made from.
    GLProgramCache& Programs() { return m_programs; }

    // NoteTargetsDrawn
    //   A draw wrote the bound render targets (and the depth buffer when depthWritten): their
    //   memory reads back from GL when next wanted.
    void NoteTargetsDrawn(bool depthWritten);

    // Pipelines
    //   The device's linked programs of draws, by what their two sides are made of.
    GLPipelineCache& Pipelines() { return m_pipelines; }

private:
    // One draw call's arguments, as ValidateDraw and DrawInGL read them.
    struct DrawRequest {
        const char* Name;
        D3DPRIMITIVETYPE Type;
        UINT PrimitiveCount;
        bool Indexed;
        bool UserMemory;
        UINT StartVertex;
        INT BaseVertexIndex;
        UINT MinVertexIndex;
        UINT NumVertices;
        UINT StartIndex;
        const void* UserVertices;
        UINT UserStride;
        const void* UserIndices;
        D3DFORMAT UserIndexFormat;
        // DrawIndexedPrimitive alone follows the stream frequencies: the instances drawn, and
        // the instance-data streams stepping per instance.
        bool Instancing;
        UINT Instances = 1;
    };

    // What a colour or depth attachment point of the draw framebuffer holds.
    struct GLAttachment {
        GLuint Texture = 0;
        GLuint Renderbuffer = 0;
        GLenum Target = 0;
        GLint Level = 0;
        bool operator==(const GLAttachment&) const = default;
    };

    // A vertex stream as GL reads it in a draw: the buffer and the byte of vertex 0.
    struct GLStream {
        GLuint Buffer = 0;
        std::uintptr_t Base = 0;
        GLsizei Stride = 0;
    };

    // Device, ~Device
    //   A device of the adapter and type, holding the Direct3D object, without its swap chain
    //   until MakeImplicitObjects; the destructor lets go of the Direct3D object.
    Device(IDirect3D9* direct3d, std::shared_ptr<const SystemDescription> system, UINT adapter,
           D3DDEVTYPE type, HWND focusWindow, DWORD behavior);
    ~Device() override;

    // MakeImplicitObjects, DropImplicitObjects
    //   The device's own swap chain and automatic depth buffer for resolved parameters
    //   (E_OUTOFMEMORY, and none kept, when memory runs out), and letting go of them.
    HRESULT MakeImplicitObjects(const D3DPRESENT_PARAMETERS& resolved);
    void DropImplicitObjects();

    // StartGL
    //   The device's GL context for frames shown in window; D3DERR_NOTAVAILABLE, with the
    //   reason written to the debug output, when there is no GL.
    HRESULT StartGL(HWND window);

    // ClearTargetInGL
    //   Clears rectangles of a GL-backed target (colour, or depth and stencil as flags say),
    //   rectangles in Direct3D's top-left pixel coordinates.
    void ClearTargetInGL(Surface& surface, const std::vector<D3DRECT>& rects, DWORD flags,
                         D3DCOLOR color, float z, DWORD stencil);

    // ReleaseGLObjects
    //   Deletes the device's own GL objects (the draw framebuffer, the vertex array, the
    //   programs).
    void ReleaseGLObjects();

    // ShutDown
    //   The users are gone: unbind everything, let go of the own objects, and free the device
    //   when no object of it is left.
    void ShutDown();

    // ReleaseBindings, BindImplicitTargets
    //   Drop every bound object; bind back buffer 0 and the automatic depth buffer where
    //   nothing is bound, and fit the viewport and scissor to the target.
    void ReleaseBindings();
    void BindImplicitTargets();

    // ImplicitObjectsHeld
    //   True while a user holds the own swap chain, a back buffer or the depth buffer.
    bool ImplicitObjectsHeld() const;

    // SetDefaultStates, ResetTargetRectangles
    //   Every stored value back to Direct3D's default (bindings aside); the viewport and the
    //   scissor rectangle to the whole render target 0 (0 x 0 without one).
    void SetDefaultStates();
    void ResetTargetRectangles();

    // SamplerSlot
    //   The slot of a sampler number (0-15, the displacement and vertex samplers); false for
    //   any other.
    bool SamplerSlot(DWORD sampler, UINT& slot) const;

    // VertexFloatRegisters, PixelFloatRegisters
    //   The float constant registers of the processing and pixel-shader version in force.
    UINT VertexFloatRegisters() const;
    UINT PixelFloatRegisters() const;

    // OwnsObject
    //   True when the object is one this device made.
    bool OwnsObject(IUnknown* object) const;

    // OwnsBuffer
    //   OwnsObject for the buffers bound by every draw, without a cast for the layer's own.
    bool OwnsBuffer(IDirect3DVertexBuffer9* buffer) const;
    bool OwnsBuffer(IDirect3DIndexBuffer9* buffer) const;

    // CheckTextureRequest
    //   D3D_OK with the levels resolved (0: the whole chain) when the caps, the pool, the
    //   usage and the format allow the texture; INVALIDCALL otherwise.
    HRESULT CheckTextureRequest(D3DRESOURCETYPE type, UINT width, UINT height, UINT depth,
                                UINT& levels, DWORD usage, D3DFORMAT format, D3DPOOL pool) const;

    // MakeStandAloneSurface
    //   A new stand-alone surface with its memory in *out; what allocation answers on failure.
    HRESULT MakeStandAloneSurface(UINT width, UINT height, D3DFORMAT format, DWORD usage,
                                  D3DPOOL pool, D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                  bool lockable, IDirect3DSurface9** out);

    // ValidateDraw, Record
    //   D3D_OK with the draw's record filled when what is bound carries the draw, INVALIDCALL
    //   otherwise; adding the watched values to a record and keeping it.
    //   Without a record (the log off) only the checks run, and nothing is allocated.
    HRESULT ValidateDraw(const DrawRequest& request, DrawRecord* record) const;
    void Record(DrawRecord record);

    // ValidateStreams
    //   D3D_OK when every stream the layout reads is bound (or is the caller's memory) and
    //   holds vertices first to first + count - 1 (instance data: the instances drawn), each
    //   added to the record; INVALIDCALL otherwise.
    HRESULT ValidateStreams(const DrawRequest& request, const VertexDeclaration* declaration,
                            UINT fvfSize, std::uint64_t first, std::uint64_t count,
                            DrawRecord* record) const;

    // ValidateIndices
    //   D3D_OK when an indexed draw's vertices indices are there and each lies in its vertex
    //   range, the index buffer or the indices read kept in the record; INVALIDCALL otherwise.
    HRESULT ValidateIndices(const DrawRequest& request, std::uint64_t vertices,
                            DrawRecord* record) const;

    // FillDrawRecord
    //   The record of a valid draw of count vertices: its arguments, the caller's vertices
    //   it reads, and the layout and shaders bound.
    void FillDrawRecord(const DrawRequest& request, std::uint64_t count, DrawRecord& record) const;

    // DrawInGL
    //   Draws a validated request with GL: the program of the bound shaders or of the
    //   fixed-function states, its uniforms, the vertex layout and streams, the indices, the
    //   targets, viewport, render states and samplers. Nothing is drawn when GL refuses (no
    //   context, an incomplete framebuffer, a program that does not link).
    void DrawInGL(const DrawRequest& request);

    // BindElementBuffer
    //   Binds buffer as the vertex array's element buffer unless it is already.
    void BindElementBuffer(GLuint buffer);

    // PipelineForDraw
    //   The linked pipeline of the bound shaders and states for a draw of the primitive type
    //   (points may be sprites), built on first sight; null when there is no vertex layout for
    //   the fixed-function side. The last draw's answer holds while the states the key reads
    //   keep their values (KeyedPipelineForDraw works it out).
    GLPipeline* PipelineForDraw(D3DPRIMITIVETYPE type);
    GLPipeline* KeyedPipelineForDraw(D3DPRIMITIVETYPE type);

    // UploadUniforms
    //   The pipeline's uniforms from the stored states and constants; the program in use.
    void UploadUniforms(GLPipeline& pipeline);

    // UploadUniformArray
    //   A compiled program's uniform array from the registers that feed it.
    void UploadUniformArray(const GLUniformArray& array);

    // BindVertexLayout
    //   The attributes of the bound declaration (or FVF) at the pipeline's locations, fed from
    //   the streams (caller's memory and system-memory buffers through the streaming buffer),
    //   the instance-data streams of an instancing request stepping by instance; false when a
    //   stream has no GL side.
    bool BindVertexLayout(const DrawRequest& request, const GLPipeline& pipeline,
                          std::uint64_t vertices);

    // StreamUpload
    //   Copies bytes into the device's streaming GL buffer (bound to target) at a multiple of
    //   alignment, growing it when needed; the byte offset they start at.
    std::uintptr_t StreamUpload(GLenum target, const void* bytes, std::size_t size,
                                std::size_t alignment);

    // InstanceCount
    //   The instances of an indexed draw from buffers: n of D3DSTREAMSOURCE_INDEXEDDATA | n on
    //   the lowest stream the layout reads that has it (0 draws nothing); 1 when none has.
    UINT InstanceCount() const;

    // ValidateAndRecord
    //   ValidateDraw, keeping the record when the draw is valid; its result.
    HRESULT ValidateAndRecord(const DrawRequest& request);

    // SkipWhenLost
    //   A call's work that a lost device skips, answering D3D_OK: drawing, clearing and the
    //   scene brackets do nothing while the device is lost.
    template <class Body>
    auto SkipWhenLost(Body body) const {
        return [this, body]() -> HRESULT { return IsLost() ? D3D_OK : body(); };
    }

    // ReleaseStreamZero
    //   Empties stream 0, as a draw from the caller's memory leaves it.
    void ReleaseStreamZero();

    // RenderTargetSurface, DepthSurface
    //   The surface bound as render target index or as depth buffer; null for none.
    Surface* RenderTargetSurface(UINT index) const;
    Surface* DepthSurface() const;

    // BoundTexture, BoundStream, BoundIndices
    //   The storage of the texture in a sampler slot, of a stream's vertex buffer and of the
    //   index buffer; null for none.
    TextureStorage* BoundTexture(UINT slot) const;
    BufferStorage* BoundStream(UINT stream) const;
    BufferStorage* BoundIndices() const;

    std::unique_ptr<GLContext> m_gl; // made first, so that it outlives every GL object
    mutable CastMemo<Surface, IDirect3DSurface9> m_targetCasts[kMaxRenderTargets];
    mutable CastMemo<Surface, IDirect3DSurface9> m_depthCast;
    mutable CastMemo<TextureStorage, IDirect3DBaseTexture9> m_textureCasts[kSamplerSlots];
    mutable CastMemo<BufferStorage, IDirect3DVertexBuffer9> m_streamCasts[kMaxStreams];
    mutable CastMemo<BufferStorage, IDirect3DIndexBuffer9> m_indexCast;
    GLuint m_drawFramebuffer = 0;
    GLAttachment m_attached[kMaxRenderTargets + 1]; // colour 0-3, then depth
    std::uint64_t m_attachedReleases = 0;           // GLImageReleases when attached
    bool m_framebufferComplete = false;
    GLuint m_vertexArray = 0; // bound for the context's life: core-profile draws need one
    GLuint m_samplers[kSamplerSlots] = {};
    DWORD m_samplerApplied[kSamplerSlots][14] = {}; // the states each sampler object holds
    bool m_samplerKnown[kSamplerSlots] = {};
    // What a texture unit holds as BindSamplers bound it (not Known: unknown).
    struct UnitBinding {
        bool Known = false;
        GLenum Target = GL_TEXTURE_2D;
        GLuint Texture = 0;
        GLuint Sampler = 0;
        bool operator==(const UnitBinding&) const = default;
    };
    UnitBinding m_unitsBound[kSamplerSlots] = {};
    std::uint64_t m_unitBindings = 0;      // TextureBindingChanges when m_unitsBound was right
    DWORD m_appliedRenderStates[256] = {}; // the render states GL holds, once known
    GLTargetsBound m_appliedTargets;
    std::uint64_t m_appliedChanges = 0; // GLStateChanges when they were set
    bool m_renderStatesKnown = false;
    bool m_mirrorClamp = false;   // GL has GL_MIRROR_CLAMP_TO_EDGE
    bool m_anisotropy = false;    // GL has anisotropic filtering
    bool m_srgbDecode = false;    // GL's samplers switch sRGB decoding (GLSamplerDecodesSrgb)
    UINT m_drawsSincePresent = 0; // draws in GL since the last present
    GLProgramCache m_programs;
    GLPipelineCache m_pipelines;
    GLBufferArena m_bufferArena;
    std::uint64_t m_stateSerial = 0;                      // counts the changes of stored states
    std::uint64_t m_inputSerials[kInputKinds] = {};       // each kind's last change
    std::uint64_t m_appliedRenderSerial = 0;              // render states as m_appliedRenderStates
    mutable D3DFORMAT m_depthBitsFormat = D3DFMT_UNKNOWN; // TargetsBound's last depth format
    mutable UINT m_depthBits = 0;                         // and its depth
    mutable UINT m_stencilBits = 0;                       // and stencil bits
    GLPipeline* m_lastPipeline = nullptr;                 // the last draw's, of m_pipelines
    D3DPRIMITIVETYPE m_lastPipelineType = D3DPT_TRIANGLELIST;
    std::uint64_t m_lastPipelineSerial = 0; // StateSerial when m_lastPipeline was found
    GLuint m_streamBuffer = 0;              // caller's memory and system-memory buffers for draws
    std::size_t m_streamCapacity = 0;       // bytes of m_streamBuffer
    std::size_t m_streamOffset = 0;         // where the next upload goes
    GLint m_userBaseVertex = 0;             // vertex 0 of the caller's memory in m_streamBuffer
    GLint m_streamBaseVertex = 0; // the vertices a draw's streams start into their buffers
    std::uint32_t m_enabledAttributes = 0;
    GLuint m_attributeDivisors[kVertexAttributes] = {}; // each attribute's GL divisor
    // Each attribute's pointer as GL holds it (a draw that sets the same one again skips
    // it), the element buffer the vertex array holds and the program in use; forgotten with
    // ForgetGLBindings whenever a buffer or program may have gone.
    struct AttributePointer {
        GLuint Buffer = 0;
        GLint Size = 0;
        GLenum Type = 0;
        GLboolean Normalized = GL_FALSE;
        GLsizei Stride = 0;
        std::uintptr_t Offset = 0;
        bool Known = false;
    };
    AttributePointer m_attributePointers[kVertexAttributes];
    GLuint m_elementBuffer = 0;
    bool m_elementBufferKnown = false;
    // The viewport (with its depth range) and scissor GL was given last, and GLStateChanges
    // then; forgotten with ForgetGLBindings.
    struct GLViewState {
        D3DVIEWPORT9 Viewport{};
        RECT Scissor{};
        bool ScissorOn = false;
        std::uint64_t Changes = 0;
        bool Known = false;
    };
    GLViewState m_viewState;
    GLuint m_usedProgram = 0;
    std::uint8_t m_clipDistances = 0;          // the GL_CLIP_DISTANCEi enabled
    std::unique_ptr<float[]> m_uniformScratch; // the largest fixed-function uniform array
    IDirect3D9* m_direct3d;
    std::shared_ptr<const SystemDescription> m_system;
    UINT m_adapter;
    D3DDEVTYPE m_type;
    HWND m_focusWindow;
    DWORD m_behavior;
    const AdapterDescription* m_adapterDesc;
    const DeviceDescription* m_deviceDesc;
    D3DCAPS9 m_caps;
    D3DFORMAT m_adapterFormat = D3DFMT_UNKNOWN;

    ULONG m_refs = 1;
    ULONG m_internalRefs = 0;
    bool m_shutDown = false;
    bool m_inShutDown = false;

    DeviceCondition m_condition = DeviceCondition::Operational;
    bool m_inScene = false;
    // Clear's rectangles, kept between calls so a frame's clears allocate nothing.
    std::vector<D3DRECT> m_clearRects;
    SwapChain* m_swapChain = nullptr;
    Surface* m_autoDepth = nullptr;
    DeviceStates m_states{};

    bool m_drawLogOn = false;
    std::vector<DrawRecord> m_draws;
    std::vector<D3DRENDERSTATETYPE> m_watchedRenderStates;
    std::vector<std::pair<DWORD, D3DTEXTURESTAGESTATETYPE>> m_watchedStageStates;
    std::vector<std::pair<DWORD, D3DSAMPLERSTATETYPE>> m_watchedSamplerStates;
    std::vector<DWORD> m_watchedTextures;
    std::vector<D3DTRANSFORMSTATETYPE> m_watchedTransforms;

    UINT m_defaultPoolLive = 0;
    std::uint64_t m_videoUsed = 0;
    UINT m_presents = 0;
    UINT m_resets = 0;
    UINT m_managedGeneration = 0;
    D3DGAMMARAMP m_gamma{};
    std::map<UINT, std::array<std::uint8_t, kPaletteBytes>> m_palettes; // by palette number
    UINT m_currentPalette = 0;
    bool m_hasCurrentPalette = false;
    std::uint64_t m_paletteSerial = 0;
    CursorState m_cursor;
};

// AsDevice
//   The layer's device behind an interface; null for null or another implementation.
Device* AsDevice(IDirect3DDevice9* device);

// The count of a stream frequency setting, below its two flags.
constexpr UINT kFrequencyCount = D3DSTREAMSOURCE_INDEXEDDATA - 1;

// InstanceStep
//   The instances that read each element of a stream of the frequency setting when it is
//   instance data (a count of 0 steps as 1); 0 for a stream that is not.
UINT InstanceStep(UINT frequency);

// PrimitiveVertices
//   The vertices (or indices) a primitive count of a type reads; 0 for an unknown type.
std::uint64_t PrimitiveVertices(D3DPRIMITIVETYPE type, UINT count);

} // namespace d3d9
