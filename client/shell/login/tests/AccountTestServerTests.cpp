// The account framework against the loopback test server: from the seed to the accepted world,
// with the world-select framework asked for at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/shell/login/tests/AccountTestSupport.h"
#include "client/ui/KtFrameWorkSet.h"
#include "tools/testserver/tests/TestServerFixture.h"

namespace {

using namespace accounttest;

class AccountTestServerTest : public AccountTest {
protected:
    // Count
    //   How many log lines equal kLine.
    std::size_t Count(const std::string& kLine) {
        const std::vector<std::string> kLines = m_kServer.Lines();
        return static_cast<std::size_t>(std::count(kLines.begin(), kLines.end(), kLine));
    }

    RunningServer m_kServer;
};

TEST_F(AccountTestServerTest, TheLoginRoadRunsFromTheSeedToTheWorldLogin) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.SetLauncherToken("TOKEN-A");
    kSession.SetLoginServerPort(m_kServer.Port(ServerListener::Login));
    ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
    ASSERT_TRUE(Login()->IsConnected());

    // 2/7, 3/1, 3/3, 3/32 and 3/4 lead to the world list.
    WorldSelectWin* pkList = m_spFrameWork->GetWorldSelectWin();
    ASSERT_TRUE(UpdateUntil([&] { return pkList->IsShow(); }));
    EXPECT_EQ(Count("login < 3/1 5"), 1u);
    EXPECT_EQ(Count("login < 3/32 85"), 1u);
    EXPECT_EQ(Count("login < 3/4 30"), 1u);
    ASSERT_EQ(kSession.GetWorldCount(), 4u);
    EXPECT_STREQ(kSession.GetWorld(0)->m_acName, "Aster");

    // Two choices before the answer send 3/11 once; the answer hands over to the world login.
    pkList->SelectRow(0);
    m_spFrameWork->SendWorldChoice();
    m_spFrameWork->SendWorldChoice();
    ASSERT_TRUE(UpdateUntil(
        [&] { return LastRequest().m_uiKind == KtFrameWorkManager::REQUEST_ACTIVATE; }));
    EXPECT_EQ(LastRequest().m_kMessage.m_uiFrameWorkId, g_uiLoginWorldNetFrameWorkId);
    EXPECT_EQ(Count("login < 3/11 1"), 1u);
    EXPECT_STREQ(World()->GetHost(), "127.0.0.1");
    EXPECT_EQ(World()->GetPort(), m_kServer.Port(ServerListener::WorldMgr));
    EXPECT_FALSE(Login()->IsConnected());
    EXPECT_FALSE(m_spFrameWork->IsWorldChoicePending());
    EXPECT_EQ(ModalBoxText(), "<none>");
    // The server's log carries neither the token nor the session block.
    for (const std::string& kLine : m_kServer.Lines()) {
        EXPECT_EQ(kLine.find("TOKEN-A"), std::string::npos) << kLine;
    }
}

TEST_F(AccountTestServerTest, AnUnknownTokenIsRefusedWithTheServerText) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    KtSessionInfo::Get().SetLauncherToken("NOBODY");
    KtSessionInfo::Get().SetLoginServerPort(m_kServer.Port(ServerListener::Login));
    ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
    ASSERT_TRUE(UpdateUntil([&] { return ModalBox() != nullptr; }));
    EXPECT_EQ(ModalBoxText(), GetServerErrorText(TestServer::LOGIN_REFUSED_CODE));
    EXPECT_TRUE(m_spFrameWork->IsQuitAfterConfirmation());
    EXPECT_FALSE(m_spFrameWork->GetWorldSelectWin()->IsShow());
}

} // namespace
