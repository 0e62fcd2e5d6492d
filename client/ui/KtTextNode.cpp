/*
 * Extends the text layer with a measured text size, taken from the font at the moment SetText
 * changes the text.
 */
#include "client/ui/KtTextNode.h"

KtTextNode::KtTextNode(KtFont* pkFont)
    : KtTextLayer(nullptr), m_iAlignFlags(kInitialAlignFlags), m_spNodeFont(pkFont),
      m_iTextWidth(0), m_iTextHeight(0), m_ucFlag(0) {
    // The base was built without a font, so this call registers the node, makes its page slots and
    // turns the text white and opaque.
    SetFont(pkFont);
    SetFormat(kDefaultFormat);
}

KtTextNode::~KtTextNode() = default;

std::uint64_t KtTextNode::ms_uiTextLayoutCount = 0;

void KtTextNode::SetText(const char* pcText) {
    if (m_kText.Equals(pcText)) {
        return;
    }
    m_kText.Assign(pcText);
    m_bDirty = true;
    ms_uiTextLayoutCount++;
    // Zeroed before the early return so that no earlier text's size remains. Wrap, markup,
    // rectangle and line gap count only as they stand now, so set them before the text.
    m_iTextWidth = 0;
    m_iTextHeight = 0;
    KtFont* pkFont = GetFont();
    if (m_kText.IsEmpty() || pkFont == nullptr) {
        return;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    if (pkFont->MeasureText(m_kText.Get(), m_kText.GetLength(), iWidth, iHeight, m_iLayoutOption,
                            GetWrap(), GetMarkup(), GetRect())) {
        m_iTextWidth = iWidth;
        m_iTextHeight = iHeight;
    }
}

void KtTextNode::SetOutline(std::int32_t iOutline) {
    if (m_iOutline != iOutline) {
        m_iOutline = iOutline;
        m_bDirty = true;
    }
}
