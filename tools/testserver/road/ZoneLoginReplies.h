#pragma once

// The zone server's side of the zone login: the answer to 6/1 and the character's data that
// comes with an accepted login. The server keeps no quests, skills or charged effects, so their
// lists go out empty in the layouts their readers take; the item list holds the character's
// items of the data file; the main-character message (4/73) follows the item list in the
// layout the client reads (client/shell/MainCharZoneData.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

inline constexpr std::size_t kZoneLoginAcceptedSize = 238;
inline constexpr std::size_t kCharBriefSize = 97;
inline constexpr std::uint32_t kArrivalHp = 100; // current and maximum HP and SP of every arrival
inline constexpr std::uint8_t kBagStorageType = 9;
// The main-character message's HP, SP and three zone values, apart from the brief's.
inline constexpr std::uint32_t kZoneDataHp = 95;
inline constexpr std::uint32_t kZoneDataSp = 85;
inline constexpr std::uint32_t kZoneDataValues[3] = {11, 12, 13};

// Where the server fills the 238-byte zone-login answer.
namespace ZoneLoginAcceptedLayout {
inline constexpr std::size_t kHandle = 0;     // u16
inline constexpr std::size_t kMaxHp = 146;    // u32
inline constexpr std::size_t kMaxSp = 150;    // u32
inline constexpr std::size_t kArrivalX = 230; // u32
inline constexpr std::size_t kArrivalY = 234; // u32
} // namespace ZoneLoginAcceptedLayout

// Where the server fills the 97-byte character brief.
namespace CharBriefLayout {
inline constexpr std::size_t kCharNo = 0; // u32
inline constexpr std::size_t kName = 4;   // 16 bytes
inline constexpr std::size_t kLevel = 21; // u8
inline constexpr std::size_t kHp = 38;    // u32
inline constexpr std::size_t kSp = 42;    // u32
inline constexpr std::size_t kMap = 58;   // 12 bytes
inline constexpr std::size_t kPosX = 70;  // u32
inline constexpr std::size_t kPosY = 74;  // u32
} // namespace CharBriefLayout

// BuildZoneLoginAccepted
//   6/2: the handle, HP and SP maxima of kArrivalHp and the arrival point; all else zero.
ServerReply BuildZoneLoginAccepted(std::uint16_t handle, std::uint32_t x, std::uint32_t y);

// BuildZoneLoginRefused
//   6/4: code and table index.
ServerReply BuildZoneLoginRefused(std::uint16_t code, std::uint8_t tableIndex);

// BuildCharBrief
//   4/56: number, name, level (255 at most), HP and SP kArrivalHp, map and arrival point; all
//   else zero (no experience, money, stat points or learned-skill flag).
ServerReply BuildCharBrief(const RoadCharacter& character, std::uint32_t x, std::uint32_t y);

// BuildShapeInfo
//   4/57: the four appearance bytes.
ServerReply BuildShapeInfo(const RoadAppearance& appearance);

// BuildQuestProgressList
//   4/58: four unread bytes, the empty-first flag 1, a count of 0.
ServerReply BuildQuestProgressList();

// BuildQuestDoneList
//   4/59: four unread bytes and a u16 count of 0.
ServerReply BuildQuestDoneList();

// BuildEntryList36
//   4/60: four unread bytes and a u16 count of 0.
ServerReply BuildEntryList36();

// BuildSkillList
//   4/61: 0 free points, four unread bytes, a u16 count of 0.
ServerReply BuildSkillList();

// BuildPassiveSkillList
//   4/62: a u16 count of 0.
ServerReply BuildPassiveSkillList();

// BuildItemList
//   4/71: the number of items (255 at most are sent), the bag's storage type, flags 1 (empty
//   the bag first), then each item located: u8 length of its data, u16 key, u16 id, the data.
ServerReply BuildItemList(const std::vector<RoadItem>& items);

// BuildMainCharData
//   4/73: the handle, kZoneDataHp and kZoneDataSp, kZoneDataValues and the arrival point, in a
//   body of uiSize bytes (the layout's fields that fit; zeros after them).
ServerReply BuildMainCharData(std::uint16_t handle, std::uint32_t x, std::uint32_t y,
                              std::size_t uiSize = MainCharZoneData::kSize);

// BuildChargedEffectList
//   4/74: a u16 count of 0.
ServerReply BuildChargedEffectList();

// BuildGambleAmounts
//   4/222: the two gamble-house amounts.
ServerReply BuildGambleAmounts(std::uint64_t coins, std::uint64_t amount2);

// BuildArrivalMessages
//   The department-4 messages of an accepted zone login for character (of handle) at (x, y),
//   in the order 4/56, 4/57, 4/58, 4/59, 4/60, 4/61, 4/62, 4/71, 4/73 (of uiMainCharSize
//   bytes), 4/74, 4/222.
std::vector<ServerReply> BuildArrivalMessages(const RoadCharacter& character, std::uint16_t handle,
                                              std::uint32_t x, std::uint32_t y,
                                              std::size_t uiMainCharSize = MainCharZoneData::kSize);
