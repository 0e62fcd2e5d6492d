#pragma once

// A map name as the tables and the servers keep it: 12 bytes, padded with zero bytes, with no
// terminator when all 12 are used. Two names are compared as three 32-bit words, so case and
// padding count.

#include <cstddef>
#include <cstdint>
#include <string>

struct Name12 {
    static constexpr std::size_t kSize = 12;

    // Name12
    //   All 12 bytes zero: the empty name.
    Name12();

    // Name12
    //   Set (pcText).
    explicit Name12(const char* pcText);

    // Set
    //   Zeroes the 12 bytes and copies at most 12 characters of the text (null: none).
    void Set(const char* pcText);

    // Read
    //   Copies the 12 bytes at pucBytes.
    void Read(const std::uint8_t* pucBytes);

    // Equals
    //   True when the three 32-bit words of both names are equal.
    bool Equals(const Name12& kOther) const;

    // GetText
    //   The name up to its first zero byte, at most 12 characters.
    std::string GetText() const;

    std::uint8_t m_aucBytes[kSize];
};
