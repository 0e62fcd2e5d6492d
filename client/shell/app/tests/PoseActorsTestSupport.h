#pragma once

// The login screens' actors with the poses the screens play: the model writer's character-select
// or creation actors rewritten so that their keyframe files hold, beside each class line's
// sequences, the pose ids a test names, each moving the model's spine in its own way (the
// writer's actors may lack them). The writer's models stay as they are.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// WritePoseActors
//   For the five class lines and both genders, "<actorDir><Line>-m.kf" / "-f.kf" and their
//   ".kfm" (actorDir relative to the client folder, ending in a separator): the line's
//   sequences (CharLineSequenceIds, swaying the spine as the writer's do) and the listed poses
//   moving kPoseBone (an id the line has already becomes the pose), each with cross-fades to
//   all the others. False with the error naming the file that could not be written.
bool WritePoseActors(const std::string& kClientRoot, const std::string& kActorDir,
                     const PoseList& kPoses, std::string& kError);
