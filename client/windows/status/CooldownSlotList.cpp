/*
 * Appends non-null slots to the shared cooldown list without looking for duplicates.
 */
#include "client/windows/status/CooldownSlotList.h"

#include "client/ui/KtWinSlotBut.h"

void AddCooldownSlot(KtWinSlotBut* pkSlot) {
    if (pkSlot == nullptr) {
        return;
    }
    KtWinSlotBut::GetCooldownList().push_back(pkSlot);
}
