#pragma once

// The slots that show cooldowns: their owners register them here, and a cooldown that starts
// for an id starts on every registered, shown slot with that id (KtWinSlotBut::StartCooldownFor).

class KtWinSlotBut;

// AddCooldownSlot
//   Appends the slot to KtWinSlotBut::GetCooldownList; nothing for null.
void AddCooldownSlot(KtWinSlotBut* pkSlot);
