#pragma once

// The MD5 message digest of RFC 1321, unchanged. Table files are fingerprinted with it, and the
// zone login sends the 32-character text forms.

#include <cstdint>
#include <string>

class Md5Context {
public:
    // Md5Context
    //   A fresh context: nothing processed, the RFC's initial chaining words.
    Md5Context();

    // ~Md5Context
    //   Nothing to free.
    virtual ~Md5Context();

    // Update
    //   Adds length bytes of data to the message, processing each completed 64-byte block; a
    //   null data or a length of 0 adds nothing.
    void Update(const std::uint8_t* data, std::uint32_t length);

    // Transform
    //   Runs the compression function of one 64-byte block on the chaining words.
    void Transform(const std::uint8_t block[64]);

    // FinalHex
    //   Pads the message and returns its digest as 32 lower-case hexadecimal characters; the
    //   context is fresh again afterwards.
    std::string FinalHex();

    // FinalHex (into a buffer)
    //   The same, the 32 characters written to pcText (no terminator added).
    void FinalHex(char* pcText);

private:
    void Reset();

    std::uint8_t m_block[64];
    std::uint32_t m_bitCount[2]; // low word first, modulo 2^64
    std::uint32_t m_state[4];    // A, B, C, D
};

// Md5HexDigest
//   The 32-character digest of length bytes of data; that of the empty message for length 0.
std::string Md5HexDigest(const std::uint8_t* data, std::uint32_t length);
