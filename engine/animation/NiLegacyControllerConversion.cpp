/*
 * Turns the roll, look-at and path controllers of a freshly loaded scene into transform
 * controllers with look-at or path interpolators. PostProcess tests the file version and hands a
 * scene object to ConvertSubtree, which walks that object's controller chain, sends each of the
 * three kinds to its own conversion, then goes down into the children. What the conversions share
 * is the target's chain, which they edit while it is being walked. Order matters for rolls:
 * ConvertRoll finds only a look-at interpolator that is already in place, so the look-at
 * controller has to come earlier in the chain.
 */
#include "engine/animation/NiLegacyControllerConversion.h"

#include <cstdint>

#include "engine/animation/NiCopyControllerTiming.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The look-at flag bits a converted interpolator takes: flip and the facing axis.
constexpr std::uint16_t LOOK_AT_FLAG_BITS = 0x0007;

// The path flag bits a converted interpolator takes: open path, curve frame, bank, constant
// velocity, follow and flip (the stale bit stays the interpolator's own).
constexpr std::uint16_t PATH_FLAG_BITS =
    NiPathInterpolator::OPEN_PATH | NiPathInterpolator::CURVE_FRAME | NiPathInterpolator::BANK |
    NiPathInterpolator::CONSTANT_VELOCITY | NiPathInterpolator::FOLLOW | NiPathInterpolator::FLIP;

// RemoveFromTarget
//   Takes pkController out of pkTarget's chain; a controller that outlives that (someone else
//   holds it) no longer points at pkTarget.
void RemoveFromTarget(NiTimeController* pkController, NiAVObject* pkTarget) {
    // Holds the controller through the call: the chain's reference may be the last one, and
    // GetTarget is read after the removal.
    NiTimeControllerPtr spKeep = pkController;
    pkTarget->RemoveController(pkController);
    if (pkController->GetTarget() == pkTarget) {
        pkController->SetTarget(nullptr);
    }
}

// FindTransformController
//   pkTarget's first NiTransformController (derived classes included), or null.
NiTransformController* FindTransformController(NiAVObject* pkTarget) {
    return NiDynamicCast<NiTransformController>(
        pkTarget->GetControllerOfType(NiTransformController::GetStaticTypeRecord()));
}

} // namespace

void NiLegacyControllerConversion::PostProcess(NiObjectStream& kStream, NiObject* pkObject) {
    if (kStream.GetFileVersion() >= INTERPOLATOR_FORM_VERSION) {
        return;
    }
    if (NiObjectNET* pkObjectNET = NiDynamicCast<NiObjectNET>(pkObject)) {
        ConvertSubtree(pkObjectNET);
    }
}

void NiLegacyControllerConversion::ConvertSubtree(NiObjectNET* pkObject) {
    if (NiAVObject* pkAVObject = NiDynamicCast<NiAVObject>(pkObject)) {
        NiTimeControllerPtr spController = pkAVObject->GetControllers();
        while (spController) {
            // Read before converting, because a conversion unlinks the current controller, and
            // ConvertPath even points its next link at the controller it has just inserted. The
            // two smart pointers keep both ends alive while the chain changes.
            NiTimeControllerPtr spNext = spController->GetNext();
            if (NiRollController* pkRoll = NiDynamicCast<NiRollController>(spController)) {
                ConvertRoll(pkRoll, pkAVObject);
            } else if (NiLookAtController* pkLookAt =
                           NiDynamicCast<NiLookAtController>(spController)) {
                ConvertLookAt(pkLookAt, pkAVObject);
            } else if (NiPathController* pkPath = NiDynamicCast<NiPathController>(spController)) {
                ConvertPath(pkPath, pkAVObject);
            }
            spController = spNext;
        }
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            // Child slots can be empty; those are skipped.
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                ConvertSubtree(pkChild);
            }
        }
    }
}

void NiLegacyControllerConversion::ConvertLookAt(NiLookAtController* pkController,
                                                 NiAVObject* pkTarget) {
    NiTransformControllerPtr spTransform = FindTransformController(pkTarget);
    bool bCreated = false;
    // A transform controller with no interpolator, or with one of another kind, is not reused
    // here. A reused controller keeps its own timing; only a new one takes the look-at
    // controller's.
    if (!spTransform || !NiDynamicCast<NiTransformInterpolator>(spTransform->GetInterpolator())) {
        spTransform = new NiTransformController;
        NiCopyControllerTiming(pkController, spTransform);
        bCreated = true;
    }

    NiLookAtInterpolatorPtr spLookAt =
        new NiLookAtInterpolator(nullptr, NiLookAtInterpolator::X, false);
    spLookAt->SetLookAt(pkController->GetLookAt());
    spLookAt->SetLookAtName(nullptr);
    // Bits 0 to 2 come from the controller, the rest from the interpolator: own flags 0x0008 and
    // controller flags 0x0013 give 0x0008 | 0x0003 = 0x000B.
    spLookAt->SetFlags(
        static_cast<std::uint16_t>((spLookAt->GetFlags() & ~LOOK_AT_FLAG_BITS) |
                                   (pkController->GetLookAtFlags() & LOOK_AT_FLAG_BITS)));

    // The position and scale keys move, with their key types, into interpolators of their own.
    NiTransformInterpolator* pkOld =
        NiDynamicCast<NiTransformInterpolator>(spTransform->GetInterpolator());
    // Null for a new controller, so no keys move then. The old interpolator is held through
    // spTransform, so its data must be emptied before SetInterpolator replaces it below. Rotation
    // keys are not carried over, since the look-at supplies the rotation.
    NiTransformData* pkData = pkOld ? pkOld->GetTransformData() : nullptr;
    if (pkData) {
        std::uint32_t uiNumKeys = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucSize = 0;
        if (NiPosKey* pkPosKeys = pkData->GetPosKeys(uiNumKeys, eType, ucSize)) {
            NiPosDataPtr spPosData = new NiPosData;
            spPosData->SetKeys(pkPosKeys, uiNumKeys, eType);
            // Makes the old data let go of the array that spPosData has just been given, so that
            // the two do not both hold it. The scale keys below follow the same steps.
            pkData->SetPosKeys(nullptr, 0, eType);
            spLookAt->SetTranslateInterpolator(new NiPoint3Interpolator(spPosData));
        }
        if (NiFloatKey* pkScaleKeys = pkData->GetScaleKeys(uiNumKeys, eType, ucSize)) {
            NiFloatDataPtr spScaleData = new NiFloatData;
            spScaleData->SetKeys(pkScaleKeys, uiNumKeys, eType);
            pkData->SetScaleKeys(nullptr, 0, eType);
            spLookAt->SetScaleInterpolator(new NiFloatInterpolator(spScaleData));
        }
    }

    spTransform->SetInterpolator(spLookAt);
    spLookAt->CollapseToPose();
    // A reused controller already sits in pkTarget's chain; only a new one has to be attached.
    if (bCreated) {
        spTransform->SetTarget(pkTarget);
    }
    RemoveFromTarget(pkController, pkTarget);
}

void NiLegacyControllerConversion::ConvertRoll(NiRollController* pkController,
                                               NiAVObject* pkTarget) {
    NiTransformController* pkTransform = nullptr;
    NiLookAtInterpolator* pkLookAt = nullptr;
    // The loop ends as soon as pkLookAt is set, before pkTransform can be overwritten, so the two
    // belong together afterwards. Without a match pkTransform may hold an unrelated controller or
    // null, and it is used only under the pkLookAt test.
    for (NiTimeController* pkWalk = pkTarget->GetControllers(); pkWalk && !pkLookAt;
         pkWalk = pkWalk->GetNext()) {
        pkTransform = NiDynamicCast<NiTransformController>(pkWalk);
        if (pkTransform) {
            pkLookAt = NiDynamicCast<NiLookAtInterpolator>(pkTransform->GetInterpolator());
        }
    }

    if (pkLookAt) {
        pkLookAt->SetRollInterpolator(new NiFloatInterpolator(pkController->GetFloatData()));
        // The roll's timing replaces whatever the transform controller had from the look-at
        // conversion.
        NiCopyControllerTiming(pkController, pkTransform);
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        // Asked only after the roll is attached, so that its keys count towards the range. The
        // controller's own range is reset after the end keys are added, and the pose is collapsed
        // again because ConvertLookAt did so without a roll.
        pkLookAt->GetKeyTimeRange(fBegin, fEnd);
        pkLookAt->AddRangeEndKeys(fBegin, fEnd);
        pkTransform->ResetKeyTimeRange();
        pkLookAt->CollapseToPose();
    }
    RemoveFromTarget(pkController, pkTarget);
}

void NiLegacyControllerConversion::ConvertPath(NiPathController* pkController,
                                               NiAVObject* pkTarget) {
    NiTransformController* pkTransform = FindTransformController(pkTarget);

    NiPathInterpolatorPtr spPath =
        new NiPathInterpolator(pkController->GetPathData(), pkController->GetPercentData());
    spPath->SetFlags(static_cast<std::uint16_t>((spPath->GetFlags() & ~PATH_FLAG_BITS) |
                                                (pkController->GetPathFlags() & PATH_FLAG_BITS)));
    spPath->SetBankDirection(pkController->GetBankDirection());
    spPath->SetMaxBankAngle(pkController->GetMaxBankAngle());
    spPath->SetSmoothing(pkController->GetSmoothing());
    spPath->SetFollowAxis(pkController->GetFollowAxis());
    // A path interpolator read from a newer file takes the same curvature when it is linked.
    spPath->SetMaxCurvature(pkController->GetMaxCurvature());
    // Tests the merged flags, so it has to follow SetFlags; the arc lengths are worked out only
    // for constant velocity paths.
    if (spPath->GetFlags() & NiPathInterpolator::CONSTANT_VELOCITY) {
        spPath->UpdateArcLengths();
    }

    if (pkTransform && !pkTransform->GetInterpolator()) {
        pkTransform->SetInterpolator(spPath);
        NiCopyControllerTiming(pkController, pkTransform);
    } else {
        // The smart pointer keeps the new controller alive while it is taken out of the chain and
        // put back in another place.
        NiTransformControllerPtr spNew = new NiTransformController(spPath);
        spNew->SetTarget(pkTarget);
        NiCopyControllerTiming(pkController, spNew);
        // Right behind the path controller, so that it takes its place once that goes.
        pkTarget->RemoveController(spNew);
        // The new controller takes the successor first; the other way round it would be linked to
        // itself. With a chain K, P, N, where P is the path controller and K already has an
        // interpolator, this gives K, P, new, N, and removing P leaves K, new, N.
        spNew->SetNext(pkController->GetNext());
        pkController->SetNext(spNew);
    }
    spPath->CollapseToPose();
    RemoveFromTarget(pkController, pkTarget);
}
