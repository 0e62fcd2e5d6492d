#pragma once

// The sample data's prepared portraits of the monsters, under the data folder's
// "game\MobPortrait\": the default "MP_None.png", the sample monster's "Wolf.png", and monster 2's
// "Mob002.tga" (only as TGA, so the portraits find it after the PNG attempt). Every other
// monster names an image that is not there and shows the default.

#include <cstdint>
#include <string>

// The side of every sample portrait, and the monster whose portrait is only a TGA.
inline constexpr std::uint32_t kSamplePortraitSize = 32;
inline constexpr std::uint16_t kSampleTgaPortraitMob = 2;

// SampleMobPortraitName
//   The portrait name a monster's "MobViewInfo.brn" row carries at offset 134: "Wolf" for the
//   sample monster, "Mob%03u" of the id for every other.
std::string SampleMobPortraitName(std::uint16_t id);

// WriteSamplePortraits
//   The three images under folder; false with error naming the file that failed.
bool WriteSamplePortraits(const std::string& folder, std::string& error);
