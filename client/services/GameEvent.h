#pragma once

// Deferred game events. The server sends the consequences of a monster's death (experience,
// drops, a level-up) at once, but they are shown only when the death is visible: the handlers
// wrap them in events, whose construction queues them, and the game framework's update runs
// the queue each frame, applying every event whose character is gone, is a player or an NPC,
// or has no hit points left. The kinds are in GameEvents.h.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"

class ChatSink;

class GameEvent {
public:
    // The kinds, as their classes report them.
    static constexpr std::uint32_t kLevelUp = 1;
    static constexpr std::uint32_t kItemDrop = 2;
    static constexpr std::uint32_t kExp = 3;
    static constexpr std::uint32_t kOtherLevelUp = 4;
    static constexpr std::uint32_t kNameNotice = 5;

    virtual ~GameEvent() = default;

    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Apply
    //   Shows the event's consequences.
    virtual void Apply() = 0;

    // Matches
    //   Whether the event belongs to the key (a drop: its ground-item handle); false here.
    virtual bool Matches(std::uint16_t usKey) const;

    // GetChatSink
    //   Where the event's lines go; may be null (no lines).
    ChatSink* GetChatSink() const { return m_pkChatSink; }

    // GetWaitHandle
    //   The handle of the character the event waits for.
    std::uint16_t GetWaitHandle() const { return m_usWaitHandle; }

    // GetKind
    //   The event's kind, 1 to 5.
    std::uint32_t GetKind() const { return m_uiKind; }

protected:
    // GameEvent
    //   Appends the new event to the global queue, which owns it from then on.
    GameEvent(ChatSink* pkChatSink, std::uint16_t usWaitHandle, std::uint32_t uiKind);

private:
    ChatSink* m_pkChatSink;
    std::uint16_t m_usWaitHandle;
    std::uint32_t m_uiKind;
};

// The queue of events waiting to be shown; it owns them.
class GameEventQueue {
public:
    GameEventQueue() = default;

    // ~GameEventQueue
    //   Deletes every queued event without applying it.
    ~GameEventQueue();

    GameEventQueue(const GameEventQueue&) = delete;
    GameEventQueue& operator=(const GameEventQueue&) = delete;

    // Append
    //   Queues the event at the tail (the event's constructor calls it).
    void Append(GameEvent* pkEvent);

    // Process
    //   Walks the queue from its head: every event whose wait handle finds no character, a
    //   player, an NPC or a character whose hit points are not above 0 is applied, unlinked
    //   and deleted; the others stay queued in their order.
    void Process();

    // Clear
    //   Deletes every queued event without applying it.
    void Clear();

    // RemoveQueued
    //   Whether an event of the kind matching the key is queued; with bRemove set every such
    //   event is unlinked and deleted. Writes the queue length, and each removal, to the
    //   debugger output.
    bool RemoveQueued(std::uint32_t uiKind, std::uint16_t usKey, bool bRemove);

    // GetCount
    //   The number of queued events.
    std::uint32_t GetCount() const { return m_kEvents.GetSize(); }

    // GetEvents
    //   The queued events, head first.
    const NiPointerList<GameEvent*>& GetEvents() const { return m_kEvents; }

private:
    NiPointerList<GameEvent*> m_kEvents;
};

// GetGameEventQueue
//   The global queue.
GameEventQueue& GetGameEventQueue();

// ProcessGameEvents
//   GameEventQueue::Process on the global queue (each frame, from the game framework).
void ProcessGameEvents();

// ClearGameEvents
//   GameEventQueue::Clear on the global queue (when the game framework is left).
void ClearGameEvents();

// RemoveQueuedEvents
//   GameEventQueue::RemoveQueued on the global queue; the object-removal handler drops a
//   ground item's pending drop with kind 2 before it is shown.
bool RemoveQueuedEvents(std::uint32_t uiKind, std::uint16_t usKey, bool bRemove);
