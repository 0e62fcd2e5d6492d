#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/KeyArrayTestSupport.h"

// The cached evaluations against a plain model of the segment search they shortcut: resume at
// the cached segment, step to the first later key no earlier than the time, clamp past the last
// key. Both run through the same sequences of times with caches of their own, and every value
// and cache index must agree bit for bit, also after keys change in place or are replaced.

namespace {

using K = NiKeyLibrary;

float KeyTimeAt(NiAnimKey* pkKeys, std::uint32_t ui, std::uint8_t ucSize) {
    return K::GetKeyAt(pkKeys, ui, ucSize)->m_fTime;
}

// ModelEvaluate
//   The search without the bracket shortcut; kLast is the last key's value.
template <class V, class TValue>
V ModelEvaluate(K::KeyContent eContent, float fTime, KeyArray& kArray, std::uint32_t& uiLast,
                TValue fnValue) {
    V kResult{};
    const std::uint32_t uiNum = kArray.m_uiNumKeys;
    NiAnimKey* pkKeys = kArray.m_pkKeys;
    const std::uint8_t ucSize = kArray.KeySize();
    const K::Operations& kOps = K::GetOperations(eContent, kArray.m_eType);
    if (uiNum == 1) {
        return fnValue(*K::GetKeyAt(pkKeys, 0, ucSize));
    }
    if (fTime > KeyTimeAt(pkKeys, uiNum - 1, ucSize)) {
        uiLast = uiNum - 2;
        return fnValue(*K::GetKeyAt(pkKeys, uiNum - 1, ucSize));
    }
    std::uint32_t uiStart = uiLast;
    if (uiStart >= uiNum - 1 || fTime < KeyTimeAt(pkKeys, uiStart, ucSize)) {
        uiStart = 0;
    }
    std::uint32_t i = uiStart + 1;
    while (i < uiNum - 1 && fTime > KeyTimeAt(pkKeys, i, ucSize)) {
        ++i;
    }
    const float fT0 = KeyTimeAt(pkKeys, i - 1, ucSize);
    const float fGap = KeyTimeAt(pkKeys, i, ucSize) - fT0;
    const float fU = fGap > 0.0f ? (fTime - fT0) / fGap : (fTime < fT0 ? 0.0f : 1.0f);
    uiLast = i - 1;
    kOps.Interpolate(fU, K::GetKeyAt(pkKeys, i - 1, ucSize), K::GetKeyAt(pkKeys, i, ucSize),
                     &kResult);
    return kResult;
}

template <class V>
bool SameBits(const V& kA, const V& kB) {
    return std::memcmp(&kA, &kB, sizeof(V)) == 0;
}

// One content's evaluation and key access.
struct FloatContent {
    using V = float;
    static constexpr K::KeyContent CONTENT = K::FLOATKEY;
    static V Value(const NiAnimKey& kKey) { return static_cast<const NiFloatKey&>(kKey).m_fValue; }
    static void Fill(NiAnimKey& kKey, float fSeed) {
        static_cast<NiFloatKey&>(kKey).m_fValue = 2.0f * fSeed - 3.0f;
    }
    static V Evaluate(float fTime, KeyArray& kArray, std::uint32_t& uiLast) {
        return K::EvaluateFloat(fTime, kArray.m_pkKeys, kArray.m_eType, kArray.m_uiNumKeys, uiLast,
                                kArray.KeySize());
    }
};
struct PosContent {
    using V = NiPoint3;
    static constexpr K::KeyContent CONTENT = K::POSKEY;
    static V Value(const NiAnimKey& kKey) { return static_cast<const NiPosKey&>(kKey).m_kPos; }
    static void Fill(NiAnimKey& kKey, float fSeed) {
        static_cast<NiPosKey&>(kKey).m_kPos = NiPoint3(fSeed, 1.5f - fSeed * fSeed, 0.25f * fSeed);
    }
    static V Evaluate(float fTime, KeyArray& kArray, std::uint32_t& uiLast) {
        return K::EvaluatePosition(fTime, kArray.m_pkKeys, kArray.m_eType, kArray.m_uiNumKeys,
                                   uiLast, kArray.KeySize());
    }
};
struct RotContent {
    using V = NiQuaternion;
    static constexpr K::KeyContent CONTENT = K::ROTKEY;
    static V Value(const NiAnimKey& kKey) { return static_cast<const NiRotKey&>(kKey).m_kQuat; }
    static void Fill(NiAnimKey& kKey, float fSeed) {
        NiQuaternion kQ;
        kQ.FromAngleAxis(0.7f * fSeed, NiPoint3(0.48f, 0.6f, 0.64f));
        static_cast<NiRotKey&>(kKey).m_kQuat = kQ;
    }
    static V Evaluate(float fTime, KeyArray& kArray, std::uint32_t& uiLast) {
        return K::EvaluateRotation(fTime, kArray.m_pkKeys, kArray.m_eType, kArray.m_uiNumKeys,
                                   uiLast, kArray.KeySize());
    }
};

// MakeKeys
//   Keys at the given times with values from their index; derived values computed as a load
//   computes them.
template <class C>
KeyArray MakeKeys(K::KeyType eType, const std::vector<float>& kTimes, float fSeedScale = 1.0f) {
    KeyArray kArray(C::CONTENT, eType, static_cast<std::uint32_t>(kTimes.size()));
    for (std::uint32_t ui = 0; ui < kArray.m_uiNumKeys; ui++) {
        NiAnimKey& kKey = *K::GetKeyAt(kArray.m_pkKeys, ui, kArray.KeySize());
        kKey.m_fTime = kTimes[ui];
        C::Fill(kKey, fSeedScale * static_cast<float>(ui));
    }
    if (kArray.Ops().ComputeDerivedValues) {
        kArray.Compute();
    }
    return kArray;
}

// Walk
//   Evaluates every time of kTimes with both caches and expects equal bits and indices.
template <class C>
void Walk(KeyArray& kArray, const std::vector<float>& kTimes, std::uint32_t& uiCache,
          std::uint32_t& uiModelCache) {
    for (float fTime : kTimes) {
        const typename C::V kGot = C::Evaluate(fTime, kArray, uiCache);
        const typename C::V kWant =
            ModelEvaluate<typename C::V>(C::CONTENT, fTime, kArray, uiModelCache,
                                         [](const NiAnimKey& kKey) { return C::Value(kKey); });
        EXPECT_TRUE(SameBits(kGot, kWant)) << "type " << kArray.m_eType << " at " << fTime;
        EXPECT_EQ(uiCache, uiModelCache) << "type " << kArray.m_eType << " at " << fTime;
    }
}

// Key times with a repeated time (1.0) and a gap, and times that step forward and back,
// land on keys, fall before the first and past the last key.
const std::vector<float> KEY_TIMES = {0.0f, 0.25f, 1.0f, 1.0f, 1.5f, 3.0f, 3.1f};
const std::vector<float> WALK_TIMES = {-1.0f, 0.0f, 0.1f,  0.2f, 0.25f, 0.6f,  1.0f, 1.0f, 1.2f,
                                       1.5f,  2.9f, 3.1f,  3.5f, 3.1f,  3.05f, 1.0f, 0.9f, 1.0f,
                                       1.1f,  0.0f, -0.5f, 0.3f, 2.0f,  4.0f,  0.5f, 3.0f};

template <class C>
void CheckContent(std::initializer_list<K::KeyType> kTypes) {
    for (K::KeyType eType : kTypes) {
        SCOPED_TRACE(eType);
        KeyArray kKeys = MakeKeys<C>(eType, KEY_TIMES);
        std::uint32_t uiCache = 0;
        std::uint32_t uiModel = 0;
        Walk<C>(kKeys, WALK_TIMES, uiCache, uiModel);
        // Every cached index, the zero-length segment among them, against every time.
        for (std::uint32_t uiStart = 0; uiStart < kKeys.m_uiNumKeys; uiStart++) {
            for (float fTime : WALK_TIMES) {
                uiCache = uiModel = uiStart;
                Walk<C>(kKeys, {fTime}, uiCache, uiModel);
            }
        }

        // Keys written in place through the array, values and times (still in order), with
        // the caches kept: the evaluations read the new keys.
        uiCache = uiModel = 3;
        for (std::uint32_t ui = 0; ui < kKeys.m_uiNumKeys; ui++) {
            NiAnimKey& kKey = *K::GetKeyAt(kKeys.m_pkKeys, ui, kKeys.KeySize());
            C::Fill(kKey, 0.5f + static_cast<float>(ui));
            kKey.m_fTime = 0.5f * KEY_TIMES[ui] + (ui >= 4 ? 0.4f : 0.0f);
        }
        if (kKeys.Ops().ComputeDerivedValues) {
            kKeys.Compute();
        }
        Walk<C>(kKeys, WALK_TIMES, uiCache, uiModel);

        // Replaced by a shorter array (the cached index beyond it) and by a longer one.
        uiCache = uiModel = 5;
        KeyArray kShort = MakeKeys<C>(eType, {0.5f, 2.0f, 2.5f}, 0.3f);
        Walk<C>(kShort, WALK_TIMES, uiCache, uiModel);
        KeyArray kLong =
            MakeKeys<C>(eType, {0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 2.0f, 2.4f, 2.8f, 3.2f}, 0.7f);
        Walk<C>(kLong, WALK_TIMES, uiCache, uiModel);
        // A cache index far out of range.
        uiCache = uiModel = 0xFFFFFFFFu;
        Walk<C>(kLong, {1.3f}, uiCache, uiModel);
    }
}

// NewKeys
//   A library array of C keys at the times, filled and derived as MakeKeys fills them, for a
//   transform data object to own.
template <class C>
NiAnimKey* NewKeys(K::KeyType eType, const std::vector<float>& kTimes, float fSeedScale) {
    const K::Operations& kOps = K::GetOperations(C::CONTENT, eType);
    const std::uint8_t ucSize = K::GetKeySize(C::CONTENT, eType);
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys = kOps.NewArray(uiNum);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        NiAnimKey& kKey = *K::GetKeyAt(pkKeys, ui, ucSize);
        kKey.m_fTime = kTimes[ui];
        C::Fill(kKey, fSeedScale * static_cast<float>(ui));
    }
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, uiNum, ucSize);
    }
    return pkKeys;
}

// SetChannels
//   Gives the data position, rotation and scale arrays of eType at the times.
void SetChannels(NiTransformData& kData, K::KeyType eType, const std::vector<float>& kTimes,
                 float fSeedScale) {
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    kData.ReplacePosKeys(static_cast<NiPosKey*>(NewKeys<PosContent>(eType, kTimes, fSeedScale)),
                         uiNum, eType);
    kData.ReplaceRotKeys(static_cast<NiRotKey*>(NewKeys<RotContent>(eType, kTimes, fSeedScale)),
                         uiNum, eType);
    kData.ReplaceScaleKeys(
        static_cast<NiFloatKey*>(NewKeys<FloatContent>(eType, kTimes, fSeedScale)), uiNum, eType);
}

// The library's cached evaluation of a transform data object's three arrays, with caches of
// its own: what a transform interpolator over the data must deliver.
struct LibraryTransform {
    std::uint32_t m_auiCache[3] = {0, 0, 0};

    NiQuatTransform Evaluate(float fTime, const NiTransformData& kData) {
        std::uint32_t uiNum = 0;
        K::KeyType eType = K::NULLKEY;
        std::uint8_t ucSize = 0;
        NiQuatTransform kResult;
        NiAnimKey* pkKeys = kData.GetPosKeys(uiNum, eType, ucSize);
        kResult.SetTranslate(
            K::EvaluatePosition(fTime, pkKeys, eType, uiNum, m_auiCache[0], ucSize));
        pkKeys = kData.GetRotKeys(uiNum, eType, ucSize);
        kResult.SetRotate(K::EvaluateRotation(fTime, pkKeys, eType, uiNum, m_auiCache[1], ucSize));
        pkKeys = kData.GetScaleKeys(uiNum, eType, ucSize);
        kResult.SetScale(K::EvaluateFloat(fTime, pkKeys, eType, uiNum, m_auiCache[2], ucSize));
        return kResult;
    }
};

// WalkTransform
//   Updates the interpolator at every time and expects the library's bits for each component.
void WalkTransform(NiTransformInterpolator& kInterp, LibraryTransform& kLibrary,
                   const std::vector<float>& kTimes) {
    const NiTransformData& kData = *kInterp.GetTransformData();
    for (float fTime : kTimes) {
        NiQuatTransform kGot;
        ASSERT_TRUE(kInterp.UpdateTransform(fTime, nullptr, kGot)) << fTime;
        const NiQuatTransform kWant = kLibrary.Evaluate(fTime, kData);
        EXPECT_TRUE(SameBits(kGot.GetTranslate(), kWant.GetTranslate())) << "at " << fTime;
        EXPECT_TRUE(SameBits(kGot.GetRotate(), kWant.GetRotate())) << "at " << fTime;
        EXPECT_TRUE(SameBits(kGot.GetScale(), kWant.GetScale())) << "at " << fTime;
    }
}

// A transform interpolator evaluates the cached segments of linear and TCB keys itself and
// remembers where they lie, to ask for them early: its values must stay the library's, bit for
// bit, through in-place key changes and replaced arrays (the remembered places then stale).
TEST(NiKeySegmentCache, TransformInterpolatorsMatchTheLibrary) {
    for (K::KeyType eType : {K::LINKEY, K::TCBKEY, K::BEZKEY, K::STEPKEY}) {
        SCOPED_TRACE(eType);
        NiTransformDataPtr spData = new NiTransformData;
        SetChannels(*spData, eType, KEY_TIMES, 1.0f);
        NiRefPtr<NiTransformInterpolator> spInterp = new NiTransformInterpolator(spData);
        LibraryTransform kLibrary;
        WalkTransform(*spInterp, kLibrary, WALK_TIMES);
        // Frame steps forward through the whole range and around again.
        std::vector<float> kFrames;
        for (float fTime = -0.1f; fTime < 3.3f; fTime += 1.0f / 60.0f) {
            kFrames.push_back(fTime);
        }
        WalkTransform(*spInterp, kLibrary, kFrames);
        WalkTransform(*spInterp, kLibrary, kFrames);

        // Keys written in place, values and times (still in order).
        for (const K::KeyContent eContent : {K::POSKEY, K::ROTKEY, K::FLOATKEY}) {
            std::uint32_t uiNum = 0;
            K::KeyType eKeyType = K::NULLKEY;
            std::uint8_t ucSize = 0;
            NiAnimKey* pkKeys = nullptr;
            if (eContent == K::POSKEY) {
                pkKeys = spData->GetPosKeys(uiNum, eKeyType, ucSize);
            } else if (eContent == K::ROTKEY) {
                pkKeys = spData->GetRotKeys(uiNum, eKeyType, ucSize);
            } else {
                pkKeys = spData->GetScaleKeys(uiNum, eKeyType, ucSize);
            }
            for (std::uint32_t ui = 0; ui < uiNum; ui++) {
                NiAnimKey& kKey = *K::GetKeyAt(pkKeys, ui, ucSize);
                const float fSeed = 0.5f + static_cast<float>(ui);
                if (eContent == K::POSKEY) {
                    PosContent::Fill(kKey, fSeed);
                } else if (eContent == K::ROTKEY) {
                    RotContent::Fill(kKey, fSeed);
                } else {
                    FloatContent::Fill(kKey, fSeed);
                }
                kKey.m_fTime = 0.5f * KEY_TIMES[ui] + (ui >= 4 ? 0.4f : 0.0f);
            }
            const K::Operations& kOps = K::GetOperations(eContent, eKeyType);
            if (kOps.ComputeDerivedValues) {
                kOps.ComputeDerivedValues(pkKeys, uiNum, ucSize);
            }
        }
        WalkTransform(*spInterp, kLibrary, {0.95f, 1.0f, 1.05f});
        WalkTransform(*spInterp, kLibrary, kFrames);

        // Replaced by shorter arrays (the cached indices beyond them) and by longer ones.
        SetChannels(*spData, eType, {0.5f, 2.0f, 2.5f}, 0.3f);
        WalkTransform(*spInterp, kLibrary, {3.2f, 2.2f});
        WalkTransform(*spInterp, kLibrary, kFrames);
        SetChannels(*spData, eType, {0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 2.0f, 2.4f, 2.8f, 3.2f}, 0.7f);
        WalkTransform(*spInterp, kLibrary, WALK_TIMES);
        WalkTransform(*spInterp, kLibrary, kFrames);
    }
}

TEST(NiKeySegmentCache, FloatKeysMatchTheSearch) {
    CheckContent<FloatContent>({K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY});
}

TEST(NiKeySegmentCache, PositionKeysMatchTheSearch) {
    CheckContent<PosContent>({K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY});
}

TEST(NiKeySegmentCache, RotationKeysMatchTheSearch) {
    CheckContent<RotContent>({K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY});
}

} // namespace
