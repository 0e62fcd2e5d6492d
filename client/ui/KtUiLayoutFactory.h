#pragma once

// The layout factory the services' layout placer uses (client/services/KtLayoutFactory.h),
// over the window foundation: image sets cut from layout nodes (KtImageSet), node rectangles
// of the layout scene (KtLayout::GetSceneNodeRect) and the factories of the window classes.
// A plain button is a close button (it hides its parent when clicked); an area button is a
// button without images. Texts take the font of their font slot. An image set handed out
// carries one reference for the caller, which ReleaseImageSet drops.

#include <cstdint>

#include "client/services/KtLayoutFactory.h"

class KtUiLayoutFactory : public KtLayoutFactory {
public:
    // Instance
    //   The program's one KtUiLayoutFactory, which the client's start-up wiring installs.
    static KtUiLayoutFactory& Instance();

    // CreateImageSetFromLayout
    //   KtImageSet::CreateFromLayout with the node's own texture, with a reference for the
    //   caller; bWithoutAlpha drops the node's alpha property from the frame. Null when the
    //   node is missing.
    KtImageSet* CreateImageSetFromLayout(NiNode* pkScene, const char* pcNode, std::int32_t& iX,
                                         std::int32_t& iY, bool bWithoutAlpha) override;

    // AddFrameFromLayout
    //   KtImageSet::AddFrameFromLayout; false for a null set or a missing node.
    bool AddFrameFromLayout(KtImageSet* pkSet, NiNode* pkScene, const char* pcNode) override;

    // GetFirstFrameSize
    //   Frame 0's full width and height; false for a null set or one without frames.
    bool GetFirstFrameSize(const KtImageSet* pkSet, std::int32_t& iW,
                           std::int32_t& iH) const override;

    // ReleaseImageSet
    //   Drops the caller's reference; nothing for null.
    void ReleaseImageSet(KtImageSet* pkSet) override;

    // GetNodeRect
    //   KtLayout::GetSceneNodeRect of the scene.
    bool GetNodeRect(NiNode* pkScene, const char* pcNode, std::int32_t& iX, std::int32_t& iY,
                     std::int32_t& iW, std::int32_t& iH) override;

    // CreateImageWin
    //   KtWinImage::CreateImageWin; null on failure.
    KtWin* CreateImageWin(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                          const char* pcName, std::uint32_t uiId) override;

    // CreateButton
    //   KtWinBut::CreateButton; null on failure.
    KtWin* CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        std::uint32_t uiCommandId, const char* pcName, std::uint32_t uiId) override;

    // CreatePlainButton
    //   KtWinCloseBut::CreateCloseButton; null on failure.
    KtWin* CreatePlainButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                             KtWin* pkParent) override;

    // CreateAreaButton
    //   KtWinBut::CreateButtonNoImage; null for a negative size or on failure.
    KtWin* CreateAreaButton(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                            KtWin* pkParent, std::uint32_t uiCommandId, const char* pcName,
                            std::uint32_t uiId) override;

    // CreateLayoutButton
    //   KtWinLayoutBut::CreateButton with the command id and, as its right-click command, the
    //   id (a layout button has no name); null on failure.
    KtWin* CreateLayoutButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                              std::uint32_t uiCommandId, const char* pcName,
                              std::uint32_t uiId) override;

    // CreateText
    //   KtWinText::CreateText with the font of the slot; null for a negative size or on
    //   failure.
    KtWin* CreateText(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                      std::uint32_t uiFontSlot, KtWin* pkParent, const char* pcName,
                      std::uint32_t uiId) override;

    // CreateMarkupText
    //   KtWinMarkupText::CreateMarkupText with the font of the slot (fit to width when
    //   iFitToWidth is not 0); null for a negative size or on failure.
    KtWin* CreateMarkupText(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                            std::uint32_t uiFontSlot, KtWin* pkParent, const char* pcName,
                            std::uint32_t uiId, std::uint32_t uiByteLimit, std::int32_t iFitToWidth,
                            KtWin* pkTooltipSource, std::uint32_t uiMargin) override;

    // GetSharedMarkupWin
    //   The shared multi-line tooltip window (GetMultiLineTextWin), or null.
    KtWin* GetSharedMarkupWin() override;

    // CreateInputWin
    //   KtWinInput::CreateInputWin (the flags true when not 0); null for a negative size,
    //   length or key flags, or on failure.
    KtWin* CreateInputWin(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                          KtWin* pkParent, std::int32_t iStyle, std::int32_t iMaxLength,
                          std::int32_t iKeyFlags, std::int32_t iClearAfterCommit,
                          std::uint32_t uiFontSlot, std::int32_t iClickToFocus) override;

    // DestroyWindow
    //   KtWindowManager::DestroyWindow; nothing for null.
    void DestroyWindow(KtWin* pkWin) override;
};
