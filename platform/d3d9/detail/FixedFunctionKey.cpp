/*
 * Reduces the device's stored states and a vertex layout to a fixed-size byte key that selects a
 * generated program. SummariseVertexLayout condenses the bound declaration or the FVF;
 * BuildFixedFunctionKeyForLayout zeroes the key, then fills plain flags, texture stages, vertex
 * processing, fog and alpha test. That order matters: vertex processing reads the stage count,
 * generation modes and specular flag written before it. The helpers write the fields that apply
 * and rely on the zeroing for the rest, so that comparison and hashing can work on raw bytes.
 * BuildFixedFunctionPixelKey runs the same builder on a made-up layout, then replaces the
 * coordinate fields.
 */
#include "platform/d3d9/detail/FixedFunctionKey.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/ShaderImpl.h"
#include "platform/d3d9/detail/TextureImpl.h"

namespace d3d9 {

namespace {

// DeclTypeFloats
//   The components the vertex program sees of a declaration type; 0 for unused or unknown.
std::uint8_t DeclTypeFloats(BYTE type) {
    // Components are counted after expansion, not by storage: a D3DCOLOR is one DWORD and counts
    // 4, a UDEC3 is one DWORD and counts 3. D3DDECLTYPE_UNUSED falls to the default, and the 0
    // then reads as an absent weight or coordinate set in SummariseDeclaration.
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
        return 1;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_FLOAT16_2:
        return 2;
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
        return 3;
    case D3DDECLTYPE_FLOAT4:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 4;
    default:
        return 0;
    }
}

// OpReads
//   Which arguments (bit 0: arg0, bit 1: arg1, bit 2: arg2) an operation reads.
unsigned OpReads(DWORD op) {
    // The default of 6 (binary 110) covers the usual two-argument operations. The bump operations
    // give 0 because the key has no argument to keep for them; ReadsTexture recognises their
    // texture read by operation instead.
    switch (op) {
    case D3DTOP_SELECTARG1:
        return 2;
    case D3DTOP_SELECTARG2:
        return 4;
    case D3DTOP_MULTIPLYADD:
    case D3DTOP_LERP:
        return 7;
    case D3DTOP_BUMPENVMAP:
    case D3DTOP_BUMPENVMAPLUMINANCE:
    case D3DTOP_DISABLE:
        return 0;
    default:
        return 6;
    }
}

// ValidOp
//   True for a D3DTOP_* value other than DISABLE.
bool ValidOp(DWORD op) {
    // Relies on the D3DTOP_* values being contiguous from SELECTARG1 (2) to LERP (26). DISABLE
    // (1), 0 and anything above 26 fail, which ends the cascade for a colour operation and becomes
    // DISABLE for an alpha operation.
    return op >= D3DTOP_SELECTARG1 && op <= D3DTOP_LERP;
}

// CleanArg
//   The argument as the key keeps it: a known selector (CURRENT for another) and its two
//   modifiers.
std::uint8_t CleanArg(DWORD arg) {
    // TEXTURE with COMPLEMENT (0x12) stays 0x12, while selector 7 lies past CONSTANT (6) and
    // becomes CURRENT (1). Dropping all other bits keeps meaningless state from splitting keys,
    // and what is left fits a byte.
    DWORD selector = arg & D3DTA_SELECTMASK;
    if (selector > D3DTA_CONSTANT) {
        selector = D3DTA_CURRENT;
    }
    return static_cast<std::uint8_t>(selector | (arg & (D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)));
}

// ReadsTexture
//   True when an operation with these arguments reads the stage's texture.
bool ReadsTexture(DWORD op, const DWORD (&args)[3]) {
    // These operations use the texture by definition, for its alpha or its bump offsets, whatever
    // their arguments select.
    if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM ||
        op == D3DTOP_BUMPENVMAP || op == D3DTOP_BUMPENVMAPLUMINANCE) {
        return true;
    }
    const unsigned reads = OpReads(op);
    for (unsigned i = 0; i < 3; ++i) {
        // An argument the operation ignores must not count: MODULATE with a leftover TEXTURE in
        // arg0 does not make the stage sample.
        if ((reads & (1u << i)) != 0 && (args[i] & D3DTA_SELECTMASK) == D3DTA_TEXTURE) {
            return true;
        }
    }
    return false;
}

// SetOperation
//   Writes an operation and the arguments it reads. A stage that would read a texture that is
//   not bound passes CURRENT through instead, as Direct3D 9 does.
void SetOperation(DWORD op, DWORD arg0, DWORD arg1, DWORD arg2, bool textureBound,
                  std::uint8_t& outOp, std::uint8_t (&outArgs)[3]) {
    // Example: MODULATE of TEXTURE and DIFFUSE with nothing bound is stored as SELECTARG1 with
    // arguments 0, CURRENT, 0. Colour and alpha are treated separately, so an alpha operation that
    // needs no texture survives next to a replaced colour operation.
    DWORD args[3] = {arg0, arg1, arg2};
    if (!textureBound && ReadsTexture(op, args)) {
        op = D3DTOP_SELECTARG1;
        // The whole argument is replaced, modifiers included, so CURRENT passes through neither
        // complemented nor alpha-replicated.
        args[1] = D3DTA_CURRENT;
    }
    outOp = static_cast<std::uint8_t>(op);
    // Looked up again because op may just have changed. Unread arguments are stored as 0, so
    // states differing only in them share one key.
    const unsigned reads = OpReads(op);
    for (unsigned i = 0; i < 3; ++i) {
        outArgs[i] = (reads & (1u << i)) != 0 ? CleanArg(args[i]) : 0;
    }
}

} // namespace

StageTexture TextureKind(IDirect3DBaseTexture9* texture) {
    if (texture == nullptr) {
        return StageTexture::None;
    }
    if (AsExactly<Texture>(texture) != nullptr) {
        return StageTexture::Flat;
    }
    const auto* storage = dynamic_cast<const TextureStorage*>(texture);
    if (storage == nullptr) {
        // A texture object that is not a TextureStorage counts as unbound, so BuildStageKeys makes
        // a stage that would read it pass CURRENT through.
        return StageTexture::None;
    }
    switch (storage->StorageType()) {
    case D3DRTYPE_CUBETEXTURE:
        return StageTexture::Cube;
    case D3DRTYPE_VOLUMETEXTURE:
        return StageTexture::Volume;
    default:
        return StageTexture::Flat;
    }
}

namespace {

// MaterialSource
//   The source of a material colour: MATERIAL without vertex colours or without the colour.
std::uint8_t MaterialSource(DWORD source, bool colorVertex, const VertexLayoutSummary& layout) {
    // A colour the vertex lacks falls back to the material, never to the other vertex colour:
    // COLOR2 on a layout with only the first colour gives MATERIAL.
    if (!colorVertex) {
        return D3DMCS_MATERIAL;
    }
    if (source == D3DMCS_COLOR1 && layout.HasColor0) {
        return D3DMCS_COLOR1;
    }
    if (source == D3DMCS_COLOR2 && layout.HasColor1) {
        return D3DMCS_COLOR2;
    }
    return D3DMCS_MATERIAL;
}

// BuildStageCoordinates
//   The coordinates a sampling stage reads: their set, generation (none for pre-transformed
//   vertices), transform count and projection; the size of a set read as it is into the key.
void BuildStageCoordinates(const DWORD* ts, const VertexLayoutSummary& layout, bool transformed,
                           FixedFunctionStageKey& stage, FixedFunctionKey& key) {
    // The low word names the set and the high word the generation mode: 0x00020001 is set 1 with
    // mode 2, camera-space position. The mask with 7 also keeps CoordSet within the eight entries
    // of TexCoordSize.
    const DWORD index = ts[D3DTSS_TEXCOORDINDEX];
    stage.CoordSet = static_cast<std::uint8_t>(index & 7);
    const DWORD texGen = (index >> 16) & 0xFFFF;
    stage.TexGen = !transformed && texGen <= 4 ? static_cast<std::uint8_t>(texGen) : 0;
    const DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
    const DWORD count = flags & 0xFF;
    // The low byte holds COUNT1 to COUNT4 as 1 to 4, apart from the PROJECTED bit (256). A larger
    // count is treated as no transform.
    stage.TransformCount = count <= 4 ? static_cast<std::uint8_t>(count) : 0;
    std::uint8_t inputSize = layout.TexCoordSize[stage.CoordSet];
    if (stage.TexGen != 0) {
        // Generated coordinates ignore the vertex's set: a sphere map yields two components, the
        // normal, position and reflection modes three.
        inputSize = stage.TexGen == (D3DTSS_TCI_SPHEREMAP >> 16) ? 2 : 3;
    } else {
        // A size enters the key only for a set that some sampling stage reads, so extra sets in
        // the vertex layout do not produce further programs.
        key.TexCoordSize[stage.CoordSet] = inputSize;
    }
    // The divisor is the last component that exists after the transform. COUNT3 with PROJECTED
    // gives 3, so the third divides the first two; with no transform, a four-float set gives 4.
    // With fewer than two components there is nothing to divide and Projected stays 0.
    const std::uint8_t outputs = stage.TransformCount != 0 ? stage.TransformCount : inputSize;
    if ((flags & D3DTTFF_PROJECTED) != 0 && outputs >= 2) {
        stage.Projected = outputs;
    }
}

// BuildStageKeys
//   The texture cascade up to the first disabled stage: each stage's operations and the
//   arguments they read, and its texture and coordinates when it samples.
void BuildStageKeys(const DeviceStates& states, const VertexLayoutSummary& layout,
                    FixedFunctionKey& key) {
    const bool transformed = layout.PositionT;
    bool premodulateFromPrevious = false;
    for (unsigned s = 0; s < kFixedFunctionStages; ++s) {
        const DWORD* ts = states.StageStates[s];
        const DWORD colorOp = ts[D3DTSS_COLOROP];
        if (!ValidOp(colorOp)) {
            // Later stages are not looked at even if they are enabled; their entries stay zero and
            // StageCount keeps the number of stages before this one.
            break;
        }
        FixedFunctionStageKey& stage = key.Stages[s];
        const StageTexture texture = TextureKind(states.Textures[s]);
        const bool bound = texture != StageTexture::None;
        std::uint8_t colorArgs[3];
        std::uint8_t alphaArgs[3];
        SetOperation(colorOp, ts[D3DTSS_COLORARG0], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2],
                     bound, stage.ColorOp, colorArgs);
        const DWORD alphaOp = ts[D3DTSS_ALPHAOP];
        if (ValidOp(alphaOp)) {
            SetOperation(alphaOp, ts[D3DTSS_ALPHAARG0], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2],
                         bound, stage.AlphaOp, alphaArgs);
        } else {
            // DISABLE is 1, so it must be written out; the key's zero fill would not mean it. The
            // arguments are cleared here because SetOperation, which otherwise fills them, is not
            // called.
            stage.AlphaOp = D3DTOP_DISABLE;
            std::memset(alphaArgs, 0, sizeof(alphaArgs));
        }
        stage.ColorArg0 = colorArgs[0];
        stage.ColorArg1 = colorArgs[1];
        stage.ColorArg2 = colorArgs[2];
        stage.AlphaArg0 = alphaArgs[0];
        stage.AlphaArg1 = alphaArgs[1];
        stage.AlphaArg2 = alphaArgs[2];
        stage.ResultTemp = (ts[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP ? 1 : 0;

        // The cleaned arguments still carry the selector in their low bits, and unread ones are 0
        // (DIFFUSE), so ReadsTexture works on them as on the raw states.
        const DWORD colorRead[3] = {stage.ColorArg0, stage.ColorArg1, stage.ColorArg2};
        const DWORD alphaRead[3] = {stage.AlphaArg0, stage.AlphaArg1, stage.AlphaArg2};
        // A bound texture alone does not make a stage sample. Without a reader the texture kind
        // and coordinates stay zero, so binding an unused texture leaves the key as it was. The
        // previous stage's PREMODULATE counts as a reader because it multiplies by this stage's
        // texture.
        const bool samples =
            bound && (ReadsTexture(stage.ColorOp, colorRead) ||
                      ReadsTexture(stage.AlphaOp, alphaRead) || premodulateFromPrevious);
        if (samples) {
            stage.Texture = texture;
            BuildStageCoordinates(ts, layout, transformed, stage, key);
        }
        // Taken from the stored operation, so a PREMODULATE that SetOperation replaced for lack of
        // a texture does not make the next stage sample.
        premodulateFromPrevious = stage.ColorOp == D3DTOP_PREMODULATE;
        key.StageCount = static_cast<std::uint8_t>(s + 1);
    }
}

// BuildBlendKey
//   The blend weights the vertices carry (4: one matrix, D3DVBF_0WEIGHTS) and whether they
//   pick their matrices by index; one unindexed matrix is no blending.
void BuildBlendKey(const DWORD* rs, const VertexLayoutSummary& layout, FixedFunctionKey& key) {
    const DWORD blend = rs[D3DRS_VERTEXBLEND];
    // D3DVBF_1WEIGHTS to 3WEIGHTS have the values 1 to 3, so the state is itself the weight count.
    // It is capped by what the vertex carries: 3WEIGHTS on a two-float layout gives 2, and on a
    // layout without weights 0, which is no blending.
    if (blend >= D3DVBF_1WEIGHTS && blend <= D3DVBF_3WEIGHTS) {
        key.BlendWeights =
            static_cast<std::uint8_t>(std::min<DWORD>(blend, layout.BlendWeightSize));
    } else if (blend == D3DVBF_0WEIGHTS) {
        // D3DVBF_0WEIGHTS is 256 and does not fit the byte, and 0 already means no blending, hence
        // the 4.
        key.BlendWeights = 4;
    }
    // Tested after the weights are settled, since indices count for nothing once BlendWeights has
    // come out as 0.
    const bool indexed = rs[D3DRS_INDEXEDVERTEXBLENDENABLE] != FALSE &&
                         layout.BlendIndices != BlendIndexKind::None && key.BlendWeights != 0;
    if (indexed) {
        key.IndexedBlend = 1;
        key.BlendIndices = layout.BlendIndices;
    } else if (key.BlendWeights == 4) {
        key.BlendWeights = 0; // one unindexed matrix is world matrix 0
    }
}

// BuildLightingKey
//   Lighting on: the types of the enabled lights in index order, and where each material
//   colour comes from.
void BuildLightingKey(const DeviceStates& states, const VertexLayoutSummary& layout,
                      FixedFunctionKey& key) {
    const DWORD* rs = states.RenderStates;
    key.Lighting = 1;
    DWORD indices[kFixedFunctionLights];
    // The light list decides which light gets which slot of the program, so uniform uploads must
    // use the same function on the same states. The find below cannot miss, because the indices
    // come from that very map.
    const unsigned count = CollectFixedFunctionLights(states, indices);
    key.LightCount = static_cast<std::uint8_t>(count);
    for (unsigned i = 0; i < count; ++i) {
        key.LightTypes[i] =
            static_cast<std::uint8_t>(states.Lights.find(indices[i])->second.Light.Type);
    }
    const bool colorVertex = rs[D3DRS_COLORVERTEX] != FALSE;
    key.DiffuseSource = MaterialSource(rs[D3DRS_DIFFUSEMATERIALSOURCE], colorVertex, layout);
    key.AmbientSource = MaterialSource(rs[D3DRS_AMBIENTMATERIALSOURCE], colorVertex, layout);
    key.SpecularSource = MaterialSource(rs[D3DRS_SPECULARMATERIALSOURCE], colorVertex, layout);
    key.EmissiveSource = MaterialSource(rs[D3DRS_EMISSIVEMATERIALSOURCE], colorVertex, layout);
}

// BuildVertexProcessingKey
//   What processing untransformed vertices get: blending, lighting, the normal and the
//   viewer when lights or generated coordinates need them, and the user clip planes.
void BuildVertexProcessingKey(const DeviceStates& states, const VertexLayoutSummary& layout,
                              FixedFunctionKey& key) {
    const DWORD* rs = states.RenderStates;
    bool needsNormal = false;
    bool needsViewer = false;
    // Depends on BuildStageKeys having run. A stage that does not sample has TexGen 0 and so asks
    // for neither normal nor viewer.
    for (unsigned s = 0; s < key.StageCount; ++s) {
        const std::uint8_t texGen = key.Stages[s].TexGen;
        // Of the four generation modes only camera-space position (2) does without a normal;
        // reflection (3) and sphere map (4) need the viewer as well.
        needsNormal =
            needsNormal || (texGen != 0 && texGen != (D3DTSS_TCI_CAMERASPACEPOSITION >> 16));
        needsViewer = needsViewer || texGen == (D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR >> 16) ||
                      texGen == (D3DTSS_TCI_SPHEREMAP >> 16);
    }
    BuildBlendKey(rs, layout, key);
    if (rs[D3DRS_LIGHTING] != FALSE) {
        BuildLightingKey(states, layout, key);
        // Set even when no light is enabled, so a lit vertex with a normal always has HasNormal.
        needsNormal = true;
        needsViewer = needsViewer || (key.SpecularEnable != 0 && key.LightCount != 0);
    }
    // The normal has to be both wanted and present. NormalizeNormals and LocalViewer are likewise
    // recorded only where they have an effect, which keeps idle render states out of the key.
    key.HasNormal = needsNormal && layout.HasNormal ? 1 : 0;
    key.NormalizeNormals = key.HasNormal != 0 && rs[D3DRS_NORMALIZENORMALS] != FALSE ? 1 : 0;
    key.LocalViewer = needsViewer && rs[D3DRS_LOCALVIEWER] != FALSE ? 1 : 0;
    if (rs[D3DRS_CLIPPING] != FALSE) {
        // The mask is 0x3F for the six planes; higher bits of the state are dropped.
        key.ClipPlaneMask = static_cast<std::uint8_t>(rs[D3DRS_CLIPPLANEENABLE] &
                                                      ((1u << kFixedFunctionClipPlanes) - 1));
    }
}

// BuildFogKey
//   Fog: table fog wins over vertex fog (which pre-transformed vertices lack); without either
//   the vertex brings its own factor.
void BuildFogKey(const DWORD* rs, bool transformed, FixedFunctionKey& key) {
    // Leaves the zeroed Fog, which is FogKind::None.
    if (rs[D3DRS_FOGENABLE] == FALSE) {
        return;
    }
    const DWORD table = rs[D3DRS_FOGTABLEMODE];
    const DWORD vertex = rs[D3DRS_FOGVERTEXMODE];
    // EXP, EXP2 and LINEAR are 1 to 3; NONE (0) and unknown values fall through to the next
    // choice. Range fog is recorded for vertex fog alone, as table fog works from the pixel's
    // depth.
    if (table >= D3DFOG_EXP && table <= D3DFOG_LINEAR) {
        key.Fog = FogKind::Table;
        key.FogMode = static_cast<std::uint8_t>(table);
    } else if (!transformed && vertex >= D3DFOG_EXP && vertex <= D3DFOG_LINEAR) {
        key.Fog = FogKind::Vertex;
        key.FogMode = static_cast<std::uint8_t>(vertex);
        key.RangeFog = rs[D3DRS_RANGEFOGENABLE] != FALSE ? 1 : 0;
    } else {
        key.Fog = FogKind::SpecularAlpha;
    }
}

} // namespace

bool FixedFunctionKey::operator==(const FixedFunctionKey& other) const {
    // Comparing bytes is valid because the header asserts that the key has no padding. It also
    // compares the reserved bytes, so a key must start out zeroed, as the builders do.
    return std::memcmp(this, &other, sizeof(FixedFunctionKey)) == 0;
}

std::uint64_t HashFixedFunctionKey(const FixedFunctionKey& key) {
    // Eight bytes at a time, each word mixed in with a multiply and a rotation.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    // The header asserts a size divisible by 8 (now 176 bytes, 22 words), so the last copy cannot
    // run past the key. memcpy avoids assuming 8-byte alignment, which a struct of bytes does not
    // have.
    for (std::size_t at = 0; at < sizeof(FixedFunctionKey); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof(word));
        hash ^= word * 0xBF58476D1CE4E5B9ull;
        hash = (hash << 27 | hash >> 37) * 0x94D049BB133111EBull;
    }
    return hash ^ (hash >> 31);
}

VertexLayoutSummary SummariseFvf(DWORD fvf) {
    VertexLayoutSummary layout;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    unsigned betas = 0;
    switch (position) {
    case D3DFVF_XYZ:
    case D3DFVF_XYZW:
        break;
    case D3DFVF_XYZRHW:
        layout.PositionT = true;
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        // The codes XYZB1 to XYZB5 are 2 apart, from 0x006 to 0x00E: XYZB3 is 0x00A, and (0x00A -
        // 0x006) / 2 + 1 = 3.
        betas = (position - D3DFVF_XYZB1) / 2 + 1;
        break;
    default:
        // Valid is still false here, so the caller sees a code without a usable position.
        return layout;
    }
    layout.Valid = true;
    // A LASTBETA flag turns the last beta into packed blend indices, so it no longer counts as a
    // weight: XYZB3 with LASTBETA_UBYTE4 has two weights. The kind is kept because a D3DCOLOR and
    // a UBYTE4 reach the vertex program in different forms.
    if (betas > 0 && (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0) {
        layout.BlendIndices =
            (fvf & D3DFVF_LASTBETA_D3DCOLOR) != 0 ? BlendIndexKind::Color : BlendIndexKind::Ubyte4;
        --betas;
    }
    // XYZB5 without a LASTBETA flag has five betas, of which four are counted.
    layout.BlendWeightSize = static_cast<std::uint8_t>(std::min(betas, 4u));
    layout.HasNormal = (fvf & D3DFVF_NORMAL) != 0;
    layout.HasPointSize = (fvf & D3DFVF_PSIZE) != 0;
    layout.HasColor0 = (fvf & D3DFVF_DIFFUSE) != 0;
    layout.HasColor1 = (fvf & D3DFVF_SPECULAR) != 0;
    // The count field can hold up to 15; the cap protects TexCoordSize, which has eight entries.
    const DWORD sets = std::min<DWORD>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT,
                                       kFixedFunctionTexCoords);
    for (DWORD set = 0; set < sets; ++set) {
        static constexpr std::uint8_t kSizes[4] = {2, 3, 4, 1};
        // Each set has two bits from bit 16 up, and Direct3D's codes 0, 1, 2, 3 mean 2, 3, 4 and 1
        // floats. Set 1 with code 1 has bit 18 set and gives 3; a set without any bits has the
        // default two floats.
        layout.TexCoordSize[set] = kSizes[(fvf >> (set * 2 + 16)) & 3];
    }
    return layout;
}

VertexLayoutSummary SummariseDeclaration(const D3DVERTEXELEMENT9* elements, std::size_t count) {
    VertexLayoutSummary layout;
    bool position = false;
    // A null array skips the loop and leaves the layout invalid. The count is a second bound, for
    // arrays that lack the end marker.
    for (std::size_t i = 0; elements != nullptr && i < count; ++i) {
        const D3DVERTEXELEMENT9& element = elements[i];
        // Stream 0xFF is the D3DDECL_END marker.
        if (element.Stream == 0xFF) {
            break;
        }
        const std::uint8_t floats = DeclTypeFloats(element.Type);
        const BYTE index = element.UsageIndex;
        switch (element.Usage) {
        case D3DDECLUSAGE_POSITION:
            position = position || index == 0;
            break;
        case D3DDECLUSAGE_POSITIONT:
            if (index == 0) {
                position = true;
                layout.PositionT = true;
            }
            break;
        case D3DDECLUSAGE_BLENDWEIGHT:
            if (index == 0) {
                layout.BlendWeightSize = floats;
            }
            break;
        case D3DDECLUSAGE_BLENDINDICES:
            // Types other than D3DCOLOR with a known size count as Ubyte4.
            if (index == 0 && floats != 0) {
                layout.BlendIndices = element.Type == D3DDECLTYPE_D3DCOLOR ? BlendIndexKind::Color
                                                                           : BlendIndexKind::Ubyte4;
            }
            break;
        case D3DDECLUSAGE_NORMAL:
            layout.HasNormal = layout.HasNormal || index == 0;
            break;
        case D3DDECLUSAGE_PSIZE:
            layout.HasPointSize = layout.HasPointSize || index == 0;
            break;
        case D3DDECLUSAGE_COLOR:
            layout.HasColor0 = layout.HasColor0 || index == 0;
            layout.HasColor1 = layout.HasColor1 || index == 1;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            // Higher usage indices have no fixed-function set and would write past TexCoordSize.
            if (index < kFixedFunctionTexCoords) {
                layout.TexCoordSize[index] = floats;
            }
            break;
        default:
            break;
        }
    }
    // Set after the loop, since the position element may stand anywhere in the declaration.
    layout.Valid = position;
    return layout;
}

VertexLayoutSummary SummariseVertexLayout(const DeviceStates& states) {
    // A declaration takes precedence over the FVF. One that is not a VertexDeclaration gives an
    // invalid layout rather than falling back to the FVF.
    if (states.Declaration != nullptr) {
        const auto* declaration = dynamic_cast<const VertexDeclaration*>(states.Declaration);
        if (declaration == nullptr) {
            return {};
        }
        const auto& elements = declaration->Elements();
        return SummariseDeclaration(elements.data(), elements.size());
    }
    return SummariseFvf(states.FVF);
}

unsigned CollectFixedFunctionLights(const DeviceStates& states,
                                    DWORD (&indices)[kFixedFunctionLights]) {
    unsigned count = 0;
    for (const auto& [index, slot] : states.Lights) {
        // Checked before storing, so indices never overruns; entries past the returned count are
        // left untouched.
        if (count == kFixedFunctionLights) {
            break;
        }
        const DWORD type = slot.Light.Type;
        // Disabled lights and unknown types take no slot: with lights 0 and 5 enabled and 2
        // disabled, indices holds 0, 5 and the count is 2.
        if (slot.Enabled && type >= D3DLIGHT_POINT && type <= D3DLIGHT_DIRECTIONAL) {
            indices[count++] = index;
        }
    }
    return count;
}

bool BuildFixedFunctionKey(const DeviceStates& states, FixedFunctionKey& key) {
    return BuildFixedFunctionKeyForLayout(states, SummariseVertexLayout(states), key);
}

bool BuildFixedFunctionKeyForLayout(const DeviceStates& states, const VertexLayoutSummary& layout,
                                    FixedFunctionKey& key) {
    // Comes before the layout check so that a failed call also leaves a defined key. It clears the
    // reserved bytes too, which comparison and hash include. PointSprite and PointScale are not
    // set by this function, so a caller needing them must do so after the call.
    std::memset(&key, 0, sizeof(key));
    if (!layout.Valid) {
        return false;
    }
    const DWORD* rs = states.RenderStates;
    const bool transformed = layout.PositionT;
    key.PositionT = transformed ? 1 : 0;
    key.HasColor0 = layout.HasColor0 ? 1 : 0;
    key.HasColor1 = layout.HasColor1 ? 1 : 0;
    key.HasPointSize = layout.HasPointSize ? 1 : 0;
    key.FlatShade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? 1 : 0;
    key.SpecularEnable = rs[D3DRS_SPECULARENABLE] != FALSE ? 1 : 0;

    BuildStageKeys(states, layout, key);
    // Pre-transformed vertices skip blending, lighting and user clip planes, so those fields stay
    // 0 whatever the render states say.
    if (!transformed) {
        BuildVertexProcessingKey(states, layout, key);
    }
    BuildFogKey(rs, transformed, key);

    const DWORD alphaFunc = rs[D3DRS_ALPHAFUNC];
    // NEVER (1) to GREATEREQUAL (7) are stored. ALWAYS (8) discards nothing, so it shares key
    // value 0 with a disabled test.
    if (rs[D3DRS_ALPHATESTENABLE] != FALSE && alphaFunc >= D3DCMP_NEVER &&
        alphaFunc < D3DCMP_ALWAYS) {
        key.AlphaFunc = static_cast<std::uint8_t>(alphaFunc);
    }
    return true;
}

bool BuildFixedFunctionPixelKey(const DeviceStates& states, FixedFunctionKey& key) {
    // A vertex program writes both colours and every set.
    VertexLayoutSummary layout;
    // An invalid layout is the builder's one way to fail, so its result can be ignored below.
    // PositionT stays false, hence vertex fog may be chosen and is then replaced.
    layout.Valid = true;
    layout.HasColor0 = true;
    layout.HasColor1 = true;
    BuildFixedFunctionKeyForLayout(states, layout, key);
    if (key.Fog == FogKind::Vertex) {
        key.Fog = FogKind::SpecularAlpha; // the program's oFog
    }
    // The program makes each stage's coordinates in its own output register: the set, the
    // generation and the transform are its business. Only the projective divide stays, by
    // the last component of the count, the fourth without one.
    for (unsigned s = 0; s < key.StageCount; ++s) {
        FixedFunctionStageKey& stage = key.Stages[s];
        stage.CoordSet = 0;
        stage.TexGen = 0;
        stage.TransformCount = 0;
        stage.Projected = 0;
        // Worked out afresh from the states, because the made-up layout has no coordinate sizes
        // and the builder cannot see a fourth component there.
        const DWORD flags = states.StageStates[s][D3DTSS_TEXTURETRANSFORMFLAGS];
        const DWORD count = flags & 0xFF;
        // With PROJECTED, count 3 gives 3 and count 0 gives 4. Count 1 has no other component to
        // divide, so it stays 0, as do counts above 4 and stages that do not sample.
        if (stage.Texture != StageTexture::None && (flags & D3DTTFF_PROJECTED) != 0 && count != 1 &&
            count <= 4) {
            stage.Projected = static_cast<std::uint8_t>(count == 0 ? 4 : count);
        }
    }
    std::memset(key.TexCoordSize, 0, sizeof(key.TexCoordSize));
    return true;
}

} // namespace d3d9
