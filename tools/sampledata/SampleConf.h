#pragma once

// The sample data's property file "Default.conf" in the client root, which the client reads
// at start-up (and a map without a file of its own): both sections the program's registered
// objects read, every key at its starting value, the glow off.
// - "GlowScreenEffect": Enable FALSE, Glowness 0.6, BlendFactor 0.5, GaussFactor 1.0,
//   DownScaling 8.0, NumBlurring 3;
// - "WorldSetting": Ground_DL_Enable FALSE.

#include <string>

// The file's name and its text.
inline constexpr const char kSampleConfName[] = "Default.conf";
extern const char kSampleConfText[];

// WriteSampleConf
//   Writes "Default.conf" into folder and returns true; false with error naming the file when
//   it cannot be written.
bool WriteSampleConf(const std::string& folder, std::string& error);
