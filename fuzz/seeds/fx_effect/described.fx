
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
