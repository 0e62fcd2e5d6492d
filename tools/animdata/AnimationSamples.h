#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiObject.h"

class NiBoolData;
class NiColorData;
class NiFloatData;
class NiPosData;

// Sample key arrays and key data objects for the animation tests and the fuzz seeds: every key
// data class holding every row it can hold.

// MakeLinearFloatKeys
//   A new linear float key array of the given times and values (the caller owns it; the key
//   data it is given to takes it over).
NiFloatKey* MakeLinearFloatKeys(const std::vector<float>& kTimes,
                                const std::vector<float>& kValues);

// MakeLinearPosKeys
//   A new linear position key array of the given times and points (the caller owns it).
NiPosKey* MakeLinearPosKeys(const std::vector<float>& kTimes, const std::vector<NiPoint3>& kPoints);

// MakeLinearFloatData / MakeLinearPosData / MakeLinearColorData / MakeStepBoolData
//   A new key data object of linear (bool: step) keys at the given times and values; the
//   caller's first owner holds it.
NiFloatData* MakeLinearFloatData(const std::vector<float>& kTimes,
                                 const std::vector<float>& kValues);
NiPosData* MakeLinearPosData(const std::vector<float>& kTimes,
                             const std::vector<NiPoint3>& kPoints);
NiColorData* MakeLinearColorData(const std::vector<float>& kTimes,
                                 const std::vector<NiColorRGBA>& kColors);
NiBoolData* MakeStepBoolData(const std::vector<float>& kTimes, const std::vector<bool>& kValues);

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

// ---- key-based interpolators ----------------------------------------------------------------

class NiRotData;
class NiQuaternion;

// MakeSampleQuaternionInterpolator
//   A quaternion interpolator playing pkData (null: none) with the pose kPose, as a scene file
//   would give it (the class takes keys and a pose from files only).
NiRefPtr<NiObject> MakeSampleQuaternionInterpolator(NiRotData* pkData, const NiQuaternion& kPose);

// KeyInterpolatorSamples
//   Every key-based interpolator class with the sample keys of every row its data can hold, with
//   a constant pose only, and without keys or pose.
std::vector<KeyDataSample> KeyInterpolatorSamples();

// ---- transform interpolators ----------------------------------------------------------------

// TransformInterpolatorSamples
//   Transform interpolators over each sample transform data object (keys of every rotation,
//   position and scale row), one with a constant pose only, one with nothing at all, one partly
//   posed (rotation keys beside a pose translation) and one whose data has no keys but whose
//   pose is whole.
std::vector<KeyDataSample> TransformInterpolatorSamples();

// ---- blend interpolators --------------------------------------------------------------------

// BlendInterpolatorSamples
//   Every blend interpolator class empty, with one item, with three items of two priorities
//   (normalised by one update), with two items under the highest-weight rule, and
//   manager-controlled with two items; the items are the key-based and transform interpolator
//   samples of the blend's kind. Also a float blend holding another float blend.
std::vector<KeyDataSample> BlendInterpolatorSamples();

// ---- path interpolators ---------------------------------------------------------------------

// PathInterpolatorSamples
//   Path interpolators over sample paths of every position row (also one key, no keys and no
//   data) and percent keys of every float row, with each option bit alone and together, the
//   follow axes, smoothing, banking, and constant velocity with the arc-length table made.
std::vector<KeyDataSample> PathInterpolatorSamples();

// ---- look-at interpolators and controllers --------------------------------------------------

// LookAtSamples
//   Unbound look-at interpolators named "Target" for every axis with and without flip, one with
//   translation, roll and scale interpolators of each float row, one without a name; scenes
//   whose "Head" carries a look-at controller looking at their "Target" for every axis and
//   flip, and one controller without a look-at target.
std::vector<KeyDataSample> LookAtSamples();

// MakeLookAtScene
//   The scene of the controller samples: "Root" holding "Head" at (1, 0, 0) and "Target" at
//   (0, 5, 5); the head's look-at controller faces usAxis with bFlip (no look-at target when
//   bLookAt is false).
NiRefPtr<NiObject> MakeLookAtScene(std::uint16_t usAxis, bool bFlip, bool bLookAt = true);
