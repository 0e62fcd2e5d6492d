#pragma once

// The four skill tables and the lookups on them. "ActiveSkill.brn" holds every usable skill
// (combat and production alike, one record per skill level), "ActiveSkillView.brn" their
// icons, "PassiveSkill.brn" and "PassiveSkillView.brn" the passive skills. They load at start-up
// into their id-indexed holders (DataTableHolders.h); "ActiveSkill.brn" also gets an index by
// internal name. The records of one skill family carry consecutive ids in level order and are
// named base + two-digit level ("Slash01", "Slash02" ...).
//
// Every field is read inside its record: a record too short for a field counts as absent for
// the lookup that reads it.

#include <array>
#include <cstdint>

#include "client/game/base/GameTableLookups.h"

// Where the fields the lookups read lie in an "ActiveSkill.brn" record's data.
inline constexpr std::uint32_t kActiveSkillNameOffset = 2;
inline constexpr std::uint32_t kActiveSkillNameSize = 32;
inline constexpr std::uint32_t kActiveSkillFlagOffset = 188;
inline constexpr std::uint32_t kActiveSkillCooldownOffset = 203;
inline constexpr std::uint32_t kActiveSkillCooldownReductionOffset = 503; // level 1 of category 4

// Where an "ActiveSkillView.brn" record keeps its name (up to its icon index at 39).
inline constexpr std::uint32_t kActiveSkillViewNameOffset = 2;
inline constexpr std::uint32_t kActiveSkillViewNameSize = 37;

// Skill ids from here on are production entries, which have no power levels.
inline constexpr std::uint16_t kFirstProductionSkillId = 20000;

// The id that names no skill.
inline constexpr std::uint16_t kNoSkillId = 0xFFFF;

// The name of the "ActiveSkillView.brn" record whose id is the mini-room skill.
inline constexpr const char* kMiniRoomSkillName = "MiniRoomSkill";

// The power levels of a skill in power categories 1 to 4.
using SkillPower = std::array<std::uint8_t, 4>;

// A learned active skill as the learned-skill list keeps it: the id and its four power levels.
struct LearnedActiveSkill {
    std::uint16_t usId;
    SkillPower aucPower;
};

// LearnedActiveSkillSource
//   The first learned active record of the id; null when the skill is not learned.
using LearnedActiveSkillSource = const LearnedActiveSkill* (*)(std::uint16_t usId);

// SetLearnedActiveSkillSource
//   Installs the learned-skill list's lookup and returns the one it replaces; until the list
//   installs one (and after null), no skill is learned.
LearnedActiveSkillSource SetLearnedActiveSkillSource(LearnedActiveSkillSource pfnSource);

// LoadSkillTables
//   Loads "ActiveSkill.brn", "ActiveSkillView.brn", "PassiveSkill.brn" and
//   "PassiveSkillView.brn" from the data directory in this order, then the name index over
//   "ActiveSkill.brn"; false at the first table that is missing, unreadable, of another version
//   or without records (the tables after it not loaded), with no message; true when all four
//   loaded.
bool LoadSkillTables();

// FindActiveSkillByName
//   The "ActiveSkill.brn" record of the internal name (exact), the first of the table with it;
//   null for a null name or one no record carries.
const std::uint8_t* FindActiveSkillByName(const char* pcName);

// FindActiveSkillViewByName
//   The first "ActiveSkillView.brn" record in table order named exactly so; null when none.
const std::uint8_t* FindActiveSkillViewByName(const char* pcName);

// GetSkillFamily
//   The id of the level-01 record of the id's family, with uiLevelCount set to the number of
//   consecutive levels found plus one. 65535 with uiLevelCount = 1 for an id without a record;
//   65535 with uiLevelCount unchanged for a name of 32 characters or more or a family without a
//   level-01 record.
std::uint16_t GetSkillFamily(std::uint16_t usId, std::uint32_t& uiLevelCount);

// SumFamilyPower
//   The power levels of the id's family summed (eight-bit sums) over its learned levels from
//   01 up to the first level that does not exist, is named otherwise or is not learned; zeros
//   for an id of 20000 or more and wherever GetSkillFamily finds no family.
SkillPower SumFamilyPower(std::uint16_t usId);

// GetSkillCooldownMs
//   The record's cooldown in milliseconds, less the reduction of the family's summed
//   category-4 level when that is not 0 (never below 0); 0 without a record.
std::uint32_t GetSkillCooldownMs(std::uint16_t usId);

// IsActiveSkillFlagged
//   True when the id's "ActiveSkill.brn" record exists and its byte at 188 is not 0.
bool IsActiveSkillFlagged(std::uint16_t usId);

// IsMiniRoomSkill
//   True when the "ActiveSkillView.brn" record named "MiniRoomSkill" exists and carries the id.
bool IsMiniRoomSkill(std::uint16_t usId);
