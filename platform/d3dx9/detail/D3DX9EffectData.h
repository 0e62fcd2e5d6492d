#pragma once

// An effect as the effect parser reads it: its parameters and annotations with their values,
// the shader functions its passes and shader variables compile to, and its techniques, whose
// passes hold their state assignments in order and, for their shaders, the registers each
// parameter they read goes to and the samplers they sample.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9ShaderValues.h"

namespace d3dx9 {

constexpr std::size_t kNoEffectItem = static_cast<std::size_t>(-1);

// What a pass assignment sets.
enum class EffectStateKind {
    Render,
    TextureStage,
    Sampler,
    Texture,
    VertexShader,
    PixelShader,
    VertexConstant,
    PixelConstant,
    Transform,
    Fvf,
};

// How a state's value is read from a number or a parameter.
enum class EffectValueKind {
    Dword, // an integer (an enumeration value, bits, a count)
    Float, // the bits of a float
    Color, // a D3DCOLOR, from a number or a float3 or float4 parameter
    Texture,
    Shader,
    Matrix,    // transforms: a 4 x 4 matrix parameter
    Constants, // shader constants: registers
};

// The register set of a shader-constant state.
enum class EffectConstantSet { Float, Int, Bool };

struct EffectAssignment {
    EffectStateKind Kind = EffectStateKind::Render;
    EffectValueKind Value = EffectValueKind::Dword;
    DWORD State = 0; // the render, stage or sampler state; the transform state
    DWORD Index = 0; // the stage or sampler; the first register of a constant state
    DWORD Literal = 0;
    EffectConstantSet Set = EffectConstantSet::Float;
    DWORD Count = 0;                       // registers of a constant state; 0: the parameter's
    std::vector<DWORD> Registers;          // a constant state's numbers, four per register
    std::size_t Parameter = kNoEffectItem; // <p> or (p)
    std::size_t Shader = kNoEffectItem;    // shader states; none with no parameter is NULL
    std::size_t Line = 0;
};

struct EffectParameter {
    std::string Name;
    std::string Semantic;
    D3DXPARAMETER_CLASS Class = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE Type = D3DXPT_FLOAT;
    UINT Rows = 1;
    UINT Columns = 1;
    UINT Elements = 0; // 0 for no array
    DWORD Flags = 0;   // D3DX_PARAMETER_*
    std::vector<std::size_t> Annotations;
    // Numbers: Rows x Columns values an element, row by row, as 4-byte values of the type
    // (float bits, integers, 0 or 1).
    std::vector<DWORD> Values;
    std::string String;
    std::vector<EffectAssignment> SamplerStates; // a sampler's sampler_state
    std::size_t Shader = kNoEffectItem;          // a shader variable's function; none: NULL
    std::size_t Line = 0;

    bool IsNumeric() const {
        return Type == D3DXPT_BOOL || Type == D3DXPT_INT || Type == D3DXPT_FLOAT;
    }
    bool IsMatrix() const { return Class == D3DXPC_MATRIX_ROWS || Class == D3DXPC_MATRIX_COLUMNS; }
    bool IsTexture() const { return Type >= D3DXPT_TEXTURE && Type <= D3DXPT_TEXTURECUBE; }
    bool IsSampler() const { return Type >= D3DXPT_SAMPLER && Type <= D3DXPT_SAMPLERCUBE; }
    bool IsShader() const { return Type == D3DXPT_VERTEXSHADER || Type == D3DXPT_PIXELSHADER; }
    UINT ElementCount() const { return Elements == 0 ? 1 : Elements; }
};

// A shader function of the effect: a token stream the high-level compiler or the assembler
// made, and the constants its table lists.
struct EffectShader {
    std::vector<DWORD> Code;
    bool Pixel = false;
    std::size_t Line = 0;
    std::string Key; // what it was made from, so that equal compiles share it
};

constexpr std::uint32_t kNoEffectTarget = static_cast<std::uint32_t>(-1);

// A parameter a pass shader reads: its registers as the shader's table gives them.
struct EffectUpload {
    std::size_t Parameter = 0;
    bool Pixel = false;
    D3DXREGISTER_SET Set = D3DXRS_FLOAT4;
    UINT First = 0;
    UINT Count = 0;
    // Where each value of the parameter goes among the registers' values (four a float or
    // integer register, one a boolean register); none for a value the registers lack.
    std::vector<std::uint32_t> Targets;
    bool Dense = false; // the values fill every one of the registers' values
};

// A sampler a pass shader samples, at its device sampler number.
struct EffectSamplerUse {
    std::size_t Parameter = 0;
    DWORD Sampler = 0;
};

struct EffectPass {
    std::string Name;
    bool Named = false;
    std::vector<std::size_t> Annotations;
    std::vector<EffectAssignment> Assignments;
    std::size_t VertexShader = kNoEffectItem; // the shaders the pass leaves set
    std::size_t PixelShader = kNoEffectItem;
    std::vector<EffectUpload> Uploads;
    std::vector<EffectSamplerUse> Samplers;
    std::size_t Line = 0;
};

struct EffectTechnique {
    std::string Name;
    bool Named = false;
    std::vector<std::size_t> Annotations;
    std::vector<EffectPass> Passes;
    std::vector<std::size_t> Used; // the parameters its passes use, ascending
    std::size_t Line = 0;
};

struct EffectData {
    std::vector<EffectParameter> Parameters; // top-level parameters and annotations
    std::vector<std::size_t> TopLevel;
    std::vector<EffectShader> Shaders;
    std::vector<EffectTechnique> Techniques;
    UINT Functions = 0;
    std::size_t LargestUpload = 0; // registers, for the effect's scratch
};

} // namespace d3dx9
