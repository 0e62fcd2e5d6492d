#pragma once

// The hair shop's panel at the bottom right of the screen: a guidance text and the Buy,
// Restore and Leave buttons, built from "\shop\ShopPanel.nif". Its commands go to the hair-shop
// framework that owns it; a Buy press is held for a second before the next one counts.

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class CHairShopFrameWork;

class CHairShopOkCancelWin : public KtWinFrame {
    NiDeclareTypeRecord(CHairShopOkCancelWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout under the menu folder.
    static constexpr const char* kLayoutFile = "\\shop\\ShopPanel.nif";

    // The buttons' commands.
    static constexpr std::uint32_t kBuyCommand = 0;
    static constexpr std::uint32_t kLeaveCommand = 1;
    static constexpr std::uint32_t kRestoreCommand = 2;

    // The texts: the guidance and the Buy and Restore captions (Leave shows
    // LoginText::kExitCaption).
    static constexpr std::uint32_t kGuideText = 2157430997;
    static constexpr std::uint32_t kBuyCaptionText = 3662099761;
    static constexpr std::uint32_t kRestoreCaptionText = 3152600112;

    // How long a Buy press holds the button disabled (milliseconds).
    static constexpr std::uint32_t kBuyHoldMs = 1000;

    // CHairShopOkCancelWin
    //   A frame without owner or parts, no Buy pending.
    CHairShopOkCancelWin();

    // ~CHairShopOkCancelWin
    //   Releases the references to its parts.
    ~CHairShopOkCancelWin() override;

    // CreateOkCancelWin
    //   The factory: a registered panel made by Create for the owner; null when Create fails
    //   (nothing is left registered).
    static CHairShopOkCancelWin* CreateOkCancelWin(CHairShopFrameWork* pkOwner);

    // ---- Overrides ----

    // Update
    //   The frame's update; when a Buy is pending and more than a second has passed since
    //   it, the pending time is cleared and the Buy button enabled again.
    void Update(float fTime) override;

    // OnCommand
    //   0 the owner's Buy (only when no Buy is pending: the Buy button is then disabled and
    //   the time noted), 1 LeaveShop, 2 RestoreEntryLook; other ids nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the panel from the layout for the owner: the frame from "Frame" (the origin of
    //   every other node), the guidance text over "TextPanel", the strip "Plane01" reaching
    //   the screen's left edge, the three captioned buttons; placed at the bottom right of
    //   the screen and not draggable. False without the layout or a node it needs (the parts
    //   made so far are destroyed).
    virtual bool Create(CHairShopFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // GetOwner / GetGuideText / GetStrip / GetBuyButton / GetRestoreButton / GetLeaveButton /
    // GetBuyCaption / GetLeaveCaption / IsBuyPending / GetBuyPressTime
    //   The owner, the parts (null before Create), whether a Buy press is held and its time
    //   (0 when none is pending). The flag is kept beside the time, so that a press at clock
    //   value 0 is held too.
    CHairShopFrameWork* GetOwner() const { return m_pkOwner; }
    KtWinText* GetGuideText() const { return m_spGuideText; }
    KtWinImage* GetStrip() const { return m_spStrip; }
    KtWinBut* GetBuyButton() const { return m_spBuyButton; }
    KtWinBut* GetRestoreButton() const { return m_spRestoreButton; }
    KtWinBut* GetLeaveButton() const { return m_spLeaveButton; }
    KtWinText* GetBuyCaption() const { return m_spBuyCaption; }
    KtWinText* GetLeaveCaption() const { return m_spLeaveCaption; }
    bool IsBuyPending() const { return m_bBuyPending; }
    std::uint32_t GetBuyPressTime() const { return m_uiBuyPressTime; }

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    CHairShopFrameWork* m_pkOwner;
    NiRefPtr<KtWinText> m_spGuideText;
    NiRefPtr<KtWinImage> m_spStrip;
    NiRefPtr<KtWinText> m_spBuyCaption;
    NiRefPtr<KtWinText> m_spLeaveCaption;
    NiRefPtr<KtWinBut> m_spBuyButton;
    NiRefPtr<KtWinBut> m_spRestoreButton;
    NiRefPtr<KtWinBut> m_spLeaveButton;
    std::uint32_t m_uiBuyPressTime;
    bool m_bBuyPending;
};
