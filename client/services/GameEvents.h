#pragma once

// The five kinds of deferred game event. Each is made from its message by Create, which checks
// the message's length first: a short message makes nothing and answers null. A made event is
// queued (GameEvent.h) and owned by the queue.

#include <cstddef>
#include <cstdint>

#include "client/services/GameEvent.h"

// Kind 1: the player's level-up. Payload: u8 new level, u16 handle to wait for, the player's
// 228-byte parameter block.
class LevelUpEvent final : public GameEvent {
public:
    static constexpr std::size_t kPayloadSize = 231;
    static constexpr std::size_t kBlockOffset = 3;
    // The display texts that report a change of the five parameters, in their order.
    static constexpr std::uint32_t kParameterTextIds[5] = {0xE70707EA, 0x93F7FDF7, 0xD8F807F0,
                                                           0xE1FD07EC, 0xDC0B07EB};

    // Create
    //   Queues the event of the message; null for a message shorter than the payload.
    static LevelUpEvent* Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                                std::size_t uiLength);

    // Apply
    //   Sets the player's level, starts "LevelUp" on the player's character, adds a system
    //   line for each reported parameter whose value changes (with the difference), stores
    //   the new block and plays the level-up sound.
    void Apply() override;

private:
    LevelUpEvent(ChatSink* pkChatSink, const std::uint8_t* pucPayload);

    std::uint8_t m_aucPayload[kPayloadSize];
};

// Kind 2: an item dropped by a monster. Payload: u16 ground-item handle, u16 item id, 8 bytes
// of position, u16 handle to wait for, u8.
class ItemDropEvent final : public GameEvent {
public:
    static constexpr std::size_t kPayloadSize = 15;
    static constexpr std::size_t kWaitHandleOffset = 12;

    // Create
    //   Queues the event of the message; null for a message shorter than the payload.
    static ItemDropEvent* Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                                 std::size_t uiLength);

    // Apply
    //   Shows the ground item and plays its drop sound at the waited-for character's position
    //   (no sound when that character is gone).
    void Apply() override;

    // Matches
    //   True when the key is the ground-item handle.
    bool Matches(std::uint16_t usKey) const override;

    // GetGroundItemHandle / GetItemId
    //   The payload's ground-item handle and item id.
    std::uint16_t GetGroundItemHandle() const;
    std::uint16_t GetItemId() const;

private:
    ItemDropEvent(ChatSink* pkChatSink, const std::uint8_t* pucPayload);

    std::uint8_t m_aucPayload[kPayloadSize];
};

// Kind 3: experience gained. Payload: u32 amount, u16 handle to wait for.
class ExpEvent final : public GameEvent {
public:
    static constexpr std::size_t kPayloadSize = 6;
    static constexpr std::uint32_t kTextId = 0xE0EB073C;

    // Create
    //   Queues the event of the message; null for a message shorter than the payload.
    static ExpEvent* Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                            std::size_t uiLength);

    // Apply
    //   Adds the amount to the player's experience and, when it is not 0, a system line.
    void Apply() override;

    // GetAmount
    //   The experience amount.
    std::uint32_t GetAmount() const { return m_uiAmount; }

private:
    ExpEvent(ChatSink* pkChatSink, std::uint32_t uiAmount, std::uint16_t usWaitHandle);

    std::uint32_t m_uiAmount;
};

// Kind 4: another character's level-up. Payload: u16 handle of that character, u16 handle to
// wait for.
class OtherLevelUpEvent final : public GameEvent {
public:
    static constexpr std::size_t kPayloadSize = 4;

    // Create
    //   Queues the event of the message; null for a message shorter than the payload.
    static OtherLevelUpEvent* Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                                     std::size_t uiLength);

    // Apply
    //   Starts "LevelUp" on the character's root node when the character exists.
    void Apply() override;

private:
    OtherLevelUpEvent(ChatSink* pkChatSink, std::uint16_t usCharHandle, std::uint16_t usWaitHandle);

    std::uint16_t m_usCharHandle;
};

// Kind 5: a notice naming a character.
class NameNoticeEvent final : public GameEvent {
public:
    // A character name's bytes, and the notice's display text.
    static constexpr std::size_t kNameSize = 16;
    static constexpr std::uint32_t kTextId = 0xD0483643;

    // Create
    //   Queues a notice waiting for usWaitHandle with the name of the character of
    //   usCharHandle (at most 16 bytes, up to its terminator); null, nothing queued, when that
    //   character does not exist or is a monster in action.
    static NameNoticeEvent* Create(ChatSink* pkChatSink, std::uint16_t usWaitHandle,
                                   std::uint16_t usCharHandle);

    // Apply
    //   Adds a notice line with the name.
    void Apply() override;

    // GetName
    //   The copied name, terminated.
    const char* GetName() const { return m_acName; }

private:
    NameNoticeEvent(ChatSink* pkChatSink, std::uint16_t usWaitHandle, const char* pcName);

    char m_acName[kNameSize + 1];
};
