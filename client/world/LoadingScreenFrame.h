#pragma once

// One whole frame of a map's loading screen, drawn and presented at once while the frame loop
// is blocked in a load: the picture of the map's "MapViewInfo.brn" row over the whole screen
// and the now-loading strip "<menu>loading\NowLoadingTextColor.tga" along the bottom,
// 0.5 + percent x 0.005 of the screen wide and uncovered from its left edge. The world's map
// load and the game framework's entering both draw it.

#include <cstdint>
#include <span>

// What is shown when neither the map's PNG nor its TGA picture opens and the table has no row
// of id 0 to fall back on.
enum class LoadingPictureFallback {
    MAP_TGA,      // the map's own ".tga" name, left to the texture loader
    CAPTION_ONLY, // no picture: the strip alone
};

// DrawLoadingScreenFrame
//   The map's picture "<menu>Loading\<name>.png", else ".tga", else row 0's ".png", else row
//   0's ".tga" untested; without row 0 as eFallback says. A frame is begun only when none is
//   open, the default target group begun (colour, depth and stencil cleared) only when none
//   is active; the picture, then the strip; the group and the frame ended and presented.
//   False, nothing drawn, for an empty row or without a renderer.
bool DrawLoadingScreenFrame(std::span<const std::uint8_t> kViewRow, std::int32_t iPercent,
                            LoadingPictureFallback eFallback);
