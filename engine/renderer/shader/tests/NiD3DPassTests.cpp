/*
 * Takes rendering passes from a static pool, fills them with stages, render states or shader
 * settings, and checks what reaches the device and the state cache. A pass is reference counted:
 * dropping its last smart pointer empties it and returns it to the pool, so several tests keep a
 * raw pointer to look at the object afterwards. Pools and stage limits are static, which is why
 * one test puts the limits back and another restarts the library after shutting it down. The setup
 * calls take effect through the renderer, and the last test repeats them once the fixture has let
 * go of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DTextureTransforms.h"

namespace {

class NiD3DPassTest : public ni_dx9_test::RendererTargetTest {
protected:
    void SetUp() override {
        ni_dx9_test::RendererTargetTest::SetUp();
        MakeRenderer();
    }

    DWORD StageState(DWORD uiStage, D3DTEXTURESTAGESTATETYPE eType) const {
        // The marker value makes a failed read visible: if the device does not write the state,
        // the comparison meets 0xDEADBEEF instead of a plausible zero.
        DWORD uiValue = 0xDEADBEEF;
        m_pkDevice->GetTextureStageState(uiStage, eType, &uiValue);
        return uiValue;
    }
};

TEST_F(NiD3DPassTest, SetStageCountsAndGrowsTheArray) {
    // The two limits are static, so the old values are kept here and written back at the end. With
    // 4 blend and 12 sampler stages fixed, the numbers below do not depend on the device.
    const std::uint32_t uiBlend = NiD3DTextureStage::GetMaxTextureBlendStages();
    const std::uint32_t uiSamplers = NiD3DTextureStage::GetMaxSamplerStages();
    NiD3DTextureStage::SetMaxTextureBlendStages(4);
    NiD3DTextureStage::SetMaxSamplerStages(12);
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    ASSERT_TRUE(spPass);
    EXPECT_TRUE(spPass->IsPooled());
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    EXPECT_EQ(spPass->SetStage(0, spStage), 0u);
    EXPECT_EQ(spPass->SetStage(1, NiD3DTextureStage::CreateNewStage()), 0u);
    EXPECT_EQ(spPass->SetStage(2, NiD3DTextureStage::CreateNewStage()), 0u);
    EXPECT_EQ(spPass->GetStageCount(), 3u);
    // Storing a stage also tells it its slot: the stage put at index 2 reports 2 without having
    // been given a number itself.
    EXPECT_EQ(spPass->GetStage(2)->GetStage(), 2u);
    EXPECT_EQ(spPass->SetStage(5, NiD3DTextureStage::CreateNewStage()), 0u);
    // Slot 5 is filled but slots 3 and 4 are empty, so the count stays at 3. It covers the
    // unbroken run from slot 0, not the highest slot in use.
    EXPECT_EQ(spPass->GetStageCount(), 3u);
    EXPECT_EQ(spPass->SetStage(2, nullptr), 0u);
    EXPECT_EQ(spPass->GetStageCount(), 2u);
    // Clearing slot 2 shortens the run to slots 0 and 1, yet this second counter keeps the 4
    // reached by storing at 0, 1, 2 and 5. The two counts answer different questions and cannot
    // replace each other.
    EXPECT_EQ(spPass->GetStagesSet(), 4u);
    EXPECT_EQ(spPass->GetTexturesPerPass(), 0u);
    // One reference is held by spStage and one by the pass.
    EXPECT_EQ(spStage->GetRefCount(), 2u);

    // Past the blend stages and the array's room: grow-by + index.
    EXPECT_EQ(spPass->SetStage(9, NiD3DTextureStage::CreateNewStage()), 0u);
    // Index 9 plus a grow-by of 4 gives 13 slots.
    EXPECT_EQ(spPass->GetStageArray().GetAllocatedSize(), 13u);
    // At or past the sampler stages: refused.
    EXPECT_EQ(spPass->SetStage(12, spStage), 1u);
    EXPECT_EQ(spPass->GetStage(12), nullptr);
    // The store at 9 raised the counter from 4 to 5, and the refused store at 12 left it there.
    EXPECT_EQ(spPass->GetStagesSet(), 5u);

    // With 4 blend stages and a run of 2, two more stages fit and three do not.
    EXPECT_TRUE(spPass->CheckFreeStages(2, 0));
    EXPECT_FALSE(spPass->CheckFreeStages(3, 0));

    // Back to the pool: the pass empties and its stages are released.
    NiD3DPass* pkRaw = spPass;
    // The smart pointer was the last reference, so this assignment returns the pass. The raw
    // pointer stays readable because the pool keeps the object's memory instead of deleting it.
    spPass = nullptr;
    // The pass gave up its reference when it was emptied, leaving the one in spStage.
    EXPECT_EQ(spStage->GetRefCount(), 1u);
    EXPECT_EQ(pkRaw->GetStageCount(), 0u);
    EXPECT_EQ(pkRaw->GetStagesSet(), 0u);
    EXPECT_EQ(pkRaw->GetStage(0), nullptr);
    NiD3DTextureStage::SetMaxTextureBlendStages(uiBlend);
    NiD3DTextureStage::SetMaxSamplerStages(uiSamplers);
}

TEST_F(NiD3DPassTest, PoolAllocatesEightThenSixteenAndIgnoresADoubleReturn) {
    NiD3DPool<NiD3DPass>* pkPool = NiD3DPass::GetPool();
    ASSERT_NE(pkPool, nullptr);
    std::vector<NiD3DPassPtr> kPasses;
    for (int i = 0; i < 8; i++) {
        kPasses.push_back(NiD3DPass::CreateNewPass());
    }
    // Eight passes use up the first block exactly, so the next request has to allocate.
    EXPECT_EQ(pkPool->GetItemCount(), 8u);
    kPasses.push_back(NiD3DPass::CreateNewPass());
    EXPECT_EQ(pkPool->GetItemCount(), 24u);
    // The second block brings 16, making 8 + 16 = 24 items. Nine are taken, which leaves 15 free.
    EXPECT_EQ(pkPool->GetFreeCount(), 15u);
    NiD3DPass* pkRaw = kPasses.back();
    kPasses.pop_back();
    EXPECT_EQ(pkPool->GetFreeCount(), 16u);
    // The pass already went back when its last reference was popped. A second return must not list
    // it as free twice, or two later callers could be handed the same object.
    pkRaw->ReturnToPool();
    EXPECT_EQ(pkPool->GetFreeCount(), 16u);
    kPasses.clear();
    EXPECT_EQ(pkPool->GetFreeCount(), 24u);
}

TEST_F(NiD3DPassTest, RenderingPassSetsGroupAndStagesAndDisablesTheRest) {
    const std::uint32_t uiBlend = NiD3DTextureStage::GetMaxTextureBlendStages();
    // At least two blend stages are needed, otherwise the loop over the disabled stages would
    // check nothing.
    ASSERT_GE(uiBlend, 2u);
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
    // The last argument asks for the old value to be saved, and that is what lets
    // PostProcessRenderingPass undo this state further down.
    pkGroup->SetRenderState(D3DRS_ALPHAREF, 0x33, true);
    spPass->SetRenderStateGroup(pkGroup);
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
    spPass->SetStage(0, spStage);
    spPass->SetStage(2, NiD3DTextureStage::CreateNewStage());

    const NiTransform kWorld;
    const NiBound kBound;
    // The result is 1 because only stage 0 is configured: slot 1 is empty, so the stage stored at
    // slot 2 is not reached.
    EXPECT_EQ(
        spPass->SetupRenderingPass(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound, 0),
        1u);
    DWORD uiValue = 0;
    m_pkDevice->GetRenderState(D3DRS_ALPHAREF, &uiValue);
    EXPECT_EQ(uiValue, 0x33u);
    EXPECT_EQ(StageState(0, D3DTSS_COLOROP), DWORD{D3DTOP_ADD});
    // Stage 1 is empty: configuration stops there and every later blend stage is disabled.
    for (std::uint32_t ui = 1; ui < uiBlend; ui++) {
        EXPECT_EQ(StageState(ui, D3DTSS_COLOROP), DWORD{D3DTOP_DISABLE}) << ui;
        EXPECT_EQ(StageState(ui, D3DTSS_ALPHAOP), DWORD{D3DTOP_DISABLE}) << ui;
    }
    // Post-processing takes back the saved alpha reference, so the device no longer holds 0x33.
    EXPECT_EQ(spPass->PostProcessRenderingPass(0), 0u);
    m_pkDevice->GetRenderState(D3DRS_ALPHAREF, &uiValue);
    EXPECT_NE(uiValue, 0x33u);

    // A pass whose first slot is empty configures nothing and disables from stage 0.
    NiD3DPassPtr spEmpty = NiD3DPass::CreateNewPass();
    // Only slot 1 is filled, so the walk ends at slot 0 and the result is 0. Stage 0 still shows
    // D3DTOP_ADD from the pass before unless this setup disables it.
    spEmpty->SetStage(1, NiD3DTextureStage::CreateNewStage());
    EXPECT_EQ(
        spEmpty->SetupRenderingPass(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound, 0),
        0u);
    EXPECT_EQ(StageState(0, D3DTSS_COLOROP), DWORD{D3DTOP_DISABLE});
    EXPECT_EQ(StageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), DWORD{D3DTTFF_DISABLE});
}

TEST_F(NiD3DPassTest, WithAVertexProgramOnlyTheProjectiveDivideStays) {
    const std::uint32_t uiBlend = NiD3DTextureStage::GetMaxTextureBlendStages();
    // Three stages are the least that covers the three cases: projected, other flags and empty.
    ASSERT_GE(uiBlend, 3u);
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    spPass->SetVertexShader(new NiD3DVertexShader(m_spRenderer));
    // Stage 0 projects, stage 1 has other flags, stage 2 is empty.
    NiD3DTextureStagePtr spProjected = NiD3DTextureStage::CreateNewStage();
    // The flags combine a coordinate count with the projective bit: 3 | 256 = 259. With a vertex
    // program the count is dropped and 256 alone should arrive at the device.
    spProjected->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED,
                               true);
    spPass->SetStage(0, spProjected);
    NiD3DTextureStagePtr spPlain = NiD3DTextureStage::CreateNewStage();
    spPlain->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    spPass->SetStage(1, spPlain);
    for (std::uint32_t ui = 0; ui < uiBlend; ui++) {
        // Every blend stage first gets values the setup must overwrite, index 7 and COUNT4.
        // Without them a setup that did nothing could pass on values left from before.
        pkCache->SetTextureStageState(ui, D3DTSS_TEXCOORDINDEX, 7, false);
        pkCache->SetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4, false);
    }

    const NiTransform kWorld;
    const NiBound kBound;
    EXPECT_EQ(spPass->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          kWorld, kBound, 0),
              0u);
    for (std::uint32_t ui = 0; ui < uiBlend; ui++) {
        // Each stage goes back to the texture coordinate set of its own number, whether or not the
        // pass has a stage there.
        EXPECT_EQ(StageState(ui, D3DTSS_TEXCOORDINDEX), ui);
        EXPECT_EQ(StageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS),
                  ui == 0 ? DWORD{D3DTTFF_PROJECTED} : DWORD{D3DTTFF_DISABLE})
            << ui;
    }
}

TEST_F(NiD3DPassTest, WithoutAVertexProgramTheBufferDataPicksFVFOrDeclaration) {
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    NiDX9GeometryBufferData kData;
    kData.SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    const NiTransform kWorld;
    const NiBound kBound;
    // No vertex shader is set on the pass, so the vertex format comes from the buffer data, given
    // here as the fourth argument.
    EXPECT_EQ(spPass->SetupShaderPrograms(nullptr, nullptr, nullptr, &kData, nullptr, nullptr,
                                          kWorld, kBound, 0),
              0u);
    EXPECT_EQ(pkCache->GetFVF(), std::uint32_t{D3DFVF_XYZ | D3DFVF_DIFFUSE});
    EXPECT_EQ(pkCache->GetVertexShader(), nullptr);
    EXPECT_EQ(pkCache->GetPixelShader(), nullptr);

    // The partition's data stands in for a missing argument.
    NiDX9GeometryBufferData kPartitionData;
    kPartitionData.SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    NiSkinPartition::Partition kPartition;
    kPartition.m_pkBuffData = &kPartitionData;
    // The buffer data argument is null this time, and the format is taken from the partition in
    // the third argument. Its FVF differs from the first one, so a value left in the cache would
    // be noticed.
    spPass->SetupShaderPrograms(nullptr, nullptr, &kPartition, nullptr, nullptr, nullptr, kWorld,
                                kBound, 0);
    EXPECT_EQ(pkCache->GetFVF(), std::uint32_t{D3DFVF_XYZ | D3DFVF_TEX1});
    // The buffer data is a local object, so the partition lets go of it before either one is
    // destroyed.
    kPartition.m_pkBuffData = nullptr;
}

TEST_F(NiD3DPassTest, ProgramTextsAreCopiedAndFreed) {
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    char acName[] = "water.hlsl";
    spPass->SetVertexShaderProgramFileName(acName);
    // Changing the caller's array after the call shows that the pass holds its own copy of the
    // name.
    acName[0] = 'x';
    EXPECT_STREQ(spPass->GetVertexShaderProgramFileName(), "water.hlsl");
    spPass->SetPixelShaderProgramEntryPoint("");
    EXPECT_EQ(spPass->GetPixelShaderProgramEntryPoint(), nullptr);
    spPass->SetPixelShaderProgramShaderTarget("ps_2_0");
    spPass->SetSoftwareVertexProcessing(true);
    NiD3DPass* pkRaw = spPass;
    spPass = nullptr;
    // Going back to the pool clears the texts and the software processing flag, so the next user
    // of this object does not inherit them.
    EXPECT_EQ(pkRaw->GetVertexShaderProgramFileName(), nullptr);
    EXPECT_EQ(pkRaw->GetPixelShaderProgramShaderTarget(), nullptr);
    EXPECT_FALSE(pkRaw->GetSoftwareVertexProcessing());
}

} // namespace

namespace {

using NiD3DPassLibraryTest = ni_dx9_test::EnumerationTest;

TEST_F(NiD3DPassLibraryTest, TheRendererLibraryMakesAndFreesThePoolsAndInstallsTheSetups) {
    EXPECT_NE(NiD3DPass::GetPool(), nullptr);
    EXPECT_NE(NiD3DTextureStage::GetPool(), nullptr);
    EXPECT_NE(NiD3DTextureStageGroup::GetPool(), nullptr);
    EXPECT_NE(NiD3DRenderStateGroup::GetGroupPool(), nullptr);
    EXPECT_NE(NiD3DRenderStateGroup::GetEntryPool(), nullptr);
    // Each index below PROJECTION_SETUP_COUNT must have a setup function installed.
    for (std::uint32_t ui = 0; ui < PROJECTION_SETUP_COUNT; ui++) {
        EXPECT_NE(GetProjectionSetup(ui), nullptr) << ui;
    }

    // Items still taken at shut-down go with their pools.
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    spPass->SetStage(0, NiD3DTextureStage::CreateNewStage());
    NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
    pkGroup->SetRenderState(D3DRS_ZENABLE, 0, true);
    spPass->SetRenderStateGroup(pkGroup);
    NiD3DPass* pkPass = spPass;
    // The extra reference keeps the count at 1 after spPass is cleared. The pass, with its stage
    // and its group, is therefore still taken when the library shuts down.
    pkPass->IncRefCount();
    spPass = nullptr;
    // Shutting down destroys the pools along with what is still taken, so pkPass must not be used
    // from here on.
    NiDX9RendererShutdown();
    EXPECT_EQ(NiD3DPass::GetPool(), nullptr);
    EXPECT_EQ(NiD3DTextureStage::GetPool(), nullptr);
    EXPECT_EQ(NiD3DTextureStageGroup::GetPool(), nullptr);
    EXPECT_EQ(NiD3DRenderStateGroup::GetGroupPool(), nullptr);
    EXPECT_EQ(NiD3DRenderStateGroup::GetEntryPool(), nullptr);
    // With no pool left, creation answers null instead of falling back to a direct allocation.
    EXPECT_EQ(NiD3DPass::CreateNewPass(), nullptr);
    // The library is started again so that code running after this test finds its pools.
    NiDX9RendererInit();
}

TEST_F(NiD3DPassTest, ADetachedRendererLeavesTheDeviceAlone) {
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
    pkGroup->SetRenderState(D3DRS_ALPHAREF, 0x21, true);
    spPass->SetRenderStateGroup(pkGroup);
    spPass->SetStage(0, NiD3DTextureStage::CreateNewStage());
    // The pass is built first and the fixture then drops its renderer and device, leaving the pass
    // with a group and a stage but nothing to send them to.
    m_spRenderer = nullptr;
    m_pkDevice = nullptr;
    const NiTransform kWorld;
    const NiBound kBound;
    // The same call counts a filled stage 0 when a renderer is present; here it reports 0 stages.
    EXPECT_EQ(
        spPass->SetupRenderingPass(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound, 0),
        0u);
    EXPECT_EQ(spPass->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          kWorld, kBound, 0),
              0u);
    EXPECT_EQ(spPass->PostProcessRenderingPass(0), 0u);
    // Configuring a stage without a renderer still counts as success.
    EXPECT_TRUE(spPass->GetStage(0)->ConfigureStage());
}

} // namespace
