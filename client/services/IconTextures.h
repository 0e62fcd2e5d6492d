#pragma once

// The textures of the interface: icons found by name and cached for the rest of the run, and
// the 28 shared interface sheets ("slots") that windows ask for by number, each loaded on first
// use. Both are source textures made from the pixel data the engine's image converter reads
// from a file under the menu folder. A file that cannot be read gives null and no message; the
// next request tries the file again.

#include <cstdint>

#include "engine/core/image/NiSourceTexture.h"

// The number of slot textures.
inline constexpr std::uint32_t kSlotTextureCount = 28;

// GetSlotTextureName
//   The file name of slot under the menu folder, without ".tga"; null for 28 or more.
const char* GetSlotTextureName(std::uint32_t slot);

// CreateTextureFromFile
//   A source texture of the pixel data that the current image converter reads from path, with
//   the format preferences (default layout, default alpha, no mipmaps); null when there is no
//   converter, the file is not read or the texture cannot be made.
NiSourceTexturePtr CreateTextureFromFile(const char* path);

// LoadIconTexture
//   The texture of menu folder + "Icon\" + name + ".dds", read once and then taken from the
//   icon cache (names compare case-sensitively); null when the file cannot be read (nothing is
//   cached). The cache keeps the reference: a caller that keeps the pointer takes its own.
NiSourceTexture* LoadIconTexture(const char* name);

// GetSlotTexture
//   The slot's texture, read from menu folder + name + ".tga" when the slot is empty; null for
//   a slot of 28 or more (no file is touched) or when the file cannot be read.
NiSourceTexture* GetSlotTexture(std::uint32_t slot);

// ReleaseSlotTexture
//   Drops the slot's reference, so that the next GetSlotTexture reads the file again; slots of
//   28 or more are ignored.
void ReleaseSlotTexture(std::uint32_t slot);

// ReleaseAllSlotTextures
//   Drops the references of all 28 slots (exit step).
void ReleaseAllSlotTextures();

// ClearIconCache
//   Empties the icon cache (exit step).
void ClearIconCache();
