#pragma once

// The Direct3D 9 renderer. Its process-wide part: the Direct3D 9 library loaded at run time,
// the cached description of the machine's adapters and the list of display formats that
// description tests, and the support routines that need no renderer object (the last-error
// text, the conversions of creation arguments, the transform conversions and the format-size
// table). Its object part: creation with its fall-back through weaker devices, the device
// capabilities, the texture format tables and the helpers made after the device; frames,
// clears and cameras; render-target groups; the lost device and its reset; texture renderer
// data, copies and screenshots; drawing shapes, strips, skinned partitions, batches,
// particles, lines and screen textures through their shaders, and the precache queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateHost.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/system/Win32Types.h"

class NiD3DPixelShader;
class NiD3DShaderDeclaration;
class NiDX9GeometryBufferData;
struct NiDX9IndexDescription;
class NiD3DShaderInterface;
class NiD3DVertexShader;
class NiDX9AdapterInfo;
class NiDX9AdapterSet;
class NiDX9DeviceInfo;
class NiDX9DynamicTextureData;
class NiDX9LightManager;
class NiDX9RenderStateCache;
class NiDX9RenderedCubeMapData;
class NiDX9RenderedTextureData;
class NiDX9TextureManager;
class NiD3DDefaultShader;
class NiGeometry;
class NiGeometryData;
class NiBound;
class NiTransform;
class NiDynamicTexture;
class NiSkinInstance;
class NiRenderedCubeMap;
class NiRenderedTexture;

class NiDX9Renderer : public NiRenderer,
                      public NiDX9RenderStateHost,
                      public NiDX92DBufferRendererLink {
    NiDeclareTypeRecord(NiDX9Renderer, NiRenderer);

public:
    // Creation flags.
    enum CreationFlags : std::uint32_t {
        USE_NOFLAGS = 0x00,
        USE_MANUALDEPTHSTENCIL = 0x01,
        USE_FULLSCREEN = 0x04,
        USE_STENCIL = 0x08,
        USE_16BITBUFFERS = 0x10,
        USE_MULTITHREADED = 0x20,
        USE_FPU_PRESERVE = 0x40,
    };

    // Device numbers of creation: 0 to 3 hardware (pure, hardware, mixed, software vertex
    // processing), 4 to 6 reference (software, hardware, mixed).
    static constexpr std::uint32_t DEVDESC_PURE = 0;
    static constexpr std::uint32_t DEVDESC_HAL_HWVERTEX = 1;
    static constexpr std::uint32_t DEVDESC_HAL_MIXEDVERTEX = 2;
    static constexpr std::uint32_t DEVDESC_HAL_SWVERTEX = 3;
    static constexpr std::uint32_t DEVDESC_REF = 4;
    static constexpr std::uint32_t DEVDESC_REF_HWVERTEX = 5;
    static constexpr std::uint32_t DEVDESC_REF_MIXEDVERTEX = 6;
    static constexpr std::uint32_t DEVDESC_NUM = 7;

    // Device types as the renderer keeps them.
    static constexpr std::uint32_t DEVTYPE_HAL = 1;
    static constexpr std::uint32_t DEVTYPE_REF = 2;

    // The four texture format tables.
    enum TextureTable : std::uint32_t {
        TEX_TABLE_TEXTURE = 0,
        TEX_TABLE_RENDERED_TEXTURE = 1,
        TEX_TABLE_CUBE = 2,
        TEX_TABLE_RENDERED_CUBE = 3,
        TEX_TABLE_COUNT = 4,
    };

    // The texturing property's filter and clamp modes the renderer's tables cover.
    static constexpr std::uint32_t TEXTURE_FILTER_MODES = 6;
    static constexpr std::uint32_t TEXTURE_CLAMP_MODES = 4;

    // The helpers initialisation makes after the device, in the order it makes them.
    enum Helper : std::uint32_t {
        HELPER_NONE = 0,
        HELPER_RENDER_STATE,
        HELPER_DEFAULT_SHADER,
        HELPER_VERTEX_BUFFERS,
        HELPER_INDEX_BUFFERS,
        HELPER_TEXTURES,
        HELPER_PACKING_GROUPS,
        HELPER_LIGHTS,
        HELPER_COUNT,
    };

    // SetHelperFailureForTesting
    //   Makes every later initialisation treat that helper as one that could not be made, so
    //   that it fails there with the helper's text (HELPER_NONE: none fails). Only tests set it.
    static void SetHelperFailureForTesting(Helper eHelper) { ms_eFailingHelper = eHelper; }

    // The length of the driver-information text, its terminator included.
    static constexpr std::uint32_t MAX_DRIVER_INFO = 512;
    // The length of the device-behaviour text, its terminator included.
    static constexpr std::uint32_t MAX_BEHAVIOR_TEXT = 32;

    // Create
    //   A renderer with its device made from the fourteen creation arguments; null (with the
    //   last-error text) when Direct3D cannot be loaded or initialisation fails.
    static NiRefPtr<NiDX9Renderer>
    Create(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags, HWND hDeviceWnd,
           HWND hFocusWnd, std::uint32_t uiAdapter = 0, std::uint32_t uiDevice = DEVDESC_PURE,
           std::uint32_t uiFrameBufferFormat = 0, std::uint32_t uiDepthStencilFormat = 0,
           std::uint32_t uiPresentationInterval = 0, std::uint32_t uiSwapEffect = 0,
           std::uint32_t uiMultiSample = 0, std::uint32_t uiBackBufferCount = 1,
           std::uint32_t uiRefreshRate = 0);

    // ~NiDX9Renderer
    //   Unbinds what the device holds, frees the format tables and default data, releases the
    //   render-target groups, the helpers and the device.
    ~NiDX9Renderer() override;

    // MapDeviceType
    //   Sets the device type and the vertex-processing behaviour flags (cleared first) of a
    //   device number; false for a number of 7 or more (nothing changed).
    static bool MapDeviceType(std::uint32_t uiDevice, std::uint32_t& uiDevType,
                              std::uint32_t& uiBehaviorFlags);

    // Recreate
    //   Resets the device with new presentation parameters: 2 reset, 1 reset after the
    //   parameters had to change, 0 failed (the parameters stay as they were; when the resets
    //   failed the renderer is lost until a frame's reset succeeds).
    std::uint32_t Recreate(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
                           HWND hWnd, std::uint32_t uiFrameBufferFormat = 0,
                           std::uint32_t uiDepthStencilFormat = 0,
                           std::uint32_t uiPresentationInterval = 0, std::uint32_t uiSwapEffect = 0,
                           std::uint32_t uiMultiSample = 0, std::uint32_t uiBackBufferCount = 1,
                           std::uint32_t uiRefreshRate = 0);

    // BuildTextureFormatTable
    //   Fills the 22 entries of apkTable (freeing what they held) with copies of the standard
    //   pixel formats the device supports as that resource type; entries 6 and 7 stay null.
    //   uiFlag 1 asks for render-target usage, 0 for none.
    void BuildTextureFormatTable(NiPixelFormat** apkTable, std::uint32_t uiFlag,
                                 D3DRESOURCETYPE eResourceType);

    // A function told about a device reset: bBeforeReset true before it, false after it; false
    // fails the reset.
    using ResetNotifyFunction = bool (*)(bool bBeforeReset, void* pvData);
    // A function told that the device was lost; false ends the calls.
    using LostDeviceNotifyFunction = bool (*)(void* pvData);

    // AddResetNotificationFunc / AddLostDeviceNotificationFunc
    //   Appends a function with its data to the list the reset (or the loss) calls in order;
    //   a null function is ignored.
    void AddResetNotificationFunc(ResetNotifyFunction pfnNotify, void* pvData);
    void AddLostDeviceNotificationFunc(LostDeviceNotifyFunction pfnNotify, void* pvData);

    // RemoveResetNotificationFunc / RemoveLostDeviceNotificationFunc
    //   Empties the first entry holding that function and data; false when none does.
    bool RemoveResetNotificationFunc(ResetNotifyFunction pfnNotify, void* pvData);
    bool RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunction pfnNotify, void* pvData);

    // LostDeviceRestore
    //   Asks the device whether it is lost: resets it when it can be, or when it is usable
    //   but the renderer's last reset failed (false when that fails: the renderer stays lost),
    //   false while it is lost (telling the lost-device functions once), else true.
    bool LostDeviceRestore();

    // RegisterD3DShader / ReleaseD3DShader
    //   Adds a shader at the head of the list the device reset tells, or takes it out and
    //   clears its renderer.
    void RegisterD3DShader(NiD3DShaderInterface* pkShader);
    void ReleaseD3DShader(NiD3DShaderInterface* pkShader);

    // PurgeAllD3DShaders
    //   Each listed shader, first to last, lets go of its device objects and its renderer and
    //   leaves the list.
    void PurgeAllD3DShaders();

    // PackGeometryBuffer
    //   Brings the buffer data of a geometry up to date: its draw description, its vertex
    //   streams (through the declaration, else the fixed-function layout; positions deformed
    //   by the skin instance when one is given) and its indices. Static data already packed is
    //   left alone unless bForce; volatile data is packed whole; a skin repacks its positions
    //   and normals once a frame. False for null arguments or when packing fails.
    bool PackGeometryBuffer(NiDX9GeometryBufferData* pkBuffData, NiGeometryData* pkData,
                            NiSkinInstance* pkSkin, NiD3DShaderDeclaration* pkDecl, bool bForce);

    // PackSkinPartitionBuffer
    //   The same for one skin partition's vertices (with their blend weights) and triangles.
    bool PackSkinPartitionBuffer(NiDX9GeometryBufferData* pkBuffData, NiGeometryData* pkData,
                                 NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                                 NiD3DShaderDeclaration* pkDecl, bool bForce);

    // SetModelTransform
    //   The world matrix of a draw from kXform, set on the device when asked and given to the
    //   state cache.
    void SetModelTransform(const NiTransform& kXform, bool bSetOnDevice);

    // SetSkinnedModelTransform
    //   The state cache and the world matrix take kWorld; for a partition of at most 4 bones
    //   the device's world matrices 0.. take the bone matrices of the partition's bones (the
    //   untransposed 4 x 4 form of CalculateBoneMatrices). More bones set none.
    void SetSkinnedModelTransform(const NiSkinPartition::Partition* pkPartition,
                                  const NiSkinInstance* pkSkin, const NiTransform& kWorld);

    // CalculateBoneMatrices
    //   Once per skin instance and frame: the bone matrices of the skin under world transform
    //   kWorld, 4 x 4 (row-vector or, transposed, shader form) or 4 x 3 (uiRows 3, always
    //   transposed), with the root transform folded in or kept as a separate root matrix. A
    //   scale outside 0.99 to 1.01 switches the state cache's normal renormalisation on.
    //   False without skin data, root parent or bones, or when memory runs out.
    bool CalculateBoneMatrices(NiSkinInstance* pkSkin, const NiTransform& kWorld, bool bTransposed,
                               std::uint32_t uiRows, bool bSeparateRoot);

    // ReleaseVertexShader / ReleasePixelShader
    //   Binds no vertex (pixel) shader through the state cache, then releases the program's
    //   Direct3D shader when it has one and leaves it without.
    void ReleaseVertexShader(NiD3DVertexShader* pkShader);
    void ReleasePixelShader(NiD3DPixelShader* pkShader);

    // RemoveRenderedTextureData / RemoveRenderedCubeMapData / RemoveDynamicTextureData
    //   Clears the texture's renderer data field and drops its entry from the renderer's map;
    //   false when the texture was not there. The texture data call them when destroyed.
    bool RemoveRenderedTextureData(NiRenderedTexture* pkTexture);
    bool RemoveRenderedCubeMapData(NiRenderedCubeMap* pkCubeMap);
    bool RemoveDynamicTextureData(NiDynamicTexture* pkTexture);

    // GetDeviceBehaviorText
    //   "PURE", " MT", " HWVP", " MIXVP", " SWVP" for the set behaviour flags, in that order;
    //   empty for none.
    const char* GetDeviceBehaviorText();

    // Accessors of what creation chose.
    std::uint32_t GetAdapter() const { return m_uiAdapter; }
    std::uint32_t GetDevType() const { return m_uiDevType; }
    std::uint32_t GetBehaviorFlags() const { return m_uiBehaviorFlags; }
    D3DFORMAT GetAdapterFormat() const { return m_eAdapterFormat; }
    const D3DCAPS9& GetDeviceCaps() const { return m_kD3DCaps9; }
    HWND GetDeviceWindow() const { return m_hDeviceWnd; }
    HWND GetFocusWindow() const { return m_hFocusWnd; }
    std::uint32_t GetMaxBoneCount() const { return m_uiMaxNumBonesPerPass; }
    std::uint32_t GetMaxStreams() const { return m_uiMaxStreams; }
    std::uint32_t GetPixelShaderVersion() const { return m_uiMaxPixelShaderVersion; }
    std::uint32_t GetVertexShaderVersion() const { return m_uiMaxVertexShaderVersion; }
    bool GetMipmapCubeMaps() const { return m_bMipmapCubeMaps; }
    bool GetDynamicTexturesCapable() const { return m_bDynamicTexturesCapable; }
    bool GetPostPixelShaderBlending() const { return m_bMRTPostPixelShaderBlending; }
    std::uint32_t GetResetCounter() const { return m_uiResetCounter; }
    bool IsDeviceLost() const { return m_bDeviceLost; }
    std::uint32_t GetBackgroundColorARGB() const { return m_uiBackground; }
    NiDX9RenderStateCache* GetRenderState() const { return m_pkRenderState; }
    NiDX9VertexBufferManager* GetVBManager() const { return m_pkVBManager.get(); }
    NiDX9IndexBufferManager* GetIBManager() const { return m_spIBManager; }
    NiDX9GeometryGroupManager* GetPackingGroupManager() const { return m_pkPGManager.get(); }
    NiPackingGroupManager::PackingGroup* GetStaticPackingGroup() const { return m_pkStaticGroup; }
    NiPackingGroupManager::PackingGroup* GetVolatilePackingGroup() const {
        return m_pkVolatileGroup;
    }
    const NiPixelFormat* const* GetTextureFormatTable(TextureTable eTable) const {
        return m_aapkTextureFormats[eTable];
    }
    const NiPixelFormat* GetDefaultTextureFormat(TextureTable eTable) const {
        return m_apkDefaultTextureFormat[eTable];
    }
    NiPixelData* GetDefaultTextureData(TextureTable eTable) const {
        return m_aspDefaultTextureData[eTable];
    }
    NiSourceTexture* GetDefaultTexture() const { return m_spDefaultTexture; }
    // GetTextureFilter / GetTextureClamp
    //   A filter mode's (minification, magnification, mip) filters and a clamp mode's (u, v)
    //   address modes, as Direct3D values; null for a mode past the table.
    const std::uint32_t* GetTextureFilter(std::uint32_t uiMode) const {
        return uiMode < TEXTURE_FILTER_MODES ? m_aauiTextureFilters[uiMode] : nullptr;
    }
    const std::uint32_t* GetTextureClamp(std::uint32_t uiMode) const {
        return uiMode < TEXTURE_CLAMP_MODES ? m_aauiTextureClamps[uiMode] : nullptr;
    }
    // The texture-transform flags of projected textures: three coordinates projected when the
    // device can, else two.
    std::uint32_t GetProjectedTextureFlags() const { return m_uiProjectedTextureFlags; }
    NiDX9LightManager* GetLightManager() const { return m_pkLightManager.get(); }
    NiDX9TextureManager* GetTextureManager() const { return m_spTextureManager; }
    // GetDefaultShader
    //   The shader of every geometry without one of its own; null before initialisation.
    NiD3DDefaultShader* GetDefaultShader() const { return m_spDefaultShader; }
    const NiRenderTargetGroup* GetCurrentOnscreenRenderTargetGroup() const {
        return m_pkCurrentOnscreenGroup;
    }
    // The on-screen buffer data rendered to in this frame and still to be presented.
    const NiPointerList<NiDX92DBufferData*>& GetDisplayList() const { return m_kDisplayList; }
    // The camera as the last SetCameraData or SetScreenSpaceCameraData left it.
    const D3DVIEWPORT9& GetViewport() const { return m_kD3DPort; }
    const D3DMATRIX& GetD3DView() const { return m_kD3DView; }
    const D3DMATRIX& GetD3DProj() const { return m_kD3DProj; }
    const D3DMATRIX& GetInvView() const { return m_kInvView; }
    // The world matrix of the draw in progress (SetModelTransform, SetSkinnedModelTransform).
    const D3DMATRIX& GetD3DWorld() const { return m_kD3DWorld; }
    const NiPoint3& GetCameraRight() const { return m_kCamRight; }
    const NiPoint3& GetCameraUp() const { return m_kCamUp; }
    // The camera's right and up in the model space of the last particles drawn.
    const NiPoint3& GetModelCameraRight() const { return m_kModelCamRight; }
    const NiPoint3& GetModelCameraUp() const { return m_kModelCamUp; }
    // The property state screen textures are drawn with; null before the first is drawn.
    NiPropertyState* GetScreenTexturePropertyState() const {
        return m_spScreenTexturePropertyState;
    }
    // The texture data the renderer made and tracks; null values were dropped by a reset.
    const NiHashMap<NiRenderedTexture*, NiDX9RenderedTextureData*>& GetRenderedTextures() const {
        return m_kRenderedTextures;
    }
    const NiHashMap<NiRenderedCubeMap*, NiDX9RenderedCubeMapData*>& GetRenderedCubeMaps() const {
        return m_kRenderedCubeMaps;
    }
    const NiHashMap<NiDynamicTexture*, NiDX9DynamicTextureData*>& GetDynamicTextures() const {
        return m_kDynamicTextures;
    }
    // GetOnscreenRenderTargetGroup
    //   The on-screen group kept for a window; null for a window without one.
    NiRenderTargetGroup* GetOnscreenRenderTargetGroup(HWND hWnd) const;

    // The render-state host.
    IDirect3DDevice9* GetD3DDevice() const override { return m_spD3DDevice9; }
    bool GetSWVertexProcessing() const override { return m_bSWVertexProcessing; }
    bool GetMixedVertexProcessing() const override { return m_bMixedVertexProcessing; }
    std::uint32_t GetTextureStageCount() const override {
        return m_kD3DCaps9.MaxTextureBlendStages;
    }

    // The buffer data's link (GetMaxBuffersPerRenderTargetGroup and
    // GetIndependentBufferBitDepths below serve both).
    HRESULT CheckDeviceFormat(DWORD uiUsage, D3DRESOURCETYPE eType,
                              D3DFORMAT eFormat) const override;

    // NiRenderer: queries and settings.
    const char* GetDriverInfo() const override;
    std::uint32_t GetFlags() const override { return m_uiRendFlags; }
    void SetDepthClear(float fZClear) override { m_fZClear = fZClear; }
    float GetDepthClear() const override { return m_fZClear; }
    void SetBackgroundColor(const NiColorRGBA& kColor) override;
    void SetBackgroundColor(const NiColor& kColor) override;
    void GetBackgroundColor(NiColorRGBA& kColor) const override;
    void SetStencilClear(std::uint32_t uiClear) override { m_uiStencilClear = uiClear; }
    std::uint32_t GetStencilClear() const override { return m_uiStencilClear; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* pkGroup) override;
    bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer,
                                 NiDepthStencilBuffer* pkDepthBuffer) override;
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefaultGroup; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override {
        return m_pkCurrentGroup;
    }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    Ni2DBuffer* GetDefaultBackBuffer() const override;
    const NiPixelFormat*
    FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const override;
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat,
                                                       std::uint32_t uiDepthBPP,
                                                       std::uint32_t uiStencilBPP) const override;
    std::uint32_t GetMaxBuffersPerRenderTargetGroup() const override {
        return m_uiMaxNumRenderTargets;
    }
    bool GetIndependentBufferBitDepths() const override { return m_bIndependentBitDepths; }
    bool PrepareSourceTexture(NiSourceTexture* pkTexture, bool& bChanged, bool& bMipmap) override;
    bool SetMipmapSkipLevel(std::uint32_t uiSkip) override;
    std::uint32_t GetMipmapSkipLevel() const override { return ms_uiMipmapSkipLevel; }

    // NiRenderer: renderer data.
    void PurgeGeometryData(NiGeometryData* pkData) override;
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override;
    void PurgeEffect(NiDynamicEffect* pkEffect) override;
    void PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) override;
    void PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition) override;
    void PurgeSkinInstance(NiSkinInstance* pkSkinInstance) override;
    bool PurgeTexture(NiTexture* pkTexture) override;
    bool PurgeAllTextures(bool bPurgeLocked) override;
    NiPixelData* TakeScreenShot(const NiPixelRect* pkScreenRect) override;
    bool FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                  std::uint32_t uiDestX, std::uint32_t uiDestY) override;
    bool Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
              const NiPixelRect* pkDestRect, CopyFilter eFilter) override;
    bool GetLeftRightSwap() const override;
    bool SetLeftRightSwap(bool bSwap) override;
    float GetMaxFogValue() const override;
    void SetMaxFogValue(float fFogVal) override;
    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override;
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) override;
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) override;
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) override;
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override;
    void OnPaletteChanged(NiPalette* pkPalette) override;
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer,
                                        const NiPixelFormat* pkFormat) override;
    void* LockDynamicTexture(const NiTexture::RendererData* pkData, std::int32_t& iPitch) override;
    bool UnLockDynamicTexture(const NiTexture::RendererData* pkData) override;

    // NiRenderer: frames and drawing.
    bool OnBeginFrame() override;
    bool OnEndFrame() override;
    bool OnDisplayFrame() override;
    bool Clear(const NiViewportRect* pkRect, std::uint32_t uiFlags) override;
    using NiRenderer::SetCameraData;
    void SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir,
                       const NiPoint3& kWorldUp, const NiPoint3& kWorldRight,
                       const NiFrustum& kFrustum, const NiViewportRect& kPort) override;
    void SetScreenSpaceCameraData(const NiViewportRect* pkPort) override;
    bool OnBeginUsingRenderTargetGroup(NiRenderTargetGroup* pkGroup,
                                       std::uint32_t uiClearFlags) override;
    bool OnEndUsingRenderTargetGroup() override;
    bool PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiValue1,
                          std::uint32_t uiValue2) override;
    // ProcessPrecacheQueue
    //   Packs every queued record (forced) and empties the queue; packed STATIC data then has
    //   its dirty bits cleared and the arrays its keep flags do not protect freed. The frame
    //   start runs it; so does whoever prepares geometry and wants it packed now.
    void ProcessPrecacheQueue();
    void BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffects) override;
    void BatchRenderShape(NiTriShape* pkTriShape) override;
    void BatchRenderStrips(NiTriStrips* pkTriStrips) override;
    void EndBatch() override;
    void RenderShape(NiTriShape* pkTriShape) override;
    void RenderStrips(NiTriStrips* pkTriStrips) override;
    void RenderParticles(NiParticles* pkParticles) override;
    void RenderLines(NiLines* pkLines) override;
    void RenderScreenTexture(NiScreenTexture* pkScreenTexture) override;
    // GetSystemDesc
    //   The cached description of the adapters, built on the first call that can load
    //   "D3D9.DLL", find "Direct3DCreate9" and make a Direct3D object; null (nothing cached, a
    //   later call tries again) when one of them fails.
    static const NiDX9AdapterSet* GetSystemDesc();

    // ReleaseDirect3D
    //   Releases the renderer's own Direct3D object, deletes the cached description, frees the
    //   library and forgets its entry point, and empties the display-format list.
    static void ReleaseDirect3D();

    // AddDisplayFormat
    //   Appends a display format for the description to test, unless the list holds it.
    static void AddDisplayFormat(D3DFORMAT eFormat);

    // The length of the last-error text, its terminator included.
    static constexpr std::uint32_t MAX_LAST_ERROR = 256;

    // SetLastErrorString / GetLastErrorString
    //   Keeps the first 255 characters of pcText as the last-error text (creation writes its
    //   failures there); null empties it. The text is never null.
    static void SetLastErrorString(const char* pcText);
    static const char* GetLastErrorString() { return ms_acLastError; }

    // GetDisplayFormat
    //   The display format a full-screen mode must have for a frame-buffer format index: 1
    //   R8G8B8; 2, 3 X8R8G8B8; 4 R5G6B5; 5, 6 X1R5G5B5; 7, 11 X4R4G4B4; 8 R3G3B2; else none (0).
    static D3DFORMAT GetDisplayFormat(std::uint32_t uiFrameBufferFormat);

    // GetMultiSampleType
    //   The multisample type of creation's anti-aliasing argument: negative the non-maskable
    //   type, 2 to 16 that many samples, anything else none.
    static D3DMULTISAMPLE_TYPE GetMultiSampleType(std::int32_t iAntiAlias);

    // GetPresentInterval
    //   The present interval of creation's index: 0 immediate, 1 one, 2 two, 3 three, 4 four,
    //   anything else the default.
    static UINT GetPresentInterval(std::uint32_t uiIndex);

    // TransformToD3DMatrix
    //   Writes scale times the transposed rotation into the upper 3 x 3 of kOut and the
    //   translation into its fourth row (row vectors); the fourth column is left as it is.
    static void TransformToD3DMatrix(D3DMATRIX& kOut, const NiMatrix3& kRotate,
                                     const NiPoint3& kTranslate, float fScale);

    // TransformToShaderMatrix
    //   Writes scale times the rotation into the upper 3 x 3 of kOut and the translation into
    //   its fourth column (the untransposed form shader constants want); the fourth row is left
    //   as it is.
    static void TransformToShaderMatrix(D3DMATRIX& kOut, const NiMatrix3& kRotate,
                                        const NiPoint3& kTranslate, float fScale);

    // The number of Direct3D format numbers the format-size table covers.
    static constexpr std::uint32_t FORMAT_SIZE_COUNT = 118;

    // InitializeFormatSizeTable
    //   Fills the format-size table with the bits per pixel of every format numbered below 118
    //   (0 for a number the format tables do not know); every renderer construction runs it.
    static void InitializeFormatSizeTable();

    // GetFormatSize
    //   The bits per pixel the format-size table holds for a format; 0 for a number of 118 or
    //   more.
    static std::uint8_t GetFormatSize(D3DFORMAT eFormat);

protected:
    // NiDX9Renderer
    //   The construction defaults: no device, hardware device type, grey background, depth
    //   clear 1, the world matrix's fourth column (0, 0, 0, 1), a 1 x 1 viewport.
    NiDX9Renderer();

    // CreateDirect3D
    //   0 when the renderer's Direct3D object exists or could be made; -1 otherwise.
    static int CreateDirect3D();

    // Initialize
    //   Creation's algorithm; false (with the last-error text) at the first failing step.
    bool Initialize(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
                    HWND hDeviceWnd, HWND hFocusWnd, std::uint32_t uiAdapter,
                    std::uint32_t uiDevice, std::uint32_t uiFrameBufferFormat,
                    std::uint32_t uiDepthStencilFormat, std::uint32_t uiPresentationInterval,
                    std::uint32_t uiSwapEffect, std::uint32_t uiMultiSample,
                    std::uint32_t uiBackBufferCount, std::uint32_t uiRefreshRate);

    // The creation arguments the steps of Initialize share.
    struct CreationArgs {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiFlags;
        HWND m_hDeviceWnd;
        std::uint32_t m_uiDevice;
        std::uint32_t m_uiFrameBufferFormat;
        std::uint32_t m_uiDepthStencilFormat;
        std::uint32_t m_uiPresentationInterval;
        std::uint32_t m_uiSwapEffect;
        std::uint32_t m_uiMultiSample;
        std::uint32_t m_uiBackBufferCount;
        std::uint32_t m_uiRefreshRate;
    };

    // ChooseAdapterAndDevice
    //   Maps the device type and flags to the behaviour flags and finds the adapter and device
    //   info; false (with the last-error text) when either is invalid.
    bool ChooseAdapterAndDevice(const CreationArgs& kArgs);

    // CreateD3DDevice
    //   Creates the device, first with fewer back buffers when the asked number was refused,
    //   then with each next-lower device type; false (with its text) when none can be made.
    bool CreateD3DDevice(const CreationArgs& kArgs, D3DPRESENT_PARAMETERS& kParams);

    // CreateDefaultTargets
    //   The implicit back and depth/stencil buffer data and the default render target group,
    //   which becomes the current and on-screen group; false when the back buffer cannot be had.
    bool CreateDefaultTargets(const D3DPRESENT_PARAMETERS& kParams);

    // CreateDrawHelpers
    //   The render-state cache, the default shader and the buffer, texture, packing-group and
    //   light managers; false (with the helper's text) at the first that cannot be made.
    bool CreateDrawHelpers();

    // InitializePresentParams
    //   Fills kParams from the creation arguments and the chosen device; false (with the
    //   last-error text) when no frame-buffer, depth/stencil format or full-screen mode fits.
    bool InitializePresentParams(HWND hWnd, std::uint32_t uiWidth, std::uint32_t uiHeight,
                                 std::uint32_t uiFlags, std::uint32_t uiMultiSample,
                                 std::uint32_t uiFrameBufferFormat,
                                 std::uint32_t uiDepthStencilFormat,
                                 std::uint32_t uiBackBufferCount, std::uint32_t uiSwapEffect,
                                 std::uint32_t uiRefreshRate, std::uint32_t uiPresentationInterval,
                                 D3DPRESENT_PARAMETERS& kParams) const;

    // InitializeDeviceCaps
    //   Reads the device caps and the values derived from them; false when the caps cannot be
    //   read or the device has fewer than two texture stages.
    bool InitializeDeviceCaps(const D3DPRESENT_PARAMETERS& kParams);

    // InitializeTextureDefaults
    //   The four format tables, their default formats and pixel data and the 2 x 1 default
    //   texture; false without a default format for plain textures.
    bool InitializeTextureDefaults();

    // ResetDevice
    //   Lets every holder of default-pool objects go (managers, on-screen and depth/stencil
    //   buffer data, rendered and dynamic texture data, shaders), tells the reset functions,
    //   resets the device with the back buffer data's parameters and takes everything again;
    //   false when a reset function, the reset or the texture defaults fail.
    bool ResetDevice();

    // DrawPrimitive
    //   The plain draw: one geometry (or, without one, the buffer data alone) through the
    //   geometry's D3D shader or else the default shader, pass by pass, with the current
    //   property and effect states; each pass draws the buffer data the shader prepares.
    void DrawPrimitive(NiGeometry* pkGeometry, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                       const NiBound& kWorldBound, NiDX9GeometryBufferData* pkBuffData);

    // GetShaderFor
    //   The geometry's shader when it is a D3D shader, else the default shader.
    NiD3DShaderInterface* GetShaderFor(NiGeometry* pkGeometry) const;

    // CommitPendingStates
    //   What the state cache holds back until a draw: the material and the shader constants.
    void CommitPendingStates();

    // UseHardwareSkinning
    //   Whether the geometry is drawn partition by partition with skinning on the device:
    //   false for data with buffer data of its own or without skin partitions; true once its
    //   first partition has buffer data, with the caps' hardware skinning, or when its shader
    //   (else pkShader) runs programs in every pass or has a software-processing declaration
    //   on a mixed device.
    bool UseHardwareSkinning(NiGeometry* pkGeometry, NiD3DShaderInterface* pkShader) const;

    // AddToPackingGroup
    //   Puts the geometry's data into the volatile group (VOLATILE data, or skinned without
    //   hardware skinning) or the static one; false when nothing was added.
    bool AddToPackingGroup(NiGeometry* pkGeometry, bool bHardwareSkinning);

    // RenderGeometry
    //   The immediate draw of a shape or strips.
    void RenderGeometry(NiGeometry* pkGeometry);

    // DrawSkinnedPrimitive
    //   The draw of a hardware-skinned geometry, partition by partition in every pass; a
    //   partition with more bones than the device blends is skipped for the default shader.
    void DrawSkinnedPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData,
                              NiSkinInstance* pkSkin, const NiTransform& kWorld,
                              const NiBound& kWorldBound);

    // DrawIndexedStrips
    //   One indexed draw of that type per strip of the buffer data over uiVertices vertices.
    void DrawIndexedStrips(const NiDX9GeometryBufferData* pkBuffData, D3DPRIMITIVETYPE eType,
                           std::uint32_t uiVertices);

    // One pending pack of a vertex stream, queued by PrecacheGeometry for the next frame.
    struct PrecacheRecord {
        NiGeometryData* m_pkData = nullptr;
        NiSkinInstance* m_pkSkin = nullptr;
        NiSkinPartition::Partition* m_pkPartition = nullptr;
        NiDX9GeometryBufferData* m_pkBuffData = nullptr;
        std::uint32_t m_uiStream = 0;
        NiRefPtr<NiD3DShaderDeclaration> m_spDecl;
        std::uint32_t m_auiValues[2] = {};
        PrecacheRecord* m_pkNext = nullptr;
    };

    // QueuePrecacheRecords
    //   One record per stream of buffer data that has no vertex buffers yet, under its group;
    //   true when queued or already packed, false when no vertex layout can be had (a
    //   partition of more than 4 bones cannot use the fixed-function one).
    bool QueuePrecacheRecords(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                              NiSkinPartition::Partition* pkPartition,
                              NiDX9GeometryBufferData* pkBuffData, NiD3DShaderDeclaration* pkDecl,
                              std::uint32_t uiValue1, std::uint32_t uiValue2);

    // RemovePrecacheRecords
    //   Drops the queued records of that buffer data.
    void RemovePrecacheRecords(const NiDX9GeometryBufferData* pkBuffData);

    // DropPrecacheRecords
    //   Drops the queued records kDrop answers true for.
    void DropPrecacheRecords(const std::function<bool(const PrecacheRecord&)>& kDrop);

    // ClearPrecacheQueue
    //   Drops every queued record.
    void ClearPrecacheQueue();

    // TakePrecacheRecords
    //   Hands every queued record to kVisit, then frees it; the queue is empty afterwards.
    void TakePrecacheRecords(const std::function<void(PrecacheRecord*)>& kVisit);

    // AddBatchNode
    //   Appends a node (from the free list, else new); false when none can be had.
    bool AddBatchNode(NiGeometry* pkGeometry, NiSkinPartition::Partition* pkPartition,
                      NiDX9GeometryBufferData* pkBuffData);

    // BatchRenderGeometry
    //   BatchRenderShape's and BatchRenderStrips' body.
    void BatchRenderGeometry(NiGeometry* pkGeometry);

    // EndBatchCleanUp
    //   Lets the batch shader go, forgets the batch states and gives every node back.
    void EndBatchCleanUp();

    // FreeBatchNodes
    //   Deletes the shared free list.
    static void FreeBatchNodes();

    // DrawBuffer
    //   The device draws of one buffer data: one non-indexed draw without indices, else one
    //   indexed draw per strip (strip length - 2 primitives each, or the primitive count).
    void DrawBuffer(const NiDX9GeometryBufferData* pkBuffData);

    // PackBuffer
    //   The packing both forms share, for uiVertices vertices and the indices described.
    bool PackBuffer(NiDX9GeometryBufferData* pkBuffData, NiGeometryData* pkData,
                    NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                    const NiDX9IndexDescription& kIndices, std::uint32_t uiVertices,
                    NiD3DShaderDeclaration* pkDecl, bool bForce);

    // BindRenderTargetGroup
    //   OnBeginUsingRenderTargetGroup's work: binds the group's buffers and clears them. When a
    //   bind fails and bRestoreOnFailure is set, the previous group is bound again (without a
    //   further restore); false either way.
    bool BindRenderTargetGroup(NiRenderTargetGroup* pkGroup, std::uint32_t uiClearFlags,
                               bool bRestoreOnFailure);

    // ForEachOnscreenGroup
    //   Runs kWork on every group of the window map.
    template <class TWORK>
    void ForEachOnscreenGroup(TWORK&& kWork) const {
        NiHashMap<HWND, NiRenderTargetGroup*>::Position kPos = m_kOnscreenGroups.GetFirstPos();
        while (kPos) {
            HWND hWnd = nullptr;
            NiRenderTargetGroup* pkGroup = nullptr;
            m_kOnscreenGroups.GetNext(kPos, hWnd, pkGroup);
            kWork(pkGroup);
        }
    }

    // The device info of the current device type on the chosen adapter; null when unusable.
    const NiDX9DeviceInfo* GetUsableDeviceInfo() const;

    // HelperFails
    //   Whether the test switch says that helper cannot be made.
    static bool HelperFails(Helper eHelper);

    // FailHelper
    //   Leaves the last-error and debug texts of a helper that could not be made; false.
    static bool FailHelper(Helper eHelper);

    // HasDrawHelpers
    //   Whether the device and every helper drawing needs exist (initialisation got through);
    //   the draw paths do nothing without them.
    bool HasDrawHelpers() const;

    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice9;
    D3DCAPS9 m_kD3DCaps9{};
    HWND m_hDeviceWnd = nullptr;
    HWND m_hFocusWnd = nullptr;
    std::uint32_t m_uiAdapter = 0;
    std::uint32_t m_uiDevType = DEVTYPE_HAL;
    std::uint32_t m_uiBehaviorFlags = 0;
    D3DFORMAT m_eAdapterFormat = D3DFMT_UNKNOWN;
    bool m_bSWVertexProcessing = false;
    bool m_bMixedVertexProcessing = false;
    const NiDX9AdapterInfo* m_pkAdapterInfo = nullptr;
    const NiDX9DeviceInfo* m_pkDeviceInfo = nullptr;

    std::uint32_t m_uiBackground = 0xFF808080;
    float m_fZClear = 1.0f;
    std::uint32_t m_uiStencilClear = 0;

    std::uint32_t m_uiRendFlags = 0;
    std::uint32_t m_uiMaxNumBonesPerPass = 0;
    std::uint32_t m_uiMaxStreams = 0;
    std::uint32_t m_uiMaxPixelShaderVersion = 0;
    std::uint32_t m_uiMaxVertexShaderVersion = 0;
    bool m_bMipmapCubeMaps = false;
    bool m_bDynamicTexturesCapable = false;
    std::uint32_t m_uiMaxNumRenderTargets = 0;
    bool m_bIndependentBitDepths = false;
    bool m_bMRTPostPixelShaderBlending = false;
    std::uint32_t m_aauiTextureFilters[TEXTURE_FILTER_MODES][3] = {};
    std::uint32_t m_aauiTextureClamps[TEXTURE_CLAMP_MODES][2] = {};
    std::uint32_t m_uiProjectedTextureFlags = 0;

    bool m_bDeviceLost = false;
    std::uint32_t m_uiResetCounter = 0;

    NiPixelFormat* m_aapkTextureFormats[TEX_TABLE_COUNT][NI_DX9_TEXTURE_FORMAT_KINDS] = {};
    const NiPixelFormat* m_apkDefaultTextureFormat[TEX_TABLE_COUNT] = {};
    NiRefPtr<NiPixelData> m_aspDefaultTextureData[TEX_TABLE_COUNT];
    NiRefPtr<NiSourceTexture> m_spDefaultTexture;

    NiRenderTargetGroupPtr m_spDefaultGroup;
    const NiRenderTargetGroup* m_pkCurrentGroup = nullptr;
    const NiRenderTargetGroup* m_pkCurrentOnscreenGroup = nullptr;
    // Window handle -> on-screen render-target group (a reference held per entry); the default
    // group is kept under the device window.
    NiHashMap<HWND, NiRenderTargetGroup*> m_kOnscreenGroups{37};

    // The default group's buffer data (owned by its buffers).
    NiDX9ImplicitBufferData* m_pkBackBufferData = nullptr;
    NiDX9ImplicitDepthStencilBufferData* m_pkDepthBufferData = nullptr;

    NiDX9RenderStateCache* m_pkRenderState = nullptr;
    std::unique_ptr<NiDX9VertexBufferManager> m_pkVBManager;
    NiRefPtr<NiDX9IndexBufferManager> m_spIBManager;
    std::unique_ptr<NiDX9GeometryGroupManager> m_pkPGManager;
    // Owned by the packing-group manager.
    NiPackingGroupManager::PackingGroup* m_pkStaticGroup = nullptr;
    NiPackingGroupManager::PackingGroup* m_pkVolatileGroup = nullptr;

    NiRefPtr<NiDX9TextureManager> m_spTextureManager;
    NiRefPtr<NiD3DDefaultShader> m_spDefaultShader;
    std::unique_ptr<NiDX9LightManager> m_pkLightManager;

    D3DVIEWPORT9 m_kD3DPort{};
    D3DMATRIX m_kD3DWorld{};
    D3DMATRIX m_kD3DView{};
    D3DMATRIX m_kD3DProj{};
    D3DMATRIX m_kInvView{};
    NiPoint3 m_kCamRight{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kCamUp{0.0f, 1.0f, 0.0f};
    // The camera's right and up in the model space of the geometry being drawn (particles).
    NiPoint3 m_kModelCamRight{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kModelCamUp{0.0f, 1.0f, 0.0f};
    // The states screen textures are drawn with, made on the first one drawn.
    NiRefPtr<NiPropertyState> m_spScreenTexturePropertyState;

    // The batch: one node per geometry (or per skin partition of a hardware-skinned one),
    // drawn by the batch shader with the batch states at EndBatch. Nodes come from and go
    // back to a free list that every renderer shares; it is freed when a renderer goes.
    struct BatchNode {
        NiGeometry* m_pkGeometry = nullptr;
        NiSkinPartition::Partition* m_pkPartition = nullptr;
        NiDX9GeometryBufferData* m_pkBuffData = nullptr;
        BatchNode* m_pkNext = nullptr;
    };
    // Vertex-buffer group -> the chain of records waiting to be packed.
    NiHashMap<NiDX9GeometryGroup*, PrecacheRecord*> m_kPrecacheMap{37};
    BatchNode* m_pkBatchHead = nullptr;
    BatchNode* m_pkBatchTail = nullptr;
    NiRefPtr<NiD3DShaderInterface> m_spBatchShader;
    NiPropertyState* m_pkBatchPropertyState = nullptr;
    NiDynamicEffectState* m_pkBatchEffectState = nullptr;
    inline static BatchNode* ms_pkFreeBatchNodes = nullptr;

    // On-screen buffer data to present, each held by one reference and at most once.
    NiPointerList<NiDX92DBufferData*> m_kDisplayList;
    // The D3D shaders told about device resets (not held).
    NiPointerList<NiD3DShaderInterface*> m_kD3DShaders;

    // Texture -> the renderer data made for it (owned by the texture); the value is null after
    // a device reset dropped it, until it is made again.
    NiHashMap<NiRenderedTexture*, NiDX9RenderedTextureData*> m_kRenderedTextures{37};
    NiHashMap<NiRenderedCubeMap*, NiDX9RenderedCubeMapData*> m_kRenderedCubeMaps{37};
    NiHashMap<NiDynamicTexture*, NiDX9DynamicTextureData*> m_kDynamicTextures{37};

    struct ResetNotification {
        ResetNotifyFunction m_pfnNotify;
        void* m_pvData;
    };
    struct LostDeviceNotification {
        LostDeviceNotifyFunction m_pfnNotify;
        void* m_pvData;
    };
    // Emptied entries stay as nulls and are skipped.
    std::vector<ResetNotification> m_kResetNotifications;
    std::vector<LostDeviceNotification> m_kLostDeviceNotifications;

    // Top mipmap levels source textures leave out, for the whole process.
    inline static std::uint32_t ms_uiMipmapSkipLevel = 0;
    bool m_bLeftRightSwap = false;
    float m_fMaxFogValue = 1.0f;

    char m_acDriverDesc[MAX_DRIVER_INFO] = {};
    char m_acBehavior[MAX_BEHAVIOR_TEXT] = {};

    using D3DCreate9Function = IDirect3D9* (*)(UINT);

    // LoadDirect3DEntry
    //   The entry point "Direct3DCreate9", loading "D3D9.DLL" and looking it up when not yet
    //   known (both are kept); null when either fails.
    static D3DCreate9Function LoadDirect3DEntry();

    static HMODULE ms_hDXLib;
    static D3DCreate9Function ms_pfnD3DCreate9;
    // The Direct3D object renderer creation makes and keeps; the description keeps none.
    static d3d9::ComRef<IDirect3D9> ms_spD3D9;
    static NiDX9AdapterSet* ms_pkSystemDesc;
    // Zero entries are skipped wherever the list is walked.
    static NiPointerList<D3DFORMAT> ms_kDisplayFormats;
    static char ms_acLastError[MAX_LAST_ERROR];
    inline static Helper ms_eFailingHelper = HELPER_NONE;
    static std::uint8_t ms_aucFormatSizes[FORMAT_SIZE_COUNT];
};

using NiDX9RendererPtr = NiRefPtr<NiDX9Renderer>;
