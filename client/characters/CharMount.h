#pragma once

// The mount record of a character: the sequence ids the mount's own animator plays, the riding
// id mounted and the animator itself; the character rides while it is set (Char::Mount and
// Char::Dismount in CharMount.cpp). Also the setting that names the special mount model.

#include <cstdint>
#include <string>

#include "engine/animation/NiKFMAnimator.h"

struct CharMount {
    // IsMounted
    //   Whether the mount's animator is set.
    bool IsMounted() const { return m_spActor != nullptr; }

    // Clear
    //   Releases the animator; the ids back to 0, no riding id.
    void Clear();

    // SetIdleTarget / SetRunTarget / SetWalkTarget / SetJumpTarget
    //   The mount's animator heads for the idle, run, walk or jump id (and starts its
    //   transition there) when the id is bound in it or is -2 (none); nothing without one.
    void SetIdleTarget() { SetTarget(m_uiIdleId); }
    void SetRunTarget() { SetTarget(m_uiRunId); }
    void SetWalkTarget() { SetTarget(m_uiWalkId); }
    void SetJumpTarget() { SetTarget(m_uiJumpId); }

    // SetTarget
    //   The same for any id.
    void SetTarget(std::uint32_t uiId);

    std::uint32_t m_uiIdleId = 0;
    std::uint32_t m_uiRunId = 0;
    std::uint32_t m_uiWalkId = 0;
    std::uint32_t m_uiJumpId = 0;
    std::int32_t m_iRidingId = -1;
    NiKFMAnimatorPtr m_spActor;
};

// The sample data's special mount model, the setting's starting value.
inline constexpr const char kDefaultSpecialMountModel[] = "Wyvern";

// GetSpecialMountModel / SetSpecialMountModel
//   The setting naming the special mount model (a "Riding.brn" model name, compared without
//   regard to case): its mount plays one sequence for idle, walk and run and is turned by
//   1.5 pi. Starts as kDefaultSpecialMountModel; a null name sets it back to that.
const std::string& GetSpecialMountModel();
void SetSpecialMountModel(const char* pcName);

// IsSpecialMountModel
//   Whether the model name is the setting's, without regard to case; an empty setting names no
//   model.
bool IsSpecialMountModel(const std::string& kModel);
