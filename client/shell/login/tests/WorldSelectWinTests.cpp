// The world list on the sample data's "Account\LoginServerList.nif" and "Account\Exit.nif":
// rows and their atlas cells, status icons, the keys, double clicks on the frame clock, the
// choice file, Escape, the exit window, and missing textures.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/login/WorldSelectExitWin.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/shell/login/tests/LoginWindowsTestSupport.h"
#include "client/ui/KtWinBut.h"
#include "platform/system/LittleEndian.h"
#include "tools/uilayout/LoginScreenData.h"

namespace {

using loginwintest::World;

// The tests expect kUp and kPad8 to move the selection up alike, and kDown and kPad2 to move it
// down alike, so both numbers of a pair must keep working.
constexpr std::uint32_t kUp = 121;
constexpr std::uint32_t kDown = 126;
constexpr std::uint32_t kPad8 = 72;
constexpr std::uint32_t kPad2 = 80;
constexpr std::uint32_t kEscape = 1;
constexpr std::uint32_t kReturn = 28;

// A test normally sets the worlds first and then calls ShownList, because showing the window fills
// its rows. A test that changes the worlds afterwards has to call RefreshRows or
// RefreshStatusIcons itself. Input reaches the window as keys through Update or as row commands
// through OnCommand. The choice file is what carries a selection from one window to the next, so
// its presence also serves as proof that a world was chosen.
class WorldSelectWinTest : public loginwintest::LoginWindowsTest {
protected:
    // ChoiceFile
    //   The choice file's path in the data folder.
    std::string ChoiceFile() const { return m_kData->Folder().Path() + "/ResSystem/WCInfo.hsb"; }

    // WriteChoice
    //   A choice file holding the row and the page.
    void WriteChoice(std::int32_t iRow, std::uint32_t uiPage) const {
        // The row takes bytes 0 to 3 and the page bytes 4 to 7, low byte first. Row 7 with page 3
        // is 07 00 00 00 03 00 00 00, and row -1 is stored as four FF bytes, which LoadI32 turns
        // back into -1.
        std::uint8_t aucBytes[8];
        LittleEndian::StoreU32(aucBytes, static_cast<std::uint32_t>(iRow));
        LittleEndian::StoreU32(aucBytes + 4, uiPage);
        std::ofstream kFile(ChoiceFile(), std::ios::binary | std::ios::trunc);
        kFile.write(reinterpret_cast<const char*>(aucBytes), sizeof(aucBytes));
    }

    // ReadChoice
    //   The row of the choice file; false without one of 8 bytes.
    bool ReadChoice(std::int32_t& riRow, std::uint32_t& ruiPage) const {
        std::ifstream kFile(ChoiceFile(), std::ios::binary);
        std::uint8_t aucBytes[8] = {};
        kFile.read(reinterpret_cast<char*>(aucBytes), sizeof(aucBytes));
        // A missing file gives a count of 0 and a three-byte file a count of 3. Both return before
        // the two references are written, so the caller's values stay as they were.
        if (kFile.gcount() != 8) {
            return false;
        }
        riRow = LittleEndian::LoadI32(aucBytes);
        ruiPage = LittleEndian::LoadU32(aucBytes + 4);
        return true;
    }

    // Shown
    //   A world list (no owner) created and shown.
    static WorldSelectWin* ShownList() {
        WorldSelectWin* pkWin = WorldSelectWin::CreateWorldSelectWin(nullptr);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one. A failed creation therefore comes back as null, and the
        // calling test has to stop on it.
        EXPECT_NE(pkWin, nullptr);
        if (pkWin != nullptr) {
            EXPECT_TRUE(Manager().ShowWindow(pkWin));
        }
        return pkWin;
    }

    // Key
    //   One update at fTime with only uiKey pressed in that frame.
    static void Key(WorldSelectWin* pkWin, std::uint32_t uiKey, float fTime = 0.0f) {
        // The release at the end matters as much as the press: a key still down in the next frame
        // is no new press, so two calls with kDown would otherwise move the selection once.
        PressOnly(uiKey);
        pkWin->Update(fTime);
        ReleaseAll();
    }

    // CheckedRows
    //   The rows whose buttons are checked.
    static std::vector<std::int32_t> CheckedRows(const WorldSelectWin* pkWin) {
        // This asks the buttons themselves and not GetSelectedRow, since the two can differ: after
        // a refresh with fewer worlds a row is selected while no button is checked.
        std::vector<std::int32_t> kRows;
        for (std::int32_t r = 0; r < WorldSelectWin::kRowCount; r++) {
            if (pkWin->GetRowButton(r)->IsChecked()) {
                kRows.push_back(r);
            }
        }
        return kRows;
    }
};

TEST_F(WorldSelectWinTest, ThreeWorldsShowThreeRowsAndTheArrowsStopAtTheEnds) {
    // Each pair is a world's number and its status. The pairs fill the rows in the order given.
    SetWorlds({{0, 6}, {1, 6}, {2, 6}});
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    for (std::int32_t r = 0; r < WorldSelectWin::kRowCount; r++) {
        EXPECT_EQ(pkWin->GetRowButton(r)->IsShow(), r < 3) << r;
        // Hidden rows carry their command too: row 0 sends 2, row 2 sends 4, and so on up to the
        // last row.
        EXPECT_EQ(pkWin->GetRowButton(r)->GetCommandId(), static_cast<std::uint32_t>(r + 2));
    }
    // Three worlds fill rows 0 to 2, so the first empty row is 3. For the selected row and its
    // world, -1 means none.
    EXPECT_EQ(pkWin->GetFirstEmptyRow(), 3);
    EXPECT_EQ(pkWin->GetSelectedRow(), -1);
    EXPECT_EQ(pkWin->GetSelectedWorldNumber(), -1);

    // Down from none checks row 0; Down twice more reaches row 2 and stays there.
    const std::int32_t aiDown[] = {0, 1, 2, 2};
    for (std::int32_t iExpected : aiDown) {
        Key(pkWin, kDown);
        EXPECT_EQ(pkWin->GetSelectedRow(), iExpected);
        EXPECT_EQ(CheckedRows(pkWin), std::vector<std::int32_t>{iExpected});
        EXPECT_EQ(pkWin->GetSelectedWorldNumber(), iExpected);
    }
    // Up (keypad 8 too) back to row 0, which stays.
    const std::int32_t aiUp[] = {1, 0, 0};
    for (std::int32_t iExpected : aiUp) {
        // The expected rows 1, 0, 0 send kUp once and then kPad8 twice, so both keys are tried and
        // the last press meets the top end.
        Key(pkWin, iExpected == 1 ? kUp : kPad8);
        EXPECT_EQ(pkWin->GetSelectedRow(), iExpected);
    }
    Key(pkWin, kPad2);
    EXPECT_EQ(pkWin->GetSelectedRow(), 1);
    // A key held on from the previous frame is no press.
    Keyboard()->PressKey(kDown);
    // This makes the key count as down in the frame before as well. Without it Update would see a
    // fresh press and move the selection from row 1 to row 2.
    Keyboard()->SavePreviousState();
    pkWin->Update(0.0f);
    EXPECT_EQ(pkWin->GetSelectedRow(), 1);
    ReleaseAll();
}

TEST_F(WorldSelectWinTest, UpFromNoSelectionChecksTheFirstRow) {
    SetWorlds({{4, 6}, {7, 6}});
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    Key(pkWin, kUp);
    EXPECT_EQ(pkWin->GetSelectedRow(), 0);
    // Row 0 holds world 4 here, so a row index returned in place of the world number would show up
    // as 0.
    EXPECT_EQ(pkWin->GetSelectedWorldNumber(), 4);
}

TEST_F(WorldSelectWinTest, ARowShowsTheAtlasCellOfItsWorldNumber) {
    SetWorlds({{5, 6}, {0, 6}});
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    const float fW = kWorldNameAtlas.width;
    const float fH = kWorldNameAtlas.height;
    struct Frame {
        std::uint32_t uiRow;
        std::uint32_t uiFrame; // normal, click, over in the set's order
        float fX;
        float fY;
    };
    // The frame index does not follow the order down the atlas: frame 0 is at the top, frame 2
    // lies 50 pixels below it and frame 1 100 below. For world 0 that is y 11, 61 and 111. World 5
    // has its cells at x 100, starting at y 161.
    const Frame akFrames[] = {
        {0, 0, 100, 161}, {0, 2, 100, 211}, {0, 1, 100, 261},
        {1, 0, 0, 11},    {1, 2, 0, 61},    {1, 1, 0, 111},
    };
    for (const Frame& kFrame : akFrames) {
        KtImageSet* pkSet =
            pkWin->GetRowButton(static_cast<std::int32_t>(kFrame.uiRow))->GetImageSet();
        ASSERT_NE(pkSet, nullptr);
        KtImageFrameInfo* pkInfo = pkSet->GetFrameInfo(kFrame.uiFrame);
        ASSERT_NE(pkInfo, nullptr);
        SCOPED_TRACE(testing::Message() << kFrame.uiRow << "/" << kFrame.uiFrame);
        // Texture coordinates are pixels divided by the atlas size, and a cell is 98 by 37. Row 1,
        // frame 2 runs from (0, 61) to (98, 98) before the division.
        EXPECT_FLOAT_EQ(pkInfo->GetU(KtImageFrameInfo::CORNER_TOP_LEFT), kFrame.fX / fW);
        EXPECT_FLOAT_EQ(pkInfo->GetV(KtImageFrameInfo::CORNER_TOP_LEFT), kFrame.fY / fH);
        EXPECT_FLOAT_EQ(pkInfo->GetU(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), (kFrame.fX + 98) / fW);
        EXPECT_FLOAT_EQ(pkInfo->GetV(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), (kFrame.fY + 37) / fH);
        // The quad the button draws shows the same corner.
        NiPoint2* pkUv =
            pkSet->GetFrame(kFrame.uiFrame)->GetScreenElementsData()->GetTextures(0, 0);
        ASSERT_NE(pkUv, nullptr);
        EXPECT_FLOAT_EQ(pkUv[0].x, kFrame.fX / fW);
        EXPECT_FLOAT_EQ(pkUv[0].y, kFrame.fY / fH);
        EXPECT_FLOAT_EQ(pkUv[2].y, (kFrame.fY + 37) / fH);
    }
}

TEST_F(WorldSelectWinTest, ARefreshWithFewerWorldsMovesTheSelectedRowBeforeTheFirstEmptyOne) {
    SetWorlds({{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}});
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    pkWin->OnCommand(WorldSelectWin::kFirstRowCommand + 4, 0);
    EXPECT_EQ(pkWin->GetSelectedRow(), 4);
    SetWorlds({{0, 6}, {1, 6}});
    pkWin->RefreshRows();
    EXPECT_EQ(pkWin->GetFirstEmptyRow(), 2);
    // Row 4 no longer has a world, so the selection falls back to the row before the first empty
    // one: 2 - 1 = 1.
    EXPECT_EQ(pkWin->GetSelectedRow(), 1);
    EXPECT_FALSE(pkWin->GetRowButton(2)->IsShow());
    // The refresh moves the selection but checks no button, so the checked state cannot stand in
    // for the selected row here.
    EXPECT_TRUE(CheckedRows(pkWin).empty());
}

TEST_F(WorldSelectWinTest, EachWorldStatusShowsItsIcon) {
    struct Case {
        std::uint8_t ucStatus;
        std::int32_t iIcon;
    };
    const Case akCases[] = {
        {0, WorldSelectWin::ICON_CLOSED}, {1, WorldSelectWin::ICON_CHECK},
        {2, WorldSelectWin::ICON_CLOSED}, {3, WorldSelectWin::ICON_CLOSED},
        {4, WorldSelectWin::ICON_CLOSED}, {5, WorldSelectWin::ICON_BUSY},
        {6, WorldSelectWin::ICON_GOOD},   {7, WorldSelectWin::ICON_GOOD},
        {8, WorldSelectWin::ICON_GOOD},   {9, WorldSelectWin::ICON_NORMAL},
        {10, WorldSelectWin::ICON_BUSY},  {11, WorldSelectWin::ICON_NONE},
        {255, WorldSelectWin::ICON_NONE},
    };
    // The window is shown before any case sets its world, so each icon change has to come from
    // RefreshStatusIcons alone.
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    for (const Case& kCase : akCases) {
        SetWorlds({{3, kCase.ucStatus}});
        pkWin->RefreshStatusIcons();
        EXPECT_EQ(pkWin->GetShownStatusIcon(0), kCase.iIcon) << int(kCase.ucStatus);
        // Only row 0 has a world, and a row without one must show no icon whatever the status in
        // row 0 is.
        EXPECT_EQ(pkWin->GetShownStatusIcon(1), WorldSelectWin::ICON_NONE);
    }
    // Every icon of a row sits where its node lies, less the frame's position.
    const UiLayoutNode* pkBusy =
        FindLoginScreenNode(kLoginServerListLayoutFile, "ServerConBusy_02");
    ASSERT_NE(pkBusy, nullptr);
    // The node names count from 1 and the rows from 0, so the node ending in _02 belongs to row 1.
    EXPECT_EQ(pkWin->GetStatusIcon(1, WorldSelectWin::ICON_BUSY)->GetX(), pkBusy->rect.x);
    EXPECT_EQ(pkWin->GetStatusIcon(1, WorldSelectWin::ICON_BUSY)->GetY(), pkBusy->rect.y);
}

// A row click starts an interval and records its command; Update ends the interval once the frame
// clock is more than half a second on. A second click chooses only if the interval is still
// pending and the command is the same. OnCommand is given no time, so PublishFrameTime has to come
// before each click that is meant to happen at a new moment.
TEST_F(WorldSelectWinTest, TwoClicksWithinHalfASecondChooseTheWorldAndLaterOnesOnlyCheckIt) {
    SetWorlds({{0, 6}, {1, 6}});
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    const std::int32_t iRow1 = WorldSelectWin::kFirstRowCommand + 1;

    // 0.6 s apart: the interval ends between them; the row is checked twice, nothing chosen.
    PublishFrameTime(10.0f);
    pkWin->OnCommand(iRow1, 0);
    EXPECT_TRUE(pkWin->IsClickPending());
    EXPECT_EQ(pkWin->GetLastClickedCommand(), iRow1);
    PublishFrameTime(10.6f);
    pkWin->Update(10.6f);
    EXPECT_FALSE(pkWin->IsClickPending());
    pkWin->OnCommand(iRow1, 0);
    EXPECT_FALSE(pkWin->IsDoubleClick());
    EXPECT_EQ(CheckedRows(pkWin), std::vector<std::int32_t>{1});
    EXPECT_EQ(pkWin->GetSelectedWorldNumber(), 1);
    std::int32_t iRow = 0;
    std::uint32_t uiPage = 0;
    // With no choice file written, the second click at 10.6 counted as a first click and began a
    // new interval.
    EXPECT_FALSE(ReadChoice(iRow, uiPage));

    // A click on another row within the interval only checks that row.
    PublishFrameTime(10.7f);
    pkWin->Update(10.7f);
    // This comes 0.1 s after the click on row 1, so the interval is still open and only the
    // different command keeps it from being a double click.
    pkWin->OnCommand(WorldSelectWin::kFirstRowCommand, 0);
    EXPECT_FALSE(pkWin->IsDoubleClick());
    EXPECT_EQ(pkWin->GetSelectedRow(), 0);
    EXPECT_FALSE(ReadChoice(iRow, uiPage));

    // 0.4 s apart on one row (the interval run out first): the second click chooses it.
    PublishFrameTime(12.0f);
    pkWin->Update(12.0f);
    EXPECT_FALSE(pkWin->IsClickPending());
    pkWin->OnCommand(iRow1, 0);
    PublishFrameTime(12.4f);
    pkWin->Update(12.4f);
    EXPECT_TRUE(pkWin->IsClickPending());
    pkWin->OnCommand(iRow1, 0);
    EXPECT_FALSE(pkWin->IsClickPending());
    EXPECT_FALSE(pkWin->IsDoubleClick());
    // Choosing clears the recorded command along with the interval, so a third click cannot pair
    // with the second.
    EXPECT_EQ(pkWin->GetLastClickedCommand(), -1);
    ASSERT_TRUE(ReadChoice(iRow, uiPage));
    // The choice is written before the row is recorded: the row of the click before.
    EXPECT_EQ(pkWin->GetSelectedRow(), 1);
    EXPECT_EQ(uiPage, 0u);
}

TEST_F(WorldSelectWinTest, ReturnChoosesAndSavesTheSelectedRow) {
    SetWorlds({{0, 6}, {1, 6}, {2, 6}});
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    Key(pkWin, kDown);
    Key(pkWin, kDown);
    Key(pkWin, kReturn);
    std::int32_t iRow = 0;
    // The page starts at 9 so that the 0 expected below can only have come from the file.
    std::uint32_t uiPage = 9;
    ASSERT_TRUE(ReadChoice(iRow, uiPage));
    // The two presses of kDown go from -1 to 0 and then to 1, the row that Return saves.
    EXPECT_EQ(iRow, 1);
    EXPECT_EQ(uiPage, 0u);

    // A later list restores the row and checks it again at every showing.
    WorldSelectWin* pkNext = WorldSelectWin::CreateWorldSelectWin(nullptr);
    ASSERT_NE(pkNext, nullptr);
    // The file is read during creation, so this holds before the window is shown. The row is
    // looked at only after the showing.
    EXPECT_TRUE(pkNext->IsRestored());
    ASSERT_TRUE(Manager().ShowWindow(pkNext));
    EXPECT_EQ(pkNext->GetSelectedRow(), 1);
    EXPECT_EQ(pkNext->GetSelectedWorldNumber(), 1);
    EXPECT_EQ(CheckedRows(pkNext), std::vector<std::int32_t>{1});
}

TEST_F(WorldSelectWinTest, TheChoiceFileRestoresOnlyARowOfTheList) {
    struct Case {
        bool bFile;
        std::int32_t iRow;
        // This says that a choice file was read, not that a row got selected: rows -1 and 100 both
        // give true with no selection.
        bool bRestored;
        std::int32_t iSelectedRow;
        std::int32_t iWorld;
    };
    const Case akCases[] = {
        {false, 0, false, -1, -1}, // missing: nothing restored
        {true, -1, true, -1, -1},  // no row chosen
        {true, 100, true, -1, -1}, // past the list: no selection
        {true, 7, true, 2, 2},     // past the three worlds: the last world's row
        {true, 2, true, 2, 2},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.bFile << " " << kCase.iRow);
        // The file of the case before would otherwise remain and be restored in a case that wants
        // none.
        std::remove(ChoiceFile().c_str());
        if (kCase.bFile) {
            WriteChoice(kCase.iRow, 3);
        }
        SetWorlds({{0, 6}, {1, 6}, {2, 6}});
        WorldSelectWin* pkWin = ShownList();
        ASSERT_NE(pkWin, nullptr);
        EXPECT_EQ(pkWin->IsRestored(), kCase.bRestored);
        // Each file is written with page 3, yet the list stays on page 0: the stored page is not
        // taken over.
        EXPECT_EQ(pkWin->GetPage(), 0u);
        // Row 7 exists in the list but has no world, so it becomes the last filled row, 3 - 1 = 2.
        // Row 100 is no row of the list at all and is dropped instead of being pulled back.
        EXPECT_EQ(pkWin->GetSelectedRow(), kCase.iSelectedRow);
        EXPECT_EQ(pkWin->GetSelectedWorldNumber(), kCase.iWorld);
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(WorldSelectWinTest, AShortChoiceFileRestoresNothing) {
    // The unnamed stream closes at the end of this statement, so the three bytes are in the file
    // before the list is created.
    std::ofstream(ChoiceFile(), std::ios::binary) << "abc";
    WorldSelectWin* pkWin = WorldSelectWin::CreateWorldSelectWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_FALSE(pkWin->IsRestored());
}

TEST_F(WorldSelectWinTest, EscapeClearsTheSelectionBeforeLeaving) {
    SetWorlds({{0, 6}, {1, 6}});
    WorldSelectWin* pkWin = ShownList();
    ASSERT_NE(pkWin, nullptr);
    PublishFrameTime(1.0f);
    pkWin->OnCommand(WorldSelectWin::kFirstRowCommand + 1, 0);
    EXPECT_TRUE(pkWin->IsClickPending());
    // The time is only 0.1 s after the click, so the interval cannot have run out by itself; if it
    // is no longer pending, Escape ended it.
    Key(pkWin, kEscape, 1.1f);
    EXPECT_EQ(pkWin->GetSelectedRow(), -1);
    EXPECT_EQ(pkWin->GetLastClickedCommand(), -1);
    // Two worlds are still set, so 2 would be the value of a filled list; Escape resets this as
    // well.
    EXPECT_EQ(pkWin->GetFirstEmptyRow(), -1);
    EXPECT_FALSE(pkWin->IsClickPending());
}

TEST_F(WorldSelectWinTest, AHiddenListHearsNoKeys) {
    SetWorlds({{0, 6}, {1, 6}});
    WorldSelectWin* pkWin = WorldSelectWin::CreateWorldSelectWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // On a shown list the same press would select row 0.
    Key(pkWin, kDown);
    EXPECT_EQ(pkWin->GetSelectedRow(), -1);
}

TEST_F(WorldSelectWinTest, TheExitWindowComesAndGoesWithTheList) {
    WorldSelectWin* pkWin = WorldSelectWin::CreateWorldSelectWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // The exit window starts hidden and has no showing of its own in this test: showing and hiding
    // the list has to carry it along.
    WorldSelectExitWin* pkExit = pkWin->CreateExitWin(nullptr);
    ASSERT_NE(pkExit, nullptr);
    EXPECT_EQ(pkWin->GetExitWin(), pkExit);
    EXPECT_STREQ(pkExit->GetName(), "WorldSelectExitWin");
    EXPECT_FALSE(pkExit->IsShow());
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_TRUE(pkExit->IsShow());
    ASSERT_TRUE(Manager().HideWindow(pkWin));
    EXPECT_FALSE(pkExit->IsShow());

    // Its one button, placed within the frame, at the ratios 0.95, 0.06.
    std::int32_t iIndex = 0;
    KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkExit->FirstChildWin(iIndex));
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetCommandId(), 0u);
    EXPECT_EQ(pkButton->GetX(), kExitButtonRect.x);
    // A plain window of the same size is placed by the same ratios, so the expected position
    // follows the placing rule and the window's size and needs no fixed numbers.
    KtWin* pkPlaced = Win(0, 0, pkExit->GetWidth(), pkExit->GetHeight());
    pkPlaced->PlaceByRatio(1024, 768, 0.95f, 0.06f);
    EXPECT_EQ(pkExit->GetX(), pkPlaced->GetX());
    EXPECT_EQ(pkExit->GetY(), pkPlaced->GetY());
    // Nothing is checked after this call; the command only has to return on a window created with
    // nullptr.
    pkExit->OnCommand(0, 0);
}

TEST_F(WorldSelectWinTest, DestroyingTheListDestroysItsExitWindow) {
    // The registry must start empty, or the check at the end would say nothing about these two
    // windows.
    ASSERT_TRUE(Manager().GetRegisteredWindows().empty());
    WorldSelectWin* pkWin = WorldSelectWin::CreateWorldSelectWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->CreateExitWin(nullptr), nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    Manager().DestroyWindow(pkWin);
    // The login screen destroys only the list: its exit window must not stay behind.
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(WorldSelectWinTest, WithoutTheAtlasOrTheSheetNeitherWindowIsMade) {
    ASSERT_TRUE(Manager().GetRegisteredWindows().empty());
    // Nothing stays registered of a window that was not made.
    std::remove((m_kData->Folder().Path() + "/ResMenu/Account/ServerList.tga").c_str());
    // Textures already loaded stay in their slots, so the removed file is only missed once the
    // slots are released.
    ReleaseAllSlotTextures();
    EXPECT_EQ(WorldSelectWin::CreateWorldSelectWin(nullptr), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    // The exit window does not need ServerList.tga, so it is still made while the list is refused.
    EXPECT_NE(WorldSelectExitWin::CreateExitWin(nullptr), nullptr);
    // The exit window just made stays registered, so the last check compares with this count and
    // not with zero.
    const std::size_t uiMade = Manager().GetRegisteredWindows().size();
    std::remove((m_kData->Folder().Path() + "/ResMenu/Account/Account_SvList.tga").c_str());
    ReleaseAllSlotTextures();
    EXPECT_EQ(WorldSelectExitWin::CreateExitWin(nullptr), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiMade);
}

} // namespace
