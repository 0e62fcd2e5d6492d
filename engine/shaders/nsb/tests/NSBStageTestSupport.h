#pragma once

// What the pass and texture-stage tests share: record fixtures written field by field in
// either byte order, and the smallest stage record of each form.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/shaders/nsb/tests/NSBTestSupport.h"

namespace nsb_test {

// Fields
//   A record's fields as a file in either byte order holds them: every u32 and float (string
//   lengths included) turned around when swapped, the characters never.
class Fields {
public:
    explicit Fields(bool bSwap) : m_bSwap(bSwap) {}

    Fields& U32(std::uint32_t uiValue) {
        m_kBuilder.U32(m_bSwap ? __builtin_bswap32(uiValue) : uiValue);
        return *this;
    }
    Fields& Float(float fValue) {
        std::uint32_t uiBits = 0;
        std::memcpy(&uiBits, &fValue, 4);
        return U32(uiBits);
    }
    Fields& Floats(const float* pfValues, std::uint32_t uiCount) {
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            Float(pfValues[ui]);
        }
        return *this;
    }
    // Text
    //   A string: its length, then its characters (nothing more for an empty one).
    Fields& Text(std::string_view kText) {
        U32(static_cast<std::uint32_t>(kText.size()));
        m_kBuilder.Text(kText);
        return *this;
    }
    Fields& Append(const Bytes& kBytes) {
        m_kBuilder.Bytes(kBytes.data(), kBytes.size());
        return *this;
    }

    Bytes Get() const { return BytesOf(m_kBuilder); }
    bool Swapped() const { return m_bSwap; }

private:
    bool m_bSwap;
    ByteBuilder m_kBuilder;
};

// PutStage
//   A stage record without groups or global name: index, texture flags, in use, the matrix
//   (uiIndex + 1 on the diagonal), transform flags and, when asked, the object flags.
inline void PutStage(Fields& kFields, std::string_view kName, std::uint32_t uiIndex,
                     std::uint32_t uiTextureFlags, bool bObjFlags, std::uint32_t uiObjFlags = 0) {
    kFields.Text(kName).U32(uiIndex).U32(uiTextureFlags).U32(0).U32(0).U32(1);
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        kFields.Float(ui % 5 == 0 ? static_cast<float>(uiIndex + 1) : 0.0f);
    }
    kFields.U32(0x3).Text("");
    if (bObjFlags) {
        kFields.U32(uiObjFlags);
    }
}

} // namespace nsb_test
