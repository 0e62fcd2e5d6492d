#include "client/shell/KtNetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/services/ZoneSend.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "platform/system/PerformanceCounter.h"
#include "platform/system/Sleep.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

// The manager with its seven connections made, released again at the end.
class NetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kManager.Shutdown();
        ASSERT_TRUE(m_kManager.CreateConnections());
    }
    void TearDown() override {
        // The peers close first, so that no connection's close waits for an answer.
        m_aspPeers.clear();
        m_kManager.Shutdown();
    }

    // A peer that has taken kConnection's connect.
    ScriptedPeer& Connect(KtGameConnection* pkConnection) {
        m_aspPeers.push_back(std::make_unique<ScriptedPeer>(ScrambleTable()));
        ScriptedPeer& kPeer = *m_aspPeers.back();
        kPeer.Accept();
        EXPECT_TRUE(ConnectLoopback(*pkConnection, kPeer.GetPort()));
        return kPeer;
    }

    SocketLayer m_kSocketLayer;
    KtNetManager& m_kManager = KtNetManager::GetInstance();
    std::vector<std::unique_ptr<ScriptedPeer>> m_aspPeers;
};

// A millisecond clock that moves only when the code under test sleeps.
class SleepingClock {
public:
    SleepingClock() {
        SetPerformanceCounterSource([this] { return m_iNow.load(); }, 1000);
        m_kPrevious = SetSleepHook([this](DWORD uiMs) {
            if (m_kOnSleep) {
                m_kOnSleep();
            }
            m_iNow += uiMs;
            m_uiSlept += uiMs;
            m_uiCalls++;
        });
    }
    ~SleepingClock() {
        SetSleepHook(m_kPrevious);
        SetPerformanceCounterSource({}, 0);
    }

    std::atomic<std::int64_t> m_iNow{1000000};
    std::uint32_t m_uiSlept = 0;
    std::uint32_t m_uiCalls = 0;
    std::function<void()> m_kOnSleep;

private:
    SleepHook m_kPrevious;
};

// Waits (really) until the peer has read uiCount frames.
bool PeerHasRead(const ScriptedPeer& kPeer, std::size_t uiCount) {
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (kPeer.GetFrames().size() < uiCount && std::chrono::steady_clock::now() < kDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return kPeer.GetFrames().size() >= uiCount;
}

TEST_F(NetManagerTest, MakesSevenNamedConnectionsOnce) {
    EXPECT_STREQ(m_kManager.GetLoginConnection()->GetName(), "LogIn");
    EXPECT_STREQ(m_kManager.GetWorldConnection()->GetName(), "WorldMgr");
    for (std::uint32_t i = 0; i < KtNetManager::kZoneConnectionCount; i++) {
        ASSERT_NE(m_kManager.GetZoneConnection(i), nullptr);
        EXPECT_EQ(m_kManager.GetZoneConnection(i)->GetName(), "Zone" + std::to_string(i));
        EXPECT_FALSE(m_kManager.GetZoneConnection(i)->IsConnected());
    }
    EXPECT_EQ(m_kManager.GetZoneConnection(5), nullptr);
    EXPECT_EQ(m_kManager.GetCurrentZoneIndex(), 0);
    EXPECT_EQ(m_kManager.GetCurrentZoneConnection(), m_kManager.GetZoneConnection(0));
    KtGameConnection* pkLogin = m_kManager.GetLoginConnection();
    EXPECT_TRUE(m_kManager.CreateConnections());
    EXPECT_EQ(m_kManager.GetLoginConnection(), pkLogin) << "kept";
}

TEST_F(NetManagerTest, AConnectionAFrameWorkHoldsOutlivesTheShutdown) {
    NiRefPtr<KtGameConnection> spHeld = m_kManager.GetWorldConnection();
    m_kManager.Shutdown();
    EXPECT_FALSE(m_kManager.HasConnections());
    EXPECT_EQ(m_kManager.GetWorldConnection(), nullptr);
    EXPECT_EQ(m_kManager.GetCurrentZoneConnection(), nullptr);
    EXPECT_STREQ(spHeld->GetName(), "WorldMgr");
    EXPECT_EQ(spHeld->GetRefCount(), 1u);
    EXPECT_FALSE(m_kManager.Send(8, 1, nullptr, 0));
    EXPECT_FALSE(m_kManager.SendWorld(8, 1, nullptr, 0));
    EXPECT_EQ(m_kManager.NextZoneConnection("1.2.3.4", 5), nullptr);
    const std::uint32_t uiUpdates = m_kManager.GetUpdateCount();
    m_kManager.Update(1.0f);
    EXPECT_EQ(m_kManager.GetUpdateCount(), uiUpdates) << "nothing to give the time to";
    m_kManager.CloseAll();
    m_kManager.TickHeartbeat();
}

TEST_F(NetManagerTest, UpdateGivesTheTimeToLoginWorldAndTheCurrentZone) {
    const std::uint32_t uiUpdates = m_kManager.GetUpdateCount();
    m_kManager.NextZoneConnection("127.0.0.1", 1);
    m_kManager.Update(2.5f);
    m_kManager.Update(3.0f);
    EXPECT_EQ(m_kManager.GetUpdateCount(), uiUpdates + 2);
    EXPECT_FLOAT_EQ(m_kManager.GetLastUpdateTime(), 3.0f);
    EXPECT_FLOAT_EQ(m_kManager.GetLoginConnection()->GetFrameDelta(), 0.5f);
    EXPECT_FLOAT_EQ(m_kManager.GetWorldConnection()->GetLastUpdateTime(), 3.0f);
    EXPECT_FLOAT_EQ(m_kManager.GetZoneConnection(1)->GetLastUpdateTime(), 3.0f);
    EXPECT_FLOAT_EQ(m_kManager.GetZoneConnection(0)->GetLastUpdateTime(), 0.0f);
}

TEST_F(NetManagerTest, SendBuildsTheOpcodeFromTheCommandsLowTenBits) {
    const std::uint8_t aucBody[] = {9, 0xAB};
    const struct {
        std::uint16_t usDepartment;
        std::uint16_t usCommand;
        const void* pvBody;
        std::uint32_t uiLength;
        Bytes kPayload;
    } akCases[] = {
        {8, 1, aucBody, 2, {0x01, 0x20, 9, 0xAB}},  {8, 32, aucBody, 1, {0x20, 0x20, 9}},
        {3, 24, aucBody, 2, {0x18, 0x0C, 9, 0xAB}}, {1, 0x7FF, aucBody, 0, {0xFF, 0x07}},
        {63, 0, nullptr, 5, {0x00, 0xFC}}, // a null body sends none
    };
    EXPECT_FALSE(m_kManager.Send(8, 1, aucBody, 2)) << "not connected";
    ScriptedPeer& kZone = Connect(m_kManager.GetCurrentZoneConnection());
    ScriptedPeer& kWorld = Connect(m_kManager.GetWorldConnection());
    for (const auto& kCase : akCases) {
        kZone.ExpectPayload(kCase.kPayload);
        kWorld.ExpectPayload(kCase.kPayload);
        EXPECT_TRUE(
            m_kManager.Send(kCase.usDepartment, kCase.usCommand, kCase.pvBody, kCase.uiLength));
        EXPECT_TRUE(m_kManager.SendWorld(kCase.usDepartment, kCase.usCommand, kCase.pvBody,
                                         kCase.uiLength));
    }
    EXPECT_TRUE(kZone.Finish()) << kZone.GetFailure();
    EXPECT_TRUE(kWorld.Finish()) << kWorld.GetFailure();
}

TEST_F(NetManagerTest, TheInstalledZoneSendGoesThroughSend) {
    const ZoneSendHook kPrevious = SetZoneSendHook({});
    SetZoneSendHook(SendZoneRequest);
    ScriptedPeer& kZone = Connect(m_kManager.GetCurrentZoneConnection());
    // The emote words and the stat point requests both send through it.
    kZone.ExpectPayload({0x20, 0x20, 9}).ExpectPayload({0x5C, 0x10, 3});
    const std::uint8_t ucEmote = 9;
    const std::uint8_t ucStat = 3;
    EXPECT_TRUE(SendZoneMessage(8, 32, &ucEmote, 1));
    EXPECT_TRUE(SendZoneMessage(4, 92, &ucStat, 1));
    EXPECT_TRUE(kZone.Finish()) << kZone.GetFailure();
    SetZoneSendHook(kPrevious);
}

TEST_F(NetManagerTest, AZoneChangeFromZone4UsesZone0) {
    const std::int32_t aiExpected[] = {1, 2, 3, 4, 0, 1};
    std::uint32_t uiPort = 9000;
    for (const std::int32_t iZone : aiExpected) {
        KtGameConnection* pkNext = m_kManager.NextZoneConnection("10.0.0.7", ++uiPort);
        EXPECT_EQ(m_kManager.GetCurrentZoneIndex(), iZone);
        ASSERT_EQ(pkNext, m_kManager.GetZoneConnection(static_cast<std::uint32_t>(iZone)));
        EXPECT_EQ(pkNext, m_kManager.GetCurrentZoneConnection());
        EXPECT_STREQ(pkNext->GetHost(), "10.0.0.7");
        EXPECT_EQ(pkNext->GetPort(), uiPort);
        EXPECT_EQ(pkNext->GetName(), "Zone" + std::to_string(iZone));
    }
}

TEST_F(NetManagerTest, LogoutAllSendsLeaveOnAllThreeWaitsASecondThenCloses) {
    ScriptedPeer& kLogin = Connect(m_kManager.GetLoginConnection());
    ScriptedPeer& kWorld = Connect(m_kManager.GetWorldConnection());
    ScriptedPeer& kZone = Connect(m_kManager.GetCurrentZoneConnection());
    ScriptedPeer& kOtherZone = Connect(m_kManager.GetZoneConnection(3)); // not current
    for (ScriptedPeer* pkPeer : {&kLogin, &kWorld, &kZone}) {
        pkPeer->ExpectPayload({0x18, 0x0C, 0}).ExpectClosed();
    }
    SleepingClock kClock;
    bool bSentBeforeTheWait = false;
    bool bOpenDuringTheWait = false;
    kClock.m_kOnSleep = [&] {
        if (kClock.m_uiCalls == 0) {
            bSentBeforeTheWait =
                PeerHasRead(kLogin, 1) && PeerHasRead(kWorld, 1) && PeerHasRead(kZone, 1);
        }
        bOpenDuringTheWait = m_kManager.GetLoginConnection()->IsConnected() &&
                             m_kManager.GetWorldConnection()->IsConnected() &&
                             m_kManager.GetCurrentZoneConnection()->IsConnected();
    };
    m_kManager.LogoutAll();
    EXPECT_TRUE(bSentBeforeTheWait);
    EXPECT_TRUE(bOpenDuringTheWait);
    EXPECT_GE(kClock.m_uiCalls, 1u);
    EXPECT_EQ(kClock.m_uiSlept, KtNetManager::kLogoutWaitMs) << "sleeps, never spins past it";
    EXPECT_FALSE(m_kManager.GetLoginConnection()->IsConnected());
    EXPECT_FALSE(m_kManager.GetWorldConnection()->IsConnected());
    EXPECT_FALSE(m_kManager.GetCurrentZoneConnection()->IsConnected());
    EXPECT_TRUE(m_kManager.GetZoneConnection(3)->IsConnected());
    for (ScriptedPeer* pkPeer : {&kLogin, &kWorld, &kZone}) {
        EXPECT_TRUE(pkPeer->Finish()) << pkPeer->GetFailure();
    }
    EXPECT_TRUE(kOtherZone.GetFrames().empty());
}

TEST_F(NetManagerTest, LogoutToSelectKeepsTheWorldManagerOpen) {
    ScriptedPeer& kLogin = Connect(m_kManager.GetLoginConnection());
    ScriptedPeer& kWorld = Connect(m_kManager.GetWorldConnection());
    m_kManager.NextZoneConnection("127.0.0.1", 0);
    ScriptedPeer& kZone = Connect(m_kManager.GetCurrentZoneConnection());
    kLogin.ExpectClosed(); // closed without a message
    kWorld.ExpectPayload({0x18, 0x0C, 1});
    kZone.ExpectPayload({0x18, 0x0C, 1}).ExpectClosed();
    SleepingClock kClock;
    bool bSentBeforeTheWait = false;
    kClock.m_kOnSleep = [&] {
        if (kClock.m_uiCalls == 0) {
            bSentBeforeTheWait = PeerHasRead(kWorld, 1) && PeerHasRead(kZone, 1) &&
                                 m_kManager.GetLoginConnection()->IsConnected();
        }
    };
    m_kManager.LogoutToSelect();
    EXPECT_TRUE(bSentBeforeTheWait);
    EXPECT_EQ(kClock.m_uiSlept, KtNetManager::kLogoutWaitMs);
    EXPECT_FALSE(m_kManager.GetLoginConnection()->IsConnected());
    EXPECT_TRUE(m_kManager.GetWorldConnection()->IsConnected());
    EXPECT_FALSE(m_kManager.GetCurrentZoneConnection()->IsConnected());
    for (ScriptedPeer* pkPeer : {&kLogin, &kWorld, &kZone}) {
        EXPECT_TRUE(pkPeer->Finish()) << pkPeer->GetFailure();
    }
    EXPECT_EQ(kWorld.GetFrames().size(), 1u);
}

TEST_F(NetManagerTest, ALogoutWithNothingConnectedStillWaits) {
    SleepingClock kClock;
    m_kManager.LogoutAll();
    EXPECT_EQ(kClock.m_uiSlept, KtNetManager::kLogoutWaitMs);
    m_kManager.LogoutToSelect();
    EXPECT_EQ(kClock.m_uiSlept, 2 * KtNetManager::kLogoutWaitMs);
}

TEST_F(NetManagerTest, TheHeartbeatTickSendsAKeepAliveWhenDue) {
    KtGameConnection* pkWorld = m_kManager.GetWorldConnection();
    ScriptedPeer& kWorld = Connect(pkWorld);
    PublishFrameTime(20.0f);
    pkWorld->SetSeed(42);
    kWorld.SetScrambleIndex(42).ExpectPayload({0x05, 0x08});
    PublishFrameTime(29.0f);
    m_kManager.TickHeartbeat(); // not yet due
    PublishFrameTime(30.0f);
    m_kManager.TickHeartbeat();
    EXPECT_FLOAT_EQ(pkWorld->GetLastKeepAliveTime(), 30.0f);
    m_kManager.TickHeartbeat(); // just sent
    EXPECT_TRUE(kWorld.Finish()) << kWorld.GetFailure();
    EXPECT_EQ(kWorld.GetFrames().size(), 1u);
}

TEST_F(NetManagerTest, CloseAllClosesLoginWorldAndTheCurrentZone) {
    ScriptedPeer& kLogin = Connect(m_kManager.GetLoginConnection());
    ScriptedPeer& kWorld = Connect(m_kManager.GetWorldConnection());
    ScriptedPeer& kZone = Connect(m_kManager.GetCurrentZoneConnection());
    for (ScriptedPeer* pkPeer : {&kLogin, &kWorld, &kZone}) {
        pkPeer->ExpectClosed();
    }
    m_kManager.CloseAll();
    for (ScriptedPeer* pkPeer : {&kLogin, &kWorld, &kZone}) {
        EXPECT_TRUE(pkPeer->Finish()) << pkPeer->GetFailure();
    }
    EXPECT_FALSE(m_kManager.GetLoginConnection()->IsConnected());
    EXPECT_FALSE(m_kManager.GetWorldConnection()->IsConnected());
    EXPECT_FALSE(m_kManager.GetCurrentZoneConnection()->IsConnected());
}

} // namespace
