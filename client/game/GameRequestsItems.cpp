// The game framework's senders of the battle and skill requests (department 9), the item
// requests (12), the menu answer (15), the mystery vault byte (16), the skill requests (18),
// the soul stones (20) and the title choice (24). Each lays out its body in a local buffer,
// decides its refusals before a byte is staged and sends at once.

#include <cstdint>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameRequestBodies.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/ItemRequestBodies.h"
#include "client/shell/KtNetManager.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/travel/SkillList.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint32_t kBattleDepartment = 9;
constexpr std::uint32_t kItemDepartment = 12;
constexpr std::uint32_t kMenuDepartment = 15;
constexpr std::uint32_t kVaultDepartment = 16;
constexpr std::uint32_t kSkillDepartment = 18;
constexpr std::uint32_t kSoulStoneDepartment = 20;

// The action states of the skill senders: free, a ground skill armed, a skill request sent.
constexpr std::uint32_t kActionFree = 0;
constexpr std::uint32_t kActionGroundArmed = 1;
constexpr std::uint32_t kActionSkillSent = 2;

// SkillSpCost
//   The SP the skill's "ActiveSkill.brn" row asks: its cost less the empowerment's reduction
//   (the row's u32 at the reduction offset + 4k, k the signed second byte of the skill's
//   empowerment levels); a reduction outside the row is left out and the cost stops at 0.
//   False when the row lacks its cost.
bool SkillSpCost(const std::uint8_t* pucRow, std::uint16_t usSkillId, std::uint32_t& ruiCost) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint32_t uiCost = 0;
    if (!kRow.Seek(GameFrameWork::kSkillSpCostOffset) || !kRow.U32(uiCost)) {
        return false;
    }
    const std::uint32_t uiLevels = SkillList::GetInstance().GetEmpowerLevels(usSkillId);
    const std::int32_t iK = static_cast<std::int8_t>((uiLevels >> 8) & 0xFF);
    if (iK != 0) {
        const std::int32_t iOffset =
            static_cast<std::int32_t>(GameFrameWork::kSkillSpReductionOffset) + 4 * iK;
        std::uint32_t uiReduction = 0;
        if (iOffset >= 0 && kRow.Seek(static_cast<std::size_t>(iOffset)) && kRow.U32(uiReduction)) {
            uiCost = uiReduction < uiCost ? uiCost - uiReduction : 0;
        }
    }
    ruiCost = uiCost;
    return true;
}

// BeginSkillUse
//   The skill use's steps after the action-state test: the skill's row, its SP cost against
//   the player's SP (kSkillSpShortText when short) and, for a player character in state 1, the
//   stance: state 2 and 8/8 with stance 2. False, nothing staged, when the use is refused.
bool BeginSkillUse(GameFrameWork& rkGame, std::uint16_t usSkillId) {
    const std::uint8_t* pucRow = GetActiveSkillInfo(usSkillId);
    std::uint32_t uiCost = 0;
    if (pucRow == nullptr || !SkillSpCost(pucRow, usSkillId, uiCost)) {
        return false;
    }
    if (PlayerData::Get().GetSP() < uiCost) {
        rkGame.AddSystemMessage(GetTextData(GameFrameWork::kSkillSpShortText));
        return false;
    }
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetState() == Char::kStateStanding) {
        g_PKMAINCHAR->SetState(Char::kStateSeated);
        rkGame.SendStanceChange(Char::kStateSeated);
    }
    return true;
}

// PlayerHasGlow
//   Whether the player character's part set has its glow flag; false without a player.
bool PlayerHasGlow() {
    return g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetLookGlow();
}

// PlayerInSoulStoneBlock
//   Whether the player character plays a sequence of the family that blocks the soul stones.
bool PlayerInSoulStoneBlock() {
    return g_PKMAINCHAR != nullptr &&
           g_PKMAINCHAR->IsInSequenceFamily(GameFrameWork::kSoulStoneBlockFamily) == 1;
}

} // namespace

bool GameFrameWork::SendTargetSelect(std::uint16_t usHandle) {
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usHandle);
    return Send(kBattleDepartment, 1, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendBattleRequest43() {
    return Send(kBattleDepartment, 43, nullptr, 0);
}

bool GameFrameWork::SendBattleRequest50() {
    return Send(kBattleDepartment, 50, nullptr, 0);
}

bool GameFrameWork::SendSkillUse(std::uint16_t usSkillId, std::uint16_t usTargetHandle) {
    if (m_uiActionState != kActionFree || m_bCastCancelled != 0 ||
        !BeginSkillUse(*this, usSkillId)) {
        return false;
    }
    std::uint8_t aucBody[4];
    LittleEndian::StoreU16(aucBody, usSkillId);
    LittleEndian::StoreU16(aucBody + 2, usTargetHandle);
    const bool bSent = Send(kBattleDepartment, 64, aucBody, sizeof(aucBody));
    m_uiActionState = kActionSkillSent;
    m_kAreaSkillPoint.m_uiPicked = 0;
    return bSent;
}

bool GameFrameWork::SendSkillUseAtPoint(std::uint16_t usSkillId, float fX, float fY) {
    if (m_uiActionState != kActionGroundArmed || m_bCastCancelled != 0 ||
        !BeginSkillUse(*this, usSkillId)) {
        return false;
    }
    std::uint8_t aucBody[10];
    LittleEndian::StoreU16(aucBody, usSkillId);
    LittleEndian::StoreU32(aucBody + 2, game_request::PositionWord(fX));
    LittleEndian::StoreU32(aucBody + 6, game_request::PositionWord(fY));
    const bool bSent = Send(kBattleDepartment, 65, aucBody, sizeof(aucBody));
    m_uiActionState = kActionSkillSent;
    return bSent;
}

bool GameFrameWork::SendCastAbort() {
    const bool bSent = Send(kBattleDepartment, 68, nullptr, 0);
    m_uiActionState = kActionFree;
    if (m_pkCastingBarWin != nullptr) {
        m_pkCastingBarWin->ClearProgress();
    }
    m_bCastCancelled = 1;
    return bSent;
}

bool GameFrameWork::SendBattleRequest84(std::uint16_t usValue) {
    const BattleRequest84Body kBody = MakeBattleRequest84Body(usValue);
    return Send(kBattleRequest84Department, kBattleRequest84Command, kBody.data(),
                static_cast<std::uint32_t>(kBody.size()));
}

bool GameFrameWork::SendItemRequest3(std::uint16_t usItemId, std::uint32_t uiCount) {
    std::uint8_t aucBody[6];
    LittleEndian::StoreU16(aucBody, usItemId);
    LittleEndian::StoreU32(aucBody + 2, uiCount);
    return Send(kItemDepartment, 3, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendItemRequest6(std::uint8_t ucBagSlot, std::uint32_t uiCount) {
    std::uint8_t aucBody[5];
    aucBody[0] = ucBagSlot;
    LittleEndian::StoreU32(aucBody + 1, uiCount);
    return Send(kItemDepartment, 6, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendItemPickUp(std::uint16_t usPickUpHandle) {
    // One pick-up at a time: the answer clears the byte.
    if (g_kInventory.GetPickUpPending() != 0) {
        return false;
    }
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usPickUpHandle);
    if (!Send(kItemDepartment, 9, aucBody, sizeof(aucBody))) {
        // Nothing went out, so no answer will clear the byte.
        return false;
    }
    g_kInventory.SetPickUpPending(1);
    return true;
}

bool GameFrameWork::SendItemSlotPair(std::uint16_t usSource, std::uint16_t usTarget) {
    const ItemSlotPairBody kBody = MakeItemSlotPairBody(usSource, usTarget);
    return Send(kItemSlotPairDepartment, kItemSlotPairCommand, kBody.data(),
                static_cast<std::uint32_t>(kBody.size()));
}

bool GameFrameWork::SendItemRequest13(std::uint16_t usSource, std::uint16_t usTarget,
                                      std::uint32_t uiCount) {
    std::uint8_t aucBody[8];
    LittleEndian::StoreU16(aucBody, usSource);
    LittleEndian::StoreU16(aucBody + 2, usTarget);
    LittleEndian::StoreU32(aucBody + 4, uiCount);
    return Send(kItemDepartment, 13, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendItemRequest15(std::uint8_t ucBagSlot) {
    if (PlayerHasGlow()) {
        AddSystemMessage(GetTextData2(kItemUseGlowText));
        return false;
    }
    return Send(kItemDepartment, 15, &ucBagSlot, 1);
}

bool GameFrameWork::SendItemRequest16(std::uint8_t ucBagSlot, std::uint8_t ucKind) {
    const std::uint8_t aucBody[2] = {ucBagSlot, ucKind};
    return Send(kItemDepartment, 16, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendItemRequest18(std::uint8_t ucPageSlot, std::uint8_t ucFreeBagSlot) {
    if (PlayerHasGlow()) {
        AddSystemMessage(GetTextData2(kItemMoveGlowText));
        return false;
    }
    const std::uint8_t aucBody[2] = {ucPageSlot, ucFreeBagSlot};
    return Send(kItemDepartment, 18, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendItemUpgrade(std::uint8_t ucA, std::uint8_t ucB, std::uint8_t ucC,
                                    std::uint8_t ucD, std::uint8_t ucE, std::uint32_t uiF) {
    std::uint8_t aucBody[9];
    aucBody[0] = ucA;
    aucBody[1] = ucB;
    aucBody[2] = ucC;
    aucBody[3] = ucD;
    LittleEndian::StoreU32(aucBody + 4, uiF);
    aucBody[8] = ucE;
    return Send(kItemDepartment, 23, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendItemRequest42(std::uint8_t ucValue) {
    return KtNetManager::GetInstance().Send(kItemDepartment, 42, &ucValue, 1);
}

bool GameFrameWork::SendReviveChoice12() {
    return Send(kItemDepartment, 57, nullptr, 0);
}

bool GameFrameWork::SendMenuAnswer(std::uint8_t ucAnswer) {
    return Send(kMenuDepartment, 2, &ucAnswer, 1);
}

bool GameFrameWork::SendByte16_37(std::uint8_t ucValue) {
    return Send(kVaultDepartment, 37, &ucValue, 1);
}

bool GameFrameWork::SendSkillRequest10() {
    return Send(kSkillDepartment, 10, nullptr, 0);
}

bool GameFrameWork::SendSkillEmpower(std::uint16_t usSkillId, std::uint16_t usRaise,
                                     std::uint16_t usLower) {
    std::uint8_t aucBody[6];
    LittleEndian::StoreU16(aucBody, usSkillId);
    LittleEndian::StoreU16(aucBody + 2, usRaise);
    LittleEndian::StoreU16(aucBody + 4, usLower);
    return KtNetManager::GetInstance().Send(kSkillDepartment, 17, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendReviveChoice18() {
    return Send(kSkillDepartment, 42, nullptr, 0);
}

bool GameFrameWork::SendSoulStoneBuy1(std::uint16_t usCount) {
    if (usCount == 0) {
        return false;
    }
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usCount);
    return Send(kSoulStoneDepartment, 1, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendSoulStoneBuy2(std::uint16_t usCount) {
    if (usCount == 0) {
        return false;
    }
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usCount);
    return Send(kSoulStoneDepartment, 2, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendSoulStoneUse7() {
    if (PlayerInSoulStoneBlock()) {
        return false;
    }
    return Send(kSoulStoneDepartment, 7, nullptr, 0);
}

bool GameFrameWork::SendSoulStoneUse9() {
    if (PlayerInSoulStoneBlock()) {
        return false;
    }
    return Send(kSoulStoneDepartment, 9, nullptr, 0);
}

bool GameFrameWork::SendTitleSelect(std::uint8_t ucTitleId, std::uint8_t ucLevel) {
    const TitleSelectBody kBody = MakeTitleSelectBody(ucTitleId, ucLevel);
    return Send(kTitleSelectDepartment, kTitleSelectCommand, kBody.data(),
                static_cast<std::uint32_t>(kBody.size()));
}
