#pragma once

// The game cursor: fourteen shapes read from the cursor files under the client data folder,
// shown as the Direct3D device's hardware cursor when the device reports colour or
// low-resolution cursors, else as the software cursor (KtCursor) drawn after the windows; while
// something is dragged, a picture of it rendered off screen is the cursor and shape requests
// are refused. The application creates the module at start-up, updates, places and draws it
// every frame, shows it from its window-message hook and releases it at termination. The
// loading frame start-up shows between its steps is drawn here too. One instance of
// everything, in the module's own state.

#include <cstdint>

class KtCursor;
class NiTexture;

// The shape files, by index, under the client data folder; 11 and 12 are the same file.
inline constexpr std::uint32_t kGameCursorShapeCount = 14;
inline constexpr const char* kGameCursorFiles[kGameCursorShapeCount] = {
    "cursor\\NorCursor.cur",    "cursor\\AtkCursor.cur",     "cursor\\DropCursor.cur",
    "cursor\\DropCursor2.cur",  "cursor\\NonCastCursor.cur", "cursor\\CastCursor.cur",
    "cursor\\NpcCursor.cur",    "cursor\\MiningCursor.cur",  "cursor\\CollectCursor.cur",
    "cursor\\QuestCursor.cur",  "cursor\\Scroll.cur",        "cursor\\repairCursor.cur",
    "cursor\\repairCursor.cur", "cursor\\PutOnClear.cur"};

// The shape value before the first shape is set: no shape.
inline constexpr std::int32_t kNoGameCursorShape = 15;

// The side of the software cursor's shape texture: four 32-pixel cells a row.
inline constexpr std::uint32_t kGameCursorTextureSize = 128;

// The layout and node of the frame drawn over a dragged item's picture.
inline constexpr const char* kDragFrameLayoutFile = "Game\\ItemCursor.nif";
inline constexpr const char* kDragFrameNode = "ItemCurser";

// The process-wide cursor mode the in-game framework sets and tests.
class CursorState {
public:
    // Reset
    //   Clears the mode word (the value has no effect).
    void Reset(std::uint32_t uiValue);

    std::uint32_t m_uiMode = 0;
};

// GetCursorState
//   The cursor state, made on first use and kept for the program's life.
CursorState& GetCursorState();

// InitGameCursor
//   Loads the fourteen cursor files (their hot spots from the icon information) and turns each
//   into a 32-bit surface with alpha, makes the drag picture's bitmap and the software cursor
//   with its 128 x 128 shape texture, chooses hardware mode from the device's cursor caps, sets
//   shape 0, shows the cursor (twice) and makes the drag picture's render target. False when a
//   file does not load, a surface or the software cursor cannot be made.
bool InitGameCursor();

// ShutdownGameCursor
//   Releases everything InitGameCursor and the drag pictures made: the render target, the
//   camera, the cursor handles, the surfaces, the picture texture, the software cursor (with
//   KtCursor::ReleaseStatics; the window manager forgets it when it holds it) and the item
//   frame.
void ShutdownGameCursor();

// GetGameCursor
//   The software cursor; null outside InitGameCursor .. ShutdownGameCursor.
KtCursor* GetGameCursor();

// SetGameCursorPosition
//   Moves the software cursor to (x, y) in client pixels; nothing without one.
void SetGameCursorPosition(std::int32_t iX, std::int32_t iY);

// SetHardwareCursorPosition
//   Moves the device's cursor to (x, y) in screen pixels at once; nothing without a device.
void SetHardwareCursorPosition(std::int32_t iX, std::int32_t iY);

// DrawGameCursor
//   Software mode: draws the software cursor; hardware mode: nothing (the device draws it).
void DrawGameCursor();

// ShowGameCursor
//   While the cursor is meant to be shown: the device's cursor shown or hidden (hardware mode),
//   or the software cursor's show counter up or down; nothing otherwise.
void ShowGameCursor(bool bShow);

// SetGameCursorShown
//   True: meant to be shown, then ShowGameCursor(true); false: ShowGameCursor(false), then
//   not meant to be shown.
void SetGameCursorShown(bool bShown);

// SetHardwareMode
//   False: the device's cursor hidden and the software cursor's counter up; true: the software
//   cursor's counter down and the device's cursor shown.
void SetHardwareMode(bool bHardware);

// SetMouseCursor
//   Asks for shape iShape; false while a drag picture is shown. Software mode: a new index is
//   stored and given to the software cursor (which ignores one outside its table); true.
//   Hardware mode: the current index is true; above 13 false; else it is stored and, except
//   15 (false), its surface and hot spot go to the device: whether the device took them.
bool SetMouseCursor(std::int32_t iShape);

// ReapplyHardwareCursor
//   Hardware mode with a shape: the shape goes to the device again (after a device reset);
//   while a drag picture is shown, the picture does (hot spot at its upper left).
void ReapplyHardwareCursor();

// UpdateDragCursor
//   Once a frame: without a drag a shown picture ends (shape 1, then 0, restore the shape
//   picture); with a drag and no picture yet, the dragged thing is drawn into the picture
//   target with the item frame over it, read back and made the cursor (hot spot at its upper
//   left). A picture that cannot be made is tried again next frame.
void UpdateDragCursor();

// DrawLoadingFrame
//   One complete frame outside the frame loop: the loading picture over the whole screen and
//   the progress bar at (0.27734, 0.7552) of the screen, uiPercent x 0.005 wide and 0.015
//   high, showing uiPercent % of its texture's width. Nothing without a renderer.
void DrawLoadingFrame(std::uint32_t uiPercent, NiTexture* pkPicture, NiTexture* pkBar);

// IsGameCursorHardwareMode / IsGameCursorShown / GetGameCursorShape / IsDragPictureShown
//   The module's mode, shown flag, current shape and drag-picture flag.
bool IsGameCursorHardwareMode();
bool IsGameCursorShown();
std::int32_t GetGameCursorShape();
bool IsDragPictureShown();

// GetGameCursorShapeHotSpot
//   The hot spot of loaded shape uiShape; false outside the table or before InitGameCursor.
bool GetGameCursorShapeHotSpot(std::uint32_t uiShape, std::uint32_t& uiX, std::uint32_t& uiY);
