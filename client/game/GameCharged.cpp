// The charged-item messages of department 36: a charged effect added to or removed from the
// player's list (the charged-item window redrawn, shown on an addition), the stat points
// given back by a charged item, and the private store's slot count. Each handler reads its
// fixed fields through the bounded reader and answers the whole body as consumed; 36/14 and
// 36/15 are the dispatcher's consume-and-ignore cases.
//
// Still to come with their windows and stores:
//   36/11 (OnWeaponTitleDeleteOpen) comes with the weapon-title removal window.
//   36/13 (OnChargedEffectReset) comes with the skill windows' charged effect table.
//   Department 49 (the card collection's lists, registration and results) comes with the
//   card-collection windows.

#include <cstdint>

#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/services/BoundedReader.h"
#include "client/shell/ChargedEffectList.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/StoreSetting.h"

namespace {

constexpr std::uint16_t kChargedDepartment = 36;

} // namespace

std::uint32_t GameFrameWork::OnChargedItemAdd(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t aucRecord[ChargedEffectRecord::kWireSize];
    if (!kBody.Bytes(aucRecord, sizeof(aucRecord))) {
        return uiLength;
    }
    // The record is kept as it came, in arrival order (ChargedItemList::Append).
    ChargedEffectList::Get().Add(aucRecord);
    if (m_pkChargedItemWin != nullptr) {
        m_pkChargedItemWin->Refresh();
        KtWindowManager::GetInstance().ShowWindow(m_pkChargedItemWin);
    }
    // The charged buff bar's held item is reset once the bar keeps one.
    return uiLength;
}

std::uint32_t GameFrameWork::OnChargedItemRemove(std::uint32_t uiLength,
                                                 const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint32_t uiKey = 0;
    if (!kBody.U32(uiKey)) {
        return uiLength;
    }
    // Every record of the key goes (ChargedItemList::Remove).
    ChargedEffectList::Get().RemoveKey(uiKey);
    if (m_pkChargedItemWin != nullptr) {
        m_pkChargedItemWin->Refresh();
    }
    // The charged buff bar's held item is reset once the bar keeps one.
    return uiLength;
}

std::uint32_t GameFrameWork::OnChargedFlags(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t ucPoints = 0;
    if (!kBody.U8(ucPoints)) {
        return uiLength;
    }
    // The five invested-point bytes cleared (ClearChargedFlags); the character window reads the
    // free points.
    PlayerData& kPlayer = PlayerData::Get();
    kPlayer.ClearStatPoints();
    kPlayer.SetFreeStatPoints(static_cast<std::int32_t>(ucPoints));
    return uiLength;
}

std::uint32_t GameFrameWork::OnStoreSlotLimit(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t ucLimit = 0;
    if (!kBody.U8(ucLimit)) {
        return uiLength;
    }
    // A count above 20 changes nothing.
    SetStoreSlotCount(ucLimit);
    return uiLength;
}

void RegisterChargedCases(GameDispatchTable& rkTable) {
    static constexpr GameHandlerCase akCases[] = {
        {3, static_cast<std::uint32_t>(ChargedEffectRecord::kWireSize),
         &GameFrameWork::OnChargedItemAdd},
        {4, 4, &GameFrameWork::OnChargedItemRemove},
        {12, 1, &GameFrameWork::OnChargedFlags},
        {16, 1, &GameFrameWork::OnStoreSlotLimit},
    };
    rkTable.AddHandlers(kChargedDepartment, akCases);
}
