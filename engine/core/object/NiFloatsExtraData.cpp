/*
 * Keeps an owned float array and its count beside the extra data's name. The two change together:
 * an empty array is a null pointer with count 0, and a count above 0 has an array of that length
 * behind it. The loops and index checks rely on this, and the constructor and cloning go through
 * SetArray to keep it.
 */
#include "engine/core/object/NiFloatsExtraData.h"

#include <new>
#include <utility>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiFloatsExtraData::NiFloatsExtraData() : m_uiSize(0) {}

// The count starts at 0 so that the object is a valid empty array before SetArray runs.
NiFloatsExtraData::NiFloatsExtraData(std::uint32_t uiSize, const float* pfValue) : m_uiSize(0) {
    SetArray(uiSize, pfValue);
}

NiFloatsExtraData::~NiFloatsExtraData() = default;

NiObject* NiFloatsExtraData::CreateObject() {
    return new NiFloatsExtraData;
}

NiObject* NiFloatsExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiFloatsExtraData* pkClone = new NiFloatsExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFloatsExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);

    std::uint32_t uiSize = 0;
    kStream.LoadBinary(uiSize);
    // The count comes from the stream, so it is checked before it sizes an allocation. A zero or
    // refused count leaves the members as they were.
    if (uiSize == 0 || !kStream.CanRead(uiSize, sizeof(float))) {
        return;
    }
    // An allocation failure becomes a failed read on the stream instead of an exception.
    std::unique_ptr<float[]> pfValue(new (std::nothrow) float[uiSize]);
    if (!pfValue) {
        kStream.SetReadFailed();
        return;
    }
    kStream.LoadBinary(pfValue.get(), uiSize);
    m_pfValue = std::move(pfValue);
    m_uiSize = uiSize;
}

void NiFloatsExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    // The count goes first because LoadBinary needs it to size the array; an empty array is
    // written as a count of 0.
    kStream.SaveBinary(m_uiSize);
    kStream.SaveBinary(m_pfValue.get(), m_uiSize);
}

bool NiFloatsExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiFloatsExtraData* pkOther = NiDynamicCast<NiFloatsExtraData>(pkObject);
    // Equal counts are settled first, so one index is valid in both arrays below.
    if (!pkOther || m_uiSize != pkOther->m_uiSize) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        // Elements must match exactly; a NaN in either array makes the objects unequal.
        if (m_pfValue[ui] != pkOther->m_pfValue[ui]) {
            return false;
        }
    }
    return true;
}

void NiFloatsExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatsExtraData"));
    kStrings.Add(NiMakeUIntString("m_uiSize", m_uiSize));
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        kStrings.Add(NiMakeFloatString("m_pfValue[i]", m_pfValue[ui]));
    }
}

void NiFloatsExtraData::SetArray(std::uint32_t uiSize, const float* pfValue) {
    if (uiSize == 0 || !pfValue) {
        m_pfValue.reset();
        m_uiSize = 0;
        return;
    }
    m_pfValue.reset(new float[uiSize]);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        m_pfValue[ui] = pfValue[ui];
    }
    m_uiSize = uiSize;
}

bool NiFloatsExtraData::SetValue(std::uint32_t uiIndex, float fValue) {
    if (uiIndex >= m_uiSize) {
        return false;
    }
    m_pfValue[uiIndex] = fValue;
    return true;
}

float NiFloatsExtraData::GetValue(std::uint32_t uiIndex) const {
    return uiIndex < m_uiSize ? m_pfValue[uiIndex] : 0.0f;
}

void NiFloatsExtraData::CopyMembers(NiFloatsExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    // SetArray allocates for the clone, so later changes to either object's elements don't reach
    // the other.
    pkClone->SetArray(m_uiSize, m_pfValue.get());
}
