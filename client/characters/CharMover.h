#pragma once

// The movers of the characters, which walk on the ground plane: the server and the path finder
// give two-dimensional points and the world's ground height is applied afterwards, so the
// points lose their height. A character's mover can keep the heights instead, and can lock its
// speed against ordinary speed changes.

#include <cstdint>

#include "engine-ext/LinearMover.h"

// A linear mover whose points all lie at height 0.
class FlatMover : public LinearMover {
public:
    FlatMover();
    ~FlatMover() override;

    // MoveTo
    //   LinearMover::MoveTo with the end point at height 0.
    void MoveTo(const NiPoint3& kTo) override;

    // MoveBetween
    //   LinearMover::MoveBetween with both points at height 0.
    void MoveBetween(const NiPoint3& kFrom, const NiPoint3& kTo) override;

    // MoveFromCurrent
    //   As LinearMover::MoveFromCurrent; the start drops the heights.
    void MoveFromCurrent(float fTime, const NiPoint3& kTo) override;

    // Start
    //   LinearMover::Start with both points at height 0.
    void Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo) override;

    // OnMove
    //   Keeps the point at height 0 as the adjusted point.
    void OnMove(const NiPoint3& kPoint) override;
};

// A character's mover: flat unless m_b3DMove is set, and with a speed that a lock keeps
// against SetSpeed (ChangeSpeed passes the lock).
class CharMover : public FlatMover {
public:
    // CharMover
    //   Flat, unlocked, nothing requested.
    CharMover();

    // SetSpeed
    //   Records the speed asked for; unless the speed is locked, the mover takes it.
    void SetSpeed(float fSpeed) override;

    // MoveTo / MoveBetween / MoveFromCurrent / Start / OnMove
    //   The linear mover's operation when m_b3DMove is set, else the flat mover's.
    void MoveTo(const NiPoint3& kTo) override;
    void MoveBetween(const NiPoint3& kFrom, const NiPoint3& kTo) override;
    void MoveFromCurrent(float fTime, const NiPoint3& kTo) override;
    void Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo) override;
    void OnMove(const NiPoint3& kPoint) override;

    // ChangeSpeed
    //   The mover takes the speed whatever the lock; a running move restarts from its current
    //   point to its end point at the last update time, so the rest of it runs at the new
    //   speed. An inactive mover changes only its speed.
    void ChangeSpeed(float fSpeed);

    // The last speed asked for through SetSpeed.
    float m_fRequestedSpeed;
    // 1: SetSpeed records the request but leaves the speed.
    std::uint8_t m_bSpeedLocked;
    // 1: the points keep their height.
    std::uint8_t m_b3DMove;
};
