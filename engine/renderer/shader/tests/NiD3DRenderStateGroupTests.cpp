/*
 * Checks the groups that hold render states, texture stage states and sampler states until they
 * are applied to the device. A group keeps plain and saved entries apart: both kinds are sent, but
 * only the saved ones are put back by a restore. States travel from the group through the
 * renderer's state cache to the device, so the tests read the device, the cache or the recorded
 * device calls. Groups and their entries come from static pools and are handed back with an
 * explicit release call, not by reference counting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "platform/d3d9/CallLog.h"

namespace {

class NiD3DRenderStateGroupTest : public ni_dx9_test::RendererTargetTest {
protected:
    void SetUp() override {
        ni_dx9_test::RendererTargetTest::SetUp();
        MakeRenderer();
    }
    void TearDown() override {
        // The call log is reached through a global accessor, so recording is switched off here
        // even when a test stops early and would otherwise leave it on for the next one.
        d3d9::Calls().SetRecording(false);
        ni_dx9_test::RendererTargetTest::TearDown();
    }

    DWORD DeviceRenderState(D3DRENDERSTATETYPE eState) const {
        // A state the device does not write keeps this marker and fails the comparison.
        DWORD uiValue = 0xDEADBEEF;
        m_pkDevice->GetRenderState(eState, &uiValue);
        return uiValue;
    }

    // RenderStateCalls
    //   The states the device was given since recording began, in order.
    static std::vector<std::uint64_t> RenderStateCalls() {
        std::vector<std::uint64_t> kStates;
        for (const d3d9::CallRecord& kRecord :
             d3d9::Calls().RecordsOf("IDirect3DDevice9::SetRenderState")) {
            // Argument 0 is the state, so the list shows which states were sent and in what order,
            // not their values.
            kStates.push_back(kRecord.Args.at(0));
        }
        return kStates;
    }
};

TEST_F(NiD3DRenderStateGroupTest, SetRenderStateMovesEntriesBetweenLists) {
    NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_TRUE(pkGroup->IsPooled());
    pkGroup->SetRenderState(D3DRS_ZENABLE, 1, false);
    pkGroup->SetRenderState(D3DRS_CULLMODE, 2, false);
    EXPECT_EQ(pkGroup->GetStateCount(), 2u);

    // A plain state set with saving moves to the head of the saved list.
    pkGroup->SetRenderState(D3DRS_ZENABLE, 0, true);
    EXPECT_EQ(pkGroup->GetStateCount(), 1u);
    EXPECT_EQ(pkGroup->GetSavedStateCount(), 1u);
    ASSERT_NE(pkGroup->GetFirstSavedState(), nullptr);
    EXPECT_EQ(pkGroup->GetFirstSavedState()->m_uiState, std::uint32_t{D3DRS_ZENABLE});
    // Both variables start with values other than the expected ones, so the checks pass only if
    // GetRenderState writes them.
    std::uint32_t uiValue = 7;
    bool bSaved = false;
    ASSERT_TRUE(pkGroup->GetRenderState(D3DRS_ZENABLE, uiValue, bSaved));
    EXPECT_EQ(uiValue, 0u);
    EXPECT_TRUE(bSaved);

    // Back again, to the head of the plain list; a replaced value stays in its list.
    pkGroup->SetRenderState(D3DRS_ZENABLE, 1, false);
    // ZENABLE went to the head of the plain list just before this. Replacing the value of CULLMODE
    // must not move it, so ZENABLE is still first.
    pkGroup->SetRenderState(D3DRS_CULLMODE, 3, false);
    EXPECT_EQ(pkGroup->GetStateCount(), 2u);
    EXPECT_EQ(pkGroup->GetSavedStateCount(), 0u);
    EXPECT_EQ(pkGroup->GetFirstState()->m_uiState, std::uint32_t{D3DRS_ZENABLE});
    ASSERT_TRUE(pkGroup->GetRenderState(D3DRS_CULLMODE, uiValue, bSaved));
    EXPECT_EQ(uiValue, 3u);
    EXPECT_FALSE(bSaved);
    // A state that was never set is reported as missing through the return value.
    EXPECT_FALSE(pkGroup->GetRenderState(D3DRS_FOGENABLE, uiValue, bSaved));
    NiD3DRenderStateGroup::ReleaseGroup(pkGroup);
}

TEST_F(NiD3DRenderStateGroupTest, SetAndRestoreThroughTheStateCache) {
    NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
    ASSERT_NE(pkGroup, nullptr);
    // The device's values are read before the group is applied, as they are what the restore has
    // to bring back.
    const DWORD uiFogBefore = DeviceRenderState(D3DRS_FOGENABLE);
    const DWORD uiSrcBefore = DeviceRenderState(D3DRS_SRCBLEND);
    const DWORD uiDitherBefore = DeviceRenderState(D3DRS_DITHERENABLE);
    pkGroup->SetRenderState(D3DRS_ALPHAREF, 0x40, false);
    // The opposite of the present value guarantees a real change, so the call cannot be left out
    // as redundant. The fog state below is flipped for the same reason, and there it also makes
    // the restore visible.
    pkGroup->SetRenderState(D3DRS_DITHERENABLE, uiDitherBefore ? 0 : 1, false);
    pkGroup->SetRenderState(D3DRS_FOGENABLE, uiFogBefore ? 0 : 1, true);
    pkGroup->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR, true);

    d3d9::Calls().SetRecording(true);
    // Clearing right before the call leaves only the group's own calls in the log.
    d3d9::Calls().Clear();
    EXPECT_EQ(pkGroup->SetRenderStates(), 0u);
    // The most recently inserted entry of each list goes first, plain before saved.
    const std::vector<std::uint64_t> kExpected = {D3DRS_DITHERENABLE, D3DRS_ALPHAREF,
                                                  D3DRS_SRCBLEND, D3DRS_FOGENABLE};
    EXPECT_EQ(RenderStateCalls(), kExpected);
    EXPECT_EQ(DeviceRenderState(D3DRS_ALPHAREF), 0x40u);
    EXPECT_EQ(DeviceRenderState(D3DRS_SRCBLEND), DWORD{D3DBLEND_DESTCOLOR});

    d3d9::Calls().Clear();
    EXPECT_EQ(pkGroup->RestoreRenderStates(), 0u);
    EXPECT_EQ(DeviceRenderState(D3DRS_FOGENABLE), uiFogBefore);
    EXPECT_EQ(DeviceRenderState(D3DRS_SRCBLEND), uiSrcBefore);
    // ALPHAREF was set without saving, so the restore leaves 0x40 on the device.
    EXPECT_EQ(DeviceRenderState(D3DRS_ALPHAREF), 0x40u);
    // The saved list is walked from its head again: SRCBLEND was inserted last and is restored
    // first.
    const std::vector<std::uint64_t> kRestored = {D3DRS_SRCBLEND, D3DRS_FOGENABLE};
    EXPECT_EQ(RenderStateCalls(), kRestored);
    NiD3DRenderStateGroup::ReleaseGroup(pkGroup);
}

TEST_F(NiD3DRenderStateGroupTest, PoolsGrowByDoublingBlocksAndIgnoreADoubleReturn) {
    NiD3DPool<NiD3DRenderStateGroup>* pkPool = NiD3DRenderStateGroup::GetGroupPool();
    ASSERT_NE(pkPool, nullptr);
    // The pool starts without a block; the first request allocates one.
    EXPECT_EQ(pkPool->GetBlockCount(), 0u);
    std::vector<NiD3DRenderStateGroup*> kGroups;
    for (int i = 0; i < 8; i++) {
        kGroups.push_back(NiD3DRenderStateGroup::GetFreeGroup());
    }
    EXPECT_EQ(pkPool->GetItemCount(), 8u);
    EXPECT_EQ(pkPool->GetFreeCount(), 0u);
    kGroups.push_back(NiD3DRenderStateGroup::GetFreeGroup());
    EXPECT_EQ(pkPool->GetBlockCount(), 2u);
    // The ninth group needs a second block, twice the size of the first: 8 + 16 = 24, with 32 to
    // follow.
    EXPECT_EQ(pkPool->GetItemCount(), 24u);
    EXPECT_EQ(pkPool->GetNextBlockSize(), 32u);

    // Entries: 16, then 32.
    NiD3DPool<NiD3DRenderStateGroup::RenderState>* pkEntries =
        NiD3DRenderStateGroup::GetEntryPool();
    for (std::uint32_t ui = 0; ui < 17; ui++) {
        // Odd numbers are saved and even ones are plain, so both lists hold entries when the group
        // is released. The numbers are only stored here and not sent to the device.
        kGroups[0]->SetRenderState(ui, ui, (ui & 1) != 0);
    }
    // The seventeenth entry opens the second block: 16 + 32 = 48 items, of which 31 are free.
    EXPECT_EQ(pkEntries->GetItemCount(), 48u);
    EXPECT_EQ(pkEntries->GetFreeCount(), 31u);

    const std::uint32_t uiFree = pkPool->GetFreeCount();
    NiD3DRenderStateGroup::ReleaseGroup(kGroups[0]);
    // Releasing the group returns the entries of both lists, all 17 of them.
    EXPECT_EQ(pkEntries->GetFreeCount(), 48u);
    NiD3DRenderStateGroup::ReleaseGroup(kGroups[0]);
    // The group was released twice but appears once in the free count, so it cannot be handed to
    // two users.
    EXPECT_EQ(pkPool->GetFreeCount(), uiFree + 1);
    for (std::size_t i = 1; i < kGroups.size(); i++) {
        NiD3DRenderStateGroup::ReleaseGroup(kGroups[i]);
    }
    EXPECT_EQ(pkPool->GetFreeCount(), 24u);

    // A group made directly gives its entries back and is deleted.
    auto* pkOwn = new NiD3DRenderStateGroup;
    pkOwn->SetRenderState(D3DRS_ZENABLE, 0, false);
    // The group itself is outside the pool, yet its entries still come from the shared entry pool:
    // 48 - 1 = 47.
    EXPECT_EQ(pkEntries->GetFreeCount(), 47u);
    NiD3DRenderStateGroup::ReleaseGroup(pkOwn);
    EXPECT_EQ(pkEntries->GetFreeCount(), 48u);
    EXPECT_EQ(pkPool->GetFreeCount(), 24u);
    // Releasing null is accepted and does nothing.
    NiD3DRenderStateGroup::ReleaseGroup(nullptr);
}

TEST_F(NiD3DRenderStateGroupTest, StageGroupBanksAndMapFlags) {
    NiD3DTextureStageGroup* pkGroup = NiD3DTextureStageGroup::GetFreeStageGroup();
    ASSERT_NE(pkGroup, nullptr);
    pkGroup->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    // Setting the same state again with saving moves it to the other bank, so it is not held
    // twice.
    pkGroup->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, true);
    EXPECT_EQ(pkGroup->GetStageStateCount(), 0u);
    EXPECT_EQ(pkGroup->GetSavedStageStateCount(), 1u);
    std::uint32_t uiValue = 0;
    bool bSave = false;
    ASSERT_TRUE(pkGroup->GetStageState(D3DTSS_COLOROP, uiValue, bSave));
    EXPECT_EQ(uiValue, std::uint32_t{D3DTOP_ADD});
    EXPECT_TRUE(bSave);
    // Texture stage states end at 32. The call with 33 is ignored, and the lookup below finds
    // nothing.
    pkGroup->SetStageState(33, 1, false);
    EXPECT_FALSE(pkGroup->GetStageState(33, uiValue, bSave));
    EXPECT_FALSE(pkGroup->GetStageState(D3DTSS_ALPHAOP, uiValue, bSave));

    bool bMap = false;
    // Sampler states are held by slot, one less than their D3DSAMP number: slot 2 is
    // D3DSAMP_ADDRESSW, which is 3. The last two arguments are the save flag and the map flag.
    pkGroup->SetSamplerState(2, 5, false, true);
    pkGroup->SetSamplerState(13, 9, true, true);
    EXPECT_EQ(pkGroup->GetMapFlagCount(), 2u);
    // Slot 2 now gets value 6, moves to the saved bank and loses its map flag. That leaves the
    // flag of slot 13 alone, while both slots count as saved.
    pkGroup->SetSamplerState(2, 6, true, false);
    EXPECT_EQ(pkGroup->GetMapFlagCount(), 1u);
    EXPECT_EQ(pkGroup->GetSavedSamplerStateCount(), 2u);
    ASSERT_TRUE(pkGroup->GetSamplerState(2, uiValue, bSave, bMap));
    EXPECT_EQ(uiValue, 6u);
    EXPECT_TRUE(bSave);
    EXPECT_FALSE(bMap);
    // Slots run from 0 to 13, so 14 is ignored.
    pkGroup->SetSamplerState(14, 1, false, true);
    EXPECT_FALSE(pkGroup->GetSamplerState(14, uiValue, bSave, bMap));

    // Both banks reach the device without saving; slot 13 is never sent.
    pkGroup->SetSamplerState(D3DSAMP_MAXANISOTROPY - 1, 4, false, false);
    // Stage 1 receives COLOROP from the saved stage bank, ADDRESSW from the saved sampler bank and
    // MAXANISOTROPY from the plain one.
    EXPECT_EQ(pkGroup->SetStageStates(1), 0u);
    DWORD uiDevice = 0;
    m_pkDevice->GetTextureStageState(1, D3DTSS_COLOROP, &uiDevice);
    EXPECT_EQ(uiDevice, DWORD{D3DTOP_ADD});
    m_pkDevice->GetSamplerState(1, D3DSAMP_ADDRESSW, &uiDevice);
    EXPECT_EQ(uiDevice, 6u);
    m_pkDevice->GetSamplerState(1, D3DSAMP_MAXANISOTROPY, &uiDevice);
    EXPECT_EQ(uiDevice, 4u);
    // The cache took the values unsaved: a restore leaves them.
    m_spRenderer->GetRenderState()->RestoreTextureStageState(1, D3DTSS_COLOROP);
    m_pkDevice->GetTextureStageState(1, D3DTSS_COLOROP, &uiDevice);
    EXPECT_NE(uiDevice, DWORD{D3DTOP_ADD});

    // Past the blend stages only the sampler states are sent.
    const std::uint32_t uiBlend = NiD3DTextureStage::GetMaxTextureBlendStages();
    ASSERT_LT(uiBlend, 16u);
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    // The cached operation is read first, so the check after the call can show that the stage
    // states were held back.
    const std::uint32_t uiColorOp = pkCache->GetTextureStageState(uiBlend, D3DTSS_COLOROP);
    EXPECT_EQ(pkGroup->SetStageStates(uiBlend), 0u);
    EXPECT_EQ(pkCache->GetTextureStageState(uiBlend, D3DTSS_COLOROP), uiColorOp);
    // The cache takes the slot number like the group does, while the device calls above take the
    // D3DSAMP number itself.
    EXPECT_EQ(pkCache->GetSamplerState(uiBlend, D3DSAMP_ADDRESSW - 1), 6u);

    pkGroup->RemoveAllStageStates();
    pkGroup->RemoveAllSamplerStates();
    // The counts are unsigned and added together, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(pkGroup->GetSavedStageStateCount() + pkGroup->GetSamplerStateCount() +
                  pkGroup->GetSavedSamplerStateCount() + pkGroup->GetMapFlagCount(),
              0u);
    NiD3DTextureStageGroup::ReleaseStageGroup(pkGroup);
}

} // namespace
