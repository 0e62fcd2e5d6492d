// The picker's defaults, its results and their ownership; the hit tests are in
// RayPickerHitTests.cpp.

#include "engine-ext/RayPicker.h"

#include <gtest/gtest.h>

#include "engine/core/scene/NiNode.h"

// Checks what a picker and its result records hold and who owns them, using nodes without geometry
// so that a pick finds nothing. Records are put into the picker's array as raw pointers, and each
// holds a counted reference on its object, so a node's reference count tells whether a record is
// still alive. A pick that does not append and the picker's destructor both free the records,
// which is why the tests do not delete them.
TEST(RayPickerTest, ConstructsWithTheEngineDefaults) {
    RayPicker kPicker;
    EXPECT_EQ(kPicker.m_fVolumeMargin, 0.0f);
    EXPECT_EQ(kPicker.m_ePickType, 0);
    EXPECT_EQ(kPicker.m_eSortType, 0);
    EXPECT_EQ(kPicker.m_eIntersectType, 1);
    EXPECT_EQ(kPicker.m_eCoordinateType, 1);
    EXPECT_EQ(kPicker.m_bFrontOnly, 1);
    EXPECT_EQ(kPicker.m_bObserveAppCull, 0);
    EXPECT_EQ(kPicker.m_spTarget, nullptr);
    EXPECT_EQ(kPicker.m_kResults.GetEffectiveSize(), 0u);
    EXPECT_EQ(kPicker.m_kResults.GetGrowBy(), 1u);
    EXPECT_EQ(kPicker.m_pkLastResult, nullptr);
    EXPECT_EQ(kPicker.m_bReturnTexture, 0);
    EXPECT_EQ(kPicker.m_bReturnNormal, 0);
    EXPECT_EQ(kPicker.m_bUseVertexNormals, 0);
    EXPECT_EQ(kPicker.m_bReturnColor, 0);
}

TEST(RayPickerTest, ResultStartsAtItsDefaultsHoldingItsObject) {
    NiRefPtr<NiNode> spNode = new NiNode;
    {
        PickResult kResult(spNode);
        EXPECT_EQ(kResult.m_spObject, spNode);
        // One reference is spNode's own and one is the result's; closing the scope has to bring
        // the count back to 1.
        EXPECT_EQ(spNode->GetRefCount(), 2u);
        EXPECT_EQ(kResult.m_spSecondObject, nullptr);
        EXPECT_EQ(kResult.m_kIntersection.x, 0.0f);
        EXPECT_EQ(kResult.m_fDistance, 0.0f);
        EXPECT_EQ(kResult.m_usTriangle, 0);
        EXPECT_EQ(kResult.m_usVertex2, 0);
        EXPECT_EQ(kResult.m_kTexture.x, 0.0f);
        EXPECT_EQ(kResult.m_kNormal.z, 0.0f);
        EXPECT_EQ(kResult.m_kColor, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(kResult.m_iVolumeKind, -1);
    }
    EXPECT_EQ(spNode->GetRefCount(), 1u);
}

TEST(RayPickerTest, PickClearsUnlessAppendingAndAnEmptyNodeHitsNothing) {
    RayPicker kPicker;
    NiRefPtr<NiNode> spTarget = new NiNode;
    NiRefPtr<NiNode> spHit = new NiNode;
    kPicker.m_spTarget = static_cast<NiNode*>(spTarget);
    PickResult* pkResult = new PickResult(spHit);
    kPicker.m_kResults.AddFirstEmpty(pkResult);
    // This aliases the record in the array, so a clearing pick has to null it too, or it would
    // point at freed memory.
    kPicker.m_pkLastResult = pkResult;

    const NiPoint3 kOrigin(0.0f, 0.0f, 5.0f);
    const NiPoint3 kDirection(0.0f, 0.0f, -1.0f);
    EXPECT_FALSE(kPicker.Pick(kOrigin, kDirection, true));
    EXPECT_EQ(kPicker.m_kResults.GetEffectiveSize(), 1u); // appending keeps earlier results
    EXPECT_EQ(kPicker.m_pkLastResult, pkResult);

    EXPECT_FALSE(kPicker.Pick(kOrigin, kDirection, false));
    EXPECT_EQ(kPicker.m_kResults.GetEffectiveSize(), 0u);
    EXPECT_EQ(kPicker.m_kResults.GetSize(), 0u);
    EXPECT_EQ(kPicker.m_pkLastResult, nullptr);
    EXPECT_EQ(spHit->GetRefCount(), 1u); // the record went with its reference
}

TEST(RayPickerTest, DestructionFreesTheResultsAndReleasesTheTarget) {
    NiRefPtr<NiNode> spTarget = new NiNode;
    NiRefPtr<NiNode> spHit = new NiNode;
    {
        RayPicker kPicker;
        kPicker.m_spTarget = static_cast<NiNode*>(spTarget);
        kPicker.m_kResults.Add(new PickResult(spHit));
        // A null entry between two records: the destructor has to pass over it and still free the
        // one behind it.
        kPicker.m_kResults.Add(nullptr);
        kPicker.m_kResults.Add(new PickResult(spHit));
        EXPECT_EQ(spHit->GetRefCount(), 3u);
        EXPECT_EQ(spTarget->GetRefCount(), 2u);
    }
    EXPECT_EQ(spHit->GetRefCount(), 1u);
    EXPECT_EQ(spTarget->GetRefCount(), 1u);
}
