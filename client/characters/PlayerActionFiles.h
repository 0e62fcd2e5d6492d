#pragma once

// The action files of the ten player models, registered at start-up under the key
// class x 256 + gender (class 1, 6, 11, 16 or 21; gender 1 for the "-M" models, 0 for the "-F"
// ones). The registry keeps each model's name; the files' records are read once the action-file
// reader exists.

#include <cstdint>

// The number of player models.
inline constexpr std::uint32_t kPlayerModelCount = 10;

// LoadPlayerActionFiles
//   Registers the ten player models in the order "Fighter-M", "Fighter-F", "Cleric-M" ...
//   "Joker-F" under their keys, replacing what an earlier call registered; true.
bool LoadPlayerActionFiles();

// GetPlayerActionKey
//   The key of a base class (1, 6, 11, 16, 21) and a gender (1 male, 0 female):
//   class x 256 + gender.
constexpr std::uint32_t GetPlayerActionKey(std::uint32_t uiClass, std::uint32_t uiGender) {
    return uiClass * 256 + uiGender;
}

// FindPlayerActionModel
//   The model name registered under the key; null for a key without a model.
const char* FindPlayerActionModel(std::uint32_t uiKey);

// GetPlayerActionFileCount
//   The number of models registered: 0 before LoadPlayerActionFiles, then 10.
std::uint32_t GetPlayerActionFileCount();
