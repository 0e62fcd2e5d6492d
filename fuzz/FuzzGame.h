#pragma once

// What the fuzz targets that enter the game framework share: the run's world, made once (the
// window data, the tables the game reads, the world built, the player's character on the sample
// zone's map, the socket layer), the player put in place before each entering, another player
// beside it, and a connection of the network manager connected to a loopback peer. A step that
// fails aborts the run.

#include <cstdint>
#include <cstdlib>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/services/DataTableHolders.h"
#include "client/services/JoinPath.h"
#include "client/services/Name12.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/MainCharZoneData.h"
#include "client/world/World.h"
// The engine libraries that read the zone's scene files: rooms, controllers, collision volumes.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "fuzz/FuzzWindows.h"
#include "fuzz/LoopbackPeer.h"
#include "platform/net/WinSock.h"
#include "platform/system/LittleEndian.h"
#include "tools/sampledata/SampleZone.h"

// OpenFuzzGameWorld
//   Once per run: the engine with the scene libraries, the sample window data with the box font
//   in font slots 0 and 2, the tables entering and the game's messages read, the world built,
//   the player's character made and standing on the sample zone's map, and the socket layer.
inline FuzzWindowData& OpenFuzzGameWorld() {
    NiInit();
    FuzzWindowData& rkData = OpenFuzzWindowData({0, 2});
    for (const TableId eId : {TableId::MapInfo, TableId::MapViewInfo, TableId::MobInfo,
                              TableId::ItemInfo, TableId::ItemViewInfo, TableId::ChargedEffect,
                              TableId::ActiveSkill, TableId::ActiveSkillView}) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
            std::abort();
        }
    }
    if (!World::GetInstance().Build(320.0f, 240.0f) ||
        !CharManager::GetInstance().CreateMainChar()) {
        std::abort();
    }
    PlayerData::Get().SetMapName(Name12(kSampleZoneMapName));
    winsock::WSADATA kData{};
    if (winsock::WSAStartup(0x0202, &kData) != 0) {
        std::abort();
    }
    return rkData;
}

// The handles of the player's character and of the other player standing beside it, the
// character the message seeds name, so that their handlers reach one.
inline constexpr std::uint16_t kFuzzPlayerHandle = 2;
inline constexpr std::uint16_t kFuzzOtherHandle = 1;

// PlaceFuzzPlayer
//   What entering places, put back where an input may have taken it: the player on the sample
//   zone's map, the player's character and the zone login's record of it (with the player's
//   handle).
inline void PlaceFuzzPlayer() {
    PlayerData::Get().SetMapName(Name12(kSampleZoneMapName));
    if (g_PKMAINCHAR == nullptr && !CharManager::GetInstance().CreateMainChar()) {
        std::abort();
    }
    if (PlayerData::Get().GetZoneCharRecord() == nullptr) {
        std::uint8_t aucRecord[PlayerData::kZoneCharRecordSize] = {};
        LittleEndian::StoreU16(aucRecord + MainCharZoneData::kHandle, kFuzzPlayerHandle);
        PlayerData::Get().SetZoneCharRecord(aucRecord, sizeof(aucRecord));
    }
}

// PlaceFuzzOther
//   The other player of kFuzzOtherHandle in the character manager, made again when an input
//   removed it.
inline void PlaceFuzzOther() {
    CharManager& kChars = CharManager::GetInstance();
    if (kChars.FindByHandle(kFuzzOtherHandle) != nullptr) {
        return;
    }
    PlayerBriefInfo kRecord;
    kRecord.usHandle = kFuzzOtherHandle;
    kRecord.ucState = Char::kStateStanding;
    if (kChars.AddPlayerFromBrief(kRecord) == nullptr) {
        std::abort();
    }
}

// ConnectToPeer
//   The connection connected to the peer and taken by it; false when it cannot reach it.
inline bool ConnectToPeer(KtGameConnection& rkConnection, LoopbackPeer& rkPeer) {
    rkConnection.SetHost("127.0.0.1");
    rkConnection.SetPort(rkPeer.GetPort());
    return rkPeer.GetPort() != 0 && rkConnection.ConnectStored() && rkPeer.Accept();
}
