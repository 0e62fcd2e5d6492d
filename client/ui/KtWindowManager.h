#pragma once

// The window manager: routes the mouse to the windows, delivers their posted messages and
// draws them in layers. So far it holds its life, the references the application gives it at
// start-up (the keyboard and mouse devices and the cursor), the registered windows and the
// posted window messages; it shows no window yet, so it hides and brings none to the front.

#include <cstdint>
#include <vector>

#include "client/ui/KtRing.h"
#include "client/ui/KtWin.h"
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

    // RegisterWindow
    //   Keeps a reference to the window in the registered list; false for null.
    bool RegisterWindow(KtWin* pkWin);

    // UnregisterWindow
    //   Removes the window from the registered list and hands the list's reference to rspWin
    //   (null when it was not registered).
    void UnregisterWindow(NiRefPtr<KtWin>& rspWin, KtWin* pkWin);

    // IsWindowAlive
    //   Whether the window is registered; false for null.
    bool IsWindowAlive(const KtWin* pkWin) const;

    // PostWinMsg
    //   Queues (window, message, a, b) for the next DispatchPostedMessages when the window is
    //   registered and returns true; false (nothing queued) otherwise.
    bool PostWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // DispatchPostedMessages
    //   Delivers the messages queued before the call, oldest first: those of windows no longer
    //   registered are dropped, 1 hides, 2 destroys, the others go to KtWin::DispatchMessage.
    //   Messages posted meanwhile wait for the next call.
    void DispatchPostedMessages();

    // BringToFront
    //   Brings the window's top-level window to the front: true for a background window (which
    //   stays behind), false for null and while no window is shown.
    bool BringToFront(KtWin* pkWin);

    // HideWindow
    //   Hides a shown window; false when the window is not shown.
    bool HideWindow(KtWin* pkWin);

    // DestroyWindow
    //   Hides and unregisters the window; when it was registered, destroys its child windows,
    //   drops its queued messages, calls its OnDestroy and releases it.
    void DestroyWindow(KtWin* pkWin);

    bool IsInitialized() const { return m_bInitialized; }
    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }
    KtCursor* GetCursor() const { return m_pkCursor; }

private:
    // One queued window message.
    struct PostedMessage {
        KtWin* m_pkWin;
        std::uint32_t m_uiMessage;
        KtWinMsgParam m_a;
        KtWinMsgParam m_b;
    };

    KtWindowManager() = default;

    bool m_bInitialized = false;
    std::vector<NiRefPtr<KtWin>> m_kRegistered;
    KtRing<PostedMessage> m_kMessages;
    NiRefPtr<NiInputKeyboard> m_spKeyboard;
    NiRefPtr<NiInputMouse> m_spMouse;
    KtCursor* m_pkCursor = nullptr;
};
