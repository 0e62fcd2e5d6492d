/*
 * Stands in for the UI's layout factory and window access, keeping windows and image sets as plain
 * records that a test can read back. The create calls go through NewWindow, those with an image
 * through NewImageWindow, which also takes a share in the image set. Destroying a window or
 * releasing a set only changes its record, so pointers held by a test stay valid as long as the
 * recorder lives. Calls that act on a window are appended to its m_kCalls as text, in the order
 * they arrive.
 */
#include "client/services/tests/WindowRecorder.h"

#include <algorithm>
#include <cstdio>

// Installs the recorder as both factory and access and keeps the previous ones for the destructor.
// The shared markup window is made in the body, once the members that hold windows exist.
WindowRecorder::WindowRecorder()
    : m_pkPreviousFactory(SetLayoutFactory(this)), m_pkPreviousAccess(SetWinAccess(this)),
      m_spScene(new NiNode), m_pkSharedMarkupWin(nullptr) {
    m_pkSharedMarkupWin = MakeWindow("SharedMarkupWin", 0, 0);
}

// Puts back what the constructor replaced, so recorders that overlap must be destroyed in reverse
// order of their creation.
WindowRecorder::~WindowRecorder() {
    SetLayoutFactory(m_pkPreviousFactory);
    SetWinAccess(m_pkPreviousAccess);
}

// Makes a parentless window with a node name, the one GetNodeName returns. The create calls below
// leave the node name alone.
KtWin* WindowRecorder::MakeWindow(const std::string& kNodeName, std::int32_t iX, std::int32_t iY,
                                  std::int32_t iW, std::int32_t iH) {
    KtWin* pkWin = NewWindow("window", iX, iY, nullptr);
    pkWin->m_kNodeName = kNodeName;
    pkWin->m_iW = iW;
    pkWin->m_iH = iH;
    return pkWin;
}

// Destroyed windows stay in m_kWindows, so the flag decides. The constructor's SharedMarkupWin is
// counted too; tests should compare against a count taken earlier or allow for it.
std::size_t WindowRecorder::CountLiveWindows() const {
    return static_cast<std::size_t>(
        std::count_if(m_kWindows.begin(), m_kWindows.end(),
                      [](const std::unique_ptr<KtWin>& pkWin) { return !pkWin->m_bDestroyed; }));
}

// A set lives while someone holds a share in it: its window, or the caller that has not yet called
// ReleaseImageSet.
std::size_t WindowRecorder::CountLiveImageSets() const {
    return static_cast<std::size_t>(
        std::count_if(m_kSets.begin(), m_kSets.end(), [](const std::unique_ptr<KtImageSet>& pkSet) {
            return pkSet->m_iRefCount > 0;
        }));
}

// Knows only the recorder's own scene; another scene, a null name or an unlisted node gives null.
// The result points into m_kNodes and is not the caller's to free.
const WindowRecorder::NodeRect* WindowRecorder::FindNode(NiNode* pkScene,
                                                         const char* pcNode) const {
    if (pkScene != m_spScene || pcNode == nullptr) {
        return nullptr;
    }
    const auto kIt = m_kNodes.find(pcNode);
    return kIt != m_kNodes.end() ? &kIt->second : nullptr;
}

KtWin* WindowRecorder::NewWindow(const std::string& kKind, std::int32_t iX, std::int32_t iY,
                                 KtWin* pkParent) {
    // Lets a test make one kind of window fail. The check comes before anything is stored, so a
    // failed creation leaves no record; kinds match exactly, so "button" does not stop "plain
    // button".
    if (m_kFailingKinds.count(kKind) != 0) {
        return nullptr;
    }
    // Each window has its own allocation, so its address holds while the list grows.
    m_kWindows.push_back(std::make_unique<KtWin>());
    KtWin* pkWin = m_kWindows.back().get();
    pkWin->m_kKind = kKind;
    pkWin->m_iX = iX;
    pkWin->m_iY = iY;
    pkWin->m_pkParent = pkParent;
    return pkWin;
}

KtWin* WindowRecorder::NewImageWindow(const std::string& kKind, std::int32_t iX, std::int32_t iY,
                                      KtImageSet* pkSet, KtWin* pkParent) {
    // A set whose last share was given back is refused as if it were gone, although its record
    // still exists.
    if (pkSet == nullptr || pkSet->m_iRefCount <= 0) {
        return nullptr;
    }
    KtWin* pkWin = NewWindow(kKind, iX, iY, pkParent);
    if (pkWin != nullptr) {
        // The window takes the set's frames and size as they are now, and its own share in the
        // set. If NewWindow failed, the count is left unchanged.
        pkWin->m_pkSet = pkSet;
        pkWin->m_kFrames = pkSet->m_kFrames;
        pkWin->m_iW = pkSet->m_iWidth;
        pkWin->m_iH = pkSet->m_iHeight;
        pkSet->m_iRefCount++;
    }
    return pkWin;
}

// The node's position goes out through iX and iY and its size becomes the set's size. For an
// unknown node both outputs keep their old values and no set is recorded.
KtImageSet* WindowRecorder::CreateImageSetFromLayout(NiNode* pkScene, const char* pcNode,
                                                     std::int32_t& iX, std::int32_t& iY,
                                                     bool bWithoutAlpha) {
    const NodeRect* pkRect = FindNode(pkScene, pcNode);
    if (pkRect == nullptr) {
        return nullptr;
    }
    m_kSets.push_back(std::make_unique<KtImageSet>());
    KtImageSet* pkSet = m_kSets.back().get();
    pkSet->m_kFrames.push_back(pcNode);
    pkSet->m_iWidth = pkRect->iW;
    pkSet->m_iHeight = pkRect->iH;
    pkSet->m_bWithoutAlpha = bWithoutAlpha;
    iX = pkRect->iX;
    iY = pkRect->iY;
    return pkSet;
}

// The node must exist, but its size is not used: the set keeps the size of the node it was created
// from.
bool WindowRecorder::AddFrameFromLayout(KtImageSet* pkSet, NiNode* pkScene, const char* pcNode) {
    if (pkSet == nullptr || FindNode(pkScene, pcNode) == nullptr) {
        return false;
    }
    pkSet->m_kFrames.push_back(pcNode);
    return true;
}

// The set's size is that of its first frame: created from a 32 by 32 node, it still reports 32 by
// 32 after a larger frame is added.
bool WindowRecorder::GetFirstFrameSize(const KtImageSet* pkSet, std::int32_t& iW,
                                       std::int32_t& iH) const {
    if (pkSet == nullptr || pkSet->m_kFrames.empty()) {
        return false;
    }
    iW = pkSet->m_iWidth;
    iH = pkSet->m_iHeight;
    return true;
}

// Only lowers the count; the record stays so that CountLiveImageSets and a test can still look at
// it.
void WindowRecorder::ReleaseImageSet(KtImageSet* pkSet) {
    if (pkSet != nullptr) {
        pkSet->m_iRefCount--;
    }
}

// On failure the four outputs are left untouched.
bool WindowRecorder::GetNodeRect(NiNode* pkScene, const char* pcNode, std::int32_t& iX,
                                 std::int32_t& iY, std::int32_t& iW, std::int32_t& iH) {
    const NodeRect* pkRect = FindNode(pkScene, pcNode);
    if (pkRect == nullptr) {
        return false;
    }
    iX = pkRect->iX;
    iY = pkRect->iY;
    iW = pkRect->iW;
    iH = pkRect->iH;
    return true;
}

KtWin* WindowRecorder::CreateImageWin(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                      KtWin* pkParent, const char* pcName, std::uint32_t uiId) {
    KtWin* pkWin = NewImageWindow("image", iX, iY, pkSet, pkParent);
    if (pkWin != nullptr) {
        // Only whether a name was given is recorded, not its text.
        pkWin->m_bNamed = pcName != nullptr;
        pkWin->m_uiId = uiId;
    }
    return pkWin;
}

KtWin* WindowRecorder::CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                    KtWin* pkParent, std::uint32_t uiCommandId, const char* pcName,
                                    std::uint32_t uiId) {
    KtWin* pkWin = NewImageWindow("button", iX, iY, pkSet, pkParent);
    if (pkWin != nullptr) {
        pkWin->m_uiCommandId = uiCommandId;
        pkWin->m_bNamed = pcName != nullptr;
        pkWin->m_uiId = uiId;
    }
    return pkWin;
}

// Takes no command, name or id, so those fields keep the values a new KtWin has.
KtWin* WindowRecorder::CreatePlainButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                         KtWin* pkParent) {
    return NewImageWindow("plain button", iX, iY, pkSet, pkParent);
}

// Has no image set, so the size comes from the caller and there is no share to give back.
KtWin* WindowRecorder::CreateAreaButton(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                        std::int32_t iH, KtWin* pkParent, std::uint32_t uiCommandId,
                                        const char* pcName, std::uint32_t uiId) {
    KtWin* pkWin = NewWindow("area button", iX, iY, pkParent);
    if (pkWin != nullptr) {
        pkWin->m_iW = iW;
        pkWin->m_iH = iH;
        pkWin->m_uiCommandId = uiCommandId;
        pkWin->m_bNamed = pcName != nullptr;
        pkWin->m_uiId = uiId;
    }
    return pkWin;
}

// Records the same fields as CreateButton; the kind text tells the two apart.
KtWin* WindowRecorder::CreateLayoutButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                          KtWin* pkParent, std::uint32_t uiCommandId,
                                          const char* pcName, std::uint32_t uiId) {
    KtWin* pkWin = NewImageWindow("layout button", iX, iY, pkSet, pkParent);
    if (pkWin != nullptr) {
        pkWin->m_uiCommandId = uiCommandId;
        pkWin->m_bNamed = pcName != nullptr;
        pkWin->m_uiId = uiId;
    }
    return pkWin;
}

KtWin* WindowRecorder::CreateText(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                  std::int32_t iH, std::uint32_t uiFontSlot, KtWin* pkParent,
                                  const char* pcName, std::uint32_t uiId) {
    KtWin* pkWin = NewWindow("text", iX, iY, pkParent);
    if (pkWin != nullptr) {
        pkWin->m_iW = iW;
        pkWin->m_iH = iH;
        pkWin->m_uiFontSlot = uiFontSlot;
        pkWin->m_bNamed = pcName != nullptr;
        pkWin->m_uiId = uiId;
    }
    return pkWin;
}

KtWin* WindowRecorder::CreateMarkupText(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                        std::int32_t iH, std::uint32_t uiFontSlot, KtWin* pkParent,
                                        const char* pcName, std::uint32_t uiId,
                                        std::uint32_t uiByteLimit, std::int32_t iFitToWidth,
                                        KtWin* pkTooltipSource, std::uint32_t uiMargin) {
    KtWin* pkWin = NewWindow("markup text", iX, iY, pkParent);
    if (pkWin != nullptr) {
        pkWin->m_iW = iW;
        pkWin->m_iH = iH;
        pkWin->m_uiFontSlot = uiFontSlot;
        pkWin->m_bNamed = pcName != nullptr;
        pkWin->m_uiId = uiId;
        // Tests read these by position: byte limit, fit to width, margin.
        pkWin->m_kValues = {uiByteLimit, iFitToWidth, uiMargin};
        pkWin->m_pkTooltip = pkTooltipSource;
    }
    return pkWin;
}

KtWin* WindowRecorder::CreateInputWin(std::int32_t iX, std::int32_t iY, std::int32_t iW,
                                      std::int32_t iH, KtWin* pkParent, std::int32_t iStyle,
                                      std::int32_t iMaxLength, std::int32_t iKeyFlags,
                                      std::int32_t iClearAfterCommit, std::uint32_t uiFontSlot,
                                      std::int32_t iClickToFocus) {
    KtWin* pkWin = NewWindow("input", iX, iY, pkParent);
    if (pkWin != nullptr) {
        pkWin->m_iW = iW;
        pkWin->m_iH = iH;
        pkWin->m_uiFontSlot = uiFontSlot;
        // The order is style, maximum length, key flags, clear after commit, click to focus; the
        // font slot has its own field.
        pkWin->m_kValues = {iStyle, iMaxLength, iKeyFlags, iClearAfterCommit, iClickToFocus};
    }
    return pkWin;
}

// A second call for the same window does nothing, so its share in the set is given back once. With
// the caller's share and one window a set counts 2, and 1 after this. Child windows are not
// touched.
void WindowRecorder::DestroyWindow(KtWin* pkWin) {
    if (pkWin == nullptr || pkWin->m_bDestroyed) {
        return;
    }
    pkWin->m_bDestroyed = true;
    if (pkWin->m_pkSet != nullptr) {
        ReleaseImageSet(pkWin->m_pkSet);
        pkWin->m_pkSet = nullptr;
    }
}

// The text belongs to the window and is valid until its node name changes. pkWin must not be null.
const char* WindowRecorder::GetNodeName(const KtWin* pkWin) const {
    return pkWin->m_kNodeName.c_str();
}

// Updates the position as well as the log, so a test can check either one: "move 400 300".
void WindowRecorder::SetPosition(KtWin* pkWin, std::int32_t iX, std::int32_t iY) {
    pkWin->m_iX = iX;
    pkWin->m_iY = iY;
    pkWin->m_kCalls.push_back("move " + std::to_string(iX) + " " + std::to_string(iY));
}

// Only the log changes; no enabled state is kept.
void WindowRecorder::SetEnabled(KtWin* pkWin, bool bEnabled) {
    pkWin->m_kCalls.push_back(bEnabled ? "enabled 1" : "enabled 0");
}

void WindowRecorder::SetTextAlign(KtWin* pkText, std::uint32_t uiFlags) {
    pkText->m_kCalls.push_back("align " + std::to_string(uiFlags));
}

// %g drops trailing zeros, so 1, 0.5, 0, 1 is logged as "colour 1 0.5 0 1". Four floats of at most
// 12 characters each fit the 64 bytes.
void WindowRecorder::SetTextColour(KtWin* pkText, const NiColorRGBA& kColour) {
    char acLine[64];
    std::snprintf(acLine, sizeof(acLine), "colour %g %g %g %g", static_cast<double>(kColour.r),
                  static_cast<double>(kColour.g), static_cast<double>(kColour.b),
                  static_cast<double>(kColour.a));
    pkText->m_kCalls.push_back(acLine);
}

// A null text is logged like an empty one, as "text " with nothing behind it.
void WindowRecorder::SetText(KtWin* pkText, const char* pcText) {
    pkText->m_kCalls.push_back(std::string("text ") + (pcText != nullptr ? pcText : ""));
}
