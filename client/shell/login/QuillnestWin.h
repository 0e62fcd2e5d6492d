#pragma once

// The notice window of hosted mode: a title, a close button and, while the window is shown,
// the service's notice page in a "WebCtrl32" window (WebCtrlWindow.h) kept over the window's
// page area, built from "\Account\QuillnestNotice.nif" on shared texture 26. The page
// address is record (1, 1) of the address file (QuillnestAddress.h). The login screen makes
// it in hosted mode and shows it once, with the first world list of the run.

#include <cstddef>
#include <cstdint>

#include "client/shell/login/QuillnestAddress.h"
#include "client/ui/KtWinFrame.h"
#include "platform/win32/WinTypes.h"

class AccountFrameWork;
class KtWinText;

class QuillnestWin : public KtWinFrame {
    NiDeclareTypeRecord(QuillnestWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // A rectangle of the window: position and size in pixels.
    struct Rect {
        std::int32_t iX;
        std::int32_t iY;
        std::int32_t iWidth;
        std::int32_t iHeight;
    };

    // The command id of the close button.
    static constexpr std::int32_t kCloseCommand = 1;
    // The layout file, the shared texture and the place on the screen, as ratios.
    static constexpr const char* kLayoutFile = "\\Account\\QuillnestNotice.nif";
    static constexpr std::uint32_t kTextureSlot = 26;
    static constexpr float kRatioX = 0.5f;
    static constexpr float kRatioY = 0.5f;
    // The title: its display text (second table), font slot and alignment (centred
    // horizontally); it is drawn opaque yellow.
    static constexpr std::uint32_t kTitleText = 2531508972u;
    static constexpr int kTitleFontSlot = 0;
    static constexpr std::uint32_t kTitleAlign = 1;

    // QuillnestWin
    //   No owner, no web window, an empty address, empty rectangles.
    QuillnestWin();

    // ~QuillnestWin
    //   Destroys a web window still held.
    ~QuillnestWin() override;

    // CreateQuillnestWin
    //   The factory: makes, registers and creates the window for pkOwner; null (nothing left
    //   registered) when Create fails.
    static QuillnestWin* CreateQuillnestWin(AccountFrameWork* pkOwner);

    // Create
    //   The frame "Frame" (texture 26) with the owner as event target, named "QuillnestWin";
    //   the title text over the node "Title"; the page rectangle of the node "WebPage"; the
    //   close button ("ClsNor", "ClsClick", "ClsOver", command 1); placed at the ratios 0.5,
    //   0.5 and not draggable; then the address read and the web rectangle set. False without
    //   the layout, a usable frame node, "Title" or "WebPage".
    virtual bool Create(AccountFrameWork* pkOwner);

    // OnShow
    //   The window-open sound, then the web window made with the main window as parent over
    //   the web rectangle, opening the notice address (a web window still held goes first);
    //   then the window centred on the screen by its tree range, or put at (0, 0) when that is
    //   wider or higher than the screen.
    void OnShow() override;

    // Update
    //   Every frame while shown: MoveWebWindow.
    void Update(float fTime) override;

    // OnHide
    //   The window-close sound; the web window destroyed when one is held.
    void OnHide() override;

    // OnCommand
    //   Command 1 (close): the web window destroyed, then the window hidden through the window
    //   manager. Other commands do nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ReadPageAddress
    //   The address of record (1, 1) of the address file: false (the address unchanged) without
    //   the file or its group 1, true otherwise (the address unchanged when the record is
    //   missing).
    bool ReadPageAddress();

    // UpdateWebRect
    //   Web rectangle = (window x + page x, window y + page y, page width, page height).
    void UpdateWebRect();

    // MoveWebWindow
    //   When the web window is a live window: UpdateWebRect, then the web window moved to the
    //   web rectangle offset by the main window's screen position (repainted). Nothing for a
    //   web window that is gone.
    void MoveWebWindow();

    // ---- Readers ----

    HWND GetWebWindow() const { return m_hWebWindow; }
    const char* GetPageAddress() const { return m_acPageAddress; }
    const Rect& GetWebRect() const { return m_kWebRect; }
    const Rect& GetPageRect() const { return m_kPageRect; }
    KtWinText* GetTitle() const { return m_pkTitle; }
    AccountFrameWork* GetOwner() const { return m_pkOwner; }

private:
    // DestroyWebWindow
    //   Destroys the web window when one is held and forgets it.
    void DestroyWebWindow();

    HWND m_hWebWindow;
    char m_acPageAddress[kQuillnestAddressSize];
    Rect m_kWebRect;
    Rect m_kPageRect;
    AccountFrameWork* m_pkOwner;
    KtWinText* m_pkTitle;
};
