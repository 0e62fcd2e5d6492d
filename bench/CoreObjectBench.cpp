/*
 * Times the basic costs of the object layer: copying and reassigning counted pointers, asking an
 * object for its kind, looking up text keys and cycling a pool record. The benchmarks share only
 * the small class chain, and each builds what it needs before its timed loop. DoNotOptimize keeps
 * the compiler from dropping results that nothing else reads.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/core/object/NiItemPool.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/core/object/NiTypeRecord.h"

namespace {

// A six-deep chain like the scene classes (object, named object, scene object, node ...).
class BenchRoot : public NiRefObject {
    NiDeclareRootTypeRecord(BenchRoot);
};
class BenchLevel1 : public BenchRoot {
    NiDeclareTypeRecord(BenchLevel1, BenchRoot);
};
class BenchLevel2 : public BenchLevel1 {
    NiDeclareTypeRecord(BenchLevel2, BenchLevel1);
};
class BenchLevel3 : public BenchLevel2 {
    NiDeclareTypeRecord(BenchLevel3, BenchLevel2);
};
class BenchLevel4 : public BenchLevel3 {
    NiDeclareTypeRecord(BenchLevel4, BenchLevel3);
};
class BenchLevel5 : public BenchLevel4 {
    NiDeclareTypeRecord(BenchLevel5, BenchLevel4);
};
// Branches off directly below the root, so it is no ancestor of BenchLevel5 and a kind test of
// that class against it has to fail.
class BenchOther : public BenchRoot {
    NiDeclareTypeRecord(BenchOther, BenchRoot);
};

void BM_RefPtrCopyAndRelease(benchmark::State& kState) {
    NiRefPtr<BenchRoot> spObject = new BenchLevel1;
    for (auto _ : kState) {
        // The copy dies at the end of each pass, while spObject keeps its own reference, so the
        // loop times counting and never a delete.
        NiRefPtr<BenchRoot> spCopy = spObject;
        benchmark::DoNotOptimize(spCopy);
    }
}
BENCHMARK(BM_RefPtrCopyAndRelease);

void BM_RefPtrReassign(benchmark::State& kState) {
    NiRefPtr<BenchRoot> spA = new BenchLevel1;
    NiRefPtr<BenchRoot> spB = new BenchLevel1;
    NiRefPtr<BenchRoot> spHolder;
    bool bFlip = false;
    for (auto _ : kState) {
        // spA and spB hold their objects throughout, so reassigning never destroys one. The first
        // pass stores spB over a null holder, and from then on each pass swaps one live object for
        // the other.
        spHolder = bFlip ? spA : spB;
        bFlip = !bFlip;
        benchmark::DoNotOptimize(spHolder);
    }
}
BENCHMARK(BM_RefPtrReassign);

// The longest walk that succeeds: the deepest class tested against the root's record.
void BM_IsKindOfDeepestToRoot(benchmark::State& kState) {
    NiRefPtr<BenchRoot> spObject = new BenchLevel5;
    BenchRoot* pkObject = spObject;
    // Hides where the pointer came from, so the compiler can't settle the kind test from the known
    // class.
    benchmark::DoNotOptimize(pkObject);
    for (auto _ : kState) {
        benchmark::DoNotOptimize(NiIsKindOf(BenchRoot::GetStaticTypeRecord(), pkObject));
    }
}
BENCHMARK(BM_IsKindOfDeepestToRoot);

// The longest walk that fails: the deepest class tested against a sibling branch.
void BM_IsKindOfDeepestMiss(benchmark::State& kState) {
    NiRefPtr<BenchRoot> spObject = new BenchLevel5;
    BenchRoot* pkObject = spObject;
    benchmark::DoNotOptimize(pkObject);
    for (auto _ : kState) {
        benchmark::DoNotOptimize(NiIsKindOf(BenchOther::GetStaticTypeRecord(), pkObject));
    }
}
BENCHMARK(BM_IsKindOfDeepestMiss);

void BM_TextHashMapLookup(benchmark::State& kState) {
    const auto uiKeys = static_cast<std::uint32_t>(kState.range(0));
    // Each key has its own buffer, declared before the map and so outliving it. The longest,
    // NiClassName999, takes 15 of the 32 bytes with its terminator.
    std::vector<std::vector<char>> kKeys(uiKeys, std::vector<char>(32));
    NiTextHashMap<std::uint32_t> kMap(37, true);
    for (std::uint32_t ui = 0; ui < uiKeys; ui++) {
        std::snprintf(kKeys[ui].data(), kKeys[ui].size(), "NiClassName%u", ui);
        kMap.SetAt(kKeys[ui].data(), ui);
    }
    std::uint32_t uiNext = 0;
    for (auto _ : kState) {
        std::uint32_t uiValue = 0;
        benchmark::DoNotOptimize(kMap.GetAt(kKeys[uiNext].data(), uiValue));
        benchmark::DoNotOptimize(uiValue);
        // Wraps by comparison because 100 and 1000 are no powers of two: with 100 keys, 99 is
        // followed by 0.
        uiNext = uiNext + 1 == uiKeys ? 0 : uiNext + 1;
    }
}
BENCHMARK(BM_TextHashMapLookup)->Arg(100)->Arg(1000);

void BM_PoolTakeAndReturn(benchmark::State& kState) {
    NiItemPool::ReturnRecord(NiItemPool::TakeRecord()); // the first block is not measured
    for (auto _ : kState) {
        void* pvRecord = NiItemPool::TakeRecord();
        benchmark::DoNotOptimize(pvRecord);
        NiItemPool::ReturnRecord(pvRecord);
    }
}
BENCHMARK(BM_PoolTakeAndReturn);

} // namespace
