#pragma once

// One texture stage of a shader pass. The device limits every stage is checked against are
// process-wide; the renderer sets them from the device capabilities when it is made.

#include <cstdint>

class NiD3DTextureStage {
public:
    // SetMaxTextureBlendStages / SetMaxSimultaneousTextures / SetMaxSamplerStages
    //   The device limits; each is 2 until the renderer sets it.
    static void SetMaxTextureBlendStages(std::uint32_t uiStages) {
        ms_uiMaxTextureBlendStages = uiStages;
    }
    static void SetMaxSimultaneousTextures(std::uint32_t uiTextures) {
        ms_uiMaxSimultaneousTextures = uiTextures;
    }
    static void SetMaxSamplerStages(std::uint32_t uiSamplers) {
        ms_uiMaxSamplerStages = uiSamplers;
    }

    static std::uint32_t GetMaxTextureBlendStages() { return ms_uiMaxTextureBlendStages; }
    static std::uint32_t GetMaxSimultaneousTextures() { return ms_uiMaxSimultaneousTextures; }
    static std::uint32_t GetMaxSamplerStages() { return ms_uiMaxSamplerStages; }

private:
    inline static std::uint32_t ms_uiMaxTextureBlendStages = 2;
    inline static std::uint32_t ms_uiMaxSimultaneousTextures = 2;
    inline static std::uint32_t ms_uiMaxSamplerStages = 2;
};
