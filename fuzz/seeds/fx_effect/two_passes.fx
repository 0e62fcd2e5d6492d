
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
