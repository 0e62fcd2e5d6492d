// The framework messages on the sample data's windows: every id of 9 to 256 that selects no
// operation (and the empty 37 to 39) leaves every window and switch as it was; the toggle ids
// and their focus-guarded twins; the drawing switches; the resolution ids (144 and 149 both
// 1600 x 900); the inventory lock with its debugger lines; the pending records that 244 to 246
// free, and a number already freed or never given that does nothing; the records' requests of
// 243 (31/1) and 245 (2/97), sent once; the request ids' requests with the values they take.
// With $FRAMEWORK_MESSAGES_FUZZ_SEEDS set, the seeds of fuzz_framework_messages are written
// there (fuzz/seeds/framework_messages holds them).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/Name16.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWin.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryWin.h"
#include "platform/system/DebugOutput.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// A framework whose text-box focus the test sets.
class FocusGame : public GameFrameWork {
public:
    // Answers from the field below, so a test can put the focus in a text box without having one.
    // The guarded ids take their decision from this answer.
    bool IsTextBoxFocused() const override { return m_bTextFocus; }
    bool m_bTextFocus = false;
};

// The ids the table gives an operation of its own now; every other id of 9 to 256 does
// nothing yet (its operation comes with its window or model).
const std::set<std::uint32_t>& WiredIds() {
    // Built once on the first call and shared by reference after that. It also holds 37 to 39,
    // which are handled but change nothing, so a test that wants ids with a visible effect has to
    // treat those three apart.
    static const std::set<std::uint32_t> s_kIds = [] {
        std::set<std::uint32_t> kIds = {9,   11,  12,  14,  25,  26,  27,  28,  34,  35,  36,  37,
                                        38,  39,  40,  41,  42,  95,  96,  97,  98,  99,  100, 101,
                                        104, 105, 107, 110, 113, 114, 115, 116, 117, 118, 127, 135,
                                        136, 161, 164, 165, 166, 167, 168, 174, 180, 222, 223, 225,
                                        240, 241, 242, 243, 244, 245, 246, 247, 249, 250, 252, 253};
        // Both ends belong to the range: these are the fifteen ids the resolution test goes
        // through.
        for (std::uint32_t uiId = 137; uiId <= 151; uiId++) {
            kIds.insert(uiId);
        }
        return kIds;
    }();
    return s_kIds;
}

// The messages under test write to state that outlives a framework: the graphic options, the
// screen size and the pending display change. TearDown puts all three back so that the order of
// the tests does not matter.
class GameMessagesTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        // A copy by value, taken before any message is sent. TearDown writes it back through the
        // reference the getter returns.
        m_kOptionsBefore = GetGraphicOptionBlock();
        // This has to be a FocusGame and has to be in place before the windows are created:
        // Focus() casts Game() without a check, and the windows must belong to this framework.
        m_spGame = std::make_unique<FocusGame>();
        ASSERT_TRUE(Game().CreateGameWindows());
    }

    void TearDown() override {
        GetGraphicOptionBlock() = m_kOptionsBefore;
        // A fixed size rather than a saved one. The resolution test ends on 1920 x 1080, which the
        // next test would otherwise start with.
        KtSetScreenSize(1024, 768);
        SetPendingDisplayChange(false);
        gamewindowstest::GameWindowsTest::TearDown();
    }

    // The cast is valid only because SetUp stored a FocusGame.
    FocusGame& Focus() { return static_cast<FocusGame&>(Game()); }

    // Shown
    //   Every registered window's shown state, and the drawing switches, as one record.
    std::vector<bool> Shown() {
        std::vector<bool> kShown;
        // Entries follow the order of registration, so two records compare window by window. A
        // window registered or removed in between changes the length and makes the comparison fail
        // as well.
        for (const auto& rspWin : Manager().GetRegisteredWindows()) {
            kShown.push_back(rspWin->IsShow());
        }
        GameFrameWork& rkGame = Game();
        kShown.push_back(rkGame.GetDrawWindows());
        kShown.push_back(rkGame.GetDrawHeadUpText());
        kShown.push_back(rkGame.GetDrawDamageNumbers());
        kShown.push_back(rkGame.GetDrawWorldLights());
        return kShown;
    }

    OptionBlock m_kOptionsBefore{};
};

TEST_F(GameMessagesTest, AnIdWithoutAnOperationLeavesEveryWindowAsItWas) {
    // Taken once for the whole loop: each id is compared with the state before the first message,
    // so a small change cannot build up unseen over several ids.
    const std::vector<bool> kBefore = Shown();
    // Starts below 9 and ends above 256 so that numbers outside the table on both sides are sent
    // too.
    for (std::uint32_t uiId = 0; uiId <= 260; uiId++) {
        // Skips the ids that do something. For example 12 is skipped, 10 is sent because it is not
        // in the set, 38 is sent although it is in the set, and 257 is sent because it lies past
        // the range.
        if (uiId >= 9 && uiId <= 256 && WiredIds().count(uiId) != 0 && (uiId < 37 || uiId > 39)) {
            continue;
        }
        SCOPED_TRACE(uiId);
        const std::uint32_t uiHandled = Game().OnFrameWorkMessage(uiId, 1, 2);
        // The return value tells handled (1) from not handled (0). 37 to 39 answer 1 even though
        // nothing changes.
        EXPECT_EQ(uiHandled, uiId >= 37 && uiId <= 39 ? 1u : 0u);
        EXPECT_EQ(Shown(), kBefore);
        EXPECT_FALSE(GetPendingDisplayChange());
    }
}

TEST_F(GameMessagesTest, TheWindowIdsToggleTheirWindowsAndTheGuardedTwinsWaitForTheFocus) {
    GameFrameWork& rkGame = Game();
    // 11, 12 and 14 each have a guarded twin for the same window (104, 105 and 107). 40, 174 and
    // 180 all toggle one window, and none of them looks at the focus.
    const struct {
        std::uint32_t m_uiId;
        bool m_bGuarded;
        KtWin* m_pkWin;
    } akCases[] = {
        {11, false, rkGame.GetCharInfoWin()},     {104, true, rkGame.GetCharInfoWin()},
        {12, false, rkGame.GetInventoryWindow()}, {105, true, rkGame.GetInventoryWindow()},
        {14, false, rkGame.GetActionWin()},       {107, true, rkGame.GetActionWin()},
        {40, false, rkGame.GetChargedItemWin()},  {174, false, rkGame.GetChargedItemWin()},
        {180, false, rkGame.GetChargedItemWin()},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiId);
        ASSERT_NE(kCase.m_pkWin, nullptr);
        // Every case starts from a hidden window and has to leave it hidden, since the same window
        // comes up again in later cases.
        ASSERT_FALSE(kCase.m_pkWin->IsShow());
        Focus().m_bTextFocus = true;
        rkGame.OnFrameWorkMessage(kCase.m_uiId, 0, 0);
        EXPECT_EQ(kCase.m_pkWin->IsShow(), !kCase.m_bGuarded) << "with the focus in a text box";
        // An unguarded id has just opened its window in spite of the focus, so a second message
        // closes it again. After this both kinds are hidden and the checks without the focus are
        // the same for them.
        if (!kCase.m_bGuarded) {
            rkGame.OnFrameWorkMessage(kCase.m_uiId, 0, 0);
        }
        Focus().m_bTextFocus = false;
        EXPECT_FALSE(kCase.m_pkWin->IsShow());
        rkGame.OnFrameWorkMessage(kCase.m_uiId, 0, 0);
        EXPECT_TRUE(kCase.m_pkWin->IsShow());
        rkGame.OnFrameWorkMessage(kCase.m_uiId, 0, 0);
        EXPECT_FALSE(kCase.m_pkWin->IsShow());
    }
}

TEST_F(GameMessagesTest, TheDrawingSwitchesTurnOffAndOnAgain) {
    GameFrameWork& rkGame = Game();
    const struct {
        std::uint32_t m_uiId;
        // A pointer to the getter ties each id to the one switch it should turn, so a message that
        // turned a different switch fails here.
        bool (GameFrameWork::*m_pfnGet)() const;
    } akCases[] = {
        {164, &GameFrameWork::GetDrawWindows},
        {165, &GameFrameWork::GetDrawHeadUpText},
        {166, &GameFrameWork::GetDrawDamageNumbers},
        {167, &GameFrameWork::GetDrawWorldLights},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiId);
        // The switches start on. The second message in each case turns its switch on again.
        EXPECT_TRUE((rkGame.*kCase.m_pfnGet)());
        rkGame.OnFrameWorkMessage(kCase.m_uiId, 0, 0);
        EXPECT_FALSE((rkGame.*kCase.m_pfnGet)());
        rkGame.OnFrameWorkMessage(kCase.m_uiId, 0, 0);
        EXPECT_TRUE((rkGame.*kCase.m_pfnGet)());
    }
}

TEST_F(GameMessagesTest, EachResolutionIdSetsItsSizeAnd144And149BothGive1600By900) {
    const struct {
        std::uint32_t m_uiId;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
    } akCases[] = {
        {137, 800, 600},   {138, 1024, 768},  {139, 1280, 768},  {140, 1280, 960},
        {141, 1280, 1024}, {142, 1400, 1050}, {143, 1600, 1200}, {144, 1600, 900},
        {145, 1920, 1440}, {146, 1920, 1200}, {147, 1680, 1050}, {148, 1280, 800},
        {149, 1600, 900},  {150, 1440, 900},  {151, 1920, 1080},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiId);
        // Cleared for every case, because the flag left by the case before would satisfy the last
        // check of this one.
        SetPendingDisplayChange(false);
        EXPECT_EQ(Game().OnFrameWorkMessage(kCase.m_uiId, 0, 0), 1u);
        // The size has to arrive in two places, the option block and the current screen size. 149
        // follows the 1280 x 800 of 148, so its 1600 x 900 cannot be left over from 144.
        EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenWidth, kCase.m_uiWidth);
        EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenHeight, kCase.m_uiHeight);
        EXPECT_EQ(KtGetScreenSize().m_uiWidth, kCase.m_uiWidth);
        EXPECT_EQ(KtGetScreenSize().m_uiHeight, kCase.m_uiHeight);
        EXPECT_TRUE(GetPendingDisplayChange());
    }
    // 135 asks for the display change alone, and waits for the focus.
    SetPendingDisplayChange(false);
    Focus().m_bTextFocus = true;
    Game().OnFrameWorkMessage(135, 0, 0);
    EXPECT_FALSE(GetPendingDisplayChange());
    Focus().m_bTextFocus = false;
    Game().OnFrameWorkMessage(135, 0, 0);
    EXPECT_TRUE(GetPendingDisplayChange());
}

TEST_F(GameMessagesTest, TheInventoryLockGreysTheBagAndNamesItselfOnTheDebuggerOutput) {
    InventoryWin* pkInventory = Game().GetInventoryWindow();
    ASSERT_NE(pkInventory, nullptr);
    // The last check reads the debugger lines, so the output is switched on and the capture
    // started before the first message.
    SetDebugOutputEnabled(true);
    DebugOutputCapture kTrace;
    // A missing slot counts as not greyed, so it fails the checks after the lock instead of being
    // dereferenced.
    auto IsGreyed = [pkInventory](std::uint32_t uiSlot) {
        const InvWin* pkSlot = pkInventory->GetSlotButton(uiSlot);
        return pkSlot != nullptr && pkSlot->IsGreyed();
    };
    Game().OnFrameWorkMessage(222, 0, 0);
    EXPECT_TRUE(IsGreyed(0));
    EXPECT_TRUE(IsGreyed(143));
    Game().OnFrameWorkMessage(223, 0, 0);
    EXPECT_FALSE(IsGreyed(0));
    // The two lines are searched as one text: they must come in this order with nothing between
    // them.
    EXPECT_NE(kTrace.Text().find("KTFM_CHARINV_LOCK\nKTFM_CHARINV_UNLOCK\n"), std::string::npos)
        << kTrace.Text();
}

TEST_F(GameMessagesTest, TheRecordIdsFreeTheirRecordOnceAndAnUnknownNumberDoesNothing) {
    GameFrameWork& rkGame = Game();
    const std::vector<bool> kBefore = Shown();
    for (const std::uint32_t uiId : {244u, 246u}) {
        SCOPED_TRACE(uiId);
        const std::uint32_t uiRecord = rkGame.AddPendingRecord(Name16("Bryn"));
        ASSERT_EQ(rkGame.GetPendingRecordCount(), 1u);
        // The record's number travels in the second value; the first is left at 0.
        rkGame.OnFrameWorkMessage(uiId, 0, uiRecord);
        EXPECT_EQ(rkGame.GetPendingRecordCount(), 0u);
        EXPECT_EQ(Shown(), kBefore);
        // Freed already, and a number never given: nothing.
        const std::uint32_t uiOther = rkGame.AddPendingRecord(Name16("Cora"));
        // None of these three numbers belongs to a waiting record. If the used number still
        // reached a record, Cora's would be freed and the count would be 0 instead of 1.
        rkGame.OnFrameWorkMessage(uiId, 0, uiRecord);
        rkGame.OnFrameWorkMessage(uiId, 0, uiOther + 1000);
        rkGame.OnFrameWorkMessage(uiId, 0, 0);
        EXPECT_EQ(rkGame.GetPendingRecordCount(), 1u) << "the other record waits on";
        // Also empties the list for the next id, whose first check expects exactly one record.
        rkGame.OnFrameWorkMessage(uiId, 0, uiOther);
        EXPECT_EQ(rkGame.GetPendingRecordCount(), 0u);
    }
}

class GameMessagesSendTest : public game_request_test::GameRequestTest {};

TEST_F(GameMessagesSendTest, TheNameRecordsSendTheirRequestOnceAndAreFreed) {
    using game_request_test::Bytes;
    using game_request_test::Concat;
    using game_request_test::TextBytes;
    using net_test::Payload;
    // The texts of 243 are absent from this test's tables: both text fields stay empty.
    const Bytes kName = Concat({TextBytes("Bryn"), Bytes(12, 0)});
    // The first list is what the zone connection must send (here nothing), the second what the
    // world connection must send, in order. The name is 4 letters and 12 zeros, so the 31/1 body
    // is 16 + 2 + 16 + 64 = 98 bytes.
    game_request_test::RunOnPeers(
        {},
        {Payload(31, 1, Concat({kName, {0x30, 0x75}, Bytes(16, 0), Bytes(64, 0)})),
         Payload(2, 97, kName)},
        [&](GameFrameWork& rkGame) {
            // Two records with the same name but different numbers, so each request has to use up
            // its own.
            const std::uint32_t uiPrison = rkGame.AddPendingRecord(Name16("Bryn"));
            const std::uint32_t uiName = rkGame.AddPendingRecord(Name16("Bryn"));
            rkGame.OnFrameWorkMessage(243, 0, uiPrison);
            // The number was used by the line before. A second 31/1 would not fit the expected
            // list, which holds each request once.
            rkGame.OnFrameWorkMessage(243, 0, uiPrison);
            rkGame.OnFrameWorkMessage(245, 0, uiName);
            rkGame.OnFrameWorkMessage(245, 0, uiName);
            rkGame.OnFrameWorkMessage(245, 0, 0);
            EXPECT_EQ(rkGame.GetPendingRecordCount(), 0u);
        });
}

TEST_F(GameMessagesSendTest, TheRequestIdsSendTheirRequestWithTheValuesTheyTake) {
    using game_request_test::Bytes;
    using net_test::Payload;
    // The values are chosen to show which one is read. 242 with 2 and 1 sends 0, so the 1 in
    // second place does not count. 247 with 0x10005 sends 5 as the bytes 5, 0, and the 9 in first
    // place is ignored. 115 gets two sevens and sends neither.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiId;
        std::uint32_t m_uiFirst;
        std::uint32_t m_uiSecond;
        std::vector<Bytes> m_kZone;
        std::vector<Bytes> m_kWorld;
    } akCases[] = {
        {"113 accepts the trade", 113, 0, 0, {Payload(19, 6)}, {}},
        {"114 refuses it", 114, 0, 0, {Payload(19, 3)}, {}},
        {"115 19/7", 115, 7, 7, {Payload(19, 7)}, {}},
        {"242 with 1", 242, 1, 0, {Payload(4, 188, {1})}, {}},
        {"242 with any other value sends 0", 242, 2, 1, {Payload(4, 188, {0})}, {}},
        {"247 takes the second value's low 16 bits", 247, 9, 0x10005, {Payload(17, 7, {5, 0})}, {}},
        {"253 the mover's move", 253, 0, 0, {Payload(6, 35)}, {}},
        {"240 leaves for the character selection",
         240,
         0,
         0,
         {Payload(6, 28)},
         {Payload(3, 31, {0})}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Each case runs on its own, so the payloads of one id cannot be taken for those of
        // another.
        game_request_test::RunOnPeers(kCase.m_kZone, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            EXPECT_EQ(rkGame.OnFrameWorkMessage(kCase.m_uiId, kCase.m_uiFirst, kCase.m_uiSecond),
                      1u);
        });
    }
}

// The fuzz target's records (fuzz/FrameWorkMessagesFuzz.cpp): a kind byte, even for a
// framework message (u16 id, u32, u32), odd for a window event (u8 event and its record).
using SeedBytes = std::vector<std::uint8_t>;

// Low byte first whatever the host's byte order: 144 becomes 0x90, 0x00.
void PutU16(SeedBytes& rkBytes, std::uint16_t usValue) {
    rkBytes.push_back(static_cast<std::uint8_t>(usValue));
    rkBytes.push_back(static_cast<std::uint8_t>(usValue >> 8));
}

// The same order over four bytes: 1020, which is 0x3FC, becomes 0xFC, 0x03, 0x00, 0x00.
void PutU32(SeedBytes& rkBytes, std::uint32_t uiValue) {
    for (int i = 0; i < 4; i++) {
        rkBytes.push_back(static_cast<std::uint8_t>(uiValue >> (8 * i)));
    }
}

// A fixed 11 bytes: the kind 0, two for the id and four for each value. Several messages can
// therefore be joined end to end into one seed.
SeedBytes Message(std::uint16_t usId, std::uint32_t uiFirst, std::uint32_t uiSecond) {
    SeedBytes kBytes = {0};
    PutU16(kBytes, usId);
    PutU32(kBytes, uiFirst);
    PutU32(kBytes, uiSecond);
    return kBytes;
}

// No length is written for the record, so its extent follows from the event and from any counts
// inside it.
SeedBytes Event(std::uint8_t ucEvent, const SeedBytes& kRecord) {
    SeedBytes kBytes = {1, ucEvent};
    kBytes.insert(kBytes.end(), kRecord.begin(), kRecord.end());
    return kBytes;
}

// The count is a single byte, so the text must not be longer than 255 bytes. "Bryn" becomes 4 and
// its four letters.
SeedBytes Counted(const std::string& kText) {
    SeedBytes kBytes = {static_cast<std::uint8_t>(kText.size())};
    kBytes.insert(kBytes.end(), kText.begin(), kText.end());
    return kBytes;
}

TEST(GameMessagesFuzzSeedTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("FRAMEWORK_MESSAGES_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        // The skip returns from the test, so below this point the folder is never null.
        GTEST_SKIP() << "FRAMEWORK_MESSAGES_FUZZ_SEEDS is not set";
    }
    std::vector<std::pair<std::string, SeedBytes>> kSeeds;
    for (const std::uint32_t uiId : WiredIds()) {
        kSeeds.emplace_back("message-" + std::to_string(uiId),
                            Message(static_cast<std::uint16_t>(uiId), 1, 1));
    }
    // The inventory shown, then Escape twice: the window, then the target.
    SeedBytes kEscape = Message(12, 0, 0);
    // Appended to the same seed because the second Escape only means something after the first:
    // the three messages make 33 bytes.
    for (int i = 0; i < 2; i++) {
        const SeedBytes kOne = Message(27, 0, 0);
        kEscape.insert(kEscape.end(), kOne.begin(), kOne.end());
    }
    kSeeds.emplace_back("escape-twice", kEscape);
    // One seed for each code. The record is the code in 4 bytes, a 2-byte value and the counted
    // name in 5, which with the kind and event bytes gives 13.
    for (const std::uint32_t uiCode : {1u, 2u, 6u, 8u, 9u, 15u, 16u, 1020u}) {
        SeedBytes kRecord;
        PutU32(kRecord, uiCode);
        PutU16(kRecord, 1);
        const SeedBytes kName = Counted("Bryn");
        kRecord.insert(kRecord.end(), kName.begin(), kName.end());
        kSeeds.emplace_back("event-14-" + std::to_string(uiCode), Event(14, kRecord));
    }
    // The braced type keeps the list one of bytes, as Event expects. to_string widens the byte to
    // int, so the name reads "event-22" and not a character.
    for (const std::uint8_t ucEvent : {std::uint8_t{22}, std::uint8_t{23}}) {
        SeedBytes kRecord;
        PutU16(kRecord, 8);
        PutU16(kRecord, 8);
        kRecord.push_back(1);
        kRecord.push_back(2);
        kSeeds.emplace_back("event-" + std::to_string(ucEvent), Event(ucEvent, kRecord));
    }
    kSeeds.emplace_back("event-24", Event(24, Counted("a line")));
    kSeeds.emplace_back("event-25", Event(25, Counted("an info line")));
    kSeeds.emplace_back("event-52", Event(52, {0}));
    for (const std::uint16_t usSlot : {std::uint16_t{3}, std::uint16_t{144}}) {
        SeedBytes kRecord;
        PutU16(kRecord, usSlot);
        kSeeds.emplace_back("event-70-" + std::to_string(usSlot), Event(70, kRecord));
    }
    for (const auto& [kName, kBytes] : kSeeds) {
        // The seed's name is also its file name, so names must differ or the later seed replaces
        // the earlier. The folder must already exist, since fopen creates none.
        const std::string kPath = std::string(pcFolder) + "/" + kName + ".bin";
        // Binary mode keeps a 0x0A byte from becoming two bytes on Windows. A seed from an earlier
        // run is overwritten.
        std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kPath;
        // An EXPECT rather than an ASSERT, so a short write is reported and the file is still
        // closed.
        EXPECT_EQ(std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile), kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
