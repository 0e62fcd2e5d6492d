// The text shader grammar: files it accepts, the one message of a syntax error with its
// expected tokens, the rest of a failed file discarded, the parser stack's limit, and the
// scanner's failures counted as one error of the file. The compiler's actions run with the
// parse; the files here compile without errors of their own except where a case says so.

#include <gtest/gtest.h>

#include <string>

#include "engine/shaders/nsf/NSFGrammar.h"
#include "engine/shaders/nsf/NSFScanner.h"
#include "engine/shaders/nsf/NSFTextParser.h"

namespace {

// The errors of one parse and what it wrote to standard output.
struct Outcome {
    // The count that Parse returns. It covers syntax errors, errors raised by the compiler's
    // actions, and a scanner failure.
    int m_iErrors;
    // Holds the characters the scanner echoes as well as the error lines, so comparing it with an
    // empty string also proves that nothing stray was read.
    std::string m_kOutput;
};

// The count is stored before the captured text is fetched, as fetching it ends the capture.
// GoogleTest allows one capture of standard output at a time, so a test must not call this while
// it holds one itself.
Outcome ParseText(const std::string& kText) {
    testing::internal::CaptureStdout();
    const int iErrors = NSFTextParser::Parse(kText.data(), kText.size());
    return {iErrors, testing::internal::GetCapturedStdout()};
}

// The line the error routine writes for a syntax error at a token on a line.
std::string ErrorLine(const std::string& kToken, int iLine, const std::string& kMessage) {
    // The message goes in unchanged between the parentheses. The token is the text as the file
    // spells it, while the message uses the grammar's token names.
    return "* ERROR: Invalid identifier '" + kToken + "' at line " + std::to_string(iLine) + " (" +
           kMessage + ")\n";
}

// A shader whose one implementation holds body.
std::string InImplementation(const std::string& kBody) {
    return "NSFShader s { Implementation i { " + kBody + " } }";
}

// A shader whose one implementation's one pass holds body.
std::string InPass(const std::string& kBody) {
    // The pass is left unnamed, which the grammar permits.
    return InImplementation("Pass { " + kBody + " }");
}

// Every construct of the grammar, once or more.
const char* const kEveryConstruct = R"NSF(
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
            CM_Defined WorldViewProj "gWVP" 0
            CM_Defined BoneMatrix4 0 0 30
            CM_Defined SkinBoneMatrix3 gBones 0 30
            CM_Attribute fScale 4 1 0
            CM_Constant kHalf 5 1 0.5, 0.5, 0.5, 0.5
            CM_Global fTime 6 1
            CM_Operator kScaled 7 1 WorldViewProj * fScale INVERSE TRANSPOSE
            CM_Operator kSum 8 1 fScale + fTime
            CM_Object Light0 Position 9
            CM_Object Light0 Direction gDir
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
    }
}
NSFShader Second { }
)NSF";

// Parser and scanner are reached through static functions, so their state is shared between the
// tests and is not part of the fixture.
class NSFGrammarTest : public testing::Test {
protected:
    // Done here and not at the end of ParseText, because a test may still ask the scanner for its
    // line number after the parse has returned.
    void TearDown() override { NSFScanner::Release(); }
};

TEST_F(NSFGrammarTest, WellFormedFilesParseWithoutErrors) {
    // The small files cover what the large one leaves out: several shaders on one line, a
    // description made of two strings, keywords in lower case, and an unnamed pass with a named
    // sampler.
    const char* const apcFiles[] = {
        "NSFShader a { }",
        "NSFShader a { } NSFShader b { \"one\" \"two\" }",
        "nsfshader a { implementation i { } implementation j { pass { stage 0 { } sampler 1 s { } "
        "} } }",
        kEveryConstruct,
    };
    for (const char* pcFile : apcFiles) {
        SCOPED_TRACE(pcFile);
        const Outcome kOutcome = ParseText(pcFile);
        EXPECT_EQ(kOutcome.m_iErrors, 0);
        // An error count of 0 is not enough by itself, since a character unknown to the scanner is
        // echoed without being counted.
        EXPECT_EQ(kOutcome.m_kOutput, "");
    }
}

// Pins the exact wording, including which expected tokens are listed. A change to a grammar rule
// can alter these lists even when the same files are still accepted.
TEST_F(NSFGrammarTest, ASyntaxErrorGivesOneMessageWithTheExpectedTokens) {
    struct Case {
        std::string m_kFile;
        std::string m_kToken;
        std::string m_kMessage;
    };
    // The longest list here names four tokens. Where more could follow, as at the start of an
    // Attributes block with its many attribute kinds, the message ends after the unexpected token.
    // In the render-state case ZWriteEnable is taken as the name of the next state, so the brace
    // after it is the token complained about.
    const Case akCases[] = {
        {"", "", "syntax error, unexpected $end, expecting NSFSHADER"},
        {"NSFShader", "", "syntax error, unexpected $end, expecting N_STRING"},
        {"NSFShader _ { }", "_", "syntax error, unexpected UNDERSCORE, expecting N_STRING"},
        {"NSFShader a {", "", "syntax error, unexpected $end, expecting R_ACCOLADE"},
        // The empty component list is reduced before the stray name is seen.
        {"NSFShader a { b }", "b", "syntax error, unexpected N_STRING, expecting R_ACCOLADE"},
        {"NSFShader a { } b", "b",
         "syntax error, unexpected N_STRING, expecting $end or NSFSHADER"},
        {"NSFShader a { Attributes { Attrib_Float x Artist 1 } }", "1",
         "syntax error, unexpected N_INT, expecting N_FLOAT"},
        {"NSFShader a { Attributes { Attrib x Artist 1 } }", "Attrib",
         "syntax error, unexpected ATTRIB"},
        {"NSFShader a { Attributes { Attrib_String x Artist y } }", "Attrib_String",
         "syntax error, unexpected ATTRIB_STRING"},
        {"NSFShader a { Attributes { Attrib_Point2 x Artist 1.0 } }", "}",
         "syntax error, unexpected R_ACCOLADE, expecting COMMA"},
        {"NSFShader a { Attributes { Attrib_Color x Artist 1.0, 1.0, 1.0 [(0.0, 0.0, 0.0) "
         "(1.0, 1.0, 1.0, 1.0)] } }",
         ",", "syntax error, unexpected COMMA, expecting R_PARENTHESE"},
        {InPass("Stage 0 { TSS_TextureTransformFlags = Projected }"), "Projected",
         "syntax error, unexpected PROJECTED"},
        {InPass("VSProgram { Platform = DX9 }"), "}",
         "syntax error, unexpected R_ACCOLADE, expecting PROGRAM or ENTRYPOINT or SHADERTARGET or "
         "SOFTWAREVP"},
        {InPass("PSProgram { Platform = DX9 SoftwareVP = TRUE }"), "SoftwareVP",
         "syntax error, unexpected SOFTWAREVP, expecting PROGRAM or ENTRYPOINT or SHADERTARGET"},
        {InImplementation("RenderStates { ZEnable = TRUE ZWriteEnable }"), "}",
         "syntax error, unexpected R_ACCOLADE, expecting ASSIGN"},
        {InImplementation("RenderStates { ZEnable = TRUE SAVE SAVE }"), "SAVE",
         "syntax error, unexpected SAVE, expecting R_ACCOLADE or N_STRING"},
        {InImplementation("VS_ConstantMap { CM_Operator k 0 1 a = b }"), "=",
         "syntax error, unexpected ASSIGN, expecting ASTERIK or FORWARDSLASH or PLUS or MINUS"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kFile);
        const Outcome kOutcome = ParseText(kCase.m_kFile);
        // One error, however much of the file is left: the first syntax error ends the messages of
        // the parse.
        EXPECT_EQ(kOutcome.m_iErrors, 1);
        EXPECT_EQ(kOutcome.m_kOutput, ErrorLine(kCase.m_kToken, 1, kCase.m_kMessage));
    }
}

// The failing cases put the closing brace where the grammar requires at least one entry. A
// platform block inside a constant map needs an entry of its own as well.
TEST_F(NSFGrammarTest, EmptyBlocksAreErrorsExceptStagesSamplersAndImplementations) {
    struct Case {
        std::string m_kFile;
        std::string m_kMessage;
    };
    // Refers to the closing brace of a block, not to the end of the file, which the messages call
    // $end. Cases with a short list of possible tokens append it to this text.
    const std::string kUnexpectedEnd = "syntax error, unexpected R_ACCOLADE";
    const Case akCases[] = {
        {"NSFShader a { Attributes { } }", kUnexpectedEnd},
        {"NSFShader a { Global_Attributes { } }", kUnexpectedEnd},
        {"NSFShader a { Objects { } }", kUnexpectedEnd},
        {"NSFShader a { PackingDef p { } }", kUnexpectedEnd},
        {"NSFShader a { UserDefinedData u { } }",
         kUnexpectedEnd + ", expecting N_STRING or N_QUOTE"},
        {InImplementation("RenderStates { }"), kUnexpectedEnd + ", expecting N_STRING"},
        {InImplementation("Requirements { }"), kUnexpectedEnd},
        {InImplementation("VS_ConstantMap { }"), kUnexpectedEnd},
        {InImplementation("PS_ConstantMap { }"), kUnexpectedEnd},
        {InImplementation("VS_ConstantMap { { Platform = DX9 } }"), kUnexpectedEnd},
        {InImplementation("Pass { }"), kUnexpectedEnd},
        {InImplementation("Pass p { }"), kUnexpectedEnd},
        {"NSFShader s { Implementation i { Pass { Stage 0 { } Sampler 0 { } } } }", ""},
        {"NSFShader s { Implementation i { } }", ""},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kFile);
        const Outcome kOutcome = ParseText(kCase.m_kFile);
        // An empty message marks the accepted files, which must also write nothing.
        if (kCase.m_kMessage.empty()) {
            EXPECT_EQ(kOutcome.m_iErrors, 0);
            EXPECT_EQ(kOutcome.m_kOutput, "");
        } else {
            EXPECT_EQ(kOutcome.m_iErrors, 1);
            // In the failing cases the token is the "}" of the empty block, so the table does not
            // need a column for it.
            EXPECT_EQ(kOutcome.m_kOutput, ErrorLine("}", 1, kCase.m_kMessage));
        }
    }
}

// These limits belong to the grammar and are not checked by later code, so breaking one is a
// syntax error that ends the parse instead of a message about the value.
TEST_F(NSFGrammarTest, ValueCountsAndEntryKindsAreFixedByTheGrammar) {
    struct Case {
        std::string m_kFile;
        std::string m_kToken;
        std::string m_kMessage; // empty: accepted
    };
    // Five floats lie between two accepted counts: four are taken in a constant map, and eight in
    // user data. After the fifth the parser can only go on towards a longer list, which is why the
    // message asks for a comma and does not call the list too long.
    const std::string kFive = "1.0, 2.0, 3.0, 4.0, 5.0";
    // A platform list ends at four names, so the fourth "|" is the unexpected token. SAVE is
    // allowed after a state such as TSS_ColorOp or TSamp_MinFilter but not after TSS_Texture, and
    // stage entries and sampler entries cannot stand in for one another.
    const Case akCases[] = {
        {InImplementation("VS_ConstantMap { CM_Constant k 0 1 " + kFive + " }"), "}",
         "syntax error, unexpected R_ACCOLADE, expecting COMMA"},
        {"NSFShader a { UserDefinedData u { k = " + kFive + " } }", "}",
         "syntax error, unexpected R_ACCOLADE, expecting COMMA"},
        {InImplementation("VS_ConstantMap { CM_Constant k 0 1 1.0, 2.0, 3.0, 4.0 }"), "", ""},
        {InImplementation("Requirements { Platform = a | b | c | d }"), "", ""},
        {InImplementation("Requirements { Platform = a | b | c | d | e }"), "|",
         "syntax error, unexpected OR"},
        {InImplementation("VS_ConstantMap { { Platform = a | b | c | d | e CM_Global g 0 1 } }"),
         "|", "syntax error, unexpected OR"},
        // A stage's or sampler's entry list, optional, is reduced before the stray token is seen.
        {InPass("Stage 0 { TSS_Texture = NTM_Base SAVE }"), "SAVE",
         "syntax error, unexpected SAVE, expecting R_ACCOLADE"},
        {InPass("Sampler 0 { TSS_Texture = NTM_Base SAVE }"), "SAVE",
         "syntax error, unexpected SAVE, expecting R_ACCOLADE"},
        {InPass("Stage 0 { TSS_ColorOp = TOP_Add SAVE }"), "", ""},
        {InPass("Sampler 0 { TSamp_MinFilter = TEXF_Linear SAVE }"), "", ""},
        {InPass("Sampler 0 { TSS_ColorOp = TOP_Add }"), "TSS_ColorOp",
         "syntax error, unexpected TSS_COLOROP, expecting R_ACCOLADE"},
        {InPass("Stage 0 { TSamp_MinFilter = TEXF_Linear }"), "TSamp_MinFilter",
         "syntax error, unexpected TSAMP_MINFILTER, expecting R_ACCOLADE"},
        {InPass("Sampler 0 { TSamp_MinFilter = TEXF_GaussianQuad }"), "TEXF_GaussianQuad",
         "syntax error, unexpected N_STRING"},
        {InPass("Sampler 0 { TSamp_MinFilter = TEXF_QuassianQuad }"), "", ""},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kFile);
        const Outcome kOutcome = ParseText(kCase.m_kFile);
        // Accepted files are listed beside the refused ones to fix the limit from both sides: four
        // platforms pass where five fail.
        if (kCase.m_kMessage.empty()) {
            EXPECT_EQ(kOutcome.m_iErrors, 0);
            EXPECT_EQ(kOutcome.m_kOutput, "");
        } else {
            EXPECT_EQ(kOutcome.m_iErrors, 1);
            EXPECT_EQ(kOutcome.m_kOutput, ErrorLine(kCase.m_kToken, 1, kCase.m_kMessage));
        }
    }
}

// After the first error the scanner still runs to the end of the text while the parser stays
// silent, so effects of the scanner alone remain visible.
TEST_F(NSFGrammarTest, TheRestOfAFailedFileIsReadWithoutFurtherMessages) {
    // Later errors give no message; the stray "~" is still echoed, and the line counter
    // reaches the end.
    const Outcome kOutcome = ParseText("NSFShader a\n{\n  b }\n} } NSFShader ~ { x\n");
    EXPECT_EQ(kOutcome.m_iErrors, 1);
    // The "~" follows the error line without a newline, as it is echoed where the scanner meets
    // it. The surplus braces and the second, incomplete shader leave no trace.
    EXPECT_EQ(kOutcome.m_kOutput,
              ErrorLine("b", 3, "syntax error, unexpected N_STRING, expecting R_ACCOLADE") + "~");
    // The count starts at 1 and the text holds four newlines, giving 5. Had reading stopped at the
    // error, it would have stayed at 3.
    EXPECT_EQ(NSFScanner::GetLineNumber(), 5);
    // The next file parses afresh.
    EXPECT_EQ(ParseText("NSFShader a { }").m_iErrors, 0);
}

// Uses depths on both sides of the limit: 1900 blocks need about 9500 stack entries and fit, while
// 2100 would need about 10500 and do not.
TEST_F(NSFGrammarTest, TheParserStackHolds10000EntriesThenOverflows) {
    // Each nested platform block takes five stack entries; each block inside a block counts
    // an error of its own, and the parse goes on.
    const auto Nested = [](int iDepth) {
        // Opens the blocks one inside another and puts a single entry into the innermost, since an
        // empty block would be a syntax error. The outer blocks are satisfied by the block they
        // contain.
        std::string kBody;
        for (int i = 0; i < iDepth; i++) {
            kBody += "{ Platform = DX9 ";
        }
        kBody += "CM_Global g 0 1";
        for (int i = 0; i < iDepth; i++) {
            kBody += " }";
        }
        return InImplementation("VS_ConstantMap { " + kBody + " }");
    };
    // kEnd has to finish with the newline itself, because the comparison covers the text up to and
    // including each newline found. With output "ab\n" and end "b\n", the newline is at 2 and the
    // comparison starts at 2 + 1 - 2 = 1.
    const auto CountLinesEndingIn = [](const std::string& kOutput, const std::string& kEnd) {
        int iLines = 0;
        for (std::size_t uiEnd = kOutput.find('\n'); uiEnd != std::string::npos;
             uiEnd = kOutput.find('\n', uiEnd + 1)) {
            // Checked before the subtraction below, which would wrap around in unsigned arithmetic
            // for a line shorter than the wanted end.
            if (uiEnd + 1 >= kEnd.size() &&
                kOutput.compare(uiEnd + 1 - kEnd.size(), kEnd.size(), kEnd) == 0) {
                iLines++;
            }
        }
        return iLines;
    };
    // Just the tails of the lines are compared, so the token and line number in front of them do
    // not matter.
    const std::string kEmbedded = "(Syntax Error: Embedded ConstantMap Platform-block)\n";
    const std::string kOverflow = "(parser stack overflow)\n";

    const Outcome kDeep = ParseText(Nested(1900));
    // One less than the depth, since the outermost block is not inside another.
    EXPECT_EQ(kDeep.m_iErrors, 1899);
    EXPECT_EQ(CountLinesEndingIn(kDeep.m_kOutput, kEmbedded), 1899);
    EXPECT_EQ(CountLinesEndingIn(kDeep.m_kOutput, kOverflow), 0);

    const Outcome kTooDeep = ParseText(Nested(2100));
    EXPECT_EQ(CountLinesEndingIn(kTooDeep.m_kOutput, kOverflow), 1);
    // The overflow counts as one error on top of those for the nested blocks opened before it.
    EXPECT_EQ(kTooDeep.m_iErrors, CountLinesEndingIn(kTooDeep.m_kOutput, kEmbedded) + 1);
    // At five entries for a block, 10000 entries hold fewer than 2000 nested blocks beside the map
    // around them, so the parse must have stopped before the full depth of 2100.
    EXPECT_LT(kTooDeep.m_iErrors, 2000);
    // Fatal, because the next line subtracts the two sizes and would wrap around if the output
    // were the shorter one.
    ASSERT_GE(kTooDeep.m_kOutput.size(), kOverflow.size());
    // The overflow line is the last output: unlike a nested block, it ends the parse, and the
    // closing braces still to come add no messages.
    EXPECT_EQ(kTooDeep.m_kOutput.substr(kTooDeep.m_kOutput.size() - kOverflow.size()), kOverflow);
}

// The three failing cases leave a comment open at different stages of the parse, and the closed
// comment shows that comments are otherwise accepted.
TEST_F(NSFGrammarTest, AScannerFailureCountsAsOneErrorOfTheFile) {
    struct Case {
        const char* m_pcFile;
        int m_iErrors;
        std::string m_kOutput;
    };
    // Written by the scanner in its own form, without the token and line number that the parser's
    // messages carry.
    const std::string kComment = "err: EOF in comment!\n";
    // In the first case the shader is also incomplete, yet the scanner's failure replaces the
    // syntax message, so the count is 1. In the third, the syntax error came earlier and has
    // already been written, so both are counted and the order of the output follows the file.
    const Case akCases[] = {
        // Mid-construct: no syntax message for the early end.
        {"NSFShader a { /* open", 1, kComment},
        // After a complete file.
        {"NSFShader a { } /* open\n", 1, kComment},
        // After a syntax error, while the rest is read.
        {"NSFShader a { b } /* open", 2,
         ErrorLine("b", 1, "syntax error, unexpected N_STRING, expecting R_ACCOLADE") + kComment},
        {"NSFShader a { /* closed */ }", 0, ""},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcFile);
        const Outcome kOutcome = ParseText(kCase.m_pcFile);
        EXPECT_EQ(kOutcome.m_iErrors, kCase.m_iErrors);
        EXPECT_EQ(kOutcome.m_kOutput, kCase.m_kOutput);
    }
    // The next file is not affected.
    EXPECT_EQ(ParseText("NSFShader a { }").m_iErrors, 0);
}

// The names checked here are the ones the syntax messages are built from, so renaming a token
// changes the text that users see.
TEST_F(NSFGrammarTest, TokenNamesAreThoseOfTheMessages) {
    EXPECT_STREQ(NSFGrammarTokenName(0), "$end");
    // Numbers that belong to no token get a fixed name, whether too large or negative, so a caller
    // need not check the range first.
    EXPECT_STREQ(NSFGrammarTokenName(999999), "$undefined");
    EXPECT_STREQ(NSFGrammarTokenName(-7), "$undefined");
    EXPECT_STREQ(NSFGrammarTokenName(EOLN), "EOLN");
    // The name is that of the token and not the keyword in the file: Global_Attributes is written
    // with an underscore, the token without one.
    EXPECT_STREQ(NSFGrammarTokenName(GLOBALATTRIBUTES), "GLOBALATTRIBUTES");
    EXPECT_STREQ(NSFGrammarTokenName(TEXF_GAUSSIANQUAD), "TEXF_GAUSSIANQUAD");
    EXPECT_STREQ(NSFGrammarTokenName(CMOBJECT), "CMOBJECT");
}

// The order of the steps matters: a file with an error comes first, so that the 0 after the next
// one proves a reset and not merely an untouched counter.
TEST_F(NSFGrammarTest, ErrorsCountPerFile) {
    // An empty text is an error, since a file must hold at least one shader.
    EXPECT_EQ(ParseText("").m_iErrors, 1);
    // The count stays readable after the parse has returned, and agrees with the value it
    // returned.
    EXPECT_EQ(NSFTextParser::GetErrorCount(), 1);
    EXPECT_EQ(ParseText("NSFShader a { }").m_iErrors, 0);
    EXPECT_EQ(NSFTextParser::GetErrorCount(), 0);
    // Captured directly, because the report is made outside a parse and ParseText would start a
    // new one and reset the count.
    testing::internal::CaptureStdout();
    NSFTextParser::ReportParseError("Syntax Error: SetupOperatorEntry!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ErrorLine("", 1, "Syntax Error: SetupOperatorEntry!"));
    // Reporting is itself what counts the error, so code that calls it must not count the same
    // error a second time.
    EXPECT_EQ(NSFTextParser::GetErrorCount(), 1);
}

} // namespace
