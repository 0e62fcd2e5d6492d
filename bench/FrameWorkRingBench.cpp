// The framework rings under load: 10,000 framework messages posted into a framework and
// delivered by its update, and 10,000 requests queued on the framework manager and executed by
// its update (each a post into a running framework, delivered in the same frame). The budget is
// under 1 ms for each, with no allocation once the rings have grown: the rings grow in an
// unmeasured first round, and a measured round that allocates fails the run (exit code 1).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "client/ui/KtFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr std::uint32_t kCount = 10000;

bool g_bAllocated = false;

class CountingFrameWork : public KtFrameWork {
public:
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override {
        m_uiSum += uiMessage + uiParamA + uiParamB;
        m_uiDelivered++;
        return uiMessage;
    }
    std::uint32_t m_uiSum = 0;
    std::uint32_t m_uiDelivered = 0;
};

// Reports the allocations of the measured rounds and fails the run when there were any.
void CheckAllocations(benchmark::State& kState, std::uint64_t uiAllocations) {
    const auto dRounds = static_cast<double>(kState.iterations());
    kState.counters["allocs_per_round"] =
        static_cast<double>(uiAllocations) / (dRounds > 0 ? dRounds : 1.0);
    if (uiAllocations != 0) {
        g_bAllocated = true;
        kState.SkipWithError("a measured round allocated");
    }
}

void PostAndDeliverMessages(CountingFrameWork& kFrameWork) {
    for (std::uint32_t i = 0; i < kCount; i++) {
        kFrameWork.PostMessage(i, 1, 2);
    }
    kFrameWork.Update(0.0f);
}

void BM_FrameWorkMessages(benchmark::State& kState) {
    CountingFrameWork kFrameWork;
    PostAndDeliverMessages(kFrameWork); // grows the ring
    std::uint64_t uiAllocations = 0;
    for (auto _ : kState) {
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        PostAndDeliverMessages(kFrameWork);
        uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
        benchmark::DoNotOptimize(kFrameWork.m_uiSum);
    }
    if (kFrameWork.m_uiDelivered != kCount * (kState.iterations() + 1)) {
        kState.SkipWithError("messages were lost");
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kCount);
    CheckAllocations(kState, uiAllocations);
}
BENCHMARK(BM_FrameWorkMessages)->Unit(benchmark::kMicrosecond);

void QueueAndRunRequests(KtFrameWorkManager& kManager, std::uint32_t uiId) {
    for (std::uint32_t i = 0; i < kCount; i++) {
        const KtFrameWorkMessage kMessage{0, 0, i, 1, 2};
        kManager.PostTo(uiId, &kMessage);
    }
    kManager.Update(0.0f);
}

void BM_FrameWorkRequests(benchmark::State& kState) {
    KtFrameWorkManager kManager;
    kManager.Init();
    auto* pkFrameWork = new CountingFrameWork;
    const std::uint32_t uiId = kManager.RegisterFrameWork(pkFrameWork);
    kManager.ActivateNow(uiId, nullptr);
    QueueAndRunRequests(kManager, uiId); // grows the request ring and the framework's ring
    std::uint64_t uiAllocations = 0;
    for (auto _ : kState) {
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        QueueAndRunRequests(kManager, uiId);
        uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
        benchmark::DoNotOptimize(pkFrameWork->m_uiSum);
    }
    if (pkFrameWork->m_uiDelivered != kCount * (kState.iterations() + 1)) {
        kState.SkipWithError("requests were lost");
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kCount);
    CheckAllocations(kState, uiAllocations);
    kManager.Shutdown();
}
BENCHMARK(BM_FrameWorkRequests)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_bAllocated ? 1 : 0;
}
