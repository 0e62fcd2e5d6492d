/*
 * Implements a user-interface window as a scene node: its translation is its pixel position in the
 * parent window, and its child slots fix the order of drawing and input. Drawing walks the slots
 * upward, while mouse input and drops walk them downward and reach children before their parent,
 * so the window drawn last is asked first. Walks that must survive a change of children compare
 * the child epoch and pick up again by slot number. Capture, hover and the frame's tooltip are
 * globals shared by the windows. The coordinate setters change only the local translation, so a
 * scene update has to follow before world positions agree.
 */
#include "client/ui/KtWin.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "client/services/InterfaceSounds.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"

namespace {

// TruncToInt32
//   fValue truncated toward zero, held inside the i32 range; 0 for NaN.
std::int32_t TruncToInt32(float fValue) {
    // NaN has to go first: it fails both range comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(fValue)) {
        return 0;
    }
    if (fValue <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // The largest i32 rounds up to 2147483648 as a float, so this test catches that value too; the
    // next float below it, 2147483520 or higher, fits the cast.
    if (fValue >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(fValue);
}

// RatioPoint
//   truncate(fRatio x uiArea), the product taken at double precision as the single-precision
//   ratio stands (0.64 of 600 is 383, where a single-precision product rounds up to 384), held
//   inside the i32 range; 0 for NaN.
std::int32_t RatioPoint(std::uint32_t uiArea, float fRatio) {
    const double dValue = static_cast<double>(uiArea) * static_cast<double>(fRatio);
    if (std::isnan(dValue)) {
        return 0;
    }
    if (dValue <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // A double holds both i32 limits exactly, so this bound is not rounded as it is in the
    // single-precision helper.
    if (dValue >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(dValue);
}

// TruncToUInt32
//   fValue truncated toward zero, held inside the u32 range; 0 for NaN and negatives.
std::uint32_t TruncToUInt32(float fValue) {
    if (std::isnan(fValue) || fValue <= 0.0f) {
        return 0;
    }
    // The limit becomes 4294967296 as a float, one past the largest u32, so >= is needed to keep
    // that value out of the cast.
    if (fValue >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(fValue);
}

// AsWin
//   The object as a window when it is one, else null.
KtWin* AsWin(NiAVObject* pkObject) {
    // The child walks pass slot contents in unchecked, so they rely on an empty slot coming out as
    // null.
    return NiDynamicCast<KtWin>(pkObject);
}

// ToParam
//   A window as a message word.
KtWinMsgParam ToParam(KtWin* pkWin) {
    // DispatchMessage turns the word back into a window pointer for MSG_CHILD_MOUSE, so the word
    // must be wide enough for a pointer.
    return reinterpret_cast<KtWinMsgParam>(pkWin);
}

} // namespace

// The size starts at zero, so HitTest fails at every point until Create or the size setters have
// run.
KtWin::KtWin()
    : m_uiWidth(0), m_uiHeight(0), m_bEnable(true), m_bPlaySound(true), m_bAcceptDrop(false),
      m_iId(0), m_uiLayer(0), m_bHoverTarget(true), m_pkToolTipWin(nullptr),
      m_pkToolTipOwner(nullptr), m_bSceneUpdate(true) {}

// A global is cleared only if it names this window, so another window's capture, hover or tooltip
// survives. A capture left behind would make CanProcessInput refuse all other windows.
KtWin::~KtWin() {
    if (g_pkCapturedWin == this) {
        g_pkCapturedWin = nullptr;
    }
    // The frame's pointers must never reach a freed window.
    if (g_pkHoveredWin == this) {
        g_pkHoveredWin = nullptr;
    }
    if (g_pkFrameToolTip == this) {
        g_pkFrameToolTip = nullptr;
    }
}

void KtWin::AppendVisible(NiFrustumPlaneSet& kCuller) {
    // The other children first, then the windows, each in slot order. Should a cull change the
    // children, the rest of the walk tests each child again.
    const std::vector<ChildWin>& kWins = KnownChildWins();
    // The epoch and slot count are fixed at the start. kWins refers to the member list, which may
    // be rebuilt once the epoch moves, so the epoch is compared before the list is used again.
    const std::uint32_t uiEpoch = GetChildEpoch();
    const std::uint32_t uiSize = GetChildCount();
    std::size_t uiNextWin = 0;
    PrefetchChildren(0, uiSize);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        // Near the end of the walk this index lies past the last slot, so GetAt has to accept such
        // an index.
        PrefetchObject(GetAt(ui + kPrefetchAhead));
        // The slot numbers in kWins no longer hold here. Windows are recognised by type instead
        // and left to the second pass.
        if (GetChildEpoch() != uiEpoch) {
            NiAVObject* pkChild = GetAt(ui);
            if (pkChild && !AsWin(pkChild)) {
                pkChild->Cull(kCuller);
            }
            continue;
        }
        // The list is in ascending slot order, so one cursor is enough: with windows in slots 1
        // and 3 of 4, this pass culls slots 0 and 2 and skips the other two.
        if (uiNextWin < kWins.size() && kWins[uiNextWin].m_uiSlot == ui) {
            uiNextWin++;
            continue;
        }
        if (NiAVObject* pkChild = GetAt(ui)) {
            pkChild->Cull(kCuller);
        }
    }
    std::uint32_t uiNextSlot = 0;
    for (std::size_t uiWin = 0; uiWin < kWins.size() && GetChildEpoch() == uiEpoch; uiWin++) {
        // Noted before the cull, so that if this very window changes the children, the fallback
        // loop starts after it and does not draw it twice.
        uiNextSlot = kWins[uiWin].m_uiSlot + 1;
        kWins[uiWin].m_pkWin->Cull(kCuller);
    }
    // If the change came during the first pass, uiNextSlot is still 0 and all windows are walked
    // here; if it came while the window in slot 3 was culled, the walk resumes at slot 4.
    if (GetChildEpoch() != uiEpoch) {
        for (std::uint32_t ui = uiNextSlot; ui < uiSize; ui++) {
            if (KtWin* pkChild = AsWin(GetAt(ui))) {
                pkChild->Cull(kCuller);
            }
        }
    }
}

// Returns the cached list of child windows with their slots, gathering it again only when the
// child epoch has moved. The same member vector is refilled in place, so a caller's reference sees
// the new contents, but references to its entries do not survive a refill. The pointers own
// nothing.
const std::vector<KtWin::ChildWin>& KtWin::KnownChildWins() {
    if (m_bChildWinsKnown && m_uiChildWinsEpoch == GetChildEpoch()) {
        return m_kChildWins;
    }
    m_kChildWins.clear();
    const std::uint32_t uiSize = GetChildCount();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        if (KtWin* pkChild = AsWin(GetAt(ui))) {
            m_kChildWins.push_back({pkChild, ui});
        }
    }
    m_uiChildWinsEpoch = GetChildEpoch();
    m_bChildWinsKnown = true;
    return m_kChildWins;
}

const char* KtWin::GetName() const {
    return NiObjectNET::GetName();
}

void KtWin::SetName(const char* pcName) {
    NiObjectNET::SetName(pcName);
}

// The stored size times the window's own scale, cut to whole pixels: 101 at scale 0.5 gives 50.
// Scales of ancestors are not included.
std::uint32_t KtWin::GetWidth() const {
    return TruncToUInt32(NiAVObject::GetScale() * static_cast<float>(m_uiWidth));
}

std::uint32_t KtWin::GetHeight() const {
    return TruncToUInt32(NiAVObject::GetScale() * static_cast<float>(m_uiHeight));
}

// Stores the unscaled width, so GetWidth may answer differently: 200 stored at scale 0.5 reads as
// 100.
void KtWin::SetWidth(std::uint32_t uiWidth) {
    m_uiWidth = uiWidth;
}

void KtWin::SetHeight(std::uint32_t uiHeight) {
    m_uiHeight = uiHeight;
}

void KtWin::GetSize(std::uint32_t& ruiWidth, std::uint32_t& ruiHeight) const {
    ruiWidth = GetWidth();
    ruiHeight = GetHeight();
}

std::int32_t KtWin::GetX() const {
    return TruncToInt32(GetTranslate().x);
}

std::int32_t KtWin::GetY() const {
    return TruncToInt32(GetTranslate().y);
}

// Changes the local translation only. A caller that uses this alone must update the scene itself;
// SetPosition does so after both axes.
void KtWin::SetX(std::int32_t iX) {
    NiPoint3 kTranslate = GetTranslate();
    kTranslate.x = static_cast<float>(iX);
    SetTranslate(kTranslate);
}

void KtWin::SetY(std::int32_t iY) {
    NiPoint3 kTranslate = GetTranslate();
    kTranslate.y = static_cast<float>(iY);
    SetTranslate(kTranslate);
}

void KtWin::GetPosition(std::int32_t& riX, std::int32_t& riY) const {
    riX = GetX();
    riY = GetY();
}

// Both ends are inclusive: width 100 gives 0 to 99. Width 0 gives 0 to -1, which PlaceCoordinate
// counts as an extent of 0.
void KtWin::GetLocalRange(KtWinRange& kRange) const {
    kRange.m_iXMin = 0;
    kRange.m_iXMax = static_cast<std::int32_t>(GetWidth()) - 1;
    kRange.m_iYMin = 0;
    kRange.m_iYMax = static_cast<std::int32_t>(GetHeight()) - 1;
}

void KtWin::GetLocalRect(KtWinRect& kRect) const {
    kRect.m_iLeft = 0;
    kRect.m_iTop = 0;
    kRect.m_iRight = static_cast<std::int32_t>(GetWidth()) - 1;
    kRect.m_iBottom = static_cast<std::int32_t>(GetHeight()) - 1;
}

std::int32_t KtWin::GetLeft() const {
    return GetX();
}

// The last pixel inside the window, not the edge after it: x 10 with width 100 gives 109.
std::int32_t KtWin::GetRight() const {
    return GetX() + static_cast<std::int32_t>(GetWidth()) - 1;
}

std::int32_t KtWin::GetTop() const {
    return GetY();
}

std::int32_t KtWin::GetBottom() const {
    return GetY() + static_cast<std::int32_t>(GetHeight()) - 1;
}

// Widens the window's own range by the ranges of all child windows, hidden ones too, each shifted
// by the child's position. A window 100 wide with a child 150 wide at x -20 gives -20 to 129. A
// child of zero size still counts by its position.
void KtWin::GetTreeRange(KtWinRange& kRange) const {
    GetLocalRange(kRange);
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = FirstChildWin(iIndex)) {
        KtWinRange kChild;
        pkChild->GetTreeRange(kChild);
        const std::int32_t iX = pkChild->GetX();
        const std::int32_t iY = pkChild->GetY();
        if (kChild.m_iXMin + iX < kRange.m_iXMin) {
            kRange.m_iXMin = kChild.m_iXMin + iX;
        }
        if (kChild.m_iXMax + iX > kRange.m_iXMax) {
            kRange.m_iXMax = kChild.m_iXMax + iX;
        }
        if (kChild.m_iYMin + iY < kRange.m_iYMin) {
            kRange.m_iYMin = kChild.m_iYMin + iY;
        }
        if (kChild.m_iYMax + iY > kRange.m_iYMax) {
            kRange.m_iYMax = kChild.m_iYMax + iY;
        }
    }
}

// Adds up the positions along the chain of parent windows, ending at the first parent that is not
// a window. A window at 10 inside one at 30 inside one at 100 lies at 140. Scale and rotation of
// ancestors do not enter the sum.
void KtWin::GetScreenPosition(std::int32_t& riX, std::int32_t& riY) const {
    riX = GetX();
    riY = GetY();
    for (const KtWin* pkAncestor = GetParentWin(); pkAncestor;
         pkAncestor = pkAncestor->GetParentWin()) {
        riX += pkAncestor->GetX();
        riY += pkAncestor->GetY();
    }
}

void KtWin::GetScreenRect(KtWinRect& kRect) const {
    GetScreenPosition(kRect.m_iLeft, kRect.m_iTop);
    kRect.m_iRight = kRect.m_iLeft + static_cast<std::int32_t>(GetWidth()) - 1;
    kRect.m_iBottom = kRect.m_iTop + static_cast<std::int32_t>(GetHeight()) - 1;
}

void KtWin::LocalToScreen(std::int32_t& riX, std::int32_t& riY) const {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    GetScreenPosition(iX, iY);
    riX += iX;
    riY += iY;
}

void KtWin::ScreenToLocal(std::int32_t& riX, std::int32_t& riY) const {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    GetScreenPosition(iX, iY);
    riX -= iX;
    riY -= iY;
}

std::int32_t KtWin::PlaceCoordinate(std::uint32_t uiArea, float fRatio, std::int32_t iMin,
                                    std::int32_t iMax) {
    // Taken in 64 bits, as the difference of two i32 values may not fit in 32.
    const std::int64_t iExtent = static_cast<std::int64_t>(iMax) - iMin + 1;
    // The area's last pixel is taken as unsigned, as the products are in single precision.
    const float fLast = static_cast<float>(uiArea - 1);
    std::int64_t iPos = TruncToInt32(fLast * fRatio) - iExtent / 2;
    // The lower bound is applied before the upper one, so the upper one wins when the extent does
    // not fit: 1000 in an area of 800 ends at -200, flush with the far edge.
    if (iPos < 0) {
        iPos = 0;
    }
    if (iPos + iExtent > static_cast<std::int64_t>(uiArea)) {
        iPos = static_cast<std::int64_t>(uiArea) - iExtent;
    }
    // Only the low side needs a check: for an extent of zero or more, the steps above never raise
    // the position past the i32 maximum.
    if (iPos < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(iPos);
}

// Only x is derived from the ratio; iY is used as given. The extent comes from the whole window
// tree, so children that stick out are centred along with the window.
void KtWin::PlaceByRatioX(std::uint32_t uiAreaWidth, std::uint32_t, float fRatioX,
                          std::int32_t iY) {
    KtWinRange kRange;
    GetTreeRange(kRange);
    SetPosition(PlaceCoordinate(uiAreaWidth, fRatioX, kRange.m_iXMin, kRange.m_iXMax), iY);
}

void KtWin::PlaceByRatioY(std::uint32_t, std::uint32_t uiAreaHeight, std::int32_t iX,
                          float fRatioY) {
    KtWinRange kRange;
    GetTreeRange(kRange);
    SetPosition(iX, PlaceCoordinate(uiAreaHeight, fRatioY, kRange.m_iYMin, kRange.m_iYMax));
}

void KtWin::PlaceByRatio(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight, float fRatioX,
                         float fRatioY) {
    KtWinRange kRange;
    GetTreeRange(kRange);
    SetPosition(PlaceCoordinate(uiAreaWidth, fRatioX, kRange.m_iXMin, kRange.m_iXMax),
                PlaceCoordinate(uiAreaHeight, fRatioY, kRange.m_iYMin, kRange.m_iYMax));
}

// Puts the left end of the whole tree on the ratio point: 0.25 of 800 is 200, and a child reaching
// to -20 moves the window itself to 220. Vertically the window's own top is placed, and nothing is
// held inside the area.
void KtWin::PlaceLeftAt(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight, float fRatioX,
                        float fRatioY) {
    KtWinRange kRange;
    GetTreeRange(kRange);
    SetPosition(RatioPoint(uiAreaWidth, fRatioX) - kRange.m_iXMin,
                RatioPoint(uiAreaHeight, fRatioY));
}

// The counterpart of PlaceLeftAt for the right edge: with the point at 200 and a tree range ending
// at 99 the window goes to 100, so its last pixel is 199.
void KtWin::PlaceRightAt(std::uint32_t uiAreaWidth, std::uint32_t uiAreaHeight, float fRatioX,
                         float fRatioY) {
    KtWinRange kRange;
    GetTreeRange(kRange);
    // The range's right end is its last pixel: the edge lies one past it.
    SetPosition(RatioPoint(uiAreaWidth, fRatioX) - (kRange.m_iXMax + 1),
                RatioPoint(uiAreaHeight, fRatioY));
}

void KtWin::SetEnable(bool bEnable) {
    m_bEnable = bEnable;
}

bool KtWin::IsEnable() const {
    return m_bEnable;
}

// Overwrites the flag of every window below, so a child that was disabled on its own does not get
// that state back when the tree is enabled again.
void KtWin::SetEnableTree(bool bEnable) {
    SetEnable(bEnable);
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = FirstChildWin(iIndex)) {
        pkChild->SetEnableTree(bEnable);
    }
}

// Leaves this window's own flag alone. The recursion also enters children that are not buttons, so
// buttons nested in panels are reached.
void KtWin::SetEnableButtons(bool bEnable) {
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = FirstChildWin(iIndex)) {
        if (NiIsKindOf(KtWinBut::GetStaticTypeRecord(), pkChild)) {
            pkChild->SetEnable(bEnable);
        }
        pkChild->SetEnableButtons(bEnable);
    }
}

// Only flips the scene node's cull flag. OnShow and OnHide, which play the sounds, are not called
// from here.
void KtWin::SetShow(bool bShow) {
    SetAppCulled(!bShow);
}

// Tells of this window's own flag only; IsShownInTree also asks the ancestors.
bool KtWin::IsShow() const {
    return !GetAppCulled();
}

void KtWin::OnShow() {
    if (m_bPlaySound) {
        PlayWindowOpenSound();
    }
}

void KtWin::BringToFront() {
    KtWindowManager::GetInstance().BringToFront(this);
}

void KtWin::OnBringToFront() {}

// Creates the material on first use and attaches it to the node. UpdateProperties must follow the
// attachment, as the geometry below takes its inherited properties from that pass.
NiMaterialProperty* KtWin::EnsureMaterial() {
    if (!m_spMaterial) {
        m_spMaterial = new NiMaterialProperty;
        m_spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
        AttachPropertyRef(m_spMaterial);
        UpdateProperties();
    }
    return m_spMaterial;
}

void KtWin::SetAlpha(float fAlpha) {
    NiMaterialProperty* pkMaterial = EnsureMaterial();
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(fAlpha >= 0.0f)) {
        fAlpha = 0.0f;
    } else if (fAlpha > 1.0f) {
        fAlpha = 1.0f;
    }
    pkMaterial->SetAlpha(fAlpha);
}

// Not const, because asking for the alpha of a window without a material creates and attaches one.
float KtWin::GetAlpha() {
    return EnsureMaterial()->GetAlpha();
}

void KtWin::SetScale(float fScale) {
    // Negative values and NaN both become 0; the window then has no width or height and HitTest
    // fails everywhere.
    if (!(fScale >= 0.0f)) {
        fScale = 0.0f;
    }
    // An unchanged scale skips the scene update, which would otherwise walk the whole subtree.
    if (fScale != NiAVObject::GetScale()) {
        NiAVObject::SetScale(fScale);
        UpdateScene();
    }
}

float KtWin::GetScale() const {
    return NiAVObject::GetScale();
}

// Replaces the earlier rotation instead of adding to it. HitTest works from position and size
// alone, so the area that takes the mouse does not turn with the picture.
void KtWin::SetRotation(float fAngle) {
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(fAngle);
    SetRotate(kRotate);
    UpdateScene();
}

// Unlike SetRotation this does not update the scene; the caller has to.
void KtWin::SetRotationMatrix(const NiMatrix3& kRotate) {
    SetRotate(kRotate);
}

void KtWin::SetId(std::int32_t iId) {
    m_iId = iId;
}

std::int32_t KtWin::GetId() const {
    return m_iId;
}

void KtWin::SetPosition(std::int32_t iX, std::int32_t iY) {
    SetX(iX);
    SetY(iY);
    UpdateScene();
}

// While some window holds the capture, all others are refused, including the children of the
// capturing window.
bool KtWin::CanProcessInput() const {
    return IsEnable() && IsShownInTree() && (!g_pkCapturedWin || g_pkCapturedWin == this);
}

// Delivers one event in a fixed order: the window's own handler, its listener, the listener's
// ancestors, then the window's ancestors. The data pointer leads to the shared mouse position
// itself, not to a copy.
void KtWin::RaiseMouseEvent(std::uint32_t uiCode) {
    // The conversion to the event base is made once, so that all receivers are handed the same
    // sender pointer.
    KtEventNode* pkSelf = this;
    void* pvData = &g_kMousePos;
    OnEvent(uiCode, pvData, pkSelf);
    if (KtEventNode* pkListener = GetListener()) {
        pkListener->Notify(uiCode, pvData, pkSelf);
        pkListener->BubbleUp(uiCode, pvData, pkSelf);
    }
    BubbleUp(uiCode, pvData, pkSelf);
}

void KtWin::ProcessButton(KtMouseButtonEvent eEvent, bool bBringToFront, std::uint32_t uiAction) {
    if (bBringToFront && IsEnable()) {
        BringToFront();
    }
    // Consumed before the walk moves on, so windows asked later in the same pass, such as the
    // parent, no longer act on this button event.
    ConsumeMouseEvent(eEvent);
    if (KtWin* pkParent = GetParentWin()) {
        PostWinMsg(pkParent, MSG_CHILD_MOUSE, uiAction, ToParam(this));
    }
}

// Runs three stages with growing demands: the raw events need only the mouse over the window,
// OnMouseOver also needs it shown and enabled, and button handling needs CanProcessInput as well.
void KtWin::ProcessMouse(bool& rbHit) {
    rbHit = false;

    // The events of the event interface go out over the window whatever its state; nothing is
    // consumed for them.
    struct EventStep {
        KtMouseButtonEvent m_eEvent;
        std::uint32_t m_uiCode;
    };
    static constexpr EventStep akEvents[] = {
        {KT_MOUSE_LEFT_HELD, EVENT_LEFT_HELD},
        {KT_MOUSE_LEFT_PRESSED, EVENT_LEFT_PRESSED},
        {KT_MOUSE_RIGHT_PRESSED, EVENT_RIGHT_PRESSED},
        {KT_MOUSE_LEFT_RELEASED, EVENT_LEFT_RELEASED},
        {KT_MOUSE_RIGHT_RELEASED, EVENT_RIGHT_RELEASED},
    };
    // Tested once before the handlers run, so all five events are judged by the same position. The
    // later stages test again, since a handler may have moved or resized the window.
    const bool bOver = HitTest(g_kMousePos.x, g_kMousePos.y);
    for (const EventStep& kStep : akEvents) {
        if (IsMouseEvent(kStep.m_eEvent) && bOver) {
            RaiseMouseEvent(kStep.m_uiCode);
        }
    }

    if (IsShow() && IsEnable()) {
        rbHit = HitTest(g_kMousePos.x, g_kMousePos.y);
        if (rbHit) {
            OnMouseOver();
        }
    }

    // rbHit keeps the result of the stage above: a window shut out by another's capture still
    // reports that the mouse is over it.
    if (!CanProcessInput()) {
        return;
    }

    rbHit = HitTest(g_kMousePos.x, g_kMousePos.y);
    if (!rbHit) {
        return;
    }
    // The checks are independent, so several events can be handled in one pass. Held and pressed
    // events raise the window; releases do not.
    if (IsMouseEvent(KT_MOUSE_LEFT_HELD)) {
        ProcessButton(KT_MOUSE_LEFT_HELD, true, CHILD_LEFT_HELD);
    }
    if (IsMouseEvent(KT_MOUSE_LEFT_PRESSED)) {
        ProcessButton(KT_MOUSE_LEFT_PRESSED, true, CHILD_LEFT_PRESSED);
    }
    if (IsMouseEvent(KT_MOUSE_RIGHT_PRESSED)) {
        ProcessButton(KT_MOUSE_RIGHT_PRESSED, true, CHILD_RIGHT_PRESSED);
    }
    if (IsMouseEvent(KT_MOUSE_LEFT_RELEASED)) {
        ProcessButton(KT_MOUSE_LEFT_RELEASED, false, CHILD_LEFT_RELEASED);
    }
    if (IsMouseEvent(KT_MOUSE_RIGHT_RELEASED)) {
        ProcessButton(KT_MOUSE_RIGHT_RELEASED, false, CHILD_RIGHT_RELEASED);
    }
    // The first window to get here keeps the hover. As children come before parents and higher
    // slots before lower ones, that is the topmost hover target under the mouse.
    if (IsHoverTarget() && !g_pkHoveredWin) {
        g_pkHoveredWin = this;
    }
}

void KtWin::Update(float) {}

// Closes gaps in the child array once there are more than uiMaxEmpty of them, keeping the
// children's order. With 10 slots, 6 used, a limit of 4 leaves the array alone and a limit of 3
// shrinks it to 6 slots.
void KtWin::CompactChildren(std::uint32_t uiMaxEmpty) {
    const std::uint32_t uiSize = m_kChildren.GetSize();
    const std::uint32_t uiUsed = m_kChildren.GetEffectiveSize();
    if (uiSize - uiUsed <= uiMaxEmpty) {
        return;
    }
    std::uint32_t uiTo = 0;
    for (std::uint32_t uiFrom = 0; uiFrom < uiSize; uiFrom++) {
        NiAVObject* pkChild = m_kChildren.GetAt(uiFrom);
        if (!pkChild) {
            continue;
        }
        if (uiFrom != uiTo) {
            // The lower slot takes its reference before the upper one lets go.
            m_kChildren.SetAt(uiTo, pkChild);
            m_kChildren.SetAt(uiFrom, nullptr);
        }
        uiTo++;
    }
    m_kChildren.SetSize(uiTo);
    // The slots were moved directly in the array, so the change must be announced; otherwise
    // KnownChildWins would go on handing out the old slot numbers.
    NoteChildrenChanged();
}

bool KtWin::ContainsPoint(std::int32_t iX, std::int32_t iY) {
    return HitTest(iX, iY);
}

// The fields are set before the window is attached, so the updates in AddChildWin already see its
// final position. Without a parent no scene update happens here.
bool KtWin::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth, std::uint32_t uiHeight,
                   KtWin* pkParent, const char* pcName, std::int32_t iId) {
    SetX(iX);
    SetY(iY);
    SetWidth(uiWidth);
    SetHeight(uiHeight);
    SetName(pcName);
    SetId(iId);
    SetEnable(true);
    SetShow(true);
    if (pkParent) {
        pkParent->AddChildWin(this);
    }
    return true;
}

void KtWin::OnPostCreate() {}

bool KtWin::HitTestLocal(std::int32_t iX, std::int32_t iY, std::int32_t& riLocalX,
                         std::int32_t& riLocalY) {
    // On a miss the two outputs stay as the caller left them.
    if (!HitTest(iX, iY)) {
        return false;
    }
    riLocalX = iX;
    riLocalY = iY;
    ScreenToLocal(riLocalX, riLocalY);
    riLocalX -= GetX();
    riLocalY -= GetY();
    return true;
}

// The right and bottom edges are outside: a window at 100 with width 50 is hit from 100 to 149.
// The 64-bit comparison keeps signed and unsigned values from mixing. Visibility is not asked;
// callers check it.
bool KtWin::HitTest(std::int32_t iX, std::int32_t iY) {
    ScreenToLocal(iX, iY);
    return iX >= 0 && iY >= 0 && static_cast<std::int64_t>(iX) < GetWidth() &&
           static_cast<std::int64_t>(iY) < GetHeight();
}

void KtWin::OnMessage(std::uint32_t, KtWinMsgParam, KtWinMsgParam) {}

void KtWin::OnCreated() {}

void KtWin::OnHide() {
    if (m_bPlaySound) {
        PlayWindowCloseSound();
    }
}

void KtWin::OnDestroy() {}

void KtWin::OnEditChanged(KtWinMsgParam, KtWinMsgParam) {}

void KtWin::OnEditKey(KtWinMsgParam, KtWinMsgParam) {}

void KtWin::OnCommand(KtWinMsgParam, KtWinMsgParam) {}

void KtWin::OnUserMessage(KtWinMsgParam, KtWinMsgParam) {}

void KtWin::OnOtherMessage(std::uint32_t, KtWinMsgParam, KtWinMsgParam) {}

void KtWin::OnChildMouse(std::uint32_t, KtWin*) {}

// Tries the two acceptance tests in order, and the drag's source hears only of the one that
// succeeded. Both tests refuse by default, so a window takes nothing unless a derived class
// overrides one.
bool KtWin::OnDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) {
    KtWin* pkSource = pkDrag ? pkDrag->m_pkSourceWin : nullptr;
    if (CanAcceptDrop(pkDrag, iX, iY)) {
        if (pkSource) {
            pkSource->OnDropAccepted(pkDrag);
        }
        return true;
    }
    if (CanAcceptDropAlt(pkDrag, iX, iY)) {
        if (pkSource) {
            pkSource->OnDropAcceptedAlt(pkDrag);
        }
        return true;
    }
    return false;
}

bool KtWin::OfferDropToChildren(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) {
    std::int32_t iIndex = 0;
    // Sets the cursor on the last child window without stepping past it, so the first PrevChildWin
    // call returns that same window.
    LastChildWin(iIndex);
    while (KtWin* pkChild = PrevChildWin(iIndex)) {
        // A hidden child window is not on the screen: it takes no drop.
        if (!pkChild->IsShow()) {
            continue;
        }
        // The drop handlers may detach or destroy the child, so a reference is held for the length
        // of the call.
        NiRefPtr<KtWin> spChild = pkChild;
        if (spChild->ProcessDrop(pkDrag, iX, iY)) {
            return true;
        }
    }
    return false;
}

bool KtWin::ProcessDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) {
    // Children are asked before this window's own bounds are tested, because a child may lie
    // outside its parent.
    if (OfferDropToChildren(pkDrag, iX, iY)) {
        return true;
    }
    if (!HitTest(iX, iY)) {
        return false;
    }
    // The drop counts as taken whatever OnDrop answers, so a refusal here does not pass it on to a
    // window beneath.
    if (m_bAcceptDrop) {
        OnDrop(pkDrag, iX, iY);
        return true;
    }
    // A shown and enabled window under the point blocks the drop from those beneath it even though
    // it takes nothing.
    return IsShow() && IsEnable();
}

bool KtWin::CanAcceptDrop(KtDragObject*, std::int32_t, std::int32_t) {
    return false;
}

bool KtWin::CanAcceptDropAlt(KtDragObject*, std::int32_t, std::int32_t) {
    return false;
}

void KtWin::OnDropAccepted(KtDragObject*) {}

void KtWin::OnDropAcceptedAlt(KtDragObject*) {}

void KtWin::OnMouseOver() {}

void KtWin::SetToolTipString(const char*) {}

// Puts the tooltip above its owner, on the side facing the middle of the screen. On a screen 1024
// wide, an owner spanning 100 to 199 gets it at x 199; one spanning 800 to 899 gets a tooltip 150
// wide at 650.
void KtWin::PlaceToolTip() {
    KtWin* pkOwner = m_pkToolTipOwner;
    if (!pkOwner) {
        return;
    }
    KtWinRect kRect;
    pkOwner->GetScreenRect(kRect);
    const std::int32_t iCentreX = kRect.m_iLeft + (kRect.m_iRight - kRect.m_iLeft) / 2;
    std::int32_t iY = kRect.m_iTop - static_cast<std::int32_t>(GetHeight());
    if (iY < 0) {
        iY = 0;
    }
    const std::int32_t iHalfScreen = static_cast<std::int32_t>(KtGetScreenSize().m_uiWidth / 2);
    std::int32_t iX = iCentreX < iHalfScreen
                          ? kRect.m_iRight
                          : kRect.m_iLeft - static_cast<std::int32_t>(GetWidth());
    // The place was worked out in screen pixels, while SetPosition expects the parent's.
    if (KtWin* pkParent = GetParentWin()) {
        pkParent->ScreenToLocal(iX, iY);
    }
    SetPosition(iX, iY);
    // The owner is used up by one placement, so further calls do nothing until an owner is set
    // again and no pointer to it is kept.
    m_pkToolTipOwner = nullptr;
}

void KtWin::UpdateToolTipLayout() {}

bool KtWin::IsHoverTarget() const {
    return m_bHoverTarget;
}

void KtWin::SetHoverTarget(bool bHoverTarget) {
    m_bHoverTarget = bHoverTarget;
}

// The order matters: text and layout can change the tooltip's size, which PlaceToolTip reads, and
// the owner must be set before placement. Without a text of its own this window leaves the
// tooltip's text as it was.
void KtWin::ShowToolTip() {
    KtWin* pkToolTip = m_pkToolTipWin;
    if (!pkToolTip) {
        return;
    }
    if (m_pcToolTipText) {
        pkToolTip->SetToolTipString(m_pcToolTipText.get());
    }
    pkToolTip->SetShow(true);
    pkToolTip->SetToolTipOwner(this);
    pkToolTip->UpdateToolTipLayout();
    pkToolTip->PlaceToolTip();
    KtWindowManager::GetInstance().BringToFront(pkToolTip);
    g_pkFrameToolTip = pkToolTip;
}

void KtWin::BroadcastDown(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    Notify(uiCode, pvData, pkSender);
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = FirstChildWin(iIndex)) {
        pkChild->BroadcastDown(uiCode, pvData, pkSender);
    }
}

// Starts at the parent: this window is not notified, so callers deal with it themselves.
void KtWin::BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    for (KtWin* pkAncestor = GetParentWin(); pkAncestor; pkAncestor = pkAncestor->GetParentWin()) {
        pkAncestor->Notify(uiCode, pvData, pkSender);
    }
}

KtWin* KtWin::GetParentWin() const {
    return AsWin(GetParent());
}

bool KtWin::IsShownInTree() const {
    for (const KtWin* pkWin = this; pkWin; pkWin = pkWin->GetParentWin()) {
        if (!pkWin->IsShow()) {
            return false;
        }
    }
    return true;
}

// Returns the next child window at or after riIndex and leaves the index one past it. Start with 0
// and call until null; empty slots and children of other types are passed over.
KtWin* KtWin::FirstChildWin(std::int32_t& riIndex) const {
    const std::int32_t iCount = static_cast<std::int32_t>(GetChildCount());
    if (riIndex < 0) {
        riIndex = 0;
    }
    while (riIndex < iCount) {
        PrefetchObject(GetAt(static_cast<std::uint32_t>(riIndex) + kPrefetchAhead));
        KtWin* pkChild = AsWin(GetAt(static_cast<std::uint32_t>(riIndex)));
        riIndex++;
        if (pkChild) {
            return pkChild;
        }
    }
    riIndex = iCount;
    return nullptr;
}

// Unlike the other two walkers it leaves the index on the window it found, ready to start a
// PrevChildWin walk.
KtWin* KtWin::LastChildWin(std::int32_t& riIndex) const {
    for (riIndex = static_cast<std::int32_t>(GetChildCount()) - 1; riIndex >= 0; riIndex--) {
        if (KtWin* pkChild = AsWin(GetAt(static_cast<std::uint32_t>(riIndex)))) {
            return pkChild;
        }
    }
    riIndex = -1;
    return nullptr;
}

// Returns the window at or below riIndex and steps one down. With windows in slots 0 and 2,
// starting at 2, it gives slot 2, then slot 0, then null with the index at -1.
KtWin* KtWin::PrevChildWin(std::int32_t& riIndex) const {
    const std::int32_t iCount = static_cast<std::int32_t>(GetChildCount());
    if (riIndex >= iCount) {
        riIndex = iCount - 1;
    }
    while (riIndex >= 0) {
        KtWin* pkChild = AsWin(GetAt(static_cast<std::uint32_t>(riIndex)));
        riIndex--;
        if (pkChild) {
            return pkChild;
        }
    }
    riIndex = -1;
    return nullptr;
}

void KtWin::AddChildWin(KtWin* pkChild) {
    if (!pkChild) {
        return;
    }
    AttachChild(pkChild);
    UpdateProperties();
    UpdateScene();
}

void KtWin::UpdateTree(float fTime) {
    // A child's update may change the children: the windows are then gathered again and the
    // walk goes on after the slot last visited.
    const std::vector<ChildWin>& kWins = KnownChildWins();
    std::uint32_t uiEpoch = GetChildEpoch();
    std::uint32_t uiNextSlot = 0;
    std::size_t uiWin = 0;
    for (;;) {
        if (GetChildEpoch() != uiEpoch) {
            // The result can be ignored, since kWins already refers to the member vector this call
            // refills.
            KnownChildWins();
            uiEpoch = GetChildEpoch();
            uiWin = 0;
            // Skips what has been visited: if slot 2 was last, the walk resumes with the first
            // window in slot 3 or above. A window newly placed in a lower slot waits for the next
            // update.
            while (uiWin < kWins.size() && kWins[uiWin].m_uiSlot < uiNextSlot) {
                uiWin++;
            }
        }
        if (uiWin >= kWins.size()) {
            return;
        }
        const ChildWin& kWin = kWins[uiWin++];
        uiNextSlot = kWin.m_uiSlot + 1;
        // The pointer and slot are taken out before the update, which may refill the vector and
        // leave kWin dangling; the reference also keeps the child alive for the second call.
        NiRefPtr<KtWin> spChild = kWin.m_pkWin;
        spChild->Update(fTime);
        spChild->UpdateTree(fTime);
    }
}

// All children are visited even after a hit; consumed events, not an early return, keep one click
// from acting twice. The window itself comes last.
bool KtWin::ProcessInputRecursive() {
    bool bAnyHit = false;
    std::int32_t iIndex = 0;
    LastChildWin(iIndex);
    while (KtWin* pkChild = PrevChildWin(iIndex)) {
        // A handler may destroy the child: the reference keeps it until it returns.
        NiRefPtr<KtWin> spChild = pkChild;
        if (spChild->ProcessInputRecursive()) {
            bAnyHit = true;
        }
    }
    bool bHit = false;
    ProcessMouse(bHit);
    return bHit || bAnyHit;
}

bool KtWin::PostWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b) {
    return KtWindowManager::GetInstance().PostWinMsg(pkWin, uiMessage, a, b);
}

bool KtWin::PostCommand(KtWin* pkWin, KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    return PostWinMsg(pkWin, MSG_COMMAND, uiCommandId, uiParam);
}

// Delivers at once, on the caller's stack, unlike PostWinMsg. The manager is asked before the
// pointer is used, and a window it does not know as alive gives false.
bool KtWin::SendWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b) {
    if (!KtWindowManager::GetInstance().IsWindowAlive(pkWin)) {
        return false;
    }
    pkWin->DispatchMessage(uiMessage, a, b);
    return true;
}

void KtWin::DispatchMessage(std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b) {
    switch (uiMessage) {
    // These two call no handler of their own here, but like all messages they still reach
    // OnMessage below.
    case MSG_HIDE:
    case MSG_DESTROY:
        break;
    case MSG_EDIT_CHANGED:
        OnEditChanged(a, b);
        break;
    case MSG_EDIT_KEY:
        OnEditKey(a, b);
        break;
    case MSG_COMMAND:
        OnCommand(a, b);
        break;
    case MSG_USER:
        OnUserMessage(a, b);
        break;
    case MSG_CHILD_MOUSE:
        OnChildMouse(static_cast<std::uint32_t>(a), reinterpret_cast<KtWin*>(b));
        break;
    default:
        OnOtherMessage(uiMessage, a, b);
        break;
    }
    OnMessage(uiMessage, a, b);
}

// Destroys the child windows and leaves other children attached. The count is read anew each round
// because DestroyWindow may change the children.
void KtWin::DestroyChildWindows() {
    for (std::uint32_t ui = 0; ui < GetChildCount(); ui++) {
        KtWin* pkChild = AsWin(GetAt(ui));
        if (!pkChild) {
            continue;
        }
        NiRefPtr<KtWin> spChild = pkChild;
        KtWindowManager::GetInstance().DestroyWindow(spChild);
        // Detached only if destruction left it in place, so a different child that has since taken
        // the slot is not removed. The reference keeps the pointer valid for this comparison.
        if (GetAt(ui) == spChild) {
            DetachChildAt(ui);
        }
    }
}

// Null leaves the present text alone, while a text of length zero removes it. The text is copied,
// so the caller keeps its own buffer.
void KtWin::SetToolTipText(const char* pcText) {
    if (!pcText) {
        return;
    }
    m_pcToolTipText.reset();
    const std::size_t uiLength = std::strlen(pcText);
    if (uiLength == 0) {
        return;
    }
    m_pcToolTipText = std::make_unique<char[]>(uiLength + 1);
    std::memcpy(m_pcToolTipText.get(), pcText, uiLength + 1);
}

KtWin* KtWin::CreateWindow(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                           std::uint32_t uiHeight, KtWin* pkParent, const char* pcName,
                           std::int32_t iId) {
    // The lambda captures the arguments by reference, so it must run before this call returns.
    return KtCreateWin<KtWin>(
        [&](KtWin& kWin) { return kWin.Create(iX, iY, uiWidth, uiHeight, pkParent, pcName, iId); });
}

void KtWin::UpdateScene() {
    // Named with its class because KtWin::Update(float) is the separate per-frame hook and hides
    // the base function.
    NiAVObject::Update(0.0f, false);
}
