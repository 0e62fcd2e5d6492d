#pragma once

// Where the game framework's message lines go: the framework implements it, the deferred game
// events hold a pointer to it and add their lines.

#include <cstdint>

// The chat-line categories the services use.
inline constexpr std::uint32_t kChatCategorySystem = 24;
inline constexpr std::uint32_t kChatCategoryNotice = 25;

class ChatSink {
public:
    virtual ~ChatSink() = default;

    // AddLine
    //   Adds a line of the category; the services always pass 0 as uiValue.
    virtual void AddLine(std::uint32_t uiCategory, const char* pcText, std::uint32_t uiValue) = 0;
};
