/*
 * Turns the layout placer's requests into calls on the image set, layout and window classes. The
 * methods mostly forward, but first they adapt the interface's plain integers: sizes are checked
 * before they become unsigned, ids are recast, font slots are resolved to fonts and integer flags
 * become bools. The factory has no data members, so its one instance carries no state between
 * calls. An image set obtained here has to be given back through ReleaseImageSet, while windows
 * are removed through DestroyWindow.
 */
#include "client/ui/KtUiLayoutFactory.h"

#include "client/services/Fonts.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinLayoutBut.h"
#include "client/ui/KtWinMarkupText.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"

namespace {

// SlotFont
//   The font of a font slot, or null (also for a slot past the int range).
KtFont* SlotFont(std::uint32_t uiFontSlot) {
    // GetFontSlot is called with an int, so a slot such as 0x80000000 would arrive there as a
    // negative number. It yields a null font instead, which the text factories below pass on as it
    // is.
    if (uiFontSlot > 0x7FFFFFFFu) {
        return nullptr;
    }
    return KtFont::FromSlotFont(GetFontSlot(static_cast<int>(uiFontSlot)));
}

// IsSize
//   Whether both extents are sizes (not negative).
bool IsSize(std::int32_t iW, std::int32_t iH) {
    // The callers cast the extents to unsigned right after this check; without it a width of -1
    // would become 4294967295. Zero passes.
    return iW >= 0 && iH >= 0;
}

// ToId
//   An id of the interface as a window id.
std::int32_t ToId(std::uint32_t uiId) {
    // The bits are kept, so ids above 0x7FFFFFFF come out negative: 0xFFFFFFFF becomes -1.
    return static_cast<std::int32_t>(uiId);
}

// TheFactory
//   The UI's one layout factory.
KtUiLayoutFactory& TheFactory() {
    static KtUiLayoutFactory s_kFactory;
    return s_kFactory;
}

} // namespace

KtImageSet* KtUiLayoutFactory::CreateImageSetFromLayout(NiNode* pkScene, const char* pcNode,
                                                        std::int32_t& iX, std::int32_t& iY,
                                                        bool bWithoutAlpha) {
    // The smart pointer keeps the set alive while this method works on it, and gives up its own
    // reference on every return path.
    NiRefPtr<KtImageSet> spSet = KtImageSet::CreateFromLayout(pkScene, pcNode, iX, iY, nullptr);
    if (spSet == nullptr) {
        return nullptr;
    }
    if (bWithoutAlpha) {
        // Affects frame 0, the one just made from the node. Frames added later through
        // AddFrameFromLayout are not covered by this call.
        spSet->DropAlphaProperty(0);
    }
    // The caller's reference, dropped by ReleaseImageSet.
    spSet->IncRefCount();
    // The raw pointer outlives spSet, whose destructor drops one reference on return. The extra
    // count taken above has to come first, or the set could be deleted before the caller receives
    // it.
    return spSet;
}

bool KtUiLayoutFactory::AddFrameFromLayout(KtImageSet* pkSet, NiNode* pkScene, const char* pcNode) {
    return pkSet != nullptr && pkSet->AddFrameFromLayout(pkScene, pcNode);
}

bool KtUiLayoutFactory::GetFirstFrameSize(const KtImageSet* pkSet, std::int32_t& iW,
                                          std::int32_t& iH) const {
    // A null set and a missing frame 0 both end up as a null pkInfo, so one test covers them. iW
    // and iH are not written in that case.
    const KtImageFrameInfo* pkInfo = pkSet != nullptr ? pkSet->GetFrameInfo(0) : nullptr;
    if (pkInfo == nullptr) {
        return false;
    }
    // Clamps instead of wrapping: a full width of 0x80000000 is reported as 0x7FFFFFFF, not as a
    // negative size that IsSize would later refuse.
    iW = pkInfo->m_uiFullWidth > 0x7FFFFFFFu ? 0x7FFFFFFF
                                             : static_cast<std::int32_t>(pkInfo->m_uiFullWidth);
    iH = pkInfo->m_uiFullHeight > 0x7FFFFFFFu ? 0x7FFFFFFF
                                              : static_cast<std::int32_t>(pkInfo->m_uiFullHeight);
    return true;
}

void KtUiLayoutFactory::ReleaseImageSet(KtImageSet* pkSet) {
    if (pkSet != nullptr) {
        // The set deletes itself when its last reference goes, so the caller must not use pkSet
        // after this unless it holds another reference.
        pkSet->DecRefCount();
    }
}

bool KtUiLayoutFactory::GetNodeRect(NiNode* pkScene, const char* pcNode, std::int32_t& iX,
                                    std::int32_t& iY, std::int32_t& iW, std::int32_t& iH) {
    return KtLayout::GetSceneNodeRect(pkScene, pcNode, iX, iY, iW, iH);
}

KtWin* KtUiLayoutFactory::CreateImageWin(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                         KtWin* pkParent, const char* pcName, std::uint32_t uiId) {
    return KtWinImage::CreateImageWin(iX, iY, pkSet, pkParent, pcName, ToId(uiId));
}

KtWin* KtUiLayoutFactory::CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                       KtWin* pkParent, std::uint32_t uiCommandId,
                                       const char* pcName, std::uint32_t uiId) {
    return KtWinBut::CreateButton(iX, iY, pkSet, pkParent, uiCommandId, pcName, ToId(uiId));
}

KtWin* KtUiLayoutFactory::CreatePlainButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                            KtWin* pkParent) {
    return KtWinCloseBut::CreateCloseButton(iX, iY, pkSet, pkParent);
}

KtWin* KtUiLayoutFactory::CreateAreaButton(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                           std::int32_t iH, KtWin* pkParent,
                                           std::uint32_t uiCommandId, const char* pcName,
                                           std::uint32_t uiId) {
    if (!IsSize(iW, iH)) {
        return nullptr;
    }
    return KtWinBut::CreateButtonNoImage(iX, iY, static_cast<std::uint32_t>(iW),
                                         static_cast<std::uint32_t>(iH), pkParent, uiCommandId,
                                         pcName, ToId(uiId));
}

// The name is ignored because the layout button's factory takes none; uiId still goes through as
// the last argument.
KtWin* KtUiLayoutFactory::CreateLayoutButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                             KtWin* pkParent, std::uint32_t uiCommandId,
                                             const char* /*pcName*/, std::uint32_t uiId) {
    return KtWinLayoutBut::CreateButton(iX, iY, pkSet, pkParent, uiCommandId, ToId(uiId));
}

KtWin* KtUiLayoutFactory::CreateText(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                     std::int32_t iH, std::uint32_t uiFontSlot, KtWin* pkParent,
                                     const char* pcName, std::uint32_t uiId) {
    if (!IsSize(iW, iH)) {
        return nullptr;
    }
    return KtWinText::CreateText(iX, iY, static_cast<std::uint32_t>(iW),
                                 static_cast<std::uint32_t>(iH), SlotFont(uiFontSlot), pkParent,
                                 pcName, ToId(uiId));
}

KtWin* KtUiLayoutFactory::CreateMarkupText(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                           std::int32_t iH, std::uint32_t uiFontSlot,
                                           KtWin* pkParent, const char* pcName, std::uint32_t uiId,
                                           std::uint32_t uiByteLimit, std::int32_t iFitToWidth,
                                           KtWin* pkTooltipSource, std::uint32_t uiMargin) {
    if (!IsSize(iW, iH)) {
        return nullptr;
    }
    // Any non-zero iFitToWidth counts as true, -1 included.
    return KtWinMarkupText::CreateMarkupText(iX, iY, static_cast<std::uint32_t>(iW),
                                             static_cast<std::uint32_t>(iH), SlotFont(uiFontSlot),
                                             pkParent, pcName, ToId(uiId), uiByteLimit,
                                             iFitToWidth != 0, pkTooltipSource, uiMargin);
}

KtWin* KtUiLayoutFactory::GetSharedMarkupWin() {
    return GetMultiLineTextWin();
}

KtWin* KtUiLayoutFactory::CreateInputWin(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                         std::int32_t iH, KtWin* pkParent, std::int32_t iStyle,
                                         std::int32_t iMaxLength, std::int32_t iKeyFlags,
                                         std::int32_t iClearAfterCommit, std::uint32_t uiFontSlot,
                                         std::int32_t iClickToFocus) {
    // The length and key flags are cast to unsigned below, so negative values are refused along
    // with negative sizes. iStyle is not checked: it is a set of bits, and a style with its top
    // bit set is validly negative as an int32. The font slot is handed over as a number here, so
    // SlotFont and its range check play no part.
    if (!IsSize(iW, iH) || iMaxLength < 0 || iKeyFlags < 0) {
        return nullptr;
    }
    return KtWinInput::CreateInputWin(
        iX, iY, static_cast<std::uint32_t>(iW), static_cast<std::uint32_t>(iH), pkParent,
        static_cast<DWORD>(iStyle), static_cast<std::uint32_t>(iMaxLength),
        static_cast<std::uint32_t>(iKeyFlags), iClearAfterCommit != 0, uiFontSlot,
        iClickToFocus != 0);
}

void KtUiLayoutFactory::DestroyWindow(KtWin* pkWin) {
    if (pkWin != nullptr) {
        // Goes through the window manager rather than deleting the window directly, so the manager
        // carries out the removal.
        KtWindowManager::GetInstance().DestroyWindow(pkWin);
    }
}

KtUiLayoutFactory& KtUiLayoutFactory::Instance() {
    return TheFactory();
}
