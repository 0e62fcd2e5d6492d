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
// framework's flags, the player's handle (2), another player of handle 1 (the one the seeds
// name), the windows and the event tree's nodes are put back as entering left them and the peers
// read everything sent; when its system-message lines pile up, the framework leaves and a fresh
// one enters.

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
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzWindows.h"
#include "fuzz/LoopbackPeer.h"
#include "platform/net/WinSock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "tools/sampledata/SampleZone.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kConnectionDepartment = 2;
constexpr std::uint16_t kLoginDepartment = 3;
constexpr std::uint16_t kTimeStampCommand = 19;
constexpr std::uint16_t kCharListCommand = 20;
constexpr std::uint32_t kCharListHeader = 3;
// Where the probe's two stamps lie.
constexpr std::uint32_t kFirstStampOffset = 40;
constexpr std::uint32_t kSecondStampOffset = 44;
// The system-message lines an entered framework gathers before a fresh one takes its place.
constexpr std::size_t kMostSystemMessages = 20000;
// How long a peer waits for what the client sent.
constexpr int kArrivalWaitMs = 5000;

// Check
//   Aborts unless it holds, naming what failed when given.
void Check(bool bHolds, const char* pcWhat = nullptr) {
    if (!bHolds) {
        if (pcWhat != nullptr) {
            std::fprintf(stderr, "fuzz_server_messages: %s\n", pcWhat);
        }
        std::abort();
    }
}

// One end of the game's connections: the network manager's connection and its loopback peer.
struct Link {
    NiRefPtr<KtGameConnection> m_spConnection;
    LoopbackPeer m_kPeer;
    // The scramble table position of the client's next byte, as the peer unscrambles.
    std::uint16_t m_usIndex = 0;

    // Connect
    //   The connection connected to the peer and taken by it.
    void Connect(KtGameConnection* pkConnection) {
        m_spConnection = pkConnection;
        Check(m_spConnection != nullptr, "no connection to connect");
        Check(ConnectToPeer(*m_spConnection, m_kPeer), "a connection cannot reach its peer");
    }

    // Flush
    //   Everything the client's socket still holds handed to the system.
    void Flush() {
        KtSocket& kSocket = m_spConnection->GetSocket();
        for (int i = 0; i < 100000 && kSocket.GetSendQueueLength() > 0; i++) {
            Check(kSocket.Flush() == 0);
        }
        Check(kSocket.GetSendQueueLength() == 0);
    }

    // ReadAll
    //   The payloads that came, unscrambled: waits up to kArrivalWaitMs for uiAtLeast of them,
    //   then takes whatever else is there at once.
    std::vector<Bytes> ReadAll(std::size_t uiAtLeast) {
        Flush();
        m_usIndex = m_spConnection->GetSocket().GetScrambleIndex();
        std::vector<Bytes> kPayloads;
        Bytes kStream;
        std::size_t uiAt = 0;
        for (;;) {
            // Whole frames first: a length byte 1-255, or 0 and a u16.
            while (uiAt < kStream.size()) {
                std::size_t uiHeader = 1;
                std::size_t uiLength = kStream[uiAt];
                if (uiLength == 0) {
                    if (kStream.size() - uiAt < 3) {
                        break;
                    }
                    uiHeader = 3;
                    uiLength = LittleEndian::LoadU16(kStream.data() + uiAt + 1);
                }
                if (kStream.size() - uiAt < uiHeader + uiLength) {
                    break;
                }
                kPayloads.emplace_back(
                    kStream.begin() + static_cast<std::ptrdiff_t>(uiAt + uiHeader),
                    kStream.begin() + static_cast<std::ptrdiff_t>(uiAt + uiHeader + uiLength));
                uiAt += uiHeader + uiLength;
            }
            const bool bWaiting = kPayloads.size() < uiAtLeast || uiAt < kStream.size();
            std::uint8_t aucChunk[4096];
            const long lGot =
                m_kPeer.Receive(aucChunk, sizeof(aucChunk), bWaiting ? kArrivalWaitMs : 0);
            Check(lGot >= 0, "a peer cannot receive");
            if (lGot == 0) {
                Check(!bWaiting, "what was sent never came");
                break;
            }
            kStream.insert(kStream.end(), aucChunk, aucChunk + lGot);
        }
        return kPayloads;
    }

    // Unscramble
    //   The payloads as the client built them, from the scramble position before the input.
    void Unscramble(std::uint16_t usIndex, std::vector<Bytes>& rkPayloads) const {
        for (Bytes& rkPayload : rkPayloads) {
            ScrambleOutgoing(usIndex, rkPayload.data(), static_cast<int>(rkPayload.size()));
        }
        Check(usIndex == m_usIndex);
    }
};

// The entered game framework and what it stands on, made once per run.
struct EnteredGame {
    FuzzWindowData* m_pkData = nullptr;
    Link m_kZone;
    Link m_kWorld;
    std::unique_ptr<GameFrameWork> m_spGame;
    // The windows and the event tree's nodes entering left, and those before it.
    std::vector<KtWin*> m_kWindows;
    std::vector<EventTreeNode*> m_kNodes;
    std::size_t m_uiWindowsBefore = 0;
    std::vector<EventTreeNode*> m_kNodesBefore;

    // Enter
    //   A fresh framework entered on the network manager's new connections, connected to the
    //   peers. The manager then lets its connections go (the framework holds its own): the
    //   login frameworks given the same messages find none, so that what they do with their
    //   connections (a logout, a close) cannot reach the game's.
    void Enter() {
        KtNetManager& kNet = KtNetManager::GetInstance();
        Check(kNet.CreateConnections(), "no connections");
        m_kZone.Connect(kNet.GetCurrentZoneConnection());
        m_kWorld.Connect(kNet.GetWorldConnection());
        m_uiWindowsBefore = KtWindowManager::GetInstance().GetRegisteredWindows().size();
        m_kNodesBefore = Nodes();
        m_spGame = std::make_unique<GameFrameWork>();
        // The login frameworks given the messages may have moved the player, or taken the
        // player's character and its zone record away: entering places them again.
        PlaceFuzzPlayer();
        Check(m_spGame->Enter(nullptr) && m_spGame->IsEntered(), "the game does not enter");
        PlaceFuzzOther();
        Check(m_spGame->GetZoneConnection() == m_kZone.m_spConnection &&
                  m_spGame->GetWorldConnection() == m_kWorld.m_spConnection,
              "the game holds other connections");
        kNet.Shutdown();
        m_kWindows.clear();
        for (const NiRefPtr<KtWin>& rspWin :
             KtWindowManager::GetInstance().GetRegisteredWindows()) {
            m_kWindows.push_back(rspWin);
        }
        m_kNodes = Nodes();
        m_kZone.ReadAll(0);
        m_kWorld.ReadAll(0);
    }

    // Leave
    //   The framework leaves (closing both connections, the peers closing first so that the
    //   client's close waits for nothing) and is destroyed; after the next pass of the event
    //   tree the windows and nodes are those before it entered.
    void Leave() {
        m_kZone.m_kPeer.CloseConnection();
        m_kWorld.m_kPeer.CloseConnection();
        m_spGame->Leave();
        Check(!m_spGame->IsEntered() && m_spGame->GetZoneConnection() == nullptr &&
                  m_spGame->GetWorldConnection() == nullptr,
              "the game keeps a connection after leaving");
        m_spGame.reset();
        // The next frame's pass ends the nodes leaving finished.
        EventTreeNode::FrameUpdate(GetFrameClock().m_fCurrent);
        Check(Nodes() == m_kNodesBefore, "leaving leaves a node in the event tree");
        Check(KtWindowManager::GetInstance().GetRegisteredWindows().size() == m_uiWindowsBefore,
              "leaving leaves a window");
    }

    static std::vector<EventTreeNode*> Nodes() {
        std::vector<EventTreeNode*> kNodes;
        const EventTreeNode::ChildList& kChildren = EventTreeNode::GetRoot().GetChildren();
        for (auto kPos = kChildren.GetHeadPos(); kPos;) {
            kNodes.push_back(kChildren.GetNext(kPos));
        }
        return kNodes;
    }

    // Restore
    //   The flags the messages set cleared, the player's character given its handle again,
    //   the other player there again, and the windows and nodes they added removed.
    void Restore() {
        m_spGame->SetLeavingToSelect(false);
        m_spGame->SetActionState(0);
        if (g_PKMAINCHAR != nullptr) {
            g_PKMAINCHAR->SetHandle(kFuzzPlayerHandle);
        }
        PlaceFuzzOther();
        KtWindowManager& kManager = KtWindowManager::GetInstance();
        const std::vector<NiRefPtr<KtWin>>& kRegistered = kManager.GetRegisteredWindows();
        bool bSame = kRegistered.size() == m_kWindows.size();
        for (std::size_t i = 0; bSame && i < kRegistered.size(); i++) {
            bSame = kRegistered[i] == m_kWindows[i];
        }
        if (!bSame) {
            const std::unordered_set<KtWin*> kKept(m_kWindows.begin(), m_kWindows.end());
            std::vector<KtWin*> kAdded;
            for (const NiRefPtr<KtWin>& rspWin : kRegistered) {
                if (kKept.count(rspWin) == 0) {
                    kAdded.push_back(rspWin);
                }
            }
            for (KtWin* pkWin : kAdded) {
                kManager.DestroyWindow(pkWin);
            }
        }
        const std::vector<EventTreeNode*> kNodes = Nodes();
        if (kNodes != m_kNodes) {
            for (EventTreeNode* pkNode : kNodes) {
                if (std::find(m_kNodes.begin(), m_kNodes.end(), pkNode) == m_kNodes.end()) {
                    EventTreeNode::GetRoot().RemoveChild(pkNode);
                }
            }
        }
        if (m_spGame->GetSystemMessages().size() > kMostSystemMessages) {
            Leave();
            Enter();
        }
    }
};

// The entered game that the run leaves at exit, before the statics its windows use go.
EnteredGame* s_pkGameAtExit = nullptr;

void LeaveGameAtExit() {
    if (s_pkGameAtExit != nullptr && s_pkGameAtExit->m_spGame != nullptr) {
        s_pkGameAtExit->m_spGame->Leave();
    }
}

// TheGame
//   Once per run: the engine with the scene libraries, the sample window data and the tables
//   the game reads, the world built, the player made and standing on the sample zone's map,
//   the socket layer and the connections with their peers, the framework entered.
EnteredGame& TheGame() {
    static EnteredGame* s_pkGame = [] {
        auto* pkGame = new EnteredGame;
        pkGame->m_pkData = &OpenFuzzGameWorld();
        pkGame->Enter();
        Check(World::GetInstance().GetCurrentMapName().Equals(Name12(kSampleZoneMapName)));
        s_pkGameAtExit = pkGame;
        // Leaving empties the skill lists: made now, the list outlives the exit handler that
        // leaves, whichever message would first have made it.
        SkillList::GetInstance();
        std::atexit(LeaveGameAtExit);
        return pkGame;
    }();
    return *s_pkGame;
}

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
    kGame.m_spGame->OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    KtFrameWorkManager::GetInstance().RunCommands();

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
