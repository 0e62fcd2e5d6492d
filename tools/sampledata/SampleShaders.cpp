/*
 * Holds the text of the sample shaders and programs as constants, gathers them with the skinning
 * and glow shaders into one list of names and contents, and writes that list into a "shader"
 * folder. The texts depend on one another by name and number: a shader text names its program
 * files, their entry functions and the constant registers or variables they read. Renaming a file
 * in the list, or moving a register in a program, therefore needs the same change in the shader
 * text that refers to it.
 */
#include "tools/sampledata/SampleShaders.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "tools/sampledata/SampleGlowShaders.h"
#include "tools/sampledata/SampleSkinningShaders.h"
#include "tools/sampledata/SampleToonPrograms.h"

namespace {

// The fixed-function shader: one pass, the base map's colour times the vertex colour, the
// base map's alpha; nearest texels, clamped.
constexpr const char kFixedShader[] =
    "// The sample data's fixed-function shader: no programs, one texture stage.\r\n"
    "NSFShader SampleFixed\r\n"
    "{\r\n"
    "    \"The base map times the vertex colour.\"\r\n"
    "\r\n"
    "    Implementation Modulate\r\n"
    "    {\r\n"
    "        \"Any device.\"\r\n"
    "        Requirements\r\n"
    "        {\r\n"
    "            Platform = DX9\r\n"
    "        }\r\n"
    "        RenderStates\r\n"
    "        {\r\n"
    "            CullMode = None\r\n"
    "            Lighting = false\r\n"
    "        }\r\n"
    "        Pass Single\r\n"
    "        {\r\n"
    "            Stage 0 Base\r\n"
    "            {\r\n"
    "                TSS_Texture = NTM_Base\r\n"
    "                TSS_ColorOp = TOP_Modulate\r\n"
    "                TSS_ColorArg1 = TA_Texture\r\n"
    "                TSS_ColorArg2 = TA_Diffuse\r\n"
    "                TSS_AlphaOp = TOP_SelectArg1\r\n"
    "                TSS_AlphaArg1 = TA_Texture\r\n"
    "                TSS_TexCoordIndex = UseMapIndex\r\n"
    "            }\r\n"
    "            Sampler 0 Base\r\n"
    "            {\r\n"
    "                TSAMP_AddressU = TADDR_Clamp\r\n"
    "                TSAMP_AddressV = TADDR_Clamp\r\n"
    "                TSAMP_MagFilter = TEXF_Point\r\n"
    "                TSAMP_MinFilter = TEXF_Point\r\n"
    "                TSAMP_MipFilter = TEXF_None\r\n"
    "            }\r\n"
    "            Stage 1 End\r\n"
    "            {\r\n"
    "                TSS_ColorOp = TOP_Disable\r\n"
    "                TSS_AlphaOp = TOP_Disable\r\n"
    "            }\r\n"
    "        }\r\n"
    "    }\r\n"
    "}\r\n";

// The assembly shader: positions through the defined world-view-projection matrix (c0 to c3),
// the vertex colour times the tint attribute (c4, the geometry's own value when it has one)
// plus the tint times the global scale attribute (c5 from c4 and c6). Operands of an operator
// entry must carry a value type, which a constant entry has not.
constexpr const char kTintedShader[] =
    "/* The sample data's assembly shader: programs from the shader folder and their\r\n"
    "   constant map. */\r\n"
    "NSFShader SampleTinted\r\n"
    "{\r\n"
    "    \"The vertex colour tinted, \"\r\n"
    "    \"plus half the tint.\"\r\n"
    "\r\n"
    "    Attributes\r\n"
    "    {\r\n"
    "        Attrib_Color TintColor Artist 1.0, 1.0, 1.0, 1.0\r\n"
    "    }\r\n"
    "\r\n"
    "    Global_Attributes\r\n"
    "    {\r\n"
    "        Attrib_Float TintScale Artist 0.5\r\n"
    "    }\r\n"
    "\r\n"
    "    PackingDef PositionColour\r\n"
    "    {\r\n"
    "        PD_Stream 0\r\n"
    "        PDP_Position 0 PDT_Float3\r\n"
    "        PDP_Color 1 PDT_UByteColor\r\n"
    "    }\r\n"
    "\r\n"
    "    Implementation Programs\r\n"
    "    {\r\n"
    "        \"Vertex and pixel shader 2.0.\"\r\n"
    "        Requirements\r\n"
    "        {\r\n"
    "            VSVersion = v2.0\r\n"
    "            PSVersion = v2.0\r\n"
    "            Platform = DX9\r\n"
    "        }\r\n"
    "        PackingDef PositionColour\r\n"
    "        RenderStates\r\n"
    "        {\r\n"
    "            CullMode = None\r\n"
    "        }\r\n"
    "        Pass Tint\r\n"
    "        {\r\n"
    "            VSProgram SampleTint.vsh\r\n"
    "            PSProgram SampleTint.psh\r\n"
    "            VS_ConstantMap\r\n"
    "            {\r\n"
    "                CM_Defined WorldViewProj 0 0\r\n"
    "                CM_Attribute TintColor 4 1 0\r\n"
    "                CM_Global TintScale 6 1\r\n"
    "                CM_Operator HalfTint 5 1 TintColor * TintScale\r\n"
    "            }\r\n"
    "        }\r\n"
    "    }\r\n"
    "}\r\n";

// The high-level shader: the world-view-projection matrix found by its variable name, the
// pixel function's tint from the tint attribute (found by its name, as the high-level programs
// set constants by variable), the base map in sampler 0.
constexpr const char kLitShader[] =
    "// The sample data's high-level shader: both functions of one program file.\r\n"
    "NSFShader SampleLit\r\n"
    "{\r\n"
    "    \"The base map tinted.\"\r\n"
    "\r\n"
    "    Attributes\r\n"
    "    {\r\n"
    "        Attrib_Color Tint Artist 1.0, 0.5, 1.0, 1.0\r\n"
    "    }\r\n"
    "\r\n"
    "    PackingDef PositionColourTexture\r\n"
    "    {\r\n"
    "        PD_Stream 0\r\n"
    "        PDP_Position 0 PDT_Float3\r\n"
    "        PDP_Color 1 PDT_UByteColor\r\n"
    "        PDP_TexCoord0 2 PDT_Float2\r\n"
    "    }\r\n"
    "\r\n"
    "    Implementation HLSL\r\n"
    "    {\r\n"
    "        Requirements\r\n"
    "        {\r\n"
    "            VSVersion = v2.0\r\n"
    "            PSVersion = v2.0\r\n"
    "            Platform = DX9\r\n"
    "        }\r\n"
    "        PackingDef PositionColourTexture\r\n"
    "        RenderStates\r\n"
    "        {\r\n"
    "            CullMode = None\r\n"
    "        }\r\n"
    "        Pass Lit\r\n"
    "        {\r\n"
    "            VSProgram SampleLit.hlsl VSMain vs_2_0\r\n"
    "            PSProgram SampleLit.hlsl PSMain ps_2_0\r\n"
    "            VS_ConstantMap\r\n"
    "            {\r\n"
    "                CM_Defined WorldViewProj WorldViewProj 0\r\n"
    "            }\r\n"
    "            PS_ConstantMap\r\n"
    "            {\r\n"
    "                CM_Attribute Tint 0 1 0\r\n"
    "            }\r\n"
    "            Sampler 0 BaseMap\r\n"
    "            {\r\n"
    "                TSS_Texture = NTM_Base\r\n"
    "                TSAMP_AddressU = UseMapValue\r\n"
    "                TSAMP_AddressV = UseMapValue\r\n"
    "                TSAMP_MagFilter = UseMapValue\r\n"
    "                TSAMP_MinFilter = UseMapValue\r\n"
    "                TSAMP_MipFilter = UseMapValue\r\n"
    "            }\r\n"
    "        }\r\n"
    "    }\r\n"
    "}\r\n";

// The position is multiplied as a row vector with an implied w of 1: (1, 2, 3) gives c0 + 2 * c1 +
// 3 * c2 + c3. The registers must agree with the constant map in kTintedShader, which puts the
// matrix at 0, TintColor at 4 and HalfTint at 5. The scale in c6 is not read here, because the
// operator entry has already multiplied it into c5. The inputs v0 and v1 are the position and
// colour of that shader's packing definition. The two products go out separately, and the pixel
// program adds them.
constexpr const char kTintVertexProgram[] = "vs_2_0\n"
                                            "dcl_position v0\n"
                                            "dcl_color v1\n"
                                            "mul r0, v0.x, c0\n"
                                            "mad r0, v0.y, c1, r0\n"
                                            "mad r0, v0.z, c2, r0\n"
                                            "add oPos, r0, c3\n"
                                            "mul oD0, v1, c4\n"
                                            "mov oD1, c5\n";

// Here v0 and v1 are the interpolated colours that the vertex program wrote to oD0 and oD1. With
// the default white tint and a scale of 0.5, a vertex colour channel of 0.4 becomes 0.4 * 1.0 +
// 0.5 = 0.9. The sum goes through r0 because pixel shader 2.0 lets the output colour be written
// only by a mov.
constexpr const char kTintPixelProgram[] = "ps_2_0\n"
                                           "dcl v0\n"
                                           "dcl v1\n"
                                           "add r0, v0, v1\n"
                                           "mov oC0, r0\n";

// kLitShader refers to this text by name: VSMain and PSMain are its entry functions, WorldViewProj
// and Tint the variables its constant maps set. BaseMap is bound to register s0 because that
// shader sets up its texture as sampler 0. The vertex function takes no colour although the
// packing definition supplies one, so the vertex colour has no effect on the result. With the
// shader's default tint of (1.0, 0.5, 1.0, 1.0), a white texel comes out with its green halved.
constexpr const char kLitProgram[] =
    "float4x4 WorldViewProj;\n"
    "float4 Tint;\n"
    "sampler2D BaseMap : register(s0);\n"
    "struct VSOut { float4 Pos : POSITION; float2 UV : TEXCOORD0; };\n"
    "VSOut VSMain(float3 Pos : POSITION, float2 UV : TEXCOORD0) {\n"
    "    VSOut kOut;\n"
    "    kOut.Pos = mul(float4(Pos, 1.0), WorldViewProj);\n"
    "    kOut.UV = UV;\n"
    "    return kOut;\n"
    "}\n"
    "float4 PSMain(float2 UV : TEXCOORD0) : COLOR {\n"
    "    return tex2D(BaseMap, UV) * Tint;\n"
    "}\n";

// The effect of two implementations of one shader name. Implementation 0: the base map (in
// sampler 0, nearest texels, clamped) tinted by the attribute and lit by directional light 0:
// a fifth of the light always, four fifths by the angle between the world normal and the
// light, in the light's diffuse colour. Implementation 1: the tinted base map pulsing between
// half and full brightness with the time.
constexpr const char kEffectShader[] =
    "// The sample data's effect: one shader name, two implementations.\r\n"
    "float4x4 WorldViewProj : WorldViewProjection;\r\n"
    "float4x4 World : World;\r\n"
    "float Time : time;\r\n"
    "float4 Tint\r\n"
    "<\r\n"
    "    string UIName = \"Tint\";\r\n"
    "    string UIWidget = \"Color\";\r\n"
    "    string desc = \"The colour the base map is tinted with.\";\r\n"
    "> = {1.0, 1.0, 1.0, 1.0};\r\n"
    "texture BaseMap < string NTM = \"base\"; >;\r\n"
    "sampler2D BaseSampler = sampler_state\r\n"
    "{\r\n"
    "    Texture = <BaseMap>;\r\n"
    "    MinFilter = Point;\r\n"
    "    MagFilter = Point;\r\n"
    "    MipFilter = None;\r\n"
    "    AddressU = Clamp;\r\n"
    "    AddressV = Clamp;\r\n"
    "};\r\n"
    "float3 LightDirection : Direction\r\n"
    "    < string Object = \"DirectionalLight\"; int ObjectIndex = 0; >;\r\n"
    "float4 LightColor : Diffuse\r\n"
    "    < string Object = \"DirectionalLight\"; int ObjectIndex = 0; >;\r\n"
    "\r\n"
    "struct VSOut\r\n"
    "{\r\n"
    "    float4 Pos : POSITION;\r\n"
    "    float2 UV : TEXCOORD0;\r\n"
    "    float3 Normal : TEXCOORD1;\r\n"
    "};\r\n"
    "\r\n"
    "VSOut Transform(float3 Pos : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0)\r\n"
    "{\r\n"
    "    VSOut kOut;\r\n"
    "    kOut.Pos = mul(float4(Pos, 1.0), WorldViewProj);\r\n"
    "    kOut.UV = UV;\r\n"
    "    kOut.Normal = mul(Normal, (float3x3)World);\r\n"
    "    return kOut;\r\n"
    "}\r\n"
    "\r\n"
    "float4 Lit(float2 UV : TEXCOORD0, float3 Normal : TEXCOORD1) : COLOR\r\n"
    "{\r\n"
    "    float fAngle = saturate(dot(normalize(Normal), -LightDirection));\r\n"
    "    float3 kLight = 0.2 + 0.8 * fAngle * LightColor.rgb;\r\n"
    "    return tex2D(BaseSampler, UV) * Tint * float4(kLight, 1.0);\r\n"
    "}\r\n"
    "\r\n"
    "float4 Pulse(float2 UV : TEXCOORD0) : COLOR\r\n"
    "{\r\n"
    "    return tex2D(BaseSampler, UV) * Tint * (0.75 + 0.25 * sin(Time));\r\n"
    "}\r\n"
    "\r\n"
    "technique SampleEffectLit\r\n"
    "<\r\n"
    "    string shadername = \"SampleEffect\";\r\n"
    "    int implementation = 0;\r\n"
    "    string desc = \"The base map tinted and lit by a directional light.\";\r\n"
    ">\r\n"
    "{\r\n"
    "    pass Lit\r\n"
    "    {\r\n"
    "        VertexShader = compile vs_2_0 Transform();\r\n"
    "        PixelShader = compile ps_2_0 Lit();\r\n"
    "        CullMode = None;\r\n"
    "    }\r\n"
    "}\r\n"
    "\r\n"
    "technique SampleEffectPulse\r\n"
    "<\r\n"
    "    string shadername = \"SampleEffect\";\r\n"
    "    int implementation = 1;\r\n"
    "    string desc = \"The base map tinted, pulsing with the time.\";\r\n"
    ">\r\n"
    "{\r\n"
    "    pass Pulse\r\n"
    "    {\r\n"
    "        VertexShader = compile vs_2_0 Transform();\r\n"
    "        PixelShader = compile ps_2_0 Pulse();\r\n"
    "        CullMode = None;\r\n"
    "    }\r\n"
    "}\r\n";

// The flat effect: one technique named after its shader, the colour attribute alone.
constexpr const char kFlatEffectShader[] =
    "// The sample data's flat effect: a colour attribute, nothing else.\r\n"
    "float4x4 WorldViewProj : WorldViewProjection;\r\n"
    "float4 FlatColor < string UIWidget = \"Color\"; > = {0.5, 0.5, 0.5, 1.0};\r\n"
    "\r\n"
    "float4 Place(float3 Pos : POSITION) : POSITION\r\n"
    "{\r\n"
    "    return mul(float4(Pos, 1.0), WorldViewProj);\r\n"
    "}\r\n"
    "\r\n"
    "float4 Flat() : COLOR\r\n"
    "{\r\n"
    "    return FlatColor;\r\n"
    "}\r\n"
    "\r\n"
    "technique SampleEffectFlat\r\n"
    "{\r\n"
    "    pass Flat\r\n"
    "    {\r\n"
    "        VertexShader = compile vs_2_0 Place();\r\n"
    "        PixelShader = compile ps_2_0 Flat();\r\n"
    "        CullMode = None;\r\n"
    "    }\r\n"
    "}\r\n";

} // namespace

// Builds a new list on each call, so the caller may change or move from the result freely. An
// entry owns its text but holds its name only as a pointer. The names written here are string
// literals, which live as long as the program; a name taken from a temporary string would dangle
// once the list is returned.
std::vector<SampleShaderFile> SampleShaderFiles() {
    // The text constants are copied into strings up to their terminating zero, so a text must not
    // contain a zero byte. The names must match those used inside the texts: "SampleTint.vsh", for
    // instance, is what the VSProgram line of kTintedShader asks for.
    std::vector<SampleShaderFile> kFiles = {
        {"SampleFixed.NSF", kFixedShader},     {"SampleTinted.NSF", kTintedShader},
        {"SampleLit.NSF", kLitShader},         {"SampleTint.vsh", kTintVertexProgram},
        {"SampleTint.psh", kTintPixelProgram}, {"SampleLit.hlsl", kLitProgram},
        {"SampleEffect.fx", kEffectShader},    {"SampleEffectFlat.fx", kFlatEffectShader},
        {"KtLine.vsh", kKtLineProgram},        {"KtAniLine.vsh", kKtAniLineProgram}};
    // This appends to the same list, so the ten entries above keep their places and the eight
    // skinning effects follow them, which makes eighteen before the glow's files.
    AddSampleSkinningShaders(kFiles);
    for (SampleShaderFile& kFile : SampleGlowShaderFiles()) {
        // Moving hands over the text's buffer instead of copying it. The name is a plain pointer
        // and is merely copied, so its characters must outlive the list it came from.
        kFiles.push_back(std::move(kFile));
    }
    return kFiles;
}

// Works through the list in order and gives up at the first failure. Files written before that
// point stay on disk, and files already there under the same names are replaced. On success error
// is left as the caller passed it, so the return value is what tells the two outcomes apart.
bool WriteSampleShaders(const std::string& folder, std::string& error) {
    // A folder of "data" gives "data/shader"; the file names are later joined directly to this
    // path.
    const std::filesystem::path shaders = std::filesystem::path(folder) / "shader";
    std::error_code failure;
    // Missing parent folders are made as well, and a folder that already exists is no error. The
    // overload with an error code reports a file system failure through failure instead of
    // throwing.
    std::filesystem::create_directories(shaders, failure);
    // The code is tested rather than the function's return value, since that is also false when
    // the folder was already there.
    if (failure) {
        error = "cannot make " + shaders.string() + ": " + failure.message();
        return false;
    }
    // The list returned by the call lives until the loop ends, so the reference to each entry
    // stays valid throughout the body.
    for (const SampleShaderFile& file : SampleShaderFiles()) {
        const std::string path = (shaders / file.m_pcName).string();
        // Binary mode writes the bytes as they stand. Some texts end their lines with "\r\n" and
        // others with "\n"; in text mode Windows would put a further "\r" before each "\n".
        // Truncation keeps the tail of a longer older file from surviving behind the new text.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The length is the string's size, so no terminating zero reaches the file. If the open
        // failed, the stream is already in a failed state and this writes nothing.
        out.write(file.m_kText.data(), static_cast<std::streamsize>(file.m_kText.size()));
        // Closing flushes what is still buffered, so a full disk may show up only here. For that
        // reason the stream is tested after the close; that one test covers a failed open, write
        // or flush.
        out.close();
        if (!out) {
            // The message carries the full path but no system reason, unlike the one for the
            // folder above.
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
