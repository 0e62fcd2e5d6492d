#pragma once

// The three caches of loaded action files, each a hash map of 37 buckets from a u32 key to the
// file it owns until FreeActionFiles or program exit:
//   ClassActionFiles  the ten player models, key class x 256 + sex (class 1, 6, 11, 16 or 21;
//                     sex 1 for the "-M" models, 0 for the "-F" ones), loaded at start-up;
//   MobActionFiles    monsters by mob id, loaded on first request from the model's
//                     "MobViewInfo.brn" row;
//   MountActionFiles  mounts by riding id, loaded on first request from the "Riding.brn" row.
// A load that fails is not kept, so the next request tries again.

#include <cstdint>

class ActionFile;

// The number of player models.
inline constexpr std::uint32_t kPlayerModelCount = 10;

// LoadClassActionFiles
//   Loads the ten player model files in the order "Fighter-M", "Fighter-F", "Cleric-M" ...
//   "Joker-F" into ClassActionFiles under their keys, each keeping its model name; a file that
//   fails to load is skipped (and drops what an earlier call kept under its key). A file kept
//   from an earlier call is loaded again into the same holder. True.
bool LoadClassActionFiles();

// LoadPlayerActionFiles
//   The start-up table step: LoadClassActionFiles.
bool LoadPlayerActionFiles();

// GetPlayerActionKey
//   The key of a base class (1, 6, 11, 16, 21) and a sex (1 male, 0 female): class x 256 + sex.
constexpr std::uint32_t GetPlayerActionKey(std::uint32_t uiClass, std::uint32_t uiGender) {
    return uiClass * 256 + uiGender;
}

// FindClassActionFile
//   The player file of the class's line (GetBaseClassId) and the sex byte; null when it was
//   not loaded.
ActionFile* FindClassActionFile(std::uint8_t ucClassId, std::uint8_t ucSex);

// FindPlayerActionModel
//   The model name of the player file kept under the key; null for a key without a file.
const char* FindPlayerActionModel(std::uint32_t uiKey);

// GetPlayerActionFileCount
//   The number of player files kept: 0 before LoadClassActionFiles, 10 when all were found.
std::uint32_t GetPlayerActionFileCount();

// FindMobActionFile
//   The cached file of the monster, else the file named at offset 34 of its "MobViewInfo.brn"
//   row, loaded and cached; null when the "MobInfo.brn" holder refuses the id, the monster has
//   no view row or the file does not load.
ActionFile* FindMobActionFile(std::uint16_t usMobId);

// FindMountActionFile
//   The same for a mount: the file named at offset 98 of its "Riding.brn" row.
ActionFile* FindMountActionFile(std::uint32_t uiRidingId);

// FreeActionFiles
//   Deletes every file of the three caches, which are then empty.
void FreeActionFiles();
