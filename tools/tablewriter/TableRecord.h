#pragma once

// Builds the data of one table record field by field, little-endian, for the table writer:
//   TableRecord record; record.U16(7).Text("Warrior", 32).U32(1200);
// The writer adds the record's length in front.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TableRecord {
public:
    // U8
    //   Appends one byte; returns the record.
    TableRecord& U8(std::uint8_t value);

    // U16
    //   Appends two bytes, low byte first; returns the record.
    TableRecord& U16(std::uint16_t value);

    // U32
    //   Appends four bytes, low byte first; returns the record.
    TableRecord& U32(std::uint32_t value);

    // I8
    //   Appends the two's complement byte of value; returns the record.
    TableRecord& I8(std::int8_t value);

    // I16
    //   Appends the two's complement value as two bytes, low byte first; returns the record.
    TableRecord& I16(std::int16_t value);

    // I32
    //   Appends the two's complement value as four bytes, low byte first; returns the record.
    TableRecord& I32(std::int32_t value);

    // Float
    //   Appends the four IEEE-754 bytes of value, low byte first; returns the record.
    TableRecord& Float(float value);

    // Text
    //   Appends text in a field of width bytes, zero padded (a text of exactly width bytes gets
    //   no terminator); a longer text appends nothing and makes the record invalid.
    TableRecord& Text(std::string_view text, std::size_t width);

    // Bytes
    //   Appends size raw bytes (none for a null data); returns the record.
    TableRecord& Bytes(const void* data, std::size_t size);

    // Zeros
    //   Appends size zero bytes; returns the record.
    TableRecord& Zeros(std::size_t size);

    // IsValid
    //   False once a text did not fit its field.
    bool IsValid() const { return m_valid; }

    // Data
    //   The record's data so far, without its length.
    const std::vector<std::uint8_t>& Data() const { return m_data; }

private:
    // Field
    //   Appends value through the little-endian store; returns the record.
    template <typename T>
    TableRecord& Field(T value);

    std::vector<std::uint8_t> m_data;
    bool m_valid = true;
};
