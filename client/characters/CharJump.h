#pragma once

// The jump state every character carries: the phase of a jump, its clock, the take-off point
// whose height is the jump's, and the sequence ids of the model's jump records. Jumping itself
// comes with the player's character code; until then a character never leaves phase 0.

#include <cstdint>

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

    // Reset
    //   No jump: phase 0, nothing requested or landed, the clock and the curve stopped, the
    //   curve model kept.
    void Reset();

    // IsJumping
    //   A jump runs (phase 1 to 3).
    bool IsJumping() const { return m_uiPhase != kPhaseNone; }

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
    // The take-off point; its z is the jump's current height.
    NiPoint3 m_kStart;
    NiPoint3 m_kGroundProbe;
    std::uint32_t m_uiStandStart = 0;
    std::uint32_t m_uiRunStart = 0;
    std::uint32_t m_uiInAir = 0;
    std::uint32_t m_uiStandLand = 0;
    std::uint32_t m_uiRunLand = 0;
    std::uint32_t m_uiStartId = 0;
    std::uint32_t m_uiLandId = 0;
};
