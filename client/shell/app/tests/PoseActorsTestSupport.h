#pragma once

// The login screens' actors with the poses the screens play: the model writer's character-select
// or creation actors rewritten so that their keyframe files hold, beside each class line's
// sequences, the pose ids a test names, each moving the model's spine in its own way (the
// writer's actors may lack them). The writer's models stay as they are.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Char;

// The bone a pose moves: the pelvis, which the line's own sequences (the look layers among them,
// which play above every pose) leave alone; it rests at height 20.
inline constexpr char kPoseBone[] = "Bip01 Pelvis";

// The motion of kPoseBone a pose plays over its second: its cycle type (the time controller's
// LOOP or CLAMP) and its height at 0, 0.5 and 1.0 s.
struct PoseMotion {
    std::uint32_t uiCycle;
    float afHeight[3];
};

// One pose id with its motion.
struct PoseEntry {
    std::uint32_t uiId;
    PoseMotion kMotion;
};

// The poses a test adds for a base class (1, 6, 11, 16, 21) and gender.
using PoseList =
    std::function<std::vector<PoseEntry>(std::uint8_t ucBaseClass, std::uint8_t ucGender)>;

// The creation screen's sequences as the creation and hair-shop screens play them: the idle
// 102010 sways the pose bone between 21 and 22, the greeting 102020 rises from 21 to 27 over a
// second and stops, the turn 102030 holds 23.
inline constexpr float kCreationIdleLow = 21.0f;
inline constexpr float kCreationIdleHigh = 22.0f;
std::vector<PoseEntry> CreationPoses(std::uint8_t ucBaseClass, std::uint8_t ucGender);

// PoseBoneHeight
//   The height of kPoseBone above its parent in the character's model; -1 without a model or
//   bone.
float PoseBoneHeight(const Char* pkChar);

// HoldsAssembledModel
//   Success when the character has an actor whose model root is the one child of its model
//   node and holds the class body's meshes ("Body", "Leg", "Shoes", "#Face").
testing::AssertionResult HoldsAssembledModel(const Char* pkChar);

// WritePoseActors
//   For the five class lines and both genders, "<actorDir><Line>-m.kf" / "-f.kf" and their
//   ".kfm" (actorDir relative to the client folder, ending in a separator): the line's
//   sequences (CharLineSequenceIds, swaying the spine as the writer's do) and the listed poses
//   moving kPoseBone (an id the line has already becomes the pose), each with cross-fades to
//   all the others. False with the error naming the file that could not be written. bStill
//   holds every sequence at its first height, so that a picture does not depend on when the
//   frame was drawn.
bool WritePoseActors(const std::string& kClientRoot, const std::string& kActorDir,
                     const PoseList& kPoses, std::string& kError, bool bStill = false);
