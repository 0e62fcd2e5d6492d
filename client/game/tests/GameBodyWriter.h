#pragma once

// A message body put together field by field, little-endian, for the handler tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"

namespace game_body_test {

class BodyWriter {
public:
    BodyWriter& U8(std::uint8_t uc) {
        m_kBytes.push_back(uc);
        return *this;
    }
    BodyWriter& U16(std::uint16_t us) {
        const std::size_t uiAt = m_kBytes.size();
        m_kBytes.resize(uiAt + 2);
        LittleEndian::StoreU16(m_kBytes.data() + uiAt, us);
        return *this;
    }
    BodyWriter& U32(std::uint32_t ui) {
        const std::size_t uiAt = m_kBytes.size();
        m_kBytes.resize(uiAt + 4);
        LittleEndian::StoreU32(m_kBytes.data() + uiAt, ui);
        return *this;
    }
    BodyWriter& I32(std::int32_t i) { return U32(static_cast<std::uint32_t>(i)); }

    // Text
    //   The text in a zero-padded field of uiField bytes, cut to the field.
    BodyWriter& Text(const std::string& kText, std::size_t uiField) {
        const std::size_t uiAt = m_kBytes.size();
        m_kBytes.resize(uiAt + uiField, 0);
        std::memcpy(m_kBytes.data() + uiAt, kText.data(), std::min(kText.size(), uiField));
        return *this;
    }
    BodyWriter& Zeros(std::size_t uiCount) {
        m_kBytes.resize(m_kBytes.size() + uiCount, 0);
        return *this;
    }

    // Get
    //   A copy of the bytes, so that a body built on a temporary writer outlives it.
    std::vector<std::uint8_t> Get() const { return m_kBytes; }

private:
    std::vector<std::uint8_t> m_kBytes;
};

} // namespace game_body_test
