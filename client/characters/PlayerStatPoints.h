#pragma once

// The player's data record and bag as the stat point requests read and change them: the free
// and spent points of PlayerData and the stat-reload items of the bag. The player's character
// registers it for its lifetime (MainChar).

#include <cstdint>

#include "client/services/StatPointHooks.h"

class PlayerStatPoints : public StatPointPlayer {
public:
    // Instance
    //   The one object, over PlayerData::Get() and g_kInventory.
    static PlayerStatPoints& Instance();

    std::int32_t GetFreeStatPoints() const override;
    std::uint8_t GetStatPoints(std::uint8_t ucStat) const override;
    void AddStatPoint(std::uint8_t ucStat, int iDelta) override;

    // CountItemsNamed
    //   The stat-reload items for "FreeStatusReloadOne" (Inventory::CountStatResetItems); 0 for
    //   any other name.
    std::uint32_t CountItemsNamed(const char* pcName) const override;
};
