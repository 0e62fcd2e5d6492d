// Arbitrary bytes as a scene file with the animation and particle libraries started: particle
// systems, their data, modifiers (emitters, forces, fields, colliders, spawning, rotation,
// colour and grow/fade) and the colour data load or fail with an error code, and a loaded file
// saves again. As a game runs it, each top-level scene object of the file then updates at a
// few times, and every particle system found below it runs its update step at that time (the
// work of its update controller): a first step, the same time again, later steps, a time
// before the last (which resets the system) and a long frame. Between the steps each emitter
// of a system makes a few particles, as its controller would. Each scene is then cloned and
// the clone run the same way. After every step the particle data keeps its counts within its
// slots, and every object a load made is gone once its stream is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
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

            std::vector<NiRefPtr<NiObject>> kClones;
            std::vector<NiAVObject*> kClonedScenes;
            for (NiAVObject* pkScene : kScenes) {
                kClones.emplace_back(pkScene->Clone());
                if (NiAVObject* pkClone = NiDynamicCast<NiAVObject>(kClones.back())) {
                    kClonedScenes.push_back(pkClone);
                }
            }
            Run(kClonedScenes);
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
