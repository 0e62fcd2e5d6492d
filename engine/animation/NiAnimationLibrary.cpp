#include "engine/animation/NiAnimationLibrary.h"

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineCompColorInterpolator.h"
#include "engine/animation/NiBSplineCompFloatInterpolator.h"
#include "engine/animation/NiBSplineCompPoint3Interpolator.h"
#include "engine/animation/NiBSplineCompTransformInterpolator.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolTimelineInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorExtraDataController.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatsExtraDataController.h"
#include "engine/animation/NiFloatsExtraDataPoint3Controller.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiLightDimmerController.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVController.h"
#include "engine/animation/NiUVData.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/object/NiLoaderRegistry.h"

namespace {

struct AnimationClass {
    const char* m_pcName;
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// The classes of the library a scene file can name, in registration order. The old names of
// the transform and bool data load as those classes.
const AnimationClass g_akAnimationClasses[] = {
    {"NiBlendAccumTransformInterpolator", NiBlendAccumTransformInterpolator::CreateObject},
    {"NiBoolData", NiBoolData::CreateObject},
    {"NiBSplineBasisData", NiBSplineBasisData::CreateObject},
    {"NiBSplineData", NiBSplineData::CreateObject},
    {"NiBSplineColorInterpolator", NiBSplineColorInterpolator::CreateObject},
    {"NiBSplineCompColorInterpolator", NiBSplineCompColorInterpolator::CreateObject},
    {"NiBSplineCompFloatInterpolator", NiBSplineCompFloatInterpolator::CreateObject},
    {"NiBSplineCompPoint3Interpolator", NiBSplineCompPoint3Interpolator::CreateObject},
    {"NiBSplineCompTransformInterpolator", NiBSplineCompTransformInterpolator::CreateObject},
    {"NiBSplineFloatInterpolator", NiBSplineFloatInterpolator::CreateObject},
    {"NiBSplinePoint3Interpolator", NiBSplinePoint3Interpolator::CreateObject},
    {"NiBSplineTransformInterpolator", NiBSplineTransformInterpolator::CreateObject},
    // The blend interpolators.
    {"NiBlendBoolInterpolator", NiBlendBoolInterpolator::CreateObject},
    {"NiBlendColorInterpolator", NiBlendColorInterpolator::CreateObject},
    {"NiBlendFloatInterpolator", NiBlendFloatInterpolator::CreateObject},
    {"NiBlendPoint3Interpolator", NiBlendPoint3Interpolator::CreateObject},
    {"NiBlendQuaternionInterpolator", NiBlendQuaternionInterpolator::CreateObject},
    {"NiBlendTransformInterpolator", NiBlendTransformInterpolator::CreateObject},
    {"NiColorData", NiColorData::CreateObject},
    {"NiFloatData", NiFloatData::CreateObject},
    {"NiKeyframeData", NiTransformData::CreateObject},
    {"NiMorphData", NiMorphData::CreateObject},
    {"NiPosData", NiPosData::CreateObject},
    {"NiRotData", NiRotData::CreateObject},
    {"NiStringPalette", NiStringPalette::CreateObject},
    {"NiTextKeyExtraData", NiTextKeyExtraData::CreateObject},
    {"NiTransformData", NiTransformData::CreateObject},
    {"NiTransformInterpolator", NiTransformInterpolator::CreateObject},
    {"NiUVData", NiUVData::CreateObject},
    {"NiVisData", NiBoolData::CreateObject},
    // The key-based interpolators.
    {"NiBoolInterpolator", NiBoolInterpolator::CreateObject},
    {"NiBoolTimelineInterpolator", NiBoolTimelineInterpolator::CreateObject},
    {"NiColorInterpolator", NiColorInterpolator::CreateObject},
    {"NiFloatInterpolator", NiFloatInterpolator::CreateObject},
    {"NiPoint3Interpolator", NiPoint3Interpolator::CreateObject},
    {"NiQuaternionInterpolator", NiQuaternionInterpolator::CreateObject},
    // The path interpolator.
    {"NiPathInterpolator", NiPathInterpolator::CreateObject},
    // The interpolator controllers.
    {"NiTransformController", NiTransformController::CreateObject},
    // The multi-target transform and bone level-of-detail controllers.
    {"NiMultiTargetTransformController", NiMultiTargetTransformController::CreateObject},
    {"NiBoneLODController", NiBoneLODController::CreateObject},
    // The look-at interpolator and controller.
    {"NiLookAtController", NiLookAtController::CreateObject},
    {"NiLookAtInterpolator", NiLookAtInterpolator::CreateObject},
    // The geometry morph controller.
    {"NiGeomMorpherController", NiGeomMorpherController::CreateObject},
    // The legacy controllers that evaluate their own key data.
    {"NiPathController", NiPathController::CreateObject},
    {"NiRollController", NiRollController::CreateObject},
    {"NiUVController", NiUVController::CreateObject},
    // The visibility and light controllers.
    {"NiLightColorController", NiLightColorController::CreateObject},
    {"NiLightDimmerController", NiLightDimmerController::CreateObject},
    {"NiVisController", NiVisController::CreateObject},
    // The extra-data controllers.
    {"NiColorExtraDataController", NiColorExtraDataController::CreateObject},
    {"NiFloatExtraDataController", NiFloatExtraDataController::CreateObject},
    {"NiFloatsExtraDataController", NiFloatsExtraDataController::CreateObject},
    {"NiFloatsExtraDataPoint3Controller", NiFloatsExtraDataPoint3Controller::CreateObject},
    // The material and texture property controllers.
    {"NiAlphaController", NiAlphaController::CreateObject},
    {"NiFlipController", NiFlipController::CreateObject},
    {"NiMaterialColorController", NiMaterialColorController::CreateObject},
    {"NiTextureTransformController", NiTextureTransformController::CreateObject},
    // The controller manager.
    {"NiControllerManager", NiControllerManager::CreateObject},
    // The controller sequence.
    {"NiControllerSequence", NiControllerSequence::CreateObject},
};

bool g_bAnimationStarted = false;

} // namespace

void NiAnimationLibrary::Init() {
    if (g_bAnimationStarted) {
        return;
    }
    g_bAnimationStarted = true;
    for (const AnimationClass& kClass : g_akAnimationClasses) {
        NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
    }
}

void NiAnimationLibrary::Shutdown() {
    if (!g_bAnimationStarted) {
        return;
    }
    g_bAnimationStarted = false;
    for (const AnimationClass& kClass : g_akAnimationClasses) {
        NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
    }
}

bool NiAnimationLibrary::IsInitialized() {
    return g_bAnimationStarted;
}
