// The game framework's message dispatch: the event tree first, then the one case of the
// department and command (consume-and-ignore, inline or handler), the fallback result without
// a case, and the least body every case needs, below which a message is dropped with one trace
// line.

#include "client/game/GameDispatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/TradeData.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// A node of the event tree that takes the messages of one department.
class TakingNode : public EventTreeNode {
public:
    // The department is fixed for the node's lifetime; messages of other departments are counted
    // but not taken.
    explicit TakingNode(std::uint32_t uiDepartment) : m_uiDepartment(uiDepartment) {}
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                      const std::uint8_t* pucBody) override {
        static_cast<void>(uiCommand);
        static_cast<void>(uiLength);
        static_cast<void>(pucBody);
        // Counted before the department is compared, so m_uiSeen is the number of messages offered
        // to the node, not of those it took.
        m_uiSeen++;
        return uiDepartment == m_uiDepartment;
    }
    std::uint32_t m_uiDepartment;
    std::uint32_t m_uiSeen = 0;
};

// Sends messages straight into a GameFrameWork, with or without a listening node in the event
// tree. PlayerData, TradeData and the tree's root are shared by the whole process, so they are put
// back around each test.
class GameDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerData::Get().Reset();
        TradeData::Get().Reset();
    }
    void TearDown() override {
        // Only tests that called Listen have a node. The root outlives the test, so a node left in
        // it would go on taking messages in later tests.
        if (m_spNode != nullptr) {
            EventTreeNode::GetRoot().RemoveChild(m_spNode);
        }
        PlayerData::Get().Reset();
        TradeData::Get().Reset();
    }

    // Listen
    //   A node taking the department's messages joins the tree.
    TakingNode& Listen(std::uint32_t uiDepartment) {
        // To be called once per test: m_spNode holds a single node, and TearDown removes only that
        // one.
        m_spNode = new TakingNode(uiDepartment);
        EventTreeNode::GetRoot().AddChild(m_spNode);
        // The smart pointer is first turned into its plain base pointer, then cast down. The
        // reference stays valid as long as m_spNode holds the node.
        return *static_cast<TakingNode*>(static_cast<EventTreeNode*>(m_spNode));
    }

    // Returns what the dispatch reports as consumed: the body's length when the whole message is
    // taken, 0 as the fallback. An empty body is passed as a null pointer with length 0.
    std::uint32_t Send(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                       std::vector<std::uint8_t> kBody) {
        return m_kGame.OnNetMessage(uiDepartment, uiCommand,
                                    static_cast<std::uint32_t>(kBody.size()),
                                    kBody.empty() ? nullptr : kBody.data());
    }

    GameFrameWork m_kGame;
    EventTreeNodePtr m_spNode;
};

TEST_F(GameDispatchTest, ConsumeAndIgnoreCasesCountTheWholeBody) {
    const std::uint16_t akCases[][2] = {
        {4, 198}, {8, 4},   {8, 6},   {12, 19}, {12, 57}, {15, 5},  {17, 15}, {18, 43},
        {19, 23}, {19, 33}, {22, 10}, {22, 12}, {22, 25}, {27, 1},  {27, 2},  {35, 2},
        {35, 78}, {35, 81}, {35, 84}, {35, 87}, {35, 88}, {36, 14}, {36, 15},
    };
    for (const auto& ausCase : akCases) {
        SCOPED_TRACE(std::to_string(ausCase[0]) + "/" + std::to_string(ausCase[1]));
        EXPECT_EQ(Send(ausCase[0], ausCase[1], {1, 2, 3, 4, 5}), 5u);
        // The length alone could also come from a handler that reads all five bytes, so the table
        // entry is checked to be of the ignoring kind.
        const GameMessageCase* pkCase = GetGameDispatchTable().Find(ausCase[0], ausCase[1]);
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_IGNORE);
    }
}

TEST_F(GameDispatchTest, MessagesWithoutACaseGetTheFallbackResult) {
    struct Case {
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
    } akCases[] = {{1, 5}, {50, 2}, {43, 1}, {2, 1000}, {0, 0}, {63, 1023}};
    // 0, 1, 50 and 63 lie outside the departments 2 to 49 the table accepts; 43/1 and 2/1000 lie
    // inside but have no case. Both sorts give 0.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiDepartment) + "/" +
                     std::to_string(kCase.m_uiCommand));
        EXPECT_EQ(Send(kCase.m_uiDepartment, kCase.m_uiCommand, {9, 9, 9}), 0u);
    }
    // A listener that takes department 43's messages (the dice game) makes them consumed.
    TakingNode& kDice = Listen(43);
    EXPECT_EQ(Send(43, 1, {9, 9, 9}), 3u);
    EXPECT_EQ(Send(44, 1, {9, 9, 9}), 0u);
    // The 44/1 message was offered to the node as well, which refused it; hence 2 and not 1.
    EXPECT_EQ(kDice.m_uiSeen, 2u);
}

TEST_F(GameDispatchTest, InlineCasesChangeTheirStateAndAnswer) {
    // 3/21 clears the leaving flag either way; its result is the fallback.
    m_kGame.SetLeavingToSelect(true);
    EXPECT_EQ(Send(3, 21, {1, 2}), 0u);
    EXPECT_FALSE(m_kGame.IsLeavingToSelect());
    Listen(3);
    m_kGame.SetLeavingToSelect(true);
    // The fallback result depends on the listener: 2, the body's length, when a node takes the
    // message, 0 when none does. The flag is cleared both times.
    EXPECT_EQ(Send(3, 21, {1, 2}), 2u);
    EXPECT_FALSE(m_kGame.IsLeavingToSelect());

    // 4/91: the first byte, zero-extended.
    EXPECT_EQ(Send(4, 91, {200, 7}), 2u);
    // 200 would come out as -56 if the byte were read as signed. The second byte, 7, has no part
    // in the value.
    EXPECT_EQ(PlayerData::Get().GetFreeStatPoints(), 200);

    // The trade flags.
    EXPECT_EQ(Send(19, 27, {}), 0u);
    EXPECT_EQ(TradeData::Get().GetOwnLock(), 1);
    Send(19, 28, {});
    EXPECT_EQ(TradeData::Get().GetPartnerFlag(), 1);
    Send(19, 30, {});
    EXPECT_EQ(TradeData::Get().GetPartnerFlag(), 0);
    Send(19, 34, {});
    EXPECT_EQ(TradeData::Get().GetFinalFlag(), 1);

    // The action state, the pick-up byte and the hostility bits.
    EXPECT_EQ(Send(9, 53, {0}), 1u);
    EXPECT_EQ(m_kGame.GetActionState(), 3u);
    // Set first, so that the 0 read afterwards is the message's doing.
    g_kInventory.SetPickUpPending(1);
    Send(12, 26, {});
    EXPECT_EQ(g_kInventory.GetPickUpPending(), 0);
    MainChar kPlayer;
    // The global is pointed at a local character for these two messages and must be put back
    // before kPlayer goes out of scope.
    MainChar* pkBefore = g_PKMAINCHAR;
    g_PKMAINCHAR = &kPlayer;
    kPlayer.m_ucPvpFlags = 3;
    Send(6, 19, {});
    // 3 has bits 1 and 2 set. 6/19 clears bit 2 and leaves 1; 6/25 clears bit 1 and leaves 2.
    EXPECT_EQ(kPlayer.m_ucPvpFlags, 1);
    kPlayer.m_ucPvpFlags = 3;
    Send(6, 25, {});
    EXPECT_EQ(kPlayer.m_ucPvpFlags, 2);
    g_PKMAINCHAR = pkBefore;

    // 2/18 and 8/72 without a casting bar only count their body.
    EXPECT_EQ(Send(2, 18, {1, 2, 3}), 3u);
    EXPECT_EQ(Send(8, 72, {1}), 1u);
}

TEST_F(GameDispatchTest, AHandledMessageThatAListenerTakesStillReachesItsHandler) {
    TakingNode& kNode = Listen(12);
    // 12/14 with a result the inventory's handler reads; consumed by the handler.
    EXPECT_EQ(Send(12, 14, {0, 0, 5}), 3u);
    EXPECT_EQ(kNode.m_uiSeen, 1u);
}

TEST_F(GameDispatchTest, EveryCaseTakesItsLeastBodyAndDropsAShorterOne) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    ASSERT_FALSE(kTable.GetCases().empty());
    for (const GameMessageCase& kCase : kTable.GetCases()) {
        const std::string kName =
            std::to_string(kCase.m_usDepartment) + "/" + std::to_string(kCase.m_usCommand);
        SCOPED_TRACE(kName);
        // Find has to return the very entry in the list, not an equal copy, which also shows that
        // no second case hides behind the same numbers.
        EXPECT_EQ(kTable.Find(kCase.m_usDepartment, kCase.m_usCommand), &kCase);
        DebugOutputCapture kTrace;
        // One byte more than the least, all zero, so no case may report this body as too short.
        std::vector<std::uint8_t> kBody(kCase.m_uiLeastBody + 1, 0);
        const std::uint32_t uiTaken = Send(kCase.m_usDepartment, kCase.m_usCommand, kBody);
        // The result isn't fixed here: a case may take the whole body, part of it, or give the
        // fallback 0.
        EXPECT_LE(uiTaken, kBody.size());
        EXPECT_EQ(kTrace.Text().find("dropped"), std::string::npos) << kTrace.Text();
        // Nothing is shorter than an empty body, and 0 - 1 below would wrap round to a huge
        // unsigned size.
        if (kCase.m_uiLeastBody == 0) {
            continue;
        }
        kTrace.Clear();
        kBody.assign(kCase.m_uiLeastBody - 1, 0);
        // A dropped message still counts as consumed over its whole length.
        EXPECT_EQ(Send(kCase.m_usDepartment, kCase.m_usCommand, kBody), kBody.size());
        // The full text is compared, so a second line would fail too. A case needing 4 bytes and
        // given 3 ends in "needs 4 bytes, has 3".
        EXPECT_EQ(kTrace.Text(), "game message " + kName + " dropped: needs " +
                                     std::to_string(kCase.m_uiLeastBody) + " bytes, has " +
                                     std::to_string(kBody.size()) + "\n");
    }
    PlayerData::Get().Reset();
}

TEST(GameDispatchTableTest, CasesAreAddedOnceAndOnlyInsideTheDepartments) {
    GameDispatchTable kTable;
    EXPECT_TRUE(kTable.AddIgnored(2, 5));
    EXPECT_FALSE(kTable.AddIgnored(2, 5)) << "one case per command";
    // The limits are tried on both sides: departments 1 and 50 are refused, 2 and 49 accepted;
    // command 1024 is refused, 1023 accepted.
    EXPECT_FALSE(kTable.AddIgnored(1, 5));
    EXPECT_FALSE(kTable.AddIgnored(50, 5));
    EXPECT_FALSE(kTable.AddIgnored(49, 1024));
    EXPECT_TRUE(kTable.AddIgnored(49, 1023));
    // A case without a function to call is refused rather than stored.
    EXPECT_FALSE(kTable.AddHandler(3, 1, 0, nullptr));
    // Just the two successful additions, 2/5 and 49/1023; refused ones leave no trace.
    EXPECT_EQ(kTable.GetCases().size(), 2u);
    EXPECT_EQ(kTable.Find(2, 6), nullptr);
    EXPECT_EQ(kTable.Find(3, 5), nullptr);
    // A department beyond the table gives null, the same answer as an empty place inside it.
    EXPECT_EQ(kTable.Find(70, 5), nullptr);
    ASSERT_NE(kTable.Find(49, 1023), nullptr);
    EXPECT_EQ(kTable.Find(49, 1023)->m_usCommand, 1023);
}

} // namespace
