#pragma once

// A stand-in for the UI under the services' tests: it implements the layout factory and the
// window access over plain records, installs itself while it lives, and keeps what was made
// with which arguments, so that the tests can check positions, sizes, frames, fonts and the
// order of the calls. Its layout scene is a list of named node rectangles.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "engine/core/scene/NiNode.h"

// The recorder's image set: the nodes of its frames in order, with the reference count that
// the UI's sets keep.
class KtImageSet {
public:
    std::vector<std::string> m_kFrames;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    bool m_bWithoutAlpha = false;
    std::int32_t m_iRefCount = 1;
};

// The recorder's window: one record of what a factory was asked for, and the calls made on
// the window since, in order ("align 5", "colour 1 0.5 0 1", "text Hi", "enabled 0",
// "move 10 20").
class KtWin {
public:
    std::string m_kKind;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iW = 0;
    std::int32_t m_iH = 0;
    KtWin* m_pkParent = nullptr;
    KtImageSet* m_pkSet = nullptr;
    std::vector<std::string> m_kFrames;
    std::uint32_t m_uiCommandId = 0;
    bool m_bNamed = false;
    std::uint32_t m_uiId = 0;
    std::uint32_t m_uiFontSlot = 0;
    std::vector<std::int64_t> m_kValues;
    KtWin* m_pkTooltip = nullptr;
    std::string m_kNodeName;
    std::vector<std::string> m_kCalls;
    bool m_bDestroyed = false;
};

class WindowRecorder : public KtLayoutFactory, public KtWinAccess {
public:
    struct NodeRect {
        std::int32_t iX;
        std::int32_t iY;
        std::int32_t iW;
        std::int32_t iH;
    };

    // WindowRecorder
    //   Installs itself as the layout factory and the window access.
    WindowRecorder();

    // ~WindowRecorder
    //   Puts back what was installed before.
    ~WindowRecorder() override;

    WindowRecorder(const WindowRecorder&) = delete;
    WindowRecorder& operator=(const WindowRecorder&) = delete;

    // AddNode
    //   A node of the layout scene with its rectangle.
    void AddNode(const std::string& kName, NodeRect kRect) { m_kNodes[kName] = kRect; }

    // GetScene
    //   The scene root the layout is to hand back; other scenes have no nodes.
    NiNode* GetScene() const { return m_spScene; }

    // FailKind
    //   Makes every later factory call of that window kind answer null.
    void FailKind(const std::string& kKind) { m_kFailingKinds.insert(kKind); }

    // MakeWindow
    //   A window with a node name, a position and a size, as the UI would have it.
    KtWin* MakeWindow(const std::string& kNodeName, std::int32_t iX, std::int32_t iY,
                      std::int32_t iW = 0, std::int32_t iH = 0);

    // GetWindows
    //   Every window made, in order, destroyed ones included.
    const std::vector<std::unique_ptr<KtWin>>& GetWindows() const { return m_kWindows; }

    // CountLiveWindows / CountLiveImageSets
    //   Windows not destroyed; image sets that someone still holds.
    std::size_t CountLiveWindows() const;
    std::size_t CountLiveImageSets() const;

    // KtLayoutFactory
    KtImageSet* CreateImageSetFromLayout(NiNode* pkScene, const char* pcNode, std::int32_t& iX,
                                         std::int32_t& iY, bool bWithoutAlpha) override;
    bool AddFrameFromLayout(KtImageSet* pkSet, NiNode* pkScene, const char* pcNode) override;
    bool GetFirstFrameSize(const KtImageSet* pkSet, std::int32_t& iW,
                           std::int32_t& iH) const override;
    void ReleaseImageSet(KtImageSet* pkSet) override;
    bool GetNodeRect(NiNode* pkScene, const char* pcNode, std::int32_t& iX, std::int32_t& iY,
                     std::int32_t& iW, std::int32_t& iH) override;
    KtWin* CreateImageWin(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                          const char* pcName, std::uint32_t uiId) override;
    KtWin* CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        std::uint32_t uiCommandId, const char* pcName, std::uint32_t uiId) override;
    KtWin* CreatePlainButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                             KtWin* pkParent) override;
    KtWin* CreateAreaButton(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                            KtWin* pkParent, std::uint32_t uiCommandId, const char* pcName,
                            std::uint32_t uiId) override;
    KtWin* CreateLayoutButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                              std::uint32_t uiCommandId, const char* pcName,
                              std::uint32_t uiId) override;
    KtWin* CreateText(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                      std::uint32_t uiFontSlot, KtWin* pkParent, const char* pcName,
                      std::uint32_t uiId) override;
    KtWin* CreateMarkupText(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                            std::uint32_t uiFontSlot, KtWin* pkParent, const char* pcName,
                            std::uint32_t uiId, std::uint32_t uiByteLimit, std::int32_t iFitToWidth,
                            KtWin* pkTooltipSource, std::uint32_t uiMargin) override;
    KtWin* GetSharedMarkupWin() override { return m_pkSharedMarkupWin; }
    KtWin* CreateInputWin(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                          KtWin* pkParent, std::int32_t iStyle, std::int32_t iMaxLength,
                          std::int32_t iKeyFlags, std::int32_t iClearAfterCommit,
                          std::uint32_t uiFontSlot, std::int32_t iClickToFocus) override;
    void DestroyWindow(KtWin* pkWin) override;

    // KtWinAccess
    const char* GetNodeName(const KtWin* pkWin) const override;
    std::int32_t GetX(const KtWin* pkWin) const override { return pkWin->m_iX; }
    std::int32_t GetY(const KtWin* pkWin) const override { return pkWin->m_iY; }
    std::int32_t GetWidth(const KtWin* pkWin) const override { return pkWin->m_iW; }
    std::int32_t GetHeight(const KtWin* pkWin) const override { return pkWin->m_iH; }
    void SetPosition(KtWin* pkWin, std::int32_t iX, std::int32_t iY) override;
    void SetEnabled(KtWin* pkWin, bool bEnabled) override;
    void SetTextAlign(KtWin* pkText, std::uint32_t uiFlags) override;
    void SetTextColour(KtWin* pkText, const NiColorRGBA& kColour) override;
    void SetText(KtWin* pkText, const char* pcText) override;

private:
    const NodeRect* FindNode(NiNode* pkScene, const char* pcNode) const;
    KtWin* NewWindow(const std::string& kKind, std::int32_t iX, std::int32_t iY, KtWin* pkParent);
    KtWin* NewImageWindow(const std::string& kKind, std::int32_t iX, std::int32_t iY,
                          KtImageSet* pkSet, KtWin* pkParent);

    KtLayoutFactory* m_pkPreviousFactory;
    KtWinAccess* m_pkPreviousAccess;
    NiNodePtr m_spScene;
    std::map<std::string, NodeRect> m_kNodes;
    std::set<std::string> m_kFailingKinds;
    std::vector<std::unique_ptr<KtImageSet>> m_kSets;
    std::vector<std::unique_ptr<KtWin>> m_kWindows;
    KtWin* m_pkSharedMarkupWin;
};
