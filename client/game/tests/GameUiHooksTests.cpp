/*
 * Checks GameUiHooks from two sides: as a reader of game tables and as a bridge to the running
 * game framework. For the first, tests build raw rows, some cut off inside a field, write them to
 * a temporary file and load them into the table holders, then ask the hooks for the values. For
 * the second, a real framework is registered and called through GetGameHooks, and a scripted peer
 * checks the bytes that leave on the zone connection. The holders, the installed hooks and the
 * framework and network managers are process-wide, so the tests must reset them when they end.
 */
#include "client/game/GameUiHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "testkit/ScriptedPeer.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;

// Low byte first. The row must already reach past uiOffset + 1, as the helper does not extend it.
void PutU16(Row& kRow, std::size_t uiOffset, std::uint16_t usValue) {
    kRow[uiOffset] = static_cast<std::uint8_t>(usValue);
    kRow[uiOffset + 1] = static_cast<std::uint8_t>(usValue >> 8);
}

// Writes four bytes, lowest first: 0x00012345 becomes 45 23 01 00. The row must be long enough
// beforehand.
void PutU32(Row& kRow, std::size_t uiOffset, std::uint32_t uiValue) {
    for (std::size_t i = 0; i < 4; i++) {
        kRow[uiOffset + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
    }
}

// No terminator is copied. A short text ends because the row was filled with zeros, and a text as
// long as its field has no end mark at all.
void PutText(Row& kRow, std::size_t uiOffset, const std::string& kText) {
    std::memcpy(kRow.data() + uiOffset, kText.data(), kText.size());
}

// The tables the hooks read, written into a temporary folder and loaded into their holders.
class GameUiHooksTest : public ::testing::Test {
protected:
    // Releases the holders even when a test loaded only some of them. The test without tables
    // counts on finding them empty.
    void TearDown() override {
        ActionViewInfoHolder::ReleaseInstance();
        AbStateViewHolder::ReleaseInstance();
        AbStateTableHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
    }

    template <typename Holder>
    void Load(const char* pcName, const std::vector<Row>& kRows) {
        TableWriter kWriter(Holder::kVersion);
        // Each row is added with its own size, so one table can mix full rows with rows that are
        // cut off.
        for (const Row& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kFolder.PathOf(pcName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // An "ActionViewInfo" row of the id, icon and cell, uiSize bytes long.
    static Row ActionRow(std::uint8_t ucId, const std::string& kIcon, std::uint16_t usIndex,
                         std::size_t uiSize = 105) {
        // The row is first made at least 105 bytes long, filled, and only then cut to uiSize. The
        // writes stay inside the vector that way, even for a 100-byte row that ends in the middle
        // of the cell field.
        Row kRow(std::max<std::size_t>(uiSize, 105), 0);
        kRow[0] = ucId;
        PutText(kRow, GameUiHooks::kActionIconNameOffset, kIcon);
        PutU16(kRow, GameUiHooks::kActionIconIndexOffset, usIndex);
        kRow.resize(uiSize);
        return kRow;
    }

    static Row AbStateViewRow(std::uint16_t usId, const std::string& kIcon, std::int32_t iIndex,
                              std::uint32_t uiCategory, std::size_t uiSize = 527) {
        // Built long and cut afterwards like the action row. At 500 bytes the row no longer
        // reaches the category.
        Row kRow(std::max<std::size_t>(uiSize, 527), 0);
        PutU16(kRow, 0, usId);
        PutText(kRow, GameUiHooks::kAbStateViewIconNameOffset, kIcon);
        PutU32(kRow, GameUiHooks::kAbStateViewIconIndexOffset, static_cast<std::uint32_t>(iIndex));
        PutU32(kRow, GameUiHooks::kAbStateViewCategoryOffset, uiCategory);
        kRow.resize(uiSize);
        return kRow;
    }

    static Row IdAndU32Row(std::uint16_t usId, std::size_t uiOffset, std::uint32_t uiValue,
                           std::size_t uiSize) {
        // Makes room for the whole u32 before writing and cuts it after, so uiSize may end inside
        // the value.
        Row kRow(std::max(uiSize, uiOffset + 4), 0);
        PutU16(kRow, 0, usId);
        PutU32(kRow, uiOffset, uiValue);
        kRow.resize(uiSize);
        return kRow;
    }

    TempFolder m_kFolder;
    GameUiHooks m_kHooks;
};

TEST_F(GameUiHooksTest, ActionRowsGiveTheirIconWithinTheRow) {
    // The expected text is the full 32 characters, so the hook has to add the end mark itself and
    // must not read on into the next field.
    const std::string kLong(32, 'A'); // fills the field without a terminator
    Load<ActionViewInfoHolder>(
        "ActionViewInfo.brn",
        {ActionRow(3, "Emote01", 17), ActionRow(4, kLong, 2), ActionRow(5, "Short", 9, 100)});
    struct Case {
        std::uint32_t uiId;
        bool bFound;
        const char* pcIcon;
        std::uint16_t usIndex;
    };
    // 259 is 0x103. Cut to a byte it would be 3 and wrongly match the first row, so its absence
    // shows that the id is compared at 16 bits. 0x10003 does lose its upper half and finds row 3.
    const Case akCases[] = {
        {3, true, "Emote01", 17},
        {4, true, kLong.c_str(), 2},
        {5, false, "", 0},              // the row ends inside the cell field
        {6, false, "", 0},              // no row
        {259, false, "", 0},            // above the table's byte ids
        {0x10003, true, "Emote01", 17}, // the id's low 16 bits
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiId);
        KtActionViewInfo kInfo;
        ASSERT_EQ(m_kHooks.GetActionViewInfo(kCase.uiId, kInfo), kCase.bFound);
        if (kCase.bFound) {
            EXPECT_STREQ(kInfo.m_acIconName, kCase.pcIcon);
            EXPECT_EQ(kInfo.m_usIconIndex, kCase.usIndex);
        }
    }
}

TEST_F(GameUiHooksTest, AbStateRowsGiveIconCategoryAndKind) {
    Load<AbStateViewHolder>("AbStateView.brn",
                            {AbStateViewRow(7, "AbState01", 12, 4), AbStateViewRow(8, "-", 0, 1),
                             AbStateViewRow(9, "Buff", 3, 2, 500)});
    // Id 8 has a view row but no state row, and id 9 is cut short in both tables, so each hook
    // must judge its own table.
    Load<AbStateTableHolder>("AbState.brn",
                             {IdAndU32Row(7, GameUiHooks::kAbStateKindOffset, 0x00012345, 38),
                              IdAndU32Row(9, GameUiHooks::kAbStateKindOffset, 5, 36)});
    KtAbStateViewInfo kView;
    ASSERT_TRUE(m_kHooks.GetAbStateViewInfo(7, kView));
    EXPECT_STREQ(kView.m_acIconName, "AbState01");
    EXPECT_EQ(kView.m_iIconIndex, 12);
    EXPECT_EQ(kView.m_uiCategory, 4u);
    ASSERT_TRUE(m_kHooks.GetAbStateViewInfo(8, kView));
    EXPECT_STREQ(kView.m_acIconName, "-");
    EXPECT_FALSE(m_kHooks.GetAbStateViewInfo(9, kView)) << "the row ends before the category";
    // The same kView is passed on purpose: it still holds the "-" read for id 8, which shows that
    // the failed reads wrote nothing.
    EXPECT_FALSE(m_kHooks.GetAbStateViewInfo(65535, kView));
    EXPECT_STREQ(kView.m_acIconName, "-") << "a failed read leaves the fields";

    KtAbStateInfo kState;
    ASSERT_TRUE(m_kHooks.GetAbStateInfo(7, kState));
    EXPECT_EQ(kState.m_usKind, 0x2345) << "the low 16 bits of the kind";
    EXPECT_FALSE(m_kHooks.GetAbStateInfo(9, kState)) << "the row ends inside the kind";
    EXPECT_FALSE(m_kHooks.GetAbStateInfo(8, kState)) << "no row";
}

TEST_F(GameUiHooksTest, ItemRowsGiveTheirMaximumStack) {
    Load<ItemInfoHolder>("ItemInfo.brn",
                         {IdAndU32Row(40, GameUiHooks::kItemMaxStackOffset, 120, 120),
                          IdAndU32Row(41, GameUiHooks::kItemMaxStackOffset, 5, 108)});
    // 7 differs from both stack sizes in the table, 120 and 5, so a failed call that wrote the
    // value anyway would be noticed.
    std::uint32_t uiMax = 7;
    ASSERT_TRUE(m_kHooks.GetItemMaxStack(40, uiMax));
    EXPECT_EQ(uiMax, 120u);
    // Row 41 is in the table, so the refusal that follows comes from its length of 108 bytes and
    // not from a missing id.
    EXPECT_NE(GetItemInfo(41), nullptr);
    uiMax = 7;
    EXPECT_FALSE(m_kHooks.GetItemMaxStack(41, uiMax)) << "the row ends inside the field";
    EXPECT_FALSE(m_kHooks.GetItemMaxStack(42, uiMax));
    // 0x10028 is 65536 + 40, so both calls must return the same row pointer.
    EXPECT_EQ(GetItemInfo(0x10028), GetItemInfo(40)) << "the id's low 16 bits";
    EXPECT_EQ(GetAbStateInfo(0x10028), nullptr) << "no table";
    EXPECT_EQ(GetAbStateViewInfo(0x10028), nullptr);
    EXPECT_EQ(uiMax, 7u);
}

TEST_F(GameUiHooksTest, NothingIsFoundWithoutTheTables) {
    KtActionViewInfo kAction;
    KtAbStateViewInfo kView;
    KtAbStateInfo kState;
    std::uint32_t uiMax = 0;
    EXPECT_FALSE(m_kHooks.GetActionViewInfo(1, kAction));
    EXPECT_FALSE(m_kHooks.GetAbStateViewInfo(1, kView));
    EXPECT_FALSE(m_kHooks.GetAbStateInfo(1, kState));
    EXPECT_FALSE(m_kHooks.GetItemMaxStack(1, uiMax));
}

// The game framework registered with the framework manager, unregistered at the end.
class GameUiHooksFrameWorkTest : public ::testing::Test {
protected:
    // Once registered, the framework belongs to the manager and the test must not delete it. The
    // raw pointer is for access only. A returned id of 0 means that registering failed.
    void SetUp() override {
        m_pkGame = new GameFrameWork;
        ASSERT_NE(KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkGame), 0u);
    }
    void TearDown() override {
        m_aspPeers.clear();
        // The manager deletes the frameworks it holds.
        KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
        // RunCommands stands between the two so that work still queued at shutdown is carried out
        // before Init makes the manager usable for the next test.
        kManager.Shutdown();
        kManager.RunCommands();
        kManager.Init();
        KtNetManager::GetInstance().Shutdown();
        SetGameHooks(nullptr);
    }

    GameFrameWork* m_pkGame = nullptr;
    // Declared before the peers, so it is destroyed after them and the sockets are still usable
    // while the peers close.
    net_test::SocketLayer m_kSocketLayer;
    std::vector<std::unique_ptr<ScriptedPeer>> m_aspPeers;
};

TEST_F(GameUiHooksFrameWorkTest, SystemMessagesAndTheCancelRequestReachTheGameFrameWork) {
    SetGameHooks(&GameUiHooks::Instance());
    GetGameHooks().AddSystemMessage("You cannot cancel this.");
    // A null text still adds a line, an empty one, so the count below is 2.
    GetGameHooks().AddSystemMessage(nullptr);
    ASSERT_EQ(m_pkGame->GetSystemMessages().size(), 2u);
    EXPECT_EQ(m_pkGame->GetSystemMessages()[0].m_kText, "You cannot cancel this.");
    EXPECT_EQ(m_pkGame->GetSystemMessages()[1].m_kText, "");

    // Tried before any connection exists: the request must fail and not be kept for later, since
    // the peer expects a single payload.
    EXPECT_FALSE(m_pkGame->SendBattleRequest84(7)) << "no zone connection";
    KtNetManager& kNet = KtNetManager::GetInstance();
    ASSERT_TRUE(kNet.CreateConnections());
    m_aspPeers.push_back(std::make_unique<ScriptedPeer>(net_test::ScrambleTable()));
    ScriptedPeer& kZone = *m_aspPeers.back();
    kZone.Accept();
    ASSERT_TRUE(net_test::ConnectLoopback(*kNet.GetCurrentZoneConnection(), kZone.GetPort()));
    // The request goes out on the framework's own zone connection.
    ASSERT_TRUE(m_pkGame->AttachConnections());
    // Department 9, command 84: the opcode 9 << 10 | 84 = 0x2454, then the u16 kind.
    kZone.ExpectPayload({0x54, 0x24, 0x34, 0x12});
    GetGameHooks().RequestAbStateCancel(0x1234);
    // The peer compares the bytes on its side, so the result is known only once it has finished,
    // and its own failure text is then printed.
    EXPECT_TRUE(kZone.Finish()) << kZone.GetFailure();
}

TEST(GameUiHooksInstanceTest, WithoutTheFrameWorksHooksTheDefaultsAnswer) {
    // SetGameHooks returns the hooks that were set before, which lets the test restore them at its
    // end.
    KtGameHooks* pkBefore = SetGameHooks(&GameUiHooks::Instance());
    EXPECT_EQ(&GetGameHooks(), &GameUiHooks::Instance());
    SetGameHooks(nullptr);
    // The reference stays valid after null was set, and the failed cast shows that it now refers
    // to an object of another type.
    EXPECT_EQ(dynamic_cast<GameUiHooks*>(&GetGameHooks()), nullptr) << "the default answers";
    SetGameHooks(pkBefore);
}

} // namespace
