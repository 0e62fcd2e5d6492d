/*
 * Checks the age and death, position and bound update modifiers, together with their shared base,
 * by calling Update directly on the data of small hand-built particle systems. The first tests
 * cover equality, saved bytes, debug strings and cloning; the later ones cover the particle
 * arithmetic of each modifier. The modifiers meet in the particle data: ageing reads a particle's
 * last update time, and moving reads it too and then overwrites it. A recording subclass stands in
 * for the spawn modifier to show what a dying particle hands over. The last test runs them
 * together through UpdateSystem and checks that the shared random sequence is untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using BasicModifierTest = ParticleTest;

// Gives a new modifier the name that IsEqual needs, since two unnamed modifiers compare unequal. A
// null name is passed on as it is, which the equality cases use to get an unnamed modifier.
template <class T>
NiRefPtr<T> Named(const char* pcName, std::uint32_t uiOrder = 0) {
    NiRefPtr<T> spModifier = new T;
    spModifier->SetName(pcName);
    spModifier->SetOrder(uiOrder);
    return spModifier;
}

// ---- the modifier base ----

TEST_F(BasicModifierTest, ModifiersAreEqualOnlyWhenBothAreNamedAlike) {
    struct Case {
        const char* m_pcLabel;
        const char* m_pcName;
        const char* m_pcOtherName;
        std::uint32_t m_uiOtherOrder;
        bool m_bOtherActive;
        bool m_bEqual;
    };
    const Case akCases[] = {
        {"same name, order and flag", "move", "move", 4, true, true},
        {"both unnamed", nullptr, nullptr, 4, true, false},
        {"one unnamed", "move", nullptr, 4, true, false},
        {"other names", "move", "Move", 4, true, false},
        {"other order", "move", "move", 5, true, false},
        {"other active flag", "move", "move", 4, false, false},
    };
    // The first modifier keeps order 4 and its initial active flag, so each row after the first
    // differs from an equal pair in its names, its order or its flag. The names "move" and "Move"
    // show that case counts.
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysPositionModifier> spA = Named<NiPSysPositionModifier>(kCase.m_pcName, 4);
        NiRefPtr<NiPSysPositionModifier> spB =
            Named<NiPSysPositionModifier>(kCase.m_pcOtherName, kCase.m_uiOtherOrder);
        spB->SetActive(kCase.m_bOtherActive);
        EXPECT_EQ(spA->IsEqual(spB), kCase.m_bEqual) << kCase.m_pcLabel;
        // Compared from both sides, because a check that looks only at its own name would pass one
        // way round for the row with one unnamed modifier.
        EXPECT_EQ(spB->IsEqual(spA), kCase.m_bEqual) << kCase.m_pcLabel;
    }
    // Another class is never equal, whatever it shares.
    EXPECT_FALSE(Named<NiPSysPositionModifier>("m")->IsEqual(Named<NiPSysAgeDeathModifier>("m")));
}

// BaseRecord
//   The modifier record of a modifier saved alone (its system unregistered).
ByteBuilder BaseRecord(const char* pcName, std::uint32_t uiOrder, bool bActive) {
    ByteBuilder kBytes;
    // The field order is the file format: name with its length, order, link to the system, then
    // the active flag as one byte. The link is the null id because these modifiers are never added
    // to a system.
    kBytes.SizedText(pcName).U32(uiOrder).U32(NiObjectStream::NULL_LINK_ID);
    kBytes.U8(bActive ? 1 : 0);
    return kBytes;
}

TEST_F(BasicModifierTest, EachModifierWritesTheBaseRecordThenItsOwnFields) {
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = Named<NiPSysAgeDeathModifier>("death", 3);
    spDeath->SetSpawnOnDeath(true);
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = Named<NiPSysBoundUpdateModifier>("bound", 7);
    // A negative skip asks for an automatic one. It stays -1 until an update replaces it, so it
    // has to survive saving and loading as a signed value.
    spBound->SetUpdateSkip(-1);
    spBound->SetActive(false);
    NiRefPtr<NiPSysPositionModifier> spMove = Named<NiPSysPositionModifier>("move", 0xFFFFFFFF);

    ByteBuilder kDeath = BaseRecord("death", 3, true);
    // The age and death fields follow the base record: the spawn on death flag as one byte, then
    // the link to the spawn modifier, null here since none was set.
    kDeath.U8(1).U32(NiObjectStream::NULL_LINK_ID);
    ByteBuilder kBound = BaseRecord("bound", 7, false);
    // The skip takes 16 bits, so -1 appears as 0xFFFF.
    kBound.U16(0xFFFF);
    const ByteBuilder kMove = BaseRecord("move", 0xFFFFFFFF, true);
    // The rows hold raw pointers and references, so the smart pointers and byte builders above
    // must outlive this array.
    const struct {
        const char* m_pcLabel;
        NiPSysModifier* m_pkModifier;
        const ByteBuilder& m_kBytes;
    } akCases[] = {
        {"age/death", spDeath, kDeath},
        {"bound update", spBound, kBound},
        {"position", spMove, kMove},
    };
    for (const auto& kCase : akCases) {
        SingleObjectStream kWriter;
        EXPECT_EQ(kWriter.Save(kCase.m_pkModifier), BytesOf(kCase.m_kBytes)) << kCase.m_pcLabel;

        // Loaded alone, the record gives an equal modifier.
        NiObjectStream kStream;
        // An assertion rather than an expectation, because the next line takes object 0 from the
        // stream and needs a successful load.
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(kCase.m_pkModifier))) << kCase.m_pcLabel;
        EXPECT_TRUE(kCase.m_pkModifier->IsEqual(kStream.GetObjectAt(0))) << kCase.m_pcLabel;
    }
    // Without a name the length is 0.
    NiRefPtr<NiPSysPositionModifier> spUnnamed = new NiPSysPositionModifier;
    SingleObjectStream kWriter;
    const ByteBuilder kUnnamed = BaseRecord("", 0, true);
    EXPECT_EQ(kWriter.Save(spUnnamed), BytesOf(kUnnamed));
}

TEST_F(BasicModifierTest, TheDebugStringsNameTheBaseFieldsThenTheClassFields) {
    NiRefPtr<NiPSysSpawnModifier> spSpawn = Named<NiPSysSpawnModifier>("spawner");
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = Named<NiPSysAgeDeathModifier>("death", 2);
    spDeath->SetSpawnModifier(spSpawn);
    NiRefPtr<NiPSysAgeDeathModifier> spLone = new NiPSysAgeDeathModifier;
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = Named<NiPSysBoundUpdateModifier>("bound");
    spBound->SetUpdateSkip(-1);
    NiRefPtr<NiPSysPositionModifier> spMove = Named<NiPSysPositionModifier>("move");
    spMove->SetActive(false);

    EXPECT_TRUE(ContainsInOrder(DebugLines(spDeath),
                                {"--- NiObject ---", "--- NiPSysModifier ---", "Name = death",
                                 "Order = 2", "Active = true", "--- NiPSysAgeDeathModifier ---",
                                 "Spawn on Death = false", "Spawn Modifier = spawner"}));
    EXPECT_TRUE(ContainsInOrder(DebugLines(spLone), {"Name = NULL", "Spawn Modifier = None"}));
    EXPECT_EQ(DebugLines(spBound).back(), "Update Skip = -1");
    const std::vector<std::string> kMove = DebugLines(spMove);
    // The position modifier adds no fields of its own, so its class heading is the last line.
    EXPECT_EQ(kMove.back(), "--- NiPSysPositionModifier ---");
    EXPECT_TRUE(ContainsInOrder(kMove, {"Active = false"}));
}

TEST_F(BasicModifierTest, AModifierClonedWithoutItsSystemKeepsNoSystem) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<NiPSysSpawnModifier> spSpawn = Named<NiPSysSpawnModifier>("spawn", 5);
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = Named<NiPSysAgeDeathModifier>("death", 1);
    spDeath->SetSpawnOnDeath(true);
    spDeath->SetSpawnModifier(spSpawn);
    spDeath->SetActive(false);
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = Named<NiPSysBoundUpdateModifier>("bound", 2);
    spBound->SetUpdateSkip(3);
    spSystem->AddModifier(spSpawn);
    spSystem->AddModifier(spDeath);
    spSystem->AddModifier(spBound);
    // The bound modifier has measured a subset: step min(3, 200 / 50 + 1).
    NiRefPtr<NiParticleSystem> spBig = MakeSystem(200, 200);
    // Update works on the data it is given, which here belongs to a different system from the one
    // the modifier was added to. The 4-particle system has no live particles and would leave the
    // subset at 0.
    spBound->Update(0.0f, spBig->GetPSysData());
    ASSERT_EQ(spBound->GetCurrentSubset(), 1);

    NiRefPtr<NiPSysAgeDeathModifier> spDeathClone =
        NiDynamicCast<NiPSysAgeDeathModifier>(spDeath->Clone());
    ASSERT_NE(spDeathClone, nullptr);
    // The original is still attached to its system and the clone is not, yet they are equal: the
    // system link takes no part in the comparison.
    EXPECT_TRUE(spDeathClone->IsEqual(spDeath));
    // The names read alike, as IsEqual has just shown, so this compares addresses: the clone must
    // own a separate copy of the text.
    EXPECT_NE(spDeathClone->GetName(), spDeath->GetName());
    EXPECT_EQ(spDeathClone->GetSystem(), nullptr);
    EXPECT_FALSE(spDeathClone->GetActive());
    EXPECT_TRUE(spDeathClone->GetSpawnOnDeath());
    // The spawn modifier was not cloned in the run: the clone spawns through the same one.
    EXPECT_EQ(spDeathClone->GetSpawnModifier(), spSpawn);

    NiRefPtr<NiPSysBoundUpdateModifier> spBoundClone =
        NiDynamicCast<NiPSysBoundUpdateModifier>(spBound->Clone());
    ASSERT_NE(spBoundClone, nullptr);
    EXPECT_TRUE(spBoundClone->IsEqual(spBound));
    EXPECT_EQ(spBoundClone->GetUpdateSkip(), 3);
    // The skip is a setting and is copied, while the measuring progress is not. The clone starts
    // again at subset 0 with empty subset bounds, although the original stood at 1.
    EXPECT_EQ(spBoundClone->GetCurrentSubset(), 0);
    EXPECT_EQ(spBoundClone->GetSubsetBound(0), NiBound());
}

// ---- age and death ----

struct AgeCase {
    const char* m_pcLabel;
    float m_fAge;
    // The particle ages by m_fTime minus this value, not by a frame length. With time 2.5 and last
    // update 1.0 it gains 1.5.
    float m_fLastUpdate;
    float m_fLifeSpan;
    float m_fTime;
    bool m_bLives;
    // Checked only where m_bLives is true; the row of a dying particle carries a 0 that is never
    // compared.
    float m_fNewAge;
};

TEST_F(BasicModifierTest, AParticleDiesOnlyOnceItsAgeIsPastItsLifeSpan) {
    // The first two rows sit on either side of a strict comparison with a life span of 2: age 1 +
    // 1 = 2 lives, while 1 + 1.5 = 2.5 dies. In the fourth row the difference is negative, so the
    // age falls from 1 to 1 + (2 - 3) = 0.
    const AgeCase akCases[] = {
        {"an age equal to the life span lives on", 1.0f, 0.0f, 2.0f, 1.0f, true, 2.0f},
        {"an age past the life span dies", 1.0f, 0.0f, 2.0f, 1.5f, false, 0.0f},
        {"a young particle ages by the time since its last update", 0.0f, 1.0f, 5.0f, 2.5f, true,
         1.5f},
        {"a last update after the time makes it younger", 1.0f, 3.0f, 5.0f, 2.0f, true, 0.0f},
        {"a life span of 0 at age 0 lives", 0.0f, 1.0f, 0.0f, 1.0f, true, 0.0f},
    };
    for (const AgeCase& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 1);
        NiPSysData* pkData = spSystem->GetPSysData();
        SetParticle(*pkData, 0, {0, 0, 0}, {0, 0, 0}, kCase.m_fAge, kCase.m_fLifeSpan,
                    kCase.m_fLastUpdate);
        NiRefPtr<NiPSysAgeDeathModifier> spDeath = new NiPSysAgeDeathModifier;
        spSystem->AddModifier(spDeath);
        spDeath->Update(kCase.m_fTime, pkData);
        EXPECT_EQ(pkData->GetActiveVertexCount(), kCase.m_bLives ? 1 : 0) << kCase.m_pcLabel;
        if (kCase.m_bLives) {
            EXPECT_EQ(pkData->GetParticleInfo()[0].m_fAge, kCase.m_fNewAge) << kCase.m_pcLabel;
            // Ageing leaves the last update time alone, because the position modifier still needs
            // it for its own step and stamps it afterwards. If moving came first, the ageing step
            // at the same time would be 0.
            EXPECT_EQ(pkData->GetParticleInfo()[0].m_fLastUpdate, kCase.m_fLastUpdate)
                << kCase.m_pcLabel;
        }
    }
}

TEST_F(BasicModifierTest, DyingParticlesLeaveEveryOtherParticleAgedOnce) {
    // Particles 1, 3 and 4 die; the survivors come from slots 0 and 2.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(5, 5);
    NiPSysData* pkData = spSystem->GetPSysData();
    // After one second the ages are 1, 1.25, 1.5, 1.75 and 2, so the three life spans of 0.5 are
    // exceeded and the two of 10 are not.
    const float afLifeSpans[] = {10, 0.5f, 10, 0.5f, 0.5f};
    for (std::uint16_t us = 0; us < 5; us++) {
        SetParticle(*pkData, us, {static_cast<float>(us), 0, 0}, {0, 0, 0}, 0.25f * us,
                    afLifeSpans[us], 0.0f);
    }
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = new NiPSysAgeDeathModifier;
    spSystem->AddModifier(spDeath);
    spDeath->Update(1.0f, pkData);
    ASSERT_EQ(pkData->GetActiveVertexCount(), 2);
    for (std::uint16_t us = 0; us < 2; us++) {
        // Position x holds the slot a particle started in, so a survivor is recognised wherever
        // removal has put it. Particle 2 must have age 0.5 + 1 = 1.5; 0.5 would mean it was
        // skipped and 2.5 that it was aged twice.
        const float fId = pkData->GetVertices()[us].x;
        EXPECT_TRUE(fId == 0.0f || fId == 2.0f) << fId;
        EXPECT_EQ(pkData->GetParticleInfo()[us].m_fAge, 0.25f * fId + 1.0f) << fId;
    }
}

// A spawn modifier that records what the age/death modifier hands it.
class RecordingSpawnModifier : public NiPSysSpawnModifier {
    NiDeclareTypeRecord(RecordingSpawnModifier, NiPSysSpawnModifier);

public:
    struct Call {
        float m_fTime;
        float m_fEventTime;
        std::uint16_t m_usParent;
        NiParticleSystem* m_pkSystem;
        float m_fParentId; // the parent slot's position x at the call
    };

    void SpawnParticles(float fTime, float fEventTime, std::uint16_t usParent,
                        NiParticleSystem* pkParentSystem) override {
        // Reads the parent's position during the call, since its slot may hold another particle
        // once the dying one is removed. The system must therefore be non-null and usParent a
        // valid slot.
        m_kCalls.push_back({fTime, fEventTime, usParent, pkParentSystem,
                            pkParentSystem->GetPSysData()->GetVertices()[usParent].x});
    }

    std::vector<Call> m_kCalls;
};

TEST_F(BasicModifierTest, ADyingParticleSpawnsAtTheMomentItsLifeEndedBeforeItGoes) {
    struct Case {
        const char* m_pcLabel;
        bool m_bSpawnOnDeath;
        bool m_bSpawnModifier;
        std::size_t m_uiCalls;
    };
    const Case akCases[] = {
        {"spawning on death", true, true, 2},
        {"spawning off", false, true, 0},
        {"no spawn modifier", true, false, 0},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 3);
        NiPSysData* pkData = spSystem->GetPSysData();
        // Particle 1 lived 1.5 of its 1.2; particle 2 dies exactly at the time.
        SetParticle(*pkData, 0, {0, 0, 0}, {0, 0, 0}, 0.0f, 10.0f, 0.5f);
        // Here the age becomes 1 + (1 - 0.5) = 1.5 against a life span of 1.2. Particle 2 reaches
        // 0.75 + 1 = 1.75 against 1, and particle 0 only 0.5 of 10, so two die.
        SetParticle(*pkData, 1, {1, 0, 0}, {0, 0, 0}, 1.0f, 1.2f, 0.5f);
        SetParticle(*pkData, 2, {2, 0, 0}, {0, 0, 0}, 0.75f, 1.0f, 0.0f);
        NiRefPtr<RecordingSpawnModifier> spSpawn = new RecordingSpawnModifier;
        NiRefPtr<NiPSysAgeDeathModifier> spDeath = new NiPSysAgeDeathModifier;
        spDeath->SetSpawnOnDeath(kCase.m_bSpawnOnDeath);
        spDeath->SetSpawnModifier(kCase.m_bSpawnModifier ? spSpawn : nullptr);
        spSystem->AddModifier(spDeath);
        // The spawn modifier joins the system in all three cases. In the last one it still gets no
        // call, because the age and death modifier goes by its own link and does not search the
        // system.
        spSystem->AddModifier(spSpawn);
        spDeath->Update(1.0f, pkData);

        EXPECT_EQ(pkData->GetActiveVertexCount(), 1) << kCase.m_pcLabel;
        // Must stop the test on a mismatch, as the checks below index the first two calls.
        ASSERT_EQ(spSpawn->m_kCalls.size(), kCase.m_uiCalls) << kCase.m_pcLabel;
        if (kCase.m_uiCalls) {
            // From the last slot down.
            EXPECT_EQ(spSpawn->m_kCalls[0].m_usParent, 2);
            EXPECT_EQ(spSpawn->m_kCalls[0].m_fParentId, 2.0f);
            // The event time is the update time plus life span minus age, the moment the life span
            // ran out: 1 + 1 - 1.75 = 0.25.
            EXPECT_EQ(spSpawn->m_kCalls[0].m_fEventTime, 1.0f + 1.0f - 1.75f);
            EXPECT_EQ(spSpawn->m_kCalls[1].m_usParent, 1);
            EXPECT_EQ(spSpawn->m_kCalls[1].m_fParentId, 1.0f);
            EXPECT_EQ(spSpawn->m_kCalls[1].m_fTime, 1.0f);
            // About 0.7. The expression is evaluated in the order time, life span, age, because
            // 1.2 has no exact float form and another order could round differently under this
            // exact comparison.
            EXPECT_EQ(spSpawn->m_kCalls[1].m_fEventTime, 1.0f + 1.2f - 1.5f);
            EXPECT_EQ(spSpawn->m_kCalls[1].m_pkSystem, spSystem);
        }
    }
}

// ---- position ----

TEST_F(BasicModifierTest, ThePositionModifierMovesParticlesAddedInTheSameUpdateToo) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 2);
    NiPSysData* pkData = spSystem->GetPSysData();
    // Each particle moves by its velocity times the time since its own last update. This one goes
    // from x = 1 by 2 * (1 - 0) to 3; the next has a step of only 0.25, giving y = 1 - 0.25 = 0.75
    // and z = 4 * 0.25 = 1.
    SetParticle(*pkData, 0, {1, 0, 0}, {2, 0, 0}, 0.0f, 10.0f, 0.0f);
    SetParticle(*pkData, 1, {0, 1, 0}, {0, -1, 4}, 0.0f, 10.0f, 0.75f);
    // Emitted at 1.0 with an age of 0.5.
    const std::uint16_t usNew = pkData->AddParticle();
    SetParticle(*pkData, usNew, {0, 0, 0}, {0, 0, 2}, 0.5f, 10.0f, 0.5f);
    NiRefPtr<NiPSysPositionModifier> spMove = new NiPSysPositionModifier;
    spSystem->AddModifier(spMove);

    spMove->Update(1.0f, pkData);
    ASSERT_EQ(pkData->GetActiveVertexCount(), 3);
    // The update also takes in the newly added particles: they are moved once and no longer count
    // as added, while the live count stays at 3.
    EXPECT_EQ(pkData->GetNumAddedParticles(), 0);
    EXPECT_EQ(pkData->GetVertices()[0], NiPoint3(3, 0, 0));
    EXPECT_EQ(pkData->GetVertices()[1], NiPoint3(0, 0.75f, 1));
    EXPECT_EQ(pkData->GetVertices()[2], NiPoint3(0, 0, 1));
    for (std::uint16_t us = 0; us < 3; us++) {
        // The stamp makes the next update start from here; without it the same stretch of time
        // would be applied again.
        EXPECT_EQ(pkData->GetParticleInfo()[us].m_fLastUpdate, 1.0f) << us;
    }
}

// ---- bound update ----

// BoundSystem
//   usLive particles of a capacity of usCapacity at the origin without extent (sizes 0).
NiRefPtr<NiParticleSystem> BoundSystem(std::uint16_t usCapacity, std::uint16_t usLive) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(usCapacity, usLive);
    // Runs over the whole capacity and not just the live particles, so slots brought to life later
    // have no extent either. The system must have been made with a size array.
    for (std::uint16_t us = 0; us < usCapacity; us++) {
        spSystem->GetPSysData()->GetSizes()[us] = 0.0f;
    }
    return spSystem;
}

TEST_F(BasicModifierTest, WithoutLiveParticlesTheBoundIsTheZeroSphere) {
    NiRefPtr<NiParticleSystem> spSystem = BoundSystem(200, 200);
    NiPSysData* pkData = spSystem->GetPSysData();
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
    spBound->SetUpdateSkip(3);
    // One particle with an extent gives a bound that is not zero, so the reset below can be told
    // apart from a bound that was empty all along.
    pkData->GetSizes()[0] = 1.0f;
    spBound->Update(0.0f, pkData);
    ASSERT_EQ(spBound->GetCurrentSubset(), 1);
    ASSERT_NE(pkData->GetBound().GetRadius(), 0.0f);

    // With nothing alive, the update resets the bound and returns the subset to 0 instead of
    // moving on from 1 to 2.
    pkData->SetActiveVertexCount(0);
    spBound->Update(0.0f, pkData);
    EXPECT_EQ(pkData->GetBound(), NiBound());
    EXPECT_EQ(spBound->GetCurrentSubset(), 0);
}

TEST_F(BasicModifierTest, AnAutomaticSkipComesFromTheCapacityAndIsKept) {
    struct Case {
        std::uint16_t m_usCapacity;
        std::uint16_t m_usLive;
        // The skip expected after the update: capacity / 50 + 1 in whole numbers, so 49 gives 1,
        // 50 gives 2 and 65535 gives 1310 + 1 = 1311. The live count does not enter, as the row
        // with 30 of 120 alive shows.
        std::int16_t m_sSkip;
        // 1 when the step is above 1. With a step of 1 the only subset was just measured, so the
        // counter wraps to 0.
        std::uint16_t m_usNextSubset;
    };
    const Case akCases[] = {
        {120, 30, 3, 0},  // step min(3, 1) = 1: every particle every update
        {120, 120, 3, 1}, // step min(3, 3) = 3
        {49, 49, 1, 0},   {50, 50, 2, 1}, {0xFFFF, 0xFFFF, 1311, 1},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = BoundSystem(kCase.m_usCapacity, kCase.m_usLive);
        NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
        spBound->SetUpdateSkip(-1);
        spBound->Update(0.0f, spSystem->GetPSysData());
        EXPECT_EQ(spBound->GetUpdateSkip(), kCase.m_sSkip) << kCase.m_usCapacity;
        EXPECT_EQ(spBound->GetCurrentSubset(), kCase.m_usNextSubset) << kCase.m_usCapacity;
    }
    // A save writes the chosen skip.
    NiRefPtr<NiParticleSystem> spSystem = BoundSystem(120, 30);
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
    spBound->SetUpdateSkip(-1);
    spBound->Update(0.0f, spSystem->GetPSysData());
    SingleObjectStream kWriter;
    const std::vector<std::uint8_t> kBytes = kWriter.Save(spBound);
    ASSERT_GE(kBytes.size(), 2u);
    // The skip is the last field of the record, low byte first, so 3 is stored as the bytes 3 and
    // 0.
    EXPECT_EQ(kBytes[kBytes.size() - 2], 3);
    EXPECT_EQ(kBytes[kBytes.size() - 1], 0);
}

TEST_F(BasicModifierTest, UpdatesMeasureOneSubsetEachAndTheBoundIsTheirUnion) {
    // 150 live particles and skip 3: step 3. All sit at the origin without extent except one
    // marker in each subset.
    NiRefPtr<NiParticleSystem> spSystem = BoundSystem(150, 150);
    NiPSysData* pkData = spSystem->GetPSysData();
    // A subset holds every third particle from its own number on, so index 3 falls into subset 0,
    // index 4 into subset 1 and index 5 into subset 2.
    pkData->GetVertices()[3] = NiPoint3(10, 0, 0);
    pkData->GetVertices()[4] = NiPoint3(0, 10, 0);
    pkData->GetVertices()[5] = NiPoint3(0, 0, 10);
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
    spBound->SetUpdateSkip(3);

    // Each subset spans from the origin to its marker 10 units away, so its sphere is centred
    // halfway with radius 5.
    const NiBound akSubsets[] = {NiBound({5, 0, 0}, 5), NiBound({0, 5, 0}, 5),
                                 NiBound({0, 0, 5}, 5)};
    // The fourth update comes back to subset 0, showing that the counter wraps at the step.
    const std::uint16_t ausMeasured[] = {0, 1, 2, 0};
    for (std::uint16_t usMeasured : ausMeasured) {
        EXPECT_EQ(spBound->GetCurrentSubset(), usMeasured);
        spBound->Update(0.0f, pkData);
        EXPECT_EQ(spBound->GetSubsetBound(usMeasured), akSubsets[usMeasured]) << usMeasured;
    }
    // Merging spheres can depend on the order, so the expected bound is built from subset 0
    // upwards.
    NiBound kUnion = akSubsets[0];
    kUnion.Merge(akSubsets[1]);
    kUnion.Merge(akSubsets[2]);
    EXPECT_EQ(pkData->GetBound(), kUnion);
    EXPECT_EQ(spBound->GetCurrentSubset(), 1);
}

TEST_F(BasicModifierTest, EntriesFromTheStepOnAreEmptiedWhenTheStepShrinks) {
    // Skip 5 with 250 live particles: step 5; with 100: step 3.
    NiRefPtr<NiParticleSystem> spSystem = BoundSystem(250, 250);
    NiPSysData* pkData = spSystem->GetPSysData();
    for (std::uint16_t us = 0; us < 250; us++) {
        // Spreads the particles along x so that each of the five subsets gets a radius above 0.
        pkData->GetVertices()[us] = NiPoint3(us, 0, 0);
    }
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
    spBound->SetUpdateSkip(5);
    // Five updates measure each of the five subsets once and bring the counter back to 0, so the
    // shrink begins at the start of a round.
    for (int i = 0; i < 5; i++) {
        spBound->Update(0.0f, pkData);
    }
    ASSERT_NE(spBound->GetSubsetBound(3).GetRadius(), 0.0f);
    ASSERT_NE(spBound->GetSubsetBound(4).GetRadius(), 0.0f);
    ASSERT_EQ(spBound->GetCurrentSubset(), 0);

    pkData->SetActiveVertexCount(100);
    spBound->Update(0.0f, pkData);
    // At step 3 the counter runs through 0, 1 and 2 only. Entries 3 and 4 would never be measured
    // again and would keep the extents of the 250 particles, so the update has to empty them.
    EXPECT_EQ(spBound->GetSubsetBound(3), NiBound());
    EXPECT_EQ(spBound->GetSubsetBound(4), NiBound());
    EXPECT_EQ(spBound->GetCurrentSubset(), 1);
}

struct ExtentCase {
    const char* m_pcLabel;
    bool m_bSizes;
    bool m_bRadii;
    float m_fExtent;
};

TEST_F(BasicModifierTest, AParticleReachesItsSizeTimesItsRadiusAMissingOneCountingAsOne) {
    const ExtentCase akCases[] = {
        {"radius 0.5 and size 2", true, true, 1.0f},
        {"no sizes", false, true, 0.5f},
        {"no radii", true, false, 2.0f},
        {"neither", false, false, 1.0f},
    };
    for (const ExtentCase& kCase : akCases) {
        // Selects which optional arrays the data is created with. Sizes and radii are written
        // below only where their array was requested.
        DataArrays kArrays;
        kArrays.m_bSizes = kCase.m_bSizes;
        kArrays.m_bRadii = kCase.m_bRadii;
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(1, 1, kArrays);
        NiPSysData* pkData = spSystem->GetPSysData();
        pkData->GetVertices()[0] = NiPoint3(1, 2, 3);
        if (kCase.m_bSizes) {
            pkData->GetSizes()[0] = 2.0f;
        }
        if (kCase.m_bRadii) {
            pkData->GetRadii()[0] = 0.5f;
        }
        NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
        // A skip of 1 gives a step of 1, so a single update measures the particle and completes
        // the bound.
        spBound->SetUpdateSkip(1);
        spBound->Update(0.0f, pkData);
        // Half the diagonal of the cube of side twice the extent.
        EXPECT_EQ(pkData->GetBound().GetCenter(), NiPoint3(1, 2, 3)) << kCase.m_pcLabel;
        EXPECT_EQ(pkData->GetBound().GetRadius(), kCase.m_fExtent * std::sqrt(3.0f))
            << kCase.m_pcLabel;
    }
}

// ---- the shared random sequence ----

TEST_F(BasicModifierTest, TheBasicModifiersDrawNoRandomNumbers) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(200, 150);
    NiPSysData* pkData = spSystem->GetPSysData();
    // Odd particles have a life span of 0.5 and die in the update at 1.0; even ones last 5 and are
    // still moved and measured at 2.0. Both paths are therefore run.
    for (std::uint16_t us = 0; us < 150; us++) {
        SetParticle(*pkData, us, {static_cast<float>(us), 0, 0}, {1, 1, 1}, 0.0f,
                    us % 2 ? 0.5f : 5.0f, 0.0f);
    }
    pkData->AddParticle();
    // Particles of the generation the spawn modifier stops at die and spawn nothing.
    NiRefPtr<NiPSysSpawnModifier> spSpawn = Named<NiPSysSpawnModifier>("spawn", 9);
    spSpawn->SetNumSpawnGenerations(0);
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = Named<NiPSysAgeDeathModifier>("death", 0);
    spDeath->SetSpawnOnDeath(true);
    spDeath->SetSpawnModifier(spSpawn);
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = Named<NiPSysBoundUpdateModifier>("bound", 2);
    spBound->SetUpdateSkip(-1);
    // The order numbers place ageing at 0, before moving at 1, which overwrites the last update
    // time, and measuring at 2, which needs the final positions.
    spSystem->AddModifier(spDeath);
    spSystem->AddModifier(Named<NiPSysPositionModifier>("move", 1));
    spSystem->AddModifier(spBound);
    spSystem->AddModifier(spSpawn);

    // Seeds the shared sequence just before the updates. A single draw by a modifier would shift
    // it, and the next number would no longer be the first one after this seed.
    msvcrt::srand(4711);
    spSystem->UpdateSystem(0.0f);
    spSystem->UpdateSystem(1.0f);
    spSystem->UpdateSystem(2.0f);
    // Makes sure particles really died, since otherwise the death and spawn path would not have
    // been tested for draws.
    ASSERT_LT(pkData->GetActiveVertexCount(), 150);
    EXPECT_TRUE(NextDrawIsFirstAfter(4711));
}

} // namespace
