#pragma once

#include <cstdint>

#include "engine/core/image/NiTexture.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/render/NiAccumulator.h"
#include "engine/core/render/NiPixelRect.h"

class Ni2DBuffer;
class NiCamera;
class NiDepthStencilBuffer;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiDynamicTexture;
class NiFrustum;
class NiGeometry;
class NiGeometryData;
class NiLines;
class NiMaterialProperty;
class NiPalette;
class NiParticles;
class NiPixelData;
class NiPixelFormat;
class NiPoint3;
class NiPropertyState;
class NiRenderedCubeMap;
class NiRenderedTexture;
class NiRenderTargetGroup;
class NiScreenTexture;
class NiSkinInstance;
class NiSkinPartition;
class NiSourceCubeMap;
class NiSourceTexture;
class NiTriShape;
class NiTriStrips;
class NiViewportRect;

// The recursive lock of the renderer: a critical section with the id of the thread that holds
// it and how deeply.
using NiRendererLock = NiCriticalSection;

// The interface through which everything draws. One renderer exists at a time, reachable
// through GetRenderer; the Direct3D 9 renderer is its implementation. Callers drive a frame with
// the wrappers below (BeginFrame ... DisplayFrame), which refuse calls made in the wrong frame
// state; the On... hooks are the device's part of each step.
class NiRenderer : public NiObject {
    NiDeclareTypeRecord(NiRenderer, NiObject);

public:
    // Clear flags of Clear and of the render-target-group operations.
    enum ClearFlags : std::uint32_t {
        CLEAR_BACKBUFFER = 0x1,
        CLEAR_STENCIL = 0x2,
        CLEAR_ZBUFFER = 0x4,
        CLEAR_ALL = 0x7,
    };

    // Capability flags answered by GetFlags.
    enum CapabilityFlags : std::uint32_t {
        CAPS_HARDWARESKINNING = 0x2,
        CAPS_NONPOW2_CONDITIONAL_TEXT = 0x4,
        CAPS_NONPOW2_TEXT = 0x8,
    };

    // The filter of a stretching Copy: 1 point, 2 linear, anything else none.
    enum CopyFilter : std::uint32_t {
        COPY_FILTER_NONE = 0,
        COPY_FILTER_POINT = 1,
        COPY_FILTER_LINEAR = 2,
    };

    // Frame states.
    enum FrameState : std::uint32_t {
        FRAMESTATE_OUTSIDE_FRAME = 0,
        FRAMESTATE_INSIDE_FRAME = 1,
        FRAMESTATE_WAITING_FOR_DISPLAY = 2,
    };

    // NiRenderer
    //   Free locks, idle frame state, no accumulator; becomes the global renderer (a later
    //   renderer replaces it).
    NiRenderer() { ms_pkRenderer = this; }

    // ~NiRenderer
    //   Clears the global renderer and releases the accumulator.
    ~NiRenderer() override {
        if (ms_pkRenderer == this) {
            ms_pkRenderer = nullptr;
        }
    }

    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetRenderer
    //   The one renderer, or null.
    static NiRenderer* GetRenderer() { return ms_pkRenderer; }

    // ClearRenderer
    //   Forgets the global renderer (engine shutdown); the renderer itself is not touched.
    static void ClearRenderer() { ms_pkRenderer = nullptr; }

    // The forwarders through which destructors reach the purge operations; nothing without a
    // renderer.
    static void RemoveGeometryData(NiGeometryData* pkData) {
        if (ms_pkRenderer != nullptr) {
            ms_pkRenderer->PurgeGeometryData(pkData);
        }
    }
    static void RemoveMaterial(NiMaterialProperty* pkMaterial) {
        if (ms_pkRenderer != nullptr) {
            ms_pkRenderer->PurgeMaterial(pkMaterial);
        }
    }
    static void RemoveEffect(NiDynamicEffect* pkEffect) {
        if (ms_pkRenderer != nullptr) {
            ms_pkRenderer->PurgeEffect(pkEffect);
        }
    }
    static void RemoveScreenTextureRendererData(NiScreenTexture* pkScreenTexture) {
        if (ms_pkRenderer != nullptr) {
            ms_pkRenderer->PurgeScreenTextureRendererData(pkScreenTexture);
        }
    }
    static void RemoveSkinPartitionRendererData(NiSkinPartition* pkPartition) {
        if (ms_pkRenderer != nullptr) {
            ms_pkRenderer->PurgeSkinPartitionRendererData(pkPartition);
        }
    }
    static void RemoveSkinInstance(NiSkinInstance* pkSkinInstance) {
        if (ms_pkRenderer != nullptr) {
            ms_pkRenderer->PurgeSkinInstance(pkSkinInstance);
        }
    }

    // Queries and settings.
    virtual const char* GetDriverInfo() const = 0;
    virtual std::uint32_t GetFlags() const = 0;
    virtual void SetDepthClear(float fZClear) = 0;
    virtual float GetDepthClear() const = 0;
    virtual void SetBackgroundColor(const NiColorRGBA& kColor) = 0;
    virtual void SetBackgroundColor(const NiColor& kColor) = 0;
    virtual void GetBackgroundColor(NiColorRGBA& kColor) const = 0;
    virtual void SetStencilClear(std::uint32_t uiClear) = 0;
    virtual std::uint32_t GetStencilClear() const = 0;
    virtual bool ValidateRenderTargetGroup(NiRenderTargetGroup* pkGroup) = 0;
    virtual bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer,
                                         NiDepthStencilBuffer* pkDepthBuffer) = 0;
    virtual NiRenderTargetGroup* GetDefaultRenderTargetGroup() const = 0;
    virtual const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const = 0;
    virtual NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const = 0;
    virtual Ni2DBuffer* GetDefaultBackBuffer() const = 0;
    virtual const NiPixelFormat*
    FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const = 0;
    virtual const NiPixelFormat*
    FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat,
                                  std::uint32_t uiDepthBPP, std::uint32_t uiStencilBPP) const = 0;

    // GetDefaultDepthStencilFormat
    //   The depth/stencil format closest to 32 depth and 8 stencil bits for the colour format.
    virtual const NiPixelFormat*
    GetDefaultDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat) const;

    virtual std::uint32_t GetMaxBuffersPerRenderTargetGroup() const = 0;
    virtual bool GetIndependentBufferBitDepths() const = 0;
    virtual bool PrepareSourceTexture(NiSourceTexture* pkTexture, bool& bChanged,
                                      bool& bMipmap) = 0;
    virtual bool SetMipmapSkipLevel(std::uint32_t uiSkip) = 0;
    virtual std::uint32_t GetMipmapSkipLevel() const = 0;

    // Renderer data.

    // PrecacheGeometry
    //   Queues a geometry's data for packing before the next frame; false here.
    virtual bool PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiBonesPerPartition,
                                  std::uint32_t uiBonesPerVertex);

    virtual void PurgeGeometryData(NiGeometryData* pkData) = 0;
    virtual void PurgeMaterial(NiMaterialProperty* pkMaterial) = 0;
    virtual void PurgeEffect(NiDynamicEffect* pkEffect) = 0;
    virtual void PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) = 0;
    virtual void PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition) = 0;
    virtual void PurgeSkinInstance(NiSkinInstance* pkSkinInstance) = 0;
    virtual bool PurgeTexture(NiTexture* pkTexture) = 0;
    virtual bool PurgeAllTextures(bool bPurgeLocked) = 0;
    virtual NiPixelData* TakeScreenShot(const NiPixelRect* pkScreenRect) = 0;
    virtual bool FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                          std::uint32_t uiDestX, std::uint32_t uiDestY) = 0;
    virtual bool Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                      const NiPixelRect* pkDestRect, CopyFilter eFilter) = 0;
    virtual bool GetLeftRightSwap() const = 0;
    virtual bool SetLeftRightSwap(bool bSwap) = 0;
    virtual float GetMaxFogValue() const = 0;
    virtual void SetMaxFogValue(float fFogVal) = 0;

    // SetReservedSetting
    //   A setting of one argument whose use the renderer keeps to itself; true here.
    virtual bool SetReservedSetting(std::uint32_t uiValue);

    virtual bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) = 0;
    virtual bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) = 0;
    virtual bool CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) = 0;
    virtual bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) = 0;
    virtual bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) = 0;
    virtual void OnPaletteChanged(NiPalette* pkPalette) = 0;
    virtual bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer,
                                                const NiPixelFormat* pkFormat) = 0;
    virtual void* LockDynamicTexture(const NiTexture::RendererData* pkData,
                                     std::int32_t& iPitch) = 0;
    virtual bool UnLockDynamicTexture(const NiTexture::RendererData* pkData) = 0;

    // Frame and drawing hooks.

    // OnLockRenderer / OnUnlockRenderer
    //   Called when the render lock is first entered and before it is left for the last time;
    //   nothing here.
    virtual void OnLockRenderer();
    virtual void OnUnlockRenderer();

    virtual bool OnBeginFrame() = 0;
    virtual bool OnEndFrame() = 0;
    virtual bool OnDisplayFrame() = 0;
    virtual bool Clear(const NiViewportRect* pkRect, std::uint32_t uiFlags) = 0;
    virtual void SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir,
                               const NiPoint3& kWorldUp, const NiPoint3& kWorldRight,
                               const NiFrustum& kFrustum, const NiViewportRect& kPort) = 0;
    virtual void SetScreenSpaceCameraData(const NiViewportRect* pkPort) = 0;
    virtual bool OnBeginUsingRenderTargetGroup(NiRenderTargetGroup* pkGroup,
                                               std::uint32_t uiClearFlags) = 0;
    virtual bool OnEndUsingRenderTargetGroup() = 0;

    // BeginBatch
    //   Starts a batch drawn with these states; here it only makes them the current states.
    virtual void BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffects);

    virtual void EndBatch() = 0;

    // BatchRenderShape / BatchRenderStrips
    //   Here: the geometry's own states become current, then it is drawn at once when a
    //   render-target group is in use.
    virtual void BatchRenderShape(NiTriShape* pkTriShape);
    virtual void BatchRenderStrips(NiTriStrips* pkTriStrips);

    virtual void RenderShape(NiTriShape* pkTriShape) = 0;
    virtual void RenderStrips(NiTriStrips* pkTriStrips) = 0;
    virtual void RenderParticles(NiParticles* pkParticles) = 0;
    virtual void RenderLines(NiLines* pkLines) = 0;
    virtual void RenderScreenTexture(NiScreenTexture* pkScreenTexture) = 0;

    // The frame protocol.

    // BeginFrame
    //   Idle -> in frame when the device agrees.
    bool BeginFrame();

    // EndFrame
    //   In frame -> ended when the device agrees.
    bool EndFrame();

    // DisplayFrame
    //   Ended -> idle when the device presents; counts the frame.
    bool DisplayFrame();

    // BeginUsingRenderTargetGroup
    //   In a frame with no group in use: takes the render lock and binds the group; the lock is
    //   given back when the device refuses.
    bool BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkGroup, std::uint32_t uiClearFlags);

    // BeginUsingDefaultRenderTargetGroup
    //   BeginUsingRenderTargetGroup with the back buffer's group.
    bool BeginUsingDefaultRenderTargetGroup(std::uint32_t uiClearFlags);

    // EndUsingRenderTargetGroup
    //   Ends the group in use and gives back the render lock; when the device refuses, the
    //   group stays in use and the lock held.
    bool EndUsingRenderTargetGroup();

    // SetCameraData
    //   In a frame with a group in use: the camera's world translation and rotation columns
    //   (direction, up, right), frustum and viewport go to the device.
    void SetCameraData(const NiCamera* pkCamera);

    // PixelToViewportPoint
    //   A pixel of the current render target in viewport units (0..1, y up); false without a
    //   group or for a target of size 0.
    bool PixelToViewportPoint(std::uint32_t uiX, std::uint32_t uiY, float& fX, float& fY) const;

    // LockRenderer / UnlockRenderer
    //   Takes the render lock and then the precache lock; gives them back in reverse order.
    void LockRenderer();
    void UnlockRenderer();

    // Whether a geometry drawn now reaches the device: in a frame (or an off-screen frame) and
    // with a render-target group in use.
    bool IsRenderingAllowed() const { return IsInFrame() && m_bTargetGroupActive; }

    // Makes a geometry's states the current ones (the first step of its immediate render).
    void SetCurrentStates(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffects) {
        m_pkPropertyState = pkPropertyState;
        m_pkEffectState = pkEffects;
    }

    NiAccumulator* GetAccumulator() const { return m_spAccumulator; }
    void SetAccumulator(NiAccumulator* pkAccumulator) { m_spAccumulator = pkAccumulator; }

    NiPropertyState* GetPropertyState() const { return m_pkPropertyState; }
    NiDynamicEffectState* GetEffectState() const { return m_pkEffectState; }
    std::uint32_t GetFrameState() const { return m_eFrameState; }
    std::uint32_t GetOffscreenFrame() const { return m_bOffscreenFrame; }
    std::uint32_t GetFrameCounter() const { return m_uiFrameCounter; }
    bool IsTargetGroupActive() const { return m_bTargetGroupActive; }

    const NiRendererLock& GetRenderLock() const { return m_kRendererLock; }
    NiRendererLock& GetPrecacheLock() { return m_kPrecacheCriticalSection; }
    NiRendererLock& GetTextureLock() { return m_kSourceDataCriticalSection; }

protected:
    NiRefPtr<NiAccumulator> m_spAccumulator;
    NiPropertyState* m_pkPropertyState = nullptr;
    NiDynamicEffectState* m_pkEffectState = nullptr;
    NiRendererLock m_kRendererLock;
    NiRendererLock m_kPrecacheCriticalSection;
    NiRendererLock m_kSourceDataCriticalSection;
    std::uint32_t m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    std::uint32_t m_bOffscreenFrame = 0;
    std::uint32_t m_uiFrameCounter = 0;
    bool m_bTargetGroupActive = false;

private:
    bool IsInFrame() const {
        return m_eFrameState == FRAMESTATE_INSIDE_FRAME || m_bOffscreenFrame != 0;
    }
    void EnterRenderLock();
    void LeaveRenderLock();

    inline static NiRenderer* ms_pkRenderer = nullptr;
};

using NiRendererPtr = NiRefPtr<NiRenderer>;
