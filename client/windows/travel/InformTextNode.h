#pragma once

// The text node of the notice windows: one line that stays fully visible for a display time and
// then fades out by itself over half a second, its alpha following sin(pi/2 x fade level) so
// that it falls slowly at first and quickly at the end. A display time of kNoFade or more never
// runs out. Callers set the text and colour with KtTextNode's operations, then start the line
// with Show.

#include "client/ui/KtFont.h"
#include "client/ui/KtTextNode.h"

class InformTextNode : public KtTextNode {
    NiDeclareTypeRecord(InformTextNode, KtTextNode);

public:
    // A display time of this or more does not run out: the line never fades.
    static constexpr float kNoFade = 1000000.0f;

    // InformTextNode
    //   KtTextNode's on pkFont (may be null), display time kNoFade, fade level 1.
    explicit InformTextNode(KtFont* pkFont);

    // ~InformTextNode
    //   KtTextNode's.
    ~InformTextNode() override;

    // Show
    //   Display time fSeconds, fade level 1, alpha 1; the text stays. A display time of 0 or
    //   below starts the fade on the next frame.
    void Show(float fSeconds);

    // CopyFrom
    //   Takes over kOther's display time, fade level, text and colour (red, green, blue), then
    //   sets the alpha to the copied fade level.
    void CopyFrom(const InformTextNode& kOther);

    // UpdateDownward
    //   The frame's scene update: first the line's own step at the frame delta published by
    //   the application (GetFrameClock), then KtTextNode's update. Below kNoFade a display time
    //   above 0 falls by the delta; once it is used up the fade level falls by twice the delta
    //   down to 0 and the alpha becomes sin(pi/2 x fade level). Only an update that runs the
    //   controllers is a frame: the transform-only updates windows make after moving or
    //   showing (time 0, no controllers) leave the line as it is.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;

    // SetDisplayTime / GetDisplayTime
    //   The seconds the line stays fully visible (kNoFade or more: for good).
    void SetDisplayTime(float fSeconds) { m_fDisplayTime = fSeconds; }
    float GetDisplayTime() const { return m_fDisplayTime; }

    // GetFadeLevel
    //   1 while visible, falling to 0 while fading.
    float GetFadeLevel() const { return m_fFadeLevel; }

private:
    // Step
    //   One frame of the display time and the fade at fDelta seconds.
    void Step(float fDelta);

    float m_fDisplayTime;
    float m_fFadeLevel;
};

using InformTextNodePtr = NiRefPtr<InformTextNode>;
