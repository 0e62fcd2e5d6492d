#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiLegacyControllerConversion.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/tests/CoreLibraryTest.h"

// Runs the core and animation libraries for a test and checks that no object outlives it.
class AnimationTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override { NiAnimationLibrary::Init(); }
    void StopTestLibraries() override { NiAnimationLibrary::Shutdown(); }
};

// ExpectEveryCutFails
//   Loads every proper prefix of kBytes: each load must fail and leave no object alive.
inline void ExpectEveryCutFails(const std::vector<std::uint8_t>& kBytes) {
    for (std::size_t uiSize = 0; uiSize < kBytes.size(); uiSize++) {
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            NiObjectStream kStream;
            const std::vector<std::uint8_t> kCut(kBytes.begin(),
                                                 kBytes.begin() + static_cast<long>(uiSize));
            EXPECT_FALSE(LoadFromBytes(kStream, kCut)) << "cut at " << uiSize;
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive) << "cut at " << uiSize;
    }
}

// Takes the library's post-load conversion out of the loads of its scope, for tests of how the
// old controllers themselves read files older than 10.1.0.104.
class WithoutLegacyConversion {
public:
    WithoutLegacyConversion() {
        NiLoaderRegistry::RemovePostProcessCallback(NiLegacyControllerConversion::PostProcess);
    }
    ~WithoutLegacyConversion() {
        NiLoaderRegistry::AddPostProcessCallback(NiLegacyControllerConversion::PostProcess);
    }
    WithoutLegacyConversion(const WithoutLegacyConversion&) = delete;
    WithoutLegacyConversion& operator=(const WithoutLegacyConversion&) = delete;
};
