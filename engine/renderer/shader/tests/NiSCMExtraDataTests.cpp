/*
 * Checks a named extra data that holds two fixed-capacity tables, whose entries pair an integer
 * with an extra data pointer. The fixture starts the engine library once for the suite and
 * compares the number of live reference-counted objects around each test, so a leaked reference
 * fails the test that caused it. The tests fill a table by writing an entry and raising the count
 * beside it, then attach the object to a node and expect it to be left out of a saved or cloned
 * copy.
 */
#include "engine/renderer/shader/NiSCMExtraData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

constexpr const char* kCacheName = "__RUD_SCMData";

// The engine's loaders are started for the whole test program, and nothing may outlive a test.
class NiSCMExtraDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }
    // The baseline is taken anew for each test, after the library has started, so objects the
    // library itself keeps alive are not reported as leaks.
    void SetUp() override { m_uiLive = NiRefObject::GetLiveObjectCount(); }
    void TearDown() override {
        // The test body has returned by now, so its local smart pointers have already released
        // what they held.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLive) << "objects leaked";
    }

    std::uint32_t m_uiLive = 0;
};

TEST_F(NiSCMExtraDataTest, TablesHaveTheirCapacitiesAndStartEmpty) {
    struct Case {
        std::uint32_t m_uiFirst;
        std::uint32_t m_uiSecond;
    };
    // Either table can be absent by itself: {0, 3} must give a null first pointer and a usable
    // second one.
    const Case akCases[] = {{0, 3}, {4, 0}, {0, 0}, {2, 5}};
    for (const Case& kCase : akCases) {
        NiSCMExtraDataPtr spData =
            new NiSCMExtraData(kCacheName, kCase.m_uiFirst, kCase.m_uiSecond);
        EXPECT_STREQ(spData->GetName(), kCacheName);
        EXPECT_EQ(spData->m_uiFirstCapacity, kCase.m_uiFirst);
        EXPECT_EQ(spData->m_uiSecondCapacity, kCase.m_uiSecond);
        EXPECT_EQ(spData->m_uiFirstCount, 0u);
        EXPECT_EQ(spData->m_uiSecondCount, 0u);
        EXPECT_EQ(spData->m_pkFirstEntries != nullptr, kCase.m_uiFirst > 0);
        EXPECT_EQ(spData->m_pkSecondEntries != nullptr, kCase.m_uiSecond > 0);
        // Every pair of a table can be written (the sanitizer checks the bounds).
        for (std::uint32_t ui = 0; ui < kCase.m_uiSecond; ui++) {
            // The writer keeps the count: with a capacity of 3 this fills indices 0, 1 and 2 and
            // leaves the count at 3.
            spData->m_pkSecondEntries[spData->m_uiSecondCount++] = {ui, nullptr};
        }
        EXPECT_EQ(spData->m_uiSecondCount, kCase.m_uiSecond);
    }
}

TEST_F(NiSCMExtraDataTest, IsAnExtraDataOfItsOwnClassThatNeitherStreamsNorClones) {
    NiSCMExtraDataPtr spData = new NiSCMExtraData(kCacheName, 1, 1);
    // The pointer is passed as its base type, so the expected name has to come from the object
    // itself.
    EXPECT_STREQ(NiGetClassName(static_cast<NiExtraData*>(spData)), "NiSCMExtraData");
    EXPECT_NE(NiIsKindOf(NiExtraData::GetStaticTypeRecord(), static_cast<NiObject*>(spData)),
              nullptr);
    EXPECT_FALSE(spData->IsStreamable());
    EXPECT_FALSE(spData->IsCloneable());
}

TEST_F(NiSCMExtraDataTest, CacheStaysBehindWhenItsGeometryIsSavedOrCloned) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetName("Geometry");
    NiIntegerExtraData* pkCounted = new NiIntegerExtraData(5);
    ASSERT_TRUE(spNode->AddExtraData("Count", pkCounted));
    NiSCMExtraData* pkCache = new NiSCMExtraData(kCacheName, 1, 0);
    pkCache->m_pkFirstEntries[pkCache->m_uiFirstCount++] = {0x00FF0004u, pkCounted};
    ASSERT_TRUE(spNode->AddExtraData(pkCache));
    ASSERT_EQ(spNode->GetExtraData(kCacheName), pkCache);

    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    {
        NiObjectStream kOut;
        kOut.InsertObject(spNode);
        ASSERT_TRUE(kOut.Save(spBuffer, uiSize));
    }
    {
        NiObjectStream kIn;
        ASSERT_TRUE(kIn.Load(spBuffer.get(), uiSize)) << kIn.GetErrorText();
        NiNode* pkLoaded = NiDynamicCast<NiNode>(kIn.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        // Finding "Count" proves that extra data does travel with the node, so the null below
        // means the cache alone was skipped.
        EXPECT_NE(pkLoaded->GetExtraData("Count"), nullptr);
        EXPECT_EQ(pkLoaded->GetExtraData(kCacheName), nullptr);
    }

    NiRefPtr<NiObject> spClone = spNode->Clone();
    NiNode* pkClone = NiDynamicCast<NiNode>(static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone->GetExtraData("Count"), nullptr);
    EXPECT_EQ(pkClone->GetExtraData(kCacheName), nullptr);

    // Removing the cache from its geometry destroys it; the cached extra data stays.
    EXPECT_TRUE(spNode->RemoveExtraData(kCacheName));
    EXPECT_EQ(spNode->GetExtraData("Count"), pkCounted);
}

} // namespace
