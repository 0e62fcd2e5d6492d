#pragma once

// The game camera's place on a sphere around a target point: a distance that eases toward a
// wanted distance, a pitch kept out of a band, a yaw that turns freely, and a queue of yaw steps
// that spreads a scripted turn over several frames. The world feeds it mouse movement and wheel
// steps, sets the target to the player's position and asks for the camera position each frame;
// the controller only computes that position and never touches the engine camera.
//
// Angles are in degrees and turned into radians by 3.14 / 180 (not pi / 180), as the game's
// camera always did; the mouse and turn scale is 0.35 degrees per unit.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/core/math/NiPoint3.h"

class KtOrbitCamera {
public:
    // The degrees-to-radians factor both rotations use.
    static constexpr float kDegreesToRadians = 0.017444445f;
    // Degrees per mouse unit and per turn unit.
    static constexpr float kTurnScale = 0.35f;

    // KtOrbitCamera
    //   Distance 100 (wanted 100) within 40 to 9000, no rates, an empty queue, target (0, 1, 0),
    //   pitch and yaw 0 with the refused band (89, 270), yaw axis and view direction (0, 1, 0),
    //   pitch axis (1, 0, 0), zoom factor 0.001, last smoothing time 0.
    KtOrbitCamera();
    virtual ~KtOrbitCamera() = default;

    // SetAxes
    //   Stores the yaw axis, the pitch axis and the view direction.
    void SetAxes(float fYawX, float fYawY, float fYawZ, float fPitchX, float fPitchY, float fPitchZ,
                 float fViewX, float fViewY, float fViewZ);

    // SetDistanceLimits
    //   Stores both bounds; the current and wanted distances stay as they are.
    void SetDistanceLimits(float fMinimum, float fMaximum);

    // SetMinDistance / SetMaxDistance
    //   Store one bound.
    void SetMinDistance(float fMinimum) { m_fMinDistance = fMinimum; }
    void SetMaxDistance(float fMaximum) { m_fMaxDistance = fMaximum; }

    // GetDistance
    //   The current distance.
    float GetDistance() const { return m_fDistance; }

    // SetDistanceClamped
    //   Current and wanted distance become fDistance limited to [minimum, maximum].
    void SetDistanceClamped(float fDistance);

    // SetDistance
    //   Current and wanted distance become fDistance, without limits.
    void SetDistance(float fDistance);

    // Zoom
    //   Moves the wanted distance by iSteps x zoom factor x the current distance (positive steps
    //   come closer) and limits it to [minimum, maximum]; Smooth moves the distance after it.
    void Zoom(std::int32_t iSteps);

    // SetZoomFactor
    //   The fraction of the current distance moved per wheel unit.
    void SetZoomFactor(float fFactor) { m_fZoomFactor = fFactor; }
    float GetZoomFactor() const { return m_fZoomFactor; }

    // SetTarget
    //   The point the camera orbits.
    void SetTarget(float fX, float fY, float fZ);

    // Smooth
    //   Closes (fTime - the last smoothing time) x 10, at most 1, times 80 % of the gap between
    //   the distance and the wanted distance; a second call at the same time changes nothing.
    void Smooth(float fTime);

    // SetYawRate
    //   The yaw rate becomes 0 when fCondition is 0, otherwise fRate.
    void SetYawRate(float fCondition, float fRate);

    // SetRatesFromMouse
    //   With an empty yaw step queue the rates become iDx and iDy times 0.35 degrees; while a
    //   turn is queued both become 0.
    void SetRatesFromMouse(std::int32_t iDx, std::int32_t iDy);

    // SetRates
    //   With an empty queue stores both rates; while a turn is queued both become 0.
    void SetRates(float fYawRate, float fPitchRate);

    // QueueYawTurn
    //   Queues a turn of iUnits x 0.35 degrees as 14 steps of 6.9 % of it and the remainder when
    //   that is not negative; a turn of 0 queues one step of 0.
    void QueueYawTurn(std::int32_t iUnits);

    // Update
    //   Applies the pitch rate (refused as a whole when it lands inside the band), one queued
    //   yaw step or else the yaw rate, writes the camera position into kPosition and clears both
    //   rates: they act for one update only.
    void Update(NiPoint3& kPosition);

    // SetPitchUpperEdge
    //   The upper edge of the refused pitch band; the world narrows the band with it.
    void SetPitchUpperEdge(float fEdge) { m_fPitchUpperEdge = fEdge; }

    // What the owner and the tests read back.
    float GetWantedDistance() const { return m_fWantedDistance; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    float GetPitch() const { return m_fPitch; }
    float GetYaw() const { return m_fYaw; }
    float GetYawRate() const { return m_fYawRate; }
    float GetPitchRate() const { return m_fPitchRate; }
    const std::deque<float>& GetYawSteps() const { return m_kYawSteps; }

private:
    float m_fDistance;
    float m_fMaxDistance;
    float m_fMinDistance;
    float m_fYawRate;
    float m_fPitchRate;
    // Consumed one per update from the front.
    std::deque<float> m_kYawSteps;
    NiPoint3 m_kTarget;
    // In [0, 360); a pitch strictly between the lower and the upper edge is refused.
    float m_fPitch;
    float m_fPitchUpperEdge;
    float m_fPitchLowerEdge;
    // In [0, 360).
    float m_fYaw;
    NiPoint3 m_kYawAxis;
    // The pitch turns about the negated axis.
    NiPoint3 m_kPitchAxis;
    // The camera sits along the negated direction before the rotations.
    NiPoint3 m_kViewDirection;
    float m_fZoomFactor;
    float m_fLastSmoothTime;
    float m_fWantedDistance;
};
