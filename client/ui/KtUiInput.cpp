/*
 * Defines the input globals shared by the window manager and the windows, with helpers that test,
 * consume and reset them.
 */
#include "client/ui/KtUiInput.h"

POINT g_kMousePos = {0, 0};
std::int32_t g_iMouseMoveX = 0;
std::int32_t g_iMouseMoveY = 0;
std::int32_t g_iMouseWheel = 0;
KtMouseButtonRecord g_akMouseButton[KT_MOUSE_EVENT_COUNT] = {};
bool g_bControlHeld = false;
bool g_bShiftPressed = false;
bool g_bShiftHeld = false;
bool g_bLeftShiftDown = false;
bool g_bLeftControlDown = false;
KtWin* g_pkCapturedWin = nullptr;
KtDragObject* g_pkDragObject = nullptr;
bool g_bKeepDragObject = false;
KtWin* g_pkHoveredWin = nullptr;
KtWin* g_pkFrameToolTip = nullptr;

// The handled flag is left alone. A count of 1 becomes 0, after which IsMouseEvent is false.
// eEvent indexes the array directly, so it must be below KT_MOUSE_EVENT_COUNT.
void ConsumeMouseEvent(KtMouseButtonEvent eEvent) {
    KtMouseButtonRecord& kRecord = g_akMouseButton[eEvent];
    if (kRecord.m_iCount > 0) {
        kRecord.m_iCount--;
    }
}

bool IsMouseEvent(KtMouseButtonEvent eEvent) {
    return g_akMouseButton[eEvent].m_iCount >= 1;
}

// The window and drag pointers are just forgotten: nothing is destroyed here, so their owners
// still have to free them.
void ResetUiInput() {
    g_kMousePos = {0, 0};
    g_iMouseMoveX = 0;
    g_iMouseMoveY = 0;
    g_iMouseWheel = 0;
    for (KtMouseButtonRecord& kRecord : g_akMouseButton) {
        kRecord = {0, 0};
    }
    g_bControlHeld = false;
    g_bShiftPressed = false;
    g_bShiftHeld = false;
    g_bLeftShiftDown = false;
    g_bLeftControlDown = false;
    g_pkCapturedWin = nullptr;
    g_pkDragObject = nullptr;
    g_bKeepDragObject = false;
    g_pkHoveredWin = nullptr;
    g_pkFrameToolTip = nullptr;
}
