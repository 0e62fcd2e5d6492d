#include "tools/tablewriter/TableRecord.h"

#include <cstring>

TableRecord& TableRecord::Little(std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; i++) {
        m_data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return *this;
}

TableRecord& TableRecord::U8(std::uint8_t value) {
    return Little(value, 1);
}

TableRecord& TableRecord::U16(std::uint16_t value) {
    return Little(value, 2);
}

TableRecord& TableRecord::U32(std::uint32_t value) {
    return Little(value, 4);
}

TableRecord& TableRecord::I8(std::int8_t value) {
    return Little(static_cast<std::uint8_t>(value), 1);
}

TableRecord& TableRecord::I16(std::int16_t value) {
    return Little(static_cast<std::uint16_t>(value), 2);
}

TableRecord& TableRecord::I32(std::int32_t value) {
    return Little(static_cast<std::uint32_t>(value), 4);
}

TableRecord& TableRecord::Float(float value) {
    static_assert(sizeof(float) == 4, "floats in files are four bytes");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return Little(bits, 4);
}

TableRecord& TableRecord::Text(std::string_view text, std::size_t width) {
    if (text.size() > width) {
        m_valid = false;
        return *this;
    }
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
