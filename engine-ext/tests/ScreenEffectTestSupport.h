#pragma once

// What the screen-effect tests share: a shader library that answers chosen effect names with
// shaders that draw nothing but note each quad they are asked to draw (the shader, the
// render-target group in use and the "g_ScreenSift" value at that moment), and the glow's
// global constants registered as its loaded effect files would register them.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/render/NiRenderer.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"
#include "engine/renderer/shader/NiD3DShaderLibrary.h"

namespace screen_effect_test {

// One quad a recording shader was asked to draw.
struct ShaderDraw {
    std::string m_kShader;
    const NiRenderTargetGroup* m_pkTarget = nullptr;
    float m_afSift[2] = {};
};

// Draws
//   The draws noted since the last clear, in order.
inline std::vector<ShaderDraw>& Draws() {
    static std::vector<ShaderDraw> s_kDraws;
    return s_kDraws;
}

// ReadGlobal
//   The first uiCount floats of a global constant; empty when it is not registered.
inline std::vector<float> ReadGlobal(const char* pcName, std::uint32_t uiCount) {
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    if (!NiD3DShaderFactory::GetGlobalConstant(pcName, uiSize, pvData) || !pvData ||
        uiSize < uiCount * sizeof(float)) {
        return {};
    }
    std::vector<float> kValues(uiCount);
    std::memcpy(kValues.data(), pvData, uiCount * sizeof(float));
    return kValues;
}

class RecordingShader : public NiD3DShaderInterface {
public:
    static constexpr std::uint32_t kBest = 0xFFFFFFFF;

    explicit RecordingShader(const char* pcName) { SetName(pcName); }

    // ~RecordingShader
    //   Leaves the factory's cache and the renderer's list, as the renderer's shaders do.
    ~RecordingShader() override {
        NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
        if (pkFactory && GetName()) {
            pkFactory->RemoveShader(GetName(), GetImplementation());
            pkFactory->RemoveShader(GetName(), kBest);
        }
        if (pkFactory && pkFactory->GetD3DRenderer()) {
            pkFactory->GetD3DRenderer()->ReleaseD3DShader(this);
        }
    }

    std::uint32_t PreProcessPipeline(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                     const NiPropertyState*, const NiDynamicEffectState*,
                                     const NiTransform&, const NiBound&) override {
        ShaderDraw kDraw;
        kDraw.m_kShader = GetName() ? GetName() : "";
        if (NiRenderer* pkRenderer = NiRenderer::GetRenderer()) {
            kDraw.m_pkTarget = pkRenderer->GetCurrentRenderTargetGroup();
        }
        const std::vector<float> kSift = ReadGlobal("g_ScreenSift", 2);
        if (kSift.size() == 2) {
            kDraw.m_afSift[0] = kSift[0];
            kDraw.m_afSift[1] = kSift[1];
        }
        Draws().push_back(kDraw);
        return 0;
    }
};

// A library answering its names, each with one recording shader made at the first question.
class EffectShaderLibrary : public NiD3DShaderLibrary {
public:
    explicit EffectShaderLibrary(std::vector<std::string> kNames)
        : NiD3DShaderLibrary("ScreenEffectTestLibrary"), m_kNames(std::move(kNames)) {}

    NiShader* GetShader(NiRenderer*, const char* pcName, std::uint32_t) override {
        for (const std::string& kName : m_kNames) {
            if (pcName && kName == pcName) {
                for (const NiRefPtr<RecordingShader>& spShader : m_kShaders) {
                    if (kName == spShader->GetName()) {
                        return spShader;
                    }
                }
                m_kShaders.push_back(new RecordingShader(pcName));
                return m_kShaders.back();
            }
        }
        return nullptr;
    }

private:
    std::vector<std::string> m_kNames;
    std::vector<NiRefPtr<RecordingShader>> m_kShaders;
};

// The glow's effect files: the composite and its three filters.
inline std::vector<std::string> GlowShaderNames() {
    return {"FxGlowScreenEffect", "FxDownScale4x4Filter", "FxGlownessBlurringFilter",
            "FxBlurringFilter"};
}

// InstallLibrary
//   A library of those names, registered with the factory (which holds it); null without a
//   factory.
inline EffectShaderLibrary* InstallLibrary(std::vector<std::string> kNames) {
    NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
    if (!pkFactory) {
        return nullptr;
    }
    NiRefPtr<EffectShaderLibrary> spLibrary = new EffectShaderLibrary(std::move(kNames));
    pkFactory->InsertLibrary(spLibrary);
    return spLibrary;
}

// RegisterGlowConstants
//   The glow's global constants with their sizes, as the loaded effect files declare them.
inline void RegisterGlowConstants() {
    using Entry = NiD3DShaderConstantMapEntry;
    const std::pair<const char*, std::pair<std::uint32_t, std::uint32_t>> akConstants[] = {
        {"g_ScreenSift", {Entry::ATTRIB_TYPE_POINT2, 8}},
        {"g_fDownScaleOffsets", {Entry::ATTRIB_TYPE_ARRAY, 128}},
        {"g_fGlowness", {Entry::ATTRIB_TYPE_FLOAT, 4}},
        {"g_fBlendFactor", {Entry::ATTRIB_TYPE_FLOAT, 4}},
        {"g_fSampleWeights", {Entry::ATTRIB_TYPE_ARRAY, 256}},
        {"g_fSampleOffsets", {Entry::ATTRIB_TYPE_ARRAY, 128}},
    };
    for (const auto& [pcName, kTypeAndSize] : akConstants) {
        const std::vector<std::uint8_t> kZeros(kTypeAndSize.second, 0);
        NiD3DShaderFactory::RegisterGlobalConstant(pcName, kTypeAndSize.first, kTypeAndSize.second,
                                                   kZeros.data());
    }
}

} // namespace screen_effect_test
