/*
 * Checks a process-wide registry that maps class names to creator functions and also keeps a list
 * of post-process callbacks. The fixture makes sure the registry exists, removes the tests' own
 * entries afterwards and destroys the registry only if it was absent before. The creators return
 * null and leave a number in a shared variable, so a test can tell which one ran without making an
 * object. The last test stands outside the fixture because it needs the registry gone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/startup/tests/CoreLibraryPause.h"

namespace {

int g_iCreated = 0;

NiObject* CreateNothingA() {
    g_iCreated = 1;
    return nullptr;
}

NiObject* CreateNothingB() {
    g_iCreated = 2;
    return nullptr;
}

void CallbackA(NiObjectStream&, NiObject*) {}
void CallbackB(NiObjectStream&, NiObject*) {}

class NiLoaderRegistryTest : public testing::Test {
protected:
    // Exists is asked before Create; afterwards the answer would no longer tell whether the
    // registry was there first.
    void SetUp() override {
        m_bExisted = NiLoaderRegistry::Exists();
        NiLoaderRegistry::Create();
    }
    // One removal frees one slot, so CallbackA is removed twice to match the test that leaves it
    // in two. The calls also run after tests that registered nothing.
    void TearDown() override {
        NiLoaderRegistry::UnregisterLoader("TestClass");
        NiLoaderRegistry::RemovePostProcessCallback(CallbackA);
        NiLoaderRegistry::RemovePostProcessCallback(CallbackA);
        NiLoaderRegistry::RemovePostProcessCallback(CallbackB);
        if (!m_bExisted) {
            NiLoaderRegistry::Destroy();
        }
    }
    bool m_bExisted = false;
};

TEST_F(NiLoaderRegistryTest, RegisteringAgainReplacesTheFunction) {
    EXPECT_EQ(NiLoaderRegistry::GetLoader("TestClass"), nullptr);
    EXPECT_TRUE(NiLoaderRegistry::RegisterLoader("TestClass", CreateNothingA));
    EXPECT_TRUE(NiLoaderRegistry::RegisterLoader("TestClass", CreateNothingB));
    // Reset so that the 2 expected below can come only from the call by name.
    g_iCreated = 0;
    // Null is the creator's own result here, the same answer an unknown name gives; g_iCreated is
    // what shows that the creator ran.
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("TestClass"), nullptr);
    EXPECT_EQ(g_iCreated, 2);

    // Names are compared as texts, not by address.
    char acName[] = "TestClass";
    EXPECT_EQ(NiLoaderRegistry::GetLoader(acName), CreateNothingB);

    EXPECT_TRUE(NiLoaderRegistry::UnregisterLoader("TestClass"));
    EXPECT_FALSE(NiLoaderRegistry::UnregisterLoader("TestClass"));
    EXPECT_EQ(NiLoaderRegistry::GetLoader("TestClass"), nullptr);
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName(nullptr), nullptr);
}

TEST_F(NiLoaderRegistryTest, ClassNamesListEachRegisteredNameOnce) {
    // Fetches a new list on each call and adds 1 for each equal text. Counting, where a search
    // would stop at the first match, is what exposes a duplicate: two registrations must still
    // give 1.
    auto Count = [](const char* pcName) {
        NiSimpleArray<const char*> kNames;
        NiLoaderRegistry::GetClassNames(kNames);
        int iCount = 0;
        for (std::uint32_t ui = 0; ui < kNames.GetSize(); ui++) {
            iCount += std::strcmp(kNames.GetAt(ui), pcName) == 0;
        }
        return iCount;
    };
    EXPECT_EQ(Count("TestClass"), 0);
    NiLoaderRegistry::RegisterLoader("TestClass", CreateNothingA);
    NiLoaderRegistry::RegisterLoader("TestClass", CreateNothingB);
    EXPECT_EQ(Count("TestClass"), 1);
    NiLoaderRegistry::UnregisterLoader("TestClass");
    EXPECT_EQ(Count("TestClass"), 0);
}

TEST_F(NiLoaderRegistryTest, CallbackAddedTwiceHoldsTwoSlotsUntilRemovedTwice) {
    NiLoaderRegistry::AddPostProcessCallback(CallbackA);
    NiLoaderRegistry::AddPostProcessCallback(CallbackB);
    NiLoaderRegistry::AddPostProcessCallback(CallbackA);
    auto CountOf = [](NiLoaderRegistry::PostProcessCallback pfn) {
        int iCount = 0;
        for (std::uint32_t ui = 0; ui < NiLoaderRegistry::GetPostProcessCallbackSize(); ui++) {
            // A slot holding something else adds 0, so a hole left by a removal doesn't disturb
            // the count.
            iCount += NiLoaderRegistry::GetPostProcessCallbackAt(ui) == pfn;
        }
        return iCount;
    };
    EXPECT_EQ(CountOf(CallbackA), 2);
    NiLoaderRegistry::RemovePostProcessCallback(CallbackA);
    EXPECT_EQ(CountOf(CallbackA), 1);
    EXPECT_EQ(CountOf(CallbackB), 1);

    // The hole left by the removal is reused.
    NiLoaderRegistry::AddPostProcessCallback(CallbackA);
    EXPECT_EQ(NiLoaderRegistry::GetPostProcessCallbackAt(0), CallbackA);
}

TEST(NiLoaderRegistryLifetime, NothingRegistersWithoutTheRegistry) {
    // The registry goes with the core library; one made without it goes too, and an empty one
    // comes back afterwards.
    const CoreLibraryPause kPause;
    // Read before Destroy, so the end of the test knows whether to make a registry again.
    const bool bExisted = NiLoaderRegistry::Exists();
    NiLoaderRegistry::Destroy();
    EXPECT_FALSE(NiLoaderRegistry::RegisterLoader("TestClass", CreateNothingA));
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("TestClass"), nullptr);
    NiLoaderRegistry::AddPostProcessCallback(CallbackA);
    EXPECT_EQ(NiLoaderRegistry::GetPostProcessCallbackSize(), 0u);
    NiSimpleArray<const char*> kNames;
    NiLoaderRegistry::GetClassNames(kNames);
    EXPECT_EQ(kNames.GetSize(), 0u);
    if (bExisted) {
        NiLoaderRegistry::Create();
    }
}

} // namespace
