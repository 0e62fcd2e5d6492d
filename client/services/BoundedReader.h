#pragma once

// Reads little-endian fields from bytes it does not own, such as a table file or one of its
// records. Every read checks the bytes left first: a short buffer makes it return false and
// leaves the value and the position as they were, so nothing is read past the end. The fields
// are taken apart by the checked loads of LittleEndian.h; the small reads stay in this header
// because the table loaders call them once per record.

#include <cstddef>
#include <cstdint>

#include "platform/system/LittleEndian.h"

class BoundedReader {
public:
    // BoundedReader
    //   Reads the size bytes at data; a null data reads as an empty buffer.
    BoundedReader(const void* data, std::size_t size);

    // U8
    //   Reads one byte and returns true; false at the end.
    bool U8(std::uint8_t& value) { return Field(value); }

    // U16
    //   Reads two bytes, low byte first, and returns true; false when fewer are left.
    bool U16(std::uint16_t& value) { return Field(value); }

    // U32
    //   Reads four bytes, low byte first, and returns true; false when fewer are left.
    bool U32(std::uint32_t& value) { return Field(value); }

    // I32
    //   Reads a four-byte two's complement value and returns true; false when fewer are left.
    bool I32(std::int32_t& value) { return Field(value); }

    // Float
    //   Reads four IEEE-754 bytes, low byte first, and returns true; false when fewer are left.
    bool Float(float& value) { return Field(value); }

    // Bytes
    //   Copies the next size bytes to out and returns true; false when too few are left.
    bool Bytes(void* out, std::size_t size);

    // Text
    //   Reads a text field of fieldSize bytes and returns true: out (outSize bytes, at least 1)
    //   gets its bytes up to the first zero or the field's end, cut to outSize - 1 and always
    //   terminated. False, out untouched, when fewer than fieldSize bytes are left.
    bool Text(char* out, std::size_t outSize, std::size_t fieldSize);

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
    // Field
    //   Reads the next T and moves past it; false, nothing changed, when it does not fit.
    template <LittleEndian::Field T>
    bool Field(T& value) {
        if (!LittleEndian::Load(m_data, m_size, m_position, value)) {
            return false;
        }
        m_position += sizeof(T);
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};
