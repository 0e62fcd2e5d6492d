/*
 * Adds one z turn per update to whatever rotation the target holds. Update first rules out a wrong
 * target, a skipped time and missing keys, then evaluates the keys and writes the product back. No
 * rotation is remembered between updates.
 */
#include "engine/animation/NiRollController.h"

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiAVObject.h"

NiRollController::NiRollController(NiFloatData* pkFloatData) : NiFloatController(pkFloatData) {}

NiRollController::~NiRollController() = default;

NiObject* NiRollController::CreateObject() {
    return new NiRollController;
}

void NiRollController::Update(float fTime) {
    NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
    // The target is tested first, so ShouldSkipUpdate is not consulted without a scene object.
    if (!pkTarget || ShouldSkipUpdate(fTime)) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiFloatKey* pkKeys = GetKeys(uiNumKeys, eType, ucKeySize);
    if (!pkKeys || uiNumKeys == 0) {
        return;
    }
    // The same time again adds nothing to the running time: this is the time just tested.
    const float fScaledTime = ComputeScaledTime(fTime);
    const float fRoll =
        NiKeyLibrary::EvaluateFloat(fScaledTime, pkKeys, eType, uiNumKeys, m_uiLastIdx, ucKeySize);
    NiMatrix3 kRoll;
    kRoll.MakeZRotation(-fRoll);
    // Turns accumulate unless something else rewrites the rotation: with a constant key of 0.1,
    // three updates that get here add up to -0.3 radians.
    pkTarget->SetRotate(pkTarget->GetRotate() * kRoll);
}

bool NiRollController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiAVObject>(pkTarget) != nullptr;
}

NiObject* NiRollController::MakeClone(NiCloneContext& kCloning) {
    NiRollController* pkClone = new NiRollController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// The class has no fields of its own; one added later must be copied here.
void NiRollController::CopyMembers(NiRollController* pkClone, NiCloneContext& kCloning) {
    NiFloatController::CopyMembers(pkClone, kCloning);
}

void NiRollController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiFloatController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiRollController"));
}
