/*
 * Prepares the game state around the player's current map: the world and its sound, the player's
 * collision set, the character's place in the scene and the graphic options. The steps meet
 * through the World singleton, PlayerData and g_PKMAINCHAR. Collision works in two halves:
 * CreateCollisionSet hands the address of m_kContact to the character's collision data, and
 * OnMainCharContact later fills that record from the box that was hit. A character without its
 * collision node leaves the set with the world's layer alone.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/system/LittleEndian.h"

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/MapViewLookups.h"
#include "client/services/DataTable.h"
#include "client/services/OptionSettings.h"
#include "client/shell/NameLookups.h"
#include "client/world/World.h"
#include "client/world/sound/SoundManager.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionRecord.h"
#include "engine/collision/NiCollisionSet.h"

namespace {

// The "MapInfo.brn" player character's view range, read on entering.
constexpr std::uint32_t kMapInfoValueOffset = 68;

// Both values are written on a change of map, not on a reload of the same one. The byte keeps its
// previous value when the new map has no row or too short a row.
Name12 s_kEnteringMapName;
std::uint8_t s_ucEnteringMapByte = 0;

} // namespace

const Name12& GetEnteringMapName() {
    return s_kEnteringMapName;
}

std::uint8_t GetEnteringMapByte() {
    return s_ucEnteringMapByte;
}

// Returns false when the new map has no view info; by then its name is set and the map loaded, but
// the minimap, ambience and music steps are skipped.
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
            // The value takes four bytes, so the row must hold at least 68 + 4 = 72.
            if (g_PKMAINCHAR != nullptr && uiSize >= kMapInfoValueOffset + 4) {
                const std::uint32_t uiViewRange =
                    LittleEndian::LoadU32(pucRow + kMapInfoValueOffset);
                g_PKMAINCHAR->SetMapValue(uiViewRange);
                g_PKMAINCHAR->m_uiViewRange = uiViewRange;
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
        // Same map as before: its minimap and entering values stay, and the character nodes are
        // cleared.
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

bool GameFrameWork::CreateCollisionSet() {
    if (m_pkCollisionSet != nullptr) {
        m_pkCollisionSet->RemoveAll();
        delete m_pkCollisionSet;
    }
    m_pkCollisionSet = new NiCollisionSet;
    // A fresh record drops the volume pointer and planes kept from the former set.
    m_kContact = MainCharContact();
    NiNode* pkNode = g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetCDNode() : nullptr;
    if (pkNode != nullptr) {
        // The callback goes on the first child's collision data, though the whole node becomes the
        // collider.
        NiAVObject* pkFirst = pkNode->GetChildCount() > 0 ? pkNode->GetAt(0) : nullptr;
        auto* pkData = pkFirst != nullptr
                           ? NiDynamicCast<NiCollisionData>(pkFirst->GetCollisionObject())
                           : nullptr;
        if (pkData != nullptr) {
            pkData->SetCollideCallback(OnMainCharContact);
            pkData->SetCollideCallbackData(&m_kContact);
        }
        m_pkCollisionSet->AddCollider(pkNode, false, -1, 1);
    }
    m_pkCollisionSet->AddCollidee(World::GetInstance().GetCollisionLayer(), false, -1, 1);
    return true;
}

bool GameFrameWork::PlaceMainChar() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    const std::uint8_t* pucRecord = PlayerData::Get().GetZoneCharRecord();
    // The null tests must come first; a failure here leaves the scene and equipment untouched.
    if (pkPlayer == nullptr || pucRecord == nullptr ||
        !pkPlayer->InitFromPlayerData(pucRecord, PlayerData::kZoneCharRecordSize)) {
        return false;
    }
    World::GetInstance().AddCharNode(pkPlayer);
    for (std::uint32_t i = 0; i < Inventory::kEquipSlots; i++) {
        if (const Item* pkItem = g_kInventory.GetEquippedItem(i)) {
            pkPlayer->EquipItem(pkItem);
        }
    }
    pkPlayer->SetState(Char::kStateStanding);
    pkPlayer->ResumeIdle();
    pkPlayer->SetMoveFlags(1);
    // The pending request record and the status window's refresh come with those; a player
    // of level 1 sees the help window.
    if (PlayerData::Get().GetLevel() == 1) {
        ToggleHelpWin();
    }
    return true;
}

// A null source applies the block as it stands. Otherwise the source must hold OptionBlock::kSize
// bytes, and it is read in only if it differs from the block's own written form.
void GameFrameWork::ApplyGameOptions(const std::uint8_t* pucSource) {
    OptionBlock& kBlock = GetGraphicOptionBlock();
    if (pucSource != nullptr) {
        std::uint8_t aucOwn[OptionBlock::kSize];
        kBlock.Write(aucOwn);
        if (std::memcmp(aucOwn, pucSource, OptionBlock::kSize) != 0) {
            kBlock.Read(pucSource, OptionBlock::kSize);
        }
    }
    SetGamma(kBlock.m_fGamma);
    SetCharacterOutline(kBlock.m_ucCharacterOutline);
    m_uiAppliedScreenWidth = kBlock.m_uiScreenWidth;
    m_uiAppliedScreenHeight = kBlock.m_uiScreenHeight;
}

std::int32_t OnMainCharContact(NiCollisionRecord& kRecord) {
    NiAVObject* pkOwn = kRecord.m_pkGeometryA;
    NiAVObject* pkOther = kRecord.m_pkGeometryB;
    auto* pkOwnData =
        pkOwn != nullptr ? NiDynamicCast<NiCollisionData>(pkOwn->GetCollisionObject()) : nullptr;
    auto* pkOtherData = pkOther != nullptr
                            ? NiDynamicCast<NiCollisionData>(pkOther->GetCollisionObject())
                            : nullptr;
    const NiBoundingVolume* pkVolume =
        pkOtherData != nullptr ? pkOtherData->GetWorldVolume() : nullptr;
    // The cast relies on CreateCollisionSet having registered a MainCharContact as the callback
    // data.
    auto* pkContact =
        pkOwnData != nullptr
            ? static_cast<GameFrameWork::MainCharContact*>(pkOwnData->GetCollideCallbackData())
            : nullptr;
    if (pkContact == nullptr || pkVolume == nullptr ||
        pkVolume->GetType() != NiBoundingVolume::BOX_BV) {
        return 0;
    }
    pkContact->m_uiCount++;
    // The first box gives the planes; a later one raises the count and returns 1, leaving them as
    // they are.
    if (pkContact->m_uiCount > 1) {
        return 1;
    }
    // The pointer is kept without a copy, so it is good only while the other object's volume
    // lives.
    pkContact->m_pkVolume = pkVolume;
    const NiBox& kBox = static_cast<const NiBoxBV*>(pkVolume)->GetBox();
    // The axis that points most upright is the box's up; the other two, turned to its side
    // and laid flat, are the two directions of its faces.
    std::uint32_t uiUp = 0;
    for (std::uint32_t i = 1; i < 3; i++) {
        if (std::fabs(kBox.m_akAxis[i].z) > std::fabs(kBox.m_akAxis[uiUp].z)) {
            uiUp = i;
        }
    }
    // With axis z values 0.1, -0.9 and 0.2, uiUp is 1 and the sign is -1, so axes 0 and 2 are
    // reversed.
    const float fSign = kBox.m_akAxis[uiUp].z < 0.0f ? -1.0f : 1.0f;
    NiPoint3* apkPlanes[2] = {&pkContact->m_kPlaneA, &pkContact->m_kPlaneB};
    std::uint32_t uiPlane = 0;
    for (std::uint32_t i = 0; i < 3; i++) {
        if (i == uiUp) {
            continue;
        }
        // Flattening shortens the axis, hence the Normalize after it: (0.8, 0, 0.6) becomes (0.8,
        // 0, 0), then (1, 0, 0).
        NiPoint3 kFlat = kBox.m_akAxis[i] * fSign;
        kFlat.z = 0.0f;
        kFlat.Normalize();
        *apkPlanes[uiPlane++] = kFlat;
    }
    // Up is the world's vertical even for a tilted box, which matches the flattened planes.
    pkContact->m_kUp = NiPoint3(0.0f, 0.0f, 1.0f);
    return 0;
}
