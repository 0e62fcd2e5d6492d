/*
 * Checks how a scene node keeps its children and what its walks over them deliver: transforms and
 * bounds, selective and rigid updates, property and effect states, cloning, comparison, purging
 * and controllers. TestLeaf and its relatives stand at the bottom of small trees and record what
 * reaches them, so that a test changes something above and then reads the leaf. World data is
 * computed a second time by plain scalar formulas in the reference namespace and compared bit for
 * bit, both after one full update of a mixed tree and after a chain of changes to one node. Slots
 * matter throughout: a child keeps its slot when a neighbour goes, so empty slots are normal and
 * the walks have to skip them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

using NiNodeTest = SceneTest;

// A quarter turn about z: x goes to y, y to -x.
const NiMatrix3 QUARTER_TURN(0, -1, 0, 1, 0, 0, 0, 0, 1);

// The children of a node by slot, null for empty slots.
std::vector<NiAVObject*> Slots(const NiNode* pkNode) {
    std::vector<NiAVObject*> kSlots;
    // GetChildCount is the number of slots in use, empty ones in between included, not the number
    // of children.
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        kSlots.push_back(pkNode->GetAt(ui));
    }
    return kSlots;
}

// The lights of an effect state in index order.
std::vector<NiDynamicEffect*> Lights(const NiDynamicEffectState* pkState) {
    std::vector<NiDynamicEffect*> kLights;
    if (!pkState) {
        return kLights;
    }
    NiDynamicEffectState::Iterator kPos = pkState->GetLightHeadPos();
    // Tests the position and not the light: GetNextLight moves kPos on, and it turns null after
    // the last light.
    while (kPos) {
        kLights.push_back(pkState->GetNextLight(kPos));
    }
    return kLights;
}

// Removing a child never shifts its neighbours, so an index held for another child stays right.
TEST_F(NiNodeTest, DetachingAMiddleChildLeavesAnEmptySlotThatFirstAvailableFills) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<TestLeaf> spA = new TestLeaf;
    NiRefPtr<TestLeaf> spB = new TestLeaf;
    NiRefPtr<TestLeaf> spC = new TestLeaf;
    spNode->AttachChild(spA);
    spNode->AttachChild(spB);
    spNode->AttachChild(spC);

    NiRefPtr<NiAVObject> spDetached = spNode->DetachChild(spB);
    EXPECT_EQ(spDetached, spB);
    EXPECT_EQ(spB->GetParent(), nullptr);
    EXPECT_EQ(Slots(spNode), (std::vector<NiAVObject*>{spA, nullptr, spC}));

    NiRefPtr<TestLeaf> spD = new TestLeaf;
    NiRefPtr<TestLeaf> spE = new TestLeaf;
    // With true the child goes into the first empty slot, here 1. Without it the next child goes
    // behind the last slot, here 3.
    spNode->AttachChild(spD, true);
    spNode->AttachChild(spE);
    EXPECT_EQ(Slots(spNode), (std::vector<NiAVObject*>{spA, spD, spC, spE}));
    EXPECT_EQ(spE->GetParent(), spNode);
}

// Only the slot that was emptied is cut off at the end; empty slots before it stay, even if they
// now come last.
TEST_F(NiNodeTest, DetachingTheLastChildShrinksTheSizeByOneOnly) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<TestLeaf> spA = new TestLeaf;
    NiRefPtr<TestLeaf> spB = new TestLeaf;
    NiRefPtr<TestLeaf> spC = new TestLeaf;
    spNode->AttachChild(spA);
    spNode->AttachChild(spB);
    spNode->AttachChild(spC);
    spNode->DetachChildAt(1);
    // Slots before the call are A, empty, C. The size goes from 3 to 2 and not to 1, although slot
    // 1 is empty as well.
    EXPECT_EQ(spNode->DetachChildAt(2), spC);
    EXPECT_EQ(Slots(spNode), (std::vector<NiAVObject*>{spA, nullptr}));

    // Four calls that find nothing: an empty slot that is also the last, a slot past the size, a
    // child already detached, and null. Each returns null and leaves the size at 2.
    EXPECT_EQ(spNode->DetachChildAt(1), nullptr);
    EXPECT_EQ(spNode->DetachChildAt(7), nullptr);
    EXPECT_EQ(spNode->DetachChild(spC), nullptr);
    EXPECT_EQ(spNode->DetachChild(nullptr), nullptr);
    EXPECT_EQ(spNode->GetChildCount(), 2u);
}

TEST_F(NiNodeTest, SetAtPastTheSizeLeavesEmptySlotsBetween) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<TestLeaf> spA = new TestLeaf;
    NiRefPtr<TestLeaf> spB = new TestLeaf;
    NiRefPtr<TestLeaf> spX = new TestLeaf;
    spNode->AttachChild(spA);
    spNode->AttachChild(spB);

    // The return value is the child that was in the slot before, so it is null for a slot that did
    // not exist yet. The size becomes the index plus one, 6.
    EXPECT_EQ(spNode->SetAt(5, spX), nullptr);
    EXPECT_EQ(Slots(spNode), (std::vector<NiAVObject*>{spA, spB, nullptr, nullptr, nullptr, spX}));
    EXPECT_EQ(spNode->GetChildCapacity(), 6u);
    EXPECT_EQ(spX->GetParent(), spNode);

    // Replacing hands the old child back with its reference and clears its parent.
    NiRefPtr<TestLeaf> spY = new TestLeaf;
    NiRefPtr<NiAVObject> spOld = spNode->SetAt(0, spY);
    EXPECT_EQ(spOld, spA);
    EXPECT_EQ(spA->GetParent(), nullptr);
    // The two references are spA and spOld; the node has given up its own.
    EXPECT_EQ(spA->GetRefCount(), 2u);
    // Setting null empties the slot and returns its child, but the size stays at 6.
    EXPECT_EQ(spNode->SetAt(1, nullptr), spB);
    EXPECT_EQ(Slots(spNode),
              (std::vector<NiAVObject*>{spY, nullptr, nullptr, nullptr, nullptr, spX}));
}

// Walkers keep what they learnt about the children until the child epoch differs: every kind
// of change to the child array must change it.
TEST_F(NiNodeTest, EveryChangeToTheChildrenChangesTheChildEpoch) {
    NiNodePtr spNode = new NiNode;
    NiNodePtr spOther = new NiNode;
    // Holds a reference to every child the steps create, so the raw pointers from Child stay valid
    // after a step has detached or replaced one.
    std::vector<NiNodePtr> kKept;
    auto Child = [&kKept]() {
        kKept.push_back(new NiNode);
        return kKept.back().operator->();
    };
    struct Step {
        const char* m_pcWhat;
        std::function<void()> m_kChange;
    };
    // The steps build on each other and must stay in this order. After the first two the slots are
    // c1, c2; detaching slot 0 leaves an empty slot for the fourth step; setting slot 6 leaves
    // gaps for the compacting step; and compacting brings a child to slot 0 for the other node to
    // take.
    const Step akSteps[] = {
        {"attach", [&] { spNode->AttachChild(Child()); }},
        {"attach another", [&] { spNode->AttachChild(Child()); }},
        {"detach", [&] { spNode->DetachChild(spNode->GetAt(0)); }},
        {"attach into the first empty slot", [&] { spNode->AttachChild(Child(), true); }},
        {"detach by slot", [&] { spNode->DetachChildAt(1); }},
        {"set a slot", [&] { spNode->SetAt(1, Child()); }},
        {"replace a slot", [&] { spNode->SetAt(1, Child()); }},
        {"empty a slot by setting null", [&] { spNode->SetAt(0, nullptr); }},
        {"set past the end", [&] { spNode->SetAt(6, Child()); }},
        {"compact", [&] { spNode->CompactChildArray(); }},
        {"a child taken by another node", [&] { spOther->AttachChild(spNode->GetAt(0)); }},
    };
    for (const Step& kStep : akSteps) {
        const std::uint32_t uiBefore = spNode->GetChildEpoch();
        kStep.m_kChange();
        // Only a difference is asked for, as walkers compare for equality and the size of the step
        // does not matter to them.
        EXPECT_NE(spNode->GetChildEpoch(), uiBefore) << kStep.m_pcWhat;
    }

    // A clone's children are set one by one.
    NiNodePtr spClone = NiDynamicCast<NiNode>(spNode->Clone());
    ASSERT_TRUE(spClone);
    // A clone that still had the epoch of an empty new node would look unchanged to a walker.
    EXPECT_NE(spClone->GetChildEpoch(), NiNodePtr(new NiNode)->GetChildEpoch());
}

TEST_F(NiNodeTest, AttachingAnotherNodesChildMovesIt) {
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    // Only the first node holds the child: the move must not let it die on the way.
    TestLeaf* pkChild = new TestLeaf;
    spFirst->AttachChild(pkChild);
    // A second child keeps slot 0 in existence after the move, so the test can see it become
    // empty.
    spFirst->AttachChild(new TestLeaf);

    spSecond->AttachChild(pkChild);
    EXPECT_EQ(pkChild->GetParent(), spSecond);
    // The one reference is now the second node's; the first node's was released in the move.
    EXPECT_EQ(pkChild->GetRefCount(), 1u);
    EXPECT_EQ(spFirst->GetAt(0), nullptr);
    EXPECT_EQ(spSecond->GetAt(0), pkChild);

    // Setting it into a slot of the first node moves it back the same way.
    spFirst->SetAt(0, pkChild);
    EXPECT_EQ(pkChild->GetParent(), spFirst);
    // The child was in the last slot there, so the size shrinks to 0.
    EXPECT_EQ(spSecond->GetChildCount(), 0u);

    // Attaching an own child again moves it to the end.
    spFirst->AttachChild(pkChild);
    // The child is first detached from slot 0, which stays empty, and then put behind the sibling
    // in slot 1, so it ends up in slot 2.
    EXPECT_EQ(spFirst->GetAt(0), nullptr);
    EXPECT_EQ(spFirst->GetAt(2), pkChild);
}

// A node below itself would make the recursive walks over the tree endless, so both ways of adding
// a child have to refuse such a link.
TEST_F(NiNodeTest, NodeRefusesItselfAndItsAncestorsAsChildren) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spMiddle = new NiNode;
    NiRefPtr<NiNode> spLow = new NiNode;
    spRoot->AttachChild(spMiddle);
    spMiddle->AttachChild(spLow);

    // The refused calls cover the node itself, its parent and its grandparent, through AttachChild
    // and SetAt. Even SetAt with slot 3 must not grow the array, so the count stays 0.
    spLow->AttachChild(spLow);
    spLow->AttachChild(spRoot, true);
    EXPECT_EQ(spLow->SetAt(0, spMiddle), nullptr);
    EXPECT_EQ(spLow->SetAt(3, spRoot), nullptr);
    EXPECT_EQ(spLow->GetChildCount(), 0u);
    EXPECT_EQ(spRoot->GetParent(), nullptr);
    EXPECT_EQ(spMiddle->GetParent(), spRoot);
    // Asks whether the argument stands above the object the call is made on, or is that object.
    EXPECT_TRUE(spLow->IsAncestorOrSelf(spRoot));
    EXPECT_FALSE(spRoot->IsAncestorOrSelf(spLow));

    // A descendant may still become an ancestor's sibling.
    spRoot->AttachChild(spLow);
    EXPECT_EQ(spLow->GetParent(), spRoot);
}

TEST_F(NiNodeTest, ChildrenReleaseTheirParentWhenTheNodeGoes) {
    NiRefPtr<TestLeaf> spChild = new TestLeaf;
    {
        NiRefPtr<NiNode> spNode = new NiNode(4);
        spNode->AttachChild(spChild);
        // One reference is spChild, the other is the node's.
        EXPECT_EQ(spChild->GetRefCount(), 2u);
    }
    // The child outlives the node here. Its parent pointer has to be cleared, or it would lead to
    // a destroyed object.
    EXPECT_EQ(spChild->GetParent(), nullptr);
    EXPECT_EQ(spChild->GetRefCount(), 1u);
}

TEST_F(NiNodeTest, FullUpdateComposesTransformsAndMergesBoundsDownTheTree) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetRotate(QUARTER_TURN);
    spRoot->SetTranslate(10, 0, 0);
    spRoot->SetScale(2.0f);
    NiNode* pkChild = new NiNode;
    pkChild->SetTranslate(1, 0, 0);
    pkChild->SetScale(3.0f);
    spRoot->AttachChild(pkChild);
    TestLeaf* pkLeaf = new TestLeaf(NiBound(NiPoint3::ZERO, 1.0f));
    pkLeaf->SetTranslate(0, 1, 0);
    pkChild->AttachChild(pkLeaf);

    // Child: (10,0,0) plus 2 times the turned (1,0,0), which is (0,1,0), gives (10,2,0) and scale
    // 2 · 3 = 6. Leaf: its offset (0,1,0) turns into (-1,0,0), times 6 and added gives (4,2,0),
    // and the radius of 1 grows to 6.
    spRoot->Update(0.0f);
    EXPECT_EQ(spRoot->GetWorldTransform(), spRoot->GetLocalTransform());
    EXPECT_FLOAT_EQ(pkChild->GetWorldScale(), 6.0f);
    EXPECT_EQ(pkChild->GetWorldRotate(), QUARTER_TURN);
    EXPECT_EQ(pkChild->GetWorldTranslate(), NiPoint3(10, 2, 0));
    EXPECT_EQ(pkLeaf->GetWorldTranslate(), NiPoint3(4, 2, 0));
    EXPECT_EQ(pkLeaf->GetWorldBound(), NiBound(NiPoint3(4, 2, 0), 6.0f));
    // Each node above has a single child with a bound, so it takes over that bound unchanged.
    EXPECT_EQ(pkChild->GetWorldBound(), pkLeaf->GetWorldBound());
    EXPECT_EQ(spRoot->GetWorldBound(), pkLeaf->GetWorldBound());
}

// Update on an inner object works downwards from it and afterwards only merges bounds again on the
// way up. A moved ancestor is not picked up that way.
TEST_F(NiNodeTest, UpdateOfAChildRecomputesAncestorBoundsButNotTheirTransforms) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkMiddle = new NiNode;
    spRoot->AttachChild(pkMiddle);
    TestLeaf* pkFixed = new TestLeaf(NiBound(NiPoint3::ZERO, 1.0f));
    TestLeaf* pkMoved = new TestLeaf(NiBound(NiPoint3::ZERO, 1.0f));
    spRoot->AttachChild(pkFixed);
    pkMiddle->AttachChild(pkMoved);
    spRoot->Update(0.0f);
    EXPECT_EQ(spRoot->GetWorldBound(), NiBound(NiPoint3::ZERO, 1.0f));

    // Set but not updated from the root, so the root's world translation must still be zero
    // afterwards.
    spRoot->SetTranslate(100, 0, 0);
    pkMoved->SetTranslate(4, 0, 0);
    pkMoved->Update(0.0f);
    EXPECT_EQ(spRoot->GetWorldTranslate(), NiPoint3::ZERO);
    EXPECT_EQ(pkMiddle->GetWorldBound(), NiBound(NiPoint3(4, 0, 0), 1.0f));
    // Spheres of radius 1 at x = 0 and x = 4 reach from -1 to 5, which gives centre 2 and radius
    // 3.
    EXPECT_EQ(spRoot->GetWorldBound(), NiBound(NiPoint3(2, 0, 0), 3.0f));
}

// A radius of 0 stands for having no bound. Neither the leaf nor the empty node contributes, so
// the centre set by hand stays and only the radius drops to 0.
TEST_F(NiNodeTest, NodeWithoutBoundedChildrenKeepsRadiusZeroAndItsCentre) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->AttachChild(new TestLeaf(NiBound(NiPoint3(1, 1, 1), 0.0f)));
    spNode->AttachChild(new NiNode);
    spNode->SetWorldBound(NiBound(NiPoint3(5, 5, 5), 2.0f));
    spNode->UpdateWorldBound();
    EXPECT_EQ(spNode->GetWorldBound(), NiBound(NiPoint3(5, 5, 5), 0.0f));
}

// The scalar formulas an update follows, float by float, for the bit-for-bit check below.
namespace reference {

// Product
//   Rotation entries (a_r0 · b_0c + a_r1 · b_1c) + a_r2 · b_2c, translation a_t + a_s · (row ·
//   b_t), scale a_s · b_s.
NiTransform Product(const NiTransform& kA, const NiTransform& kB) {
    // Entries are stored row by row, so row r, column c is at 3 * r + c. The order of additions
    // and products in these functions must be kept: regrouping them changes the rounding and with
    // it the last bits.
    const float* a = kA.m_kRotate.m_afEntry;
    const float* b = kB.m_kRotate.m_afEntry;
    NiTransform kP;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            kP.m_kRotate.m_afEntry[3 * r + c] =
                a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
        }
    }
    // The rotated offset is summed first and then scaled, and the parent's translation is added
    // last.
    const NiPoint3& t = kB.m_kTranslate;
    kP.m_kTranslate =
        NiPoint3(kA.m_kTranslate.x + kA.m_fScale * (a[0] * t.x + a[1] * t.y + a[2] * t.z),
                 kA.m_kTranslate.y + kA.m_fScale * (a[3] * t.x + a[4] * t.y + a[5] * t.z),
                 kA.m_kTranslate.z + kA.m_fScale * (a[6] * t.x + a[7] * t.y + a[8] * t.z));
    kP.m_fScale = kA.m_fScale * kB.m_fScale;
    return kP;
}

// Carried
//   kModel through kWorld: centre t + s · (row · c), radius r · s.
NiBound Carried(const NiBound& kModel, const NiTransform& kWorld) {
    const float* m = kWorld.m_kRotate.m_afEntry;
    const NiPoint3& c = kModel.GetCenter();
    const float s = kWorld.m_fScale;
    return NiBound(NiPoint3(kWorld.m_kTranslate.x + s * (m[0] * c.x + m[1] * c.y + m[2] * c.z),
                            kWorld.m_kTranslate.y + s * (m[3] * c.x + m[4] * c.y + m[5] * c.z),
                            kWorld.m_kTranslate.z + s * (m[6] * c.x + m[7] * c.y + m[8] * c.z)),
                   kModel.GetRadius() * s);
}

// Merged
//   kThis grown to hold kOther: kOther when it holds kThis, kThis when it holds kOther, else
//   centre kOther.c + d̂ · (|d| − Δr) / (2|d|) and radius (|d| + r + r') / 2.
NiBound Merged(const NiBound& kThis, const NiBound& kOther) {
    // Points from kOther to kThis, so the new centre is found by walking from kOther along it.
    const NiPoint3 kDiff = kThis.GetCenter() - kOther.GetCenter();
    const float fRadiusDiff = kOther.GetRadius() - kThis.GetRadius();
    const float fSqrDistance = kDiff.x * kDiff.x + kDiff.y * kDiff.y + kDiff.z * kDiff.z;
    // One sphere holds the other when the radii differ by at least the distance. Comparing squares
    // avoids the root, and coinciding centres always end here, as the squared distance is 0. With
    // equal radii kOther is returned.
    if (fRadiusDiff * fRadiusDiff >= fSqrDistance) {
        return fRadiusDiff >= 0.0f ? kOther : kThis;
    }
    const float fDistance = std::sqrt(fSqrDistance);
    NiPoint3 kCenter = kThis.GetCenter();
    // For centres this close the division below would blow up rounding errors, so the centre of
    // kThis is kept.
    if (fDistance > 1e-6f) {
        // For kThis at x = 0 and kOther at x = 4, both with radius 1, the distance is 4 and the
        // share 4 / 8 = 0.5. The centre is then 4 - 4 · 0.5 = 2 and the radius (4 + 1 + 1) / 2 =
        // 3.
        const float fShare = (fDistance - fRadiusDiff) / (2.0f * fDistance);
        kCenter = NiPoint3(kOther.GetCenter().x + kDiff.x * fShare,
                           kOther.GetCenter().y + kDiff.y * fShare,
                           kOther.GetCenter().z + kDiff.z * fShare);
    }
    return NiBound(kCenter, (fDistance + kThis.GetRadius() + kOther.GetRadius()) * 0.5f);
}

} // namespace reference

// SameBits
//   Whether two runs of floats are identical bit for bit.
bool SameBits(const void* pvA, const void* pvB, std::size_t uiBytes) {
    // Stricter than comparing floats: it tells 0 from -0, and it accepts a NaN only if its bits
    // are the same.
    return std::memcmp(pvA, pvB, uiBytes) == 0;
}

// After a full update every world transform and bound is exactly what the scalar formulas give
// (world = parent × local; a leaf's bound carried through it; a node's bound its children's
// merged in slot order, empty bounds skipped), for turned and scaled groups of leaves that
// overlap, contain each other, coincide or have no extent.
TEST_F(NiNodeTest, UpdateGivesTheScalarFormulasWorldDataBitForBit) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiMatrix3 kTurn;
    // The axis has length 1: 0.2304 + 0.36 + 0.4096 = 1.
    kTurn.MakeRotation(0.8f, NiPoint3(0.48f, 0.6f, 0.64f));
    spRoot->SetRotate(kTurn);
    spRoot->SetTranslate(3.5f, -1.25f, 10.0f);
    spRoot->SetScale(1.7f);
    // Filled so that every object comes after its parent. The expected transforms are computed
    // front to back and the bounds back to front, and both rely on this order.
    std::vector<NiAVObject*> kObjects;
    // A fixed start value makes the scattered values repeatable.
    std::uint32_t uiSeed = 2024;
    auto Next = [&uiSeed]() {
        // The multiplication wraps around at 32 bits. The upper 24 bits fit a float exactly, so
        // the result lies from -0.5 up to, but not including, 0.5. The order in which the
        // arguments of one call are drawn does not matter, since the expected data is computed
        // from the finished objects.
        uiSeed = uiSeed * 1664525u + 1013904223u;
        return static_cast<float>(uiSeed >> 8) / static_cast<float>(1u << 24) - 0.5f;
    };
    for (int iGroup = 0; iGroup < 4; iGroup++) {
        NiNode* pkGroup = new NiNode;
        NiMatrix3 kGroupTurn;
        kGroupTurn.MakeRotation(1.1f * static_cast<float>(iGroup) + 0.3f,
                                NiPoint3(0.0f, 0.6f, 0.8f));
        pkGroup->SetRotate(kGroupTurn);
        pkGroup->SetTranslate(20.0f * Next(), 20.0f * Next(), 20.0f * Next());
        // Scales lie between 0.5 and 1.5, except for one group at 0.3, so that they stay positive
        // and the radii do too.
        pkGroup->SetScale(iGroup == 2 ? 0.3f : 1.0f + Next());
        spRoot->AttachChild(pkGroup);
        kObjects.push_back(pkGroup);
        for (int i = 0; i < 40; i++) {
            // Every ninth is geometry; of the other leaves every seventh has no extent, every
            // fifth repeats its neighbour's place, the rest scatter with radii from small to
            // large.
            if (i % 9 == 8) {
                // Geometry carries its data's bound the same way.
                NiPoint3* pkVertices = new NiPoint3[3]{
                    {Next(), Next(), Next()}, {Next(), Next(), Next()}, {Next(), 3.0f, Next()}};
                // Two of the vertices have y within half a unit of 0 and the third has y = 3, so
                // the triangle always has extent and its bound a radius.
                std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
                NiTriShape* pkShape =
                    new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
                pkShape->SetTranslate(10.0f * Next(), 10.0f * Next(), 10.0f * Next());
                pkGroup->AttachChild(pkShape);
                kObjects.push_back(pkShape);
                continue;
            }
            // A radius is either 0, which the merge must skip, or between 0.1 and 4.1, large
            // enough for some spheres to hold others.
            const float fRadius = i % 7 == 3 ? 0.0f : 0.1f + 4.0f * (Next() + 0.5f);
            TestLeaf* pkLeaf = new TestLeaf(NiBound(NiPoint3(Next(), Next(), Next()), fRadius));
            if (i % 5 == 4) {
                // The index is at least 4 here, so the last object added is a sibling in the same
                // group, and the same local transform puts both leaves in the same place.
                pkLeaf->SetLocalTransform(kObjects.back()->GetLocalTransform());
            } else {
                pkLeaf->SetTranslate(10.0f * Next(), 10.0f * Next(), 10.0f * Next());
                pkLeaf->SetScale(1.0f + Next());
            }
            pkGroup->AttachChild(pkLeaf);
            kObjects.push_back(pkLeaf);
        }
        // One more level below the group, so that a node's own merged bound is merged again by its
        // parent.
        NiNode* pkInner = new NiNode;
        pkInner->SetTranslate(1.0f, 2.0f, 3.0f);
        pkGroup->AttachChild(pkInner);
        kObjects.push_back(pkInner);
        TestLeaf* pkInnerLeaf = new TestLeaf(NiBound(NiPoint3(0.5f, 0, 0), 2.0f));
        pkInner->AttachChild(pkInnerLeaf);
        kObjects.push_back(pkInnerLeaf);
    }
    spRoot->Update(0.0f);

    // Gives the size of kObjects for an object that is not listed. The root is not listed, so it
    // has to be dealt with before this is called.
    auto IndexOf = [&kObjects](const NiAVObject* pkObject) {
        return static_cast<std::size_t>(std::find(kObjects.begin(), kObjects.end(), pkObject) -
                                        kObjects.begin());
    };
    // The expected world data, parent before child.
    std::vector<NiTransform> kWorlds;
    std::vector<NiBound> kBounds(kObjects.size());
    auto WorldOf = [&](NiAVObject* pkObject) {
        NiNode* pkParent = pkObject->GetParent();
        // The root has no parent, so its local transform is its world transform, and it has no
        // entry in kWorlds.
        if (pkParent == spRoot) {
            return reference::Product(spRoot->GetLocalTransform(), pkObject->GetLocalTransform());
        }
        return reference::Product(kWorlds[IndexOf(pkParent)], pkObject->GetLocalTransform());
    };
    for (NiAVObject* pkObject : kObjects) {
        // Looks up the parent's result in the vector it is growing, which works because the parent
        // was added earlier.
        kWorlds.push_back(WorldOf(pkObject));
    }
    // Bounds from the leaves up: each node merges its children's in slot order.
    for (std::size_t ui = kObjects.size(); ui-- > 0;) {
        // Going backwards means that the bounds of all children are ready when their node is
        // reached.
        NiNode* pkNode = NiDynamicCast<NiNode>(kObjects[ui]);
        if (!pkNode) {
            NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(kObjects[ui]);
            // Whatever is neither a node nor geometry was created above as a TestLeaf, which makes
            // the static cast valid.
            const NiBound kModel = pkGeometry ? pkGeometry->GetModelBound()
                                              : static_cast<TestLeaf*>(kObjects[ui])->m_kModelBound;
            kBounds[ui] = reference::Carried(kModel, kWorlds[ui]);
            continue;
        }
        // The centre matters only if no child has a bound, as the first bound with a radius
        // replaces it.
        NiBound kBound(pkNode->GetWorldBound().GetCenter(), 0.0f);
        for (std::uint32_t uiChild = 0; uiChild < pkNode->GetChildCount(); uiChild++) {
            const NiBound& kChild = kBounds[IndexOf(pkNode->GetAt(uiChild))];
            if (kChild.GetRadius() == 0.0f) {
                continue;
            }
            // The first bound is copied and not merged, so it gets no rounding of its own.
            kBound = kBound.GetRadius() == 0.0f ? kChild : reference::Merged(kBound, kChild);
        }
        kBounds[ui] = kBound;
    }

    for (std::size_t ui = 0; ui < kObjects.size(); ui++) {
        SCOPED_TRACE(ui);
        const NiTransform& kWorld = kObjects[ui]->GetWorldTransform();
        // Rotation, translation and scale are compared one by one, so a failure shows which of
        // them is off.
        EXPECT_TRUE(SameBits(&kWorld.m_kRotate, &kWorlds[ui].m_kRotate, sizeof(NiMatrix3)));
        EXPECT_TRUE(SameBits(&kWorld.m_kTranslate, &kWorlds[ui].m_kTranslate, sizeof(NiPoint3)));
        EXPECT_TRUE(SameBits(&kWorld.m_fScale, &kWorlds[ui].m_fScale, sizeof(float)));
        EXPECT_TRUE(SameBits(&kObjects[ui]->GetWorldBound(), &kBounds[ui], sizeof(NiBound)))
            << kObjects[ui]->GetWorldBound().GetRadius() << " against " << kBounds[ui].GetRadius();
    }
    // The root merges its groups.
    NiBound kRootBound(spRoot->GetWorldBound().GetCenter(), 0.0f);
    for (std::uint32_t uiChild = 0; uiChild < spRoot->GetChildCount(); uiChild++) {
        const NiBound& kChild = kBounds[IndexOf(spRoot->GetAt(uiChild))];
        kRootBound =
            kRootBound.GetRadius() == 0.0f ? kChild : reference::Merged(kRootBound, kChild);
    }
    EXPECT_TRUE(SameBits(&spRoot->GetWorldBound(), &kRootBound, sizeof(NiBound)));
}

// MergedChildBounds
//   kBound grown by each world bound of the children in slots uiFirst to uiEnd - 1 in slot
//   order (empty slots and bounds of radius 0 skipped; a bound of radius 0 is replaced).
NiBound MergedChildBounds(NiBound kBound, const NiNode* pkNode, std::uint32_t uiFirst,
                          std::uint32_t uiEnd) {
    // Reads the children's current world bounds, so it gives the expected result only after the
    // update has run.
    for (std::uint32_t ui = uiFirst; ui < uiEnd; ui++) {
        const NiAVObject* pkChild = pkNode->GetAt(ui);
        if (!pkChild || pkChild->GetWorldBound().GetRadius() == 0.0f) {
            continue;
        }
        kBound = kBound.GetRadius() == 0.0f ? pkChild->GetWorldBound()
                                            : reference::Merged(kBound, pkChild->GetWorldBound());
    }
    return kBound;
}

// MergedChildBounds
//   What a node's update must leave as its bound: kCentre (the node's centre before the update)
//   with radius 0, grown by every child's bound.
NiBound MergedChildBounds(const NiNode* pkNode, const NiPoint3& kCentre) {
    return MergedChildBounds(NiBound(kCentre, 0.0f), pkNode, 0, pkNode->GetChildCount());
}

// A leaf whose update first updates its parent again, once: an update that reaches a node
// from inside its own walk over the children. With a sibling to add, it first attaches that to
// the parent, beyond every slot the parent had.
class ReenteringLeaf : public TestLeaf {
public:
    using TestLeaf::TestLeaf;

    void UpdateDownward(float fTime, bool bUpdateControllers) override {
        NiNode* pkParent = GetParent();
        // The flag ends the recursion: the parent's inner walk calls this method again, and that
        // inner call goes straight to the plain leaf update. A leaf without a parent also just
        // updates itself.
        if (!m_bInside && pkParent) {
            m_bInside = true;
            if (m_spSibling) {
                // The parent takes its reference before the member is cleared. Clearing it means
                // that the sibling is attached by one update only.
                pkParent->AttachChild(m_spSibling);
                m_spSibling = nullptr;
            }
            // Runs a complete walk over the parent's children while the parent's outer walk is
            // still standing at this leaf.
            pkParent->UpdateDownward(fTime, bUpdateControllers);
            m_bInside = false;
        }
        TestLeaf::UpdateDownward(fTime, bUpdateControllers);
    }

    // True while the update this leaf has started on its parent is running.
    bool m_bInside = false;
    // Attached to the parent by the next update and then reset; null for an update that adds
    // nothing.
    NiRefPtr<NiAVObject> m_spSibling;
};

// A node updated again and again merges its children as they are at that update, bit for bit:
// after a child moves, an empty slot, a slot filled again, the size shrinking and growing past
// every earlier size, all children replaced by as many new ones, children without a bound, the
// node's own bound overwritten in between, and nothing changed at all.
TEST_F(NiNodeTest, EveryUpdateMergesTheChildrenAsTheyAreThen) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkNode = new NiNode;
    spRoot->AttachChild(pkNode);
    // Holds every leaf in the order of creation, detached ones too, so an index such as kLeaves[1]
    // means the same leaf in each step.
    std::vector<NiRefPtr<TestLeaf>> kLeaves;
    auto AddLeaf = [&](float fX, float fRadius) {
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf(NiBound(NiPoint3::ZERO, fRadius));
        spLeaf->SetTranslate(fX, 0.5f * fX, -fX);
        // Takes the first empty slot, so a leaf added after a detach fills the gap instead of
        // growing the node.
        pkNode->AttachChild(spLeaf, true);
        kLeaves.push_back(spLeaf);
    };
    AddLeaf(0.0f, 1.0f);
    AddLeaf(3.0f, 0.5f);
    AddLeaf(-2.0f, 2.0f);

    struct Step {
        const char* m_pcWhat;
        std::function<void()> m_kChange;
    };
    // Each step starts from what the previous ones left. The size runs 3 until the last slot is
    // emptied, then 2, then 8 with six more leaves, and it is 8 again after the replacement.
    const std::vector<Step> kSteps = {
        {"the first update", [] {}},
        {"nothing changed", [] {}},
        {"a child moved", [&] { kLeaves[1]->SetTranslate(7.0f, -1.0f, 0.0f); }},
        {"a child's bound grew", [&] { kLeaves[0]->m_kModelBound.SetRadius(4.0f); }},
        {"the middle slot emptied", [&] { pkNode->DetachChild(kLeaves[1]); }},
        {"the slot filled again", [&] { AddLeaf(-9.0f, 1.5f); }},
        {"the last slot emptied", [&] { pkNode->DetachChildAt(pkNode->GetChildCount() - 1); }},
        {"more children than ever",
         [&] {
             for (int i = 0; i < 6; i++) {
                 // Places run from x = -4 to 3.5 and radii from 0.25 to 1.5.
                 AddLeaf(static_cast<float>(i) * 1.5f - 4.0f, 0.25f * static_cast<float>(i + 1));
             }
         }},
        {"all replaced by as many",
         [&] {
             // Read once, because the size changes on the way: emptying slots 0 to 7 from the
             // front shrinks it by one only, at the last slot. The eight new leaves then fill
             // slots 0 to 6 and add slot 7 again.
             const std::uint32_t uiCount = pkNode->GetChildCount();
             for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                 pkNode->DetachChildAt(ui);
             }
             for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                 AddLeaf(static_cast<float>(ui) * -0.75f + 1.0f, 0.5f + static_cast<float>(ui));
             }
         }},
        {"the node's bound overwritten",
         [&] { pkNode->SetWorldBound(NiBound(NiPoint3(50, 50, 50), 1.0f)); }},
        {"every child without a bound",
         [&] {
             for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
                 // Every slot is filled at this step, so the cast needs no check for null.
                 static_cast<TestLeaf*>(pkNode->GetAt(ui))->m_kModelBound.SetRadius(0.0f);
             }
             pkNode->SetWorldBound(NiBound(NiPoint3(5, 6, 7), 1.0f));
         }},
        {"still without a bound, the centre moved",
         [&] { pkNode->SetWorldBound(NiBound(NiPoint3(-1, -2, -3), 1.0f)); }},
        {"a bound again",
         [&] {
             // One leaf out of eight gets its radius back, so the bound has to move from the
             // centre kept so far to this leaf's.
             static_cast<TestLeaf*>(pkNode->GetAt(2))->m_kModelBound =
                 NiBound(NiPoint3(1, 0, 0), 2.0f);
         }},
        {"the node's bound overwritten, nothing else",
         [&] { pkNode->SetWorldBound(NiBound(NiPoint3(9, 9, 9), 9.0f)); }},
        {"every child detached",
         [&] {
             // Goes from the end, so that each call cuts off the last slot and the size really
             // reaches 0. From the front, empty slots would be left over.
             for (std::uint32_t ui = pkNode->GetChildCount(); ui > 0; ui--) {
                 pkNode->DetachChildAt(ui - 1);
             }
             pkNode->SetWorldBound(NiBound(NiPoint3(4, 4, 4), 1.0f));
         }},
        {"children again",
         [&] {
             AddLeaf(1.0f, 1.0f);
             AddLeaf(2.0f, 1.0f);
         }},
    };
    for (const Step& kStep : kSteps) {
        kStep.m_kChange();
        // The centre the node starts its update with stays when no child has a bound.
        const NiPoint3 kCentre = pkNode->GetWorldBound().GetCenter();
        // Must come after the centre has been read, since an update with a bounded child
        // overwrites it.
        spRoot->Update(0.0f);
        const NiBound kExpected = MergedChildBounds(pkNode, kCentre);
        EXPECT_TRUE(SameBits(&pkNode->GetWorldBound(), &kExpected, sizeof(NiBound)))
            << kStep.m_pcWhat;
        // The root has this node as its only child and takes over its bound. With radius 0 the
        // root skips it and keeps a centre of its own, so there is nothing to compare.
        if (kExpected.GetRadius() != 0.0f) {
            EXPECT_TRUE(SameBits(&spRoot->GetWorldBound(), &kExpected, sizeof(NiBound)))
                << kStep.m_pcWhat;
        }
    }
}

// An update that reaches a node again from one of its children, in the middle of the node's
// walk, merges every child afresh; the outer walk then merges that child and the rest of the
// slots it started with onto the result, as a walk that merges after each child's update does.
// A sibling attached meanwhile grows the node past every size it had.
TEST_F(NiNodeTest, UpdateReachingTheNodeAgainFromAChildGoesOnFromItsBound) {
    NiRefPtr<NiNode> spNode = new NiNode;
    TestLeaf* pkFirst = new TestLeaf(NiBound(NiPoint3::ZERO, 1.0f));
    pkFirst->SetTranslate(-3, 0, 0);
    ReenteringLeaf* pkReentering = new ReenteringLeaf(NiBound(NiPoint3::ZERO, 2.0f));
    TestLeaf* pkLast = new TestLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    pkLast->SetTranslate(4, 1, 0);
    spNode->AttachChild(pkFirst);
    spNode->AttachChild(pkReentering);
    spNode->AttachChild(pkLast);
    pkReentering->SetTranslate(0, 2, 0);
    TestLeaf* pkSibling = new TestLeaf(NiBound(NiPoint3::ZERO, 3.0f));
    pkSibling->SetTranslate(0, -6, 2);
    // Round 1 attaches the sibling with nothing else changed, round 2 moves a child.
    for (int iRound = 0; iRound < 3; iRound++) {
        if (iRound == 1) {
            pkReentering->m_spSibling = pkSibling;
        }
        if (iRound == 2) {
            pkReentering->SetTranslate(1, 2, 0);
        }
        // The outer walk covers the slots that existed when it began. In round 1 that is 3,
        // although the node has 4 by the end.
        const std::uint32_t uiSize = spNode->GetChildCount();
        spNode->Update(0.0f);
        // The inner call merges every child, the sibling included, as the nested update does. The
        // outer call then goes on from slot 1, where the nested update was started, up to the old
        // size. The zero centre has no influence, as slot 0 has a radius.
        const NiBound kExpected =
            MergedChildBounds(MergedChildBounds(spNode, NiPoint3::ZERO), spNode, 1, uiSize);
        EXPECT_EQ(spNode->GetChildCount(), iRound == 0 ? 3u : 4u) << iRound;
        EXPECT_TRUE(SameBits(&spNode->GetWorldBound(), &kExpected, sizeof(NiBound))) << iRound;
    }
}

// root -> [A -> [animated, still], B -> [leafB]]
struct SelectiveTree {
    // Only the root is held by reference; the constructor attaches the other objects, so the raw
    // pointers last as long as the tree.
    NiRefPtr<NiNode> m_spRoot = new NiNode;
    NiNode* m_pkA = new NiNode;
    NiNode* m_pkB = new NiNode;
    TestLeaf* m_pkAnimated = new TestLeaf;
    TestLeaf* m_pkStill = new TestLeaf;
    TestLeaf* m_pkLeafB = new TestLeaf;

    // The controller makes its leaf move: at time t the leaf stands at x = t. The other two leaves
    // get places of their own so that each one shows in the merged bounds.
    SelectiveTree() {
        m_spRoot->AttachChild(m_pkA);
        m_spRoot->AttachChild(m_pkB);
        m_pkA->AttachChild(m_pkAnimated);
        m_pkA->AttachChild(m_pkStill);
        m_pkB->AttachChild(m_pkLeafB);
        m_pkStill->SetTranslate(0, 3, 0);
        m_pkLeafB->SetTranslate(0, 0, 3);
        (new TestController(true))->SetTarget(m_pkAnimated);
    }
};

TEST_F(NiNodeTest, SelectiveFlagsMarkThePathToTheOnlyAnimatedLeaf) {
    SelectiveTree kTree;
    // Both flags are passed by reference and come back changed: one animated leaf is enough to
    // turn the first to true and the second to false.
    bool bSelective = false;
    bool bRigid = true;
    kTree.m_spRoot->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_FALSE(bRigid);

    struct Expect {
        NiAVObject* m_pkObject;
        std::uint16_t m_usBits;
    };
    const Expect akExpected[] = {
        {kTree.m_spRoot, 0x02},  {kTree.m_pkA, 0x02}, {kTree.m_pkAnimated, 0x16},
        {kTree.m_pkStill, 0x10}, {kTree.m_pkB, 0x10}, {kTree.m_pkLeafB, 0x10},
    };
    for (const Expect& kExpect : akExpected) {
        // The mask limits the check to the four bits that the call is expected to set. The path to
        // the animated leaf shares 0x02, while the objects off that path have 0x10 alone.
        EXPECT_EQ(kExpect.m_pkObject->GetFlags() & 0x1E, kExpect.m_usBits)
            << kExpect.m_pkObject->GetTypeRecord()->GetName();
    }
}

TEST_F(NiNodeTest, SelectiveUpdateTouchesOnlyTheAnimatedPathButMergesEveryBound) {
    SelectiveTree kTree;
    // Gives every object valid world data first, because the selective update leaves part of the
    // tree as it is.
    kTree.m_spRoot->Update(0.0f);
    bool bSelective = false;
    bool bRigid = true;
    kTree.m_spRoot->SetSelectiveUpdateFlags(bSelective, false, bRigid);

    // Changes that only a full update would pick up.
    kTree.m_pkStill->SetTranslate(50, 0, 0);
    kTree.m_pkB->SetTranslate(0, 50, 0);

    kTree.m_spRoot->UpdateSelected(4.0f);
    EXPECT_EQ(kTree.m_pkAnimated->GetWorldTranslate(), NiPoint3(4, 0, 0));
    EXPECT_EQ(kTree.m_pkStill->GetWorldTranslate(), NiPoint3(0, 3, 0));
    // The branch has no animated object, so its new translation waits for the next full update.
    EXPECT_EQ(kTree.m_pkB->GetWorldTranslate(), NiPoint3::ZERO);

    // Merged in slot order, the animated leaf first, as the node does. The root then adds the
    // stored bound of the other branch, which still lies at (0,0,3).
    NiBound kExpected(NiPoint3(4, 0, 0), 1.0f);
    kExpected.Merge(NiBound(NiPoint3(0, 3, 0), 1.0f));
    NiBound kRoot = kExpected;
    kRoot.Merge(NiBound(NiPoint3(0, 0, 3), 1.0f));
    EXPECT_EQ(kTree.m_pkA->GetWorldBound(), kExpected);
    EXPECT_EQ(kTree.m_spRoot->GetWorldBound(), kRoot);

    // The upward form also brings the ancestors' bounds along.
    kTree.m_pkAnimated->UpdateSelectedUpward(6.0f);
    EXPECT_EQ(kTree.m_pkAnimated->GetWorldTranslate(), NiPoint3(6, 0, 0));
    NiBound kMoved(NiPoint3(6, 0, 0), 1.0f);
    kMoved.Merge(NiBound(NiPoint3(0, 3, 0), 1.0f));
    EXPECT_EQ(kTree.m_pkA->GetWorldBound(), kMoved);
}

TEST_F(NiNodeTest, RigidUpdateCarriesTheStoredModelBound) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkMover = new NiNode;
    spRoot->AttachChild(pkMover);
    TestLeaf* pkFirst = new TestLeaf(NiBound(NiPoint3(0, 1, 0), 1.0f));
    TestLeaf* pkSecond = new TestLeaf(NiBound(NiPoint3(0, -1, 0), 1.0f));
    pkMover->AttachChild(pkFirst);
    pkMover->AttachChild(pkSecond);
    (new TestController(true))->SetTarget(pkMover);

    bool bSelective = false;
    bool bRigid = true;
    spRoot->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    // The mover counts as rigid since the controller moves it as a whole and nothing inside it
    // moves on its own. Seen from the root the tree is not rigid, as one of its branches moves.
    EXPECT_FALSE(bRigid);
    EXPECT_TRUE(pkMover->GetSelectiveUpdateRigid());
    EXPECT_TRUE(pkMover->GetSelectiveUpdateTransforms());
    EXPECT_FALSE(spRoot->GetSelectiveUpdateRigid());
    EXPECT_EQ(pkFirst->GetFlags() & 0x1E, 0x16);

    spRoot->Update(0.0f);
    spRoot->UpdateModelBound();
    const NiBound kModel = pkMover->GetModelBound();
    // Spheres of radius 1 at y = 1 and y = -1 touch at the origin and together reach from -2 to 2.
    EXPECT_EQ(kModel, NiBound(NiPoint3::ZERO, 2.0f));
    EXPECT_EQ(pkFirst->m_uiModelBoundCalls, 1u);

    // A leaf bound that changed since is not seen: the rigid bound comes from the model bound.
    pkFirst->m_kModelBound = NiBound(NiPoint3(0, 1, 0), 5.0f);
    // The leaf's radius was raised to 5 just before. If the mover merged its leaves, its radius
    // would be at least 5; the expected 2 shows that the stored model bound is carried along
    // instead.
    spRoot->UpdateSelected(3.0f);
    EXPECT_EQ(pkMover->GetWorldTranslate(), NiPoint3(3, 0, 0));
    EXPECT_EQ(pkMover->GetWorldBound(), NiBound(NiPoint3(3, 0, 0), 2.0f));
    // The leaf itself is still updated and shows its new radius; only the merge in the mover is
    // left out.
    EXPECT_EQ(pkFirst->GetWorldBound(), NiBound(NiPoint3(3, 1, 0), 5.0f));
    EXPECT_EQ(spRoot->GetWorldBound(), pkMover->GetWorldBound());
}

// Properties are gathered from the root down. Within one node the one attached first wins, while a
// property on a lower node replaces the inherited one of the same type.
TEST_F(NiNodeTest, PropertyUpdatePushesInheritedStateWithTheOldestOfATypeWinning) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiAlphaProperty> spOlder = new NiAlphaProperty;
    NiRefPtr<NiAlphaProperty> spNewer = new NiAlphaProperty;
    spRoot->AttachPropertyRef(spOlder);
    spRoot->AttachPropertyRef(spNewer);
    NiNode* pkPlain = new NiNode;
    spRoot->AttachChild(pkPlain);
    TestLeaf* pkFirst = new TestLeaf;
    TestLeaf* pkSecond = new TestLeaf;
    pkPlain->AttachChild(pkFirst);
    pkPlain->AttachChild(pkSecond);
    NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;
    pkSecond->AttachPropertyRef(spZBuffer);

    spRoot->UpdateProperties();
    // Asking the node directly finds the newest property, unlike the state pushed to the leaves,
    // which has the oldest.
    EXPECT_EQ(spRoot->GetProperty(NiProperty::ALPHA), spNewer);
    ASSERT_TRUE(pkFirst->m_spPropertyState);
    EXPECT_EQ(pkFirst->m_spPropertyState->GetProperty(NiProperty::ALPHA), spOlder);
    // A type that no node on the way has set comes from the shared defaults and is not null.
    EXPECT_EQ(pkFirst->m_spPropertyState->GetProperty(NiProperty::ZBUFFER),
              NiPropertyState::GetDefaultProperty(NiProperty::ZBUFFER));
    EXPECT_EQ(pkSecond->m_spPropertyState->GetProperty(NiProperty::ALPHA), spOlder);
    EXPECT_EQ(pkSecond->m_spPropertyState->GetProperty(NiProperty::ZBUFFER), spZBuffer);

    // A leaf without properties keeps the state its parent pushed; the plain node passes the
    // root's on, so a sibling without properties would share it.
    NiRefPtr<NiPropertyState> spAtPlain = pkPlain->GetPropertyState();
    EXPECT_EQ(spAtPlain->GetProperty(NiProperty::ALPHA), spOlder);

    // Updating from inside the tree still sees the ancestors' properties.
    NiRefPtr<NiAlphaProperty> spOwn = new NiAlphaProperty;
    pkFirst->AttachPropertyRef(spOwn);
    pkFirst->UpdateProperties();
    // The newest property of the three wins here, because it sits on the leaf itself; the rule of
    // the oldest applies only among properties of one node.
    EXPECT_EQ(pkFirst->m_spPropertyState->GetProperty(NiProperty::ALPHA), spOwn);
    // The update began at the first leaf, so its sibling keeps the state from before.
    EXPECT_EQ(pkSecond->m_spPropertyState->GetProperty(NiProperty::ZBUFFER), spZBuffer);
}

TEST_F(NiNodeTest, NodesWithoutPropertiesShareOneStateDownTheTree) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkMiddle = new NiNode;
    spRoot->AttachChild(pkMiddle);
    TestLeaf* pkFirst = new TestLeaf;
    TestLeaf* pkSecond = new TestLeaf;
    pkMiddle->AttachChild(pkFirst);
    spRoot->AttachChild(pkSecond);
    spRoot->UpdateProperties();
    ASSERT_TRUE(pkFirst->m_spPropertyState);
    // Compares pointers: leaves at different depths get the same object, because a node without
    // properties hands its parent's state on instead of building one.
    EXPECT_EQ(pkFirst->m_spPropertyState, pkSecond->m_spPropertyState);
    EXPECT_EQ(pkFirst->m_spPropertyState->GetProperty(NiProperty::ALPHA),
              NiPropertyState::GetDefaultProperty(NiProperty::ALPHA));
}

TEST_F(NiNodeTest, EffectLinksAreTwoSidedWhicheverSideMakesThem) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<TestEffect> spLight = new TestEffect;
    spNode->AttachEffect(spLight);
    // The same link is asked for three times, twice from the node and once from the light. It must
    // be stored once on each side, or a single detach would leave a stale entry behind.
    spLight->AttachAffectedNode(spNode);
    spNode->AttachEffect(spLight);
    EXPECT_EQ(spNode->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetHead(), spNode);

    spLight->DetachAffectedNode(spNode);
    EXPECT_TRUE(spNode->GetEffectList().IsEmpty());
    EXPECT_TRUE(spLight->GetAffectedNodeList().IsEmpty());

    spLight->AttachAffectedNode(spNode);
    EXPECT_EQ(spNode->GetEffectList().GetHead(), spLight);
    spNode->DetachEffect(spLight);
    EXPECT_TRUE(spLight->GetAffectedNodeList().IsEmpty());

    NiRefPtr<TestEffect> spOther = new TestEffect;
    spNode->AttachEffect(spLight);
    spNode->AttachEffect(spOther);
    // Attaching null does nothing.
    spNode->AttachEffect(nullptr);
    spNode->DetachAllEffects();
    EXPECT_TRUE(spNode->GetEffectList().IsEmpty());
    EXPECT_TRUE(spLight->GetAffectedNodeList().IsEmpty());
    EXPECT_TRUE(spOther->GetAffectedNodeList().IsEmpty());
}

TEST_F(NiNodeTest, EitherSideGoingRemovesTheLinkFromTheOther) {
    NiRefPtr<NiNode> spNode = new NiNode;
    {
        NiRefPtr<TestEffect> spLight = new TestEffect;
        spNode->AttachEffect(spLight);
    }
    // The light is destroyed at the end of the block although the node still lists it: the list
    // holds no reference, so the light has to take itself out.
    EXPECT_TRUE(spNode->GetEffectList().IsEmpty());

    NiRefPtr<TestEffect> spLight = new TestEffect;
    {
        NiRefPtr<NiNode> spGoing = new NiNode;
        spGoing->AttachEffect(spLight);
        spNode->AttachEffect(spLight);
    }
    // Only the link to the destroyed node goes; the one to the living node stays.
    EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetHead(), spNode);
}

TEST_F(NiNodeTest, EffectReachesTheSubtreeExceptUnaffectedNodes) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<TestEffect> spSun = new TestEffect(NiDynamicEffect::DIR_LIGHT);
    NiRefPtr<TestEffect> spLamp = new TestEffect(NiDynamicEffect::POINT_LIGHT);
    // The sun is a child of the root as well as one of its effects. Being a child gives it a place
    // in the tree, and AttachEffect is what makes it shine on the subtree.
    spRoot->AttachChild(spSun);
    NiNode* pkInside = new NiNode;
    NiNode* pkShaded = new NiNode;
    spRoot->AttachChild(pkInside);
    spRoot->AttachChild(pkShaded);
    TestLeaf* pkLit = new TestLeaf;
    TestLeaf* pkShadedLeaf = new TestLeaf;
    TestLeaf* pkBoth = new TestLeaf;
    pkInside->AttachChild(pkLit);
    pkShaded->AttachChild(pkShadedLeaf);
    pkShaded->AttachChild(pkBoth);
    spRoot->AttachEffect(spSun);
    pkShaded->AttachEffect(spLamp);
    // Shuts the sun out of this branch, while the lamp attached to the same node still reaches it.
    spSun->AttachUnaffectedNode(pkShaded);

    spRoot->UpdateEffects();
    EXPECT_EQ(Lights(pkLit->m_spEffectState), (std::vector<NiDynamicEffect*>{spSun}));
    EXPECT_EQ(Lights(pkShadedLeaf->m_spEffectState), (std::vector<NiDynamicEffect*>{spLamp}));
    // Both leaves below the shaded node share one state object.
    EXPECT_EQ(pkShadedLeaf->m_spEffectState, pkBoth->m_spEffectState);
    // A node that adds nothing passes its parent's state on.
    NiRefPtr<NiDynamicEffectState> spAtInside = pkInside->GetEffectState();
    EXPECT_EQ(Lights(spAtInside), (std::vector<NiDynamicEffect*>{spSun}));

    // From inside the tree the accumulated state is the same.
    pkShaded->UpdateEffects();
    // Starting at the shaded node, the update has to fetch the root's effects first and must still
    // leave the sun out.
    EXPECT_EQ(Lights(pkBoth->m_spEffectState), (std::vector<NiDynamicEffect*>{spLamp}));

    // Without any effect no state reaches the leaves.
    spRoot->DetachAllEffects();
    // Both nodes have to be cleared: the lamp alone would still give the leaves of the shaded
    // branch a state.
    pkShaded->DetachAllEffects();
    spRoot->UpdateEffects();
    EXPECT_EQ(pkLit->m_spEffectState, nullptr);
    EXPECT_EQ(pkBoth->m_spEffectState, nullptr);
}

TEST_F(NiNodeTest, ApplyTransformIsCarriedIntoTheNodesFrame) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetRotate(QUARTER_TURN);
    spNode->SetTranslate(1, 0, 0);
    spNode->SetScale(2.0f);
    TestLeaf* pkLeaf = new TestLeaf;
    spNode->AttachChild(pkLeaf);

    // With false the leaf gets rotation and translation with the values passed in, although the
    // node is turned, moved and scaled.
    spNode->ApplyTransform(QUARTER_TURN, NiPoint3(1, 2, 3), false);
    EXPECT_EQ(pkLeaf->m_kAppliedRotate, QUARTER_TURN);
    EXPECT_EQ(pkLeaf->m_kAppliedTranslate, NiPoint3(1, 2, 3));
    EXPECT_TRUE(pkLeaf->m_bAppliedOnLeft);

    // With true the values are brought into the node's frame: (2,0,0) turned back by a quarter
    // gives (0,-2,0), and dividing by the scale of 2 gives (0,-1,0). The identity rotation stays
    // what it is.
    spNode->ApplyTransform(NiMatrix3::IDENTITY, NiPoint3(2, 0, 0), true);
    EXPECT_EQ(pkLeaf->m_kAppliedRotate, NiMatrix3::IDENTITY);
    EXPECT_EQ(pkLeaf->m_kAppliedTranslate, NiPoint3(0, -1, 0));
    // The node passes the transform on to its children and leaves its own untouched.
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(1, 0, 0));
}

TEST_F(NiNodeTest, FindObjectByNameSearchesDepthFirstInSlotOrder) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkBranch = new NiNode;
    TestLeaf* pkDeep = new TestLeaf;
    TestLeaf* pkShallow = new TestLeaf;
    pkDeep->SetName("target");
    pkShallow->SetName("target");
    // Leaves slot 0 empty, so the search has to get past an empty slot before it finds anything.
    spRoot->SetAt(1, pkBranch);
    pkBranch->AttachChild(pkDeep);
    spRoot->AttachChild(pkShallow);
    // The branch in slot 1 is searched to its bottom before slot 2, so the deeper leaf wins over
    // the direct child with the same name.
    EXPECT_EQ(spRoot->FindObjectByName("target"), pkDeep);
    EXPECT_EQ(spRoot->FindObjectByName("missing"), nullptr);
    spRoot->SetName("target");
    // The node compares its own name before it looks at the children.
    EXPECT_EQ(spRoot->FindObjectByName("target"), spRoot);
}

TEST_F(NiNodeTest, CloneCopiesTheTreeAndRelinksEffects) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiAlphaProperty> spShared = new NiAlphaProperty;
    TestLeaf* pkA = new TestLeaf;
    pkA->AttachPropertyRef(spShared);
    NiNode* pkB = new NiNode;
    TestLeaf* pkC = new TestLeaf;
    // The same property hangs on two leaves in different branches. The clone needs one copy shared
    // by both leaves, not one copy for each.
    pkC->AttachPropertyRef(spShared);
    pkB->AttachChild(pkC);
    TestEffect* pkInner = new TestEffect;
    spRoot->SetAt(0, pkA);
    spRoot->SetAt(2, pkB);
    // The light is a child and, on the next line, also an effect of the root, so the clone has to
    // point its effect list at the cloned child. Slot 1 stays empty and must be empty in the
    // clone.
    spRoot->SetAt(3, pkInner);
    spRoot->AttachEffect(pkInner);
    NiRefPtr<TestEffect> spOutside = new TestEffect;
    pkB->AttachEffect(spOutside);
    spRoot->Update(0.0f);

    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(spRoot->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(spClone->IsEqual(spRoot));
    EXPECT_EQ(spClone->GetParent(), nullptr);
    ASSERT_EQ(spClone->GetChildCount(), 4u);
    EXPECT_EQ(spClone->GetAt(1), nullptr);
    // The children are cloned too and not shared with the source.
    EXPECT_NE(spClone->GetAt(0), pkA);

    NiNode* pkCloneB = NiDynamicCast<NiNode>(spClone->GetAt(2));
    ASSERT_TRUE(pkCloneB);
    EXPECT_EQ(pkCloneB->GetParent(), spClone);
    NiAVObject* pkCloneA = spClone->GetAt(0);
    NiAVObject* pkCloneC = pkCloneB->GetAt(0);
    EXPECT_NE(pkCloneA->GetProperty(NiProperty::ALPHA), spShared);
    // The two cloned leaves share one property again, and it is a new one.
    EXPECT_EQ(pkCloneA->GetProperty(NiProperty::ALPHA), pkCloneC->GetProperty(NiProperty::ALPHA));

    // The effect inside the tree is replaced by its clone; the one outside keeps lighting.
    ASSERT_EQ(spClone->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(spClone->GetEffectList().GetHead(), spClone->GetAt(3));
    EXPECT_EQ(pkCloneB->GetEffectList().GetHead(), spOutside);
    // The outside light now lists the source branch and its clone.
    EXPECT_EQ(spOutside->GetAffectedNodeList().GetSize(), 2u);
}

TEST_F(NiNodeTest, ComparisonLooksAtSlotsAndEffects) {
    const auto kMake = [] {
        NiRefPtr<NiNode> spNode = new NiNode;
        // Slots are leaf, empty, leaf, so the tests below can both fill a gap and add a slot at
        // the end.
        spNode->SetAt(0, new TestLeaf);
        spNode->SetAt(2, new TestLeaf);
        return spNode;
    };
    NiRefPtr<NiNode> spA = kMake();
    NiRefPtr<NiNode> spB = kMake();
    EXPECT_TRUE(spA->IsEqual(spB));

    spB->SetAt(1, new TestLeaf);
    EXPECT_FALSE(spA->IsEqual(spB));
    // Empties the middle slot again while the size stays 3, which makes the nodes equal once more.
    spB->DetachChildAt(1);
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->SetAt(3, new TestLeaf);
    EXPECT_FALSE(spA->IsEqual(spB));
    // Slot 3 is the last one, so detaching it brings the size from 4 back to 3. Otherwise the
    // nodes would differ in size.
    spB->DetachChildAt(3);
    EXPECT_TRUE(spA->IsEqual(spB));

    NiRefPtr<TestEffect> spLight = new TestEffect;
    spB->AttachEffect(spLight);
    EXPECT_FALSE(spA->IsEqual(spB));
    // With one light linked to both nodes their effects match again.
    spA->AttachEffect(spLight);
    EXPECT_TRUE(spA->IsEqual(spB));

    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    EXPECT_FALSE(spA->IsEqual(spLeaf));
}

TEST_F(NiNodeTest, DebugStringsTellVisibilityAndEffects) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<TestEffect> spFirst = new TestEffect;
    NiRefPtr<TestEffect> spSecond = new TestEffect;
    spNode->AttachEffect(spFirst);
    spNode->AttachEffect(spSecond);
    // The effect attached last is listed first, as new links go to the head of the list.
    EXPECT_EQ(DebugLinesAfter(spNode, "NiNode"),
              (std::vector<std::string>{"m_bVisual = false", "effect[0] = " + PointerText(spSecond),
                                        "effect[1] = " + PointerText(spFirst)}));
    spNode->AttachChild(new TestLeaf);
    // The first debug line turns true only after this update, when the node has a bound merged
    // from its leaf.
    spNode->Update(0.0f);
    EXPECT_EQ(DebugLinesAfter(spNode, "NiNode").front(), "m_bVisual = true");
}

TEST_F(NiNodeTest, PurgeReachesEffectsAndEveryChild) {
    RecordingRenderer kRenderer;
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<TestEffect> spLight = new TestEffect;
    spRoot->AttachEffect(spLight);
    NiNode* pkChild = new NiNode;
    spRoot->AttachChild(pkChild);
    TestLeaf* pkLeaf = new TestLeaf;
    // Slot 0 of the child stays empty, so the purge has to skip it on its way to the leaf.
    pkChild->SetAt(1, pkLeaf);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    pkLeaf->AttachPropertyRef(spMaterial);

    spRoot->PurgeRendererData(&kRenderer);
    EXPECT_EQ(kRenderer.m_kEffects, (std::vector<NiDynamicEffect*>{spLight}));
    EXPECT_EQ(kRenderer.m_kMaterials, (std::vector<NiMaterialProperty*>{spMaterial}));
}

// A controller that logs its name when it is started.
class StartLogController : public TestController {
public:
    // The log is kept by reference and must outlive the controller; the tests declare it before
    // the tree.
    StartLogController(std::vector<std::string>& kLog, const char* pcName)
        : m_kLog(kLog), m_kName(pcName) {}
    // The start is handed to the base class first, so the controller really becomes active with
    // the given time, and is then logged.
    void Start(float fTime) override {
        TestController::Start(fTime);
        m_kLog.push_back(m_kName);
    }

private:
    std::vector<std::string>& m_kLog;
    std::string m_kName;
};

TEST_F(NiNodeTest, StartAnimationsReachesPropertiesAndChildrenInOrder) {
    // root (two controllers, an animated and a still property) -> [empty slot, node (animated
    // property) -> leaf, leaf]; a detached leaf's controller is not started.
    std::vector<std::string> kLog;
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkNode = new NiNode;
    TestLeaf* pkLeaf = new TestLeaf;
    TestLeaf* pkGrandchild = new TestLeaf;
    NiRefPtr<TestLeaf> spDetached = new TestLeaf;
    spRoot->SetAt(1, pkNode);
    spRoot->SetAt(2, pkLeaf);
    pkNode->AttachChild(pkGrandchild);
    NiMaterialProperty* pkRootMaterial = new NiMaterialProperty;
    spRoot->AttachPropertyRef(new NiAlphaProperty);
    spRoot->AttachPropertyRef(pkRootMaterial);
    // A null property must do no harm to the walk over the properties.
    spRoot->AttachPropertyRef(nullptr);
    NiZBufferProperty* pkNodeZBuffer = new NiZBufferProperty;
    pkNode->AttachPropertyRef(pkNodeZBuffer);

    // Lists the root's two controllers in reverse: each new one goes to the front of the chain, so
    // "root 1", attached second, runs first.
    const std::pair<NiObjectNET*, const char*> kTargets[] = {
        {spRoot, "root 2"},
        {spRoot, "root 1"},
        {pkRootMaterial, "root material"},
        {pkNode, "node"},
        {pkNodeZBuffer, "node zbuffer"},
        {pkGrandchild, "grandchild"},
        {pkLeaf, "leaf"},
        {spDetached, "detached"},
    };
    for (const auto& kTarget : kTargets) {
        StartLogController* pkController = new StartLogController(kLog, kTarget.second);
        pkController->SetAnimType(NiTimeController::APP_INIT);
        pkController->SetTarget(kTarget.first);
        // All are stopped beforehand, so that one found active later was started by
        // StartAnimations. The detached leaf's controller has to stay stopped.
        pkController->Stop();
    }
    // Controllers go to the head of their target's chain, so the root's run "root 1" first.
    NiTimeController::StartAnimations(spRoot, 4.0f);
    // At each object its own controllers come first, then those of its properties, then the
    // children in slot order, each with everything below it. That is why the grandchild comes
    // before the leaf in the next slot.
    EXPECT_EQ(kLog, (std::vector<std::string>{"root 1", "root 2", "root material", "node",
                                              "node zbuffer", "grandchild", "leaf"}));
    EXPECT_EQ(pkLeaf->GetControllers()->GetStartTime(), 4.0f);
    EXPECT_FALSE(spDetached->GetControllers()->GetActive());

    // A leaf starts its own properties' controllers too.
    kLog.clear();
    NiMaterialProperty* pkLeafMaterial = new NiMaterialProperty;
    pkLeaf->AttachPropertyRef(pkLeafMaterial);
    (new StartLogController(kLog, "leaf material"))->SetTarget(pkLeafMaterial);
    NiTimeController::StartAnimations(pkLeaf, 5.0f);
    // Starting at the leaf reaches the leaf and its property, and nothing above or beside it.
    EXPECT_EQ(kLog, (std::vector<std::string>{"leaf", "leaf material"}));
}

TEST_F(NiNodeTest, ControllersOfTheWholeTreeRun) {
    std::vector<std::string> kLog;
    NiRefPtr<NiNode> spRoot = new NiNode;
    TestLeaf* pkLeaf = new TestLeaf;
    // Slot 1 leaves slot 0 empty, so the walk has to pass an empty slot.
    spRoot->SetAt(1, pkLeaf);
    (new TestController(false, &kLog, "root"))->SetTarget(spRoot);
    (new TestController(false, &kLog, "leaf"))->SetTarget(pkLeaf);
    spRoot->UpdateControllers(1.0f);
    EXPECT_EQ(kLog, (std::vector<std::string>{"root", "leaf"}));
    kLog.clear();
    // With false as the second argument the transforms are still updated, but no controller in the
    // tree runs, the leaf's included. The next call leaves the argument out and gets the
    // controllers again.
    spRoot->Update(2.0f, false);
    EXPECT_TRUE(kLog.empty());
    spRoot->Update(3.0f);
    EXPECT_EQ(kLog, (std::vector<std::string>{"root", "leaf"}));
}

} // namespace
