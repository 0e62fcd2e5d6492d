/*
 * Checks how a NiControllerManager keeps sequences in numbered slots, maps their names to those
 * slots and drives them from one update. ThreeBoneModel supplies a root, bones with blend
 * interpolators and test sequences; the tests add sequences to a manager, activate them and update
 * it by hand with chosen times. A sequence's clock starts at the first update of an active manager
 * after its activation, so expected times are differences from that update. SavedSequence gives
 * the save and load tests a sequence with little data, and the fixture registers its loader.
 * Further tests load raw files of several versions and clone a whole tree.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiDefaultAVObjectPalette.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/SequenceTestSupport.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

// A sequence that streams its name alone, so that managers holding sequences round-trip.
class SavedSequence : public NiControllerSequence {
    NiDeclareTypeRecord(SavedSequence, NiControllerSequence);

public:
    static NiObject* CreateObject() { return new SavedSequence; }

    SavedSequence() = default;
    explicit SavedSequence(const char* pcName) { SetName(pcName); }

    // Reads in the order SaveBinary writes: the base class first, then the name. The two must
    // change together, or whatever follows in the stream is read from the wrong place.
    void LoadBinary(NiObjectStream& kStream) override {
        NiControllerSequence::LoadBinary(kStream);
        // LoadCString hands over an array that the caller has to free, which the unique_ptr does
        // with delete[] on leaving. Starting from null leaves nothing to free if no string is
        // delivered.
        char* pcName = nullptr;
        kStream.LoadCString(pcName);
        const std::unique_ptr<char[]> spName(pcName);
        SetName(pcName);
    }
    void SaveBinary(NiObjectStream& kStream) override {
        NiControllerSequence::SaveBinary(kStream);
        kStream.SaveCString(GetName());
    }
};

class ManagerTest : public AnimationTest {
protected:
    // The base libraries start first and stop last, so the loader is registered while they run and
    // gone before they stop. A stream looks the class up by this name when it meets a
    // SavedSequence.
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader("SavedSequence", SavedSequence::CreateObject);
    }
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader("SavedSequence");
        AnimationTest::StopTestLibraries();
    }
};

// SlotOf
//   The slot the manager's name map gives pcName; -1 when it has none.
std::int64_t SlotOf(const NiControllerManager& kManager, const char* pcName) {
    // Slots are unsigned 32-bit numbers; widening to 64 bits keeps -1 apart from every possible
    // slot.
    std::uint32_t uiSlot = 0;
    return kManager.GetSequenceSlot(pcName, uiSlot) ? static_cast<std::int64_t>(uiSlot) : -1;
}

TEST_F(ManagerTest, AManagerSitsOnItsRootWithAPaletteOverTheSameTree) {
    ThreeBoneModel kModel;
    // The constructor attaches the manager to the root, which owns it from then on, so the test
    // does not delete it. The palette made alongside finds scene objects by name in the same tree.
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, true);
    EXPECT_EQ(kModel.spRoot->GetControllers(), pkManager);
    EXPECT_EQ(pkManager->GetTarget(), kModel.spRoot);
    EXPECT_TRUE(pkManager->GetCumulative());
    NiDefaultAVObjectPalette* pkPalette =
        NiDynamicCast<NiDefaultAVObjectPalette>(pkManager->GetObjectPalette());
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetScene(), kModel.spRoot);
    EXPECT_EQ(pkPalette->GetAVObject("Bone2"), kModel.apkBones[2]);

    // The target is fixed; only scene objects are targets it accepts.
    pkManager->SetTarget(kModel.apkBones[0]);
    EXPECT_EQ(pkManager->GetTarget(), kModel.spRoot);
    EXPECT_TRUE(pkManager->TargetIsRequiredType(kModel.apkBones[0]));
    EXPECT_FALSE(pkManager->TargetIsRequiredType(nullptr));
    // Start and Stop leave the active flag alone.
    pkManager->Stop();
    EXPECT_TRUE(pkManager->GetActive());
    pkManager->SetActive(false);
    pkManager->Start(0.0f);
    EXPECT_FALSE(pkManager->GetActive());

    NiRefPtr<NiControllerManager> spEmpty = new NiControllerManager;
    EXPECT_EQ(spEmpty->GetTarget(), nullptr);
    EXPECT_EQ(spEmpty->GetObjectPalette(), nullptr);
    EXPECT_FALSE(spEmpty->GetCumulative());
    EXPECT_EQ(spEmpty->GetSequenceCount(), 0u);
}

TEST_F(ManagerTest, ARemovedSequenceLeavesItsSlotEmptyForTheNextOne) {
    ThreeBoneModel kModel;
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, false);
    TestSequencePtr aspSequences[3] = {kModel.MakeSequence("Idle", 0.0f, 1.0f),
                                       kModel.MakeSequence("Walk", 0.0f, 1.0f),
                                       kModel.MakeSequence("Run", 0.0f, 1.0f)};
    for (const TestSequencePtr& spSequence : aspSequences) {
        ASSERT_TRUE(pkManager->AddSequence(spSequence, nullptr, false));
        EXPECT_EQ(spSequence->GetOwner(), pkManager);
    }

    TestSequence* pkWalk = aspSequences[1];
    // Activated before the removal to show what the removal resets: the owner and the controller
    // and blend pointers go, while the state stays ANIMATING.
    ASSERT_TRUE(pkWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    NiControllerSequencePtr spRemoved = pkManager->RemoveSequence(pkWalk);
    EXPECT_EQ(spRemoved, pkWalk);
    EXPECT_EQ(pkWalk->GetOwner(), nullptr);
    // The controllers are dropped; the play state is the sequence's own.
    EXPECT_EQ(pkWalk->GetItem(0)->m_spController, nullptr);
    EXPECT_EQ(pkWalk->GetItem(0)->m_pkBlend, nullptr);
    EXPECT_EQ(pkWalk->GetState(), NiControllerSequence::ANIMATING);
    // GetSequenceCount counts slots, empty ones included, so a loop over it has to expect null.
    // Run keeps slot 2 because a removal does not move later entries.
    EXPECT_EQ(pkManager->GetSequenceCount(), 3u);
    EXPECT_EQ(pkManager->GetSequenceAt(1), nullptr);
    EXPECT_EQ(SlotOf(*pkManager, "Walk"), -1);
    EXPECT_EQ(SlotOf(*pkManager, "Run"), 2);
    EXPECT_EQ(pkManager->RemoveSequence(pkWalk), nullptr);
    EXPECT_EQ(pkManager->RemoveSequence(nullptr), nullptr);

    TestSequencePtr spJump = kModel.MakeSequence("Jump", 0.0f, 1.0f);
    ASSERT_TRUE(pkManager->AddSequence(spJump, nullptr, false));
    // The free slot is used before the array grows: Jump goes to slot 1, and the count stays 3
    // instead of becoming 4.
    EXPECT_EQ(pkManager->GetSequenceAt(1), spJump);
    EXPECT_EQ(SlotOf(*pkManager, "Jump"), 1);
    EXPECT_EQ(pkManager->GetSequenceByName("Jump"), spJump);
    EXPECT_EQ(pkManager->GetSequenceCount(), 3u);
}

TEST_F(ManagerTest, TwoSequencesOfOneNameLeaveTheNameWithTheLaterOne) {
    ThreeBoneModel kModel;
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, false);
    TestSequencePtr spFirst = kModel.MakeSequence("Walk", 0.0f, 1.0f);
    TestSequencePtr spSecond = kModel.MakeSequence("Stride", 0.0f, 1.0f);
    ASSERT_TRUE(pkManager->AddSequence(spFirst, nullptr, false));
    // The name passed here renames the sequence before it is entered, so the map has no Stride,
    // and Walk now points to slot 1 instead of 0.
    ASSERT_TRUE(pkManager->AddSequence(spSecond, "Walk", false));
    EXPECT_STREQ(spSecond->GetName(), "Walk");
    EXPECT_EQ(SlotOf(*pkManager, "Walk"), 1);
    EXPECT_EQ(SlotOf(*pkManager, "Stride"), -1);
    EXPECT_EQ(pkManager->GetSequenceByName("Walk"), spSecond);

    // Removing the first finds no name of its slot; the later one keeps the name.
    EXPECT_NE(pkManager->RemoveSequence(spFirst), nullptr);
    EXPECT_EQ(pkManager->GetSequenceByName("Walk"), spSecond);
    EXPECT_NE(pkManager->RemoveSequence(spSecond), nullptr);
    EXPECT_EQ(pkManager->GetSequenceByName("Walk"), nullptr);
}

TEST_F(ManagerTest, ASequenceWithAnOwnerIsRefusedAndTakesTheRootNameAsAccumulationRoot) {
    ThreeBoneModel kModel;
    NiControllerManager* pkFirst = new NiControllerManager(kModel.spRoot, false);
    NiControllerManager* pkSecond = new NiControllerManager(kModel.apkBones[0], false);
    TestSequencePtr spWalk = kModel.MakeSequence("Walk", 0.0f, 1.0f);
    TestSequencePtr spRun = kModel.MakeSequence("Run", 0.0f, 1.0f);
    // Set beforehand to show that an existing accumulation root name is kept. Walk comes without
    // one and receives the name of the manager's target, Root.
    spRun->SetAccumRootName("Bone1");

    EXPECT_FALSE(pkFirst->AddSequence(nullptr));
    ASSERT_TRUE(pkFirst->AddSequence(spWalk, nullptr, false));
    EXPECT_STREQ(spWalk->GetAccumRootName(), "Root");
    EXPECT_FALSE(pkSecond->AddSequence(spWalk, "Other", false));
    // Refused even by the manager that owns it, and before the new name is applied: the sequence
    // is still called Walk afterwards.
    EXPECT_FALSE(pkFirst->AddSequence(spWalk, "Other", false));
    EXPECT_STREQ(spWalk->GetName(), "Walk");
    EXPECT_EQ(spWalk->GetOwner(), pkFirst);
    EXPECT_EQ(pkSecond->GetSequenceCount(), 0u);
    EXPECT_EQ(pkFirst->GetSequenceCount(), 1u);

    ASSERT_TRUE(pkSecond->AddSequence(spRun, nullptr, false));
    EXPECT_STREQ(spRun->GetAccumRootName(), "Bone1");
}

TEST_F(ManagerTest, AnInactiveManagerAdvancesNoSequence) {
    ThreeBoneModel kModel;
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, false);
    TestSequencePtr spWalk = kModel.MakeSequence("Walk", 0.0f, 10.0f);
    TestSequencePtr spIdle = kModel.MakeSequence("Idle", 0.0f, 10.0f);
    ASSERT_TRUE(pkManager->AddSequence(spWalk, nullptr, false));
    ASSERT_TRUE(pkManager->AddSequence(spIdle, nullptr, false));
    ASSERT_TRUE(spWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // Walk starts at full weight, while Idle eases in over 2 seconds. Both wait for an update to
    // fix their start, and until then -FLT_MAX marks the times as unset.
    ASSERT_TRUE(spIdle->Activate(0, true, 1.0f, 2.0f, nullptr, false));

    pkManager->SetActive(false);
    pkManager->Update(1.0f);
    EXPECT_EQ(spWalk->GetLastTime(), -FLT_MAX);
    EXPECT_EQ(spIdle->GetEaseStart(), -FLT_MAX);
    EXPECT_EQ(spWalk->GetOffset(), -FLT_MAX);

    pkManager->SetActive(true);
    // The first active update, at 1.0, starts both clocks. At 3.0 Walk is at 3 - 1 = 2, and Idle's
    // ease of 2 seconds, begun at 1.0, has just reached a factor of 1.
    pkManager->Update(1.0f);
    pkManager->Update(3.0f);
    EXPECT_FLOAT_EQ(spWalk->GetLastScaledTime(), 2.0f);
    EXPECT_FLOAT_EQ(spIdle->GetEaseStart(), 1.0f);
    EXPECT_FLOAT_EQ(kModel.apkBlends[0]->GetEaseFactor(EntryOf(*spIdle, 0)), 1.0f);
}

TEST_F(ManagerTest, ACrossFadeNeedsAnActiveSourceAndAnInactiveDestination) {
    ThreeBoneModel kModel;
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, false);
    TestSequencePtr spIdle = kModel.MakeSequence("Idle", 0.0f, 10.0f);
    TestSequencePtr spWalk = kModel.MakeSequence("Walk", 0.0f, 10.0f);
    ASSERT_TRUE(pkManager->AddSequence(spIdle, nullptr, false));
    ASSERT_TRUE(pkManager->AddSequence(spWalk, nullptr, false));

    // Idle is inactive, so there is nothing to fade from, and the refusal leaves Walk inactive.
    EXPECT_FALSE(pkManager->CrossFade(spIdle, spWalk, 1.0f, 0, true, 1.0f, nullptr));
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::INACTIVE);
    ASSERT_TRUE(spIdle->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // Now the source is active but so is the destination, which is refused too. The source stays
    // ANIMATING and does not enter a transition.
    ASSERT_TRUE(spWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_FALSE(pkManager->CrossFade(spIdle, spWalk, 1.0f, 0, true, 1.0f, nullptr));
    EXPECT_EQ(spIdle->GetState(), NiControllerSequence::ANIMATING);
    EXPECT_FALSE(pkManager->CrossFade(nullptr, spWalk, 1.0f, 0, true, 1.0f, nullptr));
    EXPECT_FALSE(pkManager->CrossFade(spIdle, nullptr, 1.0f, 0, true, 1.0f, nullptr));
}

TEST_F(ManagerTest, ACrossFadeRunsBothClocksWhileTheWeightsCrossFrameByFrame) {
    ThreeBoneModel kModel(false);
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, false);
    TestSequencePtr spIdle = kModel.MakeSequence("Idle", 0.0f, 10.0f);
    TestSequencePtr spWalk = kModel.MakeSequence("Walk", 0.0f, 10.0f);
    ASSERT_TRUE(pkManager->AddSequence(spIdle, nullptr, false));
    ASSERT_TRUE(pkManager->AddSequence(spWalk, nullptr, false));
    ASSERT_TRUE(spIdle->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // The update at 20.0 is Idle's time zero, so Idle is 2 seconds in when the fade starts at
    // 22.0.
    pkManager->Update(20.0f);
    pkManager->Update(22.0f);

    // A fade of 2 seconds to a weight of 0.5. At 22.5 a quarter has passed: Idle weighs 1 - 0.25 =
    // 0.75 and Walk 0.25 * 0.5 = 0.125. Both clocks keep running, Idle at 2.5 and Walk, started at
    // 22.0, at 0.5.
    ASSERT_TRUE(pkManager->CrossFade(spIdle, spWalk, 2.0f, 1, true, 0.5f, nullptr));
    EXPECT_EQ(spIdle->GetState(), NiControllerSequence::TRANSSOURCE);
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::TRANSDEST);
    struct Frame {
        float fTime;
        float fIdleWeight;
        float fWalkWeight;
        float fIdleTime;
        float fWalkTime;
    };
    const std::uint8_t ucIdle = EntryOf(*spIdle, 1);
    const std::uint8_t ucWalk = EntryOf(*spWalk, 1);
    for (const Frame& kFrame :
         {Frame{22.0f, 1.0f, 0.0f, 2.0f, 0.0f}, Frame{22.5f, 0.75f, 0.125f, 2.5f, 0.5f},
          Frame{23.0f, 0.5f, 0.25f, 3.0f, 1.0f}, Frame{23.5f, 0.25f, 0.375f, 3.5f, 1.5f}}) {
        pkManager->Update(kFrame.fTime);
        NiBlendInterpolator* pkBlend = kModel.apkBlends[1];
        EXPECT_FLOAT_EQ(pkBlend->GetWeight(ucIdle), kFrame.fIdleWeight) << kFrame.fTime;
        EXPECT_FLOAT_EQ(pkBlend->GetWeight(ucWalk), kFrame.fWalkWeight) << kFrame.fTime;
        EXPECT_FLOAT_EQ(pkBlend->GetTime(ucIdle), kFrame.fIdleTime) << kFrame.fTime;
        EXPECT_FLOAT_EQ(pkBlend->GetTime(ucWalk), kFrame.fWalkTime) << kFrame.fTime;
        EXPECT_EQ(pkBlend->GetPriority(ucWalk), 1);
    }
    // The fade ends at 22 + 2 = 24. Idle has left the blend, and the one remaining entry is
    // Walk's, at 24 - 22 = 2 seconds.
    pkManager->Update(24.0f);
    EXPECT_EQ(spIdle->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::ANIMATING);
    EXPECT_EQ(kModel.apkBlends[1]->GetInterpCount(), 1u);
    EXPECT_FLOAT_EQ(kModel.apkBlends[1]->GetSingleTime(), 2.0f);
}

TEST_F(ManagerTest, BlendMorphAndDeactivateAllGoThroughTheSequences) {
    ThreeBoneModel kModel;
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, false);
    const std::initializer_list<TextKeySpec> kKeys = {{0.0f, "morph:l"}, {1.0f, "morph:r"}};
    TestSequencePtr spIdle = kModel.MakeSequence("Idle", 0.0f, 2.0f, kKeys);
    TestSequencePtr spWalk = kModel.MakeSequence("Walk", 0.0f, 4.0f, {{3.0f, "land"}});
    TestSequencePtr spRun = kModel.MakeSequence("Run", 0.0f, 2.0f, kKeys);
    for (TestSequence* pkSequence :
         {static_cast<TestSequence*>(spIdle), static_cast<TestSequence*>(spWalk),
          static_cast<TestSequence*>(spRun)}) {
        ASSERT_TRUE(pkManager->AddSequence(pkSequence, nullptr, false));
    }
    ASSERT_TRUE(spIdle->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    pkManager->Update(0.0f);

    EXPECT_FALSE(
        pkManager->BlendIntoSequence(nullptr, spWalk, 1.0f, "land", 0, 1.0f, 1.0f, nullptr));
    // Walk has its key "land" at 3.0, and that time becomes its hold time.
    ASSERT_TRUE(pkManager->BlendIntoSequence(spIdle, spWalk, 1.0f, "land", 0, 1.0f, 1.0f, nullptr));
    EXPECT_FLOAT_EQ(spWalk->GetHoldTime(), 3.0f);
    pkManager->DeactivateAll(0.0f);
    EXPECT_EQ(spIdle->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::INACTIVE);
    // One entry remains although both sequences are inactive, so it belongs to neither of them.
    EXPECT_EQ(kModel.apkBlends[2]->GetInterpCount(), 1u);

    // A missing destination key starts the destination at 0.
    ASSERT_TRUE(spIdle->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    ASSERT_TRUE(pkManager->BlendIntoSequence(spIdle, spWalk, 1.0f, "none", 0, 1.0f, 1.0f, nullptr));
    EXPECT_FLOAT_EQ(spWalk->GetHoldTime(), 0.0f);
    pkManager->DeactivateAll(0.0f);

    // DeactivateAll left Idle inactive, so it is activated again to give the next calls an active
    // source.
    ASSERT_TRUE(spIdle->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_FALSE(pkManager->Morph(nullptr, spRun, 1.0f, 0, 1.0f, 1.0f));
    // Walk has no morph keys to match Idle's, so the morph is refused. Idle stays as it was, and
    // the next call can use the same activation.
    EXPECT_FALSE(pkManager->Morph(spIdle, spWalk, 1.0f, 0, 1.0f, 1.0f));
    ASSERT_TRUE(pkManager->Morph(spIdle, spRun, 1.0f, 0, 1.0f, 1.0f));
    EXPECT_EQ(spIdle->GetState(), NiControllerSequence::MORPHSOURCE);
    EXPECT_EQ(spRun->GetState(), NiControllerSequence::TRANSDEST);

    // With an ease-out every active sequence fades out, then goes.
    pkManager->DeactivateAll(0.5f);
    EXPECT_EQ(spIdle->GetState(), NiControllerSequence::EASINGOUT);
    EXPECT_EQ(spRun->GetState(), NiControllerSequence::EASINGOUT);
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::INACTIVE);
    // The ease-out starts at the first update after the call, here 1.0, and its half second is
    // over at 1.5.
    pkManager->Update(1.0f);
    pkManager->Update(1.5f);
    EXPECT_EQ(spIdle->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spRun->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(kModel.apkBlends[0]->GetInterpCount(), 1u);
}

TEST_F(ManagerTest, SavingAfterARemovalWritesTheSequencesPresentAndLoadsThemBack) {
    ThreeBoneModel kModel;
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, true);
    NiRefPtr<SavedSequence> aspSequences[3] = {new SavedSequence("Idle"), new SavedSequence("Walk"),
                                               new SavedSequence("Run")};
    for (const NiRefPtr<SavedSequence>& spSequence : aspSequences) {
        ASSERT_TRUE(pkManager->AddSequence(spSequence, nullptr, false));
    }
    ASSERT_NE(pkManager->RemoveSequence(aspSequences[1]), nullptr);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(kModel.spRoot);
    ASSERT_FALSE(kBytes.empty());
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    NiControllerManager* pkLoaded = nullptr;
    // The root may carry other controllers besides the manager, so the list is walked; the cast
    // gives null for other classes and the loop stops at the first match.
    for (NiTimeController* pkWalk = pkRoot->GetControllers(); pkWalk && !pkLoaded;
         pkWalk = pkWalk->GetNext()) {
        pkLoaded = NiDynamicCast<NiControllerManager>(pkWalk);
    }
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->GetCumulative());
    EXPECT_EQ(pkLoaded->GetTarget(), pkRoot);
    // The empty slot is not written. Slots 0 and 2 of the source arrive as 0 and 1, so a slot
    // number does not hold across a save; the name does.
    ASSERT_EQ(pkLoaded->GetSequenceCount(), 2u);
    EXPECT_STREQ(pkLoaded->GetSequenceAt(0)->GetName(), "Idle");
    EXPECT_STREQ(pkLoaded->GetSequenceAt(1)->GetName(), "Run");
    EXPECT_EQ(SlotOf(*pkLoaded, "Run"), 1);
    EXPECT_EQ(pkLoaded->GetSequenceAt(1)->GetOwner(), pkLoaded);
    // SavedSequence streams its name alone, so this name must have been set again when the loaded
    // manager took the sequence in.
    EXPECT_STREQ(pkLoaded->GetSequenceAt(1)->GetAccumRootName(), "Root");
    ASSERT_NE(NiDynamicCast<NiDefaultAVObjectPalette>(pkLoaded->GetObjectPalette()), nullptr);

    // The slots differ (the source has an empty one), so the two are not equal.
    EXPECT_FALSE(pkManager->IsEqual(pkLoaded));
    EXPECT_TRUE(pkLoaded->IsEqual(pkLoaded));
    ExpectEveryCutFails(kBytes);
}

// A root carrying a manager in a file of the version given; from 10.1.0.104 the manager links
// the palette, object 2.
std::vector<std::uint8_t> ManagerFile(std::uint32_t uiVersion, std::uint32_t uiSequenceCount) {
    const bool bPalette = uiVersion >= NiControllerManager::PALETTE_LINK_VERSION;
    std::vector<std::string> kClasses = {"NiNode", "NiControllerManager"};
    if (bPalette) {
        kClasses.push_back("NiDefaultAVObjectPalette");
    }
    SceneFile kFile(uiVersion, kClasses);
    kFile.BeginObjectNET(0, "Bip01", 1).AVObject({}).Node({});
    ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
    // A null link, the flags, four floats and the target link 0 (the root) come first; the last
    // byte is the cumulative flag.
    kBytes.U32(NULL_LINK).U16(0x0008).Float(1).Float(0).Float(0).Float(1).U32(0).U8(1);
    kBytes.U32(uiSequenceCount);
    if (bPalette) {
        kBytes.U32(2);
        kFile.BeginObject(2).Bytes().U32(0).U32(0);
    }
    const ByteBuilder& kFinished = kFile.Finish();
    return std::vector<std::uint8_t>(kFinished.Data(), kFinished.Data() + kFinished.Size());
}

struct VersionCase {
    const char* pcName;
    std::uint32_t uiVersion;
    bool bPalette;
};

class ManagerVersionTest : public ManagerTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(ManagerVersionTest, ThePaletteLinkComesWith10_1_0_104) {
    const VersionCase& kCase = GetParam();
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, ManagerFile(kCase.uiVersion, 0))) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    NiControllerManager* pkManager = NiDynamicCast<NiControllerManager>(pkRoot->GetControllers());
    ASSERT_NE(pkManager, nullptr);
    EXPECT_TRUE(pkManager->GetCumulative());
    EXPECT_EQ(pkManager->GetTarget(), pkRoot);
    EXPECT_EQ(pkManager->GetObjectPalette() != nullptr, kCase.bPalette);
    EXPECT_EQ(pkManager->GetSequenceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ManagerVersionTest,
    testing::Values(VersionCase{"V10_1_0_103", NiStreamVersion(10, 1, 0, 103), false},
                    VersionCase{"V10_1_0_104", NiStreamVersion(10, 1, 0, 104), true},
                    VersionCase{"V20_0_0_4", NiStreamVersion(20, 0, 0, 4), true}),
    [](const testing::TestParamInfo<VersionCase>& kInfo) { return kInfo.param.pcName; });

TEST_F(ManagerTest, ASequenceCountPastTheFileFailsTheLoad) {
    NiObjectStream kStream;
    // 0x40000000 links of four bytes come to 0x100000000, which wraps to 0 in 32 bits. In this
    // older version the count is the manager's last field, with no palette link after it.
    EXPECT_FALSE(LoadFromBytes(kStream, ManagerFile(NiStreamVersion(10, 1, 0, 103), 0x40000000)));
}

TEST_F(ManagerTest, EqualManagersHaveTheSameNamesAndEqualSequencesSlotBySlot) {
    NiRefPtr<NiControllerManager> spA = new NiControllerManager;
    NiRefPtr<NiControllerManager> spB = new NiControllerManager;
    ASSERT_TRUE(spA->AddSequence(new SavedSequence("Idle"), nullptr, false));
    ASSERT_TRUE(spB->AddSequence(new SavedSequence("Idle"), nullptr, false));
    EXPECT_TRUE(spA->IsEqual(spB));
    ASSERT_TRUE(spA->AddSequence(new SavedSequence("Walk"), nullptr, false));
    ASSERT_TRUE(spB->AddSequence(new SavedSequence("Stride"), nullptr, false));
    // Slot 0 has an equal Idle on both sides; slot 1 has Walk against Stride and decides the
    // result. Two slots against none is unequal as well.
    EXPECT_FALSE(spA->IsEqual(spB));
    NiRefPtr<NiControllerManager> spEmpty = new NiControllerManager;
    EXPECT_FALSE(spA->IsEqual(spEmpty));
}

TEST_F(ManagerTest, AClonedTreeGetsItsOwnManagerAndPaletteAndKeepsTheExtraSequences) {
    ThreeBoneModel kModel;
    NiControllerManager* pkManager = new NiControllerManager(kModel.spRoot, true);
    NiControllerSequencePtr spExtra = new NiControllerSequence("Extra", 0, 0);
    pkManager->AddExtraSequence(spExtra);

    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kModel.spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    NiControllerManager* pkCloneManager = nullptr;
    for (NiTimeController* pkWalk = spClone->GetControllers(); pkWalk && !pkCloneManager;
         pkWalk = pkWalk->GetNext()) {
        pkCloneManager = NiDynamicCast<NiControllerManager>(pkWalk);
    }
    ASSERT_NE(pkCloneManager, nullptr);
    EXPECT_NE(pkCloneManager, pkManager);
    EXPECT_EQ(pkCloneManager->GetTarget(), spClone);
    EXPECT_TRUE(pkCloneManager->GetCumulative());
    NiDefaultAVObjectPalette* pkPalette =
        NiDynamicCast<NiDefaultAVObjectPalette>(pkCloneManager->GetObjectPalette());
    ASSERT_NE(pkPalette, nullptr);
    // The clone needs a palette of its own, since the source's would look names up in the source
    // tree.
    EXPECT_NE(pkPalette, pkManager->GetObjectPalette());
    EXPECT_EQ(pkPalette->GetScene(), spClone);
    ASSERT_EQ(pkCloneManager->GetExtraSequenceCount(), 1u);
    // Extra sequences are shared, not cloned: source and clone hold the very same object.
    EXPECT_EQ(pkCloneManager->GetExtraSequenceAt(0), spExtra);
}

TEST_F(ManagerTest, ExtraSequencesStayReferencedInAListThatDoublesWhenFull) {
    NiRefPtr<NiControllerManager> spManager = new NiControllerManager;
    spManager->AddExtraSequence(nullptr);
    EXPECT_EQ(spManager->GetExtraSequenceCount(), 0u);
    std::vector<NiControllerSequencePtr> kSequences;
    // The five share one name and the count still reaches 5, so an extra sequence does not
    // displace another of its name, as happens in the name map.
    for (int i = 0; i < 5; i++) {
        kSequences.push_back(new NiControllerSequence("Extra", 0, 0));
        spManager->AddExtraSequence(kSequences.back());
    }
    EXPECT_EQ(spManager->GetExtraSequenceCount(), 5u);
    EXPECT_EQ(spManager->GetExtraSequenceAt(4), kSequences[4]);
    // One reference comes from kSequences and one from the manager. A list that grew without
    // carrying its references over would give another number.
    EXPECT_EQ(kSequences[0]->GetRefCount(), 2u);
}

} // namespace
