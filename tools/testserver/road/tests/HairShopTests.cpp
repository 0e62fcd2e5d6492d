/*
 * Plays the hair shop's requests against a test account: the price table, a purchase and leaving
 * the shop. Each request goes through one helper to the handler, which changes the account in
 * place, so the tests read both the answer and the account afterwards. A successful purchase puts
 * on the wanted look and takes one coupon, while a refused one must leave the look and the coupons
 * as they were.
 */
#include <gtest/gtest.h>

#include "tools/testserver/road/CharSelectReplies.h"
#include "tools/testserver/road/HairShopHandler.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/tests/RoadTestAccount.h"

namespace {

// The account is passed by reference, so what a purchase changes in it is still there for the
// caller to check and for the next request to meet.
RoadResult Send(RoadAccount& account, RoadMsg::Id id, const std::vector<std::uint8_t>& body) {
    return HandleHairShop(account, id.department, id.command, body);
}

TEST(HairShop, PriceTableListsTheSixTiers) {
    RoadAccount account = MakeTestAccount();
    account.coupons[0] = CouponTier{2001, 3};
    account.coupons[4] = CouponTier{2005, 1};
    const RoadResult result = Send(account, RoadMsg::kPriceRequest, {0});
    ASSERT_EQ(result.replies.size(), 1u);
    const ServerReply& reply = result.replies[0];
    EXPECT_EQ(reply.department, 4);
    EXPECT_EQ(reply.command, 125);
    // The result code takes two bytes and each of the six tiers four, so 2 + 6 * 4 = 26.
    ASSERT_EQ(reply.body.size(), 26u);
    EXPECT_EQ(U16At(reply.body, 0), 4736);
    // Pairs of item and count, tier by tier. A tier without a coupon is still sent, as 0xFFFF and
    // 0, so a tier's place in the table gives its number: tier 4 stands at 2 + 4 * 4 = 18.
    const std::uint16_t expected[12] = {2001,   3, 0xFFFF, 0, 0xFFFF, 0,
                                        0xFFFF, 0, 2005,   1, 0xFFFF, 0};
    for (std::size_t i = 0; i < 12; i++) {
        EXPECT_EQ(U16At(reply.body, 2 + 2 * i), expected[i]) << i;
    }
}

TEST(HairShop, PurchaseResults) {
    struct Case {
        const char* what;
        int selectedSlot;
        RoadAppearance wanted;
        std::array<CouponTier, kCouponTierCount> coupons;
        std::uint16_t code;
        // kCouponTierCount lies one past the last tier, so it never equals the loop's index and no
        // coupon is expected to be spent.
        std::size_t spentTier; // kCouponTierCount: none
    };
    const CouponTier none{};
    const CouponTier one{3000, 1};
    // Alpha_1 looks {0x85, 3, 1, 2}: male (bit 7) class 1.
    const Case cases[] = {
        {"hair change, lowest coupon",
         0,
         {0x85, 4, 1, 2},
         {none, one, none, one, none, none},
         4736,
         1},
        {"gender change pays tier 5",
         0,
         {0x05, 0, 0, 0},
         {one, none, none, none, none, one},
         4736,
         5},
        {"gender change without tier 5",
         0,
         {0x05, 0, 0, 0},
         {one, one, one, one, one, none},
         4739,
         kCouponTierCount},
        {"no coupon at all",
         0,
         {0x85, 4, 1, 2},
         {none, none, none, none, none, none},
         4739,
         kCouponTierCount},
        {"coupon without an item",
         0,
         {0x85, 4, 1, 2},
         {CouponTier{0xFFFF, 2}, none, none, none, none, none},
         4739,
         kCouponTierCount},
        {"nothing changed",
         0,
         {0x85, 3, 1, 2},
         {one, one, one, one, one, one},
         4741,
         kCouponTierCount},
        {"class change",
         0,
         {0x99, 3, 1, 2},
         {one, one, one, one, one, one},
         4740,
         kCouponTierCount},
        {"no selected character",
         -1,
         {0x85, 4, 1, 2},
         {one, one, one, one, one, one},
         4740,
         kCouponTierCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadAccount account = MakeTestAccount();
        // Set before the purchase, since -1 stands for no selected character and must be refused
        // with coupons in hand.
        account.selectedSlot = c.selectedSlot;
        account.coupons = c.coupons;
        const RoadAppearance before = account.characters[0].appearance;
        const RoadResult result = Send(account, RoadMsg::kPurchase,
                                       std::vector<std::uint8_t>(c.wanted.begin(), c.wanted.end()));
        ASSERT_EQ(result.replies.size(), 1u);
        const ServerReply& reply = result.replies[0];
        EXPECT_EQ(reply.department, 4);
        EXPECT_EQ(reply.command, 121);
        ASSERT_EQ(reply.body.size(), 2u);
        EXPECT_EQ(U16At(reply.body, 0), c.code);
        // The whole look is compared, so a refused purchase that took over only some of the four
        // bytes would fail too.
        EXPECT_EQ(account.characters[0].appearance, c.code == 4736 ? c.wanted : before);
        for (std::size_t tier = 0; tier < kCouponTierCount; tier++) {
            const int spent = tier == c.spentTier ? 1 : 0;
            // Each tier is checked, not only the one that pays, so a coupon taken from a wrong
            // tier shows.
            EXPECT_EQ(account.coupons[tier].count, c.coupons[tier].count - spent) << tier;
        }
    }
}

TEST(HairShop, PurchaseRefusalsAnswerThePurchasesInTurnAndChangeNothing) {
    RoadAccount account = MakeTestAccount();
    account.selectedSlot = 0;
    account.coupons.fill(CouponTier{3000, 1});
    // Each purchase takes one code from the front of this list; once it is empty, purchases are
    // judged as usual.
    account.purchaseRefusals = {4742, 4737};
    const RoadAppearance before = account.characters[0].appearance;
    const RoadAppearance wanted = {0x85, 4, 1, 2};
    const std::vector<std::uint8_t> body(wanted.begin(), wanted.end());
    // The same valid purchase is sent three times. The first two get the queued codes and leave
    // the coupon at 1; the third finds no code left, succeeds with 4736 and brings the coupon to
    // 0.
    for (const int code : {4742, 4737, 4736}) {
        SCOPED_TRACE(code);
        const RoadResult result = Send(account, RoadMsg::kPurchase, body);
        ASSERT_EQ(result.replies.size(), 1u);
        ASSERT_EQ(result.replies[0].body.size(), 2u);
        EXPECT_EQ(U16At(result.replies[0].body, 0), code);
        const bool done = code == 4736;
        EXPECT_EQ(account.characters[0].appearance, done ? wanted : before);
        EXPECT_EQ(account.coupons[0].count, done ? 0 : 1);
    }
    EXPECT_TRUE(account.purchaseRefusals.empty());
}

TEST(HairShop, LeaveSendsTheCharacterList) {
    RoadAccount account = MakeTestAccount();
    const RoadResult result = Send(account, RoadMsg::kLeaveShop, {0});
    ASSERT_EQ(result.replies.size(), 1u);
    // Built from the same account after the request, so the answer must match the list as the
    // account stands on leaving.
    const ServerReply expected = BuildCharacterList(account);
    EXPECT_EQ(result.replies[0].department, 3);
    EXPECT_EQ(result.replies[0].command, 20);
    EXPECT_EQ(result.replies[0].body, expected.body);
}

TEST(HairShop, BadLengthsAreRefused) {
    struct Case {
        RoadMsg::Id request;
        std::size_t size;
    };
    // The sizes lie one below and one above the right ones, which are 1 byte for the price request
    // and for leaving and 4 for a purchase.
    const Case cases[] = {{RoadMsg::kPriceRequest, 0}, {RoadMsg::kPriceRequest, 2},
                          {RoadMsg::kPurchase, 3},     {RoadMsg::kPurchase, 5},
                          {RoadMsg::kLeaveShop, 0},    {RoadMsg::kLeaveShop, 2}};
    for (const Case& c : cases) {
        RoadAccount account = MakeTestAccount();
        // A selected character and a full set of coupons rule out the other grounds for a refusal,
        // and a coupon spent in spite of the bad length would show in the count.
        account.selectedSlot = 0;
        account.coupons.fill(CouponTier{3000, 1});
        const RoadResult result = Send(account, c.request, std::vector<std::uint8_t>(c.size, 7));
        EXPECT_EQ(result.outcome, RoadOutcome::BadLength) << c.request.command << " " << c.size;
        EXPECT_TRUE(result.replies.empty());
        EXPECT_EQ(account.coupons[0].count, 1);
    }
}

} // namespace
