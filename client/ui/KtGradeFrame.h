#pragma once

// The grade frame of an item slot: two flat colour quads behind the icon. The outer one
// (-1, -1, 34 x 34) draws a one-pixel border around the 32 x 32 icon in the item's grade
// colour, the inner one (0, 0, 32 x 32) its ground: black, or the row's fill colour when it
// gives one. Both take their vertex colours as emissive light only.

#include <cstdint>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefPtr.h"

class NiNode;

class KtGradeFrame {
public:
    // KtGradeFrame
    //   A frame without quads; both hidden.
    KtGradeFrame();

    // ~KtGradeFrame
    //   Releases both quads.
    ~KtGradeFrame();

    KtGradeFrame(const KtGradeFrame&) = delete;
    KtGradeFrame& operator=(const KtGradeFrame&) = delete;

    // Create
    //   Builds the outer and inner quads, black and opaque, hidden, and attaches them to
    //   pkSlot (which draws them before its later children). Nothing for a null slot.
    void Create(NiNode* pkSlot);

    // SetColors
    //   Components 0-255. A border of (0, 0, 0) hides both quads; otherwise the outer quad
    //   takes the border colour, the inner one black, and both show. Then a fill other than
    //   (0, 0, 0) shows the inner quad in that colour.
    void SetColors(std::uint32_t uiRed1, std::uint32_t uiGreen1, std::uint32_t uiBlue1,
                   std::uint32_t uiRed2, std::uint32_t uiGreen2, std::uint32_t uiBlue2);

    // SetShow
    //   Each quad follows bShow while its shown flag is set; a quad whose flag is clear stays
    //   hidden.
    void SetShow(bool bShow);

    // GetOuterQuad / GetInnerQuad
    //   The border and ground quads (null before Create).
    NiScreenElements* GetOuterQuad() const { return m_spOuterQuad; }
    NiScreenElements* GetInnerQuad() const { return m_spInnerQuad; }

    // IsOuterShown / IsInnerShown
    //   The shown flags SetColors leaves.
    bool IsOuterShown() const { return m_bOuterShown; }
    bool IsInnerShown() const { return m_bInnerShown; }

private:
    NiRefPtr<NiScreenElements> m_spOuterQuad;
    NiRefPtr<NiScreenElements> m_spInnerQuad;
    bool m_bOuterShown;
    bool m_bInnerShown;
};
