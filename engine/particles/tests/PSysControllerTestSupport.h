#pragma once

// What the particle controller tests share: an emitter that records what its controller asks
// of it, a modifier that counts its SetActive calls, key interpolators built from (time, value)
// pairs, and a system driven by an emitter controller and an update controller.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiParticleInfo.h"
#include "engine/particles/tests/PSysTestSupport.h"

// Runs the animation library beside the core and particle libraries, for the files that hold
// interpolators and key data.
class ParticleControllerTest : public ParticleTest {
protected:
    void StartTestLibraries() override {
        NiAnimationLibrary::Init();
        ParticleTest::StartTestLibraries();
    }
    void StopTestLibraries() override {
        ParticleTest::StopTestLibraries();
        NiAnimationLibrary::Shutdown();
    }
};

// One EmitParticles call: the time and the ages handed over.
struct EmitCall {
    float m_fTime = 0.0f;
    std::vector<float> m_kAges;
};

// An emitter that logs every EmitParticles call; with m_bMake it also makes the particles (at
// the origin, living 100 units of time).
class RecordingEmitter : public NiPSysEmitter {
    NiDeclareTypeRecord(RecordingEmitter, NiPSysEmitter);

public:
    explicit RecordingEmitter(const char* pcName = "emitter", bool bMake = false) : m_bMake(bMake) {
        SetName(pcName);
        SetLifeSpan(100.0f);
    }

    void EmitParticles(float fTime, std::uint16_t usCount, const float* pfAges) override {
        m_kCalls.push_back({fTime, std::vector<float>(pfAges, pfAges + usCount)});
        if (m_bMake) {
            NiPSysEmitter::EmitParticles(fTime, usCount, pfAges);
        }
    }

    void ComputeInitialPositionAndVelocity(NiPoint3* pkPosition, NiParticleInfo*) override {
        *pkPosition = NiPoint3::ZERO;
    }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        RecordingEmitter* pkClone = new RecordingEmitter(nullptr, m_bMake);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    // Counts
    //   The particle count of every call so far.
    std::vector<std::size_t> Counts() const {
        std::vector<std::size_t> kCounts;
        for (const EmitCall& kCall : m_kCalls) {
            kCounts.push_back(kCall.m_kAges.size());
        }
        return kCounts;
    }

    bool m_bMake;
    std::vector<EmitCall> m_kCalls;
};

// A modifier that changes nothing and counts how often its SetActive runs.
class SwitchCountingModifier : public NiPSysModifier {
    NiDeclareTypeRecord(SwitchCountingModifier, NiPSysModifier);

public:
    explicit SwitchCountingModifier(const char* pcName) { SetName(pcName); }
    void Update(float /*fTime*/, NiPSysData* /*pkData*/) override {}
    void SetActive(bool bActive) override {
        m_uiSwitches++;
        NiPSysModifier::SetActive(bActive);
    }

    std::uint32_t m_uiSwitches = 0;
};

// FloatKeys
//   A NiFloatInterpolator over new float data holding kKeys (time, value) of eType.
inline NiRefPtr<NiFloatInterpolator> FloatKeys(std::initializer_list<std::pair<float, float>> kKeys,
                                               NiKeyLibrary::KeyType eType = NiKeyLibrary::LINKEY) {
    const std::uint32_t uiCount = static_cast<std::uint32_t>(kKeys.size());
    const std::uint8_t ucSize = NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, eType);
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, eType).NewArray(uiCount);
    std::uint32_t ui = 0;
    for (const auto& kKey : kKeys) {
        NiFloatKey& kFloat =
            *static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui++, ucSize));
        kFloat.m_fTime = kKey.first;
        kFloat.m_fValue = kKey.second;
    }
    NiRefPtr<NiFloatData> spData = new NiFloatData;
    spData->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), uiCount, eType);
    return new NiFloatInterpolator(spData);
}

// BoolKeys
//   A NiBoolInterpolator over new bool data holding the step keys kKeys (time, value).
inline NiRefPtr<NiBoolInterpolator> BoolKeys(std::initializer_list<std::pair<float, bool>> kKeys) {
    const std::uint32_t uiCount = static_cast<std::uint32_t>(kKeys.size());
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY);
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY).NewArray(uiCount);
    std::uint32_t ui = 0;
    for (const auto& kKey : kKeys) {
        NiBoolKey& kBool = *static_cast<NiBoolKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui++, ucSize));
        kBool.m_fTime = kKey.first;
        kBool.m_bBool = kKey.second;
    }
    NiRefPtr<NiBoolData> spData = new NiBoolData;
    spData->ReplaceKeys(static_cast<NiBoolKey*>(pkKeys), uiCount, NiKeyLibrary::STEPKEY);
    return new NiBoolInterpolator(spData);
}

// Constant / Switch
//   Interpolators of one float or bool value.
inline NiRefPtr<NiFloatInterpolator> Constant(float fValue) {
    return new NiFloatInterpolator(fValue);
}
inline NiRefPtr<NiBoolInterpolator> Switch(bool bValue) {
    return new NiBoolInterpolator(static_cast<std::uint8_t>(bValue ? 1 : 0));
}

// SetKeyRange
//   The controller's key-time range [fLo, fHi] with the cycle type given.
inline void SetKeyRange(NiTimeController* pkController, float fLo, float fHi,
                        NiTimeController::CycleType eCycle = NiTimeController::CLAMP) {
    pkController->SetLoKeyTime(fLo);
    pkController->SetHiKeyTime(fHi);
    pkController->SetCycleType(eCycle);
}

// A system of 100 slots (by default, usLive of them live) holding a recording emitter named
// "emitter", driven by an emitter controller over the two interpolators (key range [0, 100],
// clamped) in front of an update controller. Run updates the whole system at a time, as the
// scene graph does.
struct EmitterScene {
    EmitterScene(NiInterpolator* pkBirthRate, NiInterpolator* pkActive,
                 std::uint16_t usCapacity = 100, std::uint16_t usLive = 0, bool bMake = false)
        : m_spSystem(MakeSystem(usCapacity, usLive)),
          m_spEmitter(new RecordingEmitter("emitter", bMake)),
          m_spController(new NiPSysEmitterCtlr), m_spUpdate(new NiPSysUpdateCtlr) {
        m_spSystem->AddModifier(m_spEmitter);
        m_spController->SetModifierName("emitter");
        m_spController->SetInterpolator(pkBirthRate, NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
        m_spController->SetInterpolator(pkActive, NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
        SetKeyRange(m_spController, 0.0f, 100.0f);
        m_spUpdate->SetTarget(m_spSystem);
        m_spController->SetTarget(m_spSystem);
    }

    void Run(float fTime) const { m_spSystem->Update(fTime); }
    const std::vector<EmitCall>& Calls() const { return m_spEmitter->m_kCalls; }

    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<RecordingEmitter> m_spEmitter;
    NiRefPtr<NiPSysEmitterCtlr> m_spController;
    NiRefPtr<NiPSysUpdateCtlr> m_spUpdate;
    // Somewhere else for the controller to go.
    NiRefPtr<NiNode> m_spNode;
};

// ExpectAges
//   The ages of kCall, each within 1e-6 of kExpected's.
inline void ExpectAges(const EmitCall& kCall, const std::vector<float>& kExpected,
                       const char* pcLabel) {
    ASSERT_EQ(kCall.m_kAges.size(), kExpected.size()) << pcLabel;
    for (std::size_t ui = 0; ui < kExpected.size(); ui++) {
        EXPECT_NEAR(kCall.m_kAges[ui], kExpected[ui], 1e-6f) << pcLabel << ", particle " << ui;
    }
}
