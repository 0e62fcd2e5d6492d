/*
 * Turns one text into quads, one per page of the font's glyph atlas, and hangs them under the
 * node. Setters such as SetText and SetRect only store a value and raise m_bDirty; the next
 * UpdateDownward that finds the node visible calls Rebuild, which empties the old quads, has the
 * font lay the text out into the page slots and attaches the quads it used. The slots belong to
 * the current font, so SetFont replaces them. m_iPageQuadCount has to match the slot array,
 * because the loops over the slots run by it.
 */
#include "client/ui/KtTextLayer.h"

#include <new>

#include "engine/core/geometry/NiScreenElementsData.h"

// Alpha starts at 0 and there is neither font nor slot, so a text given here shows nothing until
// SetFont supplies them; the text itself survives that call.
KtTextLayer::KtTextLayer(const char* pcText)
    : m_iOutline(0), m_iLayoutOption(0), m_bDirty(false), m_aiRect{0, 0, 1600, 1200},
      m_iPageQuadCount(0), m_afColor{0.0f, 0.0f, 0.0f}, m_fAlpha(0.0f), m_uiFormat(kDefaultFormat),
      m_bWrap(false), m_bMarkup(false), m_bClip(false) {
    if (pcText != nullptr) {
        m_kText.Assign(pcText);
        m_bDirty = true;
    }
}

KtTextLayer::~KtTextLayer() {
    // The font knows this node by its address, so the registration has to be withdrawn before the
    // node is gone.
    if (m_spFont != nullptr) {
        m_spFont->UnregisterTextNode(this);
    }
    ReleasePageQuads();
}

void KtTextLayer::ReleasePageQuads() {
    // A quad in use is also a child of this node, so it is detached while its slot still points to
    // it; after the reset below no slot could name it.
    for (std::int32_t i = 0; i < m_iPageQuadCount; i++) {
        KtTextPageQuad& kSlot = m_spPageQuads[static_cast<std::size_t>(i)];
        if (kSlot.bUsed && kSlot.spQuad != nullptr) {
            DetachChild(kSlot.spQuad);
        }
    }
    m_spPageQuads.reset();
    m_iPageQuadCount = 0;
}

void KtTextLayer::ResizePageQuads(std::int32_t iCount) {
    ReleasePageQuads();
    if (iCount <= 0) {
        return;
    }
    m_spPageQuads.reset(new (std::nothrow) KtTextPageQuad[static_cast<std::size_t>(iCount)]);
    // A failed allocation leaves a count of 0, so the slot loops and GetPageQuad never index a
    // null array.
    m_iPageQuadCount = m_spPageQuads ? iCount : 0;
}

const KtTextPageQuad* KtTextLayer::GetPageQuad(std::int32_t iPage) const {
    return iPage >= 0 && iPage < m_iPageQuadCount ? &m_spPageQuads[static_cast<std::size_t>(iPage)]
                                                  : nullptr;
}

// An unchanged font gets no early return: it is unregistered, registered again, and the slots and
// the look are still reset. Colour, alpha and outline therefore have to be set after this call; an
// outline of 2 set before it ends as 0.
void KtTextLayer::SetFont(KtFont* pkFont) {
    if (m_spFont != nullptr) {
        m_spFont->UnregisterTextNode(this);
    }
    if (pkFont != nullptr) {
        pkFont->RegisterTextNode(this);
    }
    m_spFont = pkFont;
    ResizePageQuads(pkFont != nullptr ? static_cast<std::int32_t>(pkFont->GetAtlas().GetPageLimit())
                                      : 0);
    m_afColor[0] = 1.0f;
    m_afColor[1] = 1.0f;
    m_afColor[2] = 1.0f;
    m_fAlpha = 1.0f;
    m_iOutline = 0;
    m_bDirty = true;
}

void KtTextLayer::SetText(const char* pcText) {
    if (m_kText.Equals(pcText)) {
        return;
    }
    m_kText.Assign(pcText);
    m_bDirty = true;
}

void KtTextLayer::SetColor(float fRed, float fGreen, float fBlue) {
    if (m_afColor[0] == fRed && m_afColor[1] == fGreen && m_afColor[2] == fBlue) {
        return;
    }
    m_afColor[0] = fRed;
    m_afColor[1] = fGreen;
    m_afColor[2] = fBlue;
    m_bDirty = true;
}

void KtTextLayer::GetColor(float& fRed, float& fGreen, float& fBlue) const {
    fRed = m_afColor[0];
    fGreen = m_afColor[1];
    fBlue = m_afColor[2];
}

void KtTextLayer::SetAlpha(float fAlpha) {
    if (m_fAlpha == fAlpha) {
        return;
    }
    m_fAlpha = fAlpha;
    m_bDirty = true;
}

void KtTextLayer::SetRect(const std::int32_t* piRect) {
    if (piRect != nullptr) {
        SetRectValues(piRect[0], piRect[1], piRect[2], piRect[3]);
    }
}

void KtTextLayer::SetRectValues(std::int32_t iLeft, std::int32_t iTop, std::int32_t iRight,
                                std::int32_t iBottom) {
    if (m_aiRect[0] == iLeft && m_aiRect[1] == iTop && m_aiRect[2] == iRight &&
        m_aiRect[3] == iBottom) {
        return;
    }
    m_aiRect[0] = iLeft;
    m_aiRect[1] = iTop;
    m_aiRect[2] = iRight;
    m_aiRect[3] = iBottom;
    m_bDirty = true;
}

void KtTextLayer::SetFormat(std::uint32_t uiFormat) {
    if (m_uiFormat != uiFormat) {
        m_uiFormat = uiFormat;
        m_bDirty = true;
    }
}

void KtTextLayer::SetWrap(bool bWrap) {
    if (m_bWrap != bWrap) {
        m_bWrap = bWrap;
        m_bDirty = true;
    }
}

void KtTextLayer::SetMarkup(bool bMarkup) {
    if (m_bMarkup != bMarkup) {
        m_bMarkup = bMarkup;
        m_bDirty = true;
    }
}

void KtTextLayer::SetClip(bool bClip) {
    // Clipping does not alter the layout, so no rebuild is requested; quads attached later take
    // the stored flag in Rebuild.
    m_bClip = bClip;
    for (std::int32_t i = 0; i < m_iPageQuadCount; i++) {
        KtTextPageQuad& kSlot = m_spPageQuads[static_cast<std::size_t>(i)];
        if (kSlot.bUsed && kSlot.spQuad != nullptr) {
            kSlot.spQuad->SetClip(bClip);
        }
    }
}

void KtTextLayer::Rebuild() {
    // Slots keep their quads from one rebuild to the next, so the old glyphs are removed and bUsed
    // is cleared; otherwise a page the new text no longer needs would still count as used.
    for (std::int32_t i = 0; i < m_iPageQuadCount; i++) {
        KtTextPageQuad& kSlot = m_spPageQuads[static_cast<std::size_t>(i)];
        if (kSlot.bUsed && kSlot.spQuad != nullptr) {
            auto* pkData = static_cast<NiScreenElementsData*>(kSlot.spQuad->GetModelData());
            if (pkData != nullptr) {
                pkData->RemoveAll();
            }
            DetachChild(kSlot.spQuad);
        }
        kSlot.bUsed = false;
    }
    if (m_kText.IsEmpty() || m_spFont == nullptr) {
        return;
    }
    // The font may reset its atlas during a layout (and give this node new page slots): the
    // slots are read afresh for each layout, and a failed layout touches nothing more.
    KtFontPtr spFont = m_spFont;
    // With an outline of 2, this pass lays out black glyphs with offsets 2 and 2, and the next one
    // the coloured glyphs with 0 and 0. Both go into the same slots, so the black copy has to come
    // first for the text to follow it.
    if (m_iOutline > 0) {
        const int iShadow = spFont->LayoutText(
            m_spPageQuads.get(), m_iPageQuadCount, m_aiRect, m_kText.Get(), 0.0f, 0.0f, 0.0f,
            m_fAlpha, m_bWrap, m_bMarkup, m_iOutline, m_iOutline, m_uiFormat, m_iLayoutOption);
        if (iShadow != KtFont::LAYOUT_DONE) {
            return;
        }
    }
    const int iResult = spFont->LayoutText(
        m_spPageQuads.get(), m_iPageQuadCount, m_aiRect, m_kText.Get(), m_afColor[0], m_afColor[1],
        m_afColor[2], m_fAlpha, m_bWrap, m_bMarkup, 0, 0, m_uiFormat, m_iLayoutOption);
    if (iResult != KtFont::LAYOUT_DONE) {
        return;
    }
    for (std::int32_t i = 0; i < m_iPageQuadCount; i++) {
        KtTextPageQuad& kSlot = m_spPageQuads[static_cast<std::size_t>(i)];
        if (!kSlot.bUsed || kSlot.spQuad == nullptr) {
            continue;
        }
        auto* pkData = static_cast<NiScreenElementsData*>(kSlot.spQuad->GetModelData());
        if (pkData != nullptr) {
            // The layout has rewritten positions, texture coordinates and colours, so all three
            // are flagged as changed and the bound is computed again from the new vertices.
            pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK |
                                  NiGeometryData::COLOR_MASK);
            pkData->UpdateBound();
        }
        kSlot.spQuad->SetClip(m_bClip);
        AttachChild(kSlot.spQuad);
        // Runs after the attach because the quad inherits property state from its new parents.
        kSlot.spQuad->UpdateProperties();
    }
}

void KtTextLayer::UpdateDownward(float fTime, bool bUpdateControllers) {
    if (m_bDirty) {
        // Hidden here or above: the text waits until it can be seen.
        bool bHidden = false;
        for (const NiAVObject* pkObject = this; pkObject != nullptr && !bHidden;
             pkObject = pkObject->GetParent()) {
            bHidden = pkObject->GetAppCulled();
        }
        if (!bHidden) {
            Rebuild();
            // Cleared whether or not the layout succeeded, so a failing text is not laid out again
            // on each update but waits for the next change.
            m_bDirty = false;
        }
    }
    // Comes after the rebuild so that newly attached quads are updated in this same pass.
    NiNode::UpdateDownward(fTime, bUpdateControllers);
}
