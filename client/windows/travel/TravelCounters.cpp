/*
 * Stores two independent values for the whole program; each setter overwrites its value as given,
 * and nothing here counts either of them down.
 */
#include "client/windows/travel/TravelCounters.h"

namespace {

std::uint16_t s_usKingdomQuestTimer = 0;
std::uint32_t s_uiPrisonCountdown = 0;

} // namespace

void SetKingdomQuestTimerValue(std::uint16_t usValue) {
    s_usKingdomQuestTimer = usValue;
}

std::uint16_t GetKingdomQuestTimerValue() {
    return s_usKingdomQuestTimer;
}

void SetPrisonCountdownValue(std::uint32_t uiValue) {
    s_uiPrisonCountdown = uiValue;
}

std::uint32_t GetPrisonCountdownValue() {
    return s_uiPrisonCountdown;
}
