// Texture stages: the record with its object-flag version gate and its bad input, the
// translation of stage and sampler states to Direct3D 9, and the renderer stage they fill.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/shaders/nsb/NSBTextureStage.h"
#include "engine/shaders/nsb/tests/NSBStageTestSupport.h"
#include "platform/d3d9/D3D9StageStates.h"

namespace {

using namespace nsb_test;

// Follows a texture stage along its whole path: fields are set or loaded from a record, saved and
// loaded again, then translated into Direct3D 9 numbers and handed to a renderer stage. Records
// pass through Written and Reader, so one layout is tried in both byte orders, and LoadBinary
// depends on the read version that is current when it runs. Translation goes entry by entry: one
// that has no Direct3D 9 counterpart is dropped while the rest of its group still applies. Engine
// codes and Direct3D 9 codes are different number ranges, so each table names both sides.
constexpr float kafMatrix[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0.125f, -2.0f, 0, 1};

// FillStage
//   A stage with every field set, both groups holding one entry each.
void FillStage(NSBTextureStage& kStage) {
    kStage.SetName("Base");
    kStage.SetStage(2);
    kStage.SetTextureFlags(0x01000003);
    // The Get calls create the two groups. The third argument of SetState marks a state as saved,
    // and the fourth, given only for the sampler entry, marks its value as coming from the map.
    // The fixed offsets in ShortRecordsAndHugeLengthsFailCleanly count on one entry per group and
    // on the length of the name, so a change here moves them.
    kStage.GetTextureStageGroup()->SetState(0, 3, true);
    kStage.GetSamplerStageGroup()->SetState(4, 0x7FFFFFFF, false, true);
    kStage.SetObjTextureFlags(0x0701);
    kStage.SetUseTextureTransformation(true);
    kStage.SetTextureTransformation(kafMatrix);
    kStage.SetTextureTransformFlags(0x10000000);
    kStage.SetGlobalName("ProjMatrix");
}

TEST(NSBTextureStageTest, ANewStageHasAnIdentityMatrixAndNothingElse) {
    NSBTextureStage kStage;
    const float* pfMatrix = kStage.GetTextureTransformation();
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        // In a 4 by 4 matrix stored as 16 floats the diagonal sits at 0, 5, 10 and 15, the
        // multiples of 5, so those hold 1 and the other twelve hold 0.
        EXPECT_EQ(pfMatrix[ui], ui % 5 == 0 ? 1.0f : 0.0f) << ui;
    }
    EXPECT_EQ(kStage.GetName(), nullptr);
    EXPECT_EQ(kStage.GetGlobalName(), nullptr);
    // Peek has to come before Get here: Peek answers null while no group exists, but Get makes one
    // on its first call and returns that same group afterwards, as the two calls below show.
    EXPECT_EQ(kStage.PeekTextureStageGroup(), nullptr);
    EXPECT_EQ(kStage.PeekSamplerStageGroup(), nullptr);
    EXPECT_FALSE(kStage.GetUseTextureTransformation());
    NSBStateGroup* pkGroup = kStage.GetSamplerStageGroup();
    EXPECT_EQ(kStage.GetSamplerStageGroup(), pkGroup);
    kStage.SetName("x");
    // An empty name clears the one set before, so the getter answers null and not a pointer to an
    // empty string.
    kStage.SetName("");
    EXPECT_EQ(kStage.GetName(), nullptr);
}

// Saves a filled stage, loads it into a new one and compares field by field, once per byte order.
// Reader gets the same swap setting as Written; with differing settings the lengths and counts
// would be read with their bytes reversed.
TEST(NSBTextureStageTest, AStageWithMatrixAndFlagsReadsBackEqualInBothByteOrders) {
    NSBTextureStage kStage;
    FillStage(kStage);
    EXPECT_TRUE(kStage.IsGlobalTransform());
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "swapped" : "unswapped");
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return kStage.SaveBinary(k); });
        NSBTextureStage kRead;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
        // Nothing may be left over: a field that was written but not read would pass the value
        // checks if it stood last, yet would shift whatever follows the stage in a larger record.
        EXPECT_EQ(kReader.Left(), 0u);
        EXPECT_STREQ(kRead.GetName(), "Base");
        EXPECT_EQ(kRead.GetStage(), 2u);
        EXPECT_EQ(kRead.GetTextureFlags(), 0x01000003u);
        EXPECT_TRUE(kRead.GetUseTextureTransformation());
        for (std::uint32_t ui = 0; ui < 16; ui++) {
            EXPECT_EQ(kRead.GetTextureTransformation()[ui], kafMatrix[ui]) << ui;
        }
        EXPECT_EQ(kRead.GetTextureTransformFlags(), 0x10000000u);
        EXPECT_STREQ(kRead.GetGlobalName(), "ProjMatrix");
        EXPECT_EQ(kRead.GetObjTextureFlags(), 0x0701u);
        ASSERT_NE(kRead.PeekTextureStageGroup(), nullptr);
        ASSERT_NE(kRead.PeekSamplerStageGroup(), nullptr);
        EXPECT_EQ(kRead.PeekTextureStageGroup()->FindState(0)->GetValue(), 3u);
        EXPECT_TRUE(kRead.PeekSamplerStageGroup()->FindState(4)->UsesMapValue());
        // Saving the loaded stage again must give the same bytes, which also covers what the
        // getters above don't look at, such as the save flag of the stage state entry.
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return kRead.SaveBinary(k); }), kBytes);
    }
}

// Fixes the layout of the smallest record, a stage with no names and no group entries. The object
// flags are a 16-bit value stored in a 32-bit word, the last one, at offset 96. 0xFFFE has its top
// bit set, so a sign-extended write would show up as 0xFFFFFFFE.
TEST(NSBTextureStageTest, TheRecordEndsInTheObjectFlagsAsAWord) {
    NSBTextureStage kStage;
    kStage.SetObjTextureFlags(0xFFFE);
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kStage.SaveBinary(k); });
    ASSERT_EQ(kBytes.size(), NSBTextureStage::MIN_RECORD_BYTES);
    EXPECT_EQ(U32At(kBytes, 96), 0xFFFEu);
    // In use 0, the identity's first value, and the empty global name before the flags.
    EXPECT_EQ(U32At(kBytes, 20), 0u);
    EXPECT_EQ(FloatAt(kBytes, 24), 1.0f);
    EXPECT_EQ(U32At(kBytes, 92), 0u);
}

// A record older than 0x00010009 carries no object flags, so the loader must neither read the word
// nor keep an old value. The versions compare as plain numbers: 0x00010008 is the last without the
// word, and 0x00010010 is above 0x00010009 and has it.
TEST(NSBTextureStageTest, ObjectFlagsAreReadOnlyFromVersion0x00010009) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bObjFlags;
        std::uint16_t m_usExpected;
    };
    const Case akCases[] = {
        {0x00010001, false, 0},
        {0x00010008, false, 0},
        {0x00010009, true, 0x0302},
        {0x00010010, true, 0x0302},
    };
    for (const Case& kCase : akCases) {
        for (bool bSwap : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << kCase.m_uiVersion << " swap " << bSwap);
            // LoadBinary takes the version from global state, so it is set before the load, and
            // the destructor puts the old one back at the end of each pass, even when an ASSERT
            // leaves the test early.
            ScopedReadVersion kVersion(kCase.m_uiVersion);
            Fields kFields(bSwap);
            PutStage(kFields, "S", 1, 0x7, kCase.m_bObjFlags, 0x0302);
            NSBTextureStage kStage;
            // A value that is already there shows that loading an old record resets the flags to 0
            // and does not merely leave them untouched.
            kStage.SetObjTextureFlags(0x1111);
            Reader kReader(kFields.Get(), bSwap);
            ASSERT_TRUE(kStage.LoadBinary(kReader.Stream()));
            EXPECT_EQ(kReader.Left(), 0u);
            EXPECT_EQ(kStage.GetObjTextureFlags(), kCase.m_usExpected);
            EXPECT_EQ(kStage.GetStage(), 1u);
            EXPECT_EQ(kStage.GetTextureFlags(), 0x7u);
            EXPECT_TRUE(kStage.GetUseTextureTransformation());
            EXPECT_EQ(kStage.GetTextureTransformation()[5], 2.0f);
            EXPECT_EQ(kStage.GetTextureTransformFlags(), 0x3u);
        }
    }
}

TEST(NSBTextureStageTest, ShortRecordsAndHugeLengthsFailCleanly) {
    NSBTextureStage kStage;
    FillStage(kStage);
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kStage.SaveBinary(k); });
    // Tries each length from 0 up to one byte less than the whole record. A cut can fall inside a
    // word, a text or the matrix, and even the loss of the last byte has to make the load fail.
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        NSBTextureStage kRead;
        Reader kReader(Prefix(kBytes, uiCut));
        EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiCut;
    }
    // The name's length, the stage group's entry count and the global name's length (after
    // the name "Base", index, flags, two groups of one entry, in-use word, matrix and flags)
    // beyond what follows.
    const std::size_t auiLengths[] = {0, 20, 136};
    for (std::size_t uiAt : auiLengths) {
        Bytes kHuge = kBytes;
        for (std::size_t ui = 0; ui < 4; ui++) {
            // Little-endian, the bytes FF FF FF 7F make 0x7FFFFFFF, the largest positive signed
            // 32-bit number, far more than the record holds. The load has to refuse such a length
            // or count and not try to read that much.
            kHuge.at(uiAt + ui) = ui == 3 ? 0x7F : 0xFF;
        }
        NSBTextureStage kRead;
        Reader kReader(kHuge);
        EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiAt;
    }
}

// One entry of a state group record.
struct GroupEntry {
    std::uint32_t m_uiFlags;
    std::uint32_t m_uiState;
    std::uint32_t m_uiValue;
};

// GroupOf
//   A group read from a record of those entries, so that any flags can be given.
std::unique_ptr<NSBStateGroup> GroupOf(const std::vector<GroupEntry>& kEntries) {
    Fields kFields(false);
    kFields.U32(static_cast<std::uint32_t>(kEntries.size()));
    for (const GroupEntry& kEntry : kEntries) {
        kFields.U32(kEntry.m_uiFlags).U32(kEntry.m_uiState).U32(kEntry.m_uiValue).Text("");
    }
    auto spGroup = std::make_unique<NSBStateGroup>();
    Reader kReader(kFields.Get());
    EXPECT_TRUE(spGroup->LoadBinary(kReader.Stream()));
    return spGroup;
}

constexpr std::uint32_t kSave = NSBStateGroup::SAVE;
constexpr std::uint32_t kSkip = NSBStateGroup::SKIP;
constexpr std::uint32_t kMap = NSBStateGroup::USE_MAP_VALUE;
constexpr std::uint32_t kNone = NSBTextureStage::NO_VALUE;

// Engine codes of the compiler's words.
constexpr std::uint32_t TSS_COLOROP = 0, TSS_COLORARG0 = 1, TSS_COLORARG1 = 2, TSS_ALPHAOP = 4,
                        TSS_ALPHAARG0 = 5, TSS_ALPHAARG2 = 7, TSS_RESULTARG = 8,
                        TSS_BUMPENVMAT01 = 10, TSS_BUMPENVLOFFSET = 14, TSS_TEXCOORDINDEX = 15,
                        TSS_TEXTURETRANSFORMFLAGS = 16;
// These selectors are not in Direct3D 9 order: current is 0 here but 1 there, and diffuse is 1
// here but 0 there. The modifiers sit in the top two bits, so texture with alpha replicated,
// 0x40000005, has to become 2 | 0x20 = 0x22.
constexpr std::uint32_t TA_CURRENT = 0, TA_DIFFUSE = 1, TA_SELECTMASK = 2, TA_TEMP = 4,
                        TA_TEXTURE = 5, TA_TFACTOR = 6, TA_ALPHAREPLICATE = 0x40000000,
                        TA_COMPLEMENT = 0x80000000;
// The operations used here are one lower than in Direct3D 9: disable 0 becomes 1, modulate 3
// becomes 4 and lerp 25 becomes 26.
constexpr std::uint32_t TOP_DISABLE = 0, TOP_MODULATE = 3, TOP_LERP = 25;
// The generation mode stands in the top four bits and the coordinate set in the low ones. Direct3D
// 9 keeps the mode from bit 16 up, so 0x10000001 becomes 0x10001 and 0x40000002 becomes 0x40002.
constexpr std::uint32_t TCI_CAMERASPACENORMAL = 0x10000000, TCI_SPHEREMAP = 0x40000000;
constexpr std::uint32_t TTFF_COUNT3 = 3, TTFF_COUNT4 = 4, TTFF_PROJECTED = 0x100;
constexpr std::uint32_t TSAMP_ADDRESSU = 0, TSAMP_ADDRESSV = 1, TSAMP_ADDRESSW = 2,
                        TSAMP_BORDERCOLOR = 3, TSAMP_MAGFILTER = 4, TSAMP_MINFILTER = 5,
                        TSAMP_MIPFILTER = 6, TSAMP_MAXANISOTROPY = 9, TSAMP_DMAPOFFSET = 12;
// Clamp 2 becomes 3 and mirror once 4 becomes 5 in Direct3D 9, while clamp to edge has no
// counterpart there and its entry is dropped.
constexpr std::uint32_t TADDR_CLAMP = 2, TADDR_MIRRORONCE = 4, TADDR_CLAMPTOEDGE = 5;
// The two quad filters move from 4 and 5 to 6 and 7, so filters need a mapping of their own and
// can't share the step of one that the address modes take.
constexpr std::uint32_t TEXF_POINT = 1, TEXF_PYRAMIDALQUAD = 4, TEXF_QUASSIANQUAD = 5;

TEST(NSBTextureStageTranslationTest, StageStatesReachTheRendererGroupAsDirect3D9Values) {
    struct Case {
        const char* m_pcLabel;
        GroupEntry m_kEntry;
        bool m_bSet;
        std::uint32_t m_uiD3DState;
        std::uint32_t m_uiD3DValue;
    };
    const Case akCases[] = {
        {"COLORARG1 texture, alpha replicated",
         {0, TSS_COLORARG1, TA_TEXTURE | TA_ALPHAREPLICATE},
         true,
         D3DTSS_COLORARG1,
         0x22},
        {"COLOROP modulate", {kSave, TSS_COLOROP, TOP_MODULATE}, true, D3DTSS_COLOROP, 4},
        {"TEXCOORDINDEX camera-space normal, set 1",
         {0, TSS_TEXCOORDINDEX, TCI_CAMERASPACENORMAL | 1},
         true,
         D3DTSS_TEXCOORDINDEX,
         0x10001},
        {"TTFF count 3 projected",
         {0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT3 | TTFF_PROJECTED},
         true,
         D3DTSS_TEXTURETRANSFORMFLAGS,
         0x103},
        {"TTFF count 4",
         {0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT4},
         true,
         D3DTSS_TEXTURETRANSFORMFLAGS,
         4},
        {"ALPHAOP disable", {0, TSS_ALPHAOP, TOP_DISABLE}, true, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {"ALPHAOP lerp", {0, TSS_ALPHAOP, TOP_LERP}, true, D3DTSS_ALPHAOP, D3DTOP_LERP},
        {"ALPHAARG0 complement of the factor",
         {0, TSS_ALPHAARG0, TA_TFACTOR | TA_COMPLEMENT},
         true,
         D3DTSS_ALPHAARG0,
         D3DTA_TFACTOR | D3DTA_COMPLEMENT},
        {"ALPHAARG2 current", {0, TSS_ALPHAARG2, TA_CURRENT}, true, D3DTSS_ALPHAARG2, 1},
        {"COLORARG0 diffuse", {0, TSS_COLORARG0, TA_DIFFUSE}, true, D3DTSS_COLORARG0, 0},
        {"COLORARG0 select mask", {0, TSS_COLORARG0, TA_SELECTMASK}, true, D3DTSS_COLORARG0, 0x0F},
        {"RESULTARG temp", {0, TSS_RESULTARG, TA_TEMP}, true, D3DTSS_RESULTARG, D3DTA_TEMP},
        {"BUMPENVMAT01 unchanged",
         {0, TSS_BUMPENVMAT01, 0x3F000000},
         true,
         D3DTSS_BUMPENVMAT01,
         0x3F000000},
        {"BUMPENVLOFFSET unchanged", {0, TSS_BUMPENVLOFFSET, 7}, true, D3DTSS_BUMPENVLOFFSET, 7},
        {"TEXCOORDINDEX sphere map, set 2",
         {0, TSS_TEXCOORDINDEX, TCI_SPHEREMAP | 2},
         true,
         D3DTSS_TEXCOORDINDEX,
         0x40002},
        {"TEXCOORDINDEX unknown generation keeps the set",
         {0, TSS_TEXCOORDINDEX, 0x70000003},
         true,
         D3DTSS_TEXCOORDINDEX,
         3},
        {"a texture argument selector above 6", {0, TSS_COLORARG1, 7}, false, D3DTSS_COLORARG1, 0},
        {"a texture argument of none", {0, TSS_COLORARG1, kNone}, false, D3DTSS_COLORARG1, 0},
        {"an unknown operation", {0, TSS_COLOROP, TOP_LERP + 1}, false, D3DTSS_COLOROP, 0},
        {"TTFF count 5", {0, TSS_TEXTURETRANSFORMFLAGS, 5}, false, D3DTSS_TEXTURETRANSFORMFLAGS, 0},
        {"a skipped entry", {kSkip, TSS_COLOROP, TOP_MODULATE}, false, D3DTSS_COLOROP, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        std::unique_ptr<NSBStateGroup> spGroup = GroupOf({kCase.m_kEntry});
        NiD3DTextureStageGroup kTarget;
        // Setup answers true even when its only entry is skipped or can't be translated; a false
        // answer is what a group without entries gives. Whether the state arrived must therefore
        // be read from the target.
        ASSERT_TRUE(spGroup->SetupTextureStageGroup(kTarget));
        // Saved and unsaved states are counted apart, so the sum covers both, and a dropped entry
        // has to leave both at 0.
        EXPECT_EQ(kTarget.GetStageStateCount() + kTarget.GetSavedStageStateCount(),
                  kCase.m_bSet ? 1u : 0u);
        std::uint32_t uiValue = 0;
        bool bSave = false;
        // Whether the state was found is checked apart from its value, since 0 can be a real
        // result: diffuse translates to 0.
        EXPECT_EQ(kTarget.GetStageState(kCase.m_uiD3DState, uiValue, bSave), kCase.m_bSet);
        if (kCase.m_bSet) {
            EXPECT_EQ(uiValue, kCase.m_uiD3DValue);
            EXPECT_EQ(bSave, (kCase.m_kEntry.m_uiFlags & kSave) != 0);
        }
    }
}

// Three of the four entries fail, each in its own way: state 17 is one past the last code, the
// second has no state at all, and 9 is no texture argument. The modulate entry comes last, so it
// arrives only if the failures before it don't end the loop. It is marked as saved, hence the
// counts 0 and 1.
TEST(NSBTextureStageTranslationTest, StatesWithoutATranslationAreDroppedAndTheRestApplies) {
    std::unique_ptr<NSBStateGroup> spGroup =
        GroupOf({{0, 17, 1}, {0, kNone, 1}, {0, TSS_COLORARG1, 9}, {kSave, TSS_COLOROP, 3}});
    NiD3DTextureStageGroup kTarget;
    ASSERT_TRUE(spGroup->SetupTextureStageGroup(kTarget));
    EXPECT_EQ(kTarget.GetStageStateCount(), 0u);
    EXPECT_EQ(kTarget.GetSavedStageStateCount(), 1u);
    std::uint32_t uiD3D = 0;
    EXPECT_FALSE(NSBTextureStage::ConvertStageState(17, uiD3D));
    EXPECT_FALSE(NSBTextureStage::ConvertStageStateValue(17, 1, uiD3D));
    // A transform-flags value that fails gives 0.
    uiD3D = 9;
    // 0x105 is the projected bit with a count of 5, one above the highest count. The 9 put in
    // beforehand shows that the failing call itself writes the 0.
    EXPECT_FALSE(NSBTextureStage::ConvertTextureTransformFlags(0x105, uiD3D));
    EXPECT_EQ(uiD3D, 0u);
    NSBStateGroup kEmpty;
    EXPECT_FALSE(kEmpty.SetupTextureStageGroup(kTarget));
    EXPECT_FALSE(kEmpty.SetupSamplerGroup(kTarget));
}

// Covers the three outcomes for a sampler value: translated, passed on unchanged as for the border
// color, or dropped. With the map flag the entry's own value is ignored and the slot receives
// NO_VALUE, so the point filter in the first case doesn't arrive. Skip wins over the map flag, as
// the last case shows.
TEST(NSBTextureStageTranslationTest, SamplerStatesReachTheirSlotsOrAreDropped) {
    struct Case {
        const char* m_pcLabel;
        GroupEntry m_kEntry;
        bool m_bSet;
        std::uint32_t m_uiD3DValue;
    };
    const Case akCases[] = {
        {"MAGFILTER from the map", {kMap, TSAMP_MAGFILTER, TEXF_POINT}, true, kNone},
        {"ADDRESSU clamp", {kSave, TSAMP_ADDRESSU, TADDR_CLAMP}, true, D3DTADDRESS_CLAMP},
        {"ADDRESSW mirror once",
         {0, TSAMP_ADDRESSW, TADDR_MIRRORONCE},
         true,
         D3DTADDRESS_MIRRORONCE},
        {"ADDRESSV clamp to edge", {0, TSAMP_ADDRESSV, TADDR_CLAMPTOEDGE}, false, 0},
        {"MINFILTER pyramidal quad",
         {0, TSAMP_MINFILTER, TEXF_PYRAMIDALQUAD},
         true,
         D3DTEXF_PYRAMIDALQUAD},
        {"MIPFILTER gaussian quad",
         {0, TSAMP_MIPFILTER, TEXF_QUASSIANQUAD},
         true,
         D3DTEXF_GAUSSIANQUAD},
        {"MIPFILTER past the filters", {0, TSAMP_MIPFILTER, TEXF_QUASSIANQUAD + 1}, false, 0},
        {"BORDERCOLOR unchanged", {0, TSAMP_BORDERCOLOR, 0xFF00FF00}, true, 0xFF00FF00},
        {"MAXANISOTROPY unchanged", {0, TSAMP_MAXANISOTROPY, 8}, true, 8},
        {"DMAPOFFSET unchanged", {0, TSAMP_DMAPOFFSET, 3}, true, 3},
        {"a skipped entry", {kSkip | kMap, TSAMP_MAGFILTER, 0}, false, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        std::unique_ptr<NSBStateGroup> spGroup = GroupOf({kCase.m_kEntry});
        NiD3DTextureStageGroup kTarget;
        ASSERT_TRUE(spGroup->SetupSamplerGroup(kTarget));
        std::uint32_t uiValue = 0;
        bool bSave = false;
        bool bMap = false;
        // Sampler slots are looked up by engine code, unlike stage states, which the target keeps
        // under their Direct3D 9 numbers.
        EXPECT_EQ(kTarget.GetSamplerState(kCase.m_kEntry.m_uiState, uiValue, bSave, bMap),
                  kCase.m_bSet);
        EXPECT_EQ(kTarget.GetSamplerStateCount() + kTarget.GetSavedSamplerStateCount(),
                  kCase.m_bSet ? 1u : 0u);
        if (kCase.m_bSet) {
            EXPECT_EQ(uiValue, kCase.m_uiD3DValue);
            EXPECT_EQ(bSave, (kCase.m_kEntry.m_uiFlags & kSave) != 0);
            EXPECT_EQ(bMap, (kCase.m_kEntry.m_uiFlags & kMap) != 0);
        }
    }
    std::uint32_t uiD3D = 0;
    EXPECT_FALSE(NSBTextureStage::ConvertSamplerValue(13, 0, uiD3D));
}

// Runs the whole setup once: plain fields are copied, and both groups are translated into the
// single group of the renderer stage. Each source group holds one entry that arrives and one that
// is dropped, and the setup still succeeds.
TEST(NSBTextureStageSetupTest, ARendererStageGetsTheFieldsAndTheTranslatedGroups) {
    NSBTextureStage kStage;
    kStage.SetStage(1);
    kStage.SetTextureFlags(0x00030001);
    kStage.SetObjTextureFlags(0x0402);
    kStage.SetTextureTransformation(kafMatrix);
    kStage.SetTextureTransformFlags(TTFF_COUNT3);
    kStage.GetTextureStageGroup()->SetState(TSS_COLORARG1, TA_TEXTURE | TA_ALPHAREPLICATE, true);
    kStage.GetTextureStageGroup()->SetState(TSS_COLORARG1 + 1, 9, false); // dropped
    kStage.GetSamplerStageGroup()->SetState(TSAMP_MAGFILTER, kNone, false, true);
    kStage.GetSamplerStageGroup()->SetState(TSAMP_ADDRESSU, TADDR_CLAMPTOEDGE, false); // dropped

    NiD3DTextureStagePtr spD3DStage = new NiD3DTextureStage;
    ASSERT_TRUE(kStage.SetupD3DTextureStage(*spD3DStage));
    EXPECT_EQ(spD3DStage->GetStage(), 1u);
    EXPECT_EQ(spD3DStage->GetTextureFlags(), 0x00030001u);
    EXPECT_EQ(spD3DStage->GetObjTextureFlags(), 0x0402u);
    EXPECT_EQ(spD3DStage->GetTextureTransformFlags(), TTFF_COUNT3);
    // The stage was never told directly to use its transformation; setting the matrix and its
    // flags is enough for the renderer stage to have it in use.
    EXPECT_TRUE(spD3DStage->GetUseTextureTransformation());
    const D3DMATRIX& kMatrix = spD3DStage->GetTextureTransformation();
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        // The 16 floats fill the matrix row by row: element 13, which is -2, lands in m[3][1]. A
        // transposed copy would put it in m[1][3] and fail.
        EXPECT_EQ(kMatrix.m[ui / 4][ui % 4], kafMatrix[ui]) << ui;
    }
    NiD3DTextureStageGroup* pkGroup = spD3DStage->GetTextureStageGroup();
    ASSERT_NE(pkGroup, nullptr);
    std::uint32_t uiValue = 0;
    bool bSave = false;
    bool bMap = false;
    ASSERT_TRUE(pkGroup->GetStageState(D3DTSS_COLORARG1, uiValue, bSave));
    EXPECT_EQ(uiValue, 0x22u);
    EXPECT_TRUE(bSave);
    EXPECT_EQ(pkGroup->GetStageStateCount() + pkGroup->GetSavedStageStateCount(), 1u);
    ASSERT_TRUE(pkGroup->GetSamplerState(TSAMP_MAGFILTER, uiValue, bSave, bMap));
    EXPECT_EQ(uiValue, kNone);
    EXPECT_TRUE(bMap);
    EXPECT_EQ(pkGroup->GetMapFlagCount(), 1u);
    EXPECT_FALSE(pkGroup->GetSamplerState(TSAMP_ADDRESSU, uiValue, bSave, bMap));
}

// A missing stage group and an empty sampler group both count as nothing to apply. The setup must
// still answer true, although SetupSamplerGroup alone answers false for an empty group, and the
// state put into the renderer stage beforehand must survive.
TEST(NSBTextureStageSetupTest, EmptyOrMissingGroupsLeaveTheRendererGroupAlone) {
    NSBTextureStage kStage;
    kStage.GetSamplerStageGroup(); // made but empty
    NiD3DTextureStagePtr spD3DStage = new NiD3DTextureStage;
    spD3DStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    ASSERT_TRUE(kStage.SetupD3DTextureStage(*spD3DStage));
    EXPECT_EQ(spD3DStage->GetTextureStageGroup()->GetStageStateCount(), 1u);
    EXPECT_EQ(spD3DStage->GetTextureTransformFlags(), 0u);
    EXPECT_EQ(spD3DStage->GetTextureTransformation().m[3][3], 1.0f);
}

} // namespace
