/*
 * Builds the shop window from a layout scene and turns its commands into mode changes, page
 * changes and calls on the owner framework. Create runs the building steps in a fixed order, since
 * the first one yields the layout and origin that the others place their parts from. Category and
 * Back commands only note a pending mode; the next Update makes it current, switches the controls
 * and refills or empties the list. Page commands act at once, and a chosen colour or list row goes
 * straight to the owner. All windows of this class share one command time, which drops commands
 * that follow too quickly.
 */
#include "client/shell/login/HairShopWin.h"

#include <cstdio>
#include <string>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/LookTables.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/HairColorSlotBut.h"
#include "client/shell/login/LookRowText.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SLWCreateInfo.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The last command that counted: one time for the whole program, so that a second shop window
// does not let a command through twice.
struct CommandTime {
    // Tells "no command yet" apart from a command noted at time 0, so the first command counts
    // whatever the clock reads.
    bool bHeld = false;
    std::uint32_t uiTime = 0;
};
CommandTime g_kCommandTime;

// The titles' and the captions' font slots; captions sit 3 pixels below their control's top,
// the first title 2 pixels right of its node.
constexpr int kTitleFontSlot = 7;
constexpr int kCaptionFontSlot = 3;
constexpr std::int32_t kCaptionTop = 3;
constexpr std::int32_t kFirstTitleLeft = 2;

// Where the window's centre stands, as fractions of the screen.
constexpr float kRatioX = 0.8f;
// On a 1280 x 720 screen the centre comes to about x 1024, y 288.
constexpr float kRatioY = 0.4f;

// The list's cell format: centred both ways.
constexpr std::uint32_t kListCellFormat = 5;

// The right-click command of the tabs: none of the window's commands.
constexpr std::int32_t kNoCommand = -1;

// One control of the window: its frames' nodes (unused ones null), whether it is a two-state
// tab, its command and caption text.
struct ShopControl {
    // The first node also gives the control its position, and the frames end at the first null, so
    // a null may not stand before a used node.
    const char* apcNodes[4];
    bool bTab;
    std::uint32_t uiCommand;
    std::uint32_t uiCaptionText;
};

// The three buttons share the Shape_Tab04 pictures for their later frames and differ only in the
// first. The array order matches m_aspCategoryButtons.
constexpr ShopControl kCategoryControls[] = {
    {{"Shape_Tab01_On", "Shape_Tab04_Click", "Shape_Tab04_Over", "Shape_Tab04_Off"},
     false,
     HairShopWin::kHairStyleCommand,
     HairShopWin::kHairStyleCaptionText},
    {{"Shape_Tab02_On", "Shape_Tab04_Click", "Shape_Tab04_Over", "Shape_Tab04_Off"},
     false,
     HairShopWin::kFaceCommand,
     HairShopWin::kFaceCaptionText},
    {{"Shape_Tab03_On", "Shape_Tab04_Click", "Shape_Tab04_Over", "Shape_Tab04_Off"},
     false,
     HairShopWin::kGenderCommand,
     HairShopWin::kGenderCaptionText},
};

// The commands must run on from kGradePage1Command in array order, because OnCommand gets the page
// by subtraction. The Off picture is the first frame and the On picture the second.
constexpr ShopControl kGradeTabs[] = {
    {{"Shape_Tab01_Off", "Shape_Tab01_On", nullptr, nullptr},
     true,
     3,
     HairShopWin::kPage1CaptionText},
    {{"Shape_Tab02_Off", "Shape_Tab02_On", nullptr, nullptr},
     true,
     4,
     HairShopWin::kPage2CaptionText},
    {{"Shape_Tab03_Off", "Shape_Tab03_On", nullptr, nullptr},
     true,
     5,
     HairShopWin::kPage3CaptionText},
};

constexpr ShopControl kBackControl = {
    {"Shape_Tab04_Nor", "Shape_Tab04_Click", "Shape_Tab04_Over", nullptr},
    false,
    HairShopWin::kBackCommand,
    HairShopWin::kBackCaptionText};

// These follow the same rule from kColorPage1Command: 8, 9 and 10 become colour pages 0, 1 and 2.
constexpr ShopControl kColorTabs[] = {
    {{"Color_Tab01_Off", "Color_Tab01_On", nullptr, nullptr},
     true,
     8,
     HairShopWin::kPage1CaptionText},
    {{"Color_Tab02_Off", "Color_Tab02_On", nullptr, nullptr},
     true,
     9,
     HairShopWin::kPage2CaptionText},
    {{"Color_Tab03_Off", "Color_Tab03_On", nullptr, nullptr},
     true,
     10,
     HairShopWin::kPage3CaptionText},
};

// PageGrades
//   The grade test of a grade page.
LookGradeWanted PageGrades(std::uint32_t uiPage) {
    // The page is captured by value because the returned test is used after this function's
    // parameter is gone.
    return [uiPage](std::uint8_t ucGrade) { return HairShopWin::IsGradeInPage(uiPage, ucGrade); };
}

// AddListRow
//   A list row showing the text and carrying the value.
void AddListRow(SlideListWin* pkList, const char* pcText, std::uint32_t uiValue) {
    // AddItem returns the new row's index, which ties the value to that row; OnCommand later reads
    // the value back through GetItemData.
    const std::int32_t iItem = pkList->AddItem(pcText);
    pkList->SetItemData(iItem, uiValue);
}

// AddCaption
//   The caption of a control: a disabled text over the control (3 pixels down), centred both
//   ways with an outline, of the text id.
void AddCaption(KtWin* pkControl, std::uint32_t uiText) {
    KtWinText* pkCaption = KtWinText::CreateText(
        0, kCaptionTop, pkControl->GetWidth(), pkControl->GetHeight(),
        KtFont::FromSlotFont(GetFontSlot(kCaptionFontSlot)), pkControl, nullptr, 0);
    if (pkCaption == nullptr) {
        return;
    }
    pkCaption->SetAlign(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE);
    pkCaption->SetText(GetTextData(uiText));
    pkCaption->SetEnable(false);
    if (KtTextNode* pkNode = pkCaption->GetTextNode()) {
        pkNode->SetOutline(1);
    }
}

// IsShopCommand
//   Whether the id is one of the window's commands (0-5, 7-10, 12, 13).
bool IsShopCommand(KtWinMsgParam uiCommandId) {
    // The ids run up to 13 with two gaps: 6 lies between grade page 3 and Back, 11 between colour
    // page 3 and the colour slots.
    return uiCommandId <= HairShopWin::kListSelectCommand && uiCommandId != 6 && uiCommandId != 11;
}

// CommandCounts
//   Whether a command arriving now counts: not within the debounce time of the last one that
//   counted. A command that counts notes its time.
bool CommandCounts() {
    const std::uint32_t uiNow = timeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000064 it is 356, so that command is dropped. A dropped command does not move the noted
    // time: with commands at 0, 300 and 550 ms, the one at 300 is dropped and the one at 550
    // counts.
    if (g_kCommandTime.bHeld && uiNow - g_kCommandTime.uiTime < HairShopWin::kCommandDebounceMs) {
        return false;
    }
    g_kCommandTime.bHeld = true;
    g_kCommandTime.uiTime = uiNow;
    return true;
}

// MakeShopControl
//   A button or tab of the shop from its layout nodes (up to four frames), with its caption;
//   null when a node is missing or the button cannot be made.
KtWinBut* MakeShopControl(HairShopWin* pkParent, const HairShopWin::LayoutPlace& kPlace,
                          const ShopControl& kControl) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // This call sets iX and iY from the first node. The frames added below share that position.
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(kPlace.pkLayout, kControl.apcNodes[0], iX, iY, nullptr);
    if (spSet == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 1; i < 4 && kControl.apcNodes[i] != nullptr; i++) {
        if (!spSet->AddFrameFromLayout(kPlace.pkLayout, kControl.apcNodes[i])) {
            return nullptr;
        }
    }
    // Layout coordinates become frame coordinates by taking off the frame's origin: a node at x
    // 130 with the origin at 100 lands at 30. bTab also fixes the concrete type, which
    // CreateControls relies on when it casts the result to KtWinLayoutBut.
    KtWinBut* pkControl =
        kControl.bTab
            ? KtWinLayoutBut::CreateButton(iX - kPlace.iOriginX, iY - kPlace.iOriginY, spSet,
                                           pkParent, kControl.uiCommand, kNoCommand)
            : KtWinBut::CreateButton(iX - kPlace.iOriginX, iY - kPlace.iOriginY, spSet, pkParent,
                                     kControl.uiCommand, nullptr, 0);
    if (pkControl != nullptr) {
        AddCaption(pkControl, kControl.uiCaptionText);
    }
    return pkControl;
}

} // namespace

// With no pending mode, an Update before Create changes no controls.
HairShopWin::HairShopWin()
    : m_pkOwner(nullptr), m_ucMode(kModeCategory), m_ucPendingMode(kNoPendingMode) {}

// Defined here, where HairColorSlotBut is a complete type; the header only declares it, and
// releasing the slot references needs the full class.
HairShopWin::~HairShopWin() = default;

HairShopWin* HairShopWin::CreateHairShopWin(CHairShopFrameWork* pkOwner) {
    return KtCreateWin<HairShopWin>([&](HairShopWin& kWin) { return kWin.Create(pkOwner); });
}

bool HairShopWin::Create(CHairShopFrameWork* pkOwner) {
    // Set before the parts are made, because CreateFrameAndImages passes the member on when it
    // creates the frame.
    m_pkOwner = pkOwner;
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        for (NiRefPtr<KtWinBut>& spButton : m_aspCategoryButtons) {
            spButton = nullptr;
        }
        m_spBackButton = nullptr;
        // Runs over all four tab places although three are filled; clearing a null reference does
        // nothing.
        for (std::uint32_t i = 0; i < kTabPlaces; i++) {
            m_aspGradeTabs[i] = nullptr;
            m_aspColorTabs[i] = nullptr;
        }
        for (NiRefPtr<HairColorSlotBut>& spSlot : m_aspColorSlots) {
            spSlot = nullptr;
        }
        m_spList = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool HairShopWin::CreateParts() {
    // Holds the layout scene until every part is made. kPlace carries only a raw pointer to it, so
    // this reference has to outlive the steps below.
    NiNodePtr spLayout;
    LayoutPlace kPlace{nullptr, 0, 0};
    // The order matters: the first step fills kPlace and creates the frame that the later steps
    // use as parent. The chain stops at the first failure, and Create then clears up.
    if (!CreateFrameAndImages(spLayout, kPlace) || !CreateTitles(kPlace) ||
        !CreateControls(kPlace) || !CreateColorSlots(kPlace) || !CreateChoiceList(kPlace)) {
        return false;
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    // Noted as pending, not applied here: the first Update hides the grade tabs and shows the
    // category buttons.
    m_ucPendingMode = kModeCategory;
    // Needs the colour tabs and slots, so it comes after the steps that make them. The colour grid
    // does not depend on the mode and can be filled at once.
    SelectColorPage(0);
    return true;
}

bool HairShopWin::CreateFrameAndImages(NiNodePtr& spLayout, LayoutPlace& kPlace) {
    NiTexture* pkPanelTexture = GetSlotTexture(kPanelTexture);
    if (pkPanelTexture == nullptr) {
        return false;
    }
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    kPlace.pkLayout = spLayout;

    // Besides the frame's picture this yields the origin that every later part subtracts. The
    // frame itself is created at 0, 0 and moved once CreateParts has finished.
    NiRefPtr<KtImageSet> spFrame = KtImageSet::CreateFromLayout(
        kPlace.pkLayout, "Panel01", kPlace.iOriginX, kPlace.iOriginY, pkPanelTexture);
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, nullptr, m_pkOwner, "HairShopWin", 0)) {
        return false;
    }

    // The panels and the theme, each at its node's place inside the frame.
    NiTexture* pkThemeTexture = GetSlotTexture(kThemeTexture);
    // Panel01 appears again as a child image; its node is the one the origin came from, so its
    // place inside the frame works out as 0, 0.
    const struct {
        const char* pcNode;
        NiTexture* pkTexture;
    } kImages[] = {
        {"Panel01", pkPanelTexture}, {"Panel03", pkPanelTexture}, {"Theme", pkThemeTexture}};
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    for (const auto& kImage : kImages) {
        NiRefPtr<KtImageSet> spSet =
            KtImageSet::CreateFromLayout(kPlace.pkLayout, kImage.pcNode, iX, iY, kImage.pkTexture);
        if (spSet == nullptr ||
            KtWinImage::CreateImageWin(iX - kPlace.iOriginX, iY - kPlace.iOriginY, spSet, this,
                                       nullptr, 0) == nullptr) {
            return false;
        }
    }
    return true;
}

bool HairShopWin::CreateTitles(const LayoutPlace& kPlace) {
    // The two yellow titles.
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    const struct {
        const char* pcNode;
        std::int32_t iLeft;
        std::uint32_t uiText;
    } kTitles[] = {{"WinTitle01", kFirstTitleLeft, kTitle1Text}, {"WinTitle02", 0, kTitle2Text}};
    for (const auto& kTitle : kTitles) {
        std::int32_t iW = 0;
        std::int32_t iH = 0;
        // Titles have no picture of their own, so the node gives both the place and the size of
        // the text box.
        if (!KtLayout::GetNodeRect(kPlace.pkLayout, kTitle.pcNode, iX, iY, iW, iH)) {
            return false;
        }
        KtWinText* pkText = KtWinText::CreateText(
            iX - kPlace.iOriginX + kTitle.iLeft, iY - kPlace.iOriginY,
            static_cast<std::uint32_t>(iW), static_cast<std::uint32_t>(iH),
            KtFont::FromSlotFont(GetFontSlot(kTitleFontSlot)), this, nullptr, 0);
        if (pkText == nullptr) {
            return false;
        }
        pkText->SetAlign(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE);
        pkText->SetColor(255, 255, 0, 255);
        pkText->SetEnable(false);
        pkText->SetText(GetTextData(kTitle.uiText));
    }
    return true;
}

bool HairShopWin::CreateControls(const LayoutPlace& kPlace) {
    // The controls, each with its caption.
    for (std::uint32_t i = 0; i < m_aspCategoryButtons.size(); i++) {
        // Index i must hold the button for mode i + 1, as OnCommand derives the mode from the
        // command in the same order.
        m_aspCategoryButtons[i] = MakeShopControl(this, kPlace, kCategoryControls[i]);
        if (m_aspCategoryButtons[i] == nullptr) {
            return false;
        }
    }
    // Fills three of the four tab places. The last stays null, so code that walks the whole array
    // has to test for null.
    for (std::uint32_t i = 0; i < kPageCount; i++) {
        // The cast holds because every row of kGradeTabs sets bTab, which makes MakeShopControl
        // build a KtWinLayoutBut.
        m_aspGradeTabs[i] =
            static_cast<KtWinLayoutBut*>(MakeShopControl(this, kPlace, kGradeTabs[i]));
        if (m_aspGradeTabs[i] == nullptr) {
            return false;
        }
        // A tab's click posts its row index as the parameter, which the window does not read.
        m_aspGradeTabs[i]->SetRowIndex(0);
    }
    m_spBackButton = MakeShopControl(this, kPlace, kBackControl);
    if (m_spBackButton == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < kPageCount; i++) {
        // As with the grade tabs, the cast depends on bTab being set in every row of kColorTabs.
        m_aspColorTabs[i] =
            static_cast<KtWinLayoutBut*>(MakeShopControl(this, kPlace, kColorTabs[i]));
        if (m_aspColorTabs[i] == nullptr) {
            return false;
        }
        m_aspColorTabs[i]->SetRowIndex(0);
    }
    return true;
}

bool HairShopWin::CreateColorSlots(const LayoutPlace& kPlace) {
    // The colour slots on their backgrounds.
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    for (std::uint32_t i = 0; i < kColorSlotCount; i++) {
        char acNode[16];
        // Node names count from 1 while slots count from 0: slot 0 uses "IconSlot01" and slot 24
        // "IconSlot25". Ten characters and the terminator fit the buffer.
        std::snprintf(acNode, sizeof(acNode), "IconSlot%02u", i + 1);
        NiRefPtr<KtImageSet> spSet =
            KtImageSet::CreateFromLayout(kPlace.pkLayout, acNode, iX, iY, nullptr);
        if (spSet == nullptr ||
            KtWinImage::CreateImageWin(iX - kPlace.iOriginX, iY - kPlace.iOriginY, spSet, this,
                                       nullptr, 0) == nullptr) {
            return false;
        }
        // The slot sits one pixel right of and below its background's corner.
        m_aspColorSlots[i] = HairColorSlotBut::CreateHairColorSlotBut(
            iX - kPlace.iOriginX + 1, iY - kPlace.iOriginY + 1, this);
        if (m_aspColorSlots[i] == nullptr) {
            return false;
        }
        // All the slots share one command, so OnCommand learns the chosen colour from the
        // parameter alone.
        m_aspColorSlots[i]->SetCommandId(kColorSlotCommand);
        // Slots start empty; SelectColorPage gives them their colours at the end of CreateParts.
        m_aspColorSlots[i]->SetHairColorIndex(HairColorSlotBut::kEmptyIndex);
        m_aspColorSlots[i]->SetToolTipWin(GetMultiLineTextWin());
    }
    return true;
}

bool HairShopWin::CreateChoiceList(const LayoutPlace& kPlace) {
    // The choice list over the text box; a selected row sends command 13 here.
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // The description has to be filled and built before CreateSlideList gets it: one row item with
    // three pictures, then one column item.
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_uiKind = SLWCreateInfo::Item::KIND_ROW;
    pkRow->m_spLayoutRoot = kPlace.pkLayout;
    pkRow->m_kNodeNames = {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"};
    SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
    pkColumn->m_uiKind = SLWCreateInfo::Item::KIND_COLUMN;
    pkColumn->m_spLayoutRoot = kPlace.pkLayout;
    pkColumn->m_kNodeNames = {"Column01"};
    if (!kInfo.Build(nullptr)) {
        return false;
    }
    NiRefPtr<KtImageSet> spBox =
        KtImageSet::CreateFromLayout(kPlace.pkLayout, "TextBox", iX, iY, nullptr);
    if (spBox == nullptr) {
        return false;
    }
    m_spList = SlideListWin::CreateSlideList(iX - kPlace.iOriginX, iY - kPlace.iOriginY, spBox,
                                             this, &kInfo, 0, false);
    if (m_spList == nullptr) {
        return false;
    }
    // The command only says that a row was selected. OnCommand asks the list itself which row that
    // is and what value it carries.
    m_spList->m_iLeftCommandId = static_cast<std::int32_t>(kListSelectCommand);
    return true;
}

void HairShopWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    if (m_ucPendingMode == kNoPendingMode) {
        return;
    }
    // The mode must be set before SelectGradePage runs, since that method picks the rows by
    // m_ucMode. Clearing the pending mode makes the switch happen once, not on each Update.
    m_ucMode = m_ucPendingMode;
    m_ucPendingMode = kNoPendingMode;
    switch (m_ucMode) {
    case kModeCategory:
        ShowModeControls(true, false);
        // The list is emptied here because SelectGradePage returns before its own Clear in this
        // mode.
        if (m_spList != nullptr) {
            m_spList->Clear();
        }
        break;
    case kModeHairStyle:
    case kModeFace:
        ShowModeControls(false, true);
        SelectGradePage(0);
        break;
    // Reached by the gender mode, which needs neither button group; its list has the same two rows
    // whatever the page.
    default:
        ShowModeControls(false, false);
        SelectGradePage(0);
        break;
    }
}

void HairShopWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    // Other ids (a right click's -1) neither count nor hold the next command back.
    if (!IsShopCommand(uiCommandId) || !CommandCounts()) {
        return;
    }
    // The command time is already noted here, so a command that ends up changing nothing, such as
    // Back in mode 0, still holds back the next one for 500 ms.
    switch (uiCommandId) {
    case kHairStyleCommand:
    case kFaceCommand:
    case kGenderCommand: {
        // Modes are one above their commands because mode 0 is the category view: command 2 gives
        // mode 3, gender.
        const auto ucMode = static_cast<std::uint8_t>(uiCommandId - kHairStyleCommand + 1);
        if (m_ucPendingMode != ucMode) {
            m_ucPendingMode = ucMode;
        }
        break;
    }
    case kGradePage1Command:
    case kGradePage1Command + 1:
    case kGradePage3Command:
        // Turns the command into a page index from 0: command 4 minus 3 is page 1, the second tab.
        SelectGradePage(static_cast<std::uint32_t>(uiCommandId - kGradePage1Command));
        break;
    case kBackCommand:
        // The current mode changes only in Update, so Back pressed after a category button but
        // before that Update finds mode 0 and leaves the pending mode alone.
        if (m_ucMode != kModeCategory && m_ucPendingMode != kModeCategory) {
            m_ucPendingMode = kModeCategory;
        }
        break;
    case kColorPage1Command:
    case kColorPage1Command + 1:
    case kColorPage3Command:
        SelectColorPage(static_cast<std::uint32_t>(uiCommandId - kColorPage1Command));
        break;
    case kColorSlotCommand:
        if (m_pkOwner != nullptr) {
            m_pkOwner->SetHairColor(static_cast<std::uint8_t>(uiParam));
        }
        break;
    case kListSelectCommand: {
        std::uint32_t uiValue = 0;
        // GetItemData returning false means there is no value to use, as when no row is selected,
        // and the owner is left unchanged.
        if (m_pkOwner == nullptr || m_spList == nullptr ||
            !m_spList->GetItemData(m_spList->GetSelectedIndex(), uiValue)) {
            break;
        }
        // SelectGradePage stores only 8-bit row numbers and the gender values 0 and 1, so the
        // narrowing loses nothing.
        const auto ucValue = static_cast<std::uint8_t>(uiValue);
        // The same number means a hair, a face or a gender depending on the mode. The current mode
        // decides, not the pending one, because the list still shows the current mode's rows until
        // Update.
        if (m_ucMode == kModeHairStyle) {
            m_pkOwner->SetHairStyle(ucValue);
        } else if (m_ucMode == kModeFace) {
            m_pkOwner->SetFace(ucValue);
        } else if (m_ucMode == kModeGender) {
            m_pkOwner->SetGender(uiValue != 0 ? 1 : 0);
        }
        break;
    }
    default:
        break;
    }
}

void HairShopWin::SelectGradePage(std::uint32_t uiPage) {
    if (uiPage >= kPageCount) {
        return;
    }
    // The tabs are switched even when the check below then leaves the list alone. One page is on
    // at a time.
    for (std::uint32_t i = 0; i < kPageCount; i++) {
        if (KtWinLayoutBut* pkTab = m_aspGradeTabs[i]) {
            pkTab->SetSelected(i == uiPage);
            pkTab->SetState(i == uiPage ? KtWinLayoutBut::STATE_SELECTED : 0);
        }
    }
    if (m_spList == nullptr || m_ucMode == kModeCategory || m_ucMode > kModeGender) {
        return;
    }
    m_spList->Clear();
    if (m_ucMode == kModeHairStyle) {
        // Without an owner the rows are looked up for class 0 and gender 0.
        std::uint8_t ucClassId = 0;
        std::uint8_t ucGender = 0;
        if (m_pkOwner != nullptr) {
            ucClassId = m_pkOwner->GetAppearance().GetClassId();
            ucGender = m_pkOwner->GetAppearance().GetGender();
        }
        // The positions serve as hair ids: a position without a row of that id adds no row.
        for (std::uint8_t ucPosition :
             GetHairRowsOfGrades(ucClassId, ucGender, PageGrades(uiPage))) {
            if (const std::uint8_t* pucHair = FindHairInfo(ucPosition)) {
                // The text is passed on inside one statement, so the string behind c_str() is
                // still there while AddListRow runs.
                AddListRow(m_spList,
                           GetLookRowText(pucHair, kHairNameOffset, kHairNameSize).c_str(),
                           ucPosition);
            }
        }
    } else if (m_ucMode == kModeFace) {
        // Faces are filtered by grade alone; class and gender play no part, unlike the hair rows
        // above.
        for (std::uint8_t ucRow : GetFaceRowsOfGrades(PageGrades(uiPage))) {
            AddListRow(m_spList,
                       GetLookRowText(FindFaceInfo(ucRow), kFaceNameOffset, kFaceNameSize).c_str(),
                       ucRow);
        }
    } else {
        AddListRow(m_spList, GetTextData(kMaleRowText), 1);
        AddListRow(m_spList, GetTextData(kFemaleRowText), 0);
    }
    // Comes after the last AddListRow, because the list was emptied and its cells are new.
    m_spList->SetAllCellsFormat(kListCellFormat);
    m_spList->RefreshRows();
}

void HairShopWin::SelectColorPage(std::uint32_t uiPage) {
    if (uiPage >= kPageCount) {
        return;
    }
    for (std::uint32_t i = 0; i < kPageCount; i++) {
        if (KtWinLayoutBut* pkTab = m_aspColorTabs[i]) {
            pkTab->SetSelected(i == uiPage);
            pkTab->SetState(i == uiPage ? KtWinLayoutBut::STATE_SELECTED : 0);
        }
    }
    // Rows fill the slots from the start: with 7 rows, slots 0-6 get colours and 7-24 are emptied,
    // so nothing stays from the page before. Rows past the 25th are not shown.
    const std::vector<std::uint8_t> kRows = GetHairColorRowsOfGrades(PageGrades(uiPage));
    for (std::uint32_t i = 0; i < kColorSlotCount; i++) {
        if (HairColorSlotBut* pkSlot = m_aspColorSlots[i]) {
            pkSlot->SetHairColorIndex(i < kRows.size() ? kRows[i] : HairColorSlotBut::kEmptyIndex);
        }
    }
}

// Hair, faces and colours are all filtered through this one test. Grades 2, 3 and those above 5
// belong to no page, so rows with them are not offered.
bool HairShopWin::IsGradeInPage(std::uint32_t uiPage, std::uint32_t uiGrade) {
    switch (uiPage) {
    case 0:
        return uiGrade <= 1;
    case 1:
        return uiGrade == 4;
    case 2:
        return uiGrade == 5;
    default:
        return false;
    }
}

void HairShopWin::ResetCommandTimeForTesting() {
    // A fresh value has bHeld false, which lets the next command through whatever the old time
    // was.
    g_kCommandTime = CommandTime();
}

KtWinBut* HairShopWin::GetCategoryButton(std::uint32_t uiIndex) const {
    return uiIndex < m_aspCategoryButtons.size() ? m_aspCategoryButtons[uiIndex] : nullptr;
}

KtWinLayoutBut* HairShopWin::GetGradeTab(std::uint32_t uiPage) const {
    // The bound is the four places, not the three pages: index 3 is accepted and gives null, as no
    // tab is made there. Larger indexes give null too.
    return uiPage < kTabPlaces ? m_aspGradeTabs[uiPage] : nullptr;
}

KtWinLayoutBut* HairShopWin::GetColorTab(std::uint32_t uiPage) const {
    return uiPage < kTabPlaces ? m_aspColorTabs[uiPage] : nullptr;
}

HairColorSlotBut* HairShopWin::GetColorSlot(std::uint32_t uiIndex) const {
    // The bound check keeps an index of 25 or more from reading past the array.
    return uiIndex < kColorSlotCount ? m_aspColorSlots[uiIndex] : nullptr;
}

// The two flags are independent, and the gender mode passes false for both. The back button and
// the colour tabs are not touched here, so a mode change leaves them as they are.
void HairShopWin::ShowModeControls(bool bCategories, bool bGradeTabs) {
    for (const NiRefPtr<KtWinBut>& spButton : m_aspCategoryButtons) {
        if (spButton != nullptr) {
            // Showing and enabling go together, so a hidden button is also a disabled one.
            spButton->SetShow(bCategories);
            spButton->SetEnable(bCategories);
        }
    }
    for (const NiRefPtr<KtWinLayoutBut>& spTab : m_aspGradeTabs) {
        if (spTab != nullptr) {
            spTab->SetShow(bGradeTabs);
            spTab->SetEnable(bGradeTabs);
        }
    }
}
