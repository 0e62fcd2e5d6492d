/*
 * Grows one byte vector by appending at its end, so the order of the calls is the layout of the
 * body.
 */
#include "tools/testserver/road/BodyWriter.h"

#include <utility>

#include "platform/system/LittleEndian.h"

namespace {

// The width is sizeof(T), so the argument's type decides it, not its value: U16(3504), which is
// 0x0DB0, appends B0 0D.
template <typename T>
void AppendField(std::vector<std::uint8_t>& bytes, T value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    LittleEndian::Store(bytes.data() + at, value);
}

} // namespace

BodyWriter& BodyWriter::U8(std::uint8_t value) {
    m_bytes.push_back(value);
    return *this;
}

BodyWriter& BodyWriter::U16(std::uint16_t value) {
    AppendField(m_bytes, value);
    return *this;
}

BodyWriter& BodyWriter::U32(std::uint32_t value) {
    AppendField(m_bytes, value);
    return *this;
}

BodyWriter& BodyWriter::U64(std::uint64_t value) {
    AppendField(m_bytes, value);
    return *this;
}

// The span must not point into this writer's own bytes, as the insert can move them.
BodyWriter& BodyWriter::Bytes(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

BodyWriter& BodyWriter::Zeros(std::size_t count) {
    m_bytes.insert(m_bytes.end(), count, std::uint8_t{0});
    return *this;
}

std::vector<std::uint8_t> BodyWriter::Take() {
    return std::exchange(m_bytes, {});
}
