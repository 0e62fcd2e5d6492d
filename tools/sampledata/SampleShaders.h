#pragma once

// The sample data's "shader" folder: three text shader files that the client's shader start-up
// compiles into binary shaders beside them, the program files two of them name, and two effect
// files.
// - "SampleFixed.NSF": shader SampleFixed, fixed function, the base map times the vertex
//   colour in one texture stage;
// - "SampleTinted.NSF": shader SampleTinted, vertex and pixel assembly programs fed by a
//   constant map of a defined, an attribute, a global and an operator entry (the vertex
//   colour times the tint attribute, plus the tint times the global scale attribute, one
//   half);
// - "SampleLit.NSF": shader SampleLit, both functions of one high-level program file, the base
//   map tinted by a colour attribute of the pixel constant map.
// The program files are "SampleTint.vsh", "SampleTint.psh" and "SampleLit.hlsl".
//
// Beside them two effect files, which the effect-file library compiles as they are:
// - "SampleEffect.fx": shader SampleEffect of two techniques, implementation 0 the base map
//   tinted by the attribute Tint and lit by the geometry's first directional light (its world
//   direction and diffuse colour, with a fifth of the light as ambient), implementation 1 the
//   tinted base map pulsing with the time; both through the world-view-projection and world
//   matrices;
// - "SampleEffectFlat.fx": shader SampleEffectFlat (a technique without "shadername"), the
//   colour attribute FlatColor alone.
// The character skinning effect files follow (SampleSkinningShaders.h).

#include <string>
#include <vector>

// The names of the sample shaders, one per text shader file, in the order above.
inline constexpr const char* kSampleShaderNames[] = {"SampleFixed", "SampleTinted", "SampleLit"};

// The names of the sample effect shaders, one per effect file, in the order above.
inline constexpr const char* kSampleEffectShaderNames[] = {"SampleEffect", "SampleEffectFlat"};

// One file of the shader folder: its name and its bytes.
struct SampleShaderFile {
    const char* m_pcName;
    std::string m_kText;
};

// SampleShaderFiles
//   Every file of the shader folder: the three text shader files, the program files, then the
//   effect files and the glow's (SampleGlowShaders.h).
std::vector<SampleShaderFile> SampleShaderFiles();

// WriteSampleShaders
//   Writes every file of SampleShaderFiles into folder/shader (made when missing) and returns
//   true; false with error naming the file that failed.
bool WriteSampleShaders(const std::string& folder, std::string& error);
