// The sample data's effect: one shader name, two implementations.
float4x4 WorldViewProj : WorldViewProjection;
float4x4 World : World;
float Time : time;
float4 Tint
<
    string UIName = "Tint";
    string UIWidget = "Color";
    string desc = "The colour the base map is tinted with.";
> = {1.0, 1.0, 1.0, 1.0};
texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state
{
    Texture = <BaseMap>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
float3 LightDirection : Direction
    < string Object = "DirectionalLight"; int ObjectIndex = 0; >;
float4 LightColor : Diffuse
    < string Object = "DirectionalLight"; int ObjectIndex = 0; >;

struct VSOut
{
    float4 Pos : POSITION;
    float2 UV : TEXCOORD0;
    float3 Normal : TEXCOORD1;
};

VSOut Transform(float3 Pos : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0)
{
    VSOut kOut;
    kOut.Pos = mul(float4(Pos, 1.0), WorldViewProj);
    kOut.UV = UV;
    kOut.Normal = mul(Normal, (float3x3)World);
    return kOut;
}

float4 Lit(float2 UV : TEXCOORD0, float3 Normal : TEXCOORD1) : COLOR
{
    float fAngle = saturate(dot(normalize(Normal), -LightDirection));
    float3 kLight = 0.2 + 0.8 * fAngle * LightColor.rgb;
    return tex2D(BaseSampler, UV) * Tint * float4(kLight, 1.0);
}

float4 Pulse(float2 UV : TEXCOORD0) : COLOR
{
    return tex2D(BaseSampler, UV) * Tint * (0.75 + 0.25 * sin(Time));
}

technique SampleEffectLit
<
    string shadername = "SampleEffect";
    int implementation = 0;
    string desc = "The base map tinted and lit by a directional light.";
>
{
    pass Lit
    {
        VertexShader = compile vs_2_0 Transform();
        PixelShader = compile ps_2_0 Lit();
        CullMode = None;
    }
}

technique SampleEffectPulse
<
    string shadername = "SampleEffect";
    int implementation = 1;
    string desc = "The base map tinted, pulsing with the time.";
>
{
    pass Pulse
    {
        VertexShader = compile vs_2_0 Transform();
        PixelShader = compile ps_2_0 Pulse();
        CullMode = None;
    }
}
