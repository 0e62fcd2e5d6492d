// The framework messages on the sample data's windows: every id of 9 to 256 that selects no
// operation (and the empty 37 to 39) leaves every window and switch as it was; the toggle ids
// and their focus-guarded twins; the drawing switches; the resolution ids (144 and 149 both
// 1600 x 900); the inventory lock with its debugger lines; the pending records that 244 to 246
// free, and a number already freed or never given that does nothing; the records' requests of
// 243 (31/1) and 245 (2/97), sent once.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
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
    bool IsTextBoxFocused() const override { return m_bTextFocus; }
    bool m_bTextFocus = false;
};

// The ids the table gives an operation of its own now; every other id of 9 to 256 does
// nothing yet (its operation comes with its window or model).
const std::set<std::uint32_t>& WiredIds() {
    static const std::set<std::uint32_t> s_kIds = [] {
        std::set<std::uint32_t> kIds = {9,   11,  12,  14,  25,  26,  27,  28,  37,  38,  39,  40,
                                        41,  42,  95,  96,  97,  98,  99,  100, 101, 104, 105, 107,
                                        110, 113, 114, 115, 116, 117, 118, 127, 135, 136, 161, 164,
                                        165, 166, 167, 168, 174, 180, 222, 223, 225, 240, 241, 242,
                                        243, 244, 245, 246, 247, 249, 250, 252, 253};
        for (std::uint32_t uiId = 137; uiId <= 151; uiId++) {
            kIds.insert(uiId);
        }
        return kIds;
    }();
    return s_kIds;
}

class GameMessagesTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        m_kOptionsBefore = GetGraphicOptionBlock();
        m_spGame = std::make_unique<FocusGame>();
        ASSERT_TRUE(Game().CreateGameWindows());
    }

    void TearDown() override {
        GetGraphicOptionBlock() = m_kOptionsBefore;
        KtSetScreenSize(1024, 768);
        SetPendingDisplayChange(false);
        gamewindowstest::GameWindowsTest::TearDown();
    }

    FocusGame& Focus() { return static_cast<FocusGame&>(Game()); }

    // Shown
    //   Every registered window's shown state, and the drawing switches, as one record.
    std::vector<bool> Shown() {
        std::vector<bool> kShown;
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
    const std::vector<bool> kBefore = Shown();
    for (std::uint32_t uiId = 0; uiId <= 260; uiId++) {
        if (uiId >= 9 && uiId <= 256 && WiredIds().count(uiId) != 0 && (uiId < 37 || uiId > 39)) {
            continue;
        }
        SCOPED_TRACE(uiId);
        const std::uint32_t uiHandled = Game().OnFrameWorkMessage(uiId, 1, 2);
        EXPECT_EQ(uiHandled, uiId >= 37 && uiId <= 39 ? 1u : 0u);
        EXPECT_EQ(Shown(), kBefore);
        EXPECT_FALSE(GetPendingDisplayChange());
    }
}

TEST_F(GameMessagesTest, TheWindowIdsToggleTheirWindowsAndTheGuardedTwinsWaitForTheFocus) {
    GameFrameWork& rkGame = Game();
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
        ASSERT_FALSE(kCase.m_pkWin->IsShow());
        Focus().m_bTextFocus = true;
        rkGame.OnFrameWorkMessage(kCase.m_uiId, 0, 0);
        EXPECT_EQ(kCase.m_pkWin->IsShow(), !kCase.m_bGuarded) << "with the focus in a text box";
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
        bool (GameFrameWork::*m_pfnGet)() const;
    } akCases[] = {
        {164, &GameFrameWork::GetDrawWindows},
        {165, &GameFrameWork::GetDrawHeadUpText},
        {166, &GameFrameWork::GetDrawDamageNumbers},
        {167, &GameFrameWork::GetDrawWorldLights},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiId);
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
        SetPendingDisplayChange(false);
        EXPECT_EQ(Game().OnFrameWorkMessage(kCase.m_uiId, 0, 0), 1u);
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
    SetDebugOutputEnabled(true);
    DebugOutputCapture kTrace;
    auto IsGreyed = [pkInventory](std::uint32_t uiSlot) {
        const InvWin* pkSlot = pkInventory->GetSlotButton(uiSlot);
        return pkSlot != nullptr && pkSlot->IsGreyed();
    };
    Game().OnFrameWorkMessage(222, 0, 0);
    EXPECT_TRUE(IsGreyed(0));
    EXPECT_TRUE(IsGreyed(143));
    Game().OnFrameWorkMessage(223, 0, 0);
    EXPECT_FALSE(IsGreyed(0));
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
        rkGame.OnFrameWorkMessage(uiId, 0, uiRecord);
        EXPECT_EQ(rkGame.GetPendingRecordCount(), 0u);
        EXPECT_EQ(Shown(), kBefore);
        // Freed already, and a number never given: nothing.
        const std::uint32_t uiOther = rkGame.AddPendingRecord(Name16("Cora"));
        rkGame.OnFrameWorkMessage(uiId, 0, uiRecord);
        rkGame.OnFrameWorkMessage(uiId, 0, uiOther + 1000);
        rkGame.OnFrameWorkMessage(uiId, 0, 0);
        EXPECT_EQ(rkGame.GetPendingRecordCount(), 1u) << "the other record waits on";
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
    game_request_test::RunOnPeers(
        {},
        {Payload(31, 1, Concat({kName, {0x30, 0x75}, Bytes(16, 0), Bytes(64, 0)})),
         Payload(2, 97, kName)},
        [&](GameFrameWork& rkGame) {
            const std::uint32_t uiPrison = rkGame.AddPendingRecord(Name16("Bryn"));
            const std::uint32_t uiName = rkGame.AddPendingRecord(Name16("Bryn"));
            rkGame.OnFrameWorkMessage(243, 0, uiPrison);
            rkGame.OnFrameWorkMessage(243, 0, uiPrison);
            rkGame.OnFrameWorkMessage(245, 0, uiName);
            rkGame.OnFrameWorkMessage(245, 0, uiName);
            rkGame.OnFrameWorkMessage(245, 0, 0);
            EXPECT_EQ(rkGame.GetPendingRecordCount(), 0u);
        });
}

} // namespace
