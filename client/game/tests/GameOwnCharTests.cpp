// The own-character messages of department 4 on the sample class names and the player's own
// character: money with a negative high word, parameter lists (ids above 27 change nothing),
// the charged-effect list, the death menu's state steps, the two zone changes handed to the
// zone-transfer framework (4/80 closing the zone connection first, a 16-character host kept
// whole), class changes, guild ids, transformations, the glow look, the play guide's seen
// topics, lists whose count runs past the body, and the message table's cases for them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>


#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameBodyWriter.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/OptionSettings.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtNetManager.h"
#include "client/windows/status/CharInfoWin.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleLookTables.h"

namespace {

using game_request_test::Bytes;

// The two handles belong to characters that exist in the tests; 0x0999 stands for one nobody has.
constexpr std::uint16_t kOwnHandle = 77;
constexpr std::uint16_t kOtherHandle = 0x0456;

// The bodies are put together field by field.
using Writer = game_body_test::BodyWriter;

using Handler = std::uint32_t (GameFrameWork::*)(std::uint32_t, const std::uint8_t*);

// Call
//   The handler with the body; the whole body must count as consumed.
void Call(GameFrameWork& rkGame, Handler pfnHandler, const Bytes& kBody) {
    // Calls the handler directly through the member pointer. The message table and its least body
    // size are not involved, so the body given here has to satisfy the handler by itself.
    EXPECT_EQ((rkGame.*pfnHandler)(static_cast<std::uint32_t>(kBody.size()), kBody.data()),
              kBody.size());
}

// What the zone-transfer hook saw: each push's start value and record, and the zone
// connection's state at that moment.
struct TransferPush {
    // Tells the two zone changes apart: kSameServerStart after 4/79 and kOtherServerStart after
    // 4/80.
    std::uint32_t m_uiStart;
    Bytes m_kRecord;
    bool m_bConnected;
    bool m_bSending;
};
// The hook is a plain function without a context argument, so what it sees has to go into a
// global. Each SetUp that installs the hook empties it first.
std::vector<TransferPush> g_kPushes;

// Stands in for the zone transfer. It copies the record, since a span does not own its bytes, and
// notes the connection at the moment of the push, which the test could no longer see after the
// handler returns. The downcast relies on the pushing framework being a GameFrameWork.
bool RecordPush(KtFrameWork* pkFrom, std::uint32_t uiStart, std::span<const std::uint8_t> kRecord) {
    const GameFrameWork* pkGame = static_cast<const GameFrameWork*>(pkFrom);
    const KtGameConnection* pkZone = pkGame->GetZoneConnection();
    // Without a zone connection both flags are false, so a false flag alone does not prove that a
    // connection was there.
    g_kPushes.push_back({uiStart, Bytes(kRecord.begin(), kRecord.end()),
                         pkZone != nullptr && pkZone->IsConnected(),
                         pkZone != nullptr && pkZone->IsSendingEnabled()});
    return true;
}

// Tests that call the handlers directly on m_kGame, with the player's own character, sample class
// names and a few text rows in place. Results are read from PlayerData, the player's character and
// the system messages. The tables, the charged-effect list and the transfer hook are global and
// are released, cleared or restored in TearDown.
class GameOwnCharTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        TableWriter kClasses = BuildSampleClassNames(ClassNameHolder::kVersion, 26);
        const std::string kClassPath = m_kFolder.PathOf(ClassNameHolder::kFileName);
        ASSERT_TRUE(kClasses.Write(kClassPath));
        ASSERT_TRUE(ClassNameHolder::Load(kClassPath.c_str()));
        // The handlers pick their texts by id, so the rows here are short and easy to recognise in
        // a message. The placeholders are filled in order: the class alone for the player's own
        // change, the name and then the class for another character's.
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kClassZeroText, "No class"},
                        {GameFrameWork::kClassChangeText, "You are now a %s"},
                        {GameFrameWork::kOtherClassChangeText, "%s is now a %s"}}));
        ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
            m_kFolder, {{GameFrameWork::kDeadMenuLowLevelText, "Revive at the town"},
                        {GameFrameWork::kGlowRefusedText, "The glow cannot change"}}));
        // Setting a hook returns the one before it, which TearDown puts back so that later tests
        // do not push into this file's list.
        m_pfnPreviousHook = GameFrameWork::SetZoneTransferHook(&RecordPush);
        g_kPushes.clear();
    }

    void TearDown() override {
        GameFrameWork::SetZoneTransferHook(m_pfnPreviousHook);
        // Null when the test never called AddOther. The character is removed while the player
        // scope still exists.
        if (m_pkOther != nullptr) {
            CharManager::GetInstance().Remove(m_pkOther);
        }
        ChargedEffectList::Get().Clear();
        ReleaseAllDataTableHolders();
        m_kPlayerScope.reset();
    }

    // AddOther
    //   Another player the character manager holds.
    Char& AddOther() {
        PlayerBriefInfo kRecord;
        kRecord.usHandle = kOtherHandle;
        std::memcpy(kRecord.acName, "Brannoc", 7);
        kRecord.ucState = Char::kStateStanding;
        m_pkOther = CharManager::GetInstance().AddPlayerFromBrief(kRecord);
        EXPECT_NE(m_pkOther, nullptr);
        return *m_pkOther;
    }

    // NewLines
    //   The system messages added since the count given.
    std::vector<std::string> NewLines(std::size_t uiBefore) const {
        // The message list grows over a test, so callers take its size before the message and get
        // the lines added after it. The count must not be larger than the present list, which
        // would put the start iterator beyond the end.
        const std::vector<std::string> kAll = game_chat_test::LineTexts(m_kGame);
        return std::vector<std::string>(kAll.begin() + static_cast<std::ptrdiff_t>(uiBefore),
                                        kAll.end());
    }

    TempFolder m_kFolder;
    std::unique_ptr<game_player_test::PlayerScope> m_kPlayerScope;
    // Destroyed with the fixture, after TearDown has already ended the player scope. Its
    // destructor therefore runs without the player's character from that scope.
    GameFrameWork m_kGame;
    GameFrameWork::ZoneTransferHook m_pfnPreviousHook = nullptr;
    // Not owned: the character manager holds the character. It must match the character that
    // exists now, since TearDown removes through it.
    Char* m_pkOther = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(GameOwnCharTest, MoneyIsTheSigned64BitValueOfBothWords) {
    struct Case {
        std::uint32_t m_uiLow;
        std::uint32_t m_uiHigh;
        std::int64_t m_llMoney;
    };
    // The high word is shifted up by 32 bits and the result read as signed. High 1 and low 0 give
    // 4294967296. With a high word of all ones, low 0xFFFFFF9C is 2^32 - 100 and the money is
    // -100.
    const Case akCases[] = {
        {1234567, 0, 1234567},
        {0, 1, 0x100000000LL},
        {0xFFFFFF9C, 0xFFFFFFFF, -100},
        {0, 0xFFFFFFFF, -0x100000000LL},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_llMoney);
        Call(m_kGame, &GameFrameWork::OnCharMoney,
             Writer().U32(kCase.m_uiLow).U32(kCase.m_uiHigh).Get());
        EXPECT_EQ(PlayerData::Get().GetMoney(), kCase.m_llMoney);
    }
}

TEST_F(GameOwnCharTest, ParameterListsSetValuesAOrBAndIgnoreIdsAbove27) {
    PlayerData& kPlayer = PlayerData::Get();
    // PlayerData is shared by the tests, so base and bonus of parameter 3 are set to 0 first. The
    // argument is one id byte and a 32-bit value; the temporary body lives until the end of the
    // call.
    kPlayer.SetStatBase(Writer().U8(3).U32(0).Get().data());
    kPlayer.SetStatBonus(Writer().U8(3).U32(0).Get().data());
    // Four entries of id and 32-bit value. Id 3 is a base stat, 16 the maximum HP, 27 the extra
    // stat 9, and 28 is past the last known id. The skipped entry's bytes are still consumed.
    Call(m_kGame, &GameFrameWork::OnCharParametersA,
         Writer().U8(4).U8(3).U32(41).U8(16).U32(900).U8(27).U32(5).U8(28).U32(77).Get());
    EXPECT_EQ(kPlayer.GetStatBase(3), 41u);
    EXPECT_EQ(kPlayer.GetStatBonus(3), 0u) << "value B untouched";
    EXPECT_EQ(kPlayer.GetMaxHP(), 900u);
    EXPECT_EQ(g_PKMAINCHAR->m_uiMaxHP, 900u) << "the player's own maximum too";
    EXPECT_EQ(kPlayer.GetExtraStat(9), 5u);
    // The same parameter 3 through list B must reach the bonus and leave the base at 41, so the
    // two lists write to separate values.
    Call(m_kGame, &GameFrameWork::OnCharParametersB,
         Writer().U8(2).U8(3).U32(12).U8(28).U32(77).Get());
    EXPECT_EQ(kPlayer.GetStatBonus(3), 12u);
    EXPECT_EQ(kPlayer.GetStatBase(3), 41u);
    EXPECT_EQ(kPlayer.GetExtraStat(9), 5u) << "id 28 changes nothing";
}

TEST_F(GameOwnCharTest, CountsBeyondTheBodyApplyTheWholeEntriesThatFitAndTraceTheRest) {
    PlayerData& kPlayer = PlayerData::Get();
    DebugOutputCapture kTrace;
    // Three parameters stated, one and a half given.
    Call(m_kGame, &GameFrameWork::OnCharParametersA,
         Writer().U8(3).U8(2).U32(66).U8(4).U16(1).Get());
    EXPECT_EQ(kPlayer.GetStatBase(2), 66u);
    EXPECT_NE(kTrace.Text().find("game message 4/52 lists 3 entries, the body holds 1"),
              std::string::npos)
        << kTrace.Text();
    // Three charged records stated, two and a part given.
    kTrace.Clear();
    Writer kCharged;
    // The count has 16 bits here, unlike the one-byte counts of the parameter and topic lists. A
    // record takes 4 + 2 + 4 + 4 = 14 bytes, so the last 4 bytes written below are just the key of
    // a third.
    kCharged.U16(3);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        kCharged.U32(100 + ui).U16(static_cast<std::uint16_t>(7 + ui)).U32(1).U32(2);
    }
    kCharged.U32(999);
    // An old record with key 5 is put in beforehand. If the handler appended without emptying the
    // list, the count below would be 3 and the head would have key 5.
    ChargedEffectList::Get().Add(Writer().U32(5).U16(1).U32(0).U32(0).Get().data());
    Call(m_kGame, &GameFrameWork::OnCharChargedItemList, kCharged.Get());
    const ChargedEffectList& kList = ChargedEffectList::Get();
    ASSERT_EQ(kList.GetCount(), 2u) << "the old list emptied, the two whole records appended";
    EXPECT_EQ(kList.GetHead()->m_uiKey, 100u);
    EXPECT_EQ(kList.GetHead()->m_usEffectId, 7u);
    EXPECT_EQ(kList.GetTail()->m_uiKey, 101u);
    EXPECT_EQ(kList.GetTail()->m_auiValues[1], 2u);
    EXPECT_NE(kTrace.Text().find("game message 4/74 lists 3 entries, the body holds 2"),
              std::string::npos);
    // Five topics stated, two given.
    kTrace.Clear();
    // A topic is a single byte, so the two bytes after the count are two whole entries and the
    // missing three are traced. A seen topic stores its own id at its index.
    Call(m_kGame, &GameFrameWork::OnCharGuideTopics, Writer().U8(5).U8(4).U8(9).Get());
    EXPECT_EQ(m_kGame.GetPlayGuideState()[4], 4);
    EXPECT_EQ(m_kGame.GetPlayGuideState()[9], 9);
    EXPECT_TRUE(m_kGame.IsPlayGuideListArrived());
    EXPECT_NE(kTrace.Text().find("game message 4/217 lists 5 entries, the body holds 2"),
              std::string::npos);
}

TEST_F(GameOwnCharTest, GuideTopicsRecordIdsBelow87Only) {
    // The guide option is global. It is switched on because this test expects topic 0 to be
    // triggered, and the old value is put back at the end.
    std::uint8_t& rucGuideOn = GetSystemOptionBlock().m_ucPlayGuideOn;
    const std::uint8_t ucGuideOnBefore = rucGuideOn;
    rucGuideOn = 1;
    m_kGame.ResetPlayGuideState();
    // The getter is read-only, so the cast is used to plant topic 3 as seen without a message. The
    // planted entry must be -1 afterwards, which shows that a new list replaces the old state.
    std::vector<std::int32_t>& rkState =
        const_cast<std::vector<std::int32_t>&>(m_kGame.GetPlayGuideState());
    rkState[3] = 3;
    // 86 is the last index of the table and is recorded; 87 would be one past the end and has to
    // be ignored.
    Call(m_kGame, &GameFrameWork::OnCharGuideTopics, Writer().U8(2).U8(86).U8(87).Get());
    const std::vector<std::int32_t>& kState = m_kGame.GetPlayGuideState();
    ASSERT_EQ(kState.size(), GameFrameWork::kPlayGuideTopics);
    EXPECT_EQ(kState[86], 86);
    EXPECT_EQ(kState[3], -1) << "the table is emptied first";
    EXPECT_EQ(kState[0], 0) << "topic 0 is triggered once the list is in";
    // Leaves out 0 and 86, the two topics expected to be set. The others, among them the planted
    // 3, must be unseen.
    for (std::size_t ui = 1; ui < 86; ui++) {
        EXPECT_EQ(kState[ui], -1) << ui;
    }
    EXPECT_TRUE(m_kGame.IsPlayGuideListArrived());
    rucGuideOn = ucGuideOnBefore;
}

TEST_F(GameOwnCharTest, DeadMenuTracesClearsStatesAndNamesTheTownAtLowLevels) {
    struct Case {
        std::uint8_t m_ucLevel;
        Lines m_kLines;
    };
    // Level 5 is the last one that gets the town line and level 6 the first without it, so the
    // pair pins the limit.
    const Case akCases[] = {
        {5, {"Revive at the town"}},
        {6, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.m_ucLevel));
        PlayerData::Get().SetLevel(kCase.m_ucLevel);
        // Set again for both levels, because the first message resets the action state and removes
        // the abnormal state. The ASSERT below makes sure that there is a state to remove.
        m_kGame.SetActionState(2);
        g_PKMAINCHAR->AddAbState(5, 10.0f, 1);
        ASSERT_NE(g_PKMAINCHAR->FindAbState(5), nullptr);
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        DebugOutputCapture kTrace;
        Call(m_kGame, &GameFrameWork::OnCharDeadMenuOpen, Writer().U8(3).U8(1).Get());
        EXPECT_NE(kTrace.Text().find("CHAR_DEAD_MENU_OPEN!!!!\n"), std::string::npos);
        EXPECT_EQ(m_kGame.GetActionState(), 0u) << "cast state 0";
        EXPECT_EQ(g_PKMAINCHAR->FindAbState(5), nullptr) << "every abnormal state removed";
        EXPECT_EQ(NewLines(uiBefore), kCase.m_kLines);
    }
}

// The zone changes on the network manager's connections: the push sees the zone connection
// kept (4/79) or with sending off (4/80); after 4/80 it is closed before the transfer starts.
class GameOwnCharZoneTest : public game_request_test::GameRequestTest {
protected:
    void SetUp() override {
        game_request_test::GameRequestTest::SetUp();
        // Installed after the base SetUp and restored before the base TearDown, so the base
        // fixture opens and closes with the earlier hook in place.
        m_pfnPreviousHook = GameFrameWork::SetZoneTransferHook(&RecordPush);
        g_kPushes.clear();
    }
    void TearDown() override {
        GameFrameWork::SetZoneTransferHook(m_pfnPreviousHook);
        game_request_test::GameRequestTest::TearDown();
    }

    GameFrameWork::ZoneTransferHook m_pfnPreviousHook = nullptr;
};

TEST_F(GameOwnCharZoneTest, SameServerChangeKeepsTheZoneConnection) {
    // The short form of the record: 2 + 2 + 4 + 2 = 10 bytes, the least body that the table asks
    // of 4/79.
    const Bytes kRecord = Writer().U16(12).U16(3).U32(0x01020304).U16(9).Get();
    game_request_test::RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // The lookup block and auto-run are both switched on first, so their being off at the end
        // is the handler's doing.
        rkGame.SetCharLookupBlocked(true);
        rkGame.GetMoveState().m_aucFlags[MoveState::kAutoRun] = 1;
        Call(rkGame, &GameFrameWork::OnCharZoneChange, kRecord);
        ASSERT_EQ(g_kPushes.size(), 1u);
        EXPECT_EQ(g_kPushes[0].m_uiStart, GameFrameWork::kSameServerStart);
        EXPECT_EQ(g_kPushes[0].m_kRecord, kRecord);
        EXPECT_TRUE(g_kPushes[0].m_bConnected);
        EXPECT_TRUE(g_kPushes[0].m_bSending);
        EXPECT_TRUE(rkGame.GetZoneConnection()->IsConnected()) << "kept after the change";
        EXPECT_TRUE(rkGame.GetZoneConnection()->IsSendingEnabled());
        // The game keeps its own copy of the record besides the one it pushes. Ten bytes are
        // compared, since this form has no host, port or value behind them.
        EXPECT_EQ(Bytes(rkGame.GetZoneChangeRecord(), rkGame.GetZoneChangeRecord() + 10), kRecord);
        EXPECT_FALSE(rkGame.IsCharLookupBlocked());
        EXPECT_EQ(rkGame.GetMoveState().m_aucFlags[MoveState::kAutoRun], 0) << "auto-run ends";
    });
}

TEST_F(GameOwnCharZoneTest, OtherServerChangeClosesTheZoneConnectionBeforeTheTransferStarts) {
    // A host of all 16 characters, then the port and the connection layer's value.
    const std::string kHost = "zone-7.example.n";
    ASSERT_EQ(kHost.size(), 16u);
    // The same 10 bytes as in the short form, then 16 for the host and 2 each for the port and the
    // last value: 30 in all. The host fills its field, so there is no terminating zero between it
    // and the port.
    const Bytes kRecord =
        Writer().U16(40).U16(1).U32(7).U16(2).Text(kHost, 16).U16(9510).U16(0xBEEF).Get();
    ASSERT_EQ(kRecord.size(), GameFrameWork::kZoneChangeRecordSize);
    game_request_test::RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        rkGame.SetCharLookupBlocked(true);
        Call(rkGame, &GameFrameWork::OnCharZoneChangeServer, kRecord);
        ASSERT_EQ(g_kPushes.size(), 1u);
        EXPECT_EQ(g_kPushes[0].m_uiStart, GameFrameWork::kOtherServerStart);
        EXPECT_EQ(g_kPushes[0].m_kRecord, kRecord) << "the whole host, port and value";
        // Recorded inside the push, so sending was already off when the transfer was handed over.
        // The closed connection in the next check is seen after the handler has returned.
        EXPECT_FALSE(g_kPushes[0].m_bSending) << "sending is disabled first";
        EXPECT_FALSE(rkGame.GetZoneConnection()->IsConnected()) << "closed before the transfer";
        // The host starts at byte 10 and is read with an explicit length of 16. Reading up to a
        // zero byte would run on into the port.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rkGame.GetZoneChangeRecord()) + 10, 16),
                  kHost);
        EXPECT_FALSE(rkGame.IsCharLookupBlocked());
    });
}

TEST_F(GameOwnCharZoneTest, MapDepartmentZoneChangesReachTheSameHandlers) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    struct Case {
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
        Handler m_pfnHandler;
        std::uint32_t m_uiLeast;
    };
    // Commands 9 and 10 of department 6 must name the very same member functions and least sizes
    // as 79 and 80 of department 4. A change to one of these handlers therefore affects both
    // departments.
    const Case akCases[] = {
        {4, 79, &GameFrameWork::OnCharZoneChange, 10},
        {4, 80, &GameFrameWork::OnCharZoneChangeServer, 30},
        {6, 9, &GameFrameWork::OnCharZoneChange, 10},
        {6, 10, &GameFrameWork::OnCharZoneChangeServer, 30},
    };
    for (const Case& kCase : akCases) {
        // Joins both numbers into one for the failure output, so department 4, command 79 appears
        // as 4079.
        SCOPED_TRACE(kCase.m_uiDepartment * 1000 + kCase.m_uiCommand);
        const GameMessageCase* pkCase = kTable.Find(kCase.m_uiDepartment, kCase.m_uiCommand);
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_pfnHandler, kCase.m_pfnHandler);
        EXPECT_EQ(pkCase->m_uiLeastBody, kCase.m_uiLeast);
    }
    // A short 6/10 is dropped by the table: no push, the connection untouched.
    game_request_test::RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // One byte less than the 30 that the handler needs. The table must answer for it with the
        // 29 bytes consumed, so the rest of the stream stays in step, without calling the handler.
        const Bytes kShort(29, 0);
        EXPECT_EQ(DispatchGameMessage(kTable, rkGame, 6, 10, 29, kShort.data(), 0), 29u);
        EXPECT_TRUE(g_kPushes.empty());
        EXPECT_TRUE(rkGame.GetZoneConnection()->IsConnected());
    });
}

TEST_F(GameOwnCharTest, ClassZeroOnlyShowsItsText) {
    // The class is kept in two places, the player data and the character's look. Both start at 3
    // so that a write of 0 to either would show.
    PlayerData::Get().SetClass(3);
    g_PKMAINCHAR->m_kLook.m_ucClass = 3;
    const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
    Call(m_kGame, &GameFrameWork::OnCharClassChange, Writer().U8(0).Get());
    EXPECT_EQ(NewLines(uiBefore), Lines{"No class"});
    EXPECT_EQ(PlayerData::Get().GetClass(), 3u);
    EXPECT_EQ(g_PKMAINCHAR->m_kLook.m_ucClass, 3u);
}

TEST_F(GameOwnCharTest, ClassChangeNamesTheClassAndSetsItWithTheAuraOnce) {
    struct Case {
        std::uint8_t m_ucClass;
        const char* m_pcLine;
        bool m_bAura;
    };
    // The rows build on each other. Class 2 leaves the aura off, class 4 attaches it, and class 5
    // finds it attached and keeps it.
    const Case akCases[] = {
        {2, "You are now a Warrior", false},
        {4, "You are now a Knight", true},
        {5, "You are now a Warlord", true},
    };
    // Gives the chain a known start; the first row expects the aura to be off still.
    g_PKMAINCHAR->SetAuraAttached(false);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.m_ucClass));
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        Call(m_kGame, &GameFrameWork::OnCharClassChange, Writer().U8(kCase.m_ucClass).Get());
        EXPECT_EQ(NewLines(uiBefore), Lines{kCase.m_pcLine});
        EXPECT_EQ(PlayerData::Get().GetClass(), kCase.m_ucClass);
        EXPECT_EQ(g_PKMAINCHAR->m_kLook.m_ucClass, kCase.m_ucClass);
        EXPECT_EQ(g_PKMAINCHAR->IsAuraAttached(), kCase.m_bAura);
    }
}

TEST_F(GameOwnCharTest, OtherClassChangeNamesTheCharacterAndSetsItsClass) {
    Char& kOther = AddOther();
    // The player's own class is set to 1 so that the other character's 12 would be noticed if it
    // landed in the player data.
    PlayerData::Get().SetClass(1);
    const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
    Call(m_kGame, &GameFrameWork::OnOtherClassChange, Writer().U16(kOtherHandle).U8(12).Get());
    EXPECT_EQ(NewLines(uiBefore), Lines{"Brannoc is now a Hunter"});
    EXPECT_EQ(kOther.m_kLook.m_ucClass, 12u);
    EXPECT_EQ(PlayerData::Get().GetClass(), 1u) << "another character's class";
    // The player's own handle sets the record's class first.
    Call(m_kGame, &GameFrameWork::OnOtherClassChange, Writer().U16(kOwnHandle).U8(7).Get());
    EXPECT_EQ(PlayerData::Get().GetClass(), 7u);
    EXPECT_EQ(g_PKMAINCHAR->m_kLook.m_ucClass, 7u);
}

TEST_F(GameOwnCharTest, GuildAndAcademyIdsGoToKnownCharactersOnly) {
    Char& kOther = AddOther();
    Call(m_kGame, &GameFrameWork::OnCharGuildId, Writer().U16(kOtherHandle).U32(5501).Get());
    EXPECT_EQ(kOther.m_uiGuildId, 5501u);
    EXPECT_EQ(kOther.m_ucAcademyRank, 0u);
    // Guild and academy share the id field, and the rank tells them apart: 0 after a guild id, 1
    // after an academy id. The 812 therefore replaces the 5501.
    Call(m_kGame, &GameFrameWork::OnCharAcademyId, Writer().U16(kOtherHandle).U32(812).Get());
    EXPECT_EQ(kOther.m_uiGuildId, 812u);
    EXPECT_EQ(kOther.m_ucAcademyRank, 1u);
    // An unknown handle: nothing, and no question to the server (no connection to ask on).
    Call(m_kGame, &GameFrameWork::OnCharGuildId, Writer().U16(0x0999).U32(1).Get());
    EXPECT_EQ(kOther.m_uiGuildId, 812u);
}

TEST_F(GameOwnCharTest, PointCounterTakesTheValue) {
    Call(m_kGame, &GameFrameWork::OnCharPointCounter, Writer().U32(43210).Get());
    EXPECT_EQ(PlayerData::Get().GetPoints(), 43210u);
}

TEST_F(GameOwnCharTest, ReturningFromATransformationPlaysTheEffectOrRestoresAtOnce) {
    struct Case {
        std::uint16_t m_usReturnKind;
        bool m_bSequence;
    };
    const Case akCases[] = {{65535, true}, {2, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_usReturnKind);
        if (m_pkOther != nullptr) {
            // The second round needs an untouched character under the same handle, so the one from
            // the first round goes first. AddOther then points m_pkOther at the new one.
            CharManager::GetInstance().Remove(m_pkOther);
        }
        Char& kOther = AddOther();
        ASSERT_NE(kOther.m_spMetamorphosis, nullptr);
        // The character carries monster 30's look over its class 6.
        kOther.m_kLook.m_usMobId = 30;
        // While transformed, the look has class 0 and the real class waits in m_ucSavedClassId.
        // The 6 has to come back from there, as the message itself carries no class.
        kOther.m_kLook.m_ucClass = 0;
        kOther.m_ucSavedClassId = 6;
        ASSERT_TRUE(kOther.IsTransformed());
        // The first 65535 is the monster id and means a return to the character's own look. The
        // second number is the return kind, which decides between the effect and an immediate
        // change.
        Call(m_kGame, &GameFrameWork::OnCharTransform,
             Writer().U16(kOtherHandle).U16(65535).U16(kCase.m_usReturnKind).Get());
        EXPECT_EQ(kOther.m_spMetamorphosis->IsPlaying(), kCase.m_bSequence)
            << "\"UnMetamorphosis\" plays for return kind 65535 only";
        // The sequence restores the look later; another kind restores it at once.
        EXPECT_EQ(kOther.IsTransformed(), kCase.m_bSequence);
        if (!kCase.m_bSequence) {
            EXPECT_EQ(kOther.m_kLook.m_ucClass, 6u);
            // 0xFFFF in the look means no monster, the same 65535 that the message uses for it.
            EXPECT_EQ(kOther.m_kLook.m_usMobId, 0xFFFFu);
        }
    }
}

TEST_F(GameOwnCharTest, TransformingThePlayersTargetClearsTheTarget) {
    Char& kOther = AddOther();
    g_PKMAINCHAR->SelectTarget(&kOther);
    ASSERT_EQ(g_PKMAINCHAR->m_pTargetChar, &kOther);
    Call(m_kGame, &GameFrameWork::OnCharTransform, Writer().U16(kOtherHandle).U16(30).U16(0).Get());
    EXPECT_EQ(g_PKMAINCHAR->m_pTargetChar, nullptr);
    // An unknown character: nothing.
    g_PKMAINCHAR->SelectTarget(&kOther);
    // The same monster under an unknown handle. The target must survive, so the handler clears it
    // for the character it found, not for any transformation.
    Call(m_kGame, &GameFrameWork::OnCharTransform, Writer().U16(0x0999).U16(30).U16(0).Get());
    EXPECT_EQ(g_PKMAINCHAR->m_pTargetChar, &kOther);
    // TearDown removes the other character, so the player must not keep it as target.
    g_PKMAINCHAR->SelectTarget(nullptr);
}

TEST_F(GameOwnCharTest, GlowStatesByCode) {
    struct Case {
        std::uint16_t m_usCode;
        std::uint8_t m_ucState;
        bool m_bGlow;
        Lines m_kLines;
    };
    // The order counts, because the glow carries over from row to row. The first row turns it on,
    // the next two have state 0 with other codes and must leave it on, and the last turns it off.
    // Rows two and three would prove nothing if the glow were off before them.
    const Case akCases[] = {
        {GameFrameWork::kGlowStateCode, 1, true, {}},
        {7682, 0, true, {}},
        {GameFrameWork::kGlowRefusedCode, 0, true, {"The glow cannot change"}},
        {GameFrameWork::kGlowStateCode, 0, false, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_usCode);
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        Call(m_kGame, &GameFrameWork::OnCharGlowState,
             Writer().U16(kCase.m_usCode).U8(kCase.m_ucState).Get());
        EXPECT_EQ(g_PKMAINCHAR->m_kLook.GetGlowFlag(), kCase.m_bGlow);
        EXPECT_EQ(NewLines(uiBefore), kCase.m_kLines);
    }
    Char& kOther = AddOther();
    // This form has a handle and a state but no code. The player's own glow was left off by the
    // last row above, so the final check can show that it was not switched on by mistake.
    Call(m_kGame, &GameFrameWork::OnOtherGlowState, Writer().U16(kOtherHandle).U8(1).Get());
    EXPECT_TRUE(kOther.m_kLook.GetGlowFlag());
    EXPECT_FALSE(g_PKMAINCHAR->m_kLook.GetGlowFlag());
}

TEST_F(GameOwnCharTest, TheMessageTableHoldsEveryCaseWithItsLeastBody) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    struct Case {
        std::uint32_t m_uiCommand;
        Handler m_pfnHandler;
        std::uint32_t m_uiLeast;
    };
    // The least size covers the fixed part of a body: two 32-bit words for money, three 16-bit
    // ones for a transformation. Lists ask for their count alone, one byte or two, and check their
    // entries themselves. Command 223 asks for nothing and leaves the check to the status window's
    // reader.
    const Case akCases[] = {
        {51, &GameFrameWork::OnCharMoney, 8},
        {52, &GameFrameWork::OnCharParametersA, 1},
        {53, &GameFrameWork::OnCharParametersB, 1},
        {74, &GameFrameWork::OnCharChargedItemList, 2},
        {77, &GameFrameWork::OnCharDeadMenuOpen, 2},
        {89, &GameFrameWork::OnCharClassChange, 1},
        {90, &GameFrameWork::OnOtherClassChange, 3},
        {110, &GameFrameWork::OnCharGuildId, 6},
        {111, &GameFrameWork::OnCharPointCounter, 4},
        {150, &GameFrameWork::OnCharAcademyId, 6},
        {175, &GameFrameWork::OnCharTransform, 6},
        {189, &GameFrameWork::OnCharGlowState, 3},
        {190, &GameFrameWork::OnOtherGlowState, 3},
        {217, &GameFrameWork::OnCharGuideTopics, 1},
        {223, &GameFrameWork::OnCharStatusList, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiCommand);
        const GameMessageCase* pkCase = kTable.Find(4, kCase.m_uiCommand);
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        EXPECT_EQ(pkCase->m_pfnHandler, kCase.m_pfnHandler);
        EXPECT_EQ(pkCase->m_uiLeastBody, kCase.m_uiLeast);
    }
    // A short money body is dropped by the table with the money unchanged.
    PlayerData::Get().SetMoney(55);
    // Seven bytes of 0xFF, one short of the two words. Money would no longer be 55 if the handler
    // had read them.
    const Bytes kShort(7, 0xFF);
    EXPECT_EQ(DispatchGameMessage(kTable, m_kGame, 4, 51, 7, kShort.data(), 0), 7u);
    EXPECT_EQ(PlayerData::Get().GetMoney(), 55);
}

// The messages that reach the window set's windows: the status window's passive-skill values
// through its own reader, and the charged-item window's refresh.
using GameOwnCharWindowsTest = gamewindowstest::GameWindowsTest;

TEST_F(GameOwnCharWindowsTest, TheStatusListGoesToTheStatusWindowsReader) {
    ASSERT_TRUE(Game().CreateGameWindows());
    CharInfoWin* pkCharInfo = Game().GetCharInfoWin();
    ASSERT_NE(pkCharInfo, nullptr);
    // Skill 31, HP step 50 (5), two entries stated and one and a half given.
    const Bytes kBody = Writer().U16(31).U16(50).U16(2).U8(3).U8(1).U32(70).U8(4).Get();
    DebugOutputCapture kTrace;
    Call(Game(), &GameFrameWork::OnCharStatusList, kBody);
    EXPECT_TRUE(pkCharInfo->IsPassiveReceived());
    EXPECT_EQ(pkCharInfo->GetPassiveSkills(), std::vector<std::uint16_t>{31});
    EXPECT_EQ(pkCharInfo->GetBonusStep(), 5u);
    ASSERT_EQ(pkCharInfo->GetBonusEntries().size(), 1u) << "the reader's own checks";
    EXPECT_EQ(pkCharInfo->GetBonusEntries()[0].m_uiValue, 70u);
    EXPECT_NE(kTrace.Text().find("1 of 2 entries"), std::string::npos) << kTrace.Text();
    // The charged list refreshes its window.
    Call(Game(), &GameFrameWork::OnCharChargedItemList,
         Writer().U16(1).U32(9).U16(1).U32(0).U32(0).Get());
    EXPECT_EQ(ChargedEffectList::Get().GetCount(), 1u);
    ChargedEffectList::Get().Clear();
    Game().DestroyGameWindows();
}

} // namespace
