// Arbitrary bytes as the first line of "font.ini": the face read from it is at most 255
// bytes, holds no '#' outside a double-byte character, and the walk never reads past it. The
// file itself is read the way the font start-up reads it (text mode, one line of 255).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "client/services/Fonts.h"
#include "platform/system/CodePage949.h"
#include "platform/system/PlatformFile.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static const std::string s_kPath = s_kFolder.PathOf("font.ini");
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("font.ini",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(s_kPath.c_str(), "r");
    if (spFile == nullptr) {
        std::abort();
    }
    char acLine[kFontFaceSize] = {};
    if (!spFile->GetLine(acLine, sizeof(acLine))) {
        return 0;
    }
    char acFace[kFontFaceSize];
    bool bScrambled = false;
    ParseFontIniLine(acLine, acFace, bScrambled);
    const std::size_t uiLength = strnlen(acFace, sizeof(acFace));
    if (uiLength >= sizeof(acFace)) {
        std::abort(); // not terminated
    }
    for (std::size_t i = 0; i < uiLength; i++) {
        if (IsDBCSLeadByte(static_cast<BYTE>(acFace[i])) && i + 1 < uiLength) {
            i++;
        } else if (acFace[i] == '#') {
            std::abort(); // a '#' outside a double-byte character was left
        }
    }
    return 0;
}
