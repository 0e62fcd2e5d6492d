#pragma once

// The skill slots' view of an "ActiveSkillView.brn" row: the icon atlas and cell and the
// background colour.

#include <cstdint>

#include "client/ui/KtUiHooks.h"

// Where the fields lie in an "ActiveSkillView.brn" row.
inline constexpr std::uint32_t kActiveSkillViewIconIndexOffset = 39;
inline constexpr std::uint32_t kActiveSkillViewIconNameOffset = 43;
inline constexpr std::uint32_t kActiveSkillViewColorOffset = 75; // three u32, 4 bytes apart

// GetActiveSkillViewRow
//   The skill's "ActiveSkillView.brn" row through the table's id index; null for 65535, an id
//   above the largest, an id without a row, or before the table loaded.
const std::uint8_t* GetActiveSkillViewRow(std::uint16_t usSkillId);

// ReadActiveSkillViewInfo
//   The fields of the row into rkInfo; false (rkInfo untouched) for a null row or one too
//   short for any of them.
bool ReadActiveSkillViewInfo(const std::uint8_t* pucRow, KtActiveSkillViewInfo& rkInfo);

// GetActiveSkillViewInfo
//   ReadActiveSkillViewInfo of the skill's row; false without one.
bool GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo);
