#include "testkit/ByteReader.h"

#include <cstring>

ByteReader::ByteReader(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

bool ByteReader::U8(std::uint8_t& value) {
    std::uint64_t raw = 0;
    if (!Little(1, raw)) {
        return false;
    }
    value = static_cast<std::uint8_t>(raw);
    return true;
}

bool ByteReader::U16(std::uint16_t& value) {
    std::uint64_t raw = 0;
    if (!Little(2, raw)) {
        return false;
    }
    value = static_cast<std::uint16_t>(raw);
    return true;
}

bool ByteReader::U32(std::uint32_t& value) {
    std::uint64_t raw = 0;
    if (!Little(4, raw)) {
        return false;
    }
    value = static_cast<std::uint32_t>(raw);
    return true;
}

bool ByteReader::U64(std::uint64_t& value) {
    return Little(8, value);
}

bool ByteReader::I32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!U32(raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::Float(float& value) {
    std::uint32_t bits = 0;
    if (!U32(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool ByteReader::Double(double& value) {
    std::uint64_t bits = 0;
    if (!U64(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool ByteReader::Bytes(void* out, std::size_t size) {
    if (size > Remaining() || (out == nullptr && size > 0)) {
        return false;
    }
    if (size > 0) {
        std::memcpy(out, m_data + m_position, size);
    }
    m_position += size;
    return true;
}

bool ByteReader::Text(std::size_t size, std::string& text) {
    if (size > Remaining()) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(m_data) + m_position, size);
    m_position += size;
    return true;
}

bool ByteReader::SizedText(std::string& text) {
    const std::size_t start = m_position;
    std::uint32_t size = 0;
    if (!U32(size) || !Text(size, text)) {
        m_position = start;
        return false;
    }
    return true;
}

bool ByteReader::Skip(std::size_t size) {
    if (size > Remaining()) {
        return false;
    }
    m_position += size;
    return true;
}

std::size_t ByteReader::Remaining() const {
    return m_size - m_position;
}

std::size_t ByteReader::Position() const {
    return m_position;
}

bool ByteReader::Little(std::size_t width, std::uint64_t& value) {
    if (width > Remaining()) {
        return false;
    }
    std::uint64_t result = 0;
    for (std::size_t i = 0; i < width; ++i) {
        result |= static_cast<std::uint64_t>(m_data[m_position + i]) << (8 * i);
    }
    m_position += width;
    value = result;
    return true;
}
