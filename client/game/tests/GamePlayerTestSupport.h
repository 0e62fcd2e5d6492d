#pragma once

// The player's character that entering the game places: a main character (made when there is
// none) and the zone login's record it is placed from. The scope takes back what it made.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "platform/system/ClientPath.h"

namespace game_player_test {

// MappedPath
//   The Linux path of a client path (the data folder's separators are the client's own).
inline std::string MappedPath(const std::string& kClientPath) {
    std::string kMapped;
    EXPECT_TRUE(MapClientPath(kClientPath.c_str(), kMapped)) << kClientPath;
    return kMapped;
}

class PlayerScope {
public:
    PlayerScope() {
        if (g_PKMAINCHAR == nullptr) {
            EXPECT_TRUE(CharManager::GetInstance().CreateMainChar());
            m_bMadeChar = true;
        }
        const std::uint8_t aucRecord[PlayerData::kZoneCharRecordSize] = {};
        EXPECT_TRUE(PlayerData::Get().SetZoneCharRecord(aucRecord, sizeof(aucRecord)));
    }
    ~PlayerScope() {
        if (m_bMadeChar) {
            CharManager::GetInstance().RemoveEverything();
        }
        PlayerData::Get().ClearZoneCharRecord();
    }
    PlayerScope(const PlayerScope&) = delete;
    PlayerScope& operator=(const PlayerScope&) = delete;

private:
    bool m_bMadeChar = false;
};

} // namespace game_player_test
