// Render, texture-stage and sampler states as the compiler records them: the groups they go
// to, the values of every keyword, SAVE, values taken from the texture map, stage textures and
// transforms, and the reports of unknown, deprecated and unfit entries (which record nothing).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/tests/NSFTestSupport.h"

namespace {

using nsf_test::InImplementation;
using nsf_test::InPass;
using nsf_test::Reports;

// One recorded setting: state, value and flags (save 1, use map value 4).
struct Setting {
    // Render-state tests fill this from RenderState(), while the stage and sampler tests write the
    // numbers out, so a renumbering of those shows up as a failure.
    std::uint32_t m_uiState;
    // Always the raw 32 bits: floats are held as their bit pattern and negative integers in two's
    // complement, so -1 is expected as 0xFFFFFFFF.
    std::uint32_t m_uiValue;
    // The bits combine: an entry with both UseMapValue and SAVE is expected to carry 4 + 1 = 5.
    std::uint32_t m_uiFlags;

    // The defaulted comparison covers all three fields, which lets EXPECT_EQ compare whole vectors
    // of settings, order and length included.
    bool operator==(const Setting&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Setting. The value and the flags both print in hex; std::dec then restores
// the stream for whatever is printed next.
std::ostream& operator<<(std::ostream& kOut, const Setting& kSetting) {
    return kOut << "{" << kSetting.m_uiState << ", 0x" << std::hex << kSetting.m_uiValue << ", "
                << kSetting.m_uiFlags << std::dec << "}";
}

// Copies a group's entries out in the order the group yields them. GetNextState takes no argument,
// so the position of the walk is not held here: finish one walk over a group before starting
// another on it.
std::vector<Setting> SettingsOf(NSBStateGroup* pkGroup) {
    std::vector<Setting> kSettings;
    // A null group reads as an empty list, so tests can compare without checking first. A test
    // that must tell "no group" from "empty group" has to check the pointer itself, as the ones
    // expecting nullptr do.
    if (!pkGroup) {
        return kSettings;
    }
    for (NSBStateGroup::NSBSGEntry* pkEntry = pkGroup->GetFirstState(); pkEntry;
         pkEntry = pkGroup->GetNextState()) {
        kSettings.push_back({pkEntry->GetState(), pkEntry->GetValue(), pkEntry->GetFlags()});
    }
    return kSettings;
}

// Gives the exact bits a float is recorded as, for example 1.5f becomes 0x3FC00000. Comparing bits
// makes the check exact, with no tolerance, and would also catch a float that had been converted
// to an integer.
std::uint32_t Bits(float fValue) {
    return std::bit_cast<std::uint32_t>(fValue);
}

// Asks the engine's own table for the index, so the expected values follow that table instead of
// repeating its numbers. Callers pass the names in upper case, while the shader texts use mixed or
// lower case.
std::uint32_t RenderState(const char* pcName) {
    return NSBRenderStates::LookupRenderState(pcName);
}

// A shader with attributes and objects the stage textures name, and a pass holding body.
std::string WithTextures(const std::string& kBody) {
    return "NSFShader s { Attributes { Attrib_Texture tBase Artist 2 Attrib_Float aFloat Artist "
           "1.0 } Global_Attributes { Attrib_Texture gTex Artist 4 } Objects { "
           "Effect_EnvironmentMap 2 Env Effect_FogMap 1 Fog Effect_PointLight 0 Lamp } "
           "Implementation i { Pass { " +
           kBody + " } } }";
}

// Adds readers for a stage's two groups and a compile step that expects success. The usual order
// in a test is to compile, compare the returned report texts, then read the groups of the compiled
// result.
class NSFStateTest : public nsf_test::CompilerTest {
protected:
    // A stage that does not exist and a stage without a texture-stage group both give an empty
    // list, so an empty result does not prove that the stage was created.
    static std::vector<Setting> StageSettings(std::uint32_t uiStage = 0) {
        return Stage(uiStage) ? SettingsOf(Stage(uiStage)->PeekTextureStageGroup())
                              : std::vector<Setting>{};
    }
    // The same reading for the sampler group. A Sampler block fills the stage of the same number,
    // which is why this goes through Stage() as well.
    static std::vector<Setting> SamplerSettings(std::uint32_t uiStage = 0) {
        return Stage(uiStage) ? SettingsOf(Stage(uiStage)->PeekSamplerStageGroup())
                              : std::vector<Setting>{};
    }

    // CompileOne
    //   Compiles the text, expecting success; the reports' texts.
    std::vector<std::string> CompileOne(const std::string& kText) {
        // Zero is expected even for texts whose entries are refused: a parse error on a single
        // state is reported but does not fail the compile. EXPECT is used because the ASSERT
        // macros return without a value and cannot be used in a function that returns one.
        EXPECT_EQ(Compile(kText), 0) << m_kOutput;
        // Refused entries must not write to the output either; they are seen only through the
        // reports returned below.
        EXPECT_EQ(m_kOutput, "");
        return ReportTexts();
    }
};

// Each case compiles one RenderStates block in an implementation and compares the complete list of
// settings, so an entry recorded by mistake fails as surely as a missing one.
TEST_F(NSFStateTest, RenderStatesRecordTheEngineIndexAndValue) {
    struct Case {
        const char* m_pcEntries;
        std::vector<Setting> m_kSettings;
        std::vector<std::string> m_kReports; // after "<head>: <file>\n"
    };
    const std::uint32_t uiCullMode = RenderState("CULLMODE");
    std::uint32_t uiCW = 0;
    // Stops the test if the engine does not know the name; otherwise the CullMode case would go on
    // to compare against the initial 0. The case itself writes "cw", so it also checks that value
    // names match whatever their letter case.
    ASSERT_TRUE(NSBRenderStates::LookupRenderStateValue(uiCullMode, "CW", uiCW));
    // The cases cover each kind of value: booleans, hex, negative integers, floats and named
    // values. SAVE sets flag 1 and leaves the value alone, so "zenable = FALSE SAVE" is expected
    // as value 0 with flags 1.
    const std::vector<Case> kCases = {
        {"ZEnable = TRUE", {{RenderState("ZENABLE"), 1, 0}}, {}},
        {"zenable = FALSE SAVE", {{RenderState("ZENABLE"), 0, 1}}, {}},
        {"AlphaRef = 0x80", {{RenderState("ALPHAREF"), 0x80, 0}}, {}},
        {"DepthBias = -1", {{RenderState("DEPTHBIAS"), 0xFFFFFFFF, 0}}, {}},
        {"PointSize = 1.5 SAVE", {{RenderState("POINTSIZE"), Bits(1.5f), 1}}, {}},
        {"CullMode = cw", {{uiCullMode, uiCW, 0}}, {}},
        // An unknown state reports and records nothing; the next entry is unaffected.
        {"NoSuchState = TRUE ZEnable = TRUE",
         {{RenderState("ZENABLE"), 1, 0}},
         {"* PARSE ERROR", "    InvalidRenderState (NoSuchState)\n    at line 1\n"}},
        {"ZBias = 1",
         {},
         {"* PARSE WARNING", "    DeprecatedRenderState (ZBias)\n    at line 1\n"}},
        {"CullMode = Sideways SAVE",
         {},
         {"* PARSE ERROR", "    Invalid RenderStateValue (Sideways)\n    at line 1\n"}},
        // An attribute's value records nothing and does not repeat the entry before it.
        {"ZEnable = TRUE FogColor = <kColor>", {{RenderState("ZENABLE"), 1, 0}}, {}},
        {"NoSuchState = <kColor>",
         {},
         {"* PARSE ERROR", "    InvalidRenderState (NoSuchState)\n    at line 1\n"}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcEntries);
        const std::vector<std::string> kReports =
            CompileOne(InImplementation(std::string("RenderStates { ") + kCase.m_pcEntries + " }"));
        EXPECT_EQ(SettingsOf(Implementation()->PeekRenderStateGroup()), kCase.m_kSettings);
        if (kCase.m_kReports.empty()) {
            EXPECT_EQ(kReports, std::vector<std::string>{});
        } else {
            // The list has exactly one element, so a second report caused by the same bad entry
            // would fail here.
            EXPECT_EQ(kReports, std::vector<std::string>{
                                    ParseReport(kCase.m_kReports[0], kCase.m_kReports[1])});
            // Holds for the errors as well as the warning in this table: a bad render state leaves
            // the compile able to carry on.
            EXPECT_TRUE(Reports()[0].m_bRecoverable);
        }
    }
    // A pass's block goes to the pass.
    CompileOne(InImplementation("RenderStates { ZEnable = TRUE } Pass { RenderStates { "
                                "ZWriteEnable = FALSE } }"));
    // Both groups are read after the same compile, to show that the implementation did not pick up
    // the pass's entry and the pass did not pick up the implementation's.
    EXPECT_EQ(SettingsOf(Implementation()->PeekRenderStateGroup()),
              (std::vector<Setting>{{RenderState("ZENABLE"), 1, 0}}));
    EXPECT_EQ(SettingsOf(Pass()->PeekRenderStateGroup()),
              (std::vector<Setting>{{RenderState("ZWRITEENABLE"), 0, 0}}));
}

// Runs each entry alone in Stage 0 and expects exactly one setting from it. The state numbers run
// from 0 to 16, and the long and short names of the transform flags both give 16.
TEST_F(NSFStateTest, StageStatesRecordTheirNumbersAndValues) {
    struct Case {
        std::string m_kEntry;
        Setting m_kSetting;
    };
    // Modifiers are ORed onto a base value. TA_Complement adds 0x80000000 and TA_AlphaReplicate
    // 0x40000000, in either order, so TA_SelectMask (2) with both gives 0xC0000002. In the same
    // way TTFF_Count4 with TTFF_Projected is 4 | 0x100 = 0x104, and TCI_CameraSpaceNormal 1 is
    // 0x10000000 | 1. UseMapIndex adds no index here; it shows up in the stage's texture flags
    // instead.
    std::vector<Case> kCases = {
        {"TSS_ColorArg0 = TA_Current", {1, 0, 0}},
        {"TSS_ColorArg1 = TA_Texture TA_Complement", {2, 0x80000005, 0}},
        {"TSS_ColorArg2 = TA_Diffuse TA_AlphaReplicate", {3, 0x40000001, 0}},
        {"TSS_AlphaArg0 = TA_SelectMask TA_AlphaReplicate TA_Complement", {5, 0xC0000002, 0}},
        {"TSS_AlphaArg1 = TA_Specular TA_Complement TA_AlphaReplicate", {6, 0xC0000003, 0}},
        {"TSS_AlphaArg2 = TA_Temp", {7, 4, 0}},
        {"TSS_ResultArg = TA_TFactor SAVE", {8, 6, 1}},
        {"TSS_AlphaOp = TOP_Lerp", {4, 25, 0}},
        {"TSS_BumpEnvMat00 = 0.5", {9, Bits(0.5f), 0}},
        {"TSS_BumpEnvMat01 = -0.5", {10, Bits(-0.5f), 0}},
        {"TSS_BumpEnvMat10 = 1.0", {11, Bits(1.0f), 0}},
        {"TSS_BumpEnvMat11 = 2.0 SAVE", {12, Bits(2.0f), 1}},
        {"TSS_BumpEnvLScale = 4.0", {13, Bits(4.0f), 0}},
        {"TSS_BumpEnvLOffset = 0.25", {14, Bits(0.25f), 0}},
        {"TSS_TexCoordIndex = 2", {15, 2, 0}},
        {"TSS_TexCoordIndex = TCI_PassThru 3", {15, 3, 0}},
        {"TSS_TexCoordIndex = TCI_CameraSpaceNormal 1", {15, 0x10000001, 0}},
        {"TSS_TexCoordIndex = TCI_CameraSpacePosition 0", {15, 0x20000000, 0}},
        {"TSS_TexCoordIndex = TCI_CameraSpaceReflectionVector 0", {15, 0x30000000, 0}},
        {"TSS_TexCoordIndex = TCI_SphereMap UseMapIndex", {15, 0x40000000, 0}},
        {"TSS_TextureTransformFlags = TTFF_Count1", {16, 1, 0}},
        {"TSS_TexTransFlags = TTFF_Count4 TTFF_Projected", {16, 0x104, 0}},
        {"TSS_TextureTransformFlags = TTFF_Projected", {16, 0x100, 0}},
        {"TSS_TextureTransformFlags = TTFF_Disable SAVE", {16, 0, 1}},
    };
    // The position in this list is the expected value, so the order matters: TOP_Add sits at 6 and
    // TOP_Lerp at 25. A new name in the middle would shift every value after it.
    const char* const apcOperations[] = {"TOP_Disable",
                                         "TOP_SelectArg1",
                                         "TOP_SelectArg2",
                                         "TOP_Modulate",
                                         "TOP_Modulate2x",
                                         "TOP_Modulate4x",
                                         "TOP_Add",
                                         "TOP_AddSigned",
                                         "TOP_AddSigned2x",
                                         "TOP_Subtract",
                                         "TOP_AddSmooth",
                                         "TOP_BlendDiffuseAlpha",
                                         "TOP_BlendTextureAlpha",
                                         "TOP_BlendFactorAlAlpha",
                                         "TOP_BlendTextureAlphaPM",
                                         "TOP_BlendCurrentAlpha",
                                         "TOP_PreModulate",
                                         "TOP_ModulateAlpha_AddColor",
                                         "TOP_ModulateColor_AddAlpha",
                                         "TOP_ModulateInvAlpha_AddColor",
                                         "TOP_ModulateInvColor_AddAlpha",
                                         "TOP_BumpEnvMap",
                                         "TOP_BumpEnvMapLuminance",
                                         "TOP_DotProduct3",
                                         "TOP_MultiplyAdd",
                                         "TOP_Lerp"};
    // The bound has to match the length of the list above; a name added there without raising it
    // would not be tested.
    for (std::uint32_t ui = 0; ui < 26; ui++) {
        kCases.push_back({std::string("TSS_ColorOp = ") + apcOperations[ui], {0, ui, 0}});
    }
    // Position is the value here too: TA_Texture is at 5, which agrees with the 0x80000005
    // expected above for its complemented form.
    const char* const apcArguments[] = {"TA_Current", "TA_Diffuse", "TA_SelectMask", "TA_Specular",
                                        "TA_Temp",    "TA_Texture", "TA_TFactor"};
    for (std::uint32_t ui = 0; ui < 7; ui++) {
        kCases.push_back({std::string("TSS_ColorArg1 = ") + apcArguments[ui], {2, ui, 0}});
    }
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_kEntry);
        EXPECT_EQ(CompileOne(InPass("Stage 0 { " + kCase.m_kEntry + " }")),
                  std::vector<std::string>{});
        // Exactly one setting also shows that nothing is left over from the case compiled before
        // it.
        EXPECT_EQ(StageSettings(), std::vector<Setting>{kCase.m_kSetting});
    }
}

TEST_F(NSFStateTest, StageEntriesSetTheStagesOwnFields) {
    // Some entries change fields of the stage besides the recorded setting. Three stages in one
    // pass also show that the effect stays with the stage that holds the entry.
    CompileOne(InPass("Stage 0 { TSS_TexCoordIndex = TCI_SphereMap UseMapIndex } "
                      "Stage 1 { TSS_TexCoordIndex = 1 } "
                      "Stage 2 { TSS_TextureTransformFlags = TTFF_Disable }"));
    // UseMapIndex sets this bit in the texture flags; the explicit index of stage 1 leaves it
    // clear.
    EXPECT_EQ(Stage(0)->GetTextureFlags(), 0x10000000u);
    EXPECT_FALSE(Stage(0)->GetUseTextureTransformation());
    EXPECT_EQ(Stage(1)->GetTextureFlags(), 0u);
    // Even TTFF_Disable switches the use of a transform on, while stage 0, which has no transform
    // entry, stays off.
    EXPECT_TRUE(Stage(2)->GetUseTextureTransformation());
}

TEST_F(NSFStateTest, DeprecatedAndAttributeValuedStageEntriesRecordNothing) {
    const std::vector<std::string> kReports =
        CompileOne(InPass("Stage 0 {\nTSS_Constant = 0xFF00FF00 TSS_BumpEnvMat00 = <aFloat> "
                          "TSS_BumpEnvLOffset = <aFloat> SAVE TSS_ColorOp = TOP_Add }"));
    EXPECT_EQ(kReports, std::vector<std::string>{ParseReport(
                            "* PARSE WARNING",
                            "    DeprecatedTextureStageState (TSS_CONSTANT)\n    at line 2\n")});
    EXPECT_TRUE(Reports()[0].m_bRecoverable);
    // Only TOP_Add (6) remains. Its flags are 0, so the SAVE of the skipped entry just before it
    // was not carried over.
    EXPECT_EQ(StageSettings(), (std::vector<Setting>{{0, 6, 0}}));
}

// A stage keeps its texture source in one of two fields: map names and texture attributes go to
// the texture flags, effect objects to the object flags. The cases check both, so a source that
// lands in the wrong one is caught.
TEST_F(NSFStateTest, StageTexturesSetTheTextureSourceBits) {
    struct Case {
        std::string m_kEntries;
        std::uint32_t m_uiFlags;
        // Kind and declared index share this value: Env, declared with 2, gives 0x500 | 2, and
        // Fog, declared with 1, gives 0x800 | 1.
        std::uint16_t m_usObjectFlags;
        std::string m_kReport; // empty: none
    };
    // The source bits are replaced by a second assignment, unlike the index bits: NTM_Base then
    // NTM_Detail gives 0x400000, where an OR with 0x200000 would give 0x600000, the value of
    // NTM_Glow. For a texture attribute the low bits hold the number from its declaration, so
    // tBase gives 0x2000000 | 2.
    const Case akCases[] = {
        {"TSS_Texture = NTM_Base", 0x200000, 0, ""},
        {"TSS_Texture = NTM_Dark", 0x300000, 0, ""},
        {"TSS_Texture = NTM_Detail", 0x400000, 0, ""},
        {"TSS_Texture = NTM_Gloss", 0x500000, 0, ""},
        {"TSS_Texture = NTM_Glow", 0x600000, 0, ""},
        {"TSS_Texture = NTM_Bump", 0x700000, 0, ""},
        {"TSS_Texture = NTM_Decal 3", 0x1000003, 0, ""},
        {"TSS_Texture = NTM_Base TSS_Texture = NTM_Detail", 0x400000, 0, ""},
        // The index bits of a second assignment are ORed into the first one's.
        {"TSS_Texture = NTM_Decal 3 TSS_Texture = NTM_Decal 4", 0x1000007, 0, ""},
        {"TSS_Texture = <tBase>", 0x2000002, 0, ""},
        {"TSS_Texture = NTM_Base TSS_TexCoordIndex = UseMapIndex", 0x10200000, 0, ""},
        {"TSS_Texture = <Env>", 0, 0x502, ""},
        {"TSS_Texture = <Fog>", 0, 0x801, ""},
        {"TSS_Texture = <aFloat>", 0, 0,
         "    GetValue_Texture at line 1\n    Attribute name = aFloat\n"},
        {"TSS_Texture = <Lamp>", 0, 0, "    InvalidObjectType at line 1\n    Object name = Lamp\n"},
        // A global texture is not a stage's texture.
        {"TSS_Texture = <gTex>", 0, 0,
         "    TextureNotFound at line 1\n    Attribute/Object name = gTex\n"},
        {"TSS_Texture = <nothing>", 0, 0,
         "    TextureNotFound at line 1\n    Attribute/Object name = nothing\n"},
    };
    // TSS_Texture is accepted in both kinds of block and has to set the same fields of the stage,
    // so one table serves both.
    for (const char* pcBlock : {"Stage", "Sampler"}) {
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(std::string(pcBlock) + ": " + kCase.m_kEntries);
            // The case with TSS_TexCoordIndex is run in the Stage block only.
            if (std::string(pcBlock) == "Sampler" &&
                kCase.m_kEntries.find("TSS_TexCoordIndex") != std::string::npos) {
                continue;
            }
            const std::vector<std::string> kReports =
                CompileOne(WithTextures(std::string(pcBlock) + " 0 { " + kCase.m_kEntries + " }"));
            // The flags are compared for the refused textures too: there they must stay 0, so a
            // failed lookup leaves no partial source behind.
            EXPECT_EQ(Stage(0)->GetTextureFlags(), kCase.m_uiFlags);
            EXPECT_EQ(Stage(0)->GetObjTextureFlags(), kCase.m_usObjectFlags);
            if (kCase.m_kReport.empty()) {
                EXPECT_EQ(kReports, std::vector<std::string>{});
            } else {
                EXPECT_EQ(kReports,
                          std::vector<std::string>{ParseReport("* PARSE ERROR", kCase.m_kReport)});
            }
        }
    }
}

TEST_F(NSFStateTest, TextureTransformsTakeTheirSourceOptionAndValues) {
    // The position is the option's expected value. The empty string at 0 stands for leaving the
    // option out, which is allowed and gives plain source bits.
    const char* const apcOptions[] = {"",
                                      "TT_WorldParallel",
                                      "TT_WorldPerspective",
                                      "TT_WorldSphereMap",
                                      "TT_CameraSphereMap",
                                      "TT_SpecularCubeMap",
                                      "TT_DiffuseCubeMap"};
    // Sixteen different numbers, so that a swapped, shifted or transposed element cannot go
    // unnoticed.
    const std::string kMatrix = "1.,2.,3.,4.,5.,6.,7.,8.,9.,10.,11.,12.,13.,14.,15.,16.";
    for (std::uint32_t ui = 0; ui < 7; ui++) {
        SCOPED_TRACE(apcOptions[ui]);
        // One compile covers both sources: stage 0 names a global transform through the short
        // keyword, stage 1 gives the matrix in place through the long one.
        CompileOne(InPass(std::string("Stage 0 { TSS_TexTransMatrix = TTSrc_Global ") +
                          apcOptions[ui] +
                          " gTransform } Stage 1 { TSS_TextureTransformMatrix "
                          "= TTSrc_Constant " +
                          apcOptions[ui] + " " + kMatrix + " }"));
        // Source and option are ORed: 0x10000000 for a global, 0x20000000 for a constant, plus the
        // option's position. TT_SpecularCubeMap at 5 gives 0x10000005 here and 0x20000005 for
        // stage 1.
        EXPECT_EQ(Stage(0)->GetTextureTransformFlags(), 0x10000000u | ui);
        // Checked for each option, since without one the name follows the source keyword directly
        // and must not be taken for an option.
        EXPECT_STREQ(Stage(0)->GetGlobalName(), "gTransform");
        EXPECT_TRUE(Stage(0)->GetUseTextureTransformation());
        EXPECT_EQ(Stage(1)->GetTextureTransformFlags(), 0x20000000u | ui);
        EXPECT_TRUE(Stage(1)->GetUseTextureTransformation());
        const float* pfMatrix = Stage(1)->GetTextureTransformation();
        for (int i = 0; i < 16; i++) {
            // The matrix is kept in the order it was written: element 0 is 1 and element 15 is 16.
            EXPECT_FLOAT_EQ(pfMatrix[i], static_cast<float>(i + 1));
        }
        // No state is recorded.
        EXPECT_EQ(Stage(0)->PeekTextureStageGroup(), nullptr);
    }
}

// The sampler counterpart of the stage-state test, with numbers that start again at 0 because they
// belong to a separate group.
TEST_F(NSFStateTest, SamplerStatesRecordTheirNumbersAndValues) {
    struct Case {
        std::string m_kEntry;
        Setting m_kSetting;
    };
    // UseMapValue records 0x7FFFFFFF as the value and sets flag 4, so both parts are checked. The
    // LOD bias is written as an integer and recorded as one: -2 becomes 0xFFFFFFFE, not a float's
    // bits.
    std::vector<Case> kCases = {
        {"TSamp_BorderColor = 0xFF00FF00", {3, 0xFF00FF00, 0}},
        {"TSamp_MipMapLODBias = -2", {7, 0xFFFFFFFE, 0}},
        {"TSamp_MaxMipLevel = 3", {8, 3, 0}},
        {"TSamp_MaxAnisotropy = 8 SAVE", {9, 8, 1}},
        {"TSamp_SRGBTexture = 1", {10, 1, 0}},
        {"TSamp_ElementIndex = 2", {11, 2, 0}},
        {"TSamp_DMapOffset = 4", {12, 4, 0}},
        {"TSamp_MinFilter = UseMapValue", {5, 0x7FFFFFFF, 4}},
        {"TSamp_MipFilter = UseMapValue SAVE", {6, 0x7FFFFFFF, 5}},
        {"TSamp_AddressU = UseMapValue", {0, 0x7FFFFFFF, 4}},
        {"TSamp_AddressV = TAddr_Clamp SAVE", {1, 2, 1}},
    };
    // Positions are the expected values, as with the operations: TAddr_Clamp is 2, which matches
    // the TSamp_AddressV case above.
    const char* const apcModes[] = {"TAddr_Wrap", "TAddr_Mirror", "TAddr_Clamp", "TAddr_Border",
                                    "TAddr_MirrorOnce"};
    const char* const apcAddress[] = {"TSamp_AddressU", "TSamp_AddressV", "TSamp_AddressW"};
    // The three address states are numbered 0 to 2 in the order of the list, so the loop index
    // serves as the state number.
    for (std::uint32_t uiState = 0; uiState < 3; uiState++) {
        for (std::uint32_t ui = 0; ui < 5; ui++) {
            kCases.push_back(
                {std::string(apcAddress[uiState]) + " = " + apcModes[ui], {uiState, ui, 0}});
        }
    }
    const char* const apcFilters[] = {"TEXF_None",          "TEXF_Point",
                                      "TEXF_Linear",        "TEXF_Anisotropic",
                                      "TEXF_PyramidalQuad", "TEXF_QuassianQuad"};
    const char* const apcFilterStates[] = {"TSamp_MagFilter", "TSamp_MinFilter", "TSamp_MipFilter"};
    // Filter states start at 4, since 3 is the border colour: TSamp_MipFilter (4 + 2) with
    // TEXF_Linear (2) is expected as state 6, value 2.
    for (std::uint32_t uiState = 0; uiState < 3; uiState++) {
        for (std::uint32_t ui = 0; ui < 6; ui++) {
            kCases.push_back({std::string(apcFilterStates[uiState]) + " = " + apcFilters[ui],
                              {4 + uiState, ui, 0}});
        }
    }
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_kEntry);
        EXPECT_EQ(CompileOne(InPass("Sampler 0 { " + kCase.m_kEntry + " }")),
                  std::vector<std::string>{});
        EXPECT_EQ(SamplerSettings(), std::vector<Setting>{kCase.m_kSetting});
    }
}

// Each case puts one refused entry in front of a valid one, to check the report, its recoverable
// mark and that parsing resumes at the right place.
TEST_F(NSFStateTest, DeprecatedAndUnfitSamplerValuesReportAndRecordNothing) {
    struct Case {
        const char* m_pcEntry;
        const char* m_pcHead;
        const char* m_pcReport;
        // False only for UseMapValue on TSamp_AddressW, the one error in the table. The compile is
        // still expected to succeed for it.
        bool m_bRecoverable;
    };
    const Case akCases[] = {
        {"TSamp_MinFilter = TEXF_Max", "* PARSE WARNING",
         "    Deprecated value for TSAMP_MINFILTER SamplerState\n    at line 2\n", true},
        {"TSamp_MagFilter = TEXF_FlatCubic", "* PARSE WARNING",
         "    Deprecated value for TSAMP_MAGFILTER SamplerState\n    at line 2\n", true},
        {"TSamp_MipFilter = TEXF_GaussianCubic", "* PARSE WARNING",
         "    Deprecated value for TSAMP_MIPFILTER SamplerState\n    at line 2\n", true},
        {"TSamp_MinFilter = TEXF_Quincunx SAVE", "* PARSE WARNING",
         "    Deprecated value for TSAMP_MINFILTER SamplerState\n    at line 2\n", true},
        {"TSamp_AddressU = TAddr_ClampToEdge", "* PARSE WARNING",
         "    Deprecated value for TSAMP_ADDRESSU SamplerState\n    at line 2\n", true},
        {"TSamp_AddressV = TAddr_ClampToEdge", "* PARSE WARNING",
         "    Deprecated value for TSAMP_ADDRESSV SamplerState\n    at line 2\n", true},
        {"TSamp_AddressW = TAddr_ClampToEdge", "* PARSE WARNING",
         "    Deprecated value for TSAMP_ADDRESSW SamplerState\n    at line 2\n", true},
        {"TSamp_AddressW = UseMapValue", "* PARSE ERROR",
         "    UseMapValue not allowed for TSAMP_ADDRESSW SamplerState\n    at line 2\n", false},
        {"TSamp_AlphaKill = TAK_Enable", "* PARSE WARNING",
         "    DeprecatedSamplerState (TSAMP_ALPHAKILL)\n    at line 2\n", true},
        {"TSamp_AlphaKill = <aFloat> SAVE", "* PARSE WARNING",
         "    DeprecatedSamplerState (TSAMP_ALPHAKILL)\n    at line 2\n", true},
        {"TSamp_ColorKeyOp = TCKOP_Kill", "* PARSE WARNING",
         "    DeprecatedSamplerState (TSAMP_COLORKEYOP)\n    at line 2\n", true},
        {"TSamp_ColorSign = RGBA", "* PARSE WARNING",
         "    DeprecatedSamplerState (TSAMP_COLORSIGN)\n    at line 2\n", true},
        {"TSamp_ColorKeyColor = 0xFF000000", "* PARSE WARNING",
         "    DeprecatedSamplerState (TSAMP_COLORKEYCOLOR)\n    at line 2\n", true},
        {"TSamp_ColorKeyColor = <aFloat>", "* PARSE WARNING",
         "    DeprecatedSamplerState (TSAMP_COLORKEYCOLOR)\n    at line 2\n", true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcEntry);
        // The entry after it is recorded as ever, without the map's value.
        EXPECT_EQ(CompileOne(WithTextures(std::string("Sampler 0 {\n") + kCase.m_pcEntry +
                                          " TSamp_AddressU = TAddr_Wrap }")),
                  std::vector<std::string>{ParseReport(kCase.m_pcHead, kCase.m_pcReport)});
        EXPECT_EQ(Reports()[0].m_bRecoverable, kCase.m_bRecoverable);
        // TAddr_Wrap on TSamp_AddressU is state 0, value 0. The flags must be 0 as well, including
        // after the refused entries that end in SAVE.
        EXPECT_EQ(SamplerSettings(), (std::vector<Setting>{{0, 0, 0}}));
    }
    // Attribute values record nothing and report nothing.
    EXPECT_EQ(CompileOne(WithTextures("Sampler 0 { TSamp_BorderColor = <aFloat> "
                                      "TSamp_MaxAnisotropy = <aFloat> SAVE }")),
              std::vector<std::string>{});
    // Looks at the pointer because SamplerSettings() would give an empty list for an empty group
    // too; here no group may have been created at all.
    EXPECT_EQ(Stage(0)->PeekSamplerStageGroup(), nullptr);
}

// Repeating a state within a block must leave one entry with the later value, not two entries.
TEST_F(NSFStateTest, ASecondSettingOfAStateReplacesTheFirst) {
    CompileOne(InPass("Stage 0 { TSS_ColorOp = TOP_Add TSS_ColorOp = TOP_Lerp SAVE } "
                      "Sampler 0 { TSamp_MinFilter = UseMapValue TSamp_MinFilter = TEXF_Point }"));
    // The replacement brings its own flags: the first entry had no SAVE, the second does, so the
    // result is TOP_Lerp (25) with flags 1.
    EXPECT_EQ(StageSettings(), (std::vector<Setting>{{0, 25, 1}}));
    // The entry keeps its use-map-value bit (the group's rule).
    ASSERT_EQ(SamplerSettings().size(), 1u);
    // TEXF_Point is 1, so the 0x7FFFFFFF recorded for UseMapValue has been overwritten. The size
    // is asserted first because indexing an empty vector is undefined.
    EXPECT_EQ(SamplerSettings()[0].m_uiValue, 1u);
}

} // namespace
