#pragma once

// The lookups of the in-game code over the data tables. Each answers one row: the bytes of the
// record after its length, as DataTable::GetRecord gives them, or null. Rows are never copied
// and stay valid until exit; DataTable::GetRecordReaderOf reads a row's fields within its size.
//
// The id lookups take an id passed as 32 bits and use its low 16 bits: the holder refuses 65535,
// an id above the table's largest id answers null without reading the index, and so does an id
// without a row or a table that is not loaded. The searches walk the rows in table order and
// answer the first that matches; a row too short for the field a search reads does not match.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/math/NiColor.h"

// RowTextIs
//   Whether the row's text at the offset (its bytes up to its terminator, or to the row's end
//   when the row ends first) is the text; false for a row that ends at or before the offset.
bool RowTextIs(const std::uint8_t* pucRow, std::size_t uiOffset, std::string_view kWanted);

// GetItemInfo / GetMobInfo / GetAbStateInfo / GetAbStateViewInfo / GetActiveSkillInfo /
// GetMapInfoRecord
//   The "ItemInfo.brn", "MobInfo.brn", "AbState.brn", "AbStateView.brn", "ActiveSkill.brn" and
//   "MapInfo.brn" row of the id (a u16 at row offset 0), through the table's id index.
const std::uint8_t* GetItemInfo(std::uint32_t uiItemId);
const std::uint8_t* GetMobInfo(std::uint32_t uiMobId);
const std::uint8_t* GetAbStateInfo(std::uint32_t uiStateId);
const std::uint8_t* GetAbStateViewInfo(std::uint32_t uiStateId);
const std::uint8_t* GetActiveSkillInfo(std::uint32_t uiSkillId);
const std::uint8_t* GetMapInfoRecord(std::uint32_t uiMapId);

// GetActionViewInfo
//   The "ActionViewInfo.brn" row of the action id, whose ids are single bytes at offset 0.
const std::uint8_t* GetActionViewInfo(std::uint32_t uiActionId);

// FindActionEffectInfo
//   The first "ActionEffectInfo.brn" row whose u32 at offset 0 is the key.
const std::uint8_t* FindActionEffectInfo(std::uint16_t usKey);

// FindMobViewInfo
//   The first "MobViewInfo.brn" row whose u16 at offset 0 is the key; null for 65535, even when
//   a row carries it.
const std::uint8_t* FindMobViewInfo(std::uint16_t usKey);

// FindAbStateByKey
//   The first "AbState.brn" row whose u32 at offset 34 is the key.
const std::uint8_t* FindAbStateByKey(std::uint16_t usKey);

// FindSubAbStateByName
//   The first "SubAbState.brn" row whose text at offset 2 is the name; null for a null or empty
//   name.
const std::uint8_t* FindSubAbStateByName(const char* pcName);

// FindScriptMsg
//   The first "ScriptMsg.brn" row whose text at offset 2 is the key; null for a null key.
const std::uint8_t* FindScriptMsg(const char* pcKey);

// GetScriptMsgText
//   The message (the text at offset 34) of the row FindScriptMsg finds; the empty text for a
//   null key (or a row whose message field is cut off by its end), null when no row has the key.
const char* GetScriptMsgText(const char* pcKey);

// FindPassiveSkillInfo
//   The first "PassiveSkill.brn" row whose u16 at offset 0 is the key.
const std::uint8_t* FindPassiveSkillInfo(std::uint16_t usKey);

// FindRidingInfoByName
//   The first "Riding.brn" row whose text at offset 2 is the name; null for a null or empty
//   name.
const std::uint8_t* FindRidingInfoByName(const char* pcName);

// FindMobKillAnnounceText
//   The first "MobKillAnnounceText.brn" row whose u32 at offset 0 is the key.
const std::uint8_t* FindMobKillAnnounceText(std::uint32_t uiKey);

// FindDamageEffect
//   The first "DamageEffect.brn" row whose text at offset 6 is the name and whose byte at 38 is
//   the kind; null for a null or empty name.
const std::uint8_t* FindDamageEffect(const char* pcName, std::uint8_t ucKind);

// FindCollectCard
//   The first "CollectCard.brn" row whose text at offset 2 is the name, of its length: a name
//   that is only the start of a row's never matches. Null for a null name.
const std::uint8_t* FindCollectCard(const char* pcName);

// FindCollectCardView
//   The first "CollectCardView.brn" row whose u16 at offset 0 is the key.
const std::uint8_t* FindCollectCardView(std::uint16_t usKey);

// GetWeaponAttrib
//   The first "WeaponAttrib.brn" row whose u32 at offset 0 is the weapon class.
const std::uint8_t* GetWeaponAttrib(std::uint32_t uiWeaponClass);

// FindActionViewInfoByKey
//   The first "ActionViewInfo.brn" row whose u32 at offset 105 is the key.
const std::uint8_t* FindActionViewInfoByKey(std::uint32_t uiKey);

// FindMHEmotion
//   The first "MHEmotion.brn" row whose u16 furniture id at offset 0 and u8 action id at offset
//   2 are the two given; its u8 at offset 3 is the action position the emote uses.
const std::uint8_t* FindMHEmotion(std::uint16_t usFurnitureId, std::uint8_t ucActionId);

// FindMiniHouseFurnitureByName
//   The first "MiniHouseFurniture.brn" row whose text at offset 2 is the name (double-byte
//   characters compared as units); null for a null name.
const std::uint8_t* FindMiniHouseFurnitureByName(const char* pcName);

// FindGradeItemOption
//   The first "GradeItemOption.brn" row whose text at offset 0 is the name; null for a null or
//   empty name.
const std::uint8_t* FindGradeItemOption(const char* pcName);

// FindMiniHouseByName
//   The first "MiniHouse.brn" row whose text at offset 2 is the name; null for a null or empty
//   name.
const std::uint8_t* FindMiniHouseByName(const char* pcName);

// FindProduceById
//   The first "Produce.brn" row whose u16 at offset 0 is the id; null for an id above 65534.
const std::uint8_t* FindProduceById(std::uint32_t uiId);

// FindProduceByName
//   The first "Produce.brn" row whose text at offset 2 is the name; null for a null name.
const std::uint8_t* FindProduceByName(const char* pcName);

// GetColorInfo
//   Colour uiIndex of "ColorInfo.brn", by row index: (row bytes 4, 5 and 6, 255) / 255 into
//   kColor; magenta (255, 0, 255, 255) / 255 without the table, without that row or for a row
//   too short for the colour. Returns kColor.
NiColorRGBA& GetColorInfo(NiColorRGBA& kColor, std::uint32_t uiIndex);
