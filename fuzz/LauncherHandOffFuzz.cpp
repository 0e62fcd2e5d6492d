// Arbitrary launcher hand-offs: the first byte is the token's length, then the token, then the
// clipboard text the launcher's format holds. The text is decoded on its own and as the
// session record's hand-off. A decoded text always ends within its buffer and within 4,095
// characters; an accepted hand-off has a dotted-decimal address of at most 16 characters, and
// every field of it ends within its slot; a refused one leaves the output block untouched.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "client/shell/KtSessionInfo.h"
#include "client/shell/LauncherHandOff.h"
#include "platform/system/DebugOutput.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/ClipboardTesting.h"

namespace {

// Ends on a text that runs to the end of its room.
void CheckEnds(const char* pcText, std::size_t uiRoom) {
    if (strnlen(pcText, uiRoom) == uiRoom) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_bQuiet = (SetDebugOutputEnabled(false), true);
    (void)s_bQuiet;
    if (size < 1) {
        return 0;
    }
    const std::size_t uiTokenLength = data[0] < size - 1 ? data[0] : size - 1;
    const std::string kToken(reinterpret_cast<const char*>(data + 1), uiTokenLength);
    const std::string kText(reinterpret_cast<const char*>(data + 1 + uiTokenLength),
                            size - 1 - uiTokenLength);

    // A small output and the largest one.
    char acSmall[40];
    if (DecodeLauncherText(kText.c_str(), kToken.c_str(), acSmall, sizeof(acSmall))) {
        CheckEnds(acSmall, sizeof(acSmall));
    } else if (acSmall[0] != '\0') {
        std::abort();
    }
    const std::unique_ptr<char[]> spLarge(new char[KtSessionInfo::kHandOffTextSize]);
    if (DecodeLauncherText(kText.c_str(), kToken.c_str(), spLarge.get(),
                           KtSessionInfo::kHandOffTextSize) &&
        std::strlen(spLarge.get()) > kLauncherMaxDecodedLength) {
        std::abort();
    }

    ResetClipboardForTesting();
    const UINT uiFormat = RegisterClipboardFormatA(kLauncherClipboardFormat);
    if (!SetClipboardDataForTesting(uiFormat, kText)) {
        std::abort();
    }
    const auto spOut = std::make_unique<KtLauncherHandOff>();
    std::memset(spOut.get(), 0x5A, sizeof(KtLauncherHandOff));
    if (KtSessionInfo::Get().DecodeLauncherHandOff(kToken.c_str(), *spOut)) {
        CheckEnds(spOut->m_acAddress, KtSessionInfo::kAddressSize + 1);
        if (!IsDottedDecimalAddress(spOut->m_acAddress)) {
            std::abort();
        }
        for (const char* pcField : spOut->m_aacFields) {
            CheckEnds(pcField, KtLauncherHandOff::kFieldSize);
        }
    } else {
        for (std::size_t i = 0; i < sizeof(KtLauncherHandOff); i++) {
            if (reinterpret_cast<const unsigned char*>(spOut.get())[i] != 0x5A) {
                std::abort();
            }
        }
    }
    return 0;
}
