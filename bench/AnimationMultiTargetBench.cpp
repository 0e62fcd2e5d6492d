#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/AllocationCounter.h"

// A skeleton of 60 bones driven by one multi-target transform controller on its root, with two
// blend items per bone as a cross-fade between two clips leaves them: each item a transform
// interpolator over linear position, rotation and scale keys of its own. One iteration is one
// Update of the controller (goal: under 20 us), with the time advancing by 1/60 s and wrapping
// inside the keys. The benchmark fails when an update takes anything from the heap.

namespace {

using NK = NiKeyLibrary;

constexpr std::uint16_t BONE_COUNT = 60;
constexpr std::uint32_t ITEMS_PER_BONE = 2;
constexpr std::uint32_t KEY_COUNT = 30;
constexpr float KEY_STEP = 0.1f;
constexpr float FRAME_STEP = 1.0f / 60.0f;

// NewKeys
//   KEY_COUNT linear keys of the row, KEY_STEP apart from 0, each filled by fnFill; the row's
//   derived values are computed as a load computes them.
template <class TKey, class TFill>
TKey* NewKeys(NK::KeyContent eContent, TFill fnFill) {
    const NK::Operations& kOps = NK::GetOperations(eContent, NK::LINKEY);
    const std::uint8_t ucSize = NK::GetKeySize(eContent, NK::LINKEY);
    NiAnimKey* pkKeys = kOps.NewArray(KEY_COUNT);
    for (std::uint32_t ui = 0; ui < KEY_COUNT; ui++) {
        TKey& kKey = *static_cast<TKey*>(NK::GetKeyAt(pkKeys, ui, ucSize));
        kKey.m_fTime = KEY_STEP * static_cast<float>(ui);
        fnFill(kKey);
    }
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, KEY_COUNT, ucSize);
    }
    return static_cast<TKey*>(pkKeys);
}

// MakeClipData
//   One bone's keys of one clip: small moves, a chain of turns of up to 0.3 radians, scales
//   near 1.
NiTransformDataPtr MakeClipData(BenchRandom& kRandom) {
    NiTransformDataPtr spData = new NiTransformData;
    spData->ReplacePosKeys(
        NewKeys<NiPosKey>(NK::POSKEY, [&](NiPosKey& kKey) { kKey.m_kPos = kRandom.Point(2.0f); }),
        KEY_COUNT, NK::LINKEY);
    NiQuaternion kQ = NiQuaternion::IDENTITY;
    spData->ReplaceRotKeys(NewKeys<NiRotKey>(NK::ROTKEY,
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
                           KEY_COUNT, NK::LINKEY);
    spData->ReplaceScaleKeys(
        NewKeys<NiFloatKey>(NK::FLOATKEY,
                            [&](NiFloatKey& kKey) { kKey.m_fValue = kRandom.Range(0.9f, 1.1f); }),
        KEY_COUNT, NK::LINKEY);
    return spData;
}

// The scene: a root holding the bones, each with the selective-update flag, and the controller
// on the root with one slot per bone.
struct Skeleton {
    Skeleton() {
        BenchRandom kRandom;
        spRoot = new NiNode;
        pkController = new NiMultiTargetTransformController(BONE_COUNT);
        pkController->SetTarget(spRoot);
        for (std::uint16_t us = 0; us < BONE_COUNT; us++) {
            NiNode* pkBone = new NiNode;
            pkBone->SetSelectiveUpdate(true);
            spRoot->AttachChild(pkBone);
            pkController->AddTarget(pkBone);
            auto* pkBlend =
                NiDynamicCast<NiBlendTransformInterpolator>(pkController->GetInterpolator(us));
            for (std::uint32_t uiItem = 0; uiItem < ITEMS_PER_BONE; uiItem++) {
                pkBlend->AddBlendItem(new NiTransformInterpolator(MakeClipData(kRandom)),
                                      1.0f + static_cast<float>(uiItem), 0, 1.0f);
            }
            kBlends.push_back(pkBlend);
        }
    }

    NiRefPtr<NiNode> spRoot;
    NiMultiTargetTransformController* pkController = nullptr;
    std::vector<NiBlendTransformInterpolator*> kBlends;
};

// BM_MultiTargetUpdate
//   One controller update per iteration; with range(0) the two items' weights change every
//   frame (a cross-fade: the normalised weights are recomputed each frame), else they stay.
void BM_MultiTargetUpdate(benchmark::State& kState) {
    Skeleton kSkeleton;
    const bool bChanging = kState.range(0) != 0;
    const float fPeriod = KEY_STEP * static_cast<float>(KEY_COUNT - 1);

    // Every bone must take a whole transform, or the update would measure nothing.
    kSkeleton.pkController->Update(0.5f * fPeriod);
    for (const NiBlendTransformInterpolator* pkBlend : kSkeleton.kBlends) {
        if (pkBlend->GetInterpCount() != ITEMS_PER_BONE) {
            kState.SkipWithError("a blend lacks its items");
            return;
        }
    }
    if (kSkeleton.spRoot->GetAt(0)->GetTranslate() == NiPoint3::ZERO) {
        kState.SkipWithError("the update moved no bone");
        return;
    }

    float fTime = 0.0f;
    std::uint32_t uiFrame = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        if (bChanging) {
            const float fFade = static_cast<float>(uiFrame % 60) / 60.0f;
            for (NiBlendTransformInterpolator* pkBlend : kSkeleton.kBlends) {
                pkBlend->SetWeight(1.0f - fFade, 0);
                pkBlend->SetWeight(fFade + 0.01f, 1);
            }
        }
        kSkeleton.pkController->Update(fTime);
        benchmark::ClobberMemory();
        fTime += FRAME_STEP;
        if (fTime >= fPeriod) {
            fTime -= fPeriod;
        }
        uiFrame++;
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs/update"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["bones"] = BONE_COUNT;
    if (uiMade != 0) {
        kState.SkipWithError("an update allocated");
    }
}
BENCHMARK(BM_MultiTargetUpdate)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
