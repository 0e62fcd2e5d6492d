// The chat input's history of entered lines and its whisper-partner memory.

#include "client/game/ChatHistory.h"

#include <algorithm>

// Both classes here walk a cursor over a vector of strings. Add leaves the cursor one past the
// newest line, so the first StepBack lands on that line. The pointers returned belong to the
// stored strings and last only until the list changes.
void ChatHistory::Add(const char* pcText) {
    if (pcText != nullptr && (m_kEntries.empty() || m_kEntries.back() != pcText)) {
        m_kEntries.emplace_back(pcText);
    }
    m_iCursor = static_cast<std::int32_t>(m_kEntries.size());
}

const char* ChatHistory::StepBack() {
    m_iCursor = std::max(m_iCursor - 1, 0);
    if (static_cast<std::size_t>(m_iCursor) >= m_kEntries.size()) {
        return nullptr;
    }
    return m_kEntries[static_cast<std::size_t>(m_iCursor)].c_str();
}

const char* ChatHistory::StepForward() {
    const std::int32_t iLast = static_cast<std::int32_t>(m_kEntries.size()) - 1;
    // With three entries and the cursor at 3, min(4, 2) gives 2, the newest line. An empty history
    // leaves -1, which StepBack lifts to 0.
    m_iCursor = std::min(m_iCursor + 1, iLast);
    if (m_kEntries.empty()) {
        return nullptr;
    }
    return m_kEntries[static_cast<std::size_t>(m_iCursor)].c_str();
}

void WhisperRecall::AddPartner(const Name16& kName) {
    const std::string kText = kName.GetText();
    const auto kFound = std::find(m_kPartners.begin(), m_kPartners.end(), kText);
    if (kFound != m_kPartners.end()) {
        m_kPartners.erase(kFound);
    }
    // The cursor stays put while names shift; ClampCursor corrects it before use.
    m_kPartners.push_back(kText);
    while (m_kPartners.size() > kMostPartners) {
        m_kPartners.erase(m_kPartners.begin());
    }
}

const char* WhisperRecall::Previous() {
    if (m_kPartners.empty()) {
        return nullptr;
    }
    m_iCursor--;
    ClampCursor();
    return m_kPartners[static_cast<std::size_t>(m_iCursor)].c_str();
}

const char* WhisperRecall::Next() {
    if (m_kPartners.empty()) {
        return nullptr;
    }
    m_iCursor++;
    ClampCursor();
    return m_kPartners[static_cast<std::size_t>(m_iCursor)].c_str();
}

void WhisperRecall::ClampCursor() {
    // std::clamp needs 0 <= iLast, so both callers return early on an empty list.
    const std::int32_t iLast = static_cast<std::int32_t>(m_kPartners.size()) - 1;
    m_iCursor = std::clamp(m_iCursor, 0, iLast);
}
