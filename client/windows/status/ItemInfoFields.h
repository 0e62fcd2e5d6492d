#pragma once

// Where the fields the item tooltip's builders read lie in an "ItemInfo.brn" row (byte offsets
// inside the record as stored). A text field is given with its width. The
// statistic fields are named next to the statistic lines.

#include <cstdint>

inline constexpr std::uint32_t kItemInfoId = 0;        // u16 item id
inline constexpr std::uint32_t kItemInfoIndexName = 2; // text, the key of the side tables
inline constexpr std::uint32_t kItemInfoIndexNameWidth = 32;
inline constexpr std::uint32_t kItemInfoName = 34; // text, the display name
inline constexpr std::uint32_t kItemInfoNameWidth = 64;
inline constexpr std::uint32_t kItemInfoClassFree = 98;      // u32, 0 = the class line is shown
inline constexpr std::uint32_t kItemInfoItemClass = 102;     // u32 item class 0..31
inline constexpr std::uint32_t kItemInfoStackSize = 106;     // u32 quantity a shop sells together
inline constexpr std::uint32_t kItemInfoHandFlag = 114;      // u8 weapon hand text selector
inline constexpr std::uint32_t kItemInfoAttackDelay = 115;   // u32 weapon speed in 1/1000
inline constexpr std::uint32_t kItemInfoRequiredLevel = 119; // u32 level requirement
inline constexpr std::uint32_t kItemInfoLevelValue2 = 123;   // u32 second level value
inline constexpr std::uint32_t kItemInfoClassMask = 199;     // u32, bit c = class c may use it
inline constexpr std::uint32_t kItemInfoBuyPrice = 203;      // u32 shop price
inline constexpr std::uint32_t kItemInfoSellPrice = 207;     // u32 price paid by a shop
inline constexpr std::uint32_t kItemInfoPointPrice = 211;    // u32 price in the player's points
inline constexpr std::uint32_t kItemInfoGuildPrice = 215;    // u32 price in guild points
inline constexpr std::uint32_t kItemInfoCoinPrice = 219;     // u32 price in gamble coins
inline constexpr std::uint32_t kItemInfoUpgradeId = 237;     // u16 UpgradeInfo row
inline constexpr std::uint32_t kItemInfoBelongType = 273;    // u32 BelongTypeInfo row id
inline constexpr std::uint32_t kItemInfoTitleWord = 277;     // text, the weapon title word
inline constexpr std::uint32_t kItemInfoTitleWordWidth = 32;
inline constexpr std::uint32_t kItemInfoGrade = 309;    // u32 name colour grade 0..5
inline constexpr std::uint32_t kItemInfoUseSkill = 313; // text, the used skill or "-"
inline constexpr std::uint32_t kItemInfoUseSkillWidth = 32;
inline constexpr std::uint32_t kItemInfoSetName = 345; // text, the set's index name or "-"
inline constexpr std::uint32_t kItemInfoSetNameWidth = 32;
