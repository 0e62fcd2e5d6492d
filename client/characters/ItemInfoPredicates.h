#pragma once

// Small queries over the item tables that the item, inventory, model and window code share:
// the weapon-type predicates that put a worn weapon's "ItemInfo.brn" row into an animation
// family, and the lookups of set-item, belong-type and charged-effect rows. They only read the
// loaded tables; a row too short for a field the query reads does not match. The index of the
// item rows by name is ItemNameIndex.h.

#include <cstdint>
#include <vector>

// "ItemInfo.brn" row fields of the predicates: a byte (0 or not 0) that splits weapon kinds at
// 114, the weapon type (u32) at 223.
inline constexpr std::uint32_t kItemWeaponSplitOffset = 114;
inline constexpr std::uint32_t kItemWeaponTypeOffset = 223;

// IsWeaponAniFamily10 / 20 / 30 / 40 / 60 / 70 / 80 / 90
//   Whether the row's weapon belongs to the animation family:
//     10: byte 114 is 0 and the type is 1, 4, 5, 6, 7, 8, 9 or 13;
//     20: byte 114 is not 0 and the type is 1, 5, 6, 7, 8, 9, 13 or 17;
//     30: the type is 2 (asked of the other hand's item when the weapon hand is empty);
//     40: the type is 10;
//     60: the type is 3 or 11;
//     70: byte 114 is not 0 and the type is 4;
//     80: byte 114 is not 0 and the type is 16;
//     90: the type is 18.
//   False for null.
bool IsWeaponAniFamily10(const std::uint8_t* pucItemInfo);
bool IsWeaponAniFamily20(const std::uint8_t* pucItemInfo);
bool IsWeaponAniFamily30(const std::uint8_t* pucItemInfo);
bool IsWeaponAniFamily40(const std::uint8_t* pucItemInfo);
bool IsWeaponAniFamily60(const std::uint8_t* pucItemInfo);
bool IsWeaponAniFamily70(const std::uint8_t* pucItemInfo);
bool IsWeaponAniFamily80(const std::uint8_t* pucItemInfo);
bool IsWeaponAniFamily90(const std::uint8_t* pucItemInfo);

// FindWeaponAniFamily
//   The first family whose predicate holds for the weapon's row, tried in the order 10, 20,
//   40, 60, 70, 80, 90 as the model assembly does (30 is asked of the other hand apart, 50 is
//   never given); 0 when none holds.
std::uint32_t FindWeaponAniFamily(const std::uint8_t* pucItemInfo);

// FindSetItemViewByName / FindSetItemEffectByName
//   The first "SetItemView.brn" / "SetItemEffect.brn" row, in row order, whose name (the text
//   at row offset 0) equals the text exactly; null for a null or empty text and when none does.
const std::uint8_t* FindSetItemViewByName(const char* pcName);
const std::uint8_t* FindSetItemEffectByName(const char* pcName);

// FindSetItemRows
//   Appends to the list, in row order, every "SetItem.brn" row whose set name (the text at row
//   offset 33) equals the text exactly; a null text adds nothing.
void FindSetItemRows(const char* pcName, std::vector<const std::uint8_t*>& kRows);

// FindBelongTypeInfo
//   The first "BelongTypeInfo.brn" row, in row order, whose first u32 is the id; null when none.
const std::uint8_t* FindBelongTypeInfo(std::uint32_t uiId);

// FindChargedEffectByName
//   The first "ChargedEffect.brn" row, in row order, whose name (the text at row offset 2)
//   equals the text exactly; null for a null text and when none does.
const std::uint8_t* FindChargedEffectByName(const char* pcName);
