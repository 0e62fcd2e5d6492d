#pragma once

// The jump state every character carries: the take-off, in-air and landing sequences of the
// model's action file, the height curve of the curve model "jump.nif" (its "Jump" node's local
// z), the fall after the curve, the landing on the ground and the hand-back to idle or movement.
// The character's movement update asks it for the height to use and for the landed event;
// Char::Jump starts it.

#include <cstdint>

#include "engine-ext/AnimControllerSet.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiNode.h"

class Char;
class NiKFMAnimator;

struct CharJump {
    // The phases of m_uiPhase.
    static constexpr std::uint32_t kPhaseNone = 0;
    static constexpr std::uint32_t kPhaseTakeOff = 1;
    static constexpr std::uint32_t kPhaseInAir = 2;
    static constexpr std::uint32_t kPhaseLanding = 3;

    // The curve model under the controller folder, and its node whose local z is the height.
    static constexpr const char* kCurveFile = "jump.nif";
    static constexpr const char* kCurveNode = "Jump";
    // The take-off sequence's key at which the feet leave the ground and the curve starts.
    static constexpr const char* kTakeOffKey = "Jump";
    // How fast the character falls once the curve has ended, in units per second.
    static constexpr float kFallSpeed = 200.0f;
    // The height Update returns when the take-off sequence is missing.
    static constexpr float kNoTakeOffHeight = -1.0f;

    // Reset
    //   Every field to 0 or null (the animator and the character too), the curve model released,
    //   both points at the origin.
    void Reset();

    // SetSequences
    //   The sequence ids of the records "JumpStand_JumpStart", "JumpRun_JumpStart",
    //   "Jump_DownHill", "JumpStand_Land" and "JumpRun_Land" (0 for a missing one).
    void SetSequences(std::uint32_t uiStandStart, std::uint32_t uiRunStart, std::uint32_t uiInAir,
                      std::uint32_t uiStandLand, std::uint32_t uiRunLand);

    // Start
    //   Asks for a jump from (fX, fY, fZ): false without a character or when its model lacks
    //   either take-off sequence; true, changing nothing, while a jump runs. Otherwise the
    //   take-off point is set, the request raised, the phase, clocks and flags 0.
    bool Start(float fTime, float fX, float fY, float fZ);

    // Update
    //   One frame of the jump at the frame clock's time; the height to use this frame. During
    //   the curve that is the take-off height plus the curve's; after it the take-off height
    //   falls at kFallSpeed; on landing it becomes the ground's. 0 without animator or
    //   character, kNoTakeOffHeight when the take-off sequence has gone.
    float Update();

    // IsJumping
    //   A jump runs (phase 1 to 3).
    bool IsJumping() const { return m_uiPhase != kPhaseNone; }

    // TakeLanded
    //   True once after a jump has ended; clears the flag.
    bool TakeLanded();

    // GetHeight
    //   The z of the take-off point.
    float GetHeight() const { return m_kStart.z; }

    // SetGroundProbe
    //   The point under which the landing test reads the ground.
    void SetGroundProbe(const NiPoint3& kPoint) { m_kGroundProbe = kPoint; }

    // Stop
    //   Ends a jump at once: phase 0, the curve stopped, the landed flag set.
    void Stop();

    // CheckLanding
    //   Whether the ground under the probe is found, the curve runs and rfHeight is at or below
    //   the ground; rfHeight then becomes the ground height.
    bool CheckLanding(float& rfHeight) const;

    std::uint32_t m_bStartRequested = 0;
    std::uint32_t m_uiPhase = kPhaseNone;
    // The height curve model "jump.nif", loaded on the first jump.
    NiNodePtr m_spJumpModel;
    float m_fElapsed = 0.0f;
    float m_fStartTime = 0.0f;
    std::uint32_t m_bCurveRunning = 0;
    NiKFMAnimator* m_pActorManager = nullptr;
    Char* m_pChar = nullptr;
    std::uint32_t m_bLanded = 0;
    // The take-off point; its z is the jump's height below the curve.
    NiPoint3 m_kStart;
    NiPoint3 m_kGroundProbe;
    std::uint32_t m_uiStandStart = 0;
    std::uint32_t m_uiRunStart = 0;
    std::uint32_t m_uiInAir = 0;
    std::uint32_t m_uiStandLand = 0;
    std::uint32_t m_uiRunLand = 0;
    std::uint32_t m_uiStartId = 0;
    std::uint32_t m_uiLandId = 0;
    // The curve model's time controllers; the end time is the curve's length.
    AnimControllerSet m_kCurveControllers;

private:
    // TakeOff
    //   Phase 0 with the request: the curve model loaded once, the take-off sequence played.
    void TakeOff(float fNow);

    // LoadCurveModel
    //   "jump.nif" from the controller folder with its controllers collected; false (traced)
    //   when it does not load.
    bool LoadCurveModel();

    // StartCurve
    //   The curve's clock restarts at 0 from fNow, its controllers start and it shows time 0.
    void StartCurve(float fNow);

    // Land
    //   The height reached the ground: phase 3 and the landing sequence for the movement.
    void Land();

    // StepTakeOff / StepLanding
    //   The waits of phases 1 and 3; false when the take-off sequence has gone (the jump ended).
    bool StepTakeOff(NiKFMAnimator& rkActor, float fNow);
    void StepLanding(NiKFMAnimator& rkActor);

    // IsOnJumpSequence
    //   The animator's current or target code is one of the five jump ids.
    bool IsOnJumpSequence(const NiKFMAnimator& rkActor) const;

    // CurveHeight
    //   The local z of the curve model's "Jump" node; 0 without one.
    float CurveHeight() const;
};
