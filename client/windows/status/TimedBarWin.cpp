/*
 * Drives a bar that fills over a set time and then fades out. CreateBar builds the frame and its
 * gauges; StartTiming then sets the duration and resets the look, and ShowProgress or ShowFull
 * paints the state. StepFade does nothing while the duration is above 0, so the fade can run only
 * once it is back at 0. Gauges the layout lacks stay null and are skipped when painting.
 */
#include "client/windows/status/TimedBarWin.h"

#include <cmath>

#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"

namespace {

constexpr float kHalfPi = 1.5707963705062866f;

// Gauge
//   A gauge growing from the left of the layout node, at its place inside the frame, taking no
//   input; null when the node is missing.
KtWinGauge* Gauge(NiNode* pkLayout, const char* pcNode, std::int32_t iFrameX, std::int32_t iFrameY,
                  KtWin* pkParent) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet = KtImageSet::CreateFromLayout(pkLayout, pcNode, iX, iY, nullptr);
    // The layout position becomes one inside the frame: a node at (130, 210) with the frame at
    // (100, 200) lands at (30, 10).
    KtWinGauge* pkGauge = spSet != nullptr
                              ? KtWinGauge::CreateGauge(iX - iFrameX, iY - iFrameY, spSet, pkParent,
                                                        KtWinGauge::DIRECTION_FROM_LEFT)
                              : nullptr;
    if (pkGauge != nullptr) {
        pkGauge->SetEnable(false);
    }
    return pkGauge;
}

} // namespace

void TimedBarWin::ClearProgress() {
    // StepFade needs both values: a duration of 0 lets it past its guard, and 1.0 gives it a whole
    // fade to run down.
    m_fDuration = 0.0f;
    m_fFade = 1.0f;
}

bool TimedBarWin::CreateBar(const char* pcLayoutFile, KtWin* pkParent, NiNodePtr& rspLayout,
                            std::int32_t& riFrameX, std::int32_t& riFrameY) {
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), pcLayoutFile), rspLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    riFrameX = 0;
    riFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(rspLayout, "Panel01", riFrameX, riFrameY, nullptr);
    // The frame has to exist first, since the groove and the gauges are created as its children.
    // Without it the bar fails; a missing groove or gauge does not stop it.
    if (spFrame == nullptr || !KtWinFrame::Create(0, 0, spFrame, pkParent, nullptr, nullptr, 0)) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spGroove =
        KtImageSet::CreateFromLayout(rspLayout, "Panel02", iX, iY, nullptr);
    if (spGroove != nullptr) {
        if (KtWinImage* pkGroove = KtWinImage::CreateImageWin(iX - riFrameX, iY - riFrameY,
                                                              spGroove, this, nullptr, 0)) {
            pkGroove->SetEnable(false);
        }
    }
    m_pkFill = Gauge(rspLayout, "Fill_HP", riFrameX, riFrameY, this);
    m_pkStartCap = Gauge(rspLayout, "Fill_HP_Start", riFrameX, riFrameY, this);
    m_pkEndCap = Gauge(rspLayout, "Fill_HP_End", riFrameX, riFrameY, this);
    return true;
}

void TimedBarWin::StartTiming(float fNow, float fDuration) {
    m_fStartTime = fNow;
    m_fDuration = fDuration;
    m_fFade = 1.0f;
    if (m_pkFill != nullptr) {
        m_pkFill->SetFill(0.0f, 1.0f);
    }
    SetShow(true);
    SetAlpha(1.0f);
    // ShowProgress and ShowFull only light the caps, so a new run has to hide them here.
    ShowCap(m_pkStartCap, false);
    ShowCap(m_pkEndCap, false);
}

void TimedBarWin::ShowProgress(float fShare) {
    if (m_pkFill != nullptr) {
        m_pkFill->SetFill(fShare, kFullShare);
    }
    if (fShare >= 0.0f) {
        ShowCap(m_pkStartCap, true);
    }
    if (fShare >= kFullShare) {
        ShowCap(m_pkEndCap, true);
    }
}

void TimedBarWin::ShowFull() {
    if (m_pkFill != nullptr) {
        m_pkFill->SetFill(1.0f, 1.0f);
    }
    ShowCap(m_pkStartCap, true);
    ShowCap(m_pkEndCap, true);
}

bool TimedBarWin::StepFade(float fDelta) {
    if (m_fDuration > 0.0f || m_fFade <= 0.0f) {
        return false;
    }
    // A quarter of a second takes the fade from 1.0 to 0.5, where alpha is sin(pi/4), about 0.71;
    // the sine dims the bar slowly at first and faster towards the end.
    m_fFade -= 2.0f * fDelta;
    if (m_fFade <= 0.0f) {
        m_fFade = 0.0f;
        SetAlpha(0.0f);
    } else {
        SetAlpha(std::sin(kHalfPi * m_fFade));
    }
    return true;
}

void TimedBarWin::ShowCap(KtWinGauge* pkCap, bool bShow) {
    if (pkCap != nullptr) {
        pkCap->SetShow(bShow);
    }
}
