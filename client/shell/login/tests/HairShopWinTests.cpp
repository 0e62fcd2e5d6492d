// The hair shop's windows on the sample interface data with small look tables of the test's
// own, driven against a counting double of the framework that is never entered: the Buy
// button's second, the shop window's command debounce, its modes and lists, the colour pages
// and slots, the turn buttons and the factories' failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/LookTables.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/CHairShopOkCancelWin.h"
#include "client/shell/login/HairColorSlotBut.h"
#include "client/shell/login/HairShopViewCtrlWin.h"
#include "client/shell/login/HairShopWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/tests/LoginWindowsTestSupport.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/tests/TestWindows.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/HairShopLayouts.h"
#include "tools/uilayout/UiDataFile.h"
#include "tools/uilayout/UiLayoutWriter.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

using Row = std::vector<std::uint8_t>;

// One call that reached the double: the operation and its value (0 without one).
using ShopCall = std::pair<std::string, int>;

// A hair-shop framework that counts the windows' operations instead of doing them.
class CountingShop : public CHairShopFrameWork {
public:
    // Each override records its call and does nothing else, not even calling the base, so a test
    // can compare the whole of m_kCalls with the operations it expects, in order. Whatever is not
    // overridden here still runs the framework's own code: the appearance SetLook edits and the
    // turning state the turn buttons change are real.
    void Buy() override { m_kCalls.push_back({"Buy", 0}); }
    void LeaveShop() override { m_kCalls.push_back({"LeaveShop", 0}); }
    void RestoreEntryLook() override { m_kCalls.push_back({"RestoreEntryLook", 0}); }
    void SetHairStyle(std::uint8_t uc) override { m_kCalls.push_back({"SetHairStyle", uc}); }
    void SetHairColor(std::uint8_t uc) override { m_kCalls.push_back({"SetHairColor", uc}); }
    void SetFace(std::uint8_t uc) override { m_kCalls.push_back({"SetFace", uc}); }
    void SetGender(std::uint8_t uc) override { m_kCalls.push_back({"SetGender", uc}); }

    // SetLook
    //   The edited appearance's class and gender, as entering the shop would set them. The
    //   framework itself is not const; only its accessor is.
    void SetLook(std::uint8_t ucClassId, std::uint8_t ucGender) {
        // Writes into the framework's own appearance without adding an entry to m_kCalls, so tests
        // can change the look and still expect an empty call list.
        auto& kLook = const_cast<CharAppearance&>(GetAppearance());
        kLook.SetClassId(ucClassId);
        kLook.SetGender(ucGender);
    }

    // Calls in the order they arrived. Tests that run several cases on one owner must clear it
    // themselves or count what came before.
    std::vector<ShopCall> m_kCalls;
};

// A "HairInfo.brn" row: hair id, grade, availability (Fighter, Archer, Cleric, Mage/Joker)
// and the display name "Hair<id>".
Row HairRow(std::uint8_t ucId, std::uint8_t ucGrade, std::uint32_t uiFighter,
            std::uint32_t uiArcher, std::uint32_t uiCleric, std::uint32_t uiMage) {
    // Starts from 86 zero bytes, so the name copied to offset 33 is already terminated and every
    // field not written below reads as 0. The availability words are 32-bit little-endian and
    // stand side by side at 66, 70, 74 and 78. By the lists the tests expect, 1 admits male, 2
    // female, 3 both and 0 neither: hair 1 with 1 for the Fighter shows for males only, hair 5
    // with 2 for females only.
    Row kRow(86, 0);
    kRow[0] = ucId;
    const std::string kName = "Hair" + std::to_string(ucId);
    std::copy(kName.begin(), kName.end(), kRow.begin() + 33);
    kRow[kHairGradeOffset] = ucGrade;
    LittleEndian::StoreU32(kRow.data() + 66, uiFighter);
    LittleEndian::StoreU32(kRow.data() + 70, uiArcher);
    LittleEndian::StoreU32(kRow.data() + 74, uiCleric);
    LittleEndian::StoreU32(kRow.data() + 78, uiMage);
    return kRow;
}

// A "FaceInfo.brn" row named "Face<index>" of the grade.
Row FaceRow(std::uint32_t uiIndex, std::uint8_t ucGrade) {
    // The row holds no index of its own: uiIndex goes only into the name, so a face's number is
    // its position in the table and FaceRows must list its rows in index order.
    Row kRow(54, 0);
    const std::string kName = "Face" + std::to_string(uiIndex);
    std::copy(kName.begin(), kName.end(), kRow.begin() + 1);
    kRow[kFaceGradeOffset] = ucGrade;
    return kRow;
}

// A "HairColorInfo.brn" row named "Color<index>" of the grade.
Row ColorRow(std::uint32_t uiIndex, std::uint8_t ucGrade) {
    // As with faces, the index is only spelled into the name at offset 16. A colour is found by
    // its position, so "Color31" has to be the thirty-second row.
    Row kRow(62, 0);
    const std::string kName = "Color" + std::to_string(uiIndex);
    std::copy(kName.begin(), kName.end(), kRow.begin() + 16);
    kRow[kHairColorGradeOffset] = ucGrade;
    return kRow;
}

// The hair rows by position: ids 0-5 at their positions, id 9 at 6 (position 6 reads the row
// of id 6, which stands at 7), id 20 at 8 (no row has id 8).
std::vector<Row> HairRows() {
    // The last three rows separate position from id. The row at position 6 (id 9, grade 0, Fighter
    // 3) decides that entry 6 is listed and on which page, while the name comes from the row whose
    // id is 6, giving "Hair6" with value 6. Position 8 would qualify for the Fighter's first page
    // too, but is left out because no row has id 8. Reordering these rows changes what several
    // tests expect.
    return {HairRow(0, 0, 3, 3, 3, 0), HairRow(1, 1, 1, 0, 0, 3), HairRow(2, 2, 3, 3, 3, 3),
            HairRow(3, 3, 3, 3, 3, 3), HairRow(4, 4, 3, 0, 0, 3), HairRow(5, 5, 2, 0, 0, 2),
            HairRow(9, 0, 3, 0, 0, 3), HairRow(6, 4, 0, 0, 0, 3), HairRow(20, 0, 3, 0, 0, 3)};
}

// Faces of grades 0, 1, 4, 2, 5.
std::vector<Row> FaceRows() {
    // Face 3, of grade 2, lies on no page, so page 1 lists two faces and the other pages one each.
    // The gap also makes the value on page 3 (4) differ from its row number (0).
    return {FaceRow(0, 0), FaceRow(1, 1), FaceRow(2, 4), FaceRow(3, 2), FaceRow(4, 5)};
}

// Colours 0-29 of grades 0 and 1 in turn, 30-32 of grade 4, 33 of grade 2: page 1 has more
// than 25, page 2 three and page 3 none.
std::vector<Row> ColorRows() {
    // Builds 34 rows. Grades 0 and 1 share the first page, so its 30 colours outnumber the slots
    // and 25 to 29 find no place. Colour 33 is on no page, yet it has a row, which the slot test
    // uses to show that a slot does not ask for the grade.
    std::vector<Row> kRows;
    for (std::uint32_t i = 0; i < 30; i++) {
        kRows.push_back(ColorRow(i, static_cast<std::uint8_t>(i % 2)));
    }
    for (std::uint32_t i = 30; i < 33; i++) {
        kRows.push_back(ColorRow(i, 4));
    }
    kRows.push_back(ColorRow(33, 2));
    return kRows;
}

// TextOf
//   A text as a string; "" for null (an empty text window answers null).
std::string TextOf(const char* pcText) {
    // Building a std::string from a null pointer is undefined, so null has to be caught before the
    // conversion.
    return pcText != nullptr ? pcText : "";
}

// The list's rows: each one's text and value.
using ListRows = std::vector<std::pair<std::string, std::uint32_t>>;

// Flattens the list into pairs that EXPECT_EQ can compare in one go, order included. A null list
// gives no rows, and uiValue starts at 0 for each row so that no value is carried over from the
// row before.
ListRows RowsOf(SlideListWin* pkList) {
    ListRows kRows;
    for (std::uint32_t i = 0; pkList != nullptr && i < pkList->GetItemCount(); i++) {
        const auto iItem = static_cast<std::int32_t>(i);
        std::uint32_t uiValue = 0;
        pkList->GetItemData(iItem, uiValue);
        const char* pcText = pkList->GetCellText(iItem, 0);
        kRows.push_back({pcText != nullptr ? pcText : "", uiValue});
    }
    return kRows;
}

class HairShopWinTest : public loginwintest::LoginWindowsTest {
protected:
    // The base fixture comes first because the steps below write into its data folder and change
    // the font state. Tables and turn-button files must be in place before a test creates a
    // window, since the lists, the colour slots and the factories read them.
    void SetUp() override {
        loginwintest::LoginWindowsTest::SetUp();
        // Kept so that TearDown can put the size back. The windows work out their positions from
        // the screen size, and the expected numbers in the tests assume 1024 x 768 unless a test
        // sets its own.
        m_kPreviousScreen = KtGetScreenSize();
        KtSetScreenSize(1024, 768);
        // The captions' and titles' font slots show the box font too.
        GetFontState().aspFonts[3] = GetFontState().aspFonts[0];
        GetFontState().aspFonts[7] = GetFontState().aspFonts[0];
        // At 1000 ticks a second, one step of m_iNow is one millisecond, and time moves only when
        // a test moves it. The lambda reads the member through this, so the source must be
        // replaced before the fixture goes.
        SetPerformanceCounterSource([this] { return m_iNow; }, 1000);
        // The time of the last counted command is shared by all shop windows and outlives them. A
        // value left by an earlier test could make this test's first command look too early.
        HairShopWin::ResetCommandTimeForTesting();
        Load<HairInfoHolder>(HairRows());
        Load<FaceInfoHolder>(FaceRows());
        Load<HairColorInfoHolder>(ColorRows());
        WriteTurnButtons();
        m_spOwner = std::make_unique<CountingShop>();
        // Class 1 and gender 1 are a male Fighter, the look behind the row counts in tests that
        // set none themselves.
        m_spOwner->SetLook(1, 1);
    }

    void TearDown() override {
        // The windows first: they point at their owner.
        Manager().Shutdown();
        // Both globals can hold a window that a test made and Shutdown has just taken away, so
        // they are cleared before anything else can follow them.
        SetMultiLineTextWin(nullptr);
        g_pkFrameToolTip = nullptr;
        m_spOwner.reset();
        ClearIconCache();
        // The tables are released only after the windows and the owner are gone, so nothing that
        // looks up hair, faces or colours is left when they disappear.
        HairInfoHolder::ReleaseInstance();
        FaceInfoHolder::ReleaseInstance();
        HairColorInfoHolder::ReleaseInstance();
        HairShopWin::ResetCommandTimeForTesting();
        // Drops the lambda that holds this fixture's address; a later clock reading would
        // otherwise go through a destroyed object.
        SetPerformanceCounterSource({}, 0);
        GetFontState().aspFonts[3] = nullptr;
        GetFontState().aspFonts[7] = nullptr;
        KtSetScreenSize(m_kPreviousScreen.m_uiWidth, m_kPreviousScreen.m_uiHeight);
        // The base goes last, the reverse of SetUp, because the steps above still undo changes
        // made on top of its state.
        loginwintest::LoginWindowsTest::TearDown();
    }

    // Load
    //   The holder's table of the rows, written into the data folder and loaded.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        // The data folder's name is in the client's form; the writer wants the system's.
        std::string kPath = JoinPath(GetDataDir(), Holder::kFileName);
        for (char& c : kPath) {
            c = c == '\\' ? '/' : c;
        }
        // A failed ASSERT leaves only this helper, not SetUp, which goes on with the next table.
        // The failure is still recorded against the test.
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // WriteTurnButtons
    //   Shared texture 5 and the turn buttons' layout, as the creation windows' data has them:
    //   TurnL at (0, 0) and TurnR at (40, 0), 32 x 32 each.
    void WriteTurnButtons() {
        const std::string kRoot = m_kData->Folder().Path();
        std::string kError;
        // One plain 64 x 64 image is enough: the tests look at whether the buttons exist and where
        // they stand, not at their pixels.
        const std::string kTexture =
            OpaqueTga(2, 64, 64, [](std::int32_t, std::int32_t) { return UiTextureColour{}; });
        ASSERT_TRUE(
            WriteMenuFile(kRoot, std::string(GetSlotTextureName(5)) + ".tga", kTexture, kError))
            << kError;
        const UiLayoutRect kPart = {0, 0, 32, 32};
        // Each button has a normal and a Click node on the same rectangle, and all four show the
        // same part of the texture. The 40 between TurnL and TurnR plus the 32 of the second
        // button make the 72 pixel width that the placement test halves.
        const UiLayoutNode kNodes[] = {{"TurnL", {0, 0, 32, 32}, 4, kPart},
                                       {"TurnLClick", {0, 0, 32, 32}, 4, kPart},
                                       {"TurnR", {40, 0, 32, 32}, 4, kPart},
                                       {"TurnRClick", {40, 0, 32, 32}, 4, kPart}};
        ASSERT_TRUE(WriteUiLayoutIn(kRoot, "CharCreate\\CreatCharTurnButton.nif", "TurnButton",
                                    kNodes, 4, "..\\Game\\", kError))
            << kError;
    }

    // RemoveMenuFile
    //   Takes a file of the menu folder away.
    void RemoveMenuFile(const std::string& kName) {
        std::string kPath = std::string(GetMenuDir()) + kName;
        for (char& c : kPath) {
            c = c == '\\' ? '/' : c;
        }
        // With an error code the call does not throw. It returns false for a file that was not
        // there as well, so a misspelt name fails the test instead of letting a case run with its
        // file still in place.
        std::error_code kError;
        ASSERT_TRUE(std::filesystem::remove(kPath, kError)) << kPath;
    }

    // At
    //   The replaced clock reads uiMs.
    void At(std::int64_t iMs) { m_iNow = iMs; }

    // ShopWin
    //   A shop window for the owner, its first Update run (mode 0).
    HairShopWin* ShopWin() {
        // EXPECT is used because a function that returns a value cannot contain ASSERT; callers
        // therefore test the result for null themselves. The one Update applies the first mode, so
        // the window returned has its mode 0 controls in place and no mode pending.
        m_pkShopWin = HairShopWin::CreateHairShopWin(m_spOwner.get());
        EXPECT_NE(m_pkShopWin, nullptr);
        if (m_pkShopWin != nullptr) {
            m_pkShopWin->Update(0.0f);
        }
        return m_pkShopWin;
    }

    // DropShopWin
    //   Destroys the shop window ShopWin made last, when there is one.
    void DropShopWin() {
        // The window is destroyed through the manager, and the pointer is cleared so that a second
        // call does nothing. Loops call this at the top of every case, where the first pass finds
        // null and later ones remove the window of the case before.
        if (m_pkShopWin != nullptr) {
            Manager().DestroyWindow(m_pkShopWin);
            m_pkShopWin = nullptr;
        }
    }

    // Command
    //   The command reaches the window a second after the one before, so that it counts.
    void Command(HairShopWin* pkWin, std::uint32_t uiCommand, std::uint32_t uiParam = 0) {
        // The step of 1000 ms is well over the 500 ms within which the window drops commands. The
        // clock moves before the call, so even a command that follows one sent at the current
        // reading counts. OnCommand is called directly, with no message queue between.
        m_iNow += 1000;
        pkWin->OnCommand(uiCommand, uiParam);
    }

    // The reading every test starts from, in milliseconds.
    std::int64_t m_iNow = 10000;
    HairShopWin* m_pkShopWin = nullptr;
    std::unique_ptr<CountingShop> m_spOwner;
    KtScreenSize m_kPreviousScreen{};
};

} // namespace

// A purchase disables the button and starts a wait that only Update ends, once more than 1000 ms
// have passed. Bought at 20000: the press at 20400 is dropped, Update at 21000 finds exactly 1000
// ms and leaves the button off, a press at the same moment is dropped too, Update at 21001 enables
// it, and the press at 21002 buys again and disables it once more.
TEST_F(HairShopWinTest, BuyTwiceWithinASecondBuysOnceAndTheButtonWaitsTheSecondOut) {
    CHairShopOkCancelWin* pkPanel = CHairShopOkCancelWin::CreateOkCancelWin(m_spOwner.get());
    ASSERT_NE(pkPanel, nullptr);
    At(20000);
    pkPanel->OnCommand(CHairShopOkCancelWin::kBuyCommand, 0);
    EXPECT_FALSE(pkPanel->GetBuyButton()->IsEnable());
    EXPECT_TRUE(pkPanel->IsBuyPending());
    const struct {
        std::int64_t iAt;
        bool bPress;
        bool bEnabledAfter;
        std::size_t uiBuys;
    } kSteps[] = {
        {20400, true, false, 1}, {21000, false, false, 1}, {21000, true, false, 1},
        {21001, false, true, 1}, {21002, true, false, 2},
    };
    for (const auto& kStep : kSteps) {
        SCOPED_TRACE(kStep.iAt);
        At(kStep.iAt);
        if (kStep.bPress) {
            pkPanel->OnCommand(CHairShopOkCancelWin::kBuyCommand, 0);
        } else {
            pkPanel->Update(0.0f);
        }
        EXPECT_EQ(pkPanel->GetBuyButton()->IsEnable(), kStep.bEnabledAfter);
        // The total of recorded calls stands for the number of purchases, because this test sends
        // the panel nothing but the Buy command.
        EXPECT_EQ(m_spOwner->m_kCalls.size(), kStep.uiBuys);
    }
}

TEST_F(HairShopWinTest, ThePanelsLeaveAndRestoreGoToTheOwnerAndItSitsBottomRight) {
    CHairShopOkCancelWin* pkPanel = CHairShopOkCancelWin::CreateOkCancelWin(m_spOwner.get());
    ASSERT_NE(pkPanel, nullptr);
    pkPanel->OnCommand(CHairShopOkCancelWin::kLeaveCommand, 0);
    pkPanel->OnCommand(CHairShopOkCancelWin::kRestoreCommand, 0);
    // An id the panel does not know must reach the owner in no form; the exact comparison of the
    // call list below would show an extra entry.
    pkPanel->OnCommand(7, 0);
    EXPECT_EQ(m_spOwner->m_kCalls,
              (std::vector<ShopCall>{{"LeaveShop", 0}, {"RestoreEntryLook", 0}}));
    EXPECT_EQ(pkPanel->GetX(), 1024 - kShopPanelFrameRect.width);
    EXPECT_EQ(pkPanel->GetY(), 768 - kShopPanelFrameRect.height);
    EXPECT_FALSE(pkPanel->IsDraggable());
    // Captions are compared with the text table by id, so the wording can change in the data
    // without touching this test.
    EXPECT_EQ(TextOf(pkPanel->GetGuideText()->GetText()),
              TextOf(GetTextData(CHairShopOkCancelWin::kGuideText)));
    EXPECT_EQ(TextOf(pkPanel->GetBuyCaption()->GetText()),
              TextOf(GetTextData(CHairShopOkCancelWin::kBuyCaptionText)));
    EXPECT_EQ(TextOf(pkPanel->GetLeaveCaption()->GetText()),
              TextOf(GetTextData(LoginText::kExitCaption)));
    // The buttons keep their nodes' places inside the panel.
    EXPECT_EQ(pkPanel->GetBuyButton()->GetX(), kShopPanelBuyRect.x);
    EXPECT_EQ(pkPanel->GetRestoreButton()->GetY(), kShopPanelRestoreRect.y);
    EXPECT_EQ(pkPanel->GetLeaveButton()->GetY(), kShopPanelLeaveRect.y);
}

// The panel takes its place from the screen size when it is created, so each size gets a new panel
// and the old one is destroyed before the next. The strip is a child, and its left edge must come
// to 0 although the panel's own x is the screen width less the frame's width, which differs on
// every screen.
TEST_F(HairShopWinTest, ThePanelsStripReachesTheLeftEdgeOnEveryScreen) {
    for (const auto& [uiWidth, uiHeight] :
         {std::pair{800u, 600u}, std::pair{1024u, 768u}, std::pair{1280u, 1024u}}) {
        SCOPED_TRACE(uiWidth);
        KtSetScreenSize(uiWidth, uiHeight);
        CHairShopOkCancelWin* pkPanel = CHairShopOkCancelWin::CreateOkCancelWin(m_spOwner.get());
        ASSERT_NE(pkPanel, nullptr);
        EXPECT_EQ(pkPanel->GetX(), static_cast<std::int32_t>(uiWidth) - kShopPanelFrameRect.width);
        EXPECT_EQ(pkPanel->GetY(),
                  static_cast<std::int32_t>(uiHeight) - kShopPanelFrameRect.height);
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        // Asks for screen coordinates because a child's GetX is relative to its parent and would
        // not show whether the strip meets the edge of the screen.
        pkPanel->GetStrip()->GetScreenPosition(iX, iY);
        EXPECT_EQ(iX, 0);
        EXPECT_EQ(iY + kShopPanelStripRect.height, static_cast<std::int32_t>(uiHeight));
        EXPECT_FALSE(pkPanel->GetStrip()->IsEnable());
        Manager().DestroyWindow(pkPanel);
    }
}

TEST_F(HairShopWinTest, TheShopWindowIsMadeWithoutTheSkinToo) {
    // Removing the file is not enough while the texture is still held, so the slot is released as
    // well. The ASSERT then confirms that the skin really is unavailable before the window is
    // made. The theme texture is optional for this factory, unlike texture 4, without which it
    // returns null.
    RemoveMenuFile(std::string(GetSlotTextureName(HairShopWin::kThemeTexture)) + ".tga");
    ReleaseSlotTexture(HairShopWin::kThemeTexture);
    ASSERT_EQ(GetSlotTexture(HairShopWin::kThemeTexture), nullptr);
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetMode(), HairShopWin::kModeCategory);
}

// Each press of a turn button toggles the turning and sets the direction to that button's side,
// whatever the direction was. Left starts a left turn; Right then stops it but already points
// right; Right again starts; Left stops and points left. The unknown id 5 changes neither. The
// state is read from the framework's own code, as the double does not override it.
TEST_F(HairShopWinTest, TheTurnButtonsFlipTheTurningAndSetTheDirection) {
    HairShopViewCtrlWin* pkWin = HairShopViewCtrlWin::CreateViewCtrlWin(m_spOwner.get());
    ASSERT_NE(pkWin, nullptr);
    EXPECT_NE(pkWin->GetTurnLeftButton(), nullptr);
    EXPECT_NE(pkWin->GetTurnRightButton(), nullptr);
    EXPECT_FALSE(pkWin->IsDraggable());
    // The buttons (72 x 32 together) centred at 33 % and 44 % of the screen.
    EXPECT_NEAR(pkWin->GetX() + 36, 0.33 * 1024, 2.0);
    EXPECT_NEAR(pkWin->GetY() + 16, 0.44 * 768, 2.0);
    EXPECT_EQ(pkWin->GetTurnRightButton()->GetX() - pkWin->GetTurnLeftButton()->GetX(), 40);
    const struct {
        std::uint32_t uiCommand;
        bool bTurning;
        bool bLeft;
    } kSteps[] = {
        {HairShopViewCtrlWin::kTurnLeftCommand, true, true},
        {HairShopViewCtrlWin::kTurnRightCommand, false, false},
        {HairShopViewCtrlWin::kTurnRightCommand, true, false},
        {HairShopViewCtrlWin::kTurnLeftCommand, false, true},
        {5, false, true},
    };
    for (const auto& kStep : kSteps) {
        pkWin->OnCommand(kStep.uiCommand, 0);
        EXPECT_EQ(m_spOwner->IsTurning(), kStep.bTurning) << kStep.uiCommand;
        EXPECT_EQ(m_spOwner->IsTurnLeft(), kStep.bLeft) << kStep.uiCommand;
    }
}

TEST_F(HairShopWinTest, TheFactoriesFailWithoutTheirLayoutOrTexture) {
    // Taken before any case runs. A factory that fails halfway must also take back the window it
    // had begun, or the manager would go on holding a half-built one; the count after every case
    // has to equal this one.
    const std::size_t uiBefore = Manager().GetRegisteredWindows().size();
    CountingShop* pkOwner = m_spOwner.get();
    // Every case names the file to remove, the texture slot to release (0 for none) and the
    // factory to try. The lambdas capture nothing, which is what lets them convert to the plain
    // function pointer pfnMade.
    const struct {
        const char* pcName;
        std::string kFile;
        std::uint32_t uiTexture;
        bool (*pfnMade)(CountingShop*);
    } kCases[] = {
        {"panel without its layout", "shop\\ShopPanel.nif", 0,
         [](CountingShop* p) { return CHairShopOkCancelWin::CreateOkCancelWin(p) != nullptr; }},
        {"shop without its layout", "shop\\HairShopWin.nif", 0,
         [](CountingShop* p) { return HairShopWin::CreateHairShopWin(p) != nullptr; }},
        {"shop without texture 4", std::string(GetSlotTextureName(4)) + ".tga", 4,
         [](CountingShop* p) { return HairShopWin::CreateHairShopWin(p) != nullptr; }},
        {"turn buttons without their layout", "CharCreate\\CreatCharTurnButton.nif", 0,
         [](CountingShop* p) { return HairShopViewCtrlWin::CreateViewCtrlWin(p) != nullptr; }},
        {"turn buttons without texture 5", std::string(GetSlotTextureName(5)) + ".tga", 5,
         [](CountingShop* p) { return HairShopViewCtrlWin::CreateViewCtrlWin(p) != nullptr; }},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        RemoveMenuFile(kCase.kFile);
        // A texture already loaded would hide the missing file and the factory would succeed.
        // Layout cases skip this step: taking their file away has to be enough.
        if (kCase.uiTexture != 0) {
            ReleaseSlotTexture(kCase.uiTexture);
        }
        EXPECT_FALSE(kCase.pfnMade(pkOwner));
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiBefore) << "nothing left registered";
        // Everything back for the next case.
        std::string kError;
        // All files are rewritten after each case, whichever was removed, so that a case fails for
        // its own missing file alone and their order does not matter.
        ASSERT_TRUE(WriteHairShopLayouts(m_kData->Folder().Path(), kError)) << kError;
        ASSERT_TRUE(WriteUiSlotTextures(m_kData->Folder().Path(), kError)) << kError;
        WriteTurnButtons();
    }
}

// The second command counts from a gap of 500 ms on; 499 is still dropped. No Update runs between
// the two, so the pending mode tells which command was taken last: Face if the second counted,
// HairStyle if not.
TEST_F(HairShopWinTest, ShopCommandsCloserThan500MsToTheLastCountedAreDropped) {
    const struct {
        std::int64_t iGap;
        bool bSecondCounts;
    } kCases[] = {{0, false}, {1, false}, {499, false}, {500, true}, {2000, true}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.iGap);
        DropShopWin();
        // Needed because the time outlives the window. After the case with gap 0 the last counted
        // command is at 50000, and the next case's first command at 50000 would be dropped without
        // the reset.
        HairShopWin::ResetCommandTimeForTesting();
        HairShopWin* pkWin = ShopWin();
        ASSERT_NE(pkWin, nullptr);
        At(50000);
        pkWin->OnCommand(HairShopWin::kHairStyleCommand, 0);
        EXPECT_EQ(pkWin->GetPendingMode(), HairShopWin::kModeHairStyle);
        At(50000 + kCase.iGap);
        pkWin->OnCommand(HairShopWin::kFaceCommand, 0);
        EXPECT_EQ(pkWin->GetPendingMode(),
                  kCase.bSecondCounts ? HairShopWin::kModeFace : HairShopWin::kModeHairStyle);
    }
}

// Only a counted command moves the stored time. 60000 and 60600 count, 60700 is dropped, and the
// unknown id at 60800 is ignored. 61100 is exactly 500 ms after 60600 and counts; had the dropped
// command or the unknown id stored its time, the gap would be 400 or 300 and colour 6 would be
// missing from the calls.
TEST_F(HairShopWinTest, TheCommandTimeIsTheLastCountedOneAndOtherIdsDoNotTouchIt) {
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    At(60000);
    pkWin->OnCommand(HairShopWin::kColorSlotCommand, 3);
    At(60600);
    pkWin->OnCommand(HairShopWin::kColorSlotCommand, 4);
    At(60700);
    pkWin->OnCommand(HairShopWin::kColorSlotCommand, 5); // 100 ms after the last counted
    At(60800);
    pkWin->OnCommand(0xFFFFFFFFu, 0); // a right click's id: no command, no time
    At(61100);
    pkWin->OnCommand(HairShopWin::kColorSlotCommand, 6);
    EXPECT_EQ(
        m_spOwner->m_kCalls,
        (std::vector<ShopCall>{{"SetHairColor", 3}, {"SetHairColor", 4}, {"SetHairColor", 6}}));
}

// A mode change takes two steps: the command only stores a pending mode, and the next Update
// switches the controls and fills the list. Going back empties the list. The row counts follow
// from the tables for a male Fighter on page 1: hairs 0, 1 and 6, then faces 0 and 1; the gender
// list has its two fixed rows.
TEST_F(HairShopWinTest, EachModeShowsItsControlsAtTheNextUpdate) {
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetMode(), HairShopWin::kModeCategory);
    EXPECT_EQ(pkWin->GetPendingMode(), HairShopWin::kNoPendingMode);
    const struct {
        std::uint32_t uiCommand;
        std::uint8_t ucMode;
        bool bCategories;
        bool bGradeTabs;
        std::size_t uiRows;
    } kSteps[] = {
        {HairShopWin::kHairStyleCommand, 1, false, true, 3},
        {HairShopWin::kBackCommand, 0, true, false, 0},
        {HairShopWin::kFaceCommand, 2, false, true, 2},
        {HairShopWin::kBackCommand, 0, true, false, 0},
        {HairShopWin::kGenderCommand, 3, false, false, 2},
        {HairShopWin::kBackCommand, 0, true, false, 0},
        {HairShopWin::kBackCommand, 0, true, false, 0}, // back in mode 0: nothing
    };
    for (const auto& kStep : kSteps) {
        SCOPED_TRACE(std::to_string(kStep.uiCommand) + " -> " + std::to_string(kStep.ucMode));
        Command(pkWin, kStep.uiCommand);
        pkWin->Update(0.0f);
        EXPECT_EQ(pkWin->GetMode(), kStep.ucMode);
        for (std::uint32_t i = 0; i < 3; i++) {
            EXPECT_EQ(pkWin->GetCategoryButton(i)->IsShow(), kStep.bCategories) << i;
            EXPECT_EQ(pkWin->GetCategoryButton(i)->IsEnable(), kStep.bCategories) << i;
            EXPECT_EQ(pkWin->GetGradeTab(i)->IsShow(), kStep.bGradeTabs) << i;
            EXPECT_EQ(pkWin->GetGradeTab(i)->IsEnable(), kStep.bGradeTabs) << i;
        }
        EXPECT_EQ(pkWin->GetList()->GetItemCount(), kStep.uiRows);
        if (kStep.ucMode != 0) {
            // Entering a mode selects the first grade page, in gender mode too, where the tabs
            // themselves are hidden.
            EXPECT_TRUE(pkWin->GetGradeTab(0)->IsSelected());
            EXPECT_FALSE(pkWin->GetGradeTab(1)->IsSelected());
        }
    }
    EXPECT_EQ(pkWin->GetGradeTab(3), nullptr) << "three of the four tab places are made";
    // Moving between modes changes only the window; the owner hears nothing until a row or a
    // colour is picked.
    EXPECT_TRUE(m_spOwner->m_kCalls.empty());
}

TEST_F(HairShopWinTest, BackInModeZeroSetsNoPendingMode) {
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    // Read before the Update, so that a request for mode 0 from mode 0 would be seen as pending;
    // after the Update both outcomes would look the same.
    Command(pkWin, HairShopWin::kBackCommand);
    EXPECT_EQ(pkWin->GetPendingMode(), HairShopWin::kNoPendingMode);
    pkWin->Update(0.0f);
    EXPECT_EQ(pkWin->GetMode(), HairShopWin::kModeCategory);
}

// A row is listed when its grade belongs to the page and its availability admits the character's
// class line and gender. Classes 1 and 2 read the Fighter column, 11 the Archer's, 16 and 21 the
// shared Mage and Joker one, and class 0 has no column and lists nothing. Mode commands 0, 1 and 2
// open hair, faces and gender.
TEST_F(HairShopWinTest, TheGradePagesListTheirRows) {
    const struct {
        const char* pcName;
        std::uint8_t ucClassId;
        std::uint8_t ucGender;
        std::uint32_t uiModeCommand;
        std::uint32_t uiPage;
        ListRows kRows;
    } kCases[] = {
        // Positions serve as hair ids: 6 shows the row of id 6, 8 has no row of id 8.
        {"fighter male hair, page 1", 1, 1, 0, 0, {{"Hair0", 0}, {"Hair1", 1}, {"Hair6", 6}}},
        {"fighter female hair, page 1", 2, 0, 0, 0, {{"Hair0", 0}, {"Hair6", 6}}},
        {"fighter male hair, page 2", 1, 1, 0, 1, {{"Hair4", 4}}},
        {"fighter male hair, page 3", 1, 1, 0, 2, {}},
        {"fighter female hair, page 3", 1, 0, 0, 2, {{"Hair5", 5}}},
        {"archer male hair, page 1", 11, 1, 0, 0, {{"Hair0", 0}}},
        {"joker male hair on the mage column, page 1", 21, 1, 0, 0, {{"Hair1", 1}, {"Hair6", 6}}},
        {"mage hair, page 2: position 7 has no row of id 7", 16, 1, 0, 1, {{"Hair4", 4}}},
        {"no class line", 0, 1, 0, 0, {}},
        {"faces, page 1", 1, 1, 1, 0, {{"Face0", 0}, {"Face1", 1}}},
        {"faces, page 2", 1, 1, 1, 1, {{"Face2", 2}}},
        {"faces, page 3", 1, 1, 1, 2, {{"Face4", 4}}},
        {"gender, page 1",
         1,
         1,
         2,
         0,
         {{TextOf(GetTextData(HairShopWin::kMaleRowText)), 1},
          {TextOf(GetTextData(HairShopWin::kFemaleRowText)), 0}}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        DropShopWin();
        // The look is set before the window exists, because the lists are filled from the owner's
        // class and gender.
        m_spOwner->SetLook(kCase.ucClassId, kCase.ucGender);
        HairShopWin* pkWin = ShopWin();
        ASSERT_NE(pkWin, nullptr);
        Command(pkWin, kCase.uiModeCommand);
        pkWin->Update(0.0f);
        // Page commands follow one another from kGradePage1Command, so the page is added as an
        // offset. Unlike a mode change, a page change fills the list at once, and the rows are
        // read below without another Update.
        Command(pkWin, HairShopWin::kGradePage1Command + kCase.uiPage);
        EXPECT_EQ(RowsOf(pkWin->GetList()), kCase.kRows);
        for (std::uint32_t i = 0; i < 3; i++) {
            EXPECT_EQ(pkWin->GetGradeTab(i)->IsSelected(), i == kCase.uiPage) << i;
        }
        for (std::uint32_t i = 0; i < pkWin->GetList()->GetItemCount(); i++) {
            EXPECT_EQ(
                pkWin->GetList()->GetItem(static_cast<std::int32_t>(i))->m_kCells[0].m_uiFormat,
                5u);
        }
    }
}

// Page 0 takes grades 0 and 1, page 1 takes grade 4 and page 2 takes grade 5. Grades 2, 3 and 6
// match no page, and page number 3 matches no grade.
TEST_F(HairShopWinTest, GradesTwoAndThreeLieOnNoPage) {
    const struct {
        std::uint32_t uiGrade;
        bool abOnPage[3];
    } kCases[] = {
        {0, {true, false, false}},  {1, {true, false, false}}, {2, {false, false, false}},
        {3, {false, false, false}}, {4, {false, true, false}}, {5, {false, false, true}},
        {6, {false, false, false}},
    };
    for (const auto& kCase : kCases) {
        for (std::uint32_t uiPage = 0; uiPage < 3; uiPage++) {
            EXPECT_EQ(HairShopWin::IsGradeInPage(uiPage, kCase.uiGrade), kCase.abOnPage[uiPage])
                << "grade " << kCase.uiGrade << " page " << uiPage;
        }
        EXPECT_FALSE(HairShopWin::IsGradeInPage(3, kCase.uiGrade));
    }
    // Neither hair 2 nor hair 3 shows on any page, for any gender.
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    Command(pkWin, HairShopWin::kHairStyleCommand);
    pkWin->Update(0.0f);
    for (std::uint8_t ucGender : {std::uint8_t{0}, std::uint8_t{1}}) {
        // The look changes while the window stays open. SelectGradePage fills the list again from
        // the owner's present look, and being called directly it needs no step of the clock.
        m_spOwner->SetLook(1, ucGender);
        for (std::uint32_t uiPage = 0; uiPage < 3; uiPage++) {
            pkWin->SelectGradePage(uiPage);
            for (const auto& [kText, uiValue] : RowsOf(pkWin->GetList())) {
                EXPECT_NE(uiValue, 2u);
                EXPECT_NE(uiValue, 3u);
            }
        }
    }
}

// The owner receives the value stored with the row, not the row's number, and the current mode
// decides which setter gets it. In the hair list the third row, index 2, carries 6, so
// SetHairStyle gets 6; in the gender list row 0 carries 1 and row 1 carries 0. Without a
// selection, or in mode 0, nothing is sent.
TEST_F(HairShopWinTest, ASelectedRowGoesToTheOwnerByMode) {
    const struct {
        const char* pcName;
        std::uint32_t uiModeCommand; // 0xFF: stay in mode 0
        std::int32_t iSelect;        // -1: nothing selected
        std::vector<ShopCall> kCalls;
    } kCases[] = {
        {"hair style", HairShopWin::kHairStyleCommand, 2, {{"SetHairStyle", 6}}},
        {"face", HairShopWin::kFaceCommand, 1, {{"SetFace", 1}}},
        {"gender male", HairShopWin::kGenderCommand, 0, {{"SetGender", 1}}},
        {"gender female", HairShopWin::kGenderCommand, 1, {{"SetGender", 0}}},
        {"no row selected", HairShopWin::kFaceCommand, -1, {}},
        {"mode 0", 0xFF, -1, {}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        DropShopWin();
        // All cases share one owner, so the calls of the case before must go before the exact
        // comparison at the end.
        m_spOwner->m_kCalls.clear();
        HairShopWin* pkWin = ShopWin();
        ASSERT_NE(pkWin, nullptr);
        if (kCase.uiModeCommand != 0xFF) {
            Command(pkWin, kCase.uiModeCommand);
            pkWin->Update(0.0f);
        }
        if (kCase.iSelect >= 0) {
            ASSERT_TRUE(pkWin->GetList()->SelectItem(kCase.iSelect));
        }
        Command(pkWin, HairShopWin::kListSelectCommand);
        EXPECT_EQ(m_spOwner->m_kCalls, kCase.kCalls);
    }
}

TEST_F(HairShopWinTest, AClickedRowReachesTheOwnerThroughTheList) {
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    Command(pkWin, HairShopWin::kFaceCommand);
    pkWin->Update(0.0f);
    // The click does not pass through Command, so the clock is moved by hand; at an unchanged
    // reading the window would drop the list's command as too close to the one that opened the
    // face mode.
    m_iNow += 1000;
    // The click selects the row and the window acts on it within this call: the owner's entry is
    // expected without dispatching posted messages.
    pkWin->GetList()->OnRowClick(1);
    EXPECT_EQ(m_spOwner->m_kCalls, (std::vector<ShopCall>{{"SetFace", 1}}));
}

// The order of the cases matters. Creation fills every slot from page 1, then page 2 leaves three,
// page 3 none, and page 1 fills them all again, so slots must both drop a colour they held and
// come back from empty. Page 1 stops at colour 24 though its grades go up to colour 29.
TEST_F(HairShopWinTest, TheColourPagesFillTheSlotsInOrderAndHideTheRest) {
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    const struct {
        std::uint32_t uiCommand;
        std::vector<std::uint8_t> kColours;
    } kCases[] = {
        {HairShopWin::kColorPage1Command + 1, {30, 31, 32}},
        {HairShopWin::kColorPage3Command, {}},
        {HairShopWin::kColorPage1Command, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
    };
    // Page 1 is selected at creation.
    EXPECT_TRUE(pkWin->GetColorTab(0)->IsSelected());
    EXPECT_EQ(pkWin->GetColorSlot(24)->GetHairColorIndex(), 24);
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.uiCommand);
        Command(pkWin, kCase.uiCommand);
        // The three page commands are consecutive, so the difference from the first gives the tab
        // that must be selected.
        const std::uint32_t uiPage = kCase.uiCommand - HairShopWin::kColorPage1Command;
        for (std::uint32_t i = 0; i < 3; i++) {
            EXPECT_EQ(pkWin->GetColorTab(i)->IsSelected(), i == uiPage) << i;
        }
        for (std::uint32_t i = 0; i < HairShopWin::kColorSlotCount; i++) {
            HairColorSlotBut* pkSlot = pkWin->GetColorSlot(i);
            // Slots fill from the front without gaps; past the page's last colour a slot must hold
            // kEmptyIndex and be neither shown nor enabled.
            const bool bFilled = i < kCase.kColours.size();
            EXPECT_EQ(pkSlot->GetHairColorIndex(),
                      bFilled ? kCase.kColours[i] : HairColorSlotBut::kEmptyIndex)
                << i;
            EXPECT_EQ(pkSlot->IsShow(), bFilled) << i;
            EXPECT_EQ(pkSlot->IsEnable(), bFilled) << i;
        }
    }
}

TEST_F(HairShopWinTest, TheShopsSlotsStandOnTheirNodesWithTheSharedToolTip) {
    testwindows::RecordingWin* pkToolTip = testwindows::MakeWin(0, 0, 10, 10);
    // Set before the shop window is made, because the slots are given the shared tooltip window
    // during creation.
    SetMultiLineTextWin(pkToolTip);
    HairShopWin* pkWin = ShopWin();
    ASSERT_NE(pkWin, nullptr);
    const UiLayoutNode* pkNode =
        FindUiLayoutNode(kHairShopWinNodes, kHairShopWinNodeCount, "IconSlot07");
    ASSERT_NE(pkNode, nullptr);
    // Centred at 80 % and 40 % of the screen.
    EXPECT_NEAR(pkWin->GetX() + kHairShopWinPanelRect.width / 2, 0.8 * 1024, 2.0);
    EXPECT_NEAR(pkWin->GetY() + kHairShopWinPanelRect.height / 2, 0.4 * 768, 2.0);
    HairColorSlotBut* pkSlot = pkWin->GetColorSlot(6);
    // The slot starts one pixel inside its node in both directions.
    EXPECT_EQ(pkSlot->GetX(), pkNode->rect.x + 1);
    EXPECT_EQ(pkSlot->GetY(), pkNode->rect.y + 1);
    EXPECT_EQ(pkSlot->GetWidth(), 32u);
    EXPECT_EQ(pkSlot->GetCommandId(), HairShopWin::kColorSlotCommand);
    EXPECT_EQ(pkSlot->GetToolTipWin(), pkToolTip);
}

// Visibility depends on whether the table has a row at that position. The table ends at 33, so 34
// is the first index without one. The order moves between shown and hidden, with 0 after 34, so
// the icon has to be taken away and set again on the same slot.
TEST_F(HairShopWinTest, SetHairColorIndexShowsTheColourOnlyWithItsRow) {
    testwindows::RecordingWin* pkParent = testwindows::MakeWin(0, 0, 200, 200);
    HairColorSlotBut* pkSlot = HairColorSlotBut::CreateHairColorSlotBut(10, 20, pkParent);
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_TRUE(pkSlot->IsEmpty());
    const struct {
        std::uint8_t ucIndex;
        bool bShown;
    } kCases[] = {{5, true}, {33, true}, {34, false}, {0, true}, {200, false}, {0xFF, false}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucIndex));
        pkSlot->SetHairColorIndex(kCase.ucIndex);
        EXPECT_EQ(pkSlot->GetHairColorIndex(), kCase.ucIndex) << "stored either way";
        EXPECT_EQ(pkSlot->IsShow(), kCase.bShown);
        EXPECT_EQ(pkSlot->IsEnable(), kCase.bShown);
        ASSERT_NE(pkSlot->GetIconTexturing(), nullptr);
        if (kCase.bShown) {
            // Compares texture pointers, so loading the same icon file again has to give the
            // object the slot already uses.
            EXPECT_EQ(pkSlot->GetIconTexturing()->GetBaseTexture(),
                      LoadIconTexture(HairColorSlotBut::kIconTexture));
            EXPECT_EQ(pkSlot->GetIconIndex(), kCase.ucIndex);
        } else {
            // A hidden slot keeps its texturing object and loses only the base texture.
            EXPECT_EQ(pkSlot->GetIconTexturing()->GetBaseTexture(), nullptr);
        }
    }
}

// A click posts kClickCommand to the parent with the colour as its parameter. Colour 0 is a real
// colour and must be posted; only the empty slot stays silent.
TEST_F(HairShopWinTest, ASlotsClickPostsItsColourOnlyWhenItHoldsOne) {
    testwindows::RecordingWin* pkParent = testwindows::MakeWin(0, 0, 200, 200);
    HairColorSlotBut* pkSlot = HairColorSlotBut::CreateHairColorSlotBut(0, 0, pkParent);
    ASSERT_NE(pkSlot, nullptr);
    const struct {
        std::uint8_t ucIndex;
        bool bPosts;
    } kCases[] = {{7, true}, {0xFF, false}, {0, true}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucIndex));
        // The recorded calls are shared by all test windows and kept between cases, so they are
        // cleared for the count below to cover this click alone.
        testwindows::Calls().clear();
        pkSlot->SetHairColorIndex(kCase.ucIndex);
        pkSlot->OnClick();
        // OnClick only queues the message; the parent's OnCommand runs when the queue is
        // dispatched.
        Manager().DispatchPostedMessages();
        const std::vector<testwindows::Call> kCommands = testwindows::CallsNamed("OnCommand");
        ASSERT_EQ(kCommands.size(), kCase.bPosts ? 1u : 0u);
        if (kCase.bPosts) {
            EXPECT_EQ(kCommands[0].m_pkWin, pkParent);
            EXPECT_EQ(kCommands[0].m_a, HairColorSlotBut::kClickCommand);
            EXPECT_EQ(kCommands[0].m_b, kCase.ucIndex);
        }
    }
}

TEST_F(HairShopWinTest, ASlotsToolTipNamesItsColour) {
    testwindows::RecordingWin* pkParent = testwindows::MakeWin(0, 0, 200, 200);
    testwindows::RecordingWin* pkToolTip = testwindows::MakeWin(0, 0, 10, 10);
    // Hidden first, so that the later IsShow can only come from ShowToolTip.
    pkToolTip->SetShow(false);
    HairColorSlotBut* pkSlot = HairColorSlotBut::CreateHairColorSlotBut(0, 0, pkParent);
    ASSERT_NE(pkSlot, nullptr);
    pkSlot->SetToolTipWin(pkToolTip);
    pkSlot->SetHairColorIndex(31);
    pkSlot->ShowToolTip();
    ASSERT_NE(pkSlot->GetToolTipText(), nullptr);
    EXPECT_STREQ(pkSlot->GetToolTipText(), "Color31");
    EXPECT_TRUE(pkToolTip->IsShow());
    EXPECT_EQ(g_pkFrameToolTip, pkToolTip);
    // Without a tooltip window nothing happens.
    g_pkFrameToolTip = nullptr;
    pkSlot->SetToolTipWin(nullptr);
    pkSlot->SetHairColorIndex(3);
    pkSlot->ShowToolTip();
    // The text still names colour 31 although the slot now holds 3: without a window ShowToolTip
    // leaves before it renews the text.
    EXPECT_STREQ(pkSlot->GetToolTipText(), "Color31");
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
}
