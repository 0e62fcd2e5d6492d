// The player's production list: empty at first, its entries in order, none past the end.

#include "client/windows/travel/ProductionList.h"

#include <gtest/gtest.h>

// The list is a single shared instance, so this test relies on finding it empty and empties it
// again at the end.
TEST(ProductionListTest, EntriesAreKeptInOrderAndNoneIsAnsweredPastTheEnd) {
    ProductionList& kList = ProductionList::GetInstance();
    EXPECT_EQ(kList.GetCount(), 0u) << "empty until it is given entries";
    EXPECT_EQ(kList.GetEntry(0), nullptr);

    // The second entry holds the largest id and the largest points value, which shows that neither
    // is narrowed or read as signed.
    kList.SetEntries({{7, 120}, {65535, 0xFFFFFFFFu}});
    ASSERT_EQ(kList.GetCount(), 2u);
    ASSERT_NE(kList.GetEntry(1), nullptr);
    EXPECT_EQ(kList.GetEntry(0)->m_usProduceId, 7);
    EXPECT_EQ(kList.GetEntry(0)->m_uiPoints, 120u);
    EXPECT_EQ(kList.GetEntry(1)->m_usProduceId, 65535);
    EXPECT_EQ(kList.GetEntry(1)->m_uiPoints, 0xFFFFFFFFu);
    EXPECT_EQ(kList.GetEntry(2), nullptr);
    EXPECT_EQ(kList.GetEntry(0xFFFFFFFFu), nullptr);

    // Setting an empty list replaces the old entries instead of adding to them.
    kList.SetEntries({});
    EXPECT_EQ(kList.GetCount(), 0u);
    EXPECT_EQ(kList.GetEntry(0), nullptr);
}
