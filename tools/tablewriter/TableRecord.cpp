/*
 * Grows one byte buffer at its end, so the order of the calls is the order of the fields. The
 * numeric methods go through Field, and Text through Bytes and Zeros; each returns the record so
 * that calls can be chained.
 */
#include "tools/tablewriter/TableRecord.h"

#include "platform/system/LittleEndian.h"

template <typename T>
TableRecord& TableRecord::Field(T value) {
    // The old size is the new field's offset. The address is formed only after the resize, which
    // may move the buffer.
    const std::size_t at = m_data.size();
    m_data.resize(at + sizeof(T));
    LittleEndian::Store(m_data.data() + at, value);
    return *this;
}

TableRecord& TableRecord::U8(std::uint8_t value) {
    return Field(value);
}

TableRecord& TableRecord::U16(std::uint16_t value) {
    return Field(value);
}

TableRecord& TableRecord::U32(std::uint32_t value) {
    return Field(value);
}

TableRecord& TableRecord::I8(std::int8_t value) {
    return Field(value);
}

TableRecord& TableRecord::I16(std::int16_t value) {
    return Field(value);
}

TableRecord& TableRecord::I32(std::int32_t value) {
    return Field(value);
}

TableRecord& TableRecord::Float(float value) {
    return Field(value);
}

TableRecord& TableRecord::Text(std::string_view text, std::size_t width) {
    if (text.size() > width) {
        m_valid = false;
        return *this;
    }
    // Warrior in a width of 16 gives 7 bytes of text and 9 zeros.
    Bytes(text.data(), text.size());
    return Zeros(width - text.size());
}

TableRecord& TableRecord::Bytes(const void* data, std::size_t size) {
    if (data != nullptr) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_data.insert(m_data.end(), bytes, bytes + size);
    }
    return *this;
}

TableRecord& TableRecord::Zeros(std::size_t size) {
    m_data.insert(m_data.end(), size, 0);
    return *this;
}
