// The game's requests end to end: on the road into the game, a table of senders (one or more of
// every department the game sends in, on the zone and on the world manager) is called on the
// running framework; the test server reads each off the real connection, unscrambles it, checks
// its length against the request's layout and logs it, in the order of the calls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/services/Name12.h"
#include "client/services/Name16.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "engine/core/math/NiPoint3.h"

namespace {

// Null when the framework under the id is not a GameFrameWork, so the test asserts the pointer
// before calling any sender on it.
GameFrameWork* Game() {
    return NiDynamicCast<GameFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
}

// A sender called on the running framework and the server's line of its request.
struct SenderCase {
    // Listener, "<" for a request received, department/number, then the length. The length leaves
    // out the request's own numbers: 4/78 carries nothing and logs 0. Text requests change with
    // their text: "hello" gives 6 in 8/1 and "all" gives 4 in 8/20, so editing an argument can
    // mean editing the line too.
    const char* m_pcLine;
    // Takes the framework as an argument and captures nothing, so the static table holds no
    // pointer to a framework that could go away. The row for 18/17 ignores it because that sender
    // is static.
    std::function<void(GameFrameWork&)> m_kSend;
};

// Row order is part of the test: rows of one listener must stand in the order their requests are
// expected. Rows of different listeners may be mixed freely.
const std::vector<SenderCase>& SenderCases() {
    // Built on the first call and kept, so the sending, waiting and comparing loops all walk the
    // same rows.
    static const std::vector<SenderCase> s_kCases = {
        {"zone0 < 2/18 80", [](GameFrameWork& rkGame) { rkGame.SendTimeCheck(); }},
        {"worldmgr < 2/95 16",
         [](GameFrameWork& rkGame) { rkGame.SendNameRequest95(Name16("Aldric")); }},
        {"zone0 < 4/78 0", [](GameFrameWork& rkGame) { rkGame.SendReviveChoice4(); }},
        {"zone0 < 6/20 1", [](GameFrameWork& rkGame) { rkGame.SendWingStoneSave(2); }},
        {"zone0 < 6/35 0", [](GameFrameWork& rkGame) { rkGame.SendMoverMoveRequest(); }},
        {"zone0 < 7/1 6", [](GameFrameWork& rkGame) { rkGame.RequestCharInfo(0x4321, 8, 4); }},
        {"zone0 < 8/1 6", [](GameFrameWork& rkGame) { rkGame.SendChat("hello"); }},
        {"worldmgr < 8/12 23",
         [](GameFrameWork& rkGame) { rkGame.SendWhisper(Name16("Brem"), "hi you"); }},
        {"zone0 < 8/18 8",
         [](GameFrameWork& rkGame) { rkGame.SendMoveStop(NiPoint3(1500.7f, 2300.2f, 0.0f)); }},
        {"worldmgr < 8/20 4", [](GameFrameWork& rkGame) { rkGame.SendChannelText20("all"); }},
        {"zone0 < 8/75 8", [](GameFrameWork& rkGame) { rkGame.SendRoar(1, "shout"); }},
        {"zone0 < 9/1 2", [](GameFrameWork& rkGame) { rkGame.SendTargetSelect(0x1234); }},
        {"zone0 < 9/84 2", [](GameFrameWork& rkGame) { rkGame.SendBattleRequest84(17); }},
        {"zone0 < 12/11 4", [](GameFrameWork& rkGame) { rkGame.SendItemSlotPair(0x0401, 5); }},
        {"zone0 < 12/23 9",
         [](GameFrameWork& rkGame) { rkGame.SendItemUpgrade(1, 2, 3, 4, 5, 6); }},
        {"zone0 < 15/2 1", [](GameFrameWork& rkGame) { rkGame.SendMenuAnswer(3); }},
        {"zone0 < 16/37 1", [](GameFrameWork& rkGame) { rkGame.SendByte16_37(1); }},
        {"zone0 < 18/17 6",
         [](GameFrameWork&) { GameFrameWork::SendSkillEmpower(101, 0x0012, 0x0300); }},
        {"zone0 < 20/1 2", [](GameFrameWork& rkGame) { rkGame.SendSoulStoneBuy1(3); }},
        {"zone0 < 24/1 4", [](GameFrameWork& rkGame) { rkGame.SendTitleSelect(4, 2); }},
        {"worldmgr < 14/2 16", [](GameFrameWork& rkGame) { rkGame.SendPartyInvite("Brem"); }},
        {"worldmgr < 14/84 3",
         [](GameFrameWork& rkGame) { rkGame.SendPartyMatchingListRequest(2); }},
        {"zone0 < 19/21 8",
         [](GameFrameWork& rkGame) { rkGame.SendTradeMoney(0x0000000100000002ull); }},
        {"worldmgr < 21/4 33",
         [](GameFrameWork& rkGame) { rkGame.SendFriendAnswer(Name16("Brem"), 1); }},
        {"worldmgr < 22/27 1", [](GameFrameWork& rkGame) { rkGame.SendKingdomQuest27(true); }},
        {"zone0 < 26/10 2", [](GameFrameWork& rkGame) { rkGame.SendPrivateStoreRequest10(77); }},
        {"worldmgr < 29/115 6", [](GameFrameWork& rkGame) { rkGame.SendGuildChat("guild"); }},
        {"zone0 < 29/172 17",
         [](GameFrameWork& rkGame) { rkGame.SendGuildRequest172(1, "Guildname"); }},
        {"worldmgr < 31/4 1", [](GameFrameWork& rkGame) { rkGame.SendPrisonRequest4(); }},
        {"worldmgr < 32/3 4", [](GameFrameWork& rkGame) { rkGame.SendReportRequest3(9); }},
        {"zone0 < 35/1 1", [](GameFrameWork& rkGame) { rkGame.SendMiniHouseRequest1(3); }},
        {"zone0 < 37/64 1", [](GameFrameWork& rkGame) { rkGame.SendHolyPromiseRequest64(); }},
        {"worldmgr < 38/104 4", [](GameFrameWork& rkGame) { rkGame.SendAcademyChat("all"); }},
        {"worldmgr < 42/11 0", [](GameFrameWork& rkGame) { rkGame.SendChatBlockListRequest(); }},
        {"zone0 < 49/12 4", [](GameFrameWork& rkGame) { rkGame.SendCardRequest12(5, 0); }},
    };
    return s_kCases;
}

class GameRequestsEndToEndTest : public RoadEndToEndTest {
protected:
    // ServerLog
    //   The server's lines, one a line, for a failure's text.
    std::string ServerLog() {
        std::string kText;
        for (const std::string& kLine : m_kServer.Lines()) {
            kText += "\n  " + kLine;
        }
        return kText;
    }
};

TEST_F(GameRequestsEndToEndTest, EverySenderReachesTheServerWithItsLayoutsLengthInCallOrder) {
    ReachGame();
    // A fatal assertion inside ReachGame leaves only that function, so the test has to stop itself
    // here.
    if (HasFatalFailure()) {
        return;
    }
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    // The game's own first messages (the probe's answer) are let through first.
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 2/19 116"));
    // Marks where the log stood before the first sender; what the road into the game logged lies
    // below this index and is left out of the comparisons.
    const std::size_t uiBefore = m_kServer.Lines().size();
    // The calls are made back to back, with no run of the program between them.
    for (const SenderCase& kCase : SenderCases()) {
        kCase.m_kSend(*pkGame);
    }
    // Waiting proves arrival only. The order is proved by the comparison further down.
    for (const SenderCase& kCase : SenderCases()) {
        ASSERT_TRUE(RunUntilServerLine(kCase.m_pcLine)) << ServerLog();
    }
    // The condition is never true, so this runs to its limit and gives a surplus request time to
    // reach the log, where the comparison would show it.
    RunUntil([] { return false; }, 5);

    // Each connection's requests in call order, each with its length, none refused.
    const std::vector<std::string> kLines = m_kServer.Lines();
    // The listeners are compared separately because two connections have no common order of
    // arrival. The "< " in the prefix keeps out a listener's other lines, such as its answers
    // marked ">".
    for (const char* pcListener : {"zone0 < ", "worldmgr < "}) {
        SCOPED_TRACE(pcListener);
        std::vector<std::string> kRequests;
        for (std::size_t i = uiBefore; i < kLines.size(); i++) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // starts-with test.
            if (kLines[i].rfind(pcListener, 0) == 0) {
                kRequests.push_back(kLines[i]);
            }
        }
        std::vector<std::string> kExpected;
        // The same prefix filters the table: for worldmgr the list begins 2/95, 8/12, 8/20,
        // although zone0 rows stand between them.
        for (const SenderCase& kCase : SenderCases()) {
            if (std::string(kCase.m_pcLine).rfind(pcListener, 0) == 0) {
                kExpected.emplace_back(kCase.m_pcLine);
            }
        }
        // Whole lists are compared, so a missing, repeated, surplus or misplaced request fails, as
        // does a wrong length. Being non-fatal, it still lets the second listener be checked.
        EXPECT_EQ(kRequests, kExpected) << ServerLog();
    }
    // Looks at every line since the mark, whatever its listener or direction, because the prefix
    // filter above would pass over a refusal logged in another form.
    for (std::size_t i = uiBefore; i < kLines.size(); i++) {
        EXPECT_EQ(kLines[i].find("refused"), std::string::npos) << kLines[i];
    }
    // None of the requests, nor an answer to them, may have taken the program out of the game.
    EXPECT_TRUE(IsRunning(g_uiGameFrameWorkId));
}

} // namespace
