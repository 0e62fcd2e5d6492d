#pragma once

// What the binary shader record tests share: records written into bytes in either byte order,
// streams over bytes, the current NSB version set for one test and the shader factory's reports
// collected.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "testkit/ByteBuilder.h"

namespace nsb_test {

using Bytes = std::vector<std::uint8_t>;

// BytesOf
//   The bytes a builder holds.
inline Bytes BytesOf(const ByteBuilder& kBuilder) {
    return Bytes(kBuilder.Data(), kBuilder.Data() + kBuilder.Size());
}

// Written
//   What fnWrite (stream -> bool) writes into a stream that swaps when asked; the test fails
//   when fnWrite answers false.
template <class TWRITE>
Bytes Written(bool bSwap, TWRITE&& fnWrite) {
    NiMemStream kStream;
    kStream.SetEndianSwap(bSwap);
    EXPECT_TRUE(fnWrite(kStream));
    const std::uint32_t uiSize = kStream.GetSize();
    std::unique_ptr<char[]> spBuffer = kStream.GetBuffer();
    const auto* pucBytes = reinterpret_cast<const std::uint8_t*>(spBuffer.get());
    return Bytes(pucBytes, pucBytes + uiSize);
}

// Reader
//   A stream over a copy of the bytes, swapping when asked.
class Reader {
public:
    explicit Reader(Bytes kBytes, bool bSwap = false)
        : m_kBytes(std::move(kBytes)),
          m_kStream(m_kBytes.data(), static_cast<std::uint32_t>(m_kBytes.size())) {
        m_kStream.SetEndianSwap(bSwap);
    }
    NiMemStream& Stream() { return m_kStream; }
    std::uint64_t Left() { return m_kStream.GetRemainingBytes(); }

private:
    Bytes m_kBytes;
    NiMemStream m_kStream;
};

// Prefix
//   The first uiCount bytes.
inline Bytes Prefix(const Bytes& kBytes, std::size_t uiCount) {
    return Bytes(kBytes.begin(), kBytes.begin() + static_cast<std::ptrdiff_t>(uiCount));
}

// U32At
//   The little-endian u32 at an offset.
inline std::uint32_t U32At(const Bytes& kBytes, std::size_t uiAt) {
    return static_cast<std::uint32_t>(kBytes.at(uiAt)) |
           (static_cast<std::uint32_t>(kBytes.at(uiAt + 1)) << 8) |
           (static_cast<std::uint32_t>(kBytes.at(uiAt + 2)) << 16) |
           (static_cast<std::uint32_t>(kBytes.at(uiAt + 3)) << 24);
}

// FloatAt
//   The little-endian float at an offset.
inline float FloatAt(const Bytes& kBytes, std::size_t uiAt) {
    const std::uint32_t uiBits = U32At(kBytes, uiAt);
    float fValue = 0.0f;
    std::memcpy(&fValue, &uiBits, 4);
    return fValue;
}

// ScopedReadVersion
//   Sets the current NSB version for a scope and puts back the one before.
class ScopedReadVersion {
public:
    explicit ScopedReadVersion(std::uint32_t uiVersion) : m_uiOld(NSBGetReadVersion()) {
        NSBSetReadVersion(uiVersion);
    }
    ~ScopedReadVersion() { NSBSetReadVersion(m_uiOld); }
    ScopedReadVersion(const ScopedReadVersion&) = delete;
    ScopedReadVersion& operator=(const ScopedReadVersion&) = delete;

private:
    std::uint32_t m_uiOld;
};

// ReportTest
//   A fixture with a shader factory installed whose error reports are collected.
class ReportTest : public testing::Test {
protected:
    void SetUp() override {
        m_spFactory = new ni_shader_test::ReportingShaderFactory;
        NiShaderFactory::SetInstance(m_spFactory);
        NiShaderFactory::SetErrorCallback(&ni_shader_test::CollectReport);
        ni_shader_test::Reports().clear();
    }
    void TearDown() override {
        NiShaderFactory::SetInstance(nullptr);
        m_spFactory = nullptr;
        ni_shader_test::Reports().clear();
        NSBSetReadVersion(NSB_VERSION);
    }

    // Reports
    //   The texts reported since the test began.
    static const std::vector<std::string>& Reports() { return ni_shader_test::Reports(); }

    NiRefPtr<NiShaderFactory> m_spFactory;
};

} // namespace nsb_test
