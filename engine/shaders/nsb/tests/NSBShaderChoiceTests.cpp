// The stored shader against the device: the capabilities read from the renderer, the validity
// of an implementation, the choice among several, and the binary shader GetD3DShader makes
// with its data, global texture-stage variables and vertex declaration.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "platform/d3d9/D3D9VertexValues.h"
#include "platform/d3d9/SystemDescription.h"

namespace {

// The high word tells pixel (0xFFFF) from vertex (0xFFFE) versions, and the low word holds major
// and minor, so 0xFFFF0200 is 2.0. Within one kind, versions can be compared as plain integers.
// Across kinds, any vertex version is below any pixel version, which the minimum checks further
// down rely on.
constexpr std::uint32_t PS_2_0 = 0xFFFF0200;
constexpr std::uint32_t PS_3_0 = 0xFFFF0300;
constexpr std::uint32_t VS_2_0 = 0xFFFE0200;
constexpr std::uint32_t VS_3_0 = 0xFFFE0300;

// Caps
//   What the renderer reports for a device of shader model 2.0, with or without software
//   vertex processing.
NSBShader::HardwareCaps Caps(bool bSoftware) {
    // Filled in by hand so that validity and choice can be tested without making a device. The
    // values match what the first fixture test reads from a real 2.0 renderer; if GetHardwareCaps
    // changes, both have to change together.
    NSBShader::HardwareCaps kCaps;
    kCaps.m_uiMaxPSVersion = PS_2_0;
    kCaps.m_uiMinPSVersion = 0xFFFF0000;
    kCaps.m_uiCurrPSVersion = PS_2_0;
    kCaps.m_uiMaxVSVersion = VS_2_0;
    kCaps.m_uiMinVSVersion = 0xFFFE0000;
    kCaps.m_uiCurrVSVersion = VS_2_0;
    // Minimum and maximum are equal, so the user range is a single value: a demand of 0xFFFE0100
    // lies above it, while a demand of 0 asks for nothing.
    kCaps.m_uiMaxUserVersion = 0xFFFE0000;
    kCaps.m_uiMinUserVersion = 0xFFFE0000;
    kCaps.m_uiCurrUserVersion = 0xFFFE0000;
    // This is a bit mask. A demand of 0xA shares bit 0x2 and passes; a demand of 4 shares no bit
    // and fails.
    kCaps.m_uiPlatformFlags = 2;
    kCaps.m_bSWVertexProcessing = bSoftware;
    return kCaps;
}

// What an implementation demands.
struct Demand {
    // Zero or false in a field means no demand. The test tables fill these fields by position, as
    // in {0, VS_3_0, 0, 0, false, true}, so reordering them would quietly change the cases, the
    // first four being of one type.
    std::uint32_t m_uiPS = 0;
    std::uint32_t m_uiVS = 0;
    std::uint32_t m_uiUser = 0;
    std::uint32_t m_uiPlatform = 0;
    bool m_bRequired = false;
    bool m_bFallback = false;
};

// Require
//   The implementation's requirements set to the demand.
void Require(NSBImplementation* pkImplementation, const Demand& kDemand) {
    // GetRequirements makes the object when the implementation has none, so even an empty Demand
    // leaves requirements behind. An implementation with none at all is therefore tested
    // separately, without this helper.
    NSBRequirements* pkRequirements = pkImplementation->GetRequirements();
    pkRequirements->SetPSVersion(kDemand.m_uiPS);
    pkRequirements->SetVSVersion(kDemand.m_uiVS);
    pkRequirements->SetUserVersion(kDemand.m_uiUser);
    pkRequirements->SetPlatformFlags(kDemand.m_uiPlatform);
    pkRequirements->SetSoftwareVPRequired(kDemand.m_bRequired);
    pkRequirements->SetSoftwareVPFallback(kDemand.m_bFallback);
}

// Each test starts with an empty stored shader named "Choice" and the base fixture's renderer.
// Tests whose result depends on the device's abilities call MakeDevice first, then add
// implementations and ask for a shader or a choice.
class NSBShaderChoiceTest : public ni_shader_test::ProgramTest {
protected:
    void TearDown() override {
        // Members are destroyed only after TearDown has returned, so the stored shader is let go
        // here, while everything the base fixture is about to take down still exists.
        m_spStored = nullptr;
        ni_shader_test::ProgramTest::TearDown();
    }

    // MakeDevice
    //   The fixture's renderer replaced by one of that device kind (DEVDESC_...) with those
    //   shader versions (the renderer library started again to describe the machine anew);
    //   the test stops when none is made.
    void MakeDevice(std::uint32_t uiDevice, DWORD uiVertexVersion, DWORD uiPixelVersion) {
        // The old renderer goes before its library is shut down. The new description is then set
        // after the library has started and before Create, so that the renderer is made on a
        // machine with the wanted shader versions.
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        NiDX9RendererInit();
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        kSystem.Adapters[0].Hal.Caps.VertexShaderVersion = uiVertexVersion;
        kSystem.Adapters[0].Hal.Caps.PixelShaderVersion = uiPixelVersion;
        d3d9::SetSystemDescription(kSystem);
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, ni_dx9_test::TargetWindow(),
                                             ni_dx9_test::TargetWindow(), 0, uiDevice);
        ASSERT_TRUE(m_spRenderer);
        // The library's start made a shader factory of its own: the reports go to ours.
        NiShaderFactory::SetInstance(m_spShaderFactory);
        NiShaderFactory::SetErrorCallback(&ni_shader_test::CollectReport);
    }

    // AddImplementation
    //   Implementation uiIndex of the stored shader with that demand and a user data set of
    //   its own, to tell which one a binary shader was made from.
    NSBImplementation* AddImplementation(std::uint32_t uiIndex, const Demand& kDemand) {
        // The index picks the slot, and slots may be left empty: adding only index 1 leaves slot 0
        // without an implementation.
        const std::string kName = "impl" + std::to_string(uiIndex);
        NSBImplementation* pkImplementation =
            m_spStored->GetImplementation(kName.c_str(), true, uiIndex);
        Require(pkImplementation, kDemand);
        // MadeFrom recognises an implementation by the address of this set, so each one needs its
        // own. It works because the binary shader refers to the stored set itself and not to a
        // copy.
        pkImplementation->SetUserDefinedDataSet(new NSBUserDefinedDataSet);
        return pkImplementation;
    }

    // MadeFrom
    //   The index of the implementation a binary shader was made from; -1 for none.
    int MadeFrom(const NiBinaryShader* pkShader) const {
        if (!pkShader) {
            return -1;
        }
        for (std::uint32_t ui = 0; ui < m_spStored->GetImplementationCount(); ui++) {
            NSBImplementation* pkImplementation = m_spStored->GetImplementationByIndex(ui);
            // Empty slots give null and are stepped over. The test compares pointers, so an
            // implementation without a set would match a shader without one; AddImplementation
            // rules that out for its own.
            if (pkImplementation && pkImplementation->GetUserDefinedDataSet() ==
                                        pkShader->GetImplementationUserDefinedDataSet()) {
                return static_cast<int>(ui);
            }
        }
        return -1;
    }

    // Set up with each fixture object, before SetUp runs, so no renderer is needed at this point.
    NSBShaderPtr m_spStored = MakeStored();

private:
    static NSBShaderPtr MakeStored() {
        NSBShaderPtr spStored = new NSBShader;
        // The expected error reports contain this name, so changing it means changing them.
        spStored->SetName("Choice");
        return spStored;
    }
};

} // namespace

// The maximum and current versions must both come from the device, while the minimums, user
// versions and platform mask are fixed. Only the software flag varies: it is true for mixed and
// software vertex devices and false for the pure and hardware ones.
TEST_F(NSBShaderChoiceTest, TheCapabilitiesComeFromTheRendererAndItsDevice) {
    struct Case {
        std::uint32_t m_uiDevice;
        bool m_bSoftware;
    };
    const Case akCases[] = {
        {NiDX9Renderer::DEVDESC_PURE, false},
        {NiDX9Renderer::DEVDESC_HAL_HWVERTEX, false},
        {NiDX9Renderer::DEVDESC_HAL_MIXEDVERTEX, true},
        {NiDX9Renderer::DEVDESC_HAL_SWVERTEX, true},
    };
    for (const Case& kCase : akCases) {
        // Each round replaces the renderer. The capabilities are held by value, so nothing from
        // the previous device is carried over.
        MakeDevice(kCase.m_uiDevice, VS_2_0, PS_2_0);
        const NSBShader::HardwareCaps kCaps = NSBShader::GetHardwareCaps(m_spRenderer);
        EXPECT_EQ(kCaps.m_uiMaxPSVersion, PS_2_0) << kCase.m_uiDevice;
        EXPECT_EQ(kCaps.m_uiMinPSVersion, 0xFFFF0000u);
        EXPECT_EQ(kCaps.m_uiCurrPSVersion, PS_2_0);
        EXPECT_EQ(kCaps.m_uiMaxVSVersion, VS_2_0);
        EXPECT_EQ(kCaps.m_uiMinVSVersion, 0xFFFE0000u);
        EXPECT_EQ(kCaps.m_uiCurrVSVersion, VS_2_0);
        EXPECT_EQ(kCaps.m_uiMaxUserVersion, 0xFFFE0000u);
        EXPECT_EQ(kCaps.m_uiMinUserVersion, 0xFFFE0000u);
        EXPECT_EQ(kCaps.m_uiCurrUserVersion, 0xFFFE0000u);
        EXPECT_EQ(kCaps.m_uiPlatformFlags, 2u);
        EXPECT_EQ(kCaps.m_bSWVertexProcessing, kCase.m_bSoftware) << kCase.m_uiDevice;
    }
}

TEST(NSBShaderValidity, ImplementationsAgainstAShaderModel2Device) {
    struct Case {
        const char* m_pcName;
        Demand m_kDemand;
        bool m_bSoftwareDevice;
        // The expected grade: 0 is unusable, 1 is usable, and 2 is usable with both the pixel and
        // the vertex version equal to the device's. No demand at all gives 1, not 2.
        std::uint32_t m_uiValid;
        // Whether the check must also have marked the implementation for software vertex
        // processing.
        bool m_bSoftwareVP;
    };
    // Fields left out of a demand are zero. VS_3_0 exceeds the maximum 0xFFFE0200, so it passes
    // only when the fallback is allowed and the device can process vertices in software, and it is
    // then marked. PS_3_0 fails even with both software flags, since software processing covers
    // vertices alone. A pixel demand of 0xFFFE0200 fails because it lies below the minimum
    // 0xFFFF0000.
    const Case akCases[] = {
        {"no requirements", {}, false, 1, false},
        {"exact versions", {PS_2_0, VS_2_0}, false, 2, false},
        {"lower versions", {0xFFFF0101, 0xFFFE0101}, false, 1, false},
        {"vs_3_0 with fallback on a hardware device",
         {0, VS_3_0, 0, 0, false, true},
         false,
         0,
         false},
        {"vs_3_0 with fallback on a software device",
         {0, VS_3_0, 0, 0, false, true},
         true,
         1,
         true},
        {"vs_3_0 without fallback on a software device", {0, VS_3_0}, true, 0, false},
        {"ps_3_0 with everything", {PS_3_0, 0, 0, 0, true, true}, true, 0, false},
        {"platform 4", {0, 0, 0, 4}, false, 0, false},
        {"platform DX9", {0, 0, 0, 2}, false, 1, false},
        {"platforms DX9 and XENON", {0, 0, 0, 0xA}, false, 1, false},
        {"software required on a hardware device", {0, 0, 0, 0, true}, false, 0, false},
        {"software required on a software device", {PS_2_0, VS_2_0, 0, 0, true}, true, 2, true},
        {"user version above", {0, 0, 0xFFFE0100}, false, 0, false},
        {"a pixel version below the minimum", {0xFFFE0200}, false, 0, false},
        {"a vertex version below the minimum", {0, 0xFFFD0200}, false, 0, false},
    };
    for (const Case& kCase : akCases) {
        // A new object for each case, because the software mark survives a later check and would
        // spoil the next result.
        NSBImplementation kImplementation;
        Require(&kImplementation, kCase.m_kDemand);
        // Besides grading, the call may set the software mark on the implementation, so the
        // expectation on the mark has to come after it.
        EXPECT_EQ(NSBShader::IsImplementationValid(&kImplementation, Caps(kCase.m_bSoftwareDevice)),
                  kCase.m_uiValid)
            << kCase.m_pcName;
        EXPECT_EQ(kImplementation.GetSoftwareVertexProcessing(), kCase.m_bSoftwareVP)
            << kCase.m_pcName;
    }

    // Without requirements at all, and without an implementation.
    NSBImplementation kBare;
    EXPECT_EQ(NSBShader::IsImplementationValid(&kBare, Caps(false)), 1u);
    // The check must look at missing requirements without creating them.
    EXPECT_EQ(kBare.PeekRequirements(), nullptr);
    EXPECT_EQ(NSBShader::IsImplementationValid(nullptr, Caps(true)), 0u);
    // The flag, once set, stays.
    NSBImplementation kMarked;
    // On this hardware device nothing would set the mark, so finding it still there shows that the
    // check does not clear it. An implementation used with several devices thus carries the mark
    // from one to the next.
    kMarked.SetSoftwareVertexProcessing(true);
    EXPECT_EQ(NSBShader::IsImplementationValid(&kMarked, Caps(false)), 1u);
    EXPECT_TRUE(kMarked.GetSoftwareVertexProcessing());
}

// The same rule as in the validity table, now through real devices and GetD3DShader. Of the six
// combinations, only the two with both the fallback and software vertex processing yield a shader.
TEST_F(NSBShaderChoiceTest, Vs30NeedsTheFallbackAndSoftwareProcessingOnThe20Device) {
    struct Case {
        std::uint32_t m_uiDevice;
        bool m_bFallback;
        bool m_bMade;
    };
    const Case akCases[] = {
        {NiDX9Renderer::DEVDESC_PURE, true, false},
        {NiDX9Renderer::DEVDESC_HAL_MIXEDVERTEX, true, true},
        {NiDX9Renderer::DEVDESC_HAL_SWVERTEX, true, true},
        {NiDX9Renderer::DEVDESC_PURE, false, false},
        {NiDX9Renderer::DEVDESC_HAL_MIXEDVERTEX, false, false},
        {NiDX9Renderer::DEVDESC_HAL_SWVERTEX, false, false},
    };
    for (const Case& kCase : akCases) {
        MakeDevice(kCase.m_uiDevice, VS_2_0, PS_2_0);
        // A new stored shader for each device: slot 0 would otherwise still hold the
        // implementation of the previous round, possibly with its software mark set.
        m_spStored = new NSBShader;
        m_spStored->SetName("Choice");
        NSBImplementation* pkImplementation =
            AddImplementation(0, {0, VS_3_0, 0, 0, false, kCase.m_bFallback});
        // Cleared so that an error from an earlier round cannot satisfy the check for this one.
        ni_shader_test::Reports().clear();
        // The pointer lives inside the loop body, so the shader is released before the next
        // MakeDevice drops the renderer and shuts the library down.
        NiRefPtr<NiBinaryShader> spShader =
            m_spStored->GetD3DShader(m_spRenderer, NSBShader::ANY_IMPLEMENTATION);
        EXPECT_EQ(spShader != nullptr, kCase.m_bMade)
            << kCase.m_uiDevice << " fallback " << kCase.m_bFallback;
        EXPECT_EQ(pkImplementation->GetSoftwareVertexProcessing(), kCase.m_bMade);
        // The error must appear exactly when no shader is made; a successful fallback to software
        // is not reported under this text.
        EXPECT_EQ(
            ni_shader_test::HasReport("* ERROR: Unable to find usable implementation for Choice\n"),
            !kCase.m_bMade);
    }

    // Pixel-shader version 3.0 is never usable there.
    MakeDevice(NiDX9Renderer::DEVDESC_HAL_SWVERTEX, VS_2_0, PS_2_0);
    m_spStored = new NSBShader;
    // Both software flags are set on a software device, the most favourable case, and the pixel
    // demand still rules it out.
    AddImplementation(0, {PS_3_0, 0, 0, 0, true, true});
    EXPECT_EQ(m_spStored->GetD3DShader(m_spRenderer, 0), nullptr);
    EXPECT_EQ(m_spStored->ChooseImplementation(m_spRenderer), nullptr);
}

TEST_F(NSBShaderChoiceTest, TheRequestedNumberIsUsedWhenUsableAndReportedAsAsked) {
    MakeDevice(NiDX9Renderer::DEVDESC_PURE, VS_2_0, PS_2_0);
    // On this device the three grade as 1, 2 and 0: usable, exact, and unusable.
    AddImplementation(0, {});
    AddImplementation(1, {PS_2_0, VS_2_0});
    AddImplementation(2, {PS_3_0});
    struct Case {
        std::uint32_t m_uiRequest;
        int m_iMadeFrom;
    };
    // The second column is the implementation actually used. A request for 1 is honoured, while 2,
    // 3 and 7 end at 0, the first usable one.
    const Case akCases[] = {
        // Any: the first usable in index order; the exact match of 1 gives no preference.
        {0xFFFFFFFF, 0},
        {1, 1},
        {0, 0},
        // 2 is unusable on the device; 3 and 7 are past the implementations.
        {2, 0},
        {3, 0},
        {7, 0},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiBinaryShader> spShader =
            m_spStored->GetD3DShader(m_spRenderer, kCase.m_uiRequest);
        ASSERT_TRUE(spShader) << kCase.m_uiRequest;
        EXPECT_EQ(MadeFrom(spShader), kCase.m_iMadeFrom) << kCase.m_uiRequest;
        // The shader keeps the number that was asked for, even when another implementation took
        // its place: a request for 7 reports 7 though it was made from 0. This is why MadeFrom
        // compares data sets instead.
        EXPECT_EQ(spShader->GetImplementation(), kCase.m_uiRequest);
        EXPECT_STREQ(spShader->GetName(), "Choice");
        EXPECT_EQ(spShader->GetD3DRenderer(), m_spRenderer);
        EXPECT_EQ(spShader->GetNSBShader(), m_spStored);
        EXPECT_EQ(spShader->GetShaderUserDefinedDataSet(), m_spStored->GetUserDefinedDataSet());
    }
    // Replacing an unusable or absent number is silent; only finding nothing usable is an error.
    EXPECT_TRUE(ni_shader_test::Reports().empty());
}

TEST_F(NSBShaderChoiceTest, AnEmptySlotOrAnImplementationThatMissesTheCurrentVersionsIsPassed) {
    // Slot 0 empty, slot 1 usable only below the maximum, slot 2 fitting.
    AddImplementation(1, {PS_3_0});
    AddImplementation(2, {PS_2_0});
    NSBShader::HardwareCaps kCaps = Caps(false);
    // The maximum is now 3.0 while the current version stays 2.0. Implementation 1 is therefore
    // valid, but choosing also compares with the current version, so the choice passes on to 2.
    kCaps.m_uiMaxPSVersion = PS_3_0;
    EXPECT_EQ(NSBShader::IsImplementationValid(m_spStored->GetImplementationByIndex(1), kCaps), 1u);
    EXPECT_EQ(m_spStored->ChooseImplementation(kCaps), m_spStored->GetImplementationByIndex(2));

    // Above the current vertex version only with software processing in use.
    NSBShaderPtr spOther = new NSBShader;
    NSBImplementation* pkSoftware = spOther->GetImplementation("sw", true, 0);
    Require(pkSoftware, {0, VS_3_0});
    kCaps = Caps(true);
    // With the vertex maximum raised to 3.0 the demand is within limits, so the validity check has
    // no reason to mark it for software. Until the mark is set by hand, it stays above the current
    // 2.0 and is not chosen.
    kCaps.m_uiMaxVSVersion = VS_3_0;
    EXPECT_EQ(spOther->ChooseImplementation(kCaps), nullptr);
    pkSoftware->SetSoftwareVertexProcessing(true);
    EXPECT_EQ(spOther->ChooseImplementation(kCaps), pkSoftware);
}

TEST_F(NSBShaderChoiceTest, EveryImplementationIsTestedBeforeTheChoice) {
    AddImplementation(0, {});
    // Implementation 0 already satisfies the choice, yet this one must still be checked, since the
    // check is what sets its software mark. A loop that stopped at the first usable implementation
    // would leave the mark unset and fail the last expectation.
    NSBImplementation* pkLater = AddImplementation(1, {0, VS_3_0, 0, 0, false, true});
    EXPECT_EQ(m_spStored->ChooseImplementation(Caps(true)),
              m_spStored->GetImplementationByIndex(0));
    EXPECT_TRUE(pkLater->GetSoftwareVertexProcessing());
}

TEST_F(NSBShaderChoiceTest, TheBinaryShaderKeepsItsStoredShaderAlive) {
    NSBImplementation* pkImplementation = AddImplementation(0, {});
    NSBPass* pkPass = pkImplementation->GetPass(0, true);
    ASSERT_TRUE(pkPass);
    // The renderer map borrows the constant's data from the stored map.
    const float afTint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(pkPass->GetVertexConstantMap()->AddEntry("Tint", 0x10000007, 0, 2, 1, nullptr, 16,
                                                         4, afTint, true));
    NiRefPtr<NiBinaryShader> spShader = m_spStored->GetD3DShader(m_spRenderer, 0);
    ASSERT_TRUE(spShader);
    EXPECT_EQ(spShader->GetPassCount(), 1u);
    NiD3DShaderConstantMap* pkMap = spShader->GetPass(0)->GetVertexConstantMap();
    ASSERT_TRUE(pkMap);

    // The library lets the stored shader go; the binary shader still reads it.
    NSBShader* pkStored = m_spStored;
    m_spStored = nullptr;
    ASSERT_EQ(spShader->GetNSBShader(), pkStored);
    EXPECT_STREQ(spShader->GetNSBShader()->GetName(), "Choice");
    EXPECT_EQ(spShader->GetImplementationUserDefinedDataSet(),
              spShader->GetNSBShader()->GetImplementationByIndex(0)->GetUserDefinedDataSet());
    NiRefPtr<NiD3DVertexShader> spProgram = new NiD3DVertexShader(m_spRenderer);
    const NiTransform kWorld;
    const NiBound kBound;
    // The call is expected to return false here even though it delivers the constant: the register
    // read next must hold the four tint values, taken from the stored map after the release.
    EXPECT_FALSE(pkMap->SetShaderConstants(spProgram, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, kWorld, kBound, 0, false));
    EXPECT_EQ(VertexFloats(2, 1), std::vector<float>(afTint, afTint + 4));
}

TEST_F(NSBShaderChoiceTest, UserDataSetsAreAttachedByPassIndex) {
    m_spStored->SetUserDefinedDataSet(new NSBUserDefinedDataSet);
    NSBImplementation* pkImplementation = AddImplementation(0, {});
    NSBPass* pkFirst = pkImplementation->GetPass(0, true);
    // Asking for pass 2 right after pass 0 leaves index 1 without a pass.
    NSBPass* pkThird = pkImplementation->GetPass(2, true);
    pkFirst->SetUserDefinedDataSet(new NSBUserDefinedDataSet);
    pkThird->SetUserDefinedDataSet(new NSBUserDefinedDataSet);
    NiRefPtr<NiBinaryShader> spShader = m_spStored->GetD3DShader(m_spRenderer, 0);
    ASSERT_TRUE(spShader);
    EXPECT_EQ(spShader->GetShaderUserDefinedDataSet(), m_spStored->GetUserDefinedDataSet());
    EXPECT_EQ(spShader->GetImplementationUserDefinedDataSet(),
              pkImplementation->GetUserDefinedDataSet());
    EXPECT_EQ(spShader->GetPassUserDefinedDataSet(0), pkFirst->GetUserDefinedDataSet());
    // The gap keeps its number: index 1 gives null, and the third pass's set stays at 2 instead of
    // moving down.
    EXPECT_EQ(spShader->GetPassUserDefinedDataSet(1), nullptr);
    EXPECT_EQ(spShader->GetPassUserDefinedDataSet(2), pkThird->GetUserDefinedDataSet());
}

TEST_F(NSBShaderChoiceTest, ThePackingDefinitionBecomesTheVertexDeclaration) {
    NSBPackingDef* pkDef = m_spStored->GetPackingDef("Lit", true);
    ASSERT_TRUE(pkDef);
    // The arguments run stream, register, parameter, type, method, usage and usage index. The
    // third entry below thus has stream 1, method 2, usage 5 (texture coordinate) and index 1,
    // each chosen so that a mix-up would show.
    pkDef->AddPackingEntry(0, 0, NSBPackingDef::NIPOSITION, NSBPackingDef::PDT_FLOAT3, 0, 0, 0);
    pkDef->AddPackingEntry(0, 3, NSBPackingDef::NINORMAL, NSBPackingDef::PDT_NORMSHORT4, 0,
                           NSBPackingDef::USAGE_NONE, 0);
    pkDef->AddPackingEntry(1, 7, NSBPackingDef::NITEXCOORD0, NSBPackingDef::PDT_FLOAT2, 2, 5, 1);
    NSBImplementation* pkImplementation = AddImplementation(0, {});
    // The implementation refers to the definition by name, and the name is looked up in the stored
    // shader when a binary shader is made. Changing it later affects the next GetD3DShader, not a
    // shader already made.
    pkImplementation->SetPackingDef("Lit");

    NiRefPtr<NiBinaryShader> spShader = m_spStored->GetD3DShader(m_spRenderer, 0);
    ASSERT_TRUE(spShader);
    NiD3DShaderDeclaration* pkDecl = spShader->GetShaderDecl();
    ASSERT_TRUE(pkDecl);
    EXPECT_EQ(pkDecl->GetStreamCount(), 2u);
    // Stream 0 needs two entries and stream 1 only one; the declaration has room for two in each.
    EXPECT_EQ(pkDecl->GetEntriesPerStream(), 2u);
    // Streams 0, 0, 1: entries 0, 1, 0.
    const NiShaderDeclarationBase::ShaderRegisterEntry* pkPosition = pkDecl->GetEntry(0, 0);
    const NiShaderDeclarationBase::ShaderRegisterEntry* pkNormal = pkDecl->GetEntry(0, 1);
    const NiShaderDeclarationBase::ShaderRegisterEntry* pkCoords = pkDecl->GetEntry(1, 0);
    ASSERT_TRUE(pkPosition && pkNormal && pkCoords);
    EXPECT_EQ(pkPosition->m_iParameter, NSBPackingDef::NIPOSITION);
    EXPECT_EQ(pkPosition->m_uiType, D3DDECLTYPE_FLOAT3);
    EXPECT_EQ(pkPosition->m_uiUsage, D3DDECLUSAGE_POSITION);
    // No usage given: the parameter's own.
    EXPECT_EQ(pkNormal->m_iParameter, NSBPackingDef::NINORMAL);
    EXPECT_EQ(pkNormal->m_uiType, D3DDECLTYPE_SHORT4N);
    EXPECT_EQ(pkNormal->m_uiUsage, D3DDECLUSAGE_NORMAL);
    EXPECT_EQ(pkCoords->m_iParameter, NSBPackingDef::NITEXCOORD0);
    EXPECT_EQ(pkCoords->m_uiUsage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(pkCoords->m_uiUsageIndex, 1u);
    EXPECT_EQ(pkCoords->m_uiMethod, 2u);

    // No packing definition named: no declaration; one that does not exist: no shader.
    pkImplementation->SetPackingDef(nullptr);
    spShader = m_spStored->GetD3DShader(m_spRenderer, 0);
    ASSERT_TRUE(spShader);
    EXPECT_EQ(spShader->GetShaderDecl(), nullptr);
    pkImplementation->SetPackingDef("Missing");
    EXPECT_EQ(m_spStored->GetD3DShader(m_spRenderer, 0), nullptr);
}

// Types that Direct3D 9 declarations cannot express, such as one or three shorts, must give
// 0xFFFFFFFF, and so must the bare number 27 and PDT_INVALID. A caller has to test for that value
// before using the result as a declaration type.
TEST(NSBPackingDefTypes, EveryPackingTypeHasItsDeclarationType) {
    struct Case {
        std::uint32_t m_uiType;
        std::uint32_t m_uiD3DType;
    };
    const Case akCases[] = {
        {NSBPackingDef::PDT_FLOAT1, D3DDECLTYPE_FLOAT1},
        {NSBPackingDef::PDT_FLOAT2, D3DDECLTYPE_FLOAT2},
        {NSBPackingDef::PDT_FLOAT3, D3DDECLTYPE_FLOAT3},
        {NSBPackingDef::PDT_FLOAT4, D3DDECLTYPE_FLOAT4},
        {NSBPackingDef::PDT_UBYTECOLOR, D3DDECLTYPE_D3DCOLOR},
        {NSBPackingDef::PDT_UBYTE4, D3DDECLTYPE_UBYTE4},
        {NSBPackingDef::PDT_SHORT2, D3DDECLTYPE_SHORT2},
        {NSBPackingDef::PDT_SHORT4, D3DDECLTYPE_SHORT4},
        {NSBPackingDef::PDT_NORMSHORT2, D3DDECLTYPE_SHORT2N},
        {NSBPackingDef::PDT_NORMSHORT4, D3DDECLTYPE_SHORT4N},
        {NSBPackingDef::PDT_NORMUBYTE4, D3DDECLTYPE_UBYTE4N},
        {NSBPackingDef::PDT_NORMUSHORT2, D3DDECLTYPE_USHORT2N},
        {NSBPackingDef::PDT_NORMUSHORT4, D3DDECLTYPE_USHORT4N},
        {NSBPackingDef::PDT_UDEC3, D3DDECLTYPE_UDEC3},
        {NSBPackingDef::PDT_NORMDEC3, D3DDECLTYPE_DEC3N},
        {NSBPackingDef::PDT_FLOAT16_2, D3DDECLTYPE_FLOAT16_2},
        {NSBPackingDef::PDT_FLOAT16_4, D3DDECLTYPE_FLOAT16_4},
        {NSBPackingDef::PDT_SHORT1, 0xFFFFFFFF},
        {NSBPackingDef::PDT_SHORT3, 0xFFFFFFFF},
        {NSBPackingDef::PDT_NORMSHORT1, 0xFFFFFFFF},
        {NSBPackingDef::PDT_NORMSHORT3, 0xFFFFFFFF},
        {NSBPackingDef::PDT_NORMPACKED3, 0xFFFFFFFF},
        {NSBPackingDef::PDT_PBYTE1, 0xFFFFFFFF},
        {NSBPackingDef::PDT_PBYTE4, 0xFFFFFFFF},
        {NSBPackingDef::PDT_FLOAT2H, 0xFFFFFFFF},
        {27, 0xFFFFFFFF},
        {NSBPackingDef::PDT_INVALID, 0xFFFFFFFF},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(NSBPackingDef::GetD3DDataType(kCase.m_uiType), kCase.m_uiD3DType)
            << kCase.m_uiType;
    }
}

TEST_F(NSBShaderChoiceTest, GlobalTextureStageVariablesAreRegisteredAroundTheSetUp) {
    // The scale and offset values differ from one another, so a transposed or shifted copy would
    // fail the byte comparison below.
    const float afMatrix[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0, 1};
    ASSERT_TRUE(m_spStored->GetGlobalAttributeTable()->AddAttribDesc_Matrix4("SkyTransform", "",
                                                                             false, afMatrix));
    NSBImplementation* pkImplementation = AddImplementation(0, {});
    NSBTextureStage* pkStage = pkImplementation->GetPass(1, true)->GetStage(0, true);
    pkStage->SetTextureTransformFlags(0x10000000);
    // The case differs from the table's "SkyTransform" on purpose: the walk finds the attribute
    // all the same and registers it under the table's spelling.
    pkStage->SetGlobalName("skytransform");
    // A stage of a constant transform takes no global variable.
    NSBTextureStage* pkConstant = pkImplementation->GetPass(1, true)->GetStage(1, true);
    pkConstant->SetTextureTransformFlags(0x20000000);
    // The table has no such name. It does no harm while the transform flags ask for a constant,
    // and it becomes the failing case at the end of the test.
    pkConstant->SetGlobalName("Unknown");

    ASSERT_TRUE(m_spStored->RegisterGlobalTextureStageVariables(m_spRenderer, pkImplementation));
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("SkyTransform"), 1u);
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiD3DGlobalConstantStore::GetGlobalConstant("SkyTransform", uiSize, pvData));
    // Sixteen floats of four bytes each: the whole matrix, stored in the order it was given.
    ASSERT_EQ(uiSize, 64u);
    EXPECT_EQ(std::memcmp(pvData, afMatrix, 64), 0);
    // Every registration walk needs its release walk, since the store counts users; here the count
    // goes from 1 back to 0.
    ASSERT_TRUE(m_spStored->ReleaseGlobalTextureStageVariables(m_spRenderer, pkImplementation));
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("SkyTransform"), 0u);

    // Made for the set-up, the constant lives on with the renderer stage that holds it (by
    // the name as the stage gives it) and goes with the shader.
    pkStage->SetGlobalName("SkyTransform");
    NiRefPtr<NiBinaryShader> spShader = m_spStored->GetD3DShader(m_spRenderer, 0);
    ASSERT_TRUE(spShader);
    // Stored pass 1 is pass 0 of the binary shader, because slot 0 was left empty and renderer
    // passes are packed together. The pass data sets, in contrast, keep their stored index.
    NiD3DTextureStage* pkRendererStage = spShader->GetPass(0)->GetStage(0);
    ASSERT_TRUE(pkRendererStage);
    EXPECT_EQ(pkRendererStage->GetGlobalConstantName(), "SkyTransform");
    // The registration made for the set-up has been released by now; the one user left is the
    // renderer stage, and dropping the shader brings the count to 0.
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("SkyTransform"), 1u);
    spShader = nullptr;
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("SkyTransform"), 0u);

    // A name the global table does not hold fails both walks and not the shader.
    pkConstant->SetTextureTransformFlags(0x10000000);
    EXPECT_FALSE(m_spStored->RegisterGlobalTextureStageVariables(m_spRenderer, pkImplementation));
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("SkyTransform"), 1u);
    EXPECT_FALSE(m_spStored->ReleaseGlobalTextureStageVariables(m_spRenderer, pkImplementation));
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("SkyTransform"), 0u);
    // GetD3DShader goes on after a failed walk, so an unknown global name does not cost the caller
    // the shader.
    const NiRefPtr<NiBinaryShader> spMade = m_spStored->GetD3DShader(m_spRenderer, 0);
    EXPECT_TRUE(spMade);
}

TEST_F(NSBShaderChoiceTest, AFailedSetUpGivesNoShaderAndReleasesTheGlobals) {
    const float afMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_TRUE(
        m_spStored->GetGlobalAttributeTable()->AddAttribDesc_Matrix4("Sky", "", false, afMatrix));
    NSBImplementation* pkImplementation = AddImplementation(0, {});
    NSBPass* pkPass = pkImplementation->GetPass(0, true);
    NSBTextureStage* pkStage = pkPass->GetStage(0, true);
    pkStage->SetTextureTransformFlags(0x10000000);
    // This stage is valid, so its global is registered before the set-up fails; without it there
    // would be nothing to release.
    pkStage->SetGlobalName("Sky");
    // A vertex program without a packing definition cannot be set up.
    pkPass->SetVertexShaderProgramFileDX9("Skin.vsh");
    // Cleared so that a report found at the end must come from this call.
    ni_shader_test::Reports().clear();
    EXPECT_EQ(m_spStored->GetD3DShader(m_spRenderer, 0), nullptr);
    // A count of 0 shows that the failing path also runs the release; leaving early without it
    // would keep the constant in the store for good.
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("Sky"), 0u);
    EXPECT_FALSE(ni_shader_test::Reports().empty());
}

TEST_F(NSBShaderChoiceTest, AUserClassNameWithoutCallbackMakesAPlainBinaryShader) {
    // Null from the default creator means that no special class is made, whatever the name.
    // GetD3DShader then falls back to a plain NiBinaryShader.
    EXPECT_EQ(NSBShader::DefaultCreateNiBinaryShader("MyShaderClass"), nullptr);
    EXPECT_EQ(NSBShader::DefaultCreateNiBinaryShader(nullptr), nullptr);
    EXPECT_EQ(NSBShader::DefaultCreateNiBinaryShader(""), nullptr);
    AddImplementation(0, {})->SetClassName("MyShaderClass");
    NiRefPtr<NiBinaryShader> spShader = m_spStored->GetD3DShader(m_spRenderer, 0);
    ASSERT_TRUE(spShader);
    // Comparing type records demands the exact class; an object of a derived class would fail
    // here.
    EXPECT_EQ(spShader->GetTypeRecord(), NiBinaryShader::GetStaticTypeRecord());
}

TEST_F(NSBShaderChoiceTest, AShaderWithoutImplementationsIsReported) {
    // With no implementations the choice has nothing to test, and the outcome is the same as when
    // all are unusable: null, and an error naming the shader.
    EXPECT_EQ(m_spStored->GetD3DShader(m_spRenderer, NSBShader::ANY_IMPLEMENTATION), nullptr);
    EXPECT_TRUE(
        ni_shader_test::HasReport("* ERROR: Unable to find usable implementation for Choice\n"));
}
