/*
 * Builds two stacked quads and keeps a shown flag for each, so that what the colours call for is
 * separate from whether the slot is currently visible. Create comes first, SetColors then decides
 * the flags and colours, and SetShow hides or restores only the quads whose flag is set. The quads
 * are held by reference here as well as attached to the slot node.
 */
#include "client/ui/KtGradeFrame.h"

#include "client/ui/KtScreenQuad.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// MakeColorQuad
//   An untextured quad over the rectangle, black and opaque, lit by its vertex colours as
//   emissive light only, hidden.
NiRefPtr<NiScreenElements> MakeColorQuad(float fLeft, float fTop, float fWidth, float fHeight) {
    NiRefPtr<NiScreenElementsData> spData = KtScreenQuad::CreateRectQuad(
        static_cast<std::uint32_t>(fWidth), static_cast<std::uint32_t>(fHeight));
    // CreateRectQuad receives only the size; this call places the quad, including at the negative
    // corner of the outer one.
    spData->SetRectangle(0, fLeft, fTop, fWidth, fHeight);
    spData->SetColors(0, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    spData->UpdateBound();
    NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(spData);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spQuad->AttachPropertyRef(spColors);
    spQuad->SetAppCulled(true);
    return spQuad;
}

// SetQuadColor
//   Colours the quad's polygon with 0-255 components, opaque.
void SetQuadColor(NiScreenElements* pkQuad, std::uint32_t uiRed, std::uint32_t uiGreen,
                  std::uint32_t uiBlue) {
    // Before Create the quads are null, so SetColors then only records the flags and the colours
    // are lost.
    if (pkQuad == nullptr) {
        return;
    }
    NiScreenElementsData* pkData = pkQuad->GetScreenElementsData();
    if (pkData != nullptr) {
        // Maps 0-255 to 0-1, so 255 becomes 1.0 and 51 becomes 0.2.
        pkData->SetColors(0, NiColorRGBA(static_cast<float>(uiRed) / 255.0f,
                                         static_cast<float>(uiGreen) / 255.0f,
                                         static_cast<float>(uiBlue) / 255.0f, 1.0f));
    }
}

// ShowQuad
//   Clears (true) or sets the quad's hidden flag.
void ShowQuad(NiScreenElements* pkQuad, bool bShow) {
    if (pkQuad != nullptr) {
        pkQuad->SetAppCulled(!bShow);
    }
}

} // namespace

KtGradeFrame::KtGradeFrame() : m_bOuterShown(false), m_bInnerShown(false) {}

KtGradeFrame::~KtGradeFrame() = default;

void KtGradeFrame::Create(NiNode* pkSlot) {
    if (pkSlot == nullptr) {
        return;
    }
    // Starting at -1 with size 34 ends at 33, one pixel beyond the 0 to 32 inner quad on every
    // side.
    m_spOuterQuad = MakeColorQuad(-1.0f, -1.0f, 34.0f, 34.0f);
    m_spInnerQuad = MakeColorQuad(0.0f, 0.0f, 32.0f, 32.0f);
    // The outer quad is attached first so that the inner one draws over it and leaves only the
    // border visible.
    pkSlot->AttachChild(m_spOuterQuad);
    pkSlot->AttachChild(m_spInnerQuad);
}

void KtGradeFrame::SetColors(std::uint32_t uiRed1, std::uint32_t uiGreen1, std::uint32_t uiBlue1,
                             std::uint32_t uiRed2, std::uint32_t uiGreen2, std::uint32_t uiBlue2) {
    if (uiRed1 == 0 && uiGreen1 == 0 && uiBlue1 == 0) {
        m_bOuterShown = false;
        m_bInnerShown = false;
        ShowQuad(m_spOuterQuad, false);
        ShowQuad(m_spInnerQuad, false);
    } else {
        m_bOuterShown = true;
        m_bInnerShown = true;
        SetQuadColor(m_spOuterQuad, uiRed1, uiGreen1, uiBlue1);
        // Resets the ground to black, otherwise a fill colour from an earlier call would remain
        // when this one gives none.
        SetQuadColor(m_spInnerQuad, 0, 0, 0);
        ShowQuad(m_spOuterQuad, true);
        ShowQuad(m_spInnerQuad, true);
    }
    // Tested apart from the border, so a fill can show alone: border (0, 0, 0) with fill (0, 0,
    // 255) hides the outer quad and shows a blue ground.
    if (uiRed2 != 0 || uiGreen2 != 0 || uiBlue2 != 0) {
        m_bInnerShown = true;
        ShowQuad(m_spInnerQuad, true);
        SetQuadColor(m_spInnerQuad, uiRed2, uiGreen2, uiBlue2);
    }
}

// The flags are read but not changed, so hiding and showing again brings back the same quads.
void KtGradeFrame::SetShow(bool bShow) {
    if (m_bOuterShown) {
        ShowQuad(m_spOuterQuad, bShow);
    }
    if (m_bInnerShown) {
        ShowQuad(m_spInnerQuad, bShow);
    }
}
