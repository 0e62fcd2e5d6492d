// The client's start-up tables scaled up: every table of the sample data with 10,000 rows (the
// colour table keeps its 54), scrambled. Loading them all, with unscrambling, MD5 and the
// post-load steps, is measured against reading the same files and digesting them alone (into
// one buffer, and into a buffer kept for each file); and 20,000 display-text lookups against
// the loaded text tables.
//
// The folders are dated a minute back once written, as an installed client's are: the client's
// path lookup reads a folder's listing again while the folder changed within the last two
// seconds, which would otherwise burden whichever benchmark runs first.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/LevelTables.h"
#include "client/services/Md5Context.h"
#include "platform/system/PlatformFile.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

constexpr std::uint32_t kRowsPerTable = 10000;
constexpr std::size_t kLookupCount = 20000;

// Dates root and every folder below it a minute back; false when one cannot be dated.
bool AgeFolders(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto minuteAgo = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    fs::last_write_time(root, minuteAgo, error);
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error) && !error) {
            fs::last_write_time(it->path(), minuteAgo, error);
        }
    }
    return !error;
}

// The scaled sample folder, written once for all benchmarks.
class ScaledSample {
public:
    ScaledSample() {
        std::string error;
        m_valid = m_folder.IsValid() && WriteSampleData(m_folder.Path(), kRowsPerTable, error) &&
                  AgeFolders(m_folder.Path());
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        for (const DataTableHolderInfo& info : GetDataTableHolders()) {
            m_files.push_back(JoinPath(GetDataDir(), info.facts->fileName));
        }
        m_weaponTitles = JoinPath(GetDataDir(), "WeaponTitleData.brn");
        m_characterTitles = JoinPath(GetDataDir(), "CharacterTitleData.brn");
        m_files.push_back(m_weaponTitles);
        m_files.push_back(m_characterTitles);
        for (const std::string& file : m_files) {
            const auto opened = PlatformFile::Open(file.c_str(), "rb");
            if (opened == nullptr || !opened->Seek(0, SEEK_END)) {
                m_valid = false;
                continue;
            }
            m_bytes += opened->Tell();
        }
    }

    bool IsValid() const { return m_valid; }
    const std::vector<std::string>& Files() const { return m_files; }
    std::int64_t Bytes() const { return m_bytes; }

    // Loads every table; false at the first that does not load.
    bool LoadAll() const {
        const auto holders = GetDataTableHolders();
        for (std::size_t i = 0; i < holders.size(); i++) {
            if (!holders[i].load(m_files[i].c_str())) {
                return false;
            }
        }
        return LoadWeaponTitleData(m_weaponTitles.c_str()) &&
               LoadCharacterTitleData(m_characterTitles.c_str());
    }

private:
    TempFolder m_folder;
    bool m_valid = false;
    std::vector<std::string> m_files;
    std::string m_weaponTitles;
    std::string m_characterTitles;
    std::int64_t m_bytes = 0;
};

const ScaledSample& Sample() {
    static const ScaledSample s_sample;
    return s_sample;
}

void BM_LoadAllTables(benchmark::State& state) {
    const ScaledSample& sample = Sample();
    if (!sample.IsValid()) {
        state.SkipWithError("the scaled sample could not be written");
        return;
    }
    for (auto _ : state) {
        if (!sample.LoadAll()) {
            state.SkipWithError("a table did not load");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * sample.Bytes());
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// The floor the load is measured against: the same files read whole and digested.
void BM_ReadAndDigestAlone(benchmark::State& state) {
    const ScaledSample& sample = Sample();
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        for (const std::string& file : sample.Files()) {
            const auto opened = PlatformFile::Open(file.c_str(), "rb");
            if (opened == nullptr || !opened->Seek(0, SEEK_END)) {
                state.SkipWithError("a file could not be read");
                return;
            }
            const auto size = static_cast<std::size_t>(opened->Tell());
            buffer.resize(size);
            opened->Seek(0, SEEK_SET);
            opened->Read(buffer.data(), size);
            benchmark::DoNotOptimize(
                Md5HexDigest(buffer.data(), static_cast<std::uint32_t>(buffer.size())));
        }
    }
    state.SetBytesProcessed(state.iterations() * sample.Bytes());
}
BENCHMARK(BM_ReadAndDigestAlone)->Unit(benchmark::kMillisecond);

// The same, each file read into a buffer of its own that is kept from one run to the next, as
// the tables keep theirs: the floor for a loader that holds every table, whose reads land in
// memory the other tables' reads have pushed out of the caches.
void BM_ReadIntoOwnBuffersAndDigest(benchmark::State& state) {
    const ScaledSample& sample = Sample();
    std::vector<std::vector<std::uint8_t>> buffers(sample.Files().size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < sample.Files().size(); i++) {
            const auto opened = PlatformFile::Open(sample.Files()[i].c_str(), "rb");
            if (opened == nullptr || !opened->Seek(0, SEEK_END)) {
                state.SkipWithError("a file could not be read");
                return;
            }
            std::vector<std::uint8_t>& buffer = buffers[i];
            buffer.resize(static_cast<std::size_t>(opened->Tell()));
            opened->Seek(0, SEEK_SET);
            opened->Read(buffer.data(), buffer.size());
            benchmark::DoNotOptimize(
                Md5HexDigest(buffer.data(), static_cast<std::uint32_t>(buffer.size())));
        }
    }
    state.SetBytesProcessed(state.iterations() * sample.Bytes());
}
BENCHMARK(BM_ReadIntoOwnBuffersAndDigest)->Unit(benchmark::kMillisecond);

void BM_TextLookups(benchmark::State& state) {
    const ScaledSample& sample = Sample();
    if (!sample.IsValid() || !sample.LoadAll()) {
        state.SkipWithError("the scaled sample could not be loaded");
        return;
    }
    // Ids drawn from the table itself, so every lookup finds its text.
    const TextDataHolder* texts = TextDataHolder::Instance();
    const DataTable& table = texts->GetTable();
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::uint32_t> row(0, table.GetRecordCount() - 1);
    std::vector<std::uint32_t> ids(kLookupCount);
    for (std::uint32_t& id : ids) {
        table.GetRecordReader(row(random)).U32(id);
    }
    for (auto _ : state) {
        for (const std::uint32_t id : ids) {
            benchmark::DoNotOptimize(GetTextData(id));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLookupCount));
    state.counters["ns_per_lookup"] = benchmark::Counter(
        static_cast<double>(kLookupCount) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextLookups)->Unit(benchmark::kMicrosecond);

} // namespace
