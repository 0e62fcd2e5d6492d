#pragma once

// The translation of a Direct3D 9 shader program into GLSL 3.30 core source, with what the
// source needs from the draw path to link and run it. A pure function of the tokens and of the
// options (the texture types and projected stages of ps 1.x, which those programs do not
// declare, and point sprites' coordinates): no GL call.
//
// What the draw path provides and matches, by name:
//   uniform vec4  vs_c[n], ps_c[n]     float constants F, n = FloatConstantCount; registers a
//                                      program defines (def) are baked in and not read
//   uniform ivec4 vs_i[16], ps_i[16]   integer constants I, the registers in IntConstantMask
//   uniform bool  vs_b[16], ps_b[16]   boolean constants B, the registers in BoolConstantMask
//   uniform samplerXX vs_s<n>, ps_s<n> one per entry of Samplers (vs_s<n> is the vertex
//                                      texture sampler D3DVERTEXTEXTURESAMPLER0 + n)
//   uniform vec4  d3d_posFixup         vertex programs: x is the factor of clip-space y (1, or -1
//                                      to draw upside down into a GL framebuffer); zw are added to
//                                      clip-space xy (after that factor) per unit of w: the
//                                      half-pixel offset that moves Direct3D's pixel centres
//                                      (on whole pixel coordinates) onto GL's, (1/width,
//                                      -x/height) for a viewport of width by height pixels.
//                                      Clip-space z is then taken from 0..w to GL's -w..w.
//   uniform vec4  d3d_fragFixup        pixel programs reading vPos (or using dsy): vPos.y is
//                                      gl_FragCoord.y * x + y (x = -1, y = height - 0.5 for a
//                                      bottom-up framebuffer; x = 1, y = -0.5 otherwise); vPos.x
//                                      is gl_FragCoord.x - 0.5
//   uniform vec4  d3d_bumpEnv[8]       ps 1.x texbem/texbeml/bem: the stage's D3DTSS_BUMPENVMAT00,
//                                      01, 10, 11 (BumpStages says which are used)
//   uniform vec2  d3d_bumpLum[8]       texbeml: the stage's D3DTSS_BUMPENVLSCALE and LOFFSET
//   vertex inputs                      layout(location = r) in vec4 d3d_v<r>, one per Inputs
//                                      entry, fed from the declaration element of that usage
//   varyings                           ShaderVaryingName: d3d_Color0/1, d3d_TexCoord0..7 (vec4)
//                                      and d3d_Fog (float) are written by every vertex program;
//                                      vs_3_0 adds one vec4 per other output semantic it declares
//   fragment outputs                   layout(location = n) out vec4 d3d_oC<n> (ColorOutputs),
//                                      gl_FragDepth when WritesDepth
// vFace reads gl_FrontFacing: the draw path keeps GL's front face matching Direct3D's cull mode.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/detail/ShaderProgram.h"

namespace d3d9 {

struct ShaderVertexInput {
    DWORD Register = 0; // v<Register>, bound at attribute location Register
    DWORD Usage = 0;    // D3DDECLUSAGE_*
    DWORD UsageIndex = 0;
};

struct ShaderVarying {
    DWORD Usage = 0; // D3DDECLUSAGE_COLOR, _TEXCOORD, _FOG or another a vs_3_0 declares
    DWORD UsageIndex = 0;
    std::string Name;
};

struct ShaderSamplerUse {
    DWORD Sampler = 0;     // the s register (ps 1.x: the texture stage)
    DWORD TextureType = 0; // D3DSTT_2D, D3DSTT_CUBE or D3DSTT_VOLUME
    std::string Name;
};

// The register file a uniform array of a compiled program is fed from.
enum class ShaderRegisterSet { Float, Int, Bool };

// A uniform array of a compiled program's GLSL (vec4, ivec4 or uvec4 by register set) and the
// registers that feed it: element i holds register FirstRegister + i (a bool register as the
// x of its uvec4).
struct ShaderUniformArray {
    std::string Name;
    ShaderRegisterSet Set = ShaderRegisterSet::Float;
    DWORD FirstRegister = 0;
    DWORD Count = 0;
};

struct ShaderTranslationOptions {
    // The texture types of the stages a ps 1.x program samples.
    DWORD TextureTypes[8] = {D3DSTT_2D, D3DSTT_2D, D3DSTT_2D, D3DSTT_2D,
                             D3DSTT_2D, D3DSTT_2D, D3DSTT_2D, D3DSTT_2D};
    // ps 1.1-1.3, per stage: 0 for coordinates taken as they are, else the coordinate count
    // (2-4) whose last component divides the others before tex samples (D3DTTFF_PROJECTED).
    BYTE Projected[8] = {};
    // Points drawn as sprites: every texture coordinate a pixel program reads is the sprite's,
    // (0, 0, 0, 1) at its top-left corner to (1, 1, 0, 1) at its bottom-right one.
    bool PointSprite = false;
};

struct ShaderTranslation {
    ShaderKind Kind = ShaderKind::Vertex;
    DWORD Version = 0;
    std::string Source; // GLSL 3.30 core

    std::string FloatConstantName; // "vs_c" or "ps_c"
    DWORD FloatConstantCount = 0;  // length of the uniform array; 0 when none is read
    std::string IntConstantName;
    DWORD IntConstantMask = 0; // bit n: the program reads i<n> from the device
    std::string BoolConstantName;
    DWORD BoolConstantMask = 0;

    std::vector<ShaderSamplerUse> Samplers;
    std::vector<ShaderVertexInput> Inputs; // vertex programs
    std::vector<ShaderVarying> Varyings;   // written by a vertex program, read by a pixel one

    DWORD ColorOutputs = 0; // bit n: d3d_oC<n> is written
    bool WritesDepth = false;
    bool ReadsPosition = false;  // vPos or dsy: d3d_fragFixup is used
    DWORD BumpStages = 0;        // bit n: d3d_bumpEnv[n] (and d3d_bumpLum[n]) are read
    DWORD ProjectableStages = 0; // ps 1.1-1.3: bit n when tex samples stage n at its coordinates

    // A program D3DX compiled from high-level source: its GLSL came with the tokens (see
    // CompiledShaderComment.h) and reads its constants through UniformArrays alone.
    bool Compiled = false;
    std::vector<ShaderUniformArray> UniformArrays;
};

// ShaderVaryingName
//   The varying that carries a semantic between the programs: "d3d_Color0", "d3d_TexCoord3",
//   "d3d_Fog", else "d3d_Usage<usage>_<index>".
std::string ShaderVaryingName(DWORD usage, DWORD usageIndex);

// TranslateShaderProgram
//   The GLSL of a program that ReadShaderProgram read, with its description.
void TranslateShaderProgram(const ShaderProgram& program, const ShaderTranslationOptions& options,
                            ShaderTranslation& translation);

// TranslateShaderCode
//   Reads the tokens (version through end token) and translates them; the read error, with
//   translation left empty, when they do not read.
ShaderReadError TranslateShaderCode(ShaderKind kind, const DWORD* code, std::size_t tokens,
                                    const ShaderTranslationOptions& options,
                                    ShaderTranslation& translation);

} // namespace d3d9
