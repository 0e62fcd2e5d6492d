#pragma once

// The edit box: one hidden Win32 edit window (a child of the main window, far above the
// visible area) of the class "KtEditWin", a subclass of the system "edit" class. Its window
// procedure filters keys and reports to an owning UI window: message 3 (edit changed) on
// every typed key, message 4 (edit key: 1 Enter, 2 Tab, 4 Escape) when a reported key is
// released. Both go through the window manager's message ring, so the owner reads the text
// after the edit window has inserted the key. The UI draws the text itself (KtWinEditText).

#include <cstdint>
#include <memory>

#include "client/ui/KtFont.h"
#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win32/WinTypes.h"

class KtWin;

class KtEditCtrl : public NiRefObject {
public:
    // Key flags: the keys whose release is reported to the owner.
    enum KeyFlag : std::uint32_t {
        KEY_ENTER = 1,
        KEY_TAB = 2,
        KEY_ESCAPE = 4,
    };

    // The window class of the edit windows.
    static constexpr const char* kClassName = "KtEditWin";

    // How far above its rectangle an edit window lies, and the size without a rectangle.
    static constexpr std::int32_t kHiddenOffset = 2780;
    static constexpr std::int32_t kDefaultWidth = 1600;
    static constexpr std::int32_t kDefaultHeight = 60;

    // KtEditCtrl
    //   A control without a window, buffers, font or owner; uiMaxLength 0.
    explicit KtEditCtrl(HWND hParent);

    // ~KtEditCtrl
    //   Takes the window out of KtEditCtrlMap, destroys it; the buffers and the font go.
    ~KtEditCtrl() override;

    KtEditCtrl(const KtEditCtrl&) = delete;
    KtEditCtrl& operator=(const KtEditCtrl&) = delete;

    // CreateEditCtrl
    //   Registers the window class when needed, makes a control on hParent and its edit
    //   window (CreateEditWindow); then stores the key flags, the maximum length, the
    //   clear-after-commit flag, and clears the drop-focus and block-paste flags. Null when
    //   the class or the window cannot be made.
    static NiRefPtr<KtEditCtrl> CreateEditCtrl(HINSTANCE hInstance, HWND hParent, DWORD dwStyle,
                                               std::uint32_t uiKeyFlags, std::uint32_t uiMaxLength,
                                               bool bClearAfterCommit, const RECT* pkRect,
                                               HFONT hFont);

    // RegisterEditClass
    //   Once per process: remembers the stock procedure of "edit" and registers "KtEditWin"
    //   with the same class information, EditWndProc, no cursor and no background. True when
    //   the class is (or already was) registered.
    static bool RegisterEditClass();

    // EditWndProc
    //   The procedure of "KtEditWin": a window in KtEditCtrlMap whose control's HandleMessage
    //   swallows the message answers 1; everything else goes to the stock procedure.
    static LRESULT CALLBACK EditWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // ---- Virtual operations, in slot order ----

    // HandleMessage
    //   The key filter; true swallows the message (see the source for each message).
    virtual bool HandleMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // SetMaxLength
    //   A larger maximum reallocates the three buffers at uiMaxLength + 1 bytes (the scratch
    //   one zeroed); with a window, sends EM_LIMITTEXT with uiMaxLength.
    virtual void SetMaxLength(std::uint32_t uiMaxLength);

    // SetFocus
    //   Gives the edit window the keyboard focus; nothing without a window.
    virtual void SetFocus();

    // GetText
    //   The text buffer filled with the window's text (at most the maximum length); null
    //   without a window or buffer.
    virtual char* GetText();

    // SetText
    //   The window's text and the owner's displayed text: what the window kept under its
    //   limit (null counts as "").
    virtual void SetText(const char* pcText);

    // ClearText
    //   SetText("").
    virtual void ClearText();

    // GetCommittedText
    //   The text as it stood at the last commit; "" before one.
    virtual const char* GetCommittedText();

    // SetCommittedText
    //   Copies pcText (null: "") into the committed buffer, cut at the maximum length on a
    //   character boundary; nothing without a buffer.
    virtual void SetCommittedText(const char* pcText);

    // ClearCommittedText
    //   The committed text becomes "".
    virtual void ClearCommittedText();

    // CommitText
    //   The committed text becomes GetText without a trailing lone lead byte; "" without a
    //   text or with a maximum length of 0.
    virtual void CommitText();

    // ClearAll
    //   ClearText, then ClearCommittedText.
    virtual void ClearAll();

    // GetKeyFlags / SetKeyFlags
    //   The reported keys (KeyFlag bits).
    virtual std::uint32_t GetKeyFlags() const;
    virtual void SetKeyFlags(std::uint32_t uiKeyFlags);

    // GetClearAfterCommit / SetClearAfterCommit
    //   Whether Enter and Tab clear the text after reporting it.
    virtual bool GetClearAfterCommit() const;
    virtual void SetClearAfterCommit(bool bClear);

    // WantsEnter / WantsEscape / WantsTab
    //   Bits 0, 2 and 1 of the key flags.
    virtual bool WantsEnter() const;
    virtual bool WantsEscape() const;
    virtual bool WantsTab() const;

    // OnEnter
    //   Without the Enter flag false. Otherwise commits, clears overflowed and the scroll
    //   offset, sets committed, clears the text with clear-after-commit, posts message 4
    //   (1, this) to the owner; true.
    virtual bool OnEnter();

    // OnEscape
    //   Without the Escape flag false. Otherwise commits and posts message 4 (4, this); true.
    virtual bool OnEscape();

    // OnTab
    //   Without the Tab flag false. Otherwise commits, clears the text with
    //   clear-after-commit, posts message 4 (2, this); true.
    virtual bool OnTab();

    // SetOwner / ClearOwner
    //   The window that receives messages 3 and 4 (not owned).
    virtual void SetOwner(KtWin* pkOwner);
    virtual void ClearOwner();

    // CreateEditWindow
    //   A "KtEditWin" child of the parent, extended style WS_EX_TRANSPARENT, at the rectangle
    //   moved kHiddenOffset up (without one at (0, -2780), 1600 x 60); with hFont WM_SETFONT.
    //   Enters the window in KtEditCtrlMap. False when the window is not made.
    virtual bool CreateEditWindow(HINSTANCE hInstance, DWORD dwStyle, const RECT* pkRect,
                                  HFONT hFont);

    // ---- Non-virtual operations ----

    // IsLiveControl
    //   Whether pkCtrl is a control with an edit window (listed in KtEditCtrlMap); false for
    //   null or a control that went away.
    static bool IsLiveControl(const KtEditCtrl* pkCtrl);

    // GetCaretPos
    //   The start of the selection (EM_GETSEL's low word); 0 without a window.
    std::uint32_t GetCaretPos() const;

    // GetWindow / GetOwner / GetMaxLength
    HWND GetWindow() const { return m_hWnd; }
    KtWin* GetOwner() const { return m_pkOwner; }
    std::uint32_t GetMaxLength() const { return m_uiMaxLength; }

    // SetFont
    //   The font the width check measures with (held); null removes it.
    void SetFont(KtFont* pkFont);

    // SetDropFocusOnAlt
    //   Whether Alt takes the focus away from the focused edit window.
    void SetDropFocusOnAlt(bool bDrop) { m_bDropFocusOnAlt = bDrop; }

    // SetBlockPaste
    //   Whether WM_PASTE is swallowed.
    void SetBlockPaste(bool bBlock) { m_bBlockPaste = bBlock; }

    // SetWidthLimit
    //   Turns the width check on key presses on or off, with the field's pixel width.
    void SetWidthLimit(bool bOn, std::uint32_t uiPixels);

    // GetScrollOffset / IsOverflowed / IsCommitted
    //   The width check's characters scrolled out, whether the text outgrew the field, and
    //   whether Enter committed the text.
    std::uint32_t GetScrollOffset() const { return m_uiScrollOffset; }
    bool IsOverflowed() const { return m_bOverflowed; }
    bool IsCommitted() const { return m_bCommitted; }

private:
    // The scroll offset the width check stops at is the maximum length minus this.
    static constexpr std::int64_t kWidthStopMargin = 85;

    // CheckWidth
    //   The width check of a key press; false when it stops (no message 3).
    bool CheckWidth();

    // PostToOwner
    //   Posts message uiMessage (a, this) to the owner while it is registered.
    void PostToOwner(std::uint32_t uiMessage, std::uintptr_t a);

    bool m_bDropFocusOnAlt;
    bool m_bBlockPaste;
    HWND m_hWnd;
    HWND m_hParent;
    std::uint32_t m_uiMaxLength;
    std::unique_ptr<char[]> m_pcText;
    std::unique_ptr<char[]> m_pcCommitted;
    std::unique_ptr<char[]> m_pcScratch;
    bool m_bWidthLimitOn;
    NiRefPtr<KtFont> m_spFont;
    std::uint32_t m_uiWidthLimit;
    std::uint32_t m_uiScrollOffset;
    bool m_bOverflowed;
    bool m_bCommitted;
    std::uint32_t m_uiKeyFlags;
    bool m_bClearAfterCommit;
    KtWin* m_pkOwner;
};

using KtEditCtrlPtr = NiRefPtr<KtEditCtrl>;

// The process-wide map from edit window to its control (37 buckets); EditWndProc finds its
// control here.
class KtEditCtrlMap : public NiHashMap<HWND, KtEditCtrl*> {
public:
    // The number of buckets.
    static constexpr std::uint32_t kBucketCount = 37;

    // GetInstance
    //   The one map, made on first use and kept for the life of the process.
    static KtEditCtrlMap& GetInstance();

private:
    KtEditCtrlMap() : NiHashMap<HWND, KtEditCtrl*>(kBucketCount) {}
};
