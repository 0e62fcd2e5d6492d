/*
 * Holds back game events in one global queue that owns them. Constructing an event links it in,
 * and Process later applies and deletes the ones whose awaited character no longer holds them
 * back. Clear and RemoveQueued delete events without applying them. The free functions at the end
 * forward to the queue that GetGameEventQueue builds on first use.
 */
#include "client/services/GameEvent.h"

#include <cstdio>

#include "client/services/CharacterHooks.h"
#include "platform/system/DebugOutput.h"

bool GameEvent::Matches(std::uint16_t) const {
    return false;
}

GameEvent::GameEvent(ChatSink* pkChatSink, std::uint16_t usWaitHandle, std::uint32_t uiKind)
    : m_pkChatSink(pkChatSink), m_usWaitHandle(usWaitHandle), m_uiKind(uiKind) {
    // The derived part is not built yet, so nothing may call Apply or Matches from here; Append
    // just stores the pointer. Events must come from new, because the queue deletes them.
    GetGameEventQueue().Append(this);
}

GameEventQueue::~GameEventQueue() {
    Clear();
}

void GameEventQueue::Append(GameEvent* pkEvent) {
    if (pkEvent != nullptr) {
        m_kEvents.AddTail(pkEvent);
    }
}

void GameEventQueue::Process() {
    CharacterHooks& rkHooks = GetCharacterHooks();
    NiPointerList<GameEvent*>::Position kPos = m_kEvents.GetHeadPos();
    while (kPos != nullptr) {
        GameEvent* pkEvent = m_kEvents.Get(kPos);
        const EventChar* pkChar = rkHooks.FindCharByHandle(pkEvent->GetWaitHandle());
        // The null test comes first because the later tests use pkChar.
        if (pkChar == nullptr || pkChar->IsPlayer() || pkChar->IsNpc() ||
            pkChar->GetEventHP() <= 0) {
            pkEvent->Apply();
            // RemovePos must leave kPos at the following entry, since this branch does not call
            // GetNext. The event is unlinked before it is deleted.
            m_kEvents.RemovePos(kPos);
            delete pkEvent;
        } else {
            m_kEvents.GetNext(kPos);
        }
    }
}

void GameEventQueue::Clear() {
    while (!m_kEvents.IsEmpty()) {
        delete m_kEvents.RemoveHead();
    }
}

bool GameEventQueue::RemoveQueued(std::uint32_t uiKind, std::uint16_t usKey, bool bRemove) {
    char acLine[96];
    std::snprintf(acLine, sizeof(acLine), "ItemDrop Queue Delete Start: %d \n",
                  static_cast<int>(m_kEvents.GetSize()));
    OutputDebugStringA(acLine);
    bool bFound = false;
    NiPointerList<GameEvent*>::Position kPos = m_kEvents.GetHeadPos();
    while (kPos != nullptr) {
        GameEvent* pkEvent = m_kEvents.Get(kPos);
        // The base Matches answers false, so a kind that does not override it is never found here.
        if (pkEvent->GetKind() == uiKind && pkEvent->Matches(usKey)) {
            bFound = true;
            if (bRemove) {
                m_kEvents.RemovePos(kPos);
                delete pkEvent;
                std::snprintf(acLine, sizeof(acLine), "ItemDrop Queue Delete: %d(%d) \n",
                              static_cast<int>(usKey), static_cast<int>(m_kEvents.GetSize()));
                OutputDebugStringA(acLine);
                continue;
            }
        }
        m_kEvents.GetNext(kPos);
    }
    std::snprintf(acLine, sizeof(acLine), "ItemDrop Queue Delete End: %d \n",
                  static_cast<int>(m_kEvents.GetSize()));
    OutputDebugStringA(acLine);
    return bFound;
}

GameEventQueue& GetGameEventQueue() {
    static GameEventQueue s_kQueue;
    return s_kQueue;
}

void ProcessGameEvents() {
    GetGameEventQueue().Process();
}

void ClearGameEvents() {
    GetGameEventQueue().Clear();
}

bool RemoveQueuedEvents(std::uint32_t uiKind, std::uint16_t usKey, bool bRemove) {
    return GetGameEventQueue().RemoveQueued(uiKind, usKey, bRemove);
}
