#pragma once

// The game framework that the message fuzz targets feed: entered once per run on the sample
// world (fuzz/FuzzGame.h) with its zone and world-manager connections connected to loopback
// peers, which read everything the client sends; between inputs the framework's flags, the
// player's handle, the other player, the monster, the ground item, the windows and the event
// tree's nodes are put back as entering left them, and when its system-message lines pile up
// the framework leaves and a fresh one enters. A check that fails names itself on stderr and aborts
// the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/DataTableHolders.h"
#include "client/services/HandleKind.h"
#include "client/services/JoinPath.h"
#include "client/services/Name12.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/ScrambleOutgoing.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/SkillList.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzWindows.h"
#include "fuzz/LoopbackPeer.h"
#include "platform/system/LittleEndian.h"
#include "tools/sampledata/SampleZone.h"

namespace fuzz_entered_game {

using Bytes = std::vector<std::uint8_t>;

// How long a peer waits for what the client sent.
inline constexpr int kArrivalWaitMs = 5000;

// Check
//   Aborts unless it holds, naming what failed when given.
inline void Check(bool bHolds, const char* pcWhat = nullptr) {
    if (!bHolds) {
        if (pcWhat != nullptr) {
            std::fprintf(stderr, "fuzz: %s\n", pcWhat);
        }
        std::abort();
    }
}

// The monster (sample mob 1) and the ground item (sample item 1) beside the player, which the
// message seeds name with the other player, so that their handlers find them.
inline constexpr std::uint16_t kFuzzMonsterHandle = 4;
inline constexpr std::uint16_t kFuzzMonsterId = 1;
inline constexpr std::uint16_t kFuzzGroundItemHandle = 9;
inline constexpr std::uint16_t kFuzzGroundItemId = 1;

// PlaceFuzzObjects
//   The player's character given its handle again, and the other player, the monster and
//   the ground item there again where an input removed them.
inline void PlaceFuzzObjects() {
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->SetHandle(kFuzzPlayerHandle);
    }
    PlaceFuzzOther();
    CharManager& kChars = CharManager::GetInstance();
    if (kChars.FindByHandle(kFuzzMonsterHandle) == nullptr) {
        MobBriefInfo kRecord;
        kRecord.usHandle = kFuzzMonsterHandle;
        kRecord.usMobId = kFuzzMonsterId;
        kRecord.uiX = 120;
        kRecord.uiY = 100;
        Check(kChars.CreateMobFromBrief(kRecord) != nullptr, "the monster cannot be made");
    }
    if (g_kGroundItems.FindByHandle(kFuzzGroundItemHandle) == nullptr) {
        Check(g_kGroundItems.Add(kFuzzGroundItemId, kFuzzGroundItemHandle, false,
                                 NiPoint3(100.0f, 100.0f, 0.0f), false),
              "the ground item cannot be made");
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
        PlaceFuzzObjects();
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
    //   The flags the messages set cleared, the player's character, the other player, the
    //   monster and the ground item put back (PlaceFuzzObjects), and the windows and nodes
    //   they added removed.
    void Restore() {
        m_spGame->SetLeavingToSelect(false);
        m_spGame->SetActionState(0);
        PlaceFuzzObjects();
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
    }
};

// The entered game that the run leaves at exit, before the statics its windows use go.
inline EnteredGame* s_pkGameAtExit = nullptr;

inline void LeaveGameAtExit() {
    if (s_pkGameAtExit != nullptr && s_pkGameAtExit->m_spGame != nullptr) {
        s_pkGameAtExit->m_spGame->Leave();
    }
}

// TheGame
//   Once per run: the engine with the scene libraries, the sample window data and the tables
//   the game reads, the world built, the player made and standing on the sample zone's map,
//   the socket layer and the connections with their peers, the framework entered.
inline EnteredGame& TheGame() {
    static EnteredGame* s_pkGame = [] {
        // The handles' kinds, as the application's construction fills them.
        InitHandleKinds();
        auto* pkGame = new EnteredGame;
        pkGame->m_pkData = &OpenFuzzGameWorld();
        // Every other table of the sample data, as the start-up and the game's first uses
        // load them: the messages' handlers look up actions, states, monsters' views and
        // script texts.
        for (const DataTableHolderInfo& kInfo : GetDataTableHolders()) {
            Check(kInfo.instance() != nullptr ||
                      kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)),
                  "a table of the sample data does not load");
        }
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

} // namespace fuzz_entered_game
