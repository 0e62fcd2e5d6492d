// The private store's slot count: 5 at the start, at most 20.

#include "client/windows/status/StoreSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreSettingTest, ACountAbove20ChangesNothing) {
    EXPECT_EQ(GetStoreSlotCount(), 5);
    EXPECT_FALSE(SetStoreSlotCount(21));
    EXPECT_EQ(GetStoreSlotCount(), 5);
    EXPECT_TRUE(SetStoreSlotCount(20));
    EXPECT_EQ(GetStoreSlotCount(), 20);
    EXPECT_TRUE(SetStoreSlotCount(5));
}

} // namespace
