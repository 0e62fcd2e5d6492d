#pragma once

// The characters of a code page 949 byte string as the GDI text calls take them: a lead byte
// (0x81 to 0xFE) and the byte after it are one character, a lead byte as the last byte of the
// text is one invalid character of its own, and every other byte is a character. Each converts
// to one Unicode code point through iconv; one that does not convert is invalid.

#include <cstddef>
#include <cstdint>

namespace gdi_detail {

// One character of a text.
struct TextChar {
    std::uint32_t CodePoint = 0; // 0 when invalid
    bool Valid = false;
    std::size_t Bytes = 0; // 1 or 2
};

// ReadTextChar
//   The character at pcText of the uiLeft bytes left (at least 1); reads no byte past them.
TextChar ReadTextChar(const char* pcText, std::size_t uiLeft);

} // namespace gdi_detail
