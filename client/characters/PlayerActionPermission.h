#pragma once

// The player's item-move rules: an ActionPermission whose state records are the rows of
// "BelongTypeInfo.brn" (u32 state id at 0, the six flag bytes at 4-9). One instance,
// g_kPlayerActionPermission, lives from program start to exit.

#include <cstdint>
#include <span>

#include "client/services/ActionPermission.h"

class PlayerActionPermission : public ActionPermission {
public:
    // Get
    //   The one instance, g_kPlayerActionPermission.
    static PlayerActionPermission& Get();

    // GetStateRecord
    //   The first "BelongTypeInfo.brn" row whose u32 id is uiState; empty when the table is not
    //   loaded or has no such row.
    std::span<const std::uint8_t> GetStateRecord(std::uint32_t uiState) const override;

    // IsStateFree
    //   True when the state has a record and its flag bytes 4-9 are all zero.
    bool IsStateFree(std::uint32_t uiState) const;
};

// The player's item-move rules, from program start to exit.
extern PlayerActionPermission g_kPlayerActionPermission;
