/*
 * Runs the device selection dialog without a user: a script callback gets the dialog's window and
 * works its controls while Run is still in progress. The choices travel through the shared
 * NiDeviceSelection, whose system description the fixture fills in before a dialog starts.
 * Renderer creation is swapped for a function that records its arguments and fails, so the tests
 * can check both what would be created and how the dialog comes back after a failure. The binary
 * template is checked separately by parsing it.
 */
#include "engine/app/NiDeviceDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/NiDeviceSelection.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Win32Testing.h"

namespace {

// RecordCreate is a plain function with no context argument, so its records go into a global that
// SetUp empties for every test.
std::vector<NiRendererCreateArgs> g_kCalls;

// Always answers null, which the dialog code takes as a failed creation. That is what drives the
// repeat in the failure test, and it means no device is ever made.
NiRefPtr<NiDX9Renderer> RecordCreate(const NiRendererCreateArgs& kArgs) {
    g_kCalls.push_back(kArgs);
    return nullptr;
}

// ComboTexts
//   The texts of a dialog's combo box in order.
std::vector<std::string> ComboTexts(HWND hDlg, int iID) {
    std::vector<std::string> kTexts;
    const LRESULT lCount = SendDlgItemMessageA(hDlg, iID, CB_GETCOUNT, 0, 0);
    // An empty list, or a negative CB_ERR in place of a count, skips the loop and gives an empty
    // vector.
    for (LRESULT i = 0; i < lCount; i++) {
        // CB_GETLBTEXT is not told the buffer's size, so item texts must fit in 256 characters
        // including the terminator.
        char acText[256] = {};
        SendDlgItemMessageA(hDlg, iID, CB_GETLBTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(acText));
        kTexts.emplace_back(acText);
    }
    return kTexts;
}

// SelectedText
//   The text of a combo box's selected item; empty without one.
std::string SelectedText(HWND hDlg, int iID) {
    const LRESULT lIndex = SendDlgItemMessageA(hDlg, iID, CB_GETCURSEL, 0, 0);
    // CB_ERR is negative and would turn into a huge index in the cast below, so the case without a
    // selection has to leave first.
    if (lIndex == CB_ERR) {
        return std::string();
    }
    return ComboTexts(hDlg, iID)[static_cast<std::size_t>(lIndex)];
}

// DialogMachine
//   One adapter whose modes list 640 x 480 x 16 before 640 x 480 x 32, and whose HAL device
//   offers two non-maskable levels and 2, 4 and 8 samples on every format.
d3d9::SystemDescription DialogMachine() {
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    d3d9::AdapterDescription& kAdapter = kSystem.Adapters[0];
    std::strcpy(kAdapter.Identifier.Description, "Dialog Test Adapter");
    // 800 x 600 stands first here on purpose: the dialog groups modes by format, so its list
    // starts with the 16-bit mode instead. This shows that the preselection goes by size and
    // depth, not by position.
    kAdapter.Modes = {
        {800, 600, 60, D3DFMT_X8R8G8B8},
        {640, 480, 60, D3DFMT_R5G6B5},
        {640, 480, 60, D3DFMT_X8R8G8B8},
        {1024, 768, 60, D3DFMT_X8R8G8B8},
    };
    // The default description's own levels are dropped so that the multisample list depends on
    // nothing but the entries added below.
    kAdapter.Hal.MultiSamples.clear();
    // Color and depth formats get the same levels, so the list comes out the same whichever pair
    // of formats a window or a mode leads to.
    for (D3DFORMAT eFormat : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_D16, D3DFMT_D24X8,
                              D3DFMT_D24S8, D3DFMT_D32, D3DFMT_D16_LOCKABLE}) {
        // The number is the count of quality levels. Two of them become "Nonmaskable Level 0" and
        // "Nonmaskable Level 1", while each sample type below has one and gives one entry. With
        // "No Multisampling" that makes 1 + 2 + 3 = 6 entries.
        kAdapter.Hal.MultiSamples.push_back({eFormat, D3DMULTISAMPLE_NONMASKABLE, 2, true, true});
        for (D3DMULTISAMPLE_TYPE eType :
             {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_8_SAMPLES}) {
            kAdapter.Hal.MultiSamples.push_back({eFormat, eType, 1, true, true});
        }
    }
    return kSystem;
}

// Gives each test the dialog machine, a clean selection and the recording create function, and
// puts the previous create function back afterwards.
class NiDeviceDialogTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        EnumerationTest::SetUp();
        // Also matters for the test that sets no script: it relies on no script being left from an
        // earlier test.
        ResetWin32ForTesting();
        NiDeviceSelection::Reset();
        g_kCalls.clear();
        m_pfnOld = NiSetRendererCreateFunction(RecordCreate);
        // Has to follow the Reset above, which would otherwise throw the description away again.
        // The dialog fills its lists from this pointer.
        NiDeviceSelection::Get().m_pkSystemDesc = Describe(DialogMachine());
        ASSERT_NE(NiDeviceSelection::Get().m_pkSystemDesc, nullptr);
    }
    void TearDown() override {
        NiSetRendererCreateFunction(m_pfnOld);
        // The selection points into the description, so it is cleared before the base fixture
        // takes the renderer layer down.
        NiDeviceSelection::Reset();
        ResetWin32ForTesting();
        EnumerationTest::TearDown();
    }

    // The create function in force before the test, kept so TearDown can restore it.
    NiRendererCreateFunction m_pfnOld = nullptr;
};

// The multisample list of the dialog machine.
const std::vector<std::string> kMultisampleList = {
    "No Multisampling", "Nonmaskable Level 0", "Nonmaskable Level 1",
    "2 Multisamples",   "4 Multisamples",      "8 Multisamples",
};

} // namespace

// Uses TEST and not the fixture because the template is the same for every machine and needs no
// description.
TEST(NiDeviceDialogTemplate, ParsesAsTheDialogItDescribes) {
    // The buffer comes from new[] and belongs to the caller, hence the delete[] at the end.
    BYTE* pucTemplate = NiDeviceDialog::BuildTemplate();
    ASSERT_NE(pucTemplate, nullptr);
    DialogTemplate kTemplate;
    ASSERT_TRUE(ParseDialogTemplate(pucTemplate, NiDeviceDialog::TEMPLATE_SIZE, kTemplate));
    EXPECT_EQ(kTemplate.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                   DS_SETFONT | DS_CENTER | DS_3DLOOK | DS_SETFOREGROUND |
                                   DS_NOIDLEMSG);
    EXPECT_EQ(kTemplate.ExStyle, 0u);
    EXPECT_EQ(kTemplate.X, 0);
    EXPECT_EQ(kTemplate.Cx, 200);
    EXPECT_EQ(kTemplate.Cy, 140);
    // This is the title stored in the template. The running dialog shows another one, "Select DX9
    // Display Device", which the next test checks.
    EXPECT_EQ(Utf16ToUtf8(kTemplate.Title), "Select Desired DirectX9 Device");
    EXPECT_EQ(kTemplate.PointSize, 8);
    EXPECT_EQ(Utf16ToUtf8(kTemplate.FaceName), "Arial");
    EXPECT_FALSE(kTemplate.Menu.IsOrdinal);
    EXPECT_TRUE(kTemplate.Menu.Text.empty());

    struct Item {
        const char* m_pcClass;
        const char* m_pcTitle;
        WORD m_usID;
        SHORT m_sX, m_sY, m_sCx, m_sCy;
        DWORD m_uiStyle;
    };
    const DWORD uiCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const Item akItems[] = {
        {"COMBOBOX", "", 1001, 55, 5, 133, 45, uiCombo},
        {"STATIC", "Mode:", 0xFFFF, 5, 5, 41, 13, 0},
        {"COMBOBOX", "", 1000, 55, 27, 133, 45, uiCombo},
        {"STATIC", "Adapter:", 0xFFFF, 5, 27, 41, 13, 0},
        {"COMBOBOX", "", 1002, 55, 49, 133, 45, uiCombo},
        {"STATIC", "Resolution:", 0xFFFF, 5, 49, 41, 13, 0},
        {"BUTTON", "Use 24/32-bit ZBuffer if available", 1003, 40, 66, 120, 14,
         BS_AUTOCHECKBOX | WS_TABSTOP},
        {"COMBOBOX", "", 1004, 55, 88, 133, 45, uiCombo},
        {"STATIC", "MultiSample:", 0xFFFF, 5, 88, 41, 13, 0},
        {"BUTTON", "CANCEL", 2, 123, 110, 51, 14, BS_PUSHBUTTON | WS_TABSTOP},
        {"BUTTON", "OK", 1, 40, 110, 51, 14, BS_PUSHBUTTON | WS_TABSTOP},
    };
    // An ASSERT because the loop below indexes both lists with the same counter.
    ASSERT_EQ(kTemplate.Items.size(), std::size(akItems));
    for (std::size_t i = 0; i < std::size(akItems); i++) {
        const DialogItemTemplate& kItem = kTemplate.Items[i];
        EXPECT_EQ(DialogTemplateClassName(kItem.ClassName), akItems[i].m_pcClass) << i;
        EXPECT_EQ(Utf16ToUtf8(kItem.Title.Text), akItems[i].m_pcTitle) << i;
        EXPECT_EQ(kItem.Id, akItems[i].m_usID) << i;
        EXPECT_EQ(kItem.X, akItems[i].m_sX) << i;
        EXPECT_EQ(kItem.Y, akItems[i].m_sY) << i;
        EXPECT_EQ(kItem.Cx, akItems[i].m_sCx) << i;
        EXPECT_EQ(kItem.Cy, akItems[i].m_sCy) << i;
        // The table holds only the bits that differ between controls; WS_CHILD and WS_VISIBLE are
        // common to all of them and added here.
        EXPECT_EQ(kItem.Style, akItems[i].m_uiStyle | WS_CHILD | WS_VISIBLE) << i;
        EXPECT_EQ(kItem.ExStyle, 0u) << i;
        EXPECT_TRUE(kItem.CreationData.empty()) << i;
    }
    EXPECT_LE(kTemplate.Size, NiDeviceDialog::TEMPLATE_SIZE);
    // The rest of the buffer stays zero.
    for (std::size_t i = kTemplate.Size; i < NiDeviceDialog::TEMPLATE_SIZE; i++) {
        ASSERT_EQ(pucTemplate[i], 0) << i;
    }
    delete[] pucTemplate;
}

TEST_F(NiDeviceDialogTest, ListsFollowTheWindowModeAndTheMachine) {
    // The checks inside the script count only if the script runs, so this flag is tested after Run
    // returns.
    bool bRan = false;
    SetDialogScript([&](HWND hDlg) {
        bRan = true;
        char acTitle[64] = {};
        GetWindowTextA(hDlg, acTitle, sizeof(acTitle));
        EXPECT_STREQ(acTitle, "Select DX9 Display Device");
        EXPECT_EQ(ComboTexts(hDlg, 1001), (std::vector<std::string>{"Windowed", "Fullscreen"}));
        EXPECT_EQ(SelectedText(hDlg, 1001), "Windowed");
        EXPECT_EQ(ComboTexts(hDlg, 1000), (std::vector<std::string>{"Dialog Test Adapter"}));
        EXPECT_EQ(SelectedText(hDlg, 1000), "Dialog Test Adapter");
        // Windowed: no resolutions; the multisample list from the windowed render format.
        EXPECT_TRUE(ComboTexts(hDlg, 1002).empty());
        EXPECT_EQ(ComboTexts(hDlg, 1004), kMultisampleList);
        EXPECT_EQ(SelectedText(hDlg, 1004), "No Multisampling");
        EXPECT_EQ(IsDlgButtonChecked(hDlg, 1003), static_cast<UINT>(BST_CHECKED));

        // Full screen lists every mode in the adapter's order (format by format, the 16-bit
        // one first) and preselects 640 x 480 x 32 although the 16-bit one comes before it.
        ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1001, 1));
        EXPECT_EQ(ComboTexts(hDlg, 1002),
                  (std::vector<std::string>{"640 x 480 x 16 bpp", "800 x 600 x 32 bpp",
                                            "640 x 480 x 32 bpp", "1024 x 768 x 32 bpp"}));
        EXPECT_EQ(SelectedText(hDlg, 1002), "640 x 480 x 32 bpp");
        ASSERT_NE(NiDeviceSelection::Get().m_pkMode, nullptr);
        // Reads the shared selection as well as the combo box, since the stored mode and not the
        // displayed text is what Run hands out.
        EXPECT_EQ(NiDeviceSelection::Get().m_pkMode->m_uiBPP, 32u);
        EXPECT_EQ(ComboTexts(hDlg, 1004), kMultisampleList);

        // Back to windowed: the resolutions go, the multisample list is built again.
        ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1001, 0));
        EXPECT_TRUE(ComboTexts(hDlg, 1002).empty());
        EXPECT_EQ(ComboTexts(hDlg, 1004), kMultisampleList);

        // Full screen again, the 1024 x 768 mode and 4 samples; the box unchecked.
        ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1001, 1));
        // Index 3 is 1024 x 768 x 32 in the list above. In the multisample list index 4 is "4
        // Multisamples", after the entry for none, two nonmaskable levels and 2 samples.
        ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1002, 3));
        ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1004, 4));
        // The box starts out checked, so one click clears it and bDepth must come back false.
        ASSERT_TRUE(ClickDialogButton(hDlg, 1003));
        ASSERT_TRUE(ClickDialogButton(hDlg, IDOK));
    });

    // These start as the opposite of what the script chooses, so the checks after Run prove that
    // the values were written.
    bool bFullscreen = false;
    bool bDepth = true;
    const NiDX9AdapterInfo* pkAdapter = nullptr;
    const NiDX9DeviceInfo* pkDevice = nullptr;
    const NiDX9ModeInfo* pkMode = nullptr;
    std::uint32_t uiMultisample = 0;
    // The result is 0 after OK; the cancelled runs below give 2.
    EXPECT_EQ(NiDeviceDialog::Run(nullptr, bFullscreen, bDepth, pkAdapter, pkDevice, pkMode,
                                  uiMultisample),
              0);
    EXPECT_TRUE(bRan);
    EXPECT_TRUE(bFullscreen);
    EXPECT_FALSE(bDepth);
    ASSERT_NE(pkAdapter, nullptr);
    EXPECT_EQ(pkDevice, pkAdapter->m_pkHALDeviceInfo);
    ASSERT_NE(pkMode, nullptr);
    EXPECT_EQ(pkMode->m_uiWidth, 1024u);
    EXPECT_EQ(uiMultisample, 4u);
    EXPECT_FALSE(NiDeviceSelection::Get().m_bDialogReady);
}

TEST_F(NiDeviceDialogTest, WithoutAScriptTheDialogIsCancelled) {
    bool bFullscreen = true;
    bool bDepth = false;
    const NiDX9AdapterInfo* pkAdapter = nullptr;
    const NiDX9DeviceInfo* pkDevice = nullptr;
    const NiDX9ModeInfo* pkMode = nullptr;
    std::uint32_t uiMultisample = 0;
    EXPECT_EQ(NiDeviceDialog::Run(nullptr, bFullscreen, bDepth, pkAdapter, pkDevice, pkMode,
                                  uiMultisample),
              2);
    // Cancelling still writes this output: it went in as true and comes back as the dialog's
    // initial windowed choice.
    EXPECT_FALSE(bFullscreen);
    bool bNVPerf = false;
    // A cancelled dialog ends CreateRenderer with false before the create function is called, so
    // nothing is recorded.
    EXPECT_FALSE(NiDeviceDialog::CreateRenderer(nullptr, nullptr, false, false, false, false,
                                                bNVPerf, bFullscreen));
    EXPECT_TRUE(g_kCalls.empty());
}

TEST_F(NiDeviceDialogTest, FailedCreationShowsTheDialogAgain) {
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.lpszClassName = "DialogTestMain";
    RegisterClassA(&kClass);
    HWND hMain = CreateWindowExA(0, "DialogTestMain", "Main", WS_CAPTION | WS_SYSMENU, 10, 20, 700,
                                 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hMain, nullptr);
    HWND hRender = CreateWindowExA(0, "DialogTestMain", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 640,
                                   480, hMain, nullptr, nullptr, nullptr);
    // Taken before any dialog runs, as the reference for the check in the second run that the
    // window's place and size were restored.
    RECT kBefore{};
    GetWindowRect(hMain, &kBefore);

    int iRuns = 0;
    SetDialogScript([&](HWND hDlg) {
        iRuns++;
        if (iRuns == 1) {
            // Windowed with 2 samples: creation fails, and the main window was moved meanwhile.
            MoveWindow(hMain, 0, 0, 300, 200, TRUE);
            // Index 3 is "2 Multisamples", so the recorded call must carry the value 2 and not the
            // index.
            ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1004, 3));
            ClickDialogButton(hDlg, IDOK);
        } else if (iRuns == 2) {
            // The window is back in place; the last choice of full screen fails as well.
            RECT kNow{};
            GetWindowRect(hMain, &kNow);
            EXPECT_EQ(kNow.left, kBefore.left);
            EXPECT_EQ(kNow.bottom - kNow.top, kBefore.bottom - kBefore.top);
            ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1001, 1));
            ClickDialogButton(hDlg, IDOK);
        } else {
            // Every creation fails here and brings the dialog back, so the script has to cancel at
            // some point for CreateRenderer to return.
            ClickDialogButton(hDlg, IDCANCEL);
        }
    });

    bool bNVPerf = false;
    bool bFullscreen = false;
    EXPECT_FALSE(NiDeviceDialog::CreateRenderer(hMain, hRender, true, false, false, true, bNVPerf,
                                                bFullscreen));
    EXPECT_EQ(iRuns, 3);
    // Three runs but two calls: the cancelled run creates nothing.
    ASSERT_EQ(g_kCalls.size(), 2u);

    // Windowed: on the render window, focus on the main one, software vertex processing.
    NiRendererCreateArgs kWindowed;
    kWindowed.m_uiFlags = 8;
    kWindowed.m_hDeviceWnd = hRender;
    kWindowed.m_hFocusWnd = hMain;
    kWindowed.m_uiDevice = 3;
    kWindowed.m_uiMultiSample = 2;
    // Whole argument sets are compared, so fields not set on the expected side must still have
    // their defaults in the call. For a window that includes the width and height.
    EXPECT_EQ(g_kCalls[0], kWindowed);

    // Full screen at the preselected 640 x 480 x 32 mode in its frame-buffer format.
    NiRendererCreateArgs kFull;
    kFull.m_uiWidth = 640;
    kFull.m_uiHeight = 480;
    kFull.m_uiFlags = 8 | 4;
    // Full screen uses the main window as the device window too, where the windowed call used the
    // render window. The 2 samples picked in the first run must not carry over, as the expected
    // set leaves that field at its default.
    kFull.m_hDeviceWnd = hMain;
    kFull.m_hFocusWnd = hMain;
    kFull.m_uiDevice = 3;
    kFull.m_uiFrameBufferFormat = NiDX9FrameBufferFormatFromD3D(D3DFMT_X8R8G8B8);
    EXPECT_EQ(g_kCalls[1], kFull);
    EXPECT_FALSE(bNVPerf);
}

TEST_F(NiDeviceDialogTest, OnlyA16BitVGAModeIsPreselectedWhenAlone) {
    d3d9::SystemDescription kSystem = DialogMachine();
    kSystem.Adapters[0].Modes = {{800, 600, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5}};
    // The description is cached until the renderer library starts again.
    NiDX9RendererShutdown();
    NiDX9RendererInit();
    NiDeviceSelection::Get().m_pkSystemDesc = Describe(kSystem);
    ASSERT_NE(NiDeviceSelection::Get().m_pkSystemDesc, nullptr);
    // The script writes the selected texts to these outer strings because the combo box is gone
    // once Run returns.
    std::string kSelected;
    std::string kSelectedWithout;
    SetDialogScript([&](HWND hDlg) {
        ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1001, 1));
        kSelected = SelectedText(hDlg, 1002);
        ASSERT_NE(NiDeviceSelection::Get().m_pkMode, nullptr);
        // With no 32-bit 640 x 480 mode to prefer, the 16-bit one is taken, although 800 x 600 x
        // 32 offers more depth.
        EXPECT_EQ(NiDeviceSelection::Get().m_pkMode->m_uiBPP, 16u);
        ClickDialogButton(hDlg, IDCANCEL);
    });
    bool bFullscreen = false;
    bool bDepth = false;
    const NiDX9AdapterInfo* pkAdapter = nullptr;
    const NiDX9DeviceInfo* pkDevice = nullptr;
    const NiDX9ModeInfo* pkMode = nullptr;
    std::uint32_t uiMultisample = 0;
    EXPECT_EQ(NiDeviceDialog::Run(nullptr, bFullscreen, bDepth, pkAdapter, pkDevice, pkMode,
                                  uiMultisample),
              2);
    EXPECT_EQ(kSelected, "640 x 480 x 16 bpp");

    // Without any 640 x 480 mode nothing is preselected and no mode is stored.
    kSystem.Adapters[0].Modes = {{800, 600, 60, D3DFMT_X8R8G8B8}};
    NiDX9RendererShutdown();
    NiDX9RendererInit();
    NiDeviceSelection::Get().m_pkSystemDesc = Describe(kSystem);
    SetDialogScript([&](HWND hDlg) {
        ASSERT_TRUE(ChooseDialogComboItem(hDlg, 1001, 1));
        kSelectedWithout = SelectedText(hDlg, 1002);
        // The run before this one stored a 640 x 480 mode, so null also shows that an earlier
        // choice does not survive into a new dialog.
        EXPECT_EQ(NiDeviceSelection::Get().m_pkMode, nullptr);
        ClickDialogButton(hDlg, IDCANCEL);
    });
    NiDeviceDialog::Run(nullptr, bFullscreen, bDepth, pkAdapter, pkDevice, pkMode, uiMultisample);
    // SelectedText gives an empty string when the combo box has no current item, so this means
    // that nothing is preselected even though the list holds 800 x 600.
    EXPECT_EQ(kSelectedWithout, "");
}
