#pragma once

// The record the effect parser describes one technique of an effect with: its name, the
// annotations the engine reads ("shadername", "implementation", the requirement annotations)
// and the highest shader versions its passes use. The parser keeps one record and refills it
// for every technique, so it holds until the next technique is read; whoever keeps something
// copies it. Texts point into the effect's own storage and live as long as the effect.

#include <cstdint>

class NiD3DXEffectTechniqueDesc {
public:
    // The binormal-tangent methods of the "nbtmethod" annotation, as the geometry data keeps
    // them.
    static constexpr std::uint32_t NBT_METHOD_NONE = 0x0000;
    static constexpr std::uint32_t NBT_METHOD_RUD = 0x1000;
    static constexpr std::uint32_t NBT_METHOD_ATI = 0x3000;

    // Clear
    //   No texts, implementation 0, versions 0, every flag false.
    void Clear() { *this = NiD3DXEffectTechniqueDesc(); }

    const char* m_pcName = nullptr;
    const char* m_pcShaderName = nullptr;          // "shadername"
    const char* m_pcDesc = nullptr;                // "desc", "description" or "uihelp"
    std::int32_t m_iImplementation = 0;            // "implementation"
    std::uint32_t m_uiPSVersion = 0;               // the highest pixel-shader version token
    std::uint32_t m_uiVSVersion = 0;               // the highest vertex-shader version token
    std::uint32_t m_uiUserVersion = 0;             // "userversion"
    std::uint32_t m_uiBonesPerPartition = 0;       // "bonesperpartition"
    std::uint32_t m_uiNBTMethod = NBT_METHOD_NONE; // "nbtmethod"
    bool m_bUsesNiRenderState = false;             // "usesnirenderstate"
    bool m_bUsesNiLightState = false;              // "usesnilightstate"
    bool m_bSoftwareVPRequired = false;            // "softwarevprequired"
    bool m_bSoftwareVPFallback = false;            // "softwarevpfallback"
};
