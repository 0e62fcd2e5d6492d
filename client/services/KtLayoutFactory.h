#pragma once

// What the layout placer (KtLayout) asks of the UI to turn layout nodes into controls: image
// sets cut from the nodes of a layout scene, node rectangles, and the factories of the window
// classes. The UI implements it over KtImageSet, KtLayout's node queries and the factories of
// KtWinImage, KtWinBut, KtWinLayoutBut, KtWinText, KtWinMarkupText and KtWinInput, and
// installs it at start-up; tests install their own. Until one is installed every Add
// operation of KtLayout answers null.
//
// Image sets are reference-counted on the UI side. A set handed out by
// CreateImageSetFromLayout carries one reference for the caller, which the caller drops with
// ReleaseImageSet; a window made with the set takes a reference of its own. Fonts are named
// by their font slot; the UI makes the text with the slot's font (GetFontSlot).

#include <cstdint>

class KtImageSet;
class KtWin;
class NiNode;

class KtLayoutFactory {
public:
    virtual ~KtLayoutFactory() = default;

    // CreateImageSetFromLayout
    //   A new image set whose first frame is the named node's texture area, with the node's
    //   position in iX, iY (KtImageSet::CreateFromLayout); with bWithoutAlpha set the node's
    //   alpha property is not taken over. Null when the node is missing.
    virtual KtImageSet* CreateImageSetFromLayout(NiNode* pkScene, const char* pcNode,
                                                 std::int32_t& iX, std::int32_t& iY,
                                                 bool bWithoutAlpha) = 0;

    // AddFrameFromLayout
    //   Appends the named node's texture area as the set's next frame
    //   (KtImageSet::AddFrameFromLayout); false when the node is missing.
    virtual bool AddFrameFromLayout(KtImageSet* pkSet, NiNode* pkScene, const char* pcNode) = 0;

    // GetFirstFrameSize
    //   The width and height of the set's first frame; false for a set without frames.
    virtual bool GetFirstFrameSize(const KtImageSet* pkSet, std::int32_t& iW,
                                   std::int32_t& iH) const = 0;

    // ReleaseImageSet
    //   Drops the caller's reference to the set; the set goes when no window holds it.
    virtual void ReleaseImageSet(KtImageSet* pkSet) = 0;

    // GetNodeRect
    //   The bounding rectangle of the named node's geometry (KtLayout::GetSceneNodeRect);
    //   false when the node is missing.
    virtual bool GetNodeRect(NiNode* pkScene, const char* pcNode, std::int32_t& iX,
                             std::int32_t& iY, std::int32_t& iW, std::int32_t& iH) = 0;

    // CreateImageWin
    //   An image window showing the set (KtWinImage::CreateImageWin), or null.
    virtual KtWin* CreateImageWin(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                  KtWin* pkParent, const char* pcName, std::uint32_t uiId) = 0;

    // CreateButton
    //   A push button whose frames are the set's, frame 0 normal (KtWinBut::CreateButton), or
    //   null.
    virtual KtWin* CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                KtWin* pkParent, std::uint32_t uiCommandId, const char* pcName,
                                std::uint32_t uiId) = 0;

    // CreatePlainButton
    //   A plain button showing the set (KtWinBut::CreatePlainButton), or null.
    virtual KtWin* CreatePlainButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                     KtWin* pkParent) = 0;

    // CreateAreaButton
    //   A button over the rectangle without images (KtWinBut::CreateAreaButton), or null.
    virtual KtWin* CreateAreaButton(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                    std::int32_t iH, KtWin* pkParent, std::uint32_t uiCommandId,
                                    const char* pcName, std::uint32_t uiId) = 0;

    // CreateLayoutButton
    //   A layout button whose frames are the set's (KtWinLayoutBut::CreateButton), or null.
    virtual KtWin* CreateLayoutButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                      KtWin* pkParent, std::uint32_t uiCommandId,
                                      const char* pcName, std::uint32_t uiId) = 0;

    // CreateText
    //   A text window with the font of uiFontSlot (KtWinText::CreateText), or null.
    virtual KtWin* CreateText(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                              std::uint32_t uiFontSlot, KtWin* pkParent, const char* pcName,
                              std::uint32_t uiId) = 0;

    // CreateMarkupText
    //   A colour-markup text window with the font of uiFontSlot
    //   (KtWinMarkupText::CreateMarkupText: byte limit, fit to width, the tooltip window used
    //   while the text is shortened, the margin), or null.
    virtual KtWin* CreateMarkupText(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                    std::int32_t iH, std::uint32_t uiFontSlot, KtWin* pkParent,
                                    const char* pcName, std::uint32_t uiId,
                                    std::uint32_t uiByteLimit, std::int32_t iFitToWidth,
                                    KtWin* pkTooltipSource, std::uint32_t uiMargin) = 0;

    // GetSharedMarkupWin
    //   The window foundation's shared markup window (the markup texts' tooltip), or null.
    virtual KtWin* GetSharedMarkupWin() = 0;

    // CreateInputWin
    //   A text input box (KtWinInput::CreateInputWin: window style, maximum length, key flags,
    //   clear after commit, font slot, click to focus), or null.
    virtual KtWin* CreateInputWin(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                  std::int32_t iH, KtWin* pkParent, std::int32_t iStyle,
                                  std::int32_t iMaxLength, std::int32_t iKeyFlags,
                                  std::int32_t iClearAfterCommit, std::uint32_t uiFontSlot,
                                  std::int32_t iClickToFocus) = 0;

    // DestroyWindow
    //   Takes back a window made through this factory (KtWindowManager::DestroyWindow).
    virtual void DestroyWindow(KtWin* pkWin) = 0;
};

// SetLayoutFactory
//   Installs the factory and returns the one it replaces; null uninstalls it. The factory is
//   not owned.
KtLayoutFactory* SetLayoutFactory(KtLayoutFactory* pkFactory);

// GetLayoutFactory
//   The installed factory, or null before the UI installed one.
KtLayoutFactory* GetLayoutFactory();
