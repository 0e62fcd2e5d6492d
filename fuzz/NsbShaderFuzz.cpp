// Arbitrary bytes as a binary shader file (.NSB), read as NSBShader::LoadBinary reads a file of
// any version and byte order. The reads stay inside the bytes (the sanitizers watch the
// allocations their counts and lengths size); a shader that reads describes itself and writes
// the newest form in the byte order it was read in, which reads back whole. Each load enters
// the packing definitions of one bucket in turned-around order (each goes to the front), so a
// second write may list those the other way round, and a third writes the first's bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/object/NiMemStream.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NSBShader.h"

namespace {

// Writes the shader in that byte order and gives its bytes.
std::unique_ptr<char[]> Write(NSBShader& kShader, bool bSwap, std::uint32_t& uiSize) {
    NiMemStream kOut;
    if (!kShader.SaveBinary(kOut, bSwap)) {
        std::abort(); // what was read can be written
    }
    uiSize = kOut.GetSize();
    return kOut.GetBuffer();
}

// Reads what Write wrote, which must read whole at the newest version, and writes it again.
std::unique_ptr<char[]> Rewrite(const char* pcBytes, std::uint32_t uiSize, bool bSwap,
                                std::uint32_t& uiNewSize) {
    NSBShaderPtr spShader = new NSBShader;
    NiMemStream kIn(pcBytes, uiSize);
    if (!spShader->LoadBinary(kIn) || kIn.GetRemainingBytes() != 0 ||
        NSBGetReadVersion() != NSB_VERSION) {
        std::abort(); // the newest form reads back whole
    }
    return Write(*spShader, bSwap, uiNewSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    if (uiSize > 0xFFFFFFFFu) {
        return 0;
    }
    NSBShaderPtr spShader = new NSBShader;
    NiMemStream kIn(pucData, static_cast<std::uint32_t>(uiSize));
    const bool bRead = spShader->LoadBinary(kIn);
    if (kIn.GetPosition() > uiSize) {
        std::abort(); // a read past the file
    }
    if (bRead) {
        spShader->GetShaderDesc();
        const bool bSwap = kIn.GetEndianSwap();
        std::uint32_t uiFirstSize = 0;
        const std::unique_ptr<char[]> spFirst = Write(*spShader, bSwap, uiFirstSize);
        std::uint32_t uiSecondSize = 0;
        const std::unique_ptr<char[]> spSecond =
            Rewrite(spFirst.get(), uiFirstSize, bSwap, uiSecondSize);
        std::uint32_t uiThirdSize = 0;
        const std::unique_ptr<char[]> spThird =
            Rewrite(spSecond.get(), uiSecondSize, bSwap, uiThirdSize);
        if (uiSecondSize != uiFirstSize || uiThirdSize != uiFirstSize ||
            std::memcmp(spFirst.get(), spThird.get(), uiFirstSize) != 0) {
            std::abort(); // and writes the same bytes again
        }
    }
    NSBSetReadVersion(NSB_VERSION);
    return 0;
}
