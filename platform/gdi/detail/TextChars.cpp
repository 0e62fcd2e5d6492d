/*
 * Splits code page 949 text into characters and converts each to a Unicode code point. ASCII is
 * answered directly; other bytes go through an iconv converter kept per thread. A failed
 * conversion still reports how many bytes to step over, so a caller can walk on through bad text.
 */
#include "platform/gdi/detail/TextChars.h"

#include <iconv.h>

#include <cstring>

namespace gdi_detail {

namespace {

// One converter a thread, opened on first use and closed with the thread.
class Cp949ToUtf32 {
public:
    Cp949ToUtf32() : m_kHandle(iconv_open("UTF-32LE", "CP949")) {}
    ~Cp949ToUtf32() {
        if (IsOpen()) {
            iconv_close(m_kHandle);
        }
    }
    Cp949ToUtf32(const Cp949ToUtf32&) = delete;
    Cp949ToUtf32& operator=(const Cp949ToUtf32&) = delete;

    // The code point of the bytes as one character; false when they are not exactly one.
    bool Convert(const char* pcBytes, std::size_t uiCount, std::uint32_t& uiCodePoint) {
        if (!IsOpen()) {
            return false;
        }
        // Puts the converter back in its initial state, so a failed earlier character cannot
        // affect this one.
        iconv(m_kHandle, nullptr, nullptr, nullptr, nullptr);
        char acIn[2] = {};
        // The count must be 1 or 2, the size of the input buffer.
        std::memcpy(acIn, pcBytes, uiCount);
        unsigned char acOut[8] = {};
        char* pcIn = acIn;
        std::size_t uiInLeft = uiCount;
        char* pcOut = reinterpret_cast<char*>(acOut);
        std::size_t uiOutLeft = sizeof(acOut);
        // One code point is exactly 4 output bytes. Room for 8 lets a pair that converts to two
        // characters be seen and refused.
        if (iconv(m_kHandle, &pcIn, &uiInLeft, &pcOut, &uiOutLeft) ==
                static_cast<std::size_t>(-1) ||
            uiInLeft != 0 || sizeof(acOut) - uiOutLeft != 4) {
            return false;
        }
        // Joins the little-endian bytes: input B0 A1 gives 00 AC 00 00, which is U+AC00.
        uiCodePoint = static_cast<std::uint32_t>(acOut[0]) |
                      (static_cast<std::uint32_t>(acOut[1]) << 8) |
                      (static_cast<std::uint32_t>(acOut[2]) << 16) |
                      (static_cast<std::uint32_t>(acOut[3]) << 24);
        return uiCodePoint != 0;
    }

private:
    bool IsOpen() const { return m_kHandle != reinterpret_cast<iconv_t>(-1); }

    iconv_t m_kHandle;
};

bool IsLeadByte(unsigned char uiByte) {
    return uiByte >= 0x81 && uiByte <= 0xFE;
}

} // namespace

TextChar ReadTextChar(const char* pcText, std::size_t uiLeft) {
    TextChar kChar;
    // Bytes stays 0 here, so a loop that steps by it must check for the end of the text itself.
    if (pcText == nullptr || uiLeft == 0) {
        return kChar;
    }
    const auto uiFirst = static_cast<unsigned char>(pcText[0]);
    if (uiFirst < 0x80) {
        kChar.CodePoint = uiFirst;
        kChar.Valid = true;
        kChar.Bytes = 1;
        return kChar;
    }
    if (IsLeadByte(uiFirst) && uiLeft < 2) {
        kChar.Bytes = 1; // never joined with what lies past the text
        return kChar;
    }
    // Bytes 0x80 and 0xFF are no lead bytes and are tried alone. A pair that does not convert
    // still counts as 2 bytes.
    kChar.Bytes = IsLeadByte(uiFirst) ? 2 : 1;
    // An iconv descriptor carries conversion state and must not be used by two threads at once.
    thread_local Cp949ToUtf32 s_kConverter;
    kChar.Valid = s_kConverter.Convert(pcText, kChar.Bytes, kChar.CodePoint);
    if (!kChar.Valid) {
        kChar.CodePoint = 0;
    }
    return kChar;
}

} // namespace gdi_detail
