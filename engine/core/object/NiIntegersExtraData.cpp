/*
 * Stores, streams, clones and compares an integer array that the object owns on the heap together
 * with its element count. The two members move in step: a count of 0 goes with a null pointer, and
 * a non-zero count is set only once a buffer of that length is in place. The sized constructor and
 * CopyMembers both fill the object through SetArray, while LoadBinary builds its own buffer so
 * that a failed allocation can be reported to the stream.
 */
#include "engine/core/object/NiIntegersExtraData.h"

#include <new>
#include <utility>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiIntegersExtraData::NiIntegersExtraData() : m_uiSize(0) {}

NiIntegersExtraData::NiIntegersExtraData(std::uint32_t uiSize, const std::int32_t* piValue)
    : m_uiSize(0) {
    SetArray(uiSize, piValue);
}

NiIntegersExtraData::~NiIntegersExtraData() = default;

NiObject* NiIntegersExtraData::CreateObject() {
    return new NiIntegersExtraData;
}

NiObject* NiIntegersExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiIntegersExtraData* pkClone = new NiIntegersExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiIntegersExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);

    std::uint32_t uiSize = 0;
    kStream.LoadBinary(uiSize);
    // The count comes from the stream, so CanRead has to accept it before it sizes an allocation.
    // For an object fresh from CreateObject, returning here leaves an empty array.
    if (uiSize == 0 || !kStream.CanRead(uiSize, sizeof(std::int32_t))) {
        return;
    }
    // The nothrow form yields null when memory runs out, which is passed on as a failed read
    // instead of an exception.
    std::unique_ptr<std::int32_t[]> piValue(new (std::nothrow) std::int32_t[uiSize]);
    if (!piValue) {
        kStream.SetReadFailed();
        return;
    }
    kStream.LoadBinary(piValue.get(), uiSize);
    m_piValue = std::move(piValue);
    m_uiSize = uiSize;
}

void NiIntegersExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    // The count precedes the elements because LoadBinary needs it to size its buffer; an empty
    // array writes a count of 0 and no elements.
    kStream.SaveBinary(m_uiSize);
    kStream.SaveBinary(m_piValue.get(), m_uiSize);
}

bool NiIntegersExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiIntegersExtraData* pkOther = NiDynamicCast<NiIntegersExtraData>(pkObject);
    // Equal counts let the loop below index both arrays with one bound. Two empty arrays compare
    // equal without their null pointers being touched.
    if (!pkOther || m_uiSize != pkOther->m_uiSize) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        if (m_piValue[ui] != pkOther->m_piValue[ui]) {
            return false;
        }
    }
    return true;
}

void NiIntegersExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiIntegersExtraData"));
    kStrings.Add(NiMakeUIntString("m_uiSize", m_uiSize));
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        kStrings.Add(NiMakeIntString("m_piValue[i]", m_piValue[ui]));
    }
}

void NiIntegersExtraData::SetArray(std::uint32_t uiSize, const std::int32_t* piValue) {
    // A null source overrides the count: SetArray(3, nullptr) stores size 0, not 3, so the loops
    // over m_uiSize never index a null array.
    if (uiSize == 0 || !piValue) {
        m_piValue.reset();
        m_uiSize = 0;
        return;
    }
    m_piValue.reset(new std::int32_t[uiSize]);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        m_piValue[ui] = piValue[ui];
    }
    m_uiSize = uiSize;
}

void NiIntegersExtraData::CopyMembers(NiIntegersExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    // The clone gets its own buffer, so later changes to either object leave the other alone. An
    // empty source passes 0 and null, which takes SetArray's clearing branch.
    pkClone->SetArray(m_uiSize, m_piValue.get());
}
