/*
 * Forwards the calls of deferred game events to the character manager, the player's record and the
 * ground items, keeping no state of its own. Parameter reads and ground item additions check their
 * range first; the other calls pass their arguments on unchanged.
 */
#include "client/characters/PlayerRecordHooks.h"

#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "platform/system/LittleEndian.h"

namespace {

PlayerRecordHooks s_kHooks;

} // namespace

EventChar* PlayerRecordHooks::FindCharByHandle(std::uint16_t usHandle) {
    return CharManager::GetInstance().FindByHandle(usHandle);
}

EventChar* PlayerRecordHooks::GetMainChar() {
    return g_PKMAINCHAR;
}

void PlayerRecordHooks::SetPlayerLevel(std::uint8_t ucLevel) {
    g_kPlayerData.SetLevel(ucLevel);
}

void PlayerRecordHooks::AddPlayerExperience(std::uint32_t uiAmount) {
    g_kPlayerData.AddExp(uiAmount);
}

std::uint32_t PlayerRecordHooks::GetPlayerParameter(std::size_t uiIndex) {
    // Checked before kParameterOffsets is read, so an index from kParameterCount up gives 0
    // without a load.
    if (uiIndex >= kParameterCount) {
        return 0;
    }
    // The level-up block begins at the stat block's level-start experience.
    const std::uint8_t* pucBlock =
        g_kPlayerData.GetStatBlock().GetBytes() + CharStatBlock::kLevelStartExpOffset;
    return LittleEndian::LoadU32(pucBlock + kParameterOffsets[uiIndex]);
}

void PlayerRecordHooks::SetPlayerParameterBlock(const std::uint8_t* pucBlock) {
    g_kPlayerData.SetLevelUpBlock(pucBlock);
}

PlayerRecordHooks& PlayerRecordHooks::Instance() {
    return s_kHooks;
}

void PlayerRecordHooks::AddGroundItem(const std::uint8_t* pucRecord, std::size_t uiSize) {
    // The size is checked here because AddFromRecord receives only the pointer, not the length.
    if (pucRecord != nullptr && uiSize >= GroundItemRecord::kSize) {
        g_kGroundItems.AddFromRecord(pucRecord);
    }
}
