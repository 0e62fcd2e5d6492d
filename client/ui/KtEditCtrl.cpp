/*
 * Wraps a Win32 edit window that does the typing while a UI window of the game shows the text. The
 * window class is a copy of the stock "edit" class with its own procedure, which finds the
 * KtEditCtrl for a window handle in KtEditCtrlMap, offers it each message and passes on what it
 * does not consume. Enter, Escape and Tab, when enabled by the key flags, copy the window's text
 * to the committed buffer and post a message to the owner. RegisterEditClass has to succeed before
 * a window can be created, and SetMaxLength has to provide the buffers before text can be read.
 */
#include "client/ui/KtEditCtrl.h"

#include <cstring>
#include <new>

#include "client/ui/KtWin.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/CodePage949.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

// F16, which the key tables give no name.
constexpr WPARAM kVkF16 = 0x7F;

// The character Ctrl+Backspace makes.
constexpr WPARAM kCtrlBackspace = 0x7F;

// The window messages posted to the owner.
constexpr std::uint32_t kMsgEditChanged = 3;
constexpr std::uint32_t kMsgEditKey = 4;

// The stock "edit" procedure; null until the class is registered.
WNDPROC g_pfnStockEditProc = nullptr;

// IsNavigationKey
//   End, Home, Left, Up, Right and Down.
bool IsNavigationKey(WPARAM wKey) {
    // These keys move the caret without changing the text, so HandleMessage skips the width check
    // and the change message for them.
    return wKey == static_cast<WPARAM>(VK_END) || wKey == static_cast<WPARAM>(VK_HOME) ||
           wKey == static_cast<WPARAM>(VK_LEFT) || wKey == static_cast<WPARAM>(VK_UP) ||
           wKey == static_cast<WPARAM>(VK_RIGHT) || wKey == static_cast<WPARAM>(VK_DOWN);
}

// IsKeyHeld
//   Whether the key state has the key down.
bool IsKeyHeld(int iKey) {
    return (static_cast<std::uint16_t>(GetKeyState(iKey)) & 0x8000u) != 0;
}

// DbcsCutLength
//   The length of the first bytes of pcText (at most uiLimit) walked character by character,
//   without a lead byte whose trail byte is missing or past the limit.
std::uint32_t DbcsCutLength(const char* pcText, std::uint32_t uiLimit) {
    std::uint32_t ui = 0;
    // Keeps a cut from splitting a two-byte character. For the bytes 'A', lead, trail, a limit of
    // 2 returns 1 because the trail byte lies past the limit, while a limit of 3 returns 3.
    while (ui < uiLimit && pcText[ui] != '\0') {
        if (IsDBCSLeadByte(static_cast<BYTE>(pcText[ui]))) {
            if (ui + 1 >= uiLimit || pcText[ui + 1] == '\0') {
                break;
            }
            ui += 2;
        } else {
            ui++;
        }
    }
    return ui;
}

// MakeBuffer
//   A zeroed buffer of uiSize bytes; null when memory cannot be had.
std::unique_ptr<char[]> MakeBuffer(std::size_t uiSize) {
    std::unique_ptr<char[]> pcBuffer(new (std::nothrow) char[uiSize]);
    if (pcBuffer) {
        std::memset(pcBuffer.get(), 0, uiSize);
    }
    return pcBuffer;
}

} // namespace

KtEditCtrlMap& KtEditCtrlMap::GetInstance() {
    // The map lives as long as the process: an edit control that a static keeps (the window
    // manager's windows, destroyed by a process exit after this function's statics) still
    // leaves it when it goes.
    static KtEditCtrlMap* const s_pkMap = new KtEditCtrlMap;
    return *s_pkMap;
}

KtEditCtrl::KtEditCtrl(HWND hParent)
    : m_bDropFocusOnAlt(false), m_bBlockPaste(false), m_hWnd(nullptr), m_hParent(hParent),
      m_uiMaxLength(0), m_bWidthLimitOn(false), m_uiWidthLimit(0), m_uiScrollOffset(0),
      m_bOverflowed(false), m_bCommitted(false), m_uiKeyFlags(0), m_bClearAfterCommit(false),
      m_pkOwner(nullptr) {}

KtEditCtrl::~KtEditCtrl() {
    if (m_hWnd != nullptr) {
        // The map entry goes first: messages sent while the window is being destroyed then find no
        // control and reach only the stock procedure, not an object in its destructor.
        KtEditCtrlMap::GetInstance().RemoveAt(m_hWnd);
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

NiRefPtr<KtEditCtrl> KtEditCtrl::CreateEditCtrl(HINSTANCE hInstance, HWND hParent, DWORD dwStyle,
                                                std::uint32_t uiKeyFlags, std::uint32_t uiMaxLength,
                                                bool bClearAfterCommit, const RECT* pkRect,
                                                HFONT hFont) {
    if (!RegisterEditClass()) {
        return nullptr;
    }
    NiRefPtr<KtEditCtrl> spCtrl = new KtEditCtrl(hParent);
    if (!spCtrl->CreateEditWindow(hInstance, dwStyle, pkRect, hFont)) {
        return nullptr;
    }
    spCtrl->m_uiKeyFlags = uiKeyFlags;
    // Needs the window to exist already, because it also sends the limit to it.
    spCtrl->SetMaxLength(uiMaxLength);
    spCtrl->m_bClearAfterCommit = bClearAfterCommit;
    spCtrl->m_bDropFocusOnAlt = false;
    spCtrl->m_bBlockPaste = false;
    return spCtrl;
}

bool KtEditCtrl::RegisterEditClass() {
    WNDCLASSA kInfo{};
    // Registered once; the check of the class itself also covers a window layer that was
    // reset and forgot its classes.
    if (g_pfnStockEditProc != nullptr && GetClassInfoA(nullptr, kClassName, &kInfo)) {
        return true;
    }
    if (!GetClassInfoA(nullptr, "edit", &kInfo) || kInfo.lpfnWndProc == nullptr) {
        return false;
    }
    g_pfnStockEditProc = kInfo.lpfnWndProc;
    // The rest of the structure stays as copied, including the class style and the extra window
    // bytes that the stock procedure relies on.
    kInfo.lpfnWndProc = &KtEditCtrl::EditWndProc;
    kInfo.hCursor = nullptr;
    kInfo.hbrBackground = nullptr;
    kInfo.lpszClassName = kClassName;
    return RegisterClassA(&kInfo) != 0;
}

LRESULT CALLBACK KtEditCtrl::EditWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) {
    KtEditCtrl* pkCtrl = nullptr;
    // Messages that arrive during CreateWindowExA find no map entry yet and go to the stock
    // procedure, which needs them to set itself up.
    if (KtEditCtrlMap::GetInstance().GetAt(hWnd, pkCtrl) && pkCtrl != nullptr &&
        pkCtrl->HandleMessage(uiMsg, wParam, lParam)) {
        return 1;
    }
    if (g_pfnStockEditProc == nullptr) {
        return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    }
    return CallWindowProcA(g_pfnStockEditProc, hWnd, uiMsg, wParam, lParam);
}

bool KtEditCtrl::HandleMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam) {
    switch (uiMsg) {
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_TAB) || wParam == static_cast<WPARAM>(VK_ESCAPE)) {
            return false;
        }
        if (IsNavigationKey(wParam)) {
            // Shift never extends a selection: the mirror text shows none.
            return IsKeyHeld(VK_SHIFT);
        }
        if (wParam == kVkF16) {
            return true;
        }
        // Runs before the stock procedure has handled the key, so the width measured is that of
        // the text before this key takes effect. CheckWidth returning false suppresses the change
        // message.
        if (m_pkOwner != nullptr && CheckWidth()) {
            PostToOwner(kMsgEditChanged, 0);
        }
        return false;
    case WM_KEYUP:
        if (wParam == static_cast<WPARAM>(VK_TAB)) {
            return OnTab();
        }
        if (wParam == static_cast<WPARAM>(VK_RETURN)) {
            // The result is ignored, so the stock procedure sees the release of Enter in either
            // case. Tab and Escape are consumed when their flag is set.
            OnEnter();
            return false;
        }
        if (wParam == static_cast<WPARAM>(VK_ESCAPE)) {
            return OnEscape();
        }
        if (wParam == static_cast<WPARAM>(VK_SNAPSHOT)) {
            // The screenshot key works while typing.
            SendMessageA(m_hParent, WM_KEYUP, static_cast<WPARAM>(VK_SNAPSHOT), lParam);
            return true;
        }
        return false;
    case WM_CHAR:
        if (wParam == static_cast<WPARAM>('\t')) {
            return true;
        }
        if (wParam == static_cast<WPARAM>('\r')) {
            // The character is swallowed only when Enter commits; the commit itself waits for the
            // key release in WM_KEYUP.
            return WantsEnter();
        }
        return wParam == kCtrlBackspace;
    case WM_SETCURSOR:
        // Consuming the message makes the procedure return 1, which ends cursor processing, so
        // neither the stock control nor its parent changes the pointer.
        return true;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_MENU)) {
            // Focus is dropped only when this control has it, so that another window's focus is
            // left alone.
            if (m_bDropFocusOnAlt && m_hWnd != nullptr && GetFocus() == m_hWnd) {
                ::SetFocus(nullptr);
            }
            return true;
        }
        // F10 is consumed here because the default handling would activate the window menu.
        return wParam == static_cast<WPARAM>(VK_F10);
    case WM_PASTE:
        return m_bBlockPaste;
    default:
        return false;
    }
}

void KtEditCtrl::SetMaxLength(std::uint32_t uiMaxLength) {
    // Buffers only ever grow. Going from 20 to 10 keeps 21-byte buffers and m_uiMaxLength at 20
    // and lowers just the window's limit. Growing installs zeroed buffers, so the committed text
    // is emptied and pointers from GetText or GetCommittedText become invalid.
    if (uiMaxLength > m_uiMaxLength) {
        const std::size_t uiSize = static_cast<std::size_t>(uiMaxLength) + 1;
        std::unique_ptr<char[]> pcText = MakeBuffer(uiSize);
        std::unique_ptr<char[]> pcCommitted = MakeBuffer(uiSize);
        std::unique_ptr<char[]> pcScratch = MakeBuffer(uiSize);
        // All three buffers are replaced together or not at all, because the other methods assume
        // that each has room for m_uiMaxLength bytes and a terminator.
        if (!pcText || !pcCommitted || !pcScratch) {
            // Without the memory the old buffers and maximum stay; so does the window's limit.
            return;
        }
        m_pcText = std::move(pcText);
        m_pcCommitted = std::move(pcCommitted);
        m_pcScratch = std::move(pcScratch);
        m_uiMaxLength = uiMaxLength;
    }
    if (m_hWnd != nullptr) {
        SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(uiMaxLength), 0);
    }
}

void KtEditCtrl::SetFocus() {
    if (m_hWnd != nullptr) {
        ::SetFocus(m_hWnd);
    }
}

char* KtEditCtrl::GetText() {
    if (m_hWnd == nullptr || !m_pcText) {
        return nullptr;
    }
    // Computed in 64 bits since a maximum of 0xFFFFFFFF plus one would wrap to 0 in 32 bits; the
    // result is then capped to what an int can hold.
    const std::uint64_t uiRoom = static_cast<std::uint64_t>(m_uiMaxLength) + 1;
    const int iRoom = uiRoom > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(uiRoom);
    // The result lives in the control's own buffer: the next GetText overwrites it, and CheckWidth
    // may do so too.
    m_pcText[0] = '\0';
    GetWindowTextA(m_hWnd, m_pcText.get(), iRoom);
    return m_pcText.get();
}

void KtEditCtrl::SetText(const char* pcText) {
    const char* pcNew = pcText != nullptr ? pcText : "";
    if (m_hWnd != nullptr) {
        SetWindowTextA(m_hWnd, pcNew);
        // The window keeps only what its limit lets in; the owner shows that.
        if (const char* pcKept = GetText()) {
            pcNew = pcKept;
        }
    }
    // The owner is a plain pointer, so it is checked with the window manager before the cast
    // touches the object. Owners of another type than KtWinText are not updated.
    if (m_pkOwner != nullptr && KtWindowManager::GetInstance().IsWindowAlive(m_pkOwner)) {
        if (KtWinText* pkText = NiDynamicCast<KtWinText>(m_pkOwner)) {
            pkText->SetText(pcNew);
        }
    }
}

void KtEditCtrl::ClearText() {
    SetText("");
}

const char* KtEditCtrl::GetCommittedText() {
    return m_pcCommitted ? m_pcCommitted.get() : "";
}

void KtEditCtrl::SetCommittedText(const char* pcText) {
    if (!m_pcCommitted) {
        return;
    }
    const char* pcNew = pcText != nullptr ? pcText : "";
    const std::uint32_t uiLength = DbcsCutLength(pcNew, m_uiMaxLength);
    // memmove allows the source to be the committed buffer itself, as when GetCommittedText is
    // passed back in. The length is at most m_uiMaxLength, which leaves room for the terminator.
    std::memmove(m_pcCommitted.get(), pcNew, uiLength);
    m_pcCommitted[uiLength] = '\0';
}

void KtEditCtrl::ClearCommittedText() {
    if (m_pcCommitted) {
        m_pcCommitted[0] = '\0';
    }
}

void KtEditCtrl::CommitText() {
    const char* pcText = GetText();
    // GetText gives null without a window or without buffers. The earlier commit is then cleared,
    // so that no stale text is taken for a new one.
    if (pcText == nullptr || m_uiMaxLength == 0) {
        ClearCommittedText();
        return;
    }
    // The committed buffer has the room of the maximum length, so any maximum commits
    // whole; a lead byte without its trail byte is cut off.
    SetCommittedText(pcText);
}

void KtEditCtrl::ClearAll() {
    ClearText();
    ClearCommittedText();
}

std::uint32_t KtEditCtrl::GetKeyFlags() const {
    return m_uiKeyFlags;
}

void KtEditCtrl::SetKeyFlags(std::uint32_t uiKeyFlags) {
    m_uiKeyFlags = uiKeyFlags;
}

bool KtEditCtrl::GetClearAfterCommit() const {
    return m_bClearAfterCommit;
}

void KtEditCtrl::SetClearAfterCommit(bool bClear) {
    m_bClearAfterCommit = bClear;
}

bool KtEditCtrl::WantsEnter() const {
    return (m_uiKeyFlags & KEY_ENTER) != 0;
}

bool KtEditCtrl::WantsEscape() const {
    return (m_uiKeyFlags & KEY_ESCAPE) != 0;
}

bool KtEditCtrl::WantsTab() const {
    return (m_uiKeyFlags & KEY_TAB) != 0;
}

bool KtEditCtrl::OnEnter() {
    if (!WantsEnter()) {
        return false;
    }
    // The commit reads the window's text, so it must come before ClearText. The message goes out
    // last, when the committed text is ready for the owner.
    CommitText();
    m_bOverflowed = false;
    m_bCommitted = true;
    m_uiScrollOffset = 0;
    if (m_bClearAfterCommit) {
        ClearText();
    }
    PostToOwner(kMsgEditKey, KEY_ENTER);
    return true;
}

bool KtEditCtrl::OnEscape() {
    if (!WantsEscape()) {
        return false;
    }
    // Escape commits as well, but unlike Enter and Tab it leaves the text in the window whatever
    // m_bClearAfterCommit says.
    CommitText();
    PostToOwner(kMsgEditKey, KEY_ESCAPE);
    return true;
}

bool KtEditCtrl::OnTab() {
    if (!WantsTab()) {
        return false;
    }
    CommitText();
    if (m_bClearAfterCommit) {
        ClearText();
    }
    PostToOwner(kMsgEditKey, KEY_TAB);
    return true;
}

void KtEditCtrl::SetOwner(KtWin* pkOwner) {
    m_pkOwner = pkOwner;
}

void KtEditCtrl::ClearOwner() {
    m_pkOwner = nullptr;
}

bool KtEditCtrl::CreateEditWindow(HINSTANCE hInstance, DWORD dwStyle, const RECT* pkRect,
                                  HFONT hFont) {
    std::int64_t iX = 0;
    std::int64_t iY = -kHiddenOffset;
    std::int64_t iWidth = kDefaultWidth;
    std::int64_t iHeight = kDefaultHeight;
    if (pkRect != nullptr) {
        iX = pkRect->left;
        iY = static_cast<std::int64_t>(pkRect->top) - kHiddenOffset;
        iWidth = static_cast<std::int64_t>(pkRect->right) - pkRect->left;
        iHeight = static_cast<std::int64_t>(pkRect->bottom) - pkRect->top;
    }
    // The differences are taken in 64 bits because they can exceed an int: left -2147483648 and
    // right 1 give a width of 2147483649, which is refused. An inverted rectangle gives a negative
    // size and is refused too.
    if (iY < INT32_MIN || iWidth < 0 || iWidth > INT32_MAX || iHeight < 0 || iHeight > INT32_MAX) {
        return false;
    }
    HWND hWnd = CreateWindowExA(WS_EX_TRANSPARENT, kClassName, "", dwStyle, static_cast<int>(iX),
                                static_cast<int>(iY), static_cast<int>(iWidth),
                                static_cast<int>(iHeight), m_hParent, nullptr, hInstance, nullptr);
    if (hWnd == nullptr) {
        return false;
    }
    // The old window is given up only after the new one exists, so a failed creation leaves the
    // control as it was.
    if (m_hWnd != nullptr) {
        KtEditCtrlMap::GetInstance().RemoveAt(m_hWnd);
        DestroyWindow(m_hWnd);
    }
    m_hWnd = hWnd;
    if (hFont != nullptr) {
        SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    }
    KtEditCtrlMap::GetInstance().SetAt(m_hWnd, this);
    return true;
}

bool KtEditCtrl::IsLiveControl(const KtEditCtrl* pkCtrl) {
    if (pkCtrl == nullptr) {
        return false;
    }
    const KtEditCtrlMap& kMap = KtEditCtrlMap::GetInstance();
    for (auto kPos = kMap.GetFirstPos(); kPos;) {
        HWND hWnd = nullptr;
        KtEditCtrl* pkListed = nullptr;
        kMap.GetNext(kPos, hWnd, pkListed);
        // Compares addresses only and never reads through pkCtrl, so a pointer to a control that
        // is already gone can be passed. A control is listed from the creation of its window until
        // its destructor.
        if (pkListed == pkCtrl) {
            return true;
        }
    }
    return false;
}

std::uint32_t KtEditCtrl::GetCaretPos() const {
    if (m_hWnd == nullptr) {
        return 0;
    }
    const LRESULT lSelection = SendMessageA(m_hWnd, EM_GETSEL, 0, 0);
    // EM_GETSEL returns the start of the selection in the low word and the end in the high word. A
    // selection from 3 to 7 gives 0x00070003, so the result is 3; without a selection it is the
    // caret.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(lSelection) & 0xFFFFu);
}

void KtEditCtrl::SetFont(KtFont* pkFont) {
    m_spFont = pkFont;
}

void KtEditCtrl::SetWidthLimit(bool bOn, std::uint32_t uiPixels) {
    m_bWidthLimitOn = bOn;
    m_uiWidthLimit = uiPixels;
}

bool KtEditCtrl::CheckWidth() {
    if (!m_bWidthLimitOn || m_hWnd == nullptr || !m_pcScratch || !m_pcText) {
        return true;
    }
    const std::uint64_t uiRoom = static_cast<std::uint64_t>(m_uiMaxLength) + 1;
    const int iRoom = uiRoom > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(uiRoom);
    m_pcScratch[0] = '\0';
    GetWindowTextA(m_hWnd, m_pcScratch.get(), iRoom);
    // Without a font to measure with, the text counts as fitting and nothing is cut.
    if (!m_spFont || m_spFont->GetDC() == nullptr) {
        return true;
    }
    const std::size_t uiLength = std::strlen(m_pcScratch.get());
    SIZE kSize{};
    if (!m_spFont->GetTextExtent(m_pcScratch.get(), static_cast<std::uint32_t>(uiLength), kSize) ||
        static_cast<std::int64_t>(kSize.cx) <= static_cast<std::int64_t>(m_uiWidthLimit)) {
        return true;
    }
    m_bOverflowed = true;
    // Signed: a maximum below the margin stops at once.
    if (static_cast<std::int64_t>(m_uiScrollOffset) >=
        static_cast<std::int64_t>(m_uiMaxLength) - kWidthStopMargin) {
        return false;
    }
    // Each call that finds the text too wide drops one more byte from the front. For "abcdef" at
    // offset 0 the offset becomes 1 and uiFrom 2, so m_pcText gets "cdef" with its terminator.
    // OnEnter sets the offset back to 0.
    m_uiScrollOffset++;
    const std::size_t uiFrom = static_cast<std::size_t>(m_uiScrollOffset) + 1;
    if (uiFrom >= uiLength) {
        m_pcText[0] = '\0';
    } else {
        // The added one copies the terminator. Both buffers have the same size, so the shorter
        // tail fits.
        std::memcpy(m_pcText.get(), m_pcScratch.get() + uiFrom, uiLength - uiFrom + 1);
    }
    return true;
}

void KtEditCtrl::PostToOwner(std::uint32_t uiMessage, std::uintptr_t a) {
    if (m_pkOwner == nullptr) {
        return;
    }
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    // The owner may have been destroyed without ClearOwner being called. The message carries this
    // control as a plain address and takes no reference; IsLiveControl can tell a receiver whether
    // it still exists.
    if (kManager.IsWindowAlive(m_pkOwner)) {
        kManager.PostWinMsg(m_pkOwner, uiMessage, a, reinterpret_cast<KtWinMsgParam>(this));
    }
}
