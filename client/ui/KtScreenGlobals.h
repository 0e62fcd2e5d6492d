#pragma once

// The screen as the window library sees it: the screen size with its last column and row
// (the bounds windows are kept in), the rectangle the game cursor is held inside, and the
// camera the windows are drawn through. The application sets them after every display change;
// the window manager, the cursors and the UI render nodes read them.

#include <cstdint>

#include "client/services/ScreenSize.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/system/Win32Types.h"

struct KtScreenSize {
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiMaxX; // width - 1
    std::uint32_t m_uiMaxY; // height - 1
};

// KtSetScreenSize
//   Width, height, width - 1 and height - 1.
void KtSetScreenSize(std::uint32_t uiWidth, std::uint32_t uiHeight);

// KtGetScreenSize
//   The size last set; 1024 x 768 before any.
const KtScreenSize& KtGetScreenSize();

// KtGetServicesScreenSize
//   The size last set, in the form of the services' screen-size hook (client/services/
//   ScreenSize.h), which the start-up wiring points at it.
ScreenSize KtGetServicesScreenSize();

// KtSetCursorClipRect / KtGetCursorClipRect
//   The rectangle, in screen pixels, that the game cursor keeps inside; (0, 0, 1024, 768)
//   before any.
void KtSetCursorClipRect(const RECT& kRect);
const RECT& KtGetCursorClipRect();

// KtSetUiCamera / KtGetUiCamera
//   The UI camera (a counted reference; null releases it); null until the UI render nodes
//   make it.
void KtSetUiCamera(NiCamera* pkCamera);
NiCamera* KtGetUiCamera();
