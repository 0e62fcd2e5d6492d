// The display lost under the whole client, as when the X server closes: Xlib's handler for a
// broken connection ends the process from inside the event pump with its report and status 1,
// while the application, its windows, scenes and shaders still live. The exit handlers and
// static destructors that run then must find nothing freed before them: each case ends the
// client at a point of the road in a process of its own and reads what that process wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "client/game/GameFrameWork.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/win32/Win32Testing.h"

namespace {

// What the process of a clean end writes: the closing display's report, and no report of a
// sanitizer (a use after free, undefined behaviour or a leak found at exit).
class CleanDisplayLossReport : public testing::MatcherInterface<const std::string&> {
public:
    bool MatchAndExplain(const std::string& kText,
                         testing::MatchResultListener* pkListener) const override {
        if (kText.find("X connection to ") == std::string::npos ||
            kText.find(" broken (explicit kill or server shutdown).") == std::string::npos) {
            *pkListener << "without the display's report";
            return false;
        }
        for (const char* pcReport :
             {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
            if (kText.find(pcReport) != std::string::npos) {
                *pkListener << "with a sanitizer's report";
                return false;
            }
        }
        return true;
    }
    void DescribeTo(std::ostream* pkStream) const override {
        *pkStream << "holds the display's report and no sanitizer's";
    }
};

testing::Matcher<const std::string&> IsCleanDisplayLossReport() {
    return testing::MakeMatcher(new CleanDisplayLossReport);
}

class RoadDisplayLossTest : public RoadEndToEndTest {
protected:
    void SetUp() override {
        // Each case runs the client again in a process started afresh, whose exit is the one
        // the program would have.
        m_kStyle = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        RoadEndToEndTest::SetUp();
    }
    void TearDown() override {
        RoadEndToEndTest::TearDown();
        GTEST_FLAG_SET(death_test_style, m_kStyle);
    }

    // LoseDisplayAfter
    //   Runs kRoad in the client's process, then takes the display away and runs a frame, whose
    //   message pump ends the process; a road that fails ends it with status 2 first.
    void LoseDisplayAfter(const std::function<bool()>& kRoad) {
        EXPECT_EXIT(
            {
                if (!kRoad()) {
                    std::exit(2);
                }
                LoseDisplayForTesting();
                Frame();
                std::exit(3);
            },
            testing::ExitedWithCode(1), IsCleanDisplayLossReport());
    }

    // ReachWorldList
    //   The launcher login until the world list has come and the login screen has drawn it.
    bool ReachWorldList() {
        if (!StartServer() || !StartClient() || !RunUntilServerLine("login > 3/10 73")) {
            return false;
        }
        RunUntil([] { return false; }, 5);
        return IsRunning(g_uiAccountFrameWorkId);
    }

    // ReachCharacterSelect
    //   The world list, Down and Return, until character select runs with its scene drawn.
    bool ReachCharacterSelect() {
        if (!ReachWorldList()) {
            return false;
        }
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        if (!RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); })) {
            return false;
        }
        RunUntil([] { return false; }, 5);
        return true;
    }

    // ReachHairShop
    //   Character select, Aldric (slot 0) clicked twice into the game, then the game's way into
    //   the hair shop, until the shop runs with its price table.
    bool ReachHairShop() {
        if (!ReachCharacterSelect()) {
            return false;
        }
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        if (!StandPixel(0, iX, iY)) {
            return false;
        }
        ClickAt(iX, iY);
        ClickAt(iX, iY);
        if (!RunUntil([] { return IsRunning(g_uiGameFrameWorkId); })) {
            return false;
        }
        auto* pkGame = NiDynamicCast<GameFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
        if (pkGame == nullptr) {
            return false;
        }
        pkGame->OpenBeautyShop();
        if (!RunUntil([] { return IsRunning(g_uiHairShopFrameWorkId); }) ||
            !RunUntilServerLine("worldmgr > 4/125 26")) {
            return false;
        }
        RunUntil([] { return false; }, 5);
        return true;
    }

private:
    std::string m_kStyle;
};

// The login screen with its account window, edit controls and shaders.
TEST_F(RoadDisplayLossTest, EndToEndTheDisplayClosingOnTheWorldListEndsTheClientCleanly) {
    LoseDisplayAfter([this] { return ReachWorldList(); });
}

// Character select with its scene and the characters on their stands, their geometry packed
// into the renderer's vertex buffers.
TEST_F(RoadDisplayLossTest, EndToEndTheDisplayClosingInCharacterSelectEndsTheClientCleanly) {
    LoseDisplayAfter([this] { return ReachCharacterSelect(); });
}

// The hair shop with its preview scene and its windows, the colour slots among them.
TEST_F(RoadDisplayLossTest, EndToEndTheDisplayClosingInTheHairShopEndsTheClientCleanly) {
    LoseDisplayAfter([this] { return ReachHairShop(); });
}

} // namespace
