/*
 * Checks how collision data behaves while attached to a scene object, streamed, cloned, compared
 * and printed. The live tests build nodes and data directly, then call the node's Update, which
 * carries the model volume and velocity into world space. The old-format tests write a scene file
 * byte by byte, load it through NiObjectStream and look at the modes the loader arrived at. Raw
 * NiCollisionData pointers are used wherever a node holds the data, so the node has to outlive
 * them. The switch for world velocities is static and shared by all instances, so a test that
 * turns it on must turn it off again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/tests/CollisionTestSupport.h"

namespace {

using NiCollisionDataTest = CollisionTest;

// A quarter turn about z: x goes to y, y to -x.
const NiMatrix3 QUARTER_TURN(0, -1, 0, 1, 0, 0, 0, 0, 1);

// The sphere of a volume record: type 0, centre, radius.
void WriteSphere(ByteBuilder& kBytes, const NiPoint3& kCenter, float fRadius) {
    // One integer and four floats, 20 bytes in all. The flag that says whether a volume follows is
    // not part of the record, so callers must write it beforehand.
    kBytes.U32(0).Float(kCenter.x).Float(kCenter.y).Float(kCenter.z).Float(fRadius);
}

TEST_F(NiCollisionDataTest, NewDataTestsNothingAndPropagatesAlways) {
    NiRefPtr<NiCollisionData> spData = new NiCollisionData;
    EXPECT_EQ(spData->GetPropagationMode(), NiCollisionData::PROPAGATE_ALWAYS);
    EXPECT_EQ(spData->GetCollisionMode(), NiCollisionData::NOTEST);
    EXPECT_EQ(spData->GetModelVolume(), nullptr);
    EXPECT_EQ(spData->GetWorldVolume(), nullptr);
    EXPECT_EQ(spData->GetSceneObject(), nullptr);
    EXPECT_EQ(spData->GetLocalVelocity(), NiPoint3::ZERO);
    EXPECT_FALSE(NiCollisionData::GetComputeWorldVelocity());
    // With no scene object there is no transform to carry anything into world space, so the update
    // reports false.
    EXPECT_FALSE(spData->UpdateWorldData());
}

TEST_F(NiCollisionDataTest, WorldVolumeFollowsTheSceneObject) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetRotate(QUARTER_TURN);
    spNode->SetTranslate(10, 0, 0);
    spNode->SetScale(2.0f);
    spNode->Update(0.0f);
    NiCollisionData* pkData = new NiCollisionData(spNode);
    // Constructing the data with a node is enough to attach it; no separate call on the node is
    // needed.
    EXPECT_EQ(spNode->GetCollisionObject(), pkData);

    // The world volume is carried at once, and again by every update.
    pkData->SetModelVolume(new NiSphereBV(1.0f, NiPoint3(1, 0, 0)));
    ASSERT_TRUE(pkData->GetWorldVolume());
    // Scale, rotation and translation apply in that order: centre (1,0,0) is scaled to (2,0,0),
    // turned to (0,2,0) and moved to (10,2,0). The radius takes only the scale, 1 to 2.
    EXPECT_TRUE(SameVolume(*pkData->GetWorldVolume(), NiSphereBV(2.0f, NiPoint3(10, 2, 0))));
    spNode->SetTranslate(0, 0, 5);
    spNode->Update(0.0f);
    EXPECT_TRUE(SameVolume(*pkData->GetWorldVolume(), NiSphereBV(2.0f, NiPoint3(0, 2, 5))));

    // Setting the same volume again only recomputes; null clears both.
    pkData->SetModelVolume(pkData->GetModelVolume());
    // The setter is handed the very volume it already holds, so it must not delete the old one
    // before storing the new one. The model volume must also stay in model space, unchanged by the
    // recomputation.
    EXPECT_TRUE(SameVolume(*pkData->GetModelVolume(), NiSphereBV(1.0f, NiPoint3(1, 0, 0))));
    pkData->SetModelVolume(nullptr);
    EXPECT_EQ(pkData->GetModelVolume(), nullptr);
    EXPECT_EQ(pkData->GetWorldVolume(), nullptr);
    // An update after the volume was cleared must cope with having nothing to carry.
    spNode->Update(0.0f);
}

TEST_F(NiCollisionDataTest, WorldVelocityIsDerivedOnlyWhenSwitchedOn) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetRotate(QUARTER_TURN);
    NiNode* pkChild = new NiNode;
    spRoot->AttachChild(pkChild);
    NiCollisionData* pkRootData = new NiCollisionData(spRoot);
    NiCollisionData* pkChildData = new NiCollisionData(pkChild);
    pkRootData->SetLocalVelocity(NiPoint3(0, 0, 2));
    pkChildData->SetLocalVelocity(NiPoint3(1, 0, 0));

    spRoot->Update(0.0f);
    // The update ran, but with the switch off the world velocity keeps its initial zero even
    // though both local velocities are set.
    EXPECT_EQ(pkChildData->GetWorldVelocity(), NiPoint3::ZERO);

    NiCollisionData::SetComputeWorldVelocity(true);
    spRoot->Update(0.0f);
    // Turned off straight after the one update that needs it, ahead of the checks, because the
    // static value would otherwise leak into other tests; the new-data test expects it to be off.
    NiCollisionData::SetComputeWorldVelocity(false);
    EXPECT_EQ(pkRootData->GetWorldVelocity(), NiPoint3(0, 0, 2));
    // The child's (1,0,0) is turned by the root's rotation into (0,1,0), and the root's own
    // (0,0,2) is added, giving (0,1,2). The root's velocity lies along the turning axis, so
    // rotation leaves it as it is.
    EXPECT_EQ(pkChildData->GetWorldVelocity(), NiPoint3(0, 1, 2));
    // The search starts above the object passed in: the child has data of its own, yet the root is
    // returned. The root has no parent, so its search ends in null.
    EXPECT_EQ(NiCollisionData::FindAncestorWithCollisionData(pkChild), spRoot);
    EXPECT_EQ(NiCollisionData::FindAncestorWithCollisionData(spRoot), nullptr);
}

TEST_F(NiCollisionDataTest, EveryFieldComesBackFromTheStream) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiCollisionData* pkData = new NiCollisionData(spNode);
    // Both modes differ from what a new object starts with, so a field lost in saving or loading
    // would show up as the default.
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_ON_FAILURE);
    pkData->SetCollisionMode(NiCollisionData::USE_NIBOUND);
    pkData->SetModelVolume(new NiBoxBV);

    NiRefPtr<NiNode> spLoaded = NiDynamicCast<NiNode>(RoundTrip(spNode));
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->IsEqual(spNode));
    NiCollisionData* pkLoaded = NiDynamicCast<NiCollisionData>(spLoaded->GetCollisionObject());
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetSceneObject(), spLoaded);
    EXPECT_EQ(pkLoaded->GetPropagationMode(), NiCollisionData::PROPAGATE_ON_FAILURE);
    EXPECT_EQ(pkLoaded->GetCollisionMode(), NiCollisionData::USE_NIBOUND);
    ASSERT_TRUE(pkLoaded->GetModelVolume());
    EXPECT_TRUE(SameVolume(*pkLoaded->GetModelVolume(), NiBoxBV()));
}

TEST_F(NiCollisionDataTest, OldFilesKeepOneValueForBothModes) {
    // The expected modes are plain integers because one row expects a propagation value that has
    // no named constant.
    struct Case {
        std::uint32_t m_uiStored;
        bool m_bVolume;
        std::uint32_t m_uiPropagation;
        std::uint32_t m_uiCollision;
    };
    using C = NiCollisionData;
    // The stored number picks the propagation mode and whether testing is on at all. For 0, 2 and
    // 3 the volume then decides the kind of test: 2 gives USE_ABV with a volume and USE_OBB
    // without. For 1, 4 and 5 the result is NOTEST even though a volume is present, and 5 passes
    // through as the propagation value.
    const Case akCases[] = {
        {0, true, C::PROPAGATE_NEVER, C::USE_ABV},
        {0, false, C::PROPAGATE_NEVER, C::USE_OBB},
        {1, true, C::PROPAGATE_NEVER, C::NOTEST},
        {2, true, C::PROPAGATE_ON_SUCCESS, C::USE_ABV},
        {2, false, C::PROPAGATE_ON_SUCCESS, C::USE_OBB},
        {3, false, C::PROPAGATE_ALWAYS, C::USE_OBB},
        {4, true, C::PROPAGATE_ALWAYS, C::NOTEST},
        {5, true, 5, C::NOTEST},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(NiStreamVersion(10, 0, 1, 5), {"NiNode", "NiCollisionData"});
        SceneFile::AVFields kNode;
        kNode.m_uiCollision = 1;
        kFile.BeginObjectNET(0, "node").AVObject(kNode).Node({});
        ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
        // This layout has a single mode word, then a byte telling whether a volume record follows.
        // The record may be written only when that byte is 1, or the reader would lose its place.
        kBytes.U32(0).U32(kCase.m_uiStored).U8(kCase.m_bVolume ? 1 : 0);
        if (kCase.m_bVolume) {
            WriteSphere(kBytes, NiPoint3::ZERO, 1.0f);
        }
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkNode);
        NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkNode->GetCollisionObject());
        ASSERT_TRUE(pkData);
        EXPECT_EQ(pkData->GetPropagationMode(), kCase.m_uiPropagation) << kCase.m_uiStored;
        EXPECT_EQ(pkData->GetCollisionMode(), kCase.m_uiCollision) << kCase.m_uiStored;
    }
}

TEST_F(NiCollisionDataTest, FilesWithBothModesAreTakenAsStored) {
    // One step above the version used in the previous test; from here the record has a second mode
    // word and no translation takes place.
    SceneFile kFile(NiStreamVersion(10, 0, 1, 6), {"NiNode", "NiCollisionData"});
    SceneFile::AVFields kNode;
    kNode.m_uiCollision = 1;
    kFile.BeginObjectNET(0, "node").AVObject(kNode).Node({});
    // The stored 2 now means PROPAGATE_ALWAYS, the enum's own value, whereas in the older layout
    // the same 2 meant PROPAGATE_ON_SUCCESS. USE_TRI also survives without a volume.
    kFile.BeginObject(1).Bytes().U32(0).U32(2).U32(NiCollisionData::USE_TRI).U8(0);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkNode);
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkNode->GetCollisionObject());
    ASSERT_TRUE(pkData);
    EXPECT_EQ(pkData->GetPropagationMode(), NiCollisionData::PROPAGATE_ALWAYS);
    EXPECT_EQ(pkData->GetCollisionMode(), NiCollisionData::USE_TRI);
}

TEST_F(NiCollisionDataTest, SceneObjectOfAVeryOldFileGetsItsCollisionDataFromItsFlags) {
    struct Case {
        const char* m_pcName;
        const char* m_pcClass;
        std::uint16_t m_usFlags;
        bool m_bVolume;
        std::uint32_t m_uiPropagation;
        std::uint32_t m_uiCollision;
    };
    // The propagation numbers in the names sit in bits 1 and 2 of the flags: 0x0101 gives 0 and
    // 0x0007 gives 3. They lead to the same modes as in the older single-value layout. The
    // collision switch row expects PROPAGATE_ALWAYS with NOTEST, although those bits of 0x0004
    // hold 2.
    const Case akCases[] = {
        {"propagation 0 with a volume", "NiNode", 0x0101, true, NiCollisionData::PROPAGATE_NEVER,
         NiCollisionData::USE_ABV},
        {"propagation 3 without", "NiNode", 0x0007, false, NiCollisionData::PROPAGATE_ALWAYS,
         NiCollisionData::USE_OBB},
        {"collision switch", "NiCollisionSwitch", 0x0004, false, NiCollisionData::PROPAGATE_ALWAYS,
         NiCollisionData::NOTEST},
    };
    for (const Case& kCase : akCases) {
        // The file lists just one object, so any collision data found after loading was created by
        // the loader.
        SceneFile kFile(NiStreamVersion(4, 2, 1, 0), {kCase.m_pcClass});
        SceneFile::AVFields kNode;
        kNode.m_usFlags = kCase.m_usFlags;
        kNode.m_uiHasVolume = kCase.m_bVolume ? 1 : 0;
        kFile.BeginObjectNET(0, "node").AVObject(kNode);
        // The volume belongs to the scene object's fields, so it must come after them and before
        // the node's own part.
        if (kCase.m_bVolume) {
            WriteSphere(kFile.Bytes(), NiPoint3(1, 2, 3), 4.0f);
        }
        kFile.Node({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kCase.m_pcName << ": " << kStream.GetErrorText();
        NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkNode) << kCase.m_pcName;
        NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkNode->GetCollisionObject());
        ASSERT_TRUE(pkData) << kCase.m_pcName;
        EXPECT_EQ(pkData->GetSceneObject(), pkNode);
        EXPECT_EQ(pkData->GetPropagationMode(), kCase.m_uiPropagation) << kCase.m_pcName;
        EXPECT_EQ(pkData->GetCollisionMode(), kCase.m_uiCollision) << kCase.m_pcName;
        if (kCase.m_bVolume) {
            ASSERT_TRUE(pkData->GetModelVolume());
            EXPECT_TRUE(SameVolume(*pkData->GetModelVolume(), NiSphereBV(4.0f, NiPoint3(1, 2, 3))));
            EXPECT_TRUE(pkData->GetWorldVolume());
        } else {
            EXPECT_EQ(pkData->GetModelVolume(), nullptr);
        }
    }
}

TEST_F(NiCollisionDataTest, ComparisonLooksAtModesAndVolumeKindsOnly) {
    const auto kMake = [](NiBoundingVolume* pkVolume) {
        NiRefPtr<NiCollisionData> spData = new NiCollisionData;
        spData->SetCollisionMode(NiCollisionData::USE_ABV);
        spData->SetModelVolume(pkVolume);
        return spData;
    };
    NiRefPtr<NiCollisionData> spSmall = kMake(new NiSphereBV(1.0f));
    NiRefPtr<NiCollisionData> spLarge = kMake(new NiSphereBV(5.0f));
    NiRefPtr<NiCollisionData> spBox = kMake(new NiBoxBV);
    NiRefPtr<NiCollisionData> spNone = kMake(nullptr);
    // Radii 1 and 5 compare equal because just the kind of volume counts, not its size.
    EXPECT_TRUE(spSmall->IsEqual(spLarge));
    EXPECT_FALSE(spSmall->IsEqual(spBox));
    // A missing volume is checked from both sides, since either object may be the one whose
    // pointer is null.
    EXPECT_FALSE(spSmall->IsEqual(spNone));
    EXPECT_FALSE(spNone->IsEqual(spSmall));
    EXPECT_TRUE(spNone->IsEqual(kMake(nullptr)));

    spLarge->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    EXPECT_FALSE(spSmall->IsEqual(spLarge));
    // Puts propagation back to the default that the other object still has, so the next difference
    // comes from the collision mode alone.
    spLarge->SetPropagationMode(NiCollisionData::PROPAGATE_ALWAYS);
    spLarge->SetCollisionMode(NiCollisionData::USE_OBB);
    EXPECT_FALSE(spSmall->IsEqual(spLarge));
}

TEST_F(NiCollisionDataTest, CloneBelongsToTheClonedSceneObject) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiCollisionData* pkData = new NiCollisionData(spNode);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelVolume(new NiSphereBV(3.0f));

    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(spNode->Clone());
    ASSERT_TRUE(spClone);
    NiCollisionData* pkClone = NiDynamicCast<NiCollisionData>(spClone->GetCollisionObject());
    ASSERT_TRUE(pkClone);
    EXPECT_NE(pkClone, pkData);
    EXPECT_EQ(pkClone->GetSceneObject(), spClone);
    EXPECT_EQ(pkData->GetSceneObject(), spNode);
    EXPECT_TRUE(pkClone->IsEqual(pkData));
    ASSERT_TRUE(pkClone->GetModelVolume());
    // The clone must have its own copy of the volume, not share the pointer. IsEqual ignores
    // dimensions, so the radius is compared separately.
    EXPECT_NE(pkClone->GetModelVolume(), pkData->GetModelVolume());
    EXPECT_TRUE(SameVolume(*pkClone->GetModelVolume(), NiSphereBV(3.0f)));
}

TEST_F(NiCollisionDataTest, DebugStringsNameTheModesAndTheVolume) {
    NiRefPtr<NiCollisionData> spData = new NiCollisionData;
    spData->SetModelVolume(new NiSphereBV(1.5f, NiPoint3(1, 2, 3)));
    spData->SetLocalVelocity(NiPoint3(0, 1, 0));
    EXPECT_EQ(DebugLinesAfter(spData, "NiCollisionData"),
              (std::vector<std::string>{
                  "m_ePropagationMode = PROPAGATE_ALWAYS", "m_eCollisionMode = NOTEST",
                  "m_pkModelABV->Type = SPHERE_BV", "     center = (1,2,3)", "     radius = 1.5",
                  "m_kLocalVelocity = (0,1,0)", "m_kWorldVelocity = (0,0,0)"}));

    struct Case {
        std::uint32_t m_uiPropagation;
        std::uint32_t m_uiCollision;
        const char* m_pcPropagation;
        const char* m_pcCollision;
    };
    // The integers pin the enum values behind each name. The rows with 9 and 7 are outside the
    // named modes and must print the fallback text while the other mode still prints normally.
    const Case akCases[] = {
        {0, 0, "PROPAGATE_ON_SUCCESS", "USE_OBB"}, {1, 1, "PROPAGATE_ON_FAILURE", "USE_TRI"},
        {3, 2, "PROPAGATE_NEVER", "USE_ABV"},      {9, 4, "UNKNOWN!!!", "USE_NIBOUND"},
        {2, 7, "PROPAGATE_ALWAYS", "UNKNOWN!!!"},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiCollisionData> spModes = new NiCollisionData;
        spModes->SetPropagationMode(
            static_cast<NiCollisionData::PropagationMode>(kCase.m_uiPropagation));
        spModes->SetCollisionMode(static_cast<NiCollisionData::CollisionMode>(kCase.m_uiCollision));
        const std::vector<std::string> kLines = DebugLinesAfter(spModes, "NiCollisionData");
        // Guards the two index accesses below; the mode lines come first, ahead of volume and
        // velocities.
        ASSERT_GE(kLines.size(), 2u);
        EXPECT_EQ(kLines[0], std::string("m_ePropagationMode = ") + kCase.m_pcPropagation);
        EXPECT_EQ(kLines[1], std::string("m_eCollisionMode = ") + kCase.m_pcCollision);
    }
}

TEST_F(NiCollisionDataTest, GeometryKeepingIsHarmlessForOtherObjects) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiCollisionData* pkData = new NiCollisionData(spNode);
    for (std::uint32_t ui = 0; ui <= 4; ui++) {
        pkData->SetCollisionMode(static_cast<NiCollisionData::CollisionMode>(ui));
        NiCollisionData::KeepGeometryData(spNode, static_cast<NiCollisionData::CollisionMode>(ui));
    }
    NiCollisionData::KeepGeometryData(nullptr, NiCollisionData::USE_TRI);
    pkData->NotifyModelDataReplaced();
    // The loop ends with 4, which is USE_NIBOUND, so this shows that neither the geometry calls
    // nor the notification changed the mode on a plain node.
    EXPECT_EQ(pkData->GetCollisionMode(), NiCollisionData::USE_NIBOUND);
}

} // namespace
