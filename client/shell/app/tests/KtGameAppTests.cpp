/*
 * Builds the game's application over a temporary folder of sample data, takes it through start-up,
 * messages and termination, and checks what each stage leaves behind. A test either calls Create,
 * Initialize and Terminate itself or runs the whole program through WinMain, whose result it reads
 * from NiGetWinMainOutcome. Start-up failures are told apart by their message boxes, which a
 * MessageBoxCapture collects, and by how many loading frames RecordingGameApp put into the
 * LoadingFrames list. Options, data tables, word filters, the inventory and the renderer's create
 * function are global state, so the fixture and some tests put them back for whatever runs next.
 */
#include "client/shell/app/KtGameApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/services/ClientDirectories.h"
#include "client/services/CrashFilter.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/HandleKind.h"
#include "client/services/JoinPath.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/services/StartupTableHooks.h"
#include "client/services/WordFilters.h"
#include "client/shell/app/ClientWiring.h"
#include "client/shell/app/KtStartupTexts.h"
#include "client/shell/app/tests/GameAppTestSupport.h"
#include "client/windows/travel/SkillTables.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/app/NiWinMain.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/win32/Win32Testing.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Gives each test a fresh data folder and a wired client. A fatal failure in SetUp skips the test
// body, but TearDown still runs, so its steps have to cope with a half-finished SetUp.
class KtGameAppTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        // The renderer library is started before the application exists, as the program
        // entry does: the display check at construction reads the adapter's modes.
        NiDX9RendererShutdown();
        // Starting follows the shutdown above, so the library starts anew even when an earlier
        // test in the same process had it running.
        NiDX9RendererInit();
        // The option block is global; without this, a size or gamma set by one test would reach
        // the next application.
        GetGraphicOptionBlock() = OptionBlock();
        ASSERT_TRUE(m_kFolder.IsValid());
        // The optional delays this object until the folder is known to be valid; the assertion
        // above has returned otherwise.
        m_kRuntimeDir.emplace(m_kFolder.Path());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        // The directories come from a program path inside the temporary folder, so GetDataDir()
        // and GetMenuDir() lead the tests to the sample data.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The client wired as the program wires it.
        InstallClientWiring();
    }
    void TearDown() override {
        UninstallClientWiring();
        ReleaseAllDataTableHolders();
        ResetWordFilters();
        InitClientDirectories();
        // Takes out the FailCreate that some tests install; left in place, it would make the
        // engine start-up of later tests fail.
        NiSetRendererCreateFunction(nullptr);
        ResetWin32ForTesting();
        // Ends the runtime directory while its folder still exists. On an optional that SetUp
        // never filled, reset() does nothing.
        m_kRuntimeDir.reset();
    }

    // Declared before m_kRuntimeDir because members are destroyed in reverse order: the folder
    // must outlive the object that was given its path.
    TempFolder m_kFolder;
    std::optional<ScopedRuntimeDir> m_kRuntimeDir;
};

// RunWholeProgram
//   The program entry with the game's application, as the executable runs it. The renderer
//   library starts afresh, since earlier tests described the adapters before its start-up.
void RunWholeProgram() {
    NiDX9RendererShutdown();
    ResetFontState();
    // WinMain takes a writable char pointer, which a string literal cannot give; data() of an
    // empty string points at a lone terminator, an empty command line.
    std::string kLine;
    WinMain(GetModuleHandleA(nullptr), nullptr, kLine.data(), SW_SHOWDEFAULT, KtGameApp::Create);
}

// One loading frame as the application drew it.
struct LoadingFrame {
    std::uint32_t m_uiPercent;
    // Both paths are copied into strings, so a recorded frame does not depend on the caller's
    // pointers after the call.
    std::string m_kLoadingPicture;
    std::string m_kProgressBar;
    std::uint32_t m_uiFramesBefore; // the renderer's presented frames before and after
    std::uint32_t m_uiFramesAfter;
    std::uint32_t m_uiActionFiles; // the player action files loaded at the frame
};

// The list belongs to no application object, so a test can still read it after WinMain has
// returned. Frames pile up over several runs until RunRecordedProgram clears them.
std::vector<LoadingFrame>& LoadingFrames() {
    static std::vector<LoadingFrame> s_frames;
    return s_frames;
}

// The game's application with its loading frames recorded.
class RecordingGameApp : public KtGameApp {
public:
    void DrawLoadingProgress(const char* pcLoadingPicture, const char* pcProgressBar,
                             std::uint32_t uiPercent) override {
        // A frame may be asked for without a renderer; both counters are then recorded as 0.
        NiRenderer* pkRenderer = GetRenderer();
        // Filled in member order. The 0 holds the place of m_uiFramesAfter, which is known only
        // after the drawing, while the action file count is taken before it.
        LoadingFrame kFrame = {uiPercent,
                               pcLoadingPicture,
                               pcProgressBar,
                               pkRenderer != nullptr ? pkRenderer->GetFrameCounter() : 0,
                               0,
                               GetPlayerActionFileCount()};
        // This must stand between the two counter readings: their difference is then the number of
        // frames this one call presented.
        KtGameApp::DrawLoadingProgress(pcLoadingPicture, pcProgressBar, uiPercent);
        kFrame.m_uiFramesAfter = pkRenderer != nullptr ? pkRenderer->GetFrameCounter() : 0;
        // Stored last because push_back copies the frame; stored earlier, the copy would keep 0 as
        // its later counter.
        LoadingFrames().push_back(kFrame);
    }
};

// Has the signature WinMain expects of a creation function. It sets ms_pkGameApp itself, since it
// takes the place of KtGameApp::Create, after which the tests find that pointer set.
NiApplication* CreateRecordingGameApp() {
    RecordingGameApp* pkApp = new RecordingGameApp;
    KtGameApp::ms_pkGameApp = pkApp;
    return pkApp;
}

// RunRecordedProgram
//   RunWholeProgram with the recording application; the loading frames start empty.
void RunRecordedProgram() {
    NiDX9RendererShutdown();
    ResetFontState();
    LoadingFrames().clear();
    std::string kLine;
    WinMain(GetModuleHandleA(nullptr), nullptr, kLine.data(), SW_SHOWDEFAULT,
            CreateRecordingGameApp);
}

// The texts of the boxes shown, in order.
std::vector<std::string> BoxTexts(const MessageBoxCapture& kBoxes) {
    // Returning the whole list lets one comparison check the texts, their number and their order,
    // so an unexpected extra box fails a test too.
    std::vector<std::string> kTexts;
    for (const MessageBoxCall& kCall : kBoxes.Calls()) {
        kTexts.push_back(kCall.Text);
    }
    return kTexts;
}

// A null renderer makes the engine's start-up fail, which ends Initialize after the text steps.
// Tests use it to reach Terminate without a full start-up.
NiRefPtr<NiDX9Renderer> FailCreate(const NiRendererCreateArgs&) {
    return nullptr;
}

} // namespace

TEST_F(KtGameAppTest, CreateMakesTheGamesWindowedApplication) {
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    ASSERT_NE(spApp, nullptr);
    EXPECT_EQ(KtGameApp::ms_pkGameApp, spApp.get());
    EXPECT_EQ(NiApplication::ms_pkApplication, spApp.get());
    NiAppWindow* pkWindow = spApp->GetAppWindow();
    EXPECT_STREQ(pkWindow->GetWindowCaption(), "ZorvikOnline");
    EXPECT_EQ(pkWindow->GetWidth(), 1024u);
    EXPECT_EQ(pkWindow->GetHeight(), 768u);
    EXPECT_EQ(pkWindow->GetNumStatusPanes(), 0u);
    EXPECT_EQ(spApp->GetMenuID(), 0u);
    EXPECT_FALSE(spApp->GetFullscreen());
    EXPECT_FALSE(spApp->GetUseDeviceDialog());
    EXPECT_FALSE(spApp->GetExclusiveMouse());
    EXPECT_TRUE(KtGameApp::ms_pkGameApp->GetUpdateInputSystem());
    // The handles' kinds are known before any message comes: 9 (low bits 01001) is the
    // ground item of serial 1.
    const std::uint16_t usGroundItem = 9;
    std::uint16_t usSerial = 0;
    EXPECT_EQ(DecodeHandleKind(&usGroundItem, &usSerial), 1);
    EXPECT_EQ(usSerial, 1);
    // Destroying the application must also clear the static pointer, or it would be left pointing
    // at freed memory.
    spApp.reset();
    EXPECT_EQ(KtGameApp::ms_pkGameApp, nullptr);
}

// The cases build on each other, as a removed file stays removed. In the second case both tables
// are gone, yet the single box names TextData: that table is loaded first, and its failure ends
// start-up before TextData2 is tried.
TEST_F(KtGameAppTest, MissingTextTablesStopStartUpWithTheirTexts) {
    struct Case {
        const char* m_pcRemove;
        const char* m_pcText;
    };
    const Case akCases[] = {
        {"ResSystem/TextData2.brn", "Text Data2 Initialize Fail!"},
        {"ResSystem/TextData.brn", "Text Data Initialize Fail!"},
    };
    for (const Case& kCase : akCases) {
        std::filesystem::remove(m_kFolder.PathOf(kCase.m_pcRemove));
        // Created anew for each case, so the count of one box below does not include the box of
        // the case before.
        MessageBoxCapture kBoxes;
        std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
        EXPECT_FALSE(spApp->Initialize());
        // An ASSERT, because the lines below index the first call and must not run on an empty
        // list.
        ASSERT_EQ(kBoxes.Calls().size(), 1u) << kCase.m_pcText;
        EXPECT_EQ(kBoxes.Calls()[0].Text, kCase.m_pcText);
        EXPECT_EQ(kBoxes.Calls()[0].Caption, "Application Initialize Error!");
        EXPECT_EQ(kBoxes.Calls()[0].Type, static_cast<UINT>(MB_ICONHAND));
        EXPECT_EQ(kBoxes.Calls()[0].Owner, nullptr);
        // The engine's start-up did not run.
        EXPECT_EQ(spApp->GetCamera(), nullptr);
        spApp->Terminate();
    }
}

// The removal is asserted because remove returns false when the file was not there; a wrong path
// then fails the test instead of leaving start-up undisturbed.
TEST_F(KtGameAppTest, WithoutTheDamageShakeStartUpStopsAtTheCharacterResources) {
    // The sample data lets the base actors preload; the shared damage shake is read first.
    ASSERT_TRUE(std::filesystem::remove(m_kFolder.PathOf("ResCtrl/CharDamageShake.nif")));
    MessageBoxCapture kBoxes;
    RunRecordedProgram();
    EXPECT_FALSE(NiGetWinMainOutcome().m_bInitialized);
    EXPECT_EQ(BoxTexts(kBoxes),
              std::vector<std::string>{"Character Resource Manager Initialize Fail!"});
    EXPECT_EQ(ModelPartCache::GetInstance().GetActorCount(), 0u);
}

TEST_F(KtGameAppTest, EngineStartUpFailureIsSilent) {
    NiSetRendererCreateFunction(FailCreate);
    MessageBoxCapture kBoxes;
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    // Shows that the text table loads by itself, so the failure of Initialize comes from the
    // engine and not from the text step.
    EXPECT_TRUE(LoadTextData(JoinPath(GetDataDir(), "TextData.brn")));
    EXPECT_FALSE(spApp->Initialize());
    EXPECT_TRUE(kBoxes.Calls().empty());
    // The text steps ran; the engine got as far as the camera.
    EXPECT_NE(spApp->GetCamera(), nullptr);
    spApp->Terminate();
}

// Follows one item's reference count: each storage slot holds one reference, so the count tells
// how many slots still hold the item after termination.
TEST_F(KtGameAppTest, TerminationReleasesEveryStorageOfTheInventory) {
    // Creating an item by id needs the item table, which is loaded by hand here because no
    // application has started yet.
    ASSERT_TRUE(ItemInfoHolder::Load(JoinPath(GetDataDir(), ItemInfoHolder::kFileName)));
    NiRefPtr<Item> spItem = Item::CreateById(5001);
    ASSERT_NE(spItem, nullptr);
    spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
    g_kInventory.SetBagItem(spItem, 0);
    g_kInventory.SetItem(Inventory::kTypeStore12, spItem, 0);
    g_kInventory.SetItem(Inventory::kTypeStore12, spItem, 20);
    for (const std::uint8_t ucHouse : {Inventory::kTypeHouse3, Inventory::kTypeHouse16}) {
        ASSERT_TRUE(g_kInventory.SetHouseItem(ucHouse, 0, spItem));
    }
    // One reference from spItem, one from the bag, two from slots 0 and 20 of kTypeStore12 and two
    // from the house storages: 1 + 1 + 2 + 2 = 6. After Terminate only spItem's own may remain.
    ASSERT_EQ(spItem->GetRefCount(), 6u);
    NiSetRendererCreateFunction(FailCreate);
    MessageBoxCapture kBoxes;
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    EXPECT_TRUE(LoadTextData(JoinPath(GetDataDir(), "TextData.brn")));
    EXPECT_FALSE(spApp->Initialize());
    // Terminate has to clear the inventory even though Initialize failed and the items were put in
    // before the application existed.
    spApp->Terminate();
    EXPECT_EQ(spItem->GetRefCount(), 1u) << "storage 16 goes too, not only what ClearAll takes";
    EXPECT_EQ(g_kInventory.GetItem(Inventory::kTypeHouse16, 0), nullptr);
}

TEST_F(KtGameAppTest, TerminationFreesTheActionFiles) {
    ASSERT_TRUE(LoadPlayerActionFiles());
    // Checked first, because the final count of 0 would prove nothing if no file had been loaded.
    ASSERT_EQ(GetPlayerActionFileCount(), 10u);
    NiSetRendererCreateFunction(FailCreate);
    MessageBoxCapture kBoxes;
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    EXPECT_TRUE(LoadTextData(JoinPath(GetDataDir(), "TextData.brn")));
    EXPECT_FALSE(spApp->Initialize());
    spApp->Terminate();
    EXPECT_EQ(GetPlayerActionFileCount(), 0u);
}

TEST_F(KtGameAppTest, ActivationUpdatesInputAndReleasesTwoButtons) {
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    // DirectInput needs the program instance and the main window.
    static int s_iInstance = 0;
    // Any non-null address serves as the instance handle here; the variable is static so that the
    // address stays valid after the test returns.
    NiApplication::ms_hInstance = &s_iInstance;
    // WinMain does not run in this test, so the window class is registered by hand; a window can
    // only be created from a registered class.
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
    ASSERT_NE(spApp->GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr), nullptr);
    ASSERT_TRUE(spApp->CreateInputSystem());
    NiInputMouse* pkMouse = spApp->GetInputSystem()->GetMouse();
    ASSERT_NE(pkMouse, nullptr);
    struct Case {
        WORD m_usState;
        std::uint32_t m_uiReleases;
    };
    // The expected numbers are running totals: WA_ACTIVE brings the count to 1, WA_CLICKACTIVE to
    // 2, and WA_INACTIVE releases nothing, so it stays at 2.
    const Case akCases[] = {{WA_ACTIVE, 1}, {WA_CLICKACTIVE, 2}, {WA_INACTIVE, 2}};
    for (const Case& kCase : akCases) {
        NiApplication::NiWindowMessage kMessage = {nullptr, WM_ACTIVATE,
                                                   static_cast<WPARAM>(kCase.m_usState), 0};
        // True for the deactivation as well: the message counts as handled even when no button is
        // released.
        EXPECT_TRUE(spApp->OnWindowMessage(&kMessage));
        EXPECT_EQ(pkMouse->GetReleaseCount(0), kCase.m_uiReleases);
        EXPECT_EQ(pkMouse->GetReleaseCount(1), kCase.m_uiReleases);
        EXPECT_EQ(pkMouse->GetReleaseCount(2), 0u);
    }
    NiApplication::NiWindowMessage kOther = {nullptr, WM_CLOSE, 0, 0};
    EXPECT_FALSE(spApp->OnWindowMessage(&kOther));
    spApp->Terminate();
}

TEST_F(KtGameAppTest, InputReadsTheCursorInRenderWindowCoordinates) {
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    ASSERT_NE(spApp->GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr), nullptr);
    HWND hRender = spApp->GetAppWindow()->GetRenderWindowReference();
    // Client point (0, 0) is turned into its screen position and the cursor put 30 right and 40
    // below it. Reading back (30, 40) then shows that ProcessInput subtracts the render window's
    // origin, wherever the window stands.
    POINT kOrigin = {0, 0};
    ClientToScreen(hRender, &kOrigin);
    SetCursorPos(kOrigin.x + 30, kOrigin.y + 40);
    // No input system was created in this test, so the cursor position must be updated without
    // one.
    spApp->ProcessInput();
    EXPECT_EQ(KtGameApp::ms_pkGameApp->GetCursorPosition().x, 30);
    EXPECT_EQ(KtGameApp::ms_pkGameApp->GetCursorPosition().y, 40);
}

TEST_F(KtGameAppTest, AWholeRunPassesTheFontStepAndKeepsTheOptionFiles) {
    // The option files are read at construction and written back at termination.
    OptionBlock kStored;
    // 1.75 has an exact binary form, so the comparison after the run can ask for equality instead
    // of a tolerance.
    kStored.m_fGamma = 1.75f;
    // A size the display has: the display choice keeps it.
    kStored.m_uiScreenWidth = 800;
    kStored.m_uiScreenHeight = 600;
    std::uint8_t aucBytes[OptionBlock::kSize];
    kStored.Write(aucBytes);
    // The length is passed explicitly because the block is binary: a zero byte would otherwise end
    // the string early.
    ASSERT_TRUE(m_kFolder.WriteFile(
        "ResSystem/Option.mco",
        std::string(reinterpret_cast<const char*>(aucBytes), sizeof(aucBytes))));

    MessageBoxCapture kBoxes;
    RunWholeProgram();
    EXPECT_TRUE(NiGetWinMainOutcome().m_bInitialized);
    // Only the font step's text is ruled out here; other boxes do not fail this test.
    for (const MessageBoxCall& kCall : kBoxes.Calls()) {
        EXPECT_NE(kCall.Text, "Font Initialize Fail!");
    }
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 1.75f);
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenWidth, 800u);
    std::string kSaved;
    ASSERT_TRUE(m_kFolder.ReadFile("ResSystem/OptionSound.mco", kSaved));
    EXPECT_EQ(kSaved.size(), SoundOptionBlock::kSize);
    ASSERT_TRUE(m_kFolder.ReadFile("ResSystem/Option.mco", kSaved));
    // Compared byte for byte, so any field that start-up or termination changed would show, not
    // just the two checked above.
    EXPECT_EQ(kSaved, std::string(reinterpret_cast<const char*>(aucBytes), sizeof(aucBytes)));
    GetGraphicOptionBlock() = OptionBlock();
}

TEST_F(KtGameAppTest, WithoutFontIniStartUpStopsAtTheFontStep) {
    std::filesystem::remove(m_kFolder.PathOf("ResSystem/font.ini"));
    MessageBoxCapture kBoxes;
    RunWholeProgram();
    EXPECT_FALSE(NiGetWinMainOutcome().m_bInitialized);
    // back() must not be called on an empty list. The last box is the one looked at, since
    // start-up stops at the font step and earlier boxes do not matter here.
    ASSERT_FALSE(kBoxes.Calls().empty());
    EXPECT_EQ(kBoxes.Calls().back().Text, "Font Initialize Fail!");
    EXPECT_EQ(kBoxes.Calls().back().Caption, "Application Initialize Error!");
}

TEST_F(KtGameAppTest, TheApplicationInstallsTheCrashReporterForItsLife) {
    // SetUnhandledExceptionFilter returns the filter it replaces, and the test reads the current
    // filter that way. This call clears it and keeps the old one for the end.
    const LPTOP_LEVEL_EXCEPTION_FILTER pfnBefore = SetUnhandledExceptionFilter(nullptr);
    {
        std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
        const LPTOP_LEVEL_EXCEPTION_FILTER pfnNow = SetUnhandledExceptionFilter(CrashFilter);
        EXPECT_EQ(pfnNow, CrashFilter);
    }
    // One call does two things: the null it returns shows that the destroyed application left no
    // filter of its own, and pfnBefore is put back.
    EXPECT_EQ(SetUnhandledExceptionFilter(pfnBefore), nullptr);
}

TEST_F(KtGameAppTest, AWholeRunLoadsEveryTableWithItsLoadingFrames) {
    MessageBoxCapture kBoxes;
    RunRecordedProgram();
    EXPECT_TRUE(NiGetWinMainOutcome().m_bInitialized);
    // The two words cover both forms of start-up message, such as "Font Initialize Fail!" and
    // "MobInfo.brn InitError!!".
    for (const MessageBoxCall& kCall : kBoxes.Calls()) {
        EXPECT_EQ(kCall.Text.find("Initialize"), std::string::npos) << kCall.Text;
        EXPECT_EQ(kCall.Text.find("InitError"), std::string::npos) << kCall.Text;
    }
    // The application's own frames around the tables' three.
    const std::uint32_t auiPercents[] = {10, 20, 40, 50, 60, 70, 90, 100};
    // An ASSERT, because the loop uses the same index for the recorded frames and for auiPercents.
    ASSERT_EQ(LoadingFrames().size(), std::size(auiPercents));
    const std::string kMenu = JoinPath(GetMenuDir(), "loading\\");
    for (std::size_t i = 0; i < LoadingFrames().size(); i++) {
        const LoadingFrame& kFrame = LoadingFrames()[i];
        EXPECT_EQ(kFrame.m_uiPercent, auiPercents[i]);
        EXPECT_EQ(kFrame.m_kLoadingPicture, kMenu + "NowLoading.TGA");
        EXPECT_EQ(kFrame.m_kProgressBar, kMenu + "ProgressBar.tga");
        EXPECT_EQ(kFrame.m_uiFramesAfter, kFrame.m_uiFramesBefore + 1) << "one frame presented";
    }
    // The steps of the subsystems above ran: the item names, the skills and the action files.
    EXPECT_NE(FindItemInfoByName("Item 1"), nullptr);
    EXPECT_NE(FindActiveSkillByName("Skill001"), nullptr);
    // The last frame, at 100 percent, already sees the action files loaded; this has to come from
    // the recording, as termination frees them before WinMain returns.
    EXPECT_EQ(LoadingFrames().back().m_uiActionFiles, kPlayerModelCount);
    EXPECT_EQ(GetPlayerActionFileCount(), 0u) << "the termination freed them";
    EXPECT_NE(AttendRewardHolder::Instance(), nullptr) << "the last table";
}

TEST_F(KtGameAppTest, AMissingOrDamagedTableStopsStartUpWithItsText) {
    struct Case {
        const char* m_pcFile;
        bool m_bDamage; // cut to its first ten bytes instead of removed
        std::vector<std::string> m_kBoxes;
        // The loading frames drawn before the failure, which place the table in the loading order:
        // with the percentages of a whole run, 2 means a stop between 20 and 40, and 5 a stop
        // between 60 and 70.
        std::size_t m_uiFrames;
    };
    const Case akCases[] = {
        {"MobInfo.brn", false, {"MobInfo.brn InitError!!", "Game Data Initialize Fail!"}, 2},
        {"ScriptMsg.brn", true, {"ScriptMsg.brn InitError!!", "Game Data Initialize Fail!"}, 5},
        {"SlanderFilter.brn", true, {"FilterSlander InitError!!", "Game Data Initialize Fail!"}, 5},
        // The skill tables fail without a message of their own.
        {"ActiveSkill.brn", false, {"Game Data Initialize Fail!"}, 2},
    };
    for (const Case& kCase : akCases) {
        const std::string kName = std::string("ResSystem/") + kCase.m_pcFile;
        std::string kSaved;
        ASSERT_TRUE(m_kFolder.ReadFile(kName, kSaved));
        // A removed file tests the failure to open, a cut one the failure to read on past ten
        // bytes.
        if (kCase.m_bDamage) {
            ASSERT_TRUE(m_kFolder.WriteFile(kName, kSaved.substr(0, 10)));
        } else {
            std::filesystem::remove(m_kFolder.PathOf(kName));
        }
        MessageBoxCapture kBoxes;
        RunRecordedProgram();
        EXPECT_FALSE(NiGetWinMainOutcome().m_bInitialized) << kCase.m_pcFile;
        EXPECT_EQ(BoxTexts(kBoxes), kCase.m_kBoxes) << kCase.m_pcFile;
        for (const MessageBoxCall& kCall : kBoxes.Calls()) {
            EXPECT_EQ(kCall.Caption, "Application Initialize Error!");
            EXPECT_EQ(kCall.Type, static_cast<UINT>(MB_ICONHAND));
        }
        EXPECT_EQ(LoadingFrames().size(), kCase.m_uiFrames) << kCase.m_pcFile;
        // The file is put back because the cases share one folder; a table still broken would stop
        // the next case at the wrong place.
        ASSERT_TRUE(m_kFolder.WriteFile(kName, kSaved));
        // Tables and filters loaded before the failure stay in global holders. They are emptied so
        // that the next case loads everything from its files again.
        ReleaseAllDataTableHolders();
        ResetWordFilters();
    }
}
