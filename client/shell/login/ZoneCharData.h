#pragma once

// The receivers of the character data a zone server sends after a zone login, shared by the
// zone login framework and the zone transfer: each checks its body against its layout before
// a field is read and hands it to the record it fills. A body that breaks its layout is
// refused (logged, its connection failed, nothing applied) and still counts as consumed.

#include <cstdint>

class KtNetConnection;

// The character data's department and commands.
inline constexpr std::uint16_t kCharDataDepartment = 4;
inline constexpr std::uint16_t kCharBriefCommand = 56;
inline constexpr std::uint16_t kShapeCommand = 57;
inline constexpr std::uint16_t kQuestListCommand = 58;
inline constexpr std::uint16_t kQuestDataCommand = 59;
inline constexpr std::uint16_t kStoredRecordsCommand = 60;
inline constexpr std::uint16_t kSkillListCommand = 61;
inline constexpr std::uint16_t kSkillIdsCommand = 62;
inline constexpr std::uint16_t kInventoryCommand = 71;
inline constexpr std::uint16_t kMainCharCommand = 73;
inline constexpr std::uint16_t kChargedEffectsCommand = 74;
inline constexpr std::uint16_t kGambleAmountsCommand = 222;

// The bodies' fixed sizes and the counted lists' header and entry sizes.
inline constexpr std::uint32_t kCharBriefSize = 97;
inline constexpr std::uint32_t kCharBriefSkillFlagOffset = 93;
inline constexpr std::uint32_t kShapeSize = 4;
inline constexpr std::uint32_t kStoredRecordsCountOffset = 4;
inline constexpr std::uint32_t kStoredRecordsHeader = 6;
inline constexpr std::uint32_t kStoredRecordSize = 36;
inline constexpr std::uint32_t kSkillIdsHeader = 2;
inline constexpr std::uint32_t kSkillIdSize = 2;
inline constexpr std::uint32_t kChargedEffectsHeader = 2;
inline constexpr std::uint32_t kChargedEffectSize = 14;
inline constexpr std::uint32_t kGambleAmountsSize = 16;

// The store setting the zone server may send with the character data (36/16, a u8).
inline constexpr std::uint16_t kStoreSettingDepartment = 36;
inline constexpr std::uint16_t kStoreSettingCommand = 16;
inline constexpr std::uint32_t kStoreSettingSize = 1;
inline constexpr std::uint8_t kStoreSettingMaximum = 20;

// ReceiveZoneCharData
//   Takes one of the character data messages 4/56 to 4/62, 4/71, 4/73, 4/74 and 4/222: checks
//   its body (refusing it on pkConnection when it does not fit) and hands it on. Returns
//   uiLength for those messages, 0 for any other (not handled).
std::uint32_t ReceiveZoneCharData(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                                  std::uint32_t uiCommand, std::uint32_t uiLength,
                                  const std::uint8_t* pucBody);

// ReceiveStoreSetting
//   36/16: a one-byte body whose value, when 20 or less, replaces the store setting; a larger
//   value changes nothing. Returns uiLength (consumed), also when the body is refused.
std::uint32_t ReceiveStoreSetting(KtNetConnection* pkConnection, std::uint32_t uiLength,
                                  const std::uint8_t* pucBody);
