#pragma once

// The full-screen loading picture of a map, shared by the loading and zone-transfer screens:
// the picture named by the map's "MapViewInfo.brn" record, else the first record's, else
// shared texture 2, shown stretched to the screen.

#include <cstdint>
#include <span>

class KtWinImage;

// CreateLoadingPicture
//   Loads the picture named at byte 132 of kViewRecord ("<menu>Loading\<name>.png", or the .tga
//   of that name when the PNG cannot be opened), else the one of the first "MapViewInfo.brn"
//   record, else shared texture 2; makes a disabled image window at (0, 0) showing the
//   texture's 1024 x 768 rectangle (a smaller picture whole) stretched to the screen and
//   shows it. The window (held by
//   the window manager), or null when no texture at all or no window results. A record too
//   short for a picture name goes straight to the first record.
KtWinImage* CreateLoadingPicture(std::span<const std::uint8_t> kViewRecord);

// ReleaseLoadingPicture
//   Destroys the picture window through the window manager and sets rpkPicture to null;
//   nothing when it is already null.
void ReleaseLoadingPicture(KtWinImage*& rpkPicture);
