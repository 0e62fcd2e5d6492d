// Stored implementations and their requirements: the records in their old and newest forms,
// the pass slots, records that do not read, and the binary shaders set up from them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/shaders/nsb/NSBImplementation.h"
#include "engine/shaders/nsb/NSBRequirements.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "engine/shaders/nsb/tests/NSBShaderFixtures.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"
#include "platform/d3d9/D3D9RenderStates.h"

namespace {

using namespace nsb_test;
using ni_shader_test::Reports;
namespace fx = nsb_fixture;

// Requirements with every field away from its start, the software flags both set.
constexpr std::uint32_t kWords[12] = {0xFFFF0200, 0xFFFE0300, 5, 0xA, 1, 1, 20, 4, 1, 3, 1, 1};

// Gives the first uiCount words of kWords in the chosen byte order: 10 for the old form, 12 for
// the new, one fewer for a record that ends early. The count must not go above 12, the size of the
// table.
Bytes RequirementWords(bool bSwap, std::uint32_t uiCount) {
    fx::Fields kFields(bSwap);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kFields.U32(kWords[ui]);
    }
    return kFields.Get();
}

// The getters are checked in the order of kWords. With bSoftwareWords false the last two words
// were not in the record, so both flags must still have the value false that a new object starts
// with.
void ExpectWords(const NSBRequirements& kRequirements, bool bSoftwareWords) {
    EXPECT_EQ(kRequirements.GetPSVersion(), 0xFFFF0200u);
    EXPECT_EQ(kRequirements.GetVSVersion(), 0xFFFE0300u);
    EXPECT_EQ(kRequirements.GetUserVersion(), 5u);
    EXPECT_EQ(kRequirements.GetPlatformFlags(), 0xAu);
    EXPECT_TRUE(kRequirements.UsesNiRenderState());
    EXPECT_TRUE(kRequirements.UsesNiLightState());
    EXPECT_EQ(kRequirements.GetBonesPerPartition(), 20u);
    EXPECT_EQ(kRequirements.GetBoneMatrixRegisters(), 4u);
    EXPECT_EQ(kRequirements.GetBoneCalcMethod(), 1u);
    EXPECT_EQ(kRequirements.GetBinormalTangentMethod(), 3u);
    EXPECT_EQ(kRequirements.GetSoftwareVPFallback(), bSoftwareWords);
    EXPECT_EQ(kRequirements.GetSoftwareVPRequired(), bSoftwareWords);
}

TEST_F(ReportTest, RequirementRecordsHoldTenWordsBefore0x00010007AndTwelveFrom) {
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint32_t m_uiWords;
    };
    const Case akCases[] = {
        {0x00010001, 10}, {0x00010004, 10}, {0x00010006, 10}, {0x00010007, 12}, {0x00010010, 12}};
    for (const Case& kCase : akCases) {
        for (bool bSwap : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << kCase.m_uiVersion << " swap " << bSwap);
            // The version has to be set before LoadBinary, which goes by it to decide whether the
            // two software words follow. At 0x00010006 it must stop after 10 words, or 40 bytes;
            // at 0x00010007 it must take 12 words, or 48 bytes. The check for no bytes left
            // catches a reader that stops too soon.
            ScopedReadVersion kVersion(kCase.m_uiVersion);
            Reader kReader(RequirementWords(bSwap, kCase.m_uiWords), bSwap);
            NSBRequirements kRequirements;
            ASSERT_TRUE(kRequirements.LoadBinary(kReader.Stream()));
            EXPECT_EQ(kReader.Left(), 0u);
            ExpectWords(kRequirements, kCase.m_uiWords == 12);

            // A word short fails.
            Reader kShort(RequirementWords(bSwap, kCase.m_uiWords - 1), bSwap);
            // The short records hold 9 or 11 words. The one of 11 shows that from 0x00010007 on
            // the last software word is required and is not filled in with a default.
            NSBRequirements kNot;
            EXPECT_FALSE(kNot.LoadBinary(kShort.Stream()));

            // Writers write all twelve whatever the version.
            NSBRequirements kWritten;
            Reader kFull(RequirementWords(bSwap, 12), bSwap);
            // All twelve words are read back only at a version that has them. Under an older
            // kVersion the load would stop after ten, and the software flags would be lost before
            // the save. This guard is declared after kVersion, so it is destroyed first and the
            // versions unwind in order.
            ScopedReadVersion kNewest(NSB_VERSION);
            ASSERT_TRUE(kWritten.LoadBinary(kFull.Stream()));
            EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return kWritten.SaveBinary(k); }),
                      RequirementWords(bSwap, 12));
        }
    }
}

// The implementation of the fixtures with one pass that asks for software processing.
fx::ImplementationFixture OnePass() {
    // The software flag is set on the implementation while the pass's own flag, the last value in
    // its braces, stays false. That lets the tests tell the two apart. Both program files have
    // names, so the record also covers strings inside a pass.
    fx::ImplementationFixture kFixture;
    kFixture.m_uiIndex = 3;
    kFixture.m_bSoftwareVP = true;
    kFixture.m_kPasses = {{"Skin", "skin.psh", "skin.vsh", false}};
    return kFixture;
}

TEST_F(ReportTest, ImplementationRecordsReadInEveryForm) {
    for (std::uint32_t uiVersion : fx::kVersions) {
        for (bool bSwap : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << uiVersion << " swap " << bSwap);
            ScopedReadVersion kVersion(uiVersion);
            // The record is built in the form of the same version the reader is set to. The two
            // must agree, since the loader takes the form from the current version.
            Reader kReader(fx::ImplementationRecord(uiVersion, bSwap, OnePass()), bSwap);
            NSBImplementation kImplementation;
            ASSERT_TRUE(kImplementation.LoadBinary(kReader.Stream()));
            EXPECT_EQ(kReader.Left(), 0u);

            EXPECT_STREQ(kImplementation.GetName(), fx::kImplementationName);
            EXPECT_STREQ(kImplementation.GetDesc(), fx::kImplementationDesc);
            // A field that an older form lacks must read as absent and must not shift the fields
            // after it. The class name comes in at 0x00010005, the user-defined data at 0x00010006
            // and the software words at 0x00010007, so a 0x00010005 record gives a class name but
            // no data set and no software flags.
            EXPECT_STREQ(kImplementation.GetClassName(),
                         uiVersion >= 0x00010005 ? fx::kClassName : nullptr);
            EXPECT_EQ(kImplementation.GetIndex(), 3u);
            const NSBRequirements* pkRequirements = kImplementation.PeekRequirements();
            ASSERT_NE(pkRequirements, nullptr);
            EXPECT_EQ(pkRequirements->GetPSVersion(), 0xFFFF0101u);
            EXPECT_EQ(pkRequirements->GetBinormalTangentMethod(), 2u);
            EXPECT_EQ(pkRequirements->GetSoftwareVPFallback(), uiVersion >= 0x00010007);
            EXPECT_EQ(kImplementation.GetUserDefinedDataSet() != nullptr, uiVersion >= 0x00010006);
            EXPECT_STREQ(kImplementation.GetPackingDef(), fx::kPackingDefName);
            ASSERT_NE(kImplementation.PeekRenderStateGroup(), nullptr);
            EXPECT_EQ(kImplementation.PeekRenderStateGroup()->GetStateCount(), 1u);
            // The pixel map is left out and the vertex map is there, so the loader must keep the
            // two slots apart: an absent first map must not take the second one's record.
            EXPECT_EQ(kImplementation.PeekPixelConstantMap(), nullptr);
            ASSERT_NE(kImplementation.PeekVertexConstantMap(), nullptr);
            EXPECT_EQ(kImplementation.PeekVertexConstantMap()->GetProgramType(),
                      NSBConstantMap::NSBCM_PROGRAM_VERTEX);
            ASSERT_EQ(kImplementation.GetPassCount(), 1u);
            ASSERT_NE(kImplementation.GetPass(0, false), nullptr);
            EXPECT_STREQ(kImplementation.GetPass(0, false)->GetName(), "Skin");
            EXPECT_STREQ(kImplementation.GetPass(0, false)->GetVertexShaderProgramFileDX9(),
                         "skin.vsh");
            // Files before 0x00010007 have no software word.
            EXPECT_EQ(kImplementation.GetSoftwareVertexProcessing(), uiVersion >= 0x00010007);
        }
    }
}

// No read version is set here, as saving is expected to give the newest form. Comparing whole
// records, byte for byte, also checks the order of fields, which a save followed by a load would
// miss if both sides had it wrong in the same way.
TEST_F(ReportTest, ImplementationsWriteTheNewestForm) {
    for (bool bSwap : {false, true}) {
        NSBImplementation kImplementation;
        fx::BuildImplementation(kImplementation, OnePass());
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return kImplementation.SaveBinary(k); }),
                  fx::ImplementationRecord(NSB_VERSION, bSwap, OnePass()));
    }
}

// Saves and loads an implementation at the newest version.
void RoundTrip(const NSBImplementation& kFrom, NSBImplementation& kTo) {
    // Bytes are written unswapped and read the same way. A failed ASSERT leaves only this helper
    // and not the test that called it, so the callers go on to check the loaded object themselves.
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kFrom.SaveBinary(k); });
    Reader kReader(kBytes);
    ASSERT_TRUE(kTo.LoadBinary(kReader.Stream()));
    EXPECT_EQ(kReader.Left(), 0u);
}

// Asking for slot 2 grows the list to three and leaves slot 1 empty. Saving writes the filled
// slots and not their positions, so the gap closes on loading: "Third" moves from slot 2 to slot
// 1. Code that keeps a pass by its slot number cannot rely on that number after a save and a load.
TEST_F(ReportTest, PassesAtSlotsZeroAndTwoAreSavedAsTwoAndLoadAtZeroAndOne) {
    NSBImplementation kImplementation;
    kImplementation.GetPass(0, true)->SetName("First");
    kImplementation.GetPass(2, true)->SetName("Third");
    EXPECT_EQ(kImplementation.GetPassCount(), 3u);
    EXPECT_EQ(kImplementation.GetNonEmptyPassCount(), 2u);

    NSBImplementation kLoaded;
    RoundTrip(kImplementation, kLoaded);
    ASSERT_EQ(kLoaded.GetPassCount(), 2u);
    EXPECT_STREQ(kLoaded.GetPass(0, false)->GetName(), "First");
    EXPECT_STREQ(kLoaded.GetPass(1, false)->GetName(), "Third");
    // Slot 2 is past the end of the loaded list; with false as the second argument the lookup
    // gives null and adds nothing.
    EXPECT_EQ(kLoaded.GetPass(2, false), nullptr);
}

TEST_F(ReportTest, AnImplementationWithoutRequirementsOrUserDataWritesZeroWords) {
    NSBImplementation kImplementation;
    kImplementation.SetName("I");
    const Bytes kBytes =
        Written(false, [&](NiMemStream& k) { return kImplementation.SaveBinary(k); });
    // Name "I" (5 bytes), no description, no class name, the index.
    EXPECT_EQ(U32At(kBytes, 13), NSBImplementation::NO_INDEX);
    EXPECT_EQ(U32At(kBytes, 17), 0u); // has requirements
    EXPECT_EQ(U32At(kBytes, 21), 0u); // has user-defined data

    NSBImplementation kLoaded;
    // Zero presence words must load as null objects and not as objects with default values,
    // because callers tell "no requirements" from "requirements of zero" by the pointer.
    RoundTrip(kImplementation, kLoaded);
    EXPECT_EQ(kLoaded.PeekRequirements(), nullptr);
    EXPECT_EQ(kLoaded.GetUserDefinedDataSet(), nullptr);
    EXPECT_EQ(kLoaded.PeekRenderStateGroup(), nullptr);
    EXPECT_EQ(kLoaded.PeekVertexConstantMap(), nullptr);
    EXPECT_EQ(kLoaded.GetPassCount(), 0u);
}

// One pass that needs software processing is enough, even behind one that does not. Loading raises
// the required flag on requirements that the record brought along, but it does not make
// requirements just to hold the flag.
TEST_F(ReportTest, ALoadedSoftwarePassMarksTheRequirementsAsNeedingSoftwareProcessing) {
    for (bool bRequirements : {true, false}) {
        fx::ImplementationFixture kFixture;
        kFixture.m_bRequirements = bRequirements;
        kFixture.m_kPasses = {{"Hardware", "", "", false}, {"Software", "", "", true}};
        Reader kReader(fx::ImplementationRecord(NSB_VERSION, false, kFixture));
        NSBImplementation kImplementation;
        ASSERT_TRUE(kImplementation.LoadBinary(kReader.Stream()));
        if (bRequirements) {
            // The record's own required word is 0.
            ASSERT_NE(kImplementation.PeekRequirements(), nullptr);
            EXPECT_TRUE(kImplementation.PeekRequirements()->GetSoftwareVPRequired());
        } else {
            EXPECT_EQ(kImplementation.PeekRequirements(), nullptr);
        }
    }
}

// Creating slot 3 in an empty list gives a count of 4 with slots 0 to 2 empty, so the count is the
// highest slot used plus one and not the number of passes. A later request for slot 1 fills the
// gap without changing the count.
TEST(NSBImplementationTest, GetPassCreatesOnlyWhenAskedAndKeepsWhatIsThere) {
    NSBImplementation kImplementation;
    EXPECT_EQ(kImplementation.GetPass(0, false), nullptr);
    EXPECT_EQ(kImplementation.GetPassCount(), 0u);
    NSBPass* pkFourth = kImplementation.GetPass(3, true);
    ASSERT_NE(pkFourth, nullptr);
    EXPECT_EQ(kImplementation.GetPassCount(), 4u);
    EXPECT_EQ(kImplementation.GetNonEmptyPassCount(), 1u);
    EXPECT_EQ(kImplementation.GetPass(1, false), nullptr);
    // Asking again must give the same object whatever the second argument is, since callers keep
    // the raw pointer. Replacing the pass here would lose what was set on it.
    EXPECT_EQ(kImplementation.GetPass(3, true), pkFourth);
    EXPECT_EQ(kImplementation.GetPass(3, false), pkFourth);
    NSBPass* pkSecond = kImplementation.GetPass(1, true);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NE(pkSecond, pkFourth);
    EXPECT_EQ(kImplementation.GetPassCount(), 4u);
    // Looking past the end without asking for creation must not grow the list.
    EXPECT_EQ(kImplementation.GetPass(9, false), nullptr);
    EXPECT_EQ(kImplementation.GetPassCount(), 4u);
}

// The Get calls make an object on first use and give the same one after that; the Peek calls show
// what is there and make nothing. The kind of a constant map is fixed by which getter made it, so
// a caller need not set the program type.
TEST(NSBImplementationTest, ObjectsMadeOnRequestKeepTheirKindAndStringsCopy) {
    NSBImplementation kImplementation;
    EXPECT_EQ(kImplementation.GetIndex(), NSBImplementation::NO_INDEX);
    EXPECT_EQ(kImplementation.PeekPixelConstantMap(), nullptr);
    NSBConstantMap* pkPixel = kImplementation.GetPixelConstantMap();
    EXPECT_EQ(pkPixel->GetProgramType(), NSBConstantMap::NSBCM_PROGRAM_PIXEL);
    EXPECT_EQ(kImplementation.GetPixelConstantMap(), pkPixel);
    EXPECT_EQ(kImplementation.GetVertexConstantMap()->GetProgramType(),
              NSBConstantMap::NSBCM_PROGRAM_VERTEX);
    EXPECT_EQ(kImplementation.GetRequirements(), kImplementation.GetRequirements());
    NSBStateGroup* pkGroup = kImplementation.GetRenderStateGroup();
    EXPECT_EQ(kImplementation.PeekRenderStateGroup(), pkGroup);

    char acName[] = "Skinned";
    kImplementation.SetName(acName);
    // Changing the caller's buffer after the call must not show in the name, so the setter has to
    // copy the text and not keep the pointer.
    acName[0] = 'X';
    EXPECT_STREQ(kImplementation.GetName(), "Skinned");
    // An empty string counts as none, just as nullptr does below. This agrees with the stored
    // form, where both are a zero length and read back as null.
    kImplementation.SetName("");
    EXPECT_EQ(kImplementation.GetName(), nullptr);
    kImplementation.SetPackingDef("Skin");
    kImplementation.SetPackingDef(nullptr);
    EXPECT_EQ(kImplementation.GetPackingDef(), nullptr);
}

TEST_F(ReportTest, ShortImplementationRecordsFailAtEveryLength) {
    // The three versions cover a form without a class name, the first one with it, and the newest
    // with all its fields. The whole records load in the test of every form above, so a failure
    // here comes from the cut alone.
    for (std::uint32_t uiVersion : {0x00010004u, 0x00010005u, NSB_VERSION}) {
        ScopedReadVersion kVersion(uiVersion);
        const Bytes kRecord = fx::ImplementationRecord(uiVersion, false, OnePass());
        for (std::size_t uiCut = 0; uiCut < kRecord.size(); uiCut++) {
            Reader kReader(Prefix(kRecord, uiCut));
            NSBImplementation kImplementation;
            EXPECT_FALSE(kImplementation.LoadBinary(kReader.Stream()))
                << std::hex << uiVersion << " cut at " << std::dec << uiCut;
        }
    }
}

// A record must not be able to ask for more memory than its own bytes could fill. The passes are
// cleared so that the pass count and the software word are the last eight bytes, which puts the
// count at size - 8.
TEST_F(ReportTest, HugeCountsAndLengthsFailBeforeAnythingIsSized) {
    fx::ImplementationFixture kFixture;
    kFixture.m_kPasses.clear();
    const Bytes kRecord = fx::ImplementationRecord(NSB_VERSION, false, kFixture);
    struct Case {
        const char* m_pcWhat;
        std::size_t m_uiAt;
    };
    // The pass count is the word before the software word at the end.
    const Case akCases[] = {{"name length", 0}, {"pass count", kRecord.size() - 8}};
    for (const Case& kCase : akCases) {
        for (std::uint32_t uiValue : {0xFFFFFFFFu, 0x10000000u}) {
            // Each case starts from a fresh copy, so exactly one word differs from a record that
            // is otherwise whole.
            Bytes kBytes = kRecord;
            // The value is copied in the machine's own byte order, which matches the unswapped
            // record on a little-endian machine. As a name length, 0xFFFFFFFF plus 1 for the
            // terminator would wrap to 0 in 32 bits.
            std::memcpy(&kBytes[kCase.m_uiAt], &uiValue, 4);
            Reader kReader(kBytes);
            NSBImplementation kImplementation;
            EXPECT_FALSE(kImplementation.LoadBinary(kReader.Stream())) << kCase.m_pcWhat;
        }
    }
}

// Binary shaders set up from implementations, on a headless renderer.
class SetupTest : public ni_shader_test::ProgramTest {
protected:
    void SetUp() override {
        // The base class must be set up first, because the renderer given to the shader below
        // comes from it.
        ni_shader_test::ProgramTest::SetUp();
        m_spShader = new NiBinaryShader;
        m_spShader->SetName("Glow");
        m_spShader->SetRenderer(m_spRenderer);
        m_spDesc = new NiShaderInfo;
        m_kImplementation.SetName("Skinned");
    }
    void TearDown() override {
        // The shader was given the renderer, so it is let go before the base class takes its own
        // state down.
        m_spShader = nullptr;
        m_spDesc = nullptr;
        ni_shader_test::ProgramTest::TearDown();
    }

    // Repeated calls within a test work on the same shader. That is how the tests below check that
    // a second setup replaces what the first one left behind.
    bool SetUpShader() { return m_kImplementation.SetupNiBinaryShader(*m_spShader, m_spDesc); }

    NiBinaryShaderPtr m_spShader;
    NiShaderInfoPtr m_spDesc;
    // Google Test makes a new fixture object for each test, so this starts without requirements,
    // maps or passes every time.
    NSBImplementation m_kImplementation;
};

// The values are all nonzero at first, so the zeros after the second setup can only come from that
// setup. An implementation without requirements must reset the shader and not leave the earlier
// values standing.
TEST_F(SetupTest, RequirementsAreCopiedAndAbsentOnesGiveZeros) {
    NSBRequirements* pkRequirements = m_kImplementation.GetRequirements();
    pkRequirements->SetUsesNiRenderState(true);
    pkRequirements->SetUsesNiLightState(true);
    pkRequirements->SetBonesPerPartition(30);
    pkRequirements->SetBinormalTangentMethod(2);
    pkRequirements->SetBoneMatrixRegisters(3);
    pkRequirements->SetBoneCalcMethod(1);
    ASSERT_TRUE(SetUpShader());
    EXPECT_TRUE(m_spShader->GetUsesNiRenderState());
    EXPECT_TRUE(m_spShader->GetUsesNiLightState());
    EXPECT_EQ(m_spShader->GetBonesPerPartition(), 30u);
    EXPECT_EQ(m_spShader->GetBinormalTangentMethod(), 2u);
    EXPECT_EQ(m_spShader->GetBoneMatrixRegisters(), 3u);
    EXPECT_EQ(m_spShader->GetBoneCalcMethod(), 1u);

    NSBImplementation kNone;
    ASSERT_TRUE(kNone.SetupNiBinaryShader(*m_spShader, m_spDesc));
    EXPECT_FALSE(m_spShader->GetUsesNiRenderState());
    EXPECT_FALSE(m_spShader->GetUsesNiLightState());
    EXPECT_EQ(m_spShader->GetBonesPerPartition(), 0u);
    EXPECT_EQ(m_spShader->GetBinormalTangentMethod(), 0u);
    EXPECT_EQ(m_spShader->GetBoneMatrixRegisters(), 0u);
    EXPECT_EQ(m_spShader->GetBoneCalcMethod(), 0u);
    // Setting up reads the requirements without making them; otherwise a later save would write a
    // record that nobody had asked for.
    EXPECT_EQ(kNone.PeekRequirements(), nullptr);
}

// A vertex program file for either platform is enough to need the definition, even with no pixel
// program beside it. A pass that names no files at all still sets up and still becomes a shader
// pass.
TEST_F(SetupTest, AVertexProgramNeedsAPackingDefinition) {
    struct Case {
        const char* m_pcWhat;
        const char* m_pcPixelFile;
        const char* m_pcVertexFile;
        const char* m_pcVertexFileXenon;
        const char* m_pcPackingDef;
        bool m_bSetsUp;
    };
    const Case akCases[] = {
        {"pixel only", "glow.psh", nullptr, nullptr, nullptr, true},
        {"nothing", nullptr, nullptr, nullptr, nullptr, true},
        {"DX9 vertex", "glow.psh", "glow.vsh", nullptr, nullptr, false},
        {"XENON vertex", nullptr, nullptr, "glow.xvu", nullptr, false},
        {"vertex with definition", "glow.psh", "glow.vsh", nullptr, "Skin", true},
    };
    // The report names both the shader and the implementation and is compared whole, so a change
    // to its wording or line breaks has to be made here too.
    const std::string kReport =
        "* ERROR: NSBImplementation::SetupNiBinaryShader\n"
        "    Failed to find packing definition for implementation that uses vertex shaders.\n"
        "    Shader Glow, implementation Skinned\n";
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Reports gather across cases. Without clearing them, the second failing case would find
        // two where one is expected.
        Reports().clear();
        // A new shader for each case makes sure that a pass count of 0 after a failure is not
        // hidden by passes from the case before.
        m_spShader = new NiBinaryShader;
        m_spShader->SetName("Glow");
        m_spShader->SetRenderer(m_spRenderer);
        NSBImplementation kImplementation;
        kImplementation.SetName("Skinned");
        kImplementation.SetPackingDef(kCase.m_pcPackingDef);
        NSBPass* pkPass = kImplementation.GetPass(0, true);
        pkPass->SetPixelShaderProgramFileDX9(kCase.m_pcPixelFile);
        pkPass->SetVertexShaderProgramFileDX9(kCase.m_pcVertexFile);
        pkPass->SetVertexShaderProgramFileXenon(kCase.m_pcVertexFileXenon);
        EXPECT_EQ(kImplementation.SetupNiBinaryShader(*m_spShader, m_spDesc), kCase.m_bSetsUp);
        if (kCase.m_bSetsUp) {
            EXPECT_TRUE(Reports().empty());
            ASSERT_EQ(m_spShader->GetPassCount(), 1u);
            ASSERT_NE(m_spShader->GetPass(0), nullptr);
            // EXPECT_STREQ takes two null pointers as equal, so the case without files checks that
            // the shader pass has no file name either.
            EXPECT_STREQ(m_spShader->GetPass(0)->GetPixelShaderProgramFileName(),
                         kCase.m_pcPixelFile);
        } else {
            ASSERT_EQ(Reports().size(), 1u);
            EXPECT_EQ(Reports()[0], kReport);
            // A refused setup must leave the shader without passes, so the check for the
            // definition has to come before any pass is added.
            EXPECT_EQ(m_spShader->GetPassCount(), 0u);
        }
    }
}

// Empty slots are skipped and the rest move up in order, the same closing of gaps as when saving:
// slot 2 becomes shader pass 1. The file names show which pass went where.
TEST_F(SetupTest, PassesAtSlotsZeroAndTwoBecomeShaderPassesZeroAndOne) {
    m_kImplementation.GetPass(0, true)->SetPixelShaderProgramFileDX9("first.psh");
    m_kImplementation.GetPass(2, true)->SetPixelShaderProgramFileDX9("third.psh");
    // The flag is set once on the implementation, after the passes were made, and has to reach
    // both of them during setup.
    m_kImplementation.SetSoftwareVertexProcessing(true);
    ASSERT_TRUE(SetUpShader());
    ASSERT_EQ(m_spShader->GetPassCount(), 2u);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NiD3DPass* pkPass = m_spShader->GetPass(ui);
        ASSERT_NE(pkPass, nullptr) << ui;
        EXPECT_STREQ(pkPass->GetPixelShaderProgramFileName(), ui == 0 ? "first.psh" : "third.psh");
        EXPECT_TRUE(pkPass->GetSoftwareVertexProcessing()) << ui;
    }
    EXPECT_EQ(m_spShader->GetPass(2), nullptr);
    // The implementation's software flag reaches its own passes too.
    EXPECT_TRUE(m_kImplementation.GetPass(0, false)->GetSoftwareVertexProcessing());
    EXPECT_TRUE(m_kImplementation.GetPass(2, false)->GetSoftwareVertexProcessing());
}

TEST_F(SetupTest, AnEmptyRenderStateGroupGivesNoneAndAFilledOneItsStates) {
    // Asking for the group makes an empty one. The shader must then get no group at all, so having
    // a group object in the implementation does not mean that there are states to apply.
    m_kImplementation.GetRenderStateGroup();
    ASSERT_TRUE(SetUpShader());
    EXPECT_EQ(m_spShader->GetRenderStateGroup(), nullptr);

    // The state is set under its NSB number and looked up below under the Direct3D one, so the
    // setup has to translate the state. The value and the save flag pass through as they are.
    m_kImplementation.GetRenderStateGroup()->SetState(NSBRenderStates::NSB_RS_ZENABLE, D3DZB_TRUE,
                                                      true);
    ASSERT_TRUE(SetUpShader());
    NiD3DRenderStateGroup* pkGroup = m_spShader->GetRenderStateGroup();
    ASSERT_NE(pkGroup, nullptr);
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    ASSERT_TRUE(pkGroup->GetRenderState(D3DRS_ZENABLE, uiValue, bSaved));
    EXPECT_EQ(uiValue, static_cast<std::uint32_t>(D3DZB_TRUE));
    EXPECT_TRUE(bSaved);

    // Set up again from an emptied group: the group held goes (the leak check sees it).
    m_kImplementation.GetRenderStateGroup()->ClearStateGroup();
    ASSERT_TRUE(SetUpShader());
    EXPECT_EQ(m_spShader->GetRenderStateGroup(), nullptr);
}

TEST_F(SetupTest, ConstantMapsAreBuiltAndAbsentOnesClearTheShaders) {
    const float afTint[4] = {1, 2, 3, 4};
    // The four floats of afTint make 16 bytes, the size given for the data.
    ASSERT_TRUE(m_kImplementation.GetVertexConstantMap()->AddEntry("Tint", 0x10000007, 0, 0, 1,
                                                                   nullptr, 16, 16, afTint, true));
    // This map is put on the shader by hand. The implementation has no pixel map, so the setup
    // must take it off again; otherwise the shader would go on using constants that belong to an
    // earlier setup.
    NiD3DShaderConstantMapPtr spOld = new NiDX9ShaderConstantMap(m_spRenderer);
    m_spShader->SetPixelConstantMap(spOld);
    ASSERT_TRUE(SetUpShader());
    ASSERT_NE(m_spShader->GetVertexConstantMap(), nullptr);
    EXPECT_EQ(m_spShader->GetVertexConstantMap()->GetEntryCount(), 1u);
    EXPECT_EQ(m_spShader->GetPixelConstantMap(), nullptr);

    // A map of no entries builds none.
    NSBImplementation kEmpty;
    // The getter makes a vertex map with no entries. The shader still holds the one built above,
    // so null afterwards shows that an empty map clears the slot just as an absent one does.
    kEmpty.GetVertexConstantMap();
    ASSERT_TRUE(kEmpty.SetupNiBinaryShader(*m_spShader, m_spDesc));
    EXPECT_EQ(m_spShader->GetVertexConstantMap(), nullptr);
    EXPECT_EQ(m_spShader->GetPixelConstantMap(), nullptr);
}

} // namespace
