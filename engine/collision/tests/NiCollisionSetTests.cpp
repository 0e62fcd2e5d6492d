// The collision set's entries: added in order to either array, removal by current object with
// the last entry moving into the freed place (Remove trying the colliders first), objects that
// are not found, and collision data made over a subtree on request.

#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/collision/tests/CollisionSetTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

// Lists m_pkCurrent of each entry in array order, so comparing with a literal list checks both
// which objects are left and which slot each one sits in.
std::vector<const NiAVObject*> Collidees(const NiCollisionSet& kSet) {
    std::vector<const NiAVObject*> kObjects;
    for (std::uint32_t i = 0; i < kSet.GetCollideeCount(); i++) {
        kObjects.push_back(kSet.GetCollideeAt(i)->m_pkCurrent);
    }
    return kObjects;
}

// The same listing for the other array; the two are read separately because one object may stand
// in both at once.
std::vector<const NiAVObject*> Colliders(const NiCollisionSet& kSet) {
    std::vector<const NiAVObject*> kObjects;
    for (std::uint32_t i = 0; i < kSet.GetColliderCount(); i++) {
        kObjects.push_back(kSet.GetColliderAt(i)->m_pkCurrent);
    }
    return kObjects;
}

TEST(NiCollisionSetTest, CollideesAreAddedInOrderAndRemovedByObject) {
    NiRefPtr<NiNode> aspNodes[4] = {new NiNode, new NiNode, new NiNode, new NiNode};
    // aspNodes holds the references for the whole test, so these raw pointers stay good for the
    // comparisons after their entries have left the set.
    NiAVObject* apkNodes[4] = {aspNodes[0], aspNodes[1], aspNodes[2], aspNodes[3]};
    NiCollisionSet kSet;
    EXPECT_EQ(kSet.GetCollideeCount(), 0u);
    // A null object adds no entry: the count is still 0 afterwards, and the four nodes below take
    // slots 0 to 3.
    kSet.AddCollidee(nullptr, false, -1, 1);
    EXPECT_EQ(kSet.GetCollideeCount(), 0u);
    for (NiAVObject* pkNode : apkNodes) {
        kSet.AddCollidee(pkNode, false, -1, 1);
    }
    // Slot 2 holds the third node added. With no phase asked for, the registered and the current
    // object start out as the same one.
    const NiCollisionGroupEntry* pkEntry = kSet.GetCollideeAt(2);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_FALSE(pkEntry->m_bPhase);
    EXPECT_EQ(pkEntry->m_pkRegistered, apkNodes[2]);
    EXPECT_EQ(pkEntry->m_pkCurrent, apkNodes[2]);
    EXPECT_EQ(pkEntry->m_iTreeDepth, -1);
    EXPECT_EQ(pkEntry->m_iTreeSplit, 1);
    // The index equal to the count is already out of range and gives null, not a stale entry.
    EXPECT_EQ(kSet.GetCollideeAt(4), nullptr);

    struct Step {
        NiAVObject* pkRemoved;
        std::vector<const NiAVObject*> kLeft;
    };
    NiRefPtr<NiNode> spStranger = new NiNode;
    // The steps build on each other, so their order matters. From 0 1 2 3, removing node 1 moves
    // the last entry, 3, into slot 1 and leaves 0 3 2; removing 2 then only shortens the array to
    // 0 3. The repeated removal of node 3 at the end runs on an empty array.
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
    // The set does not refuse duplicates. The two entries for one node differ in tree depth, 2 and
    // -1, so the depth left in slot 0 tells which of them was removed.
    kSet.AddCollidee(apkNodes[1], false, 2, 3);
    kSet.AddCollidee(apkNodes[1], false, -1, 1);
    kSet.RemoveCollidee(apkNodes[1]);
    ASSERT_EQ(kSet.GetCollideeCount(), 1u);
    EXPECT_EQ(kSet.GetCollideeAt(0)->m_iTreeDepth, -1) << "the first of two entries goes";
    kSet.RemoveAll();
    EXPECT_EQ(kSet.GetCollideeCount(), 0u);
}

// Remove takes one entry per call, from the colliders if the object is there and otherwise from
// the collidees, while RemoveCollider and RemoveCollidee each leave the other array as it was.
TEST(NiCollisionSetTest, RemoveTriesTheCollidersFirstAndEachArrayAlone) {
    NiRefPtr<NiNode> aspNodes[3] = {new NiNode, new NiNode, new NiNode};
    NiAVObject* pkA = aspNodes[0];
    NiAVObject* pkB = aspNodes[1];
    NiAVObject* pkC = aspNodes[2];
    using Objects = std::vector<const NiAVObject*>;
    // Names the removal call a step makes, so that one table can mix the three and both arrays are
    // compared after every call.
    enum Call { REMOVE, REMOVE_COLLIDER, REMOVE_COLLIDEE };
    struct Step {
        Call m_eCall;
        NiAVObject* m_pkObject;
        Objects m_kColliders;
        Objects m_kCollidees;
    };
    // Colliders A B C, collidees A C.
    const Step akSteps[] = {
        {REMOVE_COLLIDEE, pkB, {pkA, pkB, pkC}, {pkA, pkC}}, // B is no collidee
        {REMOVE, pkA, {pkC, pkB}, {pkA, pkC}},               // the collider goes, C moves up
        {REMOVE, pkA, {pkC, pkB}, {pkC}},                    // none left there: the collidee
        {REMOVE, pkA, {pkC, pkB}, {pkC}},
        {REMOVE_COLLIDER, pkC, {pkB}, {pkC}},
        {REMOVE_COLLIDER, pkC, {pkB}, {pkC}}, // the collidee stays
        {REMOVE_COLLIDEE, pkC, {pkB}, {}},
        {REMOVE, pkB, {}, {}},
    };
    NiCollisionSet kSet;
    for (NiAVObject* pkObject : {pkA, pkB, pkC}) {
        kSet.AddCollider(pkObject, false, -1, 1);
    }
    kSet.AddCollider(nullptr, false, -1, 1);
    // Depth 4 and split 5 differ from the -1 and 1 given everywhere else in this test, so reading
    // them back shows that the entry keeps its own arguments.
    kSet.AddCollidee(pkA, false, 4, 5);
    kSet.AddCollidee(pkC, false, -1, 1);
    ASSERT_EQ(kSet.GetColliderCount(), 3u);
    const NiCollisionGroupEntry* pkEntry = kSet.GetCollideeAt(0);
    EXPECT_EQ(pkEntry->m_pkRegistered, pkA);
    EXPECT_EQ(pkEntry->m_iTreeDepth, 4);
    EXPECT_EQ(pkEntry->m_iTreeSplit, 5);
    EXPECT_FALSE(kSet.GetColliderAt(1)->m_bPhase);
    // Cumulative again. The first Remove of A takes the collider and C moves into slot 0, giving C
    // B; the second finds no collider A and takes the collidee; the third finds A nowhere and
    // changes nothing.
    for (const Step& kStep : akSteps) {
        // The step's index comes from its address, which works only while kStep is a reference
        // into akSteps; a copy would have an unrelated address.
        SCOPED_TRACE(static_cast<int>(&kStep - akSteps));
        switch (kStep.m_eCall) {
        case REMOVE:
            kSet.Remove(kStep.m_pkObject);
            break;
        case REMOVE_COLLIDER:
            kSet.RemoveCollider(kStep.m_pkObject);
            break;
        case REMOVE_COLLIDEE:
            kSet.RemoveCollidee(kStep.m_pkObject);
            break;
        }
        EXPECT_EQ(Colliders(kSet), kStep.m_kColliders);
        EXPECT_EQ(Collidees(kSet), kStep.m_kCollidees);
    }
    // RemoveAll empties both; the set takes entries again afterwards, and its destructor
    // deletes what is left (the sanitizer's leak check sees to it).
    kSet.AddCollider(pkA, false, -1, 1);
    kSet.AddCollidee(pkB, false, -1, 1);
    kSet.RemoveAll();
    EXPECT_EQ(kSet.GetColliderCount(), 0u);
    EXPECT_EQ(kSet.GetCollideeCount(), 0u);
    kSet.AddCollider(pkA, false, -1, 1);
    kSet.AddCollidee(pkB, false, -1, 1);
}

class NiCollisionSetDataTest : public CollisionSetTest {};

// With the flag set, adding an object walks its subtree, nested nodes included, and gives geometry
// without collision data an OBB mode that does not propagate. Without the flag the tree is left
// untouched.
TEST_F(NiCollisionSetDataTest, TheCreateFlagGivesTheSubtreesGeometryTreeData) {
    for (bool bCollider : {true, false}) {
        for (bool bCreate : {true, false}) {
            SCOPED_TRACE(std::string(bCollider ? "collider" : "collidee") +
                         (bCreate ? " with data" : " without"));
            // The tree is built anew for every combination, since data created in one pass would
            // otherwise still be there in the next. One shape hangs directly under the root and
            // two lie a node deeper.
            NiRefPtr<NiAVObject> spFirst = ShapeOfMesh(FlatSquare(), "first");
            NiRefPtr<NiAVObject> spSecond = ShapeOfMesh(UprightSquare(), "second");
            NiRefPtr<NiAVObject> spOwn = ShapeOfMesh(FlatSquare(), "own");
            // Both modes differ from those the set hands out, so data replaced by the walk would
            // show in the mode check below.
            GiveData(spOwn, NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_ALWAYS);
            NiRefPtr<NiNode> spInner = Attach(new NiNode, {spSecond, spOwn});
            NiRefPtr<NiNode> spRoot = Attach(new NiNode, {spFirst, spInner});
            NiCollisionSet kSet;
            if (bCollider) {
                kSet.AddCollider(spRoot, bCreate, -1, 1);
            } else {
                kSet.AddCollidee(spRoot, bCreate, -1, 1);
            }
            for (NiAVObject* pkShape :
                 {static_cast<NiAVObject*>(spFirst), static_cast<NiAVObject*>(spSecond)}) {
                auto* pkData = NiDynamicCast<NiCollisionData>(pkShape->GetCollisionObject());
                // Data must be present exactly when it was asked for; the null check after it
                // covers the passes where none is expected.
                ASSERT_EQ(pkData != nullptr, bCreate);
                if (pkData) {
                    EXPECT_EQ(pkData->GetCollisionMode(), NiCollisionData::USE_OBB);
                    EXPECT_EQ(pkData->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
                }
            }
            // Checked with the flag on and off: the walk passes this shape over because it already
            // has data.
            EXPECT_EQ(
                NiDynamicCast<NiCollisionData>(spOwn->GetCollisionObject())->GetCollisionMode(),
                NiCollisionData::USE_ABV)
                << "data of its own is kept";
            EXPECT_EQ(spRoot->GetCollisionObject(), nullptr) << "nodes get none";
        }
    }
}

} // namespace
