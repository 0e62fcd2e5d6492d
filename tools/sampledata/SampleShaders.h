#pragma once

// The sample data's "shader" folder: three text shader files that the client's shader start-up
// compiles into binary shaders beside them, and the program files two of them name.
// - "SampleFixed.NSF": shader SampleFixed, fixed function, the base map times the vertex
//   colour in one texture stage;
// - "SampleTinted.NSF": shader SampleTinted, vertex and pixel assembly programs fed by a
//   constant map of a defined, an attribute, a global and an operator entry (the vertex
//   colour times the tint attribute, plus the tint times the global scale attribute, one
//   half);
// - "SampleLit.NSF": shader SampleLit, both functions of one high-level program file, the base
//   map tinted by a colour attribute of the pixel constant map.
// The program files are "SampleTint.vsh", "SampleTint.psh" and "SampleLit.hlsl".

#include <string>
#include <vector>

// The names of the sample shaders, one per text shader file, in the order above.
inline constexpr const char* kSampleShaderNames[] = {"SampleFixed", "SampleTinted", "SampleLit"};

// One file of the shader folder: its name and its bytes.
struct SampleShaderFile {
    const char* m_pcName;
    std::string m_kText;
};

// SampleShaderFiles
//   Every file of the shader folder: the three text shader files, then the program files.
std::vector<SampleShaderFile> SampleShaderFiles();

// WriteSampleShaders
//   Writes every file of SampleShaderFiles into folder/shader (made when missing) and returns
//   true; false with error naming the file that failed.
bool WriteSampleShaders(const std::string& folder, std::string& error);
