#pragma once

// The sample data's monster: every "MobInfo.brn" row is a monster of the written creature actor
// "ResChar\Wolf\Wolf.kfm" (its "MobViewInfo.brn" row names the model and the action file
// "ResChar\Action\Wolf.dat"), standing at full scale with hit points and speeds.

#include <cstdint>
#include <string>

#include "tools/tablewriter/TableWriter.h"

// The monster id of the sample monster, and its model (the actor folder and the action file's
// name) and display name.
inline constexpr std::uint16_t kSampleMonsterId = 1;
inline constexpr const char kSampleMonsterModel[] = "Wolf";
inline constexpr const char kSampleMonsterName[] = "Grey Wolf";

// AppendSampleMobInfo
//   A "MobInfo.brn" row's fields after its id and key name: the display name at 34 (the sample
//   monster's, else "Monster <id>"), hit points at 70, walk and run speeds at 74 and 78, the NPC
//   byte at 82 (0), the scale at 83 (1000, full size), the weapon kinds at 87 and 91 (1), the
//   kind at 99 (1) and the range at 104, to 110 bytes.
void AppendSampleMobInfo(TableRecord& record, std::uint16_t id);

// AppendSampleMobView
//   A "MobViewInfo.brn" row's fields after its id and name: the model at 34 (kSampleMonsterModel),
//   no texture at 66, no projectile at 98 and 102, the portrait (SampleMobPortraitName) at 134,
//   no NPC view record at 174, no shake row at 178
//   and no greyscale at 180, to 182 bytes.
void AppendSampleMobView(TableRecord& record, std::uint16_t id);

// WriteSampleMonsters
//   The monster's creature actor and its action file under folder; false with error naming the
//   file that failed.
bool WriteSampleMonsters(const std::string& folder, std::string& error);
