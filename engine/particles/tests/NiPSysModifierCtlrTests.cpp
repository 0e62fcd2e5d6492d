/*
 * Checks the controllers that animate one value of a particle modifier. A controller holds a
 * modifier name, looks the modifier up when it gets a target system, and on Update writes its
 * interpolator's value there. Most tests build a system with MakeSystem, connect a controller with
 * Drive and read the modifier back directly. A table with one row for each float controller runs
 * the shared checks; the rest covers clamping, skipped updates, binding, cloning, resets,
 * interpolators and files, old and current.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBoolTimelineInterpolator.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysEmitterFloatCtlrs.h"
#include "engine/particles/NiPSysFieldFloatCtlrs.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGravityStrengthCtlr.h"
#include "engine/particles/NiPSysInitialRotCtlrs.h"
#include "engine/particles/NiPSysModifierActiveCtlr.h"
#include "engine/particles/NiPSysResetOnLoopCtlr.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/tests/PSysControllerTestSupport.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using ModifierCtlrTest = ParticleControllerTest;

// The old layout, in which a controller links key data directly; the loader has to turn that link
// into an interpolator.
constexpr std::uint32_t V10_1_0_103 = NiStreamVersion(10, 1, 0, 103);

// A gravity field whose squared cut-off distance a test can read.
class ExposedField : public NiPSysGravityFieldModifier {
public:
    // The square is a member the field keeps beside the distance; the subclass exists only to let
    // a test read it.
    float GetMaxDistanceSqr() const { return m_fMaxDistanceSqr; }
};

// An active controller that counts the resets its system reports.
class ResetCountingCtlr : public NiPSysModifierActiveCtlr {
public:
    // Counts instead of acting, so a test sees how often the system called the hook and on which
    // controllers.
    void OnSystemReset() override { m_uiResets++; }
    std::uint32_t m_uiResets = 0;
};

// Drive
//   pkController named pcName on pkSystem, driven by pkInterpolator, key range [0, 10].
void Drive(NiPSysModifierCtlr* pkController, const char* pcName, NiParticleSystem* pkSystem,
           NiInterpolator* pkInterpolator) {
    // The name has to be there before SetTarget, because setting the target is what looks the
    // modifier up. The range [0, 10] covers the times the tests pass to Update.
    pkController->SetModifierName(pcName);
    pkController->SetInterpolator(pkInterpolator);
    SetKeyRange(pkController, 0.0f, 10.0f);
    pkController->SetTarget(pkSystem);
}

// ---- the parameters ----

struct FloatCase {
    // One row ties a controller class to the parameter it should drive. The reader asks the
    // modifier itself, so a controller that writes the wrong field is caught even when its own
    // getter agrees with it.
    const char* m_pcClass;
    // Creation goes through the class's static CreateObject, which returns a plain NiObject, so
    // the tests must cast the result and check its class name.
    NiObject* (*m_pfnCreate)();
    NiPSysModifier* (*m_pfnModifier)();
    float (*m_pfnRead)(NiPSysModifier*);
};

template <class T>
T* As(NiPSysModifier* pkModifier) {
    // Gives null for a modifier of another class, and the table's readers use the result without a
    // check. Each row must therefore make a modifier that its own reader accepts.
    return NiDynamicCast<T>(pkModifier);
}

// The order of the rows matters: the clamping test picks the last three by position, 15 to 17. A
// new row belongs after them, or those numbers have to change, as does the expected count of 18.
const FloatCase FLOAT_CASES[] = {
    {"NiPSysEmitterSpeedCtlr", NiPSysEmitterSpeedCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysBoxEmitter; },
     [](NiPSysModifier* pk) { return As<NiPSysEmitter>(pk)->GetSpeed(); }},
    {"NiPSysEmitterDeclinationCtlr", NiPSysEmitterDeclinationCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysBoxEmitter; },
     [](NiPSysModifier* pk) { return As<NiPSysEmitter>(pk)->GetDeclination(); }},
    {"NiPSysEmitterDeclinationVarCtlr", NiPSysEmitterDeclinationVarCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysBoxEmitter; },
     [](NiPSysModifier* pk) { return As<NiPSysEmitter>(pk)->GetDeclinationVar(); }},
    {"NiPSysEmitterPlanarAngleCtlr", NiPSysEmitterPlanarAngleCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysBoxEmitter; },
     [](NiPSysModifier* pk) { return As<NiPSysEmitter>(pk)->GetPlanarAngle(); }},
    {"NiPSysEmitterPlanarAngleVarCtlr", NiPSysEmitterPlanarAngleVarCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysBoxEmitter; },
     [](NiPSysModifier* pk) { return As<NiPSysEmitter>(pk)->GetPlanarAngleVar(); }},
    {"NiPSysEmitterLifeSpanCtlr", NiPSysEmitterLifeSpanCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysBoxEmitter; },
     [](NiPSysModifier* pk) { return As<NiPSysEmitter>(pk)->GetLifeSpan(); }},
    {"NiPSysEmitterInitialRadiusCtlr", NiPSysEmitterInitialRadiusCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysBoxEmitter; },
     [](NiPSysModifier* pk) { return As<NiPSysEmitter>(pk)->GetInitialRadius(); }},
    {"NiPSysInitialRotSpeedCtlr", NiPSysInitialRotSpeedCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysRotationModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysRotationModifier>(pk)->GetInitialRotSpeed(); }},
    {"NiPSysInitialRotSpeedVarCtlr", NiPSysInitialRotSpeedVarCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysRotationModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysRotationModifier>(pk)->GetInitialRotSpeedVar(); }},
    {"NiPSysInitialRotAngleCtlr", NiPSysInitialRotAngleCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysRotationModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysRotationModifier>(pk)->GetInitialRotAngle(); }},
    {"NiPSysInitialRotAngleVarCtlr", NiPSysInitialRotAngleVarCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysRotationModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysRotationModifier>(pk)->GetInitialRotAngleVar(); }},
    {"NiPSysGravityStrengthCtlr", NiPSysGravityStrengthCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysGravityModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysGravityModifier>(pk)->GetStrength(); }},
    {"NiPSysFieldMagnitudeCtlr", NiPSysFieldMagnitudeCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysGravityFieldModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysFieldModifier>(pk)->GetMagnitude(); }},
    {"NiPSysFieldAttenuationCtlr", NiPSysFieldAttenuationCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysGravityFieldModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysFieldModifier>(pk)->GetAttenuation(); }},
    {"NiPSysFieldMaxDistanceCtlr", NiPSysFieldMaxDistanceCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysAirFieldModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysFieldModifier>(pk)->GetMaxDistance(); }},
    {"NiPSysAirFieldAirFrictionCtlr", NiPSysAirFieldAirFrictionCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysAirFieldModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysAirFieldModifier>(pk)->GetAirFriction(); }},
    {"NiPSysAirFieldInheritVelocityCtlr", NiPSysAirFieldInheritVelocityCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysAirFieldModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysAirFieldModifier>(pk)->GetInheritVelocity(); }},
    {"NiPSysAirFieldSpreadCtlr", NiPSysAirFieldSpreadCtlr::CreateObject,
     []() -> NiPSysModifier* { return new NiPSysAirFieldModifier; },
     [](NiPSysModifier* pk) { return As<NiPSysAirFieldModifier>(pk)->GetSpread(); }},
};

// Takes each row through the same steps: a new controller is unbound and has no interpolator; once
// driven it writes 0.75; a direct write replaces that with 0.25; a pose interpolator then reports
// the modifier's current value.
TEST_F(ModifierCtlrTest, EveryFloatControllerDrivesItsOwnParameter) {
    ASSERT_EQ(std::size(FLOAT_CASES), 18u);
    for (const FloatCase& kCase : FLOAT_CASES) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
        NiRefPtr<NiPSysModifier> spModifier = kCase.m_pfnModifier();
        spModifier->SetName("target");
        spSystem->AddModifier(spModifier);
        NiRefPtr<NiPSysModifierFloatCtlr> spController =
            NiDynamicCast<NiPSysModifierFloatCtlr>(kCase.m_pfnCreate());
        ASSERT_NE(spController, nullptr) << kCase.m_pcClass;
        EXPECT_STREQ(spController->GetTypeRecord()->GetName(), kCase.m_pcClass);
        EXPECT_EQ(spController->GetModifier(), nullptr) << kCase.m_pcClass;
        EXPECT_EQ(spController->GetInterpolator(), nullptr) << kCase.m_pcClass;

        // 0.75 and 0.25 have exact binary forms, so the comparisons need no tolerance.
        Drive(spController, "target", spSystem, Constant(0.75f));
        EXPECT_EQ(spController->GetModifier(), spModifier) << kCase.m_pcClass;
        EXPECT_STREQ(spController->GetControllerID(), "target");
        EXPECT_TRUE(spController->TargetSuitsInterpolation(spSystem)) << kCase.m_pcClass;
        spController->Update(1.0f);
        EXPECT_EQ(kCase.m_pfnRead(spModifier), 0.75f) << kCase.m_pcClass;

        spController->SetModifierValue(0.25f);
        EXPECT_EQ(kCase.m_pfnRead(spModifier), 0.25f) << kCase.m_pcClass;
        // Starts at a value the modifier never has here, so a getter that leaves its argument
        // alone is noticed.
        float fValue = -1.0f;
        spController->GetModifierValue(fValue);
        EXPECT_EQ(fValue, 0.25f) << kCase.m_pcClass;
        // The pose must hold 0.25, the value now in the modifier, and not the 0.75 the
        // interpolator would give. The time 3 passed to it makes no difference to a constant.
        NiInterpolatorPtr spPose = spController->MakePoseInterpolator();
        ASSERT_NE(NiDynamicCast<NiFloatInterpolator>(spPose), nullptr) << kCase.m_pcClass;
        EXPECT_TRUE(spPose->UpdateFloat(3.0f, nullptr, fValue));
        EXPECT_EQ(fValue, 0.25f) << kCase.m_pcClass;

        // The class's own heading is expected as the last line, so these controllers add no lines
        // beneath it.
        EXPECT_EQ(DebugLines(spController).back(), std::string("--- ") + kCase.m_pcClass + " ---");
        EXPECT_TRUE(ContainsInOrder(DebugLines(spController),
                                    {"--- NiPSysModifierCtlr ---", "Modifier Name = target",
                                     "--- NiPSysModifierFloatCtlr ---"}))
            << kCase.m_pcClass;
    }
}

TEST_F(ModifierCtlrTest, TheMaxDistanceControllerKeepsTheSquareInStep) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<ExposedField> spField = new ExposedField;
    spField->SetName("field");
    spSystem->AddModifier(spField);
    NiRefPtr<NiPSysFieldMaxDistanceCtlr> spController = new NiPSysFieldMaxDistanceCtlr;
    // A distance of 3 must bring the stored square to 9 in the same update; writing the distance
    // alone would leave the cut-off at its old value.
    Drive(spController, "field", spSystem, Constant(3.0f));
    spController->Update(1.0f);
    EXPECT_EQ(spField->GetMaxDistance(), 3.0f);
    EXPECT_EQ(spField->GetMaxDistanceSqr(), 9.0f);
}

// Works only on the three air-field rows, each with values below, inside, on and above the range.
// A new system for each case keeps a value stored earlier from passing for the present result.
TEST_F(ModifierCtlrTest, TheAirFieldControllersClampToZeroToOneAndLeaveNaN) {
    struct Case {
        float m_fWritten;
        float m_fStored;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // -0.5 and -FLT_MAX go up to 0, 1.5 comes down to 1, and both limits stay as they are. NaN
    // must come through unchanged instead of landing on a limit.
    const Case akCases[] = {{-0.5f, 0.0f}, {1.5f, 1.0f}, {0.25f, 0.25f},  {0.0f, 0.0f},
                            {1.0f, 1.0f},  {fNaN, fNaN}, {-FLT_MAX, 0.0f}};
    const std::size_t auiAir[] = {15, 16, 17}; // the air-field rows of FLOAT_CASES
    for (const std::size_t uiRow : auiAir) {
        const FloatCase& kRow = FLOAT_CASES[uiRow];
        for (const Case& kCase : akCases) {
            NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
            NiRefPtr<NiPSysModifier> spAir = kRow.m_pfnModifier();
            spAir->SetName("air");
            spSystem->AddModifier(spAir);
            NiRefPtr<NiPSysModifierFloatCtlr> spController =
                NiDynamicCast<NiPSysModifierFloatCtlr>(kRow.m_pfnCreate());
            Drive(spController, "air", spSystem, Constant(kCase.m_fWritten));
            spController->Update(1.0f);
            const float fStored = kRow.m_pfnRead(spAir);
            // NaN is unequal even to itself, so EXPECT_EQ could not succeed here and the test asks
            // isnan instead.
            if (std::isnan(kCase.m_fStored)) {
                EXPECT_TRUE(std::isnan(fStored)) << kRow.m_pcClass;
            } else {
                EXPECT_EQ(fStored, kCase.m_fStored) << kRow.m_pcClass << " " << kCase.m_fWritten;
            }
        }
    }
    // The other float controllers write what they get.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<NiPSysAirFieldModifier> spAir = new NiPSysAirFieldModifier;
    spAir->SetName("air");
    spSystem->AddModifier(spAir);
    // The same kind of modifier with another parameter: the magnitude keeps -0.5, so the clamp
    // belongs to the three parameters and not to the air field as a whole.
    NiRefPtr<NiPSysFieldMagnitudeCtlr> spMagnitude = new NiPSysFieldMagnitudeCtlr;
    Drive(spMagnitude, "air", spSystem, Constant(-0.5f));
    spMagnitude->Update(1.0f);
    EXPECT_EQ(spAir->GetMagnitude(), -0.5f);
}

// Counts switches, since the flag alone cannot show whether it was set again to the value it
// already had.
TEST_F(ModifierCtlrTest, TheActiveControllerSwitchesOnlyWhenTheFlagChanges) {
    struct Case {
        const char* m_pcLabel;
        bool m_bBefore;
        bool m_bValue;
        std::uint32_t m_uiSwitches;
    };
    const Case akCases[] = {
        {"on stays on", true, true, 0},
        {"off stays off", false, false, 0},
        {"on goes off", true, false, 1},
        {"off goes on", false, true, 1},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
        NiRefPtr<SwitchCountingModifier> spModifier = new SwitchCountingModifier("switched");
        spSystem->AddModifier(spModifier);
        // The qualified name calls the base version directly and passes by the counting override,
        // so setting up the start state is not counted as a switch.
        spModifier->NiPSysModifier::SetActive(kCase.m_bBefore);
        NiRefPtr<NiPSysModifierActiveCtlr> spController = new NiPSysModifierActiveCtlr;
        Drive(spController, "switched", spSystem, Switch(kCase.m_bValue));
        spController->Update(1.0f);
        // By the second update the flag already has the wanted value, so the count must stay at 1,
        // or at 0 where nothing had to change.
        spController->Update(2.0f);
        EXPECT_EQ(spModifier->m_uiSwitches, kCase.m_uiSwitches) << kCase.m_pcLabel;
        EXPECT_EQ(spModifier->GetActive(), kCase.m_bValue) << kCase.m_pcLabel;
        // Starts as the opposite of the expected flag, so the check passes only if the getter
        // writes to it.
        bool bValue = !kCase.m_bValue;
        spController->GetModifierValue(bValue);
        EXPECT_EQ(bValue, kCase.m_bValue) << kCase.m_pcLabel;
    }
}

// ---- the update ----

TEST_F(ModifierCtlrTest, AManagerControlledControllerEvaluatesAtMinusFltMax) {
    // The interpolator records the times it is asked for, which shows what the controller passes
    // on and how often.
    struct Case {
        const char* m_pcLabel;
        bool m_bManager;
        std::vector<float> m_kTimes;
    };
    // Four updates run, one of them at a repeated time. Under a manager each one evaluates, giving
    // four entries, and the caller's time is replaced by -FLT_MAX. On its own the controller skips
    // the second 2.5 and records three.
    const Case akCases[] = {
        {"manager-controlled", true, {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX}},
        // The same time again is skipped.
        {"on its own", false, {1.0f, 2.5f, 7.0f}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
        NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
        spGravity->SetName("gravity");
        spSystem->AddModifier(spGravity);
        NiRefPtr<ConstantTestInterpolator> spValue = ConstantTestInterpolator::Float(4.0f);
        NiRefPtr<NiPSysGravityStrengthCtlr> spController = new NiPSysGravityStrengthCtlr;
        Drive(spController, "gravity", spSystem, spValue);
        spController->SetManagerControlled(kCase.m_bManager);
        for (const float fTime : {1.0f, 2.5f, 2.5f, 7.0f}) {
            spController->Update(fTime);
        }
        EXPECT_EQ(spValue->m_kTimes, kCase.m_kTimes) << kCase.m_pcLabel;
        // Either way the value reaches the modifier; only the time handed to the interpolator
        // differs.
        EXPECT_EQ(spGravity->GetStrength(), 4.0f) << kCase.m_pcLabel;
    }
}

// Even when an update may be skipped, the interpolator can ask for its value to be written. It
// still has to deliver one: forcing without a value leaves the modifier as it was.
TEST_F(ModifierCtlrTest, ASkippedUpdateStillWritesWhenTheInterpolatorForcesIt) {
    struct Case {
        const char* m_pcLabel;
        bool m_bForces;
        bool m_bFails;
        float m_fStrength;
    };
    // A strength of 1 stands for no write, being what the new gravity modifier starts with; 4 is
    // the interpolator's value.
    const Case akCases[] = {
        {"forced", true, false, 4.0f},
        {"not forced", false, false, 1.0f},
        {"forced without a value", true, true, 1.0f},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
        NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
        spGravity->SetName("gravity");
        spSystem->AddModifier(spGravity);
        NiRefPtr<ConstantTestInterpolator> spValue = ConstantTestInterpolator::Float(4.0f);
        spValue->m_bForces = kCase.m_bForces;
        spValue->m_bFails = kCase.m_bFails;
        NiRefPtr<NiPSysGravityStrengthCtlr> spController = new NiPSysGravityStrengthCtlr;
        Drive(spController, "gravity", spSystem, spValue);
        spController->SetActive(false); // the skip test says skip
        spController->Update(1.0f);
        EXPECT_EQ(spGravity->GetStrength(), kCase.m_fStrength) << kCase.m_pcLabel;
    }
}

// ---- binding ----

TEST_F(ModifierCtlrTest, BindingLooksAtTheNameOnlyAndTheClassTestRefusesTheWrongModifier) {
    // Gravity modifier and emitter both sit in one system, and controllers are named after the
    // wrong one. Binding succeeds because it compares names only; the class test comes later and
    // turns reads and writes into no-ops.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
    spGravity->SetName("gravity");
    spGravity->SetStrength(2.0f);
    spSystem->AddModifier(spGravity);
    NiRefPtr<NiPSysBoxEmitter> spEmitter = new NiPSysBoxEmitter;
    spEmitter->SetName("emitter");
    spEmitter->SetSpeed(1.5f);
    spSystem->AddModifier(spEmitter);

    // An emitter's speed controller named after the gravity modifier.
    NiRefPtr<NiPSysEmitterSpeedCtlr> spSpeed = new NiPSysEmitterSpeedCtlr;
    Drive(spSpeed, "gravity", spSystem, Constant(9.0f));
    EXPECT_EQ(spSpeed->GetModifier(), spGravity);
    EXPECT_FALSE(spSpeed->TargetSuitsInterpolation(spSystem));
    // The clone is a snapshot from before the update. Comparing against it covers whatever IsEqual
    // looks at, not just the strength.
    NiRefPtr<NiPSysGravityModifier> spBefore =
        NiDynamicCast<NiPSysGravityModifier>(spGravity->Clone());
    spSpeed->Update(1.0f);
    EXPECT_TRUE(spGravity->IsEqual(spBefore));
    // A failed read must leave the caller's variable alone, so -3 has to survive.
    float fValue = -3.0f;
    spSpeed->GetModifierValue(fValue);
    EXPECT_EQ(fValue, -3.0f);
    // With no value to read, a pose interpolator is still made and holds 0, so the caller gets an
    // object and not null.
    NiInterpolatorPtr spPose = spSpeed->MakePoseInterpolator();
    ASSERT_TRUE(spPose->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 0.0f);

    // A field controller named after the emitter, likewise.
    NiRefPtr<NiPSysFieldMagnitudeCtlr> spMagnitude = new NiPSysFieldMagnitudeCtlr;
    Drive(spMagnitude, "emitter", spSystem, Constant(9.0f));
    EXPECT_EQ(spMagnitude->GetModifier(), spEmitter);
    EXPECT_FALSE(spMagnitude->TargetSuitsInterpolation(spSystem));
    spMagnitude->Update(1.0f);
    // 1.5 was set by the test and differs from the controller's 9, so a write into the wrong class
    // would be seen.
    EXPECT_EQ(spEmitter->GetSpeed(), 1.5f);

    // The active controller takes any class.
    NiRefPtr<NiPSysModifierActiveCtlr> spActive = new NiPSysModifierActiveCtlr;
    Drive(spActive, "gravity", spSystem, Switch(false));
    // Being active is a property every modifier has from its base class, so the wrong class cannot
    // arise for this controller.
    EXPECT_TRUE(spActive->TargetSuitsInterpolation(spSystem));
    spActive->Update(1.0f);
    EXPECT_FALSE(spGravity->GetActive());
}

// Takes the conditions away one by one. The answer is true only if the controller has a target and
// a name and the system asked about contains a modifier of that name.
TEST_F(ModifierCtlrTest, TheTargetTestAsksForASystemANameATargetAndTheModifier) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<NiPSysBoxEmitter> spEmitter = new NiPSysBoxEmitter;
    spEmitter->SetName("emitter");
    spSystem->AddModifier(spEmitter);
    NiRefPtr<NiParticleSystem> spOther = MakeSystem(4, 0);
    NiRefPtr<NiNode> spNode = new NiNode;

    NiRefPtr<NiPSysEmitterSpeedCtlr> spController = new NiPSysEmitterSpeedCtlr;
    spController->SetModifierName("emitter");
    // The system asked about does hold the modifier; the missing piece is the controller's own
    // target.
    EXPECT_FALSE(spController->TargetSuitsInterpolation(spSystem)) << "no target yet";
    spController->SetTarget(spSystem);
    EXPECT_TRUE(spController->TargetSuitsInterpolation(spSystem));
    // Asking about a different system searches that one, not the system the controller is bound
    // to.
    EXPECT_FALSE(spController->TargetSuitsInterpolation(spOther)) << "no such modifier there";
    EXPECT_FALSE(spController->TargetSuitsInterpolation(spNode)) << "no particle system";
    EXPECT_FALSE(spController->TargetSuitsInterpolation(nullptr));
    // This test asks only for the class of the target, so it is the weaker of the two and says
    // nothing about names or modifiers.
    EXPECT_TRUE(spController->TargetIsRequiredType(spSystem));
    spController->SetModifierName(nullptr);
    EXPECT_FALSE(spController->TargetSuitsInterpolation(spSystem)) << "no name";
    EXPECT_EQ(spController->GetControllerID(), nullptr);
    spController->SetModifierName("");
    EXPECT_EQ(spController->GetModifierName(), nullptr);
}

// Moves one controller between two systems whose emitters share a name, then to nothing and to a
// plain node. The bound modifier must follow each SetTarget.
TEST_F(ModifierCtlrTest, EverySetTargetBindsAgainByName) {
    NiRefPtr<NiParticleSystem> spFirst = MakeSystem(4, 0);
    NiRefPtr<NiParticleSystem> spSecond = MakeSystem(4, 0);
    NiRefPtr<NiPSysBoxEmitter> spFirstEmitter = new NiPSysBoxEmitter;
    NiRefPtr<NiPSysBoxEmitter> spSecondEmitter = new NiPSysBoxEmitter;
    spFirstEmitter->SetName("emitter");
    spSecondEmitter->SetName("emitter");
    spFirst->AddModifier(spFirstEmitter);
    spSecond->AddModifier(spSecondEmitter);

    NiRefPtr<ConstantTestInterpolator> spValue = ConstantTestInterpolator::Float(2.0f);
    NiRefPtr<NiPSysEmitterSpeedCtlr> spController = new NiPSysEmitterSpeedCtlr;
    Drive(spController, "emitter", spFirst, spValue);
    EXPECT_EQ(spController->GetModifier(), spFirstEmitter);
    spController->SetTarget(spSecond);
    EXPECT_EQ(spController->GetModifier(), spSecondEmitter);
    // Setting a target also moves the controller between the lists of controllers: it leaves the
    // first system and joins the second.
    EXPECT_EQ(spFirst->GetControllers(), nullptr);
    EXPECT_EQ(spSecond->GetControllers(), spController);
    spController->Update(1.0f);
    EXPECT_EQ(spSecondEmitter->GetSpeed(), 2.0f);
    EXPECT_EQ(spFirstEmitter->GetSpeed(), 0.0f);

    // A modifier of that name added later is found at the next binding, even on the same target.
    NiRefPtr<NiPSysBoxEmitter> spNewer = new NiPSysBoxEmitter;
    spNewer->SetName("emitter");
    spSecond->AddModifier(spNewer);
    // Adding a modifier does not rebind by itself; until the next SetTarget the controller keeps
    // the older emitter. The lookup after that returns the newer of two with the same name.
    EXPECT_EQ(spController->GetModifier(), spSecondEmitter);
    spController->SetTarget(spSecond);
    EXPECT_EQ(spController->GetModifier(), spNewer);

    // No target, or a target that is no particle system: unbound, and nothing is evaluated.
    spController->SetTarget(nullptr);
    EXPECT_EQ(spController->GetModifier(), nullptr);
    NiRefPtr<NiNode> spNode = new NiNode;
    spController->SetTarget(spNode);
    EXPECT_EQ(spController->GetModifier(), nullptr);
    // Times recorded earlier are cleared, so an empty list after the update means that the
    // interpolator was not asked at all.
    spValue->m_kTimes.clear();
    spController->Update(2.0f);
    EXPECT_TRUE(spValue->m_kTimes.empty());
    // Lets go of the node while it still exists; spNode is declared after the controller and is
    // therefore released first at the end of the test.
    spController->SetTarget(nullptr);
}

// The inner block owns the system, and its end releases the system while the controller lives on.
// Target and modifier must both be cleared by then, or the later Update would reach freed objects.
TEST_F(ModifierCtlrTest, AControllerOutlivingItsSystemIsUnbound) {
    NiRefPtr<NiPSysEmitterSpeedCtlr> spController = new NiPSysEmitterSpeedCtlr;
    NiRefPtr<ConstantTestInterpolator> spValue = ConstantTestInterpolator::Float(2.0f);
    {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
        NiRefPtr<NiPSysBoxEmitter> spEmitter = new NiPSysBoxEmitter;
        spEmitter->SetName("emitter");
        spSystem->AddModifier(spEmitter);
        Drive(spController, "emitter", spSystem, spValue);
        ASSERT_EQ(spController->GetModifier(), spEmitter);
    }
    EXPECT_EQ(spController->GetTarget(), nullptr);
    EXPECT_EQ(spController->GetModifier(), nullptr);
    spController->Update(1.0f);
    EXPECT_TRUE(spValue->m_kTimes.empty());
    NiRefPtr<NiPSysEmitterSpeedCtlr> spUnbound = new NiPSysEmitterSpeedCtlr;
    spUnbound->SetModifierName("emitter");
    spUnbound->SetInterpolator(spValue);
    SetKeyRange(spUnbound, 0.0f, 10.0f);
    // Having been bound leaves no trace: the controller equals one with the same name,
    // interpolator and range that was never given a target.
    EXPECT_TRUE(spController->IsEqual(spUnbound));
}

// Two modifiers and three controllers, two of which share the modifier "spin", are cloned
// together. Each cloned controller has to bind to the modifier of its name in the clone, not to
// the one in the source.
TEST_F(ModifierCtlrTest, AClonedSystemBindsItsControllersToTheClonedModifiers) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<NiPSysBoxEmitter> spEmitter = new NiPSysBoxEmitter;
    spEmitter->SetName("emitter");
    spSystem->AddModifier(spEmitter);
    NiRefPtr<NiPSysRotationModifier> spRotation = new NiPSysRotationModifier;
    spRotation->SetName("spin");
    spSystem->AddModifier(spRotation);
    NiRefPtr<NiPSysEmitterSpeedCtlr> spSpeed = new NiPSysEmitterSpeedCtlr;
    Drive(spSpeed, "emitter", spSystem, Constant(6.0f));
    NiRefPtr<NiPSysInitialRotSpeedCtlr> spSpin = new NiPSysInitialRotSpeedCtlr;
    Drive(spSpin, "spin", spSystem, Constant(2.0f));
    NiRefPtr<NiPSysModifierActiveCtlr> spActive = new NiPSysModifierActiveCtlr;
    Drive(spActive, "spin", spSystem, Switch(false));

    NiRefPtr<NiParticleSystem> spClone = NiDynamicCast<NiParticleSystem>(spSystem->Clone());
    ASSERT_NE(spClone, nullptr);
    std::uint32_t uiControllers = 0;
    for (NiTimeController* pk = spClone->GetControllers(); pk; pk = pk->GetNext()) {
        NiPSysModifierCtlr* pkController = NiDynamicCast<NiPSysModifierCtlr>(pk);
        ASSERT_NE(pkController, nullptr);
        // The name is looked up in the clone afresh, so the comparison does not depend on how the
        // controller found its modifier.
        NiPSysModifier* pkCloned = spClone->GetModifierByName(pkController->GetModifierName());
        ASSERT_NE(pkCloned, nullptr);
        EXPECT_EQ(pkController->GetModifier(), pkCloned) << pkController->GetModifierName();
        EXPECT_EQ(pkController->GetTarget(), spClone);
        // Rules out that source and clone share a modifier, in which case the check above would
        // pass for the wrong reason.
        EXPECT_NE(pkCloned, spSystem->GetModifierByName(pkController->GetModifierName()));
        pkController->Update(1.0f);
        uiControllers++;
    }
    // Without this count an empty list of controllers would skip the loop and the test would pass.
    EXPECT_EQ(uiControllers, 3u);
    // The clone's updates changed the clone's modifiers only.
    EXPECT_EQ(NiDynamicCast<NiPSysEmitter>(spClone->GetModifierByName("emitter"))->GetSpeed(),
              6.0f);
    EXPECT_FALSE(spClone->GetModifierByName("spin")->GetActive());
    // The source keeps its speed of 0 although the cloned controller wrote 6 into the clone.
    EXPECT_EQ(spEmitter->GetSpeed(), 0.0f);
    EXPECT_TRUE(spRotation->GetActive());

    // A controller cloned alone has no target and binds nothing.
    NiRefPtr<NiPSysEmitterSpeedCtlr> spLone =
        NiDynamicCast<NiPSysEmitterSpeedCtlr>(spSpeed->Clone());
    ASSERT_NE(spLone, nullptr);
    EXPECT_EQ(spLone->GetModifier(), nullptr);
    EXPECT_STREQ(spLone->GetModifierName(), "emitter");
}

// Covers both ways to a reset: ResetSystem calls the hooks at once, and RequestReset leaves it to
// the next UpdateSystem. Each way must raise both counters by exactly one.
TEST_F(ModifierCtlrTest, ASystemResetCallsTheResetHookOfEachModifierController) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 2);
    NiRefPtr<ResetCountingCtlr> spFirst = new ResetCountingCtlr;
    NiRefPtr<ResetCountingCtlr> spSecond = new ResetCountingCtlr;
    // No modifier name is set on the counting controllers, so the hook has to be called for
    // unbound controllers as well.
    spFirst->SetTarget(spSystem);
    NiRefPtr<NiPSysResetOnLoopCtlr> spLoop = new NiPSysResetOnLoopCtlr;
    // Attached between the two counters, so a walk that stopped at a controller of another class
    // would miss one of them.
    spLoop->SetTarget(spSystem);
    spSecond->SetTarget(spSystem);
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(spSystem);
    spSystem->ResetSystem();
    EXPECT_EQ(spFirst->m_uiResets, 1u);
    EXPECT_EQ(spSecond->m_uiResets, 1u);
    spSystem->RequestReset();
    spSystem->UpdateSystem(1.0f);
    EXPECT_EQ(spFirst->m_uiResets, 2u);
    EXPECT_EQ(spSecond->m_uiResets, 2u);
    // The system started with two particles, so a count of 0 shows that the reset removed them
    // besides calling the hooks.
    EXPECT_EQ(spSystem->GetPSysData()->GetActiveVertexCount(), 0u);
}

// ---- interpolators ----

TEST_F(ModifierCtlrTest, TheFloatAndBoolBasesMakeInterpolatorsOfTheirKind) {
    // Goes through poses, blend interpolators and accepted kinds for one float and one bool
    // controller, first unbound and then bound to the same gravity modifier.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
    spGravity->SetName("gravity");
    spGravity->SetStrength(2.5f);
    spSystem->AddModifier(spGravity);
    NiRefPtr<NiPSysGravityStrengthCtlr> spStrength = new NiPSysGravityStrengthCtlr;
    NiRefPtr<NiPSysModifierActiveCtlr> spActive = new NiPSysModifierActiveCtlr;

    // Unbound: poses of 0 and false; posing changes nothing.
    NiInterpolatorPtr spPose = spStrength->MakePoseInterpolator();
    float fValue = -1.0f;
    ASSERT_TRUE(spPose->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 0.0f);
    NiInterpolatorPtr spBoolPose = spActive->MakePoseInterpolator();
    // Set to true so that the expected false can only come from the interpolator. The same goes
    // for -1 in the float case above.
    bool bValue = true;
    ASSERT_TRUE(spBoolPose->UpdateBool(0.0f, nullptr, bValue));
    EXPECT_FALSE(bValue);
    NiRefPtr<NiFloatInterpolator> spKept = Constant(7.0f);
    spStrength->PoseFromTarget(spKept);
    ASSERT_TRUE(spKept->UpdateFloat(1.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 7.0f);

    // Bound: the modifier's values.
    spStrength->SetModifierName("gravity");
    spStrength->SetTarget(spSystem);
    spActive->SetModifierName("gravity");
    spActive->SetTarget(spSystem);
    spStrength->PoseFromTarget(spKept);
    ASSERT_TRUE(spKept->UpdateFloat(2.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 2.5f);
    // Starts at false, while the gravity modifier is still active, so reading true afterwards
    // proves that the pose was copied.
    NiRefPtr<NiBoolInterpolator> spSwitch = Switch(false);
    spActive->PoseFromTarget(spSwitch);
    ASSERT_TRUE(spSwitch->UpdateBool(2.0f, nullptr, bValue));
    EXPECT_TRUE(bValue);
    // Interpolators of the other kind are left alone.
    NiRefPtr<NiBoolInterpolator> spOff = Switch(false);
    spStrength->PoseFromTarget(spOff);
    ASSERT_TRUE(spOff->UpdateBool(2.0f, nullptr, bValue));
    EXPECT_FALSE(bValue);

    // The calls differ in their arguments, and the checks below pick out three of them: manager
    // control, the weight threshold and the array size of 3.
    NiRefPtr<NiBlendInterpolator> spFloatBlend =
        spStrength->MakeBlendInterpolator(0, true, false, 0.25f, 3);
    NiRefPtr<NiBlendInterpolator> spBoolBlend =
        spActive->MakeBlendInterpolator(0, false, false, 0.5f, 2);
    ASSERT_NE(NiDynamicCast<NiBlendFloatInterpolator>(spFloatBlend), nullptr);
    ASSERT_NE(NiDynamicCast<NiBlendBoolInterpolator>(spBoolBlend), nullptr);
    EXPECT_TRUE(spFloatBlend->GetManagerControlled());
    EXPECT_EQ(spFloatBlend->GetArraySize(), 3u);
    EXPECT_EQ(spBoolBlend->GetWeightThreshold(), 0.5f);

    EXPECT_TRUE(spStrength->AcceptsInterpolator(spKept));
    EXPECT_TRUE(spStrength->AcceptsInterpolator(spFloatBlend));
    EXPECT_FALSE(spStrength->AcceptsInterpolator(spSwitch));
    // Null counts as unsuitable here, which is separate from a controller simply having no
    // interpolator.
    EXPECT_FALSE(spStrength->AcceptsInterpolator(nullptr));
    EXPECT_TRUE(spActive->AcceptsInterpolator(spSwitch));
    EXPECT_TRUE(spActive->AcceptsInterpolator(spBoolBlend));
    EXPECT_FALSE(spActive->AcceptsInterpolator(spKept));
    EXPECT_EQ(spStrength->GetInterpolatorCount(), 1u);
    EXPECT_EQ(spStrength->GetInterpolatorName(0), nullptr);
}

// ---- records ----

// OldControllerFile
//   A 10.1.0.103 file: controller pcClass (0) named "target" with key range [0, 2], linking
//   object uiData, and key data (1) of class pcData: float keys (0, 1), (2, 3) or bool keys
//   (0, on), (1, off).
std::vector<std::uint8_t> OldControllerFile(const char* pcClass, const char* pcData,
                                            std::uint32_t uiData = 1) {
    SceneFile kFile(V10_1_0_103, {pcClass, pcData});
    kFile.BeginObject(0);
    // The last two floats are the key range, 0 to 2; a test reads the 2 back as the high key time.
    kFile.Bytes().U32(NULL_LINK).U16(0x000C).Float(1.0f).Float(0.0f).Float(0.0f).Float(2.0f);
    // In this version the name comes before the link to the key data. The current layout has the
    // interpolator link first and then the name.
    kFile.Bytes().U32(NULL_LINK).SizedText("target").U32(uiData);
    kFile.BeginObject(1);
    // The class name decides the layout, as the two kinds of key data are stored differently:
    // float keys state their key type once after the count, bool keys state none and are reported
    // as step keys after loading.
    if (std::string(pcData) == "NiFloatData") {
        kFile.Bytes().U32(2).U32(NiKeyLibrary::LINKEY);
        kFile.Bytes().Float(0.0f).Float(1.0f).Float(2.0f).Float(3.0f);
    } else {
        kFile.Bytes().U32(2).Float(0.0f).U8(1).Float(1.0f).U8(0);
    }
    const ByteBuilder& kBytes = kFile.Finish({0, 1});
    // Copies the bytes out, since the file object that built them ends with this function.
    return std::vector<std::uint8_t>(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

// Loads each old file and checks the interpolator made from its key data, then the current form of
// the record, and last that shortened files are refused.
TEST_F(ModifierCtlrTest, AnOldFileTurnsTheKeyDataLinkIntoAnInterpolator) {
    struct Case {
        const char* m_pcLabel;
        const char* m_pcClass;
        const char* m_pcData;
        std::uint32_t m_uiData;
        const NiTypeRecord* m_pkInterpolator; // null: none
    };
    // Key data of the wrong kind and a null link end the same way: the file loads, but the
    // controller has no interpolator.
    const Case akCases[] = {
        {"float controller, float data", "NiPSysFieldMagnitudeCtlr", "NiFloatData", 1,
         NiFloatInterpolator::GetStaticTypeRecord()},
        {"bool controller, bool data", "NiPSysModifierActiveCtlr", "NiBoolData", 1,
         NiBoolTimelineInterpolator::GetStaticTypeRecord()},
        {"float controller, bool data", "NiPSysFieldMagnitudeCtlr", "NiBoolData", 1, nullptr},
        {"bool controller, float data", "NiPSysModifierActiveCtlr", "NiFloatData", 1, nullptr},
        {"no data", "NiPSysEmitterSpeedCtlr", "NiFloatData", NULL_LINK, nullptr},
    };
    for (const Case& kCase : akCases) {
        const std::vector<std::uint8_t> kOld =
            OldControllerFile(kCase.m_pcClass, kCase.m_pcData, kCase.m_uiData);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kOld))
            << kCase.m_pcLabel << ": " << kStream.GetErrorText();
        NiRefPtr<NiPSysModifierCtlr> spController =
            NiDynamicCast<NiPSysModifierCtlr>(kStream.GetObjectAt(0));
        ASSERT_NE(spController, nullptr) << kCase.m_pcLabel;
        EXPECT_STREQ(spController->GetModifierName(), "target") << kCase.m_pcLabel;
        EXPECT_FALSE(spController->GetManagerControlled()) << kCase.m_pcLabel;
        EXPECT_EQ(spController->GetModifier(), nullptr) << kCase.m_pcLabel;
        // Shows that the fields before the link were read in the right places, also for rows that
        // end without an interpolator.
        EXPECT_EQ(spController->GetHiKeyTime(), 2.0f) << kCase.m_pcLabel;
        NiInterpolator* pkInterpolator = spController->GetInterpolator();
        if (!kCase.m_pkInterpolator) {
            EXPECT_EQ(pkInterpolator, nullptr) << kCase.m_pcLabel;
            // Nothing further applies to a row without an interpolator, so the checks of keys,
            // saved form and shortened files run for the first two rows only.
            continue;
        }
        ASSERT_NE(pkInterpolator, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkInterpolator->GetTypeRecord(), kCase.m_pkInterpolator) << kCase.m_pcLabel;
        // Over the file's key data itself.
        NiKeyBasedInterpolator* pkKeyed = NiDynamicCast<NiKeyBasedInterpolator>(pkInterpolator);
        ASSERT_NE(pkKeyed, nullptr);
        EXPECT_EQ(pkKeyed->GetKeyCount(0), 2u) << kCase.m_pcLabel;
        std::uint32_t uiCount = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucSize = 0;
        NiAnimKey* pkDataKeys = nullptr;
        // Object 1 is the key data as loaded from the file. Its array is fetched here so that it
        // can be compared with the one the interpolator uses.
        if (NiFloatData* pkFloat = NiDynamicCast<NiFloatData>(kStream.GetObjectAt(1))) {
            pkDataKeys = pkFloat->GetKeys(uiCount, eType, ucSize);
            float fValue = 0.0f;
            EXPECT_TRUE(pkInterpolator->UpdateFloat(1.0f, nullptr, fValue));
            // Halfway between the linear keys (0, 1) and (2, 3), at time 1, the value is 1 + (3 -
            // 1) x 0.5 = 2.
            EXPECT_EQ(fValue, 2.0f);
        } else if (NiBoolData* pkBool = NiDynamicCast<NiBoolData>(kStream.GetObjectAt(1))) {
            pkDataKeys = pkBool->GetKeys(uiCount, eType, ucSize);
            EXPECT_EQ(eType, NiKeyLibrary::STEPKEY);
        }
        // Compares pointers, not values: the interpolator must share the loaded keys, and a copy
        // of them would fail.
        EXPECT_EQ(pkKeyed->GetKeyArray(0), pkDataKeys) << kCase.m_pcLabel;

        // The 20.0.0.4 form: the interpolator link, then the name; no data link.
        SingleObjectStream kWriter;
        // Registering first gives the controller number 0 and its interpolator number 1, which is
        // why the expected record links 1. Without it the interpolator would have no number in
        // this stream.
        ASSERT_TRUE(spController->RegisterForSave(kWriter));
        ByteBuilder kNew;
        kNew.U32(NULL_LINK).U16(0x000C).Float(1.0f).Float(0.0f).Float(0.0f).Float(2.0f);
        kNew.U32(NULL_LINK).U32(1).SizedText("target");
        EXPECT_EQ(kWriter.Save(spController), BytesOf(kNew)) << kCase.m_pcLabel;
        // Equality after saving and loading once more shows that the converted controller no
        // longer needs the old layout.
        NiRefPtr<NiObject> spAgain = RoundTrip(spController);
        ASSERT_NE(spAgain, nullptr) << kCase.m_pcLabel;
        EXPECT_TRUE(spAgain->IsEqual(spController)) << kCase.m_pcLabel;

        // Tries each length from 0 up to one byte short of the whole file. All must fail to load,
        // so no field, not even the last, may be read past the end without being noticed. The full
        // length is left out because it loads.
        for (std::size_t uiSize = 0; uiSize < kOld.size(); uiSize++) {
            NiObjectStream kCutStream;
            const std::vector<std::uint8_t> kCut(
                kOld.begin(), kOld.begin() + static_cast<std::ptrdiff_t>(uiSize));
            EXPECT_FALSE(LoadFromBytes(kCutStream, kCut))
                << kCase.m_pcLabel << " cut at " << uiSize;
        }
    }
}

// Saves a system with four controllers, two of which drive modifiers, and loads it. The modifier
// controllers have to find the loaded modifiers by name, and saving the result must give the same
// bytes.
TEST_F(ModifierCtlrTest, ASystemWithItsControllersRoundTripsBoundToTheLoadedModifiers) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8, 0);
    NiRefPtr<NiPSysBoxEmitter> spEmitter = new NiPSysBoxEmitter;
    spEmitter->SetName("emitter");
    spSystem->AddModifier(spEmitter);
    NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
    spGravity->SetName("gravity");
    spSystem->AddModifier(spGravity);
    NiRefPtr<NiPSysEmitterSpeedCtlr> spSpeed = new NiPSysEmitterSpeedCtlr;
    Drive(spSpeed, "emitter", spSystem, FloatKeys({{0.0f, 1.0f}, {2.0f, 5.0f}}));
    NiRefPtr<NiPSysModifierActiveCtlr> spActive = new NiPSysModifierActiveCtlr;
    Drive(spActive, "gravity", spSystem, BoolKeys({{0.0f, true}, {1.0f, false}}));
    // Set on one controller only, so that the loaded flag can be checked against something other
    // than the usual false.
    spActive->SetManagerControlled(true);
    NiRefPtr<NiPSysResetOnLoopCtlr> spLoop = new NiPSysResetOnLoopCtlr;
    spLoop->SetTarget(spSystem);
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(spSystem);

    const std::vector<std::uint8_t> kFile = SaveToBytes(spSystem);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kFile)) << kStream.GetErrorText();
    NiParticleSystem* pkLoaded = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    std::vector<std::string> kClasses;
    for (NiTimeController* pk = pkLoaded->GetControllers(); pk; pk = pk->GetNext()) {
        kClasses.emplace_back(pk->GetTypeRecord()->GetName());
        // The loop controller and the update controller drive no modifier, so the cast gives null
        // for them and just their class names are recorded.
        if (NiPSysModifierCtlr* pkController = NiDynamicCast<NiPSysModifierCtlr>(pk)) {
            EXPECT_EQ(pkController->GetModifier(),
                      pkLoaded->GetModifierByName(pkController->GetModifierName()));
            // Needed beside the comparison above: if the name were not found, both sides would be
            // null and compare equal.
            EXPECT_NE(pkController->GetModifier(), nullptr);
        }
    }
    // The order differs from the order of attachment, which was speed, active, loop, update. A
    // newly attached controller goes to the front, while the update controller stays at the end,
    // so that it comes after the ones that set values.
    EXPECT_EQ(kClasses,
              (std::vector<std::string>{"NiPSysResetOnLoopCtlr", "NiPSysModifierActiveCtlr",
                                        "NiPSysEmitterSpeedCtlr", "NiPSysUpdateCtlr"}));
    EXPECT_TRUE(pkLoaded->IsEqual(spSystem));
    // Second in the list by the order just checked; a change in that order would make this cast
    // give null.
    NiPSysModifierActiveCtlr* pkActive =
        NiDynamicCast<NiPSysModifierActiveCtlr>(pkLoaded->GetControllers()->GetNext());
    ASSERT_NE(pkActive, nullptr);
    EXPECT_TRUE(pkActive->IsEqual(spActive));
    EXPECT_TRUE(pkActive->GetManagerControlled());
    // A stronger check than IsEqual: the order of objects and links has to survive as well, or the
    // two files would differ.
    EXPECT_EQ(SaveToBytes(pkLoaded), kFile);

    // Names decide equality too.
    spActive->SetModifierName("emitter");
    // Only the name was changed since the two compared equal, so the name alone must account for
    // the difference.
    EXPECT_FALSE(pkActive->IsEqual(spActive));
}

} // namespace
