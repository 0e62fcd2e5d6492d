// The charged-item messages of department 36: the store slot limit (21 changes nothing, 20 is
// taken), additions kept as they came in arrival order, a removal of a key held by two records,
// the stat points a charged item gives back, bodies shorter than their fields, and on the
// sample data's windows the charged-item window redrawn (and shown on an addition).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/shell/ChargedEffectList.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinText.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/StoreSetting.h"
#include "platform/system/LittleEndian.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Handler = std::uint32_t (GameFrameWork::*)(std::uint32_t, const std::uint8_t*);

constexpr std::uint16_t kDepartment = 36;
constexpr std::uint8_t kSlotCountBefore = 7;

// Record
//   A 14-byte charged record: key, effect id, two values.
Bytes Record(std::uint32_t uiKey, std::uint16_t usEffect, std::uint32_t uiFirst,
             std::uint32_t uiSecond) {
    Bytes kBytes(ChargedEffectRecord::kWireSize);
    LittleEndian::StoreU32(kBytes.data(), uiKey);
    LittleEndian::StoreU16(kBytes.data() + 4, usEffect);
    LittleEndian::StoreU32(kBytes.data() + 6, uiFirst);
    LittleEndian::StoreU32(kBytes.data() + 10, uiSecond);
    return kBytes;
}

Bytes Key(std::uint32_t uiKey) {
    Bytes kBytes(4);
    LittleEndian::StoreU32(kBytes.data(), uiKey);
    return kBytes;
}

// Keys
//   The keys of the player's charged list, in order.
std::vector<std::uint32_t> Keys() {
    std::vector<std::uint32_t> kKeys;
    for (const ChargedEffectRecord* pk = ChargedEffectList::Get().GetHead(); pk != nullptr;
         pk = pk->m_pkNext) {
        kKeys.push_back(pk->m_uiKey);
    }
    return kKeys;
}

// Send
//   The message through the framework's dispatch; the whole body must count as consumed.
void Send(GameFrameWork& rkGame, std::uint16_t usCommand, const Bytes& kBody) {
    EXPECT_EQ(rkGame.OnNetMessage(kDepartment, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                  kBody.empty() ? nullptr : kBody.data()),
              kBody.size())
        << kDepartment << "/" << usCommand;
}

// The charged list, the store slot count and the player record put back around each test.
class ChargedStateScope {
public:
    ChargedStateScope() {
        ChargedEffectList::Get().Clear();
        PlayerData::Get().Reset();
        SetStoreSlotCount(kSlotCountBefore);
    }
    ~ChargedStateScope() {
        ChargedEffectList::Get().Clear();
        PlayerData::Get().Reset();
        SetStoreSlotCount(5);
    }
};

class GameChargedTest : public ::testing::Test {
protected:
    ChargedStateScope m_kState;
    GameFrameWork m_kGame;
};

TEST_F(GameChargedTest, TheStoreSlotLimitTakesCountsUpTo20AndIgnoresLargerOnes) {
    struct Case {
        std::uint8_t m_ucValue;
        std::uint8_t m_ucLimit;
    };
    const Case akCases[] = {
        {21, kSlotCountBefore}, {20, 20}, {255, kSlotCountBefore}, {0, 0}, {12, 12}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.m_ucValue));
        SetStoreSlotCount(kSlotCountBefore);
        Send(m_kGame, 16, Bytes{kCase.m_ucValue});
        EXPECT_EQ(GetStoreSlotCount(), kCase.m_ucLimit);
    }
}

TEST_F(GameChargedTest, AnAddedRecordIsKeptAsItCameAfterTheOthers) {
    Send(m_kGame, 3, Record(0x11223344, 7, 0x0A0B0C0D, 99));
    // A longer body adds its first 14 bytes.
    Bytes kLonger = Record(5, 65535, 0xFFFFFFFF, 0);
    kLonger.push_back(0xEE);
    Send(m_kGame, 3, kLonger);
    Send(m_kGame, 3, Record(0x11223344, 8, 1, 2));
    const ChargedEffectList& kList = ChargedEffectList::Get();
    ASSERT_EQ(kList.GetCount(), 3u) << "a key already held is appended again";
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{0x11223344, 5, 0x11223344}));
    const ChargedEffectRecord* pkFirst = kList.GetHead();
    EXPECT_EQ(pkFirst->m_usEffectId, 7u);
    EXPECT_EQ(pkFirst->m_auiValues[0], 0x0A0B0C0Du);
    EXPECT_EQ(pkFirst->m_auiValues[1], 99u);
    const ChargedEffectRecord* pkSecond = pkFirst->m_pkNext;
    EXPECT_EQ(pkSecond->m_usEffectId, 65535u);
    EXPECT_EQ(pkSecond->m_auiValues[0], 0xFFFFFFFFu);
    EXPECT_EQ(pkSecond->m_auiValues[1], 0u);
    EXPECT_EQ(kList.GetTail()->m_usEffectId, 8u);
}

TEST_F(GameChargedTest, RemovingAKeyHeldByTwoRecordsRemovesBothAndKeepsTheOrder) {
    for (const std::uint32_t uiKey : {5u, 6u, 5u, 7u}) {
        Send(m_kGame, 3, Record(uiKey, 1, 0, 0));
    }
    Send(m_kGame, 4, Key(5));
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{6, 7}));
    Send(m_kGame, 4, Key(9));
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{6, 7})) << "a key not held changes nothing";
    Send(m_kGame, 4, Key(7));
    Send(m_kGame, 4, Key(6));
    EXPECT_EQ(ChargedEffectList::Get().GetCount(), 0u);
    EXPECT_EQ(ChargedEffectList::Get().GetTail(), nullptr);
}

TEST_F(GameChargedTest, TheChargedStatResetClearsTheInvestedPointsAndSetsTheFreeOnes) {
    PlayerData& kPlayer = PlayerData::Get();
    for (const std::uint8_t ucValue : {std::uint8_t{9}, std::uint8_t{255}, std::uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(ucValue));
        for (std::uint32_t i = 0; i < 5; i++) {
            kPlayer.AddStatPoint(i, 1);
        }
        kPlayer.SetFreeStatPoints(-3);
        Send(m_kGame, 12, Bytes{ucValue});
        for (std::uint32_t i = 0; i < 5; i++) {
            EXPECT_EQ(kPlayer.GetStatPoints(i), 0u) << "stat " << i;
        }
        EXPECT_EQ(kPlayer.GetFreeStatPoints(), static_cast<std::int32_t>(ucValue))
            << "zero-extended";
    }
}

TEST_F(GameChargedTest, BodiesShorterThanTheirFieldsAreDroppedAndChangeNothing) {
    Send(m_kGame, 3, Record(5, 1, 0, 0));
    PlayerData::Get().AddStatPoint(2, 1);
    PlayerData::Get().SetFreeStatPoints(4);
    struct Case {
        std::uint16_t m_usCommand;
        Handler m_pfnHandler;
        Bytes m_kBody;
        std::uint32_t m_uiNeeded;
    };
    Bytes kShortRecord = Record(6, 1, 0, 0);
    kShortRecord.pop_back();
    const Case akCases[] = {
        {3, &GameFrameWork::OnChargedItemAdd, kShortRecord, 14},
        {3, &GameFrameWork::OnChargedItemAdd, {}, 14},
        {4, &GameFrameWork::OnChargedItemRemove, {5, 0, 0}, 4},
        {12, &GameFrameWork::OnChargedFlags, {}, 1},
        {16, &GameFrameWork::OnStoreSlotLimit, {}, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_usCommand) + " with " +
                     std::to_string(kCase.m_kBody.size()) + " bytes");
        DebugOutputCapture kTrace;
        Send(m_kGame, kCase.m_usCommand, kCase.m_kBody);
        const std::string kLine = "game message 36/" + std::to_string(kCase.m_usCommand) +
                                  " dropped: needs " + std::to_string(kCase.m_uiNeeded) +
                                  " bytes, has " + std::to_string(kCase.m_kBody.size());
        EXPECT_NE(kTrace.Text().find(kLine), std::string::npos) << kTrace.Text();
        // The handler itself, handed the short body, reads nothing past it either.
        const Bytes kBody = kCase.m_kBody;
        EXPECT_EQ((m_kGame.*kCase.m_pfnHandler)(static_cast<std::uint32_t>(kBody.size()),
                                                kBody.empty() ? nullptr : kBody.data()),
                  kBody.size());
        EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{5}));
        EXPECT_EQ(PlayerData::Get().GetStatPoints(2), 1u);
        EXPECT_EQ(PlayerData::Get().GetFreeStatPoints(), 4);
        EXPECT_EQ(GetStoreSlotCount(), kSlotCountBefore);
    }
}

// The same messages with the framework's windows made from the sample data.
class GameChargedWindowTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        ASSERT_TRUE(Game().CreateGameWindows());
        m_pkWin = Game().GetChargedItemWin();
        ASSERT_NE(m_pkWin, nullptr);
    }

    static bool IsListed(const KtWin* pkWin) {
        const std::vector<KtWin*>& kShown = Manager().GetShownWindows();
        return std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
    }

    // MarkStale / IsRedrawn
    //   A text on the first row that only a redraw clears (no row of the sample data names the
    //   test's effects, so a redraw empties the row).
    void MarkStale() { m_pkWin->GetRow(0)->m_spTerm->SetText("stale"); }
    bool IsRedrawn() const {
        const char* pcText = m_pkWin->GetRow(0)->m_spTerm->GetText();
        return pcText == nullptr || pcText[0] == '\0';
    }

    ChargedStateScope m_kState;
    ChargedItemWin* m_pkWin = nullptr;
};

TEST_F(GameChargedWindowTest, AnAdditionRedrawsAndShowsTheWindowARemovalOnlyRedrawsIt) {
    ASSERT_FALSE(IsListed(m_pkWin));
    Send(Game(), 3, Record(5, 1, 0, 0));
    EXPECT_TRUE(IsListed(m_pkWin));
    EXPECT_TRUE(m_pkWin->IsShow());
    // Already shown: the addition still redraws.
    MarkStale();
    Send(Game(), 3, Record(6, 1, 0, 0));
    EXPECT_TRUE(IsRedrawn());

    Manager().HideWindow(m_pkWin);
    MarkStale();
    Send(Game(), 4, Key(6));
    EXPECT_TRUE(IsRedrawn());
    EXPECT_FALSE(IsListed(m_pkWin)) << "a removal leaves the window hidden";
}

TEST_F(GameChargedWindowTest, ARemovalOfBothRecordsOfAKeyHoldsThePageToTheLastOneLeft) {
    for (const std::uint32_t uiKey : {1u, 2u, 3u, 4u, 5u, 3u}) {
        Send(Game(), 3, Record(uiKey, 1, 0, 0));
    }
    m_pkWin->NextPage();
    ASSERT_EQ(m_pkWin->GetPage(), 1u);
    Send(Game(), 4, Key(3));
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{1, 2, 4, 5}));
    EXPECT_EQ(m_pkWin->GetPage(), 0u) << "four records fill page 0 alone";
}

} // namespace
