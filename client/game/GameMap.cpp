// The map department's messages (NC_MAP, department 6): objects leaving the player's view by
// the kind their handle names, the map turning other players hostile, the map's result codes,
// and the registration of the department's cases. The mover's messages are GameMapMover.cpp.

#include <cstdint>

#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameObjectEffects.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DisplayText.h"
#include "client/services/GameEvent.h"
#include "client/services/GroundSkillEffects.h"
#include "client/services/HandleKind.h"
#include "client/world/sound/SoundManager.h"

namespace {

constexpr std::uint16_t kMapDepartment = 6;

// The handle kinds of the objects that leave.
constexpr std::int8_t kGroundItemKind = 1;
constexpr std::int8_t kHouseObjectKind = 3;
constexpr std::int8_t kAreaEffectKind = 6;
constexpr std::int8_t kObjectEffectKind = 9;

// IsCharacterKind
//   Kinds 2, 4, 5, 8 and 10 name characters.
bool IsCharacterKind(std::int8_t cKind) {
    return cKind == 2 || cKind == 4 || cKind == 5 || cKind == 8 || cKind == 10;
}

// TextOrUnknown
//   The text, or kUnknownText for an empty one.
const char* TextOrUnknown(const char* pcText) {
    return pcText != nullptr && pcText[0] != '\0' ? pcText : GameFrameWork::kUnknownText;
}

// ReadCode
//   The body's leading u16 result code; false for a body too short for it.
bool ReadCode(std::uint32_t uiLength, const std::uint8_t* pucBody, std::uint16_t& rusCode) {
    BoundedReader kReader(pucBody, uiLength);
    return kReader.U16(rusCode);
}

// AnnounceHostility
//   6/18 and 6/24: the announcement, its sound and the hostility bit.
void AnnounceHostility(GameFrameWork& rkFrameWork, std::uint8_t ucBit) {
    // The announce window's long display of the next announcement comes with that window.
    NiColorRGBA kColour;
    rkFrameWork.ShowAnnounce(TextOrUnknown(GetTextData2(GameFrameWork::kPvpAnnounceText2)),
                             GetColorInfo(kColour, GameFrameWork::kPvpAnnounceColour));
    SoundManager::GetInstance().PlaySound(GameFrameWork::kPvpSound);
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->m_ucPvpFlags = static_cast<std::uint8_t>(g_PKMAINCHAR->m_ucPvpFlags | ucBit);
    }
}

} // namespace

std::uint32_t GameFrameWork::OnMapObjectRemove(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    if (!kReader.U16(usHandle)) {
        return uiLength;
    }
    std::uint16_t usIndex = 0;
    const std::int8_t cKind = DecodeHandleKind(&usHandle, &usIndex);
    if (cKind == kGroundItemKind) {
        // An item whose drop is still waiting for its monster's death is not on the ground
        // yet: its drop event goes instead.
        if (!g_kGroundItems.Remove(usHandle)) {
            RemoveQueuedEvents(GameEvent::kItemDrop, usHandle, true);
        }
    } else if (IsCharacterKind(cKind)) {
        // The minimap's boss icon of a leaving "KQ_G_Boss" comes with the minimap window, and
        // the seat, object use and visitor lines of a MiniHouse with the MiniHouse objects.
        CharManager::GetInstance().RemoveByHandle(&usHandle);
    } else if (cKind == kHouseObjectKind) {
        // The MiniHouse objects standing in the field come with the MiniHouse object map.
    } else if (cKind == kAreaEffectKind) {
        RemoveGroundSkillEffect(usHandle);
    } else if (cKind == kObjectEffectKind) {
        GetObjectEffectRegistry().Clear();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnMapPvpAllHostile(std::uint32_t uiLength, const std::uint8_t*) {
    AnnounceHostility(*this, kAllPlayersHostile);
    return uiLength;
}

std::uint32_t GameFrameWork::OnMapPvpPartyHostile(std::uint32_t uiLength, const std::uint8_t*) {
    AnnounceHostility(*this, kOutsidePartyHostile);
    return uiLength;
}

std::uint32_t GameFrameWork::OnMapResult27(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    if (ReadCode(uiLength, pucBody, usCode) && usCode != kMapResult27SilentCode) {
        AddSystemMessage(GetServerErrorText(usCode));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnMapResult29(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    if (ReadCode(uiLength, pucBody, usCode) &&
        (usCode == kMapResult29FirstCode || usCode == kMapResult29SecondCode)) {
        AddSystemMessage(TextOrUnknown(GetTextData2(kMapResult29Text2)));
    }
    return uiLength;
}

void RegisterMapCases(GameDispatchTable& rkTable) {
    // 6/21 and 6/23 (the wing-stone slots) come with the wing-stone window, 6/31 and 6/32
    // with the gate channel window.
    static constexpr GameHandlerCase akCases[] = {
        {5, 2, &GameFrameWork::OnMapObjectRemove},
        {18, 0, &GameFrameWork::OnMapPvpAllHostile},
        {24, 0, &GameFrameWork::OnMapPvpPartyHostile},
        {27, 2, &GameFrameWork::OnMapResult27},
        {29, 2, &GameFrameWork::OnMapResult29},
        {34, 0, &GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_MOUNT_ACK},
        {36, GameFrameWork::kMoverMoveAckSize, &GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_ACK},
        {38, 0, &GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_DISMOUNT_ACK},
    };
    rkTable.AddHandlers(kMapDepartment, akCases);
}
