/*
 * Takes the launcher's text from the clipboard and turns it into plain text for the caller.
 * ReadLauncherClipboard keeps the clipboard open while DecodeLauncherText splits the text at '|'
 * and hands each field to DecryptHexText, which schedules the key anew and decrypts block by block
 * through SeedCipher. Failure travels upward as a result code or false, with the output left as
 * empty text. Local buffers that held the key or plaintext are wiped with OPENSSL_cleanse, because
 * a compiler may drop a plain memset of a dying buffer.
 */
#include "client/shell/LauncherHandOff.h"

#include <cstring>
#include <openssl/crypto.h>

#include "client/shell/SeedCipher.h"
#include "platform/system/DebugOutput.h"
#include "platform/win32/Clipboard.h"

namespace {

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kBlockDigits = 2 * kBlockSize;

void Log(const char* pcReason) {
    OutputDebugStringA("launcher hand-off: ");
    OutputDebugStringA(pcReason);
    OutputDebugStringA("\n");
}

} // namespace

// Each digit shifts the value left by four bits and fills the gap: "1F" gives 1, then 1 * 16 + 15
// = 31. A ninth digit pushes the first one out, and "0x1F" gives 0 because the scan stops at 'x'.
// A null text fails the loop condition at once.
std::uint32_t ParseHex(const char* pcText) {
    std::uint32_t uiValue = 0;
    for (std::size_t i = 0; pcText != nullptr; i++) {
        const char c = pcText[i];
        std::uint32_t uiDigit = 0;
        if (c >= '0' && c <= '9') {
            uiDigit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            uiDigit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            uiDigit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else {
            break;
        }
        uiValue = (uiValue << 4) | uiDigit;
    }
    return uiValue;
}

int TrimTrailingBlanks(char* pcText) {
    if (pcText == nullptr) {
        return -1;
    }
    std::size_t uiLength = std::strlen(pcText);
    // Testing the length first keeps an empty or all-blank text from being read before its start.
    while (uiLength != 0 && pcText[uiLength - 1] == ' ') {
        pcText[--uiLength] = '\0';
    }
    return static_cast<int>(uiLength);
}

int DecryptHexText(const char* pcHex, const char* pcKey, char* pcOut, std::size_t uiSize) {
    if (pcOut == nullptr || uiSize == 0) {
        return -3;
    }
    pcOut[0] = '\0';
    if (pcHex == nullptr) {
        return -1;
    }
    const std::size_t uiLength = std::strlen(pcHex);
    if (uiLength % kBlockDigits != 0) {
        return -1;
    }
    std::uint8_t aucKey[kBlockSize] = {};
    if (pcKey != nullptr) {
        std::memcpy(aucKey, pcKey, strnlen(pcKey, kBlockSize));
    }
    SeedRoundKeys kKeys;
    const bool bScheduled = SeedKeySchedule(aucKey, kKeys);
    OPENSSL_cleanse(aucKey, sizeof(aucKey));
    if (!bScheduled) {
        return -2;
    }
    int iResult = 0;
    std::size_t uiUsed = 0;
    std::uint8_t aucBlock[kBlockSize];
    for (std::size_t uiAt = 0; uiAt < uiLength && iResult == 0; uiAt += kBlockDigits) {
        for (std::size_t i = 0; i < kBlockSize; i++) {
            // ParseHex reads on to the first non-digit, so the pair needs its own terminator to
            // yield one byte.
            const char acPair[3] = {pcHex[uiAt + 2 * i], pcHex[uiAt + 2 * i + 1], '\0'};
            aucBlock[i] = static_cast<std::uint8_t>(ParseHex(acPair));
        }
        if (!SeedDecryptBlock(kKeys, aucBlock, aucBlock)) {
            iResult = -2;
            break;
        }
        // A block of 16 nonzero bytes has no terminator, hence the bounded length. A zero byte
        // ends only this block's share; the next block is still decrypted and appended.
        const std::size_t uiPlain = strnlen(reinterpret_cast<const char*>(aucBlock), kBlockSize);
        // uiUsed never exceeds uiSize - 1, so the subtraction cannot wrap. With uiSize 20, a full
        // first block leaves room for 3 characters.
        if (uiPlain > uiSize - 1 - uiUsed) {
            iResult = -3;
            break;
        }
        std::memcpy(pcOut + uiUsed, aucBlock, uiPlain);
        uiUsed += uiPlain;
        pcOut[uiUsed] = '\0';
    }
    OPENSSL_cleanse(aucBlock, sizeof(aucBlock));
    if (iResult != 0) {
        OPENSSL_cleanse(pcOut, uiUsed);
        pcOut[0] = '\0';
        return iResult;
    }
    // Trimming waits until the blocks are joined, so blanks at the end of one block survive when
    // more text follows.
    TrimTrailingBlanks(pcOut);
    return 0;
}

bool DecodeLauncherText(const char* pcText, const char* pcKey, char* pcOut, std::size_t uiSize) {
    if (pcOut == nullptr || uiSize == 0) {
        return false;
    }
    pcOut[0] = '\0';
    if (pcText == nullptr || pcText[0] == '\0') {
        return false;
    }
    const std::size_t uiRoom =
        uiSize - 1 < kLauncherMaxDecodedLength ? uiSize - 1 : kLauncherMaxDecodedLength;
    char acWork[kLauncherFieldWorkSize];
    // The longest field that passes the checks has 7,968 digits, or 249 blocks, at most 3,984
    // characters, so one field fits here; the joined length is checked separately.
    char acPlain[kLauncherMaxDecodedLength + 1];
    std::size_t uiUsed = 0;
    bool bDecoded = true;
    // The body leaves pcField on the '|' and the loop's increment steps over it. An empty field,
    // as after a closing '|', has no blocks and adds nothing.
    for (const char* pcField = pcText; bDecoded; pcField++) {
        const std::size_t uiLength = std::strcspn(pcField, "|");
        if (uiLength >= kLauncherFieldWorkSize) {
            Log("a field is longer than the work buffer");
            bDecoded = false;
            break;
        }
        std::memcpy(acWork, pcField, uiLength);
        acWork[uiLength] = '\0';
        const int iResult = DecryptHexText(acWork, pcKey, acPlain, sizeof(acPlain));
        if (iResult != 0) {
            Log(iResult == -1   ? "a field's length is not a multiple of 32 digits"
                : iResult == -2 ? "the cipher is not available"
                                : "a field's plaintext does not fit");
            bDecoded = false;
            break;
        }
        const std::size_t uiPlain = std::strlen(acPlain);
        if (uiPlain > uiRoom - uiUsed) {
            Log("the decoded text is too long");
            bDecoded = false;
            break;
        }
        std::memcpy(pcOut + uiUsed, acPlain, uiPlain);
        uiUsed += uiPlain;
        pcOut[uiUsed] = '\0';
        pcField += uiLength;
        if (*pcField == '\0') {
            break;
        }
    }
    OPENSSL_cleanse(acPlain, sizeof(acPlain));
    if (!bDecoded) {
        // Fields joined before the failure are wiped as well, so the caller never gets a partial
        // text.
        OPENSSL_cleanse(pcOut, uiUsed);
        pcOut[0] = '\0';
    }
    return bDecoded;
}

bool ReadLauncherClipboard(char* pcOut, std::size_t uiSize, const char* pcKey, bool bClear) {
    if (pcOut == nullptr || uiSize == 0) {
        return false;
    }
    pcOut[0] = '\0';
    // Windows gives the same id to every program that registers the same name, which is how both
    // sides meet on one format.
    const UINT uiFormat = RegisterClipboardFormatA(kLauncherClipboardFormat);
    if (uiFormat == 0) {
        Log("the clipboard format cannot be registered");
        return false;
    }
    if (!OpenClipboard(nullptr)) {
        Log("the clipboard cannot be opened");
        return false;
    }
    const HANDLE hData = GetClipboardData(uiFormat);
    const char* pcText = hData != nullptr ? static_cast<const char*>(GlobalLock(hData)) : nullptr;
    bool bRead = false;
    if (pcText == nullptr) {
        Log("the clipboard holds no hand-off");
    } else {
        // Decoding into a full-size local buffer leaves pcOut empty unless the whole text fits.
        char acDecoded[kLauncherMaxDecodedLength + 1];
        if (DecodeLauncherText(pcText, pcKey, acDecoded, sizeof(acDecoded))) {
            const std::size_t uiLength = std::strlen(acDecoded);
            if (uiLength < uiSize) {
                std::memcpy(pcOut, acDecoded, uiLength + 1);
                bRead = true;
            } else {
                Log("the decoded text does not fit");
            }
        }
        OPENSSL_cleanse(acDecoded, sizeof(acDecoded));
        GlobalUnlock(hData);
    }
    if (bRead && bClear) {
        SetClipboardData(uiFormat, nullptr);
    }
    CloseClipboard();
    return bRead;
}

bool IsDottedDecimalAddress(const char* pcText) {
    if (pcText == nullptr) {
        return false;
    }
    const char* pc = pcText;
    for (int iPart = 0; iPart < 4; iPart++) {
        if (iPart != 0) {
            if (*pc != '.') {
                return false;
            }
            pc++;
        }
        int iValue = 0;
        int iDigits = 0;
        // A fourth digit is read so that the test below can refuse it: "1234" stops with iDigits
        // 4, and iValue stays under 10,000 however long the run.
        while (*pc >= '0' && *pc <= '9' && iDigits < 4) {
            iValue = iValue * 10 + (*pc - '0');
            iDigits++;
            pc++;
        }
        if (iDigits == 0 || iDigits > 3 || iValue > 255) {
            return false;
        }
    }
    return *pc == '\0';
}
