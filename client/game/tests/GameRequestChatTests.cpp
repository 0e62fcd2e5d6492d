// The requests of departments 2 to 8 on the capturing connections: each sender's opcode and
// body exactly, on its connection; every refusal sends nothing and stages nothing (the next
// request goes out unprefixed); the text cuts (chat on character boundaries, the channels at
// 128, the shout at 254 and its NUL); the map-ready report's follow-ups; the action window's
// default emote send and the framework's 8/32 writing the same body.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ActRequestBody.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Name12.h"
#include "client/services/Name16.h"
#include "client/services/RouteGraph.h"
#include "client/services/ZoneSend.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/world/World.h"
#include "platform/system/PerformanceCounter.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using game_request_test::Concat;
using game_request_test::TextBytes;

using game_request_test::Bytes;
using game_request_test::GameRequestTest;
using game_request_test::RunOnPeers;
using net_test::Payload;

// The millisecond clock the time check reads while a test fixes it.
constexpr std::uint32_t kFixedClock = 0x01020304;
// The attendance reward rows: id 3 and id 9 (a row's first byte is its id).
constexpr std::uint16_t kRewardId = 9;
constexpr std::uint16_t kMissingRewardId = 4;

// The 16 bytes of a name, zero padded.
Bytes NameBytes(const char* pcName) {
    Bytes kBytes(Name16::kSize, 0);
    const Name16 kName(pcName);
    kName.Write(kBytes.data());
    return kBytes;
}

// A text of uiLength bytes counting up from 'A' through the letters, so that a wrong cut shows.
std::string CountingText(std::uint32_t uiLength) {
    std::string kText;
    for (std::uint32_t i = 0; i < uiLength; ++i) {
        kText.push_back(static_cast<char>('A' + i % 26));
    }
    return kText;
}

struct Case {
    const char* m_pcName;
    std::vector<Bytes> m_kZone;
    std::vector<Bytes> m_kWorld;
    std::function<void(GameFrameWork&)> m_kStep;
};

class GameRequestChatTest : public GameRequestTest {
protected:
    void SetUp() override {
        GameRequestTest::SetUp();
        TableWriter kMaps(MapInfoHolder::kVersion);
        TableRecord kTown;
        kTown.U16(1).Text("Town01", 12).Zeros(80);
        kMaps.AddRecord(kTown);
        const std::string kMapsPath = m_kFolder.PathOf("MapInfo.brn");
        ASSERT_TRUE(kMaps.Write(kMapsPath));
        ASSERT_TRUE(MapInfoHolder::Load(kMapsPath.c_str()));
        TableWriter kRewards(AttendRewardHolder::kVersion);
        for (const std::uint8_t ucId : {std::uint8_t{3}, static_cast<std::uint8_t>(kRewardId)}) {
            TableRecord kRow;
            kRow.U8(ucId).Zeros(4).U8(2).Zeros(10);
            kRewards.AddRecord(kRow);
        }
        const std::string kRewardsPath = m_kFolder.PathOf("AttendReward.brn");
        ASSERT_TRUE(kRewards.Write(kRewardsPath));
        ASSERT_TRUE(AttendRewardHolder::Load(kRewardsPath.c_str()));
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        ASSERT_NE(g_PKMAINCHAR, nullptr);
    }

    void TearDown() override {
        SetPerformanceCounterSource({}, 1);
        ReleaseRouteGraph();
        World::GetInstance().SetMapMode(0);
        CharManager::GetInstance().RemoveEverything();
        MapInfoHolder::ReleaseInstance();
        AttendRewardHolder::ReleaseInstance();
        GameRequestTest::TearDown();
    }

    static void RunCases(const std::vector<Case>& kCases) {
        for (const Case& kCase : kCases) {
            SCOPED_TRACE(kCase.m_pcName);
            RunOnPeers(kCase.m_kZone, kCase.m_kWorld, kCase.m_kStep);
        }
    }

    TempFolder m_kFolder;
};

TEST_F(GameRequestChatTest, EachSenderSendsItsOpcodeAndBodyOnItsConnection) {
    const NiPoint3 kAt(1234.9f, 77.2f, 5.0f);
    const NiPoint3 kTo(-3.7f, 65536.5f, 0.0f);
    const Bytes kAtBytes = {0xD2, 0x04, 0, 0, 77, 0, 0, 0};
    const Bytes kToBytes = {0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00};
    Bytes kTimeCheck(GameFrameWork::kTimeCheckSize, 0);
    kTimeCheck[4] = 0x04;
    kTimeCheck[5] = 0x03;
    kTimeCheck[6] = 0x02;
    kTimeCheck[7] = 0x01;
    const std::vector<Case> kCases = {
        {"2/18 the time check with the millisecond clock",
         {Payload(2, 18, kTimeCheck)},
         {},
         [](GameFrameWork& rkGame) {
             ASSERT_TRUE(
                 SetPerformanceCounterSource([] { return std::int64_t{kFixedClock}; }, 1000));
             const bool bSent = rkGame.SendTimeCheck();
             SetPerformanceCounterSource({}, 1);
             EXPECT_TRUE(bSent);
         }},
        {"2/27 the guest book",
         {},
         {Payload(2, 27)},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendWorldRequest27()); }},
        {"2/70 the chat options",
         {},
         {Payload(2, 70, {1, 0, 85})},
         [](GameFrameWork&) { EXPECT_TRUE(GameFrameWork::SendChatOptions(1, 0, 3)); }},
        {"2/95 a name",
         {},
         {Payload(2, 95, NameBytes("Halbard"))},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendNameRequest95(Name16("Halbard"))); }},
        {"2/97 a name of 16 bytes",
         {},
         {Payload(2, 97, TextBytes("SixteenByteName!"))},
         [](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendNameRequest97(Name16("SixteenByteName!")));
         }},
        {"4/78 the revive choice",
         {Payload(4, 78)},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendReviveChoice4()); }},
        {"4/241 the attendance reward",
         {},
         {Payload(4, 241, {27, static_cast<std::uint8_t>(kRewardId)}), Payload(4, 241, {0, 3})},
         [](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendAttendRewardClaim(kRewardId, 27));
             EXPECT_TRUE(rkGame.SendAttendRewardClaim(3, 0));
         }},
        {"6/3 the map ready report",
         {Payload(6, 3)},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendMapReady()); }},
        {"6/20 and 6/22 the wing stone",
         {Payload(6, 20, {7}), Payload(6, 22, {2})},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendWingStoneSave(7));
             EXPECT_TRUE(rkGame.SendWingStoneMove(2));
         }},
        {"6/31 the gate channel",
         {Payload(6, 31, {'T', 'o', 'w', 'n', '0', '1', 0, 0, 0, 0, 0, 0})},
         {},
         [](GameFrameWork&) {
             EXPECT_TRUE(GameFrameWork::SendGateChannelChoice(Name12("Town01")));
         }},
        {"8/1 a chat line",
         {Payload(8, 1, {5, 'h', 'e', 'l', 'l', 'o'})},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChat("hello")); }},
        {"8/8 the stance",
         {Payload(8, 8, {2})},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendStanceChange(2)); }},
        {"8/10 an NPC click",
         {Payload(8, 10, {0x34, 0x12})},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendNpcClick(0x1234)); }},
        {"8/11 the NPC menu closed",
         {Payload(8, 11)},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendNpcMenuClose()); }},
        {"8/12 a whisper",
         {},
         {Payload(8, 12, Concat({NameBytes("Mira"), {3, 'h', 'e', 'y'}}))},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendWhisper(Name16("Mira"), "hey")); }},
        {"8/16 an administrator's world command",
         {},
         {Payload(8, 16, {4, 'n', 'o', 't', 'e'})},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendAdminWorldCommand("note")); }},
        {"8/18 the move stop, truncated",
         {Payload(8, 18, kAtBytes), Payload(8, 18, kToBytes)},
         {},
         [&](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendMoveStop(kAt));
             EXPECT_TRUE(rkGame.SendMoveStop(kTo));
         }},
        {"8/20 the party channel",
         {},
         {Payload(8, 20, {2, 'h', 'i'})},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChannelText20("hi")); }},
        {"8/23 and 8/25 the moves",
         {Payload(8, 23, Concat({kAtBytes, kToBytes})),
          Payload(8, 25, Concat({kToBytes, kAtBytes}))},
         {},
         [&](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendMove23(kAt, kTo));
             EXPECT_TRUE(rkGame.SendMove25(kTo, kAt));
         }},
        {"8/29 the script's acknowledgement, its low byte",
         {Payload(8, 29, {0x2C})},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendActByte29(300)); }},
        {"8/30 the shout channel",
         {Payload(8, 30, {3, 'y', 'o', '!'})},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChannelText30("yo!")); }},
        {"8/32 an action",
         {Payload(8, 32, {17})},
         {},
         [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendActByte32(17)); }},
        {"8/34 an action with its value",
         {Payload(8, 34, {5, 0x39, 0x30}), Payload(8, 34, {6, 0, 0})},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendActRequest34(5, 12345.99f));
             EXPECT_TRUE(rkGame.SendActRequest34(6, 0.5f));
         }},
        {"8/36 and 8/42",
         {Payload(8, 36), Payload(8, 42)},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendActRequest36());
             EXPECT_TRUE(rkGame.SendActRequest42());
         }},
        {"8/39 after 8/18 at the look-at position",
         {Payload(8, 18, kAtBytes), Payload(8, 39)},
         {},
         [&](GameFrameWork& rkGame) {
             g_PKMAINCHAR->SetPositionDirect(kAt);
             EXPECT_TRUE(rkGame.SendActRequest39());
         }},
        {"8/75 a roar with its NUL",
         {Payload(8, 75, {2, 4, 'w', 'o', 'w', 0}), Payload(8, 75, {1, 1, 0})},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendRoar(2, "wow"));
             EXPECT_TRUE(rkGame.SendRoar(1, ""));
         }},
        {"8/112 through the services' zone send",
         {Payload(8, 112, {0})},
         {},
         [](GameFrameWork&) {
             const ZoneSendHook kBefore = SetZoneSendHook(SendZoneRequest);
             EXPECT_TRUE(SendActRequest112());
             SetZoneSendHook(kBefore);
         }},
    };
    RunCases(kCases);
}

// Every refused request is followed by one that must arrive unprefixed on the same connection.
TEST_F(GameRequestChatTest, ARefusedRequestSendsAndStagesNothing) {
    const std::vector<Case> kCases = {
        {"2/70 a filter step past the slider's end",
         {},
         {Payload(2, 70, {0, 1, 0})},
         [](GameFrameWork&) {
             EXPECT_FALSE(GameFrameWork::SendChatOptions(1, 1, 21));
             EXPECT_TRUE(GameFrameWork::SendChatOptions(0, 1, 20));
         }},
        {"4/241 an id without a row, a day index past 27",
         {},
         {Payload(2, 27)},
         [](GameFrameWork& rkGame) {
             EXPECT_FALSE(rkGame.SendAttendRewardClaim(kMissingRewardId, 27));
             EXPECT_FALSE(rkGame.SendAttendRewardClaim(300, 27));
             EXPECT_FALSE(rkGame.SendAttendRewardClaim(kRewardId, 28));
             EXPECT_TRUE(rkGame.SendWorldRequest27());
         }},
        {"4/241 without the table",
         {},
         {Payload(2, 27)},
         [](GameFrameWork& rkGame) {
             AttendRewardHolder::ReleaseInstance();
             EXPECT_FALSE(rkGame.SendAttendRewardClaim(kRewardId, 27));
             EXPECT_TRUE(rkGame.SendWorldRequest27());
         }},
        {"6/31 a name no map has",
         {Payload(8, 11)},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_FALSE(GameFrameWork::SendGateChannelChoice(Name12("Town02")));
             EXPECT_FALSE(GameFrameWork::SendGateChannelChoice(Name12()));
             EXPECT_TRUE(rkGame.SendNpcMenuClose());
         }},
        {"8/1 null, empty and '$' lines",
         {Payload(8, 11)},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_FALSE(rkGame.SendChat(nullptr));
             EXPECT_FALSE(rkGame.SendChat(""));
             EXPECT_FALSE(rkGame.SendChat("$item 100"));
             EXPECT_TRUE(rkGame.SendNpcMenuClose());
         }},
        {"8/12, 8/16 and 8/20 null and empty texts",
         {},
         {Payload(2, 27)},
         [](GameFrameWork& rkGame) {
             EXPECT_FALSE(rkGame.SendWhisper(Name16("Mira"), nullptr));
             EXPECT_FALSE(rkGame.SendWhisper(Name16("Mira"), ""));
             EXPECT_FALSE(rkGame.SendAdminWorldCommand(nullptr));
             EXPECT_FALSE(rkGame.SendAdminWorldCommand(""));
             EXPECT_FALSE(rkGame.SendChannelText20(nullptr));
             EXPECT_FALSE(rkGame.SendChannelText20(""));
             EXPECT_TRUE(rkGame.SendWorldRequest27());
         }},
        {"8/30 and 8/75 null and empty texts",
         {Payload(8, 11)},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_FALSE(rkGame.SendChannelText30(nullptr));
             EXPECT_FALSE(rkGame.SendChannelText30(""));
             EXPECT_FALSE(rkGame.SendRoar(1, nullptr));
             EXPECT_TRUE(rkGame.SendNpcMenuClose());
         }},
        {"8/32 on furniture (action state 4) and without a player",
         {Payload(8, 32, {9})},
         {},
         [](GameFrameWork& rkGame) {
             g_PKMAINCHAR->SetActionState(kActByte32RefusedState);
             EXPECT_FALSE(rkGame.SendActByte32(9));
             g_PKMAINCHAR->SetActionState(0);
             MainChar* pkPlayer = g_PKMAINCHAR;
             g_PKMAINCHAR = nullptr;
             EXPECT_FALSE(rkGame.SendActByte32(9));
             g_PKMAINCHAR = pkPlayer;
             EXPECT_TRUE(rkGame.SendActByte32(9));
         }},
        {"8/39 without a player, 8/18 neither",
         {Payload(8, 11)},
         {},
         [](GameFrameWork& rkGame) {
             MainChar* pkPlayer = g_PKMAINCHAR;
             g_PKMAINCHAR = nullptr;
             EXPECT_FALSE(rkGame.SendActRequest39());
             g_PKMAINCHAR = pkPlayer;
             EXPECT_TRUE(rkGame.SendNpcMenuClose());
         }},
    };
    RunCases(kCases);
}

TEST_F(GameRequestChatTest, ChatIsCutOnCharacterBoundariesWithin127Bytes) {
    const std::string kSingles200(200, 'a');
    // 126 single bytes and a double-byte character: the character does not fit whole.
    const std::string kThenDouble = std::string(126, 'b') + "\xB0\xA1";
    // A double-byte character whose trail byte looks like an ASCII letter fits at 125-126.
    const std::string kDoubleFits = std::string(125, 'c') + "\x81\x41" + "z";
    // A lead byte just before the end stands alone.
    const std::string kLoneLead = "ok\xB0";
    const std::vector<Case> kCases = {
        {"200 single bytes",
         {Payload(8, 1, Concat({{127}, Bytes(127, 'a')}))},
         {},
         [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChat(kSingles200.c_str())); }},
        {"126 single bytes then a double-byte character",
         {Payload(8, 1, Concat({{126}, Bytes(126, 'b')}))},
         {},
         [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChat(kThenDouble.c_str())); }},
        {"a double-byte character ending at 127",
         {Payload(8, 1, Concat({{127}, Bytes(125, 'c'), {0x81, 0x41}}))},
         {},
         [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChat(kDoubleFits.c_str())); }},
        {"a lead byte before the end",
         {Payload(8, 1, {3, 'o', 'k', 0xB0})},
         {},
         [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChat(kLoneLead.c_str())); }},
        {"a '$' line, then a line with '$' later",
         {Payload(8, 1, {3, 'a', '$', 'b'})},
         {},
         [](GameFrameWork& rkGame) {
             EXPECT_FALSE(rkGame.SendChat("$notice hello"));
             EXPECT_TRUE(rkGame.SendChat("a$b"));
         }},
    };
    RunCases(kCases);
}

TEST_F(GameRequestChatTest, LongTextsAreCutFromTheirWholeLength) {
    const std::string kText300 = CountingText(300);
    const Bytes kFirst128 = TextBytes(kText300.substr(0, 128));
    const Bytes kFirst254 = TextBytes(kText300.substr(0, 254));
    const std::vector<Case> kCases = {
        {"8/12 a 300-byte whisper",
         {},
         {Payload(8, 12, Concat({NameBytes("Mira"), {128}, kFirst128}))},
         [&](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendWhisper(Name16("Mira"), kText300.c_str()));
         }},
        {"8/16 and 8/20 with 300 bytes",
         {},
         {Payload(8, 16, Concat({{128}, kFirst128})), Payload(8, 20, Concat({{128}, kFirst128}))},
         [&](GameFrameWork& rkGame) {
             EXPECT_TRUE(rkGame.SendAdminWorldCommand(kText300.c_str()));
             EXPECT_TRUE(rkGame.SendChannelText20(kText300.c_str()));
         }},
        {"8/30 with 300 bytes",
         {Payload(8, 30, Concat({{128}, kFirst128}))},
         {},
         [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendChannelText30(kText300.c_str())); }},
        {"8/75 with a 300-byte text: 254 bytes and the NUL",
         {Payload(8, 75, Concat({{3, 255}, kFirst254, {0}}))},
         {},
         [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendRoar(3, kText300.c_str())); }},
    };
    RunCases(kCases);
}

TEST_F(GameRequestChatTest, MapReadyReportsTheMapModeAndMovesTheWalkOn) {
    CreateRouteGraph();
    RouteGraphPtr spRoute = GetRouteGraph();
    ASSERT_NE(spRoute, nullptr);
    struct WalkCase {
        const char* m_pcName;
        std::uint32_t m_uiMapMode;
        bool m_bRunning;
        std::uint32_t m_uiPhase;
        std::vector<Bytes> m_kZone;
        bool m_bRunningAfter;
        std::uint32_t m_uiPhaseAfter;
    };
    const WalkCase akCases[] = {
        {"a house visit, no walk",
         2,
         false,
         RouteGraph::PHASE_GATE_WAIT,
         {Payload(6, 3), Payload(35, 10)},
         false,
         RouteGraph::PHASE_GATE_WAIT},
        {"a walk waiting at the gate goes on",
         0,
         true,
         RouteGraph::PHASE_GATE_WAIT,
         {Payload(6, 3)},
         true,
         RouteGraph::PHASE_RESUME},
        {"any other walk stops",
         0,
         true,
         RouteGraph::PHASE_GATE_NEXT,
         {Payload(6, 3)},
         false,
         RouteGraph::PHASE_GATE_NEXT},
        {"a walk stopped already stays",
         1,
         false,
         RouteGraph::PHASE_WALK,
         {Payload(6, 3), Payload(35, 10)},
         false,
         RouteGraph::PHASE_WALK},
    };
    const NiPoint3 kAt(100.0f, 200.0f, 0.0f);
    for (const WalkCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        World::GetInstance().SetMapMode(kCase.m_uiMapMode);
        spRoute->SetAutoRunning(kCase.m_bRunning);
        spRoute->SetPhase(kCase.m_uiPhase);
        g_PKMAINCHAR->SetPositionDirect(kAt);
        RunOnPeers(kCase.m_kZone, {},
                   [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendMapReady()); });
        EXPECT_EQ(spRoute->IsAutoRunning(), kCase.m_bRunningAfter);
        EXPECT_EQ(spRoute->GetPhase(), kCase.m_uiPhaseAfter);
        EXPECT_EQ(g_PKMAINCHAR->GetPositionRef().x, kAt.x) << "set down where it stands";
        EXPECT_EQ(g_PKMAINCHAR->GetPositionRef().y, kAt.y);
    }
    World::GetInstance().SetMapMode(0);
}

TEST_F(GameRequestChatTest, MapReadyDoesNothingAtAllWithoutAZoneConnection) {
    CreateRouteGraph();
    RouteGraphPtr spRoute = GetRouteGraph();
    ASSERT_NE(spRoute, nullptr);
    spRoute->SetAutoRunning(true);
    spRoute->SetPhase(RouteGraph::PHASE_GATE_WAIT);
    World::GetInstance().SetMapMode(2);
    GameFrameWork kGame;
    EXPECT_FALSE(kGame.SendMapReady());
    EXPECT_TRUE(spRoute->IsAutoRunning());
    EXPECT_EQ(spRoute->GetPhase(), RouteGraph::PHASE_GATE_WAIT);
}

// The action window's default emote send writes the framework's 8/32 body through the same
// writer, and refuses in the same state.
TEST_F(GameRequestChatTest, TheActionWindowsDefaultWritesTheSame8Slash32Body) {
    std::vector<Bytes> kSent;
    const ZoneSendHook kBefore =
        SetZoneSendHook([&](std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                            std::uint32_t uiLength) {
            const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
            kSent.push_back(Payload(usDepartment, usCommand,
                                    Bytes(pucBody, pucBody + (pucBody != nullptr ? uiLength : 0))));
        });
    StatusWinHooks kDefaults;
    EXPECT_TRUE(kDefaults.SendActionRequest(17));
    g_PKMAINCHAR->SetActionState(kActByte32RefusedState);
    EXPECT_FALSE(kDefaults.SendActionRequest(18));
    g_PKMAINCHAR->SetActionState(0);
    SetZoneSendHook(kBefore);
    EXPECT_EQ(kSent, (std::vector<Bytes>{Payload(8, 32, {17})}));
    RunOnPeers({Payload(8, 32, {17})}, {},
               [](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendActByte32(17)); });
}

} // namespace
