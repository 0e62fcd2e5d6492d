/*
 * Shows a web page inside a game-drawn frame by keeping a separate Win32 popup aligned with a
 * rectangle of that frame. Create turns layout positions into frame-relative offsets and reads the
 * address; OnShow opens the popup on it, Update makes the popup follow the frame and the main
 * window, and hiding, closing or destruction ends it. m_kPageRect stays relative to the frame,
 * while m_kWebRect is derived from it and the current position, so Create has to succeed before
 * the window is shown.
 */
#include "client/shell/login/QuillnestWin.h"

#include <cstring>

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/WebCtrlWindow.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtMainWindow.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"
#include "platform/win32/WinWindow.h"

namespace {

// The title's colour: opaque yellow.
const NiColorRGBA kTitleColour(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace

QuillnestWin::QuillnestWin()
    : m_hWebWindow(nullptr), m_acPageAddress{}, m_kWebRect{0, 0, 0, 0}, m_kPageRect{0, 0, 0, 0},
      m_pkOwner(nullptr), m_pkTitle(nullptr) {}

QuillnestWin::~QuillnestWin() {
    // The popup is created under the main window, not under this object, so without this call it
    // would outlast the frame.
    DestroyWebWindow();
}

QuillnestWin* QuillnestWin::CreateQuillnestWin(AccountFrameWork* pkOwner) {
    return KtCreateWin<QuillnestWin>([&](QuillnestWin& kWin) { return kWin.Create(pkOwner); });
}

bool QuillnestWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    // Also returns the frame node's corner in iFrameX and iFrameY, which is subtracted from each
    // later node position to make it relative to this window.
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, "Frame", iFrameX, iFrameY, pkTexture);
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, nullptr, pkOwner, "QuillnestWin", 0)) {
        return false;
    }

    // The node rectangles are the layout's; the window's origin is the frame's corner.
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (!KtLayout::GetNodeRect(spLayout, "Title", iX, iY, iW, iH)) {
        return false;
    }
    m_pkTitle = KtWinText::CreateText(
        iX - iFrameX, iY - iFrameY, static_cast<std::uint32_t>(iW), static_cast<std::uint32_t>(iH),
        KtFont::FromSlotFont(GetFontSlot(kTitleFontSlot)), this, nullptr, 0);
    // A title that cannot be made is tolerated, whereas a missing "Title" node above fails Create.
    if (m_pkTitle != nullptr) {
        m_pkTitle->SetAlign(kTitleAlign);
        m_pkTitle->SetColorF(kTitleColour);
        m_pkTitle->SetText(GetTextData2(kTitleText));
        m_pkTitle->SetEnable(false);
    }

    if (!KtLayout::GetNodeRect(spLayout, "WebPage", iX, iY, iW, iH)) {
        // The title is a registered window of its own: a failed notice leaves nothing behind.
        if (m_pkTitle != nullptr) {
            KtWindowManager::GetInstance().DestroyWindow(m_pkTitle);
            m_pkTitle = nullptr;
        }
        return false;
    }
    // A node at (130, 90) in a frame at (100, 50) gives the offset (30, 40), which stays valid
    // wherever the window moves.
    m_kPageRect = {iX - iFrameX, iY - iFrameY, iW, iH};

    // Overwrites iX and iY with the button's corner, so the page rectangle has to be stored before
    // this. Without the "ClsNor" node Create still succeeds, with no close button.
    NiRefPtr<KtImageSet> spClose =
        KtImageSet::CreateFromLayout(spLayout, "ClsNor", iX, iY, pkTexture);
    if (spClose != nullptr) {
        spClose->AddFrameFromLayout(spLayout, "ClsClick");
        spClose->AddFrameFromLayout(spLayout, "ClsOver");
        KtWinBut::CreateButton(iX - iFrameX, iY - iFrameY, spClose, this, kCloseCommand, nullptr,
                               0);
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    SetDraggable(false);
    ReadPageAddress();
    // Has to follow PlaceByRatio, because it adds the window's current position to the page
    // offset, and OnShow uses the result without recomputing it.
    UpdateWebRect();
    return true;
}

void QuillnestWin::OnShow() {
    KtWinFrame::OnShow();
    char acAddress[kQuillnestAddressSize];
    std::memcpy(acAddress, m_acPageAddress, sizeof(acAddress));
    // One page window at a time.
    DestroyWebWindow();
    // Uses the web rectangle as last computed, before the centring below and without the main
    // window's screen offset; the next Update brings the popup to its final place.
    m_hWebWindow =
        CreateWebCtrlWindow(KtGetMainWindow(), NiApplication::ms_hInstance, acAddress,
                            m_kWebRect.iX, m_kWebRect.iY, m_kWebRect.iWidth, m_kWebRect.iHeight);

    KtWinRange kRange;
    GetTreeRange(kRange);
    // Widened to 64 bits before subtracting, so that edges far apart cannot overflow.
    const std::int64_t llWidth = static_cast<std::int64_t>(kRange.m_iXMax) - kRange.m_iXMin;
    const std::int64_t llHeight = static_cast<std::int64_t>(kRange.m_iYMax) - kRange.m_iYMin;
    const KtScreenSize& kScreen = KtGetScreenSize();
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // Both dimensions have to fit, or both coordinates stay 0. A tree 600 wide on a 1024 screen
    // that also fits in height goes to x = 212.
    if (llWidth <= kScreen.m_uiWidth && llHeight <= kScreen.m_uiHeight) {
        iX = static_cast<std::int32_t>((kScreen.m_uiWidth - llWidth) / 2);
        iY = static_cast<std::int32_t>((kScreen.m_uiHeight - llHeight) / 2);
    }
    SetX(iX);
    SetY(iY);
}

void QuillnestWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    MoveWebWindow();
}

void QuillnestWin::OnHide() {
    KtWinFrame::OnHide();
    DestroyWebWindow();
}

void QuillnestWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    if (static_cast<std::int32_t>(uiCommandId) != kCloseCommand) {
        return;
    }
    // This clears the handle, so a later DestroyWebWindow from OnHide finds nothing to do.
    DestroyWebWindow();
    KtWindowManager::GetInstance().HideWindow(this);
}

bool QuillnestWin::ReadPageAddress() {
    return ReadQuillnestAddress(kNoticePageIndex, m_acPageAddress, sizeof(m_acPageAddress));
}

void QuillnestWin::UpdateWebRect() {
    m_kWebRect = {GetX() + m_kPageRect.iX, GetY() + m_kPageRect.iY, m_kPageRect.iWidth,
                  m_kPageRect.iHeight};
}

void QuillnestWin::MoveWebWindow() {
    // The popup is a system window of its own and can be gone while its handle is still held,
    // which the null test alone would miss.
    if (m_hWebWindow == nullptr || !IsWindow(m_hWebWindow)) {
        return;
    }
    UpdateWebRect();
    RECT kMain{};
    // MoveWindow takes screen coordinates for a popup, so the main window's outer corner is added:
    // with that at (200, 100), a web rectangle at (30, 40) goes to (230, 140).
    GetWindowRect(KtGetMainWindow(), &kMain);
    MoveWindow(m_hWebWindow, m_kWebRect.iX + kMain.left, m_kWebRect.iY + kMain.top,
               m_kWebRect.iWidth, m_kWebRect.iHeight, TRUE);
}

void QuillnestWin::DestroyWebWindow() {
    if (m_hWebWindow != nullptr) {
        DestroyWindow(m_hWebWindow);
        // Forgetting the handle lets the show, hide, close and destructor paths all call this in
        // any order without destroying twice.
        m_hWebWindow = nullptr;
    }
}
