// The shader start-up's measured paths. The compile-and-store run over the sample data's
// shader folder (three text shader files, one shader each) and over one generated text shader
// file of about 100 KB holding many shaders, each run compiling every file and storing every
// shader as an .NSB file (goal: under 0.5 ms per shader compiled). And the binary shader
// library's load of the generated file's .NSB files (goal: under 50 us per shader). Times are
// wall-clock times, since the runs are mostly file work.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/shaders/nsb/NSBShaderLib.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/DebugOutput.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleShaders.h"

namespace {

constexpr std::size_t kGeneratedBytes = 100 * 1024;

// Renamed
//   The text of a sample shader file with its shader named kName instead.
std::string Renamed(const std::string& kText, const char* pcFrom, const std::string& kName) {
    std::string kCopy = kText;
    const std::string kOld = std::string("NSFShader ") + pcFrom + "\r\n";
    const std::size_t uiAt = kCopy.find(kOld);
    if (uiAt != std::string::npos) {
        kCopy.replace(uiAt, kOld.size(), "NSFShader " + kName + "\r\n");
    }
    return kCopy;
}

// GeneratedFile
//   One text shader file of at least 100 KB: the three sample shaders over and over, each copy
//   named apart. uiShaders receives the number of shaders it defines.
std::string GeneratedFile(std::uint32_t& uiShaders) {
    std::string kFile;
    uiShaders = 0;
    while (kFile.size() < kGeneratedBytes) {
        for (const SampleShaderFile& kSource : SampleShaderFiles()) {
            const std::string kName = kSource.m_pcName;
            if (kName.size() < 4 || kName.compare(kName.size() - 4, 4, ".NSF") != 0) {
                continue;
            }
            const std::string kShader = kName.substr(0, kName.size() - 4);
            kFile += Renamed(kSource.m_kText, kShader.c_str(),
                             kShader + "_" + std::to_string(uiShaders));
            uiShaders++;
        }
    }
    return kFile;
}

// Folders
//   The sample shader folder and a folder holding only the generated file, written once; the
//   generated file's shaders are stored by a first run so that the load finds them.
struct Folders {
    TempFolder m_kFolder;
    std::string m_kSample;
    std::string m_kGenerated;
    std::uint32_t m_uiSampleShaders = 0;
    std::uint32_t m_uiGeneratedShaders = 0;
    bool m_bValid = false;

    Folders() {
        NiCoreLibraryStartup();
        // The library's release text would fill the output, once per load.
        SetDebugOutputEnabled(false);
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleShaders(m_kFolder.Path(), kError)) {
            return;
        }
        const std::string kFile = GeneratedFile(m_uiGeneratedShaders);
        if (!m_kFolder.WriteFile("generated/Generated.NSF", kFile)) {
            return;
        }
        m_kSample = m_kFolder.PathOf("shader") + "\\";
        m_kGenerated = m_kFolder.PathOf("generated") + "\\";
        m_uiSampleShaders = NSFParser::CompileDirectory(m_kSample.c_str(), false);
        m_bValid = m_uiSampleShaders == std::size(kSampleShaderNames) &&
                   NSFParser::CompileDirectory(m_kGenerated.c_str(), false) == m_uiGeneratedShaders;
    }
};

Folders& GetFolders() {
    static Folders s_kFolders;
    return s_kFolders;
}

void CompileFolder(benchmark::State& kState, const std::string& kFolder, std::uint32_t uiShaders) {
    std::uint32_t uiStored = 0;
    for (auto _ : kState) {
        uiStored = NSFParser::CompileDirectory(kFolder.c_str(), false);
        benchmark::DoNotOptimize(uiStored);
    }
    if (uiStored != uiShaders) {
        kState.SkipWithError("the run did not store every shader");
        return;
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * uiShaders);
    kState.counters["time_per_shader"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * uiShaders,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    kState.counters["shaders"] = uiShaders;
}

void BM_CompileSampleFolder(benchmark::State& kState) {
    Folders& kFolders = GetFolders();
    if (!kFolders.m_bValid) {
        kState.SkipWithError("the sample shaders do not compile");
        return;
    }
    CompileFolder(kState, kFolders.m_kSample, kFolders.m_uiSampleShaders);
}
BENCHMARK(BM_CompileSampleFolder)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CompileGenerated100KB(benchmark::State& kState) {
    Folders& kFolders = GetFolders();
    if (!kFolders.m_bValid) {
        kState.SkipWithError("the generated file does not compile");
        return;
    }
    CompileFolder(kState, kFolders.m_kGenerated, kFolders.m_uiGeneratedShaders);
}
BENCHMARK(BM_CompileGenerated100KB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBinaryLibrary(benchmark::State& kState) {
    Folders& kFolders = GetFolders();
    if (!kFolders.m_bValid) {
        kState.SkipWithError("no stored shaders to load");
        return;
    }
    std::string kDirectory = kFolders.m_kGenerated;
    char* apcDirectories[] = {kDirectory.data()};
    for (auto _ : kState) {
        NSBShaderLibPtr spLibrary = NSBShaderLib::LoadNSBShaders(1, apcDirectories, false);
        if (!spLibrary) {
            kState.SkipWithError("the stored shaders do not load");
            return;
        }
        benchmark::DoNotOptimize(spLibrary->GetNSBShader("SampleLit_2"));
    }
    const std::uint32_t uiShaders = kFolders.m_uiGeneratedShaders;
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * uiShaders);
    kState.counters["time_per_shader"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * uiShaders,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_LoadBinaryLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
