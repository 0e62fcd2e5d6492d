#pragma once

// What the effect tests share: effect files written to a scratch folder and compiled for the
// test's device or without one, with their error texts.

#include <string>
#include <string_view>

#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

namespace d3dx9test {

struct CompiledEffect {
    HRESULT Result = E_FAIL;
    Ref<ID3DXEffect> Effect;
    std::string Errors;
    std::string Path;
};

// A device and a folder for effect files, with the layer reset around each test.
class EffectTest : public ShaderTest {
protected:
    // CreateEffect
    //   The source written as name and compiled for the device; a result and an effect (or
    //   an error text) that agree.
    CompiledEffect CreateEffect(std::string_view source, DWORD flags = 0,
                                const std::string& name = "effect.fx") {
        CompiledEffect compiled;
        compiled.Path = m_folder.Write(name, source);
        Ref<ID3DXBuffer> errors;
        compiled.Result =
            D3DXCreateEffectFromFileA(m_device.Get(), compiled.Path.c_str(), nullptr, nullptr,
                                      flags, nullptr, compiled.Effect.Out(), errors.Out());
        EXPECT_EQ(SUCCEEDED(compiled.Result), static_cast<bool>(compiled.Effect));
        EXPECT_EQ(SUCCEEDED(compiled.Result), !errors) << TextOf(errors.Get());
        compiled.Errors = TextOf(errors.Get());
        return compiled;
    }

    // Effect
    //   The effect of a source that must compile.
    Ref<ID3DXEffect> Effect(std::string_view source, DWORD flags = 0) {
        CompiledEffect compiled = CreateEffect(source, flags);
        EXPECT_EQ(compiled.Result, D3D_OK) << compiled.Errors;
        return compiled.Effect;
    }

    ScratchFolder m_folder;
};

} // namespace d3dx9test
