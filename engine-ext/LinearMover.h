#pragma once

// Moves a point along a straight line at a fixed speed (units per second) over the game clock.
// Owners embed a mover and read its current point every frame; a derived mover adjusts each
// newly computed point through OnMove (the base keeps it as the adjusted point). Nothing here
// reads a clock: every time is the caller's frame time in seconds.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

class LinearMover {
public:
    // Closer than this, two points make no move: the direction stays zero.
    static constexpr float kMinimumDistance = 0.01f;

    // LinearMover
    //   All six vectors (1, 1, 1), both times and the distance 0, speed 10.0, inactive.
    LinearMover();

    // ~LinearMover
    //   Nothing to release.
    virtual ~LinearMover();

    // IsActive
    //   True while a move runs.
    virtual bool IsActive() const;

    // SetSpeed / GetSpeed
    //   The speed in units per second; a running move takes a new speed at its next update.
    virtual void SetSpeed(float fSpeed);
    virtual float GetSpeed() const;

    // MoveTo
    //   Start (last update time, current point, kTo).
    virtual void MoveTo(const NiPoint3& kTo);

    // MoveBetween
    //   Start (last update time, kFrom, kTo).
    virtual void MoveBetween(const NiPoint3& kFrom, const NiPoint3& kTo);

    // MoveFromCurrent
    //   Start (fTime, current point, kTo).
    virtual void MoveFromCurrent(float fTime, const NiPoint3& kTo);

    // Start
    //   Starts a move at fTime from kFrom (the current point from now) to kTo. Points closer
    //   than kMinimumDistance give a zero direction and leave the active flag as it was, so an
    //   active mover then stays where it started; otherwise the mover becomes active.
    virtual void Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo);

    // Stop
    //   Ends the move where it is.
    virtual void Stop();

    // Update
    //   Keeps the current point as the previous one and fTime as the last time; while active
    //   moves the point to from + direction x speed x (fTime - start), hands it to OnMove and
    //   ends at the target once the distance covered reaches the whole length. Returns whether
    //   the mover is still active.
    virtual bool Update(float fTime);

    // Warp
    //   Stops, hands kPoint to OnMove and makes it the current point.
    virtual void Warp(const NiPoint3& kPoint);

    // OnMove
    //   Called with each newly computed point; the base keeps it as the adjusted point.
    virtual void OnMove(const NiPoint3& kPoint);

    // GetAdjusted
    //   The point last handed to OnMove.
    virtual const NiPoint3& GetAdjusted() const;

    // GetCurrent
    //   The current point, copied into kPoint or by reference.
    virtual void GetCurrent(NiPoint3& kPoint) const;
    virtual const NiPoint3& GetCurrent() const;

    // GetDirection
    //   The unit direction of the move (zero for a move shorter than kMinimumDistance).
    virtual void GetDirection(NiPoint3& kDirection) const;
    virtual const NiPoint3& GetDirection() const;

    // GetPrevious
    //   The current point before the last update.
    virtual void GetPrevious(NiPoint3& kPoint) const;
    virtual const NiPoint3& GetPrevious() const;

    // IsMoving
    //   IsActive, under the name the login screens use.
    bool IsMoving() const { return IsActive(); }

    // StartMove
    //   Start, under the name the login screens use.
    void StartMove(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo) {
        Start(fTime, kFrom, kTo);
    }

    // SetTarget / GetTarget
    //   The end point of the move; setting it starts nothing (a running move keeps its
    //   direction and length and ends at the new point).
    void SetTarget(const NiPoint3& kTo) { m_kTo = kTo; }
    const NiPoint3& GetTarget() const { return m_kTo; }

    // GetFrom / GetStartTime / GetLastTime / GetDistance
    //   The start point, the start time, the last update time and the length of the move.
    const NiPoint3& GetFrom() const { return m_kFrom; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetDistance() const { return m_fDistance; }

protected:
    float m_fStartTime;
    float m_fLastTime;
    NiPoint3 m_kFrom;
    NiPoint3 m_kTo;
    NiPoint3 m_kCurrent;
    NiPoint3 m_kAdjusted;
    NiPoint3 m_kPrevious;
    NiPoint3 m_kDirection;
    float m_fDistance;
    float m_fSpeed;
    std::uint8_t m_bActive;
};
