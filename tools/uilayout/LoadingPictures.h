#pragma once

// The pictures start-up's loading frame shows, under the menu folder: "loading\NowLoading.TGA"
// (the screen, a dark blue picture with a lighter band where the bar runs) and
// "loading\ProgressBar.tga" (the bar, green); and the strip along the bottom of a map's loading
// screen, "loading\NowLoadingTextColor.tga" (from dark to light gold, left to right, so that the
// part a load has uncovered shows). All 32-bit TGA files, rows from the top, opaque.

#include <cstdint>
#include <string>

#include "tools/uilayout/UiSlotTextures.h"

inline constexpr const char kLoadingPictureFile[] = "loading\\NowLoading.TGA";
inline constexpr const char kProgressBarFile[] = "loading\\ProgressBar.tga";
inline constexpr const char kMapLoadingStripFile[] = "loading\\NowLoadingTextColor.tga";

// The two pictures' sizes and colours.
inline constexpr std::uint16_t kLoadingPictureWidth = 256;
inline constexpr std::uint16_t kLoadingPictureHeight = 192;
inline constexpr UiTextureColour kLoadingPictureColour = {16, 24, 64};
inline constexpr UiTextureColour kLoadingBandColour = {40, 56, 112};
inline constexpr std::uint16_t kProgressBarWidth = 64;
inline constexpr std::uint16_t kProgressBarHeight = 8;
inline constexpr UiTextureColour kProgressBarColour = {64, 200, 96};
inline constexpr std::uint16_t kMapLoadingStripWidth = 256;
inline constexpr std::uint16_t kMapLoadingStripHeight = 32;

// MapLoadingStripPixel
//   The strip's colour at (x, y): dark gold at the left edge to light gold at the right.
UiTextureColour MapLoadingStripPixel(std::int32_t x, std::int32_t y);

// LoadingPicturePixel
//   The loading picture's colour at (x, y): the band from 0.74 to 0.78 of its height, else the
//   picture colour.
UiTextureColour LoadingPicturePixel(std::int32_t x, std::int32_t y);

// WriteLoadingPictures
//   Writes the three pictures under clientRoot + "ResMenu\" (folders made when missing) and returns
//   true; false with error naming the file that failed.
bool WriteLoadingPictures(const std::string& clientRoot, std::string& error);
