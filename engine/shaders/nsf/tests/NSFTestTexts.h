#pragma once

// Text shader files the compiler's tests and the fuzz target's seed writer share.

#include <string_view>

namespace nsf_test {

// Every construct of the grammar, once or more: two shaders, the first with every kind of
// entry. It compiles without errors (the map refuses nothing, every name is found).
inline constexpr char kEveryConstruct[] = R"NSF(
// A shader of every construct.
NSFShader Everything
{
    "A shader of " "every construct."
    Attributes
    {
        Attrib_Bool bFlag Artist TRUE
        Attrib_UInt uiCount Hidden 3
        Attrib_UInt uiRanged Artist 3 [1 5]
        Attrib_UInt uiFloatRanged Artist 3 [1.0 5.0]
        Attrib_Float fScale Artist 1.5
        Attrib_Float fRanged Artist 1.5 [0.0 2.0]
        Attrib_Point2 kP2 Artist 1.0, 2.0
        Attrib_Point2 kP2Ranged Artist 1.0, 2.0 [(0.0, 0.0) (5.0, 5.0)]
        Attrib_Point3 kP3 Artist 1.0, 2.0, 3.0 [(0.0, 0.0, 0.0) (5.0, 5.0, 5.0)]
        Attrib_Point4 kP4 Hidden 1.0, 2.0, 3.0, 4.0 [(0.0, 0.0, 0.0, 0.0) (5.0, 5.0, 5.0, 5.0)]
        Attrib_Matrix3 kM3 Artist 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0
        Attrib_Transform kM4 Artist 1.,0.,0.,0., 0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1.
        Attrib_Color kRGB Artist 1.0, 0.5, 0.25
        Attrib_Color kRGBA Artist 1.0, 0.5, 0.25, 1.0 [(0.0, 0.0, 0.0, 0.0) (1.0, 1.0, 1.0, 1.0)]
        Attrib_Color kRGBRanged Artist 1.0, 0.5, 0.25 [(0.0, 0.0, 0.0) (1.0, 1.0, 1.0)]
        Attrib_Texture tBase Artist 0
        Attrib_Texture tQuoted Artist 1 "textures\base.dds"
        Attrib_Texture tPath Artist 2 Textures/detail.dds
    }
    Global_Attributes
    {
        Attrib_Float fTime Hidden 0.0 [0.0 1.0]
    }
    Objects
    {
        Effect_GeneralLight 0 Light0
        Effect_PointLight 1 Light1
        Effect_DirectionalLight 2 Light2
        Effect_SpotLight 3 Light3
        Effect_EnvironmentMap 0 Env
        Effect_ProjectedShadowMap 0 Shadow
        Effect_ProjectedLightMap 0 LightMap
        Effect_FogMap 0 Fog
    }
    PackingDef Skinned
    {
        PD_Stream 0
        PD_FixedFunction TRUE
        PDP_Position 0 PDT_Float3
        PDP_BlendWeights 1 PDT_Float3 PDTESS_Default PDU_BlendWeight 0
        PDP_Normal 2
        PDP_ExtraData 4 5 PDT_Float4
        PDP_ExtraData 4 6 PDT_UByteColor PDTESS_Lookup PDU_Color 1
        PDP_TexCoord0 7 PDTESS_UV PDU_TexCoord 0
    }
    PackingDef Rigid
    {
        PDP_Position 0 PDT_Float3
        PDP_Diffuse 1 PDT_D3DColor
    }
    UserDefinedData ShaderData
    {
        iCount = 3
        "bFlag" = FALSE
        fValue = 1.0
        afEight = 1.,2.,3.,4.,5.,6.,7.,8.
        afTwelve = 1.,2.,3.,4.,5.,6.,7.,8.,9.,10.,11.,12.
        kName = "a name"
        kOther = other
    }
    Implementation Main
    {
        "The main " "implementation."
        ClassName = MyShader
        PackingDef Skinned
        Requirements
        {
            VSVersion = v1.1
            PSVersion = v1.4
            UserVersion = v0.0
            Platform = DX9 | Xenon
            BonesPerPartition = 30
            BinormalTangentMethod = NBTMethod_NI
            UsesNiRenderState = TRUE
            SoftwareVPRequired = TRUE
        }
        RenderStates
        {
            ZEnable = TRUE SAVE
            AlphaRef = 0x80
            DepthBias = 1
            PointSize = 1.5
            SrcBlend = SrcAlpha
            FogColor = <kRGB>
        }
        VS_ConstantMap
        {
            CM_Defined WorldViewProj 0 0
            CM_Defined ViewProj "gVP" 0
            CM_Defined BoneMatrix4 0 0 30
            CM_Defined SkinBoneMatrix3 gBones 0 30
            CM_Attribute fScale 4 1 0
            CM_Constant kHalf 5 1 0.5, 0.5, 0.5, 0.5
            CM_Global fTime 6 1
            CM_Operator kScaled 7 1 WorldViewProj * fScale INVERSE TRANSPOSE
            CM_Operator kSum 8 1 fScale + fTime
            CM_Object Light0 WorldPosition 9
            CM_Object Light0 WorldDirection gDir
            {
                Platform = DX9
                CM_Defined Time 10 0
            }
            {
                Platform = Xenon
                CM_Defined Time 11 0
            }
        }
        PS_ConstantMap
        {
            CM_Constant kOne 0 1 1.0
        }
        Pass P0
        {
            VSProgram Skin.vsh main vs_1_1
            PSProgram "Skin.psh"
            VS_ConstantMap { CM_Defined Time 12 0 }
            PS_ConstantMap { CM_Defined Time 1 0 }
            RenderStates { CullMode = CW }
            Stage 0 Base
            {
                TSS_Texture = NTM_Base
                TSS_ColorOp = TOP_Modulate SAVE
                TSS_ColorArg1 = TA_Texture TA_Complement
                TSS_ColorArg2 = TA_Diffuse TA_AlphaReplicate TA_Complement
                TSS_AlphaOp = TOP_SelectArg1
                TSS_AlphaArg1 = TA_Texture
                TSS_ResultArg = TA_Current
                TSS_Constant = 0xFF00FF00
                TSS_BumpEnvMat00 = 1.0
                TSS_BumpEnvLScale = <fScale>
                TSS_TexCoordIndex = TCI_CameraSpaceNormal 1
                TSS_TexCoordIndex = UseMapIndex
                TSS_TextureTransformFlags = TTFF_Count2 TTFF_Projected
                TSS_TextureTransformFlags = TTFF_Disable
                TSS_TexTransMatrix = TTSrc_Global TT_WorldParallel gTransform
                TSS_TexTransMatrix = TTSrc_Constant
                    1.,0.,0.,0., 0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1.
            }
            Stage 1 { TSS_Texture = NTM_Decal 0 }
            Stage 2 { }
            Sampler 0 Base
            {
                TSS_Texture = <tBase>
                TSamp_AddressU = TAddr_Wrap SAVE
                TSamp_AddressW = UseMapValue
                TSamp_BorderColor = 0xFFFFFFFF
                TSamp_MinFilter = TEXF_QuassianQuad
                TSamp_MipFilter = UseMapValue
                TSamp_MaxAnisotropy = 4
                TSamp_MipMapLODBias = <uiCount>
                TSamp_AlphaKill = TAK_Enable
                TSamp_ColorKeyOp = TCKOP_RGBA
                TSamp_ColorSign = RGB
                TSamp_ColorKeyColor = 0x00000000
            }
            Sampler 1 { }
            UserDefinedData PassData { x = 1 }
        }
        Pass
        {
            VSProgram
            {
                Platform = DX9
                Program = Shaders/skin.vsh
                EntryPoint = main
                ShaderTarget = vs_2_0
                SoftwareVP = TRUE
            }
            PSProgram
            {
                Platform = DX9 | XENON
                Program = "skin.psh"
                EntryPoint = main
                ShaderTarget = ps_2_0
            }
        }
        UserDefinedData ImplData { y = 2 }
    }
    Implementation Empty
    {
        PackingDef Rigid
    }
}
NSFShader Second { }
)NSF";

// A named text of the fuzz target's seeds.
struct SeedText {
    // Points at a string literal, so it stays valid for the whole program and is never freed. The
    // names in kSeedTexts differ from each other and each carries the .nsf ending; a new entry
    // should keep to both, so that a seed can be told by its name alone.
    const char* m_pcName;
    // A view that owns nothing: it refers to a literal or to kEveryConstruct, both of static
    // lifetime. Its length is counted up to the first zero byte, so the terminator is left out and
    // a text with a zero byte inside would be cut off there. Other bytes count as they are: the
    // text of stop-byte.nsf has 28 characters with 0xFF at offset 15, and the space after that
    // escape matters, because a hex digit in its place would be read as part of the escape. The
    // empty seed is a view of length 0, which is a valid entry.
    std::string_view m_kText;
};

// The seeds: the file of every construct, and short files of the paths the tests walk (the
// failures of the scanner, the grammar and the actions among them).
inline constexpr SeedText kSeedTexts[] = {
    {"every-construct.nsf", kEveryConstruct},
    {"empty.nsf", ""},
    {"two-shaders.nsf", "NSFShader a { } NSFShader b { \"one\" \"two\" }"},
    {"syntax-error.nsf", "NSFShader a { Attributes { Attrib_Float x Artist 1 } }"},
    {"open-comment.nsf", "NSFShader a { } /* open\n"},
    {"stop-byte.nsf", "NSFShader a { }\xFF NSFShader b"},
    {"nested-platforms.nsf",
     "NSFShader s { Implementation i { VS_ConstantMap { { Platform = DX9 CM_Defined A 0 0\n"
     "{ Platform = Xenon | dx9 CM_Defined B 1 0 } CM_Defined C 2 0 } } } }"},
    {"operators.nsf",
     "NSFShader s { Attributes { Attrib_UInt u Artist 3 Attrib_Matrix3 m Artist "
     "1.,0.,0., 0.,1.,0., 0.,0.,1. } Global_Attributes { Attrib_Texture t Artist 0 }\n"
     "Implementation i { VS_ConstantMap { CM_Attribute u 0 1 0 CM_Attribute m 1 3 0\n"
     "CM_Constant c 4 1 1.0 CM_Operator a 5 3 m * u INVERSE CM_Operator b 8 1 u / u TRANSPOSE\n"
     "CM_Global t 10 1 CM_Defined BoneMatrix4 11 0 30 CM_Operator x 9 1 c * c TRANSPOSE } } }"},
    {"states.nsf",
     "NSFShader s { Attributes { Attrib_Texture tBase Artist 2 } Objects { "
     "Effect_FogMap 1 Fog }\nImplementation i { RenderStates { ZEnable = TRUE SAVE Nope = 1 "
     "CullMode = Sideways FogColor = <x> }\nPass p { Stage 0 { TSS_Texture = <tBase> "
     "TSS_Texture = NTM_Decal 2 TSS_ColorArg1 = TA_Texture TA_Complement TSS_TexCoordIndex = "
     "TCI_CameraSpaceNormal UseMapIndex TSS_Constant = 0x1 } Sampler 0 { TSS_Texture = <Fog> "
     "TSamp_AddressW = UseMapValue TSamp_MinFilter = UseMapValue SAVE TSamp_MagFilter = "
     "TEXF_Max TSamp_AlphaKill = TAK_Enable } } } }"},
    {"crlf.nsf", "// comment\r\nNSFShader a\r\n{\r\n  \"line one\r\nline two\"\r\n  "
                 "UserDefinedData u { a = 1 b = 1., 2. c = TRUE d = \"x\" }\r\n}\r\n"},
};

} // namespace nsf_test
