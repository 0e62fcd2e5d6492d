/*
 * Builds the text of four HLSL effect files at run time by joining string pieces, and hands them
 * back as name and text pairs without writing anything to disk. Each builder puts the shared
 * declarations first, then its functions, then the technique, because HLSL needs a name declared
 * before it is used. The two blurs differ only in their pixel entry function: both take their taps
 * from Gaussian, and TapParameters and TapArguments repeat its register list. The count of seven
 * registers is therefore spread over several loops that must change together.
 */
#include "tools/sampledata/SampleGlowShaders.h"

#include <string>

namespace {

// What every glow file starts with: the quad's matrix and shader map 0 in a bilinear, clamped
// sampler (the filters read it between texels).
constexpr const char kSource[] = R"(float4x4 WorldViewProj : WorldViewProjection;

texture SourceMap < string NTM = "shader"; int NTMIndex = 0; >;
sampler2D SourceSampler = sampler_state
{
    Texture = <SourceMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
)";

// The vertex function of the down-scale and the composite: the quad's corners and texture
// coordinates as they are.
constexpr const char kQuadVertex[] = R"(
struct QuadVertex
{
    float4 Pos : POSITION;
    float2 UV : TEXCOORD0;
};

QuadVertex Quad(float3 Pos : POSITION, float2 UV : TEXCOORD0)
{
    QuadVertex kOut;
    kOut.Pos = mul(float4(Pos, 1.0), WorldViewProj);
    kOut.UV = UV;
    return kOut;
}
)";

// The states of every glow pass: the quad replaces its whole target.
constexpr const char kPassStates[] = R"(        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
)";

// The Gaussian both blurs share: the vertex function places the thirteen taps around the
// shifted point (two a texture-coordinate register), the pixel function weights them, the
// heaviest first. The offsets stay with the vertex function, whose registers hold them all.
std::string Gaussian() {
    // Both arrays hold 16 elements, but the loops below use only 0 to 12. Neither the weights nor
    // the offsets have an initial value here, so they must be set before the blur draws.
    std::string kText = "float2 g_ScreenSift : GLOBAL = {0.0, 0.0};\n"
                        "float4 g_fSampleWeights[16] : GLOBAL;\n"
                        "float2 g_fSampleOffsets[16] : GLOBAL;\n"
                        "\n"
                        "struct BlurVertex\n"
                        "{\n"
                        "    float4 Pos : POSITION;\n";
    for (int i = 0; i < 7; i++) {
        kText += "    float4 Taps" + std::to_string(i) + " : TEXCOORD" + std::to_string(i) + ";\n";
    }
    // The shift goes into kCentre once, so all thirteen taps move together and the blur keeps its
    // shape.
    kText += "};\n"
             "\n"
             "BlurVertex BlurQuad(float3 Pos : POSITION, float2 UV : TEXCOORD0)\n"
             "{\n"
             "    BlurVertex kOut;\n"
             "    kOut.Pos = mul(float4(Pos, 1.0), WorldViewProj);\n"
             "    float2 kCentre = UV + g_ScreenSift;\n";
    // Register i carries tap 2i in xy and tap 2i + 1 in zw: register 0 holds taps 0 and 1,
    // register 5 holds 10 and 11. Register 6 has only tap 12, so its zw is filled with the plain
    // centre to complete the float4.
    for (int i = 0; i < 7; i++) {
        const std::string kFirst = std::to_string(2 * i);
        const std::string kSecond =
            i < 6 ? "kCentre + g_fSampleOffsets[" + std::to_string(2 * i + 1) + "]" : "kCentre";
        kText += "    kOut.Taps" + std::to_string(i) + " = float4(kCentre + g_fSampleOffsets[" +
                 kFirst + "], " + kSecond + ");\n";
    }
    kText += "    return kOut;\n"
             "}\n"
             "\n"
             "float4 Gaussian(";
    // No semantics here, since this is a helper called by the pixel entry function, which binds
    // the registers itself.
    for (int i = 0; i < 7; i++) {
        kText += std::string(i ? ", " : "") + "float4 Taps" + std::to_string(i);
    }
    kText += ")\n"
             "{\n"
             "    float4 kSum = 0.0;\n";
    // Undoes the packing above: i / 2 picks the register and the parity picks the half, so tap 5
    // reads Taps2.zw and tap 12 reads Taps6.xy. The filler in Taps6.zw is not sampled.
    for (int i = 0; i < 13; i++) {
        kText += "    kSum += g_fSampleWeights[" + std::to_string(i) +
                 "] * tex2D(SourceSampler, Taps" + std::to_string(i / 2) + (i % 2 ? ".zw" : ".xy") +
                 ");\n";
    }
    kText += "    return kSum;\n"
             "}\n";
    return kText;
}

// TapParameters
//   The pixel function's parameters: the seven tap registers.
std::string TapParameters() {
    // The TEXCOORD numbers must match those in BlurVertex, as the semantic links the vertex output
    // to the pixel input.
    std::string kText;
    for (int i = 0; i < 7; i++) {
        kText += std::string(i ? ", " : "") + "float4 Taps" + std::to_string(i) + " : TEXCOORD" +
                 std::to_string(i);
    }
    return kText;
}

// TapArguments
//   The seven tap registers passed on.
std::string TapArguments() {
    std::string kText;
    for (int i = 0; i < 7; i++) {
        kText += std::string(i ? ", " : "") + "Taps" + std::to_string(i);
    }
    return kText;
}

// Technique
//   The one technique of a glow file, named after its shader, of one pass.
std::string Technique(const char* pcName, const char* pcVertexFunction, const char* pcPixelFunction,
                      const char* pcDesc) {
    // The name is written twice, as the technique's identifier and as its shadername annotation.
    // The description lands between quotes unescaped, so it must not contain a quote or a
    // backslash.
    return std::string("technique ") + pcName + "\n<\n    string shadername = \"" + pcName +
           "\";\n    int implementation = 0;\n    string desc = \"" + pcDesc +
           "\";\n>\n{\n    pass Filter\n    {\n"
           "        VertexShader = compile vs_2_0 " +
           pcVertexFunction + "();\n        PixelShader = compile ps_2_0 " + pcPixelFunction +
           "();\n" + kPassStates + "    }\n}\n";
}

// Sixteen samples of equal weight divided by 16 keep an even area's colour unchanged. The offsets
// have no initial value in the text.
std::string DownScaleFilter() {
    return std::string("// The glow's 4 x 4 box down-scale of the scene.\n") + kSource +
           kQuadVertex +
           R"(
float2 g_fDownScaleOffsets[16] : GLOBAL;

float4 DownScale(float2 UV : TEXCOORD0) : COLOR
{
    float4 kSum = 0.0;
    for (int i = 0; i < 16; i++)
    {
        kSum += tex2D(SourceSampler, UV + g_fDownScaleOffsets[i]);
    }
    return kSum / 16.0;
}

)" +
           Technique("FxDownScale4x4Filter", "Quad", "DownScale",
                     "The mean of a 4 x 4 block of samples of shader map 0.");
}

std::string BlurringFilter() {
    return std::string("// The glow's Gaussian blur, shifted by the screen offset.\n") + kSource +
           "\n" + Gaussian() + "\nfloat4 Blur(" + TapParameters() +
           ") : COLOR\n{\n    return Gaussian(" + TapArguments() + ");\n}\n\n" +
           Technique("FxBlurringFilter", "BlurQuad", "Blur",
                     "A thirteen-tap Gaussian of shader map 0, shifted by g_ScreenSift.");
}

// The factor scales alpha as well as colour: with 0.6, a blurred value of 0.5 comes out as 0.3.
std::string GlownessBlurringFilter() {
    return std::string("// The glow's last blur, which also gives the glow its strength.\n") +
           kSource + "\n" + Gaussian() + "\nfloat g_fGlowness : GLOBAL = 0.6;\n\nfloat4 GlowBlur(" +
           TapParameters() + ") : COLOR\n{\n    return Gaussian(" + TapArguments() +
           ") * g_fGlowness;\n}\n\n" +
           Technique("FxGlownessBlurringFilter", "BlurQuad", "GlowBlur",
                     "The shifted Gaussian of shader map 0 times g_fGlowness.");
}

// Adds the weighted glow and clamps: scene 0.8 with glow 0.6 at factor 0.5 gives 1.1, cut to 1.0.
// Alpha is the scene's own, so the glow does not alter it.
std::string GlowScreenEffect() {
    return std::string("// The glow's composite: the blurred glow over the scene.\n") + kSource +
           kQuadVertex +
           R"(
texture GlowMap < string NTM = "shader"; int NTMIndex = 1; >;
sampler2D GlowSampler = sampler_state
{
    Texture = <GlowMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

float g_fBlendFactor : GLOBAL = 0.5;

float4 Composite(float2 UV : TEXCOORD0) : COLOR
{
    float4 kScene = tex2D(SourceSampler, UV);
    float4 kGlow = tex2D(GlowSampler, UV);
    return float4(saturate(kScene.rgb + kGlow.rgb * g_fBlendFactor), kScene.a);
}

)" +
           Technique("FxGlowScreenEffect", "Quad", "Composite",
                     "The scene in shader map 0 with the glow in shader map 1 added by "
                     "g_fBlendFactor.");
}

} // namespace

// Each file name is its technique's name plus ".fx", so a rename has to touch both.
std::vector<SampleShaderFile> SampleGlowShaderFiles() {
    return {{"FxDownScale4x4Filter.fx", DownScaleFilter()},
            {"FxBlurringFilter.fx", BlurringFilter()},
            {"FxGlownessBlurringFilter.fx", GlownessBlurringFilter()},
            {"FxGlowScreenEffect.fx", GlowScreenEffect()}};
}
