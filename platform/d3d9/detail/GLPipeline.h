#pragma once

// The linked GL program of a draw: the vertex side (a vertex shader's GLSL, or the fixed-function
// code of a state key) joined with the pixel side (a pixel shader's GLSL, or the fixed-function
// code), with the uniform locations and the vertex attribute locations the draw path fills. The
// device keeps one per pairing in a GLPipelineCache; a draw that finds its pairing there again
// allocates nothing.
//
// Pixel shaders keep Direct3D's fixed stages after them: the alpha test for every version, fog
// for versions below 3.0 (the factor from the vertex side's d3d_Fog, or per pixel from the
// depth for table fog), added after the translated code as the key says.
//
// Mixed pairs meet on the shader translator's varyings: fixed-function code going with a shader
// has its vDiffuse, vSpecular, vTexN and vFog renamed d3d_Color0, d3d_Color1, d3d_TexCoordN and
// d3d_Fog, interpolated smoothly as the translated programs declare them.
//
// A pixel shader is linked as translated when it was created, except where the draw's state
// changes its code: ps 1.x programs are translated again at link time for the types of the
// textures bound to their stages and (1.1-1.3) the stages projected, and any version for point
// sprites, whose texture coordinates are the sprite's. The key holds those few bits alone.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/d3d9/detail/FixedFunctionGenerator.h"
#include "platform/d3d9/detail/FixedFunctionKey.h"
#include "platform/d3d9/detail/ShaderTranslator.h"

namespace d3d9 {

struct DeviceStates;

// What a pipeline is made of. Equal keys make the same program.
struct GLPipelineKey {
    std::uint64_t VertexShader = 0;   // the shader's serial, 0 for fixed-function vertices
    std::uint64_t PixelShader = 0;    // the shader's serial, 0 for fixed-function pixels
    FixedFunctionKey FixedFunction{}; // zero when neither side is fixed function
    // After a pixel shader (zero for fixed-function pixels): D3DCMP_* of the alpha test (0 for
    // none), the fog and its D3DFOG_* mode for table fog.
    std::uint8_t ShaderAlphaFunc = 0;
    FogKind ShaderFog = FogKind::None;
    std::uint8_t ShaderFogMode = 0;
    // With a vertex shader (zero without one): the user clip planes in force, bit i for
    // D3DRS_CLIPPLANEENABLE's plane i, in the program's clip space.
    std::uint8_t ShaderClipPlanes = 0;
    // For points drawn as sprites with a pixel shader: 1, its texture coordinates are the
    // sprite's (zero otherwise).
    std::uint8_t PixelSprite = 0;
    // The translation of a ps 1.x pixel shader (zero for 2.0 on, whose samplers declare their
    // types, and for the translation made when the shader was created), two bits per stage:
    // the type of the texture bound to each stage it samples (0 2D, 1 cube, 2 volume), and for
    // 1.1-1.3 the stages tex reads projected, by component 1 (y), 2 (z) or 3 (w).
    std::uint16_t PixelTextureTypes = 0;
    std::uint16_t PixelProjected = 0;

    // operator==
    //   True when both keys name the same program.
    bool operator==(const GLPipelineKey& other) const;
};

struct GLPipelineKeyHash {
    std::size_t operator()(const GLPipelineKey& key) const;
};

constexpr unsigned kVertexUsages = 14; // D3DDECLUSAGE_POSITION .. D3DDECLUSAGE_SAMPLE
constexpr unsigned kVertexUsageIndices = 16;
constexpr unsigned kVertexAttributes = 16; // GL attribute locations 0-15

// A fixed-function uniform of the program and where it is.
struct GLPipelineUniform {
    GLint Location = -1;
    FixedFunctionUniform Description{};
};

// A uniform array of a compiled program and the registers that feed it at each draw.
struct GLUniformArray {
    GLint Location = -1;
    ShaderRegisterSet Set = ShaderRegisterSet::Float;
    bool Vertex = true; // the vertex shader's registers, else the pixel shader's
    GLsizei First = 0;
    GLsizei Count = 0;
};

struct GLPipeline {
    GLuint Program = 0; // 0: the pair did not link, and its draws draw nothing
    bool FixedVertex = false;
    bool FixedPixel = false;
    std::uint8_t ClipPlaneMask = 0; // the gl_ClipDistance the vertex side writes
    GLint ShaderClipPlanes = -1;    // a vertex shader's d3d_clipPlane uniform array

    // The attribute location of each declaration usage and usage index, -1 for none read.
    std::int8_t Attributes[kVertexUsages][kVertexUsageIndices] = {};

    // Uniforms of translated programs (-1 for those a program does not have).
    GLint VertexFloats = -1;
    GLsizei VertexFloatCount = 0;
    GLint VertexInts = -1;
    GLint VertexBools = -1;
    GLint PixelFloats = -1;
    GLsizei PixelFloatCount = 0;
    GLint PixelInts = -1;
    GLint PixelBools = -1;
    GLint PosFixup = -1;
    GLint FragFixup = -1;
    // The viewport size PosFixup was last given for (0 before the first draw), and whether
    // FragFixup's constant is set: the program keeps both.
    float PosFixupSize[2] = {};
    bool FragFixupSet = false;
    GLint BumpEnv = -1;
    GLint BumpLum = -1;

    // The uniform arrays of compiled programs, vertex side first.
    std::vector<GLUniformArray> UniformArrays;

    // The fixed-function uniforms of the fixed-function sides, samplers left out (they are set
    // once at link time).
    std::vector<GLPipelineUniform> Fixed;

    // The values of Fixed last given to Program, one after the other, empty before the first
    // draw: a draw gives GL only those that changed (the program keeps its uniforms).
    std::vector<float> FixedUploaded;
    // The device's StateSerial when they were last worked out: values whose states did not
    // change since are not computed again.
    std::uint64_t FixedSerial = 0;
};

// BuildGLPipeline
//   Generates the fixed-function side(s) of the key's state key, joins them with the translations
//   given (null for a fixed-function side), links and finds the uniforms and attributes; false with
//   the compiler's or linker's log when GL refuses, pipeline.Program then 0. The context must be
//   current.
bool BuildGLPipeline(const ShaderTranslation* vertex, const ShaderTranslation* pixel,
                     const GLPipelineKey& key, GLPipeline& pipeline, std::string& log);

// KeyPixelShaderVariant
//   Sets the key's pixel-shader variant (PixelSprite, PixelTextureTypes, PixelProjected) from
//   the stored states for a pixel shader of the translation made at its creation, drawing points
//   or not. Allocates nothing.
void KeyPixelShaderVariant(const DeviceStates& states, const ShaderTranslation& pixel, bool points,
                           GLPipelineKey& key);

// PixelShaderOptions
//   The translation options of the key's pixel-shader variant.
ShaderTranslationOptions PixelShaderOptions(const GLPipelineKey& key);

// PixelTranslationOf
//   The translation of a pixel shader the key's variant draws with: translated (into variant)
//   from the shader's tokens when the key names a variant, else the shader's own translation.
//   The created translation too when the tokens no longer read.
const ShaderTranslation& PixelTranslationOf(const ShaderTranslation& created,
                                            const std::vector<DWORD>& tokens,
                                            const GLPipelineKey& key, ShaderTranslation& variant);

// FixedFunctionAttributeOf
//   The attribute location the fixed-function vertex code reads a usage and index at; -1 for
//   one it never reads.
int FixedFunctionAttributeOf(unsigned usage, unsigned usageIndex);

class GLPipelineCache {
public:
    GLPipelineCache() = default;
    GLPipelineCache(const GLPipelineCache&) = delete;
    GLPipelineCache& operator=(const GLPipelineCache&) = delete;
    ~GLPipelineCache();

    // Find
    //   The pipeline of the key, null when none was kept (the previous look-up's pipeline is
    //   answered without hashing).
    GLPipeline* Find(const GLPipelineKey& key);

    // Keep
    //   Keeps a pipeline under the key, the cache owning its program; the pipeline kept.
    GLPipeline* Keep(const GLPipelineKey& key, std::unique_ptr<GLPipeline> pipeline);

    // Size, Links
    //   The pipelines kept, and how many were built since construction.
    std::size_t Size() const { return m_pipelines.size(); }
    std::uint64_t Links() const { return m_links; }

    // Clear
    //   Deletes every kept program (the owner's context must be current).
    void Clear();

private:
    std::unordered_map<GLPipelineKey, std::unique_ptr<GLPipeline>, GLPipelineKeyHash> m_pipelines;
    GLPipelineKey m_lastKey{};
    GLPipeline* m_last = nullptr;
    std::uint64_t m_links = 0;
};

} // namespace d3d9
