/*
 * Builds the title choice window and its four rows from one loaded layout scene, and hides the
 * window on OK, Cancel or close. The static factory passes Create to KtCreateWin, and Create runs
 * CreateParts, whose first step opens the layout frame, since the scene, the builder and the
 * origin that the later steps use come from it. Each row is a child window that places its own
 * controls from the same scene and origin. The window keeps plain pointers to some of its child
 * windows, so a failed build clears them before it destroys the children.
 */
#include "client/windows/status/StatTitleWin.h"

#include "client/services/DisplayText.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"
#include "client/windows/status/WindowLayout.h"

namespace {

// The captions, the title and the selection are centred both ways; the row texts are
// left-aligned and centred vertically.
constexpr std::uint32_t kCentred = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;
constexpr std::uint32_t kRowTextAlign = KtWinText::ALIGN_MIDDLE;

// AsText
//   The text window the layout builder made, or null.
KtWinText* AsText(KtWin* pkWin) {
    return pkWin != nullptr ? NiDynamicCast<KtWinText>(pkWin) : nullptr;
}

// AddCaptionedButton
//   A button from the normal, pressed and over nodes posting the command, with the display
//   text centred in white over it; false when the button or its caption cannot be made. The
//   frames go in the order of the button's looks (normal, pressed, over).
bool AddCaptionedButton(KtLayout& kBuilder, std::uint32_t uiCommand, const char* pcNormal,
                        const char* pcOver, const char* pcClick, std::uint32_t uiText) {
    // The builder takes the pressed frame before the over frame, while this function's parameters
    // run normal, over, click. "OkNor", "OkOver", "OkClick" therefore go on as "OkNor", "OkClick",
    // "OkOver".
    KtWin* pkButton =
        kBuilder.AddCommandButton(uiCommand, pcNormal, pcClick, pcOver, nullptr, false);
    // When only the caption fails, the button already exists. The false result travels up to
    // StatTitleWin::Create, which destroys the child windows.
    return pkButton != nullptr && CreateTextWin(pkButton, GetTextData(uiText), 1.0f, 1.0f, 1.0f,
                                                1.0f, kCentred) != nullptr;
}

} // namespace

bool StatTitlePanel::Create(NiNode* pkScene, std::int32_t iX, std::int32_t iY,
                            std::uint32_t /*uiIndex*/, const char* const (&apcNodes)[kNodeCount],
                            KtWin* pkParent) {
    // The panel has to exist as a window before the builder below takes it as the parent of the
    // row's controls.
    if (!KtWin::Create(iX, iY, kPanelSize, kPanelSize, pkParent, nullptr, 0)) {
        return false;
    }
    KtLayout kBuilder;
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(iX, iY);
    kBuilder.SetScene(pkScene);
    // Entry 0 is the icon's node, so the texts start at 1. The results are not tested, which is
    // why a missing text node does not fail the row.
    for (std::uint32_t ui = 1; ui < kNodeCount; ui++) {
        kBuilder.AddText(apcNodes[ui], "", 1.0f, 1.0f, 1.0f, 1.0f, kRowTextAlign);
    }
    if (KtWin* pkIcon = kBuilder.AddPlainImage(apcNodes[0], false)) {
        // The slot is a child of the icon's image, so its position is the inset alone. The
        // selected title's slot in CreateParts is a child of the window and has to add the image's
        // position.
        KtWinSlotBut::CreateSlotBut(kSlotInset, kSlotInset, kSlotSize, kSlotSize, pkIcon);
    }
    return true;
}

StatTitlePanel* StatTitlePanel::CreateStatTitlePanel(NiNode* pkScene, std::int32_t iX,
                                                     std::int32_t iY, std::uint32_t uiIndex,
                                                     const char* const (&apcNodes)[kNodeCount],
                                                     KtWin* pkParent) {
    return KtCreateWin<StatTitlePanel>([&](StatTitlePanel& kPanel) {
        return kPanel.Create(pkScene, iX, iY, uiIndex, apcNodes, pkParent);
    });
}

StatTitleWin::StatTitleWin()
    : m_apkPanels{nullptr, nullptr, nullptr, nullptr}, m_pkSelectIcon(nullptr),
      m_pkSelectionText(nullptr) {}

StatTitleWin::~StatTitleWin() = default;

StatTitleWin* StatTitleWin::CreateStatTitleWin(KtEventNode* pkListener) {
    return KtCreateWin<StatTitleWin>([&](StatTitleWin& kWin) { return kWin.Create(pkListener); });
}

StatTitleWin* CreateStatTitleWin(KtEventNode* pkListener) {
    return StatTitleWin::CreateStatTitleWin(pkListener);
}

// CreateParts can return at any step without tidying up, because the whole clean-up is done here.
bool StatTitleWin::Create(KtEventNode* pkListener) {
    if (!CreateParts(pkListener)) {
        // The controls made so far are registered windows of their own.
        for (StatTitlePanel*& rpkPanel : m_apkPanels) {
            rpkPanel = nullptr;
        }
        m_pkSelectIcon = nullptr;
        m_pkSelectionText = nullptr;
        // Runs after the pointers are cleared, so that the getters cannot hand out a destroyed
        // window after a failed Create.
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool StatTitleWin::CreateParts(KtEventNode* pkListener) {
    NiNodePtr spLayout;
    KtLayout kBuilder;
    if (!OpenLayoutFrame(*this, kLayoutFile, spLayout, "Plane01", nullptr, pkListener, kWindowName,
                         kBuilder)) {
        return false;
    }
    // Read once for the rows: each row sets up a builder of its own and needs the same origin as
    // this one.
    const std::int32_t iOriginX = kBuilder.GetOriginX();
    const std::int32_t iOriginY = kBuilder.GetOriginY();

    if (kBuilder.AddPlainImage("Plane02", false) == nullptr) {
        return false;
    }

    // The selection bar: a click area and, over the same node, the selected title's name.
    if (kBuilder.AddAreaButton(kSelectionCommand, "SelectionName") == nullptr) {
        return false;
    }
    // AsText gives null both for a control that was not made and for one that is not a text
    // window, so the single test below covers both.
    m_pkSelectionText = AsText(kBuilder.AddImageWithText("SelectionName", "", 0, 1.0f, 1.0f, 1.0f,
                                                         1.0f, kCentred, false, 0, 0));
    if (m_pkSelectionText == nullptr) {
        return false;
    }

    if (!AddCaptionedButton(kBuilder, kOkCommand, "OkNor", "OkOver", "OkClick", kOkText) ||
        !AddCaptionedButton(kBuilder, kCancelCommand, "CancelNor", "CancelOver", "CancelClick",
                            kCancelText)) {
        return false;
    }
    // Shares the Cancel command, so OnCommand needs no case for the close button.
    if (kBuilder.AddCommandButton(kCancelCommand, "ClsNor", "ClsClick", "ClsOver", nullptr,
                                  false) == nullptr) {
        return false;
    }
    if (kBuilder.AddText("WinTitle", GetTextData(kTitleText), 1.0f, 1.0f, 0.0f, 1.0f, kCentred) ==
        nullptr) {
        return false;
    }

    KtWin* pkIcon = kBuilder.AddPlainImage("SelectIcon", false);
    if (pkIcon == nullptr) {
        return false;
    }
    m_pkSelectIcon = KtWinSlotBut::CreateSlotBut(
        pkIcon->GetX() + kSlotInset, pkIcon->GetY() + kSlotInset, kSlotSize, kSlotSize, this);
    if (m_pkSelectIcon == nullptr) {
        return false;
    }

    // A row that cannot be made fails the whole window, unlike a missing node inside a row.
    for (std::uint32_t ui = 0; ui < kRowCount; ui++) {
        m_apkPanels[ui] = StatTitlePanel::CreateStatTitlePanel(spLayout, iOriginX, iOriginY, ui,
                                                               kRowNodes[ui], this);
        if (m_apkPanels[ui] == nullptr) {
            return false;
        }
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kPlaceRatioX, kPlaceRatioY);
    return true;
}

void StatTitleWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    switch (uiCommandId) {
    case kOkCommand:
    case kCancelCommand:
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
        break;
    default:
        break;
    }
}

// The index is unsigned, so one upper bound is enough: 3 gives the last row and 4 gives null.
StatTitlePanel* StatTitleWin::GetPanel(std::uint32_t uiRow) const {
    return uiRow < kRowCount ? m_apkPanels[uiRow] : nullptr;
}
