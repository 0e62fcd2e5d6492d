#pragma once

// Builds little-endian byte fixtures for readers under test, one field at a time:
//   ByteBuilder data; data.U32(7).SizedText("NiNode").Float(1.0f);

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class ByteBuilder {
public:
    // U8
    //   Appends one byte; returns the builder.
    ByteBuilder& U8(std::uint8_t value);

    // U16
    //   Appends two bytes, low byte first; returns the builder.
    ByteBuilder& U16(std::uint16_t value);

    // U32
    //   Appends four bytes, low byte first; returns the builder.
    ByteBuilder& U32(std::uint32_t value);

    // U64
    //   Appends eight bytes, low byte first; returns the builder.
    ByteBuilder& U64(std::uint64_t value);

    // I32
    //   Appends the two's complement value as four bytes, low byte first; returns the builder.
    ByteBuilder& I32(std::int32_t value);

    // Float
    //   Appends the four IEEE-754 bytes of value, low byte first; returns the builder.
    ByteBuilder& Float(float value);

    // Double
    //   Appends the eight IEEE-754 bytes of value, low byte first; returns the builder.
    ByteBuilder& Double(double value);

    // Bytes
    //   Appends size raw bytes (none for a null data) and returns the builder.
    ByteBuilder& Bytes(const void* data, std::size_t size);

    // Text
    //   Appends the bytes of text, without terminator or length, and returns the builder.
    ByteBuilder& Text(std::string_view text);

    // SizedText
    //   Appends the length of text as a u32, then its bytes; returns the builder.
    ByteBuilder& SizedText(std::string_view text);

    // Data
    //   The bytes built so far; null while there are none.
    const std::uint8_t* Data() const;

    // Size
    //   The number of bytes built so far.
    std::size_t Size() const;

private:
    // Field
    //   Appends value through the little-endian store; returns the builder.
    template <typename T>
    ByteBuilder& Field(T value);

    std::vector<std::uint8_t> m_bytes;
};
