#pragma once

// The sequences the character-model writer puts into keyframe files: for every sequence id a
// motion of the body's bones, its length, cycle type and text keys.
//
// Each sequence is named "Seq<id>" and keys the same bones, so a sequence that follows another
// leaves nothing of it behind: "Bip01" (translation and rotation, the whole figure), "Bip01
// Spine", "Bip01 L Thigh", "Bip01 R Thigh", "Bip01 L UpperArm" and "Bip01 R UpperArm"
// (rotations). Only the four look sequences (203010-203040), which run as layers over every
// other sequence, key "Bip01 Head", and nothing else.
// Every sequence has the text keys "start" at 0 and "end" at its length; attacks have "Hit"
// keys at two times and the effect keys "AE00001" and "SE00001" (the weapon skills' effect and
// the projectile's flight effect of "ActionEffectInfo.brn" row 1) and the record keys "!0E0" and
// "!0S0"; casts "AE00002" and a "Hit"; gathering a "Hit" per swing; the take-offs of a jump a
// "Jump" key when the feet leave the ground.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiControllerSequence.h"

// What an actor is for: the same id moves differently in the game, on the login screens and on
// a monster (102000 is a seated player's idle but a monster's standing idle; the creation
// screens' 102010 is their standing idle).
enum class CharActorKind { GAME, CHAR_SELECT, CHAR_CREATE, CREATURE };

// The named action ids every player actor holds besides the families (the action files name
// them; CharLineSequenceIds lists them).
inline constexpr std::uint32_t kJumpStandStartId = 901000;
inline constexpr std::uint32_t kJumpRunStartId = 902000;
inline constexpr std::uint32_t kJumpInAirId = 903000;
inline constexpr std::uint32_t kJumpStandLandId = 904000;
inline constexpr std::uint32_t kJumpRunLandId = 905000;
inline constexpr std::uint32_t kWaveEmoteId = 803000;
inline constexpr std::uint32_t kBowEmoteId = 804000;
inline constexpr std::uint32_t kDanceEmoteId = 805000;
inline constexpr std::uint32_t kCollectActionId = 806000;
inline constexpr std::uint32_t kProduceActionId = 807000;
inline constexpr std::uint32_t kFlagActionId = 808000;
inline constexpr std::uint32_t kRestartActionId = 809000;
// The metamorphosis actions, on player and monster actors alike.
inline constexpr std::uint32_t kMetamorphosisId = 801500;
inline constexpr std::uint32_t kBirdIdleId = 106000;
inline constexpr std::uint32_t kUnMetamorphosisId = 801600;

// The creation screens' idle, greeting and turn.
inline constexpr std::uint32_t kCharCreatePoseCount = 3;
extern const std::uint32_t kCharCreatePoseIds[kCharCreatePoseCount];

// CharSelectPoseIds
//   The poses the character-select stands play for a class line (0 Fighter to 4 Joker) and a
//   gender (1 male, 0 female): (line + 1) x 10000000 + 100000 (male) or 200000 (female) +
//   slot x 1000 + pose, for the five slots and the poses 10 (waiting), 20 (picked) and 30
//   (after being picked).
std::vector<std::uint32_t> CharSelectPoseIds(std::uint32_t line, std::uint8_t gender);

// CharSequenceLength
//   The length in seconds of the id's sequence (its end key time).
float CharSequenceLength(std::uint32_t id, CharActorKind kind);

// BuildCharSequence
//   The sequence of the id, named "Seq<id>".
NiControllerSequencePtr BuildCharSequence(std::uint32_t id, CharActorKind kind);
