#pragma once

// The hair shop's window: three category buttons (hair style, face, gender), grade pages over a
// scrolling choice list, and a grid of 25 hair-colour slots with their own grade pages, built
// from "\shop\HairShopWin.nif". The choices go to the hair-shop framework that owns it.
// Commands closer than 500 ms to the one before are dropped.

#include <array>
#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinLayoutBut.h"
#include "client/ui/KtWinText.h"
#include "client/ui/SlideListWin.h"
#include "engine/core/object/NiRefPtr.h"

class CHairShopFrameWork;
class HairColorSlotBut;

class HairShopWin : public KtWinFrame {
    NiDeclareTypeRecord(HairShopWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout under the menu folder and the shared textures it is drawn with.
    static constexpr const char* kLayoutFile = "\\shop\\HairShopWin.nif";
    static constexpr std::uint32_t kPanelTexture = 4;
    static constexpr std::uint32_t kThemeTexture = 19;

    // The list modes; kNoPendingMode marks no pending mode.
    static constexpr std::uint8_t kModeCategory = 0;
    static constexpr std::uint8_t kModeHairStyle = 1;
    static constexpr std::uint8_t kModeFace = 2;
    static constexpr std::uint8_t kModeGender = 3;
    static constexpr std::uint8_t kNoPendingMode = 0xFF;

    // The commands.
    static constexpr std::uint32_t kHairStyleCommand = 0;
    static constexpr std::uint32_t kFaceCommand = 1;
    static constexpr std::uint32_t kGenderCommand = 2;
    static constexpr std::uint32_t kGradePage1Command = 3;
    static constexpr std::uint32_t kGradePage3Command = 5;
    static constexpr std::uint32_t kBackCommand = 7;
    static constexpr std::uint32_t kColorPage1Command = 8;
    static constexpr std::uint32_t kColorPage3Command = 10;
    static constexpr std::uint32_t kColorSlotCommand = 12;
    static constexpr std::uint32_t kListSelectCommand = 13;

    // The counts: pages (four tab places, three made) and colour slots.
    static constexpr std::uint32_t kPageCount = 3;
    static constexpr std::uint32_t kTabPlaces = 4;
    static constexpr std::uint32_t kColorSlotCount = 25;

    // The shortest time between two commands that both count (milliseconds).
    static constexpr std::uint32_t kCommandDebounceMs = 500;

    // The texts: the two titles, the category captions, the page captions, Back and the two
    // gender rows (male carries 1, female 0).
    static constexpr std::uint32_t kTitle1Text = 810517115;
    static constexpr std::uint32_t kTitle2Text = 1146434676;
    static constexpr std::uint32_t kHairStyleCaptionText = 1195122978;
    static constexpr std::uint32_t kFaceCaptionText = 976625952;
    static constexpr std::uint32_t kGenderCaptionText = 3487022075;
    static constexpr std::uint32_t kPage1CaptionText = 2189331063;
    static constexpr std::uint32_t kPage2CaptionText = 2022408374;
    static constexpr std::uint32_t kPage3CaptionText = 2509083261;
    static constexpr std::uint32_t kBackCaptionText = 3570815284;
    static constexpr std::uint32_t kMaleRowText = 1112702319;
    static constexpr std::uint32_t kFemaleRowText = 2593356925;

    // HairShopWin
    //   A frame without owner or parts, mode 0, pending mode none.
    HairShopWin();

    // ~HairShopWin
    //   Releases the references to its parts.
    ~HairShopWin() override;

    // CreateHairShopWin
    //   The factory: a registered window made by Create for the owner; null when Create fails
    //   (nothing is left registered).
    static HairShopWin* CreateHairShopWin(CHairShopFrameWork* pkOwner);

    // ---- Overrides ----

    // Update
    //   The frame's update; a pending mode becomes the mode (the pending mode cleared) and
    //   the window shows it: mode 0 the category buttons and an empty list, modes 1 and 2
    //   the grade tabs with page 1, mode 3 neither, with page 1's two gender rows.
    void Update(float fTime) override;

    // OnCommand
    //   Dropped within 500 ms of the noted time of an earlier command. 0-2 pend the modes
    //   1-3 (unless already pending), 3-5 select grade page 1-3, 7 goes back to mode 0
    //   (when neither the mode nor the pending mode is 0), 8-10 select colour page 1-3, 12
    //   hands the parameter to the owner's SetHairColor, 13 hands the list's selected row
    //   value to the owner by mode (1 SetHairStyle, 2 SetFace, 3 SetGender; no row, nothing).
    //   Other ids (a right click's -1) change nothing and are not noted.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window from the layout for the owner (see the file comment), centred at
    //   80 % of the screen width and 40 % of its height, pending mode 0 and colour page 1
    //   selected. False without texture 4, the layout or a node it needs (the parts made so
    //   far are destroyed).
    virtual bool Create(CHairShopFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // SelectGradePage
    //   Page uiPage (0-2; others nothing) switched on, the others off; the list rebuilt for
    //   the mode: 1 the hair rows allowed for the edited appearance's class and gender within
    //   the page's grades, 2 the face rows within them, 3 the two gender rows.
    void SelectGradePage(std::uint32_t uiPage);

    // SelectColorPage
    //   Colour page uiPage (0-2; others nothing) switched on, the others off; the colour rows
    //   within the page's grades fill the slots in order, the rest emptied.
    void SelectColorPage(std::uint32_t uiPage);

    // IsGradeInPage
    //   Whether a row grade belongs to page uiPage: page 0 grades 0 and 1, page 1 grade 4,
    //   page 2 grade 5; false for other pages.
    static bool IsGradeInPage(std::uint32_t uiPage, std::uint32_t uiGrade);

    // ResetCommandTimeForTesting
    //   Forgets the noted command time, so that the next command counts.
    static void ResetCommandTimeForTesting();

    // The shop's layout scene and the frame's place on it, which the parts are placed from.
    struct LayoutPlace {
        NiNode* pkLayout;
        std::int32_t iOriginX;
        std::int32_t iOriginY;
    };

    // Accessors: the owner, mode and pending mode, the parts (null before Create).
    CHairShopFrameWork* GetOwner() const { return m_pkOwner; }
    std::uint8_t GetMode() const { return m_ucMode; }
    std::uint8_t GetPendingMode() const { return m_ucPendingMode; }
    KtWinBut* GetCategoryButton(std::uint32_t uiIndex) const;
    KtWinBut* GetBackButton() const { return m_spBackButton; }
    KtWinLayoutBut* GetGradeTab(std::uint32_t uiPage) const;
    KtWinLayoutBut* GetColorTab(std::uint32_t uiPage) const;
    HairColorSlotBut* GetColorSlot(std::uint32_t uiIndex) const;
    SlideListWin* GetList() const { return m_spList; }

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    // CreateFrameAndImages
    //   Loads the layout (held in spLayout) and makes the frame from "Panel01", then the panel
    //   and theme images; kPlace gets the layout and the frame's origin.
    bool CreateFrameAndImages(NiNodePtr& spLayout, LayoutPlace& kPlace);

    // CreateTitles
    //   The two yellow title texts.
    bool CreateTitles(const LayoutPlace& kPlace);

    // CreateControls
    //   The category buttons, the grade tabs, the back button and the colour tabs.
    bool CreateControls(const LayoutPlace& kPlace);

    // CreateColorSlots
    //   The colour slots on their backgrounds, each empty with the shared tooltip.
    bool CreateColorSlots(const LayoutPlace& kPlace);

    // CreateChoiceList
    //   The choice list over the text box; a selected row sends the list-select command.
    bool CreateChoiceList(const LayoutPlace& kPlace);

    // ShowModeControls
    //   Shows and enables the category buttons or the grade tabs (the others hidden and
    //   disabled).
    void ShowModeControls(bool bCategories, bool bGradeTabs);

    CHairShopFrameWork* m_pkOwner;
    std::array<NiRefPtr<KtWinBut>, 3> m_aspCategoryButtons;
    NiRefPtr<KtWinBut> m_spBackButton;
    std::array<NiRefPtr<KtWinLayoutBut>, kTabPlaces> m_aspGradeTabs;
    std::array<NiRefPtr<KtWinLayoutBut>, kTabPlaces> m_aspColorTabs;
    std::uint8_t m_ucMode;
    std::uint8_t m_ucPendingMode;
    std::array<NiRefPtr<HairColorSlotBut>, kColorSlotCount> m_aspColorSlots;
    NiRefPtr<SlideListWin> m_spList;
};
