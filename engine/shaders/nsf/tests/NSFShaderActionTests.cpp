// The compiler's construct actions, checked on the binary-shader objects they build: attributes
// with their values and ranges, objects, packing definitions and their stream, implementations
// met twice, requirements and the shader's ranges, programs per platform, stages and samplers
// sharing one texture stage, user data and its owners, and the reports (not errors) of repeated
// names and undefined packing definitions.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFCompileState.h"
#include "engine/shaders/nsf/tests/NSFTestSupport.h"

namespace {

using nsf_test::InImplementation;
using nsf_test::InPass;
using nsf_test::Reports;

// Each test compiles a short shader text with Compile or CompileClean, then walks from Shader,
// Implementation, Pass or Stage to the built object and compares its fields. Compile returns 0
// even when a recoverable report was made, so success is checked in two parts: the return code,
// and the reports read through Reports or ReportTexts. Every compile leaves its own results behind
// these accessors, so a test reads what it needs before it compiles again. Attribute and
// PackingEntries add lookups that answer null or an empty list when the name is absent, which lets
// the callers stop with an ASSERT instead of crashing.
class NSFShaderActionTest : public nsf_test::CompilerTest {
protected:
    // Attribute
    //   The first shader's attribute of that name (its global one with bGlobal); null if none.
    static const NSBAttributeDesc* Attribute(const char* pcName, bool bGlobal = false) {
        // No shader at all gives the same null as an unknown name, so a failed compile shows up as
        // a failed ASSERT_NE in the test.
        NSBShader* pkShader = Shader();
        if (!pkShader) {
            return nullptr;
        }
        // Global attributes sit in a table of their own. A name is looked up in one table only, so
        // a caller that forgets bGlobal gets null for a global attribute.
        NSBAttributeTable* pkTable =
            bGlobal ? pkShader->GetGlobalAttributeTable() : pkShader->GetAttributeTable();
        return pkTable->GetAttributeByName(pcName);
    }

    // PackingEntries
    //   The entries of the first shader's packing definition of that name.
    static std::vector<NSBPackingDef::NSBPDEntry> PackingEntries(const char* pcName,
                                                                 std::size_t uiShader = 0) {
        // The entries are copied out, so callers can index and compare them without touching the
        // definition's own walk.
        std::vector<NSBPackingDef::NSBPDEntry> kEntries;
        NSBShader* pkShader = Shader(uiShader);
        NSBPackingDef* pkDef = pkShader ? pkShader->GetPackingDef(pcName, false) : nullptr;
        // An unknown name and a definition without entries both give an empty list. Callers that
        // index the result therefore assert its size first.
        if (!pkDef) {
            return kEntries;
        }
        // GetNextEntry takes no position, so the definition itself remembers where the walk
        // stands. Two walks over one definition must not be interleaved.
        for (const NSBPackingDef::NSBPDEntry* pkEntry = pkDef->GetFirstEntry(); pkEntry;
             pkEntry = pkDef->GetNextEntry()) {
            kEntries.push_back(*pkEntry);
        }
        return kEntries;
    }

    // Compiles the text and expects success with no report.
    void CompileClean(const std::string& kText) {
        // A failed ASSERT leaves only this helper, not the test that called it. Tests go on after
        // a failed compile and need their own null checks before they use a result.
        ASSERT_EQ(Compile(kText), 0) << m_kOutput;
        EXPECT_EQ(m_kOutput, "");
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{});
    }
};

// The fields of a packing entry, for comparisons.
std::vector<std::uint32_t> Fields(const NSBPackingDef::NSBPDEntry& kEntry) {
    // The order here is the column order of the expected rows in the packing test: stream,
    // register, input, type, tesselator, usage, usage index. Changing it means reordering those
    // rows too.
    return {kEntry.m_uiStream,     kEntry.m_uiRegister, kEntry.m_uiInput,     kEntry.m_uiType,
            kEntry.m_uiTesselator, kEntry.m_uiUsage,    kEntry.m_uiUsageIndex};
}

// One shader holds the value forms side by side, with and without ranges. The table below checks
// type, visibility and range flag by name, and the reads after it check the stored values and
// bounds.
TEST_F(NSFShaderActionTest, AttributesTakeTheirTypesValuesFlagsAndRanges) {
    CompileClean(R"(NSFShader s {
        Attributes {
            Attrib_Bool b Hidden TRUE
            Attrib_UInt u Artist 7 [2 9]
            Attrib_UInt uf Artist 7 [1.9 -2.5]
            Attrib_UInt uPlain Artist 4294967295
            Attrib_Float f Artist 0.5 [0.25 0.75]
            Attrib_Float fPlain Artist 0.5
            Attrib_Point2 p2 Artist 1.0, 2.0 [(0.0, 0.5) (3.0, 4.0)]
            Attrib_Point3 p3 Artist 1.0, 2.0, 3.0
            Attrib_Point4 p4 Artist 1.0, 2.0, 3.0, 4.0 [(0.,0.,0.,0.) (9.,9.,9.,9.)]
            Attrib_Matrix3 m3 Artist 1.,2.,3., 4.,5.,6., 7.,8.,9.
            Attrib_Transform m4 Artist 1.,2.,3.,4., 5.,6.,7.,8., 9.,10.,11.,12., 13.,14.,15.,16.
            Attrib_Color rgb Artist 0.1, 0.2, 0.3
            Attrib_Color rgba Artist 0.1, 0.2, 0.3, 0.4 [(0.,0.,0.,0.) (1.,1.,1.,0.5)]
            Attrib_Color rgbRanged Artist 0.1, 0.2, 0.3 [(0.,0.,0.) (1.,1.,1.)]
            Attrib_Texture t0 Artist 3
            Attrib_Texture t1 Hidden 4 "maps\base.dds"
            Attrib_Texture t2 Artist 5 maps/detail.dds
        }
        Global_Attributes {
            Attrib_Float gf Artist 2.0 [1.0 3.0]
            Attrib_Point3 gp Artist 1.0, 2.0, 3.0 [(0.,0.,0.) (5.,5.,5.)]
        }
    })");
    // One expected attribute: which table to look in, its type, whether it was written with Hidden
    // instead of Artist, and whether it counts as ranged.
    struct Case {
        const char* m_pcName;
        bool m_bGlobal;
        std::uint32_t m_uiType;
        bool m_bHidden;
        bool m_bRanged;
    };
    const Case akCases[] = {
        {"b", false, NSBAttributeDesc::ATTRIB_TYPE_BOOL, true, false},
        {"u", false, NSBAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, false, true},
        {"uf", false, NSBAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, false, true},
        // An unsigned attribute always takes its bounds, 0 and 0 without a range.
        {"uPlain", false, NSBAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, false, true},
        {"f", false, NSBAttributeDesc::ATTRIB_TYPE_FLOAT, false, true},
        {"fPlain", false, NSBAttributeDesc::ATTRIB_TYPE_FLOAT, false, false},
        {"p2", false, NSBAttributeDesc::ATTRIB_TYPE_POINT2, false, true},
        {"p3", false, NSBAttributeDesc::ATTRIB_TYPE_POINT3, false, false},
        {"p4", false, NSBAttributeDesc::ATTRIB_TYPE_POINT4, false, true},
        {"m3", false, NSBAttributeDesc::ATTRIB_TYPE_MATRIX3, false, false},
        {"m4", false, NSBAttributeDesc::ATTRIB_TYPE_MATRIX4, false, false},
        {"rgb", false, NSBAttributeDesc::ATTRIB_TYPE_COLOR, false, false},
        {"rgba", false, NSBAttributeDesc::ATTRIB_TYPE_COLOR, false, true},
        {"rgbRanged", false, NSBAttributeDesc::ATTRIB_TYPE_COLOR, false, true},
        {"t0", false, NSBAttributeDesc::ATTRIB_TYPE_TEXTURE, false, false},
        {"t1", false, NSBAttributeDesc::ATTRIB_TYPE_TEXTURE, true, false},
        // A range on a global attribute is read and dropped.
        {"gf", true, NSBAttributeDesc::ATTRIB_TYPE_FLOAT, false, false},
        {"gp", true, NSBAttributeDesc::ATTRIB_TYPE_POINT3, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const NSBAttributeDesc* pkDesc = Attribute(kCase.m_pcName, kCase.m_bGlobal);
        // The lookup must stop the test on null, because the lines after it read through the
        // pointer.
        ASSERT_NE(pkDesc, nullptr);
        EXPECT_EQ(pkDesc->GetType(), kCase.m_uiType);
        EXPECT_EQ(pkDesc->IsHidden(), kCase.m_bHidden);
        EXPECT_EQ(pkDesc->IsRanged(), kCase.m_bRanged);
        // The syntax used here gives no description text, and the attribute then holds null rather
        // than an empty string.
        EXPECT_EQ(pkDesc->GetDescription(), nullptr);
    }
    // The Attributes block has 17 entries. The two global ones are not counted here, which shows
    // that they went to the other table.
    EXPECT_EQ(Shader()->GetAttributeTable()->GetAttributeCount(), 17u);
    EXPECT_EQ(Attribute("gf"), nullptr);

    bool bValue = false;
    EXPECT_TRUE(Attribute("b")->GetValue_Bool(bValue));
    EXPECT_TRUE(bValue);
    // These three are reused by the unsigned reads below, so each getter's result is checked
    // before the next call overwrites it.
    std::uint32_t uiValue = 0;
    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = 0;
    EXPECT_TRUE(Attribute("u")->GetValue_UnsignedInt(uiValue));
    EXPECT_EQ(uiValue, 7u);
    EXPECT_TRUE(Attribute("u")->GetRange_UnsignedInt(uiLow, uiHigh));
    EXPECT_EQ(uiLow, 2u);
    EXPECT_EQ(uiHigh, 9u);
    // Float bounds of an unsigned attribute are truncated toward zero.
    EXPECT_TRUE(Attribute("uf")->GetRange_UnsignedInt(uiLow, uiHigh));
    EXPECT_EQ(uiLow, 1u);
    // -2.5 loses its fraction and becomes -2, which is kept as the unsigned pattern 0xFFFFFFFE.
    // The bounds are not put in order or clamped at zero: 1.9 and -2.5 come back as 1 and
    // 4294967294.
    EXPECT_EQ(uiHigh, static_cast<std::uint32_t>(-2));
    EXPECT_TRUE(Attribute("uPlain")->GetValue_UnsignedInt(uiValue));
    EXPECT_EQ(uiValue, 0x7FFFFFFFu); // an N_INT held at the top of its range
    EXPECT_TRUE(Attribute("uPlain")->GetRange_UnsignedInt(uiLow, uiHigh));
    EXPECT_EQ(uiLow, 0u);
    EXPECT_EQ(uiHigh, 0u);
    float fValue = 0.0f;
    EXPECT_TRUE(Attribute("f")->GetValue_Float(fValue));
    EXPECT_FLOAT_EQ(fValue, 0.5f);
    // Four floats are enough for the widest range read here, that of a colour with alpha. The last
    // argument of GetRange_Floats says how many components are wanted: 1 for a float, 2 for a
    // point of two, 4 for the colour.
    float afLow[4] = {};
    float afHigh[4] = {};
    EXPECT_TRUE(Attribute("f")->GetRange_Floats(afLow, afHigh, 1));
    EXPECT_FLOAT_EQ(afLow[0], 0.25f);
    EXPECT_FLOAT_EQ(afHigh[0], 0.75f);

    // Sixteen floats hold the largest value, the 4x4 matrix. The buffer is shared by all reads
    // below, so each check looks only at the leading floats that belong to its type.
    float afValue[16] = {};
    EXPECT_TRUE(Attribute("p2")->GetValue_Point2(afValue));
    EXPECT_EQ(std::vector<float>(afValue, afValue + 2), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_TRUE(Attribute("p2")->GetRange_Floats(afLow, afHigh, 2));
    EXPECT_EQ(std::vector<float>(afLow, afLow + 2), (std::vector<float>{0.0f, 0.5f}));
    EXPECT_EQ(std::vector<float>(afHigh, afHigh + 2), (std::vector<float>{3.0f, 4.0f}));
    EXPECT_TRUE(Attribute("m3")->GetValue_Matrix3(afValue));
    EXPECT_EQ(std::vector<float>(afValue, afValue + 9),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The size is given in bytes: 16 floats make 64. sizeof gives that only because afValue is an
    // array here; with a pointer it would give the pointer's size.
    EXPECT_TRUE(Attribute("m4")->GetValue_Matrix4(afValue, sizeof(afValue)));
    EXPECT_EQ(std::vector<float>(afValue, afValue + 16),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Three floats add an opaque colour, four a colour with its alpha.
    EXPECT_TRUE(Attribute("rgb")->GetValue_Color(afValue));
    // Comparing vectors is exact, with no tolerance. The parsed 0.1 must therefore be the very
    // float that the literal 0.1f gives, and the added alpha exactly 1.0.
    EXPECT_EQ(std::vector<float>(afValue, afValue + 4),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_TRUE(Attribute("rgba")->GetValue_Color(afValue));
    EXPECT_FLOAT_EQ(afValue[3], 0.4f);
    EXPECT_TRUE(Attribute("rgba")->GetRange_Floats(afLow, afHigh, 4));
    // The upper alpha bound, 0.5, differs from the 1.0 of the other three components, so this read
    // shows that the fourth component was taken from the range and not copied or filled in.
    EXPECT_FLOAT_EQ(afHigh[3], 0.5f);

    // A texture attribute's value is a pair, its slot number and an optional file name. The name
    // may be quoted or bare. The shader text is a raw string, so its single backslash in
    // maps\base.dds matches the escaped one here.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiSlot;
        const char* m_pcFile;
    } akTextures[] = {{"t0", 3, ""}, {"t1", 4, "maps\\base.dds"}, {"t2", 5, "maps/detail.dds"}};
    for (const auto& kTexture : akTextures) {
        SCOPED_TRACE(kTexture.m_pcName);
        std::uint32_t uiSlot = 0;
        const char* pcFile = nullptr;
        ASSERT_TRUE(Attribute(kTexture.m_pcName)->GetValue_Texture(uiSlot, pcFile));
        EXPECT_EQ(uiSlot, kTexture.m_uiSlot);
        // With no file name in the text, the getter may give null or an empty string; both pass,
        // since null is turned into an empty string before the comparison.
        EXPECT_STREQ(pcFile ? pcFile : "", kTexture.m_pcFile);
    }
}

// Ranged and plain attributes of one type alternate, so bounds left over from the first of a pair
// would show up in the second.
TEST_F(NSFShaderActionTest, AnAttributeWithoutARangeGetsNoneWhateverCameBefore) {
    CompileClean(R"(NSFShader s { Attributes {
        Attrib_Float a Artist 1.0 [0.0 2.0]
        Attrib_Float b Artist 1.0
        Attrib_Point2 c Artist 1.0, 1.0 [(0.0, 0.0) (2.0, 2.0)]
        Attrib_Point2 d Artist 1.0, 1.0
        Attrib_Color e Artist 1.0, 1.0, 1.0 [(0.0, 0.0, 0.0) (2.0, 2.0, 2.0)]
        Attrib_Color f Artist 1.0, 1.0, 1.0
        Attrib_UInt g Artist 1 [0 2]
        Attrib_UInt h Artist 1
    } })");
    // g and h are in neither list: an unsigned attribute counts as ranged with or without written
    // bounds, so the flag could not tell them apart. The bounds of h are read below instead.
    const char* const apcRanged[] = {"a", "c", "e"};
    const char* const apcPlain[] = {"b", "d", "f"};
    for (const char* pcName : apcRanged) {
        ASSERT_NE(Attribute(pcName), nullptr) << pcName;
        EXPECT_TRUE(Attribute(pcName)->IsRanged()) << pcName;
    }
    for (const char* pcName : apcPlain) {
        ASSERT_NE(Attribute(pcName), nullptr) << pcName;
        EXPECT_FALSE(Attribute(pcName)->IsRanged()) << pcName;
    }
    // An unsigned attribute takes 0 and 0 then, not the bounds before it.
    std::uint32_t uiLow = 9;
    // Both bounds start at 9, which is neither the expected 0 nor one of g's bounds, so the zeros
    // below can only have been written by the getter.
    std::uint32_t uiHigh = 9;
    ASSERT_NE(Attribute("h"), nullptr);
    EXPECT_TRUE(Attribute("h")->GetRange_UnsignedInt(uiLow, uiHigh));
    EXPECT_EQ(uiLow, 0u);
    EXPECT_EQ(uiHigh, 0u);
}

// Each text must compile with return code 0, leave the printed output empty, make exactly one
// report and still produce its shader. The checks after the loop then look at what was kept.
TEST_F(NSFShaderActionTest, RepeatedNamesAndUndefinedPackingDefinitionsOnlyReport) {
    struct Case {
        // The whole shader text, followed by the part of the report after its heading. ParseReport
        // adds the heading when the two are compared.
        std::string m_kFile;
        std::string m_kReport;
    };
    const auto Attributes = [](const std::string& kEntry) {
        return "NSFShader s { Attributes { " + kEntry + "\n" + kEntry + " } }";
    };
    // Builds the report for a repeated attribute from the name of the operation that refused it.
    // The attribute is called x in every text that uses this helper.
    const auto Desc = [](const char* pcOperation) {
        return std::string("    ") + pcOperation + " at line 2\n    Desc name = x\n";
    };
    // The checks after the loop pick rows 12, 13 and 14 by position, so a row inserted before them
    // shifts those indexes. The two Attrib_Color rows share a keyword but report different
    // operations: three floats go to AddAttribDesc_Color, four to AddAttribDesc_ColorA.
    const Case akCases[] = {
        {Attributes("Attrib_Bool x Artist TRUE"), Desc("AddAttribDesc_Bool")},
        {Attributes("Attrib_UInt x Artist 1"), Desc("AddAttribDesc_UnsignedInt")},
        {Attributes("Attrib_Float x Artist 1.0"), Desc("AddAttribDesc_Float")},
        {Attributes("Attrib_Point2 x Artist 1.0, 1.0"), Desc("AddAttribDesc_Point2")},
        {Attributes("Attrib_Point3 x Artist 1.0, 1.0, 1.0"), Desc("AddAttribDesc_Point3")},
        {Attributes("Attrib_Point4 x Artist 1.0, 1.0, 1.0, 1.0"), Desc("AddAttribDesc_Point4")},
        {Attributes("Attrib_Matrix3 x Artist 1.,0.,0., 0.,1.,0., 0.,0.,1."),
         Desc("AddAttribDesc_Matrix3")},
        {Attributes("Attrib_Transform x Artist 1.,0.,0.,0., 0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1."),
         Desc("AddAttribDesc_Matrix4")},
        {Attributes("Attrib_Color x Artist 1.0, 1.0, 1.0"), Desc("AddAttribDesc_Color")},
        {Attributes("Attrib_Color x Artist 1.0, 1.0, 1.0, 1.0"), Desc("AddAttribDesc_ColorA")},
        {Attributes("Attrib_Texture x Artist 0"), Desc("AddAttribDesc_Texture")},
        // Names compare without regard to case.
        {"NSFShader s { Attributes { Attrib_Bool x Artist TRUE\nAttrib_Bool X Artist TRUE } }",
         "    AddAttribDesc_Bool at line 2\n    Desc name = X\n"},
        {"NSFShader s { Objects { Effect_PointLight 0 L\nEffect_SpotLight 1 L } }",
         "    AddObject at line 2\n    Object name = L\n"},
        {"NSFShader s { UserDefinedData u { a = 1 }\nUserDefinedData u { b = 2 } }",
         "    UserDefinedDataBlock at line 2\n    Name = u\n\t ALREADY EXISTS!\n"},
        {"NSFShader s { Implementation i {\nPackingDef Missing } }",
         "    PackingDefinition Missing\n    at line 2\n    NOT FOUND!\n"},
        // A definition must come before the implementation that names it.
        {"NSFShader s { Implementation i {\nPackingDef Later } PackingDef Later { PD_Stream 0 } }",
         "    PackingDefinition Later\n    at line 2\n    NOT FOUND!\n"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kFile);
        EXPECT_EQ(Compile(kCase.m_kFile), 0);
        EXPECT_EQ(m_kOutput, "");
        // The count is asserted before the first report is indexed. It also proves that reports
        // from the previous row do not pile up.
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_EQ(Reports()[0].m_kText, ParseReport("* PARSE ERROR", kCase.m_kReport));
        EXPECT_EQ(Reports()[0].m_uiCode, 1u);
        EXPECT_TRUE(Reports()[0].m_bRecoverable);
        // The shader survives its report, and exactly one exists after each row, so the shaders of
        // earlier rows are gone by then.
        ASSERT_EQ(NSFParser::GetShaderHolderCount(), 1u);
    }
    // The first of two same-named entries stays; a repeated block takes the second's entries.
    ASSERT_EQ(Compile(akCases[13].m_kFile), 0);
    // Row 13 gives block u twice, once with a and once with b. The second block opens the existing
    // one, so there is one block with both entries.
    NSBUserDefinedDataBlock* pkBlock = Shader()->GetUserDefinedDataSet()->GetBlock("u", false);
    ASSERT_NE(pkBlock, nullptr);
    EXPECT_EQ(Shader()->GetUserDefinedDataSet()->GetBlockCount(), 1u);
    EXPECT_EQ(pkBlock->GetEntryCount(), 2u);
    ASSERT_EQ(Compile(akCases[12].m_kFile), 0);
    ASSERT_NE(Shader()->FindObject("L"), nullptr);
    // Kind 2 is that of Effect_PointLight, the first L in row 12. Had Effect_SpotLight replaced
    // it, the kind would be 4.
    EXPECT_EQ(Shader()->FindObject("L")->m_uiType, 2u);
    ASSERT_EQ(Compile(akCases[14].m_kFile), 0);
    // A packing definition that was not found is not remembered by name either; the implementation
    // simply has none.
    EXPECT_EQ(Implementation()->GetPackingDef(), nullptr);
}

// The objects are written in the order of their kinds, with indexes 0 to 7, so one loop can work
// out both expected numbers.
TEST_F(NSFShaderActionTest, ObjectsTakeTheKindOfTheirKeyword) {
    CompileClean(R"(NSFShader s { Objects {
        Effect_GeneralLight 0 a   Effect_PointLight 1 b   Effect_DirectionalLight 2 c
        Effect_SpotLight 3 d   Effect_EnvironmentMap 4 e   Effect_ProjectedShadowMap 5 f
        Effect_ProjectedLightMap 6 g   Effect_FogMap 7 h
    } })");
    const char* const apcNames[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (std::uint32_t ui = 0; ui < 8; ui++) {
        const NSBShader::ObjectEntry* pkObject = Shader()->FindObject(apcNames[ui]);
        ASSERT_NE(pkObject, nullptr) << apcNames[ui];
        // Kinds count from 1 while the written indexes count from 0. Object d, for example, is an
        // Effect_SpotLight with index 3 and kind 4. The two numbers never agree, so a mix-up of
        // the fields would fail.
        EXPECT_EQ(pkObject->m_uiType, ui + 1) << apcNames[ui];
        EXPECT_EQ(pkObject->m_uiIndex, ui) << apcNames[ui];
    }
}

// Three definitions in two shaders show which settings an entry writes itself, which it inherits
// from an earlier PD_Stream, and which defaults fill the gaps.
TEST_F(NSFShaderActionTest, PackingEntriesTakeTheCurrentStreamAndTheirNumbers) {
    CompileClean(R"(
    NSFShader s {
        PackingDef A {
            PD_FixedFunction TRUE
            PDP_Position 0 PDT_Float3
            PD_Stream 2
            PDP_BlendWeights 1 PDT_Float4 PDTESS_LookupPresampled PDU_Sample 3
            PDP_PointSize 2 PDT_Float1
            PDP_Color2 3 PDT_UByteColor
            PDP_Position2 4 PDT_Short2N
            PDP_Normal2 5
            PDP_TexCoord7 6 PDT_Float16_4
            PDP_Binormal 7 PDT_NormDec3 PDTESS_PartialU PDU_Position 0
            PDP_ExtraData 9 8 PDT_PByte4
            PDP_ExtraData 10 11 PDTESS_UV PDU_TexCoord 2
        }
        PackingDef B { PDP_Tangent 0 PDT_Float3 }
    }
    NSFShader t { PackingDef C { PDP_Normal 0 PDT_Float3 } })");
    using Entry = std::vector<std::uint32_t>;
    // Rows follow the order of Fields. The second one reads: stream 2, register 1, input 1, type
    // 3, tesselator 6, usage 13, usage index 3. Left-out parts become type 0x7FFFFFFF, tesselator
    // 0, usage 14 and index 0. PDP_ExtraData takes two numbers, the input and then the register,
    // and sets the top bit of the input: 9 and 8 give 0x80000009 and register 8.
    const std::vector<Entry> kA = {
        {0, 0, 0, 2, 0, 14, 0},           {2, 1, 1, 3, 6, 13, 3},
        {2, 2, 0, 0, 0, 14, 0},           {2, 3, 0, 4, 0, 14, 0},
        {2, 4, 0, 11, 0, 14, 0},          {2, 5, 0, 0x7FFFFFFF, 0, 14, 0},
        {2, 6, 12, 26, 0, 14, 0},         {2, 7, 14, 24, 1, 0, 0},
        {2, 8, 0x80000009, 18, 0, 14, 0}, {2, 11, 0x8000000A, 0x7FFFFFFF, 4, 5, 2},
    };
    // The entries are turned into plain number lists so that the whole definition, with its order
    // and length, is compared in one step.
    std::vector<Entry> kRead;
    for (const NSBPackingDef::NSBPDEntry& kEntry : PackingEntries("A")) {
        kRead.push_back(Fields(kEntry));
    }
    EXPECT_EQ(kRead, kA);
    // Unlike the stream, the fixed-function flag belongs to its own definition: A sets it, and B,
    // which follows in the same shader, does not have it.
    EXPECT_TRUE(Shader()->GetPackingDef("A", false)->GetFixedFunction());
    EXPECT_FALSE(Shader()->GetPackingDef("B", false)->GetFixedFunction());
    // The stream carries over to the next definition of the shader, and starts at 0 for the
    // next shader.
    ASSERT_EQ(PackingEntries("B").size(), 1u);
    // B has no PD_Stream, so the leading 2 comes from A. The 13 is the input number of
    // PDP_Tangent.
    EXPECT_EQ(Fields(PackingEntries("B")[0]), (Entry{2, 0, 13, 2, 0, 14, 0}));
    ASSERT_EQ(PackingEntries("C", 1).size(), 1u);
    // PackingEntries is asked for the second shader here by its index, 1.
    EXPECT_EQ(PackingEntries("C", 1)[0].m_uiStream, 0u);
}

// All keywords go into a single definition in three groups, and each entry is then found again by
// its position in the list.
TEST_F(NSFShaderActionTest, EveryParameterTypeTesselatorAndUsageHasItsNumber) {
    struct Case {
        const char* m_pcEntry;
        std::uint32_t m_uiInput;
        std::uint32_t m_uiType;
    };
    // The second column is the input number expected for each keyword. The numbers are not unique:
    // PDP_PSize and PDP_Specular give 0, as PDP_Position does. Texture coordinates 0 to 6 run from
    // 5 to 11.
    const Case akParameters[] = {
        {"PDP_Position", 0, 0},   {"PDP_BlendWeight", 1, 0}, {"PDP_BlendIndices", 2, 0},
        {"PDP_Normal", 3, 0},     {"PDP_PSize", 0, 0},       {"PDP_Diffuse", 4, 0},
        {"PDP_Specular", 0, 0},   {"PDP_TexCoord0", 5, 0},   {"PDP_TexCoord1", 6, 0},
        {"PDP_TexCoord2", 7, 0},  {"PDP_TexCoord3", 8, 0},   {"PDP_TexCoord4", 9, 0},
        {"PDP_TexCoord5", 10, 0}, {"PDP_TexCoord6", 11, 0},  {"PDP_Tangent", 13, 0},
    };
    // A name's place in this array is its expected number, from 0 for PDT_Float1 to 26 for
    // PDT_Float16_4. Reordering the names would break the check without any change in the
    // compiler.
    const char* const apcTypes[] = {
        "PDT_Float1",     "PDT_Float2",   "PDT_Float3",      "PDT_Float4",  "PDT_UByteColor",
        "PDT_UByte4",     "PDT_Short1",   "PDT_Short2",      "PDT_Short3",  "PDT_Short4",
        "PDT_NormShort1", "PDT_Short2N",  "PDT_NormShort3",  "PDT_Short4N", "PDT_Packed3N",
        "PDT_PByte1",     "PDT_PByte2",   "PDT_PByte3",      "PDT_PByte4",  "PDT_Float2H",
        "PDT_UByte4N",    "PDT_UShort2N", "PDT_NormUShort4", "PDT_UDec3",   "PDT_Dec3N",
        "PDT_Float16_2",  "PDT_Float16_4"};
    // The place in the array is again the expected number, 0 to 6.
    const char* const apcTesselators[] = {
        "PDTESS_Default", "PDTESS_PartialU", "PDTESS_PartialV",        "PDTESS_CrossUV",
        "PDTESS_UV",      "PDTESS_Lookup",   "PDTESS_LookupPresampled"};
    // Usages are numbered by their place too, 0 to 13. The value 14, seen in entries written
    // without a usage, lies just past the last of them.
    const char* const apcUsages[] = {
        "PDU_Position", "PDU_BlendWeight", "PDU_BlendIndices", "PDU_Normal",     "PDU_PSize",
        "PDU_TexCoord", "PDU_Tangent",     "PDU_Binormal",     "PDU_TessFactor", "PDU_PositionT",
        "PDU_Color",    "PDU_Fog",         "PDU_Depth",        "PDU_Sample"};
    std::string kBody;
    // One counter runs through all three loops, so the 56 entries take registers 0 to 55 and no
    // two share one.
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : akParameters) {
        kBody += std::string(kCase.m_pcEntry) + " " + std::to_string(uiRegister++) + "\n";
    }
    for (const char* pcType : apcTypes) {
        kBody += "PDP_Position " + std::to_string(uiRegister++) + " " + pcType + "\n";
    }
    // Fourteen entries cover each usage once and each tesselator twice. Entry 9, for example, has
    // tesselator 9 % 7 = 2, usage 9 and usage index 9.
    for (std::uint32_t ui = 0; ui < 14; ui++) {
        kBody += "PDP_Position " + std::to_string(uiRegister++) + " " + apcTesselators[ui % 7] +
                 " " + apcUsages[ui] + " " + std::to_string(ui) + "\n";
    }
    CompileClean("NSFShader s { PackingDef P {\n" + kBody + "} }");
    const std::vector<NSBPackingDef::NSBPDEntry> kEntries = PackingEntries("P");
    // The three group sizes add up to 56. They also fix the offsets used below: types start at 15,
    // tesselators and usages at 15 + 27 = 42.
    ASSERT_EQ(kEntries.size(), 15u + 27u + 14u);
    for (std::uint32_t ui = 0; ui < 15; ui++) {
        EXPECT_EQ(kEntries[ui].m_uiInput, akParameters[ui].m_uiInput) << akParameters[ui].m_pcEntry;
        // The first group names no PDT_ type, and such an entry holds 0x7FFFFFFF rather than the
        // number of a real type.
        EXPECT_EQ(kEntries[ui].m_uiType, 0x7FFFFFFFu);
    }
    for (std::uint32_t ui = 0; ui < 27; ui++) {
        EXPECT_EQ(kEntries[15 + ui].m_uiType, ui) << apcTypes[ui];
    }
    for (std::uint32_t ui = 0; ui < 14; ui++) {
        EXPECT_EQ(kEntries[42 + ui].m_uiTesselator, ui % 7) << apcTesselators[ui % 7];
        EXPECT_EQ(kEntries[42 + ui].m_uiUsage, ui) << apcUsages[ui];
        EXPECT_EQ(kEntries[42 + ui].m_uiUsageIndex, ui);
    }
}

// Implementation A is written twice with another one between. The second block works on the object
// made by the first, replaces only what it names and leaves the rest as it was.
TEST_F(NSFShaderActionTest, AnImplementationMetAgainIsFilledAgainWithPassesFromZero) {
    CompileClean(R"(NSFShader s {
        PackingDef P { PDP_Position 0 PDT_Float3 }
        Implementation A { "first" ClassName = "MyClass" PackingDef P
            Pass { VSProgram a.vsh } Pass { VSProgram b.vsh } }
        Implementation B { ClassName = Other }
        Implementation A { "second" Pass { PSProgram c.psh } Pass { SAMPLER 0 { } }
            Pass { PSProgram d.psh } }
        Implementation C { }
    })");
    NSBShader* pkShader = Shader();
    // Four blocks but three implementations, because the second A adds none.
    ASSERT_EQ(pkShader->GetImplementationCount(), 3u);
    NSBImplementation* pkA = pkShader->GetImplementationByIndex(0);
    ASSERT_NE(pkA, nullptr);
    EXPECT_STREQ(pkA->GetName(), "A");
    // Only the description is given again in the second block, so it changes while the class name
    // and packing definition of the first block stay.
    EXPECT_STREQ(pkA->GetDesc(), "second");
    EXPECT_STREQ(pkA->GetClassName(), "MyClass");
    EXPECT_STREQ(pkA->GetPackingDef(), "P");
    EXPECT_STREQ(pkShader->GetImplementationByIndex(1)->GetName(), "B");
    EXPECT_STREQ(pkShader->GetImplementationByIndex(1)->GetClassName(), "Other");
    // The second block counted no new index.
    EXPECT_STREQ(pkShader->GetImplementationByIndex(2)->GetName(), "C");
    // Its passes merged with the first block's, counted from 0 again.
    ASSERT_EQ(pkA->GetPassCount(), 3u);
    // Pass 0 has its vertex program from the first block and its pixel program from the second,
    // which shows that an existing pass is added to, not emptied.
    EXPECT_STREQ(pkA->GetPass(0, false)->GetVertexShaderProgramFileDX9(), "a.vsh");
    EXPECT_STREQ(pkA->GetPass(0, false)->GetPixelShaderProgramFileDX9(), "c.psh");
    EXPECT_STREQ(pkA->GetPass(1, false)->GetVertexShaderProgramFileDX9(), "b.vsh");
    // The second block's pass 1 holds only an empty sampler, so b.vsh remains and no pixel program
    // appears.
    EXPECT_EQ(pkA->GetPass(1, false)->GetPixelShaderProgramFileDX9(), nullptr);
    EXPECT_STREQ(pkA->GetPass(2, false)->GetPixelShaderProgramFileDX9(), "d.psh");
}

// Three implementations with different requirements show first what each block stores and then how
// the shader's minimum, maximum and platform flags are gathered from all of them. CompileClean
// also proves that an unknown key such as SomethingElse passes without a report.
TEST_F(NSFShaderActionTest, RequirementsSetTheirFieldsAndWidenTheShadersRanges) {
    CompileClean(R"(NSFShader s {
        Implementation A { Requirements {
            VSVersion = v1.1  PSVersion = v2.0  UserVersion = v3.4
            Platform = dx9  BonesPerPartition = 30  BinormalTangentMethod = NBTMethod_ATI
            UsesNiRenderState = TRUE  usesnilightstate = TRUE  SoftwareVPRequired = TRUE
            SoftwareVPFallback = TRUE  SomethingElse = TRUE
        } }
        Implementation B { Requirements {
            VSVersion = v3.0  PSVersion = v1.4  UserVersion = v0.1  Platform = Xenon | Other
            BinormalTangentMethod = NBTMethod_None
        } }
        Implementation C { Requirements { Platform = PS2 | dx10 BinormalTangentMethod = NBTMethod_NI } }
    })");
    const NSBRequirements* pkA = Shader()->GetImplementationByIndex(0)->GetRequirements();
    // A version is packed with the major number in the second-lowest byte and the minor in the
    // lowest. Vertex v1.1 gives 0xFFFE0101 and pixel v2.0 gives 0xFFFF0200. The user version
    // carries the vertex prefix, so v3.4 is 0xFFFE0304.
    EXPECT_EQ(pkA->GetVSVersion(), 0xFFFE0101u);
    EXPECT_EQ(pkA->GetPSVersion(), 0xFFFF0200u);
    EXPECT_EQ(pkA->GetUserVersion(), 0xFFFE0304u);
    EXPECT_EQ(pkA->GetPlatformFlags(), 0x2u);
    EXPECT_EQ(pkA->GetBonesPerPartition(), 30u);
    EXPECT_EQ(pkA->GetBinormalTangentMethod(), 0x3000u);
    EXPECT_TRUE(pkA->UsesNiRenderState());
    // The text writes this key in lower case, so the names of requirements match without regard to
    // case.
    EXPECT_TRUE(pkA->UsesNiLightState());
    EXPECT_TRUE(pkA->GetSoftwareVPRequired());
    EXPECT_TRUE(pkA->GetSoftwareVPFallback());
    const NSBRequirements* pkB = Shader()->GetImplementationByIndex(1)->GetRequirements();
    // Xenon gives 0x8. Other is no known platform and adds nothing, without spoiling the rest of
    // the list.
    EXPECT_EQ(pkB->GetPlatformFlags(), 0x8u);
    EXPECT_EQ(pkB->GetBinormalTangentMethod(), 0u);
    EXPECT_FALSE(pkB->UsesNiRenderState());
    const NSBRequirements* pkC = Shader()->GetImplementationByIndex(2)->GetRequirements();
    // Neither PS2 nor dx10 is a known platform name here, so no flag is set, and this is not
    // reported.
    EXPECT_EQ(pkC->GetPlatformFlags(), 0u);
    EXPECT_EQ(pkC->GetBinormalTangentMethod(), 0x1000u);
    // Each block widened the shader's ranges, C with its zero versions.
    NSBShader* pkShader = Shader();
    EXPECT_EQ(pkShader->GetMinVertexShaderVersion(), 0u);
    // The highest vertex version is B's v3.0 and the highest pixel version A's v2.0, so the two
    // maxima may come from different implementations.
    EXPECT_EQ(pkShader->GetMaxVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(pkShader->GetMinPixelShaderVersion(), 0u);
    EXPECT_EQ(pkShader->GetMaxPixelShaderVersion(), 0xFFFF0200u);
    EXPECT_EQ(pkShader->GetMaxUserVersion(), 0xFFFE0304u);
    // The flags of all blocks are joined: 0x2 from A and 0x8 from B make 0xA, and C adds 0.
    EXPECT_EQ(pkShader->GetPlatformFlags(), 0xAu);

    // With one block that names its versions, minimum and maximum are both that version. The
    // minimum of 0 above therefore came from C and is not the value a range starts with.
    ASSERT_EQ(Compile(InImplementation("Requirements { PSVersion = v1.4 VSVersion = v1.1 }")), 0);
    EXPECT_EQ(Shader()->GetMinPixelShaderVersion(), 0xFFFF0104u);
    EXPECT_EQ(Shader()->GetMaxPixelShaderVersion(), 0xFFFF0104u);
    EXPECT_EQ(Shader()->GetMinVertexShaderVersion(), 0xFFFE0101u);
}

TEST_F(NSFShaderActionTest, TheDeprecatedBinormalTangentMethodWarnsAndStoresNi) {
    ASSERT_EQ(Compile(InImplementation("Requirements {\nBinormalTangentMethod = NBTMethod_Max }")),
              0);
    // NBTMethod_Max ends up as 0x1000, the same value that NBTMethod_NI stores.
    EXPECT_EQ(Implementation()->GetRequirements()->GetBinormalTangentMethod(), 0x1000u);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].m_kText,
              ParseReport("* PARSE WARNING",
                          "    Deprecated value for BinormalTangentMethod Requirement\n"
                          "    at line 2\n"));
    EXPECT_TRUE(Reports()[0].m_bRecoverable);
}

// Each list is compiled on its own, and CompileClean makes sure that an unknown platform name
// leads to no report.
TEST_F(NSFShaderActionTest, PlatformNamesMatchInAnyCaseAndOthersGiveZero) {
    struct Case {
        const char* m_pcList;
        std::uint32_t m_uiFlags;
    };
    // A name of 64 characters, longer than the real ones, placed before a valid name to show that
    // reading goes on properly after it.
    const std::string kLong(64, 'x');
    // Names must match as a whole: dx9x gives 0 although it begins with dx9. Flags of several
    // names are joined, so xenon | DX9 is 0x8 + 0x2 = 0xA, and unknown names before a known one do
    // not hide it.
    const Case akCases[] = {
        {"DX9", 0x2}, {"dx9", 0x2}, {"Xenon", 0x8},           {"xenon | DX9", 0xA},
        {"DX8", 0},   {"dx9x", 0},  {"a | b | c | dx9", 0x2},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcList);
        CompileClean(
            InImplementation(std::string("Requirements { Platform = ") + kCase.m_pcList + " }"));
        EXPECT_EQ(Implementation()->GetRequirements()->GetPlatformFlags(), kCase.m_uiFlags);
    }
    CompileClean(InImplementation("Requirements { Platform = " + kLong + " | Xenon }"));
    EXPECT_EQ(Implementation()->GetRequirements()->GetPlatformFlags(), 0x8u);
}

// A pass keeps a separate program file for each platform, but one entry point and one target per
// program kind. The table checks the files, and the two compiles after it check the shared
// settings.
TEST_F(NSFShaderActionTest, ProgramsGoToThePlatformsTheirBlockNames) {
    // The text of one pass and the four files expected from it. A null means that the pass has no
    // program of that kind for that platform.
    struct Case {
        std::string m_kPass;
        const char* m_pcVertexDX9;
        const char* m_pcVertexXenon;
        const char* m_pcPixelDX9;
        const char* m_pcPixelXenon;
    };
    // The short form, a keyword and a file, fills both platforms. The block form fills only those
    // in its Platform list, so a block for Other fills neither.
    const Case akCases[] = {
        {"VSProgram skin.vsh PSProgram \"skin.psh\"", "skin.vsh", "skin.vsh", "skin.psh",
         "skin.psh"},
        {"VSProgram { Platform = DX9 Program = a.vsh } PSProgram { Platform = Xenon Program = "
         "b.psh }",
         "a.vsh", nullptr, nullptr, "b.psh"},
        {"VSProgram { Platform = DX9 | Xenon Program = a } PSProgram { Platform = Other Program "
         "= b }",
         "a", "a", nullptr, nullptr},
        // A later entry replaces an earlier one on the platforms it names.
        {"VSProgram a.vsh VSProgram { Platform = Xenon Program = x.vsh }", "a.vsh", "x.vsh",
         nullptr, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kPass);
        CompileClean(InPass(kCase.m_kPass));
        const NSBPass* pkPass = Pass();
        ASSERT_NE(pkPass, nullptr);
        // Null is given a readable text, because a std::string must not be built from a null
        // pointer and a failed comparison should show which side had no program.
        const auto Text = [](const char* pc) { return std::string(pc ? pc : "(none)"); };
        EXPECT_EQ(Text(pkPass->GetVertexShaderProgramFileDX9()), Text(kCase.m_pcVertexDX9));
        EXPECT_EQ(Text(pkPass->GetVertexShaderProgramFileXenon()), Text(kCase.m_pcVertexXenon));
        EXPECT_EQ(Text(pkPass->GetPixelShaderProgramFileDX9()), Text(kCase.m_pcPixelDX9));
        EXPECT_EQ(Text(pkPass->GetPixelShaderProgramFileXenon()), Text(kCase.m_pcPixelXenon));
    }

    // The short form can go on with an entry point and then a target. The pixel program stops
    // after the entry point, so its target stays null. A bare file name may contain a slash.
    CompileClean(InPass("VSProgram skin.vsh main vs_1_1 PSProgram Shaders/skin.psh entry"));
    EXPECT_STREQ(Pass()->GetVertexShaderProgramEntryPoint(), "main");
    EXPECT_STREQ(Pass()->GetVertexShaderProgramShaderTarget(), "vs_1_1");
    EXPECT_STREQ(Pass()->GetPixelShaderProgramFileDX9(), "Shaders/skin.psh");
    EXPECT_STREQ(Pass()->GetPixelShaderProgramEntryPoint(), "entry");
    EXPECT_EQ(Pass()->GetPixelShaderProgramShaderTarget(), nullptr);
    EXPECT_FALSE(Pass()->GetSoftwareVertexProcessing());

    // Entry points and targets of a block go in whatever its platforms.
    CompileClean(InPass("VSProgram { Platform = Other EntryPoint = vmain ShaderTarget = vs_2_0 "
                        "SoftwareVP = TRUE } PSProgram { Platform = DX9 EntryPoint = pmain "
                        "ShaderTarget = ps_2_0 Program = p }"));
    // Other matches no platform, so this vertex block stores no file, although the settings
    // checked next are kept.
    EXPECT_EQ(Pass()->GetVertexShaderProgramFileDX9(), nullptr);
    EXPECT_STREQ(Pass()->GetVertexShaderProgramEntryPoint(), "vmain");
    EXPECT_STREQ(Pass()->GetVertexShaderProgramShaderTarget(), "vs_2_0");
    EXPECT_TRUE(Pass()->GetSoftwareVertexProcessing());
    EXPECT_STREQ(Pass()->GetPixelShaderProgramEntryPoint(), "pmain");
    EXPECT_STREQ(Pass()->GetPixelShaderProgramShaderTarget(), "ps_2_0");
    EXPECT_STREQ(Pass()->GetPixelShaderProgramFileDX9(), "p");
}

// Stage and Sampler blocks address the same numbered slots of a pass, and each fills its own group
// of states there.
TEST_F(NSFShaderActionTest, AStageAndASamplerOfOneNumberFillOneTextureStage) {
    CompileClean(InPass("Stage 1 Named { TSS_ColorOp = TOP_Add "
                        "TSS_TextureTransformFlags = TTFF_Count2 } "
                        "Sampler 1 Other { TSamp_MinFilter = TEXF_Linear } "
                        "Sampler 3 { }"));
    ASSERT_NE(Pass(), nullptr);
    // This pass was written without a name, and the accessor then gives null.
    EXPECT_EQ(Pass()->GetName(), nullptr);
    // The count is the highest number used plus one: Sampler 3 makes it 4, although only numbers 1
    // and 3 were written.
    EXPECT_EQ(Pass()->GetStageCount(), 4u);
    NSBTextureStage* pkStage = Stage(1);
    ASSERT_NE(pkStage, nullptr);
    // The words Named and Other after the stage numbers are accepted but not stored as the stage's
    // name.
    EXPECT_EQ(pkStage->GetName(), nullptr);
    ASSERT_NE(pkStage->PeekTextureStageGroup(), nullptr);
    ASSERT_NE(pkStage->PeekSamplerStageGroup(), nullptr);
    // Two states come from the Stage block, the colour operation and the transform flags. The one
    // sampler state is counted in the other group, so neither block adds to the other's.
    EXPECT_EQ(pkStage->PeekTextureStageGroup()->GetStateCount(), 2u);
    EXPECT_EQ(pkStage->PeekSamplerStageGroup()->GetStateCount(), 1u);
    // The sampler block kept the stage's texture transform; a later stage block clears it.
    EXPECT_TRUE(pkStage->GetUseTextureTransformation());
    // The second Stage 0 is empty, so a cleared transform can only come from opening the block,
    // not from a state inside it.
    CompileClean(InPass("Stage 0 { TSS_TextureTransformFlags = TTFF_Count2 } Stage 0 { }"));
    EXPECT_FALSE(Stage(0)->GetUseTextureTransformation());
}

// Both sides of the limit are tried, along with a negative number and one too large for 32 bits. A
// refused number is only reported: the compile returns 0 and the pass still exists.
TEST_F(NSFShaderActionTest, AStageNumberNoDeviceHasIsReportedAndMakesNoStage) {
    struct Case {
        const char* m_pcBlock;
        const char* m_pcNumber;
        bool m_bMade;
    };
    // 260 is the last number accepted and 261 the first refused, for stages and samplers alike.
    const Case akCases[] = {
        {"Stage", "260", true},   {"Sampler", "260", true},        {"Stage", "261", false},
        {"Sampler", "-1", false}, {"Stage", "99999999999", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcBlock) + " " + kCase.m_pcNumber);
        ASSERT_EQ(Compile(InPass(std::string(kCase.m_pcBlock) + " " + kCase.m_pcNumber +
                                 " { TSS_Texture = NTM_Base }")),
                  0);
        ASSERT_NE(Pass(), nullptr);
        // An accepted 260 makes the count 260 + 1 = 261. A refused number leaves it at 0, so the
        // pass is not enlarged before the number is checked.
        EXPECT_EQ(Pass()->GetStageCount(), kCase.m_bMade ? 261u : 0u);
        if (kCase.m_bMade) {
            EXPECT_EQ(ReportTexts(), std::vector<std::string>{});
            // The state inside the block reached stage 260 itself: NTM_Base sets 0x200000 in its
            // texture flags. The Sampler row shows that TSS_Texture works in a sampler block as
            // well.
            EXPECT_EQ(Stage(260)->GetTextureFlags(), 0x200000u);
        } else {
            ASSERT_EQ(Reports().size(), 1u);
            // A position of 0 means that the report begins with this text. Only its beginning and
            // the words OUT OF RANGE! are compared, so the check does not depend on how the number
            // is printed.
            EXPECT_EQ(
                Reports()[0].m_kText.find("* PARSE ERROR: " + FileName() + "\n    Texture stage "),
                0u);
            EXPECT_NE(Reports()[0].m_kText.find("OUT OF RANGE!"), std::string::npos);
        }
    }
}

// One block holds every form of value checked here, then blocks inside an implementation and its
// pass show who receives them.
TEST_F(NSFShaderActionTest, UserDataValuesTakeTheirKindsAndTheNearestOwner) {
    CompileClean(R"(NSFShader s {
        UserDefinedData S {
            i = -3  "b" = TRUE  f = 1.5  f2 = 1.0, 2.0  f3 = 1.,2.,3.  f4 = 1.,2.,3.,4.
            f8 = 1.,2.,3.,4.,5.,6.,7.,8.  f9 = 1.,2.,3.,4.,5.,6.,7.,8.,9.
            f12 = 1.,2.,3.,4.,5.,6.,7.,8.,9.,10.,11.,12.
            f16 = 1.,2.,3.,4.,5.,6.,7.,8.,9.,10.,11.,12.,13.,14.,15.,16.
            t = "two words"  n = name  e = ""
        }
        Implementation I {
            UserDefinedData II { x = 1 }
            Pass { UserDefinedData P { y = FALSE } }
            UserDefinedData I2 { z = 2 }
        }
    })");
    NSBUserDefinedDataSet* pkSet = Shader()->GetUserDefinedDataSet();
    ASSERT_NE(pkSet, nullptr);
    ASSERT_EQ(pkSet->GetBlockCount(), 1u);
    NSBUserDefinedDataBlock* pkBlock = pkSet->GetBlock("S", false);
    ASSERT_NE(pkBlock, nullptr);
    // The flags, byte size and stride expected for one named entry.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiFlags;
        std::uint32_t m_uiSize;
        std::uint32_t m_uiStride;
    };
    // Each flag value is 0x30000000 plus a number for the kind, which does not follow the count of
    // floats: nine floats have 8, eight have 0xC. Float lists take 4 bytes per value, so f3 has
    // size 12 and stride 4. A text's size and stride are both its length without a terminator: 9
    // for two words, 0 for the empty one.
    const Case akCases[] = {
        {"i", 0x30000003, 4, 4},    {"b", 0x30000001, 1, 1},   {"f", 0x30000004, 4, 4},
        {"f2", 0x30000005, 8, 4},   {"f3", 0x30000006, 12, 4}, {"f4", 0x30000007, 16, 4},
        {"f8", 0x3000000C, 32, 4},  {"f9", 0x30000008, 36, 4}, {"f12", 0x3000000D, 48, 4},
        {"f16", 0x30000009, 64, 4}, {"t", 0x30000002, 9, 9},   {"n", 0x30000002, 4, 4},
        {"e", 0x30000002, 0, 0},
    };
    // The count comes from the table, so an entry added to the block S also needs a row here.
    ASSERT_EQ(pkBlock->GetEntryCount(), sizeof(akCases) / sizeof(akCases[0]));
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const NSBConstantMapEntry* pkEntry = pkBlock->GetEntry(kCase.m_pcName);
        ASSERT_NE(pkEntry, nullptr);
        EXPECT_EQ(pkEntry->GetFlags(), kCase.m_uiFlags);
        EXPECT_EQ(pkEntry->GetDataSize(), kCase.m_uiSize);
        EXPECT_EQ(pkEntry->GetDataStride(), kCase.m_uiStride);
    }
    std::int32_t iValue = 0;
    // The data source is raw memory, so the bytes are copied into a variable of the right type
    // rather than read through a cast pointer that might not be aligned for it.
    std::memcpy(&iValue, pkBlock->GetEntry("i")->GetDataSource(), 4);
    EXPECT_EQ(iValue, -3);
    EXPECT_EQ(*static_cast<const std::uint8_t*>(pkBlock->GetEntry("b")->GetDataSource()), 1u);
    float afValue[16] = {};
    std::memcpy(afValue, pkBlock->GetEntry("f16")->GetDataSource(), 64);
    // The first and last floats are enough to show that the list was stored in the written order
    // and in full.
    EXPECT_FLOAT_EQ(afValue[0], 1.0f);
    EXPECT_FLOAT_EQ(afValue[15], 16.0f);
    std::memcpy(afValue, pkBlock->GetEntry("f3")->GetDataSource(), 12);
    EXPECT_EQ(std::vector<float>(afValue, afValue + 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    // The length is passed because the stored size of 9 counts no terminator; reading the data as
    // a C string could run past its end.
    EXPECT_EQ(std::string(static_cast<const char*>(pkBlock->GetEntry("t")->GetDataSource()), 9),
              "two words");

    // The implementation's blocks, before and after its pass, and the pass's own.
    NSBUserDefinedDataSet* pkImplementationSet = Implementation()->GetUserDefinedDataSet();
    ASSERT_NE(pkImplementationSet, nullptr);
    // Block P is not counted here. I2 comes after the pass has closed and still goes to the
    // implementation, so the owner falls back once a pass ends.
    EXPECT_EQ(pkImplementationSet->GetBlockCount(), 2u);
    EXPECT_NE(pkImplementationSet->GetBlock("II", false), nullptr);
    EXPECT_NE(pkImplementationSet->GetBlock("I2", false), nullptr);
    ASSERT_NE(Pass()->GetUserDefinedDataSet(), nullptr);
    NSBUserDefinedDataBlock* pkPassBlock = Pass()->GetUserDefinedDataSet()->GetBlock("P", false);
    ASSERT_NE(pkPassBlock, nullptr);
    ASSERT_NE(pkPassBlock->GetEntry("y"), nullptr);
    // FALSE is stored as one byte of 0. The entry exists, so a false value can be told apart from
    // a missing one.
    EXPECT_EQ(*static_cast<const std::uint8_t*>(pkPassBlock->GetEntry("y")->GetDataSource()), 0u);
}

// The name a is given twice within one block, first as an integer and then as a float. The second
// is refused, and the compile still returns 0.
TEST_F(NSFShaderActionTest, ARefusedUserDataValueIsReported) {
    ASSERT_EQ(Compile("NSFShader s { UserDefinedData u { a = 1\na = 2.0 } }"), 0);
    const std::vector<std::string> kTexts = ReportTexts();
    // back() on an empty list is undefined, so an absent report must stop the test here.
    ASSERT_FALSE(kTexts.empty());
    // Only the last report is compared, so other reports may come before it.
    EXPECT_EQ(kTexts.back(), ParseReport("* PARSE ERROR", "    UserDefinedData at line 2\n"
                                                          "    Name = a\n\t Failed to add!\n"));
    // The first value stays.
    NSBUserDefinedDataBlock* pkBlock = Shader()->GetUserDefinedDataSet()->GetBlock("u", false);
    ASSERT_NE(pkBlock, nullptr);
    EXPECT_EQ(pkBlock->GetEntryCount(), 1u);
    // 0x30000003 is the integer kind. A float would have made it 0x30000004, so the refused value
    // changed neither the entry nor its type.
    EXPECT_EQ(pkBlock->GetEntry("a")->GetFlags(), 0x30000003u);
}

TEST_F(NSFShaderActionTest, EachConstructStartsWithEmptyValueLists) {
    // A stage's constant transform after an attribute's floats: nothing of the one reaches the
    // other.
    CompileClean("NSFShader s { Attributes { Attrib_Transform m Artist "
                 "1.,2.,3.,4.,5.,6.,7.,8.,9.,10.,11.,12.,13.,14.,15.,16. }"
                 "Implementation i { Pass { Stage 0 { TSS_TexTransMatrix = TTSrc_Constant "
                 "-1.,-2.,-3.,-4.,-5.,-6.,-7.,-8.,-9.,-10.,-11.,-12.,-13.,-14.,-15.,-16. } } } }");
    // The two matrices differ in sign throughout. A leftover from the attribute would show as a
    // positive number, or as a shift of the values, at one of the two ends checked.
    const float* pfMatrix = Stage(0)->GetTextureTransformation();
    EXPECT_FLOAT_EQ(pfMatrix[0], -1.0f);
    EXPECT_FLOAT_EQ(pfMatrix[15], -16.0f);
}

// Works on NSFValueList directly, without a compile: filling it past its limit, reading from the
// end, removing, and using it again.
TEST(NSFValueListTest, AListHoldsAtMost63Values) {
    NSFValueList kList;
    for (int i = 0; i < 70; i++) {
        kList.Add(static_cast<float>(i));
    }
    // Seventy values are offered, 0 to 69. The first 63 are kept and the last seven are dropped
    // without an error, so the newest value in the list is 62.
    EXPECT_EQ(kList.GetCount(), 63u);
    EXPECT_FLOAT_EQ(kList.Last(1)[0], 62.0f);
    // Last(n) points to the nth value from the end, and the values after it follow in the order
    // they were added. In 0 to 62, the fourth from the end is 59.
    EXPECT_FLOAT_EQ(kList.Last(4)[0], 59.0f);
    // Removing 60 of 63 leaves the three oldest values, 0, 1 and 2.
    kList.RemoveLast(60);
    EXPECT_EQ(kList.GetCount(), 3u);
    // A list that was full takes new values again once there is room, and the new value goes to
    // the end.
    kList.Add(100.0f);
    EXPECT_FLOAT_EQ(kList.Last(1)[0], 100.0f);
    kList.Empty();
    EXPECT_EQ(kList.GetCount(), 0u);
}

} // namespace
