// Arbitrary server messages as a connection's dispatch hands them on. The input is one payload,
// the opcode (u16, little-endian) and the body, as the test server's reply seeds are written;
// it goes to KtGameConnection::OnPacket, with the heartbeat off and then on, and what the
// connection declines goes to every framework's OnNetMessage. The connection must take exactly
// its own messages (2/4, 2/14, 2/25), apply a server time only from a three-byte body, and fail
// itself exactly for a 2/4 with a body or a 2/14 of another length, changing nothing then.
//
// One of those frameworks is a game framework entered as the game enters it: the sample data
// folder is the client's, the player stands on the sample zone's first map (the world loads it
// on entering), the game windows are made from the sample layouts, and the network manager's
// zone and world-manager connections are connected to loopback peers; once it has entered, the
// manager lets them go (the framework keeps its own), so that the login frameworks find no
// connection to log out of or close. What the messages send arrives at the peers: the latency probe
// (2/19, 116 bytes or more) goes back exactly once, on the zone when its first stamp is 0, else on
// the world manager, with its other 112 bytes as they came; the character list (3/20, 3 bytes or
// more) sends 2/13 on the world manager; a shorter one of either sends nothing. Between inputs the
// framework's flags, the player's handle (2), another player of handle 1, a monster of handle 4
// and a ground item of handle 9 (those the seeds name; put back before each message too, since
// the frameworks before it may remove them), the windows and the event tree's nodes are put back
// as entering left them and the peers read everything sent; when its system-message lines pile up,
// the framework leaves and a fresh one enters.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/DataTableHolders.h"
#include "client/services/JoinPath.h"
#include "client/services/Name12.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/ScrambleOutgoing.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LinkFrameWork.h"
#include "client/shell/login/LoadingFrameWork.h"
#include "client/shell/login/LoginWorldNetFrameWork.h"
#include "client/shell/login/ZoneLoginNetFrameWork.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/SkillList.h"
#include "client/world/World.h"
// The engine libraries that read the zone's scene files: rooms, controllers, collision volumes.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "fuzz/FuzzEnteredGame.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzWindows.h"
#include "fuzz/LoopbackPeer.h"
#include "platform/net/WinSock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "tools/sampledata/SampleZone.h"

namespace {

using fuzz_entered_game::Bytes;
using fuzz_entered_game::Check;
using fuzz_entered_game::EnteredGame;
using fuzz_entered_game::TheGame;

constexpr std::uint16_t kConnectionDepartment = 2;
constexpr std::uint16_t kLoginDepartment = 3;
constexpr std::uint16_t kTimeStampCommand = 19;
constexpr std::uint16_t kCharListCommand = 20;
constexpr std::uint32_t kCharListHeader = 3;
// Where the probe's two stamps lie.
constexpr std::uint32_t kFirstStampOffset = 40;
constexpr std::uint32_t kSecondStampOffset = 44;

// The probe as it must come back: the opcode, then the first 116 bytes of the body; the stamp
// the client sets is left out of the comparison.
bool IsProbeEcho(const Bytes& kPayload, const std::uint8_t* pucBody, std::uint32_t uiStamp) {
    if (kPayload.size() != KtNetConnection::OPCODE_SIZE + GameFrameWork::kTimeStampProbeSize ||
        LittleEndian::LoadU16(kPayload.data()) !=
            KtNetConnection::MakeOpcode(kConnectionDepartment, kTimeStampCommand)) {
        return false;
    }
    for (std::uint32_t i = 0; i < GameFrameWork::kTimeStampProbeSize; i++) {
        if ((i < uiStamp || i >= uiStamp + 4) &&
            kPayload[KtNetConnection::OPCODE_SIZE + i] != pucBody[i]) {
            return false;
        }
    }
    return true;
}

// The other-server zone changes: 4/80 and 6/10.
constexpr std::uint32_t kOwnCharDepartment = 4;
constexpr std::uint32_t kZoneChangeServerCommand = 80;
constexpr std::uint32_t kMapDepartment = 6;
constexpr std::uint32_t kMapZoneChangeServerCommand = 10;

// The settings uploads of the way back to character select, in their order (department 28).
constexpr std::array<std::uint16_t, 4> kReturnUploads = {17, 21, 22, 20};

// ToEnteredGame
//   The message to the entered framework, then what it sent checked at the peers.
void ToEnteredGame(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiBody,
                   const std::uint8_t* pucBody) {
    EnteredGame& kGame = TheGame();
    const std::uint16_t usZoneIndex = kGame.m_kZone.m_spConnection->GetSocket().GetScrambleIndex();
    const std::uint16_t usWorldIndex =
        kGame.m_kWorld.m_spConnection->GetSocket().GetScrambleIndex();
    // The other-server zone changes close the zone connection: its peer closes first, so that
    // the client's close waits for nothing, and the connection joins the peer again after.
    const bool bZoneClosed =
        uiBody >= GameFrameWork::kZoneChangeRecordSize &&
        ((uiDepartment == kOwnCharDepartment && uiCommand == kZoneChangeServerCommand) ||
         (uiDepartment == kMapDepartment && uiCommand == kMapZoneChangeServerCommand));
    if (bZoneClosed) {
        kGame.m_kZone.m_kPeer.CloseConnection();
    }
    // The frameworks before it may have removed what the message names.
    fuzz_entered_game::PlaceFuzzObjects();
    kGame.m_spGame->OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    KtFrameWorkManager::GetInstance().RunCommands();
    if (bZoneClosed) {
        KtGameConnection& rkZone = *kGame.m_kZone.m_spConnection;
        Check(!rkZone.IsConnected() && !rkZone.IsSendingEnabled(),
              "an other-server zone change keeps the zone connection");
        rkZone.SetSending(true);
        kGame.m_kZone.Connect(&rkZone);
    }

    const bool bProbe = uiDepartment == kConnectionDepartment && uiCommand == kTimeStampCommand;
    const bool bEcho = bProbe && uiBody >= GameFrameWork::kTimeStampProbeSize;
    const bool bZoneEcho = bEcho && LittleEndian::LoadU32(pucBody + kFirstStampOffset) == 0;
    const bool bCharList = uiDepartment == kLoginDepartment && uiCommand == kCharListCommand;
    const bool bRequest = bCharList && uiBody >= kCharListHeader;
    const std::size_t uiZoneAnswers = bZoneEcho ? 1 : 0;
    // A character list takes the game back to character select: 2/13, then the four stored
    // settings uploads.
    const std::size_t uiWorldAnswers = bRequest                ? 1 + kReturnUploads.size()
                                       : (bEcho && !bZoneEcho) ? 1
                                                               : 0;
    std::vector<Bytes> kZoneSent = kGame.m_kZone.ReadAll(uiZoneAnswers);
    std::vector<Bytes> kWorldSent = kGame.m_kWorld.ReadAll(uiWorldAnswers);
    if (bProbe || bCharList) {
        // Nothing else sends for these: exactly what they answer came.
        kGame.m_kZone.Unscramble(usZoneIndex, kZoneSent);
        kGame.m_kWorld.Unscramble(usWorldIndex, kWorldSent);
        Check(kZoneSent.size() == uiZoneAnswers && kWorldSent.size() == uiWorldAnswers);
        if (bZoneEcho) {
            Check(IsProbeEcho(kZoneSent[0], pucBody, kFirstStampOffset));
        } else if (bEcho) {
            Check(IsProbeEcho(kWorldSent[0], pucBody, kSecondStampOffset));
        } else if (bRequest) {
            Check(kWorldSent[0] ==
                  Bytes{static_cast<std::uint8_t>(KtNetConnection::MakeOpcode(2, 13)),
                        static_cast<std::uint8_t>(KtNetConnection::MakeOpcode(2, 13) >> 8)});
            for (std::size_t i = 0; i < kReturnUploads.size(); i++) {
                const Bytes& kUpload = kWorldSent[1 + i];
                Check(kUpload.size() >= KtNetConnection::OPCODE_SIZE &&
                      LittleEndian::LoadU16(kUpload.data()) ==
                          KtNetConnection::MakeOpcode(28, kReturnUploads[i]));
            }
        }
    }
    kGame.Restore();
}

// The frameworks that exist: the base (what every framework inherits), a game framework that
// has not entered (no connection, no windows; a fresh one each time, so that its lines do not
// pile up) and the login screen's (not entered: no connection, no windows).
void HandToFrameWorks(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiBody,
                      const std::uint8_t* pucBody) {
    static KtFrameWork s_kBaseFrameWork;
    GameFrameWork kGameFrameWork;
    static AccountFrameWork s_kAccountFrameWork;
    static LoginWorldNetFrameWork s_kWorldLoginFrameWork;
    static CharSelectFrameWork s_kCharSelectFrameWork;
    static ZoneLoginNetFrameWork s_kZoneLoginFrameWork;
    static LoadingFrameWork s_kLoadingFrameWork;
    static LinkFrameWork s_kLinkFrameWork;
    KtFrameWork* const apkFrameWorks[] = {&s_kBaseFrameWork,       &kGameFrameWork,
                                          &s_kAccountFrameWork,    &s_kWorldLoginFrameWork,
                                          &s_kCharSelectFrameWork, &s_kZoneLoginFrameWork,
                                          &s_kLoadingFrameWork,    &s_kLinkFrameWork};
    for (KtFrameWork* pkFrameWork : apkFrameWorks) {
        pkFrameWork->OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    }
    // Character creation and the hair shop (not entered).
    static CharCreateFrameWork s_kCharCreateFrameWork;
    s_kCharCreateFrameWork.OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    static CHairShopFrameWork s_kHairShopFrameWork;
    s_kHairShopFrameWork.OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    // An accepted world queues the world login's activation: the queue must not grow.
    KtFrameWorkManager::GetInstance().RunCommands();
    ToEnteredGame(uiDepartment, uiCommand, uiBody, pucBody);
}

void RunOnce(const std::uint8_t* pucPayload, std::uint32_t uiLength, bool bHeartbeat) {
    if (uiLength < KtNetConnection::OPCODE_SIZE) {
        return; // dispatch drops it before any handler
    }
    const std::uint16_t usOpcode = LittleEndian::LoadU16(pucPayload);
    const std::uint32_t uiDepartment = usOpcode >> 10;
    const std::uint32_t uiCommand = usOpcode & 0x3FFu;
    const std::uint8_t* pucBody = pucPayload + KtNetConnection::OPCODE_SIZE;
    const std::uint32_t uiBody = uiLength - KtNetConnection::OPCODE_SIZE;

    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    PublishFrameTime(10.0f);
    NiRefPtr<KtGameConnection> spConnection = new KtGameConnection;
    spConnection->SetName("Zone0");
    if (bHeartbeat) {
        spConnection->SetSeed(static_cast<std::uint16_t>(uiLength));
    }
    PublishFrameTime(20.0f);

    const bool bTaken = spConnection->OnPacket(uiDepartment, uiCommand, uiBody, pucBody);
    const bool bOwn = uiDepartment == 2 && (uiCommand == 4 || uiCommand == 14 || uiCommand == 25);
    Check(bTaken == bOwn);
    const bool bRefused =
        uiDepartment == 2 && ((uiCommand == 4 && uiBody != 0) || (uiCommand == 14 && uiBody != 3));
    Check(spConnection->IsDisconnected() == bRefused);
    if (uiDepartment == 2 && uiCommand == 14 && !bRefused) {
        Check(kSession.GetServerHour() == pucBody[0] && kSession.GetServerMinute() == pucBody[1] &&
              kSession.GetServerSecond() == pucBody[2] && kSession.GetArrivalTime() == 20.0f);
    } else {
        Check(kSession.GetServerHour() == 0 && kSession.GetServerMinute() == 0 &&
              kSession.GetServerSecond() == 0 && kSession.GetArrivalTime() == 0.0f);
    }
    // A heartbeat answer counts as a keep-alive even unsent (nothing is connected here).
    const bool bAnswered = bHeartbeat && uiDepartment == 2 && uiCommand == 4 && !bRefused;
    Check(spConnection->GetLastKeepAliveTime() == (bAnswered ? 20.0f : bHeartbeat ? 10.0f : -1.0f));
    if (bTaken) {
        return;
    }
    HandToFrameWorks(uiDepartment, uiCommand, uiBody, pucBody);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDebugOutputEnabled(false);
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > KtSocket::MAX_PAYLOAD_LENGTH) {
        return 0; // no frame carries more
    }
    const auto uiLength = static_cast<std::uint32_t>(size);
    RunOnce(data, uiLength, false);
    RunOnce(data, uiLength, true);
    return 0;
}
