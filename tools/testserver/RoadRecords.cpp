/*
 * Converts account records field by field in both directions and keeps no state between calls.
 * ToRoadAccount builds a whole road account through ToRoadCharacter and ToArrivalPoint;
 * StoreRoadAccount takes the changed copy back through ToTestCharacter. A change to a character or
 * coupon on the road account therefore reaches the accounts model only once it is stored. The
 * character-list entry goes through the same ToRoadCharacter, so the list and the road messages
 * work from the same conversion.
 */
#include "tools/testserver/RoadRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/testserver/road/CharSelectReplies.h"

namespace {

// Works in double because it holds every u32 exactly, which float does not. Halves round away from
// zero, so 1234.5 gives 1235, while -0.4 gives 0. Both range checks must come before the cast,
// since converting an out-of-range double to an integer is undefined.
std::uint32_t ToCoordinate(float fValue) {
    constexpr double dMax = std::numeric_limits<std::uint32_t>::max();
    const double dRounded = std::round(static_cast<double>(fValue));
    // Written as a negated test so that NaN, which fails every comparison, also lands here.
    if (!(dRounded > 0.0)) {
        return 0; // negative, zero or not a number
    }
    return dRounded >= dMax ? std::numeric_limits<std::uint32_t>::max()
                            : static_cast<std::uint32_t>(dRounded);
}

} // namespace

// A field with no zero byte is taken whole, so a name that fills its field needs no terminator.
std::string ZeroPaddedText(std::span<const std::uint8_t> kField) {
    const auto itEnd = std::find(kField.begin(), kField.end(), std::uint8_t{0});
    return std::string(kField.begin(), itEnd);
}

RoadCharacter ToRoadCharacter(const TestCharacter& kCharacter) {
    RoadCharacter kRoad;
    kRoad.charNo = kCharacter.uiCharNo;
    kRoad.slot = kCharacter.ucSlot;
    kRoad.name = MakeCharName(kCharacter.kName);
    kRoad.level = kCharacter.usLevel;
    kRoad.map = MakeMapName(kCharacter.kMap);
    kRoad.appearance = kCharacter.aucAppearance;
    kRoad.renameRequired = kCharacter.bRenameRequired ? 1 : 0;
    kRoad.renameSecond = kCharacter.bSecondRename ? 1 : 0;
    kRoad.selectRefusal = kCharacter.usSelectRefusal;
    kRoad.deleteRefusal = kCharacter.usDeleteRefusal;
    kRoad.forcedRenameResult = kCharacter.usForcedRenameResult;
    for (const TestItem& kItem : kCharacter.kItems) {
        // The storage goes above the low ten bits and the index into them: storage 9, index 3
        // gives 9 * 1024 + 3 = 9219. The pair survives the round trip only for an index up to 1023
        // and a storage up to 63.
        kRoad.items.push_back(
            RoadItem{static_cast<std::uint16_t>(kItem.ucStorage << 10 | kItem.usIndex),
                     kItem.usItemId, kItem.kData});
    }
    return kRoad;
}

TestCharacter ToTestCharacter(const RoadCharacter& kCharacter) {
    TestCharacter kTest;
    kTest.uiCharNo = kCharacter.charNo;
    kTest.ucSlot = kCharacter.slot;
    kTest.kName = ZeroPaddedText(kCharacter.name);
    kTest.usLevel = kCharacter.level;
    kTest.aucAppearance = kCharacter.appearance;
    kTest.kMap = ZeroPaddedText(kCharacter.map);
    kTest.bRenameRequired = kCharacter.renameRequired != 0;
    kTest.bSecondRename = kCharacter.renameSecond != 0;
    kTest.usSelectRefusal = kCharacter.selectRefusal;
    kTest.usDeleteRefusal = kCharacter.deleteRefusal;
    kTest.usForcedRenameResult = kCharacter.forcedRenameResult;
    for (const RoadItem& kItem : kCharacter.items) {
        // Undoes the packing of ToRoadCharacter: 9219 >> 10 is 9 and 9219 & 0x3FF is 3.
        kTest.kItems.push_back(TestItem{static_cast<std::uint8_t>(kItem.key >> 10),
                                        static_cast<std::uint16_t>(kItem.key & 0x3FF), kItem.itemId,
                                        kItem.data});
    }
    return kTest;
}

ArrivalPoint ToArrivalPoint(const TestArrivalPoint& kPoint) {
    return ArrivalPoint{MakeMapName(kPoint.kMap), ToCoordinate(kPoint.fX), ToCoordinate(kPoint.fY)};
}

RoadAccount ToRoadAccount(const TestAccounts& kAccounts, const TestAccount& kAccount) {
    RoadAccount kRoad;
    kRoad.name = kAccount.kName;
    for (const TestCharacter& kCharacter : kAccount.kCharacters) {
        kRoad.characters.push_back(ToRoadCharacter(kCharacter));
    }
    for (const TestArrivalPoint& kPoint : kAccounts.GetArrivals()) {
        kRoad.arrivalPoints.push_back(ToArrivalPoint(kPoint));
    }
    for (std::size_t i = 0; i < kCouponTierCount; i++) {
        kRoad.coupons[i] =
            CouponTier{kAccount.akCoupons[i].usItemId, kAccount.akCoupons[i].usCount};
    }
    kRoad.purchaseRefusals = kAccount.kPurchaseRefusals;
    kRoad.createRefusals = kAccount.kCreateRefusals;
    kRoad.mainCharDataSize = kAccount.uiMainCharDataSize;
    return kRoad;
}

// Replaces the character list instead of merging it, so a character missing from kRoad is gone
// afterwards and references into the old list are no longer valid. The account's name and main
// character data size are not written back.
void StoreRoadAccount(const RoadAccount& kRoad, TestAccount& kAccount) {
    kAccount.kCharacters.clear();
    for (const RoadCharacter& kCharacter : kRoad.characters) {
        kAccount.kCharacters.push_back(ToTestCharacter(kCharacter));
    }
    // The sort is stable, so characters sharing a slot number keep the order they had on the road
    // account.
    std::stable_sort(
        kAccount.kCharacters.begin(), kAccount.kCharacters.end(),
        [](const TestCharacter& a, const TestCharacter& b) { return a.ucSlot < b.ucSlot; });
    for (std::size_t i = 0; i < kCouponTierCount; i++) {
        kAccount.akCoupons[i] = TestCoupon{kRoad.coupons[i].itemId, kRoad.coupons[i].count};
    }
    kAccount.kPurchaseRefusals = kRoad.purchaseRefusals;
    kAccount.kCreateRefusals = kRoad.createRefusals;
}

bool WriteRoadListEntry(const TestCharacter& kCharacter, std::span<std::uint8_t> kEntry) {
    // Tested before anything is built or copied, so a short buffer stays untouched; in a longer
    // one the bytes past the entry keep their values.
    if (kEntry.size() < kCharListEntrySize) {
        return false;
    }
    const CharListEntry kBytes = BuildCharListEntry(ToRoadCharacter(kCharacter));
    std::copy(kBytes.begin(), kBytes.end(), kEntry.begin());
    return true;
}
