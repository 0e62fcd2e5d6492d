/*
 * Compares key texts with an owned copy of the wanted text and remembers the latest hit.
 */
#include "engine/animation/NiTextKeyMatcher.h"

#include <cstring>

NiTextKeyMatcher::NiTextKeyMatcher(const char* pcMatchText) : m_pcLastMatch(nullptr) {
    if (pcMatchText) {
        const std::size_t uiLength = std::strlen(pcMatchText);
        m_pcMatchText = std::make_unique<char[]>(uiLength + 1);
        std::memcpy(m_pcMatchText.get(), pcMatchText, uiLength + 1);
    }
}

NiTextKeyMatcher::~NiTextKeyMatcher() = default;

bool NiTextKeyMatcher::Matches(const char* pcKeyText) {
    if (!pcKeyText || !m_pcMatchText || std::strcmp(pcKeyText, m_pcMatchText.get()) != 0) {
        return false;
    }
    // Only the pointer is kept, so it is valid while the caller's text lives; a failed comparison
    // leaves it unchanged.
    m_pcLastMatch = pcKeyText;
    return true;
}
