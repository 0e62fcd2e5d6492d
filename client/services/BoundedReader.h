#pragma once

// Reads little-endian fields from bytes it does not own, such as a table file or one of its
// records. Every read checks the bytes left first: a short buffer makes it return false and
// leaves the value and the position as they were, so nothing is read past the end.

#include <cstddef>
#include <cstdint>

class BoundedReader {
public:
    // BoundedReader
    //   Reads the size bytes at data; a null data reads as an empty buffer.
    BoundedReader(const void* data, std::size_t size);

    // U8
    //   Reads one byte and returns true; false at the end.
    bool U8(std::uint8_t& value);

    // U16
    //   Reads two bytes, low byte first, and returns true; false when fewer are left.
    bool U16(std::uint16_t& value);

    // U32
    //   Reads four bytes, low byte first, and returns true; false when fewer are left.
    bool U32(std::uint32_t& value);

    // I32
    //   Reads a four-byte two's complement value and returns true; false when fewer are left.
    bool I32(std::int32_t& value);

    // Float
    //   Reads four IEEE-754 bytes, low byte first, and returns true; false when fewer are left.
    bool Float(float& value);

    // Bytes
    //   Copies the next size bytes to out and returns true; false when too few are left.
    bool Bytes(void* out, std::size_t size);

    // Skip
    //   Moves size bytes on and returns true; false when too few are left.
    bool Skip(std::size_t size);

    // Seek
    //   Moves to offset from the start and returns true; false beyond the end.
    bool Seek(std::size_t offset);

    // Remaining
    //   The number of bytes not yet read.
    std::size_t Remaining() const { return m_size - m_position; }

    // Position
    //   The offset of the next byte to read.
    std::size_t Position() const { return m_position; }

private:
    bool Little(std::size_t width, std::uint32_t& value);

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};
