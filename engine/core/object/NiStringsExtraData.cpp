#include "engine/core/object/NiStringsExtraData.h"

#include <new>
#include <utility>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"

NiStringsExtraData::NiStringsExtraData() : m_uiSize(0) {}

NiStringsExtraData::NiStringsExtraData(std::uint32_t uiSize, const char* const* ppcValue)
    : m_uiSize(0) {
    SetArray(uiSize, ppcValue);
}

NiStringsExtraData::~NiStringsExtraData() = default;

NiObject* NiStringsExtraData::CreateObject() {
    return new NiStringsExtraData;
}

NiObject* NiStringsExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiStringsExtraData* pkClone = new NiStringsExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiStringsExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);

    std::uint32_t uiSize = 0;
    kStream.LoadBinary(uiSize);
    // Every text takes at least its length.
    if (uiSize && kStream.CanRead(uiSize, 4)) {
        std::unique_ptr<std::unique_ptr<char[]>[]> ppcValue(new (std::nothrow)
                                                                std::unique_ptr<char[]>[uiSize]);
        if (!ppcValue) {
            kStream.SetReadFailed();
            return;
        }
        for (std::uint32_t ui = 0; ui < uiSize; ui++) {
            char* pcValue = nullptr;
            kStream.LoadCString(pcValue);
            ppcValue[ui].reset(pcValue);
        }
        m_ppcValue = std::move(ppcValue);
        m_uiSize = uiSize;
    }
}

void NiStringsExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    kStream.SaveBinary(m_uiSize);
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        kStream.SaveCString(m_ppcValue[ui].get());
    }
}

bool NiStringsExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiStringsExtraData* pkOther = NiDynamicCast<NiStringsExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        if (!NiIsTextEqual(m_ppcValue[ui].get(), pkOther->m_ppcValue[ui].get())) {
            return false;
        }
    }
    return true;
}

void NiStringsExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiStringsExtraData"));
    kStrings.Add(NiMakeUIntString("m_uiSize", m_uiSize));
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        kStrings.Add(NiMakeTextString("m_ppcValue[i]", m_ppcValue[ui].get()));
    }
}

const char* NiStringsExtraData::GetValue(std::uint32_t uiIndex) const {
    return uiIndex < m_uiSize ? m_ppcValue[uiIndex].get() : nullptr;
}

bool NiStringsExtraData::SetValue(std::uint32_t uiIndex, const char* pcValue) {
    if (uiIndex >= m_uiSize) {
        return false;
    }
    m_ppcValue[uiIndex] = NiCopyText(pcValue);
    return true;
}

void NiStringsExtraData::SetArray(std::uint32_t uiSize, const char* const* ppcValue) {
    m_ppcValue.reset();
    m_uiSize = 0;
    if (uiSize == 0 || !ppcValue) {
        return;
    }
    m_ppcValue.reset(new std::unique_ptr<char[]>[uiSize]);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        m_ppcValue[ui] = NiCopyText(ppcValue[ui]);
    }
    m_uiSize = uiSize;
}

void NiStringsExtraData::CopyMembers(NiStringsExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    pkClone->m_ppcValue.reset();
    pkClone->m_uiSize = 0;
    if (m_uiSize) {
        pkClone->m_ppcValue.reset(new std::unique_ptr<char[]>[m_uiSize]);
        for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
            pkClone->m_ppcValue[ui] = NiCopyText(m_ppcValue[ui].get());
        }
        pkClone->m_uiSize = m_uiSize;
    }
}
