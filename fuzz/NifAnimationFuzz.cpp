// Arbitrary bytes as a scene file with the animation library started: key data objects, text
// keys, string palettes, interpolators and controllers load or fail with an error code, and a
// loaded file saves again. As a game loads it, each top-level scene object of the file then
// updates at a few times, after each update running the pre-draw step of every geometry's
// controllers. Loaded once more with every object kept, every interpolator answers its updates
// before, inside and after its key range, and every controller updates at a few times and runs
// its pre-draw step. Loaded a third time, the sequences are bound and played as the game plays
// them: every controller manager of the scene plays each of its sequences (activation, frames,
// cross-fade, morph, blend at a text key, ease-out, removal and binding again), and the file's
// own sequences (a KF file, also as LoadFromStream gives them) are added to a manager on the
// file's first scene object and played the same way; each scene is cloned while it plays and
// the clone played too. Every object a load made is gone once its stream is.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// A stream that keeps every object of its load, not only the top-level ones: the table of all
// objects is complete (stand-ins included) once the read phase ends, which is when the
// top-level list is read, and it is dropped when the load ends.
class KeepingStream : public NiObjectStream {
public:
    bool LoadTopObjects() override {
        m_kLoaded.clear();
        for (std::uint32_t ui = 0; ui < m_kObjects.GetSize(); ui++) {
            if (NiObject* pkObject = m_kObjects.GetAt(ui)) {
                m_kLoaded.emplace_back(pkObject);
            }
        }
        return NiObjectStream::LoadTopObjects();
    }

    std::vector<NiRefPtr<NiObject>> m_kLoaded;
};

// Evaluate
//   Asks every update whose support flag is set for the value at fTime.
void Evaluate(NiInterpolator& kInterp, float fTime) {
    if (kInterp.IsTransformValueSupported()) {
        NiQuatTransform kValue;
        kInterp.UpdateTransform(fTime, nullptr, kValue);
    }
    if (kInterp.IsColorValueSupported()) {
        NiColorRGBA kValue;
        kInterp.UpdateColor(fTime, nullptr, kValue);
    }
    if (kInterp.IsPoint3ValueSupported()) {
        NiPoint3 kValue;
        kInterp.UpdatePoint3(fTime, nullptr, kValue);
    }
    if (kInterp.IsQuaternionValueSupported()) {
        NiQuaternion kValue;
        kInterp.UpdateQuaternion(fTime, nullptr, kValue);
    }
    if (kInterp.IsFloatValueSupported()) {
        float fValue = 0.0f;
        kInterp.UpdateFloat(fTime, nullptr, fValue);
    }
    if (kInterp.IsBoolValueSupported()) {
        bool bValue = false;
        kInterp.UpdateBool(fTime, nullptr, bValue);
    }
}

// EvaluateAcrossTheKeyRange
//   Before the first key, at it, midway, at the last key, after it, and the same time again
//   (the time cache).
void EvaluateAcrossTheKeyRange(NiInterpolator& kInterp) {
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    kInterp.GetKeyTimeRange(fBegin, fEnd);
    const float afTimes[] = {fBegin - 1.0f, fBegin,      0.5f * fBegin + 0.5f * fEnd,
                             fEnd,          fEnd + 1.0f, fEnd + 1.0f};
    for (float fTime : afTimes) {
        Evaluate(kInterp, fTime);
    }
}

// RunController
//   Updates the controller at a few times (one repeated, for the skip test), then its pre-draw
//   step; whatever its target is, nothing may go wrong.
void RunController(NiTimeController& kController) {
    for (float fTime : {0.0f, 0.5f, 0.5f, 3.0f, -1.0f}) {
        kController.Update(fTime);
    }
    kController.OnPreDisplay();
}

// PreDisplayGeometry
//   Runs the pre-draw step of the controllers of every geometry at or below kObject, as
//   drawing the scene would.
void PreDisplayGeometry(NiAVObject& kObject) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(&kObject)) {
        for (NiTimeController* pkController = pkGeometry->GetControllers(); pkController;
             pkController = pkController->GetNext()) {
            pkController->OnPreDisplay();
        }
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(&kObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                PreDisplayGeometry(*pkChild);
            }
        }
    }
}

// RunScenes
//   Loads the bytes with a plain stream, keeping only the top-level objects as a game does,
//   saves them again, and updates every top-level scene object at a few times, each update
//   followed by the pre-draw steps. False when the bytes are no scene file.
bool RunScenes(const std::uint8_t* pucData, std::size_t uiSize) {
    NiObjectStream kStream;
    const bool bLoaded =
        kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<std::uint32_t>(uiSize));
    if (!bLoaded && kStream.GetErrorCode() == NiObjectStream::ERROR_NONE) {
        std::abort(); // a failed load must say why
    }
    if (!bLoaded) {
        return false;
    }
    NiObjectStream kOut;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        kOut.InsertObject(kStream.GetObjectAt(ui));
    }
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSaved = 0;
    if (!kOut.Save(spBuffer, uiSaved)) {
        std::abort(); // what was loaded must save again
    }
    for (float fTime : {0.0f, 0.5f, 0.5f, 3.0f, -1.0f}) {
        for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
            if (NiAVObject* pkObject = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(ui))) {
                pkObject->Update(fTime);
                PreDisplayGeometry(*pkObject);
            }
        }
    }
    return true;
}

// A manager and the scene it animates, played on one clock.
struct Player {
    NiControllerManager& m_kManager;
    NiAVObject& m_kScene;
    float m_fClock = 0.0f;
};

// Frames
//   Advances the clock by a tenth of a second iCount times; each frame updates the manager,
//   then the scene (which runs its controllers, the manager among them), every third one the
//   selective way binding prepared.
void Frames(Player& kPlayer, int iCount) {
    for (int i = 0; i < iCount; i++) {
        kPlayer.m_fClock += 0.1f;
        kPlayer.m_kManager.Update(kPlayer.m_fClock);
        if (i % 3 == 2) {
            kPlayer.m_kScene.UpdateSelected(kPlayer.m_fClock);
        } else {
            kPlayer.m_kScene.Update(kPlayer.m_fClock);
        }
    }
}

// Sequences
//   The sequences the manager holds, referenced, in slot order.
std::vector<NiControllerSequencePtr> Sequences(const NiControllerManager& kManager) {
    std::vector<NiControllerSequencePtr> kSequences;
    for (std::uint32_t ui = 0; ui < kManager.GetSequenceCount(); ui++) {
        if (NiControllerSequence* pkSequence = kManager.GetSequenceAt(ui)) {
            kSequences.emplace_back(pkSequence);
        }
    }
    return kSequences;
}

// StopAll
//   DeactivateAll without ease-out: afterwards no sequence of the manager plays.
void StopAll(Player& kPlayer) {
    kPlayer.m_kManager.DeactivateAll(0.0f);
    for (const NiControllerSequencePtr& spSequence : Sequences(kPlayer.m_kManager)) {
        if (spSequence->GetState() != NiControllerSequence::INACTIVE) {
            std::abort(); // an immediate deactivation leaves every sequence inactive
        }
    }
}

// Start
//   Activates kSequence as the game starts a clip; an activation it accepts leaves it playing.
bool Start(NiControllerSequence& kSequence, std::int32_t iPriority, float fEaseIn,
           NiControllerSequence* pkTimeSync = nullptr) {
    if (!kSequence.Activate(iPriority, true, 1.0f, fEaseIn, pkTimeSync, false)) {
        return false;
    }
    if (kSequence.GetState() == NiControllerSequence::INACTIVE) {
        std::abort(); // an accepted activation leaves the sequence playing
    }
    return true;
}

// AnyTextKey
//   The text of the first text key of kSequence that has one; "start" when there is none.
const char* AnyTextKey(const NiControllerSequence& kSequence) {
    if (const NiTextKeyExtraData* pkData = kSequence.GetTextKeys()) {
        std::uint32_t uiCount = 0;
        if (const NiTextKey* pkKeys = pkData->GetKeys(uiCount)) {
            for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                if (const char* pcText = pkKeys[ui].GetText()) {
                    return pcText;
                }
            }
        }
    }
    return "start";
}

// ExpectTransitionDone
//   Once a cross-fade or morph has run its time, its source has stopped and its destination
//   plays on its own.
void ExpectTransitionDone(const NiControllerSequence& kSource, const NiControllerSequence& kDest) {
    if (kSource.GetState() != NiControllerSequence::INACTIVE ||
        kDest.GetState() != NiControllerSequence::ANIMATING) {
        std::abort(); // a transition ends once its time has passed
    }
}

// PlayPair
//   Plays kSource and moves it into kDest (the same sequence when the manager holds only one)
//   each way the game does: on its own, eased in and out, cross-faded, morphed, blended at one
//   of kDest's text keys and at a key it lacks, and synchronised to kDest. Refusals are
//   ordinary; what an accepted call promises is checked.
void PlayPair(Player& kPlayer, NiControllerSequence& kSource, NiControllerSequence& kDest) {
    NiControllerManager& kManager = kPlayer.m_kManager;
    const bool bUpdated = kManager.GetActive();

    if (kSource.Activate(0, true, 1.0f, 0.0f, &kSource, false)) {
        std::abort(); // a sequence cannot follow its own clock
    }
    if (Start(kSource, 0, 0.0f)) {
        Frames(kPlayer, 4);
        kSource.GetTimeOfNextTextKey(AnyTextKey(kSource), kPlayer.m_fClock);
        kSource.GetTextKeyTime("end");
        if (!kSource.Deactivate(0.0f, false) ||
            kSource.GetState() != NiControllerSequence::INACTIVE) {
            std::abort(); // a playing sequence stops at once without ease-out
        }
    }

    if (Start(kSource, 1, 0.2f)) {
        Frames(kPlayer, 4);
        if (bUpdated && kSource.GetState() != NiControllerSequence::ANIMATING) {
            std::abort(); // an ease-in ends once its time has passed
        }
        if (kSource.Deactivate(0.25f, false) && bUpdated) {
            Frames(kPlayer, 4);
            if (kSource.GetState() != NiControllerSequence::INACTIVE) {
                std::abort(); // an ease-out ends once its time has passed
            }
        }
    }
    StopAll(kPlayer);

    if (Start(kSource, 0, 0.0f)) {
        Frames(kPlayer, 2);
        const bool bCrossFaded = kManager.CrossFade(&kSource, &kDest, 0.3f, 1, true, 1.0f, nullptr);
        if (bCrossFaded && kDest.GetState() == NiControllerSequence::INACTIVE) {
            std::abort(); // an accepted cross-fade plays its destination
        }
        Frames(kPlayer, 5);
        if (bCrossFaded && bUpdated) {
            ExpectTransitionDone(kSource, kDest);
        }
    }
    StopAll(kPlayer);

    if (Start(kSource, 0, 0.1f)) {
        Frames(kPlayer, 2);
        const bool bMorphed = kManager.Morph(&kSource, &kDest, 0.4f, 1, 1.0f, 1.0f);
        Frames(kPlayer, 6);
        if (bMorphed && bUpdated) {
            ExpectTransitionDone(kSource, kDest);
        }
    }
    StopAll(kPlayer);

    for (const char* pcKey : {AnyTextKey(kDest), "no such key"}) {
        if (Start(kSource, 0, 0.0f)) {
            Frames(kPlayer, 2);
            kManager.BlendIntoSequence(&kSource, &kDest, 0.3f, pcKey, 1, 1.0f, 1.0f, nullptr);
            Frames(kPlayer, 2);
            kSource.BeginBlendTransitionAtTextKey(&kDest, 0.0f, pcKey, 2, 0.5f, 1.0f, nullptr);
            Frames(kPlayer, 5);
        }
        kManager.DeactivateAll(0.2f);
        Frames(kPlayer, 1);
        StopAll(kPlayer);
    }

    if (kDest.GetState() == NiControllerSequence::INACTIVE && Start(kDest, 0, 0.0f)) {
        if (Start(kSource, 1, 0.0f, &kDest)) {
            if (&kDest != &kSource && kDest.Deactivate(0.0f, false) &&
                Start(kDest, 0, 0.0f, &kSource)) {
                std::abort(); // two clocks cannot drive each other
            }
            Frames(kPlayer, 4);
            kSource.Deactivate(0.2f, false);
            Frames(kPlayer, 3);
        }
    }
    StopAll(kPlayer);
}

// PlayManager
//   Plays every sequence of the manager into the next one, then takes one out and adds it
//   back bound, and plays it again.
void PlayManager(NiControllerManager& kManager, NiAVObject& kScene) {
    Player kPlayer{kManager, kScene};
    const std::vector<NiControllerSequencePtr> kSequences = Sequences(kManager);
    for (std::size_t ui = 0; ui < kSequences.size(); ui++) {
        PlayPair(kPlayer, *kSequences[ui], *kSequences[(ui + 1) % kSequences.size()]);
    }
    if (kSequences.empty()) {
        return;
    }
    NiControllerSequence& kFirst = *kSequences.front();
    if (kManager.RemoveSequence(&kFirst) != &kFirst || kFirst.GetOwner() ||
        kManager.HoldsSequence(&kFirst)) {
        std::abort(); // a held sequence is taken out and let go
    }
    Frames(kPlayer, 1);
    if (!kManager.AddSequence(&kFirst, nullptr, true)) {
        std::abort(); // a sequence without owner is always taken in
    }
    PlayPair(kPlayer, kFirst, *kSequences.back());
}

// FindManagers
//   Every controller manager on kObject's controllers and, depth first, on those of the
//   objects below it.
void FindManagers(NiAVObject& kObject, std::vector<NiRefPtr<NiControllerManager>>& kFound) {
    for (NiTimeController* pkController = kObject.GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        if (NiControllerManager* pkManager = NiDynamicCast<NiControllerManager>(pkController)) {
            kFound.emplace_back(pkManager);
        }
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(&kObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                FindManagers(*pkChild, kFound);
            }
        }
    }
}

// CloneAndPlay
//   Clones kScene while the first sequence of each of its managers plays (into the second, when
//   there is one), as an animator clones its actor, stops the originals and plays the clone's
//   managers.
void CloneAndPlay(NiAVObject& kScene) {
    std::vector<NiRefPtr<NiControllerManager>> kManagers;
    FindManagers(kScene, kManagers);
    for (const NiRefPtr<NiControllerManager>& spManager : kManagers) {
        const std::vector<NiControllerSequencePtr> kSequences = Sequences(*spManager);
        Player kPlayer{*spManager, kScene};
        if (!kSequences.empty() && Start(*kSequences.front(), 0, 0.0f)) {
            Frames(kPlayer, 2);
            if (kSequences.size() > 1) {
                spManager->CrossFade(kSequences[0], kSequences[1], 0.5f, 1, true, 1.0f, nullptr);
                Frames(kPlayer, 1);
            }
        }
    }
    const NiRefPtr<NiObject> spClone = kScene.Clone();
    for (const NiRefPtr<NiControllerManager>& spManager : kManagers) {
        Player kPlayer{*spManager, kScene};
        StopAll(kPlayer);
    }
    NiAVObject* pkClone = NiDynamicCast<NiAVObject>(static_cast<NiObject*>(spClone));
    if (!pkClone) {
        return;
    }
    std::vector<NiRefPtr<NiControllerManager>> kCloneManagers;
    FindManagers(*pkClone, kCloneManagers);
    for (const NiRefPtr<NiControllerManager>& spManager : kCloneManagers) {
        NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(spManager->GetTarget());
        PlayManager(*spManager, pkTarget ? *pkTarget : *pkClone);
    }
}

// PlaySequences
//   Loads the bytes as the game does and plays what they hold: the sequences of every
//   controller manager in the scene, on the manager's own target, and the file's top-level
//   sequences (those LoadFromStream gives included) on a manager made on the file's first
//   scene object, or on a node of its own when the file has none. Each scene is also cloned
//   while it plays, and the clone played.
void PlaySequences(const std::uint8_t* pucData, std::size_t uiSize) {
    NiObjectStream kStream;
    if (!kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<std::uint32_t>(uiSize))) {
        std::abort(); // the same bytes load the same way
    }
    NiRefPtr<NiAVObject> spModel;
    std::vector<NiControllerSequencePtr> kFileSequences;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        NiObject* pkObject = kStream.GetObjectAt(ui);
        NiAVObject* pkScene = NiDynamicCast<NiAVObject>(pkObject);
        if (pkScene && !spModel) {
            spModel = pkScene;
        }
        if (NiControllerSequence* pkSequence = NiDynamicCast<NiControllerSequence>(pkObject)) {
            kFileSequences.emplace_back(pkSequence);
        }
    }

    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        if (NiAVObject* pkScene = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(ui))) {
            std::vector<NiRefPtr<NiControllerManager>> kManagers;
            FindManagers(*pkScene, kManagers);
            for (const NiRefPtr<NiControllerManager>& spManager : kManagers) {
                NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(spManager->GetTarget());
                PlayManager(*spManager, pkTarget ? *pkTarget : *pkScene);
            }
            CloneAndPlay(*pkScene);
        }
    }

    for (std::uint32_t ui = 0; ui <= kStream.GetObjectCount(); ui++) {
        NiControllerSequencePtr spSequence = NiControllerSequence::LoadFromStream(kStream, ui);
        if (spSequence && ui == kStream.GetObjectCount()) {
            std::abort(); // there is no sequence past the top-level objects
        }
        if (spSequence && std::find(kFileSequences.begin(), kFileSequences.end(), spSequence) ==
                              kFileSequences.end()) {
            kFileSequences.push_back(spSequence);
        }
    }
    if (kFileSequences.empty()) {
        return;
    }
    NiRefPtr<NiAVObject> spTarget = spModel;
    if (!spTarget) {
        spTarget = new NiNode;
    }
    // The manager belongs to its target's controllers from here on.
    NiControllerManager* pkManager = new NiControllerManager(spTarget, uiSize % 2 == 0);
    for (const NiControllerSequencePtr& spSequence : kFileSequences) {
        const bool bOwned = spSequence->GetOwner() != nullptr;
        if (pkManager->AddSequence(spSequence, nullptr, true) == bOwned) {
            std::abort(); // only a sequence without owner is taken in
        }
    }
    PlayManager(*pkManager, *spTarget);
    CloneAndPlay(*spTarget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = [] {
        NiInit();
        return NiAnimationLibrary::IsInitialized();
    }();
    if (!s_bStarted) {
        std::abort(); // the animation classes must be known to the loader
    }
    if (uiSize > 0xFFFFFFFFu) {
        return 0;
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    const bool bLoaded = RunScenes(pucData, uiSize);
    if (bLoaded) {
        if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
            std::abort(); // objects of the load outlived it
        }
        KeepingStream kStream;
        if (!kStream.Load(reinterpret_cast<const char*>(pucData),
                          static_cast<std::uint32_t>(uiSize))) {
            std::abort(); // the same bytes load the same way
        }
        for (const NiRefPtr<NiObject>& spObject : kStream.m_kLoaded) {
            if (NiInterpolator* pkInterp =
                    NiDynamicCast<NiInterpolator>(static_cast<NiObject*>(spObject))) {
                EvaluateAcrossTheKeyRange(*pkInterp);
            }
            if (NiTimeController* pkController =
                    NiDynamicCast<NiTimeController>(static_cast<NiObject*>(spObject))) {
                RunController(*pkController);
            }
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    if (bLoaded) {
        PlaySequences(pucData, uiSize);
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
