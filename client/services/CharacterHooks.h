#pragma once

// What the deferred game events ask of the characters, the player's record and the ground
// items, which live above the services: the characters' code installs its CharacterHooks at
// start-up. Until then the default answers: no character is found, the player's record
// changes nothing and reads 0, and no ground item is shown.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/NiPoint3.h"

class NiNode;

// A character as the events read it (the characters' Char implements it).
class EventChar {
public:
    virtual ~EventChar() = default;

    // GetEventHP
    //   The hit points on the client, signed: a value at or below 0 is a dead character.
    virtual std::int32_t GetEventHP() const = 0;

    // IsPlayer
    //   True for a player character (the player flag is 1).
    virtual bool IsPlayer() const = 0;

    // IsNpc
    //   True for a non-player character that counts as an NPC.
    virtual bool IsNpc() const = 0;

    // IsMobActive
    //   True for a monster in action (a non-player character not shown as a house).
    virtual bool IsMobActive() const = 0;

    // GetName
    //   The character's 16-byte name, not always terminated within the 16 bytes.
    virtual const char* GetName() const = 0;

    // GetPosition
    //   The character's position.
    virtual NiPoint3 GetPosition() const = 0;

    // GetRootNode
    //   The character's root scene node; null while its model is not loaded.
    virtual NiNode* GetRootNode() const = 0;
};

class CharacterHooks {
public:
    // The size of the player's parameter block that a level-up replaces.
    static constexpr std::size_t kParameterBlockSize = 228;
    // The five parameters a level-up reports: their offsets in the parameter block.
    static constexpr std::size_t kParameterCount = 5;
    static constexpr std::size_t kParameterOffsets[kParameterCount] = {16, 24, 32, 40, 56};

    virtual ~CharacterHooks() = default;

    // FindCharByHandle
    //   CharManager::FindByHandle: the character of the handle (the player's own too), or null;
    //   65535 is never found.
    virtual EventChar* FindCharByHandle(std::uint16_t usHandle);

    // GetMainChar
    //   The player's own character; null before there is one.
    virtual EventChar* GetMainChar();

    // SetPlayerLevel
    //   PlayerData::SetLevel.
    virtual void SetPlayerLevel(std::uint8_t ucLevel);

    // AddPlayerExperience
    //   PlayerData::AddExperience: adds the amount to the player's 64-bit experience.
    virtual void AddPlayerExperience(std::uint32_t uiAmount);

    // GetPlayerParameter
    //   The stored value of reported parameter 0-4 (the u32 at its block offset); 0 here.
    virtual std::uint32_t GetPlayerParameter(std::size_t uiIndex);

    // SetPlayerParameterBlock
    //   PlayerData::SetParameterBlock: stores the 228-byte block.
    virtual void SetPlayerParameterBlock(const std::uint8_t* pucBlock);

    // AddGroundItem
    //   GroundItems::Add: shows the dropped item of the 15-byte ground-item record.
    virtual void AddGroundItem(const std::uint8_t* pucRecord, std::size_t uiSize);
};

// SetCharacterHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharacterHooks* SetCharacterHooks(CharacterHooks* pkHooks);

// GetCharacterHooks
//   The installed hooks, or the defaults.
CharacterHooks& GetCharacterHooks();
