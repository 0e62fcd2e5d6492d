/*
 * Keeps a set of render states in two doubly linked lists and plays them onto the renderer's state
 * cache: SetRenderStates applies both lists, and RestoreRenderStates undoes the saved one. A state
 * number sits in at most one entry across both lists, because SetRenderState looks it up before
 * adding. Entries and groups are drawn from static pools, so CreatePools has to run before
 * GetFreeGroup or SetRenderState can hand out or add anything, and SetRenderer before a state can
 * reach the device. The counts are kept by hand beside each list change.
 */
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {

// Unlink
//   Takes pkEntry out of the list starting at pkHead.
void Unlink(NiD3DRenderStateGroup::RenderState*& pkHead,
            NiD3DRenderStateGroup::RenderState* pkEntry) {
    // An entry without a predecessor is taken for the head, so pkHead must be the list the entry
    // is really in; given the other list's head, that list would be overwritten. The caller
    // adjusts the counts.
    if (pkEntry->m_pkPrev) {
        pkEntry->m_pkPrev->m_pkNext = pkEntry->m_pkNext;
    } else {
        pkHead = pkEntry->m_pkNext;
    }
    if (pkEntry->m_pkNext) {
        pkEntry->m_pkNext->m_pkPrev = pkEntry->m_pkPrev;
    }
    pkEntry->m_pkNext = nullptr;
    pkEntry->m_pkPrev = nullptr;
}

// PushFront
//   Puts pkEntry at the head of the list starting at pkHead.
void PushFront(NiD3DRenderStateGroup::RenderState*& pkHead,
               NiD3DRenderStateGroup::RenderState* pkEntry) {
    // The old links are overwritten, so an entry still in a list has to go through Unlink first.
    pkEntry->m_pkPrev = nullptr;
    pkEntry->m_pkNext = pkHead;
    if (pkHead) {
        pkHead->m_pkPrev = pkEntry;
    }
    pkHead = pkEntry;
}

} // namespace

NiD3DRenderStateGroup::~NiD3DRenderStateGroup() {
    RemoveAllStates();
}

void NiD3DRenderStateGroup::CreatePools() {
    if (!ms_pkGroupPool) {
        ms_pkGroupPool = new NiD3DPool<NiD3DRenderStateGroup>(GROUP_POOL_BLOCK);
    }
    if (!ms_pkEntryPool) {
        ms_pkEntryPool = new NiD3DPool<RenderState>(ENTRY_POOL_BLOCK);
    }
}

void NiD3DRenderStateGroup::DestroyPools() {
    // The groups go first; their entries live in the entry pool's blocks, which go with it.
    NiD3DPool<NiD3DRenderStateGroup>* pkGroupPool = ms_pkGroupPool;
    NiD3DPool<RenderState>* pkEntryPool = ms_pkEntryPool;
    // Both pointers are cleared before the deletes: each group's destructor runs RemoveAllStates,
    // which then finds no entry pool and only resets links. Those writes still touch the entries,
    // so the entry blocks must outlive the groups.
    ms_pkGroupPool = nullptr;
    ms_pkEntryPool = nullptr;
    delete pkGroupPool;
    delete pkEntryPool;
}

NiD3DRenderStateGroup* NiD3DRenderStateGroup::GetFreeGroup() {
    NiD3DRenderStateGroup* pkGroup = ms_pkGroupPool ? ms_pkGroupPool->Take() : nullptr;
    if (pkGroup) {
        pkGroup->m_bPooled = 1;
    }
    return pkGroup;
}

void NiD3DRenderStateGroup::ReleaseGroup(NiD3DRenderStateGroup* pkGroup) {
    if (!pkGroup) {
        return;
    }
    // Emptying comes before the return, so the next GetFreeGroup hands out a group with no states.
    pkGroup->RemoveAllStates();
    if (!pkGroup->m_bPooled) {
        delete pkGroup;
    } else if (ms_pkGroupPool) {
        ms_pkGroupPool->Return(pkGroup);
    }
}

void NiD3DRenderStateGroup::SetRenderer(NiDX9Renderer* pkRenderer) {
    ms_pkRenderer = pkRenderer;
    // The cache pointer is read once here; SetRenderStates and RestoreRenderStates use it without
    // asking the renderer again.
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

// RemoveAllStates
//   Without an entry pool (the pools are going) the entries are only forgotten.
void NiD3DRenderStateGroup::RemoveAllStates() {
    RenderState* apkLists[2] = {m_pkRenderStates, m_pkSavedRenderStates};
    for (RenderState* pkEntry : apkLists) {
        while (pkEntry) {
            RenderState* pkNext = pkEntry->m_pkNext;
            pkEntry->m_pkNext = nullptr;
            pkEntry->m_pkPrev = nullptr;
            if (ms_pkEntryPool) {
                ms_pkEntryPool->Return(pkEntry);
            }
            pkEntry = pkNext;
        }
    }
    m_pkRenderStates = nullptr;
    m_pkSavedRenderStates = nullptr;
    m_uiStateCount = 0;
    m_uiSavedStateCount = 0;
}

// FindState
//   The plain list is searched before the saved list.
NiD3DRenderStateGroup::RenderState* NiD3DRenderStateGroup::FindState(std::uint32_t uiState,
                                                                     bool& bSaved) const {
    for (RenderState* pkEntry = m_pkRenderStates; pkEntry; pkEntry = pkEntry->m_pkNext) {
        if (pkEntry->m_uiState == uiState) {
            bSaved = false;
            return pkEntry;
        }
    }
    for (RenderState* pkEntry = m_pkSavedRenderStates; pkEntry; pkEntry = pkEntry->m_pkNext) {
        if (pkEntry->m_uiState == uiState) {
            bSaved = true;
            return pkEntry;
        }
    }
    // bSaved keeps the caller's value when nothing is found.
    return nullptr;
}

// SetRenderState
//   Nothing is added when the entry pool cannot give an entry.
void NiD3DRenderStateGroup::SetRenderState(std::uint32_t uiState, std::uint32_t uiValue,
                                           bool bSave) {
    bool bSaved = false;
    RenderState* pkEntry = FindState(uiState, bSaved);
    if (pkEntry) {
        pkEntry->m_uiValue = uiValue;
        // Moving between lists keeps the rule of one entry per state. If state 7 is saved with
        // value 1, SetRenderState(7, 0, false) sets the value to 0, takes the entry out of the
        // saved list (count 1 to 0) and puts it at the plain head (count 0 to 1). When bSave
        // matches the current list, the entry keeps its place.
        if (bSaved && !bSave) {
            Unlink(m_pkSavedRenderStates, pkEntry);
            m_uiSavedStateCount--;
            PushFront(m_pkRenderStates, pkEntry);
            m_uiStateCount++;
        } else if (!bSaved && bSave) {
            Unlink(m_pkRenderStates, pkEntry);
            m_uiStateCount--;
            PushFront(m_pkSavedRenderStates, pkEntry);
            m_uiSavedStateCount++;
        }
        return;
    }

    pkEntry = ms_pkEntryPool ? ms_pkEntryPool->Take() : nullptr;
    if (!pkEntry) {
        return;
    }
    pkEntry->m_uiState = uiState;
    pkEntry->m_uiValue = uiValue;
    if (bSave) {
        PushFront(m_pkSavedRenderStates, pkEntry);
        m_uiSavedStateCount++;
    } else {
        PushFront(m_pkRenderStates, pkEntry);
        m_uiStateCount++;
    }
}

bool NiD3DRenderStateGroup::GetRenderState(std::uint32_t uiState, std::uint32_t& uiValue,
                                           bool& bSaved) const {
    const RenderState* pkEntry = FindState(uiState, bSaved);
    if (!pkEntry) {
        return false;
    }
    uiValue = pkEntry->m_uiValue;
    return true;
}

// SetRenderStates
//   Nothing reaches the device without a renderer.
std::uint32_t NiD3DRenderStateGroup::SetRenderStates() {
    if (!ms_pkRenderState) {
        return 0;
    }
    // New entries go in at the head, so states added as 1, 2, 3 are applied as 3, 2, 1.
    for (const RenderState* pkEntry = m_pkRenderStates; pkEntry; pkEntry = pkEntry->m_pkNext) {
        ms_pkRenderState->SetRenderState(pkEntry->m_uiState, pkEntry->m_uiValue, false);
    }
    for (const RenderState* pkEntry = m_pkSavedRenderStates; pkEntry; pkEntry = pkEntry->m_pkNext) {
        ms_pkRenderState->SetRenderState(pkEntry->m_uiState, pkEntry->m_uiValue, true);
    }
    return 0;
}

// RestoreRenderStates
//   Nothing reaches the device without a renderer.
std::uint32_t NiD3DRenderStateGroup::RestoreRenderStates() {
    if (!ms_pkRenderState) {
        return 0;
    }
    // Plain entries are not restored; what they set stays until something else changes it.
    for (const RenderState* pkEntry = m_pkSavedRenderStates; pkEntry; pkEntry = pkEntry->m_pkNext) {
        ms_pkRenderState->RestoreRenderState(pkEntry->m_uiState);
    }
    return 0;
}
