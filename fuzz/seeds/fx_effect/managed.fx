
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
