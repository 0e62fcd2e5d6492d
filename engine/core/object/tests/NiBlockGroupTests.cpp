#include <gtest/gtest.h>

#include "engine/core/object/NiBlockGroup.h"

namespace {

TEST(NiBlockGroup, CarvesConsecutiveArraysUntilTheBlockIsUsedUp) {
    NiBlockGroup* pkGroup = NiBlockGroup::Create(32);
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_EQ(pkGroup->GetUseCount(), 1u);

    auto* pucFirst = static_cast<unsigned char*>(pkGroup->Carve(12));
    auto* pucSecond = static_cast<unsigned char*>(pkGroup->Carve(20));
    ASSERT_NE(pucFirst, nullptr);
    EXPECT_EQ(pucSecond, pucFirst + 12);
    EXPECT_EQ(pkGroup->GetRemaining(), 0u);
    EXPECT_EQ(pkGroup->GetUseCount(), 3u);

    // A file that claims more than its group holds gets nothing, and no use is added.
    EXPECT_EQ(pkGroup->Carve(1), nullptr);
    EXPECT_EQ(pkGroup->GetUseCount(), 3u);

    NiBlockGroup::ReleaseUse(pkGroup);
    NiBlockGroup::ReleaseUse(pkGroup);
    EXPECT_EQ(pkGroup->GetUseCount(), 1u);
    NiBlockGroup::ReleaseUse(pkGroup); // deletes it; the sanitizers see a double free otherwise
}

TEST(NiBlockGroup, EmptyGroupCarvesNothing) {
    NiBlockGroup* pkGroup = NiBlockGroup::Create(0);
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_EQ(pkGroup->Carve(0), nullptr);
    EXPECT_EQ(pkGroup->Carve(4), nullptr);
    NiBlockGroup::ReleaseUse(pkGroup);
    NiBlockGroup::ReleaseUse(nullptr);
}

} // namespace
