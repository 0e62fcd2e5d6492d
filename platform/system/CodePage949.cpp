/*
 * Walks, lowers, compares and searches null-terminated code page 949 text, and converts it to and
 * from UTF-8. The text functions step by whole characters through CharLength, because the second
 * byte of a two-byte character can have the value of an ASCII letter. Only A to Z are folded,
 * whatever the C locale. The conversions run through iconv and report failure with an empty
 * result.
 */
#include "platform/system/CodePage949.h"

#include <cerrno>
#include <iconv.h>

namespace {

bool IsLead(unsigned char value) {
    return value >= 0x81 && value <= 0xFE;
}

unsigned char FoldAscii(unsigned char value) {
    return (value >= 'A' && value <= 'Z') ? static_cast<unsigned char>(value + ('a' - 'A')) : value;
}

// Where char is signed, bytes from 0x80 up are negative and would fail the lead byte range test.
const unsigned char* Bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

// Length of the character at text: 2 for a lead byte with a byte after it, else 1.
std::size_t CharLength(const unsigned char* text) {
    // A lead byte right before the terminator counts as one byte, so no walk steps over the end.
    return (IsLead(text[0]) && text[1] != 0) ? 2 : 1;
}

// Whether part matches the start of text whole character by whole character.
bool MatchesAt(const unsigned char* text, const unsigned char* part) {
    std::size_t i = 0;
    while (part[i] != 0) {
        const std::size_t partLength = CharLength(part + i);
        if (text[i] == 0 || CharLength(text + i) != partLength) {
            return false;
        }
        // Two-byte characters must match exactly: second bytes 0x41 and 0x61 belong to different
        // characters, not to two cases of one.
        if (partLength == 2) {
            if (text[i] != part[i] || text[i + 1] != part[i + 1]) {
                return false;
            }
        } else if (FoldAscii(text[i]) != FoldAscii(part[i])) {
            return false;
        }
        i += partLength;
    }
    return true;
}

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) {
            iconv_close(m_handle);
        }
    }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // out is cleared first, so text must not be a view into it.
    bool Convert(std::string_view text, std::string& out) {
        out.clear();
        if (!IsOpen()) {
            return false;
        }
        // Returns the descriptor to its initial state, which a failed earlier call may have left
        // changed.
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        // iconv's interface is not const-correct; it never writes through the input pointer.
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buffer[256];
        while (inLeft > 0) {
            char* next = buffer;
            std::size_t outLeft = sizeof(buffer);
            const std::size_t result = iconv(m_handle, &in, &inLeft, &next, &outLeft);
            out.append(buffer, static_cast<std::size_t>(next - buffer));
            // E2BIG only means that the buffer is full; in and inLeft have moved on, so the next
            // turn continues from there. Other errors, such as an invalid or cut-off character,
            // discard the whole result.
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out.clear();
                return false;
            }
        }
        // A call without input writes out whatever iconv still holds back.
        char* next = buffer;
        std::size_t outLeft = sizeof(buffer);
        iconv(m_handle, nullptr, nullptr, &next, &outLeft);
        out.append(buffer, static_cast<std::size_t>(next - buffer));
        return true;
    }

private:
    bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    iconv_t m_handle;
};

} // namespace

BOOL IsDBCSLeadByte(BYTE value) {
    return IsLead(value) ? TRUE : FALSE;
}

// Stays on the terminator, so a loop cannot run past the end.
const char* CharNextA(const char* text) {
    if (text == nullptr || *text == 0) {
        return text;
    }
    return text + CharLength(Bytes(text));
}

char* CharNextA(char* text) {
    if (text == nullptr || *text == 0) {
        return text;
    }
    return text + CharLength(Bytes(text));
}

void Cp949MakeLower(char* text) {
    if (text == nullptr) {
        return;
    }
    while (*text != 0) {
        const std::size_t length = CharLength(Bytes(text));
        if (length == 1) {
            *text = static_cast<char>(FoldAscii(static_cast<unsigned char>(*text)));
        }
        text += length;
    }
}

// The sign gives the order, and null counts as empty text. "ab" against "AC" gives 'b' - 'c' = -1.
int Cp949CompareNoCase(const char* a, const char* b) {
    const unsigned char* left = Bytes(a != nullptr ? a : "");
    const unsigned char* right = Bytes(b != nullptr ? b : "");
    // Both texts share their character boundaries up to the first difference, so one walk over
    // the left text's characters serves both.
    std::size_t i = 0;
    for (;;) {
        if (CharLength(left + i) == 2) {
            // If the right text ends here, its zero byte differs from the left one and returns
            // before anything behind it is read.
            if (left[i] != right[i]) {
                return left[i] - right[i];
            }
            if (left[i + 1] != right[i + 1]) {
                return left[i + 1] - right[i + 1];
            }
            i += 2;
            continue;
        }
        const unsigned char l = FoldAscii(left[i]);
        const unsigned char r = FoldAscii(right[i]);
        if (l != r) {
            return l - r;
        }
        // Both bytes are equal at this point, so a zero means that both texts ended together.
        if (l == 0) {
            return 0;
        }
        ++i;
    }
}

const char* Cp949FindNoCase(const char* text, const char* part) {
    if (text == nullptr) {
        return nullptr;
    }
    if (part == nullptr || *part == 0) {
        return text;
    }
    // Stepping by characters keeps a match from starting on the second byte of one.
    for (const char* at = text; *at != 0; at = CharNextA(at)) {
        if (MatchesAt(Bytes(at), Bytes(part))) {
            return at;
        }
    }
    return nullptr;
}

bool Cp949ToUtf8(std::string_view text, std::string& out) {
    // An iconv descriptor carries conversion state, so threads cannot share one without locking.
    thread_local Converter converter("UTF-8", "CP949");
    return converter.Convert(text, out);
}

bool Utf8ToCp949(std::string_view text, std::string& out) {
    thread_local Converter converter("CP949", "UTF-8");
    return converter.Convert(text, out);
}
