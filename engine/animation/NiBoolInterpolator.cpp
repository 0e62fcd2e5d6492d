/*
 * Delivers a bool over time from shared key data or from a stored pose byte. UpdateBool writes the
 * sampled value into m_bBoolValue, so that one field serves as pose, as last result and, through
 * INVALID_BOOL, as the mark for no value. m_uiLastIdx is handed to the key evaluation and kept
 * between updates, which ties it to the present key array. SetPoseValue and CollapseToPose can
 * drop the key data and leave a constant.
 */
#include "engine/animation/NiBoolInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBoolInterpolator::NiBoolInterpolator()
    : m_bBoolValue(INVALID_BOOL), m_spBoolData(nullptr), m_uiLastIdx(0) {}

NiBoolInterpolator::NiBoolInterpolator(NiBoolData* pkBoolData)
    : m_bBoolValue(INVALID_BOOL), m_spBoolData(pkBoolData), m_uiLastIdx(0) {}

NiBoolInterpolator::NiBoolInterpolator(std::uint8_t ucPoseValue)
    : m_bBoolValue(ucPoseValue), m_spBoolData(nullptr), m_uiLastIdx(0) {}

NiBoolInterpolator::~NiBoolInterpolator() = default;

NiObject* NiBoolInterpolator::CreateObject() {
    return new NiBoolInterpolator;
}

bool NiBoolInterpolator::UpdateBool(float fTime, NiObjectNET* /*pkInterpTarget*/, bool& bValue) {
    if (!TimeHasChanged(fTime)) {
        bValue = m_bBoolValue != 0;
        return m_bBoolValue != INVALID_BOOL;
    }
    if (m_spBoolData) {
        std::uint32_t uiNumKeys = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucKeySize = 0;
        NiBoolKey* pkKeys = m_spBoolData->GetKeys(uiNumKeys, eType, ucKeySize);
        // Key data with no keys changes nothing here, and m_bBoolValue answers as it would without
        // key data.
        if (uiNumKeys > 0) {
            m_bBoolValue =
                NiKeyLibrary::EvaluateBool(fTime, pkKeys, eType, uiNumKeys, m_uiLastIdx, ucKeySize)
                    ? 1
                    : 0;
        }
    }
    // A failed update does not record its time; m_fLastTime stands for the last update that gave a
    // value.
    if (m_bBoolValue == INVALID_BOOL) {
        return false;
    }
    bValue = m_bBoolValue != 0;
    m_fLastTime = fTime;
    return true;
}

bool NiBoolInterpolator::IsBoolValueSupported() const {
    return true;
}

void NiBoolInterpolator::SetPoseValue(std::uint8_t ucPoseValue) {
    // m_fLastTime and m_uiLastIdx stay as they are: the shortcut in UpdateBool reads m_bBoolValue,
    // so the new pose shows even when the time has not changed, and the index is not used without
    // keys.
    m_spBoolData = nullptr;
    m_bBoolValue = ucPoseValue;
}

NiBoolKey* NiBoolInterpolator::GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                                       std::uint8_t& ucKeySize) const {
    if (!m_spBoolData) {
        uiNumKeys = 0;
        eType = NiKeyLibrary::NULLKEY;
        ucKeySize = 0;
        return nullptr;
    }
    return m_spBoolData->GetKeys(uiNumKeys, eType, ucKeySize);
}

std::uint16_t NiBoolInterpolator::GetKeyChannelCount() const {
    return 1;
}

std::uint32_t NiBoolInterpolator::GetKeyCount(std::uint16_t /*usChannel*/) const {
    if (!m_spBoolData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spBoolData->GetKeys(uiNumKeys, eType, ucKeySize);
    return uiNumKeys;
}

NiKeyLibrary::KeyType NiBoolInterpolator::GetKeyType(std::uint16_t /*usChannel*/) const {
    if (!m_spBoolData) {
        return NiKeyLibrary::NULLKEY;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spBoolData->GetKeys(uiNumKeys, eType, ucKeySize);
    return eType;
}

NiKeyLibrary::KeyContent NiBoolInterpolator::GetKeyContent(std::uint16_t /*usChannel*/) const {
    return NiKeyLibrary::BOOLKEY;
}

NiAnimKey* NiBoolInterpolator::GetKeyArray(std::uint16_t /*usChannel*/) const {
    if (!m_spBoolData) {
        return nullptr;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    return m_spBoolData->GetKeys(uiNumKeys, eType, ucKeySize);
}

std::uint8_t NiBoolInterpolator::GetKeyStride(std::uint16_t /*usChannel*/) const {
    if (!m_spBoolData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spBoolData->GetKeys(uiNumKeys, eType, ucKeySize);
    return ucKeySize;
}

bool NiBoolInterpolator::GetChannelPosed(std::uint16_t /*usChannel*/) const {
    // Key data rules out a posed channel even when it holds no keys; CollapseToPose turns such
    // data into an invalid pose.
    return !m_spBoolData && m_bBoolValue != INVALID_BOOL;
}

// Step keys true, true, true end as pose 1 with the key data released; true, false, true returns
// at the second key with everything kept.
void NiBoolInterpolator::CollapseToPose() {
    if (!m_spBoolData) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiBoolKey* pkKeys = m_spBoolData->GetKeys(uiNumKeys, eType, ucKeySize);
    if (uiNumKeys == 0 || !pkKeys) {
        m_spBoolData = nullptr;
        m_bBoolValue = INVALID_BOOL;
        return;
    }
    const bool bFirst = pkKeys->m_bBool;
    if (uiNumKeys > 1) {
        // A single key is constant whatever its type, but several keys are compared only for
        // linear and step types; for other types equal key values are not taken as proof of a
        // constant result.
        if (eType != NiKeyLibrary::LINKEY && eType != NiKeyLibrary::STEPKEY) {
            return;
        }
        for (std::uint32_t ui = 1; ui < uiNumKeys; ui++) {
            // Keys are reached by ucKeySize, the stride GetKeys reported, and not by indexing
            // pkKeys, whose step would be sizeof(NiBoolKey).
            const NiAnimKey* pkKey = NiKeyLibrary::GetKeyAt(pkKeys, ui, ucKeySize);
            if (static_cast<const NiBoolKey*>(pkKey)->m_bBool != bFirst) {
                return;
            }
        }
    }
    // bFirst was copied out earlier because releasing the data may free the keys pkKeys points to.
    m_spBoolData = nullptr;
    m_bBoolValue = bFirst ? 1 : 0;
}

void NiBoolInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_spBoolData) {
        m_spBoolData->AddRangeEndKeys(fBegin, fEnd);
    }
}

NiInterpolator* NiBoolInterpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkCopy = NiInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiBoolInterpolator* pkKeyCopy = NiDynamicCast<NiBoolInterpolator>(pkCopy);
    if (pkKeyCopy && m_spBoolData) {
        // The clone gets its own range copy in place of the shared data. The index must restart as
        // well: index 7 kept from a ten-key array would lie outside a copy with three keys.
        pkKeyCopy->m_spBoolData = m_spBoolData->CopyForTimeRange(fBegin, fEnd);
        pkKeyCopy->m_uiLastIdx = 0;
    }
    return pkCopy;
}

NiObject* NiBoolInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBoolInterpolator* pkClone = new NiBoolInterpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBoolInterpolator::CopyMembers(NiBoolInterpolator* pkClone, NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_bBoolValue = m_bBoolValue;
    // Only the reference is copied, so both objects play the same keys, and the index copied next
    // stays valid for that array.
    pkClone->m_spBoolData = m_spBoolData;
    pkClone->m_uiLastIdx = m_uiLastIdx;
}

void NiBoolInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::LoadBinary(kStream);
    // The pose byte comes before the link, the order SaveBinary writes.
    kStream.LoadBinary(m_bBoolValue);
    m_spBoolData = kStream.ReadLinkedObjectAs<NiBoolData>();
}

void NiBoolInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_bBoolValue);
    kStream.SaveLinkID(m_spBoolData);
}

bool NiBoolInterpolator::RegisterForSave(NiObjectStream& kStream) {
    if (!NiKeyBasedInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spBoolData) {
        m_spBoolData->RegisterForSave(kStream);
    }
    return true;
}

bool NiBoolInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiKeyBasedInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBoolInterpolator* pkOther = NiDynamicCast<NiBoolInterpolator>(pkObject);
    if (!pkOther || m_bBoolValue != pkOther->m_bBoolValue) {
        return false;
    }
    // If either side lacks key data, they are equal only when both lack it; past this point both
    // pointers are set and the data objects compare themselves.
    if (!m_spBoolData || !pkOther->m_spBoolData) {
        return !m_spBoolData && !pkOther->m_spBoolData;
    }
    return m_spBoolData->IsEqual(pkOther->m_spBoolData);
}

void NiBoolInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiKeyBasedInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBoolInterpolator"));
    kStrings.Add(NiMakeUCharString("m_bBoolValue", m_bBoolValue));
    kStrings.Add(NiMakePointerString("m_spBoolData", static_cast<NiBoolData*>(m_spBoolData)));
}
