#pragma once

// The mount record of a character: the sequence ids the mount's own animator plays and the
// animator itself; the character rides while it is set. Mounting comes with the mount code;
// until then no character rides.

#include <cstdint>

#include "engine/animation/NiKFMAnimator.h"

struct CharMount {
    // IsMounted
    //   Whether the mount's animator is set.
    bool IsMounted() const { return m_spActor != nullptr; }

    // Clear
    //   Releases the animator; the ids back to 0, no riding id.
    void Clear();

    std::uint32_t m_uiIdleId = 0;
    std::uint32_t m_uiRunId = 0;
    std::uint32_t m_uiWalkId = 0;
    std::uint32_t m_uiJumpId = 0;
    std::int32_t m_iRidingId = -1;
    NiKFMAnimatorPtr m_spActor;
};
