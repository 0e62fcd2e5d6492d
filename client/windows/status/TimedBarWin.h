#pragma once

// The timing of the casting bar and the gathering bar: both run from a start time for a
// duration, fill a gauge with its two lit caps, and fade out over half a second once they end.
// Both keep this state in this one base, so that ClearProgress serves either bar.

#include <cstdint>
#include <limits>

#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinGauge.h"
#include "engine/core/scene/NiNode.h"

class TimedBarWin : public KtWinFrame {
    NiDeclareTypeRecord(TimedBarWin, KtWinFrame);

public:
    // The share of the time at which the fill is full and the end cap lights.
    static constexpr float kFullShare = 0.95f;
    // The start time before any start.
    static constexpr float kNoStart = std::numeric_limits<float>::max();

    // ClearProgress
    //   Cancels: duration 0 and fade 1.0; the bar keeps what it shows and fades out.
    void ClearProgress();

    float GetStartTime() const { return m_fStartTime; }
    float GetDuration() const { return m_fDuration; }
    float GetFade() const { return m_fFade; }
    KtWinGauge* GetFillGauge() const { return m_pkFill; }
    KtWinGauge* GetStartCap() const { return m_pkStartCap; }
    KtWinGauge* GetEndCap() const { return m_pkEndCap; }

protected:
    TimedBarWin() = default;

    // CreateBar
    //   The layout file from the menu folder, the frame from its "Panel01" (no shared texture)
    //   under pkParent without a name, the "Panel02" image and the gauges growing from the left
    //   of "Fill_HP" (the fill), "Fill_HP_Start" and "Fill_HP_End" (the caps), none of them
    //   taking input; the layout in rspLayout and the frame's layout place in riFrameX/Y. False
    //   without the layout or the frame.
    bool CreateBar(const char* pcLayoutFile, KtWin* pkParent, NiNodePtr& rspLayout,
                   std::int32_t& riFrameX, std::int32_t& riFrameY);

    // StartTiming
    //   Start time = now, the duration, fade 1.0; the fill empty (1.0, 0.0 unless it holds
    //   exactly those), the window shown at alpha 1.0, both caps hidden.
    void StartTiming(float fNow, float fDuration);

    // ShowProgress
    //   The fill at fShare of kFullShare (full from 95 % on); the start cap lit from 0 on, the
    //   end cap from kFullShare on.
    void ShowProgress(float fShare);

    // ShowFull
    //   The fill full and both caps lit.
    void ShowFull();

    // StepFade
    //   While ended and fading: the fade falls by twice the frame delta (0 at the bottom) and
    //   the window's alpha is sin(pi/2 x fade), 0 at the bottom. True when it stepped.
    bool StepFade(float fDelta);

    // ShowCap
    //   Shows or hides a cap when there is one.
    static void ShowCap(KtWinGauge* pkCap, bool bShow);

    float m_fStartTime = kNoStart;
    float m_fDuration = 0.0f;
    float m_fFade = 0.0f;
    KtWinGauge* m_pkFill = nullptr;
    KtWinGauge* m_pkStartCap = nullptr;
    KtWinGauge* m_pkEndCap = nullptr;
};
