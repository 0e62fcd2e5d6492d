#include "testkit/ByteReader.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

ByteReader::ByteReader(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

template <typename T>
bool ByteReader::Field(T& value) {
    if (!LittleEndian::Load(m_data, m_size, m_position, value)) {
        return false;
    }
    m_position += sizeof(T);
    return true;
}

bool ByteReader::U8(std::uint8_t& value) {
    return Field(value);
}

bool ByteReader::U16(std::uint16_t& value) {
    return Field(value);
}

bool ByteReader::U32(std::uint32_t& value) {
    return Field(value);
}

bool ByteReader::U64(std::uint64_t& value) {
    return Field(value);
}

bool ByteReader::I32(std::int32_t& value) {
    return Field(value);
}

bool ByteReader::Float(float& value) {
    return Field(value);
}

bool ByteReader::Double(double& value) {
    return Field(value);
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
