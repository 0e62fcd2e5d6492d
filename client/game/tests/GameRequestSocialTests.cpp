// The requests of departments 14, 19, 21, 22 and 26 to 49 on the capturing connections: each
// sender's opcode and body exactly, on its connection; every refusal sends nothing and stages
// nothing (the next request on either connection goes out unprefixed) and shows its text; the
// private store's opening step by step (auto-run and following ended, the three refusals, the
// store's body checked whole before a byte goes, 8/18 after it); the two requests kept apart
// in time, the first of each going right after start; the empty report's box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/CurrentCharRecord.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Name16.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "platform/system/PerformanceCounter.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using game_request_test::Concat;
using game_request_test::LoadTextRows;
using game_request_test::TextBytes;

using game_request_test::Bytes;
using game_request_test::GameRequestTest;
using game_request_test::RunOnPeers;
using net_test::Payload;

// The player's own name in the friend requests.
constexpr const char* kOwnName = "Brannoc";
// A sequence of the standing family the store opens in, and one of another family.
constexpr std::int32_t kStandingSequence = 101010;
constexpr std::int32_t kRunSequence = 202010;

// The lines of the texts the tests load.
constexpr const char* kInviteLine = "Not in a house (party)";
constexpr const char* kNoPartyLine = "No party";
constexpr const char* kKickLine = "Not a member (kick)";
constexpr const char* kLeaderLine = "Not a member (leader)";
constexpr const char* kTradeHouseLine = "Not in a house (trade)";
constexpr const char* kTradeAskedLine = "Trade asked";
constexpr const char* kJumpingLine = "Not while jumping";
constexpr const char* kMovingLine = "Not while moving";
constexpr const char* kStanceLine = "Not in this stance";
constexpr const char* kGuildNameLine = "Name too long";
constexpr const char* kCardBusyLine = "Card view busy";

// The uiSize bytes of a field holding the text, zero padded.
Bytes Field(const std::string& kText, std::size_t uiSize) {
    Bytes kBytes(uiSize, 0);
    std::memcpy(kBytes.data(), kText.data(), std::min(kText.size(), uiSize));
    return kBytes;
}

Bytes NameBytes(const char* pcName) {
    return Field(pcName, Name16::kSize);
}

// A text of uiLength bytes counting up through the letters, so that a wrong cut shows.
std::string CountingText(std::uint32_t uiLength) {
    std::string kText;
    for (std::uint32_t i = 0; i < uiLength; ++i) {
        kText.push_back(static_cast<char>('A' + i % 26));
    }
    return kText;
}

// The requests a refusal test sends after the refused one, one on each connection: each must
// go out unprefixed.
void SendFollowing(GameFrameWork& rkGame) {
    EXPECT_TRUE(rkGame.Send(8, 11, nullptr, 0));
    EXPECT_TRUE(rkGame.SendWorld(42, 11, nullptr, 0));
}

// A fixed millisecond clock for the requests kept apart in time (the counter in ms).
void SetClock(std::uint32_t uiMs) {
    ASSERT_TRUE(SetPerformanceCounterSource([uiMs] { return std::int64_t{uiMs}; }, 1000));
}

class GameRequestSocialTest : public GameRequestTest {
protected:
    void SetUp() override {
        GameRequestTest::SetUp();
        ASSERT_TRUE(LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kPartyInviteMiniHouseText, kInviteLine},
                        {GameFrameWork::kPartyNoneText, kNoPartyLine},
                        {GameFrameWork::kPartyKickNameText, kKickLine},
                        {GameFrameWork::kPartyLeaderNameText, kLeaderLine},
                        {GameFrameWork::kTradeMiniHouseText, kTradeHouseLine},
                        {GameFrameWork::kTradeRequestedText, kTradeAskedLine},
                        {GameFrameWork::kStoreJumpingText, kJumpingLine},
                        {GameFrameWork::kStoreMovingText, kMovingLine},
                        {GameFrameWork::kStoreStanceText, kStanceLine},
                        {GameFrameWork::kGuildNameTooLongText, kGuildNameLine}}));
        ASSERT_TRUE(LoadTextRows<TextData2Holder>(m_kFolder,
                                                  {{GameFrameWork::kCardBusyText, kCardBusyLine}}));
        CurrentCharRecord kRecord;
        kRecord.SetName(kOwnName);
        PlayerData::Get().SetCurrentRecord(kRecord.GetBytes());
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        ResetPlayer();
        SetClock(0);
    }

    void TearDown() override {
        SetPerformanceCounterSource({}, 1);
        g_PKMAINCHAR = m_pkPlayerBefore;
        CurrentCharRecord kEmpty;
        PlayerData::Get().SetCurrentRecord(kEmpty.GetBytes());
        ReleaseAllDataTableHolders();
        GameRequestTest::TearDown();
    }

    // ResetPlayer
    //   Standing still and idle where the store opens, at (1234.9, -56.7).
    void ResetPlayer() {
        m_kPlayer.m_kMover.Stop();
        m_kPlayer.m_kJump.m_uiPhase = CharJump::kPhaseNone;
        m_kPlayer.SetState(1);
        m_kPlayer.m_iSequenceId = kStandingSequence;
        m_kPlayer.SetPosition(NiPoint3(1234.9f, -56.7f, 3.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    }

    // StartMoving
    //   A walk away from where the player stands, not yet begun (the position stays).
    void StartMoving() {
        m_kPlayer.m_kMover.MoveBetween(m_kPlayer.GetPosition(), NiPoint3(0.0f, 900.0f, 0.0f));
        ASSERT_TRUE(m_kPlayer.IsMoving());
    }

    TempFolder m_kFolder;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

// The two slots of the store tests: a stack sold in mode 0 and one more item.
const GameFrameWork::PrivateStoreSlot kStoreSlots[2] = {
    {3, 0, 0x0000000500000064ULL, 7},
    {143, 5, 1000, 2},
};
// The store's title field, the value 0x0102 and the count byte for two slots in the mode.
Bytes StoreHeader(std::uint8_t ucMode) {
    return Concat({Field("Fine goods", 28), {0x02, 0x01, static_cast<std::uint8_t>(4 | ucMode)}});
}
// The player's position as 8/18 sends it: 1234 and -56.
const Bytes kStopBytes = {0xD2, 0x04, 0x00, 0x00, 0xC8, 0xFF, 0xFF, 0xFF};

TEST_F(GameRequestSocialTest, EachSenderLaysOutItsBody) {
    struct Case {
        const char* m_pcName;
        std::vector<Bytes> m_kZone;
        std::vector<Bytes> m_kWorld;
        std::function<bool(GameFrameWork&)> m_kSend;
        const char* m_pcLine = nullptr; // the one system message shown, if any
    };
    Bytes kMatching(GameFrameWork::kPartyMatchingTextSize);
    for (std::size_t i = 0; i < kMatching.size(); i++) {
        kMatching[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    const std::string kLong = CountingText(300);
    const Case akCases[] = {
        {"14/2 a name cut to 16 bytes",
         {},
         {Payload(14, 2, TextBytes("SeventeenLetters"))},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyInvite("SeventeenLetters!"); }},
        {"14/4",
         {},
         {Payload(14, 4, NameBytes("Inviter"))},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyInviteAccept(Name16("Inviter")); }},
        {"14/5",
         {},
         {Payload(14, 5, NameBytes("Inviter"))},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyInviteDecline(Name16("Inviter")); }},
        {"14/10 in a party",
         {},
         {Payload(14, 10)},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyLeave(3); }},
        {"14/20 a member",
         {},
         {Payload(14, 20, NameBytes("Member"))},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyKick("Member", true); }},
        {"14/40 a member",
         {},
         {Payload(14, 40, NameBytes("Member"))},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyLeaderChange("Member", 2, true); }},
        {"14/72",
         {Payload(14, 72)},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyRequest72(); }},
        {"14/75",
         {},
         {Payload(14, 75, {1})},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyRequest75(1); }},
        {"14/80 128 bytes as they lie",
         {},
         {Payload(14, 80, kMatching)},
         [&](GameFrameWork& rkGame) { return rkGame.SendPartyMatchingText(kMatching.data()); }},
        {"14/82",
         {},
         {Payload(14, 82)},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyRequest82(); }},
        {"14/84",
         {},
         {Payload(14, 84, {0x05, 0x01, 20})},
         [](GameFrameWork& rkGame) { return rkGame.SendPartyMatchingListRequest(0x0105); }},
        {"19/1 and its notice",
         {Payload(19, 1, {0x34, 0x12})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendTradeRequest(0x1234, false); },
         kTradeAskedLine},
        {"19/3", {Payload(19, 3)}, {}, [](GameFrameWork& rkGame) { return rkGame.SendTrade3(); }},
        {"19/6", {Payload(19, 6)}, {}, [](GameFrameWork& rkGame) { return rkGame.SendTrade6(); }},
        {"19/7", {Payload(19, 7)}, {}, [](GameFrameWork& rkGame) { return rkGame.SendTrade7(); }},
        {"19/10",
         {Payload(19, 10)},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendTrade10(); }},
        {"19/13",
         {Payload(19, 13, {0x8F})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendTrade13(143); }},
        {"19/17",
         {Payload(19, 17, {0x02})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendTrade17(2); }},
        {"19/21 the low word first",
         {Payload(19, 21, {0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendTradeMoney(0x0506070801020304ULL); }},
        {"19/25",
         {Payload(19, 25)},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendTrade25(); }},
        {"19/31",
         {Payload(19, 31)},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendTrade31(); }},
        {"21/1 the own name first",
         {},
         {Payload(21, 1, Concat({NameBytes(kOwnName), NameBytes("Friend")}))},
         [](GameFrameWork& rkGame) { return rkGame.SendFriendRequest1(Name16("Friend")); }},
        {"21/4",
         {},
         {Payload(21, 4, Concat({NameBytes(kOwnName), NameBytes("Friend"), {0x01}}))},
         [](GameFrameWork& rkGame) { return rkGame.SendFriendAnswer(Name16("Friend"), 1); }},
        {"21/5",
         {},
         {Payload(21, 5, Concat({NameBytes(kOwnName), NameBytes("Friend")}))},
         [](GameFrameWork& rkGame) { return rkGame.SendFriendRequest5(Name16("Friend")); }},
        {"22/3",
         {},
         {Payload(22, 3, {0x04, 0x03, 0x02, 0x01})},
         [](GameFrameWork& rkGame) { return rkGame.SendKingdomQuest3(0x01020304); }},
        {"22/5",
         {},
         {Payload(22, 5, {0x09, 0x00, 0x00, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendKingdomQuest5(9); }},
        {"22/7 with a joined quest",
         {},
         {Payload(22, 7, {0x0A, 0x00, 0x00, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendKingdomQuest7(true, 10); }},
        {"22/27 with and without its body",
         {},
         {Payload(22, 27, {0x00}), Payload(22, 27)},
         [](GameFrameWork& rkGame) {
             return rkGame.SendKingdomQuest27(true) && rkGame.SendKingdomQuest27(false);
         }},
        {"26/1 in mode 0, then 8/18",
         {Payload(26, 1,
                  Concat({StoreHeader(0),
                          {3, 0, 0x64, 0, 0, 0, 0x05, 0, 0, 0, 0x07, 0x00},
                          {143, 5, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0x02, 0x00}})),
          Payload(8, 18, kStopBytes)},
         {},
         [](GameFrameWork& rkGame) {
             return rkGame.SendPrivateStoreOpen("Fine goods", 0x0102, 0, kStoreSlots, 2);
         }},
        {"26/1 in mode 1 sends no quantity",
         {Payload(26, 1,
                  Concat({StoreHeader(1),
                          {3, 0, 0x64, 0, 0, 0, 0x05, 0, 0, 0, 0x00, 0x00},
                          {143, 5, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0x00, 0x00}})),
          Payload(8, 18, kStopBytes)},
         {},
         [](GameFrameWork& rkGame) {
             return rkGame.SendPrivateStoreOpen("Fine goods", 0x0102, 1, kStoreSlots, 2);
         }},
        {"26/1 with a title of 28 bytes or more and no slot",
         {Payload(26, 1, Concat({TextBytes(CountingText(28)), {0x00, 0x00, 0x00}})),
          Payload(8, 18, kStopBytes)},
         {},
         [&](GameFrameWork& rkGame) {
             return rkGame.SendPrivateStoreOpen(kLong.c_str(), 0, 0, nullptr, 0);
         }},
        {"26/4",
         {Payload(26, 4)},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendPrivateStoreRequest4(); }},
        {"26/7",
         {Payload(26, 7, {0x34, 0x12})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendPrivateStoreBrowse(0x1234); }},
        {"26/10",
         {Payload(26, 10, {0x34, 0x12})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendPrivateStoreRequest10(0x1234); }},
        {"26/13",
         {Payload(26, 13, {0x34, 0x12, 0x05, 0x2C, 0x01})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendPrivateStoreRequest13(0x1234, 5, 300); }},
        {"26/16",
         {Payload(26, 16)},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendPrivateStoreRequest16(); }},
        {"29/115 a text of 300 bytes cut to 128",
         {},
         {Payload(29, 115, Concat({{128}, TextBytes(kLong.substr(0, 128))})),
          Payload(29, 115, {2, 'h', 'i'})},
         [&](GameFrameWork& rkGame) {
             return rkGame.SendGuildChat(kLong.c_str()) && rkGame.SendGuildChat("hi");
         }},
        {"29/172 a name of 16 bytes without terminator",
         {Payload(29, 172, Concat({{0x07}, TextBytes("SixteenByteName!")})),
          Payload(29, 172, Concat({{0x00}, NameBytes("Guild")}))},
         {},
         [](GameFrameWork& rkGame) {
             return rkGame.SendGuildRequest172(7, "SixteenByteName!") &&
                    rkGame.SendGuildRequest172(0, "Guild");
         }},
        {"29/180 kind 2 and another kind",
         {Payload(29, 180, {0x05, 0x00}), Payload(29, 180, {0x06, 0x01})},
         {},
         [](GameFrameWork&) {
             return GameFrameWork::SendGuildRequest180(5, 2) &&
                    GameFrameWork::SendGuildRequest180(6, 0);
         }},
        {"31/1 the texts cut to 15 and 63 with their NUL",
         {},
         {Payload(31, 1,
                  Concat({NameBytes("Prisoner"),
                          {0x30, 0x75},
                          Field(kLong.substr(0, 15), 16),
                          Field(kLong.substr(0, 63), 64)}))},
         [&](GameFrameWork& rkGame) {
             return rkGame.SendPrisonRequest1(Name16("Prisoner"), 30000, kLong.c_str(),
                                              kLong.c_str());
         }},
        {"31/4",
         {},
         {Payload(31, 4, {0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendPrisonRequest4(); }},
        {"31/9 short texts and a null one",
         {},
         {Payload(31, 9,
                  Concat({NameBytes("Prisoner"), {0x03, 0x00}, Field("why", 16), Bytes(64, 0)}))},
         [](GameFrameWork& rkGame) {
             return rkGame.SendPrisonRequest9(Name16("Prisoner"), 3, "why", nullptr);
         }},
        {"32/1 with the report text of the scratch buffer",
         {},
         {Payload(32, 1,
                  Concat({NameBytes("Reporter"),
                          TextBytes(kLong.substr(0, 16)),
                          Field("abusive language", 256),
                          {0x05, 0x00},
                          TextBytes("Hello")}))},
         [&](GameFrameWork& rkGame) {
             std::memcpy(rkGame.GetScratch(), "Hello", 6);
             return rkGame.SendPlayerReport(Name16("Reporter"), kLong.c_str(), "abusive language");
         }},
        {"32/3",
         {},
         {Payload(32, 3, {0x78, 0x56, 0x34, 0x12})},
         [](GameFrameWork& rkGame) { return rkGame.SendReportRequest3(0x12345678); }},
        {"32/5",
         {},
         {Payload(32, 5, {0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendReportRequest5(); }},
        {"35/1 the last slot",
         {Payload(35, 1, {34})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendMiniHouseRequest1(23); }},
        {"35/77",
         {Payload(35, 77, {0xFE, 0xFF})},
         {},
         [](GameFrameWork&) { return GameFrameWork::SendMiniHouseRequest77(65534); }},
        {"35/80",
         {Payload(35, 80, {0x60, 0xEA})},
         {},
         [](GameFrameWork&) { return GameFrameWork::SendMiniHouseRequest80(60000, false); }},
        {"35/83",
         {Payload(35, 83, {0x00})},
         {},
         [](GameFrameWork&) { return GameFrameWork::SendMiniHouseRequest83(); }},
        {"35/101",
         {Payload(35, 101)},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendMiniHouseRequest101(); }},
        {"37/64",
         {Payload(37, 64, {0x00})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendHolyPromiseRequest64(); }},
        {"38/104 a text of 300 bytes cut to 128",
         {},
         {Payload(38, 104, Concat({{128}, TextBytes(kLong.substr(0, 128))}))},
         [&](GameFrameWork& rkGame) { return rkGame.SendAcademyChat(kLong.c_str()); }},
        {"42/3 a name not blocked yet",
         {},
         {Payload(42, 3, NameBytes("Pest"))},
         [](GameFrameWork& rkGame) { return rkGame.SendChatBlockAdd(Name16("Pest"), false); }},
        {"42/7",
         {},
         {Payload(42, 7, NameBytes("Pest"))},
         [](GameFrameWork& rkGame) { return rkGame.SendChatBlockRemove(Name16("Pest")); }},
        {"42/11",
         {},
         {Payload(42, 11)},
         [](GameFrameWork& rkGame) { return rkGame.SendChatBlockListRequest(); }},
        {"49/1",
         {Payload(49, 1, TextBytes("SixteenByteName!"))},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendCardRequest1(Name16("SixteenByteName!")); }},
        {"49/8",
         {Payload(49, 8, {0x03})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendCardRequest8(3, false); }},
        {"49/12 a second value of 0 goes as 0xFFFF",
         {Payload(49, 12, {0x02, 0x01, 0xFF, 0xFF}), Payload(49, 12, {0x02, 0x01, 0x07, 0x00})},
         {},
         [](GameFrameWork& rkGame) {
             return rkGame.SendCardRequest12(0x0102, 0) && rkGame.SendCardRequest12(0x0102, 7);
         }},
        {"49/16 a 0 stays 0",
         {Payload(49, 16, {0x02, 0x01, 0x00, 0x00})},
         {},
         [](GameFrameWork& rkGame) { return rkGame.SendCardRequest16(0x0102, 0); }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        ResetPlayer();
        RunOnPeers(kCase.m_kZone, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            EXPECT_TRUE(kCase.m_kSend(rkGame));
            if (kCase.m_pcLine != nullptr) {
                EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                          std::vector<std::string>{kCase.m_pcLine});
            } else {
                EXPECT_TRUE(rkGame.GetSystemMessages().empty());
            }
        });
    }
}

TEST_F(GameRequestSocialTest, RefusedRequestsSendAndStageNothing) {
    using Step = std::function<void(GameFrameWork&)>;
    const Step kNothing = [](GameFrameWork&) {};
    const Step kInHouse = [](GameFrameWork& rkGame) { rkGame.SetMiniHouseView(1); };
    const std::string kSeventeen = CountingText(17);
    struct Case {
        const char* m_pcName;
        Step m_kArrange;
        std::function<bool(GameFrameWork&)> m_kSend;
        const char* m_pcLine; // the system message, or null for a silent refusal
    };
    const Case akCases[] = {
        {"14/2 in the MiniHouse view", kInHouse,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyInvite("Friend"); }, kInviteLine},
        {"14/10 in no party", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyLeave(0); }, kNoPartyLine},
        {"14/20 a null name", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyKick(nullptr, true); }, kKickLine},
        {"14/20 an empty name", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyKick("", true); }, kKickLine},
        {"14/20 not a member", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyKick("Stranger", false); }, kKickLine},
        {"14/40 in no party", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyLeaderChange("Member", 0, true); },
         kNoPartyLine},
        {"14/40 an empty name", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyLeaderChange("", 2, true); },
         kLeaderLine},
        {"14/40 not a member", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyLeaderChange("Stranger", 2, false); },
         kLeaderLine},
        {"14/80 without a buffer", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendPartyMatchingText(nullptr); }, nullptr},
        {"19/1 in the MiniHouse view", kInHouse,
         [](GameFrameWork& rkGame) { return rkGame.SendTradeRequest(5, false); }, kTradeHouseLine},
        {"19/1 while the MiniHouse slot's window is shown", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendTradeRequest(5, true); }, nullptr},
        {"22/7 without a joined quest", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendKingdomQuest7(false, 10); }, nullptr},
        {"29/115 an empty text", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendGuildChat(""); }, nullptr},
        {"29/115 a null text", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendGuildChat(nullptr); }, nullptr},
        {"29/172 a name of 17 bytes", kNothing,
         [&](GameFrameWork& rkGame) { return rkGame.SendGuildRequest172(1, kSeventeen.c_str()); },
         kGuildNameLine},
        {"29/172 an empty text", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendGuildRequest172(1, ""); }, nullptr},
        {"29/172 a null text", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendGuildRequest172(1, nullptr); }, nullptr},
        {"35/1 a slot past the window's", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendMiniHouseRequest1(24); }, nullptr},
        {"35/77 the id 65535", kNothing,
         [](GameFrameWork&) { return GameFrameWork::SendMiniHouseRequest77(65535); }, nullptr},
        {"35/80 the id 65535", kNothing,
         [](GameFrameWork&) { return GameFrameWork::SendMiniHouseRequest80(65535, false); },
         nullptr},
        {"35/80 while the world holds object 60000", kNothing,
         [](GameFrameWork&) { return GameFrameWork::SendMiniHouseRequest80(7, true); }, nullptr},
        {"38/104 an empty text", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendAcademyChat(""); }, nullptr},
        {"42/3 a name on the block list", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendChatBlockAdd(Name16("Pest"), true); },
         nullptr},
        {"49/8 while the card view is busy", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendCardRequest8(3, true); }, kCardBusyLine},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers({Payload(8, 11)}, {Payload(42, 11)}, [&](GameFrameWork& rkGame) {
            kCase.m_kArrange(rkGame);
            EXPECT_FALSE(kCase.m_kSend(rkGame));
            if (kCase.m_pcLine != nullptr) {
                EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                          std::vector<std::string>{kCase.m_pcLine});
            } else {
                EXPECT_TRUE(rkGame.GetSystemMessages().empty());
            }
            SendFollowing(rkGame);
        });
    }
}

TEST_F(GameRequestSocialTest, ThePrivateStoreOpensOnlyStandingStillAndSendsThePositionAfter) {
    const Bytes kStore = Concat({StoreHeader(0),
                                 {3, 0, 0x64, 0, 0, 0, 0x05, 0, 0, 0, 0x07, 0x00},
                                 {143, 5, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0x02, 0x00}});
    const auto Open = [](GameFrameWork& rkGame) {
        return rkGame.SendPrivateStoreOpen("Fine goods", 0x0102, 0, kStoreSlots, 2);
    };
    using Step = std::function<void(GameFrameWork&)>;
    struct Case {
        const char* m_pcName;
        Step m_kArrange;
        const char* m_pcLine; // the refusal's text; null when the store opens
    };
    Char kLeader;
    const Case akCases[] = {
        {"auto-run is switched off first",
         [this](GameFrameWork& rkGame) {
             rkGame.GetMoveState().m_aucFlags[6] = 1;
             StartMoving();
         },
         nullptr},
        {"following ends first",
         [&](GameFrameWork& rkGame) {
             rkGame.SetFollowChar(&kLeader);
             StartMoving();
         },
         nullptr},
        {"moving in state 5",
         [this](GameFrameWork&) {
             m_kPlayer.SetState(5);
             StartMoving();
         },
         nullptr},
        {"jumping", [this](GameFrameWork&) { m_kPlayer.m_kJump.m_uiPhase = 2; }, kJumpingLine},
        {"jumping after auto-run ended",
         [this](GameFrameWork& rkGame) {
             rkGame.GetMoveState().m_aucFlags[6] = 1;
             m_kPlayer.m_kJump.m_uiPhase = 1;
         },
         kJumpingLine},
        {"moving", [this](GameFrameWork&) { StartMoving(); }, kMovingLine},
        {"moving in state 4",
         [this](GameFrameWork&) {
             m_kPlayer.SetState(4);
             StartMoving();
         },
         kStanceLine},
        {"in state 4", [this](GameFrameWork&) { m_kPlayer.SetState(4); }, kStanceLine},
        {"out of the standing family",
         [this](GameFrameWork&) { m_kPlayer.m_iSequenceId = kRunSequence; }, kStanceLine},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        ResetPlayer();
        const bool bOpens = kCase.m_pcLine == nullptr;
        std::vector<Bytes> kZone;
        if (bOpens) {
            kZone = {Payload(26, 1, kStore), Payload(8, 18, kStopBytes)};
        }
        kZone.push_back(Payload(8, 11));
        RunOnPeers(kZone, {Payload(42, 11)}, [&](GameFrameWork& rkGame) {
            kCase.m_kArrange(rkGame);
            EXPECT_EQ(Open(rkGame), bOpens);
            if (bOpens) {
                EXPECT_TRUE(rkGame.GetSystemMessages().empty());
            } else {
                EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                          std::vector<std::string>{kCase.m_pcLine});
            }
            EXPECT_EQ(rkGame.GetMoveState().m_aucFlags[6], 0u) << "auto-run is off either way";
            EXPECT_EQ(rkGame.GetFollowChar(), nullptr);
            SendFollowing(rkGame);
        });
    }
}

TEST_F(GameRequestSocialTest, AStoreBodyThatCannotGoSendsNothingNotEvenThePosition) {
    std::vector<GameFrameWork::PrivateStoreSlot> kSlots(GameFrameWork::kPrivateStoreMaxSlots + 1);
    for (std::size_t i = 0; i < kSlots.size(); i++) {
        kSlots[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 1, 1};
    }
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucBagSlot; // of the second slot
        std::uint32_t m_uiCount;
        bool m_bSent;
    };
    const Case akCases[] = {
        {"bag slot 145", 145, 2, false},
        {"bag slot 144", 144, 2, false},
        {"bag slot 143", 143, 2, true},
        {"128 slots", 1, GameFrameWork::kPrivateStoreMaxSlots + 1, false},
        {"127 slots", 1, GameFrameWork::kPrivateStoreMaxSlots, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        kSlots[1].m_ucBagSlot = kCase.m_ucBagSlot;
        std::vector<Bytes> kZone;
        if (kCase.m_bSent) {
            Bytes kBody(GameFrameWork::kPrivateStoreHeaderSize, 0);
            kBody[30] = static_cast<std::uint8_t>((kCase.m_uiCount & 127) << 1);
            for (std::uint32_t i = 0; i < kCase.m_uiCount; i++) {
                const Bytes kRecord = {
                    kSlots[i].m_ucBagSlot, kSlots[i].m_ucStoreSlot, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
                kBody.insert(kBody.end(), kRecord.begin(), kRecord.end());
            }
            kZone = {Payload(26, 1, kBody), Payload(8, 18, kStopBytes)};
        }
        kZone.push_back(Payload(8, 11));
        RunOnPeers(kZone, {Payload(42, 11)}, [&](GameFrameWork& rkGame) {
            EXPECT_EQ(rkGame.SendPrivateStoreOpen("", 0, 0, kSlots.data(), kCase.m_uiCount),
                      kCase.m_bSent);
            EXPECT_TRUE(rkGame.GetSystemMessages().empty());
            SendFollowing(rkGame);
        });
    }
}

TEST(GameRequestStoreBodyTest, TheWriterRefusesWhatDoesNotFitAndWritesNothing) {
    const GameFrameWork::PrivateStoreSlot kSlot = {10, 2, 0x1122334455667788ULL, 9};
    std::uint8_t aucOut[GameFrameWork::kPrivateStoreHeaderSize + 12];
    std::memset(aucOut, 0xAA, sizeof(aucOut));
    EXPECT_EQ(
        GameFrameWork::WritePrivateStoreOpenBody(aucOut, sizeof(aucOut) - 1, "T", 1, 0, &kSlot, 1),
        0u)
        << "a buffer one byte short";
    EXPECT_EQ(
        GameFrameWork::WritePrivateStoreOpenBody(aucOut, sizeof(aucOut), "T", 1, 0, nullptr, 1), 0u)
        << "a count without slots";
    EXPECT_EQ(GameFrameWork::WritePrivateStoreOpenBody(nullptr, 100, "T", 1, 0, &kSlot, 1), 0u);
    for (const std::uint8_t ucByte : aucOut) {
        ASSERT_EQ(ucByte, 0xAA) << "nothing written";
    }
    ASSERT_EQ(GameFrameWork::WritePrivateStoreOpenBody(aucOut, sizeof(aucOut), nullptr, 0x0304, 3,
                                                       &kSlot, 1),
              sizeof(aucOut));
    const Bytes kExpected = Concat({Bytes(28, 0),
                                    {0x04, 0x03, 0x03},
                                    {10, 2, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0, 0}});
    EXPECT_EQ(Bytes(aucOut, aucOut + sizeof(aucOut)), kExpected)
        << "a null title is empty; mode 1 of 3 and no quantity outside mode 0";
}

TEST_F(GameRequestSocialTest, RequestsKeptApartInTimeGoFirstRightAfterStart) {
    struct Case {
        const char* m_pcName;
        std::vector<Bytes> m_kZone;
        std::function<bool(GameFrameWork&)> m_kSend;
        std::uint32_t m_uiGap;
    };
    const Case akCases[] = {
        {"35/1",
         {Payload(35, 1, {11}), Payload(35, 1, {11})},
         [](GameFrameWork& rkGame) { return rkGame.SendMiniHouseRequest1(0); },
         GameFrameWork::kMiniHouseRequest1Gap},
        {"26/10",
         {Payload(26, 10, {0x09, 0x00}), Payload(26, 10, {0x09, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendPrivateStoreRequest10(9); },
         GameFrameWork::kPrivateStoreRequest10Gap},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers(kCase.m_kZone, {}, [&](GameFrameWork& rkGame) {
            // The clock starts near 0 with the process: the first request still goes.
            SetClock(0);
            EXPECT_TRUE(kCase.m_kSend(rkGame));
            SetClock(1);
            EXPECT_FALSE(kCase.m_kSend(rkGame));
            SetClock(kCase.m_uiGap - 1);
            EXPECT_FALSE(kCase.m_kSend(rkGame)) << "within the gap";
            SetClock(kCase.m_uiGap);
            EXPECT_TRUE(kCase.m_kSend(rkGame)) << "the gap over";
            SetClock(kCase.m_uiGap + 10);
            EXPECT_FALSE(kCase.m_kSend(rkGame)) << "counted from the last that went";
        });
    }
}

TEST_F(GameRequestSocialTest, TheGapHoldsAcrossTheClocksWrap) {
    RunOnPeers({Payload(35, 1, {12}), Payload(35, 1, {13})}, {}, [](GameFrameWork& rkGame) {
        SetClock(0xFFFFFC00u);
        EXPECT_TRUE(rkGame.SendMiniHouseRequest1(1));
        SetClock(500); // 1524 ms later, past the wrap
        EXPECT_FALSE(rkGame.SendMiniHouseRequest1(2));
        SetClock(1000); // 2024 ms later
        EXPECT_TRUE(rkGame.SendMiniHouseRequest1(2));
    });
}

// The empty report's box needs the window manager and the box's interface data.
class GameRequestReportTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        KtNetManager::GetInstance().Shutdown();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
    }
    void TearDown() override {
        Manager().Shutdown();
        KtNetManager::GetInstance().Shutdown();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    net_test::SocketLayer m_kSockets;
    std::optional<MsgBoxDataScope> m_kData;
};

TEST_F(GameRequestReportTest, AnEmptyReportShowsAModelessBoxInstead) {
    RunOnPeers({}, {Payload(42, 11)}, [&](GameFrameWork& rkGame) {
        EXPECT_FALSE(rkGame.SendPlayerReport(Name16("Reporter"), "Pest", "why"));
        std::vector<KtMsgBoxWin*> kBoxes;
        for (KtWin* pkWin : Manager().GetShownWindows()) {
            if (auto* pkBox = dynamic_cast<KtMsgBoxWin*>(pkWin)) {
                kBoxes.push_back(pkBox);
            }
        }
        ASSERT_EQ(kBoxes.size(), 1u);
        EXPECT_EQ(Manager().GetModalWindow(), nullptr) << "modeless";
        KtWinText* pkLine = kBoxes[0]->GetLine(0);
        ASSERT_NE(pkLine, nullptr);
        const char* pcText = GetTextData(GameFrameWork::kReportEmptyText);
        EXPECT_EQ(std::string(pkLine->GetText() != nullptr ? pkLine->GetText() : ""),
                  std::string(pcText));
        EXPECT_TRUE(rkGame.SendWorld(42, 11, nullptr, 0));
    });
}

TEST_F(GameRequestReportTest, TheReportTextIsCutToTheScratchBuffer) {
    const std::string kText = CountingText(GameFrameWork::kScratchSize);
    Bytes kBody = Concat({NameBytes("Reporter"),
                          NameBytes("Pest"),
                          Field("why", 256),
                          {0x00, 0x08},
                          TextBytes(kText)});
    RunOnPeers({}, {Payload(32, 1, kBody)}, [&](GameFrameWork& rkGame) {
        // The buffer full to its last byte: no terminator, 2048 bytes.
        std::memcpy(rkGame.GetScratch(), kText.data(), kText.size());
        EXPECT_TRUE(rkGame.SendPlayerReport(Name16("Reporter"), "Pest", "why"));
        EXPECT_TRUE(Manager().GetShownWindows().empty());
    });
}

} // namespace
