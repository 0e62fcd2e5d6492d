// The login road's refusals and faults end to end: the whole client against the loopback test
// server, each refusal of the login server and the world manager and each fault of the login,
// world-manager and zone connections shown in its box and confirmed with a click on the box's
// button, as a player would. Every case starts a fresh server and a fresh client.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/services/TempFormat.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "tools/testserver/RoadHandlers.h"
#include "tools/testserver/TestServer.h"
#include "tools/testserver/road/ZoneDigests.h"

namespace {

// The display texts the boxes show, by id (the client's constants are not used, so that a
// wrong one of them shows here).
constexpr std::uint32_t kVersionRefusedText = 1044461400;
constexpr std::uint32_t kWorldRefusedTexts[6] = {675106106,  696749970,  4031394134,
                                                 1752997481, 3806589466, 54013222};
constexpr std::uint32_t kLoginErrorText = 438249035;
constexpr std::uint32_t kKickedText = 374499920;
constexpr std::uint32_t kLoginConnectFailedText = 3306018066;
constexpr std::uint32_t kLoginLostText = 3490256431;
constexpr std::uint32_t kWorldConnectFailedText = 1079140696;
constexpr std::uint32_t kWorldLostText = 3541308976;
constexpr std::uint32_t kZoneFailedText = 2155575422;
constexpr std::uint32_t kSelectLostText = 3474329675;

// Where a case's box leads once it is confirmed.
enum class Outcome {
    Quit,            // the program ends
    StayAtLogin,     // the login screen stays, nothing more happens
    BackToSelect,    // character select takes a start again
    ReachWorldList,  // no box: the road goes on to the world list
    ReachCharSelect, // no box: the road goes on to character select
    ReachGame,       // no box: the road goes on to the game
};

// How far the client is driven before the box is awaited.
enum class Stage { Login, WorldChoice, ZoneLogin };

class RoadLoginRefusalTest : public RoadEndToEndTest {
protected:
    void TearDown() override {
        StopApplication();
        m_spServer.reset();
        RoadEndToEndTest::TearDown();
    }

    // StartCase
    //   A fresh server on the data text with the fault lines, then a fresh client with the
    //   launcher token; false (a failure added) when either does not start.
    bool StartCase(const std::string& kData, const std::vector<std::string>& kFaults,
                   const char* pcToken = kToken) {
        StopApplication();
        m_spServer.reset();
        // What the program's own start finds: no record of an earlier run, and no framework
        // request the last client queued before it stopped (the manager outlives it here).
        for (int i = 0; i < 4; i++) {
            KtFrameWorkManager::GetInstance().RunCommands();
        }
        KtSessionInfo::Get().Reset();
        PlayerData::Get().Reset();
        MsgBoxAcknowledged = false;
        AccountFrameWork::ResetEnteredOnce();
        AccountFrameWork::ResetWorldListClock();
        dinput8::ResetInput();

        ZoneDigestSet kDigests;
        std::string kError;
        if (!LoadZoneDigests(m_kFolder.PathOf("ResSystem"), kDigests, kError)) {
            ADD_FAILURE() << kError;
            return false;
        }
        m_spServer = std::make_unique<RunningServer>();
        if (!m_spServer->Start(kData, kFaults, [&kDigests](TestServerConfig& kConfig) {
                InstallRoadHandlers(kConfig, kDigests);
            })) {
            return false;
        }
        const std::string kCommandLine = "-vqm_server 127.0.0.1 -p " +
                                         std::to_string(m_spServer->Port(ServerListener::Login)) +
                                         " -vqm_token " + pcToken;
        SetEngineCommandLine(kCommandLine.c_str());
        SetClock(m_dClock);
        if (!StartApplication()) {
            ADD_FAILURE() << "the client did not start";
            return false;
        }
        App()->OnIdle();
        return true;
    }

    // ServerLog
    //   The case server's lines, one an indented line.
    std::string ServerLog() const {
        std::string kLog;
        for (const std::string& kLine : m_spServer->Lines()) {
            kLog += "\n  " + kLine;
        }
        return kLog;
    }

    // CountLines / RunUntilLine
    //   How often the case server logged the line; frames until it has (a failure added
    //   with the server's log when it never does).
    int CountLines(std::string_view kLine) const {
        int iCount = 0;
        for (const std::string& kHave : m_spServer->Lines()) {
            iCount += kHave == kLine ? 1 : 0;
        }
        return iCount;
    }
    bool RunUntilLine(std::string_view kLine) {
        if (RunUntil([&] { return CountLines(kLine) > 0; })) {
            return true;
        }
        ADD_FAILURE() << "the server never logged \"" << kLine << "\"; its log:" << ServerLog();
        return false;
    }

    // Boxes
    //   The texts of the modal message boxes, first shown first, with their blanks taken out
    //   (the box breaks a text into lines at blanks).
    static std::vector<std::string> Boxes() {
        std::vector<std::string> kBoxes;
        for (const std::string& kBox : ModalMessageBoxes()) {
            kBoxes.push_back(Squeezed(kBox));
        }
        return kBoxes;
    }

    // BoxOf
    //   What Boxes shows for a one-button box of the text.
    static std::string BoxOf(const std::string& kText) { return Squeezed("1:" + kText); }

    static std::string Squeezed(const std::string& kText) {
        std::string kOut;
        for (char c : kText) {
            if (c != ' ') {
                kOut += c;
            }
        }
        return kOut;
    }

    // ConfirmBox
    //   Clicks the first button of the newest modal box and runs until it has gone; false
    //   when there is no box or it stays.
    bool ConfirmBox() {
        KtWindowManager& kWindows = KtWindowManager::GetInstance();
        KtMsgBoxWin* pkBox = NiDynamicCast<KtMsgBoxWin>(kWindows.GetModalWindow());
        if (pkBox == nullptr) {
            return false;
        }
        KtWinBut* pkButton = nullptr;
        std::int32_t iIndex = 0;
        for (KtWin* pkChild = pkBox->FirstChildWin(iIndex); pkChild != nullptr;
             pkChild = pkBox->FirstChildWin(iIndex)) {
            KtWinBut* pkBut = NiDynamicCast<KtWinBut>(pkChild);
            if (pkBut != nullptr && pkBut->GetCommandId() == 0) {
                pkButton = pkBut;
            }
        }
        if (pkButton == nullptr) {
            return false;
        }
        KtWinRect kRect{};
        pkButton->GetScreenRect(kRect);
        ClickAt((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2);
        const std::size_t uiBefore = kWindows.GetModalStack().size() + 1;
        return RunUntil([&] { return ModalMessageBoxes().size() < uiBefore; }, 60);
    }

    // RunFrames
    //   Runs iFrames frames.
    void RunFrames(int iFrames) {
        RunUntil([] { return false; }, iFrames);
    }

    // ChooseFirstWorld
    //   Once the world list has come: Down checks the first row, Return chooses it.
    bool ChooseFirstWorld() {
        if (!RunUntilLine("login > 3/10 " + std::to_string(1 + 18 * m_iWorldCount))) {
            return false;
        }
        RunFrames(5);
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        return RunUntilLine("login < 3/11 1");
    }

    // StartFirstCharacter
    //   In character select: a click on slot 0's stand selects, a second starts.
    bool StartFirstCharacter() {
        RunFrames(5);
        if (!StandPixel(0, m_iStandX, m_iStandY)) {
            return false;
        }
        ClickAt(m_iStandX, m_iStandY);
        ClickAt(m_iStandX, m_iStandY);
        return RunUntilLine("worldmgr < 4/1 1");
    }

    // DriveTo
    //   Drives the client to the stage at which the case's fault or refusal shows.
    bool DriveTo(Stage eStage) {
        if (eStage == Stage::Login) {
            return true;
        }
        if (!ChooseFirstWorld()) {
            return false;
        }
        if (eStage == Stage::WorldChoice) {
            return true;
        }
        return RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }) &&
               StartFirstCharacter();
    }

    // ExpectOutcome
    //   With a box: it is the only one and shows kText, it stays the only one, and once
    //   confirmed the client goes where the outcome says. Without one: the road goes on.
    void ExpectOutcome(const std::string& kText, Outcome eOutcome) {
        KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
        switch (eOutcome) {
        case Outcome::ReachWorldList:
            EXPECT_TRUE(RunUntilLine("login < 3/4 30"));
            EXPECT_TRUE(RunUntilLine("login > 3/10 " + std::to_string(1 + 18 * m_iWorldCount)));
            RunFrames(10);
            EXPECT_TRUE(Boxes().empty()) << Boxes().front();
            return;
        case Outcome::ReachCharSelect:
            EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }))
                << ServerLog();
            EXPECT_TRUE(Boxes().empty());
            return;
        case Outcome::ReachGame:
            EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); })) << ServerLog();
            EXPECT_TRUE(Boxes().empty());
            return;
        default:
            break;
        }
        if (!RunUntil([] { return !ModalMessageBoxes().empty(); })) {
            ADD_FAILURE() << "no box came; the server's log:" << ServerLog();
            return;
        }
        // A second outcome of the same failure would put its box on top within a few frames.
        RunFrames(15);
        EXPECT_EQ(Boxes(), std::vector<std::string>{BoxOf(kText)}) << ServerLog();
        EXPECT_FALSE(kManager.GetQuit());
        ASSERT_TRUE(ConfirmBox());
        RunFrames(3);
        switch (eOutcome) {
        case Outcome::Quit:
            EXPECT_TRUE(kManager.GetQuit());
            break;
        case Outcome::StayAtLogin:
            RunFrames(15);
            EXPECT_FALSE(kManager.GetQuit());
            EXPECT_TRUE(IsRunning(g_uiAccountFrameWorkId));
            EXPECT_TRUE(Boxes().empty());
            break;
        case Outcome::BackToSelect:
            EXPECT_FALSE(kManager.GetQuit());
            EXPECT_TRUE(IsRunning(g_uiCharSelectFrameWorkId));
            EXPECT_TRUE(Boxes().empty());
            // The character is still selected: one more click starts again.
            ClickAt(m_iStandX, m_iStandY);
            EXPECT_TRUE(RunUntil([&] { return CountLines("worldmgr < 4/1 1") == 2; }))
                << ServerLog();
            break;
        default:
            break;
        }
    }

    // DataWithWorlds
    //   The data file's text with its worlds replaced by the lines given.
    std::string DataWithWorlds(const std::vector<std::string>& kWorlds) {
        std::istringstream kIn(DefaultServerData());
        std::string kData;
        std::string kLine;
        while (std::getline(kIn, kLine)) {
            if (kLine.rfind("world ", 0) != 0) {
                kData += kLine + "\n";
            }
        }
        for (const std::string& kWorld : kWorlds) {
            kData += kWorld + "\n";
        }
        m_iWorldCount = static_cast<int>(kWorlds.size());
        return kData;
    }

    std::unique_ptr<RunningServer> m_spServer;
    // The worlds of the case's list (the data file has four).
    int m_iWorldCount = 4;
    std::int32_t m_iStandX = 0;
    std::int32_t m_iStandY = 0;
};

// TextOf
//   The display text of the id (read once the client has loaded its text tables); empty for 0.
std::string TextOf(std::uint32_t uiTextId) {
    return uiTextId == 0 ? std::string() : std::string(GetTextData(uiTextId));
}

TEST_F(RoadLoginRefusalTest, EndToEndEachLoginServerRefusalShowsItsTextAndQuitsOnConfirmation) {
    struct Case {
        std::string kName;
        std::string kExtra; // data lines after the data file's
        std::string kWorld; // the one world of the list
        const char* pcToken;
        Stage eStage;
        std::uint32_t uiTextId; // 0: an empty text
        bool bServerCode;       // the text is that of the server's 3/9 code
    };
    std::vector<Case> kCases = {
        {"version refused", "version 2006 4 28 0\n", "world 1 Aster 6 0", kToken, Stage::Login,
         kVersionRefusedText, false},
        {"client key refused", "clientkey FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n", "world 1 Aster 6 0",
         kToken, Stage::Login, kVersionRefusedText, false},
        {"unknown launcher token", "", "world 1 Aster 6 0", "NOSUCHTOKEN", Stage::Login, 0, true},
        {"a full world", "", "world 1 Aster 6 1", kToken, Stage::WorldChoice, kWorldRefusedTexts[0],
         false},
        {"world status 200", "", "world 1 Aster 200 0", kToken, Stage::WorldChoice, 0, false},
    };
    for (std::uint32_t uiStatus = 0; uiStatus < 6; uiStatus++) {
        kCases.push_back({"world status " + std::to_string(uiStatus), "",
                          "world 1 Aster " + std::to_string(uiStatus) + " 0", kToken,
                          Stage::WorldChoice, kWorldRefusedTexts[uiStatus], false});
    }
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.kName);
        ASSERT_TRUE(StartCase(DataWithWorlds({kCase.kWorld}) + kCase.kExtra, {}, kCase.pcToken));
        ASSERT_TRUE(DriveTo(kCase.eStage));
        const std::string kText = kCase.bServerCode
                                      ? GetServerErrorText(TestServer::LOGIN_REFUSED_CODE)
                                      : TextOf(kCase.uiTextId);
        ExpectOutcome(kText, Outcome::Quit);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(RoadLoginRefusalTest, EndToEndAWorldLoginRefusalShowsItsCodeInOctalAndStaysAtLogin) {
    ASSERT_TRUE(StartCase(DefaultServerData() + "account REFUSEDTOKEN1 -\nworldrefusal 8\n", {},
                          "REFUSEDTOKEN1"));
    ASSERT_TRUE(DriveTo(Stage::WorldChoice));
    ASSERT_TRUE(RunUntilLine("worldmgr < 3/15 82"));
    // The code 8 is shown in octal.
    ExpectOutcome(TextOf(kLoginErrorText) + " error_code: 10", Outcome::StayAtLogin);
    EXPECT_EQ(CountLines("worldmgr > 3/21 2"), 1);
    EXPECT_FALSE(IsRunning(g_uiLoginWorldNetFrameWorkId));
    // The world list is still shown: Escape leaves it, which ends a launcher login.
    PressKey(DIK_ESCAPE);
    EXPECT_TRUE(RunUntil([] { return KtFrameWorkManager::GetInstance().GetQuit(); }, 30));
}

TEST_F(RoadLoginRefusalTest, EndToEndASecondLoginOfTheAccountThenADropShowsTheKickedTextOnce) {
    // The server drops the client's login connection when the client asks for the world list
    // again (F5).
    ASSERT_TRUE(StartCase(DefaultServerData(), {"login close on 3/27"}));
    ASSERT_TRUE(RunUntilLine("login > 3/10 73"));
    RunFrames(5);

    // A second login of the same account on another connection: the server tells the first.
    TestClient kSecond;
    ASSERT_TRUE(kSecond.Connect(m_spServer->Port(ServerListener::Login)));
    ASSERT_TRUE(kSecond.ReceiveSeed());
    ASSERT_TRUE(kSecond.Send(3, 1, VersionBody()));
    ASSERT_EQ(kSecond.Receive().usCommand, 3);
    ASSERT_TRUE(kSecond.Send(3, 32, CredentialsBody(kToken)));
    ASSERT_TRUE(RunUntilLine("login > 3/23 2"));
    ASSERT_TRUE(RunUntil([] { return KtSessionInfo::Get().IsKicked(); }));
    RunFrames(5);
    EXPECT_TRUE(Boxes().empty()) << "the notice alone shows nothing";

    PressKey(DIK_F5);
    ASSERT_TRUE(RunUntilLine("login < 3/27 0"));
    ExpectOutcome(TextOf(kKickedText), Outcome::Quit);
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
}

// One fault of a connection: the fault line, how far the client is driven, the text its box
// shows (none for a fault the road rides out) and where the confirmed box leads.
struct FaultCase {
    const char* pcFault;
    Stage eStage;
    std::uint32_t uiTextId;
    Outcome eOutcome;
};

class RoadFaultTest : public RoadLoginRefusalTest {
protected:
    void RunFaultCases(const std::vector<FaultCase>& kCases) {
        for (const FaultCase& kCase : kCases) {
            SCOPED_TRACE(kCase.pcFault);
            ASSERT_TRUE(StartCase(DataWithWorlds({"world 1 Aster 6 0"}), {kCase.pcFault}));
            if (kCase.eOutcome != Outcome::ReachWorldList) {
                if (!DriveTo(kCase.eStage)) {
                    ADD_FAILURE() << "the road did not reach the fault's stage";
                    continue;
                }
            }
            ExpectOutcome(TextOf(kCase.uiTextId), kCase.eOutcome);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
};

TEST_F(RoadFaultTest, EndToEndEachFaultOfTheLoginConnectionShowsItsBoxAndQuitsOnConfirmation) {
    constexpr std::uint32_t kLost = kLoginLostText;
    RunFaultCases({
        {"login refuse", Stage::Login, kLoginConnectFailedText, Outcome::Quit},
        {"login close after 0", Stage::Login, kLost, Outcome::Quit},
        {"login reset on 3/1", Stage::Login, kLost, Outcome::Quit},
        {"login close on 3/32", Stage::Login, kLost, Outcome::Quit},
        {"login garbage short after 0", Stage::Login, kLost, Outcome::Quit},
        {"login garbage short on 3/4", Stage::Login, kLost, Outcome::Quit},
        {"login garbage long on 3/4", Stage::Login, kLost, Outcome::Quit},
        {"login garbage overlong on 3/4", Stage::Login, kLost, Outcome::Quit},
        {"login close on 3/11", Stage::WorldChoice, kLost, Outcome::Quit},
        {"login garbage short on 3/11", Stage::WorldChoice, kLost, Outcome::Quit},
        // Ridden out: replies held back, and an empty frame (the connection drops it).
        {"login delay 500", Stage::Login, 0, Outcome::ReachWorldList},
        {"login garbage empty on 3/1", Stage::Login, 0, Outcome::ReachWorldList},
    });
}

TEST_F(RoadFaultTest, EndToEndEachFaultOfTheWorldManagerLoginShowsItsBox) {
    constexpr std::uint32_t kLost = kWorldLostText;
    RunFaultCases({
        {"worldmgr refuse", Stage::WorldChoice, kWorldConnectFailedText, Outcome::StayAtLogin},
        {"worldmgr close after 0", Stage::WorldChoice, kLost, Outcome::Quit},
        {"worldmgr reset on 3/15", Stage::WorldChoice, kLost, Outcome::Quit},
        {"worldmgr garbage short after 0", Stage::WorldChoice, kLost, Outcome::Quit},
        {"worldmgr garbage short on 3/15", Stage::WorldChoice, kLost, Outcome::Quit},
        {"worldmgr garbage long on 3/15", Stage::WorldChoice, kLost, Outcome::Quit},
        {"worldmgr garbage overlong on 3/15", Stage::WorldChoice, kLost, Outcome::Quit},
        {"worldmgr delay 500", Stage::WorldChoice, 0, Outcome::ReachCharSelect},
        {"worldmgr garbage empty on 3/15", Stage::WorldChoice, 0, Outcome::ReachCharSelect},
    });
}

TEST_F(RoadFaultTest, EndToEndEachFaultOfTheZoneLoginShowsItsBoxAndGoesBackToCharacterSelect) {
    constexpr std::uint32_t kFailed = kZoneFailedText;
    RunFaultCases({
        {"zone0 refuse", Stage::ZoneLogin, kFailed, Outcome::BackToSelect},
        {"zone0 close after 0", Stage::ZoneLogin, kFailed, Outcome::BackToSelect},
        {"zone0 close on 6/1", Stage::ZoneLogin, kFailed, Outcome::BackToSelect},
        {"zone0 reset on 6/1", Stage::ZoneLogin, kFailed, Outcome::BackToSelect},
        {"zone0 garbage short after 0", Stage::ZoneLogin, kFailed, Outcome::BackToSelect},
        {"zone0 garbage short on 6/1", Stage::ZoneLogin, kFailed, Outcome::BackToSelect},
        {"zone0 garbage long on 6/1", Stage::ZoneLogin, kFailed, Outcome::BackToSelect},
        // The world manager's connection drops while the zone login waits for its replies.
        {"worldmgr close on 28/2", Stage::ZoneLogin, kSelectLostText, Outcome::Quit},
        {"zone0 delay 500", Stage::ZoneLogin, 0, Outcome::ReachGame},
        {"zone0 garbage empty on 6/1", Stage::ZoneLogin, 0, Outcome::ReachGame},
    });
}

} // namespace
