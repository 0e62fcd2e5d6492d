#include "engine/animation/NiStringPalette.h"

#include <cstring>
#include <limits>
#include <new>

#include "engine/core/object/NiObjectStream.h"

NiStringPalette::NiStringPalette(std::uint32_t uiCapacity)
    : m_pcChars(uiCapacity ? new char[uiCapacity]() : nullptr), m_uiCapacity(uiCapacity),
      m_uiUsed(0) {}

NiStringPalette::~NiStringPalette() = default;

NiObject* NiStringPalette::CreateObject() {
    return new NiStringPalette;
}

void NiStringPalette::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    std::uint32_t uiLength = 0;
    kStream.LoadBinary(uiLength);
    m_pcChars.reset();
    m_uiCapacity = 0;
    m_uiUsed = 0;
    if (uiLength != 0) {
        if (!kStream.CanRead(uiLength, 1)) {
            return;
        }
        // One spare byte, so that a buffer without a final zero can be given one.
        std::unique_ptr<char[]> pcChars(new (std::nothrow) char[std::uint64_t{uiLength} + 1]());
        if (!pcChars) {
            kStream.SetReadFailed();
            return;
        }
        kStream.LoadBinary(pcChars.get(), uiLength);
        m_pcChars = std::move(pcChars);
        m_uiCapacity = uiLength;
        if (m_pcChars[uiLength - 1] != '\0' &&
            uiLength < std::numeric_limits<std::uint32_t>::max()) {
            m_uiCapacity = uiLength + 1;
        }
    }
    std::uint32_t uiUsed = 0;
    kStream.LoadBinary(uiUsed);
    if (uiUsed > m_uiCapacity) {
        kStream.SetReadFailed();
        return;
    }
    // A used text that ran to the buffer's end now ends in the added zero, which it keeps:
    // a later text is appended after it instead of running on from it.
    if (uiUsed == uiLength && uiLength != 0 && m_uiCapacity > uiLength) {
        uiUsed = m_uiCapacity;
    }
    m_uiUsed = uiUsed;
}

void NiStringPalette::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_uiUsed);
    if (m_uiUsed != 0) {
        kStream.SaveBinary(m_pcChars.get(), m_uiUsed);
    }
    kStream.SaveBinary(m_uiUsed);
}

bool NiStringPalette::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiStringPalette* pkOther = NiDynamicCast<NiStringPalette>(pkObject);
    if (!pkOther || m_uiCapacity != pkOther->m_uiCapacity || m_uiUsed != pkOther->m_uiUsed) {
        return false;
    }
    return m_uiCapacity == 0 ||
           std::memcmp(m_pcChars.get(), pkOther->m_pcChars.get(), m_uiCapacity) == 0;
}

bool NiStringPalette::FindString(const char* pcText, std::uint32_t& uiOffset) const {
    if (!pcText) {
        return false;
    }
    std::uint32_t uiAt = 0;
    while (uiAt < m_uiUsed) {
        // Bounded by the capacity: a loaded buffer always ends in a zero byte, but the walk
        // does not rely on it.
        const char* pcStored = m_pcChars.get() + uiAt;
        const std::size_t uiLength = strnlen(pcStored, m_uiCapacity - uiAt);
        if (uiAt + uiLength < m_uiCapacity && std::strcmp(pcStored, pcText) == 0) {
            uiOffset = uiAt;
            return true;
        }
        uiAt += static_cast<std::uint32_t>(uiLength) + 1;
    }
    return false;
}

std::uint32_t NiStringPalette::AddString(const char* pcText) {
    if (!pcText) {
        pcText = "";
    }
    std::uint32_t uiOffset = 0;
    if (FindString(pcText, uiOffset)) {
        return uiOffset;
    }
    const std::uint64_t uiLength = std::strlen(pcText);
    Grow(std::uint64_t{m_uiUsed} + uiLength + 1);
    uiOffset = m_uiUsed;
    std::memcpy(m_pcChars.get() + uiOffset, pcText, uiLength + 1);
    m_uiUsed = static_cast<std::uint32_t>(uiOffset + uiLength + 1);
    return uiOffset;
}

const char* NiStringPalette::GetString(std::uint32_t uiOffset) const {
    return uiOffset < m_uiUsed ? m_pcChars.get() + uiOffset : nullptr;
}

void NiStringPalette::Grow(std::uint64_t uiNeeded) {
    if (uiNeeded <= m_uiCapacity) {
        return;
    }
    std::uint64_t uiCapacity = m_uiCapacity ? m_uiCapacity : 1;
    while (uiCapacity < uiNeeded) {
        uiCapacity *= 2;
    }
    // A buffer past the 32-bit size grows only as far as the text needs.
    if (uiCapacity > std::numeric_limits<std::uint32_t>::max()) {
        uiCapacity = uiNeeded;
    }
    std::unique_ptr<char[]> pcChars(new char[uiCapacity]());
    if (m_uiCapacity) {
        std::memcpy(pcChars.get(), m_pcChars.get(), m_uiCapacity);
    }
    m_pcChars = std::move(pcChars);
    m_uiCapacity = static_cast<std::uint32_t>(uiCapacity);
}
