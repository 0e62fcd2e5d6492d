#include "client/ui/KtCaretTextNode.h"

#include "platform/system/Win32Types.h"

namespace {

// The format word's horizontal alignment: its low nibble, 1 left, 3 right.
constexpr std::uint32_t kAlignMask = 0x0F;
constexpr std::uint32_t kAlignLeft = 1;
constexpr std::uint32_t kAlignRight = 3;

} // namespace

KtCaretTextNode::KtCaretTextNode(KtFont* pkFont) : KtTextNode(pkFont), m_ucCaretFlag(1) {}

KtCaretTextNode::~KtCaretTextNode() = default;

void KtCaretTextNode::SetText(const char* pcText) {
    if (m_kText.Equals(pcText)) {
        return;
    }
    KtTextNode::SetText(pcText);
    if (!GetCaretFlag()) {
        return;
    }
    SIZE kSize = {0, 0};
    KtFont* pkFont = GetFont();
    if (pkFont == nullptr || m_kText.IsEmpty() ||
        !pkFont->GetTextExtent(m_kText.Get(), m_kText.GetLength(), kSize)) {
        kSize.cx = 0;
    }
    FitToRect(kSize.cx);
}

void KtCaretTextNode::SetRect(const std::int32_t* piRect) {
    if (piRect == nullptr) {
        return;
    }
    const std::int32_t* piCurrent = GetRect();
    if (piCurrent[0] == piRect[0] && piCurrent[1] == piRect[1] && piCurrent[2] == piRect[2] &&
        piCurrent[3] == piRect[3]) {
        return;
    }
    KtTextNode::SetRect(piRect);
    if (!GetCaretFlag()) {
        return;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    KtFont* pkFont = GetFont();
    if (pkFont == nullptr ||
        !pkFont->MeasureText(m_kText.Get(), m_kText.GetLength(), iWidth, iHeight, m_iLayoutOption,
                             GetWrap(), GetMarkup(), GetRect())) {
        iWidth = 0;
    }
    FitToRect(iWidth);
}

void KtCaretTextNode::FitToRect(std::int32_t iTextWidth) {
    const std::int32_t* piRect = GetRect();
    const std::int64_t iRectWidth =
        static_cast<std::int64_t>(piRect[2]) - static_cast<std::int64_t>(piRect[0]);
    const bool bOverlong = static_cast<std::int64_t>(iTextWidth) > iRectWidth;
    SetClip(bOverlong);
    SetFormat((GetFormat() & ~kAlignMask) | (bOverlong ? kAlignRight : kAlignLeft));
}
