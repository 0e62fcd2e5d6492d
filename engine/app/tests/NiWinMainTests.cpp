/*
 * Runs WinMain from start to end with small applications made for the purpose and checks what they
 * saw and what was left behind. WinMain creates and destroys the application itself, so an
 * application leaves its findings in globals or statics, which the tests read after the return.
 * The fixture makes a temporary folder both the working directory and the client folder, so that a
 * test decides whether cmdline.txt exists and what it holds. One application fails in Initialize
 * on purpose; another draws three frames and then quits.
 */
#include "engine/app/NiWinMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/tests/AppTestSupport.h"
// The engine libraries the program starts, so that WinMain starts and stops them as it does there.
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/ClientPath.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"

using app_test::AppTest;

namespace {

// What the last run's application saw and did.
struct RunRecord {
    std::vector<std::string> m_kArgs;
    bool m_bHadCommandLine = false;
    bool m_bFull = false;
    bool m_bNVPerf = false;
    bool m_bRefRast = false;
    bool m_bTerminated = false;
    bool m_bDestroyed = false;
};
// Outlives the application, which is already destroyed when WinMain returns. SetUp clears it
// before each test.
RunRecord g_kRecord;

// An application whose Initialize records the command line and fails.
class RecordingApp : public NiApplication {
public:
    RecordingApp() : NiApplication("Recording", 640, 480) {}
    ~RecordingApp() override { g_kRecord.m_bDestroyed = true; }

    // Records the state and then fails, so the run ends without a frame. The switches are read
    // through the application's own getters, which shows that they were applied before Initialize
    // was called.
    bool Initialize() override {
        NiCommandLine* pkLine = NiApplication::ms_pkCommandLine;
        g_kRecord.m_bHadCommandLine = pkLine != nullptr;
        if (pkLine != nullptr) {
            // Starts at 1 because the first switch of the line is argument 1.
            for (std::uint32_t i = 1; i < pkLine->GetArgCount(); i++) {
                g_kRecord.m_kArgs.emplace_back(pkLine->GetArg(i));
            }
        }
        g_kRecord.m_bFull = GetFullscreen();
        g_kRecord.m_bNVPerf = GetNVPerfHUD();
        g_kRecord.m_bRefRast = GetRefRast();
        return false;
    }
    void Terminate() override {
        g_kRecord.m_bTerminated = true;
        NiApplication::Terminate();
    }

    static NiApplication* Create() { return new RecordingApp; }
};

NiApplication* CreateNothing() {
    return nullptr;
}

class WinMainTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        g_kRecord = RunRecord();
        // Saved before the directory is changed, for TearDown to go back to.
        m_kOldPath = std::filesystem::current_path();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::filesystem::current_path(m_kFolder.Path());
        // "./cmdline.txt" is a client path: it resolves in the client folder.
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
    }
    // Leaves the temporary folder before m_kFolder is destroyed, which happens after TearDown, so
    // the folder is not the current directory by then.
    void TearDown() override {
        std::filesystem::current_path(m_kOldPath);
        SetClientFolder(nullptr);
        AppTest::TearDown();
    }

    // Run
    //   WinMain with that process command line and the recording application.
    static int Run(const char* pcProcessLine) {
        // WinMain takes a writable line, so the literal is copied into a string that lives through
        // the call.
        std::string kLine = pcProcessLine;
        return WinMain(app_test::AppTestInstance(), nullptr, kLine.data(), SW_SHOWDEFAULT,
                       RecordingApp::Create);
    }

    TempFolder m_kFolder;
    std::filesystem::path m_kOldPath;
};

} // namespace

TEST_F(WinMainTest, WithoutTheFileTheProcessLineIsUsed) {
    EXPECT_EQ(Run("-full -nvperf"), 0);
    EXPECT_TRUE(g_kRecord.m_bHadCommandLine);
    EXPECT_TRUE(g_kRecord.m_bFull);
    EXPECT_TRUE(g_kRecord.m_bNVPerf);
}

// The file wins by existing, not by having content: an empty one leaves ms_pkCommandLine null, and
// -full from the process line is not used.
TEST_F(WinMainTest, AnEmptyFileHidesTheProcessLine) {
    ASSERT_TRUE(m_kFolder.WriteFile("cmdline.txt", ""));
    EXPECT_EQ(Run("-full"), 0);
    EXPECT_FALSE(g_kRecord.m_bHadCommandLine);
    EXPECT_FALSE(g_kRecord.m_bFull);
}

TEST_F(WinMainTest, TheFileIsReadUpToItsFirstNul) {
    // The length is given because the text holds a NUL: 7 + 1 + 5 = 13 bytes. Without it the
    // string would end at "-nvperf" and the test would prove nothing.
    ASSERT_TRUE(m_kFolder.WriteFile("cmdline.txt", std::string("-nvperf\0-full", 13)));
    EXPECT_EQ(Run("-refrast"), 0);
    EXPECT_EQ(g_kRecord.m_kArgs, (std::vector<std::string>{"-nvperf"}));
    EXPECT_TRUE(g_kRecord.m_bNVPerf);
    EXPECT_FALSE(g_kRecord.m_bFull);
    EXPECT_FALSE(g_kRecord.m_bRefRast);
}

TEST_F(WinMainTest, OnlyTheFirst1023BytesCountAndLinesAreBlanks) {
    // Switches on separate lines, padding, then a switch that starts at byte 1023.
    std::string kText = "-full\r\n-nvperf\n";
    // The first line is 15 bytes long, so 1023 - 15 - 1 = 1007 padding bytes bring the text to
    // 1022. The blank then sits at index 1022 and -refrast starts at 1023, the first byte that is
    // not read.
    kText += std::string(1023 - kText.size() - 1, 'x');
    kText += " -refrast";
    kText.resize(2000, 'y');
    ASSERT_TRUE(m_kFolder.WriteFile("cmdline.txt", kText));
    EXPECT_EQ(Run(""), 0);
    EXPECT_TRUE(g_kRecord.m_bFull);
    EXPECT_TRUE(g_kRecord.m_bNVPerf);
    EXPECT_FALSE(g_kRecord.m_bRefRast);
    // The CR and LF bytes separate arguments as blanks do, leaving -full, -nvperf and the run of
    // 1007 x's.
    ASSERT_EQ(g_kRecord.m_kArgs.size(), 3u);
    EXPECT_EQ(g_kRecord.m_kArgs[2].size(), 1023u - 15u - 1u);
}

// Terminate, the destructor and the leak report all have to run even though Initialize failed, and
// both static pointers must be null again. The exit code is 0 all the same.
TEST_F(WinMainTest, FailedInitializeStillTerminatesAndReports) {
    DebugOutputCapture kOutput;
    EXPECT_EQ(Run(""), 0);
    EXPECT_TRUE(g_kRecord.m_bTerminated);
    EXPECT_TRUE(g_kRecord.m_bDestroyed);
    EXPECT_EQ(NiApplication::ms_pkApplication, nullptr);
    EXPECT_EQ(NiApplication::ms_pkCommandLine, nullptr);
    EXPECT_TRUE(NiGetWinMainOutcome().m_bApplicationMade);
    EXPECT_FALSE(NiGetWinMainOutcome().m_bInitialized);
    EXPECT_NE(kOutput.Text().find("\nVoduroru NiRefObject counts:  initial = "), std::string::npos);
    EXPECT_NE(kOutput.Text().find("Application has no object leaks.\n\n"), std::string::npos)
        << kOutput.Text();
}

TEST_F(WinMainTest, NoApplicationShowsOneBoxAndReturnsZero) {
    MessageBoxCapture kBoxes;
    DebugOutputCapture kOutput;
    std::string kLine;
    EXPECT_EQ(
        WinMain(app_test::AppTestInstance(), nullptr, kLine.data(), SW_SHOWDEFAULT, CreateNothing),
        0);
    ASSERT_EQ(kBoxes.Calls().size(), 1u);
    EXPECT_EQ(kBoxes.Calls()[0].Text, "Unable to create application");
    EXPECT_EQ(kBoxes.Calls()[0].Caption, "Voduroru Application");
    EXPECT_FALSE(NiGetWinMainOutcome().m_bApplicationMade);
    // The engine is shut down without a report.
    EXPECT_EQ(kOutput.Text().find("Voduroru NiRefObject counts"), std::string::npos);
}

namespace {

// An application that runs the engine's whole start-up and asks to quit after three frames.
class ThreeFrameApp : public NiApplication {
public:
    // The device dialog is switched off so that the run does not wait for a choice.
    ThreeFrameApp() : NiApplication("Three frames", 320, 240) { m_bUseDeviceDialog = false; }

    void OnIdle() override {
        // The clock is the test's: each idle step is a frame period later.
        app_test::g_dNow += 0.02;
        NiApplication::OnIdle();
        // The flag keeps the quit request to one, even if another idle step comes while the frame
        // count is still 3.
        if (GetNumFrames() == 3 && !m_bQuitAsked) {
            m_bQuitAsked = true;
            RequestQuit();
        }
    }
    // Both values are taken before the base class shuts down, and kept in statics because the
    // object is gone when the test looks.
    void Terminate() override {
        ms_uiFrames = GetNumFrames();
        ms_bHadRenderer = GetRenderer() != nullptr;
        NiApplication::Terminate();
    }

    static NiApplication* Create() { return new ThreeFrameApp; }

    bool m_bQuitAsked = false;
    static inline std::uint32_t ms_uiFrames = 0;
    static inline bool ms_bHadRenderer = false;
};

} // namespace

// The only run here with a successful Initialize: the leak report must be as clean after a
// renderer and three frames as after a failed start.
TEST_F(WinMainTest, AFullRunDrawsFramesQuitsAndLeaksNothing) {
    DebugOutputCapture kOutput;
    std::string kLine;
    EXPECT_EQ(WinMain(app_test::AppTestInstance(), nullptr, kLine.data(), SW_SHOWDEFAULT,
                      ThreeFrameApp::Create),
              0);
    EXPECT_TRUE(NiGetWinMainOutcome().m_bApplicationMade);
    EXPECT_TRUE(NiGetWinMainOutcome().m_bInitialized);
    EXPECT_TRUE(ThreeFrameApp::ms_bHadRenderer);
    EXPECT_EQ(ThreeFrameApp::ms_uiFrames, 3u);
    EXPECT_NE(kOutput.Text().find("Application has no object leaks.\n\n"), std::string::npos)
        << kOutput.Text();
}
