// The game framework's input of a frame: what the windows left of the keyboard and the mouse
// becomes hotkey messages, camera turns and zooms, movement requests, clicks handed on and the
// cursor shape for what lies under the mouse.

#include <cstdint>

#include "client/characters/CharManager.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/GameCursorHook.h"
#include "client/game/GameFrameWork.h"
#include "client/services/RouteGraph.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/world/World.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/headup/StoreSign.h"
#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputMouse.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/win32/WinInput.h"

namespace {

// The mouse device's buttons.
constexpr std::uint32_t kLeftButton = 0;
constexpr std::uint32_t kRightButton = 1;
// The cursor-state mode of an item being put on.
constexpr std::uint32_t kPutOnCursorMode = 1;
// The interaction state of a skill waiting for its target point.
constexpr std::uint32_t kWaitingForPoint = 1;
// The character state of an open private store.
constexpr std::uint8_t kPrivateStoreState = 5;
// The gathering checks that show the mining and the collecting cursor.
constexpr std::uint32_t kMobKindOffset = 99;
constexpr std::uint32_t kUnmarkedNpcKind = 24;
// What StatusbuffWin::GetBorderState answers on a border and during a resize.
constexpr std::uint8_t kOnBorder = 1;
constexpr std::uint8_t kResizing = 2;

// The camera drag: whether it runs, where the cursor was held and whether the camera turned.
struct CameraDrag {
    std::uint32_t m_uiActive = 0;
    POINT m_kHeldAt = {0, 0};
    std::uint8_t m_ucMoved = 0;
};

CameraDrag s_kDrag;
Char* s_pkHoverChar = nullptr;
GroundItemEntry* s_pkHoverGroundItem = nullptr;

// IsButtonDown
//   Whether the mouse button is down in this frame; false without a mouse.
bool IsButtonDown(const NiInputMouse* pkMouse, std::uint32_t uiButton) {
    const NiInputButton* pkButton = pkMouse != nullptr ? pkMouse->GetButton(uiButton) : nullptr;
    return pkButton != nullptr && pkButton->m_bPressed;
}

// The answer of CharacterCursor that keeps the cursor as it is.
constexpr std::int32_t kKeepCursor = -1;

// CharacterCursor
//   The cursor for a character under the mouse; kKeepCursor when the character asks for none.
std::int32_t CharacterCursor(const Char& kChar) {
    if (kChar.IsGatherObject()) {
        const std::uint32_t uiGather =
            g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetGatherKind(&kChar) : 0;
        if (uiGather == 4 || uiGather == 6 || uiGather == 7) {
            return GameFrameWork::kCursorMining;
        }
        if (uiGather == 5 || uiGather == 8) {
            return GameFrameWork::kCursorCollect;
        }
        return kKeepCursor;
    }
    if (kChar.IsNpc()) {
        std::uint32_t uiKind = 0;
        if (kChar.IsNpcWithRole5() ||
            (kChar.IsMobActive() && RowU32(kChar.GetMobInfoRow(), kMobKindOffset, uiKind) &&
             uiKind == kUnmarkedNpcKind)) {
            return kKeepCursor;
        }
        return GameFrameWork::kCursorNpc;
    }
    if (g_PKMAINCHAR != nullptr &&
        g_PKMAINCHAR->GetRelationTo(&kChar) == MainChar::kRelationHostile) {
        return GameFrameWork::kCursorAttack;
    }
    return kKeepCursor;
}

} // namespace

Char* GameFrameWork::GetHoverChar() {
    return s_pkHoverChar;
}

GroundItemEntry* GameFrameWork::GetHoverGroundItem() {
    return s_pkHoverGroundItem;
}

bool GameFrameWork::IsCameraDragActive() {
    return s_kDrag.m_uiActive != 0;
}

bool GameFrameWork::HasCameraDragMoved() {
    return s_kDrag.m_ucMoved != 0;
}

void GameFrameWork::ResetGameInputState() {
    s_kDrag = CameraDrag();
    s_pkHoverChar = nullptr;
    s_pkHoverGroundItem = nullptr;
}

void GameFrameWork::ProcessGameInput() {
    NiInputKeyboard* pkKeyboard = GetKeyboard();
    NiInputMouse* pkMouse = GetMouse();
    World& kWorld = World::GetInstance();
    KtWindowManager& kWindows = KtWindowManager::GetInstance();

    // While a repair kit looks for its item nothing else is handled; Escape ends the search.
    if (ItemRepairInProgress) {
        SetGameCursor(kCursorRepair);
        if (pkKeyboard != nullptr && pkKeyboard->KeyIsDown(kEscapeKey)) {
            if (m_pkItemRepairWin != nullptr) {
                m_pkItemRepairWin->Reset();
            } else {
                ItemRepairInProgress = false;
            }
        }
        return;
    }

    if (m_spKeyActionMap != nullptr) {
        m_spKeyActionMap->Update();
    }

    if (GetStatusWinHooks().GetCursorMode() == kPutOnCursorMode) {
        SetGameCursor(kCursorPutOn);
        return;
    }

    if (pkKeyboard != nullptr) {
        if (pkKeyboard->KeyIsDown(kKeyPageDown)) {
            kWorld.ZoomCamera(-kKeyZoomStep);
        } else if (pkKeyboard->KeyIsDown(kKeyPageUp)) {
            kWorld.ZoomCamera(kKeyZoomStep);
        }
    }

    NiCamera* pkCamera = kWorld.GetMainCamera();
    if (pkCamera != nullptr && g_kMousePos.x >= 0 && g_kMousePos.y >= 0) {
        pkCamera->WindowPointToRay(static_cast<unsigned int>(g_kMousePos.x),
                                   static_cast<unsigned int>(g_kMousePos.y), m_kRayOrigin,
                                   m_kRayDir);
    }

    // A left press on the balloon of an open private store opens the store.
    if (IsMouseEvent(KT_MOUSE_LEFT_PRESSED)) {
        if (const StoreSign* pkSign = HeadUpTextManager::GetHoveredSign()) {
            Char* pkOwner = CharManager::GetInstance().FindByHandle(pkSign->GetHandle());
            if (pkOwner != nullptr && pkOwner->GetState() == kPrivateStoreState) {
                OnActivateChar(pkOwner);
                ConsumeMouseEvent(KT_MOUSE_LEFT_PRESSED);
                return;
            }
        }
    }

    if (g_PKMAINCHAR != nullptr) {
        m_kMoveState.m_akPoints[MoveState::kPosition] = g_PKMAINCHAR->GetPositionRef();
    }
    if (pkCamera != nullptr) {
        m_kMoveState.m_akPoints[MoveState::kCameraForward] = pkCamera->GetWorldDirection();
    }

    // Both buttons walk on; they take over from auto-run and from automatic routing.
    const bool bLeftDown = IsButtonDown(pkMouse, kLeftButton);
    const bool bRightDown = IsButtonDown(pkMouse, kRightButton);
    if (bLeftDown && bRightDown && GameFrameWork::CanMainCharAct()) {
        m_kMoveState.m_aucFlags[MoveState::kForward] = 1;
        m_kMoveState.m_aucFlags[MoveState::kMoving] = 1;
        if (m_kMoveState.m_aucFlags[MoveState::kAutoRun] != 0) {
            m_kMoveState.SetAutoRun(false);
        }
        if (RouteGraphPtr spRoutes = GetRouteGraph()) {
            if (spRoutes->IsAutoRunning()) {
                spRoutes->SetAutoRunning(false);
            }
        }
    }

    // A right press no window took starts the camera drag with the cursor hidden and held.
    if (IsMouseEvent(KT_MOUSE_RIGHT_PRESSED)) {
        s_kDrag.m_uiActive = 1;
        GetCursorPos(&s_kDrag.m_kHeldAt);
        ShowMouseCursor(0);
    }
    if (s_kDrag.m_uiActive != 0) {
        kWorld.RotateCamera(g_iMouseMoveX, g_iMouseMoveY);
        if (g_iMouseMoveX != 0 || g_iMouseMoveY != 0) {
            s_kDrag.m_ucMoved = 1;
        }
        SetCursorPos(s_kDrag.m_kHeldAt.x, s_kDrag.m_kHeldAt.y);
        if (!bRightDown) {
            s_kDrag.m_uiActive = 0;
            ShowMouseCursor(1);
        }
    }

    if (g_iMouseWheel != 0 && !kWindows.IsPointerOverWindow() && m_bPickFlag == 0) {
        kWorld.ZoomCamera(g_iMouseWheel);
    }

    UpdateGameCursor(bLeftDown);

    // A right click (not a drag that turned the camera) on a character. The moved flag holds
    // from the press to the release, so that a drag that stopped before the release still
    // opens nothing.
    if (IsMouseEvent(KT_MOUSE_RIGHT_RELEASED)) {
        Char* pkChar = nullptr;
        float fDistance = 0.0f;
        if (s_kDrag.m_ucMoved == 0 && kWorld.PickChar(m_kRayOrigin, m_kRayDir, pkChar, fDistance) &&
            pkChar != nullptr) {
            OnClickChar(pkChar);
            ConsumeMouseEvent(KT_MOUSE_RIGHT_RELEASED);
        }
        s_kDrag.m_ucMoved = 0;
    }
}

void GameFrameWork::UpdateGameCursor(bool bLeftDown) {
    World& kWorld = World::GetInstance();
    const KtWindowManager& kWindows = KtWindowManager::GetInstance();
    s_pkHoverGroundItem = nullptr;

    // A skill waiting for its point shows where it would land.
    if (m_uiActionState == kWaitingForPoint) {
        SetGameCursor(kCursorCast);
        NiPoint3 kPoint;
        if (kWorld.Pick(m_kRayOrigin, m_kRayDir, kPoint, nullptr)) {
            kWorld.SetSkillAreaMarkPosition(kPoint);
        }
        kWorld.SetSkillAreaMarkVisible(1);
        return;
    }
    kWorld.SetSkillAreaMarkVisible(0);
    s_pkHoverChar = nullptr;

    std::uint32_t uiKind = World::kPickNothing;
    Char* pkChar = nullptr;
    GroundItemEntry* pkItem = nullptr;
    if (!kWindows.IsPointerOverWindow() && g_pkDragObject == nullptr) {
        NiPoint3 kGround;
        std::uint16_t usObjectId = World::kNoObjectId;
        uiKind = kWorld.PickForClick(m_kRayOrigin, m_kRayDir, pkChar, kGround, pkItem, usObjectId);
    }

    if (uiKind == World::kPickChar && pkChar != nullptr) {
        s_pkHoverChar = pkChar;
        const std::int32_t iShape = CharacterCursor(*pkChar);
        if (iShape != kKeepCursor) {
            SetGameCursor(iShape);
        }
        return;
    }
    if (uiKind == World::kPickGroundItem && pkItem != nullptr) {
        if (bLeftDown) {
            SetGameCursor(kCursorDropHeld);
        } else {
            SetGameCursor(kCursorDrop);
            s_pkHoverGroundItem = pkItem;
        }
        return;
    }

    // A buff bar's border shows the resize shape, a resize under way the held one.
    for (StatusbuffWin* pkBar : m_apkStatusbuffWin) {
        if (pkBar == nullptr) {
            continue;
        }
        const std::uint8_t ucState = pkBar->GetBorderState();
        if (ucState == kOnBorder) {
            SetGameCursor(kCursorDrop);
            return;
        }
        if (ucState == kResizing) {
            SetGameCursor(kCursorDropHeld);
            return;
        }
    }
    if (g_pkCapturedWin == nullptr) {
        SetGameCursor(kCursorNormal);
    }
}
