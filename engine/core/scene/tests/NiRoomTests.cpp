/*
 * Checks how rooms, room groups and portals keep their lists in step with their child slots, place
 * wall planes and portal polygons in the world, take an applied transform and survive a save and
 * load. The earlier tests build objects in memory and read them back after Update or
 * ApplyTransform. The later ones write file records by hand through SceneFile, where each object's
 * index is also the number that links use, and load them with NiObjectStream in several format
 * versions. MakeSavedGroup supplies the group that the round trip, clone and truncation tests
 * share. The last test shuts the portal library down and starts it again, so it must end with the
 * library initialized.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiOldWall.h"
#include "engine/core/scene/tests/PortalTestSupport.h"

namespace {

using NiRoomTest = PortalTest;

// ChildNames
//   The names of kNode's children in slot order ("-" for an empty slot).
std::vector<std::string> ChildNames(const NiNode& kNode) {
    std::vector<std::string> kNames;
    for (std::uint32_t ui = 0; ui < kNode.GetChildCount(); ui++) {
        const NiAVObject* pkChild = kNode.GetAt(ui);
        // An unnamed child shows as "?", so it can't pass for an empty slot and no null pointer
        // reaches the std::string constructor.
        kNames.push_back(pkChild ? (pkChild->GetName() ? pkChild->GetName() : "?") : "-");
    }
    return kNames;
}

// Named
//   kObject with pcName, for chaining.
template <class T>
NiRefPtr<T> Named(NiRefPtr<T> spObject, const char* pcName) {
    // The pointer is taken by value, so an object fresh from new stays referenced while it is
    // named and handed on.
    spObject->SetName(pcName);
    return spObject;
}

TEST_F(NiRoomTest, ContainmentFollowsTheWorldWalls) {
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    // A room without walls holds every point.
    EXPECT_TRUE(spRoom->ContainsPoint(NiPoint3(1e6f, -1e6f, 0)));
    AddBoxWalls(*spRoom, NiPoint3(-1, -1, -1), NiPoint3(1, 1, 1));
    spRoom->SetTranslate(10, 0, 0);
    spRoom->SetScale(2.0f);
    // The new translation and scale reach the world planes through Update; the checks below
    // compare points with those planes, not with the model planes.
    spRoom->Update(0.0f);
    // The box from -1 to 1, scaled by 2 and moved by 10 along x, covers x from 8 to 12 and y and z
    // from -2 to 2. A point on a wall counts as inside, so the corner (12, 2, 2) and the edge
    // point (8, -2, 0) are held while x = 12.01 is not.
    const struct {
        NiPoint3 m_kPoint;
        bool m_bInside;
    } akCases[] = {{{10, 0, 0}, true}, {{12, 2, 2}, true}, {{12.01f, 0, 0}, false},
                   {{0, 0, 0}, false}, {{8, -2, 0}, true}, {{10, 0, -2.5f}, false}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(spRoom->ContainsPoint(kCase.m_kPoint), kCase.m_bInside)
            << kCase.m_kPoint.x << " " << kCase.m_kPoint.y << " " << kCase.m_kPoint.z;
    }
    // A comparison with a not-a-number distance does not exclude the point.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Ordered comparisons with NaN are false, so a point has to be excluded by a comparison that
    // comes out true. A test written as "keep it when the distance is at least 0" would reject
    // this point.
    EXPECT_TRUE(spRoom->ContainsPoint(NiPoint3(fNaN, 0, 0)));

    // The walls' world planes: normal rotated, constant scaled and moved.
    const NiRoom::Wall* pkWall = spRoom->GetWall(0);
    ASSERT_TRUE(pkWall);
    // Wall 0 faces +x with model constant -1. The constant is scaled before the shift is added: -1
    // * 2 + 10 = 8, the lowest x of the world box. Distance is the normal times the point minus
    // the constant, which is why moving along the normal raises the constant.
    EXPECT_EQ(pkWall->m_kWorldPlane, NiPlane(NiPoint3(1, 0, 0), -2.0f + 10.0f));
    // The box has six walls at indices 0 to 5; one past the end gives null, not an error.
    EXPECT_EQ(spRoom->GetWall(6), nullptr);
}

// Calls are interleaved on purpose of the check: the chair goes in before the exit portal, yet the
// portal must come first among the children. The slot order therefore depends on which list an
// object is in and only then on the order of the calls.
TEST_F(NiRoomTest, ListsStayUniqueAndTheChildrenFollowThem) {
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    NiRefPtr<NiPortal> spExit = Named(MakeSquarePortal(1, 1, true, nullptr), "exit");
    NiRefPtr<NiPortal> spEntry = Named(MakeSquarePortal(2, 1, true, spRoom), "entry");
    NiRefPtr<NiTriShape> spChair = MakeBall("chair", NiPoint3::ZERO);
    NiRefPtr<NiTriShape> spTable = MakeBall("table", NiPoint3::ZERO);
    spRoom->AddContent(spChair);
    spRoom->AddExitPortal(spExit);
    spRoom->AddContent(spTable);
    // Adding an object a second time must change neither the list nor the child slots; the same
    // holds for both kinds of portal below.
    spRoom->AddContent(spChair);
    spRoom->AddExitPortal(spExit);
    spRoom->AddEntryPortal(spEntry);
    spRoom->AddEntryPortal(spEntry);
    // Null is ignored and takes no entry, so the contents stay at two.
    spRoom->AddContent(nullptr);
    EXPECT_EQ(spRoom->GetContents().GetSize(), 2u);
    EXPECT_EQ(spRoom->GetExitPortals().GetSize(), 1u);
    EXPECT_EQ(spRoom->GetEntryPortals().GetSize(), 1u);
    // Exit portals first, then contents; entry portals belong to other rooms.
    EXPECT_EQ(ChildNames(*spRoom), (std::vector<std::string>{"exit", "chair", "table"}));
    // An entry portal is only listed here. A scene object has one parent, and that place is needed
    // for the room the portal leads out of.
    EXPECT_EQ(spEntry->GetParent(), nullptr);

    // Removal hands back the removed object and detaches it from the room. A second removal finds
    // nothing and returns null, as does a removal of null.
    EXPECT_EQ(spRoom->RemoveContent(spChair), spChair);
    EXPECT_EQ(spChair->GetParent(), nullptr);
    EXPECT_EQ(spRoom->RemoveContent(spChair), nullptr);
    EXPECT_EQ(spRoom->RemoveContent(nullptr), nullptr);
    // The children close up after a removal: a slot left empty would show as "-" between the two
    // names.
    EXPECT_EQ(ChildNames(*spRoom), (std::vector<std::string>{"exit", "table"}));
}

// The outside object is set after both rooms and must still take the first slot, so the group
// can't simply append to its children.
TEST_F(NiRoomTest, GroupChildrenAreTheOutsideThenTheRooms) {
    NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
    NiRefPtr<NiRoom> spA = Named(NiRefPtr<NiRoom>(new NiRoom), "A");
    NiRefPtr<NiRoom> spB = Named(NiRefPtr<NiRoom>(new NiRoom), "B");
    spGroup->AddRoom(spA);
    spGroup->AddRoom(spB);
    spGroup->AddRoom(spA);
    spGroup->SetOutside(MakeBall("outside", NiPoint3::ZERO));
    EXPECT_EQ(ChildNames(*spGroup), (std::vector<std::string>{"outside", "A", "B"}));
    EXPECT_EQ(spGroup->RemoveRoom(spA), spA);
    EXPECT_EQ(spGroup->RemoveRoom(spA), nullptr);
    EXPECT_EQ(ChildNames(*spGroup), (std::vector<std::string>{"outside", "B"}));
    // Clearing the outside object takes its slot away as well; the rooms move up and no "-" is
    // left at the front.
    spGroup->SetOutside(nullptr);
    EXPECT_EQ(ChildNames(*spGroup), (std::vector<std::string>{"B"}));
}

TEST_F(NiRoomTest, PortalWorldPolygonAndBound) {
    const NiPoint3 akSquare[4] = {{0, -1, -1}, {0, -1, 1}, {0, 1, 1}, {0, 1, -1}};
    // The corners lie at (0, ±1, ±1), so the bound is centred on the origin with radius sqrt(1 +
    // 1). A portal built this way starts inactive.
    NiRefPtr<NiPortal> spPortal = new NiPortal(4, akSquare, nullptr);
    EXPECT_FALSE(spPortal->GetActive());
    EXPECT_EQ(spPortal->GetModelBound(), NiBound(NiPoint3::ZERO, std::sqrt(2.0f)));
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.3f);
    spPortal->SetRotate(kTurn);
    spPortal->SetTranslate(5, 6, 7);
    spPortal->SetScale(2.0f);
    spPortal->Update(0.0f);
    for (std::uint16_t us = 0; us < 4; us++) {
        // The expected corner comes straight from the world transform, so this catches world
        // vertices that were not refreshed by Update. The tolerance covers rounding in the
        // rotation.
        const NiPoint3 kExpected = spPortal->GetWorldTransform().TimesPoint(akSquare[us]);
        EXPECT_NEAR((spPortal->GetWorldVertices()[us] - kExpected).Length(), 0.0f, 1e-5f);
    }
    // The model centre is the origin, so rotation and scale leave it alone and the world centre is
    // exactly the translation. The radius only takes the scale: 2 * sqrt(2).
    EXPECT_EQ(spPortal->GetWorldBound().GetCenter(), NiPoint3(5, 6, 7));
    EXPECT_FLOAT_EQ(spPortal->GetWorldBound().GetRadius(), 2.0f * std::sqrt(2.0f));

    // A clone is the portal itself.
    NiCloneContext kCloning;
    EXPECT_EQ(spPortal->MakeClone(kCloning), spPortal);
}

// Applying a transform rewrites the geometry held in an object's own frame and leaves its local
// transform as it was. Both sides of application are run with the same numbers, and only the
// translation that reaches the geometry differs.
TEST_F(NiRoomTest, AppliedTransformsMoveVerticesAndWalls) {
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.5f);
    const NiPoint3 kShift(1, 2, 3);
    const NiPoint3 kLocal(0, 4, 0);
    for (bool bOnLeft : {false, true}) {
        // What reaches an object's own frame: on the left, conjugated by its local transform.
        const NiPoint3 kTranslate = bOnLeft ? kTurn.TimesPoint(kLocal) + kShift - kLocal : kShift;

        const NiPoint3 akVertices[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        NiRefPtr<NiPortal> spPortal = new NiPortal(3, akVertices, nullptr);
        spPortal->SetTranslate(kLocal);
        spPortal->ApplyTransform(kTurn, kShift, bOnLeft);
        for (std::uint16_t us = 0; us < 3; us++) {
            const NiPoint3 kExpected = kTurn.TimesPoint(akVertices[us]) + kTranslate;
            EXPECT_NEAR((spPortal->GetModelVertices()[us] - kExpected).Length(), 0.0f, 1e-5f)
                << bOnLeft;
        }
        NiBound kBound;
        kBound.ComputeFromData(3, spPortal->GetModelVertices());
        // The model bound has to be rebuilt from the moved vertices. The comparison is exact, so
        // it must come from the same computation over the same points.
        EXPECT_EQ(spPortal->GetModelBound(), kBound);

        NiRefPtr<NiRoom> spRoom = new NiRoom;
        spRoom->SetTranslate(kLocal);
        spRoom->AddWall(NiPlane(NiPoint3(1, 0, 0), 2.0f));
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        spLeaf->SetName("leaf");
        spRoom->AddContent(spLeaf);
        spRoom->ApplyTransform(kTurn, kShift, bOnLeft);
        // A point of the wall stays on it after the move.
        const NiPlane& kPlane = spRoom->GetWall(0)->m_kModelPlane;
        // Both points have x = 2 and so lie on the wall with normal +x and constant 2. One point
        // could still fit a plane whose normal had turned wrongly; the second, away from it in y
        // and z, would not.
        for (const NiPoint3& kOnWall : {NiPoint3(2, 0, 0), NiPoint3(2, 5, -3)}) {
            EXPECT_NEAR(kPlane.Distance(kTurn.TimesPoint(kOnWall) + kTranslate), 0.0f, 1e-5f);
        }
        // Contents get the transform from the left in both passes, because the room's own frame is
        // their parent frame. They also get the translation already converted to that frame, not
        // the caller's kShift.
        EXPECT_TRUE(spLeaf->m_bAppliedOnLeft);
        EXPECT_EQ(spLeaf->m_kAppliedTranslate, kTranslate);
        // The room's own transform stays.
        EXPECT_EQ(spRoom->GetTranslate(), kLocal);
    }
}

// A group with rooms A, B and C, a portal from A to B, walls, and an outside object.
NiRefPtr<NiRoomGroup> MakeSavedGroup() {
    NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
    NiRefPtr<NiRoom> akRooms[3];
    const char* apcNames[3] = {"A", "B", "C"};
    // The rooms stand side by side along x, each 10 wide: room 1 covers 10 to 20 and its ball sits
    // at 15.
    for (int i = 0; i < 3; i++) {
        akRooms[i] = Named(NiRefPtr<NiRoom>(new NiRoom), apcNames[i]);
        AddBoxWalls(*akRooms[i], NiPoint3(10.0f * static_cast<float>(i), -5, -5),
                    NiPoint3(10.0f * static_cast<float>(i) + 10.0f, 5, 5));
        akRooms[i]->AddContent(MakeBall(apcNames[i], {10.0f * static_cast<float>(i) + 5, 0, 0}));
        spGroup->AddRoom(akRooms[i]);
    }
    // The door leads to B, and its 10 is also the x where A's box ends and B's begins. It is one
    // object in two lists: A holds it as an exit portal and so as a child, while B only lists it
    // as an entry.
    NiRefPtr<NiPortal> spPortal = Named(MakeSquarePortal(10, 1, true, akRooms[1]), "door");
    akRooms[0]->AddExitPortal(spPortal);
    akRooms[1]->AddEntryPortal(spPortal);
    spGroup->SetOutside(MakeBall("outside", {-20, 0, 0}));
    return spGroup;
}

TEST_F(NiRoomTest, GroupsRoomsAndPortalsComeBackEqualWithTheRoomsReversed) {
    NiRefPtr<NiRoomGroup> spGroup = MakeSavedGroup();
    NiRefPtr<NiObject> spLoaded = RoundTrip(spGroup);
    ASSERT_TRUE(spLoaded);
    NiRoomGroup* pkLoaded = NiDynamicCast<NiRoomGroup>(static_cast<NiObject*>(spLoaded));
    ASSERT_TRUE(pkLoaded);
    std::vector<std::string> kOrder;
    // Room names are gathered by walking the list, since its order is what the save changes.
    for (auto kPos = pkLoaded->GetRooms().GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kOrder.push_back(kPos->m_element->GetName());
    }
    // Saved last room first, loaded in file order.
    EXPECT_EQ(kOrder, (std::vector<std::string>{"C", "B", "A"}));
    // Equality of groups depends on the order of their rooms, so a single trip gives A, B, C
    // against C, B, A and must not compare equal.
    EXPECT_FALSE(spGroup->IsEqual(pkLoaded));

    // Saved twice, the order comes back: equal to the original.
    NiRefPtr<NiObject> spTwice = RoundTrip(pkLoaded);
    ASSERT_TRUE(spTwice);
    EXPECT_TRUE(spGroup->IsEqual(spTwice));

    // Walls, lists and the portal's destination survive.
    NiRoomGroup* pkTwice = NiDynamicCast<NiRoomGroup>(static_cast<NiObject*>(spTwice));
    // After two trips A is at the head again, so it can be taken from there.
    NiRoom* pkA = pkTwice->GetRooms().GetHead();
    ASSERT_TRUE(pkA);
    EXPECT_EQ(pkA->GetWallCount(), 6u);
    ASSERT_EQ(pkA->GetExitPortals().GetSize(), 1u);
    NiPortal* pkDoor =
        NiDynamicCast<NiPortal>(static_cast<NiAVObject*>(pkA->GetExitPortals().GetHead()));
    ASSERT_TRUE(pkDoor);
    EXPECT_TRUE(pkDoor->GetActive());
    EXPECT_EQ(pkDoor->GetVertexCount(), 4u);
    NiRoom* pkB = pkTwice->GetRooms().GetHead() ? nullptr : nullptr;
    // B is in the middle of the list and is looked up by name; the assertion after the loop stops
    // the test if no room has it.
    for (auto kPos = pkTwice->GetRooms().GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (std::string(kPos->m_element->GetName()) == "B") {
            pkB = kPos->m_element;
        }
    }
    ASSERT_TRUE(pkB);
    // Pointers are compared, not contents: the door's destination and B's entry list must resolve
    // to the same loaded objects that the group holds, not to duplicates.
    EXPECT_EQ(pkDoor->GetDestination(), pkB);
    EXPECT_EQ(pkB->GetEntryPortals().GetHead(), pkDoor);

    // Differences that matter are seen.
    pkDoor->SetActive(false);
    EXPECT_FALSE(spGroup->IsEqual(spTwice));
    // The portal is made active again first, so that the next inequality can come from the added
    // wall alone.
    pkDoor->SetActive(true);
    pkA->AddWall(NiPlane(NiPoint3(0, 0, 1), 9.0f));
    EXPECT_FALSE(spGroup->IsEqual(spTwice));
}

// A clone keeps the node tree but not the room types: the group and its rooms both come back as
// exactly NiNode, so code working on a clone can't cast it to a room or use its room lists.
TEST_F(NiRoomTest, CloneOfARoomOrGroupIsAPlainNode) {
    NiRefPtr<NiRoomGroup> spGroup = MakeSavedGroup();
    NiRefPtr<NiObject> spClone = spGroup->Clone();
    EXPECT_TRUE(NiIsExactKindOf(NiNode::GetStaticTypeRecord(), static_cast<NiObject*>(spClone)));
    NiNode* pkClone = NiDynamicCast<NiNode>(static_cast<NiObject*>(spClone));
    ASSERT_TRUE(pkClone);
    // Slot 0 holds the outside object, so slot 1 is room A.
    EXPECT_TRUE(NiIsExactKindOf(NiNode::GetStaticTypeRecord(), pkClone->GetAt(1)));
}

// In this version a wall is an object of its own, linked from the room, with a transform and a
// plane in its frame. Loading must fold that transform into a plane of the room.
TEST_F(NiRoomTest, OldWallObjectsBecomeWallPlanes) {
    SceneFile kFile(NiStreamVersion(5, 0, 0, 6), {"NiRoom", "NiWall", "NiWall"});
    kFile.BeginObjectNET(0, "room").AVObject({}).Node({});
    // The first list links the wall objects 1 and 2; the other three are the room's portal and
    // content lists, all empty.
    kFile.Links({1, 2}).Links({}).Links({}).Links({});
    SceneFile::AVFields kRaised;
    kRaised.m_kTranslate = NiPoint3(0, 3, 0);
    kRaised.m_fScale = 2.0f;
    kFile.BeginObjectNET(1, "floor").AVObject(kRaised).Node({});
    // Normal (0, 1, 0) with constant 1. Scale 2 and a shift of 3 along y turn the constant into 1
    // * 2 + 3 = 5.
    kFile.Bytes().Float(0).Float(1).Float(0).Float(1);
    SceneFile::AVFields kAside;
    kAside.m_kTranslate = NiPoint3(4, 0, 0);
    kFile.BeginObjectNET(2, "side").AVObject(kAside).Node({});
    // Normal (1, 0, 0) with constant 0, so only the shift along x counts and the result is 4.
    kFile.Bytes().Float(1).Float(0).Float(0).Float(0);

    // The baseline is taken before the stream exists. The inner block then destroys the stream
    // before the second count, while spRoom keeps the room alive past it.
    const std::uint32_t uiBefore = NiRefObject::GetLiveObjectCount();
    NiRefPtr<NiRoom> spRoom;
    {
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        spRoom = NiDynamicCast<NiRoom>(kStream.GetObjectAt(0));
    }
    ASSERT_TRUE(spRoom);
    ASSERT_EQ(spRoom->GetWallCount(), 2u);
    EXPECT_EQ(spRoom->GetWall(0)->m_kModelPlane, NiPlane(NiPoint3(0, 1, 0), 5.0f));
    EXPECT_EQ(spRoom->GetWall(1)->m_kModelPlane, NiPlane(NiPoint3(1, 0, 0), 4.0f));
    // Only the room is left: the wall objects went with the stream.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiBefore + 1);
}

// Here the walls are already stored as planes inside the room record, in contrast to the linked
// wall objects of 5.0.0.6.
TEST_F(NiRoomTest, GroupAndRoomOfAnOlderFile) {
    SceneFile kFile(NiStreamVersion(10, 0, 1, 0), {"NiRoomGroup", "NiRoom", "NiNode"});
    kFile.BeginObjectNET(0, "group").AVObject({}).Node({2, 1});
    // After the node data a group stores the link to its outside object, here 2, and then the list
    // of its rooms. Both objects are also listed as children above.
    kFile.Bytes().U32(2);
    kFile.Links({1});
    kFile.BeginObjectNET(1, "room").AVObject({}).Node({});
    // One wall follows the count: normal (0, 0, 1) and constant -2, taken over without any
    // transform.
    kFile.Bytes().U32(1).Float(0).Float(0).Float(1).Float(-2);
    kFile.Links({}).Links({}).Links({});
    kFile.BeginObjectNET(2, "outside").AVObject({}).Node({});
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiRoomGroup* pkGroup = NiDynamicCast<NiRoomGroup>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkGroup);
    ASSERT_TRUE(pkGroup->GetOutside());
    EXPECT_STREQ(pkGroup->GetOutside()->GetName(), "outside");
    ASSERT_EQ(pkGroup->GetRooms().GetSize(), 1u);
    NiRoom* pkRoom = pkGroup->GetRooms().GetHead();
    ASSERT_EQ(pkRoom->GetWallCount(), 1u);
    EXPECT_EQ(pkRoom->GetWall(0)->m_kModelPlane, NiPlane(NiPoint3(0, 0, 1), -2.0f));
    EXPECT_EQ(ChildNames(*pkGroup), (std::vector<std::string>{"outside", "room"}));
}

TEST_F(NiRoomTest, OldPortalFlagsComeFromTheObjectFlags) {
    SceneFile kFile(NiStreamVersion(10, 0, 1, 0), {"NiPortal"});
    SceneFile::AVFields kFields;
    // Bit 6 of the object flags is the portal's active bit.
    kFields.m_usFlags = 0x0050;
    kFile.BeginObjectNET(0, "door").AVObject(kFields);
    // The first word differs from the expected portal flags, so a loader that took the flags from
    // it would fail the check for 1 below. The second word is the vertex count.
    kFile.Bytes().U16(0x1234).U16(3);
    kFile.Point({0, 0, 0}).Point({0, 1, 0}).Point({0, 0, 1});
    kFile.Bytes().U32(NULL_LINK);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiPortal* pkPortal = NiDynamicCast<NiPortal>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkPortal);
    // 0x0050 has bits 4 and 6 set. Bit 6 becomes bit 0 of the portal flags, and bit 4 must not
    // leak into them.
    EXPECT_EQ(pkPortal->GetPortalFlags(), 1u);
    EXPECT_TRUE(pkPortal->GetActive());
    EXPECT_EQ(pkPortal->GetVertexCount(), 3u);
    EXPECT_EQ(pkPortal->GetModelVertices()[2], NiPoint3(0, 0, 1));
    EXPECT_EQ(pkPortal->GetDestination(), nullptr);
    NiBound kBound;
    kBound.ComputeFromData(3, pkPortal->GetModelVertices());
    EXPECT_EQ(pkPortal->GetModelBound(), kBound);
}

// A portal does not keep its destination alive. If the room hangs in the hall it survives and the
// link stays; if the portal's link is the only one to it, the room goes away and the portal must
// hold null instead of a dangling pointer.
TEST_F(NiRoomTest, APortalDropsADestinationThatNothingOfTheLoadKeeps) {
    // Objects 0 "hall" (holding the portal, and the room when bChild), 1 the portal, 2 "room".
    for (const bool bChild : {true, false}) {
        SCOPED_TRACE(bChild);
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiNode", "NiPortal", "NiNode"});
        kFile.BeginObjectNET(0, "hall").AVObject({}).Node(bChild ? std::vector<std::uint32_t>{1, 2}
                                                                 : std::vector<std::uint32_t>{1});
        kFile.BeginObjectNET(1, "door").AVObject({});
        kFile.Bytes().U16(1).U16(0).U16(3);
        kFile.Point({0, 0, 0}).Point({0, 1, 0}).Point({0, 0, 1});
        // The destination link names object 2, a plain NiNode, so a destination need not be a
        // NiRoom.
        kFile.Bytes().U32(2);
        kFile.BeginObjectNET(2, "room").AVObject({}).Node({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkHall = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkHall);
        auto* pkPortal = NiDynamicCast<NiPortal>(pkHall->GetAt(0));
        ASSERT_TRUE(pkPortal);
        EXPECT_EQ(pkPortal->GetDestination(), bChild ? pkHall->GetAt(1) : nullptr);
    }
}

TEST_F(NiRoomTest, DamagedCountsAndStrayListsFailTheLoad) {
    const std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);
    {
        // A portal claiming more vertices than the file holds.
        SceneFile kFile(V20, {"NiPortal"});
        kFile.BeginObjectNET(0, "door").AVObject({});
        // The count of 1000 is followed by two points only.
        kFile.Bytes().U16(1).U16(0).U16(1000);
        kFile.Point({0, 0, 0}).Point({0, 1, 0});
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
    {
        // A room claiming more walls than the file holds.
        SceneFile kFile(V20, {"NiRoom"});
        kFile.BeginObjectNET(0, "room").AVObject({}).Node({});
        // At four floats a wall, 0x10000000 walls come to 2^32 bytes, which wraps to 0 in 32 bits.
        // The count has to be checked against the data left before anything is sized by it.
        kFile.Bytes().U32(0x10000000);
        kFile.Links({}).Links({}).Links({});
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
    {
        // A room whose contents are not its children.
        SceneFile kFile(V20, {"NiRoom", "NiNode"});
        kFile.BeginObjectNET(0, "room").AVObject({}).Node({});
        kFile.Bytes().U32(0);
        // The three lists are entry portals, exit portals and contents, in that order. Object 1 is
        // in the last one, but the node data above names no children, and contents must be
        // children.
        kFile.Links({}).Links({}).Links({1});
        kFile.BeginObjectNET(1, "stray").AVObject({}).Node({});
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
    {
        // A room that lists itself among its contents.
        SceneFile kFile(V20, {"NiRoom"});
        kFile.BeginObjectNET(0, "room").AVObject({}).Node({});
        kFile.Bytes().U32(0);
        kFile.Links({}).Links({}).Links({0});
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
    {
        // A group whose room is not its child.
        SceneFile kFile(V20, {"NiRoomGroup", "NiRoom"});
        kFile.BeginObjectNET(0, "group").AVObject({}).Node({});
        kFile.Bytes().U32(NULL_LINK);
        // The room is linked in the group's room list only; the group's node data names no
        // children.
        kFile.Links({1});
        kFile.BeginObjectNET(1, "room").AVObject({}).Node({});
        kFile.Bytes().U32(0);
        kFile.Links({}).Links({}).Links({});
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
    {
        // An entry portal that is not a portal.
        SceneFile kFile(V20, {"NiRoom", "NiNode"});
        kFile.BeginObjectNET(0, "room").AVObject({}).Node({});
        kFile.Bytes().U32(0);
        // The link is valid and resolves to an object, but to one of the wrong kind, so the type
        // of each linked portal has to be checked.
        kFile.Links({1}).Links({}).Links({});
        kFile.BeginObjectNET(1, "node").AVObject({}).Node({});
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }

    // Every cut of a saved group fails cleanly.
    const std::vector<std::uint8_t> kBytes = SaveToBytes(MakeSavedGroup());
    ASSERT_FALSE(kBytes.empty());
    // Trying each seventh length keeps the number of loads down. The loop stops short of the full
    // size, so every prefix lacks at least one byte.
    for (std::size_t uiSize = 1; uiSize < kBytes.size(); uiSize += 7) {
        NiObjectStream kStream;
        const std::vector<std::uint8_t> kCut(kBytes.begin(),
                                             kBytes.begin() + static_cast<std::ptrdiff_t>(uiSize));
        EXPECT_FALSE(LoadFromBytes(kStream, kCut)) << uiSize;
    }
}

TEST_F(NiRoomTest, PortalLibraryRegistersItsNames) {
    for (const char* pcName : {"NiPortal", "NiRoom", "NiRoomGroup", "NiWall"}) {
        EXPECT_NE(NiLoaderRegistry::GetLoader(pcName), nullptr) << pcName;
    }
    // The old name "NiWall" makes a NiOldWall, the class that reads the wall objects of older
    // files.
    NiRefPtr<NiObject> spWall = NiLoaderRegistry::CreateObjectByName("NiWall");
    EXPECT_TRUE(NiIsExactKindOf(NiOldWall::GetStaticTypeRecord(), static_cast<NiObject*>(spWall)));
    EXPECT_TRUE(NiPortalLibrary::IsInitialized());
    // Starting the library twice does not count up: one Shutdown after this second Init is enough
    // to end it and take its loaders out of the registry.
    NiPortalLibrary::Init();
    NiPortalLibrary::Shutdown();
    EXPECT_FALSE(NiPortalLibrary::IsInitialized());
    EXPECT_EQ(NiLoaderRegistry::GetLoader("NiRoom"), nullptr);
    // Shutting down once more has no effect that would hinder the next Init, which brings the
    // loaders back for whatever runs afterwards in this process.
    NiPortalLibrary::Shutdown();
    NiPortalLibrary::Init();
    EXPECT_NE(NiLoaderRegistry::GetLoader("NiRoom"), nullptr);
}

} // namespace
