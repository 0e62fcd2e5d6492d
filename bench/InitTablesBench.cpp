// The start-up table load over the sample data scaled to 10,000 rows per table (the colour
// table keeps its 54), with the characters' and the skill windows' steps installed as the
// program installs them, against reading the same files and MD5-digesting them alone. The load
// adds unscrambling, the record walks, the id and name indexes and the post-load steps; the
// goal is within 1.1 times the floor, measured in the same run (`ratio` beside `goal_ratio`).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/InitTables.h"
#include "client/services/JoinPath.h"
#include "client/services/Md5Context.h"
#include "client/services/StartupTableOwner.h"
#include "client/services/StartupTables.h"
#include "client/shell/app/ClientWiring.h"
#include "client/windows/travel/SkillTables.h"
#include "platform/system/PlatformFile.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

constexpr std::uint32_t kRowsPerTable = 10000;

// An application without a screen: the loading frames and boxes go nowhere.
class SilentOwner : public StartupTableOwner {
public:
    void DrawLoadingProgress(const char*, const char*, std::uint32_t) override {}
    const char* GetLoadingPicture() const override { return ""; }
    const char* GetProgressBarPicture() const override { return ""; }
    void ShowStartupError(const char*) override { m_bFailed = true; }
    bool m_bFailed = false;
};

// The scaled sample folder and the files the load reads, written once for both benchmarks.
class ScaledSample {
public:
    ScaledSample() {
        std::string kError;
        m_bValid = m_kFolder.IsValid() && WriteSampleData(m_kFolder.Path(), kRowsPerTable, kError);
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        InstallClientWiring();
        for (const StartupTableStep& kStep : GetStartupTableSteps()) {
            m_kFiles.push_back(JoinPath(GetDataDir(), kStep.fileName));
        }
        for (const TableId eId :
             {TableId::ActiveSkill, TableId::ActiveSkillView, TableId::PassiveSkill,
              TableId::PassiveSkillView, TableId::SlanderFilter}) {
            m_kFiles.push_back(JoinPath(GetDataDir(), GetTableFacts(eId).fileName));
        }
        for (const std::string& kFile : m_kFiles) {
            const auto kOpened = PlatformFile::Open(kFile.c_str(), "rb");
            if (kOpened == nullptr || !kOpened->Seek(0, SEEK_END)) {
                m_bValid = false;
                continue;
            }
            m_iBytes += kOpened->Tell();
        }
    }

    bool IsValid() const { return m_bValid; }
    const std::vector<std::string>& Files() const { return m_kFiles; }
    std::int64_t Bytes() const { return m_iBytes; }

private:
    TempFolder m_kFolder;
    bool m_bValid = false;
    std::vector<std::string> m_kFiles;
    std::int64_t m_iBytes = 0;
};

const ScaledSample& Sample() {
    static const ScaledSample s_kSample;
    return s_kSample;
}

// ReadAndDigest
//   The floor: every file of the load read whole into kBuffer and digested; false when a
//   file cannot be read.
bool ReadAndDigest(const ScaledSample& kSample, std::vector<std::uint8_t>& kBuffer) {
    for (const std::string& kFile : kSample.Files()) {
        const auto kOpened = PlatformFile::Open(kFile.c_str(), "rb");
        if (kOpened == nullptr || !kOpened->Seek(0, SEEK_END)) {
            return false;
        }
        const auto uiSize = static_cast<std::size_t>(kOpened->Tell());
        kBuffer.resize(uiSize);
        kOpened->Seek(0, SEEK_SET);
        kOpened->Read(kBuffer.data(), uiSize);
        benchmark::DoNotOptimize(
            Md5HexDigest(kBuffer.data(), static_cast<std::uint32_t>(kBuffer.size())));
    }
    return true;
}

// MedianFloorMs
//   The median of five runs of the floor, in milliseconds; negative when a file cannot be read.
double MedianFloorMs(const ScaledSample& kSample) {
    std::vector<std::uint8_t> kBuffer;
    std::array<double, 5> adRuns{};
    for (double& dRun : adRuns) {
        const auto kStart = std::chrono::steady_clock::now();
        if (!ReadAndDigest(kSample, kBuffer)) {
            return -1.0;
        }
        dRun = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
                   .count();
    }
    std::sort(adRuns.begin(), adRuns.end());
    return adRuns[adRuns.size() / 2];
}

// ReportAllocations
//   The allocations made per iteration since uiBefore.
void ReportAllocations(benchmark::State& state, std::uint64_t uiBefore) {
    const auto dIterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] =
        static_cast<double>(AllocationCounter::GetAllocationCount() - uiBefore) /
        (dIterations > 0 ? dIterations : 1.0);
}

// The whole load, again and again, against the floor measured in the same run just before:
// `ratio` is the load's time over the floor's.
void BM_InitTables(benchmark::State& state) {
    const ScaledSample& kSample = Sample();
    if (!kSample.IsValid()) {
        state.SkipWithError("the scaled sample could not be written");
        return;
    }
    SilentOwner kOwner;
    // The first load makes the holders; the runs measured load into them again.
    if (!InitTables(kOwner)) {
        state.SkipWithError("a start-up step failed");
        return;
    }
    const double dFloorMs = MedianFloorMs(kSample);
    if (dFloorMs <= 0.0) {
        state.SkipWithError("a file could not be read");
        return;
    }
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!InitTables(kOwner)) {
            state.SkipWithError("a start-up step failed");
            break;
        }
    }
    const double dLoadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
            .count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    ReportAllocations(state, uiBefore);
    state.SetBytesProcessed(state.iterations() * kSample.Bytes());
    state.counters["floor_ms"] = dFloorMs;
    state.counters["ratio"] = dLoadMs / dFloorMs;
    state.counters["goal_ratio"] = 1.1;
}
BENCHMARK(BM_InitTables)->Unit(benchmark::kMillisecond);

// The floor on its own: the same files read whole and digested.
void BM_InitTablesReadAndDigestAlone(benchmark::State& state) {
    const ScaledSample& kSample = Sample();
    std::vector<std::uint8_t> kBuffer;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        if (!ReadAndDigest(kSample, kBuffer)) {
            state.SkipWithError("a file could not be read");
            return;
        }
    }
    ReportAllocations(state, uiBefore);
    state.SetBytesProcessed(state.iterations() * kSample.Bytes());
}
BENCHMARK(BM_InitTablesReadAndDigestAlone)->Unit(benchmark::kMillisecond);

} // namespace
