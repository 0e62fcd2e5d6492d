/*
 * Keeps a 16-byte name that is copied whole from and to message bytes, and cut at its first zero
 * only when read as text.
 */
#include "client/services/Name16.h"

#include <cstring>

Name16::Name16() : m_aucBytes{} {}

Name16::Name16(const char* pcText) : m_aucBytes{} {
    Set(pcText);
}

void Name16::Set(const char* pcText) {
    std::memset(m_aucBytes, 0, kSize);
    if (pcText != nullptr) {
        std::memcpy(m_aucBytes, pcText, strnlen(pcText, kSize));
    }
}

void Name16::Read(const std::uint8_t* pucBytes) {
    std::memcpy(m_aucBytes, pucBytes, kSize);
}

void Name16::Write(std::uint8_t* pucBytes) const {
    std::memcpy(pucBytes, m_aucBytes, kSize);
}

std::string Name16::GetText() const {
    const char* pcText = reinterpret_cast<const char*>(m_aucBytes);
    return std::string(pcText, strnlen(pcText, kSize));
}

bool Name16::operator==(const Name16& kOther) const {
    // Bytes after the first zero count too, so names with the same text but different padding are
    // unequal.
    return std::memcmp(m_aucBytes, kOther.m_aucBytes, kSize) == 0;
}
