#pragma once

// What the effect tests share: a fixture with a renderer, a shader factory that collects the
// reports and a client folder, in which effect files written by the test are compiled by the
// Direct3D effect layer; and the parser's record of a parameter by name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "engine/shaders/effect/NiD3DXEffectParser.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3dx9/D3DX9Effect.h"

namespace ni_effect_test {

class EffectTest : public ni_shader_test::ProgramTest {
protected:
    void SetUp() override {
        ni_shader_test::ProgramTest::SetUp();
        NiD3DXEffectParser::ResetIndices();
    }

    // Compile
    //   The effect of kSource written as pcName into the client folder and compiled for the
    //   renderer's device; empty (the test failing) when it does not compile.
    d3d9::ComRef<ID3DXEffect> Compile(std::string_view kSource, const char* pcName = "test.fx") {
        Write(pcName, kSource);
        d3d9::ComRef<ID3DXEffect> spEffect;
        d3d9::ComRef<ID3DXBuffer> spErrors;
        const HRESULT hr = D3DXCreateEffectFromFileA(m_pkDevice, pcName, nullptr, nullptr, 0,
                                                     nullptr, spEffect.Out(), spErrors.Out());
        EXPECT_EQ(hr, D3D_OK) << (spErrors ? static_cast<const char*>(spErrors->GetBufferPointer())
                                           : "");
        return spEffect;
    }

    // Parse
    //   The parser's record of the top-level parameter pcName (null when it has none).
    static NiD3DXEffectParameterDesc* Parse(ID3DXBaseEffect* pkEffect, const char* pcName) {
        const D3DXHANDLE hParameter = pkEffect->GetParameterByName(nullptr, pcName);
        EXPECT_NE(hParameter, nullptr) << pcName;
        return hParameter ? NiD3DXEffectParser::ParseParameter(pkEffect, hParameter) : nullptr;
    }

    // KindOf
    //   The kind of a record, PT_NONE for null.
    static std::uint32_t KindOf(const NiD3DXEffectParameterDesc* pkDesc) {
        return pkDesc ? pkDesc->m_eParamType : NiD3DXEffectParameterDesc::PT_NONE;
    }
};

} // namespace ni_effect_test
