/*
 * Answers queries from plain fields or fixed values and appends device operations to one call list
 * instead of touching hardware. The frame, group and lock rules stay in NiRenderer, whose public
 * calls lead to the hooks overridden here, so the list shows which requests got through and in
 * what order. Two switches choose the answers, one for the frame and group hooks and one for
 * creating renderer data. A test sets the switches, drives the renderer, then reads the list by
 * operation with CallsOf or as one sequence with CallNames.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/render/NiRenderer.h"
#include "engine/core/target/NiRenderTargetGroup.h"

// A renderer for tests: every device operation succeeds (or answers what the fields below say)
// and is recorded by name, in call order, with the object it was given. Tests derive from it to
// change an answer or to record more.
class TestRenderer : public NiRenderer {
public:
    // Whether the renderer makes a render-target group of its own (one empty colour slot) its
    // default group, so that BeginUsingDefaultRenderTargetGroup and BeginTestFrame can bind it.
    enum DefaultGroup { NO_DEFAULT_GROUP, OWN_DEFAULT_GROUP };

    // The group is created while this object is still under construction, so a virtual call made
    // back to it would reach the versions in this class and not those of a derived test renderer.
    // The fields already have their initial values at that point.
    explicit TestRenderer(DefaultGroup eDefaultGroup = NO_DEFAULT_GROUP) {
        if (eDefaultGroup == OWN_DEFAULT_GROUP) {
            m_spDefaultGroup = NiRenderTargetGroup::Create(1, this);
            // The smart pointer keeps the group alive and the raw one is what the getter answers.
            // A test can point the raw one elsewhere without releasing the group.
            m_pkDefaultGroup = m_spDefaultGroup;
        }
    }

    struct Call {
        std::string m_kName;
        // Only an address, with no reference taken. The object may already be destroyed when a
        // test reads it, so compare it and do not dereference it.
        const void* m_pvObject = nullptr;
    };

    // Calls of the named operation, in order.
    std::vector<const void*> CallsOf(const std::string& kName) const {
        // Operations without an object add a null entry, so the size of the result is the number
        // of calls. A name that was not recorded gives an empty list, which means a misspelt name
        // looks just like a call that did not happen.
        std::vector<const void*> kObjects;
        for (const Call& kCall : m_kCalls) {
            if (kCall.m_kName == kName) {
                kObjects.push_back(kCall.m_pvObject);
            }
        }
        return kObjects;
    }

    // The names of all calls, in order.
    std::vector<std::string> CallNames() const {
        // Repeated calls stay in the list, so a comparison with it checks order and number
        // together.
        std::vector<std::string> kNames;
        for (const Call& kCall : m_kCalls) {
            kNames.push_back(kCall.m_kName);
        }
        return kNames;
    }

    const char* GetDriverInfo() const override { return "Test renderer"; }
    std::uint32_t GetFlags() const override { return m_uiFlags; }
    void SetDepthClear(float fZClear) override { m_fDepthClear = fZClear; }
    float GetDepthClear() const override { return m_fDepthClear; }
    void SetBackgroundColor(const NiColorRGBA& kColor) override { m_kBackground = kColor; }
    // A colour without alpha is stored as opaque, with alpha 1.
    void SetBackgroundColor(const NiColor& kColor) override {
        m_kBackground = NiColorRGBA(kColor.r, kColor.g, kColor.b, 1.0f);
    }
    void GetBackgroundColor(NiColorRGBA& kColor) const override { kColor = m_kBackground; }
    void SetStencilClear(std::uint32_t uiClear) override { m_uiStencilClear = uiClear; }
    std::uint32_t GetStencilClear() const override { return m_uiStencilClear; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup*) override { return true; }
    bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) override { return true; }
    // Null unless the constructor was asked for a group or a test has set the field.
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_pkDefaultGroup; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override {
        return m_pkCurrentGroup;
    }
    // There are no real buffers behind this renderer, so both buffer getters answer null.
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return nullptr; }
    Ni2DBuffer* GetDefaultBackBuffer() const override { return nullptr; }
    const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs&) const override {
        return nullptr;
    }
    // Answers null, meaning no match; FrameRenderer overrides it to see the question.
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat*, std::uint32_t,
                                                       std::uint32_t) const override {
        return nullptr;
    }
    std::uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return 4; }
    bool GetIndependentBufferBitDepths() const override { return false; }
    // The two output flags are not written, so they keep whatever the caller put in them.
    bool PrepareSourceTexture(NiSourceTexture* pkTexture, bool&, bool&) override {
        Record("PrepareSourceTexture", pkTexture);
        return true;
    }
    // Stored for the getter but not recorded, like the other plain settings.
    bool SetMipmapSkipLevel(std::uint32_t uiSkip) override {
        m_uiMipmapSkip = uiSkip;
        return true;
    }
    std::uint32_t GetMipmapSkipLevel() const override { return m_uiMipmapSkip; }

    // Purges can come from the destructor of the object itself, so this and the purges below note
    // the address and do not look inside.
    void PurgeGeometryData(NiGeometryData* pkData) override { Record("PurgeGeometryData", pkData); }
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override {
        Record("PurgeMaterial", pkMaterial);
    }
    void PurgeEffect(NiDynamicEffect* pkEffect) override { Record("PurgeEffect", pkEffect); }
    void PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) override {
        Record("PurgeScreenTextureRendererData", pkScreenTexture);
    }
    void PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition) override {
        Record("PurgeSkinPartitionRendererData", pkPartition);
    }
    void PurgeSkinInstance(NiSkinInstance* pkSkinInstance) override {
        Record("PurgeSkinInstance", pkSkinInstance);
    }
    bool PurgeTexture(NiTexture* pkTexture) override {
        Record("PurgeTexture", pkTexture);
        return true;
    }
    // Has no single object to name, so the entry carries null.
    bool PurgeAllTextures(bool) override {
        Record("PurgeAllTextures", nullptr);
        return true;
    }
    NiPixelData* TakeScreenShot(const NiPixelRect*) override { return nullptr; }
    // Only the source is recorded. The destination and rectangle are dropped, and no pixels move.
    bool FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer*, const NiPixelRect*, std::uint32_t,
                  std::uint32_t) override {
        Record("FastCopy", pkSrc);
        return true;
    }
    bool Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer*, const NiPixelRect*, const NiPixelRect*,
              CopyFilter) override {
        Record("Copy", pkSrc);
        return true;
    }
    bool GetLeftRightSwap() const override { return m_bLeftRightSwap; }
    bool SetLeftRightSwap(bool bSwap) override {
        m_bLeftRightSwap = bSwap;
        return true;
    }
    float GetMaxFogValue() const override { return m_fMaxFog; }
    void SetMaxFogValue(float fFogVal) override { m_fMaxFog = fFogVal; }
    // A true answer only claims success: no renderer data is attached to the texture. Setting
    // m_bCreateTextureData to false plays a device that fails, and the attempt is still recorded.
    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override {
        Record("CreateSourceTextureRendererData", pkTexture);
        return m_bCreateTextureData;
    }
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) override {
        Record("CreateRenderedTextureRendererData", pkTexture);
        return m_bCreateTextureData;
    }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) override {
        Record("CreateSourceCubeMapRendererData", pkCubeMap);
        return m_bCreateTextureData;
    }
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) override {
        Record("CreateRenderedCubeMapRendererData", pkCubeMap);
        return m_bCreateTextureData;
    }
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override {
        Record("CreateDynamicTextureRendererData", pkTexture);
        return m_bCreateTextureData;
    }
    void OnPaletteChanged(NiPalette* pkPalette) override { Record("OnPaletteChanged", pkPalette); }
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer,
                                        const NiPixelFormat*) override {
        Record("CreateDepthStencilRendererData", pkBuffer);
        return m_bCreateTextureData;
    }
    // The call is recorded, but there is no memory to hand out: the result is null and the pitch
    // 0, so a caller must not write through it.
    void* LockDynamicTexture(const NiTexture::RendererData* pkData, std::int32_t& iPitch) override {
        Record("LockDynamicTexture", pkData);
        iPitch = 0;
        return nullptr;
    }
    bool UnLockDynamicTexture(const NiTexture::RendererData* pkData) override {
        Record("UnLockDynamicTexture", pkData);
        return true;
    }

    // The lock hooks return nothing, so m_bDeviceAgrees has no effect on them.
    void OnLockRenderer() override { Record("OnLockRenderer", nullptr); }
    void OnUnlockRenderer() override { Record("OnUnlockRenderer", nullptr); }
    // Recorded before answering, here and in the other frame and group hooks, so an attempt the
    // device refuses still shows up in the list.
    bool OnBeginFrame() override {
        Record("OnBeginFrame", nullptr);
        return m_bDeviceAgrees;
    }
    bool OnEndFrame() override {
        Record("OnEndFrame", nullptr);
        return m_bDeviceAgrees;
    }
    bool OnDisplayFrame() override {
        Record("OnDisplayFrame", nullptr);
        return m_bDeviceAgrees;
    }
    // Succeeds even while m_bDeviceAgrees is false, since that switch covers only the frame and
    // group hooks.
    bool Clear(const NiViewportRect*, std::uint32_t) override {
        Record("Clear", nullptr);
        return true;
    }
    // Notes that camera data arrived, but not its values. The using-declaration below keeps the
    // base overload that takes a camera visible; this override would otherwise hide it from
    // callers of this class.
    void SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                       const NiFrustum&, const NiViewportRect&) override {
        Record("SetCameraData", nullptr);
    }
    using NiRenderer::SetCameraData;
    void SetScreenSpaceCameraData(const NiViewportRect*) override {
        Record("SetScreenSpaceCameraData", nullptr);
    }
    bool OnBeginUsingRenderTargetGroup(NiRenderTargetGroup* pkGroup, std::uint32_t) override {
        Record("OnBeginUsingRenderTargetGroup", pkGroup);
        // The group becomes current only on success, so a refused one is not reported by
        // GetCurrentRenderTargetGroup.
        if (m_bDeviceAgrees) {
            m_pkCurrentGroup = pkGroup;
        }
        return m_bDeviceAgrees;
    }
    bool OnEndUsingRenderTargetGroup() override {
        Record("OnEndUsingRenderTargetGroup", nullptr);
        return m_bDeviceAgrees;
    }
    void EndBatch() override { Record("EndBatch", nullptr); }
    // This and the other Render calls only record. Whether a batched draw gets this far is decided
    // in NiRenderer, which needs an open frame and an active group.
    void RenderShape(NiTriShape* pkTriShape) override { Record("RenderShape", pkTriShape); }
    void RenderStrips(NiTriStrips* pkTriStrips) override { Record("RenderStrips", pkTriStrips); }
    void RenderParticles(NiParticles* pkParticles) override {
        Record("RenderParticles", pkParticles);
    }
    void RenderLines(NiLines* pkLines) override { Record("RenderLines", pkLines); }
    void RenderScreenTexture(NiScreenTexture* pkScreenTexture) override {
        Record("RenderScreenTexture", pkScreenTexture);
    }

    // Starts a frame with the default group in use, as the application does.
    bool BeginTestFrame() { return BeginFrame() && BeginUsingDefaultRenderTargetGroup(CLEAR_ALL); }

    // Enters or leaves an off-screen frame, which draws like an open frame.
    void SetOffscreenFrame(bool bOffscreen) { m_bOffscreenFrame = bOffscreen ? 1 : 0; }

    // Grows for the renderer's whole life. A test that checks one phase clears it first, or else
    // has to count the earlier calls too.
    std::vector<Call> m_kCalls;
    // What the device hooks (OnBeginFrame ... OnEndUsingRenderTargetGroup) answer.
    bool m_bDeviceAgrees = true;
    // What the renderer-data creation operations answer.
    bool m_bCreateTextureData = true;
    // Reports hardware skinning unless a test changes the flags.
    std::uint32_t m_uiFlags = CAPS_HARDWARESKINNING;
    // The group of its own (OWN_DEFAULT_GROUP), and the group answered as the default one.
    NiRenderTargetGroupPtr m_spDefaultGroup;
    NiRenderTargetGroup* m_pkDefaultGroup = nullptr;
    // Does not own the group, so whoever began it must keep it alive while it is in use.
    const NiRenderTargetGroup* m_pkCurrentGroup = nullptr;

protected:
    // The single way into the call list, open to derived classes so that they can add entries of
    // their own. The name is copied into a string, so it need not outlive the call.
    void Record(const char* pcName, const void* pvObject) {
        m_kCalls.push_back({pcName, pvObject});
    }

private:
    // These values are what the getters answer until a test calls the matching setter.
    float m_fDepthClear = 1.0f;
    NiColorRGBA m_kBackground;
    std::uint32_t m_uiStencilClear = 0;
    std::uint32_t m_uiMipmapSkip = 0;
    bool m_bLeftRightSwap = false;
    float m_fMaxFog = 1.0f;
};
