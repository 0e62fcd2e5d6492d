#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tools/testserver/ListenerFaults.h"

namespace {

TEST(ListenerFaultsTest, EachActionIsReadForItsListener) {
    FaultScript kScript;
    std::string kError;
    for (const char* pcLine :
         {"login close after 3", "worldmgr reset on 3/15", "zone0 delay 10000", "zone1 silent",
          "zone1 refuse", "login garbage overlong on 63/1023", "login garbage random after 0",
          "zone0 heartbeat first", "zone0 heartbeat every 10", "zone1 clock 23:59:07"}) {
        EXPECT_TRUE(kScript.AddLine(pcLine, kError)) << pcLine << ": " << kError;
    }
    const ListenerFaults& kLogin = kScript.Get(ServerListener::Login);
    EXPECT_TRUE(kLogin.kClose.Matches(3, 0x1234));
    EXPECT_FALSE(kLogin.kClose.Matches(2, 0x1234));
    EXPECT_FALSE(kLogin.kReset.Matches(3, 0));
    ASSERT_EQ(kLogin.kGarbage.size(), 2u);
    EXPECT_EQ(kLogin.kGarbage[0].eKind, GarbageKind::OverLong);
    EXPECT_TRUE(kLogin.kGarbage[0].kTrigger.Matches(1, 0xFFFF));
    EXPECT_TRUE(kLogin.kGarbage[1].kTrigger.Matches(0, 0));
    const ListenerFaults& kWorld = kScript.Get(ServerListener::WorldMgr);
    EXPECT_TRUE(kWorld.kReset.Matches(7, 3 << 10 | 15));
    EXPECT_FALSE(kWorld.kReset.Matches(0, 3 << 10 | 15)) << "an opcode never fires at connect";
    EXPECT_EQ(kScript.Get(ServerListener::Zone0).uiDelayMs, 10000u);
    EXPECT_TRUE(kScript.Get(ServerListener::Zone0).bHeartbeatFirst);
    EXPECT_EQ(kScript.Get(ServerListener::Zone0).uiHeartbeatEveryMs, 10u);
    EXPECT_TRUE(kScript.Get(ServerListener::Zone1).bSilent);
    EXPECT_TRUE(kScript.Get(ServerListener::Zone1).bRefuse);
    EXPECT_TRUE(kScript.Get(ServerListener::Zone1).bFixedClock);
    EXPECT_EQ(kScript.Get(ServerListener::Zone1).aucClock,
              (std::array<std::uint8_t, 3>{23, 59, 7}));
    EXPECT_FALSE(kLogin.bFixedClock) << "the wall clock elsewhere";
}

TEST(ListenerFaultsTest, MalformedFaultsAreRefused) {
    for (const char* pcLine : {"",
                               "login",
                               "lobby close after 1",
                               "login close",
                               "login close after",
                               "login close at 1",
                               "login close after -1",
                               "login reset on 64/1",
                               "login reset on 3/1024",
                               "login reset on 3",
                               "login delay 10001",
                               "login delay",
                               "login silent now",
                               "login garbage",
                               "login garbage huge after 1",
                               "login garbage empty",
                               "login heartbeat every 9",
                               "login heartbeat last",
                               "login explode",
                               "login clock",
                               "login clock 24:00:00",
                               "login clock 12:60:00",
                               "login clock 12:00",
                               "login clock 12:00:00:00",
                               "login clock 12-00-00"}) {
        FaultScript kScript;
        std::string kError;
        EXPECT_FALSE(kScript.AddLine(pcLine, kError)) << pcLine;
        EXPECT_FALSE(kError.empty()) << pcLine;
    }
}

TEST(ListenerFaultsTest, DataFileFaultLinesAreTakenWithTheirLineNumber) {
    FaultScript kScript;
    std::string kError;
    EXPECT_TRUE(kScript.AddDataFileLines("account T a\nfault zone1 silent # quiet\n", kError));
    EXPECT_TRUE(kScript.Get(ServerListener::Zone1).bSilent);
    EXPECT_FALSE(kScript.AddDataFileLines("world 1 A 6 0\n\nfault zone1 nothing\n", kError));
    EXPECT_EQ(kError.rfind("line 3: ", 0), 0u) << kError;
}

} // namespace
