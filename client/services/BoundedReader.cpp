/*
 * Reads in order from a buffer that it neither copies nor frees, so the caller must keep it alive.
 * The methods share one position; a call that fails leaves it unchanged.
 */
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

bool BoundedReader::Text(char* out, std::size_t outSize, std::size_t fieldSize) {
    if (Remaining() < fieldSize || outSize == 0) {
        return false;
    }
    const std::uint8_t* field = m_data + m_position;
    std::size_t length = 0;
    // With outSize 4 and an 8-byte field "ABCDE", this stops at length 3, leaving room for the
    // terminator; the position still moves by 8.
    while (length < fieldSize && length + 1 < outSize && field[length] != 0) {
        length++;
    }
    std::memcpy(out, field, length);
    out[length] = '\0';
    m_position += fieldSize;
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
