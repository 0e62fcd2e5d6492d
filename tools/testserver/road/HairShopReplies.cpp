/*
 * Writes the shop's two answers through BodyWriter: the price table is the code and then an id and
 * count pair per tier in array order, the purchase result the code alone.
 */
#include "tools/testserver/road/HairShopReplies.h"

#include "tools/testserver/road/BodyWriter.h"
#include "tools/testserver/road/RoadCodes.h"

ServerReply BuildPriceTable(std::uint16_t code,
                            const std::array<CouponTier, kCouponTierCount>& coupons) {
    BodyWriter body;
    body.U16(code);
    for (const CouponTier& tier : coupons) {
        body.U16(tier.itemId).U16(tier.count);
    }
    return MakeReply(RoadMsg::kPriceTable, body.Take());
}

ServerReply BuildPurchaseResult(std::uint16_t code) {
    return MakeReply(RoadMsg::kPurchaseResult, BodyWriter().U16(code).Take());
}
