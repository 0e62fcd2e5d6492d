#pragma once

// The skinning shaders of character, mount and equipment models: the process-wide choice of
// the named shaders of the shader library for skinned geometry (with or without outline) and
// the rules that give one geometry its shader. Geometry the skinning shaders cannot serve
// keeps its shader or, while the toon switch is on, goes to the toon register.

#include <cstdint>
#include <string>

class NiGeometry;
class NiNode;

// The shader names of the library (implementation -1, the best one).
inline constexpr const char kSkinningBaseMap[] = "FxSkinningBaseMap";
inline constexpr const char kSkinningHairDetailMap[] = "FxSkinningHairDetailMap";
inline constexpr const char kSkinningBaseMapWithOutLine[] = "FxSkinningBaseMapWithOutLine";
inline constexpr const char kSkinningDMWithOutLine[] = "FxSkinningDMWithOutLine";
inline constexpr const char kSkinningSpactralGlow[] = "FxSkinning_SpactralGlow";
inline constexpr const char kNoSkinningSpactralGlow[] = "FxNoSkinning_SpactralGlow";
inline constexpr const char kSkinningGreyscale[] = "FxSkinning_Greyscale";
inline constexpr const char kNoSkinningGreyscale[] = "FxNoSkinning_Greyscale";

// The implementation every skinning shader is asked for: the best one.
inline constexpr std::uint32_t kSkinningShaderImplementation = 0xFFFFFFFF;

// SetToonSwitch / GetToonSwitch
//   The process-wide toon switch (off at start): while it is on, geometry the skinning shaders
//   cannot serve goes to the global toon register.
void SetToonSwitch(bool bOn);
bool GetToonSwitch();

class SkinningShaderDefaults {
public:
    // SkinningShaderDefaults
    //   The outline names when the shader factory has "FxSkinningBaseMapWithOutLine", else
    //   the plain names with m_bOutline 0. Get makes the process-wide one on first use.
    SkinningShaderDefaults();
    virtual ~SkinningShaderDefaults();

    SkinningShaderDefaults(const SkinningShaderDefaults&) = delete;
    SkinningShaderDefaults& operator=(const SkinningShaderDefaults&) = delete;

    // Get
    //   The process-wide defaults, made on first use and destroyed at exit.
    static SkinningShaderDefaults& Get();

    // SetOutline
    //   On: the outline names when the factory has "FxSkinningBaseMapWithOutLine" (true),
    //   else the plain names and false. Off: the plain names, true. m_bOutline takes ucOn on
    //   success (0 on a failure).
    bool SetOutline(std::uint8_t ucOn);

    // Apply
    //   ApplyToGeometry on every geometry below pkRoot; with the outline names, the geometry
    //   below each "NOOUTLINE" node and each "#EF" match then gets the plain shaders
    //   (ApplyPlainSkinningShader). Nothing for a null root.
    void Apply(NiNode* pkRoot);

    // ApplyPlain
    //   Apply with the plain names; the outline setting is restored afterwards.
    void ApplyPlain(NiNode* pkRoot);

    // ApplyToGeometry
    //   Gives pkGeometry the base-map or detail-map shader of the current names. Geometry
    //   without a skin partition, and geometry with a dark, gloss, glow or bump map, keeps its
    //   shader or, with the toon switch on, goes to the toon register: true. Geometry without
    //   a texturing property keeps its shader: true. False for no geometry, without a base-map
    //   texture, when the shader is missing or does not attach.
    bool ApplyToGeometry(NiGeometry* pkGeometry);

    // Shader for skinned geometry without, and with, a detail map.
    std::string m_kBaseName;
    std::string m_kDetailName;
    // 1 while the outline names are in use.
    std::uint8_t m_bOutline;
};

// ApplyPlainSkinningShader
//   Gives pkGeometry "FxSkinningHairDetailMap" (detail map) or "FxSkinningBaseMap". Geometry
//   without a skin partition, and geometry with a dark, gloss, glow or bump map, loses its
//   shader (the engine's default draws it): true. False for no geometry, without a base-map
//   texture (also without a texturing property), when the shader is missing or does not
//   attach.
bool ApplyPlainSkinningShader(NiGeometry* pkGeometry);
