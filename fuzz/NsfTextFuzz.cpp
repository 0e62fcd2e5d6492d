// Arbitrary bytes as a text shader file (.NSF), compiled by NSFParser::ParseFile as the start-up
// compiles the files of its shader folder. The scan and parse stay inside the bytes whatever they
// hold (a byte 0xFF ends them, an open comment or a token past the scanner's buffer fails the
// file without ending the program); the compile answers a count of errors, never -1 for a file
// that is there; the texts of its reports are formatted; and every shader it leaves in the list
// writes a binary shader file that reads back whole at the newest version.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "testkit/TempFolder.h"

namespace {

// A shader factory with neutral answers, so that the compiler's reports are formatted.
class FuzzShaderFactory : public NiShaderFactory {
public:
    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    const char* GetRendererString() const override { return "DX9"; }
    const char* GetFirstProgramDirectory(std::uint32_t&) override { return nullptr; }
    const char* GetNextProgramDirectory(std::uint32_t&) override { return nullptr; }
    void AddProgramDirectory(const char*) override {}
    void RemoveProgramDirectory(const char*) override {}
    void RemoveAllProgramDirectories() override {}
};

// ReadReport
//   Reads every byte of a report's text.
std::uint32_t ReadReport(const char* pcText, std::uint32_t, bool) {
    volatile std::size_t uiLength = std::string_view(pcText ? pcText : "").size();
    static_cast<void>(uiLength);
    return 0;
}

// CheckShader
//   The shader writes a file that reads back whole at the newest version.
void CheckShader(NSBShader& kShader) {
    NiMemStream kOut;
    if (!kShader.SaveBinary(kOut, false)) {
        std::abort(); // what the compiler built can be written
    }
    const std::uint32_t uiSize = kOut.GetSize();
    const std::unique_ptr<char[]> spBytes = kOut.GetBuffer();
    NSBShaderPtr spRead = new NSBShader;
    NiMemStream kIn(spBytes.get(), uiSize);
    if (!spRead->LoadBinary(kIn) || kIn.GetRemainingBytes() != 0 ||
        NSBGetReadVersion() != NSB_VERSION) {
        std::abort(); // and reads back whole
    }
    NSBSetReadVersion(NSB_VERSION);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The compiler's messages go to standard output; libFuzzer's own go to standard error.
    if (!std::freopen("/dev/null", "w", stdout)) {
        return 0;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static NiRefPtr<NiShaderFactory> s_spFactory = [] {
        NiRefPtr<NiShaderFactory> spFactory = new FuzzShaderFactory;
        NiShaderFactory::SetInstance(spFactory);
        NiShaderFactory::SetErrorCallback(&ReadReport);
        NSFParser::ResetInput();
        return spFactory;
    }();
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("input.nsf",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        return 0;
    }
    const int iErrors = NSFParser::ParseFile(s_kFolder.PathOf("input.nsf").c_str());
    if (iErrors < 0) {
        std::abort(); // a file that is there compiles, well or badly
    }
    std::size_t uiPosition = 0;
    for (NSFShaderHolder* pkHolder = NSFParser::GetFirstShaderHolder(uiPosition); pkHolder;
         pkHolder = NSFParser::GetNextShaderHolder(uiPosition)) {
        CheckShader(*pkHolder->GetShader());
    }
    NSFParser::ReleaseShaderList();
    return 0;
}
