#pragma once

// The input-method context of the client: the window whose input context the text input boxes
// use. Only its attachment to the input window is here so far; the composition handling comes
// with the edit boxes.

#include "platform/system/Win32Types.h"

class KtImeHelper {
public:
    // Attach
    //   Attaches the context to the window (null detaches it).
    void Attach(HWND hWnd) { m_hWnd = hWnd; }

    // GetWindow
    //   The window attached; null before Attach.
    HWND GetWindow() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};
