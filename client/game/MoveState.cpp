// The movement record's frame step: the movement requests of a frame become a walk target a
// fixed distance ahead, and auto-run's switch.

#include "client/game/MoveState.h"

#include "client/characters/SystemMessageHook.h"
#include "client/services/DisplayText.h"
#include "client/ui/KtUiInput.h"
#include "client/world/World.h"

namespace {

// AddNormalized
//   kSum + kStep scaled to unit length (the zero vector when they cancel).
NiPoint3 AddNormalized(const NiPoint3& kSum, const NiPoint3& kStep) {
    NiPoint3 kResult = kSum + kStep;
    kResult.Normalize();
    return kResult;
}

} // namespace

// Turns the request flags gathered since the last call into one result: kNoMove when idle,
// kStopped once after a walk ends, kNewTarget when the walk target was recomputed, kMoveOn when
// the earlier target still holds.
std::uint32_t MoveState::Update() {
    std::uint8_t* pucFlags = m_aucFlags;
    // Auto-run asks to move every frame unless Left Shift holds it.
    if (pucFlags[kAutoRun] != 0 && !g_bLeftShiftDown) {
        pucFlags[kMoving] = 1;
        // Forward is only the default; a back or side request in the same frame steers auto-run
        // instead.
        if (pucFlags[kBack] == 0 && pucFlags[kSideA] == 0 && pucFlags[kSideB] == 0) {
            pucFlags[kForward] = 1;
        }
    }
    if (pucFlags[kMoving] == 0 && pucFlags[kAutoRun] == 0) {
        std::uint32_t uiResult = kNoMove;
        if (pucFlags[kMovedBefore] != 0) {
            // With the previous requests zeroed, the next walk's first request differs from them
            // and gets a new target at once, however near the old origin it starts.
            for (std::uint32_t i = 0; i < 4; i++) {
                pucFlags[kPreviousForward + i] = 0;
            }
            uiResult = kStopped;
        }
        pucFlags[kMovedBefore] = 0;
        for (std::uint32_t i = 0; i < 4; i++) {
            pucFlags[i] = 0;
        }
        pucFlags[kMoving] = 0;
        return uiResult;
    }

    pucFlags[kMovedBefore] = 1;
    std::uint32_t uiResult = kMoveOn;
    bool bSameRequests = true;
    for (std::uint32_t i = 0; i < 4; i++) {
        bSameRequests = bSameRequests && pucFlags[kPreviousForward + i] == pucFlags[i];
    }
    const NiPoint3 kFromOrigin = m_akPoints[kPosition] - m_akPoints[kTargetOrigin];
    // Both sides are squared, which spares a square root. The distance is measured from where the
    // last target was set, not from the target itself.
    if (!bSameRequests || kFromOrigin.SqrLength() > kRetargetDistance * kRetargetDistance) {
        uiResult = kNewTarget;
        NiPoint3 kForwardDir = m_akPoints[kCameraForward];
        // The height is dropped before normalizing, so a camera tilted up or down still gives a
        // level direction of full length.
        kForwardDir.z = 0.0f;
        kForwardDir.Normalize();
        // Swapping the operands flips the result: for forward (0, 1, 0) side A is (1, 0, 0) and
        // side B is (-1, 0, 0).
        const NiPoint3 kSideADir = NiPoint3::NormalizedCross(kForwardDir, NiPoint3::UNIT_Z);
        const NiPoint3 kSideBDir = NiPoint3::NormalizedCross(NiPoint3::UNIT_Z, kForwardDir);

        NiPoint3 kMove = NiPoint3::ZERO;
        // Requests are folded in one at a time. Forward with side A gives the diagonal between
        // them; forward with back cancels to zero, after which a side request alone decides.
        if (pucFlags[kForward] != 0) {
            kMove = AddNormalized(kMove, kForwardDir);
        }
        if (pucFlags[kBack] != 0) {
            kMove = AddNormalized(kMove, -kForwardDir);
        }
        if (pucFlags[kSideA] != 0) {
            kMove = AddNormalized(kMove, kSideADir);
        }
        if (pucFlags[kSideB] != 0) {
            kMove = AddNormalized(kMove, kSideBDir);
        }
        // Auto-run under Left Shift keeps the direction it had while the camera turns.
        if (pucFlags[kMoving] == 0) {
            kMove = m_akPoints[kDirection];
        }
        m_akPoints[kDirection] = kMove;

        const NiPoint3& kFrom = m_akPoints[kPosition];
        NiPoint3 kTarget = kFrom + kMove * kTargetDistance;
        const World& kWorld = World::GetInstance();
        if (kWorld.IsBlocked(kTarget.x, kTarget.y)) {
            // The last free whole step short of the first blocked one.
            for (std::uint32_t i = 1; i < kTargetSteps; i++) {
                const NiPoint3 kStep = kFrom + kMove * static_cast<float>(i);
                if (kWorld.IsBlocked(kStep.x, kStep.y)) {
                    // If step 4 is the first blocked one, the target lies 3 steps out; if step 1
                    // is, the target is the current position.
                    kTarget = kFrom + kMove * static_cast<float>(i - 1);
                    break;
                }
            }
        }
        m_akPoints[kWalkTarget] = kTarget;
        m_akPoints[kTargetOrigin] = kFrom;
    }

    for (std::uint32_t i = 0; i < 4; i++) {
        pucFlags[kPreviousForward + i] = pucFlags[i];
    }
    pucFlags[kMovedBefore] = pucFlags[kMoving];
    for (std::uint32_t i = 0; i < 4; i++) {
        // Requests last one frame, so whoever wants to keep walking must set them again before the
        // next call; the auto-run flag is not among those cleared.
        pucFlags[i] = 0;
    }
    pucFlags[kMoving] = 0;
    return uiResult;
}

void MoveState::SetAutoRun(bool bOn) {
    if (bOn) {
        // The flags set below count as a forward request in the next Update, even while Left Shift
        // is down.
        m_akPoints[kDirection] = m_akPoints[kCameraForward];
        m_aucFlags[kForward] = 1;
        m_aucFlags[kMoving] = 1;
    }
    const std::uint8_t ucOn = bOn ? 1 : 0;
    // The message appears only on a real change; switching on twice is silent the second time but
    // still takes the camera's direction anew.
    if (m_aucFlags[kAutoRun] != ucOn) {
        AddSystemMessage(GetTextData2(bOn ? kAutoRunOnText : kAutoRunOffText));
    }
    m_aucFlags[kAutoRun] = ucOn;
}
