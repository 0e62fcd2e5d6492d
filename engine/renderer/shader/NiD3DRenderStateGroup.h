#pragma once

// A group of render states that a shader or pass applies before drawing: a plain list applied
// without saving and a saved list applied with saving and restored afterwards. Groups and
// their entries come from process-wide pools.

#include <cstdint>

#include "engine/renderer/shader/NiD3DPool.h"

class NiDX9RenderStateCache;
class NiDX9Renderer;

class NiD3DRenderStateGroup {
public:
    // One render state of a group; it sits in exactly one of its group's lists.
    struct RenderState {
        std::uint32_t m_uiState = 0;
        std::uint32_t m_uiValue = 0;
        RenderState* m_pkNext = nullptr;
        RenderState* m_pkPrev = nullptr;
    };

    static constexpr std::uint32_t GROUP_POOL_BLOCK = 8;
    static constexpr std::uint32_t ENTRY_POOL_BLOCK = 16;

    NiD3DRenderStateGroup() = default;
    NiD3DRenderStateGroup(const NiD3DRenderStateGroup&) = delete;
    NiD3DRenderStateGroup& operator=(const NiD3DRenderStateGroup&) = delete;

    // ~NiD3DRenderStateGroup
    //   Gives the entries back to the entry pool when it still exists.
    ~NiD3DRenderStateGroup();

    // CreatePools / DestroyPools
    //   The group and entry pools (the renderer library's start-up and shut-down); destroying
    //   frees every group and entry, taken or not.
    static void CreatePools();
    static void DestroyPools();

    // GetFreeGroup
    //   A group from the pool, marked as pooled; null without a pool or memory.
    static NiD3DRenderStateGroup* GetFreeGroup();

    // ReleaseGroup
    //   Gives the group's entries back; a pooled group goes back to its pool, any other is
    //   deleted. Nothing for null.
    static void ReleaseGroup(NiD3DRenderStateGroup* pkGroup);

    // SetRenderer
    //   Keeps the renderer and its state cache for every group; null clears both.
    static void SetRenderer(NiDX9Renderer* pkRenderer);

    // SetRenderState
    //   Replaces the state's value (moving it to the head of the list that bSave asks for when
    //   it sits in the other), or adds an entry at the head of that list.
    void SetRenderState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave);

    // GetRenderState
    //   The state's value and whether it is saved; false when the group does not hold it.
    bool GetRenderState(std::uint32_t uiState, std::uint32_t& uiValue, bool& bSaved) const;

    // SetRenderStates
    //   Every plain entry through the state cache without saving, then every saved entry with
    //   saving, each list from its head. Returns 0.
    std::uint32_t SetRenderStates();

    // RestoreRenderStates
    //   The state cache restores every saved entry's state, from the head. Returns 0.
    std::uint32_t RestoreRenderStates();

    // GetStateCount / GetSavedStateCount / GetFirstState / GetFirstSavedState
    //   The two lists and their lengths.
    std::uint32_t GetStateCount() const { return m_uiStateCount; }
    std::uint32_t GetSavedStateCount() const { return m_uiSavedStateCount; }
    const RenderState* GetFirstState() const { return m_pkRenderStates; }
    const RenderState* GetFirstSavedState() const { return m_pkSavedRenderStates; }

    // IsPooled
    //   Whether the group was taken from the pool.
    bool IsPooled() const { return m_bPooled != 0; }

    // GetGroupPool / GetEntryPool
    //   The pools, null outside the renderer library's lifetime.
    static NiD3DPool<NiD3DRenderStateGroup>* GetGroupPool() { return ms_pkGroupPool; }
    static NiD3DPool<RenderState>* GetEntryPool() { return ms_pkEntryPool; }

private:
    // RemoveAllStates
    //   Every entry of both lists back to the entry pool; lists and counts cleared.
    void RemoveAllStates();

    // FindState
    //   The entry of that state and whether it sits in the saved list; null when absent.
    RenderState* FindState(std::uint32_t uiState, bool& bSaved) const;

    std::uint32_t m_bPooled = 0;
    std::uint32_t m_uiStateCount = 0;
    RenderState* m_pkRenderStates = nullptr;
    std::uint32_t m_uiSavedStateCount = 0;
    RenderState* m_pkSavedRenderStates = nullptr;

    inline static NiD3DPool<NiD3DRenderStateGroup>* ms_pkGroupPool = nullptr;
    inline static NiD3DPool<RenderState>* ms_pkEntryPool = nullptr;
    inline static NiDX9Renderer* ms_pkRenderer = nullptr;
    inline static NiDX9RenderStateCache* ms_pkRenderState = nullptr;
};
