/*
 * Keeps the list of living windows and the list of shown ones, and carries input, posted messages,
 * updates and drawing to them. A window counts as alive while it is in m_kRegistered, which holds
 * counted references; the shown list holds plain pointers, ordered from back to front. Since
 * handlers may show, hide or destroy windows, the walks go over referenced copies and ask
 * IsWindowAlive before using an entry. ProcessInput resets the hovered window and tooltip, the
 * handlers set them again, and Render clears them after drawing. Init must come before showing,
 * because showing needs the UI root.
 */
#include "client/ui/KtWindowManager.h"

#include <algorithm>

#include "client/ui/KtCursor.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiCullingProcess.h"
#include "client/ui/KtUiInput.h"
#include "engine-ext/AnimControllerSet.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/target/NiRenderTargetGroup.h"

namespace {

// The UI root stands this much further along +z than the UI camera puts it.
constexpr float kUiRootDepthOffset = 10.0f;

// Where the overlay root stands in front of the UI camera.
constexpr float kOverlayDepth = 100.0f;

// The events raised on every shown window's event interface for a left and a right press.
constexpr std::uint32_t kEventLeftPressedAnywhere = 8;
constexpr std::uint32_t kEventRightPressedAnywhere = 11;

// The auto-reset state of the overlay timer: idle again once it reported the expiry.
constexpr std::int32_t kOverlayAutoReset = 1;

// The mouse buttons whose records the manager keeps: left, right, middle.
constexpr std::uint32_t kButtonCount = 3;

// RemoveAll
//   Takes every entry equal to pkWin out of kList, keeping the others' order.
void RemoveAll(std::vector<KtWin*>& kList, const KtWin* pkWin) {
    // Removes repeated entries too, which the modal stack can hold because ShowModal inserts
    // without looking for an earlier one. Nothing happens when the window is absent.
    kList.erase(std::remove(kList.begin(), kList.end(), pkWin), kList.end());
}

// Contains
//   Whether kList holds pkWin.
bool Contains(const std::vector<KtWin*>& kList, const KtWin* pkWin) {
    return std::find(kList.begin(), kList.end(), pkWin) != kList.end();
}

// ReleaseAll
//   Drops the references of kCopy, keeping its room.
void ReleaseAll(std::vector<NiRefPtr<KtWin>>& kCopy) {
    kCopy.clear();
}

} // namespace

KtWindowManager& KtWindowManager::GetInstance() {
    static KtWindowManager s_kManager;
    return s_kManager;
}

KtWindowManager::KtWindowManager()
    : m_pkCursor(nullptr), m_bPointerOverWindow(false), m_pkLastHitWin(nullptr),
      m_kUiVisible(kVisibleArraySize, kVisibleArraySize),
      m_kOverlayVisible(kVisibleArraySize, kVisibleArraySize) {}

KtWindowManager::~KtWindowManager() = default;

bool KtWindowManager::Init() {
    // A repeated call stops here, so the depth offset below is added to a root only once.
    if (m_spUiCamera) {
        return true;
    }
    m_spUiCamera = new KtUiCamera;
    NiNode* pkUiRoot = m_spUiCamera->GetUiRoot();
    NiPoint3 kRootPosition = pkUiRoot->GetTranslate();
    kRootPosition.z += kUiRootDepthOffset;
    pkUiRoot->SetTranslate(kRootPosition);
    pkUiRoot->Update(0.0f, false);

    m_spOverlayRoot = new NiNode;
    // The palette is optional: without a registered creator the member stays null and Init still
    // succeeds.
    if (NiObjectStream::TexturePaletteCreator pfnCreate =
            NiObjectStream::GetTexturePaletteCreator()) {
        m_spTexturePalette = pfnCreate(false);
    }

    KtSetUiCamera(m_spUiCamera);
    ReadScreenSize(NiRenderer::GetRenderer());
    return true;
}

void KtWindowManager::Shutdown() {
    // The windows go first, while the UI camera and its root still exist, since HideWindow does
    // nothing without a root. Popups are closed before the rest so that their list is emptied by
    // its own rules.
    ClosePopupsFrom(nullptr);
    HideAllWindows();
    DestroyAllWindows();
    // What was posted to the windows just destroyed goes with them: a manager started again
    // begins with an empty ring.
    KtWinMsg kDropped{};
    while (m_kMessages.Take(kDropped)) {
    }
    // The global camera is cleared only if it is this manager's; one set by other code stays.
    if (m_spUiCamera && KtGetUiCamera() == m_spUiCamera) {
        KtSetUiCamera(nullptr);
    }
    m_spUiCamera = nullptr;
    m_spMouse = nullptr;
    m_spTexturePalette = nullptr;
    m_spKeyboard = nullptr;
    m_pkCursor = nullptr;
    m_spOverlayRoot = nullptr;
    m_kOverlayTimer.Reset();
    g_pkFrameToolTip = nullptr;
    g_pkHoveredWin = nullptr;
    m_pkLastHitWin = nullptr;
    m_bPointerOverWindow = false;
}

void KtWindowManager::SetInputDevices(NiInputKeyboard* pkKeyboard, NiInputMouse* pkMouse) {
    m_spKeyboard = pkKeyboard;
    m_spMouse = pkMouse;
}

bool KtWindowManager::RegisterWindow(KtWin* pkWin) {
    if (!pkWin) {
        return false;
    }
    // The entry holds a reference, so a registered window lives at least until it is unregistered.
    // No check for an earlier entry is made, and UnregisterWindow removes one entry at a time.
    m_kRegistered.emplace_back(pkWin);
    return true;
}

void KtWindowManager::UnregisterWindow(NiRefPtr<KtWin>& rspWin, KtWin* pkWin) {
    rspWin = nullptr;
    if (!pkWin) {
        return;
    }
    // The shown list holds plain pointers, so the window leaves it before its reference can go.
    RemoveAll(m_kShown, pkWin);
    for (auto kIt = m_kRegistered.begin(); kIt != m_kRegistered.end(); ++kIt) {
        if (*kIt == pkWin) {
            // The reference is handed to the caller before the entry is erased, so the window
            // survives leaving the list and can still be torn down. rspWin stays null when the
            // window was not registered.
            rspWin = *kIt;
            m_kRegistered.erase(kIt);
            return;
        }
    }
}

bool KtWindowManager::IsWindowAlive(const KtWin* pkWin) const {
    if (!pkWin) {
        return false;
    }
    for (const NiRefPtr<KtWin>& spWin : m_kRegistered) {
        // Only addresses are compared and pkWin is never followed, so a pointer to a window
        // already destroyed may be asked about.
        if (static_cast<const KtWin*>(spWin) == pkWin) {
            return true;
        }
    }
    return false;
}

bool KtWindowManager::IsShown(const KtWin* pkWin) const {
    return Contains(m_kShown, pkWin);
}

void KtWindowManager::CopyShownList(std::vector<NiRefPtr<KtWin>>& kCopy) const {
    kCopy.clear();
    for (KtWin* pkWin : m_kShown) {
        kCopy.emplace_back(pkWin);
    }
}

void KtWindowManager::InsertByLayer(KtWin* pkWin) {
    const std::uint32_t uiLayer = pkWin->GetLayer();
    // The list runs from higher layers at the back to lower ones in front, and a new window goes
    // in front of those of its own layer. With layers 5, 2, 0, another window of layer 2 lands
    // between 2 and 0. BringToFront moves windows to the end whatever their layer, so the list is
    // not strictly sorted.
    auto kIt = std::find_if(m_kShown.begin(), m_kShown.end(), [uiLayer](const KtWin* pkShown) {
        return pkShown->GetLayer() < uiLayer;
    });
    m_kShown.insert(kIt, pkWin);
}

void KtWindowManager::AttachAtBack(KtWin* pkWin) {
    NiNode* pkUiRoot = GetUiRoot();
    // The children step aside, the window takes the first slot, and they follow in order.
    m_kMovedChildren.clear();
    const std::uint32_t uiSize = pkUiRoot->GetChildCount();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        // The references in m_kMovedChildren keep the children alive while they have no parent.
        // The count is read once before the loop because detaching leaves an empty slot instead of
        // shifting the later children.
        if (NiRefPtr<NiAVObject> spChild = pkUiRoot->DetachChildAt(ui)) {
            m_kMovedChildren.push_back(spChild);
        }
    }
    // The empty slots are removed before attaching, so the window comes first and the others
    // follow in their old order. Windows are drawn in that order, which puts this one behind them.
    pkUiRoot->CompactChildArray();
    pkUiRoot->AttachChild(pkWin);
    for (const NiRefPtr<NiAVObject>& spChild : m_kMovedChildren) {
        pkUiRoot->AttachChild(spChild);
    }
    m_kMovedChildren.clear();
}

bool KtWindowManager::ShowWindow(KtWin* pkWin) {
    NiNode* pkUiRoot = GetUiRoot();
    if (!pkUiRoot || !pkWin) {
        return false;
    }
    if (IsShown(pkWin)) {
        return true;
    }
    // OnShow may destroy the window: the reference keeps it for the rest of the call.
    NiRefPtr<KtWin> spWin = pkWin;
    pkWin->SetShow(true);
    pkWin->OnShow();
    // OnShow may have shown the window itself through a nested call; a second insertion would put
    // it in the list twice.
    if (IsShown(pkWin)) {
        return true;
    }
    InsertByLayer(pkWin);
    if (pkWin->GetLayer() == KtWin::kBackgroundLayer) {
        AttachAtBack(pkWin);
    } else {
        pkUiRoot->AttachChild(pkWin);
    }
    // Properties and effects are inherited from the parents, so they are refreshed once the window
    // hangs under its new one.
    pkWin->UpdateProperties();
    pkWin->UpdateEffects();
    pkUiRoot->Update(0.0f, false);
    return true;
}

bool KtWindowManager::ShowWindowAtLayer0(KtWin* pkWin) {
    if (pkWin) {
        // The layer must be set before ShowWindow, which reads it to choose the place. For a
        // window already shown only the stored layer changes, as ShowWindow returns early.
        pkWin->SetLayer(0);
    }
    return ShowWindow(pkWin);
}

bool KtWindowManager::ShowWindowAtBack(KtWin* pkWin) {
    if (pkWin) {
        pkWin->SetLayer(KtWin::kBackgroundLayer);
    }
    return ShowWindow(pkWin);
}

void KtWindowManager::HideTree(KtWin* pkWin) {
    // The parent's handler runs before those of its children. The reference taken on each child
    // keeps it alive while its own part of the tree is walked.
    pkWin->OnHide();
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
        NiRefPtr<KtWin> spChild = pkChild;
        HideTree(spChild);
    }
}

void KtWindowManager::RemoveFromModalStack(KtWin* pkWin) {
    RemoveAll(m_kModalStack, pkWin);
    // The front entry is the modal window that gets the input. If A and then B are shown modally,
    // the stack is B, A; removing B hands the input back to A, and removing A leaves B in charge.
    m_spModalWin = m_kModalStack.empty() ? nullptr : m_kModalStack.front();
}

bool KtWindowManager::HideWindow(KtWin* pkWin) {
    NiNode* pkUiRoot = GetUiRoot();
    if (!pkUiRoot || !pkWin || !IsShown(pkWin)) {
        return false;
    }
    // The shown list owns nothing and detaching drops the root's reference, so this one keeps the
    // window valid to the end of the call.
    NiRefPtr<KtWin> spWin = pkWin;
    // The hide handlers run while the window is still listed as shown and attached; the
    // bookkeeping follows.
    HideTree(pkWin);
    RemoveFromModalStack(pkWin);
    pkWin->SetShow(false);
    RemoveAll(m_kShown, pkWin);
    pkUiRoot->DetachChild(pkWin);
    pkUiRoot->Update(0.0f, false);
    return true;
}

void KtWindowManager::HideAllWindows() {
    std::vector<NiRefPtr<KtWin>> kCopy;
    CopyShownList(kCopy);
    for (const NiRefPtr<KtWin>& spWin : kCopy) {
        // A window that an earlier handler has already hidden is refused by HideWindow, so the
        // copy may hold such entries.
        HideWindow(spWin);
    }
}

void KtWindowManager::DestroyAllWindows() {
    HideAllWindows();
    // The copy keeps each window alive through both loops, even if an OnDestroy handler
    // unregisters it.
    std::vector<NiRefPtr<KtWin>> kCopy = m_kRegistered;
    for (const NiRefPtr<KtWin>& spWin : kCopy) {
        spWin->OnDestroy();
    }
    // This is a second pass so that messages posted by any OnDestroy handler above are dropped as
    // well, along with pointers those handlers may have set.
    for (const NiRefPtr<KtWin>& spWin : kCopy) {
        m_kMessages.ClearWindow(spWin);
        ForgetWindow(spWin);
    }
    m_kRegistered.clear();
}

bool KtWindowManager::BringToFront(KtWin* pkWin) {
    if (!pkWin) {
        return false;
    }
    // Background windows stay at the back; the call reports success without moving anything.
    if (pkWin->GetLayer() == KtWin::kBackgroundLayer) {
        return true;
    }
    NiNode* pkUiRoot = GetUiRoot();
    if (m_kShown.empty() || !pkUiRoot || m_kShown.back() == pkWin) {
        return false;
    }
    // A child cannot come forward alone, so the climb goes to its topmost parent and that whole
    // window is raised.
    KtWin* pkTop = pkWin;
    while (KtWin* pkParent = pkTop->GetParentWin()) {
        pkTop = pkParent;
    }
    NiRefPtr<KtWin> spTop = pkTop;
    // Only a window hanging under the UI root goes back under it.
    if (pkUiRoot->DetachChild(pkTop)) {
        pkUiRoot->AttachChild(pkTop);
    }
    // A window that is not in the shown list is not added here, but its OnBringToFront still runs.
    auto kIt = std::find(m_kShown.begin(), m_kShown.end(), pkTop);
    if (kIt != m_kShown.end()) {
        m_kShown.erase(kIt);
        m_kShown.push_back(pkTop);
    }
    pkTop->OnBringToFront();
    return true;
}

KtWin* KtWindowManager::GetTopWindow() const {
    return m_kShown.empty() ? nullptr : m_kShown.back();
}

bool KtWindowManager::ShowModal(KtWin* pkWin) {
    if (!pkWin || !ShowWindow(pkWin)) {
        return false;
    }
    // A modal window goes to the front of the stack, so the one before it waits behind and returns
    // when this one is hidden.
    m_kModalStack.insert(m_kModalStack.begin(), pkWin);
    m_spModalWin = pkWin;
    return true;
}

void KtWindowManager::ShowPopup(KtWin* pkFirstToClose, KtWin* pkPopup) {
    if (!pkPopup) {
        return;
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    const std::int32_t iScreenWidth = static_cast<std::int32_t>(kScreen.m_uiWidth);
    const std::int32_t iScreenHeight = static_cast<std::int32_t>(kScreen.m_uiHeight);
    if (pkPopup->GetLeft() < 0) {
        pkPopup->SetX(0);
    }
    if (pkPopup->GetTop() < 0) {
        pkPopup->SetY(0);
    }
    // The right and bottom edges are tested after the left and top, so they win for a popup larger
    // than the screen. On a screen 800 wide, a popup 100 wide that crosses the right edge is moved
    // to x = 700.
    if (pkPopup->GetRight() >= iScreenWidth) {
        pkPopup->SetX(iScreenWidth - static_cast<std::int32_t>(pkPopup->GetWidth()));
    }
    if (pkPopup->GetBottom() >= iScreenHeight) {
        pkPopup->SetY(iScreenHeight - static_cast<std::int32_t>(pkPopup->GetHeight()));
    }
    NiRefPtr<KtWin> spPopup = pkPopup;
    // The older popups close before the new one joins the list, or it could be closed with them.
    // With A, B, C open and B given, B and C close and the list becomes A and the new popup; null
    // closes all three.
    ClosePopupsFrom(pkFirstToClose);
    ShowWindow(pkPopup);
    BringToFront(pkPopup);
    m_kPopups.push_back(pkPopup);
}

void KtWindowManager::ClosePopupsFrom(KtWin* pkPopup) {
    std::size_t uiFrom = 0;
    if (pkPopup) {
        auto kIt = std::find(m_kPopups.begin(), m_kPopups.end(), pkPopup);
        // A popup that is not in the list closes nothing, unlike null, which starts from the first
        // entry.
        if (kIt == m_kPopups.end()) {
            return;
        }
        uiFrom = static_cast<std::size_t>(kIt - m_kPopups.begin());
    }
    // Hiding runs handlers that may close popups themselves: the list is read again each time.
    while (m_kPopups.size() > uiFrom) {
        NiRefPtr<KtWin> spPopup = m_kPopups[uiFrom];
        // The entry leaves the list before HideWindow runs, so a handler that closes popups in
        // turn does not meet it again and the loop always shrinks the list.
        m_kPopups.erase(m_kPopups.begin() + static_cast<std::ptrdiff_t>(uiFrom));
        HideWindow(spPopup);
    }
}

void KtWindowManager::ForgetWindow(KtWin* pkWin) {
    // These globals and m_pkLastHitWin are compared by address and cleared, so that none is left
    // pointing at a window about to go.
    if (g_pkHoveredWin == pkWin) {
        g_pkHoveredWin = nullptr;
    }
    if (g_pkFrameToolTip == pkWin) {
        g_pkFrameToolTip = nullptr;
    }
    if (g_pkCapturedWin == pkWin) {
        g_pkCapturedWin = nullptr;
    }
    if (m_pkLastHitWin == pkWin) {
        m_pkLastHitWin = nullptr;
    }
    RemoveAll(m_kPopups, pkWin);
    RemoveFromModalStack(pkWin);
}

void KtWindowManager::DestroyWindow(KtWin* pkWin) {
    if (!pkWin) {
        return;
    }
    // Hiding comes first, while the window is still registered, so its OnHide handlers see it as
    // alive.
    HideWindow(pkWin);
    NiRefPtr<KtWin> spWin;
    UnregisterWindow(spWin, pkWin);
    // A null reference means the window was not registered, for example because a hide handler has
    // already destroyed it. Nothing is torn down twice.
    if (!spWin) {
        return;
    }
    spWin->DestroyChildWindows();
    // The window is no longer registered, so PostWinMsg refuses it from here on and the ring stays
    // free of it after this clearing, even if OnDestroy tries to post.
    m_kMessages.ClearWindow(pkWin);
    ForgetWindow(pkWin);
    spWin->OnDestroy();
}

void KtWindowManager::RefreshButtons() {
    for (std::uint32_t uiButton = 0; uiButton < kButtonCount; uiButton++) {
        // Each button has three records in a row: held, pressed, released. Button 1, the right
        // one, fills entries 3, 4 and 5. The order must agree with the KtMouseButtonEvent values
        // used to read them.
        const std::uint32_t uiFirst = uiButton * 3;
        g_akMouseButton[uiFirst] = {0, m_spMouse->ButtonIsDown(uiButton) ? 1 : 0};
        g_akMouseButton[uiFirst + 1] = {0, m_spMouse->ButtonWasPressed(uiButton) ? 1 : 0};
        g_akMouseButton[uiFirst + 2] = {0, m_spMouse->ButtonWasReleased(uiButton) ? 1 : 0};
    }
    g_iMouseMoveX = m_spMouse->GetPositionDelta(NiInputMouse::AXIS_X);
    g_iMouseMoveY = m_spMouse->GetPositionDelta(NiInputMouse::AXIS_Y);
    g_iMouseWheel = m_spMouse->GetPositionDelta(NiInputMouse::AXIS_Z);
}

void KtWindowManager::RaiseOnShown(std::uint32_t uiCode) {
    // m_kRouteCopy is shared with ProcessDrop and RouteMouse, which run one after another. A
    // nested use would change the list under the running loop.
    CopyShownList(m_kRouteCopy);
    for (const NiRefPtr<KtWin>& spWin : m_kRouteCopy) {
        if (IsWindowAlive(spWin)) {
            spWin->OnEvent(uiCode, &g_kMousePos, nullptr);
        }
    }
    ReleaseAll(m_kRouteCopy);
}

void KtWindowManager::ProcessDrop() {
    // While something is dragged, a left press is used up here, before the windows get their input
    // step.
    if (IsMouseEvent(KT_MOUSE_LEFT_PRESSED)) {
        ConsumeMouseEvent(KT_MOUSE_LEFT_PRESSED);
    }
    if (!IsMouseEvent(KT_MOUSE_LEFT_RELEASED)) {
        return;
    }
    bool bAccepted = false;
    CopyShownList(m_kRouteCopy);
    // The list runs from back to front, so walking it in reverse offers the drop to the front
    // window first and stops at the first that accepts.
    for (auto kIt = m_kRouteCopy.rbegin(); kIt != m_kRouteCopy.rend(); ++kIt) {
        // A drop handler may have destroyed the window or taken the drag object away.
        if (!g_pkDragObject || !IsWindowAlive(*kIt)) {
            continue;
        }
        if ((*kIt)->ProcessDrop(g_pkDragObject, g_kMousePos.x, g_kMousePos.y)) {
            bAccepted = true;
            break;
        }
    }
    ReleaseAll(m_kRouteCopy);
    ConsumeMouseEvent(KT_MOUSE_LEFT_RELEASED);
    if (bAccepted) {
        ConsumeMouseEvent(KT_MOUSE_LEFT_RELEASED);
    }
    // The keep flag holds for one release only: it is cleared below each time, so a handler that
    // wants to go on dragging must set it again. Without it the drag ends whether or not a window
    // accepted.
    if (!g_bKeepDragObject) {
        g_pkDragObject = nullptr;
    }
    g_bKeepDragObject = false;
}

void KtWindowManager::RouteMouse() {
    // The capture lasts only while the left or right button is held. In the frame of the release
    // it is already gone when the windows run, so they need their own state to recognise the end
    // of a drag.
    if (g_pkCapturedWin && !IsMouseEvent(KT_MOUSE_LEFT_HELD) &&
        !IsMouseEvent(KT_MOUSE_RIGHT_HELD)) {
        g_pkCapturedWin = nullptr;
    }
    // The copy is made before the captured window runs, so windows shown by its handlers are not
    // part of this walk.
    CopyShownList(m_kRouteCopy);
    bool bCaptureHit = false;
    if (g_pkCapturedWin) {
        NiRefPtr<KtWin> spCaptured = g_pkCapturedWin;
        bCaptureHit = spCaptured->ProcessInputRecursive();
    }
    // If the captured window reports a hit, no walk follows and m_pkLastHitWin stays as it was.
    if (!bCaptureHit) {
        for (auto kIt = m_kRouteCopy.rbegin(); kIt != m_kRouteCopy.rend(); ++kIt) {
            KtWin* pkWin = *kIt;
            // A window destroyed by an earlier handler of this walk is skipped.
            if (!IsWindowAlive(pkWin) || !pkWin->ProcessInputRecursive()) {
                continue;
            }
            if (pkWin != m_pkLastHitWin && m_pkLastHitWin && IsShown(m_pkLastHitWin)) {
                // The window the pointer left sees it leave: its step runs with the pointer
                // at (0, 0).
                NiRefPtr<KtWin> spLast = m_pkLastHitWin;
                // The true position is put back right after the leave step, since everything later
                // in the frame reads the same global.
                const POINT kSaved = g_kMousePos;
                g_kMousePos = {0, 0};
                spLast->ProcessInputRecursive();
                g_kMousePos = kSaved;
            }
            // The hit window's handlers may have destroyed it meanwhile.
            m_pkLastHitWin = IsWindowAlive(pkWin) ? pkWin : nullptr;
            // The first window from the front that reports a hit ends the walk, so those behind it
            // get no input step from it.
            break;
        }
    }
    ReleaseAll(m_kRouteCopy);
    m_bPointerOverWindow = g_pkHoveredWin != nullptr;
    // The hovered window was cleared before routing, so a value here was set by a handler in this
    // frame.
    if (g_pkHoveredWin) {
        NiRefPtr<KtWin> spHovered = g_pkHoveredWin;
        spHovered->ShowToolTip();
    }
}

void KtWindowManager::ProcessInput(bool bAcceptInput) {
    if (m_pkCursor) {
        g_kMousePos = {m_pkCursor->GetX(), m_pkCursor->GetY()};
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    const bool bInside = g_kMousePos.x >= 0 && g_kMousePos.y >= 0 &&
                         static_cast<std::uint32_t>(g_kMousePos.x) < kScreen.m_uiWidth &&
                         static_cast<std::uint32_t>(g_kMousePos.y) < kScreen.m_uiHeight;
    // If the pointer is off the screen or input is refused, this call leaves the button records as
    // they stand.
    if (m_spMouse && bInside && bAcceptInput) {
        RefreshButtons();
    }

    // Both presses are announced to all shown windows before any routing, so a window hears of
    // presses that land outside it.
    if (IsMouseEvent(KT_MOUSE_LEFT_PRESSED)) {
        RaiseOnShown(kEventLeftPressedAnywhere);
    }
    if (IsMouseEvent(KT_MOUSE_RIGHT_PRESSED)) {
        RaiseOnShown(kEventRightPressedAnywhere);
    }

    if (m_spKeyboard) {
        g_bControlHeld = m_spKeyboard->KeyIsDown(NiInputKeyboard::KEY_LCONTROL) ||
                         m_spKeyboard->KeyIsDown(NiInputKeyboard::KEY_RCONTROL);
        // This is true only in the frame the key goes down, whereas the held flags stay true as
        // long as the key is down.
        g_bShiftPressed = m_spKeyboard->KeyWasPressed(NiInputKeyboard::KEY_LSHIFT) ||
                          m_spKeyboard->KeyWasPressed(NiInputKeyboard::KEY_RSHIFT);
        g_bLeftShiftDown = m_spKeyboard->KeyIsDown(NiInputKeyboard::KEY_LSHIFT);
        g_bLeftControlDown = m_spKeyboard->KeyIsDown(NiInputKeyboard::KEY_LCONTROL);
        g_bShiftHeld = g_bLeftShiftDown || m_spKeyboard->KeyIsDown(NiInputKeyboard::KEY_RSHIFT);
    }

    if (IsMouseEvent(KT_MOUSE_LEFT_RELEASED) && !m_kPopups.empty()) {
        bool bOverPopup = false;
        for (std::size_t ui = 0; ui < m_kPopups.size() && !bOverPopup; ui++) {
            bOverPopup = m_kPopups[ui]->HitTest(g_kMousePos.x, g_kMousePos.y);
        }
        // A release outside all popups closes the whole chain. It is not used up here, so it still
        // goes on to the drop and routing steps below.
        if (!bOverPopup) {
            ClosePopupsFrom(nullptr);
        }
    }

    // The drop comes before the routing, so a window under the pointer can take the object before
    // the release reaches the ordinary handlers.
    if (m_pkCursor && g_pkDragObject) {
        ProcessDrop();
    }

    g_pkFrameToolTip = nullptr;
    g_pkHoveredWin = nullptr;
    // A modal window takes the input alone. RouteMouse is skipped, and with it the handling of the
    // capture, the last hit window and the tooltip.
    if (m_spModalWin) {
        NiRefPtr<KtWin> spModal = m_spModalWin;
        spModal->ProcessInputRecursive();
        return;
    }
    RouteMouse();
}

bool KtWindowManager::PostWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a,
                                 KtWinMsgParam b) {
    if (!IsWindowAlive(pkWin)) {
        return false;
    }
    m_kMessages.Push(pkWin, uiMessage, a, b);
    return true;
}

void KtWindowManager::DispatchPostedMessages() {
    ReadScreenSize(NiRenderer::GetRenderer());
    // The count is taken before the loop, so at most as many messages are handled as were waiting.
    // A handler that keeps posting to itself cannot hold the loop forever. Take may end it sooner
    // when a destroyed window's messages have been cleared.
    std::uint32_t uiCount = m_kMessages.GetCount();
    KtWinMsg kMsg;
    while (uiCount-- > 0 && m_kMessages.Take(kMsg)) {
        if (!IsWindowAlive(kMsg.m_pkWin)) {
            continue;
        }
        // A handler may destroy its own window: the reference keeps it until it returns.
        NiRefPtr<KtWin> spWin = kMsg.m_pkWin;
        if (kMsg.m_uiMessage == KtWin::MSG_HIDE) {
            HideWindow(spWin);
        } else if (kMsg.m_uiMessage == KtWin::MSG_DESTROY) {
            DestroyWindow(spWin);
        } else {
            spWin->DispatchMessage(kMsg.m_uiMessage, kMsg.m_a, kMsg.m_b);
        }
    }
}

void KtWindowManager::Update(float fTime) {
    // This copy is separate from the one for input. Windows shown during the loop get their first
    // update in the next call.
    CopyShownList(m_kUpdateCopy);
    for (const NiRefPtr<KtWin>& spWin : m_kUpdateCopy) {
        if (!IsWindowAlive(spWin)) {
            continue;
        }
        spWin->Update(fTime);
        spWin->UpdateTree(fTime);
        if (spWin->IsSceneUpdate()) {
            // The cast selects the scene graph's update in place of the window's own Update, which
            // has already run above.
            static_cast<NiAVObject*>(spWin)->Update(fTime, true);
        }
    }
    ReleaseAll(m_kUpdateCopy);

    if (!m_spOverlayRoot) {
        return;
    }
    // On expiry all overlay nodes go together, whatever the length of each one's own animation.
    if (m_kOverlayTimer.Update(fTime) == CountdownTimer::kExpired) {
        const std::uint32_t uiSize = m_spOverlayRoot->GetChildCount();
        for (std::uint32_t ui = uiSize; ui-- > 0;) {
            m_spOverlayRoot->DetachChildAt(ui);
        }
    }
    m_spOverlayRoot->Update(fTime, true);
}

void KtWindowManager::Render(NiRenderer* pkRenderer) {
    if (!m_spUiCamera) {
        return;
    }
    NiNode* pkUiRoot = m_spUiCamera->GetUiRoot();
    // Detaching leaves empty slots among the children; the difference of the two counts is their
    // number. Compacting waits until enough have gathered, so it does not run each frame.
    if (pkUiRoot->GetChildCount() - pkUiRoot->GetEffectiveChildCount() >= kCompactHoles) {
        pkUiRoot->CompactChildArray();
    }
    // Clearing depth lets the UI cover the scene already drawn. It is done only inside a frame
    // with an active target group, where there is a target to clear.
    if (pkRenderer && pkRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
        pkRenderer->IsTargetGroupActive()) {
        pkRenderer->Clear(nullptr, NiRenderer::CLEAR_ZBUFFER);
    }

    // The windows are drawn in the order they are collected: no sorter.
    NiRefPtr<NiAccumulator> spSorter = pkRenderer ? pkRenderer->GetAccumulator() : nullptr;
    if (pkRenderer) {
        // spSorter holds a reference, so the accumulator outlives its removal here and can be put
        // back after both draws. Leaving it out would change how later drawing is sorted.
        pkRenderer->SetAccumulator(nullptr);
    }
    KtUiCullingProcess kUiCuller(&m_kUiVisible);
    NiDrawScene(m_spUiCamera, pkUiRoot, kUiCuller, &m_kUiVisible);
    // The overlay is drawn after the windows, with its own visible list.
    if (m_spOverlayRoot) {
        NiFrustumPlaneSet kOverlayCuller(&m_kOverlayVisible);
        NiDrawScene(m_spUiCamera, m_spOverlayRoot, kOverlayCuller, &m_kOverlayVisible);
    }
    if (pkRenderer) {
        pkRenderer->SetAccumulator(spSorter);
    }

    // The tooltip is hidden once drawn, so it lasts for this frame unless the next input step
    // brings it up again.
    if (g_pkFrameToolTip) {
        g_pkFrameToolTip->SetShow(false);
    }
    g_pkFrameToolTip = nullptr;
    g_pkHoveredWin = nullptr;
}

void KtWindowManager::ReadScreenSize(NiRenderer* pkRenderer) {
    if (!pkRenderer) {
        return;
    }
    const NiRenderTargetGroup* pkGroup = pkRenderer->GetDefaultRenderTargetGroup();
    // A group without a colour buffer is no screen.
    if (!pkGroup || !pkGroup->GetBuffer(0)) {
        return;
    }
    KtSetScreenSize(pkGroup->GetWidth(0), pkGroup->GetHeight(0));
}

void KtWindowManager::PlayOverlayAnimation(float fStartTime, NiAVObject* pkNode) {
    if (!m_spOverlayRoot || !pkNode) {
        return;
    }
    m_spOverlayRoot->AttachChild(pkNode, true);
    m_spOverlayRoot->UpdateProperties();
    m_spOverlayRoot->UpdateEffects();
    m_spOverlayRoot->SetTranslate(NiPoint3(0.0f, 0.0f, kOverlayDepth));
    AnimControllerSet kControllers;
    // The controllers are collected from the whole overlay root, so nodes still playing are
    // restarted with the new one. The timer then runs to the end time of the whole set, after
    // which Update removes every node.
    kControllers.Collect(m_spOverlayRoot);
    kControllers.StartAll(fStartTime);
    m_kOverlayTimer.m_fDuration = kControllers.GetEndTime();
    m_kOverlayTimer.Start(fStartTime, kOverlayAutoReset);
}
