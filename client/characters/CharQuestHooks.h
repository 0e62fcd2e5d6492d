#pragma once

// What the characters ask of the quest manager, which lives with the quest windows above them:
// bringing its state up to date and the quest-state record of an NPC (query kind 6). The quest
// windows install their CharQuestHooks at start-up; until then no NPC has a quest state.

#include <cstdint>

class CharQuestHooks {
public:
    static constexpr std::uint32_t kStateSize = 16;

    virtual ~CharQuestHooks() = default;

    // RefreshQuests
    //   QuestManager::Get (made on first use) and its refresh step.
    virtual void RefreshQuests();

    // GetNpcQuestState
    //   The quest manager's query of kind 6 for the NPC's mob id: its 16-byte quest-state
    //   record (the third u32 the sign kind) into pucState; false, all zero, without one.
    virtual bool GetNpcQuestState(std::uint16_t usMobId, std::uint8_t* pucState);
};

// SetCharQuestHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharQuestHooks* SetCharQuestHooks(CharQuestHooks* pkHooks);

// GetCharQuestHooks
//   The installed hooks, or the defaults.
CharQuestHooks& GetCharQuestHooks();
