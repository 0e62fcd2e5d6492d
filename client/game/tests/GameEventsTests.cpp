// The window events on the sample data's window set and the capturing connections: the popup
// commands (the list hidden, the trade request by the target's handle, the card request with
// the name cut to 16 bytes, the commands that do nothing), the prepared requests on both
// connections and their refusal on a special map, the text lines, the logout to character
// selection with and without a world-manager connection, and the repair window's bag slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/CurrentCharRecord.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/DisplayText.h"
#include "client/services/PreparedRequest.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/PopupListWin.h"
#include "client/world/World.h"

namespace {

using game_request_test::Bytes;
using game_request_test::RunOnPeers;
using net_test::Payload;

// The handle the player's character goes by; the character manager finds it by that handle.
constexpr std::uint16_t kPlayerHandle = 0x1234;

// The uiSize bytes of a field holding the text, zero padded.
Bytes Field(const std::string& kText, std::size_t uiSize) {
    // The zero fill supplies the padding: "Member" in 16 bytes gives 6 letters and 10 zeros. A
    // text of uiSize bytes or more fills the field and leaves no terminator.
    Bytes kBytes(uiSize, 0);
    std::memcpy(kBytes.data(), kText.data(), std::min(kText.size(), uiSize));
    return kBytes;
}

// Raises window events through GameFrameWork::OnWindowEvent and checks the payloads the zone and
// world peers receive, the windows shown and the text lines added. Most tests walk a table whose
// rows hold the expected payloads per connection, and RunOnPeers runs the step for each row
// against them. The parameter of an event is an untyped pointer whose meaning depends on the event
// code, so several tests also pass null. The fixture changes process-wide state (the player
// pointer, the current record and the map mode), which TearDown puts back.
class GameEventsTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        KtNetManager::GetInstance().Shutdown();
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        // The trade cases rely on this handle: 0x1234 is found and travels low byte first, as 0x34
        // 0x12.
        m_kPlayer.SetHandle(kPlayerHandle);
        m_kPlayer.m_bIsMainChar = 1;
        CurrentCharRecord kRecord;
        kRecord.SetName("Brannoc");
        PlayerData::Get().SetCurrentRecord(kRecord.GetBytes());
    }
    void TearDown() override {
        // PlayerData outlives the test, so an empty record replaces the named one that SetUp
        // stored.
        CurrentCharRecord kEmpty;
        PlayerData::Get().SetCurrentRecord(kEmpty.GetBytes());
        // The prepared-request test ends in map mode 2, which would refuse zone requests in
        // whatever test came next.
        World::GetInstance().SetMapMode(0);
        g_PKMAINCHAR = m_pkPlayerBefore;
        KtNetManager::GetInstance().Shutdown();
        gamewindowstest::GameWindowsTest::TearDown();
    }

    // ShowPopup
    //   The window set made and its popup list shown; the list.
    static PopupListWin* ShowPopup(GameFrameWork& rkGame) {
        // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a
        // value. The callers assert the returned pointer instead.
        EXPECT_TRUE(rkGame.CreateGameWindows());
        PopupListWin* pkPopup = rkGame.GetPopupListWin();
        EXPECT_NE(pkPopup, nullptr);
        if (pkPopup != nullptr) {
            // The list has to be visible at the start, or a command that hides it could not be
            // told from one that leaves it alone.
            KtWindowManager::GetInstance().ShowWindow(pkPopup);
        }
        return pkPopup;
    }

    net_test::SocketLayer m_kSocketLayer;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(GameEventsTest, PopupCommandsSendTheirRequestsAndHideTheListWhereTheySay) {
    // Twenty letters for a 16-byte field: A to P are sent, Q to T are dropped, and no terminator
    // follows.
    const std::string kLongName = "ABCDEFGHIJKLMNOPQRST";
    struct Case {
        const char* m_pcName;
        GameFrameWork::PopupCommand m_kCommand;
        std::vector<Bytes> m_kZone;
        std::vector<Bytes> m_kWorld;
        bool m_bHidden;
    };
    // Hiding and sending are independent: a trade with an unknown handle hides the list but sends
    // nothing, while the loot modes send and leave it open. Codes 11 to 14 and 4242 get both a
    // name and a valid handle, so their silence can't be put down to a lacking target.
    const Case akCases[] = {
        {"trade with the character of the handle",
         {GameFrameWork::kPopupTrade, 0, nullptr, kPlayerHandle},
         {Payload(19, 1, {0x34, 0x12})},
         {},
         true},
        {"trade with a handle no character has", {1, 0, nullptr, 0x4321}, {}, {}, true},
        {"trade without a target", {1, 0, nullptr, 0xFFFF}, {}, {}, true},
        {"party invitation",
         {2, 0, "Member", 0xFFFF},
         {},
         {Payload(14, 2, Field("Member", 16))},
         true},
        {"party invitation without a name", {2, 0, "", 0xFFFF}, {}, {}, true},
        {"transformed", {8, 0, nullptr, 0xFFFF}, {Payload(4, 176)}, {}, false},
        {"cancel", {9, 0, nullptr, 0xFFFF}, {}, {}, true},
        {"loot mode 0", {15, 0, nullptr, 0xFFFF}, {}, {Payload(14, 75, {0x00})}, false},
        {"loot mode 1", {16, 0, nullptr, 0xFFFF}, {}, {Payload(14, 75, {0x01})}, false},
        {"card request, the name cut to 16 bytes",
         {GameFrameWork::kPopupCard, 0, kLongName.c_str(), 0xFFFF},
         {Payload(49, 1, Field("ABCDEFGHIJKLMNOP", 16))},
         {},
         false},
        {"11", {11, 0, "Member", kPlayerHandle}, {}, {}, false},
        {"12", {12, 0, "Member", kPlayerHandle}, {}, {}, false},
        {"13", {13, 0, "Member", kPlayerHandle}, {}, {}, false},
        {"14", {14, 0, "Member", kPlayerHandle}, {}, {}, false},
        {"an unknown code", {4242, 0, "Member", kPlayerHandle}, {}, {}, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers(kCase.m_kZone, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            PopupListWin* pkPopup = ShowPopup(rkGame);
            ASSERT_NE(pkPopup, nullptr);
            // A copy, because the event takes a pointer to non-const and the row is const.
            GameFrameWork::PopupCommand kCommand = kCase.m_kCommand;
            rkGame.OnWindowEvent(GameFrameWork::kEventPopupCommand, &kCommand, pkPopup);
            EXPECT_EQ(pkPopup->IsShow(), !kCase.m_bHidden);
            rkGame.DestroyGameWindows();
        });
    }
}

TEST_F(GameEventsTest, ThePopupListAsListenerReachesTheHandlerAndANullRecordDoesNothing) {
    RunOnPeers({Payload(19, 1, {0x34, 0x12})}, {}, [](GameFrameWork& rkGame) {
        PopupListWin* pkPopup = ShowPopup(rkGame);
        ASSERT_NE(pkPopup, nullptr);
        // Through the window's listener, as the list raises it.
        pkPopup->SetListener(&rkGame);
        // The null record goes first, while the list is still shown; after the trade a hidden list
        // would prove nothing about it.
        rkGame.OnWindowEvent(GameFrameWork::kEventPopupCommand, nullptr, pkPopup);
        EXPECT_TRUE(pkPopup->IsShow());
        GameFrameWork::PopupCommand kCommand{GameFrameWork::kPopupTrade, 0, nullptr, kPlayerHandle};
        // Notify passes the event on to the listener set above, so the framework handles it as in
        // a direct call. This gives the only 19/1 the peer expects.
        pkPopup->Notify(GameFrameWork::kEventPopupCommand, &kCommand, pkPopup);
        EXPECT_FALSE(pkPopup->IsShow());
        rkGame.DestroyGameWindows();
    });
}

TEST_F(GameEventsTest, PreparedRequestsGoOnTheirConnectionsAndTheZoneOneWaitsOnSpecialMaps) {
    const std::uint8_t aucBody[] = {0x0A, 0x0B};
    // Department 27, command 5 and two body bytes. The same request is raised for both
    // connections, so any difference comes from the event code.
    const PreparedRequest kRequest{27, 5, aucBody, sizeof(aucBody)};
    // Read from the text table, so the check follows the table's wording instead of repeating it.
    const std::string kRefused = GetTextData(GameFrameWork::kPreparedRefusedText);
    struct Case {
        std::uint32_t m_uiMapMode;
        std::vector<Bytes> m_kZone;
        std::vector<Bytes> m_kWorld;
        std::size_t m_uiLines;
    };
    // In map mode 0 both requests go out and no line is added. In mode 2 the zone request is
    // replaced by one refusal line, while the world request still goes.
    const Case akCases[] = {
        {0, {Payload(27, 5, {0x0A, 0x0B})}, {Payload(27, 5, {0x0A, 0x0B})}, 0},
        {2, {}, {Payload(27, 5, {0x0A, 0x0B})}, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiMapMode);
        // Set before the step runs, since the mode in force when the zone event arrives decides
        // between sending and refusing.
        World::GetInstance().SetMapMode(kCase.m_uiMapMode);
        RunOnPeers(kCase.m_kZone, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            rkGame.OnWindowEvent(GameFrameWork::kEventPreparedZone,
                                 const_cast<PreparedRequest*>(&kRequest), nullptr);
            rkGame.OnWindowEvent(GameFrameWork::kEventPreparedWorld,
                                 const_cast<PreparedRequest*>(&kRequest), nullptr);
            // A null request is no request.
            rkGame.OnWindowEvent(GameFrameWork::kEventPreparedZone, nullptr, nullptr);
            // The null events add neither payload nor line: in mode 2 the count stays at 1, so a
            // null zone request isn't even refused.
            rkGame.OnWindowEvent(GameFrameWork::kEventPreparedWorld, nullptr, nullptr);
            ASSERT_EQ(rkGame.GetSystemMessages().size(), kCase.m_uiLines);
            if (kCase.m_uiLines != 0) {
                EXPECT_EQ(rkGame.GetSystemMessages()[0].m_kText, kRefused);
            }
        });
    }
}

TEST_F(GameEventsTest, TextEventsAddTheirLinesAndOtherEventsChangeNothing) {
    RunOnPeers({}, {}, [](GameFrameWork& rkGame) {
        // Writable arrays, because a string literal is const and would not convert to the event's
        // pointer parameter.
        char acSystem[] = "You found a coin";
        char acInfo[] = "The gate opens";
        rkGame.OnWindowEvent(GameFrameWork::kEventSystemText, acSystem, nullptr);
        rkGame.OnWindowEvent(GameFrameWork::kEventInfoText, acInfo, nullptr);
        rkGame.OnWindowEvent(GameFrameWork::kEventSystemText, nullptr, nullptr);
        rkGame.OnWindowEvent(GameFrameWork::kEventInfoText, nullptr, nullptr);
        std::uint32_t uiValue = 3;
        // These codes come with a valid parameter, so they have no effect because of the code and
        // not because of a null pointer.
        for (const std::uint32_t uiCode : {0u, 13u, 15u, 21u, 26u, 37u, 53u, 75u, 0xFFFFFFFFu}) {
            rkGame.OnWindowEvent(uiCode, &uiValue, nullptr);
        }
        // Six more lines of events ran, yet just the two texts remain, in the order they were
        // raised.
        EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                  (std::vector<std::string>{"You found a coin", "The gate opens"}));
        EXPECT_FALSE(rkGame.IsLeavingToSelect());
    });
}

TEST_F(GameEventsTest, TheLogoutToSelectionSendsTheNoticeOnlyWithAWorldConnection) {
    struct Case {
        const char* m_pcName;
        bool m_bConnections;
        std::vector<Bytes> m_kZone;
        std::vector<Bytes> m_kWorld;
    };
    // With both connections 3/24 goes to each, and the world manager gets 3/31 after it. Without
    // them nothing is sent, but the framework must still start leaving.
    const Case akCases[] = {
        {"both connections",
         true,
         {Payload(3, 24, {0x01})},
         {Payload(3, 24, {0x01}), Payload(3, 31, {0x00})}},
        {"connections let go of", false, {}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers(kCase.m_kZone, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            if (!kCase.m_bConnections) {
                // Let go of before the event, so the logout meets null connections; the assertion
                // makes sure the case really tests that.
                rkGame.ReleaseConnections();
                ASSERT_EQ(rkGame.GetWorldConnection(), nullptr);
            }
            // The exit countdown raises it with the parameter 0.
            rkGame.OnWindowEvent(GameFrameWork::kEventLogoutToSelect, nullptr, nullptr);
            EXPECT_TRUE(rkGame.IsLeavingToSelect());
        });
    }
}

TEST_F(GameEventsTest, TheRepairWindowTakesOnlyABagSlot) {
    // Slot 3 lies inside the bag and 0xFFFF is the largest value the type holds. The expected
    // result is worked out from kBagSlotCount: a slot below it opens the window, any other leaves
    // it hidden.
    for (const std::uint16_t usSlot :
         {std::uint16_t{144}, std::uint16_t{0xFFFF}, std::uint16_t{3}}) {
        SCOPED_TRACE(usSlot);
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            ASSERT_TRUE(rkGame.CreateGameWindows());
            ItemRepairWin* pkRepair = rkGame.GetItemRepairWin();
            ASSERT_NE(pkRepair, nullptr);
            // Hidden at the start, so a window shown later was opened by the event.
            ASSERT_FALSE(pkRepair->IsShow());
            std::uint16_t usParameter = usSlot;
            rkGame.OnWindowEvent(GameFrameWork::kEventRepairSlot, &usParameter, nullptr);
            // The null event follows the real one: it must not be read as a slot, and for slot 3
            // it must not hide the window just opened.
            rkGame.OnWindowEvent(GameFrameWork::kEventRepairSlot, nullptr, nullptr);
            EXPECT_EQ(pkRepair->IsShow(), usSlot < GameFrameWork::kBagSlotCount);
            rkGame.DestroyGameWindows();
        });
    }
}

} // namespace
