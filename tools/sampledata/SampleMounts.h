#pragma once

// The sample data's mounts: every "Riding.brn" row rides the written mount actor
// "ResChar\Horse\Horse.kfm" (its seat "#Chair", the rider pose "Idle102000"), but for riding id 2,
// the special mount "ResChar\Wyvern\Wyvern.kfm" (the client's special mount setting starts with
// its name), which has a seat too. Neither names an action file or a texture.

#include <cstdint>
#include <string>

#include "tools/tablewriter/TableWriter.h"

// The riding ids of the two mounts, their models and the rider pose.
inline constexpr std::uint16_t kSampleMountId = 1;
inline constexpr std::uint16_t kSampleSpecialMountId = 2;
inline constexpr const char kSampleMountModel[] = "Horse";
inline constexpr const char kSampleSpecialMountModel[] = "Wyvern";
inline constexpr const char kSampleRiderPose[] = "Idle102000";

// BuildSampleRiding
//   "Riding.brn" of rows rows, ids 1, 2, 3 ...: the model at 2, the rider pose at 66, no action
//   file at 98 and no texture at 164 ("-"), to 196 bytes.
TableWriter BuildSampleRiding(std::uint32_t version, std::uint32_t rows);

// WriteSampleMounts
//   The two mount actors under folder; false with error naming the file that failed.
bool WriteSampleMounts(const std::string& folder, std::string& error);
