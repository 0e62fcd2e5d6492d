// The cases the dispatcher handles itself: the messages whose whole body counts as consumed
// without anything done, and the inline cases without a handler of their own.

#include <cstdint>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/services/GroundSkillEffects.h"
#include "client/services/TradeData.h"
#include "client/windows/status/CastingBarWin.h"

namespace {

// The consume-and-ignore cases.
constexpr std::uint16_t kIgnored[][2] = {
    {4, 198}, {8, 4},   {8, 6},   {12, 19}, {12, 57}, {15, 5},  {17, 15}, {18, 43},
    {19, 23}, {19, 33}, {22, 10}, {22, 12}, {22, 25}, {27, 1},  {27, 2},  {35, 2},
    {35, 78}, {35, 81}, {35, 84}, {35, 87}, {35, 88}, {36, 14}, {36, 15},
};

// The framework's action state 9/53 sets.
constexpr std::uint32_t kActionState3 = 3;

// 2/18: the answer to the time check; nothing is done with it.
std::uint32_t OnTimeCheckAnswer(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                                std::uint32_t) {
    return uiLength;
}

// 3/21: the player is no longer leaving to character select.
std::uint32_t OnLeaveToSelectDone(GameFrameWork& rkFrameWork, std::uint32_t, const std::uint8_t*,
                                  std::uint32_t uiFallback) {
    rkFrameWork.SetLeavingToSelect(false);
    return uiFallback;
}

// 4/91: the first byte becomes the free stat points (zero-extended).
std::uint32_t OnFreeStatPoints(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t* pucBody,
                               std::uint32_t) {
    PlayerData::Get().SetFreeStatPoints(static_cast<std::int32_t>(pucBody[0]));
    return uiLength;
}

// 6/19 and 6/25: a hostility bit 6/18 or 6/24 set is cleared.
void ClearHostility(std::uint8_t ucBit) {
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->m_ucPvpFlags = static_cast<std::uint8_t>(g_PKMAINCHAR->m_ucPvpFlags & ~ucBit);
    }
}
std::uint32_t OnAllHostileEnd(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                              std::uint32_t) {
    ClearHostility(GameFrameWork::kAllPlayersHostile);
    return uiLength;
}
std::uint32_t OnPartyHostileEnd(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                                std::uint32_t) {
    ClearHostility(GameFrameWork::kOutsidePartyHostile);
    return uiLength;
}

// 7/12: an area effect made from the body.
std::uint32_t OnAreaEffect(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t* pucBody,
                           std::uint32_t) {
    AddGroundSkillEffect(pucBody, uiLength);
    return uiLength;
}

// 8/72: the running cast bar ends.
std::uint32_t OnCastEnd(GameFrameWork& rkFrameWork, std::uint32_t uiLength, const std::uint8_t*,
                        std::uint32_t) {
    if (CastingBarWin* pkBar = rkFrameWork.GetCastingBarWin()) {
        pkBar->ClearProgress();
    }
    return uiLength;
}

// 9/53: the framework's action state becomes 3.
std::uint32_t OnActionState3(GameFrameWork& rkFrameWork, std::uint32_t uiLength,
                             const std::uint8_t*, std::uint32_t) {
    rkFrameWork.SetActionState(kActionState3);
    return uiLength;
}

// 12/26: the pick-up is no longer pending.
std::uint32_t OnPickUpDone(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                           std::uint32_t) {
    g_kInventory.SetPickUpPending(0);
    return uiLength;
}

// 19/27, 19/28, 19/30, 19/34: the trade record's flags.
std::uint32_t OnOwnLock(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                        std::uint32_t) {
    TradeData::Get().SetOwnLock(1);
    return uiLength;
}
std::uint32_t OnPartnerFlagSet(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                               std::uint32_t) {
    TradeData::Get().SetPartnerFlag(1);
    return uiLength;
}
std::uint32_t OnPartnerFlagClear(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                                 std::uint32_t) {
    TradeData::Get().SetPartnerFlag(0);
    return uiLength;
}
std::uint32_t OnFinalFlag(GameFrameWork&, std::uint32_t uiLength, const std::uint8_t*,
                          std::uint32_t) {
    TradeData::Get().SetFinalFlag(1);
    return uiLength;
}

} // namespace

void RegisterDispatchCases(GameDispatchTable& rkTable) {
    for (const auto& ausCase : kIgnored) {
        rkTable.AddIgnored(ausCase[0], ausCase[1]);
    }
    rkTable.AddInline(2, 18, 0, &OnTimeCheckAnswer);
    rkTable.AddInline(3, 21, 0, &OnLeaveToSelectDone);
    rkTable.AddInline(4, 91, 1, &OnFreeStatPoints);
    rkTable.AddInline(6, 19, 0, &OnAllHostileEnd);
    rkTable.AddInline(6, 25, 0, &OnPartyHostileEnd);
    rkTable.AddInline(7, 12, 0, &OnAreaEffect);
    rkTable.AddInline(8, 72, 0, &OnCastEnd);
    rkTable.AddInline(9, 53, 0, &OnActionState3);
    rkTable.AddInline(12, 26, 0, &OnPickUpDone);
    rkTable.AddInline(19, 27, 0, &OnOwnLock);
    rkTable.AddInline(19, 28, 0, &OnPartnerFlagSet);
    rkTable.AddInline(19, 30, 0, &OnPartnerFlagClear);
    rkTable.AddInline(19, 34, 0, &OnFinalFlag);
}
