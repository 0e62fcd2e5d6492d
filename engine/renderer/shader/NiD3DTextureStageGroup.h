#pragma once

// The texture-stage and sampler states of one texture stage, by direct index. Each state sits
// in one of two banks: S for states set with saving, P for states set without. Groups come
// from a process-wide pool.

#include <cstdint>

#include "engine/renderer/shader/NiD3DPool.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Device9.h"

class NiDX9RenderStateCache;
class NiDX9Renderer;

class NiD3DTextureStageGroup {
public:
    // Texture-stage states 0 to 32 (the D3DTEXTURESTAGESTATETYPE values).
    static constexpr std::uint32_t STAGE_STATE_COUNT = 33;
    // Sampler slots 0 to 13: slot = D3DSAMPLERSTATETYPE - 1; slot 13 is never sent.
    static constexpr std::uint32_t SAMPLER_STATE_COUNT = 14;
    static constexpr std::uint32_t POOL_BLOCK = 8;

    NiD3DTextureStageGroup() = default;
    NiD3DTextureStageGroup(const NiD3DTextureStageGroup&) = delete;
    NiD3DTextureStageGroup& operator=(const NiD3DTextureStageGroup&) = delete;

    // CreatePools / DestroyPools
    //   The group pool (the renderer library's start-up and shut-down).
    static void CreatePools();
    static void DestroyPools();

    // GetFreeStageGroup
    //   A cleared group from the pool, marked as pooled; null without a pool or memory.
    static NiD3DTextureStageGroup* GetFreeStageGroup();

    // ReleaseStageGroup
    //   Clears the group; a pooled group goes back to its pool, any other is deleted. Nothing
    //   for null.
    static void ReleaseStageGroup(NiD3DTextureStageGroup* pkGroup);

    // SetRenderer
    //   Keeps the renderer, its device (with a reference) and its state cache for every group;
    //   null releases the device and clears the copies.
    static void SetRenderer(NiDX9Renderer* pkRenderer);

    // SetStageState
    //   The value into bank S (bSave) or P, cleared from the other bank; states of 33 and above
    //   are ignored.
    void SetStageState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave);

    // GetStageState
    //   Bank P first (bSave false), then bank S (bSave true); false when neither holds the
    //   state or it is 33 or above.
    bool GetStageState(std::uint32_t uiState, std::uint32_t& uiValue, bool& bSave) const;

    // SetSamplerState
    //   As SetStageState for a sampler slot, storing the map flag too; slots of 14 and above
    //   are ignored.
    void SetSamplerState(std::uint32_t uiSlot, std::uint32_t uiValue, bool bSave, bool bMapFlag);

    // GetSamplerState
    //   As GetStageState, with the slot's map flag; false for an unset slot or one of 14 and
    //   above.
    bool GetSamplerState(std::uint32_t uiSlot, std::uint32_t& uiValue, bool& bSave,
                         bool& bMapFlag) const;

    // RemoveAllStageStates / RemoveAllSamplerStates
    //   Both banks and their counts cleared (for samplers the map flags too).
    void RemoveAllStageStates();
    void RemoveAllSamplerStates();

    // SetStageStates
    //   Every set stage state (for a stage below the device's blend-stage count), then every
    //   set sampler slot below 13, through the state cache without saving (a P value winning
    //   over an S value). Returns 0.
    std::uint32_t SetStageStates(std::uint32_t uiStage);

    // The set counts of the banks and of the map flags.
    std::uint32_t GetSavedStageStateCount() const { return m_uiSavedStageStateCount; }
    std::uint32_t GetStageStateCount() const { return m_uiStageStateCount; }
    std::uint32_t GetSavedSamplerStateCount() const { return m_uiSavedSamplerStateCount; }
    std::uint32_t GetSamplerStateCount() const { return m_uiSamplerStateCount; }
    std::uint32_t GetMapFlagCount() const { return m_uiMapFlagCount; }

    bool IsPooled() const { return m_bPooled != 0; }
    static NiD3DPool<NiD3DTextureStageGroup>* GetPool() { return ms_pkPool; }

private:
    struct Slot {
        std::uint32_t m_uiValue = 0;
        bool m_bSet = false;
    };

    // Store
    //   The value into one bank's slot, cleared from the other bank's, with the counts.
    static void Store(Slot& kSaved, std::uint32_t& uiSavedCount, Slot& kPlain,
                      std::uint32_t& uiPlainCount, std::uint32_t uiValue, bool bSave);

    std::uint32_t m_bPooled = 0;
    Slot m_akSavedStageStates[STAGE_STATE_COUNT];
    std::uint32_t m_uiSavedStageStateCount = 0;
    Slot m_akStageStates[STAGE_STATE_COUNT];
    std::uint32_t m_uiStageStateCount = 0;
    Slot m_akSavedSamplerStates[SAMPLER_STATE_COUNT];
    std::uint32_t m_uiSavedSamplerStateCount = 0;
    Slot m_akSamplerStates[SAMPLER_STATE_COUNT];
    std::uint32_t m_uiSamplerStateCount = 0;
    bool m_abMapFlags[SAMPLER_STATE_COUNT] = {};
    std::uint32_t m_uiMapFlagCount = 0;

    inline static NiD3DPool<NiD3DTextureStageGroup>* ms_pkPool = nullptr;
    inline static NiDX9Renderer* ms_pkRenderer = nullptr;
    inline static d3d9::ComRef<IDirect3DDevice9> ms_spD3DDevice;
    inline static NiDX9RenderStateCache* ms_pkRenderState = nullptr;
};
