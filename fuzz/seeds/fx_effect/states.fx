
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
