#pragma once

// Where the fields the item tooltip's builders read lie in an "ItemInfo.brn" row (byte offsets
// inside the record as stored). A text field is given with its width. The statistic fields are
// named next to the statistic lines.

#include <cstdint>

// The field names of the rows, as the tooltip's texts name them.
namespace ItemInfoField {

inline constexpr std::uint32_t Id = 0;        // u16 item id
inline constexpr std::uint32_t IndexName = 2; // text, the key of the side tables
inline constexpr std::uint32_t IndexNameWidth = 32;
inline constexpr std::uint32_t Name = 34; // text, the display name
inline constexpr std::uint32_t NameWidth = 64;
inline constexpr std::uint32_t ClassFree = 98;      // u32, 0 = the class line is shown
inline constexpr std::uint32_t ItemClass = 102;     // u32 item class 0..31
inline constexpr std::uint32_t StackSize = 106;     // u32 quantity a shop sells together
inline constexpr std::uint32_t HandFlag = 114;      // u8 weapon hand text selector
inline constexpr std::uint32_t AttackDelay = 115;   // u32 weapon speed in 1/1000
inline constexpr std::uint32_t RequiredLevel = 119; // u32 level requirement
inline constexpr std::uint32_t LevelValue2 = 123;   // u32 second level value
inline constexpr std::uint32_t ClassMask = 199;     // u32, bit c = class c may use it
inline constexpr std::uint32_t BuyPrice = 203;      // u32 shop price
inline constexpr std::uint32_t SellPrice = 207;     // u32 price paid by a shop
inline constexpr std::uint32_t PointPrice = 211;    // u32 price in the player's points
inline constexpr std::uint32_t GuildPrice = 215;    // u32 price in guild points
inline constexpr std::uint32_t CoinPrice = 219;     // u32 price in gamble coins
inline constexpr std::uint32_t UpgradeId = 237;     // u16 UpgradeInfo row
inline constexpr std::uint32_t BelongType = 273;    // u32 BelongTypeInfo row id
inline constexpr std::uint32_t TitleWord = 277;     // text, the weapon title word
inline constexpr std::uint32_t TitleWordWidth = 32;
inline constexpr std::uint32_t Grade = 309;    // u32 name colour grade 0..5
inline constexpr std::uint32_t UseSkill = 313; // text, the used skill or "-"
inline constexpr std::uint32_t UseSkillWidth = 32;
inline constexpr std::uint32_t SetName = 345; // text, the set's index name or "-"
inline constexpr std::uint32_t SetNameWidth = 32;

} // namespace ItemInfoField
