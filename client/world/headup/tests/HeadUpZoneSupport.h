#pragma once

// What the head-up text tests on the sample zone share: the zone opened with the player's own
// character and the map loaded, world hooks whose guild, party, house and mouse answers a test
// sets, other players and monsters placed on the ground, a layer camera over the zone's screen
// and a MobInfo field changed for the length of a case.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/ui/KtUiCamera.h"
#include "client/world/WorldGameHooks.h"
#include "engine/core/math/NiPoint3.h"
#include "tools/zoneshot/tests/ZoneTestSupport.h"

class Char;

namespace headuptest {

// The player's own character's handle.
constexpr std::uint16_t kPlayerHandle = 60000;

// World hooks answering what a test put in them.
class TestWorldHooks : public WorldGameHooks {
public:
    const GuildDataView* GetMyGuildData() override { return m_bHasGuild ? &m_kGuild : nullptr; }
    const std::map<std::uint16_t, std::uint32_t>* GetGuildRelationMap() override {
        return &m_kRelationMap;
    }
    const char* FindGuildName(std::uint32_t uiGuildId) override;
    bool FindPartyMember(const char* pcName) override;
    const MiniHouseNodeTree* GetMiniHouseNodeTree() override { return &m_kHouse; }
    std::uint16_t GetCharUnderMouse() override { return m_usUnderMouse; }
    std::uint16_t GetPickedGroundItem() override { return m_usPickedItem; }

    bool m_bHasGuild = false;
    GuildDataView m_kGuild;
    std::map<std::uint16_t, std::uint32_t> m_kRelationMap;
    // Guild names by id, 16 bytes each (not terminated when 16 long).
    std::map<std::uint32_t, std::string> m_kGuildNames;
    std::map<std::string, bool> m_kParty;
    MiniHouseNodeTree m_kHouse;
    std::uint16_t m_usUnderMouse = kNoHandle;
    std::uint16_t m_usPickedItem = kNoHandle;
};

// The sample zone for a test suite: opened on the first use with the player's own character
// at the start point; closed by Close.
zonetest::SampleZone* OpenZone(std::string& rkError);
void CloseZone();

// AddPlayer
//   Another player of the handle and name made from its brief (its model built) on the ground
//   at (x, y); null (a failure added) when it is not made.
Char* AddPlayer(std::uint16_t usHandle, const char* pcName, float x, float y,
                std::uint32_t uiGuildId = 0, std::uint8_t ucAcademy = 0xFF);

// CameraAt
//   A perspective camera at kEye looking at kTarget (up +z), frustum of the zone's screen.
NiCameraPtr CameraAt(const NiPoint3& kEye, const NiPoint3& kTarget);

// MakeLayerCamera
//   A screen camera of the zone's size (kWidth x kHeight), as the layer's.
KtUiCameraPtr MakeLayerCamera();

// A u32 of a loaded table row (a MobInfo row is shared by every monster of its id) changed in
// place for the scope, restored after.
class RowPatch {
public:
    RowPatch(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiValue);
    ~RowPatch();

    RowPatch(const RowPatch&) = delete;
    RowPatch& operator=(const RowPatch&) = delete;

private:
    std::uint8_t* m_pucField = nullptr;
    std::uint8_t m_aucBefore[4] = {};
};

} // namespace headuptest
