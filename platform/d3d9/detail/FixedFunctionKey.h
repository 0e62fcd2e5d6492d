#pragma once

// The state key of a fixed-function program: everything of the device's stored state and of
// the vertex layout that changes the generated GLSL, and nothing else. Colours, matrices,
// light parameters, fog distances, TFACTOR and the alpha reference are uniforms; which lights
// are on and of which type, the stage operations and arguments, the fog mode and the like are
// in the key. Unused fields are zero, so equal programs have equal keys byte for byte.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/d3d9/D3D9.h"

namespace d3d9 {

struct DeviceStates;

constexpr unsigned kFixedFunctionStages = 8;
constexpr unsigned kFixedFunctionLights = 8;
constexpr unsigned kFixedFunctionTexCoords = 8;
constexpr unsigned kFixedFunctionClipPlanes = 6;

// What a stage samples from: nothing, a 2D, a cube or a volume texture.
enum class StageTexture : std::uint8_t { None = 0, Flat = 1, Cube = 2, Volume = 3 };

// How the fog factor comes about.
enum class FogKind : std::uint8_t {
    None = 0,
    Vertex = 1,        // per vertex from the camera-space depth (or distance with range fog)
    SpecularAlpha = 2, // the vertex's own factor, in the alpha of its specular colour
    Table = 3,         // per pixel from the depth of the pixel
};

// How blend indices reach the vertex program.
enum class BlendIndexKind : std::uint8_t { None = 0, Ubyte4 = 1, Color = 2 };

// One texture stage as the code needs it. Operations and arguments keep Direct3D's numbers;
// arguments an operation does not read are 0.
struct FixedFunctionStageKey {
    std::uint8_t ColorOp;
    std::uint8_t ColorArg0;
    std::uint8_t ColorArg1;
    std::uint8_t ColorArg2;
    std::uint8_t AlphaOp; // D3DTOP_DISABLE: the alpha of CURRENT passes through
    std::uint8_t AlphaArg0;
    std::uint8_t AlphaArg1;
    std::uint8_t AlphaArg2;
    std::uint8_t ResultTemp;     // 1: the result goes to TEMP, else to CURRENT
    std::uint8_t CoordSet;       // the vertex's texture-coordinate set (no generation)
    std::uint8_t TexGen;         // D3DTSS_TCI_* >> 16, 0 for the vertex's set
    std::uint8_t TransformCount; // D3DTTFF_COUNTn: n, 0 for no texture transform
    std::uint8_t Projected;      // 0, or the coordinate count whose last one divides the rest
    StageTexture Texture;        // None when the stage never samples
    std::uint8_t Reserved[2];
};

struct FixedFunctionKey {
    // The vertex layout, as far as the code reads it.
    std::uint8_t PositionT; // pre-transformed (XYZRHW, POSITIONT)
    std::uint8_t HasNormal;
    std::uint8_t HasColor0;
    std::uint8_t HasColor1;
    std::uint8_t HasPointSize;
    BlendIndexKind BlendIndices;
    std::uint8_t PointSprite; // points drawn as sprites: every stage reads the sprite's corners
    std::uint8_t PointScale;  // the point size scales with the distance (untransformed points)
    std::uint8_t TexCoordSize[kFixedFunctionTexCoords]; // floats of each read set, 0 unread

    // Vertex processing.
    std::uint8_t BlendWeights; // weights read (1-3), 4 for D3DVBF_0WEIGHTS, 0 for no blending
    std::uint8_t IndexedBlend;
    std::uint8_t Lighting;
    std::uint8_t NormalizeNormals;
    std::uint8_t LocalViewer;
    std::uint8_t SpecularEnable;
    std::uint8_t DiffuseSource; // D3DMCS_*, already MATERIAL where the vertex lacks the colour
    std::uint8_t AmbientSource;
    std::uint8_t SpecularSource;
    std::uint8_t EmissiveSource;
    std::uint8_t LightCount;
    std::uint8_t FlatShade;
    std::uint8_t LightTypes[kFixedFunctionLights]; // D3DLIGHT_* of the enabled lights in order
    FogKind Fog;
    std::uint8_t FogMode; // D3DFOG_* for Vertex and Table
    std::uint8_t RangeFog;
    std::uint8_t ClipPlaneMask;

    // Pixel processing.
    std::uint8_t AlphaFunc; // D3DCMP_*, 0 when no alpha test (or ALWAYS)
    std::uint8_t StageCount;
    std::uint8_t Reserved1[2];
    FixedFunctionStageKey Stages[kFixedFunctionStages];
    std::uint8_t Reserved2[4];

    // operator==
    //   True when both keys make the same program.
    bool operator==(const FixedFunctionKey& other) const;
};

static_assert(std::is_trivially_copyable_v<FixedFunctionKey>);
static_assert(std::has_unique_object_representations_v<FixedFunctionKey>);
static_assert(sizeof(FixedFunctionKey) % 8 == 0);

// HashFixedFunctionKey
//   A 64-bit hash of the key's bytes.
std::uint64_t HashFixedFunctionKey(const FixedFunctionKey& key);

struct FixedFunctionKeyHash {
    std::size_t operator()(const FixedFunctionKey& key) const {
        return static_cast<std::size_t>(HashFixedFunctionKey(key));
    }
};

// The vertex inputs the fixed-function pipeline can read, from an FVF or a declaration.
struct VertexLayoutSummary {
    bool Valid = false; // false when the layout has no position
    bool PositionT = false;
    bool HasNormal = false;
    bool HasColor0 = false;
    bool HasColor1 = false;
    bool HasPointSize = false;
    std::uint8_t BlendWeightSize = 0; // floats of the blend weights
    BlendIndexKind BlendIndices = BlendIndexKind::None;
    std::uint8_t TexCoordSize[kFixedFunctionTexCoords] = {};
};

// SummariseFvf
//   The inputs of a fixed-function vertex code; Valid false for a code without a position.
VertexLayoutSummary SummariseFvf(DWORD fvf);

// SummariseDeclaration
//   The inputs of declaration elements, read up to the end marker or count; Valid false
//   without a POSITION or POSITIONT element.
VertexLayoutSummary SummariseDeclaration(const D3DVERTEXELEMENT9* elements, std::size_t count);

// SummariseVertexLayout
//   The inputs of the declaration bound, or else of the FVF; Valid false for neither.
VertexLayoutSummary SummariseVertexLayout(const DeviceStates& states);

// CollectFixedFunctionLights
//   The indices of the enabled lights the pipeline uses, in index order, at most 8; their
//   count. Uniform uploads walk the same list so light slot i of a program is indices[i].
unsigned CollectFixedFunctionLights(const DeviceStates& states,
                                    DWORD (&indices)[kFixedFunctionLights]);

// BuildFixedFunctionKey
//   Fills key from the stored states and the vertex layout; false (key zeroed) when no vertex
//   layout with a position is bound. Allocates nothing.
bool BuildFixedFunctionKey(const DeviceStates& states, FixedFunctionKey& key);

// BuildFixedFunctionKeyForLayout
//   The same with the vertex layout given apart.
bool BuildFixedFunctionKeyForLayout(const DeviceStates& states, const VertexLayoutSummary& layout,
                                    FixedFunctionKey& key);

// BuildFixedFunctionPixelKey
//   The key of fixed-function pixels going with a vertex shader: the stages, fog and alpha
//   test of the stored states, with the vertex part as a program makes it (both colours, the
//   stages' coordinates in their own registers, D3DTTFF_PROJECTED dividing by the count's last
//   component, w for count 0). Always true. Allocates nothing.
bool BuildFixedFunctionPixelKey(const DeviceStates& states, FixedFunctionKey& key);

// TextureKind
//   What a bound texture is; None for none or one of another implementation.
StageTexture TextureKind(IDirect3DBaseTexture9* texture);

} // namespace d3d9
