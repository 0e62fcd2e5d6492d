#pragma once

// The bodies of the requests that both a window of the lower libraries and the game framework's
// sender put on the zone connection: the abnormal-state cancel (9/84), the move of an item from
// one slot to another (12/11) and the choice of a worn title (24/1). Each body is laid out here
// once, little-endian, so that every sender of the request sends the same bytes.

#include <array>
#include <cstdint>

// 9/84: u16 the caller's value (the id of the abnormal-state icon clicked).
inline constexpr std::uint16_t kBattleRequest84Department = 9;
inline constexpr std::uint16_t kBattleRequest84Command = 84;
using BattleRequest84Body = std::array<std::uint8_t, 2>;

// MakeBattleRequest84Body
//   The body of 9/84 for the value.
BattleRequest84Body MakeBattleRequest84Body(std::uint16_t usValue);

// 12/11: u16 the source slot reference, u16 the target slot reference.
inline constexpr std::uint16_t kItemSlotPairDepartment = 12;
inline constexpr std::uint16_t kItemSlotPairCommand = 11;
using ItemSlotPairBody = std::array<std::uint8_t, 4>;

// MakeItemSlotPairBody
//   The body of 12/11 for the two slot references (their slot keys).
ItemSlotPairBody MakeItemSlotPairBody(std::uint16_t usSource, std::uint16_t usTarget);

// 24/1: u8 title id, u8 level (low 6 bits), u8 0, u8 0; the gathering title (id 10) carries no
// level, so its bytes 1 to 3 are 0.
inline constexpr std::uint16_t kTitleSelectDepartment = 24;
inline constexpr std::uint16_t kTitleSelectCommand = 1;
inline constexpr std::uint8_t kTitleSelectLevelMask = 0x3F;
inline constexpr std::uint8_t kTitleSelectGatherId = 10;
using TitleSelectBody = std::array<std::uint8_t, 4>;

// MakeTitleSelectBody
//   The body of 24/1 for the title id and the level byte (its top two bits are dropped).
TitleSelectBody MakeTitleSelectBody(std::uint8_t ucTitleId, std::uint8_t ucLevel);
