// Arbitrary bytes as an ASE export: the reader loads or refuses without touching memory past
// its grid; a loaded count is one the text can hold, the side is its square root, and every
// height can be read. A refused file leaves the reader empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine-ext/AseHeightReader.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static const std::string s_kPath = s_kFolder.PathOf("mesh.ase");
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("mesh.ase",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }
    AseHeightReader kReader;
    const bool bLoaded = kReader.Load(s_kPath.c_str());
    if (!bLoaded && (kReader.m_uiCount != 0 || kReader.m_pfHeights != nullptr)) {
        std::abort();
    }
    const std::uint64_t ulSide = kReader.m_uiSide;
    if (kReader.m_uiCount > uiSize / 16 || ulSide * ulSide > kReader.m_uiCount ||
        (ulSide + 1) * (ulSide + 1) <= kReader.m_uiCount ||
        (kReader.m_uiCount > 0) != (kReader.m_pfHeights != nullptr)) {
        std::abort();
    }
    float fSum = 0.0f;
    for (std::uint32_t ui = 0; ui < kReader.m_uiCount; ui++) {
        fSum += kReader.m_pfHeights[ui];
    }
    volatile float fKeep = fSum;
    static_cast<void>(fKeep);
    return 0;
}
