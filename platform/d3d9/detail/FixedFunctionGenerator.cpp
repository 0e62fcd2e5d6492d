/*
 * Turns a fixed-function state key into GLSL 3.30 vertex and fragment sources, plus descriptions
 * of the inputs and uniforms they use. GenerateFixedFunctionProgram runs the vertex stage, then
 * the fragment stage, through one Writer that appends to the caller's program. State that changes
 * the code is resolved while generating, so the shaders branch only on per-vertex or per-pixel
 * values. The emitted snippets share GLSL locals such as eye, normal, diffuse and current, so the
 * writers must run in their present order. ComputeViewportFixup supplies the coordinate
 * corrections the vertex code expects in its fixup uniforms.
 */
#include "platform/d3d9/detail/FixedFunctionGenerator.h"

#include <string_view>

namespace d3d9 {

namespace {

// Direct3D keeps the generation mode in the high 16 bits of the texture coordinate index state,
// above the set number. Shifting it down lets the mode fit a byte: 0x00020000 for the camera-space
// position becomes 2.
constexpr std::uint8_t kTexGenNormal = D3DTSS_TCI_CAMERASPACENORMAL >> 16;
constexpr std::uint8_t kTexGenPosition = D3DTSS_TCI_CAMERASPACEPOSITION >> 16;
constexpr std::uint8_t kTexGenReflection = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR >> 16;
constexpr std::uint8_t kTexGenSphere = D3DTSS_TCI_SPHEREMAP >> 16;
// Sizes the palette uniform and also bounds the index clamp in WriteBlending, so the two must stay
// tied to this one constant.
constexpr unsigned kPaletteSize = 256;

// TypeName
//   The GLSL name of a uniform type.
const char* TypeName(FixedFunctionType type) {
    switch (type) {
    case FixedFunctionType::Float:
        return "float";
    case FixedFunctionType::Vec2:
        return "vec2";
    case FixedFunctionType::Vec3:
        return "vec3";
    case FixedFunctionType::Vec4:
        return "vec4";
    case FixedFunctionType::Mat2:
        return "mat2";
    case FixedFunctionType::Mat3:
        return "mat3";
    case FixedFunctionType::Mat4:
        return "mat4";
    // Samplers leave the switch for the sampler2D fallback; Declare names them through SamplerName
    // instead, because their GLSL type depends on the texture.
    case FixedFunctionType::Sampler:
        break;
    }
    return "sampler2D";
}

// SamplerName
//   The GLSL sampler type of a stage's texture.
const char* SamplerName(StageTexture texture) {
    switch (texture) {
    case StageTexture::Cube:
        return "samplerCube";
    case StageTexture::Volume:
        return "sampler3D";
    default:
        return "sampler2D";
    }
}

// IsArrayValue
//   True for the values the code indexes, declared as arrays whatever their count.
bool IsArrayValue(FixedFunctionValue value) {
    switch (value) {
    case FixedFunctionValue::WorldView:
    case FixedFunctionValue::NormalMatrix:
    case FixedFunctionValue::WorldViewPalette:
    case FixedFunctionValue::TextureMatrix:
    case FixedFunctionValue::LightDiffuse:
    case FixedFunctionValue::LightSpecular:
    case FixedFunctionValue::LightAmbient:
    case FixedFunctionValue::LightPosition:
    case FixedFunctionValue::LightDirection:
    case FixedFunctionValue::LightAttenuation:
    case FixedFunctionValue::LightSpot:
    case FixedFunctionValue::ClipPlane:
    case FixedFunctionValue::StageConstant:
    case FixedFunctionValue::BumpMatrix:
    case FixedFunctionValue::BumpLuminance:
        return true;
    default:
        return false;
    }
}

// The texts of both stages and the descriptions, as generation goes.
class Writer {
public:
    // Clears what the program held, so a program object can be generated into again without old
    // text or descriptions staying behind. The reference is kept, so the program must outlive the
    // writer.
    explicit Writer(FixedFunctionProgram& program) : m_program(program) {
        m_program.VertexSource.clear();
        m_program.FragmentSource.clear();
        m_program.Inputs.clear();
        m_program.Uniforms.clear();
    }

    // Vertex, Fragment
    //   The text of each stage so far.
    std::string& Vertex() { return m_program.VertexSource; }
    std::string& Fragment() { return m_program.FragmentSource; }

    // Uniform
    //   Declares a uniform in the stages named (once per stage) and describes it once.
    void Uniform(const char* name, FixedFunctionValue value, FixedFunctionType type,
                 std::uint16_t count, std::uint8_t stages, std::uint8_t index = 0,
                 StageTexture texture = StageTexture::Flat) {
        // Uniforms are matched by name. For a known name only the stages that lack it get a
        // declaration, since a second one in the same stage would be a GLSL error: with the vertex
        // stage recorded and both asked for, only the fragment text grows. The value, type, count
        // and index of the first call stay in the description.
        for (FixedFunctionUniform& known : m_program.Uniforms) {
            if (std::string_view(known.Name) == name) {
                const std::uint8_t added = static_cast<std::uint8_t>(stages & ~known.Stages);
                known.Stages = static_cast<std::uint8_t>(known.Stages | stages);
                Declare(name, value, type, count, added, texture);
                return;
            }
        }
        m_program.Uniforms.push_back({name, value, type, count, index, stages});
        Declare(name, value, type, count, stages, texture);
    }

    // Input
    //   Declares a vertex input at its location and describes it.
    void Input(std::uint8_t location, BYTE usage, BYTE usageIndex, const char* type,
               const char* name) {
        // The description and the declaration are written together, so the location in the shader
        // and the usage recorded for binding vertex data cannot drift apart.
        m_program.Inputs.push_back({location, usage, usageIndex});
        Vertex() +=
            "layout(location = " + std::to_string(location) + ") in " + type + " " + name + ";\n";
    }

private:
    // Declare
    //   The declaration line of a uniform, added to the stages named.
    void Declare(const char* name, FixedFunctionValue value, FixedFunctionType type,
                 std::uint16_t count, std::uint8_t stages, StageTexture texture) {
        std::string line = "uniform ";
        line += type == FixedFunctionType::Sampler ? SamplerName(texture) : TypeName(type);
        line += " ";
        line += name;
        // A single value outside the array list stays plain: a Vec4 with count 1 gives "uniform
        // vec4 uAmbient;", while one light gives "uniform vec4 uLightDiffuse[1];".
        if (count > 1 || IsArrayValue(value)) {
            line += "[" + std::to_string(count) + "]";
        }
        line += ";\n";
        if ((stages & kVertexStage) != 0) {
            Vertex() += line;
        }
        if ((stages & kFragmentStage) != 0) {
            Fragment() += line;
        }
    }

    FixedFunctionProgram& m_program;
};

// Num
//   The decimal text of a number.
std::string Num(unsigned value) {
    return std::to_string(value);
}

// StageSamples
//   True when the stage reads its texture.
bool StageSamples(const FixedFunctionKey& key, unsigned s) {
    return s < key.StageCount && key.Stages[s].Texture != StageTexture::None;
}

// IsBump
//   True when stage s perturbs the next stage's coordinates.
bool IsBump(const FixedFunctionKey& key, unsigned s) {
    return s < key.StageCount && StageSamples(key, s) &&
           (key.Stages[s].ColorOp == D3DTOP_BUMPENVMAP ||
            key.Stages[s].ColorOp == D3DTOP_BUMPENVMAPLUMINANCE);
}

// ---- The vertex program ----

// WriteVertexInputs
//   The attribute declarations the key reads.
void WriteVertexInputs(const FixedFunctionKey& key, Writer& w) {
    w.Input(static_cast<std::uint8_t>(FixedFunctionAttribute::Position),
            key.PositionT != 0 ? D3DDECLUSAGE_POSITIONT : D3DDECLUSAGE_POSITION, 0, "vec4",
            "aPosition");
    // The values 1 to 3 are the numbers of weights read from the vertex. The value 4 stands for
    // blending without stored weights, where WriteBlending sets the single weight to 1, so no
    // attribute is declared for it.
    if (key.BlendWeights >= 1 && key.BlendWeights <= 3) {
        w.Input(static_cast<std::uint8_t>(FixedFunctionAttribute::BlendWeight),
                D3DDECLUSAGE_BLENDWEIGHT, 0, "vec4", "aBlendWeight");
    }
    if (key.IndexedBlend != 0) {
        w.Input(static_cast<std::uint8_t>(FixedFunctionAttribute::BlendIndices),
                D3DDECLUSAGE_BLENDINDICES, 0, "vec4", "aBlendIndices");
    }
    if (key.HasNormal != 0) {
        w.Input(static_cast<std::uint8_t>(FixedFunctionAttribute::Normal), D3DDECLUSAGE_NORMAL, 0,
                "vec3", "aNormal");
    }
    if (key.HasPointSize != 0) {
        w.Input(static_cast<std::uint8_t>(FixedFunctionAttribute::PointSize), D3DDECLUSAGE_PSIZE, 0,
                "float", "aPointSize");
    }
    if (key.HasColor0 != 0) {
        w.Input(static_cast<std::uint8_t>(FixedFunctionAttribute::Color0), D3DDECLUSAGE_COLOR, 0,
                "vec4", "aColor0");
    }
    if (key.HasColor1 != 0) {
        w.Input(static_cast<std::uint8_t>(FixedFunctionAttribute::Color1), D3DDECLUSAGE_COLOR, 1,
                "vec4", "aColor1");
    }
    for (unsigned set = 0; set < kFixedFunctionTexCoords; ++set) {
        // Each set is declared as vec4 whatever its size, because GL fills absent components with
        // 0, 0 and 1 for y, z and w. The real size is still needed later, when WriteTexCoords
        // extends the coordinate for a texture matrix.
        if (key.TexCoordSize[set] != 0) {
            const std::string name = "aTexCoord" + Num(set);
            w.Input(static_cast<std::uint8_t>(
                        static_cast<unsigned>(FixedFunctionAttribute::TexCoord0) + set),
                    D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(set), "vec4", name.c_str());
        }
    }
}

// MaterialColor
//   The expression of a material colour from its source.
std::string MaterialColor(const FixedFunctionKey& key, std::uint8_t source, const char* material) {
    if (source == D3DMCS_COLOR1 && key.HasColor0 != 0) {
        return "aColor0";
    }
    if (source == D3DMCS_COLOR2 && key.HasColor1 != 0) {
        return "aColor1";
    }
    return material;
}

// WriteBlending
//   Camera-space position (eye) and normal (normal) through the world matrices in force.
void WriteBlending(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    const char* normalIn = key.HasNormal != 0 ? "aNormal" : "vec3(0.0)";
    v += "    vec4 eye = vec4(0.0);\n    vec3 normal = vec3(0.0);\n";
    if (key.BlendWeights == 0) {
        v += "    eye = uWorldView[0] * aPosition;\n";
        if (key.HasNormal != 0) {
            v += "    normal = uNormalMatrix[0] * aNormal;\n";
        }
        return;
    }
    // n stored weights blend n + 1 matrices, the last weight being implied; mode 4 uses one matrix
    // at full weight.
    const unsigned matrices = key.BlendWeights == 4 ? 1u : key.BlendWeights + 1u;
    v += "    float weights[4] = float[4](0.0, 0.0, 0.0, 0.0);\n";
    if (key.BlendWeights == 4) {
        v += "    weights[0] = 1.0;\n";
    } else {
        static const char* kComponents[3] = {"x", "y", "z"};
        v += "    float weightSum = 0.0;\n";
        for (unsigned i = 0; i < key.BlendWeights; ++i) {
            v += std::string("    weights[") + Num(i) + "] = aBlendWeight." + kComponents[i] +
                 ";\n    weightSum += weights[" + Num(i) + "];\n";
        }
        // The last weight is what the stored ones leave over, so the sum is 1. With two weights of
        // 0.5 and 0.3, weights[2] becomes 0.2.
        v += "    weights[" + Num(key.BlendWeights) + "] = 1.0 - weightSum;\n";
    }
    if (key.IndexedBlend != 0) {
        // Indices from a colour arrive normalised to 0..1 and are scaled back to bytes: 3 / 255 *
        // 255 + 0.5 is 3.5, which truncates to 3. The added half absorbs float error in both
        // forms.
        if (key.BlendIndices == BlendIndexKind::Color) {
            v += "    ivec4 indices = ivec4(aBlendIndices * 255.0 + 0.5);\n";
        } else {
            v += "    ivec4 indices = ivec4(aBlendIndices + 0.5);\n";
        }
        // Clamping keeps a stray index inside the palette array, since indexing a uniform array
        // out of bounds is undefined in GLSL.
        v += "    indices = clamp(indices, ivec4(0), ivec4(" + Num(kPaletteSize - 1) + "));\n";
    }
    v += "    for (int i = 0; i < " + Num(matrices) + "; ++i) {\n";
    if (key.IndexedBlend != 0) {
        v += "        mat4 m = uWorldViewPalette[indices[i]];\n";
        v += "        eye += weights[i] * (m * aPosition);\n";
        if (key.HasNormal != 0) {
            // The palette has no matching normal matrices, so the inverse transpose is worked out
            // per vertex and per matrix. The non-indexed path below reads it ready-made from
            // uNormalMatrix.
            v += std::string("        normal += weights[i] * (transpose(inverse(mat3(m))) * ") +
                 normalIn + ");\n";
        }
    } else {
        v += "        eye += weights[i] * (uWorldView[i] * aPosition);\n";
        if (key.HasNormal != 0) {
            v += "        normal += weights[i] * (uNormalMatrix[i] * aNormal);\n";
        }
    }
    v += "    }\n";
}

// WriteLighting
//   Lit diffuse and specular colours into vDiffuse and vSpecular.
void WriteLighting(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    const std::string diffuse = MaterialColor(key, key.DiffuseSource, "uMaterialDiffuse");
    const std::string ambient = MaterialColor(key, key.AmbientSource, "uMaterialAmbient");
    const std::string specular = MaterialColor(key, key.SpecularSource, "uMaterialSpecular");
    const std::string emissive = MaterialColor(key, key.EmissiveSource, "uMaterialEmissive");
    v += "    vec3 ambientSum = vec3(0.0);\n    vec3 diffuseSum = vec3(0.0);\n"
         "    vec3 specularSum = vec3(0.0);\n";
    const bool specularLights = key.SpecularEnable != 0 && key.LightCount != 0;
    if (specularLights) {
        // The vector towards the viewer is needed only for highlights. Without a local viewer it
        // is the constant (0, 0, -1), because camera space looks along +z.
        v += key.LocalViewer != 0 ? "    vec3 toViewer = -SafeNormalize(eye.xyz);\n"
                                  : "    vec3 toViewer = vec3(0.0, 0.0, -1.0);\n";
    }
    for (unsigned i = 0; i < key.LightCount; ++i) {
        const std::string n = Num(i);
        // Each light gets its own GLSL block, so names such as L, d and factor can be declared
        // again for the next one.
        v += "    {\n";
        if (key.LightTypes[i] == D3DLIGHT_DIRECTIONAL) {
            v += "        vec3 L = -uLightDirection[" + n + "];\n        float factor = 1.0;\n";
        } else {
            // The light vector falls back to zero when the vertex sits on the light, which avoids
            // dividing by a zero length. Past the range in att.w the light adds nothing. Within
            // it, att of (1, 0, 0.25) at distance 2 gives 1 / (1 + 0 + 1) = 0.5, and the 1.0e-20
            // floor guards against a zero sum.
            v += "        vec3 d = uLightPosition[" + n +
                 "] - eye.xyz;\n"
                 "        float dist = length(d);\n"
                 "        vec3 L = dist > 0.0 ? d / dist : vec3(0.0);\n"
                 "        vec4 att = uLightAttenuation[" +
                 n +
                 "];\n"
                 "        float factor = dist <= att.w ? 1.0 / max(att.x + att.y * dist + "
                 "att.z * dist * dist, 1.0e-20) : 0.0;\n";
            if (key.LightTypes[i] == D3DLIGHT_SPOT) {
                // rho is the cosine between the spot's axis and the direction to the vertex; spot
                // holds the inner cosine, the outer cosine and the falloff exponent. With spot
                // (0.9, 0.7, 1) a rho of 0.8 gives (0.8 - 0.7) / (0.9 - 0.7) = 0.5. When both
                // cosines are equal, one of the first two cases always applies, so the division by
                // zero is never reached.
                v += "        vec3 spot = uLightSpot[" + n +
                     "];\n"
                     "        float rho = dot(-L, uLightDirection[" +
                     n +
                     "]);\n"
                     "        factor *= rho > spot.x ? 1.0 : (rho <= spot.y ? 0.0 : "
                     "pow((rho - spot.y) / (spot.x - spot.y), spot.z));\n";
            }
        }
        // Ambient light is attenuated with the light but does not depend on the normal, so it is
        // added before the N.L test.
        v += "        ambientSum += factor * uLightAmbient[" + n +
             "].rgb;\n"
             "        float NdotL = dot(normal, L);\n"
             "        if (NdotL > 0.0) {\n"
             "            diffuseSum += factor * NdotL * uLightDiffuse[" +
             n + "].rgb;\n";
        // Highlights sit inside the N.L test, so a surface facing away from a light gets none. The
        // test on N.H also keeps pow away from a zero or negative base.
        if (specularLights) {
            v += "            float NdotH = dot(normal, SafeNormalize(L + toViewer));\n"
                 "            if (NdotH > 0.0) {\n"
                 "                specularSum += factor * pow(NdotH, uMaterialPower) * "
                 "uLightSpecular[" +
                 n +
                 "].rgb;\n"
                 "            }\n";
        }
        v += "        }\n    }\n";
    }
    v += "    vec4 materialDiffuse = " + diffuse + ";\n";
    // Alpha comes from the diffuse material alone; lights do not change it. Clamping happens here,
    // at the vertex, so the values that get interpolated are already within 0..1.
    v += "    vDiffuse = vec4(clamp(" + emissive + ".rgb + " + ambient +
         ".rgb * (uAmbient.rgb + ambientSum) + materialDiffuse.rgb * diffuseSum, 0.0, 1.0), "
         "clamp(materialDiffuse.a, 0.0, 1.0));\n";
    v += "    vec4 materialSpecular = " + specular + ";\n";
    v += "    vSpecular = vec4(clamp(materialSpecular.rgb * specularSum, 0.0, 1.0), "
         "clamp(materialSpecular.a, 0.0, 1.0));\n";
}

// FogFormula
//   The fog factor of a mode for a distance expression d.
std::string FogFormula(std::uint8_t mode, const char* d) {
    switch (mode) {
    case D3DFOG_EXP:
        return std::string("exp(-(") + d + ") * uFogParameters.z)";
    case D3DFOG_EXP2:
        return std::string("exp(-((") + d + ") * uFogParameters.z) * ((" + d +
               ") * uFogParameters.z))";
    default:
        return std::string("(uFogParameters.x - (") + d + ")) * uFogParameters.y";
    }
}

// ExtendedCoord
//   A texture coordinate of n floats as the texture matrix takes it: the float after the
//   last one is 1 (u, v, 1, 0 for two), as Direct3D extends them.
std::string ExtendedCoord(const std::string& c, unsigned n) {
    switch (n) {
    case 1:
        return "vec4(" + c + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + c + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + c + ".xyz, 1.0)";
    default:
        return c;
    }
}

// WriteTexCoords
//   vTexN for every stage that samples.
void WriteTexCoords(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    for (unsigned s = 0; s < key.StageCount; ++s) {
        if (!StageSamples(key, s)) {
            continue;
        }
        const FixedFunctionStageKey& stage = key.Stages[s];
        const std::string n = Num(s);
        const std::string out = "vTex" + n;
        unsigned inputSize = 4;
        std::string source;
        // inputSize is the number of meaningful floats and decides where ExtendedCoord puts the 1.
        // The camera-space vectors count as three, the sphere map result as two.
        switch (stage.TexGen) {
        case kTexGenNormal:
            source = "vec4(normal, 1.0)";
            inputSize = 3;
            break;
        case kTexGenPosition:
            source = "vec4(eye.xyz, 1.0)";
            inputSize = 3;
            break;
        case kTexGenReflection:
            source = "vec4(reflection, 1.0)";
            inputSize = 3;
            break;
        case kTexGenSphere:
            // Shifts the scaled reflection from around 0 to around 0.5, the middle of the sphere
            // map, and flips y because texture v runs downwards.
            source = "vec4(reflection.x / sphereM + 0.5, -reflection.y / sphereM + 0.5, 0.0, 1.0)";
            inputSize = 2;
            break;
        default:
            // A size of 0 means the vertex lacks the set. The stage then uses the constant (0, 0,
            // 0, 1), because naming the undeclared attribute would not compile, and that constant
            // goes to the matrix without being extended.
            inputSize = key.TexCoordSize[stage.CoordSet];
            source = inputSize != 0 ? "aTexCoord" + Num(stage.CoordSet)
                                    : std::string("vec4(0.0, 0.0, 0.0, 1.0)");
            break;
        }
        if (stage.TransformCount != 0) {
            v += "    " + out + " = uTextureMatrix[" + n + "] * " +
                 (inputSize != 0 ? ExtendedCoord("(" + source + ")", inputSize) : source) + ";\n";
        } else {
            v += "    " + out + " = " + source + ";\n";
        }
    }
}

// NeedsTextureMatrix, NeedsReflection
//   True when a sampling stage transforms its coordinates, or generates from the reflection.
bool NeedsTextureMatrix(const FixedFunctionKey& key) {
    for (unsigned s = 0; s < key.StageCount; ++s) {
        if (StageSamples(key, s) && key.Stages[s].TransformCount != 0) {
            return true;
        }
    }
    return false;
}
// With sphere false it asks whether a reflection vector is needed at all, which sphere mapping
// also requires; with sphere true it asks only about sphere mapping. That way sphereM is never
// emitted without the reflection it is computed from.
bool NeedsReflection(const FixedFunctionKey& key, bool sphere) {
    for (unsigned s = 0; s < key.StageCount; ++s) {
        const std::uint8_t gen = key.Stages[s].TexGen;
        if (StageSamples(key, s) &&
            (sphere ? gen == kTexGenSphere : (gen == kTexGenReflection || gen == kTexGenSphere))) {
            return true;
        }
    }
    return false;
}

// WriteVaryings
//   The outputs of the vertex stage (out) or inputs of the fragment stage (in).
void WriteVaryings(const FixedFunctionKey& key, std::string& text, const char* direction) {
    const std::string interpolation = key.FlatShade != 0 ? "flat " : "";
    text += interpolation + direction + " vec4 vDiffuse;\n";
    text += interpolation + direction + " vec4 vSpecular;\n";
    for (unsigned s = 0; s < key.StageCount; ++s) {
        if (StageSamples(key, s)) {
            text += std::string(direction) + " vec4 vTex" + Num(s) + ";\n";
        }
    }
    if (key.Fog == FogKind::Vertex || key.Fog == FogKind::SpecularAlpha) {
        text += std::string(direction) + " float vFog;\n";
    }
}

// DeclareTransformUniforms
//   The screen fixup of pre-transformed vertices, else the projection and the world-view
//   matrices (a palette for indexed blending) with their normal matrices.
void DeclareTransformUniforms(const FixedFunctionKey& key, Writer& w) {
    // Pre-transformed vertices skip the matrices altogether, so none are declared for them.
    if (key.PositionT != 0) {
        w.Uniform("uScreenFixup", FixedFunctionValue::ScreenFixup, FixedFunctionType::Vec4, 1,
                  kVertexStage);
        return;
    }
    w.Uniform("uPosFixup", FixedFunctionValue::PositionFixup, FixedFunctionType::Vec4, 1,
              kVertexStage);
    w.Uniform("uProjection", FixedFunctionValue::Projection, FixedFunctionType::Mat4, 1,
              kVertexStage);
    if (key.IndexedBlend != 0) {
        w.Uniform("uWorldViewPalette", FixedFunctionValue::WorldViewPalette,
                  FixedFunctionType::Mat4, kPaletteSize, kVertexStage);
    } else {
        // The array length follows the blend loop: no weights need one matrix, two weights need
        // three.
        const std::uint16_t matrices =
            key.BlendWeights == 0 ? 1 : static_cast<std::uint16_t>(key.BlendWeights + 1);
        w.Uniform("uWorldView", FixedFunctionValue::WorldView, FixedFunctionType::Mat4, matrices,
                  kVertexStage);
        if (key.HasNormal != 0) {
            w.Uniform("uNormalMatrix", FixedFunctionValue::NormalMatrix, FixedFunctionType::Mat3,
                      matrices, kVertexStage);
        }
    }
}

// DeclareLightingUniforms
//   The ambient light and the material, then each value the key's lights read (position
//   and attenuation for local lights, direction for directional and spot lights).
void DeclareLightingUniforms(const FixedFunctionKey& key, Writer& w) {
    w.Uniform("uAmbient", FixedFunctionValue::Ambient, FixedFunctionType::Vec4, 1, kVertexStage);
    w.Uniform("uMaterialDiffuse", FixedFunctionValue::MaterialDiffuse, FixedFunctionType::Vec4, 1,
              kVertexStage);
    w.Uniform("uMaterialAmbient", FixedFunctionValue::MaterialAmbient, FixedFunctionType::Vec4, 1,
              kVertexStage);
    w.Uniform("uMaterialSpecular", FixedFunctionValue::MaterialSpecular, FixedFunctionType::Vec4, 1,
              kVertexStage);
    w.Uniform("uMaterialEmissive", FixedFunctionValue::MaterialEmissive, FixedFunctionType::Vec4, 1,
              kVertexStage);
    w.Uniform("uMaterialPower", FixedFunctionValue::MaterialPower, FixedFunctionType::Float, 1,
              kVertexStage);
    if (key.LightCount == 0) {
        return;
    }
    bool local = false;
    bool spot = false;
    bool directional = false;
    // A spot light counts as local and also reads a direction, so it sets two of the flags, and
    // the arrays below are declared if any light needs them. They span all the key's lights, so
    // light i keeps index i in each array, whatever the mix of types.
    for (unsigned i = 0; i < key.LightCount; ++i) {
        local = local || key.LightTypes[i] != D3DLIGHT_DIRECTIONAL;
        spot = spot || key.LightTypes[i] == D3DLIGHT_SPOT;
        directional = directional || key.LightTypes[i] == D3DLIGHT_DIRECTIONAL;
    }
    const std::uint16_t lights = key.LightCount;
    w.Uniform("uLightDiffuse", FixedFunctionValue::LightDiffuse, FixedFunctionType::Vec4, lights,
              kVertexStage);
    w.Uniform("uLightSpecular", FixedFunctionValue::LightSpecular, FixedFunctionType::Vec4, lights,
              kVertexStage);
    w.Uniform("uLightAmbient", FixedFunctionValue::LightAmbient, FixedFunctionType::Vec4, lights,
              kVertexStage);
    if (local) {
        w.Uniform("uLightPosition", FixedFunctionValue::LightPosition, FixedFunctionType::Vec3,
                  lights, kVertexStage);
        w.Uniform("uLightAttenuation", FixedFunctionValue::LightAttenuation,
                  FixedFunctionType::Vec4, lights, kVertexStage);
    }
    if (directional || spot) {
        w.Uniform("uLightDirection", FixedFunctionValue::LightDirection, FixedFunctionType::Vec3,
                  lights, kVertexStage);
    }
    if (spot) {
        w.Uniform("uLightSpot", FixedFunctionValue::LightSpot, FixedFunctionType::Vec3, lights,
                  kVertexStage);
    }
}

// WriteVertexDeclarations
//   Everything above the vertex stage's main: the version, the inputs, the uniforms the key
//   reads (with the clip distances they feed), the varyings and the helper function.
void WriteVertexDeclarations(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    // GLSL wants the version directive ahead of everything else, so no declaration may be written
    // before this line.
    v += "#version 330 core\n";
    WriteVertexInputs(key, w);
    DeclareTransformUniforms(key, w);
    if (NeedsTextureMatrix(key)) {
        // All stages are declared even if only one transforms, so the stage number can index the
        // array directly.
        w.Uniform("uTextureMatrix", FixedFunctionValue::TextureMatrix, FixedFunctionType::Mat4,
                  kFixedFunctionStages, kVertexStage);
    }
    if (key.Lighting != 0) {
        DeclareLightingUniforms(key, w);
    }
    if (key.ClipPlaneMask != 0) {
        w.Uniform("uClipPlane", FixedFunctionValue::ClipPlane, FixedFunctionType::Vec4,
                  kFixedFunctionClipPlanes, kVertexStage);
        // The built-in array must be given a size before it is used. Only distances of planes in
        // the mask are written, so a clip distance may be enabled just for those.
        v += "out float gl_ClipDistance[" + Num(kFixedFunctionClipPlanes) + "];\n";
    }
    w.Uniform("uPointSize", FixedFunctionValue::PointSize, FixedFunctionType::Vec3, 1,
              kVertexStage);
    if (key.PointScale != 0) {
        w.Uniform("uPointScale", FixedFunctionValue::PointScale, FixedFunctionType::Vec4, 1,
                  kVertexStage);
    }
    if (key.Fog == FogKind::Vertex) {
        w.Uniform("uFogParameters", FixedFunctionValue::FogParameters, FixedFunctionType::Vec4, 1,
                  kVertexStage);
    }
    WriteVaryings(key, v, "out");
    // Returns a zero vector unchanged instead of dividing by its length, so a missing normal stays
    // zero rather than turning into NaN.
    v += "vec3 SafeNormalize(vec3 value) {\n"
         "    float size = length(value);\n"
         "    return size > 0.0 ? value / size : value;\n"
         "}\n";
}

// WriteTransformedVertex
//   A pre-transformed vertex: its position from pixel coordinates, its colours as they
//   come, and an empty eye position and normal for what follows.
void WriteTransformedVertex(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    // Pixel coordinates with Direct3D's pixel centres; w from the reciprocal of rhw.
    v += "    float clipW = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
         "    vec2 ndc = aPosition.xy * uScreenFixup.xy + uScreenFixup.zw;\n"
         "    gl_Position = vec4(ndc * clipW, (2.0 * aPosition.z - 1.0) * clipW, clipW);\n";
    // Missing colours default to opaque white for diffuse and zero for specular, so neither
    // changes what the texture stages and the specular add produce.
    v += key.HasColor0 != 0 ? "    vDiffuse = aColor0;\n" : "    vDiffuse = vec4(1.0);\n";
    v += key.HasColor1 != 0 ? "    vSpecular = aColor1;\n" : "    vSpecular = vec4(0.0);\n";
    // Fog and coordinate generation may name these locals, so they must exist even though there is
    // no camera space here.
    v += "    vec4 eye = vec4(0.0);\n    vec3 normal = vec3(0.0);\n";
}

// WriteProcessedVertex
//   A vertex the pipeline processes: blended into camera space, projected, lit or coloured
//   as it comes, clipped by the enabled planes, with the reflection its stages generate from.
void WriteProcessedVertex(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    WriteBlending(key, w);
    // Follows blending, since weighted sums and scaled matrices change the length, and precedes
    // lighting and reflection, which both read the result.
    if (key.NormalizeNormals != 0) {
        v += "    normal = SafeNormalize(normal);\n";
    }
    // Direct3D's clip z runs 0..w, GL's -w..w; the pixel-centre shift and y flip follow.
    v += "    vec4 clip = uProjection * eye;\n"
         "    gl_Position = vec4(clip.x + uPosFixup.x * clip.w, uPosFixup.y * clip.y + "
         "uPosFixup.z * clip.w, 2.0 * clip.z - clip.w, clip.w);\n";
    if (key.Lighting != 0) {
        WriteLighting(key, w);
    } else {
        v += key.HasColor0 != 0 ? "    vDiffuse = aColor0;\n" : "    vDiffuse = vec4(1.0);\n";
        v += key.HasColor1 != 0 ? "    vSpecular = aColor1;\n" : "    vSpecular = vec4(0.0);\n";
    }
    for (unsigned i = 0; i < kFixedFunctionClipPlanes; ++i) {
        if ((key.ClipPlaneMask & (1u << i)) != 0) {
            // The dot product uses eye, so the plane uniforms have to be in camera space. A
            // negative distance is clipped.
            v += "    gl_ClipDistance[" + Num(i) + "] = dot(eye, uClipPlane[" + Num(i) + "]);\n";
        }
    }
    if (NeedsReflection(key, false)) {
        // A non-local viewer looks along +z everywhere, the opposite of the toViewer constant in
        // WriteLighting.
        v += key.LocalViewer != 0 ? "    vec3 incident = SafeNormalize(eye.xyz);\n"
                                  : "    vec3 incident = vec3(0.0, 0.0, 1.0);\n";
        v += "    vec3 reflection = reflect(incident, normal);\n";
    }
    if (NeedsReflection(key, true)) {
        // Camera space looks down +z: a reflection straight back is (0, 0, -1).
        v += "    float sphereM = 2.0 * length(vec3(reflection.xy, reflection.z - 1.0));\n"
             "    sphereM = sphereM > 0.0 ? sphereM : 1.0;\n";
    }
}

// WriteVertexFog, WriteVertexPointSize
//   vFog of vertex fog (from the distance) or of the specular alpha; and gl_PointSize, scaled
//   by distance for processed vertices when point scaling is on, within the size limits.
void WriteVertexFog(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    if (key.Fog == FogKind::Vertex) {
        const char* distance = key.RangeFog != 0 ? "length(eye.xyz)" : "abs(eye.z)";
        v += std::string("    float fogDistance = ") + distance + ";\n";
        v += "    vFog = clamp(" + FogFormula(key.FogMode, "fogDistance") + ", 0.0, 1.0);\n";
    } else if (key.Fog == FogKind::SpecularAlpha) {
        // Without a specular colour the factor is 1, which the fragment stage's mix reads as no
        // fog.
        v += key.HasColor1 != 0 ? "    vFog = aColor1.a;\n" : "    vFog = 1.0;\n";
    }
}
void WriteVertexPointSize(const FixedFunctionKey& key, Writer& w) {
    std::string& v = w.Vertex();
    // uPointSize carries the default size in x and the limits in y and z. A size in the vertex
    // replaces only the default; the limits still apply.
    v += key.HasPointSize != 0 ? "    float pointSize = aPointSize;\n"
                               : "    float pointSize = uPointSize.x;\n";
    if (key.PointScale != 0 && key.PositionT == 0) {
        // Direct3D's scale: viewport height * size * sqrt(1 / (A + B * d + C * d * d)), d the
        // camera-space distance of the vertex.
        v += "    float pointDistance = length(eye.xyz);\n"
             "    float pointScale = uPointScale.x + uPointScale.y * pointDistance + "
             "uPointScale.z * pointDistance * pointDistance;\n"
             "    pointSize = uPointScale.w * pointSize * inversesqrt(max(pointScale, 1e-20));\n";
    }
    v += "    gl_PointSize = clamp(pointSize, uPointSize.y, uPointSize.z);\n";
}

// WriteVertexProgram
//   The whole vertex stage.
void WriteVertexProgram(const FixedFunctionKey& key, Writer& w) {
    WriteVertexDeclarations(key, w);
    std::string& v = w.Vertex();
    v += "void main() {\n";
    // Both branches must leave eye and normal declared and vDiffuse and vSpecular written, because
    // the three steps after them read the former and the fragment stage reads the latter.
    if (key.PositionT != 0) {
        WriteTransformedVertex(key, w);
    } else {
        WriteProcessedVertex(key, w);
    }
    WriteVertexFog(key, w);
    WriteTexCoords(key, w);
    WriteVertexPointSize(key, w);
    v += "}\n";
}

// ---- The fragment program ----

// ArgExpression
//   The vec4 of an argument of stage s with its modifiers.
std::string ArgExpression(const FixedFunctionKey& key, unsigned s, std::uint8_t arg) {
    std::string value;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        value = "diffuse";
        break;
    case D3DTA_TEXTURE:
        // A stage without a texture reads opaque white, so modulating by it changes nothing, and
        // no undeclared texN is named.
        value = StageSamples(key, s) ? "tex" + Num(s) : std::string("vec4(1.0)");
        break;
    case D3DTA_TFACTOR:
        value = "uTextureFactor";
        break;
    case D3DTA_SPECULAR:
        value = "specular";
        break;
    case D3DTA_TEMP:
        value = "temp";
        break;
    case D3DTA_CONSTANT:
        value = "uStageConstant[" + Num(s) + "]";
        break;
    // D3DTA_CURRENT has no case of its own and lands here, together with any unknown selector.
    default:
        value = "current";
        break;
    }
    // The complement is taken before alpha is replicated, so with both flags an alpha of 0.25
    // gives 0.75 in all channels. The brackets are needed for .aaaa to apply to the whole
    // difference.
    if ((arg & D3DTA_COMPLEMENT) != 0) {
        value = "(vec4(1.0) - " + value + ")";
    }
    if ((arg & D3DTA_ALPHAREPLICATE) != 0) {
        value = value + ".aaaa";
    }
    return value;
}

// OpExpression
//   The result of an operation on the channels ch ("rgb" or "a") of a0..a2.
std::string OpExpression(const FixedFunctionKey& key, unsigned s, std::uint8_t op, const char* ch) {
    const std::string c = ch;
    const std::string A0 = "a0." + c;
    const std::string A1 = "a1." + c;
    const std::string A2 = "a2." + c;
    const std::string tex = StageSamples(key, s) ? "tex" + Num(s) : std::string("vec4(1.0)");
    switch (op) {
    case D3DTOP_SELECTARG1:
        return A1;
    case D3DTOP_SELECTARG2:
        return A2;
    case D3DTOP_MODULATE:
        return A1 + " * " + A2;
    case D3DTOP_MODULATE2X:
        return A1 + " * " + A2 + " * 2.0";
    case D3DTOP_MODULATE4X:
        return A1 + " * " + A2 + " * 4.0";
    case D3DTOP_ADD:
        return A1 + " + " + A2;
    case D3DTOP_ADDSIGNED:
        return A1 + " + " + A2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
        return "(" + A1 + " + " + A2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
        return A1 + " - " + A2;
    case D3DTOP_ADDSMOOTH:
        // Adds without overshooting: 0.5 and 0.5 give 1.0 - 0.25 = 0.75.
        return A1 + " + " + A2 + " - " + A1 + " * " + A2;
    case D3DTOP_BLENDDIFFUSEALPHA:
        // The blend cases pass A2 first, so a factor of 1 selects argument 1 and a factor of 0
        // selects argument 2.
        return "mix(" + A2 + ", " + A1 + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + A2 + ", " + A1 + ", " + tex + ".a)";
    case D3DTOP_BLENDFACTORALPHA:
        return "mix(" + A2 + ", " + A1 + ", uTextureFactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
        // Premultiplied form: argument 1 already carries its alpha, so only argument 2 is scaled.
        return A1 + " + " + A2 + " * (1.0 - " + tex + ".a)";
    case D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + A2 + ", " + A1 + ", current.a)";
    case D3DTOP_PREMODULATE:
        // This stage's result modulated by the next stage's texture.
        return StageSamples(key, s + 1) ? A1 + " * tex" + Num(s + 1) + "." + c : A1;
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        // a1.a stays a scalar even in the colour expression; GLSL spreads it over the three
        // channels.
        return A1 + " + a1.a * " + A2;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        return A1 + " * " + A2 + " + a1.a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        return "(1.0 - a1.a) * " + A2 + " + " + A1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        return "(1.0 - " + A1 + ") * " + A2 + " + a1.a";
    // The bump itself happens in WriteSamples, so in the cascade such a stage just hands on
    // current.
    case D3DTOP_BUMPENVMAP:
    case D3DTOP_BUMPENVMAPLUMINANCE:
        return "current." + c;
    case D3DTOP_DOTPRODUCT3:
        // Arguments are expanded from 0..1 to -1..1 before the dot product: (0.5, 0.5, 1) with
        // itself becomes (0, 0, 1) and gives 1. The vec3 constructor spreads that number over rgb,
        // while the alpha form remains a float.
        return (c == "a" ? std::string("") : "vec3") +
               "(dot(a1.rgb * 2.0 - 1.0, a2.rgb * 2.0 - 1.0))";
    case D3DTOP_MULTIPLYADD:
        return A0 + " + " + A1 + " * " + A2;
    case D3DTOP_LERP:
        // Argument 0 is the factor: 1 gives argument 1 and 0 gives argument 2.
        return "mix(" + A2 + ", " + A1 + ", " + A0 + ")";
    default:
        return "current." + c;
    }
}

// WriteSamples
//   texN for every stage that samples, in stage order (a bump stage moves the next one's
//   coordinates, so its sample comes first).
void WriteSamples(const FixedFunctionKey& key, Writer& w) {
    std::string& f = w.Fragment();
    for (unsigned s = 0; s < key.StageCount; ++s) {
        if (!StageSamples(key, s)) {
            continue;
        }
        const FixedFunctionStageKey& stage = key.Stages[s];
        const std::string n = Num(s);
        if (key.PointSprite != 0) {
            // A sprite spans its texture: (0, 0) at its top-left corner, (1, 1) at the other.
            f += "    vec4 coord" + n + " = vec4(gl_PointCoord, 0.0, 1.0);\n";
        } else {
            f += "    vec4 coord" + n + " = vTex" + n + ";\n";
        }
        // Projected is the count of coordinates including the divisor, so 3 divides by z: (1, 2,
        // 4, 0) becomes (0.25, 0.5, 1, 0). It may be at most 4, the length of the component table.
        // Sprite coordinates are not projected.
        if (stage.Projected >= 2 && key.PointSprite == 0) {
            static const char* kComponents[4] = {"x", "y", "z", "w"};
            f += "    coord" + n + " /= coord" + n + "." + kComponents[stage.Projected - 1] + ";\n";
        }
        if (s > 0 && IsBump(key, s - 1)) {
            const std::string p = Num(s - 1);
            // The offset is added after the projective divide, so it is not scaled by it. Matrix
            // and texel both belong to the bump stage, s - 1, not to the stage being sampled.
            f += "    coord" + n + ".xy += uBumpMatrix[" + p + "] * tex" + p + ".xy;\n";
        }
        // Cube and volume lookups take three coordinates; a flat texture takes two.
        const char* coords = stage.Texture == StageTexture::Flat ? ".xy" : ".xyz";
        f += "    vec4 tex" + n + " = texture(uTexture" + n + ", coord" + n + coords + ");\n";
        if (s > 0 && IsBump(key, s - 1) &&
            key.Stages[s - 1].ColorOp == D3DTOP_BUMPENVMAPLUMINANCE) {
            const std::string p = Num(s - 1);
            // The bump texel's blue channel, scaled and offset by the bump stage's pair, dims the
            // colour but leaves alpha alone. With blue 0.5, scale 1 and offset 0.25 the factor is
            // 0.75.
            f += "    tex" + n + ".rgb *= clamp(tex" + p + ".b * uBumpLuminance[" + p +
                 "].x + uBumpLuminance[" + p + "].y, 0.0, 1.0);\n";
        }
    }
}

// WriteCascade
//   The texture stages from CURRENT = diffuse to the colour in current.
void WriteCascade(const FixedFunctionKey& key, Writer& w) {
    std::string& f = w.Fragment();
    // With no stages the diffuse colour is the result. temp starts at zero, so a stage that reads
    // it before any has written it gets a defined value.
    f += "    vec4 current = diffuse;\n    vec4 temp = vec4(0.0);\n";
    for (unsigned s = 0; s < key.StageCount; ++s) {
        const FixedFunctionStageKey& stage = key.Stages[s];
        // A block per stage allows a0, a1, a2, color and alpha to be declared again.
        f += "    {\n";
        f += "        vec4 a0 = " + ArgExpression(key, s, stage.ColorArg0) + ";\n";
        f += "        vec4 a1 = " + ArgExpression(key, s, stage.ColorArg1) + ";\n";
        f += "        vec4 a2 = " + ArgExpression(key, s, stage.ColorArg2) + ";\n";
        f += "        vec3 color = " + OpExpression(key, s, stage.ColorOp, "rgb") + ";\n";
        // Tested before the alpha operation, because a dot product in colour overrides whatever
        // the stage sets for alpha.
        if (stage.ColorOp == D3DTOP_DOTPRODUCT3) {
            // The dot product goes to all four channels.
            f += "        float alpha = color.r;\n";
        } else if (stage.AlphaOp == D3DTOP_DISABLE) {
            f += "        float alpha = current.a;\n";
        } else {
            // The alpha arguments overwrite the colour ones, which is possible only because color
            // has already been computed above. current is still the previous stage's result at
            // this point, so both halves of a stage read the same input.
            f += "        a0 = " + ArgExpression(key, s, stage.AlphaArg0) + ";\n";
            f += "        a1 = " + ArgExpression(key, s, stage.AlphaArg1) + ";\n";
            f += "        a2 = " + ArgExpression(key, s, stage.AlphaArg2) + ";\n";
            f += "        float alpha = " + OpExpression(key, s, stage.AlphaOp, "a") + ";\n";
        }
        // A stage that writes temp leaves current as it was, so the next stage sees the earlier
        // result. Clamping at every stage keeps later arguments within 0..1.
        f += std::string("        ") + (stage.ResultTemp != 0 ? "temp" : "current") +
             " = clamp(vec4(color, alpha), 0.0, 1.0);\n";
        f += "    }\n";
    }
}

// AlphaCompare
//   The GLSL operator of a D3DCMP_* function; null for NEVER, ALWAYS and unknown ones.
const char* AlphaCompare(std::uint8_t func) {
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

// WriteFragmentProgram
//   The whole fragment stage.
void WriteFragmentProgram(const FixedFunctionKey& key, Writer& w) {
    std::string& f = w.Fragment();
    f += "#version 330 core\n";
    WriteVaryings(key, f, "in");
    for (unsigned s = 0; s < key.StageCount; ++s) {
        if (StageSamples(key, s)) {
            // Static storage keeps these names valid after the call, and the stage number passed
            // as index lets the caller tell the samplers apart, as they all share one value.
            static const char* kNames[kFixedFunctionStages] = {
                "uTexture0", "uTexture1", "uTexture2", "uTexture3",
                "uTexture4", "uTexture5", "uTexture6", "uTexture7"};
            w.Uniform(kNames[s], FixedFunctionValue::Sampler, FixedFunctionType::Sampler, 1,
                      kFragmentStage, static_cast<std::uint8_t>(s), key.Stages[s].Texture);
        }
    }
    w.Uniform("uTextureFactor", FixedFunctionValue::TextureFactor, FixedFunctionType::Vec4, 1,
              kFragmentStage);
    w.Uniform("uStageConstant", FixedFunctionValue::StageConstant, FixedFunctionType::Vec4,
              kFixedFunctionStages, kFragmentStage);
    // The bump uniforms are declared only when some stage's samples use them, by the same IsBump
    // test that WriteSamples applies.
    bool bump = false;
    bool luminance = false;
    for (unsigned s = 0; s < key.StageCount; ++s) {
        bump = bump || IsBump(key, s);
        luminance =
            luminance || (IsBump(key, s) && key.Stages[s].ColorOp == D3DTOP_BUMPENVMAPLUMINANCE);
    }
    if (bump) {
        w.Uniform("uBumpMatrix", FixedFunctionValue::BumpMatrix, FixedFunctionType::Mat2,
                  kFixedFunctionStages, kFragmentStage);
    }
    if (luminance) {
        w.Uniform("uBumpLuminance", FixedFunctionValue::BumpLuminance, FixedFunctionType::Vec2,
                  kFixedFunctionStages, kFragmentStage);
    }
    if (key.Fog != FogKind::None) {
        w.Uniform("uFogColor", FixedFunctionValue::FogColor, FixedFunctionType::Vec4, 1,
                  kFragmentStage);
    }
    if (key.Fog == FogKind::Table) {
        w.Uniform("uFogParameters", FixedFunctionValue::FogParameters, FixedFunctionType::Vec4, 1,
                  kFragmentStage);
    }
    // Null covers both NEVER, which discards without a reference, and ALWAYS, which has no test.
    if (AlphaCompare(key.AlphaFunc) != nullptr) {
        w.Uniform("uAlphaReference", FixedFunctionValue::AlphaReference, FixedFunctionType::Float,
                  1, kFragmentStage);
    }
    f += "layout(location = 0) out vec4 oColor;\n";

    f += "void main() {\n";
    f += "    vec4 diffuse = vDiffuse;\n    vec4 specular = vSpecular;\n";
    // The samples must precede the cascade, whose expressions name texN, and both need the locals
    // diffuse and specular set just above.
    WriteSamples(key, w);
    WriteCascade(key, w);
    f += "    vec4 color = current;\n";
    if (key.SpecularEnable != 0) {
        // Only rgb is raised, after the stages and before fog, so highlights fade into the fog and
        // alpha still reaches the alpha test unchanged.
        f += "    color.rgb = clamp(color.rgb + specular.rgb, 0.0, 1.0);\n";
    }
    if (key.Fog == FogKind::Table) {
        // gl_FragCoord.w is the reciprocal of clip w, so inverting it gives the depth w of a
        // perspective projection. A zero in uFogParameters.w selects the 0..1 depth value instead.
        f += "    float fogDepth = uFogParameters.w != 0.0 ? 1.0 / gl_FragCoord.w : "
             "gl_FragCoord.z;\n";
        f += "    float fog = clamp(" + FogFormula(key.FogMode, "fogDepth") + ", 0.0, 1.0);\n";
    } else if (key.Fog != FogKind::None) {
        // The specular alpha was not clamped in the vertex stage, so the range is enforced here.
        f += "    float fog = clamp(vFog, 0.0, 1.0);\n";
    }
    if (key.Fog != FogKind::None) {
        // A fog factor of 1 keeps the pixel's colour and 0 replaces it with the fog colour; alpha
        // is not touched.
        f += "    color.rgb = mix(uFogColor.rgb, color.rgb, fog);\n";
    }
    if (key.AlphaFunc == D3DCMP_NEVER) {
        f += "    discard;\n";
    } else if (AlphaCompare(key.AlphaFunc) != nullptr) {
        // Direct3D compares the alpha as an 8-bit value against the reference.
        f += "    float alpha8 = floor(color.a * 255.0 + 0.5);\n";
        f += std::string("    if (!(alpha8 ") + AlphaCompare(key.AlphaFunc) +
             " uAlphaReference)) {\n        discard;\n    }\n";
    }
    f += "    oColor = color;\n}\n";
}

} // namespace

// Returns the first match, so for samplers, which share one value, it finds the lowest sampling
// stage. Null means the key's shaders do not use the value. The pointer leads into Uniforms and
// ends with the next generation into this program.
const FixedFunctionUniform* FixedFunctionProgram::FindUniform(FixedFunctionValue value) const {
    for (const FixedFunctionUniform& uniform : Uniforms) {
        if (uniform.Value == value) {
            return &uniform;
        }
    }
    return nullptr;
}

// The writer's constructor empties the program first. The vertex stage goes before the fragment
// stage, which fixes the order of the uniform descriptions.
void GenerateFixedFunctionProgram(const FixedFunctionKey& key, FixedFunctionProgram& program) {
    Writer writer(program);
    WriteVertexProgram(key, writer);
    WriteFragmentProgram(key, writer);
}

// Fills the two vectors that the vertex shaders read as uPosFixup and uScreenFixup. A yFlip of 1
// keeps clip-space y as it is and -1 mirrors it.
ViewportFixup ComputeViewportFixup(const D3DVIEWPORT9& viewport, float yFlip) {
    ViewportFixup fixup{};
    // An empty viewport would divide by zero below, so the value-initialised fixup is returned
    // instead.
    if (viewport.Width == 0 || viewport.Height == 0) {
        return fixup;
    }
    const float width = static_cast<float>(viewport.Width);
    const float height = static_cast<float>(viewport.Height);
    const float x = static_cast<float>(viewport.X);
    const float y = static_cast<float>(viewport.Y);
    // Direct3D's pixel centres sit on whole coordinates, GL's half a pixel further on.
    fixup.Position[0] = 1.0f / width;
    fixup.Position[1] = yFlip;
    fixup.Position[2] = -yFlip / height;
    fixup.Position[3] = 0.0f;
    fixup.Screen[0] = 2.0f / width;
    fixup.Screen[1] = -yFlip * 2.0f / height;
    // Screen coordinates count from the render target's corner, so the viewport's origin is
    // subtracted. For a 100 by 50 viewport at (0, 0) with yFlip 1, Screen is (0.02, -0.04, -0.99,
    // 0.98): pixel (0, 0) lands at (-0.99, 0.98), the centre of the top-left pixel.
    fixup.Screen[2] = (0.5f - x) * 2.0f / width - 1.0f;
    fixup.Screen[3] = -yFlip * ((0.5f - y) * 2.0f / height - 1.0f);
    return fixup;
}

} // namespace d3d9
