/*
 * Answers the three hair shop requests, told apart by department and command, each with one reply
 * built from the account. The body length is checked before the account is touched, so a refused
 * length leaves it as it was. Only the purchase path changes state: it either uses up a queued
 * refusal or spends a coupon and stores the new appearance. A message that matches none of the
 * three falls through to a default RoadResult.
 */
#include "tools/testserver/road/HairShopHandler.h"

#include <algorithm>

#include "tools/testserver/road/CharSelectReplies.h"
#include "tools/testserver/road/HairShopReplies.h"
#include "tools/testserver/road/RoadCodes.h"

namespace {

constexpr std::size_t kPriceRequestSize = 1;
constexpr std::size_t kPurchaseRequestSize = 4;
constexpr std::size_t kLeaveRequestSize = 1;
constexpr std::size_t kGenderChangeTier = 5;
constexpr std::uint8_t kClassBits = 0x7C;
constexpr std::uint8_t kGenderBit = 0x80;

// Nothing of the character or its coupons changes before the last check has passed, so each early
// return leaves both untouched.
std::uint16_t Purchase(RoadAccount& account, const RoadAppearance& wanted) {
    if (!account.purchaseRefusals.empty()) {
        const std::uint16_t refusal = account.purchaseRefusals.front();
        account.purchaseRefusals.erase(account.purchaseRefusals.begin());
        return refusal;
    }
    RoadCharacter* character = FindSelectedCharacter(account);
    // The null test must come first, since the class comparison reads the character. Class and
    // gender share byte 0: 0x04 and 0x84 have equal class bits but differ in gender, so that
    // change goes on to payment.
    if (character == nullptr ||
        (character->appearance[0] & kClassBits) != (wanted[0] & kClassBits)) {
        return RoadCode::kPurchaseRefused;
    }
    if (character->appearance == wanted) {
        return RoadCode::kPurchaseNothingChanged;
    }
    const bool genderChanged = (character->appearance[0] & kGenderBit) != (wanted[0] & kGenderBit);
    CouponTier* paying = nullptr;
    if (genderChanged) {
        paying = &account.coupons[kGenderChangeTier];
    } else {
        // Counts of 0, 0, 3 pay with tier 2.
        auto found = std::find_if(account.coupons.begin(), account.coupons.end(),
                                  [](const CouponTier& tier) { return tier.count != 0; });
        paying = found != account.coupons.end() ? &*found : nullptr;
    }
    // The count test matters for a gender change, whose tier was taken without looking at its
    // count; without it a count of 0 would wrap on the decrement.
    if (paying == nullptr || paying->count == 0 || paying->itemId == 0xFFFF) {
        return RoadCode::kPurchaseNoCoupon;
    }
    paying->count--;
    character->appearance = wanted;
    return RoadCode::kPurchaseDone;
}

} // namespace

RoadResult HandleHairShop(RoadAccount& account, std::uint8_t department, std::uint16_t command,
                          std::span<const std::uint8_t> body) {
    if (RoadMsg::Is(RoadMsg::kPriceRequest, department, command)) {
        if (body.size() != kPriceRequestSize) {
            return RefuseLength(department, command, kPriceRequestSize, body.size());
        }
        return HandledWith({BuildPriceTable(RoadCode::kPriceTableValid, account.coupons)});
    }
    if (RoadMsg::Is(RoadMsg::kPurchase, department, command)) {
        if (body.size() != kPurchaseRequestSize) {
            return RefuseLength(department, command, kPurchaseRequestSize, body.size());
        }
        RoadAppearance wanted{};
        // The length check above guarantees the four bytes this copy reads.
        std::copy_n(body.begin(), wanted.size(), wanted.begin());
        return HandledWith({BuildPurchaseResult(Purchase(account, wanted))});
    }
    if (RoadMsg::Is(RoadMsg::kLeaveShop, department, command)) {
        if (body.size() != kLeaveRequestSize) {
            return RefuseLength(department, command, kLeaveRequestSize, body.size());
        }
        return HandledWith({BuildCharacterList(account)});
    }
    return RoadResult{};
}
