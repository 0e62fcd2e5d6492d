/*
 * Tests a controller that samples a roll angle from linear float keys and multiplies it, as a turn
 * about z, onto whatever rotation its target node holds at the update. Small helpers build the key
 * data, the controller and the expected matrices, and the tests compare the node's rotation with
 * products of Tilt and MinusZ. Since an update adds to the rotation present, a test that wants a
 * single roll starts from a new node or writes the rotation afresh. The later tests build scene
 * files with RollFile and check loading, saving and the refusal of damaged input.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"

namespace {

using RollControllerTest = AnimationTest;

// Angles
//   Float data of linear roll keys.
NiFloatDataPtr Angles(const std::vector<float>& kTimes, const std::vector<float>& kValues) {
    NiFloatDataPtr spData = new NiFloatData;
    // The key count is taken from kTimes alone, so kValues has to hold as many entries.
    spData->ReplaceKeys(MakeLinearFloatKeys(kTimes, kValues),
                        static_cast<std::uint32_t>(kTimes.size()), NiKeyLibrary::LINKEY);
    return spData;
}

// Roll
//   A roll controller over pkData with the key range 0 to 10, driving pkTarget.
NiRollControllerPtr Roll(NiFloatData* pkData, NiObjectNET* pkTarget) {
    NiRollControllerPtr spController = new NiRollController(pkData);
    // The range reaches well past the last key used in these tests, so a time such as 4 still lies
    // inside it and tests how the keys themselves end.
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(10.0f);
    // Setting the target also puts the controller on the node's chain, which is how the clone test
    // finds the copy through GetControllers.
    spController->SetTarget(pkTarget);
    return spController;
}

// MinusZ
//   The rotation by -r about z written out: rows (c, -s, 0), (s, c, 0), (0, 0, 1).
NiMatrix3 MinusZ(float fR) {
    // For r = 0.5, c is about 0.8776 and s about 0.4794, so the first row is (0.8776, -0.4794, 0).
    // Products add their angles: MinusZ(a) * MinusZ(b) is MinusZ(a + b), which the tests with
    // repeated rolls rely on.
    const float fC = std::cos(fR);
    const float fS = std::sin(fR);
    return NiMatrix3(fC, -fS, 0, fS, fC, 0, 0, 0, 1);
}

// Tilt
//   The starting rotation of the tests: a quarter turn about x.
NiMatrix3 Tilt() {
    // All entries are 0, 1 or -1, so an untouched copy can be compared exactly. A turn about x
    // does not commute with one about z, so a roll multiplied on the wrong side would show.
    return NiMatrix3(1, 0, 0, 0, 0, -1, 0, 1, 0);
}

void ExpectNear(const NiMatrix3& kActual, const NiMatrix3& kExpected) {
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            // Sines, cosines and products round, hence the tolerance. EXPECT lets the loop go on,
            // so one run reports all the entries that differ.
            EXPECT_NEAR(kActual.GetEntry(uiRow, uiCol), kExpected.GetEntry(uiRow, uiCol), 1e-6f)
                << uiRow << ", " << uiCol;
        }
    }
}

TEST_F(RollControllerTest, ANewControllerHasNoDataAndAcceptsOnlySceneObjects) {
    NiRollControllerPtr spController = new NiRollController;
    // The outputs start at values other than the expected ones, so the zero checked below must
    // have been written by GetKeys.
    std::uint32_t uiNum = 3;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::LINKEY;
    std::uint8_t ucSize = 3;
    EXPECT_EQ(spController->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    NiRefPtr<NiNode> spNode = new NiNode;
    EXPECT_TRUE(spController->TargetIsRequiredType(spNode));
    EXPECT_FALSE(spController->TargetIsRequiredType(nullptr));
}

TEST_F(RollControllerTest, TheRollTurnsTheRotationPresentAboutItsOwnZAxis) {
    struct Case {
        const char* m_pcLabel;
        float m_fTime;
        float m_fRoll;
    };
    // Keys (0, 0), (1, 1), (2, -0.5).
    const Case akCases[] = {
        {"at the first key", 0.0f, 0.0f},
        {"halfway", 0.5f, 0.5f},
        {"between the second and third", 1.5f, 0.25f},
        {"past the last key", 4.0f, -0.5f},
    };
    // At 1.5 the time is halfway from key (1, 1) to key (2, -0.5), so the roll is 1 + 0.5 * (-1.5)
    // = 0.25; past the last key its value, -0.5, holds. The node is new in each pass because rolls
    // on one node would add up.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiNode> spNode = new NiNode;
        spNode->SetRotate(Tilt());
        spNode->SetTranslate(NiPoint3(1, 2, 3));
        NiRollControllerPtr spController = Roll(Angles({0, 1, 2}, {0, 1, -0.5f}), spNode);
        spController->Update(kCase.m_fTime);
        // R * Rz(-r): the roll happens about the object's own z axis, which stays where R put it.
        ExpectNear(spNode->GetRotate(), Tilt() * MinusZ(kCase.m_fRoll));
        // The third column of a z turn is (0, 0, 1), so multiplying it on the right mixes only the
        // first two columns. The third comes through unchanged and can be compared exactly.
        EXPECT_EQ(spNode->GetRotate().GetCol(2), Tilt().GetCol(2));
        EXPECT_EQ(spNode->GetTranslate(), NiPoint3(1, 2, 3));
    }
}

TEST_F(RollControllerTest, ARollAppliedTwiceWithoutAFreshRotationRollsTwice) {
    // Two roll controllers on one node in one frame.
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRollControllerPtr spFirst = Roll(Angles({0, 1}, {0, 1}), spNode);
    NiRollControllerPtr spSecond = Roll(Angles({0, 1}, {0, 1}), spNode);
    // The second controller starts from the rotation the first one left, so the two rolls of 0.5
    // add up to 1.0.
    spFirst->Update(0.5f);
    spSecond->Update(0.5f);
    ExpectNear(spNode->GetRotate(), MinusZ(1.0f));

    // One controller forced through the same time again.
    NiRefPtr<NiNode> spForced = new NiNode;
    spForced->SetRotate(Tilt());
    NiRollControllerPtr spController = Roll(Angles({0, 1}, {0, 1}), spForced);
    spController->Update(0.25f);
    spController->Update(0.25f); // skipped: the same time
    ExpectNear(spForced->GetRotate(), Tilt() * MinusZ(0.25f));
    // The force flag lifts the skip for an unchanged time, so the next update rolls by another
    // 0.25 and the total is 0.5.
    spController->SetForceUpdate(true);
    spController->Update(0.25f);
    ExpectNear(spForced->GetRotate(), Tilt() * MinusZ(0.5f));
    // A later time rolls by its own angle on top.
    spController->Update(0.5f);
    // 0.5 was already there and the key value at time 0.5 is 0.5, giving 1.0. The controller
    // applies the whole sampled angle, not the difference from its last update.
    ExpectNear(spForced->GetRotate(), Tilt() * MinusZ(1.0f));

    // A fresh rotation written in between: one roll only.
    spForced->SetRotate(Tilt());
    spController->Update(0.75f);
    ExpectNear(spForced->GetRotate(), Tilt() * MinusZ(0.75f));
}

TEST_F(RollControllerTest, WithoutTargetKeysOrActivityNothingTurns) {
    NiRollControllerPtr spAlone = Roll(Angles({0, 1}, {0, 1}), nullptr);
    spAlone->Update(0.5f);
    // Without a target the update ends before it records its time, so the last time is still
    // -FLT_MAX and not 0.5.
    EXPECT_EQ(spAlone->GetLastTime(), -FLT_MAX);

    // Two ways of having no keys: no data object at all, and a data object that is empty.
    for (NiFloatData* pkData : {static_cast<NiFloatData*>(nullptr), new NiFloatData}) {
        // The empty data arrives as a bare pointer from new, so this reference owns it for the
        // length of the pass.
        NiFloatDataPtr spHold = pkData;
        NiRefPtr<NiNode> spNode = new NiNode;
        spNode->SetRotate(Tilt());
        NiRollControllerPtr spController = Roll(pkData, spNode);
        spController->Update(0.5f);
        EXPECT_EQ(spNode->GetRotate(), Tilt());
    }

    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetRotate(Tilt());
    NiRollControllerPtr spInactive = Roll(Angles({0, 1}, {0, 1}), spNode);
    spInactive->SetActive(false);
    spInactive->Update(0.5f);
    EXPECT_EQ(spNode->GetRotate(), Tilt());
}

TEST_F(RollControllerTest, ClonesCopyTheKeysAndAreEqual) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRollControllerPtr spController = Roll(Angles({0, 1}, {0, 2}), spNode);
    NiRefPtr<NiObject> spCloned = spNode->Clone();
    auto* pkNodeClone = NiDynamicCast<NiNode>(static_cast<NiObject*>(spCloned));
    ASSERT_NE(pkNodeClone, nullptr);
    auto* pkClone = NiDynamicCast<NiRollController>(pkNodeClone->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetTarget(), pkNodeClone);
    // The two controllers drive different nodes, so equality does not ask for the same target
    // object.
    EXPECT_TRUE(pkClone->IsEqual(spController));
    std::uint32_t uiNum = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucSize = 0;
    // Different addresses show that the clone has its own key array. Both calls write the same
    // output variables, but only the returned pointers matter here.
    EXPECT_NE(pkClone->GetKeys(uiNum, eType, ucSize), spController->GetKeys(uiNum, eType, ucSize));
    pkClone->Update(0.5f);
    ExpectNear(pkNodeClone->GetRotate(), MinusZ(1.0f));

    NiRollControllerPtr spOther = new NiRollController(Angles({0, 1}, {0, 3}));
    NiRollControllerPtr spSame = new NiRollController(Angles({0, 1}, {0, 2}));
    NiRollControllerPtr spBare = new NiRollController;
    // The key ranges are matched to those Roll sets, so the last key value, 2 against 3, is what
    // separates spSame from spOther.
    spSame->SetLoKeyTime(0.0f);
    spSame->SetHiKeyTime(10.0f);
    spOther->SetLoKeyTime(0.0f);
    spOther->SetHiKeyTime(10.0f);
    NiRollControllerPtr spFree = Roll(Angles({0, 1}, {0, 2}), nullptr);
    EXPECT_TRUE(spSame->IsEqual(spFree));
    EXPECT_FALSE(spOther->IsEqual(spFree));
    // Compared in both directions, so the controller without data stands once on each side.
    EXPECT_FALSE(spBare->IsEqual(spFree));
    EXPECT_FALSE(spFree->IsEqual(spBare));

    NiDebugStringArray kStrings;
    spController->GetDebugStrings(kStrings);
    ASSERT_GT(kStrings.GetSize(), 0u);
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- NiRollController ---");
}

// RollFile
//   A node "Roller" (object 0) driven by a roll controller (object 1; active, CLAMP, key range
//   0 to 1) whose float data link is uiData: object 2, float data of keys (0, 0) and (1, 1),
//   or an empty object of another pcDataClass.
SceneFile RollFile(std::uint32_t uiVersion, std::uint32_t uiData = 2,
                   const char* pcDataClass = "NiFloatData") {
    SceneFile kFile(uiVersion, {"NiNode", "NiRollController", pcDataClass});
    kFile.BeginObjectNET(0, "Roller", 1).AVObject({}).Node({});
    kFile.BeginObject(1);
    // The last argument links the target back to object 0, the node whose chain starts with this
    // controller.
    WriteTimeControllerFields(kFile, NULL_LINK, 0x000C, 0.0f, 1.0f, 0);
    kFile.Bytes().U32(uiData);
    kFile.BeginObject(2);
    // Made a std::string so that the characters are compared and not the two pointers.
    if (std::string(pcDataClass) == "NiFloatData") {
        kFile.Bytes().U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0).Float(1).Float(1);
    } else {
        kFile.Bytes().U32(0);
    }
    return kFile;
}

TEST_F(RollControllerTest, FilesOfEachFormLoadAndRoundTripAt20004) {
    // The controllers as the files hold them, before the library converts the old ones.
    const WithoutLegacyConversion kAsStored;
    for (std::uint32_t uiVersion : {NiStreamVersion(4, 2, 2, 0), NiStreamVersion(10, 0, 1, 1),
                                    NiStreamVersion(10, 1, 0, 104), NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile = RollFile(uiVersion);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkNode, nullptr);
        auto* pkController = NiDynamicCast<NiRollController>(pkNode->GetControllers());
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetTarget(), pkNode);
        std::uint32_t uiNum = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucSize = 0;
        EXPECT_NE(pkController->GetKeys(uiNum, eType, ucSize), nullptr);
        EXPECT_EQ(uiNum, 2u);

        // Saved at 20.0.0.4 and loaded back: equal, the same bytes again, the same roll.
        const std::vector<std::uint8_t> kSaved = SaveToBytes(pkNode);
        // The bytes above are taken before any update, since a roll changes the node's rotation
        // and with it what is saved.
        NiRefPtr<NiObject> spAgain = RoundTrip(pkNode);
        auto* pkAgain = NiDynamicCast<NiNode>(static_cast<NiObject*>(spAgain));
        ASSERT_NE(pkAgain, nullptr);
        auto* pkAgainController = NiDynamicCast<NiRollController>(pkAgain->GetControllers());
        ASSERT_NE(pkAgainController, nullptr);
        EXPECT_TRUE(pkAgainController->IsEqual(pkController));
        EXPECT_EQ(SaveToBytes(pkAgain), kSaved);
        pkController->Update(0.5f);
        pkAgainController->Update(0.5f);
        ExpectNear(pkNode->GetRotate(), MinusZ(0.5f));
        // Both nodes start from the same rotation and go through the same arithmetic, so exact
        // equality holds where the check against MinusZ needs a tolerance.
        EXPECT_EQ(pkAgain->GetRotate(), pkNode->GetRotate());
    }
}

TEST_F(RollControllerTest, ADataLinkToAnotherClassOrACutFileFailsCleanly) {
    // The count is read again only after the inner block has destroyed the stream, so objects left
    // over from the failed load would raise it.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        SceneFile kFile = RollFile(NiStreamVersion(20, 0, 0, 4), 2, "NiPosData");
        NiObjectStream kStream;
        // Link 2 is within the file's objects, so it is the class of the object found there that
        // makes the load fail.
        EXPECT_FALSE(kFile.Load(kStream));
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 0, 1, 1), NiStreamVersion(20, 0, 0, 4)}) {
        SceneFile kFile = RollFile(uiVersion);
        const ByteBuilder& kBuilt = kFile.Finish();
        ExpectEveryCutFails(
            std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
    }
}

} // namespace
