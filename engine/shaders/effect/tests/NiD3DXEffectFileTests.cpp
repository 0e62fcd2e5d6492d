// Effect files on effects compiled by the layer: the parameters kept (those a technique reads)
// and their registrations, the technique sets by shader name and the walks over them, a file
// read once whatever effect it gets, effects made without a device, releasing and recompiling
// through the factory, and a file destroyed with and without the factory.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "engine/shaders/effect/tests/NiD3DXEffectTestSupport.h"

namespace {

using FilePtr = std::unique_ptr<NiD3DXEffectFile>;

// Two read parameters (an attribute and a global), two unread ones, and techniques of two
// shader names.
constexpr const char* kEffect = R"(
float4 Used = {1, 1, 1, 1};
float4 Unused = {2, 2, 2, 2};
float Wind : GLOBAL = 0.5;
float Calm : GLOBAL = 0.25;
float4 V(float4 p : POSITION) : POSITION { return p * Used * Wind; }
float4 Plain(float4 p : POSITION) : POSITION { return p; }
technique Lit < string shadername = "Water"; int implementation = 1; >
{
    pass { VertexShader = compile vs_2_0 V(); }
}
technique Simple < string shadername = "Water"; string desc = "the simple one"; >
{
    pass { VertexShader = compile vs_2_0 Plain(); }
}
technique Rock
{
    pass { VertexShader = compile vs_2_0 V(); }
    pass { VertexShader = compile vs_2_0 Plain(); }
}
)";

// Names
//   The names of a technique's parameters, in order.
std::string Names(NiD3DXEffectTechnique* pkTechnique) {
    std::string kNames;
    for (NiD3DXEffectParameter* pkParameter = pkTechnique->GetFirstParameter(); pkParameter;
         pkParameter = pkTechnique->GetNextParameter()) {
        kNames += std::string(kNames.empty() ? "" : " ") + pkParameter->GetName();
    }
    return kNames;
}

bool IsGlobalRegistered(const char* pcName) {
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    return NiD3DShaderFactory::GetGlobalConstant(pcName, uiSize, pvData);
}

class NiD3DXEffectFileTest : public ni_effect_test::EffectFileTest {
protected:
    // Load
    //   The file the factory loads from kSource written as pcName, with the fixture's renderer
    //   current (null for none); the test owns it.
    FilePtr Load(const char* pcSource, const char* pcName, bool bRenderer = true) {
        Write(pcName, pcSource);
        NiD3DXEffectFactory::SetRenderer(bRenderer ? static_cast<NiDX9Renderer*>(m_spRenderer)
                                                   : nullptr);
        return FilePtr(NiD3DXEffectFactory::LoadEffectFile(pcName));
    }
};

TEST_F(NiD3DXEffectFileTest, OnlyTheParametersATechniqueReadsAreKept) {
    LoadFile(kEffect);
    ASSERT_TRUE(m_spFile);
    EXPECT_TRUE(m_spFile->IsParsed());
    EXPECT_TRUE(m_spFile->IsLoaded());

    std::set<std::string> kKept;
    for (NiD3DXEffectParameter* pkParameter = m_spFile->GetFirstParameter(); pkParameter;
         pkParameter = m_spFile->GetNextParameter()) {
        EXPECT_TRUE(pkParameter->GetUsed());
        EXPECT_NE(pkParameter->GetHandle(), nullptr) << pkParameter->GetName();
        kKept.insert(pkParameter->GetName());
    }
    EXPECT_EQ(kKept, (std::set<std::string>{"Used", "Wind"}));
    EXPECT_EQ(m_spFile->GetParameterCount(), 2u);

    // Each technique lists the parameters its passes read, in effect order.
    EXPECT_EQ(Names(m_spFile->GetTechnique("Water", 1)), "Used Wind");
    EXPECT_EQ(Names(m_spFile->GetTechnique("Water", 0)), "");
    EXPECT_EQ(Names(m_spFile->GetTechnique("Rock", 0)), "Used Wind");

    // The dropped global gave its registration back; the kept one holds it.
    EXPECT_TRUE(IsGlobalRegistered("Wind"));
    EXPECT_FALSE(IsGlobalRegistered("Calm"));
    m_spFile.reset();
    EXPECT_FALSE(IsGlobalRegistered("Wind"));
}

TEST_F(NiD3DXEffectFileTest, TechniquesAreFiledBySetAndWalkedInMapOrder) {
    LoadFile(kEffect);
    ASSERT_TRUE(m_spFile);
    EXPECT_EQ(m_spFile->GetTechniqueSetCount(), 2u);
    NiD3DXEffectTechniqueSet* pkWater = Set("Water");
    NiD3DXEffectTechniqueSet* pkRock = Set("Rock");
    ASSERT_TRUE(pkWater && pkRock);
    EXPECT_EQ(m_spFile->GetTechniqueSet("Lit"), nullptr);

    // GetTechnique: by set and index below the set's array size.
    EXPECT_STREQ(m_spFile->GetTechnique("Water", 0)->GetName(), "Simple");
    EXPECT_STREQ(m_spFile->GetTechnique("Water", 1)->GetName(), "Lit");
    EXPECT_EQ(m_spFile->GetTechnique("Water", 2), nullptr);
    EXPECT_EQ(m_spFile->GetTechnique("Sand", 0), nullptr);
    EXPECT_EQ(m_spFile->GetTechnique(nullptr, 0), nullptr);

    // The technique walk: every technique once, each set's by implementation.
    std::string kWalk;
    for (NiD3DXEffectTechnique* pkTechnique = m_spFile->GetFirstTechnique(); pkTechnique;
         pkTechnique = m_spFile->GetNextTechnique()) {
        kWalk += std::string(pkTechnique->GetName()) + " ";
    }
    EXPECT_TRUE(kWalk == "Simple Lit Rock " || kWalk == "Rock Simple Lit ") << kWalk;

    // The description walk: one per set, each with the file's attributes.
    std::set<std::string> kDescs;
    for (NiShaderInfo* pkDesc = m_spFile->GetFirstShaderDesc(); pkDesc;
         pkDesc = m_spFile->GetNextShaderDesc()) {
        kDescs.insert(pkDesc->GetName());
        EXPECT_NE(pkDesc->FindAttribute("Used"), nullptr);
        EXPECT_EQ(pkDesc->FindAttribute("Wind"), nullptr); // a global is no attribute
    }
    EXPECT_EQ(kDescs, (std::set<std::string>{"Water", "Rock"}));
    NiShaderInfo* pkWaterDesc = pkWater->GetShaderDesc(m_spFile->GetAttributeTable());
    EXPECT_STREQ(pkWaterDesc->GetDescription(), "the simple one");
    EXPECT_EQ(pkWaterDesc->GetImplementationCount(), 2u);

    // Linked: the handles of the effect, the pass flags read.
    NiD3DXEffectTechnique* pkRockTechnique = m_spFile->GetTechnique("Rock", 0);
    EXPECT_NE(pkRockTechnique->GetTechniqueHandle(), nullptr);
    EXPECT_EQ(pkRockTechnique->GetPassCount(), 2u);
    EXPECT_TRUE(pkRockTechnique->AllPassesUseVertexShader());
}

TEST_F(NiD3DXEffectFileTest, AFileIsReadOnceWhateverEffectItGets) {
    d3d9::ComRef<ID3DXEffect> spFirst = Compile(kEffect, "a.fx");
    d3d9::ComRef<ID3DXEffect> spSecond = Compile(kEffect, "b.fx");
    ASSERT_TRUE(spFirst && spSecond);
    NiD3DXEffectFile kFile;
    kFile.SetName("a.fx");
    EXPECT_STREQ(kFile.GetName(), "a.fx");
    EXPECT_TRUE(kFile.SetEffect(spFirst, m_pkDevice));
    EXPECT_FALSE(kFile.SetEffect(spFirst, m_pkDevice)); // the effect held
    NiD3DXEffectTechnique* pkTechnique = kFile.GetTechnique("Rock", 0);
    NiD3DXEffectParameter* pkParameter = kFile.GetFirstParameter();
    ASSERT_TRUE(pkTechnique && pkParameter);
    EXPECT_EQ(pkTechnique->GetTechniqueHandle(), spFirst->GetTechniqueByName("Rock"));

    // Another effect: the same parameters and techniques, linked to it.
    EXPECT_TRUE(kFile.SetEffect(spSecond, m_pkDevice));
    EXPECT_EQ(kFile.GetEffect(), static_cast<ID3DXBaseEffect*>(spSecond.Get()));
    EXPECT_EQ(kFile.GetTechnique("Rock", 0), pkTechnique);
    EXPECT_EQ(kFile.GetFirstParameter(), pkParameter);
    EXPECT_EQ(kFile.GetParameterCount(), 2u);
    EXPECT_EQ(pkTechnique->GetTechniqueHandle(), spSecond->GetTechniqueByName("Rock"));
    EXPECT_EQ(pkParameter->GetHandle(), spSecond->GetParameterByName(nullptr, "Used"));
}

TEST_F(NiD3DXEffectFileTest, AnEffectMadeWithoutADeviceIsReadButNotLoaded) {
    Write("compiled.fx", kEffect);
    d3d9::ComRef<ID3DXEffectCompiler> spCompiler;
    ASSERT_EQ(D3DXCreateEffectCompilerFromFileA("compiled.fx", nullptr, nullptr, 0,
                                                spCompiler.Out(), nullptr),
              D3D_OK);
    NiD3DXEffectFile kFile;
    EXPECT_TRUE(kFile.SetEffect(spCompiler, nullptr));
    EXPECT_TRUE(kFile.IsParsed());
    EXPECT_FALSE(kFile.IsLoaded());
    EXPECT_FALSE(kFile.LinkHandles());
    // The compiler cannot tell which parameters a technique reads: each one reads all.
    EXPECT_EQ(kFile.GetParameterCount(), 4u);
    EXPECT_EQ(Names(kFile.GetTechnique("Water", 0)), "Used Unused Wind Calm");
    EXPECT_EQ(kFile.GetTechnique("Water", 0)->GetTechniqueHandle(), nullptr);
    EXPECT_EQ(kFile.GetShader(nullptr, "Water", 0), nullptr);
    kFile.OnLostDevice(); // nothing for an effect that is not loaded
    kFile.OnResetDevice();
}

TEST_F(NiD3DXEffectFileTest, AReleasedEffectIsCompiledAgainForTheNextShader) {
    FilePtr spFile = Load(kEffect, "water.fx");
    ASSERT_TRUE(spFile);
    EXPECT_TRUE(spFile->IsLoaded());
    NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetFactory(false);
    ASSERT_TRUE(pkFactory);
    EXPECT_EQ(pkFactory->FindEffectFile("water.fx"), spFile.get());

    NiD3DXEffectShader* pkShader = spFile->GetShader(m_spRenderer, "Rock", 0);
    ASSERT_TRUE(pkShader);
    NiD3DXEffectShaderPtr spHeld = pkShader;
    ASSERT_TRUE(pkShader->Initialize(m_spRenderer));
    EXPECT_NE(pkShader->GetEffect(), nullptr);

    spFile->ReleaseEffect();
    EXPECT_EQ(spFile->GetEffect(), nullptr);
    EXPECT_FALSE(spFile->IsLoaded());
    EXPECT_TRUE(spFile->IsParsed());
    EXPECT_EQ(spFile->GetTechniqueSetCount(), 2u);
    EXPECT_EQ(spFile->GetParameterCount(), 2u);
    EXPECT_EQ(spFile->GetTechnique("Rock", 0)->GetTechniqueHandle(), nullptr);
    // The shader let go of the effect and is no longer set up.
    EXPECT_EQ(pkShader->GetEffect(), nullptr);
    EXPECT_EQ(pkShader->GetTechniqueHandle(), nullptr);
    EXPECT_FALSE(pkShader->IsInitialized());
    EXPECT_EQ(pkShader->GetShaderDecl(), nullptr);

    // The next request compiles the file again and hands out the same shader, which loads the
    // new effect.
    d3d9::Calls().SetRecording(true);
    d3d9::Calls().Clear();
    EXPECT_EQ(spFile->GetShader(m_spRenderer, "Rock", 0), pkShader);
    EXPECT_TRUE(spFile->IsLoaded());
    ASSERT_TRUE(spFile->GetEffect());
    ASSERT_TRUE(pkShader->Initialize(m_spRenderer));
    EXPECT_EQ(pkShader->GetEffect(), static_cast<ID3DXBaseEffect*>(spFile->GetEffect()));
    EXPECT_EQ(pkShader->GetTechniqueHandle(),
              spFile->GetTechnique("Rock", 0)->GetTechniqueHandle());
    ASSERT_NE(pkShader->GetTechniqueHandle(), nullptr);
    EXPECT_EQ(pkShader->GetEffect()->SetTechnique(pkShader->GetTechniqueHandle()), D3D_OK);
    EXPECT_EQ(pkShader->FirstPass(), 2u);
    EXPECT_EQ(pkShader->NextPass(), 1u);
    EXPECT_EQ(pkShader->NextPass(), 0u);
    EXPECT_EQ(d3d9::Calls().Count("ID3DXEffect::End"), 1u);

    // A name no set has.
    EXPECT_EQ(spFile->GetShader(m_spRenderer, "Sand", 0), nullptr);
    spHeld = nullptr;
}

TEST_F(NiD3DXEffectFileTest, AFileCompiledWithoutARendererLoadsWhenOneIsGiven) {
    FilePtr spFile = Load(kEffect, "late.fx", false);
    ASSERT_TRUE(spFile);
    EXPECT_TRUE(spFile->IsParsed());
    EXPECT_FALSE(spFile->IsLoaded());
    EXPECT_EQ(spFile->GetEffect(), nullptr); // the compiler was dropped
    // The parameters came from the compiler, which counts each one read.
    EXPECT_EQ(spFile->GetParameterCount(), 4u);

    NiD3DXEffectShader* pkShader = spFile->GetShader(m_spRenderer, "Water", 0xFFFFFFFF);
    ASSERT_TRUE(pkShader);
    EXPECT_TRUE(spFile->IsLoaded());
    EXPECT_EQ(NiD3DXEffectFactory::GetRenderer(), static_cast<NiDX9Renderer*>(m_spRenderer));
    EXPECT_EQ(NiD3DXEffectFactory::GetD3DDevice(), m_pkDevice);
}

TEST_F(NiD3DXEffectFileTest, AFileLeavesTheFactoryAndNoFactoryIsMadeForIt) {
    FilePtr spFile = Load(kEffect, "gone.fx");
    ASSERT_TRUE(spFile);
    NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetFactory(false);
    ASSERT_TRUE(pkFactory);
    EXPECT_EQ(pkFactory->GetFileCount(), 1u);
    spFile.reset();
    EXPECT_EQ(pkFactory->FindEffectFile("gone.fx"), nullptr);
    EXPECT_EQ(pkFactory->GetFileCount(), 0u);

    // After the factory's shutdown, a file going does not make it again.
    spFile = Load(kEffect, "late.fx");
    ASSERT_TRUE(spFile);
    NiD3DXEffectFactory::Shutdown();
    EXPECT_EQ(NiD3DXEffectFactory::GetFactory(false), nullptr);
    spFile.reset();
    EXPECT_EQ(NiD3DXEffectFactory::GetFactory(false), nullptr);
}

} // namespace
