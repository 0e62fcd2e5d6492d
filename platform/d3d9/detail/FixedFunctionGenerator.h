#pragma once

// Generates the GLSL 3.30 core program of Direct3D 9's fixed-function pipeline for a state
// key. The text depends on the key only; every value that does not change the code is a
// uniform, listed with what it holds so the drawing side can fill it.
//
// Conventions the uniforms follow:
//   - Matrices go up as Direct3D stores them (glUniformMatrix*fv with transpose GL_FALSE); the
//     code computes M * v, which is Direct3D's row vector times matrix.
//   - Colours are 0..1 floats (a D3DCOLOR's bytes divided by 255), RGBA order.
//   - Positions and directions of lights and clip planes are in camera space.
//   - Vertex attributes sit at fixed locations by usage (FixedFunctionAttribute); each is
//     fetched as GL converts the declared type: normalised types normalised, UBYTE4 as plain
//     0..255 values, D3DCOLOR with GL_BGRA size so .rgba are its red, green, blue and alpha.
//   - Sampler uniform uTextureN reads texture unit N (stage N). Bump maps come as signed
//     values (du, dv in .rg, a luminance in .b); textures upload with Direct3D's row 0 first.
//   - Clip z runs 0..w as Direct3D's and glDepthRange takes the viewport's MinZ and MaxZ;
//     pre-transformed z goes through the same range.
//   - Flat shading expects glProvokingVertex(GL_FIRST_VERTEX_CONVENTION); uPointSize is
//     read when GL_PROGRAM_POINT_SIZE is on, and sprites (the key's PointSprite) take
//     gl_PointCoord with GL_POINT_SPRITE_COORD_ORIGIN GL_LOWER_LEFT; gl_ClipDistance i is written
//     for each bit i of the key's ClipPlaneMask, which GL_CLIP_DISTANCEi enables.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/detail/FixedFunctionKey.h"

namespace d3d9 {

// The attribute locations of the vertex inputs, by usage.
enum class FixedFunctionAttribute : std::uint8_t {
    Position = 0, // POSITION 0 or POSITIONT 0
    BlendWeight = 1,
    BlendIndices = 2,
    Normal = 3,
    PointSize = 4,
    Color0 = 5,
    Color1 = 6,
    TexCoord0 = 7, // TEXCOORD n at 7 + n
};

struct FixedFunctionInput {
    std::uint8_t Location; // FixedFunctionAttribute, TexCoord0 + n for set n
    BYTE Usage;            // D3DDECLUSAGE_*
    BYTE UsageIndex;
};

// What a uniform holds. Arrays hold one element per stage, light slot or plane.
enum class FixedFunctionValue : std::uint8_t {
    PositionFixup,    // vec4: clip-space pixel-centre shift and y flip (ComputeViewportFixup)
    ScreenFixup,      // vec4: pixel coordinates to normalised ones, pre-transformed vertices
    Projection,       // mat4: D3DTS_PROJECTION
    WorldView,        // mat4[n]: D3DTS_WORLDMATRIX(i) * D3DTS_VIEW, i < n
    NormalMatrix,     // mat3[n]: inverse transpose of WorldView[i]'s upper 3 x 3
    WorldViewPalette, // mat4[256]: D3DTS_WORLDMATRIX(i) * D3DTS_VIEW, indexed blending
    TextureMatrix,    // mat4[8]: D3DTS_TEXTURE0 + stage
    Ambient,          // vec4: D3DRS_AMBIENT
    MaterialDiffuse,  // vec4
    MaterialAmbient,  // vec4
    MaterialSpecular, // vec4
    MaterialEmissive, // vec4
    MaterialPower,    // float
    LightDiffuse,     // vec4[n] of the slot's light (CollectFixedFunctionLights)
    LightSpecular,    // vec4[n]
    LightAmbient,     // vec4[n]
    LightPosition,    // vec3[n]: camera space
    LightDirection,   // vec3[n]: camera space, normalised, the way the light shines
    LightAttenuation, // vec4[n]: Attenuation0, 1, 2, Range
    LightSpot,        // vec3[n]: cos(Theta / 2), cos(Phi / 2), Falloff
    ClipPlane,        // vec4[6]: plane i (world space in Direct3D) moved to camera space
    PointSize,        // vec3: D3DRS_POINTSIZE, POINTSIZE_MIN, POINTSIZE_MAX
    FogParameters,    // vec4: FOGEND, 1 / (FOGEND - FOGSTART) (0 when equal), FOGDENSITY,
                      //       1 when table fog reads w (a projection with _34 != 0), else 0
    FogColor,         // vec4: D3DRS_FOGCOLOR
    TextureFactor,    // vec4: D3DRS_TEXTUREFACTOR
    StageConstant,    // vec4[8]: D3DTSS_CONSTANT
    BumpMatrix,       // mat2[8]: BUMPENVMAT00, 01, 10, 11 in that order
    BumpLuminance,    // vec2[8]: BUMPENVLSCALE, BUMPENVLOFFSET
    AlphaReference,   // float: D3DRS_ALPHAREF & 0xFF (0..255)
    PointScale,       // vec4: D3DRS_POINTSCALE_A, B, C, the viewport's height
    Sampler,          // sampler: texture unit Index
};

enum class FixedFunctionType : std::uint8_t { Float, Vec2, Vec3, Vec4, Mat2, Mat3, Mat4, Sampler };

struct FixedFunctionUniform {
    const char* Name; // as glGetUniformLocation takes it (arrays: add "[0]")
    FixedFunctionValue Value;
    FixedFunctionType Type;
    std::uint16_t Count; // array elements, 1 for a plain uniform
    std::uint8_t Index;  // the unit of a sampler, else 0
    std::uint8_t Stages; // kVertexStage, kFragmentStage or both
};

constexpr std::uint8_t kVertexStage = 1;
constexpr std::uint8_t kFragmentStage = 2;

struct FixedFunctionProgram {
    std::string VertexSource;
    std::string FragmentSource;
    std::vector<FixedFunctionInput> Inputs;
    std::vector<FixedFunctionUniform> Uniforms;

    // FindUniform
    //   The description of a value, or null when the program does not use it.
    const FixedFunctionUniform* FindUniform(FixedFunctionValue value) const;
};

// GenerateFixedFunctionProgram
//   The vertex and fragment sources, inputs and uniforms of the key's program.
void GenerateFixedFunctionProgram(const FixedFunctionKey& key, FixedFunctionProgram& program);

// The values of PositionFixup and ScreenFixup for a viewport.
struct ViewportFixup {
    float Position[4];
    float Screen[4];
};

// ComputeViewportFixup
//   The fixups of a viewport for a target stored with Direct3D's row 0 first in GL's row 0
//   (yFlip -1, the rows of images and render targets alike) or upside down (yFlip +1, a
//   window's back buffer). glViewport then takes the viewport as it is (yFlip -1) or mirrored
//   in the target's height (yFlip +1). Zero-sized viewports give zero fixups.
ViewportFixup ComputeViewportFixup(const D3DVIEWPORT9& viewport, float yFlip);

} // namespace d3d9
