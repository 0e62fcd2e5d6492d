#pragma once

// The add-friend window: one input line for a character name with a confirm and a cancel
// button, on the name-input dialog's layout "Game\AddFriendList.nif". It hands its events to
// the event target it was created with (the game framework). Its creation and its show hook
// are here; the input box reports Enter only (not Escape) and keeps its text when shown.

#include "client/ui/KtEventNode.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinInput.h"
#include "engine/core/object/NiRefPtr.h"

class FriendAddWin : public KtWinFrame {
    NiDeclareTypeRecord(FriendAddWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The display texts of the prompt and of the confirm label.
    static constexpr std::uint32_t kPromptText = 454374253;
    static constexpr std::uint32_t kConfirmText = 2325784815;

    // FriendAddWin
    //   A frame without event target or input box.
    FriendAddWin();

    // ~FriendAddWin
    //   Releases the reference to the input box.
    ~FriendAddWin() override;

    // Create
    //   Builds the window from the layout: the event target stored first; the frame from
    //   "Panel01" named "FriendAddWin" with that event target, the frame and both buttons on
    //   the texture of "Panel01"'s texturing property; the disabled "Theme" backdrop 2 pixels
    //   right of and below its node (skipped when missing); the centred yellow prompt on
    //   "TextBox" (display text 454374253); the confirm (2325784815) and cancel buttons; the
    //   input box on "InputBox" (16 characters, plain style, empty, Enter reported, not
    //   cleared after commit); then the window centres itself on the screen. False without the
    //   layout, "Panel01", "TextBox", a button node or the input box (the children made so far
    //   are destroyed).
    virtual bool Create(KtEventNode* pkTarget);

    // OnShow
    //   The input box takes the keyboard focus (no sound, the text kept).
    void OnShow() override;

    // GetOwner / GetInput
    //   The event target given to Create, and the input box; null before Create.
    KtEventNode* GetOwner() const { return m_pkOwner; }
    KtWinInput* GetInput() const { return m_spInput; }

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    KtEventNode* m_pkOwner;
    NiRefPtr<KtWinInput> m_spInput;
};
