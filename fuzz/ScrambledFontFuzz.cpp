// Arbitrary bytes as a scrambled font file: loaded and decoded with the font key, the check
// byte decides. A file that decodes is one byte shorter and scrambles back to the same bytes;
// one that is refused leaves the buffer as it was. Decoding the bytes in memory must agree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "client/services/ByteBuffer.h"
#include "client/services/FontKey.h"
#include "client/services/KeyTextScrambler.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static const std::string s_kPath = s_kFolder.PathOf("npctext.dat");
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("npctext.dat",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }
    const KeyTextScrambler kScrambler(kFontKeyText);
    ByteBuffer kPlain;
    const bool bLoaded = kPlain.LoadScrambled(s_kPath.c_str(), kScrambler);

    ByteBuffer kInput;
    if (!kInput.Resize(static_cast<std::uint32_t>(uiSize))) {
        std::abort();
    }
    if (uiSize > 0) {
        std::memcpy(kInput.GetData(), pucData, uiSize);
    }
    ByteBuffer kDecoded;
    if (kScrambler.Decode(kDecoded, kInput) != bLoaded) {
        std::abort(); // the file and the memory path disagree
    }
    if (!bLoaded) {
        if (kPlain.GetSize() != 0 || kPlain.GetData() != nullptr) {
            std::abort(); // a refused file must leave the buffer as it was
        }
        return 0;
    }
    if (kPlain.GetSize() + 1 != uiSize || kDecoded.GetSize() != kPlain.GetSize() ||
        (kPlain.GetSize() > 0 &&
         std::memcmp(kPlain.GetData(), kDecoded.GetData(), kPlain.GetSize()) != 0)) {
        std::abort();
    }
    // Encoding the plain bytes again gives the file back (an empty plain cannot be encoded).
    ByteBuffer kAgain;
    if (kScrambler.Encode(kAgain, kPlain) != (kPlain.GetSize() > 0)) {
        std::abort();
    }
    if (kPlain.GetSize() > 0 &&
        (kAgain.GetSize() != uiSize || std::memcmp(kAgain.GetData(), pucData, uiSize) != 0)) {
        std::abort();
    }
    return 0;
}
