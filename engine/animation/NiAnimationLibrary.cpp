#include "engine/animation/NiAnimationLibrary.h"

#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVData.h"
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
    {"NiColorData", NiColorData::CreateObject},
    {"NiFloatData", NiFloatData::CreateObject},
    {"NiKeyframeData", NiTransformData::CreateObject},
    {"NiPosData", NiPosData::CreateObject},
    {"NiRotData", NiRotData::CreateObject},
    {"NiStringPalette", NiStringPalette::CreateObject},
    {"NiTextKeyExtraData", NiTextKeyExtraData::CreateObject},
    {"NiTransformData", NiTransformData::CreateObject},
    {"NiTransformInterpolator", NiTransformInterpolator::CreateObject},
    {"NiUVData", NiUVData::CreateObject},
    {"NiVisData", NiBoolData::CreateObject},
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
