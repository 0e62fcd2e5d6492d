// The sign-up windows of hosted mode on the sample data: the Register button and its open
// request, the notice window with its web window (made on show, kept over the page area while
// the main window moves, destroyed by the close button before the hide), the centring on show,
// the address file's records, the failures of creation, and the web control window itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/shell/login/QuillnestAddress.h"
#include "client/shell/login/QuillnestWin.h"
#include "client/shell/login/SignUpWin.h"
#include "client/shell/login/WebCtrlWindow.h"
#include "client/shell/login/tests/LoginWindowsTestSupport.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "engine/app/NiApplication.h"
#include "platform/webview/DesktopBrowserTesting.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"
#include "tools/sampledata/GroupedTextWriter.h"
#include "tools/sampledata/QuillnestAddressFile.h"
#include "tools/uilayout/SignUpLayouts.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

// The sample windows' places: PlaceByRatio on the 1024 x 768 screen puts the 120 x 48 button
// window at (trunc(1023 x 0.8) - 60, trunc(767 x 0.7) - 24) and the 480 x 400 notice window at
// (trunc(1023 x 0.5) - 240, trunc(767 x 0.5) - 200).
constexpr std::int32_t kButtonX = 758;
// trunc(536.9) - 24 = 512.
constexpr std::int32_t kButtonY = 512;
// trunc(511.5) - 240 = 271, and for the height below trunc(383.5) - 200 = 183.
constexpr std::int32_t kNoticeX = 271;
constexpr std::int32_t kNoticeY = 183;

// The notice centred on show: its tree range is 479 x 399 pixels.
constexpr std::int32_t kCentredX = (1024 - 479) / 2;
// 369 / 2 = 184, and 545 / 2 = 272 for the width. Both lie one pixel past the place by ratio (271,
// 183), so a test can tell a centred notice from one that was merely created.
constexpr std::int32_t kCentredY = (768 - 399) / 2;

// The notice window with what its hide found: the web window it still held then.
class RecordingQuillnestWin : public QuillnestWin {
public:
    // The handle is noted before the base class's hide runs, so the entry tells whether the web
    // window was already gone when the hide began.
    void OnHide() override {
        m_kHiddenWith.push_back(GetWebWindow());
        QuillnestWin::OnHide();
    }

    // One entry for each hide, in order; null means that no web window was held any more.
    std::vector<HWND> m_kHiddenWith;
};

// Fixture for both sign-up windows. It adds to the login windows' fixture a cleared record of
// desktop opens, so that a test counts them from zero, and the window class without which no web
// window can be made.
class SignUpWinTest : public loginwintest::LoginWindowsTest {
protected:
    void SetUp() override {
        loginwintest::LoginWindowsTest::SetUp();
        ResetDesktopBrowserForTesting();
        RegisterWebClass();
    }

    void TearDown() override {
        // One test leaves a smaller screen behind, while the place constants above hold for 1024 x
        // 768 alone.
        KtSetScreenSize(1024, 768);
        ResetDesktopBrowserForTesting();
        loginwintest::LoginWindowsTest::TearDown();
    }

    // RegisterWebClass
    //   A "WebCtrl32" class as the application registers it for the web windows (here with
    //   the default procedure: the page itself is the web control's own business).
    static void RegisterWebClass() {
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = DefWindowProcA;
        // Windows finds a class by its name together with its instance, so this has to be the
        // instance that the web windows are created with and that the last test unregisters the
        // class from.
        kClass.hInstance = NiApplication::ms_hInstance;
        kClass.lpszClassName = kWebCtrlWindowClass;
        // RegisterClassA returns 0 for a name already registered for the instance, so this also
        // requires that no earlier registration is still in force.
        ASSERT_NE(RegisterClassA(&kClass), 0);
    }

    std::string DataPath(const char* pcName) const {
        return m_kData->Folder().Path() + "/ResSystem/" + pcName;
    }

    // WriteAddressFile
    //   The address file with the records; none at all removes the file.
    void WriteAddressFile(const std::vector<GroupedTextEntry>& kEntries, bool bPresent) const {
        const std::string kPath = DataPath("Quillnest.hb");
        // Removing a file that does not exist is no error here, so a case may follow one that left
        // no file.
        std::filesystem::remove(kPath);
        if (!bPresent) {
            return;
        }
        const std::string kBytes = BuildGroupedTextFile(kEntries);
        // Binary mode keeps the built bytes as they are; text mode on Windows would turn each line
        // feed into two characters. The stream closes when the function returns, so the file is
        // complete before a window reads it.
        std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
        kFile.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
        ASSERT_TRUE(kFile.good());
    }

    // RewriteLayout
    //   The sample layout without the node named pcDropped (null: without the file at all).
    void RewriteLayout(const char* pcFile, const char* pcDropped) const {
        const std::string kRoot = m_kData->Folder().Path();
        std::string kPath = kRoot + "/ResMenu/" + pcFile;
        // The layout name may contain backslashes, so the path for the removal is brought to
        // forward slashes. WriteUiLayout below still gets the name as it was passed.
        std::replace(kPath.begin(), kPath.end(), '\\', '/');
        std::filesystem::remove(kPath);
        if (pcDropped == nullptr) {
            return;
        }
        std::size_t uiCount = 0;
        const UiLayoutNode* pkNodes = GetSignUpLayoutNodes(pcFile, uiCount);
        // The remaining nodes keep their order. The list starts from the full sample nodes, not
        // from the file on disk, so an earlier drop does not carry over; a name that matches no
        // node gives the whole layout again.
        std::vector<UiLayoutNode> kKept;
        for (std::size_t i = 0; i < uiCount; i++) {
            if (std::string(pkNodes[i].name) != pcDropped) {
                kKept.push_back(pkNodes[i]);
            }
        }
        std::string kError;
        ASSERT_TRUE(WriteUiLayout(kRoot, pcFile, "Layout", kKept.data(), kKept.size(), kError))
            << kError;
    }

    static bool IsRegistered(const KtWin* pkWin) {
        for (const NiRefPtr<KtWin>& spWin : Manager().GetRegisteredWindows()) {
            if (spWin == pkWin) {
                return true;
            }
        }
        return false;
    }

    // ChildButton
    //   The window's first child button.
    static KtWinBut* ChildButton(const KtWin* pkWin) {
        std::int32_t iIndex = 0;
        // The loop relies on FirstChildWin to move iIndex past the child it returns, and ends at
        // null. Other children, such as the notice's title, are passed over, and a window without
        // a button gives null.
        while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
            if (auto* pkButton = NiDynamicCast<KtWinBut>(pkChild)) {
                return pkButton;
            }
        }
        return nullptr;
    }

    static RECT WindowRect(HWND hWnd) {
        // Stays all zero if the call fails: the expectation records the failure and the caller
        // goes on. The values are screen coordinates, with right and bottom just outside the
        // window, so right - left is the width.
        RECT kRect{};
        EXPECT_TRUE(GetWindowRect(hWnd, &kRect));
        return kRect;
    }
};

// ---- The Register button ----

TEST_F(SignUpWinTest, TheRegisterWindowIsBuiltFromItsLayoutWithTheSignUpAddress) {
    SignUpWin* pkWin = SignUpWin::CreateSignUpWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "SignUpWin");
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetWidth(), 120u);
    EXPECT_EQ(pkWin->GetHeight(), 48u);
    EXPECT_EQ(pkWin->GetX(), kButtonX);
    EXPECT_EQ(pkWin->GetY(), kButtonY);
    EXPECT_STREQ(pkWin->GetPageAddress(), kSampleSignUpAddress);
    KtWinBut* pkButton = ChildButton(pkWin);
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetX(), kSignUpRegisterRect.x);
    EXPECT_EQ(pkButton->GetY(), kSignUpRegisterRect.y);
    // Command 0 is the one that leads to the open request, as the next test shows by posting this
    // button's id.
    EXPECT_EQ(pkButton->GetCommandId(), 0u);
}

TEST_F(SignUpWinTest, RegisterHandsTheAddressToTheOpenServiceAndOtherCommandsDoNothing) {
    SignUpWin* pkWin = SignUpWin::CreateSignUpWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // 1 is the close button's command in the notice window; here it must open nothing.
    pkWin->OnCommand(1, 0);
    EXPECT_TRUE(DesktopOpensForTesting().empty());
    pkWin->OnCommand(SignUpWin::kRegisterCommand, 0);
    ASSERT_EQ(DesktopOpensForTesting().size(), 1u);
    EXPECT_EQ(DesktopOpensForTesting()[0], kSampleSignUpAddress);

    // A click on the button reaches the window as its command.
    KtWinBut* pkButton = ChildButton(pkWin);
    ASSERT_NE(pkButton, nullptr);
    // Posting just queues the message; the dispatch that follows delivers it. The count of 2
    // includes the direct command above.
    Manager().PostWinMsg(pkWin, 5, pkButton->GetCommandId(), 0);
    Manager().DispatchPostedMessages();
    EXPECT_EQ(DesktopOpensForTesting().size(), 2u);
}

TEST_F(SignUpWinTest, WithoutAnAddressRegisterHandsOnAnEmptyOneThatOpensNothing) {
    // The file has to go before the window is made, because creation already reads the address.
    WriteAddressFile({}, false);
    SignUpWin* pkWin = SignUpWin::CreateSignUpWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetPageAddress(), "");
    pkWin->OnCommand(SignUpWin::kRegisterCommand, 0);
    EXPECT_TRUE(DesktopOpensForTesting().empty());
}

// ---- The address file ----

TEST_F(SignUpWinTest, ReadPageAddressTakesGroupOneOrKeepsTheAddress) {
    SignUpWin* pkSignUp = SignUpWin::CreateSignUpWin(nullptr);
    QuillnestWin* pkNotice = QuillnestWin::CreateQuillnestWin(nullptr);
    ASSERT_NE(pkSignUp, nullptr);
    ASSERT_NE(pkNotice, nullptr);
    // The rows build on each other, since both windows live through the whole table and keep an
    // address that a file does not replace. The last row has no sign-up record and so still
    // expects the address from the row before it. The third row shows that the notice's true means
    // group 1 was found, not that its own address changed.
    const struct {
        const char* pcName;
        bool bPresent;
        std::vector<GroupedTextEntry> kEntries;
        bool bNoticeRead;
        const char* pcSignUp; // the addresses after reading; the sample's stay otherwise
        const char* pcNotice;
    } kCases[] = {
        {"no file", false, {}, false, kSampleSignUpAddress, kSampleNoticeAddress},
        {"no group 1",
         true,
         {{0, 0, "Channel"}, {2, 0, "x"}},
         false,
         kSampleSignUpAddress,
         kSampleNoticeAddress},
        {"only the sign-up page",
         true,
         {{1, 0, "https://a.example/up"}},
         true,
         "https://a.example/up",
         kSampleNoticeAddress},
        {"both records",
         true,
         {{1, 0, "https://b.example/up"}, {1, 1, "https://b.example/news"}},
         true,
         "https://b.example/up",
         "https://b.example/news"},
        {"a longest text",
         true,
         {{1, 1, std::string(127, 'n')}},
         true,
         "https://b.example/up",
         nullptr},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        WriteAddressFile(kCase.kEntries, kCase.bPresent);
        pkSignUp->ReadPageAddress();
        EXPECT_EQ(pkNotice->ReadPageAddress(), kCase.bNoticeRead);
        EXPECT_STREQ(pkSignUp->GetPageAddress(), kCase.pcSignUp);
        if (kCase.pcNotice != nullptr) {
            EXPECT_STREQ(pkNotice->GetPageAddress(), kCase.pcNotice);
        } else {
            // A null pcNotice marks the row whose text is 127 characters long; it must come back
            // whole, without a cut.
            EXPECT_EQ(std::string(pkNotice->GetPageAddress()), std::string(127, 'n'));
        }
    }
}

TEST_F(SignUpWinTest, ReadQuillnestAddressNamesTheFileOfTheDataFolder) {
    // Starts with other text, so the comparison below passes only if the read really filled the
    // field.
    char acAddress[kQuillnestAddressSize] = "kept";
    EXPECT_TRUE(ReadQuillnestAddress(kNoticePageIndex, acAddress, sizeof(acAddress)));
    EXPECT_STREQ(acAddress, kSampleNoticeAddress);
    // A small field is cut and terminated.
    char acShort[9] = {};
    EXPECT_TRUE(ReadQuillnestAddress(kSignUpPageIndex, acShort, sizeof(acShort)));
    EXPECT_STREQ(acShort, "https://");
    // "ResSystem\\" is ten characters with its one backslash. For a folder name shorter than ten
    // the subtraction would wrap and substr would throw.
    EXPECT_EQ(std::string(GetDataDir()).substr(std::string(GetDataDir()).size() - 10),
              "ResSystem\\");
}

// ---- Creation failures ----

TEST_F(SignUpWinTest, CreateFailsWithoutItsLayoutOrItsNeededNodesAndLeavesNothing) {
    const struct {
        const char* pcName;
        const char* pcFile;
        const char* pcDropped; // null: the file is gone
        bool bNotice;
    } kCases[] = {
        {"button without layout", kSignUpButtonLayoutFile, nullptr, false},
        {"button without frame", kSignUpButtonLayoutFile, "Frame", false},
        {"notice without layout", kSignUpNoticeLayoutFile, nullptr, true},
        {"notice without frame", kSignUpNoticeLayoutFile, "Frame", true},
        {"notice without title", kSignUpNoticeLayoutFile, "Title", true},
        {"notice without page", kSignUpNoticeLayoutFile, "WebPage", true},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        RewriteLayout(kCase.pcFile, kCase.pcDropped);
        // Counted after the layout was changed and just before the creation, so an equal count
        // afterwards shows that the failed window did not stay registered with the manager.
        const std::size_t uiBefore = Manager().GetRegisteredWindows().size();
        if (kCase.bNotice) {
            EXPECT_EQ(QuillnestWin::CreateQuillnestWin(nullptr), nullptr);
        } else {
            EXPECT_EQ(SignUpWin::CreateSignUpWin(nullptr), nullptr);
        }
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiBefore);
        // The sample layout back for the next case.
        std::string kError;
        ASSERT_TRUE(WriteSignUpLayouts(m_kData->Folder().Path(), kError)) << kError;
    }
    // Without its close-button looks the notice still comes (the button is left out).
    RewriteLayout(kSignUpNoticeLayoutFile, "ClsNor");
    QuillnestWin* pkNotice = QuillnestWin::CreateQuillnestWin(nullptr);
    ASSERT_NE(pkNotice, nullptr);
    // The layout's close button is the notice's one child button, so without it the search runs to
    // the end and gives null.
    EXPECT_EQ(ChildButton(pkNotice), nullptr);
}

// ---- The notice window ----

TEST_F(SignUpWinTest, TheNoticeIsBuiltWithItsTitlePageAreaAndCloseButton) {
    QuillnestWin* pkWin = QuillnestWin::CreateQuillnestWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "QuillnestWin");
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_FALSE(pkWin->IsDraggable());
    EXPECT_EQ(pkWin->GetWidth(), 480u);
    EXPECT_EQ(pkWin->GetHeight(), 400u);
    EXPECT_EQ(pkWin->GetX(), kNoticeX);
    EXPECT_EQ(pkWin->GetY(), kNoticeY);
    EXPECT_STREQ(pkWin->GetPageAddress(), kSampleNoticeAddress);
    // The page window comes with the show; creation merely sets its address and rectangle.
    EXPECT_EQ(pkWin->GetWebWindow(), nullptr);

    KtWinText* pkTitle = pkWin->GetTitle();
    ASSERT_NE(pkTitle, nullptr);
    EXPECT_EQ(pkTitle->GetParentWin(), pkWin);
    EXPECT_EQ(pkTitle->GetX(), kSignUpNoticeTitleRect.x);
    EXPECT_EQ(pkTitle->GetY(), kSignUpNoticeTitleRect.y);
    EXPECT_EQ(pkTitle->GetWidth(), static_cast<std::uint32_t>(kSignUpNoticeTitleRect.width));
    EXPECT_EQ(pkTitle->GetHeight(), static_cast<std::uint32_t>(kSignUpNoticeTitleRect.height));
    const char* pcTitle = pkTitle->GetText();
    // The text may be null, and building a std::string from null is undefined, so null is compared
    // as an empty text.
    EXPECT_EQ(std::string(pcTitle != nullptr ? pcTitle : ""),
              GetTextData2(QuillnestWin::kTitleText));
    ASSERT_NE(pkTitle->GetTextNode(), nullptr);
    EXPECT_EQ(pkTitle->GetTextNode()->GetAlignFlags(), 1);
    EXPECT_FALSE(pkTitle->IsEnable());

    const QuillnestWin::Rect& kPage = pkWin->GetPageRect();
    EXPECT_EQ(kPage.iX, kSignUpNoticePageRect.x);
    EXPECT_EQ(kPage.iY, kSignUpNoticePageRect.y);
    EXPECT_EQ(kPage.iWidth, kSignUpNoticePageRect.width);
    EXPECT_EQ(kPage.iHeight, kSignUpNoticePageRect.height);
    // The page rectangle above counts from the notice's corner; this one adds the notice's place,
    // 271 and 183, and keeps the size. It is already set before the first show.
    const QuillnestWin::Rect& kWeb = pkWin->GetWebRect();
    EXPECT_EQ(kWeb.iX, kNoticeX + kSignUpNoticePageRect.x);
    EXPECT_EQ(kWeb.iY, kNoticeY + kSignUpNoticePageRect.y);
    EXPECT_EQ(kWeb.iWidth, kSignUpNoticePageRect.width);
    EXPECT_EQ(kWeb.iHeight, kSignUpNoticePageRect.height);

    KtWinBut* pkClose = ChildButton(pkWin);
    ASSERT_NE(pkClose, nullptr);
    EXPECT_EQ(pkClose->GetX(), kSignUpNoticeCloseRect.x);
    EXPECT_EQ(pkClose->GetY(), kSignUpNoticeCloseRect.y);
    EXPECT_EQ(pkClose->GetCommandId(), 1u);
}

TEST_F(SignUpWinTest, ShowingMakesTheWebWindowOverThePageAreaAndCentresTheNotice) {
    QuillnestWin* pkWin = QuillnestWin::CreateQuillnestWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    const HWND hWeb = pkWin->GetWebWindow();
    ASSERT_NE(hWeb, nullptr);
    EXPECT_TRUE(IsWindow(hWeb));
    EXPECT_TRUE(IsWindowVisible(hWeb));
    char acTitle[kQuillnestAddressSize] = {};
    GetWindowTextA(hWeb, acTitle, sizeof(acTitle));
    EXPECT_STREQ(acTitle, kSampleNoticeAddress);
    // Made over the web rectangle of the place before the centring.
    const RECT kMade = WindowRect(hWeb);
    EXPECT_EQ(kMade.left, kNoticeX + kSignUpNoticePageRect.x);
    EXPECT_EQ(kMade.top, kNoticeY + kSignUpNoticePageRect.y);
    EXPECT_EQ(kMade.right - kMade.left, kSignUpNoticePageRect.width);
    EXPECT_EQ(kMade.bottom - kMade.top, kSignUpNoticePageRect.height);
    // The notice has moved to 272, 184, yet the web window made during the same show still sits
    // one pixel up and left. No Update has run in between, and that is the step which brings it
    // along.
    EXPECT_EQ(pkWin->GetX(), kCentredX);
    EXPECT_EQ(pkWin->GetY(), kCentredY);

    // Hiding destroys it.
    ASSERT_TRUE(Manager().HideWindow(pkWin));
    EXPECT_EQ(pkWin->GetWebWindow(), nullptr);
    // The handle was saved before the hide, since the notice has forgotten it by now; this asks
    // Windows whether the window itself is gone.
    EXPECT_FALSE(IsWindow(hWeb));
}

TEST_F(SignUpWinTest, ANoticeLargerThanTheScreenIsShownAtTheOrigin) {
    // The second row shows the rounding: 321 / 2 = 160 and 201 / 2 = 100. In the 1024 x 398 row
    // the width alone would give 272, but one side that does not fit sends both coordinates to 0.
    const struct {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        std::int32_t iX;
        std::int32_t iY;
    } kCases[] = {
        {1024, 768, kCentredX, kCentredY},
        {800, 600, (800 - 479) / 2, (600 - 399) / 2},
        {479, 399, 0, 0},  // exactly the range: centred, at no margin
        {478, 768, 0, 0},  // too narrow: the origin, though it is high enough
        {1024, 398, 0, 0}, // too low: the origin, though it is wide enough
        {481, 401, 1, 1},  // one pixel to spare each way: div 2 rounds down
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.uiWidth) + " x " + std::to_string(kCase.uiHeight));
        // Back to the full size before the notice is made, so that each row starts from the same
        // place and the size set afterwards is what decides the result.
        KtSetScreenSize(1024, 768);
        QuillnestWin* pkWin = QuillnestWin::CreateQuillnestWin(nullptr);
        ASSERT_NE(pkWin, nullptr);
        KtSetScreenSize(kCase.uiWidth, kCase.uiHeight);
        // Called directly, so the placing runs without the manager's ShowWindow.
        pkWin->OnShow();
        EXPECT_EQ(pkWin->GetX(), kCase.iX);
        EXPECT_EQ(pkWin->GetY(), kCase.iY);
        // Ends this row's notice, so that windows do not pile up over the table.
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(SignUpWinTest, EveryFrameKeepsTheWebWindowOverThePageAreaOfTheMovedWindows) {
    QuillnestWin* pkWin = QuillnestWin::CreateQuillnestWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    const HWND hWeb = pkWin->GetWebWindow();
    ASSERT_NE(hWeb, nullptr);
    // From row to row first the main window moves alone, then the notice alone, then both, with a
    // negative main position at the end. An offset left out of the sum would show in one of them.
    const struct {
        std::int32_t iMainX;
        std::int32_t iMainY;
        std::int32_t iWinX;
        std::int32_t iWinY;
    } kCases[] = {{0, 0, kCentredX, kCentredY},
                  {100, 50, kCentredX, kCentredY},
                  {100, 50, 10, 20},
                  {-30, 7, 0, 0}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.iMainX) + ", " + std::to_string(kCase.iMainY));
        ASSERT_TRUE(MoveWindow(m_hMain, kCase.iMainX, kCase.iMainY, 1024, 768, TRUE));
        pkWin->SetPosition(kCase.iWinX, kCase.iWinY);
        // Stands for one frame. SetPosition moves the notice; the web window is a separate system
        // window that is brought after it here.
        Manager().Update(0.0f);
        // The expected place starts from where the system really put the main window, not from the
        // numbers asked for.
        const RECT kMain = WindowRect(m_hMain);
        const RECT kWeb = WindowRect(hWeb);
        EXPECT_EQ(kWeb.left, kMain.left + kCase.iWinX + kSignUpNoticePageRect.x);
        EXPECT_EQ(kWeb.top, kMain.top + kCase.iWinY + kSignUpNoticePageRect.y);
        EXPECT_EQ(kWeb.right - kWeb.left, kSignUpNoticePageRect.width);
        EXPECT_EQ(kWeb.bottom - kWeb.top, kSignUpNoticePageRect.height);
        // The stored rectangle leaves out the main window's offset. In the third row it is 10 +
        // the page's x, while the web window on screen lies further right by the main window's
        // left edge.
        EXPECT_EQ(pkWin->GetWebRect().iX, kCase.iWinX + kSignUpNoticePageRect.x);
    }

    // A web window closed from outside is no longer moved; the hide forgets its handle.
    ASSERT_TRUE(DestroyWindow(hWeb));
    // Had the next Update still followed the notice, the rectangle would read 40 + the page's x;
    // the last row's notice stood at 0, so the page's x alone is expected.
    pkWin->SetPosition(40, 40);
    Manager().Update(0.0f);
    // The web rectangle is still the last case's.
    EXPECT_EQ(pkWin->GetWebRect().iX, kSignUpNoticePageRect.x);
    // The notice keeps the old handle value although its window is gone, so a non-null handle does
    // not prove a live window; IsWindow does.
    EXPECT_EQ(pkWin->GetWebWindow(), hWeb);
    ASSERT_TRUE(Manager().HideWindow(pkWin));
    EXPECT_EQ(pkWin->GetWebWindow(), nullptr);
}

TEST_F(SignUpWinTest, TheCloseButtonDestroysTheWebWindowBeforeTheNoticeIsHidden) {
    // CreateQuillnestWin makes the plain class, so the recording one goes through the window
    // factory, with the lambda running the same kind of creation and handing back its result.
    RecordingQuillnestWin* pkWin = KtCreateWin<RecordingQuillnestWin>(
        [](RecordingQuillnestWin& kWin) { return kWin.Create(nullptr); });
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    const HWND hWeb = pkWin->GetWebWindow();
    ASSERT_NE(hWeb, nullptr);

    pkWin->OnCommand(0, 0); // not the close button
    EXPECT_TRUE(pkWin->IsShow());
    EXPECT_TRUE(IsWindow(hWeb));

    // The close button's click as it arrives: a command message.
    KtWinBut* pkClose = ChildButton(pkWin);
    ASSERT_NE(pkClose, nullptr);
    Manager().PostWinMsg(pkWin, 5, pkClose->GetCommandId(), 0);
    Manager().DispatchPostedMessages();
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_FALSE(IsWindow(hWeb));
    // One click leads to exactly one hide, and the null entry shows that the web window was
    // destroyed before that hide began, not by it.
    ASSERT_EQ(pkWin->m_kHiddenWith.size(), 1u);
    EXPECT_EQ(pkWin->m_kHiddenWith[0], nullptr);
    EXPECT_EQ(pkWin->GetWebWindow(), nullptr);

    // Shown again, it opens a new page window.
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    // Not compared with the old handle: Windows may give a new window a value that was in use
    // before.
    EXPECT_NE(pkWin->GetWebWindow(), nullptr);
    EXPECT_TRUE(IsWindow(pkWin->GetWebWindow()));
}

TEST_F(SignUpWinTest, DestroyingTheShownNoticeDestroysItsWebWindow) {
    QuillnestWin* pkWin = QuillnestWin::CreateQuillnestWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    const HWND hWeb = pkWin->GetWebWindow();
    ASSERT_NE(hWeb, nullptr);
    // Destroyed while shown, with no hide asked for first. Afterwards the test uses just the saved
    // handle and leaves pkWin alone.
    Manager().DestroyWindow(pkWin);
    EXPECT_FALSE(IsWindow(hWeb));
}

// ---- The web control window ----

TEST_F(SignUpWinTest, CreateWebCtrlWindowMakesAShownPopupNamedByTheAddress) {
    // Besides an ordinary page the rows take an empty address, the smallest size of 1 x 1 and a
    // place partly left of the screen; the values must come back unchanged.
    const struct {
        const char* pcAddress;
        std::int32_t iX;
        std::int32_t iY;
        std::int32_t iWidth;
        std::int32_t iHeight;
    } kCases[] = {
        {"https://example.com/notice", 40, 30, 320, 240},
        {"", 0, 0, 1, 1},
        {"https://example.com/page?a=1&b=2", -20, 700, 448, 340},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcAddress);
        const HWND hWnd = CreateWebCtrlWindow(m_hMain, NiApplication::ms_hInstance, kCase.pcAddress,
                                              kCase.iX, kCase.iY, kCase.iWidth, kCase.iHeight);
        ASSERT_NE(hWnd, nullptr);
        EXPECT_TRUE(IsWindowVisible(hWnd));
        // WS_POPUP (0x80000000) with WS_VISIBLE (0x10000000) and nothing else. There is no caption
        // or border, so the window rectangle below equals the size asked for. The cast is needed
        // because GetWindowLongA returns a signed value and the top bit is set.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)), 0x90000000u);
        char acName[kQuillnestAddressSize] = {};
        GetWindowTextA(hWnd, acName, sizeof(acName));
        EXPECT_STREQ(acName, kCase.pcAddress);
        const RECT kRect = WindowRect(hWnd);
        EXPECT_EQ(kRect.left, kCase.iX);
        EXPECT_EQ(kRect.top, kCase.iY);
        EXPECT_EQ(kRect.right - kRect.left, kCase.iWidth);
        EXPECT_EQ(kRect.bottom - kRect.top, kCase.iHeight);
        // Needed for the step after the loop too: UnregisterClassA fails while a window of the
        // class still exists.
        EXPECT_TRUE(DestroyWindow(hWnd));
    }
    // Without the class no window comes.
    ASSERT_TRUE(UnregisterClassA(kWebCtrlWindowClass, NiApplication::ms_hInstance));
    EXPECT_EQ(CreateWebCtrlWindow(m_hMain, NiApplication::ms_hInstance, "https://example.com/", 0,
                                  0, 10, 10),
              nullptr);
    // The notice then shows without a page window.
    QuillnestWin* pkWin = QuillnestWin::CreateQuillnestWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // The show succeeds although the web window could not be made; its null handle is the one sign
    // of that.
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_EQ(pkWin->GetWebWindow(), nullptr);
    // A frame and a hide must both cope with the null handle, which the notice now holds while it
    // is shown.
    Manager().Update(0.0f);
    EXPECT_TRUE(Manager().HideWindow(pkWin));
}

} // namespace
