/*
 * Builds small headless characters, in memory and as raw file bytes, and checks how a
 * NiBoneLODController switches bones, shapes and skins when its level changes. Several tests take
 * a Character, call SetBoneLOD or set the process-wide request and update the scene, then compare
 * the outcome through ExpectState. The file tests use LodFile, which puts the controller fields
 * written by a callback such as LodFields into an otherwise valid scene. The clone tests depend on
 * the child order that Character sets up. The request outlives a test, so the fixture resets it
 * after each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using LOD = NiBoneLODController;

// Runs the animation library and leaves the process-wide request as it found it.
class BoneLODTest : public AnimationTest {
protected:
    // The request is static state that a controller reads at its next update. A request of 2 left
    // behind would switch the controllers of later tests in the same process, and the test that
    // expects -1 at the start would fail.
    void TearDown() override {
        LOD::SetRequestedBoneLOD(-1);
        AnimationTest::TearDown();
    }
};

// A headless character of three levels. Root holds the bones Finger (listed at level 0 only),
// Hand (level 1) and Arm (level 2), and the skinned shapes Fine, Mid and Coarse. Level 0 shows
// Fine with skin F, level 1 Mid with skin M, level 2 Coarse with skin C and Mid again with
// skin M2. The controller sits on Root, or on a node Holder after the shapes.
struct Character {
    // Child positions matter: bones take 0 to 2, shapes 3 to 5 and Holder 6. The clone tests find
    // the clones by these numbers, so a child attached earlier or in another order breaks them.
    explicit Character(bool bOnHolder = false) {
        spRoot->SetName("Root");
        const char* apcBones[3] = {"Finger", "Hand", "Arm"};
        const char* apcShapes[3] = {"Fine", "Mid", "Coarse"};
        for (int i = 0; i < 3; i++) {
            apkBones[i] = new NiNode;
            apkBones[i]->SetName(apcBones[i]);
            spRoot->AttachChild(apkBones[i]);
        }
        for (int i = 0; i < 3; i++) {
            apkShapes[i] = new NiTriShape;
            apkShapes[i]->SetName(apcShapes[i]);
            // Shown and updated, as a scene update leaves a skinned shape.
            apkShapes[i]->SetSelectiveUpdate(true);
            spRoot->AttachChild(apkShapes[i]);
        }
        // Skins of Root's space: a clone of Root clones them.
        for (NiSkinInstancePtr& spSkin : aspSkins) {
            spSkin = new NiSkinInstance(nullptr, spRoot, nullptr);
        }
        pkController = new LOD;
        pkController->SetNumberOfBoneLODs(3);
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            pkController->AddBone(ui, apkBones[ui]);
            pkController->AddShape(apkShapes[ui]);
        }
        pkController->AddSkin(0, apkShapes[0], aspSkins[0]);
        pkController->AddSkin(1, apkShapes[1], aspSkins[1]);
        pkController->AddSkin(2, apkShapes[2], aspSkins[2]);
        // The second record of level 2. Mid therefore carries skin M (index 1) at level 1 and M2
        // (index 3) at level 2, which lets the tests see a skin swapped on one shape, and not just
        // a shape shown or hidden.
        pkController->AddSkin(2, apkShapes[1], aspSkins[3]);
        if (bOnHolder) {
            NiNode* pkHolder = new NiNode;
            pkHolder->SetName("Holder");
            spRoot->AttachChild(pkHolder);
            pkController->SetTarget(pkHolder);
        } else {
            pkController->SetTarget(spRoot);
        }
    }

    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* apkBones[3] = {};
    NiTriShape* apkShapes[3] = {};
    // F, M, C, M2.
    NiSkinInstancePtr aspSkins[4];
    LOD* pkController = nullptr;
};

// What a level leaves: each bone's selective-update flag, each shape shown or hidden (a shown
// one also has the flag), and the skin each shape holds (an index into the character's skins,
// -1 for none).
struct LevelState {
    std::int32_t iLOD;
    bool abBones[3];
    bool abShown[3];
    int aiSkins[3];
};

// Skins are compared by address, so an equal copy does not pass. A shape's selective-update flag
// is compared with abShown too, since a level change moves the hidden state and that flag
// together.
void ExpectState(const Character& kCharacter, const LevelState& kState) {
    EXPECT_EQ(kCharacter.pkController->GetBoneLOD(), kState.iLOD);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kCharacter.apkBones[i]->GetSelectiveUpdate(), kState.abBones[i]);
        EXPECT_EQ(kCharacter.apkShapes[i]->GetAppCulled(), !kState.abShown[i]);
        EXPECT_EQ(kCharacter.apkShapes[i]->GetSelectiveUpdate(), kState.abShown[i]);
        NiSkinInstance* pkExpected =
            kState.aiSkins[i] < 0 ? nullptr : kCharacter.aspSkins[kState.aiSkins[i]];
        EXPECT_EQ(kCharacter.apkShapes[i]->GetSkinInstance(), pkExpected);
    }
}

struct SetLevelStep {
    std::int32_t iLevel;
    bool bAccepted;
    LevelState kState;
};

// A level drives the bones listed at its own number or above: level 1 leaves Finger (level 0) off
// and keeps Hand and Arm on, and level 2 keeps Arm alone. The level already set is refused, as is
// anything below -1 or from the level count up, here 3. Going to -1 from a real level is accepted;
// it turns the bones off and hides the shapes.
TEST_F(BoneLODTest, BoneLevelsMinusOneOneOfThreeAndTooHigh) {
    Character kCharacter;
    EXPECT_EQ(kCharacter.pkController->GetBoneLOD(), -1);
    // A new node's flag starts off. Raising all three first gives the opening refused call to -1
    // something to disturb: a controller that cleared the bones there would fail the first
    // expected state.
    for (NiNode* pkBone : kCharacter.apkBones) {
        pkBone->SetSelectiveUpdate(true);
    }
    // Run in order: each step starts from the state the one before left.
    const SetLevelStep akSteps[] = {
        {-1, false, {-1, {true, true, true}, {true, true, true}, {-1, -1, -1}}},
        {1, true, {1, {false, true, true}, {false, true, false}, {-1, 1, -1}}},
        {1, false, {1, {false, true, true}, {false, true, false}, {-1, 1, -1}}},
        {3, false, {1, {false, true, true}, {false, true, false}, {-1, 1, -1}}},
        {-2, false, {1, {false, true, true}, {false, true, false}, {-1, 1, -1}}},
        {0, true, {0, {true, true, true}, {true, false, false}, {0, 1, -1}}},
        {2, true, {2, {false, false, true}, {false, true, true}, {0, 3, 2}}},
        {-1, true, {-1, {false, false, false}, {false, false, false}, {0, 3, 2}}},
        {1, true, {1, {false, true, true}, {false, true, false}, {0, 1, 2}}},
    };
    // Hiding a shape does not take its skin away. After level 2 the skins read {0, 3, 2}, with
    // Fine still holding F from level 0, and the step to -1 keeps them. Going back to level 1
    // replaces just Mid's skin, giving {0, 1, 2}.
    for (const SetLevelStep& kStep : akSteps) {
        SCOPED_TRACE(kStep.iLevel);
        EXPECT_EQ(kCharacter.pkController->SetBoneLOD(kStep.iLevel), kStep.bAccepted);
        ExpectState(kCharacter, kStep.kState);
    }
}

TEST_F(BoneLODTest, AControllerWithoutLevelsRefusesEveryLevel) {
    Character kCharacter;
    // With a count of 0 there is no valid level: -1 is refused because it is the current one, and
    // 0 and 1 because they lie past the end.
    kCharacter.pkController->SetNumberOfBoneLODs(0);
    kCharacter.apkBones[0]->SetSelectiveUpdate(true);
    for (std::int32_t iLevel : {-1, 0, 1}) {
        EXPECT_FALSE(kCharacter.pkController->SetBoneLOD(iLevel)) << iLevel;
    }
    ExpectState(kCharacter, {-1, {true, false, false}, {true, true, true}, {-1, -1, -1}});
    // Clamping to the last level has no last level to use here, so the update must leave the
    // controller at -1.
    LOD::SetRequestedBoneLOD(2);
    kCharacter.pkController->Update(0.0f);
    EXPECT_EQ(kCharacter.pkController->GetBoneLOD(), -1);
}

struct RequestStep {
    std::int32_t iRequest;
    std::int32_t iLOD;
};

// A request is cut to the last level, so 7 and 3 both give 2. A negative request means no request
// and leaves the level where it is: -1 after 2 stays 2, and -5 after 0 stays 0. That differs from
// SetBoneLOD(-1), which hides the shapes and turns the bones off.
TEST_F(BoneLODTest, SceneUpdatesApplyTheProcessWideRequestClampedToTheLastLevel) {
    Character kCharacter;
    EXPECT_EQ(LOD::GetRequestedBoneLOD(), -1) << "no request at start";
    const RequestStep akSteps[] = {{-1, -1}, {1, 1}, {7, 2}, {3, 2}, {-1, 2}, {0, 0}, {-5, 0}};
    float fTime = 0.0f;
    for (const RequestStep& kStep : akSteps) {
        SCOPED_TRACE(kStep.iRequest);
        LOD::SetRequestedBoneLOD(kStep.iRequest);
        kCharacter.spRoot->Update(fTime);
        EXPECT_EQ(kCharacter.pkController->GetBoneLOD(), kStep.iLOD);
        fTime += 0.5f;
    }
    ExpectState(kCharacter, {0, {true, true, true}, {true, false, false}, {0, 3, 2}});

    // The request is read at every update; the time is not used.
    kCharacter.pkController->SetActive(false);
    // The last scene update ran at time 3.0, so the next one, at 0.0, goes back in time on an
    // inactive controller. The request of 9 is still taken and cut to 2.
    LOD::SetRequestedBoneLOD(9);
    kCharacter.pkController->Update(0.0f);
    EXPECT_EQ(kCharacter.pkController->GetBoneLOD(), 2);
}

TEST_F(BoneLODTest, ALevelWhoseSetIsMissingCountsAsEmpty) {
    // Three levels, bones listed for level 2 only (sets 0 and 1 absent), skins for level 0
    // only.
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkArm = new NiNode;
    NiTriShape* pkShape = new NiTriShape;
    spRoot->AttachChild(pkArm);
    spRoot->AttachChild(pkShape);
    NiSkinInstancePtr spSkin = new NiSkinInstance;
    LOD* pkController = new LOD;
    pkController->SetTarget(spRoot);
    pkController->SetNumberOfBoneLODs(3);
    // Adding at level 2 first makes three bone sets, of which 0 and 1 stay null. The skin sets
    // grow separately: a skin at level 0 gives an array of one, so levels 1 and 2 lie past its end
    // instead of being null entries.
    pkController->AddBone(2, pkArm);
    pkController->AddSkin(0, pkShape, spSkin);
    pkController->AddShape(pkShape);
    // No 32-bit set count can cover the largest index, because index plus one wraps to 0. The call
    // must change nothing, and the count stays 3.
    pkController->AddBone(0xFFFFFFFF, pkArm);
    EXPECT_EQ(pkController->GetBoneSetCount(), 3u);
    EXPECT_EQ(pkController->GetBoneSet(0), nullptr);
    EXPECT_EQ(pkController->GetBoneSet(1), nullptr);
    EXPECT_EQ(pkController->GetSkinSetCount(), 1u);

    // Arm is listed at level 2 and so stays on at levels 1, 0 and 2, even though the lower sets
    // are null. The shape is shown at level 0, which has its record, and hidden at the others.
    // Each level is accepted, with or without a set.
    struct {
        std::int32_t iLevel;
        bool bArm;
        bool bShown;
    } akSteps[] = {{1, true, false}, {0, true, true}, {2, true, false}, {-1, false, false}};
    for (const auto& kStep : akSteps) {
        SCOPED_TRACE(kStep.iLevel);
        EXPECT_TRUE(pkController->SetBoneLOD(kStep.iLevel));
        EXPECT_EQ(pkArm->GetSelectiveUpdate(), kStep.bArm);
        EXPECT_EQ(pkShape->GetAppCulled(), !kStep.bShown);
    }

    // Absent sets stay absent through a clone, and are written as empty ones.
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    LOD* pkClone = NiDynamicCast<LOD>(spClone->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetBoneSetCount(), 3u);
    EXPECT_EQ(pkClone->GetBoneSet(1), nullptr);
    ASSERT_NE(pkClone->GetBoneSet(2), nullptr);
    // Arm is child 0 of the source, so its clone is child 0 of the cloned root. The cloned set
    // must point there and not at the source's bone.
    EXPECT_EQ(pkClone->GetBoneSet(2)->GetAt(0), spClone->GetAt(0));

    NiRefPtr<NiObject> spLoaded = RoundTrip(spRoot);
    NiNode* pkLoadedRoot = NiDynamicCast<NiNode>(static_cast<NiObject*>(spLoaded));
    ASSERT_NE(pkLoadedRoot, nullptr);
    LOD* pkLoaded = NiDynamicCast<LOD>(pkLoadedRoot->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    // The source has null sets where the loaded controller has empty ones, so equality must treat
    // the two alike.
    EXPECT_TRUE(pkLoaded->IsEqual(pkController));
    ASSERT_NE(pkLoaded->GetBoneSet(1), nullptr);
    EXPECT_EQ(pkLoaded->GetBoneSet(1)->GetSize(), 0u);
}

// ---- files ----

// LodFile
//   Root (0, children 2 to 5) driven by the controller (1), whose fields after the time
//   controller's fnFields writes; Finger (2) and Hand (3) nodes, Fine (4) and Coarse (5) shapes
//   without data, skin instances 6 and 7 without data, and any extra loose nodes after them.
std::vector<std::uint8_t> LodFile(const std::function<void(ByteBuilder&)>& fnFields,
                                  std::size_t uiLoose = 0) {
    // The position in this list is the object's link number: 0 is Root, 1 the controller, 4 and 5
    // the shapes, 6 and 7 the skins. Loose shapes start at 8, and since Root's children are 2 to
    // 5, a loose shape has no parent.
    std::vector<std::string> kClasses = {"NiNode",         "NiBoneLODController", "NiNode",
                                         "NiNode",         "NiTriShape",          "NiTriShape",
                                         "NiSkinInstance", "NiSkinInstance"};
    for (std::size_t ui = 0; ui < uiLoose; ui++) {
        kClasses.push_back("NiTriShape");
    }
    SceneFile kFile(NiObjectStream::WRITE_VERSION, kClasses);
    kFile.BeginObjectNET(0, "Root", 1).AVObject({}).Node({2, 3, 4, 5});
    kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(0);
    kFile.Bytes().U32(0);
    // Everything around this call stays valid whatever the callback writes, so a load that fails
    // can be put down to the controller's own fields.
    fnFields(kFile.Bytes());
    kFile.BeginObjectNET(2, "Finger").AVObject({}).Node({});
    kFile.BeginObjectNET(3, "Hand").AVObject({}).Node({});
    const char* apcShapes[2] = {"Fine", "Coarse"};
    for (std::size_t ui = 4; ui < kClasses.size(); ui++) {
        if (ui == 6 || ui == 7) {
            kFile.BeginObject(ui).Bytes().U32(NULL_LINK).U32(NULL_LINK).U32(NULL_LINK).U32(0);
            continue;
        }
        kFile.BeginObjectNET(ui, ui < 6 ? apcShapes[ui - 4] : "Loose").AVObject({});
        // Both links are null, so Fine can get skin 6 just from the controller's record, when a
        // level is applied.
        kFile.Bytes().U32(NULL_LINK).U32(NULL_LINK).U8(0);
    }
    const ByteBuilder& kBuilt = kFile.Finish();
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// LodFields
//   The level and 3 levels; two bone sets (Finger, Hand); one skin set (Fine with skin 6);
//   the shapes Fine and Coarse. Levels 1 and 2 have no skin set, level 2 no bone set.
std::function<void(ByteBuilder&)> LodFields(std::int32_t iLevel) {
    return [iLevel](ByteBuilder& kBytes) {
        kBytes.I32(iLevel).U32(3);
        // Counts and links alternate: two sets; one bone, object 2 (Finger); one bone, object 3
        // (Hand). The next line has one skin set of one record, shape 4 with skin 6, and the last
        // one a list of two shapes, 4 and 5.
        kBytes.U32(2).U32(1).U32(2).U32(1).U32(3);
        kBytes.U32(1).U32(1).U32(4).U32(6);
        kBytes.U32(2).U32(4).U32(5);
    };
}

// iStored is the level in the file and iLOD the one after linking. They differ for a stored level
// past the end: 3 with three levels becomes -1.
struct StoredLevelCase {
    const char* pcLabel;
    std::int32_t iStored;
    std::int32_t iLOD;
    bool bFinger;
    bool bHand;
    bool bFineShown;
    bool bCoarseShown;
    bool bFineSkin;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StoredLevelCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class StoredLevelTest : public BoneLODTest,
                        public ::testing::WithParamInterface<StoredLevelCase> {};

// The file's nodes and shapes carry flags 0x0010: shown, no selective update.
TEST_P(StoredLevelTest, LinkingAppliesTheStoredLevel) {
    // Stored level 1 turns on Hand and, having no skin set, hides both shapes; level 2 has neither
    // kind of set, so the bones stay off and both shapes are hidden too. A stored -1 applies
    // nothing: the shapes stay shown as the file has them, whereas SetBoneLOD(-1) from a real
    // level hides them.
    const StoredLevelCase& kCase = GetParam();
    const std::vector<std::uint8_t> kBytes = LodFile(LodFields(kCase.iStored));
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    LOD* pkController = NiDynamicCast<LOD>(pkRoot->GetControllers());
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetTarget(), pkRoot);
    EXPECT_EQ(pkController->GetBoneLOD(), kCase.iLOD);
    EXPECT_EQ(pkController->GetNumberOfBoneLODs(), 3u);
    EXPECT_EQ(pkController->GetBoneSetCount(), 2u);
    EXPECT_EQ(pkController->GetSkinSetCount(), 1u);
    EXPECT_EQ(pkController->GetShapes().GetSize(), 2u);

    auto* pkFinger = NiDynamicCast<NiNode>(pkRoot->FindObjectByName("Finger"));
    auto* pkHand = NiDynamicCast<NiNode>(pkRoot->FindObjectByName("Hand"));
    auto* pkFine = NiDynamicCast<NiGeometry>(pkRoot->FindObjectByName("Fine"));
    auto* pkCoarse = NiDynamicCast<NiGeometry>(pkRoot->FindObjectByName("Coarse"));
    ASSERT_TRUE(pkFinger && pkHand && pkFine && pkCoarse);
    ASSERT_NE(pkController->GetBoneSet(1), nullptr);
    EXPECT_EQ(pkController->GetBoneSet(1)->GetAt(0), pkHand);
    const LOD::SkinRecord kRecord = pkController->GetSkinSet(0)->GetAt(0);
    EXPECT_EQ(kRecord.m_pkShape, pkFine);
    ASSERT_NE(kRecord.m_spSkinInstance, nullptr);
    EXPECT_EQ(pkFinger->GetSelectiveUpdate(), kCase.bFinger);
    EXPECT_EQ(pkHand->GetSelectiveUpdate(), kCase.bHand);
    EXPECT_EQ(pkFine->GetAppCulled(), !kCase.bFineShown);
    EXPECT_EQ(pkCoarse->GetAppCulled(), !kCase.bCoarseShown);
    EXPECT_EQ(pkFine->GetSkinInstance(), kCase.bFineSkin ? kRecord.m_spSkinInstance : nullptr);

    // Saved again, the shape now holds the record's skin instance itself.
    NiRefPtr<NiObject> spAgain = RoundTrip(pkRoot);
    ASSERT_NE(spAgain, nullptr);
    EXPECT_TRUE(spAgain->IsEqual(pkRoot));
}

// GoogleTest builds the test names from the labels, so each must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelTest,
    ::testing::Values(StoredLevelCase{"None", -1, -1, false, false, true, true, false},
                      StoredLevelCase{"Finest", 0, 0, true, true, true, false, true},
                      StoredLevelCase{"Middle", 1, 1, false, true, false, false, false},
                      StoredLevelCase{"CoarsestWithoutSets", 2, 2, false, false, false, false,
                                      false},
                      StoredLevelCase{"TooHighLeavesNone", 3, -1, false, false, true, true, false}),
    [](const ::testing::TestParamInfo<StoredLevelCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(BoneLODTest, EveryCutOfAFileFails) {
    ExpectEveryCutFails(LodFile(LodFields(1)));
}

struct BadLodCase {
    const char* pcLabel;
    std::function<void(ByteBuilder&)> fnFields;
    std::size_t uiLoose;
};

void PrintTo(const BadLodCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class BadLodFileTest : public BoneLODTest, public ::testing::WithParamInterface<BadLodCase> {};

TEST_P(BadLodFileTest, FailsCleanlyWithoutAHugeArray) {
    const BadLodCase& kCase = GetParam();
    const std::vector<std::uint8_t> kBytes = LodFile(kCase.fnFields, kCase.uiLoose);
    // The count is taken after the bytes are built and compared after the inner block ends,
    // because the stream may hold loaded objects until its destructor runs. Equal counts mean that
    // the broken load left no object behind.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        EXPECT_FALSE(LoadFromBytes(kStream, kBytes));
        EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_DAMAGED);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

// Each count below asks for far more than the bytes left can hold; a sanitised build would
// also stop at an allocation that large.
INSTANTIATE_TEST_SUITE_P(
    Damage, BadLodFileTest,
    ::testing::Values(
        BadLodCase{"BoneSets",
                   [](ByteBuilder& kBytes) { kBytes.I32(0).U32(3).U32(0xFFFFFFFF).U32(0); }, 0},
        BadLodCase{"BonesOfASet",
                   [](ByteBuilder& kBytes) {
                       // One set of 0x40000000 bones. At four bytes a link this asks for
                       // 0x100000000 bytes, which is 0 in 32 bits, so the limit has to be worked
                       // out without that wrap.
                       kBytes.I32(0).U32(3).U32(1).U32(0x40000000).U32(2).U32(0).U32(0);
                   },
                   0},
        BadLodCase{
            "SkinSets",
            [](ByteBuilder& kBytes) { kBytes.I32(0).U32(3).U32(0).U32(0x7FFFFFFF).U32(0).U32(0); },
            0},
        BadLodCase{"RecordsOfASkinSet",
                   [](ByteBuilder& kBytes) {
                       // A record is two links, eight bytes, so 0x20000000 records reach the same
                       // 0x100000000 bytes as the bone case above.
                       kBytes.I32(0).U32(3).U32(0).U32(1).U32(0x20000000).U32(4).U32(6).U32(0);
                   },
                   0},
        BadLodCase{
            "Shapes",
            [](ByteBuilder& kBytes) { kBytes.I32(0).U32(3).U32(0).U32(0).U32(0x40000000).U32(4); },
            0},
        BadLodCase{
            "ABoneThatIsAShape",
            [](ByteBuilder& kBytes) { kBytes.I32(0).U32(3).U32(1).U32(1).U32(4).U32(0).U32(0); },
            0},
        BadLodCase{"ASkinThatIsANode",
                   [](ByteBuilder& kBytes) {
                       // The counts are right and object 4 is a shape, but the skin link names
                       // object 2, the node Finger. The load must fail on the class of the linked
                       // object.
                       kBytes.I32(0).U32(3).U32(0).U32(1).U32(1).U32(4).U32(2).U32(0);
                   },
                   0},
        BadLodCase{"AShapeThatIsANode",
                   [](ByteBuilder& kBytes) { kBytes.I32(0).U32(3).U32(0).U32(0).U32(1).U32(3); },
                   0},
        BadLodCase{"AShapeTheLoadDoesNotKeep",
                   [](ByteBuilder& kBytes) { kBytes.I32(0).U32(3).U32(0).U32(0).U32(1).U32(8); },
                   1},
        BadLodCase{"ARecordShapeTheLoadDoesNotKeep",
                   [](ByteBuilder& kBytes) {
                       // Object 8 is of the right class, but it is a loose shape that no node has
                       // as a child. Nothing in the tree would keep it alive once the load is
                       // over, so a record that names it makes the load fail.
                       kBytes.I32(0).U32(3).U32(0).U32(1).U32(1).U32(8).U32(6).U32(0);
                   },
                   1}),
    [](const ::testing::TestParamInfo<BadLodCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(BoneLODTest, ACharacterRoundTripsAtTheWriteVersion) {
    Character kCharacter;
    // At level 1 Mid holds skin M, while F, C and M2 have not been given to a shape yet. They can
    // reach the file through the controller's records alone.
    ASSERT_TRUE(kCharacter.pkController->SetBoneLOD(1));
    kCharacter.pkController->SetCycleType(NiTimeController::LOOP);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(kCharacter.spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->IsEqual(kCharacter.spRoot));
    LOD* pkLoaded = NiDynamicCast<LOD>(pkRoot->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(kCharacter.pkController));
    EXPECT_EQ(pkLoaded->GetBoneLOD(), 1);
    EXPECT_EQ(pkLoaded->GetSkinSetCount(), 3u);
    // The skins of other levels than the shown one come with the controller.
    const LOD::SkinSet* pkCoarsest = pkLoaded->GetSkinSet(2);
    ASSERT_NE(pkCoarsest, nullptr);
    ASSERT_EQ(pkCoarsest->GetSize(), 2u);
    EXPECT_EQ(pkCoarsest->GetAt(1).m_pkShape, pkRoot->FindObjectByName("Mid"));
    ASSERT_NE(pkCoarsest->GetAt(1).m_spSkinInstance, nullptr);
    EXPECT_NE(pkCoarsest->GetAt(1).m_spSkinInstance,
              pkLoaded->GetSkinSet(1)->GetAt(0).m_spSkinInstance);
    EXPECT_EQ(SaveToBytes(pkRoot), kBytes);

    // The loaded controller must still work, not just compare equal: the request of 2 moves Mid
    // from M to M2 at the next update.
    LOD::SetRequestedBoneLOD(2);
    pkRoot->Update(0.0f);
    auto* pkMid = NiDynamicCast<NiGeometry>(pkRoot->FindObjectByName("Mid"));
    ASSERT_NE(pkMid, nullptr);
    EXPECT_EQ(pkMid->GetSkinInstance(), pkCoarsest->GetAt(1).m_spSkinInstance);
    LOD::SetRequestedBoneLOD(-1);
    ExpectEveryCutFails(kBytes);
}

TEST_F(BoneLODTest, ASkinThatNamesVerticesItsShapeLacksFailsTheLoad) {
    // The square has four vertices, 0 to 3, so a weight on vertex 3 is the last that fits and one
    // on 7 lies outside.
    for (std::uint16_t usVertex : {std::uint16_t{3}, std::uint16_t{7}}) {
        SCOPED_TRACE(usVertex);
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiNode* pkBone = new NiNode;
        spRoot->AttachChild(pkBone);
        NiTriShape* pkShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3}));
        spRoot->AttachChild(pkShape);
        NiRefPtr<NiSkinInstance> spSkin =
            MakeSkinInstance(MakeSkinData(1, {{0, usVertex, 1.0f}}), spRoot, {pkBone});
        LOD* pkController = new LOD;
        pkController->SetNumberOfBoneLODs(2);
        // The shape is not given the skin itself; this record of level 1 is the link between them.
        // The vertex check therefore has to cover the controller's records as well as the skin a
        // shape holds.
        pkController->AddSkin(1, pkShape, spSkin);
        pkController->AddShape(pkShape);
        pkController->SetTarget(spRoot);

        NiObjectStream kStream;
        EXPECT_EQ(LoadFromBytes(kStream, SaveToBytes(spRoot)), usVertex < 4);
    }
}

// ---- clones ----

struct CloneCase {
    const char* pcLabel;
    bool bOnHolder;
    bool bRootCloned;
    bool bShownSkinCloned;
};

void PrintTo(const CloneCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class BoneLODCloneTest : public BoneLODTest, public ::testing::WithParamInterface<CloneCase> {};

TEST_P(BoneLODCloneTest, TheCloneTakesTheClonesMadeInTheSameRun) {
    const CloneCase& kCase = GetParam();
    Character kCharacter(kCase.bOnHolder);
    ASSERT_TRUE(kCharacter.pkController->SetBoneLOD(1));
    // Not a child of Root, so a clone of the tree does not reach it. Its entry in the cloned set
    // must still point to this very node, which the smart pointer keeps alive through the test.
    NiRefPtr<NiNode> spOutside = new NiNode;
    kCharacter.pkController->AddBone(1, spOutside);

    NiRefPtr<NiObject> spCloned;
    LOD* pkClone = nullptr;
    NiNode* pkCloneRoot = nullptr;
    if (kCase.bRootCloned) {
        spCloned = kCharacter.spRoot->Clone();
        pkCloneRoot = NiDynamicCast<NiNode>(static_cast<NiObject*>(spCloned));
        ASSERT_NE(pkCloneRoot, nullptr);
        NiAVObject* pkHost = kCase.bOnHolder ? pkCloneRoot->GetAt(6) : pkCloneRoot;
        ASSERT_NE(pkHost, nullptr);
        pkClone = NiDynamicCast<LOD>(pkHost->GetControllers());
    } else {
        spCloned = kCharacter.pkController->Clone();
        pkClone = NiDynamicCast<LOD>(static_cast<NiObject*>(spCloned));
    }
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetBoneLOD(), 1);
    EXPECT_EQ(pkClone->GetNumberOfBoneLODs(), 3u);
    ASSERT_EQ(pkClone->GetBoneSetCount(), 3u);
    ASSERT_EQ(pkClone->GetSkinSetCount(), 3u);
    ASSERT_EQ(pkClone->GetShapes().GetSize(), 3u);

    // Bones and shapes become their clones when the run made them, else stay the same.
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        SCOPED_TRACE(ui);
        // Child positions match in source and clone, so bone ui is child ui and shape ui is child
        // ui + 3. Record 0 of level ui belongs to shape ui.
        NiAVObject* pkBone = kCase.bRootCloned ? pkCloneRoot->GetAt(ui) : kCharacter.apkBones[ui];
        NiAVObject* pkShape =
            kCase.bRootCloned ? pkCloneRoot->GetAt(ui + 3) : kCharacter.apkShapes[ui];
        EXPECT_EQ(pkClone->GetBoneSet(ui)->GetAt(0), pkBone);
        EXPECT_EQ(pkClone->GetShapes().GetAt(ui), pkShape);
        EXPECT_EQ(pkClone->GetSkinSet(ui)->GetAt(0).m_pkShape, pkShape);
    }
    EXPECT_EQ(pkClone->GetBoneSet(1)->GetAt(1), spOutside) << "a bone outside the clone";

    // The skins: only the one the shown shape holds can have been cloned, and only when the
    // shape finished its clone before the controller did.
    const LOD::SkinRecord kShown = pkClone->GetSkinSet(1)->GetAt(0);
    if (kCase.bShownSkinCloned) {
        EXPECT_NE(kShown.m_spSkinInstance, kCharacter.aspSkins[1]);
        EXPECT_EQ(kShown.m_spSkinInstance,
                  NiDynamicCast<NiGeometry>(pkCloneRoot->GetAt(4))->GetSkinInstance());
    } else {
        EXPECT_EQ(kShown.m_spSkinInstance, kCharacter.aspSkins[1]);
    }
    // Fine and Coarse have not held a skin yet, so cloning them did not reach F or M2. Both
    // controllers share these skins.
    EXPECT_EQ(pkClone->GetSkinSet(0)->GetAt(0).m_spSkinInstance, kCharacter.aspSkins[0]);
    EXPECT_EQ(pkClone->GetSkinSet(2)->GetAt(1).m_spSkinInstance, kCharacter.aspSkins[3]);

    // The source's sets are untouched.
    EXPECT_EQ(kCharacter.pkController->GetBoneSet(0)->GetAt(0), kCharacter.apkBones[0]);
    if (!kCase.bRootCloned) {
        // A clone of the controller alone drives the source's own bones.
        EXPECT_TRUE(pkClone->SetBoneLOD(2));
        // The clone went from level 1 to 2, which drops Hand. Both controllers work on the same
        // bones, so the flag falls although the source itself is still at level 1.
        EXPECT_FALSE(kCharacter.apkBones[1]->GetSelectiveUpdate());
    }
}

// On Root the controller finishes its clone before the shapes do, so its record keeps the source's
// skin. On Holder, child 6, it comes after Mid, child 4, and picks up the cloned skin.
INSTANTIATE_TEST_SUITE_P(Runs, BoneLODCloneTest,
                         ::testing::Values(CloneCase{"OnTheClonedRoot", false, true, false},
                                           CloneCase{"OnANodeAfterTheShapes", true, true, true},
                                           CloneCase{"TheControllerAlone", false, false, false}),
                         [](const ::testing::TestParamInfo<CloneCase>& kInfo) {
                             return kInfo.param.pcLabel;
                         });

// ---- the rest ----

TEST_F(BoneLODTest, DebugStringsAreTheHeaderTheLevelAndTheLevelCountOnly) {
    Character kCharacter;
    ASSERT_TRUE(kCharacter.pkController->SetBoneLOD(1));
    NiDebugStringArray kStrings;
    kCharacter.pkController->GetDebugStrings(kStrings);
    ASSERT_EQ(kStrings.GetSize(), 3u);
    EXPECT_STREQ(kStrings.GetAt(0), "--- NiBoneLODController ---");
    EXPECT_STREQ(kStrings.GetAt(1), "m_iLOD = 1");
    EXPECT_STREQ(kStrings.GetAt(2), "m_uiNumLODs = 3");
}

TEST_F(BoneLODTest, ItDrivesNodesOnlyAndReleasesItsSkinsWhenItGoes) {
    NiRefPtr<LOD> spController = new LOD;
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    EXPECT_TRUE(spController->TargetIsRequiredType(spNode));
    EXPECT_FALSE(spController->TargetIsRequiredType(spShape));
    EXPECT_FALSE(spController->TargetIsRequiredType(nullptr));
    EXPECT_EQ(spController->GetBoneLOD(), -1);
    EXPECT_EQ(spController->GetNumberOfBoneLODs(), 0u);

    // No smart pointer here holds this skin, so the two records added below are its owners and
    // make up the reference count of 2.
    NiSkinInstance* pkSkin = new NiSkinInstance;
    // Controller, node, shape and skin are alive at this point. The controller takes the skin with
    // it when it goes, which gives uiLive - 2 at the end; spUnused is created and dropped in
    // between and does not count.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    spController->AddSkin(0, spShape, pkSkin);
    spController->AddSkin(4, spShape, pkSkin);
    NiRefPtr<NiSkinInstance> spUnused = new NiSkinInstance;
    spController->AddSkin(1, nullptr, spUnused);
    EXPECT_EQ(spUnused->GetRefCount(), 1u) << "a record without shape is dropped";
    spUnused = nullptr;
    EXPECT_EQ(pkSkin->GetRefCount(), 2u);
    EXPECT_EQ(spController->GetSkinSetCount(), 5u);
    spController = nullptr;
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive - 2);
}

TEST_F(BoneLODTest, ReplacingAShapeRetargetsItsRecordOfOneLevelAndTheShapeList) {
    Character kCharacter;
    LOD* pkLod = kCharacter.pkController;
    NiRefPtr<NiTriShape> spNew = new NiTriShape;
    NiSkinInstancePtr spSkin = new NiSkinInstance(nullptr, kCharacter.spRoot, nullptr);
    NiTriShape* pkMid = kCharacter.apkShapes[1];
    struct Case {
        const char* pcWhat;
        std::uint32_t uiLevel;
        NiGeometry* pkOld;
        NiGeometry* pkNew;
        bool bReplaced;
    };
    // ReplaceSkin looks for the old shape within the one level given. Level 0 lists Fine alone and
    // level 5 is past the last set, so both find nothing; a null new shape is refused although the
    // record exists.
    const Case akCases[] = {
        {"level 0 has no Mid", 0, pkMid, spNew, false},
        {"no level 5", 5, pkMid, spNew, false},
        {"null new", 2, pkMid, nullptr, false},
        {"level 2's Mid", 2, pkMid, spNew, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        EXPECT_EQ(pkLod->ReplaceSkin(kCase.uiLevel, kCase.pkOld, kCase.pkNew, spSkin),
                  kCase.bReplaced);
    }
    // Level 1 keeps Mid with skin M; level 2's second record is the new shape with the skin.
    EXPECT_EQ(pkLod->GetSkinSet(1)->GetAt(0).m_pkShape, pkMid);
    EXPECT_EQ(pkLod->GetSkinSet(2)->GetAt(1).m_pkShape, spNew);
    EXPECT_EQ(pkLod->GetSkinSet(2)->GetAt(1).m_spSkinInstance, spSkin);
    EXPECT_EQ(pkLod->GetSkinSet(2)->GetAt(0).m_pkShape, kCharacter.apkShapes[2]);

    // ReplaceSkin changed a record but not the shape list, so spNew cannot be found there yet. A
    // full swap takes both calls.
    EXPECT_FALSE(pkLod->ReplaceShape(spNew, pkMid));
    EXPECT_FALSE(pkLod->ReplaceShape(pkMid, nullptr));
    EXPECT_TRUE(pkLod->ReplaceShape(pkMid, spNew));
    EXPECT_EQ(pkLod->GetShapes().GetAt(1), spNew);
    EXPECT_EQ(pkLod->GetShapes().GetSize(), 3u);
    // Level 2 now shows the new shape with its skin.
    EXPECT_TRUE(pkLod->SetBoneLOD(2));
    EXPECT_FALSE(spNew->GetAppCulled());
    EXPECT_EQ(spNew->GetSkinInstance(), spSkin);
}

} // namespace
