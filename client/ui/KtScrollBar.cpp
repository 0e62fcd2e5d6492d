/*
 * Turns step-button commands and the pointer's place on the track into a clamped position, and
 * shows that position by moving the thumb. Create builds the child windows from the layout and
 * keeps either all of them or none. SetRange, the step methods and the track handler all go
 * through SetPos, which clamps, stores and calls PlaceThumb. StepBack, StepForward and
 * OnChildMouse then call NotifyParent, while SetRange and SetPos stay silent, so an owner can set
 * the position from its own command handler without causing another command.
 */
#include "client/ui/KtScrollBar.h"

#include <cstdint>
#include <string>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// The suffixes of a step button's frames: normal, then click and over.
constexpr const char kNormalSuffix[] = "Nor";
constexpr const char kClickSuffix[] = "Click";
constexpr const char kOverSuffix[] = "Over";

// TrackTexture
//   The base texture of the texturing property of the named node; null without one.
NiTexture* TrackTexture(NiAVObject* pkNode) {
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(pkNode->GetProperty(NiProperty::TEXTURING));
    return pkTexturing != nullptr ? pkTexturing->GetBaseTexture() : nullptr;
}

} // namespace

KtScrollBar::KtScrollBar()
    : m_pkTrack(nullptr), m_pkThumb(nullptr), m_iCount(0), m_iPosition(0),
      m_iOrientation(HORIZONTAL), m_iParam(-1), m_iCommandId(-1) {}

KtScrollBar* KtScrollBar::CreateScrollBar(NiNode* pkLayout, const char* pcTrackNode,
                                          const char* pcFirstBase, const char* pcSecondBase,
                                          KtImageSet* pkThumbSet, std::int32_t iParam,
                                          KtWin* pkParent) {
    return KtCreateWin<KtScrollBar>([&](KtScrollBar& kWin) {
        return kWin.Create(pkLayout, pcTrackNode, pcFirstBase, pcSecondBase, pkThumbSet, iParam,
                           pkParent);
    });
}

bool KtScrollBar::Create(NiNode* pkLayout, const char* pcTrackNode, const char* pcFirstBase,
                         const char* pcSecondBase, KtImageSet* pkThumbSet, std::int32_t iParam,
                         KtWin* pkParent) {
    // The bar itself must exist first because the children below take it as their parent. A
    // failure here returns before any child is made, so there is nothing to clean up.
    if (!KtWin::Create(0, 0, 0, 0, pkParent, "", 0)) {
        return false;
    }
    m_iParam = iParam;

    // Every part is checked: a layout without one fails the bar, leaving no child behind.
    NiAVObject* pkTrackNode = pkLayout != nullptr && pcTrackNode != nullptr &&
                                      pcFirstBase != nullptr && pcSecondBase != nullptr
                                  ? pkLayout->FindObjectByName(pcTrackNode)
                                  : nullptr;
    bool bMade = pkTrackNode != nullptr;
    NiTexture* pkTexture = bMade ? TrackTexture(pkTrackNode) : nullptr;
    if (bMade) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        NiRefPtr<KtImageSet> spTrack =
            KtImageSet::CreateFromLayout(pkLayout, pcTrackNode, iX, iY, pkTexture);
        m_pkTrack = spTrack != nullptr
                        ? KtWinImage::CreateImageWin(iX, iY, spTrack, this, nullptr, 0)
                        : nullptr;
        bMade = m_pkTrack != nullptr;
    }
    // The chain stops at the first part that failed, so no button is attempted without a track.
    // The buttons are not kept in members; they reach the bar again only through OnCommand.
    bMade = bMade && CreateStepButton(pkLayout, pcFirstBase, pkTexture, kStepBackCommand) &&
            CreateStepButton(pkLayout, pcSecondBase, pkTexture, kStepForwardCommand);
    if (bMade) {
        m_pkThumb = KtWinImage::CreateImageWin(0, 0, pkThumbSet, this, nullptr, 0);
        bMade = m_pkThumb != nullptr;
    }
    if (!bMade) {
        // Both pointers are cleared before the children go, so neither is left pointing at a
        // destroyed window and PlaceThumb returns early on them.
        m_pkTrack = nullptr;
        m_pkThumb = nullptr;
        DestroyChildWindows();
        return false;
    }
    m_pkThumb->SetEnable(false);
    // At position 0 the thumb lands on the track's own corner in either orientation, so an owner
    // that calls SetOrientation right afterwards need not place it again.
    SetPos(0);
    return true;
}

KtWinBut* KtScrollBar::CreateStepButton(NiNode* pkLayout, const char* pcBase, NiTexture* pkTexture,
                                        std::int32_t iCommandId) {
    const std::string kBase(pcBase);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, (kBase + kNormalSuffix).c_str(), iX, iY, pkTexture);
    // Only the normal picture is required; a null return here makes Create fail and undo the whole
    // bar.
    if (spSet == nullptr) {
        return nullptr;
    }
    // The click and over pictures are taken when the layout has them.
    spSet->AddFrameFromLayout(pkLayout, (kBase + kClickSuffix).c_str());
    spSet->AddFrameFromLayout(pkLayout, (kBase + kOverSuffix).c_str());
    return KtWinBut::CreateButton(iX, iY, spSet, this, static_cast<std::uint32_t>(iCommandId),
                                  nullptr, 0);
}

void KtScrollBar::SetRange(std::int32_t iCount) {
    m_iCount = iCount;
    // Setting the old position again clamps it to the new count: position 8 with a count cut to 5
    // becomes 4. The thumb moves even if the position stays, since its step size depends on the
    // count.
    SetPos(m_iPosition);
}

void KtScrollBar::SetPos(std::int32_t iPosition) {
    // The upper clamp must come before the lower one: with a count of 0 the position first becomes
    // -1, and the next test brings it back to 0.
    if (iPosition >= m_iCount) {
        iPosition = m_iCount - 1;
    }
    if (iPosition < 0) {
        iPosition = 0;
    }
    m_iPosition = iPosition;
    PlaceThumb();
}

void KtScrollBar::StepBack() {
    SetPos(m_iPosition - 1);
    NotifyParent();
}

void KtScrollBar::StepForward() {
    SetPos(m_iPosition + 1);
    NotifyParent();
}

void KtScrollBar::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (uiCommandId == static_cast<KtWinMsgParam>(kStepBackCommand)) {
        StepBack();
    } else if (uiCommandId == static_cast<KtWinMsgParam>(kStepForwardCommand)) {
        StepForward();
    }
}

void KtScrollBar::OnChildMouse(std::uint32_t uiAction, KtWin* pkChild) {
    if (uiAction != CHILD_LEFT_HELD || pkChild == nullptr || pkChild != m_pkTrack ||
        !IsShownInTree() || !IsEnable()) {
        return;
    }
    KtWinRect kTrack;
    m_pkTrack->GetScreenRect(kTrack);
    const std::int32_t iMouseX = g_kMousePos.x;
    const std::int32_t iMouseY = g_kMousePos.y;
    if (iMouseX < kTrack.m_iLeft || iMouseX > kTrack.m_iRight || iMouseY < kTrack.m_iTop ||
        iMouseY > kTrack.m_iBottom) {
        return;
    }
    std::int32_t iX = iMouseX;
    std::int32_t iY = iMouseY;
    // The track's GetX and GetY are relative to the bar, so the pointer is converted from screen
    // coordinates before the offset is taken.
    ScreenToLocal(iX, iY);
    const bool bVertical = m_iOrientation == VERTICAL;
    const std::uint32_t uiExtent = bVertical ? m_pkTrack->GetHeight() : m_pkTrack->GetWidth();
    if (uiExtent == 0) {
        return;
    }
    const std::int32_t iOffset = bVertical ? iY - m_pkTrack->GetY() : iX - m_pkTrack->GetX();
    const double dRatio = static_cast<double>(iOffset) / static_cast<double>(uiExtent);
    // With a count of 10 and a track 200 long, an offset of 130 gives 0.65 x 10 = 6.5, so position
    // 6. An offset equal to the full length gives 10, which SetPos lowers to 9.
    SetPos(static_cast<std::int32_t>(dRatio * m_iCount));
    NotifyParent();
}

void KtScrollBar::PlaceThumb() {
    if (m_pkTrack == nullptr || m_pkThumb == nullptr) {
        return;
    }
    // A count of 1 would divide by zero, so 1 is used instead.
    const std::int32_t iDivisor = m_iCount - 1 != 0 ? m_iCount - 1 : 1;
    if (m_iOrientation == VERTICAL) {
        // The 64-bit signed subtraction lets a thumb longer than the track give a negative room
        // instead of wrapping. For a track of 200, a thumb of 20, a count of 10 and position 3,
        // the thumb sits 3 x 180 / 9 = 60 below the track's top.
        const std::int64_t iRoom = static_cast<std::int64_t>(m_pkTrack->GetHeight()) -
                                   static_cast<std::int64_t>(m_pkThumb->GetHeight());
        const double dY = m_pkTrack->GetY() +
                          static_cast<double>(m_iPosition) * static_cast<double>(iRoom) / iDivisor;
        m_pkThumb->SetPosition(m_pkTrack->GetX(), static_cast<std::int32_t>(dY));
    } else {
        const std::int64_t iRoom = static_cast<std::int64_t>(m_pkTrack->GetWidth()) -
                                   static_cast<std::int64_t>(m_pkThumb->GetWidth());
        const double dX = m_pkTrack->GetX() +
                          static_cast<double>(m_iPosition) * static_cast<double>(iRoom) / iDivisor;
        m_pkThumb->SetPosition(static_cast<std::int32_t>(dX), m_pkTrack->GetY());
    }
}

void KtScrollBar::NotifyParent() {
    // The message does not carry the position, so callers run SetPos first and the receiver can
    // read the new value with GetPos.
    if (KtWin* pkParent = GetParentWin()) {
        KtWin::SendWinMsg(pkParent, MSG_COMMAND,
                          static_cast<KtWinMsgParam>(static_cast<std::intptr_t>(m_iCommandId)),
                          static_cast<KtWinMsgParam>(static_cast<std::intptr_t>(m_iParam)));
    }
}
