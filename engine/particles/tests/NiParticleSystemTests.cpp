/*
 * Checks how a particle system orders, names, runs, resets, clones, compares, saves and loads its
 * modifiers. The update tests put recording modifiers into a small system and compare the log of
 * their calls with the expected one. The file tests save a system to bytes, load it into a fresh
 * stream and examine object 0; two classes derived from engine classes write records with links of
 * the test's choosing. FullSystem builds the richer system that the clone, equality, debug string
 * and round trip tests share. Recorders write through a raw pointer, so each log is declared
 * before the system that uses it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/geometry/NiParticlesData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using ParticleSystemTest = ParticleTest;

// Saves as a particle system whose modifier list links the given objects, whatever their
// class, in the given order: the files a writer of our own never makes.
class ForeignLinkSystem : public NiParticleSystem {
    // The record carries the base class's name, so what is written loads back as a plain
    // NiParticleSystem and goes through that class's own loading code.
    NiDeclareNamedTypeRecord("NiParticleSystem", NiParticleSystem);

public:
    using NiParticleSystem::NiParticleSystem;

    // Calls NiParticles directly and so steps over NiParticleSystem, whose own modifier list would
    // otherwise take part. Only the objects in m_kLinks are registered in its place.
    bool RegisterForSave(NiObjectStream& kStream) override {
        if (!NiParticles::RegisterForSave(kStream)) {
            return false;
        }
        // An object has to be registered before its link ID can be written, so this list must
        // match the one SaveBinary walks. Entries are dereferenced here and must not be null.
        for (const NiRefPtr<NiObject>& spLink : m_kLinks) {
            spLink->RegisterForSave(kStream);
        }
        return true;
    }
    // Writes the NiParticles part, the world space flag, a 32-bit count and then that many link
    // IDs. The loader of NiParticleSystem reads this record, so a change to that class's file
    // layout has to be repeated here.
    void SaveBinary(NiObjectStream& kStream) override {
        NiParticles::SaveBinary(kStream);
        kStream.SaveBool(GetWorldSpace());
        kStream.SaveBinary(static_cast<std::uint32_t>(m_kLinks.size()));
        for (const NiRefPtr<NiObject>& spLink : m_kLinks) {
            kStream.SaveLinkID(spLink);
        }
    }

    // Filled by the test before saving; its order is the order of the links in the file. Modifiers
    // given to AddModifier instead are not written by this class.
    std::vector<NiRefPtr<NiObject>> m_kLinks;
};

// Saves as an age/death modifier that spawns on death through whatever object it links, and
// registers that object with the stream.
class ForeignSpawnLinkDeath : public NiPSysAgeDeathModifier {
    // As above, the base class's name in the record makes the loader build an ordinary
    // NiPSysAgeDeathModifier.
    NiDeclareNamedTypeRecord("NiPSysAgeDeathModifier", NiPSysAgeDeathModifier);

public:
    // The base class registers first, then the foreign link, which must be set by then because it
    // is dereferenced. The same object may also stand in the system's link list, as one case of
    // the spawn link test has it.
    bool RegisterForSave(NiObjectStream& kStream) override {
        if (!NiPSysAgeDeathModifier::RegisterForSave(kStream)) {
            return false;
        }
        m_spLink->RegisterForSave(kStream);
        return true;
    }
    // Skips the SaveBinary of NiPSysAgeDeathModifier and writes that class's two fields by hand
    // after the common modifier part: the spawn-on-death flag, then the link. The typed spawn
    // modifier pointer of the base class could not hold an object of another class.
    void SaveBinary(NiObjectStream& kStream) override {
        NiPSysModifier::SaveBinary(kStream);
        kStream.SaveBool(true);
        kStream.SaveLinkID(m_spLink);
    }

    // Typed as plain NiObject so that a test can link a modifier of the wrong class.
    NiRefPtr<NiObject> m_spLink;
};

// Lists the names from head to tail, which is the order the modifiers run in. An unnamed modifier
// gives an empty string, since a std::string must not be built from a null pointer.
std::vector<std::string> ModifierNames(const NiParticleSystem& kSystem) {
    std::vector<std::string> kNames;
    const NiParticleSystem::ModifierList& kList = kSystem.GetModifiers();
    for (NiParticleSystem::ModifierList::Position kPos = kList.GetHeadPos(); kPos;
         kPos = kPos->m_pkNext) {
        const char* pcName = kPos->m_element->GetName();
        kNames.emplace_back(pcName ? pcName : "");
    }
    return kNames;
}

// Keeps the Update calls alone, so that other calls in the log do not disturb a comparison of
// running order.
std::vector<std::string> UpdatedNames(const std::vector<ModifierCall>& kLog) {
    std::vector<std::string> kNames;
    for (const ModifierCall& kCall : kLog) {
        if (kCall.m_kCall == "Update") {
            kNames.push_back(kCall.m_kModifier);
        }
    }
    return kNames;
}

// ---- the modifier list ----

struct OrderCase {
    const char* m_pcLabel;
    // Name and order number of each modifier, in the sequence they are passed to AddModifier.
    std::vector<std::pair<const char*, std::uint32_t>> m_kAdded;
    // The names expected both in the list and in the log of one update.
    std::vector<std::string> m_kOrder;
};

// Takes the "ties" case as its fullest example: x5, y1, z5, w0, v1 must become w, y, v, x, z, so
// an equal order number goes behind those already there. The "largest order" case needs an
// unsigned comparison; as signed numbers 0xFFFFFFFF would be -1 and m and o would come before n.
TEST_F(ParticleSystemTest, ModifiersRunInAscendingOrderWithTiesInTheOrderTheyWereAdded) {
    const OrderCase akCases[] = {
        {"added ascending", {{"a", 1}, {"b", 2}, {"c", 3}}, {"a", "b", "c"}},
        {"added descending", {{"c", 3}, {"b", 2}, {"a", 1}}, {"a", "b", "c"}},
        {"ties", {{"x", 5}, {"y", 1}, {"z", 5}, {"w", 0}, {"v", 1}}, {"w", "y", "v", "x", "z"}},
        {"all equal", {{"p", 7}, {"q", 7}, {"r", 7}}, {"p", "q", "r"}},
        {"largest order", {{"m", 0xFFFFFFFF}, {"n", 0}, {"o", 0xFFFFFFFF}}, {"n", "m", "o"}},
    };
    for (const OrderCase& kCase : akCases) {
        std::vector<ModifierCall> kLog;
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
        for (const auto& [pcName, uiOrder] : kCase.m_kAdded) {
            NiRefPtr<RecordingModifier> spModifier = new RecordingModifier(pcName, uiOrder, &kLog);
            spSystem->AddModifier(spModifier);
            EXPECT_EQ(spModifier->GetSystem(), spSystem) << kCase.m_pcLabel;
        }
        EXPECT_EQ(ModifierNames(*spSystem), kCase.m_kOrder) << kCase.m_pcLabel;
        spSystem->UpdateSystem(1.0f);
        EXPECT_EQ(UpdatedNames(kLog), kCase.m_kOrder) << kCase.m_pcLabel;
    }
}

TEST_F(ParticleSystemTest, TheNameMapFindsTheModifierAddedLastUnderAName) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<RecordingModifier> spFirst = new RecordingModifier("twin", 1);
    // Has the lower order number, so it runs before spFirst although it is added after it. Both
    // stay in the list; only the lookup by name prefers one of them.
    NiRefPtr<RecordingModifier> spSecond = new RecordingModifier("twin", 0);
    // Names are hashed as signed bytes: bytes above 0x7F are found like any other.
    NiRefPtr<RecordingModifier> spHigh = new RecordingModifier("\xC7\xC1\xB8\xAE", 2);
    NiRefPtr<RecordingModifier> spUnnamed = new RecordingModifier(nullptr, 3);
    spSystem->AddModifier(spFirst);
    spSystem->AddModifier(spSecond);
    spSystem->AddModifier(spHigh);
    spSystem->AddModifier(spUnnamed);
    spSystem->AddModifier(nullptr);

    // Five calls were made, but the null one adds nothing. The unnamed modifier does count,
    // although no name leads to it.
    EXPECT_EQ(spSystem->GetModifiers().GetSize(), 4u);
    EXPECT_EQ(spSystem->GetModifierByName("twin"), spSecond);
    EXPECT_EQ(spSystem->GetModifierByName("\xC7\xC1\xB8\xAE"), spHigh);
    EXPECT_EQ(spSystem->GetModifierByName("twins"), nullptr);
    EXPECT_EQ(spSystem->GetModifierByName(nullptr), nullptr);
    // The map keeps copies of the names.
    spSecond->SetName("renamed");
    // A search through the list by current name would return spFirst here, because spSecond now
    // calls itself "renamed".
    EXPECT_EQ(spSystem->GetModifierByName("twin"), spSecond);
}

// ---- the update ----

struct UpdateStep {
    float m_fTime;
    // Calls RequestReset just before this step's update.
    bool m_bRequestReset;
    float m_fStartSeen; // the system's last update time while the modifier runs
    // Whether a Reset is expected in the log ahead of the Update, making two entries instead of
    // one.
    bool m_bResets;
};

struct UpdateCase {
    const char* m_pcLabel;
    std::vector<UpdateStep> m_kSteps;
};

// The step a modifier sees runs from the system's last update time to the time passed in. With
// times 2, 3, 1, 1.5 the steps are 2 to 2, 2 to 3, a reset followed by 1 to 1, and 1 to 1.5. Only
// a strictly earlier time resets: 3 after 3 is a step of length zero without one.
TEST_F(ParticleSystemTest, TheFirstUpdateIsAStepOfLengthZeroAndAnEarlierTimeResets) {
    const UpdateCase akCases[] = {
        {"the first update starts at its own time", {{2.0f, false, 2.0f, false}}},
        {"later updates start at the previous time",
         {{2.0f, false, 2.0f, false}, {3.0f, false, 2.0f, false}, {4.5f, false, 3.0f, false}}},
        {"the same time again does not reset",
         {{2.0f, false, 2.0f, false}, {3.0f, false, 2.0f, false}, {3.0f, false, 3.0f, false}}},
        {"an earlier time resets and starts again with a step of length zero",
         {{2.0f, false, 2.0f, false},
          {3.0f, false, 2.0f, false},
          {1.0f, false, 1.0f, true},
          {1.5f, false, 1.0f, false}}},
        {"a requested reset",
         {{2.0f, false, 2.0f, false}, {3.0f, true, 3.0f, true}, {4.0f, false, 3.0f, false}}},
        {"negative times", {{-5.0f, false, -5.0f, false}, {-4.0f, false, -5.0f, false}}},
    };
    for (const UpdateCase& kCase : akCases) {
        std::vector<ModifierCall> kLog;
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
        spSystem->AddModifier(new RecordingModifier("log", 0, &kLog));
        // This marker must not be taken for a real, later time: the case that begins at -5 expects
        // its first update to run without a reset.
        EXPECT_EQ(spSystem->GetLastUpdateTime(), NiParticleSystem::NEVER_UPDATED);
        for (std::size_t ui = 0; ui < kCase.m_kSteps.size(); ui++) {
            const UpdateStep& kStep = kCase.m_kSteps[ui];
            // Each step counts its own calls, so those of the step before have to go.
            kLog.clear();
            if (kStep.m_bRequestReset) {
                spSystem->RequestReset();
            }
            spSystem->UpdateSystem(kStep.m_fTime);
            // Stops the test on a wrong count, because the checks below index the log and would
            // read past an empty one.
            ASSERT_EQ(kLog.size(), kStep.m_bResets ? 2u : 1u) << kCase.m_pcLabel << ", " << ui;
            if (kStep.m_bResets) {
                EXPECT_EQ(kLog[0].m_kCall, "Reset") << kCase.m_pcLabel << ", " << ui;
            }
            EXPECT_EQ(kLog.back().m_kCall, "Update");
            EXPECT_EQ(kLog.back().m_fTime, kStep.m_fTime) << kCase.m_pcLabel << ", " << ui;
            // The modifier must still see the old time while it runs; the system moves on to the
            // new one only afterwards, as the next check shows. In the step to 4.5 the modifier
            // sees 3, a length of 1.5.
            EXPECT_EQ(kLog.back().m_fSystemTime, kStep.m_fStartSeen)
                << kCase.m_pcLabel << ", " << ui;
            EXPECT_EQ(spSystem->GetLastUpdateTime(), kStep.m_fTime)
                << kCase.m_pcLabel << ", " << ui;
        }
    }
}

TEST_F(ParticleSystemTest, WithoutModifiersAnUpdateResolvesSetsTheDirtyBitsAndKeepsTheTime) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(5, 2);
    NiPSysData* pkData = spSystem->GetPSysData();
    // Two particles are live, so the new one waits in slot 2 and is not counted as active until an
    // update takes it in.
    ASSERT_EQ(pkData->AddParticle(), 2);
    SetParticle(*pkData, 2, {1, 2, 3}, {1, 0, 0});
    // Clears the marks left by the setup, so that the dirty bits checked below come from the
    // update.
    pkData->ClearRevisionID();

    spSystem->UpdateSystem(1.5f);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 3);
    EXPECT_EQ(pkData->GetNumAddedParticles(), 0);
    // The base for pending particles moves from 2 to 3, behind the particle that has just become
    // live.
    EXPECT_EQ(pkData->GetAddedParticlesBase(), 3);
    EXPECT_EQ(pkData->GetDirtyFlags(), NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK |
                                           NiGeometryData::COLOR_MASK);
    EXPECT_EQ(pkData->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(pkData->GetVertices()[2], NiPoint3(1, 2, 3));
    EXPECT_EQ(spSystem->GetLastUpdateTime(), 1.5f);
}

TEST_F(ParticleSystemTest, InactiveModifiersAreSkippedButStillInitialiseAndReset) {
    std::vector<ModifierCall> kLog;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(5, 0);
    NiRefPtr<RecordingModifier> spOff = new RecordingModifier("off", 1, &kLog);
    // Switched off before it is added; the flag affects the update alone. A modifier that is off
    // must still prepare new particles, or its data for them would be missing once it is switched
    // on.
    spOff->SetActive(false);
    spSystem->AddModifier(spOff);
    spSystem->AddModifier(new RecordingModifier("on", 2, &kLog));

    spSystem->UpdateSystem(1.0f);
    ASSERT_EQ(kLog.size(), 1u);
    EXPECT_EQ(kLog[0].m_kModifier, "on");

    kLog.clear();
    // Slot 4 is the last of the five and is not live; the call hands the slot number on to the
    // modifiers in their order, without checking here that a particle was added.
    spSystem->InitializeNewParticle(4);
    ASSERT_EQ(kLog.size(), 2u);
    EXPECT_EQ(kLog[0].m_kModifier, "off");
    EXPECT_EQ(kLog[0].m_kCall, "Initialize");
    EXPECT_EQ(kLog[0].m_usSlot, 4);
    EXPECT_EQ(kLog[1].m_kModifier, "on");

    kLog.clear();
    spSystem->ResetSystem();
    ASSERT_EQ(kLog.size(), 2u);
    EXPECT_EQ(kLog[0].m_kCall, "Reset");
    EXPECT_EQ(kLog[1].m_kCall, "Reset");
}

TEST_F(ParticleSystemTest, AResetDropsLiveAndPendingParticlesAndForgetsTheTime) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(6, 3);
    NiPSysData* pkData = spSystem->GetPSysData();
    // Gives the system an update time, so that the check for NEVER_UPDATED after the reset has
    // something to undo.
    spSystem->UpdateSystem(4.0f);
    pkData->AddParticle();
    pkData->AddParticle();

    spSystem->ResetSystem();
    EXPECT_EQ(pkData->GetActiveVertexCount(), 0);
    EXPECT_EQ(pkData->GetNumAddedParticles(), 0);
    EXPECT_EQ(pkData->GetAddedParticlesBase(), 0);
    EXPECT_EQ(spSystem->GetLastUpdateTime(), NiParticleSystem::NEVER_UPDATED);

    // An earlier time resets after the pending particles became live: none are left.
    spSystem->UpdateSystem(4.0f);
    pkData->AddParticle();
    // 2 is earlier than the 4 of the update before. Were the reset to run before the pending
    // particle is taken in, that particle would survive it as a live one.
    spSystem->UpdateSystem(2.0f);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 0);
    EXPECT_EQ(pkData->GetNumAddedParticles(), 0);
}

// Covers a system with no data at all and one whose data is of the base class NiParticlesData.
// GetPSysData gives null for both, and neither the update nor the initialising of a particle may
// reach a modifier or set the time.
TEST_F(ParticleSystemTest, WithoutSystemDataTheUpdateDoesNothing) {
    std::vector<ModifierCall> kLog;
    NiRefPtr<NiParticleSystem> spEmpty = new NiParticleSystem;
    NiRefPtr<NiParticleSystem> spOther = new NiParticleSystem;
    spOther->SetModelData(new NiParticlesData);
    for (NiParticleSystem* pkSystem :
         {static_cast<NiParticleSystem*>(spEmpty), static_cast<NiParticleSystem*>(spOther)}) {
        pkSystem->AddModifier(new RecordingModifier("log", 0, &kLog));
        pkSystem->UpdateSystem(1.0f);
        pkSystem->InitializeNewParticle(0);
        EXPECT_EQ(pkSystem->GetPSysData(), nullptr);
        EXPECT_EQ(pkSystem->GetLastUpdateTime(), NiParticleSystem::NEVER_UPDATED);
    }
    EXPECT_TRUE(kLog.empty());
}

TEST_F(ParticleSystemTest, AModifierThatOutlivesItsSystemForgetsIt) {
    NiRefPtr<RecordingModifier> spModifier = new RecordingModifier("kept", 0);
    {
        // The system lives only inside this block, while spModifier keeps the modifier alive
        // beyond it. The modifier's pointer back to its system does not keep the system alive, so
        // it has to be cleared when the system goes.
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 0);
        spSystem->AddModifier(spModifier);
        EXPECT_EQ(spModifier->GetSystem(), spSystem);
    }
    EXPECT_EQ(spModifier->GetSystem(), nullptr);
}

// ---- the scene graph ----

TEST_F(ParticleSystemTest, WorldSpaceKeepsOnlyTheWorldScale) {
    // The scales multiply to 2 * 3 = 6 in both modes. In world space the rotation and translation
    // are dropped, so the bound is only scaled: centre 1 * 6 = 6, radius 2 * 6 = 12.
    for (bool bWorldSpace : {true, false}) {
        NiRefPtr<NiNode> spParent = new NiNode;
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(NI_HALF_PI);
        spParent->SetRotate(kTurn);
        spParent->SetTranslate(1.0f, 2.0f, 3.0f);
        spParent->SetScale(2.0f);
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 1);
        spSystem->SetWorldSpace(bWorldSpace);
        spSystem->SetTranslate(0.0f, 0.0f, 1.0f);
        spSystem->SetScale(3.0f);
        spSystem->GetPSysData()->SetBound(NiBound(NiPoint3(1.0f, 0.0f, 0.0f), 2.0f));
        spParent->AttachChild(spSystem);
        spParent->Update(0.0f);

        EXPECT_EQ(spSystem->GetWorldScale(), 6.0f) << bWorldSpace;
        if (bWorldSpace) {
            EXPECT_EQ(spSystem->GetWorldRotate(), NiMatrix3::IDENTITY);
            EXPECT_EQ(spSystem->GetWorldTranslate(), NiPoint3::ZERO);
            EXPECT_EQ(spSystem->GetWorldBound(), NiBound(NiPoint3(6.0f, 0.0f, 0.0f), 12.0f));
        } else {
            EXPECT_EQ(spSystem->GetWorldRotate(), kTurn);
            // The system's own offset (0, 0, 1) is scaled by the parent's 2, unchanged by the turn
            // about z, and added to (1, 2, 3), which gives (1, 2, 5).
            EXPECT_EQ(spSystem->GetWorldTranslate(), NiPoint3(1.0f, 2.0f, 5.0f));
            NiBound kExpected;
            kExpected.Transform(spSystem->GetModelBound(), spSystem->GetWorldTransform());
            EXPECT_EQ(spSystem->GetWorldBound(), kExpected);
        }
    }
}

TEST_F(ParticleSystemTest, TheSystemIsAlwaysUpdatedSelectivelyAndNeverRigid) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 0);
    // Both flags are passed by reference and start with the opposite of the expected result, so
    // the call itself must have set them.
    bool bSelective = false;
    bool bRigid = true;
    spSystem->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_FALSE(bRigid);
    EXPECT_TRUE(spSystem->GetSelectiveUpdate());
    EXPECT_TRUE(spSystem->GetSelectiveUpdateTransforms());
    EXPECT_TRUE(spSystem->GetSelectiveUpdatePropertyControllers());
    EXPECT_FALSE(spSystem->GetSelectiveUpdateRigid());
}

// Drives the system through Update, UpdateSelected and UpdateRigid in turn, moving the parent
// before each. The controller notes the world translation it finds when it runs; had it run before
// the transform was refreshed, it would note the position of the step before.
TEST_F(ParticleSystemTest, TheWorldTransformIsCurrentWhenTheControllersRunTheModifiers) {
    NiRefPtr<NiNode> spParent = new NiNode;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 0);
    // In world space the translation would stay zero and the parent's moves could not be seen.
    spSystem->SetWorldSpace(false);
    spParent->AttachChild(spSystem);
    NiRefPtr<SystemUpdateController> spController = new SystemUpdateController;
    spController->SetTarget(spSystem);

    spParent->SetTranslate(5.0f, 0.0f, 0.0f);
    spParent->Update(1.0f);
    bool bSelective = false;
    bool bRigid = false;
    spSystem->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    spParent->SetTranslate(7.0f, 0.0f, 0.0f);
    // The next call goes straight to the child, so the parent's world transform has to be brought
    // up to date by hand first.
    spParent->UpdateWorldData();
    spSystem->UpdateSelected(2.0f);
    spParent->SetTranslate(9.0f, 0.0f, 0.0f);
    spParent->UpdateWorldData();
    spSystem->UpdateRigid(3.0f);

    const std::vector<NiPoint3> kExpected = {{5, 0, 0}, {7, 0, 0}, {9, 0, 0}};
    EXPECT_EQ(spController->m_kWorldTranslates, kExpected);
    EXPECT_EQ(spSystem->GetLastUpdateTime(), 3.0f);
    spController->SetTarget(nullptr);
}

// ---- links, clones, equality ----

TEST_F(ParticleSystemTest, AModifierLinkToAnotherClassIsSkipped) {
    NiRefPtr<ForeignLinkSystem> spWritten = new ForeignLinkSystem(MakeData(3, 1));
    NiRefPtr<NiPSysPositionModifier> spMove = new NiPSysPositionModifier;
    spMove->SetName("move");
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = new NiPSysAgeDeathModifier;
    spDeath->SetName("death");
    // The middle link leads to a valid object that is not a modifier. It must be dropped without
    // failing the load or losing the link behind it.
    spWritten->m_kLinks = {NiRefPtr<NiObject>(spMove), NiRefPtr<NiObject>(new NiPSysData),
                           NiRefPtr<NiObject>(spDeath)};

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spWritten))) << kStream.GetErrorText();
    NiParticleSystem* pkLoaded = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(ModifierNames(*pkLoaded), (std::vector<std::string>{"move", "death"}));
    ASSERT_NE(pkLoaded->GetPSysData(), nullptr);
}

// Two conditions must hold for the link to stay: the object is a spawn modifier, and it belongs to
// a loaded system. Each of the last two cases breaks one of them.
TEST_F(ParticleSystemTest, ASpawnLinkKeepsOnlyASpawnModifierThatALoadedSystemHolds) {
    struct Case {
        const char* m_pcLabel;
        bool m_bSpawnModifier; // else a position modifier
        bool m_bInTheSystem;
        bool m_bKept;
    };
    const Case akCases[] = {
        {"a spawn modifier of the system", true, true, true},
        {"a spawn modifier of no system", true, false, false},
        {"another modifier of the system", false, true, false},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<ForeignLinkSystem> spWritten = new ForeignLinkSystem(MakeData(3, 1));
        NiRefPtr<ForeignSpawnLinkDeath> spDeath = new ForeignSpawnLinkDeath;
        spDeath->SetName("death");
        if (kCase.m_bSpawnModifier) {
            spDeath->m_spLink = new NiPSysSpawnModifier;
        } else {
            spDeath->m_spLink = new NiPSysPositionModifier;
        }
        spWritten->m_kLinks.emplace_back(spDeath);
        if (kCase.m_bInTheSystem) {
            // Lists the very object the death modifier links, so both links in the file lead to
            // one object.
            spWritten->m_kLinks.push_back(spDeath->m_spLink);
        }

        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spWritten))) << kCase.m_pcLabel;
        NiParticleSystem* pkLoaded = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr) << kCase.m_pcLabel;
        auto* pkDeath = NiDynamicCast<NiPSysAgeDeathModifier>(pkLoaded->GetModifiers().GetHead());
        ASSERT_NE(pkDeath, nullptr) << kCase.m_pcLabel;
        // The flag comes back set even where the link is dropped, so code that spawns on death has
        // to reckon with a null spawn modifier.
        EXPECT_TRUE(pkDeath->GetSpawnOnDeath()) << kCase.m_pcLabel;
        EXPECT_EQ(pkDeath->GetSpawnModifier() != nullptr, kCase.m_bKept) << kCase.m_pcLabel;
        if (kCase.m_bKept) {
            EXPECT_EQ(pkDeath->GetSpawnModifier()->GetSystem(), pkLoaded);
        }
    }
}

TEST_F(ParticleSystemTest, DataThatIsNoSystemDataLeavesALoadedSystemWithoutData) {
    std::vector<ModifierCall> kLog;
    NiRefPtr<NiParticleSystem> spWritten = new NiParticleSystem;
    spWritten->SetModelData(new NiParticlesData);
    spWritten->AddModifier(new NiPSysPositionModifier);

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spWritten))) << kStream.GetErrorText();
    NiParticleSystem* pkLoaded = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // The data is dropped altogether, not merely hidden from GetPSysData by its class.
    EXPECT_EQ(pkLoaded->GetModelData(), nullptr);
    // The recorder is added after loading, as a witness that an update of a system without data
    // runs no modifier.
    pkLoaded->AddModifier(new RecordingModifier("log", 0, &kLog));
    pkLoaded->UpdateSystem(1.0f);
    EXPECT_TRUE(kLog.empty());
}

struct FileOrderCase {
    const char* m_pcLabel;
    // Name and order number of each modifier, in the sequence their links stand in the file.
    std::vector<std::pair<const char*, std::uint32_t>> m_kFileOrder;
    std::vector<std::string> m_kLoadedOrder;
};

// Ties follow the file and not the names: c2, b1, a1 loads as b, a, c.
TEST_F(ParticleSystemTest, ALoadedSystemSortsItsModifiersByOrderWithTiesInFileOrder) {
    const FileOrderCase akCases[] = {
        {"sorted", {{"a", 1}, {"b", 1}, {"c", 2}}, {"a", "b", "c"}},
        {"reversed", {{"c", 2}, {"b", 1}, {"a", 1}}, {"b", "a", "c"}},
        {"mixed", {{"c", 2}, {"a", 1}, {"b", 1}, {"d", 0}}, {"d", "a", "b", "c"}},
    };
    for (const FileOrderCase& kCase : akCases) {
        // AddModifier sorts as it adds, so an ordinary system could not write its modifiers out of
        // order.
        NiRefPtr<ForeignLinkSystem> spWritten = new ForeignLinkSystem(MakeData(2, 0));
        for (const auto& [pcName, uiOrder] : kCase.m_kFileOrder) {
            NiRefPtr<NiPSysPositionModifier> spModifier = new NiPSysPositionModifier;
            spModifier->SetName(pcName);
            spModifier->SetOrder(uiOrder);
            spWritten->m_kLinks.emplace_back(spModifier);
        }
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spWritten))) << kCase.m_pcLabel;
        NiParticleSystem* pkLoaded = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(ModifierNames(*pkLoaded), kCase.m_kLoadedOrder) << kCase.m_pcLabel;
        const NiParticleSystem::ModifierList& kList = pkLoaded->GetModifiers();
        for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
            EXPECT_EQ(kPos->m_element->GetSystem(), pkLoaded) << kCase.m_pcLabel;
        }
    }
}

// FullSystem
//   A system of every modifier class, named, with live and pending particles and rotations,
//   not in world space, updated once.
NiRefPtr<NiParticleSystem> FullSystem() {
    DataArrays kArrays;
    // The rotation arrays must be asked for here, because the loop below writes to the rotation
    // speeds.
    kArrays.m_bRotations = true;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(6, 3, kArrays);
    NiPSysData* pkData = spSystem->GetPSysData();
    // Almost every value depends on the slot, so that data copied to the wrong particle shows up
    // in a comparison.
    for (std::uint16_t us = 0; us < 3; us++) {
        const float f = us;
        SetParticle(*pkData, us, {f, 2 * f, 3 * f}, {1, f, 0}, 0.5f * f, 5.0f + f, 0.25f * f);
        pkData->GetParticleInfo()[us].m_usGeneration = us;
        pkData->GetParticleInfo()[us].m_usExtra = static_cast<std::uint16_t>(100 + us);
        pkData->GetRotationSpeeds()[us] = 0.5f + f;
    }
    // A fourth particle stays pending until the first update.
    pkData->AddParticle();
    spSystem->SetWorldSpace(false);

    NiRefPtr<NiPSysSpawnModifier> spSpawn = new NiPSysSpawnModifier;
    spSpawn->SetName("spawn");
    // Added first but with the highest order number, so the list becomes death, move, bound,
    // spawn.
    spSpawn->SetOrder(9);
    spSpawn->SetMaxNumToSpawn(4);
    spSpawn->SetLifeSpan(2.0f);
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = new NiPSysAgeDeathModifier;
    spDeath->SetName("death");
    spDeath->SetOrder(1);
    spDeath->SetSpawnOnDeath(true);
    // A link between two modifiers of one system; a clone or a loaded system has to point it at
    // its own spawn modifier.
    spDeath->SetSpawnModifier(spSpawn);
    NiRefPtr<NiPSysPositionModifier> spMove = new NiPSysPositionModifier;
    spMove->SetName("move");
    spMove->SetOrder(2);
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
    spBound->SetName("bound");
    spBound->SetOrder(3);
    spBound->SetUpdateSkip(2);
    spBound->SetActive(false);
    spSystem->AddModifier(spSpawn);
    spSystem->AddModifier(spDeath);
    spSystem->AddModifier(spMove);
    spSystem->AddModifier(spBound);
    return spSystem;
}

TEST_F(ParticleSystemTest, AClonedSystemHasItsOwnDataAndModifiers) {
    NiRefPtr<NiParticleSystem> spSystem = FullSystem();
    // Takes in the pending particle and sets the update time to 0, which the clone is expected to
    // copy.
    spSystem->UpdateSystem(0.0f);
    NiRefPtr<NiParticleSystem> spClone = NiDynamicCast<NiParticleSystem>(spSystem->Clone());
    ASSERT_NE(spClone, nullptr);

    EXPECT_TRUE(spClone->IsEqual(spSystem));
    EXPECT_TRUE(spSystem->IsEqual(spClone));
    EXPECT_FALSE(spClone->GetWorldSpace());
    EXPECT_EQ(spClone->GetLastUpdateTime(), 0.0f);
    ASSERT_NE(spClone->GetPSysData(), nullptr);
    EXPECT_NE(spClone->GetPSysData(), spSystem->GetPSysData());
    EXPECT_EQ(ModifierNames(*spClone), ModifierNames(*spSystem));
    for (const char* pcName : {"death", "move", "bound", "spawn"}) {
        NiPSysModifier* pkModifier = spClone->GetModifierByName(pcName);
        ASSERT_NE(pkModifier, nullptr) << pcName;
        EXPECT_NE(pkModifier, spSystem->GetModifierByName(pcName)) << pcName;
        EXPECT_EQ(pkModifier->GetSystem(), spClone) << pcName;
    }
    auto* pkDeath = NiDynamicCast<NiPSysAgeDeathModifier>(spClone->GetModifierByName("death"));
    ASSERT_NE(pkDeath, nullptr);
    // A plain copy of the pointer would leave the clone spawning through the original's modifier.
    EXPECT_EQ(pkDeath->GetSpawnModifier(), spClone->GetModifierByName("spawn"));

    // The clone's particles move on their own.
    spClone->UpdateSystem(1.0f);
    EXPECT_FALSE(spClone->IsEqual(spSystem));
}

TEST_F(ParticleSystemTest, SystemsDifferByFlagModifiersUnderTheirNamesAndData) {
    struct Case {
        const char* m_pcLabel;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*m_pfnChange)(NiParticleSystem&);
    };
    const Case akCases[] = {
        {"world space", [](NiParticleSystem& k) { k.SetWorldSpace(true); }},
        {"a modifier's order",
         [](NiParticleSystem& k) { k.GetModifierByName("move")->SetOrder(8); }},
        {"a modifier's parameter",
         [](NiParticleSystem& k) {
             NiDynamicCast<NiPSysSpawnModifier>(k.GetModifierByName("spawn"))->SetLifeSpan(3.0f);
         }},
        {"a modifier without a name in the other",
         [](NiParticleSystem& k) {
             NiRefPtr<NiPSysPositionModifier> spExtra = new NiPSysPositionModifier;
             spExtra->SetName("extra");
             k.AddModifier(spExtra);
         }},
        {"a live particle", [](NiParticleSystem& k) { k.GetPSysData()->GetVertices()[1].x = 9; }},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = FullSystem();
        NiRefPtr<NiParticleSystem> spOther = NiDynamicCast<NiParticleSystem>(spSystem->Clone());
        // Shows that the pair is equal before the change, so the inequality below is owed to that
        // change alone.
        ASSERT_TRUE(spOther->IsEqual(spSystem)) << kCase.m_pcLabel;
        kCase.m_pfnChange(*spOther);
        EXPECT_FALSE(spOther->IsEqual(spSystem)) << kCase.m_pcLabel;
    }
}

TEST_F(ParticleSystemTest, TheDebugStringsListTheFlagThenEveryModifierInOrder) {
    NiRefPtr<NiParticleSystem> spSystem = FullSystem();
    const std::vector<std::string> kLines = DebugLines(spSystem);
    EXPECT_TRUE(ContainsInOrder(
        kLines,
        {"--- NiParticles ---", "--- NiParticleSystem ---", "World Space = false", "Name = death",
         "--- NiPSysAgeDeathModifier ---", "Name = move", "--- NiPSysPositionModifier ---",
         "Name = bound", "Update Skip = 2", "Name = spawn", "--- NiPSysSpawnModifier ---"}));
}

// ---- files ----

TEST_F(ParticleSystemTest, EverySystemPartComesBackFromAFileOfTheWriter) {
    NiRefPtr<NiParticleSystem> spSystem = FullSystem();
    spSystem->UpdateSystem(0.0f);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spSystem);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiParticleSystem* pkLoaded = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);

    // The two systems have different update times, 0 and NEVER_UPDATED, and still compare equal:
    // the time is not part of equality.
    EXPECT_TRUE(pkLoaded->IsEqual(spSystem));
    EXPECT_EQ(ModifierNames(*pkLoaded), ModifierNames(*spSystem));
    auto* pkDeath = NiDynamicCast<NiPSysAgeDeathModifier>(pkLoaded->GetModifierByName("death"));
    ASSERT_NE(pkDeath, nullptr);
    EXPECT_EQ(pkDeath->GetSpawnModifier(), pkLoaded->GetModifierByName("spawn"));
    EXPECT_EQ(pkLoaded->GetModifierByName("move")->GetSystem(), pkLoaded);
    // The last update time is not part of the record.
    EXPECT_EQ(pkLoaded->GetLastUpdateTime(), NiParticleSystem::NEVER_UPDATED);
    // Saving the loaded system again must give the same bytes, which also catches differences that
    // IsEqual does not look at.
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
}

TEST_F(ParticleSystemTest, EveryCutOfASystemFileFailsWithoutLeaks) {
    const std::vector<std::uint8_t> kBytes = SaveToBytes(FullSystem());
    // With no bytes the loop would not run and the test would pass without checking anything.
    ASSERT_FALSE(kBytes.empty());
    // Tries each length from 0 to one byte short of the whole file.
    for (std::size_t uiSize = 0; uiSize < kBytes.size(); uiSize++) {
        // Counted before the stream exists. The inner block destroys the stream and whatever it
        // had loaded before the second count, so a difference means that a failed load kept an
        // object.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            NiObjectStream kStream;
            const std::vector<std::uint8_t> kCut(kBytes.begin(),
                                                 kBytes.begin() + static_cast<long>(uiSize));
            EXPECT_FALSE(LoadFromBytes(kStream, kCut)) << "cut at " << uiSize;
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive) << "cut at " << uiSize;
    }
}

} // namespace
