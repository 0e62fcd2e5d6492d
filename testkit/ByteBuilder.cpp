#include "testkit/ByteBuilder.h"

#include <cstring>

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE-754 widths expected");

ByteBuilder& ByteBuilder::U8(std::uint8_t value) {
    return Little(value, 1);
}

ByteBuilder& ByteBuilder::U16(std::uint16_t value) {
    return Little(value, 2);
}

ByteBuilder& ByteBuilder::U32(std::uint32_t value) {
    return Little(value, 4);
}

ByteBuilder& ByteBuilder::U64(std::uint64_t value) {
    return Little(value, 8);
}

ByteBuilder& ByteBuilder::I32(std::int32_t value) {
    return Little(static_cast<std::uint32_t>(value), 4);
}

ByteBuilder& ByteBuilder::Float(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return Little(bits, 4);
}

ByteBuilder& ByteBuilder::Double(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return Little(bits, 8);
}

ByteBuilder& ByteBuilder::Bytes(const void* data, std::size_t size) {
    if (data != nullptr) {
        const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    return *this;
}

ByteBuilder& ByteBuilder::Text(std::string_view text) {
    return Bytes(text.data(), text.size());
}

ByteBuilder& ByteBuilder::SizedText(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    return Text(text);
}

const std::uint8_t* ByteBuilder::Data() const {
    return m_bytes.empty() ? nullptr : m_bytes.data();
}

std::size_t ByteBuilder::Size() const {
    return m_bytes.size();
}

ByteBuilder& ByteBuilder::Little(std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return *this;
}
