// The sample data's flat effect: a colour attribute, nothing else.
float4x4 WorldViewProj : WorldViewProjection;
float4 FlatColor < string UIWidget = "Color"; > = {0.5, 0.5, 0.5, 1.0};

float4 Place(float3 Pos : POSITION) : POSITION
{
    return mul(float4(Pos, 1.0), WorldViewProj);
}

float4 Flat() : COLOR
{
    return FlatColor;
}

technique SampleEffectFlat
{
    pass Flat
    {
        VertexShader = compile vs_2_0 Place();
        PixelShader = compile ps_2_0 Flat();
        CullMode = None;
    }
}
