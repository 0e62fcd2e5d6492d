// The login screen's windows end to end: the whole client against the loopback test server,
// the world list driven by keys and clicks through the input layers on the replaced clock, the
// choice file read at the world list's creation, and the loading picture on the way into the
// game.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/AccountWin.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LoadingFrameWork.h"
#include "client/shell/login/WorldSelectExitWin.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"
#include "tools/uilayout/LoginScreenData.h"

namespace {

// The three worlds of these tests, in list order: world 5 (status 10, Busy, accepted), world 2
// (status 11, no icon, refused) and world 1 (status 6, Good, accepted).
constexpr const char* kThreeWorlds[] = {"world 5 Ember 10 0", "world 2 Brindle 11 0",
                                        "world 1 Aster 6 0"};
// Their numbers by row.
constexpr std::int32_t kRowWorlds[] = {5, 2, 1};
// The world list's body with three entries, as the server logs it.
constexpr const char* kThreeWorldList = "login > 3/10 55";
constexpr const char* kWorldChoice = "login < 3/11 1";

class WorldListTest : public RoadEndToEndTest {
protected:
    // ThreeWorldData
    //   The data file's text with its worlds replaced by the three of these tests.
    static std::string ThreeWorldData() {
        std::istringstream kIn(DefaultServerData());
        std::string kData;
        std::string kLine;
        while (std::getline(kIn, kLine)) {
            if (kLine.rfind("world ", 0) != 0) {
                kData += kLine + "\n";
            }
        }
        for (const char* pcWorld : kThreeWorlds) {
            kData += std::string(pcWorld) + "\n";
        }
        return kData;
    }

    // Account
    //   The login screen's framework; null when it is not registered.
    static AccountFrameWork* Account() {
        return NiDynamicCast<AccountFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiAccountFrameWorkId));
    }

    // WorldList
    //   The login screen's world list; null when the login screen has none.
    static WorldSelectWin* WorldList() {
        AccountFrameWork* pkAccount = Account();
        return pkAccount != nullptr ? pkAccount->GetWorldSelectWin() : nullptr;
    }

    // StartToWorldList
    //   Starts the client as the launcher does and runs until the world list of three worlds is
    //   shown; with bTyped the launcher flag is cleared before the first frame (see the typed
    //   login's test).
    void StartToWorldList(bool bTyped = false) {
        if (bTyped) {
            const std::string kCommandLine = "-vqm_server 127.0.0.1 -p " +
                                             std::to_string(m_kServer.Port(ServerListener::Login)) +
                                             " -vqm_token " + kToken;
            SetEngineCommandLine(kCommandLine.c_str());
            SetClock(m_dClock);
            ASSERT_TRUE(StartApplication());
            KtSessionInfo::Get().SetLauncher(false);
        } else {
            ASSERT_TRUE(StartClient());
        }
        ASSERT_TRUE(RunUntilServerLine(kThreeWorldList));
        ASSERT_TRUE(RunUntil([] { return WorldList() != nullptr && WorldList()->IsShow(); }));
        ASSERT_EQ(KtSessionInfo::Get().GetWorldCount(), 3u);
        // A few frames so that the list's first frame has passed.
        Frames(3);
    }

    // Frames
    //   Runs iCount frames.
    void Frames(int iCount) {
        for (int i = 0; i < iCount; i++) {
            Frame();
        }
    }

    // CheckedRows
    //   The rows whose buttons are checked.
    static std::vector<std::int32_t> CheckedRows() {
        std::vector<std::int32_t> kRows;
        for (std::int32_t r = 0; r < WorldSelectWin::kRowCount; r++) {
            const KtWinBut* pkRow = WorldList()->GetRowButton(r);
            if (pkRow != nullptr && pkRow->IsChecked()) {
                kRows.push_back(r);
            }
        }
        return kRows;
    }

    // ExpectSelection
    //   The selected row, the only checked row (none for -1) and its world.
    static void ExpectSelection(std::int32_t iRow) {
        const WorldSelectWin* pkList = WorldList();
        EXPECT_EQ(pkList->GetSelectedRow(), iRow);
        if (iRow < 0) {
            EXPECT_EQ(CheckedRows(), std::vector<std::int32_t>{});
            EXPECT_EQ(pkList->GetSelectedWorldNumber(), -1);
        } else {
            EXPECT_EQ(CheckedRows(), std::vector<std::int32_t>{iRow});
            EXPECT_EQ(pkList->GetSelectedWorldNumber(), kRowWorlds[iRow]);
        }
    }

    // ClickRow
    //   A left click at the centre of row button iRow's screen rectangle.
    void ClickRow(std::int32_t iRow) { ClickWin(WorldList()->GetRowButton(iRow)); }

    // ChoicePath
    //   The choice file's path in the client's data folder, as the world list names it.
    static std::string ChoicePath() { return std::string(GetDataDir()) + "\\WCInfo.hsb"; }

    // WriteChoice
    //   The choice file with the selected row and page 0.
    static void WriteChoice(std::int32_t iRow) {
        std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(ChoicePath().c_str(), "w+b");
        ASSERT_NE(spFile, nullptr);
        std::uint8_t aucChoice[8] = {};
        LittleEndian::StoreU32(aucChoice, static_cast<std::uint32_t>(iRow));
        ASSERT_EQ(spFile->Write(aucChoice, sizeof(aucChoice)), sizeof(aucChoice));
    }

    // The row ReadChoiceRow answers for a missing or short file.
    static constexpr std::int32_t kNoChoiceFile = 12345;

    // ReadChoiceRow
    //   The selected row the choice file holds; kNoChoiceFile when it cannot be read.
    static std::int32_t ReadChoiceRow() {
        std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(ChoicePath().c_str(), "rb");
        std::uint8_t aucChoice[8] = {};
        if (spFile == nullptr || spFile->Read(aucChoice, sizeof(aucChoice)) != sizeof(aucChoice)) {
            return kNoChoiceFile;
        }
        return LittleEndian::LoadI32(aucChoice);
    }

    // ExpectColour
    //   The pixel is the colour within the rounding of a 16-bit back buffer.
    static void ExpectColour(const d3d9test::RgbaImage& kImage, std::int32_t iX, std::int32_t iY,
                             const UiTextureColour& kColour) {
        ASSERT_LT(static_cast<UINT>(iX), kImage.Width);
        ASSERT_LT(static_cast<UINT>(iY), kImage.Height);
        const std::uint8_t* puc = kImage.At(static_cast<UINT>(iX), static_cast<UINT>(iY));
        EXPECT_LE(std::abs(puc[0] - kColour.red), 8) << "red at " << iX << ", " << iY;
        EXPECT_LE(std::abs(puc[1] - kColour.green), 8) << "green at " << iX << ", " << iY;
        EXPECT_LE(std::abs(puc[2] - kColour.blue), 8) << "blue at " << iX << ", " << iY;
    }

    // ClickWin
    //   A left click at the centre of the window's screen rectangle.
    void ClickWin(const KtWin* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        KtWinRect kRect{};
        pkWin->GetScreenRect(kRect);
        ClickAt((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2);
    }

    // TypeKey
    //   The virtual key goes down and up on the window holding the keyboard focus, as the
    //   keyboard's events arrive (its character follows through the translation).
    void TypeKey(int iKey) {
        PostMessageA(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(iKey), 0);
        Frame();
        PostMessageA(GetFocus(), WM_KEYUP, static_cast<WPARAM>(iKey), 0);
        Frame();
    }

    // TypeText
    //   The text as the keyboard's text input gives it to the focused window.
    void TypeText(const char* pcText) {
        EXPECT_TRUE(InjectImeCommit(pcText));
        Frame();
    }
};

// The cell of world 5 in the 400 x 600 atlas: column 1, row 1; its normal, over and click
// frames' top edges.
constexpr float kWorld5Left = 100.0f;
constexpr float kWorld5Tops[3] = {161.0f, 261.0f, 211.0f}; // image-set order: normal, click, over

TEST_F(WorldListTest, EndToEndThreeWorldsWithTheirCellsIconsAndKeysThenTheLoadingPicture) {
    ASSERT_TRUE(StartServerWithData(ThreeWorldData()));
    StartToWorldList();
    if (HasFatalFailure()) {
        return;
    }
    WorldSelectWin* pkList = WorldList();
    // No choice file: nothing is restored and nothing checked.
    EXPECT_FALSE(pkList->IsRestored());
    ExpectSelection(-1);

    // Rows 0 to 2 shown, the rest hidden; the first empty row is 3.
    for (std::int32_t r = 0; r < WorldSelectWin::kRowCount; r++) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(pkList->GetRowButton(r)->IsShow(), r < 3);
    }
    EXPECT_EQ(pkList->GetFirstEmptyRow(), 3);

    // World 5's row is cut from its atlas cell: x 100 to 198, the frames' tops 161 (normal),
    // 211 (over) and 261 (click), 37 high, in the frame infos and in the drawn quads.
    KtImageSet* pkSet = pkList->GetRowButton(0)->GetImageSet();
    ASSERT_NE(pkSet, nullptr);
    ASSERT_GE(pkSet->GetFrameCount(), 3u);
    for (std::uint32_t f = 0; f < 3; f++) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const float fU0 = kWorld5Left / 400.0f;
        const float fU1 = (kWorld5Left + 98.0f) / 400.0f;
        const float fV0 = kWorld5Tops[f] / 600.0f;
        const float fV1 = (kWorld5Tops[f] + 37.0f) / 600.0f;
        const KtImageFrameInfo* pkInfo = pkSet->GetFrameInfo(f);
        ASSERT_NE(pkInfo, nullptr);
        EXPECT_FLOAT_EQ(pkInfo->GetU(KtImageFrameInfo::CORNER_TOP_LEFT), fU0);
        EXPECT_FLOAT_EQ(pkInfo->GetV(KtImageFrameInfo::CORNER_TOP_LEFT), fV0);
        EXPECT_FLOAT_EQ(pkInfo->GetU(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), fU1);
        EXPECT_FLOAT_EQ(pkInfo->GetV(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), fV1);
        NiScreenElementsData* pkData = pkSet->GetFrame(f)->GetScreenElementsData();
        ASSERT_NE(pkData, nullptr);
        const NiPoint2* pkUV = pkData->GetTextures(0, 0);
        ASSERT_NE(pkUV, nullptr);
        EXPECT_FLOAT_EQ(pkUV[0].x, fU0);
        EXPECT_FLOAT_EQ(pkUV[0].y, fV0);
        EXPECT_FLOAT_EQ(pkUV[2].x, fU1);
        EXPECT_FLOAT_EQ(pkUV[2].y, fV1);
    }
    // Drawn: each row shows its own world's name picture.
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(ReadBackBuffer(kImage));
    for (std::int32_t r = 0; r < 3; r++) {
        SCOPED_TRACE("drawn row " + std::to_string(r));
        KtWinRect kRect{};
        pkList->GetRowButton(r)->GetScreenRect(kRect);
        ExpectColour(kImage, (kRect.m_iLeft + kRect.m_iRight) / 2,
                     (kRect.m_iTop + kRect.m_iBottom) / 2,
                     WorldNameColour(static_cast<std::uint32_t>(kRowWorlds[r])));
    }

    // The status icons: 10 Busy, 11 none, 6 Good; the empty rows none.
    const std::int32_t aiIcons[] = {WorldSelectWin::ICON_BUSY, WorldSelectWin::ICON_NONE,
                                    WorldSelectWin::ICON_GOOD};
    for (std::int32_t r = 0; r < WorldSelectWin::kRowCount; r++) {
        SCOPED_TRACE("icons of row " + std::to_string(r));
        EXPECT_EQ(pkList->GetShownStatusIcon(r), r < 3 ? aiIcons[r] : WorldSelectWin::ICON_NONE);
    }
    // Drawn: the Busy and Good icons in their colours; row 1's place shows no icon at all.
    for (std::int32_t r = 0; r < 3; r++) {
        SCOPED_TRACE("drawn icon of row " + std::to_string(r));
        KtWinRect kRect{};
        pkList->GetStatusIcon(r, WorldSelectWin::ICON_GOOD)->GetScreenRect(kRect);
        const std::int32_t iX = (kRect.m_iLeft + kRect.m_iRight) / 2;
        const std::int32_t iY = (kRect.m_iTop + kRect.m_iBottom) / 2;
        if (aiIcons[r] != WorldSelectWin::ICON_NONE) {
            ExpectColour(kImage, iX, iY, kServerIconColours[aiIcons[r]]);
            continue;
        }
        const std::uint8_t* puc = kImage.At(static_cast<UINT>(iX), static_cast<UINT>(iY));
        for (const UiTextureColour& kIcon : kServerIconColours) {
            EXPECT_FALSE(std::abs(puc[0] - kIcon.red) <= 8 && std::abs(puc[1] - kIcon.green) <= 8 &&
                         std::abs(puc[2] - kIcon.blue) <= 8);
        }
    }

    // The keys: Up and Down move the checked row and stop at both ends of the three worlds.
    struct KeyCase {
        const char* pcName;
        BYTE ucKey;
        std::int32_t iRow;
    };
    const KeyCase akKeys[] = {
        {"Up from none checks row 0", DIK_UP, 0},
        {"Up at row 0 stays", DIK_UP, 0},
        {"Down to row 1", DIK_DOWN, 1},
        {"Down to row 2", DIK_DOWN, 2},
        {"Down at the last world stays", DIK_DOWN, 2},
        {"keypad 8 up to row 1", DIK_NUMPAD8, 1},
        {"Up to row 0", DIK_UP, 0},
        {"keypad 2 down to row 1", DIK_NUMPAD2, 1},
        {"Up to row 0 again", DIK_UP, 0},
    };
    for (const KeyCase& kCase : akKeys) {
        SCOPED_TRACE(kCase.pcName);
        PressKey(kCase.ucKey);
        ExpectSelection(kCase.iRow);
    }
    EXPECT_EQ(CountServerLines(kWorldChoice), 0);

    // F5 asks for the list once; its update keeps the rows, the icons and the checked row.
    PressKey(DIK_F5);
    ASSERT_TRUE(RunUntilServerLine("login > 3/28 55"));
    Frames(3);
    EXPECT_EQ(CountServerLines("login < 3/27 0"), 1);
    for (std::int32_t r = 0; r < 3; r++) {
        SCOPED_TRACE("icons after the update, row " + std::to_string(r));
        EXPECT_EQ(pkList->GetShownStatusIcon(r), aiIcons[r]);
    }
    ExpectSelection(0);

    // Return chooses world 5 once: the choice file keeps row 0, and the accepted world leads to
    // the world manager and character select.
    PressKey(DIK_RETURN);
    PressKey(DIK_RETURN);
    ASSERT_TRUE(RunUntilServerLine("login > 3/12 83"));
    EXPECT_EQ(CountServerLines(kWorldChoice), 1);
    EXPECT_EQ(ReadChoiceRow(), 0);
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 3/15 82"));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }));
    EXPECT_EQ(CountServerLines(kWorldChoice), 1);

    // Into the game: Aldric's stand clicked twice; the loading picture is the picture of his
    // map ("Village01", the field picture, a PNG of 1024 x 768) over the whole screen.
    Frames(5);
    ASSERT_TRUE(DoubleClickStand(0));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiLoadingFrameWorkId); }));
    auto* pkLoading = NiDynamicCast<LoadingFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiLoadingFrameWorkId));
    ASSERT_NE(pkLoading, nullptr);
    KtWinImage* pkPicture = pkLoading->GetPicture();
    ASSERT_NE(pkPicture, nullptr);
    EXPECT_TRUE(pkPicture->IsShow());
    EXPECT_EQ(pkPicture->GetWidth(), KtGetScreenSize().m_uiWidth);
    EXPECT_EQ(pkPicture->GetHeight(), KtGetScreenSize().m_uiHeight);
    ASSERT_NE(pkPicture->GetImageSet(), nullptr);
    NiSourceTexture* pkTexture = pkPicture->GetImageSet()->GetTexture();
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(pkTexture->GetWidth(), kMapLoadingPictureWidth);
    EXPECT_EQ(pkTexture->GetHeight(), kMapLoadingPictureHeight);
    // The frame drawn while the loading screen ran shows the field picture.
    ASSERT_TRUE(ReadBackBuffer(kImage));
    ExpectColour(kImage, 200, 600, kFieldLoadingColour);
    ExpectColour(kImage, 900, 100, kFieldLoadingColour);
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); }));
    EXPECT_FALSE(IsRunning(g_uiLoadingFrameWorkId));
}

TEST_F(WorldListTest, EndToEndTwoClicksOnARowChooseItOnlyWithinHalfASecond) {
    ASSERT_TRUE(StartServerWithData(ThreeWorldData()));
    StartToWorldList();
    if (HasFatalFailure()) {
        return;
    }
    // Frames between two ClickAt calls for a gap of the seconds between the two releases
    // (a click takes three frames).
    const auto FramesFor = [](double dSeconds) {
        return static_cast<int>(dSeconds / kFrameStep + 0.5) - 3;
    };
    struct ClickCase {
        const char* pcName;
        std::int32_t iFirstRow;
        std::int32_t iSecondRow;
        double dApart;
        bool bChooses;
    };
    const ClickCase akCases[] = {
        {"the same row 0.6 s apart only checks it twice", 0, 0, 0.6, false},
        {"another row within the interval only checks that row", 1, 2, 0.2, false},
        {"the same row 0.4 s apart chooses its world", 0, 0, 0.4, true},
    };
    for (const ClickCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        ClickRow(kCase.iFirstRow);
        ExpectSelection(kCase.iFirstRow);
        Frames(FramesFor(kCase.dApart));
        ClickRow(kCase.iSecondRow);
        ExpectSelection(kCase.iSecondRow);
        if (kCase.bChooses) {
            ASSERT_TRUE(RunUntilServerLine(kWorldChoice));
            ASSERT_TRUE(RunUntilServerLine("worldmgr < 3/15 82"));
            EXPECT_EQ(ReadChoiceRow(), kCase.iSecondRow);
        } else {
            // Past the interval: nothing was chosen.
            Frames(FramesFor(0.7) + 3);
            EXPECT_FALSE(WorldList()->IsClickPending());
            EXPECT_EQ(CountServerLines(kWorldChoice), 0);
            ExpectSelection(kCase.iSecondRow);
        }
    }
    EXPECT_EQ(CountServerLines(kWorldChoice), 1);
}

TEST_F(WorldListTest, EndToEndTheChoiceFileRestoresOnlyARowOfTheList) {
    ASSERT_TRUE(StartServerWithData(ThreeWorldData()));
    // How the player asks for the choice, and how he leaves the list afterwards.
    enum Choose { CHOOSE_RETURN, CHOOSE_PAD_ENTER, CHOOSE_BUTTON };
    enum Leave { LEAVE_ESCAPE, LEAVE_EXIT_BUTTON };
    struct ChoiceCase {
        const char* pcName;
        bool bFile;
        std::int32_t iStored;
        bool bRestored;
        std::int32_t iRow; // the row checked after the list is shown; -1 none
        Choose eChoose;
        Leave eLeave;
    };
    const ChoiceCase akCases[] = {
        {"no choice file, Return, Escape", false, 0, false, -1, CHOOSE_RETURN, LEAVE_ESCAPE},
        {"a stored -1, Return, the Exit button", true, -1, true, -1, CHOOSE_RETURN,
         LEAVE_EXIT_BUTTON},
        {"a stored 100, keypad Enter, Escape", true, 100, true, -1, CHOOSE_PAD_ENTER, LEAVE_ESCAPE},
        {"a stored 5 past the three worlds checks the last, the Select button", true, 5, true, 2,
         CHOOSE_BUTTON, LEAVE_ESCAPE},
    };
    for (const ChoiceCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        StopApplication();
        if (kCase.bFile) {
            WriteChoice(kCase.iStored);
        } else {
            // The first case: the sample data folder holds no choice file.
            ASSERT_EQ(ReadChoiceRow(), kNoChoiceFile);
        }
        const int iChoicesBefore = CountServerLines(kWorldChoice);
        StartToWorldList();
        if (HasFatalFailure()) {
            return;
        }
        WorldSelectWin* pkList = WorldList();
        EXPECT_EQ(pkList->IsRestored(), kCase.bRestored);
        ExpectSelection(kCase.iRow);

        // A checked world is sent; without one nothing goes to the server.
        if (kCase.eChoose == CHOOSE_RETURN) {
            PressKey(DIK_RETURN);
        } else if (kCase.eChoose == CHOOSE_PAD_ENTER) {
            PressKey(DIK_NUMPADENTER);
        } else {
            std::int32_t iX = 0;
            std::int32_t iY = 0;
            pkList->GetScreenPosition(iX, iY);
            ClickAt(iX + kServerListSelectRect.x + kServerListSelectRect.width / 2,
                    iY + kServerListSelectRect.y + kServerListSelectRect.height / 2);
        }
        if (kCase.iRow >= 0) {
            ASSERT_TRUE(RunUntilServerLine("worldmgr < 3/15 82"));
            EXPECT_EQ(CountServerLines(kWorldChoice), iChoicesBefore + 1);
            continue;
        }
        Frames(30);
        EXPECT_EQ(CountServerLines(kWorldChoice), iChoicesBefore);
        EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());
        // The choice was asked for all the same: the file now keeps no row.
        EXPECT_EQ(ReadChoiceRow(), -1);

        // Leaving the list, started by the launcher, ends the program (Escape clears the
        // selection first); no world is chosen.
        PressKey(DIK_DOWN);
        ExpectSelection(0);
        if (kCase.eLeave == LEAVE_ESCAPE) {
            PressKey(DIK_ESCAPE);
            EXPECT_EQ(pkList->GetSelectedRow(), -1);
        } else {
            ASSERT_NE(pkList->GetExitWin(), nullptr);
            EXPECT_TRUE(pkList->GetExitWin()->IsShow());
            std::int32_t iX = 0;
            std::int32_t iY = 0;
            pkList->GetExitWin()->GetScreenPosition(iX, iY);
            ClickAt(iX + kExitButtonRect.x + kExitButtonRect.width / 2,
                    iY + kExitButtonRect.y + kExitButtonRect.height / 2);
        }
        EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
        Frames(10);
        EXPECT_EQ(CountServerLines(kWorldChoice), iChoicesBefore);
    }
}

// The program always starts as the launcher's (its construction sets the launcher flag), so the
// login panel never takes typed texts in a real run: the panel logs in with its empty boxes and
// hides at once. Clearing the flag after start-up is the one way to drive the typed login here;
// the rest is the whole client as a player meets it.
TEST_F(WorldListTest, EndToEndATypedLoginChecksBothBoxesAndMovesTheFocusAsThePanelSays) {
    ASSERT_TRUE(StartServerWithData(ThreeWorldData()));
    StartToWorldList(true);
    if (HasFatalFailure()) {
        return;
    }

    // Escape on the list goes back to the panel: shown, unlocked, the focus in the name box.
    AccountWin* pkPanel = Account()->GetAccountWin();
    ASSERT_NE(pkPanel, nullptr);
    ASSERT_NE(pkPanel->GetNameBox(), nullptr);
    ASSERT_NE(pkPanel->GetPasswordBox(), nullptr);
    EXPECT_FALSE(pkPanel->IsShow());
    PressKey(DIK_ESCAPE);
    Frames(2);
    EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());
    EXPECT_FALSE(WorldList()->IsShow());
    ASSERT_TRUE(pkPanel->IsShow());
    KtWinBut* pkLogin = FindChildButton(pkPanel, AccountWin::kLoginCommand);
    ASSERT_NE(pkLogin, nullptr);
    EXPECT_TRUE(pkLogin->IsEnable());
    EXPECT_EQ(pkPanel->GetFocus(), AccountWin::FOCUS_NAME);
    EXPECT_TRUE(pkPanel->GetNameBox()->HasFocus());

    // What the player does, then the box it shows (none: "") and where the focus is after.
    enum Action {
        CLICK_LOGIN,
        ANSWER_BY_ESCAPE,
        ANSWER_BY_CLICK,
        TYPE_NAME,
        TYPE_PASSWORD,
        TAB,
        ENTER,
        CLICK_PASSWORD_BOX
    };
    struct Step {
        const char* pcName;
        Action eAction;
        const char* pcBox;
        std::int32_t iFocus;
    };
    const Step akSteps[] = {
        {"Login with both boxes empty", CLICK_LOGIN, "1:Please enter your account name.",
         AccountWin::FOCUS_NONE},
        {"its OK by Escape focuses the name box", ANSWER_BY_ESCAPE, "", AccountWin::FOCUS_NAME},
        {"the name typed", TYPE_NAME, "", AccountWin::FOCUS_NAME},
        {"Login without a password", CLICK_LOGIN, "1:Please enter your password.",
         AccountWin::FOCUS_NONE},
        {"its OK clicked focuses the password box", ANSWER_BY_CLICK, "",
         AccountWin::FOCUS_PASSWORD},
        {"Enter in the empty password box goes back to the name box", ENTER, "",
         AccountWin::FOCUS_NAME},
        {"Tab in the name box moves to the password box", TAB, "", AccountWin::FOCUS_PASSWORD},
        {"Tab in the password box moves to the name box", TAB, "", AccountWin::FOCUS_NAME},
        {"a click on the password box focuses it", CLICK_PASSWORD_BOX, "",
         AccountWin::FOCUS_PASSWORD},
        {"the password typed", TYPE_PASSWORD, "", AccountWin::FOCUS_PASSWORD},
    };
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.pcName);
        switch (kStep.eAction) {
        case CLICK_LOGIN:
            ClickWin(pkLogin);
            break;
        case ANSWER_BY_ESCAPE:
            PressKey(DIK_ESCAPE);
            break;
        case ANSWER_BY_CLICK: {
            KtWin* pkBox = KtWindowManager::GetInstance().GetModalWindow();
            ASSERT_NE(pkBox, nullptr);
            ClickWin(FindChildButton(pkBox, 0));
            break;
        }
        case TYPE_NAME:
            TypeText("tester");
            break;
        case TYPE_PASSWORD:
            TypeText("secret");
            break;
        case TAB:
            TypeKey(VK_TAB);
            break;
        case ENTER:
            TypeKey(VK_RETURN);
            break;
        case CLICK_PASSWORD_BOX:
            ClickWin(pkPanel->GetPasswordBox());
            break;
        }
        Frames(2);
        const std::vector<std::string> kBoxes = ModalMessageBoxes();
        EXPECT_EQ(kBoxes.empty() ? std::string() : kBoxes.back(), kStep.pcBox);
        EXPECT_EQ(kBoxes.size(), kStep.pcBox[0] != '\0' ? 1u : 0u);
        EXPECT_EQ(pkPanel->GetFocus(), kStep.iFocus);
        EXPECT_EQ(pkPanel->GetNameBox()->HasFocus(), kStep.iFocus == AccountWin::FOCUS_NAME);
        EXPECT_EQ(pkPanel->GetPasswordBox()->HasFocus(),
                  kStep.iFocus == AccountWin::FOCUS_PASSWORD);
    }
    EXPECT_STREQ(pkPanel->GetNameBox()->GetText(), "tester");
    EXPECT_STREQ(pkPanel->GetPasswordBox()->GetText(), "secret");
    EXPECT_EQ(CountServerLines("login < 3/32 85"), 1);

    // Enter in the filled password box logs in with the typed name: the panel locks, the
    // login server is met again, and the chosen world's login carries the name.
    TypeKey(VK_RETURN);
    Frames(2);
    EXPECT_STREQ(PlayerData::Get().GetAccountName(), "tester");
    EXPECT_FALSE(pkLogin->IsEnable());
    EXPECT_EQ(pkPanel->GetFocus(), AccountWin::FOCUS_NONE);
    ASSERT_TRUE(RunUntil([this] { return CountServerLines("login < 3/32 85") == 2; }));
    ASSERT_TRUE(RunUntil([] { return WorldList()->IsShow(); }));
    EXPECT_FALSE(pkPanel->IsShow());
    Frames(3);
    PressKey(DIK_DOWN);
    PressKey(DIK_NUMPADENTER);
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 3/15 82"));
    EXPECT_EQ(CountServerLines(kWorldChoice), 1);
}

} // namespace
