#pragma once

// Effect models of the sample data under "ResEffect\", written by the project's scene writer:
// - "MineSuc.nif": a small gold spark that a transform controller lifts kSampleMineSucRise
//   units over kSampleMineSucSeconds and then holds (the effect ends with its controller);
// - "Arrow.nif": an arrow projectile. Its shaft "ArrowShaft" lies along y with the head at
//   -y (the launch turns a model's +y away from its target). The node "AfterImg000" at the
//   shaft's tail holds the plane "AfterImgPlane" (hidden; the trail takes its additive
//   blending), the dummies "AftImgDummy0" and "AftImgDummy1" kSampleArrowDummyGap units apart
//   across the shaft, and a text key at time 0 with the trail's settings "Type 0 Width 8.0".

#include <string>

#include "engine/core/scene/NiNode.h"

inline constexpr const char* kSampleMineSucFile = "ResEffect\\MineSuc.nif";
inline constexpr const char* kSampleArrowFile = "ResEffect\\Arrow.nif";

// The spark's play time and how far it rises.
inline constexpr float kSampleMineSucSeconds = 1.0f;
inline constexpr float kSampleMineSucRise = 15.0f;

// The arrow's trail node, its settings, and the distance between its dummies.
inline constexpr const char* kSampleArrowTrailNode = "AfterImg000";
inline constexpr const char* kSampleArrowTrailSettings = "Type 0 Width 8.0";
inline constexpr float kSampleArrowDummyGap = 4.0f;

// BuildSampleMineSuc / BuildSampleArrow
//   The models above, updated once.
NiNodePtr BuildSampleMineSuc();
NiNodePtr BuildSampleArrow();

// WriteSampleProjectiles
//   Both models under folder; false with error naming the file that failed.
bool WriteSampleProjectiles(const std::string& folder, std::string& error);
