/*
 * Checks what starting and stopping the animation library does to the shared registries: class
 * loaders found by name, the post-process list that holds the legacy conversion, and the table of
 * startup and shutdown pairs. The fixture tests begin with the library already running, call
 * Shutdown to see its entries go, and call Init again at the end, so each body leaves the library
 * running as it found it. LIBRARY_NAMES gives the expected class for each name, and
 * CountConversionSteps counts slots so that a double registration shows up as a number above 1.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiLegacyControllerConversion.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"

namespace {

using AnimationLibraryTest = AnimationTest;

TEST_F(AnimationLibraryTest, StartUpRegistersTheClassesOnceAndShutdownRemovesThem) {
    // A sample of the names, enough to see loaders come and go; the test further down goes through
    // the whole of LIBRARY_NAMES.
    const char* const apcNames[] = {
        "NiTextKeyExtraData", "NiStringPalette",      "NiFloatData", "NiPosData",
        "NiRotData",          "NiColorData",          "NiBoolData",  "NiTransformData",
        "NiUVData",           "NiKeyframeData",       "NiVisData",   "NiBSplineData",
        "NiBSplineBasisData", "NiTransformController"};
    EXPECT_TRUE(NiAnimationLibrary::IsInitialized());
    for (const char* pcName : apcNames) {
        EXPECT_NE(NiLoaderRegistry::GetLoader(pcName), nullptr) << pcName;
    }

    NiAnimationLibrary::Shutdown();
    EXPECT_FALSE(NiAnimationLibrary::IsInitialized());
    for (const char* pcName : apcNames) {
        EXPECT_EQ(NiLoaderRegistry::GetLoader(pcName), nullptr) << pcName;
    }
    // Stopping a library that is already stopped must do no harm, and the Init calls below must
    // still bring it back.
    NiAnimationLibrary::Shutdown();

    // Init after a Shutdown has to register again, so its started state cannot stay set once the
    // entries are gone. The second call runs on a started library.
    NiAnimationLibrary::Init();
    NiAnimationLibrary::Init();
    EXPECT_NE(NiLoaderRegistry::GetLoader("NiStringPalette"), nullptr);
}

// The names the start-up registers, each with the class it creates.
struct NamedClass {
    // The key looked up in the loader registry, as a scene file would spell it.
    const char* m_pcName;
    // The runtime type name of the object the loader makes. It differs from the key for old names
    // kept as aliases: NiKeyframeController makes a NiTransformController, NiKeyframeData a
    // NiTransformData and NiVisData a NiBoolData.
    const char* m_pcClass;
};
// Must list each name the library registers exactly once, aliases included, because the number of
// rows is compared with the number of names Shutdown removes. A newly registered class needs a row
// here or that sum fails.
const NamedClass LIBRARY_NAMES[] = {
    {"NiAlphaController", "NiAlphaController"},
    {"NiBlendAccumTransformInterpolator", "NiBlendAccumTransformInterpolator"},
    {"NiBlendBoolInterpolator", "NiBlendBoolInterpolator"},
    {"NiBlendColorInterpolator", "NiBlendColorInterpolator"},
    {"NiBlendFloatInterpolator", "NiBlendFloatInterpolator"},
    {"NiBlendPoint3Interpolator", "NiBlendPoint3Interpolator"},
    {"NiBlendQuaternionInterpolator", "NiBlendQuaternionInterpolator"},
    {"NiBlendTransformInterpolator", "NiBlendTransformInterpolator"},
    {"NiBoneLODController", "NiBoneLODController"},
    {"NiBoolData", "NiBoolData"},
    {"NiBoolInterpolator", "NiBoolInterpolator"},
    {"NiBoolTimelineInterpolator", "NiBoolTimelineInterpolator"},
    {"NiBSplineBasisData", "NiBSplineBasisData"},
    {"NiBSplineData", "NiBSplineData"},
    {"NiBSplineColorInterpolator", "NiBSplineColorInterpolator"},
    {"NiBSplineCompColorInterpolator", "NiBSplineCompColorInterpolator"},
    {"NiBSplineCompFloatInterpolator", "NiBSplineCompFloatInterpolator"},
    {"NiBSplineCompPoint3Interpolator", "NiBSplineCompPoint3Interpolator"},
    {"NiBSplineCompTransformInterpolator", "NiBSplineCompTransformInterpolator"},
    {"NiBSplineFloatInterpolator", "NiBSplineFloatInterpolator"},
    {"NiBSplinePoint3Interpolator", "NiBSplinePoint3Interpolator"},
    {"NiBSplineTransformInterpolator", "NiBSplineTransformInterpolator"},
    {"NiColorData", "NiColorData"},
    {"NiColorExtraDataController", "NiColorExtraDataController"},
    {"NiColorInterpolator", "NiColorInterpolator"},
    {"NiControllerManager", "NiControllerManager"},
    {"NiControllerSequence", "NiControllerSequence"},
    {"NiFlipController", "NiFlipController"},
    {"NiFloatData", "NiFloatData"},
    {"NiFloatExtraDataController", "NiFloatExtraDataController"},
    {"NiFloatInterpolator", "NiFloatInterpolator"},
    {"NiFloatsExtraDataController", "NiFloatsExtraDataController"},
    {"NiFloatsExtraDataPoint3Controller", "NiFloatsExtraDataPoint3Controller"},
    {"NiGeomMorpherController", "NiGeomMorpherController"},
    {"NiKeyframeController", "NiTransformController"},
    {"NiKeyframeData", "NiTransformData"},
    {"NiKeyframeManager", "NiKeyframeManager"},
    {"NiLightColorController", "NiLightColorController"},
    {"NiLightDimmerController", "NiLightDimmerController"},
    {"NiLookAtController", "NiLookAtController"},
    {"NiLookAtInterpolator", "NiLookAtInterpolator"},
    {"NiMaterialColorController", "NiMaterialColorController"},
    {"NiMorphData", "NiMorphData"},
    {"NiMultiTargetTransformController", "NiMultiTargetTransformController"},
    {"NiPathController", "NiPathController"},
    {"NiPathInterpolator", "NiPathInterpolator"},
    {"NiPoint3Interpolator", "NiPoint3Interpolator"},
    {"NiPosData", "NiPosData"},
    {"NiQuaternionInterpolator", "NiQuaternionInterpolator"},
    {"NiRollController", "NiRollController"},
    {"NiRotData", "NiRotData"},
    {"NiSequence", "NiSequence"},
    {"NiSequenceStreamHelper", "NiSequenceStreamHelper"},
    {"NiStringPalette", "NiStringPalette"},
    {"NiTextKeyExtraData", "NiTextKeyExtraData"},
    {"NiTextureTransformController", "NiTextureTransformController"},
    {"NiTransformController", "NiTransformController"},
    {"NiTransformData", "NiTransformData"},
    {"NiTransformInterpolator", "NiTransformInterpolator"},
    {"NiUVController", "NiUVController"},
    {"NiUVData", "NiUVData"},
    {"NiVisController", "NiVisController"},
    {"NiVisData", "NiBoolData"},
};

// CountConversionSteps
//   How many slots of the post-process list hold the library's conversion.
std::uint32_t CountConversionSteps() {
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < NiLoaderRegistry::GetPostProcessCallbackSize(); ui++) {
        // Compares function addresses and keeps going after a match, so a step that was added
        // twice gives 2 and not just "found".
        if (NiLoaderRegistry::GetPostProcessCallbackAt(ui) ==
            NiLegacyControllerConversion::PostProcess) {
            uiCount++;
        }
    }
    return uiCount;
}

TEST_F(AnimationLibraryTest, StartUpRegistersEveryNameAndTheConversionOnceHoweverOftenItRuns) {
    // Taken while the library is already running, so it holds its names together with those of
    // other libraries.
    NiSimpleArray<const char*> kBefore;
    NiLoaderRegistry::GetClassNames(kBefore);
    for (int i = 0; i < 3; i++) {
        NiAnimationLibrary::Init();
    }
    // If each Init appended the step again, the three extra calls would bring the count to 4.
    EXPECT_EQ(CountConversionSteps(), 1u);
    NiSimpleArray<const char*> kAfter;
    NiLoaderRegistry::GetClassNames(kAfter);
    EXPECT_EQ(kAfter.GetSize(), kBefore.GetSize());
    for (const NamedClass& kName : LIBRARY_NAMES) {
        SCOPED_TRACE(kName.m_pcName);
        NiRefPtr<NiObject> spObject = NiLoaderRegistry::CreateObjectByName(kName.m_pcName);
        // Stops the test here on a null object, since the next line dereferences it.
        ASSERT_NE(spObject, nullptr);
        EXPECT_STREQ(spObject->GetTypeRecord()->GetName(), kName.m_pcClass);
    }

    // Shutdown takes the names and the step away, once; a second one changes nothing.
    NiAnimationLibrary::Shutdown();
    EXPECT_EQ(CountConversionSteps(), 0u);
    NiSimpleArray<const char*> kGone;
    NiLoaderRegistry::GetClassNames(kGone);
    // Names of other libraries stay registered, so the check is on the difference: what is left
    // plus the rows of the table must give the count from before. Too many or too few removals
    // both break the sum.
    EXPECT_EQ(kGone.GetSize() + sizeof(LIBRARY_NAMES) / sizeof(LIBRARY_NAMES[0]),
              kBefore.GetSize());
    for (const NamedClass& kName : LIBRARY_NAMES) {
        EXPECT_EQ(NiLoaderRegistry::GetLoader(kName.m_pcName), nullptr) << kName.m_pcName;
    }
    NiAnimationLibrary::Shutdown();
    EXPECT_EQ(CountConversionSteps(), 0u);
    // After two Shutdowns a single Init must add the step exactly once, and it leaves the library
    // started for whatever runs next.
    NiAnimationLibrary::Init();
    EXPECT_EQ(CountConversionSteps(), 1u);
}

TEST(NiAnimationLibrary, TheRegistrarAddsThePairToTheLibraryTable) {
    bool bFound = false;
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
        // Both functions must sit in the same slot; Init paired with some other shutdown function
        // does not count as found.
        bFound = bFound || (NiLibraryRegistry::GetStartupAt(ui) == NiAnimationLibrary::Init &&
                            NiLibraryRegistry::GetShutdownAt(ui) == NiAnimationLibrary::Shutdown);
    }
    EXPECT_TRUE(bFound);
}

} // namespace
