#pragma once

// The factory procedure every window class uses. A window is never constructed by its user:
// its class's static factory makes it, registers it with the window manager (whose registered
// list then holds its one reference), runs the class's creation operation and, on success, its
// OnCreated hook. On failure nothing is left: the window is unregistered, taken off a parent it
// was attached to, released (and so deleted) and the factory returns null.
//
//     KtWinGroup* KtWinGroup::CreateGroup(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
//         return KtCreateWin<KtWinGroup>(
//             [&](KtWinGroup& kWin) { return kWin.Create(iX, iY, pkParent); });
//     }

#include "client/ui/KtWin.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/object/NiRefPtr.h"

// KtCreateWin
//   Makes a TWin, registers it and runs kCreate(window) (the class's creation operation with
//   the factory's arguments). True: OnCreated, then the window (the registered list holds it;
//   the pointer is no extra reference). False: the window is unregistered, detached from its
//   parent node, released, and the result is null.
template <class TWin, class TCreate>
TWin* KtCreateWin(TCreate&& kCreate) {
    NiRefPtr<TWin> spWin = new TWin;
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.RegisterWindow(spWin);
    if (!kCreate(*spWin)) {
        NiRefPtr<KtWin> spListed;
        kManager.UnregisterWindow(spListed, spWin);
        // A creation that failed after joining its parent would leave the window alive there.
        if (NiNode* pkParent = spWin->GetParent()) {
            pkParent->DetachChild(spWin);
        }
        return nullptr;
    }
    spWin->OnCreated();
    return spWin;
}
