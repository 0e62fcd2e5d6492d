#pragma once

// Character select: the account's characters standing in their scene, the picking of a stand,
// the select, delete and rename requests on the world-manager connection and their replies,
// and the account-data replies that arrive here after a zone login.

#include <cstdint>

#include "client/ui/KtFrameWork.h"

class CharNameInputWin;
class CharSelectMenuWin;

class CharSelectFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CharSelectFrameWork, KtFrameWork);

public:
    // SelectSlot
    //   Selects the character of a slot (255 none); selecting the selected one again starts it
    //   or opens its rename. A slot without an entry changes nothing.
    void SelectSlot(std::uint8_t ucSlot);

    // OnStart / OnCreate / OnDelete / OnBack
    //   The menu panel's four buttons: send the select request behind a wait box; go to
    //   character creation (a box when all five slots are used); open the delete confirmation;
    //   close both connections and go back to the login screen.
    void OnStart();
    void OnCreate();
    void OnDelete();
    void OnBack();

    // SendDelete
    //   Sends 5/7 for the pending delete slot; nothing when it is -1 or no connection is held.
    void SendDelete();

    // SendRename / SendForcedRename
    //   Send 5/15 or 45/9 for a slot with a new name of 16 bytes; nothing without a connection.
    void SendRename(std::uint8_t ucSlot, const std::uint8_t* puc16);
    void SendForcedRename(std::uint8_t ucSlot, const std::uint8_t* puc16);

    // GetPendingDeleteSlot / SetPendingDeleteSlot
    //   The slot whose deletion is requested; -1 when none.
    std::int32_t GetPendingDeleteSlot() const { return m_iPendingDeleteSlot; }
    void SetPendingDeleteSlot(std::int32_t iSlot) { m_iPendingDeleteSlot = iSlot; }

    // GetMenuWin / GetNameInputWin
    //   The two windows while the framework is entered; null otherwise.
    CharSelectMenuWin* GetMenuWin() const { return m_pkMenuWin; }
    CharNameInputWin* GetNameInputWin() const { return m_pkNameInputWin; }

private:
    CharSelectMenuWin* m_pkMenuWin = nullptr;
    CharNameInputWin* m_pkNameInputWin = nullptr;
    std::int32_t m_iPendingDeleteSlot = -1;
};
