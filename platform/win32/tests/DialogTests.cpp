/*
 * Runs modal dialogs without a user and checks what the dialog procedure and the caller receive,
 * then checks combo box and button messages on their own. DialogBoxIndirectParamA builds the
 * window from a template, sends WM_INITDIALOG, and then lets the installed script act as the user.
 * If the dialog is still open after the script and its posted messages, it gets IDCANCEL.
 * DeviceLikeProc writes what it sees to the global g_record, which the tests read once the call
 * has returned.
 */
#include <string>

#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

// What the dialog procedure below saw.
struct DialogRecord {
    LPARAM InitParam = 0;
    bool Cancelled = false;
    bool Accepted = false;
    bool FullScreen = false;
    int ModeChanges = 0;
    // Read while handling OK, since the check box no longer exists after the dialog has closed.
    UINT DepthCheck = 0;
    LRESULT Adapter = 0;
    // Kept so that a test can ask IsWindow about the handle after the dialog has ended.
    HWND Dialog = nullptr;
};

// Global because a dialog procedure has no place for test data of its own. SetUp resets it before
// each test.
DialogRecord g_record;
// Just the addresses matter: they serve as item data, and the values are not read.
int g_adapters[2] = {};

// A procedure that works like the device-selection dialog: it fills its boxes at
// WM_INITDIALOG and reads them at OK.
INT_PTR CALLBACK DeviceLikeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        g_record.InitParam = lParam;
        g_record.Dialog = dialog;
        SetWindowTextA(dialog, "Select DX9 Display Device");
        const HWND mode = GetDlgItem(dialog, kModeBox);
        SendMessageA(mode, CB_RESETCONTENT, 0, 0);
        // The index returned by CB_ADDSTRING is used for the calls that follow, so the code does
        // not depend on where the box put the item.
        const auto windowed =
            SendMessageA(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Windowed"));
        SendMessageA(mode, CB_SETITEMDATA, static_cast<WPARAM>(windowed), 0);
        // Selecting by message sends no WM_COMMAND, so filling the box does not count as a mode
        // change.
        SendMessageA(mode, CB_SETCURSEL, static_cast<WPARAM>(windowed), 0);
        const auto full =
            SendMessageA(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Fullscreen"));
        // The item data carries the meaning, 0 for windowed and 1 for full screen; WM_COMMAND
        // reads it back without looking at the text.
        SendMessageA(mode, CB_SETITEMDATA, static_cast<WPARAM>(full), 1);
        for (int i = 0; i < 2; ++i) {
            // Both items have the same text, so the data pointer alone tells which one was chosen.
            const auto item = SendDlgItemMessageA(dialog, kAdapterBox, CB_ADDSTRING, 0,
                                                  reinterpret_cast<LPARAM>("Adapter"));
            SendDlgItemMessageA(dialog, kAdapterBox, CB_SETITEMDATA, static_cast<WPARAM>(item),
                                reinterpret_cast<LPARAM>(&g_adapters[i]));
        }
        SendDlgItemMessageA(dialog, kAdapterBox, CB_SETCURSEL, 0, 0);
        CheckDlgButton(dialog, kDepthBox, BST_CHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        // The low word is the control's id. The high word, the notification code, is not looked
        // at, so any notice from the mode box counts as a change.
        switch (LOWORD(wParam)) {
        case IDOK: {
            g_record.Accepted = true;
            // State is collected before EndDialog.
            g_record.DepthCheck = IsDlgButtonChecked(dialog, kDepthBox);
            const auto selected = SendDlgItemMessageA(dialog, kAdapterBox, CB_GETCURSEL, 0, 0);
            g_record.Adapter = SendDlgItemMessageA(dialog, kAdapterBox, CB_GETITEMDATA,
                                                   static_cast<WPARAM>(selected), 0);
            // The second argument becomes the return value of DialogBoxIndirectParamA: 1 for OK,
            // and 0 for cancel below.
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            g_record.Cancelled = true;
            EndDialog(dialog, 0);
            return TRUE;
        case kModeBox: {
            ++g_record.ModeChanges;
            const auto selected = SendDlgItemMessageA(dialog, kModeBox, CB_GETCURSEL, 0, 0);
            g_record.FullScreen = SendDlgItemMessageA(dialog, kModeBox, CB_GETITEMDATA,
                                                      static_cast<WPARAM>(selected), 0) != 0;
            return TRUE;
        }
        default:
            return FALSE;
        }
    default:
        // FALSE leaves the message to the default dialog handling.
        return FALSE;
    }
}

class DialogTest : public LayerTest {
protected:
    void SetUp() override {
        // The base class goes first, since this code then registers a class and creates a window
        // on the layer it prepares.
        LayerTest::SetUp();
        g_record = DialogRecord{};
        RegisterRecordingClass();
        m_main = CreateMain(1024, 768);
        m_template = DeviceDialogTemplate();
    }

    INT_PTR Run(LPARAM param = 0) {
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongA(m_main, GWL_HINSTANCE));
        // The call is modal and returns after the dialog has ended, so g_record is complete when
        // Run returns. The template bytes are a member, so they last for the whole call.
        return DialogBoxIndirectParamA(instance,
                                       reinterpret_cast<LPCDLGTEMPLATEA>(m_template.data()), m_main,
                                       &DeviceLikeProc, param);
    }

    HWND m_main = nullptr;
    std::vector<BYTE> m_template;
};

TEST_F(DialogTest, WithoutAScriptTheDialogAnswersCancel) {
    // No script is set, so the procedure gets IDCANCEL and ends with 0. The value 1234 shows that
    // the last parameter arrives as the lParam of WM_INITDIALOG.
    EXPECT_EQ(Run(1234), 0);
    EXPECT_EQ(g_record.InitParam, 1234);
    EXPECT_TRUE(g_record.Cancelled);
    EXPECT_FALSE(g_record.Accepted);
    EXPECT_FALSE(IsWindow(g_record.Dialog)) << "the dialog is gone afterwards";
    EXPECT_TRUE(IsWindow(m_main));
}

TEST_F(DialogTest, AScriptDrivesTheControlsAndPressesOk) {
    std::string title;
    int controls = 0;
    // Capturing locals by reference works because the script runs inside Run, while they still
    // exist.
    SetDialogScript([&](HWND dialog) {
        char text[64] = {};
        // The title was set in WM_INITDIALOG, so finding it here, and not the template's title,
        // shows that the script runs after initialisation.
        GetWindowTextA(dialog, text, sizeof(text));
        title = text;
        for (int id :
             {kModeBox, kAdapterBox, kResolutionBox, kDepthBox, kMultisampleBox, IDOK, IDCANCEL}) {
            controls += GetDlgItem(dialog, id) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(IsDlgButtonChecked(dialog, kDepthBox), BST_CHECKED);
        // Item 1 is "Fullscreen" with data 1. Unlike CB_SETCURSEL, this choice notifies the
        // dialog, which sets FullScreen and counts one mode change.
        EXPECT_TRUE(ChooseDialogComboItem(dialog, kModeBox, 1));
        EXPECT_TRUE(ChooseDialogComboItem(dialog, kAdapterBox, 1));
        // The box has two items, so index 5 is refused. The Adapter check after the run shows that
        // item 1 stayed selected.
        EXPECT_FALSE(ChooseDialogComboItem(dialog, kAdapterBox, 5));
        EXPECT_TRUE(ClickDialogButton(dialog, kDepthBox)); // clears the automatic check box
        EXPECT_TRUE(ClickDialogButton(dialog, IDOK));
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(title, "Select DX9 Display Device");
    // Five controls and the two buttons must all be found by id.
    EXPECT_EQ(controls, 7);
    EXPECT_TRUE(g_record.Accepted);
    EXPECT_FALSE(g_record.Cancelled);
    EXPECT_TRUE(g_record.FullScreen);
    EXPECT_EQ(g_record.ModeChanges, 1) << "the adapter box has its own id";
    EXPECT_EQ(g_record.DepthCheck, BST_UNCHECKED);
    EXPECT_EQ(g_record.Adapter, reinterpret_cast<LRESULT>(&g_adapters[1]));
    EXPECT_FALSE(IsWindow(g_record.Dialog));
}

TEST_F(DialogTest, AScriptThatLeavesTheDialogOpenEndsInCancel) {
    int runs = 0;
    SetDialogScript([&](HWND dialog) {
        ++runs;
        // A choice in a box does not end the dialog, so the script returns with it still open.
        ChooseDialogComboItem(dialog, kModeBox, 1);
    });
    EXPECT_EQ(Run(), 0);
    // The second run uses the script set above, which shows that it is not used up by the first
    // dialog.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(runs, 2) << "the script runs for every dialog";
    EXPECT_TRUE(g_record.Cancelled);
}

TEST_F(DialogTest, MessagesPostedFromTheScriptAreDeliveredBeforeCancelling) {
    SetDialogScript([](HWND dialog) {
        // PostMessageA queues the command and returns at once, so the dialog is still open when
        // the script ends. If the cancel came before the queue was emptied, Run would return 0.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDOK), BN_CLICKED), 0);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(g_record.Accepted);
}

TEST_F(DialogTest, BadTemplatesAndProceduresFail) {
    // Failure to create the dialog is -1, which a caller can tell from the 0 that DeviceLikeProc
    // gives for cancel.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, m_main, &DeviceLikeProc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(m_template.data()),
                                      m_main, nullptr, 0),
              -1);
    TemplateBuilder unknown;
    // The template is well formed and parses, but no window class has this name, so creating the
    // control fails and the whole dialog with it.
    unknown.Header(WS_POPUP, 1, 0, 0, 10, 10, "").Item(0, 0, 0, 5, 5, 7, "NOSUCHCLASS", "");
    std::vector<BYTE> bytes = unknown.Bytes();
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                      m_main, &DeviceLikeProc, 0),
              -1);
    // The main window is a real window, so a valid handle alone is not enough for EndDialog.
    EXPECT_FALSE(EndDialog(m_main, 1)) << "not a dialog";
    EXPECT_EQ(GetDlgItem(m_main, 1), nullptr);
    // With no such control there is nobody to send the message to, and the result is 0, not
    // CB_ERR.
    EXPECT_EQ(SendDlgItemMessageA(m_main, 1, CB_GETCOUNT, 0, 0), 0);
}

struct ControlCase {
    const char* What;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Expected;
};

TEST_F(DialogTest, ComboBoxMessagesAsATable) {
    const HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100,
                                       100, m_main, nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    // Its address is the item data, which shows that a full pointer survives the round trip.
    int data = 0;
    const auto text = [](const char* value) { return reinterpret_cast<LPARAM>(value); };
    // Turns -1 into the unsigned form that the box expects: for a search it means start at the
    // first item, for a selection it means none.
    const auto at = [](LRESULT index) { return static_cast<WPARAM>(index); };
    // All rows act on one box, so their order matters. Item 1 is selected; inserting at 0 moves
    // the selection to 2, and deleting item 0 brings it back to 1 while returning the remaining
    // count, 3. Selecting index 9 fails and also clears the selection. Selecting -1 returns CB_ERR
    // although clearing is what was asked. The exact search ignores case, and the text length of
    // 18 leaves out the terminator.
    const ControlCase cases[] = {
        {"empty count", CB_GETCOUNT, 0, 0, 0},
        {"no selection", CB_GETCURSEL, 0, 0, CB_ERR},
        {"add first", CB_ADDSTRING, 0, text("640 x 480 x 16 bpp"), 0},
        {"add second", CB_ADDSTRING, 0, text("640 x 480 x 32 bpp"), 1},
        {"add third", CB_ADDSTRING, 0, text("800 x 600 x 32 bpp"), 2},
        {"add null", CB_ADDSTRING, 0, 0, CB_ERR},
        {"count", CB_GETCOUNT, 0, 0, 3},
        {"set data", CB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(&data), TRUE},
        {"get data", CB_GETITEMDATA, 1, 0, reinterpret_cast<LRESULT>(&data)},
        {"data of another", CB_GETITEMDATA, 0, 0, 0},
        {"data past the end", CB_GETITEMDATA, 3, 0, CB_ERR},
        {"set data past the end", CB_SETITEMDATA, 7, 5, CB_ERR},
        {"select", CB_SETCURSEL, 1, 0, 1},
        {"selected", CB_GETCURSEL, 0, 0, 1},
        {"text length", CB_GETLBTEXTLEN, 2, 0, 18},
        {"text length past the end", CB_GETLBTEXTLEN, 3, 0, CB_ERR},
        {"find exact", CB_FINDSTRINGEXACT, at(-1), text("800 X 600 X 32 BPP"), 2},
        {"find prefix", CB_FINDSTRING, at(-1), text("640"), 0},
        {"find missing", CB_FINDSTRINGEXACT, at(-1), text("1024"), CB_ERR},
        {"insert at 0", CB_INSERTSTRING, 0, text("first"), 0},
        {"selection moved", CB_GETCURSEL, 0, 0, 2},
        {"delete", CB_DELETESTRING, 0, 0, 3},
        {"selection back", CB_GETCURSEL, 0, 0, 1},
        {"select past the end", CB_SETCURSEL, 9, 0, CB_ERR},
        {"selection cleared", CB_GETCURSEL, 0, 0, CB_ERR},
        {"select none", CB_SETCURSEL, at(-1), 0, CB_ERR},
        {"reset", CB_RESETCONTENT, 0, 0, CB_OKAY},
        {"count after reset", CB_GETCOUNT, 0, 0, 0},
        {"selection after reset", CB_GETCURSEL, 0, 0, CB_ERR},
    };
    for (const ControlCase& control : cases) {
        EXPECT_EQ(SendMessageA(combo, control.Message, control.WParam, control.LParam),
                  control.Expected)
            << control.What;
    }
    SendMessageA(combo, CB_ADDSTRING, 0, text("No Multisampling"));
    // CB_GETLBTEXT is given no buffer size, so the buffer must hold the text and its terminator:
    // 17 bytes here.
    char buffer[32] = {};
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 16);
    EXPECT_STREQ(buffer, "No Multisampling");
    // The reset left one item, so index 1 is just past the end.
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
}

TEST_F(DialogTest, SortedComboBoxesKeepTheirItemsInOrder) {
    const HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0,
                                       0, 100, 100, m_main, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta")), 0);
    // "Alpha" goes in front of "beta", so both adds return 0 and "beta" moves to 1. A returned
    // index holds only until the next add.
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha")), 0);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("gamma")), 2);
}

TEST_F(DialogTest, ButtonMessagesAsATable) {
    const HWND box =
        CreateWindowExA(0, "BUTTON", "Z", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, m_main,
                        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(7)), nullptr, nullptr);
    const HWND push =
        CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, m_main,
                        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(1)), nullptr, nullptr);
    struct ButtonCase {
        const char* What;
        HWND Button;
        UINT Message;
        WPARAM WParam;
        LRESULT Expected;
    };
    // The rows build on each other: the box is set, one click clears it and the next sets it
    // again. A push button has no check state, so BM_SETCHECK leaves it unchecked.
    const ButtonCase cases[] = {
        {"starts unchecked", box, BM_GETCHECK, 0, BST_UNCHECKED},
        {"set", box, BM_SETCHECK, BST_CHECKED, 0},
        {"checked", box, BM_GETCHECK, 0, BST_CHECKED},
        {"click", box, BM_CLICK, 0, 0},
        {"toggled off", box, BM_GETCHECK, 0, BST_UNCHECKED},
        {"click again", box, BM_CLICK, 0, 0},
        {"toggled on", box, BM_GETCHECK, 0, BST_CHECKED},
        {"push button ignores checks", push, BM_SETCHECK, BST_CHECKED, 0},
        {"push button unchecked", push, BM_GETCHECK, 0, BST_UNCHECKED},
        {"push", push, BM_CLICK, 0, 0},
    };
    // Drops what creating the controls logged, so the count below covers just the table.
    Log().clear();
    for (const ButtonCase& button : cases) {
        EXPECT_EQ(SendMessageA(button.Button, button.Message, button.WParam, 0), button.Expected)
            << button.What;
    }
    const auto commands = Messages(m_main, WM_COMMAND);
    // Two clicks on the box and one on the push button. Setting the check by message tells the
    // parent nothing.
    ASSERT_EQ(commands.size(), 3u) << "each click tells the parent";
    EXPECT_EQ(commands[0].WParam, MAKEWPARAM(7, BN_CLICKED));
    EXPECT_EQ(commands[0].LParam, reinterpret_cast<LPARAM>(box));
    // The third command is from the push button, whose id is 1.
    EXPECT_EQ(commands[2].WParam, MAKEWPARAM(1, BN_CLICKED));
}

} // namespace
