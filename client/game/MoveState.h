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

    // The flags by index.
    enum Flag : std::uint32_t {
        kForward = 0,
        kBack = 1,
        kSideA = 2,
        kSideB = 3,
        kMovedBefore = 4,
        kMoving = 5,
        kAutoRun = 6,
        kPreviousForward = 7,
    };
    // The points by index.
    enum Point : std::uint32_t {
        kTargetOrigin = 0,
        kPosition = 1,
        kCameraForward = 2,
        kDirection = 3,
        kWalkTarget = 4,
    };
    // What Update answers.
    enum Result : std::uint32_t { kNoMove = 0, kMoveOn = 1, kNewTarget = 2, kStopped = 3 };

    // How far ahead a walk target lies, and how far the player may walk from where it was
    // computed before a new one is.
    static constexpr float kTargetDistance = 100.0f;
    static constexpr std::uint32_t kTargetSteps = 100;
    static constexpr float kRetargetDistance = 50.0f;
    // The key that holds auto-run's direction still (Left Shift).
    static constexpr std::uint32_t kHoldDirectionKey = 42;
    // The second-table texts of auto-run switched on and off.
    static constexpr std::uint32_t kAutoRunOnText = 0x3f527d9c;
    static constexpr std::uint32_t kAutoRunOffText = 0x5a8c7d85;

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

    // Update
    //   Once a frame: turns this frame's movement requests (flags 0 to 3 and 5, auto-run) into
    //   a walk target. 0 no movement, 1 on toward the current target, 2 a new target 100.0
    //   ahead in point 4 (short of the first blocked whole step), 3 movement stopped this
    //   frame. The requests are cleared for the next frame.
    std::uint32_t Update();

    // SetAutoRun
    //   On: the auto-run direction becomes the camera's forward direction and flags 0 and 5
    //   are set. A change of the auto-run flag is told as a system message; then the flag
    //   takes the new value.
    void SetAutoRun(bool bOn);
};
