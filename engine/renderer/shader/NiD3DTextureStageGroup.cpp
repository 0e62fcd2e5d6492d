/*
 * Holds the stage and sampler states of one texture stage and replays them to the renderer's state
 * cache. Each state has a slot in a saved and in a plain bank, and Store keeps it set in at most
 * one of them, with a count per bank. Groups come from a process-wide pool when there is one; a
 * mark on the group decides whether a release returns it there or deletes it. SetRenderer must
 * have supplied the state cache before SetStageStates can send anything.
 */
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"

void NiD3DTextureStageGroup::CreatePools() {
    // A second call keeps the existing pool, and with it the groups already handed out.
    if (!ms_pkPool) {
        ms_pkPool = new NiD3DPool<NiD3DTextureStageGroup>(POOL_BLOCK);
    }
}

void NiD3DTextureStageGroup::DestroyPools() {
    NiD3DPool<NiD3DTextureStageGroup>* pkPool = ms_pkPool;
    // The static pointer is cleared before the pool is deleted, so a group released during the
    // deletion finds no pool and is not put back into a dying one.
    ms_pkPool = nullptr;
    delete pkPool;
}

NiD3DTextureStageGroup* NiD3DTextureStageGroup::GetFreeStageGroup() {
    // Null tells the caller to make a group of its own, as the constructor of NiD3DTextureStage
    // does.
    NiD3DTextureStageGroup* pkGroup = ms_pkPool ? ms_pkPool->Take() : nullptr;
    if (pkGroup) {
        pkGroup->RemoveAllStageStates();
        pkGroup->RemoveAllSamplerStates();
        // The pool owns the memory of this group; the mark keeps ReleaseStageGroup from deleting
        // it.
        pkGroup->m_bPooled = 1;
    }
    return pkGroup;
}

// ReleaseStageGroup
//   A pooled group whose pool is gone is only cleared.
void NiD3DTextureStageGroup::ReleaseStageGroup(NiD3DTextureStageGroup* pkGroup) {
    if (!pkGroup) {
        return;
    }
    pkGroup->RemoveAllStageStates();
    pkGroup->RemoveAllSamplerStates();
    if (!pkGroup->m_bPooled) {
        delete pkGroup;
    } else if (ms_pkPool) {
        ms_pkPool->Return(pkGroup);
    }
}

void NiD3DTextureStageGroup::SetRenderer(NiDX9Renderer* pkRenderer) {
    ms_pkRenderer = pkRenderer;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
    ms_spD3DDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
}

// Writes a value to the bank bSave selects and clears the state in the other one, so that a state
// is never set in both. Example: a state set as saved gives counts 1 saved and 0 plain; storing it
// again with bSave false gives 0 and 1.
void NiD3DTextureStageGroup::Store(Slot& kSaved, std::uint32_t& uiSavedCount, Slot& kPlain,
                                   std::uint32_t& uiPlainCount, std::uint32_t uiValue, bool bSave) {
    Slot& kTarget = bSave ? kSaved : kPlain;
    std::uint32_t& uiTargetCount = bSave ? uiSavedCount : uiPlainCount;
    Slot& kOther = bSave ? kPlain : kSaved;
    std::uint32_t& uiOtherCount = bSave ? uiPlainCount : uiSavedCount;
    kTarget.m_uiValue = uiValue;
    // Overwriting a slot that is already set changes its value only; counting it again would put
    // the count out of step with the slots.
    if (!kTarget.m_bSet) {
        kTarget.m_bSet = true;
        uiTargetCount++;
    }
    if (kOther.m_bSet) {
        kOther.m_bSet = false;
        uiOtherCount--;
    }
}

void NiD3DTextureStageGroup::SetStageState(std::uint32_t uiState, std::uint32_t uiValue,
                                           bool bSave) {
    // The state number indexes the arrays directly, so a number past their end is ignored.
    if (uiState >= STAGE_STATE_COUNT) {
        return;
    }
    Store(m_akSavedStageStates[uiState], m_uiSavedStageStateCount, m_akStageStates[uiState],
          m_uiStageStateCount, uiValue, bSave);
}

bool NiD3DTextureStageGroup::GetStageState(std::uint32_t uiState, std::uint32_t& uiValue,
                                           bool& bSave) const {
    if (uiState >= STAGE_STATE_COUNT) {
        return false;
    }
    // Store leaves at most one bank set, so the order of the two checks does not affect the
    // result. When neither is set, the output arguments keep the caller's values.
    if (m_akStageStates[uiState].m_bSet) {
        uiValue = m_akStageStates[uiState].m_uiValue;
        bSave = false;
        return true;
    }
    if (m_akSavedStageStates[uiState].m_bSet) {
        uiValue = m_akSavedStageStates[uiState].m_uiValue;
        bSave = true;
        return true;
    }
    return false;
}

void NiD3DTextureStageGroup::SetSamplerState(std::uint32_t uiSlot, std::uint32_t uiValue,
                                             bool bSave, bool bMapFlag) {
    if (uiSlot >= SAMPLER_STATE_COUNT) {
        return;
    }
    Store(m_akSavedSamplerStates[uiSlot], m_uiSavedSamplerStateCount, m_akSamplerStates[uiSlot],
          m_uiSamplerStateCount, uiValue, bSave);
    // The map flag belongs to the slot, not to a bank, and the count moves only when the flag
    // flips: setting it twice counts once, and a later call without it takes that one off.
    if (bMapFlag && !m_abMapFlags[uiSlot]) {
        m_uiMapFlagCount++;
    } else if (!bMapFlag && m_abMapFlags[uiSlot]) {
        m_uiMapFlagCount--;
    }
    m_abMapFlags[uiSlot] = bMapFlag;
}

bool NiD3DTextureStageGroup::GetSamplerState(std::uint32_t uiSlot, std::uint32_t& uiValue,
                                             bool& bSave, bool& bMapFlag) const {
    if (uiSlot >= SAMPLER_STATE_COUNT) {
        return false;
    }
    if (m_akSamplerStates[uiSlot].m_bSet) {
        uiValue = m_akSamplerStates[uiSlot].m_uiValue;
        bSave = false;
    } else if (m_akSavedSamplerStates[uiSlot].m_bSet) {
        uiValue = m_akSavedSamplerStates[uiSlot].m_uiValue;
        bSave = true;
    } else {
        return false;
    }
    // The flag is written only for a slot that is set; on a false return the caller's bMapFlag is
    // untouched.
    bMapFlag = m_abMapFlags[uiSlot];
    return true;
}

void NiD3DTextureStageGroup::RemoveAllStageStates() {
    for (std::uint32_t ui = 0; ui < STAGE_STATE_COUNT; ui++) {
        m_akSavedStageStates[ui] = Slot();
        m_akStageStates[ui] = Slot();
    }
    // The counts must fall to 0 together with the slots, since Store only steps them up and down
    // from where they stand.
    m_uiSavedStageStateCount = 0;
    m_uiStageStateCount = 0;
}

void NiD3DTextureStageGroup::RemoveAllSamplerStates() {
    for (std::uint32_t ui = 0; ui < SAMPLER_STATE_COUNT; ui++) {
        m_akSavedSamplerStates[ui] = Slot();
        m_akSamplerStates[ui] = Slot();
        // Map flags go as well, or a group reused from the pool would carry those of its former
        // stage.
        m_abMapFlags[ui] = false;
    }
    m_uiSavedSamplerStateCount = 0;
    m_uiSamplerStateCount = 0;
    m_uiMapFlagCount = 0;
}

// SetStageStates
//   Stage states only for a stage below the device's blend stages; sampler states for any
//   stage (a device may sample more textures than it blends). Nothing reaches the device
//   without a renderer.
std::uint32_t NiD3DTextureStageGroup::SetStageStates(std::uint32_t uiStage) {
    // The return value is 0 on every path, so it does not tell whether anything was sent.
    if (!ms_pkRenderState) {
        return 0;
    }
    if (uiStage < NiD3DTextureStage::GetMaxTextureBlendStages()) {
        for (std::uint32_t ui = 0; ui < STAGE_STATE_COUNT; ui++) {
            std::uint32_t uiValue = 0;
            bool bSave = false;
            // States of both banks are sent alike; bSave is read but not passed on. A state the
            // group does not hold is skipped, and the device keeps what it had.
            if (GetStageState(ui, uiValue, bSave)) {
                ms_pkRenderState->SetTextureStageState(uiStage, ui, uiValue, false);
            }
        }
    }
    // Slot 13 stands for no Direct3D state and is never sent.
    for (std::uint32_t ui = 0; ui < NiD3DRenderStateCache::SAMPLER_STATE_COUNT; ui++) {
        std::uint32_t uiValue = 0;
        bool bSave = false;
        bool bMapFlag = false;
        if (GetSamplerState(ui, uiValue, bSave, bMapFlag)) {
            // The state cache takes the slot number, one below Direct3D's sampler state, whereas
            // the stage states above go by their Direct3D numbers.
            ms_pkRenderState->SetSamplerState(uiStage, ui, uiValue, false);
        }
    }
    return 0;
}
