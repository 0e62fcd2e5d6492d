#pragma once

// Two program-wide counters that travel windows read: the kingdom-quest timer value (the
// kingdom quest timer window shows it) and the prison countdown value (the prison countdown
// window). The loading and zone-transfer screens set both to 0 every frame.

#include <cstdint>

// SetKingdomQuestTimerValue / GetKingdomQuestTimerValue
//   The kingdom-quest timer value; 0 at program start.
void SetKingdomQuestTimerValue(std::uint16_t usValue);
std::uint16_t GetKingdomQuestTimerValue();

// SetPrisonCountdownValue / GetPrisonCountdownValue
//   The prison countdown value; 0 at program start.
void SetPrisonCountdownValue(std::uint32_t uiValue);
std::uint32_t GetPrisonCountdownValue();
