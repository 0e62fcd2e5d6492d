/*
 * Keeps a pointer position in pixels and turns it into the translation of a screen-space quad.
 * SetImageFile loads a texture and hands it to ApplyImage, which makes the quad once and
 * afterwards only changes its base map. SetPosition and Move store the new pixels and call
 * UpdateGeometry, which divides them by the render target's size. Draw needs a renderer, a quad
 * and a show counter above 0.
 */
#include "client/ui/NiCursor.h"

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/target/NiRenderTargetGroup.h"

NiCursor::NiCursor(NiRenderer* pkRenderer) : m_spRenderer(pkRenderer) {}

NiCursor::~NiCursor() {
    // The quad goes before the properties and texture it uses, and the renderer last, so the
    // cursor still holds the renderer while the drawing objects are released.
    m_spQuad = nullptr;
    m_spTexturing = nullptr;
    m_spTexture = nullptr;
    m_spAlpha = nullptr;
    m_spRenderer = nullptr;
}

bool NiCursor::GetTargetSize(const NiRenderer* pkRenderer, std::uint32_t& uiWidth,
                             std::uint32_t& uiHeight) {
    uiWidth = 0;
    uiHeight = 0;
    const NiRenderTargetGroup* pkGroup =
        pkRenderer != nullptr ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (pkGroup == nullptr) {
        return false;
    }
    uiWidth = pkGroup->GetWidth(0);
    uiHeight = pkGroup->GetHeight(0);
    // One zero dimension makes both results 0 and the call fail, so callers can divide by the
    // sizes after a true result.
    if (uiWidth == 0 || uiHeight == 0) {
        uiWidth = 0;
        uiHeight = 0;
        return false;
    }
    return true;
}

void NiCursor::GetViewerStrings(NiPtrArray<char*>& kStrings) {
    kStrings.Add(NiMakeHeaderString(NiGetClassName(this)));
    kStrings.Add(NiMakeUIntString("m_uiFlags", m_uiFlags));
    kStrings.Add(NiMakeUIntString("m_uiHotSpotX", m_uiHotSpotX));
    kStrings.Add(NiMakeUIntString("m_uiHotSpotY", m_uiHotSpotY));
    if (m_spTexture) {
        m_spTexture->GetDebugStrings(kStrings);
    }
    if (m_spQuad) {
        m_spQuad->GetDebugStrings(kStrings);
    }
}

void NiCursor::Show(bool bShow) {
    // Calls add up: after two calls with false from 0, three with true are needed before the
    // cursor is drawn.
    m_iShowCount += bShow ? 1 : -1;
}

bool NiCursor::SetPosition(float, std::int32_t iX, std::int32_t iY) {
    // The rectangle is not consulted here; only Move keeps to it.
    if (iX == m_iX && iY == m_iY) {
        return false;
    }
    m_iX = iX;
    m_iY = iY;
    UpdateGeometry();
    return true;
}

bool NiCursor::Move(float, std::int32_t iDx, std::int32_t iDy) {
    bool bChanged = false;
    // Sums in 64 bits: a step near the ends of the 32-bit range must not wrap.
    const std::int64_t iNewX = static_cast<std::int64_t>(m_iX) + iDx;
    // With a maximum of 800, a step of 10 from 795 is refused and x stays 795, not 799. A step of
    // 0 changes nothing. Only the bound in the step's direction is tested, so a position beyond
    // the maximum can still move back.
    if ((iDx < 0 && iNewX >= m_iXMin) || (iDx > 0 && iNewX < m_iXMax)) {
        m_iX = static_cast<std::int32_t>(iNewX);
        bChanged = true;
    }
    const std::int64_t iNewY = static_cast<std::int64_t>(m_iY) + iDy;
    if ((iDy < 0 && iNewY >= m_iYMin) || (iDy > 0 && iNewY < m_iYMax)) {
        m_iY = static_cast<std::int32_t>(iNewY);
        bChanged = true;
    }
    if (bChanged) {
        UpdateGeometry();
    }
    return bChanged;
}

void NiCursor::Draw() {
    // The counter may be negative, which hides the cursor just as 0 does.
    if (m_iShowCount <= 0 || !m_spRenderer || !m_spQuad) {
        return;
    }
    if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
        m_spRenderer->IsTargetGroupActive()) {
        m_spRenderer->SetScreenSpaceCameraData(nullptr);
    }
    m_spQuad->Draw(m_spRenderer);
}

void NiCursor::SetFlags(std::uint32_t uiFlags) {
    m_uiFlags = uiFlags;
}

bool NiCursor::SetImageFile(const char* pcFileName) {
    if (pcFileName == nullptr) {
        return false;
    }
    NiRefPtr<NiSourceTexture> spTexture =
        NiSourceTexture::Create(pcFileName, NiSourceTexture::GetDefaultFormatPrefs());
    if (!spTexture) {
        return false;
    }
    return ApplyImage(spTexture);
}

bool NiCursor::UpdateGeometry() {
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    if (!m_spQuad || !GetTargetSize(m_spRenderer, uiWidth, uiHeight)) {
        return false;
    }
    // Pixels become fractions of the target: x = 400 on a target 800 wide gives 0.5.
    m_spQuad->SetTranslate(static_cast<float>(m_iX) / static_cast<float>(uiWidth),
                           static_cast<float>(m_iY) / static_cast<float>(uiHeight), 0.5f);
    m_spQuad->Update(0.0f);
    return true;
}

void NiCursor::SetRect(std::int32_t iXMin, std::int32_t iXMax, std::int32_t iYMin,
                       std::int32_t iYMax) {
    // Only the bounds change: a position now outside them stays where it is until the next move.
    m_iXMin = iXMin;
    m_iXMax = iXMax;
    m_iYMin = iYMin;
    m_iYMax = iYMax;
}

bool NiCursor::ApplyImage(NiTexture* pkTexture) {
    if (pkTexture == nullptr) {
        return false;
    }
    m_spTexture = pkTexture;
    if (!m_spTexturing) {
        m_spTexturing = new NiTexturingProperty;
    }
    // The quad refers to this same property object, so changing its base map is enough to give an
    // existing quad a new image.
    m_spTexturing->SetBaseTexture(pkTexture);
    m_spTexturing->SetBaseMapMode(NiTexturingProperty::FILTER_NEAREST);
    m_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    if (!m_spQuad) {
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        // The texture and the texturing property are already stored at this point, but m_spQuad is
        // still null, so a later call tries to make the quad again.
        if (!GetTargetSize(m_spRenderer, uiWidth, uiHeight)) {
            return false;
        }
        m_spAlpha = new NiAlphaProperty;
        m_spAlpha->SetAlphaBlending(true);
        NiRefPtr<NiScreenElementsData> spData =
            new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
        const int iPolygon = spData->Insert(4);
        // An image 32 wide on a target 800 wide gives a quad 0.04 wide. This is worked out only
        // when the quad is made; a later image is stretched over the same rectangle.
        spData->SetRectangle(iPolygon, 0.0f, 0.0f,
                             static_cast<float>(m_uiImageWidth) / static_cast<float>(uiWidth),
                             static_cast<float>(m_uiImageHeight) / static_cast<float>(uiHeight));
        spData->SetColors(iPolygon, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        spData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        spData->UpdateBound();
        m_spQuad = new NiScreenElements(spData);
        m_spQuad->AttachPropertyRef(m_spAlpha);
        m_spQuad->AttachPropertyRef(m_spTexturing);
    }
    m_spQuad->Update(0.0f);
    m_spQuad->UpdateProperties();
    return true;
}
