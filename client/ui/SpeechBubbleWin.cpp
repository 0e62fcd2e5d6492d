/*
 * Builds a balloon out of separately placed image pieces, stretches it, and turns its arrow
 * towards a target. Create must succeed first: it loads the layout, makes the pieces and records
 * the corner positions and minimum size that both stretch methods measure from. Stretching then
 * moves the far-side pieces and afterwards sizes the middle ones to fill the gap between them.
 * Separately, Layout takes a target from the character or the stored point and passes it to
 * PointArrowAt, which swaps one plain corner for an arrow corner. The piece table links all of
 * this, and an entry may be null.
 */
#include "client/ui/SpeechBubbleWin.h"

#include <algorithm>

#include "client/services/ClientDirectories.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiCamera.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"

namespace {

// Indexed by Piece, so the order here must match the enum: entry 6 is CORNER02_ARROW_RIGHT and
// names "Corner02ArrowRight01". A Piece added without a name would leave a null entry that Create
// passes on as a node name.
constexpr const char* kPieceNodes[SpeechBubbleWin::PIECE_COUNT] = {
    "Corner01Nor", "Corner01ArrowUp",   "Corner01ArrowLeft01",  "Middle_Up",
    "Corner02Nor", "Corner02ArrowUp",   "Corner02ArrowRight01", "Middle_Left",
    "Corner03Nor", "Corner03ArrowDown", "Corner03ArrowLeft01",  "Middle_Down",
    "Corner04Nor", "Corner04ArrowDown", "Corner04ArrowRight01", "Middle_Right",
    "Center",
};

// Each plain corner has two arrow forms in kArrowCorners that stand in for it. ResetArrows shows
// this list and hides the other, which returns the balloon to its arrowless look.
constexpr SpeechBubbleWin::Piece kPlainCorners[] = {
    SpeechBubbleWin::CORNER01_NOR, SpeechBubbleWin::CORNER02_NOR, SpeechBubbleWin::CORNER03_NOR,
    SpeechBubbleWin::CORNER04_NOR};

constexpr SpeechBubbleWin::Piece kArrowCorners[] = {
    SpeechBubbleWin::CORNER01_ARROW_UP,   SpeechBubbleWin::CORNER01_ARROW_LEFT,
    SpeechBubbleWin::CORNER02_ARROW_UP,   SpeechBubbleWin::CORNER02_ARROW_RIGHT,
    SpeechBubbleWin::CORNER03_ARROW_DOWN, SpeechBubbleWin::CORNER03_ARROW_LEFT,
    SpeechBubbleWin::CORNER04_ARROW_DOWN, SpeechBubbleWin::CORNER04_ARROW_RIGHT};

// The text window's place and size, its layout option (line gap) and font slots.
constexpr std::int32_t kTextX = 0;
constexpr std::int32_t kTextY = 1;
constexpr std::uint32_t kTextSize = 300;
constexpr std::int32_t kTextLineGap = 6;
constexpr int kTextCreateFontSlot = 0;
constexpr int kTextFontSlot = 1;

bool IsArrowCorner(std::uint32_t uiPiece) {
    return std::find(std::begin(kArrowCorners), std::end(kArrowCorners), uiPiece) !=
           std::end(kArrowCorners);
}

// Drawn
//   A size that stretching computed, as a drawn size (a negative one as 0).
std::uint32_t Drawn(std::int32_t iSize) {
    // The cast needs this test: -5 converted directly to unsigned would become 4294967291, a huge
    // drawn size.
    return iSize > 0 ? static_cast<std::uint32_t>(iSize) : 0u;
}

} // namespace

const char* SpeechBubbleWin::GetPieceNodeName(std::uint32_t uiPiece) {
    return uiPiece < PIECE_COUNT ? kPieceNodes[uiPiece] : nullptr;
}

// The null piece table lets the setters and ResetArrows run harmlessly before Create fills it.
SpeechBubbleWin::SpeechBubbleWin()
    : m_iMode(kModeMainChar), m_apkPieces{}, m_pkTextWin(nullptr), m_iRightCornerX(0),
      m_iBottomCornerY(0), m_uiMinWidth(0), m_uiMinHeight(0), m_fFixedTargetX(0.0f),
      m_fFixedTargetY(0.0f) {}

// The piece and text pointers are plain pointers, so nothing is deleted through them here.
SpeechBubbleWin::~SpeechBubbleWin() = default;

SpeechBubbleWin* SpeechBubbleWin::CreateSpeechBubbleWin(KtWin* pkParent) {
    return KtCreateWin<SpeechBubbleWin>(
        [&](SpeechBubbleWin& kWin) { return kWin.Create(pkParent); });
}

bool SpeechBubbleWin::Create(KtWin* pkParent) {
    NiSourceTexture* pkSheet = GetSlotTexture(kTextureSlot);
    if (!pkSheet) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    // The frame's position in the layout becomes the origin for the pieces: with the frame at (20,
    // 30), a piece at (25, 40) is placed at (5, 10) inside the window.
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, "Frame", iFrameX, iFrameY, pkSheet);
    if (!spFrame || !KtWinFrame::Create(0, 0, spFrame, pkParent, nullptr, kWindowName, 0)) {
        return false;
    }
    // Taken before any stretching, so these are the layout's own size and serve as the lower limit
    // for both stretch methods.
    m_uiMinWidth = KtWin::GetWidth();
    m_uiMinHeight = KtWin::GetHeight();

    for (std::uint32_t ui = 0; ui < PIECE_COUNT; ui++) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        NiRefPtr<KtImageSet> spSet =
            KtImageSet::CreateFromLayout(spLayout, kPieceNodes[ui], iX, iY, pkSheet);
        KtWinImage* pkPiece =
            spSet ? KtWinImage::CreateImageWin(iX - iFrameX, iY - iFrameY, spSet, this, nullptr, 0)
                  : nullptr;
        // A missing node or a failed image window leaves null here and does not fail Create; later
        // uses of the table test for it.
        m_apkPieces[ui] = pkPiece;
        if (pkPiece) {
            pkPiece->SetEnable(false);
            if (IsArrowCorner(ui)) {
                pkPiece->SetShow(false);
            }
        }
        // These two unstretched positions are the fixed bases for later stretching. A missing
        // corner records 0.
        if (ui == CORNER02_NOR) {
            m_iRightCornerX = PieceX(CORNER02_NOR);
        } else if (ui == CORNER03_NOR) {
            m_iBottomCornerY = PieceY(CORNER03_NOR);
        }
    }

    m_pkTextWin = KtWinText::CreateText(kTextX, kTextY, kTextSize, kTextSize,
                                        KtFont::FromSlotFont(GetFontSlot(kTextCreateFontSlot)),
                                        this, nullptr, 0);
    // Create still succeeds without a text window, so GetTextWin may return null.
    if (m_pkTextWin) {
        m_pkTextWin->SetAlign(0);
        if (KtTextNode* pkNode = m_pkTextWin->GetTextNode()) {
            pkNode->SetLayoutOption(kTextLineGap);
        }
        m_pkTextWin->SetFont(KtFont::FromSlotFont(GetFontSlot(kTextFontSlot)));
        m_pkTextWin->SetEnable(false);
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.0f, 0.0f);
    return true;
}

void SpeechBubbleWin::SetBubbleWidth(std::uint32_t uiWidth) {
    // The frame must be resized before the growth is read from it below.
    SetDrawWidth(std::max(uiWidth, m_uiMinWidth));
    const std::int32_t iGrowth =
        static_cast<std::int32_t>(GetFrameWidth()) - static_cast<std::int32_t>(KtWin::GetWidth());
    // Measured from the recorded position, not the current one, so repeated calls do not add up.
    // With layout width 100 and corner at 80, width 160 gives growth 60 and X 140; width 120
    // afterwards gives 100.
    const std::int32_t iRightX = m_iRightCornerX + iGrowth;
    for (Piece ePiece : {CORNER02_NOR, CORNER02_ARROW_UP, CORNER02_ARROW_RIGHT, CORNER04_NOR,
                         CORNER04_ARROW_DOWN, CORNER04_ARROW_RIGHT, MIDDLE_RIGHT}) {
        SetPieceX(ePiece, iRightX);
    }
    // These spans are read from the corners just moved, so they must follow the loop. The centre
    // takes its left edge from MIDDLE_UP, not from its own position. The text window is not
    // resized here.
    SetPieceWidth(MIDDLE_UP, PieceX(CORNER02_NOR) - PieceX(MIDDLE_UP));
    SetPieceWidth(MIDDLE_DOWN, PieceX(CORNER04_NOR) - PieceX(MIDDLE_DOWN));
    SetPieceWidth(CENTER, PieceX(CORNER02_NOR) - PieceX(MIDDLE_UP));
}

void SpeechBubbleWin::SetBubbleHeight(std::uint32_t uiHeight) {
    // A request below the minimum is raised to it: with minimum 80, asking for 50 gives 80, no
    // growth, and the bottom pieces return to their recorded Y.
    SetDrawHeight(std::max(uiHeight, m_uiMinHeight));
    const std::int32_t iGrowth =
        static_cast<std::int32_t>(GetFrameHeight()) - static_cast<std::int32_t>(KtWin::GetHeight());
    const std::int32_t iBottomY = m_iBottomCornerY + iGrowth;
    for (Piece ePiece : {CORNER03_NOR, CORNER03_ARROW_DOWN, CORNER03_ARROW_LEFT, CORNER04_NOR,
                         CORNER04_ARROW_DOWN, CORNER04_ARROW_RIGHT, MIDDLE_DOWN}) {
        SetPieceY(ePiece, iBottomY);
    }
    // As with the width, the bottom corners must already be in place. If CORNER03_NOR is missing
    // its Y counts as 0, so the difference normally drops to 0 or below and is drawn as 0.
    SetPieceHeight(MIDDLE_LEFT, PieceY(CORNER03_NOR) - PieceY(MIDDLE_LEFT));
    SetPieceHeight(MIDDLE_RIGHT, PieceY(CORNER04_NOR) - PieceY(MIDDLE_RIGHT));
    SetPieceHeight(CENTER, PieceY(CORNER03_NOR) - PieceY(MIDDLE_LEFT));
}

std::uint32_t SpeechBubbleWin::GetBubbleHeight() const {
    return GetFrameHeight();
}

// Stored only; the arrow does not turn until Layout next runs in the fixed-target mode.
void SpeechBubbleWin::SetFixedTarget(float fX, float fY) {
    m_fFixedTargetX = fX;
    m_fFixedTargetY = fY;
}

void SpeechBubbleWin::Layout(float /*fTime*/, NiCamera* pkWorldCamera, KtUiCamera* /*pkUiCamera*/) {
    if (m_iMode == kModeMainChar) {
        PointAtMainChar(pkWorldCamera);
    } else if (m_iMode == kModeFixedTarget) {
        PointArrowAt(m_fFixedTargetX, m_fFixedTargetY);
    }
}

void SpeechBubbleWin::PointAtMainChar(NiCamera* pkWorldCamera) {
    KtCharHooks& kChars = GetCharHooks();
    NiPoint3 kPoint;
    // Returning here, or failing to project below, leaves the arrow as it last was instead of
    // resetting it.
    if (!kChars.GetNameTagPosition(kChars.GetMainCharHandle(), kPoint)) {
        return;
    }
    // Lowered in world space, before projection, so the shift on screen depends on the camera.
    kPoint.z -= kNameTagDrop;
    const KtScreenSize& kScreen = KtGetScreenSize();
    NiPoint3 kScreenPoint;
    if (KtUiCamera::WorldToScreen(pkWorldCamera, static_cast<float>(kScreen.m_uiWidth),
                                  static_cast<float>(kScreen.m_uiHeight), kPoint, kScreenPoint)) {
        PointArrowAt(kScreenPoint.x, kScreenPoint.y);
    }
}

// The target is compared directly with GetX and GetY, so both must use the same coordinates.
void SpeechBubbleWin::PointArrowAt(float fX, float fY) {
    const std::int32_t iX = GetX();
    const std::int32_t iY = GetY();
    const std::uint32_t uiW = GetFrameWidth();
    const std::uint32_t uiH = GetFrameHeight();
    // The sums wrap as unsigned values: a bubble less than H / 2 below the screen's top has a
    // huge Y - H / 2, which no target passes.
    const auto fAboveHalf = static_cast<float>(static_cast<std::uint32_t>(iY) - uiH / 2);
    const auto fBelow = static_cast<float>(static_cast<std::uint32_t>(iY) + uiH);
    const auto fRight = static_cast<float>(static_cast<std::uint32_t>(iX) + uiW);
    const float fLeft = static_cast<float>(iX);
    const float fTop = static_cast<float>(iY);
    // With X 400 and width 200, a target must have x below 350 or above 650 to turn the arrow; at
    // exactly 350 nothing changes. Vertically the margin is added once, so with Y 300 the up arrow
    // needs y below 250.
    const float fNearX = fX + kArrowMargin;
    const float fFarX = fX - kArrowMargin;
    const float fLowY = fY + kArrowMargin;

    if (fNearX < fLeft) {
        if (fLowY < fTop) {
            ShowArrow(CORNER01_NOR, CORNER01_ARROW_UP);
        } else if (fAboveHalf < fLowY) {
            // With Y 300 and height 100, a target at y 320 gives 250 < 370 and picks the upper
            // left arrow. With Y 20 the subtraction wraps, so the next tests decide: y 40 gives 90
            // < 120, the lower left arrow, and y 100 gives 150, the down arrow.
            ShowArrow(CORNER01_NOR, CORNER01_ARROW_LEFT);
        } else if (fLowY < fBelow) {
            ShowArrow(CORNER03_NOR, CORNER03_ARROW_LEFT);
        } else if (fTop < fLowY) {
            ShowArrow(CORNER03_NOR, CORNER03_ARROW_DOWN);
        }
    } else if (fRight < fFarX) {
        if (fLowY < fTop) {
            ShowArrow(CORNER02_NOR, CORNER02_ARROW_UP);
        } else if (fAboveHalf < fLowY) {
            ShowArrow(CORNER02_NOR, CORNER02_ARROW_RIGHT);
        } else if (fLowY < fBelow) {
            ShowArrow(CORNER04_NOR, CORNER04_ARROW_RIGHT);
        } else if (fTop < fLowY) {
            ShowArrow(CORNER04_NOR, CORNER04_ARROW_DOWN);
        }
    }
}

void SpeechBubbleWin::ResetArrows() {
    for (Piece ePiece : kArrowCorners) {
        if (m_apkPieces[ePiece]) {
            m_apkPieces[ePiece]->SetShow(false);
        }
    }
    for (Piece ePiece : kPlainCorners) {
        if (m_apkPieces[ePiece]) {
            m_apkPieces[ePiece]->SetShow(true);
        }
    }
}

KtWinImage* SpeechBubbleWin::GetPiece(std::uint32_t uiPiece) const {
    return uiPiece < PIECE_COUNT ? m_apkPieces[uiPiece] : nullptr;
}

void SpeechBubbleWin::ShowArrow(Piece ePlain, Piece eArrow) {
    // Resetting first clears the arrow of an earlier target, so at most one arrow corner remains
    // shown.
    ResetArrows();
    if (m_apkPieces[ePlain]) {
        m_apkPieces[ePlain]->SetShow(false);
    }
    if (m_apkPieces[eArrow]) {
        m_apkPieces[eArrow]->SetShow(true);
    }
}

// This and the helpers below index the table unchecked, so ePiece must be below PIECE_COUNT;
// GetPiece is the one that checks the range.
void SpeechBubbleWin::SetPieceX(Piece ePiece, std::int32_t iX) {
    if (m_apkPieces[ePiece]) {
        m_apkPieces[ePiece]->SetX(iX);
    }
}

void SpeechBubbleWin::SetPieceY(Piece ePiece, std::int32_t iY) {
    if (m_apkPieces[ePiece]) {
        m_apkPieces[ePiece]->SetY(iY);
    }
}

void SpeechBubbleWin::SetPieceWidth(Piece ePiece, std::int32_t iWidth) {
    if (m_apkPieces[ePiece]) {
        m_apkPieces[ePiece]->SetDrawWidth(Drawn(iWidth));
    }
}

void SpeechBubbleWin::SetPieceHeight(Piece ePiece, std::int32_t iHeight) {
    if (m_apkPieces[ePiece]) {
        m_apkPieces[ePiece]->SetDrawHeight(Drawn(iHeight));
    }
}

std::int32_t SpeechBubbleWin::PieceX(Piece ePiece) const {
    return m_apkPieces[ePiece] ? m_apkPieces[ePiece]->GetX() : 0;
}

std::int32_t SpeechBubbleWin::PieceY(Piece ePiece) const {
    return m_apkPieces[ePiece] ? m_apkPieces[ePiece]->GetY() : 0;
}
