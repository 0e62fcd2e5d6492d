/*
 * Answers the stat point requests from PlayerData and the bag, holding no points or counts itself,
 * so a call sees the current values.
 */
#include "client/characters/PlayerStatPoints.h"

#include <cstring>

#include "client/characters/Inventory.h"
#include "client/characters/PlayerData.h"
#include "client/services/StatPointRequester.h"

PlayerStatPoints& PlayerStatPoints::Instance() {
    static PlayerStatPoints s_kInstance;
    return s_kInstance;
}

std::int32_t PlayerStatPoints::GetFreeStatPoints() const {
    return PlayerData::Get().GetFreeStatPoints();
}

std::uint8_t PlayerStatPoints::GetStatPoints(std::uint8_t ucStat) const {
    return PlayerData::Get().GetStatPoints(ucStat);
}

void PlayerStatPoints::AddStatPoint(std::uint8_t ucStat, int iDelta) {
    // The change is narrowed to a signed byte, so iDelta has to lie within -128 to 127.
    PlayerData::Get().AddStatPoint(ucStat, static_cast<std::int8_t>(iDelta));
}

std::uint32_t PlayerStatPoints::CountItemsNamed(const char* pcName) const {
    // Null is tested first because strcmp needs a valid string.
    if (pcName == nullptr || std::strcmp(pcName, StatPointRequester::kReloadItemName) != 0) {
        return 0;
    }
    return g_kInventory.CountStatResetItems();
}
