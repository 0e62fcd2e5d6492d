// Effect techniques and technique sets on effects compiled by the layer: the technique record
// (annotations, the binormal-tangent method, shader versions), the requirement description, the
// sets by shader name and implementation, the choice of the best implementation, the bone
// layout, the software-vertex-processing rules around validation on pure-hardware and mixed
// devices, the shader description, and the pass flags after a relink.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "engine/shaders/effect/NiD3DXEffectTechniqueSet.h"
#include "engine/shaders/effect/tests/NiD3DXEffectTestSupport.h"

namespace {

using Desc = NiD3DXEffectTechniqueDesc;

// A pass with a vertex shader of that version (assembly, so no high-level compile is needed).
std::string VertexPass(const char* pcVersion) {
    // Assembly source is read by line, so the version token needs the line breaks on both sides of
    // it. VertexPass("vs_1_1") gives "pass { VertexShader = asm {", then vs_1_1, the declaration
    // and the move, each on a line of its own.
    return std::string("pass { VertexShader = asm {\n") + pcVersion +
           "\ndcl_position v0\nmov oPos, v0\n}; }\n";
}

// A technique named pcName with the annotations (without the angle brackets) and passes.
std::string Technique(const char* pcName, const std::string& kAnnotations,
                      const std::string& kPasses) {
    // The annotation block is written when there is something to put in it. Technique("Plain", "",
    // p) yields "technique Plain", an opening brace, p and a closing brace, while a non-empty
    // string goes between " < " and " >" after the name.
    std::string kText = std::string("technique ") + pcName;
    if (!kAnnotations.empty()) {
        kText += " < " + kAnnotations + " >";
    }
    return kText + "\n{\n" + kPasses + "}\n";
}

// The renderer, the device, the loaded file and the helpers LoadFile, Set, Compile, MakeDevice and
// Record come from the base fixture. Tests that need a particular device call MakeDevice before
// LoadFile, so that the effect belongs to the new device.
class NiD3DXEffectTechniqueTest : public ni_effect_test::EffectFileTest {
protected:
    // Software
    //   The state cache's software vertex processing and the device's.
    bool CacheSoftware() const {
        return m_spRenderer->GetRenderState()->GetSoftwareVertexProcessing();
    }
    // The cache and the device are read separately, so a test can tell a mode that was merely
    // recorded from one that reached the device.
    bool DeviceSoftware() const { return m_pkDevice->GetSoftwareVertexProcessing() != FALSE; }

    // ShaderOf
    //   The shader of the fixture file's first technique set's implementation 0.
    NiD3DXEffectShader* ShaderOf(const char* pcSet) {
        // Null has two causes here: the file has no such set, or the set has no usable
        // implementation 0. Callers assert the result before they use it.
        NiD3DXEffectTechniqueSet* pkSet = Set(pcSet);
        return pkSet ? pkSet->GetShader(m_spRenderer, 0) : nullptr;
    }
};

// The two techniques of "G" appear in the source in reverse order of implementation. A set that
// stored them by position in the file would fail the name checks below.
TEST_F(NiD3DXEffectTechniqueTest, TechniquesOfOneShaderNameFormOneSetByImplementation) {
    LoadFile(Technique("First", "string shadername = \"G\"; int implementation = 1;",
                       VertexPass("vs_1_1")) +
             Technique("Second", "string shadername = \"G\"; int implementation = 0;",
                       VertexPass("vs_1_1")) +
             Technique("Plain", "", VertexPass("vs_1_1")));
    ASSERT_TRUE(m_spFile);
    // Three techniques make two sets, because First and Second share the shader name "G".
    EXPECT_EQ(m_spFile->GetTechniqueSetCount(), 2u);

    NiD3DXEffectTechniqueSet* pkG = Set("G");
    ASSERT_TRUE(pkG);
    EXPECT_STREQ(pkG->GetName(), "G");
    // The array size is the highest implementation plus one, and the technique count is the number
    // of slots in use. They agree here because slots 0 and 1 are both filled; a set with gaps
    // gives two different numbers.
    EXPECT_EQ(pkG->GetTechniqueArraySize(), 2u);
    EXPECT_EQ(pkG->GetTechniqueCount(), 2u);
    ASSERT_TRUE(pkG->GetTechnique(0));
    ASSERT_TRUE(pkG->GetTechnique(1));
    EXPECT_STREQ(pkG->GetTechnique(0)->GetName(), "Second");
    EXPECT_STREQ(pkG->GetTechnique(1)->GetName(), "First");
    EXPECT_STREQ(pkG->GetTechnique(1)->GetShaderName(), "G");
    EXPECT_EQ(pkG->GetTechnique(1)->GetFile(), m_spFile.get());

    // Without "shadername" the technique names its own set, at implementation 0.
    NiD3DXEffectTechniqueSet* pkPlain = Set("Plain");
    ASSERT_TRUE(pkPlain);
    EXPECT_EQ(pkPlain->GetTechniqueArraySize(), 1u);
    ASSERT_TRUE(pkPlain->GetTechnique(0));
    EXPECT_STREQ(pkPlain->GetTechnique(0)->GetName(), "Plain");
    // The set's name falls back to the technique's name, but the technique itself still reports
    // that it has no shader name.
    EXPECT_EQ(pkPlain->GetTechnique(0)->GetShaderName(), nullptr);

    // The shader takes the shader name, or the technique's own.
    NiD3DXEffectShader* pkShader = ShaderOf("G");
    ASSERT_TRUE(pkShader);
    EXPECT_STREQ(pkShader->GetName(), "G");
    EXPECT_EQ(pkShader->GetTechnique(), pkG->GetTechnique(0));
    NiD3DXEffectShader* pkPlainShader = ShaderOf("Plain");
    ASSERT_TRUE(pkPlainShader);
    EXPECT_STREQ(pkPlainShader->GetName(), "Plain");
}

// All the cases are compiled into one effect, one technique for each row, so a row's index in the
// table is also its technique's index in the effect.
TEST_F(NiD3DXEffectTechniqueTest, TheRecordReadsTheAnnotationsAndTheBinormalTangentMethod) {
    // The expected method and the expected warning are separate columns because "MAX" is accepted
    // as RUD and still reported, while an unknown value such as "NDL" gives no method and no
    // report.
    struct Case {
        const char* m_pcName;
        const char* m_pcMethod; // null: no annotation
        std::uint32_t m_uiMethod;
        bool m_bWarning;
    };
    const Case akCases[] = {
        {"Rud", "RUD", Desc::NBT_METHOD_RUD, false},
        {"RudLower", "rud", Desc::NBT_METHOD_RUD, false},
        {"Max", "MAX", Desc::NBT_METHOD_RUD, true},
        {"MaxMixed", "mAx", Desc::NBT_METHOD_RUD, true},
        {"Ati", "ATI", Desc::NBT_METHOD_ATI, false},
        {"AtiLower", "ati", Desc::NBT_METHOD_ATI, false},
        {"Other", "NDL", Desc::NBT_METHOD_NONE, false},
        {"NoMethod", nullptr, Desc::NBT_METHOD_NONE, false},
    };
    // The techniques must be appended in table order, since the reading loop uses one index for
    // both the table and the effect.
    std::string kSource;
    for (const Case& kCase : akCases) {
        const std::string kAnnotation =
            kCase.m_pcMethod ? std::string("string NBTMethod = \"") + kCase.m_pcMethod + "\";"
                             : std::string();
        kSource += Technique(kCase.m_pcName, kAnnotation, VertexPass("vs_1_1"));
    }
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(kSource);
    ASSERT_TRUE(spEffect);
    for (std::uint32_t ui = 0; ui < std::size(akCases); ui++) {
        const Case& kCase = akCases[ui];
        SCOPED_TRACE(kCase.m_pcName);
        // The warning names the technique, so the text is built again for each row and a report
        // about a different technique would not match.
        const std::string kWarning =
            std::string("NiD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the "
                        "\"NBTMethod\" annotation specified on \"") +
            kCase.m_pcName + "\" technique";
        // Each reading decides again, and warns again.
        for (int iReading = 1; iReading <= 2; iReading++) {
            // Reports accumulate, so they are emptied before each reading. Without this the second
            // reading of "Max" would count two warnings instead of one.
            ni_shader_test::Reports().clear();
            const Desc* pkDesc = NiD3DXEffectParser::GetTechniqueDesc(spEffect, ui);
            ASSERT_TRUE(pkDesc);
            EXPECT_STREQ(pkDesc->m_pcName, kCase.m_pcName);
            EXPECT_EQ(pkDesc->m_uiNBTMethod, kCase.m_uiMethod);
            // The count rules out any additional report, and the text check below pins down which
            // report it was. Rows without a warning must leave the list empty.
            EXPECT_EQ(ni_shader_test::Reports().size(), kCase.m_bWarning ? 1u : 0u);
            EXPECT_EQ(ni_shader_test::HasReport(kWarning), kCase.m_bWarning);
        }
    }
    // The table has eight rows, so valid indices are 0 to 7 and index 8 is the first one past the
    // end.
    EXPECT_EQ(NiD3DXEffectParser::GetTechniqueDesc(spEffect, std::size(akCases)), nullptr);

    // The other annotations, names in any case; the last description wins, others are
    // ignored.
    spEffect = Compile(Technique("Annotated",
                                 "string Desc = \"first\"; string UIHelp = \"last\"; "
                                 "string ShaderName = \"Named\"; int Implementation = 7; "
                                 "int UserVersion = 3; int BonesPerPartition = 20; "
                                 "bool UsesNiRenderState = true; bool usesnilightstate = true; "
                                 "bool SoftwareVPRequired = true; bool SoftwareVPFallback = true; "
                                 "string Colour = \"blue\";",
                                 VertexPass("vs_1_1")) +
                       Technique("Bare", "", ""));
    ASSERT_TRUE(spEffect);
    const Desc* pkDesc = NiD3DXEffectParser::GetTechniqueDesc(spEffect, 0);
    ASSERT_TRUE(pkDesc);
    // "Desc" and "UIHelp" both write this one field. "first" is stored and then overwritten by
    // "last", because UIHelp comes later in the source.
    EXPECT_STREQ(pkDesc->m_pcDesc, "last");
    EXPECT_STREQ(pkDesc->m_pcShaderName, "Named");
    EXPECT_EQ(pkDesc->m_iImplementation, 7);
    EXPECT_EQ(pkDesc->m_uiUserVersion, 3u);
    EXPECT_EQ(pkDesc->m_uiBonesPerPartition, 20u);
    EXPECT_TRUE(pkDesc->m_bUsesNiRenderState);
    EXPECT_TRUE(pkDesc->m_bUsesNiLightState);
    EXPECT_TRUE(pkDesc->m_bSoftwareVPRequired);
    EXPECT_TRUE(pkDesc->m_bSoftwareVPFallback);

    // The record is shared: reading the next technique clears it.
    pkDesc = NiD3DXEffectParser::GetTechniqueDesc(spEffect, 1);
    ASSERT_TRUE(pkDesc);
    // The fields checked from here on are ones that "Annotated" had set, so a value left over from
    // the previous reading, such as 20 bones or implementation 7, would show up.
    EXPECT_STREQ(pkDesc->m_pcName, "Bare");
    EXPECT_EQ(pkDesc->m_pcDesc, nullptr);
    EXPECT_EQ(pkDesc->m_pcShaderName, nullptr);
    EXPECT_EQ(pkDesc->m_iImplementation, 0);
    EXPECT_EQ(pkDesc->m_uiBonesPerPartition, 0u);
    EXPECT_FALSE(pkDesc->m_bUsesNiRenderState);
    EXPECT_FALSE(pkDesc->m_bSoftwareVPFallback);
}

// The vs_2_0 pass precedes the vs_1_1 pass, so keeping the last version seen would give 1.1 and
// fail. The pixel pass has no vertex shader, and that must not lower the result either.
TEST_F(NiD3DXEffectTechniqueTest, TheRecordKeepsTheHighestShaderVersionsOfThePasses) {
    const std::string kPixelPass =
        "pass { PixelShader = asm {\nps_1_1\ndef c0, 1, 0, 0, 1\nmov r0, c0\n}; }\n";
    d3d9::ComRef<ID3DXEffect> spEffect =
        Compile(Technique("Mixed", "", VertexPass("vs_2_0") + VertexPass("vs_1_1") + kPixelPass) +
                Technique("NoShaders", "", "pass { ZEnable = true; }\npass { }\n"));
    ASSERT_TRUE(spEffect);
    const Desc* pkDesc = NiD3DXEffectParser::GetTechniqueDesc(spEffect, 0);
    ASSERT_TRUE(pkDesc);
    // The macros put the shader type in the high word, so vertex shader 2.0 is 0xFFFE0200 and
    // pixel shader 1.1 is 0xFFFF0101. Each maximum is kept for its own type.
    EXPECT_EQ(pkDesc->m_uiVSVersion, D3DVS_VERSION(2, 0));
    EXPECT_EQ(pkDesc->m_uiPSVersion, D3DPS_VERSION(1, 1));
    pkDesc = NiD3DXEffectParser::GetTechniqueDesc(spEffect, 1);
    ASSERT_TRUE(pkDesc);
    // Zero means that no pass has a shader of that type. It differs from any value the version
    // macros can make, as those have a non-zero high word.
    EXPECT_EQ(pkDesc->m_uiVSVersion, 0u);
    EXPECT_EQ(pkDesc->m_uiPSVersion, 0u);
}

// The record is filled by hand and no effect is compiled, so this covers the copying from the
// record to the technique and its requirements, separately from parsing and linking.
TEST_F(NiD3DXEffectTechniqueTest, InitializeMakesTheRequirementDescription) {
    // The render state and software-required flags are not assigned below, yet they are expected
    // to be false. The test therefore relies on the record's own initial values.
    Desc kDesc;
    kDesc.m_pcName = "Tech";
    kDesc.m_pcShaderName = "Shader";
    kDesc.m_pcDesc = "what it does";
    kDesc.m_iImplementation = 4;
    kDesc.m_uiPSVersion = D3DPS_VERSION(2, 0);
    kDesc.m_uiVSVersion = D3DVS_VERSION(1, 1);
    kDesc.m_uiUserVersion = 9;
    kDesc.m_uiBonesPerPartition = 30;
    kDesc.m_uiNBTMethod = Desc::NBT_METHOD_ATI;
    kDesc.m_bUsesNiLightState = true;
    kDesc.m_bSoftwareVPFallback = true;
    NiD3DXEffectTechniquePtr spTechnique = new NiD3DXEffectTechnique;
    spTechnique->Initialize(&kDesc);
    EXPECT_STREQ(spTechnique->GetName(), "Tech");
    EXPECT_STREQ(spTechnique->GetShaderName(), "Shader");
    EXPECT_EQ(spTechnique->GetImplementation(), 4);
    EXPECT_FALSE(spTechnique->GetUsesNiRenderState());
    EXPECT_TRUE(spTechnique->GetUsesNiLightState());
    EXPECT_FALSE(spTechnique->GetSoftwareVPRequired());
    EXPECT_TRUE(spTechnique->GetSoftwareVPFallback());
    NiShaderRequirementInfo* pkReq = spTechnique->GetRequirements();
    ASSERT_TRUE(pkReq);
    EXPECT_STREQ(pkReq->GetDescription(), "what it does");
    // A single technique has one version of each kind, so minimum and maximum are the same. The
    // range widens when a set combines several techniques, as the fallback test below shows.
    EXPECT_EQ(pkReq->GetMinPixelShaderVersion(), D3DPS_VERSION(2, 0));
    EXPECT_EQ(pkReq->GetMaxPixelShaderVersion(), D3DPS_VERSION(2, 0));
    EXPECT_EQ(pkReq->GetMinVertexShaderVersion(), D3DVS_VERSION(1, 1));
    EXPECT_EQ(pkReq->GetMaxVertexShaderVersion(), D3DVS_VERSION(1, 1));
    EXPECT_EQ(pkReq->GetMinUserVersion(), 9u);
    EXPECT_EQ(pkReq->GetMaxUserVersion(), 9u);
    EXPECT_EQ(pkReq->GetPlatformFlags(), 0xAu);
    EXPECT_EQ(pkReq->GetBonesPerPartition(), 30u);
    EXPECT_EQ(pkReq->GetBinormalTangentMethod(), Desc::NBT_METHOD_ATI);
    EXPECT_FALSE(pkReq->GetSoftwareVPRequired());
    EXPECT_TRUE(pkReq->GetSoftwareVPFallback());
    // Nothing linked yet: no passes, no handle.
    EXPECT_EQ(spTechnique->GetTechniqueHandle(), nullptr);
    // The pass count and the pass flags are filled by LinkHandle, not by Initialize. Until then
    // even pass 0 is out of range, and an out-of-range pass answers false.
    EXPECT_EQ(spTechnique->GetPassCount(), 0u);
    EXPECT_FALSE(spTechnique->PassUsesVertexShader(0));
    EXPECT_EQ(spTechnique->GetD3DShader(m_spRenderer), nullptr);
}

// Implementations 2 and 5 on a device that runs vertex shaders up to 1.1: technique 2 (vs_1_1)
// validates, technique 5 (vs_2_0) does not.
TEST_F(NiD3DXEffectTechniqueTest, AnAbsentImplementationFallsBackToTheFirstThatValidates) {
    // A pure device has no software vertex processing to fall back on, so the 1.1 limit decides
    // alone: vs_1_1 passes and vs_2_0 fails.
    MakeDevice(NiDX9Renderer::DEVDESC_PURE, D3DVS_VERSION(1, 1));
    LoadFile(Technique("Five", "string shadername = \"S\"; int implementation = 5;",
                       VertexPass("vs_2_0")) +
             Technique("Two",
                       "string shadername = \"S\"; int implementation = 2; "
                       "string desc = \"not at zero\";",
                       VertexPass("vs_1_1")));
    NiD3DXEffectTechniqueSet* pkSet = Set("S");
    ASSERT_TRUE(pkSet);
    // The highest implementation is 5, so the array has six slots. Two of them are filled, and 0,
    // 1, 3 and 4 stay empty.
    EXPECT_EQ(pkSet->GetTechniqueArraySize(), 6u);
    EXPECT_EQ(pkSet->GetTechniqueCount(), 2u);

    // A requested implementation that does not validate has no fallback.
    EXPECT_EQ(pkSet->GetShader(m_spRenderer, 5), nullptr);
    // The failed request for implementation 5 did not start a search for the best technique, so
    // none is recorded yet.
    EXPECT_EQ(pkSet->GetBestTechnique(), nullptr);

    // Slot 3 is inside the array but empty, and this is what starts the search. Slots 0 and 1 are
    // empty too, so technique 2 is the first that validates.
    NiD3DXEffectShader* pkBest = pkSet->GetShader(m_spRenderer, 3);
    ASSERT_TRUE(pkBest);
    EXPECT_EQ(pkSet->GetBestTechnique(), pkSet->GetTechnique(2));
    // A shader found by the search reports 0xFFFFFFFF, the same value that asks for the best one,
    // as its implementation. The implementation it really uses, 2, is read with
    // GetEffectImplementation.
    EXPECT_EQ(pkBest->GetImplementation(), 0xFFFFFFFFu);
    EXPECT_EQ(pkBest->GetEffectImplementation(), 2u);
    EXPECT_EQ(pkSet->GetShader(m_spRenderer, 0xFFFFFFFF), pkBest);
    EXPECT_EQ(pkSet->GetBestShader(m_spRenderer), pkBest);
    // Asked for directly, the technique answers with the shader it made.
    EXPECT_EQ(pkSet->GetShader(m_spRenderer, 2), pkBest);
    // Having a best shader changes nothing for a technique that exists and fails: the caller still
    // gets null, not the best shader.
    EXPECT_EQ(pkSet->GetShader(m_spRenderer, 5), nullptr);

    // The description: two implementations, the ranges over both, each one's requirements.
    NiShaderInfo* pkDesc = pkSet->GetShaderDesc(m_spFile->GetAttributeTable());
    ASSERT_TRUE(pkDesc);
    // The description is built once and kept, so a second request returns the same object.
    EXPECT_EQ(pkSet->GetShaderDesc(m_spFile->GetAttributeTable()), pkDesc);
    EXPECT_STREQ(pkDesc->GetName(), "S");
    EXPECT_EQ(pkDesc->GetDescription(), nullptr); // nothing at implementation 0
    EXPECT_EQ(pkDesc->GetImplementationCount(), 2u);
    EXPECT_EQ(pkDesc->GetMinVertexShaderVersion(), D3DVS_VERSION(1, 1));
    // The range covers every technique in the set, including technique 5, which this device cannot
    // run. It describes the effect and says nothing of what will validate.
    EXPECT_EQ(pkDesc->GetMaxVertexShaderVersion(), D3DVS_VERSION(2, 0));
    EXPECT_EQ(pkDesc->GetPlatformFlags(), 0xAu);
    // The pointers are compared, not the contents: the description refers to each technique's own
    // requirement object instead of a copy. The empty slot 3 gives null.
    EXPECT_EQ(pkDesc->GetImplementationInfo(2), pkSet->GetTechnique(2)->GetRequirements());
    EXPECT_EQ(pkDesc->GetImplementationInfo(5), pkSet->GetTechnique(5)->GetRequirements());
    EXPECT_EQ(pkDesc->GetImplementationInfo(3), nullptr);
}

// A failed search is not remembered. Each new request validates again, so a caller that keeps
// asking for a failing set pays for a validation each time.
TEST_F(NiD3DXEffectTechniqueTest, ANoneValidatingSetHasNoBestShaderAndTriesAgain) {
    MakeDevice(NiDX9Renderer::DEVDESC_PURE, D3DVS_VERSION(1, 1));
    LoadFile(Technique("Only", "", VertexPass("vs_2_0")));
    NiD3DXEffectTechniqueSet* pkSet = Set("Only");
    ASSERT_TRUE(pkSet);
    // Record starts a fresh call log, so the counts below cover just the requests that follow it.
    Record();
    // This request searches for the best technique and validates once. The next one names
    // implementation 0, which exists and fails, and adds one more. If that failure also led to a
    // search, the count would be three instead of two.
    EXPECT_EQ(pkSet->GetShader(m_spRenderer, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(pkSet->GetShader(m_spRenderer, 0), nullptr);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::ValidateTechnique"), 2u);
    EXPECT_EQ(pkSet->GetBestTechnique(), nullptr);
    EXPECT_EQ(pkSet->GetTechnique(0)->GetShader(), nullptr);
}

// Every device here runs vertex shaders up to 1.1 in hardware, so vs_2_0 stands for a technique
// that hardware refuses and software accepts. The number of validations shows which route the
// technique took.
TEST_F(NiD3DXEffectTechniqueTest, ValidationFollowsTheSoftwareVertexProcessingAnnotations) {
    enum Start { HARDWARE, SOFTWARE };
    // m_bShaderSoftware is compared only when a shader is expected, so its value has no effect in
    // rows where m_bShader is false.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiDevice;
        Start m_eStart;
        const char* m_pcAnnotation;
        const char* m_pcVersion;
        bool m_bShader;
        bool m_bShaderSoftware;
        std::size_t m_uiValidations;
    };
    const std::uint32_t PURE = NiDX9Renderer::DEVDESC_PURE;
    const std::uint32_t MIXED = NiDX9Renderer::DEVDESC_HAL_MIXEDVERTEX;
    // Required on a pure device is refused without validating, hence 0. Required on a mixed device
    // validates once, in software. Fallback tries hardware first: vs_1_1 passes at once, while
    // vs_2_0 fails and is tried again in software, which makes 2. A pure device has no second try,
    // so it stays at 1. With neither annotation the current mode is used as it stands.
    const Case akCases[] = {
        {"required on a pure device", PURE, HARDWARE, "bool softwarevprequired = true;", "vs_1_1",
         false, false, 0},
        {"required on a mixed device in hardware mode", MIXED, HARDWARE,
         "bool softwarevprequired = true;", "vs_2_0", true, true, 1},
        {"required on a mixed device in software mode", MIXED, SOFTWARE,
         "bool softwarevprequired = true;", "vs_2_0", true, true, 1},
        {"fallback on a mixed device in software mode, hardware failing", MIXED, SOFTWARE,
         "bool softwarevpfallback = true;", "vs_2_0", true, true, 2},
        {"fallback on a mixed device in software mode, hardware validating", MIXED, SOFTWARE,
         "bool softwarevpfallback = true;", "vs_1_1", true, false, 1},
        {"fallback on a mixed device in hardware mode, hardware failing", MIXED, HARDWARE,
         "bool softwarevpfallback = true;", "vs_2_0", true, true, 2},
        {"fallback on a pure device, hardware validating", PURE, HARDWARE,
         "bool softwarevpfallback = true;", "vs_1_1", true, false, 1},
        {"fallback on a pure device, hardware failing", PURE, HARDWARE,
         "bool softwarevpfallback = true;", "vs_2_0", false, false, 1},
        {"neither on a mixed device in software mode", MIXED, SOFTWARE, "", "vs_2_0", true, true,
         1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Each row gets its own device, so neither the mode nor a shader made for one row can
        // affect the next.
        MakeDevice(kCase.m_uiDevice, D3DVS_VERSION(1, 1));
        const bool bStart = kCase.m_eStart == SOFTWARE;
        // The starting mode is set after MakeDevice, because the renderer and its state cache
        // belong to the new device, and before the shader is requested, because validation depends
        // on it.
        m_spRenderer->GetRenderState()->SetSoftwareVertexProcessing(bStart);
        ASSERT_EQ(CacheSoftware(), bStart);
        LoadFile(Technique("T", kCase.m_pcAnnotation, VertexPass(kCase.m_pcVersion)));
        NiD3DXEffectTechniqueSet* pkSet = Set("T");
        ASSERT_TRUE(pkSet);
        Record();
        // The technique is asked directly instead of through its set, so the validations counted
        // are its own and no search for a best technique adds to them.
        NiD3DXEffectShader* pkShader = pkSet->GetTechnique(0)->GetD3DShader(m_spRenderer);
        EXPECT_EQ(pkShader != nullptr, kCase.m_bShader);
        if (pkShader) {
            EXPECT_EQ(pkShader->GetSoftwareVertexProcessing(), kCase.m_bShaderSoftware);
        }
        EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::ValidateTechnique"), kCase.m_uiValidations);
        // The device ends in the mode it started in.
        EXPECT_EQ(CacheSoftware(), bStart);
        // Validation may switch modes on the way, and the switch has to be undone on success and
        // on failure. In the row that starts in software with hardware failing, the technique goes
        // to hardware, returns to software to validate, and must end in software.
        EXPECT_EQ(DeviceSoftware(), bStart && kCase.m_uiDevice == MIXED);
    }
}

TEST_F(NiD3DXEffectTechniqueTest, TheShaderTakesTheTechniquesSettingsAndTheStateManager) {
    LoadFile(Technique("T",
                       "string shadername = \"Flags\"; int implementation = 1; "
                       "bool usesnirenderstate = true; bool usesnilightstate = false;",
                       VertexPass("vs_1_1")));
    NiD3DXEffectTechniqueSet* pkSet = Set("Flags");
    ASSERT_TRUE(pkSet);
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    // The stages are first given values unlike the expected ones, such as a two-component texture
    // transform, so that the reset done while making the shader can be seen.
    for (std::uint32_t uiStage = 0; uiStage < NiD3DTextureStage::GetMaxTextureBlendStages();
         uiStage++) {
        pkCache->SetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, 7, false);
        pkCache->SetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    }
    Record();
    NiD3DXEffectShader* pkShader = pkSet->GetShader(m_spRenderer, 1);
    ASSERT_TRUE(pkShader);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::SetStateManager"), 1u);
    // Implementation 1 was asked for by number, so both getters return 1. They differ when the
    // shader comes from the search for the best technique.
    EXPECT_EQ(pkShader->GetImplementation(), 1u);
    EXPECT_EQ(pkShader->GetEffectImplementation(), 1u);
    EXPECT_TRUE(pkShader->GetUsesNiRenderState());
    EXPECT_FALSE(pkShader->GetUsesNiLightState());
    EXPECT_FALSE(pkShader->GetSoftwareVertexProcessing());
    // No bones per partition: no bone layout.
    EXPECT_EQ(pkShader->GetBoneMatrixRegisters(), 0u);
    EXPECT_EQ(pkShader->GetBoneCalcMethod(), 0u);
    // Afterwards each stage must read the texture coordinate set of its own number, with the
    // transform off: stage 2 reads set 2.
    for (std::uint32_t uiStage = 0; uiStage < NiD3DTextureStage::GetMaxTextureBlendStages();
         uiStage++) {
        EXPECT_EQ(pkCache->GetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX), uiStage);
        EXPECT_EQ(pkCache->GetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS),
                  static_cast<std::uint32_t>(D3DTTFF_DISABLE));
    }
    // The shader is made once; asking again validates nothing.
    Record();
    EXPECT_EQ(pkSet->GetShader(m_spRenderer, 1), pkShader);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::ValidateTechnique"), 0u);
}

// The layout is taken from a bone matrix parameter only if a shader of the technique reads it and
// its array holds at least BonesPerPartition matrices. Otherwise the result is 4 registers of kind
// 0.
TEST_F(NiD3DXEffectTechniqueTest, BonesPerPartitionPicksTheLayoutOfAUsedBoneMatrixParameter) {
    // m_uiRegisters is the number of registers for each bone, 3 or 4 as in the semantic's name.
    // m_uiKind is 0 for the SkinBoneMatrix semantics and 1 for the BoneMatrix ones.
    struct Case {
        const char* m_pcName;
        const char* m_pcDeclaration;
        bool m_bRead;
        std::uint32_t m_uiRegisters;
        std::uint32_t m_uiKind;
    };
    // With 20 bones per partition, arrays of 20 and 24 are large enough and give 3 registers for
    // SkinBoneMatrix3. An array of 16 is too small and falls back to 4, and so does one of 20 that
    // the shader ignores.
    const Case akCases[] = {
        {"SkinBoneMatrix3 of 20", "float4x3 Bones[20] : SkinBoneMatrix3;", true, 3, 0},
        {"SkinBoneMatrix3 of 24", "float4x3 Bones[24] : SkinBoneMatrix3;", true, 3, 0},
        {"SkinBoneMatrix4 of 20", "float4x4 Bones[20] : SkinBoneMatrix4;", true, 4, 0},
        {"BoneMatrix3 of 20", "float4x3 Bones[20] : BoneMatrix3;", true, 3, 1},
        {"BoneMatrix4 of 20", "float4x4 Bones[20] : BoneMatrix4;", true, 4, 1},
        {"SkinBoneMatrix3 of 16", "float4x3 Bones[16] : SkinBoneMatrix3;", true, 4, 0},
        {"SkinBoneMatrix3 not read", "float4x3 Bones[20] : SkinBoneMatrix3;", false, 4, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Reading Bones[1] makes the parameter part of the compiled shader, whereas returning p
        // leaves it declared but unused. Multiplying by a float4x3 gives three components, and the
        // .xyzz swizzle widens them to the float4 the function returns.
        const std::string kBody = kCase.m_bRead ? "return mul(p, Bones[1]).xyzz;" : "return p;";
        LoadFile(std::string(kCase.m_pcDeclaration) +
                 "\nfloat4 Skin(float4 p : POSITION) : POSITION {\n" + kBody + "\n}\n" +
                 Technique("Skinned", "int bonesperpartition = 20;",
                           "pass { VertexShader = compile vs_2_0 Skin(); }\n"));
        NiD3DXEffectTechniqueSet* pkSet = Set("Skinned");
        ASSERT_TRUE(pkSet);
        NiD3DXEffectShader* pkShader = pkSet->GetShader(m_spRenderer, 0);
        ASSERT_TRUE(pkShader);
        EXPECT_EQ(pkShader->GetBoneMatrixRegisters(), kCase.m_uiRegisters);
        EXPECT_EQ(pkShader->GetBoneCalcMethod(), kCase.m_uiKind);
    }
}

// One technique object is linked to three effects in turn, going from three passes to one and then
// to none, so pass data left from an earlier link would be noticed.
TEST_F(NiD3DXEffectTechniqueTest, ARelinkReadsThePassesOfTheNewEffect) {
    // Pixel shader 2.0 writes its colour to oC0, unlike the ps_1_1 pass used earlier, which leaves
    // it in r0.
    const std::string kPixelPass =
        "pass { PixelShader = asm {\nps_2_0\ndef c0, 1, 0, 0, 1\nmov oC0, c0\n}; }\n";
    d3d9::ComRef<ID3DXEffect> spThree = Compile(
        Technique("T", "", VertexPass("vs_1_1") + kPixelPass + VertexPass("vs_2_0")), "three.fx");
    d3d9::ComRef<ID3DXEffect> spOne = Compile(Technique("T", "", VertexPass("vs_1_1")), "one.fx");
    d3d9::ComRef<ID3DXEffect> spOther =
        Compile(Technique("Other", "", VertexPass("vs_1_1")), "other.fx");
    ASSERT_TRUE(spThree && spOne && spOther);

    Desc kDesc;
    // The name is the one field that linking needs here: LinkHandle looks the technique up by it
    // in whichever effect it is given.
    kDesc.m_pcName = "T";
    NiD3DXEffectTechniquePtr spTechnique = new NiD3DXEffectTechnique;
    spTechnique->Initialize(&kDesc);
    // Before any link: no passes, so every pass has all shaders and none has any.
    EXPECT_TRUE(spTechnique->AllPassesUseVertexShader());
    EXPECT_FALSE(spTechnique->AnyPassUsesVertexShader());

    spTechnique->LinkHandle(spThree);
    EXPECT_EQ(spTechnique->GetTechniqueHandle(), spThree->GetTechniqueByName("T"));
    // The passes are vertex, pixel, vertex, so the vertex flags read true, false, true. Index 3 is
    // past the end and answers false.
    EXPECT_EQ(spTechnique->GetPassCount(), 3u);
    EXPECT_TRUE(spTechnique->PassUsesVertexShader(0));
    EXPECT_FALSE(spTechnique->PassUsesVertexShader(1));
    EXPECT_TRUE(spTechnique->PassUsesVertexShader(2));
    EXPECT_FALSE(spTechnique->PassUsesVertexShader(3));
    EXPECT_FALSE(spTechnique->AllPassesUseVertexShader());
    EXPECT_TRUE(spTechnique->AnyPassUsesVertexShader());
    EXPECT_FALSE(spTechnique->AllPassesUsePixelShader());
    EXPECT_TRUE(spTechnique->AnyPassUsesPixelShader());

    spTechnique->LinkHandle(spOne);
    EXPECT_EQ(spTechnique->GetPassCount(), 1u);
    EXPECT_TRUE(spTechnique->PassUsesVertexShader(0));
    // Pass 2 had a vertex shader in the previous effect. It must read false now, which fails if
    // the old flags outlive the relink.
    EXPECT_FALSE(spTechnique->PassUsesVertexShader(2));
    EXPECT_TRUE(spTechnique->AllPassesUseVertexShader());
    EXPECT_FALSE(spTechnique->AnyPassUsesPixelShader());

    // An effect without the technique: no handle, no passes.
    spTechnique->LinkHandle(spOther);
    EXPECT_EQ(spTechnique->GetTechniqueHandle(), nullptr);
    EXPECT_EQ(spTechnique->GetPassCount(), 0u);
    EXPECT_FALSE(spTechnique->PassUsesVertexShader(0));
    // With no passes the "all" question is true and the "any" question false, as before the first
    // link. Code that needs a shader to be present has to ask "any" or check the pass count.
    EXPECT_TRUE(spTechnique->AllPassesUsePixelShader());
    EXPECT_FALSE(spTechnique->AnyPassUsesPixelShader());
}

// The limit is inclusive: MAX_IMPLEMENTATION itself is kept and the next number is refused. Since
// the array grows to the implementation plus one, the limit also bounds its size.
TEST_F(NiD3DXEffectTechniqueTest, ASetRefusesImplementationsBeyondItsLimit) {
    struct Case {
        std::int32_t m_iImplementation;
        bool m_bKept;
    };
    const Case akCases[] = {
        {0, true},
        {static_cast<std::int32_t>(NiD3DXEffectTechniqueSet::MAX_IMPLEMENTATION), true},
        {static_cast<std::int32_t>(NiD3DXEffectTechniqueSet::MAX_IMPLEMENTATION) + 1, false},
        {-1, false}};
    // Every row uses a new set, so the count is 1 or 0 for that row alone, and a refused technique
    // must leave the set empty.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_iImplementation);
        Desc kDesc;
        kDesc.m_pcName = "T";
        kDesc.m_iImplementation = kCase.m_iImplementation;
        NiD3DXEffectTechniquePtr spTechnique = new NiD3DXEffectTechnique;
        spTechnique->Initialize(&kDesc);
        NiD3DXEffectTechniqueSetPtr spSet = new NiD3DXEffectTechniqueSet;
        EXPECT_EQ(spSet->AddTechnique(spTechnique), kCase.m_bKept);
        EXPECT_EQ(spSet->GetTechniqueCount(), kCase.m_bKept ? 1u : 0u);
    }
    NiD3DXEffectTechniqueSetPtr spSet = new NiD3DXEffectTechniqueSet;
    // A null technique is refused through the same false result, so callers can handle it like an
    // implementation out of range.
    EXPECT_FALSE(spSet->AddTechnique(nullptr));
}

// Neither technique names an implementation, so both go to slot 0, and the one that comes later in
// the source takes it.
TEST_F(NiD3DXEffectTechniqueTest, ALaterTechniqueOfTheSameImplementationReplacesTheEarlier) {
    LoadFile(Technique("Early", "string shadername = \"S\";", VertexPass("vs_1_1")) +
             Technique("Late", "string shadername = \"S\";", VertexPass("vs_1_1")));
    NiD3DXEffectTechniqueSet* pkSet = Set("S");
    ASSERT_TRUE(pkSet);
    // The count stays at 1 because the slot's content is replaced. Adding 1 for every accepted
    // technique would give 2 here.
    EXPECT_EQ(pkSet->GetTechniqueCount(), 1u);
    ASSERT_TRUE(pkSet->GetTechnique(0));
    EXPECT_STREQ(pkSet->GetTechnique(0)->GetName(), "Late");
}

} // namespace
