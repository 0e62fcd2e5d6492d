// Arbitrary bytes as a scene file with the animation and particle libraries started: particle
// systems, their data, modifiers (emitters, forces, fields, colliders, spawning, rotation,
// colour and grow/fade) and the colour data load or fail with an error code, and a loaded file
// saves again. As a game runs it, each top-level scene object of the file then updates at a
// few times, and every particle system found below it runs its update step at that time (the
// work of its update controller): a first step, the same time again, later steps, a time
// before the last (which resets the system) and a long frame. Between the steps each emitter
// of a system makes a few particles, as its controller would. Then the scenes play on their
// own: scene updates only, from time 0 across one and a half loops of the systems' controllers
// (emitter, parameter, reset-on-loop and update controllers), the last time again and one back
// into the loop. Each scene is then cloned and the clone run the same way. After every step
// the particle data keeps its counts within its slots, and every object a load made is gone
// once its stream is.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// FindSystems
//   Every particle system at or below kObject, depth first.
void FindSystems(NiAVObject& kObject, std::vector<NiParticleSystem*>& kSystems) {
    if (NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(&kObject)) {
        kSystems.push_back(pkSystem);
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(&kObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                FindSystems(*pkChild, kSystems);
            }
        }
    }
}

// CheckData
//   The live particles and the pending range of the system's data lie within its slots.
void CheckData(const NiParticleSystem& kSystem) {
    const NiPSysData* pkData = kSystem.GetPSysData();
    if (!pkData) {
        return;
    }
    const std::uint32_t uiSlots = pkData->GetVertexCount();
    const std::uint32_t uiActive = pkData->GetActiveVertexCount();
    const std::uint32_t uiBase = pkData->GetAddedParticlesBase();
    const std::uint32_t uiAdded = pkData->GetNumAddedParticles();
    if (uiActive > uiSlots || (uiAdded > 0 && uiBase + uiAdded > uiSlots)) {
        std::abort(); // particles outside the data's arrays
    }
}

// Emit
//   Asks every emitter of the system for three particles at fTime: one born now, one a little
//   earlier and one long before (older than most life spans).
void Emit(NiParticleSystem& kSystem, float fTime) {
    const float afAges[3] = {0.0f, 0.125f, 50.0f};
    const NiParticleSystem::ModifierList& kList = kSystem.GetModifiers();
    for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (NiPSysEmitter* pkEmitter = NiDynamicCast<NiPSysEmitter>(kPos->m_element)) {
            pkEmitter->EmitParticles(fTime, 3, afAges);
        }
    }
    CheckData(kSystem);
}

// Run
//   Updates the scenes, then steps their particle systems, at each of the times in turn,
//   emitting after every second step.
void Run(const std::vector<NiAVObject*>& kScenes) {
    std::vector<NiParticleSystem*> kSystems;
    for (NiAVObject* pkScene : kScenes) {
        FindSystems(*pkScene, kSystems);
    }
    // The first step, the same time again, two later ones, one before the last (a reset), and
    // a long frame.
    const float afTimes[] = {0.0f, 0.0f, 0.5f, 1.25f, 0.75f, 1.0f, 101.0f};
    int iStep = 0;
    for (float fTime : afTimes) {
        for (NiAVObject* pkScene : kScenes) {
            pkScene->Update(fTime);
        }
        for (NiParticleSystem* pkSystem : kSystems) {
            pkSystem->UpdateSystem(fTime);
            CheckData(*pkSystem);
            if (iStep % 2 == 1) {
                Emit(*pkSystem, fTime);
            }
        }
        iStep++;
    }
}

// LoopLength
//   The longest loop of the systems' controllers in scene time (key-time range over the
//   frequency), within [0.125, 50]; 2 when no controller has a finite loop.
float LoopLength(const std::vector<NiParticleSystem*>& kSystems) {
    float fLongest = 0.0f;
    for (NiParticleSystem* pkSystem : kSystems) {
        for (NiTimeController* pkController = pkSystem->GetControllers(); pkController;
             pkController = pkController->GetNext()) {
            const float fFrequency = std::fabs(pkController->GetFrequency());
            const float fLoop =
                (pkController->GetHiKeyTime() - pkController->GetLoKeyTime()) / fFrequency;
            if (std::isfinite(fLoop) && fLoop > fLongest) {
                fLongest = fLoop;
            }
        }
    }
    if (fLongest <= 0.0f) {
        return 2.0f;
    }
    return fLongest < 0.125f ? 0.125f : (fLongest > 50.0f ? 50.0f : fLongest);
}

// PlayLoop
//   The scenes updated on their own, so that their controllers drive the systems: at eighths
//   of a loop from 0 (back from where Run left them) to one and a half loops, the last time
//   again, and back to half a loop.
void PlayLoop(const std::vector<NiAVObject*>& kScenes) {
    std::vector<NiParticleSystem*> kSystems;
    for (NiAVObject* pkScene : kScenes) {
        FindSystems(*pkScene, kSystems);
    }
    const float fLoop = LoopLength(kSystems);
    std::vector<float> kTimes;
    for (int i = 0; i <= 12; i++) {
        kTimes.push_back(fLoop * static_cast<float>(i) / 8.0f);
    }
    kTimes.push_back(kTimes.back());
    kTimes.push_back(0.5f * fLoop);
    for (float fTime : kTimes) {
        for (NiAVObject* pkScene : kScenes) {
            pkScene->Update(fTime);
        }
        for (NiParticleSystem* pkSystem : kSystems) {
            CheckData(*pkSystem);
        }
    }
}

// TopScenes
//   The top-level scene objects of the stream.
std::vector<NiAVObject*> TopScenes(NiObjectStream& kStream) {
    std::vector<NiAVObject*> kScenes;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        if (NiAVObject* pkObject = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(ui))) {
            kScenes.push_back(pkObject);
        }
    }
    return kScenes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = [] {
        NiInit();
        NiAnimationLibrary::Init();
        NiParticleLibrary::Init();
        return NiAnimationLibrary::IsInitialized() && NiParticleLibrary::IsInitialized();
    }();
    if (!s_bStarted) {
        std::abort(); // the particle classes and their colour data must be known to the loader
    }
    if (uiSize > 0xFFFFFFFFu) {
        return 0;
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(pucData),
                                          static_cast<std::uint32_t>(uiSize));
        if (!bLoaded && kStream.GetErrorCode() == NiObjectStream::ERROR_NONE) {
            std::abort(); // a failed load must say why
        }
        if (bLoaded) {
            NiObjectStream kOut;
            for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
                kOut.InsertObject(kStream.GetObjectAt(ui));
            }
            std::unique_ptr<char[]> spBuffer;
            std::uint32_t uiSaved = 0;
            if (!kOut.Save(spBuffer, uiSaved)) {
                std::abort(); // what was loaded must save again
            }

            const std::vector<NiAVObject*> kScenes = TopScenes(kStream);
            Run(kScenes);
            PlayLoop(kScenes);

            std::vector<NiRefPtr<NiObject>> kClones;
            std::vector<NiAVObject*> kClonedScenes;
            for (NiAVObject* pkScene : kScenes) {
                kClones.emplace_back(pkScene->Clone());
                if (NiAVObject* pkClone = NiDynamicCast<NiAVObject>(kClones.back())) {
                    kClonedScenes.push_back(pkClone);
                }
            }
            Run(kClonedScenes);
            PlayLoop(kClonedScenes);
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
