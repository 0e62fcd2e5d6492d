#pragma once

// What the constant-map tests share: a fixture with a renderer, a vertex program of it, a
// map, a geometry with its property and effect states, the upload with those, register reads
// as floats or raw words, a debug-output capture, and small matrix helpers of their own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "platform/system/DebugOutput.h"

namespace ni_cmap_test {

using Entry = NiD3DShaderConstantMapEntry;
using Map = NiD3DShaderConstantMap;

// A 4x4 matrix row by row.
using Matrix = std::vector<float>;

// Multiply
//   A x B of two 4x4 matrices.
inline Matrix Multiply(const Matrix& kA, const Matrix& kB) {
    Matrix kOut(16, 0.0f);
    for (std::size_t r = 0; r < 4; r++) {
        for (std::size_t c = 0; c < 4; c++) {
            for (std::size_t k = 0; k < 4; k++) {
                kOut[r * 4 + c] += kA[r * 4 + k] * kB[k * 4 + c];
            }
        }
    }
    return kOut;
}

// Transpose
inline Matrix Transpose(const Matrix& kA) {
    Matrix kOut(16);
    for (std::size_t r = 0; r < 4; r++) {
        for (std::size_t c = 0; c < 4; c++) {
            kOut[c * 4 + r] = kA[r * 4 + c];
        }
    }
    return kOut;
}

// FromD3D
//   The sixteen values of a Direct3D matrix.
inline Matrix FromD3D(const D3DMATRIX& kMatrix) {
    return Matrix(&kMatrix.m[0][0], &kMatrix.m[0][0] + 16);
}

// Identity
inline Matrix Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// ExpectNear
//   Every value within fTolerance, with a label.
inline void ExpectNear(const std::vector<float>& kActual, const std::vector<float>& kExpected,
                       const std::string& kLabel, float fTolerance = 1e-4f) {
    ASSERT_EQ(kActual.size(), kExpected.size()) << kLabel;
    for (std::size_t ui = 0; ui < kActual.size(); ui++) {
        EXPECT_NEAR(kActual[ui], kExpected[ui], fTolerance) << kLabel << " [" << ui << "]";
    }
}

// Words
//   The bits of floats.
inline std::vector<std::uint32_t> Words(const std::vector<float>& kValues) {
    std::vector<std::uint32_t> kWords(kValues.size());
    std::memcpy(kWords.data(), kValues.data(), kValues.size() * 4);
    return kWords;
}

class ConstantMapTest : public ni_shader_test::ProgramTest {
protected:
    void SetUp() override {
        ni_shader_test::ProgramTest::SetUp();
        m_spProgram = new NiD3DVertexShader(m_spRenderer);
        m_spMap = new NiDX9ShaderConstantMap(m_spRenderer);
        m_spGeometry = new NiTriShape;
        m_spState = new NiPropertyState;
        m_spEffects = new NiDynamicEffectState;
        m_kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 1.0f);
        m_kOldSink = SetDebugOutputSink([this](const char* pcText) { m_kDebug.push_back(pcText); });
    }

    void TearDown() override {
        SetDebugOutputSink(m_kOldSink);
        m_spMap = nullptr;
        m_spProgram = nullptr;
        m_spGeometry = nullptr;
        m_spState = nullptr;
        m_spEffects = nullptr;
        ni_shader_test::ProgramTest::TearDown();
    }

    // Upload
    //   The map's upload with the fixture's geometry, states, world and bound; true when an
    //   entry failed.
    bool Upload(NiSkinInstance* pkSkin = nullptr, NiSkinPartition::Partition* pkPartition = nullptr,
                bool bShared = false) {
        return m_spMap->SetShaderConstants(m_spProgram, m_spGeometry, pkSkin, pkPartition, nullptr,
                                           m_spState, m_spEffects, m_kWorld, m_kBound, 0, bShared);
    }

    // Registers
    //   uiCount float registers from uiStart on.
    std::vector<float> Registers(UINT uiStart, UINT uiCount) {
        return VertexFloats(uiStart, uiCount);
    }

    // Add
    //   Adds an entry through AddEntry; the test stops when that fails.
    void Add(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
             std::uint32_t uiRegister, std::uint32_t uiCount, const void* pvData = nullptr,
             std::uint32_t uiSize = 0, std::uint32_t uiStride = 0) {
        ASSERT_EQ(m_spMap->AddEntry(pcKey, uiFlags, uiExtra, uiRegister, uiCount, nullptr, uiSize,
                                    uiStride, pvData, true),
                  0u)
            << pcKey;
    }

    // Fill
    //   Writes a marker value to uiCount registers, so that a register left alone shows.
    void Fill(UINT uiStart, UINT uiCount, float fValue = -7.0f) {
        std::vector<float> kValues(std::size_t{uiCount} * 4, fValue);
        ASSERT_TRUE(
            m_spRenderer->GetRenderState()->GetShaderConstantCache()->SetVertexShaderConstantF(
                uiStart, kValues.data(), uiCount, false));
    }

    // HasDebugText
    bool HasDebugText(const std::string& kText) const {
        for (const std::string& kLine : m_kDebug) {
            if (kLine == kText) {
                return true;
            }
        }
        return false;
    }

    static constexpr std::uint32_t kConstant = Entry::MAPPING_CONSTANT << Entry::MAPPING_SHIFT;
    static constexpr std::uint32_t kDefined = Entry::MAPPING_DEFINED << Entry::MAPPING_SHIFT;
    static constexpr std::uint32_t kAttribute = Entry::MAPPING_ATTRIBUTE << Entry::MAPPING_SHIFT;
    static constexpr std::uint32_t kGlobal = Entry::MAPPING_GLOBAL << Entry::MAPPING_SHIFT;
    static constexpr std::uint32_t kOperator = Entry::MAPPING_OPERATOR << Entry::MAPPING_SHIFT;
    static constexpr std::uint32_t kObject = Entry::MAPPING_OBJECT << Entry::MAPPING_SHIFT;

    NiD3DVertexShaderPtr m_spProgram;
    NiDX9ShaderConstantMapPtr m_spMap;
    NiRefPtr<NiTriShape> m_spGeometry;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    NiTransform m_kWorld;
    NiBound m_kBound;
    std::vector<std::string> m_kDebug;
    DebugOutputSink m_kOldSink;
};

} // namespace ni_cmap_test
