#pragma once

// The scrambling of the client's stored font files: every byte is combined by exclusive or
// with the key text repeated, and one trailing byte, the sum of all the scrambled bytes modulo
// 256, guards the result against damage. A file of n plain bytes is n + 1 bytes long.

#include <cstddef>
#include <cstdint>

class ByteBuffer;

// XorWithKeyText
//   pucOutput[i] = pcKey[i mod key length] ^ pucInput[i] for the uiLength input bytes; nothing
//   happens for an empty (or null) key, a null input or a length of 0. Output and input may be
//   the same array.
void XorWithKeyText(std::uint8_t* pucOutput, const std::uint8_t* pucInput, std::size_t uiLength,
                    const char* pcKey);

// SumBytes
//   The sum of the uiLength bytes modulo 256; 0 for none.
std::uint8_t SumBytes(const std::uint8_t* pucBytes, std::size_t uiLength);

class KeyTextScrambler {
public:
    // The room of the key text, terminator included: at most 31 characters are kept.
    static constexpr std::size_t KEY_TEXT_SIZE = 32;

    // KeyTextScrambler
    //   Copies the key; a longer key is cut to its first 31 characters, null reads as empty.
    explicit KeyTextScrambler(const char* pcKey);

    virtual ~KeyTextScrambler();

    // Encode
    //   kOutput becomes the input xor the key text, followed by the check byte; false, the
    //   output unchanged, for an empty input or an empty key.
    virtual bool Encode(ByteBuffer& kOutput, const ByteBuffer& kInput) const;

    // Decode
    //   kOutput becomes all but the last input byte xor the key text, when the last byte is
    //   the sum of the others modulo 256; false, the output unchanged, for an empty input, an
    //   empty key or a wrong check byte. A single byte 0 decodes to an empty buffer.
    //   Encode and Decode refuse one buffer given as both output and input.
    virtual bool Decode(ByteBuffer& kOutput, const ByteBuffer& kInput) const;

    // GetKeyText
    //   The key as kept, zero-terminated.
    const char* GetKeyText() const { return m_acKeyText; }

private:
    char m_acKeyText[KEY_TEXT_SIZE];
};
