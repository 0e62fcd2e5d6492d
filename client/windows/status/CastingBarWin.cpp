/*
 * Drives a timed progress bar through running, full, fading and hidden states. Start sets the
 * timing and clears the interruption mark, and Update then advances the bar frame by frame. A
 * duration of 0 or less means the bar has ended, which is how Stop and an interruption hand over
 * to the fade step.
 */
#include "client/windows/status/CastingBarWin.h"

#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"

bool CastingBarWin::Create(KtWin* pkParent, bool bProduction) {
    NiNodePtr spLayout;
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    if (!CreateBar(bProduction ? kProductionLayout : kCastingLayout, pkParent, spLayout, iFrameX,
                   iFrameY)) {
        return false;
    }
    SetEnable(false);
    SetShow(false);
    SetPlaySound(false);
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    return true;
}

void CastingBarWin::Start(std::uint32_t uiMilliseconds, std::uint8_t ucFadeAtEnd) {
    // The start comes from the frame clock, so Update has to be given times of the same clock.
    StartTiming(GetFrameClock().m_fCurrent, static_cast<float>(uiMilliseconds) * 0.001f);
    m_ucFadeAtEnd = ucFadeAtEnd;
    m_ucInterrupted = 0;
}

void CastingBarWin::Stop() {
    m_fDuration = 0.0f;
    m_fFade = 1.0f;
    ShowFull();
}

void CastingBarWin::Update(float fTime) {
    TimedBarWin::Update(fTime);
    // 1: the player's becoming busy ends the bar once.
    const MainChar* pkPlayer = g_PKMAINCHAR;
    // The mark keeps the fade from being set back to full in each busy frame, which would stop the
    // bar from ever disappearing.
    if (m_ucInterrupted == 0 && pkPlayer != nullptr &&
        (pkPlayer->IsInSequenceFamily(kInterruptFamily) != 0 || pkPlayer->m_ucBusy != 0)) {
        m_fDuration = 0.0f;
        m_fFade = 1.0f;
        m_ucInterrupted = 1;
    }
    // 2: the fill; a bar that fades at its end begins to fade once its time is up.
    if (m_fDuration > 0.0f) {
        // With a duration of 2 seconds, 0.5 seconds after the start gives a share of 0.25.
        const float fShare = (fTime - m_fStartTime) / m_fDuration;
        if (fShare <= 1.0f) {
            ShowProgress(fShare);
        } else if (m_ucFadeAtEnd != 0) {
            ClearProgress();
        } else {
            ShowFull();
        }
    }
    // 3, 4: an ended bar fades, and once faded it is hidden.
    if (m_fDuration <= 0.0f && !StepFade(GetFrameClock().m_fDelta)) {
        SetShow(false);
    }
}

CastingBarWin* CreateCastingBarWin(KtWin* pkParent, bool bProduction) {
    return KtCreateWin<CastingBarWin>(
        [&](CastingBarWin& kWin) { return kWin.Create(pkParent, bProduction); });
}
