/*
 * Converts multibyte text to UTF-16 in two steps: Korean code page text is first turned into
 * UTF-8, while text that is UTF-8 already is taken as it is, and one decoder then makes the code
 * units. The whole result is built in a local string before the caller's buffer is looked at, so a
 * failed conversion leaves that buffer untouched. Nothing is kept between calls.
 */
#include "platform/win32/WideText.h"

#include <cstring>
#include <string>

#include "platform/system/CodePage949.h"

namespace {

// Decodes UTF-8 into UTF-16; false for malformed input.
bool Utf8ToUtf16(const std::string& text, std::u16string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        std::size_t extra = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1Fu;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0Fu;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07u;
            extra = 3;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap; a sequence cut off by the end
        // of the text is refused before its missing bytes are read.
        if (extra > text.size() - i - 1) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        i += extra + 1;
        // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return true;
}

} // namespace

int MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0) {
        return 0;
    }
    const bool withTerminator = cbMultiByte == -1;
    const std::size_t length =
        withTerminator ? std::strlen(lpMultiByteStr) : static_cast<std::size_t>(cbMultiByte);
    std::string utf8;
    const std::string_view bytes(lpMultiByteStr, length);
    switch (CodePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_KOREAN:
        if (!Cp949ToUtf8(bytes, utf8)) {
            return 0;
        }
        break;
    case CP_UTF8:
        utf8.assign(bytes);
        break;
    default:
        return 0;
    }
    std::u16string wide;
    if (!Utf8ToUtf16(utf8, wide)) {
        return 0;
    }
    // strlen left the NUL out, so it is added and counted: "AB" gives 3 with a length of -1, but 2
    // with a length of 2.
    if (withTerminator) {
        wide.push_back(u'\0');
    }
    const int needed = static_cast<int>(wide.size());
    // Answered before the buffer is checked, so a size query may pass a null buffer.
    if (cchWideChar == 0) {
        return needed;
    }
    if (lpWideCharStr == nullptr || needed > cchWideChar) {
        return 0;
    }
    std::memcpy(lpWideCharStr, wide.data(), wide.size() * sizeof(WCHAR));
    return needed;
}
