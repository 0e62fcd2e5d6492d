#pragma once

// The chat input's two memories: the lines the player entered (ChatHistory, oldest first, no
// limit: they are typed by hand) with the cursor that the recall keys move, and the whisper
// partners (WhisperRecall, least recently used first, at most 99) with the recall state that
// the chat input's "/w " shortcut runs through.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/services/Name16.h"

class ChatHistory {
public:
    // Add
    //   Appends the text unless it equals the last entry byte for byte; the cursor is set to
    //   the entry count in both cases. A null text is not added.
    void Add(const char* pcText);

    // StepBack
    //   The cursor one back (not below 0); the entry at the cursor, or null when the cursor is
    //   at or past the end.
    const char* StepBack();

    // StepForward
    //   The cursor one forward, not past the last entry (-1 for an empty history); the entry
    //   at the cursor, or null for an empty history.
    const char* StepForward();

    const std::vector<std::string>& GetEntries() const { return m_kEntries; }
    std::int32_t GetCursor() const { return m_iCursor; }

private:
    std::vector<std::string> m_kEntries;
    std::int32_t m_iCursor = 0;
};

class WhisperRecall {
public:
    // The recall states: idle, recalling partners, finished until the input is emptied.
    enum State : std::uint32_t { kIdle = 0, kRecalling = 1, kFinished = 2 };
    // At most this many partners are kept.
    static constexpr std::size_t kMostPartners = 99;

    // AddPartner
    //   A listed name moves to the end, another is appended; then the least recently used go
    //   while more than kMostPartners remain.
    void AddPartner(const Name16& kName);

    // Previous / Next
    //   Null with no partner; otherwise the cursor one back (not below 0) or one forward (not
    //   past the last partner) and the partner at the cursor.
    const char* Previous();
    const char* Next();

    const std::vector<std::string>& GetPartners() const { return m_kPartners; }
    std::uint32_t GetState() const { return m_uiState; }
    void SetState(std::uint32_t uiState) { m_uiState = uiState; }
    std::int32_t GetCursor() const { return m_iCursor; }
    void SetCursor(std::int32_t iCursor) { m_iCursor = iCursor; }

private:
    // ClampCursor
    //   The cursor within the partners (the list is not empty).
    void ClampCursor();

    std::uint32_t m_uiState = kIdle;
    std::vector<std::string> m_kPartners;
    std::int32_t m_iCursor = 0;
};
