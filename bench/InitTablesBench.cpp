// The start-up table load over the sample data scaled to 10,000 rows per table (the colour
// table keeps its 54), with the characters' and the skill windows' steps installed as the
// program installs them, against reading the same files and MD5-digesting them alone. The load
// adds unscrambling, the record walks, the id and name indexes and the post-load steps; the
// goal is within 1.2 times the floor.

#include <benchmark/benchmark.h>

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

void BM_InitTables(benchmark::State& state) {
    const ScaledSample& kSample = Sample();
    if (!kSample.IsValid()) {
        state.SkipWithError("the scaled sample could not be written");
        return;
    }
    SilentOwner kOwner;
    for (auto _ : state) {
        if (!InitTables(kOwner)) {
            state.SkipWithError("a start-up step failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSample.Bytes());
}
BENCHMARK(BM_InitTables)->Unit(benchmark::kMillisecond);

// The floor: the same files read whole and digested.
void BM_InitTablesReadAndDigestAlone(benchmark::State& state) {
    const ScaledSample& kSample = Sample();
    std::vector<std::uint8_t> kBuffer;
    for (auto _ : state) {
        for (const std::string& kFile : kSample.Files()) {
            const auto kOpened = PlatformFile::Open(kFile.c_str(), "rb");
            if (kOpened == nullptr || !kOpened->Seek(0, SEEK_END)) {
                state.SkipWithError("a file could not be read");
                return;
            }
            const auto uiSize = static_cast<std::size_t>(kOpened->Tell());
            kBuffer.resize(uiSize);
            kOpened->Seek(0, SEEK_SET);
            kOpened->Read(kBuffer.data(), uiSize);
            benchmark::DoNotOptimize(
                Md5HexDigest(kBuffer.data(), static_cast<std::uint32_t>(kBuffer.size())));
        }
    }
    state.SetBytesProcessed(state.iterations() * kSample.Bytes());
}
BENCHMARK(BM_InitTablesReadAndDigestAlone)->Unit(benchmark::kMillisecond);

} // namespace
