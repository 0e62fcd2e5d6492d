/*
 * Answers a rotation for a time from the keys of a shared NiRotData, or from a stored quaternion
 * when there are none. Each evaluation with keys writes its result into m_kQuaternionValue, which
 * then answers repeated times and is also what gets saved and cloned as the pose. The channel
 * methods read count, type and stride from the key data on each call. Euler keys are the special
 * case: one key structure holds three separate float curves, so CollapseToPose leaves them alone
 * and GetKeyTimeRange looks into each axis. INVALID_QUATERNION stands for having no value.
 */
#include "engine/animation/NiQuaternionInterpolator.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiQuaternionInterpolator::NiQuaternionInterpolator()
    : m_kQuaternionValue(INVALID_QUATERNION), m_spQuaternionData(nullptr), m_uiLastIdx(0) {}

NiQuaternionInterpolator::~NiQuaternionInterpolator() = default;

NiObject* NiQuaternionInterpolator::CreateObject() {
    return new NiQuaternionInterpolator;
}

bool NiQuaternionInterpolator::UpdateQuaternion(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                                NiQuaternion& kValue) {
    // For an unchanged time the result of the last evaluation is reused and the key search is
    // skipped.
    if (!TimeHasChanged(fTime)) {
        kValue = m_kQuaternionValue;
        return !(m_kQuaternionValue == INVALID_QUATERNION);
    }
    if (m_spQuaternionData) {
        std::uint32_t uiNumKeys = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucKeySize = 0;
        NiRotKey* pkKeys = m_spQuaternionData->GetKeys(uiNumKeys, eType, ucKeySize);
        // An attached NiRotData without keys does not disturb the stored quaternion, which then
        // serves as the answer.
        if (uiNumKeys > 0) {
            // Overwrites the stored pose. The type and stride must come from the same GetKeys call
            // as the array, since they tell the library how to step through and read the keys.
            m_kQuaternionValue = NiKeyLibrary::EvaluateRotation(fTime, pkKeys, eType, uiNumKeys,
                                                                m_uiLastIdx, ucKeySize);
        }
    }
    if (m_kQuaternionValue == INVALID_QUATERNION) {
        return false;
    }
    kValue = m_kQuaternionValue;
    // Reached only with a valid value, so a failed update does not change the remembered time.
    m_fLastTime = fTime;
    return true;
}

bool NiQuaternionInterpolator::IsQuaternionValueSupported() const {
    return true;
}

std::uint16_t NiQuaternionInterpolator::GetKeyChannelCount() const {
    return 1;
}

std::uint32_t NiQuaternionInterpolator::GetKeyCount(std::uint16_t /*usChannel*/) const {
    if (!m_spQuaternionData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    // Only the out parameters are of interest; the returned array is ignored.
    m_spQuaternionData->GetKeys(uiNumKeys, eType, ucKeySize);
    return uiNumKeys;
}

NiKeyLibrary::KeyType NiQuaternionInterpolator::GetKeyType(std::uint16_t /*usChannel*/) const {
    if (!m_spQuaternionData) {
        return NiKeyLibrary::NULLKEY;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spQuaternionData->GetKeys(uiNumKeys, eType, ucKeySize);
    return eType;
}

NiKeyLibrary::KeyContent
NiQuaternionInterpolator::GetKeyContent(std::uint16_t /*usChannel*/) const {
    return NiKeyLibrary::ROTKEY;
}

NiAnimKey* NiQuaternionInterpolator::GetKeyArray(std::uint16_t /*usChannel*/) const {
    if (!m_spQuaternionData) {
        return nullptr;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    // Hands out the key data's own array, not a copy, so changes made through it reach each
    // interpolator that shares the data.
    return m_spQuaternionData->GetKeys(uiNumKeys, eType, ucKeySize);
}

std::uint8_t NiQuaternionInterpolator::GetKeyStride(std::uint16_t /*usChannel*/) const {
    if (!m_spQuaternionData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spQuaternionData->GetKeys(uiNumKeys, eType, ucKeySize);
    return ucKeySize;
}

bool NiQuaternionInterpolator::GetChannelPosed(std::uint16_t /*usChannel*/) const {
    // Key data rules out a posed channel even when it holds no keys; CollapseToPose has to drop it
    // first.
    return !m_spQuaternionData && !(m_kQuaternionValue == INVALID_QUATERNION);
}

void NiQuaternionInterpolator::CollapseToPose() {
    if (!m_spQuaternionData) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiRotKey* pkKeys = m_spQuaternionData->GetKeys(uiNumKeys, eType, ucKeySize);
    // Drops the stored quaternion together with the empty key data, leaving the interpolator
    // without a value.
    if (uiNumKeys == 0 || !pkKeys) {
        m_spQuaternionData = nullptr;
        m_kQuaternionValue = INVALID_QUATERNION;
        return;
    }
    // Tested before the first key is read as a plain rotation, because the values of an Euler key
    // lie in its axis arrays and not in m_kQuat.
    if (eType == NiKeyLibrary::EULERKEY) {
        // Three axis curves of their own: never a constant.
        return;
    }
    // A copy, not a reference: the key array may be freed once m_spQuaternionData is cleared
    // below.
    const NiQuaternion kFirst = pkKeys->m_kQuat;
    if (uiNumKeys > 1) {
        // Between two equal linear or step keys the rotation stays put. For other types equal key
        // values are not taken as proof, and the keys are kept.
        if (eType != NiKeyLibrary::LINKEY && eType != NiKeyLibrary::STEPKEY) {
            return;
        }
        for (std::uint32_t ui = 1; ui < uiNumKeys; ui++) {
            const NiAnimKey* pkKey = NiKeyLibrary::GetKeyAt(pkKeys, ui, ucKeySize);
            // Compares the components exactly. A quaternion and its negative describe the same
            // rotation but differ here, so such keys are not collapsed.
            if (static_cast<const NiRotKey*>(pkKey)->m_kQuat != kFirst) {
                return;
            }
        }
    }
    // Reached with a single key or with keys that all equal the first; other holders of the key
    // data are not affected.
    m_spQuaternionData = nullptr;
    m_kQuaternionValue = kFirst;
}

void NiQuaternionInterpolator::GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const {
    // Written first so that each early return below, and Euler keys without any axis keys, report
    // the range 0 to 0.
    fBeginKeyTime = 0.0f;
    fEndKeyTime = 0.0f;
    if (!m_spQuaternionData) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiRotKey* pkKeys = m_spQuaternionData->GetKeys(uiNumKeys, eType, ucKeySize);
    if (!pkKeys || uiNumKeys == 0) {
        return;
    }
    if (eType != NiKeyLibrary::EULERKEY) {
        fBeginKeyTime = pkKeys->m_fTime;
        // Relies on the keys being in ascending order of time, so that the first and last ones
        // bound the range. With one key both ends are the same time.
        fEndKeyTime = NiKeyLibrary::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize)->m_fTime;
        return;
    }
    // For EULERKEY the array element is a NiEulerRotKey, which carries a count, an array and a
    // stride for each axis. uiNumKeys says nothing about the length of those curves.
    const NiEulerRotKey& kEuler = *static_cast<const NiEulerRotKey*>(pkKeys);
    // Start at the opposite extremes, so the first axis with keys replaces both.
    float fBegin = FLT_MAX;
    float fEnd = -FLT_MAX;
    for (int i = 0; i < 3; i++) {
        const std::uint32_t uiAxisKeys = kEuler.m_auiNumKeys[i];
        const NiFloatKey* pkAxis = kEuler.m_apkKeys[i];
        // An axis without keys must not take part, or reading its first key would go through a
        // null or empty array.
        if (!pkAxis || uiAxisKeys == 0) {
            continue;
        }
        // Each axis has its own stride, because the three curves may use different key types.
        const NiAnimKey* pkLast =
            NiKeyLibrary::GetKeyAt(pkAxis, uiAxisKeys - 1, kEuler.m_aucKeySize[i]);
        // The range spans all axes: x keys from 0.5 to 2, no y keys and z keys from 0 to 1.5 give
        // 0 to 2.
        fBegin = std::min(fBegin, pkAxis->m_fTime);
        fEnd = std::max(fEnd, pkLast->m_fTime);
    }
    // Both still hold their starting values when no axis had keys; the zeros written at the top
    // then stand.
    if (fBegin != FLT_MAX || fEnd != -FLT_MAX) {
        fBeginKeyTime = fBegin;
        fEndKeyTime = fEnd;
    }
}

void NiQuaternionInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_spQuaternionData) {
        // Works on the shared object, so the added keys show up in each interpolator that
        // references it.
        m_spQuaternionData->AddRangeEndKeys(fBegin, fEnd);
    }
}

NiInterpolator* NiQuaternionInterpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkCopy = NiInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiQuaternionInterpolator* pkKeyCopy = NiDynamicCast<NiQuaternionInterpolator>(pkCopy);
    if (pkKeyCopy && m_spQuaternionData) {
        // Replaces the reference the clone shares with this object, so the trimming does not touch
        // the source keys. If the key data cannot be copied, the clone is left without any.
        pkKeyCopy->m_spQuaternionData = m_spQuaternionData->CopyForTimeRange(fBegin, fEnd);
        // The index copied by the clone belongs to the longer source array and may not exist in
        // the trimmed one.
        pkKeyCopy->m_uiLastIdx = 0;
    }
    return pkCopy;
}

NiObject* NiQuaternionInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiQuaternionInterpolator* pkClone = new NiQuaternionInterpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiQuaternionInterpolator::CopyMembers(NiQuaternionInterpolator* pkClone,
                                           NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kQuaternionValue = m_kQuaternionValue;
    // Clones share the keys; only the pose and the search index are their own.
    pkClone->m_spQuaternionData = m_spQuaternionData;
    pkClone->m_uiLastIdx = m_uiLastIdx;
}

void NiQuaternionInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::LoadBinary(kStream);
    m_kQuaternionValue.LoadBinary(kStream);
    // Read after the quaternion, matching the order in SaveBinary.
    m_spQuaternionData = kStream.ReadLinkedObjectAs<NiRotData>();
}

void NiQuaternionInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::SaveBinary(kStream);
    m_kQuaternionValue.SaveBinary(kStream);
    kStream.SaveLinkID(m_spQuaternionData);
}

bool NiQuaternionInterpolator::RegisterForSave(NiObjectStream& kStream) {
    // A false result means this object was registered before, and its key data then needs no
    // second pass.
    if (!NiKeyBasedInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spQuaternionData) {
        // Gives the key data its own place in the stream, which the link id written by SaveBinary
        // refers to.
        m_spQuaternionData->RegisterForSave(kStream);
    }
    return true;
}

bool NiQuaternionInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiKeyBasedInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiQuaternionInterpolator* pkOther = NiDynamicCast<NiQuaternionInterpolator>(pkObject);
    // The stored value counts even when keys are present, so two interpolators with equal keys
    // differ if they were last evaluated to different rotations.
    if (!pkOther || !(m_kQuaternionValue == pkOther->m_kQuaternionValue)) {
        return false;
    }
    // If either side has no key data, the result is whether both have none; past this point both
    // pointers can be used.
    if (!m_spQuaternionData || !pkOther->m_spQuaternionData) {
        return !m_spQuaternionData && !pkOther->m_spQuaternionData;
    }
    return m_spQuaternionData->IsEqual(pkOther->m_spQuaternionData);
}

void NiQuaternionInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiKeyBasedInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiQuaternionInterpolator"));
    kStrings.Add(m_kQuaternionValue.DebugString("m_kQuaternionValue"));
    kStrings.Add(
        NiMakePointerString("m_spQuaternionData", static_cast<NiRotData*>(m_spQuaternionData)));
}
