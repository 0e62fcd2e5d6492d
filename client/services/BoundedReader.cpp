#include "client/services/BoundedReader.h"

#include <cstring>

BoundedReader::BoundedReader(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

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
