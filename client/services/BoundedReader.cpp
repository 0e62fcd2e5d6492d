#include "client/services/BoundedReader.h"

#include <cstring>

BoundedReader::BoundedReader(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

bool BoundedReader::Little(std::size_t width, std::uint32_t& value) {
    if (Remaining() < width) {
        return false;
    }
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < width; i++) {
        result |= static_cast<std::uint32_t>(m_data[m_position + i]) << (8 * i);
    }
    m_position += width;
    value = result;
    return true;
}

bool BoundedReader::U8(std::uint8_t& value) {
    std::uint32_t wide = 0;
    if (!Little(1, wide)) {
        return false;
    }
    value = static_cast<std::uint8_t>(wide);
    return true;
}

bool BoundedReader::U16(std::uint16_t& value) {
    std::uint32_t wide = 0;
    if (!Little(2, wide)) {
        return false;
    }
    value = static_cast<std::uint16_t>(wide);
    return true;
}

bool BoundedReader::U32(std::uint32_t& value) {
    return Little(4, value);
}

bool BoundedReader::I32(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!Little(4, bits)) {
        return false;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool BoundedReader::Float(float& value) {
    static_assert(sizeof(float) == 4, "floats in files are four bytes");
    std::uint32_t bits = 0;
    if (!Little(4, bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BoundedReader::Bytes(void* out, std::size_t size) {
    if (Remaining() < size) {
        return false;
    }
    if (size > 0) {
        std::memcpy(out, m_data + m_position, size);
    }
    m_position += size;
    return true;
}

bool BoundedReader::Skip(std::size_t size) {
    if (Remaining() < size) {
        return false;
    }
    m_position += size;
    return true;
}

bool BoundedReader::Seek(std::size_t offset) {
    if (offset > m_size) {
        return false;
    }
    m_position = offset;
    return true;
}
