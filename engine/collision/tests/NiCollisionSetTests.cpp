// The collision set's collidees: entries added in order, removal by current object with the
// last entry moving into the freed place, and objects that are not found.

#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/NiCollisionSet.h"
#include "engine/core/scene/NiNode.h"

namespace {

std::vector<const NiAVObject*> Collidees(const NiCollisionSet& kSet) {
    std::vector<const NiAVObject*> kObjects;
    for (std::uint32_t i = 0; i < kSet.GetCollideeCount(); i++) {
        kObjects.push_back(kSet.GetCollideeAt(i)->m_pkCurrent);
    }
    return kObjects;
}

TEST(NiCollisionSetTest, CollideesAreAddedInOrderAndRemovedByObject) {
    NiRefPtr<NiNode> aspNodes[4] = {new NiNode, new NiNode, new NiNode, new NiNode};
    NiAVObject* apkNodes[4] = {aspNodes[0], aspNodes[1], aspNodes[2], aspNodes[3]};
    NiCollisionSet kSet;
    EXPECT_EQ(kSet.GetCollideeCount(), 0u);
    kSet.AddCollidee(nullptr, false, -1, 1);
    EXPECT_EQ(kSet.GetCollideeCount(), 0u);
    for (NiAVObject* pkNode : apkNodes) {
        kSet.AddCollidee(pkNode, false, -1, 1);
    }
    const NiCollisionGroupEntry* pkEntry = kSet.GetCollideeAt(2);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_FALSE(pkEntry->m_bPhase);
    EXPECT_EQ(pkEntry->m_pkRegistered, apkNodes[2]);
    EXPECT_EQ(pkEntry->m_pkCurrent, apkNodes[2]);
    EXPECT_EQ(pkEntry->m_iTreeDepth, -1);
    EXPECT_EQ(pkEntry->m_iTreeSplit, 1);
    EXPECT_EQ(kSet.GetCollideeAt(4), nullptr);

    struct Step {
        NiAVObject* pkRemoved;
        std::vector<const NiAVObject*> kLeft;
    };
    NiRefPtr<NiNode> spStranger = new NiNode;
    const Step akSteps[] = {
        {apkNodes[1], {apkNodes[0], apkNodes[3], apkNodes[2]}}, // the last fills the hole
        {spStranger, {apkNodes[0], apkNodes[3], apkNodes[2]}},  // not in the set
        {apkNodes[2], {apkNodes[0], apkNodes[3]}},              // the last entry itself
        {nullptr, {apkNodes[0], apkNodes[3]}},
        {apkNodes[0], {apkNodes[3]}},
        {apkNodes[3], {}},
        {apkNodes[3], {}},
    };
    for (const Step& kStep : akSteps) {
        kSet.RemoveCollidee(kStep.pkRemoved);
        EXPECT_EQ(Collidees(kSet), kStep.kLeft);
    }
    kSet.AddCollidee(apkNodes[1], false, 2, 3);
    kSet.AddCollidee(apkNodes[1], false, -1, 1);
    kSet.RemoveCollidee(apkNodes[1]);
    ASSERT_EQ(kSet.GetCollideeCount(), 1u);
    EXPECT_EQ(kSet.GetCollideeAt(0)->m_iTreeDepth, -1) << "the first of two entries goes";
    kSet.RemoveAll();
    EXPECT_EQ(kSet.GetCollideeCount(), 0u);
}

} // namespace
