#pragma once

// What the particle tests share: a fixture that runs the core and particle libraries and checks
// that no object outlives a test, particle data and systems built in code, a modifier that
// records what its system asks of it, and the scripting of the shared random sequence.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "platform/system/CRandom.h"

// Runs the core and particle libraries for a test; the random sequence starts from seed 1.
class ParticleTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        NiParticleLibrary::Init();
        msvcrt::srand(1);
    }
    void StopTestLibraries() override { NiParticleLibrary::Shutdown(); }
};

// The per-particle arrays a test's data keeps beside positions and records.
struct DataArrays {
    bool m_bColors = true;
    bool m_bRadii = true;
    bool m_bSizes = true;
    bool m_bRotations = false; // angles, axes and speeds
};

// MakeData
//   Particle data (of class TData) of usCapacity slots, usActive of them live: positions
//   (0, 0, 0), white colours, radii and sizes 1, angles 0 about (1, 0, 0) with speed 0, default
//   records.
template <class TData = NiPSysData>
NiRefPtr<TData> MakeData(std::uint16_t usCapacity, std::uint16_t usActive,
                         const DataArrays& kArrays = {}) {
    NiPoint3* pkPositions = usCapacity ? new NiPoint3[usCapacity] : nullptr;
    NiColorRGBA* pkColors = nullptr;
    if (kArrays.m_bColors && usCapacity) {
        pkColors = new NiColorRGBA[usCapacity];
        for (std::uint16_t us = 0; us < usCapacity; us++) {
            pkColors[us] = NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    NiRefPtr<TData> spData = new TData(usCapacity, pkPositions, nullptr, pkColors, nullptr, 0, 0);
    auto Filled = [usCapacity](float fValue) {
        float* pfValues = new float[usCapacity];
        for (std::uint16_t us = 0; us < usCapacity; us++) {
            pfValues[us] = fValue;
        }
        return pfValues;
    };
    if (usCapacity) {
        if (kArrays.m_bRadii) {
            spData->SetRadii(Filled(1.0f));
        }
        if (kArrays.m_bSizes) {
            spData->SetSizes(Filled(1.0f));
        }
        if (kArrays.m_bRotations) {
            spData->SetRotationAngles(Filled(0.0f));
            spData->SetRotationSpeeds(Filled(0.0f));
            NiPoint3* pkAxes = new NiPoint3[usCapacity];
            for (std::uint16_t us = 0; us < usCapacity; us++) {
                pkAxes[us] = NiPoint3::UNIT_X;
            }
            spData->SetRotationAxes(pkAxes);
        }
    }
    spData->SetActiveVertexCount(usActive);
    return spData;
}

// MakeSystem
//   A system over MakeData's data.
inline NiRefPtr<NiParticleSystem> MakeSystem(std::uint16_t usCapacity, std::uint16_t usActive,
                                             const DataArrays& kArrays = {}) {
    return new NiParticleSystem(MakeData(usCapacity, usActive, kArrays));
}

// SetParticle
//   Particle usSlot of kData at kPosition with kVelocity, age, life span and last update.
inline void SetParticle(NiPSysData& kData, std::uint16_t usSlot, const NiPoint3& kPosition,
                        const NiPoint3& kVelocity, float fAge = 0.0f, float fLifeSpan = 10.0f,
                        float fLastUpdate = 0.0f) {
    kData.GetVertices()[usSlot] = kPosition;
    NiParticleInfo& kInfo = kData.GetParticleInfo()[usSlot];
    kInfo.m_kVelocity = kVelocity;
    kInfo.m_fAge = fAge;
    kInfo.m_fLifeSpan = fLifeSpan;
    kInfo.m_fLastUpdate = fLastUpdate;
}

// What a RecordingModifier saw: the call, its time (Update) or slot (Initialize), and the
// system's last update time during the call.
struct ModifierCall {
    std::string m_kModifier;
    std::string m_kCall; // "Update", "Initialize" or "Reset"
    float m_fTime = 0.0f;
    std::uint16_t m_usSlot = 0;
    float m_fSystemTime = 0.0f;
};

// A modifier that logs every call its system makes. Its name and Order are its own, so the
// tests can tell the calls apart.
class RecordingModifier : public NiPSysModifier {
    NiDeclareTypeRecord(RecordingModifier, NiPSysModifier);

public:
    RecordingModifier(const char* pcName, std::uint32_t uiOrder,
                      std::vector<ModifierCall>* pkLog = nullptr)
        : m_pkLog(pkLog) {
        SetName(pcName);
        SetOrder(uiOrder);
    }

    void Update(float fTime, NiPSysData* /*pkData*/) override { Log("Update", fTime, 0); }
    void Initialize(NiPSysData* /*pkData*/, std::uint16_t usSlot) override {
        Log("Initialize", 0.0f, usSlot);
    }
    void ResetSimulation() override { Log("Reset", 0.0f, 0); }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        RecordingModifier* pkClone = new RecordingModifier(nullptr, 0, m_pkLog);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

private:
    void Log(const char* pcCall, float fTime, std::uint16_t usSlot) {
        if (m_pkLog) {
            const float fSystemTime = m_pkSystem ? m_pkSystem->GetLastUpdateTime() : 0.0f;
            m_pkLog->push_back({GetName() ? GetName() : "", pcCall, fTime, usSlot, fSystemTime});
        }
    }

    std::vector<ModifierCall>* m_pkLog;
};

// Runs its target system's UpdateSystem, as the system's update controller does, and records
// the system's world translation at that moment.
class SystemUpdateController : public NiTimeController {
    NiDeclareTypeRecord(SystemUpdateController, NiTimeController);

public:
    void Update(float fTime) override {
        NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(GetTarget());
        if (pkSystem) {
            m_kWorldTranslates.push_back(pkSystem->GetWorldTranslate());
            pkSystem->UpdateSystem(fTime);
        }
    }
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override {
        return NiDynamicCast<NiParticleSystem>(pkTarget) != nullptr;
    }

    std::vector<NiPoint3> m_kWorldTranslates;
};

// DrawAfterSeed
//   Draw iIndex (0: the first) of the shared sequence after srand(uiSeed); the sequence is left
//   after that draw.
inline int DrawAfterSeed(unsigned int uiSeed, int iIndex) {
    msvcrt::srand(uiSeed);
    int iDraw = 0;
    for (int i = 0; i <= iIndex; i++) {
        iDraw = msvcrt::rand();
    }
    return iDraw;
}

// SeedForDraw
//   A seed after which draw iIndex of the shared sequence is iValue (the first such seed).
inline unsigned int SeedForDraw(int iValue, int iIndex = 0) {
    for (unsigned int uiSeed = 0;; uiSeed++) {
        if (DrawAfterSeed(uiSeed, iIndex) == iValue) {
            return uiSeed;
        }
    }
}

// NextDrawIsFirstAfter
//   Whether the sequence's next value is the first after srand(uiSeed): nothing drew since.
inline bool NextDrawIsFirstAfter(unsigned int uiSeed) {
    const int iNext = msvcrt::rand();
    return iNext == DrawAfterSeed(uiSeed, 0);
}

// DebugLines
//   The debug strings of pkObject as texts.
inline std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

// ContainsInOrder
//   Whether kLines holds every text of kWanted, in that order (others may lie between).
inline bool ContainsInOrder(const std::vector<std::string>& kLines,
                            const std::vector<std::string>& kWanted) {
    std::size_t uiAt = 0;
    for (const std::string& kLine : kLines) {
        if (uiAt < kWanted.size() && kLine == kWanted[uiAt]) {
            uiAt++;
        }
    }
    return uiAt == kWanted.size();
}
