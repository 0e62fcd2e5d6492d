#pragma once

#include <cstdint>

#include "engine/core/geometry/NiShader.h"
#include "engine/core/object/NiTextHashMap.h"

// The studio's four registries of shaders by name: text keys copied by the map, counted
// values, 37 buckets. They live for the whole program; the application empties them at exit.
using StudioShaderRegistry = NiTextHashMap<NiRefPtr<NiShader>>;

inline constexpr std::uint32_t kStudioShaderRegistryCount = 4;

// GetStudioShaderRegistry
//   Registry uiIndex (0 to 3), or null past the last.
StudioShaderRegistry* GetStudioShaderRegistry(std::uint32_t uiIndex);

// EmptyStudioShaderRegistries
//   Removes every entry of the four registries, releasing their shaders.
void EmptyStudioShaderRegistries();
