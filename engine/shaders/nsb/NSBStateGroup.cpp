/*
 * Holds a list of engine states with their values and flags, saves and loads it, and translates it
 * into the renderer's groups. SetState changes the entry FindState returns or appends a new one,
 * so list order is the order of first setting. The three Setup methods walk that list in the same
 * way, dropping skipped entries and those without a translation, and differ in the conversion they
 * use. The cursor behind GetFirstState and GetNextState belongs to the group, so two walks at once
 * disturb each other.
 */
#include "engine/shaders/nsb/NSBStateGroup.h"

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBinaryStream.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBTextureStage.h"

bool NSBStateGroup::NSBSGEntry::SaveBinary(NiBinaryStream& kStream) const {
    NSBWriteU32(kStream, m_uiFlags);
    NSBWriteU32(kStream, m_uiState);
    NSBWriteU32(kStream, m_uiValue);
    return NSBWriteString(kStream, m_spAttribute.get());
}

// The reads run left to right and must follow the order SaveBinary writes: flags, state, value,
// attribute. The first failure stops the rest.
bool NSBStateGroup::NSBSGEntry::LoadBinary(NiBinaryStream& kStream) {
    return NSBReadU32(kStream, m_uiFlags) && NSBReadU32(kStream, m_uiState) &&
           NSBReadU32(kStream, m_uiValue) && NSBReadString(kStream, m_spAttribute);
}

void NSBStateGroup::SetState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave,
                             bool bUseMapValue) {
    NSBSGEntry* pkEntry = FindState(uiState);
    if (pkEntry) {
        NiD3DUtility::Log("Warning: NSBStateGroup::SetState> Overwriting  State 0x%08x - "
                          "original value 0x%08x - new value 0x%08x\n",
                          uiState, pkEntry->m_uiValue, uiValue);
        NiShaderFactory::ReportError(1, true,
                                     "* WARNING: NSBStateGroup::SetState\n"
                                     "    Overwriting State 0x%08x\n"
                                     "    Original Value = 0x%08x\n"
                                     "    New Value      = 0x%08x\n",
                                     uiState, pkEntry->m_uiValue, uiValue);
        pkEntry->m_uiValue = uiValue;
        // Both flags are cleared first, so the new bSave replaces the old choice and a skipped
        // state becomes active again. An entry with SAVE and SKIP set, overwritten with bSave
        // false, ends with neither.
        pkEntry->m_uiFlags &= ~(SAVE | SKIP);
        if (bSave) {
            pkEntry->m_uiFlags |= SAVE;
        }
        return;
    }
    auto spEntry = std::make_unique<NSBSGEntry>();
    spEntry->m_uiState = uiState;
    spEntry->m_uiValue = uiValue;
    spEntry->m_uiFlags = (bSave ? SAVE : 0) | (bUseMapValue ? USE_MAP_VALUE : 0);
    m_kStates.push_back(std::move(spEntry));
}

// Returns the first match. Entries are allocated separately, so the pointer stays valid while the
// list grows, until the group is cleared or destroyed.
NSBStateGroup::NSBSGEntry* NSBStateGroup::FindState(std::uint32_t uiState) const {
    for (const std::unique_ptr<NSBSGEntry>& spEntry : m_kStates) {
        if (spEntry->m_uiState == uiState) {
            return spEntry.get();
        }
    }
    return nullptr;
}

NSBStateGroup::NSBSGEntry* NSBStateGroup::GetFirstState() {
    m_uiCursor = 0;
    return GetNextState();
}

// At the end the cursor stays put, so further calls keep returning null unless a state has been
// appended meanwhile.
NSBStateGroup::NSBSGEntry* NSBStateGroup::GetNextState() {
    if (m_uiCursor >= m_kStates.size()) {
        return nullptr;
    }
    return m_kStates[m_uiCursor++].get();
}

void NSBStateGroup::ClearStateGroup() {
    m_kStates.clear();
    // A cursor left at its old position would skip the first entries of a refilled list.
    m_uiCursor = 0;
}

bool NSBStateGroup::SaveBinary(NiBinaryStream& kStream) const {
    // The count goes first because LoadBinary needs it to know how many entries follow.
    const std::uint32_t uiCount = GetStateCount();
    if (!NSBWriteU32(kStream, uiCount)) {
        return false;
    }
    std::uint32_t uiWritten = 0;
    for (const std::unique_ptr<NSBSGEntry>& spEntry : m_kStates) {
        if (!spEntry->SaveBinary(kStream)) {
            return false;
        }
        uiWritten++;
    }
    return uiWritten == uiCount;
}

bool NSBStateGroup::LoadBinary(NiBinaryStream& kStream) {
    std::uint32_t uiCount = 0;
    if (!NSBReadCount(kStream, uiCount, MIN_ENTRY_BYTES)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto spEntry = std::make_unique<NSBSGEntry>();
        if (!spEntry->LoadBinary(kStream)) {
            return false;
        }
        // Entries are appended to those already held. If the second of three fails to load, the
        // first stays in the list and the method returns false.
        m_kStates.push_back(std::move(spEntry));
    }
    return true;
}

bool NSBStateGroup::SetupRenderStateGroup(NiD3DRenderStateGroup& kGroup) const {
    // False means only that the group is empty; a group whose entries are all skipped still
    // returns true.
    if (m_kStates.empty()) {
        return false;
    }
    for (const std::unique_ptr<NSBSGEntry>& spEntry : m_kStates) {
        if (spEntry->IsSkipped()) {
            continue;
        }
        std::uint32_t uiD3DState = 0;
        std::uint32_t uiD3DValue = 0;
        // The value conversion also takes the state, as the meaning of a value depends on it. An
        // entry that fails either conversion is left out without stopping the others.
        if (!NSBRenderStates::GetD3DRenderState(spEntry->m_uiState, uiD3DState) ||
            !NSBRenderStates::GetD3DRenderStateValue(spEntry->m_uiState, spEntry->m_uiValue,
                                                     uiD3DValue)) {
            continue;
        }
        kGroup.SetRenderState(uiD3DState, uiD3DValue, spEntry->IsSaved());
    }
    return true;
}

bool NSBStateGroup::SetupTextureStageGroup(NiD3DTextureStageGroup& kGroup) const {
    if (m_kStates.empty()) {
        return false;
    }
    for (const std::unique_ptr<NSBSGEntry>& spEntry : m_kStates) {
        if (spEntry->IsSkipped()) {
            continue;
        }
        std::uint32_t uiD3DState = 0;
        std::uint32_t uiD3DValue = 0;
        // A conversion can succeed and still yield NO_VALUE as the device state, so that result is
        // tested separately before anything is set.
        if (!NSBTextureStage::ConvertStageState(spEntry->m_uiState, uiD3DState) ||
            !NSBTextureStage::ConvertStageStateValue(spEntry->m_uiState, spEntry->m_uiValue,
                                                     uiD3DValue) ||
            uiD3DState == NSBTextureStage::NO_VALUE) {
            continue;
        }
        kGroup.SetStageState(uiD3DState, uiD3DValue, spEntry->IsSaved());
    }
    return true;
}

bool NSBStateGroup::SetupSamplerGroup(NiD3DTextureStageGroup& kGroup) const {
    if (m_kStates.empty()) {
        return false;
    }
    for (const std::unique_ptr<NSBSGEntry>& spEntry : m_kStates) {
        if (spEntry->IsSkipped()) {
            continue;
        }
        std::uint32_t uiValue = NSBTextureStage::NO_VALUE;
        // An entry that uses the map's value bypasses the conversion, so its stored value is
        // ignored and NO_VALUE is passed on with the map flag set. Other entries need a converted
        // value to go further.
        if (!spEntry->UsesMapValue() && !NSBTextureStage::ConvertSamplerValue(
                                            spEntry->m_uiState, spEntry->m_uiValue, uiValue)) {
            continue;
        }
        // Entries using the map's value reach this point without any conversion having looked at
        // their state, so the state is tested here.
        if (spEntry->m_uiState == NSBTextureStage::NO_VALUE) {
            continue;
        }
        // The engine sampler state is the renderer's sampler slot.
        kGroup.SetSamplerState(spEntry->m_uiState, uiValue, spEntry->IsSaved(),
                               spEntry->UsesMapValue());
    }
    return true;
}
