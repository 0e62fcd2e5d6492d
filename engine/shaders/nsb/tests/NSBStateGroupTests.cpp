// State groups and the render-state names: the name and value-word lookups, the conversions to
// Direct3D 9 checked against the layer's own D3DRS_ names, the group's overwrite rules, its
// record, and the renderer group it fills.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBStateGroup.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"
#include "platform/d3d9/D3D9RenderStates.h"

namespace {

using namespace nsb_test;
using RS = NSBRenderStates;

// A name lookup has three outcomes: a real index, NSB_RS_DEPRECATED for a name that is recognised
// but has no state behind it, and NSB_RS_INVALID for an unknown one. A caller must tell the last
// two apart, so the cases pin both.
TEST(NSBRenderStatesTest, NamesGiveTheirEngineIndexIgnoringCase) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiIndex;
    };
    // Two spellings, with one L or two before ATION, share index 79. ZENABLE2 must miss although
    // it begins with a known name, so a prefix match would fail here. The empty and null names
    // give the same answer as an unknown one.
    const Case akCases[] = {
        {"ZENABLE", 0},
        {"zenable", 0},
        {"ZEnable", 0},
        {"DIFFUSEMATERIALSOURCE", 46},
        {"ENABLEADAPTIVETESSELLATION", 79},
        {"ENABLEADAPTIVETESSELATION", 79},
        {"enableadaptivetesselation", 79},
        {"BLENDOPALPHA", 102},
        {"VIEWPORTENABLE", 103},
        {"TESSELLATIONMODE", 108},
        {"PSINPUTTEXTURE", RS::NSB_RS_DEPRECATED},
        {"zbias", RS::NSB_RS_DEPRECATED},
        {"PSCONSTANT1_7", RS::NSB_RS_DEPRECATED},
        {"NOSUCHSTATE", RS::NSB_RS_INVALID},
        {"ZENABLE2", RS::NSB_RS_INVALID},
        {"", RS::NSB_RS_INVALID},
        {nullptr, RS::NSB_RS_INVALID},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(RS::LookupRenderState(kCase.m_pcName), kCase.m_uiIndex)
            << (kCase.m_pcName ? kCase.m_pcName : "(none)");
    }
    // The round trip proves that each index below NSB_RS_COUNT has a name and that no two share
    // one: a repeated name could lead back to only one of its indices. Index 79 passes with either
    // of its spellings.
    for (std::uint32_t ui = 0; ui < RS::NSB_RS_COUNT; ui++) {
        EXPECT_EQ(RS::LookupRenderState(RS::GetRenderStateName(ui)), ui);
    }
    // One past the last index must give null, not a read beyond the names.
    EXPECT_EQ(RS::GetRenderStateName(RS::NSB_RS_COUNT), nullptr);
}

// A word is looked up within its state, so the same word can be good for one state and unknown to
// another: QUADRATIC gives 2 for NORMALDEGREE but is not found for POSITIONDEGREE, and CUBIC is
// the reverse.
TEST(NSBRenderStatesTest, ValueWordsGiveEngineValuesPerState) {
    struct Case {
        const char* m_pcState;
        const char* m_pcWord;
        bool m_bFound;
        std::uint32_t m_uiValue;
    };
    // The numbers are the engine's own, not Direct3D's: SRCBLEND ONE is 1 here, while D3DBLEND_ONE
    // is 2. A deprecated word such as 3WEIGHTS3MATRICES still counts as found, with
    // NSB_RS_DEPRECATED as its value, so a true result alone does not mean that the value can be
    // used.
    const Case akCases[] = {
        {"ZENABLE", "ZB_USEW", true, 2},
        {"FILLMODE", "solid", true, 2},
        {"SRCBLEND", "ONE", true, 1},
        {"SRCBLEND", "BLENDFACTOR", true, 13},
        {"DESTBLENDALPHA", "INVCONSTANTALPHA", true, 16},
        {"CULLMODE", "CCW", true, 2},
        {"CCW_STENCILFUNC", "ALWAYS", true, 7},
        {"STENCILFAIL", "DECR", true, 7},
        {"FOGVERTEXMODE", "LINEAR", true, 3},
        {"WRAP0", "UV", true, 4},
        {"WRAP0", "W", true, 3},
        {"WRAP15", "UVW", true, 7},
        {"EMISSIVEMATERIALSOURCE", "COLOR2", true, 2},
        {"VERTEXBLEND", "0WEIGHTS", true, 5},
        {"VERTEXBLEND", "3WEIGHTS3MATRICES", true, RS::NSB_RS_DEPRECATED},
        {"PATCHEDGESTYLE", "CONTINUOUS", true, 1},
        {"DEBUGMONITORTOKEN", "DISABLE", true, 1},
        {"BLENDOP", "MAX", true, 4},
        {"BLENDOPALPHA", "ADD", true, 0},
        {"BLENDOPALPHA", "ADDSIGNED", true, RS::NSB_RS_DEPRECATED},
        {"POSITIONDEGREE", "CUBIC", true, 3},
        {"POSITIONDEGREE", "QUADRATIC", false, 0},
        {"POSITIONDEGREE", "QUINTIC", false, 0},
        {"NORMALDEGREE", "QUADRATIC", true, 2},
        {"NORMALDEGREE", "CUBIC", false, 0},
        {"NORMALDEGREE", "LINEAR", true, 1},
        {"TESSELLATIONMODE", "PEREDGE", true, 2},
        {"ZWRITEENABLE", "TRUE", false, 0},
        {"ZFUNC", "ONE", false, 0},
        {"ZENABLE", "", false, 0},
        {"ZENABLE", nullptr, false, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcState) + " = " +
                     (kCase.m_pcWord ? kCase.m_pcWord : "(none)"));
        // The start value of 99 shows whether the lookup writes its output. A miss must set it to
        // 0, and since BLENDOPALPHA ADD is a found 0, only the return value separates the two.
        std::uint32_t uiValue = 99;
        EXPECT_EQ(RS::LookupRenderStateValue(RS::LookupRenderState(kCase.m_pcState), kCase.m_pcWord,
                                             uiValue),
                  kCase.m_bFound);
        EXPECT_EQ(uiValue, kCase.m_uiValue);
    }
    // Index 109 is one above TESSELLATIONMODE's 108. A state index without a word table must fail
    // in the same way as an unknown word, with the output cleared.
    std::uint32_t uiValue = 99;
    EXPECT_FALSE(RS::LookupRenderStateValue(109, "ZERO", uiValue));
    EXPECT_EQ(uiValue, 0u);
}

// Literal numbers on both sides keep this check independent of the name lookup and of the D3DRS_
// constants, so a mistake shared by those could not hide here.
TEST(NSBRenderStatesTest, TheSampledStatesConvertToTheirDirect3DNumbers) {
    struct Case {
        std::uint32_t m_uiIndex;
        std::uint32_t m_uiD3D;
    };
    // The engine's indices are dense and Direct3D's numbers have gaps, so no fixed offset links
    // them: 0 goes to 7 (a difference of 7), 46 to 145 (99) and 102 to 209 (107).
    const Case akCases[] = {{0, 7},    {6, 19},   {31, 128}, {46, 145},
                            {52, 154}, {79, 184}, {91, 198}, {102, 209}};
    for (const Case& kCase : akCases) {
        std::uint32_t uiState = 0;
        ASSERT_TRUE(RS::GetD3DRenderState(kCase.m_uiIndex, uiState)) << kCase.m_uiIndex;
        EXPECT_EQ(uiState, kCase.m_uiD3D) << kCase.m_uiIndex;
    }
    // Index 102, BLENDOPALPHA, is the last that converts. From 103, VIEWPORTENABLE, the states
    // belong to the engine alone, and the loop runs on past 108 to cover indices beyond the named
    // ones tried above.
    for (std::uint32_t ui = 103; ui < 120; ui++) {
        std::uint32_t uiState = 12345;
        EXPECT_FALSE(RS::GetD3DRenderState(ui, uiState)) << ui;
    }
}

TEST(NSBRenderStatesTest, EveryConvertibleNameConvertsToTheLayersStateOfThatName) {
    struct Case {
        const char* m_pcName;
        D3DRENDERSTATETYPE m_eState;
    };
// The text and the constant are made from one token, so a row cannot pair a name with another
// state's D3DRS_ value.
#define NSB_STATE(name)                                                                            \
    { #name, D3DRS_##name }
    const Case akCases[] = {
        NSB_STATE(ZENABLE),
        NSB_STATE(FILLMODE),
        NSB_STATE(SHADEMODE),
        NSB_STATE(ZWRITEENABLE),
        NSB_STATE(ALPHATESTENABLE),
        NSB_STATE(LASTPIXEL),
        NSB_STATE(SRCBLEND),
        NSB_STATE(DESTBLEND),
        NSB_STATE(CULLMODE),
        NSB_STATE(ZFUNC),
        NSB_STATE(ALPHAREF),
        NSB_STATE(ALPHAFUNC),
        NSB_STATE(DITHERENABLE),
        NSB_STATE(ALPHABLENDENABLE),
        NSB_STATE(FOGENABLE),
        NSB_STATE(SPECULARENABLE),
        NSB_STATE(FOGCOLOR),
        NSB_STATE(FOGTABLEMODE),
        NSB_STATE(FOGSTART),
        NSB_STATE(FOGEND),
        NSB_STATE(FOGDENSITY),
        NSB_STATE(RANGEFOGENABLE),
        NSB_STATE(STENCILENABLE),
        NSB_STATE(STENCILFAIL),
        NSB_STATE(STENCILZFAIL),
        NSB_STATE(STENCILPASS),
        NSB_STATE(STENCILFUNC),
        NSB_STATE(STENCILREF),
        NSB_STATE(STENCILMASK),
        NSB_STATE(STENCILWRITEMASK),
        NSB_STATE(TEXTUREFACTOR),
        NSB_STATE(WRAP0),
        NSB_STATE(WRAP1),
        NSB_STATE(WRAP2),
        NSB_STATE(WRAP3),
        NSB_STATE(WRAP4),
        NSB_STATE(WRAP5),
        NSB_STATE(WRAP6),
        NSB_STATE(WRAP7),
        NSB_STATE(CLIPPING),
        NSB_STATE(LIGHTING),
        NSB_STATE(AMBIENT),
        NSB_STATE(FOGVERTEXMODE),
        NSB_STATE(COLORVERTEX),
        NSB_STATE(LOCALVIEWER),
        NSB_STATE(NORMALIZENORMALS),
        NSB_STATE(DIFFUSEMATERIALSOURCE),
        NSB_STATE(SPECULARMATERIALSOURCE),
        NSB_STATE(AMBIENTMATERIALSOURCE),
        NSB_STATE(EMISSIVEMATERIALSOURCE),
        NSB_STATE(VERTEXBLEND),
        NSB_STATE(CLIPPLANEENABLE),
        NSB_STATE(POINTSIZE),
        NSB_STATE(POINTSIZE_MIN),
        NSB_STATE(POINTSPRITEENABLE),
        NSB_STATE(POINTSCALEENABLE),
        NSB_STATE(POINTSCALE_A),
        NSB_STATE(POINTSCALE_B),
        NSB_STATE(POINTSCALE_C),
        NSB_STATE(MULTISAMPLEANTIALIAS),
        NSB_STATE(MULTISAMPLEMASK),
        NSB_STATE(PATCHEDGESTYLE),
        NSB_STATE(DEBUGMONITORTOKEN),
        NSB_STATE(POINTSIZE_MAX),
        NSB_STATE(INDEXEDVERTEXBLENDENABLE),
        NSB_STATE(COLORWRITEENABLE),
        NSB_STATE(TWEENFACTOR),
        NSB_STATE(BLENDOP),
        NSB_STATE(POSITIONDEGREE),
        NSB_STATE(NORMALDEGREE),
        NSB_STATE(SCISSORTESTENABLE),
        NSB_STATE(SLOPESCALEDEPTHBIAS),
        NSB_STATE(ANTIALIASEDLINEENABLE),
        NSB_STATE(MINTESSELLATIONLEVEL),
        NSB_STATE(MAXTESSELLATIONLEVEL),
        NSB_STATE(ADAPTIVETESS_X),
        NSB_STATE(ADAPTIVETESS_Y),
        NSB_STATE(ADAPTIVETESS_Z),
        NSB_STATE(ADAPTIVETESS_W),
        NSB_STATE(ENABLEADAPTIVETESSELLATION),
        NSB_STATE(TWOSIDEDSTENCILMODE),
        NSB_STATE(CCW_STENCILFAIL),
        NSB_STATE(CCW_STENCILZFAIL),
        NSB_STATE(CCW_STENCILPASS),
        NSB_STATE(CCW_STENCILFUNC),
        NSB_STATE(COLORWRITEENABLE1),
        NSB_STATE(COLORWRITEENABLE2),
        NSB_STATE(COLORWRITEENABLE3),
        NSB_STATE(BLENDFACTOR),
        NSB_STATE(SRGBWRITEENABLE),
        NSB_STATE(DEPTHBIAS),
        NSB_STATE(WRAP8),
        NSB_STATE(WRAP9),
        NSB_STATE(WRAP10),
        NSB_STATE(WRAP11),
        NSB_STATE(WRAP12),
        NSB_STATE(WRAP13),
        NSB_STATE(WRAP14),
        NSB_STATE(WRAP15),
        NSB_STATE(SEPARATEALPHABLENDENABLE),
        NSB_STATE(SRCBLENDALPHA),
        NSB_STATE(DESTBLENDALPHA),
        NSB_STATE(BLENDOPALPHA),
    };
#undef NSB_STATE
    // With the length fixed at NSB_RS_D3D9_COUNT, rows that all have different indices below that
    // count must cover every convertible index. Adding a convertible state without a row here
    // stops the build.
    static_assert(std::size(akCases) == RS::NSB_RS_D3D9_COUNT);
    std::vector<bool> kSeen(RS::NSB_RS_D3D9_COUNT, false);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const std::uint32_t uiIndex = RS::LookupRenderState(kCase.m_pcName);
        // This has to be an assertion that ends the test: the deprecated and invalid results are
        // not indices, and using one on kSeen below would read outside the vector.
        ASSERT_LT(uiIndex, RS::NSB_RS_D3D9_COUNT);
        // A second hit means that two names share an index, which would also leave some other
        // index without a row.
        EXPECT_FALSE(kSeen[uiIndex]);
        kSeen[uiIndex] = true;
        std::uint32_t uiState = 0;
        ASSERT_TRUE(RS::GetD3DRenderState(uiIndex, uiState));
        EXPECT_EQ(uiState, std::uint32_t{kCase.m_eState});
    }
}

// Converting a value depends on its state: enumerated states go through a table and reject what
// lies outside it, while plain numbers pass through as they are.
TEST(NSBRenderStatesTest, ValuesConvertByTheirStatesTable) {
    struct Case {
        const char* m_pcState;
        std::uint32_t m_uiValue;
        bool m_bConverts;
        std::uint32_t m_uiD3D;
    };
    // WRAP shows why the table is needed. Engine 3 is W and 4 is UV, but D3DWRAP_W is 4 and U with
    // V is 1 | 2 = 3, so an unconverted value would swap the two. FOGCOLOR and POINTSIZE keep
    // their bits; 0x3F800000 is the float 1.0. TESSELLATIONMODE fails even for 0 because the state
    // itself has no Direct3D number. POSITIONDEGREE accepts 5 here although the word QUINTIC is
    // not found for it.
    const Case akCases[] = {
        {"ZENABLE", 2, true, D3DZB_USEW},
        {"ZENABLE", 3, false, 0},
        {"FILLMODE", 0, true, D3DFILL_POINT},
        {"SHADEMODE", 2, true, D3DSHADE_PHONG},
        {"CULLMODE", 3, false, 0},
        {"SRCBLEND", 1, true, D3DBLEND_ONE},
        {"DESTBLEND", 14, true, D3DBLEND_INVBLENDFACTOR},
        {"SRCBLENDALPHA", 15, false, 0},
        {"CCW_STENCILFUNC", 7, true, D3DCMP_ALWAYS},
        {"STENCILPASS", 8, false, 0},
        {"ZFUNC", 3, true, D3DCMP_LESSEQUAL},
        {"FOGTABLEMODE", 3, true, D3DFOG_LINEAR},
        {"FOGTABLEMODE", 4, false, 0},
        {"WRAP0", 4, true, D3DWRAP_U | D3DWRAP_V},
        {"WRAP0", 3, true, D3DWRAP_W},
        {"WRAP8", 5, true, D3DWRAP_U | D3DWRAP_W},
        {"WRAP3", 8, false, 0},
        {"VERTEXBLEND", 3, true, D3DVBF_3WEIGHTS},
        {"VERTEXBLEND", 4, true, D3DVBF_TWEENING},
        {"VERTEXBLEND", 5, true, D3DVBF_0WEIGHTS},
        {"VERTEXBLEND", RS::NSB_RS_DEPRECATED, false, 0},
        {"PATCHEDGESTYLE", 2, false, 0},
        {"BLENDOPALPHA", 0, true, D3DBLENDOP_ADD},
        {"BLENDOP", 4, true, D3DBLENDOP_MAX},
        {"BLENDOP", 5, false, 0},
        {"POSITIONDEGREE", 5, true, D3DDEGREE_QUINTIC},
        {"NORMALDEGREE", 4, false, 0},
        {"TESSELLATIONMODE", 0, false, 0},
        {"FOGCOLOR", 0xFF336699, true, 0xFF336699},
        {"POINTSIZE", 0x3F800000, true, 0x3F800000},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcState) + " " + std::to_string(kCase.m_uiValue));
        std::uint32_t uiD3D = 0;
        EXPECT_EQ(RS::GetD3DRenderStateValue(RS::LookupRenderState(kCase.m_pcState),
                                             kCase.m_uiValue, uiD3D),
                  kCase.m_bConverts);
        // The output is compared only after a successful conversion; what a failed one leaves
        // there is not part of this check.
        if (kCase.m_bConverts) {
            EXPECT_EQ(uiD3D, kCase.m_uiD3D);
        }
    }
}

TEST_F(ReportTest, SettingAStateTwiceOverwritesItWithBothWarningsKeepingTheMapValueBit) {
    NSBStateGroup kGroup;
    // The arguments are state, value, save and use-map-value. State 12 starts unsaved with the map
    // bit set, and the second call below asks for the opposite of both.
    kGroup.SetState(12, 1, false, true);
    kGroup.SetState(40, 0, true);
    ASSERT_TRUE(Reports().empty());
    kGroup.SetState(12, 0x20, true, false);
    // Overwriting reuses the entry: the count stays at 2 and state 12 keeps its place ahead of 40.
    // The value and the save bit are replaced, but the map-value bit stays set even though the
    // second call passed false.
    ASSERT_EQ(kGroup.GetStateCount(), 2u);
    const NSBStateGroup::NSBSGEntry* pkFirst = kGroup.GetFirstState();
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetState(), 12u);
    EXPECT_EQ(pkFirst->GetValue(), 0x20u);
    EXPECT_TRUE(pkFirst->IsSaved());
    EXPECT_TRUE(pkFirst->UsesMapValue());
    EXPECT_FALSE(pkFirst->IsSkipped());
    EXPECT_EQ(pkFirst->GetAttribute(), nullptr);
    // GetNextState takes no position and carries on from the walk begun by GetFirstState above, so
    // the order of these calls matters. Null marks the end.
    EXPECT_EQ(kGroup.GetNextState()->GetState(), 40u);
    EXPECT_EQ(kGroup.GetNextState(), nullptr);
    // Setting the two new states reported nothing, so this is the only report. It is compared to
    // the letter, with state 12 shown as 0x0000000c and the old value before the new.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"* WARNING: NSBStateGroup::SetState\n"
                                                   "    Overwriting State 0x0000000c\n"
                                                   "    Original Value = 0x00000001\n"
                                                   "    New Value      = 0x00000020\n"}));

    // The save bit follows the last call.
    kGroup.SetState(40, 1, false);
    EXPECT_FALSE(kGroup.FindState(40)->IsSaved());
    EXPECT_EQ(kGroup.FindState(41), nullptr);
    // Clearing leaves an empty group, whose walk ends at once with null.
    kGroup.ClearStateGroup();
    EXPECT_EQ(kGroup.GetStateCount(), 0u);
    EXPECT_EQ(kGroup.GetFirstState(), nullptr);
}

TEST(NSBStateGroupTest, RecordsWriteAndReadBackEqualInBothByteOrders) {
    // Attribute names are read and written with their entries (nothing here sets them).
    ByteBuilder kBuilder;
    // The record is a count, then for each entry its flags, state, value and attribute name, the
    // name as a length and its characters. A length of 0 means no name. BaseMap has 7 characters
    // and no padding, so the entry after it starts at an unaligned offset.
    kBuilder.U32(3);
    kBuilder.U32(NSBStateGroup::SAVE).U32(6).U32(1).U32(0);
    kBuilder.U32(NSBStateGroup::USE_MAP_VALUE).U32(2).U32(4).SizedText("BaseMap");
    kBuilder.U32(NSBStateGroup::SKIP).U32(103).U32(1).U32(0);
    const Bytes kLittle = BytesOf(kBuilder);
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "big-endian" : "little-endian");
        // The source group is loaded from the little-endian fixture in both rounds; only the
        // writing and the reading back change byte order.
        NSBStateGroup kFirst;
        Reader kFixture(kLittle);
        ASSERT_TRUE(kFirst.LoadBinary(kFixture.Stream()));
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return kFirst.SaveBinary(k); });
        if (!bSwap) {
            EXPECT_EQ(kBytes, kLittle);
        } else {
            // The first eight bytes are the count of 3 and the SAVE flag, each with its high byte
            // first. This catches a writer and a reader that both ignore the swap, which the round
            // trip alone would let through.
            EXPECT_EQ(Prefix(kBytes, 8), (Bytes{0, 0, 0, 3, 0, 0, 0, 1}));
        }
        NSBStateGroup kRead;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
        // Nothing may be left over, since a record that stopped short would put whatever follows
        // it in a stream out of step.
        EXPECT_EQ(kReader.Left(), 0u);
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return kRead.SaveBinary(k); }), kBytes);
        ASSERT_NE(kRead.FindState(2), nullptr);
        EXPECT_STREQ(kRead.FindState(2)->GetAttribute(), "BaseMap");
        EXPECT_TRUE(kRead.FindState(2)->UsesMapValue());
        EXPECT_TRUE(kRead.FindState(103)->IsSkipped());
    }
}

TEST(NSBStateGroupTest, ShortRecordsAndHugeCountsFailCleanly) {
    ByteBuilder kBuilder;
    // Two entries, one named and one not, make 4 + 20 + 16 = 40 bytes. The cuts from 0 to 39
    // therefore fall inside the count, the fields, the characters of the name and the final name
    // length, and each must fail.
    kBuilder.U32(2).U32(0).U32(1).U32(2).SizedText("Name").U32(0).U32(3).U32(4).U32(0);
    const Bytes kBytes = BytesOf(kBuilder);
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        NSBStateGroup kGroup;
        Reader kReader(Prefix(kBytes, uiCut));
        EXPECT_FALSE(kGroup.LoadBinary(kReader.Stream())) << uiCut;
    }
    // An entry takes at least 16 bytes, and 0x10000000 times 16 is 2^32, which wraps to 0 in 32
    // bits, so a size check done in that width would pass. One complete entry follows the count,
    // yet the group must end up empty rather than keep it.
    for (std::uint32_t uiCount : {0x10000000u, 0xFFFFFFFFu}) {
        ByteBuilder kHuge;
        kHuge.U32(uiCount).U32(0).U32(1).U32(2).U32(0);
        NSBStateGroup kGroup;
        Reader kReader(BytesOf(kHuge));
        EXPECT_FALSE(kGroup.LoadBinary(kReader.Stream()));
        EXPECT_EQ(kGroup.GetStateCount(), 0u);
    }
    ByteBuilder kLongName;
    // The name claims 0xFFFFFFFF characters with four bytes left. Adding one for a terminator
    // would wrap that length to 0 in 32 bits, so it has to be checked against the stream before it
    // is used as a size.
    kLongName.U32(1).U32(0).U32(1).U32(2).U32(0xFFFFFFFF).U32(0);
    NSBStateGroup kGroup;
    Reader kReader(BytesOf(kLongName));
    EXPECT_FALSE(kGroup.LoadBinary(kReader.Stream()));
}

// Adds nothing to its base. TEST_F takes the suite name from the class, so this gives the test
// below a suite of its own on the shared fixture.
class NSBStateGroupSetupTest : public ni_dx9_test::EnumerationTest {};

TEST_F(NSBStateGroupSetupTest, TheRendererGroupGetsTheConvertedStatesOfThisPlatform) {
    NSBStateGroup kGroup;
    // An empty group has nothing to hand over and answers false. The target is taken from
    // GetFreeGroup and goes back through ReleaseGroup, as the second one does at the end.
    NiD3DRenderStateGroup* pkEmptyTarget = NiD3DRenderStateGroup::GetFreeGroup();
    ASSERT_NE(pkEmptyTarget, nullptr);
    EXPECT_FALSE(kGroup.SetupRenderStateGroup(*pkEmptyTarget));
    NiD3DRenderStateGroup::ReleaseGroup(pkEmptyTarget);

    std::uint32_t uiValue = 0;
    // Turns a word into its engine value through the shared uiValue. An unknown word is reported
    // as a failure under the state's name and yields 0, so the setup carries on.
    auto Word = [&](const char* pcState, const char* pcWord) {
        EXPECT_TRUE(RS::LookupRenderStateValue(RS::LookupRenderState(pcState), pcWord, uiValue))
            << pcState;
        return uiValue;
    };
    kGroup.SetState(RS::LookupRenderState("WRAP0"), Word("WRAP0", "UV"), false);
    kGroup.SetState(RS::LookupRenderState("WRAP1"), Word("WRAP1", "W"), true);
    kGroup.SetState(RS::LookupRenderState("SRCBLEND"), Word("SRCBLEND", "ONE"), false);
    kGroup.SetState(RS::LookupRenderState("CCW_STENCILFUNC"), Word("CCW_STENCILFUNC", "ALWAYS"),
                    true);
    kGroup.SetState(RS::LookupRenderState("BLENDOPALPHA"), Word("BLENDOPALPHA", "ADD"), false);
    kGroup.SetState(RS::LookupRenderState("FOGCOLOR"), 0xFF112233, false);
    kGroup.SetState(RS::LookupRenderState("VIEWPORTENABLE"), 1, false);
    // SetState takes the value without checking it against the state's table; 15 is dropped only
    // when the renderer group is filled.
    kGroup.SetState(RS::LookupRenderState("SRCBLENDALPHA"), 15, false); // does not convert
    ASSERT_EQ(kGroup.GetStateCount(), 8u);

    NiD3DRenderStateGroup* pkTarget = NiD3DRenderStateGroup::GetFreeGroup();
    ASSERT_NE(pkTarget, nullptr);
    // True is returned although two of the eight entries, VIEWPORTENABLE and SRCBLENDALPHA, cannot
    // be converted: they are passed over and do not stop the others.
    ASSERT_TRUE(kGroup.SetupRenderStateGroup(*pkTarget));
    struct Expected {
        D3DRENDERSTATETYPE m_eState;
        std::uint32_t m_uiValue;
        bool m_bSaved;
    };
    const Expected akExpected[] = {
        {D3DRS_WRAP0, D3DWRAP_U | D3DWRAP_V, false}, {D3DRS_WRAP1, D3DWRAP_W, true},
        {D3DRS_SRCBLEND, D3DBLEND_ONE, false},       {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS, true},
        {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD, false}, {D3DRS_FOGCOLOR, 0xFF112233, false},
    };
    for (const Expected& kExpected : akExpected) {
        std::uint32_t uiRead = 0;
        // Starting from the opposite of the expected answer makes the check fail if GetRenderState
        // does not write the flag.
        bool bSaved = !kExpected.m_bSaved;
        ASSERT_TRUE(pkTarget->GetRenderState(kExpected.m_eState, uiRead, bSaved))
            << kExpected.m_eState;
        EXPECT_EQ(uiRead, kExpected.m_uiValue) << kExpected.m_eState;
        EXPECT_EQ(bSaved, kExpected.m_bSaved) << kExpected.m_eState;
    }
    // Four plain and two saved states make 6, so each converted state is counted once across the
    // two counts and neither of the dropped entries got in.
    EXPECT_EQ(pkTarget->GetStateCount() + pkTarget->GetSavedStateCount(), 6u);
    bool bSaved = false;
    EXPECT_FALSE(pkTarget->GetRenderState(D3DRS_SRCBLENDALPHA, uiValue, bSaved));
    NiD3DRenderStateGroup::ReleaseGroup(pkTarget);

    // The platform's state stays in the group and its record.
    EXPECT_NE(kGroup.FindState(RS::NSB_RS_VIEWPORTENABLE), nullptr);
}

} // namespace
