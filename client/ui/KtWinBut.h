#pragma once

// The push button and the close button. A button is an image window whose image set holds up
// to four frames, one per look: normal, pressed, mouse over, disabled (a set with fewer frames
// falls back to frame 0 for the missing looks). It follows the mouse in the window manager's
// input pass, shows the frame of its state and, on a click, posts its command id and parameter
// to its parent window as message 5. The close button hides its parent instead.
//
// Click modes: 1 (the default) takes the mouse capture at a left press and clicks at the
// release over the button; 0 clicks at the press. A click plays the interface button sound
// while the click sound is on. The button keeps its own type record under KtWin's, by which
// windows tell their buttons apart (KtWin::SetEnableButtons).

#include <cstdint>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinImage.h"

class NiTexture;

class KtWinBut : public KtWinImage {
    NiDeclareTypeRecord(KtWinBut, KtWin);

public:
    // The looks of a button (its state), each shown by the frame of the same index when the set
    // has it.
    enum State : std::uint32_t {
        STATE_NORMAL = 0,
        STATE_PRESSED = 1,
        STATE_OVER = 2,
        STATE_DISABLED = 3,
    };

    // When a left click fires.
    enum ClickMode : std::uint32_t {
        CLICK_AT_PRESS = 0,
        CLICK_AT_RELEASE = 1,
    };

    // KtWinBut
    //   Command id and parameter 0, click mode 1 (at release), state 0, not pressed, no
    //   frames, click sound on, not checked.
    KtWinBut();

    // ---- KtWin overrides ----

    // SetEnable
    //   Stores the enabled flag; a button so disabled takes state 3. Enabling changes no state
    //   (the next mouse step sets it).
    void SetEnable(bool bEnable) override;

    // ProcessMouse
    //   The button's mouse step of the frame. Nothing (rbHit false, state kept) while it cannot
    //   take input. Otherwise KtWin's step runs (events, message 7, bring to front, hover), but
    //   the left-held event is left for the windows behind; a left press over the button, a
    //   left release over it and a left release while it holds the capture are each consumed
    //   once; right events as by any window. A left press over it captures the mouse (mode 1)
    //   or clicks (mode 0); a left release gives the capture up and, over the button in mode 1,
    //   clicks. The state then follows: checked 1; over it 1 while pressed, else 2; elsewhere 2
    //   while pressed, else 0.
    void ProcessMouse(bool& rbHit) override;

    // Create (x, y, w, h, parent, name, id) and the image window's Create (x, y, set, parent,
    // name, id) stay reachable; CreateNoImage and Create with a command id are the button's.
    using KtWinImage::Create;

    // ---- Virtual operations added here, in slot order ----

    // SetCommandId / SetCommandParam
    //   The two values a click posts to the parent.
    virtual void SetCommandId(std::uint32_t uiCommandId);
    virtual void SetCommandParam(std::uint32_t uiParam);

    // GetCommandId
    //   The command id.
    virtual std::uint32_t GetCommandId() const;

    // OnClick
    //   PostClickCommand.
    virtual void OnClick();

    // PostClickCommand
    //   Posts message 5 (command id, parameter) to the parent window; nothing without one.
    void PostClickCommand();

    // SetChecked
    //   While checked the button shows its pressed look whatever the mouse does (it still
    //   clicks).
    virtual void SetChecked(bool bChecked);

    // SetStuckDown
    //   The same as SetChecked.
    virtual void SetStuckDown(bool bStuckDown);

    // CreateNoImage
    //   KtWin's Create (x, y, w, h, parent, name, id), state 0, no frames, the command id;
    //   true. Its looks change nothing on screen.
    virtual bool CreateNoImage(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                               std::uint32_t uiHeight, KtWin* pkParent, std::uint32_t uiCommandId,
                               const char* pcName, std::int32_t iId);

    // CreateFromTextureRects
    //   Create (x, y, set, parent, command id, no name, id 0) with the set of uiCount frames
    //   that KtImageSet::CreateFromTextureRects cuts from the texture (each rectangle x, width,
    //   y, height); false when no set comes of it.
    virtual bool CreateFromTextureRects(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                        bool bAlphaMask, const std::int32_t* piRects,
                                        std::uint32_t uiCount, KtWin* pkParent,
                                        std::uint32_t uiCommandId);

    // Create
    //   The image window's Create (x, y, set, parent, name, id), state 0, the set's frame
    //   count, the command id; false (nothing more) without a set.
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        std::uint32_t uiCommandId, const char* pcName, std::int32_t iId);

    // SetState
    //   Nothing when uiState is the current state. Otherwise OnStateChanged (uiState), the
    //   state is stored and, for states 0 to 3, the look's frame is selected: 0 for state 0;
    //   1, 2, 3 for states 1, 2, 3 when the set has that many frames and more, else 0. A state
    //   above 3 leaves the frame as it is.
    virtual void SetState(std::uint32_t uiState);

    // OnStateChanged
    //   Hook called with the new state before a change is stored; nothing here.
    virtual void OnStateChanged(std::uint32_t uiNewState);

    // ---- Non-virtual operations ----

    // GetCommandParam
    //   The command parameter.
    std::uint32_t GetCommandParam() const { return m_uiCommandParam; }

    // SetClickMode / GetClickMode
    //   When a left click fires (ClickMode); owners set it right after creating the button.
    void SetClickMode(std::uint32_t uiClickMode) { m_uiClickMode = uiClickMode; }
    std::uint32_t GetClickMode() const { return m_uiClickMode; }

    // SetClickSound / IsClickSound
    //   Whether a click plays the interface button sound.
    void SetClickSound(bool bClickSound) { m_bClickSound = bClickSound; }
    bool IsClickSound() const { return m_bClickSound; }

    // GetState
    //   The current look (State, or any value SetState stored).
    std::uint32_t GetState() const { return m_uiState; }

    // IsPressed
    //   Whether a press over the button is being held.
    bool IsPressed() const { return m_bPressed; }

    // IsChecked
    //   Whether the button is checked (stuck down).
    bool IsChecked() const { return m_bChecked; }

    // GetFrameCount
    //   The frames of the button's set, taken at its creation (0 without images).
    std::uint32_t GetFrameCount() const { return m_uiFrameCount; }

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // CreateButton
    //   A button showing pkSet (Create); null without a set.
    static KtWinBut* CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                  KtWin* pkParent, std::uint32_t uiCommandId, const char* pcName,
                                  std::int32_t iId);

    // CreateButtonNoImage
    //   A button over a rectangle without images (CreateNoImage).
    static KtWinBut* CreateButtonNoImage(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                         std::uint32_t uiHeight, KtWin* pkParent,
                                         std::uint32_t uiCommandId, const char* pcName,
                                         std::int32_t iId);

protected:
    // SetPressed
    //   Sets the pressed flag (the right-click button shares it for its own press).
    void SetPressed(bool bPressed) { m_bPressed = bPressed; }

    // StoreState
    //   Stores the state without selecting a frame or calling the hook (for subclasses that
    //   replace SetState).
    void StoreState(std::uint32_t uiState) { m_uiState = uiState; }

    // PlayClickSound
    //   The interface button sound when the click sound is on.
    void PlayClickSound() const;

private:
    std::uint32_t m_uiCommandId;
    std::uint32_t m_uiCommandParam;
    std::uint32_t m_uiClickMode;
    std::uint32_t m_uiState;
    bool m_bPressed;
    std::uint32_t m_uiFrameCount;
    bool m_bClickSound;
    bool m_bChecked;
};

// The close button: a button that hides its parent window when clicked.
class KtWinCloseBut : public KtWinBut {
public:
    // KtWinCloseBut
    //   KtWinBut's defaults.
    KtWinCloseBut() = default;

    // OnClick
    //   Posts message 1 (hide) with 0, 0 to the parent window, which the window manager hides
    //   at the next delivery; nothing without a parent window.
    void OnClick() override;

    // CreateCloseButton
    //   A close button showing pkSet (Create with command id 0, no name, id 0); null without a
    //   set.
    static KtWinCloseBut* CreateCloseButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                            KtWin* pkParent);
};

using KtWinButPtr = NiRefPtr<KtWinBut>;
