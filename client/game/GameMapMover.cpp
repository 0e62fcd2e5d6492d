// The map department's mover messages: boarding the mover to or from the Qeldora map, the
// server's answer to the move (where the flight ends) and getting off. They start and end the
// stages of the mover flight effect (GameMover.cpp) on the player's character.

#include <cstdint>
#include <cstdio>
#include <string>

#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/services/BoundedReader.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/system/DebugOutput.h"

namespace {

// The answer to the move: u16 result, then the target's u32 x and y.
struct PROTO_NC_MAP_QELDORA_MAP_MOVETO_ACK {
    static constexpr std::uint32_t kSize = 10;

    std::uint16_t usResult = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;

    // Read
    //   The record from the body; false for a body shorter than kSize.
    bool Read(const std::uint8_t* pucBody, std::uint32_t uiLength) {
        BoundedReader kReader(pucBody, uiLength);
        return kReader.U16(usResult) && kReader.U32(uiX) && kReader.U32(uiY);
    }
};
static_assert(PROTO_NC_MAP_QELDORA_MAP_MOVETO_ACK::kSize == GameFrameWork::kMoverMoveAckSize);

// The stages of the flight in and out (GameMover.cpp).
constexpr std::int32_t kEnterTakeOff = 1;
constexpr std::int32_t kEnterLanding = 2;
constexpr std::int32_t kExitTakeOff = 3;
constexpr std::int32_t kExitLanding = 4;

// RemoveFlightEffect
//   The player's "QldEff" effect goes.
void RemoveFlightEffect(MainChar& rkPlayer) {
    const std::string kName = std::string(GameFrameWork::kMoverEffectPrefix) +
                              (rkPlayer.GetName() ? rkPlayer.GetName() : "");
    EffectManager::RemoveNamedEffect(rkPlayer.GetHandle(), kName.c_str());
}

// WarpToFlightEnd
//   The player stands at the flight's stored end point at once.
void WarpToFlightEnd(MainChar& rkPlayer) {
    const NiPoint3 kEnd = rkPlayer.m_kModeReturnPoint;
    rkPlayer.WarpTo(kEnd.x, kEnd.y, kEnd.z);
}

} // namespace

std::uint32_t GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_MOUNT_ACK(std::uint32_t uiLength,
                                                                          const std::uint8_t*) {
    OutputDebugStringA("RCV :On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_MOUNT_ACK \n");
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return uiLength;
    }
    if (pkPlayer->HasAbStateKind(kMoverEnterStateKind)) {
        PlayMoverEffect(pkPlayer, kEnterTakeOff);
    } else if (pkPlayer->HasAbStateKind(kMoverExitStateKind)) {
        PlayMoverEffect(pkPlayer, kExitTakeOff);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_ACK(std::uint32_t uiLength,
                                                              const std::uint8_t* pucBody) {
    OutputDebugStringA("-START-RCV :On_NC_MAP_QELDORA_MAP_MOVETO_ACK \n");
    PROTO_NC_MAP_QELDORA_MAP_MOVETO_ACK kAck;
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (!kAck.Read(pucBody, uiLength) || pkPlayer == nullptr) {
        return uiLength;
    }
    // 1-2. The flight ends on the ground under the target; the boarding's effect is over.
    const auto fX = static_cast<float>(kAck.uiX);
    const auto fY = static_cast<float>(kAck.uiY);
    NiPoint3 kEnd(fX, fY, 0.0f);
    World::GetInstance().GetGroundHeight(fX, fY, kEnd);
    pkPlayer->m_kModeReturnPoint = kEnd;
    RemoveFlightEffect(*pkPlayer);

    // 3-4. The take-off gives way to the landing, or a refused move puts the player there.
    if (kAck.usResult == kMoverMoveSuccess) {
        if (pkPlayer->HasAbStateKind(kMoverEnterStateKind)) {
            EndMoverEffect(pkPlayer, kEnterTakeOff);
            PlayMoverEffect(pkPlayer, kEnterLanding);
            pkPlayer->SetDirection(NiPoint3(kMoverLandingFacingX, kMoverLandingFacingY, 0.0f));
        } else if (pkPlayer->HasAbStateKind(kMoverExitStateKind)) {
            EndMoverEffect(pkPlayer, kExitTakeOff);
            PlayMoverEffect(pkPlayer, kExitLanding);
        }
        return uiLength;
    }
    char acLine[96];
    std::snprintf(acLine, sizeof(acLine), "Error :PROTO_NC_MAP_QELDORA_MAP_MOVETO_ACK: %d %d \n",
                  static_cast<int>(kAck.uiX), static_cast<int>(kAck.uiY));
    OutputDebugStringA(acLine);
    WarpToFlightEnd(*pkPlayer);
    return uiLength;
}

std::uint32_t GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_DISMOUNT_ACK(std::uint32_t uiLength,
                                                                             const std::uint8_t*) {
    OutputDebugStringA(" -- PROTO_NC_MAP_QELDORA_MAP_MOVETO_MOVER_DISMOUNT_ACK \n");
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer != nullptr) {
        WarpToFlightEnd(*pkPlayer);
        RemoveFlightEffect(*pkPlayer);
    }
    // The map's own minimap and music again. The minimap window's scale, rectangle and flag
    // from the map's "MapViewInfo.brn" row, its picture and refresh come with that window.
    World& kWorld = World::GetInstance();
    kWorld.LoadMiniMap();
    SoundManager::GetInstance().StopBgm();
    kWorld.PlayMapMusic();
    return uiLength;
}
