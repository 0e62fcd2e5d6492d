#pragma once

// The window manager: routes the mouse to the windows, delivers their posted messages and
// draws them in layers. Only its life and the references the application gives it at start-up
// (the keyboard and mouse devices and the cursor) are here so far; the windows come with the
// window library.

#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputMouse.h"
#include "engine/core/object/NiRefPtr.h"

class KtCursor;

class KtWindowManager {
public:
    // GetInstance
    //   The window manager.
    static KtWindowManager& GetInstance();

    // Init
    //   Starts the manager (no windows, no devices, no cursor); always true.
    bool Init();

    // Shutdown
    //   Releases the devices and forgets the cursor.
    void Shutdown();

    // SetInputDevices
    //   Takes references to the keyboard and mouse devices (null releases them).
    void SetInputDevices(NiInputKeyboard* pkKeyboard, NiInputMouse* pkMouse);

    // SetCursor
    //   The cursor the windows move and show; not owned; null forgets it.
    void SetCursor(KtCursor* pkCursor) { m_pkCursor = pkCursor; }

    bool IsInitialized() const { return m_bInitialized; }
    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }
    KtCursor* GetCursor() const { return m_pkCursor; }

private:
    KtWindowManager() = default;

    bool m_bInitialized = false;
    NiRefPtr<NiInputKeyboard> m_spKeyboard;
    NiRefPtr<NiInputMouse> m_spMouse;
    KtCursor* m_pkCursor = nullptr;
};
