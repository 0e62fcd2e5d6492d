/*
 * Shows a text for a set time and then fades it out, stepping once per downward update by the
 * frame clock's delta.
 */
#include "client/windows/travel/InformTextNode.h"

#include <cmath>

#include "client/shell/KtFrameClock.h"

namespace {

constexpr float kHalfPi = 1.5707963705062866f;

// The fade level falls by this many times the frame delta: a fade lasts half a second.
constexpr float kFadeRate = 2.0f;

} // namespace

InformTextNode::InformTextNode(KtFont* pkFont)
    : KtTextNode(pkFont), m_fDisplayTime(kNoFade), m_fFadeLevel(1.0f) {}

InformTextNode::~InformTextNode() = default;

void InformTextNode::Show(float fSeconds) {
    m_fDisplayTime = fSeconds;
    m_fFadeLevel = 1.0f;
    SetAlpha(1.0f);
}

void InformTextNode::CopyFrom(const InformTextNode& kOther) {
    m_fDisplayTime = kOther.m_fDisplayTime;
    m_fFadeLevel = kOther.m_fFadeLevel;
    SetText(kOther.GetText());
    float fRed = 0.0f;
    float fGreen = 0.0f;
    float fBlue = 0.0f;
    kOther.GetColor(fRed, fGreen, fBlue);
    SetColor(fRed, fGreen, fBlue);
    SetAlpha(m_fFadeLevel);
}

void InformTextNode::UpdateDownward(float fTime, bool bUpdateControllers) {
    if (bUpdateControllers) {
        Step(GetFrameClock().m_fDelta);
    }
    KtTextNode::UpdateDownward(fTime, bUpdateControllers);
}

// Display time runs out first, and the step that ends it does not fade yet. With 0.01 s left and a
// delta of 0.05, the level stays 1; the next step lowers it to 0.9.
void InformTextNode::Step(float fDelta) {
    if (m_fDisplayTime >= kNoFade) {
        return;
    }
    if (m_fDisplayTime > 0.0f) {
        m_fDisplayTime -= fDelta;
        return;
    }
    if (m_fFadeLevel <= 0.0f) {
        return;
    }
    m_fFadeLevel -= kFadeRate * fDelta;
    if (m_fFadeLevel <= 0.0f) {
        m_fFadeLevel = 0.0f;
        SetAlpha(0.0f);
    } else {
        // The sine keeps the text bright early in the fade: level 0.5 gives an alpha of about
        // 0.71.
        SetAlpha(std::sin(kHalfPi * m_fFadeLevel));
    }
}
