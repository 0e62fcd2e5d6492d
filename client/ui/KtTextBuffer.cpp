/*
 * Keeps a private copy of a C string, reusing its storage whenever the new text fits, so pointers
 * from Get stay valid only until an Assign that has to grow.
 */
#include "client/ui/KtTextBuffer.h"

#include <cstring>
#include <new>

KtTextBuffer::KtTextBuffer() : m_uiCapacity(0), m_uiLength(0) {}

KtTextBuffer::~KtTextBuffer() = default;

bool KtTextBuffer::Assign(const char* pcText) {
    if (pcText == nullptr) {
        if (m_spText) {
            m_spText[0] = '\0';
        }
        m_uiLength = 0;
        return true;
    }
    const std::size_t uiLength = std::strlen(pcText);
    // Length plus the terminator must fit the 32-bit capacity.
    if (uiLength >= 0xFFFFFFFFu) {
        Assign(nullptr);
        return false;
    }
    const auto uiNeeded = static_cast<std::uint32_t>(uiLength + 1);
    if (!m_spText || m_uiCapacity < uiNeeded) {
        std::unique_ptr<char[]> spText(new (std::nothrow) char[uiNeeded]);
        if (!spText) {
            Assign(nullptr);
            return false;
        }
        // pcText may be the old storage: copy before it goes.
        std::memcpy(spText.get(), pcText, uiNeeded);
        m_spText = std::move(spText);
        m_uiCapacity = uiNeeded;
    } else {
        // The source may lie inside this same storage, for example a tail of the current text, so
        // the copy must allow overlap.
        std::memmove(m_spText.get(), pcText, uiNeeded);
    }
    m_uiLength = static_cast<std::uint32_t>(uiLength);
    return true;
}

bool KtTextBuffer::Equals(const char* pcText) const {
    if (!m_spText || pcText == nullptr) {
        return !m_spText && pcText == nullptr;
    }
    return std::strcmp(m_spText.get(), pcText) == 0;
}
