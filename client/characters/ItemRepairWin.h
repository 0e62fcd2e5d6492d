#pragma once

// The item repair window: uses a repair kit from the bag on a costume (item class 26) whose
// 32-bit value runs down with use. It shows the costume's icon, the amount the kit restores and
// the costume's current and maximum value, asks before a repair that would overfill it, sends
// the repair request (12/53); the item amount notifier, which takes the server's answer (12/54),
// resets it after a success (Finish) or a failure (Reset).
// Built from "Game\MyHomeRepairKit.nif"; the game framework makes it once and the inventory
// window, in its repair mode, hands it the kit and the costume. Texts go to the game
// framework's system-message line (SystemMessageHook.h); the inventory window's greying, mode,
// item cursor and visibility are reached through InventoryWinHooks.h.
//
//     ItemRepairWin* pkWin = ItemRepairWin::GetGlobal();
//     pkWin->SetKit(uiBagSlot);
//     pkWin->SetTarget(usCostumeKey);
//     pkWin->Refresh();

#include <cstddef>
#include <cstdint>

#include "client/characters/Item.h"
#include "client/ui/KtWinFrame.h"
#include "engine/core/object/NiRefPtr.h"

class KtFont;
class KtFrameWork;
class KtMsgBoxWin;
class KtWinIconSlot;
class KtWinText;
class NiNode;

// The repair-in-progress flag: set while a repair kit is being used on an item (by the item-use
// handler), cleared by the repair window's Reset.
extern bool ItemRepairInProgress;

class ItemRepairWin : public KtWinFrame {
    NiDeclareTypeRecord(ItemRepairWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout file under the menu folder, and what shows when it does not load.
    static constexpr const char* kLayoutFile = "Game\\MyHomeRepairKit.nif";
    static constexpr const char* kLoadFailText = "Game\\MyHomeRepairKit.nif load fail";
    static constexpr const char* kLoadFailCaption = "LoadFail";
    static constexpr const char* kWindowName = "ItemRepairWin";

    // The buttons: close, repair and cancel; the repair button's label.
    static constexpr std::int32_t kCloseButton = 10;
    static constexpr std::int32_t kRepairButton = 11;
    static constexpr std::int32_t kCancelButton = 12;
    static constexpr std::uint32_t kRepairLabelText = 1331644831;

    // The system-message texts: the costume is full, a request is pending, the window was
    // reset, the repair is done; the question before overfilling (a two-button box).
    static constexpr std::uint32_t kFullText = 492846737;
    static constexpr std::uint32_t kPendingText = 123673116;
    static constexpr std::uint32_t kResetText = 1860367285;
    static constexpr std::uint32_t kFinishText = 791645580;
    static constexpr std::uint32_t kOverfillQuestion = 3628472875;
    static constexpr std::int32_t kQuestionKind = 2;

    // The request, 12/53: u8 kit bag slot, u16 location key of the costume.
    static constexpr std::uint16_t kRepairDepartment = 12;
    static constexpr std::uint16_t kRepairCommand = 53;
    static constexpr std::size_t kRequestSize = 3;

    // The "ChargedEffect.brn" row of a repair kit: its kind (u32 at 36) is 27, the amount it
    // restores the u16 at 40.
    static constexpr std::uint32_t kKitKindOffset = 36;
    static constexpr std::uint32_t kKitAmountOffset = 40;
    static constexpr std::uint32_t kKitKind = 27;

    // ItemRepairWin
    //   No framework, no kit, no costume, nothing pending, every value 0.
    ItemRepairWin();

    // ~ItemRepairWin
    //   Lets go of the kit and the costume.
    ~ItemRepairWin() override;

    // CreateWin
    //   The factory: makes, registers and creates the window for the game framework (its
    //   event target); on success the post-create step, and the window becomes the one
    //   GetGlobal answers. Null (nothing left registered) when Create fails.
    static ItemRepairWin* CreateWin(KtFrameWork* pkFrameWork);

    // GetGlobal
    //   The window CreateWin made last, until ReleaseGlobal; null before.
    static ItemRepairWin* GetGlobal();

    // ReleaseGlobal
    //   Drops the framework's reference to the window when the game is left.
    static void ReleaseGlobal();

    // Create
    //   From the layout: the frame "Frame" named "ItemRepairWin" (with the framework as event
    //   target), the pictures "Theme", "IconSlot", "WinTitle", "Panel01", "Plane", "Text02"
    //   and "Text03", the close button ("ClsNor", "ClsClick", "ClsOver", id 10), the repair
    //   button ("Btn01...", id 11, labelled with text 1331644831), the cancel button
    //   ("Btn02...", id 12), the value texts over "TextVal02" and "TextVal03" and the item slot
    //   at "InvItemSlot001"; centred on the screen. A part whose node is missing is left out.
    //   When the layout does not load: the "LoadFail" message box, false. False also when the
    //   frame cannot be made.
    virtual bool Create(KtFrameWork* pkFrameWork);

    // SetKit
    //   The kit's bag slot; the kit is the bag item there (none at 144 and above); its amount
    //   is the u16 at 40 of the "ChargedEffect.brn" row named like the kit's index name when
    //   that row's kind is 27 (otherwise the amount stays).
    void SetKit(std::uint32_t uiBagSlot);

    // SetTarget
    //   The costume's location key; the costume is the equipment item (storage 8, index below
    //   29) or the bag item (storage 9, index below 144) there, when it is of class 26: its
    //   inventory slot is greyed, the maximum is its charged value and the current value its
    //   GetValue32. Any other key, or an item of another class, leaves no costume.
    void SetTarget(std::uint16_t usKey);

    // Refresh
    //   With kit and costume set: the item slot shows the costume, "TextVal02" the kit's
    //   amount ("%d") and "TextVal03" "(%d/%d) (%d%%)" of current, maximum and the share
    //   current x 100 / maximum, truncated (0 for a maximum of 0).
    void Refresh();

    // OnButton
    //   10: OnCloseButton; 11: RequestRepair; 12: Close; other ids nothing.
    void OnButton(std::int32_t iButton);

    // OnCloseButton
    //   Close.
    void OnCloseButton();

    // RequestRepair
    //   The repair button: a full costume (current equal to the maximum) only shows text
    //   492846737; a pending request only text 123673116; a kit amount that fits the room left
    //   sends 12/53 and marks the request pending; otherwise (the kit would overfill, or the
    //   current value is above the maximum and there is no room) the two-button question
    //   3628472875 opens, its answer coming back to this window (OnAnswer).
    void RequestRepair();

    // OnAnswer
    //   The question's answer: 0 sends 12/53 and marks the request pending, as the button does;
    //   any other answer Reset.
    void OnAnswer(std::int32_t iAnswer);

    // Reset
    //   The inventory mode back to 0 and the item cursor cleared, the kit's bag slot and the
    //   costume's slot restored from grey, the inventory window hidden (and the framework told)
    //   when shown, text 1860367285, every value cleared (the item slot emptied), and the
    //   window hidden when shown.
    void Reset();

    // Finish
    //   Reset with text 791645580.
    void Finish();

    // Close
    //   When the game framework's inventory window exists: Reset, and the window hidden.
    void Close();

    // GreySlot
    //   Greys (or restores) the inventory window's slot of the location key.
    void GreySlot(std::uint16_t usKey, bool bGrey);

    // ---- Overrides ----

    // OnCommand
    //   OnButton with the command id.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // OnEvent
    //   The question box's answer (event 26 from the open question, its datum 0 or 1):
    //   OnAnswer; other events go to the frame.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // ---- Readers ----

    KtFrameWork* GetFrameWork() const { return m_pkFrameWork; }
    bool IsRequestSent() const { return m_bRequestSent != 0; }
    Item* GetKit() const { return m_pkKit; }
    Item* GetTarget() const { return m_pkTarget; }
    std::uint8_t GetKitSlot() const { return m_byKitSlot; }
    std::uint16_t GetTargetKey() const { return m_usTargetKey; }
    std::uint16_t GetKitAmount() const { return m_usKitAmount; }
    std::uint32_t GetCurrent() const { return m_uiCurrent; }
    std::uint16_t GetMaximum() const { return m_usMaximum; }
    KtWinText* GetAmountText() const { return m_pkAmountText; }
    KtWinText* GetValueText() const { return m_pkValueText; }
    KtMsgBoxWin* GetQuestion() const { return m_pkQuestion; }
    KtWinIconSlot* GetItemSlot() const { return m_pkItemSlot; }

private:
    // CreateParts
    //   Every part of Create after the frame, from the layout whose frame lies at (iFrameX,
    //   iFrameY): CreatePictures, CreateButtons, CreateValues.
    void CreateParts(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY);

    // CreatePictures / CreateButtons / CreateValues
    //   The disabled pictures; the three buttons and the repair button's label (font pkFont);
    //   the two value texts and the item slot.
    void CreatePictures(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY);
    void CreateButtons(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY,
                       KtFont* pkFont);
    void CreateValues(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY, KtFont* pkFont);

    // SendRequest
    //   12/53 with the kit's bag slot and the costume's key, and the request marked pending.
    void SendRequest();

    // ResetWith
    //   Reset's steps with the text uiText.
    void ResetWith(std::uint32_t uiText);

    // ClearValues
    //   Every value back to what construction gives; the item slot emptied.
    void ClearValues();

    KtFrameWork* m_pkFrameWork;
    std::uint8_t m_bRequestSent;
    // Held, so that a slot's replacement while the window is open cannot leave them dangling.
    NiRefPtr<Item> m_pkKit;
    NiRefPtr<Item> m_pkTarget;
    std::uint8_t m_byKitSlot;
    std::uint16_t m_usTargetKey;
    std::uint16_t m_usKitAmount;
    std::uint32_t m_uiCurrent;
    std::uint16_t m_usMaximum;
    KtWinText* m_pkAmountText;
    KtWinText* m_pkValueText;
    KtMsgBoxWin* m_pkQuestion;
    KtWinIconSlot* m_pkItemSlot;
};
