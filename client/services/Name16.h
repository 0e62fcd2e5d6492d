#pragma once

// A player's name as the servers send it: 16 bytes, padded with zero bytes, with no terminator
// when all 16 are used. Two names are equal only when all 16 bytes are (case and padding count).

#include <cstddef>
#include <cstdint>
#include <string>

struct Name16 {
    static constexpr std::size_t kSize = 16;

    // Name16
    //   All 16 bytes zero: the empty name.
    Name16();

    // Name16
    //   The text's first 16 characters, zero padded; a null text gives the empty name.
    explicit Name16(const char* pcText);

    // Set
    //   Zeroes the 16 bytes and copies at most 16 characters of the text (null: none).
    void Set(const char* pcText);

    // Read / Write
    //   Copies the 16 bytes from or to the kSize bytes at pucBytes.
    void Read(const std::uint8_t* pucBytes);
    void Write(std::uint8_t* pucBytes) const;

    // IsEmpty
    //   True when the first byte is zero: no name.
    bool IsEmpty() const { return m_aucBytes[0] == 0; }

    // GetText
    //   The name up to its first zero byte, at most 16 characters.
    std::string GetText() const;

    // operator==
    //   True when all 16 bytes are equal.
    bool operator==(const Name16& kOther) const;

    std::uint8_t m_aucBytes[kSize];
};
