// Arbitrary stored client settings as the world manager sends them after a zone login, then the
// game entered on them. The input is a row of records, each a kind byte, a u16 length
// (little-endian) and that many bytes of body (cut to what the input holds); the kind, mod 5,
// names the reply it goes to: 28/5 (the quick-slot bar layout), 28/11 and 22/11 (the game
// options), 28/13 (the window layout), 28/15 (the key map); the body is the reply's, a present
// byte and the record. At most kMostRecords records are read. Each goes through the world
// manager's account-data reply handling, which takes a body only of its reply's exact size (a
// refused one is logged; no connection is failed here) and a record only with its default
// header. Then the game framework enters as the game enters it (the player on the sample zone's
// map with the zone login's record in place, the network manager's zone and world-manager
// connections connected to loopback peers), runs two frames and leaves. Whatever the records
// hold, the game must enter, and after leaving the windows and the event tree's nodes are those
// before it entered. Every input starts from the default records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/game/AccountBlocks.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/login/AccountDataReplies.h"
#include "client/shell/login/AccountDataState.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtWindowManager.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzWindows.h"
#include "fuzz/LoopbackPeer.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// The replies a record's kind names, in the order of the kinds.
struct Reply {
    std::uint32_t m_uiDepartment;
    std::uint32_t m_uiCommand;
};
constexpr Reply kReplies[] = {{28, 5}, {28, 11}, {22, 11}, {28, 13}, {28, 15}};
constexpr std::uint32_t kReplyKinds = sizeof(kReplies) / sizeof(kReplies[0]);
constexpr std::size_t kRecordHeader = 3;
constexpr std::uint32_t kMostRecords = 8;
// The two frames' times, in seconds.
constexpr float kFirstFrameTime = 1.0f;
constexpr float kSecondFrameTime = 1.05f;

// Check
//   Aborts unless it holds, naming what failed.
void Check(bool bHolds, const char* pcWhat) {
    if (!bHolds) {
        std::fprintf(stderr, "fuzz_game_enter_records: %s\n", pcWhat);
        std::abort();
    }
}

// The run's world and game framework, made once; the framework enters and leaves per input.
struct Run {
    FuzzWindowData* m_pkData = nullptr;
    GameFrameWork* m_pkGame = nullptr;
    LoopbackPeer m_kZonePeer;
    LoopbackPeer m_kWorldPeer;
};

Run& TheRun() {
    static Run* s_pkRun = [] {
        auto* pkRun = new Run;
        pkRun->m_pkData = &OpenFuzzGameWorld();
        // Made once, as the game makes it at start-up; never destroyed (its windows go with each
        // Leave, and the window manager shuts down at exit).
        pkRun->m_pkGame = new GameFrameWork;
        return pkRun;
    }();
    return *s_pkRun;
}

std::vector<EventTreeNode*> Nodes() {
    std::vector<EventTreeNode*> kNodes;
    const EventTreeNode::ChildList& kChildren = EventTreeNode::GetRoot().GetChildren();
    for (auto kPos = kChildren.GetHeadPos(); kPos;) {
        kNodes.push_back(kChildren.GetNext(kPos));
    }
    return kNodes;
}

// HandRecords
//   The input's records to the world manager's account-data replies.
void HandRecords(const std::uint8_t* pucData, std::size_t uiSize) {
    std::size_t uiAt = 0;
    for (std::uint32_t i = 0; i < kMostRecords && uiSize - uiAt >= kRecordHeader; i++) {
        const Reply& kReply = kReplies[pucData[uiAt] % kReplyKinds];
        std::size_t uiLength = LittleEndian::LoadU16(pucData + uiAt + 1);
        uiAt += kRecordHeader;
        if (uiLength > uiSize - uiAt) {
            uiLength = uiSize - uiAt;
        }
        // The reply gets a body of its own, so that a read past it is one past the record.
        const std::vector<std::uint8_t> kBody(pucData + uiAt, pucData + uiAt + uiLength);
        Check(HandleAccountDataReply(nullptr, kReply.m_uiDepartment, kReply.m_uiCommand,
                                     static_cast<std::uint32_t>(kBody.size()), kBody.data()),
              "an account-data reply is not taken");
        uiAt += uiLength;
    }
}

// EnterAndLeave
//   The framework entered on connections connected to the peers, two frames, and left.
void EnterAndLeave(Run& rkRun) {
    KtNetManager& kNet = KtNetManager::GetInstance();
    Check(kNet.CreateConnections(), "no connections");
    Check(ConnectToPeer(*kNet.GetCurrentZoneConnection(), rkRun.m_kZonePeer) &&
              ConnectToPeer(*kNet.GetWorldConnection(), rkRun.m_kWorldPeer),
          "a connection cannot reach its peer");
    const std::size_t uiWindowsBefore =
        KtWindowManager::GetInstance().GetRegisteredWindows().size();
    const std::vector<EventTreeNode*> kNodesBefore = Nodes();
    PlaceFuzzPlayer();

    GameFrameWork& rkGame = *rkRun.m_pkGame;
    Check(rkGame.Enter(nullptr) && rkGame.IsEntered(), "the game does not enter");
    for (const float fTime : {kFirstFrameTime, kSecondFrameTime}) {
        PublishFrameTime(fTime);
        rkGame.Update(fTime);
        KtFrameWorkManager::GetInstance().RunCommands();
    }
    Check(rkGame.IsEntered(), "the frames leave the game");

    // The peers close first, so that the client's close waits for nothing.
    rkRun.m_kZonePeer.CloseConnection();
    rkRun.m_kWorldPeer.CloseConnection();
    rkGame.Leave();
    Check(!rkGame.IsEntered() && rkGame.GetZoneConnection() == nullptr &&
              rkGame.GetWorldConnection() == nullptr,
          "the game keeps a connection after leaving");
    kNet.Shutdown();
    // The next frame's pass ends the nodes leaving finished.
    EventTreeNode::FrameUpdate(GetFrameClock().m_fCurrent);
    Check(Nodes() == kNodesBefore, "leaving leaves a node in the event tree");
    Check(KtWindowManager::GetInstance().GetRegisteredWindows().size() == uiWindowsBefore,
          "leaving leaves a window");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDebugOutputEnabled(false);
    TheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run& rkRun = TheRun();
    ResetAccountBlocks();
    ResetAccountDataState();
    HandRecords(data, size);
    EnterAndLeave(rkRun);
    return 0;
}
