// A lost connection during play: the zone's loss (unless the player is leaving to character
// select) or else the world manager's logs out of every server and shows its box once, with the
// kicked text when the server ended the login for another, whose OK posts message 26 to the
// game framework.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "testkit/ScriptedPeer.h"

namespace {

// One row of the table: the peer that hangs up, the state set before the check, and the text
// expected. m_pcName ends up in the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct LossCase {
    const char* m_pcName;
    bool m_bZoneLost;
    bool m_bLeaving;
    bool m_bKicked;
    std::uint32_t m_uiText; // 0: no box
};

// Neighbouring rows isolate one input: "kicked" differs from "zone" by the flag alone, which
// changes the text, and the two leaving rows show that leaving silences the zone's loss but not
// the world's.
const LossCase kLossCases[] = {
    {"zone", true, false, false, GameFrameWork::kZoneLostText},
    {"world", false, false, false, GameFrameWork::kWorldLostText},
    {"kicked", true, false, true, GameFrameWork::kKickedText},
    {"zoneWhileLeaving", true, true, false, 0},
    {"worldWhileLeaving", false, true, false, GameFrameWork::kWorldLostText},
};

class GameFrameWorkLossTest : public wmtest::WindowManagerTest,
                              public ::testing::WithParamInterface<LossCase> {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
    }
    // Runs even when an ASSERT has ended the test early, so the shared managers and the kicked
    // flag are put back here for the next case. The windows go first, while the message box data
    // still exists.
    void TearDown() override {
        Manager().Shutdown();
        KtNetManager::GetInstance().Shutdown();
        KtSessionInfo::Get().SetKicked(false);
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // ShownBoxes
    //   The message boxes shown.
    std::vector<KtMsgBoxWin*> ShownBoxes() {
        std::vector<KtMsgBoxWin*> kBoxes;
        for (KtWin* pkWin : Manager().GetShownWindows()) {
            if (auto* pkBox = dynamic_cast<KtMsgBoxWin*>(pkWin)) {
                kBoxes.push_back(pkBox);
            }
        }
        return kBoxes;
    }

    // Not used by name: as a member it is constructed before SetUp and destroyed after TearDown,
    // so it outlives the connections made in between.
    net_test::SocketLayer m_kSockets;
    std::optional<MsgBoxDataScope> m_kData;
};

TEST_P(GameFrameWorkLossTest, ALostConnectionShowsItsBoxOnce) {
    using namespace net_test;
    const LossCase& kCase = GetParam();
    {
        KtNetManager& kNet = KtNetManager::GetInstance();
        kNet.Shutdown();
        ASSERT_TRUE(kNet.CreateConnections());
        KtGameConnection* pkZone = kNet.GetCurrentZoneConnection();
        KtGameConnection* pkWorld = kNet.GetWorldConnection();
        ScriptedPeer kZonePeer(ScrambleTable());
        ScriptedPeer kWorldPeer(ScrambleTable());
        // Both peers get their steps before the client connects; just the one the case names is
        // also told to close, so the other gives no cause for a loss.
        kZonePeer.Accept();
        kWorldPeer.Accept();
        (kCase.m_bZoneLost ? kZonePeer : kWorldPeer).Close();
        ASSERT_TRUE(ConnectLoopback(*pkZone, kZonePeer.GetPort()));
        ASSERT_TRUE(ConnectLoopback(*pkWorld, kWorldPeer.GetPort()));
        KtSessionInfo::Get().SetKicked(kCase.m_bKicked);
        {
            // The inner scope destroys the framework before kNet.Shutdown() below, while the
            // network manager still holds the connections attached to it.
            GameFrameWork kGame;
            ASSERT_TRUE(kGame.AttachConnections());
            kGame.SetLeavingToSelect(kCase.m_bLeaving);
            KtGameConnection* pkLost = kCase.m_bZoneLost ? pkZone : pkWorld;
            // The close arrives asynchronously and is noticed by pumping, so this polls for up to
            // 100 waits of 10 ms, about one second, and stops as soon as the loss is seen.
            for (int i = 0; i < 100 && !pkLost->IsDisconnected(); i++) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                kGame.PumpConnections();
            }
            ASSERT_TRUE(pkLost->IsDisconnected());
            kGame.CheckLostConnections();
            // The second call finds the same loss still standing and must not add another box.
            kGame.CheckLostConnections();
            const std::vector<KtMsgBoxWin*> kBoxes = ShownBoxes();
            if (kCase.m_uiText == 0) {
                EXPECT_TRUE(kBoxes.empty());
            } else {
                ASSERT_EQ(kBoxes.size(), 1u) << "reported once";
                KtWinText* pkLine = kBoxes[0]->GetLine(0);
                ASSERT_NE(pkLine, nullptr);
                // The box's first line starts the text (a long one wraps onto the next).
                const char* pcExpected = GetTextData(kCase.m_uiText);
                const std::string kLine = pkLine->GetText() != nullptr ? pkLine->GetText() : "";
                EXPECT_FALSE(kLine.empty());
                // rfind with position 0 can match at the start only: for a text "abc def" the line
                // "abc" gives 0, while "def" gives npos. An empty line would match as well, hence
                // the check before it.
                EXPECT_EQ(std::string(pcExpected != nullptr ? pcExpected : "").rfind(kLine, 0), 0u)
                    << kLine;
                EXPECT_EQ(kBoxes[0]->GetTargetFrameWork(), &kGame);
                EXPECT_EQ(kBoxes[0]->GetAnswerRecord(0).m_uiMessage,
                          GameFrameWork::kLostConnectionOkMessage);
                EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
                EXPECT_FALSE(pkZone->IsConnected()) << "logged out of every server";
                EXPECT_FALSE(pkWorld->IsConnected());
                // OK: the immediate quit with code 0.
                KtFrameWorkManager& kFrames = KtFrameWorkManager::GetInstance();
                kFrames.Init();
                // The message is handed over directly, without pressing the button; the target and
                // answer record checked above cover the link from the box to this call.
                EXPECT_EQ(kGame.OnFrameWorkMessage(GameFrameWork::kLostConnectionOkMessage, 0, 0),
                          1u);
                EXPECT_TRUE(kFrames.GetQuit());
                EXPECT_EQ(kFrames.GetExitCode(), 0u);
            }
        }
        kNet.Shutdown();
        kZonePeer.Finish();
        kWorldPeer.Finish();
    }
}

// Makes one test per row, named after it, such as
// Cases/GameFrameWorkLossTest.ALostConnectionShowsItsBoxOnce/kicked, so a failure names its case
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, GameFrameWorkLossTest, ::testing::ValuesIn(kLossCases),
                         [](const ::testing::TestParamInfo<LossCase>& kInfo) {
                             return std::string(kInfo.param.m_pcName);
                         });

} // namespace
