// The studio's four shader registries: emptying them releases every shader they hold.

#include <gtest/gtest.h>

#include "engine-ext/StudioShaderRegistries.h"

namespace {

TEST(StudioShaderRegistriesTest, EmptyingReleasesEveryShader) {
    ASSERT_EQ(GetStudioShaderRegistry(4), nullptr);
    // The live count is taken before any shader exists, so the later checks measure only what this
    // test adds, whatever else is alive.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    for (std::uint32_t ui = 0; ui < kStudioShaderRegistryCount; ui++) {
        StudioShaderRegistry* pkRegistry = GetStudioShaderRegistry(ui);
        ASSERT_NE(pkRegistry, nullptr);
        EXPECT_EQ(pkRegistry->GetBucketCount(), 37u);
        EXPECT_TRUE(pkRegistry->IsCopyingKeys());
        // The name dies at the end of each pass, so the registry must hold its own copy of the
        // key.
        std::string kName = "Shader" + std::to_string(ui);
        pkRegistry->SetAt(kName.c_str(), new NiShader);
        pkRegistry->SetAt("Second", new NiShader);
    }
    // Each registry got two shaders under different keys, and they are held by the registries
    // alone.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive + 2 * kStudioShaderRegistryCount);
    EmptyStudioShaderRegistries();
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    for (std::uint32_t ui = 0; ui < kStudioShaderRegistryCount; ui++) {
        EXPECT_TRUE(GetStudioShaderRegistry(ui)->IsEmpty());
    }
}

} // namespace
