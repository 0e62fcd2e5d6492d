/*
 * Answers a point for a time, either from position keys in a shared NiPosData or from a stored
 * constant. m_kPoint3Value plays both parts: it holds the constant, and each key evaluation
 * overwrites it with the result, so a repeated time can be answered without searching the keys.
 * The channel methods ask the key data afresh on every call and keep no copy of its count, type or
 * stride. SetPoseValue and CollapseToPose turn a keyed interpolator into a constant one by
 * dropping the reference; SetKeys goes the other way. INVALID_POINT3 stands for having no value.
 */
#include "engine/animation/NiPoint3Interpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiPoint3Interpolator::NiPoint3Interpolator()
    : m_kPoint3Value(INVALID_POINT3), m_spPoint3Data(nullptr), m_uiLastIdx(0) {}

NiPoint3Interpolator::NiPoint3Interpolator(NiPosData* pkPosData)
    : m_kPoint3Value(INVALID_POINT3), m_spPoint3Data(pkPosData), m_uiLastIdx(0) {}

NiPoint3Interpolator::NiPoint3Interpolator(const NiPoint3& kPoseValue)
    : m_kPoint3Value(kPoseValue), m_spPoint3Data(nullptr), m_uiLastIdx(0) {}

NiPoint3Interpolator::~NiPoint3Interpolator() = default;

NiObject* NiPoint3Interpolator::CreateObject() {
    return new NiPoint3Interpolator;
}

bool NiPoint3Interpolator::UpdatePoint3(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                        NiPoint3& kValue) {
    // The remembered value is answered for an unchanged time, without looking at the key data
    // again.
    if (!TimeHasChanged(fTime)) {
        kValue = m_kPoint3Value;
        return !(m_kPoint3Value == INVALID_POINT3);
    }
    if (m_spPoint3Data) {
        std::uint32_t uiNumKeys = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucKeySize = 0;
        NiPosKey* pkKeys = m_spPoint3Data->GetKeys(uiNumKeys, eType, ucKeySize);
        // Key data that holds no keys leaves m_kPoint3Value as it is, so a valid pose still
        // answers in that case.
        if (uiNumKeys > 0) {
            // The result replaces the stored pose, so a pose set earlier is gone after the first
            // evaluation with keys. m_uiLastIdx gives the search its starting point from the last
            // call.
            m_kPoint3Value = NiKeyLibrary::EvaluatePosition(fTime, pkKeys, eType, uiNumKeys,
                                                            m_uiLastIdx, ucKeySize);
        }
    }
    if (m_kPoint3Value == INVALID_POINT3) {
        return false;
    }
    kValue = m_kPoint3Value;
    // The time is recorded only on success; a failed update leaves the remembered time as it was.
    m_fLastTime = fTime;
    return true;
}

bool NiPoint3Interpolator::IsPoint3ValueSupported() const {
    return true;
}

void NiPoint3Interpolator::SetPoseValue(const NiPoint3& kPoseValue) {
    // Only this object's reference goes; clones that share the NiPosData keep playing its keys.
    m_spPoint3Data = nullptr;
    m_kPoint3Value = kPoseValue;
}

void NiPoint3Interpolator::SetKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys,
                                   NiKeyLibrary::KeyType eType) {
    // The emptied NiPosData stays attached, so GetChannelPosed still answers false afterwards and
    // CollapseToPose still finds key data to drop. Other interpolators that share the object see
    // it emptied too.
    if (uiNumKeys == 0) {
        if (m_spPoint3Data) {
            m_spPoint3Data->SetKeys(nullptr, 0, eType);
        }
        return;
    }
    if (!m_spPoint3Data) {
        m_spPoint3Data = new NiPosData;
    }
    // The keys go into the referenced object itself, so each interpolator that shares it plays the
    // new array as well.
    m_spPoint3Data->SetKeys(pkKeys, uiNumKeys, eType);
    // The old index belongs to the previous array and could lie past the end of a shorter one.
    m_uiLastIdx = 0;
}

std::uint16_t NiPoint3Interpolator::GetKeyChannelCount() const {
    return 1;
}

std::uint32_t NiPoint3Interpolator::GetKeyCount(std::uint16_t /*usChannel*/) const {
    if (!m_spPoint3Data) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    // Called for its out parameters; the returned array is not needed here. GetKeyType and
    // GetKeyStride use the same pattern.
    m_spPoint3Data->GetKeys(uiNumKeys, eType, ucKeySize);
    return uiNumKeys;
}

NiKeyLibrary::KeyType NiPoint3Interpolator::GetKeyType(std::uint16_t /*usChannel*/) const {
    if (!m_spPoint3Data) {
        return NiKeyLibrary::NULLKEY;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spPoint3Data->GetKeys(uiNumKeys, eType, ucKeySize);
    return eType;
}

NiKeyLibrary::KeyContent NiPoint3Interpolator::GetKeyContent(std::uint16_t /*usChannel*/) const {
    return NiKeyLibrary::POSKEY;
}

NiAnimKey* NiPoint3Interpolator::GetKeyArray(std::uint16_t /*usChannel*/) const {
    if (!m_spPoint3Data) {
        return nullptr;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    return m_spPoint3Data->GetKeys(uiNumKeys, eType, ucKeySize);
}

std::uint8_t NiPoint3Interpolator::GetKeyStride(std::uint16_t /*usChannel*/) const {
    if (!m_spPoint3Data) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spPoint3Data->GetKeys(uiNumKeys, eType, ucKeySize);
    return ucKeySize;
}

bool NiPoint3Interpolator::GetChannelPosed(std::uint16_t /*usChannel*/) const {
    // An attached NiPosData without keys counts as not posed, even when UpdatePoint3 answers the
    // stored pose.
    return !m_spPoint3Data && !(m_kPoint3Value == INVALID_POINT3);
}

void NiPoint3Interpolator::CollapseToPose() {
    if (!m_spPoint3Data) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiPosKey* pkKeys = m_spPoint3Data->GetKeys(uiNumKeys, eType, ucKeySize);
    // The stored pose is discarded along with the empty key data, even if it was valid, so later
    // updates answer false until a pose or keys are set.
    if (uiNumKeys == 0 || !pkKeys) {
        m_spPoint3Data = nullptr;
        m_kPoint3Value = INVALID_POINT3;
        return;
    }
    // Taken by value, because dropping the reference below may free the key array this points
    // into.
    const NiPoint3 kFirst = pkKeys->m_kPos;
    if (uiNumKeys > 1) {
        // Equal key values prove a constant only for linear and step keys. Other types may shape
        // the curve between two keys with further data, so it could leave the shared value. A
        // single key has nothing to move towards, so its type does not matter.
        if (eType != NiKeyLibrary::LINKEY && eType != NiKeyLibrary::STEPKEY) {
            return;
        }
        for (std::uint32_t ui = 1; ui < uiNumKeys; ui++) {
            // Keys are stepped by the reported stride, since the stored key type can be larger
            // than NiPosKey and plain indexing would then land inside a key.
            const NiAnimKey* pkKey = NiKeyLibrary::GetKeyAt(pkKeys, ui, ucKeySize);
            // The comparison is exact: keys (1, 0, 0), (1, 0, 0) and (1, 0, 0.001) stay keys.
            if (static_cast<const NiPosKey*>(pkKey)->m_kPos != kFirst) {
                return;
            }
        }
    }
    m_spPoint3Data = nullptr;
    m_kPoint3Value = kFirst;
}

void NiPoint3Interpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_spPoint3Data) {
        m_spPoint3Data->AddRangeEndKeys(fBegin, fEnd);
    }
}

NiInterpolator* NiPoint3Interpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkCopy = NiInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiPoint3Interpolator* pkKeyCopy = NiDynamicCast<NiPoint3Interpolator>(pkCopy);
    if (pkKeyCopy && m_spPoint3Data) {
        // The clone starts out sharing this object's key data. Giving it a new object, instead of
        // trimming the shared one, leaves the keys of this interpolator whole.
        pkKeyCopy->m_spPoint3Data = m_spPoint3Data->CopyForTimeRange(fBegin, fEnd);
        // The cloned index refers to the full array: index 40 of 50 keys would lie outside a range
        // copy of 5.
        pkKeyCopy->m_uiLastIdx = 0;
    }
    return pkCopy;
}

NiObject* NiPoint3Interpolator::MakeClone(NiCloneContext& kCloning) {
    NiPoint3Interpolator* pkClone = new NiPoint3Interpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPoint3Interpolator::CopyMembers(NiPoint3Interpolator* pkClone, NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kPoint3Value = m_kPoint3Value;
    // Copies the reference, not the keys, so a later SetKeys on either interpolator reaches both.
    pkClone->m_spPoint3Data = m_spPoint3Data;
    pkClone->m_uiLastIdx = m_uiLastIdx;
}

void NiPoint3Interpolator::LoadBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::LoadBinary(kStream);
    m_kPoint3Value.LoadBinary(kStream);
    // The pose comes before the link, in the order SaveBinary writes them.
    m_spPoint3Data = kStream.ReadLinkedObjectAs<NiPosData>();
}

void NiPoint3Interpolator::SaveBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::SaveBinary(kStream);
    m_kPoint3Value.SaveBinary(kStream);
    kStream.SaveLinkID(m_spPoint3Data);
}

bool NiPoint3Interpolator::RegisterForSave(NiObjectStream& kStream) {
    if (!NiKeyBasedInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    // The key data must be registered as an object of its own, because SaveBinary writes only a
    // link id for it.
    if (m_spPoint3Data) {
        m_spPoint3Data->RegisterForSave(kStream);
    }
    return true;
}

bool NiPoint3Interpolator::IsEqual(NiObject* pkObject) {
    if (!NiKeyBasedInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiPoint3Interpolator* pkOther = NiDynamicCast<NiPoint3Interpolator>(pkObject);
    if (!pkOther || !(m_kPoint3Value == pkOther->m_kPoint3Value)) {
        return false;
    }
    // With at least one side lacking key data, the two are equal only if both lack it.
    if (!m_spPoint3Data || !pkOther->m_spPoint3Data) {
        return !m_spPoint3Data && !pkOther->m_spPoint3Data;
    }
    // Compares contents, so two separate NiPosData objects with equal keys match. The search index
    // takes no part in equality here.
    return m_spPoint3Data->IsEqual(pkOther->m_spPoint3Data);
}

void NiPoint3Interpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiKeyBasedInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPoint3Interpolator"));
    kStrings.Add(m_kPoint3Value.DebugString("m_kPoint3Value"));
    kStrings.Add(NiMakePointerString("m_spPoint3Data", static_cast<NiPosData*>(m_spPoint3Data)));
}
