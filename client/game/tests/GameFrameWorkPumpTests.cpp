// The game framework's frame takes at most 100 waiting messages from the zone connection and
// then at most 100 from the world-manager connection, telling the handlers which connection
// they came on.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "testkit/ScriptedPeer.h"

namespace {

// A node that notes each message's department with the connection being pumped.
class PumpWatcher : public EventTreeNode {
public:
    // Keeps a reference to the game, which therefore has to outlive the node's last message.
    explicit PumpWatcher(const GameFrameWork& kGame) : m_kGame(kGame) {}
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t, std::uint32_t,
                      const std::uint8_t*) override {
        // The pumped connection is read inside the handler, while the message is being delivered;
        // asked after the pump, it could not tell which connection an earlier message came on.
        m_kHeard.emplace_back(uiDepartment, m_kGame.GetPumpedConnection());
        return false;
    }
    const GameFrameWork& m_kGame;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kHeard;
};

// Joins uiCount copies of one frame into a single block, so a peer hands over all its messages
// with one Send.
std::vector<std::uint8_t> Frames(std::uint16_t usDepartment, std::uint16_t usCommand,
                                 std::uint32_t uiCount) {
    std::vector<net_test::Bytes> kFrames(uiCount, net_test::Frame(usDepartment, usCommand, {7}));
    return net_test::Join(kFrames);
}

TEST(GameFrameWorkPumpTest, AFrameTakesAHundredOfEachConnectionZoneFirst) {
    using namespace net_test;
    SocketLayer kSockets;
    KtNetManager& kNet = KtNetManager::GetInstance();
    // The manager is a singleton, so connections left by an earlier test are dropped before new
    // ones are made.
    kNet.Shutdown();
    ASSERT_TRUE(kNet.CreateConnections());
    KtGameConnection* pkZone = kNet.GetCurrentZoneConnection();
    KtGameConnection* pkWorld = kNet.GetWorldConnection();
    ScriptedPeer kZonePeer(ScrambleTable());
    ScriptedPeer kWorldPeer(ScrambleTable());
    kZonePeer.Accept();
    // 150 is more than one frame's limit of 100 and less than two, so the first pump must leave 50
    // waiting and the second must empty the queue.
    kZonePeer.Send(Frames(8, 4, 150));
    kZonePeer.ExpectClosed();
    kWorldPeer.Accept();
    kWorldPeer.Send(Frames(27, 1, 150));
    kWorldPeer.ExpectClosed();
    ASSERT_TRUE(ConnectLoopback(*pkZone, kZonePeer.GetPort()));
    ASSERT_TRUE(ConnectLoopback(*pkWorld, kWorldPeer.GetPort()));
    {
        GameFrameWork kGame;
        // The game takes its connections from the net manager, so this has to follow their
        // creation.
        ASSERT_TRUE(kGame.AttachConnections());
        EventTreeNodePtr spWatcher = new PumpWatcher(kGame);
        auto& rkWatcher = static_cast<PumpWatcher&>(*spWatcher);
        EventTreeNode::GetRoot().AddChild(spWatcher);
        // Both peers' messages wait in the connections before the frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        // Counts messages by department and connection together: one of department 8 reported
        // under connection 1 would be missing from Count(8, 0).
        auto Count = [&](std::uint32_t uiDepartment, std::uint32_t uiPumped) {
            std::uint32_t uiCount = 0;
            for (const auto& [uiHeard, uiConnection] : rkWatcher.m_kHeard) {
                uiCount += uiHeard == uiDepartment && uiConnection == uiPumped ? 1U : 0U;
            }
            return uiCount;
        };
        // Takes 100 from the zone, then 100 from the world manager: 200 in all, with department 8
        // at the front and 27 at the back.
        kGame.PumpConnections();
        ASSERT_EQ(rkWatcher.m_kHeard.size(), 200u);
        EXPECT_EQ(rkWatcher.m_kHeard.front().first, 8u) << "the zone first";
        EXPECT_EQ(rkWatcher.m_kHeard.back().first, 27u);
        EXPECT_EQ(Count(8, 0), 100u);
        EXPECT_EQ(Count(27, 1), 100u);
        // The remaining 50 of each bring both counts to 150.
        kGame.PumpConnections();
        EXPECT_EQ(Count(8, 0), 150u);
        EXPECT_EQ(Count(27, 1), 150u);
        // Nothing is left to take, so the total stays at 300 and no message is delivered twice.
        kGame.PumpConnections();
        EXPECT_EQ(rkWatcher.m_kHeard.size(), 300u);
        // The root outlives this block but kGame does not; a watcher left in the tree would hold a
        // dangling reference.
        EventTreeNode::GetRoot().RemoveChild(spWatcher);
    }
    // Both peers end their steps by expecting a close, so the connections are closed before Finish
    // asks for the outcome.
    pkZone->Close();
    pkWorld->Close();
    EXPECT_TRUE(kZonePeer.Finish()) << kZonePeer.GetFailure();
    EXPECT_TRUE(kWorldPeer.Finish()) << kWorldPeer.GetFailure();
    kNet.Shutdown();
}

} // namespace
