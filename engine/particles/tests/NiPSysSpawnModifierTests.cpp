/*
 * Checks how a spawn modifier turns a parent particle into children: whether and how many, with
 * what velocity, age and looks, and how its parameters are saved, compared and printed. SpawnScene
 * builds a small system around a known parent; a typical test sets parameters, seeds the shared
 * random sequence, spawns, and reads the pending children behind the live particles.
 * SpawnParticles takes one draw for the percentage and one for the count before the four of each
 * child, while SpawnParticle starts at those four. Seeds are picked by draw position, so changing
 * the order of draws breaks many cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using SpawnModifierTest = ParticleTest;

// A system with a spawn modifier and its parent particle in slot 0 at (1, 2, 3), moving with
// kVelocity; usCapacity slots, usLive live.
struct SpawnScene {
    // The defaults leave 15 free slots behind one live parent, room for the largest brood made
    // with them, the eight of the at-rest test. Slot 16 is then the first index out of range.
    SpawnScene(const NiPoint3& kVelocity, std::uint16_t usCapacity = 16, std::uint16_t usLive = 1,
               const DataArrays& kArrays = {})
        : m_spSystem(MakeSystem(usCapacity, usLive, kArrays)), m_spSpawn(new NiPSysSpawnModifier) {
        m_spSpawn->SetName("spawn");
        m_spSystem->AddModifier(m_spSpawn);
        SetParticle(*Data(), 0, {1, 2, 3}, kVelocity);
    }

    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }

    // Child
    //   The record of the k-th particle spawned (the pending ones follow the live one).
    const NiParticleInfo& Child(std::uint16_t usK = 0) const {
        // Nothing checks usK against the number pending, so the caller has to know that the child
        // exists. With one live particle the base is 1, and Child(2) reads slot 3.
        return Data()->GetParticleInfo()[Data()->GetAddedParticlesBase() + usK];
    }
    const NiPoint3& ChildPosition(std::uint16_t usK = 0) const {
        return Data()->GetVertices()[Data()->GetAddedParticlesBase() + usK];
    }

    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<NiPSysSpawnModifier> m_spSpawn;
};

// The tolerance bounds each axis and not the distance. A failed check doesn't stop the test, so
// the label is needed to tell which row of a table it came from.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance,
                const std::string& kLabel) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kLabel;
}

// ---- how many ----

TEST_F(SpawnModifierTest, TheCountRoundsItsFractionAboveOneHalfUp) {
    // The value is truncated toward zero before its fraction is judged, so 1.5 adds 1 and 1.51
    // adds 2, while a negative value has no fraction above one half: 5 with -2.51 drops 2 and
    // gives 3. The result has a floor of one, which is why 0 with 0.4 gives 1. The same floor
    // catches 0xFFFF + 1, which wraps to 0 in 16 bits.
    struct Case {
        std::uint16_t m_usMin;
        float m_fX;
        std::uint16_t m_usCount;
    };
    const Case akCases[] = {
        {2, 1.5f, 3},   {2, 1.51f, 4}, {2, 0.0f, 2},  {2, 3.0f, 5},      {0, 0.0f, 1},
        {0, 0.4f, 1},   {0, 0.6f, 1},  {5, -3.0f, 2}, {5, -1.5f, 4},     {5, -0.6f, 5},
        {5, -2.51f, 3}, {1, 0.5f, 1},  {0, 1.7f, 2},  {0xFFFF, 1.0f, 1},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(NiPSysSpawnModifier::ComputeSpawnCount(kCase.m_usMin, kCase.m_fX),
                  kCase.m_usCount)
            << kCase.m_usMin << " + " << kCase.m_fX;
    }
}

// A maximum below the minimum is accepted: the difference is then negative and the count runs down
// from the minimum.
struct CountCase {
    std::uint16_t m_usMin;
    std::uint16_t m_usMax;
    int m_iDraw; // the second draw: the first decides whether the parent spawns at all
    std::uint16_t m_usCount;
};

// For 2 to 5, draw 16383 scales to about 1.49995 and adds 1, while 16384 scales to about 1.50005,
// just above one half, and adds 2. From 5 to 2 the same 16384 gives -1.50005, which truncates to
// -1 and leaves 4.
TEST_F(SpawnModifierTest, AParentSpawnsMinPlusTheScaledDrawOfMaxMinusMin) {
    const CountCase akCases[] = {
        {2, 5, 0, 2},     {2, 5, 16383, 3}, {2, 5, 16384, 4}, {2, 5, 16493, 4},
        {2, 5, 32767, 5}, {0, 0, 0, 1},     {0, 0, 32767, 1}, {5, 2, 0, 5},
        {5, 2, 1, 5},     {5, 2, 16384, 4}, {5, 2, 32767, 2}, {1, 1, 20000, 1},
    };
    for (const CountCase& kCase : akCases) {
        SpawnScene kScene({1, 0, 0});
        kScene.m_spSpawn->SetMinNumToSpawn(kCase.m_usMin);
        kScene.m_spSpawn->SetMaxNumToSpawn(kCase.m_usMax);
        // Positions count from 0, so 1 is the second draw. The first is whatever the seed happens
        // to give, and the modifier's default percentage has to let it pass.
        msvcrt::srand(SeedForDraw(kCase.m_iDraw, 1));
        kScene.m_spSpawn->SpawnParticles(1.0f, 1.0f, 0, kScene.m_spSystem);
        EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), kCase.m_usCount)
            << kCase.m_usMin << " to " << kCase.m_usMax << ", draw " << kCase.m_iDraw;
    }
}

// The generation is checked before anything is drawn, so a parent refused there leaves the random
// sequence untouched. The percentage comes next and refuses at a cost of one value. A parent that
// passes costs six: percentage, count and the four of its child.
TEST_F(SpawnModifierTest, GenerationsAndThePercentageDecideWhetherAParentSpawns) {
    struct Case {
        const char* m_pcLabel;
        std::uint16_t m_usGenerations;
        std::uint16_t m_usParentGeneration;
        float m_fPercentage;
        int m_iFirstDraw;
        bool m_bSpawns;
        int m_iDraws; // taken from the shared sequence
    };
    // Equality passes the percentage check: a draw of 0 spawns at percentage 0, and at percentage
    // 1 even the top draw, which scales to exactly 1, spawns. A strict comparison would turn both
    // away.
    const Case akCases[] = {
        {"an emitted parent spawns", 1, 0, 1.0f, 32767, true, 6},
        {"its children do not", 1, 1, 1.0f, 0, false, 0},
        {"nor later generations", 2, 5, 1.0f, 0, false, 0},
        {"the second generation spawns with two", 2, 1, 1.0f, 100, true, 6},
        {"percentage 0 spawns on a draw of 0", 1, 0, 0.0f, 0, true, 6},
        {"percentage 0 with any other draw", 1, 0, 0.0f, 1, false, 1},
        {"a draw equal to the percentage spawns", 1, 0, 16384 * NI_UNIT_RANDOM_FACTOR, 16384, true,
         6},
        {"a draw above it does not", 1, 0, 16384 * NI_UNIT_RANDOM_FACTOR, 16385, false, 1},
    };
    for (const Case& kCase : akCases) {
        SpawnScene kScene({1, 0, 0});
        kScene.m_spSpawn->SetNumSpawnGenerations(kCase.m_usGenerations);
        kScene.m_spSpawn->SetPercentageSpawned(kCase.m_fPercentage);
        // A parent spawns while its generation is below the number of generations: 0 < 1 and 1 < 2
        // hold, 1 < 1 and 5 < 2 don't.
        kScene.Data()->GetParticleInfo()[0].m_usGeneration = kCase.m_usParentGeneration;
        const unsigned int uiSeed = SeedForDraw(kCase.m_iFirstDraw, 0);
        msvcrt::srand(uiSeed);
        kScene.m_spSpawn->SpawnParticles(1.0f, 1.0f, 0, kScene.m_spSystem);
        EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), kCase.m_bSpawns ? 1 : 0)
            << kCase.m_pcLabel;
        if (kCase.m_bSpawns) {
            EXPECT_EQ(kScene.Child().m_usGeneration, kCase.m_usParentGeneration + 1)
                << kCase.m_pcLabel;
        }
        // The next value reveals how many were consumed: it is the one at position 1 after a
        // refused percentage and at position 6 after a spawn.
        const int iNext = msvcrt::rand();
        EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, kCase.m_iDraws)) << kCase.m_pcLabel;
    }
}

TEST_F(SpawnModifierTest, AFullStoreTakesOnlyWhatFitsWithoutFurtherDraws) {
    // Room for one more and three to spawn.
    SpawnScene kScene({1, 0, 0}, 3, 2);
    // Capacity 3 less 2 live leaves one slot. The count is drawn even though minimum and maximum
    // are equal, and children that don't fit draw nothing; drawing for all three would take 2 + 3
    // x 4 = 14 values instead of 6.
    kScene.m_spSpawn->SetMinNumToSpawn(3);
    kScene.m_spSpawn->SetMaxNumToSpawn(3);
    const unsigned int uiSeed = 99;
    msvcrt::srand(uiSeed);
    kScene.m_spSpawn->SpawnParticles(1.0f, 1.0f, 0, kScene.m_spSystem);
    EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), 1);
    // The pending particles start right after the live ones, so the child takes slot 2, the last
    // of the store.
    EXPECT_EQ(kScene.Data()->GetAddedParticlesBase(), 2);
    // The percentage and count draws, then one child's four.
    const int iNext = msvcrt::rand();
    EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, 6));
}

// ---- the child ----

struct DirectionCase {
    const char* m_pcLabel;
    NiPoint3 m_kParent;
    NiPoint3 m_kChild;
};

// Above a horizontal speed of 0.01 the direction comes from a rotation built on the parent's
// velocity, below it from the identity or its negation. (0.008, 0.008) has a horizontal speed of
// about 0.0113 and (0.005, 0.005) about 0.0071. The speed is kept either way, so the second
// parent's child moves straight up at 0.0071.
TEST_F(SpawnModifierTest, WithoutChaosAChildMovesLikeItsParentOrAlongTheZAxis) {
    const DirectionCase akCases[] = {
        {"a horizontal parent", {3, 4, 0}, {3, 4, 0}},
        {"a slanted parent", {1, -2, 2}, {1, -2, 2}},
        {"horizontal speed just above 0.01", {0.008f, 0.008f, 1}, {0.008f, 0.008f, 1}},
        {"too little horizontal speed: the identity",
         {0.005f, 0.005f, 0},
         {0, 0, std::sqrt(0.00005f)}},
        {"straight up: the identity", {0, 0, 2}, {0, 0, 2}},
        {"straight down: the negated identity", {0, 0, -3}, {0, 0, -3}},
        {"at rest", {0, 0, 0}, {0, 0, 0}},
    };
    for (const DirectionCase& kCase : akCases) {
        SpawnScene kScene(kCase.m_kParent);
        kScene.m_spSpawn->SpawnParticle(1.0f, 1.0f, 0, kScene.m_spSystem);
        ASSERT_EQ(kScene.Data()->GetNumAddedParticles(), 1) << kCase.m_pcLabel;
        ExpectNear(kScene.Child().m_kVelocity, kCase.m_kChild, 2e-6f, kCase.m_pcLabel);
        EXPECT_EQ(kScene.ChildPosition(), NiPoint3(1, 2, 3)) << kCase.m_pcLabel;
    }
}

TEST_F(SpawnModifierTest, AParentAtRestHasChildrenAtRestWhateverTheChaos) {
    SpawnScene kScene({0, 0, 0});
    // The speed chaos can multiply the speed by up to 4, but the speed is 0. The eight children
    // stay pending together in slots 1 to 8, so Child(i) reads the one just made.
    kScene.m_spSpawn->SetSpawnDirChaos(1.0f);
    kScene.m_spSpawn->SetSpawnSpeedChaos(3.0f);
    for (int i = 0; i < 8; i++) {
        kScene.m_spSpawn->SpawnParticle(1.0f, 1.0f, 0, kScene.m_spSystem);
        EXPECT_EQ(kScene.Child(static_cast<std::uint16_t>(i)).m_kVelocity, NiPoint3::ZERO) << i;
    }
}

// The draws of one child: speed, declination, planar angle, life span.
TEST_F(SpawnModifierTest, TheSignOfTheTurnPicksWhichRotationCarriesTheChaosDirection) {
    // A declination of a quarter turn: the child direction lies in the plane normal to +z. For
    // the parent (0, 3, 4) the general rotation turns +z onto the parent's direction when the
    // planar angle is three quarters of a turn (d about -y), and the parent's direction onto
    // +z at a quarter turn (d about +y).
    struct Case {
        const char* m_pcLabel;
        int m_iPlanarDraw;
        NiPoint3 m_kChild;
    };
    const Case akCases[] = {
        {"d about +y: s > 0", 8192, {0, 4, 3}},
        {"d about -y: s < 0", 24575, {0, -4, 3}},
    };
    for (const Case& kCase : akCases) {
        SpawnScene kScene({0, 3, 4});
        // Position 2 is the planar angle, as SpawnParticle takes no percentage or count draw. 8192
        // / 32767 is about 0.250008 of a turn and 24575 / 32767 about 0.749992. 32767 isn't
        // divisible by 4, so no draw gives an exact quarter, and the tolerance below is wider than
        // in the other tests.
        const unsigned int uiSeed = SeedForDraw(kCase.m_iPlanarDraw, 2);
        const int iDeclinationDraw = DrawAfterSeed(uiSeed, 1);
        // The seed fixes the declination draw as well, so the chaos is solved from it: a draw of
        // 20000 needs a chaos of about 0.819. A draw of 0 would make the next statement divide by
        // zero.
        ASSERT_NE(iDeclinationDraw, 0);
        // Chaos x pi x draw / 32767 = pi / 2.
        kScene.m_spSpawn->SetSpawnDirChaos(0.5f * 32767.0f / static_cast<float>(iDeclinationDraw));
        msvcrt::srand(uiSeed);
        kScene.m_spSpawn->SpawnParticle(1.0f, 1.0f, 0, kScene.m_spSystem);
        // Direction chaos leaves the speed alone: both expected vectors have length 5, like the
        // parent (0, 3, 4).
        ExpectNear(kScene.Child().m_kVelocity, kCase.m_kChild, 2e-3f, kCase.m_pcLabel);
    }
}

TEST_F(SpawnModifierTest, TheSpeedGrowsByUpToTheSpeedChaos) {
    struct Case {
        int m_iSpeedDraw;
        float m_fSpeed;
    };
    // The factor is 1 + chaos x draw / 32767, so children get faster but not slower. With a chaos
    // of 0.5, draw 0 keeps 5, 16384 gives about 6.25 and 32767 gives 7.5.
    const Case akCases[] = {
        {0, 5.0f}, {32767, 7.5f}, {16384, 5.0f * (1.0f + 0.5f * 16384.0f / 32767.0f)}};
    for (const Case& kCase : akCases) {
        SpawnScene kScene({0, 3, 4});
        kScene.m_spSpawn->SetSpawnSpeedChaos(0.5f);
        msvcrt::srand(SeedForDraw(kCase.m_iSpeedDraw, 0));
        kScene.m_spSpawn->SpawnParticle(1.0f, 1.0f, 0, kScene.m_spSystem);
        EXPECT_NEAR(kScene.Child().m_kVelocity.Length(), kCase.m_fSpeed, 1e-5f)
            << kCase.m_iSpeedDraw;
        // Without direction chaos the child keeps the parent's direction.
        ExpectNear(kScene.Child().m_kVelocity * (1.0f / kCase.m_fSpeed), {0, 0.6f, 0.8f}, 1e-6f,
                   "direction");
    }
}

TEST_F(SpawnModifierTest, TheLifeSpanVariesByHalfTheVariationEitherWay) {
    struct Case {
        int m_iLifeDraw;
        float m_fLifeSpan;
    };
    // The variation is the full width of the range around the life span: 2 - 1 / 2 = 1.5 at the
    // lowest draw and 2 + 1 / 2 = 2.5 at the highest.
    const Case akCases[] = {{0, 1.5f}, {32767, 2.5f}};
    for (const Case& kCase : akCases) {
        SpawnScene kScene({1, 0, 0});
        kScene.m_spSpawn->SetLifeSpan(2.0f);
        kScene.m_spSpawn->SetLifeSpanVar(1.0f);
        // The life span is the last of a child's four draws, at position 3; a draw added before it
        // would shift this seed onto another quantity.
        msvcrt::srand(SeedForDraw(kCase.m_iLifeDraw, 3));
        kScene.m_spSpawn->SpawnParticle(1.0f, 1.0f, 0, kScene.m_spSystem);
        EXPECT_EQ(kScene.Child().m_fLifeSpan, kCase.m_fLifeSpan) << kCase.m_iLifeDraw;
    }
}

TEST_F(SpawnModifierTest, AChildIsAsOldAsTheTimeSinceItsParentsEvent) {
    SpawnScene kScene({1, 0, 0});
    kScene.m_spSpawn->SpawnParticles(1.0f, 0.9f, 0, kScene.m_spSystem);
    ASSERT_EQ(kScene.Data()->GetNumAddedParticles(), 1);
    // The exact check repeats the float subtraction because 1.0f - 0.9f is not the float nearest
    // 0.1; the near check beside it states the plain value.
    EXPECT_EQ(kScene.Child().m_fAge, 1.0f - 0.9f);
    EXPECT_NEAR(kScene.Child().m_fAge, 0.1f, 1e-6f);
    EXPECT_EQ(kScene.Child().m_fLastUpdate, 1.0f - (1.0f - 0.9f));
    EXPECT_NEAR(kScene.Child().m_fLastUpdate, 0.9f, 1e-6f);

    // The position modifier then moves it for the 0.1 since the event.
    kScene.Data()->ResolveAddedParticles();
    EXPECT_EQ(kScene.Data()->GetActiveVertexCount(), 2);
}

TEST_F(SpawnModifierTest, AChildTakesItsParentsLooksWhereBothSystemsKeepThem) {
    // One layout adds rotations to the default arrays, the other drops colours, radii and sizes. A
    // look is carried over where both stores have its array; the bare case shows that spawning
    // still works without them.
    DataArrays kAll;
    kAll.m_bRotations = true;
    DataArrays kBare;
    kBare.m_bColors = false;
    kBare.m_bRadii = false;
    kBare.m_bSizes = false;
    for (const bool bOwnHasAll : {true, false}) {
        // Declared ahead of the systems so that it outlives them: the recorder is given a pointer
        // to it, and locals are destroyed in reverse order.
        std::vector<ModifierCall> kLog;
        SpawnScene kParent({1, 0, 0}, 4, 1, kAll);
        NiPSysData* pkParent = kParent.Data();
        pkParent->GetColors()[0] = NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f);
        pkParent->GetRadii()[0] = 0.7f;
        pkParent->GetSizes()[0] = 1.5f;
        pkParent->GetRotationAngles()[0] = 2.5f;
        pkParent->GetRotationAxes()[0] = NiPoint3(0, 1, 0);
        pkParent->GetRotationSpeeds()[0] = -3.0f;
        pkParent->GetParticleInfo()[0].m_usGeneration = 4;

        // The spawn modifier lives in the other system, which places the children.
        NiRefPtr<NiParticleSystem> spOwn = MakeSystem(4, 0, bOwnHasAll ? kAll : kBare);
        NiRefPtr<NiPSysSpawnModifier> spSpawn = new NiPSysSpawnModifier;
        // The parent is of generation 4, so the limit has to be above 4 for it to spawn at all.
        spSpawn->SetNumSpawnGenerations(10);
        // An inactive modifier still answers a direct call to SpawnParticles, as the added child
        // below shows.
        spSpawn->SetActive(false);
        spOwn->AddModifier(spSpawn);
        spOwn->AddModifier(new RecordingModifier("log", 0, &kLog));
        spSpawn->SpawnParticles(1.0f, 1.0f, 0, kParent.m_spSystem);

        NiPSysData* pkOwn = spOwn->GetPSysData();
        // The children's system has no live particles, so its first pending slot is 0.
        ASSERT_EQ(pkOwn->GetNumAddedParticles(), 1) << bOwnHasAll;
        EXPECT_EQ(pkParent->GetNumAddedParticles(), 0) << bOwnHasAll;
        EXPECT_EQ(pkOwn->GetParticleInfo()[0].m_usGeneration, 5) << bOwnHasAll;
        if (bOwnHasAll) {
            EXPECT_EQ(pkOwn->GetColors()[0], NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
            EXPECT_EQ(pkOwn->GetRadii()[0], 0.7f);
            EXPECT_EQ(pkOwn->GetSizes()[0], 1.5f);
            EXPECT_EQ(pkOwn->GetRotationAngles()[0], 2.5f);
            EXPECT_EQ(pkOwn->GetRotationAxes()[0], NiPoint3(0, 1, 0));
            EXPECT_EQ(pkOwn->GetRotationSpeeds()[0], -3.0f);
        }
        // Every modifier of the children's system initialises the child.
        ASSERT_EQ(kLog.size(), 1u) << bOwnHasAll;
        EXPECT_EQ(kLog[0].m_kCall, "Initialize");
        EXPECT_EQ(kLog[0].m_usSlot, 0);
    }
}

TEST_F(SpawnModifierTest, AParentOfAnotherSystemIsCarriedIntoTheSpawningSystemsFrame) {
    // The parent's system 10 units along x, turned a quarter about z (which takes +x to -y);
    // the spawning system raised by 2 and scaled by 2. Neither keeps world coordinates.
    SpawnScene kParent({1, 0, 0});
    kParent.m_spSystem->SetWorldSpace(false);
    kParent.Data()->GetVertices()[0] = NiPoint3(1, 0, 0);
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(NI_HALF_PI);
    kParent.m_spSystem->SetRotate(kTurn);
    kParent.m_spSystem->SetTranslate(10, 0, 0);
    // Spawning reads the world transforms, so the turn and offset set above have to be worked into
    // them first. The other system needs the same call.
    kParent.m_spSystem->UpdateWorldData();

    NiRefPtr<NiParticleSystem> spOwn = MakeSystem(4, 0);
    spOwn->SetWorldSpace(false);
    spOwn->SetTranslate(0, 0, 2);
    spOwn->SetScale(2.0f);
    spOwn->UpdateWorldData();
    NiRefPtr<NiPSysSpawnModifier> spSpawn = new NiPSysSpawnModifier;
    // The first child is of generation 1 and later acts as a parent itself, which a limit of 1
    // would refuse.
    spSpawn->SetNumSpawnGenerations(2);
    spOwn->AddModifier(spSpawn);

    spSpawn->SpawnParticles(1.0f, 1.0f, 0, kParent.m_spSystem);
    NiPSysData* pkOwn = spOwn->GetPSysData();
    ASSERT_EQ(pkOwn->GetNumAddedParticles(), 1);
    // World (10, -1, 0), moving along -y; the scale does not touch the velocity.
    ExpectNear(pkOwn->GetVertices()[0], {5, -0.5f, -1}, 1e-6f, "position");
    ExpectNear(pkOwn->GetParticleInfo()[0].m_kVelocity, {0, -1, 0}, 1e-6f, "velocity");

    // In one system nothing is carried: the pending child spawns a grandchild in place.
    spSpawn->SpawnParticles(1.0f, 1.0f, 0, spOwn);
    EXPECT_EQ(pkOwn->GetVertices()[1], pkOwn->GetVertices()[0]);
}

TEST_F(SpawnModifierTest, NothingSpawnsWithoutASystemOrData) {
    SpawnScene kScene({1, 0, 0});
    // Never added to a system, this modifier has nowhere to place a child, even though the parent
    // it is given could spawn.
    NiRefPtr<NiPSysSpawnModifier> spLoose = new NiPSysSpawnModifier;
    spLoose->SpawnParticles(1.0f, 1.0f, 0, kScene.m_spSystem);
    NiRefPtr<NiParticleSystem> spEmpty = new NiParticleSystem;
    kScene.m_spSpawn->SpawnParticles(1.0f, 1.0f, 0, spEmpty);
    kScene.m_spSpawn->SpawnParticles(1.0f, 1.0f, 0, nullptr);
    // A parent slot past the capacity.
    kScene.m_spSpawn->SpawnParticles(1.0f, 1.0f, 16, kScene.m_spSystem);
    kScene.m_spSpawn->SpawnParticle(1.0f, 1.0f, 16, kScene.m_spSystem);
    EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), 0);
    // The update does nothing either.
    kScene.m_spSpawn->Update(2.0f, kScene.Data());
    EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), 0);
}

// ---- the record ----

NiRefPtr<NiPSysSpawnModifier> SampleSpawner() {
    // The parameters all differ, so two swapped fields show up in the record. Their fractions are
    // sums of powers of two and pass through float and text unchanged.
    NiRefPtr<NiPSysSpawnModifier> spSpawn = new NiPSysSpawnModifier;
    spSpawn->SetName("spawn");
    spSpawn->SetOrder(6);
    spSpawn->SetNumSpawnGenerations(3);
    spSpawn->SetPercentageSpawned(0.75f);
    spSpawn->SetMinNumToSpawn(2);
    spSpawn->SetMaxNumToSpawn(5);
    spSpawn->SetSpawnSpeedChaos(0.25f);
    spSpawn->SetSpawnDirChaos(0.125f);
    spSpawn->SetLifeSpan(4.0f);
    spSpawn->SetLifeSpanVar(1.5f);
    return spSpawn;
}

TEST_F(SpawnModifierTest, TheRecordHoldsTheEightParametersInOrder) {
    NiRefPtr<NiPSysSpawnModifier> spSpawn = SampleSpawner();
    ByteBuilder kExpected;
    kExpected.SizedText("spawn").U32(6).U32(NiObjectStream::NULL_LINK_ID).U8(1);
    // The eight parameters take 2 + 4 + 2 + 2 + 4 x 4 = 26 bytes, with the three counts in 16 bits
    // and the rest as floats. Reordering or widening one breaks both the save and the load check.
    kExpected.U16(3).Float(0.75f).U16(2).U16(5).Float(0.25f).Float(0.125f).Float(4.0f);
    kExpected.Float(1.5f);
    SingleObjectStream kWriter;
    EXPECT_EQ(kWriter.Save(spSpawn), BytesOf(kExpected));

    // Loading starts from the hand-built bytes and not from the saved ones, so an error made alike
    // in saving and loading can't cancel out.
    NiRefPtr<NiPSysSpawnModifier> spLoaded = new NiPSysSpawnModifier;
    SingleObjectStream kReader;
    ASSERT_TRUE(kReader.Load(spLoaded, kExpected));
    EXPECT_TRUE(spLoaded->IsEqual(spSpawn));
    EXPECT_EQ(spLoaded->GetLifeSpanVar(), 1.5f);

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spSpawn)));
    EXPECT_TRUE(spSpawn->IsEqual(kStream.GetObjectAt(0)));
}

TEST_F(SpawnModifierTest, EveryParameterTakesPartInEquality) {
    // Each entry moves one value away from the sample, so a new parameter needs its own entry to
    // be covered. The order, last in the table, is not one of the eight and shows that the fields
    // ahead of them are compared too.
    void (*const apfnChanges[])(NiPSysSpawnModifier&) = {
        [](NiPSysSpawnModifier& k) { k.SetNumSpawnGenerations(4); },
        [](NiPSysSpawnModifier& k) { k.SetPercentageSpawned(0.5f); },
        [](NiPSysSpawnModifier& k) { k.SetMinNumToSpawn(1); },
        [](NiPSysSpawnModifier& k) { k.SetMaxNumToSpawn(6); },
        [](NiPSysSpawnModifier& k) { k.SetSpawnSpeedChaos(0.0f); },
        [](NiPSysSpawnModifier& k) { k.SetSpawnDirChaos(1.0f); },
        [](NiPSysSpawnModifier& k) { k.SetLifeSpan(3.0f); },
        [](NiPSysSpawnModifier& k) { k.SetLifeSpanVar(0.0f); },
        [](NiPSysSpawnModifier& k) { k.SetOrder(0); },
    };
    NiRefPtr<NiPSysSpawnModifier> spSpawn = SampleSpawner();
    NiRefPtr<NiPSysSpawnModifier> spClone = NiDynamicCast<NiPSysSpawnModifier>(spSpawn->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spSpawn));
    for (std::size_t ui = 0; ui < std::size(apfnChanges); ui++) {
        // A fresh sample each time keeps the changes from piling up, so a failing index points to
        // one setter.
        NiRefPtr<NiPSysSpawnModifier> spOther = SampleSpawner();
        apfnChanges[ui](*spOther);
        EXPECT_FALSE(spOther->IsEqual(spSpawn)) << ui;
    }
}

TEST_F(SpawnModifierTest, TheDebugStringsListTheParametersInRecordOrder) {
    const std::vector<std::string> kLines = DebugLines(SampleSpawner());
    const std::vector<std::string> kTail = {
        "--- NiPSysSpawnModifier ---", "Num Spawn Generations = 3",
        "Percentage Spawned = 0.75",   "Min Num to Spawn = 2",
        "Max Num to Spawn = 5",        "Spawn Speed Chaos = 0.25",
        "Spawn Dir Chaos = 0.125",     "Life Span = 4",
        "Life Span Variation = 1.5"};
    // With fewer lines than expected the subtraction below would step before the start of the
    // vector, so the test stops here. Lines printed ahead of the last nine are not compared.
    ASSERT_GE(kLines.size(), kTail.size());
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kTail.size()), kLines.end()),
        kTail);
}

} // namespace
