// The ground items' start-up step on the sample data folder: the shared icon shader and both
// large-item effects made and released at exit; either effect file missing fails the step with
// its text and starts nothing after it.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "client/characters/GroundItemManager.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/app/tests/StartupTestSupport.h"
#include "testkit/MessageBoxCapture.h"

namespace {

// The step that starts the ground items.
constexpr std::uint32_t kGroundItemStep = 20;

TEST_F(StartupTest, StartUpInitialisesTheGroundItemsAndExitReleasesThem) {
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(StartApplication());
    EXPECT_NE(g_kGroundItems.GetIconShader(), nullptr);
    EXPECT_NE(g_kGroundItems.GetLoopEffect(), nullptr);
    EXPECT_NE(g_kGroundItems.GetOnceEffect(), nullptr);
    StopApplication();
    EXPECT_EQ(g_kGroundItems.GetIconShader(), nullptr);
    EXPECT_EQ(g_kGroundItems.GetLoopEffect(), nullptr);
    EXPECT_EQ(g_kGroundItems.GetOnceEffect(), nullptr);
}

TEST_F(StartupTest, AMissingLargeItemEffectFailsTheGroundItemStep) {
    for (const char* pcFile :
         {"GroundItem/GrdNIFLargeEffect_Loop.nif", "GroundItem/GrdNIFLargeEffect_Noloop.nif"}) {
        SCOPED_TRACE(pcFile);
        const std::string kPath = m_kFolder.PathOf(pcFile);
        std::FILE* pkFile = std::fopen(kPath.c_str(), "rb");
        ASSERT_NE(pkFile, nullptr);
        std::vector<char> kBytes;
        for (int c = std::fgetc(pkFile); c != EOF; c = std::fgetc(pkFile)) {
            kBytes.push_back(static_cast<char>(c));
        }
        std::fclose(pkFile);
        ASSERT_EQ(std::remove(kPath.c_str()), 0);

        StepRecordingGameApp::ms_kSteps.clear();
        MessageBoxCapture kBoxes;
        EXPECT_FALSE(StartApplication());
        ASSERT_FALSE(StepRecordingGameApp::ms_kSteps.empty());
        EXPECT_EQ(StepRecordingGameApp::ms_kSteps.back(), kGroundItemStep);
        bool bShown = false;
        for (const MessageBoxCall& kCall : kBoxes.Calls()) {
            bShown = bShown || kCall.Text == KtGameApp::GetStartupFailureText(kGroundItemStep);
        }
        EXPECT_TRUE(bShown) << "DropItem Manager Initialize Fail!";
        StopApplication();
        ASSERT_TRUE(m_kFolder.WriteFile(pcFile, std::string_view(kBytes.data(), kBytes.size())));
    }
}

} // namespace
