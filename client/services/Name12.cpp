/*
 * Turns text or raw bytes into fixed 12-byte names and back, and compares them a word at a time.
 */
#include "client/services/Name12.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

Name12::Name12() : m_aucBytes{} {}

Name12::Name12(const char* pcText) : m_aucBytes{} {
    Set(pcText);
}

void Name12::Set(const char* pcText) {
    std::memset(m_aucBytes, 0, kSize);
    if (pcText != nullptr) {
        // strnlen stops at 12, so a longer text is cut and leaves no zero byte; a shorter one
        // keeps the zeroes set above as its padding.
        std::memcpy(m_aucBytes, pcText, strnlen(pcText, kSize));
    }
}

void Name12::Read(const std::uint8_t* pucBytes) {
    std::memcpy(m_aucBytes, pucBytes, kSize);
}

bool Name12::Equals(const Name12& kOther) const {
    for (std::size_t i = 0; i < kSize; i += 4) {
        if (LittleEndian::Load<std::uint32_t>(m_aucBytes + i) !=
            LittleEndian::Load<std::uint32_t>(kOther.m_aucBytes + i)) {
            return false;
        }
    }
    return true;
}

std::string Name12::GetText() const {
    const char* pcText = reinterpret_cast<const char*>(m_aucBytes);
    return std::string(pcText, strnlen(pcText, kSize));
}
