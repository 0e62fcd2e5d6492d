/*
 * Assembles complete effect files from shared pieces of shader text, steered by a table with one
 * row per shader. EffectText picks the pieces a row asks for, joins them in an order where each
 * function is declared before it is used, and closes with a single technique. The skinned and
 * unskinned vertex pieces both define ModelVertex and Place, which lets the lit, glow and outline
 * pieces work with either one. AddSampleSkinningShaders runs the table through EffectText and
 * appends the results to the caller's list.
 */
#include "tools/sampledata/SampleSkinningShaders.h"

#include <string>

namespace {

// The parameters every sample skinning shader reads: the first directional light, the scene's
// ambient light and the base map.
constexpr const char kLightAndBaseMap[] = R"(
float3 LightDirection : Direction
    < string Object = "DirectionalLight"; int ObjectIndex = 0; > = {0.0, 0.0, -1.0};
float4 LightColor : Diffuse
    < string Object = "DirectionalLight"; int ObjectIndex = 0; > = {1.0, 1.0, 1.0, 1.0};
float4 SceneAmbient : AmbientLight;
// The material's alpha fades the model (the fade node's controller drives it).
float4 MaterialColor : MaterialDiffuse = {1.0, 1.0, 1.0, 1.0};

texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state
{
    Texture = <BaseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
    AddressU = Wrap;
    AddressV = Wrap;
};

// Lighting
//   A fixed floor, the scene's ambient light and the directional light by its angle.
float3 Lighting(float3 kNormal)
{
    float fAngle = saturate(dot(normalize(kNormal), -LightDirection));
    return saturate(0.3 + SceneAmbient.rgb + 0.7 * fAngle * LightColor.rgb);
}
)";

// The vertex of skinned geometry and the blend of its bones: world-space bone matrices, three
// weights given and the fourth the rest, the bone indices packed as a colour.
constexpr const char kSkinning[] = R"(
float4x4 ViewProj : ViewProjection;
float4x4 SkinBone[20] : SkinBoneMatrix4;

struct ModelVertex
{
    float3 Pos : POSITION;
    float3 Weights : BLENDWEIGHT;
    float4 Indices : BLENDINDICES;
    float3 Normal : NORMAL;
    float2 UV : TEXCOORD0;
};

// SkinMatrix
//   The vertex's bones blended by its weights.
float4x4 SkinMatrix(ModelVertex kIn)
{
    int4 aiBone = D3DCOLORtoUBYTE4(kIn.Indices);
    float fLast = 1.0 - kIn.Weights.x - kIn.Weights.y - kIn.Weights.z;
    return SkinBone[aiBone.x] * kIn.Weights.x + SkinBone[aiBone.y] * kIn.Weights.y +
           SkinBone[aiBone.z] * kIn.Weights.z + SkinBone[aiBone.w] * fLast;
}

// Place
//   The skinned vertex in world space, and its world normal.
float4 Place(ModelVertex kIn, out float3 kNormal)
{
    float4x4 kSkin = SkinMatrix(kIn);
    kNormal = mul(kIn.Normal, (float3x3)kSkin);
    return mul(float4(kIn.Pos, 1.0), kSkin);
}
)";

// The vertex of unskinned geometry.
constexpr const char kNoSkinning[] = R"(
float4x4 ViewProj : ViewProjection;
float4x4 World : World;

struct ModelVertex
{
    float3 Pos : POSITION;
    float3 Normal : NORMAL;
    float2 UV : TEXCOORD0;
};

// Place
//   The vertex in world space, and its world normal.
float4 Place(ModelVertex kIn, out float3 kNormal)
{
    kNormal = mul(kIn.Normal, (float3x3)World);
    return mul(float4(kIn.Pos, 1.0), World);
}
)";

// The lit vertex of the base-map, detail-map and greyscale shaders.
constexpr const char kLitVertex[] = R"(
struct LitVertex
{
    float4 Pos : POSITION;
    float2 UV : TEXCOORD0;
    float3 Light : TEXCOORD1;
};

LitVertex LitTransform(ModelVertex kIn)
{
    float3 kNormal;
    float4 kWorld = Place(kIn, kNormal);
    LitVertex kOut;
    kOut.Pos = mul(kWorld, ViewProj);
    kOut.UV = kIn.UV;
    kOut.Light = Lighting(kNormal);
    return kOut;
}
)";

// The inputs match the texture coordinates that LitTransform writes, so the light is computed per
// vertex and interpolated. Light scales the colour only. The alpha is the product of texture and
// material: 0.8 with a material faded to 0.5 gives 0.4.
constexpr const char kBaseMapPixel[] = R"(
float4 BaseMapPixel(float2 UV : TEXCOORD0, float3 Light : TEXCOORD1) : COLOR
{
    float4 kBase = tex2D(BaseSampler, UV);
    return float4(kBase.rgb * Light, kBase.a * MaterialColor.a);
}
)";

// The detail map brightens and darkens the base map around its middle grey.
constexpr const char kDetailMapPixel[] = R"(
texture DetailMap < string NTM = "detail"; >;
sampler2D DetailSampler = sampler_state
{
    Texture = <DetailMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
    AddressU = Wrap;
    AddressV = Wrap;
};

float4 DetailMapPixel(float2 UV : TEXCOORD0, float3 Light : TEXCOORD1) : COLOR
{
    float4 kBase = tex2D(BaseSampler, UV);
    float3 kDetail = 2.0 * tex2D(DetailSampler, UV).rgb;
    return float4(saturate(kBase.rgb * kDetail) * Light, kBase.a * MaterialColor.a);
}
)";

// The light is applied before the reduction to grey, so a coloured light changes only the
// brightness. The weights add up to 1, which keeps fully lit white at 1, while pure red becomes
// 0.299.
constexpr const char kGreyscalePixel[] = R"(
float4 GreyscalePixel(float2 UV : TEXCOORD0, float3 Light : TEXCOORD1) : COLOR
{
    float4 kBase = tex2D(BaseSampler, UV);
    float fGrey = dot(kBase.rgb * Light, float3(0.299, 0.587, 0.114));
    return float4(fGrey, fGrey, fGrey, kBase.a * MaterialColor.a);
}
)";

// The outline pass: the vertex pushed out along its normal on the screen, by a fraction of
// the screen that does not shrink with the distance.
constexpr const char kOutline[] = R"(
float OutlineWidth < string UIName = "OutlineWidth"; > = 0.004;
float4 OutlineColor < string UIName = "OutlineColor"; string UIWidget = "Color"; >
    = {0.0, 0.0, 0.0, 1.0};

float4 OutlineTransform(ModelVertex kIn) : POSITION
{
    float3 kNormal;
    float4 kWorld = Place(kIn, kNormal);
    float4 kPos = mul(kWorld, ViewProj);
    float2 kPush = mul(float4(normalize(kNormal), 0.0), ViewProj).xy;
    kPos.xy += kPush / max(length(kPush), 0.00001) * OutlineWidth * kPos.w;
    return kPos;
}

float4 OutlinePixel() : COLOR
{
    return float4(OutlineColor.rgb, OutlineColor.a * MaterialColor.a);
}
)";

// The spectral glow: the base map faint under a glow that is strongest where the surface
// turns away from the eye.
constexpr const char kSpectralGlow[] = R"(
float4x4 View : View;
float4 GlowColor < string UIName = "GlowColor"; string UIWidget = "Color"; >
    = {0.45, 0.8, 1.0, 0.7};

struct GlowVertex
{
    float4 Pos : POSITION;
    float2 UV : TEXCOORD0;
    float Rim : TEXCOORD1;
};

GlowVertex GlowTransform(ModelVertex kIn)
{
    float3 kNormal;
    float4 kWorld = Place(kIn, kNormal);
    float3 kViewNormal = normalize(mul(kNormal, (float3x3)View));
    GlowVertex kOut;
    kOut.Pos = mul(kWorld, ViewProj);
    kOut.UV = kIn.UV;
    kOut.Rim = 1.0 - abs(kViewNormal.z);
    return kOut;
}

float4 GlowPixel(float2 UV : TEXCOORD0, float Rim : TEXCOORD1) : COLOR
{
    float4 kBase = tex2D(BaseSampler, UV);
    float fRim = Rim * Rim;
    float3 kColor = 0.3 * kBase.rgb + (0.25 + 0.75 * fRim) * GlowColor.rgb;
    return float4(kColor, GlowColor.a * (0.35 + 0.65 * fRim) * kBase.a * MaterialColor.a);
}
)";

// The passes: the solid one, the outline (back faces, pushed out) and the glow.
// The solid pass draws as the model's own properties say (alpha, depth, faces).
constexpr const char kSolidPassStates[] = "";
// This pass follows the solid one, and its depth test hides the pushed-out shell wherever the
// solid pass has left a nearer depth, so that mainly a rim remains. OutlineTransform multiplies
// its push by w, which cancels the perspective divide: the default width of 0.004 is a share of
// the range from -1 to 1, or about 2 pixels across a screen 1000 pixels wide.
constexpr const char kOutlinePass[] = "    pass OutLine\n"
                                      "    {\n"
                                      "        VertexShader = compile vs_2_0 OutlineTransform();\n"
                                      "        PixelShader = compile ps_2_0 OutlinePixel();\n"
                                      "        CullMode = CCW;\n"
                                      "        ZEnable = true;\n"
                                      "        ZFunc = LessEqual;\n"
                                      "        ZWriteEnable = true;\n"
                                      "    }\n";
// The glow is added to the picture in proportion to its alpha, and it writes no depth, so it does
// not hide what is drawn after it. With base and material alpha at 1 and the default colour, the
// alpha runs from 0.7 * 0.35 = 0.245 facing the eye to 0.7 at the rim.
constexpr const char kGlowPassStates[] = "        CullMode = CW;\n"
                                         "        ZEnable = true;\n"
                                         "        ZFunc = LessEqual;\n"
                                         "        ZWriteEnable = false;\n"
                                         "        AlphaBlendEnable = true;\n"
                                         "        SrcBlend = SrcAlpha;\n"
                                         "        DestBlend = One;\n";

// One sample skinning shader.
struct SkinningShader {
    // The pointer is passed on unchanged into the file list, so it must refer to storage that
    // lasts, such as a literal.
    const char* m_pcFile;
    // Used as the technique's name and its "shadername", so it must also be a valid identifier in
    // the effect language.
    const char* m_pcName;
    // Goes unescaped into a line comment and a quoted string; a quotation mark or line break in it
    // would break the effect file.
    const char* m_pcDesc;
    // Chooses which definition of ModelVertex and Place the file gets, and whether it states a
    // bone limit.
    bool m_bSkinned;
    // The pieces after the vertex and lighting ones, and the first pass's functions.
    const char* m_pcPixelPieces;
    // Must be true when the vertex function is LitTransform. The glow rows leave it false because
    // their piece brings its own vertex function.
    bool m_bLitVertex;
    // Both function names must be defined by the pieces this row selects; a mismatch shows only
    // when the effect is compiled, not when this program is.
    const char* m_pcVertexFunction;
    const char* m_pcPixelFunction;
    const char* m_pcPassName;
    // Whole state lines, each with its own line end, or an empty text to set none in the pass.
    const char* m_pcPassStates;
    // Adds both the outline functions and the second pass that calls them.
    bool m_bOutline;
};

// The values follow the field order of SkinningShader, and the row order is the order in which the
// files are appended. The two flags differ in meaning: the first selects skinning, the second the
// lit vertex piece.
constexpr SkinningShader kShaders[] = {
    {"FxSkinningBaseMap.fx", "FxSkinningBaseMap", "Skinned, the lit base map.", true, kBaseMapPixel,
     true, "LitTransform", "BaseMapPixel", "Solid", kSolidPassStates, false},
    {"FxSkinningHairDetailMap.fx", "FxSkinningHairDetailMap",
     "Skinned, the lit base map with its detail map.", true, kDetailMapPixel, true, "LitTransform",
     "DetailMapPixel", "Solid", kSolidPassStates, false},
    {"FxSkinningBaseMapWithOutLine.fx", "FxSkinningBaseMapWithOutLine",
     "Skinned, the lit base map, outlined.", true, kBaseMapPixel, true, "LitTransform",
     "BaseMapPixel", "Solid", kSolidPassStates, true},
    {"FxSkinningDMWithOutLine.fx", "FxSkinningDMWithOutLine",
     "Skinned, the lit base map with its detail map, outlined.", true, kDetailMapPixel, true,
     "LitTransform", "DetailMapPixel", "Solid", kSolidPassStates, true},
    {"FxSkinning_SpactralGlow.fx", "FxSkinning_SpactralGlow", "Skinned, a spectral glow.", true,
     kSpectralGlow, false, "GlowTransform", "GlowPixel", "Glow", kGlowPassStates, false},
    {"FxNoSkinning_SpactralGlow.fx", "FxNoSkinning_SpactralGlow", "Unskinned, a spectral glow.",
     false, kSpectralGlow, false, "GlowTransform", "GlowPixel", "Glow", kGlowPassStates, false},
    {"FxSkinning_Greyscale.fx", "FxSkinning_Greyscale", "Skinned, the lit base map in grey.", true,
     kGreyscalePixel, true, "LitTransform", "GreyscalePixel", "Solid", kSolidPassStates, false},
    {"FxNoSkinning_Greyscale.fx", "FxNoSkinning_Greyscale", "Unskinned, the lit base map in grey.",
     false, kGreyscalePixel, true, "LitTransform", "GreyscalePixel", "Solid", kSolidPassStates,
     false},
};

// EffectText
//   The effect file of one shader: its pieces, then its one technique.
std::string EffectText(const SkinningShader& kShader) {
    std::string kText =
        std::string("// The sample data's ") + kShader.m_pcName + ": " + kShader.m_pcDesc + "\n";
    // The vertex piece comes first because LitTransform, GlowTransform and OutlineTransform use
    // its ModelVertex and Place, and the effect language needs a declaration before its use.
    kText += kShader.m_bSkinned ? kSkinning : kNoSkinning;
    // Lighting must stand before LitTransform, which calls it, and BaseSampler and MaterialColor
    // before the pixel functions that read them.
    kText += kLightAndBaseMap;
    if (kShader.m_bLitVertex) {
        kText += kLitVertex;
    }
    kText += kShader.m_pcPixelPieces;
    if (kShader.m_bOutline) {
        kText += kOutline;
    }
    kText += std::string("\ntechnique ") + kShader.m_pcName + "\n<\n    string shadername = \"" +
             kShader.m_pcName + "\";\n    int implementation = 0;\n" +
             "    bool UsesNiRenderState = true;\n";
    if (kShader.m_bSkinned) {
        // This limit must equal the size of the SkinBone array in kSkinning. A larger partition
        // would carry bone indices beyond the array.
        kText += "    int BonesPerPartition = 20;\n";
    }
    // Ends the annotation block and opens the technique's body, which the last append closes.
    kText += std::string("    string desc = \"") + kShader.m_pcDesc + "\";\n>\n{\n";
    // The first pass joins the row's two functions and its states. For "FxNoSkinning_Greyscale"
    // that is a pass "Solid" with LitTransform and GreyscalePixel and no states of its own.
    kText += std::string("    pass ") + kShader.m_pcPassName +
             "\n    {\n        VertexShader = compile vs_2_0 " + kShader.m_pcVertexFunction +
             "();\n        PixelShader = compile ps_2_0 " + kShader.m_pcPixelFunction + "();\n" +
             kShader.m_pcPassStates + "    }\n";
    if (kShader.m_bOutline) {
        kText += kOutlinePass;
    }
    kText += "}\n";
    return kText;
}

} // namespace

// Entries already in the list are kept, and a second call would add the same files again. Growing
// the list may move its storage, so references into it must not be held across the call.
void AddSampleSkinningShaders(std::vector<SampleShaderFile>& kFiles) {
    for (const SkinningShader& kShader : kShaders) {
        kFiles.push_back({kShader.m_pcFile, EffectText(kShader)});
    }
}
