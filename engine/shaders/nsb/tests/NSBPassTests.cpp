// Passes: stages made on request, the record in its three program-name forms with the
// user-data gate, its bad input, and the renderer pass it fills.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/nsb/NSBPass.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/tests/NSBStageTestSupport.h"
#include "platform/d3d9/D3D9RenderStates.h"
#include "platform/d3d9/D3D9StageStates.h"

namespace {

using namespace nsb_test;

// Str
//   A program text as a string; "(none)" for none.
std::string Str(const char* pcText) {
    // A std::string must not be built from null, so a missing name gets a text of its own, which
    // can then be compared and printed like the others.
    return pcText ? pcText : "(none)";
}

// Asking for one slot fills the gap below it: on an empty pass GetStage(3, true) makes stages 0 to
// 3 and gives each its index. With false the call just looks up, and returns null past the end.
TEST(NSBPassTest, GetStageCreatesEverySlotUpToTheIndexWithItsOwnIndex) {
    NSBPass kPass;
    EXPECT_EQ(kPass.GetStage(0, false), nullptr);
    NSBTextureStage* pkStage = kPass.GetStage(3, true);
    ASSERT_NE(pkStage, nullptr);
    EXPECT_EQ(kPass.GetStageCount(), 4u);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        ASSERT_NE(kPass.GetStage(ui, false), nullptr) << ui;
        EXPECT_EQ(kPass.GetStage(ui, false)->GetStage(), ui);
    }
    EXPECT_EQ(kPass.GetStage(3, false), pkStage);
    EXPECT_EQ(kPass.GetStage(3, true), pkStage);
    EXPECT_EQ(kPass.GetStage(4, false), nullptr);
    // Growing again keeps the stages there are and numbers the new ones.
    NSBTextureStage* pkFirst = kPass.GetStage(0, false);
    EXPECT_EQ(kPass.GetStage(5, true)->GetStage(), 5u);
    EXPECT_EQ(kPass.GetStage(4, false)->GetStage(), 4u);
    // A stage keeps its address while the pass grows, so a pointer taken earlier still refers to a
    // stage of this pass.
    EXPECT_EQ(kPass.GetStage(0, false), pkFirst);
    EXPECT_EQ(kPass.GetStageCount(), 6u);
}

// The Peek methods look without making, so null tells that a part was never asked for. The Get
// methods make the part when it is missing, and the map getters also set the program type that
// tells a pixel map from a vertex map.
TEST(NSBPassTest, GroupsAndMapsAreMadeOnRequestWithTheirProgramTypes) {
    NSBPass kPass;
    EXPECT_EQ(kPass.PeekRenderStateGroup(), nullptr);
    EXPECT_EQ(kPass.PeekPixelConstantMap(), nullptr);
    EXPECT_EQ(kPass.PeekVertexConstantMap(), nullptr);
    EXPECT_EQ(kPass.GetPixelConstantMap()->GetProgramType(), NSBConstantMap::NSBCM_PROGRAM_PIXEL);
    EXPECT_EQ(kPass.GetVertexConstantMap()->GetProgramType(), NSBConstantMap::NSBCM_PROGRAM_VERTEX);
    NSBStateGroup* pkGroup = kPass.GetRenderStateGroup();
    EXPECT_EQ(kPass.PeekRenderStateGroup(), pkGroup);
    EXPECT_EQ(kPass.GetRenderStateGroup(), pkGroup);
    EXPECT_FALSE(kPass.HasVertexProgram());
    // A Xenon file name alone counts as a vertex program; no DX9 name is needed.
    kPass.SetVertexShaderProgramFileXenon("v.xvu");
    EXPECT_TRUE(kPass.HasVertexProgram());
    kPass.SetVertexShaderProgramFileXenon("");
    EXPECT_FALSE(kPass.HasVertexProgram());
}

// FillPass
//   A pass with every field set and two stages.
void FillPass(NSBPass& kPass) {
    kPass.SetName("Lit");
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    const float fValue = 0.5f;
    spSet->GetBlock("Wind", true)->AddEntry("Speed", 4, 4, 4, &fValue, true);
    kPass.SetUserDefinedDataSet(spSet);
    kPass.GetRenderStateGroup()->SetState(27, 1, true);
    kPass.SetPixelShaderProgramFileDX9("lit.psh");
    kPass.SetPixelShaderProgramFileXenon("lit.xpu");
    kPass.SetPixelShaderProgramEntryPoint("pmain");
    kPass.SetPixelShaderProgramShaderTarget("ps_2_0");
    // The temporary vector lives until the end of this statement, so its pointer is valid during
    // the call and not after it.
    kPass.GetPixelConstantMap()->AddEntry("Tint", 0x10000007, 0, 0, 1, nullptr, 16, 16,
                                          std::vector<float>{1, 2, 3, 4}.data(), true);
    kPass.SetVertexShaderProgramFileDX9("lit.vsh");
    kPass.SetVertexShaderProgramFileXenon("lit.xvu");
    kPass.SetVertexShaderProgramEntryPoint("vmain");
    kPass.SetVertexShaderProgramShaderTarget("vs_2_0");
    kPass.GetVertexConstantMap()->AddEntry("WorldViewProj", 0x20000000, 0, 0, 4, nullptr, 0, 0,
                                           nullptr, false);
    kPass.SetSoftwareVertexProcessing(true);
    // Creating stage 1 also creates stage 0, which the next line fetches without the create flag.
    // In the other order that lookup would return null and be dereferenced.
    kPass.GetStage(1, true)->SetObjTextureFlags(0x0102);
    kPass.GetStage(0, false)->GetSamplerStageGroup()->SetState(0, 2, false);
}

TEST(NSBPassTest, APassReadsBackEqualInBothByteOrders) {
    NSBPass kPass;
    FillPass(kPass);
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "swapped" : "unswapped");
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return kPass.SaveBinary(k); });
        NSBPass kRead;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
        EXPECT_EQ(kReader.Left(), 0u);
        EXPECT_STREQ(kRead.GetName(), "Lit");
        ASSERT_NE(kRead.GetUserDefinedDataSet(), nullptr);
        EXPECT_NE(kRead.GetUserDefinedDataSet()->GetBlock("Wind", false), nullptr);
        EXPECT_EQ(kRead.PeekRenderStateGroup()->FindState(27)->GetValue(), 1u);
        EXPECT_STREQ(kRead.GetPixelShaderProgramFileXenon(), "lit.xpu");
        EXPECT_STREQ(kRead.GetPixelShaderProgramShaderTarget(), "ps_2_0");
        EXPECT_STREQ(kRead.GetVertexShaderProgramFileDX9(), "lit.vsh");
        EXPECT_STREQ(kRead.GetVertexShaderProgramEntryPoint(), "vmain");
        EXPECT_NE(kRead.PeekPixelConstantMap()->GetEntry("Tint"), nullptr);
        EXPECT_NE(kRead.PeekVertexConstantMap()->GetEntry("WorldViewProj"), nullptr);
        EXPECT_TRUE(kRead.GetSoftwareVertexProcessing());
        ASSERT_EQ(kRead.GetStageCount(), 2u);
        EXPECT_EQ(kRead.GetStage(1, false)->GetObjTextureFlags(), 0x0102u);
        EXPECT_NE(kRead.GetStage(0, false)->PeekSamplerStageGroup(), nullptr);
        // Writing the read pass again must give the same bytes. This covers values without a check
        // of their own above, such as the contents of the constant maps and the sampler state of
        // stage 0.
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return kRead.SaveBinary(k); }), kBytes);
    }
}

TEST(NSBPassTest, AnEmptyPassWritesTheSmallestRecord) {
    NSBPass kPass;
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kPass.SaveBinary(k); });
    // The name length, the words that announce optional parts and the stage count are all zero
    // when nothing is set, so the whole record is zero bytes.
    EXPECT_EQ(kBytes, Bytes(NSBPass::MIN_RECORD_BYTES, 0));
    NSBPass kRead;
    Reader kReader(kBytes);
    ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
    EXPECT_EQ(kRead.GetUserDefinedDataSet(), nullptr);
    // A zero word in the record must leave the part null and not make an empty one, or the Peek
    // methods would report parts that were never stored.
    EXPECT_EQ(kRead.PeekRenderStateGroup(), nullptr);
    EXPECT_EQ(kRead.PeekPixelConstantMap(), nullptr);
    EXPECT_EQ(kRead.GetStageCount(), 0u);
}

// The program texts of a pass, in the order of its getters.
struct Programs {
    const char* m_apcPixel[4];  // DX9 file, XENON file, entry point, target
    const char* m_apcVertex[4]; // the same
};

// A null in the expected table stands for a name the pass must not have. The slot number in the
// message follows the order of the arrays, so "pixel 1" means the Xenon file of the pixel program.
void ExpectPrograms(const NSBPass& kPass, const Programs& kExpected) {
    const char* apcPixel[4] = {
        kPass.GetPixelShaderProgramFileDX9(), kPass.GetPixelShaderProgramFileXenon(),
        kPass.GetPixelShaderProgramEntryPoint(), kPass.GetPixelShaderProgramShaderTarget()};
    const char* apcVertex[4] = {
        kPass.GetVertexShaderProgramFileDX9(), kPass.GetVertexShaderProgramFileXenon(),
        kPass.GetVertexShaderProgramEntryPoint(), kPass.GetVertexShaderProgramShaderTarget()};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(Str(apcPixel[ui]), Str(kExpected.m_apcPixel[ui])) << "pixel " << ui;
        EXPECT_EQ(Str(apcVertex[ui]), Str(kExpected.m_apcVertex[ui])) << "vertex " << ui;
    }
}

// Pass0x00010001
//   No user-data word; render states of one entry; the pixel program one file, the vertex
//   program a file, entry point and target; no maps; software processing; one stage without
//   object flags.
Bytes Pass0x00010001(bool bSwap) {
    Fields kFields(bSwap);
    // After the name come a word announcing the render states, the entry count 1, the save flag,
    // and state 0 with value 7. TheOldestRecordGivesTheRenderStatesAndTheStage looks for exactly
    // this state.
    kFields.Text("Old").U32(1).U32(1).U32(NSBStateGroup::SAVE).U32(0).U32(7).Text("");
    // The word right behind the single pixel text says that no constant map follows. A reader
    // expecting an entry point here would take that word for a text length.
    kFields.Text("old.psh").U32(0);
    kFields.Text("old.vsh").Text("main").Text("vs_1_1").U32(0);
    kFields.U32(1).U32(1);
    PutStage(kFields, "T0", 0, 0x5, false);
    return kFields.Get();
}

// Pass0x00010005
//   No user-data word; no render states; each program two obsolete files, the DX9 file, entry
//   point and target; a pixel map of no entries in its three lists; no stages.
Bytes Pass0x00010005(bool bSwap) {
    Fields kFields(bSwap);
    kFields.Text("Mid").U32(0);
    // The two obsolete names stand before the DX9 name. The reader has to consume them to stay in
    // step, but keeps neither: the expected Xenon name for this record is null.
    kFields.Text("p.xbox").Text("p.ps2").Text("mid.psh").Text("pm").Text("ps_1_4");
    kFields.U32(1).U32(1).U32(0).U32(0).U32(0).U32(0);
    kFields.Text("v.xbox").Text("v.ps2").Text("mid.vsh").Text("vm").Text("vs_1_1").U32(0);
    kFields.U32(0).U32(0);
    return kFields.Get();
}

// Pass0x00010008
//   A user-data word 1 with an empty set; no render states; both programs in the current
//   form; no maps; two stages without object flags.
Bytes Pass0x00010008(bool bSwap) {
    Fields kFields(bSwap);
    // The 1 announces a user-data set and the 0 behind it is the set's own content, so the pass
    // gets a set that holds nothing. The last 0 belongs to the render states.
    kFields.Text("New").U32(1).U32(0).U32(0);
    kFields.Text("new.psh").Text("new.xpu").Text("").Text("ps_2_0").U32(0);
    kFields.Text("new.vsh").Text("new.xvu").Text("vmain").Text("vs_2_0").U32(0);
    kFields.U32(0).U32(2);
    PutStage(kFields, "T0", 0, 0x1, false);
    PutStage(kFields, "T1", 1, 0x2, false);
    return kFields.Get();
}

TEST(NSBPassTest, OlderRecordsReadUnderTheirVersionGates) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        // A builder is stored instead of finished bytes, because each record is made once per byte
        // order.
        Bytes (*m_pfnRecord)(bool);
        Programs m_kPrograms;
        bool m_bUserData;
        bool m_bRenderStates;
        bool m_bSoftwareVP;
        std::uint32_t m_uiStages;
    };
    // The Xenon name shows how the three forms differ. At 0x00010001 the single file name serves
    // for both, so old.psh appears twice; at 0x00010005 there is no Xenon name; at 0x00010008 the
    // record brings its own, new.xpu.
    const Case akCases[] = {
        {"0x00010001",
         0x00010001,
         &Pass0x00010001,
         {{"old.psh", "old.psh", nullptr, nullptr}, {"old.vsh", "old.vsh", "main", "vs_1_1"}},
         false,
         true,
         true,
         1},
        {"0x00010005",
         0x00010005,
         &Pass0x00010005,
         {{"mid.psh", nullptr, "pm", "ps_1_4"}, {"mid.vsh", nullptr, "vm", "vs_1_1"}},
         false,
         false,
         false,
         0},
        {"0x00010008",
         0x00010008,
         &Pass0x00010008,
         {{"new.psh", "new.xpu", nullptr, "ps_2_0"}, {"new.vsh", "new.xvu", "vmain", "vs_2_0"}},
         true,
         false,
         false,
         2},
    };
    for (const Case& kCase : akCases) {
        for (bool bSwap : {false, true}) {
            SCOPED_TRACE(std::string(kCase.m_pcLabel) + (bSwap ? " swapped" : ""));
            // LoadBinary receives just the stream, so the version to read comes from this scope
            // object. It has to be alive before the load starts, and it ends with the loop pass so
            // that the next case can set its own.
            ScopedReadVersion kVersion(kCase.m_uiVersion);
            NSBPass kPass;
            Reader kReader(kCase.m_pfnRecord(bSwap), bSwap);
            ASSERT_TRUE(kPass.LoadBinary(kReader.Stream()));
            // Bytes left over would mean that a version gate skipped a field which this form
            // contains.
            EXPECT_EQ(kReader.Left(), 0u);
            ExpectPrograms(kPass, kCase.m_kPrograms);
            EXPECT_EQ(kPass.GetUserDefinedDataSet() != nullptr, kCase.m_bUserData);
            EXPECT_EQ(kPass.PeekRenderStateGroup() != nullptr, kCase.m_bRenderStates);
            EXPECT_EQ(kPass.GetSoftwareVertexProcessing(), kCase.m_bSoftwareVP);
            ASSERT_EQ(kPass.GetStageCount(), kCase.m_uiStages);
            for (std::uint32_t ui = 0; ui < kCase.m_uiStages; ui++) {
                const NSBTextureStage* pkStage = kPass.GetStage(ui, false);
                ASSERT_NE(pkStage, nullptr);
                EXPECT_EQ(pkStage->GetStage(), ui);
                EXPECT_EQ(pkStage->GetObjTextureFlags(), 0u);
                // The expected value differs per stage, 1 for stage 0 and 2 for stage 1, so stages
                // read in the wrong order or from the wrong place are noticed.
                EXPECT_EQ(pkStage->GetTextureTransformation()[0], static_cast<float>(ui + 1));
            }
        }
    }
}

TEST(NSBPassTest, TheOldestRecordGivesTheRenderStatesAndTheStage) {
    ScopedReadVersion kVersion(0x00010001);
    NSBPass kPass;
    Reader kReader(Pass0x00010001(false));
    ASSERT_TRUE(kPass.LoadBinary(kReader.Stream()));
    const NSBStateGroup::NSBSGEntry* pkEntry = kPass.PeekRenderStateGroup()->FindState(0);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->GetValue(), 7u);
    EXPECT_TRUE(pkEntry->IsSaved());
    EXPECT_EQ(kPass.GetStage(0, false)->GetTextureFlags(), 0x5u);
    EXPECT_STREQ(kPass.GetStage(0, false)->GetName(), "T0");
}

TEST(NSBPassTest, AUserDataWordOf0LeavesNone) {
    ScopedReadVersion kVersion(0x00010006);
    Fields kFields(false);
    // The first 0 is the user-data word, which version 0x00010005 does not have and 0x00010006
    // does; the second is for the render states. Read without that gate, the rest of the record
    // would be one word out of step.
    kFields.Text("").U32(0).U32(0);
    kFields.Text("").Text("").Text("a.psh").Text("").Text("").U32(0);
    kFields.Text("").Text("").Text("").Text("").Text("").U32(0);
    kFields.U32(0).U32(0);
    NSBPass kPass;
    Reader kReader(kFields.Get());
    ASSERT_TRUE(kPass.LoadBinary(kReader.Stream()));
    EXPECT_EQ(kReader.Left(), 0u);
    EXPECT_EQ(kPass.GetUserDefinedDataSet(), nullptr);
    EXPECT_STREQ(kPass.GetPixelShaderProgramFileDX9(), "a.psh");
    EXPECT_FALSE(kPass.HasVertexProgram());
}

// GetMinRecordBytes has to equal the size of the smallest valid record of the version in force. A
// larger value would turn good records away, and a smaller one would let through pass counts that
// the remaining bytes cannot hold.
TEST(NSBPassTest, TheSmallestRecordOfEachFormIsTheBoundForPassCounts) {
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint32_t m_uiUserDataWords; // 0 or 1
        std::uint32_t m_uiPixelStrings;
        std::uint32_t m_uiVertexStrings;
    };
    // All forms share six fields: the name, the render-state word, two map words, the software
    // word and the stage count. Adding the columns, 0x00010001 has 6 + 0 + 1 + 3 = 10 fields,
    // 0x00010006 has 17 and 0x00010008 has 15, so the minimum does not simply grow with the
    // version.
    const Case akCases[] = {
        {0x00010001, 0, 1, 3}, {0x00010002, 0, 5, 5}, {0x00010005, 0, 5, 5}, {0x00010006, 1, 5, 5},
        {0x00010007, 1, 5, 5}, {0x00010008, 1, 4, 4}, {0x00010010, 1, 4, 4},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << std::hex << kCase.m_uiVersion);
        // Both GetMinRecordBytes and LoadBinary depend on this version, so it must be set before
        // either is called.
        ScopedReadVersion kVersion(kCase.m_uiVersion);
        Fields kFields(false);
        kFields.Text("");
        for (std::uint32_t ui = 0; ui < kCase.m_uiUserDataWords; ui++) {
            kFields.U32(0);
        }
        kFields.U32(0);
        for (std::uint32_t ui = 0; ui < kCase.m_uiPixelStrings; ui++) {
            kFields.Text("");
        }
        kFields.U32(0);
        for (std::uint32_t ui = 0; ui < kCase.m_uiVertexStrings; ui++) {
            kFields.Text("");
        }
        kFields.U32(0).U32(0).U32(0);
        const Bytes kBytes = kFields.Get();
        EXPECT_EQ(kBytes.size(), NSBPass::GetMinRecordBytes());
        NSBPass kPass;
        Reader kReader(kBytes);
        ASSERT_TRUE(kPass.LoadBinary(kReader.Stream()));
        EXPECT_EQ(kReader.Left(), 0u);
    }
}

TEST(NSBPassTest, ShortRecordsHugeCountsAndLengthsFailCleanly) {
    NSBPass kPass;
    FillPass(kPass);
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kPass.SaveBinary(k); });
    // The filled pass has its optional parts present, so the cuts fall inside the data set, the
    // groups, the maps and the stages as well as between them. The full length is left out, as it
    // loads.
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        NSBPass kRead;
        Reader kReader(Prefix(kBytes, uiCut));
        EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiCut;
    }
    {
        // The version is confined to this block; the checks further down read in the current form
        // again.
        ScopedReadVersion kVersion(0x00010008);
        const Bytes kOld = Pass0x00010008(false);
        for (std::size_t uiCut = 0; uiCut < kOld.size(); uiCut++) {
            NSBPass kRead;
            Reader kReader(Prefix(kOld, uiCut));
            EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiCut;
        }
    }
    // A stage count that the bytes left cannot hold fails before anything is made: an empty
    // pass whose count says 0xFFFFFFFF, and one that says 1 with 99 bytes behind it.
    constexpr std::size_t kCountAt = NSBPass::MIN_RECORD_BYTES - 4;
    // The stage count is the last word of the smallest record, and four 0xFF bytes make 0xFFFFFFFF
    // in either byte order.
    Bytes kHuge(NSBPass::MIN_RECORD_BYTES, 0);
    for (std::size_t ui = kCountAt; ui < kCountAt + 4; ui++) {
        kHuge[ui] = 0xFF;
    }
    NSBPass kRead;
    Reader kHugeReader(kHuge);
    EXPECT_FALSE(kRead.LoadBinary(kHugeReader.Stream()));
    EXPECT_EQ(kRead.GetStageCount(), 0u);
    // The tail is one byte short of the smallest stage record, the nearest case on the failing
    // side of the bound.
    Bytes kOne(NSBPass::MIN_RECORD_BYTES + NSBTextureStage::MIN_RECORD_BYTES - 1, 0);
    kOne[kCountAt] = 1;
    Reader kOneReader(kOne);
    EXPECT_FALSE(kRead.LoadBinary(kOneReader.Stream()));
    // A name longer than the record.
    Bytes kLong = kBytes;
    // The record starts with the name length, 3 for Lit. Setting its two low bytes makes it 65535,
    // more than the bytes that follow.
    kLong[0] = 0xFF;
    kLong[1] = 0xFF;
    Reader kLongReader(kLong);
    EXPECT_FALSE(NSBPass().LoadBinary(kLongReader.Stream()));
}

// The renderer passes filled from stored passes, on a headless renderer (its pools, its
// texture-stage maximum and the renderer the constant maps are made for).
class NSBPassSetupTest : public ni_dx9_test::RendererTargetTest {
protected:
    // The renderer comes first, because the stage maximum and the pools depend on it. A failed
    // ASSERT in SetUp makes googletest skip the test body, so the tests can use m_spD3DPass
    // without a check.
    void SetUp() override {
        ni_dx9_test::RendererTargetTest::SetUp();
        MakeRenderer();
        m_uiMaxStages = NiD3DTextureStage::GetMaxTextureBlendStages();
        m_spDesc = new NiShaderInfo;
        m_spD3DPass = NiD3DPass::CreateNewPass();
        ASSERT_TRUE(m_spD3DPass);
    }
    // The pass and the shader info are let go before the base teardown, so that they do not
    // outlive what the base class set up. The stage maximum is static and would otherwise stay
    // lowered for later tests.
    void TearDown() override {
        m_spD3DPass = nullptr;
        m_spDesc = nullptr;
        NiD3DTextureStage::SetMaxTextureBlendStages(m_uiMaxStages);
        ni_dx9_test::RendererTargetTest::TearDown();
    }

    // AddConstant
    //   A float constant entry of that key into a map.
    static void AddConstant(NSBConstantMap& kMap, const char* pcKey) {
        // ASSERT_TRUE returns from this helper alone: a failure is recorded, but the calling test
        // goes on.
        const float fValue = 0.5f;
        ASSERT_TRUE(kMap.AddEntry(pcKey, 0x10000004, 0, 0, 1, nullptr, 4, 4, &fValue, true));
    }

    std::uint32_t m_uiMaxStages = 0;
    NiShaderInfoPtr m_spDesc;
    NiD3DPassPtr m_spD3DPass;
};

TEST_F(NSBPassSetupTest, ARendererPassGetsStatesMapsProgramsAndStages) {
    NSBPass kPass;
    kPass.GetRenderStateGroup()->SetState(NSBRenderStates::LookupRenderState("FOGCOLOR"),
                                          0xFF102030, true);
    AddConstant(*kPass.GetVertexConstantMap(), "Scale");
    kPass.SetPixelShaderProgramFileDX9("lit.psh");
    // With both file names set, the check for lit.psh below proves that the DX9 name is the one
    // passed on.
    kPass.SetPixelShaderProgramFileXenon("lit.xpu");
    kPass.SetPixelShaderProgramShaderTarget("ps_2_0");
    kPass.SetVertexShaderProgramFileDX9("lit.vsh");
    kPass.SetVertexShaderProgramEntryPoint("vmain");
    kPass.SetSoftwareVertexProcessing(true);
    // State 0 with value 3 is in the stored numbering. Setup translates both: they come out below
    // as D3DTSS_COLOROP, which is 1 in Direct3D, and D3DTOP_MODULATE, which is 4.
    kPass.GetStage(1, true)->GetTextureStageGroup()->SetState(0, 3, false);
    kPass.GetStage(0, false)->SetTextureFlags(0x11);
    // Maps held before: the pixel one is let go as the pass has none, the vertex one replaced.
    NSBConstantMapPtr spOther = new NSBConstantMap;
    spOther->SetProgramType(NSBConstantMap::NSBCM_PROGRAM_VERTEX);
    AddConstant(*spOther, "Old");
    const NiD3DShaderConstantMapPtr spHeld = spOther->GetD3DSCM_Vertex(m_spRenderer, m_spDesc);
    ASSERT_NE(spHeld, nullptr);
    // The same map goes into both slots, so the pass holds it twice beside spHeld. A reference
    // count of 1 after the setup proves that both slots released it.
    m_spD3DPass->SetPixelConstantMap(spHeld);
    m_spD3DPass->SetVertexConstantMap(spHeld);

    ASSERT_TRUE(kPass.SetupShaderPass(*m_spD3DPass, m_spDesc));
    NiD3DRenderStateGroup* pkGroup = m_spD3DPass->GetRenderStateGroup();
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_TRUE(pkGroup->IsPooled());
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    ASSERT_TRUE(pkGroup->GetRenderState(D3DRS_FOGCOLOR, uiValue, bSaved));
    EXPECT_EQ(uiValue, 0xFF102030u);
    EXPECT_TRUE(bSaved);
    ASSERT_NE(m_spD3DPass->GetVertexConstantMap(), nullptr);
    EXPECT_NE(m_spD3DPass->GetVertexConstantMap()->GetEntry("Scale"), nullptr);
    EXPECT_EQ(m_spD3DPass->GetPixelConstantMap(), nullptr);
    EXPECT_EQ(Str(m_spD3DPass->GetPixelShaderProgramFileName()), "lit.psh");
    // The stored pass has no pixel entry point, and the renderer pass must show that as null and
    // not as some default name.
    EXPECT_EQ(m_spD3DPass->GetPixelShaderProgramEntryPoint(), nullptr);
    EXPECT_EQ(Str(m_spD3DPass->GetPixelShaderProgramShaderTarget()), "ps_2_0");
    EXPECT_EQ(Str(m_spD3DPass->GetVertexShaderProgramFileName()), "lit.vsh");
    EXPECT_EQ(Str(m_spD3DPass->GetVertexShaderProgramEntryPoint()), "vmain");
    EXPECT_EQ(m_spD3DPass->GetVertexShaderProgramShaderTarget(), nullptr);
    EXPECT_TRUE(m_spD3DPass->GetSoftwareVertexProcessing());
    ASSERT_EQ(m_spD3DPass->GetStageCount(), 2u);
    EXPECT_EQ(m_spD3DPass->GetStage(0)->GetTextureFlags(), 0x11u);
    EXPECT_TRUE(m_spD3DPass->GetStage(0)->IsPooled());
    EXPECT_EQ(m_spD3DPass->GetStage(1)->GetStage(), 1u);
    ASSERT_TRUE(m_spD3DPass->GetStage(1)->GetTextureStageGroup()->GetStageState(D3DTSS_COLOROP,
                                                                                uiValue, bSaved));
    EXPECT_EQ(uiValue, DWORD{D3DTOP_MODULATE});
    EXPECT_EQ(spHeld->GetRefCount(), 1u);
    // The stored pass is unchanged.
    EXPECT_EQ(kPass.PeekPixelConstantMap(), nullptr);
    EXPECT_EQ(kPass.GetStageCount(), 2u);
}

TEST_F(NSBPassSetupTest, TheGroupHeldBeforeGoesBackAndTheStagesHeldAreFilledAgain) {
    NiD3DPool<NiD3DRenderStateGroup>* pkGroups = NiD3DRenderStateGroup::GetGroupPool();
    ASSERT_NE(pkGroups, nullptr);
    NiD3DRenderStateGroup* pkOld = NiD3DRenderStateGroup::GetFreeGroup();
    pkOld->SetRenderState(D3DRS_ZENABLE, 0, false);
    m_spD3DPass->SetRenderStateGroup(pkOld);
    NiD3DTextureStagePtr spHeld = NiD3DTextureStage::CreateNewStage();
    m_spD3DPass->SetStage(0, spHeld);
    // The count is taken after pkOld has left the pool. The setup takes one more group and gives
    // pkOld back, minus one and plus one, so the number must come out the same.
    const std::uint32_t uiFree = pkGroups->GetFreeCount();

    NSBPass kPass;
    kPass.GetRenderStateGroup()->SetState(NSBRenderStates::LookupRenderState("FOGCOLOR"), 1, false);
    kPass.GetStage(0, true)->SetTextureFlags(0x22);
    ASSERT_TRUE(kPass.SetupShaderPass(*m_spD3DPass, m_spDesc));
    // One group taken, the old one back.
    EXPECT_EQ(pkGroups->GetFreeCount(), uiFree);
    EXPECT_NE(m_spD3DPass->GetRenderStateGroup(), nullptr);
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    // The depth state of the old group must not appear in the new one, even if the pool hands the
    // same object out again later.
    EXPECT_FALSE(
        m_spD3DPass->GetRenderStateGroup()->GetRenderState(D3DRS_ZENABLE, uiValue, bSaved));
    // The stage already in the slot is filled again and not replaced, so other holders of it see
    // the new flags.
    EXPECT_EQ(m_spD3DPass->GetStage(0), spHeld);
    EXPECT_EQ(spHeld->GetTextureFlags(), 0x22u);

    // A pass without states (or with an empty group) leaves the renderer pass without a group.
    NSBPass kPlain;
    // This call makes a group with no states in it, which the setup must treat like having no
    // group.
    kPlain.GetRenderStateGroup();
    ASSERT_TRUE(kPlain.SetupShaderPass(*m_spD3DPass, m_spDesc));
    EXPECT_EQ(m_spD3DPass->GetRenderStateGroup(), nullptr);
    // The group in use went back and none was taken, so one more is free than at the count above.
    EXPECT_EQ(pkGroups->GetFreeCount(), uiFree + 1);
    EXPECT_EQ(m_spD3DPass->GetVertexConstantMap(), nullptr);
    EXPECT_EQ(m_spD3DPass->GetPixelShaderProgramFileName(), nullptr);
}

TEST_F(NSBPassSetupTest, AStageCountAboveTheRenderersMaximumFails) {
    NiD3DTextureStage::SetMaxTextureBlendStages(2);
    NSBPass kPass;
    // Two stages equal the maximum of 2, which is still allowed. Asking for index 2 below makes
    // three, the first count that must fail.
    kPass.GetStage(1, true);
    EXPECT_TRUE(kPass.SetupShaderPass(*m_spD3DPass, m_spDesc));
    EXPECT_EQ(m_spD3DPass->GetStageCount(), 2u);
    kPass.GetStage(2, true);
    // A fresh pass is needed because m_spD3DPass already has two stages; a count of 0 on this one
    // shows that the failed setup added none.
    NiD3DPassPtr spOther = NiD3DPass::CreateNewPass();
    EXPECT_FALSE(kPass.SetupShaderPass(*spOther, m_spDesc));
    EXPECT_EQ(spOther->GetStageCount(), 0u);
}

} // namespace
