#pragma once

// The base of every window, control and label: a scene node drawn by the UI camera whose
// children are plain scene objects (its frames, texts, caret) or further windows. It carries the
// window's geometry in pixels, its enabled and shown state, its id, its layer in the window
// manager's order, an optional alpha, a tooltip, and the hooks through which the window manager
// feeds it mouse input, per-frame updates, posted window messages and drops.
//
// Geometry: the stored width and height are unscaled; GetWidth and GetHeight scale them by the
// node's local scale. The position is the node's local translation, relative to the parent
// window (the UI root for a top-level window). Screen coordinates are pixels, top-left origin,
// y down. Ranges and rectangles are inclusive (right = left + width - 1).
//
// Window messages carry two pointer-wide words (a, b) so that a window or a control can travel
// in them (message 7 carries the child window in b).

#include <cstdint>
#include <memory>
#include <vector>

#include "client/ui/KtEventNode.h"
#include "client/ui/KtUiInput.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"

class NiFrustumPlaneSet;

// The two parameter words of a window message.
using KtWinMsgParam = std::uintptr_t;

// An inclusive range in pixels: x from m_iXMin to m_iXMax, y from m_iYMin to m_iYMax.
struct KtWinRange {
    std::int32_t m_iXMin;
    std::int32_t m_iXMax;
    std::int32_t m_iYMin;
    std::int32_t m_iYMax;
};

// An inclusive rectangle in pixels: right = left + width - 1, bottom = top + height - 1.
struct KtWinRect {
    std::int32_t m_iLeft;
    std::int32_t m_iTop;
    std::int32_t m_iRight;
    std::int32_t m_iBottom;
};

class KtWin : public NiNode, public KtEventNode {
    NiDeclareTypeRecord(KtWin, NiNode);

public:
    // Window message kinds.
    enum MessageKind : std::uint32_t {
        MSG_HIDE = 1,
        MSG_DESTROY = 2,
        MSG_EDIT_CHANGED = 3,
        MSG_EDIT_KEY = 4,
        MSG_COMMAND = 5,
        MSG_USER = 6,
        MSG_CHILD_MOUSE = 7,
    };

    // Mouse actions of message 7 (a).
    enum ChildMouseAction : std::uint32_t {
        CHILD_LEFT_HELD = 0,
        CHILD_LEFT_PRESSED = 1,
        CHILD_LEFT_RELEASED = 2,
        CHILD_RIGHT_PRESSED = 3,
        CHILD_RIGHT_RELEASED = 4,
    };

    // Mouse event codes raised on the event interface; the data is &g_kMousePos.
    enum MouseEventCode : std::uint32_t {
        EVENT_LEFT_PRESSED = 2,
        EVENT_LEFT_RELEASED = 3,
        EVENT_LEFT_HELD = 4,
        EVENT_RIGHT_PRESSED = 5,
        EVENT_RIGHT_RELEASED = 6,
    };

    // The layer of the background windows, drawn behind every other window.
    static constexpr std::uint32_t kBackgroundLayer = 0xFFFFFFFF;

    // KtWin
    //   A window of size 0 x 0 at (0, 0) without children: enabled, open/close sound on, no
    //   drops, id 0, layer 0, no material, hover target, no tooltip, scene update on.
    KtWin();

    // ~KtWin
    //   Releases the capture (and forgets the frame's hovered window and tooltip) when they are
    //   this window, frees the tooltip text and releases the material.
    ~KtWin() override;

    KtWin(const KtWin&) = delete;
    KtWin& operator=(const KtWin&) = delete;

    // AppendVisible
    //   Hands the children to the culler: first every child that is not a window, then every
    //   child window, each in child order and each skipped while hidden. A window's own images
    //   and texts therefore lie beneath its child windows.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // ---- Virtual operations, in slot order ----

    // GetName
    //   The node name; null when it has none.
    virtual const char* GetName() const;

    // SetName
    //   Copies the name into the node; null clears it.
    virtual void SetName(const char* pcName);

    // GetWidth / GetHeight
    //   The stored width (height) times the local scale, truncated toward zero.
    virtual std::uint32_t GetWidth() const;
    virtual std::uint32_t GetHeight() const;

    // SetWidth / SetHeight
    //   Store the unscaled width (height).
    virtual void SetWidth(std::uint32_t uiWidth);
    virtual void SetHeight(std::uint32_t uiHeight);

    // GetSize
    //   GetWidth and GetHeight.
    virtual void GetSize(std::uint32_t& ruiWidth, std::uint32_t& ruiHeight) const;

    // GetX / GetY
    //   The local translation's x (y), truncated toward zero.
    virtual std::int32_t GetX() const;
    virtual std::int32_t GetY() const;

    // SetX / SetY
    //   Set the local translation's x (y); the scene is not updated.
    virtual void SetX(std::int32_t iX);
    virtual void SetY(std::int32_t iY);

    // GetPosition
    //   GetX and GetY.
    virtual void GetPosition(std::int32_t& riX, std::int32_t& riY) const;

    // GetLocalRange
    //   (0, GetWidth - 1, 0, GetHeight - 1).
    virtual void GetLocalRange(KtWinRange& kRange) const;

    // GetLocalRect
    //   (0, 0, GetWidth - 1, GetHeight - 1).
    virtual void GetLocalRect(KtWinRect& kRect) const;

    // GetLeft / GetRight / GetTop / GetBottom
    //   GetX, GetX + GetWidth - 1, GetY, GetY + GetHeight - 1.
    virtual std::int32_t GetLeft() const;
    virtual std::int32_t GetRight() const;
    virtual std::int32_t GetTop() const;
    virtual std::int32_t GetBottom() const;

    // GetTreeRange
    //   The local range widened by the tree range of every child window, shifted by that
    //   child's position: the window and all its descendant windows in local coordinates.
    virtual void GetTreeRange(KtWinRange& kRange) const;

    // GetScreenPosition
    //   The window's position plus the positions of all its window ancestors.
    virtual void GetScreenPosition(std::int32_t& riX, std::int32_t& riY) const;

    // GetScreenRect
    //   The screen position with right = left + GetWidth - 1, bottom = top + GetHeight - 1.
    virtual void GetScreenRect(KtWinRect& kRect) const;

    // LocalToScreen / ScreenToLocal
    //   Add (subtract) the screen position to (from) the point.
    virtual void LocalToScreen(std::int32_t& riX, std::int32_t& riY) const;
    virtual void ScreenToLocal(std::int32_t& riX, std::int32_t& riY) const;

    // PlaceByRatioX
    //   Places the window tree at the fraction fRatioX of an area's width (kept inside it) and
    //   at iY, then SetPosition.
    virtual void PlaceByRatioX(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight, float fRatioX,
                               std::int32_t iY);

    // PlaceByRatioY
    //   Places the window tree at iX and at the fraction fRatioY of an area's height (kept
    //   inside it), then SetPosition.
    virtual void PlaceByRatioY(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight,
                               std::int32_t iX, float fRatioY);

    // PlaceByRatio
    //   Centres the window tree at the fractions of an area (0.5, 0.5 centres it), kept inside
    //   the area where it fits and aligned with the far edge where it does not.
    virtual void PlaceByRatio(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight, float fRatioX,
                              float fRatioY);

    // PlaceLeftAt / PlaceRightAt
    //   Puts the left (right) edge of the window tree at truncate(fRatioX x area width) and the
    //   window's top at truncate(fRatioY x area height); nothing is kept inside the area.
    virtual void PlaceLeftAt(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight, float fRatioX,
                             float fRatioY);
    virtual void PlaceRightAt(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight, float fRatioX,
                              float fRatioY);

    // SetEnable / IsEnable
    //   Whether the window takes input (buttons show their disabled look when it does not).
    virtual void SetEnable(bool bEnable);
    virtual bool IsEnable() const;

    // SetEnableTree
    //   SetEnable on this window, then SetEnableTree on each child window.
    virtual void SetEnableTree(bool bEnable);

    // SetEnableButtons
    //   On each child window: SetEnable when it is a button, then SetEnableButtons on it.
    virtual void SetEnableButtons(bool bEnable);

    // SetShow / IsShow
    //   Clears (true) or sets (false) the node's hidden flag; whether it is clear.
    virtual void SetShow(bool bShow);
    virtual bool IsShow() const;

    // OnShow
    //   Plays the window-open sound when the open/close sound is on.
    virtual void OnShow();

    // BringToFront
    //   Asks the window manager to bring this window's top-level window to the front.
    virtual void BringToFront();

    // OnBringToFront
    //   Hook the window manager calls after bringing the window to the front; nothing here.
    virtual void OnBringToFront();

    // SetAlpha
    //   Clamps fAlpha to 0..1 and stores it in the window's material (made on first use, white
    //   emissive, attached to this node), counting a revision.
    virtual void SetAlpha(float fAlpha);

    // GetAlpha
    //   The material's alpha (1 for a new material, which is made on first use).
    virtual float GetAlpha();

    // SetScale
    //   A value below 0 becomes 0; when it differs from the local scale, stores it and updates
    //   the scene below the window.
    virtual void SetScale(float fScale);

    // GetScale
    //   The local scale.
    virtual float GetScale() const;

    // SetRotation
    //   Local rotation about the z axis by fAngle radians; updates the scene below the window.
    virtual void SetRotation(float fAngle);

    // SetRotationMatrix
    //   Copies the matrix into the local rotation; no update.
    virtual void SetRotationMatrix(const NiMatrix3& kRotate);

    // SetId / GetId
    //   The id the creator gave (a control id inside a dialog).
    virtual void SetId(std::int32_t iId);
    virtual std::int32_t GetId() const;

    // SetPosition
    //   SetX, SetY, then updates the scene below the window.
    virtual void SetPosition(std::int32_t iX, std::int32_t iY);

    // CanProcessInput
    //   Enabled, shown with all its window ancestors, and no other window holds the capture.
    virtual bool CanProcessInput() const;

    // ProcessMouse
    //   The window's mouse step of the frame: raises the mouse events over it on the event
    //   interface, calls OnMouseOver, and when it can take input consumes the button events
    //   over it (bringing itself to the front for presses), posts message 7 to its parent
    //   window and may become the hovered window. rbHit tells whether the pointer is over it.
    virtual void ProcessMouse(bool& rbHit);

    // Update
    //   The window's per-frame update; nothing here.
    virtual void Update(float fTime);

    // CompactChildren
    //   When the child array holds more than uiMaxEmpty empty slots, moves the children down
    //   in their order and trims the array to their number.
    virtual void CompactChildren(std::uint32_t uiMaxEmpty);

    // ContainsPoint
    //   HitTest.
    virtual bool ContainsPoint(std::int32_t iX, std::int32_t iY);

    // Create
    //   Places, sizes, names and numbers the window, enables and shows it and, with a parent
    //   window, becomes its child window; true. Subclasses may fail (false).
    virtual bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                        std::uint32_t uiHeight, KtWin* pkParent, const char* pcName,
                        std::int32_t iId);

    // OnPostCreate
    //   Hook after creation; nothing here.
    virtual void OnPostCreate();

    // HitTestLocal
    //   HitTest; on a hit writes the window-local point minus the window's position.
    virtual bool HitTestLocal(std::int32_t iX, std::int32_t iY, std::int32_t& riLocalX,
                              std::int32_t& riLocalY);

    // HitTest
    //   Whether the screen point lies inside the window: 0 <= local x < GetWidth and
    //   0 <= local y < GetHeight.
    virtual bool HitTest(std::int32_t iX, std::int32_t iY);

    // OnMessage
    //   Called for every delivered message after its specific handler; nothing here.
    virtual void OnMessage(std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // OnCreated
    //   Called by every factory after a successful Create; nothing here.
    virtual void OnCreated();

    // OnHide
    //   Plays the window-close sound when the open/close sound is on.
    virtual void OnHide();

    // OnDestroy
    //   Called by the window manager when it destroys the window; nothing here.
    virtual void OnDestroy();

    // OnEditChanged
    //   Message 3 (0, the edit control); nothing here.
    virtual void OnEditChanged(KtWinMsgParam a, KtWinMsgParam b);

    // OnEditKey
    //   Message 4 (key: 1 Enter, 2 Tab, 4 Escape; the source control); nothing here.
    virtual void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource);

    // OnCommand
    //   Message 5 (command id, parameter); nothing here.
    virtual void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam);

    // OnUserMessage
    //   Message 6; nothing here.
    virtual void OnUserMessage(KtWinMsgParam a, KtWinMsgParam b);

    // OnOtherMessage
    //   Any message other than 1 to 7; nothing here.
    virtual void OnOtherMessage(std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // OnChildMouse
    //   Message 7: a mouse action (ChildMouseAction) on a child window; nothing here.
    virtual void OnChildMouse(std::uint32_t uiAction, KtWin* pkChild);

    // OnDrop
    //   CanAcceptDrop: the source window's OnDropAccepted and true; else CanAcceptDropAlt: the
    //   source window's OnDropAcceptedAlt and true; else false.
    virtual bool OnDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY);

    // OfferDropToChildren
    //   ProcessDrop on each child window, front-most (last) first, until one returns true;
    //   whether one did.
    virtual bool OfferDropToChildren(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY);

    // ProcessDrop
    //   Offers the drop to the children first; then, over this window, a window that accepts
    //   drops runs OnDrop and takes it (true whatever OnDrop says), any other takes it when
    //   shown and enabled. False when the point is not over the window.
    virtual bool ProcessDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY);

    // CanAcceptDrop / CanAcceptDropAlt
    //   Whether the window takes the drop (in its first or second way); false here.
    virtual bool CanAcceptDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY);
    virtual bool CanAcceptDropAlt(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY);

    // OnDropAccepted / OnDropAcceptedAlt
    //   Called on the source window when its object was taken; nothing here.
    virtual void OnDropAccepted(KtDragObject* pkDrag);
    virtual void OnDropAcceptedAlt(KtDragObject* pkDrag);

    // OnMouseOver
    //   Called each frame while the pointer is over the shown, enabled window; nothing here.
    virtual void OnMouseOver();

    // SetToolTipString
    //   Shows the text in a tooltip window; nothing here (tooltip window classes show it).
    virtual void SetToolTipString(const char* pcText);

    // PlaceToolTip
    //   On a tooltip window with an owner: above the owner (at least at y 0), starting at the
    //   owner's right edge when the owner's centre is left of the screen's middle, else ending
    //   at its left edge; converted into the parent window's coordinates; the owner is cleared.
    virtual void PlaceToolTip();

    // UpdateToolTipLayout
    //   Fits a tooltip window to its text; nothing here.
    virtual void UpdateToolTipLayout();

    // IsHoverTarget / SetHoverTarget
    //   Whether the window may become the hovered window (which shows its tooltip).
    virtual bool IsHoverTarget() const;
    virtual void SetHoverTarget(bool bHoverTarget);

    // ShowToolTip
    //   With a tooltip window: hands it the tooltip text (when there is one), shows it, makes
    //   this window its owner, lays it out, places it, brings it to the front and makes it the
    //   frame's tooltip. Nothing without a tooltip window.
    virtual void ShowToolTip();

    // ---- KtEventNode ----

    // BroadcastDown
    //   Notify, then BroadcastDown on each child window in child order.
    void BroadcastDown(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // BubbleUp
    //   Notify on the parent window, then on its parent window, up to the last window ancestor.
    void BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // ---- Non-virtual operations ----

    // GetParentWin
    //   The parent node when it is a window, else null (the UI root is not a window).
    KtWin* GetParentWin() const;

    // IsShownInTree
    //   Whether this window and every window ancestor answer IsShow.
    bool IsShownInTree() const;

    // FirstChildWin
    //   The first child window at or after slot riIndex, moving riIndex past it; null (riIndex
    //   at the child count) when there is none.
    KtWin* FirstChildWin(std::int32_t& riIndex) const;

    // LastChildWin
    //   The last child window, with riIndex set to its slot; null (riIndex -1) when none.
    KtWin* LastChildWin(std::int32_t& riIndex) const;

    // PrevChildWin
    //   The child window at or before slot riIndex, moving riIndex one before it; null (riIndex
    //   -1) when there is none. LastChildWin then PrevChildWin until null walks front to back.
    KtWin* PrevChildWin(std::int32_t& riIndex) const;

    // AddChildWin
    //   Attaches a window under this node, rebuilds this node's property state and updates its
    //   transforms; nothing for null.
    void AddChildWin(KtWin* pkChild);

    // UpdateTree
    //   Update and UpdateTree on each child window, first to last.
    void UpdateTree(float fTime);

    // ProcessInputRecursive
    //   ProcessInputRecursive on each child window from the front-most (last) to the first, then
    //   this window's ProcessMouse; whether this window or a descendant reported a hit.
    bool ProcessInputRecursive();

    // PostWinMsg
    //   Queues (window, message, a, b) for delivery in the next frame when the window is
    //   registered with the window manager and returns true; false (nothing queued) otherwise.
    static bool PostWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // PostCommand
    //   PostWinMsg(window, 5, command id, parameter).
    static bool PostCommand(KtWin* pkWin, KtWinMsgParam uiCommandId, KtWinMsgParam uiParam);

    // SendWinMsg
    //   When the window is registered, DispatchMessage at once and true; else false.
    static bool SendWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // DispatchMessage
    //   Hands a message to its handler (3 OnEditChanged, 4 OnEditKey, 5 OnCommand, 6
    //   OnUserMessage, 7 OnChildMouse, 1 and 2 none, others OnOtherMessage), then OnMessage.
    void DispatchMessage(std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // DestroyChildWindows
    //   Each child window, first slot to last: the window manager destroys it and its slot is
    //   emptied.
    void DestroyChildWindows();

    // SetPlaySound / IsPlaySound
    //   Whether OnShow and OnHide play the interface open and close sounds.
    void SetPlaySound(bool bPlaySound) { m_bPlaySound = bPlaySound; }
    bool IsPlaySound() const { return m_bPlaySound; }

    // SetToolTipText
    //   Null changes nothing; otherwise the old text goes and a copy of the new one is kept (an
    //   empty text leaves none).
    void SetToolTipText(const char* pcText);

    // GetToolTipText
    //   The tooltip text, or null.
    const char* GetToolTipText() const { return m_pcToolTipText.get(); }

    // SetToolTipWin / GetToolTipWin
    //   The window shown as this window's tooltip (not owned), or null.
    void SetToolTipWin(KtWin* pkToolTip) { m_pkToolTipWin = pkToolTip; }
    KtWin* GetToolTipWin() const { return m_pkToolTipWin; }

    // SetToolTipOwner / GetToolTipOwner
    //   On a tooltip window being placed: the window it describes, or null.
    void SetToolTipOwner(KtWin* pkOwner) { m_pkToolTipOwner = pkOwner; }
    KtWin* GetToolTipOwner() const { return m_pkToolTipOwner; }

    // SetAcceptDrop / IsAcceptDrop
    //   Whether ProcessDrop hands a drop over this window to OnDrop.
    void SetAcceptDrop(bool bAccept) { m_bAcceptDrop = bAccept; }
    bool IsAcceptDrop() const { return m_bAcceptDrop; }

    // SetLayer / GetLayer
    //   The ordering key of the window manager's shown list (kBackgroundLayer: behind all).
    void SetLayer(std::uint32_t uiLayer) { m_uiLayer = uiLayer; }
    std::uint32_t GetLayer() const { return m_uiLayer; }

    // SetSceneUpdate / IsSceneUpdate
    //   Whether the window manager runs the scene update on this window every frame.
    void SetSceneUpdate(bool bSceneUpdate) { m_bSceneUpdate = bSceneUpdate; }
    bool IsSceneUpdate() const { return m_bSceneUpdate; }

    // GetMaterial
    //   The material that carries the alpha, or null before the first SetAlpha or GetAlpha.
    NiMaterialProperty* GetMaterial() const { return m_spMaterial; }

    // CreateWindow
    //   The factory of a plain window: a registered window made by Create, or null when
    //   Create fails (nothing is left registered).
    static KtWin* CreateWindow(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                               std::uint32_t uiHeight, KtWin* pkParent, const char* pcName,
                               std::int32_t iId);

private:
    // EnsureMaterial
    //   The material, made, attached and propagated when the window has none.
    NiMaterialProperty* EnsureMaterial();

    // RaiseMouseEvent
    //   Raises a mouse event on the event interface: own OnEvent, the listener's Notify and
    //   BubbleUp, then own BubbleUp.
    void RaiseMouseEvent(std::uint32_t uiCode);

    // ProcessButton
    //   Step of ProcessMouse for one button event under the pointer: optional bring to front,
    //   consume, post message 7 with the action to the parent window.
    void ProcessButton(KtMouseButtonEvent eEvent, bool bBringToFront, std::uint32_t uiAction);

    // PlaceCoordinate
    //   One axis of PlaceByRatio: the position of an extent in an area at a ratio.
    static std::int32_t PlaceCoordinate(std::uint32_t uiArea, float fRatio, std::int32_t iMin,
                                        std::int32_t iMax);

    // UpdateScene
    //   The transform update of the scene below the window (time 0, no controllers).
    void UpdateScene();

    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    bool m_bEnable;
    bool m_bPlaySound;
    bool m_bAcceptDrop;
    std::int32_t m_iId;
    std::uint32_t m_uiLayer;
    NiRefPtr<NiMaterialProperty> m_spMaterial;
    bool m_bHoverTarget;
    KtWin* m_pkToolTipWin;
    KtWin* m_pkToolTipOwner;
    std::unique_ptr<char[]> m_pcToolTipText;
    bool m_bSceneUpdate;

    // A child window and the slot it is in.
    struct ChildWin {
        KtWin* m_pkWin;
        std::uint32_t m_uiSlot;
    };

    // KnownChildWins
    //   The child windows in slot order, gathered again when the node's child epoch differs
    //   from the one they were gathered at: the per-frame walks then skip the other children
    //   (text, pictures) without reading them.
    const std::vector<ChildWin>& KnownChildWins();

    std::vector<ChildWin> m_kChildWins;
    std::uint32_t m_uiChildWinsEpoch = 0;
    bool m_bChildWinsKnown = false;
};

using KtWinPtr = NiRefPtr<KtWin>;
