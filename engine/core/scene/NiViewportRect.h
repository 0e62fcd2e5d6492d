#pragma once

// The part of a render target a camera draws into, in units of the target: 0 to 1 across its
// width, 0 at the bottom and 1 at the top.
class NiViewportRect {
public:
    NiViewportRect() = default;
    NiViewportRect(float fLeft, float fRight, float fTop, float fBottom)
        : m_left(fLeft), m_right(fRight), m_top(fTop), m_bottom(fBottom) {}

    bool operator==(const NiViewportRect& kOther) const = default;

    float m_left = 0.0f;
    float m_right = 1.0f;
    float m_top = 1.0f;
    float m_bottom = 0.0f;
};
