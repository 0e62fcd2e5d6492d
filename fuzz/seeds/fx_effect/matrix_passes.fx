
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
