#pragma once

// The table rows and fields the character look reads: the item rows ("ItemInfo.brn" and
// "ItemViewInfo.brn" by item id), the equip types ("ItemViewEquipTypeInfo.brn", by their first
// u32) and the upgrade effects ("UpEffect.brn", by their first u16). Every field read checks
// the row's length: a row too short for a field does not give it.

#include <cstddef>
#include <cstdint>
#include <string>

// "ItemInfo.brn" fields.
inline constexpr std::uint32_t kItemClassOffset = 102;      // u32, 0-31
inline constexpr std::uint32_t kItemEquipPosOffset = 110;   // u32, 1-28
inline constexpr std::uint32_t kItemWeaponKindOffset = 227; // u32, 17 and 18 two-piece
inline constexpr std::uint32_t kItemDualEffectOffset = 231; // u8
inline constexpr std::uint32_t kItemPetFlagOffset = 381;    // u8

// "ItemViewInfo.brn" fields.
inline constexpr std::uint32_t kViewModelKindOffset = 166;    // u32: 1 model, 2 armour set
inline constexpr std::uint32_t kViewMaleSetOffset = 234;      // u32
inline constexpr std::uint32_t kViewFemaleSetOffset = 238;    // u32
inline constexpr std::uint32_t kViewUpEffectOffset = 534;     // u16
inline constexpr std::uint32_t kViewMaleSubItemsOffset = 632; // 7 entries of 68 bytes
inline constexpr std::uint32_t kViewFemaleSubItemsOffset = 1108;
inline constexpr std::uint32_t kViewEquipTypeOffset = 1584; // u32
inline constexpr std::uint32_t kSubItemEntrySize = 68;      // u32 sub-position, two names
inline constexpr std::uint32_t kSubItemEntries = 7;

// The model kinds of a view row.
inline constexpr std::uint32_t kViewSeparateModel = 1;
inline constexpr std::uint32_t kViewArmourSet = 2;

// "ItemViewEquipTypeInfo.brn": bytes 4, 5, 6 cover body, legs, shoes; byte 7 the hair mask.
inline constexpr std::uint32_t kEquipTypeCoverOffset = 4;
inline constexpr std::uint32_t kEquipTypeMaskOffset = 7;

// "UpEffect.brn": at 1 + L the attached effect, at 13 + L the texture effect of level L.
inline constexpr std::uint32_t kUpEffectAttachedBase = 1;
inline constexpr std::uint32_t kUpEffectTextureBase = 13;
inline constexpr std::uint8_t kNoUpEffect = 0xFF;

// RowU8 / RowU16 / RowU32
//   The field of the row at the offset; false for a null row or one too short for it.
bool RowU8(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint8_t& rucValue);
bool RowU16(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint16_t& rusValue);
bool RowU32(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t& ruiValue);

// RowU8Or / RowU16Or / RowU32Or
//   The field, or the fallback when the row does not give it.
std::uint8_t RowU8Or(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint8_t ucFallback);
std::uint16_t RowU16Or(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                       std::uint16_t usFallback);
std::uint32_t RowU32Or(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                       std::uint32_t uiFallback);

// RowText
//   The text at the offset of the row into pcOut (uiOutSize bytes, at least 1): up to its
//   terminator, uiWidth bytes or the row's end, whichever comes first, cut to the room and
//   terminated. False (pcOut empty) for a null row or one that ends at or before the offset.
bool RowText(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiWidth, char* pcOut,
             std::size_t uiOutSize);

// RowWholeText
//   As RowText, but the whole field of uiWidth bytes must lie in the row (uiWidth 0: the field
//   runs to the row's end and holds at least one byte); false (pcOut empty) otherwise.
bool RowWholeText(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiWidth,
                  char* pcOut, std::size_t uiOutSize);

// LookItemInfo / LookItemView
//   The "ItemInfo.brn" / "ItemViewInfo.brn" row of the id; null without one or the table.
const std::uint8_t* LookItemInfo(std::uint16_t usItemId);
const std::uint8_t* LookItemView(std::uint16_t usItemId);

// FindEquipTypeRow
//   The first "ItemViewEquipTypeInfo.brn" row whose first u32 is the id; null when none.
const std::uint8_t* FindEquipTypeRow(std::uint32_t uiId);

// FindUpEffectRow
//   The first "UpEffect.brn" row whose first u16 is the id; null when none.
const std::uint8_t* FindUpEffectRow(std::uint16_t usId);

// FindNpcViewInfo
//   The first "NPCViewInfo.brn" row whose first u16 is the id; null when none. (The record's
//   model kind is a u32 at offset 2, so only the first two bytes can hold the id, which the
//   view rows give as a u16.)
const std::uint8_t* FindNpcViewInfo(std::uint16_t usId);

// IsTwoPieceWeapon
//   Whether the item row's weapon kind is 17 or 18.
bool IsTwoPieceWeapon(const std::uint8_t* pucItemInfo);

// RowName
//   A 32-byte name field of the row (ReadModelPartRowName).
std::string RowName(const std::uint8_t* pucRow, std::uint32_t uiOffset);
