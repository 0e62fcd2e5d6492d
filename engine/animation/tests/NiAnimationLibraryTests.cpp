#include <gtest/gtest.h>

#include <cstdint>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"

namespace {

using AnimationLibraryTest = AnimationTest;

TEST_F(AnimationLibraryTest, StartUpRegistersTheClassesOnceAndShutdownRemovesThem) {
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
    NiAnimationLibrary::Shutdown();

    NiAnimationLibrary::Init();
    NiAnimationLibrary::Init();
    EXPECT_NE(NiLoaderRegistry::GetLoader("NiStringPalette"), nullptr);
}

TEST(NiAnimationLibrary, TheRegistrarAddsThePairToTheLibraryTable) {
    bool bFound = false;
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
        bFound = bFound || (NiLibraryRegistry::GetStartupAt(ui) == NiAnimationLibrary::Init &&
                            NiLibraryRegistry::GetShutdownAt(ui) == NiAnimationLibrary::Shutdown);
    }
    EXPECT_TRUE(bFound);
}

} // namespace
