#include "client/services/KtLayout.h"

#include <memory>
#include <string>

#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"

namespace {

// The caller's reference to an image set, dropped whether or not a window took the set.
struct ImageSetRelease {
    KtLayoutFactory* pkFactory;
    void operator()(KtImageSet* pkSet) const { pkFactory->ReleaseImageSet(pkSet); }
};
using ImageSetRef = std::unique_ptr<KtImageSet, ImageSetRelease>;

// MakeImageSet
//   The node's image set and position from the factory; an empty reference when it fails.
ImageSetRef MakeImageSet(KtLayoutFactory& kFactory, NiNode* pkScene, const char* pcNode,
                         std::int32_t& iX, std::int32_t& iY, bool bWithoutAlpha) {
    iX = 0;
    iY = 0;
    KtImageSet* pkSet = pcNode != nullptr ? kFactory.CreateImageSetFromLayout(pkScene, pcNode, iX,
                                                                              iY, bWithoutAlpha)
                                          : nullptr;
    return ImageSetRef(pkSet, ImageSetRelease{&kFactory});
}

// DressText
//   Sets the alignment, the colour and the text of a new text window, in that order.
void DressText(KtWinAccess& kAccess, KtWin* pkText, const NiColorRGBA& kColour,
               std::uint32_t uiAlign, const char* pcText) {
    kAccess.SetTextAlign(pkText, uiAlign);
    kAccess.SetTextColour(pkText, kColour);
    kAccess.SetText(pkText, pcText);
}

} // namespace

KtLayout::KtLayout() : m_iOriginX(0), m_iOriginY(0), m_pkParent(nullptr) {}

KtLayout::~KtLayout() = default;

// SetOrigin
//   Stores the point subtracted from every node position.
void KtLayout::SetOrigin(std::int32_t iX, std::int32_t iY) {
    m_iOriginX = iX;
    m_iOriginY = iY;
}

// AddPlainImage
//   The image window, or null when the node or the window fails.
KtWin* KtLayout::AddPlainImage(const char* pcNode, bool bWithoutAlpha) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    if (pkFactory == nullptr) {
        return nullptr;
    }
    std::int32_t iX;
    std::int32_t iY;
    const ImageSetRef kSet = MakeImageSet(*pkFactory, m_spScene, pcNode, iX, iY, bWithoutAlpha);
    if (!kSet) {
        return nullptr;
    }
    return pkFactory->CreateImageWin(iX - m_iOriginX, iY - m_iOriginY, kSet.get(), m_pkParent,
                                     nullptr, 0);
}

// AddCommandButton
//   The push button, or null when the node or the button fails; missing state nodes are
//   left out of its frames.
KtWin* KtLayout::AddCommandButton(std::uint32_t uiCommandId, const char* pcNode,
                                  const char* pcState1, const char* pcState2, const char* pcState3,
                                  bool bWithoutAlpha) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    if (pkFactory == nullptr) {
        return nullptr;
    }
    std::int32_t iX;
    std::int32_t iY;
    const ImageSetRef kSet = MakeImageSet(*pkFactory, m_spScene, pcNode, iX, iY, bWithoutAlpha);
    if (!kSet) {
        return nullptr;
    }
    for (const char* pcState : {pcState1, pcState2, pcState3}) {
        if (pcState != nullptr) {
            pkFactory->AddFrameFromLayout(kSet.get(), m_spScene, pcState);
        }
    }
    return pkFactory->CreateButton(iX - m_iOriginX, iY - m_iOriginY, kSet.get(), m_pkParent,
                                   uiCommandId, nullptr, 0);
}

// AddButton
//   The plain button, or null when the node or the button fails.
KtWin* KtLayout::AddButton(const char* pcNode, const char* pcState1, const char* pcState2) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    if (pkFactory == nullptr) {
        return nullptr;
    }
    std::int32_t iX;
    std::int32_t iY;
    const ImageSetRef kSet = MakeImageSet(*pkFactory, m_spScene, pcNode, iX, iY, false);
    if (!kSet) {
        return nullptr;
    }
    for (const char* pcState : {pcState1, pcState2}) {
        if (pcState != nullptr) {
            pkFactory->AddFrameFromLayout(kSet.get(), m_spScene, pcState);
        }
    }
    return pkFactory->CreatePlainButton(iX - m_iOriginX, iY - m_iOriginY, kSet.get(), m_pkParent);
}

// AddAreaButton
//   The area button, or null when the node or the button fails.
KtWin* KtLayout::AddAreaButton(std::uint32_t uiCommandId, const char* pcNode) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    std::int32_t iX;
    std::int32_t iY;
    std::int32_t iW;
    std::int32_t iH;
    if (pkFactory == nullptr || !GetNodeRect(m_spScene, pcNode, iX, iY, iW, iH)) {
        return nullptr;
    }
    return pkFactory->CreateAreaButton(iX - m_iOriginX, iY - m_iOriginY, iW, iH, m_pkParent,
                                       uiCommandId, nullptr, 0);
}

// AddStateButton
//   The push button of the state frames, or null.
KtWin* KtLayout::AddStateButton(std::uint32_t uiCommandId, const char* pcPrefix, bool bWithoutAlpha,
                                std::uint32_t uiFrameCount) {
    return AddStateButtonOf(ButtonKind::Push, uiCommandId, pcPrefix, bWithoutAlpha, uiFrameCount);
}

// AddLayoutStateButton
//   The layout button of the state frames, or null.
KtWin* KtLayout::AddLayoutStateButton(std::uint32_t uiCommandId, const char* pcPrefix,
                                      bool bWithoutAlpha, std::uint32_t uiFrameCount) {
    return AddStateButtonOf(ButtonKind::Layout, uiCommandId, pcPrefix, bWithoutAlpha, uiFrameCount);
}

// AddStateButtonOf
//   Builds the frames prefix + "Nor", "Click", "Over", "Disble" and the button of eKind; null
//   when the normal frame is missing, when a state frame is missing before uiFrameCount frames
//   are present, or when the button fails.
KtWin* KtLayout::AddStateButtonOf(ButtonKind eKind, std::uint32_t uiCommandId, const char* pcPrefix,
                                  bool bWithoutAlpha, std::uint32_t uiFrameCount) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    if (pkFactory == nullptr || pcPrefix == nullptr) {
        return nullptr;
    }
    const std::string kPrefix = pcPrefix;
    std::int32_t iX;
    std::int32_t iY;
    const ImageSetRef kSet = MakeImageSet(*pkFactory, m_spScene, (kPrefix + kNormalSuffix).c_str(),
                                          iX, iY, bWithoutAlpha);
    if (!kSet) {
        return nullptr;
    }
    std::uint32_t uiPresent = 1;
    for (const char* pcSuffix : kStateSuffixes) {
        if (pkFactory->AddFrameFromLayout(kSet.get(), m_spScene, (kPrefix + pcSuffix).c_str())) {
            uiPresent++;
        } else if (uiFrameCount == uiPresent) {
            break;
        } else {
            return nullptr;
        }
    }
    const std::int32_t iLeft = iX - m_iOriginX;
    const std::int32_t iTop = iY - m_iOriginY;
    if (eKind == ButtonKind::Layout) {
        return pkFactory->CreateLayoutButton(iLeft, iTop, kSet.get(), m_pkParent, uiCommandId,
                                             nullptr, 0);
    }
    return pkFactory->CreateButton(iLeft, iTop, kSet.get(), m_pkParent, uiCommandId, nullptr, 0);
}

// AddText
//   The text window over the node, or null.
KtWin* KtLayout::AddText(const char* pcNode, const char* pcText, float fRed, float fGreen,
                         float fBlue, float fAlpha, std::uint32_t uiAlign) {
    return AddTextWindow(pcNode, pcText, NiColorRGBA(fRed, fGreen, fBlue, fAlpha), uiAlign, 0, 0);
}

// AddTextAt
//   The text window over the node moved left by iDx and up by iDy, or null.
KtWin* KtLayout::AddTextAt(const char* pcNode, const char* pcText, float fRed, float fGreen,
                           float fBlue, float fAlpha, std::uint32_t uiAlign, std::int32_t iDx,
                           std::int32_t iDy) {
    return AddTextWindow(pcNode, pcText, NiColorRGBA(fRed, fGreen, fBlue, fAlpha), uiAlign, iDx,
                         iDy);
}

// AddTextWindow
//   A disabled slot-2 text window at (x - ox - iDx - 2, y - oy - iDy + 2) of the node's size;
//   null when the node or the window fails.
KtWin* KtLayout::AddTextWindow(const char* pcNode, const char* pcText, const NiColorRGBA& kColour,
                               std::uint32_t uiAlign, std::int32_t iDx, std::int32_t iDy) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    KtWinAccess* pkAccess = GetWinAccess();
    std::int32_t iX;
    std::int32_t iY;
    std::int32_t iW;
    std::int32_t iH;
    if (pkFactory == nullptr || pkAccess == nullptr ||
        !GetNodeRect(m_spScene, pcNode, iX, iY, iW, iH)) {
        return nullptr;
    }
    KtWin* pkText = pkFactory->CreateText(iX - m_iOriginX - iDx - 2, iY - m_iOriginY - iDy + 2, iW,
                                          iH, kTextFontSlot, m_pkParent, nullptr, 0);
    if (pkText == nullptr) {
        return nullptr;
    }
    DressText(*pkAccess, pkText, kColour, uiAlign, pcText);
    pkAccess->SetEnabled(pkText, false);
    return pkText;
}

// AddImageWithText
//   The text window inside the node's image, or null.
KtWin* KtLayout::AddImageWithText(const char* pcNode, const char* pcText, std::int32_t iMargin,
                                  float fRed, float fGreen, float fBlue, float fAlpha,
                                  std::uint32_t uiAlign, bool bWithoutAlpha, std::int32_t iDy,
                                  std::int32_t iDx) {
    return AddImageAndText(pcNode, pcText, iMargin, NiColorRGBA(fRed, fGreen, fBlue, fAlpha),
                           uiAlign, bWithoutAlpha, iDx, iDy, false, 0);
}

// AddImageEx
//   The markup text window inside the node's image, or null.
KtWin* KtLayout::AddImageEx(const char* pcNode, const char* pcText, std::int32_t iMargin,
                            float fRed, float fGreen, float fBlue, float fAlpha,
                            std::uint32_t uiAlign, bool bWithoutAlpha, std::int32_t iMarkup) {
    return AddImageAndText(pcNode, pcText, iMargin, NiColorRGBA(fRed, fGreen, fBlue, fAlpha),
                           uiAlign, bWithoutAlpha, 0, 0, true, iMarkup);
}

// AddImageAndText
//   The node's image window at (x - ox, y - oy) and a slot-2 text window at
//   (x - ox - iDx + margin, y - oy + margin + iDy + 2) of the first frame's size less the
//   margin: a markup text that keeps its input, or a plain one that takes none. Answers the
//   text window; null, the image destroyed, when a step fails.
KtWin* KtLayout::AddImageAndText(const char* pcNode, const char* pcText, std::int32_t iMargin,
                                 const NiColorRGBA& kColour, std::uint32_t uiAlign,
                                 bool bWithoutAlpha, std::int32_t iDx, std::int32_t iDy,
                                 bool bMarkup, std::int32_t iMarkup) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    KtWinAccess* pkAccess = GetWinAccess();
    if (pkFactory == nullptr || pkAccess == nullptr) {
        return nullptr;
    }
    std::int32_t iX;
    std::int32_t iY;
    std::int32_t iFrameW = 0;
    std::int32_t iFrameH = 0;
    KtWin* pkImage = nullptr;
    {
        const ImageSetRef kSet = MakeImageSet(*pkFactory, m_spScene, pcNode, iX, iY, bWithoutAlpha);
        if (!kSet || !pkFactory->GetFirstFrameSize(kSet.get(), iFrameW, iFrameH)) {
            return nullptr;
        }
        pkImage = pkFactory->CreateImageWin(iX - m_iOriginX, iY - m_iOriginY, kSet.get(),
                                            m_pkParent, nullptr, 0);
    }
    if (pkImage == nullptr) {
        return nullptr;
    }
    const std::int32_t iLeft = iX - m_iOriginX - iDx + iMargin;
    const std::int32_t iTop = iY - m_iOriginY + iMargin + iDy + 2;
    const std::int32_t iW = iFrameW - iMargin;
    const std::int32_t iH = iFrameH - iMargin;
    KtWin* pkText =
        bMarkup
            ? pkFactory->CreateMarkupText(iLeft, iTop, iW, iH, kTextFontSlot, m_pkParent, nullptr,
                                          0, 0, iMarkup, pkFactory->GetSharedMarkupWin(), 30)
            : pkFactory->CreateText(iLeft, iTop, iW, iH, kTextFontSlot, m_pkParent, nullptr, 0);
    if (pkText == nullptr) {
        pkFactory->DestroyWindow(pkImage);
        return nullptr;
    }
    DressText(*pkAccess, pkText, kColour, uiAlign, pcText);
    if (!bMarkup) {
        pkAccess->SetEnabled(pkText, false);
    }
    return pkText;
}

// AddInputOnImage
//   The node's image window and the input box over it; the box, or null with the image
//   destroyed when a step fails.
KtWin* KtLayout::AddInputOnImage(const char* pcNode, std::int32_t iValueA, std::int32_t iValueB,
                                 bool bWithoutAlpha, std::int32_t iValueC) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    if (pkFactory == nullptr) {
        return nullptr;
    }
    std::int32_t iX;
    std::int32_t iY;
    KtWin* pkImage = nullptr;
    {
        const ImageSetRef kSet = MakeImageSet(*pkFactory, m_spScene, pcNode, iX, iY, bWithoutAlpha);
        if (!kSet) {
            return nullptr;
        }
        pkImage = pkFactory->CreateImageWin(iX - m_iOriginX, iY - m_iOriginY, kSet.get(),
                                            m_pkParent, nullptr, 0);
    }
    if (pkImage == nullptr) {
        return nullptr;
    }
    std::int32_t iRectX;
    std::int32_t iRectY;
    std::int32_t iW;
    std::int32_t iH;
    KtWin* pkInput = nullptr;
    if (GetNodeRect(m_spScene, pcNode, iRectX, iRectY, iW, iH)) {
        pkInput = pkFactory->CreateInputWin(iX - m_iOriginX + 2, iY - m_iOriginY + 4, iW + 10, iH,
                                            m_pkParent, iValueB, iValueA, 1, iValueC, 0, 1);
    }
    if (pkInput == nullptr) {
        pkFactory->DestroyWindow(pkImage);
        return nullptr;
    }
    return pkInput;
}

// GetNodeRect
//   The node's rectangle from the installed factory, else from the scene; false without a
//   scene or a node name, or when the node is missing.
bool KtLayout::GetNodeRect(NiNode* pkScene, const char* pcNode, std::int32_t& iX, std::int32_t& iY,
                           std::int32_t& iW, std::int32_t& iH) {
    iX = 0;
    iY = 0;
    iW = 0;
    iH = 0;
    if (pkScene == nullptr || pcNode == nullptr) {
        return false;
    }
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    if (pkFactory == nullptr) {
        return GetSceneNodeRect(pkScene, pcNode, iX, iY, iW, iH);
    }
    return pkFactory->GetNodeRect(pkScene, pcNode, iX, iY, iW, iH);
}

// CreateTextWin
//   The disabled slot-0 text window over the whole parent, or null.
KtWin* CreateTextWin(KtWin* pkParent, const char* pcText, float fRed, float fGreen, float fBlue,
                     float fAlpha, std::uint32_t uiAlign) {
    KtLayoutFactory* pkFactory = GetLayoutFactory();
    KtWinAccess* pkAccess = GetWinAccess();
    if (pkFactory == nullptr || pkAccess == nullptr || pkParent == nullptr) {
        return nullptr;
    }
    KtWin* pkText =
        pkFactory->CreateText(0, 1, pkAccess->GetWidth(pkParent), pkAccess->GetHeight(pkParent),
                              KtLayout::kTextWinFontSlot, pkParent, nullptr, 0);
    if (pkText == nullptr) {
        return nullptr;
    }
    DressText(*pkAccess, pkText, NiColorRGBA(fRed, fGreen, fBlue, fAlpha), uiAlign, pcText);
    pkAccess->SetEnabled(pkText, false);
    return pkText;
}
