#pragma once

// What the sound layer asks of the libraries above it: the minimap area the player stands in,
// which chooses the music of the town "Qld". The travel windows own that index; until they
// install their hook the world installs one answering its current minimap area.

#include <cstdint>
#include <functional>

using MiniMapAreaHook = std::function<std::int32_t()>;

// SetMiniMapAreaHook
//   Installs the hook (empty: none) and returns the one before.
MiniMapAreaHook SetMiniMapAreaHook(MiniMapAreaHook hook);

// GetMiniMapAreaIndex
//   The hook's answer; 0 without a hook.
std::int32_t GetMiniMapAreaIndex();
