#pragma once

// Turns a direction about an axis at a fixed angular speed over the game clock: owners embed a
// turner, start a turn towards a target direction and read the current direction every frame.
// The angle of a turn is signed (SignedAngleAround), so the turner takes the shorter way round.
// Nothing here reads a clock: every time is the caller's frame time in seconds.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

// SignedAngleAround
//   The angle from kA to kB about kAxis, both projected into the plane normal to the axis:
//   0 to pi when kB lies counter-clockwise of kA seen down the axis, else negative (or 2 pi
//   minus the angle when bFullTurn is set).
float SignedAngleAround(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kAxis,
                        bool bFullTurn);

struct RotateControler {
    // Shorter than this, a direction or axis is refused.
    static constexpr float kMinimumLength = 0.01f;

    // Init
    //   All four directions (1, 1, 1), both angles and both times 0, inactive; the angular
    //   speed is left as it is.
    void Init();

    // SetDirection
    //   Makes kCurrent the current direction and kAxis the axis, inactive; refused (debug text
    //   "RotateControler - INPUT ZERO VECTOR", nothing changed) when either is shorter than
    //   kMinimumLength.
    void SetDirection(const NiPoint3& kCurrent, const NiPoint3& kAxis);

    // Start
    //   Starts a turn at fTime from kFrom (the current direction from now) to kTo about kAxis,
    //   active, over the signed angle between them; refused as SetDirection when kTo or kAxis
    //   is too short.
    void Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo, const NiPoint3& kAxis);

    // StartTo / StartAt
    //   Start from the current direction about the current axis: at the last update's time, or
    //   at fTime.
    void StartTo(const NiPoint3& kTo);
    void StartAt(float fTime, const NiPoint3& kTo);

    // Update
    //   Keeps fTime as the last time; while active turns the current direction so that the
    //   angle left shrinks by the angular speed times the time since the start, and ends on
    //   the target once it passes zero. True while turning (a turn of angle 0 stays active).
    bool Update(float fTime);

    // GetDirection
    //   Copies the current direction.
    void GetDirection(NiPoint3& kDirection) const { kDirection = m_kCurrent; }

    // SetTarget
    //   Writes the target direction without starting a turn.
    void SetTarget(const NiPoint3& kDirection) { m_kTo = kDirection; }

    NiPoint3 m_kFrom;
    NiPoint3 m_kTo;
    NiPoint3 m_kCurrent;
    NiPoint3 m_kAxis;
    float m_fTotalAngle = 0.0f;
    float m_fRemainingAngle = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fLastTime = 0.0f;
    // Radians per second; the owner sets it.
    float m_fAngularSpeed = 0.0f;
    std::uint8_t m_bActive = 0;
};
