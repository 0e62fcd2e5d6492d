// The price table, the tier of a change and the buy button.

#include <algorithm>

#include "client/characters/LookTables.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/ui/KtMsgBoxWin.h"

namespace {

// The "ItemInfo.brn" row's display name: a text field from byte 34 up to the u32 at 98.
constexpr std::size_t kItemDisplayNameOffset = 34;
constexpr std::size_t kItemDisplayNameSize = 64;

// RowGrade
//   The grade byte of a look-table row; 0 for a missing row or one too short to hold it.
std::uint8_t RowGrade(const std::uint8_t* pucRow, std::uint32_t uiOffset) {
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
    std::uint8_t ucGrade = 0;
    if (pucRow == nullptr || !kReader.Seek(uiOffset) || !kReader.U8(ucGrade)) {
        return 0;
    }
    return ucGrade;
}

// ItemDisplayName
//   The display name of an item row into acName (empty when the row is too short for it).
void ItemDisplayName(const std::uint8_t* pucRow, char (&acName)[kItemDisplayNameSize + 1]) {
    acName[0] = '\0';
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
    if (!kReader.Seek(kItemDisplayNameOffset)) {
        return;
    }
    const std::size_t uiField = std::min(kItemDisplayNameSize, kReader.Remaining());
    // The length is cut to what the row still holds: a row of 50 bytes leaves 16 after offset 34,
    // so 16 are read, not 64.
    kReader.Text(acName, sizeof(acName), uiField);
}

} // namespace

std::uint8_t CHairShopFrameWork::TierOfGrade(std::uint8_t ucGrade) {
    // Grades count from 1 and tiers from 0: grade 3 is tier 2. Grade 0, which RowGrade also gives
    // for a missing row, becomes tier 0 instead of wrapping to 255.
    return ucGrade >= 1 ? static_cast<std::uint8_t>(ucGrade - 1) : 0;
}

CHairShopFrameWork::PriceEntry CHairShopFrameWork::GetPriceEntry(std::uint32_t uiTier) const {
    return uiTier < kTierCount ? m_akPrice[uiTier] : PriceEntry{};
}

void CHairShopFrameWork::ClearPriceTable() {
    for (PriceEntry& kEntry : m_akPrice) {
        kEntry = PriceEntry{};
    }
}

CHairShopFrameWork::PriceTier CHairShopFrameWork::GetPriceTier() const {
    PriceTier kTier;
    // A gender change settles the tier alone, whatever the parts cost. Otherwise the dearest
    // changed part decides: a face of grade 2 (tier 1) with a hair of grade 4 (tier 3) gives tier
    // 3.
    if (m_kAppearance.GetGender() != m_ucEntryGender) {
        kTier.bChanged = true;
        kTier.ucTier = kGenderTier;
        return kTier;
    }
    auto kTake = [&](const std::uint8_t* pucRow, std::uint32_t uiGradeOffset) {
        // Kept apart from the tier because 0 is a real tier: a changed part of grade 1 must still
        // count as a purchase.
        kTier.bChanged = true;
        kTier.ucTier = std::max(kTier.ucTier, TierOfGrade(RowGrade(pucRow, uiGradeOffset)));
    };
    if (m_kAppearance.GetFace() != m_ucEntryFace) {
        kTake(FindFaceInfo(m_kAppearance.GetFace()), kFaceGradeOffset);
    }
    if (m_kAppearance.GetHairId() != m_ucEntryHair) {
        kTake(FindHairInfo(m_kAppearance.GetHairId()), kHairGradeOffset);
    }
    if (m_kAppearance.GetHairColor() != m_ucEntryColor) {
        kTake(FindHairColorInfo(m_kAppearance.GetHairColor()), kHairColorGradeOffset);
    }
    return kTier;
}

// Finds the coupon that would pay and asks for confirmation; nothing is sent here. The box's OK
// comes back to OnFrameWorkMessage as kMsgPurchaseConfirmed.
void CHairShopFrameWork::Buy() {
    const PriceTier kTier = GetPriceTier();
    if (!kTier.bChanged) {
        KtMsgBoxWin::ShowModal(1, GetTextData(kNothingChangedText));
        return;
    }
    // The grade is a raw table byte and can lead past the price table: with six tiers, grade 7
    // gives tier 6. No box is shown then.
    if (kTier.ucTier >= kTierCount) {
        return;
    }
    // A gender change may use the tier-5 coupon; other changes stop below it.
    const std::uint32_t uiLimit =
        m_kAppearance.GetGender() != m_ucEntryGender ? kTierCount : kGenderTier;
    std::int32_t iEntry = -1;
    // The lowest tier in stock that covers the change pays. If tier 1 is needed and tiers 1 and 2
    // have count 0 while tier 3 has 4, tier 3 is taken.
    for (std::uint32_t uiTier = kTier.ucTier; uiTier < uiLimit; uiTier++) {
        if (m_akPrice[uiTier].usCount != 0) {
            iEntry = static_cast<std::int32_t>(uiTier);
            break;
        }
    }
    if (iEntry < 0 || m_akPrice[iEntry].usCouponId == kNoCoupon) {
        KtMsgBoxWin::ShowModal(1, GetTextData(kNoCouponText));
        return;
    }
    const ItemInfoHolder* pkItems = ItemInfoHolder::Instance();
    const std::uint8_t* pucItem =
        pkItems != nullptr ? pkItems->FindById(m_akPrice[iEntry].usCouponId) : nullptr;
    if (pucItem == nullptr) {
        return;
    }
    char acName[kItemDisplayNameSize + 1];
    ItemDisplayName(pucItem, acName);
    if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(2, GetTextData(kConfirmText),
                                                    static_cast<const char*>(acName))) {
        // Recorded only once the box exists; LowerPendingCoupon needs it when the server reports
        // success.
        m_iPendingEntry = iEntry;
        const KtFrameWorkMessage kConfirmed{0, 0, kMsgPurchaseConfirmed, 0, 0};
        pkBox->SetResultMessages(this, &kConfirmed, nullptr);
    }
}

void CHairShopFrameWork::LowerPendingCoupon() {
    if (m_iPendingEntry < 0 || m_iPendingEntry >= static_cast<std::int32_t>(kTierCount)) {
        return;
    }
    PriceEntry& kEntry = m_akPrice[m_iPendingEntry];
    if (kEntry.usCount > 0) {
        kEntry.usCount--;
    }
    // Forgetting the entry keeps a repeated success reply from lowering the count twice.
    m_iPendingEntry = -1;
}
