#pragma once

// The window manager: the one object through which every window lives, shows, hides, takes
// the mouse and is drawn. It keeps a reference to each registered window, hangs the shown
// top-level windows under the UI camera's root, routes the mouse to them once per frame (front
// first, with capture, modal windows, popups, drag and drop, hover and tooltips), delivers the
// window messages posted to them, updates them and draws them over the 3D scene, with short 3D
// overlay animations over all windows. It publishes the frame's input state (KtUiInput.h) and
// the screen size (KtScreenGlobals.h).
//
// Layers: the shown list is ordered by descending unsigned layer (a window goes after the
// shown windows of its own layer); its head is the back, its tail the front, and routing walks
// from the tail. The UI root draws its children in array order: a background window (layer
// kBackgroundLayer) goes first, behind all others, every other window last, over all others.
//
// Handlers may show, hide and destroy windows and post messages while the manager routes and
// delivers: routing walks a copy of the shown list that holds references and skips the windows
// destroyed meanwhile, delivery takes only the messages that waited when it started, and
// DestroyWindow forgets every pointer the manager keeps to the window.
//
// Per frame, the current framework calls ProcessInput (true), DispatchPostedMessages, Update
// (time) and, after the 3D scene, Render (renderer).

#include <cstdint>
#include <vector>

#include "client/ui/KtUiCamera.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinMsgQueue.h"
#include "engine-ext/CountdownTimer.h"
#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputMouse.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTexturePalette.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"

class KtCursor;
class NiRenderer;

class KtWindowManager {
public:
    // The number of empty UI-root slots at which Render compacts the child array.
    static constexpr std::uint32_t kCompactHoles = 10;

    // The first room of the two drawing passes' visible arrays and their growth.
    static constexpr std::uint32_t kVisibleArraySize = 1024;

    // GetInstance
    //   The window manager.
    static KtWindowManager& GetInstance();

    virtual ~KtWindowManager();

    KtWindowManager(const KtWindowManager&) = delete;
    KtWindowManager& operator=(const KtWindowManager&) = delete;

    // Init
    //   Makes the UI camera (its root moved 10 units further along +z), the overlay root and
    //   the UI texture palette, installs the UI camera and the screen size for the layers
    //   below and reads the screen size; always true.
    bool Init();

    // Shutdown
    //   Closes every popup, hides and destroys every window (dropping the messages still
    //   posted to them), releases the UI camera, the devices and the palette, forgets the
    //   cursor, releases the overlay root and forgets the frame's tooltip and hovered window.
    void Shutdown();

    // IsInitialized
    //   Whether Init ran and Shutdown has not since (the UI camera exists).
    bool IsInitialized() const { return m_spUiCamera != nullptr; }

    // SetInputDevices
    //   Takes references to the keyboard and mouse devices (null releases them).
    void SetInputDevices(NiInputKeyboard* pkKeyboard, NiInputMouse* pkMouse);

    // SetCursor
    //   The cursor whose position is the pointer's; not owned; null forgets it.
    void SetCursor(KtCursor* pkCursor) { m_pkCursor = pkCursor; }

    // RegisterWindow
    //   Appends the window to the registered list, which keeps a reference; false for null.
    bool RegisterWindow(KtWin* pkWin);

    // UnregisterWindow
    //   Removes the window from the shown list and from the registered list and hands the
    //   list's reference to rspWin (null when it was not registered).
    void UnregisterWindow(NiRefPtr<KtWin>& rspWin, KtWin* pkWin);

    // IsWindowAlive
    //   Whether the window is registered; false for null.
    bool IsWindowAlive(const KtWin* pkWin) const;

    // ShowWindow
    //   Shows a top-level window: SetShow (true), OnShow, into the shown list by layer and under
    //   the UI root (first for a background window, else last). True also when it was already
    //   shown (then nothing changes); false without a UI root or a window.
    bool ShowWindow(KtWin* pkWin);

    // ShowWindowAtLayer0 / ShowWindowAtBack
    //   Sets the layer to 0 (to the background layer), then ShowWindow.
    bool ShowWindowAtLayer0(KtWin* pkWin);
    bool ShowWindowAtBack(KtWin* pkWin);

    // HideWindow
    //   Hides a shown window: OnHide on it and its child windows (depth first), out of the modal
    //   stack, SetShow (false), out of the shown list and off the UI root. False without a UI
    //   root or when the window is not shown.
    bool HideWindow(KtWin* pkWin);

    // HideAllWindows
    //   HideWindow on every shown window, back to front.
    void HideAllWindows();

    // DestroyAllWindows
    //   Hides all windows, calls OnDestroy on every registered window and empties the
    //   registered list, releasing its references.
    void DestroyAllWindows();

    // BringToFront
    //   Moves the window's top-level window to the end of the UI root and the tail of the
    //   shown list and calls its OnBringToFront. True for a background window (nothing done);
    //   false for null, without a UI root, while no window is shown, or when the window is
    //   already the front-most.
    bool BringToFront(KtWin* pkWin);

    // GetTopWindow
    //   The front-most shown window; null when none is shown.
    KtWin* GetTopWindow() const;

    // ShowModal
    //   ShowWindow, then the window goes on the front of the modal stack and becomes the modal
    //   window, which alone takes the mouse. False for null or when it cannot be shown.
    bool ShowModal(KtWin* pkWin);

    // ShowPopup
    //   Moves the popup inside the screen, closes the popups from pkFirstToClose on
    //   (ClosePopupsFrom), shows the popup, brings it to the front and lists it as open.
    //   Nothing for a null popup.
    void ShowPopup(KtWin* pkFirstToClose, KtWin* pkPopup);

    // ClosePopupsFrom
    //   Null: closes every open popup; otherwise the given popup and every popup opened after
    //   it, or none when it is not an open popup. Closing unlists and hides the window.
    void ClosePopupsFrom(KtWin* pkPopup);

    // DestroyWindow
    //   Hides and unregisters the window; when it was registered, destroys its child windows,
    //   clears its waiting messages, forgets every pointer the manager keeps to it, calls its
    //   OnDestroy and releases the list's reference. Nothing for null.
    void DestroyWindow(KtWin* pkWin);

    // ProcessInput
    //   The frame's input step: the pointer from the cursor, the button records and movement
    //   from the mouse (kept while the pointer is off the screen or input is not accepted), the
    //   press events, the modifier keys, popups closing on a release outside them, the drop of
    //   a dragged object, then the mouse routing to the modal window only, or to the captured
    //   window and the shown windows front to back, and the hovered window's tooltip.
    void ProcessInput(bool bAcceptInput);

    // PostWinMsg
    //   Queues (window, message, a, b) for the next DispatchPostedMessages when the window is
    //   registered and returns true; false (nothing queued) otherwise.
    bool PostWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // DispatchPostedMessages
    //   Re-reads the screen size, then delivers the messages waiting when it started, oldest
    //   first: those of windows destroyed or unregistered are dropped, 1 hides, 2 destroys, the
    //   others go to KtWin::DispatchMessage. Messages posted meanwhile wait for the next call.
    void DispatchPostedMessages();

    // Update
    //   Each shown window back to front: Update, UpdateTree and, with its scene-update flag,
    //   the engine update with controllers; then the overlay timer (an expiry empties the
    //   overlay root) and the overlay root's update.
    void Update(float fTime);

    // Render
    //   Draws the windows and then the overlay through the UI camera without the renderer's
    //   sorter: compacts the UI root at kCompactHoles empty slots, clears the depth buffer in an
    //   open frame with a target in use, collects the UI root without frustum tests and the
    //   overlay with the standard culler; then hides the frame's tooltip and forgets it and the
    //   hovered window. Nothing without a UI camera.
    void Render(NiRenderer* pkRenderer);

    // ReadScreenSize
    //   The screen size from the renderer's default render target (bounds 0, 0, width - 1,
    //   height - 1); nothing without a renderer or a default target.
    void ReadScreenSize(NiRenderer* pkRenderer);

    // PlayOverlayAnimation
    //   Hangs the node under the overlay root, starts every time controller below the overlay
    //   root at fStartTime and runs the overlay timer until the latest end key time, after
    //   which Update empties the overlay root. Nothing for null.
    void PlayOverlayAnimation(float fStartTime, NiAVObject* pkNode);

    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }
    KtCursor* GetCursor() const { return m_pkCursor; }
    KtUiCamera* GetUiCamera() const { return m_spUiCamera; }
    NiNode* GetUiRoot() const { return m_spUiCamera ? m_spUiCamera->GetUiRoot() : nullptr; }
    NiNode* GetOverlayRoot() const { return m_spOverlayRoot; }
    NiTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }
    KtWin* GetModalWindow() const { return m_spModalWin; }
    KtWin* GetLastHitWindow() const { return m_pkLastHitWin; }
    bool IsPointerOverWindow() const { return m_bPointerOverWindow; }
    const std::vector<KtWin*>& GetShownWindows() const { return m_kShown; }
    const std::vector<KtWin*>& GetModalStack() const { return m_kModalStack; }
    const std::vector<KtWin*>& GetPopups() const { return m_kPopups; }
    const std::vector<NiRefPtr<KtWin>>& GetRegisteredWindows() const { return m_kRegistered; }
    KtWinMsgQueue& GetMessageQueue() { return m_kMessages; }
    const CountdownTimer& GetOverlayTimer() const { return m_kOverlayTimer; }

private:
    KtWindowManager();

    // IsShown
    //   Whether the window is in the shown list.
    bool IsShown(const KtWin* pkWin) const;

    // CopyShownList
    //   Fills kCopy with references to the shown windows, back to front, keeping its room.
    void CopyShownList(std::vector<NiRefPtr<KtWin>>& kCopy) const;

    // InsertByLayer
    //   Puts the window into the shown list before the first window of a smaller layer.
    void InsertByLayer(KtWin* pkWin);

    // AttachAtBack
    //   Makes the window the UI root's first child, the other children following in order.
    void AttachAtBack(KtWin* pkWin);

    // HideTree
    //   OnHide on the window and then, depth first, on its child windows.
    static void HideTree(KtWin* pkWin);

    // RemoveFromModalStack
    //   Takes every entry of the window off the modal stack; the modal window becomes the
    //   stack's first entry, or null.
    void RemoveFromModalStack(KtWin* pkWin);

    // ForgetWindow
    //   Clears every pointer the manager and the input globals keep to the window.
    void ForgetWindow(KtWin* pkWin);

    // RefreshButtons
    //   The nine button records and the three axes from the mouse.
    void RefreshButtons();

    // RaiseOnShown
    //   The event on every shown window's event interface, back to front.
    void RaiseOnShown(std::uint32_t uiCode);

    // ProcessDrop
    //   The drop step of ProcessInput.
    void ProcessDrop();

    // RouteMouse
    //   The routing step of ProcessInput (after the modal window's case).
    void RouteMouse();

    CountdownTimer m_kOverlayTimer;
    NiNodePtr m_spOverlayRoot;
    KtUiCameraPtr m_spUiCamera;
    std::vector<NiRefPtr<KtWin>> m_kRegistered;
    std::vector<KtWin*> m_kShown;
    KtWinMsgQueue m_kMessages;
    NiRefPtr<KtWin> m_spModalWin;
    std::vector<KtWin*> m_kModalStack;
    KtCursor* m_pkCursor;
    NiRefPtr<NiInputMouse> m_spMouse;
    NiRefPtr<NiInputKeyboard> m_spKeyboard;
    std::vector<KtWin*> m_kPopups;
    NiRefPtr<NiTexturePalette> m_spTexturePalette;
    bool m_bPointerOverWindow;

    // The top-level window that took the pointer in the last frame that hit one.
    KtWin* m_pkLastHitWin;

    // Kept between frames so that a warm frame allocates nothing: the routing copy of the
    // shown list, the update copy, the moved UI-root children of a background show, and the
    // visible arrays of the two drawing passes.
    std::vector<NiRefPtr<KtWin>> m_kRouteCopy;
    std::vector<NiRefPtr<KtWin>> m_kUpdateCopy;
    std::vector<NiRefPtr<NiAVObject>> m_kMovedChildren;
    NiVisibleArray m_kUiVisible;
    NiVisibleArray m_kOverlayVisible;
};
