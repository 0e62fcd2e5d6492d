#pragma once

// The game framework's movement record, which keyboard and mouse movement and auto-run write
// and the player's movement reads: eleven flags, then five points.
//   Flags: 0 forward, 1 back, 2 and 3 the two sideways directions, 4 moving in the previous
//   frame, 5 moving in this frame, 6 auto-run on, 7 to 10 flags 0 to 3 of the previous frame.
//   Points: 0 the player's position when the walk target was last computed, 1 the player's
//   position and 2 the camera's forward direction of this frame, 3 the movement direction
//   (also auto-run's), 4 the walk target.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

struct MoveState {
    static constexpr std::uint32_t kFlagCount = 11;
    static constexpr std::uint32_t kPointCount = 5;

    std::uint8_t m_aucFlags[kFlagCount] = {};
    NiPoint3 m_akPoints[kPointCount] = {NiPoint3::ZERO, NiPoint3::ZERO, NiPoint3::ZERO,
                                        NiPoint3::ZERO, NiPoint3::ZERO};

    // Reset
    //   Every flag 0 and every point the zero point.
    void Reset() {
        for (std::uint8_t& ucFlag : m_aucFlags) {
            ucFlag = 0;
        }
        for (NiPoint3& kPoint : m_akPoints) {
            kPoint = NiPoint3::ZERO;
        }
    }
};
