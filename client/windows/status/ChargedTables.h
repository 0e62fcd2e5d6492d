#pragma once

// The item-mall tables the buff bars and the charged items window read: the icon and the
// message of a charged effect ("ChargedIconItem.brn", "ChargedMessageItem.brn", both found by
// the name of the effect's "ChargedEffect.brn" row) and where their fields lie.

#include <cstddef>
#include <cstdint>

// The names and texts of the rows are 32-byte fields.
inline constexpr std::size_t kChargedNameSize = 32;

// "ChargedEffect.brn": the u16 effect id at 0, its name at 2.
inline constexpr std::uint32_t kChargedEffectNameOffset = 2;

// "ChargedIconItem.brn": the name at 2, the u32 icon cell at 34, the icon sheet's name at 38,
// the display name at 70.
inline constexpr std::uint32_t kChargedIconNameOffset = 2;
inline constexpr std::uint32_t kChargedIconCellOffset = 34;
inline constexpr std::uint32_t kChargedIconSheetOffset = 38;
inline constexpr std::uint32_t kChargedIconDisplayNameOffset = 70;

// "ChargedMessageItem.brn": the name at 2.
inline constexpr std::uint32_t kChargedMessageNameOffset = 2;

// ReadChargedText
//   The 32-byte text field of the row at the offset, always terminated, into acText; false
//   for a null row or one too short for the field.
bool ReadChargedText(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                     char (&acText)[kChargedNameSize + 1]);

// FindChargedIconItem / FindChargedMessageItem
//   The first row, in table order, whose name begins with the given text (compared over the
//   text's length); null for a null text, without the table or without a match.
const std::uint8_t* FindChargedIconItem(const char* pcName);
const std::uint8_t* FindChargedMessageItem(const char* pcName);
