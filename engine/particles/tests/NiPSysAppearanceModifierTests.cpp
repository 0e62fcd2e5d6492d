/*
 * Checks how the rotation, colour and grow-fade modifiers fill the per-particle angle, speed,
 * axis, colour and size arrays, and how they are saved, loaded, cloned, compared and printed. The
 * behaviour tests set up particles in a data object or a system, call Initialize or Update, and
 * read the arrays back. Tests of new particles seed the shared msvcrt generator first, because the
 * number and order of draws are part of what is checked. The record tests build the bytes by hand,
 * compare them with a save, then load them whole and cut short. The last test runs the three
 * modifiers together through a system update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/geometry/tests/ParticleTestSupport.h"
#include "engine/core/math/NiMath.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

// The particle fixture with the animation library too, whose colour data a colour modifier's
// file holds.
class AppearanceModifierTest : public ParticleTest {
protected:
    // Animation goes up before the particle libraries and comes down after them. Init is skipped
    // when the library is already running, and the flag remembers which case it was.
    void StartTestLibraries() override {
        m_bOwnAnimation = !NiAnimationLibrary::IsInitialized();
        if (m_bOwnAnimation) {
            NiAnimationLibrary::Init();
        }
        ParticleTest::StartTestLibraries();
    }
    void StopTestLibraries() override {
        ParticleTest::StopTestLibraries();
        // Shut down only what this fixture started, so a library that was up before the test stays
        // up after it.
        if (m_bOwnAnimation) {
            NiAnimationLibrary::Shutdown();
        }
    }

    // True when StartTestLibraries called Init itself, which makes StopTestLibraries responsible
    // for the matching Shutdown.
    bool m_bOwnAnimation = false;
};

constexpr std::uint32_t V20_0_0_1 = NiStreamVersion(20, 0, 0, 1);
constexpr std::uint32_t V20_0_0_2 = NiStreamVersion(20, 0, 0, 2);

DataArrays WithRotations() {
    // The other arrays keep the defaults of DataArrays, so only the rotation arrays are added to
    // the usual set.
    DataArrays kArrays;
    kArrays.m_bRotations = true;
    return kArrays;
}

template <class T>
NiRefPtr<T> Named(const char* pcName) {
    // The smart pointer takes the new object at once, so it is released with the last reference to
    // it.
    NiRefPtr<T> spModifier = new T;
    spModifier->SetName(pcName);
    return spModifier;
}

// BaseRecord
//   The modifier record of a modifier saved alone (its system unregistered), active.
ByteBuilder BaseRecord(const char* pcName, std::uint32_t uiOrder) {
    ByteBuilder kBytes;
    // The order is that of the file: name, order, link to the system, active byte. Callers append
    // the fields of their own class to the returned builder.
    kBytes.SizedText(pcName).U32(uiOrder).U32(NiObjectStream::NULL_LINK_ID).U8(1);
    return kBytes;
}

// ExpectEveryCutFails
//   Every prefix of kBytes fails to load into a new object of pfnCreate's class at uiVersion.
void ExpectEveryCutFails(const ByteBuilder& kBytes, NiObject* (*pfnCreate)(),
                         std::uint32_t uiVersion = NiObjectStream::WRITE_VERSION) {
    // Starts at the empty input and stops one byte short of the whole record, which is the one
    // length that should load.
    for (std::size_t uiSize = 0; uiSize < kBytes.Size(); uiSize++) {
        ByteBuilder kCut;
        kCut.Bytes(kBytes.Data(), uiSize);
        // A new object for each length, so nothing read from an earlier cut carries over.
        NiRefPtr<NiObject> spObject = pfnCreate();
        SingleObjectStream kReader(uiVersion);
        EXPECT_FALSE(kReader.Load(spObject, kCut)) << "cut at " << uiSize;
    }
}

// ---- rotation ----

TEST_F(AppearanceModifierTest, TheRotationAngleTurnsByTheSpeedAndWrapsBelowTwoPi) {
    struct Case {
        const char* m_pcLabel;
        float m_fSpeed;
        float m_fAngle;
        // Time between the particle's last update and the Update call. The angle should change by
        // speed times this.
        float m_fDt;
        float m_fExpected;
    };
    // An angle above 2 pi loses whole turns until it is no longer above: 1 * 0.5 + 6 = 6.5, less
    // 6.2831853, is 0.2168147. Above 10 pi (31.41593) it is set to 0 instead, so 31.5 gives 0
    // while 31.4 loses four turns and ends near 6.26726. The comparison with 2 pi is strict, and
    // negative angles are left as they are.
    const Case akCases[] = {
        {"6 + 0.5 wraps once", 1.0f, 6.0f, 0.5f, 6.5f - NI_TWO_PI},
        {"100 rad/s for a second: above 10 pi, back to 0", 100.0f, 0.0f, 1.0f, 0.0f},
        {"just above 10 pi: 0", 1.0f, 31.0f, 0.5f, 0.0f},
        {"just below 10 pi: four turns off", 1.0f, 31.0f, 0.4f,
         31.4f - NI_TWO_PI - NI_TWO_PI - NI_TWO_PI - NI_TWO_PI},
        {"exactly 2 pi stays", NI_TWO_PI, 0.0f, 1.0f, NI_TWO_PI},
        {"a negative speed goes negative", -1.0f, 0.5f, 1.0f, -0.5f},
        {"and is never wrapped", -100.0f, 0.0f, 1.0f, -100.0f},
        {"no time, no turn", 50.0f, 1.0f, 0.0f, 1.0f},
    };
    // One live particle per case, so a single Update covers the whole table.
    const auto usCount = static_cast<std::uint16_t>(std::size(akCases));
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(usCount, usCount, WithRotations());
    NiPSysData* pkData = spSystem->GetPSysData();
    NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
    spSystem->AddModifier(spRotation);
    for (std::uint16_t us = 0; us < usCount; us++) {
        // The last argument is the particle's last update time. Setting it to 2 - dt makes
        // Update(2) see exactly the dt of the case, and lets particles in one call have different
        // steps.
        SetParticle(*pkData, us, {}, {}, 0.0f, 10.0f, 2.0f - akCases[us].m_fDt);
        pkData->GetRotationAngles()[us] = akCases[us].m_fAngle;
        pkData->GetRotationSpeeds()[us] = akCases[us].m_fSpeed;
    }
    spRotation->Update(2.0f, pkData);
    for (std::uint16_t us = 0; us < usCount; us++) {
        EXPECT_NEAR(pkData->GetRotationAngles()[us], akCases[us].m_fExpected, 1e-5f)
            << akCases[us].m_pcLabel;
    }
    // A literal beside the table's expression: the table computes its value from NI_TWO_PI, so an
    // error in that constant could show on both sides and cancel out.
    EXPECT_NEAR(pkData->GetRotationAngles()[0], 0.2168147f, 1e-6f);
}

TEST_F(AppearanceModifierTest, WithoutAnglesOrSpeedsNothingTurns) {
    // bAngles tells which array is kept: with true the speeds are dropped, with false the angles
    // are.
    for (const bool bAngles : {true, false}) {
        NiRefPtr<NiPSysData> spData = MakeData(2, 2, WithRotations());
        spData->GetRotationAngles()[0] = 1.0f;
        if (bAngles) {
            spData->SetRotationSpeeds(nullptr);
        } else {
            spData->SetRotationAngles(nullptr);
        }
        SetParticle(*spData, 0, {}, {}, 0.0f, 10.0f, 0.0f);
        NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
        spRotation->Update(1.0f, spData);
        // With the angles gone there is nothing to read back, so that pass checks just that Update
        // returns without touching the null array.
        if (bAngles) {
            EXPECT_EQ(spData->GetRotationAngles()[0], 1.0f);
        }
    }
}

// The rotation a new particle gets from a modifier whose axis is not random: angle draw, then
// speed draw, then (with a random sign) the sign draw.
struct StartCase {
    const char* m_pcLabel;
    // The raw value, 0 to 32767, that the chosen draw has to return.
    int m_iDraw;
    // Zero-based place of that draw in the sequence after seeding: 0 is the angle, 1 the speed, 2
    // the sign.
    int m_iIndex;
    bool m_bRandomSign;
    float m_fAngle;
    float m_fSpeed;
};

TEST_F(AppearanceModifierTest, ANewParticleGetsItsAngleAndSpeedVariedAboutTheInitialOnes) {
    // A draw from 0 to 32767 is spread over minus to plus the variation, so the angle runs from 1
    // - 0.5 to 1 + 0.5. For the sign, 16383 / 32767 is 0.499985 and negates the speed, while 16384
    // / 32767 is 0.500015 and leaves it positive.
    const StartCase akCases[] = {
        {"angle draw 0: less the whole variation", 0, 0, false, 1.0f - 0.5f, 2.0f},
        {"angle draw 32767: plus the whole variation", 32767, 0, false, 1.0f + 0.5f, 2.0f},
        {"speed draw 0", 0, 1, false, 1.0f, 2.0f - 0.25f},
        {"speed draw 32767", 32767, 1, false, 1.0f, 2.0f + 0.25f},
        {"a sign draw at most one half negates", 16383, 2, true, 1.0f, -2.0f},
        {"one above it does not", 16384, 2, true, 1.0f, 2.0f},
    };
    for (const StartCase& kCase : akCases) {
        // Room for two particles with none live: Initialize fills slot 1 before it counts as a
        // live particle.
        NiRefPtr<NiPSysData> spData = MakeData(2, 0, WithRotations());
        NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
        // A random axis would take two draws ahead of the angle and shift the indices in the
        // table.
        spRotation->SetRandomInitialAxis(false);
        spRotation->SetRandomRotSpeedSign(kCase.m_bRandomSign);
        spRotation->SetInitialRotAngle(1.0f);
        spRotation->SetInitialRotSpeed(2.0f);
        // Only the drawn one varies, so the other lands on its initial value.
        if (kCase.m_iIndex == 0) {
            spRotation->SetInitialRotAngleVar(0.5f);
        } else if (kCase.m_iIndex == 1) {
            spRotation->SetInitialRotSpeedVar(0.25f);
        }
        // The seed is chosen so that draw number m_iIndex returns m_iDraw. It must be set right
        // before Initialize, since another draw in between would move the sequence on.
        msvcrt::srand(SeedForDraw(kCase.m_iDraw, kCase.m_iIndex));
        spRotation->Initialize(spData, 1);
        EXPECT_NEAR(spData->GetRotationAngles()[1], kCase.m_fAngle, 1e-6f) << kCase.m_pcLabel;
        EXPECT_NEAR(spData->GetRotationSpeeds()[1], kCase.m_fSpeed, 1e-6f) << kCase.m_pcLabel;
        // The neighbouring slot keeps its 0, so Initialize writes to the slot it was given and not
        // from the start of the array.
        EXPECT_EQ(spData->GetRotationAngles()[0], 0.0f) << kCase.m_pcLabel;
    }
}

TEST_F(AppearanceModifierTest, ARandomAxisHasAUniformPolarAngleAndUnitLength) {
    struct Case {
        int m_iPolarDraw;
        // The z component of a unit axis is the cosine of its polar angle, pi * draw / 32767. For
        // 8192 that is about 0.70709.
        float m_fZ;
    };
    // A quarter of the draw range gives cos(pi / 4), not the 0.5 of a uniform cosine.
    const Case akCases[] = {
        {0, 1.0f}, {8192, std::cos(NI_PI * 8192.0f / 32767.0f)}, {32767, -1.0f}};
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysData> spData = MakeData(1, 0, WithRotations());
        NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
        // The polar angle is the first draw. The angle about z is left to whatever the seed gives
        // next, as neither z nor the length depends on it.
        msvcrt::srand(SeedForDraw(kCase.m_iPolarDraw, 0));
        spRotation->Initialize(spData, 0);
        const NiPoint3& kAxis = spData->GetRotationAxes()[0];
        EXPECT_NEAR(kAxis.z, kCase.m_fZ, 1e-6f) << kCase.m_iPolarDraw;
        EXPECT_NEAR(kAxis.Length(), 1.0f, 1e-6f) << kCase.m_iPolarDraw;
    }
    // The second draw is the angle about z: a quarter turn puts the axis in the y-z plane.
    {
        NiRefPtr<NiPSysData> spData = MakeData(1, 0, WithRotations());
        NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
        msvcrt::srand(SeedForDraw(8192, 1));
        spRotation->Initialize(spData, 0);
        const NiPoint3& kAxis = spData->GetRotationAxes()[0];
        // 8192 of 32767 is slightly more than a quarter, so x comes close to 0 without reaching it
        // and gets a wider tolerance than the other checks. The polar draw is not fixed here, so y
        // is known just by its sign.
        EXPECT_NEAR(kAxis.x, 0.0f, 1e-4f);
        EXPECT_GT(kAxis.y, 0.0f);
    }
    // Every axis of many particles has unit length.
    NiRefPtr<NiPSysData> spData = MakeData(200, 0, WithRotations());
    NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
    // No new seed inside the loop: the draws run on from the srand above, which gives each
    // particle a different axis but repeats the same ones on every run.
    for (std::uint16_t us = 0; us < 200; us++) {
        spRotation->Initialize(spData, us);
        EXPECT_NEAR(spData->GetRotationAxes()[us].Length(), 1.0f, 1e-6f) << us;
    }
}

TEST_F(AppearanceModifierTest, WithoutARandomAxisEveryParticleGetsTheInitialAxisAsItIs) {
    NiRefPtr<NiPSysData> spData = MakeData(3, 0, WithRotations());
    NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
    spRotation->SetRandomInitialAxis(false);
    // Length 2 on purpose: an axis that was normalised on the way would come out as (0, 1, 0) and
    // fail the comparison.
    spRotation->SetInitialAxis({0, 2, 0});
    for (std::uint16_t us = 0; us < 3; us++) {
        spRotation->Initialize(spData, us);
        EXPECT_EQ(spData->GetRotationAxes()[us], NiPoint3(0, 2, 0)) << us;
    }
}

TEST_F(AppearanceModifierTest, ANewParticleDrawsOnlyForTheFeaturesItsDataKeeps) {
    struct Case {
        const char* m_pcLabel;
        bool m_bRandomAxis;
        bool m_bRandomSign;
        bool m_bAxes;
        bool m_bAngles;
        // Number of draws Initialize should take. If it changed, every later random value in a
        // seeded run would change with it.
        int m_iDraws;
    };
    // A random axis takes two draws, and the angle, the speed and the random sign one each, so 2 +
    // 1 + 1 + 1 = 5 with everything on. Without axes the first two fall away and 3 remain. Without
    // angles the speed and sign draws go too, which leaves the 2 of the axis.
    const Case akCases[] = {
        {"axis, angle and speed", true, false, true, true, 4},
        {"angle and speed", false, false, true, true, 2},
        {"axis, angle, speed and sign", true, true, true, true, 5},
        {"angle, speed and sign", false, true, true, true, 3},
        {"no axes kept", true, true, false, true, 3},
        {"no angles kept", true, true, true, false, 2},
        {"neither kept", true, true, false, false, 0},
    };
    for (const Case& kCase : akCases) {
        // New data for each case, because the cases below drop arrays from it for good.
        NiRefPtr<NiPSysData> spData = MakeData(2, 0, WithRotations());
        if (!kCase.m_bAxes) {
            spData->SetRotationAxes(nullptr);
        }
        if (!kCase.m_bAngles) {
            spData->SetRotationAngles(nullptr);
        }
        NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
        spRotation->SetRandomInitialAxis(kCase.m_bRandomAxis);
        spRotation->SetRandomRotSpeedSign(kCase.m_bRandomSign);
        const unsigned int uiSeed = 17;
        msvcrt::srand(uiSeed);
        spRotation->Initialize(spData, 0);
        // Taking one more draw shows how far Initialize got: it must equal the draw that follows
        // m_iDraws draws from the same seed.
        const int iNext = msvcrt::rand();
        EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, kCase.m_iDraws)) << kCase.m_pcLabel;
    }
    // A slot past the capacity draws nothing.
    NiRefPtr<NiPSysData> spData = MakeData(2, 0, WithRotations());
    NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
    msvcrt::srand(3);
    // Capacity 2 makes 0 and 1 the valid slots, so 2 is the first one out of range. Besides
    // writing nothing there, the call must leave the generator where the seed put it.
    spRotation->Initialize(spData, 2);
    EXPECT_TRUE(NextDrawIsFirstAfter(3));
}

TEST_F(AppearanceModifierTest, TheSystemInitializesSpawnedParticlesThroughTheRotationModifier) {
    // The speed reaches the data where it keeps speeds and is drawn where it does not.
    for (const bool bSpeeds : {true, false}) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 0, WithRotations());
        if (!bSpeeds) {
            spSystem->GetPSysData()->SetRotationSpeeds(nullptr);
        }
        NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
        spRotation->SetRandomInitialAxis(false);
        spRotation->SetInitialRotSpeed(3.0f);
        spRotation->SetInitialRotAngle(0.5f);
        spSystem->AddModifier(spRotation);
        msvcrt::srand(9);
        // Goes through the system, which has to hand the new slot to the modifier for its angle
        // and speed to be set.
        spSystem->InitializeNewParticle(1);
        // Exact comparison is possible because the variations are left at 0, so the draws are
        // taken but change nothing.
        EXPECT_EQ(spSystem->GetPSysData()->GetRotationAngles()[1], 0.5f) << bSpeeds;
        if (bSpeeds) {
            EXPECT_EQ(spSystem->GetPSysData()->GetRotationSpeeds()[1], 3.0f);
        }
        const int iNext = msvcrt::rand();
        // Two draws in both passes, one for the angle and one for the speed. Dropping the speed
        // array must not shorten the sequence.
        EXPECT_EQ(iNext, DrawAfterSeed(9, 2)) << bSpeeds;
    }
}

// Each call builds a new object, so a test can change one sample and compare it with another. The
// floats are exact in binary, which allows comparison by bytes and by printed text.
NiRefPtr<NiPSysRotationModifier> SampleRotation() {
    NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
    spRotation->SetOrder(3);
    spRotation->SetInitialRotSpeed(1.5f);
    spRotation->SetInitialRotSpeedVar(0.25f);
    spRotation->SetInitialRotAngle(2.0f);
    spRotation->SetInitialRotAngleVar(0.5f);
    spRotation->SetRandomRotSpeedSign(true);
    spRotation->SetRandomInitialAxis(false);
    spRotation->SetInitialAxis({0, 0, 2});
    return spRotation;
}

TEST_F(AppearanceModifierTest, TheRotationRecordCarriesTheVariationsFrom20002On) {
    ByteBuilder kNew = BaseRecord("spin", 3);
    // Speed, speed variation, angle, angle variation, then the random-sign byte and the
    // random-axis byte, then the axis. The two bytes differ, so swapping them in the reader or
    // writer would show.
    kNew.Float(1.5f).Float(0.25f).Float(2.0f).Float(0.5f).U8(1).U8(0);
    kNew.Float(0).Float(0).Float(2);
    SingleObjectStream kWriter;
    EXPECT_EQ(kWriter.Save(SampleRotation()), BytesOf(kNew));
    // The same bytes must load at the first version with this layout and at the one being written.
    for (const std::uint32_t uiVersion : {V20_0_0_2, NiObjectStream::WRITE_VERSION}) {
        NiRefPtr<NiPSysRotationModifier> spLoaded = new NiPSysRotationModifier;
        SingleObjectStream kReader(uiVersion);
        ASSERT_TRUE(kReader.Load(spLoaded, kNew)) << uiVersion;
        EXPECT_TRUE(spLoaded->IsEqual(SampleRotation())) << uiVersion;
    }
    ExpectEveryCutFails(kNew, NiPSysRotationModifier::CreateObject);

    // 20.0.0.1: the speed, the random-axis byte and the axis only.
    ByteBuilder kOld = BaseRecord("spin", 3);
    kOld.Float(1.5f).U8(0).Float(0).Float(0).Float(2);
    NiRefPtr<NiPSysRotationModifier> spOld = new NiPSysRotationModifier;
    SingleObjectStream kReader(V20_0_0_1);
    ASSERT_TRUE(kReader.Load(spOld, kOld));
    EXPECT_EQ(spOld->GetInitialRotSpeed(), 1.5f);
    // What the old record does not hold stays at 0 or false, so an old file spins without
    // variation or random sign.
    EXPECT_EQ(spOld->GetInitialRotSpeedVar(), 0.0f);
    EXPECT_EQ(spOld->GetInitialRotAngle(), 0.0f);
    EXPECT_EQ(spOld->GetInitialRotAngleVar(), 0.0f);
    EXPECT_FALSE(spOld->GetRandomRotSpeedSign());
    EXPECT_FALSE(spOld->GetRandomInitialAxis());
    EXPECT_EQ(spOld->GetInitialAxis(), NiPoint3(0, 0, 2));
    // The version has to be passed here. After the base record the old form has 17 bytes and the
    // new one 30, so under the default version the cuts would fail for being read as the wrong
    // layout.
    ExpectEveryCutFails(kOld, NiPSysRotationModifier::CreateObject, V20_0_0_1);

    // Saved again, in the 20.0.0.4 form with the defaults written.
    ByteBuilder kResaved = BaseRecord("spin", 3);
    // Three zero floats and a zero byte now stand between the speed and the random-axis byte,
    // where the old record had nothing.
    kResaved.Float(1.5f).Float(0).Float(0).Float(0).U8(0).U8(0);
    kResaved.Float(0).Float(0).Float(2);
    SingleObjectStream kResaver;
    EXPECT_EQ(kResaver.Save(spOld), BytesOf(kResaved));

    NiRefPtr<NiObject> spRoundTrip = RoundTrip(SampleRotation());
    ASSERT_NE(spRoundTrip, nullptr);
    EXPECT_TRUE(spRoundTrip->IsEqual(SampleRotation()));
}

TEST_F(AppearanceModifierTest, AfterLinkingAnOldFileItsParticlesSpinAtTheInitialSpeed) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        // False drops the speed array; the case then checks that AfterLink copes with a null
        // array.
        bool m_bSpeeds;
        float m_fSpeed; // of the live particles afterwards
    };
    const Case akCases[] = {
        {"20.0.0.1", V20_0_0_1, true, 1.5f},
        {"20.0.0.2 keeps the file's speeds", V20_0_0_2, true, -4.0f},
        {"20.0.0.1 without speeds", V20_0_0_1, false, 0.0f},
    };
    for (const Case& kCase : akCases) {
        // Three live particles in four slots, so the last slot shows whether AfterLink stops at
        // the live count.
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 3, WithRotations());
        NiPSysData* pkData = spSystem->GetPSysData();
        for (std::uint16_t us = 0; us < 4; us++) {
            // A marker that differs from the modifier's 1.5, so an overwritten speed can be told
            // from a kept one.
            pkData->GetRotationSpeeds()[us] = -4.0f;
        }
        if (!kCase.m_bSpeeds) {
            pkData->SetRotationSpeeds(nullptr);
        }
        NiRefPtr<NiPSysRotationModifier> spRotation = new NiPSysRotationModifier;
        // AfterLink reaches the particles through the modifier's system, so the modifier has to be
        // attached before it is called.
        spSystem->AddModifier(spRotation);
        ByteBuilder kBytes = BaseRecord("spin", 0);
        kBytes.Float(1.5f);
        if (kCase.m_uiVersion >= V20_0_0_2) {
            kBytes.Float(0).Float(0).Float(0).U8(0);
        }
        kBytes.U8(1).Float(1).Float(0).Float(0);
        SingleObjectStream kReader(kCase.m_uiVersion);
        ASSERT_TRUE(kReader.Load(spRotation, kBytes)) << kCase.m_pcLabel;
        spRotation->AfterLink(kReader);
        if (kCase.m_bSpeeds) {
            for (std::uint16_t us = 0; us < 3; us++) {
                EXPECT_EQ(pkData->GetRotationSpeeds()[us], kCase.m_fSpeed) << kCase.m_pcLabel;
            }
            // Slots past the live ones are left.
            EXPECT_EQ(pkData->GetRotationSpeeds()[3], -4.0f) << kCase.m_pcLabel;
        }
    }
    // Without a system there is nothing to set.
    NiRefPtr<NiPSysRotationModifier> spLone = new NiPSysRotationModifier;
    SingleObjectStream kReader(V20_0_0_1);
    // There is no result to compare; the check is that the call returns when the modifier has no
    // system to follow.
    spLone->AfterLink(kReader);
}

TEST_F(AppearanceModifierTest, TheParticlesOfA20001FileSpinAtTheInitialSpeedOnceLinked) {
    // Particle data of 20.0.0.1 with angles: no rotation-speed byte, so the data makes zeros.
    ParticleFields kParticles;
    kParticles.m_kRadii = {1, 1, 1};
    kParticles.m_usActive = 3;
    kParticles.m_kSizes = {1, 1, 1};
    kParticles.m_kAngles = {0.1f, 0.2f, 0.3f};
    kParticles.m_kAxes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    GeometryFields kGeometry = ThreeParticles();
    kGeometry.m_usDirtyFlags = NiGeometryData::VOLATILE;
    ByteBuilder kData;
    AppendParticleData(kData, V20_0_0_1, kGeometry, kParticles);
    // The times written here matter later: the last update time is 0, so Update(0.5) below covers
    // half a second.
    for (int i = 0; i < 3; i++) {
        AppendPoint(kData, {0, 0, 0});
        kData.Float(0.0f).Float(5.0f).Float(0.0f).U16(0).U16(0);
    }
    kData.U16(0).U16(3);
    ByteBuilder kRotation = BaseRecord("spin", 0);
    kRotation.Float(2.0f).U8(1).Float(1).Float(0).Float(0);

    // One stream, and so one version, serves both loads and both AfterLink calls, as for objects
    // that come from the same file.
    SingleObjectStream kStream(V20_0_0_1);
    NiRefPtr<NiPSysData> spData = new NiPSysData;
    ASSERT_TRUE(kStream.Load(spData, kData));
    // The array has to exist even though the file holds no speeds, since AfterLink fills it and
    // does not create it.
    ASSERT_NE(spData->GetRotationSpeeds(), nullptr);
    NiRefPtr<NiPSysRotationModifier> spRotation = new NiPSysRotationModifier;
    ASSERT_TRUE(kStream.Load(spRotation, kRotation));
    NiRefPtr<NiParticleSystem> spSystem = new NiParticleSystem(spData);
    spSystem->AddModifier(spRotation);
    spData->AfterLink(kStream);
    // Linked after the data, so the speeds it writes replace the zeros the data made.
    spRotation->AfterLink(kStream);
    for (std::uint16_t us = 0; us < 3; us++) {
        EXPECT_EQ(spData->GetRotationSpeeds()[us], 2.0f) << us;
    }
    spRotation->Update(0.5f, spData);
    // 0.1 + 2 * 0.5 = 1.1, and 0.3 + 1 = 1.3 for the last one. With the zero speeds of the data
    // the angles would not have moved.
    EXPECT_NEAR(spData->GetRotationAngles()[0], 1.1f, 1e-6f);
    EXPECT_NEAR(spData->GetRotationAngles()[2], 1.3f, 1e-6f);
}

TEST_F(AppearanceModifierTest, EveryRotationParameterTakesPartInEqualityAndTheDebugStrings) {
    // Each entry changes one parameter to a value unlike that of SampleRotation; a new parameter
    // needs an entry here. The last entry changes the order, which belongs to the base modifier,
    // so base equality has to count as well.
    void (*const apfnChanges[])(NiPSysRotationModifier&) = {
        [](NiPSysRotationModifier& k) { k.SetInitialRotSpeed(1.0f); },
        [](NiPSysRotationModifier& k) { k.SetInitialRotSpeedVar(0.0f); },
        [](NiPSysRotationModifier& k) { k.SetInitialRotAngle(1.0f); },
        [](NiPSysRotationModifier& k) { k.SetInitialRotAngleVar(0.0f); },
        [](NiPSysRotationModifier& k) {
            k.SetInitialAxis({0, 0, 1});
        },
        [](NiPSysRotationModifier& k) { k.SetRandomInitialAxis(true); },
        [](NiPSysRotationModifier& k) { k.SetRandomRotSpeedSign(false); },
        [](NiPSysRotationModifier& k) { k.SetOrder(4); },
    };
    NiRefPtr<NiPSysRotationModifier> spClone =
        NiDynamicCast<NiPSysRotationModifier>(SampleRotation()->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(SampleRotation()));
    for (std::size_t ui = 0; ui < std::size(apfnChanges); ui++) {
        // Starts from a new sample each time, so a failed IsEqual can be put down to that single
        // change.
        NiRefPtr<NiPSysRotationModifier> spOther = SampleRotation();
        apfnChanges[ui](*spOther);
        EXPECT_FALSE(spOther->IsEqual(SampleRotation())) << ui;
    }

    const std::vector<std::string> kLines = DebugLines(SampleRotation());
    // Only the class's own lines are compared, in order and at the end of the output. What the
    // base classes print before them is free to change.
    const std::vector<std::string> kTail = {"--- NiPSysRotationModifier ---",
                                            "Initial Rotation Speed = 1.5",
                                            "Initial Rotation Speed Variation = 0.25",
                                            "Random Rot Speed Sign = true",
                                            "Initial Rotation Angle = 2",
                                            "Initial Rotation Angle Variation = 0.5",
                                            "Random Initial Axis = false",
                                            "Initial Axis = (0,0,2)"};
    // Must stop the test when there are too few lines: stepping back further than the vector is
    // long would be undefined.
    ASSERT_GE(kLines.size(), kTail.size());
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kTail.size()), kLines.end()),
        kTail);
}

// ---- colour ----

// ColorCurve
//   Linear colour keys at the given times and colours.
NiRefPtr<NiColorData> ColorCurve(const std::vector<float>& kTimes,
                                 const std::vector<NiColorRGBA>& kColors,
                                 NiKeyLibrary::KeyType eType = NiKeyLibrary::LINKEY) {
    NiRefPtr<NiColorData> spData = new NiColorData;
    // The count comes from the times alone, so kColors must hold at least as many entries.
    const auto uiCount = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::COLORKEY, eType).NewArray(uiCount);
    // The size of a key depends on its type, so the array is walked with this byte size. Plain
    // indexing of an NiColorKey pointer would land in the wrong place for larger key types.
    const std::uint8_t ucSize = NiKeyLibrary::GetKeySize(NiKeyLibrary::COLORKEY, eType);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto* pkKey = static_cast<NiColorKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_kColor = kColors[ui];
    }
    // The key array is handed to the curve and is not freed here. The type goes with it so that
    // the curve knows how to step through and interpolate the keys.
    spData->ReplaceKeys(static_cast<NiColorKey*>(pkKeys), uiCount, eType);
    return spData;
}

const NiColorRGBA RED(1, 0, 0, 1);
// Alpha differs from that of RED, so the tests see whether alpha is interpolated along with the
// colour.
const NiColorRGBA BLUE(0, 0, 1, 0.5f);
// The colour the particles of MakeData start with, used to show that nothing was written.
const NiColorRGBA WHITE(1, 1, 1, 1);

NiRefPtr<NiColorData> RedToBlue() {
    // The keys leave room on both sides of the 0 to 1 age range, so ages before the first key and
    // after the last can be tested.
    return ColorCurve({0.2f, 0.8f}, {RED, BLUE});
}

void ExpectColorNear(const NiColorRGBA& kActual, const NiColorRGBA& kExpected,
                     const std::string& kLabel) {
    EXPECT_NEAR(kActual.r, kExpected.r, 1e-6f) << kLabel;
    EXPECT_NEAR(kActual.g, kExpected.g, 1e-6f) << kLabel;
    EXPECT_NEAR(kActual.b, kExpected.b, 1e-6f) << kLabel;
    EXPECT_NEAR(kActual.a, kExpected.a, 1e-6f) << kLabel;
}

TEST_F(AppearanceModifierTest, AParticleTakesTheCurvesColourAtItsNormalisedAge) {
    struct Case {
        const char* m_pcLabel;
        float m_fAge;
        float m_fLifeSpan;
        NiColorRGBA m_kColor;
    };
    // The curve is read at age / life span. For 1 / 2 that is 0.5, and (0.5 - 0.2) / 0.6 = 0.5
    // lies halfway between the keys, with alpha 1 - 0.5 * 0.5 = 0.75. For 0.35 the fraction is
    // 0.15 / 0.6 = 0.25. With life span 0, age 1 gives infinity and so the last key, while 0 / 0
    // is not a number and has to end at the first key.
    const Case akCases[] = {
        {"before the first key", 0.1f, 1.0f, RED},
        {"after the last key", 0.9f, 1.0f, BLUE},
        {"on the first key", 0.2f, 1.0f, RED},
        {"halfway", 1.0f, 2.0f, NiColorRGBA(0.5f, 0, 0.5f, 0.75f)},
        {"a quarter of the way", 0.35f, 1.0f, NiColorRGBA(0.75f, 0, 0.25f, 0.875f)},
        {"past the end of its life", 3.0f, 2.0f, BLUE},
        {"life span 0 at age 0: 0 / 0 falls to the first key", 0.0f, 0.0f, RED},
        {"life span 0 and older", 1.0f, 0.0f, BLUE},
        {"a negative age", -1.0f, 1.0f, RED},
    };
    const auto usCount = static_cast<std::uint16_t>(std::size(akCases));
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(usCount, usCount);
    NiPSysData* pkData = spSystem->GetPSysData();
    NiRefPtr<NiPSysColorModifier> spColor = Named<NiPSysColorModifier>("colour");
    spColor->SetColorData(RedToBlue());
    spSystem->AddModifier(spColor);
    for (std::uint16_t us = 0; us < usCount; us++) {
        SetParticle(*pkData, us, {}, {}, akCases[us].m_fAge, akCases[us].m_fLifeSpan);
    }
    // The colour follows from the stored ages, which the colour modifier does not advance, so the
    // time passed here does not enter the expected values.
    spColor->Update(1.0f, pkData);
    for (std::uint16_t us = 0; us < usCount; us++) {
        ExpectColorNear(pkData->GetColors()[us], akCases[us].m_kColor, akCases[us].m_pcLabel);
    }
}

TEST_F(AppearanceModifierTest, WithoutKeysColoursOrCurveNothingIsColoured) {
    struct Case {
        const char* m_pcLabel;
        NiRefPtr<NiColorData> m_spData;
        bool m_bColors;
    };
    // One case for each thing Update needs: keys in the curve, a curve, and a colour array to
    // write to.
    const Case akCases[] = {
        {"a curve without keys", new NiColorData, true},
        {"no curve", nullptr, true},
        {"no colours kept", RedToBlue(), false},
    };
    for (const Case& kCase : akCases) {
        DataArrays kArrays;
        kArrays.m_bColors = kCase.m_bColors;
        NiRefPtr<NiPSysData> spData = MakeData(2, 2, kArrays);
        SetParticle(*spData, 0, {}, {}, 0.5f, 1.0f);
        NiRefPtr<NiPSysColorModifier> spColor = Named<NiPSysColorModifier>("colour");
        spColor->SetColorData(kCase.m_spData);
        spColor->Update(1.0f, spData);
        // Without a colour array there is nothing to compare, and the case checks that Update
        // leaves the null pointer alone.
        if (kCase.m_bColors) {
            EXPECT_EQ(spData->GetColors()[0], WHITE) << kCase.m_pcLabel;
        }
    }
}

TEST_F(AppearanceModifierTest, SettingTheCurveTakesItsKeyTimes) {
    NiRefPtr<NiPSysColorModifier> spColor = Named<NiPSysColorModifier>("colour");
    EXPECT_EQ(spColor->GetFirstKeyTime(), 0.0f);
    EXPECT_EQ(spColor->GetLastKeyTime(), 0.0f);
    spColor->SetColorData(ColorCurve({0.1f, 0.5f, 0.7f}, {RED, WHITE, BLUE}));
    EXPECT_EQ(spColor->GetFirstKeyTime(), 0.1f);
    EXPECT_EQ(spColor->GetLastKeyTime(), 0.7f);
    // A single key is both first and last. It is also of another key type, so the times must be
    // found with that type's key size.
    spColor->SetColorData(ColorCurve({0.3f}, {RED}, NiKeyLibrary::STEPKEY));
    EXPECT_EQ(spColor->GetFirstKeyTime(), 0.3f);
    EXPECT_EQ(spColor->GetLastKeyTime(), 0.3f);
    // A curve without keys must reset both times to 0 and not leave the 0.3 of the curve before.
    spColor->SetColorData(new NiColorData);
    EXPECT_EQ(spColor->GetFirstKeyTime(), 0.0f);
    EXPECT_EQ(spColor->GetLastKeyTime(), 0.0f);
    // A curve with keys goes in first, so that the null after it has a last key time of 0.8 to
    // clear.
    spColor->SetColorData(RedToBlue());
    spColor->SetColorData(nullptr);
    EXPECT_EQ(spColor->GetColorData(), nullptr);
    EXPECT_EQ(spColor->GetLastKeyTime(), 0.0f);
}

// Saves as a colour modifier whose curve link names whatever object it holds, and registers
// that object with the stream.
class ForeignCurveColor : public NiPSysColorModifier {
    // Reuses the type name of the real modifier, so the file names that class and the reader
    // creates an ordinary NiPSysColorModifier from it.
    NiDeclareNamedTypeRecord("NiPSysColorModifier", NiPSysColorModifier);

public:
    bool RegisterForSave(NiObjectStream& kStream) override {
        // When the base call returns false the linked object is not registered either, and the
        // result is passed on.
        if (!NiPSysColorModifier::RegisterForSave(kStream)) {
            return false;
        }
        // An object that is not registered is saved as the null link, and the reader would then
        // have no foreign object to reject.
        m_spLink->RegisterForSave(kStream);
        return true;
    }
    void SaveBinary(NiObjectStream& kStream) override {
        // Skips the colour modifier's own SaveBinary, which would write its curve link. The link
        // below takes that place, so the record keeps its layout.
        NiPSysModifier::SaveBinary(kStream);
        kStream.SaveLinkID(m_spLink);
    }

    // Must be set before saving, because RegisterForSave dereferences it.
    NiRefPtr<NiObject> m_spLink;
};

TEST_F(AppearanceModifierTest, TheColourRecordLinksTheCurveWhichIsSavedWithIt) {
    NiRefPtr<NiPSysColorModifier> spColor = Named<NiPSysColorModifier>("colour");
    spColor->SetOrder(2);
    spColor->SetColorData(RedToBlue());
    // Alone, the curve is not registered: the null link.
    ByteBuilder kExpected = BaseRecord("colour", 2);
    kExpected.U32(NiObjectStream::NULL_LINK_ID);
    SingleObjectStream kWriter;
    EXPECT_EQ(kWriter.Save(spColor), BytesOf(kExpected));
    ExpectEveryCutFails(kExpected, NiPSysColorModifier::CreateObject);

    // In a file the curve comes along, and the key times follow it.
    NiObjectStream kStream;
    // Goes through a full stream, which registers the curve as well, so the link resolves to an
    // object in the same file.
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spColor))) << kStream.GetErrorText();
    auto* pkLoaded = NiDynamicCast<NiPSysColorModifier>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_NE(pkLoaded->GetColorData(), nullptr);
    // The loaded modifier has a curve of its own; the equality check that follows therefore
    // compares keys and not pointers.
    EXPECT_NE(pkLoaded->GetColorData(), spColor->GetColorData());
    EXPECT_TRUE(pkLoaded->IsEqual(spColor));
    // The key times are not in the record, which holds just the link, so they must be taken from
    // the curve once it is linked.
    EXPECT_EQ(pkLoaded->GetFirstKeyTime(), 0.2f);
    EXPECT_EQ(pkLoaded->GetLastKeyTime(), 0.8f);

    // A link to anything else is no curve.
    NiRefPtr<NiPSysData> spParticleData = MakeData(1, 0);
    // Another kind of animation data, a particle data object and another modifier: valid objects
    // that are not colour data.
    const NiRefPtr<NiObject> aspOthers[] = {
        NiRefPtr<NiObject>(new NiFloatData),
        NiRefPtr<NiObject>(static_cast<NiPSysData*>(spParticleData)),
        NiRefPtr<NiObject>(new NiPSysPositionModifier)};
    for (const NiRefPtr<NiObject>& spOther : aspOthers) {
        NiRefPtr<ForeignCurveColor> spForeign = new ForeignCurveColor;
        spForeign->SetName("colour");
        spForeign->m_spLink = spOther;
        NiObjectStream kForeignStream;
        // A link of the wrong type is not a load error: the file loads and the modifier ends up
        // without a curve.
        ASSERT_TRUE(LoadFromBytes(kForeignStream, SaveToBytes(spForeign)))
            << spOther->GetTypeRecord()->GetName();
        auto* pkForeign = NiDynamicCast<NiPSysColorModifier>(kForeignStream.GetObjectAt(0));
        ASSERT_NE(pkForeign, nullptr);
        EXPECT_EQ(pkForeign->GetColorData(), nullptr) << spOther->GetTypeRecord()->GetName();
    }
}

TEST_F(AppearanceModifierTest, ColourClonesShareTheCurveAndEqualityComparesCurves) {
    NiRefPtr<NiPSysColorModifier> spColor = Named<NiPSysColorModifier>("colour");
    spColor->SetColorData(RedToBlue());
    NiRefPtr<NiPSysColorModifier> spClone = NiDynamicCast<NiPSysColorModifier>(spColor->Clone());
    ASSERT_NE(spClone, nullptr);
    // The clone points to the same curve, so a change to the keys would be seen by both modifiers.
    EXPECT_EQ(spClone->GetColorData(), spColor->GetColorData());
    EXPECT_EQ(spClone->GetLastKeyTime(), 0.8f);
    EXPECT_TRUE(spClone->IsEqual(spColor));

    struct Case {
        const char* m_pcLabel;
        NiRefPtr<NiColorData> m_spData;
        bool m_bEqual;
    };
    const Case akCases[] = {
        {"an equal curve of its own", RedToBlue(), true},
        {"other keys", ColorCurve({0.2f, 0.9f}, {RED, BLUE}), false},
        {"no curve", nullptr, false},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysColorModifier> spOther = Named<NiPSysColorModifier>("colour");
        spOther->SetColorData(kCase.m_spData);
        // Asked in both directions, so that a null curve is met once on the side being asked and
        // once on the side it is compared with.
        EXPECT_EQ(spOther->IsEqual(spColor), kCase.m_bEqual) << kCase.m_pcLabel;
        EXPECT_EQ(spColor->IsEqual(spOther), kCase.m_bEqual) << kCase.m_pcLabel;
    }
    // Two modifiers without a curve are equal, so null against null must not count as a
    // difference.
    EXPECT_TRUE(Named<NiPSysColorModifier>("c")->IsEqual(Named<NiPSysColorModifier>("c")));

    // The curve prints its own lines after those of the modifier.
    EXPECT_TRUE(ContainsInOrder(DebugLines(spColor), {"--- NiPSysModifier ---", "Name = colour",
                                                      "--- NiPSysColorModifier ---",
                                                      "--- NiColorData ---", "m_uiNumKeys = 2"}));
    // With no curve, the output ends at the class heading.
    EXPECT_EQ(DebugLines(Named<NiPSysColorModifier>("c")).back(), "--- NiPSysColorModifier ---");
}

// ---- grow and fade ----

TEST_F(AppearanceModifierTest, ParticlesGrowAfterBirthAndFadeBeforeDeath) {
    struct Case {
        const char* m_pcLabel;
        float m_fGrowTime;
        // Generation a particle must have, exactly, for growing to apply to it. The fade
        // generation works the same way for fading.
        std::uint16_t m_usGrowGeneration;
        float m_fFadeTime;
        std::uint16_t m_usFadeGeneration;
        float m_fAge;
        std::uint16_t m_usGeneration;
        float m_fSize; // life span 3
    };
    // Growing gives age / grow time and fading (life span - age) / fade time, both limited to 1.
    // At age 2.5 the fade is (3 - 2.5) / 1 = 0.5. In the overlap case growing gives 1.2 / 2 = 0.6
    // and fading 1.8 / 2 = 0.9, and the smaller one wins. A result of 0 or less becomes 0.0001, so
    // the size stays above zero. A time of 0 turns its effect off.
    const Case akCases[] = {
        {"growing", 1.0f, 0, 1.0f, 0, 0.5f, 0, 0.5f},
        {"grown", 1.0f, 0, 1.0f, 0, 1.5f, 0, 1.0f},
        {"fading", 1.0f, 0, 1.0f, 0, 2.5f, 0, 0.5f},
        {"just born", 1.0f, 0, 1.0f, 0, 0.0f, 0, 0.0001f},
        {"at death", 1.0f, 0, 1.0f, 0, 3.0f, 0, 0.0001f},
        {"past death", 1.0f, 0, 1.0f, 0, 3.5f, 0, 0.0001f},
        {"grow and fade overlap: the smaller", 2.0f, 0, 2.0f, 0, 1.2f, 0, 0.6f},
        {"Grow Generation 1: an emitted particle keeps its size", 1.0f, 1, 0.0f, 0, 0.5f, 0, 1.0f},
        {"Grow Generation 1: a spawned one grows", 1.0f, 1, 0.0f, 0, 0.5f, 1, 0.5f},
        {"Fade Generation 0 does not fade a spawned one", 1.0f, 1, 1.0f, 0, 2.5f, 1, 1.0f},
        {"other generations get 1", 1.0f, 0, 1.0f, 0, 0.0f, 2, 1.0f},
        {"Grow Time 0: full size at birth", 0.0f, 0, 0.0f, 0, 0.0f, 0, 1.0f},
        {"Fade Time 0: full size at death", 0.0f, 0, 0.0f, 0, 3.0f, 0, 1.0f},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysData> spData = MakeData(1, 1);
        SetParticle(*spData, 0, {}, {}, kCase.m_fAge, 3.0f);
        spData->GetParticleInfo()[0].m_usGeneration = kCase.m_usGeneration;
        // A value no case expects, so a result of 1 proves that the size was written, and that the
        // old one is replaced rather than scaled.
        spData->GetSizes()[0] = 7.0f;
        NiRefPtr<NiPSysGrowFadeModifier> spGrowFade = Named<NiPSysGrowFadeModifier>("size");
        spGrowFade->SetGrowTime(kCase.m_fGrowTime);
        spGrowFade->SetGrowGeneration(kCase.m_usGrowGeneration);
        spGrowFade->SetFadeTime(kCase.m_fFadeTime);
        spGrowFade->SetFadeGeneration(kCase.m_usFadeGeneration);
        spGrowFade->Update(1.0f, spData);
        EXPECT_NEAR(spData->GetSizes()[0], kCase.m_fSize, 1e-6f) << kCase.m_pcLabel;
    }

    // Without sizes nothing is written.
    DataArrays kNoSizes;
    kNoSizes.m_bSizes = false;
    NiRefPtr<NiPSysData> spData = MakeData(1, 1, kNoSizes);
    NiRefPtr<NiPSysGrowFadeModifier> spGrowFade = Named<NiPSysGrowFadeModifier>("size");
    // The call has to return without writing through the null size array.
    spGrowFade->Update(1.0f, spData);
    EXPECT_EQ(spData->GetSizes(), nullptr);
}

// The two times and the two generations are different numbers, so a reader or writer that mixed up
// grow and fade would be noticed.
NiRefPtr<NiPSysGrowFadeModifier> SampleGrowFade() {
    NiRefPtr<NiPSysGrowFadeModifier> spGrowFade = Named<NiPSysGrowFadeModifier>("size");
    spGrowFade->SetOrder(5);
    spGrowFade->SetGrowTime(0.5f);
    spGrowFade->SetGrowGeneration(1);
    spGrowFade->SetFadeTime(1.5f);
    spGrowFade->SetFadeGeneration(2);
    return spGrowFade;
}

TEST_F(AppearanceModifierTest, TheGrowFadeRecordHoldsItsFourParametersInEveryVersion) {
    ByteBuilder kExpected = BaseRecord("size", 5);
    // Grow time, grow generation, fade time, fade generation, with the generations as 16-bit
    // values: 12 bytes after the base record.
    kExpected.Float(0.5f).U16(1).Float(1.5f).U16(2);
    SingleObjectStream kWriter;
    EXPECT_EQ(kWriter.Save(SampleGrowFade()), BytesOf(kExpected));
    // Unlike the rotation record, this one has the same layout at the oldest version tested and at
    // the one being written.
    for (const std::uint32_t uiVersion : {V20_0_0_1, NiObjectStream::WRITE_VERSION}) {
        NiRefPtr<NiPSysGrowFadeModifier> spLoaded = new NiPSysGrowFadeModifier;
        SingleObjectStream kReader(uiVersion);
        ASSERT_TRUE(kReader.Load(spLoaded, kExpected));
        EXPECT_TRUE(spLoaded->IsEqual(SampleGrowFade()));
    }
    ExpectEveryCutFails(kExpected, NiPSysGrowFadeModifier::CreateObject);
    NiRefPtr<NiObject> spRoundTrip = RoundTrip(SampleGrowFade());
    ASSERT_NE(spRoundTrip, nullptr);
    EXPECT_TRUE(spRoundTrip->IsEqual(SampleGrowFade()));

    // One change per parameter, each to a value that differs from SampleGrowFade, so IsEqual has
    // to look at all four.
    void (*const apfnChanges[])(NiPSysGrowFadeModifier&) = {
        [](NiPSysGrowFadeModifier& k) { k.SetGrowTime(1.0f); },
        [](NiPSysGrowFadeModifier& k) { k.SetGrowGeneration(0); },
        [](NiPSysGrowFadeModifier& k) { k.SetFadeTime(1.0f); },
        [](NiPSysGrowFadeModifier& k) { k.SetFadeGeneration(0); },
    };
    NiRefPtr<NiObject> spClone = SampleGrowFade()->Clone();
    EXPECT_TRUE(spClone->IsEqual(SampleGrowFade()));
    for (std::size_t ui = 0; ui < std::size(apfnChanges); ui++) {
        NiRefPtr<NiPSysGrowFadeModifier> spOther = SampleGrowFade();
        apfnChanges[ui](*spOther);
        EXPECT_FALSE(spOther->IsEqual(SampleGrowFade())) << ui;
    }

    const std::vector<std::string> kLines = DebugLines(SampleGrowFade());
    const std::vector<std::string> kTail = {"--- NiPSysGrowFadeModifier ---", "Grow Time = 0.5",
                                            "Grow Generation = 1", "Fade Time = 1.5",
                                            "Fade Generation = 2"};
    // Guards the step back from the end of the vector below, which needs at least this many lines.
    ASSERT_GE(kLines.size(), kTail.size());
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kTail.size()), kLines.end()),
        kTail);
}

// ---- in a system ----

TEST_F(AppearanceModifierTest, ASystemUpdateSpinsColoursAndSizesItsParticles) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 1, WithRotations());
    NiPSysData* pkData = spSystem->GetPSysData();
    NiRefPtr<NiPSysRotationModifier> spRotation = Named<NiPSysRotationModifier>("spin");
    NiRefPtr<NiPSysColorModifier> spColor = Named<NiPSysColorModifier>("colour");
    spColor->SetColorData(RedToBlue());
    NiRefPtr<NiPSysGrowFadeModifier> spGrowFade = Named<NiPSysGrowFadeModifier>("size");
    // The fade time is not set; at age 0.5 with grow time 1 the growing alone decides the size.
    spGrowFade->SetGrowTime(1.0f);
    spSystem->AddModifier(spRotation);
    spSystem->AddModifier(spColor);
    spSystem->AddModifier(spGrowFade);
    // Age 0.5 of a life span of 1, last updated at time 0. The system has no modifier that
    // advances ages, so the age is still 0.5 when the colour and size are worked out.
    SetParticle(*pkData, 0, {}, {}, 0.5f, 1.0f, 0.0f);
    pkData->GetRotationSpeeds()[0] = 2.0f;
    spSystem->UpdateSystem(0.0f);
    // The turn up to here is 2 * 0.25 = 0.5, as the update at time 0 adds nothing.
    spSystem->UpdateSystem(0.25f);
    // The particle's own last update time (0) is where the turn starts.
    EXPECT_EQ(pkData->GetRotationAngles()[0], 0.5f);
    // Normalised age 0.5 lies midway between the keys at 0.2 and 0.8, which gives equal parts of
    // red and blue and alpha 0.75.
    ExpectColorNear(pkData->GetColors()[0], NiColorRGBA(0.5f, 0, 0.5f, 0.75f), "colour");
    EXPECT_EQ(pkData->GetSizes()[0], 0.5f);
}

} // namespace
