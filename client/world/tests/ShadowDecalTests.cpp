// The blob shadow: its receiver (the counted reference moves from node to node, and with a
// collision set the receiver is always its one collidee), its model and size, its projection
// onto the receiver; a list of decals releases them all when it goes.

#include <gtest/gtest.h>

#include <string>

#include "client/world/ShadowDecal.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/scene/NiNode.h"

namespace {

// Reference counts serve as the probe here: neither node is attached to a parent, so a count of 1
// is the test's own pointer and a count of 2 means the decal holds the node as well.
TEST(ShadowDecalTest, SetReceiverMovesTheReferenceAndTheCollidee) {
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    NiCollisionSet kSet;
    // Both passes share one set. The first never hands it to the decal, so its collidee count must
    // stay 0; the second has to empty it again through the null receiver at the end.
    for (bool bWithSet : {false, true}) {
        SCOPED_TRACE(bWithSet ? "with a collision set" : "without");
        NiRefPtr<ShadowDecal> spDecal = new ShadowDecal(NiPoint3(0.0f, 0.0f, 50.0f), 5);
        EXPECT_EQ(spDecal->GetReceiver(), nullptr);
        spDecal->SetCollisionSet(bWithSet ? &kSet : nullptr);
        const std::uint32_t uiCollidees = bWithSet ? 1u : 0u;

        spDecal->SetReceiver(spFirst);
        EXPECT_EQ(spDecal->GetReceiver(), spFirst);
        EXPECT_EQ(spFirst->GetRefCount(), 2u);
        ASSERT_EQ(kSet.GetCollideeCount(), uiCollidees);
        if (bWithSet) {
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_pkCurrent, spFirst);
            // The decal itself adds the collidee, and these are the depth and split values it must
            // pass when it does.
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_iTreeDepth, -1);
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_iTreeSplit, 1);
        }

        spDecal->SetReceiver(spSecond);
        // Back to 1: the decal let go of the old node when it took the new one. The set still
        // holds one entry, so the old collidee was replaced and not joined by a second.
        EXPECT_EQ(spFirst->GetRefCount(), 1u);
        EXPECT_EQ(spSecond->GetRefCount(), 2u);
        ASSERT_EQ(kSet.GetCollideeCount(), uiCollidees);
        if (bWithSet) {
            EXPECT_EQ(kSet.GetCollideeAt(0)->m_pkCurrent, spSecond);
        }

        // The same node again stays one collidee.
        spDecal->SetReceiver(spSecond);
        // A setter that took a new reference without giving back the old would show 3 here, and
        // one that only added to the set would show 2 collidees.
        EXPECT_EQ(spSecond->GetRefCount(), 2u);
        EXPECT_EQ(kSet.GetCollideeCount(), uiCollidees);

        // A null receiver gives back the reference and takes the collidee out of the set, which
        // outlives the decal of each pass.
        spDecal->SetReceiver(nullptr);
        EXPECT_EQ(spDecal->GetReceiver(), nullptr);
        EXPECT_EQ(spSecond->GetRefCount(), 1u);
        EXPECT_EQ(kSet.GetCollideeCount(), 0u);
    }
}

TEST(ShadowDecalTest, AListOfDecalsReleasesThemWhenDestroyed) {
    NiRefPtr<NiNode> spReceiver = new NiNode;
    NiRefPtr<ShadowDecal> aspDecals[3] = {new ShadowDecal(NiPoint3(51.0f, 1.0f, 15.0f), 5),
                                          new ShadowDecal(NiPoint3(51.0f, 1.0f, 15.0f), 5),
                                          new ShadowDecal(NiPoint3(51.0f, 1.0f, 15.0f), 5)};
    {
        // The inner scope ends the list's life before the decals' own pointers go, so the counts
        // read after it show what the list's destruction alone gave back.
        ShadowDecalList kList;
        for (const NiRefPtr<ShadowDecal>& spDecal : aspDecals) {
            spDecal->SetReceiver(spReceiver);
            kList.AddTail(spDecal);
            EXPECT_EQ(spDecal->GetRefCount(), 2u);
        }
        // One reference from the test plus one from each of the three decals.
        EXPECT_EQ(spReceiver->GetRefCount(), 4u);
    }
    for (const NiRefPtr<ShadowDecal>& spDecal : aspDecals) {
        EXPECT_EQ(spDecal->GetRefCount(), 1u);
    }
    // The loop variable is a non-const reference, so the assignment clears the array's own
    // pointer. That was the last reference, so the decal is destroyed and the receiver's count
    // falls from 4 to 1.
    for (NiRefPtr<ShadowDecal>& spDecal : aspDecals) {
        spDecal = nullptr;
    }
    EXPECT_EQ(spReceiver->GetRefCount(), 1u) << "each decal released its receiver";
}

// MakeGround
//   An upward-facing triangle at height z over (-100, -100) to (300, -100) to (-100, 300).
NiRefPtr<NiTriShape> MakeGround(float z) {
    // The order 0, 1, 2 decides which way the face points: the edges (400, 0, 0) and (0, 400, 0)
    // have a cross product along +z. The slanted side is x + y = 200, so (10, 20) lies over the
    // triangle and (900, 900) does not. Both arrays are handed on to the triangle data and are not
    // deleted here.
    NiPoint3* pkVertex = new NiPoint3[3]{
        NiPoint3(-100.0f, -100.0f, z), NiPoint3(300.0f, -100.0f, z), NiPoint3(-100.0f, 300.0f, z)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// WireCount
//   The children of the model named "WireABVTemp".
std::uint32_t WireCount(NiNode* pkModel) {
    std::uint32_t uiWires = 0;
    for (std::uint32_t ui = 0; ui < pkModel->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkModel->GetAt(ui);
        // Empty child slots and unnamed children are passed over first, because building a
        // std::string from a null pointer is undefined. The string then compares the text and not
        // the pointers.
        if (pkChild && pkChild->GetName() && std::string(pkChild->GetName()) == "WireABVTemp") {
            uiWires++;
        }
    }
    return uiWires;
}

TEST(ShadowDecalTest, ANewDecalIsAHiddenFiftyByFiftyModel) {
    NiRefPtr<ShadowDecal> spDecal = new ShadowDecal(NiPoint3(51.0f, 1.0f, 15.0f), 5);
    EXPECT_EQ(spDecal->GetWidth(), 50.0f);
    EXPECT_EQ(spDecal->GetHeight(), 50.0f);
    EXPECT_EQ(spDecal->GetKind(), 5);
    ASSERT_NE(spDecal->GetModel(), nullptr);
    // A new decal starts hidden. Showing it must clear the cull flag on the model itself, which is
    // read directly below.
    EXPECT_FALSE(spDecal->IsShown());
    spDecal->SetShown(true);
    EXPECT_TRUE(spDecal->IsShown());
    EXPECT_FALSE(spDecal->GetModel()->GetAppCulled());
    EXPECT_EQ(spDecal->GetOffset(), NiPoint3(51.0f, 1.0f, 15.0f));
}

TEST(ShadowDecalTest, SetSizeResizesTheSquareAndTheVolumeAndRebuildsOneWire) {
    NiRefPtr<ShadowDecal> spDecal = new ShadowDecal(NiPoint3(0.0f, 0.0f, 50.0f), 5);
    NiNode* pkModel = spDecal->GetModel();
    EXPECT_EQ(WireCount(pkModel), 1u);
    // Two resizes follow the wire built at construction. If a resize only added a wire, the count
    // would end at 3 instead of 1.
    spDecal->SetSize(1200.0f, 1200.0f);
    spDecal->SetSize(1200.0f, 600.0f);
    EXPECT_EQ(spDecal->GetWidth(), 1200.0f);
    EXPECT_EQ(spDecal->GetHeight(), 600.0f);
    EXPECT_EQ(WireCount(pkModel), 1u);
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkModel->GetCollisionObject());
    ASSERT_NE(pkData, nullptr);
    const NiBoxBV* pkBox = dynamic_cast<const NiBoxBV*>(pkData->GetModelVolume());
    ASSERT_NE(pkBox, nullptr);
    // The extents are half sizes: 1200 / 2 = 600 across, 600 / 2 = 300 along, and the larger of
    // the two again for the depth.
    EXPECT_EQ(pkBox->GetBox().m_afExtent[0], 600.0f);
    EXPECT_EQ(pkBox->GetBox().m_afExtent[1], 300.0f);
    EXPECT_EQ(pkBox->GetBox().m_afExtent[2], 600.0f) << "as deep as half the larger side";
}

TEST(ShadowDecalTest, AProjectionPlacesTheModelOnTheReceiverBelowThePoint) {
    NiRefPtr<NiNode> spScene = new NiNode;
    NiRefPtr<NiNode> spReceiver = new NiNode;
    spReceiver->AttachChild(MakeGround(5.0f));
    spScene->AttachChild(spReceiver);
    NiRefPtr<ShadowDecal> spDecal = new ShadowDecal(NiPoint3(0.0f, 0.0f, 50.0f), 5);
    // The model hangs under the receiver: it must not catch its own ray.
    spReceiver->AttachChild(spDecal->GetModel());
    // Brings the world transforms up to date after the attaching, before a ray is cast against
    // them.
    spScene->Update(0.0f);

    EXPECT_FALSE(spDecal->Project(NiPoint3(10.0f, 20.0f, 40.0f))) << "no receiver yet";
    spDecal->SetReceiver(spReceiver);
    ASSERT_TRUE(spDecal->Project(NiPoint3(10.0f, 20.0f, 40.0f)));
    // x and y come from the point and z from the ground that was hit. The offset's height of 50
    // raises only the start of the ray and does not appear in the result.
    EXPECT_EQ(spDecal->GetModel()->GetTranslate(), NiPoint3(10.0f, 20.0f, 5.0f));
    spScene->Update(0.0f);
    spDecal->SetShown(true);
    // The model is now visible and lies on the ground in the ray's path, so this second projection
    // also covers a shown decal.
    ASSERT_TRUE(spDecal->Project(NiPoint3(30.0f, 20.0f, 40.0f)));
    EXPECT_EQ(spDecal->GetModel()->GetTranslate(), NiPoint3(30.0f, 20.0f, 5.0f));
    EXPECT_TRUE(spDecal->IsShown()) << "a projection keeps the shown state";

    // Beside the receiver the model stays where it was.
    EXPECT_FALSE(spDecal->Project(NiPoint3(900.0f, 900.0f, 40.0f)));
    EXPECT_EQ(spDecal->GetModel()->GetTranslate(), NiPoint3(30.0f, 20.0f, 5.0f));
    // Failed calls count too: the one without a receiver, the two hits and the miss beside the
    // ground make 4.
    EXPECT_EQ(spDecal->GetProjectCount(), 4u);

    // The offset lifts the ray's start: a point below the ground still finds it, and the
    // shadow moves sideways by the offset.
    NiRefPtr<ShadowDecal> spShifted = new ShadowDecal(NiPoint3(51.0f, 1.0f, 15.0f), 5);
    spShifted->SetReceiver(spReceiver);
    // The ray starts at (10 + 51, 20 + 1, -5 + 15) = (61, 21, 10), above the ground at 5. From -15
    // it would start at 0, already below the ground, and find nothing.
    ASSERT_TRUE(spShifted->Project(NiPoint3(10.0f, 20.0f, -5.0f)));
    EXPECT_EQ(spShifted->GetModel()->GetTranslate(), NiPoint3(61.0f, 21.0f, 5.0f));
    EXPECT_FALSE(spShifted->Project(NiPoint3(10.0f, 20.0f, -15.0f))) << "still below";
    // Each decal holds a counted reference to the receiver; both are given back here while the
    // scene still exists.
    spShifted->SetReceiver(nullptr);
    spDecal->SetReceiver(nullptr);
}

} // namespace
