// The GL side of a draw: program, uniforms, vertex layout, streams and the draw call itself.
// Once the pairings of a scene have been linked a draw allocates nothing.

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FixedFunctionUniforms.h"
#include "platform/d3d9/detail/ShaderImpl.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/system/DebugOutput.h"

namespace d3d9 {

namespace {

constexpr std::size_t kStreamMinimum = 1u << 20; // the streaming buffer's first size
constexpr std::size_t kScratchFloats = 256 * 16; // the palette of 256 matrices
constexpr UINT kDrawsBeforeSubmit = 128;         // draws of a frame before its first ones go to GL
constexpr unsigned kFvfElements = 7 + kFixedFunctionTexCoords; // position .. texture sets
// The divisor of a stride-0 stream: above every instance count, so each instance and vertex
// reads its one element.
constexpr GLuint kConstantDivisor = kFrequencyCount + 1;

// The elements of a fixed-function vertex code, all in stream 0.
struct FvfLayout {
    D3DVERTEXELEMENT9 Elements[kFvfElements];
    unsigned Count = 0;
};

// AddElement
//   Appends an element of the type and usage at offset, and moves offset past it.
void AddElement(FvfLayout& layout, UINT& offset, BYTE type, BYTE usage, BYTE usageIndex) {
    D3DVERTEXELEMENT9& element = layout.Elements[layout.Count++];
    element.Stream = 0;
    element.Offset = static_cast<WORD>(offset);
    element.Type = type;
    element.Method = D3DDECLMETHOD_DEFAULT;
    element.Usage = usage;
    element.UsageIndex = usageIndex;
    offset += DeclTypeSize(type);
}

// FvfElements
//   The elements of a vertex code in Direct3D's order (position, weights and indices, normal,
//   point size, diffuse, specular, texture sets); none for a code without a position.
FvfLayout FvfElements(DWORD fvf) {
    FvfLayout layout;
    UINT offset = 0;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    unsigned betas = 0;
    switch (position) {
    case D3DFVF_XYZ:
        AddElement(layout, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        break;
    case D3DFVF_XYZW:
        AddElement(layout, offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
        break;
    case D3DFVF_XYZRHW:
        AddElement(layout, offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        AddElement(layout, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        betas = (position - D3DFVF_XYZB1) / 2 + 1;
        break;
    default:
        return layout;
    }
    const bool lastIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
    const unsigned weights = lastIndices && betas > 0 ? betas - 1 : betas;
    if (weights > 0) {
        // Five weights are more than a declaration type holds; the fifth is never read.
        static constexpr BYTE kTypes[4] = {D3DDECLTYPE_FLOAT1, D3DDECLTYPE_FLOAT2,
                                           D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4};
        AddElement(layout, offset, kTypes[std::min(weights, 4u) - 1], D3DDECLUSAGE_BLENDWEIGHT, 0);
        offset += weights > 4 ? 4 : 0;
    }
    if (lastIndices && betas > 0) {
        AddElement(layout, offset,
                   (fvf & D3DFVF_LASTBETA_D3DCOLOR) != 0 ? D3DDECLTYPE_D3DCOLOR
                                                         : D3DDECLTYPE_UBYTE4,
                   D3DDECLUSAGE_BLENDINDICES, 0);
    }
    if ((fvf & D3DFVF_NORMAL) != 0) {
        AddElement(layout, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    }
    if ((fvf & D3DFVF_PSIZE) != 0) {
        AddElement(layout, offset, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    }
    if ((fvf & D3DFVF_DIFFUSE) != 0) {
        AddElement(layout, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    }
    if ((fvf & D3DFVF_SPECULAR) != 0) {
        AddElement(layout, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    }
    const DWORD sets = std::min<DWORD>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT,
                                       kFixedFunctionTexCoords);
    for (DWORD set = 0; set < sets; ++set) {
        static constexpr BYTE kTypes[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3,
                                           D3DDECLTYPE_FLOAT4, D3DDECLTYPE_FLOAT1};
        AddElement(layout, offset, kTypes[(fvf >> (set * 2 + 16)) & 3], D3DDECLUSAGE_TEXCOORD,
                   static_cast<BYTE>(set));
    }
    return layout;
}

// How GL fetches a declaration type.
struct GLAttributeFormat {
    GLint Size;
    GLenum Type;
    GLboolean Normalized;
};

// AttributeFormatOf
//   GL's fetch of a declaration type; size 0 for one GL cannot fetch.
GLAttributeFormat AttributeFormatOf(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
        return {1, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT2:
        return {2, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT3:
        return {3, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT4:
        return {4, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_D3DCOLOR:
        return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_UBYTE4:
        return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DDECLTYPE_SHORT2:
        return {2, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_SHORT4:
        return {4, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_UBYTE4N:
        return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_SHORT2N:
        return {2, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_SHORT4N:
        return {4, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT2N:
        return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT4N:
        return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_UDEC3:
        // GL fetches packed values as four; the two-bit w is not Direct3D's 1.
        return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case D3DDECLTYPE_DEC3N:
        return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case D3DDECLTYPE_FLOAT16_2:
        return {2, GL_HALF_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT16_4:
        return {4, GL_HALF_FLOAT, GL_FALSE};
    default:
        return {0, GL_FLOAT, GL_FALSE};
    }
}

// ModeOf
//   GL's primitive mode of a Direct3D primitive type (triangles for unknown types, which
//   validation refuses).
GLenum ModeOf(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// FloatOf
//   A render or stage state's bits as the float they hold.
float FloatOf(DWORD bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// UploadFixed
//   One fixed-function uniform's elements from out (floats packed per element).
void UploadFixed(const GLPipelineUniform& uniform, const float* data) {
    const GLint at = uniform.Location;
    const GLsizei n = uniform.Description.Count;
    switch (uniform.Description.Type) {
    case FixedFunctionType::Float:
        glUniform1fv(at, n, data);
        break;
    case FixedFunctionType::Vec2:
        glUniform2fv(at, n, data);
        break;
    case FixedFunctionType::Vec3:
        glUniform3fv(at, n, data);
        break;
    case FixedFunctionType::Vec4:
        glUniform4fv(at, n, data);
        break;
    case FixedFunctionType::Mat2:
        glUniformMatrix2fv(at, n, GL_FALSE, data);
        break;
    case FixedFunctionType::Mat3:
        glUniformMatrix3fv(at, n, GL_FALSE, data);
        break;
    case FixedFunctionType::Mat4:
        glUniformMatrix4fv(at, n, GL_FALSE, data);
        break;
    case FixedFunctionType::Sampler:
        break;
    }
}

// FloatsOf
//   The floats of one element of a uniform type.
unsigned FloatsOf(FixedFunctionType type) {
    switch (type) {
    case FixedFunctionType::Float:
        return 1;
    case FixedFunctionType::Vec2:
        return 2;
    case FixedFunctionType::Vec3:
        return 3;
    case FixedFunctionType::Vec4:
    case FixedFunctionType::Mat2:
        return 4;
    case FixedFunctionType::Mat3:
        return 9;
    case FixedFunctionType::Mat4:
        return 16;
    case FixedFunctionType::Sampler:
        break;
    }
    return 0;
}

// VertexSideKey
//   A fixed-function key made for the vertex side alone, going with a pixel shader: every
//   stage's coordinates are written (a pixel shader reads the sets it likes), the pixel part
//   is zero.
void VertexSideKey(const DeviceStates& states, const VertexLayoutSummary& layout,
                   FixedFunctionKey& key) {
    for (unsigned s = 0; s < kFixedFunctionStages; ++s) {
        FixedFunctionStageKey& stage = key.Stages[s];
        const DWORD* ts = states.StageStates[s];
        const DWORD index = ts[D3DTSS_TEXCOORDINDEX];
        const DWORD texGen = (index >> 16) & 0xFFFF;
        const DWORD count = ts[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF;
        stage = FixedFunctionStageKey{};
        stage.Texture = StageTexture::Flat;
        stage.CoordSet = static_cast<std::uint8_t>(index & 7);
        stage.TexGen = key.PositionT == 0 && texGen <= 4 ? static_cast<std::uint8_t>(texGen) : 0;
        stage.TransformCount = count <= 4 ? static_cast<std::uint8_t>(count) : 0;
        if (stage.TexGen == 0) {
            key.TexCoordSize[stage.CoordSet] = layout.TexCoordSize[stage.CoordSet];
        }
    }
    key.StageCount = kFixedFunctionStages;
    key.AlphaFunc = 0;
    if (key.Fog == FogKind::Table) {
        key.Fog = FogKind::None;
        key.FogMode = 0;
    }
}

} // namespace

void Device::ForgetGLBindings() {
    for (AttributePointer& pointer : m_attributePointers) {
        pointer = AttributePointer{};
    }
    m_elementBufferKnown = false;
    m_usedProgram = 0;
    m_viewState.Known = false;
}

void Device::BindElementBuffer(GLuint buffer) {
    if (!m_elementBufferKnown || m_elementBuffer != buffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        m_elementBuffer = buffer;
        m_elementBufferKnown = true;
    }
}

std::uintptr_t Device::StreamUpload(GLenum target, const void* bytes, std::size_t size,
                                    std::size_t alignment) {
    if (m_streamBuffer == 0) {
        glGenBuffers(1, &m_streamBuffer);
    }
    if (target == GL_ELEMENT_ARRAY_BUFFER) {
        BindElementBuffer(m_streamBuffer);
    } else {
        glBindBuffer(target, m_streamBuffer);
    }
    const std::size_t step = std::max<std::size_t>(alignment, 1);
    const std::size_t aligned = (m_streamOffset + step - 1) / step * step;
    if (aligned + size > m_streamCapacity) {
        // A fresh store: the draws already made keep the old one.
        m_streamCapacity = std::max({m_streamCapacity, kStreamMinimum, size * 2});
        glBufferData(target, static_cast<GLsizeiptr>(m_streamCapacity), nullptr, GL_STREAM_DRAW);
        m_streamOffset = 0;
    } else {
        m_streamOffset = aligned;
    }
    const std::uintptr_t at = m_streamOffset;
    glBufferSubData(target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(size), bytes);
    m_streamOffset += size;
    return at;
}

GLPipeline* Device::PipelineForDraw(D3DPRIMITIVETYPE type) {
    // The key reads these states alone: while none changed, the last draw's pipeline serves.
    constexpr std::uint32_t kKeyInputs =
        kInputRenderStates | kInputStageStates | kInputLights | kInputTextures | kInputShaders;
    if (m_lastPipeline != nullptr && type == m_lastPipelineType &&
        !StatesChangedSince(kKeyInputs, m_lastPipelineSerial)) {
        return m_lastPipeline;
    }
    m_lastPipeline = KeyedPipelineForDraw(type);
    m_lastPipelineType = type;
    m_lastPipelineSerial = m_stateSerial;
    return m_lastPipeline;
}

GLPipeline* Device::KeyedPipelineForDraw(D3DPRIMITIVETYPE type) {
    auto* vertex = dynamic_cast<VertexShader*>(m_states.VertexShader);
    auto* pixel = dynamic_cast<PixelShader*>(m_states.PixelShader);
    GLPipelineKey key;
    key.VertexShader = vertex != nullptr ? vertex->Serial() : 0;
    key.PixelShader = pixel != nullptr ? pixel->Serial() : 0;
    if (vertex == nullptr) {
        const VertexLayoutSummary layout = SummariseVertexLayout(m_states);
        if (!BuildFixedFunctionKeyForLayout(m_states, layout, key.FixedFunction)) {
            return nullptr;
        }
        if (pixel != nullptr) {
            VertexSideKey(m_states, layout, key.FixedFunction);
        }
    } else if (pixel == nullptr) {
        BuildFixedFunctionPixelKey(m_states, key.FixedFunction); // the pixel side alone
    }
    if (vertex != nullptr) {
        key.ShaderClipPlanes = static_cast<std::uint8_t>(
            m_states.RenderStates[D3DRS_CLIPPLANEENABLE] & ((1u << kFixedFunctionClipPlanes) - 1));
    }
    if (type == D3DPT_POINTLIST) {
        // Sprites and scaled sizes are of points alone; other draws keep their programs.
        const DWORD* rs = m_states.RenderStates;
        FixedFunctionKey& fixed = key.FixedFunction;
        fixed.PointSprite = pixel == nullptr && rs[D3DRS_POINTSPRITEENABLE] != FALSE ? 1 : 0;
        fixed.PointScale =
            vertex == nullptr && fixed.PositionT == 0 && rs[D3DRS_POINTSCALEENABLE] != FALSE ? 1
                                                                                             : 0;
    }
    if (pixel != nullptr) {
        KeyPixelShaderVariant(m_states, pixel->Translation(), type == D3DPT_POINTLIST, key);
        // The fixed stages after a pixel shader: the alpha test always, fog below 3.0.
        const DWORD* rs = m_states.RenderStates;
        const DWORD alphaFunc = rs[D3DRS_ALPHAFUNC];
        if (rs[D3DRS_ALPHATESTENABLE] != FALSE && alphaFunc >= D3DCMP_NEVER &&
            alphaFunc < D3DCMP_ALWAYS) {
            key.ShaderAlphaFunc = static_cast<std::uint8_t>(alphaFunc);
        }
        const DWORD table = rs[D3DRS_FOGTABLEMODE];
        if (rs[D3DRS_FOGENABLE] != FALSE && D3DSHADER_VERSION_MAJOR(pixel->Version()) < 3) {
            if (table >= D3DFOG_EXP && table <= D3DFOG_LINEAR) {
                key.ShaderFog = FogKind::Table;
                key.ShaderFogMode = static_cast<std::uint8_t>(table);
            } else {
                key.ShaderFog = FogKind::Vertex;
            }
        }
    }
    if (GLPipeline* found = m_pipelines.Find(key)) {
        return found;
    }
    // Linking makes the new program current.
    m_usedProgram = 0;
    auto pipeline = std::make_unique<GLPipeline>();
    std::string log;
    ShaderTranslation variant;
    const ShaderTranslation* pixelTranslation =
        pixel != nullptr ? &PixelTranslationOf(pixel->Translation(), pixel->Tokens(), key, variant)
                         : nullptr;
    if (!BuildGLPipeline(vertex != nullptr ? &vertex->Translation() : nullptr, pixelTranslation,
                         key, *pipeline, log)) {
        const std::string text = "Direct3D9: a draw's program does not link: " + log + "\n";
        OutputDebugStringA(text.c_str());
    }
    return m_pipelines.Keep(key, std::move(pipeline));
}

void Device::UploadUniforms(GLPipeline& pipeline) {
    const D3DVIEWPORT9& viewport = m_states.Viewport;
    const float width = static_cast<float>(viewport.Width);
    const float height = static_cast<float>(viewport.Height);
    if (pipeline.PosFixup >= 0 &&
        (pipeline.PosFixupSize[0] != width || pipeline.PosFixupSize[1] != height)) {
        // Rows are stored top first: clip-space y flips, then the half-pixel shift.
        glUniform4f(pipeline.PosFixup, -1.0f, 0.0f, 1.0f / width, 1.0f / height);
        pipeline.PosFixupSize[0] = width;
        pipeline.PosFixupSize[1] = height;
    }
    if (pipeline.FragFixup >= 0 && !pipeline.FragFixupSet) {
        glUniform4f(pipeline.FragFixup, 1.0f, -0.5f, 0.0f, 0.0f);
        pipeline.FragFixupSet = true;
    }
    if (pipeline.ShaderClipPlanes >= 0) {
        // As the program's clip space has them, unchanged.
        glUniform4fv(pipeline.ShaderClipPlanes, static_cast<GLsizei>(kFixedFunctionClipPlanes),
                     &m_states.ClipPlanes[0][0]);
    }
    const auto constants = [](GLint floats, GLsizei count, const std::vector<float>& values,
                              GLint ints, const int* intValues, GLint bools,
                              const BOOL* boolValues) {
        if (floats >= 0) {
            const auto held = static_cast<GLsizei>(values.size() / 4);
            glUniform4fv(floats, std::min(count, held), values.data());
        }
        if (ints >= 0) {
            glUniform4iv(ints, kIntegerConstants, intValues);
        }
        if (bools >= 0) {
            glUniform1iv(bools, kBooleanConstants, boolValues);
        }
    };
    constants(pipeline.VertexFloats, pipeline.VertexFloatCount, m_states.VertexFloats,
              pipeline.VertexInts, m_states.VertexInts, pipeline.VertexBools, m_states.VertexBools);
    constants(pipeline.PixelFloats, pipeline.PixelFloatCount, m_states.PixelFloats,
              pipeline.PixelInts, m_states.PixelInts, pipeline.PixelBools, m_states.PixelBools);
    for (const GLUniformArray& array : pipeline.UniformArrays) {
        UploadUniformArray(array);
    }
    if (pipeline.BumpEnv >= 0 || pipeline.BumpLum >= 0) {
        float bump[kMaxTextureStages * 4];
        float luminance[kMaxTextureStages * 2];
        for (UINT s = 0; s < kMaxTextureStages; ++s) {
            const DWORD* ts = m_states.StageStates[s];
            bump[s * 4 + 0] = FloatOf(ts[D3DTSS_BUMPENVMAT00]);
            bump[s * 4 + 1] = FloatOf(ts[D3DTSS_BUMPENVMAT01]);
            bump[s * 4 + 2] = FloatOf(ts[D3DTSS_BUMPENVMAT10]);
            bump[s * 4 + 3] = FloatOf(ts[D3DTSS_BUMPENVMAT11]);
            luminance[s * 2 + 0] = FloatOf(ts[D3DTSS_BUMPENVLSCALE]);
            luminance[s * 2 + 1] = FloatOf(ts[D3DTSS_BUMPENVLOFFSET]);
        }
        if (pipeline.BumpEnv >= 0) {
            glUniform4fv(pipeline.BumpEnv, kMaxTextureStages, bump);
        }
        if (pipeline.BumpLum >= 0) {
            glUniform2fv(pipeline.BumpLum, kMaxTextureStages, luminance);
        }
    }
    if (pipeline.Fixed.empty()) {
        return;
    }
    if (m_uniformScratch == nullptr) {
        m_uniformScratch = std::make_unique<float[]>(kScratchFloats);
    }
    // Only the values whose states changed since the program's last draw are worked out
    // again; of those, GL gets the ones that differ from what it holds.
    FixedFunctionDraw draw{};
    draw.YFlip = -1.0f;
    bool lightsKnown = false; // the draw's light list, for the values of lights
    float element[kFixedFunctionValueFloats];
    std::vector<float>& uploaded = pipeline.FixedUploaded;
    const bool first = uploaded.empty();
    const std::uint64_t seen = pipeline.FixedSerial;
    pipeline.FixedSerial = m_stateSerial;
    std::size_t at = 0; // where the uniform's values are in uploaded
    for (const GLPipelineUniform& uniform : pipeline.Fixed) {
        const unsigned floats = FloatsOf(uniform.Description.Type);
        const unsigned count = uniform.Description.Count;
        if (floats == 0 || std::size_t{floats} * count > kScratchFloats) {
            continue;
        }
        const std::size_t values = std::size_t{floats} * count;
        const std::uint32_t inputs = FixedFunctionValueInputs(uniform.Description.Value);
        if (!first && !StatesChangedSince(inputs, seen)) {
            at += values;
            continue;
        }
        if (!lightsKnown && (inputs & kInputLights) != 0) {
            draw = PrepareFixedFunctionDraw(m_states, -1.0f);
            lightsKnown = true;
        }
        float* out = m_uniformScratch.get();
        for (unsigned e = 0; e < count; ++e) {
            const unsigned written =
                ComputeFixedFunctionValue(m_states, draw, uniform.Description.Value, e, element);
            std::memcpy(out + std::size_t{e} * floats, element,
                        sizeof(float) * std::min(written, floats));
            if (written < floats) {
                std::fill(out + std::size_t{e} * floats + written,
                          out + std::size_t{e + 1} * floats, 0.0f);
            }
        }
        if (first) {
            uploaded.insert(uploaded.end(), out, out + values);
        } else if (std::memcmp(uploaded.data() + at, out, values * sizeof(float)) == 0) {
            at += values;
            continue;
        } else {
            std::memcpy(uploaded.data() + at, out, values * sizeof(float));
        }
        at += values;
        UploadFixed(uniform, out);
    }
}

void Device::UploadUniformArray(const GLUniformArray& array) {
    const GLsizei first = array.First;
    switch (array.Set) {
    case ShaderRegisterSet::Float: {
        const std::vector<float>& values =
            array.Vertex ? m_states.VertexFloats : m_states.PixelFloats;
        const auto held = static_cast<GLsizei>(values.size() / 4);
        if (first < held) {
            glUniform4fv(array.Location, std::min(array.Count, held - first),
                         values.data() + std::size_t{4} * static_cast<std::size_t>(first));
        }
        break;
    }
    case ShaderRegisterSet::Int: {
        const int* values = array.Vertex ? m_states.VertexInts : m_states.PixelInts;
        const auto held = static_cast<GLsizei>(kIntegerConstants);
        if (first < held) {
            glUniform4iv(array.Location, std::min(array.Count, held - first),
                         values + std::size_t{4} * static_cast<std::size_t>(first));
        }
        break;
    }
    case ShaderRegisterSet::Bool: {
        // A bool register is the x of its uvec4.
        const BOOL* values = array.Vertex ? m_states.VertexBools : m_states.PixelBools;
        const auto held = static_cast<GLsizei>(kBooleanConstants);
        if (first < held) {
            GLuint bits[kBooleanConstants * 4] = {};
            const GLsizei count = std::min(array.Count, held - first);
            for (GLsizei i = 0; i < count; ++i) {
                bits[i * 4] = values[first + i] != FALSE ? 1u : 0u;
            }
            glUniform4uiv(array.Location, count, bits);
        }
        break;
    }
    }
}

bool Device::BindVertexLayout(const DrawRequest& request, const GLPipeline& pipeline,
                              std::uint64_t vertices) {
    const D3DVERTEXELEMENT9* elements = nullptr;
    std::size_t count = 0;
    FvfLayout fvf;
    if (const auto* declaration = dynamic_cast<const VertexDeclaration*>(m_states.Declaration)) {
        elements = declaration->Elements().data();
        count = declaration->Elements().size();
    } else {
        fvf = FvfElements(m_states.FVF);
        elements = fvf.Elements;
        count = fvf.Count;
    }

    // Where each stream's vertex 0 is in GL.
    GLStream streams[kMaxStreams];
    bool resolved[kMaxStreams] = {};
    const auto streamOf = [&](UINT number) -> const GLStream* {
        if (number >= kMaxStreams) {
            return nullptr;
        }
        if (resolved[number]) {
            return streams[number].Buffer != 0 ? &streams[number] : nullptr;
        }
        resolved[number] = true;
        GLStream& stream = streams[number];
        if (request.UserMemory) {
            if (number != 0) {
                return nullptr;
            }
            // At a whole number of vertices into the buffer, reached through the first (or
            // base) vertex: the attributes' offsets stay the same from draw to draw, which
            // lets GL keep its fetch code.
            const std::uintptr_t at = StreamUpload(
                GL_ARRAY_BUFFER, request.UserVertices,
                static_cast<std::size_t>(vertices) * request.UserStride, request.UserStride);
            m_userBaseVertex = static_cast<GLint>(at / request.UserStride);
            stream.Base = 0;
            stream.Buffer = m_streamBuffer;
            stream.Stride = static_cast<GLsizei>(request.UserStride);
            return &stream;
        }
        const StreamSlot& slot = m_states.Streams[number];
        BufferStorage* buffer = BoundStream(number);
        if (buffer == nullptr) {
            return nullptr;
        }
        stream.Stride = static_cast<GLsizei>(slot.Stride);
        if (buffer->GLBuffer() != 0) {
            stream.Buffer = buffer->GLBuffer();
            stream.Base = buffer->GLOffset() + slot.Offset;
        } else if (buffer->Bytes() != nullptr) {
            // A system-memory buffer goes up through the streaming buffer.
            stream.Base =
                StreamUpload(GL_ARRAY_BUFFER, buffer->Bytes(), buffer->Size(), 16) + slot.Offset;
            stream.Buffer = m_streamBuffer;
        }
        return stream.Buffer != 0 ? &stream : nullptr;
    };

    // The attributes the program reads, each with its stream.
    struct Fetch {
        GLuint At;
        GLAttributeFormat Format;
        const GLStream* Stream;
        UINT Offset;
        BYTE Number;
    };
    Fetch fetches[kVertexAttributes];
    unsigned fetchCount = 0;
    std::uint32_t enabled = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const D3DVERTEXELEMENT9& element = elements[i];
        if (element.Stream == 0xFF) {
            break;
        }
        if (element.Usage >= kVertexUsages || element.UsageIndex >= kVertexUsageIndices) {
            continue;
        }
        const int location = pipeline.Attributes[element.Usage][element.UsageIndex];
        if (location < 0 || (enabled & (1u << location)) != 0) {
            continue;
        }
        const GLAttributeFormat format = AttributeFormatOf(element.Type);
        if (format.Size == 0) {
            continue;
        }
        const GLStream* stream = streamOf(element.Stream);
        if (stream == nullptr) {
            return false;
        }
        enabled |= 1u << location;
        fetches[fetchCount++] = {static_cast<GLuint>(location), format, stream, element.Offset,
                                 static_cast<BYTE>(element.Stream)};
    }

    // Streams that all start at the same whole number of vertices into their GL buffers are
    // reached through the base vertex instead: shapes packed side by side in one buffer then
    // give GL the same pointers from draw to draw. Instance data steps apart from it.
    m_streamBaseVertex = 0;
    if (!request.UserMemory && !request.Instancing) {
        bool whole = true;
        bool found = false;
        std::uintptr_t shift = 0;
        for (unsigned f = 0; f < fetchCount && whole; ++f) {
            const GLStream& stream = *fetches[f].Stream;
            if (stream.Stride <= 0) {
                continue;
            }
            const auto stride = static_cast<std::uintptr_t>(stream.Stride);
            whole = stream.Base % stride == 0 && (!found || stream.Base / stride == shift);
            shift = stream.Base / stride;
            found = true;
        }
        if (whole && found && shift <= 0x7FFFFFFFu) {
            m_streamBaseVertex = static_cast<GLint>(shift);
        }
    }

    GLuint divisors[kVertexAttributes] = {};
    for (unsigned f = 0; f < fetchCount; ++f) {
        const Fetch& fetch = fetches[f];
        const GLStream* stream = fetch.Stream;
        const GLAttributeFormat& format = fetch.Format;
        const GLuint at = fetch.At;
        const std::uintptr_t moved = stream->Stride > 0
                                         ? static_cast<std::uintptr_t>(m_streamBaseVertex) *
                                               static_cast<std::uintptr_t>(stream->Stride)
                                         : 0;
        const std::uintptr_t offset = stream->Base - moved + fetch.Offset;
        AttributePointer& held = m_attributePointers[at];
        if (!held.Known || held.Buffer != stream->Buffer || held.Size != format.Size ||
            held.Type != format.Type || held.Normalized != format.Normalized ||
            held.Stride != stream->Stride || held.Offset != offset) {
            glBindBuffer(GL_ARRAY_BUFFER, stream->Buffer);
            glVertexAttribPointer(at, format.Size, format.Type, format.Normalized, stream->Stride,
                                  reinterpret_cast<const void*>(offset));
            held = AttributePointer{stream->Buffer, format.Size, format.Type, format.Normalized,
                                    stream->Stride, offset,      true};
        }
        if (stream->Stride == 0) {
            divisors[at] = kConstantDivisor; // every vertex reads the same values
        } else if (request.Instancing) {
            // Instance data steps by instance from the stream's own offset: GL's base vertex
            // moves the vertex streams alone.
            divisors[at] = InstanceStep(m_states.Streams[fetch.Number].Frequency);
        }
    }
    for (GLuint at = 0; at < kVertexAttributes; ++at) {
        const std::uint32_t bit = 1u << at;
        if ((enabled & bit) != (m_enabledAttributes & bit)) {
            if ((enabled & bit) != 0) {
                glEnableVertexAttribArray(at);
            } else {
                glDisableVertexAttribArray(at);
            }
        }
        if (divisors[at] != m_attributeDivisors[at]) {
            glVertexAttribDivisor(at, divisors[at]);
            m_attributeDivisors[at] = divisors[at];
        }
    }
    m_enabledAttributes = enabled;
    return true;
}

void Device::DrawInGL(const DrawRequest& request) {
    const D3DVIEWPORT9& viewport = m_states.Viewport;
    if (viewport.Width == 0 || viewport.Height == 0) {
        return;
    }
    GLPipeline* pipeline = PipelineForDraw(request.Type);
    if (pipeline == nullptr || pipeline->Program == 0 || !BindDrawFramebufferCurrent()) {
        return;
    }
    if (pipeline->Program != m_usedProgram) {
        glUseProgram(pipeline->Program);
        m_usedProgram = pipeline->Program;
    }
    UploadUniforms(*pipeline);
    ApplyDrawRenderStates();
    if (pipeline->ClipPlaneMask != m_clipDistances) {
        for (GLenum i = 0; i < kFixedFunctionClipPlanes; ++i) {
            if ((pipeline->ClipPlaneMask & (1u << i)) != 0) {
                glEnable(GL_CLIP_DISTANCE0 + i);
            } else {
                glDisable(GL_CLIP_DISTANCE0 + i);
            }
        }
        m_clipDistances = pipeline->ClipPlaneMask;
    }
    BindSamplers();

    const std::uint64_t indices = PrimitiveVertices(request.Type, request.PrimitiveCount);
    std::uint64_t vertices = indices;
    if (request.UserMemory && request.Indexed) {
        vertices = std::uint64_t{request.MinVertexIndex} + request.NumVertices;
    }
    if (!BindVertexLayout(request, *pipeline, vertices)) {
        return;
    }
    const GLenum mode = ModeOf(request.Type);
    const auto drawn = static_cast<GLsizei>(indices);
    // Encoding to sRGB is on for the draw alone: clears and copies write their values as
    // they are. GL encodes into the targets held in sRGB formats only.
    const bool srgbWrite = m_states.RenderStates[D3DRS_SRGBWRITEENABLE] != FALSE;
    if (srgbWrite) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    if (!request.Indexed) {
        glDrawArrays(mode,
                     request.UserMemory
                         ? m_userBaseVertex
                         : static_cast<GLint>(request.StartVertex) + m_streamBaseVertex,
                     drawn);
    } else if (request.UserMemory) {
        const bool wide = request.UserIndexFormat == D3DFMT_INDEX32;
        const std::size_t size = static_cast<std::size_t>(indices) * (wide ? 4 : 2);
        const std::uintptr_t at =
            StreamUpload(GL_ELEMENT_ARRAY_BUFFER, request.UserIndices, size, 16);
        glDrawElementsBaseVertex(mode, drawn, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(at), m_userBaseVertex);
    } else {
        BufferStorage* buffer = BoundIndices();
        const bool wide = buffer->Format() == D3DFMT_INDEX32;
        const std::size_t size = wide ? 4 : 2;
        std::uintptr_t at = std::uintptr_t{request.StartIndex} * size;
        if (buffer->GLBuffer() != 0) {
            BindElementBuffer(buffer->GLBuffer());
            at += buffer->GLOffset();
        } else {
            at += StreamUpload(GL_ELEMENT_ARRAY_BUFFER, buffer->Bytes(), buffer->Size(), 16);
        }
        glDrawElementsInstancedBaseVertex(mode, drawn, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                          reinterpret_cast<const void*>(at),
                                          static_cast<GLsizei>(request.Instances),
                                          request.BaseVertexIndex + m_streamBaseVertex);
    }
    if (srgbWrite) {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
    const DWORD* rs = m_states.RenderStates;
    const bool depthWritten =
        (rs[D3DRS_ZENABLE] != D3DZB_FALSE && rs[D3DRS_ZWRITEENABLE] != FALSE) ||
        rs[D3DRS_STENCILENABLE] != FALSE;
    NoteTargetsDrawn(depthWritten);
    // A frame of many draws sends its first ones to GL early, once: the rasteriser works on
    // them while the rest are prepared, instead of on all of them at the frame's end. (Each
    // submission costs the rasteriser a pass over the target, so it is done once a frame.)
    if (++m_drawsSincePresent == kDrawsBeforeSubmit) {
        glFlush();
    }
}

} // namespace d3d9
