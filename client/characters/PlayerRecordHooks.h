#pragma once

// What the characters give the services' deferred game events (client/services/
// CharacterHooks.h): the characters by handle and the player's own, and of the player's record
// the level, the experience and the parameter block a level-up replaces, and the ground items
// a drop shows.

#include "client/services/CharacterHooks.h"

class PlayerRecordHooks : public CharacterHooks {
public:
    // Instance
    //   The program's one PlayerRecordHooks, which the client's start-up wiring installs.
    static PlayerRecordHooks& Instance();

    // FindCharByHandle
    //   CharManager::FindByHandle.
    EventChar* FindCharByHandle(std::uint16_t usHandle) override;

    // GetMainChar
    //   g_PKMAINCHAR.
    EventChar* GetMainChar() override;

    // SetPlayerLevel
    //   g_kPlayerData.SetLevel.
    void SetPlayerLevel(std::uint8_t ucLevel) override;

    // AddPlayerExperience
    //   g_kPlayerData.AddExp.
    void AddPlayerExperience(std::uint32_t uiAmount) override;

    // GetPlayerParameter
    //   The parameter block's value at reported offset uiIndex (0-4: the base values of the
    //   primary stats 0, 1, 2, 3 and 5); 0 for another index.
    std::uint32_t GetPlayerParameter(std::size_t uiIndex) override;

    // SetPlayerParameterBlock
    //   g_kPlayerData.SetLevelUpBlock with the 228 bytes.
    void SetPlayerParameterBlock(const std::uint8_t* pucBlock) override;

    // AddGroundItem
    //   g_kGroundItems.AddFromRecord with the 15-byte record; nothing for a shorter one.
    void AddGroundItem(const std::uint8_t* pucRecord, std::size_t uiSize) override;
};
