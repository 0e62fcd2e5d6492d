/*
 * Delivers one float over time, either from keys in a NiFloatData or from a fixed pose value.
 * m_fFloatValue serves both cases: it is the pose when there is no data and the last evaluated
 * result when there is, with INVALID_FLOAT meaning that no value exists. The key data is reference
 * counted and may be shared with clones, so edits made through one interpolator show in the
 * others, while dropping the data affects only the one that drops it. m_uiLastIdx belongs to the
 * current key array and goes back to 0 when keys are installed.
 */
#include "engine/animation/NiFloatInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiFloatInterpolator::NiFloatInterpolator()
    : m_fFloatValue(INVALID_FLOAT), m_spFloatData(nullptr), m_uiLastIdx(0) {}

NiFloatInterpolator::NiFloatInterpolator(NiFloatData* pkFloatData)
    : m_fFloatValue(INVALID_FLOAT), m_spFloatData(pkFloatData), m_uiLastIdx(0) {}

NiFloatInterpolator::NiFloatInterpolator(float fPoseValue)
    : m_fFloatValue(fPoseValue), m_spFloatData(nullptr), m_uiLastIdx(0) {}

NiFloatInterpolator::~NiFloatInterpolator() = default;

NiObject* NiFloatInterpolator::CreateObject() {
    return new NiFloatInterpolator;
}

bool NiFloatInterpolator::UpdateFloat(float fTime, NiObjectNET* /*pkInterpTarget*/, float& fValue) {
    // For an unchanged time the stored value answers without touching the keys. The sentinel still
    // has to be checked, since there may never have been a value.
    if (!TimeHasChanged(fTime)) {
        fValue = m_fFloatValue;
        return m_fFloatValue != INVALID_FLOAT;
    }
    if (m_spFloatData) {
        std::uint32_t uiNumKeys = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucKeySize = 0;
        NiFloatKey* pkKeys = m_spFloatData->GetKeys(uiNumKeys, eType, ucKeySize);
        // Data without keys leaves m_fFloatValue as it was, so a value stored earlier is still
        // delivered below.
        if (uiNumKeys > 0) {
            // m_uiLastIdx is kept between calls for this evaluation, so it must fit the array that
            // is passed with it.
            m_fFloatValue = NiKeyLibrary::EvaluateFloat(fTime, pkKeys, eType, uiNumKeys,
                                                        m_uiLastIdx, ucKeySize);
        }
    }
    // Returns before m_fLastTime is set and leaves fValue untouched, so the caller keeps its own
    // default.
    if (m_fFloatValue == INVALID_FLOAT) {
        return false;
    }
    fValue = m_fFloatValue;
    m_fLastTime = fTime;
    return true;
}

bool NiFloatInterpolator::IsFloatValueSupported() const {
    return true;
}

void NiFloatInterpolator::SetPoseValue(float fPoseValue) {
    // Drops only this interpolator's reference; the keys live on for others that share them.
    // Without this step the next evaluation would overwrite the pose.
    m_spFloatData = nullptr;
    m_fFloatValue = fPoseValue;
}

void NiFloatInterpolator::SetKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                                  NiKeyLibrary::KeyType eType) {
    // A count of 0 never creates a data object. Existing data is emptied but stays linked, and its
    // old array is not freed on this path, so the caller must already hold it.
    if (uiNumKeys == 0) {
        if (m_spFloatData) {
            m_spFloatData->SetKeys(nullptr, 0, eType);
        }
        return;
    }
    if (!m_spFloatData) {
        m_spFloatData = new NiFloatData;
    }
    m_spFloatData->SetKeys(pkKeys, uiNumKeys, eType);
    // The old index could lie past the end of a shorter array: index 9 from ten keys means nothing
    // in an array of three.
    m_uiLastIdx = 0;
}

void NiFloatInterpolator::ReplaceKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                                      NiKeyLibrary::KeyType eType) {
    // Unlike SetKeys, both paths here let the data free its current array, so key pointers
    // obtained earlier through GetKeyArray are no longer valid.
    if (uiNumKeys == 0) {
        if (m_spFloatData) {
            m_spFloatData->ReplaceKeys(nullptr, 0, eType);
        }
        return;
    }
    if (!m_spFloatData) {
        m_spFloatData = new NiFloatData;
    }
    m_spFloatData->ReplaceKeys(pkKeys, uiNumKeys, eType);
    m_uiLastIdx = 0;
}

std::uint16_t NiFloatInterpolator::GetKeyChannelCount() const {
    return 1;
}

std::uint32_t NiFloatInterpolator::GetKeyCount(std::uint16_t /*usChannel*/) const {
    if (!m_spFloatData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spFloatData->GetKeys(uiNumKeys, eType, ucKeySize);
    return uiNumKeys;
}

NiKeyLibrary::KeyType NiFloatInterpolator::GetKeyType(std::uint16_t /*usChannel*/) const {
    if (!m_spFloatData) {
        return NiKeyLibrary::NULLKEY;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spFloatData->GetKeys(uiNumKeys, eType, ucKeySize);
    return eType;
}

NiKeyLibrary::KeyContent NiFloatInterpolator::GetKeyContent(std::uint16_t /*usChannel*/) const {
    return NiKeyLibrary::FLOATKEY;
}

// The array stays owned by the data. Step through it with GetKeyStride, because the size of a key
// depends on the key type.
NiAnimKey* NiFloatInterpolator::GetKeyArray(std::uint16_t /*usChannel*/) const {
    if (!m_spFloatData) {
        return nullptr;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    return m_spFloatData->GetKeys(uiNumKeys, eType, ucKeySize);
}

std::uint8_t NiFloatInterpolator::GetKeyStride(std::uint16_t /*usChannel*/) const {
    if (!m_spFloatData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spFloatData->GetKeys(uiNumKeys, eType, ucKeySize);
    return ucKeySize;
}

// Linked data rules out a pose even when it holds no keys, whatever m_fFloatValue contains.
bool NiFloatInterpolator::GetChannelPosed(std::uint16_t /*usChannel*/) const {
    return !m_spFloatData && m_fFloatValue != INVALID_FLOAT;
}

// Replaces keys by a pose only where the curve is certain to be constant; otherwise the
// interpolator is left as it was.
void NiFloatInterpolator::CollapseToPose() {
    if (!m_spFloatData) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiFloatKey* pkKeys = m_spFloatData->GetKeys(uiNumKeys, eType, ucKeySize);
    if (uiNumKeys == 0 || !pkKeys) {
        m_spFloatData = nullptr;
        // Empty data collapses to no value at all, which also discards any value stored before.
        m_fFloatValue = INVALID_FLOAT;
        return;
    }
    const float fFirst = pkKeys->m_fValue;
    // A single key is constant whatever its type. With more keys, only linear and step keys are
    // sure to stay constant between equal values; other types may curve between them.
    if (uiNumKeys > 1) {
        if (eType != NiKeyLibrary::LINKEY && eType != NiKeyLibrary::STEPKEY) {
            return;
        }
        for (std::uint32_t ui = 1; ui < uiNumKeys; ui++) {
            // Keys lie ucKeySize bytes apart, which can be more than sizeof(NiFloatKey), so plain
            // indexing could land inside a key.
            const NiAnimKey* pkKey = NiKeyLibrary::GetKeyAt(pkKeys, ui, ucKeySize);
            // The comparison is exact. Linear keys 2, 2, 2 collapse to the pose 2, while 2, 2, 3
            // return here and keep their data.
            if (static_cast<const NiFloatKey*>(pkKey)->m_fValue != fFirst) {
                return;
            }
        }
    }
    m_spFloatData = nullptr;
    m_fFloatValue = fFirst;
}

void NiFloatInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_spFloatData) {
        // Inserts into the data itself, so every interpolator sharing it gets the added keys.
        m_spFloatData->AddRangeEndKeys(fBegin, fEnd);
    }
}

NiInterpolator* NiFloatInterpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkCopy = NiInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiFloatInterpolator* pkFloatCopy = NiDynamicCast<NiFloatInterpolator>(pkCopy);
    if (pkFloatCopy && m_spFloatData) {
        // Gives the copy key data of its own, cut to the range and shifted, so this interpolator's
        // keys stay whole. The index restarts because positions in the cut array differ from those
        // in the full one.
        pkFloatCopy->m_spFloatData = m_spFloatData->CopyForTimeRange(fBegin, fEnd);
        pkFloatCopy->m_uiLastIdx = 0;
    }
    return pkCopy;
}

NiObject* NiFloatInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiFloatInterpolator* pkClone = new NiFloatInterpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFloatInterpolator::CopyMembers(NiFloatInterpolator* pkClone, NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_fFloatValue = m_fFloatValue;
    // The clone shares the key data instead of copying it, which is why the index copied below
    // fits its array too.
    pkClone->m_spFloatData = m_spFloatData;
    pkClone->m_uiLastIdx = m_uiLastIdx;
}

void NiFloatInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::LoadBinary(kStream);
    // Value first, then the link: the same order as in SaveBinary, and the two must change
    // together.
    kStream.LoadBinary(m_fFloatValue);
    m_spFloatData = kStream.ReadLinkedObjectAs<NiFloatData>();
}

void NiFloatInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_fFloatValue);
    kStream.SaveLinkID(m_spFloatData);
}

bool NiFloatInterpolator::RegisterForSave(NiObjectStream& kStream) {
    if (!NiKeyBasedInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spFloatData) {
        // The data is registered so that the link written by SaveBinary refers to an object that
        // is saved as well.
        m_spFloatData->RegisterForSave(kStream);
    }
    return true;
}

bool NiFloatInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiKeyBasedInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiFloatInterpolator* pkOther = NiDynamicCast<NiFloatInterpolator>(pkObject);
    if (!pkOther || m_fFloatValue != pkOther->m_fFloatValue) {
        return false;
    }
    // If either side lacks data, they are equal only when both do; past this point both pointers
    // can be used.
    if (!m_spFloatData || !pkOther->m_spFloatData) {
        return !m_spFloatData && !pkOther->m_spFloatData;
    }
    return m_spFloatData->IsEqual(pkOther->m_spFloatData);
}

void NiFloatInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiKeyBasedInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatInterpolator"));
    kStrings.Add(NiMakeFloatString("m_fFloatValue", m_fFloatValue));
    kStrings.Add(NiMakePointerString("m_spFloatData", static_cast<NiFloatData*>(m_spFloatData)));
}
