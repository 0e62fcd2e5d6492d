#pragma once

// Builds a message body field by field, little-endian, for the road's reply builders.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class BodyWriter {
public:
    // U8, U16, U32, U64
    //   Appends the value in its width, little-endian; returns the writer for chaining.
    BodyWriter& U8(std::uint8_t value);
    BodyWriter& U16(std::uint16_t value);
    BodyWriter& U32(std::uint32_t value);
    BodyWriter& U64(std::uint64_t value);

    // Bytes
    //   Appends the bytes as they are.
    BodyWriter& Bytes(std::span<const std::uint8_t> bytes);

    // Zeros
    //   Appends count zero bytes.
    BodyWriter& Zeros(std::size_t count);

    // Size
    //   The number of bytes written so far.
    std::size_t Size() const { return m_bytes.size(); }

    // Take
    //   The body written; the writer is left empty.
    std::vector<std::uint8_t> Take();

private:
    std::vector<std::uint8_t> m_bytes;
};
