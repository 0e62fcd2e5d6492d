#include "engine/core/object/NiTextArray.h"

#include <new>
#include <utility>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"

const char* NiTextArray::GetValue(std::uint32_t uiIndex) const {
    return uiIndex < m_uiSize ? m_ppcValue[uiIndex].get() : nullptr;
}

bool NiTextArray::SetValue(std::uint32_t uiIndex, const char* pcValue) {
    if (uiIndex >= m_uiSize) {
        return false;
    }
    m_ppcValue[uiIndex] = NiCopyText(pcValue);
    return true;
}

void NiTextArray::SetArray(std::uint32_t uiSize, const char* const* ppcValue) {
    m_ppcValue.reset();
    m_uiSize = 0;
    if (uiSize == 0 || !ppcValue) {
        return;
    }
    m_ppcValue = std::make_unique<std::unique_ptr<char[]>[]>(uiSize);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        m_ppcValue[ui] = NiCopyText(ppcValue[ui]);
    }
    m_uiSize = uiSize;
}

void NiTextArray::CopyTo(NiTextArray& kCopy) const {
    kCopy.m_ppcValue.reset();
    kCopy.m_uiSize = 0;
    if (m_uiSize == 0) {
        return;
    }
    kCopy.m_ppcValue = std::make_unique<std::unique_ptr<char[]>[]>(m_uiSize);
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        kCopy.m_ppcValue[ui] = NiCopyText(m_ppcValue[ui].get());
    }
    kCopy.m_uiSize = m_uiSize;
}

bool NiTextArray::IsEqual(const NiTextArray& kOther) const {
    if (m_uiSize != kOther.m_uiSize) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        if (!NiIsTextEqual(m_ppcValue[ui].get(), kOther.m_ppcValue[ui].get())) {
            return false;
        }
    }
    return true;
}

void NiTextArray::LoadBinary(NiObjectStream& kStream) {
    std::uint32_t uiSize = 0;
    kStream.LoadBinary(uiSize);
    // Every text takes at least its length.
    if (uiSize == 0 || !kStream.CanRead(uiSize, 4)) {
        return;
    }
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

void NiTextArray::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(m_uiSize);
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        kStream.SaveCString(m_ppcValue[ui].get());
    }
}

void NiTextArray::AddDebugStrings(NiPtrArray<char*>& kStrings) const {
    kStrings.Add(NiMakeUIntString("m_uiSize", m_uiSize));
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        kStrings.Add(NiMakeTextString("m_ppcValue[i]", m_ppcValue[ui].get()));
    }
}
