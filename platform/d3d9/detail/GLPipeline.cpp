/*
 * Turns a pipeline key and up to two translated shaders into a linked GL program, records its
 * uniform locations and attribute slots, and caches it by key. A side without a shader gets
 * generated fixed-function code, and the two sides are fitted together by editing GLSL text. Those
 * edits search for exact strings, so the wording of the generated sources and the searches here
 * must change together. For pixel shaders the variant fields of the key are filled first, and
 * PixelTranslationOf then gives the translation that suits them. Find returns null for an unknown
 * key, and Keep stores what was built for it.
 */
#include "platform/d3d9/detail/GLPipeline.h"

#include <cstring>

#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/GLProgram.h"

namespace d3d9 {

namespace {

constexpr GLint kVertexSamplerUnit = 17; // D3DVERTEXTEXTURESAMPLER0's slot

// ReplaceAll
//   text with every from replaced by to.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the searched text is
        // not replaced again.
        at += to.size();
    }
}

// ToTranslatorVaryings
//   Fixed-function code with its varyings named as the translated programs', and interpolated
//   as theirs unless the colours keep their flat shading.
void ToTranslatorVaryings(std::string& text, bool keepFlat = false) {
    // Translated pixel programs read smooth colours, and the qualifiers on both sides must agree,
    // so flat is normally removed. BuildGLPipeline keeps it only for fixed-function fragments
    // under flat shading, where it adds the word to the vertex program's outputs instead.
    if (!keepFlat) {
        ReplaceAll(text, "flat ", "");
    }
    ReplaceAll(text, "vDiffuse", "d3d_Color0");
    ReplaceAll(text, "vSpecular", "d3d_Color1");
    ReplaceAll(text, "vTex", "d3d_TexCoord");
    ReplaceAll(text, "vFog", "d3d_Fog");
}

// AddMissingVaryings
//   Fixed-function vertex code that also writes (as 0, fog as 1) every varying the pixel
//   program reads and the code does not write.
void AddMissingVaryings(std::string& vertex, const ShaderTranslation& pixel) {
    std::string declarations;
    std::string assignments;
    for (const ShaderVarying& varying : pixel.Varyings) {
        const bool fog = varying.Name == "d3d_Fog";
        // The line is built exactly as a vertex source would declare it, and serves both as the
        // search text and as the declaration to add. A pixel input without a matching vertex
        // output would be a link error or undefined.
        const std::string declaration =
            std::string("out ") + (fog ? "float " : "vec4 ") + varying.Name + ";\n";
        if (vertex.find(declaration) != std::string::npos) {
            continue;
        }
        declarations += declaration;
        // Fog of 1 means no fog in the blend that AddShaderOutputStages writes, so a vertex
        // without a fog value leaves the colour as it is.
        assignments += "    " + varying.Name + (fog ? " = 1.0;\n" : " = vec4(0.0);\n");
    }
    const std::size_t firstLine = vertex.find('\n');
    const std::size_t lastBrace = vertex.rfind('}');
    if (firstLine == std::string::npos || lastBrace == std::string::npos) {
        return;
    }
    // The assignments go in at the end of main first: inserting the declarations earlier in the
    // text would shift lastBrace. The declarations follow the first line because GLSL wants
    // #version ahead of them.
    vertex.insert(lastBrace, assignments);
    vertex.insert(firstLine + 1, declarations);
}

// AlphaCompareText
//   The GLSL operator of a D3DCMP_* function; null for NEVER, ALWAYS and unknown ones.
const char* AlphaCompareText(std::uint8_t func) {
    switch (func) {
    case D3DCMP_LESS:
        return "<";
    case D3DCMP_EQUAL:
        return "==";
    case D3DCMP_LESSEQUAL:
        return "<=";
    case D3DCMP_GREATER:
        return ">";
    case D3DCMP_NOTEQUAL:
        return "!=";
    case D3DCMP_GREATEREQUAL:
        return ">=";
    default:
        return nullptr;
    }
}

// AddShaderOutputStages
//   A translated pixel program followed by the fog and alpha test of the key, on d3d_oC0.
void AddShaderOutputStages(std::string& fragment, const GLPipelineKey& key) {
    const bool alphaTest = key.ShaderAlphaFunc != 0;
    // Without a declared first colour output there is nothing to fog or test, so the program stays
    // as translated.
    if ((!alphaTest && key.ShaderFog == FogKind::None) ||
        fragment.find("out vec4 d3d_oC0;") == std::string::npos) {
        return;
    }
    std::string declarations;
    std::string code;
    if (key.ShaderFog != FogKind::None) {
        declarations += "uniform vec4 d3d_fogColor;\n";
        if (key.ShaderFog == FogKind::Table) {
            declarations += "uniform vec4 d3d_fogParameters;\n";
            // A nonzero w in the parameters selects eye-space depth, as gl_FragCoord.w holds 1/w;
            // otherwise the depth buffer value is used.
            code += "    float d3d_fogDepth = d3d_fogParameters.w != 0.0 ? 1.0 / gl_FragCoord.w : "
                    "gl_FragCoord.z;\n";
            // Every mode other than the two exponential ones falls to the linear formula, (x -
            // depth) * y. With x = 100, y = 0.02 and depth 75 the factor is 0.5, an even mix of
            // fog and shader colour; at depth 50 or less it is clamped to 1 and no fog shows.
            const char* mode = key.ShaderFogMode == D3DFOG_EXP
                                   ? "exp(-d3d_fogDepth * d3d_fogParameters.z)"
                               : key.ShaderFogMode == D3DFOG_EXP2
                                   ? "exp(-(d3d_fogDepth * d3d_fogParameters.z) * (d3d_fogDepth * "
                                     "d3d_fogParameters.z))"
                                   : "(d3d_fogParameters.x - d3d_fogDepth) * d3d_fogParameters.y";
            code += std::string("    float d3d_fogFactor = clamp(") + mode + ", 0.0, 1.0);\n";
        } else {
            // The translated program may already read the fog varying, and declaring it twice
            // would not compile.
            if (fragment.find("in float d3d_Fog;") == std::string::npos) {
                declarations += "in float d3d_Fog;\n";
            }
            code += "    float d3d_fogFactor = clamp(d3d_Fog, 0.0, 1.0);\n";
        }
        // Only rgb is blended, so the alpha test after it still sees the alpha the shader wrote.
        code += "    d3d_oC0.rgb = mix(d3d_fogColor.rgb, d3d_oC0.rgb, d3d_fogFactor);\n";
    }
    if (alphaTest) {
        const char* compare = AlphaCompareText(key.ShaderAlphaFunc);
        if (compare == nullptr) {
            code += "    discard;\n"; // NEVER
        } else {
            declarations += "uniform float d3d_alphaReference;\n";
            // Alpha is compared as a whole number from 0 to 255, as an 8-bit target would hold it,
            // so d3d_alphaReference must be on that scale. An alpha of 0.5 gives floor(127.5 +
            // 0.5) = 128, which passes GREATEREQUAL against 128 and fails GREATER.
            code += std::string("    if (!(floor(clamp(d3d_oC0.a, 0.0, 1.0) * 255.0 + 0.5) ") +
                    compare + " d3d_alphaReference)) {\n        discard;\n    }\n";
        }
    }
    const std::size_t firstLine = fragment.find('\n');
    const std::size_t lastBrace = fragment.rfind('}');
    if (firstLine == std::string::npos || lastBrace == std::string::npos) {
        return;
    }
    // The later position is used first, since the declarations would move it.
    fragment.insert(lastBrace, code);
    fragment.insert(firstLine + 1, declarations);
}

// Location
//   The location of a uniform, -1 when the program has none of that name.
GLint Location(GLuint program, const std::string& name) {
    // Callers may pass -1 on, as GL ignores uniform writes to that location. It is also what GL
    // returns for a uniform the linker dropped as unused.
    return name.empty() ? -1 : glGetUniformLocation(program, name.c_str());
}

} // namespace

// Every field that changes the generated program has to be compared here. One left out would let
// two different states share a pipeline, and the second would draw with the first one's program.
bool GLPipelineKey::operator==(const GLPipelineKey& other) const {
    return VertexShader == other.VertexShader && PixelShader == other.PixelShader &&
           ShaderAlphaFunc == other.ShaderAlphaFunc && ShaderFog == other.ShaderFog &&
           ShaderFogMode == other.ShaderFogMode && ShaderClipPlanes == other.ShaderClipPlanes &&
           PixelSprite == other.PixelSprite && PixelTextureTypes == other.PixelTextureTypes &&
           PixelProjected == other.PixelProjected && FixedFunction == other.FixedFunction;
}

std::size_t GLPipelineKeyHash::operator()(const GLPipelineKey& key) const {
    // Equal keys must hash alike, so only fields that operator== compares may enter. Each group
    // has its own multiplier so that the same number in two fields does not cancel out under XOR.
    std::uint64_t hash = HashFixedFunctionKey(key.FixedFunction);
    hash ^= key.VertexShader * 0x9E3779B97F4A7C15ull;
    hash ^= (key.PixelShader + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    // The small fields are packed side by side before multiplying: alpha function from bit 0, fog
    // mode from 8, fog kind from 16, clip planes from 24, sprite flag from 32 and the 16 bits of
    // texture types from 40.
    hash ^= (std::uint64_t{key.ShaderAlphaFunc} | std::uint64_t{key.ShaderFogMode} << 8 |
             static_cast<std::uint64_t>(key.ShaderFog) << 16 |
             std::uint64_t{key.ShaderClipPlanes} << 24 | std::uint64_t{key.PixelSprite} << 32 |
             std::uint64_t{key.PixelTextureTypes} << 40) *
            0x165667B19E3779F9ull;
    hash ^= (std::uint64_t{key.PixelProjected} + 1) * 0x27D4EB2F165667C5ull;
    // Folds the high bits down, because hash tables often pick a bucket from the low ones and a
    // 32-bit size_t would lose the upper half.
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

void KeyPixelShaderVariant(const DeviceStates& states, const ShaderTranslation& pixel, bool points,
                           GLPipelineKey& key) {
    // All three variant fields are rewritten on each call, so values from an earlier draw cannot
    // linger in a reused key. The sprite flag is set for every shader version, and is the only one
    // that can be nonzero for 2.0 and later or compiled programs.
    key.PixelSprite = points && states.RenderStates[D3DRS_POINTSPRITEENABLE] != FALSE ? 1 : 0;
    key.PixelTextureTypes = 0;
    key.PixelProjected = 0;
    const DWORD version = pixel.Version & 0xFFFF;
    if (version >= 0x0200 || pixel.Compiled) {
        return; // samplers of 2.0 on, and of compiled programs, declare their types
    }
    // ps 1.x samples each stage as the texture bound there is made.
    for (const ShaderSamplerUse& sampler : pixel.Samplers) {
        if (sampler.Sampler >= 8) {
            continue;
        }
        const StageTexture texture = TextureKind(states.Textures[sampler.Sampler]);
        // Two bits per sampler, with 0 for 2D so that the common case leaves the key at zero and
        // needs no variant. A volume texture on sampler 2 adds 2 << 4 = 0x20.
        const unsigned type = texture == StageTexture::Cube     ? 1
                              : texture == StageTexture::Volume ? 2
                                                                : 0;
        key.PixelTextureTypes =
            static_cast<std::uint16_t>(key.PixelTextureTypes | type << (sampler.Sampler * 2));
    }
    if (version >= 0x0104 || key.PixelSprite != 0) {
        return; // 1.4 projects by its own modifiers; a sprite's coordinates are final
    }
    for (unsigned s = 0; s < 8; ++s) {
        if ((pixel.ProjectableStages >> s & 1) == 0) {
            continue;
        }
        // Divided by the count's last component, the fourth without a count.
        const DWORD flags = states.StageStates[s][D3DTSS_TEXTURETRANSFORMFLAGS];
        const DWORD count = flags & 0xFF;
        // A count of 1 would give component 0, which is the mark for no projection, so it is left
        // out; counts above 4 are ignored. Count 3 on stage 1 stores component 2 as 2 << 2 = 8.
        if ((flags & D3DTTFF_PROJECTED) != 0 && count != 1 && count <= 4) {
            const unsigned component = (count == 0 ? 4 : count) - 1;
            key.PixelProjected =
                static_cast<std::uint16_t>(key.PixelProjected | component << (s * 2));
        }
    }
}

// Unpacks what KeyPixelShaderVariant packed, so the bit positions in both must agree. The variant
// depends on the key alone and not on device state, which is what allows pipelines to be cached by
// key.
ShaderTranslationOptions PixelShaderOptions(const GLPipelineKey& key) {
    ShaderTranslationOptions options;
    static constexpr DWORD kTypes[4] = {D3DSTT_2D, D3DSTT_CUBE, D3DSTT_VOLUME, D3DSTT_2D};
    for (unsigned s = 0; s < 8; ++s) {
        // The fourth entry of kTypes only keeps the 2-bit index in range, as the key is never
        // given a type of 3.
        options.TextureTypes[s] = kTypes[key.PixelTextureTypes >> (s * 2) & 3];
        const unsigned component = key.PixelProjected >> (s * 2) & 3;
        // Stored components count from 0 and the option from 1: component 2 becomes 3, a division
        // by the third coordinate. 0 stays 0, for no division.
        options.Projected[s] = static_cast<BYTE>(component != 0 ? component + 1 : 0);
    }
    options.PointSprite = key.PixelSprite != 0;
    return options;
}

// SpriteVariantOfCompiled
//   A compiled pixel program whose texture coordinates are a point sprite's: each coordinate
//   varying it reads becomes a variable that the device's main() sets before the program runs.
void SpriteVariantOfCompiled(const ShaderTranslation& created, ShaderTranslation& variant) {
    variant = created;
    // The list is rebuilt without the replaced coordinates. AddMissingVaryings therefore adds no
    // vertex outputs for them when the variant is linked with fixed-function vertices.
    variant.Varyings.clear();
    std::string coordinates;
    for (const ShaderVarying& varying : created.Varyings) {
        const std::string declaration = "\nin vec4 " + varying.Name + ";";
        // The leading line break and closing semicolon make the match exact, so d3d_TexCoord1
        // cannot be found inside a longer name. An input that is not found stays an ordinary
        // varying.
        const std::size_t at = variant.Source.find(declaration);
        if (varying.Usage != D3DDECLUSAGE_TEXCOORD || at == std::string::npos) {
            variant.Varyings.push_back(varying);
            continue;
        }
        // The name stays and just the in qualifier goes, so the rest of the program can use the
        // variable unchanged.
        variant.Source.replace(at, declaration.size(), "\nvec4 " + varying.Name + ";");
        coordinates += "    " + varying.Name + " = vec4(gl_PointCoord, 0.0, 1.0);\n";
    }
    const std::string main = "\nvoid main() {\n";
    const std::size_t at = variant.Source.rfind(main);
    if (at != std::string::npos) {
        variant.Source.insert(at + main.size(), coordinates);
    }
}

// The reference returned is either created or variant, so both must outlive its use. A zero key
// costs no translation, and tokens that fail to translate again fall back to the shader as
// created.
const ShaderTranslation& PixelTranslationOf(const ShaderTranslation& created,
                                            const std::vector<DWORD>& tokens,
                                            const GLPipelineKey& key, ShaderTranslation& variant) {
    if (key.PixelSprite == 0 && key.PixelTextureTypes == 0 && key.PixelProjected == 0) {
        return created;
    }
    if (created.Compiled) {
        // Its instructions are only declarations: the variant comes from its GLSL.
        SpriteVariantOfCompiled(created, variant);
        return variant;
    }
    if (TranslateShaderCode(ShaderKind::Pixel, tokens.data(), tokens.size(),
                            PixelShaderOptions(key), variant) != ShaderReadError::None) {
        return created;
    }
    return variant;
}

// Gives the generated vertex program's attribute slot for a declaration element, or -1 for one it
// does not read. Colours and texture coordinates take consecutive slots: COLOR 1 is the slot after
// Color0, while COLOR 2 gives -1.
int FixedFunctionAttributeOf(unsigned usage, unsigned usageIndex) {
    using A = FixedFunctionAttribute;
    const auto at = [](A attribute) { return static_cast<int>(attribute); };
    switch (usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT:
        return usageIndex == 0 ? at(A::Position) : -1;
    case D3DDECLUSAGE_BLENDWEIGHT:
        return usageIndex == 0 ? at(A::BlendWeight) : -1;
    case D3DDECLUSAGE_BLENDINDICES:
        return usageIndex == 0 ? at(A::BlendIndices) : -1;
    case D3DDECLUSAGE_NORMAL:
        return usageIndex == 0 ? at(A::Normal) : -1;
    case D3DDECLUSAGE_PSIZE:
        return usageIndex == 0 ? at(A::PointSize) : -1;
    case D3DDECLUSAGE_COLOR:
        return usageIndex < 2 ? at(A::Color0) + static_cast<int>(usageIndex) : -1;
    case D3DDECLUSAGE_TEXCOORD:
        return usageIndex < kFixedFunctionTexCoords
                   ? at(A::TexCoord0) + static_cast<int>(usageIndex)
                   : -1;
    default:
        return -1;
    }
}

namespace {

// AddShaderClipPlanes
//   Writes the distances of the planes in force from a vertex program's position.
void AddShaderClipPlanes(std::string& vertexSource, std::uint8_t planes) {
    // A vertex program's planes are in its clip space: the distances are taken from the
    // position it wrote, before Direct3D's pixel-centre and depth fix-ups move it.
    const std::string fixup = "    gl_Position.y *= d3d_posFixup.x;\n";
    const std::size_t at = vertexSource.find(fixup);
    const std::size_t declaration = vertexSource.find("uniform vec4 d3d_posFixup;");
    if (at == std::string::npos || declaration == std::string::npos) {
        return;
    }
    std::string distances;
    // Writes distances for the planes in the mask only: planes = 5 gives lines for 0 and 2. The
    // pipeline's ClipPlaneMask carries the same bits, so the draws can tell which distances hold a
    // value.
    for (unsigned i = 0; i < kFixedFunctionClipPlanes; ++i) {
        if ((planes & (1u << i)) != 0) {
            distances += "    gl_ClipDistance[" + std::to_string(i) +
                         "] = dot(gl_Position, d3d_clipPlane[" + std::to_string(i) + "]);\n";
        }
    }
    // This goes in before the declarations, which stand earlier in the text and would shift the
    // position.
    vertexSource.insert(at, distances);
    const std::string count = std::to_string(kFixedFunctionClipPlanes);
    vertexSource.insert(declaration, "uniform vec4 d3d_clipPlane[" + count +
                                         "];\nout float gl_ClipDistance[" + count + "];\n");
}

} // namespace

// A null vertex or pixel pointer means the fixed-function side. On false the log comes from
// LinkProgram, and pipeline has been reset but has no program. On success the new program is left
// as the one in use, and the caller owns it through pipeline.Program.
bool BuildGLPipeline(const ShaderTranslation* vertex, const ShaderTranslation* pixel,
                     const GLPipelineKey& pipelineKey, GLPipeline& pipeline, std::string& log) {
    const FixedFunctionKey& key = pipelineKey.FixedFunction;
    pipeline = GLPipeline{};
    pipeline.FixedVertex = vertex == nullptr;
    pipeline.FixedPixel = pixel == nullptr;
    FixedFunctionProgram fixed;
    if (vertex == nullptr || pixel == nullptr) {
        GenerateFixedFunctionProgram(key, fixed);
    }
    std::string vertexSource = vertex != nullptr ? vertex->Source : fixed.VertexSource;
    std::string fragmentSource = pixel != nullptr ? pixel->Source : fixed.FragmentSource;
    if (vertex == nullptr && pixel != nullptr) {
        ToTranslatorVaryings(vertexSource);
        AddMissingVaryings(vertexSource, *pixel);
    } else if (vertex != nullptr && pixel == nullptr) {
        // Flat shading takes each colour from a triangle's first vertex: both sides of the
        // colours must say so.
        const bool flat = key.FlatShade != 0;
        ToTranslatorVaryings(fragmentSource, flat);
        if (flat) {
            // The line break in front keeps the match to declarations without a qualifier. The
            // fragment side kept its flat through the call above, so both ends now agree.
            ReplaceAll(vertexSource, "\nout vec4 d3d_Color0;", "\nflat out vec4 d3d_Color0;");
            ReplaceAll(vertexSource, "\nout vec4 d3d_Color1;", "\nflat out vec4 d3d_Color1;");
        }
    }
    // Fixed-function vertices need no such edit, as their clip planes are part of the
    // fixed-function key and of the code generated from it.
    if (vertex != nullptr && pipelineKey.ShaderClipPlanes != 0) {
        AddShaderClipPlanes(vertexSource, pipelineKey.ShaderClipPlanes);
    }
    if (pixel != nullptr) {
        AddShaderOutputStages(fragmentSource, pipelineKey);
        // The fog stage just added reads d3d_Fog whether or not the pixel shader itself lists it,
        // so the vertex side has to write it. A one-entry list lets AddMissingVaryings add it with
        // the value 1.
        if (vertex == nullptr && pipelineKey.ShaderFog == FogKind::Vertex &&
            vertexSource.find("out float d3d_Fog;") == std::string::npos) {
            // Fixed-function vertices without a fog factor of their own: no fog.
            ShaderTranslation fog;
            fog.Varyings.push_back({D3DDECLUSAGE_FOG, 0, "d3d_Fog"});
            AddMissingVaryings(vertexSource, fog);
        }
    }
    const GLuint program = LinkProgram(vertexSource, fragmentSource, log);
    if (program == 0) {
        return false;
    }
    pipeline.Program = program;
    // The glUniform1i calls below write to the program in use, so it must be made current before
    // samplers get their units.
    glUseProgram(program);

    // All bytes set to 0xFF read as -1 in the signed 8-bit entries, meaning no attribute. With a
    // vertex shader, entries it does not declare keep this value.
    std::memset(pipeline.Attributes, -1, sizeof(pipeline.Attributes));
    for (unsigned usage = 0; usage < kVertexUsages; ++usage) {
        for (unsigned index = 0; index < kVertexUsageIndices; ++index) {
            if (vertex == nullptr) {
                pipeline.Attributes[usage][index] =
                    static_cast<std::int8_t>(FixedFunctionAttributeOf(usage, index));
            }
        }
    }
    if (vertex != nullptr) {
        for (const ShaderVertexInput& input : vertex->Inputs) {
            // The limits keep the two table indices and the attribute slot in range; inputs beyond
            // them are not recorded.
            if (input.Usage < kVertexUsages && input.UsageIndex < kVertexUsageIndices &&
                input.Register < kVertexAttributes) {
                pipeline.Attributes[input.Usage][input.UsageIndex] =
                    static_cast<std::int8_t>(input.Register);
            }
        }
    } else {
        pipeline.ClipPlaneMask = key.ClipPlaneMask;
    }
    if (vertex != nullptr && pipelineKey.ShaderClipPlanes != 0) {
        pipeline.ClipPlaneMask = pipelineKey.ShaderClipPlanes;
        pipeline.ShaderClipPlanes = Location(program, "d3d_clipPlane");
    }

    // Looks up the constants of one translated shader and fixes its sampler units, which do not
    // change after linking. Vertex and pixel samplers share GL's units, so the vertex ones start
    // at 17: vertex sampler 2 reads unit 19, and pixel sampler 2 reads unit 2.
    const auto programUniforms = [&](const ShaderTranslation& t, GLint& floats, GLsizei& count,
                                     GLint& ints, GLint& bools, GLint samplerBase) {
        floats = t.FloatConstantCount != 0 ? Location(program, t.FloatConstantName) : -1;
        count = static_cast<GLsizei>(t.FloatConstantCount);
        ints = t.IntConstantMask != 0 ? Location(program, t.IntConstantName) : -1;
        bools = t.BoolConstantMask != 0 ? Location(program, t.BoolConstantName) : -1;
        for (const ShaderSamplerUse& sampler : t.Samplers) {
            const GLint location = Location(program, sampler.Name);
            if (location >= 0) {
                glUniform1i(location, samplerBase + static_cast<GLint>(sampler.Sampler));
            }
        }
        for (const ShaderUniformArray& array : t.UniformArrays) {
            const GLint location = Location(program, array.Name);
            // Arrays the linker removed are skipped, so that draws have no locations to visit in
            // vain. The flag notes whether the values come from vertex or pixel constants.
            if (location >= 0 && array.Count != 0) {
                pipeline.UniformArrays.push_back({location, array.Set, t.Kind == ShaderKind::Vertex,
                                                  static_cast<GLsizei>(array.FirstRegister),
                                                  static_cast<GLsizei>(array.Count)});
            }
        }
    };
    if (vertex != nullptr) {
        programUniforms(*vertex, pipeline.VertexFloats, pipeline.VertexFloatCount,
                        pipeline.VertexInts, pipeline.VertexBools, kVertexSamplerUnit);
        pipeline.PosFixup = Location(program, "d3d_posFixup");
    }
    if (pixel != nullptr) {
        programUniforms(*pixel, pipeline.PixelFloats, pipeline.PixelFloatCount, pipeline.PixelInts,
                        pipeline.PixelBools, 0);
        pipeline.FragFixup = Location(program, "d3d_fragFixup");
        pipeline.BumpEnv = Location(program, "d3d_bumpEnv");
        pipeline.BumpLum = Location(program, "d3d_bumpLum");
    }
    // A mixed program uses half of the generated code, but the uniform list covers both halves.
    // Only entries for a side that is really fixed-function are kept; with a pixel shader bound,
    // that is the vertex ones.
    const std::uint8_t sides = static_cast<std::uint8_t>((vertex == nullptr ? kVertexStage : 0) |
                                                         (pixel == nullptr ? kFragmentStage : 0));
    for (const FixedFunctionUniform& uniform : fixed.Uniforms) {
        if ((uniform.Stages & sides) == 0) {
            continue;
        }
        const GLint location = Location(program, uniform.Name);
        if (location < 0) {
            continue;
        }
        // A sampler's unit is set once here and stays with the program. The other values depend on
        // device state, so they go into the Fixed list to be set for draws.
        if (uniform.Value == FixedFunctionValue::Sampler) {
            glUniform1i(location, uniform.Index);
            continue;
        }
        pipeline.Fixed.push_back({location, uniform});
    }
    if (pixel != nullptr) {
        // The stages after the pixel shader read values of the fixed-function list.
        static const FixedFunctionUniform kAfterShader[] = {
            {"d3d_alphaReference", FixedFunctionValue::AlphaReference, FixedFunctionType::Float, 1,
             0, kFragmentStage},
            {"d3d_fogColor", FixedFunctionValue::FogColor, FixedFunctionType::Vec4, 1, 0,
             kFragmentStage},
            {"d3d_fogParameters", FixedFunctionValue::FogParameters, FixedFunctionType::Vec4, 1, 0,
             kFragmentStage},
        };
        // These exist only if AddShaderOutputStages put them in and the linker kept them, so the
        // location decides. No entry can double one from the loop above, which skips fragment-only
        // uniforms when a pixel shader is present.
        for (const FixedFunctionUniform& uniform : kAfterShader) {
            const GLint location = Location(program, uniform.Name);
            if (location >= 0) {
                pipeline.Fixed.push_back({location, uniform});
            }
        }
    }
    return true;
}

// Deletes GL programs, so the device's context must still be current when the cache is destroyed.
GLPipelineCache::~GLPipelineCache() {
    Clear();
}

GLPipeline* GLPipelineCache::Find(const GLPipelineKey& key) {
    // Consecutive draws often share a key, and this comparison then spares them the hash and
    // lookup. A miss leaves the remembered pair untouched.
    if (m_last != nullptr && m_lastKey == key) {
        return m_last;
    }
    const auto found = m_pipelines.find(key);
    if (found == m_pipelines.end()) {
        return nullptr;
    }
    m_lastKey = key;
    m_last = found->second.get();
    return m_last;
}

// Takes ownership of a non-null pipeline and counts a link. Replacing an entry destroys the old
// pipeline, so pointers handed out earlier for that key are no longer valid.
GLPipeline* GLPipelineCache::Keep(const GLPipelineKey& key, std::unique_ptr<GLPipeline> pipeline) {
    ++m_links;
    std::unique_ptr<GLPipeline>& slot = m_pipelines[key];
    // The GL program is deleted by hand before the slot is overwritten, as its name would be lost
    // with the old pipeline.
    if (slot != nullptr && slot->Program != 0) {
        glDeleteProgram(slot->Program);
    }
    slot = std::move(pipeline);
    m_lastKey = key;
    m_last = slot.get();
    return m_last;
}

void GLPipelineCache::Clear() {
    for (const auto& [key, pipeline] : m_pipelines) {
        if (pipeline->Program != 0) {
            glDeleteProgram(pipeline->Program);
        }
    }
    m_pipelines.clear();
    // The remembered pointer led into the map just emptied. Find checks it for null before
    // comparing keys, so m_lastKey can stay as it is.
    m_last = nullptr;
}

} // namespace d3d9
