#pragma once

// The world's ground markers in the sample data, under "ResSystem\Misc\", each model written by
// the project's scene writer with its texture (an uncompressed 32-bit DDS named after the model)
// beside it:
// - "MoveTargetPoint.nif": a node "MoveTargetPoint" holding a small upright yellow box, the
//   point the player walks to;
// - "CharSelectMark.nif": a node "CharSelectMark" holding the plane "Plane01" whose properties
//   the target ring takes: a white ring texture faded to nothing inside and outside, alpha
//   blending and a white emissive material (the ring's colour is the world's);
// - "SkillAreaMark.nif": a node "SkillAreaMark" holding the plane "Plane01": a light-blue
//   disc with a brighter rim, alpha blending and a white emissive material;
// - "DecalPlane_Shadow.nif": the plane "Editable Mesh" alone: a dark round blob fading to white
//   at its edge, multiplied into what lies below (source ZERO, destination SRCCOLOR).
// The planes span -25 to 25 along x and y, facing up.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiAVObject.h"

struct SampleMiscMarker {
    const char* file;    // relative to the client folder
    const char* plane;   // the object the world looks for, or the model's root name
    const char* texture; // beside the model; null for none
};

inline constexpr SampleMiscMarker kSampleMiscMarkers[] = {
    {"ResSystem\\Misc\\MoveTargetPoint.nif", "MoveTargetPoint", nullptr},
    {"ResSystem\\Misc\\CharSelectMark.nif", "Plane01", "CharSelectMark.dds"},
    {"ResSystem\\Misc\\SkillAreaMark.nif", "Plane01", "SkillAreaMark.dds"},
    {"ResSystem\\Misc\\DecalPlane_Shadow.nif", "Editable Mesh", "DecalPlane_Shadow.dds"},
};

// The textures' side in pixels.
inline constexpr std::uint32_t kSampleMarkerTextureSide = 32;

// BuildSampleMiscMarker
//   The top object of kSampleMiscMarkers[index]'s model; null past the table.
NiRefPtr<NiAVObject> BuildSampleMiscMarker(std::size_t index);

// SampleMiscMarkerTexture
//   The texture of kSampleMiscMarkers[index] as DDS bytes; empty for a model without one.
std::string SampleMiscMarkerTexture(std::size_t index);

// WriteSampleMiscMarkers
//   The models and textures above under folder; false with error naming the file that failed.
bool WriteSampleMiscMarkers(const std::string& folder, std::string& error);
