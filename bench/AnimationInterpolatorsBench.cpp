#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineCompTransformInterpolator.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "testkit/AllocationCounter.h"

// Frames of many transform interpolators, each frame sampling every interpolator once at the
// frame's time, with the time advancing by 1/60 s and wrapping inside the shortest key range.
// One iteration is one frame. Each benchmark fails when a frame takes anything from the heap.

namespace {

using NK = NiKeyLibrary;

constexpr std::uint32_t KEY_COUNT = 30;
constexpr std::uint32_t TRANSFORM_COUNT = 10000;
constexpr float FRAME_STEP = 1.0f / 60.0f;
constexpr std::uint32_t BLEND_COUNT = 1000;
constexpr std::uint32_t BLEND_CLIPS = 100;
constexpr float BSPLINE_DURATION = 3.0f; // about the keys' range

// NewKeys
//   KEY_COUNT keys of the row with increasing times from 0, 0.05 to 0.15 s apart (about three
//   seconds in all), each filled by fnFill; the row's derived values are computed as a load
//   computes them.
template <class TKey, class TFill>
TKey* NewKeys(NK::KeyContent eContent, NK::KeyType eType, BenchRandom& kRandom, TFill fnFill) {
    const NK::Operations& kOps = NK::GetOperations(eContent, eType);
    const std::uint8_t ucSize = NK::GetKeySize(eContent, eType);
    NiAnimKey* pkKeys = kOps.NewArray(KEY_COUNT);
    float fTime = 0.0f;
    for (std::uint32_t ui = 0; ui < KEY_COUNT; ui++) {
        TKey& kKey = *static_cast<TKey*>(NK::GetKeyAt(pkKeys, ui, ucSize));
        kKey.m_fTime = fTime;
        fnFill(kKey);
        fTime += kRandom.Range(0.05f, 0.15f);
    }
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, KEY_COUNT, ucSize);
    }
    return static_cast<TKey*>(pkKeys);
}

// MakeTransformData
//   Position, rotation (a chain of turns of up to 0.6 radians) and scale keys of the types
//   given; TCB keys get tension, continuity and bias of their own.
NiTransformDataPtr MakeTransformData(NK::KeyType ePos, NK::KeyType eRot, NK::KeyType eScale,
                                     BenchRandom& kRandom) {
    NiTransformDataPtr spData = new NiTransformData;
    spData->ReplacePosKeys(NewKeys<NiPosKey>(NK::POSKEY, ePos, kRandom,
                                             [&](NiPosKey& kKey) {
                                                 kKey.m_kPos = kRandom.Point(50.0f);
                                                 if (ePos == NK::TCBKEY) {
                                                     auto& kTCB = static_cast<NiTCBPosKey&>(kKey);
                                                     kTCB.m_fTension = kRandom.Range(-0.5f, 0.5f);
                                                     kTCB.m_fContinuity =
                                                         kRandom.Range(-0.5f, 0.5f);
                                                     kTCB.m_fBias = kRandom.Range(-0.5f, 0.5f);
                                                 }
                                             }),
                           KEY_COUNT, ePos);
    NiQuaternion kQ = NiQuaternion::IDENTITY;
    spData->ReplaceRotKeys(
        NewKeys<NiRotKey>(NK::ROTKEY, eRot, kRandom,
                          [&](NiRotKey& kKey) {
                              NiPoint3 kAxis = kRandom.Point(1.0f);
                              kAxis.Normalize();
                              NiQuaternion kTurn;
                              kTurn.FromAngleAxis(kRandom.Range(0.1f, 0.6f), kAxis);
                              kQ = kQ * kTurn;
                              kQ.Normalize();
                              kKey.m_kQuat = kQ;
                              if (eRot == NK::TCBKEY) {
                                  auto& kTCB = static_cast<NiTCBRotKey&>(kKey);
                                  kTCB.m_fTension = kRandom.Range(-0.5f, 0.5f);
                                  kTCB.m_fContinuity = kRandom.Range(-0.5f, 0.5f);
                                  kTCB.m_fBias = kRandom.Range(-0.5f, 0.5f);
                              }
                          }),
        KEY_COUNT, eRot);
    spData->ReplaceScaleKeys(
        NewKeys<NiFloatKey>(NK::FLOATKEY, eScale, kRandom,
                            [&](NiFloatKey& kKey) { kKey.m_fValue = kRandom.Range(0.5f, 2.0f); }),
        KEY_COUNT, eScale);
    return spData;
}

// A set of interpolators sampled together and the period their frame time wraps at: the
// shortest key range among them, so that every sample falls inside every range.
struct InterpolatorSet {
    std::vector<NiInterpolatorPtr> m_kInterps;
    float m_fPeriod = 1e30f;

    void Add(NiInterpolator* pkInterp) {
        m_kInterps.emplace_back(pkInterp);
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        pkInterp->GetKeyTimeRange(fBegin, fEnd);
        m_fPeriod = std::min(m_fPeriod, fEnd);
    }
};

// MakeTransformSet
//   TRANSFORM_COUNT transform interpolators over uiDataCount data objects, each shared by
//   TRANSFORM_COUNT / uiDataCount interpolators as clones of a scene share them.
InterpolatorSet MakeTransformSet(NK::KeyType ePos, NK::KeyType eRot, NK::KeyType eScale,
                                 std::uint32_t uiDataCount) {
    BenchRandom kRandom;
    std::vector<NiTransformDataPtr> kData;
    for (std::uint32_t ui = 0; ui < uiDataCount; ui++) {
        kData.push_back(MakeTransformData(ePos, eRot, eScale, kRandom));
    }
    InterpolatorSet kSet;
    for (std::uint32_t ui = 0; ui < TRANSFORM_COUNT; ui++) {
        kSet.Add(new NiTransformInterpolator(kData[ui % uiDataCount]));
    }
    return kSet;
}

// CheckAllocations
//   Reports heap allocations per frame and fails the run when there were any.
void CheckAllocations(std::uint64_t uiBefore, benchmark::State& kState) {
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs_per_iter"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    if (uiMade != 0) {
        kState.SkipWithError("a frame allocated");
    }
}

// SampleFrames
//   One frame per iteration: every interpolator of the set updates its transform at the frame
//   time, through the base class as controllers call it. fnBeforeFrame runs first each frame.
template <class TBeforeFrame>
void SampleFrames(benchmark::State& kState, InterpolatorSet& kSet, TBeforeFrame fnBeforeFrame) {
    float fTime = 0.0f;
    std::uint32_t uiFrame = 0;
    NiQuatTransform kValue;
    // Every interpolator must deliver a whole transform, or the frames would measure poses.
    fnBeforeFrame(uiFrame);
    for (const NiInterpolatorPtr& spInterp : kSet.m_kInterps) {
        if (!spInterp->UpdateTransform(0.5f * kSet.m_fPeriod, nullptr, kValue) ||
            !kValue.IsTranslateValid() || !kValue.IsRotateValid() || !kValue.IsScaleValid()) {
            kState.SkipWithError("an interpolator delivered no whole transform");
            return;
        }
    }
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        fnBeforeFrame(uiFrame++);
        for (const NiInterpolatorPtr& spInterp : kSet.m_kInterps) {
            benchmark::DoNotOptimize(spInterp->UpdateTransform(fTime, nullptr, kValue));
            benchmark::DoNotOptimize(kValue);
        }
        fTime += FRAME_STEP;
        if (fTime >= kSet.m_fPeriod) {
            fTime -= kSet.m_fPeriod;
        }
    }
    CheckAllocations(uiBefore, kState);
    kState.counters["interpolators"] = static_cast<double>(kSet.m_kInterps.size());
}

void NoPreparation(std::uint32_t /*uiFrame*/) {}

// BM_TransformLinear
//   Linear position, rotation and scale keys (goal: under 0.5 ms a frame), with data of its own
//   for every interpolator, and with 100 clips each shared by 100 clones.
void BM_TransformLinear(benchmark::State& kState) {
    InterpolatorSet kSet = MakeTransformSet(NK::LINKEY, NK::LINKEY, NK::LINKEY,
                                            static_cast<std::uint32_t>(kState.range(0)));
    SampleFrames(kState, kSet, NoPreparation);
    kState.counters["goal_ms"] = 0.5;
}
BENCHMARK(BM_TransformLinear)
    ->ArgName("clips")
    ->Arg(TRANSFORM_COUNT)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

// BM_TransformTCB
//   TCB position and rotation keys beside linear scale keys (goal: under 1 ms a frame), with
//   own and with shared data as above.
void BM_TransformTCB(benchmark::State& kState) {
    InterpolatorSet kSet = MakeTransformSet(NK::TCBKEY, NK::TCBKEY, NK::LINKEY,
                                            static_cast<std::uint32_t>(kState.range(0)));
    SampleFrames(kState, kSet, NoPreparation);
    kState.counters["goal_ms"] = 1.0;
}
BENCHMARK(BM_TransformTCB)
    ->ArgName("clips")
    ->Arg(TRANSFORM_COUNT)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

// MakeCompressedBSplineSet
//   TRANSFORM_COUNT compressed B-spline transform interpolators of KEY_COUNT control points per
//   channel over [0, BSPLINE_DURATION], over uiDataCount control-point data objects each shared
//   by TRANSFORM_COUNT / uiDataCount interpolators, and one basis that every interpolator shares.
InterpolatorSet MakeCompressedBSplineSet(std::uint32_t uiDataCount) {
    // Translation (3 values a point) from 0, rotation (4) after it, scale (1) last.
    constexpr std::uint32_t ROT_HANDLE = 3 * KEY_COUNT;
    constexpr std::uint32_t SCALE_HANDLE = ROT_HANDLE + 4 * KEY_COUNT;
    constexpr std::uint32_t VALUE_COUNT = SCALE_HANDLE + KEY_COUNT;
    BenchRandom kRandom;
    NiRefPtr<NiBSplineBasisData> spBasis =
        new NiBSplineBasisData(static_cast<std::int32_t>(KEY_COUNT));
    std::vector<NiRefPtr<NiBSplineData>> kData;
    std::vector<std::int16_t> kValues(VALUE_COUNT);
    for (std::uint32_t ui = 0; ui < uiDataCount; ui++) {
        for (std::int16_t& sValue : kValues) {
            sValue = static_cast<std::int16_t>(kRandom.Range(-32767.0f, 32767.0f));
        }
        NiRefPtr<NiBSplineData> spData = new NiBSplineData;
        spData->SetCompactControlPoints(kValues.data(), VALUE_COUNT);
        kData.push_back(spData);
    }
    InterpolatorSet kSet;
    for (std::uint32_t ui = 0; ui < TRANSFORM_COUNT; ui++) {
        NiRefPtr<NiBSplineCompTransformInterpolator> spInterp =
            new NiBSplineCompTransformInterpolator(kData[ui % uiDataCount], 0, ROT_HANDLE,
                                                   SCALE_HANDLE, spBasis);
        spInterp->SetTimeRange(0.0f, BSPLINE_DURATION);
        spInterp->SetOffsetAndHalfRange(0.0f, 50.0f, NiBSplineTransformInterpolator::POSITION);
        spInterp->SetOffsetAndHalfRange(0.0f, 1.0f, NiBSplineTransformInterpolator::ROTATION);
        spInterp->SetOffsetAndHalfRange(1.25f, 0.75f, NiBSplineTransformInterpolator::SCALE);
        kSet.Add(spInterp);
    }
    return kSet;
}

// BM_CompressedBSpline
//   Compressed B-spline transforms (goal: under 1.5 ms a frame), with control points of its own
//   for every interpolator, and with 100 clips each shared by 100 clones.
void BM_CompressedBSpline(benchmark::State& kState) {
    InterpolatorSet kSet = MakeCompressedBSplineSet(static_cast<std::uint32_t>(kState.range(0)));
    SampleFrames(kState, kSet, NoPreparation);
}
BENCHMARK(BM_CompressedBSpline)
    ->ArgName("clips")
    ->Arg(TRANSFORM_COUNT)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

// A set of blend transform interpolators with their items, for the weights to be changed.
struct BlendSet {
    InterpolatorSet m_kSet;
    std::vector<NiBlendTransformInterpolator*> m_kBlends;
    std::uint32_t m_uiItems = 0;
};

// MakeBlendSet
//   BLEND_COUNT blend transform interpolators of uiItems items each, all of one priority: each
//   item a transform interpolator of its own over linear keys of BLEND_CLIPS clips.
BlendSet MakeBlendSet(std::uint32_t uiItems) {
    BenchRandom kRandom;
    std::vector<NiTransformDataPtr> kData;
    for (std::uint32_t ui = 0; ui < BLEND_CLIPS; ui++) {
        kData.push_back(MakeTransformData(NK::LINKEY, NK::LINKEY, NK::LINKEY, kRandom));
    }
    BlendSet kBlends;
    kBlends.m_uiItems = uiItems;
    std::uint32_t uiNextData = 0;
    for (std::uint32_t ui = 0; ui < BLEND_COUNT; ui++) {
        NiRefPtr<NiBlendTransformInterpolator> spBlend =
            new NiBlendTransformInterpolator(false, 0.0f, static_cast<std::uint8_t>(uiItems));
        for (std::uint32_t uiItem = 0; uiItem < uiItems; uiItem++) {
            NiTransformDataPtr spData = kData[uiNextData++ % BLEND_CLIPS];
            spBlend->AddBlendItem(new NiTransformInterpolator(spData),
                                  1.0f + static_cast<float>(uiItem), 0, 1.0f);
        }
        kBlends.m_kSet.Add(spBlend);
        kBlends.m_kBlends.push_back(spBlend);
    }
    return kBlends;
}

// BM_Blend
//   Blends of range(0) items; with range(1) every item's weight changes every frame (the
//   normalised weights are recomputed each frame), else the weights stay as set.
void BM_Blend(benchmark::State& kState) {
    BlendSet kBlends = MakeBlendSet(static_cast<std::uint32_t>(kState.range(0)));
    if (kState.range(1) != 0) {
        SampleFrames(kState, kBlends.m_kSet, [&](std::uint32_t uiFrame) {
            for (NiBlendTransformInterpolator* pkBlend : kBlends.m_kBlends) {
                for (std::uint32_t uiItem = 0; uiItem < kBlends.m_uiItems; uiItem++) {
                    const float fWeight =
                        0.25f + static_cast<float>((uiFrame + 7 * uiItem) % 16) * 0.0625f;
                    pkBlend->SetWeight(fWeight, static_cast<std::uint8_t>(uiItem));
                }
            }
        });
    } else {
        SampleFrames(kState, kBlends.m_kSet, NoPreparation);
    }
}
BENCHMARK(BM_Blend)
    ->ArgNames({"items", "changing"})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
