/*
 * Stores the rotation, position and scale keys of a transform in three key arrays and forwards
 * each operation to them. The arrays own their keys: the Replace methods free what was there,
 * while the Set methods only overwrite it. Loading and saving handle the channels in the order
 * rotation, position, scale, which is the file layout. CopyForTimeRange is the one method that
 * builds a second object, cutting each channel to a time range.
 */
#include "engine/animation/NiTransformData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// Each array gets its key content here, and the casts in the getters and in CopyForTimeRange rely
// on it.
NiTransformData::NiTransformData()
    : m_kRotKeys(NiKeyLibrary::ROTKEY), m_kPosKeys(NiKeyLibrary::POSKEY),
      m_kScaleKeys(NiKeyLibrary::FLOATKEY) {}

NiTransformData::~NiTransformData() = default;

NiObject* NiTransformData::CreateObject() {
    return new NiTransformData;
}

void NiTransformData::ReplaceRotKeys(NiRotKey* pkKeys, std::uint32_t uiNumKeys,
                                     NiKeyLibrary::KeyType eType) {
    m_kRotKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiTransformData::ReplacePosKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys,
                                     NiKeyLibrary::KeyType eType) {
    m_kPosKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiTransformData::ReplaceScaleKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                                       NiKeyLibrary::KeyType eType) {
    m_kScaleKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiTransformData::SetPosKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys,
                                 NiKeyLibrary::KeyType eType) {
    // The old array is not freed here, so a caller that has not taken it over first would leak it.
    m_kPosKeys.Set(pkKeys, uiNumKeys, eType);
}

void NiTransformData::SetScaleKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                                   NiKeyLibrary::KeyType eType) {
    m_kScaleKeys.Set(pkKeys, uiNumKeys, eType);
}

void NiTransformData::AddRangeEndKeys(float fBegin, float fEnd) {
    m_kRotKeys.AddRangeEndKeys(fBegin, fEnd);
    m_kPosKeys.AddRangeEndKeys(fBegin, fEnd);
    m_kScaleKeys.AddRangeEndKeys(fBegin, fEnd);
}

NiRefPtr<NiTransformData> NiTransformData::CopyForTimeRange(float fBegin, float fEnd) {
    // MakeClone would answer this same object, and the replacements below would then destroy the
    // shared keys; a deep copy is needed.
    NiRefPtr<NiObject> spCopy = CreateDeepCopy();
    NiTransformData* pkCopy = NiDynamicCast<NiTransformData>(spCopy);
    if (!pkCopy) {
        return nullptr;
    }
    std::uint32_t uiNumKeys = 0;
    if (m_kRotKeys.HasKeys()) {
        // The keys are cut from this object's array, and the Replace call frees the full array in
        // the copy. For a range from 2 to 5, a key at time 3 lands at time 1. A channel without
        // keys is skipped, as the copy's is empty too.
        NiAnimKey* pkKeys = m_kRotKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        pkCopy->ReplaceRotKeys(static_cast<NiRotKey*>(pkKeys), uiNumKeys, m_kRotKeys.GetType());
    }
    if (m_kPosKeys.HasKeys()) {
        NiAnimKey* pkKeys = m_kPosKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        pkCopy->ReplacePosKeys(static_cast<NiPosKey*>(pkKeys), uiNumKeys, m_kPosKeys.GetType());
    }
    if (m_kScaleKeys.HasKeys()) {
        NiAnimKey* pkKeys = m_kScaleKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        pkCopy->ReplaceScaleKeys(static_cast<NiFloatKey*>(pkKeys), uiNumKeys,
                                 m_kScaleKeys.GetType());
    }
    // The returned reference is made before spCopy lets go, so the object survives the return.
    return pkCopy;
}

void NiTransformData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    // This order must match SaveBinary; swapping two channels would read one channel's keys as
    // another's.
    m_kRotKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
    m_kPosKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
    m_kScaleKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
}

void NiTransformData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kRotKeys.Save(kStream);
    m_kPosKeys.Save(kStream);
    m_kScaleKeys.Save(kStream);
}

bool NiTransformData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    // The cast gives access to the other object's arrays; its null check comes before they are
    // read.
    NiTransformData* pkOther = NiDynamicCast<NiTransformData>(pkObject);
    return pkOther && m_kRotKeys.IsEqual(pkOther->m_kRotKeys) &&
           m_kPosKeys.IsEqual(pkOther->m_kPosKeys) && m_kScaleKeys.IsEqual(pkOther->m_kScaleKeys);
}

void NiTransformData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiTransformData"));
    kStrings.Add(NiMakeUIntString("m_uiNumRotKeys", m_kRotKeys.GetNumKeys()));
    kStrings.Add(NiMakeUIntString("m_uiNumPosKeys", m_kPosKeys.GetNumKeys()));
    kStrings.Add(NiMakeUIntString("m_uiNumScaleKeys", m_kScaleKeys.GetNumKeys()));
}
