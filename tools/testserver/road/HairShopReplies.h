#pragma once

// The world manager's answers in the hair shop: the price table and the purchase result. The
// character list that ends a visit is BuildCharacterList's.

#include <array>
#include <cstdint>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// BuildPriceTable
//   4/125: code, then for tiers 0 to 5 the coupon item id and the count held.
ServerReply BuildPriceTable(std::uint16_t code,
                            const std::array<CouponTier, kCouponTierCount>& coupons);

// BuildPurchaseResult
//   4/121 with the result code.
ServerReply BuildPurchaseResult(std::uint16_t code);
