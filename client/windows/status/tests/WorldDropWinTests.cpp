// The world drop target and the ground-drop request: which drags become a request and with
// what body, the request's start, answers and refused send, the targeting cancelled by a left
// click, and the window at the back taking only the drops no other window takes.

#include "client/windows/status/WorldDropWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/tests/InventoryTestData.h"
#include "client/ui/DragPayload.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ItemWinTestSupport.h"

namespace {

using itemwintest::Bytes;
using itemwintest::Posted;
using itemwintest::RecordSystemLine;
using itemwintest::Sent;
using itemwintest::SystemLines;

using inventory_test::InventoryTestData;

// The defaulted operator== lets a test compare the whole list of reports, values and order alike,
// with a literal such as {{kRing, 2}}.
struct QuestCount {
    std::uint16_t m_usItemId;
    std::uint32_t m_uiCount;
    bool operator==(const QuestCount&) const = default;
};

// The framework's services the drop target and the request use, recorded.
class RecordingHooks : public StatusWinHooks {
public:
    bool SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength) override {
        // The body is copied byte by byte, so the record stays good after the caller's buffer is
        // gone. It is made before the refusal is applied: a refused send still appears in m_kSent.
        const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
        m_kSent.push_back({usDepartment, usCommand, Bytes(pucBody, pucBody + uiLength)});
        return !m_bRefuse;
    }
    void PostFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA,
                              std::uint32_t uiB) override {
        m_kPosted.push_back({uiMessage, uiA, uiB});
    }
    std::uint32_t GetCursorMode() override { return m_uiCursorMode; }
    void TellQuestItemCount(std::uint16_t usItemId, std::uint32_t uiCount) override {
        m_kQuest.push_back({usItemId, uiCount});
    }
    void TakeBackAcademyReward(std::uint32_t uiIndex) override { m_kTakenBack.push_back(uiIndex); }

    // While true, SendRequest returns false to its caller, as if the request could not go out.
    bool m_bRefuse = false;
    // What GetCursorMode answers. Of the values 0, 1 and 2 tried below, 1 is the one with which a
    // left press posts a message.
    std::uint32_t m_uiCursorMode = 0;
    std::vector<Sent> m_kSent;
    std::vector<Posted> m_kPosted;
    std::vector<QuestCount> m_kQuest;
    std::vector<std::uint32_t> m_kTakenBack;
};

// Low byte first, whatever the host's byte order: 0x2405 becomes 05 24.
Bytes Le16(std::uint16_t usValue) {
    return {static_cast<std::uint8_t>(usValue), static_cast<std::uint8_t>(usValue >> 8)};
}

// Body
//   The 14-byte request body.
Bytes Body(std::uint16_t usKey, std::uint32_t uiCount, std::int32_t iX, std::int32_t iY) {
    // Two bytes of key, then count, X and Y with four bytes each, low byte first: 2 + 3 * 4 = 14.
    // The cast to unsigned keeps the bit pattern of a negative coordinate, so a Y of -3 is written
    // as FD FF FF FF.
    Bytes kBody = Le16(usKey);
    for (std::uint32_t uiValue :
         {uiCount, static_cast<std::uint32_t>(iX), static_cast<std::uint32_t>(iY)}) {
        for (int i = 0; i < 4; i++) {
            kBody.push_back(static_cast<std::uint8_t>(uiValue >> (8 * i)));
        }
    }
    return kBody;
}

// Requests
//   The ground-drop requests in the event tree.
std::vector<GroundDropRequest*> Requests() {
    // Looks at the root's direct children and keeps those that the cast accepts. The pointers are
    // borrowed: a finished request leaves the tree during FrameUpdate, so take a new list after
    // each update.
    std::vector<GroundDropRequest*> kRequests;
    const EventTreeNode::ChildList& kChildren = EventTreeNode::GetRoot().GetChildren();
    for (EventTreeNode::ChildList::Position kPos = kChildren.GetHeadPos(); kPos != nullptr;) {
        // GetNext also moves kPos on, which is why the loop has no step of its own.
        EventTreeNode* pkNode = kChildren.GetNext(kPos);
        if (auto* pkRequest = dynamic_cast<GroundDropRequest*>(pkNode)) {
            kRequests.push_back(pkRequest);
        }
    }
    return kRequests;
}

// Sets up the window with recorded hooks and a player at a known point. A consumed drop makes a
// request at once, but the request sends when FrameUpdate starts it. Tests therefore drop, look at
// Requests(), update, and then look at m_kHooks. The player, inventory, drag object and event tree
// are globals, so TearDown has to put each back for the next test.
class WorldDropWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kItems.emplace();
        ASSERT_TRUE(m_kItems->IsLoaded());
        // The recorder goes in before the window is created, and the hooks it replaces are kept so
        // that TearDown can put them back.
        m_pkPreviousHooks = SetStatusWinHooks(&m_kHooks);
        // The look-at point of a character without a model is its root's translation.
        m_kPlayer.SetPositionDirect(NiPoint3(12.7f, -3.9f, 5.0f));
        // The global borrows the fixture's member, so it has to be reset before the fixture is
        // destroyed.
        g_PKMAINCHAR = &m_kPlayer;
        m_pkWin = CreateWorldDropWin(2048, 1536, nullptr);
        ASSERT_NE(m_pkWin, nullptr);
    }

    void TearDown() override {
        // Requests still waiting for an answer are marked finished, and the update below removes
        // them from the tree. Left there, they would be counted by the next test's Requests().
        for (GroundDropRequest* pkRequest : Requests()) {
            pkRequest->SetState(EventTreeNode::kStateFinished);
        }
        EventTreeNode::FrameUpdate(0.0f);
        EXPECT_TRUE(Requests().empty());
        // The drag holders are locals of a test or members of the fixture, so the global pointer
        // must not outlive them.
        g_pkDragObject = nullptr;
        g_PKMAINCHAR = nullptr;
        // The slots are emptied before m_kKept gives up its references, so no slot still names an
        // item that may be gone. The second call is for house kind 16, which the item drag test
        // fills.
        g_kInventory.ClearAll();
        g_kInventory.ClearHouse16();
        m_kKept.clear();
        Manager().Shutdown();
        // Put back after the manager's shutdown, so the recorder is still installed while the
        // windows go away.
        SetStatusWinHooks(m_pkPreviousHooks);
        m_kItems.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Drop
    //   The drag of a payload offered to the window; whether it was consumed.
    bool Drop(const DragPayload& kPayload) {
        // The payload is copied into the fixture because the holder keeps a pointer to it; a
        // temporary from Payload() would be gone after the call. The drop position passed is 0, 0,
        // while the bodies expected below carry the player's point, so the mouse position plays no
        // part in them.
        m_kPayload = kPayload;
        m_kHolder = {&m_kPayload, nullptr, kPayload.m_uiCount, KT_DRAG_RECORD_ITEM};
        return m_pkWin->OnDrop(&m_kHolder, 0, 0);
    }

    // The flags default to an item drag. Cases that pass other flags show that the flags count as
    // well as the source kind.
    static DragPayload Payload(std::uint32_t uiKind, std::uint32_t uiIndex, std::uint32_t uiCount,
                               std::uint32_t uiFlags = DRAG_FLAGS_ITEM) {
        DragPayload kPayload;
        kPayload.m_uiSourceKind = uiKind;
        kPayload.m_uiSourceIndex = uiIndex;
        kPayload.m_uiCount = uiCount;
        kPayload.m_uiFlags = uiFlags;
        return kPayload;
    }

    // Keep
    //   Holds an item for the test's length.
    Item* Keep(std::uint16_t usId) {
        // The smart pointer in m_kKept holds a reference until TearDown, so the raw pointer
        // returned stays valid for the whole test body.
        m_kKept.push_back(InventoryTestData::Make(usId));
        return m_kKept.back();
    }

    // Optional, so the item data can be loaded in SetUp and dropped at a chosen point of TearDown,
    // after the items and windows.
    std::optional<InventoryTestData> m_kItems;
    RecordingHooks m_kHooks;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    MainChar m_kPlayer;
    WorldDropWin* m_pkWin = nullptr;
    DragPayload m_kPayload;
    DragHolder m_kHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
    std::vector<NiRefPtr<Item>> m_kKept;
};

TEST_F(WorldDropWinTest, TheWindowCoversTheScreenAndTakesDrops) {
    EXPECT_EQ(m_pkWin->GetX(), 0);
    EXPECT_EQ(m_pkWin->GetY(), 0);
    EXPECT_EQ(m_pkWin->GetWidth(), 2048u);
    EXPECT_EQ(m_pkWin->GetHeight(), 1536u);
    EXPECT_EQ(m_pkWin->GetName(), nullptr);
    EXPECT_EQ(m_pkWin->GetParentWin(), nullptr);
    EXPECT_TRUE(m_pkWin->IsAcceptDrop());
    EXPECT_TRUE(Manager().IsWindowAlive(m_pkWin));
}

TEST_F(WorldDropWinTest, ItemDragsBecomeGroundDropsOfTheirSlotAtThePlayersPoint) {
    using namespace inventory_test;
    // The slots filled here are the ones the keys below name. A key is the inventory kind times
    // 1024 plus the slot: house kind 3, slot 7 gives 0x0C00 + 7 = 0x0C07, and kind 13, slot 40
    // gives 0x3400 | 40. The bag's keys start at 0x2400 and the equipment's at 0x2000.
    g_kInventory.SetBagItem(Keep(kRing), 5);
    g_kInventory.SetEquipItem(Keep(kSword), 12);
    g_kInventory.SetHouseItem(3, 7, Keep(kHouseA));
    g_kInventory.SetHouseItem(13, 40, Keep(kHouseA));
    g_kInventory.SetHouseItem(14, 97, Keep(kHouseA));
    g_kInventory.SetHouseItem(16, 0, Keep(kHouseA));
    // Consumed and sent are separate expectations: a drag from an empty slot is consumed and makes
    // a request, yet sends nothing.
    struct Case {
        const char* m_pcName;
        DragPayload m_kPayload;
        bool m_bConsumed;
        std::vector<Sent> m_kSent;
    };
    // The player stands at 12.7, -3.9 and the coordinates are cut toward zero. Rounding down would
    // give -4 for Y, so the negative value tells the two apart.
    const std::int32_t iX = 12;
    const std::int32_t iY = -3;
    const Case akCases[] = {
        {"bag item", Payload(DRAG_SOURCE_BAG, 5, 3), true, {{12, 7, Body(0x2405, 3, iX, iY)}}},
        {"equipment", Payload(DRAG_SOURCE_EQUIP, 12, 1), true, {{12, 7, Body(0x200C, 1, iX, iY)}}},
        {"furniture A",
         Payload(DRAG_SOURCE_FURNITURE_A, 7, 1),
         true,
         {{12, 7, Body(0x0C07, 1, iX, iY)}}},
        {"furniture B (kind 15)",
         Payload(DRAG_SOURCE_FURNITURE_B, 40, 2),
         true,
         {{12, 7, Body(0x3400 | 40, 2, iX, iY)}}},
        {"furniture C",
         Payload(DRAG_SOURCE_FURNITURE_C, 97, 1),
         true,
         {{12, 7, Body(0x3800 | 97, 1, iX, iY)}}},
        {"furniture D",
         Payload(DRAG_SOURCE_FURNITURE_D, 0, 1),
         true,
         {{12, 7, Body(0x4000, 1, iX, iY)}}},
        // A request for a slot that holds nothing ends at its start.
        {"empty bag slot", Payload(DRAG_SOURCE_BAG, 6, 1), true, {}},
        {"bag index past the bag", Payload(DRAG_SOURCE_BAG, 200, 1), true, {}},
        {"equipment index past the slots", Payload(DRAG_SOURCE_EQUIP, 30, 1), true, {}},
        // Drags that are not items for the ground.
        {"action slot",
         Payload(DRAG_SOURCE_ACTION_WIN, 5, 0, DRAG_FLAGS_ACTION_COMMAND),
         false,
         {}},
        {"skill", Payload(DRAG_SOURCE_SKILL_BOOK, 5, 0, DRAG_FLAGS_SKILL), false, {}},
        {"quick-slot icon", Payload(DRAG_SOURCE_QUICK_SLOT, 2, 1), false, {}},
        {"compensation item", Payload(DRAG_SOURCE_COMPENSATION, 5, 1), false, {}},
        {"NPC storage item", Payload(DRAG_SOURCE_NPC_STORAGE, 5, 1), false, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        m_kHooks.m_kSent.clear();
        EXPECT_EQ(Drop(kCase.m_kPayload), kCase.m_bConsumed);
        const std::vector<GroundDropRequest*> kMade = Requests();
        ASSERT_EQ(kMade.size(), kCase.m_bConsumed ? 1u : 0u);
        EXPECT_TRUE(m_kHooks.m_kSent.empty()) << "sent when the event tree starts it";
        // This update starts the request, which either sends its body or, with no item in the
        // slot, ends.
        EventTreeNode::FrameUpdate(0.0f);
        EXPECT_EQ(m_kHooks.m_kSent, kCase.m_kSent);
        // The requests that sent wait for their answer; the others are gone.
        EXPECT_EQ(Requests().size(), kCase.m_kSent.size());
        // Answers never come in this test, so the waiting requests are finished by hand. Otherwise
        // the next case would find more than its own one request.
        for (GroundDropRequest* pkRequest : Requests()) {
            pkRequest->SetState(EventTreeNode::kStateFinished);
        }
        EventTreeNode::FrameUpdate(0.0f);
    }
    EXPECT_TRUE(m_kHooks.m_kTakenBack.empty());
}

TEST_F(WorldDropWinTest, DropsThatAreNotItemsAndAcademyRewardsAreNotConsumed) {
    // No payload at all: the icon views' own drag.
    KtDragObject kIconDrag{nullptr, nullptr, 1, KT_DRAG_RECORD_ICON};
    EXPECT_FALSE(m_pkWin->OnDrop(&kIconDrag, 0, 0));
    EXPECT_FALSE(m_pkWin->OnDrop(nullptr, 0, 0));

    // An academy reward goes back to the reward window.
    EXPECT_FALSE(Drop(Payload(DRAG_SOURCE_ACADEMY_REWARDS, 6, 1)));
    // The reward's index reaches the hook although OnDrop returns false, so the return value alone
    // does not show that nothing happened.
    EXPECT_EQ(m_kHooks.m_kTakenBack, std::vector<std::uint32_t>{6});
    // ... but not while its flags say it is no item.
    EXPECT_FALSE(Drop(Payload(DRAG_SOURCE_ACADEMY_REWARDS, 7, 1, DRAG_FLAGS_NPC_GOODS)));
    EXPECT_EQ(m_kHooks.m_kTakenBack, std::vector<std::uint32_t>{6});

    // Without a player there is no ground point.
    g_kInventory.SetBagItem(Keep(inventory_test::kRing), 5);
    // The bag slot is filled first, so the absent player is the one reason left for the drop to
    // fail.
    g_PKMAINCHAR = nullptr;
    EXPECT_FALSE(Drop(Payload(DRAG_SOURCE_BAG, 5, 1)));
    EXPECT_TRUE(Requests().empty());
    EventTreeNode::FrameUpdate(0.0f);
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
}

TEST_F(WorldDropWinTest, TheAnswerTellsTheQuestCountOnlyForItsResult) {
    using namespace inventory_test;
    // Two items of the same id lie in the bag, which is where the expected count of 2 comes from,
    // although the drag names slot 5 alone.
    g_kInventory.SetBagItem(Keep(kRing), 5);
    g_kInventory.SetBagItem(Keep(kRing), 9);
    struct Case {
        const char* m_pcName;
        Bytes m_kAnswer;
        std::vector<QuestCount> m_kQuest;
    };
    // The first two bytes decide: 01 03 leads to a report, and a third byte changes nothing. Any
    // of these answers finishes the request, reported or not.
    const Case akCases[] = {
        {"quest count", {0x01, 0x03}, {{kRing, 2}}},
        {"quest count with more", {0x01, 0x03, 0xFF}, {{kRing, 2}}},
        {"another result", {0x02, 0x03}, {}},
        {"zero", {0x00, 0x00}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        m_kHooks.m_kQuest.clear();
        ASSERT_TRUE(Drop(Payload(DRAG_SOURCE_BAG, 5, 1)));
        EventTreeNode::FrameUpdate(0.0f);
        ASSERT_EQ(Requests().size(), 1u);
        GroundDropRequest* pkRequest = Requests()[0];

        // Other answers and short bodies are not taken.
        EXPECT_FALSE(pkRequest->OnNetMessage(12, 9, 2, kCase.m_kAnswer.data()));
        // Each call breaks one condition: the command, the department, the length and the body
        // pointer. The request must stay started, or the real answer below would find nobody to
        // take it.
        EXPECT_FALSE(pkRequest->OnNetMessage(13, 8, 2, kCase.m_kAnswer.data()));
        EXPECT_FALSE(pkRequest->OnNetMessage(12, 8, 1, kCase.m_kAnswer.data()));
        EXPECT_FALSE(pkRequest->OnNetMessage(12, 8, 2, nullptr));
        EXPECT_EQ(pkRequest->GetState(), EventTreeNode::kStateStarted);

        EXPECT_TRUE(EventTreeNode::BroadcastNetMessageFromRoot(
            12, 8, static_cast<std::uint32_t>(kCase.m_kAnswer.size()), kCase.m_kAnswer.data()));
        EXPECT_EQ(m_kHooks.m_kQuest, kCase.m_kQuest);
        // The state is read before the next update, since that update takes the finished request
        // out of the tree.
        EXPECT_EQ(pkRequest->GetState(), EventTreeNode::kStateFinished);
        EventTreeNode::FrameUpdate(0.0f);
        EXPECT_TRUE(Requests().empty());
    }

    // The item gone by the time of the answer: nothing to tell.
    m_kHooks.m_kQuest.clear();
    ASSERT_TRUE(Drop(Payload(DRAG_SOURCE_BAG, 9, 1)));
    EventTreeNode::FrameUpdate(0.0f);
    // The slot is emptied between the send and the answer. Slot 5 still holds a ring, yet nothing
    // is reported, so the dragged slot is what counts when the answer arrives.
    g_kInventory.SetBagItem(nullptr, 9);
    const Bytes kAnswer = {0x01, 0x03};
    EXPECT_TRUE(EventTreeNode::BroadcastNetMessageFromRoot(12, 8, 2, kAnswer.data()));
    EXPECT_TRUE(m_kHooks.m_kQuest.empty());
}

TEST_F(WorldDropWinTest, ARefusedSendEndsTheRequestAtOnce) {
    g_kInventory.SetBagItem(Keep(inventory_test::kRing), 5);
    m_kHooks.m_bRefuse = true;
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(Drop(Payload(DRAG_SOURCE_BAG, 5, 1)));
    }
    // Requests do not replace each other: three drops of one slot give three waiting nodes. One
    // update then tries all three sends and removes all three nodes.
    EXPECT_EQ(Requests().size(), 3u);
    EventTreeNode::FrameUpdate(0.0f);
    EXPECT_EQ(m_kHooks.m_kSent.size(), 3u);
    EXPECT_TRUE(Requests().empty()) << "no request is left waiting for an answer";
}

TEST_F(WorldDropWinTest, AMessageBoxAnswerOfOneFinishesTheRequest) {
    g_kInventory.SetBagItem(Keep(inventory_test::kRing), 5);
    ASSERT_TRUE(Drop(Payload(DRAG_SOURCE_BAG, 5, 1)));
    EventTreeNode::FrameUpdate(0.0f);
    ASSERT_EQ(Requests().size(), 1u);
    GroundDropRequest* pkRequest = Requests()[0];
    std::int32_t iAnswer = 0;
    // Three events that must not finish the request: the right event with answer 0, another event
    // with answer 1, and the right event without an answer pointer.
    pkRequest->OnEvent(KtMsgBoxWin::kAnswerEvent, &iAnswer, nullptr);
    iAnswer = 1;
    pkRequest->OnEvent(27, &iAnswer, nullptr);
    pkRequest->OnEvent(KtMsgBoxWin::kAnswerEvent, nullptr, nullptr);
    EXPECT_EQ(pkRequest->GetState(), EventTreeNode::kStateStarted);
    pkRequest->OnEvent(KtMsgBoxWin::kAnswerEvent, &iAnswer, nullptr);
    EXPECT_EQ(pkRequest->GetState(), EventTreeNode::kStateFinished);
}

TEST_F(WorldDropWinTest, ALeftPressOnTheWorldCancelsTheItemTargeting) {
    // A window of 100 by 100 instead of the fixture's large one, so that the mouse X of 150 falls
    // outside it.
    WorldDropWin* pkWin = CreateWorldDropWin(100, 100, nullptr);
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        const char* m_pcName;
        std::int32_t m_iPressed;
        std::int32_t m_iX;
        std::uint32_t m_uiCursorMode;
        bool m_bPosted;
    };
    const Case akCases[] = {
        {"press while targeting", 1, 50, 1, true},
        {"two presses", 2, 50, 1, true},
        {"no press", 0, 50, 1, false},
        {"outside", 1, 150, 1, false},
        {"normal cursor", 1, 50, 0, false},
        {"another mode", 1, 50, 2, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        m_kHooks.m_kPosted.clear();
        m_kHooks.m_uiCursorMode = kCase.m_uiCursorMode;
        g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount = kCase.m_iPressed;
        g_kMousePos = {kCase.m_iX, 50};
        // Starts as true so that the check for false proves ProcessMouse wrote it, in the cases
        // that post as well as in the others.
        bool bHit = true;
        pkWin->ProcessMouse(bHit);
        EXPECT_FALSE(bHit);
        // One message however many presses were counted: the case with two presses also expects a
        // single post.
        EXPECT_EQ(m_kHooks.m_kPosted.size(), kCase.m_bPosted ? 1u : 0u);
        if (kCase.m_bPosted) {
            EXPECT_EQ(m_kHooks.m_kPosted[0], (Posted{252, 0, 0}));
        }
        // The press stays for whoever else reads it.
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, kCase.m_iPressed);
    }
    // The button table is global, so a count left here would look like a press to a later test.
    g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount = 0;
}

TEST_F(WorldDropWinTest, AtTheBackItTakesOnlyTheDropsNoOtherWindowTakes) {
    ASSERT_TRUE(Manager().ShowWindowAtBack(m_pkWin));
    EXPECT_EQ(m_pkWin->GetLayer(), KtWin::kBackgroundLayer);
    // Covers 100 to 150 on both axes: the point 120, 120 lies on it, while 400, 300 lies on the
    // world window alone.
    KtWin* pkOther = KtWin::CreateWindow(100, 100, 50, 50, nullptr, nullptr, 0);
    ASSERT_NE(pkOther, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkOther));
    ASSERT_EQ(Manager().GetShownWindows().front(), m_pkWin) << "drawn first, offered drops last";
    g_kInventory.SetBagItem(Keep(inventory_test::kRing), 5);

    // Over the other window: that window takes the drop and the drag ends.
    DragPayload kPayload = Payload(DRAG_SOURCE_BAG, 5, 1);
    DragHolder kHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
    BeginItemDrag(kHolder, kPayload, nullptr);
    // Both frames use the same point and differ in the last argument; after the pair the drag is
    // over.
    Frame(120, 120, true);
    Frame(120, 120, false);
    EXPECT_EQ(g_pkDragObject, nullptr);
    EXPECT_TRUE(Requests().empty());

    // Over the world: a request.
    BeginItemDrag(kHolder, kPayload, nullptr);
    Frame(400, 300, true);
    Frame(400, 300, false);
    EXPECT_EQ(g_pkDragObject, nullptr);
    EXPECT_EQ(Requests().size(), 1u);
}

} // namespace
