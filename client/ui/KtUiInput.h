#pragma once

// The per-frame input state that the window manager publishes and the windows read and write:
// the pointer position and movement, the nine mouse-button records, the modifier keys, the
// window holding the mouse capture, the dragged object, the hovered window and the tooltip
// window of the frame. The window manager refreshes the records and the position once per
// frame before it routes the mouse; a window consumes a button event by lowering its count, so
// the windows behind it, processed later in the same frame, see 0.
//
// The screen size and bounds (0, 0, width - 1, height - 1) that windows clamp to are those of
// KtScreenGlobals.h (KtGetScreenSize); the window manager's ReadScreenSize sets them.

#include <cstdint>

#include "platform/system/Win32Types.h"

class KtWin;

// One button event of the frame: the window manager sets the count to 1 when the event holds
// (button down, went down, went up) and to 0 otherwise, and clears the handled flag.
struct KtMouseButtonRecord {
    std::uint8_t m_ucHandled;
    std::int32_t m_iCount;
};

// The nine records, by button and kind, in this order.
enum KtMouseButtonEvent : std::uint32_t {
    KT_MOUSE_LEFT_HELD = 0,
    KT_MOUSE_LEFT_PRESSED = 1,
    KT_MOUSE_LEFT_RELEASED = 2,
    KT_MOUSE_RIGHT_HELD = 3,
    KT_MOUSE_RIGHT_PRESSED = 4,
    KT_MOUSE_RIGHT_RELEASED = 5,
    KT_MOUSE_MIDDLE_HELD = 6,
    KT_MOUSE_MIDDLE_PRESSED = 7,
    KT_MOUSE_MIDDLE_RELEASED = 8,
    KT_MOUSE_EVENT_COUNT = 9
};

// The object carried while something is dragged: the dragged item's record (defined by the
// windows that drag items), the window it was dragged from, and the number of items carried. A
// window starts a drag by making its own drag object the current one (g_pkDragObject).
// The record is the icon views' KtDragPayload unless the record kind says it is the item
// windows' DragPayload (DragPayload.h).
enum KtDragRecordKind : std::uint32_t { KT_DRAG_RECORD_ICON = 0, KT_DRAG_RECORD_ITEM = 1 };

struct KtDragObject {
    void* m_pvRecord;
    KtWin* m_pkSourceWin;
    std::uint32_t m_uiCount;
    KtDragRecordKind m_eRecordKind = KT_DRAG_RECORD_ICON;
};

// The pointer position in screen pixels (top-left origin, y down). Mouse events raised on a
// window's event interface carry its address as their data.
extern POINT g_kMousePos;

// The mouse device's three axis values of the current poll.
extern std::int32_t g_iMouseMoveX;
extern std::int32_t g_iMouseMoveY;
extern std::int32_t g_iMouseWheel;

// The button records, indexed by KtMouseButtonEvent.
extern KtMouseButtonRecord g_akMouseButton[KT_MOUSE_EVENT_COUNT];

// Left or right Control is down.
extern bool g_bControlHeld;

// Left or right Shift went down since the previous poll.
extern bool g_bShiftPressed;

// Left or right Shift is down (the Shift-held flag).
extern bool g_bShiftHeld;

// The keyboard state's bits of the left Shift and the left Control key: down in this poll.
extern bool g_bLeftShiftDown;
extern bool g_bLeftControlDown;

// The window holding the mouse capture, or null: set by windows, released by the window manager
// in the first frame in which neither the left nor the right button is held.
extern KtWin* g_pkCapturedWin;

// The object being dragged, or null.
extern KtDragObject* g_pkDragObject;

// Set by a drop handler that still needs the drag object after the drop; the window manager
// clears it after every drop.
extern bool g_bKeepDragObject;

// The front-most hover-target window under the pointer in this frame (the first window whose
// mouse step finds the pointer over it), or null; the window manager clears it at the start of
// its routing and after drawing.
extern KtWin* g_pkHoveredWin;

// The tooltip window shown in this frame, or null; the window manager hides it again after
// drawing.
extern KtWin* g_pkFrameToolTip;

// ConsumeMouseEvent
//   Lowers the count of record eEvent by one unless it is already 0 (or below).
void ConsumeMouseEvent(KtMouseButtonEvent eEvent);

// IsMouseEvent
//   Whether record eEvent has a count of at least 1.
bool IsMouseEvent(KtMouseButtonEvent eEvent);

// ResetUiInput
//   Every global above back to its start value: position and movement 0, every record 0 with
//   its handled flag clear, no modifier, no capture, drag, hovered window or frame tooltip.
void ResetUiInput();
