#pragma once

// The effect files of the effect tests, which also seed the effect fuzz target.

namespace d3dx9test {

// An effect with a parameter of every kind, shader variables, and two techniques: one of
// compiled and assembled shaders, one of the fixed-function stages.
inline constexpr const char* kDescribedEffect = R"(
float Scale : SCALE < string UIName = "Scale"; float UIMin = 0.5; float UIMax = 2; > = 1.5;
int Count = 3;
bool Enabled = true;
float4 Tint : COLOR = {0.25, 0.5, 0.75, 1};
float3 Offsets[4];
float4x4 World : WORLD;
row_major float4x3 Bones[2];
float4x4 ViewProjection;
string Author = "effect tests";
texture BaseTexture < string name = "base.dds"; int width = 64; >;
texture2D DetailTexture;
textureCUBE Sky;
sampler2D BaseSampler = sampler_state {
    Texture = <BaseTexture>;
    MinFilter = Linear;
    MagFilter = POINT;
    AddressU = Clamp;
};
samplerCUBE SkySampler = sampler_state { Texture = (Sky); };
shared float4 Unused;
VertexShader SharedVertex = compile vs_2_0 Transform();

struct VertexOut { float4 Position : POSITION; float2 Uv : TEXCOORD0; };

VertexOut Transform(float4 p : POSITION, float2 uv : TEXCOORD0)
{
    VertexOut o;
    o.Position = mul(p, mul(World, ViewProjection));
    o.Uv = uv;
    return o;
}

float4 Shade(float2 uv : TEXCOORD0, uniform float gain) : COLOR
{
    return tex2D(BaseSampler, uv) * Tint * gain;
}

technique Main < string shadername = "Fancy"; int implementation = 1; >
{
    pass First < string mode = "base"; >
    {
        VertexShader = (SharedVertex);
        PixelShader = compile ps_2_0 Shade(Scale);
        ZEnable = true;
        ZFunc = LessEqual;
        CullMode = None;
    }
    pass
    {
        VertexShader = <SharedVertex>;
        PixelShader = asm {
            ps_1_1
            tex t0 ; the detail texture
            mov r0, t0
        };
        AlphaBlendEnable = TRUE;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        Texture[0] = <DetailTexture>;
    }
}

technique FixedFunction
{
    pass P0
    {
        VertexShader = NULL;
        PixelShader = NULL;
        ColorOp[0] = Modulate;
        ColorArg1[0] = Texture | Complement;
        ColorArg2[0] = Diffuse;
        Texture[0] = <BaseTexture>;
        WorldTransform[0] = <World>;
        FVF = XYZ | DIFFUSE | TEX1;
        Lighting = false;
        TextureFactor = <Tint>;
    }
}
)";

// Two passes of one matrix, and a technique without passes.
inline constexpr const char* kMatrixPassesEffect = R"(
float4x4 World;
float4 Place(float4 p : POSITION) : POSITION { return mul(p, World); }
float4 White() : COLOR { return 1; }
technique Two
{
    pass A { VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 White(); }
    pass B
    {
        VertexShader = compile vs_2_0 Place();
        PixelShader = compile ps_2_0 White();
        CullMode = CW;
    }
}
technique None { }
)";

// One pass of each kind of call a state manager receives, in a known order.
inline constexpr const char* kManagedEffect = R"(
float4 Color = {1, 0.5, 0.25, 1};
float4x4 Move;
int Loops = 2;
bool Flip = true;
texture Tex;
sampler2D Samp = sampler_state { Texture = <Tex>; MinFilter = Point; AddressU = Wrap; };
float4 Place(float4 p : POSITION) : POSITION { return mul(p, Move); }
float4 Paint(float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(Samp, uv) * Color;
    for (int i = 0; i < Loops; i++) { c *= 0.5; }
    if (Flip) { c = 1 - c; }
    return c;
}
technique Managed
{
    pass
    {
        ZEnable = false;
        ColorOp[1] = Disable;
        MipFilter[2] = Linear;
        Texture[3] = <Tex>;
        VertexShader = compile vs_3_0 Place();
        PixelShader = compile ps_3_0 Paint();
        VertexShaderConstantF[10] = {1, 2, 3, 4};
        PixelShaderConstantB[3] = <Flip>;
        ViewTransform = <Move>;
        FVF = XYZ;
    }
}
)";

// One pass of every kind of state, in names of any case.
inline constexpr const char* kStatesEffect = R"(
float4 Fog = {1, 0.5, 0, 1};
float Start = 0.25;
float4x4 Move;
int4 Counts = {1, 2, 3, 4};
bool Flags[2] = {true, false};
texture Tex;
technique States
{
    pass
    {
        zenable = FALSE;
        FogColor = <Fog>;
        FogStart = (Start);
        FogEnd = 0.75;
        DepthBias = -0.5;
        ColorWriteEnable = Red | alpha;
        ALPHAREF = 0x80;
        SrcBlend = InvDestColor;
        TexCoordIndex[2] = CameraSpaceNormal | 1;
        ColorArg1[1] = Texture | AlphaReplicate;
        TextureTransformFlags[1] = Count2 | Projected;
        BorderColor[3] = 0xFF102030;
        MipMapLodBias[3] = -1.5;
        MaxAnisotropy[257] = 4;
        AddressV[15] = Mirror;
        Texture[1] = <Tex>;
        WorldTransform[2] = <Move>;
        TextureTransform[1] = <Move>;
        ProjectionTransform = <Move>;
        VertexShaderConstant4[8] = <Move>;
        VertexShaderConstantI[3] = <Counts>;
        PixelShaderConstantB[5] = <Flags>;
        PixelShaderConstant1[6] = {1, 2, 3, 4};
        FVF = XYZRHW | Diffuse | Tex2;
    }
}
)";

// A technique for each limit ValidateTechnique checks.
inline constexpr const char* kValidationEffect = R"(
float4 Pass(float4 p : POSITION) : POSITION { return p; }
float4 White() : COLOR { return 1; }
technique Vs20 { pass { VertexShader = compile vs_2_0 Pass(); PixelShader = compile ps_2_0 White(); } }
technique Vs30 { pass { VertexShader = compile vs_3_0 Pass(); } }
technique Ps30 { pass { VertexShader = compile vs_2_0 Pass(); PixelShader = compile ps_3_0 White(); } }
technique TwoStages { pass { ColorOp[1] = Modulate; Texture[1] = NULL; } }
technique ThreeStages { pass { ColorOp[2] = Modulate; } }
technique ThreeTextures { pass { MinFilter[2] = Point; } }
technique Ps20ThreeTextures { pass { PixelShader = compile ps_2_0 White(); Texture[2] = NULL; } }
technique Ps11ThreeTextures
{
    pass
    {
        PixelShader = asm {
            ps_1_1
            tex t0
            tex t1
            tex t2
            add r0, t0, t1
            add r0, r0, t2
        };
    }
}
technique VertexTexture20 { pass { VertexShader = compile vs_2_0 Pass(); Texture[257] = NULL; } }
technique SecondPassFails { pass { } pass { ColorOp[2] = Modulate; } }
)";

// Two passes over one texture through samplers of different filters, the second blended.
inline constexpr const char* kTwoPassEffect = R"(
texture Checker;
sampler2D Sharp = sampler_state
{
    Texture = <Checker>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler2D Soft = sampler_state
{
    Texture = <Checker>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
float4x4 Placement;
float4 Glaze = {1, 1, 1, 0.5};

struct Placed { float4 Position : POSITION; float2 Uv : TEXCOORD0; };

Placed Place(float4 p : POSITION, float2 uv : TEXCOORD0)
{
    Placed o;
    o.Position = mul(p, Placement);
    o.Uv = uv;
    return o;
}

float4 Plain(float2 uv : TEXCOORD0) : COLOR { return tex2D(Sharp, uv); }
float4 Glazed(float2 uv : TEXCOORD0) : COLOR { return tex2D(Soft, uv) * Glaze; }

technique TwoPasses
{
    pass Base
    {
        VertexShader = compile vs_2_0 Place();
        PixelShader = compile ps_2_0 Plain();
        ZEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
    }
    pass Overlay
    {
        VertexShader = compile vs_2_0 Place();
        PixelShader = compile ps_2_0 Glazed();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
)";

} // namespace d3dx9test
