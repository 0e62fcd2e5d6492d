// The guild list's row order (the third number, unsigned) and its previous-page request on the
// world-manager connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/shell/KtNetManager.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/windows/social/GuildListRows.h"
#include "client/windows/social/GuildListWin.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

GuildListRow RowWith(std::uint32_t uiThird) {
    GuildListRow kRow;
    kRow.m_akText[0] = "Guild";
    kRow.m_akText[1] = "Master";
    // The first two numbers run against the third so that a compare of the wrong one shows.
    kRow.m_auiNumber[0] = ~uiThird;
    kRow.m_auiNumber[1] = ~uiThird;
    kRow.m_auiNumber[2] = uiThird;
    return kRow;
}

TEST(GuildListRowLessTest, ComparesTheThirdNumberUnsigned) {
    const struct {
        std::uint32_t uiA, uiB;
        bool bLess;
    } kCases[] = {
        {5, 0x80000000u, true},           {0x80000000u, 5, false}, {0xFFFFFFFFu, 0, false},
        {0, 0xFFFFFFFFu, true},           {7, 7, false},           {4, 5, true},
        {0x7FFFFFFFu, 0x80000000u, true},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.uiA << " < " << kCase.uiB);
        EXPECT_EQ(GuildListRowLess(RowWith(kCase.uiA), RowWith(kCase.uiB)), kCase.bLess);
    }
}

TEST(GuildListRowLessTest, SortsARowWithTheTopBitSetAfterSmallNumbers) {
    std::vector<GuildListRow> kRows = {RowWith(0x80000001u), RowWith(5), RowWith(0x7FFFFFFFu),
                                       RowWith(0)};
    std::sort(kRows.begin(), kRows.end(), GuildListRowLess);
    std::vector<std::uint32_t> kThird;
    for (const GuildListRow& kRow : kRows) {
        kThird.push_back(kRow.m_auiNumber[2]);
    }
    EXPECT_EQ(kThird, (std::vector<std::uint32_t>{0, 5, 0x7FFFFFFFu, 0x80000001u}));
}

// The world-manager connection talking to a scripted peer.
class GuildListRequestTest : public testing::Test {
protected:
    void SetUp() override {
        m_kNet.Shutdown();
        ASSERT_TRUE(m_kNet.CreateConnections());
        m_spPeer = std::make_unique<ScriptedPeer>(ScrambleTable());
        m_spPeer->Accept();
        ASSERT_TRUE(ConnectLoopback(*m_kNet.GetWorldConnection(), m_spPeer->GetPort()));
        m_spWin = new GuildListWin;
    }
    void TearDown() override {
        m_spWin = nullptr;
        m_spPeer.reset();
        m_kNet.Shutdown();
    }

    SocketLayer m_kSocketLayer;
    KtNetManager& m_kNet = KtNetManager::GetInstance();
    std::unique_ptr<ScriptedPeer> m_spPeer;
    NiRefPtr<GuildListWin> m_spWin;
};

TEST_F(GuildListRequestTest, ThePreviousPageAsksForTheGuildListWithAnEmptyBody) {
    // 29/3 is opcode 29 << 10 | 3 = 0x7403, low byte first, and nothing after it; twice, as
    // each press sends one request.
    m_spPeer->ExpectPayload({0x03, 0x74});
    m_spPeer->ExpectPayload({0x03, 0x74});
    EXPECT_TRUE(m_spWin->RequestPrevPage());
    EXPECT_TRUE(m_spWin->RequestPrevPage());
    ASSERT_TRUE(FlushAll(*m_kNet.GetWorldConnection()));
    EXPECT_TRUE(m_spPeer->Finish()) << m_spPeer->GetFailure();
}

TEST_F(GuildListRequestTest, NothingIsSentWithoutTheConnections) {
    m_spPeer.reset();
    m_kNet.Shutdown();
    EXPECT_FALSE(m_spWin->RequestPrevPage());
}

} // namespace
