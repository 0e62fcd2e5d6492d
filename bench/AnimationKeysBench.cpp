#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine/animation/NiKeyLibrary.h"
#include "testkit/AllocationCounter.h"

// The key library's cached evaluation of every registered row over 30-key arrays, one
// evaluation per iteration: at frame times advancing by 1/60 s and at random times inside the
// key range. Each benchmark fails when an evaluation takes anything from the heap.

namespace {

using NK = NiKeyLibrary;

constexpr std::uint32_t KEY_COUNT = 30;
constexpr float FRAME_STEP = 1.0f / 60.0f;
constexpr std::uint32_t RANDOM_TIMES = 4096; // a power of two: the index wraps by a mask

// One key array of a row, made and freed through the row's own operations. Null rows have no
// array operations: their single key lives in m_akNullKey.
struct KeyArray {
    KeyArray(NK::KeyContent eContentIn, NK::KeyType eTypeIn, std::uint32_t uiCount)
        : eContent(eContentIn), eType(eTypeIn), uiNumKeys(uiCount),
          ucKeySize(NK::GetKeySize(eContentIn, eTypeIn)) {
        const NK::Operations& kOps = NK::GetOperations(eContent, eType);
        pkKeys = kOps.NewArray ? kOps.NewArray(uiNumKeys) : nullptr;
        if (!pkKeys) {
            pkKeys = MakeNullKey();
            m_bOwned = false;
        }
    }
    ~KeyArray() {
        const NK::Operations& kOps = NK::GetOperations(eContent, eType);
        if (m_bOwned && kOps.DeleteArray) {
            kOps.DeleteArray(pkKeys);
        }
    }
    KeyArray(const KeyArray&) = delete;
    KeyArray& operator=(const KeyArray&) = delete;

    // MakeNullKey
    //   The one default record of a null row, in the array's own storage.
    NiAnimKey* MakeNullKey() {
        switch (eContent) {
        case NK::FLOATKEY:
            return new (m_akNullKey) NiFloatKey();
        case NK::POSKEY:
            return new (m_akNullKey) NiPosKey();
        case NK::ROTKEY:
            return new (m_akNullKey) NiRotKey();
        case NK::COLORKEY:
            return new (m_akNullKey) NiColorKey();
        default:
            return new (m_akNullKey) NiBoolKey();
        }
    }

    template <class K>
    K& Key(std::uint32_t i) {
        return *static_cast<K*>(NK::GetKeyAt(pkKeys, i, ucKeySize));
    }
    float FirstTime() const { return pkKeys->m_fTime; }
    float LastTime() const { return NK::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize)->m_fTime; }

    NK::KeyContent eContent;
    NK::KeyType eType;
    std::uint32_t uiNumKeys;
    std::uint8_t ucKeySize;
    NiAnimKey* pkKeys = nullptr;
    bool m_bOwned = true;
    alignas(16) unsigned char m_akNullKey[64] = {};
};

// SetTimes
//   Increasing times from 0 with gaps of 0.05 to 0.15 seconds (about three seconds in all).
void SetTimes(KeyArray& kArray, BenchRandom& kRandom) {
    float fTime = 0.0f;
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        NK::GetKeyAt(kArray.pkKeys, i, kArray.ucKeySize)->m_fTime = fTime;
        fTime += kRandom.Range(0.05f, 0.15f);
    }
}

// Neighbour indices of key i, clamped at both ends.
std::uint32_t Prev(std::uint32_t i) {
    return i == 0 ? 0 : i - 1;
}
std::uint32_t Next(std::uint32_t i, std::uint32_t n) {
    return i + 1 == n ? i : i + 1;
}

// HermiteCoefficients
//   The cubic's A and B of every segment from the values and the two tangents, the same curve
//   as Hermite; the last key gets zeros.
template <class K>
void HermiteCoefficients(KeyArray& kArray, NiPoint3 K::*pkOut, NiPoint3 K::*pkIn) {
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        K& k0 = kArray.Key<K>(i);
        if (i + 1 == kArray.uiNumKeys) {
            k0.m_kA = NiPoint3::ZERO;
            k0.m_kB = NiPoint3::ZERO;
            continue;
        }
        const K& k1 = kArray.Key<K>(i + 1);
        const NiPoint3 kD = k1.m_kPos - k0.m_kPos;
        k0.m_kA = kD * 3.0f - k0.*pkOut * 2.0f - k1.*pkIn;
        k0.m_kB = k0.*pkOut + k1.*pkIn - kD * 2.0f;
    }
}

// FillFloats
//   Values of a float row, with tangents for Bezier and TCB.
void FillFloats(KeyArray& kArray, BenchRandom& kRandom) {
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        kArray.Key<NiFloatKey>(i).m_fValue = kRandom.Range(-10.0f, 10.0f);
    }
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        if (kArray.eType == NK::BEZKEY) {
            auto& kKey = kArray.Key<NiBezFloatKey>(i);
            kKey.m_fInTan = kRandom.Range(-5.0f, 5.0f);
            kKey.m_fOutTan = kRandom.Range(-5.0f, 5.0f);
        } else if (kArray.eType == NK::TCBKEY) {
            auto& kKey = kArray.Key<NiTCBFloatKey>(i);
            kKey.m_fTension = kRandom.Range(-0.5f, 0.5f);
            kKey.m_fContinuity = kRandom.Range(-0.5f, 0.5f);
            kKey.m_fBias = kRandom.Range(-0.5f, 0.5f);
            const float fSlope =
                0.5f * (kArray.Key<NiFloatKey>(Next(i, kArray.uiNumKeys)).m_fValue -
                        kArray.Key<NiFloatKey>(Prev(i)).m_fValue);
            kKey.m_fDS = fSlope;
            kKey.m_fDD = fSlope;
        }
    }
}

// FillPositions
//   Points of a position row, with tangents and cubic coefficients for Bezier and TCB.
void FillPositions(KeyArray& kArray, BenchRandom& kRandom) {
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        kArray.Key<NiPosKey>(i).m_kPos = kRandom.Point(50.0f);
    }
    if (kArray.eType == NK::BEZKEY) {
        for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
            auto& kKey = kArray.Key<NiBezPosKey>(i);
            kKey.m_kInTan = kRandom.Point(20.0f);
            kKey.m_kOutTan = kRandom.Point(20.0f);
        }
        HermiteCoefficients<NiBezPosKey>(kArray, &NiBezPosKey::m_kOutTan, &NiBezPosKey::m_kInTan);
    } else if (kArray.eType == NK::TCBKEY) {
        for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
            auto& kKey = kArray.Key<NiTCBPosKey>(i);
            kKey.m_fTension = kRandom.Range(-0.5f, 0.5f);
            kKey.m_fContinuity = kRandom.Range(-0.5f, 0.5f);
            kKey.m_fBias = kRandom.Range(-0.5f, 0.5f);
            const NiPoint3 kSlope = (kArray.Key<NiPosKey>(Next(i, kArray.uiNumKeys)).m_kPos -
                                     kArray.Key<NiPosKey>(Prev(i)).m_kPos) *
                                    0.5f;
            kKey.m_kDS = kSlope;
            kKey.m_kDD = kSlope;
        }
        HermiteCoefficients<NiTCBPosKey>(kArray, &NiTCBPosKey::m_kDD, &NiTCBPosKey::m_kDS);
    }
}

// FillRotations
//   A chain of unit quaternions, each a turn of up to 0.6 radians from the one before about a
//   random axis, with intermediates (Bezier) or control quaternions (TCB).
void FillRotations(KeyArray& kArray, BenchRandom& kRandom) {
    NiQuaternion kQ = NiQuaternion::IDENTITY;
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        NiPoint3 kAxis = kRandom.Point(1.0f);
        kAxis.Normalize();
        NiQuaternion kTurn;
        kTurn.FromAngleAxis(kRandom.Range(0.1f, 0.6f), kAxis);
        kQ = kQ * kTurn;
        kQ.Normalize();
        kArray.Key<NiRotKey>(i).m_kQuat = kQ;
    }
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        const NiQuaternion& kQ0 = kArray.Key<NiRotKey>(Prev(i)).m_kQuat;
        const NiQuaternion& kQ1 = kArray.Key<NiRotKey>(i).m_kQuat;
        const NiQuaternion& kQ2 = kArray.Key<NiRotKey>(Next(i, kArray.uiNumKeys)).m_kQuat;
        if (kArray.eType == NK::BEZKEY) {
            kArray.Key<NiBezRotKey>(i).m_kIntQuat = NiQuaternion::Intermediate(kQ0, kQ1, kQ2);
        } else if (kArray.eType == NK::TCBKEY) {
            auto& kKey = kArray.Key<NiTCBRotKey>(i);
            kKey.m_kA = NiQuaternion::Intermediate(kQ0, kQ1, kQ2);
            kKey.m_kB = kKey.m_kA;
        }
    }
}

// FillColors / FillBools
//   Colour components in [0, 1]; flags that change at about every other key.
void FillColors(KeyArray& kArray, BenchRandom& kRandom) {
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        const float fR = kRandom.Next();
        const float fG = kRandom.Next();
        const float fB = kRandom.Next();
        const float fA = kRandom.Next();
        kArray.Key<NiColorKey>(i).m_kColor = NiColorRGBA(fR, fG, fB, fA);
    }
}
void FillBools(KeyArray& kArray, BenchRandom& kRandom) {
    for (std::uint32_t i = 0; i < kArray.uiNumKeys; ++i) {
        kArray.Key<NiBoolKey>(i).m_bBool = kRandom.Next() < 0.5f;
    }
}

// DeriveValues
//   The row's own derived values over the plausible ones already filled in, when it has them.
void DeriveValues(KeyArray& kArray) {
    const NK::Operations& kOps = NK::GetOperations(kArray.eContent, kArray.eType);
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(kArray.pkKeys, kArray.uiNumKeys, kArray.ucKeySize);
    }
}

// MakeAxis
//   A float array of an Euler axis: angles within plus or minus pi over the same key times.
NiFloatKey* MakeAxis(NK::KeyType eType, BenchRandom& kRandom) {
    KeyArray kAxis(NK::FLOATKEY, eType, KEY_COUNT);
    SetTimes(kAxis, kRandom);
    FillFloats(kAxis, kRandom);
    for (std::uint32_t i = 0; i < KEY_COUNT; ++i) {
        kAxis.Key<NiFloatKey>(i).m_fValue *= 0.3f;
    }
    DeriveValues(kAxis);
    kAxis.m_bOwned = false; // the Euler key takes the array
    return static_cast<NiFloatKey*>(kAxis.pkKeys);
}

// The keys a row's evaluation runs over: 30 keys for every typed row, one for null rows and
// one Euler key whose three axes have 30 float keys each of eAxisType.
struct RowKeys {
    RowKeys(NK::KeyContent eContent, NK::KeyType eType, NK::KeyType eAxisType)
        : kArray(eContent, eType, eType == NK::NULLKEY || eType == NK::EULERKEY ? 1 : KEY_COUNT) {
        BenchRandom kRandom;
        if (eType == NK::EULERKEY) {
            auto& kKey = kArray.Key<NiEulerRotKey>(0);
            NiFloatKey* pkX = MakeAxis(eAxisType, kRandom);
            NiFloatKey* pkY = MakeAxis(eAxisType, kRandom);
            NiFloatKey* pkZ = MakeAxis(eAxisType, kRandom);
            NK::SetEulerAxes(kKey, pkX, KEY_COUNT, eAxisType, pkY, KEY_COUNT, eAxisType, pkZ,
                             KEY_COUNT, eAxisType);
            // The rotation's range ends with the shortest axis, so every axis interpolates.
            fFirst = 0.0f;
            fLast = 1e30f;
            for (NiFloatKey* pkAxis : {pkX, pkY, pkZ}) {
                const float fEnd =
                    NK::GetKeyAt(pkAxis, KEY_COUNT - 1, NK::GetKeySize(NK::FLOATKEY, eAxisType))
                        ->m_fTime;
                fLast = fLast < fEnd ? fLast : fEnd;
            }
            return;
        }
        SetTimes(kArray, kRandom);
        switch (eContent) {
        case NK::FLOATKEY:
            FillFloats(kArray, kRandom);
            break;
        case NK::POSKEY:
            FillPositions(kArray, kRandom);
            break;
        case NK::ROTKEY:
            FillRotations(kArray, kRandom);
            break;
        case NK::COLORKEY:
            FillColors(kArray, kRandom);
            break;
        default:
            FillBools(kArray, kRandom);
            break;
        }
        if (eType != NK::NULLKEY) {
            DeriveValues(kArray);
        }
        fFirst = kArray.FirstTime();
        fLast = kArray.LastTime();
        if (fLast <= fFirst) {
            fLast = fFirst + 1.0f; // a single null key: any time gives its value
        }
    }

    KeyArray kArray;
    float fFirst = 0.0f;
    float fLast = 0.0f;
};

// Evaluate
//   The cached evaluation of the content, kept from being optimised away.
template <NK::KeyContent eContent>
inline void Evaluate(float fTime, KeyArray& kArray, std::uint32_t& uiLastIdx) {
    if constexpr (eContent == NK::FLOATKEY) {
        benchmark::DoNotOptimize(NK::EvaluateFloat(fTime, kArray.pkKeys, kArray.eType,
                                                   kArray.uiNumKeys, uiLastIdx, kArray.ucKeySize));
    } else if constexpr (eContent == NK::POSKEY) {
        benchmark::DoNotOptimize(NK::EvaluatePosition(
            fTime, kArray.pkKeys, kArray.eType, kArray.uiNumKeys, uiLastIdx, kArray.ucKeySize));
    } else if constexpr (eContent == NK::ROTKEY) {
        benchmark::DoNotOptimize(NK::EvaluateRotation(
            fTime, kArray.pkKeys, kArray.eType, kArray.uiNumKeys, uiLastIdx, kArray.ucKeySize));
    } else if constexpr (eContent == NK::COLORKEY) {
        benchmark::DoNotOptimize(NK::EvaluateColor(fTime, kArray.pkKeys, kArray.eType,
                                                   kArray.uiNumKeys, uiLastIdx, kArray.ucKeySize));
    } else {
        benchmark::DoNotOptimize(NK::EvaluateBool(fTime, kArray.pkKeys, kArray.eType,
                                                  kArray.uiNumKeys, uiLastIdx, kArray.ucKeySize));
    }
}

// CheckAllocations
//   Reports heap allocations per evaluation and fails the run when there were any.
void CheckAllocations(std::uint64_t uiBefore, benchmark::State& kState) {
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs/eval"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["allocs_per_iter"] = kState.counters["allocs/eval"];
    if (uiMade != 0) {
        kState.SkipWithError("an evaluation allocated");
    }
}

// AdvancingGoalNs
//   The goal of an advancing evaluation in nanoseconds: linear and step rows 15, float and
//   position Bezier and TCB 25, rotation Bezier and TCB 40; 0 for the rows without a goal
//   (null, Euler).
double AdvancingGoalNs(NK::KeyContent eContent, NK::KeyType eType) {
    switch (eType) {
    case NK::LINKEY:
    case NK::STEPKEY:
        return 15.0;
    case NK::BEZKEY:
    case NK::TCBKEY:
        return eContent == NK::ROTKEY ? 40.0 : 25.0;
    default:
        return 0.0;
    }
}

// BM_Advancing
//   One evaluation per frame of 1/60 s over the key range, wrapping back to the first key's
//   time after the last, as an interpolator's cycling time does. Rows with a goal report it as
//   goal_ns.
template <NK::KeyContent eContent>
void BM_Advancing(benchmark::State& kState, NK::KeyType eType, NK::KeyType eAxisType) {
    RowKeys kKeys(eContent, eType, eAxisType);
    const float fFirst = kKeys.fFirst;
    const float fLast = kKeys.fLast;
    float fTime = fFirst;
    std::uint32_t uiLastIdx = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        Evaluate<eContent>(fTime, kKeys.kArray, uiLastIdx);
        fTime += FRAME_STEP;
        if (fTime > fLast) {
            fTime = fFirst + (fTime - fLast);
        }
    }
    CheckAllocations(uiBefore, kState);
    if (const double dGoal = AdvancingGoalNs(eContent, eType); dGoal > 0.0) {
        kState.counters["goal_ns"] = dGoal;
    }
}

// BM_Random
//   One evaluation per time of a table of uniform times inside the key range.
template <NK::KeyContent eContent>
void BM_Random(benchmark::State& kState, NK::KeyType eType, NK::KeyType eAxisType) {
    RowKeys kKeys(eContent, eType, eAxisType);
    std::vector<float> kTimes(RANDOM_TIMES);
    BenchRandom kRandom;
    for (float& fTime : kTimes) {
        fTime = kRandom.Range(kKeys.fFirst, kKeys.fLast);
    }
    std::uint32_t uiLastIdx = 0;
    std::uint32_t uiNext = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        Evaluate<eContent>(kTimes[uiNext], kKeys.kArray, uiLastIdx);
        uiNext = (uiNext + 1) & (RANDOM_TIMES - 1);
    }
    CheckAllocations(uiBefore, kState);
}

// The 21 registered rows; the Euler row runs once with linear and once with Bezier axes.
struct BenchRow {
    const char* pcName;
    NK::KeyContent eContent;
    NK::KeyType eType;
    NK::KeyType eAxisType;
};
constexpr BenchRow BENCH_ROWS[] = {
    {"FloatNull", NK::FLOATKEY, NK::NULLKEY, NK::NULLKEY},
    {"FloatLinear", NK::FLOATKEY, NK::LINKEY, NK::NULLKEY},
    {"FloatBezier", NK::FLOATKEY, NK::BEZKEY, NK::NULLKEY},
    {"FloatTCB", NK::FLOATKEY, NK::TCBKEY, NK::NULLKEY},
    {"FloatStep", NK::FLOATKEY, NK::STEPKEY, NK::NULLKEY},
    {"PositionNull", NK::POSKEY, NK::NULLKEY, NK::NULLKEY},
    {"PositionLinear", NK::POSKEY, NK::LINKEY, NK::NULLKEY},
    {"PositionBezier", NK::POSKEY, NK::BEZKEY, NK::NULLKEY},
    {"PositionTCB", NK::POSKEY, NK::TCBKEY, NK::NULLKEY},
    {"PositionStep", NK::POSKEY, NK::STEPKEY, NK::NULLKEY},
    {"RotationNull", NK::ROTKEY, NK::NULLKEY, NK::NULLKEY},
    {"RotationLinear", NK::ROTKEY, NK::LINKEY, NK::NULLKEY},
    {"RotationBezier", NK::ROTKEY, NK::BEZKEY, NK::NULLKEY},
    {"RotationTCB", NK::ROTKEY, NK::TCBKEY, NK::NULLKEY},
    {"RotationEulerLinear", NK::ROTKEY, NK::EULERKEY, NK::LINKEY},
    {"RotationEulerBezier", NK::ROTKEY, NK::EULERKEY, NK::BEZKEY},
    {"RotationStep", NK::ROTKEY, NK::STEPKEY, NK::NULLKEY},
    {"ColorNull", NK::COLORKEY, NK::NULLKEY, NK::NULLKEY},
    {"ColorLinear", NK::COLORKEY, NK::LINKEY, NK::NULLKEY},
    {"ColorStep", NK::COLORKEY, NK::STEPKEY, NK::NULLKEY},
    {"BoolNull", NK::BOOLKEY, NK::NULLKEY, NK::NULLKEY},
    {"BoolStep", NK::BOOLKEY, NK::STEPKEY, NK::NULLKEY},
};

template <NK::KeyContent eContent>
void RegisterContent(const BenchRow& kRow) {
    const std::string kName = kRow.pcName;
    benchmark::RegisterBenchmark(("BM_Advancing/" + kName).c_str(), BM_Advancing<eContent>,
                                 kRow.eType, kRow.eAxisType);
    benchmark::RegisterBenchmark(("BM_Random/" + kName).c_str(), BM_Random<eContent>, kRow.eType,
                                 kRow.eAxisType);
}

// The benchmarks are registered before main, advancing and random for every row.
const bool g_bRegistered = [] {
    for (const BenchRow& kRow : BENCH_ROWS) {
        switch (kRow.eContent) {
        case NK::FLOATKEY:
            RegisterContent<NK::FLOATKEY>(kRow);
            break;
        case NK::POSKEY:
            RegisterContent<NK::POSKEY>(kRow);
            break;
        case NK::ROTKEY:
            RegisterContent<NK::ROTKEY>(kRow);
            break;
        case NK::COLORKEY:
            RegisterContent<NK::COLORKEY>(kRow);
            break;
        default:
            RegisterContent<NK::BOOLKEY>(kRow);
            break;
        }
    }
    return true;
}();

} // namespace
