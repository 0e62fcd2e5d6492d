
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
