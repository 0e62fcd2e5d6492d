// The trade record: the own slots name bag slots, the partner's hold items, the flags hold what
// is set, and slots past the twelve change nothing.

#include "client/services/TradeData.h"

#include <gtest/gtest.h>

namespace {

TEST(TradeDataTest, SlotsAndFlagsHoldWhatIsPutUntilTakenOrReset) {
    TradeData& kTrade = TradeData::Get();
    kTrade.Reset();
    EXPECT_EQ(kTrade.GetOwnBagSlot(0), TradeData::kNoBagSlot);
    kTrade.PutOwnItem(nullptr, 3, 17);
    kTrade.PutOwnItem(nullptr, TradeData::kSlots, 18);
    EXPECT_EQ(kTrade.GetOwnBagSlot(3), 17u);
    EXPECT_EQ(kTrade.TakeOwnItem(3), 17u);
    EXPECT_EQ(kTrade.TakeOwnItem(3), TradeData::kNoBagSlot) << "emptied";
    EXPECT_EQ(kTrade.TakeOwnItem(TradeData::kSlots), TradeData::kNoBagSlot);

    Item* pkItem = reinterpret_cast<Item*>(&kTrade);
    kTrade.PutPartnerItem(pkItem, 11);
    kTrade.PutPartnerItem(pkItem, 12);
    EXPECT_EQ(kTrade.GetPartnerItem(11), pkItem);
    EXPECT_EQ(kTrade.GetPartnerItem(12), nullptr);
    kTrade.TakePartnerItem(11);
    EXPECT_EQ(kTrade.GetPartnerItem(11), nullptr);

    kTrade.SetOwnLock(1);
    kTrade.SetPartnerFlag(1);
    kTrade.SetFinalFlag(1);
    kTrade.SetMoney(5000);
    kTrade.SetState(1);
    kTrade.Reset();
    EXPECT_EQ(kTrade.GetOwnLock() + kTrade.GetPartnerFlag() + kTrade.GetFinalFlag(), 0);
    EXPECT_EQ(kTrade.GetMoney(), 0);
    EXPECT_EQ(kTrade.GetState(), 0);
}

} // namespace
