#pragma once

// The message window: a small notice on a text panel with one text (colour tags allowed) over
// the "Theme" backdrop and one confirm button, laid out from "Game\MessageWin.nif" in the menu
// folder. The panel fits the text and the button; the confirm button raises event 26 upwards
// with the answer 0 and the window destroys itself.

#include <cstdint>

#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinTextPanel.h"

class KtWinBut;
class KtWinImage;
class NiTexture;

class MessageWin : public KtWinTextPanel {
    NiDeclareTypeRecord(MessageWin, KtWinTextPanel);

public:
    // The layout file, under the menu folder.
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";

    // The confirm button's command id.
    static constexpr std::uint32_t kConfirmCommand = 10;

    // The event the confirm button raises upwards; its data is one i32, the answer 0.
    static constexpr std::uint32_t kEventAnswer = 26;

    // The display text of the confirm button's caption.
    static constexpr std::uint32_t kConfirmTextId = 1331644831;

    // The texture slot of the backdrop.
    static constexpr std::uint32_t kThemeTextureSlot = 19;

    // MessageWin
    //   A text panel without text node, button or backdrop.
    MessageWin();

    // ~MessageWin
    //   Releases the text node (the child windows belong to the window manager).
    ~MessageWin() override;

    // ---- KtWin overrides ----

    // The panel's creations stay reachable; a message window is made through its own Create.
    using KtWinTextPanel::Create;

    // OnCommand
    //   Command 10 (the confirm button): event 26 upwards with one i32 datum 0, then window
    //   message 2 (destroy) posted to itself. Other ids are ignored.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operation added here ----

    // Create
    //   The panel at (0, 0) without parent (KtWinTextPanel::Create) sized to 2 x border width
    //   + 128 by 2 x border height + 12; a text node with the font of slot 0 at (border
    //   height, border width) with colour tags and a line gap of 3; from the layout the
    //   backdrop image "Theme" (texture slot 19, disabled, the text node under it; none when
    //   the node is missing) and the confirm button "BtnNor01" with its "BtnClick01" and
    //   "BtnOver01" frames (command 10) captioned with display text 1331644831. False when the
    //   panel cannot be made, the layout does not load, or it lacks "BtnNor01".
    virtual bool Create(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                        std::uint32_t uiBorderWidth, KtEventNode* pkTarget);

    // ---- Non-virtual operations ----

    // SetText
    //   The text node takes the text (and measures it); the button goes under the text (y =
    //   text height + 2 x border height + 3); when the text with both borders is narrower
    //   than the button, the button sits at the left border and the panel is the button's
    //   width plus both borders wide, else the button is centred under the text and the panel
    //   is the text's width plus both borders wide; the panel is the text, button and
    //   borders' height + 6 high; the backdrop is drawn (panel width - border width / 2 - 1)
    //   by (panel height - border height / 2 - 1). Nothing before Create.
    void SetText(const char* pcText);

    // SetLineGap
    //   The text node's line gap in pixels; nothing before Create.
    void SetLineGap(std::int32_t iPixels);

    // GetTextNode / GetConfirmButton / GetBackdrop
    //   The parts made by Create; null before it (the backdrop also when the layout has no
    //   "Theme").
    KtTextNode* GetTextNode() const { return m_spTextNode; }
    KtWinBut* GetConfirmButton() const { return m_pkConfirmButton; }
    KtWinImage* GetBackdrop() const { return m_pkBackdrop; }

    // ---- Factory (through KtCreateWin; null, nothing registered, on failure) ----

    // CreateMessageWin
    //   A message window made by Create.
    static MessageWin* CreateMessageWin(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                                        std::uint32_t uiBorderWidth, KtEventNode* pkTarget);

private:
    // DropChildren
    //   A failed creation's clean-up: the window manager destroys the child windows made so
    //   far, and the parts are forgotten.
    void DropChildren();

    KtTextNodePtr m_spTextNode;
    KtWinBut* m_pkConfirmButton;
    KtWinImage* m_pkBackdrop;
};

using MessageWinPtr = NiRefPtr<MessageWin>;
