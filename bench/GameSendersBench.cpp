// The game's request senders: every sender of a table (one or more of each department the game
// sends in, bodies up to 128 bytes) once per round on the framework's two connections, each
// connected to a loopback peer that drains what it gets. The figure is the cost per send, the
// body's layout, the framing and the scrambling included (`ns_per_send`, goal 1,000 ns); no send
// may allocate (`allocs_per_send`: 0; a round that allocates fails the run, exit code 1).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bench/DrainingPeer.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ActRequestBody.h"
#include "client/services/Name16.h"
#include "client/services/ZoneSend.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSocket.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/net/WinSock.h"
#include "testkit/AllocationCounter.h"

namespace {

// BM_EverySenderOnce has no return value, so it leaves its verdict here for main to turn into the
// exit code. Nothing sets it back to false: one allocating round in any call of the benchmark
// decides the whole run.
bool g_bAllocated = false;

using Sender = std::function<void(GameFrameWork&)>;

// The senders, in department order; texts of up to 128 bytes.
const std::vector<Sender>& Senders() {
    // The name and the long text are static so that the lambdas below can use them without a
    // capture; as plain locals they would be gone by the time a sender runs.
    static const Name16 s_kName("Aldric");
    static const char s_acLong[] = "a chat line of some length to show what the text senders cost "
                                   "when their text nearly fills the field they send it in";
    // Built on the first call, which BM_EverySenderOnce makes before it starts counting
    // allocations. The cost per send is divided by this list's size, so a sender added here needs
    // no other change.
    static const std::vector<Sender> s_kSenders = {
        [](GameFrameWork& rkGame) { rkGame.SendTimeCheck(); },
        [](GameFrameWork& rkGame) { rkGame.SendNameRequest95(s_kName); },
        [](GameFrameWork& rkGame) { rkGame.SendReviveChoice4(); },
        [](GameFrameWork& rkGame) { rkGame.SendWingStoneSave(2); },
        [](GameFrameWork& rkGame) { rkGame.SendMoverMoveRequest(); },
        [](GameFrameWork& rkGame) { rkGame.SendChat(s_acLong); },
        [](GameFrameWork& rkGame) { rkGame.SendWhisper(s_kName, s_acLong); },
        [](GameFrameWork& rkGame) { rkGame.SendMoveStop(NiPoint3(1500.7f, 2300.2f, 0.0f)); },
        [](GameFrameWork& rkGame) {
            rkGame.SendMove23(NiPoint3(1.0f, 2.0f, 0.0f), NiPoint3(300.0f, 400.0f, 0.0f));
        },
        [](GameFrameWork& rkGame) { rkGame.SendChannelText30(s_acLong); },
        [](GameFrameWork& rkGame) { rkGame.SendRoar(1, s_acLong); },
        [](GameFrameWork&) { SendActRequest112(); },
        [](GameFrameWork& rkGame) { rkGame.SendTargetSelect(0x1234); },
        [](GameFrameWork& rkGame) { rkGame.SendBattleRequest84(17); },
        [](GameFrameWork& rkGame) { rkGame.SendItemRequest3(501, 20); },
        [](GameFrameWork& rkGame) { rkGame.SendItemSlotPair(0x0401, 5); },
        [](GameFrameWork& rkGame) { rkGame.SendItemRequest13(0x0401, 5, 7); },
        [](GameFrameWork& rkGame) { rkGame.SendItemUpgrade(1, 2, 3, 4, 5, 6); },
        [](GameFrameWork& rkGame) { rkGame.SendMenuAnswer(3); },
        [](GameFrameWork& rkGame) { rkGame.SendByte16_37(1); },
        [](GameFrameWork&) { GameFrameWork::SendSkillEmpower(101, 0x0012, 0x0300); },
        [](GameFrameWork& rkGame) { rkGame.SendSoulStoneBuy1(3); },
        [](GameFrameWork& rkGame) { rkGame.SendTitleSelect(4, 2); },
        [](GameFrameWork& rkGame) { rkGame.SendPartyInvite("Brem"); },
        [](GameFrameWork& rkGame) { rkGame.SendTradeMoney(0x0000000100000002ull); },
        [](GameFrameWork& rkGame) { rkGame.SendFriendAnswer(s_kName, 1); },
        [](GameFrameWork& rkGame) { rkGame.SendKingdomQuest3(12); },
        [](GameFrameWork& rkGame) { rkGame.SendPrivateStoreRequest13(77, 2, 5); },
        [](GameFrameWork& rkGame) { rkGame.SendGuildChat(s_acLong); },
        [](GameFrameWork& rkGame) { rkGame.SendGuildRequest172(1, "Guildname"); },
        [](GameFrameWork& rkGame) { rkGame.SendPrisonRequest4(); },
        [](GameFrameWork& rkGame) { rkGame.SendReportRequest3(9); },
        [](GameFrameWork& rkGame) { rkGame.SendHolyPromiseRequest64(); },
        [](GameFrameWork& rkGame) { rkGame.SendAcademyChat(s_acLong); },
        [](GameFrameWork& rkGame) { rkGame.SendChatBlockAdd(s_kName, false); },
        [](GameFrameWork& rkGame) { rkGame.SendCardRequest12(5, 0); },
    };
    return s_kSenders;
}

// Flushes a connection's send queue off the clock.
void Drain(KtNetConnection& kConnection) {
    KtSocket& kSocket = kConnection.GetSocket();
    // The length is read again after each Flush, so a flush that sends only part of the queue is
    // followed by another. This relies on the peer reading on at the other end.
    while (kSocket.GetSendQueueLength() > 0) {
        kSocket.Flush();
    }
}

// Stores the address first, because ConnectStored takes no arguments and uses what was set. A peer
// port of 0 counts as failure and no connection is tried.
bool Connect(KtNetConnection& kConnection, const DrainingPeer& kPeer) {
    kConnection.SetHost("127.0.0.1");
    kConnection.SetPort(kPeer.GetPort());
    return kPeer.GetPort() != 0 && kConnection.ConnectStored();
}

void BM_EverySenderOnce(benchmark::State& kState) {
    // The peers are declared ahead of everything that connects to them, so after a full run they
    // are destroyed last, once the connections have been shut down.
    DrainingPeer kZonePeer;
    DrainingPeer kWorldPeer;
    KtNetManager& kNet = KtNetManager::GetInstance();
    // The manager is a singleton and the benchmark library may call this function several times
    // while it settles the iteration count, so each call first clears the connections of the one
    // before.
    kNet.Shutdown();
    if (!kNet.CreateConnections() || !Connect(*kNet.GetCurrentZoneConnection(), kZonePeer) ||
        !Connect(*kNet.GetWorldConnection(), kWorldPeer)) {
        kState.SkipWithError("no loopback peers");
        return;
    }
    // The services' sends go where the program's wiring sends them: the zone connection.
    const ZoneSendHook kBefore = SetZoneSendHook(SendZoneRequest);
    {
        // The inner block ends the game's life before the hook is put back and the connections it
        // attached to are shut down.
        GameFrameWork kGame;
        if (!kGame.AttachConnections()) {
            kState.SkipWithError("no connections to attach");
            return;
        }
        const std::vector<Sender>& kSenders = Senders();
        std::uint64_t uiAllocations = 0;
        for (auto _ : kState) {
            // Counted around the senders alone, so whatever the drains below allocate is not held
            // against them.
            const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
            for (const Sender& kSend : kSenders) {
                kSend(kGame);
            }
            uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
            // Both queues are emptied between rounds, so each round starts from the same state and
            // the queues do not grow with the iteration count.
            kState.PauseTiming();
            Drain(*kGame.GetZoneConnection());
            Drain(*kGame.GetWorldConnection());
            kState.ResumeTiming();
        }
        const double dSends =
            static_cast<double>(kState.iterations()) * static_cast<double>(kSenders.size());
        // Rate and invert together give time per send, held in seconds: 100 rounds of 36 senders
        // are 3,600 sends, and 1.8 ms for them gives 5e-7, printed as 500n.
        kState.counters["ns_per_send"] =
            benchmark::Counter(dSends, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        kState.counters["goal_ns"] = 1000.0;
        kState.counters["allocs_per_send"] =
            static_cast<double>(uiAllocations) / (dSends > 0 ? dSends : 1.0);
        // The total is tested, not the average, so a single allocation in thousands of sends still
        // fails the run.
        if (uiAllocations != 0) {
            g_bAllocated = true;
            kState.SkipWithError("a send allocated");
        }
    }
    SetZoneSendHook(kBefore);
    kNet.Shutdown();
}
BENCHMARK(BM_EverySenderOnce)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of using the library's own main, because Winsock must be started before the
// first socket and the exit code must carry the allocation result. Only an allocation changes that
// code; a run skipped for want of peers still returns 0.
int main(int iArgc, char** ppcArgv) {
    winsock::WSADATA kData{};
    winsock::WSAStartup(winsock::WINSOCK_HIGH_VERSION, &kData);
    benchmark::Initialize(&iArgc, ppcArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    winsock::WSACleanup();
    return g_bAllocated ? 1 : 0;
}
