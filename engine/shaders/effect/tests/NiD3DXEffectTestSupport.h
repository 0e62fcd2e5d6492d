#pragma once

// What the effect tests share: a fixture with a renderer, a shader factory that collects the
// reports and a client folder, in which effect files written by the test are compiled by the
// Direct3D effect layer; the parser's record of a parameter by name; and a fixture that reads
// such effects into effect files, on renderers of the device kinds and vertex-shader versions
// a test asks for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "engine/shaders/effect/NiD3DXEffectFactory.h"
#include "engine/shaders/effect/NiD3DXEffectFile.h"
#include "engine/shaders/effect/NiD3DXEffectParameter.h"
#include "engine/shaders/effect/NiD3DXEffectParser.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"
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

// An effect file read from text, on a renderer of a chosen device kind; the effect-file
// factory is shut down after each test.
class EffectFileTest : public EffectTest {
protected:
    void TearDown() override {
        d3d9::Calls().SetRecording(false);
        DropFiles();
        NiD3DXEffectParameter::ReleaseBoneMatrixScratch();
        EffectTest::TearDown();
    }

    // DropFiles
    //   The fixture's files go, then the factory.
    void DropFiles() {
        m_spFile.reset();
        NiD3DXEffectFactory::Shutdown();
    }

    // MakeDevice
    //   A new renderer of that device kind (NiDX9Renderer::DEVDESC_...) whose HAL device runs
    //   vertex shaders up to uiVSVersion (the renderer library started again to describe the
    //   machine anew); the fixture's files and the factory go first.
    void MakeDevice(std::uint32_t uiDevice, DWORD uiVSVersion) {
        DropFiles();
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        NiDX9RendererInit();
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        kSystem.Adapters[0].Hal.Caps.VertexShaderVersion = uiVSVersion;
        d3d9::SetSystemDescription(std::move(kSystem));
        m_spRenderer =
            NiDX9Renderer::Create(800, 600, 0, ni_dx9_test::TargetWindow(),
                                  ni_dx9_test::TargetWindow(), 0, uiDevice, 0, 0, 0, 0, 0, 1, 0);
        ASSERT_TRUE(m_spRenderer);
        m_pkDevice = m_spRenderer->GetD3DDevice();
        // The library's start made a shader factory of its own: the reports go to ours.
        NiShaderFactory::SetInstance(m_spShaderFactory);
        NiShaderFactory::SetErrorCallback(&ni_shader_test::CollectReport);
    }

    // LoadFile
    //   The fixture's file: kSource written as pcName and compiled for the device, read with
    //   the device (loaded, handles linked).
    void LoadFile(std::string_view kSource, const char* pcName = "test.fx") {
        d3d9::ComRef<ID3DXEffect> spEffect = Compile(kSource, pcName);
        ASSERT_TRUE(spEffect);
        m_spFile = std::make_unique<NiD3DXEffectFile>();
        m_spFile->SetName(pcName);
        ASSERT_TRUE(m_spFile->SetEffect(spEffect, m_pkDevice));
    }

    // Set
    //   The fixture file's technique set of that name (the test fails for none).
    NiD3DXEffectTechniqueSet* Set(const char* pcName) {
        NiD3DXEffectTechniqueSet* pkSet = m_spFile ? m_spFile->GetTechniqueSet(pcName) : nullptr;
        EXPECT_NE(pkSet, nullptr) << pcName;
        return pkSet;
    }

    // Record
    //   Counts the layer's calls from now on.
    static void Record() {
        d3d9::Calls().SetRecording(true);
        d3d9::Calls().Clear();
    }

    std::unique_ptr<NiD3DXEffectFile> m_spFile;
};

} // namespace ni_effect_test
