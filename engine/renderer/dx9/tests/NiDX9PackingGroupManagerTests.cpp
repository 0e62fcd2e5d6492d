/*
 * Checks that a packing group manager hands out one lasting group per kind, refuses what it does
 * not own, and unregisters itself when it goes.
 */
#include "engine/renderer/dx9/NiDX9PackingGroupManager.h"

#include <gtest/gtest.h>

TEST(NiDX9PackingGroupManager, KeepsOneGroupPerKindUntilDestroyed) {
    {
        // The inner scope ends the manager's life before the last check, which expects no
        // registered manager.
        NiDX9PackingGroupManager kManager(nullptr, nullptr);
        EXPECT_EQ(NiPackingGroupManager::GetManager(), &kManager);

        NiPackingGroupManager::PackingGroup* apkGroups[3] = {};
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            apkGroups[ui] = kManager.GetPackingGroup(ui);
            ASSERT_NE(apkGroups[ui], nullptr) << ui;
            EXPECT_EQ(static_cast<NiDX9PackingGroup*>(apkGroups[ui])->GetKind(), ui);
            // A second request must return the same group, not another one.
            EXPECT_EQ(kManager.GetPackingGroup(ui), apkGroups[ui]) << ui;
            EXPECT_TRUE(kManager.IsPackingGroupEmpty(apkGroups[ui]));
        }
        EXPECT_NE(apkGroups[1], apkGroups[2]);
        // Kinds 0 to 2 exist; 3 is the first past the end.
        EXPECT_EQ(kManager.GetPackingGroup(3), nullptr);

        // Nothing can be added yet, so nothing is held to release.
        EXPECT_FALSE(kManager.AddModelData(apkGroups[2], nullptr, nullptr));
        EXPECT_FALSE(kManager.AddScreenTexture(apkGroups[1], nullptr));
        EXPECT_FALSE(kManager.ReleaseModelData(nullptr, nullptr));
        EXPECT_FALSE(kManager.ReleaseScreenTexture(nullptr));

        // A destroyed group is made anew on the next request; foreign groups are refused.
        EXPECT_TRUE(kManager.DestroyPackingGroup(apkGroups[2]));
        EXPECT_FALSE(kManager.DestroyPackingGroup(nullptr));
        // Kind 1 is valid, so the refusal rests on which group it is, not on its kind.
        NiDX9PackingGroup kForeign(1);
        EXPECT_FALSE(kManager.DestroyPackingGroup(&kForeign));
        EXPECT_NE(kManager.GetPackingGroup(2), nullptr);
    }
    EXPECT_EQ(NiPackingGroupManager::GetManager(), nullptr);
}
