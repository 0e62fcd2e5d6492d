#pragma once

// Reads little-endian fields from a buffer it does not own. Every read checks the bytes left
// first: a short buffer makes the read return false and leaves the value and the position as
// they were, so nothing is ever read past the end.

#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader {
public:
    // ByteReader
    //   Reads the size bytes at data; a null data reads as an empty buffer.
    ByteReader(const void* data, std::size_t size);

    // U8
    //   Reads one byte and returns true; false at the end.
    bool U8(std::uint8_t& value);

    // U16
    //   Reads two bytes, low byte first, and returns true; false when fewer are left.
    bool U16(std::uint16_t& value);

    // U32
    //   Reads four bytes, low byte first, and returns true; false when fewer are left.
    bool U32(std::uint32_t& value);

    // U64
    //   Reads eight bytes, low byte first, and returns true; false when fewer are left.
    bool U64(std::uint64_t& value);

    // I32
    //   Reads a four-byte two's complement value and returns true; false when fewer are left.
    bool I32(std::int32_t& value);

    // Float
    //   Reads four IEEE-754 bytes, low byte first, and returns true; false when fewer are left.
    bool Float(float& value);

    // Double
    //   Reads eight IEEE-754 bytes, low byte first, and returns true; false when fewer are left.
    bool Double(double& value);

    // Bytes
    //   Copies the next size bytes to out and returns true; false when too few are left.
    bool Bytes(void* out, std::size_t size);

    // Text
    //   Reads the next size bytes as text and returns true; false when too few are left.
    bool Text(std::size_t size, std::string& text);

    // SizedText
    //   Reads a u32 length and that many bytes; false, nothing consumed, when either is missing.
    bool SizedText(std::string& text);

    // Skip
    //   Moves size bytes on and returns true; false when too few are left.
    bool Skip(std::size_t size);

    // Remaining
    //   The number of bytes not yet read.
    std::size_t Remaining() const;

    // Position
    //   The number of bytes read so far.
    std::size_t Position() const;

private:
    // Field
    //   Reads the next T through the checked little-endian load and moves past it; false,
    //   nothing changed, when it does not fit.
    template <typename T>
    bool Field(T& value);

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};
