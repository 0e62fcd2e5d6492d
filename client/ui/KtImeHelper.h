#pragma once

// The input-method context of the client: the window whose input context the text input boxes
// use, and that context's handle, taken when the helper is attached.

#include "platform/system/Win32Types.h"
#include "platform/win32/Imm.h"

class KtImeHelper {
public:
    KtImeHelper() = default;
    KtImeHelper(const KtImeHelper&) = delete;
    KtImeHelper& operator=(const KtImeHelper&) = delete;

    // ~KtImeHelper
    //   Releases the context of the window attached once more (nothing is released without a
    //   context).
    virtual ~KtImeHelper();

    // Attach
    //   Stores the window, takes its input context and releases it again at once, keeping the
    //   handle; a null or unknown window leaves no context.
    void Attach(HWND hWnd);

    // GetWindow
    //   The window attached; null before Attach.
    HWND GetWindow() const { return m_hWnd; }

    // GetContext
    //   The input context taken at Attach; null before Attach or without a context.
    HIMC GetContext() const { return m_hContext; }

private:
    HWND m_hWnd = nullptr;
    HIMC m_hContext = nullptr;
};
