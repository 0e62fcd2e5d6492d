#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"
#include "testkit/KfmFileWriter.h"
#include "testkit/TempFolder.h"

// Crowds of animated characters as the game plays them. An actor file, a model (a root and a
// tree of named bones) and a keyframe file of two clips are written to a folder; one character
// animator is made from them and cloned to 200. Each clip drives every bone through a transform
// interpolator over linear keys and carries text keys; the actor file cross-fades between the
// two clips both ways in 0.5 s.
//
// BM_ActorsFrame: one iteration is one frame of all 200 characters at 60 frames a second: each
// animator's target alternates between the two codes, the animator updates, then the controllers
// of its model's root (the manager, then the multi-target transform controller). World transforms
// are not updated. Goal: under 1 ms for 20 bones, without taking anything from the heap (the
// benchmark fails when a measured frame allocates). The modes: 0, the animators' cross-fades;
// 1, the two clips of each model easing in and out (ease factors changing every frame); 2, two
// clips at steady weights (the current one and a layer, no easing).
//
// BM_KFLoad / BM_KFBind: a keyframe file of 200 clips and 50,000 keys over the 20-bone model,
// loaded from memory (goal: 100 MB/s or more) and all 200 clips bound to one model (goal: under
// 25 ms).

namespace {

using NK = NiKeyLibrary;

constexpr std::uint32_t ACTOR_COUNT = 200;
constexpr std::uint32_t CODE_A = 1;
constexpr std::uint32_t CODE_B = 2;
constexpr float FADE_TIME = 0.5f;
constexpr float FRAME_STEP = 1.0f / 60.0f;
constexpr std::uint32_t CLIP_KEYS = 21;
constexpr float KEY_STEP = 0.1f;
constexpr float CLIP_LENGTH = KEY_STEP * static_cast<float>(CLIP_KEYS - 1);

constexpr std::uint32_t KF_SEQUENCES = 200;
constexpr std::uint16_t KF_BONES = 20;
constexpr std::uint64_t KF_KEYS = 50000;

void StartEngine() {
    static const bool s_bStarted = [] {
        NiInit();
        return true;
    }();
    (void)s_bStarted;
}

// NewKeys
//   uiCount linear keys of the row, fStep apart from 0, each filled by fnFill; the row's derived
//   values are computed as a load computes them.
template <class TKey, class TFill>
TKey* NewKeys(NK::KeyContent eContent, std::uint32_t uiCount, float fStep, TFill fnFill) {
    const NK::Operations& kOps = NK::GetOperations(eContent, NK::LINKEY);
    const std::uint8_t ucSize = NK::GetKeySize(eContent, NK::LINKEY);
    NiAnimKey* pkKeys = kOps.NewArray(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        TKey& kKey = *static_cast<TKey*>(NK::GetKeyAt(pkKeys, ui, ucSize));
        kKey.m_fTime = fStep * static_cast<float>(ui);
        fnFill(kKey);
    }
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, uiCount, ucSize);
    }
    return static_cast<TKey*>(pkKeys);
}

// MakeBoneData
//   One bone's keys of one clip over fLength seconds: small moves, a chain of turns of up to 0.3
//   radians, scales near 1.
NiTransformDataPtr MakeBoneData(BenchRandom& kRandom, std::uint32_t uiPosKeys,
                                std::uint32_t uiRotKeys, std::uint32_t uiScaleKeys, float fLength) {
    auto fnStep = [fLength](std::uint32_t uiCount) {
        return uiCount > 1 ? fLength / static_cast<float>(uiCount - 1) : 0.0f;
    };
    NiTransformDataPtr spData = new NiTransformData;
    spData->ReplacePosKeys(
        NewKeys<NiPosKey>(NK::POSKEY, uiPosKeys, fnStep(uiPosKeys),
                          [&](NiPosKey& kKey) { kKey.m_kPos = kRandom.Point(2.0f); }),
        uiPosKeys, NK::LINKEY);
    NiQuaternion kQ = NiQuaternion::IDENTITY;
    spData->ReplaceRotKeys(NewKeys<NiRotKey>(NK::ROTKEY, uiRotKeys, fnStep(uiRotKeys),
                                             [&](NiRotKey& kKey) {
                                                 NiPoint3 kAxis = kRandom.Point(1.0f);
                                                 kAxis.Normalize();
                                                 NiQuaternion kTurn;
                                                 kTurn.FromAngleAxis(kRandom.Range(0.05f, 0.3f),
                                                                     kAxis);
                                                 kQ = kQ * kTurn;
                                                 kQ.Normalize();
                                                 kKey.m_kQuat = kQ;
                                             }),
                           uiRotKeys, NK::LINKEY);
    spData->ReplaceScaleKeys(
        NewKeys<NiFloatKey>(NK::FLOATKEY, uiScaleKeys, fnStep(uiScaleKeys),
                            [&](NiFloatKey& kKey) { kKey.m_fValue = kRandom.Range(0.9f, 1.1f); }),
        uiScaleKeys, NK::LINKEY);
    return spData;
}

// BoneName
//   "Bone00", "Bone01", ...
std::string BoneName(std::uint16_t usBone) {
    std::string kName = "Bone";
    kName += static_cast<char>('0' + usBone / 10 % 10);
    kName += static_cast<char>('0' + usBone % 10);
    return usBone >= 100 ? kName + std::to_string(usBone) : kName;
}

// MakeModel
//   A root "Root" over a tree of usBones named bones: each bone below the one a third of its
//   index down, so that branches and chains of several levels both occur.
NiRefPtr<NiNode> MakeModel(std::uint16_t usBones) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Root");
    std::vector<NiNode*> kBones;
    for (std::uint16_t us = 0; us < usBones; us++) {
        NiNode* pkBone = new NiNode;
        pkBone->SetName(BoneName(us).c_str());
        NiNode* pkParent =
            us == 0 ? static_cast<NiNode*>(spRoot) : kBones[static_cast<std::size_t>((us - 1) / 3)];
        pkParent->AttachChild(pkBone);
        kBones.push_back(pkBone);
    }
    return spRoot;
}

// MakeSequence
//   A looping clip named pcName over the usBones bones, each through a transform controller whose
//   interpolator has the key counts given, with "start" and "end" text keys at its ends.
NiControllerSequencePtr MakeSequence(const char* pcName, std::uint16_t usBones,
                                     BenchRandom& kRandom, std::uint32_t uiPosKeys,
                                     std::uint32_t uiRotKeys, std::uint32_t uiScaleKeys,
                                     float fLength) {
    NiControllerSequencePtr spSequence = new NiControllerSequence(pcName, usBones, 0);
    spSequence->SetCycleType(0);
    spSequence->SetFrequency(1.0f);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(fLength);
    for (std::uint16_t us = 0; us < usBones; us++) {
        NiTransformInterpolator* pkInterpolator = new NiTransformInterpolator(
            MakeBoneData(kRandom, uiPosKeys, uiRotKeys, uiScaleKeys, fLength));
        spSequence->AddControllerWithTargetName(BoneName(us).c_str(),
                                                new NiTransformController(pkInterpolator));
    }
    const NiTextKey akKeys[2] = {NiTextKey(0.0f, "start"), NiTextKey(fLength, "end")};
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    spKeys->SetKeys(akKeys, 2);
    spSequence->SetTextKeys(spKeys);
    return spSequence;
}

// SaveObjects
//   The scene file of the objects as its top-level objects, at kPath.
bool SaveObjects(const std::string& kPath, const std::vector<NiObject*>& kObjects) {
    NiObjectStream kStream;
    for (NiObject* pkObject : kObjects) {
        kStream.InsertObject(pkObject);
    }
    return kStream.Save(kPath.c_str());
}

// The animators of one benchmark run, each with its model's root and the two clips.
struct Actor {
    NiKFMAnimatorPtr spAnimator;
    NiAVObject* pkRoot = nullptr;
    NiControllerSequence* pkA = nullptr;
    NiControllerSequence* pkB = nullptr;
};

// MakeCrowd
//   The actor folder written, the first animator created from it and cloned to 200. Empty when
//   any step fails.
std::vector<Actor> MakeCrowd(std::uint16_t usBones) {
    TempFolder kFolder;
    if (!kFolder.IsValid()) {
        return {};
    }
    BenchRandom kRandom;
    NiRefPtr<NiNode> spModel = MakeModel(usBones);
    NiControllerSequencePtr spA =
        MakeSequence("Walk", usBones, kRandom, CLIP_KEYS, CLIP_KEYS, CLIP_KEYS, CLIP_LENGTH);
    NiControllerSequencePtr spB =
        MakeSequence("Run", usBones, kRandom, CLIP_KEYS, CLIP_KEYS, CLIP_KEYS, CLIP_LENGTH);
    KfmFileContents kContents;
    kContents.modelPath = "model.nif";
    kContents.modelRoot = "Root";
    KfmSequence kWalk;
    kWalk.eventCode = CODE_A;
    kWalk.fileName = "clips.kf";
    kWalk.animIndex = 0;
    kWalk.transitions.push_back({CODE_B, KFM_CROSSFADE, FADE_TIME, {}, {}});
    KfmSequence kRun;
    kRun.eventCode = CODE_B;
    kRun.fileName = "clips.kf";
    kRun.animIndex = 1;
    kRun.transitions.push_back({CODE_A, KFM_CROSSFADE, FADE_TIME, {}, {}});
    kContents.sequences = {kWalk, kRun};
    if (!SaveObjects(kFolder.PathOf("model.nif"), {spModel}) ||
        !SaveObjects(kFolder.PathOf("clips.kf"), {spA, spB}) ||
        !kFolder.WriteFile("actor.kfm",
                           WriteKfmBinary(kContents, 0x02000000, KfmByteOrder::Little))) {
        return {};
    }
    NiKFMAnimatorPtr spFirst =
        NiKFMAnimator::Create(kFolder.PathOf("actor.kfm").c_str(), false, true);
    if (!spFirst || !spFirst->GetSequence(CODE_A) || !spFirst->GetSequence(CODE_B)) {
        return {};
    }

    std::vector<Actor> kCrowd;
    for (std::uint32_t ui = 0; ui < ACTOR_COUNT; ui++) {
        Actor kActor;
        kActor.spAnimator = ui == 0 ? spFirst : spFirst->Clone();
        kActor.pkRoot = kActor.spAnimator->GetModelRoot();
        kActor.pkA = kActor.spAnimator->GetSequence(CODE_A);
        kActor.pkB = kActor.spAnimator->GetSequence(CODE_B);
        if (!kActor.pkRoot || !kActor.pkA || !kActor.pkB ||
            !kActor.spAnimator->GetControllerManager()) {
            return {};
        }
        // The bones animated by the root's controllers take part in the update.
        bool bSelective = false;
        bool bRigid = false;
        kActor.pkRoot->SetSelectiveUpdateFlags(bSelective, true, bRigid);
        kCrowd.push_back(kActor);
    }
    return kCrowd;
}

// UpdateRootControllers
//   The controllers of the model's root at fTime, in chain order (the manager first).
void UpdateRootControllers(NiAVObject* pkRoot, float fTime) {
    for (NiTimeController* pkController = pkRoot->GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        pkController->Update(fTime);
    }
}

enum FrameMode : std::int64_t { CROSSFADE = 0, EASING = 1, STEADY = 2 };

// FadeFrame
//   One cross-fade frame of an actor: when its animator has finished its transition the target
//   becomes the other code; then the animator and the root's controllers update.
void FadeFrame(Actor& kActor, float fTime) {
    NiKFMAnimator& kAnim = *kActor.spAnimator;
    if (kAnim.GetTransitionState() == NiKFMAnimator::NO_TRANSITION &&
        kAnim.GetCurCode() == kAnim.GetTargetCode()) {
        kAnim.SetTargetAnimation(kAnim.GetCurCode() == CODE_A ? CODE_B : CODE_A);
    }
    kAnim.Update(fTime);
    UpdateRootControllers(kActor.pkRoot, fTime);
}

// EaseFrame
//   One easing frame: when the clip easing in has finished, it starts easing out and the other
//   one eases in again; then the (idle) animator and the root's controllers update.
void EaseFrame(Actor& kActor, float fTime) {
    NiControllerSequence* pkIn =
        kActor.pkA->GetState() == NiControllerSequence::INACTIVE ? kActor.pkB : kActor.pkA;
    NiControllerSequence* pkOut = pkIn == kActor.pkA ? kActor.pkB : kActor.pkA;
    if (pkIn->GetState() == NiControllerSequence::ANIMATING &&
        pkOut->GetState() == NiControllerSequence::INACTIVE) {
        pkIn->Deactivate(FADE_TIME, false);
        pkOut->Activate(0, true, 1.0f, FADE_TIME, nullptr, false);
    }
    kActor.spAnimator->Update(fTime);
    UpdateRootControllers(kActor.pkRoot, fTime);
}

// SteadyFrame
//   One frame of the current clip and a layer at steady weights.
void SteadyFrame(Actor& kActor, float fTime) {
    kActor.spAnimator->Update(fTime);
    UpdateRootControllers(kActor.pkRoot, fTime);
}

// ActorFrame
//   One frame of an actor in the mode.
void ActorFrame(Actor& kActor, FrameMode eMode, float fTime) {
    switch (eMode) {
    case CROSSFADE:
        FadeFrame(kActor, fTime);
        break;
    case EASING:
        EaseFrame(kActor, fTime);
        break;
    case STEADY:
        SteadyFrame(kActor, fTime);
        break;
    }
}

// StartCrowd
//   Brings the crowd into the mode's steady state by fTime, the actors' phases spread over a
//   fade so that as many fades begin and end in every frame. Null on success, else what failed.
const char* StartCrowd(std::vector<Actor>& kCrowd, FrameMode eMode, float& fTime) {
    fTime = 0.0f;
    for (Actor& kActor : kCrowd) {
        kActor.spAnimator->SetTargetAnimation(CODE_A);
        kActor.spAnimator->Update(fTime);
        if (kActor.pkA->GetState() != NiControllerSequence::ANIMATING) {
            return "an animator did not start its first clip";
        }
        if (eMode == EASING) {
            // The clips are driven directly; the animator idles without a target.
            kActor.spAnimator->Reset();
            kActor.pkA->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        } else if (eMode == STEADY &&
                   !kActor.spAnimator->ActivateLayer(CODE_B, 0, true, 1.0f, 0.0f)) {
            return "a layer was refused";
        }
        UpdateRootControllers(kActor.pkRoot, fTime);
    }
    const auto uiFadeFrames = static_cast<std::uint32_t>(FADE_TIME / FRAME_STEP) + 2;
    for (std::uint32_t uiFrame = 1; uiFrame <= 3 * uiFadeFrames; uiFrame++) {
        fTime += FRAME_STEP;
        for (std::uint32_t ui = 0; ui < kCrowd.size(); ui++) {
            Actor& kActor = kCrowd[ui];
            if (eMode != STEADY && uiFrame <= ui % uiFadeFrames) {
                // Not started yet: plays its first clip alone.
                SteadyFrame(kActor, fTime);
            } else {
                ActorFrame(kActor, eMode, fTime);
            }
        }
    }
    // Every model must be moved by two clips at once (most of the time for the fades).
    std::uint32_t uiTwo = 0;
    for (const Actor& kActor : kCrowd) {
        if (kActor.pkA->GetState() != NiControllerSequence::INACTIVE &&
            kActor.pkB->GetState() != NiControllerSequence::INACTIVE) {
            uiTwo++;
        }
        const NiNode* pkRoot = NiDynamicCast<NiNode>(kActor.pkRoot);
        if (!pkRoot || pkRoot->GetChildCount() == 0 ||
            pkRoot->GetAt(0)->GetTranslate() == NiPoint3::ZERO) {
            return "a model was not moved";
        }
    }
    if (uiTwo * 10 < kCrowd.size() * 9) {
        return "fewer than nine in ten models play two clips";
    }
    return nullptr;
}

// BM_ActorsFrame
//   One frame of the 200 actors per iteration; range(0) bones, range(1) the mode.
void BM_ActorsFrame(benchmark::State& kState) {
    StartEngine();
    const auto usBones = static_cast<std::uint16_t>(kState.range(0));
    const auto eMode = static_cast<FrameMode>(kState.range(1));
    std::vector<Actor> kCrowd = MakeCrowd(usBones);
    if (kCrowd.size() != ACTOR_COUNT) {
        kState.SkipWithError("the actors could not be made");
        return;
    }
    float fTime = 0.0f;
    if (const char* pcFailure = StartCrowd(kCrowd, eMode, fTime)) {
        kState.SkipWithError(pcFailure);
        return;
    }

    std::uint64_t uiTwoClipFrames = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        fTime += FRAME_STEP;
        for (Actor& kActor : kCrowd) {
            ActorFrame(kActor, eMode, fTime);
        }
        benchmark::ClobberMemory();
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    for (const Actor& kActor : kCrowd) {
        if (kActor.pkA->GetState() != NiControllerSequence::INACTIVE &&
            kActor.pkB->GetState() != NiControllerSequence::INACTIVE) {
            uiTwoClipFrames++;
        }
    }
    kState.counters["allocs/frame"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["allocs_per_iter"] = kState.counters["allocs/frame"];
    // The goals: a 20-bone frame under 1 ms, a 60-bone frame under 1.5 ms.
    kState.counters["goal_us"] = usBones <= 20 ? 1000.0 : 1500.0;
    kState.counters["two-clip share"] =
        static_cast<double>(uiTwoClipFrames) / static_cast<double>(kCrowd.size());
    if (uiMade != 0) {
        kState.SkipWithError("a frame allocated");
    }
}
BENCHMARK(BM_ActorsFrame)
    ->ArgNames({"bones", "mode"})
    ->ArgsProduct({{20, 60}, {CROSSFADE, EASING, STEADY}})
    ->Unit(benchmark::kMicrosecond);

// The keyframe file of 200 clips over the 20-bone model, with 50,000 keys in all: each clip's
// bones have 5 position and 5 rotation keys and alternately 3 and 2 scale keys (250 a clip).
struct KFFile {
    KFFile() {
        BenchRandom kRandom(0x9e3779b9u);
        NiObjectStream kStream;
        for (std::uint32_t ui = 0; ui < KF_SEQUENCES; ui++) {
            const std::string kName = "Clip" + std::to_string(ui);
            NiControllerSequencePtr spSequence =
                new NiControllerSequence(kName.c_str(), KF_BONES, 0);
            spSequence->SetEndKeyTime(1.0f);
            for (std::uint16_t us = 0; us < KF_BONES; us++) {
                const std::uint32_t uiScaleKeys = us % 2 == 0 ? 3 : 2;
                uiKeys += 10 + uiScaleKeys;
                auto* pkInterpolator =
                    new NiTransformInterpolator(MakeBoneData(kRandom, 5, 5, uiScaleKeys, 1.0f));
                spSequence->AddControllerWithTargetName(BoneName(us).c_str(),
                                                        new NiTransformController(pkInterpolator));
            }
            const NiTextKey akKeys[2] = {NiTextKey(0.0f, "start"), NiTextKey(1.0f, "end")};
            NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
            spKeys->SetKeys(akKeys, 2);
            spSequence->SetTextKeys(spKeys);
            kStream.InsertObject(spSequence);
        }
        bSaved = kStream.Save(spBuffer, uiSize);
    }

    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    std::uint64_t uiKeys = 0;
    bool bSaved = false;
};

// KFFileOnce
//   The file, made at the first call.
const KFFile& KFFileOnce() {
    static const KFFile s_kFile;
    return s_kFile;
}

// LoadClips
//   The file's 200 clips loaded into kStream; false when the load or a clip fails.
bool LoadClips(NiObjectStream& kStream, std::vector<NiControllerSequencePtr>& kClips) {
    const KFFile& kFile = KFFileOnce();
    kClips.clear();
    if (!kStream.Load(kFile.spBuffer.get(), kFile.uiSize)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < KF_SEQUENCES; ui++) {
        NiControllerSequencePtr spClip = NiControllerSequence::LoadFromStream(kStream, ui);
        if (!spClip) {
            return false;
        }
        kClips.push_back(spClip);
    }
    return true;
}

// BM_KFLoad
//   One load of the keyframe file from memory per iteration.
void BM_KFLoad(benchmark::State& kState) {
    StartEngine();
    const KFFile& kFile = KFFileOnce();
    std::vector<NiControllerSequencePtr> kClips;
    {
        NiObjectStream kStream;
        if (!kFile.bSaved || kFile.uiKeys != KF_KEYS || !LoadClips(kStream, kClips)) {
            kState.SkipWithError("the keyframe file does not load");
            return;
        }
        kClips.clear();
    }
    for (auto _ : kState) {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(kFile.spBuffer.get(), kFile.uiSize);
        benchmark::DoNotOptimize(bLoaded);
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kFile.uiSize);
    kState.counters["MB/s"] = benchmark::Counter(static_cast<double>(kState.iterations()) *
                                                     static_cast<double>(kFile.uiSize) / 1e6,
                                                 benchmark::Counter::kIsRate);
    kState.counters["file KB"] = static_cast<double>(kFile.uiSize) / 1000.0;
    kState.counters["keys"] = static_cast<double>(kFile.uiKeys);
}
BENCHMARK(BM_KFLoad)->Unit(benchmark::kMillisecond);

// BM_KFBind
//   Per iteration the 200 clips are bound to a new 20-bone model under a new manager (the model
//   is made and the clips let go outside the measured time).
void BM_KFBind(benchmark::State& kState) {
    StartEngine();
    NiObjectStream kStream;
    std::vector<NiControllerSequencePtr> kClips;
    if (!LoadClips(kStream, kClips)) {
        kState.SkipWithError("the keyframe file does not load");
        return;
    }
    std::uint64_t uiBound = 0;
    for (auto _ : kState) {
        kState.PauseTiming();
        NiRefPtr<NiNode> spModel = MakeModel(KF_BONES);
        NiControllerManagerPtr spManager = new NiControllerManager(spModel, false);
        kState.ResumeTiming();
        for (NiControllerSequence* pkClip : kClips) {
            uiBound += spManager->AddSequence(pkClip, nullptr, true) ? 1u : 0u;
        }
        kState.PauseTiming();
        for (NiControllerSequence* pkClip : kClips) {
            spManager->RemoveSequence(pkClip);
        }
        spManager = nullptr;
        spModel = nullptr;
        kState.ResumeTiming();
    }
    if (uiBound != static_cast<std::uint64_t>(kState.iterations()) * KF_SEQUENCES) {
        kState.SkipWithError("a clip was refused");
        return;
    }
    // The last binding must have reached every bone.
    NiRefPtr<NiNode> spModel = MakeModel(KF_BONES);
    NiControllerManagerPtr spManager = new NiControllerManager(spModel, false);
    spManager->AddSequence(kClips[0], nullptr, true);
    for (std::uint32_t ui = 0; ui < kClips[0]->GetSlotCount(); ui++) {
        if (!kClips[0]->GetItem(ui)->m_pkBlend) {
            kState.SkipWithError("a clip item was not bound");
            break;
        }
    }
    spManager->RemoveSequence(kClips[0]);
    kState.counters["clips"] = KF_SEQUENCES;
}
BENCHMARK(BM_KFBind)->Unit(benchmark::kMillisecond);

} // namespace
