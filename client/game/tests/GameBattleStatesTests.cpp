// The department-9 messages of targets, vitals, experience and abnormal states on real
// characters: the target frames, the player's HP and death, the deferred experience and
// level-up events and their lines, states set on pending and built characters, the screen
// overlay, the damage display of state hits, the area list's bounds and the message table's
// cases.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PlayerRecordHooks.h"
#include "client/characters/PreviewChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameBodyWriter.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/CharacterHooks.h"
#include "client/services/ChatSink.h"
#include "client/services/DataTableHolders.h"
#include "client/services/GameEvent.h"
#include "client/services/GameEvents.h"
#include "client/world/effects/BlindOverlay.h"
#include "platform/system/LittleEndian.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Window = GameFrameWork::ChatLineWindow;

// The handles differ from one another so that a lookup can only find the character a test means.
// No test gives kNotHeldHandle to a character, so a message naming it takes the path where the
// character is not found.
constexpr std::uint16_t kOwnHandle = 77;
constexpr std::uint16_t kMonsterHandle = 0x0200;
constexpr std::uint16_t kSecondMonsterHandle = 0x0201;
constexpr std::uint16_t kPendingHandle = 1234;
constexpr std::uint16_t kNotHeldHandle = 999;

// The states of the tables: key = id, view row of the same id.
constexpr std::uint16_t kStartState = 7;      // message kind 3: a start text
constexpr std::uint16_t kEndState = 8;        // message kind 2: an end text
constexpr std::uint16_t kStopState = 9;       // message kind 6: the movement aids stop
constexpr std::uint16_t kOverlayState = 414;  // no SubAbState row
constexpr std::uint16_t kTimedOverlay = 370;  // SubAbState "Dark" of 2000 ms
constexpr std::uint16_t kSilentState = 339;   // no number, no shake
constexpr std::uint16_t kChatHideState = 337; // message kind 0, the second table's line

// Keys of the rows that SetUp writes into the text tables. kChatHideText2 goes into the second
// table and the others into the first; a test then recognises the key by the text of the line it
// produces.
constexpr std::uint32_t kStartText = 0x4EFACDCB;
constexpr std::uint32_t kEndText = 0x2D582C7D;
constexpr std::uint32_t kChatHideText2 = 0x4F19C4B8;
constexpr std::uint32_t kExpText = 0xE0EB073C;
constexpr std::uint32_t kExpLossText = 0xAB03F4E8;

// The bodies are put together field by field.
using Writer = game_body_test::BodyWriter;

// A row of uiSize zero bytes with fields put in.
class Row {
public:
    // The size is fixed here and the setters do not check offsets, so a field must end within
    // uiSize. Fields never written stay zero.
    explicit Row(std::size_t uiSize) : m_kBytes(uiSize, 0) {}
    Row& U16(std::size_t uiAt, std::uint16_t us) {
        LittleEndian::StoreU16(m_kBytes.data() + uiAt, us);
        return *this;
    }
    Row& U32(std::size_t uiAt, std::uint32_t ui) {
        LittleEndian::StoreU32(m_kBytes.data() + uiAt, ui);
        return *this;
    }
    Row& U8(std::size_t uiAt, std::uint8_t uc) {
        m_kBytes[uiAt] = uc;
        return *this;
    }
    // Copies the characters without a terminator. The text ends at the zero bytes already in the
    // row, so it has to be shorter than its field and must not be written over longer old text.
    Row& Text(std::size_t uiAt, const std::string& kText) {
        std::memcpy(m_kBytes.data() + uiAt, kText.data(), kText.size());
        return *this;
    }
    const Bytes& Get() const { return m_kBytes; }

private:
    Bytes m_kBytes;
};

// Builds a table file from the rows under the holder's own version and file name, then loads it
// back through the holder, so the tests read rows by the same path as a real table. A row the
// writer refuses ends it with false before anything is loaded.
template <typename Holder>
bool WriteRows(const TempFolder& kFolder, const std::vector<Row>& kRows) {
    TableWriter kWriter(Holder::kVersion);
    for (const Row& kRow : kRows) {
        if (!kWriter.AddRecordBytes(kRow.Get().data(), kRow.Get().size())) {
            return false;
        }
    }
    const std::string kPath = kFolder.PathOf(Holder::kFileName);
    // The short circuit keeps Load from running on a file that could not be written.
    return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
}

// StateRow
//   An "AbState.brn" row: id (its view row) at 0, name at 2, key at 34, message kind at 38,
//   second kind at 42, effect flag at 46, SubAbState name at 212.
Row StateRow(std::uint16_t usKey, std::uint32_t uiKind, const std::string& kSubState = "-") {
    // StateRow(7, 3) puts 7 at 0, "State7" at 2, 7 again as 32 bits at 34 and 3 at 38. The second
    // kind and the effect flag stay 0, so a state's behaviour in these tests comes from its key,
    // its first kind and its SubAbState name.
    Row kRow(260);
    kRow.U16(0, usKey).Text(2, "State" + std::to_string(usKey)).U32(34, usKey).U32(38, uiKind);
    kRow.Text(212, kSubState);
    return kRow;
}

// The effects started on characters: name, handle and attach kind.
using EffectCall = std::tuple<std::string, std::uint16_t, std::uint32_t>;

// Stands in for the effect system: it notes each request and starts nothing. A null character is
// noted with handle 0, and the float argument is ignored.
class RecordingEffects : public CharEffectHooks {
public:
    CharEffectId AddEffectOnCharAt(const char* pcName, Char* pkChar, std::uint32_t uiAttachKind,
                                   float) override {
        m_kCalls.emplace_back(pcName, pkChar != nullptr ? pkChar->GetHandle() : 0, uiAttachKind);
        return kNoCharEffect;
    }
    std::vector<EffectCall> m_kCalls;
};

using Line = std::tuple<Window, std::uint32_t, std::string>;
using Lines = std::vector<Line>;

// Puts a loaded player, small tables and recording hooks around a framework of its own. The
// player, the hooks, the event queue, the character manager and the tables are shared by the whole
// process, so whatever SetUp or a test places there has to be taken back in TearDown.
class GameBattleStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{kStartText, "You are slowed"},
                        {kEndText, "The slow ends"},
                        {kExpText, "%u experience"},
                        {kExpLossText, "Lost %u experience"}}));
        ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
            m_kFolder, {{kChatHideText2, "Your chat is hidden"}}));
        // "Nowhere" matches no row of the SubAbState table written below, while "Dark" matches its
        // single row; the overlay test rests on this difference.
        ASSERT_TRUE(WriteRows<TableHolder<TableId::AbState>>(
            m_kFolder, {StateRow(kStartState, 3), StateRow(kEndState, 2), StateRow(kStopState, 6),
                        StateRow(kOverlayState, 0, "Nowhere"), StateRow(kTimedOverlay, 0, "Dark"),
                        StateRow(kSilentState, 0), StateRow(kChatHideState, 0)}));
        // The name at 2 is what state 370 refers to, and the 2000 at 43 is its time in
        // milliseconds, seen later as 2.0 seconds on the overlay.
        Row kSubState(79);
        kSubState.U16(0, 1).Text(2, "Dark").U32(43, 2000);
        ASSERT_TRUE(WriteRows<TableHolder<TableId::SubAbState>>(m_kFolder, {kSubState}));
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        // Messages address the player by handle, so it needs one before anything is sent; the aura
        // test also expects this value in the recorded effect.
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        // The previous hooks are kept because m_kEffects dies with the fixture, and the global
        // pointer must not outlive it.
        m_pkEffectsBefore = SetCharEffectHooks(&m_kEffects);
        // The events find their characters and the player's record as the start-up wires them.
        m_pkCharactersBefore = SetCharacterHooks(&PlayerRecordHooks::Instance());
        // Several tests compare the exact number of queued events, so events left over from
        // elsewhere have to go first.
        GetGameEventQueue().Clear();
    }

    void TearDown() override {
        // Queued events hold a ChatSink pointer to m_kGame, which is destroyed after TearDown.
        // Clearing the shared queue keeps a later ProcessGameEvents from reaching a dead
        // framework.
        GetGameEventQueue().Clear();
        SetCharEffectHooks(m_pkEffectsBefore);
        SetCharacterHooks(m_pkCharactersBefore);
        // The manager outlives the test, so every character made by Monster or PendingPlayer is
        // taken out again; otherwise its handle could still be found by the next test.
        for (Char* pkChar : m_kAdded) {
            CharManager::GetInstance().Remove(pkChar);
        }
        m_pkPlayerScope.reset();
        ReleaseAllDataTableHolders();
    }

    // Monster
    //   A listed monster of the handle with the HP.
    Char* Monster(std::uint16_t usHandle, std::uint32_t uiHP) {
        // An all-zero entry is enough to create a character through the preview path. The fields
        // that make it a monster are overwritten afterwards, before it gets its handle and HP.
        std::uint8_t aucBytes[CharListEntry::kSize] = {};
        Char* pkChar = CharManager::GetInstance().CreatePreviewCharFromEntry(
            CharListEntry::FromBytes(aucBytes), NiPoint3(0.0f, 50.0f, 0.0f),
            NiPoint3(0.0f, 1.0f, 0.0f), true);
        EXPECT_NE(pkChar, nullptr);
        if (pkChar != nullptr) {
            pkChar->m_bIsPlayer = 0;
            pkChar->m_ucPlayerKind = 5;
            pkChar->m_kLook.m_ucClass = 0;
            pkChar->SetHandle(usHandle);
            // The maximum goes in before the HP, and at 1000 it lies above every HP the tests pass
            // in.
            pkChar->SetMaxHP(1000);
            pkChar->SetHP(uiHP);
            m_kAdded.push_back(pkChar);
        }
        return pkChar;
    }

    // PendingPlayer
    //   Another player announced by its brief record, its model still to be built.
    Char* PendingPlayer() {
        // The character comes from a brief record, as for a player who comes into view, and its
        // record stays pending. A test can therefore look at the record's state bits before the
        // character is built.
        PlayerBriefBuilder kBrief;
        kBrief.Handle(kPendingHandle).Name("Other").Position(150, 100).State(1).Class(1);
        Char* pkChar = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                    kBrief.Bytes().size());
        EXPECT_NE(pkChar, nullptr);
        if (pkChar != nullptr) {
            m_kAdded.push_back(pkChar);
        }
        return pkChar;
    }

    // Send
    //   The message through the framework's dispatch; the lines it added. The whole body is
    //   consumed in every case.
    Lines Send(std::uint16_t usCommand, const Bytes& kBody) {
        // The count taken before the dispatch separates the lines of this message from earlier
        // ones. An event that is only queued adds its line later, so such tests count for
        // themselves and call LinesSince.
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        EXPECT_EQ(m_kGame.OnNetMessage(9, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                       kBody.empty() ? nullptr : kBody.data()),
                  kBody.size())
            << "9/" << usCommand << ": the whole body is consumed";
        return LinesSince(uiBefore);
    }

    // Returns window, category and text of the lines from index uiBefore on, in order. When
    // nothing was added the result is empty, which the tests compare with {}.
    Lines LinesSince(std::size_t uiBefore) const {
        Lines kLines;
        const auto& kAll = m_kGame.GetSystemMessages();
        for (std::size_t ui = uiBefore; ui < kAll.size(); ui++) {
            kLines.emplace_back(kAll[ui].m_eWindow, kAll[ui].m_uiCategory, kAll[ui].m_kText);
        }
        return kLines;
    }

    // The expected result for a single line in the system window under category 4, the category of
    // nearly all lines here.
    static Lines System(const std::string& kText) { return {{Window::SystemMessages, 4, kText}}; }

    // The fields add up to 1 + 2 + 4 + 4 + 4 + 4 + 1 + 2 = 22 bytes, the least body of 9/2.
    // Maximum HP 900, SP 30 and maximum SP 40 are fixed, and the tests look for these numbers.
    static Bytes TargetInfo(std::uint8_t ucKind, std::uint16_t usHandle, std::uint32_t uiHP,
                            std::uint16_t usSequence) {
        return Writer()
            .U8(ucKind)
            .U16(usHandle)
            .U32(uiHP)
            .U32(900)
            .U32(30)
            .U32(40)
            .U8(12)
            .U16(usSequence)
            .Get();
    }

    // 4 + 2 = 6 bytes, the least body of 9/14.
    static Bytes PlayerHP(std::uint32_t uiHP, std::uint16_t usSequence) {
        return Writer().U32(uiHP).U16(usSequence).Get();
    }

    TempFolder m_kFolder;
    GameFrameWork m_kGame;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    RecordingEffects m_kEffects;
    CharEffectHooks* m_pkEffectsBefore = nullptr;
    CharacterHooks* m_pkCharactersBefore = nullptr;
    std::vector<Char*> m_kAdded;
};

// ---- The message table -----------------------------------------------------------------------

TEST_F(GameBattleStatesTest, EveryCommandHasItsHandlerWithTheLeastBodyOfItsFields) {
    // Each pair is a command and its least body in bytes. For 9/39 that is a handle and a 32-bit
    // key, 2 + 4 = 6. For 9/90 it is only the 5 bytes ahead of the entries, since their number
    // varies. A changed message layout has to be changed here too.
    const std::uint32_t aauiCases[][2] = {
        {2, 22}, {11, 6}, {12, 231}, {13, 4}, {14, 6}, {15, 4}, {16, 4}, {17, 4}, {39, 6},  {40, 6},
        {41, 8}, {42, 8}, {60, 13},  {70, 4}, {75, 8}, {83, 3}, {89, 4}, {90, 5}, {91, 14},
    };
    for (const auto& auiCase : aauiCases) {
        const GameMessageCase* pkCase = GetGameDispatchTable().Find(9, auiCase[0]);
        // Stops the test here, because the next checks read through the pointer.
        ASSERT_NE(pkCase, nullptr) << "9/" << auiCase[0];
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER) << "9/" << auiCase[0];
        EXPECT_EQ(pkCase->m_uiLeastBody, auiCase[1]) << "9/" << auiCase[0];
    }
}

// ---- Target frames ---------------------------------------------------------------------------

TEST_F(GameBattleStatesTest, TheTargetOfTheTargetClearsOnlyForKindOneWithoutAHandle) {
    const struct {
        const char* pcWhat;
        std::uint8_t ucKind;
        std::uint16_t usExpected;
        bool bTrace;
    } kCases[] = {
        {"kind 1 with 65535: cleared with its trace", 1, 0xFFFF, true},
        {"kind 0 with 65535: nothing", 0, kMonsterHandle, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Set again in each round, because the first case clears it to 0xFFFF and the second must
        // show that a present handle survives.
        m_kGame.SetTargetOfTarget(kMonsterHandle);
        DebugOutputCapture kTrace;
        EXPECT_TRUE(Send(2, TargetInfo(kCase.ucKind, 0xFFFF, 10, 1)).empty());
        EXPECT_EQ(m_kGame.GetTargetOfTarget(), kCase.usExpected);
        EXPECT_EQ(kTrace.Text().find("TOT Invalid_handle\n") != std::string::npos, kCase.bTrace);
    }
}

TEST_F(GameBattleStatesTest, TheTargetTakesItsVitalsAndTheTargetOfTheTargetItsSecondGauge) {
    Char* pkMonster = Monster(kMonsterHandle, 100);
    ASSERT_NE(pkMonster, nullptr);
    // No character with this handle exists in the test. It only has to differ from 0xFFFF, so that
    // the clearing by the kind 0 message below can be seen.
    m_kGame.SetTargetOfTarget(kSecondMonsterHandle);
    Send(2, TargetInfo(0, kMonsterHandle, 70, 1));
    EXPECT_EQ(pkMonster->GetHP(), 70u);
    EXPECT_EQ(pkMonster->GetMaxHP(), 900u);
    EXPECT_EQ(pkMonster->GetSP(), 30u);
    EXPECT_EQ(pkMonster->GetMaxSP(), 40u);
    EXPECT_EQ(m_kGame.GetTargetOfTarget(), 0xFFFF);
    EXPECT_EQ(g_PKMAINCHAR->m_pTargetChar, pkMonster);

    // The same monster is now named as the target of the target. Its 60 of 900 goes to the fourth
    // gauge, and the 70 HP from the first message must remain.
    Send(2, TargetInfo(1, kMonsterHandle, 60, 2));
    EXPECT_EQ(pkMonster->GetGauge4(), 60u);
    EXPECT_EQ(pkMonster->GetGauge4Max(), 900u);
    EXPECT_EQ(pkMonster->GetHP(), 70u) << "the target's own HP stays";
    EXPECT_EQ(m_kGame.GetTargetOfTarget(), kMonsterHandle);

    // A character not held changes nothing.
    Send(2, TargetInfo(1, kNotHeldHandle, 60, 3));
    EXPECT_EQ(m_kGame.GetTargetOfTarget(), kMonsterHandle);
}

// ---- The player's HP, SP and experience ------------------------------------------------------

TEST_F(GameBattleStatesTest, ThePlayerDiesOnceWhenItsHPFallsToZero) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    pkPlayer->SetMaxHP(100);
    Send(14, PlayerHP(5, 1));
    EXPECT_EQ(pkPlayer->GetHP(), 5u);
    EXPECT_EQ(PlayerData::Get().GetHP(), 5u);
    // The state is set by hand so that the 3 expected below can only come from the message that
    // follows.
    pkPlayer->SetState(1);
    Send(14, PlayerHP(0, 2));
    EXPECT_EQ(PlayerData::Get().GetHP(), 0u);
    EXPECT_EQ(pkPlayer->GetState(), 3) << "5 to 0: the player dies";
    // Stood up again by hand: a second 0 does not kill again.
    pkPlayer->SetState(1);
    // The HP is already 0, so there is no fall from above zero and the state set by hand stays 1.
    Send(14, PlayerHP(0, 3));
    EXPECT_EQ(pkPlayer->GetState(), 1);
}

TEST_F(GameBattleStatesTest, SPGoesToTheRecordAndThePlayerAndExperienceLossHasItsLine) {
    Send(15, Writer().U32(321).Get());
    EXPECT_EQ(PlayerData::Get().GetSP(), 321u);
    EXPECT_EQ(g_PKMAINCHAR->GetSP(), 321u);

    // Gives the record enough experience for the loss: 120 is taken from at least 500, so the
    // unsigned subtraction below cannot wrap.
    PlayerData::Get().AddExp(500);
    const std::uint64_t ullBefore = PlayerData::Get().GetExp();
    EXPECT_EQ(Send(17, Writer().U32(120).Get()), System("Lost 120 experience"));
    EXPECT_EQ(PlayerData::Get().GetExp(), ullBefore - 120);
    EXPECT_TRUE(Send(16, Writer().U32(5).Get()).empty());
}

TEST_F(GameBattleStatesTest, ExperienceWaitsForTheDefeatedMonsterAndItsLineComesThroughTheSink) {
    Char* pkMonster = Monster(kMonsterHandle, 50);
    ASSERT_NE(pkMonster, nullptr);
    const std::uint64_t ullBefore = PlayerData::Get().GetExp();
    // The monster still has 50 HP, so the message adds no line and leaves one event in the queue.
    EXPECT_TRUE(Send(11, Writer().U32(250).U16(kMonsterHandle).Get()).empty());
    ASSERT_EQ(GetGameEventQueue().GetCount(), 1u);
    // The event writes its line later without the handler, so it has to carry the sink itself. The
    // cast gives the framework's ChatSink base, which is the pointer to compare.
    EXPECT_EQ(GetGameEventQueue().GetEvents().GetHead()->GetChatSink(),
              static_cast<ChatSink*>(&m_kGame));

    const std::size_t uiLines = m_kGame.GetSystemMessages().size();
    ProcessGameEvents();
    EXPECT_EQ(GetGameEventQueue().GetCount(), 1u) << "the monster still lives";
    EXPECT_EQ(PlayerData::Get().GetExp(), ullBefore);
    // Only this change lets the event finish: the next pass removes it, adds the 250 and fills "%u
    // experience" to "250 experience".
    pkMonster->SetHP(0);
    ProcessGameEvents();
    EXPECT_EQ(GetGameEventQueue().GetCount(), 0u);
    EXPECT_EQ(PlayerData::Get().GetExp(), ullBefore + 250);
    EXPECT_EQ(LinesSince(uiLines), System("250 experience"));
}

TEST_F(GameBattleStatesTest, TheEventLinesOfEveryCategoryReachTheSystemMessages) {
    // Categories 24, 28 and 7 are shown as 4, while 25 becomes 0x100. The line is added through
    // the ChatSink interface, the way the events reach the framework.
    const struct {
        std::uint32_t uiCategory;
        Window eWindow;
        std::uint32_t uiShownAs;
    } kCases[] = {
        {24, Window::SystemMessages, 4},
        {25, Window::SystemMessages, 0x100},
        {28, Window::SystemMessages, 4},
        {7, Window::SystemMessages, 4},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.uiCategory);
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        static_cast<ChatSink&>(m_kGame).AddLine(kCase.uiCategory, "line", 0);
        EXPECT_EQ(LinesSince(uiBefore), (Lines{{kCase.eWindow, kCase.uiShownAs, "line"}}));
    }
}

// ---- Level-ups -------------------------------------------------------------------------------

TEST_F(GameBattleStatesTest, LevelOneHundredTwentyShowsTheAuraOnlyForTheAuraClasses) {
    // The cases change one condition at a time: class 4 or 25 at level 120 shows the aura, class 1
    // at 120 does not, and class 4 at 119 does not.
    const struct {
        std::uint8_t ucClass;
        std::uint8_t ucLevel;
        bool bAura;
    } kCases[] = {
        {4, 120, true},
        {25, 120, true},
        {1, 120, false},
        {4, 119, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.ucClass) + " at " + std::to_string(kCase.ucLevel));
        g_PKMAINCHAR->m_kLook.m_ucClass = kCase.ucClass;
        m_kEffects.m_kCalls.clear();
        // Every round queues an event that is never processed, so without this the count of 1
        // would fail from the second case on.
        GetGameEventQueue().Clear();
        // A zeroed payload of full size with only the level at byte 0 and a handle at byte 1
        // filled in. The handle belongs to no character.
        Bytes kBody(LevelUpEvent::kPayloadSize, 0);
        kBody[0] = kCase.ucLevel;
        LittleEndian::StoreU16(kBody.data() + 1, kNotHeldHandle);
        Send(12, kBody);
        EXPECT_EQ(GetGameEventQueue().GetCount(), 1u) << "the level-up waits in its event";
        // The aura is recorded while the event is still waiting, so it is started by the message
        // handler itself and not by the event.
        const std::vector<EffectCall> kAura = {{"Aura120", kOwnHandle, 1}};
        EXPECT_EQ(m_kEffects.m_kCalls, kCase.bAura ? kAura : std::vector<EffectCall>{});
    }
}

TEST_F(GameBattleStatesTest, AShortLevelUpIsDroppedAndAnotherCharactersLevelUpIsQueued) {
    DebugOutputCapture kTrace;
    // One byte less than the payload: Send still expects the body to be reported as consumed, but
    // no event may appear.
    Send(12, Bytes(LevelUpEvent::kPayloadSize - 1, 2));
    EXPECT_EQ(GetGameEventQueue().GetCount(), 0u);
    // No character has the pending handle in this test, so the event is queued without one being
    // present.
    Send(13, Writer().U16(kPendingHandle).U16(kNotHeldHandle).Get());
    ASSERT_EQ(GetGameEventQueue().GetCount(), 1u);
    EXPECT_EQ(GetGameEventQueue().GetEvents().GetHead()->GetKind(), GameEvent::kOtherLevelUp);
}

// ---- Abnormal states -------------------------------------------------------------------------

TEST_F(GameBattleStatesTest, AStateForAPendingCharacterSetsOnlyItsBit) {
    Char* pkOther = PendingPlayer();
    ASSERT_NE(pkOther, nullptr);
    PlayerBriefInfo* pkRecord = CharManager::GetInstance().FindPendingRecord(pkOther);
    ASSERT_NE(pkRecord, nullptr);
    // A copy of the whole bit set, so that the comparisons below also notice a change to any other
    // state's bit.
    std::uint8_t aucBefore[kAbStateSetSize];
    std::memcpy(aucBefore, pkRecord->aucAbStates, sizeof(aucBefore));

    EXPECT_TRUE(Send(39, Writer().U16(kPendingHandle).U32(kStartState).Get()).empty());
    EXPECT_EQ(pkOther->FindAbState(kStartState), nullptr) << "the character gets it when built";
    // One bit per key, lowest bit first: key 7 is byte 7 / 8 = 0 and bit 7 % 8 = 7, so byte 0
    // gains 0x80.
    aucBefore[kStartState / 8] |= 1u << (kStartState % 8);
    EXPECT_EQ(std::memcmp(pkRecord->aucAbStates, aucBefore, sizeof(aucBefore)), 0);
    // A clear for it changes nothing.
    EXPECT_TRUE(Send(40, Writer().U16(kPendingHandle).U32(kStartState).Get()).empty());
    EXPECT_EQ(std::memcmp(pkRecord->aucAbStates, aucBefore, sizeof(aucBefore)), 0);
    // A key beyond the set sets nothing.
    Send(39, Writer().U16(kPendingHandle).U32(600).Get());
    EXPECT_EQ(std::memcmp(pkRecord->aucAbStates, aucBefore, sizeof(aucBefore)), 0);
}

TEST_F(GameBattleStatesTest, ThePlayersStatesShowTheirStartAndEndTexts) {
    // The cases run in order on one player and build on each other: the second finds the state the
    // first has set, the third removes it, and the fifth ends what the fourth began. Moving a row
    // changes the expected lines. 9/39 and 9/40 name a character, while 9/41 carries no handle and
    // concerns the player.
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        Bytes kBody;
        Lines kLines;
    } kCases[] = {
        {"9/39 of kind 3", 39, Writer().U16(kOwnHandle).U32(kStartState).Get(),
         System("You are slowed")},
        {"9/39 again: not added, no text", 39, Writer().U16(kOwnHandle).U32(kStartState).Get(), {}},
        {"9/40 of kind 3: no end text", 40, Writer().U16(kOwnHandle).U32(kStartState).Get(), {}},
        {"9/41 of kind 2: no start text", 41, Writer().U32(kEndState).U32(3000).Get(), {}},
        {"9/40 of kind 2", 40, Writer().U16(kOwnHandle).U32(kEndState).Get(),
         System("The slow ends")},
        {"9/41 of key 337", 41, Writer().U32(kChatHideState).U32(0xFFFFFFFF).Get(),
         System("Your chat is hidden")},
        {"9/39 for a character not held",
         39,
         Writer().U16(kNotHeldHandle).U32(kEndState).Get(),
         {}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        EXPECT_EQ(Send(kCase.usCommand, kCase.kBody), kCase.kLines);
    }
    // State 337 was set by the sixth case and nothing cleared it, so it must still be on the
    // player.
    const AbStateEntry* pkEntry = g_PKMAINCHAR->FindAbState(kChatHideState);
    ASSERT_NE(pkEntry, nullptr);
}

TEST_F(GameBattleStatesTest, TheOverlayStatesRunForTheirSubStateOrAHundredThousandthOfASecond) {
    // The raw pointer is kept to read the overlay's times after the framework has been given it.
    BlindOverlay* pkOverlay = new BlindOverlay;
    m_kGame.SetBlindEffect(pkOverlay);
    // State 414 names a SubAbState that has no row and gets the tiny duration; state 370 gets the
    // 2000 ms of "Dark" as 2.0 seconds, with a total of 2.0 * 0.75 = 1.5. The 5000 in the message
    // does not decide the duration in either case.
    const struct {
        std::uint16_t usKey;
        float fDuration;
    } kCases[] = {
        {kOverlayState, 0.00001f},
        {kTimedOverlay, 2.0f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usKey);
        Send(41, Writer().U32(kCase.usKey).U32(5000).Get());
        EXPECT_FLOAT_EQ(pkOverlay->GetRemaining(), kCase.fDuration);
        EXPECT_FLOAT_EQ(pkOverlay->GetTotal(), kCase.fDuration * 0.75f);
        EXPECT_EQ(pkOverlay->GetShown(), 1);
    }
    // The end leaves nothing to run.
    Send(40, Writer().U16(kOwnHandle).U32(kTimedOverlay).Get());
    EXPECT_FLOAT_EQ(pkOverlay->GetRemaining(), 0.0f);
}

TEST_F(GameBattleStatesTest, AStopKindEndsAutoRunAndFollowing) {
    Char* pkMonster = Monster(kMonsterHandle, 100);
    ASSERT_NE(pkMonster, nullptr);
    // Both aids are switched on first, so the one message of a kind 6 state has to end the two of
    // them.
    m_kGame.GetMoveState().m_aucFlags[MoveState::kAutoRun] = 1;
    m_kGame.SetFollowChar(pkMonster);
    Send(41, Writer().U32(kStopState).U32(1000).Get());
    EXPECT_EQ(m_kGame.GetMoveState().m_aucFlags[MoveState::kAutoRun], 0);
    EXPECT_EQ(m_kGame.GetFollowChar(), nullptr);
}

// ---- State hits ------------------------------------------------------------------------------

TEST_F(GameBattleStatesTest, AStateHitShowsItsNumberUnlessSilentOrAPlayerNotHurt) {
    Char* pkMonster = Monster(kMonsterHandle, 100);
    ASSERT_NE(pkMonster, nullptr);
    // For a player the number appears with damage, with lost HP even at damage 0 (50 to 45), or
    // when HP stays at 1. A monster shows its 0 even when healed. The last three keys suppress the
    // number although 10 damage was done.
    const struct {
        const char* pcWhat;
        bool bPlayer;
        std::uint16_t usKey;
        std::uint32_t uiOld;
        std::uint32_t uiNew;
        std::uint32_t uiDamage;
        bool bNumber;
    } kCases[] = {
        {"a player healed: no number", true, 0xFFFF, 50, 60, 0, false},
        {"a monster healed: its 0", false, 0xFFFF, 50, 60, 0, true},
        {"a player hurt", true, 0xFFFF, 50, 40, 10, true},
        {"a player at 1 staying at 1: its 0", true, 0xFFFF, 1, 1, 0, true},
        {"a player from 1 to 2: none", true, 0xFFFF, 1, 2, 0, false},
        {"a player at 50 staying at 50: none", true, 0xFFFF, 50, 50, 0, false},
        {"a player losing HP without damage", true, 0xFFFF, 50, 45, 0, true},
        {"a silent state", false, kSilentState, 50, 40, 10, false},
        {"state 14", false, 14, 50, 40, 10, false},
        {"state 493", true, 493, 50, 40, 10, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The cast gives both branches the common type Char, without which the conditional would
        // not compile. The function is asked directly, so no HP changes between the cases.
        const Char& kChar = kCase.bPlayer ? static_cast<const Char&>(*g_PKMAINCHAR) : *pkMonster;
        EXPECT_EQ(GameFrameWork::ShowsStateDamageNumber(kChar, kCase.usKey, kCase.uiOld,
                                                        kCase.uiNew, kCase.uiDamage),
                  kCase.bNumber);
    }
}

TEST_F(GameBattleStatesTest, AStateTickTakesTheHPAndKillsAtZero) {
    Char* pkMonster = Monster(kMonsterHandle, 100);
    ASSERT_NE(pkMonster, nullptr);
    // 2 + 4 + 2 + 2 + 2 + 1 = 13 bytes, the least body of 9/60. The message carries the HP that
    // remains as well as the damage: 100 less 20 is sent as 80.
    const auto Tick = [](std::uint16_t usHandle, std::uint32_t uiHP, std::uint16_t usDamage,
                         std::uint16_t usSequence) {
        return Writer()
            .U16(usHandle)
            .U32(uiHP)
            .U16(usDamage)
            .U16(0xFFFF)
            .U16(usSequence)
            .U8(0)
            .Get();
    };
    Send(60, Tick(kMonsterHandle, 80, 20, 1));
    EXPECT_EQ(pkMonster->GetHP(), 80u);
    // Set before the killing tick, because the fourth gauge is expected to follow the HP of the
    // character that is the target of the target.
    m_kGame.SetTargetOfTarget(kMonsterHandle);
    Send(60, Tick(kMonsterHandle, 0, 80, 2));
    EXPECT_EQ(pkMonster->GetHP(), 0u);
    EXPECT_EQ(pkMonster->GetState(), 3) << "HP 0: the monster dies";
    EXPECT_EQ(pkMonster->GetGauge4(), 0u) << "the target of the target's gauge follows";
    // A character not held: nothing.
    Send(60, Tick(kNotHeldHandle, 0, 5, 3));
}

TEST_F(GameBattleStatesTest, AnAreaListAppliesTheEntriesThatFitAndTracesTheRest) {
    Char* pkFirst = Monster(kMonsterHandle, 100);
    Char* pkSecond = Monster(kSecondMonsterHandle, 100);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    Char* pkSource = Monster(0x0300, 100);
    ASSERT_NE(pkSource, nullptr);
    // Three entries stated, two and a half given.
    Writer kBody;
    // The head is 5 bytes and an entry is 2 + 4 + 4 + 2 = 12. The head states 3 entries, but the
    // third lacks its last 2 bytes, so 5 + 24 + 10 = 39 bytes are sent where 41 would be needed.
    kBody.U16(kStartState).U16(0x0300).U8(3);
    kBody.U16(kMonsterHandle).U32(90).U32(10).U16(1);
    kBody.U16(kSecondMonsterHandle).U32(70).U32(30).U16(1);
    kBody.U16(kMonsterHandle).U32(10).U32(80);
    DebugOutputCapture kTrace;
    Send(90, kBody.Get());
    // The cut third entry names the first monster again with 10 HP, so 90 here shows that it was
    // not applied in part.
    EXPECT_EQ(pkFirst->GetHP(), 90u);
    EXPECT_EQ(pkSecond->GetHP(), 70u);
    EXPECT_NE(kTrace.Text().find("game message 9/90: 2 of 3 entries fit the body"),
              std::string::npos);

    // 9/91 on one target.
    Send(91, Writer()
                 .U16(kStartState)
                 .U16(0x0300)
                 .U16(kSecondMonsterHandle)
                 .U32(55)
                 .U16(15)
                 .U16(2)
                 .Get());
    // The list had left this monster at 70; the single-target message brings it to the 55 it
    // carries.
    EXPECT_EQ(pkSecond->GetHP(), 55u);
}

// ---- Counters --------------------------------------------------------------------------------

TEST_F(GameBattleStatesTest, PointsAddUpAndThePlayersValueIsKept) {
    PlayerData::Get().SetPoints(10);
    // The message carries an increase and not a new total: 10 + 15 = 25.
    Send(70, Writer().U32(15).Get());
    EXPECT_EQ(PlayerData::Get().GetPoints(), 25u);
    // This message and the three after it have exactly the least sizes of the table, 8, 8, 3 and 4
    // bytes, and the check inside Send requires each to be consumed whole, also for a handle no
    // character has.
    Send(75, Writer().U16(kOwnHandle).U16(0).U32(4).Get());
    Send(75, Writer().U16(kNotHeldHandle).U16(0).U32(5).Get());
    Send(83, Writer().U16(0xFFFF).U8(3).Get());
    Send(89, Writer().U32(12345).Get());
}

} // namespace
