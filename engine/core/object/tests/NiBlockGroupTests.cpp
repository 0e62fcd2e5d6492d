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

TEST(NiBlockGroup, ALargeBlockKeepsWhatIsWrittenIntoItsArrays) {
    // A block this large asks for large pages; its arrays behave as in any other block.
    const std::uint32_t uiHalf = 5u << 20;
    NiBlockGroup* pkGroup = NiBlockGroup::Create(2 * uiHalf);
    ASSERT_NE(pkGroup, nullptr);
    auto* pucFirst = static_cast<unsigned char*>(pkGroup->Carve(uiHalf));
    auto* pucSecond = static_cast<unsigned char*>(pkGroup->Carve(uiHalf));
    ASSERT_NE(pucFirst, nullptr);
    ASSERT_EQ(pucSecond, pucFirst + uiHalf);
    for (std::uint32_t ui = 0; ui < 2 * uiHalf; ui += 997) {
        pucFirst[ui] = static_cast<unsigned char>(ui / 997);
    }
    for (std::uint32_t ui = 0; ui < 2 * uiHalf; ui += 997) {
        ASSERT_EQ(pucFirst[ui], static_cast<unsigned char>(ui / 997)) << "at " << ui;
    }
    NiBlockGroup::ReleaseUse(pkGroup);
    NiBlockGroup::ReleaseUse(pkGroup);
    NiBlockGroup::ReleaseUse(pkGroup);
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
