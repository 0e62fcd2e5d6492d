#include "testkit/ByteBuilder.h"

#include "platform/system/LittleEndian.h"

template <typename T>
ByteBuilder& ByteBuilder::Field(T value) {
    const std::size_t at = m_bytes.size();
    m_bytes.resize(at + sizeof(T));
    LittleEndian::Store(m_bytes.data() + at, value);
    return *this;
}

ByteBuilder& ByteBuilder::U8(std::uint8_t value) {
    return Field(value);
}

ByteBuilder& ByteBuilder::U16(std::uint16_t value) {
    return Field(value);
}

ByteBuilder& ByteBuilder::U32(std::uint32_t value) {
    return Field(value);
}

ByteBuilder& ByteBuilder::U64(std::uint64_t value) {
    return Field(value);
}

ByteBuilder& ByteBuilder::I32(std::int32_t value) {
    return Field(value);
}

ByteBuilder& ByteBuilder::Float(float value) {
    return Field(value);
}

ByteBuilder& ByteBuilder::Double(double value) {
    return Field(value);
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
