// The blob shadow's receiver: the counted reference moves from node to node, and with a
// collision set the receiver is always its one collidee; a list of decals releases them all
// when it goes.

#include <gtest/gtest.h>

#include "client/world/ShadowDecal.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/core/scene/NiNode.h"

namespace {

TEST(ShadowDecalTest, SetReceiverMovesTheReferenceAndTheCollidee) {
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    NiCollisionSet kSet;
    for (bool bWithSet : {false, true}) {
        SCOPED_TRACE(bWithSet ? "with a collision set" : "without");
        NiRefPtr<ShadowDecal> spDecal = new ShadowDecal;
        EXPECT_EQ(spDecal->GetReceiver(), nullptr);
        spDecal->SetCollisionSet(bWithSet ? &kSet : nullptr);
        const std::uint32_t uiCollidees = bWithSet ? 1u : 0u;

        spDecal->SetReceiver(spFirst);
        EXPECT_EQ(spDecal->GetReceiver(), spFirst);
        EXPECT_EQ(spFirst->GetRefCount(), 2u);
        ASSERT_EQ(kSet.GetCollideeCount(), uiCollidees);
        if (bWithSet) {
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_pkCurrent, spFirst);
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_iTreeDepth, -1);
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_iTreeSplit, 1);
        }

        spDecal->SetReceiver(spSecond);
        EXPECT_EQ(spFirst->GetRefCount(), 1u);
        EXPECT_EQ(spSecond->GetRefCount(), 2u);
        ASSERT_EQ(kSet.GetCollideeCount(), uiCollidees);
        if (bWithSet) {
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_pkCurrent, spSecond);
        }

        // The same node again stays one collidee.
        spDecal->SetReceiver(spSecond);
        EXPECT_EQ(spSecond->GetRefCount(), 2u);
        EXPECT_EQ(kSet.GetCollideeCount(), uiCollidees);

        spDecal->SetReceiver(nullptr);
        EXPECT_EQ(spDecal->GetReceiver(), nullptr);
        EXPECT_EQ(spSecond->GetRefCount(), 1u);
        EXPECT_EQ(kSet.GetCollideeCount(), 0u);
    }
}

TEST(ShadowDecalTest, AListOfDecalsReleasesThemWhenDestroyed) {
    NiRefPtr<NiNode> spReceiver = new NiNode;
    NiRefPtr<ShadowDecal> aspDecals[3] = {new ShadowDecal, new ShadowDecal, new ShadowDecal};
    {
        ShadowDecalList kList;
        for (const NiRefPtr<ShadowDecal>& spDecal : aspDecals) {
            spDecal->SetReceiver(spReceiver);
            kList.AddTail(spDecal);
            EXPECT_EQ(spDecal->GetRefCount(), 2u);
        }
        EXPECT_EQ(spReceiver->GetRefCount(), 4u);
    }
    for (const NiRefPtr<ShadowDecal>& spDecal : aspDecals) {
        EXPECT_EQ(spDecal->GetRefCount(), 1u);
    }
    for (NiRefPtr<ShadowDecal>& spDecal : aspDecals) {
        spDecal = nullptr;
    }
    EXPECT_EQ(spReceiver->GetRefCount(), 1u) << "each decal released its receiver";
}

} // namespace
