#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiObject.h"

// Sample key arrays and key data objects for the animation tests and the fuzz seeds: every key
// data class holding every row it can hold.

// MakeSampleKeys
//   uiNum keys of (content, type) made by the row, with times 0.5 apart and values (tangents,
//   TCB parameters) of their own; for Euler keys one key whose axes hold linear, Bezier and TCB
//   float keys. Derived values are computed, as a load computes them. The caller owns the array.
NiAnimKey* MakeSampleKeys(NiKeyLibrary::KeyContent eContent, NiKeyLibrary::KeyType eType,
                          std::uint32_t uiNum);

// SampleKeyCount
//   How many keys the samples give a row: one Euler key, three of any other type.
std::uint32_t SampleKeyCount(NiKeyLibrary::KeyType eType);

// KeyDataSample
//   One class holding one row (or, for the multi-array classes, one row per array).
struct KeyDataSample {
    std::string m_kLabel;
    std::function<NiRefPtr<NiObject>()> m_fnMake;
};

// MakeSampleFloatData
//   A float data object holding the sample keys of eType.
NiRefPtr<NiObject> MakeSampleFloatData(NiKeyLibrary::KeyType eType);

// KeyDataSamples
//   Every key data class with every row it can hold (the multi-array classes with one row per
//   array, some arrays left empty).
std::vector<KeyDataSample> KeyDataSamples();

// ---- transform interpolators ----------------------------------------------------------------

// TransformInterpolatorSamples
//   Transform interpolators over each sample transform data object (keys of every rotation,
//   position and scale row), one with a constant pose only, one with nothing at all, one partly
//   posed (rotation keys beside a pose translation) and one whose data has no keys but whose
//   pose is whole.
std::vector<KeyDataSample> TransformInterpolatorSamples();
