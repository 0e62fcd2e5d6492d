#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/geometry/tests/ParticleTestSupport.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using PSysDataTest = ParticleTest;

// The version whose layout the saved bytes are compared with; a SingleObjectStream made without a
// version is expected to write this form.
constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// ---- claiming, removing and resolving ----

// One step of a slot scenario: 'a' AddParticle (answering m_usSlot), 'r' RemoveParticle
// (m_usSlot), 'v' ResolveAddedParticles.
struct SlotStep {
    // Any character other than 'a' and 'r' runs as a resolve, because the step loop ends in a
    // plain else.
    char m_cOp;
    // For 'a' this is the expected answer, NO_ROOM included; for 'r' it is the argument; for 'v'
    // it is ignored and written as 0.
    std::uint16_t m_usSlot;
};

struct SlotCase {
    const char* m_pcLabel;
    std::uint16_t m_usCapacity;
    std::uint16_t m_usLive;
    std::vector<SlotStep> m_kSteps;
    // The particles in the live slots afterwards: live particle i is i, added particle k
    // (in claim order) is 100 + k.
    std::vector<float> m_kLive;
    // The expected first slot of the pending range after the last step. A resolve brings it back
    // to the live count, while removals alone leave it where it was.
    std::uint16_t m_usBase;
    // The expected number of particles still pending after the last step, 0 in each case that ends
    // with a resolve.
    std::uint16_t m_usAdded;
};

// Marks slot usSlot as particle fId in every array a removal moves.
void Mark(NiPSysData& kData, std::uint16_t usSlot, float fId) {
    // Each array gets the same number, in a component that the checks read back: x of the vertex,
    // red of the colour, y of the axis. The numbers used here are small whole numbers, exact both
    // as float and as 16-bit integer, so the tests can compare with EXPECT_EQ.
    kData.GetVertices()[usSlot] = NiPoint3(fId, 0.0f, 0.0f);
    kData.GetColors()[usSlot] = NiColorRGBA(fId, 0.0f, 0.0f, 1.0f);
    kData.GetRadii()[usSlot] = fId;
    kData.GetSizes()[usSlot] = fId;
    kData.GetRotationAngles()[usSlot] = fId;
    kData.GetRotationAxes()[usSlot] = NiPoint3(0.0f, fId, 0.0f);
    kData.GetRotationSpeeds()[usSlot] = fId;
    kData.GetParticleInfo()[usSlot].m_fAge = fId;
    kData.GetParticleInfo()[usSlot].m_usExtra = static_cast<std::uint16_t>(fId);
}

TEST_F(PSysDataTest, PendingParticlesBecomeLiveAtTheResolveAndFillTheGapsOfRemovedOnes) {
    // In the first case particles 0, 1, 2 are live and 100, 101 wait in slots 3 and 4. Removing
    // slot 0 moves the last live particle there, giving 2, 1; removing slot 1 leaves just 2. The
    // resolve then fills the gap of slots 1 and 2 from the back of the pending range, 101 first
    // and then 100, which gives 2, 101, 100. In the fourth case the second claim still answers 4,
    // not 3, because claims count from the base, which a removal does not lower.
    constexpr std::uint16_t NO = NiPSysData::NO_ROOM;
    const SlotCase akCases[] = {
        {"three live and two added, then slots 0 and 1 removed",
         8,
         3,
         {{'a', 3}, {'a', 4}, {'r', 0}, {'r', 1}, {'v', 0}},
         {2, 101, 100},
         3,
         0},
        {"added without removals", 8, 2, {{'a', 2}, {'a', 3}, {'v', 0}}, {0, 1, 100, 101}, 4, 0},
        {"too few added to fill the gap",
         8,
         3,
         {{'a', 3}, {'r', 0}, {'r', 1}, {'r', 0}, {'v', 0}},
         {100},
         1,
         0},
        {"the base stays while live particles go",
         6,
         3,
         {{'a', 3}, {'r', 0}, {'a', 4}, {'v', 0}},
         {2, 1, 101, 100},
         4,
         0},
        {"removing the last live particle only lowers the count",
         4,
         3,
         {{'r', 2}, {'r', 5}, {'v', 0}},
         {0, 1},
         2,
         0},
        {"full data", 3, 3, {{'a', NO}, {'v', 0}}, {0, 1, 2}, 3, 0},
        {"room for one", 4, 3, {{'a', 3}, {'a', NO}, {'a', NO}, {'v', 0}}, {0, 1, 2, 100}, 4, 0},
        {"nothing pending before the resolve", 4, 3, {{'a', 3}, {'a', NO}}, {0, 1, 2}, 3, 1},
        {"no slots at all", 0, 0, {{'a', NO}, {'v', 0}}, {}, 0, 0},
    };
    // Mark writes angles, axes and speeds without testing the pointers, so the data must be made
    // with the rotation arrays.
    DataArrays kArrays;
    kArrays.m_bRotations = true;
    for (const SlotCase& kCase : akCases) {
        NiRefPtr<NiPSysData> spData = MakeData(kCase.m_usCapacity, kCase.m_usLive, kArrays);
        for (std::uint16_t us = 0; us < kCase.m_usLive; us++) {
            Mark(*spData, us, us);
        }
        // Advances only when a claim gets a slot, so a refused claim uses up no number: in "room
        // for one" the single added particle is 100 however often a claim fails afterwards.
        float fNextAdded = 100.0f;
        for (const SlotStep& kStep : kCase.m_kSteps) {
            if (kStep.m_cOp == 'a') {
                const std::uint16_t usSlot = spData->AddParticle();
                EXPECT_EQ(usSlot, kStep.m_usSlot) << kCase.m_pcLabel;
                if (usSlot != NiPSysData::NO_ROOM) {
                    Mark(*spData, usSlot, fNextAdded++);
                }
            } else if (kStep.m_cOp == 'r') {
                spData->RemoveParticle(kStep.m_usSlot);
            } else {
                spData->ResolveAddedParticles();
            }
        }
        // Has to stop the test on a mismatch, since the loop below indexes the expected list by
        // the live count.
        ASSERT_EQ(spData->GetActiveVertexCount(), kCase.m_kLive.size()) << kCase.m_pcLabel;
        for (std::uint16_t us = 0; us < spData->GetActiveVertexCount(); us++) {
            const float fId = kCase.m_kLive[us];
            EXPECT_EQ(spData->GetVertices()[us].x, fId) << kCase.m_pcLabel << " slot " << us;
            EXPECT_EQ(spData->GetColors()[us].r, fId) << kCase.m_pcLabel;
            EXPECT_EQ(spData->GetRadii()[us], fId) << kCase.m_pcLabel;
            EXPECT_EQ(spData->GetSizes()[us], fId) << kCase.m_pcLabel;
            EXPECT_EQ(spData->GetRotationAngles()[us], fId) << kCase.m_pcLabel;
            EXPECT_EQ(spData->GetRotationAxes()[us].y, fId) << kCase.m_pcLabel;
            EXPECT_EQ(spData->GetRotationSpeeds()[us], fId) << kCase.m_pcLabel;
            EXPECT_EQ(spData->GetParticleInfo()[us].m_fAge, fId) << kCase.m_pcLabel;
            EXPECT_EQ(spData->GetParticleInfo()[us].m_usExtra, fId) << kCase.m_pcLabel;
        }
        EXPECT_EQ(spData->GetAddedParticlesBase(), kCase.m_usBase) << kCase.m_pcLabel;
        EXPECT_EQ(spData->GetNumAddedParticles(), kCase.m_usAdded) << kCase.m_pcLabel;
    }
}

// ---- records of files ----

// The fields of NiPSysData after NiParticlesData's, in a file of some version.
struct SystemDataFields {
    std::vector<NiParticleInfo> m_kRecords;
    // Written as a byte of its own, independent of the list below; AppendSystemData does not
    // derive one from the other, so a caller has to keep the two in step.
    bool m_bSpeeds = false;
    std::vector<float> m_kSpeeds;
    std::uint16_t m_usAdded = 0;
    std::uint16_t m_usBase = 0;
};

void AppendSystemData(ByteBuilder& kBytes, std::uint32_t uiVersion,
                      const SystemDataFields& kFields) {
    // The records carry no count of their own here; their number has to match the particle count
    // that the geometry part of the record gives, three in these tests.
    for (const NiParticleInfo& kInfo : kFields.m_kRecords) {
        AppendPoint(kBytes, kInfo.m_kVelocity);
        // The values differ from those in ThreeRecords, so a loader that forgot to skip this
        // vector would take -7 for an age and every later field would shift.
        if (uiVersion < NiStreamVersion(10, 3, 0, 5)) {
            // The vector such files keep and nothing reads.
            AppendPoint(kBytes, NiPoint3(-7.0f, 8.0f, -9.0f));
        }
        kBytes.Float(kInfo.m_fAge).Float(kInfo.m_fLifeSpan).Float(kInfo.m_fLastUpdate);
        kBytes.U16(kInfo.m_usGeneration).U16(kInfo.m_usExtra);
    }
    // Earlier versions have neither the byte nor the values, so the pending counters follow the
    // last record directly.
    if (uiVersion >= NiStreamVersion(20, 0, 0, 2)) {
        kBytes.U8(kFields.m_bSpeeds ? 1 : 0);
        AppendFloats(kBytes, kFields.m_kSpeeds);
    }
    kBytes.U16(kFields.m_usAdded).U16(kFields.m_usBase);
}

// Each record differs from the others, so a swapped or shifted one is noticed. Record 2, for
// example, has velocity (2, 1, -2), age 2.5, life span 6, last update 0.5, generation 2 and extra
// 0xA002. All the floats are exact in binary, which lets the tests compare them for equality.
std::vector<NiParticleInfo> ThreeRecords() {
    std::vector<NiParticleInfo> kRecords(3);
    for (std::uint16_t us = 0; us < 3; us++) {
        const float f = us;
        kRecords[us].m_kVelocity = NiPoint3(f, 1.0f, -f);
        kRecords[us].m_fAge = 0.5f + f;
        kRecords[us].m_fLifeSpan = 4.0f + f;
        kRecords[us].m_fLastUpdate = 0.25f * f;
        kRecords[us].m_usGeneration = us;
        kRecords[us].m_usExtra = static_cast<std::uint16_t>(0xA000 + us);
    }
    return kRecords;
}

// Serves for the loaded bytes as well as for the expected ones, so the flags have to come back
// from a save as VOLATILE too.
GeometryFields VolatileThreeParticles() {
    GeometryFields kGeometry = ThreeParticles();
    kGeometry.m_usDirtyFlags = NiGeometryData::VOLATILE;
    return kGeometry;
}

// Turns a missing array into an empty list, so one comparison covers both "no array" and "wrong
// values". The caller must pass a count the array really has.
std::vector<float> Values(const float* pfValues, std::uint32_t uiCount) {
    return pfValues ? std::vector<float>(pfValues, pfValues + uiCount) : std::vector<float>();
}

TEST_F(PSysDataTest, AFileBefore10305HasLongRecordsAndQuaternionsThatBecomeAnglesAndAxes) {
    // A turn by 1 radian about z: the quaternion holds the cosine and sine of half the angle, 0.5.
    // The identity between the two turns covers the case of angle 0.
    const NiQuaternion kTurn(std::cos(0.5f), 0.0f, 0.0f, std::sin(0.5f));
    ParticleFields kParticles;
    kParticles.m_kRadii = {0.5f, 1.5f, 2.5f};
    kParticles.m_usActive = 2;
    kParticles.m_kSizes = {2, 3, 4};
    kParticles.m_kRotations = {kTurn, NiQuaternion(1, 0, 0, 0), kTurn};
    SystemDataFields kSystem;
    kSystem.m_kRecords = ThreeRecords();
    // Two live particles, base 2 and one pending make exactly the three slots, so the loader keeps
    // the counters instead of discarding them.
    kSystem.m_usAdded = 1;
    kSystem.m_usBase = 2;

    const std::uint32_t uiOld = NiStreamVersion(10, 3, 0, 4);
    ByteBuilder kBytes;
    AppendParticleData(kBytes, uiOld, VolatileThreeParticles(), kParticles);
    AppendSystemData(kBytes, uiOld, kSystem);
    NiRefPtr<NiPSysData> spData = new NiPSysData;
    SingleObjectStream kStream(uiOld);
    ASSERT_TRUE(kStream.Load(spData, kBytes));

    // Includes slot 2, which is only pending: records are read for the whole capacity, not just
    // for the two live particles.
    for (std::uint16_t us = 0; us < 3; us++) {
        EXPECT_EQ(spData->GetParticleInfo()[us], kSystem.m_kRecords[us]) << us;
    }
    EXPECT_EQ(spData->GetRotations(), nullptr);
    ASSERT_NE(spData->GetRotationAngles(), nullptr);
    ASSERT_NE(spData->GetRotationAxes(), nullptr);
    EXPECT_NEAR(spData->GetRotationAngles()[0], 1.0f, 1e-5f);
    EXPECT_EQ(spData->GetRotationAxes()[0].x, 0.0f);
    EXPECT_EQ(spData->GetRotationAxes()[0].y, 0.0f);
    EXPECT_NEAR(spData->GetRotationAxes()[0].z, 1.0f, 1e-6f);
    EXPECT_EQ(spData->GetRotationAngles()[1], 0.0f);
    // Such files have no rotation speeds; with angles the particles start without spin.
    EXPECT_EQ(Values(spData->GetRotationSpeeds(), 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(spData->GetNumAddedParticles(), 1);
    EXPECT_EQ(spData->GetAddedParticlesBase(), 2);

    // Its 20.0.0.4 form: short records, angles and axes, the speeds behind their byte.
    ParticleFields kNewParticles = kParticles;
    kNewParticles.m_kRotations.clear();
    for (const NiQuaternion& kRotation : kParticles.m_kRotations) {
        float fAngle = 0.0f;
        NiPoint3 kAxis;
        // Uses the library's own conversion instead of writing 1 and (0, 0, 1), because the saved
        // bytes are compared exactly and the angle is only near 1 in floats.
        kRotation.ToAngleAxis(fAngle, kAxis);
        kNewParticles.m_kAngles.push_back(fAngle);
        kNewParticles.m_kAxes.push_back(kAxis);
    }
    SystemDataFields kNewSystem = kSystem;
    // Loading gave the particles a speed array of zeros, so the new form has to say that speeds
    // are stored and carry the three zeros.
    kNewSystem.m_bSpeeds = true;
    kNewSystem.m_kSpeeds = {0, 0, 0};
    ByteBuilder kExpected;
    AppendParticleData(kExpected, V20, VolatileThreeParticles(), kNewParticles);
    AppendSystemData(kExpected, V20, kNewSystem);
    SingleObjectStream kWriter;
    EXPECT_EQ(kWriter.Save(spData), BytesOf(kExpected));
}

struct SpeedsCase {
    const char* m_pcLabel;
    std::uint32_t m_uiVersion;
    bool m_bAngles;
    bool m_bSpeedsStored;
    std::vector<float> m_kSpeeds; // after loading; empty: none
};

TEST_F(PSysDataTest, RotationSpeedsAreStoredFrom20002AndOtherwiseZeroWhereAnglesExist) {
    // The versions stand on both sides of 20.0.0.2. Below it the speeds follow from the angles:
    // zeros with them, none without. From it on the byte in the file decides alone, so angles
    // without stored speeds stay without a speed array, and stored speeds are kept even when there
    // are no angles.
    const SpeedsCase akCases[] = {
        {"10.3.0.5 with angles", NiStreamVersion(10, 3, 0, 5), true, false, {0, 0, 0}},
        {"20.0.0.1 with angles", NiStreamVersion(20, 0, 0, 1), true, false, {0, 0, 0}},
        {"20.0.0.1 without angles", NiStreamVersion(20, 0, 0, 1), false, false, {}},
        {"20.0.0.2 with stored speeds", NiStreamVersion(20, 0, 0, 2), true, true, {1, 2, 3}},
        {"20.0.0.2 with angles and no speeds", NiStreamVersion(20, 0, 0, 2), true, false, {}},
        {"20.0.0.4", V20, false, true, {1, 2, 3}},
    };
    for (const SpeedsCase& kCase : akCases) {
        ParticleFields kParticles;
        kParticles.m_kRadii = {1, 1, 1};
        kParticles.m_usActive = 3;
        kParticles.m_kSizes = {1, 1, 1};
        if (kCase.m_bAngles) {
            kParticles.m_kAngles = {0.1f, 0.2f, 0.3f};
            kParticles.m_kAxes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        }
        SystemDataFields kSystem;
        kSystem.m_kRecords = ThreeRecords();
        kSystem.m_bSpeeds = kCase.m_bSpeedsStored;
        if (kCase.m_bSpeedsStored) {
            kSystem.m_kSpeeds = {1, 2, 3};
        }
        // Matches the three live particles and, with nothing added, forms a valid pair, so it is
        // expected back unchanged.
        kSystem.m_usBase = 3;
        ByteBuilder kBytes;
        AppendParticleData(kBytes, kCase.m_uiVersion, VolatileThreeParticles(), kParticles);
        AppendSystemData(kBytes, kCase.m_uiVersion, kSystem);
        NiRefPtr<NiPSysData> spData = new NiPSysData;
        SingleObjectStream kStream(kCase.m_uiVersion);
        ASSERT_TRUE(kStream.Load(spData, kBytes)) << kCase.m_pcLabel;
        EXPECT_EQ(Values(spData->GetRotationSpeeds(), 3), kCase.m_kSpeeds) << kCase.m_pcLabel;
        EXPECT_EQ(spData->GetParticleInfo()[2], kSystem.m_kRecords[2]) << kCase.m_pcLabel;
        EXPECT_EQ(spData->GetAddedParticlesBase(), 3) << kCase.m_pcLabel;

        SystemDataFields kNewSystem = kSystem;
        kNewSystem.m_bSpeeds = !kCase.m_kSpeeds.empty();
        kNewSystem.m_kSpeeds = kCase.m_kSpeeds;
        ByteBuilder kExpected;
        AppendParticleData(kExpected, V20, VolatileThreeParticles(), kParticles);
        AppendSystemData(kExpected, V20, kNewSystem);
        SingleObjectStream kWriter;
        EXPECT_EQ(kWriter.Save(spData), BytesOf(kExpected)) << kCase.m_pcLabel;
    }
}

struct PendingCase {
    const char* m_pcLabel;
    std::uint16_t m_usActive;
    std::uint16_t m_usAdded;
    std::uint16_t m_usBase;
    // Counters that do not fit are dropped as a pair: the added count loads as 0 and the base as
    // the live count, so the next claim would start right behind the live particles.
    std::uint16_t m_usLoadedAdded;
    std::uint16_t m_usLoadedBase;
};

TEST_F(PSysDataTest, PendingCountersPastTheCapacityLoadAsNothingPending) {
    // Three slots in every case.
    const PendingCase akCases[] = {
        {"pending behind the live ones", 1, 2, 1, 2, 1},
        {"nothing pending", 2, 0, 2, 0, 2},
        {"the whole capacity pending", 0, 3, 0, 3, 0},
        {"base and added past the capacity", 1, 3, 1, 0, 1},
        {"a base past the capacity", 1, 1, 0xFFFF, 0, 1},
        {"a base above the live particles", 1, 1, 2, 0, 1},
        {"live and added past the capacity", 3, 1, 0, 0, 3},
        {"a count that wraps sixteen bits", 1, 0xFFFF, 2, 0, 1},
    };
    for (const PendingCase& kCase : akCases) {
        ParticleFields kParticles;
        kParticles.m_kRadii = {1, 1, 1};
        kParticles.m_usActive = kCase.m_usActive;
        SystemDataFields kSystem;
        kSystem.m_kRecords = ThreeRecords();
        kSystem.m_usAdded = kCase.m_usAdded;
        kSystem.m_usBase = kCase.m_usBase;
        ByteBuilder kBytes;
        AppendParticleData(kBytes, V20, VolatileThreeParticles(), kParticles);
        AppendSystemData(kBytes, V20, kSystem);
        NiRefPtr<NiPSysData> spData = new NiPSysData;
        SingleObjectStream kStream;
        ASSERT_TRUE(kStream.Load(spData, kBytes)) << kCase.m_pcLabel;
        EXPECT_EQ(spData->GetNumAddedParticles(), kCase.m_usLoadedAdded) << kCase.m_pcLabel;
        EXPECT_EQ(spData->GetAddedParticlesBase(), kCase.m_usLoadedBase) << kCase.m_pcLabel;
        // The counters only matter once they are used: with values past the capacity the resolve
        // would make more particles live than there are slots.
        spData->ResolveAddedParticles();
        EXPECT_LE(spData->GetActiveVertexCount(), 3) << kCase.m_pcLabel;
    }
}

TEST_F(PSysDataTest, EveryCutOfTheRecordFails) {
    ParticleFields kParticles;
    kParticles.m_kRadii = {1, 1, 1};
    kParticles.m_usActive = 3;
    SystemDataFields kSystem;
    kSystem.m_kRecords = ThreeRecords();
    kSystem.m_bSpeeds = true;
    kSystem.m_kSpeeds = {1, 2, 3};
    // One version for each record layout: the long records without a speed part, and the short
    // ones with it.
    for (const std::uint32_t uiVersion : {NiStreamVersion(10, 3, 0, 4), V20}) {
        ByteBuilder kBytes;
        AppendParticleData(kBytes, uiVersion, VolatileThreeParticles(), kParticles);
        AppendSystemData(kBytes, uiVersion, kSystem);
        // Runs from no bytes at all to one byte short of the whole, so the last cuts fall inside
        // the pending counters. Each part of the record therefore has to report a short read; one
        // unchecked read would let some cut load.
        for (std::size_t uiSize = 0; uiSize < kBytes.Size(); uiSize++) {
            ByteBuilder kCut;
            kCut.Bytes(kBytes.Data(), uiSize);
            NiRefPtr<NiPSysData> spData = new NiPSysData;
            SingleObjectStream kStream(uiVersion);
            EXPECT_FALSE(kStream.Load(spData, kCut)) << uiVersion << " cut at " << uiSize;
        }
    }
}

// ---- whole objects ----

// SampleData
//   Five slots, three live and one pending, with rotations and told-apart records.
NiRefPtr<NiPSysData> SampleData() {
    DataArrays kArrays;
    kArrays.m_bRotations = true;
    NiRefPtr<NiPSysData> spData = MakeData(5, 3, kArrays);
    for (std::uint16_t us = 0; us < 5; us++) {
        Mark(*spData, us, us);
        spData->GetParticleInfo()[us].m_kVelocity = NiPoint3(1.0f, 0.0f, us);
    }
    // Claims slot 3, which the loop has already marked as 3. Slot 4 stays neither live nor
    // pending, and the tests below use it to see how slots past the live ones are treated.
    spData->AddParticle();
    // The centre lies off the x axis, where all the vertices are, so this bound cannot be one
    // computed from them; finding it in a clone shows that it was copied.
    spData->SetBound(NiBound(NiPoint3(1, 2, 3), 4));
    return spData;
}

TEST_F(PSysDataTest, TheWriterAndTheLoaderAgreeOnTheWholeRecord) {
    NiRefPtr<NiPSysData> spData = SampleData();
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spData);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiPSysData* pkLoaded = NiDynamicCast<NiPSysData>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // IsEqual ignores records past the live particles, which is why slot 4 gets a check of its own
    // below.
    EXPECT_TRUE(pkLoaded->IsEqual(spData));
    EXPECT_EQ(pkLoaded->GetNumAddedParticles(), 1);
    EXPECT_EQ(pkLoaded->GetAddedParticlesBase(), 3);
    // Slots past the live ones are written too.
    EXPECT_EQ(pkLoaded->GetParticleInfo()[4], spData->GetParticleInfo()[4]);
    // Saving the loaded object again must give the same bytes, which also covers fields that
    // IsEqual does not look at.
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
}

TEST_F(PSysDataTest, AClonedDataCopiesEveryArrayForTheWholeCapacity) {
    NiRefPtr<NiPSysData> spData = SampleData();
    NiRefPtr<NiPSysData> spClone = NiDynamicCast<NiPSysData>(spData->Clone());
    ASSERT_NE(spClone, nullptr);
    ASSERT_NE(spClone, spData);
    EXPECT_TRUE(spClone->IsEqual(spData));
    EXPECT_EQ(spClone->GetBound(), spData->GetBound());
    EXPECT_EQ(spClone->GetNumAddedParticles(), 1);
    EXPECT_EQ(spClone->GetAddedParticlesBase(), 3);
    EXPECT_EQ(spClone->GetParticleInfo()[4], spData->GetParticleInfo()[4]);
    // The 4 comes from Mark in SampleData; the slot is unused, so it is only there if the clone
    // copied the full capacity.
    EXPECT_EQ(spClone->GetRotationSpeeds()[4], 4.0f);
    EXPECT_EQ(spClone->GetVertices()[4], spData->GetVertices()[4]);
    EXPECT_NE(spClone->GetVertices(), spData->GetVertices());
    EXPECT_NE(spClone->GetParticleInfo(), spData->GetParticleInfo());
    EXPECT_NE(spClone->GetRotationSpeeds(), spData->GetRotationSpeeds());
    // Writes through the clone and reads the source, whose first particle was marked with age 0,
    // to show that the records are not shared.
    spClone->GetParticleInfo()[0].m_fAge = 99.0f;
    EXPECT_EQ(spData->GetParticleInfo()[0].m_fAge, 0.0f);
}

TEST_F(PSysDataTest, EqualityLooksAtTheLiveParticlesSpeedsAndPendingCounters) {
    struct Case {
        const char* m_pcLabel;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*m_pfnChange)(NiPSysData&);
        bool m_bEqual;
    };
    const Case akCases[] = {
        {"a live record", [](NiPSysData& k) { k.GetParticleInfo()[2].m_usExtra = 7; }, false},
        {"a live speed", [](NiPSysData& k) { k.GetRotationSpeeds()[0] = 7; }, false},
        {"a record past the live ones",
         [](NiPSysData& k) { k.GetParticleInfo()[4].m_fLifeSpan = 7; }, true},
        {"a speed past the live ones", [](NiPSysData& k) { k.GetRotationSpeeds()[4] = 7; }, true},
        {"no speeds", [](NiPSysData& k) { k.SetRotationSpeeds(nullptr); }, false},
        {"another pending particle", [](NiPSysData& k) { k.AddParticle(); }, false},
        {"nothing pending", [](NiPSysData& k) { k.ClearAddedParticles(); }, false},
    };
    for (const Case& kCase : akCases) {
        // Built anew for each case, since a change stays in the object and would spoil the
        // following comparison. The check before the change makes sure that a later difference
        // comes from that change alone.
        NiRefPtr<NiPSysData> spData = SampleData();
        NiRefPtr<NiPSysData> spOther = SampleData();
        ASSERT_TRUE(spOther->IsEqual(spData)) << kCase.m_pcLabel;
        kCase.m_pfnChange(*spOther);
        EXPECT_EQ(spOther->IsEqual(spData), kCase.m_bEqual) << kCase.m_pcLabel;
    }
}

TEST_F(PSysDataTest, TheDebugStringsEndWithTheArraysAndCounters) {
    NiRefPtr<NiPSysData> spData = SampleData();
    const std::vector<std::string> kLines = DebugLines(spData);
    ASSERT_GE(kLines.size(), 5u);
    // Counted from the end because the lines of the base classes come first and their number is of
    // no interest here.
    EXPECT_EQ(kLines[kLines.size() - 5], "--- NiPSysData ---");
    // With position 0, rfind answers 0 only if the line starts with this text. The pointer value
    // behind it differs from run to run, so it is left unchecked.
    EXPECT_EQ(kLines[kLines.size() - 4].rfind("m_pkParticleInfo = ", 0), 0u);
    EXPECT_EQ(kLines[kLines.size() - 3].rfind("m_pfRotationSpeeds = ", 0), 0u);
    EXPECT_EQ(kLines[kLines.size() - 2], "NumAddedParticles = 1");
    EXPECT_EQ(kLines[kLines.size() - 1], "AddedParticlesBase = 3");
}

} // namespace
