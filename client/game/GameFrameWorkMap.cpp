#include <cstdint>
#include <span>

#include "platform/system/LittleEndian.h"

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/MapViewLookups.h"
#include "client/services/DataTable.h"
#include "client/shell/NameLookups.h"
#include "client/world/World.h"
#include "client/world/sound/SoundManager.h"

namespace {

// The "MapInfo.brn" player character's map value, read on entering.
constexpr std::uint32_t kMapInfoValueOffset = 68;

Name12 s_kEnteringMapName;
std::uint8_t s_ucEnteringMapByte = 0;

} // namespace

const Name12& GetEnteringMapName() {
    return s_kEnteringMapName;
}

std::uint8_t GetEnteringMapByte() {
    return s_ucEnteringMapByte;
}

bool GameFrameWork::LoadPlayerMap() {
    World& kWorld = World::GetInstance();
    const Name12 kMapName = PlayerData::Get().GetMapName();
    if (!kMapName.Equals(kWorld.GetCurrentMapName())) {
        s_kEnteringMapName = kMapName;
        if (const std::uint8_t* pucRow = FindMapInfoByName(kMapName)) {
            const std::uint32_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
            if (uiSize > kMapInfoMapTypeOffset) {
                s_ucEnteringMapByte = pucRow[kMapInfoMapTypeOffset];
                kWorld.SetMapType(s_ucEnteringMapByte);
            }
            if (g_PKMAINCHAR != nullptr && uiSize >= kMapInfoValueOffset + 4) {
                g_PKMAINCHAR->SetMapValue(LittleEndian::LoadU32(pucRow + kMapInfoValueOffset));
            }
        }
        kWorld.SetCurrentMapName(kMapName);
        kWorld.LoadMap(false);
        const std::span<const std::uint8_t> kView = FindMapViewInfo(kMapName);
        if (kView.empty()) {
            return false;
        }
        kWorld.ShowMapMiniMap(kView);
    } else {
        kWorld.LoadMap(true);
        kWorld.ClearCharNodes();
    }
    SoundManager& kSound = SoundManager::GetInstance();
    if (kSound.HasBgmPlayer()) {
        kSound.LoadMapAmbience(kMapName.GetText().c_str());
    }
    kWorld.PlayMapMusic();
    return true;
}
